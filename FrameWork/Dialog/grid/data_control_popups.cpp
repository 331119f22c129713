// The grid's pop-up menus (cells, column and row headings, the corner),
// opened by the right button, the context-menu key and the heading windows,
// either tracked for the application as usual or, in notification mode,
// announced and their chosen command sent to the parent; the right
// button's release; and the mouse wheel.
#include <algorithm>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/grid_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using namespace grid_detail;

namespace {

constexpr uint32_t NOTIFY_CELL = 1, NOTIFY_ROW = 2, NOTIFY_COLUMN = 4, NOTIFY_CORNER = 8;
constexpr int FIRST_COMMAND = 100;
constexpr UINT FORWARDED_WHEEL = 2308;
constexpr WPARAM SB_LINELEFT_ = 0, SB_LINERIGHT_ = 1, SB_PAGELEFT_ = 2, SB_PAGERIGHT_ = 3;

}  // namespace

int data_control::present_menu(HMENU menu, uint32_t bit, int code, const POINT* at) {
  if (!(popup_notify & bit)) return menu_static::present_popup_menu(menu, at, 0, nullptr) < 0 ? ERROR_CONDITION : 0;
  notify_parent(code, -1);
  int chosen = menu_static::present_popup_menu(menu, at, 3, hwnd);
  if (chosen >= FIRST_COMMAND) notify_parent(chosen, -1);
  return 0;
}

LRESULT data_control::right_button_down_message(wm_packet_s* p) {
  if (is_paint_lockout()) return 0;
  click_data.message = p->message;
  close_dropped_combo();
  const int x = GET_X_LPARAM(p->lparam), y = GET_Y_LPARAM(p->lparam);
  int column = 0, row = 0;
  translate_position(x, y, &column, &row);
  resolve_merged(row, &column);
  POINT screen{x, y};
  ClientToScreen(hwnd, &screen);
  click_data.mc_x = x, click_data.mc_y = y, click_data.ms_x = screen.x, click_data.ms_y = screen.y;
  click_data.r_x = row, click_data.c_x = column, click_data.cc = 1;
  pass_view_activity();
  if (GetFocus() != hwnd) SetFocus(hwnd);
  if (selection.empty()) {
    click_single(row, column, 1);
    notify_parent(DCN_SELECT_CHANGE, -1);
  } else if (!is_cell_selected(row, column)) {
    select_reset();
    caret_row = anchor_row = row;
    caret_column = anchor_column = column;
    click_single(row, column, 0);
    notify_parent(DCN_SELECT_CHANGE, -1);
  }
  click_data.sk_flag = key(VK_SHIFT), click_data.ck_flag = key(VK_CONTROL), click_data.ak_flag = key(VK_MENU);
  if (cell_popup) present_menu(cell_popup, NOTIFY_CELL, DCN_POPUP_MENU_CELL, nullptr);
  return 0;
}

LRESULT data_control::right_button_up_message(wm_packet_s*) {
  if (is_paint_lockout()) return 0;
  return notify_parent(DCN_RIGHT_CLICK, -1);
}

int data_control::heading_popup(int column) {
  if (!column_popup) return ERROR_SOFT;
  bool held = select_kind == DS_SELECT_COLUMNS &&
              std::any_of(selection.begin(), selection.end(), [column](const ds_select_s& s) {
                return s.row == 0 && (column == -1 || s.column == column);
              });
  if (!held) select_column_toggle(column);
  return present_menu(column_popup, NOTIFY_COLUMN, DCN_POPUP_MENU_COLUMN, nullptr);
}

int data_control::row_popup_menu(int row) {
  if (!row_popup) return ERROR_SOFT;
  bool held = select_kind == DS_SELECT_ROWS &&
              std::any_of(selection.begin(), selection.end(), [row](const ds_select_s& s) {
                return s.column == 0 && (row == -1 || s.row == row);
              });
  if (!held) select_row_toggle(row);
  return present_menu(row_popup, NOTIFY_ROW, DCN_POPUP_MENU_ROW, nullptr);
}

int data_control::corner_popup_menu() {
  if (!corner_popup) return ERROR_SOFT;
  select_all();
  return present_menu(corner_popup, NOTIFY_CORNER, DCN_POPUP_MENU_CORNER, nullptr);
}

// A point by the caret cell for the context-menu key.
POINT data_control::caret_menu_point() const {
  POINT at{};
  if (sheet->has_row_array()) at.y = row_top(caret_row) + row_height(caret_row) - row_top(viewport.top_row);
  else at.y = (caret_row - viewport.top_row + 1) * sheet->default_row_height;
  if (sheet->has_column_array() && caret_column < static_cast<int>(sheet->column_store().size())) {
    const auto& columns = sheet->column_store();
    int first = std::clamp(viewport.first_column, 0, static_cast<int>(columns.size()) - 1);
    at.x = columns[static_cast<size_t>(caret_column)].x_position + columns[static_cast<size_t>(caret_column)].width -
           columns[static_cast<size_t>(first)].x_position;
  } else {
    at.x = client_width / 2 - client_width / 6;
  }
  if (row_header_window) at.x += row_legend_width;
  if (column_header_window) at.y += column_legend_height;
  if (at.x < 0 || at.y < 0 || at.x > client_width || at.y > client_height)
    at = POINT{client_width / 2 - client_width / 6, client_height / 2 - client_height / 6};
  return at;
}

LRESULT data_control::context_menu_message(wm_packet_s*) {
  close_dropped_combo();
  POINT at = caret_menu_point();
  POINT screen = at;
  ClientToScreen(hwnd, &screen);
  if (cell_popup) {
    present_menu(cell_popup, NOTIFY_CELL, DCN_POPUP_MENU_CELL, &screen);
    return 0;
  }
  click_data.message = WM_CONTEXTMENU;
  click_data.mc_x = at.x, click_data.mc_y = at.y, click_data.ms_x = screen.x, click_data.ms_y = screen.y;
  click_data.r_x = caret_row, click_data.c_x = caret_column, click_data.cc = 0;
  notify_parent(DCN_CONTEXT_MENU_KEY, -1);
  return 0;
}

LRESULT data_control::mouse_wheel_move_message(wm_packet_s* p) {
  const int distance = static_cast<int16_t>((p->wparam >> 16) & 0xFFFF);
  if (wheel_mode == 1) {
    POINT at{GET_X_LPARAM(p->lparam), GET_Y_LPARAM(p->lparam)};
    RECT window{};
    GetWindowRect(hwnd, &window);
    if (!PtInRect(&window, at)) {
      SendMessageA(parent_window, FORWARDED_WHEEL, p->wparam, p->lparam);
      return 0;
    }
  }
  const bool up = distance >= 120, down = distance <= -120;
  const bool control = key(VK_CONTROL), shift = key(VK_SHIFT);
  if (shift) {
    if (!up && !down) return 0;
    if (control) {
      SendMessageA(hwnd, WM_HSCROLL, up ? SB_PAGELEFT_ : SB_PAGERIGHT_, 0);
    } else {
      for (int i = 0; i < 2; ++i) SendMessageA(hwnd, WM_HSCROLL, up ? SB_LINELEFT_ : SB_LINERIGHT_, 0);
    }
    return 0;
  }
  if (drop_column != -1 && drop_row != -1) {
    // Over the open drop-down the wheel moves its list, a short turn upward too.
    POINT at{GET_X_LPARAM(p->lparam), GET_Y_LPARAM(p->lparam)};
    ScreenToClient(hwnd, &at);
    RECT list = list_window_rect(drop_list);
    if (PtInRect(&list, at)) {
      if (distance >= -119) {
        if (drop_list.top_item > 0) list_scroll(-2, -1);
      } else {
        list_scroll(-2, 1);
      }
      return list_box_wheel_track();
    }
  }
  if (!up && !down) return 0;
  if (control) {
    SendMessageA(hwnd, WM_VSCROLL, up ? SB_PAGEUP : SB_PAGEDOWN, 0);
    return 0;
  }
  if (down) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    bool bar = vscroll_window ? GetScrollInfo(vscroll_window, SB_CTL, &info) != 0
                              : (in_dialog() && GetScrollInfo(hwnd, SB_VERT, &info) != 0);
    if (bar && info.nPos + static_cast<int>(info.nPage) >= info.nMax) return 0;
  }
  for (int i = 0; i < 2; ++i) SendMessageA(hwnd, WM_VSCROLL, up ? SB_LINEUP : SB_LINEDOWN, 0);
  return 0;
}
