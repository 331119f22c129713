// The library's string table: the messages after opening a file and the
// option page's texts, under textview::instance(). The quick-key
// definitions (1300 on) join it with the function definitions they name.
#pragma once

namespace textview {

constexpr int MESSAGE_RENDERING_ERROR = 1011;
constexpr int MESSAGE_TABS_TOO_WIDE = 1032;
constexpr int MESSAGE_BINARY = 1075;
constexpr int MESSAGE_UNICODE = 1076;
constexpr int MESSAGE_LONG_LINES = 1077;
constexpr int MESSAGE_FONT_SIZE = 1081;
constexpr int MESSAGE_SCRIPT_RUNNING = 1095;
constexpr int WORD_SKIP_FIRST = 1200;  // 1200 to 1203
constexpr int FONT_SIZE_FIRST = 1210;  // 1210 to 1217
constexpr int QUICK_KEY_FIRST = 1300;
constexpr int PRINT_REVISION_FIRST = 1550;  // 1550 to 1554

// The text of a string id, or null.
const char* read_string(int id);
// Registers the table under the library's instance, once.
void register_strings();

}  // namespace textview
