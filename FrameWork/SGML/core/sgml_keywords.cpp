// Keyword words: finding a keyword's ordinal in a list (attribute values
// whole, CSS values with the global keywords and "!important"), writing an
// ordinal back as its keyword, and the letter case of written keywords.
#include <cstring>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_keyword_tables.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/ansi_case_table.h"
#include "FrameWork/Support/strings/xstring_case.h"

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

bool equal_no_case(const char* a, const char* b, size_t length, const unsigned char* lower) {
  for (size_t i = 0; i < length; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (lower[x] != lower[y]) return false;
    if (!x) return true;
  }
  return b[length] == 0;
}

// Index of a text of `length` bytes in a list, case-insensitive; place
// holders never match.
int scan_list(const char* const* list, const char* text, size_t length) {
  const unsigned char* lower = xString::ansi_case_table().lower;
  for (int i = 1; list[i][0]; ++i) {
    if (list[i][0] == '>' || list[i][0] == '=') continue;
    if (equal_no_case(text, list[i], length, lower)) return i;
  }
  return ERROR_EOD;
}

const char* const* find_list(const sgml_keywords::keyword_list_row* rows, int count, uint32_t token) {
  int lo = 0, hi = count;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (rows[mid].token < token) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo < count && rows[lo].token == token ? sgml_keywords::list(rows[lo].list) : nullptr;
}

int copy_entry(const char* const* list, uint32_t ordinal, char* buffer) {
  if (!list || ordinal == 0) return ERROR_SOFT;
  for (uint32_t i = 1; i <= ordinal; ++i)
    if (!list[i][0]) return ERROR_SOFT;
  const char* entry = list[ordinal];
  if (entry[0] == '>' || entry[0] == '=') return ERROR_SOFT;
  std::strcpy(buffer, entry);
  return 0;
}

}  // namespace

int sgml_element::keyword_to_ordinal(const char* const* list, const char* text, uint32_t mode) {
  if (!list || !text) return ERROR_EOD;
  if (!(mode & 0x1)) return scan_list(list, text, std::strlen(text));
  // CSS: the keyword, then at most "!important".
  while (is_space(*text)) ++text;
  const char* end = text;
  if (mode & 0x2) {
    while (*end && *end != '!') ++end;
    while (end > text && is_space(end[-1])) --end;
  } else {
    while (*end && *end != '!' && !is_space(*end)) ++end;
  }
  const size_t length = end - text;
  if (length == 0 || length > 63) return ERROR_EOD;
  int ordinal = scan_list(list, text, length);
  if (ordinal < 0) {
    static const struct { const char* name; int ordinal; } globals[] = {
        {"auto", KEYWORD_AUTO}, {"inherit", KEYWORD_INHERIT}, {"initial", KEYWORD_INITIAL},
        {"revert", KEYWORD_REVERT}, {"unset", KEYWORD_UNSET}};
    for (const auto& global : globals)
      if (equal_no_case(text, global.name, length, xString::ansi_case_table().lower)) ordinal = global.ordinal;
    if (ordinal < 0) return ordinal;
  }
  const char* rest = end;
  while (is_space(*rest)) ++rest;
  if (!*rest) return ordinal;
  if (*rest == '!' && equal_no_case(rest, "!important", 10, xString::ansi_case_table().lower)) {
    rest += 10;
    while (is_space(*rest)) ++rest;
    if (!*rest) return ordinal | static_cast<int>(PV_IMPORTANT);
  }
  return ERROR_EOD;
}

const char* const* sgml_element::get_attribute_reading_list(uint32_t type, uint32_t element) {
  using namespace sgml_keywords;
  switch (type & 0xFFF) {
    case 0x0C9:
      switch (element) {
        case 0x10000005u: case 0x10000027u: case 0x1000003Bu: case 0x1000003Cu: case 0x10000050u:
          return list(align_image_list);
        case 0x10000015u: case 0x10000043u:
          return list(align_caption_list);
        case 0x1000006Du:
          return list(align_table_list);
        case 0x10000019u: case 0x1000001Au: case 0x1000006Eu: case 0x1000006Fu: case 0x10000072u:
        case 0x10000073u: case 0x10000074u: case 0x10000077u:
          return list(align_cell_list);
        default:
          return list(align_other_list);
      }
    case 0x0CA: case 0x0CD: return list(align_caption_list);
    case 0x0CB: return list(align_image_list);
    case 0x0CC: return list(input_type_list);
    case 0x0CE: return list(scope_list);
    case 0x0CF: return list(shape_list);
    case 0x0D0: return list(list_numbering_list);
    case 0x0D1: return list(align_table_list);
    case 0x0D2: return list(frame_list);
    case 0x0D3: return list(rules_list);
    case 0x0D4: return list(bullet_list);
    default: return nullptr;
  }
}

const char* const* sgml_element::get_attribute_keyword_list(uint32_t token) {
  return find_list(sgml_keywords::attribute_write_lists, sgml_keywords::attribute_write_list_count, token);
}

const char* const* sgml_element::get_css_keyword_list(uint32_t token) {
  return find_list(sgml_keywords::css_write_lists, sgml_keywords::css_write_list_count, token);
}

int sgml_element::ordinal_to_keyword(uint32_t token, uint32_t word, char* buffer, sgml_element* element) {
  if ((token & 0xF0000000u) == 0x30000000u) return create_keyword_attribute(token, word, buffer, element);
  return create_keyword_css(token, word, buffer, element);
}

int sgml_element::create_keyword_attribute(uint32_t token, uint32_t word, char* buffer, sgml_element* element) {
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  const uint32_t ordinal = word & 0xFFFF;
  int rc = copy_entry(get_attribute_keyword_list(token), ordinal, buffer);
  if (rc < 0) return rc;
  // The list numbering styles (TYPE 14 to 18: 1 a A i I) differ by case alone.
  const bool case_significant = token == 0x30000153u && ordinal >= 14 && ordinal <= 18;
  if (element && !case_significant) element->case_adjust_sgml(buffer);
  return 0;
}

int sgml_element::create_keyword_css(uint32_t token, uint32_t word, char* buffer, sgml_element* element) {
  if (!buffer) return ERROR_PARAMETER;
  buffer[0] = 0;
  const uint32_t ordinal = word & 0xFFFF;
  const char* global = ordinal == KEYWORD_AUTO      ? "Auto"
                       : ordinal == KEYWORD_INHERIT ? "Inherit"
                       : ordinal == KEYWORD_INITIAL ? "Initial"
                       : ordinal == KEYWORD_UNSET   ? "Unset"
                       : ordinal == KEYWORD_NONE    ? "None"
                                                    : nullptr;
  if (global) {
    std::strcpy(buffer, global);
  } else {
    int rc = copy_entry(get_css_keyword_list(token), ordinal, buffer);
    if (rc < 0) return rc;
  }
  if (word & PV_IMPORTANT) std::strcat(buffer, " !important");
  if (element) element->case_adjust_css(buffer);
  return 0;
}

namespace {

// 0 upper, 1 lower, 2 first letter upper, 3 as stored, 4 upper after hyphens.
void apply_case(char* text, int letter_case) {
  if (letter_case == 3) return;
  const xString::ansi_case_table_s& table = xString::ansi_case_table();
  unsigned char* c = reinterpret_cast<unsigned char*>(text);
  switch (letter_case) {
    case 0:
      for (; *c; ++c) *c = table.upper[*c];
      break;
    case 1:
      for (; *c; ++c) *c = table.lower[*c];
      break;
    case 2:
      if (*c) *c = table.upper[*c];
      for (++c; c[-1] && *c; ++c) *c = table.lower[*c];
      break;
    case 4: {
      bool after_hyphen = true;
      for (; *c; ++c) {
        const bool hyphen = *c == '-';
        *c = after_hyphen ? table.upper[*c] : table.lower[*c];
        after_hyphen = hyphen;
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

// "!important" keeps its own case.
int sgml_element::case_adjust_css(char* text) {
  if (!text || !sgml_dtd) return 0;
  static const int to_case[4] = {1, 0, 4, 3};
  char* important = std::strstr(text, " !important");
  if (important) *important = 0;
  apply_case(text, to_case[(sgml_dtd->dtd_flags & DTD_FLAG_PROPERTY_CASE_MASK) >> 4]);
  if (important) *important = ' ';
  return 0;
}

int sgml_element::case_adjust_sgml(char* text) {
  if (!text || !sgml_dtd) return 0;
  apply_case(text, sgml_dtd->dtd_flags & DTD_FLAG_TAG_CASE_MASK);
  return 0;
}
