// Library loading through dlopen, by absolute path only.
#include "Platform/library.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include "Platform/module_path.h"
#include "Platform/win_error.h"

namespace platform {

namespace {

// A failed call leaves its message in a block of the thread's own, which
// the C library frees when the thread ends or when dlerror is asked twice:
// asked here, so that a thread that lives to the process's end keeps
// nothing (the leak checker, shown no thread-local memory, reported it).
void forget_error() {
  dlerror();
  dlerror();
}

}  // namespace

HMODULE load_library(const char* path) {
  if (!path || path[0] != '/') {
    win_error::set_last(win_error::invalid_parameter);
    return nullptr;
  }
  void* module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    forget_error();
    win_error::set_last(access(path, F_OK) == 0 ? 193u /* not a loadable library */ : win_error::file_not_found);
  }
  return module;
}

bool free_library(HMODULE module) {
  if (!module || dlclose(module) != 0) {
    if (module) forget_error();
    win_error::set_last(win_error::invalid_handle);
    return false;
  }
  return true;
}

void* library_symbol(HMODULE module, const char* name) {
  if (!module || !name) return nullptr;
  void* symbol = dlsym(module, name);
  if (!symbol) {
    forget_error();
    win_error::set_last(127u);  // the procedure was not found
  }
  return symbol;
}

std::vector<std::string> system_library_folders() {
  std::vector<std::string> folders;
  // The folder the C library came from is the system's own library folder
  // (the multiarch one on Debian-style systems).
  std::string libc = module_file_name(reinterpret_cast<const void*>(&::free));
  size_t slash = libc.find_last_of('/');
  if (slash != std::string::npos && slash > 0) folders.push_back(libc.substr(0, slash));
  for (const char* folder : {"/usr/lib", "/lib"})
    if (folders.empty() || folders.front() != folder) folders.push_back(folder);
  return folders;
}

std::string program_folder() {
  const std::string& path = program_link();
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace platform
