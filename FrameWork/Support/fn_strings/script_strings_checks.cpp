// String test functions of group 4: character sets and content presence,
// numbers, currency and word forms, markup and program operators. Each
// takes one string (some either kind) and answers with an integer.
#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/script_strings.h"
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

// The kinds of string a test takes: ANSI only, either kind (the ANSI
// message for a wrong one), or either kind named as such.
enum test_kinds { ANSI_ONLY, EITHER_KIND, ANY_STRING };

// The whole string must equal one entry, so " ==" with a blank, a longer text such as "a == b" and
// the empty string all give 0. A single "=" is not in the list either.
int expression_boolean(const std::string& text) {
  static const char* const words[] = {"&&", "||", "==", "!=", "<>", "><", "<", ">", "<=", ">="};
  for (const char* w : words)
    if (text == w) return 1;
  return 0;
}

// IsSectionNumber reads no further than the groups and points seen would
// fill 20 characters (two for a group, one for a point).
size_t section_number_reach(const char* text) {
  // The length counted here is a weight, not a number of characters: a run of digits weighs two
  // whatever its size, a point one, and other characters nothing. "1234.5" weighs 2 + 1 + 2 = 5.
  // Text without digits or points therefore never reaches the limit and is taken to its end.
  int length = 0;
  bool in_group = false;
  size_t i = 0;
  // The loop runs on at a weight of exactly 20 and stops after the character that lifts it past
  // that, which is still included in the result. For "1.1.1.1.1.1.1.1" the seventh digit makes 20,
  // the seventh point 21, and the function returns 14.
  for (; text[i] && length < 21; ++i) {
    bool digit = text[i] >= '0' && text[i] <= '9';
    if (digit && !in_group) length += 2;
    if (text[i] == '.') ++length;
    in_group = digit;
  }
  // This is an index into the text, used by is_section_number as the length of the copy it tests.
  return i;
}

// IsSGMLEmptyElement allows white space after the closing '>'.
int empty_element(const char* text) {
  // The trimming needs a copy because the script's text must stay as it is. A text of blanks only
  // shrinks to the empty string, where the loop's first condition keeps back() from being called.
  // "<br/>\r\n" is tested as "<br/>".
  std::string tag(text);
  while (!tag.empty() && std::strchr("\b\t\n\f\r ", tag.back())) tag.pop_back();
  return xString::sgml_is_empty_element(tag.c_str());
}

// Answers with the library's operator code for a text of the given width, or 0. The explicit test
// for a NUL is needed because strchr also finds the terminator of its set, so an empty string
// would otherwise pass the one-character filter. That filter looks at the first character only;
// the rest of the text is left to the library test.
int program_operator(const char* text, int width) {
  // One character: only these form an operator alone.
  if (width == 1 && (text[0] == 0 || !std::strchr("!%&*+,-/:;<=>^{}~", text[0]))) return 0;
  // Every width other than 1 and 2 falls to the three-character test, so callers must pass 1, 2 or
  // 3.
  int code = width == 1 ? xString::is_program_operator_1(text)
                        : width == 2 ? xString::is_program_operator_2(text) : xString::is_program_operator_3(text);
  // Zero and negative results both become 0, which keeps a script from seeing a negative number as
  // the answer.
  return code > 0 ? code : 0;
}

}  // namespace

// The text of a string test, checked for its kind; IsNumeric's optional
// flags word is read into *flags when given.
int script::string_test_text(sp_call_s* call, int kinds, string_test_text_s* text, uint32_t* flags) {
  // The steps run in a fixed order: type of the first parameter, optional flags, end of the list,
  // and only then the text itself. A negative return means the error is to be handed straight back
  // and the text must not be used.
  uint32_t type = get_parameter_base_type(call, 0);
  if (type != VP_BASE_ASTRING && !(kinds != ANSI_ONLY && type == VP_BASE_WSTRING)) {
    // The kinds EITHER_KIND and ANY_STRING accept the same types; they differ only in the wording
    // chosen here.
    bool any_kind = kinds == ANY_STRING;
    bool missing = type == 0;
    set_parameter_error(0, "%s", missing ? (any_kind ? "expected a string or wstring" : "expected ANSI string")
                                         : (any_kind ? "must be 8- or 16-bit string" : "must be compatible 8-bit (ANSI) string"));
    return missing ? SP_ERROR_MISSING : SP_ERROR_TYPE;
  }
  // Slot 0 holds the text, so the count of parameters starts at 1. Reading the flags goes through
  // n as well, and the check for extra parameters then begins wherever n stands.
  int n = 1;
  if (flags) {
    int result = get_optional_parameter(call, &n, flags);
    if (result < 0) return result;
  }
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  // The text is read with an index of its own, since n already stands behind the parameters
  // checked above. Only the pointer for the text's kind is written.
  int first = 0;
  if (type == VP_BASE_ASTRING)
    text->a = get_parameter_as_astring(call, &first, nullptr);
  else
    text->w = get_parameter_as_wstring(call, &first, nullptr);
  return 0;
}

// A test's answer: the library test of the text's kind (a test of ANSI
// text only is never handed a wide one).
int script::string_test_answer(sp_call_s* call, int kinds, string_test_8 test, string_test_16 wide_test) {
  string_test_text_s t;
  int result = string_test_text(call, kinds, &t, nullptr);
  if (result < 0) return result;
  // The ANSI pointer decides which test runs. Tests registered as ANSI_ONLY leave out the wide
  // function, which works because string_test_text has already turned a wide string away with an
  // error.
  return set_return_value(call, t.a ? test(t.a) : wide_test(t.w));
}

// IsExpressionBoolean copies its string under a 256-byte limit.
int script::is_expression_boolean(sp_call_s* call) {
  int n = 0;
  std::string text;
  // Unlike the other tests here, this one takes the text before it checks for extra parameters,
  // because the copy moves n to the slot where that check must start.
  int result = string_copied(call, &n, 255, &text);
  if (result < 0) return result;
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  return set_return_value(call, expression_boolean(text));
}

// The lambdas pick the overload by their parameter type, one for each kind of text. The library's
// result goes to the script as it comes, without the folding to 0 or 1 that is_all_lower and
// others apply.
int script::is_ansi(sp_call_s* call) {
  return string_test_answer(call, EITHER_KIND, [](const char* t) { return xString::is_ansi(t); },
                            [](const wchar16* t) { return xString::is_ansi(t); });
}
int script::is_ansi_characters(sp_call_s* call) {
  return string_test_answer(call, EITHER_KIND, [](const char* t) { return xString::is_ansi_characters(t); },
                            [](const wchar16* t) { return xString::is_ansi_characters(t); });
}
int script::is_ascii(sp_call_s* call) {
  return string_test_answer(call, EITHER_KIND, [](const char* t) { return xString::is_ascii(t); },
                            [](const wchar16* t) { return xString::is_ascii(t); });
}
int script::is_ascii_characters(sp_call_s* call) {
  return string_test_answer(call, EITHER_KIND, [](const char* t) { return xString::is_ascii_characters(t); },
                            [](const wchar16* t) { return xString::is_ascii_characters(t); });
}
int script::is_iso_8859(sp_call_s* call) {
  return string_test_answer(call, EITHER_KIND, [](const char* t) { return xString::is_iso_8859(t); },
                            [](const wchar16* t) { return xString::is_iso_8859(t); });
}
int script::is_iso_8859_characters(sp_call_s* call) {
  return string_test_answer(call, EITHER_KIND, [](const char* t) { return xString::is_iso_8859_characters(t); },
                            [](const wchar16* t) { return xString::is_iso_8859_characters(t); });
}
// An 8-bit text is Unicode when it is valid UTF-8 with a sequence in it; a
// wide one when a character lies past Latin-1.
int script::is_unicode(sp_call_s* call) {
  // The test for a first character makes an empty string answer 0 without asking the library.
  return string_test_answer(call, EITHER_KIND, [](const char* t) { return *t && unicode::is_unicode(t) ? 1 : 0; },
                            [](const wchar16* t) {
                              // One 16-bit unit above 0xFF is enough: U+00E9 alone gives 0, while
                              // U+20AC anywhere in the text gives 1. An empty text gives 0.
                              for (; *t; ++t)
                                if (*t > 0xFF) return 1;
                              return 0;
                            });
}
int script::is_all_lower(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY, [](const char* t) { return xString::is_lower_loose(t) ? 1 : 0; });
}
int script::is_all_upper(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY, [](const char* t) { return xString::is_upper_loose(t) ? 1 : 0; });
}
int script::has_numeric(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY, [](const char* t) { return xString::has_numeric(t); });
}
int script::has_text(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY, [](const char* t) { return xString::has_text(t); });
}
// ANY_STRING is chosen for its error messages, which name both kinds of string; the types accepted
// are those of EITHER_KIND.
int script::is_empty_string(sp_call_s* call) {
  return string_test_answer(call, ANY_STRING, [](const char* t) { return xString::is_empty(t); },
                            [](const wchar16* t) { return xString::is_empty(t); });
}
int script::is_tabbed_string(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY, [](const char* t) { return xString::is_tabbed_string(t); });
}
int script::is_string_padded(sp_call_s* call) {
  return string_test_answer(call, EITHER_KIND, [](const char* t) { return xString::is_string_padded(t); },
                            [](const wchar16* t) { return xString::is_string_padded(t); });
}
int script::is_pcdata_required(sp_call_s* call) {
  return string_test_answer(call, EITHER_KIND, [](const char* t) { return xString::is_pcdata_required(t); },
                            [](const wchar16* t) { return xString::is_pcdata_required(t); });
}
// Only a positive library result counts as yes, so a negative one answers 0. A plain truth test,
// as in is_non_breaking_space_pcdata, would turn a negative into 1.
int script::is_non_breaking_space_entity(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY,
                            [](const char* t) { return xString::is_non_breaking_space_entity(t) > 0 ? 1 : 0; });
}
int script::is_non_breaking_space_pcdata(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY,
                            [](const char* t) { return xString::is_non_breaking_space_pcdata(t) ? 1 : 0; });
}

// Numbers, currency and word forms.
int script::is_accounting(sp_call_s* call) {
  return string_test_answer(call, EITHER_KIND, [](const char* t) { return xString::is_accounting(t) ? 1 : 0; },
                            [](const wchar16* t) { return xString::is_accounting(t) ? 1 : 0; });
}
int script::is_currency_formatted(sp_call_s* call) {
  return string_test_answer(call, EITHER_KIND,
                            [](const char* t) { return xString::is_currency_formatted(t) ? 1 : 0; },
                            [](const wchar16* t) { return xString::is_currency_formatted(t) ? 1 : 0; });
}
int script::is_currency_prefix(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY, [](const char* t) {
    // The length is there because the library call takes a place to put it; the script gets only
    // the yes or no.
    int length = 0;
    return xString::is_currency_leader(t, &length) ? 1 : 0;
  });
}
int script::is_currency_proper(sp_call_s* call) {
  return string_test_answer(call, EITHER_KIND, [](const char* t) { return xString::is_currency_proper(t) ? 1 : 0; },
                            [](const wchar16* t) { return xString::is_currency_proper(t) ? 1 : 0; });
}
// IsNumeric leaves its flags word, with the features found ORed in, as
// the last error.
int script::is_numeric(sp_call_s* call) {
  // This does not go through string_test_answer because the flags word travels both ways: read
  // from the script, changed by the library and handed back.
  string_test_text_s t;
  // Zero stands when the script leaves the flags out.
  uint32_t flags = 0;
  int result = string_test_text(call, ANSI_ONLY, &t, &flags);
  if (result < 0) return result;
  result = xString::is_numeric(t.a, &flags);
  // The last error is set whether the text is numeric or not, so a non-zero value after this call
  // does not mean failure. Only the return value tells the answer.
  set_last_error(static_cast<int>(flags));
  return set_return_value(call, result);
}
int script::is_real(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY, [](const char* t) { return xString::is_real(t, 0); });
}
// Differs from is_real in the second argument alone, 1 in place of 0.
int script::is_real_strict(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY, [](const char* t) { return xString::is_real(t, 1); });
}
int script::is_percentage(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY, [](const char* t) { return xString::is_percentage(t) ? 1 : 0; });
}
// The library sees a shortened copy, so whatever follows the reach has no influence on the answer.
// The temporary string lives until the whole expression is done, which keeps its c_str() valid
// during the call.
int script::is_section_number(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY, [](const char* t) {
    return xString::is_section_number(std::string(t, section_number_reach(t)).c_str(), nullptr);
  });
}
int script::is_footnote_reference(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY, [](const char* t) { return xString::is_footnote_reference(t); });
}
int script::has_ordinal_suffix(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY,
                            [](const char* t) { return xString::has_ordinal_suffix(t, nullptr) ? 1 : 0; });
}
// The position after the fill, 0 for none.
int script::is_leader_fill(sp_call_s* call) {
  return string_test_answer(call, EITHER_KIND, [](const char* t) { return std::max(xString::is_leader_fill(t), 0); },
                            [](const wchar16* t) { return std::max(xString::is_leader_fill(t), 0); });
}
// A fill of at least two characters at the end.
int script::is_leader_back_fill(sp_call_s* call) {
  return string_test_answer(
      call, EITHER_KIND,
      [](const char* t) {
        // The order of the two conditions matters: the call on the left fills in weight before the
        // right side reads it. Swapped, weight would still be 0 and the answer always 0. A result
        // of 0 counts as found here, and a fill of weight 1 is refused.
        int weight = 0;
        return xString::is_leader_back_fill(t, &weight) >= 0 && weight >= 2 ? 1 : 0;
      },
      [](const wchar16* t) {
        int weight = 0;
        return xString::is_leader_back_fill(t, &weight) >= 0 && weight >= 2 ? 1 : 0;
      });
}
int script::is_true(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY, [](const char* t) { return xString::is_true(t) ? 1 : 0; });
}
// A separate library test, not the reverse of is_true, so a script should not read a 0 from one as
// a 1 from the other.
int script::is_false(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY, [](const char* t) { return xString::is_false(t) ? 1 : 0; });
}
int script::is_text(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY, [](const char* t) { return xString::is_text(t) ? 1 : 0; });
}

// Markup and operators.
int script::is_html(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY, [](const char* t) { return xString::is_html(t) ? 1 : 0; });
}
int script::is_sgml_tag(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY, [](const char* t) { return xString::is_sgml_tag(t) ? 1 : 0; });
}
// The helper already has the signature of a test and needs no lambda; its library result is
// returned unfolded.
int script::is_sgml_empty_element(sp_call_s* call) { return string_test_answer(call, ANSI_ONLY, empty_element); }
int script::is_sgml_character_entity(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY, [](const char* t) { return xString::is_sgml_character(t) ? 1 : 0; });
}
int script::is_valid_sgml_element(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY, [](const char* t) { return xString::is_valid_sgml_element(t) ? 1 : 0; });
}
int script::is_valid_sgml_attribute(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY,
                            [](const char* t) { return xString::is_valid_sgml_attribute(t) ? 1 : 0; });
}
// The three operator functions differ only in the width they pass. A script receives the library's
// positive code for the operator, so it should test for non-zero and not for 1.
int script::is_program_operator_1(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY, [](const char* t) { return program_operator(t, 1); });
}
int script::is_program_operator_2(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY, [](const char* t) { return program_operator(t, 2); });
}
int script::is_program_operator_3(sp_call_s* call) {
  return string_test_answer(call, ANSI_ONLY, [](const char* t) { return program_operator(t, 3); });
}
