// The tab index's view of its list: the scroll bars made as the list
// outgrows the panel, scrolling by bar and wheel, bringing a tab into view,
// painting (plain or with the theme's gradients) through a memory bitmap,
// hot tracking and tooltips on mouse moves, and the right-button menus.
#include <algorithm>
#include <cstring>

#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/mdi_container.h"
#include "FrameWork/Frame/views/mdi_look.h"
#include "FrameWork/Frame/views/mdi_support.h"
#include "FrameWork/Frame/views/tab_index.h"
#include "FrameWork/Frame/views/tab_rack_detail.h"
#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/icons.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using mdi_support::line;
using mdi_support::menus;

namespace {

using tab_rack_detail::BORDER;
using tab_rack_detail::is_colour;

// Pixels moved by one line step; a wheel notch takes two of them, 40 pixels.
constexpr int LINE = 20;
constexpr uint32_t HOT_TRACKING = 0x20;
// Set by paint() itself once its memory bitmap can't be made, so that later paints return early
// and don't report the same failure again.
constexpr uint32_t PAINT_OFF = 0x1;
constexpr uint32_t CHILD_STYLE = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;

// The window starts as one pixel at the origin; rebuild_scroll_bars() places it. The step number
// tells the callers apart in the report (1 horizontal, 2 vertical, 3 corner). A null result leaves
// the member null, so the next rebuild tries again.
HWND make_bar(HWND parent, const char* kind, uint32_t style, int step) {
  HWND bar = CreateWindowExA(0, kind, "", CHILD_STYLE | style, 0, 0, 1, 1, parent, nullptr,
                             frame_module::app()->hAppInst, nullptr);
  if (!bar) mb::internal("tab_index::scrollbar_create", step, static_cast<int>(GetLastError()));
  return bar;
}

// Clearing the handle is what lets rebuild_scroll_bars() see that the bar is gone and make a new
// one later.
void drop(HWND* window) {
  if (*window) DestroyWindow(*window);
  *window = nullptr;
}

}  // namespace

// ---- Sizing and scrolling ----

int tab_index::size(int width, int height) {
  // The client size is stored first because rebuild_scroll_bars() works out the visible part from
  // it.
  client_width = width;
  client_height = height;
  rebuild_scroll_bars();
  return 0;
}

// The range runs a fifth of the visible part past the content's end. With 500 visible and 700 of
// content the limit is 100 + 700 - 500 = 300; with 300 of content the sum is -100, so the limit is
// 0.
int tab_index::scroll_limit(bool vertical) const {
  int visible = vertical ? visible_height : visible_width;
  int content = vertical ? content_height : content_width;
  return std::max(0, visible / 5 + content - visible);
}

// Works from the full client area each time, so it can be called again after any change of size or
// content. Bars that are still needed keep their windows and are just moved.
void tab_index::rebuild_scroll_bars() {
  if (!hwnd) return;
  int bar_width = GetSystemMetrics(SM_CXVSCROLL), bar_height = GetSystemMetrics(SM_CYHSCROLL);
  visible_width = client_width - BORDER;
  visible_height = client_height;
  // Made when the content reaches the visible size less two of the other
  // bar's thickness; taken away when it no longer does.
  bool horizontal = count() > 0 && content_width >= visible_width - 2 * bar_width;
  // With 400 visible and a bar 17 high, the vertical bar appears from a content height of 366.
  bool vertical = count() > 0 && content_height >= visible_height - 2 * bar_height;
  if (horizontal && !h_scroll) h_scroll = make_bar(hwnd, "SCROLLBAR", SBS_HORZ, 1);
  if (!horizontal) drop(&h_scroll);
  if (vertical && !v_scroll) v_scroll = make_bar(hwnd, "SCROLLBAR", SBS_VERT, 2);
  if (!vertical) drop(&v_scroll);
  if (h_scroll && v_scroll && !corner) corner = make_bar(hwnd, MDI_CORNER_CLASS, 0, 3);
  if (!(h_scroll && v_scroll)) drop(&corner);
  if (h_scroll && v_scroll) {
    // The bars are placed before visible_width and visible_height shrink, since these positions
    // are reckoned from the size without bars. Subtracting first would shift them by one bar's
    // thickness.
    MoveWindow(h_scroll, 0, client_height - bar_height, visible_width - bar_width, bar_height, TRUE);
    MoveWindow(v_scroll, visible_width - bar_width, 0, bar_width, client_height - bar_height, TRUE);
    if (corner) MoveWindow(corner, visible_width - bar_width, client_height - bar_height, bar_width, bar_height, TRUE);
    visible_height -= bar_height;
    visible_width -= bar_width;
  } else if (h_scroll) {
    MoveWindow(h_scroll, 0, client_height - bar_height, visible_width, bar_height, TRUE);
    visible_height -= bar_height;
  } else if (v_scroll) {
    MoveWindow(v_scroll, visible_width - bar_width, 0, bar_width, client_height, TRUE);
    visible_width -= bar_width;
  }
  // This has to follow the shrinking above, because scroll_limit() reads the final visible size.
  // Without a bar the offset returns to 0, so the list can't stay scrolled with no bar to bring it
  // back.
  h_offset = std::clamp(static_cast<int>(h_offset), 0, h_scroll ? scroll_limit(false) : 0);
  v_offset = std::clamp(static_cast<int>(v_offset), 0, v_scroll ? scroll_limit(true) : 0);
  for (bool along : {false, true}) {
    HWND bar = along ? v_scroll : h_scroll;
    if (!bar) continue;
    // No page size is given, so the thumb can reach nMax itself and a bar position is the pixel
    // offset as it stands. nMin stays 0 from the initialisation.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMax = scroll_limit(along);
    info.nPos = along ? v_offset : h_offset;
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
  }
}

// While the control is frozen nothing is rebuilt; TM_FREEZE calls this again once the freeze count
// is back at 0.
void tab_index::reset_scroll_range() {
  if (freeze == 0) rebuild_scroll_bars();
}

// Both axes share this code through the reference to their offset. Codes without a case, such as
// SB_ENDSCROLL, leave the list where it is.
int tab_index::scroll(bool vertical, int code, int tracked) {
  HWND bar = vertical ? v_scroll : h_scroll;
  if (!bar) return 0;
  int32_t& offset = vertical ? v_offset : h_offset;
  int visible = vertical ? visible_height : visible_width;
  int content = vertical ? content_height : content_width;
  int next = offset;
  switch (code) {
    case SB_LINEUP: next -= LINE; break;
    case SB_LINEDOWN: next += LINE; break;
    case SB_PAGEUP: next -= visible / 2; break;
    case SB_PAGEDOWN: next += visible / 2; break;
    case SB_THUMBTRACK: next = tracked; break;
    case SB_TOP: next = 0; break;
    // The content size is at or beyond the largest offset whenever there is something to scroll;
    // the clamp below cuts it back to the real end.
    case SB_BOTTOM: next = content; break;
    default: return 0;
  }
  next = std::clamp(next, 0, scroll_limit(vertical));
  // At either end of the range nothing changes, so the bar and the window are left alone.
  if (next == offset) return 0;
  offset = next;
  mdi_support::set_bar_position(bar, offset);
  repaint();
  return 0;
}

int tab_index::wheel(int delta, uint32_t keys) {
  // Less than a full notch of 120 does nothing. Beyond that just the sign counts: 240 scrolls as
  // far as 120.
  if (delta > -120 && delta < 120) return 0;
  bool back = delta > 0;
  bool vertical = !(keys & MK_SHIFT);
  if (keys & MK_CONTROL) return scroll(vertical, back ? SB_PAGEUP : SB_PAGEDOWN, 0);
  scroll(vertical, back ? SB_LINEUP : SB_LINEDOWN, 0);
  return scroll(vertical, back ? SB_LINEUP : SB_LINEDOWN, 0);
}

// A tab above the shown part, or reaching below it, is centred as far as
// the offset's range allows.
void tab_index::bring_into_view(int index) {
  tab_entry_s* t = tab(index);
  if (!t || (t->flags & TAB_HIDDEN)) return;
  // visible_height is 0 until the first rebuild, so the client height stands in for it.
  int shown = visible_height > 0 ? visible_height : client_height;
  if (t->y < v_offset || t->y + t->height + 8 > v_offset + shown) {
    // A tab at y 600 with 400 pixels shown moves the offset to 600 - 200 = 400, or to the limit if
    // that is smaller. Without a vertical bar the offset goes to 0.
    int next = std::clamp(static_cast<int>(t->y) - shown / 2, 0, v_scroll ? scroll_limit(true) : 0);
    if (next != v_offset) {
      v_offset = next;
      if (v_scroll) mdi_support::set_bar_position(v_scroll, v_offset);
    }
    repaint();
  }
}

// ---- Painting ----

int tab_index::paint() {
  PAINTSTRUCT ps{};
  HDC window_dc = BeginPaint(hwnd, &ps);
  if (!window_dc) return ERROR_WINDOWS_API;
  // BeginPaint and EndPaint still run as a pair here, which marks the window as painted and stops
  // further WM_PAINT messages. The drawing skipped during a freeze is made up by the repaint when
  // TM_FREEZE reaches 0.
  if (freeze > 0 || (style & PAINT_OFF)) {
    EndPaint(hwnd, &ps);
    return 0;
  }
  RECT client{};
  GetClientRect(hwnd, &client);
  HDC dc = CreateCompatibleDC(window_dc);
  HBITMAP bitmap = dc ? CreateCompatibleBitmap(window_dc, std::max(1, static_cast<int>(client.right)),
                                               std::max(1, static_cast<int>(client.bottom)))
                      : nullptr;
  if (!dc || !bitmap) {
    mb::internal("tab_index::paint_message", dc ? 2 : 1, static_cast<int>(GetLastError()));
    if (dc) DeleteDC(dc);
    style |= PAINT_OFF;
    EndPaint(hwnd, &ps);
    return ERROR_WINDOWS_API;
  }
  // The DC's first bitmap is kept because it must be selected back before ours can be deleted.
  HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
  int visible = visible_width > 0 ? visible_width : client.right - BORDER;
  int bottom = visible_height > 0 ? visible_height : client.bottom;
  // 1. The background and the title.
  RECT area{0, 0, visible, bottom};
  FillRect(dc, &area, background_brush);
  SetBkMode(dc, TRANSPARENT);
  if (title_height) {
    RECT band{0, 0, visible, title_height};
    HBRUSH b = CreateSolidBrush(title_background);
    FillRect(dc, &band, b);
    DeleteObject(b);
    HGDIOBJ old = SelectObject(dc, title_font ? static_cast<HGDIOBJ>(title_font) : mdi_look::font(0));
    SetTextColor(dc, title_text);
    int length = static_cast<int>(std::strlen(title));
    SIZE extent{};
    GetTextExtentPoint32A(dc, title, length, &extent);
    // For a text 60 wide in 200 visible, x is 136 when right-aligned, 70 when centred and 4
    // otherwise.
    int x = title_alignment == 2 ? visible - 4 - extent.cx : title_alignment == 6 ? visible / 2 - extent.cx / 2 : 4;
    TextOutA(dc, x, 4 - v_offset, title, length);
    SelectObject(dc, old);
  }
  // 2, 3. The shown tabs, their separators and texts.
  int last_shown = -1;
  for (int i = 0; i < count(); i++)
    if (!(tab(i)->flags & TAB_HIDDEN)) last_shown = i;
  // Null for every look but 1; the branches below then fall back on the plain brushes.
  theme* look_theme = look == 1 ? shared_theme() : nullptr;
  bool tracking = (style & HOT_TRACKING) != 0;
  for (int i = 0; i < count(); i++) {
    tab_entry_s* t = tab(i);
    if (t->flags & TAB_HIDDEN) continue;
    // With a title 24 high, a tab at y 40 and an offset of 20, the box starts at 24 + 40 - 20 + 8
    // = 52.
    int top = title_height + t->y - v_offset + 8;
    // Ending the loop here relies on y growing with the index, as no later tab is looked at.
    if (top > bottom) break;
    bool second = (t->flags & TAB_SECOND_COLOURS) != 0;
    bool hot = tracking && i == hot_tab;
    RECT box{0, top, visible, top + t->height + 8};
    // Hot wins over active. A hot tab with neither theme nor hot brush is painted like any other,
    // by its active state and its second colours.
    if (hot && look_theme) {
      look_theme->draw_hotlight(dc, box, 1, is_colour(hot_colour) ? hot_colour : theme::DEFAULT_COLOR,
                                theme::DEFAULT_COLOR);
    } else if (hot && hot_brush) {
      FillRect(dc, &box, hot_brush);
    } else if (i == active && look_theme) {
      COLORREF c = second ? active_colour_2 : active_colour;
      look_theme->draw_rbselect(dc, box, 1, is_colour(c) ? c : theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
    } else {
      FillRect(dc, &box, i == active ? (second ? active_brush_2 : active_brush) : (second ? normal_brush_2 : normal_brush));
    }
    // The last shown tab gets no separator, which is why last_shown was found before this loop;
    // hidden tabs at the end don't count.
    if (separator_pen && i != last_shown) {
      HGDIOBJ old = SelectObject(dc, separator_pen);
      line(dc, 0, box.bottom - 1, visible, box.bottom - 1);
      SelectObject(dc, old);
    }
    // The tab's own font comes first, then the hot, active and normal ones; a font missing from
    // the theme falls through to the next that fits.
    HFONT font = t->font                    ? t->font
                 : (hot && hot_font)        ? hot_font
                 : (i == active && active_font) ? active_font
                 : normal_font              ? normal_font
                                            : mdi_look::font(0);
    HGDIOBJ old = SelectObject(dc, font);
    // Disabled comes before hot and active, so a disabled tab keeps its grey text under the mouse.
    SetTextColor(dc, (t->flags & TAB_DISABLED) ? disabled_text : hot ? hot_text : i == active ? active_text : normal_text);
    // Sideways scrolling moves the icon and text; the box keeps the full visible width.
    int x = 5 - h_offset;
    if (t->icon) {
      DrawIconEx(dc, x, top + 4, t->icon, 16, 16, 0, nullptr, DI_NORMAL);
      TextOutA(dc, x + 18, top + 4, t->name, t->name_length);
    } else {
      TextOutA(dc, x - 1, top + 4, t->name, t->name_length);
    }
    // A kept tab shows the keep icon at the end of its run, as in the rack.
    if ((t->flags & TAB_KEPT) && keep_icon) DrawIconEx(dc, x + t->width - 8, top + 4, keep_icon, 16, 16, 0, nullptr, DI_NORMAL);
    SelectObject(dc, old);
  }
  // 4. The border that sets the panel's width.
  RECT border{client.right - BORDER, 0, client.right, client.bottom};
  // Painted after the tabs, so that it covers names running past the visible width.
  FillRect(dc, &border, mdi_look::brush(108));
  HGDIOBJ old = SelectObject(dc, mdi_look::pen(16));
  line(dc, border.left, 0, border.left, client.bottom);
  line(dc, border.right - 1, 0, border.right - 1, client.bottom);
  SelectObject(dc, old);
  BitBlt(window_dc, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  SelectObject(dc, old_bitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EndPaint(hwnd, &ps);
  return 0;
}

// ---- The mouse ----

int tab_index::mouse_move(int x, int y) {
  // No active window on this thread means the program is in the background, where moves cause no
  // hot tab or tooltip.
  if (!GetActiveWindow()) return 0;
  // Nonzero flags mean that tracking was already asked for, so the request isn't repeated at each
  // move.
  if (!tme.dwFlags) {
    tme = TRACKMOUSEEVENT{24, TME_LEAVE | TME_HOVER, hwnd, 0};
    TrackMouseEvent(&tme);
  }
  int index = -1;
  // Over the border strip index stays -1: the sizing cursor shows and no tab is hot.
  if (x >= index_width - BORDER && x <= index_width) {
    SetCursor(LoadCursorA(frame_module::instance(), "GRIP_CUR_V"));
  } else {
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW)));
    index = hit(y);
  }
  if ((style & HOT_TRACKING) && index != hot_tab) {
    hot_tab = index;
    repaint();
  }
  show_tip(index);
  return 0;
}

int tab_index::mouse_leave() {
  tab_rack::mouse_leave();
  if ((style & HOT_TRACKING) && hot_tab != -1) {
    hot_tab = -1;
    repaint();
  }
  return 0;
}

int tab_index::right_button_down(int x, int y) {
  if (style & 0x100) return 0;
  left_button_down(x, y, true);
  // hit() needs the client y, while menus are placed in screen coordinates, so both are kept.
  POINT screen{x, y};
  ClientToScreen(hwnd, &screen);
  int index = hit(y);
  // A tab with a menu of its own shows nothing without the menu support.
  if (index >= 0 && !tab_callback && tab(index)->menu && !menus()) return 0;
  return right_click(index, screen);
}

// A tab's own menu is shown as it is, through the menu support only.
int tab_index::track_own_menu(tab_entry_s* t, POINT screen) {
  HMENU popup = GetSubMenu(t->menu, 0);
  menu_support* m = menus();
  if (!popup || !m) return 0;
  int chosen = m->track_popup(popup, &screen, nullptr, 2) & 0xFFFF;
  // Posted and not sent, so the frame handles the command after this call has returned. A choice
  // of 0 means that the menu was left without picking anything.
  if (chosen > 0) PostMessageA(frame_module::app()->hwFrame, WM_COMMAND, static_cast<WPARAM>(chosen), 0);
  return 0;
}
