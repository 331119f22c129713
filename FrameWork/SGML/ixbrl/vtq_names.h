// The tables of VTQ code-kind and parameter-kind names.
#pragma once
#include <cstdint>

namespace vtq_names {

struct code_name {
  uint32_t code;
  const char* long_name;   // level-number style
  const char* short_name;
  const char* long_level;  // high/mid/low style; null when the code has one name
  const char* short_level;
};
extern const code_name code_names[];
extern const int code_name_count;

// By parameter kind 1 to 11; entry 0 is null.
extern const char* const parameter_names[];

}  // namespace vtq_names
