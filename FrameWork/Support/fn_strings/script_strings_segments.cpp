// Segment, search, replace and skip functions of group 4: strings addressed
// by position (bytes in ANSI text, 16-bit units in wide text).
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/fn_strings/script_strings.h"
#include "FrameWork/Support/fn_strings/string_scan.h"
#include "FrameWork/Support/fn_strings/string_slots.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_regex.h"
#include "FrameWork/Support/strings/xstring_replace.h"
#include "FrameWork/Support/strings/xstring_search.h"
#include "Platform/win_error.h"

namespace {

// Limits of the work buffers these functions copy into.
constexpr int WIDE_BIG_LIMIT = 1048575;
constexpr int SUPER_LIMIT = 4194303;  // super_buffer, ANSI
constexpr int WIDE_SUPER_LIMIT = 2097151;
constexpr int REGEX_RESULT_LIMIT = 2097150;

constexpr int FIS_CASE_SENSITIVE = 0x1;
constexpr int FIS_LOOK_BACK = 0x10000;

constexpr int ERROR_POSITION = static_cast<int>(0x84000FEEu);

// Whether a position lies before the text's terminator, the text measured
// only as far as it: a skip over a long text reads from its start on.
bool inside(const char* text, int start) {
  return start >= 0 && strnlen(text, static_cast<size_t>(start) + 1) > static_cast<size_t>(start);
}

bool is_text_character(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

}  // namespace

int script::delete_string_segment(sp_call_s* call) {
  int n = 0, position = 0, count = 0;
  std::string text;
  std::u16string wtext;
  bool wide = false;
  int result = either_copied(call, &n, sl_strings::BIG_LIMIT, WIDE_BIG_LIMIT, &text, &wtext, &wide);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &position)) < 0) return result;
  if ((result = get_parameter(call, &n, &count)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  int64_t length = wide ? static_cast<int64_t>(wtext.size()) : static_cast<int64_t>(text.size());
  if (position < 0 || count <= 0 || int64_t{position} + count > length) {
    set_last_error(ERROR_RANGE);
    return set_return_text(call, wide, "", u"");
  }
  if (wide)
    wtext.erase(static_cast<size_t>(position), static_cast<size_t>(count));
  else
    text.erase(static_cast<size_t>(position), static_cast<size_t>(count));
  return set_return_text(call, wide, text, wtext);
}

namespace {

// Every call of GetStringSegment: wide texts, texts in the pool, segments
// past the text's end, and the errors.
[[gnu::noinline]] int segment_read_in_full(script& object, sp_call_s* call) {
  int n = 0, position = 0, count = -1;
  char* text = nullptr;
  wchar16* wtext = nullptr;
  int result = object.get_parameter_string(call, &n, &text, &wtext);
  if (result < 0) return result;
  if ((result = object.get_parameter(call, &n, &position)) < 0) return result;
  if (position < 0) {
    object.set_parameter_error(n - 1, "must be positive value");
    return ERROR_POSITION;
  }
  if ((result = object.get_optional_parameter(call, &n, &count)) < 0) return result;
  if ((result = object.check_last_parameter(call, n)) < 0) return result;
  bool wide = wtext != nullptr;
  size_t from = static_cast<size_t>(position);
  // The text measured only as far as the segment needs: up to its end, and
  // a character past the start at least (a segment of a long text is read
  // without measuring the whole text).
  const size_t needed = count >= 0 ? from + (count > 0 ? static_cast<size_t>(count) : 1) : SIZE_MAX;
  size_t length = 0;
  if (wide) {
    while (length < needed && wtext[length] != 0) ++length;
  } else {
    length = needed == SIZE_MAX ? std::strlen(text) : strnlen(text, needed);
  }
  if (from >= length) {
    object.set_last_error(1);
    return object.set_return_text(call, wide, "", u"");
  }
  size_t take = length - from;
  if (count >= 0 && static_cast<size_t>(count) <= take)
    take = static_cast<size_t>(count);
  else if (count >= 0)
    object.set_last_error(2);
  if (wide) return object.set_return_text(call, std::u16string(wtext + from, take));
  // (Put into the working pool from where it lies, which may be that pool.)
  return object.set_return_measured(call, text + from, take);
}

}  // namespace

namespace {

// The length of a slot's text where it lies when that is a plain string
// variable's whole text known to hold no NUL: its stored length, without
// measuring it (a segment near the end of a long text is then found at
// once, not by reading the text up to it).
bool known_length(const sp_parameter_s& slot, const char* text, size_t* length) {
  if (slot.direct_text == nullptr || slot.pool == nullptr || (slot.kind & SP_KIND_ARRAY) != 0 ||
      slot.subscript.count != 0)
    return false;
  const vp_entry_s* const record = slot.pool->get_record(slot.variable_index);
  if (record == nullptr || record->native_type != static_cast<uint32_t>(VP_TYPE_STRING) ||
      (record->class_word & VP_CLASS_MASK) != VP_CLASS_STRING)
    return false;
  const vp_string_s& string = record->value.string;
  if (!string.nul_free || string.offset <= 0 || string.length < 0 ||
      slot.pool->get_string_pointer(string.offset) != text)
    return false;
  *length = static_cast<size_t>(string.length);
  return true;
}

}  // namespace

int script::get_string_segment(sp_call_s* call) {
  // The usual call at once: an ANSI text, a position and perhaps a count
  // that fit an int, a segment inside the text (measured no further than
  // its end). Any other is read in full.
  if (call != nullptr) [[likely]] {
    const sp_parameter_s* const slot = call->parameter;
    int position = 0, count = -1;
    if (slot[0].type == VP_BASE_ASTRING && sl_strings::int_slot(slot[1], &position) && position >= 0 &&
        sl_strings::optional_ints(slot + 2, &count)) [[likely]] {
      const char* const text = sl_strings::ansi_text(*this, slot[0]);
      const size_t from = static_cast<size_t>(position);
      if (count >= 0) {
        size_t length = 0;
        if (!known_length(slot[0], text, &length))
          length = strnlen(text, from + (count > 0 ? static_cast<size_t>(count) : 1));
        if (from < length && static_cast<size_t>(count) <= length - from) [[likely]]
          return set_return_measured(call, text + from, static_cast<size_t>(count));
      } else {
        const size_t length = std::strlen(text);
        if (from < length) [[likely]] return set_return_measured(call, text + from, length - from);
      }
    }
  }
  return segment_read_in_full(*this, call);
}

int script::insert_string_segment(sp_call_s* call) {
  int n = 0, position = 0;
  char *target = nullptr, *insert = nullptr;
  wchar16 *wtarget = nullptr, *winsert = nullptr;
  int result = get_parameter_string(call, &n, &target, &wtarget);
  if (result < 0) return result;
  bool wide = wtarget != nullptr;
  if (wide ? !is_base_type_wstring(call, n) : !is_base_type_astring(call, n)) {
    if (is_last_parameter(call, n)) return get_parameter_string(call, &n, &insert, &winsert);
    set_parameter_error(n, wide ? "must be compatible wstring" : "must be compatible string");
    return SP_ERROR_TYPE;
  }
  if ((result = get_parameter_string(call, &n, &insert, &winsert)) < 0) return result;
  if ((result = get_parameter(call, &n, &position)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (wide) {
    std::u16string out(wtarget);
    if (position < 0 || static_cast<size_t>(position) > out.size()) {
      set_last_error(ERROR_RANGE);
      return set_return_text(call, u"");
    }
    out.insert(static_cast<size_t>(position), winsert);
    return set_return_text(call, out);
  }
  std::string out(target);
  if (position < 0 || static_cast<size_t>(position) > out.size()) {
    set_last_error(ERROR_RANGE);
    return set_return_text(call, "");
  }
  out.insert(static_cast<size_t>(position), insert);
  return set_return_text(call, out);
}

int script::layer_string_segment(sp_call_s* call) {
  int n = 0, position = 0, error = 0;
  std::string target;
  int result = string_copied(call, &n, sl_strings::BIG_LIMIT, &target);
  if (result < 0) return result;
  const char* overlay = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  std::string layer(overlay);
  if ((result = get_parameter(call, &n, &position)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (position < 0 || static_cast<size_t>(position) + layer.size() > target.size()) {
    set_parameter_error(2, "must be in range value");
    return ERROR_POSITION;
  }
  target.replace(static_cast<size_t>(position), layer.size(), layer);
  return set_return_text(call, target);
}

int script::replace_string_segment(sp_call_s* call) {
  int n = 0, position = 0, count = 0, error = 0;
  std::string target;
  int result = string_copied(call, &n, sl_strings::BIG_LIMIT, &target);
  if (result < 0) return result;
  std::string replacement(get_parameter_as_astring(call, &n, &error) ?: "");
  if (error < 0) return error;
  if ((result = get_parameter(call, &n, &position)) < 0) return result;
  if ((result = get_parameter(call, &n, &count)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (position < 0 || count <= 0 || int64_t{position} + count > static_cast<int64_t>(target.size())) {
    set_last_error(ERROR_RANGE);
    set_last_error("Error deleting segment");
    return set_return_text(call, "");
  }
  target.erase(static_cast<size_t>(position), static_cast<size_t>(count));
  if (target.size() + replacement.size() > static_cast<size_t>(sl_strings::BIG_LIMIT)) {
    set_last_error(ERROR_OVERFLOW);
    set_last_error("Error inserting segment");
    return set_return_text(call, "");
  }
  target.insert(static_cast<size_t>(position), replacement);
  return set_return_text(call, target);
}

namespace {

// The place found, or -1 with the last error (past the text's end, or not
// found).
int found_place(script& object, int found) {
  if (found < 0) [[unlikely]] {
    object.set_last_error(found == ERROR_RANGE ? ERROR_RANGE : ERROR_EOD);
    return -1;
  }
  return found;
}

// Every call of FindInString: wide texts, the search back, and the errors.
[[gnu::noinline]] int find_read_in_full(script& object, sp_call_s* call) {
  int n = 0, start = 0, flags = 0;
  char *text = nullptr, *pattern = nullptr;
  wchar16 *wtext = nullptr, *wpattern = nullptr;
  int result = object.get_parameter_string(call, &n, &text, &wtext);
  if (result < 0) return result;
  bool wide = wtext != nullptr;
  if ((result = object.string_of_kind(call, &n, wide, &pattern, &wpattern)) < 0) return result;
  if ((result = object.get_optional_parameter(call, &n, &start)) < 0) return result;
  if ((result = object.get_optional_parameter(call, &n, &flags)) < 0) return result;
  if ((result = object.check_last_parameter(call, n)) < 0) return result;
  int found;
  if (wide)
    found = xString::find_in_string(wtext, wpattern, start, flags != 0);
  else if (flags & FIS_LOOK_BACK)
    found = xString::find_in_string_look_back(text, pattern, start, flags & FIS_CASE_SENSITIVE);
  else
    found = xString::find_in_string(text, pattern, start, flags & FIS_CASE_SENSITIVE);
  return object.set_return_value(call, found_place(object, found));
}

}  // namespace

int script::find_in_string(sp_call_s* call) {
  // The usual call at once: two ANSI texts, perhaps a start and flags that
  // fit an int, a search forward. Any other is read in full.
  if (call != nullptr) [[likely]] {
    const sp_parameter_s* const slot = call->parameter;
    int start = 0, flags = 0;
    if (slot[0].type == VP_BASE_ASTRING && slot[1].type == VP_BASE_ASTRING &&
        sl_strings::optional_ints(slot + 2, &start, &flags) && !(flags & FIS_LOOK_BACK)) [[likely]] {
      const char* const text = sl_strings::ansi_text(*this, slot[0]);
      const char* const pattern = sl_strings::ansi_text(*this, slot[1]);
      const int found = xString::find_in_string(text, pattern, start, flags & FIS_CASE_SENSITIVE);
      return sl_strings::int_result(*this, call, found_place(*this, found));
    }
  }
  return find_read_in_full(*this, call);
}

int script::in_string(sp_call_s* call) {
  string_search_s search{};
  int result = string_search_arguments(call, &search);
  if (result < 0) return result;
  int found = -1;
  if (search.character >= 0) {
    if (search.text) {
      for (int i = 0; search.text[i] && found < 0; ++i)
        if (static_cast<unsigned char>(search.text[i]) == search.character) found = i;
    } else {
      for (int i = 0; search.wtext[i] && found < 0; ++i)
        if (search.wtext[i] == search.character) found = i;
    }
  } else if (search.text) {
    if (*search.text && *search.pattern) found = xString::find_in_string(search.text, search.pattern, 0, search.with_case != 0);
  } else if (*search.wtext && *search.wpattern) {
    found = xString::find_in_string(search.wtext, search.wpattern, 0, search.with_case != 0);
  }
  if (found < 0) {
    set_last_error(ERROR_EOD);
    found = -1;
  }
  return set_return_value(call, found);
}

int script::replace_in_string(sp_call_s* call) {
  int n = 0, no_case = 0;
  char *text = nullptr, *find = nullptr, *replacement = nullptr;
  wchar16 *wtext = nullptr, *wfind = nullptr, *wreplacement = nullptr;
  int result = get_parameter_string(call, &n, &text, &wtext);
  if (result < 0) return result;
  bool wide = wtext != nullptr;
  if ((result = string_of_kind(call, &n, wide, &find, &wfind)) < 0) return result;
  if ((result = get_parameter_string(call, &n, &replacement, &wreplacement)) < 0) return result;
  if ((wreplacement != nullptr) != wide) {
    set_parameter_error(1, "conflicting parameter types");
    return SP_ERROR_TYPE;
  }
  if ((result = get_optional_parameter(call, &n, &no_case)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  int mode = no_case == 0 ? xString::REPLACE_WITH_CASE : 0;
  // Not zeroed: the library writes the whole result and its terminator.
  if (wide) {
    std::unique_ptr<char16_t[]> out(new char16_t[WIDE_SUPER_LIMIT + 1]);
    result = xString::replace_in_string(wtext, wfind, wreplacement, mode, out.get(), WIDE_SUPER_LIMIT + 1);
    set_last_error(result);
    return set_return_value(call, result == ERROR_PARAMETER + 2 ? u"" : out.get());
  }
  std::unique_ptr<char[]> out(new char[SUPER_LIMIT + 1]);
  result = xString::replace_in_string(text, find, replacement, mode, out.get(), SUPER_LIMIT + 1);
  set_last_error(result);
  return set_return_value(call, result == ERROR_PARAMETER + 2 ? "" : out.get());
}

int script::replace_in_string_regex(sp_call_s* call) {
  int n = 0, error = 0;
  const char* text = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  const char* pattern = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  const char* replacement = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  std::unique_ptr<char[]> out(new char[REGEX_RESULT_LIMIT + 1]);
  int done = xString::regex_replace(pattern, text, replacement, out.get(), REGEX_RESULT_LIMIT + 1, 1);
  if (done != 1) {
    set_last_error(static_cast<int>(win_error::get_last()));
    return set_return_text(call, "");
  }
  set_last_error(1);
  return set_return_value(call, out.get());
}

int script::scan_string(sp_call_s* call) {
  // (The usual call at once: two ANSI texts, perhaps the case and the kind
  // as ints that fit.)
  if (call != nullptr) [[likely]] {
    const sp_parameter_s* const slot = call->parameter;
    int with_case = 1, kind = 0;  // SCAN_STRING_AUTO
    if (slot[0].type == VP_BASE_ASTRING && slot[1].type == VP_BASE_ASTRING &&
        sl_strings::optional_ints(slot + 2, &with_case, &kind)) [[likely]] {
      int found = sl_strings::scan_list(sl_strings::ansi_text(*this, slot[0]), sl_strings::ansi_text(*this, slot[1]),
                                        with_case, kind);
      if (found < 0) {
        set_last_error(ERROR_EOD);
        found = -1;
      }
      return sl_strings::int_result(*this, call, found);
    }
  }
  int n = 0, error = 0, with_case = 1, kind = 0;  // SCAN_STRING_AUTO
  const char* list = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  const char* item = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = get_optional_parameter(call, &n, &with_case);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &kind)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  int found = sl_strings::scan_list(list, item, with_case, kind);
  if (found < 0) {
    set_last_error(ERROR_EOD);
    found = -1;
  }
  return set_return_value(call, found);
}

// ---- Moving a position ----

namespace {

// The skips' arguments read in full, with their errors.
[[gnu::noinline]] int skip_arguments_in_full(script& object, sp_call_s* call, bool optional, const char** text,
                                             int* start) {
  int n = 0, error = 0;
  *start = 0;
  *text = object.get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = optional ? object.get_optional_parameter(call, &n, start) : object.get_parameter(call, &n, start);
  if (result < 0) return result;
  return object.check_last_parameter(call, n);
}

}  // namespace

// The text and a start position (optional with default 0 when `optional`).
int script::skip_arguments(sp_call_s* call, bool optional, const char** text, int* start) {
  // (The usual call at once: an ANSI text, and a start that fits an int or,
  // where it may be, none.)
  if (call != nullptr) [[likely]] {
    const sp_parameter_s* const slot = call->parameter;
    if (slot[0].type == VP_BASE_ASTRING) [[likely]] {
      if (slot[1].type == SP_TYPE_END ? optional : (sl_strings::int_slot(slot[1], start) && slot[2].type == SP_TYPE_END))
          [[likely]] {
        if (slot[1].type == SP_TYPE_END) *start = 0;
        *text = sl_strings::ansi_text(*this, slot[0]);
        return 0;
      }
    }
  }
  return skip_arguments_in_full(*this, call, optional, text, start);
}

// A start outside the text: -1 with ERROR_RANGE.
int script::skip_out_of_range(sp_call_s* call) {
  set_last_error(ERROR_RANGE);
  return set_return_value(call, -1);
}

int script::skip_back_word_spaces(sp_call_s* call) {
  const char* text;
  int start;
  int result = skip_arguments(call, false, &text, &start);
  if (result < 0) return result;
  if (text[0] == 0) return set_return_value(call, 0);
  if (start <= 0) return skip_out_of_range(call);
  // (Measured only as far as the start: a start past the end is the last character.)
  const size_t measured = strnlen(text, static_cast<size_t>(start) + 1);
  int p = measured <= static_cast<size_t>(start) ? static_cast<int>(measured) - 1 : start;
  while (p > 0 && xString::is_word_space(static_cast<unsigned char>(text[p]))) --p;
  return set_return_value(call, p);
}

int script::skip_to_line_ending(sp_call_s* call) {
  const char* text;
  int start;
  int result = skip_arguments(call, false, &text, &start);
  if (result < 0) return result;
  if (!inside(text, start)) return skip_out_of_range(call);
  int p = start;
  while (text[p] != 0 && text[p] != '\r' && text[p] != '\n') ++p;
  return set_return_value(call, p);
}

int script::skip_to_non_text(sp_call_s* call) {
  const char* text;
  int start;
  int result = skip_arguments(call, true, &text, &start);
  if (result < 0) return result;
  if (!inside(text, start)) return skip_out_of_range(call);
  int p = start;
  while (text[p] != 0 && is_text_character(static_cast<unsigned char>(text[p]))) ++p;
  if (text[p] == 0) {
    set_last_error(ERROR_EOD);
    p = -1;
  }
  return set_return_value(call, p);
}

int script::skip_to_word_space(sp_call_s* call) {
  const char* text;
  int start;
  int result = skip_arguments(call, true, &text, &start);
  if (result < 0) return result;
  if (!inside(text, start)) return skip_out_of_range(call);
  int p = start;
  while (text[p] != 0 && !xString::is_word_space(static_cast<unsigned char>(text[p]))) ++p;
  if (text[p] == 0) {
    set_last_error(ERROR_EOD);
    p = -1;
  }
  return set_return_value(call, p);
}

int script::skip_word_spaces(sp_call_s* call) {
  const char* text;
  int start;
  int result = skip_arguments(call, true, &text, &start);
  if (result < 0) return result;
  if (!inside(text, start)) return skip_out_of_range(call);
  int p = start;
  while (text[p] != 0 && xString::is_word_space(static_cast<unsigned char>(text[p]))) ++p;
  return set_return_value(call, p);
}
