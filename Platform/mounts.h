// The mounted volumes of the system, read from /proc/self/mountinfo: they
// stand for the drives that a Windows program finds by letter.
#pragma once
#include <string>
#include <vector>

namespace platform {

struct mounted_volume {
  std::string mount_point;  // unescaped, without a closing '/' except for "/"
  std::string source;       // the device or remote name
  std::string fs_type;
};

// Parses the text of a mountinfo file; lines that do not have its form are
// passed over.
std::vector<mounted_volume> parse_mountinfo(const std::string& text);
// The volumes of this process's mount table; empty when it cannot be read.
std::vector<mounted_volume> fs_mounted_volumes();

}  // namespace platform
