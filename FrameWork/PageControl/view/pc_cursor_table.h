// The page view's cursor table (a detail of the start-up): each slot's
// system shape or resource name, and the library's named cursors.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

struct pc_cursor_slot {
  const char* name;      // a library cursor by name, null for none
  uintptr_t system_shape;  // an IDC_ shape when name is null; 0 for an empty slot
};

// The slot's entry; {null, 0} for the empty slots and indexes out of range.
pc_cursor_slot pc_cursor_table_slot(int slot);
// The stock shape a CSS cursor resource is worn as; 0 for the library's
// pictures and the empty slots.
uintptr_t pc_css_cursor_shape(int slot);
// Puts every named cursor into the module's cursor resources: the CSS
// shapes as the toolkit's pointers, the rest as the library's pictures;
// false when one could not be added.
bool pc_add_cursor_pictures(HINSTANCE module);
