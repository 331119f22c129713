// Toolbars and their items: the toolbar window docked or floating, its
// size and item places, bounds that hide what does not fit, painting, the
// drag between docks, and the items (buttons with their pictures and grey
// copies, toggles, group separators, combo-box and menu places).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "FrameWork/Frame/frame/bar_resources.h"
#include "FrameWork/Frame/frame/capture_loop.h"
#include "FrameWork/Frame/frame/frame_detail.h"
#include "FrameWork/Frame/frame/toolbar_manager.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/gdi_device.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/gdi.h"
#include "Platform/win/images.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {


// Runs the toolbar windows and the items inside them, from creation and layout to painting, clicks
// and dragging. The two window procedures at the end take the C++ object from the window's user
// pointer and pass messages on to it. A toolbar's side decides its styles, its parent, the
// direction its items run in and the coordinates x and y are in, so a change of side goes through
// move_to_dock, which renews them all. During a drag, drag_move asks the manager's can_dock for a
// side and hands the answer to move_to_dock. A completed click on a button ends as a WM_COMMAND
// with the item's function_id, sent to the frame.
constexpr uint32_t FLOATING_STYLES = WS_POPUP | WS_BORDER | WS_DLGFRAME | WS_SYSMENU;
constexpr uint32_t FLOATING_EX_STYLES = WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE;

// The background of a side's gradient under an item.
void item_background(tb_object* item, HDC hdc, RECT r) {
  HDC background = nullptr;
  // Without an owner or a manager there is no strip to copy, and the item's background is left as
  // it is.
  if (item->owner && item->owner->manager) item->owner->manager->get_bgdc(&background, item->owner->side);
  if (background) BitBlt(hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, background, 3, 2, SRCCOPY);
}

void draw_picture(HDC hdc, HBITMAP picture, int x, int y, int w, int h) {
  // Note the order of the arguments: height goes before width in this call, unlike in the helper's
  // own parameters.
  if (picture) drawing::draw_transparent_bmp(hdc, picture, x, y, h, w, TB_TRANSPARENT);
}

}  // namespace

// ---- items ----------------------------------------------------------------

tb_object::~tb_object() {
  // Destroying a parent window destroys its children too, so the handle may already be dead when
  // the object goes.
  if (window && IsWindow(window)) DestroyWindow(window);
}

int tb_object::take(const tb_item_s& record) {
  item = record;
  return 0;
}

// The owner's window must exist by now, as it becomes the parent. The object is passed along so
// that WM_CREATE can tie it to the window; until then the item procedure only does default
// handling.
int tb_object::make_window(uint32_t style) {
  dll_control_s* app = support::app();
  window = CreateWindowExA(0, "tbm_tbo_class", item.name, WS_CHILD | style, 0, 0, width, height,
                           owner ? owner->window : nullptr, nullptr, app ? app->hAppInst : nullptr, this);
  if (!window) return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
  return 0;
}

int tb_object::create(int, int) { return 0; }

int tb_object::move(int x, int y) {
  if (window) MoveWindow(window, x, y, width, height, TRUE);
  return 0;
}

int tb_object::hide() {
  if (window) {
    // Disabling as well as hiding keeps the item from taking input while it does not fit on the
    // toolbar.
    EnableWindow(window, FALSE);
    ShowWindow(window, SW_HIDE);
  }
  return 0;
}

int tb_object::show() {
  if (window) {
    EnableWindow(window, TRUE);
    ShowWindow(window, SW_SHOWNOACTIVATE);
  }
  return 0;
}

int tb_object::paint() {
  if (!window) return ERROR_SOFT;
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(window, &ps);
  RECT r{};
  GetClientRect(window, &r);
  draw(hdc, r);
  EndPaint(window, &ps);
  return 0;
}

int tb_object::draw(HDC, RECT) { return 0; }
int tb_object::lbutton_down() { return 0; }

int tb_object::mouse_move() {
  // TrackMouseEvent reports a single leave and then stops, so it is requested once per visit;
  // mouse_leave clears the flag and the next move asks again.
  if (!enabled || tracking || !window) return 0;
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
  TrackMouseEvent(&track);
  tracking = 1;
  InvalidateRect(window, nullptr, FALSE);
  return 0;
}

int tb_object::mouse_leave() {
  tracking = 0;
  if (window) InvalidateRect(window, nullptr, FALSE);
  return 0;
}

int tb_object::size(int* w, int* h) {
  if (w) *w = width;
  if (h) *h = height;
  return 0;
}

int tb_combo::create(int x, int y) {
  int result = make_window(WS_VISIBLE);
  if (result < 0) return result;
  return move(x, y);
}

int tb_menu::create(int x, int y) {
  int result = make_window(WS_VISIBLE);
  if (result < 0) return result;
  return move(x, y);
}

tb_group::tb_group() { width = 6, height = 21; }

int tb_group::create(int x, int y) {
  // The shape must be settled before the window is made, because make_window uses width and
  // height.
  if (owner && owner->vertical()) width = 21, height = 6;
  int result = make_window(WS_VISIBLE | WS_DISABLED);
  if (result < 0) return result;
  return tb_object::move(x, y);
}

// A separator lies across the toolbar, so its shape is taken anew from the side on every move.
// place_items relies on this when a toolbar has gone from a horizontal to a vertical dock.
int tb_group::move(int x, int y) {
  bool vertical = owner && owner->vertical();
  width = vertical ? 21 : 6;
  height = vertical ? 6 : 21;
  return tb_object::move(x, y);
}

// The window was created disabled and must stay so. The base versions of hide and show would
// enable it the next time it is shown.
int tb_group::hide() {
  if (window) ShowWindow(window, SW_HIDE);
  return 0;
}

int tb_group::show() {
  if (window) ShowWindow(window, SW_SHOWNOACTIVATE);
  return 0;
}

int tb_group::draw(HDC hdc, RECT r) {
  item_background(this, hdc, r);
  bool vertical = owner && owner->vertical();
  // Inverting what is already there gives a line one pixel thick and 18 long that needs no colour
  // of its own.
  PatBlt(hdc, r.left + 2, r.top + 2, vertical ? 18 : 1, vertical ? 1 : 18, DSTINVERT);
  return 0;
}

tb_button::tb_button() { width = 21, height = 21; }

tb_button::~tb_button() {
  for (HBITMAP b : {normal, disabled, pressed_picture})
    if (b) DeleteObject(b);
  if (grey) DeleteObject(grey);
}

HINSTANCE tb_button::picture_module(int resource) {
  dll_control_s* app = support::app();
  // Resource numbers from 40000 up are looked for in the application's module, lower ones in
  // bar_resources().
  return resource > 39999 ? (app ? app->hAppInst : nullptr) : bar_resources();
}

// The caller owns the returned bitmap. The picture must not be selected into another device
// context, because a bitmap can be in only one at a time.
HBITMAP tb_button::grey_copy(HBITMAP picture) {
  BITMAP info{};
  if (!picture || !GetObjectA(picture, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return nullptr;
  HDC screen = GetDC(nullptr);
  HDC source = CreateCompatibleDC(screen);
  HDC target = CreateCompatibleDC(screen);
  HBITMAP copy = CreateCompatibleBitmap(screen, info.bmWidth, info.bmHeight);
  ReleaseDC(nullptr, screen);
  // Any of the three may have failed, so those that succeeded are released one by one.
  if (!source || !target || !copy) {
    if (source) DeleteDC(source);
    if (target) DeleteDC(target);
    if (copy) DeleteObject(copy);
    return nullptr;
  }
  HGDIOBJ old_source = SelectObject(source, picture);
  HGDIOBJ old_target = SelectObject(target, copy);
  for (int y = 0; y < info.bmHeight; ++y)
    for (int x = 0; x < info.bmWidth; ++x) {
      COLORREF c = GetPixel(source, x, y);
      // The transparent colour is copied unchanged; turned grey, it would no longer match when the
      // picture is drawn and would show as a solid patch.
      if (c == TB_TRANSPARENT) {
        SetPixel(target, x, y, c);
        continue;
      }
      // The weights add up to 1000, so white stays 255 and the result always fits a channel. Pure
      // red gives 222 * 255 / 1000 = 56.
      int grey = (222 * GetRValue(c) + 707 * GetGValue(c) + 71 * GetBValue(c)) / 1000;
      SetPixel(target, x, y, RGB(grey, grey, grey));
    }
  // The old bitmaps go back in first, which frees both pictures to be selected or deleted later.
  SelectObject(source, old_source);
  SelectObject(target, old_target);
  DeleteDC(source);
  DeleteDC(target);
  return copy;
}

int tb_button::create(int x, int y) {
  char name[300] = "";
  // An icon file supplies the normal picture alone; the disabled look is then made by grey_copy,
  // and the pressed look uses the normal picture again.
  if (item.icon_file[0]) {
    std::snprintf(name, sizeof name, "%s", item.icon_file);
    normal = static_cast<HBITMAP>(LoadImageA(nullptr, item.icon_file, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
  } else {
    HINSTANCE module = picture_module(item.icon_resource);
    // Resource 7 gives "BI00007N", with D and P in place of N for the disabled and pressed
    // pictures. Those two may be missing.
    std::snprintf(name, sizeof name, "BI%05dN", item.icon_resource);
    normal = static_cast<HBITMAP>(LoadImageA(module, name, IMAGE_BITMAP, 0, 0, 0));
    char other[32];
    std::snprintf(other, sizeof other, "BI%05dD", item.icon_resource);
    disabled = static_cast<HBITMAP>(LoadImageA(module, other, IMAGE_BITMAP, 0, 0, 0));
    std::snprintf(other, sizeof other, "BI%05dP", item.icon_resource);
    pressed_picture = static_cast<HBITMAP>(LoadImageA(module, other, IMAGE_BITMAP, 0, 0, 0));
  }
  if (!normal) {
    int error = static_cast<int>(GetLastError());
    char label[360];
    std::snprintf(label, sizeof label, "tb_button::create() -- Error on: %s", name);
    mb::internal(label, 1, error);
    return ERROR_WINDOWS_API | error;
  }
  int result = make_window(WS_VISIBLE);
  if (result < 0) {
    // make_window joins the Windows error to the result code; the mask takes the error back out
    // for the message.
    mb::internal("tb_button::create", 2, result & 0xFFFF);
    return result;
  }
  if (!disabled) {
    grey = grey_copy(normal);
    if (!grey) {
      int error = static_cast<int>(GetLastError());
      mb::internal("tb_button::create", 5, error);
      return ERROR_WINDOWS_API | error;
    }
  }
  return move(x, y);
}

// A null context means drawing straight to the window now, not at the next WM_PAINT. lbutton_down
// uses this to show each change of state at once.
int tb_button::draw(HDC hdc, RECT r) {
  bool own = false;
  if (!hdc) {
    if (!window) return 0;
    hdc = GetDC(window);
    own = true;
    GetClientRect(window, &r);
  }
  int w = r.right - r.left, h = r.bottom - r.top;
  auto framed = [&](int fill) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_ACTIVECAPTION));
    HGDIOBJ old_pen = SelectObject(hdc, pen);
    HGDIOBJ old_brush = SelectObject(hdc, GetSysColorBrush(fill));
    Rectangle(hdc, r.left, r.top, r.right, r.bottom);
    // The pen has to be out of the context before it can be deleted. The brush belongs to the
    // system and is not deleted.
    SelectObject(hdc, old_brush);
    SelectObject(hdc, old_pen);
    DeleteObject(pen);
  };
  // The states are tested in order of rank: toggled hides pressed, and pressed hides hovered. In
  // the first two the picture sits one pixel lower.
  if (toggled) {
    framed(COLOR_INACTIVECAPTIONTEXT);
    draw_picture(hdc, pressed_picture ? pressed_picture : normal, r.left, r.top + 1, w, h);
  } else if (pressed) {
    framed(COLOR_INACTIVECAPTION);
    draw_picture(hdc, pressed_picture ? pressed_picture : normal, r.left, r.top + 1, w, h);
  } else if (hovered && enabled) {
    framed(COLOR_INACTIVECAPTION);
    draw_picture(hdc, normal, r.left, r.top, w, h);
  } else {
    item_background(this, hdc, r);
    // create makes the grey copy only when there is no disabled picture, so one of the two is
    // there once it has succeeded.
    draw_picture(hdc, enabled ? normal : (disabled ? disabled : grey), r.left, r.top, w, h);
  }
  if (own) ReleaseDC(window, hdc);
  return 0;
}

int tb_button::mouse_move() {
  if (!enabled) return 0;
  // hovered is set before the base method runs, as that starts tracking and asks for the repaint
  // that shows it.
  if (!tracking) hovered = 1;
  return tb_object::mouse_move();
}

int tb_button::mouse_leave() {
  hovered = 0;
  return tb_object::mouse_leave();
}

// Handles the whole click in one call. The button shows its new state while the pointer is over it
// and the old one while it is outside, and the click counts only if tracking ends inside.
int tb_button::lbutton_down() {
  if (!enabled || !window) return 0;
  const int saved = toggled;
  const bool toggle = item.type == TB_TOGGLE;
  if (toggle)
    toggled = !toggled;
  else
    pressed = 1;
  draw(nullptr, RECT{});
  RECT r{};
  GetClientRect(window, &r);
  bool inside = track_capture(
                    window, [&](POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; },
                    [&](bool now) {
                      // The state is worked out from the saved value, not flipped from the current
                      // one, so being told the same thing twice changes nothing.
                      if (toggle)
                        toggled = now ? !saved : saved;
                      else
                        pressed = now ? 1 : 0;
                      draw(nullptr, RECT{});
                    })
                    .inside;
  // The preview is undone first, so a release outside the button leaves it exactly as it was.
  toggled = saved;
  pressed = 0;
  if (inside) {
    if (toggle) toggled = !saved;
    // The final state is drawn before the command is sent, since SendMessageA does not return
    // until the frame has handled it.
    draw(nullptr, RECT{});
    if (HWND frame = frame_detail::app_frame_window())
      SendMessageA(frame, WM_COMMAND, static_cast<WPARAM>(item.function_id), 0);
  } else {
    draw(nullptr, RECT{});
  }
  return 0;
}

// ---- the toolbar --------------------------------------------------------

toolbar::toolbar(toolbarmanager* m) : manager(m) {
  // The drag object reaches its toolbar and manager through these pointers; drag_move does nothing
  // without them.
  drag_object.bar = this;
  drag_object.manager = m;
}

toolbar::~toolbar() {
  for (int i = item_count - 1; i >= 0; --i) delete items[i];
  item_count = 0;
  if (window && IsWindow(window)) DestroyWindow(window);
}

// The toolbar owns the objects it creates and deletes them in its destructor. A full toolbar or an
// unknown type returns an error and leaves the list unchanged.
int toolbar::add_item(const tb_item_s& record) {
  if (item_count >= TB_MAX_ITEMS) return ERROR_MEMORY;
  tb_object* object = nullptr;
  switch (record.type) {
    case TB_BUTTON:
    // Buttons and toggles share a class; lbutton_down tells them apart by the item's type.
    case TB_TOGGLE: object = new tb_button; break;
    case TB_COMBO: object = new tb_combo; break;
    case TB_MENU: object = new tb_menu; break;
    case TB_GROUP: object = new tb_group; break;
    default: return ERROR_SOFT;
  }
  object->owner = this;
  object->take(record);
  items[item_count++] = object;
  return 0;
}

void toolbar::natural_size(int* w, int* h) const {
  // The items are summed along the toolbar and the largest is taken across it, with 4 pixels of
  // margin at each end and 2 on each long side. Three buttons and a separator on a horizontal
  // toolbar need 3 * 21 + 6 + 8 = 77 by 21 + 4 = 25.
  int sum = 0, most = 0;
  for (int i = 0; i < item_count; ++i) {
    int iw = items[i]->width, ih = items[i]->height;
    // Separators are measured by the side, not by their stored size: create asks for the natural
    // size before they have taken their shape.
    if (items[i]->item.type == TB_GROUP) {
      iw = vertical() ? 21 : 6;
      ih = vertical() ? 6 : 21;
    }
    sum += vertical() ? ih : iw;
    most = std::max(most, vertical() ? iw : ih);
  }
  if (vertical()) {
    *w = most + 4, *h = sum + 8;
  } else {
    *w = sum + 8, *h = most + 4;
  }
  if (side == TB_FLOATING) {
    // The dialog frame's height metric widens and its width metric heightens.
    *w += 2 * GetSystemMetrics(SM_CYDLGFRAME);
    *h += 2 * GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CYSMCAPTION);
  }
}

void toolbar::place_items() {
  int at = 4;
  for (int i = 0; i < item_count; ++i) {
    if (vertical()) {
      // The move comes before the height is read, because a separator sets its size there.
      items[i]->move(2, at);
      at += items[i]->height;
    } else {
      items[i]->move(at, 2);
      at += items[i]->width;
    }
  }
}

void toolbar::apply_styles() {
  if (!window) return;
  uint32_t style = static_cast<uint32_t>(GetWindowLongA(window, GWL_STYLE));
  uint32_t ex = static_cast<uint32_t>(GetWindowLongA(window, GWL_EXSTYLE));
  HWND dock = nullptr;
  if (manager) manager->get_window(&dock, side);
  // WS_CHILD is set before the window gets its dock as parent, and removed only after it has left
  // it, which is the order SetParent expects.
  if (side != TB_FLOATING) {
    style = (style & ~FLOATING_STYLES) | WS_CHILD;
    ex &= ~FLOATING_EX_STYLES;
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(style));
    SetWindowLongA(window, GWL_EXSTYLE, static_cast<LONG>(ex));
    SetParent(window, dock);
  } else {
    style = (style & ~WS_CHILD) | FLOATING_STYLES;
    ex |= FLOATING_EX_STYLES;
    SetParent(window, nullptr);
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(style));
    SetWindowLongA(window, GWL_EXSTYLE, static_cast<LONG>(ex));
  }
  // Changed frame styles take effect only once SWP_FRAMECHANGED makes Windows work out the frame
  // again; position and size stay as they are.
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

int toolbar::create() {
  dll_control_s* app = support::app();
  // The window always starts as a popup of the frame, one pixel in size. For a docked toolbar,
  // apply_styles then turns it into a child of its dock, so the docks must exist already.
  window = CreateWindowExA(WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW, "tbm_tb_class", name, WS_POPUPWINDOW | WS_DLGFRAME, x,
                           y, 1, 1, manager ? manager->parent : nullptr, nullptr, app ? app->hAppInst : nullptr, this);
  if (!window) {
    int error = static_cast<int>(GetLastError());
    mb::internal("toolbar::create", 1, error);
    return ERROR_WINDOWS_API | error;
  }
  if (side != TB_FLOATING) apply_styles();
  natural_size(&natural_width, &natural_height);
  width = natural_width, height = natural_height;
  // For a docked toolbar x and y now count from the dock's corner, for a floating one from the
  // screen's.
  MoveWindow(window, x, y, width, height, TRUE);
  int at = 4;
  for (int i = 0; i < item_count; ++i) {
    // Each item is created before its extent is added, since a separator settles its size in
    // create.
    int result = vertical() ? items[i]->create(2, at) : items[i]->create(at, 2);
    if (result < 0) return result;
    at += vertical() ? items[i]->height : items[i]->width;
  }
  ShowWindow(window, SW_SHOWNOACTIVATE);
  return 0;
}

// The position comes in screen coordinates. On the same side the window just moves and keeps its
// size; on a new side it is restyled, laid out and sized afresh.
int toolbar::move_to_dock(int px, int py, int new_side) {
  HWND dock = nullptr;
  if (manager) manager->get_window(&dock, new_side);
  POINT p{px, py};
  if (new_side == side) {
    if (side != TB_FLOATING && dock) ScreenToClient(dock, &p);
    if (window) SetWindowPos(window, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    side = new_side;
    // The window is hidden while its parent, styles and layout change, so none of the steps in
    // between is seen.
    if (window) ShowWindow(window, SW_HIDE);
    apply_styles();
    place_items();
    natural_size(&natural_width, &natural_height);
    width = natural_width, height = natural_height;
    if (side != TB_FLOATING && dock) {
      ScreenToClient(dock, &p);
      // The dock may not have its new thickness yet, so the converted point can lie before its
      // corner; it is held at 0.
      p.x = std::max(0, static_cast<int>(p.x));
      p.y = std::max(0, static_cast<int>(p.y));
    }
    if (window) {
      SetWindowPos(window, nullptr, p.x, p.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      ShowWindow(window, SW_SHOWNOACTIVATE);
    }
  }
  // The home position moves along, so later resizes return the toolbar to where it was last put.
  x = home_x = p.x;
  y = home_y = p.y;
  return 0;
}

int toolbar::set_bounds(RECT r) {
  x = r.left, y = r.top;
  width = r.right - r.left, height = r.bottom - r.top;
  const int length = vertical() ? height : width;
  // Counting starts with the two end margins. At a length of 60, three buttons reach 29, 50 and
  // 71, so the third is hidden.
  int used = 8;
  bool fits = true;
  for (int i = 0; i < item_count; ++i) {
    used += vertical() ? items[i]->height : items[i]->width;
    // Once an item does not fit, all later ones are hidden as well, even a narrow one that would
    // still have room, so the visible items have no gaps.
    if (fits && used > length) fits = false;
    if (fits)
      items[i]->show();
    else
      items[i]->hide();
  }
  if (window) {
    MoveWindow(window, x, y, width, height, TRUE);
    InvalidateRect(window, nullptr, TRUE);
  }
  // Tells the manager's refit pass that this toolbar has its place, whether it was fitted itself
  // or pushed aside by another.
  placed = 1;
  return 0;
}

int toolbar::paint() {
  if (!window) return 0;
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(window, &ps);
  RECT r{};
  GetClientRect(window, &r);
  if (side == TB_FLOATING) {
    FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  } else {
    // The menu colour remains visible in the corners outside the rounded white shape.
    FillRect(hdc, &r, GetSysColorBrush(COLOR_MENU));
    HGDIOBJ old_pen = SelectObject(hdc, GetStockObject(WHITE_PEN));
    HGDIOBJ old_brush = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    RoundRect(hdc, r.left, r.top, r.right, r.bottom, 10, 10);
    SelectObject(hdc, old_brush);
    SelectObject(hdc, old_pen);
  }
  HDC background = nullptr;
  if (manager) manager->get_bgdc(&background, side);
  if (background) {
    bool across = vertical();
    // The strip is 500 pixels long and is repeated for longer toolbars; at 620 the second copy is
    // cut to 120. SRCAND over white leaves the strip's own colours.
    for (int at = 0; at < (across ? r.bottom : r.right); at += 500) {
      if (across)
        BitBlt(hdc, 0, at, r.right, std::min(500, static_cast<int>(r.bottom) - at), background, 0, 0, SRCAND);
      else
        BitBlt(hdc, at, 0, std::min(500, static_cast<int>(r.right) - at), r.bottom, background, 0, 0, SRCAND);
    }
  }
  EndPaint(window, &ps);
  return 0;
}

int toolbar::begin_drag(UINT message, LPARAM lparam) {
  if (mouse_state == 0 || !window) return 0;
  // The casts to short keep the sign, as coordinates can be negative on a screen left of or above
  // the main one.
  POINT p{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
  // Non-client messages carry screen coordinates and client messages do not; after this both count
  // from the window's client corner.
  if (message == WM_NCMOUSEMOVE) ScreenToClient(window, &p);
  // The point is stored as along and across, so it remains usable when the toolbar turns during
  // the drag.
  if (vertical()) std::swap(p.x, p.y);
  // While this is set, can_dock measures the docks without this toolbar.
  dragging = 1;
  drag_object.init();
  drag_object.window = window;
  drag_object.grab = p;
  drag_object.began_floating = side == TB_FLOATING ? 1 : 0;
  drag_object.drag_n_track();
  dragging = 0;
  mouse_state = 0;
  // The docks are sized once more, because a toolbar that changed rows within one dock has changed
  // its thickness without changing sides.
  if (manager) manager->dockchange();
  return 0;
}

int toolbar::end_caption_move() {
  if (side != TB_FLOATING || !manager || !window) return 0;
  POINT cursor{};
  GetCursorPos(&cursor);
  RECT r{};
  GetWindowRect(window, &r);
  // The natural size is used because the rectangle decides where the toolbar will be snapped;
  // can_dock adjusts it in place.
  RECT want{r.left, r.top, r.left + natural_width, r.top + natural_height};
  int new_side = manager->can_dock(cursor, &want);
  if (new_side == TB_FLOATING) return 0;
  move_to_dock(want.left, want.top, new_side);
  manager->dockchange();
  return 0;
}

int tbdrag::drag_begin() {
  start_side = bar ? bar->side : -1;
  return 0;
}

int tbdrag::drag_move() {
  if (!bar || !manager) return 0;
  POINT cursor{};
  GetCursorPos(&cursor);
  RECT w{};
  GetWindowRect(bar->window, &w);
  int width = w.right - w.left, height = w.bottom - w.top;
  POINT g = grab;
  // A drag begun on a floating toolbar's caption has a negative offset, as the caption lies above
  // the client area. A docked toolbar has no caption, so the offset is held at 0.
  if (began_floating && bar->side != TB_FLOATING) {
    g.x = std::max(0, static_cast<int>(g.x));
    g.y = std::max(0, static_cast<int>(g.y));
  }
  RECT want;
  // The offset is exchanged back for a vertical toolbar. A grab of 30 along and 5 across puts the
  // corner 30 left of and 5 above the pointer on a horizontal one, and 5 left of and 30 above it
  // on a vertical one.
  if (bar->vertical())
    want = RECT{cursor.x - g.y, cursor.y - g.x, 0, 0};
  else
    want = RECT{cursor.x - g.x, cursor.y - g.y, 0, 0};
  if (bar->side == TB_FLOATING) {
    want.left -= GetSystemMetrics(SM_CYDLGFRAME) + g.x;
    want.top -= GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CYSMCAPTION) + g.y;
  }
  want.right = want.left + width, want.bottom = want.top + height;
  // The side is noted before move_to_dock overwrites it; the docks are laid out again during the
  // drag only when it has changed.
  int before = bar->side;
  int side = manager->can_dock(cursor, &want);
  bar->move_to_dock(want.left, want.top, side);
  if (side != before) manager->dockchange();
  return 0;
}

// ---- window procedures ----------------------------------------------------

LRESULT toolbar_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) return keep_creation_pointer(window, lparam, "tb_create");
  auto* bar = static_cast<toolbar*>(wfc::get_window_user_pointer(window));
  // Windows sends some messages before WM_CREATE, when no object is attached yet.
  if (!bar) return DefWindowProcA(window, message, wparam, lparam);
  auto focus_to_frame = [&] {
    HWND frame = frame_detail::app_frame_window();
    // Walks from the focused window up through its parents. Focus already within the frame is left
    // alone, but focus inside this toolbar, or outside the frame altogether, goes to the frame
    // unless that is minimised.
    for (HWND w = GetFocus(); w; w = GetParent(w)) {
      if (w == frame) return;
      if (w == window) break;
    }
    if (frame && !IsIconic(frame)) SetFocus(frame);
  };
  switch (message) {
    case WM_ACTIVATE:
      // Keeps the caption drawn as active although the toolbar gives the focus away.
      SendMessageA(window, WM_NCACTIVATE, TRUE, 0);
      if (LOWORD(wparam)) focus_to_frame();
      return 0;
    case WM_SETCURSOR: focus_to_frame(); return 0;
    case WM_ACTIVATEAPP: {
      SendMessageA(window, WM_NCACTIVATE, TRUE, 0);
      HWND frame = frame_detail::app_frame_window();
      if (wparam && frame && !IsIconic(frame)) {
        WINDOWPLACEMENT placement{};
        // GetWindowPlacement requires the length to be filled in beforehand.
        placement.length = sizeof placement;
        if (GetWindowPlacement(frame, &placement)) ShowWindow(frame, static_cast<int>(placement.showCmd));
      }
      break;
    }
    case WM_PAINT: bar->paint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_NCPAINT: InvalidateRect(window, nullptr, FALSE); break;
    // The click still reaches the toolbar, but the window is not activated by it.
    case WM_MOUSEACTIVATE: bar->mouse_state = 1; return MA_NOACTIVATE;
    case WM_CLOSE:
      // The window manager's close button is the toolbar's close box.
      bar->close_state = !bar->close_state;
      ShowWindow(window, SW_HIDE);
      return 0;
    case WM_EXITSIZEMOVE: bar->end_caption_move(); break;
    // A press on the frame only arms the drag; the first non-client move after it starts it, and a
    // release in between disarms it.
    case WM_NCLBUTTONDOWN: bar->mouse_state = 2; break;
    case WM_NCMOUSEMOVE:
      SetCursor(LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW)));
      if (bar->mouse_state == 2) {
        bar->mouse_state = 1;
        bar->begin_drag(message, lparam);
      }
      break;
    case WM_MOUSEMOVE:
      // Only the left button alone starts a drag; with another button, Shift or Ctrl held down,
      // the move resets mouse_state instead.
      if ((wparam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL)) == MK_LBUTTON) {
        bar->mouse_state = 1;
        bar->begin_drag(message, lparam);
      } else {
        bar->mouse_state = 0;
      }
      break;
    case TB_WM_NCLBUTTONUP: bar->mouse_state = 0; break;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of the command itself, so they are masked off. Moving goes
      // on to the default handling, and other system commands stop here.
      if ((wparam & 0xFFF0) == TB_SC_MOVE) break;
      return 0;
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_QUERYENDSESSION:
    case WM_COMMAND:
    case WM_TIMER:
    case WM_RBUTTONDOWN: return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

LRESULT toolbar_item_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) return keep_creation_pointer(window, lparam, "tb_create");
  auto* item = static_cast<tb_object*>(wfc::get_window_user_pointer(window));
  if (!item) return DefWindowProcA(window, message, wparam, lparam);
  switch (message) {
    case WM_PAINT:
      // If painting fails, the default procedure takes the message and validates the window;
      // otherwise WM_PAINT would keep coming.
      if (item->paint() < 0) break;
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE: item->mouse_move(); break;
    case WM_LBUTTONDOWN: item->lbutton_down(); break;
    case WM_MOUSELEAVE: item->mouse_leave(); break;
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_QUERYENDSESSION:
    case WM_COMMAND:
    case WM_TIMER:
    case WM_RBUTTONDOWN: return 0;
    default: break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}
