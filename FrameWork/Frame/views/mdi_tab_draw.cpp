// The MDI tab strip's drawing: the tabs by tab order with the active one
// raised, the cut-off of tabs that do not fit, and the arrow and close boxes
// in the toolbar and ribbon looks.
#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/mdi_look.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Frame/views/mdi_support.h"
#include "FrameWork/Frame/views/mdi_tab.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/gdi.h"
#include "Platform/win/icons.h"
#include "Platform/win/mdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;
using mdi_support::active_document;
using mdi_support::line;

namespace {

// Draws the tab strip and answers which tab lies at a given x. draw walks the list built by
// update, stores each drawn tab's left and right edge in its entry, and records in cutoff_order
// where it ran out of room; tab_at depends on both, so it is only accurate after a drawing.
// WM_PAINT goes through a memory bitmap, while paint(position) and the box functions can draw
// straight on the strip's own DC. If the active document's tab was cut off, painting gives it a
// new highest order and rebuilds the list.
constexpr uint32_t NO_TAB_SHOWN = 0xFFFFFFFFu;

std::string tab_text(const mdi_control_s* entry) {
  char caption[4096] = {};
  // A caption longer than 4095 characters is cut to fit the buffer. The star is part of the
  // measured text, so a modified document gets a wider tab.
  GetWindowTextA(entry->hwnd, caption, sizeof caption);
  std::string text = caption;
  if (entry->state & MDI_STATE_MODIFIED) text += "*";
  return text;
}


// The box less 7 at the sides, 6 at the top and 5 at the bottom.
RECT inner(RECT box) { return RECT{box.left + 7, box.top + 6, box.right - 7, box.bottom - 5}; }

void draw_cross(HDC dc, RECT box, bool white) {
  RECT r = inner(box);
  HGDIOBJ old = SelectObject(dc, GetStockObject(white ? WHITE_PEN : BLACK_PEN));
  // Each stroke is two lines one pixel apart. The ends go one pixel further because LineTo omits
  // the last point: a box from 777,0 to 799,19 has the inner area 784,6 to 792,14, and the first
  // line runs to 793,15 to cover 792,14.
  line(dc, r.left, r.top, r.right + 1, r.bottom + 1);
  line(dc, r.left + 1, r.top, r.right + 2, r.bottom + 1);
  line(dc, r.left, r.bottom, r.right + 1, r.top - 1);
  line(dc, r.left + 1, r.bottom, r.right + 2, r.top - 1);
  SelectObject(dc, old);
}

void draw_arrow(HDC dc, RECT box, bool some_cut_off) {
  RECT r = inner(box);
  int middle_x = (r.left + r.right) / 2, middle_y = (r.top + r.bottom) / 2;
  // The triangle points down from mid-height. In a box from 754,0 to 776,19 its corners are
  // 761,10, then 765,14, then 769,10, which leaves rows 6 and 7 free for the bar that marks
  // cut-off tabs.
  POINT points[3] = {{r.left, middle_y}, {middle_x, r.bottom}, {r.right, middle_y}};
  HGDIOBJ old_brush = SelectObject(dc, mdi_look::brush(COLOR_BTNTEXT));
  HGDIOBJ old_pen = SelectObject(dc, mdi_look::pen(COLOR_BTNTEXT));
  Polygon(dc, points, 3);
  if (some_cut_off) {
    RECT bar{r.left, r.top, r.right + 1, r.top + 2};
    FillRect(dc, &bar, mdi_look::brush(COLOR_BTNTEXT));
  }
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
}

void toolbar_look(HDC dc, RECT box, bool hot, bool pressed) {
  // An idle box gets no frame, so the strip's background stays visible behind the symbol.
  if (!(hot || pressed)) return;
  HGDIOBJ old_pen = SelectObject(dc, mdi_look::pen(2));
  HGDIOBJ old_brush = SelectObject(dc, mdi_look::brush(3));
  Rectangle(dc, box.left, box.top, box.right, box.bottom);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
}

void ribbon_look(HDC dc, RECT box, bool hot, bool pressed) {
  theme* look = shared_theme();
  if (!look) return;
  if (pressed)
    look->draw_pushed(dc, box, 0, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
  else if (hot)
    look->draw_hotlight(dc, box, 0, theme::DEFAULT_COLOR, theme::DEFAULT_COLOR);
}

bool light_on_dark() {
  theme* look = shared_theme();
  // Without a theme the answer is false and the cross is drawn black.
  return look && look->islightondark();
}

// Runs a drawing on the given DC or on one of the strip's.
template <typename F>
int on_dc(HWND window, HDC dc, F draw) {
  if (!window) return ERROR_CONDITION;
  HDC used = dc ? dc : GetDC(window);
  if (!used) return ERROR_WINDOWS_API;
  draw(used);
  // Only a DC obtained here is released; one passed in stays the caller's.
  if (!dc) ReleaseDC(window, used);
  return 0;
}

}  // namespace

int mdi_tab::tab_count() {
  mem_acd_s* table = frame::get_mdi_class()->table();
  // The count is 0 until update has created the list, so loops over the tabs then do nothing.
  return table->index_arrays[0] ? table->index_used[0] : 0;
}

int mdi_tab::entry_at(int position) {
  mem_acd_s* table = frame::get_mdi_class()->table();
  if (position < 0 || position >= tab_count()) return -1;
  return table->index_arrays[0][position];
}

int mdi_tab::tab_at(int x) {
  mdi_mca* manager = frame::get_mdi_class();
  for (int n = 0; n < tab_count(); n++) {
    mdi_control_s* e = manager->entry(entry_at(n));
    if (!e || e->kind != MDI_KIND_DOCUMENT) continue;
    // Orders fall along the list, so the first one below the cut-off ends the search; edges stored
    // beyond it may stem from an earlier drawing. With orders 9, 7, 4 and no room for the last,
    // cutoff_order is 7 and the search stops at 4.
    if (e->tab_order < cutoff_order) break;
    // Both edges count as inside. The next tab starts at right + 1, so an x never matches two
    // tabs.
    if (x >= e->tab_left && x <= e->tab_right) return n;
  }
  return -1;
}

void mdi_tab::draw(HDC dc, int raised, bool* active_drawn, int* drawn) {
  mdi_mca* manager = frame::get_mdi_class();
  RECT client{};
  GetClientRect(hwnd, &client);
  bool ribbon = (style & 0x10) != 0;
  *active_drawn = false;
  *drawn = 0;
  // 1. Background and the top line.
  SetTextColor(dc, mdi_look::colour(COLOR_BTNTEXT));
  HGDIOBJ old_font = SelectObject(dc, mdi_look::font(0));
  SetBkMode(dc, TRANSPARENT);
  FillRect(dc, &client, mdi_look::brush(ribbon ? 106 : 108));
  // The first pen replaced is kept until the end; pens selected later need no saving of their own.
  HGDIOBJ old_pen = SelectObject(dc, mdi_look::pen(COLOR_BTNSHADOW));
  line(dc, 0, 0, client.right, 0);
  // 2. The tabs, highest order first, until one does not fit.
  HWND active = active_document();
  int x = 2, top = 2, bottom = client.bottom;
  int count = tab_count();
  uint32_t last_order = 0;
  bool all_drawn = true;
  for (int n = 0; n < count; n++) {
    mdi_control_s* e = manager->entry(entry_at(n));
    if (!e) continue;
    std::string text = tab_text(e);
    SIZE extent{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    bool locked = (e->state & MDI_STATE_LOCKED) != 0;
    // The fixed 23 pixels hold the icon and margins, and a lock adds 16. Text 60 wide in the first
    // tab gives left 2 and right 85, or 101 when locked.
    int left = x, right = x + extent.cx + 23 + (locked ? 16 : 0);
    // Three pixels stay free before the arrow box: with arrow_left 754, a tab ending at 751 fits
    // and one ending at 752 does not.
    if (right + 3 > arrow_left) {
      // The order of the last drawn tab becomes the limit. If not even the first fits, the largest
      // value makes tab_at stop at once. Either value is nonzero, which also puts the bar over the
      // arrow. This function never resets it; onsize and update do.
      cutoff_order = *drawn ? last_order : NO_TAB_SHOWN;
      all_drawn = false;
      break;
    }
    // 3. Raised or flat.
    bool is_raised = raised >= 0 ? n == raised : e->hwnd == active;
    SelectObject(dc, mdi_look::pen(COLOR_BTNSHADOW));
    if (is_raised) {
      RECT face{left + 1, top + 1, right, bottom};
      FillRect(dc, &face, mdi_look::brush(ribbon ? 105 : 109));
      POINT outline[6] = {{left, bottom - 1}, {left, top + 2},  {left + 2, top},
                          {right - 2, top},   {right, top + 2}, {right, bottom}};
      // The outline has no bottom edge, so the raised tab opens towards the document below, while
      // flat tabs get a closing line.
      Polyline(dc, outline, 6);
      if (ribbon) {
        SelectObject(dc, mdi_look::pen(103));
        line(dc, left + 1, bottom - 1, left + 1, top + 1);
        line(dc, right - 1, bottom - 1, right - 1, top + 1);
      }
      if (raised < 0) *active_drawn = true;
    } else {
      if (n + 1 < count) line(dc, right + 1, top + 5, right + 1, bottom - 4);
      line(dc, left, bottom - 1, right + 1, bottom - 1);
    }
    // 4. The tab's place, icon, text and lock.
    e->tab_left = static_cast<uint16_t>(left);
    e->tab_right = static_cast<uint16_t>(right);
    if (e->small_icon) DrawIconEx(dc, left + 2, top + 1, e->small_icon, 16, 16, 0, nullptr, DI_NORMAL);
    int text_right = right - (locked ? 16 : 0);
    int space = text_right - (left + 17);
    // The text is centred between icon and right edge. With left 2, right 85 and text 60 wide, the
    // space is 66 and the text starts at 19 + 33 - 30 = 22. The clip rectangle keeps it off the
    // icon and the lock.
    int text_x = (left + 17) + space / 2 - extent.cx / 2;
    RECT clip{left + 17, top, text_right, bottom};
    ExtTextOutA(dc, text_x, top + 2, ETO_CLIPPED, &clip, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    if (locked && lock_icon) DrawIconEx(dc, text_right, top + 1, lock_icon, 16, 16, 0, nullptr, DI_NORMAL);
    last_order = e->tab_order;
    (*drawn)++;
    x = right + 1;
  }
  // 5. The bottom line past the last tab.
  SelectObject(dc, mdi_look::pen(COLOR_BTNSHADOW));
  if (all_drawn) line(dc, x, bottom - 1, client.right, bottom - 1);
  SelectObject(dc, old_pen);
  SelectObject(dc, old_font);
  // 6. The boxes.
  draw_boxes(dc);
}

void mdi_tab::draw_boxes(HDC dc) {
  // init sets at most one of these bits. With neither set, no boxes are drawn.
  if (style & 4) {
    paint_x_tb(dc);
    paint_arrow_tb(dc);
  } else if (style & 0x10) {
    paint_x_rb(dc);
    paint_arrow_rb(dc);
  }
}

int mdi_tab::paint(mditab_message_s* message) {
  PAINTSTRUCT ps{};
  HDC window_dc = BeginPaint(message->hwnd, &ps);
  if (!window_dc) return ERROR_WINDOWS_API;
  RECT client{};
  GetClientRect(hwnd, &client);
  HDC memory = CreateCompatibleDC(window_dc);
  // Drawing into a bitmap first avoids flicker. If the DC or bitmap cannot be had, the strip is
  // drawn directly on the window.
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(window_dc, client.right, client.bottom) : nullptr;
  bool active_drawn = false;
  int drawn = 0;
  if (memory && bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    draw(memory, -1, &active_drawn, &drawn);
    BitBlt(window_dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory DC before it can be deleted.
    SelectObject(memory, old);
  } else {
    draw(window_dc, -1, &active_drawn, &drawn);
  }
  if (bitmap) DeleteObject(bitmap);
  if (memory) DeleteDC(memory);
  EndPaint(message->hwnd, &ps);
  // 7. The active window's tab is brought into view.
  if (!active_drawn && drawn > 0) {
    mdi_mca* manager = frame::get_mdi_class();
    int index = manager->find_entry(active_document());
    if (index >= 0 && manager->entry(index)->kind == MDI_KIND_DOCUMENT) {
      manager->entry(index)->tab_order = mdi_mca::take_tab_order();
      update();
    }
  }
  return 0;
}

int mdi_tab::paint(int position) {
  // This draws at once on the strip's own DC, without waiting for WM_PAINT, and leaves the tab
  // order alone even if the active tab is cut off.
  return on_dc(hwnd, nullptr, [&](HDC dc) {
    bool active_drawn = false;
    int drawn = 0;
    draw(dc, position, &active_drawn, &drawn);
  });
}

int mdi_tab::paint_x_tb(HDC dc) {
  return on_dc(hwnd, dc, [&](HDC used) {
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT box{close_left, 0, client.right - 1, client.bottom - 1};
    // Pressed takes precedence: hot is passed on only while the box is not pressed.
    toolbar_look(used, box, close_hot && !close_pressed, close_pressed != 0);
    draw_cross(used, box, false);
  });
}

int mdi_tab::paint_x_rb(HDC dc) {
  return on_dc(hwnd, dc, [&](HDC used) {
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT box{close_left, 0, client.right - 1, client.bottom - 1};
    ribbon_look(used, box, close_hot && !close_pressed, close_pressed != 0);
    draw_cross(used, box, light_on_dark());
  });
}

int mdi_tab::paint_arrow_tb(HDC dc) {
  return on_dc(hwnd, dc, [&](HDC used) {
    RECT client{};
    GetClientRect(hwnd, &client);
    // The box ends one pixel before the close box, so its place depends on both positions set by
    // onsize.
    RECT box{arrow_left, 0, close_left - 1, client.bottom - 1};
    toolbar_look(used, box, arrow_hot && !arrow_pressed, arrow_pressed != 0);
    // draw paints the boxes after the tabs, so cutoff_order already reflects that drawing here.
    draw_arrow(used, box, cutoff_order != 0);
  });
}

int mdi_tab::paint_arrow_rb(HDC dc) {
  return on_dc(hwnd, dc, [&](HDC used) {
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT box{arrow_left, 0, close_left - 1, client.bottom - 1};
    ribbon_look(used, box, arrow_hot && !arrow_pressed, arrow_pressed != 0);
    draw_arrow(used, box, cutoff_order != 0);
  });
}

int mdi_tab::ncdestroy(mditab_message_s*) { return 0; }
