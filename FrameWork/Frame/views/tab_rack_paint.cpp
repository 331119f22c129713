// The tab rack's drawing, sizing and mouse: tabs from the first shown one
// while they fit, the scroll marks, clicks counted within half the system's
// double-click time, tooltips per tab and the right-button menus.
#include <algorithm>
#include <cstring>

#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/mdi_look.h"
#include "FrameWork/Frame/views/mdi_support.h"
#include "FrameWork/Frame/views/tab_rack.h"
#include "FrameWork/Frame/views/tab_rack_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/clock.h"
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

using tab_rack_detail::RACK_BUTTON_HELD;
using tab_rack_detail::RACK_MENUS_OFF;
using tab_rack_detail::RACK_TABS_HANG;
constexpr uint32_t RACK_PAINT_OFF = 0x1;
// Added to a tab's index to form its tooltip id, so tab 3 uses 203; create and close must build
// the id the same way.
constexpr int TIP_BASE = 200;

// Keeps the low 32 bits of the tick count, which wraps; the unsigned subtraction in
// left_button_down still gives the right gap across a wrap.
uint32_t now_ms() { return static_cast<uint32_t>(platform::tick_count_ms()); }

}  // namespace

int tab_rack::size(int width, int height) {
  client_width = width;
  client_height = height;
  area_limit = width - 62 + first_shown;
  if (scroll_bar) MoveWindow(scroll_bar, width - 46, 6, 30, height - 8, TRUE);
  reset_scroll_range();
  return 0;
}

// Besides drawing, this sets end_shown, left_zone and right_zone, which left_button_down uses to
// tell the scroll marks from the tabs.
int tab_rack::paint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return ERROR_WINDOWS_API;
  // BeginPaint has already validated the update region, so whatever is skipped here stays undrawn
  // until something invalidates the rack again. EndPaint is still due on this path.
  if (freeze > 0 || (style & RACK_PAINT_OFF)) {
    EndPaint(hwnd, &ps);
    return 0;
  }
  RECT client{};
  GetClientRect(hwnd, &client);
  bool hanging = (style & RACK_TABS_HANG) != 0;
  // 1. Background and the base line.
  FillRect(dc, &client, mdi_look::brush(108));
  HGDIOBJ old_pen = SelectObject(dc, mdi_look::pen(COLOR_BTNSHADOW));
  int base = hanging ? 3 : client.bottom - 3;
  line(dc, 0, base, client.right, base);
  // 2. The tabs from the first shown one while they fit.
  int margin = first_shown > 0 ? 10 : 0;
  // Zero when no tab is scrolled off to the left; then no click can satisfy x < left_zone.
  left_zone = margin;
  // Subtracting this puts the first shown tab at the margin. With first_x 205 and margin 10, a tab
  // whose x is 290 is drawn from 95.
  int first_x = tab(first_shown) ? tab(first_shown)->x : 5;
  int b = (tab_height ? tab_height : 12) + 7;
  int previous_end = 0;
  end_shown = first_shown;
  for (int i = first_shown; i < count(); i++) {
    tab_entry_s* t = tab(i);
    // Stops at the first tab that doesn't fit. With area_limit 200 and previous_end 183, a tab of
    // width 80 would reach 263, so it and all later tabs are left out. If even the first is too
    // wide, end_shown stays equal to first_shown.
    if (previous_end + t->width > area_limit) break;
    int left = margin + (t->x - first_x), right = left + t->width + 13;
    if (i == active) {
      RECT face{left + 3, 3, left + t->width + 11, b};
      FillRect(dc, &face, mdi_look::brush(109));
      RECT band{left + 1, 3, left + t->width + 13, 5};
      FillRect(dc, &band, mdi_look::brush(109));
      if (hanging) {
        // Eight points leave the outline open along the top, where the active tab meets the base
        // line at y 3. The upright form below has nine, the last repeating the first, and so is
        // closed.
        POINT outline[8] = {{left, 3},      {left + 2, 5},      {left + 2, b - 2}, {left + 4, b},
                            {right - 4, b}, {right - 2, b - 2}, {right - 2, 5},    {right, 3}};
        Polyline(dc, outline, 8);
      } else {
        POINT outline[9] = {{left, b - 1},  {left, 5},         {left + 2, 3},     {right - 2, 3},   {right, 5},
                            {right, b - 1}, {right - 2, b + 1}, {left + 2, b + 1}, {left, b - 1}};
        Polyline(dc, outline, 9);
      }
    } else {
      RECT face{left, 4, right, b};
      FillRect(dc, &face, mdi_look::brush(110));
      // The separator is left out before the first shown tab and right after the active one, whose
      // outline already marks that edge.
      if (i != first_shown && i != active + 1) line(dc, left + 1, b - 3, left + 1, 6);
    }
    previous_end = left + t->width + 5;
    // One past the last tab drawn; the text pass and the right mark both rely on this.
    end_shown = i + 1;
  }
  // 3. Texts.
  SetBkMode(dc, TRANSPARENT);
  if (first_shown > 0) {
    HGDIOBJ old = SelectObject(dc, mdi_look::font(1));
    SetTextColor(dc, mdi_look::colour(111));
    TextOutA(dc, 3, 4, "\xAB", 1);
    SelectObject(dc, old);
  }
  // Texts and icons get their own pass after the faces, so no later fill can cover a name already
  // drawn.
  for (int i = first_shown; i < end_shown; i++) {
    tab_entry_s* t = tab(i);
    HGDIOBJ old = SelectObject(dc, t->font ? static_cast<HGDIOBJ>(t->font) : mdi_look::font(0));
    SetTextColor(dc, mdi_look::colour(i == active ? 111 : 112));
    // With a tab's left edge at 10, x is 17: an icon goes there and its name at 35, while a name
    // without an icon starts at 16.
    int x = margin + (t->x - first_x) + 7;
    if (t->icon) {
      DrawIconEx(dc, x, 4, t->icon, 16, 16, 0, nullptr, DI_NORMAL);
      TextOutA(dc, x + 18, 4, t->name, t->name_length);
    } else {
      TextOutA(dc, x - 1, 4, t->name, t->name_length);
    }
    if ((t->flags & TAB_KEPT) && keep_icon) DrawIconEx(dc, x + t->width - 8, 4, keep_icon, 16, 16, 0, nullptr, DI_NORMAL);
    SelectObject(dc, old);
  }
  // 4. The mark for tabs cut off at the right.
  if (end_shown < count()) {
    HGDIOBJ old = SelectObject(dc, mdi_look::font(1));
    SetTextColor(dc, mdi_look::colour(111));
    TextOutA(dc, client.right - 15, 4, "\xBB", 1);
    SelectObject(dc, old);
    // Clicks right of this scroll; 0 stands for no mark, which is why left_button_down tests for
    // it first.
    right_zone = client.right - 15;
  } else {
    right_zone = 0;
  }
  SelectObject(dc, old_pen);
  EndPaint(hwnd, &ps);
  return 0;
}

// The tab whose span holds a rack x: from its x less 8 to the next tab's x.
int tab_rack::tab_at(int x) {
  if (count() == 0) return -1;
  // Turns the rack x into one comparable with the tabs' stored x by adding how far the first shown
  // tab lies beyond tab 0.
  int shifted = x + (tab(first_shown) ? tab(first_shown)->x : 5) - tab(0)->x;
  for (int i = 0; i < count(); i++) {
    int from = tab(i)->x - 8;
    int to = i + 1 < count() ? tab(i + 1)->x : tab(i)->x + tab(i)->width + 8;
    // Neighbouring spans overlap by 8 and the lower index wins: with tabs at 5 and 105, a shifted
    // x of 100 lies in both and gives tab 0.
    if (shifted >= from && shifted < to) return i;
  }
  return -1;
}

// Also serves right clicks, which skip the held bit and the modifier keys but still activate a tab
// or scroll.
int tab_rack::left_button_down(int x, int y, bool right_button) {
  if (!right_button) {
    style |= RACK_BUTTON_HELD;
    shift_down = GetKeyState(VK_SHIFT) < 0;
    ctrl_down = GetKeyState(VK_CONTROL) < 0;
    alt_down = GetKeyState(VK_MENU) < 0;
    // Ctrl+Alt only swaps the cursor, keeping the old one in saved_cursor; the click is neither
    // counted nor passed to a tab.
    if (ctrl_down && alt_down) {
      saved_cursor = SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_HAND)));
      return 0;
    }
  }
  // Clicks within half the double-click time and rectangle count together.
  if (!double_click_time) {
    // Read once and kept. A system time of 500 ms gives a limit of 250.
    double_click_time = GetDoubleClickTime() / 2;
    if (double_click_time < 2) double_click_time = 250;
    double_click_width = GetSystemMetrics(SM_CXDOUBLECLK);
    double_click_height = GetSystemMetrics(SM_CYDOUBLECLK);
  }
  uint32_t now = now_ms();
  // Time and distance are measured from the previous click, not from the first of the series.
  bool same = click_count > 0 && now - last_click_time < double_click_time &&
              std::abs(x - last_click.x) <= double_click_width / 2 && std::abs(y - last_click.y) <= double_click_height / 2;
  click_count = (same && !right_button) ? click_count + 1 : 1;
  last_click_time = now;
  last_click = POINT{x, y};
  bool in_left = x < left_zone, in_right = right_zone != 0 && x > right_zone;
  if (click_count == 1) {
    if (!(y > 2 && y <= client_height - 2)) return 0;
    if (in_left) return SendMessageA(hwnd, WM_HSCROLL, SB_LINEUP, 0), 0;
    if (in_right) return SendMessageA(hwnd, WM_HSCROLL, SB_LINEDOWN, 0), 0;
    // Only a first click reaches the tabs, so a quick second click on a tab does nothing more. On
    // a mark, a triple click sends all three steps in turn: line, page, then end.
    int index = tab_at(x);
    if (index >= 0) activate_tab(index, false);
  } else if (click_count == 2 && (in_left || in_right)) {
    SendMessageA(hwnd, WM_HSCROLL, in_left ? SB_PAGEUP : SB_PAGEDOWN, 0);
  } else if (click_count == 3 && (in_left || in_right)) {
    SendMessageA(hwnd, WM_HSCROLL, in_left ? SB_TOP : SB_BOTTOM, 0);
  }
  return 0;
}

int tab_rack::right_button_down(int x, int y) {
  if (style & RACK_MENUS_OFF) return 0;
  // Handled as a click first, so the tab under the mouse is activated before any menu opens; the
  // callback and the default menu work on the active tab, not on the clicked index.
  left_button_down(x, y, true);
  POINT screen{x, y};
  ClientToScreen(hwnd, &screen);
  return right_click(tab_at(x), screen);
}

// Order of precedence: beside the tabs the outside menu, then the callback, the tab's own menu,
// and last the default menu. A default_menu of -1 turns the last off, while null makes
// track_default_menu load one.
int tab_rack::right_click(int index, POINT screen) {
  if (index < 0) return track_outside(screen);
  if (tab_callback) return tab_callback(active);
  tab_entry_s* t = tab(index);
  if (t && t->menu && menus()) return track_own_menu(t, screen);
  if (default_menu == reinterpret_cast<HMENU>(-1)) return 0;
  return track_default_menu(screen);
}

int tab_rack::track_outside(POINT screen) {
  if (outside_callback) return outside_callback(&screen);
  if (!outside_menu) return 0;
  HMENU popup = GetSubMenu(outside_menu, 0);
  if (!popup) return 0;
  if (menu_support* m = menus())
    m->track_popup(popup, &screen, nullptr, 0);
  else
    TrackPopupMenu(popup, 0, screen.x, screen.y, 0, frame_module::app()->hwFrame, nullptr);
  return 0;
}

int tab_rack::track_own_menu(tab_entry_s* t, POINT screen) {
  HMENU popup = GetSubMenu(t->menu, 0);
  if (!popup) return 0;
  // GetMenuState gives -1 for a missing item, so the two items are appended only once, however
  // often this menu opens.
  if (GetMenuState(popup, TAB_POPUP_REMEMBER_ACTIVE, MF_BYCOMMAND) == static_cast<UINT>(-1)) {
    AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(popup, MF_STRING, TAB_POPUP_REMEMBER_ACTIVE, "Remember Active Tab");
    AppendMenuA(popup, MF_STRING, TAB_POPUP_STAY_ACTIVE, "Stay on This Tab");
  }
  int chosen = menus()->track_popup(popup, &screen, nullptr, 2) & 0xFFFF;
  // focus_rule holds -1 for no rule, -2 for remembering, or the index of the tab to stay on.
  // Choosing the same item again returns it to -1: with tab 3 active, staying sets 3, then -1.
  if (chosen == TAB_POPUP_REMEMBER_ACTIVE)
    focus_rule = focus_rule == -2 ? -1 : -2;
  else if (chosen == TAB_POPUP_STAY_ACTIVE)
    focus_rule = focus_rule == active ? -1 : active;
  else if (chosen > 0)
    PostMessageA(frame_module::app()->hwFrame, WM_COMMAND, static_cast<WPARAM>(chosen), 0);
  return 0;
}

int tab_rack::track_default_menu(POINT screen) {
  HMENU menu = default_menu;
  bool loaded = false;
  if (!menu) {
    menu = LoadMenuA(frame_module::instance(), "TabPopupMenu");
    loaded = true;
  }
  HMENU popup = menu ? GetSubMenu(menu, 0) : nullptr;
  int chosen = 0;
  if (popup) {
    if (menu_support* m = menus())
      chosen = m->track_popup_return_code(popup, &screen);
    else
      chosen = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_NONOTIFY, screen.x, screen.y, 0, hwnd, nullptr);
  }
  // Only the menu loaded here is destroyed; one supplied through default_menu must survive for the
  // next click.
  if (loaded && menu) DestroyMenu(menu);
  if (chosen <= 0 || (static_cast<uint32_t>(chosen) & 0xFF000000u)) return 0;
  switch (chosen & 0xFFFF) {
    case TAB_POPUP_KEEP:
      if (tab(active)) keep_tab(active, 3);
      break;
    case TAB_POPUP_CLOSE:
      if (tab(active)) tab_close(active);
      break;
    case TAB_POPUP_CLOSE_ALL_BUT: close_all(true); break;
    case TAB_POPUP_CLOSE_ALL: close_all(false); break;
    default: break;
  }
  return 0;
}

int tab_rack::mouse_move(int x, int) {
  if (!GetActiveWindow()) return 0;
  // Zero flags mean leave tracking isn't armed. mouse_leave clears them, so tracking is requested
  // and the rack repainted once per entry, not on every move.
  if (!tme.dwFlags) {
    tme = TRACKMOUSEEVENT{24, TME_LEAVE | TME_HOVER, hwnd, 0};
    TrackMouseEvent(&tme);
    repaint();
  }
  show_tip(tab_at(x));
  return 0;
}

void tab_rack::show_tip(int index) {
  if (index < 0) {
    if (tip_tab >= 0) tooltip::close(TIP_BASE + tip_tab);
    tip_tab = -1;
    return;
  }
  // Runs on every mouse move, so without this test the tooltip would be closed and created again
  // while the mouse stays on one tab.
  if (index == tip_tab) return;
  if (tip_tab >= 0) tooltip::close(TIP_BASE + tip_tab);
  tab_entry_s* t = tab(index);
  // Only a null tip falls back to the full name; an empty one shows no tooltip, though the tab is
  // still recorded in tip_tab.
  const char* text = t->tip ? t->tip : t->full_name;
  tip_tab = index;
  if (text && *text) tooltip::create(TIP_BASE + index, text, -1, 0, 0);
}

int tab_rack::mouse_leave() {
  TRACKMOUSEEVENT cancel{24, TME_CANCEL | TME_LEAVE, hwnd, 0};
  TrackMouseEvent(&cancel);
  // Clearing dwFlags lets the next mouse_move arm tracking again.
  tme = TRACKMOUSEEVENT{};
  tme.cbSize = 24;
  if (tip_tab >= 0) tooltip::close(TIP_BASE + tip_tab);
  tip_tab = -1;
  return 0;
}
