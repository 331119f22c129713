// The segment write over lines held in 16-bit units: the head before the
// start column, the new text and the tail after the end column are joined in
// 16-bit units and every built line is written as a wide line, so that
// characters without a Windows-1252 form stay as they were.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/strings/unicode.h"

namespace {

// Replaces one region of the document with new text while the lines involved are handled as 16-bit
// units. The start and end lines are copied first, then the journal and the undo record are
// written, and only after that are the new lines built and put in place of the old ones. Old text
// and line flags have to be saved before the first line changes, since they are read from the live
// lines. Lines are inserted or deleted so that their number matches what was built. Text too long
// for one line goes on in the next, which ties the two together through the overflow flag.
constexpr size_t LONGEST_WIDE_BUILT_LINE = MD_MAX_LINE_LENGTH;

// Text and attributes run in step, one attribute for each unit. The continues mark is set while
// lines are built and turns into MD_LINE_OVERFLOW when the line is written.
struct wide_line_copy {
  std::u16string text;
  std::vector<uint32_t> attributes;
  bool continues = false;
};

int read_wide_copy(mapped_data* md, int line, wide_line_copy* out) {
  int length = 0;
  md->get_native_data_size(line, &length, nullptr);
  try {
    // The two spare elements give an empty line real storage to read into; a negative length
    // counts as 0.
    out->text.assign(static_cast<size_t>(std::max(length, 0)) + 2, u'\0');
    out->attributes.assign(static_cast<size_t>(std::max(length, 0)) + 2, 0);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  int got = 0;
  if (const int r = md->read_line(line, out->text.data(), out->attributes.data(), &got); r < 0) return r;
  // A line is taken up to its first 0, as a line read into a buffer is.
  size_t size = 0;
  while (size < static_cast<size_t>(got) && out->text[size] != 0) ++size;
  out->text.resize(size);
  out->attributes.resize(static_cast<size_t>(got));
  out->attributes.resize(size, MD_DEFAULT_ATTRIBUTE);
  return 0;
}

// 8-bit text as the units its bytes stand for in Windows-1252; a byte
// without a character there keeps its own value.
std::u16string widen_segment_text(const char* text, size_t size) {
  std::u16string out(size, u'\0');
  for (size_t i = 0; i < size; ++i) {
    char16_t unit = 0;
    // A nonzero return means there is no mapping. The cast to unsigned char keeps a byte such as
    // 0x81 at 0x81 instead of sign-extending it to 0xFF81.
    if (unicode::ansi_char_to_unicode(text[i], &unit) != 0) unit = static_cast<unsigned char>(text[i]);
    out[i] = unit;
  }
  return out;
}

std::string wide_text_to_utf_8(const std::u16string& text) {
  // Three bytes a unit is the most UTF-8 needs: a single unit takes up to 3 bytes and a surrogate
  // pair takes 4 for its two units. The 4 extra bytes leave room for the terminator.
  std::string out(text.size() * 3 + 4, '\0');
  unicode::unicode_to_utf_8(text.c_str(), out.data(), static_cast<int>(out.size()));
  out.resize(std::strlen(out.c_str()));
  return out;
}

}  // namespace

// A null wide_text means that the 8-bit text of the segment is widened here; otherwise wide_text
// is what goes into the lines, while the journal, the undo record and the reported size still use
// the 8-bit text.
int mapped_data::write_segment_wide(md_segment_s* segment, const edit_area_s& area, const std::u16string* wide_text,
                                    md_change_s* change) {
  const char* text = segment->text ? segment->text : "";
  const size_t text_size = std::strlen(text);
  std::u16string widened;
  try {
    // Widening gives exactly one unit for each byte, so an index into the units is also an index
    // into the attributes of the segment.
    if (wide_text == nullptr) widened = widen_segment_text(text, text_size);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  const std::u16string& units = wide_text ? *wide_text : widened;
  const uint32_t* new_attributes = segment->attributes;

  // Step 5: the start and end lines.
  wide_line_copy head, end_line;
  if (const int r = read_wide_copy(this, area.start_y, &head); r < 0) return r;
  if (area.end_y != area.start_y) {
    if (const int r = read_wide_copy(this, area.end_y, &end_line); r < 0) return r;
  }
  // With start and end on one line the copy already read serves for both, so head and tail are cut
  // from the same text.
  const wide_line_copy& tail_line = area.end_y == area.start_y ? head : end_line;
  // The end column has to lie within its line, because the tail is cut from there; the start
  // column is merely clamped, so 12 on a line of 8 units becomes 8.
  if (area.end_x < 0 || static_cast<size_t>(area.end_x) > tail_line.text.size()) {
    if (!quiet()) mb::internal("mapped_data::write_segment", 5, -1);
    return ERROR_PARAMETER | 5;
  }
  const size_t start_x = std::min<size_t>(static_cast<size_t>(std::max(area.start_x, 0)), head.text.size());

  // Step 6: the journal.
  if (const int r = journal_segment_write(area, text, text_size); r < 0) return r;

  // Step 7: the undo record; the old text goes as UTF-8, so that undo puts
  // back the characters it held.
  const bool record_undo =
      (state & MD_MAP_UNDO) && !(segment->flags & (MD_SEGMENT_UNDO_WRITE | MD_SEGMENT_REDO_WRITE));
  md_undo_entry_s entry{};
  if (record_undo) {
    entry.change_number = change ? change->change_number : total_edits;
    entry.kind = MD_UNDO_WIDE_OLD_TEXT;
    entry.start_column = area.start_x;
    entry.start_line = area.start_y;
    entry.end_column = area.end_x;
    entry.end_line = area.end_y;
    entry.word_1 = segment->caller_word_1;
    entry.word_2 = segment->caller_word_2;
    entry.caret_column_after = entry.caret_line_after = -1;
    // An empty region, a plain insertion, has no old text and keeps an old size of 0.
    if (area.start_y != area.end_y || area.start_x != area.end_x) {
      std::u16string old_text;
      for (int line = area.start_y; line <= area.end_y; ++line) {
        wide_line_copy middle;
        if (line != area.start_y && line != area.end_y) {
          if (const int r = read_wide_copy(this, line, &middle); r < 0) return r;
        }
        const std::u16string& copy = line == area.start_y ? head.text : line == area.end_y ? tail_line.text : middle.text;
        const size_t from = line == area.start_y ? start_x : 0;
        const size_t to = line == area.end_y ? static_cast<size_t>(area.end_x) : copy.size();
        if (to > from) old_text.append(copy, from, to - from);
        // Each line adds one break and the last is taken off after the loop. From column 2 of
        // "abcd" to column 1 of "xyz" the old text is "cd", a carriage return and "x".
        old_text += u'\r';
        // Collecting the old text fills the first half of the progress, 0 to 50. A region within
        // one line is left out, as it would divide by 0.
        if (segment->progress_object && area.end_y > area.start_y)
          progress_seam::update(segment->progress_object, (line - area.start_y) * 100 / (area.end_y - area.start_y) / 2);
      }
      old_text.pop_back();
      const std::string old_utf_8 = wide_text_to_utf_8(old_text);
      // The terminator is stored too, but the size kept in the entry leaves it out and counts
      // UTF-8 bytes, not units.
      if (const int r = side_append(old_utf_8.c_str(), old_utf_8.size() + 1, &entry.old_text_position); r < 0) return r;
      entry.old_text_size = static_cast<int32_t>(old_utf_8.size());
    }
    if (text_size > 0) {
      if (const int r = side_append(text, text_size + 1, &entry.new_text_position); r < 0) return r;
      entry.new_text_size = static_cast<int32_t>(text_size);
    }
    std::vector<uint16_t> flags;
    // One 16-bit flag word for each old line, so a region of three lines stores 6 bytes;
    // apply_undo_entry reads them back in the same order.
    for (int line = area.start_y; line <= area.end_y; ++line) flags.push_back(lines[static_cast<size_t>(line)].line_flags);
    if (const int r = side_append(flags.data(), flags.size() * 2, &entry.flags_position); r < 0) return r;
    entry.flags_size = static_cast<int32_t>(flags.size() * 2);
  }

  // Steps 4, 8 and 11: the head, the new text split at its breaks, the tail.
  std::vector<wide_line_copy> built(1);
  built[0].text.assign(head.text, 0, start_x);
  built[0].attributes.assign(head.attributes.begin(), head.attributes.begin() + static_cast<long>(start_x));
  const size_t unit_count = units.size();
  for (size_t i = 0; i < unit_count;) {
    const char16_t c = units[i];
    if (c == u'\r' || c == u'\n') {
      // Two different break characters side by side are one break, in either order; two equal ones
      // are two breaks with an empty line between them.
      if (i + 1 < unit_count && units[i + 1] == (c == u'\r' ? u'\n' : u'\r')) ++i;
      ++i;
      built.emplace_back();
      continue;
    }
    // Tested only when another character follows, so a line that is exactly full and then ends in
    // a break is not marked as continued.
    if (built.back().text.size() >= LONGEST_WIDE_BUILT_LINE) {
      built.back().continues = true;
      built.emplace_back();
    }
    wide_line_copy& into = built.back();
    size_t run = i;
    // The test above leaves room for at least one unit, so the loop moves forward on each pass.
    const size_t room = LONGEST_WIDE_BUILT_LINE - into.text.size();
    while (run < unit_count && run - i < room && units[run] != u'\r' && units[run] != u'\n') ++run;
    into.text.append(units, i, run - i);
    // Attributes go with the 8-bit text they were given for.
    if (new_attributes && wide_text == nullptr)
      into.attributes.insert(into.attributes.end(), new_attributes + i, new_attributes + run);
    else
      into.attributes.insert(into.attributes.end(), run - i, MD_DEFAULT_ATTRIBUTE);
    i = run;
  }
  const int end_line_after = area.start_y + static_cast<int>(built.size()) - 1;
  const int end_column_after = static_cast<int>(built.back().text.size());
  int result = 0;
  int undo_end_line = end_line_after;
  int undo_end_column = end_column_after;
  const size_t tail_from = static_cast<size_t>(area.end_x);
  // The check of end_x keeps this subtraction from going below 0.
  if (built.back().text.size() + (tail_line.text.size() - tail_from) > LONGEST_WIDE_BUILT_LINE) {
    // The tail starts a line of its own rather than be lost.
    built.back().continues = true;
    built.emplace_back();
    // Not a failure: the write is carried through to the end and the code is returned last.
    result = ERROR_OVERFLOW;
    // The region that undo replaces reaches to column 0 of the tail's own line, so the extra line
    // goes away and the tail joins its old place again.
    undo_end_line = end_line_after + 1;
    undo_end_column = 0;
  }
  built.back().text.append(tail_line.text, tail_from, std::u16string::npos);
  built.back().attributes.insert(built.back().attributes.end(),
                                 tail_line.attributes.begin() + static_cast<long>(tail_from), tail_line.attributes.end());
  // Read before lines are inserted or deleted, while end_y still names the old end line. It goes
  // to the last built line, whose tail may run on into the line below.
  const uint16_t end_overflow = lines[static_cast<size_t>(area.end_y)].line_flags & MD_LINE_OVERFLOW;

  // Step 9: counts.
  md_change_group change_group(&change_log, area.start_y, static_cast<int>(start_x));
  count_segment_write(area, change);

  // Step 10: as many lines as are built.
  const int lines_before = line_count;
  const int old_breaks = area.end_y - area.start_y;
  const int new_breaks = static_cast<int>(built.size()) - 1;
  if (new_breaks > old_breaks) {
    if (const int r = insert_lines(area.start_y + 1, new_breaks - old_breaks); r < 0) return r;
  } else if (new_breaks < old_breaks) {
    if (const int r = delete_lines(area.start_y + 1, old_breaks - new_breaks); r < 0) return r;
  }

  // Steps 11 and 12: every line goes in as 16-bit units.
  for (size_t k = 0; k < built.size(); ++k) {
    const int line = area.start_y + static_cast<int>(k);
    wide_line_copy& b = built[k];
    b.attributes.resize(b.text.size(), MD_DEFAULT_ATTRIBUTE);
    if (const int r = write_line(line, b.text.c_str(), b.attributes.data(), static_cast<uint32_t>(b.text.size())); r < 0)
      return r;
    uint16_t flags = static_cast<uint16_t>(lines.flags(static_cast<size_t>(line)) & ~MD_LINE_OVERFLOW);
    if (b.continues) flags |= MD_LINE_OVERFLOW;
    if (k + 1 == built.size()) flags |= end_overflow;
    lines.set_flags(static_cast<size_t>(line), flags);
    if (segment->progress_object && new_breaks > 0)
      progress_seam::update(segment->progress_object, static_cast<int>((k + 1) * 100 / static_cast<size_t>(new_breaks) / 2 + 50));
  }

  // Step 13: the point after the inserted text.
  segment->end_column_after = end_column_after;
  segment->end_line_after = end_line_after;
  segment->size = static_cast<int32_t>(text_size);

  // Step 14: dirty areas.
  if (new_breaks > old_breaks) dirty_list_insert_lines(area.start_y + 1, new_breaks - old_breaks);
  const md_dirty_area_s dirty_area{2, total_edits, static_cast<uint32_t>(lines_before), static_cast<uint32_t>(line_count),
                                   area.start_y, end_line_after};
  dirty_list_add_region(&dirty_area);

  if (record_undo) {
    // The end of the new region is known only now, after the tail has found its place.
    entry.new_end_column = undo_end_column;
    entry.new_end_line = undo_end_line;
  }
  if (const int r = finish_segment_write(record_undo ? &entry : nullptr, change, end_column_after, end_line_after, text,
                                         new_attributes);
      r < 0)
    return r;
  return result;
}
