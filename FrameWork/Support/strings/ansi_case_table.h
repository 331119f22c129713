// The Windows-1252 letter case as two 256-byte tables, for loops that change
// the case of many short names (a call per character costs more than the name).
#pragma once

namespace xString {

struct ansi_case_table_s {
  unsigned char upper[256];
  unsigned char lower[256];
};

// The tables of `ansi_upper` and `ansi_lower`, made on first use.
const ansi_case_table_s& ansi_case_table();

}  // namespace xString
