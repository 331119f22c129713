// Writing into folders without going through symbolic links: what a name
// stands for on disk (a link itself not followed), and a new file made
// where no entry of that name exists yet.
#pragma once

#include "Platform/win_types.h"

namespace platform {

// `other` for any other kind of entry and for a name that cannot be looked
// at (no permission, a loop).
enum class fs_kind { missing, file, folder, link, other };
fs_kind fs_entry_kind(const char* name);

// A new file opened for writing: fails (80, file exists) when the name is
// taken, a symbolic link included, so nothing is written through a link or
// into another's file. No share locks: nobody else holds a new file.
HANDLE file_create_new(const char* name);

}  // namespace platform
