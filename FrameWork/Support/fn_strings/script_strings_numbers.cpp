// Number conversion functions of group 4: numbers to and from their written
// forms (column letters, cell addresses, words, Roman numerals, decimal,
// hexadecimal and octal text, money, units and hexadecimal dumps).
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/script_strings.h"
#include "FrameWork/Support/fn_strings/string_slots.h"
#include "FrameWork/Support/fn_general/script_functions_binary.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_call_table.h"
#include "FrameWork/Support/strings/xstring_byte_units.h"
#include "FrameWork/Support/strings/xstring_decimal_arithmetic.h"
#include "FrameWork/Support/strings/xstring_column_letters.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "FrameWork/Support/strings/xstring_integer.h"
#include "FrameWork/Support/strings/xstring_money.h"
#include "FrameWork/Support/strings/xstring_number.h"
#include "FrameWork/Support/strings/xstring_case.h"
#include "FrameWork/Support/strings/xstring_number_format.h"
#include "FrameWork/Support/strings/xstring_number_text.h"
#include "FrameWork/Support/strings/xstring_number_words.h"
#include "FrameWork/Support/strings/xstring_number_words_data.h"
#include "FrameWork/Support/strings/xstring_roman.h"

namespace {

constexpr int WORK_LIMIT = 2097151;
// Used when the script gives no options to format_number. An options value from the script
// replaces it whole and is not combined with it.
constexpr uint32_t FORMAT_NUMBER_DEFAULT = 0x00010082;
constexpr int FLOAT_TEXT = 64;

// The ordinal form of the last word of a cardinal text.
std::string ordinal_words(const std::string& cardinal) {
  namespace words = xString::number_words;
  // Only the last word takes the ordinal form, and it may follow a space or a hyphen. "twenty-one"
  // splits into "twenty-" and "one" and gives "twenty-first".
  size_t cut = cardinal.find_last_of(" -");
  // A single word has no separator, so it is taken from position 0 and head is empty.
  size_t start = cut == std::string::npos ? 0 : cut + 1;
  std::string last = cardinal.substr(start), head = cardinal.substr(0, start);
  for (int i = 0; i < 20; ++i)
    if (last == words::units[i]) return head + words::ordinal_units[i];
  for (int i = 0; i < 8; ++i)
    if (last == words::tens[i]) return head + words::ordinal_tens[i];
  // Reached when the last word is in neither table. The ending is added to the whole text, "one
  // hundred" giving "one hundredth".
  return cardinal + "th";  // hundred, thousand, million ...
}

// Digits of one base to a 64-bit value; `top` is the largest value that may
// take one more digit. ERROR_SYNTAX or ERROR_OVERFLOW.
template <typename C>
int read_digits(const C* text, int base, uint64_t top, bool need_digit, uint64_t* value) {
  *value = 0;
  // Without need_digit an empty text passes and gives 0. The hexadecimal reader uses this, while
  // the decimal and octal ones demand a digit.
  if (need_digit && *text == 0) return ERROR_SYNTAX;
  for (; *text; ++text) {
    unsigned c = static_cast<unsigned>(*text), digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return ERROR_SYNTAX;
    // Refuses a decimal digit too large for the base, such as 8 or 9 in octal text.
    if (digit >= static_cast<unsigned>(base)) return ERROR_SYNTAX;
    // Tested before the multiplication, as the lost bits could not be seen afterwards. In base 16
    // a value above 0x0FFFFFFFFFFFFFFF already fills the top digit, so sixteen significant digits
    // pass and a seventeenth is an overflow. Leading zeros do not count towards this.
    if (*value > top) return ERROR_OVERFLOW;
    *value = *value * static_cast<unsigned>(base) + digit;
  }
  // Success needs the whole text to be digits; a space or sign anywhere ends in ERROR_SYNTAX.
  // After an error *value may hold a partial number, which integer_text clears.
  return 0;
}

// A numeric text of the portion functions: digits, thousands commas each
// followed by three digits, one point, a leading '-' or enclosing
// parentheses.
bool is_accounting_number(const std::string& text) {
  size_t i = 0, end = text.size();
  // The parentheses count only as a pair around the whole text. "(1,234.5)" is then scanned from
  // index 1 up to index 8, where the closing one stands.
  bool paren = end >= 2 && text[0] == '(' && text[end - 1] == ')';
  if (paren) ++i, --end;
  if (i < end && text[i] == '-') {
    // Parentheses already mark the number as negative, so "(-5)" is refused.
    if (paren) return false;
    ++i;
  }
  bool point = false, digit = false;
  for (; i < end; ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else if (c == ',' && !point && digit) {
      // Looks ahead from the comma for exactly three digits: "1,234" passes, "1,23" and "1,2345"
      // do not. Digits before the first comma are not counted, so "1234,567" passes as well.
      for (size_t k = 1; k <= 3; ++k)
        if (i + k >= end || text[i + k] < '0' || text[i + k] > '9') return false;
      if (i + 4 < end && text[i + 4] >= '0' && text[i + 4] <= '9') return false;
    } else {
      return false;
    }
  }
  // At least one digit is required, which refuses "", "-", "." and "()". Both ".5" and "5." are
  // accepted.
  return digit;
}

}  // namespace

// The codes between the used ones that the dispatcher routes here: an empty
// ANSI string, no parameter read.
int script::hex_char_to_integer(sp_call_s* call) { return set_return_value(call, ""); }

// ---- Column letters and cell addresses ----

int script::alpha_to_integer(sp_call_s* call) {
  std::string text;
  int n = 0;
  int result = string_copied(call, &n, 127, &text);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  int value = 0;
  result = xString::alpha_to_int(text.c_str(), &value);
  // The value is set to -1 after a failure, whatever the converter left in it, and the code goes
  // to the last error.
  if (result < 0) {
    set_last_error(result);
    value = -1;
  }
  return set_return_value(call, value);
}

int script::integer_to_alpha(sp_call_s* call) {
  int n = 0, value = 0, lower = 0;
  int result = get_parameter(call, &n, &value);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &lower)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  char out[16] = "";
  xString::int_to_alpha(value, out);
  // Adding 32 turns an ASCII capital into its small letter, 'A' (65) into 'a' (97).
  if (lower)
    for (char* p = out; *p; ++p)
      if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p + 32);
  return set_return_value(call, out);
}

// The address of the cell-address functions, read with its limit: a
// parameter error, or 0 with the conversion's own code in *failure.
int script::cell_address_argument(sp_call_s* call, int* row, int* column, int* failure) {
  std::string address;
  int n = 0;
  int result = string_copied(call, &n, 255, &address);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  *failure = xString::cell_address_to_index(address.c_str(), row, column);
  if (*failure < 0) set_last_error(*failure);
  return 0;
}

int script::cell_address_get_column(sp_call_s* call) {
  int row = -1, column = -1, failure = 0;
  int result = cell_address_argument(call, &row, &column, &failure);
  if (result < 0) return result;
  // An address that could not be converted gives -1, with the reason already stored by
  // cell_address_argument.
  return set_return_value(call, failure < 0 ? -1 : column);
}

int script::cell_address_get_row(sp_call_s* call) {
  int row = -1, column = -1, failure = 0;
  int result = cell_address_argument(call, &row, &column, &failure);
  if (result < 0) return result;
  return set_return_value(call, failure < 0 ? -1 : row);
}

int script::cell_address_to_index(sp_call_s* call) {
  int row = -1, column = -1, failure = 0;
  int result = cell_address_argument(call, &row, &column, &failure);
  if (result < 0) return result;
  // A failed conversion gives an empty cluster, so the script finds neither key and must look at
  // the last error.
  if (failure < 0) return set_empty_cluster(call);
  // The cluster is built by two calls, and an error from the first must end the method before the
  // second is made.
  if ((result = set_return_cluster_pair(call, "Row", row)) < 0) return result;
  return set_return_cluster_pair(call, "Col", column);
}

int script::cell_index_to_address(sp_call_s* call) {
  int n = 0, row = 0, column = 0;
  int result = get_parameter(call, &n, &row);
  if (result < 0) return result;
  if ((result = get_parameter(call, &n, &column)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // Negative indexes are refused before int_to_alpha sees them, with an empty text and
  // ERROR_SYNTAX.
  if (row < 0 || column < 0) {
    return sl_strings::empty_text_with_error(*this, call, ERROR_SYNTAX);
  }
  char letters[16] = "", out[32];
  xString::int_to_alpha(column, letters);
  // Rows count from 0 in the script and from 1 in the address, so row 4 is written as 5 after the
  // letters. At most 15 letters and 11 characters of number fit in the 32 bytes.
  std::snprintf(out, sizeof out, "%s%d", letters, row + 1);
  return set_return_value(call, out);
}

// ---- Words and numerals ----

int script::cardinal_to_integer(sp_call_s* call) {
  std::string text;
  int n = 0;
  int result = string_copied(call, &n, 127, &text);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  unsigned long long value = 0;
  result = xString::cardinal_string_to_int(text.c_str(), &value);
  // Values up to 4294967295 are accepted although the script receives a signed 32-bit number. The
  // bits are kept, so 3000000000 arrives as -1294967296, and a larger number is an overflow.
  if (result >= 0 && value > 0xFFFFFFFFull) result = ERROR_OVERFLOW;
  if (result < 0) {
    set_last_error(result);
    value = 0;
  }
  return set_return_value(call, static_cast<int>(static_cast<uint32_t>(value)));
}

int script::integer_to_cardinal(sp_call_s* call) {
  int n = 0, value = 0;
  int result = get_parameter(call, &n, &value);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  char out[256] = "";
  // The value is widened with its sign before it becomes unsigned, so the converter receives -1 as
  // 18446744073709551615. A refusal there gives an empty text with its code.
  result = xString::int_to_cardinal_string(static_cast<unsigned long long>(static_cast<int64_t>(value)), out);
  if (result < 0) {
    return sl_strings::empty_text_with_error(*this, call, result);
  }
  return set_return_value(call, out);
}

int script::integer_to_ordinal(sp_call_s* call) {
  int n = 0, value = 0, numeric = 0;
  int result = get_parameter(call, &n, &value);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &numeric)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // With numeric set the result is digits with an ending, and the words and their tables are not
  // used.
  if (numeric) {
    char out[32];
    xString::int_to_ordinal_number(value, out);
    return set_return_value(call, out);
  }
  char cardinal[256] = "";
  result = xString::int_to_cardinal_string(static_cast<unsigned long long>(static_cast<int64_t>(value)), cardinal);
  if (result < 0) {
    return sl_strings::empty_text_with_error(*this, call, result);
  }
  // Zero is answered directly and does not go through the word tables. Other values turn the last
  // word of their cardinal, as in "forty-two" to "forty-second".
  return set_return_text(call, value == 0 ? std::string("zeroth") : ordinal_words(cardinal));
}

int script::integer_to_roman(sp_call_s* call) {
  int n = 0, value = 0, lower = 1;
  int result = get_parameter(call, &n, &value);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &lower)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // The range is tested before the conversion because numeral has only 16 bytes. Anything outside
  // 1 to 99 gives an empty text and ERROR_EOD.
  if (value < 1 || value > 99) {
    return sl_strings::empty_text_with_error(*this, call, ERROR_EOD);
  }
  char numeral[16];
  xString::int_to_roman(value, numeral);
  // Capitals are produced only when the script passes 0, since lower starts as 1.
  if (!lower) xString::make_upper_case(numeral);
  return set_return_value(call, numeral);
}

int script::roman_to_integer(sp_call_s* call) {
  std::string text;
  int n = 0;
  int result = string_copied(call, &n, 127, &text);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  int value = 0;
  // Only a result of exactly 0 counts as success. Any other code is replaced by ERROR_EOD, and the
  // value is 0.
  if (xString::roman_to_int(text.c_str(), &value) == 0) return set_return_value(call, value);
  set_last_error(ERROR_EOD);
  return set_return_value(call, 0);
}

// ---- Decimal, hexadecimal and octal text ----

int script::decimal_to_float(sp_call_s* call) {
  int n = 0, scientific = 0;
  char* text = nullptr;
  wchar16* wtext = nullptr;
  int result = get_parameter_string(call, &n, &text, &wtext);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &scientific)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  double value = 0.0;
  result = text ? xString::decimal_to_float(text, &value, scientific) : xString::decimal_to_float(wtext, &value, scientific);
  // Whatever code the converter gives, the script sees ERROR_SYNTAX. The value is reset so that no
  // partly read number is returned.
  if (result < 0) {
    set_last_error(ERROR_SYNTAX);
    value = 0.0;
  }
  return set_return_value(call, value);
}

// Reads a number text of either kind with an optional prefix and sign.
int script::integer_text(sp_call_s* call, int base, uint64_t* value) {
  // Callers pass base 10, 16 or 8; any base other than the first two is read as octal. A sign is
  // accepted in decimal only, and a prefix in hexadecimal only.
  int n = 0;
  char* text = nullptr;
  wchar16* wtext = nullptr;
  *value = 0;
  int result = get_parameter_string(call, &n, &text, &wtext);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  std::u16string wide;
  if (text)
    for (const char* p = text; *p; ++p) wide.push_back(static_cast<unsigned char>(*p));
  else
    wide = wtext;
  const char16_t* p = wide.c_str();
  if (base == 10) {
    bool negative = *p == '-';
    if (negative) ++p;
    // A lone "-" fails here, because the sign has been skipped and a digit is still required.
    result = read_digits(p, 10, 0x1999999999999999ull, true, value);
    // Negation is done on the unsigned value, so "-5" gives 0xFFFFFFFFFFFFFFFB, the 64-bit pattern
    // of -5.
    if (result == 0 && negative) *value = 0 - *value;
  } else if (base == 16) {
    // The prefix is optional, so "0x1F" and "1F" both give 31. As no digit is demanded in this
    // base, "0x" alone gives 0.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
    result = read_digits(p, 16, 0x0FFFFFFFFFFFFFFFull, false, value);
  } else {
    // With this limit an octal result reaches at most 0x7FFFFFFFFFFFFFFF; a further digit after
    // 0x1000000000000000 is an overflow.
    result = read_digits(p, 8, 0x0FFFFFFFFFFFFFFFull, true, value);
  }
  // Bad text is not passed on as a failure. The caller gets 0 as its result and as its value, and
  // the script tells "0" from nonsense by the last error.
  if (result < 0) {
    set_last_error(result);
    *value = 0;
  }
  return 0;
}

int script::decimal_to_integer(sp_call_s* call) {
  uint64_t value = 0;
  int result = integer_text(call, 10, &value);
  // A negative result means a parameter error here, since integer_text has already turned
  // unreadable text into 0.
  return result < 0 ? result : set_return_value(call, value);
}

int script::hex_to_integer(sp_call_s* call) {
  uint64_t value = 0;
  int result = integer_text(call, 16, &value);
  return result < 0 ? result : set_return_value(call, value);
}

int script::octal_to_integer(sp_call_s* call) {
  uint64_t value = 0;
  int result = integer_text(call, 8, &value);
  return result < 0 ? result : set_return_value(call, value);
}

int script::text_to_integer(sp_call_s* call) {
  // The text is read where it lies: nothing after the read can move or
  // change it. (The usual call, one ANSI text within the limit, at once.)
  if (call != nullptr && call->parameter[0].type == VP_BASE_ASTRING && call->parameter[1].type == SP_TYPE_END)
      [[likely]] {
    const char* const text = sl_strings::ansi_text(*this, call->parameter[0]);
    // Looks at no more than 128 bytes, enough to know whether the text is within the limit of 127.
    // A longer one falls through to the general path, where string_read applies the same limit.
    if (strnlen(text, 128) <= 127) [[likely]] {
      unsigned long long value = 0;
      const int result = xString::text_to_int(text, &value);
      if (result < 0) [[unlikely]] {
        set_last_error(result);
        value = 0;
      }
      // The unsigned result is passed on as signed with the same bits, as on the general path
      // below.
      return sl_strings::int_result(*this, call, static_cast<int64_t>(value));
    }
  }
  int n = 0;
  std::string_view text;
  int result = string_read(call, &n, 127, &text);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  unsigned long long value = 0;
  // Only the pointer is passed, so the view must end in a NUL that the converter can find.
  result = xString::text_to_int(text.data(), &value);
  if (result < 0) {
    set_last_error(result);
    value = 0;
  }
  return set_return_value(call, static_cast<int64_t>(value));
}

// ---- Floats, money and formatted numbers ----

int script::float_to_string(sp_call_s* call) {
  int n = 0, decimals = 0;
  // A parameter that is neither a float nor an integer is read as a double for its error code,
  // which becomes the result.
  if (!is_base_type_float(call, n) && !is_base_type_integer(call, n)) {
    double ignored;
    return get_parameter(call, &n, &ignored);
  }
  // The type and the raw 64 bits are taken while n still points at the parameter, because the read
  // below moves n on.
  bool integer = is_base_type_integer(call, n);
  int64_t whole = call->parameter[n].integer_value;
  double value = 0.0;
  get_parameter(call, &n, &value);
  if (!is_last_parameter(call, n)) {
    int result = get_parameter(call, &n, &decimals);
    // A decimals value that cannot be read is reported as SP_ERROR_EXTRA, the same code as for a
    // surplus parameter, and not with the reader's own code.
    if (result < 0) return SP_ERROR_EXTRA;
  }
  if (check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (integer) {
    // All 64 bits of an integer are kept: no detour through a float.
    std::string out = std::to_string(whole);
    // An integer has no fraction, so the decimals are written as zeros: 7 with 2 gives "7.00". A
    // count below 0 or above 10 is taken as 10, and 0 leaves out the point too.
    if (decimals != 0) out += "." + std::string(static_cast<size_t>(decimals < 0 || decimals > 10 ? 10 : decimals), '0');
    return set_return_text(call, out);
  }
  char out[FLOAT_TEXT] = "";
  int result = xString::float_to_string(value, out, decimals);
  if (result < 0) {
    return sl_strings::empty_text_with_error(*this, call, result);
  }
  return set_return_value(call, out);
}

int script::formatted_money_to_number(sp_call_s* call) {
  std::string text;
  int n = 0;
  int result = string_copied(call, &n, 255, &text);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // The output gets the length of the input and one byte for the terminator. It is returned
  // through c_str(), so the unused zero bytes behind the result are not part of the value.
  std::string out(text.size() + 1, '\0');
  result = xString::money_to_number(text.data(), out.data());
  if (result < 0) {
    return sl_strings::empty_text_with_error(*this, call, result);
  }
  return set_return_value(call, out.c_str());
}

int script::format_number_with_comma(sp_call_s* call) {
  std::string text;
  int n = 0;
  int result = string_copied(call, &n, 255, &text);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // Commas lengthen the text, so the room is doubled: "1234567" gets 16 bytes and its grouped form
  // needs 10.
  std::string out(text.size() * 2 + 2, '\0');
  result = xString::number_with_comma(text.data(), out.data());
  if (result < 0) {
    return sl_strings::empty_text_with_error(*this, call, result);
  }
  return set_return_value(call, out.c_str());
}

int script::remove_trailing_zeros(sp_call_s* call) {
  std::string text;
  int n = 0;
  int result = string_copied(call, &n, 127, &text);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  // No output buffer is given, so the result is read back from text itself. c_str() ends it at the
  // terminator, whatever size the string object still has.
  xString::money_remove_trailing_zeros(text.data(), nullptr);
  return set_return_value(call, text.c_str());
}

// GetNumericDecimalPortion and GetNumericWholePortion.
int script::numeric_portion(sp_call_s* call, bool decimals) {
  int n = 0, error = 0;
  const char* given = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  std::string text(given);
  // The length and the form are checked before the formatting is stripped, so the stripper gets at
  // most 64 characters of a shape known to be a number.
  if (text.size() > 64) {
    return sl_strings::empty_text_with_error(*this, call, ERROR_RANGE);
  }
  if (!is_accounting_number(text)) {
    return sl_strings::empty_text_with_error(*this, call, ERROR_SYNTAX);
  }
  std::string plain(text.size() + 2, '\0');
  xString::sm_strip_format_accounting(text.data(), plain.data());
  // The buffer was made larger than needed; it is cut to the real length because the searches and
  // size tests below use the string's own size.
  plain.resize(std::strlen(plain.c_str()));
  // Leading zeros go after a sign too, one kept before the point.
  size_t digits_at = !plain.empty() && plain[0] == '-' ? 1 : 0;
  while (plain.size() > digits_at + 1 && plain[digits_at] == '0' && plain[digits_at + 1] != '.') plain.erase(digits_at, 1);
  size_t point = plain.find('.');
  // Without a point the decimal part is empty and the whole part is the full text. From "-12.50"
  // the parts are "-12" and "50".
  std::string part = decimals ? (point == std::string::npos ? "" : plain.substr(point + 1))
                              : plain.substr(0, point);
  // The digit count leaves out a minus sign, so "-12" counts 2. It goes into the last error as a
  // second result, and a positive value there means success.
  int digits = static_cast<int>(part.size()) - (!part.empty() && part[0] == '-' ? 1 : 0);
  set_last_error(digits);
  return set_return_text(call, part);
}

int script::get_numeric_decimal_portion(sp_call_s* call) { return numeric_portion(call, true); }
int script::get_numeric_whole_portion(sp_call_s* call) { return numeric_portion(call, false); }

int script::format_number(sp_call_s* call) {
  int n = 0;
  uint32_t options = FORMAT_NUMBER_DEFAULT;
  std::string source;
  char printed[64];
  if (is_base_type_integer(call, n)) {
    // The integer is printed from its 64 stored bits, without passing through a float that could
    // lose digits.
    std::snprintf(printed, sizeof printed, "%" PRId64, call->parameter[n].integer_value);
    source = printed;
    // The value was taken straight from the parameter array, so n has to be moved on by hand;
    // otherwise the same parameter would be read again as the options.
    ++n;
  } else if (is_base_type_float(call, n)) {
    // Floats enter the formatter with nine decimals, 2.5 as "2.500000000", and the options then
    // decide the final look.
    std::snprintf(printed, sizeof printed, "%1.9f", call->parameter[n].float_value);
    source = printed;
    ++n;
  } else {
    int result = string_copied(call, &n, 255, &source);
    if (result < 0) {
      set_parameter_error(n, "parameter must be float, string or int");
      return result;
    }
  }
  int result = get_optional_parameter(call, &n, &options);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  char out[512] = "";
  result = xString::format_number(source.c_str(), out, options);
  // A failed format still returns what out holds, which is an empty text if nothing was written.
  if (result < 0) set_last_error(result);
  return set_return_value(call, out);
}

// ---- Byte counts ----

int script::binary_units_arguments(sp_call_s* call, uint64_t* value, int* options) {
  int n = 0;
  // The options are read as an unsigned word, so all 32 bits can be given, and handed on as an int
  // because the converters take that type.
  uint32_t word = 0;
  int result = get_parameter(call, &n, value);
  if (result < 0) return result;
  if ((result = get_optional_parameter(call, &n, &word)) < 0) return result;
  *options = static_cast<int>(word);
  return check_last_parameter(call, n);
}

int script::integer_to_binary_combo(sp_call_s* call) {
  uint64_t value = 0;
  int options = 0;
  int result = binary_units_arguments(call, &value, &options);
  if (result < 0) return result;
  char out[160] = "";
  result = xString::int_to_binary_combo(value, out, options);
  // A failure is recorded but does not end the call: the script receives the contents of out,
  // which started as an empty text.
  if (result < 0) set_last_error(result);
  return set_return_value(call, out);
}

int script::integer_to_binary_units(sp_call_s* call) {
  uint64_t value = 0;
  int options = 0;
  int result = binary_units_arguments(call, &value, &options);
  if (result < 0) return result;
  char out[128] = "";
  result = xString::int_to_binary_units(value, out, options);
  if (result < 0) set_last_error(result);
  return set_return_value(call, out);
}

// ---- Byte buffers in hexadecimal ----

// The data of the HexBuffer functions: a string (its bytes before the NUL),
// a variable, or (when handles are allowed) a Data Object. *known is false
// for a handle that names no Data Object.
int script::hex_data_argument(sp_call_s* call, bool handles, const uint8_t** data, int64_t* length, bool* known) {
  sl_byte_area_s area{};
  // The choice of reader decides whether a handle may stand for a Data Object. An unknown handle
  // is reported through *known and not as an error, so callers can check the remaining parameters
  // first.
  int result = handles ? binary_object_or_read_view(call, 0, &area) : binary_read_view(call, 0, &area);
  if (result < 0) return result;
  sl_binary::apply_string_rule(&area);
  *data = area.data;
  *length = area.length;
  *known = !area.is_handle || area.object != nullptr;
  return 0;
}

int script::hex_buffer_to_block(sp_call_s* call) {
  const uint8_t* data = nullptr;
  int64_t length = 0;
  bool known = true;
  int result = hex_data_argument(call, true, &data, &length, &known);
  if (result < 0) return result;
  // Reading resumes at index 1 because hex_data_argument took the data from index 0 without moving
  // a counter.
  int n = 1, count = 0, first = 0, options = 0;
  if ((result = get_optional_parameter(call, &n, &count)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &first)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &options)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (!known) {
    return sl_strings::empty_text_with_error(*this, call, static_cast<int>(0x80000006u));
  }
  // A count of 1 or less, or none given, means all the data, capped at WORK_LIMIT. Asking for a
  // single byte therefore dumps the whole buffer.
  if (count <= 1) count = static_cast<int>(length > WORK_LIMIT ? WORK_LIMIT : length);
  if (count > length || count < 0) {
    return sl_strings::empty_text_with_error(*this, call, ERROR_RANGE);
  }
  // Estimates the dump at three characters a byte and 10000 for the rest, in 64 bits so that a
  // large count cannot wrap. The largest count that passes is 695717.
  if (int64_t{count} * 3 + 10000 > WORK_LIMIT) {
    return sl_strings::empty_text_with_error(*this, call, ERROR_OVERFLOW);
  }
  std::string out(WORK_LIMIT + 1, '\0');
  result = xString::hex_dump(reinterpret_cast<const char*>(data), out.data(), count, options, first, WORK_LIMIT + 1);
  if (result < 0) {
    return sl_strings::empty_text_with_error(*this, call, result);
  }
  return set_return_value(call, out.c_str());
}

int script::hex_buffer_to_byte_string(sp_call_s* call) {
  const uint8_t* data = nullptr;
  int64_t length = 0;
  bool known = true;
  int result = hex_data_argument(call, true, &data, &length, &known);
  if (result < 0) return result;
  // The length is capped before it becomes an int, and serves as the count when the script gives
  // none.
  int n = 1, group = 0, count = static_cast<int>(length > INT32_MAX ? INT32_MAX : length);
  if ((result = get_optional_parameter(call, &n, &group)) < 0) return result;
  if ((result = get_optional_parameter(call, &n, &count)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (!known) {
    set_last_error(static_cast<int>(0x80000006u));
    set_last_error("Invalid Data Object Handle");
    return set_return_value(call, "");
  }
  // At least two bytes are needed, and count may not exceed the data, since the loop below reads
  // data[i] without a further test.
  if (count < 2 || count > length) {
    return sl_strings::empty_text_with_error(*this, call, ERROR_RANGE);
  }
  // Three characters for each byte, one for each group gap and 100 spare must stay within the
  // limit. A group of 0 or less means no groups, which also avoids a division by zero.
  if ((group > 0 ? count / group : 0) + int64_t{count} * 3 + 100 > WORK_LIMIT) {
    return sl_strings::empty_text_with_error(*this, call, ERROR_OVERFLOW);
  }
  std::string out;
  char pair[4];
  for (int i = 0; i < count; ++i) {
    // Two digits, a space and the terminator fill pair exactly.
    std::snprintf(pair, sizeof pair, "%02X ", data[i]);
    out += pair;
    // A second space parts the groups but is not added after the last byte. Bytes 01 02 03 04 in
    // groups of 2 give "01 02  03 04 ", with the single space of the last byte left in place.
    if (group > 0 && (i + 1) % group == 0 && i + 1 < count) out += ' ';
  }
  return set_return_text(call, out);
}

int script::hex_buffer_to_string(sp_call_s* call) {
  const uint8_t* data = nullptr;
  int64_t length = 0;
  bool known = true;
  // Handles are not accepted here, so known is passed only to satisfy the shared reader and is not
  // tested.
  int result = hex_data_argument(call, false, &data, &length, &known);
  if (result < 0) return result;
  int n = 1, count = static_cast<int>(length > INT32_MAX ? INT32_MAX : length);
  if ((result = get_optional_parameter(call, &n, &count)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  if (count < 2 || count > length) {
    return sl_strings::empty_text_with_error(*this, call, ERROR_RANGE);
  }
  // Two digits a byte and 10 spare must fit, so up to 1048570 bytes are converted.
  if (int64_t{count} * 2 + 10 > WORK_LIMIT) {
    return sl_strings::empty_text_with_error(*this, call, ERROR_OVERFLOW);
  }
  std::string out(static_cast<size_t>(count) * 2 + 1, '\0');
  xString::hex_buffer_to_string(data, out.data(), count);
  return set_return_value(call, out.c_str());
}

int script::hex_to_buffer(sp_call_s* call) {
  int n = 0, error = 0;
  const char* text = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  // The digits are copied before the write pointer is asked for, so writing to the target cannot
  // change the text being read.
  std::string hex(text);
  int size = 0;
  void* buffer = get_parameter_write_pointer(call, &n, &size);
  // With a null pointer, size may carry the reason as a negative code. Otherwise the buffer
  // parameter counts as missing.
  if (buffer == nullptr) return size < 0 ? size : SP_ERROR_MISSING;
  int result = check_last_parameter(call, n);
  if (result < 0) return result;
  if (size <= 0) {
    set_last_error(ERROR_RANGE);
    // An empty target gives the range code both as the last error and as the value, and the
    // converter is not called.
    return set_return_value(call, static_cast<uint32_t>(ERROR_RANGE));
  }
  result = xString::hex_to_buffer(hex.c_str(), static_cast<unsigned char*>(buffer), size);
  // The converter's result is the value itself. A negative code is returned as its unsigned bits
  // and is not stored as the last error here, so a script has to test the value.
  return set_return_value(call, static_cast<uint32_t>(result));
}
