// The button wrapper's drop-down menus: a menu popped up under a button,
// from a handle or loaded by name with gray and checked items.
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/menu.h"
#include "Platform/win/window.h"

using namespace win;

int bc::drop_menu(HWND dialog, int id, HMENU__* menu) {
  RECT button{};
  GetWindowRect(GetDlgItem(dialog, id), &button);
  return TrackPopupMenu(GetSubMenu(menu, 0), TPM_RETURNCMD | TPM_NONOTIFY, button.left, button.bottom, 0, dialog,
                        nullptr);
}

int bc::drop_menu(HWND dialog, int id, HINSTANCE module, const char* menu_name, const int* gray_ids,
                  const int* check_ids) {
  HMENU menu = LoadMenuA(module, menu_name);
  if (!menu) {
    auto error = static_cast<int>(GetLastError());
    mb::internal("bc::drop_menu", 1, error);
    return ERROR_WINDOWS_API | error;
  }
  for (const int* gray = gray_ids; gray && *gray; ++gray) EnableMenuItem(menu, static_cast<UINT>(*gray), MF_BYCOMMAND | MF_GRAYED);
  for (const int* check = check_ids; check && *check; ++check)
    CheckMenuItem(menu, static_cast<UINT>(*check), MF_BYCOMMAND | MF_CHECKED);
  int chosen = drop_menu(dialog, id, menu);
  DestroyMenu(menu);
  return chosen ? chosen : ERROR_CANCEL;
}
