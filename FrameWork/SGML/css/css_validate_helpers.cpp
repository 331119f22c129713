// The small steps that the CSS validators share: trimming, the measure
// classes, the global-keyword recognisers, the SASS test, the length unit
// rule and the conversion of a value text into a measure word.
#include <cstdio>
#include <cstring>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/css/css_validate_detail.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace css_detail {

// A bare number comes in two classes and both count here. The number rule in check_units is
// narrower and takes class 0 alone.
bool is_plain_number(uint32_t word) {
  const uint32_t c = class_of(word);
  return c == 0x00000000u || c == 0x08000000u;
}

// Works by exclusion: angles, times, frequencies and a few other classes are refused and the rest
// pass. Bare numbers and percentages therefore count as lengths, so a property that bars percent
// must test for it afterwards, as letter_spacing does.
bool is_length_class(uint32_t word) {
  switch (class_of(word)) {
    case 0x48000000u: case 0x58000000u: case 0x88000000u: case 0x90000000u: case 0xA0000000u: case 0xB0000000u:
    case 0xC0000000u: case 0xD0000000u: case 0xE0000000u: case 0xF0000000u:
      return false;
    default:
      return true;
  }
}

bool is_time(uint32_t word) { return class_of(word) == 0xE0000000u || class_of(word) == 0xF0000000u; }

// Cuts trailing blanks in place and returns the new length; leading blanks stay. Null, empty and
// blank-only texts give 0, which is why the validators can open with a single test of this result.
int trim(char* text) {
  if (!text) return 0;
  int length = static_cast<int>(std::strlen(text));
  while (length > 0 && is_blank(text[length - 1])) text[--length] = 0;
  return length;
}

// The end is cut in the buffer, but the start is skipped by moving the pointer, so the result may
// point past the address passed in.
char* trim_both(char* text) {
  trim(text);
  while (is_blank(*text)) ++text;
  return text;
}

bool equal_nc(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (xString::ansi_lower(static_cast<unsigned char>(*a)) != xString::ansi_lower(static_cast<unsigned char>(*b)))
      return false;
    // The characters are equal at this point, so a terminator in one text is a terminator in both.
    if (!*a) return true;
  }
}

// A text shorter than the prefix fails at its own terminator, so nothing is read beyond it. An
// empty prefix matches.
bool starts_nc(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix)
    if (xString::ansi_lower(static_cast<unsigned char>(*text)) !=
        xString::ansi_lower(static_cast<unsigned char>(*prefix)))
      return false;
  return true;
}

bool copy_fits(const char* text, char* buffer, int size) {
  const size_t length = std::strlen(text);
  // A length equal to the size is refused too, because the terminator needs a byte: a 2048-byte
  // buffer takes at most 2047 characters.
  if (length >= static_cast<size_t>(size)) return false;
  std::memcpy(buffer, text, length + 1);
  return true;
}

// The caller may pass no message buffer; one that is passed must hold 256 bytes, and longer texts
// are cut to fit.
void set_message(char* message, const char* text) {
  if (message) std::snprintf(message, 256, "%s", text);
}

// Turns a recogniser's answer into a keyword word. The ordinal may already carry the IMPORTANT bit
// set by recognise, and the OR keeps it. On a negative answer the word is untouched, so the caller
// can go on to its next step.
bool global(int recognised, uint32_t* word) {
  if (recognised < 0) return false;
  if (word) *word = KEYWORD | static_cast<uint32_t>(recognised);
  return true;
}

// Writes the word on a match and leaves it alone otherwise, so validators can try a list first and
// still read the value as a measure.
bool keyword(const char* const* list, const char* value, uint32_t* word) {
  const int ordinal = sgml_element::keyword_to_ordinal(list, value, 0x1);
  if (ordinal < 0) return false;
  if (word) *word = KEYWORD | static_cast<uint32_t>(ordinal);
  return true;
}

bool is_length_measure(const char* text, sgml_element* element, uint32_t* word, bool negatives) {
  uint32_t w = 0;
  if (css_validate::css_string_to_pvalue(text, &w) < 0) return false;
  if (css_validate::length_unit_check(w, element) < 0) return false;
  if (!negatives && is_negative(w)) return false;
  // Unlike read_measure, this stores the word after the unit and sign tests have passed, so a
  // refused text leaves the caller's word unchanged.
  if (word) *word = w;
  return true;
}

namespace {

// The unit rule; a negative answer is the failure to give.
int check_units(uint32_t w, sgml_element* element, measure_units units) {
  const uint32_t c = class_of(w);
  bool good = true;
  switch (units) {
    case measure_units::any: break;
    // This rule depends on the document type as well as the class, so its own failure code is
    // passed on.
    case measure_units::dtd_length: return css_validate::length_unit_check(w, element);
    case measure_units::length: good = is_length_class(w); break;
    case measure_units::number: good = c == 0; break;
    case measure_units::number_or_percent: good = c == 0 || c == 0x18000000u; break;
    case measure_units::number_or_angle: good = c == 0 || c == 0x90000000u; break;
    case measure_units::percent: good = c == 0x18000000u; break;
    case measure_units::time: good = is_time(w); break;
    case measure_units::angle: good = c == 0x90000000u; break;
    case measure_units::frequency: good = c == 0xC0000000u || c == 0xD0000000u; break;
  }
  return good ? 0 : fail(KIND_UNITS);
}

}  // namespace

// Converts the value, then applies the rule's sign, unit and range tests, stopping at the first
// that fails. A message is set just where the rule supplies a text for that failure.
int read_measure(const char* value, sgml_element* element, const measure_rule& rule, uint32_t* out, uint32_t* word,
                 char* message) {
  uint32_t w = 0;
  const int rc = css_validate::css_string_to_pvalue(value, &w);
  if (rc < 0) return rc;
  *out = w;
  // Both results are stored before the tests, so a caller can find a word filled in although the
  // return code is a failure.
  if (word) *word = w;
  auto sign_refused = [&] {
    if (!rule.non_negative || !is_negative(w)) return false;
    if (rule.negative_message) set_message(message, rule.negative_message);
    return true;
  };
  // The order decides which failure is reported when a value breaks two rules. With a number rule,
  // -2px gives the sign failure if sign_first is set and the unit failure if it is not.
  if (rule.sign_first && sign_refused()) return fail(KIND_RANGE);
  if (const int units = check_units(w, element, rule.units); units < 0) {
    if (rule.units_message) set_message(message, rule.units_message);
    return units;
  }
  if (!rule.sign_first && sign_refused()) return fail(KIND_RANGE);
  // The limits are compared with the stored signed value, so a rule must give them on the stored
  // scale: 360 degrees is 36000.
  const int64_t v = signed_value(w);
  if (v < rule.minimum || v > rule.maximum) {
    if (rule.range_message) set_message(message, rule.range_message);
    return fail(KIND_RANGE);
  }
  return 0;
}

}  // namespace css_detail

using namespace css_detail;

namespace {

// The recognisers' shared body; `extra` adds auto and/or none.
int recognise(const char* text, bool with_auto, bool with_none) {
  if (!text) return NOT_KEYWORD;
  const unsigned char first = static_cast<unsigned char>(*text);
  if (!xString::is_alpha(static_cast<char>(first))) return NOT_KEYWORD;
  char word[64];
  int length = 0;
  const char* p = text;
  // The keyword ends at a space or at the exclamation mark, so inherit!important is split in the
  // same way as inherit !important.
  while (*p && *p != '!' && *p != ' ') {
    // Stops at 62 characters, which leaves room for the terminator in the 64-byte buffer.
    if (length >= 62) return NOT_KEYWORD;
    word[length++] = static_cast<char>(xString::ansi_lower(static_cast<unsigned char>(*p++)));
  }
  word[length] = 0;
  int ordinal = -1;
  if (!std::strcmp(word, "inherit")) ordinal = 250;
  else if (!std::strcmp(word, "initial")) ordinal = 244;
  else if (!std::strcmp(word, "unset")) ordinal = 242;
  else if (!std::strcmp(word, "revert")) ordinal = 240;
  else if (with_auto && !std::strcmp(word, "auto")) ordinal = 248;
  else if (with_none && !std::strcmp(word, "none")) ordinal = 246;
  if (ordinal < 0) return NOT_KEYWORD;
  while (*p == ' ') ++p;
  if (!*p) return ordinal;
  // After the keyword and its spaces only an exclamation mark may follow, so a second word such as
  // in inherit auto makes the text no keyword.
  if (*p != '!') return NOT_KEYWORD;
  const char* bang = p;
  while (*p && *p != ' ') ++p;
  // The run up to the next space must be 10 characters, the length of !important. A space after
  // the mark gives a run of 1 and is refused, and so is a longer word with the same beginning.
  if (p - bang != 10 || !starts_nc(bang, "!important")) return NOT_KEYWORD;
  while (*p == ' ') ++p;
  return *p ? NOT_KEYWORD : ordinal | static_cast<int>(IMPORTANT);
}

}  // namespace

int css_validate::is_inherit(const char* text) { return recognise(text, false, false); }
int css_validate::is_auto_inherit(const char* text) { return recognise(text, true, false); }
int css_validate::is_none_inherit(const char* text) { return recognise(text, false, true); }

// Spaces are allowed between the name and the bracket, and case is ignored. The closing bracket is
// not looked for.
int css_validate::is_uri_container(const char* text) {
  if (!text || !starts_nc(text, "url")) return 0;
  text += 3;
  while (*text == ' ') ++text;
  return *text == '(' ? 1 : 0;
}

int css_validate::is_uri_embed_data(const char* text) {
  if (!is_uri_container(text)) return 0;
  // The search cannot fail, since is_uri_container has just found this bracket with nothing but
  // spaces before it.
  text = std::strchr(text, '(') + 1;
  while (*text == ' ') ++text;
  return starts_nc(text, "data:") ? 1 : 0;
}

int css_validate::is_type_sass(sgml_element* element) {
  if (!element || !element->sgml_dtd) return 0;
  // The syntax sits in bits 16 to 19 of the type, apart from the low byte that the unit rules
  // test: 0x000B0001 gives syntax 11 and low byte 1.
  const uint32_t syntax = (element->sgml_dtd->dtd_type >> 16) & 0xF;
  return syntax == 11 || syntax == 12 ? 1 : 0;
}

int css_validate::is_string_sass(sgml_element*, const char* text) { return text && std::strchr(text, '$') ? 1 : 0; }

int css_validate::length_unit_check(uint32_t word, sgml_element* element) {
  if (!is_length_class(word)) return fail(KIND_UNITS);
  // Zero needs no unit under any document type. Other bare numbers pass for the four low-byte
  // values below, or when there is no element or document type to judge by.
  if (is_plain_number(word) && magnitude(word) != 0 && element && element->sgml_dtd) {
    switch (element->sgml_dtd->dtd_type & 0xFF) {
      case 0: case 1: case 3: case 16: break;
      default: return fail(KIND_UNITS);
    }
  }
  return 0;
}

int css_validate::css_string_to_pvalue(const char* text, uint32_t* word) {
  if (!text) return fail(KIND_SYNTAX);
  if (std::strchr(text, '&')) {
    char decoded[256];
    character_entities::entities_to_string(text, decoded, sizeof decoded);
    // Guarantees a terminated text for the conversion, whatever the decoder left in the last byte.
    decoded[sizeof decoded - 1] = 0;
    return xString::string_to_pvalue(decoded, word);
  }
  return xString::string_to_pvalue(text, word);
}
