// Docks in the frame's layout: the dock order's rules, the removal of a dock
// from the layout, and a dock window's own messages before the container's
// table (its fixed size, no frame, floating windows above the frame).
#include "FrameWork/Frame/views/mdi_dock.h"

#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/mdi_container.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Frame/views/mdi_support.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using mdi_support::frame_record;
using mdi_support::order_of;

namespace {

// Keeps the frame's four side slots and its three-entry dock order in step as a dock leaves, and
// answers the messages that docked and floating containers treat differently. On removal the
// dock's strip goes to its neighbours while slot and order still describe the old layout; then the
// slot is cleared, and the order is refilled from the slots that remain. The message function sets
// *answered where its own result is to stand.
constexpr WPARAM SC_MOVE = 0xF010;


// Empty order entries are null too, so the null test keeps a missing dock from matching one of
// them.
bool among_first_two(const frame_window_s* frame, HWND window) {
  return window && (frame->dock_order[0] == window || frame->dock_order[1] == window);
}

// The first existing dock, left, right, top, bottom, not among the first two.
HWND first_free_dock(const frame_window_s* frame) {
  // Only the first two entries rule a dock out; one in the third entry can still be returned.
  for (HWND dock : {frame->left_pane, frame->right_pane, frame->top_pane, frame->bottom_pane})
    if (dock && !among_first_two(frame, dock)) return dock;
  return nullptr;
}

HWND bottom_if_free(const frame_window_s* frame) {
  return frame->bottom_pane && !among_first_two(frame, frame->bottom_pane) ? frame->bottom_pane : nullptr;
}

// A window's rectangle in the frame's client coordinates.
RECT frame_rect(HWND window, HWND frame_window) {
  RECT r{};
  GetWindowRect(window, &r);
  // The rectangle is mapped as two points, from screen coordinates (the null window) to the
  // frame's client area.
  MapWindowPoints(nullptr, frame_window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Each amount pushes its edge outward, and a negative one pulls it in. A dock at y 100 with height
// 400 and top = 50 moves to y 50 with height 450.
void grow(HWND dock, HWND frame_window, int left, int top, int right, int bottom) {
  if (!dock || !IsWindow(dock)) return;
  RECT r = frame_rect(dock, frame_window);
  MoveWindow(dock, r.left - left, r.top - top, r.right - r.left + left + right, r.bottom - r.top + top + bottom, TRUE);
}

}  // namespace

// The result points into the frame record, so callers can both compare and overwrite the slot. It
// is null when no side bit is set.
HWND* mdi_dock::slot_of_side(frame_window_s* frame, uint32_t side) {
  if (side & MDI_DOCK_TOP) return &frame->top_pane;
  if (side & MDI_DOCK_BOTTOM) return &frame->bottom_pane;
  if (side & MDI_DOCK_LEFT) return &frame->left_pane;
  if (side & MDI_DOCK_RIGHT) return &frame->right_pane;
  return nullptr;
}

void mdi_dock::order_append(frame_window_s* frame, HWND window) {
  for (HWND& entry : frame->dock_order)
    if (!entry) {
      entry = window;
      return;
    }
}

void mdi_dock::order_put_first(frame_window_s* frame, HWND window) {
  frame->dock_order[2] = frame->dock_order[1];
  frame->dock_order[1] = frame->dock_order[0];
  frame->dock_order[0] = window;
}

void mdi_dock::order_remove(frame_window_s* frame, HWND window, bool visible) {
  // The window's side slot must be cleared before this runs. Once shifted out, the window no
  // longer counts among the first two, and the refill could pick it again from its slot.
  HWND* order = frame->dock_order;
  int place = order_of(frame, window);
  // Evaluated only when called, after the entries have shifted, because the search compares
  // against the new first two.
  auto refill = [&]() { return visible ? first_free_dock(frame) : bottom_if_free(frame); };
  if (place == 0) {
    // Removing A from {A, B, C} leaves {B, C, null}, and the third entry is then offered to the
    // bottom dock. It is filled only behind an existing second entry.
    order[0] = order[1], order[1] = order[2], order[2] = nullptr;
    if (order[1]) order[2] = bottom_if_free(frame);
  } else if (place == 1) {
    order[1] = order[2], order[2] = nullptr;
    if (order[1]) order[2] = refill();
  } else if (place == 2) {
    order[2] = refill();
  }
}

void mdi_dock_move_strip(mdi_container* container, int direction) {
  frame_window_s* frame = frame_record();
  if (!frame || !container->is_docked()) return;
  HWND window = container->hwnd;
  HWND frame_window = frame->frame_window ? frame->frame_window : frame_module::app()->hwFrame;
  const uint32_t side = container->flags & MDI_DOCK_SIDES;
  // s is signed: direction 1 gives the strip away and -1 takes it back, with the same arithmetic
  // below.
  const int s = direction * ((side & (MDI_DOCK_TOP | MDI_DOCK_BOTTOM)) ? container->dock_height : container->dock_width);
  const int place = order_of(frame, window);
  // Only perpendicular docks later in the order stop short of this strip. Earlier ones already own
  // their corners and keep their size.
  auto after = [&](HWND dock) { return dock && dock != window && order_of(frame, dock) > place; };
  if (side & MDI_DOCK_TOP) {
    for (HWND dock : {frame->left_pane, frame->right_pane})
      if (after(dock)) grow(dock, frame_window, 0, s, 0, 0);
    // With a height of 200, an area at y 260 and 400 high becomes y 60 and 600 high; direction -1
    // reverses it exactly.
    frame->area_y -= s, frame->area_height += s;
  } else if (side & MDI_DOCK_BOTTOM) {
    for (HWND dock : {frame->left_pane, frame->right_pane})
      if (after(dock)) grow(dock, frame_window, 0, 0, 0, s);
    // The area's origin stays, as the strip lies beyond its far edge.
    frame->area_height += s;
  } else if (side & MDI_DOCK_LEFT) {
    for (HWND dock : {frame->top_pane, frame->bottom_pane})
      if (after(dock)) grow(dock, frame_window, s, 0, 0, 0);
    frame->area_x -= s, frame->area_width += s;
  } else {
    for (HWND dock : {frame->top_pane, frame->bottom_pane})
      if (after(dock)) grow(dock, frame_window, 0, 0, s, 0);
    frame->area_width += s;
  }
  if (frame->mdi_client)
    MoveWindow(frame->mdi_client, frame->area_x, frame->area_y, frame->area_width, frame->area_height, TRUE);
}

bool mdi_dock_among_first_two(mdi_container* container) {
  const frame_window_s* frame = frame_record();
  return frame && among_first_two(frame, container->hwnd);
}

int mdi_remove_from_dock_layout(mdi_container* container) {
  frame_window_s* frame = frame_record();
  if (!frame || !container->is_docked()) return 0;
  HWND window = container->hwnd;
  HWND* slot = mdi_dock::slot_of_side(frame, container->flags);
  // Read once, since both the strip and the way the order is refilled depend on it.
  const bool visible = IsWindowVisible(window) != 0;
  // This has to come before the slot and order change, because the neighbours are found by
  // comparing places in the order.
  if (visible && slot && *slot == window) mdi_dock_move_strip(container, 1);
  container->strip_given = false;
  // Cleared only if it still holds this window, so another dock on the same side keeps its slot.
  if (slot && *slot == window) *slot = nullptr;
  mdi_dock::order_remove(frame, window, visible);
  return 0;
}

// ---- A dock window's own messages ----

LRESULT mdi_frame_container_extra(mdi_container* container, wm_packet_s* packet, bool* answered) {
  dll_control_s* app = frame_module::app();
  frame_window_s* frame = frame_record();
  switch (packet->message) {
    case WM_GETMINMAXINFO: {
      if (!container->is_docked() || !frame) return 0;
      auto* info = reinterpret_cast<MINMAXINFO*>(packet->lparam);
      if (!info) return 0;
      HWND frame_window = frame->frame_window ? frame->frame_window : app->hwFrame;
      RECT client{};
      GetClientRect(frame_window, &client);
      int top0 = 0;
      if (frame->flags & FW_TOOLBARS) top0 += frame::toolbar_band(FRAME_EDGE_TOP);
      if (frame->flags & FW_RIBBON) top0 += GetSystemMetrics(SM_CYMENU) + frame::ribbon_height();
      int status = (frame->flags & FW_STATUS_BAR) ? frame::status_bar_height() : 0;
      // Side docks also cover the height of the tab strip when frame flag 2 is set.
      int side_height = frame->area_height + ((frame->flags & 2) ? MDI_TAB_STRIP_HEIGHT : 0);
      POINT size{}, position{};
      if (container->flags & MDI_DOCK_TOP) {
        size = {frame->area_width, container->dock_height}, position = {0, top0};
      } else if (container->flags & MDI_DOCK_BOTTOM) {
        size = {frame->area_width, container->dock_height};
        // The dock sits directly above the status bar: a client bottom of 700, a dock height of
        // 200 and a status bar of 20 give y 480.
        position = {0, client.bottom - container->dock_height - status};
      } else if (container->flags & MDI_DOCK_LEFT) {
        size = {container->dock_width, side_height}, position = {0, top0};
      } else {
        size = {container->dock_width, side_height}, position = {client.right - container->dock_width, top0};
      }
      info->ptMaxSize = size;
      info->ptMaxPosition = position;
      // Equal minimum and maximum track sizes fix the dock's size.
      info->ptMinTrackSize = size;
      info->ptMaxTrackSize = size;
      *answered = true;
      return 0;
    }
    case WM_NCCALCSIZE:
      // Answering without changing the proposed rectangle makes the whole window client area, so
      // no frame or caption is drawn.
      if (container->is_docked()) *answered = true;
      return 0;
    case WM_SETFOCUS:
      // Raises the frame without activating it, so the floating window keeps the focus it has just
      // received.
      if (!container->is_docked() && app->hwFrame)
        SetWindowPos(app->hwFrame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      return 0;
    case WM_ACTIVATEAPP:
      if (!container->is_docked()) {
        if (app->hwFrame) SetWindowPos(app->hwFrame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        frame::get_mdi_class()->show_floats();
      }
      return 0;
    case WM_NCDESTROY:
      // The handles are dropped here so that they do not outlive the window.
      if (app->hwMgmtView == container->hwnd) app->hwMgmtView = nullptr;
      if (app->hwInfoView == container->hwnd) app->hwInfoView = nullptr;
      if (frame && !frame->last_document_view) SendMessageA(app->hwFrame, WM_UPDATE_RIBBON_AVAILABILITY, 0, 0);
      return 0;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of wparam internally, so they are masked: 0xF012 also
      // counts as a move.
      if ((packet->wparam & 0xFFF0) == SC_MOVE) {
        // Counted as answered even when wm_dragcontainer declines, as it does for a docked window.
        container->wm_dragcontainer(packet);
        *answered = true;
      }
      return 0;
    case WM_MDI_DRAG_DOCK: *answered = true; return container->wm_dragdock(packet);
    default: return 0;
  }
}
