// The texts the view's HTML commands show, with their string ids. Each is
// "|icon||text" as the string table holds it.
#pragma once

namespace tv_html_strings {

constexpr int SELECT_TEXT_FIRST = 1041;
constexpr int ALIGN_NOT_SUPPORTED = 1061;
constexpr int ALIGN_NO_SPACE = 1062;
constexpr int NO_VALIDATOR = 1073;
constexpr int NO_ELEMENT_HELP = 5001;
constexpr int NO_ELEMENT_HERE = 5002;
constexpr int DESELECT_FOR_HELP = 5011;
constexpr int PLACE_CARET_FOR_HELP = 5012;
constexpr int HELP_NOT_AVAILABLE = 5013;
constexpr int HELP_NOT_SETUP = 5014;
constexpr int NO_OTHER_HELP = 5015;

// The entry's text, or null for an id without one.
const char* text(int id);
// Shows the entry with its icon; answers the box's result.
int show(int id);

}  // namespace tv_html_strings
