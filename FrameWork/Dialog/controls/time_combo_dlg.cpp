#include "FrameWork/Dialog/controls/time_combo_dlg.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "FrameWork/Support/ui/theme.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

static_assert(sizeof(tc_combo_s) == 48, "time combo entries are 48 bytes");

tc_combo_s* time_combo_dlg::ca = nullptr;
mem_object* time_combo_dlg::cm = nullptr;
int time_combo_dlg::count = 0;

namespace {

HPEN theme_pen(int index) {
  if (theme* look = shared_theme()) return look->getsyscolorpen(index);
  return static_cast<HPEN>(GetStockObject(BLACK_PEN));
}
HBRUSH theme_brush(int index) {
  if (theme* look = shared_theme()) return look->getsyscolorbrush(index);
  return GetSysColorBrush(index < 100 ? index : COLOR_BTNFACE);
}

bool inside(const RECT& r, POINT p) { return PtInRect(&r, p) != 0; }
POINT point_of(LPARAM lparam) { return {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }

// The time a combo's text holds: false when it holds none.
bool read_time(HWND combo, int* hour, int* minute) {
  char text[64] = {};
  GetWindowTextA(combo, text, sizeof text);
  SYSTEMTIME st{};
  if (!text[0] || date::string_to_time(text, &st) < 0) return false;
  if (st.wHour > 23 || st.wMinute > 59) return false;
  *hour = st.wHour;
  *minute = st.wMinute;
  return true;
}

}  // namespace

time_combo_dlg::time_combo_dlg() = default;

time_combo_dlg::~time_combo_dlg() {
  delete drop;
  drop = nullptr;
  for (int i = 0; i < count; ++i)
    if (ca[i].owner == this) std::memset(&ca[i], 0, sizeof ca[i]);
  current = nullptr;
}

void time_combo_dlg::format_time(int hour, int minute, char* text, int size) {
  if (minute < 0) minute = 0;
  if (hour == 0) std::snprintf(text, static_cast<size_t>(size), "12:%02d AM", minute);
  else if (hour == 12) std::snprintf(text, static_cast<size_t>(size), "12:%02d PM", minute);
  else if (hour < 12) std::snprintf(text, static_cast<size_t>(size), "%d:%02d AM", hour, minute);
  else std::snprintf(text, static_cast<size_t>(size), "%d:%02d PM", hour - 12, minute);
}

tc_combo_s* time_combo_dlg::find_combo(HWND combo) {
  if (!combo) return nullptr;
  for (int i = 0; i < count; ++i)
    if (ca[i].owner && ca[i].combo == combo) return &ca[i];
  return nullptr;
}

tc_combo_s* time_combo_dlg::find_list(HWND list) {
  if (!list) return nullptr;
  for (int i = 0; i < count; ++i)
    if (ca[i].owner && ca[i].list == list) return &ca[i];
  return nullptr;
}

int time_combo_dlg::set_up() {
  if (set_up_flags & 1) return 0;
  drop = new tc_drop_data_s{};
  drop->hour = drop->minute = -1;
  drop->pressed_hour = drop->pressed_minute = drop->pressed_button = -1;
  set_up_flags |= 1;
  return 0;
}

int time_combo_dlg::add_combo(int id) {
  set_up();
  HWND combo = GetDlgItem(hw_page, id);
  if (!combo) return 0;
  if (!cm) {
    cm = new mem_object();
    int result = cm->alloc(sizeof(tc_combo_s), "controls", "TCOMBO", 20);
    if (result < 0) {
      delete cm;
      cm = nullptr;
      return result;
    }
    ca = static_cast<tc_combo_s*>(cm->get_pointer());
  }
  tc_combo_s* entry = nullptr;
  for (int i = 0; i < count && !entry; ++i)
    if (!ca[i].owner) entry = &ca[i];
  if (!entry) {
    mem_acd_s* block = *cm;
    if (count >= block->allocated) {
      int result = cm->realloc(1);
      if (result < 0) return result;
      // The entries moved: no page may keep pointing at the old ones.
      ca = static_cast<tc_combo_s*>(cm->get_pointer());
      for (int i = 0; i < count; ++i)
        if (ca[i].owner) ca[i].owner->current = nullptr;
      current = nullptr;
    }
    entry = &ca[count++];
    block->used = count;
  }
  std::memset(entry, 0, sizeof *entry);
  entry->combo = combo;
  entry->owner = this;
  entry->combo_procedure = wfc::set_window_procedure(combo, combo_proc);
  return 0;
}

int time_combo_dlg::remove_combo(int id) {
  HWND combo = hw_page ? GetDlgItem(hw_page, id) : nullptr;
  for (int i = 0; i < count; ++i) {
    if (!ca[i].owner || ca[i].combo != combo) continue;
    if (ca[i].list && ca[i].list_procedure) wfc::set_window_procedure(ca[i].list, ca[i].list_procedure);
    wfc::set_window_procedure(combo, ca[i].combo_procedure);
    if (current == &ca[i]) current = nullptr;
    std::memset(&ca[i], 0, sizeof ca[i]);
  }
  return 0;
}

void time_combo_dlg::measure(HWND combo) {
  HDC dc = GetDC(combo);
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(combo, WM_GETFONT, 0, 0));
  if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(combo, dc);
  drop->row_height = static_cast<int>(tm.tmHeight * 1.3);
  drop->column_width = tm.tmAveCharWidth * 3;
  if (drop->column_width & 1) ++drop->column_width;
}

int time_combo_dlg::prep_drop_down() {
  if (!current || !drop) return 0;
  measure(current->combo);
  int hour = -1, minute = -1;
  const int rows = read_time(current->combo, &hour, &minute) && minute % 5 != 0 ? 13 : 5;
  list_height = 4 + rows * drop->row_height;
  list_width = drop->column_width * 13 + 2;
  // The layer's combo box draws itself over its whole window and sizes its
  // own list, so it is not made taller by the list's height here.
  SendMessageA(current->combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(list_width), 0);
  return 0;
}

void time_combo_dlg::size_and_lay_out() {
  HWND list = current ? current->list : nullptr;
  if (!list) return;
  const int columns = drop->hours24 ? 12 : 13;
  const int rows = drop->every_minute ? 13 : 5;
  SetWindowPos(list, nullptr, 0, 0, drop->column_width * columns + 2, drop->row_height * rows + 4,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  GetClientRect(list, &drop->client);
  const RECT& c = drop->client;
  const int col = drop->column_width, row = drop->row_height;
  for (int h = 0; h < 24; ++h) {
    const int x = c.left + (h % 12) * col, y = c.top + (h / 12) * row;
    drop->hours[h] = RECT{x, y, x + col, y + row};
  }
  drop->am = RECT{c.left + 12 * col, c.top, c.left + 13 * col, c.top + row};
  drop->pm = RECT{c.left + 12 * col, c.top + row, c.left + 13 * col, c.top + 2 * row};
  const int minute_top = c.top + 2 * row + 1;
  const int cells = drop->every_minute ? 60 : 12;
  for (int m = 0; m < 60; ++m) {
    if (m >= cells) {
      drop->minutes[m] = RECT{0, 0, 0, 0};
      continue;
    }
    const int x = c.left + (m % 6) * 2 * col, y = minute_top + (m / 6) * row;
    drop->minutes[m] = RECT{x, y, x + 2 * col, y + row};
  }
  const int button_top = minute_top + (cells / 6) * row + 1;
  drop->buttons[BUTTON_24_HOUR] = RECT{c.left, button_top, c.left + 6 * col, button_top + row};
  drop->buttons[BUTTON_MINUTES] = RECT{c.left + 6 * col, button_top, c.left + 12 * col, button_top + row};
  InvalidateRect(list, nullptr, TRUE);
}

int time_combo_dlg::show_drop_down() {
  if (!current || !drop) return 0;
  HWND combo = current->combo;
  RECT box{};
  GetWindowRect(combo, &box);
  POINT below{box.left + 1, box.bottom + 1};
  int screen_bottom = GetSystemMetrics(SM_CYSCREEN);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoA(MonitorFromWindow(combo, MONITOR_DEFAULTTONEAREST), &info)) screen_bottom = info.rcMonitor.bottom;
  if (box.bottom + list_height > screen_bottom) below.y = box.top - list_height;
  HWND list = WindowFromPoint(below);
  // The layer opens its list below the combo box whatever room is left.
  COMBOBOXINFO combo_info{};
  combo_info.cbSize = sizeof combo_info;
  if (GetComboBoxInfo(combo, &combo_info) && combo_info.hwndList && list != combo_info.hwndList)
    list = combo_info.hwndList;
  if (!list || list == combo) {
    mb::internal("time_combo_dlg::show_drop_down", 1, -1);
    current->shown = 0;
    return 0;
  }
  current->list = list;
  current->list_procedure = wfc::set_window_procedure(list, drop_proc);
  drop->combo = combo;
  drop->pressed_hour = drop->pressed_minute = drop->pressed_button = -1;
  drop->every_minute = 0;
  drop->hour = drop->minute = -1;
  int hour = -1, minute = -1;
  if (read_time(combo, &hour, &minute)) {
    drop->hour = hour;
    if (minute % 5 != 0) {
      drop->every_minute = 1;
      drop->minute = minute;
    } else {
      drop->minute = minute / 5;
    }
  }
  size_and_lay_out();
  return 0;
}

void time_combo_dlg::forget_list(tc_combo_s* entry) {
  if (entry->list && entry->list_procedure && IsWindow(entry->list))
    wfc::set_window_procedure(entry->list, entry->list_procedure);
  entry->list = nullptr;
  entry->list_procedure = nullptr;
}

int time_combo_dlg::hide_drop_down() {
  if (!current || !drop) return 0;
  drop->combo = nullptr;
  forget_list(current);
  return 0;
}

LRESULT time_combo_dlg::combo_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  tc_combo_s* entry = find_combo(window);
  if (!entry) return 0;
  WNDPROC own = entry->combo_procedure;
  time_combo_dlg* page = entry->owner;
  page->current = entry;
  switch (message) {
    case WM_KILLFOCUS:
      if (page->drop) page->drop->combo = nullptr;
      page->forget_list(entry);
      entry->shown = 0;
      break;
    case WM_WINDOWPOSCHANGING:
      if (entry->shown) {
        page->hide_drop_down();
        entry->shown = 0;
      }
      break;
    case WM_LBUTTONDOWN: {
      RECT client{};
      GetClientRect(window, &client);
      if (GET_X_LPARAM(lparam) < client.right - GetSystemMetrics(SM_CXVSCROLL)) break;
      const bool was_shown = entry->shown != 0;
      if (!was_shown) page->prep_drop_down();
      CallWindowProcA(own, window, message, wparam, lparam);
      // The combo's own procedure may have run anything (closing the list
      // forgets it already): find the entry again.
      entry = find_combo(window);
      if (!entry) return 0;
      page->current = entry;
      if (was_shown) {
        page->hide_drop_down();
        entry->shown = 0;
      } else {
        entry->shown = 1;
        page->show_drop_down();
      }
      return 0;
    }
    case WM_NCDESTROY: {
      // The combo goes away before its page forgot it.
      wfc::set_window_procedure(window, own);
      if (page->current == entry) page->current = nullptr;
      std::memset(entry, 0, sizeof *entry);
      return CallWindowProcA(own, window, message, wparam, lparam);
    }
    default: break;
  }
  return CallWindowProcA(own, window, message, wparam, lparam);
}

int time_combo_dlg::minute_value() const {
  if (drop->minute < 0) return 0;
  return drop->every_minute ? drop->minute : drop->minute * 5;
}

void time_combo_dlg::write_time(bool enter) {
  HWND combo = drop->combo;
  if (!combo) return;
  format_time(drop->hour < 0 ? 0 : drop->hour, minute_value(), drop->text, sizeof drop->text);
  SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(drop->text));
  SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  if (enter) PostMessageA(combo, WM_CHAR, 13, 0);
}

LRESULT time_combo_dlg::drop_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  tc_combo_s* entry = find_list(window);
  if (!entry) return DefWindowProcA(window, message, wparam, lparam);
  WNDPROC own = entry->list_procedure;
  time_combo_dlg* page = entry->owner;
  tc_drop_data_s* d = page->drop;
  page->current = entry;
  const POINT at = point_of(lparam);
  switch (message) {
    case WM_PAINT:
      page->paint(window);
      return 0;
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(window, &client);
      FillRect(reinterpret_cast<HDC>(wparam), &client, theme_brush(COLOR_WINDOW));
      return 0;
    }
    case WM_MOUSELEAVE: return 0;
    case WM_MOUSEMOVE:
      if (!inside(d->client, at)) break;
      page->mouse = at;
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN: {
      if (!inside(d->client, at)) break;
      page->mouse = at;
      d->pressed_hour = d->pressed_minute = d->pressed_button = -1;
      if (at.y < d->minutes[0].top) {
        for (int h = 0; h < 24; ++h)
          if (inside(d->hours[h], at)) d->pressed_hour = h;
      } else if (at.y < d->buttons[0].top) {
        for (int m = 0; m < (d->every_minute ? 60 : 12); ++m)
          if (inside(d->minutes[m], at)) d->pressed_minute = m;
      } else {
        for (int b = 0; b < 2; ++b)
          if (inside(d->buttons[b], at)) d->pressed_button = b;
      }
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    }
    case WM_LBUTTONUP: {
      page->mouse = at;
      const int hour = d->pressed_hour, minute = d->pressed_minute, button = d->pressed_button;
      d->pressed_hour = d->pressed_minute = d->pressed_button = -1;
      if (hour >= 0 && inside(d->hours[hour], at)) {
        d->hour = hour;
        page->write_time(false);
      } else if (minute >= 0 && inside(d->minutes[minute], at)) {
        d->minute = minute;
        page->write_time(true);
      } else if (button == BUTTON_MINUTES && inside(d->buttons[button], at)) {
        if (d->every_minute) {
          // A minute between steps keeps the step before it.
          if (d->minute >= 0) d->minute /= 5;
          d->every_minute = 0;
        } else {
          if (d->minute >= 0) d->minute *= 5;
          d->every_minute = 1;
        }
        page->size_and_lay_out();
      } else if (button == BUTTON_24_HOUR && inside(d->buttons[button], at)) {
        d->hours24 = !d->hours24;
        page->size_and_lay_out();
      }
      if (IsWindow(window)) InvalidateRect(window, nullptr, FALSE);
      return 0;
    }
    case WM_NCDESTROY: {
      // The layer's combo box destroys its list when it closes.
      wfc::set_window_procedure(window, own);
      entry->list = nullptr;
      entry->list_procedure = nullptr;
      entry->shown = 0;
      if (d) d->combo = nullptr;
      return CallWindowProcA(own, window, message, wparam, lparam);
    }
    default: break;
  }
  return CallWindowProcA(own, window, message, wparam, lparam);
}

void time_combo_dlg::paint(HWND list) {
  tc_drop_data_s* d = drop;
  gdi_object gdi;
  gdi.set_up_for_paint(list);
  gdi.set_up_paint_buffer(nullptr);
  gdi.origin_x = gdi.origin_y = 0;
  RECT all = d->client;
  gdi.fill_rect(&all, theme_brush(COLOR_WINDOW));
  HFONT font = d->combo ? reinterpret_cast<HFONT>(SendMessageA(d->combo, WM_GETFONT, 0, 0)) : nullptr;
  gdi.set_font(font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  gdi.text_set_background(0xFF000000u);
  gdi.text_set_color(GetSysColor(COLOR_WINDOWTEXT));
  gdi.text_set_align(TA_CENTER | TA_TOP);
  const bool nothing_pressed = d->pressed_hour < 0 && d->pressed_minute < 0 && d->pressed_button < 0;
  auto lit = [&](const RECT& r, bool pressed) {
    return inside(r, mouse) && (pressed || nothing_pressed);
  };
  auto cell = [&](const RECT& r, HPEN pen, HBRUSH brush, const char* text) {
    gdi.set_pen(pen);
    gdi.set_brush(brush);
    gdi.shape_rect(r.left, r.top, r.right, r.bottom);
    char copy[16];
    std::snprintf(copy, sizeof copy, "%s", text);
    gdi.text_draw((r.left + r.right) / 2, r.top + 3, copy, static_cast<int>(std::strlen(copy)));
  };
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  char label[16];
  for (int h = 0; h < 24; ++h) {
    if (d->hours24) std::snprintf(label, sizeof label, "%d", h);
    else std::snprintf(label, sizeof label, "%d", h % 12 == 0 ? 12 : h % 12);
    if (lit(d->hours[h], d->pressed_hour == h)) cell(d->hours[h], theme_pen(102), white, label);
    else cell(d->hours[h], theme_pen(21), theme_brush(h == d->hour ? 104 : 22), label);
  }
  char am[] = "AM", pm[] = "PM";
  gdi.text_draw((d->am.left + d->am.right) / 2, d->am.top + 3, am, 2);
  gdi.text_draw((d->pm.left + d->pm.right) / 2, d->pm.top + 3, pm, 2);
  const int cells = d->every_minute ? 60 : 12;
  for (int m = 0; m < cells; ++m) {
    std::snprintf(label, sizeof label, ":%02d", d->every_minute ? m : m * 5);
    if (lit(d->minutes[m], d->pressed_minute == m)) cell(d->minutes[m], theme_pen(102), white, label);
    else cell(d->minutes[m], theme_pen(22), m == d->minute ? theme_brush(104) : white, label);
  }
  const char* texts[2] = {d->hours24 ? "AM/PM" : "24 Hour", d->every_minute ? "<<" : ">>"};
  for (int b = 0; b < 2; ++b) {
    if (lit(d->buttons[b], d->pressed_button == b)) cell(d->buttons[b], theme_pen(102), white, texts[b]);
    else cell(d->buttons[b], theme_pen(21), theme_brush(22), texts[b]);
  }
}
