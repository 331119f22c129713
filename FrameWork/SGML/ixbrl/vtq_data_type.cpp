// Cleaning cell and fact texts of their HTML code in one pass over the text:
// items (tags, entities, words) are found where they stand, the way the
// string library's markup word scanner cuts them, and written straight out.
#include "FrameWork/SGML/ixbrl/vtq_data_type.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "FrameWork/Support/core/result_codes.h"

namespace {

// The value of a numeric character reference ("&#2406;", "&#x966;"), or -1.
long entity_value(std::string_view item) {
  if (item.size() < 2 || item[0] != '&' || item[1] != '#') return -1;
  const bool hex = item.size() > 2 && (item[2] == 'x' || item[2] == 'X');
  size_t at = hex ? 3 : 2;
  if (at < item.size() && item[at] == ';') return -1;
  long value = 0;
  for (; at < item.size() && item[at] != ';'; ++at) {
    const char c = item[at];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f')
      digit = (c | 0x20) - 'a' + 10;
    else
      return -1;
    value = value * (hex ? 16 : 10) + digit;
    if (value > 0x10FFFF) return -1;
  }
  return at + 1 == item.size() && item[at] == ';' ? value : -1;
}

// Character kinds of the item scan: white space that separates items, and
// the characters that end a word (the white space, NUL, '<', '&', ']').
enum : uint8_t { SEPARATOR = 1, WORD_STOP = 2 };

struct kind_table {
  uint8_t bits[256];
  constexpr kind_table() : bits{} {
    for (const unsigned char c : {'\b', '\t', '\n', '\r', ' '}) bits[c] = SEPARATOR | WORD_STOP;
    for (const unsigned char c : {'\0', '<', '&', ']'}) bits[c] = WORD_STOP;
  }
};

constexpr kind_table kinds;

inline uint8_t kind_of(char c) { return kinds.bits[static_cast<unsigned char>(c)]; }

// The length of the markup item at p ('<'): to the first '>', a comment to
// the first "-->", a CDATA opener alone; or to the end of the text.
size_t markup_length(const char* p) {
  bool comment = false;
  char prev1 = 0, prev2 = 0;
  for (size_t index = 0;; ++index) {
    if (index >= 9 && !comment) {
      const char* close = std::strchr(p + index, '>');
      return close != nullptr ? static_cast<size_t>(close - p) + 1 : index + std::strlen(p + index);
    }
    const char c = p[index];
    if (c == 0) return index;
    if (index == 3) comment = std::memcmp(p, "<!--", 4) == 0;
    if (index == 8 && !comment && std::memcmp(p, "<![CDATA[", 9) == 0) return 9;
    if (c == '>' && (!comment || (prev1 == '-' && prev2 == '-'))) return index + 1;
    prev2 = prev1;
    prev1 = c;
  }
}

// The length of the entity at p ('&'): '&', at most seven characters and
// ';'; 0 when there is none.
size_t entity_length(const char* p) {
  for (size_t n = 1; n < 11; ++n) {
    const char c = p[n];
    if (c == 0) return 0;
    if (c == ';') return n + 1 <= 9 ? n + 1 : 0;
  }
  return 0;
}

// The length of the word at p: to white space, '<', '&' or "]]>" (the
// first character always belongs to it; "]]>" alone is a word).
size_t word_length(const char* p) {
  if (p[0] == ']' && p[1] == ']' && p[2] == '>') return 3;
  size_t n = 1;
  for (;;) {
    while (!(kind_of(p[n]) & WORD_STOP)) ++n;
    if (p[n] != ']' || (p[n + 1] == ']' && p[n + 2] == '>')) return n;
    ++n;
  }
}

// A "br" tag in any case, with or without attributes or a closing slash.
bool is_break_tag(std::string_view item) {
  auto at = [&](size_t k) { return k < item.size() ? item[k] : '\0'; };
  if ((at(1) | 0x20) != 'b' || (at(2) | 0x20) != 'r') return false;
  const char after = at(3);
  return after == '>' || after == '/' || after == ' ' || after == '\t' || after == '\r' || after == '\n';
}

}  // namespace

int vtq_data_type::clean_out_html_code(const char* text, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return ERROR_PARAMETER;
  buffer[0] = 0;
  if (text == nullptr) return 0;
  // One pass over the text: each item is looked at where it stands and
  // written straight into the buffer.
  size_t position = 0;
  const size_t limit = static_cast<size_t>(size);
  auto put = [&](const char* piece, size_t n) {
    if (n + position + 1 > limit) return false;
    std::memcpy(buffer + position, piece, n);
    position += n;
    buffer[position] = 0;
    return true;
  };
  const char* p = text;
  for (;;) {
    const char* start = p;
    while (kind_of(*p) & SEPARATOR) ++p;
    if (*p == 0) return 0;
    if (p > start && !put(" ", 1)) return ERROR_OVERFLOW;
    size_t n = 0;
    if (*p == '&') n = entity_length(p);
    const bool tag = *p == '<';
    if (n == 0) n = tag ? markup_length(p) : word_length(p);
    const std::string_view item(p, n);
    p += n;
    const char* piece = item.data();
    size_t piece_length = n;
    char digit = 0;
    if (tag) {
      if (!is_break_tag(item)) continue;
      piece = "\r";
      piece_length = 1;
    } else if (item[0] == '&') {
      const long value = entity_value(item);
      if (item == "&nbsp;" || value == 0xA0) {
        piece = " ";
        piece_length = 1;
      } else if (value >= 0x966 && value <= 0x96F) {
        digit = static_cast<char>('0' + (value - 0x966));
        piece = &digit;
        piece_length = 1;
      }
    }
    if (!put(piece, piece_length)) return ERROR_OVERFLOW;
  }
}
