// Luhn (mod 10) check digits, with letters turned into two-digit numbers
// first, as ISIN security identifiers are checked.
#pragma once

class luhn {
 public:
  // The check digit 0 to 9 of a payload of digits; ERROR_SYNTAX when it is
  // empty or holds anything but 0 to 9.
  static int get_check_code(const char* payload);
  // Digits are copied, every other character c becomes the two digits of
  // (c - 55) mod 256 ("A" -> "10"). capacity 0 means twice the text length.
  // 0, or ERROR_EOD when the output and its NUL do not fit.
  static int convert_to_numbers(const char* text, char* output, int capacity);
  // 1 when the text's last character is the right check digit for the rest,
  // 0 when not, else an error (ERROR_CONDITION for 257 bytes or more,
  // ERROR_EOD for a text without payload).
  static int valid_string(const char* text);
};
