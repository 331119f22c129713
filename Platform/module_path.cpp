// Module file names through dladdr; the per-user temporary folder.
#include "Platform/module_path.h"

#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/file_system.h"

namespace platform {

namespace {

// Whether the module is the program itself, found through the program's
// own header table.
bool is_program(const Dl_info& info) {
  static const void* const program_base = [] {
    Dl_info program{};
    const void* headers = reinterpret_cast<const void*>(getauxval(AT_PHDR));
    return headers != nullptr && dladdr(headers, &program) ? program.dli_fbase : nullptr;
  }();
  return program_base != nullptr && info.dli_fbase == program_base;
}

// The program's file as the kernel names it: already resolved, in one
// system call instead of one per folder of the name. Empty when the file
// was already gone when the link was first read.
std::string program_file_name() {
  const std::string& name = program_link();
  if (std::string_view(name).ends_with(" (deleted)")) return std::string();
  return name;
}

// A loaded module's name resolved once: resolving reads every folder of the
// name as a link, and the program asks for its own name many times at start.
// Keyed by the loader's name and load address, so a module loaded again
// elsewhere is resolved afresh.
std::string resolved_module_name(const Dl_info& info) {
  using entry = std::pair<std::pair<std::string, const void*>, std::string>;
  static std::mutex lock;
  static auto* known = new std::vector<entry>;  // kept to the very end of the process
  std::lock_guard<std::mutex> hold(lock);
  for (const entry& seen : *known)
    if (seen.first.second == info.dli_fbase && seen.first.first == std::string_view(info.dli_fname))
      return seen.second;
  std::string name = is_program(info) ? program_file_name() : std::string();
  if (name.empty()) {
    char resolved[PATH_MAX];
    if (!realpath(info.dli_fname, resolved)) return info.dli_fname;  // asked again next time
    name = resolved;
  }
  known->push_back({{info.dli_fname, info.dli_fbase}, name});
  return name;
}

}  // namespace

const std::string& program_link() {
  // Read once: start-up asks for the program's name and folder several
  // times, and each read of the link is a walk of the whole name.
  static const std::string link = [] {
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    return n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
  }();
  return link;
}

std::string module_file_name(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) && info.dli_fname && info.dli_fname[0]) return resolved_module_name(info);
  return program_link();
}

std::string temp_folder() {
  // Without the closing delimiter, so that a link in its place is seen as
  // a link and not as the folder it points to.
  const uid_t user = getuid();
  std::string folder = fs_temp_path() + "cadrel-" + std::to_string(user);
  // Looked at before it is made: making a folder takes the shared
  // temporary folder's lock, for which a busy machine's other programs
  // queue, while looking at one that exists does not.
  struct stat st{};
  if (lstat(folder.c_str(), &st) != 0) {
    if (errno != ENOENT) return std::string();
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
    if (lstat(folder.c_str(), &st) != 0) return std::string();
  }
  // Refuse a link, a folder somebody else owns or one others can enter.
  if (!S_ISDIR(st.st_mode) || st.st_uid != user || (st.st_mode & 077) != 0) return std::string();
  return folder + "/";
}

}  // namespace platform
