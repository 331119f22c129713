// The preformatted text tools' string table (preformat.rc): message ids and
// the message boxes shown from it.
#pragma once

#include "Platform/win_types.h"

namespace pf {

constexpr int MESSAGE_ROLL_INDENT_TOO_LARGE = 10020;
constexpr int MESSAGE_INDENT_TOO_LARGE = 10021;  // %s: the field's name
constexpr int MESSAGE_NO_QUICK_KEY = 10022;
constexpr int MESSAGE_NO_BLOCK = 10031;
constexpr int MESSAGE_FILL_SELECT_MODE = 10041;
constexpr int MESSAGE_SELECT_LINE_TYPE = 10051;
constexpr int MESSAGE_DESELECT_FOR_RULE = 10052;
constexpr int MESSAGE_REMOVE_SELECT_MODE = 10055;
constexpr int MESSAGE_SHIFT_FOR_DIALOG = 10056;
constexpr int STRING_ALIGN_CAPTION = 10060;
constexpr int STRING_ALIGN_MESSAGE = 10061;
constexpr int STRING_FILL_CAPTION = 10062;
constexpr int STRING_FILL_MESSAGE = 10063;
constexpr int STRING_TEXT_PROPS_CAPTION = 10064;
constexpr int STRING_UNTITLED = 10065;
constexpr int STRING_RULE_SAMPLE = 10100;  // + the rule type: 10101 to 10109

// Dialog results of the property checks.
constexpr int RESULT_ROLL_INDENT = static_cast<int>(0x800000C9u);
constexpr int RESULT_FIRST_INDENT = static_cast<int>(0x800000D1u);
constexpr int RESULT_LEFT_INDENT = static_cast<int>(0x800000D2u);

// The format library's handle with these templates and strings registered.
HINSTANCE instance();
int message(int id);
// The internal-error report naming "class::member" and a step; answers code.
int internal(const char* where, int step, int code);
int message(int id, const char* name);
// A string of the table into out (empty when missing); its length.
int load_string(int id, char* out, int size);

}  // namespace pf
