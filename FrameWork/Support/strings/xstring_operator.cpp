// Operator look-ups of the token scanner: the operator that starts a text,
// and a code's operator text or name, all driven by the operator table.
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_next_word.h"
#include "FrameWork/Support/strings/xstring_operator_data.h"

namespace xString {

namespace {

using operator_detail::operator_count;
using operator_detail::operator_table;

// The table entries by first character, so that a look-up compares only the
// few operators that can match.
struct operator_index {
  static constexpr int most_per_character = 8;
  uint8_t entries[128][most_per_character];
  uint8_t count[128];

  operator_index() : entries{}, count{} {
    for (int i = 0; i < operator_count; ++i) {
      const unsigned char first = static_cast<unsigned char>(operator_table[i].text[0]);
      // "." is a member operator by name only: a look-up never yields it.
      if (first == 0 || first >= 128 || operator_table[i].code == NW_RESULT_MEMBER) continue;
      if (count[first] < most_per_character) entries[first][count[first]++] = static_cast<uint8_t>(i);
    }
  }
};

const operator_index& index() {
  static const operator_index built;
  return built;
}

int operator_of_length(const char* text, size_t length) {
  if (text == nullptr) return 0;
  const unsigned char first = static_cast<unsigned char>(text[0]);
  if (first == 0 || first >= 128) return 0;
  const operator_index& ix = index();
  for (int k = 0; k < ix.count[first]; ++k) {
    const auto& entry = operator_table[ix.entries[first][k]];
    // The entry's own NUL stops the comparison before a short text ends.
    if (std::strlen(entry.text) == length && std::strncmp(entry.text, text, length) == 0) return entry.code;
  }
  return 0;
}

const operator_detail::operator_entry* find_code(uint32_t code) {
  code &= WP_RESULT_MASK;
  for (int i = 0; i < operator_count; ++i) {
    if (operator_table[i].code == code) return &operator_table[i];
  }
  return nullptr;
}

int write_or_empty(const char* value, char* output) {
  if (output == nullptr) return ERROR_PARAMETER;
  if (value == nullptr || value[0] == 0) {
    output[0] = 0;
    return ERROR_SOFT;
  }
  std::strcpy(output, value);
  return 0;
}

}  // namespace

int is_program_operator_1(const char* text) { return operator_of_length(text, 1); }
int is_program_operator_2(const char* text) { return operator_of_length(text, 2); }
int is_program_operator_3(const char* text) { return operator_of_length(text, 3); }

int operator_to_string(uint32_t code, char* output) {
  const auto* entry = find_code(code);
  return write_or_empty(entry ? entry->text : nullptr, output);
}

int operator_to_type_string(uint32_t code, char* output) {
  const auto* entry = find_code(code);
  return write_or_empty(entry ? entry->name : nullptr, output);
}

}  // namespace xString
