// The translation front end's string table (messages 1001 to 1163, the save
// dialog titles and the "Place Data In" list), served under its own module
// handle.
#pragma once
#include "Platform/win_types.h"

namespace translate_strings {

constexpr int MSG_VIEW_NOT_COMPATIBLE = 1011;
constexpr int MSG_NO_TRANSLATION_MODULE = 1012;
constexpr int MSG_VIEW_MUST_MATCH = 1013;
constexpr int MSG_SAME_SOURCE_AND_DESTINATION = 1016;
constexpr int MSG_OFFICE_NOT_INSTALLED = 1031;
constexpr int MSG_OFFICE_OPEN_FAILED = 1032;
constexpr int MSG_OFFICE_SAVE_FAILED = 1033;
constexpr int MSG_OFFICE_PAGE_BREAKS = 1034;
constexpr int TITLE_DESTINATION_FILE = 1200;
constexpr int FILTER_DESTINATION_FILE = 1201;
constexpr int TITLE_DESTINATION_HTML = 1210;
constexpr int FILTER_DESTINATION_HTML = 1211;
constexpr int TITLE_DESTINATION_TEXT = 1220;
constexpr int FILTER_DESTINATION_TEXT = 1221;
constexpr int VIEW_LIST_BASE = 3048;  // 3048 to 3053
constexpr int MSG_OUTPUT_TOO_WIDE = 1101;

const char* text(int id);
HINSTANCE module();
void register_tables();

}  // namespace translate_strings
