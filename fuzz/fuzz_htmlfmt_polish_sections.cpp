// "Table Polish - " sections of garbage: the input is the settings file.
// Loading never fails on a value, names stay within their 64 bytes, and
// what is saved loads back as it was saved.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_polish.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Translate/exchange/table_exchange.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

bool ended_within(const char* text, size_t size) { return std::memchr(text, 0, size) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = [] {
    platform::ui_set_quiet(true);
    format::keep_app_record(support::app());
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder != nullptr ? folder : "/tmp") + "/fuzz_polish_" +
                       std::to_string(::getpid()) + ".ini";
    std::snprintf(format::app()->ini_name, sizeof format::app()->ini_name, "%s", path.c_str());
    return path;
  }();
  if (FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, out);
    std::fclose(out);
  } else {
    return 0;
  }
  tec_html_wo_s loaded{};
  table::polish_options_default(&loaded);
  const int result = table::polish_options_load(&loaded, nullptr);
  require(ended_within(loaded.rule_color, sizeof loaded.rule_color));
  require(ended_within(loaded.body_font_name, sizeof loaded.body_font_name));
  require(ended_within(loaded.head_font_name, sizeof loaded.head_font_name));
  if (result < 0) return 0;
  // Saved and loaded twice: the second load is the first one's record.
  tec_html_wo_s first{}, second{};
  table::polish_options_default(&first);
  table::polish_options_default(&second);
  require(table::polish_options_save(&loaded, "Fuzz") == 0);
  require(table::polish_options_load(&first, "Fuzz") == 0);
  require(table::polish_options_save(&first, "Fuzz") == 0);
  require(table::polish_options_load(&second, "Fuzz") == 0);
  require(std::memcmp(&first, &second, sizeof first) == 0);
  return 0;
}
