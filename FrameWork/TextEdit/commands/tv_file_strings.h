// The file commands' part of the library's string table: the save warnings,
// the titles and filter lists of the save and insert dialogs, registered
// under textview::instance() beside the library's own table.
#pragma once

namespace tv_file_strings {

constexpr int MESSAGE_OPENED_UNICODE = 1091;
constexpr int MESSAGE_HAS_UNICODE = 1092;
constexpr int MESSAGE_EDIT_OBJECT_SAVE_AS = 1093;
constexpr int SAVE_TEXT_TITLE = 1100;
constexpr int SAVE_TEXT_EDGAR_FILTERS = 1101;  // 1101 to 1103
constexpr int SAVE_HTML_EDGAR_TITLE = 1110;
constexpr int SAVE_HTML_EDGAR_FILTERS = 1111;  // 1111 to 1113
constexpr int SAVE_HTML_TITLE = 1120;
constexpr int SAVE_HTML_FILTERS = 1121;  // 1121 to 1124
constexpr int SAVE_TEXT_FILTERS = 1131;  // 1131 to 1146
constexpr int SAVE_SCRIPT_TITLE = 1150;
constexpr int SAVE_SCRIPT_FILTERS = 1151;  // 1151 to 1153
constexpr int SAVE_XML_TITLE = 1155;
constexpr int SAVE_XML_FILTERS = 1156;  // 1156 to 1158
constexpr int INSERT_TEXT_TITLE = 1160;
constexpr int INSERT_TEXT_FILTERS = 1161;  // 1161 to 1167
constexpr int INSERT_HTML_TITLE = 1170;
constexpr int INSERT_HTML_FILTERS = 1171;  // 1171 to 1178

// Registers the table once; the commands call it before their first box.
void register_table();

}  // namespace tv_file_strings
