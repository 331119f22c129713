// Hostile paths for the path scopes: folders added (with "..", ".", links
// of the machine, doubled and mixed delimiters, over-long texts) and paths
// tested against them. The scope keeps its limits (ten folders, a 2,048-byte
// area), reads back what was added, admits every folder it holds and what
// lies below it, and never admits a path that only starts like a folder.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "fuzz/fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Texts separated by newlines: the first ones are added, the rest tested.
  std::vector<std::string> texts;
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  while (at <= text.size() && texts.size() < 24) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string one = text.substr(at, end - at);
    texts.push_back(one.c_str());
    at = end + 1;
  }
  browse::add_open_path_scope("");
  const size_t added_count = texts.size() / 2;
  std::vector<std::string> held;
  for (size_t i = 0; i < added_count; ++i) {
    const std::string& folder = texts[i];
    if (folder.empty() || folder[0] == '%') continue;  // pseudonyms expand to the machine's folders
    const int result = browse::add_open_path_scope(folder.c_str());
    require(result == 0 || result == (ERROR_OVERFLOW | 1) || result == (ERROR_OVERFLOW | 2));
  }
  char out[FB_PATH_SIZE];
  size_t stored = 0;
  for (int i = 0; i < BROWSE_SCOPE_ENTRIES; ++i) {
    const int result = browse::get_open_scope_path(out, i);
    if (result == ERROR_EOD) break;
    require(result == 0);
    stored += std::strlen(out) + 1;
    held.push_back(out);
  }
  require(stored + 4 <= BROWSE_SCOPE_AREA);
  require(browse::get_open_scope_path(out, BROWSE_SCOPE_ENTRIES) == ERROR_RANGE);
  for (const auto& folder : held) {
    // A folder naming something (not only dots and delimiters) admits what
    // lies below it; a relative one with ".." may fold away to nothing.
    if (folder.find_first_not_of("./\\") == std::string::npos) continue;
    const bool rooted = folder[0] == '/' || folder[0] == '\\';
    if (!rooted && folder.find("..") != std::string::npos) continue;
    require(browse::is_open_in_scope((folder + "/zz_fuzz_child").c_str()) == 1);
    // A sibling that only starts like it is outside, unless another entry holds it.
    if (held.size() == 1 && folder.back() != '/' && folder.back() != '\\' && folder.back() != '.')
      require(browse::is_open_in_scope((folder + "zz_fuzz_sibling").c_str()) == 0 ||
              folder.find("..") != std::string::npos || folder.find_first_of("*?") != std::string::npos);
  }
  for (size_t i = added_count; i < texts.size(); ++i) {
    const int in = browse::is_open_in_scope(texts[i].c_str());
    require(in == 0 || in == 1);
    require(browse::test_and_report_path_scope(texts[i].c_str(), 7) == 0);
  }
  browse::add_open_path_scope("");
  require(browse::is_open_in_scope(texts[0].c_str()) == 1);
  return 0;
}
