// Selecting by dragging the mouse, linear or (with Alt) as a block, with the
// view scrolling by itself while the pointer is beyond its edges; and the
// hand drag that moves the view.
#include <algorithm>
#include <tuple>

#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/TextEdit/input/tv_drags.h"
#include "FrameWork/TextEdit/input/tv_input.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/clock_seam.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace tv_drags;

using namespace win;

namespace {

// Turns mouse positions during a drag into a selection or a new scroll position of the text view.
// drag_begin settles the anchor; drag_move then extends the selection through extend_to_mouse or,
// with the pointer outside the text area, runs a timer whose drag_timer calls scroll the view and
// extend the selection again. select_flags ties these steps together: its low byte holds the
// period of the running timer, higher bits the scroll directions and the block shape. drag_end
// stops the timer and tidies the area. drag_port uses none of this state and works from the
// distance dragged.
constexpr uint32_t FAST_INTERVAL = 16, MIDDLE_INTERVAL = 48, SLOW_INTERVAL = 80;
// Milliseconds in the fastest zone after which a tick scrolls by 6, then by 12, instead of 1.
constexpr uint64_t FASTER_AFTER = 1500, FASTEST_AFTER = 3000;
constexpr int FAST_STEP = 6, FASTEST_STEP = 12;
constexpr int PORT_COLUMN_LIMIT = 0x100000;

void show_drag_status(text_view* view) { view->show_select_status(nullptr); }

}  // namespace

// A selection that already stands keeps its anchor, so the drag extends it; otherwise the caret
// becomes the anchor.
int drag_select::drag_begin() {
  if (view->select_mode == EDO_NOT_SELECTED) {
    view->anchor_column = view->caret_column;
    view->anchor_line = view->caret_line;
  }
  select_flags = 0;
  edge_zone = GetSystemMetrics(SM_CYHSCROLL);
  return 0;
}

// Changes the shape without a mouse move: the ends come from the area as it stands, not from the
// pointer.
int drag_select::drag_key() {
  if (tv_input::key_down(VK_MENU)) select_flags |= BLOCK;
  else select_flags &= ~BLOCK;
  if (view->select_mode == EDO_NOT_SELECTED) return 0;  // nothing dragged out yet
  view->select_mode = (select_flags & BLOCK) ? EDO_BLOCK_SELECT : EDO_LINEAR_SELECT;
  view->normalize_select_area(view->areas());
  view->repaint();
  show_drag_status(view);
  return 0;
}

int drag_select::drag_move() {
  if (tv_input::key_down(VK_MENU)) select_flags |= BLOCK;
  else select_flags &= ~BLOCK;
  const int x = current_point.x, y = current_point.y;
  const int s = view->sidebar_width;
  if (x >= s && x <= view->client_width && y >= 0 && y <= view->client_height) {
    if (select_flags & INTERVAL) KillTimer(window, TV_SCROLL_TIMER);
    select_flags &= ~(SCROLL_BITS | INTERVAL);
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(uintptr_t{IDC_IBEAM})));
    return extend_to_mouse();
  }
  // Beyond the text area: which way, and how far on the farther axis.
  uint32_t directions = 0;
  int across = 0, down = 0;
  if (x < s) directions |= SCROLL_LEFT, across = s - x;
  else if (x > view->client_width) directions |= SCROLL_RIGHT, across = x - view->client_width;
  if (y < 0) directions |= SCROLL_UP, down = -y;
  else if (y > view->client_height) directions |= SCROLL_DOWN, down = y - view->client_height;
  const int distance = std::max(across, down);
  // With an edge_zone of 17, a pointer 18 pixels out gives 16 ms, 9 pixels give 48 ms and 8 pixels
  // give 80 ms.
  const uint32_t interval =
      distance > edge_zone ? FAST_INTERVAL : distance > edge_zone / 2 ? MIDDLE_INTERVAL : SLOW_INTERVAL;
  const uint32_t running = select_flags & INTERVAL;
  // A timer with the right period is left alone: setting it again on a mouse move would restart
  // its countdown and the acceleration clock.
  if (running != 0 && running != interval) {
    KillTimer(window, TV_SCROLL_TIMER);
    select_flags &= ~INTERVAL;
  }
  if ((select_flags & INTERVAL) == 0) {
    SetTimer(window, TV_SCROLL_TIMER, interval, nullptr);
    // The period doubles as the "timer running" mark, which requires it to be nonzero and to fit
    // in INTERVAL's 0xFF.
    select_flags |= interval;
    // Zero turns acceleration off in the two slower zones.
    fast_start = interval == FAST_INTERVAL ? platform::seam_tick_count_ms() : 0;
  }
  select_flags = (select_flags & ~SCROLL_BITS) | directions;
  SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(uintptr_t{IDC_ARROW})));
  return 0;
}

int drag_select::drag_timer() {
  if (!(select_flags & SCROLL_BITS)) return 0;
  int step = 1;
  if (fast_start != 0) {
    const uint64_t passed = platform::seam_tick_count_ms() - fast_start;
    if (passed > FASTEST_AFTER) step = FASTEST_STEP;
    else if (passed > FASTER_AFTER) step = FAST_STEP;
  }
  view_area_s& area = view->view_area;
  if (select_flags & SCROLL_LEFT) area.left_column -= step;
  if (select_flags & SCROLL_RIGHT) area.left_column += step;
  if (select_flags & SCROLL_UP) area.top_line -= step;
  if (select_flags & SCROLL_DOWN) area.top_line += step;
  // The view may scroll up to five lines past the end: 100 lines with 30 visible allow a top line
  // of 75.
  area.top_line = std::clamp(area.top_line, 0, std::max(view->line_total() - view->visible_lines + 5, 0));
  area.left_column = std::clamp(area.left_column, 0, std::max(view->widest_line(), 0));
  area.bottom_line = area.top_line + view->visible_lines;
  area.right_column = area.left_column + view->visible_columns;
  // The pointer may be still, but other text now lies under it, so the selection is recomputed
  // after the scroll position is final.
  const int result = extend_to_mouse();
  view->reset_scroll_bars(false);
  return result;
}

// Maps the pointer to a cell and rebuilds the area from the anchor to it. With a sidebar of 20,
// cells 8 wide and left_column 5, x = 100 gives column 10 on screen and 15 in the line.
int drag_select::extend_to_mouse() {
  const int cw = view->char_width > 0 ? view->char_width : 1;
  const int lh = view->line_height > 0 ? view->line_height : 1;
  const int x = std::min(current_point.x, view->client_width);
  // A pointer below the window counts as being on the last full line, so one tick does not run
  // ahead of the scrolling.
  const int y = std::min(current_point.y, view->client_height - lh);
  const int column = std::max((x - view->sidebar_width) / cw, 0);
  const int last_line = std::max(view->line_total() - 1, 0);
  const int line = std::min(std::max(y / lh, 0) + view->view_area.top_line, last_line);
  int absolute = view->view_area.left_column + column;
  const bool block = (select_flags & BLOCK) != 0;
  // A linear end stops at the line's length, while a block may reach into the space behind short
  // lines.
  if (!block) absolute = std::min(absolute, std::max(view->realized_length(line), 0));
  edx_select_s* a = view->areas();
  if (a == nullptr) return 0;
  a->start_line = view->anchor_line;
  a->start_column = view->anchor_column;
  a->end_line = line;
  a->end_column = absolute;
  view->select_mode = block ? EDO_BLOCK_SELECT : EDO_LINEAR_SELECT;
  view->select_area_count = 1;
  view->normalize_select_area(a);
  view->caret_column = absolute;
  view->caret_line = line;
  view->repaint();
  view->notify_position();
  show_drag_status(view);
  return 0;
}

int drag_select::drag_end() {
  if (select_flags & INTERVAL) KillTimer(window, TV_SCROLL_TIMER);
  select_flags &= ~(SCROLL_BITS | INTERVAL);
  view->window_flags &= ~TVW_BUTTON_HELD;
  edx_select_s* a = view->areas();
  if (a == nullptr || view->select_mode == EDO_NOT_SELECTED) return 0;
  auto empty = [a] { return a->start_line == a->end_line && a->start_column == a->end_column; };
  // Both line and column must match: a block of zero width over several lines is kept, and
  // tv_edit::delete_block_column works on it.
  if (empty()) {
    view->select_mode = EDO_NOT_SELECTED;
    return 0;
  }
  if (view->select_mode == EDO_LINEAR_SELECT) {
    // Ends past their lines (left by a block) are cut to the line lengths.
    const int start_length = std::max(view->realized_length(a->start_line), 0);
    const int end_length = std::max(view->realized_length(a->end_line), 0);
    // The columns go in as pointers so that the cut reaches the area. The caret is compared before
    // the cut and follows the end it stood on.
    for (auto [line, column, length] : {std::tuple{a->start_line, &a->start_column, start_length},
                                        std::tuple{a->end_line, &a->end_column, end_length}}) {
      if (*column <= length) continue;
      if (view->caret_line == line && view->caret_column == *column) view->caret_column = length;
      *column = length;
    }
    // The cut can make the ends meet: columns 20 and 40 of a 12-cell line both become 12.
    if (empty()) {
      view->select_mode = EDO_NOT_SELECTED;
      return 0;
    }
    view->normalize_select_area(a);
  }
  return 0;
}

// ---- drag_port ----

int drag_port::drag_move() {
  const int x = current_point.x, y = current_point.y;
  if (x < 0 || y < 0 || x > view->client_width || y > view->client_height) return 0;
  const int cw = view->char_width > 0 ? view->char_width : 1;
  const int lh = view->line_height > 0 ? view->line_height : 1;
  // Measured from the start of the drag, so rounding does not add up over many moves. Dragging 40
  // pixels to the left with cells 8 wide moves left_column from 10 to 15.
  int left = std::max(start_left + (start_point.x - x) / cw, 0);
  // Keeps the right column below the limit; with 100 visible columns, left ends at 1048475.
  if (left + view->visible_columns >= PORT_COLUMN_LIMIT) left = PORT_COLUMN_LIMIT - 1 - view->visible_columns;
  const int top = std::clamp(start_top + (start_point.y - y) / lh, 0, std::max(view->line_total() - 1, 0));
  view_area_s& area = view->view_area;
  // Movement within one cell changes nothing and costs no repaint.
  if (left == area.left_column && top == area.top_line) return 0;
  last_left = area.left_column = left;
  last_top = area.top_line = top;
  area.right_column = left + view->visible_columns;
  area.bottom_line = top + view->visible_lines;
  view->repaint();
  view->reset_scroll_bars(false);
  return 0;
}

int drag_port::drag_end() {
  drag_flags &= ~PASS_BUTTON_UP;
  return 0;
}
