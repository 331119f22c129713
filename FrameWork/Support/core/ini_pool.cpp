// Ini text held in string pools: finding a section heading and walking the
// entries beneath it with the pool's line reader.
#include <cstring>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/strings/xstring_ascii.h"

namespace {

constexpr int HEADING_LINE_LIMIT = 1024;
constexpr int ENTRY_LINE_LIMIT = 1048575;
constexpr int EQUALS_SEARCH_LIMIT = 129;  // positions 0 to 128

// A heading line begins with '[' and holds a ']'; the text between them
// must equal name, ASCII case aside. Nothing is trimmed.
bool is_heading_named(const char* line, const char* name) {
  if (line[0] != '[') return false;
  const char* close = std::strchr(line + 1, ']');
  if (!close) return false;
  size_t length = static_cast<size_t>(close - (line + 1));
  if (std::strlen(name) != length) return false;
  for (size_t i = 0; i < length; i++)
    if (xString::detail::ascii_lower(line[1 + i]) != xString::detail::ascii_lower(name[i])) return false;
  return true;
}

bool is_line_result(int result) {
  return result == 0 || result == xStringPool::READ_LINE_FULL || result == xStringPool::READ_LINE_NO_END;
}

// Trailing backspace, tab, line feed, form feed, carriage return and space.
int cut_trailing(const char* line, int length) {
  while (length > 0 && std::strchr("\x08\x09\x0A\x0C\x0D\x20", line[length - 1]) && line[length - 1]) length--;
  return length;
}

int copy_part(const char* text, int length, char* target, int size) {
  if (length < size) {
    std::memcpy(target, text, static_cast<size_t>(length));
    target[length] = 0;
    return 0;
  }
  std::memcpy(target, text, static_cast<size_t>(size - 1));
  target[size - 1] = 0;
  return ERROR_OVERFLOW;
}

}  // namespace

int ini::find_section(xStringPool* source, const char* name) {
  if (!source || !name) return ERROR_PARAMETER;
  source->set_max_read_size(HEADING_LINE_LIMIT);
  char line[HEADING_LINE_LIMIT];
  for (;;) {
    int result = source->read_line(line);
    if (result == ERROR_EOD) return ERROR_EOD;
    if (!is_line_result(result)) return result;
    if (is_heading_named(line, name)) return 0;
  }
}

int ini::get_next_entry(xStringPool* source, char* name, int name_size, char* value, int value_size) {
  if (!source || !name || !value || name_size <= 0 || value_size <= 0) return ERROR_PARAMETER;
  text_buffer line;
  source->set_max_read_size(ENTRY_LINE_LIMIT);
  for (;;) {
    // 1. The next line, remembering where it began.
    int start = source->read_line_get_position();
    int length = 0;
    int result = source->read_line(line, &length);
    if (result == ERROR_EOD) return ERROR_EOD;
    if (!is_line_result(result)) return result;
    // 2. A heading ends the section and is read again by find_section.
    if (line[0] == '[') {
      source->read_line_set_position(start);
      return ERROR_EOD;
    }
    // 3. Trailing blanks and controls go; empty lines are skipped.
    length = cut_trailing(line, length);
    if (length == 0) continue;
    // 4. The first '=' among the first 129 characters; else skipped.
    int limit = length < EQUALS_SEARCH_LIMIT ? length : EQUALS_SEARCH_LIMIT;
    const void* equals = std::memchr(static_cast<char*>(line), '=', static_cast<size_t>(limit));
    if (!equals) continue;
    // 5. Name and value, blanks around the '=' kept.
    int name_length = static_cast<int>(static_cast<const char*>(equals) - static_cast<char*>(line));
    int name_result = copy_part(line, name_length, name, name_size);
    int value_result = copy_part(static_cast<char*>(line) + name_length + 1, length - name_length - 1, value,
                                 value_size);
    return name_result < 0 ? name_result : value_result;
  }
}
