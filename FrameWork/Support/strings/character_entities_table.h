// The entity tables' shape, shared by the table source and the entity code.
#pragma once
#include <cstdint>

namespace character_entities::tables {

struct entity_entry {
  const char* name;  // with its '&' and ';'
  uint32_t code;
};

extern const entity_entry full[];
extern const int full_count;
extern const entity_entry html_4[];
extern const int html_4_count;

}  // namespace character_entities::tables
