// The library's start-up: the module record, the script group's
// registration and the process-wide tables the group's functions rely on.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/xbrl_dtd.h"
#include "FrameWork/SGML/css/css_validate.h"
#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/SGML/script/sgml_script.h"
#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_names.h"
#include "Platform/clock.h"
#include "Platform/module_path.h"

namespace {

// The library's own file name, shown as the caption of its start-up error.
constexpr const char* LIBRARY_FILE_NAME = "qvxsgml.dll";
constexpr const char* MODULE_NAME = "SGML";
constexpr uint32_t MODULE_VERSION = 0x00620006;

dll_control module_object;
dll_control_s* kept_record = nullptr;

int session_end_nothing(sl_dll_session_s*) { return 0; }

std::string own_file_name() {
  std::string path = platform::module_file_name(reinterpret_cast<const void*>(&sgml::set_app_data));
  if (path.size() > 4096) path.resize(4096);
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

dll_control_s* sgml::app_record() { return kept_record != nullptr ? kept_record : support::app(); }

int sgml::set_app_data(dll_control_s* record) {
  // 1. The record check, with its box.
  int result = support::check_app_record(record, LIBRARY_FILE_NAME);
  if (result < 0) return result;
  // 2-5. The module object, registered in the module table (a full table
  // leaves start-up successful).
  std::snprintf(module_object.name, sizeof module_object.name, "%s", MODULE_NAME);
  kept_record = record;
  std::snprintf(module_object.file_name, sizeof module_object.file_name, "%s", own_file_name().c_str());
  module_object.instance = nullptr;
  module_object.set_version(MODULE_VERSION);
  app_control::register_dll(&module_object);
  // 6. The unique-id generator.
  vtq_support::seed_unique_ids(static_cast<uint32_t>(platform::tick_count_ms()));
  // The DTD engine's hooks into the layers above it: the CSS validator for
  // style attributes, the well-known namespaces from the XBRL side's table
  // and the XBRL vocabularies for the DTDs it makes.
  dtd::set_css_validator_hook(static_cast<dtd_css_validator>(&css_validate::validate_value));
  dtd::set_known_namespace_hook(&xbrl_dts::known_namespace_uri);
  xbrl_dtd::set_append_hook(&xbrl_dtd::append_standard_schemas);
  // 7. The script group. The namespace table loads on its first look-up.
  script_register();
  return 0;
}

int sgml::script_register() {
  // A process registers the group once, however often it is started.
  static bool registered = false;
  if (registered) return 0;
  registered = true;
  sl_dll_extension_s extension{};
  extension.group_code = GROUP_CODE;
  extension.names = function_table_by_name();
  std::snprintf(extension.display_name, sizeof extension.display_name, "%s", MODULE_NAME);
  extension.session_start = nullptr;
  extension.session_end = &session_end_nothing;
  extension.object_release = &script_object_release;
  extension.object_description = &script_get_object_description;
  extension.dispatch = &script_function_dispatch;
  script::dll_register(&extension);
  return 0;
}
