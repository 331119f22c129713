// The colour select control's window: its messages, the painting of its
// sections with the hit areas they leave, the mouse (hot entry, tooltips,
// the press loop, "More Colors ..." through the colour mixer) and cs_ctrl.
#include "FrameWork/Dialog/controls/color_select.h"

#include <cstdio>
#include <cstring>

#include "FrameWork/Dialog/controls/color_mixer.h"
#include "FrameWork/Dialog/controls/control_common.h"
#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/dialog.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using control_common::HANDLED;

namespace {

// Shows a list of sections with colours to choose from and keeps the choice as an index into
// `entries`. Painting also records in `hit_areas` where each choosable item lies, and the mouse
// code looks positions up there, so hits follow the latest paint. A finished click changes
// `selected`, repaints and then notifies the parent, which can ask for the entry by message. The
// calls at the end wrap those messages for this control and for the combo alike, using the message
// numbers held in the object.
constexpr int TOOLTIP_BASE = 200;

// Uses the theme's colour and falls back on the system's when there is no theme.
COLORREF sys(int index) {
  theme* look = shared_theme();
  return look ? look->getsyscolor(index) : GetSysColor(index);
}

HPEN sys_pen(int index) {
  theme* look = shared_theme();
  return look ? look->getsyscolorpen(index) : static_cast<HPEN>(GetStockObject(BLACK_PEN));
}

// A non-zero top byte marks a special entry, such as 0xFE000000, and not a red, green and blue
// value.
bool is_code(uint32_t color) { return (color & 0xFF000000u) != 0; }

}  // namespace

color_select* color_select::from_window(HWND window) { return control_common::record_of<color_select>(window); }

// Creates the control's record on WM_CREATE and destroys it on WM_NCDESTROY. Messages outside that
// span find no record and get the default handling.
LRESULT color_select::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) {
    auto* made = control_common::create_record<color_select>(window, lparam, "ColorSelectProc", "color_select::wm_create");
    // Without a record the creation is refused with -1, so no window is left behind without one.
    if (!made) return -1;
    if (made->style & WS_DISABLED) made->state |= DISABLED;
    if (control_common::parent_is_dialog(window)) made->state |= IN_DIALOG;
    RECT client{};
    GetClientRect(window, &client);
    made->width = client.right, made->height = client.bottom;
    made->font = control_common::default_font();
    return 0;
  }
  color_select* s = from_window(window);
  if (!s) return DefWindowProcA(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    // The tooltip must close first, because the index that identifies it goes away with the
    // record.
    if (s->tooltip_index >= 0) tooltip::close(TOOLTIP_BASE + s->tooltip_index);
    return control_common::destroy_record(window, s, message, wparam, lparam);
  }
  return s->message(message, wparam, lparam);
}

void color_select::notify(int code) { control_common::notify_parent(parent, window, code); }

LRESULT color_select::message(UINT m, WPARAM wparam, LPARAM lparam) {
  // Negative results are errors and pass through unchanged; anything else is reported as handled.
  auto answer = [](int r) { return r < 0 ? static_cast<LRESULT>(r) : HANDLED; };
  switch (m) {
    case CSM_ENABLE_MIXED:
      enable_mixed();
      repaint();
      return HANDLED;
    case CSM_GET_SIZE: {
      auto* out = reinterpret_cast<POINT*>(lparam);
      if (!out) return ERROR_PARAMETER | 2;
      HDC dc = GetDC(window);
      // A trial run of the painting, which touches no pixel of the window.
      int r = paint(dc, true);
      ReleaseDC(window, dc);
      if (r < 0) return r;
      *out = POINT{CONTENT_WIDTH + 10, content_height() + 5};
      return HANDLED;
    }
    // `wparam` picks the form of the answer: 0 the colour, 1 the name, 2 or 3 the whole entry. The
    // last two are pointers into the control's own data, so a caller copies what it wants to keep.
    // With nothing selected they are null, and the colour is ERROR_EOD.
    case CSM_GET_SELECT: {
      const csc_color_s* chosen = selected_entry();
      switch (wparam) {
        case 0: return chosen ? static_cast<LRESULT>(chosen->color) : static_cast<LRESULT>(ERROR_EOD);
        case 1: return chosen ? reinterpret_cast<LRESULT>(chosen->name) : 0;
        case 2:
        case 3: return reinterpret_cast<LRESULT>(chosen);
        default: mb::internal("CSM_GET_SELECT", 1, 0); return ERROR_PARAMETER | 1;
      }
    }
    case CSM_SET_AUTO_STATE: return answer(set_auto_state(static_cast<int>(wparam), static_cast<uint32_t>(lparam)));
    case CSM_SELECT_COLOR: return answer(select_color(static_cast<uint32_t>(lparam)));
    case CSM_SET_SELECT: return answer(set_select(wparam, lparam));
    case CSM_SHOW_FOCUS:
      state |= FOCUSED;
      repaint();
      return HANDLED;
    case CSM_ADD_TO_HISTORY:
      add_to_history(static_cast<uint32_t>(wparam), reinterpret_cast<const char*>(lparam));
      return HANDLED;
    case WM_GETTEXT: {
      const csc_color_s* chosen = selected_entry();
      return control_common::get_text(chosen ? chosen->name : "", wparam, lparam);
    }
    case WM_GETTEXTLENGTH: {
      const csc_color_s* chosen = selected_entry();
      return chosen ? static_cast<LRESULT>(strnlen(chosen->name, sizeof chosen->name)) : 0;
    }
    case WM_SETTEXT: return control_common::set_text(text, lparam);
    case WM_SETFONT:
      font = wparam ? reinterpret_cast<HFONT>(wparam) : control_common::default_font();
      if (lparam) repaint();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font);
    // Asks the dialog manager to deliver the arrow keys here instead of moving the focus with
    // them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_MOUSEACTIVATE:
      // A click in the popup must not activate it, so that the window it belongs to stays the
      // active one.
      if (style & POPUP_MODE) return MA_NOACTIVATE;
      break;
    case WM_SIZE: width = LOWORD(lparam), height = HIWORD(lparam); return 0;
    case WM_ENABLE:
      state = wparam ? (state & ~DISABLED) : (state | DISABLED);
      repaint();
      return 0;
    case WM_SETFOCUS:
      state |= FOCUSED;
      repaint();
      notify(1);
      return 0;
    case WM_KILLFOCUS:
      state &= ~FOCUSED;
      hot = -1;
      // The popup closes itself by hiding when it loses the focus; the window and its record live
      // on for the next time.
      if (style & POPUP_MODE) ShowWindow(window, SW_HIDE);
      else repaint();
      notify(2);
      return 0;
    case WM_MOUSEMOVE: mouse_move(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}); return 0;
    // Arrives because `mouse_move` asked for it. Highlight and tooltip are both dropped, since no
    // further move will do it.
    case WM_MOUSELEAVE:
      hot = -1;
      hot_area = -1;
      if (tooltip_index >= 0) tooltip::close(TOOLTIP_BASE + tooltip_index);
      tooltip_index = -1;
      repaint();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: press(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}); return 0;
    case WM_KEYDOWN:
      if (wparam == VK_ESCAPE && (style & POPUP_MODE)) {
        // Moving the focus away brings WM_KILLFOCUS, and that handler hides the popup.
        SetFocus(parent);
        return 0;
      }
      if (wparam >= VK_LEFT && wparam <= VK_DOWN) {
        repaint();
        notify(0);
        return 0;
      }
      break;
    // Painting covers the whole client area from a buffer, so an erase beforehand would only
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      return control_common::paint_message(window, [&](HDC dc) { return paint(dc, false); });
    default: break;
  }
  return DefWindowProcA(window, m, wparam, lparam);
}

// Gives the index of the first area that holds the point, or -1. The right and bottom edges are
// exclusive, so neighbouring areas that touch never both match.
int color_select::hit_test(POINT point) const {
  for (size_t i = 0; i < hit_areas.size(); ++i) {
    const RECT& r = hit_areas[i].rect;
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return static_cast<int>(i);
  }
  return -1;
}

void color_select::mouse_move(POINT point) {
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
  // One request yields a single WM_MOUSELEAVE, so it is renewed on each move.
  TrackMouseEvent(&track);
  int area = hit_test(point);
  // Moves within one area end here; otherwise the tooltip would close and open again under the
  // pointer.
  if (area == hot_area) return;
  hot_area = area;
  if (tooltip_index >= 0) tooltip::close(TOOLTIP_BASE + tooltip_index);
  tooltip_index = -1;
  int before = hot;
  // Items light up only while the control has the focus; the tooltip below does not depend on it.
  hot = (area >= 0 && (state & FOCUSED)) ? hit_areas[static_cast<size_t>(area)].entry : -1;
  if (area >= 0) {
    const csc_color_s& e = entries[static_cast<size_t>(hit_areas[static_cast<size_t>(area)].entry)];
    if (e.description[0]) {
      tooltip::create(TOOLTIP_BASE + area, e.description, -1, -1, tooltip::NO_CAPTURE);
      // Remembered so that the tooltip can be closed later by its id, 200 plus the area's index.
      tooltip_index = area;
    }
  }
  if (hot != before) repaint();
}

// Follows a press to its release in a loop of its own. The item counts as chosen if the button
// comes up over the area where it went down, so dragging away cancels the click.
void color_select::press(POINT point) {
  state |= PRESSED;
  // Gaining the focus repaints through WM_SETFOCUS, by now with PRESSED set; if the focus is
  // already here, the repaint has to be asked for.
  if (GetFocus() != window) SetFocus(window);
  else repaint();
  if (tooltip_index >= 0) tooltip::close(TOOLTIP_BASE + tooltip_index);
  tooltip_index = -1;
  // Kept as an index, because repaints during the loop clear `hit_areas` and fill it again in
  // section order.
  const int area = hit_test(point);
  SetCapture(window);
  MSG m{};
  POINT released = point;
  for (;;) {
    BOOL got = GetMessageA(&m, nullptr, 0, 0);
    if (got <= 0) {
      // Puts back the WM_QUIT that GetMessageA took out of the queue, so that the program's main
      // loop sees it too.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (m.message == WM_CLOSE) break;
    if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
      POINT at{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
      // Positions in messages for another window are brought into this window's coordinates before
      // the hit test.
      if (m.hwnd != window) MapWindowPoints(m.hwnd, window, &at, 1);
      const bool inside = area >= 0 && hit_test(at) == area;
      // The pressed look follows the pointer: it goes when the pointer leaves the area and returns
      // with it. Repainting happens just on those changes.
      if (inside != ((state & PRESSED) != 0)) {
        state ^= PRESSED;
        repaint();
      }
      if (m.message == WM_LBUTTONUP) {
        released = at;
        break;
      }
      continue;
    }
    // Other mouse messages, such as those of the right button, are swallowed so that nothing else
    // reacts during the press.
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) continue;
    TranslateMessage(&m);
    DispatchMessageA(&m);
    // The record is destroyed together with the window, so no member may be used from here on.
    if (!IsWindow(window)) return;
  }
  ReleaseCapture();
  state &= ~PRESSED;
  if (area < 0 || hit_test(released) != area) {
    repaint();
    return;
  }
  // A copy, because the next repaint empties the list it comes from.
  const hit_area_s chosen = hit_areas[static_cast<size_t>(area)];
  if (chosen.kind == HIT_MORE) {
    // The mixer runs modally and `open_mixer` repaints and notifies by itself.
    open_mixer();
    return;
  }
  // Set before the notification, so that a parent asking for the selection in reply gets the new
  // entry.
  selected = chosen.entry;
  repaint();
  notify(0);
}

// Opens the mixer on the selected colour, or on black when nothing or a special code is selected.
// A cancelled or failed dialog leaves the custom entry and the selection as they were.
int color_select::open_mixer() {
  const csc_color_s* chosen = selected_entry();
  uint32_t start = chosen && !is_code(chosen->color) ? chosen->color : 0;
  int result = color_mixer::dialog(dialog_templates::module(), "ACT02Dlg", start);
  if (result < 0) {
    repaint();
    return result;
  }
  csc_color_s& custom = entries[CUSTOM];
  // The result is kept as a plain colour with a zero top byte, so `is_code` does not take it for a
  // special entry.
  custom.color = static_cast<uint32_t>(result) & 0xFFFFFF;
  std::snprintf(custom.description, sizeof custom.description, "(custom)");
  selected = CUSTOM;
  repaint();
  notify(0);
  return 0;
}

// Paints the sections top to bottom and rebuilds the hit areas; when
// measuring nothing reaches the window.
int color_select::paint(HDC target, bool measure_only) {
  if (measure_only) state |= MEASURING;
  // A control outside a dialog is treated as a popup and gets a border further down.
  const bool popup = !(state & IN_DIALOG);
  const int w = std::max(width, CONTENT_WIDTH + 10), h = std::max(height, 1);
  // At least as tall as the content, so that measuring works before the window has been given its
  // size.
  control_common::paint_buffer buffer(target, w, std::max(h, content_height() + 5));
  if (!buffer.ok()) {
    // The flag is cleared on this way out too, or later paints would still count as measuring.
    state &= ~MEASURING;
    mb::internal("color_select::wm_paint", 1, static_cast<int>(GetLastError()));
    return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
  }
  HDC dc = buffer.dc;
  theme* look = shared_theme();
  const COLORREF background = ((state & IN_DIALOG) && look && look->isthemed()) ? sys(COLOR_WINDOW) : sys(COLOR_BTNFACE);
  const COLORREF ink = (state & DISABLED) ? sys(COLOR_GRAYTEXT) : sys(COLOR_WINDOWTEXT);
  control_common::fill(dc, 0, 0, buffer.width, buffer.height, background);
  HGDIOBJ old_font = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ink);
  // The sections below enter their areas afresh, in the order they are drawn.
  hit_areas.clear();

  // Called before the item's swatch and text, because the fill would cover them.
  auto shade_area = [&](const RECT& r, int entry) {
    if (entry == hot && hot >= 0)
      control_common::fill(dc, r.left, r.top, r.right, r.bottom,
                           (state & PRESSED) && look ? look->getsyscolor(101) : sys(COLOR_HIGHLIGHT));
  };
  // Called last for an item, so that the double frame lies on top.
  auto mark_selected = [&](const RECT& r, int entry) {
    if (entry != selected || selected < 0) return;
    COLORREF pen = look ? look->getsyscolor(104) : 0;
    control_common::outline(dc, r.left, r.top, r.right - 1, r.bottom - 1, pen);
    control_common::outline(dc, r.left + 1, r.top + 1, r.right - 2, r.bottom - 2, pen);
  };
  // An 11 by 11 swatch: outline, then the colour inside; codes show the
  // automatic colour, or only the outline when that is none.
  auto swatch = [&](int x, int y, uint32_t color) {
    HGDIOBJ old = SelectObject(dc, sys_pen(COLOR_BTNSHADOW));
    MoveToEx(dc, x, y, nullptr);
    LineTo(dc, x + 10, y);
    // LineTo leaves out its end point; the next line draws it, so the four lines close the square.
    LineTo(dc, x + 10, y + 10);
    LineTo(dc, x, y + 10);
    LineTo(dc, x, y);
    SelectObject(dc, old);
    // 0xFE000000, for example, is replaced by the automatic colour. If that is a code as well, the
    // next test fails and the inside keeps the background.
    if (is_code(color)) color = automatic_color;
    if (!is_code(color)) control_common::fill(dc, x + 1, y + 1, x + 10, y + 10, color);
  };
  auto write = [&](int x, int y, const char* t) { TextOutA(dc, x, y, t, static_cast<int>(std::strlen(t))); };
  auto add_area = [&](int kind, int entry, RECT r) { hit_areas.push_back(hit_area_s{kind, entry, r}); };

  int y = 0;
  // `y` runs down the page, and each section adds its own height. A line separates a section from
  // the one above, so the first has none.
  for (size_t i = 0; i < sections.size(); ++i) {
    if (i > 0) {
      HGDIOBJ old = SelectObject(dc, sys_pen(COLOR_BTNSHADOW));
      MoveToEx(dc, 5, y, nullptr);
      LineTo(dc, CONTENT_WIDTH, y);
      SelectObject(dc, old);
      y += 3;
    }
    const section_s& section = sections[i];
    switch (section.type) {
      case SECTION_TEXT_ROW: {
        // The mixed entry counts as enabled once it has a description. The row is then split in
        // two, 7 to 72 for mixed and 79 to 149 for automatic; otherwise automatic takes the full
        // width.
        const bool mixed = entries[MIXED].description[0] != 0;
        if (mixed) {
          RECT left{7, y + 2, 72, y + 20};
          shade_area(left, MIXED);
          add_area(HIT_ROW, MIXED, left);
          swatch(10, y + 5, 0x808080);
          write(26, y + 4, entries[MIXED].name);
          mark_selected(left, MIXED);
        }
        RECT area = mixed ? RECT{79, y + 2, 149, y + 20} : RECT{7, y + 2, 149, y + 20};
        shade_area(area, AUTOMATIC);
        add_area(HIT_ROW, AUTOMATIC, area);
        swatch(mixed ? 82 : 10, y + 5, entries[AUTOMATIC].color);
        write(mixed ? 98 : 26, y + 4, entries[AUTOMATIC].name);
        mark_selected(area, AUTOMATIC);
        y += 23;
        break;
      }
      case SECTION_RECENT:
      case SECTION_STANDARD: {
        const int count = section.type == SECTION_RECENT ? RECENT_COUNT : STANDARD_COUNT;
        for (int k = 0; k < count; ++k) {
          // Eight swatches to a row, 18 pixels apart. Number 9 lies in column 1 of row 1, at x 28
          // and y + 23.
          const int sx = 10 + 18 * (k % 8), sy = y + 5 + 18 * (k / 8), entry = section.entry + k;
          // 18 pixels square, the same as the spacing, so the areas meet without a gap for the
          // pointer to fall through.
          RECT area{sx - 3, sy - 3, sx + 15, sy + 15};
          shade_area(area, entry);
          add_area(HIT_SWATCH, entry, area);
          swatch(sx, sy, entries[static_cast<size_t>(entry)].color);
          mark_selected(area, entry);
        }
        // Counts full rows: 16 swatches take 2 * 18 + 5 = 41 pixels. The entry counts must stay
        // multiples of 8 for a last row to be included.
        y += 18 * (count / 8) + 5;
        break;
      }
      case SECTION_CUSTOM: {
        RECT area{7, y + 2, 149, y + 20};
        shade_area(area, CUSTOM);
        add_area(HIT_ROW, CUSTOM, area);
        swatch(10, y + 5, entries[CUSTOM].color);
        mark_selected(area, CUSTOM);
        y += 23;
        break;
      }
      // Shows the current choice in words and adds no hit area, so clicking it does nothing.
      case SECTION_SELECTION: {
        const csc_color_s* chosen = selected_entry();
        char line[64];
        if (!chosen) {
          std::snprintf(line, sizeof line, "(nothing selected)");
        } else if ((chosen->color >> 24) == 0xFD) {
          std::snprintf(line, sizeof line, "Mixed Fields");
        } else if ((chosen->color >> 24) == 0xFE) {
          std::snprintf(line, sizeof line, "Automatic/Default");
        } else if (is_code(chosen->color)) {
          // The two codes with a text of their own were tested first; any other code ends here.
          std::snprintf(line, sizeof line, "Transparent");
        } else {
          std::snprintf(line, sizeof line, "RGB(0x%02X, 0x%02X, 0x%02X)", chosen->color & 0xFF,
                        (chosen->color >> 8) & 0xFF, (chosen->color >> 16) & 0xFF);
        }
        if (chosen) swatch(10, y + 5, chosen->color);
        write(26, y + 4, line);
        y += 23;
        break;
      }
      case SECTION_MORE: {
        RECT area{7, y + 2, 149, y + 20};
        shade_area(area, MORE);
        add_area(HIT_MORE, MORE, area);
        // With centred alignment the x given to the text is its middle. It must be set back
        // afterwards, since the other texts are placed by their left edge.
        SetTextAlign(dc, TA_CENTER);
        write((popup ? w : width) / 2, y + 5, "More Colors ...");
        SetTextAlign(dc, TA_LEFT);
        y += 23;
        break;
      }
      default: break;
    }
  }
  // The font must be out of the buffer's DC before the buffer is released.
  SelectObject(dc, old_font);
  state &= ~MEASURING;
  // Measuring stops before anything is copied to the target.
  if (measure_only) return 0;
  if (popup) {
    // A system brush belongs to Windows and must not be deleted.
    HBRUSH border = GetSysColorBrush(COLOR_BTNTEXT);
    RECT all{0, 0, width, height};
    FrameRect(target, &all, border);
    // The image sits inside the border; the hit areas move with it.
    BitBlt(target, 1, 1, width - 2, height - 2, dc, 0, 0, SRCCOPY);
    for (hit_area_s& a : hit_areas) OffsetRect(&a.rect, 1, 1);
  } else {
    BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// cs_ctrl and cc_ctrl: the same calls over each control's own messages.

int color_ctrl_calls::enable_mixed_state(HWND hwnd, int id) const {
  // Like the calls below, this returns 0 whatever the control answered, so a caller cannot see a
  // failure from the result.
  control_common::send_item(hwnd, id, enable_mixed, 0, 0);
  return 0;
}

int color_ctrl_calls::get_select_color(HWND hwnd, int id, unsigned long* color) const {
  LRESULT r = control_common::send_item(hwnd, id, get_select, 0, 0);
  // Cut to 32 bits, so a sign-extended answer on 64-bit Windows leaves no stray upper half.
  if (color) *color = static_cast<unsigned long>(static_cast<uint32_t>(r));
  return 0;
}

// The buffer must hold 48 bytes, terminator included; longer names are cut. It becomes an empty
// string when nothing is selected.
int color_ctrl_calls::get_select_color(HWND hwnd, int id, char* name) const {
  const char* found = reinterpret_cast<const char*>(control_common::send_item(hwnd, id, get_select, 1, 0));
  if (!name) return 0;
  name[0] = 0;
  if (found) std::snprintf(name, 48, "%s", found);
  return 0;
}

int color_ctrl_calls::get_select_color(HWND hwnd, int id, csc_color_s* entry) const {
  const auto* found = reinterpret_cast<const csc_color_s*>(control_common::send_item(hwnd, id, get_select, 3, 0));
  // Copied out at once, because the pointer leads into the control's own data. Without a selection
  // the caller's entry keeps its old content, so it should be filled in beforehand.
  if (entry && found) *entry = *found;
  return 0;
}

int color_ctrl_calls::set_auto_state(HWND hwnd, int id, int state, unsigned long color) const {
  control_common::send_item(hwnd, id, auto_state, static_cast<WPARAM>(state), static_cast<LPARAM>(color));
  return 0;
}

int color_ctrl_calls::set_select_color(HWND hwnd, int id, unsigned long color) const {
  // The 0 tells the control that a colour value follows; the overload below sends 1 with a text.
  control_common::send_item(hwnd, id, set_select, 0, static_cast<LPARAM>(color));
  return 0;
}

int color_ctrl_calls::set_select_color(HWND hwnd, int id, char* text) const {
  control_common::send_item(hwnd, id, set_select, 1, reinterpret_cast<LPARAM>(text));
  return 0;
}

int color_ctrl_calls::add_color_to_history(HWND hwnd, int id, unsigned long color, char* name) const {
  // The colour travels in the first parameter and the name in the second, the order in which the
  // CSM_ADD_TO_HISTORY handler reads them.
  control_common::send_item(hwnd, id, add_history, static_cast<WPARAM>(color), reinterpret_cast<LPARAM>(name));
  return 0;
}

