// The frame window: its class, its creation with the command bars, status
// bar and MDI client, the layout of its client area, the positions kept in
// the settings file, the rule that keeps it on a monitor, the active view and
// the destruction order.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Comm/mail/postmaster.h"
#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Frame/frame/command_requests.h"
#include "FrameWork/Frame/frame/frame_detail.h"
#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/frame/ribbon_manager.h"
#include "FrameWork/Frame/frame/toolbar_manager.h"
#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Frame/views/mdi_container.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Frame/views/mdi_tab.h"
#include "FrameWork/FrameAux/dragdrop/dd_window.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/file_system.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/mdi.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/shell_drop.h"

using namespace win;
using namespace frame_detail;

namespace {

// The command bars of the frame; a new frame's creation replaces the last
// frame's (whose windows went with it) before it makes its own, so that the
// old manager's end cannot take the window classes from the new one.
std::unique_ptr<ribbonmanager> frame_ribbon;
std::unique_ptr<toolbarmanager> frame_toolbars;

bool file_exists(const std::string& name) {
  platform::file_status status;
  return platform::fs_status(name.c_str(), &status);
}

constexpr DWORD EX_APPWINDOW = 0x00040000u;
constexpr const char* PERSISTENT_SECTION = "Persistent Data";
constexpr const char* FRAME_POSITION_KEY = "Frame Position";
constexpr const char* CASCADE_POSITION_KEY = "Cascade Position";
constexpr int MDI_CLIENT_ID = 1;

void append(char* target, size_t size, const char* text) {
  size_t used = strnlen(target, size);
  std::snprintf(target + used, size - used, "%s", text);
}

// The caption: the title, the alternate or the application name; then the
// suffix and the beta words.
void build_caption(const dll_control_s* record, char* caption, size_t size) {
  const char* name = record->app_name;
  if (record->adm_flag) name = record->app_title;
  else if (record->ais_alternate[0]) name = record->ais_alternate;
  std::snprintf(caption, size, "%s", name);
  if (record->app_caption_suffix[0]) {
    append(caption, size, " ");
    append(caption, size, record->app_caption_suffix);
  }
  if (record->ebf_flag) append(caption, size, " (Beta Features Enabled)");
}

bool mdi_classes_registered() { return mdi_window_classes()[0].atom != 0; }

}  // namespace

int frame_detail::parse_numbers(const char* text, int* out, int count) {
  int read = 0;
  const char* p = text;
  while (p && read < count) {
    while (*p == ' ' || *p == '\t') p++;
    const char* end = p;
    while (*end && *end != ',') end++;
    const char* last = end;
    while (last > p && (last[-1] == ' ' || last[-1] == '\t')) last--;
    int value = 0;
    auto [stop, error] = std::from_chars(p + (*p == '+' ? 1 : 0), last, value);
    if (error != std::errc() || stop != last || last == p) break;
    out[read++] = value;
    p = *end == ',' ? end + 1 : nullptr;
  }
  return read;
}

int frame::init_frame_class(frame_window_s* frame) {
  if (!frame) return ERROR_PARAMETER;
  const dll_control_s* record = app();
  const char* code = record->app_code[0] ? record->app_code : record->tmp_base;
  char base[sizeof record->app_code + 1] = {};
  std::memcpy(base, code, strnlen(code, code == record->app_code ? sizeof record->app_code : sizeof record->tmp_base));
  std::snprintf(frame->class_name, sizeof frame->class_name, "%s_qvs_frame", base);
  return 0;
}

int frame::init_frame(frame_window_s* frame) {
  if (!frame) return ERROR_PARAMETER;
  if (!frame->class_name[0]) init_frame_class(frame);
  if (frame->atom == 0) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = frame_window_procedure;
    wc.hInstance = frame_module::instance();
    wc.hIcon = frame->large_icon;
    wc.hIconSm = frame->small_icon;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW));
    wc.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
    wc.lpszClassName = frame->class_name;
    ATOM atom = RegisterClassExA(&wc);
    if (!atom) {
      int code = system_error();
      mb::internal("frame::init_frame", 1, code);
      return windows_api_error(code);
    }
    frame->atom = static_cast<int16_t>(atom);
  }
  app()->dwMainThreadID = GetCurrentThreadId();
  return 0;
}

int frame::create_frame_window(frame_window_s* frame) {
  if (!frame) return ERROR_PARAMETER;
  dll_control_s* record = app();
  record->frame = frame;
  DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, ex_style = EX_APPWINDOW | WS_EX_WINDOWEDGE;
  if (frame->flags & FW_POPUP_FRAME) {
    style = WS_POPUP | WS_CLIPCHILDREN;
    ex_style = 0;
    frame->x = frame->y = 0;
  }
  if (frame->flags & FW_ACCEPT_FILES) ex_style |= WS_EX_ACCEPTFILES;
  char caption[sizeof record->app_name + sizeof record->app_caption_suffix + 32];
  build_caption(record, caption, sizeof caption);
  HWND window = CreateWindowExA(ex_style, frame->class_name, caption, style, frame->x, frame->y, frame->width,
                                frame->height, frame->owner, frame->menu_bar, record->hAppInst, frame);
  if (!window) {
    int code = system_error();
    frame->frame_window = nullptr;
    record->hwFrame = nullptr;
    mb::internal("create_frame_window", 1, code);
    return windows_api_error(code ? code : 1);
  }
  frame->frame_window = window;
  record->hwFrame = window;
  return 0;
}

int fw_create(frame_window_s* frame, HWND window) {
  dll_control_s* record = app();
  // 1. The description as the window's user pointer.
  SetLastError(0);
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
  if (reinterpret_cast<frame_window_s*>(GetWindowLongPtrA(window, GWLP_USERDATA)) != frame) {
    int code = system_error();
    mb::internal("fw_create", 1, code);
    return windows_api_error(code);
  }
  frame->frame_window = window;
  record->hwFrame = window;
  record->frame = frame;
  // 2. Wait cursor; insert mode on.
  HCURSOR old_cursor = SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_WAIT)));
  key_state().insert_mode = 1;
  struct restore_cursor {
    HCURSOR cursor;
    ~restore_cursor() { SetCursor(cursor); }
  } restore{old_cursor};
  // 3. The theme.
  if (auto* shared = static_cast<theme*>(record->theme)) {
    int result = shared->initialize(window);
    if (result < 0) return result;
  }
  // 4. Toolbars and ribbon exclude each other.
  if ((frame->flags & FW_TOOLBARS) && (frame->flags & FW_RIBBON)) {
    mb::internal("fw_create", 2, -1);
    return ERROR_PARAMETER;
  }
  // 5. The shared tooltip.
  tooltip::init(window);
  if (frame->flags & FW_RIBBON) record->menu_flags |= FS_RIBBON;
  // 6. Toolbars from the toolbar file.
  if ((frame->flags & FW_TOOLBARS) && frame->toolbar_file[0]) {
    frame_toolbars.reset();
    frame_toolbars = std::make_unique<toolbarmanager>();
    int result = frame_toolbars->init();
    if (result >= 0) result = frame_toolbars->load(frame->toolbar_file, window);
    if (result < 0) return result;
  }
  // 7. The ribbon from the ribbon file, then the user's additions.
  if ((frame->flags & FW_RIBBON) && frame->ribbon_file[0]) {
    frame_ribbon.reset();
    frame_ribbon = std::make_unique<ribbonmanager>();
    int result = frame_ribbon->init();
    if (result >= 0) result = frame_ribbon->load(frame->ribbon_file);
    if (result < 0) return result;
    std::string additions = std::string(record->app_path) + "ribbon_c.dat";
    if (file_exists(additions)) frame_ribbon->load(additions.c_str());
    result = frame_ribbon->create(window);
    if (result < 0) return result;
  }
  // 8. The tab strip.
  if (is_tabbed(frame)) mdi_tab::strip().init(window);
  // 9. The status bar.
  install_services();
  if (frame->flags & FW_STATUS_BAR) {
    status_bar& bar = status_bar::bar();
    bar.init(window);
    show_key_states();
    record->status_bar = &bar;
    record->sb_set_status = reinterpret_cast<app_callback>(&status_bar::static_set_left_message);
  }
  // 10. The whole client area.
  RECT client{};
  GetClientRect(window, &client);
  frame->area_x = frame->area_y = 0;
  frame->area_height = client.bottom;
  frame->area_width = client.right;
  // 11. The MDI client.
  int mode = mode_of(frame);
  if (mode == 3) {
    mb::internal("fw_create", 1, -1);
    return ERROR_PARAMETER;
  }
  if (mode == 1 || mode == 2) {
    if (!mdi_classes_registered()) {
      int result = init_mdi_classes();
      if (result < 0) return result;
    }
    CLIENTCREATESTRUCT create{frame->window_menu, MDI_CLIENT_ID};
    HWND client_window =
        CreateWindowExA(0, MDI_CLIENT_CLASS, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL,
                        0, 0, 1, 1, window, reinterpret_cast<HMENU>(static_cast<uintptr_t>(MDI_CLIENT_ID)),
                        record->hAppInst, &create);
    if (!client_window) {
      int code = system_error();
      mb::internal("fw_create", 2, code);
      return windows_api_error(code ? code : 1);
    }
    frame->mdi_client = client_window;
    record->hwMDIClient = client_window;
    frame->mdi_client_procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(client_window, GWLP_WNDPROC));
    if (!frame->mdi_client_procedure) {
      int code = system_error();
      mb::internal("fw_create", 3, code);
      return windows_api_error(code);
    }
    if (!SetWindowLongPtrA(client_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&mdi_mca::mdi_client_proc))) {
      int code = system_error();
      mb::internal("fw_create", 4, code);
      return windows_api_error(code);
    }
    int result = frame::get_mdi_class()->init();
    if (result < 0) return result;
    set_active_mdi_view(frame, client_window);
  }
  // 12. Drops, the menu bar, the first status round, the monitor, "Ready".
  if (frame->flags & FW_ACCEPT_FILES) DragAcceptFiles(window, TRUE);
  if (frame->flags & FW_DRAG_AND_DROP) dragdrop::add_frame_window(window);
  DrawMenuBar(window);
  PostMessageA(window, WM_COMMAND, FW_COMMAND_REFRESH_STATUS, 0);
  keep_window_on_monitor(window);
  if (frame->flags & FW_STATUS_BAR) status_bar::bar().set_left_message("Ready");
  // Second instances find the frame by its class; when another live frame
  // has the name already, this one is simply not found.
  frame::listen_for_second_instances(frame);
  return 0;
}

void frame::frame_layout(frame_window_s* frame, int width, int height, WPARAM size_kind) {
  // 1. Scroll-bar metrics; the whole client.
  frame->hscroll_height = GetSystemMetrics(SM_CYHSCROLL);
  frame->vscroll_width = GetSystemMetrics(SM_CXVSCROLL);
  frame->area_x = frame->area_y = 0;
  frame->area_height = height;
  frame->area_width = width;
  // 2. Nothing to lay out in an empty client.
  if (width <= 0 || height <= 0) {
    if (is_tabbed(frame)) frame::get_mdi_class()->hide_floats();
    return;
  }
  // 3. Toolbars.
  if (frame->flags & FW_TOOLBARS) {
    int left = frame::toolbar_band(FRAME_EDGE_LEFT), right = frame::toolbar_band(FRAME_EDGE_RIGHT);
    int top = frame::toolbar_band(FRAME_EDGE_TOP), bottom = frame::toolbar_band(FRAME_EDGE_BOTTOM);
    frame->area_x = left;
    frame->area_width -= left + right;
    frame->area_y = top;
    frame->area_height -= top + bottom;
  }
  // 4. Ribbon.
  if (frame->flags & FW_RIBBON) {
    int band = GetSystemMetrics(SM_CYMENU) + frame::ribbon_height();
    frame->area_y += band;
    frame->area_height -= band;
  }
  // 5. Status bar.
  frame->area_height -= frame::status_bar_height();
  // 6. Docks.
  RECT area{frame->area_x, frame->area_y, frame->area_x + frame->area_width, frame->area_y + frame->area_height};
  if (is_mdi(frame)) frame::get_mdi_class()->size_docks(&area);
  frame->area_x = area.left;
  frame->area_y = area.top;
  frame->area_width = area.right - area.left;
  frame->area_height = area.bottom - area.top;
  // 7. The tab row.
  if (is_tabbed(frame) && mdi_tab::strip().is_visible()) {
    frame->area_y += 20;
    frame->area_height -= 20;
  }
  // 8. The client and the bars.
  if (frame->mdi_client)
    MoveWindow(frame->mdi_client, frame->area_x, frame->area_y, frame->area_width, frame->area_height, TRUE);
  if (frame->flags & FW_STATUS_BAR) status_bar::bar().onsize();
  if ((frame->flags & FW_RIBBON) && frame_ribbon) frame_ribbon->onsize();
  if (is_tabbed(frame)) mdi_tab::strip().onsize();
  // 9. Floats hide with a minimized frame.
  if (is_tabbed(frame)) {
    if (size_kind == SIZE_MINIMIZED) frame::get_mdi_class()->hide_floats();
    else if (frame->frame_window && IsIconic(frame->frame_window)) frame::get_mdi_class()->show_floats();
  }
}

// ---- Kept positions ----

int frame::get_last_frame_position(frame_window_s* frame) {
  dll_control_s* record = app();
  if (!frame || !record->ini_name[0]) return 0;
  frame->flags |= FW_SAVE_POSITION;
  char value[1025] = {};
  if (ini::get_single_entry(record->ini_name, PERSISTENT_SECTION, FRAME_POSITION_KEY, value, 1024) < 0)
    return ERROR_SOFT;
  int n[6];
  if (parse_numbers(value, n, 6) < 6) return ERROR_SOFT;
  frame->x = n[2];
  frame->y = n[3];
  frame->width = n[4] - n[2];
  frame->height = n[5] - n[3];
  frame->maximized = n[1];
  return 0;
}

int frame::set_last_frame_position(frame_window_s* frame) {
  dll_control_s* record = app();
  if (!frame || !(frame->flags & FW_SAVE_POSITION) || !record->ini_name[0]) return 0;
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!GetWindowPlacement(frame->frame_window, &placement)) return 0;
  char value[160];
  std::snprintf(value, sizeof value, "%d, %d, %d, %d, %d, %d", GetSystemMetrics(SM_CMONITORS),
                IsZoomed(frame->frame_window) ? 1 : 0, placement.rcNormalPosition.left,
                placement.rcNormalPosition.top, placement.rcNormalPosition.right, placement.rcNormalPosition.bottom);
  ini::put_single_entry(record->ini_name, PERSISTENT_SECTION, FRAME_POSITION_KEY, value);
  return 0;
}

int frame::get_last_cascade_position(int* x, int* y, int* width, int* height) {
  dll_control_s* record = app();
  if (!record->ini_name[0]) return ERROR_SOFT;
  char value[1025] = {};
  if (ini::get_single_entry(record->ini_name, PERSISTENT_SECTION, CASCADE_POSITION_KEY, value, 1024) < 0)
    return ERROR_SOFT;
  int n[4];
  if (parse_numbers(value, n, 4) < 4) return ERROR_SOFT;
  if (x) *x = n[0];
  if (y) *y = n[1];
  if (width) *width = n[2];
  if (height) *height = n[3];
  return 0;
}

int frame::set_last_cascade_position(int x, int y, int width, int height) {
  dll_control_s* record = app();
  if (!record->ini_name[0]) return ERROR_SOFT;
  char value[96];
  std::snprintf(value, sizeof value, "%d, %d, %d, %d", x, y, width, height);
  ini::put_single_entry(record->ini_name, PERSISTENT_SECTION, CASCADE_POSITION_KEY, value);
  return 0;
}

void keep_window_on_monitor(HWND window) {
  if (!window) window = app()->hwFrame;
  RECT r{};
  if (!window || !GetWindowRect(window, &r)) return;
  // 1. On a monitor: nothing to do.
  if (MonitorFromRect(&r, MONITOR_DEFAULTTONULL)) return;
  // 2. The nearest one.
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoA(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info)) return;
  const RECT& m = info.rcMonitor;
  int x = r.left, y = r.top;
  if (r.right <= m.left || r.left >= m.right) x = m.left + 100;
  if (r.bottom <= m.top || r.top >= m.bottom) y = m.top + 100;
  // GetWindowRect answers in screen coordinates; a child moves in its
  // parent's.
  POINT at{x, y};
  if (HWND parent = (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr)
    ScreenToClient(parent, &at);
  SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void set_active_mdi_view(frame_window_s* frame, HWND window) {
  if (!frame) return;
  // 1. None.
  if (!window) {
    frame->active_view = nullptr;
    frame->last_document_view = nullptr;
    return;
  }
  // 2. The same again.
  if (frame->active_view == window) return;
  // 3. Old and new are told.
  if (frame->active_view) PostMessageA(frame->active_view, FWM_VIEW_ACTIVATION, 0, 0);
  frame->active_view = window;
  PostMessageA(window, FWM_VIEW_ACTIVATION, 0, 0);
  // 4. The last document view.
  mdi_mca* manager = frame::get_mdi_class();
  int index = manager->find_entry(window);
  if (index >= 0) {
    const mdi_control_s* entry = manager->entry(index);
    if (entry && entry->kind != MDI_KIND_DOCK) frame->last_document_view = window;
  }
  // 5. and 6.
  if (is_tabbed(frame)) mdi_tab::strip().repaint();
  if (frame->frame_window) SendMessageA(frame->frame_window, WM_COMMAND, FW_COMMAND_REFRESH_STATUS, 0);
}

// ---- Destruction ----

int frame_window::client_destroy(fw_message_s* message) {
  dll_control_s* record = app();
  record->flags |= APP_FLAG_CLIENT_DESTROYED;
  frame_window_s* frame = message ? message->frame : description();
  HWND window = message && message->window ? message->window : record->hwFrame;
  if (record->hwClipboardNext) {
    ChangeClipboardChain(window, record->hwClipboardNext);
    record->hwClipboardNext = nullptr;
  }
  frame::stop_listening_for_second_instances();
  if (frame) {
    delete[] frame->handed_over_command_line;
    frame->handed_over_command_line = nullptr;
    if (frame->flags & FW_DRAG_AND_DROP) dragdrop::remove_frame_window(window);
  }
  PostQuitMessage(0);
  return 0;
}

int frame_window::non_client_destroy(fw_message_s* message) {
  dll_control_s* record = app();
  if (!(record->flags & APP_FLAG_CLIENT_DESTROYED)) client_destroy(message);
  if (record->flags & APP_FLAG_NON_CLIENT_DESTROYED) return 0;
  record->flags |= APP_FLAG_NON_CLIENT_DESTROYED;
  tooltip::destroy();
  record->hwFrame = nullptr;
  record->hwMDIClient = nullptr;
  record->hwInfoView = nullptr;
  record->hwMgmtView = nullptr;
  frame::get_mdi_class()->destroy();
  release_command_bars();
  if (auto* shared = static_cast<theme*>(record->theme)) shared->close(0);
  if (record->amc) {
    frame::mail_layer().stop_postmaster();
    app_control::dlls_shutdown();
  }
  return 0;
}

ribbonmanager* frame_detail::ribbon_manager() { return frame_ribbon.get(); }

toolbarmanager* frame_detail::toolbar_manager() { return frame_toolbars.get(); }

void frame_detail::release_command_bars() {
  frame_ribbon.reset();
  frame_toolbars.reset();
}
