// The list scan of ScanString, kept apart because the list header's names
// clash with the script class's forward declarations.
#pragma once

namespace sl_strings {

// Index of the first entry of the list equal to item (by the list kind of
// ScanString), or a negative code when there is none.
int scan_list(const char* list, const char* item, int with_case, int kind);

}  // namespace sl_strings
