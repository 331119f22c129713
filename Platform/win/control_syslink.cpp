// The hypertext link control ("SysLink"): text with <a> markup shown as
// plain text and underlined links, links chosen by click, Tab and Enter,
// NM_CLICK and NM_RETURN to the parent with the link's index, id and URL,
// and the LM_ messages that read and change a link.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Platform/win/controls_detail.h"
#include "Platform/win/dialog.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/syslink_markup.h"
#include "Platform/win/window.h"

namespace win::detail {

namespace {

// One link as the control keeps it. The offsets form a half-open range into link_state::shown, so
// a link with begin 4 and end 9 covers characters 4 to 8, and one with equal offsets covers
// nothing.
struct link_item {
  std::u16string id;
  std::u16string url;
  UINT state = LIS_ENABLED;
  size_t begin = 0;  // in the shown text
  size_t end = 0;
};

// One piece of the laid-out text: a stretch of one link (or of no link,
// -1) on one line.
struct text_run {
  // Includes the blanks that follow the word, so a click on them still counts as the link's when
  // they lie inside it.
  std::u16string text;
  // An index into link_state::links, good until the markup is parsed again.
  int link = -1;
  RECT rect{};
};

// Per-window state. The offsets in the links refer to the shown text, so both are replaced
// together, by reparse.
struct link_state : handle_object {
  std::u16string shown;  // the text without its markup
  std::vector<link_item> links;
  // Holds an enabled link between press and release, otherwise -1. Parsing new markup resets it,
  // since the index could then name another link or none.
  int pressed = -1;      // the link the left button went down on
  // Whether the control has the keyboard focus. Which link is chosen is kept apart from this, as
  // LIS_FOCUSED in that link's state, and survives a loss of focus.
  bool focused = false;
};

bool blank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// ---- markup ----

void parse_markup(const std::u16string& markup, link_state& s) {
  std::vector<syslink_anchor> anchors;
  parse_syslink_markup(markup, &s.shown, &anchors);
  // Every link is built anew, so changes made through LM_SETITEM, as well as the focused link, are
  // lost when the text is set again.
  s.links.clear();
  for (syslink_anchor& anchor : anchors) {
    link_item link;
    link.id = std::move(anchor.id);
    link.url = std::move(anchor.url);
    link.begin = anchor.begin;
    link.end = anchor.end;
    s.links.push_back(std::move(link));
  }
}

// Returns the link covering an offset, or -1 for plain text. The end is exclusive, so two links
// that touch stay apart.
int link_at_offset(const link_state& s, size_t offset) {
  for (size_t k = 0; k < s.links.size(); ++k)
    if (offset >= s.links[k].begin && offset < s.links[k].end) return static_cast<int>(k);
  return -1;
}

// The first link with LIS_FOCUSED wins. LM_SETITEM can set that bit on a link without taking it
// from another, so more than one may carry it.
int focused_link(const link_state& s) {
  for (size_t k = 0; k < s.links.size(); ++k)
    if (s.links[k].state & LIS_FOCUSED) return static_cast<int>(k);
  return -1;
}

// Leaves LIS_FOCUSED on the given link alone and keeps the other state bits; -1 takes it from all
// links.
void set_focused_link(link_state& s, int index) {
  for (size_t k = 0; k < s.links.size(); ++k) {
    if (static_cast<int>(k) == index) s.links[k].state |= LIS_FOCUSED;
    else s.links[k].state &= ~static_cast<UINT>(LIS_FOCUSED);
  }
}

// ---- layout ----

HFONT font_of(HWND hwnd) {
  auto font = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
  // WM_GETFONT gives null when no font was set. The stock font is the system's and needs no
  // deletion, so callers treat both results alike.
  return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// The shown text cut into runs that never cross a link's edge and end
// after their blanks, placed in lines of at most `width` pixels (a run
// wider than a line stands on a line of its own); line feeds break lines.
std::vector<text_run> lay_out(HDC hdc, const link_state& s, int width, bool right, int* height) {
  TEXTMETRICA metrics{};
  GetTextMetricsA(hdc, &metrics);
  // At least one pixel, so each line moves y down.
  int line_height = std::max<int>(metrics.tmHeight, 1);
  std::vector<text_run> runs;
  size_t line_first = 0;  // the first run of the current line
  int x = 0, y = 0;
  // Closes a line: right-aligned runs are shifted by the space left over. In a width of 200, a
  // line of 150 pixels moves by 50; a line wider than the control is not moved.
  auto end_line = [&] {
    if (right)
      for (size_t k = line_first; k < runs.size(); ++k) OffsetRect(&runs[k].rect, std::max(width - x, 0), 0);
    line_first = runs.size();
    x = 0;
    y += line_height;
  };
  size_t i = 0;
  const std::u16string& text = s.shown;
  while (i < text.size()) {
    // Carriage returns are dropped, so a CR LF pair breaks the line once, by its line feed.
    if (text[i] == u'\r') {
      ++i;
      continue;
    }
    if (text[i] == u'\n') {
      // Runs even when the line holds nothing, so two line feeds in a row leave an empty line.
      end_line();
      ++i;
      continue;
    }
    // Each pass takes at least one character: a word character in the first loop or a blank in the
    // second. That is what makes the outer loop end.
    int link = link_at_offset(s, i);
    size_t stop = i;
    while (stop < text.size() && text[stop] != u'\n' && text[stop] != u'\r' && !blank(text[stop]) &&
           link_at_offset(s, stop) == link)
      ++stop;
    // Where the word ends and its trailing blanks begin; the wrap test below needs the width
    // without them.
    size_t word_end = stop;
    while (stop < text.size() && (text[stop] == u' ' || text[stop] == u'\t') && link_at_offset(s, stop) == link) ++stop;
    std::u16string piece = text.substr(i, stop - i);
    SIZE word{0, 0}, whole{0, 0};
    GetTextExtentPoint32W(hdc, piece.c_str(), static_cast<int>(word_end - i), &word);
    GetTextExtentPoint32W(hdc, piece.c_str(), static_cast<int>(piece.size()), &whole);
    // Blanks may hang over the edge, but the word must fit. With width 100 and x 60, a word of 40
    // stays although its blank takes x past 100, and the next word then wraps. The x > 0 test
    // keeps a run that is too wide from being preceded by an empty line.
    if (x > 0 && x + word.cx > width) end_line();
    runs.push_back({piece, link, RECT{x, y, x + whole.cx, y + line_height}});
    x += whole.cx;
    i = stop;
  }
  // Closes the last line, which no line feed has ended, so it gets its alignment and counts in the
  // height. Empty text still yields the height of one line.
  if (x > 0 || runs.empty() || line_first < runs.size()) end_line();
  *height = y;
  return runs;
}

// For use outside painting. It selects the control's font into a borrowed DC, so hit tests and the
// ideal height rest on the same measurements as paint, and puts the old font back before releasing
// the DC.
std::vector<text_run> lay_out(HWND hwnd, const link_state& s, int width, int* height) {
  HDC hdc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(hdc, font_of(hwnd));
  auto runs = lay_out(hdc, s, width, (window_style(hwnd) & LWS_RIGHT) != 0, height);
  SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
  return runs;
}

int client_width(HWND hwnd) {
  RECT rect;
  GetClientRect(hwnd, &rect);
  return rect.right - rect.left;
}

// Lays the text out afresh on each call, so the answer follows the current width, font and style
// with no cache to invalidate. Disabled links are found too; callers that care check LIS_ENABLED.
int link_at_point(HWND hwnd, const link_state& s, POINT point) {
  int height = 0;
  for (const text_run& run : lay_out(hwnd, s, client_width(hwnd), &height))
    if (run.link >= 0 && PtInRect(&run.rect, point)) return run.link;
  return -1;
}

// ---- items ----

void copy_text(const std::u16string& text, char16_t* out, size_t size) {
  // One place is kept for the terminator: a buffer of 8 takes at most 7 characters. The size must
  // be at least 1, or the subtraction wraps round.
  size_t n = std::min(text.size(), size - 1);
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), out);
  out[n] = 0;
}

// Copies the fields named by the mask out of a link. The index must already be checked, by
// valid_item or by coming from a hit test.
void fill_item(const link_state& s, int index, UINT mask, LITEM* item) {
  const link_item& link = s.links[static_cast<size_t>(index)];
  item->iLink = index;
  // A stateMask of 0 means all state bits; notify_link and LM_HITTEST rely on this to report the
  // full state.
  if (mask & LIF_STATE) item->state = link.state & (item->stateMask ? item->stateMask : ~0u);
  if (mask & LIF_ITEMID) copy_text(link.id, item->szID, MAX_LINKID_TEXT);
  if (mask & LIF_URL) copy_text(link.url, item->szUrl, L_MAX_URL_LENGTH);
}

// A link is addressed by index alone, so an item without LIF_ITEMINDEX is refused.
bool valid_item(const link_state& s, const LITEM* item) {
  return item && (item->mask & LIF_ITEMINDEX) && item->iLink >= 0 &&
         item->iLink < static_cast<int>(s.links.size());
}

// Changes the parsed link but not the window text, so the change lasts until the text is next set.
LRESULT set_item(HWND hwnd, link_state& s, const LITEM* item) {
  if (!valid_item(s, item)) return FALSE;
  link_item& link = s.links[static_cast<size_t>(item->iLink)];
  // Bits outside stateMask keep their value: for a link both focused and enabled, stateMask
  // LIS_ENABLED with state 0 disables it and leaves LIS_FOCUSED set.
  if (item->mask & LIF_STATE) link.state = (link.state & ~item->stateMask) | (item->state & item->stateMask);
  // Cut to what fill_item can return along with its terminator.
  if (item->mask & LIF_ITEMID) link.id = std::u16string(item->szID, wide_length(item->szID)).substr(0, MAX_LINKID_TEXT - 1);
  if (item->mask & LIF_URL) link.url = std::u16string(item->szUrl, wide_length(item->szUrl)).substr(0, L_MAX_URL_LENGTH - 1);
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

// NM_CLICK or NM_RETURN for a link, with the whole item.
void notify_link(HWND hwnd, const link_state& s, int index, UINT code) {
  NMLINK note{};
  note.item.mask = LIF_ITEMINDEX | LIF_STATE | LIF_ITEMID | LIF_URL;
  fill_item(s, index, note.item.mask, &note.item);
  notify_parent(hwnd, &note.hdr, code);
}

// The enabled link after (or before) `from` in the Tab order; -1 at the end.
int next_link(const link_state& s, int from, bool backward) {
  int n = static_cast<int>(s.links.size());
  // Walks without wrapping round. With links 0, 1 and 2 and link 1 disabled, going forward from 0
  // gives 2 and from 2 gives -1. A start of -1 means coming from outside: the search begins at the
  // first link, or at the last when going backward.
  for (int k = backward ? (from < 0 ? n - 1 : from - 1) : from + 1; k >= 0 && k < n; k += backward ? -1 : 1)
    if (s.links[static_cast<size_t>(k)].state & LIS_ENABLED) return k;
  return -1;
}

// The high bit says the key is down; the low bit is the toggle state and must not count.
bool shift_down() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

// ---- painting ----

void paint(HWND hwnd, HDC hdc, const link_state& s) {
  RECT rect;
  GetClientRect(hwnd, &rect);
  uint32_t style = window_style(hwnd);
  if (!(style & LWS_TRANSPARENT)) FillRect(hdc, &rect, GetSysColorBrush(COLOR_BTNFACE));
  HFONT font = font_of(hwnd);
  LOGFONTA underlined{};
  GetObjectA(font, sizeof underlined, &underlined);
  // The link font is the control's own font with the underline added, created for this one
  // painting.
  underlined.lfUnderline = 1;
  HFONT link_font = CreateFontIndirectA(&underlined);
  HGDIOBJ old = SelectObject(hdc, font);
  int height = 0;
  // Measured with the plain font, which must be selected by now; the runs' positions then match
  // those of the hit tests.
  auto runs = lay_out(hdc, s, rect.right - rect.left, (style & LWS_RIGHT) != 0, &height);
  bool enabled = IsWindowEnabled(hwnd);
  SetBkMode(hdc, TRANSPARENT);
  for (const text_run& run : runs) {
    bool link = run.link >= 0;
    SelectObject(hdc, link ? link_font : font);
    // A disabled window turns all text grey, links included.
    SetTextColor(hdc, GetSysColor(!enabled ? COLOR_GRAYTEXT : link ? COLOR_HOTLIGHT : COLOR_BTNTEXT));
    TextOutW(hdc, run.rect.left, run.rect.top, run.text.c_str(), static_cast<int>(run.text.size()));
  }
  // A wrapped link has several runs, and each gets its own focus rectangle.
  int focus = focused_link(s);
  if (s.focused && focus >= 0)
    for (const text_run& run : runs)
      if (run.link == focus) DrawFocusRect(hdc, &run.rect);
  // The link font may still be selected, and a selected font must not be deleted, so the old one
  // goes back first.
  SelectObject(hdc, old);
  DeleteObject(link_font);
}

void reparse(HWND hwnd, link_state& s) {
  int length = GetWindowTextLengthW(hwnd);
  // One extra character for the terminator that GetWindowTextW writes; the resize below drops it
  // again.
  std::u16string markup(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
  GetWindowTextW(hwnd, markup.data(), length + 1);
  markup.resize(static_cast<size_t>(std::max(length, 0)));
  parse_markup(markup, s);
  s.pressed = -1;
  InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT link_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) attach_control_state(hwnd, std::make_shared<link_state>());
  auto state = control_state<link_state>(hwnd);
  // Messages that come before WM_NCCREATE find no state and get the default handling.
  if (!state) return DefWindowProcA(hwnd, message, wparam, lparam);
  link_state& s = *state;
  switch (message) {
    case WM_CREATE: reparse(hwnd, s); return 0;
    case WM_SETTEXT:
    case WM_SETTEXT_WIDE: {
      // The default handling must store the text first, because reparse reads it back from the
      // window.
      LRESULT done = DefWindowProcA(hwnd, message, wparam, lparam);
      reparse(hwnd, s);
      return done;
    }
    case LM_GETITEM: {
      auto* item = reinterpret_cast<LITEM*>(lparam);
      if (!valid_item(s, item)) return FALSE;
      fill_item(s, item->iLink, item->mask, item);
      return TRUE;
    }
    case LM_SETITEM: return set_item(hwnd, s, reinterpret_cast<const LITEM*>(lparam));
    case LM_HITTEST: {
      auto* test = reinterpret_cast<LHITTESTINFO*>(lparam);
      if (!test) return FALSE;
      int index = link_at_point(hwnd, s, test->pt);
      if (index < 0) return FALSE;
      // The caller's stateMask is not an input here; clearing it makes fill_item report every
      // state bit.
      test->item.stateMask = 0;
      fill_item(s, index, LIF_ITEMINDEX | LIF_STATE | LIF_ITEMID | LIF_URL, &test->item);
      test->item.mask = LIF_ITEMINDEX | LIF_STATE | LIF_ITEMID | LIF_URL;
      return TRUE;
    }
    case LM_GETIDEALHEIGHT: {
      // wParam: the width to fit (0: the control's own); lParam: a SIZE for the ideal size.
      int width = wparam ? static_cast<int>(wparam) : client_width(hwnd);
      int height = 0;
      auto runs = lay_out(hwnd, s, width, &height);
      if (auto* size = reinterpret_cast<SIZE*>(lparam)) {
        size->cx = 0;
        for (const text_run& run : runs) size->cx = std::max<LONG>(size->cx, run.rect.right);
        size->cy = height;
      }
      return height;
    }
    case WM_LBUTTONDOWN: {
      s.pressed = link_at_point(hwnd, s, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      if (s.pressed >= 0 && !(s.links[static_cast<size_t>(s.pressed)].state & LIS_ENABLED)) s.pressed = -1;
      if (s.pressed >= 0) {
        // Marked before SetFocus, so the WM_SETFOCUS handler finds a chosen link and does not pick
        // one itself.
        set_focused_link(s, s.pressed);
        SetFocus(hwnd);
        // With the capture, the release arrives here even when the mouse has left the control.
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      // Cleared before the parent is notified, so messages sent from its handler see no press in
      // progress.
      int pressed = std::exchange(s.pressed, -1);
      if (pressed < 0) return 0;
      ReleaseCapture();
      // A click is a press and a release on the same link.
      if (link_at_point(hwnd, s, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}) == pressed)
        notify_link(hwnd, s, pressed, NM_CLICK);
      return 0;
    }
    case WM_SETCURSOR: {
      // The message carries no mouse coordinates, so the position is fetched and converted from
      // the screen.
      POINT point{};
      GetCursorPos(&point);
      ScreenToClient(hwnd, &point);
      if (link_at_point(hwnd, s, point) < 0) return DefWindowProcA(hwnd, message, wparam, lparam);
      SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_HAND)));
      return TRUE;
    }
    case WM_GETDLGCODE: {
      // Tab moves between the links before it leaves the control; Enter
      // opens the focused link.
      const MSG* msg = reinterpret_cast<const MSG*>(lparam);
      if (!msg || msg->message != WM_KEYDOWN) return 0;
      int focus = focused_link(s);
      // Tab is claimed just while another enabled link lies in its direction. On the last link the
      // answer is 0, and the dialog moves the focus on.
      if (msg->wParam == VK_TAB && focus >= 0 && next_link(s, focus, shift_down()) >= 0) return DLGC_WANTTAB;
      if (msg->wParam == VK_RETURN && focus >= 0 && !(window_style(hwnd) & LWS_IGNORERETURN)) return DLGC_WANTALLKEYS;
      return 0;
    }
    case WM_KEYDOWN: {
      int focus = focused_link(s);
      if (wparam == VK_TAB) {
        int next = next_link(s, focus, shift_down());
        if (next >= 0) {
          set_focused_link(s, next);
          InvalidateRect(hwnd, nullptr, TRUE);
        }
      } else if (wparam == VK_RETURN && focus >= 0 && !(window_style(hwnd) & LWS_IGNORERETURN)) {
        notify_link(hwnd, s, focus, NM_RETURN);
      }
      return 0;
    }
    case WM_SETFOCUS:
      // Coming in by Tab lands on the first link, by Shift+Tab on the last.
      s.focused = true;
      // A link still marked from an earlier visit keeps its mark. If no link is enabled, next_link
      // gives -1 and none is marked.
      if (focused_link(s) < 0) set_focused_link(s, next_link(s, -1, shift_down()));
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_KILLFOCUS:
      s.focused = false;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (HDC hdc = BeginPaint(hwnd, &ps)) {
        paint(hwnd, hdc, s);
        EndPaint(hwnd, &ps);
      }
      return 0;
    }
    default: return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

}  // namespace

// With CS_DBLCLKS the second press of a double click arrives as WM_LBUTTONDBLCLK, which link_proc
// leaves to the default handling, so a double click sends one NM_CLICK.
void register_link_class() { register_control_class(WC_LINK, link_proc, CS_DBLCLKS); }

}  // namespace win::detail
