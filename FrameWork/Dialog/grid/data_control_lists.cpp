// The lists shown in cells: the list of a list-box cell, painted inside the
// cell, and the drop-down list of a combo-box cell, painted over the cell and
// the rows below it (at most 15 rows without scrolling). Both show their
// items with the selection and hover colours and a small scroll bar, and
// register the mouse regions of their items, arrows, thumb and page areas.
// Measuring a list-box cell makes its list object.
#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/grid_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/gdi.h"
#include "Platform/win/window.h"

using namespace win;
using namespace grid_detail;

namespace {

constexpr int MAX_DROP_ROWS = 15;
constexpr uint32_t HAS_BAR = 0x10, WIDENS = 0x100;
constexpr uint32_t ALIGN_MASK = 0x1C00, ALIGN_CENTER = 0x800, ALIGN_RIGHT = 0xC00;

COLORREF system_color(int index, COLORREF fallback) {
  theme* look = shared_theme();
  return look ? look->getsyscolor(index) : fallback;
}

// The items of the drop-down's list memory.
void memory_items(mem_object* list, std::vector<const char*>* items) {
  items->clear();
  if (!list || !list->is_allocated()) return;
  const char* base = static_cast<const char*>(list->get_pointer());
  for (int i = 0; i < list->acd.index_used[0]; ++i) items->push_back(base + list->acd.index_arrays[0][i]);
}

// The segments of a list object, as many as the record counts.
void segment_items(const ds_object_s* record, const char* text, std::vector<const char*>* items) {
  items->clear();
  if (!record || !text) return;
  for (uint32_t i = 0; i < record->item_count; ++i) {
    items->push_back(text);
    text += std::strlen(text) + 1;
  }
}

int widest_item(gdi_object* gdi, const std::vector<const char*>& items) {
  int widest = 0;
  for (const char* item : items) widest = std::max(widest, gdi->text_measure_width(item, static_cast<int>(std::strlen(item))));
  return widest;
}

}  // namespace

int data_control::list_item_height(const dcp_paint_s* c) const {
  int height = c->style ? c->style->font_height + 2 : 0;
  return height > 2 ? height : std::max(sheet->default_row_height, 1);
}

ds_object_s* data_control::list_record(int object, std::vector<const char*>* items) {
  if (object == -2) {
    if (items) memory_items(drop_items.get(), items);
    return &drop_list;
  }
  ds_object_s* record = nullptr;
  char* text = nullptr;
  if (object < 0 || sheet->object_get_list_box(object, &record, &text) < 0) return nullptr;
  if (items) segment_items(record, text, items);
  return record;
}

RECT data_control::list_window_rect(const ds_object_s& record) const {
  RECT shown{record.x, record.y, record.x + record.width, record.y + record.height};
  OffsetRect(&shown, sheet_area.left, sheet_area.top);
  return shown;
}

void data_control::redraw_list(const ds_object_s& record) {
  RECT shown = list_window_rect(record);
  InvalidateRect(hwnd, &shown, FALSE);
  UpdateWindow(hwnd);
}

// Items from the top item down and the scroll bar, inside the record's
// rectangle and above `bottom`; the regions carry `object`.
int data_control::paint_list(dcp_paint_s* c, ds_object_s* record, const std::vector<const char*>& items, int object,
                             int bottom) {
  gdi_object* gdi = paint_gdi;
  const int count = static_cast<int>(items.size());
  record->item_count = static_cast<uint32_t>(count);
  const int left = record->x, top = record->y, right = record->x + record->width;
  int item_height = list_item_height(c);
  const bool here = pressed_column == c->column && pressed_row == c->row;
  auto pressed = [&](int part) { return here && pressed_part == part; };

  const bool focused = has_focus();
  const COLORREF select_fill = focused ? select_back_color : select_back_color_inactive;
  const COLORREF hot_fill = record->hot_item == record->selected ? hot_select_back_color : hot_back_color;
  const COLORREF plain_text =
      c->style && !(c->style->text_color & gdi_object::NO_COLOR) ? c->style->text_color : text_color;

  // The item column and where its texts are aligned.
  const int column_left = left + 2, column_right = right - LIST_BAR;
  const uint32_t align = c->style ? c->style->align_bits & ALIGN_MASK : 0;
  int text_x = column_left, text_align = TA_LEFT_;
  if (align == ALIGN_CENTER) text_x = column_left + (column_right - column_left) / 2, text_align = TA_CENTER_;
  else if (align == ALIGN_RIGHT) text_x = right - 16, text_align = TA_RIGHT_;
  gdi->text_set_align(text_align);

  record->top_item = std::clamp(record->top_item, 0, std::max(count - 1, 0));
  int y = top;
  for (int i = record->top_item; i < count && y + 1 < bottom; ++i, y += item_height) {
    RECT item{column_left, y + 1, column_right, std::min(bottom, y + 1 + item_height)};
    const bool selected = i == record->selected, hot = i == record->hot_item;
    if (selected) gdi->fill_rect(&item, hot ? hot_fill : select_fill);
    else if (hot) gdi->fill_rect(&item, hot_fill);
    gdi->text_set_color(selected ? select_text_color : plain_text);
    if (*items[static_cast<size_t>(i)]) {
      std::string text = items[static_cast<size_t>(i)];
      gdi->text_draw_utf(text_x + 1, y + 1, text.data(), static_cast<int>(text.size()), &item, ETO_CLIPPED, nullptr);
    }
    int result = add_region(item, DC_REGION_LIST_ITEM, i, object, c->row, c->column);
    if (result < 0) return result;
  }
  gdi->text_set_align(TA_LEFT_);

  // The scroll bar: arrows, the light left edge, and the thumb with its page
  // areas once the items outnumber the rows shown.
  if (item_height <= 0) item_height = 1;
  record->visible_lines = static_cast<uint32_t>(std::max(bottom - top, 0) / item_height);
  const int visible = static_cast<int>(record->visible_lines);
  RECT bar{right - LIST_BAR, top + 1, right, bottom};
  if (bar.bottom <= bar.top || bar.left < left) return 0;
  gdi->fill_rect(&bar, system_color(0, 0xC8C8C8));
  RECT up{bar.left, bar.top, bar.right, bar.top + LIST_BAR},
      down{bar.left, bar.bottom - LIST_BAR, bar.right, bar.bottom};
  gdi->draw_windows_control(DFC_SCROLL, DFCS_SCROLLUP | (pressed(DC_REGION_SCROLL_UP) ? DWORD(DFCS_PUSHED) : 0), &up);
  int result = add_region(up, DC_REGION_SCROLL_UP, 0, object, c->row, c->column);
  if (result < 0) return result;
  gdi->draw_windows_control(DFC_SCROLL, DFCS_SCROLLDOWN | (pressed(DC_REGION_SCROLL_DOWN) ? DWORD(DFCS_PUSHED) : 0), &down);
  if ((result = add_region(down, DC_REGION_SCROLL_DOWN, 0, object, c->row, c->column)) < 0) return result;
  gdi->line(bar.left, bar.top, bar.left, bar.bottom - 1, 1, system_color(22, 0xE0E0E0));
  const int bar_height = bar.bottom - bar.top;
  if (bar_height > 3 * LIST_BAR && count > visible) {
    const double share = std::min(1.0, static_cast<double>(record->top_item) / static_cast<double>(count - visible));
    const int k = static_cast<int>(share * (bar_height - 3 * LIST_BAR));
    RECT thumb{bar.left, up.bottom + k, bar.right, up.bottom + k + LIST_BAR};
    const COLORREF dark = system_color(21, 0x404040);
    if (k > 0) {
      RECT page{bar.left, up.bottom, bar.right, thumb.top};
      if (pressed(DC_REGION_PAGE_UP)) gdi->fill_rect(&page, dark);
      if ((result = add_region(page, DC_REGION_PAGE_UP, 0, object, c->row, c->column)) < 0) return result;
    }
    if (thumb.bottom < down.top) {
      RECT page{bar.left, thumb.bottom, bar.right, down.top};
      if (pressed(DC_REGION_PAGE_DOWN)) gdi->fill_rect(&page, dark);
      if ((result = add_region(page, DC_REGION_PAGE_DOWN, 0, object, c->row, c->column)) < 0) return result;
    }
    gdi->draw_windows_control(DFC_BUTTON, DFCS_BUTTONPUSH | (pressed(DC_REGION_THUMB) ? DWORD(DFCS_PUSHED) : 0), &thumb);
    if ((result = add_region(thumb, DC_REGION_THUMB, 0, object, c->row, c->column)) < 0) return result;
  }
  return 0;
}

int data_control::paint_list_box(dcp_paint_s* c) {
  if (!(c->cell.control_data & DS_CD_OBJECT_FLAG)) return 0;
  gdi_object* gdi = paint_gdi;
  gdi->set_background_mode(TRANSPARENT);
  if (HFONT font_of_style = paint_font(c->cell.style_index)) gdi->set_font(font_of_style);
  const int object = static_cast<int>(c->cell.control_data & DS_CD_OBJECT_INDEX_MASK);
  ds_object_s* record = nullptr;
  char* text = nullptr;
  int result = sheet->object_get_list_box(object, &record, &text);
  if (result < 0) return result;
  std::vector<const char*> items;
  segment_items(record, text, &items);
  record->flags |= HAS_BAR | WIDENS;
  record->x = c->rect.left, record->y = c->rect.top;
  record->width = c->rect.right - c->rect.left, record->height = c->rect.bottom - c->rect.top;
  const int wanted = widest_item(gdi, items) + 4 + LIST_BAR;
  if (record->width < wanted) {
    c->rect.right = std::min(c->rect.left + wanted, static_cast<int>(sheet_area.right - sheet_area.left));
    record->width = c->rect.right - c->rect.left;
  }
  return paint_list(c, record, items, object, c->rect.bottom);
}

int data_control::paint_combo_box(dcp_paint_s* c) {
  gdi_object* gdi = paint_gdi;
  gdi->set_background_mode(TRANSPARENT);
  if (HFONT font_of_style = paint_font(c->cell.style_index)) gdi->set_font(font_of_style);
  if (!drop_items) drop_items = std::make_unique<mem_object>();
  if (drop_list.column != c->column || drop_list.row != c->row) {
    int result = data_sheet::object_load_list_memory(c->cell.attributes, drop_items.get());
    if (result < 0) return result;
    const int count = drop_items->is_allocated() ? drop_items->acd.index_used[0] : 0;
    drop_list.item_count = static_cast<uint32_t>(count);
    drop_list.column = c->column;
    drop_list.row = c->row;
    drop_list.top_item = 0;
    drop_list.hot_item = -1;
    drop_list.visible_lines = static_cast<uint32_t>(count > MAX_DROP_ROWS - 1 ? MAX_DROP_ROWS : std::max(count, 1));
  }
  drop_list.type = DS_OBJECT_LIST_BOX;
  drop_list.selected = data_sheet::object_find_item_in_list_box(c->cell.text, drop_items.get());
  std::vector<const char*> items;
  memory_items(drop_items.get(), &items);

  // Over the cell, widened to its longest item, cut at the sheet area less
  // the column legend.
  const int area_width = sheet_area.right - sheet_area.left;
  const int area_bottom = sheet_area.bottom - sheet_area.top - (column_header_window ? column_legend_height : 0);
  RECT list = c->rect;
  const int wanted = widest_item(gdi, items) + 4 + LIST_BAR;
  if (list.right - list.left < wanted) list.right = std::min(list.left + wanted, area_width);
  list.bottom = std::min(list.top + list_item_height(c) * static_cast<int>(drop_list.visible_lines) + 2, area_bottom);
  if (list.bottom <= list.top || list.right <= list.left) return 0;
  drop_list.flags |= HAS_BAR | WIDENS;
  drop_list.x = list.left, drop_list.y = list.top;
  drop_list.width = list.right - list.left, drop_list.height = list.bottom - list.top;

  const COLORREF back =
      c->style && !(c->style->background_color & gdi_object::NO_COLOR) ? c->style->background_color : background_color;
  gdi->fill_rect(&list, back);
  const COLORREF frame = system_color(21, 0x404040);
  gdi->line(list.left, list.top, list.right - 1, list.top, 1, frame);
  gdi->line(list.right - 1, list.top, list.right - 1, list.bottom - 1, 1, frame);
  gdi->line(list.right - 1, list.bottom - 1, list.left, list.bottom - 1, 1, frame);
  gdi->line(list.left, list.bottom - 1, list.left, list.top, 1, frame);
  return paint_list(c, &drop_list, items, -2, list.bottom);
}

int data_control::create_list_object(ds_measure_cell_s* measure, int row, int column) {
  return sheet->create_list_object(measure, row, column);
}

int data_control::clean_up_object_references() {
  if (!sheet->has_objects()) return 0;
  if (paint_lock_count > 0) {
    grid_flags |= DC_DIRTY_OBJECTS_OUTSTANDING;
    return 0;
  }
  return sheet->object_clean_up_references();
}
