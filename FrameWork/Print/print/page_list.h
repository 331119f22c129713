// Page lists of the print contract: growable arrays of print_page_s in a
// memory descriptor, tagged "PAC" and "Print" when the engine makes them.
#pragma once
#include "FrameWork/Print/print/print_records.h"

namespace page_list {

// The records and their count (null and 0 for an empty or unmade list).
print_page_s* pages(mem_acd_s* list, int* count);
// Empties the list, making it when it does not exist yet. 0 or ERROR_MEMORY.
int clear(mem_acd_s* list);
// Appends one record, growing the list as needed. 0 or ERROR_MEMORY.
int append(mem_acd_s* list, const print_page_s& page);
// Frees the list's block.
void release(mem_acd_s* list);

}  // namespace page_list
