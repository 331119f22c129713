// Names kept in the string pools of the file layer's process-wide tables
// (temporary files, open-file cache): a deleted name's bytes are zeroed and
// the run is given to the next name that fits, so the text does not grow
// with every entry that comes and goes.
#pragma once
#include <string>

#include "FrameWork/Support/core/string_pool.h"

namespace file::detail {

// Stores `name` in a zeroed run that fits it, else at the end; 0 or a code.
int store_table_name(xStringPool* pool, const char* name, int* offset);
// The name stored at `offset` (offset 0 is the pool's own tag, never a
// name); false when the offset does not address a stored name.
bool read_table_name(xStringPool* pool, int offset, std::string* name);
// Overwrites the name at `offset` with zeros; its length, or ERROR_CONDITION.
int erase_table_name(xStringPool* pool, int offset);

}  // namespace file::detail
