// The process environment read from the C library's block.
#include "Platform/environment.h"

#include "Platform/win_error.h"

extern char** environ;

namespace platform {

bool environment_entries(std::vector<std::string>* entries) {
  if (entries == nullptr) return false;
  entries->clear();
  if (environ == nullptr) {
    win_error::set_last(win_error::envvar_not_found);
    return false;
  }
  for (char** entry = environ; *entry != nullptr; ++entry) entries->emplace_back(*entry);
  return true;
}

}  // namespace platform
