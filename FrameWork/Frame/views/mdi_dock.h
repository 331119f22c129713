// Dock windows in the frame's layout: the dock slots and the dock order that
// decides which docks own the corners of the dock area.
#pragma once
#include "Platform/win/win_defs.h"
#include "Platform/win_types.h"

struct frame_window_s;
class mdi_container;

namespace mdi_dock {

// The frame's dock slot for a side (container flags 0x10000 to 0x80000).
HWND* slot_of_side(frame_window_s* frame, uint32_t side);
// Appends a window to the first empty order entry (none free: it stays out).
void order_append(frame_window_s* frame, HWND window);
// Makes the window the first entry; the others move back, the third falls out.
void order_put_first(frame_window_s* frame, HWND window);
// Takes the window out of the order and refills the third entry. A window
// closed while invisible always refills it with the bottom dock or null.
void order_remove(frame_window_s* frame, HWND window, bool visible);

// The dock target (1 to 8) a screen point over the MDI client's screen
// rectangle offers: near zones of 120 pixels along the free sides (1 top,
// 3 bottom, 5 left, 7 right) and edge zones of 60 (2, 4, 6, 8), later sides
// overriding earlier ones; a point on a zone's boundary is outside it.
// None outside the rectangle or while Ctrl is held.
int target_for(win::POINT point, win::RECT mdi_client, bool top_free, bool bottom_free, bool left_free,
               bool right_free, bool ctrl);

}  // namespace mdi_dock

// The container leaves the dock layout: the perpendicular docks after it and
// the MDI area grow over its strip, its slot is cleared and the order updated.
int mdi_remove_from_dock_layout(mdi_container* container);

// The strip of a docked container goes to its neighbours (direction 1: the
// perpendicular docks after it in the order and the MDI area grow over it,
// the MDI client moves there) or comes back from them (direction -1: they
// shrink by as much). Slot and order stay as they are.
void mdi_dock_move_strip(mdi_container* container, int direction);
// Whether the container is the first or the second entry of the dock order.
bool mdi_dock_among_first_two(mdi_container* container);
