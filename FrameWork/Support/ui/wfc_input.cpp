// wfc's default input, scrolling and painting: the mouse-region table with
// hit tests, enter/leave tracking and click series counted by the class's
// own timing, the held-button loop, Alt+keypad characters, scroll messages
// clamped to the range, and painting through a gdi_object into the shared
// paint buffer.
#include <cstring>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/clock.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

uint32_t system_ticks() { return static_cast<uint32_t>(platform::tick_count_ms()); }
uint32_t (*click_clock)() = &system_ticks;

bool key_down(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

}  // namespace

void wfc::set_click_clock(uint32_t (*clock)()) { click_clock = clock ? clock : &system_ticks; }
uint32_t wfc::click_ticks() { return click_clock(); }

// ---- mouse-region table ---------------------------------------------------

int wfc::mrt_initialize(int capacity) {
  if (mem::is_allocated(&region_block)) mem::release(&region_block);
  int result = mem::alloc(&region_block, sizeof(wfc_mrt_entry_s), "windows", "mrt", capacity, 0);
  if (result < 0) {
    region_table = nullptr;
    return result;
  }
  region_block.used = 0;
  region_table = static_cast<wfc_mrt_entry_s*>(region_block.pointer);
  return 0;
}

int wfc::mrt_reset() {
  region_block.used = 0;
  return 0;
}

int wfc::mrt_add_region(wfc_mrt_entry_s* entry) {
  if (!entry) return ERROR_PARAMETER;
  if (!mem::is_allocated(&region_block)) {
    int result = mrt_initialize(1000);
    if (result < 0) return result;
  }
  if (region_block.used + 2 >= region_block.allocated) {
    int result = mem::realloc(&region_block, 2);
    if (result < 0) return result;
    region_table = static_cast<wfc_mrt_entry_s*>(region_block.pointer);
  }
  std::memcpy(&region_table[region_block.used], entry, sizeof *entry);
  region_block.used++;
  return 0;
}

int wfc::mrt_find_region(POINT* point) {
  if (!point || !region_table) return ERROR_EOD;
  for (int i = 0; i < region_block.used; ++i)
    if (PtInRect(&region_table[i].rect, *point)) return i;
  return ERROR_EOD;
}

int wfc::mouse_translate_position(int x, int y, int* cell_x, int* cell_y, int* region) {
  if (cell_x) *cell_x = -1;
  if (cell_y) *cell_y = -1;
  POINT point{x, y};
  int found = mrt_find_region(&point);
  if (region) *region = found < 0 ? -1 : found;
  return found < 0 ? ERROR_EOD : 0;
}

// ---- mouse moves and leaves -----------------------------------------------

LRESULT wfc::mouse_move_message(wm_packet_s* p) {
  mouse_x = GET_X_LPARAM(p->lparam);
  mouse_y = GET_Y_LPARAM(p->lparam);
  bool alt = key_down(VK_MENU);
  if (!mouse_track.hwndTrack) {
    mouse_track = TRACKMOUSEEVENT{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, p->hwnd, 0};
    TrackMouseEvent(&mouse_track);
  }
  if (p->wparam & MK_LBUTTON) {
    if (state_flags & WS_DRAG_STARTED) return 0;
    state_flags |= WS_DRAG_STARTED;
    if ((mouse_options & 0x2) && (p->wparam & MK_CONTROL) && alt && !(p->wparam & MK_SHIFT))
      return mouse_drag_viewport();
    if (mouse_options & 0x8) return mouse_drag_general();
  }
  int cx = -1, cy = -1, region = -1;
  int found = mouse_translate_position(mouse_x, mouse_y, &cx, &cy, &region);
  mouse_region = region;
  mouse_cell_x = cx;
  mouse_cell_y = cy;
  if (found < 0) {
    if (cx != last_cell_x) mouse_move_x_y_change(-1, -1);
    last_cell_x = last_cell_y = -1;
    if (last_region != -1) {
      mouse_move_region_change(-1);
      last_region = -1;
    }
    return mouse_move_out_region(mouse_x, mouse_y);
  }
  if (cx != last_cell_x || cy != last_cell_y) {
    mouse_move_x_y_change(cx, cy);
    last_cell_x = cx;
    last_cell_y = cy;
  }
  if (mouse_region != last_region) {
    mouse_move_region_change(mouse_region);
    last_region = mouse_region;
  }
  return mouse_move_in_region(mouse_x, mouse_y, cx, cy, region);
}

LRESULT wfc::mouse_leave_message(wm_packet_s* p) {
  TRACKMOUSEEVENT cancel{sizeof(TRACKMOUSEEVENT), TME_CANCEL | TME_LEAVE, p->hwnd, 0};
  TrackMouseEvent(&cancel);
  mouse_track = TRACKMOUSEEVENT{};
  if (mouse_cell_x != -1) {
    mouse_move_x_y_change(-1, -1);
    last_cell_x = last_cell_y = -1;
  }
  if (last_region != -1) {
    mouse_move_region_change(-1);
    last_region = -1;
  }
  mouse_leave();
  mouse_x = mouse_y = mouse_region = last_region = -1;
  mouse_cell_x = mouse_cell_y = last_cell_x = last_cell_y = -1;
  if (tool_tip != -1) {
    tool_tip_close();
    tool_tip = -1;
  }
  return 0;
}

// ---- clicks -----------------------------------------------------------------

LRESULT wfc::left_button_down_message(wm_packet_s* p) {
  mouse_x = GET_X_LPARAM(p->lparam);
  mouse_y = GET_Y_LPARAM(p->lparam);
  state_flags &= ~WS_NO_REGION;
  state_flags |= WS_LEFT_HELD;
  if (tool_tip != -1) {
    tool_tip_close();
    tool_tip = -1;
  }
  if ((state_flags & WS_DISABLED_STATE) && left_click_disabled() != 0) return 0;
  if ((mouse_options & 0x1) && GetFocus() != p->hwnd) left_click_set_focus(p->message);
  key_shift = key_down(VK_SHIFT) ? 1 : 0;
  key_control = key_down(VK_CONTROL) ? 1 : 0;
  key_alt = key_down(VK_MENU) ? 1 : 0;
  if (left_click_preprocess() != 0) return 0;
  if (key_control && key_alt && !key_shift && (mouse_options & 0x2)) {
    // A view drag begins: the following moves go to mouse_drag_viewport.
    saved_cursor = SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_HAND)));
    return 0;
  }
  int cx = -1, cy = -1, region = -1;
  if (mouse_translate_position(mouse_x, mouse_y, &cx, &cy, &region) < 0) {
    state_flags |= WS_NO_REGION;
    return left_click_out_region();
  }
  click_region = region;
  click_message = static_cast<int32_t>(p->message);
  click_x = mouse_x;
  click_y = mouse_y;
  click_count = 1;
  POINT screen{mouse_x, mouse_y};
  ClientToScreen(p->hwnd, &screen);
  click_screen_x = screen.x;
  click_screen_y = screen.y;
  click_cell_x = cx;
  click_cell_y = cy;
  if (region_table && region >= 0 && region < region_block.used) {
    click_region_rect = region_table[region].rect;
    POINT corners[2] = {{click_region_rect.left, click_region_rect.top},
                        {click_region_rect.right, click_region_rect.bottom}};
    ClientToScreen(p->hwnd, &corners[0]);
    ClientToScreen(p->hwnd, &corners[1]);
    click_region_screen = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  } else {
    click_region_rect = click_region_screen = RECT{};
  }
  click_shift = key_shift;
  click_control = key_control;
  click_alt = key_alt;

  // The series is anchored at its first press.
  if (double_click_time == 0) {
    double_click_time = static_cast<int32_t>(GetDoubleClickTime());
    if (double_click_time == 0) double_click_time = 250;
    double_click_height = GetSystemMetrics(SM_CYDOUBLECLK);
    double_click_width = GetSystemMetrics(SM_CXDOUBLECLK);
  }
  uint32_t now = click_clock();
  uint32_t elapsed = now - static_cast<uint32_t>(last_click_tick);
  bool continues = click_series > 0 && elapsed <= static_cast<uint32_t>(double_click_time) &&
                   std::abs(mouse_x - series_x) <= double_click_width &&
                   std::abs(mouse_y - series_y) <= double_click_height;
  if (continues) {
    click_series++;
  } else {
    series_x = mouse_x;
    series_y = mouse_y;
    click_series = 1;
  }
  last_click_tick = static_cast<int32_t>(now);
  click_count = (mouse_options & 0x4) ? click_series : 1;
  return left_click_in_region(click_count);
}

LRESULT wfc::left_button_up_message(wm_packet_s* p) {
  mouse_x = GET_X_LPARAM(p->lparam);
  mouse_y = GET_Y_LPARAM(p->lparam);
  int cx = -1, cy = -1, region = -1;
  if (mouse_translate_position(mouse_x, mouse_y, &cx, &cy, &region) < 0) cx = cy = region = -1;
  left_button_up(cx, cy, region);
  state_flags &= ~(WS_DRAG_STARTED | WS_LEFT_HELD);
  // Hover state is refreshed at once.
  PostMessageA(p->hwnd, WM_MOUSEMOVE, p->wparam, p->lparam);
  return 0;
}

int wfc::left_button_hold(RECT* rect) {
  state_flags |= WS_LEFT_HELD;
  SetCapture(hwnd);
  MSG msg{};
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
      if (msg.message == WM_LBUTTONUP) {
        if (state_flags & WS_LEFT_HELD) PostMessageA(hwnd, msg.message, msg.wParam, msg.lParam);
        break;
      }
      if (msg.message == WM_MOUSEMOVE) {
        POINT point{static_cast<LONG>(msg.lParam & 0xFFFF), static_cast<LONG>((msg.lParam >> 16) & 0xFFFF)};
        int inside = rect && PtInRect(rect, point) ? 1 : 0;
        if (left_button_hold_move(&point, inside) == 1) update_window(1);
      }
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if (msg.message == WM_CLOSE) break;
  }
  // A WM_QUIT that ended the loop belongs to the loop outside it.
  if (msg.message == WM_QUIT) PostQuitMessage(static_cast<int>(msg.wParam));
  ReleaseCapture();
  return 0;
}

// ---- Alt + numeric keypad -------------------------------------------------

namespace {
void close_entry(char* digits, int32_t* position) {
  std::memset(digits, 0, 8);
  *position = -1;
}
}  // namespace

int wfc::process_keypad_number(wm_packet_s* p) {
  WPARAM key = p->wparam;
  if (key == VK_MENU) {
    std::memset(keypad_digits, 0, sizeof keypad_digits);
    keypad_position = 0;
    keypad_char = 0;
    return 1;
  }
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9 && keypad_position >= 0 && keypad_position <= 5) {
    if (key == VK_NUMPAD0 && keypad_position == 0) return 0;  // a leading 0 is ignored
    keypad_digits[keypad_position++] = static_cast<char>('0' + (key - VK_NUMPAD0));
    keypad_digits[keypad_position] = 0;
    return 0;
  }
  close_entry(keypad_digits, &keypad_position);
  keypad_char = 0;
  return 0;
}

int wfc::process_keypad_number_end(wm_packet_s* p) {
  if (p->wparam == VK_MENU && keypad_position > 0 && keypad_digits[0]) {
    long value = 0;
    for (const char* c = keypad_digits; *c; ++c) value = value * 10 + (*c - '0');
    keypad_char = value >= 1 && value <= 65535 ? static_cast<uint16_t>(value) : 0;
    close_entry(keypad_digits, &keypad_position);
    return 1;
  }
  close_entry(keypad_digits, &keypad_position);
  keypad_char = 0;
  return 0;
}

// ---- scrolling --------------------------------------------------------------

namespace {

// The scroll step of one message, clamped to the bar's range, or false when
// the code moves nothing.
bool scroll_delta(UINT code, int line, int page, int range, int position, int track, int* delta) {
  switch (code) {
    case SB_LINEUP: *delta = -line; break;
    case SB_LINEDOWN: *delta = line; break;
    case SB_PAGEUP: *delta = -page; break;
    case SB_PAGEDOWN: *delta = page; break;
    case SB_THUMBTRACK: *delta = track - position; break;
    case SB_TOP: *delta = -position; break;
    case SB_BOTTOM: *delta = page + range - position; break;
    default: return false;
  }
  int limit = range - page;
  int target = position + *delta;
  if (target > limit) *delta = limit - position;
  else if (target < 0) *delta = -position;
  return true;
}

int track_position(HWND control, HWND window, int bar) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
  if (control) GetScrollInfo(control, SB_CTL, &info);
  else GetScrollInfo(window, bar, &info);
  return info.nTrackPos;
}

void write_bar(HWND control, HWND window, int bar, int all, int range, int page, int position) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS | (all ? SIF_RANGE | SIF_PAGE : 0u), 0, range,
                  static_cast<UINT>(page), position, 0};
  if (control) SetScrollInfo(control, SB_CTL, &info, TRUE);
  else SetScrollInfo(window, bar, &info, TRUE);
}

}  // namespace

LRESULT wfc::vertical_scroll_message(wm_packet_s* p) {
  UINT code = static_cast<UINT>(p->wparam & 0xFFFF);
  int track = code == SB_THUMBTRACK ? track_position(vscroll_window, hwnd, SB_VERT) : 0;
  int delta = 0;
  if (!scroll_delta(code, vscroll_line, vscroll_page, vscroll_range, vscroll_position, track, &delta)) return 0;
  if (vertical_scroll(delta, static_cast<int>(code)) == 0 && delta != 0) {
    set_vertical_scrollbar(0);
    update_window(1);
  }
  return 0;
}

LRESULT wfc::horizontal_scroll_message(wm_packet_s* p) {
  UINT code = static_cast<UINT>(p->wparam & 0xFFFF);
  int track = code == SB_THUMBTRACK ? track_position(hscroll_window, hwnd, SB_HORZ) : 0;
  int delta = 0;
  if (!scroll_delta(code, hscroll_line, hscroll_page, hscroll_range, hscroll_position, track, &delta)) return 0;
  if (horizontal_scroll(delta, static_cast<int>(code)) == 0 && delta != 0) {
    set_horizontal_scrollbar(0);
    update_window(1);
  }
  return 0;
}

int wfc::vertical_scroll(int delta, int) {
  vscroll_position += delta;
  vscroll_offset += delta;
  return 0;
}

int wfc::horizontal_scroll(int delta, int) {
  hscroll_position += delta;
  hscroll_offset += delta;
  return 0;
}

int wfc::set_vertical_scrollbar(int all) {
  write_bar(vscroll_window, hwnd, SB_VERT, all, vscroll_range, vscroll_page, vscroll_position);
  return 0;
}

int wfc::set_horizontal_scrollbar(int all) {
  write_bar(hscroll_window, hwnd, SB_HORZ, all, hscroll_range, hscroll_page, hscroll_position);
  return 0;
}

// ---- painting ---------------------------------------------------------------

LRESULT wfc::paint_message(wm_packet_s*) {
  {
    gdi_object gdi;
    paint_gdi = &gdi;
    gdi.set_up_for_paint(hwnd);
    if (client_height != 0 && client_width != 0 && !(state_flags & WS_PAINT_LOCKOUT)) {
      gdi.set_up_paint_buffer(nullptr);
      gdi.origin_x = gdi.origin_y = 0;
      RECT all{0, 0, gdi.width, gdi.height};
      bool both = !(background_color & 0xFF000000u) && !(background_color_2 & 0xFF000000u);
      switch (background_mode) {
        case 0:
          if (class_brush) gdi.fill_rect(&all, class_brush);
          break;
        case 2:
          if (!(background_color & 0xFF000000u)) gdi.fill_rect(&all, background_color);
          break;
        case 3:
        case 4:
        case 5:
          if (both) gdi.fill_rect_grad(&all, background_color, background_color_2, background_mode - 3);
          break;
        default: break;
      }
      if (!(state_flags & WS_PAINT_ERROR) && paint_client(&gdi) < 0) state_flags |= WS_PAINT_ERROR;
    }
    paint_gdi = nullptr;
  }  // the drawing object copies the buffer to the window and ends the paint
  return 0;
}
