// The database library's string table (its user messages) and the module
// handle it is registered under.
#pragma once
#include "Platform/win_types.h"

namespace database_strings {

HINSTANCE instance();
// Registers the table once; every user of a message calls it first.
void register_table();

}  // namespace database_strings
