// The string table of the find, go-to and view commands: the find
// dialogs' messages and the guides' tab actions.
#pragma once
#include "Platform/win_types.h"

namespace tv_strings {

constexpr int FIND_EMPTY = 3001;
constexpr int FIND_CONTINUE = 3002;
constexpr int FIND_NOT_FOUND = 3003;
constexpr int FIND_CARET_OUTSIDE = 3004;
constexpr int FIND_MARKED = 3005;
constexpr int FIND_NOT_IN_AREA = 3006;
constexpr int FIND_BAD_ESCAPE = 3007;
constexpr int FIND_END_CONTINUE = 3011;
constexpr int FIND_REPLACED_ONE = 3012;
constexpr int FIND_REPLACED_MANY = 3013;
constexpr int FIND_LINE_TOO_WIDE = 3014;
constexpr int GUIDE_TAB_ACTION_FIRST = 3100;  // 3100 to 3104
constexpr int GUIDE_TAB_ACTIONS = 5;

// Registers the table under the library's instance, once.
void register_view_strings();
// The library's instance with this table registered: the module the
// commands' message boxes name.
HINSTANCE view_strings_module();

}  // namespace tv_strings
