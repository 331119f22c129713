// page_image: positioned text and rule objects, and their placement on the
// character grid (rows, line pitch, double rules, cell width).
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/dictionary.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "FrameWork/Translate/conversion/page_image.h"

namespace {

// Collects positioned objects, then sorts them and turns their coordinates into lines and columns
// of the grid. Text and attribute words lie together in object_text, and the objects refer to them
// by offset. place_objects derives the line pitch and cell width from the whole list, so objects
// have to be added before it runs. Rows that do not fit make it write out the grid and start a new
// one; the last grid stays in memory for the caller to write.
constexpr int PI_RULE_MAX = 1999;
constexpr uint32_t PI_HIDDEN_RULE_COLOUR = 0xC0C0C0u;
constexpr int PI_FLOW_SKIP = 16;

bool pi_is_blank_char(char16_t c) { return c == 0 || c == u' ' || c == 0x00A0; }

// Objects by y, then x.
bool pi_object_before(const pi_object_s& a, const pi_object_s& b) {
  if (a.y != b.y) return a.y < b.y;
  return a.x < b.x;
}

// Bits 0 to 15, which hold the placement and trimming marks, and bit 31 are masked out, so the
// result can be compared with a single type value.
uint32_t pi_type(const pi_object_s& object) { return object.flags & 0x7FFF0000u; }

// A run of sorted objects with the same y, from first up to but not including end. The indices
// hold only while the object list keeps its order.
struct pi_row_s {
  int32_t y;
  size_t first;
  size_t end;
  // Counted over all grids; placement subtracts the line at which the current grid began.
  int64_t line;
  uint32_t flags;
  bool removed;
};

}  // namespace

int page_image::reset_objects() {
  // Both go together, because text objects hold offsets into object_text.
  objects.clear();
  object_text.clear();
  return 0;
}

// Stores a copy of the run without its outer spaces, each of which takes 20 units off the width. x
// stays as given; place_objects makes up for leading spaces with one cell. An empty run adds
// nothing, but a run of spaces only is kept as an object with empty text.
int page_image::add_text_object(int32_t x, int32_t y, int32_t height, int32_t width, const char16_t* run,
                                const uint32_t* run_attributes, int placement) {
  if (!run) return ERROR_PARAMETER;
  pi_object_s object{};
  object.x = x;
  object.y = y;
  object.height = height;
  int64_t narrowed = width;
  if (*run == u' ') {
    object.flags |= PI_LEADING_TRIMMED;
    while (*run == u' ') {
      ++run;
      // The attribute pointer moves along with the text, so each word still belongs to its own
      // character.
      if (run_attributes) ++run_attributes;
      narrowed -= 20;
    }
  }
  std::u16string kept(run);
  size_t end = kept.size();
  while (end > 0 && pi_is_blank_char(kept[end - 1])) --end;
  if (end < kept.size()) {
    object.flags |= PI_TRAILING_TRIMMED;
    narrowed -= 20 * int64_t(kept.size() - end);
    kept.resize(end);
  }
  if (kept.empty() && !(object.flags & (PI_LEADING_TRIMMED | PI_TRAILING_TRIMMED))) return 0;
  object.width = int32_t(std::clamp<int64_t>(narrowed, INT_MIN, INT_MAX));
  // The length limits keep the word well inside the 64-byte buffers. Units above 255 become
  // question marks for the lookup only; the stored text keeps them.
  if (use_lexicon == 1 && kept.size() >= 3 && kept.size() <= 31) {
    char ansi[64] = {};
    char bare[64] = {};
    for (size_t n = 0; n < kept.size(); ++n) ansi[n] = kept[n] < 256 ? char(kept[n]) : '?';
    xString::copy_no_punctuation(ansi, bare, sizeof bare);
    for (char* c = bare; *c; ++c)
      if (*c >= 'A' && *c <= 'Z') *c = char(*c - 'A' + 'a');
    if (bare[0] && dictionary::is_string_in_dictionaries(bare, nullptr) > 0) object.flags |= PI_DICTIONARY_WORD;
  }
  object.flags |= uint32_t(placement & PI_PLACE_MASK) | PI_TYPE_TEXT;

  // The text is padded to whole words: the attribute words after it are read
  // in place as uint32_t.
  const size_t text_bytes = ((kept.size() + 1) * 2 + 3) & ~size_t(3);
  const size_t word_count = kept.size() + 1;
  // Checked before anything is appended, so a refusal leaves the buffer and the list unchanged,
  // and offsets fit into int32_t.
  if (object_text.size() + text_bytes + word_count * 4 > size_t(INT_MAX) - 100) return ERROR_MEMORY;
  // An offset rather than a pointer, since a later resize may move the buffer.
  object.text.text_offset = int32_t(object_text.size());
  object.text.text_length = int32_t(kept.size() + 1);
  object_text.resize(object_text.size() + text_bytes, 0);
  memcpy(object_text.data() + object.text.text_offset, kept.data(), kept.size() * 2);
  object.text.attribute_offset = int32_t(object_text.size());
  object.text.attribute_count = int32_t(word_count);
  // The added words start as zero, which also covers the word of the terminating null and runs
  // without attributes.
  object_text.resize(object_text.size() + word_count * 4, 0);
  if (run_attributes) memcpy(object_text.data() + object.text.attribute_offset, run_attributes, kept.size() * 4);
  objects.push_back(object);
  return 0;
}

int page_image::add_rule_object(int32_t x, int32_t y, int32_t thickness, int32_t length,
                                const pi_rule_data_s* extra) {
  pi_object_s object{};
  object.x = x;
  object.y = y;
  object.height = thickness;
  object.width = length;
  // Anything at least as thick as it is long becomes a stub, which place_objects later drops.
  object.flags = thickness < length ? PI_TYPE_RULE : PI_TYPE_STUB;
  if (extra) object.rule = *extra;
  objects.push_back(object);
  return 0;
}

void page_image::cancel_last_rule_at(int32_t x, int32_t y) {
  if (objects.empty()) return;
  pi_object_s& last = objects.back();
  // Only the newest object is looked at, and only if it is a rule or stub at exactly this
  // position. It is marked here and leaves the list in place_objects.
  if ((last.flags & uint32_t(PI_TYPE_RULE | PI_TYPE_STUB)) && last.x == x && last.y == y) last.flags |= PI_TYPE_CANCELLED;
}

// Sorts by y and x and drops the objects marked removed (they sort last).
int page_image::sort_and_drop_removed() {
  // The caller has to set y to INT_MAX together with PI_REMOVED, because the removal works from
  // the end and stops at the first object without the mark.
  std::stable_sort(objects.begin(), objects.end(), pi_object_before);
  while (!objects.empty() && (objects.back().flags & PI_REMOVED)) objects.pop_back();
  return 0;
}

// Works on the stored objects themselves, so a second call on the same list would move the rules
// up again; reset_objects starts a new list.
int page_image::place_objects(int columns, int scaling) {
  // 1. Cancelled objects, stubs and grey rules go; rules move up one unit.
  for (pi_object_s& object : objects) {
    const uint32_t type = pi_type(object);
    if ((type & PI_TYPE_CANCELLED) || type == PI_TYPE_STUB ||
        (type == PI_TYPE_RULE && object.rule.colour == PI_HIDDEN_RULE_COLOUR)) {
      object.flags |= PI_REMOVED;
      object.y = INT_MAX;
    } else if (type == PI_TYPE_RULE && object.y > INT_MIN) {
      // A rule at the same y as text thus gets a row of its own just before it: 2400 becomes 2399.
      // The test keeps INT_MIN from overflowing.
      object.y -= 1;
    }
  }
  sort_and_drop_removed();

  // 2. Rows of equal y.
  std::vector<pi_row_s> rows;
  for (size_t n = 0; n < objects.size(); ++n) {
    if (rows.empty() || rows.back().y != objects[n].y) rows.push_back({objects[n].y, n, n, 0, 0, false});
    rows.back().end = n + 1;
    rows.back().flags |= objects[n].flags;
  }

  // 3. Line pitch and right margin.
  int64_t height_sum = 0;
  int64_t right = 0;
  bool any_text = false;
  for (const pi_row_s& row : rows) {
    int32_t tallest = 0;
    bool row_text = false;
    for (size_t n = row.first; n < row.end; ++n) {
      if (pi_type(objects[n]) != PI_TYPE_TEXT) continue;
      row_text = any_text = true;
      tallest = std::max(tallest, objects[n].height);
      right = std::max<int64_t>(right, int64_t(objects[n].x) + objects[n].width);
    }
    // The pitch is the mean over all rows, where a row without text counts as 240. Rows of height
    // 200 and 280 and one rule row give 720 / 3 = 240.
    height_sum += row_text ? tallest : 240;
  }
  int64_t pitch = rows.empty() ? 240 : height_sum / int64_t(rows.size());
  if (pitch <= 0) pitch = 240;

  // 4. Two rows of rules less than half a pitch apart: one line of "=".
  for (size_t r = 0; r + 1 < rows.size(); ++r) {
    if (rows[r].removed) continue;
    // The row flags are the union of its objects' flags, so a single text object in either row
    // prevents the merge.
    const bool rules_only = (rows[r].flags & 0xFFFF0000u) == uint32_t(PI_TYPE_RULE) &&
                            (rows[r + 1].flags & 0xFFFF0000u) == uint32_t(PI_TYPE_RULE);
    if (!rules_only || int64_t(rows[r + 1].y) - rows[r].y >= pitch / 2) continue;
    for (size_t n = rows[r].first; n < rows[r].end; ++n) objects[n].rule.draw_char = '=';
    // The lower row is not drawn and cannot merge again: of three close rows the first two become
    // one line and the third keeps its own.
    rows[r + 1].removed = true;
  }

  // 5. Line numbers.
  if (!rows.empty()) {
    int64_t number = std::abs(int64_t(rows[0].y) / pitch);
    for (size_t r = 0; r < rows.size(); ++r) {
      if (rows[r].removed) continue;
      rows[r].line = number;
      size_t next = r + 1;
      while (next < rows.size() && rows[next].removed) ++next;
      if (next == rows.size()) break;
      const int64_t distance = int64_t(rows[next].y) - rows[r].y;
      // The distance is rounded to whole lines: at a pitch of 240, 500 units give 2 lines and 600
      // give 3. At least one line is added, so separate rows do not share one.
      int64_t step = distance / pitch + (distance % pitch >= pitch / 2 ? 1 : 0);
      number += std::max<int64_t>(step, 1);
    }
  }

  // 6. Cell width.
  const int64_t margin = any_text ? right : 10080;
  const int64_t across = columns < 80 ? 132 : columns;
  // One cell is this many units wide. Text reaching 10560 over 132 columns gives 80, which scaling
  // 1 raises to 100 and scaling 5 lowers to 60; a larger cell packs the text closer.
  int64_t unit = std::max<int64_t>(margin / across, 1);
  switch (scaling) {
    case 1: unit += unit / 4; break;
    case 2: unit += unit / 10; break;
    case 4: unit -= unit / 10; break;
    case 5: unit -= unit / 4; break;
    default: break;
  }
  unit = std::max<int64_t>(unit, 1);

  // 7. Placement row by row, flushing full pages.
  int64_t base = 0;
  for (const pi_row_s& row : rows) {
    if (row.removed) continue;
    // A row past the grid's end also starts a new grid, so that no row is
    // lost below the last line.
    if (line_count[layer] > page_lines - 2 || row.line - base >= page_lines) {
      if (line_count[layer] > 0)
        if (const int result = write_lines(-1); result < 0) return result;
      clear_page();
      base = row.line;
    }
    const int64_t line = row.line - base;
    if (line < 0 || line >= page_lines) continue;
    for (size_t n = row.first; n < row.end; ++n) {
      pi_object_s& object = objects[n];
      int64_t start = object.x / unit;
      const int64_t end = (int64_t(object.x) + object.width) / unit;
      char16_t* row_text = text + size_t(line) * page_width;
      if (pi_type(object) == PI_TYPE_TEXT) {
        char16_t* run = reinterpret_cast<char16_t*>(object_text.data() + object.text.text_offset);
        uint32_t* words = reinterpret_cast<uint32_t*>(object_text.data() + object.text.attribute_offset);
        // text_length includes the null, hence the minus one. "Total" with its right edge at
        // column 40 starts at 35.
        if ((object.flags & PI_PLACE_MASK) == PI_PLACE_RIGHT) start = end - (object.text.text_length - 1);
        if (start < 0) {
          // The message needs an attribute word to hang on; even an empty text has one, for its
          // null.
          add_cell_message(words, PI_LEVEL_ERROR, "Linked object text in negative left margin");
          start = 0;
        }
        if ((object.flags & PI_PLACE_MASK) == PI_PLACE_FLOW) {
          // Flowing text moves right past filled cells, but by PI_FLOW_SKIP cells at most, and is
          // then placed there whatever the cell holds.
          for (int skipped = 0; skipped < PI_FLOW_SKIP && start < page_width && row_text[start] != 0; ++skipped)
            ++start;
        }
        // One cell stands for all trimmed leading spaces, and a run with both marks still moves by
        // one.
        if (object.flags & (PI_LEADING_TRIMMED | PI_DICTIONARY_WORD)) ++start;
        if (start >= page_width) start = page_width - 1;
        if (const int result = layer_section(run, words, int(line), int(start)); result < 0) return result;
      } else if (pi_type(object) == PI_TYPE_RULE && start < end) {
        const int64_t from = std::max<int64_t>(start, 0);
        const int64_t length = std::min<int64_t>(end - start, PI_RULE_MAX);
        // Rules without a drawing character of their own use "-"; step 4 has set "=" for merged
        // ones.
        const char16_t draw = (object.rule.draw_char & 0xFF) ? char16_t(object.rule.draw_char & 0xFF) : u'-';
        std::u16string rule(size_t(length), draw);
        std::vector<uint32_t> zeros(size_t(length) + 1, 0);
        if (from >= page_width) continue;
        if (const int result = layer_section(rule.data(), zeros.data(), int(line), int(from)); result < 0)
          return result;
      }
    }
  }
  // 8.
  line_count[layer] += 1;
  return 0;
}
