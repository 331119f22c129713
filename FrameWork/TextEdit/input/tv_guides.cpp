// Column guides under the mouse: the hit test, pulling a new guide out of
// the strip by the sidebar, moving one (scrolling right past the window's
// edge), removing one by dropping it on the sidebar; and the partition
// drag that resizes the sidebar.
#include <algorithm>
#include <cstdio>

#include "FrameWork/TextEdit/input/tv_drags.h"
#include "FrameWork/TextEdit/input/tv_input.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "Platform/clock_seam.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace tv_drags;

using namespace win;

namespace {

constexpr int GUIDE_HIT_DISTANCE = 2;
constexpr unsigned GUIDE_SCROLL_INTERVAL = 16;
// Milliseconds compared with >=, so the step is still the slow one at 1500 ms passed and changes
// at 1501.
constexpr uint64_t GUIDE_FASTER_AFTER = 1501, GUIDE_FASTEST_AFTER = 3001;
// A guide's column is stored as uint16_t; clamping to this bound keeps the cast in set_column from
// wrapping.
constexpr int GUIDE_HIGHEST_COLUMN = 0xFFFF;

void guide_texts(int column, char* status, char* tip, size_t size) {
  if (column == 0) {
    std::snprintf(status, size, "Pull Guide to Right to Set Position");
    std::snprintf(tip, size, "Drag Guide to Position");
  } else {
    std::snprintf(status, size, "Dragging guide to %d", column);
    std::snprintf(tip, size, "Position %d", column);
  }
}

}  // namespace

int text_view::guide_hit_test(int x) {
  if (char_width <= 0) return -1;
  // 1.
  const int a = x - sidebar_width - 4;
  const int c = a / char_width;
  int distance = a - c * char_width;
  // Division truncates toward zero, so a point just left of the first column has a negative
  // remainder: a = -1 gives c = 0 and a distance of 1, not -1.
  if (c * char_width - a >= 0) distance = c * char_width - a;
  if (distance > GUIDE_HIT_DISTANCE) return -1;
  // 2.
  const int column = c + view_area.left_column;
  for (int i = 0; i < TV_GUIDE_COUNT; ++i) {
    // Existing guides fill the table from the front, so the first free slot ends the search;
    // drag_end closes the gap of a removed guide to keep this true.
    if (!(guides[i].flags & GUIDE_EXISTS)) break;
    if (guides[i].column == column) return i;
  }
  return -1;
}

int text_view::guide_drag(int index, int x, int y) {
  // 1.
  hide_caret();
  if (!(edit_flags & TVE_SHOW_GUIDES)) {
    tv_input::record_operation(this, "view_guides");
    if (view_guides(5) < 0) {
      edit_flags |= TVE_SHOW_GUIDES;  // the display follows the drag even without the command
      InvalidateRect(own_window, nullptr, FALSE);
    }
  }
  // 2.
  if (index < 0) {
    for (int i = 0; i < TV_GUIDE_COUNT && index < 0; ++i)
      if (!(guides[i].flags & GUIDE_EXISTS)) index = i;
    if (index < 0) {
      update_caret_if_focused();
      return TV_NOT_USED;
    }
    // The slot starts as a copy of new_guide; if the drag ends with the column at 0, drag_end
    // takes it out again.
    guides[index] = new_guide;
    guides[index].flags |= GUIDE_EXISTS;
  }
  if (index >= TV_GUIDE_COUNT) {
    update_caret_if_focused();
    return TV_NOT_USED;
  }
  // 3.
  guides_sorted = 1;
  drag_guide tool(this, index, guides[index].column);
  tool.window = own_window;
  tool.start_point = POINT{x, y};
  tool.drag_flags |= drag::END_ON_CAPTURE_LOSS;
  SetCursor(guide_cursor(true));
  tool.drag_n_track();
  // 4.
  update_caret_if_focused();
  return (tool.flags & drag_guide::CHANGED) ? 0 : TV_NOT_USED;
}

// ---- drag_guide ----

int drag_guide::drag_begin() {
  char status[64], tip[64];
  guide_texts(column, status, tip, sizeof tip);
  tv_input::guide_tooltip(window, tip, true);
  return 0;
}

void drag_guide::set_column(int to) {
  to = std::clamp(to, 0, GUIDE_HIGHEST_COLUMN);
  // CHANGED is set by the first real change of column and is not cleared by moving back, so a drag
  // that returns to its start still makes guide_drag report 0.
  if (to != column) flags |= CHANGED;
  column = to;
  view->guides[index].column = static_cast<uint16_t>(to);
  char status[64], tip[64];
  guide_texts(to, status, tip, sizeof tip);
  tv_input::status(status);
  tv_input::guide_tooltip(window, tip, false);
  view->repaint();
}

int drag_guide::drag_move() {
  tv_input::guide_tooltip(window, nullptr, false);
  const int x = current_point.x, s = view->sidebar_width;
  // 1. Over the sidebar the guide is being removed.
  if (s > 0 && x < s) {
    if (column != 0) set_column(0);
    return 0;
  }
  // 2. Past the right edge the view scrolls under the guide.
  if (x > view->client_width) {
    flags |= SCROLL_RIGHT;
    if (!timer_running) {
      SetTimer(window, TV_SCROLL_TIMER, GUIDE_SCROLL_INTERVAL, nullptr);
      timer_running = true;
      // The start time is taken with the timer, not on each move, so that further moves outside
      // the edge do not reset the growing scroll step.
      scroll_start = platform::seam_tick_count_ms();
    }
    return 0;
  }
  // 3.
  if (timer_running) {
    KillTimer(window, TV_SCROLL_TIMER);
    timer_running = false;
  }
  flags &= ~SCROLL_RIGHT;
  if (x > s) {
    SetCursor(text_view::guide_cursor(true));
    const int cw = view->char_width > 0 ? view->char_width : 1;
    // With s = 20, cw = 8 and left_column = 10, x = 60 gives (60 - 20 - 4) / 8 + 10 = 14;
    // guide_hit_test uses the same offset of 4.
    const int to = (x - s - 4) / cw + view->view_area.left_column;
    if (to != column) set_column(to);
  } else if (x == s) {
    SetCursor(text_view::guide_cursor(false));
    if (column != 0) set_column(0);
  }
  return 0;
}

int drag_guide::drag_timer() {
  tv_input::guide_tooltip(window, nullptr, false);
  if (!(flags & SCROLL_RIGHT)) return 0;
  const uint64_t passed = platform::seam_tick_count_ms() - scroll_start;
  const int step = passed >= GUIDE_FASTEST_AFTER ? 10 : passed >= GUIDE_FASTER_AFTER ? 4 : 1;
  view_area_s& area = view->view_area;
  // std::clamp needs its upper bound not below the lower one, hence the max with 0 on the widest
  // line.
  area.left_column = std::clamp(area.left_column + step, 0, std::max(view->widest_line(), 0));
  area.right_column = area.left_column + view->visible_columns;
  // The guide rides two columns inside the new right edge: left_column 41 with 80 visible columns
  // gives 121, and the guide goes to 119.
  set_column(area.right_column - 2);
  view->reset_scroll_bars(false);
  return 0;
}

int drag_guide::drag_end() {
  if (timer_running) {
    KillTimer(window, TV_SCROLL_TIMER);
    timer_running = false;
  }
  // A guide left at column 0 goes; those after it move down.
  if (view->guides[index].column == 0) {
    // Shifting alone would leave the last guide in two slots of a full table, so the final slot is
    // emptied afterwards.
    for (int i = index; i + 1 < TV_GUIDE_COUNT; ++i) view->guides[i] = view->guides[i + 1];
    view->guides[TV_GUIDE_COUNT - 1] = guide_s{};
  }
  view->repaint();
  view->window_flags &= ~TVW_BUTTON_HELD;
  tv_input::status("Ready");
  tv_input::close_tooltip(TV_GUIDE_TOOLTIP);
  return 0;
}

// ---- drag_partition ----

int drag_partition::drag_move() {
  const int x = std::max(current_point.x, 0);
  // Moves past the middle are dropped, not clamped, so the sidebar keeps its last accepted width:
  // with a client width of 800, 400 is taken and 401 ignored.
  if (x > view->client_width / 2) return 0;
  view->sidebar_width = x;
  const int cw = view->char_width > 0 ? view->char_width : 1;
  view->visible_columns = std::max(0, view->client_width - view->sidebar_width - 4) / cw;
  view->view_area.right_column = view->view_area.left_column + view->visible_columns;
  view->repaint();
  return 0;
}

int drag_partition::drag_end() {
  view->window_flags &= ~TVW_BUTTON_HELD;
  return 0;
}
