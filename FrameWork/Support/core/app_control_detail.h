// Inside views of the module registry for the base library's own tests: the
// running system never empties its tables.
#pragma once
#include <cstdint>

struct mem_acd_s;
class dll_control;

namespace app_control::detail {

// Empties every slot of the module table.
void clear_module_table();
// Puts a module (or null) straight into a slot, to lay out gaps.
void put_module(int slot, dll_control* module);

// The view-function table: pairs of a view type and a menu function id.
struct view_function_s {
  uint32_t view_type;
  uint32_t function_id;
};
static_assert(sizeof(view_function_s) == 8, "the table holds 8-byte pairs");

// The table's descriptor (empty before the first registration).
const mem_acd_s* view_function_table();
// Frees the table so that the next registration allocates it afresh.
void release_view_function_table();

}  // namespace app_control::detail
