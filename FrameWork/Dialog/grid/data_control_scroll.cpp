// The grid's client layout (heading windows and the sheet area), its
// scrolling by pixels over rows and columns, and the scroll bars: its own
// inside a dialog, else bars that its host lends it (message 2358).
// Inside a dialog its own bars (WS_VSCROLL, WS_HSCROLL) are scroll-bar
// children along its right and bottom edges, inside its frame: they take
// their room from the sheet area and send their requests to the grid.
#include <algorithm>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The horizontal requests share the vertical ones' numbers.
constexpr int SB_LINELEFT = 0, SB_LINERIGHT = 1, SB_PAGELEFT = 2, SB_PAGERIGHT = 3, SB_LEFT = 6, SB_RIGHT = 7;

int clamp_floor(int64_t value, int64_t limit) { return static_cast<int>(std::max<int64_t>(0, std::min(value, limit))); }

}  // namespace

int data_control::total_row_height() const {
  if (sheet->has_row_array()) return static_cast<int>(sheet->sheet_height);
  return static_cast<int>(std::min<int64_t>(int64_t(sheet->row_count) * sheet->default_row_height, INT32_MAX));
}

int data_control::total_column_width() const { return static_cast<int>(std::min<uint32_t>(sheet->sheet_width, INT32_MAX)); }

int data_control::row_top(int row) const {
  if (sheet->has_row_array() && row >= 0 && row < static_cast<int>(sheet->row_store().size()))
    return static_cast<int>(sheet->row_store()[static_cast<size_t>(row)].position);
  return static_cast<int>(std::min<int64_t>(int64_t(row) * sheet->default_row_height, INT32_MAX));
}

int data_control::row_height(int row) const {
  if (sheet->has_row_array() && row >= 0 && row < static_cast<int>(sheet->row_store().size()))
    return sheet->row_store()[static_cast<size_t>(row)].height;
  return sheet->default_row_height;
}

void data_control::place_own_bars() {
  const bool vertical = (window_style & WS_VSCROLL) != 0, horizontal = (window_style & WS_HSCROLL) != 0;
  auto make = [this](DWORD kind) {
    return CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | kind, 0, 0, 0, 0, hwnd, nullptr, instance,
                           nullptr);
  };
  if (vertical && !vscroll_window) vscroll_window = make(SBS_VERT);
  if (horizontal && !hscroll_window) hscroll_window = make(SBS_HORZ);
  const int inset = ((window_style & WS_BORDER) || (window_ex_style & WS_EX_CLIENTEDGE)) ? 1 : 0;
  const int across = vertical && vscroll_window ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  const int high = horizontal && hscroll_window ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  const int right = std::max(client_width - inset, inset), bottom = std::max(client_height - inset, inset);
  if (across) MoveWindow(vscroll_window, right - across, inset, across, std::max(bottom - inset - high, 0), TRUE);
  if (high) MoveWindow(hscroll_window, inset, bottom - high, std::max(right - inset - across, 0), high, TRUE);
  client_width = std::max(right - across, 0);
  client_height = std::max(bottom - high, 0);
}

int data_control::window_size_set(int height, int width) {
  if (in_dialog() && (window_style & (WS_VSCROLL | WS_HSCROLL))) {
    // The bars' room is the sheet's no longer.
    const int full_width = client_width, full_height = client_height;
    place_own_bars();
    height -= full_height - client_height;
    width -= full_width - client_width;
  }
  view_height = height;
  view_width = width;
  if (sheet->sheet_width == 0) sheet->sheet_width = static_cast<uint32_t>(std::max(client_width, 0));
  sheet_area = RECT{0, 0, client_width, client_height};
  if (column_header_window) {
    view_height -= column_legend_height;
    sheet_area.top = column_legend_height;
  }
  if (row_header_window) {
    view_width -= row_legend_width;
    sheet_area.left = row_legend_width;
  }
  if (sheet_area.top >= client_height) sheet_area.bottom = sheet_area.top + 1;
  if (sheet_area.left >= client_width) sheet_area.right = sheet_area.left + 1;
  if (corner_window) {
    MoveWindow(corner_window, 0, 0, row_header_window ? row_legend_width : 0,
               column_header_window ? column_legend_height : 0, TRUE);
  }
  if (column_header_window)
    MoveWindow(column_header_window, sheet_area.left, 0, sheet_area.right - sheet_area.left, column_legend_height, FALSE);
  if (row_header_window)
    MoveWindow(row_header_window, 0, sheet_area.top, row_legend_width, sheet_area.bottom - sheet_area.top, FALSE);
  int row_step = std::max(sheet->default_row_height, 1);
  rows_in_view = (sheet_area.bottom - sheet_area.top) / row_step + 1;
  viewport.bottom_row = bottom_row_from(viewport.top_row);
  viewport.last_column = sheet->column_count;
  scrollbar_update(1);
  InvalidateRect(hwnd, nullptr, FALSE);
  return 0;
}

// The row after the last one that is at least partly visible from `top`.
int data_control::bottom_row_from(int top) const {
  if (!row_paint_list_made || !sheet->has_row_array()) return top + rows_in_view;
  int left = sheet_area.bottom - sheet_area.top, row = std::max(top, 0);
  for (; row < sheet->row_count && left >= 1; ++row)
    if (!sheet->is_row_hidden(row)) left -= row_height(row);
  return row;
}

int data_control::size_update_viewport_size() {
  RECT client{};
  GetClientRect(hwnd, &client);
  wm_packet_s size{hwnd, WM_SIZE, 0, static_cast<LPARAM>((client.bottom << 16) | (client.right & 0xFFFF)), nullptr,
                   0, 0, 0};
  size.lparam32 = static_cast<uint32_t>(size.lparam);
  window_size_set_message(&size);
  return 0;
}

LRESULT data_control::vertical_scroll_message(wm_packet_s* p) {
  const int code = static_cast<int>(p->wparam & 0xFFFF);
  const int step = sheet->default_row_height;
  int64_t position = viewport.v_position;
  switch (code) {
    case SB_LINEUP: position -= step; break;
    case SB_LINEDOWN: position += step; break;
    case SB_PAGEUP: position -= view_height; break;
    case SB_PAGEDOWN: position += view_height; break;
    case SB_THUMBTRACK: {
      SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
      if (vscroll_window) GetScrollInfo(vscroll_window, SB_CTL, &info);
      else if (in_dialog()) GetScrollInfo(hwnd, SB_VERT, &info);
      else return 0;
      position = info.nTrackPos;
      break;
    }
    case SB_TOP: position -= row_top(viewport.top_row); break;
    case SB_BOTTOM: position += int64_t(total_row_height()) - row_top(viewport.top_row); break;
    default: return 0;
  }
  viewport.v_position = clamp_floor(position, int64_t(total_row_height()) - view_height / 2);
  int top = 0;
  if (sheet->has_row_array() && row_paint_list_made) {
    top = sheet->find_row_index_by_depth(viewport.v_position);
  } else {
    top = viewport.v_position / std::max(step, 1);
    top = std::min(top, sheet->row_count + scroll_extra_rows - rows_in_view);
  }
  viewport.top_row = std::max(top, 0);
  viewport.bottom_row = viewport.top_row + rows_in_view;
  after_scroll();
  return 0;
}

LRESULT data_control::horizontal_scroll_message(wm_packet_s* p) {
  const int code = static_cast<int>(p->wparam & 0xFFFF);
  int64_t position = viewport.h_position;
  switch (code) {
    case SB_LINELEFT: position -= 10; break;
    case SB_LINERIGHT: position += 10; break;
    case SB_PAGELEFT: position -= view_width; break;
    case SB_PAGERIGHT: position += view_width; break;
    case SB_THUMBTRACK: {
      SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
      if (hscroll_window) GetScrollInfo(hscroll_window, SB_CTL, &info);
      else if (in_dialog()) GetScrollInfo(hwnd, SB_HORZ, &info);
      else return 0;
      position = info.nTrackPos;
      break;
    }
    case SB_LEFT: position = 0; break;
    case SB_RIGHT: position = total_column_width(); break;
    default: return 0;
  }
  viewport.h_position = clamp_floor(position, int64_t(total_column_width()) + scroll_extra_width - view_width);
  after_scroll();
  return 0;
}

// What every scroll ends with: the dropped list closes, the window and the
// bars follow, the sheet's view callback hears of it, the editor moves.
void data_control::after_scroll() {
  close_dropped_combo();
  InvalidateRect(hwnd, nullptr, FALSE);
  scrollbar_update(0);
  pass_view_activity();
  if (edit_window) edit_control_reposition();
}

int data_control::update_scrollbar() { return scrollbar_update(1); }

int data_control::scrollbar_update(int full) {
  if (is_paint_lockout()) return 0;
  if (full && !vscroll_window && !hscroll_window && !in_dialog() && parent_window) {
    auto lent = [this](WPARAM which) -> HWND {
      LRESULT answer = SendMessageA(parent_window, 2358, which, reinterpret_cast<LPARAM>(owner_window));
      auto window = reinterpret_cast<HWND>(answer);
      return answer > 0 && IsWindow(window) ? window : nullptr;
    };
    vscroll_window = lent(1);
    hscroll_window = lent(0);
    size_box_window = lent(16);
  }
  auto write = [full](HWND control, HWND self, int bar, int maximum, int page, int position) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS | (full ? SIF_RANGE | SIF_PAGE : 0u), 0, maximum,
                    static_cast<UINT>(std::max(page, 0)), position, 0};
    if (control) SetScrollInfo(control, SB_CTL, &info, TRUE);
    else if (self) SetScrollInfo(self, bar, &info, TRUE);
  };
  const bool own = in_dialog();
  int v_maximum = std::max(scroll_extra_rows, scroll_extra_rows + total_row_height() - view_height / 3);
  write(vscroll_window, own && (window_style & WS_VSCROLL) ? hwnd : nullptr, SB_VERT, v_maximum, view_height / 2,
        viewport.v_position);
  write(hscroll_window, own && (window_style & WS_HSCROLL) ? hwnd : nullptr, SB_HORZ,
        total_column_width() + scroll_extra_width, view_width, viewport.h_position);
  if (column_header_window) SendMessageA(column_header_window, 3089, 0, viewport.h_position);
  viewport.top_row = std::min(viewport.top_row, sheet->row_count);
  viewport.bottom_row = std::min(viewport.bottom_row, sheet->row_count);
  if (row_header_window)
    SendMessageA(row_header_window, 3092, static_cast<WPARAM>(viewport.v_position), viewport.top_row);
  return 0;
}
