// The controls painted in cells that the mouse works: push buttons pressed
// and tracked until release, the drop area of combo-box cells, which opens
// and closes the cell's drop-down, and the lists of list-box cells and of
// the open drop-down: items hovered and chosen, arrows and page areas that
// repeat while held, and the thumb dragged.
#include <algorithm>
#include <string>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/grid_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/drag.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using namespace grid_detail;

namespace {

// Bits of a cell's data word as returned by get_cell_flags. With STORE_SELECT_INDEX the choice of
// the third item, say "Blue", puts "2" into the cell; without it the cell gets "Blue".
constexpr uint32_t LIST_COMBO_NOTIFY = 0x10000000u, STORE_SELECT_INDEX = 0x40000000u;
// The timer starts at the press and its early ticks are dropped: those at about 75 and 150 ms fall
// inside the delay, and the one at about 225 ms is the first to scroll.
constexpr int REPEAT_MS = 75, REPEAT_DELAY_MS = 200;

// A held control: a push button (mode 0), an arrow or page area that
// repeats (mode 1) or a dragged thumb (mode 2). Points are in sheet-area
// coordinates.
class drag_push : public drag {
 public:
  enum { BUTTON = 0, REPEAT = 1, TRACK = 2 };
  // The region is held by value, because repaints during the drag may rebuild the table it came
  // from.
  drag_push(data_control* grid, int mode, const dc_region_s& region, int part)
      : grid_(grid), mode_(mode), region_(region), part_(part) {}

  int drag_begin() override {
    released_pressed = false;
    if (mode_ == REPEAT) {
      SetTimer(window, AUTOSCROLL_TIMER, REPEAT_MS, nullptr);
      timing_ = true;
      start_ = wfc::click_ticks();
      // The list is about to move under the pointer, so the remembered region and the hover mark
      // no longer fit what is shown.
      grid_->active_region = -1;
      if (ds_object_s* record = grid_->list_record(region_.ox, nullptr)) record->hot_item = -1;
    }
    show_pressed(true);
    return 0;
  }
  int drag_move() override {
    const POINT at = sheet_point();
    if (mode_ == TRACK) {
      // A thumb drag skips the inside test below, so the pointer may stray sideways off the thumb
      // without ending the drag.
      track_thumb(at);
      return 0;
    }
    const bool inside = !(drag_flags & OUTSIDE_CLIENT) && holds(region_.position, at);
    // The timer is touched just when the pointer crosses the edge. Calling SetTimer on each move
    // would restart the interval, and a moving mouse would hold up the repeat.
    if (mode_ == REPEAT && inside != timing_) {
      if (inside) SetTimer(window, AUTOSCROLL_TIMER, REPEAT_MS, nullptr);
      else KillTimer(window, AUTOSCROLL_TIMER);
      timing_ = inside;
    }
    if (inside != shown_) show_pressed(inside);
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW)));
    return 0;
  }
  int drag_timer() override {
    if (mode_ != REPEAT || !timing_ || wfc::click_ticks() - start_ < REPEAT_DELAY_MS) return 0;
    if (part_ == DC_REGION_PAGE_UP || part_ == DC_REGION_PAGE_DOWN) {
      // Paging goes on only while the pointer is over a page area of its kind.
      POINT at = sheet_point();
      // Scrolling moves the thumb and with it the page areas. Once the thumb has reached the
      // pointer this search fails and paging stops, while the timer runs on in case the pointer
      // finds the area again.
      if (grid_->mrt_find_region_exact(&at, static_cast<uint32_t>(part_)) < 0) return 0;
    }
    grid_->list_scroll(region_.ox, step_of(part_));
    return 0;
  }
  int drag_end() override {
    if (timing_) KillTimer(window, AUTOSCROLL_TIMER);
    timing_ = false;
    grid_->state_flags &= ~SHEET_PRESS;
    // shown_ tells whether the pointer was still over the control at release, which
    // button_action_push reads as a completed click.
    released_pressed = shown_;
    release_point = sheet_point();
    grid_->pressed_column = grid_->pressed_row = grid_->pressed_part = -1;
    grid_->active_region = -1;
    // The regions still describe the list as it stood before the drag, so they are dropped and the
    // whole window is repainted.
    grid_->mrt_reset();
    InvalidateRect(grid_->hwnd, nullptr, FALSE);
    return 1;
  }

  // The step of a part: one item up or down, or a page.
  int step_of(int part) const {
    const ds_object_s* record = grid_->list_record(region_.ox, nullptr);
    // At least 1, so that a page step still moves a list that shows no full line or has lost its
    // record.
    const int page = record ? std::max(static_cast<int>(record->visible_lines), 1) : 1;
    switch (part) {
      case DC_REGION_SCROLL_UP: return -1;
      case DC_REGION_SCROLL_DOWN: return 1;
      case DC_REGION_PAGE_UP: return -page;
      case DC_REGION_PAGE_DOWN: return page;
      default: return 0;
    }
  }

  bool released_pressed = false;
  POINT release_point{};

 private:
  POINT sheet_point() const { return POINT{current_point.x - grid_->sheet_area.left, current_point.y - grid_->sheet_area.top}; }

  void show_pressed(bool down) {
    shown_ = down;
    grid_->pressed_column = down ? region_.column : -1;
    grid_->pressed_row = down ? region_.row : -1;
    grid_->pressed_part = down ? part_ : -1;
    RECT shown = region_.position;
    // A region with ox of -1 belongs to no list, and its own rectangle is enough. For a list the
    // whole box is repainted, since the items move as well as the arrow.
    if (const ds_object_s* record = region_.ox == -1 ? nullptr : grid_->list_record(region_.ox, nullptr))
      shown = RECT{record->x, record->y, record->x + record->width, record->y + record->height};
    OffsetRect(&shown, grid_->sheet_area.left, grid_->sheet_area.top);
    InvalidateRect(grid_->hwnd, &shown, FALSE);
    // Paints at once, so that the pressed look and the first scroll step appear before the
    // tracking loop goes on.
    UpdateWindow(grid_->hwnd);
  }

  // The thumb follows the pointer along the track between the arrows.
  void track_thumb(POINT at) {
    ds_object_s* record = grid_->list_record(region_.ox, nullptr);
    if (!record) return;
    // The track lies below the top arrow. Two bar sizes come off the bottom, so the pointer can
    // reach the end of the range before it gets to the lower arrow.
    const int track_top = record->y + LIST_BAR, track_bottom = record->y + record->height - 2 * LIST_BAR;
    const int length = track_bottom - track_top;
    // Outside the track the list stays where it was; the check on length also prevents a division
    // by zero in a very low list.
    if (length <= 0 || at.y < track_top || at.y > track_bottom) return;
    const int count = static_cast<int>(record->item_count), visible = static_cast<int>(record->visible_lines);
    if (count <= visible) return;
    // With 50 items, 10 visible and a track of 80, a pointer 20 below the track's top gives 20 /
    // 80 * 40 = top item 10. At the very bottom it gives 40, the last full page.
    record->top_item = static_cast<int32_t>(static_cast<double>(at.y - track_top) / length * (count - visible));
    record->hot_item = -1;
    grid_->redraw_list(*record);
  }

  data_control* grid_;
  int mode_;
  dc_region_s region_;
  int part_;
  uint32_t start_ = 0;
  bool timing_ = false, shown_ = false;
};

// Runs a tracker from the cursor's present position.
void run(drag_push& tracker, HWND window) {
  tracker.window = window;
  tracker.drag_flags = drag::PASS_BUTTON_UP;
  // GetCursorPos gives screen coordinates; they are converted to client ones because sheet_point
  // subtracts sheet_area from a client point.
  GetCursorPos(&tracker.start_point);
  ScreenToClient(window, &tracker.start_point);
  tracker.drag_n_track();
}

}  // namespace

int data_control::button_action(int index, int action) {
  const dc_region_s* r = region(index);
  if (!r) return 0;
  if (action == 0) {
    RECT shown = r->position;
    OffsetRect(&shown, sheet_area.left, sheet_area.top);
    InvalidateRect(hwnd, &shown, FALSE);
  } else if (action == 3 && (r->c_action & 0xF) == static_cast<uint32_t>(DC_REGION_BUTTON)) {
    button_action_push(index);
  }
  return 0;
}

int data_control::button_action_push(int index) {
  const dc_region_s* found = region(index);
  if (!found) return 0;
  // A copy, because the parent may alter the grid in the notification below and leave the table
  // entry invalid.
  const dc_region_s r = *found;
  if (notify_parent(DCN_CONTROL_CLICK, -1) == 1) return 0;
  // The keys are read before the tracking loop, so the click reports what was held at the press
  // even if the user lets go of them before the button.
  const int shift = (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, control = (GetKeyState(VK_CONTROL) & 0x8000) ? 1 : 0,
            alt = (GetKeyState(VK_MENU) & 0x8000) ? 1 : 0;
  drag_push tracker(this, drag_push::BUTTON, r, DC_REGION_BUTTON);
  run(tracker, hwnd);
  if (!tracker.released_pressed) return 0;
  click_data.message = WM_LBUTTONDOWN;
  click_data.mc_x = tracker.release_point.x, click_data.mc_y = tracker.release_point.y;
  click_data.r_x = r.row, click_data.c_x = r.column;
  click_data.sk_flag = shift, click_data.ck_flag = control, click_data.ak_flag = alt;
  click_data.cc = 1;
  notify_parent(DCN_BUTTON_CLICK, -1);
  return 0;
}

// A press on a combo cell's drop area opens its drop-down, or closes it.
int data_control::combo_drop_press(const dc_region_s& r) {
  if (drop_column == -1 && drop_row == -1) drop_column = r.column, drop_row = r.row;
  else drop_column = drop_row = -1;
  // The caret moves to the cell before the parent is notified, so a parent that asks for the caret
  // finds the cell concerned.
  caret_column = r.column, caret_row = r.row;
  uint32_t data = 0, flags = 0;
  sheet->get_cell_flags(r.row, r.column, &data, &flags);
  // The flag is tested first, so cells without it send no DCN_COMBO_DROP at all.
  if ((data & LIST_COMBO_NOTIFY) && notify_parent(DCN_COMBO_DROP, -1) != 0) return 0;
  active_region = -1;
  drop_list.hot_item = -1;
  InvalidateRect(hwnd, nullptr, FALSE);
  state_flags |= SELECTION_CHANGED;
  return 0;
}

int data_control::combo_box_drop_reset(int force) {
  if (!force && drop_column == -1 && drop_row == -1) return 0;
  drop_column = drop_row = -1;
  const int32_t kept_row = drop_list.row;
  // Clears the counts, position and size of the list. The item fields are then set to -1 by hand,
  // because 0 would stand for the first item.
  drop_list = ds_object_s{};
  drop_list.row = kept_row;
  drop_list.column = -1;
  drop_list.hot_item = -1;
  drop_list.selected = -1;
  active_region = -1;
  mrt_reset();
  // The check matters: InvalidateRect with a null window handle repaints all windows on the
  // desktop.
  if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}

// Moves a list's top item, kept to its pages, and shows it.
int data_control::list_scroll(int object, int step) {
  ds_object_s* record = list_record(object, nullptr);
  if (!record) return ERROR_EOD;
  const int count = static_cast<int>(record->item_count), visible = std::max(static_cast<int>(record->visible_lines), 1);
  // With 20 items, 8 visible and top item 10, a page down asks for 18 and gets 12. If all items
  // fit, the upper bound is 0 and the list stays put.
  record->top_item = std::clamp(record->top_item + step, 0, std::max(count - visible, 0));
  active_region = -1;
  record->hot_item = -1;
  redraw_list(*record);
  return 0;
}

// The item pressed becomes the selected one and is written into the cell.
int data_control::list_choose(const dc_region_s& r) {
  std::vector<const char*> items;
  ds_object_s* record = list_record(r.ox, &items);
  if (!record) return ERROR_EOD;
  const bool dropped = r.ox == -2;
  // Choosing the item already selected writes nothing and sends no notification; a drop-down just
  // closes.
  if (r.ix == record->selected) return dropped ? combo_box_drop_reset(1) : 0;
  if (r.ix < 0 || r.ix >= static_cast<int>(items.size())) return 0;
  uint32_t data = 0, flags = 0;
  if (sheet->get_cell_flags(r.row, r.column, &data, &flags) < 0) return dropped ? combo_box_drop_reset(1) : 0;
  // Copied into a string, because the item pointers refer to the list's own storage, which writing
  // the cell or closing the drop-down may change.
  const std::string value = (data & STORE_SELECT_INDEX) ? std::to_string(r.ix) : std::string(items[static_cast<size_t>(r.ix)]);
  record->selected = r.ix;
  if (!dropped) redraw_list(*record);
  // Opens a transaction if undo is on and nobody has one open, and remembers that, so that a
  // transaction opened by a caller isn't closed here.
  const bool opened = sheet->is_undo_enabled() && !sheet->is_transaction_open();
  if (opened) sheet->transaction_open(0x10000);
  int result = set_cell_text(r.row, r.column, value.c_str());
  if (opened) sheet->transaction_close();
  // Comes before the result is tested, so the drop-down also closes when the cell couldn't be
  // written.
  if (dropped) combo_box_drop_reset(1);
  if (result < 0) return result;
  notify_parent(DCN_EDIT_CHANGE, -1);
  return 0;
}

int data_control::list_box_action(int index, int action) {
  const dc_region_s* found = region(index);
  if (!found) return 0;
  const dc_region_s r = *found;
  const int code = static_cast<int>(r.c_action & 0xF);
  // Handled before the record is looked up, because the drop area can be pressed while no list
  // exists yet.
  if (action == 3 && code == DC_REGION_COMBO_DROP) return combo_drop_press(r);
  ds_object_s* record = list_record(r.ox, nullptr);
  if (!record) return ERROR_EOD;
  if (action == 0) {
    record->hot_item = -1;
    redraw_list(*record);
    return 0;
  }
  if (action == 2) {
    // Redraws on a change of item, so moving the mouse within one item causes no repainting.
    if (code == DC_REGION_LIST_ITEM && r.ix != record->hot_item) {
      record->hot_item = r.ix;
      redraw_list(*record);
    }
    return 0;
  }
  if (action != 3) return 0;
  const int count = static_cast<int>(record->item_count), visible = std::max(static_cast<int>(record->visible_lines), 1);
  switch (code) {
    case DC_REGION_LIST_ITEM: return list_choose(r);
    case DC_REGION_SCROLL_UP:
      if (record->top_item > 0) --record->top_item;
      break;
    case DC_REGION_SCROLL_DOWN:
      if (record->top_item + visible < count) ++record->top_item;
      break;
    case DC_REGION_THUMB: return static_cast<int>(list_box_action_track(index, code));
    case DC_REGION_PAGE_UP: record->top_item = std::max(record->top_item - visible, 0); break;
    case DC_REGION_PAGE_DOWN:
      // With 20 items, 8 visible and top item 10, min(18, 12) gives 12. With 5 items min(8, -3)
      // gives -3, which the outer max turns into 0.
      record->top_item = std::max(std::min(record->top_item + visible, count - visible), 0);
      break;
    default: return 0;
  }
  // The arrow and page cases changed top_item without a redraw; the tracker repaints the whole
  // list as it starts, which shows the step.
  return static_cast<int>(list_box_action_push(index, code));
}

int64_t data_control::list_box_action_push(int index, int part) {
  const dc_region_s* found = region(index);
  if (!found) return 0;
  // Checked before tracking, so a region whose list is gone is reported as ERROR_EOD and no loop
  // is started.
  if (!list_record(found->ox, nullptr)) return ERROR_EOD;
  drag_push tracker(this, drag_push::REPEAT, *found, part);
  run(tracker, hwnd);
  return 0;
}

int64_t data_control::list_box_action_track(int index, int part) {
  const dc_region_s* found = region(index);
  if (!found) return 0;
  if (!list_record(found->ox, nullptr)) return ERROR_EOD;
  drag_push tracker(this, drag_push::TRACK, *found, part);
  run(tracker, hwnd);
  return 0;
}

// After a wheel step the drop-down is shown again at once; no loop is run,
// because no button is held that would end one.
int data_control::list_box_wheel_track() {
  drop_list.hot_item = -1;
  active_region = -1;
  redraw_list(drop_list);
  return 0;
}
