// The SGML library's own string table: message texts by number, registered
// with the base library under the library's module handle on first use.
#pragma once
#include "Platform/win_types.h"

namespace sgml_strings {

// The library's module handle (its string table is registered by then).
HINSTANCE module();
// The entry with this id, or null.
const char* load(int id);

}  // namespace sgml_strings
