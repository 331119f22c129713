// Buttons (push, check, three-state, radio, group box, owner-drawn) and
// static controls: check states, the pushed state, clicks from the mouse,
// the space key and BM_CLICK, radio groups, images, and their painting.
#include <algorithm>
#include <string>

#include "Platform/win/controls_detail.h"
#include "Platform/win/style_parts.h"
#include "Platform/win/icons.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace win::detail {

namespace {

// Two window procedures answer the messages of buttons and static controls, each keeping its state
// in an object attached to the window at WM_NCCREATE; a message that finds no state gets the
// default handling. Mouse and keyboard input changes the pushed flag by sending the button
// BM_SETSTATE, and a finished press ends in one click routine, which BM_CLICK shares. That routine
// updates the check state, clears the rest of a radio group by message and notifies the parent
// last. State changes merely invalidate the window; WM_PAINT draws later from the state and the
// current style bits.
struct button_state : handle_object {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  bool tracking = false;  // the left button went down on it
  HANDLE image[2] = {nullptr, nullptr};  // IMAGE_BITMAP, IMAGE_ICON
};

// Indexed by IMAGE_BITMAP (0) and IMAGE_ICON (1), so each kind of picture has its own slot and
// setting one leaves the other alone.
struct static_state : handle_object {
  HANDLE image[2] = {nullptr, nullptr};
};

// Read from the window at each use and not cached, because BM_SETSTYLE can change the type of a
// live button.
uint32_t button_type(HWND hwnd) { return window_style(hwnd) & BS_TYPEMASK; }

bool is_radio(uint32_t type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool is_check(uint32_t type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

// The tree lock is held while the text is converted, and the result is a copy that stays usable
// after the lock is released. A handle that finds no window gives an empty string.
std::string text_of(HWND hwnd) {
  auto window = find_window(hwnd);
  if (!window) return {};
  std::lock_guard guard(tree_lock());
  return wide_to_ansi(window->text);
}

// The siblings of an automatic radio button's group: from the nearest
// WS_GROUP at or before it up to the next WS_GROUP.
std::vector<HWND> radio_group(HWND button) {
  // A button without a parent is a group of its own, so clicking it clears no other window.
  if (!GetParent(button)) return {button};
  std::vector<HWND> siblings;
  // GetWindow walks the siblings in Z order; that order, not the position on screen, decides who
  // belongs to a group.
  for (HWND child = GetWindow(button, GW_HWNDFIRST); child; child = GetWindow(child, GW_HWNDNEXT))
    siblings.push_back(child);
  size_t at = 0;
  while (at < siblings.size() && siblings[at] != button) ++at;
  // With siblings A (WS_GROUP), B, C, D (WS_GROUP) and C clicked, at is 2, first walks back to 0
  // and the group is A, B, C. If no WS_GROUP turns up on the way back, the walk stops at the first
  // sibling.
  size_t first = at;
  while (first > 0 && !(window_style(siblings[first]) & WS_GROUP)) --first;
  std::vector<HWND> group;
  for (size_t i = first; i < siblings.size(); ++i) {
    // The i > first test lets in the member that opens the group; without it the loop would stop
    // on that member's own WS_GROUP and return nothing.
    if (i > first && (window_style(siblings[i]) & WS_GROUP)) break;
    group.push_back(siblings[i]);
  }
  return group;
}

// Stores only a value that the button's type can hold and repaints only when it differs from the
// old one. Types other than check and radio buttons ignore the call and so stay BST_UNCHECKED.
void set_check(HWND hwnd, button_state& state, WPARAM check) {
  uint32_t type = button_type(hwnd);
  if (!is_check(type) && !is_radio(type)) return;
  // Only the two low bits count. A 2 (BST_INDETERMINATE) sent to a BS_AUTOCHECKBOX is stored as 1
  // (BST_CHECKED), while a three-state box keeps it; a 3 becomes 0 for every type.
  UINT value = static_cast<UINT>(check) & 3;
  if (value == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) value = BST_CHECKED;
  if (value == 3) value = BST_UNCHECKED;
  if (state.check != value) {
    state.check = value;
    InvalidateRect(hwnd, nullptr, FALSE);
  }
}

// A completed click: automatic buttons change their state, then the parent
// hears BN_CLICKED.
void click(HWND hwnd, button_state& state) {
  uint32_t type = button_type(hwnd);
  if (type == BS_AUTOCHECKBOX) set_check(hwnd, state, state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
  // Cycles unchecked, checked, indeterminate: 0 to 1, 1 to 2, and (2 + 1) % 3 back to 0.
  if (type == BS_AUTO3STATE) set_check(hwnd, state, (state.check + 1) % 3);
  if (type == BS_AUTORADIOBUTTON) {
    // The others are cleared by message because each one's check lives in the state of its own
    // window. Group members of another type, a plain BS_RADIOBUTTON included, are left as they
    // are.
    for (HWND other : radio_group(hwnd))
      if (other != hwnd && button_type(other) == BS_AUTORADIOBUTTON) SendMessageA(other, BM_SETCHECK, BST_UNCHECKED, 0);
    set_check(hwnd, state, BST_CHECKED);
  }
  // Sent after the state change, so a parent that asks for BM_GETCHECK in its handler gets the new
  // value. The non-automatic types arrive here unchanged, and their check moves only when someone
  // sends BM_SETCHECK.
  notify_command(hwnd, BN_CLICKED);
}

// Draws one of three shapes: a group box, a mark with a label, or a push button face. Each first
// tries draw_style_part and falls back to the classic GDI drawing when that returns false.
void paint_button(HWND hwnd, HDC hdc, const button_state& state) {
  RECT rect;
  GetClientRect(hwnd, &rect);
  uint32_t type = button_type(hwnd);
  bool enabled = IsWindowEnabled(hwnd);
  COLORREF text_color = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  FillRect(hdc, &rect, GetSysColorBrush(COLOR_BTNFACE));
  std::string text = text_of(hwnd);
  if (type == BS_OWNERDRAW) return;
  if (type == BS_GROUPBOX) {
    RECT frame = rect;
    // Lowers the frame's top line so that it runs through the 16 pixel caption strip instead of
    // above it.
    frame.top += 7;
    if (!draw_style_part(hdc, part_group_box, enabled ? 0u : unsigned{part_disabled}, frame))
      FrameRect(hdc, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
    RECT caption{rect.left + 8, rect.top, rect.right - 8, rect.top + 16};
    if (!text.empty()) {
      // The caption breaks the frame's top line.
      SIZE size{0, 0};
      GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(text.size()), &size);
      // The gap is at least 9 pixels high, so it covers the frame line at 7 even with a very low
      // font. Its right end stops at the caption's edge, however long the text is.
      RECT gap{caption.left - 2, caption.top, std::min<int>(caption.left + size.cx + 2, caption.right),
               caption.top + std::max<int>(size.cy, 9)};
      FillRect(hdc, &gap, GetSysColorBrush(COLOR_BTNFACE));
    }
    paint_text(hdc, text, caption, DT_LEFT | DT_SINGLELINE, text_color);
    return;
  }
  const uint32_t style = window_style(hwnd);
  // A check or radio button with BS_PUSHLIKE is drawn as a push button,
  // held down while checked.
  const bool push_like = (is_check(type) || is_radio(type)) && (style & BS_PUSHLIKE);
  if ((is_check(type) || is_radio(type)) && !push_like) {
    int box = 13;
    // Centres the 13 pixel mark vertically: in a client area 21 high, top is (21 - 13) / 2 = 4 and
    // bottom is 17.
    RECT mark{rect.left, rect.top + (rect.bottom - rect.top - box) / 2, rect.left + box, 0};
    mark.bottom = mark.top + box;
    // Only the third state of a three-state box draws the gray mark; a
    // checked one shows the ordinary mark.
    unsigned part_state = (enabled ? 0u : unsigned{part_disabled}) | (state.pushed ? unsigned{part_pressed} : 0u) |
                          (state.focused ? unsigned{part_focused} : 0u);
    if (state.check == BST_INDETERMINATE) part_state |= part_mixed;
    else if (state.check) part_state |= part_checked;
    if (!draw_style_part(hdc, is_radio(type) ? part_radio_button : part_check_box, part_state, mark)) {
      UINT look = is_radio(type) ? DFCS_BUTTONRADIO
                                 : (state.check == BST_INDETERMINATE ? DFCS_BUTTON3STATE : DFCS_BUTTONCHECK);
      if (state.check) look |= DFCS_CHECKED;
      if (state.pushed) look |= DFCS_PUSHED;
      if (!enabled) look |= DFCS_INACTIVE;
      DrawFrameControl(hdc, &mark, DFC_BUTTON, look);
    }
    RECT label{rect.left + box + 4, rect.top, rect.right, rect.bottom};
    paint_text(hdc, text, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, text_color);
    return;
  }
  const bool down = state.pushed || (push_like && state.check != BST_UNCHECKED);
  // The face's content: with BS_BITMAP the button's picture, centred, else
  // its text.
  auto content = [&](RECT area) {
    HBITMAP picture = reinterpret_cast<HBITMAP>(state.image[IMAGE_BITMAP]);
    BITMAP shape{};
    // GetObjectA returns 0 for a handle that is not a valid bitmap; the button then shows its
    // text, as it does when no picture is set.
    if ((style & BS_BITMAP) && picture && GetObjectA(picture, sizeof shape, &shape) > 0) {
      HDC source = CreateCompatibleDC(hdc);
      HGDIOBJ old = SelectObject(source, picture);
      // A picture larger than the area is cropped, not scaled. A 16 pixel wide one in a 76 pixel
      // area is drawn at offset (76 - 16) / 2 = 30; one that is too wide gets offset 0 and loses
      // its right part.
      const int width = std::min<int>(shape.bmWidth, area.right - area.left);
      const int height = std::min<int>(shape.bmHeight, area.bottom - area.top);
      BitBlt(hdc, area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2,
             width, height, source, 0, 0, SRCCOPY);
      // The picture has to leave the memory DC before the DC goes, since a bitmap can be selected
      // into only one DC at a time.
      SelectObject(source, old);
      DeleteDC(source);
      return;
    }
    paint_text(hdc, text, area, DT_CENTER | DT_VCENTER | DT_SINGLELINE, text_color);
  };
  // The third state of a push-like box: held down over a lighter face.
  auto mixed_face = [&](RECT area) {
    if (!push_like || state.check != BST_INDETERMINATE) return;
    InflateRect(&area, -2, -2);
    FillRect(hdc, &area, GetSysColorBrush(COLOR_3DLIGHT));
  };
  unsigned part_state = (enabled ? 0u : unsigned{part_disabled}) | (down ? unsigned{part_pressed} : 0u) |
                        (state.focused ? unsigned{part_focused} : 0u) |
                        (type == BS_DEFPUSHBUTTON ? unsigned{part_default} : 0u);
  if (draw_style_part(hdc, part_push_button, part_state, rect)) {
    // The lighter face is filled before the content, or it would cover the text or picture.
    mixed_face(rect);
    content(rect);
    return;
  }
  if (type == BS_DEFPUSHBUTTON) {
    // The default button wears a dark frame around its face.
    FrameRect(hdc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
    // Shrinks the rectangle so that the face drawn next does not paint over the frame.
    InflateRect(&rect, -1, -1);
  }
  UINT look = DFCS_BUTTONPUSH | (down ? UINT{DFCS_PUSHED} : 0u) | (enabled ? 0u : UINT{DFCS_INACTIVE});
  DrawFrameControl(hdc, &rect, DFC_BUTTON, look);
  mixed_face(rect);
  // Moves the content, not the face, one pixel right and down, which makes the button look pressed
  // in.
  if (down) OffsetRect(&rect, 1, 1);
  content(rect);
  if (state.focused) {
    InflateRect(&rect, -3, -3);
    DrawFocusRect(hdc, &rect);
  }
}

// The mouse sequence is down (start tracking, take the capture), move (pushed follows the
// pointer), up (release, and click if still pushed). The space key uses the same pushed flag
// without capture.
LRESULT button_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) attach_control_state(hwnd, std::make_shared<button_state>());
  auto state = control_state<button_state>(hwnd);
  if (!state) return DefWindowProcA(hwnd, message, wparam, lparam);
  switch (message) {
    case BM_GETCHECK: return state->check;
    case BM_SETCHECK: set_check(hwnd, *state, wparam); return 0;
    // Combines the check value in the low bits with the flags: a checked button with the focus and
    // not pushed gives 1 | 8 = 9.
    case BM_GETSTATE: return state->check | (state->pushed ? UINT{BST_PUSHED} : 0u) | (state->focused ? UINT{BST_FOCUS} : 0u);
    case BM_SETSTATE:
      if (state->pushed != (wparam != 0)) {
        state->pushed = wparam != 0;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case BM_SETSTYLE: {
      // Only the low word, which holds the button's own bits, is replaced. The WS_ bits above it
      // survive, among them WS_GROUP, on which the radio groups depend.
      uint32_t style = (window_style(hwnd) & ~0xFFFFu) | static_cast<uint32_t>(wparam & 0xFFFF);
      SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(style));
      if (LOWORD(lparam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      if (IsWindowEnabled(hwnd)) click(hwnd, *state);
      return 0;
    case BM_GETIMAGE: return wparam <= IMAGE_ICON ? reinterpret_cast<LRESULT>(state->image[wparam]) : 0;
    case BM_SETIMAGE: {
      if (wparam > IMAGE_ICON) return 0;
      // The previous handle goes back to the sender, and nothing here deletes either picture, so
      // ownership stays with the application.
      HANDLE old = state->image[wparam];
      state->image[wparam] = reinterpret_cast<HANDLE>(lparam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETDLGCODE: return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      state->tracking = true;
      // With the capture, moves and the release arrive even when the pointer has left the button;
      // otherwise it could stay pushed.
      SetCapture(hwnd);
      SetFocus(hwnd);
      SendMessageA(hwnd, BM_SETSTATE, TRUE, 0);
      return 0;
    case WM_MOUSEMOVE:
      if (state->tracking) {
        RECT rect;
        GetClientRect(hwnd, &rect);
        // The coordinates are signed, as a captured pointer may be left of or above the client
        // area. Dragging out lifts the button and dragging back presses it again.
        SendMessageA(hwnd, BM_SETSTATE, PtInRect(&rect, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}), 0);
      }
      return 0;
    case WM_LBUTTONUP: {
      // A release whose press began on another window is not a click.
      if (!state->tracking) return 0;
      state->tracking = false;
      // Must be read before BM_SETSTATE clears the flag. The capture is also given up before the
      // click, so the parent's handler runs with the mouse free.
      bool inside = state->pushed;
      SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
      if (GetCapture() == hwnd) ReleaseCapture();
      if (inside) click(hwnd, *state);
      return 0;
    }
    case WM_KEYDOWN:
      if (wparam == VK_SPACE) SendMessageA(hwnd, BM_SETSTATE, TRUE, 0);
      return 0;
    case WM_KEYUP:
      // Without a pushed button the key release does nothing, for example when space went down
      // while another window had the focus.
      if (wparam == VK_SPACE && state->pushed) {
        SendMessageA(hwnd, BM_SETSTATE, FALSE, 0);
        click(hwnd, *state);
      }
      return 0;
    case WM_SETFOCUS:
      state->focused = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      if (window_style(hwnd) & BS_NOTIFY) notify_command(hwnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state->focused = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      if (window_style(hwnd) & BS_NOTIFY) notify_command(hwnd, BN_KILLFOCUS);
      return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETTEXT:
    case WM_SETTEXT_WIDE: {
      // The default handler stores the text that painting reads back, so it has to run before the
      // repaint is requested.
      LRESULT done = DefWindowProcA(hwnd, message, wparam, lparam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return done;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (HDC hdc = BeginPaint(hwnd, &paint)) {
        control_font_scope font_scope(hwnd, hdc);
        if (button_type(hwnd) == BS_OWNERDRAW) {
          DRAWITEMSTRUCT item{};
          item.CtlType = ODT_BUTTON;
          item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
          item.itemAction = ODA_DRAWENTIRE;
          item.itemState = (state->pushed ? UINT{ODS_SELECTED} : 0u) | (state->focused ? UINT{ODS_FOCUS} : 0u) |
                           (IsWindowEnabled(hwnd) ? 0u : UINT{ODS_DISABLED});
          item.hwndItem = hwnd;
          item.hDC = hdc;
          GetClientRect(hwnd, &item.rcItem);
          // SendMessageA returns only after the parent has drawn, so the item on the stack and the
          // paint DC stay valid for the whole call.
          SendMessageA(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        } else {
          paint_button(hwnd, hdc, *state);
        }
        EndPaint(hwnd, &paint);
      }
      return 0;
    }
    default: return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

LRESULT static_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) attach_control_state(hwnd, std::make_shared<static_state>());
  auto state = control_state<static_state>(hwnd);
  if (!state) return DefWindowProcA(hwnd, message, wparam, lparam);
  switch (message) {
    case STM_GETIMAGE: return wparam <= IMAGE_ICON ? reinterpret_cast<LRESULT>(state->image[wparam]) : 0;
    case STM_GETICON: return reinterpret_cast<LRESULT>(state->image[IMAGE_ICON]);
    // Turns the message into STM_SETIMAGE for the icon slot. lparam takes the icon out of wparam
    // first, because the next assignment overwrites wparam.
    case STM_SETICON: lparam = static_cast<LPARAM>(wparam), wparam = IMAGE_ICON; [[fallthrough]];
    case STM_SETIMAGE: {
      if (wparam > IMAGE_ICON) return 0;
      HANDLE old = state->image[wparam];
      state->image[wparam] = reinterpret_cast<HANDLE>(lparam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    // Without SS_NOTIFY the mouse passes through to the window beneath, so a label does not
    // swallow clicks.
    case WM_NCHITTEST: return (window_style(hwnd) & SS_NOTIFY) ? HTCLIENT : -1;  // HTTRANSPARENT
    case WM_LBUTTONDOWN:
      if (window_style(hwnd) & SS_NOTIFY) notify_command(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (window_style(hwnd) & SS_NOTIFY) notify_command(hwnd, STN_DBLCLK);
      return 0;
    case WM_SETTEXT:
    case WM_SETTEXT_WIDE: {
      LRESULT done = DefWindowProcA(hwnd, message, wparam, lparam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return done;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (HDC hdc = BeginPaint(hwnd, &paint)) {
        control_font_scope font_scope(hwnd, hdc);
        RECT rect;
        GetClientRect(hwnd, &rect);
        FillRect(hdc, &rect, GetSysColorBrush(COLOR_BTNFACE));
        uint32_t kind = window_style(hwnd) & SS_TYPEMASK;
        HBITMAP bitmap = reinterpret_cast<HBITMAP>(state->image[IMAGE_BITMAP]);
        if (kind == SS_BITMAP && bitmap) {
          HDC source = CreateCompatibleDC(hdc);
          HGDIOBJ old = SelectObject(source, bitmap);
          // Copies at the picture's own size from its top left corner, cut off at the client area.
          BitBlt(hdc, 0, 0, rect.right, rect.bottom, source, 0, 0, SRCCOPY);
          SelectObject(source, old);
          DeleteDC(source);
        } else if (kind == SS_ICON && state->image[IMAGE_ICON]) {
          // Zero width and height without DI_DEFAULTSIZE make DrawIconEx use the icon's actual
          // size.
          DrawIconEx(hdc, 0, 0, reinterpret_cast<HICON>(state->image[IMAGE_ICON]), 0, 0, 0, nullptr, DI_NORMAL);
        } else if (kind <= SS_RIGHT) {
          // Only SS_LEFT, SS_CENTER and SS_RIGHT reach this branch. A picture style whose image is
          // not set yet shows just the background.
          UINT align = kind == SS_CENTER ? DT_CENTER : kind == SS_RIGHT ? DT_RIGHT : DT_LEFT;
          paint_text(hdc, text_of(hwnd), rect, align | DT_WORDBREAK | DT_EXPANDTABS,
                     GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        }
        EndPaint(hwnd, &paint);
      }
      return 0;
    }
    default: return DefWindowProcA(hwnd, message, wparam, lparam);
  }
}

}  // namespace

void register_button_classes() {
  // CS_DBLCLKS makes Windows send WM_LBUTTONDBLCLK, which the button treats as another press so
  // that fast clicking loses none. The redraw styles repaint the whole button on resizing, since
  // its content is centred.
  register_control_class(WC_BUTTON, button_proc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_PARENTDC);
  register_control_class(WC_STATIC, static_proc, CS_DBLCLKS | CS_PARENTDC);
}

}  // namespace win::detail
