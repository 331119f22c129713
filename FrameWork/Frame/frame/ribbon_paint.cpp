// Painting the ribbon: the tab strip with its side button, and the body
// (groups, labels, launchers, sub-group frames and the overflow button)
// through its back buffer.
#include <algorithm>
#include <cstring>

#include "FrameWork/Frame/frame/ribbon_manager.h"
#include "FrameWork/Frame/views/mdi_support.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/ui/gdi_device.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/window.h"

using namespace win;
using mdi_support::line;

namespace ribbon_look {

// Without a theme only indexes below 100 are passed to GetSysColor. Higher ones, such as the 101
// to 107 used below, have no system counterpart here and come out as the button face colour, so
// without a theme the strip and the body share one background.
COLORREF colour(int index) {
  theme* look = shared_theme();
  return look ? look->getsyscolor(index) : GetSysColor(index < 100 ? index : COLOR_BTNFACE);
}
// Pens from here belong to the theme or are stock objects, so callers select them but do not
// delete them. Pens made with CreatePen in this file are the ones that need DeleteObject.
HPEN pen(int index) {
  theme* look = shared_theme();
  return look ? look->getsyscolorpen(index) : static_cast<HPEN>(GetStockObject(BLACK_PEN));
}
// Text has to be measured and drawn with the same number, because tab and label positions are
// worked out from the measured width.
HFONT font(int number) {
  theme* look = shared_theme();
  return look ? look->getfont(number) : static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
}

}  // namespace ribbon_look

namespace {

using namespace ribbon_look;

// The null test comes first, so without an application record the flat style is used.
bool gradient_style() { return support::app() && support::app()->theme_3x_flag != 0; }


// FillRect leaves out the right column and the bottom row of the rectangle, which is why callers
// add one where an edge line must be covered too.
void fill(HDC hdc, RECT r, COLORREF c) {
  HBRUSH brush = CreateSolidBrush(c);
  FillRect(hdc, &r, brush);
  DeleteObject(brush);
}

void vertical_gradient(HDC hdc, RECT r, COLORREF top, COLORREF bottom) {
  // TRIVERTEX channels are 16 bits wide, so an 8-bit value moves to the high byte: 0xFF becomes
  // 0xFF00. The two vertices are the top left and bottom right corners that the mesh entry {0, 1}
  // joins.
  TRIVERTEX v[2] = {{r.left, r.top, static_cast<uint16_t>(GetRValue(top) << 8),
                     static_cast<uint16_t>(GetGValue(top) << 8), static_cast<uint16_t>(GetBValue(top) << 8), 0},
                    {r.right, r.bottom, static_cast<uint16_t>(GetRValue(bottom) << 8),
                     static_cast<uint16_t>(GetGValue(bottom) << 8), static_cast<uint16_t>(GetBValue(bottom) << 8), 0}};
  GRADIENT_RECT mesh{0, 1};
  GradientFill(hdc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}

// The colour a gradient from `from` to `to` over `span` reaches after `at`.
COLORREF part_way(COLORREF from, COLORREF to, int at, int span) {
  // A span of zero or less would divide by zero, so the end colour is returned at once. Otherwise
  // the product is taken before the division to keep integer precision: from 200 to 100, at 20 of
  // 40, gives 200 + (-100 * 20 / 40) = 150.
  if (span <= 0) return to;
  auto mix = [&](int a, int b) { return a + (b - a) * at / span; };
  return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
             mix(GetBValue(from), GetBValue(to)));
}


// The result depends on the font selected in the DC at that moment, so the caller must select the
// drawing font first, as the tab strip does with font 9.
int text_width(HDC hdc, const char* text) {
  SIZE s{};
  GetTextExtentPoint32A(hdc, text, static_cast<int>(std::strlen(text)), &s);
  return s.cx;
}

}  // namespace

// ---- tab strip ----------------------------------------------------------

int ribbonmanager::paint(rbm_message_s* message) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(message->window, &ps);
  if (!hdc) return 0;
  RECT client{};
  GetClientRect(message->window, &client);
  fill(hdc, client, colour(106));
  HGDIOBJ old_pen = SelectObject(hdc, pen(16));
  // This base line runs under the whole strip and is drawn before the tabs, so that the active tab
  // can paint over its own stretch of it.
  line(hdc, client.left, client.bottom - 1, client.right + 1, client.bottom - 1);
  HGDIOBJ old_font = SelectObject(hdc, font(9));
  SetBkMode(hdc, TRANSPARENT);
  const int top = client.top + 2, bottom = client.bottom - 1;
  int x = client.left + 2;
  const bool gradient = gradient_style();
  for (int i = 0; i < ribbon_count; ++i) {
    ribbon_tab* tab = ribbons[i];
    // A disabled tab takes no room: x does not advance, and the tab keeps whatever bounds it had
    // before.
    if (!tab->enabled) continue;
    // The 20 extra pixels leave 10 on either side of the centred text, so a 40 pixel text gives a
    // 60 pixel tab.
    RECT r{x, top, x + text_width(hdc, tab->text) + 20, bottom};
    bool is_active = i == active, is_hot = i == hot_tab;
    // The outline is open at the bottom and cuts both upper corners by two pixels, so the active
    // tab can run into the body below.
    POINT outline[] = {{r.left, r.bottom - 1}, {r.left, r.top + 2},  {r.left + 2, r.top},
                       {r.right - 2, r.top},   {r.right, r.top + 2}, {r.right, r.bottom}};
    if (is_active) {
      // The fill reaches one row past r.bottom to cover the base line. In a strip 24 high, bottom
      // is 23 and the base line lies at y = 23, the row the join line below also paints in the
      // body's colour.
      fill(hdc, RECT{r.left + 1, r.top + 1, r.right, r.bottom + 1}, colour(105));
      SelectObject(hdc, pen(is_hot ? 101 : 16));
      Polyline(hdc, outline, 6);
      SelectObject(hdc, pen(is_hot ? 102 : 103));
      line(hdc, r.left + 1, r.top + 2, r.left + 1, r.bottom);
      line(hdc, r.right - 1, r.top + 2, r.right - 1, r.bottom);
      HPEN join = CreatePen(PS_SOLID, 1, colour(105));
      SelectObject(hdc, join);
      line(hdc, r.left + 1, r.bottom - 1 + 1, r.right, r.bottom - 1 + 1);
      // Another pen must be selected before the join pen is deleted, because GDI objects must not
      // be deleted while a DC holds them.
      SelectObject(hdc, pen(16));
      DeleteObject(join);
    } else if (is_hot && gradient) {
      // The span is 20 longer than the tab, so the gradient stops short of colour 101: a tab 20
      // high gets half of the way. The next fill then wipes the middle and leaves the glow at the
      // sides and in the lowest four rows.
      int span = (r.bottom - r.top) + 20;
      vertical_gradient(hdc, r, colour(106), part_way(colour(106), colour(101), r.bottom - r.top, span));
      fill(hdc, RECT{r.left + 6, r.top, r.right - 8, r.bottom - 4}, colour(106));
      SelectObject(hdc, pen(16));
      Polyline(hdc, outline, 6);
      SelectObject(hdc, GetStockObject(WHITE_PEN));
      line(hdc, r.left + 1, r.top + 2, r.left + 1, r.bottom);
      line(hdc, r.right - 1, r.top + 2, r.right - 1, r.bottom);
    }
    SetTextColor(hdc, gradient ? colour(8) : (is_active || is_hot ? colour(102) : colour(8)));
    RECT t{r.left, r.top + 2, r.right, r.bottom};
    DrawTextA(hdc, tab->text, -1, &t, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    // Tab letters show only while nothing has been typed yet. The badge is 13 wide, from 6 left of
    // the centre to 7 right of it with the right edge excluded.
    if (key_tip_mode && !typed[0] && tab->key_tip) {
      int centre = (r.left + r.right) / 2;
      RECT b{centre - 6, r.top + 3, centre + 7, r.bottom - 2};
      if (theme* look = shared_theme())
        look->draw_bg_lightordark(hdc, &b);
      else
        fill(hdc, b, RGB(255, 255, 255));
      SelectObject(hdc, pen(16));
      // The hollow brush keeps Rectangle from filling over the badge background just drawn.
      SelectObject(hdc, GetStockObject(NULL_BRUSH));
      Rectangle(hdc, b.left, b.top, b.right, b.bottom);
      char letter[2] = {tab->key_tip, 0};
      SetTextColor(hdc, colour(8));
      DrawTextA(hdc, letter, 1, &b, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    // Painting stores the bounds of the tab, so a changed text, font or set of enabled tabs is
    // reflected in them after the next paint.
    tab->tab_left = r.left, tab->tab_right = r.right;
    x = r.right + 2;
  }
  SelectObject(hdc, old_font);
  SelectObject(hdc, old_pen);
  paint_side_buttons(hdc);
  EndPaint(message->window, &ps);
  return 0;
}

int ribbonmanager::paint_side_buttons(HDC hdc) {
  RECT client{};
  if (strip) GetClientRect(strip, &client);
  // The button keeps one pixel free at the right: with a client 400 wide and bWidth 22 it runs
  // from 377 to 399. The pressed look wins over the hot one, and without a theme neither is drawn.
  RECT r{client.right - 1 - bWidth, client.top, client.right - 1, client.bottom - 1};
  theme* look = shared_theme();
  if (look && side_pressed)
    look->draw_pushed(hdc, r, 0, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
  else if (look && side_hot)
    look->draw_hotlight(hdc, r, 0, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
  HBITMAP icon = nullptr;
  // The picture is looked up by the function's id (get_icon finds its record).
  int position = menu_static::find_function(help.FunctionID, nullptr, nullptr);
  // The tests run from left to right, so an absent help function or a failed icon lookup just
  // leaves the button without a picture.
  if (help.FunctionID && position >= 0 && menu_static::get_icon(help.FunctionID, 1, &icon) >= 0 && icon)
    drawing::draw_transparent_bmp(hdc, icon, r.left + 1, r.top, bHeight - 1, bWidth - 2, 0, 0, 20, 20,
                                  RB_TRANSPARENT);
  return 0;
}

// ---- body ---------------------------------------------------------------

int ribbonmanager::paintribbon(rbm_message_s* message) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(message->window, &ps);
  if (!hdc) return 0;
  RECT client{};
  GetClientRect(message->window, &client);
  int width = client.right - client.left;
  // The ribbon is drawn completely into the back buffer and then copied in one go, so half-drawn
  // groups are not seen. Without a buffer or an active ribbon the body is plainly filled.
  if (back_dc && active_ribbon()) {
    active_ribbon()->paint(back_dc, RECT{0, 0, width, body_height});
    BitBlt(hdc, 0, 0, width, body_height, back_dc, 0, 0, SRCCOPY);
  } else {
    fill(hdc, client, colour(105));
  }
  EndPaint(message->window, &ps);
  return 0;
}

int ribbon_tab::paint(HDC hdc, RECT r) {
  const int H = manager->body_height;
  // The span is half a body height longer than the area. When paintribbon passes a rectangle of
  // the full body height, say 90, the gradient covers 90 of 135, two thirds of the way to colour
  // 106.
  if (gradient_style())
    vertical_gradient(hdc, r, colour(105), part_way(colour(105), colour(106), r.bottom - r.top, r.bottom - r.top + H / 2));
  else
    fill(hdc, r, colour(105));
  RECT inner{r.left, r.top + 5, r.right - 5, r.bottom - 5};
  for (int i = 0; i < group_count; ++i) {
    ribbon_group* g = groups[i];
    // Each group supplies its own left and right, and the tab only the vertical margins of 5. A
    // hot_group of -1 matches no index, so then all groups are painted cold.
    g->paint(hdc, RECT{g->left, inner.top, g->right(), inner.bottom}, i == hot_group ? 1 : 0);
  }
  if (overflow) paint_overflow_button(hdc);
  return 0;
}

int ribbon_tab::paint_overflow_button(HDC hdc) {
  // A null DC means a request to repaint: the body is invalidated and the drawing follows with its
  // next paint message. No erase is asked for, since the ribbon fills its own background.
  if (!hdc) {
    if (body) InvalidateRect(body, nullptr, FALSE);
    return 0;
  }
  RECT r{overflow_x, 0, overflow_x + ribbonmanager::bWidth, manager->body_height - 1};
  theme* look = shared_theme();
  if (look && overflow_pressed)
    look->draw_pushed(hdc, r, 0, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
  else if (look && overflow_hot)
    look->draw_hotlight(hdc, r, 0, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
  if (HBITMAP picture = ribbonmanager::drop_button()) {
    int h = ribbonmanager::bHeight - 1;
    drawing::draw_transparent_bmp(hdc, picture, r.left + 2, r.bottom - h, h, ribbonmanager::bWidth - 2, 0, 0, 20, 20,
                                  RB_TRANSPARENT);
  }
  return 0;
}

int ribbon_group::paint(HDC hdc, RECT r, int hot) {
  // A collapsed group draws nothing, its tools included, and leaves was_hot as it is.
  if (collapsed) return 0;
  const bool gradient = gradient_style();
  HGDIOBJ old_font = SelectObject(hdc, font(9));
  SetBkMode(hdc, TRANSPARENT);
  SIZE label_size{};
  GetTextExtentPoint32A(hdc, label, static_cast<int>(std::strlen(label)), &label_size);
  RECT band{r.left, r.bottom - (label_size.cy + 2), r.right, r.bottom};
  // A launcher takes 15 pixels from the label's space, so the label is centred in what is left:
  // for a group from 5 to 105, between 5 and 90.
  const int label_right = r.right - (no_launcher ? 0 : 15);
  HGDIOBJ old_pen = SelectObject(hdc, pen(16));
  if (gradient) {
    SetTextColor(hdc, colour(8));
    if (hot) {
      int middle = (r.top + r.bottom) / 2;
      // Two gradients meet in the middle, white to colour 105 and back to white, which lights the
      // top and bottom edges of the hot group.
      vertical_gradient(hdc, RECT{r.left + 1, r.top + 1, r.right, middle}, RGB(255, 255, 255), colour(105));
      vertical_gradient(hdc, RECT{r.left + 1, middle, r.right, r.bottom}, colour(105), RGB(255, 255, 255));
    } else {
      // Once the group is cold its launcher cannot be under the mouse. The flag is cleared before
      // paint_launcher reads it, or the launcher would stay lit.
      launcher_hot = 0;
    }
    POINT outline[] = {{r.left, r.bottom - 1}, {r.left, r.top + 2}, {r.left + 2, r.top}, {r.right - 2, r.top},
                       {r.right, r.top + 2},   {r.right, r.bottom - 1}};
    Polyline(hdc, outline, 6);
    line(hdc, r.right, r.bottom + 1, r.left, r.bottom + 1);
    SelectObject(hdc, pen(103));
    line(hdc, r.left + 1, r.top + 2, r.left + 1, r.bottom);
    line(hdc, r.right - 1, r.top + 2, r.right - 1, r.bottom);
    vertical_gradient(hdc, RECT{band.left + 1, band.top, band.right, band.bottom}, colour(106), colour(107));
  } else {
    SetTextColor(hdc, colour(17));
    line(hdc, r.right + 2, r.bottom, r.right + 2, r.top);
    if (!hot) launcher_hot = 0;
  }
  RECT text_rect{r.left, band.top, label_right, band.bottom};
  DrawTextA(hdc, label, -1, &text_rect, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  SetTextColor(hdc, colour(8));
  if (!no_launcher) paint_launcher(hdc, RECT{r.right - 15, band.top, r.right - 2, r.bottom - 1});
  // Sub-groups whose tools share one row get a frame.
  for (int s = 0; s < sub_group_count; ++s) {
    ribbon_sub_group_s& sub = sub_groups[s];
    // An empty sub-group has no tools[0] to take a position from. A sub-group of one tool skips
    // the comparison loop and counts as one row.
    if (sub.count == 0) continue;
    bool one_row = true;
    for (int t = 1; t < sub.count; ++t)
      if (sub.tools[t]->y != sub.tools[0]->y) one_row = false;
    if (!one_row) continue;
    int fx = sub.tools[0]->x, fy = sub.tools[0]->y;
    SelectObject(hdc, pen(16));
    HGDIOBJ old_brush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    RoundRect(hdc, fx, fy, fx + sub.width, fy + sub.height, 4, 4);
    SelectObject(hdc, old_brush);
    SelectObject(hdc, pen(103));
    line(hdc, fx + 1, fy + 2, fx + 1, fy + sub.height - 2);
    line(hdc, fx + sub.width - 2, fy + 2, fx + sub.width - 2, fy + sub.height - 2);
  }
  SelectObject(hdc, old_pen);
  SelectObject(hdc, old_font);
  for (int t = 0; t < tool_count; ++t) {
    // On the first cold paint after a hot one, each tool drops its hot state and tooltips before
    // it is drawn. was_hot is updated after the loop, so later cold paints do not repeat this.
    if (!hot && was_hot) tools[t]->mouse_leave();
    tools[t]->set_group_hot(hot);
    tools[t]->paint(hdc);
  }
  was_hot = hot;
  return 0;
}

int ribbon_group::paint_launcher(HDC hdc, RECT r) {
  if (!hdc) {
    if (HWND w = tool_window()) InvalidateRect(w, &r, FALSE);
    return 0;
  }
  theme* look = shared_theme();
  if (look && launcher_pressed)
    look->draw_pushed(hdc, r, 0, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
  else if (look && launcher_hot)
    look->draw_hotlight(hdc, r, 0, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
  // The glyph: a small arrow towards the bottom right over a corner.
  HPEN light = CreatePen(PS_SOLID, 1, colour(105));
  HGDIOBJ old = SelectObject(hdc, light);
  int x = r.left + 3, y = r.top + 3;
  // The light lines go first, one pixel down and right of the black ones, and give the glyph a
  // relief edge. Its strokes reach at most 8 from x, which fits the 13 pixel width that the group
  // passes.
  line(hdc, x, y + 1, x + 7, y + 1);
  line(hdc, x + 1, y, x + 1, y + 7);
  SelectObject(hdc, GetStockObject(BLACK_PEN));
  line(hdc, x, y, x + 6, y);
  line(hdc, x, y, x, y + 6);
  line(hdc, x + 2, y + 2, x + 7, y + 7);
  line(hdc, x + 7, y + 4, x + 7, y + 8);
  line(hdc, x + 4, y + 7, x + 8, y + 7);
  SelectObject(hdc, old);
  DeleteObject(light);
  return 0;
}
