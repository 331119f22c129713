// Gathered segment writes: see segment_batch.h.
#include "FrameWork/Format/tools/segment_batch.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>
#include <vector>

#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/mapped_data_line_table.h"

namespace {

// Characters a segment write would not store as they are given (breaks of
// another kind, tabs in a document that expands them, page breaks, zero).
bool batch_char_is_plain(char c) { return c != '\t' && c != '\f' && c != '\r' && c != '\0' && c != '\v'; }

// Where a write of `text` at `region` ends once written.
void batch_end_after(const edit_area_s& region, const std::string& text, int* column, int* line) {
  int breaks = 0;
  size_t last = std::string::npos;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') {
      ++breaks;
      last = i;
    }
  *line = region.start_y + breaks;
  *column = last == std::string::npos ? region.start_x + static_cast<int>(text.size())
                                      : static_cast<int>(text.size() - last - 1);
}

// The shifts the exchange makes to the caret and the selection for one
// write whose region ended at (old_x, old_y) and now ends at (new_x, new_y).
void batch_shift(edit_data_exchange* exchange, int old_x, int old_y, int new_x, int new_y) {
  const int line_shift = new_y - old_y;
  const int column_shift = new_x - old_x;
  const int count = exchange->selection != nullptr ? exchange->select_count : 0;
  for (int i = 0; i < count; ++i) {
    edx_select_s& e = exchange->selection[i];
    if (line_shift != 0 && e.start_line > old_y && e.end_line >= old_y) {
      e.start_line += line_shift;
      e.end_line += line_shift;
    }
    if (column_shift != 0) {
      if (e.start_line == new_y && e.start_column >= old_x) e.start_column += column_shift;
      if (e.end_line == new_y && e.end_column >= old_x) e.end_column += column_shift;
    }
  }
  if (line_shift != 0 && exchange->caret_line >= old_y) exchange->caret_line += line_shift;
  if (column_shift != 0 && exchange->caret_line == new_y && exchange->caret_column >= old_x)
    exchange->caret_column += column_shift;
}

std::atomic<bool>& batch_joining() {
  static std::atomic<bool> on{true};
  return on;
}

}  // namespace

void segment_batch::set_joining(bool on) { batch_joining() = on; }
bool segment_batch::joining() { return batch_joining(); }

segment_batch::segment_batch(edit_data_exchange* given)
    : exchange(given), document(given != nullptr ? given->document : nullptr) {}

bool segment_batch::text_joins(const std::string& text) const {
  size_t run = 0;
  for (char c : text) {
    // All the characters refused are control characters.
    if (static_cast<unsigned char>(c) < 0x20) {
      if (!batch_char_is_plain(c)) return false;
      if (c == '\n') {
        run = 0;
        continue;
      }
    }
    if (++run >= static_cast<size_t>(MD_MAX_LINE_LENGTH)) return false;
  }
  return true;
}

// The stored text from `to`'s end to `from`'s start, when written again it
// gives the same lines: ASCII text (other bytes may be read again as UTF-8
// or wide text) in lines without attributes or flags.
bool segment_batch::gap_text(const edit_area_s& from, const edit_area_s& to, std::string* out) {
  out->clear();
  const int lines = document->get_total_lines();
  if (to.end_y > from.start_y || (to.end_y == from.start_y && to.end_x > from.start_x)) return false;
  if (from.start_y >= lines || to.end_y < 0) return false;
  thread_local std::vector<char> line;
  const size_t room = static_cast<size_t>(MD_MAX_LINE_LENGTH) * 3 + 16;
  if (line.size() < room) line.resize(room);
  constexpr uint16_t kept_flags = MD_LINE_USER_MASK | MD_LINE_OVERFLOW | MD_LINE_RECORD | MD_LINE_HAS_TABS |
                                  MD_LINE_BIG_ENDIAN | MD_LINE_WIDE | MD_LINE_SAVED_CHANGE;
  for (int y = to.end_y; y <= from.start_y; ++y) {
    uint16_t flags = 0;
    int size = 0, attribute_count = 0;
    if (document->get_line_flags(y, &flags) < 0 || (flags & kept_flags)) return false;
    // The separate writes leave a line wholly between them as it is; the
    // joined write stores it again and marks it changed, so it may join
    // them only when it carries that mark already (a change bar would
    // otherwise show an untouched line as changed).
    if (y != to.end_y && y != from.start_y && flags != MD_LINE_CHANGED) return false;
    if (document->get_native_data_size(y, &size, &attribute_count) < 0 || attribute_count != 0) return false;
    const char* text = nullptr;
    int length = 0;
    if (document->read_line_in_place(y, &text, &length) != 1) {
      if (document->read_line(y, line.data(), &length) < 0) return false;
      text = line.data();
    }
    if (length != size) return false;
    // Only what lies between the writes is written again as it is read:
    // the rest of the line is written over either way.
    const int begin = y == to.end_y ? to.end_x : 0;
    const int end = y == from.start_y ? from.start_x : length;
    if (begin < 0 || end > length || begin > end) return false;
    for (int i = begin; i < end; ++i)
      if (!batch_char_is_plain(text[i]) || static_cast<unsigned char>(text[i]) >= 0x80) return false;
    out->append(text + begin, static_cast<size_t>(end - begin));
    if (y != from.start_y) out->push_back('\n');
  }
  return true;
}

// Whether a region lies within the lines and they are written as 8-bit
// lines: a line of 16-bit units rebuilds the whole of a write in them, and
// the line count as a region's end stands for the end of the last line.
bool segment_batch::region_is_narrow(const edit_area_s& region) const {
  const int lines = document->get_total_lines();
  if (region.start_y < 0 || region.end_y >= lines || region.start_y > region.end_y) return false;
  for (int y = region.start_y < 0 ? 0 : region.start_y; y <= region.end_y && y < lines; ++y) {
    uint16_t flags = 0;
    // A line the joined write stores may take another line's marks where
    // the line count changes: a region over a line with the mark of a
    // change already saved is written alone.
    if (document->get_line_flags(y, &flags) < 0 || (flags & (MD_LINE_WIDE | MD_LINE_SAVED_CHANGE))) return false;
  }
  return true;
}

int segment_batch::write_alone(const edit_area_s& region, std::string* text) {
  md_segment_s& segment = exchange->segment;
  segment = md_segment_s{};
  segment.region = region;
  segment.text = text->data();
  ++writes;
  return exchange->write_segment();
}

int segment_batch::write(const edit_area_s& region, std::string text, int* line_change) {
  if (line_change) *line_change = 0;
  if (exchange == nullptr || document == nullptr) return ERROR_CONDITION;
  if (!joining() || !text_joins(text) || !region_is_narrow(region)) {
    if (const int r = flush(); r < 0) return r;
    const int lines_before = document->get_total_lines();
    const int written = write_alone(region, &text);
    if (line_change) *line_change = document->get_total_lines() - lines_before;
    return written;
  }
  if (!held.empty()) {
    std::string gap;
    if (!gap_text(held.back().region, region, &gap)) {
      if (const int r = flush(); r < 0) return r;
    } else {
      gaps.push_back(std::move(gap));
    }
  }
  if (line_change) {
    int x = 0, y = 0;
    batch_end_after(region, text, &x, &y);
    *line_change = y - region.end_y;
  }
  held.push_back({region, std::move(text)});
  return 0;
}

int segment_batch::flush() {
  if (held.empty()) return 0;
  if (held.size() == 1) {
    held_write_s only = std::move(held.front());
    held.clear();
    gaps.clear();
    return write_alone(only.region, &only.text);
  }
  // The separate writes' shifts, in the order they would have been made,
  // are worked out before the one write moves everything at once.
  const int caret_x = exchange->caret_column, caret_y = exchange->caret_line;
  const int count = exchange->selection != nullptr && exchange->select_count > 0 ? exchange->select_count : 0;
  const std::vector<edx_select_s> before(exchange->selection, exchange->selection + count);
  for (const held_write_s& one : held) {
    int x = 0, y = 0;
    batch_end_after(one.region, one.text, &x, &y);
    batch_shift(exchange, one.region.end_x, one.region.end_y, x, y);
  }
  const int shifted_x = exchange->caret_column, shifted_y = exchange->caret_line;
  const std::vector<edx_select_s> shifted(exchange->selection, exchange->selection + count);
  exchange->caret_column = caret_x, exchange->caret_line = caret_y;
  std::copy(before.begin(), before.end(), exchange->selection);

  size_t total = 0;
  for (const held_write_s& one : held) total += one.text.size();
  for (const std::string& gap : gaps) total += gap.size();
  std::string text;
  text.reserve(total);
  for (size_t i = held.size(); i-- > 0;) {
    text += held[i].text;
    if (i > 0) text += gaps[i - 1];
  }
  const edit_area_s region = {held.back().region.start_x, held.back().region.start_y, held.front().region.end_x,
                              held.front().region.end_y};
  held.clear();
  gaps.clear();
  constexpr uint32_t moved = EDX_CARET_CHANGED | EDX_SELECT_CHANGED;
  const uint32_t moved_before = exchange->flags & moved;
  const int written = write_alone(region, &text);
  if (written < 0) return written;
  exchange->flags = (exchange->flags & ~moved) | moved_before;
  exchange->caret_column = shifted_x, exchange->caret_line = shifted_y;
  if (shifted_x != caret_x || shifted_y != caret_y) exchange->flags |= EDX_CARET_CHANGED;
  std::copy(shifted.begin(), shifted.end(), exchange->selection);
  if (count > 0 && std::memcmp(before.data(), shifted.data(), before.size() * sizeof(edx_select_s)) != 0)
    exchange->flags |= EDX_SELECT_CHANGED;
  return 0;
}
