// The base library's string table: user messages by number. Other libraries
// register their own tables under their module handle.
#pragma once
#include "Platform/win_types.h"

namespace support {

// The entry with this id, or null when the table has none.
const char* load_string(int id);

// The base library's own module handle (never null); a null module handle
// given to the string-table readers stands for it.
HINSTANCE base_module();

typedef const char* (*string_table_reader)(int id);
// Registers the string table of a module (a null reader removes it); at most
// 32 modules. 0, or ERROR_OVERFLOW when the registry is full.
int register_string_table(HINSTANCE module, string_table_reader reader);
// The entry `id` of a module's table: the base library's for a null module
// or its own handle; null when the module or the entry is unknown.
const char* load_module_string(HINSTANCE module, int id);

}  // namespace support
