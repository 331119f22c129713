// Module file names through dladdr; the per-user temporary folder.
#include "Platform/module_path.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/file_system.h"

namespace platform {

std::string module_file_name(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) && info.dli_fname && info.dli_fname[0]) {
    char resolved[PATH_MAX];
    if (realpath(info.dli_fname, resolved)) return resolved;
    return info.dli_fname;
  }
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (n <= 0) return std::string();
  self[n] = 0;
  return self;
}

std::string temp_folder() {
  std::string folder = fs_temp_path() + "cadrel-" + std::to_string(getuid()) + "/";
  if (mkdir(folder.c_str(), 0700) != 0) {
    struct stat st{};
    // Refuse a folder somebody else owns or others can enter.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 077) != 0)
      return std::string();
  }
  return folder;
}

}  // namespace platform
