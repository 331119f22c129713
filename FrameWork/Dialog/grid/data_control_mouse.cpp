// Mouse input over the grid's sheet area: a client point to a cell, hover
// and presses handed to the controls painted in cells, single and double
// clicks (check boxes, radio buttons and toggles operated), the selection
// built by the click rules of the selection mode, the selection drag with
// automatic scrolling, the pan drag with Alt held, and the click record.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/grid_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/drag.h"
#include "Platform/clock.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using namespace grid_detail;

namespace {

// Turns mouse messages into cell clicks, control actions and selection changes. A point is mapped
// to a row and column and stepped back to the owner of a merged span; then either a painted region
// takes the press, or the click record is filled and a single or double click runs. A press on the
// sheet sets SHEET_PRESS, and a later move with the button still down starts the selection drag,
// which rebuilds the list from the anchor. Clicks and drags share selection, select_kind, the
// anchor and the caret, so the order in which anchor and caret are written matters throughout.
constexpr uint32_t FIRST_CLICK = 0x80000;
constexpr uint32_t EXTENDED = 0x2000;
constexpr int DCN_CLICK_SELECT = 35, DCN_READ_ONLY_CLICK = 40;

// The selection drag: extends the selection to the pointer, scrolling when
// it leaves the sheet area.
class drag_select : public drag {
 public:
  explicit drag_select(data_control* grid) : grid_(grid) {}
  // The drag extends from the anchor, so a missing anchor (-1 in either part) is taken from the
  // caret first. The pointer distance that counts as fast scrolling is the height of a horizontal
  // scroll bar.
  int drag_begin() override {
    direction_ = 0;
    fast_zone_ = GetSystemMetrics(SM_CYHSCROLL);
    if (grid_->anchor_row == -1 || grid_->anchor_column == -1) {
      grid_->anchor_row = grid_->caret_row;
      grid_->anchor_column = grid_->caret_column;
    }
    return 0;
  }
  int drag_move() override {
    const int x = current_point.x, y = current_point.y;
    const int left = grid_->row_header_window ? grid_->row_legend_width : 0;
    const int top = grid_->column_header_window ? grid_->column_legend_height : 0;
    // Inside the sheet area no timer is needed, because each move extends the selection by itself.
    // A point over a header counts as outside even though it lies within the client area.
    if (!(drag_flags & OUTSIDE_CLIENT) && x >= left && y >= top) {
      stop_timer();
      grid_->extend_selection_to(x, y);
      return 0;
    }
    // One bit per side left behind: 0x10000 left, 0x20000 right, 0x40000 above, 0x80000 below. At
    // a corner two bits are set and the larger distance decides the speed.
    direction_ = 0;
    int distance = 0;
    if (x < left) direction_ |= 0x10000, distance = std::max(distance, left - x);
    if (x > grid_->client_width) direction_ |= 0x20000, distance = std::max(distance, x - grid_->client_width);
    if (y < top) direction_ |= 0x40000, distance = std::max(distance, top - y);
    if (y > grid_->client_height) direction_ |= 0x80000, distance = std::max(distance, y - grid_->client_height);
    // Farther out means faster ticks. With a fast zone of 17, a distance of 20 gives 16 ms, 10
    // gives 48 ms (more than 17 / 2 = 8) and 5 gives 80 ms.
    const UINT interval = distance > fast_zone_ ? 16 : distance > fast_zone_ / 2 ? 48 : 80;
    // The timer is restarted only when the interval changes. Setting it anew on every move would
    // keep pushing the next tick back while the pointer moves.
    if (timer_on_ && interval != interval_) stop_timer();
    if (!timer_on_) {
      SetTimer(window, AUTOSCROLL_TIMER, interval, nullptr);
      timer_on_ = true;
      interval_ = interval;
    }
    return 0;
  }
  // Only the above and below bits change the position, by one default row height a tick. With a
  // left or right bit alone, the tick just extends the selection and redraws. Scrolling down stops
  // when half a view of rows is left: 1000 pixels of rows in a 400 pixel view stop at 800.
  int drag_timer() override {
    if (!(direction_ & 0xF0000)) return 0;
    const int step = grid_->sheet->default_row_height;
    int position = grid_->viewport.v_position;
    if (direction_ & 0x40000) position = std::max(0, position - step);
    if (direction_ & 0x80000)
      position = std::max(0, std::min(position + step, grid_->total_row_height() - grid_->view_height / 2));
    grid_->viewport.v_position = position;
    // top_row has to follow the new position before the selection is extended, because
    // translate_position counts from it when there is no row paint list.
    grid_->viewport.top_row = grid_->sheet->find_row_index_by_depth(position);
    grid_->extend_selection_to(current_point.x, current_point.y);
    grid_->scrollbar_update(0);
    grid_->update_window(0, 0);
    return 0;
  }
  // Clears SHEET_PRESS, so further moves don't start another selection drag until a new press on
  // the sheet sets it again.
  int drag_end() override {
    stop_timer();
    grid_->state_flags &= ~SHEET_PRESS;
    grid_->notify_parent(DCN_SELECT_CHANGE, -1);
    return 1;
  }

 private:
  void stop_timer() {
    if (timer_on_) KillTimer(window, AUTOSCROLL_TIMER);
    timer_on_ = false;
  }
  data_control* grid_;
  uint32_t direction_ = 0;
  int fast_zone_ = 16;
  bool timer_on_ = false;
  UINT interval_ = 0;
};

// The pan drag: the sheet follows the pointer.
class drag_screen : public drag {
 public:
  explicit drag_screen(data_control* grid) : grid_(grid) {}
  // Keeps the pointer in screen coordinates together with both scroll positions. Each move is
  // worked out from this start, so rounding and clamping don't add up over the drag.
  int drag_begin() override {
    GetCursorPos(&screen_start_);
    v_start_ = grid_->viewport.v_position;
    h_start_ = grid_->viewport.h_position;
    return 0;
  }
  int drag_move() override {
    POINT at = current_point;
    ClientToScreen(window, &at);
    // The position moves against the pointer, which makes the sheet follow it: from 200, a pointer
    // 30 pixels lower gives 170. The sums are 64-bit so that they can't overflow before they are
    // clamped.
    int64_t v = int64_t(v_start_) + screen_start_.y - at.y, h = int64_t(h_start_) + screen_start_.x - at.x;
    // The lower bound of 0 is applied last, so a sheet smaller than the view stays at 0 instead of
    // taking a negative upper limit.
    v = std::max<int64_t>(0, std::min<int64_t>(v, int64_t(grid_->total_row_height()) - grid_->view_height / 2));
    h = std::max<int64_t>(0, std::min<int64_t>(h, int64_t(grid_->total_column_width()) + grid_->scroll_extra_width -
                                                     grid_->view_width));
    grid_->viewport.v_position = static_cast<int>(v);
    grid_->viewport.top_row = grid_->sheet->find_row_index_by_depth(grid_->viewport.v_position);
    grid_->viewport.h_position = static_cast<int>(h);
    grid_->scrollbar_update(0);
    grid_->update_window(0, 0);
    // An open editor is a window of its own and doesn't move with the painted cells, so it is
    // placed again after the scroll.
    if (grid_->edit_window) grid_->edit_control_reposition();
    return 0;
  }

 private:
  data_control* grid_;
  POINT screen_start_{};
  int v_start_ = 0, h_start_ = 0;
};

}  // namespace

// ---- Points and cells ----

int data_control::translate_position(int x, int y, int* column, int* row) {
  // x becomes a sheet coordinate, to be compared with the column positions, while y stays a view
  // coordinate, as the row paint list stores it.
  x += viewport.h_position;
  if (row_header_window) x -= row_legend_width;
  if (column_header_window) y -= column_legend_height;
  int r = 0;
  if (row_paint_list_made && !row_paint_list.empty()) {
    // The last painted row is the answer when no entry holds y, for example below the last row.
    // Hidden rows are passed over because they have entries too, at the same y as the row after
    // them.
    r = row_paint_list.back().row;
    for (const dc_row_paint_s& e : row_paint_list)
      if (y >= e.y && y < e.y + e.height && !(e.flags & DS_RC_HIDDEN)) {
        r = e.row;
        break;
      }
  } else {
    // Without a list the rows have one height. With a step of 20, frozen_height 40 and top_row 10,
    // y = 75 gives (75 - 40) / 20 + 10 = 11. The step is at least 1 to keep the division valid.
    const int step = std::max(sheet->default_row_height, 1);
    r = (frozen_rows > 0 && y < frozen_height) ? y / step : (y - frozen_height) / step + viewport.top_row;
    // A point above the area yields the row before the top one, so a drag upwards reaches rows not
    // yet in view. The clamp below keeps the result at 0 or more.
    if (y < 0) r = viewport.top_row - 1;
  }
  *row = std::clamp(r, 0, std::max(sheet->row_count - 1, 0));
  // Takes the last column that starts at or before x. A point left of the first column gives 0,
  // one past the end gives the last column, and a sheet with no column array always gives 0.
  int c = 0;
  if (sheet->has_column_array())
    for (int k = 0; k < sheet->column_count && k < static_cast<int>(sheet->column_store().size()); ++k)
      if (sheet->column_store()[static_cast<size_t>(k)].x_position <= x) c = k;
  *column = c;
  return 0;
}

// Converts in place: afterwards x holds the column and y the row, not the other way round.
int data_control::translate_position(POINT* point) {
  if (!point) return ERROR_PARAMETER;
  int column = 0, row = 0;
  translate_position(point->x, point->y, &column, &row);
  point->x = column;
  point->y = row;
  return 0;
}

// The owner of a merged span is its leftmost cell; false for a non-cell at column 0.
bool data_control::resolve_merged(int row, int* column) {
  // Only the column moves, to the left, past cells flagged as non-cells. If columns 2 and 3 are
  // flagged and column 1 is not, 3 becomes 1. A cell without a record, or whose flags can't be
  // read, ends the walk.
  uint32_t data = 0, flags = 0;
  while (*column > 0 && sheet->cell_has_record(row, *column) && sheet->get_cell_flags(row, *column, &data, &flags) >= 0 &&
         (flags & DS_CF_NON_CELL))
    --*column;
  if (*column == 0 && sheet->cell_has_record(row, 0) && sheet->get_cell_flags(row, 0, &data, &flags) >= 0 &&
      (flags & DS_CF_NON_CELL))
    return false;
  return true;
}

// Regions are stored relative to the sheet area, so the client point is shifted first. Callers
// take a negative result as no region.
int data_control::sheet_area_region(int x, int y) {
  POINT point{x - sheet_area.left, y - sheet_area.top};
  return mrt_find_region_with_precedence(&point);
}

// ---- Moves and leaves ----

LRESULT data_control::mouse_move_message(wm_packet_s* p) {
  const int x = GET_X_LPARAM(p->lparam), y = GET_Y_LPARAM(p->lparam);
  const bool left = (p->wparam & MK_LBUTTON) != 0;
  // Tracking is requested once and not on every move: hwndTrack stays set until
  // mouse_leave_message clears the structure.
  if (!left && !mouse_track.hwndTrack) {
    mouse_track = TRACKMOUSEEVENT{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, hwnd, 0};
    TrackMouseEvent(&mouse_track);
  }
  // Alt is tested before regions and selection, so a pan starts wherever the pointer is, over a
  // control as well.
  if (left && key(VK_MENU)) {
    drag_screen pan(this);
    pan.window = hwnd;
    pan.start_point = POINT{x, y};
    pan.drag_flags = drag::PASS_BUTTON_UP;
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_HAND)));
    pan.drag_n_track();
    return 0;
  }
  // Regions get hover only while the button is up, so a drag across painted controls doesn't light
  // them up on its way.
  if (!left) {
    int hit = sheet_area_region(x, y);
    if (hit >= 0) return mrt_process_item(hit, 2);
  }
  // Reached when no region is under the pointer or the button is down. The region that was active
  // is told with 0 and then forgotten, so it hears of the leave only once.
  if (active_region != -1) {
    mrt_process_item(active_region, 0);
    active_region = -1;
  }
  SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW)));
  // SHEET_PRESS is set only after a press has missed every region, so pressing a control doesn't
  // lead to a selection drag. Ctrl is left out because its click toggles single entries, and
  // extending would replace the whole list.
  if (left && (state_flags & SHEET_PRESS) && !key(VK_CONTROL)) {
    drag_select tracker(this);
    tracker.window = hwnd;
    tracker.start_point = POINT{x, y};
    tracker.drag_flags = drag::PASS_BUTTON_UP;
    tracker.drag_n_track();
    update_window(0, 0);
  }
  return 0;
}

LRESULT data_control::mouse_leave_message(wm_packet_s*) {
  TRACKMOUSEEVENT cancel{sizeof(TRACKMOUSEEVENT), TME_CANCEL | TME_LEAVE, hwnd, 0};
  TrackMouseEvent(&cancel);
  // Clearing the structure is what lets the next move over the grid request tracking again.
  mouse_track = TRACKMOUSEEVENT{};
  tooltip::close(GRID_TOOLTIP);
  return 0;
}

// ---- Presses ----

LRESULT data_control::left_button_down_message(wm_packet_s* p) {
  if (is_paint_lockout()) return 0;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // The editor is dealt with before the click is worked out, since the click may move the caret to
  // another cell. The cell has to be updated first, while the edit window still exists.
  if (edit_window) {
    edit_control_update_cell();
    edit_control_destroy();
  }
  pass_view_activity();
  // With Alt held the press ends here without SHEET_PRESS or a click. The moves that follow do the
  // panning.
  if (key(VK_MENU)) {
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_HAND)));
    return 0;
  }
  const int x = GET_X_LPARAM(p->lparam), y = GET_Y_LPARAM(p->lparam);
  int column = 0, row = 0;
  translate_position(x, y, &column, &row);
  resolve_merged(row, &column);
  int hit = sheet_area_region(x, y);
  if (hit >= 0) {
    // The region names its own cell, and that cell's flags decide, not those of the translated
    // point. On a disabled cell, or a read-only one in template mode, the press is swallowed and
    // doesn't fall through to selection.
    const dc_region_s* r = region(hit);
    uint32_t data = 0, flags = 0;
    sheet->get_cell_flags(r->row, r->column, &data, &flags);
    if (!(flags & DS_CF_DISABLED) && !((grid_flags & DC_TEMPLATE_MODE) && (flags & DS_CF_READ_ONLY)))
      return mrt_process_item(hit, 3);
    return 0;
  }
  close_dropped_combo();
  state_flags |= SHEET_PRESS;
  key_shift = key(VK_SHIFT) ? 1 : 0;
  key_control = key(VK_CONTROL) ? 1 : 0;
  key_alt = key(VK_MENU) ? 1 : 0;
  POINT screen{x, y};
  ClientToScreen(hwnd, &screen);
  // The record is filled before any notification below. click_single also reads it, using mc_x to
  // tell which icon or caption was hit. r_x holds the row and c_x the column.
  click_data.message = p->message;
  click_data.mc_x = x, click_data.mc_y = y;
  click_data.ms_x = screen.x, click_data.ms_y = screen.y;
  click_data.sk_flag = key_shift, click_data.ck_flag = key_control, click_data.ak_flag = key_alt;
  click_data.r_x = row, click_data.c_x = column;
  click_data.cc = 1;
  uint32_t data = 0, flags = 0;
  // Outside the sheet's scope the flags stay 0, so the click goes on as one on a plain, enabled
  // cell.
  if (sheet->is_in_sheet_scope(row, column)) sheet->get_cell_flags(row, column, &data, &flags);
  if ((grid_flags & DC_TEMPLATE_MODE) && (flags & DS_CF_READ_ONLY)) {
    notify_parent(DCN_READ_ONLY_CLICK, -1);
    return 0;
  }
  if (flags & DS_CF_DISABLED) return 0;
  // The double click limits are read from the system once, on the first press that gets here, and
  // kept. A time of 0 would mark them as unread, hence the 250 fallback.
  if (double_click_time == 0) {
    double_click_time = static_cast<int32_t>(GetDoubleClickTime());
    if (double_click_time == 0) double_click_time = 250;
    double_click_width = GetSystemMetrics(SM_CXDOUBLECLK);
    double_click_height = GetSystemMetrics(SM_CYDOUBLECLK);
  }
  const uint32_t now = click_ticks();
  // Distance is measured from the first click of the series but time from the latest one. The
  // unsigned subtraction survives a wrap of the tick counter: 0xFFFFFFF0 to 0x10 is 32. A series
  // of 0 forces a fresh click.
  const bool fresh = std::abs(x - series_x) > double_click_width || std::abs(y - series_y) > double_click_height ||
                     now - static_cast<uint32_t>(last_click_tick) > static_cast<uint32_t>(double_click_time) ||
                     click_series == 0;
  last_click_tick = static_cast<int32_t>(now);
  if (fresh) {
    series_x = x, series_y = y;
    click_series = 1;
    click_data.cc = 1;
    click_single(row, column, 0);
  } else {
    // The second click runs the double click; the third and later ones only raise the count.
    ++click_series;
    click_data.cc = click_series;
    if (click_series == 2) click_double(row, column);
  }
  // While FIRST_CLICK is set, click_single selects but doesn't operate controls in cells. It lasts
  // until a press gets this far; presses that return earlier leave it set.
  state_flags &= ~FIRST_CLICK;
  return 0;
}

LRESULT data_control::left_button_up_message(wm_packet_s*) {
  if (is_paint_lockout()) return 0;
  SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW)));
  // click_select only marks the selection as changed. The parent gets DCN_SELECT_CHANGE here, on
  // release, and only if the grid has the focus; both flags are dropped either way.
  if ((state_flags & SELECTION_CHANGED) && has_focus()) notify_parent(DCN_SELECT_CHANGE, -1);
  state_flags &= ~(SHEET_PRESS | SELECTION_CHANGED);
  return 0;
}

// ---- Clicks ----

void data_control::emit_selection() {
  update_window(0, 0);
  notify_parent(DCN_CLICK_SELECT, -1);
}

int data_control::toggle_cell(int row, int column) {
  caret_row = row, caret_column = column;
  const char* text = sheet->get_cell_text(row, column);
  // Null, empty or text starting with '0' counts as off and becomes "1". Anything else counts as
  // on and becomes "0", so "yes" is switched off.
  const bool set = !(text && *text && *text != '0');
  // A transaction is opened only if undo is on and none is open, so inside an outer transaction
  // the change joins that one and leaves closing it to its owner.
  bool opened = sheet->is_undo_enabled() && !sheet->is_transaction_open();
  if (opened) sheet->transaction_open(0x10000);
  int result = set_cell_text(row, column, set ? "1" : "0");
  if (opened) sheet->transaction_close();
  if (result < 0) return result;
  update_window(0, 1);
  notify_parent(DCN_EDIT_CHANGE, -1);
  notify_parent(DCN_CONTROL_CLICK, -1);
  // Ends the click series, so the next press is a fresh single click. Two quick clicks on a check
  // box thus toggle it twice and don't make a double click.
  series_x = series_y = -1;
  click_series = 0;
  return 0;
}

// The chosen cell is set to "1" before the others of its group are set to "0", all within one
// transaction. The caret moves first, so the parent finds the new cell when it is notified.
int data_control::select_in_group(int row, int column) {
  caret_row = row, caret_column = column;
  notify_parent(DCN_SELECT_CHANGE, -1);
  bool opened = sheet->is_undo_enabled() && !sheet->is_transaction_open();
  if (opened) sheet->transaction_open(0x10000);
  int result = set_cell_text(row, column, "1");
  if (result >= 0 && (radio_groups_dirty || radio_groups.empty())) result = group_refresh();
  if (result < 0) {
    if (opened) sheet->transaction_close();
    return result;
  }
  char name[128] = {};
  int first = group_get_name_from_cell(row, column, name) < 0 ? -1 : group_find(name);
  // A cell that belongs to no known group keeps its "1". The parent then gets the control click
  // but no DCN_EDIT_CHANGE.
  if (first < 0) {
    if (opened) sheet->transaction_close();
    notify_parent(DCN_CONTROL_CLICK, -1);
    return 0;
  }
  // Entries of one group have to be adjacent in the list, because the walk stops at the first
  // other name. With groups a, b, b, c and first = 1, entries 1 and 2 are visited.
  for (int i = first; i < static_cast<int>(radio_groups.size()); ++i) {
    const dc_radio_group_s& entry = radio_groups[static_cast<size_t>(i)];
    if (strcasecmp(entry.name, name) != 0) break;
    if (entry.row != row || entry.column != column) set_cell_text(entry.row, entry.column, "0");
  }
  if (opened) sheet->transaction_close();
  update_window(0, 1);
  notify_parent(DCN_EDIT_CHANGE, -1);
  notify_parent(DCN_CONTROL_CLICK, -1);
  return 0;
}

// Tries icons first, then controls, and falls back to selection. A non-cell at column 0 has no
// owner and is ignored, as are disabled cells and, in template mode, read-only ones.
int data_control::click_single(int row, int column, int right_click) {
  if (!resolve_merged(row, &column)) return 0;
  uint32_t data = 0, flags = 0;
  ds_cell_s cell{};
  if (sheet->is_in_sheet_scope(row, column)) {
    sheet->get_cell_flags(row, column, &data, &flags);
    sheet->get_cell_record(row, column, &cell);
  }
  if ((flags & DS_CF_DISABLED) || ((grid_flags & DC_TEMPLATE_MODE) && (flags & DS_CF_READ_ONLY))) return 0;

  // Icons at the start of the text.
  const char* text = cell.text ? cell.text : "";
  if (text[0] == 0x01) {
    std::vector<int> list;
    for (const char* q = text + 1; *q == 'I';) {
      int number = 0, digits = 0;
      for (++q; *q >= '0' && *q <= '9' && digits < 255; ++q, ++digits) number = std::min(number * 10 + (*q - '0'), 1 << 20);
      list.push_back(number);
    }
    int column_x = sheet->has_column_array() && column < static_cast<int>(sheet->column_store().size())
                       ? sheet->column_store()[static_cast<size_t>(column)].x_position
                       : 0;
    // Each icon is 16 pixels wide. A click 40 pixels into the column gives 40 / 16 = 2, the third
    // icon. An index beyond the list falls through to the controls.
    int index = (click_data.mc_x - sheet_area.left - column_x + viewport.h_position) / 16;
    if (index >= 0 && index < static_cast<int>(list.size())) {
      click_data.i_xp = index;
      click_data.i_tx = list[static_cast<size_t>(index)];
      selection.clear();
      notify_parent(DCN_ICON_CLICK, -1);
      update_window(0, 0);
      return 0;
    }
  }

  // Controls in the cell.
  const uint32_t type = flags & DS_CF_DISPLAY_TYPE_MASK;
  if (!right_click && !(state_flags & FIRST_CLICK) && !(grid_flags & DC_TEMPLATE_BUTTONS_OFF)) {
    // Limits the active part of a check box or radio button to its text plus 20 pixels: with the
    // cell at 100 and a text width of 50, clicks up to 170 count. If the width or the rectangle
    // can't be had, the whole cell counts.
    auto in_caption = [&] {
      int w = sheet->measure_native_width(row, column) + 20;
      RECT r{};
      if (w <= 0 || get_cell_edit_rect(row, column, &r, 1) < 0) return true;
      return click_data.mc_x <= r.left + w;
    };
    // The parent decides by its answer: 1 means the click is used up and nothing is selected. Any
    // other answer lets selection go ahead.
    auto control_click = [&] {
      caret_row = row, caret_column = column;
      notify_parent(DCN_SELECT_CHANGE, -1);
      return notify_parent(DCN_CONTROL_CLICK, -1) == 1;
    };
    switch (type) {
      case DS_CF_DISPLAY_CHECKBOX:
      case DS_CF_DISPLAY_RADIO:
        if (in_caption() && control_click()) return 0;
        break;
      // The automatic kinds change the cell here and return, so the selection list stays as it
      // was. The plain kinds above only notify the parent.
      case DS_CF_DISPLAY_CHECKBOX_AUTO:
        if (in_caption()) return toggle_cell(row, column);
        break;
      case DS_CF_DISPLAY_PUSHBUTTON_TOGGLE: return toggle_cell(row, column);
      case DS_CF_DISPLAY_RADIO_AUTO:
        if (in_caption()) return select_in_group(row, column);
        break;
      case DS_CF_DISPLAY_PUSHBUTTON:
      case DS_CF_DISPLAY_COMBOBOX:
      case DS_CF_DISPLAY_COMBOBOX_EDIT:
      case DS_CF_DISPLAY_LISTBOX:
      case DS_CF_DISPLAY_V_SCROLL:
      case DS_CF_DISPLAY_H_SCROLL:
        if (control_click()) return 0;
        break;
      default: break;
    }
  }
  return click_select(row, column, type);
}

int data_control::click_select(int row, int column, uint32_t type) {
  const uint32_t mode = select_mode & 0xF;
  const bool multiple = (select_mode & DCC_SELECT_MODE_MULTIPLE) != 0, extended = (select_mode & EXTENDED) != 0;
  // The key states are those recorded at the press, not the keyboard as it is now.
  const bool shift = key_shift != 0, control = key_control != 0;
  auto find = [&](auto match) {
    return std::find_if(selection.begin(), selection.end(), match);
  };
  // paint_row walks a cell selection with a cursor that only moves forward, so the list has to be
  // in order of row, then column.
  auto sort_cells = [&] {
    std::sort(selection.begin(), selection.end(), [](const ds_select_s& a, const ds_select_s& b) {
      return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
  };
  switch (mode) {
    case DCC_SELECT_MODE_ROW: {
      state_flags |= SELECTION_CHANGED;
      select_kind = DS_SELECT_ROWS;
      if (sheet->row_count <= 0) return 0;
      row = std::clamp(row, 0, sheet->row_count - 1);
      auto same_row = [row](const ds_select_s& s) { return s.row == row; };
      if (!multiple) {
        // A selected row is stored with column -1, and a selected column with row -1.
        selection.assign(1, ds_select_s{row, -1});
        caret_row = row, caret_column = column;
      } else if (extended) {
        if (selection.empty()) {
          // With nothing selected, Shift extends from the caret. The anchor must be taken before
          // the caret moves to the clicked row further down.
          if (shift) anchor_row = caret_row, anchor_column = caret_column;
          else anchor_row = row, anchor_column = column;
        }
        if (shift) {
          // The range replaces the list while the anchor stays, so another Shift click extends
          // from the same row. Anchor 5 and a click on row 2 give rows 2 to 5.
          selection.clear();
          for (int r = std::min(anchor_row, row); r <= std::max(anchor_row, row); ++r) selection.push_back({r, -1});
        } else if (!control) {
          selection.assign(1, ds_select_s{row, -1});
          anchor_row = row, anchor_column = column;
        } else if (auto at = find(same_row); at != selection.end()) {
          selection.erase(at);
        } else {
          selection.push_back({row, -1});
        }
        caret_row = row, caret_column = column;
      } else if (auto at = find(same_row); at != selection.end()) {
        selection.erase(at);
      } else {
        selection.push_back({row, -1});
        caret_row = row, caret_column = column;
      }
      emit_selection();
      return 0;
    }
    case DCC_SELECT_MODE_COLUMN: {
      state_flags |= SELECTION_CHANGED;
      select_kind = DS_SELECT_COLUMNS;
      if (sheet->row_count <= 0 || sheet->column_count <= 0) return 0;
      auto same_column = [column](const ds_select_s& s) { return s.column == column; };
      if (!multiple) {
        selection.assign(1, ds_select_s{-1, column});
      } else if (!extended) {
        if (auto at = find(same_column); at != selection.end()) selection.erase(at);
        else selection.push_back({-1, column});
      } else {
        return 0;
      }
      emit_selection();
      return 0;
    }
    case DCC_SELECT_MODE_CELL: {
      state_flags |= SELECTION_CHANGED;
      select_kind = DS_SELECT_CELLS;
      if (sheet->row_count <= 0) return 0;
      auto same_cell = [row, column](const ds_select_s& s) { return s.row == row && s.column == column; };
      if (!multiple) {
        selection.assign(1, ds_select_s{row, column});
        caret_row = row, caret_column = column;
      } else if (extended) {
        if (selection.empty() && !shift) {
          anchor_row = caret_row = row;
          anchor_column = caret_column = column;
          // A plain click on an empty extended selection places anchor and caret but selects no
          // cell. With Ctrl it goes on and adds the cell.
          if (!control) {
            select_kind = DS_SELECT_NONE;
            emit_selection();
            return 0;
          }
        }
        if (shift) {
          if (selection.empty()) anchor_row = caret_row, anchor_column = caret_column;
          select_rectangle(anchor_row, anchor_column, row, column);
        } else if (control) {
          if (auto at = find(same_cell); at != selection.end()) {
            selection.erase(at);
          } else {
            selection.push_back({row, column});
            sort_cells();
          }
          select_kind = selection.empty() ? DS_SELECT_NONE : selection.size() == 1 ? DS_SELECT_REGION : DS_SELECT_CELLS;
        } else {
          selection.clear();
          select_kind = DS_SELECT_NONE;
          anchor_row = row, anchor_column = column;
        }
        caret_row = row, caret_column = column;
      } else if (auto at = find(same_cell); at != selection.end()) {
        selection.erase(at);
      } else {
        selection.push_back({row, column});
      }
      emit_selection();
      return 0;
    }
    // Nothing is ever selected in this mode; the click moves caret and anchor together, and
    // DCN_CLICK_SELECT isn't sent.
    case DCC_SELECT_MODE_NONE:
      select_kind = DS_SELECT_NONE;
      selection.clear();
      anchor_row = caret_row = row;
      anchor_column = caret_column = column;
      if (type >= 1 && type <= 6) notify_parent(DCN_BUTTON_CLICK, -1);
      update_window(0, 0);
      return 0;
    default: return 0;
  }
}

// The corners may come in any order and are clipped to the sheet: (5, 3) and (2, 1) give rows 2 to
// 5 and columns 1 to 3, 12 cells. Going row by row produces the order paint_row needs.
void data_control::select_rectangle(int row_a, int column_a, int row_b, int column_b) {
  selection.clear();
  const int top = std::max(0, std::min(row_a, row_b)), bottom = std::min(sheet->row_count - 1, std::max(row_a, row_b));
  const int left = std::max(0, std::min(column_a, column_b));
  const int right = std::min(sheet->column_count - 1, std::max(column_a, column_b));
  // The selection is a list of cells: a rectangle past what a sheet may hold is cut.
  const int64_t cells = int64_t(std::max(bottom - top + 1, 0)) * std::max(right - left + 1, 0);
  // Over the limit the list is left empty and select_kind unchanged. The product is 64-bit, so a
  // huge rectangle can't wrap round and pass the test.
  if (cells > DC_MAX_CELLS) return;
  selection.reserve(static_cast<size_t>(cells));
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) selection.push_back({r, c});
  select_kind = DS_SELECT_REGION;
}

int data_control::click_double(int row, int column) {
  notify_parent(DCN_DOUBLE_CLICK, -1);
  int result = edit_control_activate();
  // Activation can succeed without opening an editor, so the window is tested too.
  // DCN_DOUBLE_CLICK_SELECT follows only if no editor opened and the clicked item is the sole one
  // selected.
  if (result >= 0 && edit_window) return result;
  if (row < 0 || row >= sheet->row_count || selection.size() != 1) return 0;
  const ds_select_s& s = selection.front();
  const uint32_t mode = select_mode & 0xF;
  bool same = (mode == DCC_SELECT_MODE_ROW && s.row == row) || (mode == DCC_SELECT_MODE_COLUMN && s.column == column) ||
              (mode == DCC_SELECT_MODE_CELL && s.row == row && s.column == column);
  if (same) notify_parent(DCN_DOUBLE_CLICK_SELECT, -1);
  return 0;
}

int data_control::extend_selection_to(int x, int y) {
  int column = 0, row = 0;
  translate_position(x, y, &column, &row);
  row = std::max(row, 0), column = std::max(column, 0);
  const uint32_t mode = select_mode & 0xF;
  const bool multiple = (select_mode & DCC_SELECT_MODE_MULTIPLE) != 0;
  // In row mode the pointer's x plays no part; the column is fixed before the merged span is
  // resolved.
  if (mode == DCC_SELECT_MODE_ROW) column = 1;
  if (sheet->row_count <= 0) return 0;
  if (!resolve_merged(row, &column)) return 0;
  if (mode == DCC_SELECT_MODE_CELL) {
    select_kind = DS_SELECT_CELLS;
    if (multiple) {
      // The rectangle is rebuilt from the fixed anchor on every move, so it shrinks again when the
      // pointer comes back. Only the caret follows the pointer.
      select_rectangle(anchor_row, anchor_column, row, column);
      caret_row = row, caret_column = column;
    } else if (sheet->is_in_sheet_scope(row, column)) {
      // Without multiple selection, the one selected cell follows the pointer and the caret stays
      // where it was.
      selection.assign(1, ds_select_s{row, column});
    } else {
      selection.clear();
    }
  } else if (mode == DCC_SELECT_MODE_ROW) {
    select_kind = DS_SELECT_ROWS;
    if (multiple) {
      selection.clear();
      const int last = sheet->row_count - 1;
      // Both ends are clamped to existing rows, so a drag past the last row ends on it. Anchor 8
      // and pointer row 3 select 3 to 8.
      for (int r = std::clamp(std::min(anchor_row, row), 0, last); r <= std::clamp(std::max(anchor_row, row), 0, last); ++r)
        selection.push_back({r, -1});
      select_kind = DS_SELECT_REGION;
      caret_row = row, caret_column = column;
    } else {
      selection.assign(1, ds_select_s{std::min(row, sheet->row_count - 1), -1});
    }
  } else {
    return 0;
  }
  update_window(0, 0);
  return 0;
}
