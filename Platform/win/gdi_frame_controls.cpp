// DrawFrameControl: the desktop style's buttons, marks and arrows where the
// toolkit draws them, else the classic look: raised and sunken edges in the
// system colours, check marks, radio dots and scroll arrows.
#include <algorithm>

#include "Platform/win/gdi.h"
#include "Platform/win/style_parts.h"
#include "Platform/win/window.h"

namespace win {

namespace {

// The brush is the shared one that GetSysColorBrush keeps for the index, so there is nothing to
// delete after the fill.
void fill(HDC hdc, RECT r, int sys_color) { FillRect(hdc, &r, GetSysColorBrush(sys_color)); }

// GDI's LineTo stops short of its end point, and the callers count on it: they pass an end one
// past the last pixel they want, as in cx - i to cx + i + 1 for 2i + 1 pixels.
void line(HDC hdc, int x0, int y0, int x1, int y1, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(hdc, pen);
  MoveToEx(hdc, x0, y0, nullptr);
  LineTo(hdc, x1, y1);
  // DeleteObject frees a pen even while a DC holds it, so the old pen goes back in first;
  // otherwise the DC would be left with the handle of a removed pen.
  SelectObject(hdc, old);
  DeleteObject(pen);
}

// Two-pixel edges: light above and left, dark below and right (swapped when sunken).
void edge(HDC hdc, RECT r, bool sunken) {
  // Sunken exchanges the two rings as well as light and dark: the raised inner pair (highlight,
  // shadow) turns round and becomes the sunken outer pair, and the raised outer pair becomes the
  // inner one.
  COLORREF outer_light = GetSysColor(sunken ? COLOR_BTNSHADOW : COLOR_3DLIGHT);
  COLORREF outer_dark = GetSysColor(sunken ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW);
  COLORREF inner_light = GetSysColor(sunken ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT);
  COLORREF inner_dark = GetSysColor(sunken ? COLOR_3DLIGHT : COLOR_BTNSHADOW);
  // Right and bottom are drawn after left and top, so the top-right and bottom-left corner pixels,
  // which both strokes cover, end up in the dark colour.
  line(hdc, r.left, r.bottom - 1, r.left, r.top, outer_light);
  line(hdc, r.left, r.top, r.right, r.top, outer_light);
  line(hdc, r.right - 1, r.top, r.right - 1, r.bottom, outer_dark);
  line(hdc, r.left, r.bottom - 1, r.right, r.bottom - 1, outer_dark);
  InflateRect(&r, -1, -1);
  line(hdc, r.left, r.bottom - 1, r.left, r.top, inner_light);
  line(hdc, r.left, r.top, r.right, r.top, inner_light);
  line(hdc, r.right - 1, r.top, r.right - 1, r.bottom, inner_dark);
  line(hdc, r.left, r.bottom - 1, r.right, r.bottom - 1, inner_dark);
}

// The classic mark: seven columns of three pixels, down two and up four,
// scaled by whole pixels to the box and centred in it.
void check_mark(HDC hdc, RECT r, COLORREF color) {
  int size = std::min(r.right - r.left, r.bottom - r.top);
  // A 25 x 25 check box leaves 21 x 21 inside its edge: the scale is 21 / 9 = 2, the mark is 14
  // pixels wide and starts 3 pixels in.
  int scale = std::max(1, size / 9);
  int x = r.left + (r.right - r.left - 7 * scale) / 2, y = r.top + (r.bottom - r.top - 7 * scale) / 2;
  HBRUSH brush = CreateSolidBrush(color);
  for (int column = 0; column < 7; ++column) {
    // Columns 0 to 6 start at rows 2, 3, 4, 3, 2, 1, 0; with three rows to a column the lowest
    // ends at row 7, so the mark fills a 7 x 7 grid.
    int top = column <= 2 ? 2 + column : 6 - column;
    RECT cell{x + column * scale, y + top * scale, x + (column + 1) * scale, y + (top + 3) * scale};
    FillRect(hdc, &cell, brush);
  }
  DeleteObject(brush);
}

// The desktop style's look of a frame control, where the toolkit draws it.
bool styled_frame_control(HDC hdc, const RECT& r, UINT type, UINT state) {
  // The low byte names the kind of control; the pushed, checked, inactive and hot bits lie above
  // it.
  UINT kind = state & 0xFF;
  unsigned flags = ((state & DFCS_INACTIVE) ? unsigned{part_disabled} : 0u) |
                   ((state & DFCS_PUSHED) ? unsigned{part_pressed} : 0u) |
                   ((state & DFCS_HOT) ? unsigned{part_hot} : 0u);
  if (type == DFC_BUTTON) {
    if (kind & DFCS_BUTTONPUSH)
      return draw_style_part(hdc, part_push_button, flags | ((state & DFCS_CHECKED) ? unsigned{part_pressed} : 0u), r);
    if (state & DFCS_CHECKED) flags |= (kind & DFCS_BUTTON3STATE) == DFCS_BUTTON3STATE ? part_mixed : part_checked;
    bool radio = kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK);
    return draw_style_part(hdc, radio ? part_radio_button : part_check_box, flags, r);
  }
  if (type == DFC_SCROLL) {
    if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) {
      FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
      return draw_style_part(hdc, part_size_grip, flags, r);
    }
    static const int arrows[] = {part_scroll_up, part_scroll_down, part_scroll_left, part_scroll_right};
    int part = kind == DFCS_SCROLLCOMBOBOX ? part_combo_button : arrows[kind & 3];
    return draw_style_part(hdc, part, flags, r);
  }
  // Captions and menu glyphs have no styled part here, so false sends DrawFrameControl on to its
  // classic drawing.
  return false;
}

// Draws a triangle from its tip, one line per step, two pixels longer each time. Direction 0 is
// up, 1 down, 2 left and the rest right. In a 16 x 16 box size is 4 and the centre (8, 8), so an
// up arrow has rows 6 to 9 of 1, 3, 5 and 7 pixels.
void arrow(HDC hdc, RECT r, int direction, COLORREF color) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  int size = std::max(1, std::min(r.right - r.left, r.bottom - r.top) / 4);
  for (int i = 0; i < size; ++i) {
    switch (direction) {
      case 0: line(hdc, cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i, color); break;
      case 1: line(hdc, cx - i, cy + size / 2 - i, cx + i + 1, cy + size / 2 - i, color); break;
      case 2: line(hdc, cx - size / 2 + i, cy - i, cx - size / 2 + i, cy + i + 1, color); break;
      default: line(hdc, cx + size / 2 - i, cy - i, cx + size / 2 - i, cy + i + 1, color); break;
    }
  }
}

}  // namespace

BOOL DrawFrameControl(HDC hdc, RECT* rect, UINT type, UINT state) {
  if (!rect || GetObjectType(reinterpret_cast<HGDIOBJ>(hdc)) == 0) return FALSE;
  RECT r = *rect;
  bool inactive = state & DFCS_INACTIVE, pushed = state & DFCS_PUSHED, checked = state & DFCS_CHECKED;
  UINT kind = state & 0xFF;
  COLORREF mark = GetSysColor(inactive ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  // The style gets the first try; a false answer falls through to the classic look, which repaints
  // the face itself and so does not depend on what the attempt left behind.
  if (styled_frame_control(hdc, r, type, state)) return TRUE;
  switch (type) {
    case DFC_BUTTON:
      if (kind & DFCS_BUTTONPUSH) {
        fill(hdc, r, COLOR_BTNFACE);
        edge(hdc, r, pushed || checked);
      } else if (kind & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK)) {
        HBRUSH face = GetSysColorBrush(inactive || pushed ? COLOR_BTNFACE : COLOR_WINDOW);
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HGDIOBJ old_pen = SelectObject(hdc, pen), old_brush = SelectObject(hdc, face);
        Ellipse(hdc, r.left, r.top, r.right, r.bottom);
        if (checked) {
          HBRUSH dot = CreateSolidBrush(mark);
          SelectObject(hdc, dot);
          int w = (r.right - r.left) / 4, h = (r.bottom - r.top) / 4;
          // The dot is inset by a quarter of the box and one pixel more: a 12 x 12 button gets its
          // dot between 4 and 8 on both axes.
          Ellipse(hdc, r.left + w + 1, r.top + h + 1, r.right - w - 1, r.bottom - h - 1);
          // The face brush replaces the dot in the DC before the dot is deleted. The face itself
          // is a shared system brush and is not deleted below; the pen made here is.
          SelectObject(hdc, face);
          DeleteObject(dot);
        }
        SelectObject(hdc, old_pen);
        SelectObject(hdc, old_brush);
        DeleteObject(pen);
      } else {
        // Check box, two-state or three-state: the mixed state draws a gray mark.
        fill(hdc, r, inactive || pushed ? COLOR_BTNFACE : COLOR_WINDOW);
        edge(hdc, r, true);
        RECT inside = r;
        // The edge is two pixels thick, so the mark is fitted to what remains inside it.
        InflateRect(&inside, -2, -2);
        if (checked) check_mark(hdc, inside, (kind & DFCS_BUTTON3STATE) ? GetSysColor(COLOR_GRAYTEXT) : mark);
      }
      return TRUE;
    case DFC_SCROLL:
      fill(hdc, r, COLOR_BTNFACE);
      if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) return TRUE;
      edge(hdc, r, pushed);
      arrow(hdc, r, kind == DFCS_SCROLLCOMBOBOX ? 1 : static_cast<int>(kind & 3), mark);
      return TRUE;
    case DFC_CAPTION:
    case DFC_MENU:
      fill(hdc, r, COLOR_BTNFACE);
      edge(hdc, r, pushed);
      return TRUE;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}

}  // namespace win
