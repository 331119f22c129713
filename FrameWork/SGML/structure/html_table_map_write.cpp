// Writing a mapped table back: tags rebuilt from the map's records, the
// in-place writer that walks the map from its last entry to its first (so
// earlier positions stay valid) and takes back its own writes when one
// fails, and the regenerating writer that writes the whole table afresh.
#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/SGML/structure/structure_detail.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/progress.h"

using namespace tmap;

namespace {

constexpr int TAG_SIZE = 0x10000;

// A tag's text, written before it is read: not cleared, since every table
// written asks for two and clearing 64 KB each cost more than the writing.
struct tag_buffer {
  std::unique_ptr<char[]> text{new char[TAG_SIZE]};
  tag_buffer() {
    text[0] = 0;
    text[TAG_SIZE - 1] = 0;
  }
  char* data() { return text.get(); }
  char& operator[](size_t i) { return text[i]; }
};

bool is_mixed_text(const char* text) { return text && std::strcmp(text, "(mixed)") == 0; }

uint32_t kind_of(const map_entry_s& e) { return e.flags & (ME_TYPE_MASK | ME_TYPE_CLOSE_FLAG); }

// Whether two element copies give the same element when loaded, as far as
// writing its tag reads it: the name, the live slots in order (a slot's
// column counts only where the slot starts a line of the tag) and the
// texts. Copies the mapping did not share because their tags stand at
// other columns of their lines compare equal.
bool same_written_copy(sgml_data_s* a, sgml_data_s* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  if (a->element != b->element || a->name_space != b->name_space || (a->flags & 0xF000) != (b->flags & 0xF000) ||
      a->parameter_count != b->parameter_count || a->heap_last_position != b->heap_last_position)
    return false;
  sgml_data::init_pointers(a);
  sgml_data::init_pointers(b);
  auto live = [](const sgml_parameter_s& slot) { return slot.token && !(slot.flags & SGML_PARAM_DELETED); };
  for (int i = 0, j = 0;; ++i, ++j) {
    while (i < a->parameter_count && !live(a->parameters[i])) ++i;
    while (j < b->parameter_count && !live(b->parameters[j])) ++j;
    if (i >= a->parameter_count || j >= b->parameter_count) {
      if (i < a->parameter_count || j < b->parameter_count) return false;
      break;
    }
    const sgml_parameter_s &x = a->parameters[i], &y = b->parameters[j];
    if (x.token != y.token || x.value != y.value || x.name_space != y.name_space || x.name_offset != y.name_offset ||
        x.line_offset != y.line_offset || x.flags != y.flags ||
        ((x.flags & SGML_PARAM_NEW_LINE) && x.column != y.column))
      return false;
  }
  return a->heap_last_position <= 0 || std::memcmp(a->heap, b->heap, static_cast<size_t>(a->heap_last_position)) == 0;
}

// The tags lately rebuilt by one write, by what the rebuilding reads: a
// row or cell tag's text depends only on its element copy (the mapping
// gives tags written alike one copy), its kind, token and flags, its span,
// whether it has an ID of its own, and for a cell its column record and
// whether it stands in the width row; nothing of those changes while a
// table is written. A tag that reads the same as one just rebuilt (the
// rows of a table, the cells of a column) takes its text without loading
// its copy again.
class rebuilt_tags {
 public:
  struct key_s {
    uint32_t kind = 0, token = 0, flags = 0, colspan = 0;
    int32_t dcx = -1;
    bool without_id = false, width_row = false;
    bool operator==(const key_s&) const = default;
  };
  // The key of an entry whose text may be kept: a row or cell start tag
  // with an element copy; false for any other.
  static bool key_of(const map_entry_s& e, int width_row_index, key_s* key) {
    const uint32_t kind = kind_of(e);
    if ((kind != ME_TYPE_ROW && kind != ME_TYPE_CELL) || e.d_offset < 0) return false;
    key->kind = kind;
    key->token = e.token;
    key->flags = e.flags;
    key->colspan = e.cell.colspan;
    key->dcx = kind == ME_TYPE_CELL ? e.dcx : -1;
    key->without_id = e.cell.id == 0;
    key->width_row = kind == ME_TYPE_CELL && e.y >= 0 && e.y == width_row_index;
    return true;
  }
  // Whether tags are still looked up: a table whose tags all differ (one
  // whose tags were written by hand, each with its own style) stops
  // after a run of misses.
  bool in_use() const { return misses_in_a_row < GIVE_UP_AFTER; }
  // The text kept for the key and the element copy at `offset`, or null.
  const std::string* find(html_table_map& map, const key_s& key, int32_t offset) {
    slot_s& slot = slots[slot_of(key)];
    if (!slot.used || !(slot.key == key) ||
        (slot.offset != offset && !same_written_copy(map.element_copy(slot.offset), map.element_copy(offset)))) {
      ++misses_in_a_row;
      return nullptr;
    }
    slot.offset = offset;
    misses_in_a_row = 0;
    return &slot.text;
  }
  void keep(const key_s& key, int32_t offset, const char* text) {
    slot_s& slot = slots[slot_of(key)];
    slot.used = true;
    slot.key = key;
    slot.offset = offset;
    slot.text.assign(text);
  }

 private:
  struct slot_s {
    bool used = false;
    key_s key;
    int32_t offset = -1;
    std::string text;
  };
  // Rows keep one tag and each column its own (a column whose tags are all
  // different does not push out the others').
  static size_t slot_of(const key_s& key) {
    return key.kind == ME_TYPE_ROW ? 0 : 1 + static_cast<size_t>(key.dcx < 0 ? 0 : key.dcx) % (SLOTS - 1);
  }
  static constexpr size_t SLOTS = 32;
  static constexpr int GIVE_UP_AFTER = 16;
  std::array<slot_s, SLOTS> slots;
  int misses_in_a_row = 0;
};

}  // namespace

// ---- Tags from records ----

int html_table_map::create_table_tag(char* out, int size) {
  sgml_element& element = access.element;
  if (element.data.element != HT_TABLE) element.clear_element(HT_TABLE);
  table_props.merge_to_sgml_element(&element);
  if (!table_props.attr_id || !*table_props.attr_id || std::strcmp(table_props.attr_id, "(default)") == 0)
    remove_parameter(&element.data, HA_ID);
  if (const char* directive = table_directive()) {
    remove_parameter(&element.data, HA_ID);
    element.put_parameter(HA_ID, directive);
  }
  if (table_font_family[0] && std::strcmp(table_font_family, "(default)") != 0 &&
      std::strcmp(table_font_family, "(mixed)") != 0)
    element.put_parameter(HP_FONT_FAMILY, table_font_family);
  const uint32_t size_word = table_font_size;
  if (size_word != 0 && size_word != PV_DEFAULT && size_word != PV_MIXED && size_word != PV_EMPTY)
    sgml_element::set_parameter(&element.data, HP_FONT_SIZE, size_word);
  if (!out) return 0;
  const int rc = element.element_to_string(out, size);
  return rc < 0 ? rc : 0;
}

int html_table_map::map_entry_to_string(table_cell_s* record, int mode, char* out, int size) {
  if (!record) return ERROR_PARAMETER;
  sgml_element& element = access.element;
  sgml_data_s* data = &element.data;
  // Which of the tokens written here the tag holds, found in one pass: a
  // tag holds few of them, and each is removed only where it is held (a
  // token's slots change only when that token is written).
  static constexpr uint32_t written_tokens[] = {HA_ABBR,    HA_AXIS,    HP_BACKGROUND_COLOR, HA_CLASS,
                                                HA_HEADERS, HA_TITLE,   HA_COLSPAN,          HA_SCOPE,
                                                HP_TEXT_ALIGN, HP_VERTICAL_ALIGN, HP_WIDTH};
  uint32_t held = 0;
  sgml_data::init_pointers(data);
  for (int s = 0; s < data->parameter_count; ++s) {
    const sgml_parameter_s& slot = data->parameters[s];
    if (!slot.token || (slot.flags & SGML_PARAM_DELETED)) continue;
    for (size_t t = 0; t < std::size(written_tokens); ++t)
      if (slot.token == written_tokens[t]) held |= 1u << t;
  }
  auto remove_held = [&](uint32_t token) {
    for (size_t t = 0; t < std::size(written_tokens); ++t)
      if (written_tokens[t] == token) {
        if (held & (1u << t)) remove_parameter(data, token);
        return;
      }
    remove_parameter(data, token);
  };
  int put = 0;
  auto put_text = [&](uint32_t token, int32_t offset) {
    const char* text = cell_string(offset);
    if (is_mixed_text(text)) return;
    remove_held(token);
    if (text) element.put_parameter(token, text);
    ++put;
  };
  auto put_word = [&](uint32_t token, uint32_t word) {
    if (word == PV_MIXED) return;
    remove_held(token);
    if (word != PV_DEFAULT) sgml_element::set_parameter(data, token, word);
    ++put;
  };
  if (!(mode & MAP_ETS_NO_COLUMN_OVERRIDE)) {
    put_text(HA_ABBR, record->abbr);
    put_text(HA_AXIS, record->axis);
    put_text(HP_BACKGROUND_COLOR, record->background_color);
    put_text(HA_CLASS, record->class_name);
    put_text(HA_HEADERS, record->headers);
    put_text(HA_TITLE, record->title);
    if (record->colspan != PV_MIXED) put_word(HA_COLSPAN, record->colspan == 100 ? PV_DEFAULT : record->colspan);
    put_word(HA_SCOPE, record->scope);
    put_word(HP_TEXT_ALIGN, record->text_align);
    put_word(HP_VERTICAL_ALIGN, record->vertical_align);
  }
  if (record->width != PV_MIXED) {
    remove_held(HP_WIDTH);
    if ((mode & MAP_ETS_WRITE_COLUMN_WIDTH) && record->width != PV_DEFAULT)
      sgml_element::set_parameter(data, HP_WIDTH, record->width);
    ++put;
  }
  if (record->width == PV_MIXED && put == 0 && !(mode & MAP_ETS_FORCE_UPDATE_OF_TAG)) {
    if (out && size > 0) out[0] = 0;
    return 0;
  }
  if (!out) return 0;
  const int rc = element.element_to_string(out, size);
  return rc < 0 ? rc : 0;
}

// ---- The in-place writer ----

// Every write of the in-place writer, so that a failing one can take back
// those before it: where the new text now stands and what it replaced.
// Replacements are queued, last position first, and written when the
// writer reads the document again or ends: a run of them within one line
// goes as one write, since each write stores its whole line again and a
// table's line may be megabytes long; runs on consecutive lines go as one
// write over those lines, so a command that changes every row of a long
// table (one row a line) writes once instead of once per row. The queued
// texts share one buffer and the texts a write builds are built in buffers
// the journal keeps, so that a write of thousands of rows allocates for
// the write, not for each row.
struct table_write_journal {
  struct write_s {
    int sx, sy, ex, ey;  // the new text's region
    size_t old_at;       // the text it replaced: `old_texts` from `old_at`, followed by a 0
  };
  struct edit_s {
    int sx, sy, ex, ey;
    size_t at, size;  // the text: `texts` from `at`, followed by a 0
  };
  // The queue, its texts, the text a block write builds and the old texts
  // kept for undo live on from write to write on the thread: a table of
  // thousands of rows would otherwise grow them afresh, in memory faulted
  // in anew, for each write.
  struct room_s {
    std::vector<edit_s> pending;
    std::string texts, new_block, old_texts;
    size_t capacity() const {
      return pending.capacity() * sizeof(edit_s) + texts.capacity() + new_block.capacity() + old_texts.capacity();
    }
    void swap(room_s& other) noexcept {
      pending.swap(other.pending);
      texts.swap(other.texts);
      new_block.swap(other.new_block);
      old_texts.swap(other.old_texts);
    }
  };
  struct room_tag;
  thread_kept_room<room_s, room_tag> kept{size_t{16} << 20};
  table_write_journal() {
    room_s& room = kept.room();
    pending.swap(room.pending);
    texts.swap(room.texts);
    new_block.swap(room.new_block);
    old_texts.swap(room.old_texts);
    pending.clear();
    texts.clear();
    old_texts.clear();
  }
  ~table_write_journal() {
    room_s& room = kept.room();
    pending.swap(room.pending);
    texts.swap(room.texts);
    new_block.swap(room.new_block);
    old_texts.swap(room.old_texts);
  }
  table_write_journal(const table_write_journal&) = delete;
  table_write_journal& operator=(const table_write_journal&) = delete;
  mapped_data* document = nullptr;
  std::vector<write_s> writes;
  std::string old_texts;  // what the writes replaced, one after another
  std::vector<edit_s> pending;
  std::string texts;
  // A point of the document followed through the writes (y < 0: none),
  // and whether it was lost: a write ended elsewhere than its text says.
  int point_x = -1, point_y = -1;
  bool point_lost = false;
  // Every edit written, in the places before the write (the writer goes
  // from the table's end to its start, so an edit's places are never moved
  // by those queued before it), its text in `log_texts`, and whether a
  // write ended elsewhere than its text says.
  std::vector<html_table_map::written_edit_s>* log = nullptr;
  std::string* log_texts = nullptr;
  int logged = 0;
  bool ends_differ = false;
  bool log_lost = false;
  // Kept from flush to flush: which queued edits change nothing, the runs
  // of a block write, the lines it reads and the texts it builds.
  std::vector<char> unchanged;
  std::vector<size_t> runs;
  std::vector<const char*> line_texts;
  std::vector<int> line_lengths;
  std::vector<uint16_t> line_flags;
  std::string old_block, new_block;

  // Lines read as read_line_in_place gives them, a run of lines up to the
  // one asked at a time, for as long as the document holds them so.
  int window_first = 0, window_count = 0;
  mapped_data::held_lines_s window_held;
  std::vector<const char*> window_texts;
  std::vector<int> window_lengths;
  std::vector<uint16_t> window_flags;

  // A line as read_line_in_place gives it: its answer, the text and length.
  int line_in_place(int y, const char** text, int* length) {
    if (y < window_first || y >= window_first + window_count || !document->lines_still_held(window_held)) {
      constexpr int WINDOW = 256;
      const int first = std::max(0, y - WINDOW + 1);
      const int want = y - first + 1;
      window_texts.resize(static_cast<size_t>(want));
      window_lengths.resize(static_cast<size_t>(want));
      window_flags.resize(static_cast<size_t>(want));
      const int got = y < 0 ? -1
                            : document->read_lines_held(first, want, window_texts.data(), window_lengths.data(),
                                                        window_flags.data(), &window_held);
      window_first = first;
      window_count = std::max(got, 0);
      if (got != want) return document->read_line_in_place(y, text, length);
    }
    *text = window_texts[static_cast<size_t>(y - window_first)];
    *length = window_lengths[static_cast<size_t>(y - window_first)];
    return 1;
  }

  const char* text_of(const edit_s& e) const { return texts.data() + e.at; }

  // The followed point moved by one edit, as the edits are written.
  void move_point(const edit_s& e) {
    if (point_y < 0 || point_lost) return;
    if (point_y < e.ey || (point_y == e.ey && point_x < e.ex)) return;
    int end_x = 0, end_y = 0;
    written_text_end(text_of(e), e.size, e.sx, e.sy, &end_x, &end_y);
    if (point_y == e.ey) point_x = end_x + (point_x - e.ex);
    point_y += end_y - e.ey;
  }

  // Queues the region's replacement by the text; 0.
  int replace(int sx, int sy, int ex, int ey, const char* text) { return replace(sx, sy, ex, ey, text, std::strlen(text)); }
  int replace(int sx, int sy, int ex, int ey, const char* text, size_t size) {
    pending.push_back({sx, sy, ex, ey, texts.size(), size});
    texts.append(text, size);
    texts.push_back('\0');
    return 0;
  }

  // Whether a queued edit starts before the point: text before a point is
  // read as it stands only once those are written.
  bool pending_before(int x, int y) const {
    if (pending.empty()) return false;
    const edit_s& lowest = pending.back();
    return lowest.sy < y || (lowest.sy == y && lowest.sx < x);
  }

  // The end of the run of queued edits from `i` that lie within one line,
  // each before the one queued ahead of it.
  size_t line_run_end(size_t i) const {
    size_t j = i + 1;
    const edit_s& first = pending[i];
    if (first.sy == first.ey)
      while (j < pending.size() && pending[j].sy == first.sy && pending[j].ey == first.sy &&
             pending[j].ex <= pending[j - 1].sx)
        ++j;
    return j;
  }

  // Marks the queued edits within one line that write the line's text
  // again as it stands. The lines are read as read_line_in_place gives
  // them, a run of lines below the edit at a time (the edits go from the
  // last line up to the first).
  void mark_unchanged() {
    unchanged.assign(pending.size(), 0);
    int lowest = -1;
    for (const edit_s& e : pending)
      if (e.sy == e.ey && (lowest < 0 || e.sy < lowest)) lowest = e.sy;
    constexpr int WINDOW = 256;
    int window_first = 0, window_count = 0;
    mapped_data::held_lines_s held;
    for (size_t k = 0; k < pending.size(); ++k) {
      const edit_s& e = pending[k];
      if (e.sy != e.ey || e.sx < 0 || e.ex < e.sx || static_cast<size_t>(e.ex - e.sx) != e.size) continue;
      const char* line = nullptr;
      int length = 0;
      if (e.sy >= window_first && e.sy < window_first + window_count) {
        line = line_texts[static_cast<size_t>(e.sy - window_first)];
        length = line_lengths[static_cast<size_t>(e.sy - window_first)];
      } else {
        const int first = std::max(lowest, e.sy - WINDOW + 1);
        const int want = e.sy - first + 1;
        line_texts.resize(static_cast<size_t>(want));
        line_lengths.resize(static_cast<size_t>(want));
        line_flags.resize(static_cast<size_t>(want));
        const int got = document->read_lines_held(first, want, line_texts.data(), line_lengths.data(),
                                                  line_flags.data(), &held);
        window_first = first;
        window_count = std::max(got, 0);
        if (got == want) {
          line = line_texts[static_cast<size_t>(want - 1)];
          length = line_lengths[static_cast<size_t>(want - 1)];
        } else if (document->read_line_in_place(e.sy, &line, &length) != 1) {
          continue;
        }
      }
      if (e.ex <= length && std::memcmp(line + e.sx, text_of(e), e.size) == 0) unchanged[k] = 1;
    }
  }

  // Writes what is queued, in order; 0 or the first write's error.
  int flush() {
    int rc = 0;
    // The edits go as one write or several, and each write has the effect
    // of its edits made one after the other in their order.
    if (point_y >= 0)
      for (const edit_s& e : pending) move_point(e);
    // An edit that writes a line's text again as it stands changes
    // nothing: it is not logged.
    if (log) mark_unchanged();
    size_t no_block_before = 0;
    for (size_t i = 0; rc >= 0 && i < pending.size();) {
      const size_t j = line_run_end(i);
      if (i >= no_block_before && pending[i].sy == pending[i].ey) {
        // The runs on the lines just above this one.
        runs.assign({i, j});
        while (runs.back() < pending.size()) {
          const edit_s& next = pending[runs.back()];
          if (next.sy != next.ey || next.sy != pending[runs[runs.size() - 2]].sy - 1) break;
          runs.push_back(line_run_end(runs.back()));
        }
        if (runs.size() > 2) {
          const int written = write_lines();
          if (written < 0) return written;
          if (written > 0) {
            i = runs.back();
            continue;
          }
          no_block_before = runs.back();
        }
      }
      rc = j - i > 1 ? write_line(i, j)
                     : write_now(pending[i].sx, pending[i].sy, pending[i].ex, pending[i].ey, text_of(pending[i]));
      i = j;
    }
    if (log && rc >= 0) {
      // The queued texts go over to the log's texts whole, each edit
      // logged keeping its place in them.
      // A log that cannot be kept is dropped: the table is then mapped
      // again after the write.
      const size_t base = log_texts->size();
      try {
        log->reserve(log->size() + pending.size());
        log_texts->append(texts);
        for (size_t k = 0; k < pending.size(); ++k, ++logged)
          if (!unchanged[k]) {
            const edit_s& e = pending[k];
            log->push_back({e.sx, e.sy, e.ex, e.ey, logged, base + e.at, e.size});
          }
      } catch (const std::bad_alloc&) {
        log->clear();
        log_texts->clear();
        log = nullptr;
        log_lost = true;
      }
    }
    pending.clear();
    texts.clear();
    return rc;
  }

  // Adds a piece of a line being built to the length since its last
  // carriage return: false when that reaches the longest a line holds.
  static bool add_to_piece(const char* text, size_t size, size_t* piece) {
    for (;;) {
      const void* cr = std::memchr(text, '\r', size);
      const size_t run = cr ? static_cast<size_t>(static_cast<const char*>(cr) - text) : size;
      if (run > 0 && *piece + run >= static_cast<size_t>(MD_MAX_LINE_LENGTH)) return false;
      if (!cr) {
        *piece += run;
        return true;
      }
      *piece = 0;
      text += run + 1;
      size -= run + 1;
    }
  }

  // The same for a piece of an old line, which holds no carriage return.
  static bool add_old_to_piece(size_t size, size_t* piece) {
    if (size > 0 && *piece + size >= static_cast<size_t>(MD_MAX_LINE_LENGTH)) return false;
    *piece += size;
    return true;
  }

  // The runs of edits [runs[k], runs[k + 1]), each within one line, the
  // lines consecutive and going up, as one write from the lowest edit's
  // start to the highest one's end: 1 when written, 0 when the lines cannot
  // be written so (the caller writes each run), or the write's error. Only
  // 8-bit lines held in memory without attributes or line marks of their
  // own qualify, and only edits whose text breaks lines by carriage returns
  // alone, so that the lines written are those that one write per run
  // gives.
  int write_lines() {
    const size_t count = runs.size() - 1;
    const int top = pending[runs[0]].sy;
    const int first_line = top - static_cast<int>(count) + 1;
    if (first_line < 0 || top >= document->get_total_lines()) return 0;
    if (document->lines_without_marks(first_line, static_cast<int>(count), MD_LINE_CHANGED) != 1) return 0;
    line_texts.resize(count);
    line_lengths.resize(count);
    if (document->read_lines_in_place(first_line, static_cast<int>(count), line_texts.data(), line_lengths.data()) !=
        static_cast<int>(count))
      return 0;
    for (size_t n = 0; n < count; ++n) {
      const size_t size = static_cast<size_t>(std::max(line_lengths[n], 0));
      for (const char stop : {'\0', '\r', '\n'})
        if (size > 0 && std::memchr(line_texts[n], stop, size)) return 0;
    }
    // The old and new texts from the lowest edit's start to the highest
    // one's end, the lowest line first, built at once; each new line is
    // measured whole (the head before the write and the tail after it
    // included). The edits are checked and the texts measured first, so
    // that each piece is then copied once into texts of their final size.
    const size_t from = static_cast<size_t>(pending[runs.back() - 1].sx);
    const size_t to = static_cast<size_t>(pending[runs[0]].ex);
    // The edits' texts lie one after another in the queue's texts: one
    // look over them all tells whether any breaks a line by a line feed.
    {
      const edit_s &top_edit = pending[runs[0]], &low_edit = pending[runs.back() - 1];
      const size_t texts_from = std::min(top_edit.at, low_edit.at);
      const size_t texts_to = std::max(top_edit.at + top_edit.size, low_edit.at + low_edit.size);
      if (texts_to > texts_from && std::memchr(texts.data() + texts_from, '\n', texts_to - texts_from)) return 0;
    }
    size_t new_size = count - 1, old_size = count - 1;  // the breaks
    for (size_t n = 0; n < count; ++n) {
      const size_t k = count - 1 - n;  // runs go from the top line down
      const size_t size = static_cast<size_t>(std::max(line_lengths[n], 0));
      const bool first = n == 0, last = n + 1 == count;
      size_t at = 0, line_size = size;
      // The edits of the line from its lowest position up.
      for (size_t e = runs[k + 1]; e-- > runs[k];) {
        const edit_s& edit = pending[e];
        if (edit.sx < 0 || edit.ex < edit.sx || static_cast<size_t>(edit.ex) > size) return 0;
        const size_t sx = static_cast<size_t>(edit.sx);
        if (sx < at) return 0;
        if (!(first && at == 0)) new_size += sx - at;
        new_size += edit.size;
        line_size += edit.size - static_cast<size_t>(edit.ex - edit.sx);
        at = static_cast<size_t>(edit.ex);
      }
      // The pieces between the line's carriage returns are measured only
      // where the whole line could reach the longest a line holds.
      if (line_size >= static_cast<size_t>(MD_MAX_LINE_LENGTH)) {
        size_t piece = 0;
        at = 0;
        for (size_t e = runs[k + 1]; e-- > runs[k];) {
          const edit_s& edit = pending[e];
          const size_t sx = static_cast<size_t>(edit.sx);
          if (!add_old_to_piece(sx - at, &piece) || !add_to_piece(text_of(edit), edit.size, &piece)) return 0;
          at = static_cast<size_t>(edit.ex);
        }
        if (!add_old_to_piece(size - at, &piece)) return 0;
      }
      if (!last) new_size += size - at;
      const size_t old_from = first ? from : 0;
      old_size += (last ? to : size) - old_from;
    }
    new_block.resize(new_size);  // only what it grows by is cleared
    // The old text is built where the write keeps it for its undo.
    const size_t old_at = old_texts.size();
    old_texts.reserve(old_at + old_size + 1);
    char* new_at = new_block.data();
    auto put = [](char** into, const char* bytes, size_t n) {
      if (n == 0) return;
      std::memcpy(*into, bytes, n);
      *into += n;
    };
    for (size_t n = 0; n < count; ++n) {
      const size_t k = count - 1 - n;
      const char* old = line_texts[n];
      const size_t size = static_cast<size_t>(std::max(line_lengths[n], 0));
      const bool first = n == 0, last = n + 1 == count;
      if (!first) {
        old_texts.push_back('\r');
        *new_at++ = '\r';
      }
      size_t at = 0;
      for (size_t e = runs[k + 1]; e-- > runs[k];) {
        const edit_s& edit = pending[e];
        const size_t sx = static_cast<size_t>(edit.sx);
        if (!(first && at == 0)) put(&new_at, old + at, sx - at);
        put(&new_at, text_of(edit), edit.size);
        at = static_cast<size_t>(edit.ex);
      }
      if (!last) put(&new_at, old + at, size - at);
      const size_t old_from = first ? from : 0;
      old_texts.append(old + old_from, (last ? to : size) - old_from);
    }
    old_texts.push_back('\0');
    const int rc = write_with_old(static_cast<int>(from), first_line, static_cast<int>(to), top, new_block.c_str(),
                                  old_at);
    return rc < 0 ? rc : 1;
  }

  // The edits [first, last) of one line, last position first, as one
  // write over their span; each alone when the line's columns are not its
  // bytes (a line of 16-bit units with other than ASCII text).
  int write_line(size_t first, size_t last) {
    const int line = pending[first].sy;
    const int from = pending[last - 1].sx, to = pending[first].ex;
    // A line held in memory is read where it lies (as read_segment reads
    // it), and the new span is built once, from its first edit on.
    const char* held = nullptr;
    int held_length = 0;
    if (from >= 0 && to >= from && document->read_line_in_place(line, &held, &held_length) == 1 && to <= held_length &&
        (to == 0 || !std::memchr(held, 0, static_cast<size_t>(to)))) {
      old_block.assign(held + from, static_cast<size_t>(to - from));
      new_block.clear();
      size_t at = static_cast<size_t>(from);
      for (size_t k = last; k-- > first;) {
        const edit_s& e = pending[k];
        new_block.append(held + at, static_cast<size_t>(e.sx) - at);
        new_block.append(text_of(e), e.size);
        at = static_cast<size_t>(e.ex);
      }
      return write_now(from, line, to, line, new_block.c_str(), &old_block);
    }
    std::vector<char> buffer(static_cast<size_t>(to - from) + 16, 0);
    int length = static_cast<int>(buffer.size());
    const bool read = document->read_segment(from, line, to, line, buffer.data(), &length, 0) >= 0;
    std::string old_text = read ? buffer.data() : std::string();
    if (!read || static_cast<int>(old_text.size()) != to - from) {
      for (size_t k = first; k < last; ++k) {
        const edit_s& e = pending[k];
        if (const int rc = write_now(e.sx, e.sy, e.ex, e.ey, text_of(e)); rc < 0) return rc;
      }
      return 0;
    }
    std::string text = old_text;
    for (size_t k = first; k < last; ++k) {
      const edit_s& e = pending[k];
      text.replace(static_cast<size_t>(e.sx - from), static_cast<size_t>(e.ex - e.sx), text_of(e), e.size);
    }
    return write_now(from, line, to, line, text.c_str(), &old_text);
  }

  // Replaces the region by the text now; 0 or the write's error.
  // `known` is the region's text when the caller has read it.
  int write_now(int sx, int sy, int ex, int ey, const char* text, const std::string* known = nullptr) {
    const size_t old_at = old_texts.size();
    if (known != nullptr) {
      old_texts.append(*known);
      old_texts.push_back('\0');
      return write_with_old(sx, sy, ex, ey, text, old_at);
    }
    edit_area_s area{sx, sy, ex, ey};
    int64_t bytes = 0;
    bool read = false;
    if (document->get_region_size(&area, &bytes) >= 0 && bytes >= 0) {
      std::vector<char> buffer(static_cast<size_t>(bytes) + 16, 0);
      int length = static_cast<int>(buffer.size());
      if (document->read_segment(sx, sy, ex, ey, buffer.data(), &length, 0) >= 0) {
        old_texts.append(buffer.data());
        read = true;
      }
    }
    old_texts.push_back('\0');
    // Without the region's text the write goes ahead (its undo puts back
    // nothing).
    return read ? write_with_old(sx, sy, ex, ey, text, old_at) : write_over(sx, sy, ex, ey, text, std::strlen(text), old_at);
  }

  // The same with the region's text already at `old_at` in `old_texts`.
  // A text written again as it was is left alone: a write replaces its
  // whole line, and a table's lines may be megabytes long.
  int write_with_old(int sx, int sy, int ex, int ey, const char* text, size_t old_at) {
    const size_t size = std::strlen(text);
    const size_t old_size = old_texts.size() - 1 - old_at;
    if (old_size == size && std::memcmp(old_texts.data() + old_at, text, size) == 0) {
      writes.push_back({sx, sy, ex, ey, old_at});
      return 0;
    }
    return write_over(sx, sy, ex, ey, text, size, old_at);
  }

  int write_over(int sx, int sy, int ex, int ey, const char* text, size_t size, size_t old_at) {
    md_segment_s segment{};
    segment.region = {sx, sy, ex, ey};
    segment.text = const_cast<char*>(text);
    // A line that would outgrow the document's longest line goes on in the
    // next one (ERROR_OVERFLOW): the text is written whole, and the
    // document saves it as the one line it was.
    if (const int rc = document->write_segment(&segment); rc < 0 && rc != ERROR_OVERFLOW) return rc;
    write_s w{sx, sy, segment.end_column_after, segment.end_line_after, old_at};
    int end_x = 0, end_y = 0;
    written_text_end(text, size, sx, sy, &end_x, &end_y);
    if (end_x != w.ex || end_y != w.ey) {
      point_lost = true;
      ends_differ = true;
    }
    writes.push_back(w);
    return 0;
  }
  // Puts back what the writes replaced, the last write first; what is
  // still queued is dropped.
  void undo() {
    pending.clear();
    texts.clear();
    for (auto w = writes.rbegin(); w != writes.rend(); ++w) {
      md_segment_s segment{};
      segment.region = {w->sx, w->sy, w->ex, w->ey};
      segment.text = old_texts.data() + w->old_at;
      document->write_segment(&segment);
    }
    writes.clear();
  }
};

int html_table_map::write_float_break(table_write_journal* journal) {
  if (float_break == 0 && fb_sy >= 0) return journal->replace(fb_sx, fb_sy, fb_ex, fb_ey, "");
  if (float_break == 1 && fb_sy < 0 && t_ey >= 0) {
    sgml_element& element = access.element;
    element.clear_element(HT_BR);
    element.put_parameter(HP_CLEAR, "both");
    char tag[1024];
    if (element.element_to_string(tag, sizeof tag) < 0) return 0;
    return journal->replace(t_ex, t_ey, t_ex, t_ey, tag);
  }
  return 0;
}

// Rebuilds the tag of one existing entry into `out` ("" to leave it).
int html_table_map::rebuild_entry_tag(int index, int table_tag, char* out, int size) {
  out[0] = 0;
  map_entry_s& e = entries[static_cast<size_t>(index)];
  sgml_element& element = access.element;
  const uint32_t kind = kind_of(e);
  if (kind == (ME_TYPE_TABLE | ME_TYPE_CLOSE_FLAG) || (e.flags & ME_TYPE_CLOSE_FLAG)) return 0;
  const bool cell = kind == ME_TYPE_CELL;
  if (kind != ME_TYPE_TABLE && kind != ME_TYPE_ROW && !cell) return 0;
  const int loaded = map_get_element(index, &element);
  if (loaded < 0) {
    if (cell) {
      mb::internal("html_table_map::map_write_table", 4, -1);
      return ERROR_CONDITION;
    }
    return 0;
  }
  int changed = element.normalize_errors() + sgml_data::normalize_duplicates(&element.data);
  if (e.cell.id == 0 && sgml_data::find_parameter(&element.data, HA_ID, 0) >= 0) {
    remove_parameter(&element.data, HA_ID);
    ++changed;
  }
  if (kind == ME_TYPE_TABLE) {
    if (index != 0) {
      mb::internal("html_table_map::map_write_table", 3, -1);
      return ERROR_FATAL;
    }
    if (table_tag >= 0) return create_table_tag(out, size);
  } else if (kind == ME_TYPE_ROW) {
    if (e.flags & ME_UPDATED) {
      const int rc = element.element_to_string(out, size);
      return rc < 0 ? rc : 0;
    }
  } else {
    table_cell_s* record = column(e.dcx);
    const bool width_row = e.y >= 0 && e.y == tl_rx;
    int mode = width_row ? MAP_ETS_WRITE_COLUMN_WIDTH : 0;
    if (e.flags & ME_UPDATED_COLSPAN) {
      remove_parameter(&element.data, HA_COLSPAN);
      if (e.cell.colspan != 100 && e.cell.colspan != PV_DEFAULT)
        sgml_element::set_parameter(&element.data, HA_COLSPAN, e.cell.colspan);
      mode = MAP_ETS_NO_COLUMN_OVERRIDE | MAP_ETS_FORCE_UPDATE_OF_TAG;
    }
    const bool rebuild = (record && (record->flags & CELL_WIDTH_SET)) || width_row || (e.flags & ME_HAS_WIDTH) ||
                         (e.flags & ME_UPDATED);
    if (rebuild && record) {
      table_cell_s use = *record;
      if (mode & MAP_ETS_NO_COLUMN_OVERRIDE) use.width = width_row ? record->width : PV_DEFAULT;
      if (!(mode & MAP_ETS_WRITE_COLUMN_WIDTH) && record->width != PV_MIXED) use.width = PV_DEFAULT;
      return map_entry_to_string(&use, mode, out, size);
    }
  }
  if (changed > 0) {
    const int rc = element.element_to_string(out, size);
    return rc < 0 ? rc : 0;
  }
  return 0;
}

int html_table_map::map_write_table(int line_delta, int table_tag) {
  return map_write_table(line_delta, table_tag, nullptr, nullptr);
}

int html_table_map::map_write_table(int line_delta, int table_tag, int* point_x, int* point_y) {
  if (!document) {
    mb::internal("html_table_map::map_write_table", 1, -1);
    return ERROR_CONDITION;
  }
  table_write_journal journal;
  journal.document = document;
  journal.pending.reserve(static_cast<size_t>(entry_count()));
  forget_written_edits();
  if (write_log_wanted) {
    journal.log = &written_edits;
    journal.log_texts = &written_texts;
  }
  if (point_x && point_y) {
    journal.point_x = *point_x;
    journal.point_y = *point_y;
  }
  tag_buffer tag;
  std::vector<char> before;
  rebuilt_tags rebuilt;
  int rc = write_float_break(&journal);
  int ip_x = -1, ip_y = -1;
  const int count = entry_count();
  for (int i = count - 1; rc >= 0 && i >= 0; --i) {
    if (progress_object && count > 0) progress_object->update((count - i) * 100 / count);
    map_entry_s& e = entries[static_cast<size_t>(i)];
    if (e.flags & ME_NEW) {
      if (ip_y < 0) {
        mb::internal("html_table_map::map_write_table", 1, -1);
        rc = ERROR_CONDITION;
        break;
      }
      // The text before the insertion point is read as it now stands.
      if (journal.pending_before(ip_x, ip_y) && (rc = journal.flush()) < 0) break;
      const char* text = reinterpret_cast<const char*>(element_pool.data() + e.d_offset);
      int x = ip_x, y = ip_y;
      // Only spaces before it: the text goes at the end of the line above.
      // (The line is read where it lies when it can be, as read_segment
      // reads it: up to the point or a 0.)
      bool only_spaces = true;
      const char* line = nullptr;
      int line_length = 0;
      const int in_place = x > 0 ? journal.line_in_place(y, &line, &line_length) : -1;
      if (in_place == 1) {
        const int end = std::min(x, line_length);
        for (int c = 0; c < end && line[c]; ++c)
          if (line[c] != ' ' && line[c] != '\t') {
            only_spaces = false;
            break;
          }
      } else if (in_place == 0) {
        before.assign(static_cast<size_t>(x) * 4 + 16, 0);
        int length = static_cast<int>(before.size());
        if (document->read_segment(0, y, x, y, before.data(), &length, 0) >= 0)
          for (const char* c = before.data(); *c; ++c)
            if (*c != ' ' && *c != '\t') only_spaces = false;
      }
      if (only_spaces && y > 0) {
        int previous = 0;
        --y;
        x = document->get_native_data_size(y, &previous, nullptr) >= 0 ? previous : 0;
      }
      rc = journal.replace(x, y, x, y, text);
      continue;
    }
    if (e.flags & ME_REPLACE) {
      if (ip_y < 0) {
        mb::internal("html_table_map::map_write_table", 2, -1);
        rc = ERROR_CONDITION;
        break;
      }
      const char* text = reinterpret_cast<const char*>(element_pool.data() + e.d_offset);
      rc = journal.replace(e.elem_sx, e.elem_sy, e.elem_ex, e.elem_ey, text);
      ip_x = e.elem_sx;
      ip_y = e.elem_sy;
      continue;
    }
    if (e.flags & ME_DELETED) {
      int end_x = -1, end_y = -1;
      for (int j = i + 1; j < count; ++j) {
        const map_entry_s& n = entries[static_cast<size_t>(j)];
        if (n.flags & ME_NEW) continue;
        if ((n.flags & ME_TYPE_MASK) == ME_TYPE_CELL || end_y < 0) {
          const bool cell_end = kind_of(n) == (ME_TYPE_CELL | ME_TYPE_CLOSE_FLAG);
          end_x = cell_end ? n.tag_ex : n.tag_sx;
          end_y = cell_end ? n.tag_ey : n.tag_sy;
          if ((n.flags & ME_TYPE_MASK) == ME_TYPE_CELL) break;
        }
      }
      if (end_y < 0) {
        end_x = e.elem_ex >= 0 ? e.elem_ex : e.tag_ex;
        end_y = e.elem_ey >= 0 ? e.elem_ey : e.tag_ey;
      }
      rc = journal.replace(e.tag_sx, e.tag_sy + line_delta, end_x, end_y + line_delta, "");
      if (rc >= 0) rc = journal.flush();
      if (rc >= 0 && document->is_blank_line(e.tag_sy + line_delta) > 0) {
        const int line = e.tag_sy + line_delta;
        rc = journal.replace(0, line, 0, line + 1, "");
      }
      ip_x = e.tag_sx;
      ip_y = e.tag_sy + line_delta;
      continue;
    }
    // End tags are left as they stand.
    const bool end_tag = (e.flags & ME_TYPE_CLOSE_FLAG) != 0;
    rebuilt_tags::key_s key;
    const bool keyed = !end_tag && rebuilt.in_use() && rebuilt_tags::key_of(e, tl_rx, &key);
    const std::string* kept = keyed ? rebuilt.find(*this, key, e.d_offset) : nullptr;
    if (!kept && !end_tag) {
      rc = rebuild_entry_tag(i, table_tag, tag.data(), TAG_SIZE);
      if (rc < 0) break;
      if (keyed) rebuilt.keep(key, e.d_offset, tag.data());
    }
    // (Entries of a table that stays on its lines are left untouched, so
    // that a write of a long table does not make its whole map dirty again.)
    if (line_delta != 0) {
      e.tag_sy += line_delta;
      e.tag_ey += line_delta;
    }
    if (kept) {
      if (!kept->empty()) rc = journal.replace(e.tag_sx, e.tag_sy, e.tag_ex, e.tag_ey, kept->data(), kept->size());
    } else if (!end_tag && tag[0]) {
      rc = journal.replace(e.tag_sx, e.tag_sy, e.tag_ex, e.tag_ey, tag.data());
    }
    ip_x = e.tag_sx;
    ip_y = e.tag_sy;
  }
  if (rc >= 0) rc = journal.flush();
  if (rc < 0) {
    // Nothing of the table stays half written.
    journal.undo();
    forget_written_edits();
    mb::internal("html_table_map::map_write_table", 5, -1);
    return ERROR_CONDITION;
  }
  // A write that moved a line apart from its text, or a table moved by
  // lines, leaves the table to be mapped again.
  written_edits_known = write_log_wanted && !journal.ends_differ && !journal.log_lost && line_delta == 0;
  if (!written_edits_known) forget_written_edits();
  if (point_x && point_y) {
    *point_x = journal.point_lost ? -1 : journal.point_x;
    *point_y = journal.point_lost ? -1 : journal.point_y;
  }
  return 0;
}

// ---- The regenerating writer ----

int html_table_map::map_write_table(xStringPool* pool, int flags, const edit_area_s* area, const uint32_t* widths) {
  if (!pool) return ERROR_PARAMETER;
  const uint32_t f = static_cast<uint32_t>(flags);
  sgml_element& element = access.element;
  sgml_data_s* data = &element.data;
  if (f & MAP_WRITE_NEW_LINES) pool->set_new_lines_flag(1);
  if (f & MAP_WRITE_NO_CLASS)
    for (table_cell_s& c : columns) c.class_name = 0;
  // Trimming: the last column and row with content.
  int column_limit = 0x7FFFFFFF, row_limit = 0x7FFFFFFF;
  if (f & MAP_WRITE_TRIM_MATRIX) {
    int last = -1;
    for (const table_cell_s& c : columns)
      if (c.c_s == 1 && (c.flags & CELL_CONTENT) && c.c_p > last) last = c.c_p;
    if (last > 0) {
      column_limit = last + 1;
      for (const table_cell_s& c : columns)
        if (c.c_s > 1 && (c.flags & CELL_CONTENT) && c.c_p + c.c_s > column_limit) column_limit = c.c_p + c.c_s;
    }
    int last_row = -1;
    for (const map_entry_s& e : entries)
      if ((e.cell.flags & CELL_CONTENT) && e.y > last_row) last_row = e.y;
    if (last_row >= 0) row_limit = last_row;
  }
  const std::string indent = (f & MAP_WRITE_NO_PAD) ? std::string() : std::string(static_cast<size_t>(code_indent), ' ');
  const std::string cell_pad = (f & MAP_WRITE_NO_PAD) ? std::string() : std::string(static_cast<size_t>(cell_indent), ' ');
  tag_buffer tag;
  bool row_open = false;
  auto line_end = [&]() { return pool->append_string_line_ending(); };
  auto text = [&](const std::string& t) { return pool->append_string(t.c_str(), static_cast<int>(t.size())); };
  auto end_tag = [&](uint32_t token) -> std::string {
    sgml_element closing_element;
    closing_element.set_dtd(element.sgml_dtd);
    closing_element.clear_element(closing(token));
    char out[64] = {};
    closing_element.element_to_string(out, sizeof out);
    return out;
  };
  const std::string row_end = end_tag(HT_TR);
  int rc = 0;
  const int count = entry_count();
  for (int i = 0; rc >= 0 && i < count; ++i) {
    if (progress_object && count > 0) progress_object->update(i * 100 / count);
    map_entry_s& e = entries[static_cast<size_t>(i)];
    const uint32_t kind = kind_of(e);
    if (kind == ME_TYPE_ROW && (e.flags & ME_DELETED)) {
      while (i + 1 < count && !(kind_of(entries[static_cast<size_t>(i + 1)]) == ME_TYPE_ROW &&
                                !(entries[static_cast<size_t>(i + 1)].flags & ME_DELETED)))
        ++i;
      continue;
    }
    if (e.flags & (ME_NEW | ME_REPLACE | ME_DELETED)) continue;
    if (e.x >= column_limit) continue;
    if (kind != ME_TYPE_TABLE && e.y > row_limit) break;
    if (area && kind != ME_TYPE_TABLE) {
      if (e.y < area->start_y) continue;
      if (e.y > area->end_y) break;
      if (kind == ME_TYPE_CELL && (e.x < area->start_x || e.x > area->end_x)) continue;
    }
    if (e.flags & ME_TYPE_CLOSE_FLAG) continue;
    if (kind != ME_TYPE_TABLE && kind != ME_TYPE_ROW && kind != ME_TYPE_CELL) continue;
    uint32_t cell_flags = f;
    if ((f & MAP_WRITE_ALLOW_CELL_OVERRIDE) && (e.write_override & 1))
      cell_flags = (f & 0xFFFFu) | (e.write_override & 0xFFFF0000u);
    if (map_get_element(i, &element) < 0) element.clear_element(e.token);
    // Properties of the new tag.
    for (int s = 0; s < data->parameter_count; ++s)
      if (data->parameters[s].flags & SGML_PARAM_ERROR_BITS) data->parameters[s].flags |= SGML_PARAM_DELETED;
    element.normalize_to_css(0);
    if (f & MAP_WRITE_NO_PROPERTIES)
      for (int s = 0; s < data->parameter_count; ++s) data->parameters[s].flags |= SGML_PARAM_DELETED;
    if (f & MAP_WRITE_NO_IDS) remove_parameter(data, HA_ID);
    if (f & MAP_WRITE_NO_CLASS) remove_parameter(data, HA_CLASS);
    if (f & MAP_WRITE_NO_HEIGHT) {
      remove_parameter(data, HA_HEIGHT);
      remove_parameter(data, HP_HEIGHT);
    }
    if (f & MAP_WRITE_NO_PADDING)
      for (int side = 0; side < 4; ++side)
        if (!(side == 3 && (f & 0x10000000u))) remove_parameter(data, HP_PADDING[side]);
    if (f & MAP_WRITE_STRIP_STYLE)
      for (uint32_t p : {HP_FONT_FAMILY, HP_FONT_SIZE, HP_FONT_WEIGHT, HP_FONT_STYLE}) remove_parameter(data, p);
    if (f & MAP_WRITE_CELL_STRIP_HDR_ACCESS) remove_parameter(data, HA_SCOPE);
    for (uint32_t p : HP_MARGIN) remove_parameter(data, p);
    for (uint32_t p : {HA_WIDTH, HP_WIDTH, HA_CHAR, HA_CHAROFF}) remove_parameter(data, p);
    if (!(e.cell.flags & CELL_CONTENT)) remove_parameter(data, HP_TEXT_DECORATION_LINE);
    if (!(f & MAP_WRITE_NO_IDS) && cell_string(e.cell.id) && sgml_element::find_parameter(data, HA_ID, 0) < 0)
      element.put_parameter(HA_ID, cell_string(e.cell.id));
    if (const char* directive = cell_string(e.directive); directive && kind != ME_TYPE_TABLE) {
      remove_parameter(data, HA_ID);
      element.put_parameter(HA_ID, directive);
    }
    if (kind == ME_TYPE_TABLE) {
      if (f & MAP_WRITE_NO_IDS) table_props.attr_id = nullptr;
      if ((rc = create_table_tag(tag.data(), TAG_SIZE)) < 0) break;
      rc = text(tag.data());
      continue;
    }
    if (kind == ME_TYPE_ROW) {
      if (row_open) text(row_end);
      line_end();
      text(indent);
      element.element_to_string(tag.data(), TAG_SIZE);
      rc = text(tag.data());
      row_open = true;
      continue;
    }
    // A cell.
    const table_cell_s* record = column(e.dcx);
    const bool width_row = e.y >= 0 && e.y == tl_rx;
    if (width_row) {
      uint32_t width = record ? record->width : PV_DEFAULT;
      if (widths && e.cell.c_p >= 0 && e.cell.c_p < 512 && widths[e.cell.c_p] != PV_DEFAULT) width = widths[e.cell.c_p];
      if (width != PV_DEFAULT && width != PV_MIXED) sgml_element::set_parameter(data, HP_WIDTH, width);
    }
    const bool right = (e.cell.text_align & PV_CLASS_MASK) == PT_KEYWORD && (e.cell.text_align & 0xFFFF) == KW_ALIGN_RIGHT;
    if (right && (e.cell.flags & CELL_NUMBER) && !(e.cell.flags & CELL_TEXT)) {
      cell_flags |= MAP_WRITE_CELL_NO_LEADING_NBSP;
      if (record && (record->flags & CELL_IN_HOLE)) cell_flags |= MAP_WRITE_CELL_RIGHT_PAD_NUMBER;
    }
    element.element_to_string(tag.data(), TAG_SIZE);
    const std::string start(tag.data());
    if (!row_open) {
      line_end();
      sgml_element row_element;
      row_element.set_dtd(element.sgml_dtd);
      row_element.clear_element(HT_TR);
      char tr[64] = {};
      row_element.element_to_string(tr, sizeof tr);
      text(tr);
      row_open = true;
    }
    line_end();
    text(cell_pad);
    text(start);
    if (cell_flags & MAP_WRITE_CELL_NBSP) {
      text(access.get_nbsp());
    } else {
      const int before = pool->get_pool_size();
      if (is_valid_cell_data_range(i)) {
        const int written = get_cell_content(i, pool, static_cast<int>(cell_flags));
        if (IsSevere(written)) {
          rc = written;
          break;
        }
      }
      if ((cell_flags & MAP_WRITE_CELL_EMPTY_NBSP) && pool->get_pool_size() == before) text(access.get_nbsp());
    }
    rc = text(end_tag(e.token));
  }
  if (rc < 0) return rc;
  if (row_open) text(row_end);
  line_end();
  text(indent);
  text(end_tag(HT_TABLE));
  return line_end() < 0 ? ERROR_MEMORY : 0;
}

// ---- Palettes and ids ----

int html_table_map::append_directive(int32_t* offset, const char* text) {
  if (!text || !*text) return 0;
  std::string joined = cell_string(*offset) ? std::string(cell_string(*offset)) + " " + text : std::string(text);
  return add_string_to_pool(joined.c_str(), static_cast<int>(joined.size()), offset);
}

int html_table_map::set_entry_directive(int index, const char* text) {
  map_entry_s* e = entry(index);
  if (!e) return ERROR_PARAMETER;
  return append_directive(&e->directive, text);
}

int html_table_map::set_table_directive(const char* text) { return append_directive(&table_directive_offset, text); }

const char* html_table_map::entry_directive(int index) const {
  return index >= 0 && index < entry_count() ? cell_string(entries[static_cast<size_t>(index)].directive) : nullptr;
}

int html_table_map::apply_css_palette(void* palette) {
  css* sheet = static_cast<css*>(palette);
  if (!sheet) return ERROR_PARAMETER;
  sgml_element& element = access.element;
  const int count = entry_count();
  for (int i = 0; i < count; ++i) {
    if (progress_object && count > 0) progress_object->update(i * 100 / count);
    map_entry_s& e = entries[static_cast<size_t>(i)];
    if (e.d_offset <= 0 || (e.flags & (ME_NEW | ME_REPLACE))) continue;
    if (map_get_element(i, &element) < 0) continue;
    const int rc = sheet->apply_palette_to_element(&element, nullptr);
    if (IsSevere(rc)) return rc;
    if (rc >= 0) {
      int offset = 0;
      if (const int m = map_set_element(&offset, &element); m < 0) return m;
      e.d_offset = offset;
    }
  }
  return 0;
}

int html_table_map::remove_ids() {
  table_props.attr_id = nullptr;
  for (map_entry_s& e : entries)
    if (e.cell.id) {
      e.cell.id = 0;
      e.flags |= ME_UPDATED;
    }
  return 0;
}

int html_table_map::is_valid_cell_data_range(int index) {
  const map_entry_s* e = entry(index);
  return e && e->data_sx >= 0 && e->data_sy >= 0 && e->data_ex >= 0 && e->data_ey >= 0 ? 1 : 0;
}
