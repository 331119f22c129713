// The page library's messages that the compose object shows, kept in the
// library's string table under the module handle of its layout.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

namespace page_strings {

// The module handle the table is registered under (the table is
// registered on first use).
HINSTANCE instance();
// The text of a message, or null.
const char* text(int id);
// Shows a message of the table, with the code its text formats.
int show(int id);
int show(int id, uint32_t code);
int show(int id, const char* text);

}  // namespace page_strings
