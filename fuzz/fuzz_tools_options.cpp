// Hostile settings text through the tools library's settings object. Nothing
// may fault or hang; whatever is read, the text written back reads again to
// the same settings, and the texts kept stay within their fields.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Tools/help/help_tools.h"
#include "FrameWork/Tools/module/tools_module.h"
#include "FrameWork/Tools/php/php_settings.h"
#include "FrameWork/Tools/validator/hv_options.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

std::string written(to_options* options) {
  xStringPool pool{"fuzz settings"};
  require(options->get_parameters(&pool) == 0);
  return std::string(pool.get_string_pointer(0) ? pool.get_string_pointer(0) : "", pool.get_pool_size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::ui_set_quiet(true), true);
  (void)quiet;
  to_options* options = tools::settings_object();
  options->set_defaults();
  const std::string text(reinterpret_cast<const char*>(data), size);
  options->set_parameters(text.c_str());
  const hv_options_s html = hv_options::get();
  require(std::strlen(html.dtd_name) < sizeof html.dtd_name);
  require(std::strlen(php_settings::get().interpreter) < PHP_INTERPRETER_SIZE);
  require(std::strlen(help_tools::rss_cats) < sizeof help_tools::rss_cats);
  // The written form reads back to itself, once the news categories that
  // empty categories take from the older news bits are in place.
  const std::string first = written(options);
  require(options->set_parameters(first.c_str()) == 0);
  const std::string second = written(options);
  require(options->set_parameters(second.c_str()) == 0);
  require(written(options) == second);
  return 0;
}
