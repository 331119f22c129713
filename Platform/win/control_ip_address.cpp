// The IP address field: four fields of 0 to 255 (each may be blank) with
// ranges of their own, the dotted text, typing with '.' moving to the next
// field, and IPN_FIELDCHANGED to the parent.
#include <algorithm>
#include <string>

#include "Platform/win/controls_detail.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace win::detail {

namespace {

// Keeps one state object per window, attached as the window is made, and answers the control's
// messages from it. Address, text and range messages change the fields directly and tell the
// parent nothing. Typed digits and backspace go through one setter, which stores the value, lets
// the parent replace it and then reports the change. A blank field is negative throughout, so it
// stays distinct from 0. Painting and the dotted text are both worked out from the same four
// fields.
struct ip_state : handle_object {
  int field[4] = {-1, -1, -1, -1};  // -1 is blank
  // Shares its index with field and high. low <= high must hold for each pair, because std::clamp
  // is undefined otherwise; IPM_SETRANGE refuses a pair that breaks it.
  int low[4] = {0, 0, 0, 0};
  int high[4] = {255, 255, 255, 255};
  // The field that typing goes to. It indexes the arrays unchecked, so whatever sets it must keep
  // it within 0 to 3.
  int focus = 0;
  bool focused = false;
};

std::string dotted(const ip_state& s) {
  std::string out;
  for (int i = 0; i < 4; ++i) {
    // The three dots are written even around blanks: 10, blank, blank, 1 gives "10...1", which
    // WM_SETTEXT reads back into the same fields.
    if (i) out += '.';
    if (s.field[i] >= 0) out += std::to_string(s.field[i]);
  }
  return out;
}

// Sets a field as the user does: a value outside the field's range is
// brought into it; the parent hears IPN_FIELDCHANGED and may change it.
void user_set_field(HWND hwnd, ip_state& s, int index, int value) {
  // A blank (-1) must skip the clamp, which would turn it into the field's low limit.
  if (value >= 0) value = std::clamp(value, s.low[index], s.high[index]);
  s.field[index] = value;
  NMIPADDRESS change{};
  change.iField = index;
  change.iValue = value;
  notify_parent(hwnd, &change.hdr, IPN_FIELDCHANGED);
  // The parent's answer comes back in iValue: a negative one blanks the field, any other is held
  // to 0 to 255. It is stored without a second IPN_FIELDCHANGED.
  if (change.iValue != value) s.field[index] = change.iValue < 0 ? -1 : std::clamp(change.iValue, 0, 255);
  InvalidateRect(hwnd, nullptr, TRUE);
  notify_command(hwnd, EN_CHANGE);
}

LRESULT ip_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) attach_control_state(hwnd, std::make_shared<ip_state>());
  auto state = control_state<ip_state>(hwnd);
  if (!state) return DefWindowProcA(hwnd, message, wparam, lparam);
  ip_state& s = *state;
  switch (message) {
    case IPM_CLEARADDRESS:
      std::fill(std::begin(s.field), std::end(s.field), -1);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case IPM_SETADDRESS: {
      // The first field is the highest byte: 0xC0A80001 becomes 192, 168, 0, 1 before the ranges
      // apply.
      auto address = static_cast<DWORD>(lparam);
      for (int i = 0; i < 4; ++i)
        s.field[i] = std::clamp(static_cast<int>((address >> (24 - 8 * i)) & 0xFF), s.low[i], s.high[i]);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case IPM_GETADDRESS: {
      DWORD address = 0;
      int filled = 0;
      for (int i = 0; i < 4; ++i) {
        // A blank leaves zero bits in the address, so only the returned count tells it from a real
        // 0.
        if (s.field[i] < 0) continue;
        address |= static_cast<DWORD>(s.field[i]) << (24 - 8 * i);
        ++filled;
      }
      if (lparam) *reinterpret_cast<DWORD*>(lparam) = address;
      return filled;
    }
    case IPM_SETRANGE: {
      if (wparam > 3) return FALSE;
      // The low byte is the lower limit and the next byte the upper: 0x6432 means 50 to 100.
      int low = static_cast<int>(lparam & 0xFF), high = static_cast<int>((lparam >> 8) & 0xFF);
      if (low > high) return FALSE;
      s.low[wparam] = low;
      s.high[wparam] = high;
      if (s.field[wparam] >= 0) s.field[wparam] = std::clamp(s.field[wparam], low, high);
      return TRUE;
    }
    case IPM_SETFOCUS:
      s.focus = wparam > 3 ? 0 : static_cast<int>(wparam);
      SetFocus(hwnd);
      return 0;
    case IPM_ISBLANK:
      return std::all_of(std::begin(s.field), std::end(s.field), [](int v) { return v < 0; }) ? TRUE : FALSE;
    case WM_SETTEXT: {
      // "a.b.c.d"; missing or empty parts are blank fields.
      std::string text = lparam ? reinterpret_cast<const char*>(lparam) : "";
      int index = 0;
      // Blanking first leaves parts that the text lacks blank: "10..5" gives 10, blank, 5, blank.
      std::fill(std::begin(s.field), std::end(s.field), -1);
      std::string part;
      auto flush = [&] {
        // std::stoi throws on an empty string and on overflow, hence the empty check and the cut
        // to three digits. Parts after the fourth are dropped.
        if (index < 4 && !part.empty()) s.field[index] = std::clamp(std::stoi(part.substr(0, 3)), s.low[index], s.high[index]);
        part.clear();
        ++index;
      };
      for (char c : text) {
        if (c == '.') flush();
        else if (c >= '0' && c <= '9') part += c;
      }
      // The last part has no dot after it to store it.
      flush();
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case WM_GETTEXT:
      return copy_out(dotted(s), reinterpret_cast<char*>(lparam), static_cast<int>(std::min<WPARAM>(wparam, 0x7FFFFFFF)));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(dotted(s).size());
    case WM_CHAR: {
      auto c = static_cast<char>(wparam);
      if (c >= '0' && c <= '9') {
        int current = s.field[s.focus] < 0 ? 0 : s.field[s.focus];
        int next = current * 10 + (c - '0');
        // A digit that would pass 255 starts the field over: 30 followed by 7 makes 307, so the
        // field gets 7.
        if (next > 255 || (s.field[s.focus] >= 0 && current >= 100)) next = c - '0';
        user_set_field(hwnd, s, s.focus, next);
        // From 26 on, another digit would make at least 260. The test uses the number as typed,
        // before the field's range is applied.
        if (next >= 26 && s.focus < 3) ++s.focus;  // three digits or no room for another: next field
      } else if (c == '.' && s.focus < 3) {
        ++s.focus;
      } else if (c == 8) {
        // Backspace drops the last digit, 192 to 19 to 1, then blanks the field.
        user_set_field(hwnd, s, s.focus, s.field[s.focus] >= 10 ? s.field[s.focus] / 10 : -1);
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (wparam == VK_LEFT && s.focus > 0) --s.focus;
      if (wparam == VK_RIGHT && s.focus < 3) ++s.focus;
      return 0;
    case WM_SETFOCUS: s.focused = true; return 0;
    case WM_KILLFOCUS: s.focused = false; return 0;
    case WM_LBUTTONDOWN: {
      RECT rect;
      GetClientRect(hwnd, &rect);
      // Each quarter of the width picks a field: x 120 of 200 gives 480 / 200 = 2, the third. The
      // minimum of 1 prevents division by zero.
      s.focus = std::clamp(GET_X_LPARAM(lparam) * 4 / std::max<int>(rect.right, 1), 0, 3);
      SetFocus(hwnd);
      return 0;
    }
    case WM_GETDLGCODE: return 0x0081;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (HDC hdc = BeginPaint(hwnd, &paint)) {
        control_font_scope font_scope(hwnd, hdc);
        RECT rect;
        GetClientRect(hwnd, &rect);
        FillRect(hdc, &rect, GetSysColorBrush(COLOR_WINDOW));
        paint_field_frame(hdc, rect);
        // The dots get places of their own between the four fields, so that
        // three digits never run into them.
        SIZE dot_size{0, 0};
        GetTextExtentPoint32A(hdc, ".", 1, &dot_size);
        int dot = std::max<int>(dot_size.cx + 2, 4);
        // With a width of 200 and dots of 5, each field gets (200 - 15) / 4 = 46 pixels, and they
        // start at 0, 51, 102 and 153.
        int width = std::max<int>((rect.right - 3 * dot) / 4, 1);
        for (int i = 0; i < 4; ++i) {
          int left = i * (width + dot);
          RECT cell{left, rect.top, left + width, rect.bottom};
          if (s.field[i] >= 0)
            paint_text(hdc, std::to_string(s.field[i]), cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE, GetSysColor(COLOR_WINDOWTEXT));
          if (i < 3) {
            RECT place{left + width, rect.top, left + width + dot, rect.bottom};
            paint_text(hdc, ".", place, DT_CENTER | DT_VCENTER | DT_SINGLELINE, GetSysColor(COLOR_WINDOWTEXT));
          }
        }
        EndPaint(hwnd, &paint);
      }
      return 0;
    }
    default: return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

}  // namespace

void register_ip_address_class() { register_control_class(WC_IPADDRESS, ip_proc, CS_DBLCLKS); }

}  // namespace win::detail
