// The MDI client window: its children in the order they were made (their
// ids follow that order), the active one on top of its siblings, the
// maximised state that every child shares while it lasts, and the list of
// children in the frame's window menu. Children are ordinary child windows
// with WS_EX_MDICHILD.
#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/win/controls_detail.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/mdi.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace win {

namespace {

constexpr int CASCADE_STEP = 24;

struct client_state {
  HMENU window_menu = nullptr;
  UINT first_id = 0;
  std::vector<HWND> children;  // in the order they were made
  HWND active = nullptr;
  bool maximized = false;
  std::map<HWND, RECT> restore_places;  // of maximised children
  int cascade = 0;
  bool menu_separator = false;  // the client put a separator before its list
};

std::mutex states_lock;
std::map<HWND, client_state> mdi_client_states;

client_state* state_of(HWND client) {
  std::lock_guard hold(states_lock);
  auto found = mdi_client_states.find(client);
  return found == mdi_client_states.end() ? nullptr : &found->second;
}

bool is_child_of(client_state* state, HWND child) {
  return state && std::find(state->children.begin(), state->children.end(), child) != state->children.end();
}

RECT client_area(HWND client) {
  RECT area{};
  GetClientRect(client, &area);
  return area;
}

RECT place_in_client(HWND client, HWND child) {
  RECT place{};
  GetWindowRect(child, &place);
  POINT corner{place.left, place.top};
  ScreenToClient(client, &corner);
  return RECT{corner.x, corner.y, corner.x + (place.right - place.left), corner.y + (place.bottom - place.top)};
}

void maximize_child(HWND client, client_state* state, HWND child) {
  if (!state->restore_places.count(child)) state->restore_places[child] = place_in_client(client, child);
  SetWindowLongA(child, GWL_STYLE, GetWindowLongA(child, GWL_STYLE) | static_cast<LONG>(WS_MAXIMIZE));
  RECT area = client_area(client);
  MoveWindow(child, 0, 0, area.right, area.bottom, TRUE);
  SendMessageA(child, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(area.right, area.bottom));
}

void restore_child(client_state* state, HWND child) {
  SetWindowLongA(child, GWL_STYLE, GetWindowLongA(child, GWL_STYLE) & ~static_cast<LONG>(WS_MAXIMIZE));
  auto found = state->restore_places.find(child);
  if (found == state->restore_places.end()) return;
  const RECT place = found->second;
  state->restore_places.erase(found);
  MoveWindow(child, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
}

// The window menu's list: a separator and one item per child (at most
// MDI_MENU_CHILDREN), the active one checked. Items the client put there
// before are taken away first; the menu's own items stay.
void refresh_window_menu(client_state* state) {
  HMENU menu = state->window_menu;
  if (!menu || !IsMenu(menu)) return;
  for (int i = 0; i < MDI_MENU_CHILDREN; ++i) DeleteMenu(menu, state->first_id + static_cast<UINT>(i), MF_BYCOMMAND);
  if (state->menu_separator) {
    int last = GetMenuItemCount(menu) - 1;
    if (last >= 0 && (GetMenuState(menu, static_cast<UINT>(last), MF_BYPOSITION) & MF_SEPARATOR))
      DeleteMenu(menu, static_cast<UINT>(last), MF_BYPOSITION);
    state->menu_separator = false;
  }
  if (state->children.empty()) return;
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  state->menu_separator = true;
  for (size_t i = 0; i < state->children.size() && i < static_cast<size_t>(MDI_MENU_CHILDREN); ++i) {
    HWND child = state->children[i];
    char title[256] = {};
    GetWindowTextA(child, title, sizeof title);
    std::string text = "&" + std::to_string(i + 1) + " " + title;
    UINT flags = MF_STRING | (child == state->active ? MF_CHECKED : MF_UNCHECKED);
    AppendMenuA(menu, flags, state->first_id + static_cast<UINT>(i), text.c_str());
  }
}

// Ids follow the creation order, from the first child id.
void renumber(client_state* state) {
  for (size_t i = 0; i < state->children.size(); ++i)
    SetWindowLongPtrA(state->children[i], GWLP_ID, static_cast<LONG_PTR>(state->first_id + i));
}

void activate(HWND client, client_state* state, HWND child) {
  if (!is_child_of(state, child) || state->active == child) return;
  HWND old = state->active;
  state->active = child;
  SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The maximised state goes with the activation.
  if (state->maximized) {
    maximize_child(client, state, child);
    if (old && IsWindow(old)) restore_child(state, old);
  }
  if (old && IsWindow(old)) {
    SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  }
  SendMessageA(child, WM_NCACTIVATE, TRUE, 0);
  SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  SetFocus(child);
  if (client_state* now = state_of(client)) refresh_window_menu(now);
}

HWND create_child(HWND client, client_state* state, const MDICREATESTRUCTA* request) {
  if (request == nullptr) return nullptr;
  int x = request->x, y = request->y, cx = request->cx, cy = request->cy;
  const RECT area = client_area(client);
  if (x == CW_USEDEFAULT) {
    x = y = (state->cascade++ % 8) * CASCADE_STEP;
  }
  if (cx == CW_USEDEFAULT || cx == 0) cx = (area.right * 3) / 4;
  if (cy == CW_USEDEFAULT || cy == 0) cy = (area.bottom * 3) / 4;
  const DWORD style = (request->style & ~static_cast<DWORD>(WS_MAXIMIZE | WS_POPUP)) | WS_CHILD | WS_CLIPSIBLINGS;
  const UINT id = state->first_id + static_cast<UINT>(state->children.size());
  HWND child = CreateWindowExA(WS_EX_MDICHILD, request->szClass, request->szTitle, style, x, y, cx, cy, client,
                               reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), request->hOwner,
                               const_cast<MDICREATESTRUCTA*>(request));
  if (child == nullptr) return nullptr;
  state = state_of(client);  // the child's creation may have made others
  if (state == nullptr) return child;
  state->children.push_back(child);
  if (request->style & WS_MAXIMIZE) state->maximized = true;
  if (state->maximized) maximize_child(client, state, child);
  ShowWindow(child, SW_SHOW);
  activate(client, state, child);
  if ((state = state_of(client)) != nullptr) refresh_window_menu(state);
  return child;
}

void destroy_child(HWND client, client_state* state, HWND child) {
  if (!is_child_of(state, child)) return;
  auto at = std::find(state->children.begin(), state->children.end(), child);
  const size_t index = static_cast<size_t>(at - state->children.begin());
  state->children.erase(at);
  state->restore_places.erase(child);
  if (state->active == child) {
    state->active = nullptr;
    if (!state->children.empty()) activate(client, state, state->children[index > 0 ? index - 1 : 0]);
  }
  if (state->children.empty()) state->maximized = false;
  DestroyWindow(child);
  if ((state = state_of(client)) != nullptr) {
    renumber(state);
    refresh_window_menu(state);
  }
}

HWND next_child(client_state* state, HWND from, bool previous) {
  if (state->children.empty()) return nullptr;
  auto at = std::find(state->children.begin(), state->children.end(), from ? from : state->active);
  if (at == state->children.end()) return state->children.front();
  const size_t count = state->children.size();
  size_t index = static_cast<size_t>(at - state->children.begin());
  index = previous ? (index + count - 1) % count : (index + 1) % count;
  return state->children[index];
}

LRESULT client_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  client_state* state = state_of(hwnd);
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
      client_state made;
      if (create && create->lpCreateParams) {
        auto* given = static_cast<const CLIENTCREATESTRUCT*>(create->lpCreateParams);
        made.window_menu = given->hWindowMenu;
        made.first_id = given->idFirstChild;
      }
      std::lock_guard hold(states_lock);
      mdi_client_states[hwnd] = made;
      return 0;
    }
    case WM_NCDESTROY: {
      std::lock_guard hold(states_lock);
      mdi_client_states.erase(hwnd);
      break;
    }
    case WM_MDICREATE:
      return state ? reinterpret_cast<LRESULT>(create_child(hwnd, state, reinterpret_cast<const MDICREATESTRUCTA*>(lparam)))
                   : 0;
    case WM_MDIDESTROY:
      if (state) destroy_child(hwnd, state, reinterpret_cast<HWND>(wparam));
      return 0;
    case WM_MDIACTIVATE:
      if (state) activate(hwnd, state, reinterpret_cast<HWND>(wparam));
      return 0;
    case WM_MDIGETACTIVE:
      if (lparam && state) *reinterpret_cast<BOOL*>(lparam) = state->maximized && state->active ? TRUE : FALSE;
      return state ? reinterpret_cast<LRESULT>(state->active) : 0;
    case WM_MDIMAXIMIZE: {
      HWND child = reinterpret_cast<HWND>(wparam);
      if (!is_child_of(state, child)) return 0;
      state->maximized = true;
      maximize_child(hwnd, state, child);
      if (child != state->active) activate(hwnd, state, child);
      return 0;
    }
    case WM_MDIRESTORE: {
      HWND child = reinterpret_cast<HWND>(wparam);
      if (!is_child_of(state, child)) return 0;
      state->maximized = false;
      restore_child(state, child);
      return 0;
    }
    case WM_MDISETMENU: {
      // lParam names a new window menu; the list moves to it.
      if (!state) return 0;
      HMENU frame_menu = GetMenu(GetParent(hwnd));
      if (lparam) {
        HMENU old_list = state->window_menu;
        for (int i = 0; i < MDI_MENU_CHILDREN && old_list && IsMenu(old_list); ++i)
          DeleteMenu(old_list, state->first_id + static_cast<UINT>(i), MF_BYCOMMAND);
        if (state->menu_separator && old_list && IsMenu(old_list)) {
          int last = GetMenuItemCount(old_list) - 1;
          if (last >= 0 && (GetMenuState(old_list, static_cast<UINT>(last), MF_BYPOSITION) & MF_SEPARATOR))
            DeleteMenu(old_list, static_cast<UINT>(last), MF_BYPOSITION);
        }
        state->menu_separator = false;
        state->window_menu = reinterpret_cast<HMENU>(lparam);
      }
      if (wparam) SetMenu(GetParent(hwnd), reinterpret_cast<HMENU>(wparam));
      refresh_window_menu(state);
      return reinterpret_cast<LRESULT>(frame_menu);
    }
    case WM_MDIREFRESHMENU:
      if (state) refresh_window_menu(state);
      return reinterpret_cast<LRESULT>(GetMenu(GetParent(hwnd)));
    case WM_COMMAND: {
      // A choice of the window menu's list, handed on by the frame.
      UINT id = LOWORD(wparam);
      if (state && id >= state->first_id && id < state->first_id + state->children.size())
        activate(hwnd, state, state->children[id - state->first_id]);
      return 0;
    }
    case WM_MDINEXT:
      if (state) activate(hwnd, state, next_child(state, reinterpret_cast<HWND>(wparam), lparam != 0));
      return 0;
    case WM_SIZE:
      if (state && state->maximized && state->active) MoveWindow(state->active, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
      return 0;
    case WM_ERASEBKGND: {
      RECT area = client_area(hwnd);
      FillRect(reinterpret_cast<HDC>(wparam), &area, GetSysColorBrush(COLOR_APPWORKSPACE));
      return 1;
    }
    default: break;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

}  // namespace

namespace detail {

void register_mdi_client_class() { register_control_class(MDI_CLIENT_CLASS, client_proc, 0); }

}  // namespace detail

LRESULT DefMDIChildProcA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  HWND client = GetParent(hwnd);
  switch (message) {
    case WM_CHILDACTIVATE:
    case WM_SETFOCUS:
      if (client) {
        client_state* state = state_of(client);
        if (state && state->active != hwnd) SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwnd), 0);
      }
      break;
    case WM_CLOSE:
      if (client) SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
      return 0;
    case WM_SETTEXT: {
      LRESULT result = DefWindowProcA(hwnd, message, wparam, lparam);
      if (client_state* state = client ? state_of(client) : nullptr; state && is_child_of(state, hwnd))
        refresh_window_menu(state);
      return result;
    }
    case WM_SYSCOMMAND:
      switch (wparam & 0xFFF0) {
        case SC_MAXIMIZE_MDI: SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hwnd), 0); return 0;
        case SC_RESTORE_MDI: SendMessageA(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(hwnd), 0); return 0;
        case SC_NEXTWINDOW_MDI: SendMessageA(client, WM_MDINEXT, reinterpret_cast<WPARAM>(hwnd), 0); return 0;
        case SC_CLOSE: SendMessageA(hwnd, WM_CLOSE, 0, 0); return 0;
        default: break;
      }
      break;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

LRESULT DefFrameProcA(HWND hwnd, HWND client, UINT message, WPARAM wparam, LPARAM lparam) {
  client_state* state = client ? state_of(client) : nullptr;
  switch (message) {
    case WM_SETFOCUS:
      if (client && IsWindow(client)) SetFocus(client);
      return 0;
    case WM_SIZE:
      if (client && IsWindow(client)) {
        RECT area{};
        GetClientRect(hwnd, &area);
        MoveWindow(client, 0, 0, area.right, area.bottom, TRUE);
      }
      return 0;
    case WM_COMMAND:
      if (state && HIWORD(wparam) == 0 && LOWORD(wparam) >= state->first_id) {
        size_t index = LOWORD(wparam) - state->first_id;
        if (index < state->children.size()) {
          SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(state->children[index]), 0);
          return 0;
        }
      }
      break;
    case WM_SYSCOMMAND:
      if (state && state->maximized && state->active && (wparam & 0xFFF0) != SC_CLOSE &&
          ((wparam & 0xFFF0) == SC_RESTORE_MDI || (wparam & 0xFFF0) == SC_NEXTWINDOW_MDI))
        return SendMessageA(state->active, WM_SYSCOMMAND, wparam, lparam);
      break;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

BOOL TranslateMDISysAccel(HWND client, MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  client_state* state = state_of(client);
  if (!state || !state->active) return FALSE;
  if (!(GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000)) return FALSE;
  UINT command = 0;
  LPARAM back = 0;
  if (msg->wParam == VK_F4) command = SC_CLOSE;
  else if (msg->wParam == VK_F6 || msg->wParam == VK_TAB) {
    command = SC_NEXTWINDOW_MDI;
    back = (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0;
  }
  if (!command) return FALSE;
  if (command == SC_CLOSE) SendMessageA(state->active, WM_SYSCOMMAND, command, 0);
  else SendMessageA(client, WM_MDINEXT, reinterpret_cast<WPARAM>(state->active), back);
  return TRUE;
}

}  // namespace win
