// The communications library's string table (user messages by number).
#pragma once
#include "Platform/win_types.h"

namespace comm_strings {

const char* text(int id);
// The library's module handle for the message boxes' string-table form.
HINSTANCE module();
// Registers the table once; every user of a message calls it first.
void register_table();

}  // namespace comm_strings
