// The ribbon's tools: sizes, states, tooltips, clicks and painting.
#include "FrameWork/Frame/frame/frame_detail.h"
#include "FrameWork/Frame/frame/ribbon_tools.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Frame/frame/capture_loop.h"
#include "FrameWork/Frame/frame/ribbon_manager.h"
#include "FrameWork/Frame/views/mdi_support.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/font_obj.h"
#include "FrameWork/Support/ui/gdi_device.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using mdi_support::line;

namespace {

using namespace ribbon_look;

}  // namespace

// ---- ts_tool ------------------------------------------------------------

void ts_tool::make_display_text(const char* short_text, char* out, int size) {
  // Ampersands are removed first, so that the prefix test also matches "&Show Grid...". That text
  // then loses "Show " and everything from the dots on, and becomes "Grid". A null text gives an
  // empty string, and snprintf cuts the result to the buffer.
  std::string text;
  for (const char* p = short_text ? short_text : ""; *p; ++p)
    if (*p != '&') text += *p;
  if (text.compare(0, 4, "Show") == 0) text.erase(0, std::min<size_t>(5, text.size()));
  size_t dots = text.find("...");
  if (dots != std::string::npos) text.resize(dots);
  std::snprintf(out, static_cast<size_t>(size), "%s", text.c_str());
}

// Tools are measured before they have a window of their own to draw in, so the frame's DC is
// borrowed. An empty text or a failed GetDC gives 0, and the old font goes back before the DC is
// released.
int ts_tool::text_width(const char* text, int font_number) {
  if (!text || !text[0]) return 0;
  HWND window = frame_detail::app_frame_window();
  HDC hdc = GetDC(window);
  if (!hdc) return 0;
  HGDIOBJ old = SelectObject(hdc, font(font_number));
  SIZE size{};
  GetTextExtentPoint32A(hdc, text, static_cast<int>(std::strlen(text)), &size);
  SelectObject(hdc, old);
  ReleaseDC(window, hdc);
  return size.cx;
}

// The tool keeps its own copy of the description, which update_state later changes. The key tip is
// cut to two characters, a limit that the "Sh+" label's buffer counts on.
int ts_tool::init(const ribbon_tool_s& d) {
  description = d;
  make_display_text(d.function.RibbonText, text, sizeof text);
  std::snprintf(key_tip_, sizeof key_tip_, "%.2s", d.function.RibbonShortcut);
  enabled = 1;
  return 0;
}

int ts_tool::place(int, int) { return 0; }
int ts_tool::remeasure() { return 0; }
int ts_tool::move(int, int) { return 0; }

int ts_tool::get_size(int* w, int* h) {
  if (w) *w = width;
  if (h) *h = height;
  return 0;
}

int ts_tool::get_tool_window(HWND* out) {
  if (out) *out = nullptr;
  return 0;
}

// The arrow takes a strip of 10 pixels at the bottom or the right. The hit tests in mouse_move and
// click use the same 10, and so does the width added in remeasure, so these must change together.
RECT ts_tool::arrow_rect() const {
  RECT r = rect();
  if (arrow_at_bottom())
    r.top = r.bottom - 10;
  else
    r.left = r.right - 10;
  return r;
}

// A tool without a window, such as one not placed yet, can change its state without a repaint.
// ts_custom::update_state relies on this.
void ts_tool::invalidate() {
  if (!window) return;
  RECT r = rect();
  InvalidateRect(window, &r, FALSE);
}

void ts_tool::set_key_tip_shown(int shown) {
  if (key_tip_shown == shown) return;
  key_tip_shown = shown;
  invalidate();
}

int ts_tool::update_state() {
  // A status of zero or less means disabled. Above zero the tool is enabled, and bit 0x10 tells
  // whether it is checked.
  int status = menu_static::get_function_status(function_id(), description.function.ControlFlags);
  menu_function_s now{};
  int position = menu_static::find_function(function_id(), nullptr, &now);
  if (position >= 0) {
    if (now.ControlFlags & MF_V) make_display_text(now.RibbonText, text, sizeof text);
    char adjusted[sizeof description.function.LongDescription + 32];
    if (menu_static::get_adjusted_popup_text(position, adjusted) == 1)
    {
      // The adjusted text may be longer than the description field, so at most size - 1 bytes are
      // copied and the terminator is written separately. The tooltip shows this text.
      size_t n = strnlen(adjusted, sizeof description.function.LongDescription - 1);
      std::memcpy(description.function.LongDescription, adjusted, n);
      description.function.LongDescription[n] = 0;
    }
  }
  if (status <= 0) {
    // The change is worked out before the flags are cleared. Tooltips must close here, because
    // mouse_move turns disabled tools away and would not close them when the mouse moves off.
    int changed = enabled || checked;
    if (hot) close_tooltips();
    enabled = 0, checked = 0, hot = 0, split_hot = 0;
    if (changed) invalidate();
    return changed;
  }
  int now_checked = (status & 0x10) ? 1 : 0;
  // A tool coming back from disabled counts as changed even when its check mark is the same, since
  // its picture and text colour differ.
  int changed = !enabled || now_checked != checked;
  enabled = 1, checked = now_checked;
  if (changed) invalidate();
  return changed;
}

int ts_tool::hide() {
  if (!visible) return 0;
  visible = 0;
  invalidate();
  return 0;
}

int ts_tool::show_if_fits(int right, int bottom) {
  int fits = (x <= right && height <= bottom) ? 1 : 0;
  if (fits == visible) return 0;
  visible = fits;
  invalidate();
  return 0;
}

// The comma puts both steps under the if, so a repaint is asked for only on a real change. The
// next three setters work the same way.
int ts_tool::set_enabled() {
  if (!enabled) enabled = 1, invalidate();
  return 0;
}
int ts_tool::set_disabled() {
  if (enabled) enabled = 0, invalidate();
  return 0;
}
int ts_tool::set_checked() {
  if (!checked) checked = 1, invalidate();
  return 0;
}
int ts_tool::set_unchecked() {
  if (checked) checked = 0, invalidate();
  return 0;
}
int ts_tool::set_group_hot(int) { return 0; }
int ts_tool::paint(HDC) { return 0; }

namespace {

// A key-tip badge of the given width centred on a rectangle, 12 high.
void badge(HDC hdc, RECT on, int width, const char* text) {
  int cx = (on.left + on.right) / 2, cy = (on.top + on.bottom) / 2;
  // The right edge is taken from the left plus the width, so odd widths are not shortened: centre
  // 100 and width 15 give 93 to 108.
  RECT b{cx - width / 2, cy - 6, cx - width / 2 + width, cy + 6};
  if (theme* look = shared_theme())
    look->draw_bg_lightordark(hdc, &b);
  else
    FillRect(hdc, &b, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ old_pen = SelectObject(hdc, pen(16));
  POINT outline[] = {{b.left, b.bottom - 3}, {b.left, b.top + 2},     {b.left + 2, b.top},
                     {b.right - 3, b.top},   {b.right - 1, b.top + 2}, {b.right - 1, b.bottom - 3},
                     {b.right - 3, b.bottom - 1}, {b.left + 2, b.bottom - 1}, {b.left, b.bottom - 3}};
  Polyline(hdc, outline, 9);
  SelectObject(hdc, old_pen);
  HGDIOBJ old_font = SelectObject(hdc, font(9));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, colour(8));
  DrawTextA(hdc, text, -1, &b, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(hdc, old_font);
}

}  // namespace

int ts_tool::paint_key_tip(HDC hdc, RECT r) {
  if (!hdc || !key_tip_[0]) return 0;
  // One letter gets a fixed badge of 14 pixels, so single-letter tips look alike. Two letters are
  // measured with font 9, the one badge draws with.
  int w = std::strlen(key_tip_) == 1 ? 14 : text_width(key_tip_, 9) + 6;
  badge(hdc, r, w, key_tip_);
  return 0;
}

int ts_tool::paint_alt_key_tip(HDC hdc, RECT r) {
  if (!hdc || !is_split() || !key_tip_[0]) return 0;
  char label[16];
  std::snprintf(label, sizeof label, "Sh+%s", key_tip_);
  badge(hdc, r, text_width(label, 9) + 5, label);
  return 0;
}

void ts_tool::show_tooltips(bool split) {
  if (split)
    tooltip::create(description.alt_id, description.alt_description, -1, -1, 0);
  else
    tooltip::create(function_id(), description.function.LongDescription, -1, -1, 0);
}

// Either tooltip may be open, so both ids are closed. An alt_id of -1 means the tool has no second
// function.
void ts_tool::close_tooltips() {
  tooltip::close(function_id());
  if (description.alt_id != -1) tooltip::close(description.alt_id);
}

// The result is 0 when the hot state changed and a repaint was requested, and ERROR_CANCEL when
// nothing changed. The tool's border pixels do not count as inside.
int ts_tool::mouse_move(int, POINT p) {
  if (!enabled || !visible) return ERROR_CANCEL;
  RECT r = rect();
  bool inside = p.x > r.left && p.x < r.right && p.y > r.top && p.y < r.bottom;
  bool on_split = false;
  // With the arrow at the right and the tool's right edge at 60, x from 51 to 59 lies on the
  // arrow. The value is used only once the point is known to be inside.
  if (is_split()) on_split = arrow_at_bottom() ? p.y > r.bottom - 10 : p.x > r.right - 10;
  if (inside && !hot) {
    show_tooltips(false);
    hot = 1;
    // Entering straight over the arrow replaces the main tooltip just opened with the one for the
    // second function.
    if (on_split) {
      tooltip::close(function_id());
      show_tooltips(true);
      split_hot = 1;
    }
    invalidate();
    return 0;
  }
  if (inside) {
    if (on_split && !split_hot) {
      if (tooltip::is_showing()) tooltip::close(function_id());
      show_tooltips(true);
      split_hot = 1;
      invalidate();
      return 0;
    }
    if (!on_split && split_hot) {
      tooltip::close(description.alt_id);
      show_tooltips(false);
      split_hot = 0;
      invalidate();
      return 0;
    }
    return ERROR_CANCEL;
  }
  if (hot) {
    close_tooltips();
    hot = 0, split_hot = 0;
    invalidate();
    return 0;
  }
  return ERROR_CANCEL;
}

int ts_tool::click(int, POINT) { return 0; }

// ribbon_group::paint calls this for each of its tools when the group turns cold, so a tool that
// was not hot returns early and asks for no repaint.
int ts_tool::mouse_leave() {
  if (!hot) return ERROR_CANCEL;
  close_tooltips();
  hot = 0, split_hot = 0;
  invalidate();
  return 0;
}

// ---- ts_button ----------------------------------------------------------

int ts_button::init(const ribbon_tool_s& d) {
  ts_tool::init(d);
  // The qualified call always takes this class's remeasure, even when the object is of a derived
  // class.
  return ts_button::remeasure();
}

int ts_button::remeasure() {
  width = ribbonmanager::bWidth + (has_arrow() ? 10 : 0);
  height = ribbonmanager::bHeight;
  return 0;
}

// The window is taken from the group here. Until then it is null and invalidate has no effect.
int ts_button::place(int px, int py) {
  window = group ? group->tool_window() : nullptr;
  x = px, y = py;
  return 0;
}

int ts_button::move(int px, int py) {
  // The old rectangle has to be invalidated before x and y change, and the new one after. With one
  // call missing, either the old picture would stay behind or the new place would not be drawn.
  invalidate();
  x = px, y = py;
  invalidate();
  return 0;
}

int ts_button::text_font() const { return (description.function.ControlFlags & MF_BOLD) ? 10 : 9; }

void ts_button::paint_look(HDC hdc) {
  theme* look = shared_theme();
  if (!look) return;
  RECT r = rect();
  RECT a = arrow_rect();
  // m is the tool without its arrow strip: for a tool from 10 to 42 with the arrow at the right,
  // the arrow is 32 to 42 and m is 10 to 32.
  RECT m = r;
  if (arrow_at_bottom())
    m.bottom = a.top;
  else
    m.right = a.left;
  bool split = is_split();
  bool pressed_any = pressed || split_pressed;
  // Pressed comes before checked, and checked before hot, so a checked tool under the mouse keeps
  // its checked look.
  if (checked && !pressed_any) {
    look->draw_rbselect(hdc, r, 0, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
  } else if (pressed_any) {
    if (split) {
      // The pressed part of a split tool looks pushed and the other part gets the neutral
      // background. The border drawn afterwards encloses both. The hot case below pairs the parts
      // in the same way.
      RECT p = split_pressed ? a : m, o = split_pressed ? m : a;
      look->draw_pushed(hdc, p, 1, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
      look->draw_bg_lightordark(hdc, &o);
    } else {
      look->draw_pushed(hdc, r, 1, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
    }
    look->draw_rbborder(hdc, r, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
  } else if (hot) {
    if (split) {
      RECT h = split_hot ? a : m, o = split_hot ? m : a;
      look->draw_hotlight(hdc, h, 1, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
      look->draw_bg_lightordark(hdc, &o);
    } else {
      look->draw_hotlight(hdc, r, 1, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
    }
    look->draw_rbborder(hdc, r, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
  }
}

void ts_button::paint_icon(HDC hdc, uint32_t size, int ix, int iy, int iw, int ih) {
  HBITMAP icon = nullptr;
  // A disabled tool asks for its icon with an extra flag bit next to the size. If the function or
  // its icon is not found, no picture is drawn.
  uint32_t which = size | (enabled ? 0 : 0x10000000u);
  // The picture is looked up by the function's id (get_icon finds its record).
  if (menu_static::find_function(function_id(), nullptr, nullptr) < 0 ||
      menu_static::get_icon(function_id(), which, &icon) < 0 || !icon)
    return;
  // Size 2 icons are 35 wide and 40 high, the others 20 by 20. The drawing call takes the height
  // before the width, for the target as well as the source.
  int sw = size == 2 ? 35 : 20, sh = size == 2 ? 40 : 20;
  drawing::draw_transparent_bmp(hdc, icon, ix, iy, ih, iw, 0, 0, sh, sw, RB_TRANSPARENT);
}

void ts_button::paint_arrow(HDC hdc, int centre_x) {
  if (!has_arrow()) return;
  RECT a = arrow_rect();
  HGDIOBJ old = SelectObject(hdc, pen(enabled ? 8 : 17));
  if (arrow_at_bottom()) {
    // A negative centre means the middle of the arrow strip. The three rows span 5, 3 and 1 pixels
    // and form a triangle pointing down, and so does the variant at the right.
    int cx = centre_x >= 0 ? centre_x : (a.left + a.right) / 2;
    for (int i = 0; i < 3; ++i) {
      int half = 2 - i;
      line(hdc, cx - half, a.top + 4 + i, cx + half + 1, a.top + 4 + i);
    }
  } else {
    for (int i = 0; i < 3; ++i) line(hdc, a.left + 2 + i, a.top + 10 + i, a.right - 3 - i, a.top + 10 + i);
  }
  SelectObject(hdc, old);
}

void ts_button::paint_tips(HDC hdc) {
  if (!key_tip_shown) return;
  // Badges are painted last so that they lie over the icon and text. The second one sits on the
  // arrow strip and appears only for split tools.
  paint_key_tip(hdc, rect());
  paint_alt_key_tip(hdc, arrow_rect());
}

int ts_button::paint(HDC hdc) {
  if (!visible) return 0;
  if (!hdc) {
    invalidate();
    return 0;
  }
  paint_look(hdc);
  paint_icon(hdc, 1, x + 1, y + 1, ribbonmanager::bWidth - 2, height - 1);
  paint_arrow(hdc);
  paint_tips(hdc);
  return 0;
}

bool ts_button::track_press(bool on_split) {
  if (on_split)
    split_pressed = 1;
  else
    pressed = 1;
  // A toggle shows its coming state while the button is held down. This is for display only: click
  // puts the saved value back, and update_state sets the real one from the function's status.
  if (description.flags & RT_TOGGLE) checked = !checked;
  invalidate();
  // The pressed look is painted now, because the capture loop that follows holds up the normal
  // return to the message loop.
  UpdateWindow(window);
  // The rectangle is copied once, so the whole press is judged against the place where it began.
  // The second callback repaints the button as pressed or released when the pointer crosses that
  // edge.
  const RECT r = rect();
  capture_result released = track_capture(
      window, [&](POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; },
      [&](bool inside) {
        (on_split ? split_pressed : pressed) = inside ? 1 : 0;
        invalidate();
      });
  return released.inside;
}

int ts_button::click(int, POINT p) {
  RECT r = rect();
  bool under = p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
  // The tool must already be hot, so a mouse move has to reach it before a click can work.
  if (!enabled || !visible || !hot || !under) return 0;
  close_tooltips();
  bool on_split = false;
  if (is_split()) on_split = arrow_at_bottom() ? p.y > r.bottom - 10 : p.x > r.right - 10;
  int saved_checked = checked;
  bool inside = track_press(on_split);
  checked = saved_checked;
  // Releasing the button outside cancels the press: the flags are cleared and no command is run.
  if (!inside) {
    pressed = 0, split_pressed = 0;
    invalidate();
    return 0;
  }
  int command = on_split ? description.alt_id : function_id();
  // The bottom left corner in screen coordinates goes along with the command, so that something
  // like a menu can open right below the tool.
  POINT corner{x, y + height};
  if (window) ClientToScreen(window, &corner);
  pressed = 0, split_pressed = 0;
  if (group) group->run(command, &corner);
  invalidate();
  // The mouse may have moved elsewhere while the command ran, for instance in a dialog. If it is
  // no longer over the tool, a WM_MOUSELEAVE is posted so that the hot look does not stay behind.
  POINT cursor{};
  GetCursorPos(&cursor);
  if (window) ScreenToClient(window, &cursor);
  if (!(cursor.x >= r.left && cursor.x < r.right && cursor.y >= r.top && cursor.y < r.bottom) && window)
    PostMessageA(window, WM_MOUSELEAVE, 0, 0);
  return 0;
}

// ---- ts_lbutton ---------------------------------------------------------

int ts_lbutton::init(const ribbon_tool_s& d) {
  ts_tool::init(d);
  return ts_lbutton::remeasure();
}

// "Page Setup" has exactly 10 characters and stays on one line, while "Print Preview" has 13 and
// is split at its first blank. A long text without a blank also stays on one line.
bool ts_lbutton::two_lines() const { return std::strlen(text) > 10 && std::strchr(text, ' '); }

int ts_lbutton::remeasure() {
  height = 3 * ribbonmanager::bHeight;
  int w = 0;
  if (two_lines()) {
    const char* blank = std::strchr(text, ' ');
    std::string first(text, static_cast<size_t>(blank - text)), second(blank + 1);
    // With two lines the arrow stands behind the second one, so its space counts towards that line
    // only. With one line the arrow sits below the text and adds no width.
    int second_width = text_width(second.c_str(), 9) + (arrow_at_bottom() ? ARROW_GAP + ARROW_WIDTH : 0);
    w = std::max(text_width(first.c_str(), 9), second_width);
  } else {
    w = text_width(text, 9);
  }
  // Lines of 30 and 50 pixels without an arrow give 50 + 16 = 66, unless lbWidth is larger. The
  // width is therefore at least lbWidth, and paint can centre the icon without a negative offset.
  width = std::max(ribbonmanager::lbWidth, w + 16);
  return 0;
}

int ts_lbutton::paint(HDC hdc) {
  if (!visible) return 0;
  if (!hdc) {
    invalidate();
    return 0;
  }
  paint_look(hdc);
  int ix = x + (width - ribbonmanager::lbWidth) / 2, iy = y + 2;
  paint_icon(hdc, 2, ix, iy, ribbonmanager::lbWidth, ribbonmanager::lbHeight);
  int icon_bottom = iy + ribbonmanager::lbHeight;
  HGDIOBJ old = SelectObject(hdc, font(text_font()));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, colour(enabled ? 8 : 17));
  auto centred = [&](const std::string& t, int top) {
    RECT r{x, top, x + width, top + 14};
    DrawTextA(hdc, t.c_str(), static_cast<int>(t.size()), &r, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  };
  // A second line would run through an arrow centred below it, so the arrow
  // follows the second line's text there, the two centred together.
  int arrow_x = -1;
  if (two_lines()) {
    const char* blank = std::strchr(text, ' ');
    centred(std::string(text, static_cast<size_t>(blank - text)), icon_bottom + 1);
    std::string second(blank + 1);
    if (arrow_at_bottom()) {
      // The line is measured again with the font now selected, which may be the bold one, so that
      // the arrow follows the text as drawn.
      SIZE extent{};
      GetTextExtentPoint32A(hdc, second.c_str(), static_cast<int>(second.size()), &extent);
      // Text, gap and arrow are centred as one block. In a tool 80 wide, a text of 40 with 12 for
      // gap and arrow starts at x + 14.
      int left = x + (width - (extent.cx + ARROW_GAP + ARROW_WIDTH)) / 2;
      RECT r{left, icon_bottom + 13, left + extent.cx, icon_bottom + 27};
      DrawTextA(hdc, second.c_str(), static_cast<int>(second.size()), &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
      arrow_x = left + extent.cx + ARROW_GAP + ARROW_WIDTH / 2;
    } else {
      centred(second, icon_bottom + 13);
    }
  } else {
    centred(text, icon_bottom + 3);
  }
  SelectObject(hdc, old);
  paint_arrow(hdc, arrow_x);
  paint_tips(hdc);
  return 0;
}

// ---- ts_tbutton ---------------------------------------------------------

int ts_tbutton::init(const ribbon_tool_s& d) {
  ts_tool::init(d);
  width = ribbonmanager::tbWidth;
  return ts_tbutton::remeasure();
}

int ts_tbutton::remeasure() {
  height = ribbonmanager::bHeight;
  // With bWidth 22, a text of 50 and an arrow this gives 22 + 5 + 50 + 10 = 87. The text is drawn
  // from 23 to 73 and the arrow strip starts at 77, so four pixels stay free between them.
  width = ribbonmanager::bWidth + 5 + text_width(text, 9) + (has_arrow() ? 10 : 0);
  return 0;
}

int ts_tbutton::paint(HDC hdc) {
  if (!visible) return 0;
  if (!hdc) {
    invalidate();
    return 0;
  }
  paint_look(hdc);
  paint_icon(hdc, 1, x + 1, y + 1, ribbonmanager::bWidth - 2, height - 1);
  HGDIOBJ old = SelectObject(hdc, font(text_font()));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, colour(enabled ? 8 : 17));
  TextOutA(hdc, x + ribbonmanager::bWidth + 1, y + 3, text, static_cast<int>(std::strlen(text)));
  SelectObject(hdc, old);
  paint_arrow(hdc);
  paint_tips(hdc);
  return 0;
}

// ---- ts_custom ----------------------------------------------------------

ts_custom::~ts_custom() {
  // Windows destroys child windows together with their parent, so the handle may already be stale
  // when the tool is deleted.
  if (control && IsWindow(control)) DestroyWindow(control);
}

// A ribbon file's size units, a twentieth of the menu height each, in
// pixels; sizes from a file are bounded so that no product overflows.
static int ts_custom_scaled(int units, int menu_height) {
  constexpr long long limit = 1 << 24;
  // With a menu height of 24, 60 units become 60 * 24 / 20 = 72 pixels. The clamp works on the
  // 64-bit value, before it is narrowed to int.
  return static_cast<int>(std::clamp(static_cast<long long>(units) * menu_height / 20, -limit, limit));
}

void ts_custom::scaled_size(int* w, int* h) const {
  // The menu height is read on each call, so remeasure and move pick up a changed system setting.
  const int m = GetSystemMetrics(SM_CYMENU);
  *w = ts_custom_scaled(description.width_units, m);
  *h = ts_custom_scaled(description.height_units, m);
}

int ts_custom::init(const ribbon_tool_s& d) {
  ts_tool::init(d);
  scaled_size(&width, &height);
  return 0;
}

// Each call creates a control, so later changes of position go through move and changes of size
// through remeasure. The function id becomes the control's id, which its notifications to the
// parent carry.
int ts_custom::place(int px, int py) {
  x = px, y = py;
  window = group ? group->tool_window() : nullptr;
  int w, h;
  scaled_size(&w, &h);
  dll_control_s* app = support::app();
  control = CreateWindowExA(0, description.class_name, text, description.style | WS_CLIPCHILDREN, x + 2, y, w, h,
                            window, reinterpret_cast<HMENU>(static_cast<intptr_t>(function_id())),
                            app ? app->hAppInst : nullptr, nullptr);
  if (!control) {
    // The error code is read first, because the calls that report it could overwrite it.
    int error = static_cast<int>(GetLastError());
    mb::internal("ts_custom::create", 1, error);
    return ERROR_WINDOWS_API | error;
  }
  // The visible flag starts from the style in the description, so it agrees with how the window
  // was created.
  visible = (description.style & WS_VISIBLE) ? 1 : 0;
  font_obj::notify_font_change(control);
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font(9)), 0);
  SendMessageA(control, RB_GROUP_HOT_MESSAGE, 0, 0);
  return 0;
}

int ts_custom::remeasure() {
  scaled_size(&width, &height);
  // Before place there is no control, and only the stored size is updated. Afterwards the font is
  // sent again too, since the theme's font may have changed along with the metrics.
  if (!control) return 0;
  SetWindowPos(control, nullptr, x + 2, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font(9)), 0);
  return 0;
}

int ts_custom::move(int px, int py) {
  x = px, y = py;
  int w, h;
  scaled_size(&w, &h);
  if (control) MoveWindow(control, x + 2, y, w, h, TRUE);
  return 0;
}

int ts_custom::get_size(int* w, int* h) {
  // The 5 extra pixels cover the offset of 2 at which the control is placed, plus 3 behind it.
  if (w) *w = width + 5;
  if (h) *h = height;
  return 0;
}

int ts_custom::get_tool_window(HWND* out) {
  if (out) *out = control;
  return 0;
}

int ts_custom::update_state() {
  HWND saved = window;
  window = nullptr;  // the state goes to the control, not to a repaint of the body
  int changed = ts_tool::update_state();
  window = saved;
  if (changed && control) EnableWindow(control, enabled ? TRUE : FALSE);
  // The result is 0 even after a change, because EnableWindow acts on the control itself and the
  // body need not be repainted for it.
  return 0;
}

int ts_custom::hide() {
  visible = 0;
  if (control) ShowWindow(control, SW_HIDE);
  return 0;
}

int ts_custom::show_if_fits(int right, int bottom) {
  int w, h;
  get_size(&w, &h);
  // The whole control has to fit: at x = 100 with a reported width of 75, right must be at least
  // 175. If it does not fit nothing changes here, and hiding is left to hide. SW_SHOWNOACTIVATE
  // shows the control without activating it.
  if (x + w <= right && y + h <= bottom) {
    visible = 1;
    if (control) ShowWindow(control, SW_SHOWNOACTIVATE);
  }
  return 0;
}

int ts_custom::set_enabled() {
  enabled = 1;
  if (control) EnableWindow(control, TRUE);
  return 0;
}

int ts_custom::set_disabled() {
  enabled = 0;
  if (control) EnableWindow(control, FALSE);
  return 0;
}

int ts_custom::set_group_hot(int group_hot) {
  // ribbon_group::paint sends this on each paint, not only on a change, so the control must cope
  // with repeated equal values.
  if (control) SendMessageA(control, RB_GROUP_HOT_MESSAGE, 0, group_hot ? 1 : 0);
  return 0;
}

// The control draws itself in its own window, so the DC is ignored. UpdateWindow makes it repaint
// at once, together with the rest of the group.
int ts_custom::paint(HDC) {
  if (control) {
    InvalidateRect(control, nullptr, TRUE);
    UpdateWindow(control);
  }
  return 0;
}

// The message is passed on even when the tool was not hot, because the control may track the mouse
// itself. The result is ERROR_CANCEL in either case.
int ts_custom::mouse_leave() {
  ts_tool::mouse_leave();
  if (control) SendMessageA(control, WM_MOUSELEAVE, 0, 0);
  return ERROR_CANCEL;
}

// An unknown kind gives null before init is reached, so callers must test the result. The new tool
// has its description and size but no window yet: that comes with place. The caller takes over the
// object.
ts_tool* make_ribbon_tool(const ribbon_tool_s& description) {
  ts_tool* tool = nullptr;
  switch (description.kind) {
    case RT_SMALL: tool = new ts_button; break;
    case RT_LARGE: tool = new ts_lbutton; break;
    case RT_TEXT: tool = new ts_tbutton; break;
    case RT_CUSTOM: tool = new ts_custom; break;
    default: return nullptr;
  }
  tool->init(description);
  return tool;
}
