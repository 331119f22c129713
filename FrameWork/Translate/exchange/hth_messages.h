// The clean-up converter's message table (7001 to 7097) and its look-up.
#pragma once

namespace hth_messages {

struct hth_message_s {
  int id;
  const char* text;
};

extern const hth_message_s table[];
extern const int table_count;

// The text of a message, kind and bar included; null for an unknown id.
const char* text(int id);

}  // namespace hth_messages
