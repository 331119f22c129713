// The base library's own string table: user messages by number.
#pragma once

namespace support {

// The entry with this id, or null when the table has none.
const char* load_string(int id);

}  // namespace support
