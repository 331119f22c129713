// The tab control: captions with images and data, the current tab, tab
// rectangles laid out from the caption widths, hit tests, clicks that ask
// the parent (TCN_SELCHANGING, TCN_SELCHANGE), and its painting.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/win/controls_detail.h"
#include "Platform/win/style_parts.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace win::detail {

namespace {

// The strip's height without the 2 pixels above it. The page starts at TAB_HEIGHT + 2, a sum that
// layout, both painters and TCM_ADJUSTRECT must share.
constexpr int TAB_HEIGHT = 20;

// Per-window state: the tabs in display order and two indexes into them. Code that removes tabs
// must adjust both indexes, since painting compares them with tab positions.
struct tab_state : handle_object {
  struct tab {
    std::string text;
    int image = -1;
    // The caller's own value, stored and handed back without being interpreted.
    LPARAM data = 0;
  };
  std::vector<tab> tabs;
  // The chosen tab, or -1 for none, as after the chosen tab was deleted.
  int current = -1;
  // The tab that shows the focus rectangle. It follows the current tab on a selection, but
  // TCM_SETCURFOCUS can move it alone.
  int focus = -1;
  bool focused = false;
  // Compares as signed, so a -1 that was widened to WPARAM is refused instead of passing as a huge
  // index.
  bool valid(WPARAM index) const { return static_cast<int64_t>(index) >= 0 && static_cast<int64_t>(index) < static_cast<int64_t>(tabs.size()); }
};

// Tabs sit in one row from the left, each as wide as its caption plus
// padding (the captions are measured in the control's font, as drawn).
std::vector<RECT> layout(HWND hwnd, const tab_state& s) {
  std::vector<RECT> rects;
  // A memory DC is enough for measuring, so layout works outside WM_PAINT too. Without a DC, each
  // caption counts as zero wide and the minimum width applies.
  HDC hdc = CreateCompatibleDC(nullptr);
  auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
  if (hdc && font) SelectObject(hdc, font);
  // The 2 pixels leave room for the chosen tab, which the classic look widens by 2 on each side.
  int x = 2;
  for (const auto& tab : s.tabs) {
    SIZE size{};
    if (hdc && !tab.text.empty()) GetTextExtentPoint32A(hdc, tab.text.c_str(), static_cast<int>(tab.text.size()), &size);
    // A caption of 50 pixels gives a tab of 62; one of 20 would give 32 and is raised to 40.
    int width = std::max<int>(size.cx + 12, 40);
    // One rectangle is added per tab, in order and without gaps, so callers can use a tab's index
    // for both lists.
    rects.push_back(RECT{x, 2, x + width, TAB_HEIGHT + 2});
    x += width;
  }
  if (hdc) DeleteDC(hdc);
  return rects;
}

// Shared by insert and set: fields outside the mask keep what they had, which for a new tab is the
// default. A null text pointer leaves the caption alone.
void apply_item(tab_state::tab& tab, const TCITEMA& item) {
  if ((item.mask & TCIF_TEXT) && item.pszText) tab.text = item.pszText;
  if (item.mask & TCIF_IMAGE) tab.image = item.iImage;
  if (item.mask & TCIF_PARAM) tab.data = item.lParam;
}

// A click: the parent may refuse the change through TCN_SELCHANGING.
void user_select(HWND hwnd, tab_state& s, int index) {
  // The arrow keys pass current - 1 and current + 1 unchecked, so stepping past either end stops
  // here without a notification.
  if (index == s.current || !s.valid(static_cast<WPARAM>(index))) return;
  NMHDR header{};
  // A nonzero answer refuses the change. Nothing has been altered yet, so TCM_GETCURSEL still
  // gives the old tab during this call.
  if (notify_parent(hwnd, &header, TCN_SELCHANGING)) return;
  // Set before TCN_SELCHANGE goes out, so the parent's handler reads the new tab.
  s.current = s.focus = index;
  InvalidateRect(hwnd, nullptr, TRUE);
  notify_parent(hwnd, &header, TCN_SELCHANGE);
}

// One-pixel lines of the classic raised look.
void line(HDC hdc, int left, int top, int right, int bottom, int colour) {
  // Right and bottom are exclusive, and the colour is a COLOR_ index, not an RGB value. The brush
  // belongs to the system and is not deleted.
  RECT r{left, top, right, bottom};
  FillRect(hdc, &r, GetSysColorBrush(colour));
}

// A tab raised in the classic look: light on the left and top, shadows on
// the right. Its bottom is left open: the page's edge runs below it.
void paint_tab(HDC hdc, RECT tab) {
  FillRect(hdc, &tab, GetSysColorBrush(COLOR_BTNFACE));
  // The left edge starts two pixels down, the top edge two pixels in, and a single pixel joins
  // them, which rounds the corner.
  line(hdc, tab.left, tab.top + 2, tab.left + 1, tab.bottom, COLOR_BTNHIGHLIGHT);
  line(hdc, tab.left + 1, tab.top + 1, tab.left + 2, tab.top + 2, COLOR_BTNHIGHLIGHT);
  line(hdc, tab.left + 2, tab.top, tab.right - 2, tab.top + 1, COLOR_BTNHIGHLIGHT);
  line(hdc, tab.right - 2, tab.top + 1, tab.right - 1, tab.bottom, COLOR_BTNSHADOW);
  line(hdc, tab.right - 1, tab.top + 2, tab.right, tab.bottom, COLOR_3DDKSHADOW);
}

// The strip and page as the desktop style draws them: the chosen tab
// raised over the page's edge, the others behind it.
bool paint_styled_tabs(HWND hwnd, HDC hdc, const tab_state& s, RECT rect) {
  RECT page{rect.left, TAB_HEIGHT + 2, rect.right, rect.bottom};
  unsigned enabled = IsWindowEnabled(hwnd) ? 0u : unsigned{part_disabled};
  // Drawing the page doubles as the test for a desktop style: on failure paint_tabs carries on
  // with the classic look. The page also has to come first, because the chosen tab covers part of
  // its edge.
  if (!draw_style_part(hdc, part_tab_page, enabled, page)) return false;
  auto rects = layout(hwnd, s);
  // The tab's place in the row: -1 first, 0 between, 1 last, 2 when it is alone.
  auto place = [&](size_t i) { return rects.size() == 1 ? 2 : i == 0 ? -1 : i + 1 == rects.size() ? 1 : 0; };
  // The first pass draws the other tabs and the second the chosen one, so that it lies on top of
  // its neighbours.
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < rects.size(); ++i) {
      bool chosen = static_cast<int>(i) == s.current;
      if (chosen != (pass == 1)) continue;
      RECT tab = rects[i];
      // The chosen tab reaches one pixel into the page and hides the edge there, and it rises 2
      // pixels above the others.
      tab.bottom = page.top + (chosen ? 1 : 0);
      if (chosen) tab.top -= 2;
      unsigned state = enabled | (chosen ? unsigned{part_selected} : 0u) |
                       (s.focused && static_cast<int>(i) == s.focus ? unsigned{part_focused} : 0u);
      draw_style_part(hdc, part_tab, state, tab, style_values{0, 0, place(i)});
      // The caption's box ends at the page's top even for the chosen tab, whose rectangle goes one
      // pixel lower.
      paint_text(hdc, s.tabs[i].text, RECT{tab.left, tab.top, tab.right, std::min<int>(tab.bottom, page.top)},
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE, GetSysColor(COLOR_BTNTEXT));
      if (s.focused && static_cast<int>(i) == s.focus) {
        RECT focus{tab.left + 3, tab.top + 3, tab.right - 3, std::min<int>(tab.bottom, page.top) - 1};
        DrawFocusRect(hdc, &focus);
      }
    }
  return true;
}

void paint_tabs(HWND hwnd, HDC hdc, const tab_state& s) {
  RECT rect;
  GetClientRect(hwnd, &rect);
  FillRect(hdc, &rect, GetSysColorBrush(COLOR_BTNFACE));
  if (paint_styled_tabs(hwnd, hdc, s, rect)) return;
  // The page is a raised panel under the strip of tabs.
  RECT page{rect.left, TAB_HEIGHT + 2, rect.right, rect.bottom};
  // Highlight on the top and left, then the shadow inside and the dark shadow outside on the right
  // and bottom; the later lines take the shared corners.
  line(hdc, page.left, page.top, page.right, page.top + 1, COLOR_BTNHIGHLIGHT);
  line(hdc, page.left, page.top, page.left + 1, page.bottom, COLOR_BTNHIGHLIGHT);
  line(hdc, page.right - 2, page.top + 1, page.right - 1, page.bottom - 1, COLOR_BTNSHADOW);
  line(hdc, page.left + 1, page.bottom - 2, page.right - 1, page.bottom - 1, COLOR_BTNSHADOW);
  line(hdc, page.right - 1, page.top, page.right, page.bottom, COLOR_3DDKSHADOW);
  line(hdc, page.left, page.bottom - 1, page.right, page.bottom, COLOR_3DDKSHADOW);
  auto rects = layout(hwnd, s);
  // The chosen tab stands two pixels taller and wider, over its neighbours,
  // and opens into the page: no edge between them.
  for (size_t i = 0; i < rects.size(); ++i) {
    RECT tab = rects[i];
    bool chosen = static_cast<int>(i) == s.current;
    if (chosen) continue;
    tab.bottom = page.top;
    paint_tab(hdc, tab);
  }
  // Runs after the loop over the other tabs, so the chosen tab covers them. The captions of all
  // tabs are drawn in this loop.
  for (size_t i = 0; i < rects.size(); ++i) {
    RECT tab = rects[i];
    bool chosen = static_cast<int>(i) == s.current;
    if (chosen) {
      // A tab at 2 to 62 grows to 0 to 64, with its top at 0. The extra pixel at the bottom paints
      // over the page's highlight line, which joins tab and page.
      tab = RECT{tab.left - 2, tab.top - 2, tab.right + 2, page.top + 1};
      paint_tab(hdc, tab);
    }
    paint_text(hdc, s.tabs[i].text, RECT{tab.left, tab.top, tab.right, std::min<int>(tab.bottom, page.top)},
               DT_CENTER | DT_VCENTER | DT_SINGLELINE, GetSysColor(COLOR_BTNTEXT));
    if (s.focused && static_cast<int>(i) == s.focus) {
      RECT focus{tab.left + 3, tab.top + 3, tab.right - 3, std::min<int>(tab.bottom, page.top) - 1};
      DrawFocusRect(hdc, &focus);
    }
  }
}

LRESULT tab_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) attach_control_state(hwnd, std::make_shared<tab_state>());
  auto state = control_state<tab_state>(hwnd);
  if (!state) return DefWindowProcA(hwnd, message, wparam, lparam);
  tab_state& s = *state;
  switch (message) {
    case TCM_GETITEMCOUNT: return static_cast<LRESULT>(s.tabs.size());
    case TCM_INSERTITEMA: {
      auto* item = reinterpret_cast<const TCITEMA*>(lparam);
      // Narrowed to 32 bits first, so a negative int index is recognised however it was widened.
      auto index = static_cast<int64_t>(static_cast<int32_t>(wparam));
      if (!item || index < 0) return -1;
      // An index past the end appends, and the index really used is returned.
      index = std::min<int64_t>(index, static_cast<int64_t>(s.tabs.size()));
      tab_state::tab tab;
      apply_item(tab, *item);
      s.tabs.insert(s.tabs.begin() + index, tab);
      // Keeps the same tab current when one goes in at or before it: with tab 1 current, an insert
      // at 1 makes it tab 2.
      if (s.current >= index) ++s.current;
      if (s.current < 0) s.current = 0;  // the first tab becomes the current one
      if (s.focus < 0) s.focus = s.current;
      InvalidateRect(hwnd, nullptr, TRUE);
      return index;
    }
    case TCM_SETITEMA: {
      auto* item = reinterpret_cast<const TCITEMA*>(lparam);
      if (!item || !s.valid(wparam)) return FALSE;
      apply_item(s.tabs[wparam], *item);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TCM_GETITEMA: {
      auto* item = reinterpret_cast<TCITEMA*>(lparam);
      if (!item || !s.valid(wparam)) return FALSE;
      const auto& tab = s.tabs[wparam];
      if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0)
        copy_out(tab.text, item->pszText, item->cchTextMax);
      if (item->mask & TCIF_IMAGE) item->iImage = tab.image;
      if (item->mask & TCIF_PARAM) item->lParam = tab.data;
      return TRUE;
    }
    case TCM_DELETEITEM: {
      if (!s.valid(wparam)) return FALSE;
      int index = static_cast<int>(wparam);
      s.tabs.erase(s.tabs.begin() + index);
      // Deleting the current tab leaves none chosen, and the parent is not notified. Deleting one
      // before it moves the index down with its tab.
      if (s.current == index) s.current = -1;
      else if (s.current > index) --s.current;
      // Keeps the index inside the list: with three tabs and the focus on 2, a delete leaves it on
      // 1. Deleting the last remaining tab gives -1.
      if (s.focus >= static_cast<int>(s.tabs.size())) s.focus = static_cast<int>(s.tabs.size()) - 1;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      s.tabs.clear();
      s.current = s.focus = -1;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case TCM_GETCURSEL: return s.current;
    case TCM_SETCURSEL: {
      if (!s.valid(wparam)) return -1;
      int previous = s.current;
      // A selection made by the program sends neither TCN_SELCHANGING nor TCN_SELCHANGE; those
      // come from user_select.
      s.current = s.focus = static_cast<int>(wparam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return previous;
    }
    case TCM_GETCURFOCUS: return s.focus;
    case TCM_SETCURFOCUS:
      if (s.valid(wparam)) s.focus = static_cast<int>(wparam);
      return 0;
    case TCM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lparam);
      if (!rect || !s.valid(wparam)) return FALSE;
      *rect = layout(hwnd, s)[wparam];
      return TRUE;
    }
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lparam);
      if (!info) return -1;
      auto rects = layout(hwnd, s);
      for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], info->pt)) {
          info->flags = 6;  // TCHT_ONITEM
          return static_cast<LRESULT>(i);
        }
      info->flags = 1;  // TCHT_NOWHERE
      return -1;
    }
    case TCM_ADJUSTRECT: {
      // TRUE: the window rectangle for a display area; FALSE: the reverse.
      auto* rect = reinterpret_cast<RECT*>(lparam);
      if (!rect) return 0;
      // The two branches undo each other. A display area of 10,40,110,140 becomes the window
      // rectangle 8,16,112,142, and the other branch turns that back into the first.
      if (wparam) {
        rect->top -= TAB_HEIGHT + 2;
        InflateRect(rect, 2, 2);
      } else {
        rect->top += TAB_HEIGHT + 2;
        InflateRect(rect, -2, -2);
      }
      return 0;
    }
    case WM_LBUTTONDOWN: {
      TCHITTESTINFO info{{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}, 0};
      // Uses the control's own hit test, so clicks and TCM_HITTEST agree; -1 means the click
      // missed the tabs.
      auto index = static_cast<int>(SendMessageA(hwnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
      if (index >= 0) user_select(hwnd, s, index);
      return 0;
    }
    case WM_KEYDOWN:
      if (wparam == VK_LEFT) user_select(hwnd, s, s.current - 1);
      if (wparam == VK_RIGHT) user_select(hwnd, s, s.current + 1);
      return 0;
    // No erase is needed, since paint_tabs fills the whole client area itself.
    case WM_SETFOCUS: s.focused = true; InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_KILLFOCUS: s.focused = false; InvalidateRect(hwnd, nullptr, FALSE); return 0;
    // This is DLGC_WANTARROWS: without it a dialog would use the arrow keys to move the focus, and
    // WM_KEYDOWN would not see them.
    case WM_GETDLGCODE: return 0x0001;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (HDC hdc = BeginPaint(hwnd, &paint)) {
        control_font_scope font_scope(hwnd, hdc);
        paint_tabs(hwnd, hdc, s);
        EndPaint(hwnd, &paint);
      }
      return 0;
    }
    default: return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

}  // namespace

// The redraw styles repaint everything on a resize, because the page's frame follows the client
// rectangle.
void register_tab_class() { register_control_class(WC_TABCONTROL, tab_proc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW); }

}  // namespace win::detail
