// The log view's drag classes (see iv_log_drags.h).
#include "FrameWork/InfoView/pane/iv_log_drags.h"

#include <algorithm>

#include "FrameWork/InfoView/pane/info_view_detail.h"
#include "FrameWork/InfoView/pane/iv_log_proc.h"
#include "Platform/clock.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

using info_view_detail::MAX_COLUMN;
// Moves the partition, pans the view and extends the text selection while the mouse is dragged,
// writing straight into the log view's public fields. Each class takes its window from the view,
// which must outlive the drag. In a selecting drag, drag_begin fixes the anchor, drag_move either
// follows the pointer or leaves the work to a timer when the pointer is outside the text, and
// drag_end stops that timer and settles the selection.
constexpr uint64_t FAST_AFTER_MS = 2000, FASTER_AFTER_MS = 5000;

uint64_t system_clock() { return platform::tick_count_ms(); }

}  // namespace

// Returns the timer period in milliseconds. With a zone of 17, a distance of 20 gives 16, 10 gives
// 48 and 8 gives 80, as 17 / 2 is 8.
int iv_autoscroll_interval(int distance, int zone) {
  if (distance > zone) return 16;
  if (distance > zone / 2) return 48;
  return 80;
}

// The limits are exclusive: 2000 ms still gives 1 line, 2001 gives 4 and 5001 gives 10.
int iv_autoscroll_step(uint64_t elapsed) {
  if (elapsed > FASTER_AFTER_MS) return 10;
  if (elapsed > FAST_AFTER_MS) return 4;
  return 1;
}

// ---- The partition ----

drag_partition::drag_partition(iv_log_proc* v) : view(v) { window = v->view; }

int drag_partition::drag_move() {
  const int x = std::max(0, static_cast<int>(current_point.x));
  // Beyond half the window the partition stays where it was.
  if (x > view->client_width / 2) return 0;
  view->partition = x;
  view->recompute_layout();
  view->free_memory_dc();
  view->repaint();
  return 0;
}

int drag_partition::drag_end() {
  view->state &= ~IV_STATE_BUTTON;
  return 0;
}

// ---- Panning ----

drag_port::drag_port(iv_log_proc* v) : view(v) { window = v->view; }

// Panning is computed from these starting values, not from the last move, so rounding to whole
// cells does not add up.
int drag_port::drag_begin() {
  start_left = view->left_column;
  start_top = view->top_line;
  return 0;
}

int drag_port::drag_move() {
  // With characters 8 wide, a start at column 10 and the pointer 20 pixels to the right, -20 / 8
  // gives -2 and the view moves to column 8. The max guards against dividing by zero.
  const int left = std::clamp(start_left + (start_point.x - current_point.x) / std::max(1, view->char_width), 0,
                              std::max(0, MAX_COLUMN - 1 - view->visible_columns));
  const int top = std::clamp(start_top + (start_point.y - current_point.y) / std::max(1, view->line_height), 0,
                             std::max(0, view->line_count() - 1));
  // Moves smaller than a cell change nothing, so they cause no repaint.
  if (left == view->left_column && top == view->top_line) return 0;
  view->left_column = left;
  view->horizontal_offset = left * view->char_width;
  view->top_line = top;
  view->recompute_layout();
  view->repaint();
  view->update_scroll_bars();
  return 0;
}

// ---- Selecting ----

drag_select::drag_select(iv_log_proc* v, uint64_t (*c)()) : view(v), clock(c ? c : system_clock) {
  window = v->view;
  zone = std::max(1, GetSystemMetrics(SM_CYHSCROLL));
}

int drag_select::drag_begin() {
  // An existing text selection keeps its anchor, so the drag extends it. A selected message is
  // anchored at column 0.
  if (view->select_mode != IV_SELECT_TEXT) {
    view->anchor_line = view->caret_line;
    view->anchor_column = view->select_mode == IV_SELECT_MESSAGE ? 0 : view->caret_column;
  }
  return 0;
}

void drag_select::follow(POINT point) {
  int line = 0, column = 0;
  view->hit_test(point.x, point.y, &line, &column);
  line = std::clamp(line, 0, std::max(0, view->line_count() - 1));
  iv_log_proc& v = *view;
  v.caret_line = line, v.caret_column = column;
  // Start must not come after end, whichever way the drag goes: anchor (5, 3) and pointer (4, 7)
  // select from (4, 7) to (5, 3).
  const bool caret_first = line < v.anchor_line || (line == v.anchor_line && column < v.anchor_column);
  v.select_mode = IV_SELECT_TEXT;
  v.select_start_line = caret_first ? line : v.anchor_line;
  v.select_start_column = caret_first ? column : v.anchor_column;
  v.select_end_line = caret_first ? v.anchor_line : line;
  v.select_end_column = caret_first ? v.anchor_column : column;
  v.repaint();
}

// Returns true when the timer is to scroll. Direction bits are 1 left, 2 right, 4 above and 8
// below, and the largest overshoot counts: 30 left and 10 below give direction 9 and distance 30.
bool drag_select::plan_scroll(POINT p) {
  const int text_left = view->partition + IV_TEXT_MARGIN;
  direction = 0;
  distance = 0;
  if (p.x < text_left) direction |= 1, distance = std::max(distance, text_left - static_cast<int>(p.x));
  if (p.x > view->client_width) direction |= 2, distance = std::max(distance, static_cast<int>(p.x) - view->client_width);
  if (p.y < 0) direction |= 4, distance = std::max(distance, -static_cast<int>(p.y));
  if (p.y > view->client_height) direction |= 8, distance = std::max(distance, static_cast<int>(p.y) - view->client_height);
  if (!direction) {
    if (timer_on) KillTimer(window, AUTOSCROLL_TIMER);
    timer_on = false;
    fast_since = 0;
    return false;
  }
  const int wanted = iv_autoscroll_interval(distance, zone);
  // Acceleration is timed from entering the outermost zone; 0 means it is not running, and leaving
  // that zone resets it.
  if (wanted == 16 && !fast_since) fast_since = clock();
  if (wanted != 16) fast_since = 0;
  // Setting a timer again restarts its period, so doing it on every mouse move could hold back the
  // ticks.
  if (!timer_on || wanted != interval) SetTimer(window, AUTOSCROLL_TIMER, static_cast<UINT>(wanted), nullptr);
  interval = wanted;
  timer_on = true;
  return true;
}

int drag_select::drag_move() {
  SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_IBEAM)));
  if (!plan_scroll(current_point)) follow(current_point);
  return 0;
}

int drag_select::scroll_tick() {
  const int step = fast_since ? iv_autoscroll_step(clock() - fast_since) : 1;
  iv_log_proc& v = *view;
  if (direction & 4) v.top_line -= step;
  if (direction & 8) v.top_line += step;
  // Scrolling may pass the end by five lines: 100 lines with 30 to a page allow a top line up to
  // 75.
  v.top_line = std::clamp(v.top_line, 0, std::max(0, v.line_count() - v.page_lines + 5));
  if (direction & 1) v.left_column -= step;
  if (direction & 2) v.left_column += step;
  v.left_column = std::clamp(v.left_column, 0, std::max(0, v.longest_line()));
  v.horizontal_offset = v.left_column * v.char_width;
  v.recompute_layout();
  v.update_scroll_bars();
  // The selection follows the pointer, held inside the text.
  POINT inside{std::clamp(static_cast<int>(current_point.x), v.partition + IV_TEXT_MARGIN, std::max(0, v.client_width - 1)),
               std::clamp(static_cast<int>(current_point.y), 0, std::max(0, v.client_height - 1))};
  // Runs after the layout is updated, so the pointer is matched to the lines now showing.
  follow(inside);
  return step;
}

int drag_select::drag_timer() {
  scroll_tick();
  return 0;
}

int drag_select::drag_end() {
  if (timer_on) KillTimer(window, AUTOSCROLL_TIMER);
  timer_on = false;
  iv_log_proc& v = *view;
  v.state &= ~IV_STATE_BUTTON;
  if (v.select_mode == IV_SELECT_TEXT) {
    // A drag that ends where it began selects nothing.
    if (v.select_start_line == v.select_end_line && v.select_start_column == v.select_end_column) {
      v.select_mode = IV_SELECT_NONE;
    } else {
      // While dragging, columns may lie past a line's end; here they are brought back to its
      // length.
      v.select_start_column = std::min(v.select_start_column, v.line_length(v.select_start_line));
      v.select_end_column = std::min(v.select_end_column, v.line_length(v.select_end_line));
      v.caret_column = std::min(v.caret_column, v.line_length(v.caret_line));
    }
  }
  v.repaint();
  v.place_caret();
  return 0;
}
