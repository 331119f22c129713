// The drop-down list of a combo-box cell: painted over the cell and the
// rows below it (at most 15 rows without scrolling), hovered, and the item
// chosen written into the cell, as text or, when the cell asks for it, as
// the item's number.
#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/drag.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int MAX_DROP_ROWS = 15, BAR_WIDTH = 13;
constexpr uint32_t STORE_SELECT_INDEX = 0x40000000u, HAS_BAR = 0x10, WIDENS = 0x100;

const char* item_text(mem_object* list, int item) {
  if (!list || !list->is_allocated() || item < 0 || item >= list->acd.index_used[0]) return "";
  return static_cast<const char*>(list->get_pointer()) + list->acd.index_arrays[0][item];
}

COLORREF system_color(int index, COLORREF fallback) {
  theme* look = shared_theme();
  return look ? look->getsyscolor(index) : fallback;
}

// A held arrow of the drop-down: one step at the press, then one every
// 75 ms from 200 ms on while the pointer stays on the arrow.
class drag_repeat : public drag {
 public:
  drag_repeat(data_control* grid, const dc_region_s& region, int step) : grid_(grid), region_(region), step_(step) {}
  int drag_begin() override {
    start_ = wfc::click_ticks();
    SetTimer(window, AUTOSCROLL_TIMER, 75, nullptr);
    running_ = true;
    grid_->pressed_part = static_cast<int>(region_.c_action & 0xF);
    return 0;
  }
  int drag_move() override {
    POINT at{current_point.x - grid_->sheet_area.left, current_point.y - grid_->sheet_area.top};
    const bool inside = !(drag_flags & OUTSIDE_CLIENT) && at.x >= region_.position.left && at.x < region_.position.right &&
                        at.y >= region_.position.top && at.y < region_.position.bottom;
    if (inside && !running_) SetTimer(window, AUTOSCROLL_TIMER, 75, nullptr);
    if (!inside && running_) KillTimer(window, AUTOSCROLL_TIMER);
    running_ = inside;
    grid_->pressed_part = inside ? static_cast<int>(region_.c_action & 0xF) : -1;
    return 0;
  }
  int drag_timer() override {
    if (!running_ || wfc::click_ticks() - start_ < 200) return 0;
    grid_->drop_scroll(step_);
    return 0;
  }
  int drag_end() override {
    if (running_) KillTimer(window, AUTOSCROLL_TIMER);
    grid_->pressed_part = -1;
    grid_->active_region = -1;
    grid_->mrt_reset();
    InvalidateRect(grid_->hwnd, nullptr, FALSE);
    return 1;
  }

 private:
  data_control* grid_;
  dc_region_s region_;
  int step_;
  uint32_t start_ = 0;
  bool running_ = false;
};

}  // namespace

// Moves the drop-down's top item, kept to its pages.
void data_control::drop_scroll(int step) {
  const int count = static_cast<int>(drop_list.item_count), shown = std::max(drop_shown, 1);
  drop_top = std::clamp(drop_top + step, 0, std::max(count - shown, 0));
  drop_hot = -1;
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

int data_control::drop_item_height(const dcp_paint_s* c) const {
  int height = c->style ? c->style->font_height + 2 : 0;
  return height > 2 ? height : std::max(sheet->default_row_height, 1);
}

int data_control::paint_combo_box(dcp_paint_s* c) {
  gdi_object* gdi = paint_gdi;
  if (!drop_items) drop_items = std::make_unique<mem_object>();
  if (drop_list.column != c->column || drop_list.row != c->row) {
    int result = data_sheet::object_load_list_memory(c->cell.attributes, drop_items.get());
    if (result < 0) return result;
    drop_list.item_count = static_cast<uint32_t>(drop_items->is_allocated() ? drop_items->acd.index_used[0] : 0);
    drop_list.column = c->column;
    drop_list.row = c->row;
    drop_top = 0;
    drop_hot = -1;
    const int count = static_cast<int>(drop_list.item_count);
    drop_list.visible_lines = static_cast<uint32_t>(count > MAX_DROP_ROWS - 1 ? MAX_DROP_ROWS : std::max(count, 1));
  }
  drop_list.selected = data_sheet::object_find_item_in_list_box(c->cell.text, drop_items.get());
  if (HFONT font_of_style = paint_font(c->cell.style_index)) gdi->set_font(font_of_style);
  drop_list.type = DS_OBJECT_LIST_BOX;
  const int count = static_cast<int>(drop_list.item_count);
  const int item_height = drop_item_height(c);
  const int area_width = sheet_area.right - sheet_area.left;
  const int area_bottom = sheet_area.bottom - sheet_area.top - (column_header_window ? column_legend_height : 0);

  // Place: over the cell, widened to its longest item, cut at the sheet area.
  RECT list = c->rect;
  int widest = 0;
  for (int i = 0; i < count; ++i) {
    const char* text = item_text(drop_items.get(), i);
    widest = std::max(widest, gdi->text_measure_width(text, static_cast<int>(std::strlen(text))));
  }
  if (list.right - list.left < widest + 4 + BAR_WIDTH) list.right = std::min(list.left + widest + 4 + BAR_WIDTH, area_width);
  list.bottom = std::min(list.top + item_height * static_cast<int>(drop_list.visible_lines) + 2, area_bottom);
  const int shown = std::max((list.bottom - list.top - 2) / item_height, 1);
  drop_shown = shown;
  drop_rect = list;
  drop_flags = HAS_BAR | WIDENS;

  // Background and frame.
  COLORREF back = c->style && !(c->style->background_color & 0xFF000000u) ? c->style->background_color : background_color;
  gdi->fill_rect(&list, back);
  const COLORREF frame = system_color(21, 0x404040);
  gdi->line(list.left, list.top, list.right - 1, list.top, 1, frame);
  gdi->line(list.right - 1, list.top, list.right - 1, list.bottom - 1, 1, frame);
  gdi->line(list.right - 1, list.bottom - 1, list.left, list.bottom - 1, 1, frame);
  gdi->line(list.left, list.bottom - 1, list.left, list.top, 1, frame);

  // Items from the top item down.
  const bool bar = count > shown;
  const int text_right = list.right - (bar ? BAR_WIDTH : 0);
  drop_top = std::clamp(drop_top, 0, std::max(count - shown, 0));
  int y = list.top + 1;
  for (int i = drop_top; i < count && y < list.bottom - 1; ++i, y += item_height) {
    RECT item{list.left + 1, y, text_right - 1, std::min(y + item_height, static_cast<int>(list.bottom) - 1)};
    const bool selected = i == drop_list.selected, hot = i == drop_hot;
    if (selected || hot) {
      COLORREF fill = selected ? (hot ? hot_select_back_color : (has_focus() ? select_back_color : select_back_color_inactive))
                               : hot_back_color;
      gdi->fill_rect(&item, fill);
    }
    gdi->text_set_color(selected ? select_text_color
                                 : (c->style && !(c->style->text_color & 0xFF000000u) ? c->style->text_color : text_color));
    gdi->text_set_align(0);
    std::string text = item_text(drop_items.get(), i);
    if (!text.empty()) gdi->text_draw_utf(item.left + 2, item.top + 1, text.data(), static_cast<int>(text.size()), &item, ETO_CLIPPED, nullptr);
    int result = add_region(item, DC_REGION_LIST_ITEM, i, -2, c->row, c->column);
    if (result < 0) return result;
  }
  if (bar) {
    RECT track{text_right, list.top + 1, list.right - 1, list.bottom - 1};
    gdi->fill_rect(&track, system_color(0, 0xC8C8C8));
    RECT up{track.left, track.top, track.right, track.top + BAR_WIDTH}, down{track.left, track.bottom - BAR_WIDTH, track.right, track.bottom};
    gdi->draw_windows_control(DFC_SCROLL, DFCS_SCROLLUP, &up);
    gdi->draw_windows_control(DFC_SCROLL, DFCS_SCROLLDOWN, &down);
    int result = add_region(up, DC_REGION_SCROLL_UP, 0, -2, c->row, c->column);
    if (result >= 0) result = add_region(down, DC_REGION_SCROLL_DOWN, 0, -2, c->row, c->column);
    if (result < 0) return result;
  }
  return 0;
}

// A press or hover on the drop-down: items are chosen, a held arrow scrolls.
int data_control::drop_list_action(const dc_region_s& r, int action) {
  const uint32_t code = r.c_action & 0xF;
  if (action == 0 || (action == 2 && code == static_cast<uint32_t>(DC_REGION_LIST_ITEM) && r.ix != drop_hot)) {
    drop_hot = action == 0 ? -1 : r.ix;
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
  }
  if (action != 3) return 0;
  if (code == static_cast<uint32_t>(DC_REGION_SCROLL_UP) || code == static_cast<uint32_t>(DC_REGION_SCROLL_DOWN)) {
    const int step = code == static_cast<uint32_t>(DC_REGION_SCROLL_UP) ? -1 : 1;
    const dc_region_s held = r;
    drop_scroll(step);
    active_region = -1;
    drag_repeat tracker(this, held, step);
    tracker.window = hwnd;
    tracker.drag_flags = drag::PASS_BUTTON_UP;
    GetCursorPos(&tracker.start_point);
    ScreenToClient(hwnd, &tracker.start_point);
    tracker.drag_n_track();
    return 0;
  }
  if (code != static_cast<uint32_t>(DC_REGION_LIST_ITEM)) return 0;
  const int row = r.row, column = r.column;
  if (r.ix == drop_list.selected) return combo_box_drop_reset(1);
  uint32_t data = 0, flags = 0;
  if (sheet->get_cell_flags(row, column, &data, &flags) < 0) return combo_box_drop_reset(1);
  const std::string value = (data & STORE_SELECT_INDEX) ? std::to_string(r.ix) : std::string(item_text(drop_items.get(), r.ix));
  drop_list.selected = r.ix;
  bool opened = sheet->is_undo_enabled() && !sheet->is_transaction_open();
  if (opened) sheet->transaction_open(0x10000);
  int result = set_cell_text(row, column, value.c_str());
  if (opened) sheet->transaction_close();
  combo_box_drop_reset(1);
  if (result < 0) return result;
  notify_parent(DCN_EDIT_CHANGE, -1);
  return 0;
}
