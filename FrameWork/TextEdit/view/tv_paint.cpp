// Painting the edit window into its off-screen bitmap: background and
// sidebar, each visible line cell by cell with its selection, the page
// lines, line numbers, guides and the position marker, and the screen map
// of the painted cells.
#include <algorithm>
#include <cstdio>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "Platform/win/gdi.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

using namespace win;

namespace {

constexpr COLORREF CARET_LINE_COLOUR = 0xFFE8E8;
constexpr COLORREF MARK_COLOUR = 0x408040;
constexpr COLORREF MARK_SELECTED_COLOUR = 0xC0C0C0;
constexpr COLORREF LINE_NUMBER_COLOUR = 0x00E000;
constexpr COLORREF MARKER_COLOUR = 0x0000E0;

void fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  if (right <= left || bottom <= top) return;
  RECT rect{left, top, right, bottom};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// The width in digits of the line-number field for a document of `lines`.
int number_digits(int lines) {
  if (lines <= 1000) return 3;
  if (lines <= 10000) return 4;
  if (lines <= 100000) return 5;
  if (lines <= 1000000) return 6;
  return 7;
}

}  // namespace

int text_view::line_number_field_width() const { return char_width * number_digits(line_total()); }

void text_view::release_paint_bitmap() {
  if (paint_dc == nullptr) return;
  SelectObject(paint_dc, paint_old_bitmap);
  if (paint_bitmap != nullptr) DeleteObject(paint_bitmap);
  DeleteDC(paint_dc);
  paint_dc = nullptr;
  paint_bitmap = nullptr;
  paint_old_bitmap = nullptr;
}

int text_view::wm_paint(HDC window_dc) {
  // 1.
  const int64_t cells = static_cast<int64_t>(visible_columns + 3) * (visible_lines + 3);
  if (cells > INT32_MAX / 2) return ERROR_MEMORY;
  if (!mem::is_allocated(&screen_map_memory) || screen_map_memory.allocated < cells) {
    const int wanted = static_cast<int>(cells) + 2048;
    const int r = mem::is_allocated(&screen_map_memory)
                      ? mem::realloc(&screen_map_memory, wanted - screen_map_memory.allocated)
                      : mem::alloc(&screen_map_memory, 1, "CM", "text_view", wanted, 0);
    if (r < 0) {
      window_flags |= 0x1;
      return r;
    }
  }
  auto* map = static_cast<uint8_t*>(screen_map_memory.pointer);
  std::fill(map, map + cells, 0);
  // 2.
  if (document == nullptr || document->is_in_error_state() || (document_flags & TVD_DETACHED) || (window_flags & 0x1)) {
    if (paint_dc != nullptr) BitBlt(window_dc, 0, 0, client_width, client_height, paint_dc, 0, 0, SRCCOPY);
    return static_cast<int>(0x80000000u);
  }
  // 3.
  if (paint_dc == nullptr) {
    paint_dc = CreateCompatibleDC(window_dc);
    if (paint_dc == nullptr) {
      const int error = static_cast<int>(GetLastError());
      mb::internal("text_view::wm_paint", 1, error);
      window_flags |= 0x1;
      return ERROR_WINDOWS_API | error;
    }
    paint_bitmap = CreateCompatibleBitmap(window_dc, std::max(client_width, 1), std::max(client_height, 1));
    if (paint_bitmap == nullptr) {
      const int error = static_cast<int>(GetLastError());
      mb::internal("text_view::wm_paint", 2, error);
      DeleteDC(paint_dc);
      paint_dc = nullptr;
      window_flags |= 0x1;
      return ERROR_WINDOWS_API | error;
    }
    paint_old_bitmap = SelectObject(paint_dc, paint_bitmap);
  }
  HDC dc = paint_dc;
  // 4.
  fill(dc, 0, 0, client_width, client_height, background_colour);
  if (sidebar_width != 0) {
    fill(dc, 0, 0, sidebar_width, client_height, sidebar_colour);
    fill(dc, sidebar_width - 1, 0, sidebar_width, client_height, 0x000000);
    fill(dc, sidebar_width - 3, 0, sidebar_width - 1, client_height, 0xC0C0C0);
  }
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old_font = fonts[0].get_hfont() != nullptr ? SelectObject(dc, fonts[0].get_hfont()) : nullptr;
  // 6.
  int y = 2;
  const int x = sidebar_width + 4;
  std::string text;
  for (int row = 0, line = view_area.top_line; row <= visible_lines + 2; ++row, ++line, y += line_height) {
    if (read_realized(line, &text) < 0) text.clear();
    if (!text.empty() && text[0] == '\f') paint_page_line(dc, line, x, y);
    else paint_line(dc, line, row, text, x, y, map);
    if (sidebar_width != 0) paint_sidebar(dc, line, y);
  }
  // 7. Guides.
  if (edit_flags & TVE_SHOW_GUIDES) {
    for (const guide_s& guide : guides) {
      if (!(guide.flags & GUIDE_EXISTS)) break;
      if (guide.column < view_area.left_column || guide.column > view_area.right_column + 1) continue;
      const int gx = x + (guide.column - view_area.left_column) * char_width;
      for (int gy = 1; gy < client_height; gy += 3) SetPixel(dc, gx, gy, guide.colour);
    }
  }
  // 8. The position marker as an I-beam.
  if (marker_shown == 1 && marker_line >= view_area.top_line && marker_line <= view_area.bottom_line &&
      marker_column >= view_area.left_column && marker_column <= view_area.right_column) {
    const int mx = x + (marker_column - view_area.left_column) * char_width;
    const int g = (marker_line - view_area.top_line) * line_height;
    const int w = (char_width / 3) * 2 + 1;
    fill(dc, mx, g + 2, mx + 1, g + 2 + line_height, MARKER_COLOUR);
    for (int stroke : {g + 1, g + 2, g + 3, g + 1 + line_height, g + 2 + line_height, g + 3 + line_height})
      fill(dc, mx - (w + 2) / 2, stroke, mx + w, stroke + 1, MARKER_COLOUR);
  }
  if (old_font != nullptr) SelectObject(dc, old_font);
  // 9.
  BitBlt(window_dc, 0, 0, client_width, client_height, dc, 0, 0, SRCCOPY);
  if (!(window_flags & TVW_FOCUSED)) release_paint_bitmap();
  return 0;
}

void text_view::paint_line(HDC dc, int line, int row, const std::string& text, int x, int y, uint8_t* map) {
  const bool in_document = line < line_total();
  // 1.
  if (in_document && (edit_flags & TVE_CARET_HIGHLIGHT) && select_mode == EDO_NOT_SELECTED && line == caret_line)
    fill(dc, x, y, client_width, y + line_height, CARET_LINE_COLOUR);
  const bool focused = (window_flags & TVW_FOCUSED) != 0;
  const int length = static_cast<int>(text.size());
  const int row_length = visible_columns + 1;
  // 2.
  for (int column = std::max(view_area.left_column, 0), cell = 0; column <= view_area.right_column;
       ++column, ++cell, x += char_width) {
    const bool end_cell = column == length;
    if (column > length && select_mode != EDO_BLOCK_SELECT) break;
    // 3, 4.
    char16_t ch = column < length ? static_cast<unsigned char>(text[static_cast<size_t>(column)]) : u' ';
    if (end_cell && in_document && (edit_flags & TVE_SHOW_LINE_ENDINGS)) ch = 182;
    int edge = 0;
    const int selected = in_document || select_mode == EDO_BLOCK_SELECT ? select_hit_test(column, line, &edge) : 0;
    COLORREF colour = end_cell && ch == 182 ? 0x00A000 : palette[0];
    // 8.
    if (selected != 0) {
      const COLORREF background = focused ? colours[selected - 1] : GetSysColor(COLOR_GRAYTEXT);
      const int width = edge ? std::max(char_width / 4, 1) : char_width;
      fill(dc, x, y, x + width, y + line_height, background);
      if (!edge) colour = focused ? colours[4] : 0xC0C0C0;
    } else if ((column == brace_match[0] && line == brace_match[1]) ||
               (column == brace_match[2] && line == brace_match[3])) {
      fill(dc, x, y, x + char_width, y + line_height, colours[3]);
    }
    // 9.
    const bool inside = column < length;
    char16_t glyph = 0;
    if (edit_flags & TVE_SHOW_SPACES) {
      if (ch == '\t') glyph = 0x2192;
      else if (ch == ' ' && inside) glyph = 0x25AB;
      else if (ch == 0xA0 && inside) glyph = 0x25AA;
      if (glyph != 0) colour = selected ? MARK_SELECTED_COLOUR : MARK_COLOUR;
      else if (ch == 8 || ch == ' ') glyph = 0;
      else glyph = ch;
    } else if (ch == 0xA0) {
      glyph = 0x25AA;
      colour = 0xC0C0C0;
    } else if (ch > 32) {
      glyph = ch;
    }
    if (glyph != 0) {
      SetTextColor(dc, colour);
      TextOutW(dc, x, y, &glyph, 1);
    }
    // 15.
    if (in_document && column <= length && row >= 0 && cell < row_length) map[row * row_length + cell] = selected ? 2 : 1;
  }
}

void text_view::paint_page_line(HDC dc, int line, int x, int y) {
  int edge = 0;
  const int selected = select_hit_test(0, line, &edge);
  const bool focused = (window_flags & TVW_FOCUSED) != 0;
  COLORREF text_colour = 0x404040, background = 0xFFFFFF;
  if (selected != 0) {
    text_colour = focused ? colours[4] : 0xC0C0C0;
    background = focused ? colours[selected - 1] : GetSysColor(COLOR_GRAYTEXT);
    fill(dc, x, y, client_width - 4, y + line_height + 1, background);
  }
  // A dotted line across, " ( page ) " in its middle.
  const int middle = y + line_height / 2 + 1;
  for (int dx = x; dx < client_width - 4; dx += 2) SetPixel(dc, dx, middle, text_colour);
  static const char16_t label[] = u"  ( page )  ";
  const int label_length = static_cast<int>(sizeof label / sizeof label[0]) - 1;
  HGDIOBJ old = fonts[8].get_hfont() != nullptr ? SelectObject(dc, fonts[8].get_hfont()) : nullptr;
  SIZE size{};
  GetTextExtentPoint32W(dc, label, label_length, &size);
  const int centre = x + (client_width - x - 4) / 2;
  fill(dc, centre - size.cx / 2, y, centre - size.cx / 2 + size.cx, y + size.cy, background);
  SetTextColor(dc, text_colour);
  TextOutW(dc, centre - size.cx / 2, y, label, label_length);
  if (old != nullptr) SelectObject(dc, old);
}

void text_view::paint_sidebar(HDC dc, int line, int y) {
  if (!(edit_flags & TVE_SHOW_LINE_NUMBERS)) return;
  const int lines = line_total();
  if (line > lines) return;
  int e = sidebar_width - 5;
  if (edit_flags & TVE_SHOW_LINE_MARKERS) e -= 8;
  const int width = line_number_field_width();
  const int left = width <= e ? 0 : e - width;
  const int right = width <= e ? width : e;
  char number[16];
  if (line == lines) std::snprintf(number, sizeof number, "end");
  else std::snprintf(number, sizeof number, "%d", line + 1);
  RECT box{left, y, right, y + line_height};
  HGDIOBJ old = fonts[8].get_hfont() != nullptr ? SelectObject(dc, fonts[8].get_hfont()) : nullptr;
  SetTextColor(dc, LINE_NUMBER_COLOUR);
  DrawTextA(dc, number, -1, &box, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
  if (old != nullptr) SelectObject(dc, old);
}
