// The entity tables' shape, shared by the table source and the entity code.
#pragma once
#include <cstdint>

namespace character_entities::tables {

// The name is held in the entry, not pointed to: a table of pointers would be
// relocated, page by page, each time a program starts.
struct entity_entry {
  char name[34];  // with its '&' and ';' (the longest takes 33 bytes)
  uint32_t code;
};

extern const entity_entry full[];
extern const int full_count;
extern const entity_entry html_4[];
extern const int html_4_count;

}  // namespace character_entities::tables
