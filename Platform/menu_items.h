// The least menu item operations that the document layer needs (its undo
// list in a menu): find, delete, insert, rename and enable an item by id.
// The window layer's menus serve them; tests may install a table of their
// own (null leaves no table: every operation answers "no such item").
#pragma once
#include "Platform/win_types.h"

namespace platform {

struct menu_item_operations {
  bool (*has_item)(HANDLE menu, UINT id);
  bool (*delete_item)(HANDLE menu, UINT id);
  // Appends an item with that id and text after the items of the menu.
  bool (*insert_item)(HANDLE menu, UINT id, const char* text);
  bool (*set_item_text)(HANDLE menu, UINT id, const char* text);
  bool (*enable_item)(HANDLE menu, UINT id, bool enabled);
};

// Installs the table (null removes it); the previous one is returned.
const menu_item_operations* set_menu_item_operations(const menu_item_operations* operations);

bool menu_has_item(HANDLE menu, UINT id);
bool menu_delete_item(HANDLE menu, UINT id);
bool menu_insert_item(HANDLE menu, UINT id, const char* text);
bool menu_set_item_text(HANDLE menu, UINT id, const char* text);
bool menu_enable_item(HANDLE menu, UINT id, bool enabled);

}  // namespace platform
