// The steps every value check shares (library-internal): the required and
// length tests with their truncation rule, the reason message, and the
// character check. Each answers -1 when the step passes, else the result
// the check returns.
#pragma once
#include <cstring>
#include <string_view>

#include "Modules/EDGAR/submission/validation.h"

namespace value_checks {

constexpr int PASS = -1;

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_alpha(char c) { return is_upper(c) || (c >= 'a' && c <= 'z'); }
constexpr bool is_alnum(char c) { return is_digit(c) || is_alpha(c); }
constexpr char to_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
inline bool all_digits(std::string_view text) {
  for (char c : text)
    if (!is_digit(c)) return false;
  return true;
}

// The value's length, never past the record's buffer.
inline size_t value_length(const qvxedgar_validate_s* record) {
  return strnlen(record->value, qvxedgar_validate_s::VALUE_SIZE - 1);
}

// Step 1: empty value. 6023 when required, else 0; PASS for a value.
int required(qvxedgar_validate_s* record);
// Step 2: a value longer than limit: message (6022, 6025 or 6021 with a
// reason) and the cut when no log is attached or truncate is 1.
int length(qvxedgar_validate_s* record, size_t limit, int message_id = 6022);
// Cuts the value to limit under the truncation rule.
void cut(qvxedgar_validate_s* record, size_t limit);
// 6021 with the reason text.
int reason(qvxedgar_validate_s* record, const char* reason_text);
// 6022 / 6025 with the limit.
int too_long(qvxedgar_validate_s* record, size_t limit, int message_id);
// 6024 for one character at a position counted from 1.
int bad_character(qvxedgar_validate_s* record, unsigned char c, size_t position);
// 6026 as a warning, severity put back to 0 afterwards.
int warning(qvxedgar_validate_s* record, const char* reason_text);
// Step 4: the character check, with optional further refused characters;
// 0 when every character passes (scans alternate_text when asked).
int characters(qvxedgar_validate_s* record, const char* also_refused = nullptr);
// Required test then length test: PASS to go on.
int required_and_length(qvxedgar_validate_s* record, size_t limit, int message_id = 6022);

}  // namespace value_checks
