// Constant tables behind the character-set conversions: Windows-1252, the
// best-fit and substitution lists and the names of the known encodings.
#pragma once
#include <cstdint>

namespace unicode::tables {

struct code_pair {
  uint32_t from;
  uint32_t to;
};

extern const char16_t windows_1252[128];  // bytes 0x80-0xFF; 0 = no character
extern const code_pair best_fit[];        // ended by a zero "from"
extern const code_pair substitutions[];   // ended by a zero "from"

extern const char* const encoding_names[];  // by index
extern const int encoding_name_count;

}  // namespace unicode::tables
