// Any address through the taxonomy cache's path builder, with an
// application-data folder of the target's own and the proxies at a closed
// port: a cache path is always a file below the cache folder, never with a
// "." or ".." segment, and nothing is written outside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/app_record.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

const std::string& root() {
  static const std::string folder = [] {
    const std::filesystem::path made =
        std::filesystem::temp_directory_path() / ("cadrel_fuzz_cache_" + std::to_string(std::rand()));
    std::filesystem::create_directories(made);
    std::snprintf(support::app()->uad_path, sizeof support::app()->uad_path, "%s/", made.c_str());
    setenv("http_proxy", "http://127.0.0.1:1", 1);
    setenv("https_proxy", "http://127.0.0.1:1", 1);
    return made.string() + "/Quorvane/Taxonomy Cache/";
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  platform::ui_set_quiet(true);
  const std::string& cache = root();
  const std::string address(reinterpret_cast<const char*>(data), size);
  if (address.find('\0') != std::string::npos) return 0;
  char out[4096];
  const int result = xbrl_model::load_taxonomy_get_cache_file(address.c_str(), out);
  if (result != 0) {
    require(out[0] == 0);
    return 0;
  }
  const std::string path = out;
  require(path.compare(0, cache.size(), cache) == 0);
  require(path.size() > cache.size() && path.back() != '/');
  const std::string rest = "/" + path.substr(cache.size()) + "/";
  require(rest.find("/../") == std::string::npos && rest.find("/./") == std::string::npos &&
          rest.find("//") == std::string::npos);
  return 0;
}
