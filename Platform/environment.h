// The process environment as the operating system hands it to the program.
#pragma once
#include <string>
#include <vector>

namespace platform {

// Every "NAME=value" entry of the process environment in its own order, as
// bytes; false (with the last error set) when the process has none at all.
bool environment_entries(std::vector<std::string>* entries);

}  // namespace platform
