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
constexpr int MESSAGE_REQUIRED_CONTINUE = 1001;
constexpr int MESSAGE_REQUIRED = 1002;
constexpr int MESSAGE_NO_FORM_START = 1003;
constexpr int MESSAGE_NO_FORM_TAG = 1004;
constexpr int MESSAGE_SELECT_MODE_FOR = 1011;
constexpr int MESSAGE_NO_BLOCK = 1012;
constexpr int MESSAGE_NO_CLOSING_TAGS = 1013;
constexpr int MESSAGE_SELECT_TYPE = 1014;
constexpr int MESSAGE_ONE_CLASS = 1016;
constexpr int MESSAGE_WIDTH_OR_SIZE = 1021;
constexpr int MESSAGE_NO_MATCHES = 4011;
constexpr int MESSAGE_NO_SPACE = 4012;
constexpr int MESSAGE_MARK_NOTHING = 4013;
constexpr int MESSAGE_NOTHING_TO_FIX = 4014;
constexpr int MESSAGE_UPDATED = 4015;
constexpr int MESSAGE_DUPLICATE_NAME = 4016;
// List items of the string table: the first of each run.
constexpr int STRINGS_METHODS = 1200;
constexpr int STRINGS_BUTTON_TYPES = 1210;
constexpr int STRINGS_INPUT_TYPES = 1220;
constexpr int MESSAGE_NO_ELEMENT = 4001;
constexpr int MESSAGE_SELECT_MODE = 4002;
constexpr int MESSAGE_ID_NOT_SHARED = 4004;

}  // namespace forms
