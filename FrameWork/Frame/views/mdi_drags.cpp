// The containers' mouse drags: a grip moves the split between two views (and
// snaps them together near either end), a docked window's border changes its
// thickness within the frame, and the fake caption's title area starts an
// undock once the mouse has moved more than 7 pixels; its two buttons close
// or hide the dock.
#include <algorithm>
#include <cstdlib>

#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/mdi_container.h"
#include "FrameWork/Frame/views/mdi_dock.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Frame/views/mdi_support.h"
#include "FrameWork/Frame/views/mdi_tab.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/ui/drag.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using mdi_support::frame_record;
using mdi_support::frame_window;
using mdi_support::captured_loop;

namespace {

constexpr int MIN_DOCK = 120;
constexpr int UNDOCK_DISTANCE = 7;


// The library's grip cursors ("GRIP_CUR_H" moves a horizontal edge up and
// down, "GRIP_CUR_V" a vertical edge sideways), loaded once.
HCURSOR grip_cursor(bool horizontal_edge) {
  static HCURSOR cursors[2] = {LoadCursorA(frame_module::instance(), "GRIP_CUR_V"),
                               LoadCursorA(frame_module::instance(), "GRIP_CUR_H")};
  return cursors[horizontal_edge ? 1 : 0];
}

RECT rect_in_frame(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, frame_window(), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// ---- The grip drag ----

class mdi_grip_drag : public drag {
 public:
  mdi_grip_drag(HWND grip_window, mdi_container* owner, int horizontal)
      : grip(grip_window), container(owner), orientation(horizontal) {}

  int drag_begin() override {
    container->reveal(0);
    container->reveal(1);
    return 0;
  }

  int drag_move() override {
    RECT client{};
    GetClientRect(container->hwnd, &client);
    int position;
    if (orientation) {
      int p = std::clamp(static_cast<int>(current_point.y) + 4, 0, static_cast<int>(client.bottom));
      int extent = client.bottom - container->view_area_y;
      position = p * 10000 / (extent ? extent : 1);
    } else {
      int p = std::clamp(static_cast<int>(current_point.x) + 3, 0, static_cast<int>(client.right));
      position = p * 10000 / (client.right ? client.right : 1);
    }
    // With a band above the views the quotient passes 10000.
    position = std::clamp(position, 0, 10000);
    if (position == container->partition_pos) return 0;
    container->partition_pos = position;
    container->relayout();
    InvalidateRect(container->hwnd, nullptr, TRUE);
    UpdateWindow(container->hwnd);
    InvalidateRect(grip, nullptr, TRUE);
    UpdateWindow(grip);
    return 0;
  }

  int drag_end() override {
    RECT client{};
    GetClientRect(container->hwnd, &client);
    // The snap zone is measured along the grip's own movement.
    int extent = orientation ? client.bottom : client.right;
    int d = GetSystemMetrics(SM_CYHSCROLL) * 20000 / (extent ? extent : 1);
    int position = container->partition_pos;
    if (position >= 5000 && position > 10000 - d) position = 10000;
    if (position < 5000 && position < d) position = 0;
    container->partition_pos = position;
    if (position == 0 || position == 10000) container->join_views(position);
    container->relayout();
    if (container->partition_mode != MDI_JOINED) {
      container->last_split_mode = container->partition_mode;
      container->last_split_pos = position;
    }
    for (int slot = 0; slot < 2; slot++) {
      HWND view = container->views[slot].view;
      if (!view) continue;
      LPARAM state = container->partition_mode == MDI_JOINED ? ((container->views[slot].hidden & 1) ? 0 : 1) : 2;
      SendMessageA(view, WM_MDI_PARTITION_CHANGED, static_cast<WPARAM>(position), state);
    }
    return 0;
  }

 private:
  HWND grip;
  mdi_container* container;
  int orientation;
};

// ---- The border drag ----

class mdi_border_drag : public drag {
 public:
  explicit mdi_border_drag(mdi_container* owner) : container(owner) {}

  int drag_begin() override {
    frame_window_s* frame = frame_record();
    uint32_t options = frame ? frame->flags : 0;
    SetCursor(grip_cursor((container->flags & (MDI_DOCK_TOP | MDI_DOCK_BOTTOM)) != 0));
    GetClientRect(frame_window(), &limit);
    RECT own = rect_in_frame(container->hwnd);
    int status = (options & FW_STATUS_BAR) ? frame::status_bar_height() : 0;
    bool toolbars = (options & FW_TOOLBARS) != 0, tabs = (options & 2) != 0;
    if (container->flags & MDI_DOCK_TOP) {
      limit.top = own.top;
      limit.bottom -= status + (tabs ? MDI_TAB_STRIP_HEIGHT : 0) + (toolbars ? frame::toolbar_band(FRAME_EDGE_BOTTOM) : 0);
    } else if (container->flags & MDI_DOCK_BOTTOM) {
      limit.bottom = own.bottom;
      limit.top += (toolbars ? frame::toolbar_band(FRAME_EDGE_TOP) : 0) +
                   ((options & FW_RIBBON) ? GetSystemMetrics(SM_CYMENU) + frame::ribbon_height() : 0) +
                   (tabs ? MDI_TAB_STRIP_HEIGHT : 0);
    } else if (container->flags & MDI_DOCK_LEFT) {
      limit.left = own.left;
      limit.right -= toolbars ? frame::toolbar_band(FRAME_EDGE_RIGHT) : 0;
      limit.bottom -= status;
    } else {
      limit.right = own.right;
      limit.left += toolbars ? frame::toolbar_band(FRAME_EDGE_LEFT) : 0;
    }
    return 0;
  }

  int drag_move() override {
    uint32_t side = container->flags;
    bool across = (side & (MDI_DOCK_TOP | MDI_DOCK_BOTTOM)) != 0;
    int thickness = (side & MDI_DOCK_TOP)      ? current_point.y - limit.top
                    : (side & MDI_DOCK_BOTTOM) ? limit.bottom - current_point.y
                    : (side & MDI_DOCK_LEFT)   ? current_point.x - limit.left
                                               : limit.right - current_point.x;
    int extent = across ? limit.bottom - limit.top : limit.right - limit.left;
    thickness = std::min(std::max(thickness, MIN_DOCK), extent);
    RECT own = rect_in_frame(container->hwnd);
    int x = own.left, y = own.top, w = own.right - own.left, h = own.bottom - own.top;
    if (across) {
      container->dock_height = static_cast<uint16_t>(thickness);
      if (side & MDI_DOCK_BOTTOM) y = own.bottom - thickness;
      h = thickness;
    } else {
      container->dock_width = static_cast<uint16_t>(thickness);
      if (side & MDI_DOCK_RIGHT) x = own.right - thickness;
      w = thickness;
    }
    SetWindowPos(container->hwnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    frame::get_mdi_class()->size_docks(nullptr);
    mdi_tab::strip().onsize();
    mdi_tab::strip().repaint();
    return 0;
  }

  RECT limit{};

 private:
  mdi_container* container;
};

// Whether a container point lies in a docked window's border strip.
bool in_border(const mdi_container* c, POINT point) {
  if (!c->is_dock() || !c->is_docked()) return false;
  RECT client{};
  GetClientRect(c->hwnd, &client);
  if (c->flags & MDI_DOCK_TOP) return point.y >= client.bottom - MDI_BORDER;
  if (c->flags & MDI_DOCK_BOTTOM) return point.y < MDI_BORDER;
  if (c->flags & MDI_DOCK_LEFT) return point.x >= client.right - MDI_BORDER;
  return point.x < MDI_BORDER;
}

POINT point_of(LPARAM lparam) { return POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }


}  // namespace

// ---- Container handlers ----

int mdi_container::wm_mousemove(wm_packet_s* packet) {
  if (in_border(this, point_of(packet->lparam)))
    SetCursor(grip_cursor((flags & (MDI_DOCK_TOP | MDI_DOCK_BOTTOM)) != 0));
  return 0;
}

int mdi_container::wm_lbuttondown(wm_packet_s* packet) {
  POINT press = point_of(packet->lparam);
  if (!in_border(this, press)) return 0;
  mdi_border_drag border(this);
  border.window = frame_window();
  MapWindowPoints(hwnd, border.window, &press, 1);
  border.start_point = press;
  return border.drag_n_track();
}

// A hidden dock keeps its slot and order entry; the strip it leaves goes to
// its neighbours until show_dock takes it back.
int mdi_container::hide_dock() {
  if (!is_dock() || !is_docked()) return 0;
  const bool visible = IsWindowVisible(hwnd) != 0;
  ShowWindow(hwnd, SW_HIDE);
  if (visible && !strip_given && mdi_dock_among_first_two(this)) {
    mdi_dock_move_strip(this, 1);
    strip_given = true;
  }
  return 0;
}

int mdi_container::show_dock() {
  if (!is_dock() || !is_docked()) return 0;
  if (strip_given) {
    mdi_dock_move_strip(this, -1);
    strip_given = false;
  }
  return 0;
}

// ---- Grip windows ----

LRESULT mdi_grip_mouse(HWND grip, UINT message, WPARAM wparam, LPARAM lparam) {
  bool horizontal = (GetWindowLongPtrA(grip, GWLP_USERDATA) & 1) != 0;
  SetCursor(grip_cursor(horizontal));
  if (message != WM_MOUSEMOVE || !(wparam & MK_LBUTTON)) return 0;
  mdi_container* container = mdi_container::lookup(GetParent(grip));
  if (!container) return 0;
  container->partition_mode = horizontal ? MDI_SPLIT_ROWS : MDI_SPLIT_COLUMNS;
  mdi_grip_drag drag_tool(grip, container, horizontal ? 1 : 0);
  drag_tool.window = container->hwnd;
  POINT start = point_of(lparam);
  MapWindowPoints(grip, container->hwnd, &start, 1);
  drag_tool.start_point = start;
  drag_tool.drag_n_track();
  InvalidateRect(grip, nullptr, TRUE);
  return 0;
}

// ---- The fake caption ----

namespace {

bool application_active() { return GetActiveWindow() != nullptr; }

void focus_view(mdi_container* c) {
  HWND target = c->active_view;
  if (!target && c->current_slot >= 0 && c->current_slot < MDI_VIEW_SLOTS) target = c->views[c->current_slot].view;
  if (target) SetFocus(target);
}

// Follows a caption button under capture: pressed while the mouse is over it.
// Answers whether the button was released over it.
bool track_caption_button(HWND caption, RECT box, uint32_t* pressed, uint32_t* hot) {
  *pressed = 1, *hot = 1;
  InvalidateRect(caption, nullptr, FALSE);
  UpdateWindow(caption);
  bool inside = true;
  captured_loop(caption, [&](const MSG& msg) {
    POINT p = point_of(msg.lParam);
    inside = PtInRect(&box, p) != 0;
    if (msg.message == WM_LBUTTONUP) return true;
    if (msg.message == WM_MOUSEMOVE && (*pressed != 0) != inside) {
      *pressed = inside ? 1 : 0;
      InvalidateRect(caption, nullptr, FALSE);
      UpdateWindow(caption);
    }
    return false;
  });
  *pressed = 0;
  return inside;
}

}  // namespace

int mdi_fake_caption_press(HWND caption, LPARAM lparam) {
  auto* c = static_cast<mdi_container*>(wfc::get_window_user_pointer(caption));
  if (!c || mdi_container::lookup(c->hwnd) != c || !application_active()) return 0;
  RECT client{};
  GetClientRect(caption, &client);
  POINT press = point_of(lparam);
  RECT close_box{client.right - 23, 0, client.right, client.bottom};
  RECT hide_box{client.right - 46, 0, client.right - 23, client.bottom};
  if (PtInRect(&close_box, press)) {
    if (track_caption_button(caption, close_box, &c->close_pressed, &c->close_hot)) {
      PostMessageA(c->hwnd, WM_CLOSE, 0, 0);
    } else {
      c->close_hot = 0;
    }
    InvalidateRect(caption, nullptr, FALSE);
    UpdateWindow(caption);
    return 0;
  }
  if (PtInRect(&hide_box, press)) {
    if (track_caption_button(caption, hide_box, &c->hide_pressed, &c->hide_hot))
      frame::get_mdi_class()->hide_dock(c->hwnd);
    else
      c->hide_hot = 0;
    InvalidateRect(caption, nullptr, FALSE);
    UpdateWindow(caption);
    return 0;
  }
  // The title area: more than 7 pixels of movement starts the undock.
  captured_loop(caption, [&](const MSG& msg) {
    if (msg.message == WM_LBUTTONUP) return true;
    if (msg.message != WM_MOUSEMOVE) return false;
    POINT p = point_of(msg.lParam);
    if (std::abs(p.x - press.x) > UNDOCK_DISTANCE || std::abs(p.y - press.y) > UNDOCK_DISTANCE) {
      ReleaseCapture();
      uint64_t at = (static_cast<uint64_t>(static_cast<uint32_t>(press.y)) << 32) | static_cast<uint32_t>(press.x);
      PostMessageA(c->hwnd, WM_MDI_DRAG_DOCK, static_cast<WPARAM>(at), 0);
      return true;
    }
    return false;
  });
  focus_view(c);
  return 0;
}
