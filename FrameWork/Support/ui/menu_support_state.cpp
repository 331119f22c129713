// Menu state of menu_support: which functions are enabled or checked, the
// binding of submenu records to the main menu's submenus, enabling a menu's
// items from an edit window's state, the status-line texts of WM_MENUSELECT,
// the file-history entries of a menu and the second key of a key chord.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_history.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/clock.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int EDIT_REPEAT = 11088;
constexpr uint64_t ALL_FUNCTIONS_AVAILABLE = 1ull << 44;
constexpr uint32_t CHORD_LIMIT_MS = 5000;

// Window-system values the layer does not name yet.
constexpr UINT SYSTEM_MENU_FLAG = 0x2000;  // MF_SYSMENU
constexpr int SC_SIZE_COMMAND = 0xF000, SC_MOVE_COMMAND = 0xF010, SC_MINIMIZE_COMMAND = 0xF020,
              SC_MAXIMIZE_COMMAND = 0xF030, SC_RESTORE_COMMAND = 0xF120;
constexpr UINT NC_LEFT_DOWN = 0x00A1, NC_RIGHT_DOWN = 0x00A4, NC_MIDDLE_DOWN = 0x00A7;

// The first id of the last append_file_history, for the menu-entry look-up.
int history_first_id = MS_HISTORY_FIRST_ID;
// The history list's change counter at the last append_file_history: a call
// without a menu while it has not moved is a harmless refresh, not a fault.
int history_action_seen = 0;

bool visible_window(HWND window) { return window && IsWindow(window) && IsWindowVisible(window); }

}  // namespace

// ---- status of a function ----

int menu_support::get_function_status_for_frame(int, uint32_t) { return 0; }
int menu_support::get_function_status_for_dock(int, uint32_t) { return 0; }
int menu_support::get_function_status_for_view(int, uint32_t) { return 0; }
HICON menu_support::draw_window_item_get_icon(int) { return nullptr; }
// The items' states come from what only the application's own menu object
// knows (the frame's, with its active view); this base leaves a menu as it is.
int menu_support::set_menu_state(HMENU) { return 0; }

int menu_support::set_status(const char* text) {
  if (!status_window_) return 0;
  if (status_control_id_)
    SendDlgItemMessageA(status_window_, status_control_id_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
  else
    SendMessageA(status_window_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
  return 0;
}

int menu_support::get_function_status(int id, uint32_t flags) {
  dll_control_s* app = support::app();
  if ((app->flags & ALL_FUNCTIONS_AVAILABLE) || (id >= MS_HISTORY_FIRST_ID && id < MS_HISTORY_FIRST_ID + MS_HISTORY_COUNT))
    return MS_ENABLED;
  if (id == EDIT_REPEAT) return app->l_m_id ? MS_ENABLED : MS_DISABLED;
  if (id >= 17000 && id <= 17499) return id == EXTENSION_NONE ? MS_DISABLED : MS_ENABLED;
  const menu_status_s* rule = nullptr;
  for (const menu_status_s* s = status_table_; s && s->id; ++s)
    if (s->id == id) {
      rule = s;
      break;
    }
  if (!rule) return (flags & MF_DOCK) ? get_function_status_for_dock(id, flags) : get_function_status_for_view(id, flags);
  uint8_t bits = rule->rules;
  if (bits & MSR_APP_WINDOW) {
    menu_status_query_s query{12, id, 0};
    if (app->hwFrame) SendMessageA(app->hwFrame, WM_COMMAND, MS_STATUS_QUERY_COMMAND, reinterpret_cast<LPARAM>(&query));
    return query.result;
  }
  if (bits & MSR_PROJECT) return app->fnProject[0] ? MS_ENABLED : MS_DISABLED;
  // The record keeps no project-item text yet, so an open project has none.
  if (bits & MSR_PROJECT_ITEM) return MS_DISABLED;
  if (bits & MSR_EDGAR) return app->qvxedgar_path[0] ? MS_ENABLED : MS_DISABLED;
  if (bits & MSR_INFO_VIEW) return visible_window(app->hwInfoView) ? MS_CHECKED : MS_ENABLED;
  if (bits & MSR_MGMT_VIEW) return visible_window(app->hwMgmtView) ? MS_CHECKED : MS_ENABLED;
  if (bits & MSR_FRAME) return get_function_status_for_frame(id, flags);
  return MS_ENABLED;
}

// ---- the main menu ----

int menu_support::get_popup_handles(HMENU menu) {
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (popup_count_ >= 64) return ERROR_OVERFLOW;
    HMENU sub = GetSubMenu(menu, i);
    if (!sub) continue;
    popups_[popup_count_++] = sub;
    int deeper = get_popup_handles(sub);
    if (deeper < 0) return deeper;
  }
  return 0;
}

int menu_support::sync_menu(HMENU main_menu) {
  popup_count_ = 0;
  if (get_popup_handles(main_menu) < 0) {
    mb::internal("menu_support::sync_menu", 1, -1);
    return ERROR_OVERFLOW;
  }
  int next_popup = 0;
  for (menu_function_s& r : functions_) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_CHECKMARKS;
    if (SetMenuItemInfoA(main_menu, static_cast<UINT>(r.FunctionID), FALSE, &info)) r.ControlFlags |= MF_IN_MAIN_MENU;
    else r.ControlFlags &= ~MF_IN_MAIN_MENU;
    if (r.EnableState[0] != 'P') continue;
    if (next_popup >= popup_count_) {
      mb::internal("menu_support::sync_menu", 2, -1);
      return ERROR_CONDITION;
    }
    r.PopupHandle = popups_[next_popup++];
  }
  if (next_popup < popup_count_) {
    mb::internal("menu_support::sync_menu", 3, -1);
    return ERROR_CONDITION;
  }
  return 0;
}

int menu_support::get_default_app_state(menu_app_state_s* state, edit_data_exchange* exchange) {
  std::memset(state, 0, sizeof *state);
  if (!exchange || !exchange->window) return 0;
  state->window = exchange->window;
  state->kind = 7;
  state->selection = exchange->select_mode;
  if (mapped_data* document = exchange->document) {
    char descriptions[1024];
    state->undo = document->is_undo_available(nullptr, sizeof descriptions) > 0 ? 1 : 0;
    int redo = document->is_redo_available(nullptr, 0);
    state->redo = redo > 0 ? redo : 0;
    state->changes = document->change_counter;
  }
  state->paste = clipboard::is_format_available(CF_TEXT) ? 1 : 0;
  state->find_string = static_cast<int32_t>(SendMessageA(exchange->window, WM_GET_FIND_STRING, 0, 0));
  return 0;
}

int menu_support::init_menu(const menu_app_state_s* state) {
  for (const menu_function_s& r : functions_) {
    if (!(r.ControlFlags & MF_IN_MAIN_MENU)) continue;
    int enabled;
    switch (r.EnableState[0]) {
      case 'B': enabled = state->paste != 0; break;
      case 'C': enabled = state->changes != 0; break;
      case 'D': enabled = 0; break;
      case 'E': enabled = state->kind == 7; break;
      case 'F': enabled = state->find_string != 0; break;
      case 'R': enabled = state->redo != 0; break;
      case 'S': enabled = state->selection != 0; break;
      case 'U': enabled = state->undo != 0; break;
      case 'W': enabled = state->window != nullptr; break;
      default: continue;
    }
    EnableMenuItem(state->menu, static_cast<UINT>(r.FunctionID), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  }
  if (state->history_menu) append_file_history(state);
  return 0;
}

// ---- status texts ----

int menu_support::menu_select(WPARAM wparam, LPARAM lparam) {
  int id = static_cast<int>(wparam & 0xFFFF);
  UINT flags = static_cast<UINT>((wparam >> 16) & 0xFFFF);
  std::string text;
  char buffer[4096 + 64];
  if (lparam == 0 && flags == 0xFFFF) {
    text = "Ready";
  } else if (flags & SYSTEM_MENU_FLAG) {
    if (flags & MF_POPUP) text = "System Menu for Application";
    else if (id == SC_SIZE_COMMAND) text = "Resize application window";
    else if (id == SC_MOVE_COMMAND) text = "Move application window";
    else if (id == SC_MINIMIZE_COMMAND) text = "Minimize application window (icon)";
    else if (id == SC_MAXIMIZE_COMMAND) text = "Maximize application window (full screen)";
    else if (id == static_cast<int>(SC_CLOSE)) text = "Close application window (exit)";
    else if (id == SC_RESTORE_COMMAND) text = "Restore application window";
    else text = "System menu item";
  } else if (flags & MF_POPUP) {
    HMENU sub = GetSubMenu(reinterpret_cast<HMENU>(lparam), id);
    for (int i = 0; sub && i < get_function_count(); ++i)
      if (functions_[i].PopupHandle == sub) {
        char popup[512 + 32];
        get_adjusted_popup_text(i, popup);
        text = popup;
        break;
      }
  } else {
    int position = find_function(id, nullptr, nullptr);
    if (position >= 0) {
      char popup[512 + 32];
      get_adjusted_popup_text(position, popup);
      text = popup;
    } else if (id >= MS_HISTORY_FIRST_ID && id < MS_HISTORY_FIRST_ID + MS_HISTORY_COUNT) {
      text = std::string("<B>Open File/URL:   </B>") + history_[id - MS_HISTORY_FIRST_ID];
    } else if (id >= 13451 && id <= 13460) {
      buffer[0] = 0;
      GetMenuStringA(reinterpret_cast<HMENU>(lparam), static_cast<UINT>(id), buffer, 4096, MF_BYCOMMAND);
      text = std::string("<B>Replace misspelled word with: </B>") + buffer;
    } else if (id != 0 && support::app()->dev_flag) {
      std::snprintf(buffer, sizeof buffer, "[%d]", id);
      text = buffer;
    }
  }
  set_status(text.c_str());
  return 0;
}

// ---- file history ----

int menu_support::append_file_history(const menu_app_state_s* state) {
  return append_file_history(state->history_menu, state->history_id);
}

int menu_support::append_file_history(HMENU menu, int first_id) {
  int action = file::fhl_get_action_number();
  bool unchanged = action != 0 && action == history_action_seen;
  history_action_seen = action;
  if (!menu && unchanged) return 0;
  if (!menu || !IsMenu(menu)) {
    DWORD error = GetLastError();
    mb::internal("menu_support::append_file_history", 1, static_cast<int>(error));
    return ERROR_WINDOWS_API | static_cast<int>(error);
  }
  std::memset(history_, 0, sizeof history_);
  file::fhl_entry_s entries[MS_HISTORY_COUNT];
  int count = MS_HISTORY_COUNT;
  if (file::fhl_get_array(entries, &count, file::FHL_ORDER_NEWEST) < 0) count = 0;
  int entries_found = 0;
  for (int i = 0; i < count && i < MS_HISTORY_COUNT; ++i)
    if (entries[i].filename && entries[i].filename[0])
      std::snprintf(history_[entries_found++], sizeof history_[0], "%s", entries[i].filename);
  for (int n = 0; n <= MS_HISTORY_COUNT; ++n)
    if (!DeleteMenu(menu, static_cast<UINT>(first_id + n), MF_BYCOMMAND)) break;
  if (entries_found) {
    if (GetMenuItemCount(menu) > 0) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    history_first_id = first_id;
    for (int n = 1; n <= entries_found; ++n) {
      char shortened[4096];
      std::snprintf(shortened, sizeof shortened, "%s", history_[n - 1]);
      xString::shorten(shortened, '/', 64);
      std::string name = shortened;
      if (name.size() > 127) name = name.substr(0, 124) + "...";
      std::string escaped;
      for (char c : name) escaped += c == '&' ? std::string("&&") : std::string(1, c);
      char text[300];
      if (n <= 9) std::snprintf(text, sizeof text, "&%d  %s", n, escaped.c_str());
      else std::snprintf(text, sizeof text, "%d&%d  %s", n / 10, n % 10, escaped.c_str());
      if (!AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(first_id + n - 1), text)) {
        DWORD error = GetLastError();
        mb::internal("menu_support::append_item", 1, static_cast<int>(error));
        return ERROR_WINDOWS_API | static_cast<int>(error);
      }
    }
  } else if (GetMenuItemCount(menu) == 0) {
    AppendMenuA(menu, MF_STRING | MF_ENABLED, static_cast<UINT_PTR>(first_id), "(none)");
  }
  return 0;
}

int menu_support::get_file_history_entry(int index, char* path) {
  if (index < 0 || index >= MS_HISTORY_COUNT) {
    mb::internal("menu_support::get_file_history_entry", 1, index);
    return ERROR_PARAMETER;
  }
  if (!history_[index][0]) {
    mb::internal("menu_support::get_file_history_entry", 2, index);
    return ERROR_CONDITION;
  }
  std::strcpy(path, history_[index]);
  return 0;
}

int menu_support::get_file_history_menu_entry(int command_id, char* path) {
  return get_file_history_entry(command_id - history_first_id, path);
}

// ---- key chords ----

// The wait is bounded by a timer as well as by the clock: a thread to which
// no message comes would otherwise wait for ever.
int menu_support::catch_control_key(const char* prompt) {
  auto* support_object = static_cast<menu_support*>(support::app()->menu);
  bool prompted = prompt && support_object && is_valid_class(support_object);
  if (prompted) support_object->set_status(prompt);
  bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  uint64_t start = platform::tick_count_ms();
  UINT_PTR timer = SetTimer(nullptr, 0, CHORD_LIMIT_MS, nullptr);
  int key = -1;
  bool is_char = false;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (alt && (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)) {
      key = static_cast<int>(msg.wParam);
      break;
    }
    if (control && msg.message == WM_KEYDOWN && msg.wParam >= '0' && msg.wParam <= '9') {
      key = static_cast<int>(msg.wParam);
      is_char = true;
      break;
    }
    if (msg.message == WM_CHAR) {
      key = static_cast<int>(msg.wParam);
      is_char = true;
      break;
    }
    bool our_timer = msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == timer;
    if (!our_timer) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    UINT m = msg.message;
    if (m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_MOUSEWHEEL ||
        m == NC_LEFT_DOWN || m == NC_RIGHT_DOWN || m == NC_MIDDLE_DOWN || m == WM_SETFOCUS ||
        m == WM_KILLFOCUS || m == WM_CLOSE || m == WM_SYSKEYDOWN)
      break;
    if (platform::tick_count_ms() - start > CHORD_LIMIT_MS) break;
  }
  if (msg.message == WM_QUIT) PostQuitMessage(static_cast<int>(msg.wParam));  // the outer loop must see it too
  KillTimer(nullptr, timer);
  if (prompted) support_object->set_status("Ready");
  if (key < 0) return ERROR_EOD;
  if (alt && !is_char)
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') ? (key & 0x1F) : ERROR_EOD;
  return (key >= '0' && key <= '9') || key < 33 ? key : ERROR_EOD;
}
