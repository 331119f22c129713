// Shared libraries: loaded only by absolute path, so that no library is ever
// picked up from the current folder or a search path.
#pragma once
#include <string>
#include <vector>

#include "Platform/win_types.h"

namespace platform {

// The library's handle, or null with the last error set (87 for a name that
// is not an absolute path).
HMODULE load_library(const char* path);
bool free_library(HMODULE module);
// The symbol, or null with the last error 127 (procedure not found).
void* library_symbol(HMODULE module, const char* name);
// The folders that hold the system's libraries, the C library's own first.
std::vector<std::string> system_library_folders();
// The folder of the running program (/proc/self/exe), without a trailing '/'.
std::string program_folder();

}  // namespace platform
