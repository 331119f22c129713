// The operator table of the token scanner: each code with its operator text
// (empty for a code that has none) and its name.
#pragma once
#include <cstdint>

namespace xString::operator_detail {

struct operator_entry {
  uint16_t code;
  const char* text;
  const char* name;
};

extern const operator_entry operator_table[];
extern const int operator_count;

}  // namespace xString::operator_detail
