// The controls painted in cells that the mouse works: push buttons pressed
// and tracked until release, and the drop area of combo-box cells, which
// opens and closes the cell's drop-down.
#include <algorithm>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/drag.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr uint32_t SHEET_PRESS = 0x1000, SELECTION_CHANGED = 0x2000;
constexpr uint32_t DS_CD_LIST_COMBO_NOTIFY_BIT = 0x10000000;

bool holds(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// A held push button: shown pressed while the pointer is over it.
class drag_push : public drag {
 public:
  drag_push(data_control* grid, const dc_region_s& region) : grid_(grid), region_(region) {}
  int drag_begin() override {
    press(true);
    return 0;
  }
  int drag_move() override {
    POINT at{current_point.x - grid_->sheet_area.left, current_point.y - grid_->sheet_area.top};
    const bool inside = !(drag_flags & OUTSIDE_CLIENT) && holds(region_.position, at);
    if (inside != pressed_) press(inside);
    return 0;
  }
  int drag_end() override {
    released_pressed = pressed_;
    release_point = POINT{current_point.x - grid_->sheet_area.left, current_point.y - grid_->sheet_area.top};
    grid_->state_flags &= ~SHEET_PRESS;
    grid_->pressed_column = grid_->pressed_row = grid_->pressed_part = -1;
    grid_->active_region = -1;
    grid_->mrt_reset();
    InvalidateRect(grid_->hwnd, nullptr, FALSE);
    return 1;
  }
  bool released_pressed = false;
  POINT release_point{};

 private:
  void press(bool down) {
    pressed_ = down;
    grid_->pressed_column = down ? region_.column : -1;
    grid_->pressed_row = down ? region_.row : -1;
    grid_->pressed_part = down ? static_cast<int>(region_.c_action & 0xF) : -1;
    RECT shown = region_.position;
    OffsetRect(&shown, grid_->sheet_area.left, grid_->sheet_area.top);
    InvalidateRect(grid_->hwnd, &shown, FALSE);
    UpdateWindow(grid_->hwnd);
  }
  data_control* grid_;
  dc_region_s region_;
  bool pressed_ = false;
};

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
  const dc_region_s r = *found;
  if (notify_parent(DCN_CONTROL_CLICK, -1) == 1) return 0;
  const int shift = (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, control = (GetKeyState(VK_CONTROL) & 0x8000) ? 1 : 0,
            alt = (GetKeyState(VK_MENU) & 0x8000) ? 1 : 0;
  drag_push tracker(this, r);
  tracker.window = hwnd;
  tracker.drag_flags = drag::PASS_BUTTON_UP;
  GetCursorPos(&tracker.start_point);
  ScreenToClient(hwnd, &tracker.start_point);
  tracker.drag_n_track();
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
  caret_column = r.column, caret_row = r.row;
  uint32_t data = 0, flags = 0;
  sheet->get_cell_flags(r.row, r.column, &data, &flags);
  if ((data & DS_CD_LIST_COMBO_NOTIFY_BIT) && notify_parent(DCN_COMBO_DROP, -1) != 0) return 0;
  active_region = -1;
  InvalidateRect(hwnd, nullptr, FALSE);
  state_flags |= SELECTION_CHANGED;
  return 0;
}

int data_control::combo_box_drop_reset(int force) {
  if (!force && drop_column == -1 && drop_row == -1) return 0;
  drop_column = drop_row = -1;
  drop_list.column = -1;
  drop_hot = -1;
  active_region = -1;
  mrt_reset();
  if (hwnd) InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}

int data_control::list_box_action(int index, int action) {
  const dc_region_s* r = region(index);
  if (!r) return 0;
  if (action == 3 && (r->c_action & 0xF) == static_cast<uint32_t>(DC_REGION_COMBO_DROP)) return combo_drop_press(*r);
  // The open drop-down's items and arrows; the list-box cells' own lists
  // come with those cells.
  if (r->ox == -2) return drop_list_action(*r, action);
  return 0;
}
