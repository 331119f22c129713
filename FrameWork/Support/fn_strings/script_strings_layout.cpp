// Tab, padding, trimming and length functions of group 4: the layout of a
// string (tabs, padding to a size, trimmed ends, ellipses and lengths).
#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/script_strings.h"
#include "FrameWork/Support/fn_strings/string_slots.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_edit.h"

namespace {

// Changes the layout of script strings and measures them: tabs, padding, ellipses, trimmed ends
// and lengths. The tab functions load a text_buffer and edit it in place, while the others build a
// new string from a copy of the parameter. The trimming functions use the last error as a second
// result, the length that remains, so a non-negative last error is no failure there. Sizes out of
// range are handled differently from function to function: some end the call with an error code,
// some return a text and set the last error, and tabify takes a default.
constexpr int LAYOUT_TEXT_LIMIT = 1048575;  // text_buffer
constexpr int TRAIL_LIMIT = 1048574;
constexpr int PAD_LIMIT = 2097150;
constexpr int FILL_LIMIT = 255;
// The cast makes the code negative, so the usual test for results below zero takes it as a
// failure.
constexpr int ERROR_BAD_VALUE = static_cast<int>(0x80000FEEu);

// The range test comes first because the character test is meant here for codes below 0x100 only.
// A wide character such as 0x2003 is thus kept by the trimming functions.
bool is_layout_white(unsigned c) { return c < 0x100 && xString::is_word_space(static_cast<char16_t>(c)); }
// A form feed at the end of a text survives where this test is used.
bool is_layout_white_less_ff(unsigned c) { return c != '\f' && is_layout_white(c); }

}  // namespace

// ---- Tabs ----

// A text copied into a text_buffer: the buffer's length or a parameter error.
int script::text_buffer_argument(sp_call_s* call, int* n, text_buffer* buffer) {
  std::string text;
  int result = string_copied(call, n, LAYOUT_TEXT_LIMIT, &text);
  if (result < 0) return result;
  // The terminator is copied too. LAYOUT_TEXT_LIMIT is what bounds this copy, so it must not be
  // raised beyond the room in text_buffer.
  std::memcpy(buffer->text, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size());
}

int script::collapse_tabs(sp_call_s* call) {
  int n = 0;
  text_buffer buffer;
  int result = text_buffer_argument(call, &n, &buffer);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // A failed edit gives an empty text with ERROR_OVERFLOW, so the script does not receive a
  // half-edited buffer.
  if (buffer.collapse_tabs() < 0) {
    return sl_strings::empty_text_with_error(*this, call, ERROR_OVERFLOW);
  }
  return set_return_value(call, buffer.text);
}

int script::expand_tabs(sp_call_s* call) {
  int n = 0, size = 8;
  text_buffer buffer;
  int result = text_buffer_argument(call, &n, &buffer);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &size)) < 0) return result;
  char fill = ' ';
  if (!is_last_parameter(call, n)) {
    char fill_text[2] = "";
    // A fill of another type is read as a string just to obtain the code of that read, which
    // becomes the result of the call.
    if (!is_base_type_astring(call, n)) return get_parameter(call, &n, fill_text, 0);
    int error = 0;
    const char* given = get_parameter_as_astring(call, &n, &error);
    // An empty fill is an error and not a request for the default space; leaving the parameter out
    // is the way to get that. Of a longer fill only the first character counts, so "->" fills with
    // '-'.
    if (*given == 0) {
      set_extended_error_data("Fill cannot be zero");
      return ERROR_BAD_VALUE;
    }
    fill = given[0];
  }
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // The size is tested after the parameter list is checked, so a surplus parameter is reported
  // before a bad size.
  if (size < 1 || size > 64) {
    set_extended_error_data("Tab size must be 1 to 64");
    return ERROR_BAD_VALUE;
  }
  // Expansion lengthens the text, so the finished length is tested against TAB_TEXT_LIMIT as well
  // as the result code.
  if (buffer.expand_tabs(size, fill) < 0 || std::strlen(buffer.text) > static_cast<size_t>(TAB_TEXT_LIMIT)) {
    return sl_strings::empty_text_with_error(*this, call, ERROR_OVERFLOW);
  }
  return set_return_value(call, buffer.text);
}

int script::tabify(sp_call_s* call) {
  int n = 0, size = 8, limit = 0;
  uint32_t flags = 0;
  text_buffer buffer;
  int result = text_buffer_argument(call, &n, &buffer);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &size)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &limit)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &flags)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // A size outside 2 to 64 is replaced without an error: 1 or 100 both work as 8. expand_tabs
  // accepts 1 and refuses 100.
  if (size < 2 || size > 64) size = 8;
  if (buffer.tabify(limit, size, flags) < 0) {
    return sl_strings::empty_text_with_error(*this, call, ERROR_OVERFLOW);
  }
  return set_return_value(call, buffer.text);
}

// ---- Padding and ellipses ----

int script::pad_string(sp_call_s* call) {
  int n = 0, size = 0, left = 0;
  std::string text, fill = " ";
  int result = string_copied(call, &n, sl_strings::BIG_LIMIT, &text);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &size)) < 0) return result;
  if (!is_last_parameter(call, n)) {
    if ((result = string_copied(call, &n, FILL_LIMIT, &fill)) < 0) return result;
    // An empty fill becomes a space. Without this the loop below would add nothing at each pass
    // and never end.
    if (fill.empty()) fill = " ";
  }
  if ((result = get_optional_parameter(call, &n, &left)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (size < 0 || size > PAD_LIMIT) {
    // The code is stored first and the message after it. The call itself succeeds with an empty
    // text, so a script learns of the bad size from the last error.
    set_last_error(ERROR_RANGE);
    set_last_error("Pad size must be > -1 and less than 2mb");
    return set_return_text(call, "");
  }
  // Padding does not cut: a text already of the wanted size or longer comes back whole. This test
  // also keeps the unsigned subtraction below from wrapping.
  if (text.size() >= static_cast<size_t>(size)) return set_return_text(call, text);
  std::string pad;
  size_t wanted = static_cast<size_t>(size) - text.size();
  while (pad.size() < wanted) pad += fill;
  // The fill is added whole and then cut to the exact count. For "abc", size 8 and fill "xy",
  // wanted is 5, pad grows to "xyxyxy" and is cut to "xyxyx", giving "abcxyxyx", or "xyxyxabc"
  // with left set.
  pad.resize(wanted);
  return set_return_text(call, left ? pad + text : text + pad);
}

// The text and size of the TrailString functions.
int script::trail_arguments(sp_call_s* call, std::string* text, int* size) {
  int n = 0;
  int result = string_copied(call, &n, TRAIL_LIMIT, text);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, size)) < 0) return result;
  return check_last_parameter(call, n);
}

int script::trail_string_after(sp_call_s* call) {
  std::string text;
  int size = 0;
  int result = trail_arguments(call, &text, &size);
  if (result < 0) return result;
  // The size counts a terminator, so 5 is the smallest that leaves one character of text before
  // the three dots.
  if (size < 5 || size > TRAIL_LIMIT) {
    set_last_error(ERROR_RANGE);
    return set_return_text(call, "");
  }
  // A text that already fits comes back unchanged, with ERROR_SOFT to tell the script that nothing
  // was cut.
  if (text.size() < static_cast<size_t>(size)) {
    set_last_error(ERROR_SOFT);
    return set_return_text(call, text);
  }
  // The result has size - 1 characters. With size 10, "abcdefghij" keeps six and becomes
  // "abcdef...", while a text of nine characters is returned whole by the test above.
  return set_return_text(call, text.substr(0, static_cast<size_t>(size) - 4) + "...");
}

// The dots always replace the last three characters kept; a text shorter
// than three characters gives the dots alone rather than writing before it.
int script::trail_string_after_always(sp_call_s* call) {
  std::string text;
  int size = 0;
  int result = trail_arguments(call, &text, &size);
  if (result < 0) return result;
  if (size < 5 || size > TRAIL_LIMIT) {
    set_last_error(ERROR_RANGE);
    return set_return_text(call, "");
  }
  // With size 10, "abcdef" has kept 6 and becomes "abc...", although it would have fitted. A long
  // text has kept 9, six characters and the dots.
  size_t kept = std::min(text.size(), static_cast<size_t>(size) - 1);
  if (kept < 3) return set_return_text(call, "...");
  return set_return_text(call, text.substr(0, kept - 3) + "...");
}

int script::trail_string_before(sp_call_s* call) {
  int n = 0, size = 0;
  std::string text;
  int result = string_copied(call, &n, LAYOUT_TEXT_LIMIT, &text);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &size)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // A size out of range returns the text unchanged here, where the other two functions return an
  // empty one.
  if (size < 5 || size > TRAIL_LIMIT) {
    set_last_error(ERROR_RANGE);
    return set_return_text(call, text);
  }
  if (text.size() < static_cast<size_t>(size)) {
    set_last_error(ERROR_SOFT);
    return set_return_text(call, text);
  }
  // Keeps the end of the text: with size 10, "abcdefghij" loses its first four characters and
  // becomes "...efghij". The size is at least 5 and no larger than the text here, so neither
  // subtraction goes below zero.
  return set_return_text(call, "..." + text.substr(text.size() - (static_cast<size_t>(size) - 4)));
}

// ---- Trimming ----

namespace {

// Walks back from the end while the given test holds, then cuts once. The cast to the unsigned
// type of the same width matters for bytes above 0x7F: a signed 0xA0 would otherwise reach the
// test as 0xFFFFFFA0. An empty or all-white text ends as an empty string.
template <typename S>
void trim_end(S* text, bool (*white)(unsigned)) {
  size_t end = text->size();
  while (end > 0 && white(static_cast<unsigned>(static_cast<std::make_unsigned_t<typename S::value_type>>((*text)[end - 1]))))
    --end;
  text->resize(end);
}

// Uses the full whitespace test in both widths, so a form feed at the start is not exempted as it
// is in is_layout_white_less_ff. The leading run is counted first and erased in one move.
template <typename S>
void trim_start(S* text) {
  size_t start = 0;
  while (start < text->size() &&
         is_layout_white(static_cast<unsigned>(static_cast<std::make_unsigned_t<typename S::value_type>>((*text)[start]))))
    ++start;
  text->erase(0, start);
}

}  // namespace

int script::trim_string(sp_call_s* call) {
  int n = 0;
  char* text = nullptr;
  wchar16* wtext = nullptr;
  int result = get_parameter_string(call, &n, &text, &wtext);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (wtext) {
    std::u16string out(wtext);
    // The two widths differ: a form feed at the end of a wide text is kept, while the ANSI path
    // below puts it to the whitespace test.
    trim_end(&out, is_layout_white_less_ff);
    set_last_error(static_cast<int>(out.size()));
    return set_return_text(call, out);
  }
  std::string out(text);
  trim_end(&out, is_layout_white);
  set_last_error(static_cast<int>(out.size()));
  return set_return_text(call, out);
}

int script::trim_padding(sp_call_s* call) {
  int n = 0;
  char* text = nullptr;
  wchar16* wtext = nullptr;
  int result = get_parameter_string(call, &n, &text, &wtext);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  std::string out(text ? text : "");
  std::u16string wout(wtext ? wtext : u"");
  bool wide = wtext != nullptr;
  // Noted before trimming, since an empty input and one of spaces both end up empty. The first
  // gives ERROR_SOFT as the last error, the second a length of 0.
  bool empty = wide ? wout.empty() : out.empty();
  if (wide) {
    // The end goes first, so that the erase at the start has fewer characters to move.
    trim_end(&wout, is_layout_white_less_ff);
    trim_start(&wout);
  } else {
    trim_end(&out, is_layout_white_less_ff);
    trim_start(&out);
  }
  size_t length = wide ? wout.size() : out.size();
  set_last_error(empty ? ERROR_SOFT : static_cast<int>(length));
  return set_return_text(call, wide, out, wout);
}

int script::trim_padding_entities(sp_call_s* call) {
  int n = 0, error = 0;
  const char* text = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  std::string out(text);
  int length = out.empty() ? ERROR_SOFT : xString::trim_padding_nb_pcdata(out.data());
  // An edit made through data() does not change the string's own size, so the length reported by
  // the call is applied here. A negative length skips this and gives an empty text.
  if (length >= 0) out.resize(static_cast<size_t>(length));
  set_last_error(length);
  return set_return_text(call, length < 0 ? std::string() : out);
}

int script::trim_non_breaking_spaces(sp_call_s* call) {
  int n = 0, error = 0;
  const char* text = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  std::string out(text);
  // Taken before the loop, so a text made up of 0xA0 bytes reports 0 and only a text that came in
  // empty reports ERROR_SOFT. An ordinary space stops the loop.
  bool empty = out.empty();
  while (!out.empty() && static_cast<unsigned char>(out.back()) == 0xA0) out.pop_back();
  set_last_error(empty ? ERROR_SOFT : static_cast<int>(out.size()));
  return set_return_text(call, out);
}

int script::trim_non_breaking_space_entities(sp_call_s* call) { return trim_non_breaking_spaces(call); }

// ---- Lengths ----

int script::get_string_length(sp_call_s* call) {
  // (The usual call, one ANSI text, at once.)
  if (call != nullptr && call->parameter[0].type == VP_BASE_ASTRING && call->parameter[1].type == SP_TYPE_END)
      [[likely]]
    return sl_strings::int_result(*this, call, static_cast<int>(std::strlen(sl_strings::ansi_text(*this, call->parameter[0]))));
  int n = 0;
  char* text = nullptr;
  wchar16* wtext = nullptr;
  // A parameter that is no string is read as one for its error code, and no length is set on this
  // path.
  if (!is_base_type_string(call, n)) {
    int error = 0;
    get_parameter_as_astring(call, &n, &error);
    return error;
  }
  int result = get_parameter_string(call, &n, &text, &wtext);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // Counts storage units, not visible characters: a surrogate pair counts as two in a wide text,
  // and a two-byte UTF-8 character as two in an ANSI one.
  size_t length = wtext ? std::u16string_view(wtext).size() : std::strlen(text);
  return set_return_value(call, static_cast<int>(length));
}

int script::get_trimmed_string_length(sp_call_s* call) {
  int n = 0;
  char* text = nullptr;
  wchar16* wtext = nullptr;
  int result = get_parameter_string(call, &n, &text, &wtext);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (wtext) {
    std::u16string out(wtext);
    // Uses the same tests per width as trim_string, so the value equals the length that function
    // leaves in the last error. The parameter itself is not changed.
    trim_end(&out, is_layout_white_less_ff);
    return set_return_value(call, static_cast<int>(out.size()));
  }
  std::string out(text);
  trim_end(&out, is_layout_white);
  return set_return_value(call, static_cast<int>(out.size()));
}
