// The collaboration library's string table and HTML resources, and its
// module handle.
#pragma once
#include "Platform/win_types.h"

namespace collab_strings {

// String-table entries the library reads.
constexpr int STATUS_FIRST = 1121;    // "Not Started" .. "Completed" (1121 to 1127)
constexpr int PRIORITY_FIRST = 1131;  // "High" .. "Trivial" (1131 to 1134)
constexpr int MODE_FIRST = 1101;      // "Pre-Process Popup" .. "Post-Process Email" (1101 to 1103)
constexpr int TASK_ROW_TEMPLATE = 1200;
// Messages of the editors.
constexpr int MSG_SELECT_LOCATION = 1001;
constexpr int MSG_NO_COMPATIBLE_PROJECT = 1006;
constexpr int MSG_REQUIRES = 1018;
constexpr int MSG_FIELD_REQUIRED = 1021;
constexpr int MSG_SELECT_ITEM = 1024;
constexpr int MSG_TOO_LONG = 1022;
constexpr int MSG_TASK_NOT_FOUND = 1035;
constexpr int MSG_BAD_FUNCTION_CODE = 1041;
constexpr int SELECT_TEMPLATE_TITLE = 1300;
constexpr int TEMPLATE_FILTER_FIRST = 1301;

const char* text(int id);
HINSTANCE module();
// Registers the string table and the resources once.
void register_tables();

}  // namespace collab_strings
