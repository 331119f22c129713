// The MDI client manager: its entry table, the close protocol over every
// container, floating docks, the dock layout, dock views in command handling
// and the MDI client's subclass procedure.
#include "FrameWork/Frame/views/mdi_mca.h"

#include <cstdlib>
#include <cstring>

#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/mdi_container.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Frame/views/mdi_support.h"
#include "FrameWork/Frame/views/mdi_tab.h"
#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/input.h"
#include "Platform/win/mdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using mdi_support::frame_record;
using mdi_support::order_of;

uint32_t mdi_mca::next_tab_order = 1;

namespace {

mdi_mca the_manager;

bool tab_option() {
  frame_window_s* frame = frame_record();
  return frame && (frame->flags & 2);
}

// The window's valid view object, or null.
vic* valid_view(HWND window) {
  if (!window) return nullptr;
  auto* view = static_cast<vic*>(message::get_vic_class(window));
  return vic::is_valid_class(view) ? view : nullptr;
}

// A container's window kind (1 document, 2 dock), 0 when it has none.
uint32_t container_kind(HWND window) {
  mdi_container* container = mdi_container::lookup(window);
  return container ? container->window_kind : 0;
}

bool is_floating(HWND window) {
  mdi_container* container = mdi_container::lookup(window);
  return container && !(container->flags & MDI_DOCK_SIDES);
}

constexpr uint64_t APP_FLAG_KEYS_TO_FRAME = 1ull << 16;

}  // namespace

mdi_mca* frame::get_mdi_class() { return &the_manager; }

mdi_mca::mdi_mca() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

mdi_control_s* mdi_mca::entry(int index) {
  reload();
  if (!entries || index < 0 || index >= descriptor.used) return nullptr;
  return &entries[index];
}

bool mdi_mca::in_use(int index) {
  return entry(index) != nullptr && !mem::is_in_slot_table(&descriptor, index);
}

bool mdi_mca::holds_no_document() {
  return dock_entry_count + mem::get_slot_array_size(&descriptor) == descriptor.used;
}

// ---- Set-up and entries ----

int mdi_mca::init() {
  if (descriptor.pointer || descriptor.handle) {
    mb::internal("mdi:init", 1, -1);
    return ERROR_CONDITION;
  }
  int result = mem::alloc(&descriptor, sizeof(mdi_control_s), "MDI", "MCA", 0, 0);
  if (result < 0) return result;
  if ((result = mem::create_index_array(&descriptor, 0, 0)) < 0) return result;
  reload();
  next_tab_order = 1;
  dock_entry_count = 0;
  return 0;
}

int mdi_mca::destroy() {
  reload();
  for (int i = 0; i < descriptor.used; i++) {
    mdi_control_s* e = entry(i);
    if (e && e->hwnd) SendMessageA(e->hwnd, WM_CLOSE, 0, 0);
  }
  for (int i = 0; i < descriptor.used; i++) {
    mdi_control_s* e = entry(i);
    if (e && e->owns_object && e->object) {
      std::free(e->object);
      e->object = nullptr;
    }
  }
  mem::release(&descriptor);
  std::memset(static_cast<void*>(&descriptor), 0, sizeof descriptor);
  entries = nullptr;
  dock_entry_count = 0;
  return 0;
}

int mdi_mca::add_entry(const mdi_control_s* record) {
  if (!record) return ERROR_PARAMETER;
  // 1. and 2. A dock is counted first; the first document shows the strip.
  if (record->kind == MDI_KIND_DOCK) dock_entry_count++;
  if (holds_no_document() && tab_option()) mdi_tab::strip().show();
  // 3. and 4.
  int slot = -1;
  int result = mem::get_slot(&descriptor, &slot);
  if (result < 0) return result;
  reload();
  entries[slot] = *record;
  entries[slot].tab_order = take_tab_order();
  // 5.
  if (tab_option()) mdi_tab::strip().update();
  return 0;
}

int mdi_mca::find_entry(HWND window) {
  reload();
  for (int i = 0; window && i < descriptor.used; i++)
    if (in_use(i) && entries[i].hwnd == window) return i;
  return ERROR_EOD;
}

int mdi_mca::find_entry(void* object) {
  reload();
  for (int i = 0; object && i < descriptor.used; i++)
    if (in_use(i) && entries[i].object == object) return i;
  return ERROR_EOD;
}

void mdi_mca::free_entry(int index) {
  if (entries[index].kind == MDI_KIND_DOCK) dock_entry_count--;
  std::memset(static_cast<void*>(&entries[index]), 0, sizeof(mdi_control_s));
  mem::add_slot(&descriptor, index);
}

int mdi_mca::delete_entry(HWND window) {
  int index = find_entry(window);
  if (index < 0) return ERROR_EOD;
  if (entries[index].owns_object && entries[index].object) std::free(entries[index].object);
  free_entry(index);
  if (tab_option()) {
    if (holds_no_document())
      mdi_tab::strip().hide();
    else
      mdi_tab::strip().update();
  }
  return 0;
}

int mdi_mca::delete_entry(void* object, int free_object) {
  int index = find_entry(object);
  if (index < 0) return ERROR_EOD;
  free_entry(index);
  if (free_object) std::free(object);
  if (tab_option()) {
    if (mem::get_slot_array_size(&descriptor) == descriptor.used) mdi_tab::strip().hide();
    mdi_tab::strip().update();
  }
  return 0;
}

// ---- Close protocol ----

int mdi_mca::query_close_all(int query_only) {
  dll_control_s* app = frame_module::app();
  reload();
  // 1. Every document container is asked.
  for (int i = 0; i < descriptor.used; i++) {
    if (!in_use(i) || !entries[i].hwnd || container_kind(entries[i].hwnd) != 1) continue;
    if (static_cast<int32_t>(SendMessageA(entries[i].hwnd, WM_MDI_CLOSE_QUERY, 0, 0)) == 0) return ERROR_CANCEL;
    reload();
  }
  // 2. The project.
  if (!(app->flags & mdi_support::APP_FLAG_NO_PROJECT_QUERY) && app->hwProjectTab &&
      static_cast<int32_t>(SendMessageA(app->hwProjectTab, WM_VIEW_QUERY_CLOSE, 0,
                                        reinterpret_cast<LPARAM>(app->hwFrame))) != 0) {
    char text[4097] = {};
    GetWindowTextA(app->hwProjectTab, text, sizeof text);
    if (!text[0]) std::strcpy(text, "Project");
    int answer = mb::query_yes_no_cancel(frame_module::instance(), MDI_SAVE_QUESTION, text);
    if (answer == mb::IDCANCEL) return ERROR_CANCEL;
    if (answer == mb::IDYES &&
        static_cast<int32_t>(SendMessageA(app->hwFrame, WM_MDI_CONTAINER_SAVE_REQUEST, 0,
                                          reinterpret_cast<LPARAM>(app->hwProjectTab))) != 0)
      return ERROR_CANCEL;
  }
  // 3.
  if (query_only == 0) force_close_all();
  return 0;
}

int mdi_mca::force_close_all() {
  reload();
  for (int i = 0; i < descriptor.used; i++) {
    if (!in_use(i) || !entries[i].hwnd) continue;
    SendMessageA(entries[i].hwnd, WM_MDI_CLOSE_FORCE, 0, 0);
    reload();
  }
  return 0;
}

int mdi_mca::query_close(int index) {
  mdi_control_s* e = entry(index);
  if (!e) {
    mb::internal("mdi_mca::query_close", 1, -1);
    return ERROR_CONDITION;
  }
  if (!e->hwnd) return 0;
  return static_cast<int32_t>(SendMessageA(e->hwnd, WM_MDI_CLOSE_QUERY, 0, 0)) == 0 ? ERROR_CANCEL : 0;
}

// ---- Floating docks ----

int mdi_mca::hide_floats() {
  reload();
  for (int i = 0; i < descriptor.used; i++)
    if (in_use(i) && entries[i].kind == MDI_KIND_DOCK && entries[i].hwnd && is_floating(entries[i].hwnd))
      ShowWindow(entries[i].hwnd, SW_HIDE);
  return 0;
}

int mdi_mca::show_floats() {
  reload();
  for (int i = 0; i < descriptor.used; i++) {
    if (!in_use(i) || entries[i].kind != MDI_KIND_DOCK || !entries[i].hwnd || !is_floating(entries[i].hwnd)) continue;
    ShowWindow(entries[i].hwnd, SW_SHOWNORMAL);
    SetWindowPos(entries[i].hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  return 0;
}

int mdi_mca::unfocus_floats() {
  HWND frame = frame_module::app()->hwFrame;
  reload();
  for (int i = 0; i < descriptor.used; i++)
    if (in_use(i) && entries[i].kind == MDI_KIND_DOCK && entries[i].hwnd)
      SetWindowPos(entries[i].hwnd, frame, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return 0;
}

// ---- Single docks ----

int mdi_mca::hide_dock(HWND window) {
  int index = find_entry(window);
  if (index < 0 || entries[index].kind != MDI_KIND_DOCK) return ERROR_SOFT;
  mdi_container* container = mdi_container::lookup(window);
  if (container) container->hide_dock();
  size_docks(nullptr);
  mdi_tab::strip().repaint();
  return 0;
}

int mdi_mca::show_dock(HWND window) {
  int index = find_entry(window);
  if (index < 0 || entries[index].kind != MDI_KIND_DOCK) return ERROR_SOFT;
  ShowWindow(window, SW_SHOWNORMAL);
  mdi_container* container = mdi_container::lookup(window);
  if (container) container->show_dock();
  size_docks(nullptr);
  mdi_tab::strip().repaint();
  return 0;
}

int mdi_mca::is_mdi_doc(HWND window) {
  int index = find_entry(window);
  return index >= 0 && entries[index].kind != MDI_KIND_DOCK ? 1 : 0;
}

// ---- Dock layout ----

namespace {

struct dock_s {
  HWND window;
  int width, height;
  bool counts;
};

dock_s dock_of(HWND window) {
  dock_s dock{window, 0, 0, false};
  if (!window || !IsWindow(window) || !IsWindowVisible(window)) return dock;
  RECT r{};
  GetWindowRect(window, &r);
  dock.width = r.right - r.left;
  dock.height = r.bottom - r.top;
  dock.counts = true;
  return dock;
}

bool stands_before(const frame_window_s* frame, const dock_s& first, const dock_s& second) {
  return first.counts && order_of(frame, first.window) < order_of(frame, second.window);
}

// Whether a top or bottom dock owns its corners against a side dock: it
// stands before it, or neither is in the order.
bool owns_corner(const frame_window_s* frame, const dock_s& across, const dock_s& side) {
  int a = order_of(frame, across.window), b = order_of(frame, side.window);
  return a < b || (a == 3 && b == 3);
}

}  // namespace

int mdi_mca::size_docks(RECT* area) {
  frame_window_s* frame = frame_record();
  if (!frame) return 0;
  HWND frame_window = frame->frame_window ? frame->frame_window : frame_module::app()->hwFrame;
  RECT client{};
  GetClientRect(frame_window, &client);
  int status = (frame->flags & FW_STATUS_BAR) ? frame::status_bar_height() : 0;
  // 1. The dock area.
  int ax, ay, aw, ah;
  if (area) {
    ax = area->left, ay = area->top, aw = area->right - area->left, ah = area->bottom - area->top;
  } else {
    ax = client.left, ay = client.top, aw = client.right - client.left, ah = client.bottom - client.top;
    if (frame->flags & FW_TOOLBARS) {
      int top = frame::toolbar_band(FRAME_EDGE_TOP), bottom = frame::toolbar_band(FRAME_EDGE_BOTTOM);
      int left = frame::toolbar_band(FRAME_EDGE_LEFT), right = frame::toolbar_band(FRAME_EDGE_RIGHT);
      ax += left, aw -= left + right, ay += top, ah -= top + bottom;
    }
    if (frame->flags & FW_RIBBON) {
      int ribbon = GetSystemMetrics(SM_CYMENU) + frame::ribbon_height();
      ay += ribbon, ah -= ribbon;
    }
    ah -= status;
  }
  // 2. The MDI area.
  int x = ax, y = ay, w = aw, h = ah;
  dock_s top = dock_of(frame->top_pane), bottom = dock_of(frame->bottom_pane);
  dock_s left = dock_of(frame->left_pane), right = dock_of(frame->right_pane);
  // The x and width of a top or bottom dock: narrowed by side docks before it.
  auto across = [&](const dock_s& dock, int* dx, int* dw) {
    *dx = ax, *dw = aw;
    if (stands_before(frame, left, dock)) *dx += left.width, *dw -= left.width;
    if (stands_before(frame, right, dock)) *dw -= right.width;
  };
  // 3. Top.
  if (top.counts) {
    int dx, dw;
    across(top, &dx, &dw);
    MoveWindow(top.window, dx, ay, dw, top.height, TRUE);
    y += top.height, h -= top.height;
  }
  // 4. Bottom.
  if (bottom.counts) {
    int dx, dw;
    across(bottom, &dx, &dw);
    MoveWindow(bottom.window, dx, client.bottom - status - bottom.height, dw, bottom.height, TRUE);
    h -= bottom.height;
  }
  // 5. and 6. Left and right: they fit between the top and bottom docks that
  // stand before them and span past those after them, so that no corner is
  // left empty (first in the order: the full dock height).
  auto down = [&](const dock_s& dock, int* dy, int* dh) {
    *dy = ay, *dh = h;
    if (top.counts) {
      if (owns_corner(frame, top, dock))
        *dy += top.height;
      else
        *dh += top.height;
    }
    if (bottom.counts && !owns_corner(frame, bottom, dock)) *dh += bottom.height;
  };
  if (left.counts) {
    int dy, dh;
    down(left, &dy, &dh);
    MoveWindow(left.window, x, dy, left.width, dh, TRUE);
    x += left.width, w -= left.width;
  }
  if (right.counts) {
    int dy, dh;
    down(right, &dy, &dh);
    MoveWindow(right.window, client.right - right.width, dy, right.width, dh, TRUE);
    w -= right.width;
  }
  // 7. The MDI area.
  if (area) {
    *area = RECT{x, y, x + w, y + h};
    return 0;
  }
  if ((frame->flags & 2) && mdi_tab::strip().is_visible()) y += MDI_TAB_STRIP_HEIGHT, h -= MDI_TAB_STRIP_HEIGHT;
  frame->area_x = x, frame->area_y = y, frame->area_width = w, frame->area_height = h;
  if (frame->mdi_client) MoveWindow(frame->mdi_client, x, y, w, h, TRUE);
  mdi_tab::strip().onsize();
  return 0;
}

// ---- Dock views in command handling ----

int mdi_mca::init_function_status_docks() {
  reload();
  for (int i = 0; i < descriptor.used; i++) {
    if (!in_use(i) || entries[i].kind != MDI_KIND_DOCK) continue;
    if (vic* view = valid_view(entries[i].hwnd)) view->is_function_available_setup();
  }
  return 0;
}

int mdi_mca::get_function_status_docks(int function_id) {
  reload();
  for (int i = 0; i < descriptor.used; i++) {
    if (!in_use(i) || entries[i].kind != MDI_KIND_DOCK) continue;
    vic* view = valid_view(entries[i].hwnd);
    if (view && view->is_function_available(function_id) == 1) return 1;
  }
  return 0;
}

int mdi_mca::ribbon_setup_docks() {
  frame_window_s* frame = frame_record();
  bool called = false;
  reload();
  for (int i = 0; i < descriptor.used; i++) {
    if (!in_use(i) || entries[i].kind != MDI_KIND_DOCK) continue;
    vic* view = valid_view(entries[i].hwnd);
    if (!view) continue;
    int mode = 0;
    if (frame && entries[i].hwnd == frame->active_view) mode = frame->last_document_view ? 2 : 1;
    view->ribbon_setup(mode);
    called = true;
  }
  if (called) SendMessageA(frame_module::app()->hwFrame, WM_PRESENT_RIBBON, 0, -1);
  return 0;
}

void* mdi_mca::test_and_get_vic(int function_id, uint64_t wparam, int64_t lparam) {
  frame_window_s* frame = frame_record();
  // 1. to 3. The candidate.
  vic* candidate = nullptr;
  if (wparam && lparam) candidate = valid_view(reinterpret_cast<HWND>(lparam));
  if (!candidate) candidate = frame ? valid_view(frame->active_view) : nullptr;
  if (function_id == FRAME_COMMAND_LAYOUT && frame && frame->last_document_view &&
      !IsChild(frame->last_document_view, frame->active_view))
    candidate = valid_view(frame->last_document_view);
  // 4. Functions without the letter D go to the candidate.
  menu_function_s definition{};
  if (menu_static::find_function(function_id, nullptr, &definition) < 0 || !(definition.ControlFlags & MF_DOCK))
    return candidate;
  // 5. The first dock view that claims it; when none does, the candidate of
  // steps 1 to 3, so that the document view still gets the function.
  reload();
  for (int i = 0; i < descriptor.used; i++) {
    if (!in_use(i) || entries[i].kind != MDI_KIND_DOCK) continue;
    vic* view = valid_view(entries[i].hwnd);
    if (view && (view->is_function_available(function_id) & 1)) return view;
  }
  return candidate;
}

// ---- The MDI client's subclass ----

LRESULT mdi_mca::mdi_client_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  dll_control_s* app = frame_module::app();
  frame_window_s* frame = frame_record();
  WNDPROC previous = frame ? frame->mdi_client_procedure : nullptr;
  if (message == WM_KEYDOWN && (app->flags & APP_FLAG_KEYS_TO_FRAME))
    return SendMessageA(app->hwFrame, message, wparam, lparam);
  if (message == WM_MDIACTIVATE) {
    HWND child = reinterpret_cast<HWND>(wparam);
    int index = the_manager.find_entry(child);
    if (index >= 0) {
      if (the_manager.entries[index].tab_order < mdi_tab::strip().cutoff_order) {
        the_manager.entries[index].tab_order = take_tab_order();
        mdi_tab::strip().update();
      }
      if (app->spell_view_change) app->spell_view_change(child);
    }
  }
  return previous ? CallWindowProcA(previous, hwnd, message, wparam, lparam)
                  : DefWindowProcA(hwnd, message, wparam, lparam);
}
