// String comparison and pattern matching functions of group 4: plain and
// case-folded comparison, substring search, wildcard patterns and regular
// expressions. Every text is read in place from the working pool.
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/fn_strings/script_strings.h"
#include "FrameWork/Support/fn_strings/string_slots.h"
#include "FrameWork/Support/strings/xstring_ascii.h"
#include "FrameWork/Support/strings/xstring_regex.h"
#include "FrameWork/Support/strings/xstring_search.h"
#include "FrameWork/Support/strings/xstring_word.h"
#include "Platform/win_error.h"

// Two ANSI strings in place, then the end of the list.
int script::string_pair(sp_call_s* call, const char** a, const char** b) {
  // (At once when so; any other list is read by the readers, with their
  // errors.)
  if (call != nullptr && call->parameter[0].type == VP_BASE_ASTRING && call->parameter[1].type == VP_BASE_ASTRING &&
      call->parameter[2].type == SP_TYPE_END) [[likely]] {
    *a = sl_strings::ansi_text(*this, call->parameter[0]);
    *b = sl_strings::ansi_text(*this, call->parameter[1]);
    return 0;
  }
  int n = 0, error = 0;
  *a = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  *b = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  return check_last_parameter(call, n);
}

// An ANSI string or wstring at *n in place, of the kind the text at slot
// `against` has: "conflicting parameter types" when the kinds differ.
int script::string_of_kind(sp_call_s* call, int* n, bool wide, char** a, wchar16** w) {
  int slot = *n;
  // (An ANSI text after an ANSI text at once, in the pool or not.)
  if (!wide && call != nullptr && static_cast<unsigned>(slot) < SP_PARAMETER_SLOTS &&
      call->parameter[slot].type == VP_BASE_ASTRING) [[likely]] {
    if (a) *a = const_cast<char*>(sl_strings::ansi_text(*this, call->parameter[slot]));
    *w = nullptr;
    ++*n;
    return 0;
  }
  int result = get_parameter_string(call, n, a, w);
  if (result < 0) return result;
  if ((*w != nullptr) != wide) {
    set_parameter_error(slot, "conflicting parameter types");
    return SP_ERROR_TYPE;
  }
  return 0;
}

// A text and either a character code (0 to 255) or a string of the same
// kind with an optional case flag; used by IsInString and InString.
int script::string_search_arguments(sp_call_s* call, string_search_s* search) {
  int n = 0;
  int result = get_parameter_string(call, &n, &search->text, &search->wtext);
  if (result < 0) return result;
  search->character = -1;
  search->with_case = 1;
  if (is_base_type_integer(call, n)) {
    unsigned char code = 0;
    result = get_parameter(call, &n, &code);
    if (result < 0) return result;
    search->character = code;
    return check_last_parameter(call, n);
  }
  int pattern_slot = n;
  result = get_parameter_string(call, &n, &search->pattern, &search->wpattern);
  if (result < 0) return result;
  result = get_optional_parameter(call, &n, &search->with_case);
  if (result < 0) return result;
  result = check_last_parameter(call, n);
  if (result < 0) return result;
  if ((search->wtext != nullptr) != (search->wpattern != nullptr)) {
    set_parameter_error(pattern_slot, "conflicting parameter types");
    return SP_ERROR_TYPE;
  }
  return 0;
}

int script::compare_strings(sp_call_s* call) {
  const char *a, *b;
  int result = string_pair(call, &a, &b);
  if (result < 0) return result;
  int order = std::strcmp(a, b);
  return set_return_value(call, order < 0 ? -1 : (order > 0 ? 1 : 0));
}

int script::compare_strings_no_case(sp_call_s* call) {
  const char *a, *b;
  int result = string_pair(call, &a, &b);
  if (result < 0) return result;
  return set_return_value(call, xString::detail::compare_no_case(a, b));
}

int script::is_in_string(sp_call_s* call) {
  string_search_s search{};
  int result = string_search_arguments(call, &search);
  if (result < 0) return result;
  int found = 0;
  if (search.character >= 0) {
    if (search.text) found = std::strchr(search.text, search.character) != nullptr && search.character != 0;
    for (const wchar16* p = search.wtext; p && *p && !found; ++p) found = *p == search.character;
  } else if (search.text) {
    found = *search.text && *search.pattern &&
            xString::find_in_string(search.text, search.pattern, 0, search.with_case != 0) >= 0;
  } else {
    found = *search.wtext && *search.wpattern &&
            xString::find_in_string(search.wtext, search.wpattern, 0, search.with_case != 0) >= 0;
  }
  return set_return_value(call, found ? 1 : 0);
}

int script::is_wild_match(sp_call_s* call) {
  const char *text, *pattern;
  int result = string_pair(call, &text, &pattern);
  if (result < 0) return result;
  return set_return_value(call, xString::is_wild_match(text, pattern) == 0 ? 1 : 0);
}

int script::is_wild_list_match(sp_call_s* call) {
  const char *text, *list;
  int result = string_pair(call, &text, &list);
  if (result < 0) return result;
  return set_return_value(call, *list ? xString::is_wild_list_match(text, list) : 0);
}

int script::is_wild_string(sp_call_s* call) {
  int n = 0, error = 0;
  const char* text = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  return set_return_value(call, xString::is_wild_string(text) ? 1 : 0);
}

int script::is_regex_match(sp_call_s* call) {
  const char *text, *expression;
  int n = 0, error = 0, with_case = 1;
  text = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  expression = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = get_optional_parameter(call, &n, &with_case);
  if (result < 0) return result;
  result = check_last_parameter(call, n);
  if (result < 0) return result;
  int matched = xString::regex_match(expression, text, with_case);
  if (matched == 0) set_last_error(static_cast<int>(win_error::get_last()));
  return set_return_value(call, matched);
}
