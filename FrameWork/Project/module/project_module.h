// The start-up of qvxproject: `project::set_app_data`, the module object
// `project_dll_control` (module "Project"), the settings object
// `project_dll_options` with the "Project Options" settings, the menu
// switches of the project defaults file, the module's colour and font
// tables, and the record's validation callbacks over the validator registry.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/dll_settings.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/tools/project_tools.h"
#include "FrameWork/Tools/html/validator_fn.h"
#include "Platform/win_types.h"

class color_table;
class font_table;
struct dll_control_s;
class xStringPool;

// The module object: no operation of its own.
class project_dll_control : public dll_control {};

// The "Project Options" settings and the answers to the application's
// settings requests.
class project_dll_options : public dll_settings {
 public:
  static constexpr int PATH_SIZE = 4096;
  static constexpr int PATTERN_SIZE = 32;
  static constexpr uint32_t FLAGS_DEFAULT = 0x10001;
  static constexpr uint32_t FLAGS_MODE_MASK = 0xF;
  static constexpr uint32_t FLAGS_TRUNCATE_CLIENT = 0x10000;
  static constexpr uint32_t FLAGS_STORED = 0x10000000;

  // The page-editable fields, "Default Project Path" to "Tools Project
  // Number"; the "Project Wizard" page works on a copy of them.
  using tools_fields_s = pt_settings_s;

  int set_defaults() override;
  int set_parameters(const char* text) override;
  int get_parameters(xStringPool* pool) override;
  // Index 0 "Project Defaults", 1 "Project Wizard"; bit 0 of the flags: no
  // page. The caller owns the page.
  void* get_query_page(int index, uint32_t flags, int reserved) override;
  int set_environment_variable(const char* variable, const char* value) override;
  int get_environment_variable(const char* variable, char* out, int size) override;
  int get_first_run_page(int index, frw_ent_s* entry) override;

  tools_fields_s tools{};
  char template_folder[PATH_SIZE]{};
};

namespace project {

constexpr const char* MODULE_NAME = "Project";
constexpr const char* LIBRARY_FILE_NAME = "qvxproject.dll";
constexpr uint32_t MODULE_VERSION = 0x00620006;
constexpr uint32_t FT_VAXEL_PROJECT = 30721;
constexpr uint32_t MODULE_VIEW_TYPE = 6;
constexpr int VIEW_FUNCTION_COUNT = 81;
constexpr const char* TAB_ICON = "PV_ICON";

// What loading the library does, once: the module's colour and font tables
// reset to their defaults and, when no project is held, the library's own
// database with the known schemas as the open project.
void library_load();
// 0; ERROR_PARAMETER (after the start-up box) for a record of the wrong
// size, the module keeping its record; ERROR_WINDOWS_API when the tab icon
// cannot be loaded, nothing registered then.
int set_app_data(dll_control_s* record);
project_dll_control* module_object();
project_dll_options* settings_object();
// The tab icon once set_app_data has loaded it.
HICON tab_icon();
// The 81 function ids the project view answers, ended by 0.
const int* view_functions();

color_table* get_color_table_class();
font_table* get_font_table_class();

// Low 32 bits "Proof Options", high 32 bits "Proof Extended Options".
uint64_t proof_options();
void set_proof_options(uint64_t options);
// The menu switches of the defaults file's "Menu Options".
int disable_delete_file_option();
int enable_project_preferences();

// The record's validation callbacks: a file name (its type taken from the
// name), and an open document.
int validate_file(void* file_name);
int validate_mapped_data(void* document);
typedef validator_fn validator;
// The first slot of a file type: its validator and message; false when the
// type has none.
bool registered_validator(int file_type, validator* check, const char** text);

}  // namespace project
