// The caret, bringing cells into view, the frame's position notice and the
// linked page view of the same document.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/win/caret.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// What a page view answers to WM_GET_WINDOW_TYPE.
constexpr LRESULT TV_PAGE_VIEW_TYPE = 0x20401060;
// Reaching this index latches link_search_failed, after which sync_linked_view gives up at its
// first test.
constexpr int TV_PARTNER_SEARCH_LIMIT = 512;

}  // namespace

int text_view::scroll_out_bits(int column, int line) const {
  int bits = 0;
  if (line < view_area.top_line) bits |= TV_OUT_ABOVE;
  else if (line >= view_area.bottom_line) bits |= TV_OUT_BELOW;
  if (column < view_area.left_column) bits |= TV_OUT_LEFT;
  else if (column > view_area.right_column) bits |= TV_OUT_RIGHT;
  return bits;
}

void text_view::repaint() {
  InvalidateRect(own_window, nullptr, TRUE);
  UpdateWindow(own_window);
}

void text_view::invalidate() { InvalidateRect(own_window, nullptr, FALSE); }

// A null insert_state counts as inserting and gives the thin caret; only a stored zero gives one a
// full cell wide.
int text_view::caret_width() const {
  if (insert_state == nullptr || *insert_state != 0) return char_width / 3;
  return char_width;
}

// notify_position has to come first because it may clamp caret_column and caret_line, from which
// the pixel position is computed. An existing caret is only moved, so a new width or line height
// takes effect once hide_caret has destroyed it.
void text_view::show_caret() {
  // 1.
  notify_position();
  // 2.
  int offset = caret_column - view_area.left_column;
  // A caret scrolled off to the left would land on the sidebar, so it is pushed out of the window
  // instead: sidebar 40 and char_width 8 give offset -10 and x = 40 - 80 - 1 + 4 = -37.
  if (caret_column < view_area.left_column) offset = char_width > 0 ? -2 * (sidebar_width / char_width) : -2;
  const int x = sidebar_width + char_width * offset - std::max(char_width / 8, 1) + 4;
  const int y = line_height * (caret_line - view_area.top_line) + 2;
  // 3.
  if (caret_state != 0) {
    SetCaretPos(x, y);
  } else {
    CreateCaret(own_window, nullptr, caret_width(), line_height);
    SetCaretPos(x, y);
    ShowCaret(own_window);
  }
  // 4.
  if (link_visible) sync_linked_view(-1, -1, 1);
  caret_state = 1;
}

void text_view::hide_caret() {
  if (caret_state == 1 || caret_state == 2) {
    HideCaret(own_window);
    DestroyCaret();
  }
  caret_state = 0;
}

void text_view::update_caret_if_focused() {
  if (!(window_flags & TVW_FOCUSED)) return;
  show_caret();
}

// Returns a relative shift. A column that fits with the view at column 0 brings the view home,
// even if only the line was out. Otherwise, column 100 with left_column 120 and margin 8 gives
// -28, so the left edge becomes 92; column 200 with right_column 180 gives 22, so the right edge
// becomes 202.
int text_view::horizontal_shift(int column, int bits, int left_margin) const {
  if (column < visible_columns - 5) return -view_area.left_column;
  if (bits & TV_OUT_LEFT) return column - view_area.left_column - left_margin;
  if (bits & TV_OUT_RIGHT) return column - view_area.right_column + 2;
  return 0;
}

// Takes absolute positions, in 64 bits so that callers' sums can't wrap before the clamp. The
// caret is taken down before the repaint and made again afterwards, since its pixel position
// depends on the new origin.
void text_view::apply_shift(int64_t top, int64_t left) {
  view_area.top_line = static_cast<int>(std::clamp<int64_t>(top, 0, INT32_MAX));
  view_area.left_column = static_cast<int>(std::clamp<int64_t>(left, 0, INT32_MAX));
  view_area.bottom_line = view_area.top_line + visible_lines;
  view_area.right_column = view_area.left_column + visible_columns;
  reset_scroll_bars(false);
  const bool shown = caret_state != 0;
  if (shown) hide_caret();
  repaint();
  if (shown) show_caret();
}

// Returns the out bits as they were before scrolling, so 0 tells the caller that nothing moved. A
// null cell, or -1 in either coordinate, stands for the caret.
int text_view::scroll_into_view(const tv_position_s* cell) {
  int column = caret_column, line = caret_line;
  if (cell != nullptr && cell->column != -1 && cell->line != -1) {
    column = cell->column;
    line = cell->line;
  }
  // 1.
  const int bits = scroll_out_bits(column, line);
  if (bits == 0 || client_width <= 0 || client_height <= 0) {
    // Without a scroll apply_shift doesn't run, so its repaint has to be made up for here.
    if ((edit_flags & TVE_CARET_HIGHLIGHT) && select_mode == 0) repaint();
    return 0;
  }
  // 2, 3.
  int64_t down = 0;
  if (bits & TV_OUT_BELOW) down = static_cast<int64_t>(line) - view_area.bottom_line + 3;
  else if (bits & TV_OUT_ABOVE) down = static_cast<int64_t>(line) - view_area.top_line;
  const int64_t across = horizontal_shift(column, bits, 8);
  // 4.
  apply_shift(view_area.top_line + down, view_area.left_column + across);
  return bits;
}

void text_view::scroll_to_caret(int lines_above) {
  const int bits = scroll_out_bits(caret_column, caret_line);
  if (bits == 0 || client_width <= 0 || client_height <= 0) return;
  apply_shift(static_cast<int64_t>(caret_line) - lines_above,
              view_area.left_column + static_cast<int64_t>(horizontal_shift(caret_column, bits, 0)));
}

// Only whole cells count: client width 800 with sidebar 36 and char_width 8 gives 760 / 8 = 95
// columns. Zero font metrics give empty ranges instead of a division by zero.
void text_view::recalc_layout() {
  visible_lines = line_height > 0 ? client_height / line_height : 0;
  const int text_width = std::max(client_width - sidebar_width - 4, 0);
  visible_columns = char_width > 0 ? text_width / char_width : 0;
  view_area.bottom_line = view_area.top_line + visible_lines;
  view_area.right_column = view_area.left_column + visible_columns;
  reset_scroll_bars(true);
  repaint();
}

// Besides reporting, this pulls the caret back into the document, but only once the frame checks
// have passed.
void text_view::notify_position() {
  dll_control_s* record = textview::app();
  if (record == nullptr || record->hwFrame == nullptr || (window_flags & TVW_NO_FRAME_NOTICES)) return;
  const int lines = line_total();
  if (caret_line >= lines && caret_line != 0) caret_line = lines > 0 ? lines - 1 : 0;
  if (caret_line < 0) caret_line = 0;
  const bool tabbed = document != nullptr && document->is_tabbed();
  if (document != nullptr && caret_line < lines) {
    int length = 0;
    if (tabbed) {
      if (document->get_realized_data_size(caret_line, &length) < 0) length = TV_LAST_COLUMN;
    } else {
      const char* text = nullptr;
      if (document->read_line_in_place(caret_line, &text, &length) < 0) length = TV_LAST_COLUMN;
    }
    if (caret_column > length) caret_column = length;
  }
  if (caret_column < 0) caret_column = 0;
  // Positions go out counted from 1. The middle entry is the native column, filled for tabbed
  // documents only, and falls back to the displayed column if the conversion fails.
  int32_t notice[3] = {caret_column + 1, 0, caret_line + 1};
  if (tabbed) {
    int native = caret_column;
    notice[1] = document->realized_to_native_position(caret_line, caret_column, &native) < 0 ? caret_column + 1
                                                                                             : native + 1;
  }
  SendMessageA(record->hwFrame, WM_POSITION_NOTIFY, tabbed ? 1 : 0, reinterpret_cast<LPARAM>(notice));
  SendMessageA(record->hwFrame, WM_UPDATE_RIBBON_AVAILABILITY, 0, 0);
}

// Both coordinates are checked before any field changes, so a rejected position leaves the old
// marker as it was.
int text_view::set_marker_position(int column, int line) {
  if (column == -1 || line == -1) {
    marker_shown = 0;
    return 0;
  }
  if (column < 0 || column > TV_LAST_COLUMN) return static_cast<int>(TV_BAD_COLUMN);
  if (line < 0 || line >= line_total()) return static_cast<int>(TV_BAD_LINE);
  marker_line = line;
  marker_column = column;
  marker_shown = 1;
  return 0;
}

int text_view::show_font_size_status() {
  dll_control_s* record = textview::app();
  if (record == nullptr || record->sb_set_status == nullptr) return 0;
  char text[64];
  // font_size is in tenths of a point: 105 shows as 10.5pt.
  std::snprintf(text, sizeof text, "Font Size Set to %2.1fpt", font_size / 10.0);
  record->sb_set_status(text);
  return 0;
}

// Mode 1 sends the selection and position; any other mode only resets the partner's marker and
// needs no focus.
int text_view::sync_linked_view(int column, int line, int mode) {
  // 1.
  if (link_search_failed) return 0;
  // 2.
  if (linked_page_view == nullptr) {
    if (parent_window == nullptr || parent_window == own_window) return 0;
    for (int index = 0;; ++index) {
      if (index == TV_PARTNER_SEARCH_LIMIT) {
        link_search_failed = 1;
        return 0;
      }
      auto view = reinterpret_cast<HWND>(SendMessageA(parent_window, WM_MDI_GET_VIEW_HANDLE, index, 0));
      // A null or negative answer ends this search without latching the failure, so the next call
      // searches again.
      if (view == nullptr || static_cast<int32_t>(reinterpret_cast<intptr_t>(view)) < 0) return 0;
      if (view == own_window) continue;
      if (SendMessageA(view, WM_GET_WINDOW_TYPE, 0, 0) == TV_PAGE_VIEW_TYPE) {
        linked_page_view = view;
        link_mode = 7;
        SendMessageA(view, TVM_LINK, 7, reinterpret_cast<LPARAM>(edit_window));
        break;
      }
    }
  }
  // 3.
  if (!link_visible) return 0;
  if (mode != 1) {
    SendMessageA(linked_page_view, WM_EDIT_SET_MARKER_POS, 0, 0);
    return 0;
  }
  // 4.
  if (column == -1) column = caret_column;
  if (line == -1) line = caret_line;
  // This focus test also stops the call made through show_caret while wm_setfocus has not yet set
  // TVW_FOCUSED.
  if (line >= line_total() || !(window_flags & TVW_FOCUSED)) return 0;
  // 5. The selection, in native columns, goes first.
  if (select_mode != EDO_NOT_SELECTED) {
    const int count = std::max(select_area_count, 1);
    // The conversion to native columns works in place, so it gets a copy and the view's own areas
    // keep their displayed columns.
    std::vector<edx_select_s> copy;
    try {
      copy.assign(areas(), areas() + count);
    } catch (const std::bad_alloc&) {
      return ERROR_MEMORY;
    }
    if (document != nullptr && document->is_tabbed()) document->realized_to_native_position(copy.data(), count);
    tv_linked_selection_s record{copy.data(), select_area_count, select_mode, select_sub_mode, 1, 0};
    SendMessageA(linked_page_view, TVM_PARTNER_SELECTION, reinterpret_cast<WPARAM>(&record),
                 reinterpret_cast<LPARAM>(edit_window));
  }
  // 6. The page view works in native columns.
  int native = column;
  if (document != nullptr && document->is_tabbed()) document->realized_to_native_position(line, column, &native);
  tv_position_s record{native, line};
  SendMessageA(linked_page_view, TVM_PARTNER_POSITION, reinterpret_cast<WPARAM>(&record),
               reinterpret_cast<LPARAM>(edit_window));
  return 0;
}

// A position with -1 clears the marker and leaves the caret alone; other invalid positions return
// their error before anything moves.
LRESULT text_view::position_from_partner(const tv_position_s* position) {
  if (position == nullptr) return TV_BAD_POINTER;
  const int marked = set_marker_position(position->column, position->line);
  if (marked < 0) return marked;
  if (position->column >= 0 && position->line >= 0) {
    // The target is passed explicitly because the caret fields still hold the old cell. When no
    // scroll happened, the repaint is done here.
    if (scroll_into_view(position) == 0) repaint();
    caret_column = position->column;
    caret_line = position->line;
    update_caret_if_focused();
  }
  return TV_HANDLED;
}

void text_view::wm_setfocus() {
  if (caret_state != 0) notify_position();
  else show_caret();
  window_flags |= TVW_FOCUSED;
  if (parent_window != nullptr && parent_window != own_window)
    SendMessageA(parent_window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(own_window), EN_SETFOCUS),
                 reinterpret_cast<LPARAM>(edit_window));
  // marker_shown is tested before it is cleared; invalidate only queues painting, which then finds
  // it already 0.
  if (select_mode != 0 || marker_shown) invalidate();
  marker_shown = 0;
  if (!(window_flags & TVW_NO_FRAME_NOTICES)) {
    notify_position();
    // Sent again now that TVW_FOCUSED is set, which sync_linked_view requires in mode 1.
    sync_linked_view(-1, -1, 1);
  }
}

void text_view::wm_killfocus() {
  hide_caret();
  window_flags &= ~TVW_FOCUSED;
  if (parent_window != nullptr && parent_window != own_window)
    SendMessageA(parent_window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(own_window), EN_KILLFOCUS),
                 reinterpret_cast<LPARAM>(edit_window));
  if (select_mode != 0) invalidate();
  if (!(window_flags & TVW_NO_FRAME_NOTICES)) sync_linked_view(0, 0, 0);
}
