// The print library's HTML resources: the default page header and footer
// templates "PRINT_HEADER_01" to "_03" and "PRINT_FOOTER_01" to "_03".
#pragma once
#include "FrameWork/Support/core/resource_table.h"

namespace print_resources {

// The resource of that type and name, or null.
const support::resource_entry_s* find(const char* type, const char* name);

}  // namespace print_resources
