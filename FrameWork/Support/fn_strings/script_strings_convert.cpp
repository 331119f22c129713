// Case and character conversion functions of group 4: case changes and the
// Convert functions that rewrite line ends, escapes, underbars, menu
// ampersands, control characters, punctuation and spaces.
#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/script_strings.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/strings/ansi_case_table.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_case_change.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_sort_image.h"

namespace {

// Room for one sort image with its terminator. The same number sizes the stack buffer and is
// passed to xString::create_sort_image as its capacity, so the two cannot drift apart.
constexpr int SORT_IMAGE_SIZE = 4096;

// Works on Windows-1252 bytes: from 0xC0 up all count as letters except 0xD7 and 0xF7, the
// multiplication and division signs. Bytes 0x80 to 0xBF do not count. The parameter is unsigned
// because a signed char would make the accented letters negative and fail the 0xC0 test.
bool is_letter_or_digit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// A Convert function's body: the result or an error code for the last error.
using converter = int (*)(const std::string& text, std::string* out);

// Each line end, whichever of the four forms it has, becomes one CR LF. Text that already has CR
// LF comes out unchanged, so running it twice does no harm.
int add_newlines(const std::string& text, std::string* out) {
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      char other = c == '\r' ? '\n' : '\r';
      // A CR and LF in either order are one line end, so the second is skipped. Two equal
      // characters are two line ends: "a\n\nb" gives two CR LF pairs, "a\n\rb" gives one.
      if (i + 1 < text.size() && text[i + 1] == other) ++i;
      out->append("\r\n");
    } else {
      out->push_back(c);
    }
  }
  // The output can grow to twice the input, so the length is tested on the result and not on the
  // text coming in.
  return out->size() > sl_strings::BIG_LIMIT ? ERROR_OVERFLOW : 0;
}

// Only LF is dropped. A CR stays where it is: "a\r\nb" becomes "a\rb".
int delete_newlines(const std::string& text, std::string* out) {
  for (char c : text)
    if (c != '\n') out->push_back(c);
  return out->size() > sl_strings::BIG_LIMIT ? ERROR_OVERFLOW : 0;
}

int from_escapes(const std::string& text, std::string* out) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out->push_back(text[i]);
      continue;
    }
    // Pairs of characters: the escape letter at an even index, the character it stands for right
    // after it at the odd one.
    const char* known = "\\\\b\bf\fn\nr\rt\t";
    const char* at = i + 1 < text.size() ? std::strchr(known, text[i + 1]) : nullptr;
    // An odd index means the search hit a value and not a letter, as with a backslash before a
    // real line feed. A NUL needs its own test because strchr finds the terminator at index 12,
    // which is even. A backslash at the end of the text fails too. The error carries the index of
    // the backslash in its low bits.
    if (at == nullptr || text[i + 1] == 0 || (at - known) % 2 != 0) return ERROR_SOFT | static_cast<int>(i);
    // For the letter n, at is index 6 and at[1] is the line feed at index 7. The output never
    // grows past the input, so no length test follows.
    out->push_back(at[1]);
    ++i;
  }
  return 0;
}

// The inverse of from_escapes: it writes the same six escapes that function reads. Other control
// characters pass through as they are.
int to_escapes(const std::string& text, std::string* out) {
  for (char c : text) {
    switch (c) {
      case '\b': out->append("\\b"); break;
      case '\t': out->append("\\t"); break;
      case '\n': out->append("\\n"); break;
      case '\f': out->append("\\f"); break;
      case '\r': out->append("\\r"); break;
      case '\\': out->append("\\\\"); break;
      default: out->push_back(c);
    }
  }
  return out->size() > sl_strings::BIG_LIMIT ? ERROR_OVERFLOW : 0;
}

// The one converter here that cuts a long text instead of refusing it. The extra bit 0x40000000
// beside ERROR_OVERFLOW tells convert_with to return the first BIG_LIMIT - 1 characters rather
// than "".
int from_underbars(const std::string& text, std::string* out) {
  *out = text.substr(0, sl_strings::BIG_LIMIT - 1);
  std::replace(out->begin(), out->end(), '_', ' ');
  // The cut result is kept.
  return text.size() > sl_strings::BIG_LIMIT - 1 ? ERROR_OVERFLOW | 0x40000000 : 0;
}

// One character in gives one out, so the length can be tested before any work. Not an exact
// inverse of from_underbars: whatever is_word_space accepts becomes an underbar, and
// from_underbars turns each of them into a plain space.
int to_underbars(const std::string& text, std::string* out) {
  if (text.size() > sl_strings::BIG_LIMIT - 1) return ERROR_OVERFLOW;
  for (char c : text) out->push_back(xString::is_word_space(static_cast<unsigned char>(c)) ? '_' : c);
  return 0;
}

// Takes the menu marks out of a label and stops at the first tab, so a shortcut text after it is
// dropped: "&File\tCtrl+F" gives "File".
int from_underlines(const std::string& text, std::string* out) {
  for (size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
    if (text[i] == '&') {
      // A doubled ampersand stands for a real one and both are consumed here. A single one, also
      // at the end of the text, is dropped: "a&&&b" gives "a&b".
      if (i + 1 < text.size() && text[i + 1] == '&') out->push_back('&'), ++i;
      continue;
    }
    out->push_back(text[i]);
  }
  return 0;
}

// Doubles each ampersand so that from_underlines gives the text back, provided it holds no tab.
int to_underlines(const std::string& text, std::string* out) {
  for (char c : text) {
    out->push_back(c);
    if (c == '&') out->push_back('&');
  }
  return out->size() > sl_strings::BIG_LIMIT ? ERROR_OVERFLOW : 0;
}

int no_codes(const std::string& text, std::string* out) {
  if (text.size() > sl_strings::BIG_LIMIT - 2) return ERROR_OVERFLOW;
  // Without the unsigned cast a signed char from 0x80 up would be negative, fall below 0x20 and
  // turn into a dot. Tabs and line ends do become dots; 0x7F stays.
  for (char c : text) out->push_back(static_cast<unsigned char>(c) < 0x20 ? '.' : c);
  return 0;
}

// Punctuation vanishes without leaving a gap, and white space becomes a space only after something
// other than a space. So "it's" gives "its", "a - b" gives "a b", and leading white space is lost.
// One space can remain at the end: "a !" gives "a ".
int no_punctuation(const std::string& text, std::string* out) {
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (is_letter_or_digit(u))
      out->push_back(c);
    else if (xString::is_word_space(u) && !out->empty() && out->back() != ' ')
      out->push_back(' ');
  }
  return out->size() > sl_strings::BIG_LIMIT ? ERROR_OVERFLOW : 0;
}

// Removes the plain space only; tabs and line ends stay.
int no_spaces(const std::string& text, std::string* out) {
  for (char c : text)
    if (c != ' ') out->push_back(c);
  return 0;
}

// Replaces LF alone, one for one, so the length does not change and a CR before it remains.
int soft_breaks(const std::string& text, std::string* out) {
  if (text.size() > sl_strings::BIG_LIMIT - 1) return ERROR_OVERFLOW;
  *out = text;
  std::replace(out->begin(), out->end(), '\n', ' ');
  return 0;
}

// Both ends trimmed of white space; runs of spaces (or, with any_white, of
// any white space) made one space.
int single_spaces(const std::string& text, std::string* out, bool any_white) {
  // The trim is more than tidying: the loop below looks back one character, and that is possible
  // only because the range begins with a character that is not white space.
  size_t first = 0, last = text.size();
  while (first < last && xString::is_word_space(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && xString::is_word_space(static_cast<unsigned char>(text[last - 1]))) --last;
  for (size_t i = first; i < last; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    bool joins = any_white ? xString::is_word_space(c) : c == ' ';
    // The two modes look back at different texts. With any_white the output is asked, since a tab
    // before this one was already written as a space. Otherwise the input is asked, so only plain
    // spaces join and a tab between them breaks the run: "a \t b" stays as it is here, but gives
    // "a b" with any_white.
    if (!joins)
      out->push_back(static_cast<char>(c));
    else if (any_white ? out->back() != ' ' : text[i - 1] != ' ')
      out->push_back(' ');
  }
  return 0;
}

// This and word_spaces bind the flag, because convert_with takes a plain function pointer with two
// parameters.
int to_single_spaces(const std::string& text, std::string* out) { return single_spaces(text, out, false); }
int word_spaces(const std::string& text, std::string* out) { return single_spaces(text, out, true); }

// Turns the bytes round one by one, so a "\r\n" comes out as "\n\r" and a character of several
// bytes does not keep its byte order.
int reversed(const std::string& text, std::string* out) {
  out->assign(text.rbegin(), text.rend());
  return 0;
}

}  // namespace

// The common frame of the Convert functions: one ANSI text in place, the
// conversion, then the result or "" with the conversion's last error.
int script::convert_with(sp_call_s* call, int (*convert)(const std::string&, std::string*)) {
  int n = 0, error = 0;
  const char* text = get_parameter_as_astring(call, &n, &error);
  // Two kinds of failure part here. A bad parameter is returned as this call's own code, while a
  // conversion that fails later still returns a text and leaves its code as the last error.
  if (error < 0) return error;
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  std::string out;
  // The pointer becomes a std::string in this call, so a converter sees the text up to its first
  // NUL.
  result = convert(text, &out);
  // Must come before the general test for negative results, or the cut text would be thrown away
  // as "". The marking bit is left out of the last error, so a script sees plain ERROR_OVERFLOW.
  if (result == (ERROR_OVERFLOW | 0x40000000)) {  // a cut result that is kept
    set_last_error(ERROR_OVERFLOW);
    return set_return_text(call, out);
  }
  // Whatever the converter had written is discarded. For "ab\q" from_escapes has put "ab" into out
  // and returns ERROR_SOFT with index 2; the script gets "" and that code.
  if (result < 0) {
    set_last_error(result);
    return set_return_text(call, "");
  }
  return set_return_text(call, out);
}

// Each of the functions from here to reverse_string only picks a converter, so their parameter
// checks and error handling stay alike. A new one needs a converter that returns 0 or a negative
// code.
int script::convert_add_newlines(sp_call_s* call) { return convert_with(call, add_newlines); }
int script::convert_delete_newlines(sp_call_s* call) { return convert_with(call, delete_newlines); }
int script::convert_from_escape_characters(sp_call_s* call) { return convert_with(call, from_escapes); }
int script::convert_to_escape_characters(sp_call_s* call) { return convert_with(call, to_escapes); }
int script::convert_from_underbars(sp_call_s* call) { return convert_with(call, from_underbars); }
int script::convert_to_underbars(sp_call_s* call) { return convert_with(call, to_underbars); }
int script::convert_from_underlines(sp_call_s* call) { return convert_with(call, from_underlines); }
int script::convert_to_underlines(sp_call_s* call) { return convert_with(call, to_underlines); }
int script::convert_no_codes(sp_call_s* call) { return convert_with(call, no_codes); }
int script::convert_no_punctuation(sp_call_s* call) { return convert_with(call, no_punctuation); }
int script::convert_no_spaces(sp_call_s* call) { return convert_with(call, no_spaces); }
int script::convert_soft_breaks_to_spaces(sp_call_s* call) { return convert_with(call, soft_breaks); }
int script::convert_to_single_spaces(sp_call_s* call) { return convert_with(call, to_single_spaces); }
int script::convert_word_spaces(sp_call_s* call) { return convert_with(call, word_spaces); }
int script::reverse_string(sp_call_s* call) { return convert_with(call, reversed); }

int script::append_with_delimiter(sp_call_s* call) {
  int n = 0, error = 0;
  std::string text;
  int result = string_copied(call, &n, static_cast<int>(sl_strings::BIG_LIMIT), &text);
  if (result < 0) return result;
  // A null pointer is replaced before the std::string is built, because that happens ahead of the
  // error test and a std::string must not be made from null.
  std::string addition(get_parameter_as_astring(call, &n, &error) ?: "");
  if (error < 0) return error;
  std::string delimiter = ", ";
  if (!is_last_parameter(call, n)) {
    const char* given = get_parameter_as_astring(call, &n, &error);
    if (error < 0) return error;
    delimiter = given;
  }
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // The delimiter is counted even where an empty text means it will not be written. When the sum
  // is too long, the script gets its first text back unchanged, with ERROR_OVERFLOW as the last
  // error.
  if (text.size() + addition.size() + delimiter.size() >= sl_strings::BIG_LIMIT - 1) {
    set_last_error(ERROR_OVERFLOW);
    return set_return_text(call, text);
  }
  // Only an empty text suppresses the delimiter: "" and "b" give "b", but "a" and "" give "a, ".
  if (!text.empty()) text += delimiter;
  text += addition;
  return set_return_text(call, text);
}

int script::change_case(sp_call_s* call) {
  int n = 0, error = 0;
  uint32_t mode = CASE_CHANGE_TITLE;
  const char* text = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = get_optional_parameter(call, &n, &mode);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // case_change is given no size, so the buffer is made here for the input's length plus a
  // terminator, zero filled.
  std::string out(std::strlen(text) + 1, '\0');
  if (xString::case_change(text, out.data(), mode) < 0) {
    // An unknown mode keeps only the white space before the first word.
    size_t lead = 0;
    while (text[lead] && xString::is_word_space(static_cast<unsigned char>(text[lead]))) ++lead;
    return set_return_text(call, std::string(text, lead));
  }
  // Drops the terminator, and anything after it, from the string's own length; otherwise the NUL
  // would count as part of the returned text.
  out.resize(std::strlen(out.c_str()));
  return set_return_text(call, out);
}

int script::character_to_lower_case(sp_call_s* call) {
  int n = 0, ignored = 0, character = 0;
  // The first parameter is read and its value not used. It must still be read, because the
  // character is the second parameter of this function; character_to_upper_case takes the
  // character as its first.
  int result = get_parameter(call, &n, &ignored);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &character)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // ASCII letters only: 65 becomes 97, while 0xC4 or a number outside the byte range is returned
  // as it came.
  if (character >= 'A' && character <= 'Z') character += 32;
  return set_return_value(call, character);
}

int script::character_to_upper_case(sp_call_s* call) {
  int n = 0, character = 0;
  int result = get_parameter(call, &n, &character);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (character >= 'a' && character <= 'z') character -= 32;
  return set_return_value(call, character);
}

// MakeLowerCase and MakeUpperCase: wide text by the Unicode mapping, ANSI
// text by Windows-1252 or, with the utf8 flag, as UTF-8.
int script::make_case(sp_call_s* call, bool upper) {
  int n = 0, utf8 = 0;
  char* text = nullptr;
  wchar16* wtext = nullptr;
  int result = get_parameter_string(call, &n, &text, &wtext);
  if (result < 0) return result;
  // Wide text takes no utf8 flag, so a second parameter is an error on this path. The mapping runs
  // on one UTF-16 unit at a time and therefore never changes the length.
  if (wtext != nullptr) {
    if ((result = check_last_parameter(call, n)) < 0) return result;
    std::u16string out(wtext);
    for (char16_t& c : out) c = upper ? xString::unicode_upper(c) : xString::unicode_lower(c);
    return set_return_text(call, out);
  }
  if ((result = get_optional_parameter(call, &n, &utf8)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // A Windows-1252 text is changed by the case table where the result is
  // put, up to its first NUL.
  if (utf8 == 0) {
    const xString::ansi_case_table_s& table = xString::ansi_case_table();
    return set_return_mapped(call, text, std::strlen(text), upper ? table.upper : table.lower);
  }
  // A UTF-8 one in one copy of its own, returned up to its first NUL; a
  // failed conversion returns the text as it was.
  std::string changed(text);
  if ((upper ? xString::make_upper_case(changed.data(), utf8) : xString::make_lower_case(changed.data(), utf8)) < 0)
    return set_return_value(call, text, -1);
  return set_return_value(call, changed.c_str(), static_cast<int>(changed.size()));
}

int script::make_lower_case(sp_call_s* call) { return make_case(call, false); }
int script::make_upper_case(sp_call_s* call) { return make_case(call, true); }

int script::create_sort_image(sp_call_s* call) {
  int n = 0, error = 0, width = 10;
  const char* text = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = get_optional_parameter(call, &n, &width);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // create_sort_image takes a writable pointer, so it works on a copy and not on the parameter's
  // text. Any failure it reports is passed on as ERROR_OVERFLOW.
  std::string copy(text);
  char image[SORT_IMAGE_SIZE];
  image[0] = 0;
  if (xString::create_sort_image(copy.data(), image, SORT_IMAGE_SIZE, width) < 0) {
    set_last_error(ERROR_OVERFLOW);
    return set_return_text(call, "");
  }
  return set_return_value(call, image);
}

int script::strip_ordinal_suffix(sp_call_s* call) {
  int n = 0, error = 0;
  const char* text = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  std::string word(text);
  size_t length = word.size();
  // Three characters are the shortest that can hold a digit and a suffix, as in "1st"; this also
  // keeps the index length - 3 from running below zero.
  if (length >= 3 && length <= 25) {
    std::string suffix = word.substr(length - 2);
    for (char& c : suffix) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    // Only the one character before the suffix must be a digit, which keeps "first" out but lets
    // "May 5th" through as "May 5". Whether the suffix suits the number is not tested, so "2th" is
    // accepted.
    bool digit = word[length - 3] >= '0' && word[length - 3] <= '9';
    if (digit && (suffix == "nd" || suffix == "rd" || suffix == "st" || suffix == "th")) {
      word.resize(length - 2);
      // On success the last error holds the length of the result: "21ST" gives "21" and 2. Without
      // a suffix the script gets "" and ERROR_EOD, not its text.
      set_last_error(static_cast<int>(word.size()));
      return set_return_text(call, word);
    }
  }
  set_last_error(ERROR_EOD);
  return set_return_text(call, "");
}
