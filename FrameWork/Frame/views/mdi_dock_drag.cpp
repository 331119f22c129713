// Undocking and docking: a docked window dragged by its caption becomes a
// floating tool window, and a floating window dragged over the MDI client
// is offered the free sides as targets (edge zones put it first in the dock
// order, near zones append it) with a translucent preview of where it goes.
#include <algorithm>

#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/mdi_container.h"
#include "FrameWork/Frame/views/mdi_dock.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Frame/views/mdi_support.h"
#include "FrameWork/Frame/views/mdi_tab.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/ui/drag.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using mdi_support::frame_record;
using mdi_support::frame_window;

namespace {

// Carries a container through one drag, from leaving its dock or floating position to its new
// place. wm_dragdock and wm_dragcontainer both end in run_dock_drag, which starts the drag object
// with the pointer's offset in the window. While the pointer moves, follow turns its position into
// a target from 0 to 8 and moves the window or shows the preview. At the end, dock turns the last
// target into side flags, slot, order entry and child styles; target 0 leaves the window floating.
constexpr DWORD WS_EX_WINDOWEDGE_BIT = 0x00000100u;
constexpr int EDGE_ZONE = 60, NEAR_ZONE = 120;


// Near and edge targets of a side give the same flag; dock tells them apart by whether the number
// is even.
uint32_t side_of_target(int target) {
  switch (target) {
    case 1: case 2: return MDI_DOCK_TOP;
    case 3: case 4: return MDI_DOCK_BOTTOM;
    case 5: case 6: return MDI_DOCK_LEFT;
    case 7: case 8: return MDI_DOCK_RIGHT;
    default: return 0;
  }
}

// GetKeyState is negative while the key is down, so a request handled after the button was
// released starts no drag.
bool application_may_drag() { return GetActiveWindow() != nullptr && GetKeyState(VK_LBUTTON) < 0; }

RECT screen_rect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

// The preview's place for a target, in screen coordinates.
RECT preview_rect(int target, const frame_window_s* frame) {
  RECT mdi = screen_rect(frame->mdi_client);
  RECT client{};
  HWND fw = frame_window();
  GetClientRect(fw, &client);
  // The preview is a popup placed in screen coordinates, so the client rectangle is converted as
  // two points.
  MapWindowPoints(fw, nullptr, reinterpret_cast<POINT*>(&client), 2);
  int top_band = 0;
  if (frame->flags & FW_TOOLBARS) top_band += frame::toolbar_band(FRAME_EDGE_TOP);
  if (frame->flags & FW_RIBBON) top_band += GetSystemMetrics(SM_CYMENU) + frame::ribbon_height();
  int status = (frame->flags & FW_STATUS_BAR) ? frame::status_bar_height() : 0;
  // The top targets start higher by the tab strip's height, but only while the strip is visible.
  int strip = ((frame->flags & 2) && mdi_tab::strip().is_visible()) ? MDI_TAB_STRIP_HEIGHT : 0;
  switch (target) {
    // Odd targets stay within the MDI area, even ones run along the whole dock area. Target 5 ends
    // at the MDI client's top and bottom, while 6 reaches from below the toolbars to the status
    // bar.
    case 1: return RECT{mdi.left, mdi.top - strip, mdi.right, mdi.top + NEAR_ZONE};
    case 2: return RECT{client.left, mdi.top - strip, client.right, mdi.top + NEAR_ZONE};
    case 3: return RECT{mdi.left, mdi.bottom - NEAR_ZONE, mdi.right, mdi.bottom};
    case 4: return RECT{client.left, mdi.bottom - NEAR_ZONE, client.right, mdi.bottom};
    case 5: return RECT{mdi.left, mdi.top, mdi.left + NEAR_ZONE, mdi.bottom};
    case 6: return RECT{mdi.left, client.top + top_band, mdi.left + NEAR_ZONE, client.bottom - status};
    case 7: return RECT{mdi.right - NEAR_ZONE, mdi.top, mdi.right, mdi.bottom};
    case 8: return RECT{mdi.right - NEAR_ZONE, client.top + top_band, mdi.right, client.bottom - status};
    default: return RECT{0, 0, 0, 0};
  }
}

class mdi_dock_drag : public drag {
 public:
  mdi_dock_drag(mdi_container* owner, POINT offset) : container(owner), offset_in_window(offset) {}

  int drag_begin() override {
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW)));
    // Created empty and hidden; show_preview gives it a size. WS_EX_NOACTIVATE keeps it from
    // taking activation during the drag.
    preview = CreateWindowExA(WS_EX_NOACTIVATE | WS_EX_LAYERED, MDI_LAYERED_RECT_CLASS, "LayerRect", WS_POPUP, 0, 0, 0,
                              0, nullptr, nullptr, frame_module::instance(), nullptr);
    // Alpha 128 of 255 makes it about half transparent.
    if (preview) SetLayeredWindowAttributes(preview, 0, 128, LWA_ALPHA);
    target = 0;
    return 0;
  }

  int drag_key() override {
    // Only Ctrl matters here. follow runs at once, so pressing or releasing it changes the target
    // without a mouse move.
    if (last_wparam != VK_CONTROL) return 0;
    ctrl = last_message == WM_KEYDOWN || last_message == WM_SYSKEYDOWN;
    return follow();
  }

  int drag_move() override { return follow(); }

  int drag_end() override {
    // The preview goes first, so it is gone whether the window docks or stays floating.
    if (preview) DestroyWindow(preview);
    preview = nullptr;
    if (target == 0) return 0;
    return dock(target);
  }

  int target = 0;
  bool ctrl = false;

 private:
  int follow() {
    frame_window_s* frame = frame_record();
    POINT screen = current_point;
    // current_point is relative to the drag's window, here the frame, while the zones and the
    // moved window use screen coordinates.
    ClientToScreen(window, &screen);
    HWND moved = container->hwnd;
    int next = 0;
    // Without an MDI client the rectangle is empty, no point lies inside it, and the target stays
    // 0.
    RECT mdi = frame && frame->mdi_client ? screen_rect(frame->mdi_client) : RECT{0, 0, 0, 0};
    if (frame)
      next = mdi_dock::target_for(screen, mdi, !frame->top_pane, !frame->bottom_pane, !frame->left_pane,
                                  !frame->right_pane, ctrl);
    // The window follows the pointer while the old or the new target is 0. Between two targets it
    // stays put and only the preview moves.
    if (next == 0 || target == 0)
      SetWindowPos(moved, nullptr, screen.x - offset_in_window.x, screen.y - offset_in_window.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The preview is touched only when the target changes, not on each mouse move.
    if (next != target) {
      target = next;
      show_preview(frame);
    }
    return 0;
  }

  void show_preview(frame_window_s* frame) {
    if (!preview) return;  // nothing can be drawn without the preview window
    if (target == 0 || !frame) {
      ShowWindow(preview, SW_HIDE);
      return;
    }
    RECT r = preview_rect(target, frame);
    SetWindowPos(preview, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }

  int dock(int chosen) {
    frame_window_s* frame = frame_record();
    if (!frame) return 0;
    HWND w = container->hwnd, fw = frame_window();
    // Hidden while parent, styles and size change, and shown again once it is placed.
    ShowWindow(w, SW_HIDE);
    uint32_t side = side_of_target(chosen);
    // Any old side is removed first, so exactly one side bit is set.
    container->flags = (container->flags & ~MDI_DOCK_SIDES) | side;
    container->dock_height = 200;
    container->dock_width = 250;
    if (HWND* slot = mdi_dock::slot_of_side(frame, side)) *slot = w;
    // Odd targets are near zones and join the end of the order, even ones are edge zones and go
    // first. Target 3 appends a bottom dock; target 4 puts it ahead of the others.
    if (chosen % 2)
      mdi_dock::order_append(frame, w);
    else
      mdi_dock::order_put_first(frame, w);
    SetParent(w, fw);
    // SetParent does not change WS_CHILD or WS_POPUP, so the styles are switched by hand.
    DWORD style = static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE));
    style &= ~(WS_POPUP | WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    SetWindowLongA(w, GWL_STYLE, static_cast<LONG>(style | WS_CHILD));
    DWORD ex = static_cast<DWORD>(GetWindowLongA(w, GWL_EXSTYLE));
    SetWindowLongA(w, GWL_EXSTYLE, static_cast<LONG>(ex & ~(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE_BIT)));
    // SWP_FRAMECHANGED makes Windows recalculate the frame after the style change, and
    // HWND_NOTOPMOST takes the window out of the topmost group.
    SetWindowPos(w, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    container->close_pressed = container->close_hot = container->hide_pressed = container->hide_hot = 0;
    RECT client{};
    GetClientRect(w, &client);
    container->fake_caption = CreateWindowExA(0, MDI_FAKE_CAPTION_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                              MDI_CAPTION_HEIGHT, w, nullptr, frame_module::instance(), container);
    if (!container->fake_caption) {
      // Read before the message call, which could overwrite the thread's last error.
      int code = static_cast<int>(GetLastError() & 0xFFFF);
      mb::internal("mdi_dock_drag::end_drag", 1, code);
      return ERROR_WINDOWS_API | code;
    }
    // The dock is first laid inside the current MDI area. A bottom dock in an area at y 60 and 500
    // high goes to y 360, with height 200.
    int x = frame->area_x, y = frame->area_y, width = frame->area_width, height = frame->area_height;
    if (side & MDI_DOCK_TOP) MoveWindow(w, x, y, width, 200, TRUE);
    if (side & MDI_DOCK_BOTTOM) MoveWindow(w, x, y + height - 200, width, 200, TRUE);
    if (side & MDI_DOCK_LEFT) MoveWindow(w, x, y, 250, height, TRUE);
    if (side & MDI_DOCK_RIGHT) MoveWindow(w, x + width - 250, y, 250, height, TRUE);
    ShowWindow(w, SW_SHOW);
    frame::get_mdi_class()->size_docks(nullptr);
    mdi_tab::strip().onsize();
    mdi_tab::strip().repaint();
    // Docking hands the focus back to the active view, if that window still exists.
    if (frame->active_view && IsWindow(frame->active_view)) SetFocus(frame->active_view);
    return 0;
  }

  mdi_container* container;
  POINT offset_in_window;
  HWND preview = nullptr;
};

int run_dock_drag(mdi_container* container, POINT offset) {
  mdi_dock_drag tool(container, offset);
  // Set before the conversion below, because start_point is expressed in this window's client
  // coordinates.
  tool.window = frame_window();
  POINT at{};
  GetCursorPos(&at);
  ScreenToClient(tool.window, &at);
  tool.start_point = at;
  return tool.drag_n_track();
}

}  // namespace

int mdi_dock::target_for(POINT p, RECT mdi, bool top_free, bool bottom_free, bool left_free, bool right_free,
                         bool ctrl) {
  // The right and bottom edges are outside, as usual for a Windows rectangle.
  if (ctrl || p.x < mdi.left || p.x >= mdi.right || p.y < mdi.top || p.y >= mdi.bottom) return 0;
  int target = 0;
  auto zone = [&](int distance, int edge_target) {
    // For the top side, a distance of 59 gives 2, 60 and 119 give 1, and 120 leaves the target as
    // it was.
    if (distance < EDGE_ZONE)
      target = edge_target;
    else if (distance < NEAR_ZONE)
      target = edge_target - 1;
  };
  // The order decides at corners: a point 30 from the top and 100 from the left first gets 2 and
  // then 5, so even a near zone replaces an earlier edge zone.
  if (top_free) zone(p.y - mdi.top, 2);
  if (bottom_free) zone(mdi.bottom - p.y, 4);
  if (left_free) zone(p.x - mdi.left, 6);
  if (right_free) zone(mdi.right - p.x, 8);
  return target;
}

// WM_MDI_DRAG_DOCK: the docked window leaves its dock and floats under the
// pointer, and a dock drag follows.
int mdi_container::wm_dragdock(wm_packet_s*) {
  if (!application_may_drag() || !is_docked()) return 0;
  // Must run before the side bits are cleared, since they tell it which slot and which neighbours
  // to update.
  mdi_remove_from_dock_layout(this);
  flags &= ~MDI_DOCK_SIDES;
  ShowWindow(hwnd, SW_HIDE);
  if (fake_caption) DestroyWindow(fake_caption);
  // Once this is null, wm_size no longer reserves caption height.
  fake_caption = nullptr;
  DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  style &= ~(WS_CHILD | WS_MAXIMIZE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
  // The window becomes a popup with a real caption and sizing border, which replace the fake
  // caption.
  SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(style | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME));
  DWORD ex = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
  SetWindowLongA(hwnd, GWL_EXSTYLE, static_cast<LONG>(ex | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE_BIT));
  SetParent(hwnd, nullptr);
  POINT pointer{};
  GetCursorPos(&pointer);
  // The window is 500 wide, so starting 250 to the left centres it on the pointer; the drag below
  // uses the same 250 as its horizontal offset.
  SetWindowPos(hwnd, HWND_TOPMOST, pointer.x - 250, pointer.y + 4, 500, 200,
               SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
  // The remaining docks and the tab strip are updated before the drag starts, so the targets are
  // measured against the new layout.
  frame::get_mdi_class()->size_docks(nullptr);
  mdi_tab::strip().onsize();
  mdi_tab::strip().repaint();
  return run_dock_drag(this, POINT{250, 4});
}

// SC_MOVE on a floating window: a dock drag with the pointer's offset.
int mdi_container::wm_dragcontainer(wm_packet_s*) {
  if (!application_may_drag() || is_docked()) return 0;
  POINT pointer{};
  GetCursorPos(&pointer);
  RECT own = screen_rect(hwnd);
  // The offset keeps the grabbed point under the pointer: at (340, 210) over a window at (300,
  // 200) it is (40, 10).
  return run_dock_drag(this, POINT{pointer.x - own.left, pointer.y - own.top});
}
