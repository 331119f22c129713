// The file list's string table and dialog template, registered under the
// list's own module mark on first use.
#pragma once
#include "Platform/win_types.h"

namespace pfl_strings {
HINSTANCE module();
}  // namespace pfl_strings
