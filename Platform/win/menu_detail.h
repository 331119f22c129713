// Inside the menus: the record behind a menu handle and its items.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/menu_items.h"
#include "Platform/win/handles.h"
#include "Platform/win/menu.h"

namespace win::detail {

struct menu_item {
  UINT type = MFT_STRING;  // MFT_ bits
  UINT state = 0;          // MF_/MFS_ state bits
  UINT id = 0;
  HMENU submenu = nullptr;
  std::string text;        // ANSI; a tab separates the shortcut text
  uintptr_t data = 0;
};

struct menu_record : handle_object {
  std::vector<menu_item> items;
  bool popup = false;
};

// Menus are changed and read under this lock, never while a window
// procedure runs.
std::recursive_mutex& menu_lock();
std::shared_ptr<menu_record> find_menu(HMENU menu);
// The MF_ flags GetMenuState answers for an item.
UINT menu_item_flags(const menu_item& item);
// Lower-case ASCII, as resource names compare.
std::string lower_ascii_name(const char* name);
// The document layer's menu operations as these menus serve them.
const platform::menu_item_operations& menu_item_table();

}  // namespace win::detail
