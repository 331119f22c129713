// Menus and pop-up menus: menu handles with their items (strings,
// separators, submenus, owner-drawn items, check and radio marks, gray and
// default items), menu templates from memory or a module's menu table, the
// window's menu bar record, and TrackPopupMenu(Ex) as the layer's own
// pop-up window with its modal loop.
#pragma once
#include <cstddef>

#include "Platform/win/win_defs.h"

namespace win {

enum : UINT {
  MF_STRING = 0x0, MF_BYCOMMAND = 0x0, MF_ENABLED = 0x0, MF_UNCHECKED = 0x0, MF_GRAYED = 0x1,
  MF_DISABLED = 0x2, MF_BITMAP = 0x4, MF_CHECKED = 0x8, MF_POPUP = 0x10, MF_MENUBARBREAK = 0x20,
  MF_MENUBREAK = 0x40, MF_HILITE = 0x80, MF_END = 0x80, MF_OWNERDRAW = 0x100, MF_BYPOSITION = 0x400,
  MF_SEPARATOR = 0x800, MF_DEFAULT = 0x1000, MF_RIGHTJUSTIFY = 0x4000,
};
enum : UINT { MFT_STRING = 0x0, MFT_BITMAP = 0x4, MFT_OWNERDRAW = 0x100, MFT_RADIOCHECK = 0x200,
              MFT_SEPARATOR = 0x800 };
enum : UINT { MFS_ENABLED = 0x0, MFS_GRAYED = 0x3, MFS_DISABLED = 0x3, MFS_CHECKED = 0x8, MFS_HILITE = 0x80,
              MFS_DEFAULT = 0x1000 };
enum : UINT { MIIM_STATE = 0x1, MIIM_ID = 0x2, MIIM_SUBMENU = 0x4, MIIM_CHECKMARKS = 0x8, MIIM_TYPE = 0x10,
              MIIM_DATA = 0x20, MIIM_STRING = 0x40, MIIM_BITMAP = 0x80, MIIM_FTYPE = 0x100 };

struct MENUITEMINFOA {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  uintptr_t dwItemData;
  char* dwTypeData;
  UINT cch;
  HBITMAP hbmpItem;
};

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its submenus.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id_or_submenu, const char* text);
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id_or_submenu, const char* text);
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id_or_submenu, const char* text);
BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL by_position, const MENUITEMINFOA* info);
BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL by_position, MENUITEMINFOA* info);
BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL by_position, const MENUITEMINFOA* info);
// DeleteMenu destroys a submenu it removes; RemoveMenu keeps it.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuStringA(HMENU menu, UINT item, char* buffer, int size, UINT flags);
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT by_position);
UINT GetMenuDefaultItem(HMENU menu, UINT by_position, UINT flags);

// A window's menu bar.
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
BOOL DrawMenuBar(HWND hwnd);

// Menu templates in the Windows layout (a version-0 header, then items of
// flags, id and UTF-16 text; MF_POPUP items open a nested list, MF_END
// ends a list).
HMENU LoadMenuIndirectA(const void* menu_template);
// Menus by name from a module's menu table; the resource compiler of the
// build (and tests) put templates there. A missing module table or name
// fails with 1814 (ERROR_RESOURCE_NAME_NOT_FOUND).
HMENU LoadMenuA(HINSTANCE module, const char* name);
BOOL add_menu_resource(HINSTANCE module, const char* name, const void* menu_template, size_t size);

// Pop-up menus. Without TPM_RETURNCMD the choice is posted to the owner as
// WM_COMMAND (unless TPM_NONOTIFY) and the result is nonzero when an item
// was chosen; with it the result is the chosen id, 0 when dismissed.
enum : UINT {
  TPM_LEFTALIGN = 0x0, TPM_CENTERALIGN = 0x4, TPM_RIGHTALIGN = 0x8, TPM_TOPALIGN = 0x0, TPM_VCENTERALIGN = 0x10,
  TPM_BOTTOMALIGN = 0x20, TPM_LEFTBUTTON = 0x0, TPM_RIGHTBUTTON = 0x2, TPM_NONOTIFY = 0x80, TPM_RETURNCMD = 0x100,
};
struct TPMPARAMS {
  UINT cbSize;
  RECT rcExclude;
};
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* reserved_rect);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params);
// Ends the menu loop running on this thread (the choice is "dismissed").
BOOL EndMenu();
// The screen place of an item (by position) of a pop-up menu open in this
// thread's menu loop; FALSE when the menu is not open or has no such item.
// `hwnd` is not needed for pop-ups and may be null.
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, RECT* rect);
// Sent to an open pop-up menu's window: its menu.
enum : UINT { MN_GETHMENU = 0x01E1 };

enum : UINT { WM_UNINITMENUPOPUP = 0x0125, WM_MENUCHAR = 0x0120, WM_ENTERMENULOOP = 0x0211,
              WM_EXITMENULOOP = 0x0212, WM_CANCELMODE = 0x001F };
enum : UINT { MSGF_MENU = 2 };
// The class of the layer's pop-up menu windows.
inline constexpr char POPUP_MENU_CLASS[] = "#32768";

}  // namespace win
