// Symbolic links of a path resolved through realpath(3), for the longest
// leading part that exists; the part past it names nothing yet and is kept.
#include "Platform/path_links.h"

#include <climits>
#include <cstdlib>

namespace platform {

namespace {

bool resolve(const std::string& path, std::string* out) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return false;
  *out = real;
  std::free(real);
  return true;
}

}  // namespace

std::string resolve_path_links(const std::string& path) {
  if (path.empty() || path[0] != '/') return path;
  std::string resolved;
  if (resolve(path, &resolved)) return resolved;
  // Walk back one component at a time until a leading part exists.
  size_t cut = path.size();
  while (cut > 1) {
    size_t slash = path.rfind('/', cut - 1);
    if (slash == std::string::npos) break;
    const std::string head = slash == 0 ? std::string("/") : path.substr(0, slash);
    if (resolve(head, &resolved)) {
      if (resolved.back() != '/') resolved += '/';
      return resolved + path.substr(slash + 1);
    }
    cut = slash;
  }
  return path;
}

}  // namespace platform
