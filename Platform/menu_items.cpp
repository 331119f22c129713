// Menu item operations routed to an installed table (tests), else to the
// window layer's menus.
#include "Platform/menu_items.h"

#include <atomic>

#include "Platform/win/menu_detail.h"

namespace platform {

namespace {
// Starts with the window layer's table. Only the pointer is kept, so an installed table must stay
// alive until it has been replaced and no call is still using it.
std::atomic<const menu_item_operations*> installed{&win::detail::menu_item_table()};
}

const menu_item_operations* set_menu_item_operations(const menu_item_operations* operations) {
  return installed.exchange(operations);
}

bool menu_has_item(HANDLE menu, UINT id) {
  // Loaded once into a local, so a table exchanged by another thread cannot change between the
  // null tests and the call. As in the functions below, a missing table or a null entry answers
  // false.
  const menu_item_operations* table = installed.load();
  return table && table->has_item && table->has_item(menu, id);
}

bool menu_delete_item(HANDLE menu, UINT id) {
  const menu_item_operations* table = installed.load();
  return table && table->delete_item && table->delete_item(menu, id);
}

bool menu_insert_item(HANDLE menu, UINT id, const char* text) {
  const menu_item_operations* table = installed.load();
  return table && table->insert_item && table->insert_item(menu, id, text);
}

bool menu_set_item_text(HANDLE menu, UINT id, const char* text) {
  const menu_item_operations* table = installed.load();
  return table && table->set_item_text && table->set_item_text(menu, id, text);
}

bool menu_enable_item(HANDLE menu, UINT id, bool enabled) {
  const menu_item_operations* table = installed.load();
  return table && table->enable_item && table->enable_item(menu, id, enabled);
}

}  // namespace platform
