// Reading the process's mount table: one line per mount, fields separated
// by blanks, with blanks and backslashes in names written as octal escapes.
#include "Platform/mounts.h"

#include <fstream>
#include <sstream>

namespace platform {

namespace {

std::string unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3' &&
        text[i + 2] >= '0' && text[i + 2] <= '7' && text[i + 3] >= '0' && text[i + 3] <= '7') {
      out += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::vector<mounted_volume> parse_mountinfo(const std::string& text) {
  std::vector<mounted_volume> volumes;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    // id, parent, device, root, mount point, options, optional fields, "-",
    // file-system type, source, super options.
    size_t dash = 6;
    while (dash < words.size() && words[dash] != "-") ++dash;
    if (words.size() < 5 || dash + 2 >= words.size()) continue;
    mounted_volume volume;
    volume.mount_point = unescape(words[4]);
    volume.fs_type = words[dash + 1];
    volume.source = unescape(words[dash + 2]);
    volumes.push_back(volume);
  }
  return volumes;
}

std::vector<mounted_volume> fs_mounted_volumes() {
  std::ifstream file("/proc/self/mountinfo");
  if (!file) return {};
  std::ostringstream text;
  text << file.rdbuf();
  return parse_mountinfo(text.str());
}

}  // namespace platform
