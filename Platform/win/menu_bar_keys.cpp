// The menu bar's keyboard: Alt pressed and released alone (or F10) and Alt
// with a character become WM_SYSCOMMAND with SC_KEYMENU to the top-level
// window; the default handling of SC_KEYMENU runs the menu loop's messages
// around it (WM_ENTERMENULOOP, WM_EXITMENULOOP), opens the menu-bar entry
// whose mnemonic is the character, and asks the window with WM_MENUCHAR for
// a character no entry has (a beep when it does not take it). Alt alone
// enters and leaves the loop.
#include <cctype>
#include <vector>

#include "Platform/sound.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win/window_detail.h"

namespace win::detail {

namespace {

// Alt went down and nothing else was pressed since (per thread).
thread_local bool alt_alone = false;

HWND top_level_of(HWND hwnd) {
  HWND root = GetAncestor(hwnd, GA_ROOT);
  return root ? root : hwnd;
}

// The menu-bar position whose text has "&" before the character, or -1.
int mnemonic_item(HMENU bar, char character) {
  int count = bar ? GetMenuItemCount(bar) : 0;
  char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  for (int i = 0; i < count; i++) {
    char text[256] = {};
    GetMenuStringA(bar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    for (const char* p = text; *p; p++) {
      if (*p != '&') continue;
      if (p[1] == '&') {
        p++;
        continue;
      }
      if (std::tolower(static_cast<unsigned char>(p[1])) == wanted) return i;
      break;
    }
  }
  return -1;
}

void key_menu(HWND hwnd, char character) {
  HMENU bar = GetMenu(hwnd);
  SendMessageA(hwnd, WM_ENTERMENULOOP, FALSE, 0);
  if (character && character != ' ') {
    int item = mnemonic_item(bar, character);
    if (item >= 0 && GetSubMenu(bar, item)) {
      // Under its entry on the bar, or at the client area's corner.
      std::vector<RECT> places = menu_bar_places(hwnd);
      POINT at{0, 0};
      ClientToScreen(hwnd, &at);
      if (static_cast<size_t>(item) < places.size()) at.x += places[static_cast<size_t>(item)].left;
      set_menu_bar_open_entry(hwnd, item);
      TrackPopupMenu(GetSubMenu(bar, item), TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, hwnd, nullptr);
      set_menu_bar_open_entry(hwnd, -1);
    } else {
      LRESULT answer = SendMessageA(hwnd, WM_MENUCHAR, MAKEWPARAM(static_cast<unsigned char>(character), 0),
                                    reinterpret_cast<LPARAM>(bar));
      if (HIWORD(answer) == 0) platform::message_beep(-1);
    }
  }
  SendMessageA(hwnd, WM_EXITMENULOOP, FALSE, 0);
}

// A press on the bar: the entry under the point opens its pop-up under its
// place, or, an entry without one, is chosen as a command.
void mouse_menu(HWND hwnd, POINT on_screen) {
  HMENU bar = GetMenu(hwnd);
  std::vector<RECT> places = menu_bar_places(hwnd);
  RECT whole{};
  GetWindowRect(hwnd, &whole);
  POINT at{on_screen.x - whole.left, on_screen.y - whole.top};
  int item = -1;
  for (size_t i = 0; i < places.size(); ++i)
    if (PtInRect(&places[i], at)) item = static_cast<int>(i);
  if (item < 0) return;
  UINT state = GetMenuState(bar, static_cast<UINT>(item), MF_BYPOSITION);
  if (state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) return;
  SendMessageA(hwnd, WM_ENTERMENULOOP, FALSE, 0);
  if (HMENU popup = GetSubMenu(bar, item)) {
    POINT corner{0, 0};
    ClientToScreen(hwnd, &corner);
    set_menu_bar_open_entry(hwnd, item);
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN, whole.left + places[static_cast<size_t>(item)].left, corner.y,
                   0, hwnd, nullptr);
    set_menu_bar_open_entry(hwnd, -1);
  } else {
    PostMessageA(hwnd, WM_COMMAND, GetMenuItemID(bar, item), 0);
  }
  SendMessageA(hwnd, WM_EXITMENULOOP, FALSE, 0);
}

}  // namespace

// The default handling of the menu bar's keys and presses; false for other
// messages.
bool menu_bar_key(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* answer) {
  switch (message) {
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN:
      // A repeated Alt keeps the state; any other key ends "alone".
      if (wparam == VK_MENU) {
        if (!(lparam & 0x40000000)) alt_alone = true;
      } else {
        alt_alone = false;
      }
      if (message == WM_SYSKEYDOWN && wparam == VK_F10) {
        SendMessageA(top_level_of(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        *answer = 0;
        return true;
      }
      return false;
    case WM_SYSKEYUP:
    case WM_KEYUP:
      if (wparam == VK_MENU && alt_alone) {
        alt_alone = false;
        SendMessageA(top_level_of(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        *answer = 0;
        return true;
      }
      return false;
    case WM_SYSCHAR:
      alt_alone = false;
      SendMessageA(top_level_of(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wparam & 0xFF));
      *answer = 0;
      return true;
    case WM_NCLBUTTONDOWN:
      if (wparam != HTMENU) return false;
      SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lparam);
      *answer = 0;
      return true;
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == SC_MOUSEMENU) {
        mouse_menu(hwnd, POINT{static_cast<int16_t>(LOWORD(lparam)), static_cast<int16_t>(HIWORD(lparam))});
        *answer = 0;
        return true;
      }
      if ((wparam & 0xFFF0) != SC_KEYMENU) return false;
      key_menu(hwnd, static_cast<char>(lparam & 0xFF));
      *answer = 0;
      return true;
    default: return false;
  }
}

}  // namespace win::detail
