// decimal: a fixed-point amount with a 64-bit whole part and up to seven
// decimal digits of fraction, exact addition, and a text form with
// thousands commas and parentheses for negative amounts.
#pragma once
#include <cstdint>

constexpr uint32_t DECIMAL_FRACTION_MASK = 0x00FFFFFF;
constexpr uint32_t DECIMAL_PRECISION_MASK = 0x07000000;
constexpr int DECIMAL_PRECISION_SHIFT = 24;
constexpr uint32_t DECIMAL_NEGATIVE = 0x10000000;
// Text form flags.
constexpr int DECIMAL_COMMAS = 0x1;
constexpr int DECIMAL_PARENTHESES = 0x10;
// Text form: up to 20 digits, a sign, commas, a point, 7 digits, parentheses.
constexpr int DECIMAL_TEXT_SIZE = 48;

struct decimal_s {
  int64_t whole;
  uint32_t fraction;
};

class decimal {
 public:
  decimal();
  // `value` may point at `own`: a copy would point into its source.
  decimal(const decimal&) = delete;
  decimal& operator=(const decimal&) = delete;
  int set_precision(int precision);
  int set(int64_t value, int scale);
  int set(int value, int scale) { return set(static_cast<int64_t>(value), scale); }
  int add(const decimal_s* value);
  int add(const decimal* value) { return add(value->value); }
  int add(int64_t value);
  int add(int value) { return add(static_cast<int64_t>(value)); }
  int set_string(const char* text, int flags);
  int get_string(char* buffer, int flags) const;

  decimal_s* value;
  decimal_s own;
  int32_t precision;
};
