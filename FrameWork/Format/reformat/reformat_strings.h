// The reformatting engine's string table (reformat.rc): message and list
// ids, and the message boxes shown from it.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

constexpr int MESSAGE_SELECT_LINEAR = 9001;
constexpr int MESSAGE_SELECT_TABLE = 9002;
constexpr int MESSAGE_NO_TABLE_RESULT = 9051;
constexpr int MESSAGE_TABLE_WIDTH = 9052;
constexpr int MESSAGE_TABLE_CENTRE_INDENT = 9053;
constexpr int MESSAGE_NOTHING_FOUND = 9061;
constexpr int MESSAGE_HTML_ELEMENT = 9062;

constexpr int LIST_SCOPES = 9100;
constexpr int STRING_SCOPE_CLIPBOARD = 9105;
constexpr int STRING_SCOPE_CONVERTED = 9106;
constexpr int LIST_SCOPES_NO_SELECTION = 9110;
constexpr int LIST_CHARACTER_SETS = 9120;
constexpr int LIST_INDENT_MODES = 9130;

namespace reformat_strings {

// The format library's handle with the engine's templates and strings
// registered under it.
HINSTANCE instance();
// A message box from the table; the code fills a "%08X" of the text.
int message(int id);
int message(int id, uint32_t code);
// An information box with a text of its own.
int message_text(const char* text);

}  // namespace reformat_strings
