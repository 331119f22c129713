// Cleaning cell and fact texts of their HTML code, item by item through the
// markup word scanner of the string library.
#include "FrameWork/SGML/ixbrl/vtq_data_type.h"

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_edit.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

namespace {

// The value of a numeric character reference ("&#2406;", "&#x966;"), or -1.
long entity_value(const char* item) {
  if (item[0] != '&' || item[1] != '#') return -1;
  const bool hex = item[2] == 'x' || item[2] == 'X';
  long value = 0;
  const char* p = item + (hex ? 3 : 2);
  if (*p == ';') return -1;
  for (; *p && *p != ';'; ++p) {
    int digit;
    if (*p >= '0' && *p <= '9')
      digit = *p - '0';
    else if (hex && (*p | 0x20) >= 'a' && (*p | 0x20) <= 'f')
      digit = (*p | 0x20) - 'a' + 10;
    else
      return -1;
    value = value * (hex ? 16 : 10) + digit;
    if (value > 0x10FFFF) return -1;
  }
  return *p == ';' && p[1] == 0 ? value : -1;
}

bool is_no_break_space(const char* item) {
  return std::strcmp(item, "&nbsp;") == 0 || entity_value(item) == 0xA0;
}

// A "br" tag in any case, with or without attributes or a closing slash.
bool is_break_tag(const char* item) {
  if (item[0] != '<' || (item[1] | 0x20) != 'b' || (item[2] | 0x20) != 'r') return false;
  const char after = item[3];
  return after == '>' || after == '/' || after == ' ' || after == '\t' || after == '\r' || after == '\n';
}

}  // namespace

int vtq_data_type::clean_out_html_code(const char* text, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return ERROR_PARAMETER;
  buffer[0] = 0;
  if (text == nullptr || text[0] == 0) return 0;
  // The scanner cuts in place; it works on a copy of the text, and an item
  // never outgrows the text it came from. Short texts, the usual ones, stay
  // on the stack.
  const size_t length = std::strlen(text);
  char small_data[512], small_word[512];
  std::string large_data, large_word;
  char* data = small_data;
  char* word = small_word;
  if (length >= sizeof small_data) {
    large_data.assign(length + 1, '\0');
    large_word.assign(length + 1, '\0');
    data = large_data.data();
    word = large_word.data();
  }
  std::memcpy(data, text, length + 1);
  char space[8];
  next_word_s cursor{};
  cursor.data = data;
  cursor.word = word;
  cursor.word_size = static_cast<int32_t>(length + 1);
  cursor.space = space;
  cursor.space_size = sizeof space;
  cursor.flags = NW_OPTION_SGML;
  int position = 0;
  while (xString::next_word(&cursor, 0) > 0) {
    const char* item = cursor.word;
    if (cursor.space_count > 0) {
      const int result = xString::append_string(" ", buffer, &position, size);
      if (result < 0) return result;
    }
    const char* piece = item;
    char digit[2] = {0, 0};
    if (item[0] == '<') {
      if (!is_break_tag(item)) continue;
      piece = "\r";
    } else if (item[0] == '&') {
      const long value = entity_value(item);
      if (is_no_break_space(item)) {
        piece = " ";
      } else if (value >= 0x966 && value <= 0x96F) {
        digit[0] = static_cast<char>('0' + (value - 0x966));
        piece = digit;
      }
    }
    const int result = xString::append_string(piece, buffer, &position, size);
    if (result < 0) return result;
  }
  return 0;
}
