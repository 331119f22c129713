// The page view's default key table: rows 5400 to 5631 of the library's
// string table, registered under the library's module handle at start-up so
// that the frame's quick-key manager finds them.
#pragma once
#include <cstddef>

#include "FrameWork/Support/core/string_table.h"

namespace pc_key_table {

constexpr int FIRST_ID = 5400;
constexpr int LAST_ID = 5631;

// The row of an id, or null.
const char* row(int id);

}  // namespace pc_key_table
