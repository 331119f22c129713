// The page view's messages, kept in the library's string table under a
// module handle of the view.
#pragma once
#include "Platform/win_types.h"

namespace pc_view_strings {

HINSTANCE instance();
// The text of a message, or null.
const char* text(int id);
// Shows a message of the table.
int show(int id);

}  // namespace pc_view_strings
