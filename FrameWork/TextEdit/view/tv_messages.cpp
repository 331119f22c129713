// The edit window's private messages, its scrolling and its scroll bars:
// the part of the window procedure that reads and moves the visible area,
// the caret position, the marker and the edit flags.
#include <algorithm>
#include <climits>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/strings/xstring_pointer.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_strings.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The lower bound is applied last and wins if the bounds cross. Callers compute in 64 bits and
// pass bounds that fit an int.
int clamp_int(int64_t value, int64_t low, int64_t high) {
  if (value > high) value = high;
  if (value < low) value = low;
  return static_cast<int>(value);
}

// A window a container answered with: null and negative codes are none.
HWND container_answer(LRESULT answer) {
  // The sign is tested on the low 32 bits, because the container's error codes are 32-bit values
  // that need not be negative as a 64-bit LRESULT.
  if (answer == 0 || static_cast<int32_t>(answer) < 0) return nullptr;
  return reinterpret_cast<HWND>(answer);
}

}  // namespace

int text_view::line_total() const { return document != nullptr ? document->line_count : 0; }

int text_view::widest_line() const {
  return document != nullptr && document->longest_line > 0 ? document->longest_line : 0;
}

// With ranges the page sizes and limits are sent too; without them just the positions, which is
// enough after a scroll. The container is asked for its bars on a call with ranges while the view
// has neither bar, so a view whose container had none to give asks again next time.
void text_view::reset_scroll_bars(bool ranges) {
  if (ranges && vertical_scroll_bar == nullptr && horizontal_scroll_bar == nullptr && parent_window != nullptr &&
      parent_window != own_window) {
    const auto self = reinterpret_cast<LPARAM>(own_window);
    vertical_scroll_bar = container_answer(SendMessageA(parent_window, WM_GET_CONTAINER_WINDOW, MDI_CODE_VSCROLL, self));
    horizontal_scroll_bar =
        container_answer(SendMessageA(parent_window, WM_GET_CONTAINER_WINDOW, MDI_CODE_HSCROLL, self));
    size_box = container_answer(SendMessageA(parent_window, WM_GET_CONTAINER_WINDOW, MDI_CODE_CORNER, self));
  }
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  if (vertical_scroll_bar != nullptr) {
    info.fMask = SIF_POS | (ranges ? SIF_RANGE | SIF_PAGE : 0u);
    info.nMin = 0;
    // A scroll bar stops at nMax - nPage + 1, so the 4 makes it agree with the limit in scroll:
    // 100 lines with 30 visible give 104 - 30 + 1 = 75, and scroll computes 100 - 30 + 5 = 75.
    info.nMax = line_total() + 4;
    info.nPage = static_cast<UINT>(visible_lines > 0 ? visible_lines : 0);
    info.nPos = view_area.top_line;
    SetScrollInfo(vertical_scroll_bar, SB_CTL, &info, TRUE);
  }
  if (horizontal_scroll_bar != nullptr) {
    info.fMask = SIF_POS | (ranges ? SIF_RANGE | SIF_PAGE : 0u);
    info.nMin = 0;
    // Doubled in 64 bits and then cut to the int range, so a very long line can't turn the limit
    // negative.
    info.nMax = clamp_int(2 * static_cast<int64_t>(widest_line()), 0, INT_MAX);
    info.nPage = static_cast<UINT>(visible_columns > 0 ? visible_columns : 0);
    info.nPos = view_area.left_column;
    SetScrollInfo(horizontal_scroll_bar, SB_CTL, &info, TRUE);
  }
}

// Computes a target from the request, clamps it, and then moves the opposite edge of the visible
// area along with it. Requests not listed return before anything changes.
int text_view::scroll(bool vertical, int request) {
  HWND bar = vertical ? vertical_scroll_bar : horizontal_scroll_bar;
  const int page = vertical ? visible_lines : visible_columns;
  // A reference into view_area: assigning to it below is what moves the view.
  int& first = vertical ? view_area.top_line : view_area.left_column;
  // 1.
  int64_t target = first;
  switch (request) {
    case SB_LINEUP: target = first - 1; break;
    case SB_LINEDOWN: target = first + 1; break;
    case SB_PAGEUP: target = static_cast<int64_t>(first) - page; break;
    case SB_PAGEDOWN: target = static_cast<int64_t>(first) + page; break;
    // The position is read from the bar itself, since the scroll message carries just 16 bits of
    // it and would wrap in documents of more than 65535 lines. Without a bar control, the window's
    // own standard bar is asked.
    case SB_THUMBTRACK: {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_TRACKPOS;
      const BOOL read = bar != nullptr ? GetScrollInfo(bar, SB_CTL, &info)
                                       : GetScrollInfo(own_window, vertical ? SB_VERT : SB_HORZ, &info);
      if (!read) return 0;
      target = info.nTrackPos;
      break;
    }
    case SB_TOP: target = 0; break;
    // Deliberately beyond the vertical limit; the clamp below brings it back to the last allowed
    // top line.
    case SB_BOTTOM: target = vertical ? line_total() : widest_line(); break;
    default: return 0;
  }
  // 2. Lines stop five past the last full page; columns at twice the widest line.
  if (vertical) {
    // A document shorter than the window gives a negative limit, which becomes 0: with 10 lines
    // and 30 visible the top line stays 0.
    first = clamp_int(target, 0, std::max<int64_t>(0, static_cast<int64_t>(line_total()) - visible_lines + 5));
    view_area.bottom_line = view_area.top_line + visible_lines;
  } else {
    first = clamp_int(target, 0, 2 * static_cast<int64_t>(widest_line()));
    view_area.right_column = view_area.left_column + visible_columns;
  }
  // 3.
  invalidate();
  reset_scroll_bars(false);
  update_caret_if_focused();
  if (document != nullptr) document->tickle_view_activity();
  return 0;
}

// Works on the low 12 bits of the flags; higher bits can't be reached through this request. The
// answer holds the masked flags after the change, plus 0x1000, so it is non-zero even when all of
// them are off. With flags 0x5, toggling mask 0x4 leaves 0x1 and answers 0x1000.
LRESULT text_view::edit_flag_request(WPARAM wparam, LPARAM lparam) {
  const uint32_t mask = static_cast<uint32_t>(wparam) & 0xFFFu;
  switch (lparam) {
    case TV_FLAGS_CLEAR: edit_flags &= ~mask; break;
    case TV_FLAGS_SET: edit_flags |= mask; break;
    case TV_FLAGS_TOGGLE: edit_flags ^= mask; break;
    default: break;
  }
  if (lparam != TV_FLAGS_READ) invalidate();
  return static_cast<LRESULT>((edit_flags & mask) | 0x1000u);
}

LRESULT text_view::set_marker(const tv_position_s* position) {
  if (position != nullptr && xString::is_bad_read_pointer(position, static_cast<int>(sizeof *position)))
    return TV_BAD_POINTER;
  // A null position is passed on as column -1, line -1.
  const int result = position == nullptr ? set_marker_position(-1, -1)
                                         : set_marker_position(position->column, position->line);
  if (result < 0) return result;
  invalidate();
  return TV_HANDLED;
}

LRESULT text_view::set_top_left(WPARAM wparam, const tv_position_s* position) {
  if (position == nullptr || xString::is_bad_read_pointer(position, static_cast<int>(sizeof *position)))
    return TV_BAD_POINTER;
  if (position->line >= 0 && position->line < line_total() && position->column >= 0 &&
      position->column <= TV_LAST_COLUMN - 1) {
    view_area.left_column = position->column;
    view_area.top_line = position->line;
    view_area.bottom_line = view_area.top_line + visible_lines;
    view_area.right_column = view_area.left_column + visible_columns;
    if (wparam == 0) invalidate();
    reset_scroll_bars(false);
    update_caret_if_focused();
  }
  return TV_REFUSED;
}

LRESULT text_view::query_close(WPARAM wparam) {
  // Only the first view of its container answers for the document.
  if (document == nullptr || parent_window == nullptr || parent_window == own_window) return 0;
  if (SendMessageA(parent_window, WM_MDI_FIND_VIEW, 0, reinterpret_cast<LPARAM>(own_window)) != 0) return 0;
  // A non-zero wparam marks the document as closing. Queries that find the mark answer 0 instead
  // of the change counter.
  if (wparam != 0) {
    document->state |= TV_DOCUMENT_CLOSING;
    return 0;
  }
  if (document->state & TV_DOCUMENT_CLOSING) return 0;
  return document->change_counter;
}

// Brings the caret and the visible area back inside a document that may have become shorter. The
// line is corrected before the column, because the column is limited by the length of the line the
// caret ends up on. In an empty document the caret line becomes 0.
LRESULT text_view::file_changed(WPARAM wparam, const md_change_s* change) {
  if ((wparam & 0xF) != TV_CHANGE_WRITTEN || document == nullptr) return 0;
  const int lines = line_total();
  // 1.
  bool moved = false;
  if (caret_line > lines - 1 && caret_line > 0) {
    caret_line = lines > 0 ? lines - 1 : 0;
    moved = true;
  }
  // 2.
  caret_column = std::min(caret_column, realized_length(caret_line));
  // 3.
  bool scrolled = false;
  if (moved && view_area.top_line > lines - 3) {
    view_area.top_line = std::max(0, lines - visible_lines / 2);
    view_area.bottom_line = view_area.top_line + visible_lines;
    scrolled = scroll_into_view(nullptr) != 0;
  }
  // 4. A change within one point moves nothing the bars show.
  const bool one_point = change != nullptr && change->changed_start_line == change->changed_end_line &&
                         change->changed_start_column == change->changed_end_column;
  // Without a change record the extent is unknown, so the ranges are refreshed as well.
  reset_scroll_bars(!one_point);
  if (!scrolled) invalidate();
  update_caret_if_focused();
  return 0;
}

// The return value tells whether the message was taken, and the answer itself goes out through the
// pointer. Messages not listed here are left to script_message for both.
bool text_view::private_message(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* answer) {
  LRESULT& result = *answer;
  switch (message) {
    case WM_GET_WINDOW_CLASS: result = reinterpret_cast<LRESULT>(this); return true;
    case WM_GET_WINDOW_TYPE: result = TV_WINDOW_TYPE; return true;
    case WM_VIEW_QUERY_CLOSE: result = query_close(wparam); return true;
    case WM_EDIT_FILE_CHANGE: result = file_changed(wparam, reinterpret_cast<const md_change_s*>(lparam)); return true;
    case WM_EDIT_CLEAR: result = edit_clear(-1); return true;
    // No spell checker runs in this view yet: nothing to close.
    case WM_SPELL_CHECK_DONE: result = 0; return true;
    case TVM_EDIT_FLAGS: result = edit_flag_request(wparam, lparam); return true;
    case WM_VIEW_PRE_CLOSE:
      // A script debug session of the document keeps the window.
      if (script_state != 0) {
        mb::ok(textview::instance(), textview::MESSAGE_SCRIPT_RUNNING);
        result = 1;
      } else {
        result = 0;
      }
      return true;
    case WM_EDIT_GET_CARET_POS: {
      auto* position = reinterpret_cast<tv_position_s*>(lparam);
      if (position == nullptr || xString::is_bad_write_pointer(position, static_cast<int>(sizeof *position))) {
        result = TV_BAD_POINTER;
      } else {
        *position = {caret_column, caret_line};
        result = TV_HANDLED;
      }
      return true;
    }
    case WM_EDIT_SET_CARET_POS: {
      const auto* to = reinterpret_cast<const tv_position_s*>(lparam);
      const int moved = to != nullptr ? move_caret(to->column, to->line, static_cast<int>(wparam))
                                      : move_caret(caret_column, caret_line, static_cast<int>(wparam));
      // Errors pass through unchanged because they are negative; other results are combined with
      // the handled bit, so a result of 3 is answered as 0x20000003.
      result = moved < 0 ? moved : (TV_HANDLED | moved);
      return true;
    }
    case TVM_SELECT_LINE:
    case WM_EDIT_SELECT_LINE: {
      const int selected = select_line(static_cast<int>(lparam), 1);
      result = selected < 0 ? selected : (TV_HANDLED | selected);
      return true;
    }
    case WM_EDIT_SELECT: result = edit_select(wparam, lparam); return true;
    case WM_EDIT_GET_EDX: {
      auto* exchange = reinterpret_cast<edit_data_exchange*>(lparam);
      // Checked before the call because emx_get_edx begins by initializing the object it is given;
      // emx_set_edx does this check itself.
      if (!edit_data_exchange::is_valid_class(exchange)) {
        mb::internal("text_view::emx_get_edx", 2, -1);
        result = ERROR_CONDITION;
        return true;
      }
      const int filled = emx_get_edx(exchange);
      result = filled < 0 ? filled : (TV_HANDLED | filled);
      return true;
    }
    case WM_EDIT_SET_EDX: {
      const int taken = emx_set_edx(wparam, reinterpret_cast<edit_data_exchange*>(lparam));
      result = taken < 0 ? taken : (TV_HANDLED | taken);
      return true;
    }
    case TVM_PARTNER_SELECTION: {
      const int set = set_linked_selection(reinterpret_cast<const tv_linked_selection_s*>(wparam));
      result = set < 0 ? set : TV_HANDLED;
      return true;
    }
    case TVM_SET_TOP_LEFT: result = set_top_left(wparam, reinterpret_cast<const tv_position_s*>(lparam)); return true;
    case WM_EDIT_SET_MARKER_POS: result = set_marker(reinterpret_cast<const tv_position_s*>(lparam)); return true;
    case WM_EDIT_SET_NEXT_X_POS:
      if (lparam < 0 || lparam > TV_LAST_COLUMN) {
        result = TV_BAD_NEXT_X;
      } else {
        preferred_column = static_cast<int32_t>(lparam);
        window_flags |= 0x20000;
        result = 0;
      }
      return true;
    case WM_INVALIDATE_LINES:
      // wparam the first changed line, lparam the last.
      if (view_area.bottom_line == 0 ||
          (lparam >= view_area.top_line && static_cast<LPARAM>(view_area.bottom_line) >= static_cast<LPARAM>(wparam)))
        invalidate();
      result = 0;
      return true;
    case WM_UPDATE_WINDOW: InvalidateRect(own_window, nullptr, TRUE); result = 0; return true;
    case TVM_IGNORED_2470:
    case WM_GET_FIND_STRING: result = 0; return true;
    // The results are shown here rather than in the hint thread, so that the drawing happens on
    // the thread that owns the window.
    case TVM_HINT_RESULTS: hint_show_results(); result = 0; return true;
    case TVM_GET_PREFORMAT: result = reinterpret_cast<LRESULT>(preformat_object); return true;
    case TVM_LINK:
      link_mode = static_cast<int32_t>(wparam);
      linked_page_view = reinterpret_cast<HWND>(lparam);
      result = TV_HANDLED;
      return true;
    case TVM_PARTNER_SIZE:
      // The partner counts as visible when both its width and its height are non-zero; collapsing
      // either one hides it.
      link_visible = (LOWORD(wparam) != 0 && HIWORD(wparam) != 0) ? 1 : 0;
      if (link_visible) sync_linked_view(-1, -1, 1);
      else sync_linked_view(0, 0, 0);
      result = TV_HANDLED;
      return true;
    case TVM_PARTNER_POSITION: result = position_from_partner(reinterpret_cast<const tv_position_s*>(wparam)); return true;
    case WM_MDI_PARTITION_CHANGED:
      if (lparam == 1) SetFocus(own_window);
      notify_position();
      result = TV_HANDLED;
      return true;
    default: return script_message(message, wparam, lparam, answer);
  }
}
