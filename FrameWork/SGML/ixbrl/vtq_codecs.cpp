// The compact value forms of VTQ parameters: precision and power, display
// type, row display, calculation, grouping, unit and footnote references,
// each read into values and written back, and the keyword tables.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_ascii.h"
#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/SGML/ixbrl/vtq_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_regex.h"

namespace {

// Counts decoded bytes without the terminator, so footref_to_values needs an output of 65 bytes.
constexpr size_t max_footnote_bytes = 64;
// One less than the 256 bytes that the letters and parent reader fills, which leaves room for the
// terminator.
constexpr size_t max_parent = 255;

// The text of a reader whose plain slots must begin with the marker, which
// it skips; null when a plain slot lacks it.
const char* marked_text(const vtq_param_s* slot, char marker) {
  // A slot with a kind is expected to hold its text without the marker, as id_to_data leaves it
  // when keep_markers is 0. Only a plain slot still has to prove by its first letter that it is of
  // the wanted form.
  if (!slot) return nullptr;
  if (slot->kind != VTQ_PARAM_PLAIN) return slot->text;
  return slot->text[0] == marker ? slot->text + 1 : nullptr;
}

// The text of a reader that skips the marker when it leads. A slot of the
// reader's own kind already holds its text without the marker, so only a
// plain slot is looked at.
const char* optional_marker(const vtq_param_s* slot, char marker) {
  if (!slot) return nullptr;
  if (slot->kind != VTQ_PARAM_PLAIN) return slot->text;
  return slot->text[0] == marker ? slot->text + 1 : slot->text;
}
const char* optional_marker(const char* text, char marker) {
  // A bare string has no kind to consult, so a leading marker letter is always dropped. A unit
  // given this way must carry its own "u": "uusd" yields "usd".
  if (!text) return nullptr;
  return text[0] == marker ? text + 1 : text;
}

// One precision value code at p: "d", "i", "p" or "n" with a hex digit.
// first: the precision (whose "i" reads as "i"); else the power.
bool read_precision_value(const char*& p, bool first, std::string* value) {
  // Moves p past what it read, so two calls in a row read precision and then power. "p3" gives
  // "3", "n6" gives "-6", and "d" gives an empty text for the default. An "i" in the power place
  // also reads as the default.
  switch (*p) {
    case 'd': ++p; value->clear(); return true;
    case 'i': ++p; *value = first ? "i" : ""; return true;
    case 'p':
    case 'n': {
      // At the end of the text p[1] is the terminator, which is no hex digit, so a lone "p" or "n"
      // is refused before p moves by two.
      const int digit = sgml_ascii::hex_digit(p[1]);
      if (digit < 0) return false;
      *value = std::to_string(*p == 'n' ? -digit : digit);
      p += 2;
      return true;
    }
    default: return false;
  }
}

// The reverse of read_precision_value: "-6" becomes "n6" and "12" becomes "pC". Null or empty text
// gives "d", and so does "i" as a power, since the reader has no infinite power.
std::string write_precision_value(const char* text, bool power) {
  if (!text || !text[0] || (power && std::strcmp(text, "i") == 0)) return "d";
  if (std::strcmp(text, "i") == 0) return "i";
  const bool negative = text[0] == '-';
  long long number = 0;
  // Taking the remainder at each digit keeps the number small however long the text is. Just one
  // hex digit is written, so values from -15 to 15 are the ones that read back unchanged; 18 would
  // be written "p2".
  for (const char* p = text + (negative || text[0] == '+' ? 1 : 0); vtq_detail::is_ascii_digit(*p); ++p)
    number = (number * 10 + (*p - '0')) % 16;
  return std::string(1, negative ? 'n' : 'p') + "0123456789ABCDEF"[number % 16];
}

// Takes an optional "-" and digits, and leaves the value untouched on failure. The texts come from
// read_precision_value and lie between -15 and 15, so the sum cannot overflow.
int decimal_text_to_int(const std::string& text, int* value) {
  if (text.empty()) return ERROR_SYNTAX;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return ERROR_SYNTAX;
  int number = 0;
  for (; i < text.size(); ++i) {
    if (!vtq_detail::is_ascii_digit(text[i])) return ERROR_SYNTAX;
    number = number * 10 + (text[i] - '0');
  }
  *value = text[0] == '-' ? -number : number;
  return 0;
}

// The display letters that take a following letter of their own.
uint32_t duration_bits(char c) {
  // The top byte numbers the units 1 to 5 in the order of "YMWDH", which value_to_display_type
  // indexes with the same number. Zero tells the caller that the letter is no unit and must be
  // read as a display letter of its own.
  switch (c) {
    case 'Y': return 0x01000000u;
    case 'M': return 0x02000000u;
    case 'W': return 0x03000000u;
    case 'D': return 0x04000000u;
    case 'H': return 0x05000000u;
    default: return 0;
  }
}

// The output is emptied before the range check, so an unknown value leaves an empty string along
// with ERROR_EOD. The buffer must hold the longest word of the table.
int keyword(uint32_t value, const char* const* words, uint32_t count, char* output) {
  if (!output) return ERROR_PARAMETER;
  output[0] = 0;
  if (value >= count) return ERROR_EOD;
  std::strcpy(output, words[value]);
  return 0;
}

}  // namespace

// ---- Precision ----

int vtq_support::precision_to_values(const vtq_param_s* slot, char* precision, char* power) {
  // Both outputs are emptied first and filled only when both values were read, so a failure never
  // leaves half a result. A plain slot "pp3n6" gives "3" and "-6". Each buffer needs 8 bytes.
  if (precision) precision[0] = 0;
  if (power) power[0] = 0;
  const char* p = marked_text(slot, 'p');
  if (!p) return ERROR_SYNTAX;
  std::string v1, v2;
  if (!read_precision_value(p, true, &v1) || !read_precision_value(p, false, &v2)) return ERROR_SYNTAX;
  if (precision) vtq_detail::copy_cut(v1, precision, 8);
  if (power) vtq_detail::copy_cut(v2, power, 8);
  return 0;
}

int vtq_support::precision_to_values(const vtq_param_s* slot, int* precision, int* power) {
  char v1[8], v2[8];
  if (const int rc = precision_to_values(slot, v1, v2); rc < 0) return rc;
  int a = 0, b = 0;
  // "i" and the empty default have no integer form and end in ERROR_SYNTAX, so this overload works
  // only when both values are explicit digits. Callers that must accept the other forms use the
  // text overload.
  if (decimal_text_to_int(v1, &a) < 0 || decimal_text_to_int(v2, &b) < 0) return ERROR_SYNTAX;
  if (precision) *precision = a;
  if (power) *power = b;
  return 0;
}

// Writes the marker and two codes of one or two characters each, at most 6 bytes with the
// terminator. "3" and "-6" give "pp3n6", and two nulls give "pdd".
int vtq_support::values_to_precision(const char* precision, const char* power, char* output) {
  if (!output) return ERROR_PARAMETER;
  const std::string text = "p" + write_precision_value(precision, false) + write_precision_value(power, true);
  std::strcpy(output, text.c_str());
  return 0;
}

// ---- Display type ----

int vtq_support::display_type_to_value(const vtq_param_s* slot, uint32_t* value) {
  if (!value) return ERROR_PARAMETER;
  *value = 0;
  // Bits are collected letter by letter, so after an unknown letter the value still holds those
  // read before it. Callers should use the value only when the result is 0.
  const char* p = marked_text(slot, 'd');
  if (!p) return ERROR_SYNTAX;
  for (; *p; ++p) {
    switch (*p) {
      case 'c': *value |= VTQ_DISPLAY_CARDINAL; break;
      case 'm': *value |= VTQ_DISPLAY_CARDINAL_MIXED; break;
      case 'd': *value |= VTQ_DISPLAY_DATE; break;
      case 'b':
        *value |= VTQ_DISPLAY_BOOLEAN;
        // The second letter is consumed together with the "b"; otherwise the loop would meet "T"
        // or "F" as a display letter and refuse it. "bT" sets the boolean type with 1 in the top
        // byte, "bF" with 2.
        if (p[1] == 'T') *value |= 0x01000000u, ++p;
        else if (p[1] == 'F') *value |= 0x02000000u, ++p;
        break;
      case 't':
        *value |= VTQ_DISPLAY_DURATION;
        // A "D" right after "t" is always taken as days, never as the table flag, and
        // value_to_display_type has to write around that.
        if (const uint32_t bits = duration_bits(p[1])) *value |= bits, ++p;
        break;
      case 'x':
        // An "x" without "H" or "L" is accepted and sets no bit.
        if (p[1] == 'H') *value |= VTQ_DISPLAY_HIDDEN_HIDE, ++p;
        else if (p[1] == 'L') *value |= VTQ_DISPLAY_HIDDEN_LINK, ++p;
        break;
      case 'n': *value |= VTQ_DISPLAY_NONE_FOR_ZERO; break;
      case 'o': *value |= VTQ_DISPLAY_NO_FOR_ZERO; break;
      case '0': *value |= VTQ_DISPLAY_DASH_FOR_ZERO; break;
      case 's': *value |= VTQ_DISPLAY_USE_NEGATIVE; break;
      case 'i': *value |= VTQ_DISPLAY_INVERT; break;
      case 'p': *value |= VTQ_DISPLAY_PERCENT; break;
      case 'U': *value |= VTQ_DISPLAY_TABLE_U; break;
      case 'D': *value |= VTQ_DISPLAY_TABLE_D; break;
      default: return ERROR_SYNTAX;
    }
  }
  return 0;
}

// Writes the type letter with its subtype, then flags, hidden state and table flags in a fixed
// order, so equal values give equal texts. The longest result is 13 letters, which takes 14 bytes.
int vtq_support::value_to_display_type(uint32_t value, char* output) {
  if (!output) return ERROR_PARAMETER;
  std::string text;
  const uint32_t sub = (value & VTQ_DISPLAY_SUBTYPE_MASK) >> 24;
  switch (value & VTQ_DISPLAY_TYPE_MASK) {
    case VTQ_DISPLAY_CARDINAL: text += 'c'; break;
    case VTQ_DISPLAY_CARDINAL_MIXED: text += 'm'; break;
    case VTQ_DISPLAY_DATE: text += 'd'; break;
    case VTQ_DISPLAY_DURATION:
      text += 't';
      if (sub >= 1 && sub <= 5) text += "YMWDH"[sub - 1];
      break;
    case VTQ_DISPLAY_BOOLEAN:
      text += 'b';
      if (sub == 1) text += 'T';
      else if (sub == 2) text += 'F';
      break;
    default: break;
  }
  // None of these letters is a duration unit, so one that lands between "t" and "D" already keeps
  // the two apart.
  const std::pair<uint32_t, char> flags[] = {{VTQ_DISPLAY_PERCENT, 'p'},      {VTQ_DISPLAY_INVERT, 'i'},
                                             {VTQ_DISPLAY_USE_NEGATIVE, 's'}, {VTQ_DISPLAY_NO_FOR_ZERO, 'o'},
                                             {VTQ_DISPLAY_DASH_FOR_ZERO, '0'}, {VTQ_DISPLAY_NONE_FOR_ZERO, 'n'}};
  for (const auto& [bit, letter] : flags)
    if (value & bit) text += letter;
  if (value & 0xF00u) {
    text += 'x';
    if (value & VTQ_DISPLAY_HIDDEN_HIDE) text += 'H';
    else if (value & VTQ_DISPLAY_HIDDEN_LINK) text += 'L';
  }
  if (value & VTQ_DISPLAY_TABLE_U) text += 'U';
  if (value & VTQ_DISPLAY_TABLE_D) text += 'D';
  // A full duration's "t" directly before the table flag "D" would read back
  // as a duration in days, so there the flags go ahead of the type letter.
  if ((value & VTQ_DISPLAY_TYPE_MASK) == VTQ_DISPLAY_DURATION && sub == 0 && text == "tD") text = "Dt";
  // The marker goes on last because the comparison above looks at the bare letters. A full
  // duration with the table flag ends up as "dDt".
  text.insert(0, 1, 'd');
  std::strcpy(output, text.c_str());
  return 0;
}

// ---- Row display ----

namespace {

// Walks a row display text: each letter to on_letter (false stops with
// ERROR_SYNTAX), "P" with its relation character and parent to on_parent.
template <typename Letter, typename Parent>
int walk_rowdata(const char* p, Letter on_letter, Parent on_parent) {
  // For "i02NP1Assets" the callbacks receive "02", "N" and then relation "1" with parent "Assets".
  // Letters may follow a parent only after a "_", since the parent name runs up to that or to the
  // end.
  if (*p == 'i') ++p;
  while (*p) {
    if (vtq_detail::is_ascii_digit(*p)) {
      // Digits are taken in pairs, so "123" arrives as 12 and then 3.
      const bool two = vtq_detail::is_ascii_digit(p[1]);
      on_letter(p, two ? 2 : 1);
      p += two ? 2 : 1;
      continue;
    }
    if (*p == 'P') {
      const char relation = p[1];
      // When "P" is the last character there is no relation to skip. Moving by one then stops on
      // the terminator instead of passing it.
      p += relation ? 2 : 1;
      const char* start = p;
      while (*p && *p != '_') ++p;
      on_parent(relation, std::string(start, std::min(static_cast<size_t>(p - start), max_parent)));
      if (*p == '_') ++p;
      continue;
    }
    // This list and the switch in rowdata_to_value must be kept in step, because a letter missing
    // here is refused before the switch sees it. What was handed over before a bad letter stays
    // applied.
    if (!std::strchr("NBHTISEMC", *p)) return ERROR_SYNTAX;
    on_letter(p, 1);
    ++p;
  }
  return 0;
}

}  // namespace

int vtq_support::rowdata_to_value(const char* text, vtq_element_s* element) {
  if (!text || !element) return ERROR_PARAMETER;
  element->period_match = element->indent = 0;
  element->negated = element->total = element->abstract = element->date = 0;
  return walk_rowdata(
      text,
      [element](const char* p, int length) {
        if (vtq_detail::is_ascii_digit(*p)) {
          // The walker passes one or two digits, so "3" gives 3 and "12" gives 12.
          element->indent = static_cast<uint32_t>(length == 2 ? (p[0] - '0') * 10 + (p[1] - '0') : p[0] - '0');
          return;
        }
        switch (*p) {
          case 'N': element->negated = 1; break;
          case 'B': element->abstract = 1; break;
          case 'H': element->date = 1; break;
          case 'T': element->total = 1; break;
          case 'I': element->period_match = 1; break;
          case 'S': element->period_match = 2; break;
          case 'E': element->period_match = 3; break;
          case 'M': element->main = 1; break;
          case 'C': element->calculation = 1; break;
          default: break;
        }
      },
      [element](char relation, const std::string& parent) {
        if (relation >= '1' && relation <= '3') element->relation = relation - '0';
        vtq_detail::copy_cut(parent, element->parent, sizeof element->parent);
      });
}

int vtq_support::rowdata_to_value(const vtq_param_s* slot, vtq_element_s* element) {
  const char* text = optional_marker(slot, 'i');
  if (!text) return ERROR_PARAMETER;
  // The reader skips a leading "i" itself; a slot's text has none.
  return rowdata_to_value(text, element);
}

int vtq_support::rowdata_to_value(const char* text, char* letters, char* parent, int* relation) {
  if (!text) return ERROR_PARAMETER;
  // The walker skips the leading "i" without reporting it, so it is put back here. "i02NP1Assets"
  // comes out as the letters "i02N", the parent "Assets" and the relation 1.
  std::string letter_text = text[0] == 'i' ? "i" : "";
  std::string parent_text;
  int relation_digit = 0;
  const int rc = walk_rowdata(
      text, [&](const char* p, int length) { letter_text.append(p, static_cast<size_t>(length)); },
      [&](char c, const std::string& given) {
        relation_digit = c >= '1' && c <= '3' ? c - '0' : 0;
        parent_text = given;
      });
  // The outputs are written even when the walk failed and then hold what was read up to the bad
  // letter. Letters and parent need 256 bytes each, and any output may be null.
  if (letters) vtq_detail::copy_cut(letter_text, letters, 256);
  if (parent) vtq_detail::copy_cut(parent_text, parent, 256);
  if (relation) *relation = relation_digit;
  return rc;
}

int vtq_support::value_to_rowdata(const vtq_element_s* element, char* output) {
  if (!element || !output) return ERROR_PARAMETER;
  std::string text;
  if (element->indent) {
    char indent[16];
    // Two digits match the pairs that the reader takes: 3 is written "03". The indent has to stay
    // below 100, or its digits would be split on reading.
    std::snprintf(indent, sizeof indent, "%02u", element->indent);
    text += indent;
  }
  if (element->negated) text += 'N';
  if (element->abstract) text += 'B';
  if (element->date) text += 'H';
  if (element->total) text += 'T';
  // 1, 2 and 3 become "I", "S" and "E", and 0 writes nothing, which reads back as 0.
  if (element->period_match >= 1 && element->period_match <= 3) text += "ISE"[element->period_match - 1];
  if (element->main) text += 'M';
  if (element->calculation) text += 'C';
  if (element->parent[0]) {
    // The reader always takes the character after "P" as the relation, so
    // an automatic relation is written "0" rather than left out.
    text += 'P';
    // The double remainder yields one digit for negative numbers too: -1 becomes "9", which is
    // outside the 1 to 3 that the readers accept as a relation.
    text += static_cast<char>('0' + ((element->relation % 10) + 10) % 10);
    // The parent must come last, as the reader would take any letters behind it as part of the
    // name.
    text += element->parent;
  }
  // When nothing is set the output is empty, not a lone "i".
  std::strcpy(output, text.empty() ? "" : ("i" + text).c_str());
  return 0;
}

// ---- Calculation ----

namespace {
int read_calculation_to_values(const char* text, vtq_calc_s* calc) {
  if (!calc) return ERROR_PARAMETER;
  std::memset(calc, 0, sizeof *calc);
  if (!text) return ERROR_PARAMETER;
  const char* modes = "ast";
  // strchr also finds the terminator, so without the test an empty text would pass as mode 3. The
  // position in "ast" is the mode: once the marker is gone, "aAB12" gives mode 0 and the id
  // "AB12".
  const char* mode = text[0] ? std::strchr(modes, text[0]) : nullptr;
  if (!mode) return ERROR_SYNTAX;
  calc->mode = static_cast<uint32_t>(mode - modes);
  vtq_detail::copy_cut(text + 1, calc->id, sizeof calc->id);
  return 0;
}
}  // namespace

int vtq_support::calculation_to_values(const char* text, vtq_calc_s* calc) {
  return read_calculation_to_values(optional_marker(text, 'm'), calc);
}

int vtq_support::calculation_to_values(const vtq_param_s* slot, vtq_calc_s* calc) {
  return read_calculation_to_values(optional_marker(slot, 'm'), calc);
}

int vtq_support::values_to_calculation(const vtq_calc_s* calc, char* output, char* message) {
  if (message) message[0] = 0;
  if (!calc || !output) return ERROR_PARAMETER;
  output[0] = 0;
  // The mode later indexes "ast", so it must be at most 2. On failure the output stays empty, and
  // the message, if wanted, needs 19 bytes.
  if (calc->mode > 2) {
    if (message) std::strcpy(message, "invalid 'rel_mode'");
    return static_cast<int>(0xC6000001u);
  }
  if (std::strlen(calc->id) != 4) {
    if (message) std::strcpy(message, "invalid 'id'");
    return static_cast<int>(0xC6000002u);
  }
  // The marker, the mode letter and the four characters of the id take 7 bytes with the
  // terminator, so the limit of 8 never cuts. Mode 1 with "AB12" gives "msAB12".
  std::snprintf(output, 8, "m%c%s", "ast"[calc->mode], calc->id);
  return 0;
}

// ---- Grouping ----

namespace {
int read_grouping_to_values(const char* text, vtq_grouping_s* grouping) {
  if (!grouping) return ERROR_PARAMETER;
  std::memset(grouping, 0, sizeof *grouping);
  // -1 means that no order was given, since 0 is a valid order.
  grouping->order = -1;
  if (!text) return ERROR_PARAMETER;
  const char* p = text;
  std::string id;
  // The level digit belongs to the id and has to be taken before the scan for digits. "L1AB12"
  // gives the id "L1AB" and order 12; without this step it would give "L" and order 1.
  if ((p[0] == 'L' || p[0] == 'l') && p[1] >= '1' && p[1] <= '3') {
    id.append(p, 2);
    p += 2;
  }
  while (*p && !vtq_detail::is_ascii_digit(*p)) id += *p++;
  vtq_detail::copy_cut(id, grouping->id, sizeof grouping->id);
  if (vtq_detail::is_ascii_digit(*p)) {
    grouping->order = *p - '0';
    // At most two digits count and the rest is ignored, so orders run from 0 to 99.
    if (vtq_detail::is_ascii_digit(p[1])) grouping->order = grouping->order * 10 + (p[1] - '0');
  }
  return 0;
}
}  // namespace

int vtq_support::grouping_to_values(const char* text, vtq_grouping_s* grouping) {
  return read_grouping_to_values(optional_marker(text, 'g'), grouping);
}

int vtq_support::grouping_to_values(const vtq_param_s* slot, vtq_grouping_s* grouping) {
  return read_grouping_to_values(optional_marker(slot, 'g'), grouping);
}

int vtq_support::values_to_grouping(const vtq_grouping_s* grouping, char* output) {
  if (!grouping || !output) return ERROR_PARAMETER;
  std::strcpy(output, "g");
  // Built on the first call and kept for later ones. The pattern is narrower than the reader,
  // which also takes a small "l" and other characters that are not digits.
  static const xString::trusted_regex* id_pattern = xString::regex_trusted("(L(1|2|3))?[A-Z\\-]+", 0);
  if (xString::regex_match(id_pattern, grouping->id) != 1) return VTQ_ERROR_TOO_MANY;
  std::string text = std::string("g") + grouping->id;
  // A negative order is left out and reads back as -1. Orders above 99 would lose digits on
  // reading.
  if (grouping->order >= 0) text += std::to_string(grouping->order);
  std::strcpy(output, text.c_str());
  return 0;
}

// ---- Unit ----

namespace {
int read_unit_to_values(const char* text, char* output) {
  if (!output) return ERROR_PARAMETER;
  output[0] = 0;
  if (!text) return ERROR_PARAMETER;
  // The name is copied unchecked, as the rules for unit names are applied by values_to_unit when
  // writing. The output needs 64 bytes.
  vtq_detail::copy_cut(text, output, 64);
  return 0;
}
}  // namespace

int vtq_support::unit_to_values(const char* text, char* output) {
  return read_unit_to_values(optional_marker(text, 'u'), output);
}

int vtq_support::unit_to_values(const vtq_param_s* slot, char* output) {
  return read_unit_to_values(optional_marker(slot, 'u'), output);
}

int vtq_support::values_to_unit(const char* name, char* output) {
  if (!output) return ERROR_PARAMETER;
  output[0] = 0;
  const size_t length = name ? std::strlen(name) : 0;
  if (length == 0) return ERROR_SYNTAX;
  // The marker, 62 characters and the terminator fill the 64 bytes that the unit reader also works
  // with.
  if (length > 62) return ERROR_OVERFLOW;
  if (!vtq_detail::is_ascii_letter(name[0])) return ERROR_SYNTAX;
  // Only letters and digits pass, so a unit never holds "_" or ":" and needs no escapes inside an
  // id.
  for (const char* p = name; *p; ++p)
    if (!vtq_detail::is_ascii_alnum(*p)) return ERROR_SYNTAX;
  output[0] = 'u';
  std::memcpy(output + 1, name, length + 1);
  return 0;
}

// ---- Footnote references ----

int vtq_support::footref_to_values(const char* text, char* output) {
  if (!output) return ERROR_PARAMETER;
  output[0] = 0;
  if (!text) return ERROR_PARAMETER;
  std::string code = text;
  // Undoes the substitutions of values_to_footrefs on a text whose "f" marker is already gone.
  // Padding is written as "__" and id_to_data halves it, so "AB" travels as "QUI=", "fQUI__",
  // "QUI_" and here "QUI=" again.
  for (char& c : code) c = c == '_' ? '=' : c == '.' ? '+' : c == '-' ? '/' : c;
  std::string bytes;
  if (!vtq_detail::base64_decode(code, &bytes)) return ERROR_SYNTAX;
  if (bytes.size() > max_footnote_bytes) return ERROR_OVERFLOW;
  // Going through c_str ends the text at the first zero byte among the decoded bytes.
  vtq_detail::copy_cut(bytes.c_str(), output, max_footnote_bytes + 1);
  return 0;
}

int vtq_support::values_to_footrefs(const char* text, char* output) {
  if (!output) return ERROR_PARAMETER;
  output[0] = 0;
  if (!text) return ERROR_PARAMETER;
  std::string references = text;
  // Only space, tab and line ends are trimmed, at both ends, before encoding, so they do not come
  // back on reading. The trimmed text should stay within the 64 bytes that footref_to_values
  // accepts; its longest form then takes 92 bytes of output.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!references.empty() && blank(references.back())) references.pop_back();
  size_t start = 0;
  while (start < references.size() && blank(references[start])) ++start;
  std::string code = vtq_detail::base64_encode(references.substr(start));
  // "//" would be written "--", which an id reads back as ":".
  if (code.find("//") != std::string::npos) return ERROR_SYNTAX;
  // "+", "/" and "=" are replaced by characters that the id form can carry. "=" becomes a doubled
  // underscore because a single one would end the field.
  std::string written = "f";
  for (char c : code) {
    if (c == '+') written += '.';
    else if (c == '/') written += '-';
    else if (c == '=') written += "__";
    else written += c;
  }
  std::strcpy(output, written.c_str());
  return 0;
}

// ---- Keyword tables ----

int vtq_support::period_match_to_string(uint32_t value, char* output) {
  // The order follows the period_match numbers of the row display, where "I", "S" and "E" are 1, 2
  // and 3.
  static const char* const words[] = {"default/duration", "instant", "beginning", "ending"};
  return keyword(value, words, 4, output);
}

int vtq_support::element_relationship_to_string(uint32_t value, char* output) {
  // The index is the relation digit written after "P" in a row display, with 0 for automatic.
  static const char* const words[] = {"auto", "child", "before", "after"};
  return keyword(value, words, 4, output);
}

int vtq_support::calc_relationship_to_string(uint32_t value, char* output) {
  // Same order as the mode letters "ast" of the calculation text, so a mode can be passed in
  // directly.
  static const char* const words[] = {"add", "subtract", "total"};
  return keyword(value, words, 3, output);
}
