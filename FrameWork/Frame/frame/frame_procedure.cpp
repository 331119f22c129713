// The frame window's procedure: the orderly close, commands to the program,
// the second instance's command line, dropped files, the clipboard chain,
// caret positions and key states in the status bar, popup menus for other
// modules, the frame initialize functions and the private requests of the
// other modules.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Frame/frame/command_requests.h"
#include "FrameWork/Frame/frame/frame_detail.h"
#include "FrameWork/Frame/frame/frame_managers.h"
#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/frame/key_tips.h"
#include "FrameWork/Frame/frame/ribbon_manager.h"
#include "FrameWork/Frame/frame/toolbar_manager.h"
#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Frame/views/mdi_tab.h"
#include "FrameWork/FrameAux/dragdrop/dd_window.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/script_run.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/ui/dlg.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/file_handle.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/input.h"
#include "Platform/win/mdi.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/shell_drop.h"
#include "Platform/win/window.h"

using namespace win;
using namespace frame_detail;

namespace {

constexpr LRESULT HANDLED = 0x20000000;
constexpr uint32_t COPY_DATA_MARK = 0x3317;
constexpr int DROP_NAME_SIZE = 4096;
constexpr int POSITION_TEXT_SIZE = 1024;

fw_key_state_s key_record{1, 0, 0, 0, 0};
int busy = 0;
// The busy count of the last refused close, and the refusals since.
int refused_busy = -1;
int close_attempts = 0;
std::vector<std::string> drop_list;

// ---- Frame initialize functions ----

struct initialize_entry_s {
  uint32_t order;
  std::string script_file;
  std::string function_name;
  sl_run_param_s parameters;
  std::vector<std::string> texts;  // the parameters' string values
};
std::vector<initialize_entry_s> initialize_entries;
int initialize_numbers = 0;

int run_with_engine(const char* script_file, const char* function_name, sl_run_param_s* parameters) {
  xStringPool source("fw_initialize");
  if (source.append_from_file(script_file, -1, -1) < 0) return ERROR_EOD;
  script engine;
  sl_run_s run{};
  std::snprintf(run.run_name, sizeof run.run_name, "%s", "FrameInitialize");
  run.file_name = script_file;
  run.source = &source;
  run.entry = function_name;
  run.parameters = parameters;
  return engine.run(&run);
}

frame::fw_initialize_runner initialize_runner = run_with_engine;

LRESULT default_processing(frame_window_s* frame, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (frame && is_mdi(frame) && frame->mdi_client)
    return DefFrameProcA(hwnd, frame->mdi_client, message, wparam, lparam);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

// The program's veto on a private message: false when it answered 0.
bool allowed(fw_message_s* m) {
  if (!m->frame || !m->frame->message_callback) return true;
  return m->frame->message_callback(m) != 0;
}

status_bar* published_bar() { return static_cast<status_bar*>(app()->status_bar); }

// The ribbon's manager when the frame has a ribbon.
ribbonmanager* ribbon_of(const frame_window_s* frame) {
  return frame && (frame->flags & FW_RIBBON) ? ribbon_manager() : nullptr;
}

// A non-client message as the ribbon's caption tool group answers it:
// ERROR_SOFT without a ribbon or without a caption group.
int caption_answer(const frame_window_s* frame, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  ribbonmanager* ribbon = ribbon_of(frame);
  if (!ribbon) return ERROR_SOFT;
  return ribbon->process_nc_command(hwnd, message, wparam, static_cast<long long>(lparam));
}

// WM_NCACTIVATE: tooltips close and the ribbon lets go when the frame is
// deactivated, floating windows show when it is activated; the caption
// group's answer (top byte 0x20) gives its low 20 bits.
bool non_client_activate(frame_window_s* frame, HWND hwnd, WPARAM wparam, LPARAM lparam, LRESULT* answer) {
  if (!wparam && tooltip::is_showing()) tooltip::close(-1);
  if (wparam && frame && is_tabbed(frame)) frame::get_mdi_class()->show_floats();
  ribbonmanager* ribbon = ribbon_of(frame);
  if (!ribbon) return false;
  if (!wparam) ribbon->drop_focus();
  auto result = static_cast<uint32_t>(caption_answer(frame, hwnd, WM_NCACTIVATE, wparam, lparam));
  if ((result & 0xFF000000u) != 0x20000000u) return false;
  *answer = static_cast<LRESULT>(result & 0xFFFFFu);
  return true;
}

// ---- Close ----

LRESULT close_sequence(fw_message_s* m) {
  dll_control_s* record = app();
  frame_window_s* frame = m->frame;
  // 1. A debug session runs.
  if (record->isd_mode & 0xF) {
    mb::ok(frame_module::instance(), 1103);
    return 0;
  }
  // 2. Busy.
  if (record->hwProgress || busy != 0) {
    if (busy != refused_busy || busy == 0) {
      refused_busy = busy;
      close_attempts = 0;
      return 0;
    }
    if (++close_attempts < 3) return 0;
    int answer = mb::ok_cancel(frame_module::instance(), 1102,
                               static_cast<unsigned>(reinterpret_cast<uintptr_t>(record->hwProgress)), busy);
    if (answer != mb::IDOK) return 0;
  }
  // 3. The views.
  mdi_mca* manager = frame::get_mdi_class();
  if (frame && is_mdi(frame)) {
    if (manager->query_close_all(1) < 0) return 0;
  } else if (frame && frame->mdi_client) {
    if (SendMessageA(frame->mdi_client, FWM_VIEW_QUERY_CLOSE, 0, 0) == 0) return 0;
  }
  // 4. The application manager and the modules.
  if (record->amc) {
    if (frame::query_app_shutdown() < 0) return 0;
    app_control::dlls_prep_shutdown();
  }
  // 5. Every entry closes without asking.
  if (frame && is_mdi(frame)) {
    for (int i = 0; i < manager->entry_count(); i++) {
      if (!manager->in_use(i)) continue;
      if (mdi_control_s* entry = manager->entry(i))
        if (entry->hwnd && IsWindow(entry->hwnd)) SendMessageA(entry->hwnd, FWM_VIEW_CLOSE_NOW, 0, 0);
    }
  }
  // 6. and 7.
  frame::set_last_frame_position(frame);
  return default_processing(frame, m->window, WM_CLOSE, 0, 0);
}

// ---- Commands ----

LRESULT command(fw_message_s* m) {
  int id = LOWORD(m->wparam);
  bool counted = id != FW_COMMAND_EXIT;
  if (counted) busy++;
  LRESULT answer;
  WORD code = HIWORD(m->wparam);
  if (code == 0 || code == 1 || code == 0x1300) {
    answer = m->frame && m->frame->command_callback ? static_cast<LRESULT>(static_cast<int32_t>(
                                                          m->frame->command_callback(m)))
                                                    : static_cast<LRESULT>(static_cast<int32_t>(ERROR_SOFT));
  } else if (m->lparam && IsChild(m->window, reinterpret_cast<HWND>(m->lparam)) && code == 0x100) {
    set_active_mdi_view(m->frame, reinterpret_cast<HWND>(m->lparam));
    answer = 0;
  } else {
    answer = static_cast<LRESULT>(static_cast<int32_t>(ERROR_SOFT));
  }
  if (counted) busy--;
  return answer;
}

// ---- Second instance, drops, clipboard ----

void copy_data(fw_message_s* m) {
  auto* data = reinterpret_cast<const COPYDATASTRUCT*>(m->lparam);
  frame_window_s* frame = m->frame;
  if (!data || !frame || data->cbData == 0 || !data->lpData) return;
  if (((data->dwData >> 16) & 0xFFFF) != COPY_DATA_MARK) return;
  if (frame->handed_over_command_line) {
    delete[] frame->handed_over_command_line;
    frame->handed_over_command_line = nullptr;
    mb::internal("fw_copy_data()", 1, -1);
  }
  char* copy = new (std::nothrow) char[static_cast<size_t>(data->cbData) + 1]();
  if (!copy) {
    mb::memory("fw_copy_data", 2);
    return;
  }
  std::memcpy(copy, data->lpData, data->cbData);
  frame->handed_over_command_line = copy;
}

void drop_files(HWND frame_window, HDROP drop) {
  drop_list.clear();
  UINT count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
  for (UINT i = 0; i < count; i++) {
    char name[DROP_NAME_SIZE] = {};
    DragQueryFileA(drop, i, name, sizeof name);
    drop_list.emplace_back(name);
  }
  DragFinish(drop);
  PostMessageA(frame_window, FWM_DROP_FINISH, 0, 0);
}

LRESULT drag_over(fw_message_s* m) {
  frame_window_s* frame = m->frame;
  auto* answer = reinterpret_cast<int32_t*>(m->lparam);
  auto* drag = static_cast<dd_window*>(app()->ddw);
  int phase = static_cast<int>(m->wparam);
  if (!frame) return 0;
  if (phase == 1) {
    frame->drop_pending = 0;
    if (frame->dropped_file_callback && drag)
      for (int i = 0; i < drag->item_count; i++)
        if (!(drag->items[static_cast<size_t>(i)].flags & DD_ITEM_FOLDER)) frame->drop_pending = 1;
  } else if (phase == 2) {
    frame->drop_pending = 0;
    if (answer) *answer = 0;
    return 0;
  } else if (phase == 5 && frame->drop_pending && drag) {
    drop_list.clear();
    for (int i = 0; i < drag->item_count; i++)
      if (!(drag->items[static_cast<size_t>(i)].flags & DD_ITEM_FOLDER)) drop_list.emplace_back(drag->item_name(i));
    PostMessageA(m->window, FWM_DROP_FINISH, 0, 0);
  }
  if (answer) *answer = frame->drop_pending;
  return 0;
}

void dragdrop_finish(fw_message_s* m) {
  frame_window_s* frame = m->frame;
  if (!frame || !frame->dropped_file_callback) {
    mb::internal("fw_dragdrop_finish", 1, -1);
    return;
  }
  support::log_new_line(nullptr);
  support::log_print("%s", "Drop file(s) on application desktop:");
  int keys = 0x10000;
  if (GetKeyState(VK_SHIFT) & 0x8000) keys += 1;
  if (GetKeyState(VK_CONTROL) & 0x8000) keys += 2;
  std::vector<std::string> names;
  names.swap(drop_list);
  for (const std::string& name : names) {
    if (GetAsyncKeyState(VK_ESCAPE) & 0x8000) break;
    if (frame->dropped_file_callback(name.c_str(), 0, keys) < 0) break;
  }
}

void clipboard_changed(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  dll_control_s* record = app();
  if (message == WM_DRAWCLIPBOARD) {
    record->cb_change_count++;
    record->hwClipboardOwner = GetClipboardOwner();
    for (uint64_t callback : {record->clipboard_change_0, record->clipboard_change_1, record->clipboard_change_2,
                              record->clipboard_change_3})
      if (callback) reinterpret_cast<int (*)(dll_control_s*)>(static_cast<uintptr_t>(callback))(record);
    if (record->hwClipboardNext) SendMessageA(record->hwClipboardNext, message, wparam, lparam);
    return;
  }
  // WM_CHANGECBCHAIN: wParam leaves, lParam follows it.
  if (reinterpret_cast<HWND>(wparam) == record->hwClipboardNext)
    record->hwClipboardNext = reinterpret_cast<HWND>(lparam);
  else if (record->hwClipboardNext)
    SendMessageA(record->hwClipboardNext, message, wparam, lparam);
  (void)hwnd;
}

// ---- Status bar requests ----

void position_display(fw_message_s* m) {
  status_bar* bar = published_bar();
  if (!bar) return;
  int kind = static_cast<int>(m->wparam);
  if (kind == 0 || kind == 1) {
    auto* at = reinterpret_cast<const fw_position_s*>(m->lparam);
    if (!at) {
      mb::internal("fw_position_display", 1, -1);
      return;
    }
    if (kind == 0) bar->set_file_info(static_cast<unsigned long>(at->line), static_cast<unsigned long>(at->column));
    else
      bar->set_file_info(static_cast<unsigned long>(at->line), static_cast<unsigned long>(at->column),
                         static_cast<unsigned long>(at->character));
  } else if (kind == 2) {
    auto* text = reinterpret_cast<const char*>(m->lparam);
    if (!text) {
      mb::internal("fw_position_display", 1, -1);
      return;
    }
    char copy[POSITION_TEXT_SIZE + 1] = {};
    std::memcpy(copy, text, strnlen(text, POSITION_TEXT_SIZE));
    bar->set_file_info("%s", copy);
  } else if (kind == 3) {
    bar->set_file_info("%s", "");
  }
}

LRESULT key_display(fw_message_s* m) {
  int key = static_cast<int>(m->wparam);
  if (key == VK_INSERT) key_record.insert_mode = !key_record.insert_mode;
  else if (key == VK_SCROLL) key_record.scroll_lock = !key_record.scroll_lock;
  status_bar* bar = published_bar();
  if (!bar) return 0;
  if (auto* text = reinterpret_cast<const char*>(m->lparam)) return bar->set_key_info(text);
  bar->set_key_info(key_flags());
  return 0;
}

// ---- Popup menus for other modules ----

LRESULT track_menu(fw_message_s* m) {
  auto* request = reinterpret_cast<fw_popup_menu_s*>(m->lparam);
  auto* object = static_cast<menu_support*>(app()->menu);
  if (!request || request->size != sizeof(fw_popup_menu_s) || !object) return ERROR_PARAMETER;
  POINT at{request->x, request->y};
  if (request->x == -1 || request->y == -1) {
    GetCursorPos(&at);
  } else if (request->window) {
    ClientToScreen(request->window, &at);
  }
  HMENU menu = request->menu, loaded = nullptr, shown = menu;
  if (!menu) {
    loaded = LoadMenuA(request->instance, request->name);
    if (!loaded) {
      int code = system_error();
      mb::internal("fw_track_menu", 4, code);
      return ERROR_WINDOWS_API | code;
    }
    shown = GetSubMenu(loaded, 0);
    if (!shown) {
      int code = system_error();
      mb::internal("fw_track_menu", 5, code);
      DestroyMenu(loaded);
      return ERROR_WINDOWS_API | code;
    }
  }
  if (!request->keep_state) object->set_menu_state(shown);
  request->result = request->return_code_mode ? object->track_popup_return_code(shown, &at)
                                              : object->track_popup(shown, &at, m->window, PP_NO_MENU_STATE);
  if (loaded) DestroyMenu(loaded);
  return 0;
}

// ---- Foreground ----

void come_to_front(HWND hwnd) {
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(hwnd);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void settings_change(frame_window_s* frame, HWND hwnd) {
  if (auto* shared = static_cast<theme*>(app()->theme)) shared->settings_change();
  RECT client{};
  GetClientRect(hwnd, &client);
  if (frame) frame::frame_layout(frame, client.right, client.bottom, SIZE_RESTORED);
  keep_window_on_monitor(hwnd);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

LRESULT omnibus(fw_message_s* m) {
  auto* manager = static_cast<edit_manager*>(app()->edit_manager);
  if (manager) {
    for (int i = 0; i < manager->get_total_entries(); i++)
      if (manager->send_omnibus_message(i, m->message, m->wparam, m->lparam) < 0) return 0;
  }
  if (app()->hwProjectTab) SendMessageA(app()->hwProjectTab, m->message, m->wparam, m->lparam);
  return 0;
}

}  // namespace

// ---- Shared state ----

fw_key_state_s& frame_detail::key_state() { return key_record; }

unsigned long frame_detail::key_flags() {
  unsigned long flags = 0;
  if (!key_record.insert_mode) flags |= SB_KEY_OVERWRITE;
  if (key_record.caps_lock) flags |= SB_KEY_CAPS;
  if (key_record.scroll_lock) flags |= SB_KEY_SCROLL;
  if (key_record.num_lock) flags |= SB_KEY_NUM;
  return flags;
}

void frame_detail::show_key_states() {
  key_record.caps_lock = (GetKeyState(VK_CAPITAL) & 1) ? 1 : 0;
  key_record.num_lock = (GetKeyState(VK_NUMLOCK) & 1) ? 1 : 0;
  key_record.scroll_lock = (GetKeyState(VK_SCROLL) & 1) ? 1 : 0;
  status_bar::bar().set_key_info(key_flags());
}

int& frame_detail::busy_count() { return busy; }

void frame_detail::forget_refused_closes() {
  refused_busy = -1;
  close_attempts = 0;
}

void frame_detail::install_services() {
  frame_services_s s{};
  s.set_active_mdi_view = [](HWND window) { ::set_active_mdi_view(description(), window); };
  s.status_bar_height = [] {
    frame_window_s* frame = description();
    return frame && (frame->flags & FW_STATUS_BAR) && published_bar() ? published_bar()->get_height() : 0;
  };
  s.get_status_message = [](char* text, int size) {
    status_bar* bar = published_bar();
    if (!bar) return static_cast<int>(ERROR_SOFT);
    char copy[SB_TEXT_SIZE];
    bar->get_left_message(copy, nullptr);
    std::snprintf(text, static_cast<size_t>(size), "%s", copy);
    return 0;
  };
  s.set_status_message = [](const char* text, COLORREF colour, COLORREF, COLORREF) {
    if (status_bar* bar = published_bar()) bar->set_left_message(text, colour);
  };
  s.set_file_info = [](const char* text) {
    if (status_bar* bar = published_bar()) bar->set_file_info("%s", text ? text : "");
  };
  s.set_key_info = [](const char* text) {
    if (status_bar* bar = published_bar()) bar->set_key_info(text);
  };
  s.update_status_bar = [] {
    if (status_bar* bar = published_bar()) bar->update();
  };
  s.toolbar_band = [](int edge) {
    toolbarmanager* bars = toolbar_manager();
    if (!bars) return 0;
    switch (edge) {
      case FRAME_EDGE_TOP: return bars->get_top_height(0);
      case FRAME_EDGE_LEFT: return bars->get_left_width(0);
      case FRAME_EDGE_RIGHT: return bars->get_right_width(0);
      case FRAME_EDGE_BOTTOM: return bars->get_bottom_height(0);
      default: return 0;
    }
  };
  s.ribbon_height = [] {
    ribbonmanager* ribbon = ribbon_manager();
    return ribbon ? ribbon->ribbon_body_height() : 0;
  };
  frame::set_services(s);
}

// ---- Frame initialize functions ----

int frame::add_frame_initialize_function(int priority, const char* script_file, const char* function_name,
                                         const sl_run_param_s* parameters) {
  // An empty function name calls the script's default entry.
  if (!script_file || !script_file[0] || !function_name) return ERROR_PARAMETER;
  if (static_cast<int>(initialize_entries.size()) >= FW_INITIALIZE_COUNT) return ERROR_OVERFLOW;
  initialize_entry_s entry{};
  entry.order = (static_cast<uint32_t>(priority & 0xFFFF) << 16) | static_cast<uint32_t>(++initialize_numbers & 0xFFFF);
  entry.script_file = script_file;
  entry.function_name = function_name;
  if (parameters) {
    entry.parameters = *parameters;
    for (sl_run_param_entry_s& p : entry.parameters.entry)
      if (p.kind == SL_RUN_PARAM_STRING) entry.texts.emplace_back(p.string ? p.string : "");
  }
  initialize_entries.push_back(std::move(entry));
  // The string values are held by the entry (pointers set when it runs).
  return 0;
}

int frame::clear_frame_initialize_functions() {
  initialize_entries.clear();
  initialize_numbers = 0;
  return 0;
}

void frame::set_initialize_runner(fw_initialize_runner runner) {
  initialize_runner = runner ? runner : run_with_engine;
}

int frame::run_frame_initialize_functions() {
  if (initialize_entries.empty()) return ERROR_EOD;
  std::vector<initialize_entry_s*> order;
  for (auto& entry : initialize_entries) order.push_back(&entry);
  std::stable_sort(order.begin(), order.end(),
                   [](const initialize_entry_s* a, const initialize_entry_s* b) { return a->order < b->order; });
  for (initialize_entry_s* entry : order) {
    sl_run_param_s parameters = entry->parameters;
    size_t text = 0;
    for (sl_run_param_entry_s& p : parameters.entry)
      if (p.kind == SL_RUN_PARAM_STRING) p.string = entry->texts[text++].c_str();
    initialize_runner(entry->script_file.c_str(), entry->function_name.c_str(), &parameters);
  }
  return 0;
}

// ---- The procedure ----

int fw_create(frame_window_s* frame, HWND window);

LRESULT frame::frame_window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* frame = reinterpret_cast<frame_window_s*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  fw_message_s m{hwnd, message, wparam, lparam, frame};
  dll_control_s* record = app();
  LRESULT routed = 0;
  if (key_tips::route(frame, hwnd, message, wparam, lparam, &routed)) return routed;
  switch (message) {
    case WM_CREATE: {
      busy = 0;
      auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
      auto* given = static_cast<frame_window_s*>(create ? create->lpCreateParams : nullptr);
      if (!given || fw_create(given, hwnd) < 0) return -1;
      record->hwClipboardNext = SetClipboardViewer(hwnd);
      return 0;
    }
    case WM_DESTROY: frame_window::client_destroy(&m); return 0;
    case WM_NCDESTROY: frame_window::non_client_destroy(&m); return 0;
    case WM_MOVE:
      if (frame && (frame->flags & FW_TOOLBARS) && toolbar_manager()) toolbar_manager()->onmove();
      return 0;
    case WM_SIZE:
      if (frame) frame_layout(frame, LOWORD(lparam), HIWORD(lparam), wparam);
      return 0;
    case WM_SIZING:
      if (frame && (frame->flags & FW_TOOLBARS) && toolbar_manager())
        toolbar_manager()->onsizing(reinterpret_cast<const RECT*>(lparam));
      if (frame && is_tabbed(frame)) mdi_tab::strip().onsize();
      break;
    case WM_EXITSIZEMOVE:
      if (frame && (frame->flags & FW_TOOLBARS) && toolbar_manager()) toolbar_manager()->onmove();
      if (frame && (frame->flags & FW_RIBBON) && ribbon_manager()) ribbon_manager()->onsize();
      if (frame && is_tabbed(frame)) mdi_tab::strip().onsize();
      break;
    case WM_SETFOCUS:
      if (frame) {
        HWND target = frame->active_view;
        mdi_mca* manager = frame::get_mdi_class();
        int index = target ? manager->find_entry(target) : -1;
        if (index >= 0 && manager->entry(index)->kind == MDI_KIND_DOCK && !IsWindowVisible(target))
          target = frame->last_document_view;
        if (target && IsWindow(target)) SetFocus(target);
      }
      return 0;
    case WM_SETTEXT:
      if (ribbon_of(frame)) RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      if (frame && is_tabbed(frame) && frame->active_view && frame->active_view != frame->mdi_client &&
          frame->active_view != hwnd && lparam) {
        char caption[1024] = {}, title[512] = {};
        GetWindowTextA(hwnd, caption, sizeof caption);
        GetWindowTextA(frame->active_view, title, sizeof title);
        std::string built = std::string(caption) + " - [" + title + "]";
        if (built == reinterpret_cast<const char*>(lparam))
          return default_processing(frame, hwnd, message, wparam, reinterpret_cast<LPARAM>(caption));
      }
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE: return close_sequence(&m);
    case WM_QUERYENDSESSION:
      if (frame && is_mdi(frame)) {
        if (frame::get_mdi_class()->query_close_all(0) < 0) return 0;
      } else if (frame && frame->mdi_client) {
        if (SendMessageA(frame->mdi_client, WM_QUERYENDSESSION, wparam, lparam) == 0) return 0;
      }
      if (frame::query_app_shutdown() < 0) return 0;
      break;
    case WM_WININICHANGE:
      settings_change(frame, hwnd);
      break;
    case WM_ACTIVATEAPP:
      caption_answer(frame, hwnd, message, wparam, lparam);
      if (frame && is_tabbed(frame)) {
        if (wparam == 1) frame::get_mdi_class()->show_floats();
        else frame::get_mdi_class()->unfocus_floats();
      }
      break;
    case WM_GETMINMAXINFO: {
      auto* described = static_cast<frame_window_s*>(record->frame);
      auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
      if (!described || !frame || !info) return DefWindowProcA(hwnd, message, wparam, lparam);
      described->max_child_width = info->ptMaxSize.x;
      described->max_child_height = info->ptMaxSize.y;
      int minimum = GetSystemMetrics(SM_CYCAPTION);
      if (frame->flags & FW_RIBBON) minimum += GetSystemMetrics(SM_CYMENU) + frame::ribbon_height();
      info->ptMinTrackSize.y = std::max(info->ptMinTrackSize.y, static_cast<LONG>(minimum));
      break;
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
      if (auto* object = static_cast<menu_support*>(record->menu); object && wparam == 0) {
        if (message == WM_DRAWITEM) object->draw_item_message(hwnd, wparam, lparam);
        else object->measure_item_message(hwnd, wparam, lparam);
      }
      break;
    case WM_INITMENU: {
      menu_app_state_s state{};
      if (auto* object = static_cast<menu_support*>(record->menu)) {
        menu_support::get_default_app_state(&state, nullptr);
        object->init_menu(&state);
      }
      if (frame && frame->menu_state_callback) frame->menu_state_callback(&state);
      break;
    }
    case WM_INITMENUPOPUP:
      if (frame && (frame->flags & FW_RIBBON) && !(record->menu_flags & FS_MENUS_NOT_HANDLED))
        record->menu_flags |= FS_POPUP_OPEN;
      break;
    case WM_UNINITMENUPOPUP:
      if (frame && (frame->flags & FW_RIBBON) && !(record->menu_flags & FS_MENUS_NOT_HANDLED)) {
        record->menu_flags &= ~FS_POPUP_OPEN;
        record->menu_flags |= FS_MENU_LOOP_KEY_TIPS;
      }
      break;
    case WM_MENUSELECT:
      if (auto* object = static_cast<menu_support*>(record->menu); object && published_bar())
        object->menu_select(wparam, lparam);
      break;
    case WM_COMMAND: return command(&m);
    case WM_KEYDOWN:
    case WM_TIMER:
    case WM_RBUTTONDOWN:
    case WM_MOVING: return 0;
    case WM_COPYDATA:
      copy_data(&m);
      break;
    case WM_DROPFILES:
      drop_files(hwnd, reinterpret_cast<HDROP>(wparam));
      return 0;
    case WM_DRAWCLIPBOARD:
    case WM_CHANGECBCHAIN: clipboard_changed(hwnd, message, wparam, lparam); return 0;
    case WM_DISPLAYCHANGE:
      keep_window_on_monitor(hwnd);
      if (auto* object = static_cast<menu_support*>(record->menu)) object->release_icon_cache();
      RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
      break;
    case WM_THEMECHANGED:
      if (auto* shared = static_cast<theme*>(record->theme)) shared->reinitialize(hwnd);
      if (auto* object = static_cast<menu_support*>(record->menu)) object->release_icon_cache();
      RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
      break;
    case WM_NCACTIVATE: {
      LRESULT answer = 0;
      if (non_client_activate(frame, hwnd, wparam, lparam, &answer)) return answer;
      break;
    }
    case WM_NCPAINT:
      if (caption_answer(frame, hwnd, message, wparam, lparam) >= 0) return 0;
      break;
    case WM_NCMOUSEMOVE:
    case WM_NCMOUSELEAVE:
      caption_answer(frame, hwnd, message, wparam, lparam);
      break;
    case WM_NCLBUTTONDOWN: {
      // Key tips were left on the way in.
      int answer = caption_answer(frame, hwnd, message, wparam, lparam);
      if (answer >= 0) return answer;
      break;
    }

    // ---- Private messages ----
    case FWM_GET_FRAME: return reinterpret_cast<LRESULT>(frame);
    case FWM_ACTIVATE_VIEW: {
      HWND view = reinterpret_cast<HWND>(wparam);
      if (!frame || view == frame->active_view) return 0;
      if (frame->mdi_client) SendMessageA(frame->mdi_client, WM_MDIACTIVATE, wparam, 0);
      RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      return HANDLED;
    }
    case FWM_UPDATE_BARS:
      if (const frame_ribbon_s* ribbon = frame::ribbon()) ribbon->update_ribbon();
      mdi_tab::strip().update();
      return HANDLED;
    case FWM_SELECT_RIBBON:
      if (const frame_ribbon_s* ribbon = frame::ribbon()) ribbon->select_ribbon(static_cast<int>(lparam));
      return HANDLED;
    case FWM_ENABLE_RIBBON:
      if (const frame_ribbon_s* ribbon = frame::ribbon()) {
        int id = static_cast<int>(lparam);
        if (wparam == 1) ribbon->enable_ribbon(id);
        else ribbon->disable_ribbon(id);
      }
      return HANDLED;
    case FWM_GET_TOOL_HANDLE: {
      // Without a ribbon no tool has a window.
      auto* out = reinterpret_cast<HWND*>(lparam);
      const frame_ribbon_s* ribbon = frame::ribbon();
      if (ribbon && out) ribbon->get_tool_handle(static_cast<int>(wparam), out);
      else if (out) *out = nullptr;
      return HANDLED;
    }
    case FWM_CLOSE_HANDLE:
      // A worker's handle closed here, on the interface thread. Handles are
      // the system's descriptors: null (descriptor 0) and the invalid handle
      // stand for none and are only zeroed.
      if (auto* handle = reinterpret_cast<HANDLE*>(lparam)) {
        if (*handle && *handle != INVALID_HANDLE_VALUE) platform::file_close(*handle);
        *handle = nullptr;
      }
      return HANDLED;
    case FWM_CREATE_WINDOW: return frame::create_window_for_waiter(wparam);
    case FWM_MESSAGE_BOX: {
      auto* box = reinterpret_cast<mb::mb_control_s*>(lparam);
      int result = box ? mb::display_message_box(box, 0, 1) : ERROR_PARAMETER;
      if (auto* signal = reinterpret_cast<condition*>(wparam)) signal->signal_all();
      return static_cast<LRESULT>(static_cast<uint32_t>(result) | 0x20000000u);
    }
    case FWM_OMNIBUS: return omnibus(&m);
    case FWM_SET_ACTIVE_VIEW:
      if (allowed(&m)) set_active_mdi_view(frame, reinterpret_cast<HWND>(lparam));
      return 0;
    case FWM_POSITION_DISPLAY:
      if (allowed(&m)) position_display(&m);
      return 0;
    case FWM_GET_KEY_STATE:
      if (!allowed(&m)) return 0;
      if (!lparam) return reinterpret_cast<LRESULT>(&key_record);
      std::memcpy(reinterpret_cast<void*>(lparam), &key_record, sizeof key_record);
      return 0;
    case FWM_KEY_DISPLAY:
      if (!allowed(&m)) return 0;
      return key_display(&m);
    case FWM_RUN_INITIALIZE:
      frame::run_frame_initialize_functions();
      return HANDLED;
    case FWM_FOREGROUND:
      come_to_front(hwnd);
      return 0;
    case FWM_COMMAND_LINE: return fw_frame_command_line(&m);
    case FWM_ADD_MODELESS: return frame::add_handle_to_dispatch_loop(reinterpret_cast<HWND>(lparam));
    case FWM_DELETE_MODELESS: return frame::delete_handle_from_dispatch_loop(reinterpret_cast<HWND>(lparam));
    case FWM_YIELD: return lparam ? frame::yield_settle_loop(frame) : frame::yield_dispatch_loop(frame);
    case FWM_LEFT_MESSAGE: {
      auto* text = reinterpret_cast<const char*>(lparam);
      if (!text) return ERROR_EOD;
      if (status_bar* bar = published_bar()) bar->set_left_message(text, static_cast<COLORREF>(wparam));
      return HANDLED;
    }
    case FWM_DRAG_OVER: {
      drag_over(&m);
      return default_processing(frame, hwnd, message, wparam, lparam);
    }
    case FWM_DROP_FINISH:
      dragdrop_finish(&m);
      break;
    case FWM_TRACK_MENU: return track_menu(&m);
    case FWM_CLOSE_DIALOGS: return dlg::close_all_dialogs();
    case 0xA16:
    case 0xA18:
      if (record->hwProjectTab) return SendMessageA(record->hwProjectTab, message, wparam, lparam);
      [[fallthrough]];
    default:
      if (message >= 0x401 && message <= 0x7FFE && frame && frame->message_callback) return frame->message_callback(&m);
      break;
  }
  return default_processing(frame, hwnd, message, wparam, lparam);
}
