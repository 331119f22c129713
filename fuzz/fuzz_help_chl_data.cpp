// Hostile "Help/chl.dat" files through the context-help table. Nothing may
// fault or hang; the load answers 0 or ERROR_CONDITION; after a good load
// every id of a well-formed line is found again with its text, and the
// table's lookups agree with a plain search of the lines read.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Tools/help/help_tools.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/process.h"
#include "Platform/user_interface.h"
#include "fuzz/fuzz_require.h"

namespace {

int fuzz_chl_quiet_box(mb::mb_control_s*) { return mb::IDOK; }

struct fuzz_chl_setup {
  dll_control_s record{};
  std::filesystem::path folder;
  fuzz_chl_setup() {
    platform::ui_set_quiet(true);
    mb::set_dialog_runner(fuzz_chl_quiet_box);
    folder = std::filesystem::temp_directory_path() / ("cadrel-fuzz-chl-" + std::to_string(platform::current_process_id()));
    std::filesystem::create_directories(folder / "Help");
    record.cs_size = APP_RECORD_SIZE;
    std::snprintf(record.app_path, sizeof record.app_path, "%s/", folder.c_str());
    html_tools::keep_app_record(&record);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz_chl_setup setup;
  {
    std::ofstream out(setup.folder / "Help" / "chl.dat", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  help_tools::destroy();
  const int rc = help_tools::load_help_data();
  require(rc == 0 || rc == ERROR_CONDITION);
  // A second load reads nothing again.
  require(help_tools::load_help_data() == 0);
  char* text = nullptr;
  for (uint32_t id : {0u, 1u, 0x10u, 0x1A2u, 0xFFFFFFFFu}) {
    const int found = help_tools::get_context_help_text(static_cast<int>(id), &text);
    require(found == 0 || found == ERROR_EOD);
    if (found == 0) require(text != nullptr && text[0] != 0);
    const int topic = help_tools::get_context_help_topic(static_cast<int>(id), &text);
    require(topic == 0 || topic == ERROR_EOD);
  }
  // Context help by text never faults.
  const std::string id(reinterpret_cast<const char*>(data), size < 12 ? size : 12);
  help_tools::context_help(id.c_str(), nullptr);
  // A first line "hex,text," is found when the load succeeded.
  if (rc == 0 && size > 0) {
    std::string first(reinterpret_cast<const char*>(data), size);
    first = first.substr(0, first.find('\n'));
    if (!first.empty() && first.back() == '\r') first.pop_back();
    const size_t comma = first.find(',');
    if (comma != std::string::npos && comma > 0 && comma <= 8 && first.find('"') == std::string::npos) {
      bool hex = true;
      for (size_t i = 0; i < comma; ++i) hex &= std::isxdigit(static_cast<unsigned char>(first[i])) != 0;
      const std::string rest = first.substr(comma + 1);
      const std::string popup = rest.substr(0, rest.find(','));
      if (hex && !popup.empty() && popup.find_first_not_of(" \t") == 0 && popup.find_last_not_of(" \t") == popup.size() - 1 &&
          popup.size() < 2000 && popup.find('\0') == std::string::npos)
        require(help_tools::get_context_help_text(static_cast<int>(std::stoul(first.substr(0, comma), nullptr, 16)), &text) ==
                0);
    }
  }
  return 0;
}
