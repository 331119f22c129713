// The script engine's message table: user messages 3001 to 3003 and the
// script error messages 4000 to 5904, each text led by its severity letter
// and a bar. The base string table answers these ids from here.
#pragma once

namespace support {

constexpr int SCRIPT_MESSAGE_FIRST = 3000;
constexpr int SCRIPT_MESSAGE_LAST = 5999;

// The text of a script message, or null when the table has none.
const char* script_message_text(int id);

}  // namespace support
