// Reading what an xStringPool holds: entries by offset, comparisons and
// searches over stored entries, columns, and the line reader with its own
// read position that settings, script and file code walk a text with.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_list.h"

namespace {

constexpr char16_t BYTE_ORDER_MARK = 0xFEFF;

template <typename Unit>
bool is_line_break(Unit c) {
  return c == 0 || c == '\n' || c == '\f' || c == '\r';
}

int sign_of(int difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

// Unsigned byte order; without `exact` the ASCII letters compare as lower case.
int compare_views(std::string_view first, std::string_view second, bool exact) {
  size_t common = std::min(first.size(), second.size());
  for (size_t i = 0; i < common; ++i) {
    unsigned char a = static_cast<unsigned char>(first[i]);
    unsigned char b = static_cast<unsigned char>(second[i]);
    if (!exact) {
      a = xString::detail::ascii_lower(a);
      b = xString::detail::ascii_lower(b);
    }
    if (a != b) return a < b ? -1 : 1;
  }
  return sign_of(static_cast<int>(first.size() > common) - static_cast<int>(second.size() > common));
}

// Copies at most size - 1 units of an entry of `length` units (size 0: all
// of it) and terminates: the length, ERROR_OVERFLOW when cut, 0 for size 0.
template <typename Unit>
int copy_entry(const Unit* entry, int length, Unit* buffer, int size) {
  if (size == 0) {
    std::memcpy(buffer, entry, sizeof(Unit) * length);
    buffer[length] = 0;
    return 0;
  }
  int copied = std::min(length, size - 1);
  std::memcpy(buffer, entry, sizeof(Unit) * copied);
  buffer[copied] = 0;
  return length > size - 1 ? ERROR_OVERFLOW : length;
}

// One line from `position` (in units) into the buffer. The reader stops
// before max_read - 8 characters have been written, and a tab's spaces stop
// at max_read - 1, so the buffer of max_read units never overflows.
template <typename Unit>
struct line_step {
  int position;
  int written;
  Unit stop;
  int result;
};

template <typename Unit>
line_step<Unit> read_one_line(const Unit* text, int units, int position, Unit* buffer, int max_read, int tab) {
  const int limit = std::max(max_read - 8, 1);
  const int full = max_read - 1;
  int written = 0;
  if (tab <= 0) {
    // Without tabs to expand the line is found first and copied at once.
    int end = position;
    const int stop_at = static_cast<int>(std::min<int64_t>(units, static_cast<int64_t>(position) + limit));
    while (end < stop_at && !is_line_break(text[end])) ++end;
    std::memcpy(buffer, text + position, sizeof(Unit) * static_cast<size_t>(end - position));
    written = end - position;
    position = end;
  }
  while (tab > 0 && position < units && written < limit) {
    Unit c = text[position];
    if (is_line_break(c)) break;
    ++position;
    if (c == '\t') {
      int next_stop = static_cast<int>(std::min<int64_t>((static_cast<int64_t>(written) / tab + 1) * tab, full));
      while (written < next_stop) buffer[written++] = ' ';
    } else {
      buffer[written++] = c;
    }
  }
  buffer[written] = 0;
  Unit stop = position < units ? text[position] : Unit(0);
  line_step<Unit> step{position, written, stop, 0};
  if (written == full) {
    step.result = xStringPool::READ_LINE_FULL;
  } else if (position >= units || stop == 0) {
    if (position < units) ++step.position;  // the NUL is consumed
    step.result = xStringPool::READ_LINE_NO_END;
  } else if (stop == '\r') {
    if (++step.position < units && text[step.position] == '\n') ++step.position;
  } else if (stop == '\n') {
    if (++step.position < units && (text[step.position] == '\r' || text[step.position] == '\f')) ++step.position;
  } else if (stop == '\f') {
    ++step.position;
  }
  // Otherwise the line was cut at an ordinary character: the next read
  // continues inside it.
  return step;
}

// Lines of a text, the last one's length in *last_length.
template <typename Unit>
int count_lines(const Unit* text, int units, int count, int* last_length) {
  int position = 0;
  int length = 0;
  while (position < units && text[position] != 0) {
    ++count;
    length = 0;
    while (position < units && !is_line_break(text[position])) {
      ++position;
      ++length;
    }
    if (position >= units || text[position] == 0) break;
    Unit first = text[position++];
    if (position < units && ((first == '\r' && text[position] == '\n') || (first == '\n' && text[position] == '\r')))
      ++position;
  }
  if (last_length) *last_length = length;
  return count;
}

// Characters from `offset` back to the line's start: ERROR_EOD when the
// text's start comes first.
template <typename Unit>
int count_back(const Unit* text, int offset) {
  int count = 0;
  for (int at = offset; at >= 0; --at) {
    if (is_line_break(text[at])) return count;
    ++count;
  }
  return ERROR_EOD;
}

}  // namespace

// ---- Bounded views of the text ----

// Bytes of the text at offset before its NUL, never reading at or past limit.
int xStringPool::text_length(int offset, int limit) const {
  if (offset < 0 || offset >= limit) return 0;
  const void* end = std::memchr(data + offset, 0, static_cast<size_t>(limit - offset));
  return end ? static_cast<int>(static_cast<const char*>(end) - (data + offset)) : limit - offset;
}

// The same in 16-bit units; limit is in bytes.
int xStringPool::text_units(int offset, int limit) const {
  int units = 0;
  for (int at = offset; at >= 0 && at + 1 < limit; at += 2, ++units) {
    char16_t unit;
    std::memcpy(&unit, data + at, sizeof unit);
    if (!unit) break;
  }
  return units;
}

// The stored entry at offset, ending at its NUL or at the size; an offset
// outside the text is the empty string.
std::string_view xStringPool::entry_view(int offset) const {
  if (!has_text() || offset < 0 || offset > size()) return {};
  return std::string_view(data + offset, static_cast<size_t>(text_length(offset, size())));
}

// ---- Entries by offset ----

int xStringPool::get_string(int offset, char* buffer, int buffer_size) {
  auto_mutex hold(&pool_lock);
  if (!has_text()) {
    mb::internal("xStringPool::get_string", 1, -1);
    return ERROR_CONDITION;
  }
  if (!buffer || buffer_size < 0) return ERROR_PARAMETER;
  char* entry = get_string_pointer(offset);
  if (!entry) {
    *buffer = 0;
    return ERROR_RANGE;
  }
  return copy_entry(entry, text_length(offset, capacity()), buffer, buffer_size);
}

int xStringPool::get_string_length(int offset) {
  auto_mutex hold(&pool_lock);
  if (!has_text()) {
    mb::internal("xStringPool::get_string_length", 1, -1);
    return ERROR_CONDITION;
  }
  if (!get_string_pointer(offset)) return ERROR_RANGE;
  return text_length(offset, capacity());
}

int xStringPool::get_w_string(int offset, char16_t* buffer, int count) {
  auto_mutex hold(&pool_lock);
  if (!has_text()) {
    mb::internal("xStringPool::get_w_string", 1, -1);
    return ERROR_CONDITION;
  }
  if (!buffer || count < 0) return ERROR_PARAMETER;
  char* entry = get_string_pointer(offset);
  if (!entry) {
    *buffer = 0;
    return ERROR_RANGE;
  }
  // Units are copied byte-wise: a stored offset need not be even.
  int units = text_units(offset, capacity());
  int copied = count == 0 ? units : std::min(units, count - 1);
  std::memcpy(buffer, entry, 2 * static_cast<size_t>(copied));
  buffer[copied] = 0;
  if (count == 0) return 0;
  return units > count - 1 ? ERROR_OVERFLOW : units;
}

int xStringPool::get_w_string_length(int offset) {
  auto_mutex hold(&pool_lock);
  if (!has_text()) {
    mb::internal("xStringPool::get_w_string_length", 1, -1);
    return ERROR_CONDITION;
  }
  if (!get_string_pointer(offset)) return ERROR_RANGE;
  return text_units(offset, capacity());
}

int xStringPool::get_string_as_encoded_url(int offset, char* buffer, int size) {
  auto_mutex hold(&pool_lock);
  if (!has_text()) {
    mb::internal("xStringPool::get_string_as_encoded_url", 1, -1);
    return ERROR_CONDITION;
  }
  if (!buffer || size < 0) return ERROR_PARAMETER;
  char* entry = get_string_pointer(offset);
  if (!entry) {
    *buffer = 0;
    return ERROR_RANGE;
  }
  // The entry may end at the capacity without a terminator of its own.
  std::string text(entry, static_cast<size_t>(text_length(offset, capacity())));
  return file::encode_uri_component(text.c_str(), buffer, size);
}

int xStringPool::get_w_string_as_encoded_url(int, char16_t*) {
  mb::internal("get_w_string_as_encoded_url", 1, -1);
  return 0;
}

// ---- Comparisons ----

int xStringPool::compare_offsets(int first, int second, bool exact, bool lock) {
  if (lock) {
    auto_mutex hold(&pool_lock);
    if (!has_text()) get_string_pointer(0);  // reports the missing text
    return compare_views(entry_view(first), entry_view(second), exact);
  }
  return compare_views(entry_view(first), entry_view(second), exact);
}

int xStringPool::compare(const char* text, int offset) {
  auto_mutex hold(&pool_lock);
  if (!has_text()) get_string_pointer(0);
  return compare_views(text ? text : "", entry_view(offset), true);
}

int xStringPool::compare(int first, int second) { return compare_offsets(first, second, true, true); }

int xStringPool::compare_async(int first, int second) { return compare_offsets(first, second, true, false); }

int xStringPool::compare_nc(const char* text, int offset) {
  auto_mutex hold(&pool_lock);
  if (!has_text()) get_string_pointer(0);
  return compare_views(text ? text : "", entry_view(offset), false);
}

int xStringPool::compare_nc(int first, int second) { return compare_offsets(first, second, false, true); }

// ---- Searches ----

int xStringPool::find_string(const char* text, int* offset, int exact) {
  if (!text || !offset) return ERROR_PARAMETER;
  std::string_view wanted(text);
  int position = 0;
  for (;;) {
    auto_mutex hold(&pool_lock);  // once per entry: other threads may append between
    if (!has_text() || position >= size()) return ERROR_EOD;
    std::string_view entry = entry_view(position);
    if (compare_views(wanted, entry, exact == 1) == 0) {
      *offset = position;
      return 0;
    }
    position += static_cast<int>(entry.size()) + 1;
  }
}

int xStringPool::in_string(const char* text, int offset, int exact) {
  auto_mutex hold(&pool_lock);
  if (!text || !has_text() || !get_string_pointer(offset)) return ERROR_EOD;
  // A copy ends at the block's end even when the entry has no terminator.
  std::string entry(data + offset, static_cast<size_t>(text_length(offset, capacity())));
  return exact == 1 ? xString::scan(entry.c_str(), text) : xString::scan_nc(entry.c_str(), text);
}

int xStringPool::find_zero_byte_area(int count, int* offset) {
  if (count < 1 || !has_text()) return ERROR_EOD;
  // A zero byte, then count zero bytes, all inside the size.
  int run = 0;
  for (int at = 0; at < size(); ++at) {
    if (data[at] != 0) {
      run = 0;
      continue;
    }
    if (++run == count + 1) {
      int found = at - count + 1;
      if (offset) *offset = found;
      return found;
    }
  }
  return ERROR_EOD;
}

// ---- Columns ----

int xStringPool::get_x_position(int offset) {
  auto_mutex hold(&pool_lock);
  if (!has_text()) {
    mb::internal("xStringPool::get_x_position", 1, -1);
    return ERROR_CONDITION;
  }
  if (offset < 0 || offset >= capacity() || offset > size()) return ERROR_RANGE;
  return count_back(data, offset);
}

int xStringPool::get_w_x_position(int offset) {
  auto_mutex hold(&pool_lock);
  if (!has_text()) {
    mb::internal("xStringPool::get_w_x_position", 1, -1);
    return ERROR_CONDITION;
  }
  if (offset < 0 || offset + 1 >= capacity() || offset > size()) return ERROR_RANGE;
  // Step back a unit (two bytes) at a time from the byte offset.
  int count = 0;
  for (int at = offset; at >= 0; at -= 2) {
    char16_t unit;
    std::memcpy(&unit, data + at, sizeof unit);
    if (is_line_break(unit)) return count;
    ++count;
  }
  return ERROR_EOD;
}

// ---- Line reader ----

int xStringPool::read_line(char* buffer, int* length, char* terminator, int* line_start) {
  auto_mutex hold(&pool_lock);
  if (length) *length = 0;
  if (!has_text()) return ERROR_EOD;
  if (buffer) *buffer = 0;
  if (read_position < 0 || read_position >= size()) return ERROR_EOD;
  if (!buffer) return data[read_position] != 0 ? 0 : ERROR_EOD;
  if (max_read_size < 2) return ERROR_PARAMETER;
  if (line_start) *line_start = read_position;
  if (terminator) *terminator = 0;
  last_read_line = data + read_position;
  int tab = (pool_flags & POOL_TAB_TRANSLATION) ? tab_size : 0;
  line_step<char> step = read_one_line(data, size(), read_position, buffer, max_read_size, tab);
  read_position = step.position;
  if (length) *length = step.written;
  if (terminator) *terminator = step.stop;
  return step.result;
}

int xStringPool::read_line(char16_t* buffer, int* length, char* terminator) {
  auto_mutex hold(&pool_lock);
  if (length) *length = 0;
  if (!has_text()) {
    mb::internal("xStringPool::read_line", 1, -1);
    return ERROR_CONDITION;
  }
  if (buffer) *buffer = 0;
  if (read_position < 0 || read_position >= size()) return ERROR_EOD;
  if (!buffer) return data[read_position] != 0 ? 0 : ERROR_EOD;
  // The pool's own block is page-aligned; a caller's fixed text may not be.
  if (max_read_size < 2 || (read_position & 1) || (reinterpret_cast<uintptr_t>(data) & 1)) return ERROR_PARAMETER;
  const char16_t* units = reinterpret_cast<const char16_t*>(data);
  int unit_count = size() / 2;
  int position = read_position / 2;
  if (position == 0 && unit_count > 0 && units[0] == BYTE_ORDER_MARK) position = 1;
  if (position >= unit_count) return ERROR_EOD;
  if (terminator) *terminator = 0;
  last_read_line = data + 2 * position;
  int tab = (pool_flags & POOL_TAB_TRANSLATION) ? tab_size : 0;
  line_step<char16_t> step = read_one_line(units, unit_count, position, buffer, max_read_size, tab);
  read_position = 2 * step.position;
  if (length) *length = step.written;
  if (terminator) *terminator = static_cast<char>(step.stop & 0xFF);
  return step.result;
}

int xStringPool::read_line_get_position() { return read_position; }

int xStringPool::read_line_set_position(int position) {
  auto_mutex hold(&pool_lock);
  int old = read_position;
  read_position = position;
  return old;
}

int xStringPool::read_line_get_size() {
  if (!has_text() || read_position < 0 || read_position >= size()) return ERROR_EOD;
  int length = 0;
  while (read_position + length < size() && !is_line_break(data[read_position + length])) ++length;
  return length;
}

char* xStringPool::read_line_get_last_pointer() { return last_read_line; }

int xStringPool::get_line_count(int* last_length) {
  auto_mutex hold(&pool_lock);
  if (last_length) *last_length = 0;
  if (!has_text()) return ERROR_EOD;
  return count_lines(data, size(), 1, last_length);
}

int xStringPool::get_w_line_count(int* last_length) {
  auto_mutex hold(&pool_lock);
  if (last_length) *last_length = 0;
  if (!has_text()) return ERROR_EOD;
  if (reinterpret_cast<uintptr_t>(data) & 1) return ERROR_PARAMETER;
  return count_lines(reinterpret_cast<const char16_t*>(data), size() / 2, 0, last_length);
}
