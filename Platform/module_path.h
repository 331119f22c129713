// Where loaded code and temporary files live.
#pragma once
#include <string>

namespace platform {

// The full file name of the shared object (or program) that holds `address`.
std::string module_file_name(const void* address);
// The program's file as the link /proc/self/exe named it at the first ask
// (" (deleted)" and all when the file was gone then); empty when the link
// could not be read.
const std::string& program_link();
// The private per-user temporary folder (mode 0700), created when missing,
// ending in '/'.
std::string temp_folder();

}  // namespace platform
