// Gathered segment writes: see segment_batch.h.
#include "FrameWork/Format/tools/segment_batch.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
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

namespace {

// The room of the joined texts is kept from one command to the next (for
// the batch that is not inside another's command). Beyond this size it is
// let go.
constexpr size_t KEPT_BATCH_ROOM = size_t{64} << 20;

}  // namespace

segment_batch::back_text::back_text() : holder(KEPT_BATCH_ROOM), room(&holder.room()) {
  if (room->empty()) room->resize(1);
  room->back() = 0;
  front = room->size() - 1;
}

segment_batch::back_text::~back_text() = default;

bool segment_batch::back_text::make_room(size_t bytes) {
  if (bytes <= front) return true;
  // Moved to the end of a room twice as large (or as large as needed).
  const size_t used = room->size() - front;  // the terminating zero too
  try {
    std::vector<char> larger(std::max(room->size() * 2, used + bytes + 4096));
    std::memcpy(larger.data() + larger.size() - used, room->data() + front, used);
    front = larger.size() - used;
    room->swap(larger);
  } catch (...) {
    return false;
  }
  return true;
}

bool segment_batch::back_text::put_in_front(std::string_view text) {
  if (!make_room(text.size())) return false;
  front -= text.size();
  if (!text.empty()) std::memcpy(room->data() + front, text.data(), text.size());
  return true;
}

// Whether the text is written as it is given, and its line breaks: how
// many and where the last one stands (npos: none).
bool segment_batch::text_joins(std::string_view text, int* breaks, size_t* last_line) const {
  int count = 0;
  size_t last = std::string_view::npos;
  size_t line_start = 0;
  // All the characters refused are control characters, and so is the line
  // break: the text goes 16 bytes at a time where it holds none.
  const auto control = [&](size_t i) {
    const char c = text[i];
    if (c == '\n') {
      if (i - line_start >= static_cast<size_t>(MD_MAX_LINE_LENGTH)) return false;
      ++count;
      last = i;
      line_start = i + 1;
      return true;
    }
    return batch_char_is_plain(c);
  };
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i highest = _mm_set1_epi8(0x1F);
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    unsigned marks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, highest), highest)));
    while (marks) {
      if (!control(i + static_cast<size_t>(std::countr_zero(marks)))) return false;
      marks &= marks - 1;
    }
  }
#endif
  for (; i < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) < 0x20 && !control(i)) return false;
  if (text.size() - line_start >= static_cast<size_t>(MD_MAX_LINE_LENGTH)) return false;
  *breaks = count;
  *last_line = last;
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

int segment_batch::write_alone(const edit_area_s& region, char* text) {
  md_segment_s& segment = exchange->segment;
  segment = md_segment_s{};
  segment.region = region;
  segment.text = text;
  ++writes;
  return exchange->write_segment();
}

// Whether every write held stays inside its line.
bool segment_batch::held_in_lines() const {
  for (const held_write_s& one : held)
    if (one.region.start_y != one.region.end_y || one.end_y != one.region.start_y) return false;
  return true;
}

// The writes held for joining become a run: their texts are copied out of
// the joined text, which is let go.
bool segment_batch::hold_as_run() {
  for (const held_write_s& one : held) {
    const char* text = joined.data() + (joined.size() - one.text_from_end);
    if (!add_to_run(one.region, std::string_view(text, one.text_size))) {
      run.clear();
      run_texts.clear();
      return false;
    }
  }
  held.clear();
  joined.clear();
  return true;
}

bool segment_batch::add_to_run(const edit_area_s& region, std::string_view text) {
  try {
    run_texts.reserve(run_texts.size() + text.size() + 1);
    run.push_back({region, run_texts.size(), text.size()});
  } catch (...) {
    return false;
  }
  run_texts.insert(run_texts.end(), text.begin(), text.end());
  run_texts.push_back('\0');
  return true;
}

int segment_batch::flush_run() {
  std::vector<md_line_write_s> writes_of_run(run.size());
  for (size_t k = 0; k < run.size(); ++k)
    writes_of_run[k] = md_line_write_s{run[k].region, run_texts.data() + run[k].text_at,
                                       static_cast<uint32_t>(run[k].text_size), 0, 0};
  run.clear();
  ++writes;
  const int written = exchange->write_line_run(writes_of_run.data(), writes_of_run.size());
  run_texts.clear();
  return written;
}

int segment_batch::write(const edit_area_s& region, std::string_view text, int* line_change) {
  if (line_change) *line_change = 0;
  if (exchange == nullptr || document == nullptr) return ERROR_CONDITION;
  int breaks = 0;
  size_t last_line = std::string_view::npos;
  if (!joining() || !text_joins(text, &breaks, &last_line) || !region_is_narrow(region)) {
    if (const int r = flush(); r < 0) return r;
    const int lines_before = document->get_total_lines();
    std::string alone(text);
    const int written = write_alone(region, alone.data());
    if (line_change) *line_change = document->get_total_lines() - lines_before;
    return written;
  }
  const bool in_line = region.start_y == region.end_y && breaks == 0;
  if (!run.empty()) {
    if (in_line) return add_to_run(region, text) ? 0 : ERROR_MEMORY;
    if (const int r = flush(); r < 0) return r;
  }
  if (!held.empty()) {
    if (!gap_text(held.back().region, region, &gap)) {
      // Writes inside their lines go on as a run (what was held stays held
      // for joining when there is no room to copy it).
      if (in_line && held_in_lines() && hold_as_run()) {
        if (add_to_run(region, text)) return 0;
        // Nothing of this write is held; what was held stays held.
        return ERROR_MEMORY;
      }
      if (const int r = flush(); r < 0) return r;
    } else if (!joined.put_in_front(gap)) {
      return ERROR_MEMORY;
    }
  }
  // Where the text ends once written.
  const int end_y = region.start_y + breaks;
  const int end_x = last_line == std::string_view::npos ? region.start_x + static_cast<int>(text.size())
                                                         : static_cast<int>(text.size() - last_line - 1);
  if (!joined.put_in_front(text)) {
    // Nothing of this write is held, nor the stretch put before it.
    if (!held.empty()) joined.drop_front(gap.size());
    return ERROR_MEMORY;
  }
  if (line_change) *line_change = end_y - region.end_y;
  held.push_back({region, end_x, end_y, joined.size(), text.size()});
  return 0;
}

void segment_batch::reserve(size_t bytes) {
  // A failure leaves the room as it was: the writes grow it as they come.
  (void)joined.make_room(bytes);
}

int segment_batch::flush() {
  if (!run.empty()) return flush_run();
  if (held.empty()) return 0;
  if (held.size() == 1) {
    const edit_area_s only = held.front().region;
    held.clear();
    const int written = write_alone(only, joined.data());
    joined.clear();
    return written;
  }
  // The separate writes' shifts, in the order they would have been made,
  // are worked out before the one write moves everything at once.
  const int caret_x = exchange->caret_column, caret_y = exchange->caret_line;
  const int count = exchange->selection != nullptr && exchange->select_count > 0 ? exchange->select_count : 0;
  const std::vector<edx_select_s> before(exchange->selection, exchange->selection + count);
  for (const held_write_s& one : held) batch_shift(exchange, one.region.end_x, one.region.end_y, one.end_x, one.end_y);
  const int shifted_x = exchange->caret_column, shifted_y = exchange->caret_line;
  const std::vector<edx_select_s> shifted(exchange->selection, exchange->selection + count);
  exchange->caret_column = caret_x, exchange->caret_line = caret_y;
  std::copy(before.begin(), before.end(), exchange->selection);

  const edit_area_s region = {held.back().region.start_x, held.back().region.start_y, held.front().region.end_x,
                              held.front().region.end_y};
  held.clear();
  constexpr uint32_t moved = EDX_CARET_CHANGED | EDX_SELECT_CHANGED;
  const uint32_t moved_before = exchange->flags & moved;
  const int written = write_alone(region, joined.data());
  joined.clear();
  if (written < 0) return written;
  exchange->flags = (exchange->flags & ~moved) | moved_before;
  exchange->caret_column = shifted_x, exchange->caret_line = shifted_y;
  if (shifted_x != caret_x || shifted_y != caret_y) exchange->flags |= EDX_CARET_CHANGED;
  std::copy(shifted.begin(), shifted.end(), exchange->selection);
  if (count > 0 && std::memcmp(before.data(), shifted.data(), before.size() * sizeof(edx_select_s)) != 0)
    exchange->flags |= EDX_SELECT_CHANGED;
  return 0;
}
