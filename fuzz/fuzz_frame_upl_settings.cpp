// Fuzz target: "uplsettings.dat". The input is read both as the file's
// bytes (4096-byte encoded blocks) and as its decoded settings text; the
// settings then hold at most five levels, a mode the file may give, and
// rules sorted by function, each naming a defined level. Written out and
// read again they settle (a level whose identifier cannot be written drops
// out once) and then stay the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FrameWork/Frame/frame/upl_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/user_interface.h"

namespace {

menu_support& menus() {
  static menu_support* object = [] {
    platform::ui_set_quiet(true);
    auto* m = new menu_support();
    m->load_functions(nullptr, 0, 0, 1);
    const char* codes[] = {"FILE_SAVE", "FILE_OPEN", "EDGAR_SUBMIT_LIVE"};
    for (int i = 0; i < 3; ++i) {
      menu_function_s r{};
      r.FunctionID = 11000 + i;
      std::snprintf(r.FunctionCode, sizeof r.FunctionCode, "%s", codes[i]);
      m->add_function_record(&r);
    }
    return m;
  }();
  return *object;
}

void check(const upl_control& c) {
  if (c.level_count < 0 || c.level_count > UPL_MAX_LEVELS) __builtin_trap();
  if (c.mode < UPL_NONE || c.mode > UPL_SYSTEM) __builtin_trap();
  for (size_t i = 0; i < c.rules.size(); ++i) {
    if (c.rules[i].level < 0 || c.rules[i].level >= c.level_count) __builtin_trap();
    if (i && c.rules[i - 1].function_id > c.rules[i].function_id) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  support::app()->menu = &menus();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  upl_control from_file;
  from_file.read_settings_text(upl_control::decode_blocks(bytes));
  check(from_file);
  upl_control from_text;
  from_text.read_settings_text(bytes);
  check(from_text);
  upl_control once;
  once.read_settings_text(upl_control::decode_blocks(upl_control::encode_blocks(from_text.settings_text())));
  check(once);
  std::string written = once.settings_text();
  upl_control again;
  again.read_settings_text(upl_control::decode_blocks(upl_control::encode_blocks(written)));
  if (again.settings_text() != written) __builtin_trap();
  return 0;
}
