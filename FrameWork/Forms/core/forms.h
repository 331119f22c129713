// The forms library's start-up and its own module handle: the module
// object "Forms", the application record the library works under, and the
// handle its dialog templates and string table are registered under.
#pragma once
#include "Platform/win_types.h"

struct dll_control_s;
class dll_control;

namespace forms {

// Takes the program's record: checked, the module named and registered.
// 0, or ERROR_PARAMETER after the box for a record of the wrong size.
int set_app_data(dll_control_s* record);
// The program's record, or the library's default one before set_app_data.
dll_control_s* app();
// The module object (registered only once set_app_data accepted a record).
dll_control* module_object();
// The handle of the library's string table and dialog templates; both are
// registered by the first call.
HINSTANCE instance();

// Messages of the string table.
constexpr int MESSAGE_NO_ELEMENT = 4001;
constexpr int MESSAGE_SELECT_MODE = 4002;
constexpr int MESSAGE_ID_NOT_SHARED = 4004;

}  // namespace forms
