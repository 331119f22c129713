// The collaboration library's module: its name, group code and view code,
// the menu functions it registers and its script group's names.
#pragma once
#include <cstdint>

class dll_control;
struct gtm_s_entry_s;

namespace collab_module {

constexpr const char* MODULE_NAME = "Collaboration";
constexpr uint32_t MODULE_VERSION = 0x00620006;
constexpr uint32_t GROUP_CODE = 0x51000000;
// The view code the menu functions are registered under.
constexpr uint32_t VIEW_CODE = 0xFFFF001C;

// The menu function ids, ended by 0.
const int* menu_functions();
// The group's names, ended by an empty name.
const gtm_s_entry_s* function_table();
dll_control* module();

}  // namespace collab_module
