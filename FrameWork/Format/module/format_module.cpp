// The format library's load hook and start-up: the stand-by record from
// load, then the program's record, the module and settings objects
// registered and the script group added.
#include <cstdio>

#include "FrameWork/Format/module/format.h"
#include "FrameWork/Format/preformat/preformat.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"

namespace {

format_dll_control module_control;
format_dll_options module_settings;

// The load hook: the tools read the stand-by record until the program hands
// over its own. The preformatted text options stay zero until the
// application resets or restores them.
const bool loaded = [] {
  format::standby_record();
  return true;
}();

}  // namespace

namespace format {

format_dll_control& module_object() { return module_control; }
format_dll_options& settings_object() { return module_settings; }
p_format_prop_s& preformat_props() { return preformat::application_defaults(); }

int set_app_data(dll_control_s* record) {
  // 1. Nothing changes for a record of the wrong size.
  if (const int refused = support::check_app_record(record, LIBRARY_FILE_NAME); refused < 0) return refused;
  // 2.
  keep_app_record(record);
  // 3. Once, however often the program starts the library.
  static bool settings_registered = false;
  std::snprintf(module_settings.name, sizeof module_settings.name, "%s", MODULE_NAME);
  if (!settings_registered) {
    app_settings::register_dll(&module_settings);
    settings_registered = true;
  }
  // 4. The file name is that of the library holding this function.
  module_control.start(record, LIBRARY_FILE_NAME, MODULE_NAME, reinterpret_cast<const void*>(&format::set_app_data),
                       MODULE_VERSION);
  module_control.instance = instance();
  // 5.
  script_register();
  return 0;
}

}  // namespace format
