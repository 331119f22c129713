// The start-up of qvxproject: the module's default record, tables and
// database made on first use (the library's load), `project::set_app_data`
// with its registrations, the menu switches of the defaults file, and the
// record's validation callbacks over the validator registry.
#include "FrameWork/Project/module/project_module.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Font/tables/color_table.h"
#include "FrameWork/Font/tables/font_table.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/validation/project_validation.h"
#include "FrameWork/Project/script/project_script.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/SGML/core/vocabularies.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/images.h"
#include "Platform/win/window.h"

namespace {

project_dll_control module_module_object;
project_dll_options module_settings_object;
// The job numbers read and change the options' numbering fields.
[[maybe_unused]] const bool module_tools_settings_kept = (project_tools::use_settings(&module_settings_object.tools), true);
HICON module_tab_icon = nullptr;
std::atomic<uint64_t> module_proof_options{0};
int module_disable_delete = 0;
int module_enable_preferences = 0;

// The function ids of the project view, in the order they are registered.
constexpr int module_view_function_ids[project::VIEW_FUNCTION_COUNT + 1] = {
    10562, 10842, 10843, 10844, 10845, 10846, 11009, 11018, 11019, 11020, 11092, 11101, 11105, 11091,
    11121, 11241, 11242, 11243, 11244, 11245, 11246, 11247, 11322, 11326, 11337, 11338, 11339, 11342,
    11343, 11345, 13241, 13242, 13243, 13244, 13201, 13202, 13203, 13204, 13205, 13206, 13207, 13208,
    13209, 13210, 13211, 13213, 13214, 13216, 13215, 13218, 13245, 13246, 13247, 13248, 13249, 13250,
    13251, 13253, 13281, 13282, 13283, 13284, 13285, 13254, 13255, 13256, 13257, 13258, 13259, 13260,
    13221, 13222, 13223, 13225, 13226, 13227, 13228, 13229, 13624, 13625, 14671, 0};
static_assert(module_view_function_ids[project::VIEW_FUNCTION_COUNT] == 0, "81 ids and the end");

// What the library does when it is loaded: the default record, the
// tables, the database of the one project with the known schemas.
struct module_loaded_s {
  color_table colours;
  font_table fonts;

  module_loaded_s() {
    project::default_record();
    project_view::register_class();
    project_view::load_default_icons();
    colours.reset_to_defaults();
    fonts.reset_to_defaults();
    project::database();
  }
};

module_loaded_s& module_loaded() {
  static module_loaded_s loaded;
  return loaded;
}

// The module object's fixed fields.
void module_describe_object() {
  project_dll_control& object = module_module_object;
  object.identify(project::MODULE_NAME, reinterpret_cast<const void*>(&project::set_app_data), project::MODULE_VERSION);
  object.instance = project::instance();
  object.open_types[0] = project::FT_VAXEL_PROJECT;
  object.view_type = project::MODULE_VIEW_TYPE;
}

void module_read_menu_switches() {
  ini settings;
  project::open_defaults_for_reading(&settings);
  settings.set_section("Menu Options");
  int value = 0;
  module_disable_delete = settings.read("Disable Delete File Option", &value) >= 0 ? value : 0;
  project_view::delete_file_option_disabled = module_disable_delete == 1 ? 1 : 0;
  value = 0;
  module_enable_preferences = settings.read("Enable Project Preferences", &value) >= 0 ? value : 0;
}

}  // namespace

namespace project {

project_dll_control* module_object() { return &module_module_object; }
project_dll_options* settings_object() { return &module_settings_object; }
HICON tab_icon() { return module_tab_icon; }
const int* view_functions() { return module_view_function_ids; }
void library_load() { module_loaded(); }
color_table* get_color_table_class() { return &module_loaded().colours; }
font_table* get_font_table_class() { return &module_loaded().fonts; }
uint64_t proof_options() { return module_proof_options.load(); }
void set_proof_options(uint64_t options) { module_proof_options.store(options); }
int disable_delete_file_option() { return module_disable_delete; }
int enable_project_preferences() { return module_enable_preferences; }

int set_app_data(dll_control_s* record) {
  library_load();
  // 1.
  if (const int refused = support::check_app_record(record, LIBRARY_FILE_NAME); refused < 0) return refused;
  // 2. The record, with the module's tables where it has none.
  keep_app_record(record);
  if (record->font_table == nullptr) record->font_table = get_font_table_class();
  if (record->color_table == nullptr) record->color_table = get_color_table_class();
  // 3.
  if (module_tab_icon == nullptr) {
    module_tab_icon = static_cast<HICON>(win::LoadImageA(instance(), TAB_ICON, win::IMAGE_ICON, 16, 16, 0));
    if (module_tab_icon == nullptr) {
      const int code = static_cast<int>(win::GetLastError());
      mb::internal("project_view::set_app_data", 2, code);
      return ERROR_WINDOWS_API;
    }
  }
  // 4. Once however often the host calls: a settings object and a module
  // registered twice would get every request twice.
  static bool registered = false;
  if (!registered) {
    std::snprintf(module_settings_object.name, sizeof module_settings_object.name, "%s", MODULE_NAME);
    app_settings::register_dll(&module_settings_object);
    module_describe_object();
    app_control::register_dll(&module_module_object);
    registered = true;
  }
  // 5.
  module_read_menu_switches();
  // 7.
  project::script_register();
  static bool functions_registered = false;
  if (!functions_registered) {
    app_control::register_view_functions(project_view::WINDOW_TYPE, module_view_function_ids);
    functions_registered = true;
  }
  return 0;
}

bool registered_validator(int file_type, validator* check, const char** text) {
  // The registry's slots stay put once filled: a slot's message outlives the call.
  static validator_entry_s slots[VALIDATOR_SLOTS];
  for (int i = 0; i < VALIDATOR_SLOTS; ++i) {
    if (get_validator(i, &slots[i]) < 0 || slots[i].file_type == 0) return false;
    if (slots[i].file_type != file_type) continue;
    if (check) *check = slots[i].function;
    if (text) *text = slots[i].message;
    return true;
  }
  return false;
}

int validate_file(void* file_name) { return validate_file_callback(file_name); }

int validate_mapped_data(void* document) { return validate_mapped_data_callback(document); }

}  // namespace project
