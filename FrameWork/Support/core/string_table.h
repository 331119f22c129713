// The base library's string table: user messages by number. Other libraries
// register their own tables under their module handle.
#pragma once
#include <cstddef>

#include "Platform/win_types.h"

namespace support {

// The entry with this id, or null when the table has none.
const char* load_string(int id);

// The base library's own module handle (never null); a null module handle
// given to the string-table readers stands for it.
HINSTANCE base_module();

// One entry of a library's compiled-in string table; a table is sorted by id.
struct string_table_entry {
  int id;
  const char* text;
};
// The text of entry `id` of a sorted table, or null when it has none.
const char* find_table_string(const string_table_entry* table, size_t count, int id);
template <size_t N>
const char* find_table_string(const string_table_entry (&table)[N], int id) {
  return find_table_string(table, N, id);
}

typedef const char* (*string_table_reader)(int id);
// Registers a string table of a module (a null reader removes all of the
// module's). A module whose resources come from several files registers one
// table for each; a look-up asks them in the order they came. At most 64
// tables. 0, or ERROR_OVERFLOW when the registry is full.
int register_string_table(HINSTANCE module, string_table_reader reader);
// The entry `id` of a module's table: the base library's for a null module
// or its own handle; null when the module or the entry is unknown.
const char* load_module_string(HINSTANCE module, int id);

}  // namespace support
