// Character-range, markup and address syntax tests. The range tests share
// one scanning template; each test is only its set of accepted codes.
#include "FrameWork/Support/strings/xstring_syntax.h"

#include <cstring>
#include <string_view>

#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_char_class.h"

namespace xString {

namespace {

// ---- Range tests ---------------------------------------------------------

template <typename Char>
unsigned code_of(Char c) {
  if constexpr (sizeof(Char) == 1) {
    return static_cast<unsigned char>(c);
  } else {
    return static_cast<unsigned>(c);
  }
}

bool is_line_control(unsigned c) { return c == '\t' || c == '\n' || c == '\r'; }

// Scans while `accept` holds; `stop_sense` turns the answer round for the
// test that looks for the first character needing escape.
template <typename Char, typename Accept>
int scan_range(const Char* text, int* position, Accept accept, bool stop_sense = false) {
  if (text == nullptr) return 0;
  int start = position ? *position : 0;
  if (start < 0) return ERROR_RANGE;
  for (int i = 0; i < start; ++i)
    if (text[i] == 0) return ERROR_RANGE;
  int i = start;
  for (; text[i]; ++i) {
    if (!accept(code_of(text[i]))) {
      if (position) *position = i;
      return stop_sense ? 1 : 0;
    }
  }
  if (position) *position = i;
  return stop_sense ? 0 : 1;
}

bool ascii_set(unsigned c) { return (c >= 0x20 && c <= 0x7E) || is_line_control(c); }
bool ascii_characters_set(unsigned c) { return c >= 0x20 && c <= 0x7F; }
bool ansi_set_8(unsigned c) { return (c >= 0x20 && c <= 0xFF) || is_line_control(c); }
bool ansi_set_16(unsigned c) { return (c >= 0x20 && c <= 0x7F) || is_line_control(c); }
bool ansi_characters_set(unsigned c) { return c >= 0x20 && c <= 0xFF; }
bool iso_characters_set(unsigned c) { return (c >= 0x20 && c <= 0x7F) || (c >= 0xA0 && c <= 0xFF); }
bool iso_set(unsigned c) { return iso_characters_set(c) || is_line_control(c); }
// Plain character data: printable ASCII but for the markup characters.
bool pcdata_plain(unsigned c) {
  if (c == '&' || c == '<' || c == '>') return false;
  return (c >= 0x20 && c < 0x80) || is_line_control(c);
}

// ---- Entities --------------------------------------------------------------

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// "&#" digits ';' or "&#x" hex digits ';' with a value up to 0xFFFFFF.
bool is_numeric_entity(const char* p) {
  p += 2;
  bool hex = (*p == 'x' || *p == 'X');
  if (hex) ++p;
  const int most = hex ? 6 : 9;
  unsigned long long value = 0;
  int digits = 0;
  for (; digits <= most; ++p, ++digits) {
    char c = *p;
    int d;
    if (is_ascii_digit(c)) d = c - '0';
    else if (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f') d = (c | 0x20) - 'a' + 10;
    else break;
    value = value * (hex ? 16 : 10) + static_cast<unsigned>(d);
  }
  return digits >= 1 && digits <= most && *p == ';' && value <= 0xFFFFFF;
}

constexpr int longest_entity_name = 43;

// '&', a name of at most 43 characters and ';', known to the entity table.
bool is_named_entity(const char* p) {
  const char* end = p + 1;
  while (*end && *end != ';' && end - p - 1 < longest_entity_name + 1) ++end;
  if (*end != ';' || end - p - 1 > longest_entity_name) return false;
  return character_entities::entity_to_dchar(p, nullptr, 0, nullptr) >= 0;
}

// ---- Names and addresses --------------------------------------------------

bool is_valid_name(const char* text) {
  if (text == nullptr || !is_valid_sgml_start_character(*text)) return false;
  for (++text; *text; ++text)
    if (!is_valid_sgml_character(*text)) return false;
  return true;
}

bool is_address_char(char c) {
  if (is_alpha_numeric_strict(c) || c == '.') return true;
  return c != 0 && std::strchr("!#$%&'*+-/=?^_{}|", c) != nullptr;
}

using detail::is_white;

bool is_valid_domain(std::string_view domain) {
  if (domain.empty() || domain.front() == '.' || domain.back() == '.') return false;
  for (char c : domain)
    if (!is_address_char(c)) return false;
  return domain.find('.') != std::string_view::npos;
}

bool is_valid_address(std::string_view text) {
  size_t at = text.find('@');
  if (at == 0 || at == std::string_view::npos) return false;
  std::string_view local = text.substr(0, at);
  if (local.front() == '.' || local.back() == '.') return false;
  for (char c : local)
    if (!is_address_char(c)) return false;
  return is_valid_domain(text.substr(at + 1));
}

std::string_view trim_white(std::string_view item) {
  while (!item.empty() && is_white(item.front())) item.remove_prefix(1);
  while (!item.empty() && is_white(item.back())) item.remove_suffix(1);
  return item;
}

constexpr size_t longest_list_address = 254;

}  // namespace

int is_ascii(const char* text, int* position) { return scan_range(text, position, ascii_set); }
int is_ascii(const wchar16* text, int* position) { return scan_range(text, position, ascii_set); }
int is_ascii_characters(const char* text, int* position) { return scan_range(text, position, ascii_characters_set); }
int is_ascii_characters(const wchar16* text, int* position) {
  return scan_range(text, position, ascii_characters_set);
}
int is_ansi(const char* text, int* position) { return scan_range(text, position, ansi_set_8); }
int is_ansi(const wchar16* text, int* position) { return scan_range(text, position, ansi_set_16); }
int is_ansi_characters(const char* text, int* position) { return scan_range(text, position, ansi_characters_set); }
int is_ansi_characters(const wchar16* text, int* position) {
  return scan_range(text, position, ansi_characters_set);
}
int is_iso_8859(const char* text, int* position) { return scan_range(text, position, iso_set); }
int is_iso_8859(const wchar16* text, int* position) { return scan_range(text, position, iso_set); }
int is_iso_8859_characters(const char* text, int* position) { return scan_range(text, position, iso_characters_set); }
int is_iso_8859_characters(const wchar16* text, int* position) {
  return scan_range(text, position, iso_characters_set);
}
int is_pcdata_required(const char* text, int* position) { return scan_range(text, position, pcdata_plain, true); }
int is_pcdata_required(const wchar16* text, int* position) {
  return scan_range(text, position, pcdata_plain, true);
}

int has_sgml_entities(const char* text) {
  if (text == nullptr) return 0;
  for (const char* p = std::strchr(text, '&'); p; p = std::strchr(p + 1, '&')) {
    if (p[1] == '#' ? is_numeric_entity(p) : is_named_entity(p)) return 1;
  }
  return 0;
}

int is_sgml_character(const char* text) {
  if (text == nullptr || text[0] != '&') return 0;
  if (!(text[1] == '#' || is_alpha_strict(text[1]))) return 0;
  int i = 2;
  while (is_alpha(text[i]) || is_digit(text[i])) ++i;
  constexpr int last_semicolon = 20;
  return (text[i] == ';' && text[i + 1] == 0 && i <= last_semicolon) ? 1 : 0;
}

int is_sgml_tag(const char* text) {
  if (text == nullptr || text[0] != '<') return 0;
  size_t length = std::strlen(text);
  if (length <= 2 || text[length - 1] != '>') return 0;
  const char* p = text + 1;
  while (is_white(*p)) ++p;
  return (*p == '/' || *p == '!' || *p == '?' || is_alpha_strict(*p)) ? 1 : 0;
}

int is_valid_sgml_character(char c) {
  return (is_alpha_numeric_strict(c) || c == '-' || c == '.' || c == ':' || c == '_') ? 1 : 0;
}

int is_valid_sgml_start_character(char c) {
  return (is_valid_sgml_character(c) && c != '-' && c != '.' && c != ':' && !is_digit(c)) ? 1 : 0;
}

int is_valid_sgml_element(const char* text) {
  if (text && *text == '/') ++text;
  return is_valid_name(text) ? 1 : 0;
}

int is_valid_sgml_attribute(const char* text) { return is_valid_name(text) ? 1 : 0; }

int is_valid_email_address_syntax(const char* text) { return (text && is_valid_address(text)) ? 1 : 0; }

int is_valid_domain_syntax(const char* text) { return (text && is_valid_domain(text)) ? 1 : 0; }

int is_valid_email_address_syntax_list(const char* text, char* output) {
  if (output) *output = 0;
  if (text == nullptr || *text == 0) return 0;
  std::string_view rest(text);
  bool found = false;
  for (;;) {
    size_t end = rest.find_first_of(",;");
    std::string_view item = rest.substr(0, end);
    if (item.size() > longest_list_address) return ERROR_RANGE;
    item = trim_white(item);
    if (!item.empty()) {
      if (!is_valid_address(item)) {
        if (output) {
          std::memcpy(output, item.data(), item.size());
          output[item.size()] = 0;
        }
        return 0;
      }
      found = true;
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return found ? 1 : 0;
}

}  // namespace xString
