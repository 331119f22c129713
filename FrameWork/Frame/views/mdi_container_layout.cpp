// The container's layout: bands around the views, the views by partition
// mode, each slot's view with its scroll bars and corner, the grips, and the
// partition changes of WM_MDI_SET_PARTITION.
#include <cstdlib>

#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/mdi_container.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Turns the container's client size into places for everything inside it. wm_size takes off
// border, caption and bands in turn, stores the rest as the view area and gives each shown slot a
// rectangle, which position_view_window divides between view, scroll bars and corner. relayout
// feeds wm_size a packet built from the current size, so a partition change takes the same path as
// a real resize. Partition mode, position and the slots' hidden bits are shared state that must be
// set before the layout runs.
int hscroll_height() { return GetSystemMetrics(SM_CYHSCROLL); }
int vscroll_width() { return GetSystemMetrics(SM_CYVSCROLL); }

// The band's answered maximum size.
POINT band_size(HWND band) {
  // The structure starts zeroed, so a band that fills in nothing takes no space.
  MINMAXINFO info{};
  SendMessageA(band, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  return info.ptMaxSize;
}

void place(HWND window, int x, int y, int width, int height) {
  if (window) MoveWindow(window, x, y, width, height, TRUE);
}

}  // namespace

void mdi_container::relayout() {
  RECT client{};
  GetClientRect(hwnd, &client);
  // The packet imitates a real WM_SIZE, with the height in the upper 16 bits of lparam and the
  // width in the lower. Its wparam repeats the current maximize state, so wm_size sees no change
  // of state and the corners are not recreated.
  wm_packet_s packet{hwnd, WM_SIZE, static_cast<WPARAM>((flags & MDI_MAXIMIZED) ? SIZE_MAXIMIZED : 0),
                     static_cast<LPARAM>(((client.bottom & 0xFFFF) << 16) | (client.right & 0xFFFF)),
                     frame_module::app()->frame, 0, 0, 0};
  wm_size(&packet);
}

int mdi_container::wm_size(wm_packet_s* packet) {
  // 1. Nothing while the frame or the container is minimized.
  HWND frame = frame_module::app()->hwFrame;
  // This comes before the maximize bits are touched, so minimizing does not change the remembered
  // state.
  if ((frame && IsIconic(frame)) || IsIconic(hwnd)) return 0;
  // 2. Maximize tracking: bit 1 tells whether this WM_SIZE changed it.
  flags &= ~MDI_MAXIMIZE_CHANGED;
  if (packet->wparam == SIZE_MAXIMIZED) {
    if (!(flags & MDI_MAXIMIZED)) flags |= MDI_MAXIMIZE_CHANGED;
    flags |= MDI_MAXIMIZED;
  } else {
    if (flags & MDI_MAXIMIZED) flags |= MDI_MAXIMIZE_CHANGED;
    flags &= ~MDI_MAXIMIZED;
  }
  // 3. The client size less a docked window's border.
  int x = 0, y = 0;
  int w = static_cast<int>(packet->lparam & 0xFFFF);
  int h = static_cast<int>((packet->lparam >> 16) & 0xFFFF);
  // The border is taken from the side that faces the MDI area: a top dock loses its lowest strip
  // and keeps y at 0, while a bottom dock starts its content at y = MDI_BORDER.
  if (is_dock()) {
    if (flags & MDI_DOCK_TOP) h -= MDI_BORDER;
    if (flags & MDI_DOCK_BOTTOM) h -= MDI_BORDER, y = MDI_BORDER;
    if (flags & MDI_DOCK_LEFT) w -= MDI_BORDER;
    if (flags & MDI_DOCK_RIGHT) w -= MDI_BORDER, x = MDI_BORDER;
  }
  // 4. The fake caption.
  if (fake_caption) {
    place(fake_caption, x, y, w, MDI_CAPTION_HEIGHT);
    y += MDI_CAPTION_HEIGHT, h -= MDI_CAPTION_HEIGHT;
  }
  // 5. Bands.
  if (top_band) {
    // Top and bottom bands are placed before the left band narrows the area, so both get the full
    // width.
    int height = band_size(top_band).y;
    place(top_band, x, y, w, height);
    y += height, h -= height;
  }
  if (bottom_band) {
    int height = band_size(bottom_band).y;
    place(bottom_band, x, y + h - height, w, height);
    h -= height;
  }
  if (left_band) {
    POINT size = band_size(left_band);
    h -= size.y;
    place(left_band, x, y, size.x, h);
    x += size.x, w -= size.x;
  }
  // 6. The view area.
  view_area_x = x, view_area_y = y, view_area_width = w, view_area_height = h;
  // This must stay ahead of the switch: the joined case sets flags that position_view_window
  // reads, and a later clearing could wipe them.
  flags &= ~0xF000u;
  // 7. The views.
  auto set_slot = [&](int slot, int sx, int sy, int sw, int sh) {
    // The rectangle is stored first because position_view_window takes it from the slot. flags is
    // read at the call, so bits set in the joined case are already included.
    views[slot].x = sx, views[slot].y = sy, views[slot].width = sw, views[slot].height = sh;
    position_view_window(&views[slot], hwnd, flags);
  };
  switch (partition_mode) {
    case MDI_SINGLE: set_slot(0, x, y, w, h); break;
    case MDI_JOINED: {
      flags |= MDI_ONE_OF_TWO_SHOWN;
      // Code 2 belongs to slot 0 and code 1 to slot 1, which is shown when slot 0 is hidden.
      // Neither has a visibility digit, so the grips are moved but not shown or hidden.
      int code = 2;
      int slot = 0;
      if (views[0].hidden & 1) flags |= MDI_SECOND_SHOWN, code = 1, slot = 1;
      set_slot(slot, x, y, w, h);
      show_grips(code, x, y, h, w);
      break;
    }
    case MDI_SPLIT_ROWS: {
      // partition_pos counts ten-thousandths of the height without the border. With 400 pixels to
      // share and 2500, the first view gets 100 and the second the remaining 300, so rounding
      // loses no pixel.
      int first = (h - MDI_BORDER) * partition_pos / 10000;
      set_slot(0, x, y, w, first);
      set_slot(1, x, y + first + MDI_BORDER, w, h - first - MDI_BORDER);
      show_grips(0x20003, x, y, h, w);
      break;
    }
    case MDI_SPLIT_COLUMNS: {
      int first = (w - MDI_BORDER) * partition_pos / 10000;
      set_slot(0, x, y, first, h);
      set_slot(1, x + first + MDI_BORDER, y, w - first - MDI_BORDER, h);
      show_grips(0x30004, x, y, h, w);
      break;
    }
    case MDI_ONE_AT_A_TIME:
      // With -1 no slot is current and nothing is moved.
      if (current_slot != -1 && current_slot < MDI_VIEW_SLOTS) set_slot(current_slot, x, y, w, h);
      break;
    default: break;
  }
  return 0;
}

int mdi_container::position_view_window(mdi_view_s* slot, HWND container, uint32_t container_flags) {
  int hs = hscroll_height(), vs = vscroll_width();
  // 1. The corner follows the maximize state: a size grip only when the
  // window can be sized.
  if (slot->corner && (container_flags & MDI_MAXIMIZE_CHANGED)) {
    // WM_CLOSE may already have destroyed the corner, so IsWindow is asked before DestroyWindow.
    // The replacement starts at 1 by 1 and gets its real place below.
    SendMessageA(slot->corner, WM_CLOSE, 0, 0);
    if (IsWindow(slot->corner)) DestroyWindow(slot->corner);
    if ((container_flags & MDI_MAXIMIZED) || bottom_band)
      slot->corner = CreateWindowExA(0, MDI_CORNER_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, container, nullptr,
                                     frame_module::instance(), nullptr);
    else
      slot->corner = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_SIZEBOX, 0, 0, 1, 1, container,
                                     nullptr, frame_module::app()->hAppInst, nullptr);
  }
  int x = slot->x, y = slot->y, w = slot->width, h = slot->height;
  if (slot->hscroll && slot->vscroll) {
    // 2. Both bars.
    place(slot->view, x, y, w - vs, h - hs);
    place(slot->corner, x + w - vs, y + h - hs, vs, hs);
    // A lone view of a pair shares its scroll bar edges with the grips, so the bars are shortened
    // to leave them room.
    if (!(container_flags & MDI_ONE_OF_TWO_SHOWN)) {
      place(slot->hscroll, x, y + h - hs, w - vs, hs);
      place(slot->vscroll, x + w - vs, y, vs, h - hs);
    } else if (container_flags & MDI_SECOND_SHOWN) {
      // The second view's bars start late: the horizontal one leaves MDI_BORDER at its left end,
      // just where show_grips code 1 puts grip_b.
      place(slot->hscroll, x + MDI_BORDER, y + h - hs, w - vs - MDI_BORDER, hs);
      place(slot->vscroll, x + w - vs, y + 6, vs, h - hs - 6);
    } else {
      // The first view's bars end early instead, leaving the spots by the corner that show_grips
      // code 2 uses.
      place(slot->hscroll, x, y + h - hs, w - vs - MDI_BORDER, hs);
      place(slot->vscroll, x + w - vs, y, vs, h - hs - 6);
    }
  } else if (!slot->vscroll) {
    // 3. No vertical bar.
    if (slot->hscroll) {
      // The corner is placed only when both bars exist; here the bar takes the full width.
      place(slot->hscroll, x, y + h - hs, w, hs);
      place(slot->view, x, y, w, h - hs);
    } else {
      place(slot->view, x, y, w, h);
    }
  } else {
    // 4. A vertical bar alone.
    place(slot->view, x, y, w - vs, h);
    place(slot->vscroll, x + w - vs, y, vs, h);
  }
  return 0;
}

int mdi_container::show_view_window(mdi_view_s* slot, int show, int activate) {
  // SW_SHOWNOACTIVATE shows without taking activation; when hiding, `activate` has no effect.
  int command = show ? (activate ? SW_SHOW : SW_SHOWNOACTIVATE) : SW_HIDE;
  for (HWND window : {slot->corner, slot->vscroll, slot->hscroll, slot->view})
    if (window) ShowWindow(window, command);
  return 0;
}

void mdi_container::reveal(int slot) {
  views[slot].hidden &= ~1u;
  show_view_window(&views[slot], 1, 1);
}

void mdi_container::join_views(int position) {
  partition_mode = MDI_JOINED;
  // The view that owns the whole length stays: 10000 keeps slot 0 and 0 keeps slot 1. wm_size
  // later tells the two apart by slot 0's hidden bit, so bit and visibility are changed together.
  int shown = position == 10000 ? 0 : 1;
  views[shown].hidden &= ~1u;
  show_view_window(&views[shown], 1, 1);
  views[1 - shown].hidden |= 1;
  show_view_window(&views[1 - shown], 0, 0);
  // The low digit is 0, so this only shows the grips; the next layout places them.
  show_grips(0x10000, view_area_x, view_area_y, view_area_height, view_area_width);
}

int mdi_container::show_grips(int code, int x, int y, int height, int width) {
  int hs = hscroll_height(), vs = vscroll_width();
  // The code has two independent parts: bits 16 to 19 choose which grips are visible, bits 0 to 3
  // where they go. A part that is 0 changes nothing.
  switch (code & 0xF0000) {
    case 0x10000:
      if (grip_a) ShowWindow(grip_a, SW_SHOW);
      if (grip_b) ShowWindow(grip_b, SW_SHOW);
      break;
    case 0x20000:
      if (grip_a) ShowWindow(grip_a, SW_SHOW);
      if (grip_b) ShowWindow(grip_b, SW_HIDE);
      break;
    case 0x30000:
      if (grip_a) ShowWindow(grip_a, SW_HIDE);
      if (grip_b) ShowWindow(grip_b, SW_SHOW);
      break;
    case 0x40000:
      if (grip_a) ShowWindow(grip_a, SW_HIDE);
      if (grip_b) ShowWindow(grip_b, SW_HIDE);
      break;
    default: break;
  }
  // Split bars run along the view area (its x is past a left band).
  switch (code & 0xF) {
    case 1:
      place(grip_a, x + width - vs, y - 1, vs, MDI_BORDER);
      place(grip_b, x, y + height - hs, MDI_BORDER, hs);
      break;
    case 2:
      place(grip_a, x + width - vs, y + height - hs - MDI_BORDER, vs, MDI_BORDER);
      place(grip_b, x + width - vs - MDI_BORDER, y + height - hs, MDI_BORDER, hs);
      break;
    // This is the same formula as in wm_size, so the split bar lands exactly in the gap between
    // the two views.
    case 3: place(grip_a, x, y + (height - MDI_BORDER) * partition_pos / 10000, width + 2, MDI_BORDER); break;
    case 4: place(grip_b, x + (width - MDI_BORDER) * partition_pos / 10000, y, MDI_BORDER, height); break;
    default: break;
  }
  return 0;
}

int mdi_container::mdi_set_partition(wm_packet_s* packet) {
  // 1.
  if (partition_mode == MDI_SINGLE || partition_mode == MDI_ONE_AT_A_TIME) return ERROR_FUNCTION_NOT_SUPPORTED;
  // 2. The wanted mode and position.
  int mode, position;
  if (packet->wparam) {
    // A nonzero wparam brings back the last split, or an even one in rows if none is remembered.
    bool remembered = last_split_mode > 1;
    mode = remembered ? last_split_mode : MDI_SPLIT_ROWS;
    position = remembered ? last_split_pos : 5000;
  } else {
    // The sign chooses the direction and the size is a percentage: -30 gives columns at 3000, 30
    // gives rows at 3000. 0 joins on slot 1, and 150 is cut from 15000 to 10000, which joins on
    // slot 0.
    int percent = static_cast<int32_t>(packet->lparam);
    position = std::abs(percent) * 100;
    mode = percent < 0 ? MDI_SPLIT_COLUMNS : MDI_SPLIT_ROWS;
  }
  if (position > 10000) position = 10000;
  // Set before join_views, which replaces the mode with MDI_JOINED.
  partition_mode = mode;
  partition_pos = position;
  if (position > 0 && position < 10000) {
    // 3. Both views shown.
    reveal(0);
    reveal(1);
  } else {
    // 4. Joined.
    join_views(position);
  }
  // 5.
  relayout();
  // A joined state is not remembered, so the split before it can still be restored.
  if (partition_mode != MDI_JOINED) last_split_mode = partition_mode, last_split_pos = partition_pos;
  return 0;
}
