// The key tables behind key_translate and keyboard (window_message_table.cpp).
#pragma once
#include <cstdint>

namespace message_detail {

// Modifier conditions of a translation row.
enum modifier : uint8_t { UP = 0, DOWN = 1, ANY = 2 };

// Keys first_key to last_key with the modifiers give base + virtual key;
// the definition name is the key's name followed by `suffix`, or `name`
// for a single key.
struct key_row {
  int first_key;
  int last_key;
  modifier control, shift, alt;
  int base;
  const char* suffix;
  const char* name;
};
extern const key_row key_rows[];
extern const int key_row_count;

// US English typing: the virtual key of a character below 128 (0: no key)
// and whether Shift goes around it.
struct typing_key {
  uint8_t virtual_key;
  bool shift;
};
typing_key typing_key_of(unsigned char c);

}  // namespace message_detail
