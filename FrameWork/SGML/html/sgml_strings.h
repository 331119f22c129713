// The SGML library's string table: the messages its tools add to logs by
// number, under a module handle of the library's own.
#pragma once
#include "FrameWork/Support/core/string_table.h"

namespace sgml_strings {

// The library's module handle; its table is registered when the library loads.
HINSTANCE module();
// The message with this number, or null.
const char* load(int id);

}  // namespace sgml_strings
