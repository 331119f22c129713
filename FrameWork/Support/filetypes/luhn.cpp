// Luhn check digits over digit strings and letter-converted identifiers.
#include "FrameWork/Support/filetypes/luhn.h"

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"

// Checks identifiers by their last character. valid_string splits that character off, sends a
// payload holding any non-digit through convert_to_numbers, and compares it with the digit
// get_check_code computes for the rest. The functions keep no state, and a negative result is an
// error code.
int luhn::get_check_code(const char* payload) {
  if (!payload || !*payload) return ERROR_SYNTAX;
  size_t length = std::strlen(payload);
  int sum = 0;
  bool doubled = true;  // the last digit is doubled
  for (size_t i = length; i-- > 0; doubled = !doubled) {
    char c = payload[i];
    if (c < '0' || c > '9') return ERROR_SYNTAX;
    int digit = c - '0';
    if (doubled) {
      digit *= 2;
      if (digit > 9) digit -= 9;  // the sum of the product's two digits
    }
    sum += digit;
  }
  // The outer % 10 turns 10 into 0 when the sum is a multiple of ten. For "18", 8 doubles to 16
  // and counts as 7, 1 is added, and the sum 8 gives check digit 2.
  return (10 - sum % 10) % 10;
}

int luhn::convert_to_numbers(const char* text, char* output, int capacity) {
  if (!text || !output) return ERROR_EOD;
  size_t length = std::strlen(text);
  size_t room = capacity > 0 ? size_t(capacity) : 2 * length;
  size_t at = 0;
  for (size_t i = 0; i < length; i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    bool digit = c >= '0' && c <= '9';
    size_t need = digit ? 1 : 2;
    // The extra 1 holds a byte back for the NUL: a room of 4 takes "A1" as "101" but refuses "AB".
    if (at + need + 1 > room) return ERROR_EOD;
    if (digit) {
      output[at++] = char(c);
    } else {
      unsigned v = (unsigned(c) - 55u) & 0xFFu;
      output[at++] = char('0' + v / 10);
      output[at++] = char('0' + v % 10);
    }
  }
  if (at + 1 > room) return ERROR_EOD;
  output[at] = 0;
  return 0;
}

int luhn::valid_string(const char* text) {
  if (!text) return ERROR_EOD;
  size_t length = std::strlen(text);
  if (length >= 257) return ERROR_CONDITION;
  if (length < 2) return ERROR_EOD;
  std::string payload(text, length - 1);
  char check = text[length - 1];
  bool digits = payload.find_first_not_of("0123456789") == std::string::npos;
  if (!digits) {
    std::string converted(2 * payload.size() + 1, '\0');
    int result = convert_to_numbers(payload.c_str(), converted.data(), int(2 * payload.size()));
    if (result < 0) return result;
    payload.assign(converted.c_str());
  }
  int code = get_check_code(payload.c_str());
  // A payload that cannot be summed counts as a mismatch, not as an error.
  if (code < 0) return 0;
  return check == char('0' + code) ? 1 : 0;
}
