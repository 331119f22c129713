// The MDI tab strip's window, its place above the MDI client, its showing and
// hiding (which give the MDI client its 20 pixels back) and the rebuilding of
// its tab list from the manager's document entries.
#include "FrameWork/Frame/views/mdi_tab.h"

#include <algorithm>
#include <cstring>

#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/mdi_look.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Frame/views/mdi_support.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/gdi.h"
#include "Platform/win/icons.h"
#include "Platform/win/images.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using mdi_support::frame_record;

namespace {

// Creates, places, shows and hides the tab strip window and rebuilds the list of tabs it draws.
// init registers the class and passes the strip object as creation parameter; the window procedure
// stores it and routes paint and mouse messages back to that object. update fills index array 0 of
// the manager's table, which the drawing and hit testing then read. The bar style, the box
// positions and cutoff_order are shared with them, so onsize must follow a change of the frame's
// layout and update a change of the entries.
constexpr UINT WM_PROJECT_TAB_STRIP_HIDDEN = 2524;
constexpr UINT WM_GETICON = 0x007F;
constexpr UINT WM_MOUSEHOVER = 0x02A1;
constexpr WPARAM ICON_SMALL = 0;


// The top of the strip below the command bars.
int bars_top(uint32_t style) {
  // The ribbon wins when both bits are set. With neither, the strip starts at the top of the
  // parent's client area.
  if (style & 0x10) return GetSystemMetrics(SM_CYMENU) + frame::ribbon_height();
  if (style & 4) return frame::toolbar_band(FRAME_EDGE_TOP);
  return 0;
}

// A missing, destroyed or hidden window counts as 0, so onsize reserves no room for a pane that is
// not on screen.
int visible_width(HWND window) {
  if (!window || !IsWindow(window) || !IsWindowVisible(window)) return 0;
  RECT r{};
  GetWindowRect(window, &r);
  return r.right - r.left;
}
int visible_height(HWND window) {
  if (!window || !IsWindow(window) || !IsWindowVisible(window)) return 0;
  RECT r{};
  GetWindowRect(window, &r);
  return r.bottom - r.top;
}

LRESULT tab_strip_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
      if (wfc::set_window_user_pointer(hwnd, create ? create->lpCreateParams : nullptr) < 0) {
        mb::internal("mditab_create", 1, static_cast<int>(GetLastError()));
        return -1;
      }
      return 0;
    }
    case WM_NCDESTROY: return 0;
    // The erase is claimed as done because drawing fills the whole client area itself; erasing
    // first would only flicker.
    case WM_ERASEBKGND: return 1;
    default: break;
  }
  auto* strip = static_cast<mdi_tab*>(wfc::get_window_user_pointer(hwnd));
  // While CreateWindowExA is still running, the strip's hwnd is not yet assigned, so messages sent
  // during creation get default handling and never reach a half-initialised strip.
  if (!strip || strip->hwnd != hwnd) return DefWindowProcA(hwnd, message, wparam, lparam);
  mditab_message_s packet{hwnd, message, static_cast<uint64_t>(wparam), static_cast<int64_t>(lparam)};
  switch (message) {
    // A negative result means BeginPaint gave no DC; the default procedure then takes the message.
    case WM_PAINT: return strip->paint(&packet) < 0 ? DefWindowProcA(hwnd, message, wparam, lparam) : 0;
    case WM_MOUSEMOVE:
    case WM_MOUSEHOVER: strip->mousemove(&packet); break;
    case WM_LBUTTONDOWN: strip->lbuttondown(&packet); break;
    case WM_RBUTTONDOWN: strip->rbuttondown(&packet); break;
    case WM_MOUSELEAVE: strip->mouseleave(&packet); break;
    default: break;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

}  // namespace

mdi_tab& mdi_tab::strip() {
  static mdi_tab the_strip;
  return the_strip;
}

mdi_tab::mdi_tab() {
  // Clearing the whole object this way relies on its members being plain data; a member with its
  // own constructor would be overwritten.
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  // TrackMouseEvent requires the size field; 24 is the structure's size in a 64-bit build.
  tme.cbSize = 24;
}

mdi_tab::~mdi_tab() {
  if (lock_icon) DestroyIcon(lock_icon);
}

int mdi_tab::init(HWND parent_window) {
  parent = parent_window;
  // The atom marks the class as registered, so a second init without cleanup does not register it
  // again.
  if (!class_atom) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    // The class is registered under the frame library's instance but the window is created with
    // the application's. A global class can be found from both.
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = tab_strip_proc;
    wc.hInstance = frame_module::instance();
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW));
    wc.lpszClassName = MDI_TAB_CLASS;
    class_atom = RegisterClassExA(&wc);
    if (!class_atom) {
      int code = static_cast<int>(GetLastError() & 0xFFFF);
      mb::internal("mdi_tab::init", 1, code);
      return ERROR_WINDOWS_API | code;
    }
  }
  frame_window_s* frame = frame_record();
  uint32_t options = frame ? frame->flags : 0;
  // This must be set before the window is created, since bars_top takes the strip's top from it.
  // Later it also selects the toolbar or ribbon look of the boxes.
  style = (options & FW_RIBBON) ? 0x10 : (options & FW_TOOLBARS) ? 4 : 0;
  RECT client{};
  GetClientRect(parent, &client);
  hwnd = CreateWindowExA(0, MDI_TAB_CLASS, "MDI Tab", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, client.left,
                         client.top + bars_top(style), client.right - client.left, MDI_TAB_STRIP_HEIGHT, parent,
                         nullptr, frame_module::app()->hAppInst, this);
  if (!hwnd) {
    int code = static_cast<int>(GetLastError() & 0xFFFF);
    mb::internal("mdi_tab::init", 2, code);
    return ERROR_WINDOWS_API | code;
  }
  // Loaded without LR_SHARED, the icon belongs to the strip, and the destructor destroys it. If
  // loading fails, locked tabs are drawn without it.
  lock_icon = static_cast<HICON>(LoadImageA(frame_module::instance(), "TAB_LOCK_ICON", IMAGE_ICON, 16, 16, 0));
  onsize();
  return 0;
}

int mdi_tab::cleanup() {
  if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
  hwnd = nullptr;
  // The window has to be gone first, because Windows refuses to unregister a class that still has
  // windows.
  if (class_atom) UnregisterClassA(MDI_TAB_CLASS, frame_module::instance());
  class_atom = 0;
  // The hover and press states belonged to the window.
  close_pressed = arrow_pressed = close_hot = arrow_hot = tip_tab = 0;
  tme = win::TRACKMOUSEEVENT{};
  tme.cbSize = 24;
  cutoff_order = 0;
  return 0;
}

int mdi_tab::onsize() {
  if (!hwnd || !parent) return 0;
  frame_window_s* frame = frame_record();
  RECT r{};
  GetClientRect(parent, &r);
  r.top += bars_top(style);
  if (frame) {
    r.top += visible_height(frame->top_pane);
    r.left += visible_width(frame->left_pane);
    r.right -= visible_width(frame->right_pane);
  }
  int width = r.right - r.left;
  // The move requests no repaint, so a caller that needs the new layout on screen at once must
  // repaint.
  MoveWindow(hwnd, r.left, r.top, width, MDI_TAB_STRIP_HEIGHT, FALSE);
  cutoff_order = 0;
  // For a strip 800 wide, the close box starts at 777 and the arrow box at 754. Tabs must end
  // before the arrow box.
  close_left = width - 23;
  arrow_left = width - 46;
  return 0;
}

int mdi_tab::show() {
  if (hwnd) ShowWindow(hwnd, SW_SHOWNORMAL);
  return 0;
}

int mdi_tab::hide() {
  // The visibility test keeps the 20 pixels from being given back twice. With area_y 120 and
  // area_height 500, one hide leaves 100 and 520.
  if (!is_visible()) return 0;
  dll_control_s* app = frame_module::app();
  frame_window_s* frame = frame_record();
  if (frame) {
    frame->area_y -= MDI_TAB_STRIP_HEIGHT;
    frame->area_height += MDI_TAB_STRIP_HEIGHT;
    if (frame->mdi_client)
      MoveWindow(frame->mdi_client, frame->area_x, frame->area_y, frame->area_width, frame->area_height, TRUE);
  }
  // The strip is hidden before the layout command is sent, so is_visible already answers 0 while
  // the frame lays itself out.
  ShowWindow(hwnd, SW_HIDE);
  SendMessageA(app->hwFrame, WM_COMMAND, FRAME_COMMAND_LAYOUT, 0);
  SendMessageA(app->hwFrame, WM_UPDATE_RIBBON_AVAILABILITY, 0, 0);
  if (app->hwProjectTab) PostMessageA(app->hwProjectTab, WM_PROJECT_TAB_STRIP_HIDDEN, 0, 0);
  char shown[257] = {};
  if (frame::get_status_message(shown, sizeof shown) >= 0 && std::strcmp(shown, "Ready") != 0)
    frame::set_status_message("Ready", GetSysColor(COLOR_MENUTEXT), static_cast<COLORREF>(-1),
                              GetSysColor(COLOR_ACTIVECAPTION));
  frame::set_file_info("");
  frame::set_key_info("");
  frame::update_status_bar();
  if (app->spell_view_change) app->spell_view_change(nullptr);
  return 0;
}

int mdi_tab::repaint() {
  if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}

// IsWindowVisible also looks at the ancestors, so this answers 0 while the parent is hidden.
int mdi_tab::is_visible() { return hwnd && IsWindowVisible(hwnd) ? 1 : 0; }

int mdi_tab::update() {
  mdi_mca* manager = frame::get_mdi_class();
  mem_acd_s* table = manager->table();
  if (!table->pointer) return 0;
  // 1. The tab list's array.
  int result = 0;
  // The array is sized to the table's allocated elements, so it has room for every entry. A
  // failure returns before the list is rewritten.
  if (!table->index_handles[0])
    result = mem::create_index_array(table, 0, 0);
  else if (table->index_capacity[0] < table->allocated)
    result = mem::realloc_index_array(table, 0, table->allocated);
  if (result < 0) return result;
  // 2. Every document entry in use, in entry order.
  int32_t* list = table->index_arrays[0];
  int count = 0;
  for (int i = 0; i < manager->entry_count(); i++)
    if (manager->in_use(i) && manager->entry(i)->kind == MDI_KIND_DOCUMENT && count < table->index_capacity[0])
      list[count++] = i;
  table->index_used[0] = count;
  // 3. States and icons.
  for (int n = 0; n < count; n++) {
    mdi_control_s* e = manager->entry(list[n]);
    if (e->no_exchange) {
      e->state = 0;
    } else {
      edit_data_exchange exchange;
      int answer = message::edit_get_edx(e->hwnd, &exchange);
      if (answer >= 0) {
        // A successful exchange refreshes the two state bits. ERROR_SOFT keeps the old state and
        // the window is asked again next time; another error sets no_exchange, after which later
        // updates treat the state as 0 without asking.
        e->state = exchange.document_state & (MDI_STATE_LOCKED | MDI_STATE_MODIFIED);
      } else if (answer != ERROR_SOFT) {
        e->no_exchange = 1;
        e->state = 0;
      }
    }
    e->small_icon = reinterpret_cast<HICON>(SendMessageA(e->hwnd, WM_GETICON, ICON_SMALL, 0));
  }
  // 4. Highest tab order first.
  std::stable_sort(list, list + count, [manager](int32_t a, int32_t b) {
    return manager->entry(a)->tab_order > manager->entry(b)->tab_order;
  });
  // 5.
  cutoff_order = 0;
  // This only invalidates the window. The drawing follows with a later WM_PAINT, which lets paint
  // itself call update without recursing.
  repaint();
  return 0;
}
