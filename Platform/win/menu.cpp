// Menu handles and their items: creation, insertion and changes by id or
// position, marks and states, templates from memory and from a module's
// menu table, and the window's menu bar record.
#include "Platform/win/menu.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/menu_items.h"
#include "Platform/win/handles.h"
#include "Platform/win/menu_detail.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win/window_detail.h"

namespace win {

namespace detail {

// One lock for the items of all menus and for the template table. It is recursive because
// ModifyMenuA calls DestroyMenu, which locks again, while still holding it. It is never destroyed,
// so it outlives static destructors.
std::recursive_mutex& menu_lock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

// Null for a handle that is no live menu. The shared pointer keeps the record usable even if the
// handle is removed meanwhile.
std::shared_ptr<menu_record> find_menu(HMENU menu) {
  return handles::find_as<menu_record>(reinterpret_cast<uintptr_t>(menu), handle_kind::menu);
}

namespace {

// The item `item` of a menu by position, or by command anywhere in it and
// its submenus; the menu that holds it comes back too.
menu_item* locate(const std::shared_ptr<menu_record>& menu, UINT item, UINT flags,
                  std::shared_ptr<menu_record>* holder, int depth = 0) {
  // The depth limit ends the search when a menu has been put, directly or through others, inside
  // itself.
  if (!menu || depth > 32) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= menu->items.size()) return nullptr;
    if (holder) *holder = menu;
    // This points into the items vector, so it holds only while menu_lock is held and nothing is
    // inserted or erased.
    return &menu->items[item];
  }
  // The menu's own commands come before those of its submenus: with id 100 both here and in a
  // submenu, the one here is found. Submenu items are skipped, since their id is not a command.
  for (auto& entry : menu->items) {
    if (!entry.submenu && entry.id == item) {
      if (holder) *holder = menu;
      return &entry;
    }
  }
  for (auto& entry : menu->items)
    if (entry.submenu)
      if (menu_item* found = locate(find_menu(entry.submenu), item, flags, holder, depth + 1)) return found;
  // A submenu item is found by its handle as command too.
  for (auto& entry : menu->items)
    if (entry.submenu && reinterpret_cast<UINT_PTR>(entry.submenu) == item) {
      // The holder is the menu that contains the submenu item, not the submenu, so an index worked
      // out from it fits the right vector.
      if (holder) *holder = menu;
      return &entry;
    }
  return nullptr;
}

// Sets the last error only; each caller returns its own failure value, such as FALSE, -1 or null.
std::shared_ptr<menu_record> menu_or_error(HMENU menu) {
  auto record = find_menu(menu);
  if (!record) SetLastError(ERROR_INVALID_MENU_HANDLE);
  return record;
}

// An item from the flags of AppendMenu, InsertMenu and ModifyMenu.
bool item_from_flags(UINT flags, UINT_PTR id_or_submenu, const char* text, menu_item* out) {
  // Built in a local and moved to `out` only on success, so a refused submenu leaves the caller's
  // item untouched.
  menu_item item;
  // One kind is chosen, and a separator wins over owner-draw when both flags are given.
  item.type = (flags & MF_SEPARATOR) ? MFT_SEPARATOR : (flags & MF_OWNERDRAW) ? MFT_OWNERDRAW : MFT_STRING;
  item.type |= flags & (MF_MENUBREAK | MF_MENUBARBREAK | MF_RIGHTJUSTIFY);
  item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT | MF_HILITE);
  if (flags & MF_POPUP) {
    auto submenu = reinterpret_cast<HMENU>(id_or_submenu);
    if (!find_menu(submenu)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return false;
    }
    item.submenu = submenu;
    // A popup item has no command of its own; GetMenuItemID answers the same -1 for it.
    item.id = static_cast<UINT>(-1);
  } else {
    item.id = static_cast<UINT>(id_or_submenu);
  }
  // For an owner-drawn item `text` is the program's own value: it is stored as it is and never
  // read as a string.
  if (item.type & MFT_OWNERDRAW) item.data = reinterpret_cast<uintptr_t>(text);
  else if (!(item.type & MFT_SEPARATOR) && text) item.text = text;
  *out = std::move(item);
  return true;
}

}  // namespace

// Packs state and type into one word as GetMenuState returns it. The caller holds menu_lock, since
// the item and its submenu's count are read here.
UINT menu_item_flags(const menu_item& item) {
  UINT flags = item.state | (item.type & (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_RADIOCHECK | MF_MENUBREAK |
                                          MF_MENUBARBREAK | MF_RIGHTJUSTIFY));
  if (item.submenu) {
    flags |= MF_POPUP;
    auto sub = find_menu(item.submenu);
    // A submenu item keeps only the low byte of its flags and carries its item count in the next
    // one: a grayed popup with 3 items gives 0x0311 (count 3, MF_POPUP 0x10, MF_GRAYED 1). The
    // count is capped at 255 to stay within that byte, and a submenu already destroyed counts 0.
    flags = (flags & 0xFF) | (static_cast<UINT>(sub ? std::min<size_t>(sub->items.size(), 255) : 0) << 8);
  }
  return flags;
}

// Used both to store and to look up resource names, so the two agree on case. Only A to Z change,
// whatever the locale, and null becomes an empty string.
std::string lower_ascii_name(const char* name) {
  std::string out(name ? name : "");
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

namespace {

// Templates by module and lower-case name, kept as raw bytes and parsed anew at each load. Callers
// hold menu_lock.
std::map<std::pair<HINSTANCE, std::string>, std::vector<uint8_t>>& menu_resources() {
  static auto* table = new std::map<std::pair<HINSTANCE, std::string>, std::vector<uint8_t>>;
  return *table;
}

// Reads one list of template items into a menu; false on a broken template.
bool read_template_list(const uint8_t* data, size_t size, size_t* at, HMENU menu, int depth) {
  // The depth limit and the 4096 items allowed per list bound the work on a template that never
  // ends its lists.
  if (depth > 16) return false;
  for (int count = 0; count < 4096; ++count) {
    // Reads the next 16-bit word and moves `at` past it. The bounds test comes first, so a
    // truncated template fails without a read past `size`, and memcpy allows any alignment.
    auto word = [&](WORD* out) {
      if (*at + 2 > size) return false;
      std::memcpy(out, data + *at, 2);
      *at += 2;
      return true;
    };
    WORD flags = 0, id = 0;
    if (!word(&flags)) return false;
    bool popup = flags & MF_POPUP;
    // A popup entry has no id word: its text follows the flags directly, and its own item list
    // follows the text. Reading an id here would shift everything after it.
    if (!popup && !word(&id)) return false;
    std::u16string text;
    // Starting at 1 only gets the loop going; the closing zero is consumed but not stored.
    for (WORD unit = 1; unit;) {
      if (!word(&unit)) return false;
      if (unit) text.push_back(unit);
    }
    std::string ansi = wide_to_ansi(text);
    // MF_END and MF_POPUP describe the template's structure and are not item states, so they are
    // kept out of the item.
    UINT item_flags = flags & ~(MF_END | MF_POPUP);
    if (popup) {
      HMENU submenu = CreatePopupMenu();
      if (!read_template_list(data, size, at, submenu, depth + 1)) {
        // The submenu is not attached to its parent yet, so destroying the parent would not reach
        // it. Submenus attached earlier go with the top menu in menu_from_template.
        DestroyMenu(submenu);
        return false;
      }
      AppendMenuA(menu, item_flags | MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), ansi.c_str());
    } else if (id == 0 && ansi.empty() && !(flags & ~MF_END)) {
      // An entry of zeros is a separator: flags 0, id 0 and an empty text. MF_END may be set as
      // well, when the separator closes its list.
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuA(menu, item_flags, id, ansi.c_str());
    }
    // Tested only after a popup's nested list has been read: the flag belongs to this entry and
    // ends this list, while the nested list ends at its own MF_END.
    if (flags & MF_END) return true;
  }
  return false;
}

// The template starts with two words, a version that must be 0 and an offset, and the items begin
// `offset` bytes after these 4 bytes. The result is a complete menu or null, never a partly filled
// one.
HMENU menu_from_template(const uint8_t* data, size_t size) {
  if (!data || size < 4) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  WORD version, offset;
  std::memcpy(&version, data, 2);
  std::memcpy(&offset, data + 2, 2);
  if (version != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  size_t at = 4 + offset;
  HMENU menu = CreateMenu();
  if (!read_template_list(data, size, &at, menu, 0)) {
    DestroyMenu(menu);
    SetLastError(ERROR_INVALID_PARAMETER);  // a broken template
    return nullptr;
  }
  return menu;
}

// The menu operations of the document layer, served by these menus.
const platform::menu_item_operations layer_operations = {
    [](HANDLE menu, UINT id) { return GetMenuState(static_cast<HMENU>(menu), id, MF_BYCOMMAND) != static_cast<UINT>(-1); },
    [](HANDLE menu, UINT id) { return DeleteMenu(static_cast<HMENU>(menu), id, MF_BYCOMMAND) != FALSE; },
    [](HANDLE menu, UINT id, const char* text) { return AppendMenuA(static_cast<HMENU>(menu), MF_STRING, id, text) != FALSE; },
    [](HANDLE menu, UINT id, const char* text) {
      // The id is given twice, to find the item and to be its new id. ModifyMenuA replaces the
      // whole item, so a check mark or gray state is gone after the text changes.
      return ModifyMenuA(static_cast<HMENU>(menu), id, MF_BYCOMMAND | MF_STRING, id, text) != FALSE;
    },
    [](HANDLE menu, UINT id, bool enabled) {
      // EnableMenuItem returns the previous state, and 0 is a valid one (the item was enabled), so
      // only -1 counts as failure.
      return EnableMenuItem(static_cast<HMENU>(menu), id, enabled ? MF_ENABLED : MF_GRAYED) != static_cast<BOOL>(-1);
    },
};

}  // namespace

// The lambdas fill the table by position, so their order must follow the members of
// menu_item_operations.
const platform::menu_item_operations& menu_item_table() { return layer_operations; }

}  // namespace detail

using namespace detail;

namespace {

HMENU new_menu(bool popup) {
  auto record = std::make_shared<menu_record>();
  record->popup = popup;
  auto menu = reinterpret_cast<HMENU>(handles::add(handle_kind::menu, record));
  if (!menu) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return menu;
}

}  // namespace

HMENU CreateMenu() { return new_menu(false); }
HMENU CreatePopupMenu() { return new_menu(true); }
BOOL IsMenu(HMENU menu) { return find_menu(menu) ? TRUE : FALSE; }

// Destroys the menu and, through recursion, all submenus still attached to it. A submenu to be
// kept must be detached with RemoveMenu first.
BOOL DestroyMenu(HMENU menu) {
  auto record = menu_or_error(menu);
  if (!record) return FALSE;
  std::vector<HMENU> submenus;
  {
    std::lock_guard guard(menu_lock());
    for (auto& item : record->items)
      if (item.submenu) submenus.push_back(item.submenu);
    // The items are cleared and the handle removed before the submenus are visited, so a menu
    // reached a second time is no longer found and the recursion ends.
    record->items.clear();
    handles::remove(reinterpret_cast<uintptr_t>(menu));
  }
  for (HMENU sub : submenus) DestroyMenu(sub);
  return TRUE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id_or_submenu, const char* text) {
  // As a position, -1 lies past the end of any menu, which InsertMenuA takes as "append".
  return InsertMenuA(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, id_or_submenu, text);
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id_or_submenu, const char* text) {
  auto record = menu_or_error(menu);
  if (!record) return FALSE;
  menu_item item;
  // The item is checked before anything is looked up or changed, so a bad submenu handle leaves
  // the menu as it was.
  if (!item_from_flags(flags, id_or_submenu, text, &item)) return FALSE;
  std::lock_guard guard(menu_lock());
  std::shared_ptr<menu_record> holder = record;
  size_t at = record->items.size();
  if (flags & MF_BYPOSITION) {
    // A position at or past the end keeps the default and appends; with 3 items, position 7
    // inserts at index 3.
    if (position < record->items.size()) at = position;
  } else if (position != static_cast<UINT>(-1)) {
    // Before the item with that command, in whichever menu holds it.
    menu_item* before = locate(record, position, MF_BYCOMMAND, &holder);
    if (!before) {
      SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return FALSE;
    }
    // The index counts within the holder, which may be a submenu of the menu the caller named.
    at = static_cast<size_t>(before - holder->items.data());
  }
  holder->items.insert(holder->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  return TRUE;
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id_or_submenu, const char* text) {
  auto record = menu_or_error(menu);
  if (!record) return FALSE;
  menu_item item;
  if (!item_from_flags(flags, id_or_submenu, text, &item)) return FALSE;
  std::lock_guard guard(menu_lock());
  menu_item* found = locate(record, position, flags, nullptr);
  if (!found) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  // A submenu replaced by something else is destroyed, as Windows does.
  HMENU old_submenu = found->submenu != item.submenu ? found->submenu : nullptr;
  *found = std::move(item);
  // The handle was saved before the item was overwritten. Passing the same submenu again keeps it
  // alive.
  if (old_submenu) DestroyMenu(old_submenu);
  return TRUE;
}

namespace {

// Shared by DeleteMenu and RemoveMenu, which differ only in whether a submenu is destroyed. After
// RemoveMenu the submenu lives on and is the caller's to destroy or attach elsewhere.
BOOL remove_item(HMENU menu, UINT position, UINT flags, bool destroy_submenu) {
  auto record = menu_or_error(menu);
  if (!record) return FALSE;
  HMENU submenu = nullptr;
  {
    std::lock_guard guard(menu_lock());
    std::shared_ptr<menu_record> holder;
    menu_item* found = locate(record, position, flags, &holder);
    if (!found) {
      SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return FALSE;
    }
    // Read before the erase, which makes `found` invalid.
    submenu = found->submenu;
    holder->items.erase(holder->items.begin() + (found - holder->items.data()));
  }
  if (submenu && destroy_submenu) DestroyMenu(submenu);
  return TRUE;
}

}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return remove_item(menu, position, flags, true); }
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return remove_item(menu, position, flags, false); }

int GetMenuItemCount(HMENU menu) {
  auto record = menu_or_error(menu);
  if (!record) return -1;
  std::lock_guard guard(menu_lock());
  return static_cast<int>(record->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
  auto record = menu_or_error(menu);
  std::lock_guard guard(menu_lock());
  if (!record || position < 0 || static_cast<size_t>(position) >= record->items.size()) return static_cast<UINT>(-1);
  const auto& item = record->items[position];
  return item.submenu ? static_cast<UINT>(-1) : item.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  auto record = menu_or_error(menu);
  std::lock_guard guard(menu_lock());
  if (!record || position < 0 || static_cast<size_t>(position) >= record->items.size()) return nullptr;
  return record->items[position].submenu;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  auto record = menu_or_error(menu);
  std::lock_guard guard(menu_lock());
  menu_item* found = record ? locate(record, item, flags, nullptr) : nullptr;
  if (!found) return static_cast<DWORD>(-1);
  DWORD previous = found->state & MF_CHECKED;
  // Only the check bit is taken from `flags`, which also carries MF_BYPOSITION; the other states
  // stay as they are.
  found->state = (found->state & ~MF_CHECKED) | (flags & MF_CHECKED);
  return previous;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  auto record = menu_or_error(menu);
  if (!record) return FALSE;
  std::lock_guard guard(menu_lock());
  bool found = false;
  // The second test catches wrap-around: with first 5 and last 0xFFFFFFFF, ++i comes to 0 and the
  // loop stops.
  for (UINT i = first; i <= last && i >= first; ++i) {
    menu_item* item = locate(record, i, flags, nullptr);
    // Gaps in the range are allowed; ids that no item has are passed over.
    if (!item) continue;
    if (i == check) {
      item->state |= MF_CHECKED;
      item->type |= MFT_RADIOCHECK;
      found = true;
    } else {
      // Only the mark goes; an item that was the checked one before keeps its MFT_RADIOCHECK type.
      item->state &= ~MF_CHECKED;
    }
  }
  if (!found) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
  return found ? TRUE : FALSE;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  auto record = menu_or_error(menu);
  std::lock_guard guard(menu_lock());
  menu_item* found = record ? locate(record, item, flags, nullptr) : nullptr;
  if (!found) return -1;
  BOOL previous = static_cast<BOOL>(found->state & (MF_GRAYED | MF_DISABLED));
  // Both bits are replaced together, so MF_ENABLED, which is 0, clears gray and disabled alike.
  found->state = (found->state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  auto record = menu_or_error(menu);
  std::lock_guard guard(menu_lock());
  menu_item* found = record ? locate(record, item, flags, nullptr) : nullptr;
  return found ? menu_item_flags(*found) : static_cast<UINT>(-1);
}

int GetMenuStringA(HMENU menu, UINT item, char* buffer, int size, UINT flags) {
  auto record = menu_or_error(menu);
  std::lock_guard guard(menu_lock());
  menu_item* found = record ? locate(record, item, flags, nullptr) : nullptr;
  // Done before the lookup result is tested, so a missing item leaves an empty string and not old
  // buffer contents.
  if (buffer && size > 0) buffer[0] = 0;
  if (!found) return 0;
  // Without a buffer the answer is the text's length, not counting the closing zero, for the
  // caller to size one.
  if (!buffer || size <= 0) return static_cast<int>(found->text.size());
  return copy_out(found->text, buffer, size);
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT by_position) {
  auto record = menu_or_error(menu);
  if (!record) return FALSE;
  std::lock_guard guard(menu_lock());
  // An item of -1 asks for no default at all. Any other item is looked up before the old default
  // is cleared, so a failed call changes nothing.
  menu_item* found = item == static_cast<UINT>(-1) ? nullptr
                                                    : locate(record, item, by_position ? MF_BYPOSITION : MF_BYCOMMAND, nullptr);
  if (item != static_cast<UINT>(-1) && !found) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  for (auto& entry : record->items) entry.state &= ~MF_DEFAULT;
  if (found) found->state |= MF_DEFAULT;
  return TRUE;
}

UINT GetMenuDefaultItem(HMENU menu, UINT by_position, UINT) {
  auto record = menu_or_error(menu);
  if (!record) return static_cast<UINT>(-1);
  std::lock_guard guard(menu_lock());
  // Only the menu's own items are looked at, not those of its submenus.
  for (size_t i = 0; i < record->items.size(); ++i)
    if (record->items[i].state & MF_DEFAULT) return by_position ? static_cast<UINT>(i) : record->items[i].id;
  return static_cast<UINT>(-1);
}

namespace {

void fill_info(const menu_item& item, MENUITEMINFOA* info) {
  if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) info->fType = item.type;
  if (info->fMask & MIIM_STATE) info->fState = item.state;
  if (info->fMask & MIIM_ID) info->wID = item.id;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = item.submenu;
  if (info->fMask & MIIM_DATA) info->dwItemData = item.data;
  if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
    if (info->dwTypeData && info->cch > 0) copy_out(item.text, info->dwTypeData, static_cast<int>(info->cch));
    // The full length comes back whatever was copied: for "Open" cch becomes 4 even when the
    // buffer was smaller. A caller can pass a null dwTypeData first, then a buffer of cch + 1.
    info->cch = static_cast<UINT>(item.text.size());
  }
}

// Copies just the fields named in fMask. The submenu check is the only step that can fail and
// comes first, so on false the item is unchanged.
bool apply_info(menu_item& item, const MENUITEMINFOA* info) {
  if (info->fMask & MIIM_SUBMENU) {
    if (info->hSubMenu && !find_menu(info->hSubMenu)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return false;
    }
    item.submenu = info->hSubMenu;
  }
  if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) item.type = info->fType;
  if (info->fMask & MIIM_STATE) item.state = info->fState;
  if (info->fMask & MIIM_ID) item.id = info->wID;
  if (info->fMask & MIIM_DATA) item.data = info->dwItemData;
  // MIIM_STRING sets the text whatever the type; the older MIIM_TYPE sets it only for string
  // items, since dwTypeData is no text for separators and owner-drawn ones.
  if ((info->fMask & MIIM_STRING) || ((info->fMask & MIIM_TYPE) && !(info->fType & (MFT_SEPARATOR | MFT_OWNERDRAW))))
    item.text = info->dwTypeData ? info->dwTypeData : "";
  return true;
}

}  // namespace

BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL by_position, const MENUITEMINFOA* info) {
  auto record = menu_or_error(menu);
  if (!record) return FALSE;
  if (!info || info->cbSize != sizeof(MENUITEMINFOA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  menu_item entry;
  if (!apply_info(entry, info)) return FALSE;
  std::lock_guard guard(menu_lock());
  std::shared_ptr<menu_record> holder = record;
  size_t at = record->items.size();
  if (by_position) {
    if (item < record->items.size()) at = item;
  } else if (menu_item* before = locate(record, item, MF_BYCOMMAND, &holder)) {
    at = static_cast<size_t>(before - holder->items.data());
  } else {
    // An unknown command appends to the named menu, where InsertMenuA would fail with
    // ERROR_MENU_ITEM_NOT_FOUND.
    holder = record;
  }
  holder->items.insert(holder->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
  return TRUE;
}

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL by_position, MENUITEMINFOA* info) {
  auto record = menu_or_error(menu);
  if (!record) return FALSE;
  if (!info || info->cbSize != sizeof(MENUITEMINFOA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard guard(menu_lock());
  menu_item* found = locate(record, item, by_position ? MF_BYPOSITION : MF_BYCOMMAND, nullptr);
  if (!found) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  fill_info(*found, info);
  return TRUE;
}

BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL by_position, const MENUITEMINFOA* info) {
  auto record = menu_or_error(menu);
  if (!record) return FALSE;
  if (!info || info->cbSize != sizeof(MENUITEMINFOA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard guard(menu_lock());
  menu_item* found = locate(record, item, by_position ? MF_BYPOSITION : MF_BYCOMMAND, nullptr);
  if (!found) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  return apply_info(*found, info) ? TRUE : FALSE;
}

HMENU GetMenu(HWND hwnd) {
  auto window = find_window(hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  std::lock_guard guard(tree_lock());
  // Child windows have no menu bar, and SetMenu refuses to give them one.
  return (window->style & WS_CHILD) ? nullptr : window->menu;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  auto window = find_window(hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (menu && !find_menu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  bool client_changed;
  {
    std::lock_guard guard(tree_lock());
    if (window->style & WS_CHILD) {
      SetLastError(ERROR_CHILD_WINDOW_MENU);
      return FALSE;
    }
    // The band is measured before and after the change under one lock. Swapping one menu for
    // another of the same band height therefore sends no WM_SIZE.
    int band_before = menu_band(*window);
    window->menu = menu;
    client_changed = menu_band(*window) != band_before;
  }
  // The bar takes its line from the client area, or gives it back.
  if (client_changed) {
    // The lock is released by now, so the window procedure doesn't run WM_SIZE under a tree lock
    // taken here. The size is read after the change and so is the new one.
    RECT client{};
    GetClientRect(hwnd, &client);
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  // Painted even when the band is unchanged, because the new menu's items may differ. The previous
  // menu is not destroyed and stays the caller's.
  paint_menu_bar(hwnd);
  return TRUE;
}

BOOL DrawMenuBar(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  paint_menu_bar(hwnd);
  return TRUE;
}

HMENU LoadMenuIndirectA(const void* menu_template) {
  // No size travels with the template: it is read as far as its own ends say.
  return menu_from_template(static_cast<const uint8_t*>(menu_template), SIZE_MAX / 2);
}

BOOL add_menu_resource(HINSTANCE module, const char* name, const void* menu_template, size_t size) {
  if (!name || !menu_template || size < 4) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard guard(menu_lock());
  auto bytes = static_cast<const uint8_t*>(menu_template);
  // The bytes are copied, so the caller's template need not outlive the call, and a name given
  // again replaces the earlier template. Beyond the minimum size, the contents are checked only at
  // loading.
  menu_resources()[{module, lower_ascii_name(name)}].assign(bytes, bytes + size);
  return TRUE;
}

HMENU LoadMenuA(HINSTANCE module, const char* name) {
  std::vector<uint8_t> bytes;
  {
    std::lock_guard guard(menu_lock());
    // Values below 0x10000 are integer resource ids in pointer form, not addresses, so they must
    // not be read as strings; they are reported as not found.
    auto found = name && reinterpret_cast<uintptr_t>(name) >= 0x10000
                     ? menu_resources().find({module, lower_ascii_name(name)})
                     : menu_resources().end();
    if (found == menu_resources().end()) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    // A copy lets the menu be built after the lock is released, even if add_menu_resource replaces
    // the template meanwhile.
    bytes = found->second;
  }
  return menu_from_template(bytes.data(), bytes.size());
}

}  // namespace win
