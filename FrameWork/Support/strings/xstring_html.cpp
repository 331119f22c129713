// The HTML text tests: a text is taken for HTML when the token scanner finds
// a tag of a listed element among its first tokens.
#include "FrameWork/Support/strings/xstring_html.h"

#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_html_data.h"
#include "FrameWork/Support/strings/xstring_list.h"
#include "FrameWork/Support/strings/xstring_next_word.h"

namespace {

constexpr int WORD_SIZE = 256;
constexpr int MAX_TOKENS = 51;

bool is_markup_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == 8; }

// The element name of a tag token: after '<' and white space, up to white
// space, '>' or a later '/'; a comment opener ends after "!--"; a namespace
// prefix is dropped, a leading '/' kept. Lower case.
void tag_element_name(const char* token, char* name) {
  const char* p = token + 1;
  while (is_markup_space(*p)) ++p;
  int length = 0;
  if (std::strncmp(p, "!--", 3) == 0) {
    length = 3;
  } else {
    while (p[length] != 0 && !is_markup_space(p[length]) && p[length] != '>' && (p[length] != '/' || length == 0)) {
      ++length;
    }
  }
  const bool closing = *p == '/';
  const char* start = p;
  for (int i = 0; i < length; ++i) {
    if (p[i] == ':') start = p + i + 1;
  }
  int out = 0;
  if (closing && start != p) name[out++] = '/';
  for (const char* c = start; c < p + length; ++c) name[out++] = xString::detail::ascii_lower(*c);
  name[out] = 0;
}

}  // namespace

namespace xString {

int is_html(const char* text) {
  if (text == nullptr) return 0;
  char word[WORD_SIZE];
  next_word_s cursor{};
  cursor.data = const_cast<char*>(text);  // the scanner only reads its data
  cursor.word = word;
  cursor.word_size = WORD_SIZE;
  cursor.flags = NW_OPTION_SGML;
  for (int token = 0; token < MAX_TOKENS; ++token) {
    if (next_word(&cursor, 0) < 0) break;
    if (word[0] != '<') continue;
    char name[WORD_SIZE];
    tag_element_name(word, name);
    if (name[0] != 0 && scan_list(detail::html_element_list, name, SCAN_STRING_SPACES) >= 0) return 1;
  }
  return 0;
}

int is_html_block_element(const char* text) {
  if (text == nullptr) return 0;
  char name[WORD_SIZE];
  const char* element = text;
  if (text[0] == '<') {
    if (sgml_get_element(text, nullptr, name, WORD_SIZE, 1) < 0) return 0;
    element = name;
  }
  if (element[0] == '/') ++element;
  if (element[0] == 0) return 0;
  return scan_list_nc(detail::html_element_list, element, SCAN_STRING_SPACES) >= 0 ? 1 : 0;
}

int sgml_get_element(const char* text, int* position, char* name, int size, int keep_prefix) {
  if (text == nullptr || name == nullptr || size <= 0) return ERROR_PARAMETER;
  name[0] = 0;
  int at = position != nullptr ? *position : 0;
  // A position past the text's terminator would read beyond it.
  if (at < 0 || (at > 0 && std::memchr(text, 0, static_cast<size_t>(at)) != nullptr)) return ERROR_PARAMETER;
  while (is_markup_space(text[at])) ++at;
  if (text[at] != '<') return ERROR_EOD;
  ++at;
  while (is_markup_space(text[at])) ++at;
  int length = 0, result = 0;
  for (; text[at] != 0 && !is_markup_space(text[at]) && text[at] != '>' && (text[at] != '/' || length == 0); ++at) {
    if (length == 3 && std::memcmp(name, "!--", 3) == 0) break;  // a comment
    if (text[at] == ':' && !keep_prefix) {
      length = (name[0] == '/') ? 1 : 0;  // the prefix goes, an end tag's '/' stays
      continue;
    }
    if (length == size - 1) {
      result = ERROR_OVERFLOW;
      break;
    }
    name[length++] = text[at];
  }
  name[length] = 0;
  if (position != nullptr) *position = at;
  return result;
}

int sgml_get_element(const char* tag, char* name, int size, int keep_prefix) {
  return sgml_get_element(tag, nullptr, name, size, keep_prefix);
}

}  // namespace xString
