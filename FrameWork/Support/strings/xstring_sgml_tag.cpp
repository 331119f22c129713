// Reading and writing single SGML tags held as 8-bit strings. Nothing here
// allocates: attribute entries point into the caller's copy of the tag, and
// the writer copies into the caller's pool.
#include "FrameWork/Support/strings/xstring_sgml_tag.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_decimal.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "FrameWork/Support/strings/xstring_html.h"
#include "FrameWork/Support/strings/xstring_next_item.h"
#include "FrameWork/Support/strings/xstring_pcdata.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/strings/xstring_word.h"

namespace xString {

namespace {

// Used when a caller passes size 0. It is no measure of the real buffer, so the caller must know
// that the text fits.
constexpr int default_size = 1048575;

using detail::is_white;

// Copies text into out (size bytes); false when it had to be cut.
bool copy_cut(char* out, int size, const char* text) {
  // The size must be at least 1, as size - 1 is converted to an unsigned length. The callers
  // replace 0 by default_size before they come here.
  size_t n = std::strlen(text);
  bool fits = n < static_cast<size_t>(size);
  if (!fits) n = static_cast<size_t>(size - 1);
  std::memcpy(out, text, n);
  out[n] = 0;
  return fits;
}

// Takes ASCII letters and the bytes from 0xC0 up, except 0xD7 and 0xF7, which are the
// multiplication and division signs in Latin-1.
bool is_name_letter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// Appends bytes at *length when they and the terminator stay below size.
bool append_bytes(char* text, int* length, int size, const char* bytes, int n) {
  // One byte is kept for the terminator: with size 6 and length 3, two bytes fit and three are
  // refused. A refusal leaves text and length unchanged.
  if (*length + n >= size) return false;
  std::memcpy(text + *length, bytes, static_cast<size_t>(n));
  *length += n;
  text[*length] = 0;
  return true;
}

// An entity word as the bytes to write; false counts a bad entity.
bool decode_entity_word(const char* word, int flags, char* out, int* n) {
  // The result is not terminated, so the caller must use the length in n.
  char16_t code = 0;
  if (sgml_char_entity_to_value(word, &code) != 0) return false;
  if (code < 128 || !(flags & SGML_CT_TRANSLATE_TO_UTF)) {
    // Without the UTF flag, 8364 (0x20AC) is written as the single byte 0xAC.
    out[0] = static_cast<char>(code & 0xFF);  // single-byte text keeps the low byte
    *n = 1;
    return true;
  }
  // In Unicode 128 to 159 are control codes, so these numbers are read as ANSI bytes and mapped to
  // their characters before encoding.
  if (code < 160) {
    char16_t mapped = 0;
    if (unicode::ansi_char_to_unicode(static_cast<char>(code), &mapped) != 0) return false;
    code = mapped;
  }
  *n = unicode::unicode_to_utf_8(code, out);
  return *n > 0;
}

}  // namespace

// Looks only at words that begin with '<' and sorts their element names into three tallies; the
// verdict is drawn after the whole text has been read.
int sgml_get_element_case(const char* text) {
  if (text == nullptr) return SGML_GET_CASE_UNKNOWN;
  next_word_s scanner{};
  char word[256];
  scanner.data = const_cast<char*>(text);
  scanner.word = word;
  scanner.word_size = sizeof word;
  scanner.flags = NW_OPTION_SGML;
  int upper = 0, lower = 0, mixed = 0;
  while (next_word(&scanner, 0) > 0) {
    if (word[0] != '<') continue;
    char name[256];
    // Tags whose name cannot be read into the buffer, or is empty, have no say in the result.
    if (sgml_get_element(word, name, sizeof name, 0) != 0 || name[0] == 0) continue;
    bool letters = true, all_upper = true, all_lower = true;
    for (const char* c = name; *c; ++c) {
      unsigned char u = static_cast<unsigned char>(*c);
      letters = letters && is_name_letter(u);
      all_upper = all_upper && u >= 'A' && u <= 'Z';
      all_lower = all_lower && u >= 'a' && u <= 'z';
    }
    // A name with a digit or other non-letter, such as "h1", is left out of the tallies.
    if (!letters) continue;
    // "P" counts as upper, "br" as lower and "Br" as mixed. A letter from 0xC0 up fails both ASCII
    // tests, so its name counts as mixed too.
    all_upper ? ++upper : all_lower ? ++lower : ++mixed;
  }
  if (mixed) return SGML_GET_CASE_MIXED;
  if (upper) return SGML_GET_CASE_UPPER;
  return lower ? SGML_GET_CASE_LOWER : SGML_GET_CASE_UNKNOWN;
}

// The last colon divides the name, so "a:b:c" gives "a:b" and "c", and the '/' of an end tag is
// dropped. Without a colon the length of the local name is returned, with one 0, so success is any
// result that is not negative.
int sgml_get_qname_parts(const char* qname, char* prefix, char* local, int prefix_size, int local_size) {
  if (qname == nullptr || prefix == nullptr || local == nullptr || prefix_size <= 0 || local_size < 0)
    return ERROR_PARAMETER;
  if (local_size == 0) local_size = default_size;
  prefix[0] = 0;
  if (qname[0] == '/') ++qname;
  const char* colon = std::strrchr(qname, ':');
  if (colon == nullptr) {
    if (!copy_cut(local, local_size, qname)) return ERROR_OVERFLOW;
    return static_cast<int>(std::strlen(local));
  }
  int result = 0;
  size_t prefix_length = static_cast<size_t>(colon - qname);
  // A prefix that does not fit is left empty rather than cut, and the local part is still copied.
  if (prefix_length >= static_cast<size_t>(prefix_size)) {
    result = ERROR_OVERFLOW | 1;
  } else {
    std::memcpy(prefix, qname, prefix_length);
    prefix[prefix_length] = 0;
  }
  // When both parts overflow, the local part's code replaces the prefix's.
  if (!copy_cut(local, local_size, colon + 1)) result = ERROR_OVERFLOW | 2;
  return result;
}

// Cuts the tag in place and fills the entries from the front. The entries stay valid only as long
// as the tag's buffer does.
int sgml_get_attributes(char* tag, sgml_attrib_s* attributes, int count) {
  if (tag == nullptr || attributes == nullptr || count < 0) return ERROR_PARAMETER;
  if (count == 0) count = SGML_DEFAULT_ATTRIBUTES;
  if (count < 2) return ERROR_OVERFLOW;  // no room for an entry and the zeroed end
  // The zeroed entries mark the end of the list: the find functions below take no count and stop
  // at a null or empty name.
  std::memset(attributes, 0, sizeof(sgml_attrib_s) * static_cast<size_t>(count));
  if (std::strncmp(tag, "<!--", 4) == 0) return 0;
  // Step 2: the element name.
  int position = 0;
  char name[256];
  int result = sgml_get_element(tag, &position, name, sizeof name, 0);
  if (result) return result;
  char* p = tag + position;
  for (int found = 0;;) {
    // Step 3: the attribute's name.
    while (is_white(*p)) ++p;
    if (*p == 0 || *p == '/' || *p == '>') return found;
    attributes[found].name = p;
    while (*p && !is_white(*p) && *p != '=' && *p != '>' && *p != '/') ++p;
    // Remembered first, because the next line may overwrite this character with the NUL that ends
    // the name.
    char ended = *p;
    if (*p) *p++ = 0;
    // White space may stand between name and '=', so the character that decides is the first one
    // after it.
    if (is_white(ended)) {
      while (is_white(*p)) ++p;
      ended = *p;
      if (*p) ++p;
    }
    // Step 4: only the last attribute may go without a value.
    if (ended == '>' || ended == '/') return found + 1;
    // In <x a b="1"> the name "a" is followed by 'b' instead of '=', and the result is
    // ERROR_SYNTAX | 6, the low bits holding the offset just after the 'b'.
    if (ended != '=') return ERROR_SYNTAX | static_cast<int>(p - tag);
    // Step 5: the value, quoted or up to a delimiter.
    while (is_white(*p)) ++p;
    if (*p == '"' || *p == '\'') {
      // The search is for the same quote character that opened the value, so the other kind may
      // stand inside it.
      char* close = std::strchr(p + 1, *p);
      if (close == nullptr) return ERROR_SYNTAX | static_cast<int>(p - tag);
      attributes[found].value = p + 1;
      *close = 0;
      p = close + 1;
    } else {
      // The delimiter is overwritten as well. When it is the '>', the next round reads what
      // follows the tag, so the buffer should hold this tag alone, ended by a NUL.
      attributes[found].value = p;
      while (*p && !is_white(*p) && *p != '/' && *p != '>') ++p;
      if (*p) *p++ = 0;
    }
    // Step 6.
    if (++found + 1 >= count) return ERROR_OVERFLOW;
  }
}

// The list must end in an entry with a null or empty name, as sgml_get_attributes leaves it. A
// skip_index of -1 skips nothing.
int sgml_find_attribute(const sgml_attrib_s* attributes, const char* name, int skip_index, int local_only) {
  if (attributes == nullptr || name == nullptr) return ERROR_EOD;
  for (int i = 0; attributes[i].name && attributes[i].name[0]; ++i) {
    if (i == skip_index) continue;
    const char* candidate = attributes[i].name;
    if (local_only) {
      const char* colon = std::strchr(candidate, ':');
      if (colon) candidate = colon + 1;
    }
    if (std::strcmp(candidate, name) == 0) return i;
  }
  return ERROR_EOD;
}

int sgml_find_attribute_by_value(const sgml_attrib_s* attributes, const char* pattern, int start) {
  if (start < 0) return ERROR_RANGE;
  if (attributes == nullptr || pattern == nullptr) return ERROR_EOD;
  bool wild = std::strpbrk(pattern, "*?") != nullptr;
  // Entries before start are walked too, so a start beyond the end meets the end mark and gives
  // ERROR_EOD instead of reading past it.
  for (int i = 0; attributes[i].name && attributes[i].name[0]; ++i) {
    const char* value = attributes[i].value;
    if (i < start || value == nullptr) continue;
    if (wild ? is_wild_match(value, pattern) == 0 : std::strcmp(value, pattern) == 0) return i;
  }
  return ERROR_EOD;
}

// The output is emptied before the search, so it reads "" when the attribute is missing. An
// attribute without a value gives "" and 0, which tells the two cases apart.
int sgml_get_attribute(const sgml_attrib_s* attributes, const char* name, char* value, int size) {
  if (value == nullptr || size < 0) return ERROR_PARAMETER;
  value[0] = 0;
  int index = sgml_find_attribute(attributes, name, -1, 0);
  if (index < 0) return index;
  const char* text = attributes[index].value;
  if (text == nullptr) return 0;
  return copy_cut(value, size ? size : default_size, text) ? 0 : ERROR_OVERFLOW;
}

namespace {

// The named value for the number forms: ERROR_SYNTAX when missing or empty.
int number_text(const sgml_attrib_s* attributes, const char* name, const char** text) {
  int index = sgml_find_attribute(attributes, name, -1, 0);
  if (index < 0) return index;
  *text = attributes[index].value;
  return (*text == nullptr || (*text)[0] == 0) ? ERROR_SYNTAX : 0;
}

// Checks the parsed number against the width of the caller's type before it is narrowed: "FFFF"
// passes a limit of 0xFFFF, while "10000" is 65536 and gives ERROR_OVERFLOW.
int hex_value(const sgml_attrib_s* attributes, const char* name, unsigned long long limit,
              unsigned long long* value) {
  const char* text = nullptr;
  int result = number_text(attributes, name, &text);
  if (result) return result;
  result = hex_to_int(text, value);
  if (result) return result;
  return *value > limit ? ERROR_OVERFLOW : 0;
}

}  // namespace

// This form reads decimal while the two unsigned forms read hexadecimal, so the text "10" gives 10
// here and 16 there.
int sgml_get_attribute(const sgml_attrib_s* attributes, const char* name, int* value) {
  const char* text = nullptr;
  int result = number_text(attributes, name, &text);
  return result ? result : decimal_to_int(text, value);
}

int sgml_get_attribute(const sgml_attrib_s* attributes, const char* name, unsigned short* value) {
  unsigned long long number = 0;
  int result = hex_value(attributes, name, 0xFFFF, &number);
  // The caller's variable is written only on success, so a default set beforehand survives a
  // missing or bad attribute.
  if (result == 0 && value) *value = static_cast<unsigned short>(number);
  return result;
}

int sgml_get_attribute(const sgml_attrib_s* attributes, const char* name, uint32_t* value) {
  unsigned long long number = 0;
  int result = hex_value(attributes, name, 0xFFFFFFFFull, &number);
  if (result == 0 && value) *value = static_cast<uint32_t>(number);
  return result;
}

int sgml_char_entity_to_value(const char* entity, char16_t* character) {
  char16_t dummy = 0;
  // A null character pointer is allowed, which lets a caller merely test an entity.
  if (character == nullptr) character = &dummy;
  *character = '?';
  if (entity == nullptr || entity[0] != '&') return ERROR_SYNTAX;
  static const struct {
    const char* name;
    char16_t code;
  } named[] = {{"&amp;", 38}, {"&lt;", 60}, {"&gt;", 62}};
  // Names must match exactly, case and semicolon included; any other named entity, "&quot;" among
  // them, ends in ERROR_SYNTAX.
  for (const auto& n : named) {
    if (std::strcmp(entity, n.name) == 0) {
      *character = n.code;
      return 0;
    }
  }
  if (entity[1] != '#') return ERROR_SYNTAX;
  const char* p = entity + 2;
  bool hex = (*p == 'x' || *p == 'X');
  if (hex) ++p;
  unsigned long value = 0;
  int digits = 0;
  for (;; ++p, ++digits) {
    int digit = hex ? hex_char_to_nybble(*p) : (*p >= '0' && *p <= '9' ? *p - '0' : -1);
    if (digit < 0) break;
    // Tested before the digit is added, so value stays within 999999 and cannot overflow. Leading
    // zeros count as digits: "&#x0041;" is accepted as 65, "&#x00041;" is not.
    if (digits == (hex ? 4 : 6)) return ERROR_SYNTAX;
    value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
  }
  if (p[0] != ';' || p[1] != 0 || value > 65535) return ERROR_SYNTAX;
  *character = static_cast<char16_t>(value);
  return 0;
}

namespace {

// Both scanners collect alike; next_token reads the next word.
template <typename Scanner, typename NextToken>
int collect_text(Scanner* scanner, NextToken next_token, char* text, int size, int flags, int* bad_entities) {
  // Cleared here and set to the tally only at a normal end, so it reads 0 after an error.
  if (bad_entities) *bad_entities = 0;
  if (scanner == nullptr || text == nullptr || size < 0) return ERROR_PARAMETER;
  // The scanner writes each word and space run into its own buffers; if one of them were the
  // output, it would overwrite the text already collected.
  if (scanner->word == text || scanner->space == text) return mb::internal("xString::append_string", 1, -1), ERROR_CONDITION;
  if (size == 0) size = default_size;
  text[0] = 0;
  int length = 0, bad = 0;
  for (;;) {
    int result = next_token(scanner);
    if (result < 0) {
      // Only the top byte identifies the error, since the lower bits may carry detail. Other
      // negative results are taken as the end of the input.
      if ((result & static_cast<int>(0xFF000000u)) == ERROR_OVERFLOW) return result;
      break;
    }
    if (scanner->result & WP_OVERFLOW) return ERROR_OVERFLOW | 1;
    const char* word = scanner->word;
    bool raw = (flags & SGML_CT_RAW_SPACE) && scanner->space != nullptr;
    int space = scanner->space_count;
    // The count may be larger than what the space buffer holds, so no more than space_size - 1
    // characters are copied from it.
    if (raw && space > scanner->space_size - 1) space = scanner->space_size - 1;
    // Step 3: a tag ends the text.
    if (word[0] == '<') {
      // The tag has already been read and stays in scanner->word for the caller to examine. White
      // space before it is kept in raw mode and dropped otherwise.
      if (raw && space > 0 && !append_bytes(text, &length, size, scanner->space, space)) return ERROR_OVERFLOW;
      break;
    }
    // Step 4: entities.
    char decoded[4];
    int decoded_length = 0;
    // An entity that cannot be decoded is counted and then copied as it was written.
    if (word[0] == '&' && (flags & SGML_CT_TRANSLATE_ENTITIES)) {
      if (decode_entity_word(word, flags, decoded, &decoded_length))
        word = nullptr;
      else
        ++bad;
    }
    // Step 5: white space before the word.
    if (raw && space > 0) {
      if (!append_bytes(text, &length, size, scanner->space, space)) return ERROR_OVERFLOW;
    } else if (!raw && scanner->space_count > 0 && length > 0) {
      if (!append_bytes(text, &length, size, " ", 1)) return ERROR_OVERFLOW;
    }
    // Step 6.
    bool appended = word ? append_bytes(text, &length, size, word, static_cast<int>(std::strlen(word)))
                         : append_bytes(text, &length, size, decoded, decoded_length);
    if (!appended) return ERROR_OVERFLOW;
  }
  if (bad_entities) *bad_entities = bad;
  return length;
}

}  // namespace

// The lambda hides the one difference between the scanners: this one's next_word takes a second
// argument.
int sgml_collect_text(next_word_s* scanner, char* text, int size, int flags, int* bad_entities) {
  return collect_text(scanner, [](next_word_s* s) { return next_word(s, 0); }, text, size, flags, bad_entities);
}

int sgml_collect_text(next_item_s* scanner, char* text, int size, int flags, int* bad_entities) {
  return collect_text(scanner, [](next_item_s* s) { return next_word(s); }, text, size, flags, bad_entities);
}

// Copies all words except tags, leaving entities as written. When a word does not fit,
// ERROR_OVERFLOW is returned and the result keeps what was copied before it.
int sgml_remove_tags(const char* text, char* result, int size) {
  if (text == nullptr || result == nullptr || size < 0) return ERROR_PARAMETER;
  if (size == 0) size = default_size;
  result[0] = 0;
  next_word_s scanner{};
  char word[4096], space[256];
  scanner.data = const_cast<char*>(text);
  scanner.word = word;
  scanner.word_size = sizeof word;
  scanner.space = space;
  scanner.space_size = sizeof space;
  scanner.flags = NW_OPTION_SGML;
  int length = 0;
  while (next_word(&scanner, 0) >= 0) {
    // A run longer than the buffer is cut to the 255 characters that space can hold beside its
    // terminator.
    int spaces = scanner.space_count < scanner.space_size ? scanner.space_count : scanner.space_size - 1;
    if (spaces > 0) append_bytes(result, &length, size, space, spaces);  // dropped when it does not fit
    // Skipped only after the white space has been written, so "a <b>c" becomes "a c" and the words
    // stay apart.
    if (word[0] == '<') continue;
    if (!append_bytes(result, &length, size, word, static_cast<int>(std::strlen(word)))) return ERROR_OVERFLOW;
  }
  return 0;
}

}  // namespace xString
