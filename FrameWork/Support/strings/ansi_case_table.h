// The Windows-1252 letter case as two 256-byte tables, for loops that change
// the case of many short names (a call per character costs more than the name).
#pragma once

#include <cstddef>

namespace xString {

struct ansi_case_table_s {
  unsigned char upper[256];
  unsigned char lower[256];
};

// The tables of `ansi_upper` and `ansi_lower`, made on first use.
const ansi_case_table_s& ansi_case_table();

// count bytes of from put into `into` through one of those tables (the two
// may be the same place).
inline void map_case(char* into, const char* from, size_t count, const unsigned char* table) {
  for (size_t i = 0; i < count; ++i) into[i] = static_cast<char>(table[static_cast<unsigned char>(from[i])]);
}

}  // namespace xString
