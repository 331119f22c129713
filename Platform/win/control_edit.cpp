// The edit control: UTF-16 text with a selection, typing and editing keys,
// limits, read-only and password forms, number-only and case-folding
// styles, one step of undo, lines of multi-line edits, scrolling down and
// sideways with their bars, and its painting.
#include <algorithm>
#include <cstring>
#include <string>

#include "Platform/win/controls_detail.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace win::detail {

namespace {

// The limit an edit starts with, counted in UTF-16 units; it holds until EM_SETLIMITTEXT sets
// another.
constexpr size_t DEFAULT_LIMIT = 32767;
// What EM_SETLIMITTEXT with zero sets for a single-line edit.
constexpr size_t NO_LIMIT_SINGLE = 0x7FFFFFFE;

// The state of one edit window, made in WM_NCCREATE and fetched again for each later message.
// Positions are indexes of UTF-16 units into text, and a caret equal to text.size() stands after
// the last one. An empty selection is anchor == caret.
struct edit_state : handle_object {
  std::u16string text;
  size_t anchor = 0;  // the selection runs from anchor to caret
  size_t caret = 0;
  // Applied where replace_selection inserts. set_text and the creation text bypass it, so text may
  // already be longer than the limit.
  size_t limit = DEFAULT_LIMIT;
  char16_t password = 0;
  bool modified = false;
  bool focused = false;
  // The whole text as it was before the last undoable change. After an undo it holds the text that
  // was undone, so undoing twice brings that back.
  std::u16string undo_text;
  bool can_undo = false;
  int top_line = 0;     // the first line a multi-line edit shows
  int thumb_grip = -1;  // where its scroll bar's thumb is held while dragged
  int left_offset = 0;   // pixels the text is scrolled sideways
  int side_grip = -1;    // where the horizontal bar's thumb is held while dragged

  size_t sel_start() const { return std::min(anchor, caret); }
  size_t sel_end() const { return std::max(anchor, caret); }
  void clamp() {
    anchor = std::min(anchor, text.size());
    caret = std::min(caret, text.size());
  }
};

// Values below 0x100 are single bytes in the ANSI code page and are converted; the cast reads the
// low byte, which comes first in memory on Windows. Larger values are taken as UTF-16 units
// already: 0x20AC stays 0x20AC.
char16_t char_from_message(WPARAM wparam) {
  if (wparam < 0x100) return ansi_to_wide(reinterpret_cast<const char*>(&wparam), 1)[0];
  return static_cast<char16_t>(wparam);
}

// Covers ASCII and the Latin-1 letters, whose two cases lie 32 apart: 0xE9 becomes 0xC9. The signs
// 0xF7 and 0xD7 sit inside the letter ranges and must be skipped. 0xDF and 0xFF stay as they are,
// having no partner at that distance.
char16_t fold_case(char16_t c, uint32_t style) {
  if ((style & ES_UPPERCASE) && ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))) return c - 32;
  if ((style & ES_LOWERCASE) && ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))) return c + 32;
  return c;
}

// Replaces the selection with `insert` as the user (or EM_REPLACESEL) does:
// the limit cuts what does not fit and the parent hears EN_MAXTEXT.
void replace_selection(HWND hwnd, edit_state& state, std::u16string insert, bool undoable) {
  uint32_t style = window_style(hwnd);
  for (char16_t& c : insert) c = fold_case(c, style);
  // Taken by value before the text changes, since both are computed from anchor and caret.
  size_t start = state.sel_start(), end = state.sel_end();
  // The selected text is about to go, so it does not count against the limit: with a limit of 10,
  // 9 units of text and 2 selected, 3 units fit. The comparison comes first because the sizes are
  // unsigned, and text already over the limit would wrap around to a huge room.
  size_t room = state.limit > state.text.size() - (end - start) ? state.limit - (state.text.size() - (end - start)) : 0;
  bool cut = insert.size() > room;
  if (cut) insert.resize(room);
  // Nothing to insert and nothing to remove: text, undo step and modified flag stay untouched, and
  // at most EN_MAXTEXT is sent. With a selection the work goes on even if no unit fits, and the
  // selection is deleted.
  if (insert.empty() && start == end) {
    if (cut) notify_command(hwnd, EN_MAXTEXT);
    return;
  }
  if (undoable) {
    // The snapshot has to be taken before the replace below.
    state.undo_text = state.text;
    state.can_undo = true;
  }
  state.text.replace(start, end - start, insert);
  // The selection collapses behind the inserted text, which also keeps both ends inside the new
  // text.
  state.anchor = state.caret = start + insert.size();
  state.modified = true;
  InvalidateRect(hwnd, nullptr, TRUE);
  // The notifications come after text, caret and flags are settled, so a parent that reads the
  // edit while handling them finds the new state.
  notify_command(hwnd, EN_UPDATE);
  notify_command(hwnd, EN_CHANGE);
  if (cut) notify_command(hwnd, EN_MAXTEXT);
}

// Replaces everything as a program does, not a user: no limit, no case folding, no undo step, and
// the modified flag is cleared. The caret goes to the start. A multi-line edit sends its parent no
// notification here.
void set_text(HWND hwnd, edit_state& state, std::u16string text) {
  state.text = std::move(text);
  state.anchor = state.caret = 0;
  state.left_offset = 0;
  state.modified = false;
  state.can_undo = false;
  InvalidateRect(hwnd, nullptr, TRUE);
  if (!(window_style(hwnd) & ES_MULTILINE)) {
    notify_command(hwnd, EN_UPDATE);
    notify_command(hwnd, EN_CHANGE);
  }
}

// Line starts of the text (lines end at CR LF, a lone CR or LF).
std::vector<size_t> line_starts(const std::u16string& text) {
  std::vector<size_t> starts{0};
  for (size_t i = 0; i < text.size(); ++i) {
    // Steps onto the LF of a CR LF pair so that the pair counts as one break. In "ab\r\ncd" the CR
    // at 2 moves i to 3 and the next line starts at 4, giving {0, 4}. A break at the very end adds
    // an empty last line that starts at text.size().
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    if (text[i] == u'\r' || text[i] == u'\n') starts.push_back(i + 1);
  }
  return starts;
}

// Returns the index of the break that ends the line, or text.size() for the last line. It may be
// asked from any position within the line, as the End key does with the caret.
size_t line_end(const std::u16string& text, size_t start) {
  size_t end = start;
  while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
  return end;
}

size_t line_of(const std::vector<size_t>& starts, size_t index) {
  return static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), index) - starts.begin()) - 1;
}

// Cuts a target past the end, so the Right key can pass caret + 1 without checking. With extend
// the anchor stays put and the selection grows or shrinks; without it the selection is dropped.
void move_caret(HWND hwnd, edit_state& state, size_t to, bool extend) {
  state.caret = std::min(to, state.text.size());
  if (!extend) state.anchor = state.caret;
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Whether the edit is the edit part of a combo box.
bool in_combo_box(HWND hwnd) {
  // The number alone proves little, as an edit in some other window may carry it too, so the
  // parent's class is compared as well.
  if (GetDlgCtrlID(hwnd) != COMBO_EDIT_ID) return false;
  char name[16];
  return GetClassNameA(GetParent(hwnd), name, sizeof name) > 0 && compare_no_case(name, WC_COMBOBOX) == 0;
}

// Changes caret, selection and text but does not scroll; edit_proc brings the caret into view
// afterwards.
void key_down(HWND hwnd, edit_state& state, WPARAM key) {
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool readonly = window_style(hwnd) & ES_READONLY;
  switch (key) {
    case VK_LEFT:
      // Without Shift, an arrow key on a selection just collapses it to the side the arrow points
      // at: with 2 to 5 selected, Left goes to 2 and Right to 5.
      if (!shift && state.anchor != state.caret) move_caret(hwnd, state, state.sel_start(), false);
      else move_caret(hwnd, state, state.caret ? state.caret - 1 : 0, shift);
      break;
    case VK_RIGHT:
      if (!shift && state.anchor != state.caret) move_caret(hwnd, state, state.sel_end(), false);
      else move_caret(hwnd, state, state.caret + 1, shift);
      break;
    case VK_HOME: {
      auto starts = line_starts(state.text);
      move_caret(hwnd, state, starts[line_of(starts, state.caret)], shift);
      break;
    }
    case VK_END: move_caret(hwnd, state, line_end(state.text, state.caret), shift); break;
    case VK_DELETE:
      if (readonly) break;
      // With no selection, the character after the caret is selected first, so both kinds of
      // deletion run through replace_selection and share its undo step and notifications. At the
      // end of the text there is nothing to delete.
      if (state.anchor == state.caret) {
        if (state.caret >= state.text.size()) break;
        state.anchor = state.caret + 1;
      }
      replace_selection(hwnd, state, u"", true);
      break;
    default: break;
  }
}

// Takes one character from WM_CHAR. Backspace and Enter are control characters themselves, so they
// must be handled before the test that drops everything below 0x20.
void typed(HWND hwnd, edit_state& state, char16_t c) {
  uint32_t style = window_style(hwnd);
  if (style & ES_READONLY) return;
  if (c == 8) {
    // Mirrors the Delete key: the character before the caret is selected and then replaced by
    // nothing.
    if (state.anchor == state.caret) {
      if (state.caret == 0) return;
      state.anchor = state.caret - 1;
    }
    replace_selection(hwnd, state, u"", true);
    return;
  }
  if (c == u'\r') {
    // Enter is stored as a CR LF pair, two units that line_starts counts as one break. Without
    // both styles the key is dropped.
    if ((style & ES_MULTILINE) && (style & ES_WANTRETURN)) replace_selection(hwnd, state, u"\r\n", true);
    return;
  }
  if (c < 0x20) return;
  // Filters typing alone; text set by WM_SETTEXT or EM_REPLACESEL does not pass through here.
  if ((style & ES_NUMBER) && (c < u'0' || c > u'9')) return;
  replace_selection(hwnd, state, std::u16string(1, c), true);
}

// --- The vertical scroll bar of a multi-line edit with WS_VSCROLL: shown
// at the right edge when its lines do not fit, its values the window's
// SB_VERT bar; the caret's line is kept in view. ---

bool scrolls_vertically(HWND hwnd) {
  uint32_t style = window_style(hwnd);
  return (style & ES_MULTILINE) && (style & WS_VSCROLL);
}

// Measures the control's font on a screen DC, so it works outside painting. The result is at least
// 1, because a failed measurement leaves 16, and edit_visible_lines divides by it.
int edit_line_height(HWND hwnd) {
  int height = 16;
  if (HDC hdc = GetDC(nullptr)) {
    auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(hdc, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICA metrics{};
    if (GetTextMetricsA(hdc, &metrics) && metrics.tmHeight > 0) height = metrics.tmHeight;
    // The old font goes back before the DC is released, since a DC should not be given up with a
    // foreign object still selected.
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
  }
  return height;
}

// Whether a multi-line edit shows its horizontal bar (decided below).
bool edit_side_bar_shown(HWND hwnd);

int edit_visible_lines(HWND hwnd) {
  RECT rect;
  GetClientRect(hwnd, &rect);
  const int bar = edit_side_bar_shown(hwnd) ? scroll_bar_size() : 0;
  // The 4 is the two-pixel margin above and below that paint_edit leaves. A client height of 100
  // with 16-pixel lines shows 96 / 16 = 6 lines; a line cut off at the bottom does not count. At
  // least one line is reported, so paging moves even in a tiny window.
  return std::max(1, static_cast<int>(rect.bottom - 4 - bar) / edit_line_height(hwnd));
}

// The largest top_line, at which the last line stands at the bottom: 20 lines with 6 visible give
// 14. Zero when everything fits.
int edit_top_limit(HWND hwnd, const edit_state& state) {
  return std::max(0, static_cast<int>(line_starts(state.text).size()) - edit_visible_lines(hwnd));
}

// An empty rectangle means that no bar is shown; painting and hit testing both depend on this. The
// bar lies inside the frame and stops above the horizontal bar if there is one.
RECT edit_bar_rect(HWND hwnd, const edit_state& state) {
  if (!scrolls_vertically(hwnd)) return RECT{};
  int lines = static_cast<int>(line_starts(state.text).size());
  if (lines <= edit_visible_lines(hwnd) && !(window_style(hwnd) & ES_DISABLENOSCROLL)) return RECT{};
  RECT rect;
  GetClientRect(hwnd, &rect);
  int inset = ((window_style(hwnd) & WS_BORDER) || (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) ? 1 : 0;
  const int below = edit_side_bar_shown(hwnd) ? scroll_bar_size() : 0;
  return RECT{std::max<LONG>(rect.left, rect.right - inset - scroll_bar_size()), rect.top + inset, rect.right - inset,
              std::max<LONG>(rect.top + inset, rect.bottom - inset - below)};
}

void sync_edit_bar(HWND hwnd, const edit_state& state) {
  if (!scrolls_vertically(hwnd)) return;
  int lines = static_cast<int>(line_starts(state.text).size());
  // The range runs over line numbers and the page is the count of visible lines. The highest
  // position a scroll bar reaches is max - page + 1, which equals edit_top_limit: for 20 lines and
  // 6 visible, 19 - 6 + 1 = 14.
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(lines - 1, 0),
                  static_cast<UINT>(edit_visible_lines(hwnd)), state.top_line, 0};
  SetScrollInfo(hwnd, SB_VERT, &info, FALSE);
}

// Clamps any request, so callers pass plain sums such as top_line - rows without checking. An
// unchanged position causes no repaint.
void scroll_edit_to(HWND hwnd, edit_state& state, int top) {
  top = std::clamp(top, 0, edit_top_limit(hwnd, state));
  if (top == state.top_line) return;
  state.top_line = top;
  sync_edit_bar(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void show_caret_line(HWND hwnd, edit_state& state) {
  if (!(window_style(hwnd) & ES_MULTILINE)) return;
  int line = static_cast<int>(line_of(line_starts(state.text), state.caret)), rows = edit_visible_lines(hwnd);
  if (line < state.top_line) scroll_edit_to(hwnd, state, line);
  else if (line >= state.top_line + rows) scroll_edit_to(hwnd, state, line - rows + 1);
  else state.top_line = std::min(state.top_line, edit_top_limit(hwnd, state));
}

// Common path for WM_VSCROLL and for the mouse on the bar, which calls it with the same SB_ codes.
LRESULT edit_vscroll(HWND hwnd, edit_state& state, WPARAM wparam) {
  int rows = edit_visible_lines(hwnd);
  switch (LOWORD(wparam)) {
    case SB_LINEUP: scroll_edit_to(hwnd, state, state.top_line - 1); break;
    case SB_LINEDOWN: scroll_edit_to(hwnd, state, state.top_line + 1); break;
    case SB_PAGEUP: scroll_edit_to(hwnd, state, state.top_line - rows); break;
    case SB_PAGEDOWN: scroll_edit_to(hwnd, state, state.top_line + rows); break;
    case SB_TOP: scroll_edit_to(hwnd, state, 0); break;
    case SB_BOTTOM: scroll_edit_to(hwnd, state, edit_top_limit(hwnd, state)); break;
    case SB_THUMBTRACK:
    // The position comes in the high word as a signed 16-bit value; a negative one ends at 0
    // through the clamp.
    case SB_THUMBPOSITION: scroll_edit_to(hwnd, state, static_cast<int16_t>(HIWORD(wparam))); break;
    default: break;
  }
  return 0;
}

scroll_bar_pieces edit_bar_pieces(HWND hwnd, const edit_state& state) {
  // The stored values must be refreshed first, because the text may have changed since the last
  // scroll and the layout is computed from what GetScrollInfo returns.
  sync_edit_bar(hwnd, state);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, SB_VERT, &info);
  return scroll_layout(edit_bar_rect(hwnd, state), true, info);
}

// A press on the bar: arrows step a line, the track a page, the thumb is held.
void press_edit_bar(HWND hwnd, edit_state& state, POINT at) {
  scroll_bar_pieces pieces = edit_bar_pieces(hwnd, state);
  if (!pieces.can_scroll) return;
  if (PtInRect(&pieces.first, at)) edit_vscroll(hwnd, state, SB_LINEUP);
  else if (PtInRect(&pieces.last, at)) edit_vscroll(hwnd, state, SB_LINEDOWN);
  else if (!IsRectEmpty(&pieces.thumb) && at.y < pieces.thumb.top) edit_vscroll(hwnd, state, SB_PAGEUP);
  else if (!IsRectEmpty(&pieces.thumb) && at.y >= pieces.thumb.bottom) edit_vscroll(hwnd, state, SB_PAGEDOWN);
  else if (!IsRectEmpty(&pieces.thumb)) {
    // Remembers how far below the thumb's top edge it was gripped, so the thumb does not jump
    // under the pointer. Any value from 0 up marks a drag in progress, and -1 marks none.
    state.thumb_grip = at.y - pieces.thumb.top;
    // Capture keeps the mouse messages coming while the pointer is outside the window;
    // WM_MOUSEMOVE checks it before dragging.
    SetCapture(hwnd);
  }
}

void drag_edit_thumb(HWND hwnd, edit_state& state, int y) {
  scroll_bar_pieces pieces = edit_bar_pieces(hwnd, state);
  // The distance the thumb can move, being the track less the thumb itself. It is the divisor
  // below, hence the check for zero.
  int travel = (pieces.track.bottom - pieces.track.top) - (pieces.thumb.bottom - pieces.thumb.top);
  int limit = edit_top_limit(hwnd, state);
  if (travel <= 0 || limit <= 0) return;
  int offset = std::clamp(y - state.thumb_grip - static_cast<int>(pieces.track.top), 0, travel);
  // Maps pixels to lines, adding half the divisor to round to the nearest: a travel of 100, a
  // limit of 14 and an offset of 50 give (700 + 50) / 100 = 7.
  edit_vscroll(hwnd, state, MAKEWPARAM(SB_THUMBTRACK, (offset * limit + travel / 2) / travel));
}

// --- Sideways: an edit with ES_AUTOHSCROLL keeps its caret in view by
// scrolling its text sideways; a multi-line edit with WS_HSCROLL shows a
// bar at its bottom edge when its widest line does not fit (always, greyed,
// with ES_DISABLENOSCROLL), its values the window's SB_HORZ bar. ---

bool scrolls_sideways(HWND hwnd) {
  uint32_t style = window_style(hwnd);
  // The low two style bits hold the alignment; centred and right-aligned text is not scrolled.
  if ((style & 3) != ES_LEFT) return false;
  return (style & ES_AUTOHSCROLL) || ((style & ES_MULTILINE) && (style & WS_HSCROLL));
}

// The text as it is drawn (the password character for each one).
std::string edit_shown(const edit_state& state, size_t start, size_t end) {
  std::u16string part = state.text.substr(start, end - start);
  if (state.password) part.assign(part.size(), state.password);
  return wide_to_ansi(part);
}

// The width in pixels in the control's font; 0 for empty text or when no DC is to be had.
int edit_measure(HWND hwnd, const std::string& text) {
  SIZE size{0, 0};
  if (text.empty()) return 0;
  if (HDC hdc = GetDC(nullptr)) {
    auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(hdc, font ? font : GetStockObject(SYSTEM_FONT));
    GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
  }
  return size.cx;
}

// Measures each line anew and keeps nothing, so a change of text, font or password character takes
// effect at once.
int edit_widest_line(HWND hwnd, const edit_state& state) {
  int widest = 0;
  for (size_t start : line_starts(state.text))
    widest = std::max(widest, edit_measure(hwnd, edit_shown(state, start, line_end(state.text, start))));
  return widest;
}

// The width the text is shown in: inside the margins, left of a vertical bar.
int edit_text_width(HWND hwnd) {
  RECT rect;
  GetClientRect(hwnd, &rect);
  const uint32_t style = window_style(hwnd);
  // Judged by style alone, so room is kept even while the vertical bar is hidden. Asking
  // edit_bar_rect instead would recurse without end: it needs the visible lines, these need
  // edit_side_bar_shown, and that needs this width.
  const bool vertical = (style & ES_MULTILINE) && (style & WS_VSCROLL);
  const int inset = ((style & WS_BORDER) || (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) ? 1 : 0;
  // A client width of 200 leaves 196 without a vertical bar. With a border and a bar of 17 pixels,
  // right is 182 and the width 180.
  const int right = vertical ? static_cast<int>(rect.right) - inset - scroll_bar_size() : static_cast<int>(rect.right) - 2;
  return std::max(1, right - 2);
}

// Fetches the state itself, so functions that have just the window, such as edit_visible_lines,
// can ask. ES_DISABLENOSCROLL decides before anything is measured.
bool edit_side_bar_shown(HWND hwnd) {
  uint32_t style = window_style(hwnd);
  if (!(style & ES_MULTILINE) || !(style & WS_HSCROLL)) return false;
  if (style & ES_DISABLENOSCROLL) return true;
  auto state = control_state<edit_state>(hwnd);
  return state && edit_widest_line(hwnd, *state) > edit_text_width(hwnd);
}

// The counterpart of edit_bar_rect, again empty when no bar is shown. With WS_VSCROLL the right
// corner is left free, whether or not the vertical bar is showing.
RECT edit_side_bar_rect(HWND hwnd) {
  if (!edit_side_bar_shown(hwnd)) return RECT{};
  RECT rect;
  GetClientRect(hwnd, &rect);
  int inset = ((window_style(hwnd) & WS_BORDER) || (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) ? 1 : 0;
  const bool vertical = window_style(hwnd) & WS_VSCROLL;
  return RECT{rect.left + inset, std::max<LONG>(rect.top, rect.bottom - inset - scroll_bar_size()),
              std::max<LONG>(rect.left + inset, rect.right - inset - (vertical ? scroll_bar_size() : 0)),
              rect.bottom - inset};
}

int edit_left_limit(HWND hwnd, const edit_state& state) {
  // The caret after the widest line stands at the right edge.
  return std::max(0, edit_widest_line(hwnd, state) + 1 - edit_text_width(hwnd));
}

void sync_edit_side_bar(HWND hwnd, const edit_state& state) {
  if (!(window_style(hwnd) & ES_MULTILINE) || !(window_style(hwnd) & WS_HSCROLL)) return;
  // With the widest line as maximum and the text width as page, the highest position is 300 - 196
  // + 1 = 105, the same as edit_left_limit.
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(edit_widest_line(hwnd, state), 0),
                  static_cast<UINT>(edit_text_width(hwnd)), state.left_offset, 0};
  SetScrollInfo(hwnd, SB_HORZ, &info, FALSE);
}

void scroll_edit_sideways(HWND hwnd, edit_state& state, int left) {
  // The current offset also serves as an upper bound, since the text may have shrunk under it.
  // With a limit of 50 and an offset of 80, a step of 7 to the left goes to 73 instead of jumping
  // to 50, and a step to the right stays at 80.
  left = std::clamp(left, 0, std::max(edit_left_limit(hwnd, state), state.left_offset));
  left = std::max(left, 0);
  if (left == state.left_offset) return;
  state.left_offset = left;
  sync_edit_side_bar(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// The caret's column kept in view: past the right edge the text moves so
// that the caret stands at it, before the left edge a quarter of the width
// more comes back into view.
void show_caret_column(HWND hwnd, edit_state& state) {
  if (!scrolls_sideways(hwnd)) {
    state.left_offset = 0;
    return;
  }
  auto starts = line_starts(state.text);
  // Columns count from the start of the caret's line; a single-line edit is one line whatever its
  // text contains.
  size_t start = (window_style(hwnd) & ES_MULTILINE) ? starts[line_of(starts, state.caret)] : 0;
  const int x = edit_measure(hwnd, edit_shown(state, start, state.caret));
  const int width = edit_text_width(hwnd);
  int left = state.left_offset;
  // With a width of 200, a caret at 350 and no offset, left becomes 151 and the caret stands in
  // the last column, 199. Back at 100, it lies left of the view and left becomes 100 - 50 = 50.
  if (x < left) left = std::max(0, x - width / 4);
  else if (x > left + width - 1) left = x - width + 1;
  // Pulls the text back to the right when deleting has made it shorter, so the view does not stay
  // scrolled past the widest line.
  left = std::min(left, std::max(0, std::max(edit_left_limit(hwnd, state), x - width + 1)));
  if (left != state.left_offset) {
    state.left_offset = left;
    sync_edit_side_bar(hwnd, state);
    InvalidateRect(hwnd, nullptr, TRUE);
  }
}

// One arrow step is the width of an x, and at least a pixel so that the arrows still move when
// measuring fails.
int edit_step(HWND hwnd) { return std::max(1, edit_measure(hwnd, "x")); }

// The horizontal twin of edit_vscroll. Windows gives the left and right codes the same values as
// up and down, so SB_LINEUP here means left.
LRESULT edit_hscroll(HWND hwnd, edit_state& state, WPARAM wparam) {
  const int width = edit_text_width(hwnd);
  switch (LOWORD(wparam)) {
    case SB_LINEUP: scroll_edit_sideways(hwnd, state, state.left_offset - edit_step(hwnd)); break;
    case SB_LINEDOWN: scroll_edit_sideways(hwnd, state, state.left_offset + edit_step(hwnd)); break;
    case SB_PAGEUP: scroll_edit_sideways(hwnd, state, state.left_offset - width); break;
    case SB_PAGEDOWN: scroll_edit_sideways(hwnd, state, state.left_offset + width); break;
    case SB_TOP: scroll_edit_sideways(hwnd, state, 0); break;
    case SB_BOTTOM: scroll_edit_sideways(hwnd, state, edit_left_limit(hwnd, state)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: scroll_edit_sideways(hwnd, state, static_cast<int16_t>(HIWORD(wparam))); break;
    default: break;
  }
  return 0;
}

scroll_bar_pieces edit_side_pieces(HWND hwnd, const edit_state& state) {
  sync_edit_side_bar(hwnd, state);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, SB_HORZ, &info);
  return scroll_layout(edit_side_bar_rect(hwnd), false, info);
}

// Works like press_edit_bar along x, with its own grip field, so that WM_MOUSEMOVE can tell which
// thumb is held.
void press_edit_side_bar(HWND hwnd, edit_state& state, POINT at) {
  scroll_bar_pieces pieces = edit_side_pieces(hwnd, state);
  if (!pieces.can_scroll) return;
  if (PtInRect(&pieces.first, at)) edit_hscroll(hwnd, state, SB_LINEUP);
  else if (PtInRect(&pieces.last, at)) edit_hscroll(hwnd, state, SB_LINEDOWN);
  else if (!IsRectEmpty(&pieces.thumb) && at.x < pieces.thumb.left) edit_hscroll(hwnd, state, SB_PAGEUP);
  else if (!IsRectEmpty(&pieces.thumb) && at.x >= pieces.thumb.right) edit_hscroll(hwnd, state, SB_PAGEDOWN);
  else if (!IsRectEmpty(&pieces.thumb)) {
    state.side_grip = at.x - pieces.thumb.left;
    SetCapture(hwnd);
  }
}

void drag_edit_side_thumb(HWND hwnd, edit_state& state, int x) {
  scroll_bar_pieces pieces = edit_side_pieces(hwnd, state);
  int travel = (pieces.track.right - pieces.track.left) - (pieces.thumb.right - pieces.thumb.left);
  int limit = edit_left_limit(hwnd, state);
  if (travel <= 0 || limit <= 0) return;
  int offset = std::clamp(x - state.side_grip - static_cast<int>(pieces.track.left), 0, travel);
  // The same rounding as for the vertical thumb, in pixels of text: a travel of 80, a limit of 105
  // and an offset of 40 give (4200 + 40) / 80 = 53.
  edit_hscroll(hwnd, state, MAKEWPARAM(SB_THUMBTRACK, (offset * limit + travel / 2) / travel));
}

// Draws from back to front: background, frame, bars, text, selection. Each bar found takes its
// strip off rect before the text is placed in what is left.
void paint_edit(HWND hwnd, HDC hdc, const edit_state& state) {
  RECT rect;
  GetClientRect(hwnd, &rect);
  uint32_t style = window_style(hwnd);
  bool enabled = IsWindowEnabled(hwnd);
  FillRect(hdc, &rect, GetSysColorBrush(enabled && !(style & ES_READONLY) ? COLOR_WINDOW : COLOR_BTNFACE));
  if ((style & WS_BORDER) || (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) paint_field_frame(hdc, rect);
  RECT bar = edit_bar_rect(hwnd, state);
  if (!IsRectEmpty(&bar)) {
    paint_scroll_parts(hdc, edit_bar_pieces(hwnd, state), enabled);
    // InflateRect below takes two pixels off each side again, so the text area ends exactly at the
    // bar's edge; the horizontal bar is treated the same way.
    rect.right = bar.left + 2;
  }
  RECT side = edit_side_bar_rect(hwnd);
  if (!IsRectEmpty(&side)) {
    paint_scroll_parts(hdc, edit_side_pieces(hwnd, state), enabled);
    rect.bottom = side.top + 2;
  }
  InflateRect(&rect, -2, -2);
  if ((style & ES_MULTILINE) || state.left_offset > 0) {
    // Lines above the first shown one, and text scrolled off to the left,
    // fall outside the window and are cut.
    IntersectClipRect(hdc, rect.left, rect.top, rect.right, rect.bottom);
    // Must follow the clipping, which uses the unshifted rectangle. Whole lines are moved up out
    // of view: a top line of 3 with 16-pixel lines shifts the text by 48.
    if (style & ES_MULTILINE) rect.top -= state.top_line * edit_line_height(hwnd);
    rect.left -= state.left_offset;
    rect.right += state.left_offset;
  }
  std::u16string shown = state.text;
  if (state.password) shown.assign(shown.size(), state.password);
  std::string text = wide_to_ansi(shown);
  UINT align = (style & 3) == ES_CENTER ? DT_CENTER : (style & 3) == ES_RIGHT ? DT_RIGHT : DT_LEFT;
  // Single-line text is centred vertically, and the selection band below computes its top to
  // match.
  UINT lines = (style & ES_MULTILINE) ? 0 : DT_SINGLELINE | DT_VCENTER;
  paint_text(hdc, text, rect, align | lines | DT_NOPREFIX | DT_EXPANDTABS,
             GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  // The band is worked out for single-line, left-aligned text while the edit has the focus; in
  // other cases no selection is drawn.
  if (state.focused && state.anchor != state.caret && !(style & ES_MULTILINE) && align == DT_LEFT) {
    // The selection is shown inverted over the text.
    SIZE before{}, upto{};
    GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(state.sel_start()), &before);
    GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(state.sel_end()), &upto);
    TEXTMETRICA metrics{};
    GetTextMetricsA(hdc, &metrics);
    int top = rect.top + (rect.bottom - rect.top - metrics.tmHeight) / 2;
    RECT band{rect.left + before.cx, top, rect.left + upto.cx, top + metrics.tmHeight};
    // Inverting swaps the colours of what is already there, so the text has to be drawn first.
    InvertRect(hdc, &band);
  }
}

// The window procedure. It creates the state on WM_NCCREATE and afterwards passes each message to
// the helpers above; messages it does not know go to DefWindowProcA.
LRESULT edit_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto state = std::make_shared<edit_state>();
    auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    // A name value below 0x10000 is not a pointer to text and must not be read. The text is stored
    // directly, so creating an edit sends no notifications.
    if (cs && cs->lpszName && reinterpret_cast<uintptr_t>(cs->lpszName) >= 0x10000) state->text = ansi_to_wide(cs->lpszName);
    if (cs && (cs->style & ES_PASSWORD)) state->password = u'*';
    attach_control_state(hwnd, state);
    return TRUE;
  }
  auto state = control_state<edit_state>(hwnd);
  // Windows sends some messages, such as WM_GETMINMAXINFO, before WM_NCCREATE, when no state
  // exists yet.
  if (!state) return DefWindowProcA(hwnd, message, wparam, lparam);
  edit_state& s = *state;
  switch (message) {
    case WM_SETTEXT: set_text(hwnd, s, ansi_to_wide(reinterpret_cast<const char*>(lparam))); return TRUE;
    case WM_SETTEXT_WIDE:
      set_text(hwnd, s, lparam ? std::u16string(reinterpret_cast<const char16_t*>(lparam)) : std::u16string());
      return TRUE;
    case WM_GETTEXT:
      // The size is capped before the cast, since a larger count would turn negative as an int.
      return copy_out(wide_to_ansi(s.text), reinterpret_cast<char*>(lparam), static_cast<int>(std::min<WPARAM>(wparam, 0x7FFFFFFF)));
    case WM_GETTEXT_WIDE:
      return copy_out(s.text, reinterpret_cast<char16_t*>(lparam), static_cast<int>(std::min<WPARAM>(wparam, 0x7FFFFFFF)));
    case WM_GETTEXTLENGTH:
    case WM_GETTEXTLENGTH_WIDE: return static_cast<LRESULT>(s.text.size());
    case EM_GETSEL: {
      auto start = static_cast<DWORD>(s.sel_start()), end = static_cast<DWORD>(s.sel_end());
      if (wparam) *reinterpret_cast<DWORD*>(wparam) = start;
      if (lparam) *reinterpret_cast<DWORD*>(lparam) = end;
      // The packed result has 16 bits for each end, so -1 is returned when one does not fit; the
      // two optional pointers receive the full values.
      return (start > 0xFFFF || end > 0xFFFF) ? -1 : static_cast<LRESULT>(MAKELPARAM(start, end));
    }
    case EM_SETSEL: {
      // Going through 32 bits makes -1 recognisable whether the caller passed it as a 32-bit or a
      // 64-bit value.
      auto start = static_cast<int64_t>(static_cast<int32_t>(wparam));
      auto end = static_cast<int64_t>(static_cast<int32_t>(lparam));
      auto length = static_cast<int64_t>(s.text.size());
      // A start of -1 drops the selection at the caret. Otherwise a negative or too large end
      // means the end of the text, so 0 and -1 select everything. A start beyond the end is kept
      // that way round, with the caret in front of the anchor.
      if (start == -1) {
        s.anchor = s.caret;
      } else {
        if (end < 0 || end > length) end = length;
        start = std::min(start < 0 ? length : start, length);
        s.anchor = static_cast<size_t>(start);
        s.caret = static_cast<size_t>(end);
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case EM_REPLACESEL:
      // wparam says whether the change can be undone. The read-only style is not consulted, since
      // it binds the user's keys and not the program.
      replace_selection(hwnd, s, ansi_to_wide(reinterpret_cast<const char*>(lparam)), wparam != 0);
      return 0;
    case EM_SETLIMITTEXT:
      // Zero asks for the largest limit. Text that is already longer is left alone.
      s.limit = wparam ? static_cast<size_t>(static_cast<uint32_t>(wparam))
                       : ((window_style(hwnd) & ES_MULTILINE) ? 0xFFFFFFFFu : NO_LIMIT_SINGLE);
      return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(s.limit);
    case EM_SETREADONLY: {
      uint32_t style = window_style(hwnd);
      SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(wparam ? style | ES_READONLY : style & ~ES_READONLY));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case EM_SETPASSWORDCHAR: {
      if (window_style(hwnd) & ES_MULTILINE) return FALSE;
      s.password = char_from_message(wparam);
      // Zero turns the password form off, whatever the conversion above made of it. The
      // ES_PASSWORD style is then brought into line with the field.
      if (wparam == 0) s.password = 0;
      uint32_t style = window_style(hwnd);
      SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(s.password ? style | ES_PASSWORD : style & ~ES_PASSWORD));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case EM_GETPASSWORDCHAR: return s.password;
    case EM_GETMODIFY: return s.modified ? TRUE : FALSE;
    case EM_SETMODIFY: s.modified = wparam != 0; return 0;
    case EM_CANUNDO: return s.can_undo ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER: s.can_undo = false; return 0;
    case EM_UNDO:
    case WM_UNDO: {
      if (!s.can_undo) return FALSE;
      // A swap rather than a copy, and can_undo stays set, so the next undo restores what this one
      // removed.
      std::swap(s.text, s.undo_text);
      // The old positions may lie outside the swapped text, so the caret goes to its end.
      s.anchor = s.caret = s.text.size();
      s.modified = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      notify_command(hwnd, EN_CHANGE);
      return TRUE;
    }
    case EM_GETLINECOUNT: return static_cast<LRESULT>(line_starts(s.text).size());
    case EM_LINEINDEX: {
      auto starts = line_starts(s.text);
      auto line = static_cast<int64_t>(static_cast<int32_t>(wparam));
      // Line -1 stands for the line with the caret; a line that does not exist gives -1 as the
      // result.
      if (line == -1) line = static_cast<int64_t>(line_of(starts, s.caret));
      return line >= 0 && line < static_cast<int64_t>(starts.size()) ? static_cast<LRESULT>(starts[line]) : -1;
    }
    case EM_LINEFROMCHAR: {
      auto starts = line_starts(s.text);
      auto index = static_cast<int64_t>(static_cast<int32_t>(wparam));
      return static_cast<LRESULT>(line_of(starts, index < 0 ? s.caret : std::min<size_t>(index, s.text.size())));
    }
    case EM_LINELENGTH: {
      auto starts = line_starts(s.text);
      auto index = static_cast<int64_t>(static_cast<int32_t>(wparam));
      // wparam is a character index, not a line number: the length returned is that of the line
      // holding it, without its break. A negative index means the caret's line.
      size_t at = index < 0 ? s.caret : std::min<size_t>(index, s.text.size());
      size_t start = starts[line_of(starts, at)];
      return static_cast<LRESULT>(line_end(s.text, start) - start);
    }
    case EM_GETLINE: {
      auto starts = line_starts(s.text);
      auto* buffer = reinterpret_cast<char*>(lparam);
      if (!buffer || wparam >= starts.size()) return 0;
      // The caller puts the buffer's size in its first WORD. It must be read before the text
      // overwrites it, and memcpy is used because the buffer need not be aligned.
      WORD room;
      std::memcpy(&room, buffer, sizeof room);
      size_t start = starts[wparam];
      std::string line = wide_to_ansi(s.text.substr(start, line_end(s.text, start) - start));
      size_t n = std::min<size_t>(line.size(), room);
      std::memcpy(buffer, line.data(), n);  // no terminator, as Windows does
      return static_cast<LRESULT>(n);
    }
    case WM_CHAR:
      typed(hwnd, s, char_from_message(wparam));
      // Scrolling follows the edit, because it depends on the new caret and on the new line count
      // and widths.
      show_caret_line(hwnd, s);
      show_caret_column(hwnd, s);
      return 0;
    case WM_VSCROLL: return scrolls_vertically(hwnd) ? edit_vscroll(hwnd, s, wparam) : 0;
    case WM_HSCROLL: return scrolls_sideways(hwnd) ? edit_hscroll(hwnd, s, wparam) : 0;
    case WM_MOUSEWHEEL:
      // A wheel notch is 120 and moves three lines: -240 scrolls down by 6. The division drops
      // anything less than a full notch.
      if (window_style(hwnd) & ES_MULTILINE)
        scroll_edit_to(hwnd, s, s.top_line - 3 * (static_cast<int16_t>(HIWORD(wparam)) / 120));
      return 0;
    case EM_LINESCROLL:
      if (!(window_style(hwnd) & ES_MULTILINE)) return FALSE;
      scroll_edit_to(hwnd, s, s.top_line + static_cast<int>(lparam));
      return TRUE;
    case EM_SCROLLCARET:
      show_caret_line(hwnd, s);
      show_caret_column(hwnd, s);
      return TRUE;
    case EM_GETFIRSTVISIBLELINE: return (window_style(hwnd) & ES_MULTILINE) ? s.top_line : 0;
    case WM_MOUSEMOVE:
      if (s.thumb_grip >= 0 && GetCapture() == hwnd) drag_edit_thumb(hwnd, s, GET_Y_LPARAM(lparam));
      if (s.side_grip >= 0 && GetCapture() == hwnd) drag_edit_side_thumb(hwnd, s, GET_X_LPARAM(lparam));
      return 0;
    case WM_LBUTTONUP:
      if (s.thumb_grip >= 0 || s.side_grip >= 0) {
        // Both grips are cleared at once, since any button release ends whichever drag was under
        // way.
        s.thumb_grip = s.side_grip = -1;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_KEYDOWN:
      // The edit part of a combo box leaves the list keys to the combo box.
      if (in_combo_box(hwnd) && (wparam == VK_UP || wparam == VK_DOWN || wparam == VK_F4 || wparam == VK_RETURN ||
                                 wparam == VK_ESCAPE))
        return SendMessageA(GetParent(hwnd), message, wparam, lparam);
      key_down(hwnd, s, wparam);
      show_caret_line(hwnd, s);
      show_caret_column(hwnd, s);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt with an arrow key arrives as WM_SYSKEYDOWN and is likewise left to the combo box.
      if (in_combo_box(hwnd) && (wparam == VK_UP || wparam == VK_DOWN))
        return SendMessageA(GetParent(hwnd), message, wparam, lparam);
      return DefWindowProcA(hwnd, message, wparam, lparam);
    case WM_CLEAR:
    case WM_CUT:
      if (!(window_style(hwnd) & ES_READONLY) && s.anchor != s.caret) replace_selection(hwnd, s, u"", true);
      return 0;
    case WM_GETDLGCODE: return 0x0089;  // wants arrows and characters, selects on focus
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd);
      // Hidden bars have empty rectangles, which contain no point, so no separate test for them is
      // needed.
      RECT bar = edit_bar_rect(hwnd, s);
      RECT side = edit_side_bar_rect(hwnd);
      POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      if (PtInRect(&bar, at)) press_edit_bar(hwnd, s, at);
      else if (PtInRect(&side, at)) press_edit_side_bar(hwnd, s, at);
      return 0;
    }
    case WM_SETFOCUS:
      // The flag is kept for paint_edit, which draws the selection band just while it is set;
      // hence the repaint on both focus changes.
      s.focused = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      notify_command(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s.focused = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      notify_command(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (HDC hdc = BeginPaint(hwnd, &paint)) {
        control_font_scope font_scope(hwnd, hdc);
        paint_edit(hwnd, hdc, s);
        EndPaint(hwnd, &paint);
      }
      return 0;
    }
    default: return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

}  // namespace

// Makes the procedure callable by name from outside the unnamed namespace that holds edit_proc.
LRESULT edit_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return edit_proc(hwnd, message, wparam, lparam);
}

void register_edit_class() { register_control_class(WC_EDIT, edit_proc, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace win::detail
