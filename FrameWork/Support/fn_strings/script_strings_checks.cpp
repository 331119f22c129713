// String test functions of group 4: character sets and content presence,
// numbers, currency and word forms, markup and program operators. Each
// takes one string (some either kind) and answers with an integer.
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_html.h"
#include "FrameWork/Support/strings/xstring_leader.h"
#include "FrameWork/Support/strings/xstring_next_word.h"
#include "FrameWork/Support/strings/xstring_number.h"
#include "FrameWork/Support/strings/xstring_number_words.h"
#include "FrameWork/Support/strings/xstring_sgml.h"
#include "FrameWork/Support/strings/xstring_syntax.h"
#include "FrameWork/Support/strings/xstring_word.h"

namespace {

bool line_char(unsigned c) { return c == 9 || c == 10 || c == 13; }
bool word_space(unsigned c) { return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
bool digit(unsigned c) { return c >= '0' && c <= '9'; }
bool letter_8859(unsigned c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
}

// The text of a test: ANSI, or (where allowed) wide.
struct test_text_s {
  const char* a = nullptr;
  const wchar16* w = nullptr;
};

template <typename Pred>
int all_of(const test_text_s& t, Pred ok) {
  if (t.a) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(t.a); *p; ++p)
      if (!ok(*p, false)) return 0;
  } else {
    for (const wchar16* p = t.w; *p; ++p)
      if (!ok(static_cast<unsigned>(*p), true)) return 0;
  }
  return 1;
}

template <typename Pred>
int any_of(const char* text, Pred ok) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    if (ok(*p)) return 1;
  return 0;
}

// IsNumeric: 1 when every feature found is allowed; *flags gets the
// found-feature bits.
int numeric_test(const std::string& s, uint32_t* flags) {
  if (s.empty()) return 0;
  size_t i = 0;
  bool minus = false, paren = false;
  if (s[i] == '-') minus = true, *flags |= 0x400000, ++i;
  if (i < s.size() && s[i] == '(') paren = true, *flags |= 0x800000, ++i;
  if (i >= s.size()) return 0;
  int digits = 0, points = 0;
  for (; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ')') {
      if (!paren || i + 1 != s.size()) return 0;
    } else if (digit(c)) {
      ++digits;
    } else if (c == '.') {
      if (i + 1 >= s.size() || !digit(static_cast<unsigned char>(s[i + 1]))) return 0;
      *flags |= 0x100000;
      ++points;
    } else if (c == ',') {
      if (digits > 0 && !digit(static_cast<unsigned char>(s[i - 1]))) return 0;
      for (size_t k = 1; k <= 3; ++k)
        if (i + k >= s.size() || !digit(static_cast<unsigned char>(s[i + k]))) return 0;
      *flags |= 0x200000;
    } else {
      return 0;
    }
  }
  if (digits == 0 || points > 1 || (minus && paren)) return 0;
  if ((*flags & 0x100000) && !(*flags & 0x10)) return 0;
  if ((*flags & 0x200000) && !(*flags & 0x20)) return 0;
  if (minus && !(*flags & 0x40)) return 0;
  if (paren && !(*flags & 0x80)) return 0;
  return 1;
}

int real_test(const char* text, bool strict) {
  if (!*text) return 0;
  int points = 0, digits = 0;
  for (const char* p = text; *p; ++p) {
    if (*p == '.')
      ++points;
    else if (digit(static_cast<unsigned char>(*p)))
      ++digits;
    else
      return 0;
  }
  return !strict || (points <= 1 && digits > 0) ? 1 : 0;
}

int expression_boolean(const std::string& text) {
  static const char* const words[] = {"&&", "||", "==", "!=", "<>", "><", "<", ">", "<=", ">="};
  for (const char* w : words)
    if (text == w) return 1;
  return 0;
}

int section_number(const char* text) {
  int length = 0, groups = 0;
  bool in_group = false;
  for (const char* p = text; *p && length < 21; ++p) {
    if (digit(static_cast<unsigned char>(*p))) {
      if (!in_group) ++groups, length += 2;
      in_group = true;
    } else if (*p == '.') {
      in_group = false;
      ++length;
    } else {
      return 0;
    }
  }
  return groups > 0 ? 1 : 0;
}

int footnote_reference(const std::string& s) {
  if (s.empty()) return 0;
  if (s[0] == '(') {
    if (s.size() < 3 || s.size() > 4 || s.back() != ')') return 0;
    std::string inside = s.substr(1, s.size() - 2);
    size_t k = inside[0] == '-' ? 1 : 0;
    bool number = k < inside.size();
    for (size_t i = k; i < inside.size(); ++i) number = number && digit(static_cast<unsigned char>(inside[i]));
    if (number) {
      int value = std::atoi(inside.c_str());
      return value >= 1 && value <= 20 ? 1 : 0;
    }
    return inside.size() == 1 && letter_8859(static_cast<unsigned char>(inside[0])) ? 1 : 0;
  }
  for (char c : s)
    if (!std::strchr("!#*^\x86\x87\x95\xA4\xA7\xAA\xB0\xB2\xB3\xB6\xB7\xB9\xBA", c) || c == 0) return 0;
  return 1;
}

// The last non-white character is a '>' after the first position, and the
// last non-white one before it a '/'.
int empty_element(const std::string& s) {
  size_t end = s.size();
  while (end > 0 && word_space(static_cast<unsigned char>(s[end - 1]))) --end;
  if (end < 2 || s[end - 1] != '>') return 0;
  size_t before = end - 1;
  while (before > 0 && word_space(static_cast<unsigned char>(s[before - 1]))) --before;
  return before > 0 && s[before - 1] == '/' ? 1 : 0;
}

int program_operator(const char* text, int width) {
  // One character: only these form an operator alone.
  if (width == 1 && (text[0] == 0 || !std::strchr("!%&*+,-/:;<=>^{}~", text[0]))) return 0;
  int code = width == 1 ? xString::is_program_operator_1(text)
                        : width == 2 ? xString::is_program_operator_2(text) : xString::is_program_operator_3(text);
  return code > 0 ? code : 0;
}

}  // namespace

// The string tests share this body, keyed by their function codes.
int script::encoding_answer(sp_call_s* call, int code) {
  // Which tests take a wide string too.
  static const uint32_t either[] = {0x400003, 0x400004, 0x400006, 0x400007, 0x400027, 0x400028, 0x40005B, 0x40001D,
                                    0x400047, 0x400037, 0x400008, 0x400015, 0x400017, 0x400030, 0x400029};
  bool wide_ok = false;
  for (uint32_t c : either) wide_ok = wide_ok || c == static_cast<uint32_t>(code);
  uint32_t type = get_parameter_base_type(call, 0);
  if (type != VP_BASE_ASTRING && !(wide_ok && type == VP_BASE_WSTRING)) {
    bool any_kind = code == 0x40001D;
    bool missing = type == 0;
    set_parameter_error(0, "%s", missing ? (any_kind ? "expected a string or wstring" : "expected ANSI string")
                                         : (any_kind ? "must be 8- or 16-bit string" : "must be compatible 8-bit (ANSI) string"));
    return missing ? SP_ERROR_MISSING : SP_ERROR_TYPE;
  }
  int n = 1;
  uint32_t flags = 0;
  if (code == 0x400036) {
    int result = get_optional_parameter(call, &n, &flags);
    if (result < 0) return result;
  }
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  int first = 0;
  test_text_s t;
  if (type == VP_BASE_ASTRING)
    t.a = get_parameter_as_astring(call, &first, nullptr);
  else
    t.w = get_parameter_as_wstring(call, &first, nullptr);
  const char* a = t.a ? t.a : "";
  int result = 0;
  switch (code) {
    case 0x400003:  // IsANSI
      result = all_of(t, [](unsigned c, bool w) { return line_char(c) || (c >= 32 && (!w || c <= 127)); });
      break;
    case 0x400004:  // IsANSICharacters
      result = all_of(t, [](unsigned c, bool w) { return c >= 32 && (!w || c <= 255); });
      break;
    case 0x400006: result = all_of(t, [](unsigned c, bool) { return line_char(c) || (c >= 32 && c <= 126); }); break;
    case 0x400007: result = all_of(t, [](unsigned c, bool) { return c >= 32 && c <= 127; }); break;
    case 0x400027:
      result = all_of(t, [](unsigned c, bool) { return line_char(c) || (c >= 32 && c <= 127) || (c >= 160 && c <= 255); });
      break;
    case 0x400028:
      result = all_of(t, [](unsigned c, bool) { return (c >= 32 && c <= 127) || (c >= 160 && c <= 255); });
      break;
    case 0x40005B:  // IsUnicode
      result = t.a ? (*t.a && unicode::is_unicode(t.a) ? 1 : 0) : !all_of(t, [](unsigned c, bool) { return c < 256; });
      break;
    case 0x400066: result = xString::is_lower_loose(a) ? 1 : 0; break;
    case 0x400067: result = xString::is_upper_loose(a) ? 1 : 0; break;
    case 0x400001: result = any_of(a, digit); break;
    case 0x400002: result = any_of(a, letter_8859); break;
    case 0x40001D: result = all_of(t, [](unsigned c, bool) { return c == ' '; }); break;
    case 0x400048: result = any_of(a, [](unsigned c) { return c == '\t'; }); break;
    case 0x400047: {  // IsStringPadded
      unsigned first_c = t.a ? static_cast<unsigned char>(t.a[0]) : t.w[0];
      size_t length = t.a ? std::strlen(t.a) : std::u16string_view(t.w).size();
      unsigned last_c = length == 0 ? 0 : (t.a ? static_cast<unsigned char>(t.a[length - 1]) : t.w[length - 1]);
      result = (length > 0 && (word_space(first_c) || (last_c != 12 && word_space(last_c)))) ? 1 : 0;
      break;
    }
    case 0x400037:  // IsPCDATARequired
      result = !all_of(t, [](unsigned c, bool) { return !(c == '&' || c == '<' || c == '>' || c > 127 || (c < 32 && !line_char(c))); });
      break;
    case 0x400034: result = xString::is_non_breaking_space_entity(a) > 0 ? 1 : 0; break;
    case 0x400035: result = xString::is_non_breaking_space_pcdata(a) ? 1 : 0; break;
    // Numbers, currency and word forms.
    case 0x400008: result = (t.a ? xString::is_accounting(t.a) : xString::is_accounting(t.w)) ? 1 : 0; break;
    case 0x400015:
      result = (t.a ? xString::is_currency_formatted(t.a) : xString::is_currency_formatted(t.w)) ? 1 : 0;
      break;
    case 0x400016: {
      int length = 0;
      result = xString::is_currency_leader(a, &length) ? 1 : 0;
      break;
    }
    case 0x400017: result = (t.a ? xString::is_currency_proper(t.a) : xString::is_currency_proper(t.w)) ? 1 : 0; break;
    case 0x400036:
      result = numeric_test(a, &flags);
      set_last_error(static_cast<int>(flags));
      break;
    case 0x400042: result = real_test(a, false); break;
    case 0x400043: result = real_test(a, true); break;
    case 0x400038: result = xString::is_percentage(a) ? 1 : 0; break;
    case 0x400045: result = section_number(a); break;
    case 0x400024: result = footnote_reference(a); break;
    case 0x40000C: result = xString::has_ordinal_suffix(a, nullptr) ? 1 : 0; break;
    case 0x400030: {
      int position = t.a ? xString::is_leader_fill(t.a) : xString::is_leader_fill(t.w);
      result = position > 0 ? position : 0;
      break;
    }
    case 0x400029: {
      int weight = 0;
      int at = t.a ? xString::is_leader_back_fill(t.a, &weight) : xString::is_leader_back_fill(t.w, &weight);
      result = at >= 0 && weight >= 2 ? 1 : 0;
      break;
    }
    case 0x400050: result = xString::is_true(a) ? 1 : 0; break;
    case 0x40002B: result = xString::is_false(a) ? 1 : 0; break;
    case 0x400049: result = xString::is_text(a) ? 1 : 0; break;
    // Markup and operators.
    case 0x400025: result = xString::is_html(a) ? 1 : 0; break;
    case 0x40004B: result = xString::is_sgml_tag(a) ? 1 : 0; break;
    case 0x40004D: result = empty_element(a); break;
    case 0x40004A: result = xString::is_sgml_character(a) ? 1 : 0; break;
    case 0x400054: result = xString::is_valid_sgml_element(a) ? 1 : 0; break;
    case 0x400052: result = xString::is_valid_sgml_attribute(a) ? 1 : 0; break;
    case 0x400039: result = program_operator(a, 1); break;
    case 0x400040: result = program_operator(a, 2); break;
    case 0x400041: result = program_operator(a, 3); break;
    default: return string_not_built(call);
  }
  return set_return_value(call, result);
}

// IsExpressionBoolean copies its string under a 256-byte limit.
int script::is_expression_boolean(sp_call_s* call) {
  int n = 0;
  std::string text;
  int result = string_copied(call, &n, 255, &text);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, expression_boolean(text));
}

int script::is_ansi(sp_call_s* call) { return encoding_answer(call, 0x400003); }
int script::is_ansi_characters(sp_call_s* call) { return encoding_answer(call, 0x400004); }
int script::is_ascii(sp_call_s* call) { return encoding_answer(call, 0x400006); }
int script::is_ascii_characters(sp_call_s* call) { return encoding_answer(call, 0x400007); }
int script::is_iso_8859(sp_call_s* call) { return encoding_answer(call, 0x400027); }
int script::is_iso_8859_characters(sp_call_s* call) { return encoding_answer(call, 0x400028); }
int script::is_unicode(sp_call_s* call) { return encoding_answer(call, 0x40005B); }
int script::is_all_lower(sp_call_s* call) { return encoding_answer(call, 0x400066); }
int script::is_all_upper(sp_call_s* call) { return encoding_answer(call, 0x400067); }
int script::has_numeric(sp_call_s* call) { return encoding_answer(call, 0x400001); }
int script::has_text(sp_call_s* call) { return encoding_answer(call, 0x400002); }
int script::is_empty_string(sp_call_s* call) { return encoding_answer(call, 0x40001D); }
int script::is_tabbed_string(sp_call_s* call) { return encoding_answer(call, 0x400048); }
int script::is_string_padded(sp_call_s* call) { return encoding_answer(call, 0x400047); }
int script::is_pcdata_required(sp_call_s* call) { return encoding_answer(call, 0x400037); }
int script::is_non_breaking_space_entity(sp_call_s* call) { return encoding_answer(call, 0x400034); }
int script::is_non_breaking_space_pcdata(sp_call_s* call) { return encoding_answer(call, 0x400035); }
int script::is_accounting(sp_call_s* call) { return encoding_answer(call, 0x400008); }
int script::is_currency_formatted(sp_call_s* call) { return encoding_answer(call, 0x400015); }
int script::is_currency_prefix(sp_call_s* call) { return encoding_answer(call, 0x400016); }
int script::is_currency_proper(sp_call_s* call) { return encoding_answer(call, 0x400017); }
int script::is_numeric(sp_call_s* call) { return encoding_answer(call, 0x400036); }
int script::is_real(sp_call_s* call) { return encoding_answer(call, 0x400042); }
int script::is_real_strict(sp_call_s* call) { return encoding_answer(call, 0x400043); }
int script::is_percentage(sp_call_s* call) { return encoding_answer(call, 0x400038); }
int script::is_section_number(sp_call_s* call) { return encoding_answer(call, 0x400045); }
int script::is_footnote_reference(sp_call_s* call) { return encoding_answer(call, 0x400024); }
int script::has_ordinal_suffix(sp_call_s* call) { return encoding_answer(call, 0x40000C); }
int script::is_leader_fill(sp_call_s* call) { return encoding_answer(call, 0x400030); }
int script::is_leader_back_fill(sp_call_s* call) { return encoding_answer(call, 0x400029); }
int script::is_true(sp_call_s* call) { return encoding_answer(call, 0x400050); }
int script::is_false(sp_call_s* call) { return encoding_answer(call, 0x40002B); }
int script::is_text(sp_call_s* call) { return encoding_answer(call, 0x400049); }
int script::is_html(sp_call_s* call) { return encoding_answer(call, 0x400025); }
int script::is_sgml_tag(sp_call_s* call) { return encoding_answer(call, 0x40004B); }
int script::is_sgml_empty_element(sp_call_s* call) { return encoding_answer(call, 0x40004D); }
int script::is_sgml_character_entity(sp_call_s* call) { return encoding_answer(call, 0x40004A); }
int script::is_valid_sgml_element(sp_call_s* call) { return encoding_answer(call, 0x400054); }
int script::is_valid_sgml_attribute(sp_call_s* call) { return encoding_answer(call, 0x400052); }
int script::is_program_operator_1(sp_call_s* call) { return encoding_answer(call, 0x400039); }
int script::is_program_operator_2(sp_call_s* call) { return encoding_answer(call, 0x400040); }
int script::is_program_operator_3(sp_call_s* call) { return encoding_answer(call, 0x400041); }
