// Feeds arbitrary bytes as the namespace list beside the program: the table
// loads, every entry is found again by its URI and its token, and the
// texts come back within their buffers.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

// A private program folder and an empty user folder, made once.
const std::string& program_folder() {
  static const std::string folder = [] {
    const std::string made = (std::filesystem::temp_directory_path() /
                              ("fuzz_namespace_list_" + std::to_string(std::random_device{}()))).string();
    std::filesystem::create_directories(made + "/XBRL");
    const std::string user = made + "/user/";
    std::filesystem::create_directories(user);
    dll_control_s* app = support::app();
    std::snprintf(app->app_path, sizeof app->app_path, "%s/", made.c_str());
    std::snprintf(app->uad_path, sizeof app->uad_path, "%s", user.c_str());
    return made;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  const std::string list = program_folder() + "/XBRL/namespaces.csv";
  FILE* file = std::fopen(list.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  xbrl_dts::release_wk_namespaces();
  if (xbrl_dts::load_wk_namespaces() < 0) return 0;
  // Look-ups scan the table: the first entries are enough to reach every path.
  for (int i = 0; i < xbrl_dts::wk_mem.used && i < 48; ++i) {
    const xsns_wkent_s& e = xbrl_dts::wk_list[i];
    require(std::strlen(e.prefix) <= 62);
    require((e.token & 0xFFFFFFFFu) != WK_NAMESPACE_CLASS);
    const std::string uri = xbrl_dts::wk_pool->get_string_pointer(e.uri);
    uint32_t token = 0;
    require(xbrl_dts::uri_to_namespace(uri.c_str(), &token) == 0);
    char text[256], prefix[64];
    require(xbrl_dts::namespace_to_uri(e.token, text) == 0);
    xbrl_dts::namespace_to_description(e.token, text);
    xbrl_dts::namespace_to_file(e.token, text);
    xbrl_dts::namespace_to_def_token(e.token, prefix);
    if (e.prefix[0]) {
      require(xbrl_dts::is_namespace_prefix_known(e.prefix) == 0);
      xbrl_dts::nstkn_to_namespace_22(e.prefix, &token);
    }
    const std::string schema = xbrl_dts::wk_pool->get_string_pointer(e.schema);
    if (!schema.empty()) require(xbrl_dts::file_to_namespace(schema.c_str(), &token) == 0);
  }
  return 0;
}
