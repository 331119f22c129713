// The fixed name tables of the transformation rules: each row a name and
// its code.
#pragma once
#include <cstdint>

namespace xm_names {

constexpr int EXCHANGE_ROWS = 21;
constexpr int FILER_CATEGORY_ROWS = 5;
constexpr int STATE_ROWS = 73;
constexpr int COUNTRY_ROWS = 356;
constexpr int EDGAR_ROWS = 369;

// A row: where its name starts in the table's block of names, and its code.
struct code_row_s {
  int32_t name;
  char code[32];
};

// A table laid out when the program is compiled: its names in one block of
// text, each ended by a NUL, and rows holding offsets into it, so that the
// loader has no pointers in the rows to relocate at start.
struct name_table_s {
  const char* names;
  const code_row_s* rows;
  int count;

  const char* name(int row) const { return names + rows[row].name; }
  const char* code(int row) const { return rows[row].code; }
};

extern const name_table_s exchanges;
extern const name_table_s filer_categories;
extern const name_table_s states_and_provinces;
extern const name_table_s countries;
extern const name_table_s edgar_states_and_countries;

}  // namespace xm_names
