// Where a path leads on disk: its symbolic links resolved, so that a test
// of where a path lies cannot be walked out of by a link.
#pragma once
#include <string>

namespace platform {

// The path with its longest existing leading part resolved (links,
// "." and ".." followed as the kernel follows them) and the rest appended
// as it stands. A path not beginning with "/" is returned unchanged; so is
// one whose first component cannot be resolved. Never fails.
std::string resolve_path_links(const std::string& path);

}  // namespace platform
