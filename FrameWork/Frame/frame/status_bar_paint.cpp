// The status bar's painting: the background and its gradient, the message
// area with its markup runs, the progress bar, the ticklers, the file and key
// information, the separators and the size grip.
#include <algorithm>
#include <cstring>

#include "FrameWork/Frame/frame/frame_detail.h"
#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Support/ui/gdi_device.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/window.h"

using namespace win;

// Draws the whole bar from a snapshot of its state. paint_into animates the ticklers and copies
// texts, colours, widths and frame handles under the lock, then draws without it, so setters on
// other threads need not wait for the drawing. The parts go from left to right with a running x
// that grows by each part's stored width, so those widths decide where everything lands. Colours,
// brushes, pens and fonts come from the theme when there is one. draw_markup both measures and
// draws the tagged messages.
bool status_bar::classic_grip = false;

namespace {

theme* bar_theme() { return static_cast<theme*>(frame_detail::app()->theme); }

// Indexes from 100 up are known only to the theme. Without one they become COLOR_MENU, so 105 and
// 106 give the same colour and the gradient in paint_into comes out flat.
COLORREF colour_of(int index) {
  theme* t = bar_theme();
  return t ? t->getsyscolor(index) : GetSysColor(index < 100 ? index : COLOR_MENU);
}

HBRUSH brush_of(int index) {
  theme* t = bar_theme();
  return t ? t->getsyscolorbrush(index) : GetSysColorBrush(index < 100 ? index : COLOR_MENU);
}

struct pens_s {
  HPEN dark, light;
  bool owned;
};

// Only the last case creates pens and sets owned, which tells paint_into to delete them; stock and
// theme pens are left alone.
pens_s pens_for() {
  theme* t = bar_theme();
  if (t && t->islightondark())
    return {static_cast<HPEN>(GetStockObject(BLACK_PEN)), static_cast<HPEN>(GetStockObject(WHITE_PEN)), false};
  if (t) return {t->getsyscolorpen(COLOR_BTNSHADOW), t->getsyscolorpen(COLOR_MENU), false};
  return {CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)), CreatePen(PS_SOLID, 1, GetSysColor(COLOR_MENU)), true};
}

COLORREF pen_colour(HPEN pen) {
  LOGPEN info{};
  GetObjectA(pen, sizeof info, &info);
  return info.lopnColor;
}

// Uses the two columns just left of x, so x itself is free for the next part. LineTo leaves out
// its end point: the dark line ends at bottom - 2, the light one at bottom - 1.
void separator(HDC dc, const pens_s& pens, int x, int top, int bottom) {
  HGDIOBJ old = SelectObject(dc, pens.dark);
  MoveToEx(dc, x - 2, top, nullptr);
  LineTo(dc, x - 2, bottom - 1);
  SelectObject(dc, pens.light);
  MoveToEx(dc, x - 1, top - 1, nullptr);
  LineTo(dc, x - 1, bottom);
  SelectObject(dc, old);
}

// A text with tabs: each tab moves to the next stop (measured from x).
void draw_tabbed(HDC dc, const char* text, int x, int y, const int* stops, int stop_count) {
  int pen = x, next_stop = 0;
  const char* run = text;
  for (const char* p = text;; p++) {
    if (*p == '\t' || *p == 0) {
      int length = static_cast<int>(p - run);
      if (length > 0) {
        TextOutA(dc, pen, y, run, length);
        SIZE size{};
        GetTextExtentPoint32A(dc, run, length, &size);
        pen += size.cx;
      }
      if (*p == 0) break;
      while (next_stop < stop_count && x + stops[next_stop] <= pen) next_stop++;
      // Stops at or left of the pen have been skipped. With stops 30, 60 and 190 and a first run
      // 40 wide, the tab goes to x + 60; once the stops are used up, a tab adds 8 pixels.
      pen = next_stop < stop_count ? x + stops[next_stop++] : pen + 8;
      run = p + 1;
    }
  }
}

void fill_square(HDC dc, int x, int y, COLORREF colour) {
  RECT r{x, y, x + 2, y + 2};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void draw_grip(HDC dc, const RECT& client, const pens_s& pens) {
  const int right = client.right, bottom = client.bottom;
  if (!status_bar::classic_grip) {
    // Six squares: three on the bottom row, two above, one at the top.
    for (int pass = 0; pass < 2; pass++) {
      COLORREF colour = pen_colour(pass == 0 ? pens.light : pens.dark);
      for (int row = 0; row < 3; row++)
        for (int column = 0; column < 3 - row; column++) {
          int x = right - 3 - 4 * column - pass, y = bottom - 3 - 4 * row - pass;
          fill_square(dc, x, y, colour);
        }
    }
    return;
  }
  // The line aims one step past its last pixel because LineTo does not draw the end point.
  // Distance 3 gives four pixels, from (right - 1, bottom - 4) to (right - 4, bottom - 1).
  auto diagonal = [&](HPEN pen, int distance) {
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, right - 1, bottom - 1 - distance, nullptr);
    LineTo(dc, right - 1 - distance - 1, bottom);
    SelectObject(dc, old);
  };
  for (int d : {13, 9, 5}) diagonal(pens.light, d);
  for (int d : {12, 11, 8, 7, 4, 3}) diagonal(pens.dark, d);
}

}  // namespace

// A theme without a font for the number falls through to the bar's own fonts. Those are created on
// first use and kept for later calls, so a caller must not delete the result.
HFONT status_bar::font(int number) {
  number = std::clamp(number, 0, 7);
  if (theme* t = bar_theme())
    if (HFONT f = t->getfont(number)) return f;
  static HFONT own[8] = {};
  if (!own[number]) {
    LOGFONTA lf{};
    lf.lfHeight = -12;
    bool bold = number == 1 || number == 4 || number == 5 || number == 7;
    bool italic = number == 2 || number == 4 || number == 6 || number == 7;
    bool underline = number == 3 || number == 5 || number == 6 || number == 7;
    lf.lfWeight = bold ? 700 : 400;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfUnderline = underline ? 1 : 0;
    std::strcpy(lf.lfFaceName, "Liberation Sans");
    own[number] = CreateFontIndirectA(&lf);
  }
  return own[number];
}

// Styles are switches, not a stack: one closing tag undoes two opening ones. The width returned
// ignores clipping, so a caller can measure first and then place the text. The plain font stays
// selected afterwards, not the caller's.
int status_bar::draw_markup(HDC dc, const char* text, int x, int y, const RECT* clip) {
  bool bold = false, italic = false, underline = false;
  int total = 0;
  auto font_number = [&] {
    if (bold && italic && underline) return 7;
    if (italic && underline) return 6;
    if (bold && underline) return 5;
    if (bold && italic) return 4;
    if (underline) return 3;
    if (italic) return 2;
    if (bold) return 1;
    return 0;
  };
  auto run = [&](const char* from, int length) {
    if (length <= 0) return;
    SelectObject(dc, font(font_number()));
    SIZE size{};
    GetTextExtentPoint32A(dc, from, length, &size);
    if (clip) ExtTextOutA(dc, x + total, y, ETO_CLIPPED, clip, from, static_cast<UINT>(length), nullptr);
    total += size.cx;
  };
  const char* start = text;
  const char* p = text;
  while (*p) {
    if (*p == '<') {
      // A tag: one to four characters and '>'; the first after an optional
      // '/' names the style.
      int n = 0;
      while (n < 5 && p[1 + n] && p[1 + n] != '>') n++;
      // The scan gives up after five characters, so a longer or unclosed tag stays ordinary text.
      // Only the letter counts: the word bold (n = 4) works like b, and a tag with an unknown
      // letter is printed as it stands.
      if (n >= 1 && n <= 4 && p[1 + n] == '>') {
        bool off = p[1] == '/';
        char letter = off ? (n >= 2 ? p[2] : 0) : p[1];
        if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
        bool* style = letter == 'b' ? &bold : letter == 'i' ? &italic : letter == 'u' ? &underline : nullptr;
        if (style) {
          // The text before the tag goes out while the old style still holds; after the switch it
          // would get the new one.
          run(start, static_cast<int>(p - start));
          *style = !off;
          p += n + 2;
          start = p;
          continue;
        }
      }
    }
    p++;
  }
  run(start, static_cast<int>(p - start));
  SelectObject(dc, font(0));
  return total;
}

int status_bar::paint_into(HDC dc, const RECT& client) {
  // The state as it is now (animation first, under the lock).
  bool stopped = false;
  int widths[SB_TICKLERS], message, ticker_text, file_width, key_width, grip, bar_progress;
  COLORREF left_c, right_c, progress_c;
  char left[SB_TEXT_SIZE], right[SB_TEXT_SIZE], ticker[SB_TEXT_SIZE], file[SB_TEXT_SIZE], key[SB_TEXT_SIZE];
  HBITMAP frames[SB_TICKLERS] = {};
  {
    std::lock_guard hold(lock);
    for (sb_tickler_s& slot : slots) animate(slot, &stopped);
    if (stopped) layout_widths(client.right);
    for (int i = 0; i < SB_TICKLERS; i++) {
      widths[i] = tickler_widths[i];
      const sb_tickler_s& slot = slots[i];
      // A slot that is not running, or whose frame is out of range, leaves a null entry: nothing
      // is drawn for it, but its width still moves x on.
      if (slot.running && slot.frame >= 0 && slot.frame < slot.frame_count) frames[i] = slot.frames[slot.frame];
    }
    message = message_width, ticker_text = tickler_text_width, file_width = file_info_width;
    key_width = key_info_width, grip = grip_width, bar_progress = progress;
    left_c = left_colour, right_c = right_colour, progress_c = progress_colour;
    std::memcpy(left, left_message, sizeof left);
    std::memcpy(right, right_message, sizeof right);
    std::memcpy(ticker, tickler_right_text, sizeof ticker);
    std::memcpy(file, file_info, sizeof file);
    std::memcpy(key, key_info, sizeof key);
  }
  if (stopped) update();
  // 1. and 2. Background and the top gradient.
  bool ribbon = frame_detail::app()->menu_flags & FS_RIBBON;
  FillRect(dc, &client, ribbon ? brush_of(105) : brush_of(COLOR_MENU));
  COLORREF from = colour_of(106), to = colour_of(105);
  for (int row = 0; row < 4; row++) {
    auto mix = [&](int shift) {
      int a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
      // Row 0 gives the first colour and row 3 exactly the second: a channel from 200 to 230 runs
      // 200, 210, 220, 230.
      return (a + (b - a) * row / 3) & 0xFF;
    };
    COLORREF c = static_cast<COLORREF>(mix(0) | (mix(8) << 8) | (mix(16) << 16));
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, client.left, client.top + row, nullptr);
    LineTo(dc, client.right, client.top + row);
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  // 3. Text set-up and pens.
  SetTextColor(dc, colour_of(COLOR_MENUTEXT));
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old_font = SelectObject(dc, font(0));
  pens_s pens = pens_for();
  // 4. The message area.
  const int left_edge = client.left + 2, top = client.top + 3;
  const int area_end = left_edge + message;
  int text_end = left_edge;
  if (message >= 1) {
    RECT area{left_edge, top, area_end, client.bottom};
    int right_width = 0;
    // The right message shows only while progress is -1, when there is no bar. With left_edge 2,
    // message 400 and a text 100 wide, it starts at 292, 10 pixels short of the edge, and the left
    // text is clipped at 282.
    if (bar_progress == -1 && right[0]) {
      right_width = draw_markup(dc, right, 0, 0, nullptr);
      SetTextColor(dc, right_c);
      draw_markup(dc, right, area_end - right_width - 10, top, &area);
      area.right = area_end - right_width - 20;
    }
    SetTextColor(dc, left_c);
    text_end = left_edge + draw_markup(dc, left, left_edge, top, &area) + right_width;
  }
  // 5. Progress.
  int used = std::max(text_end - left_edge, message / 2 - 10);
  int room = message - used - 10;
  if (room >= 10 && bar_progress != -1) {
    RECT bar{left_edge + used + 4, top + 1, area_end - 6, client.bottom - 5};
    if (room > 250) bar.left = bar.right - 250;
    HBRUSH brush = CreateSolidBrush(progress_c);
    FrameRect(dc, &bar, brush);
    RECT done = bar;
    done.right = bar.left + (bar.right - bar.left) * bar_progress / 100;
    FillRect(dc, &done, brush);
    DeleteObject(brush);
  }
  // 6. Separator after the message area.
  int x = left_edge + message;
  separator(dc, pens, x, top, client.bottom);
  // 7. Ticklers.
  for (int i = 0; i < SB_TICKLERS; i++) {
    if (frames[i]) drawing::draw_transparent_bmp(dc, frames[i], x, top, 16, 16, static_cast<COLORREF>(-1));
    x += widths[i];
  }
  // 8. The tickler text.
  SetTextColor(dc, colour_of(COLOR_MENUTEXT));
  SelectObject(dc, font(0));
  if (ticker[0]) TextOutA(dc, x + 1, top, ticker, static_cast<int>(std::strlen(ticker)));
  x += ticker_text + 1;
  separator(dc, pens, x, top, client.bottom);
  // 9. File info with its three tab stops.
  int stops[3] = {file_width / 3, 2 * (file_width / 3), file_width + 100};
  draw_tabbed(dc, file, x + 2, top, stops, 3);
  x += file_width;
  separator(dc, pens, x, top, client.bottom);
  // 10. Key info.
  TextOutA(dc, x + 2, top, key, static_cast<int>(std::strlen(key)));
  // 11. The grip.
  if (grip) {
    x += key_width;
    separator(dc, pens, x, top, client.bottom);
    draw_grip(dc, client, pens);
  }
  SelectObject(dc, old_font);
  // The drawing helpers put the old pen back after each use, so neither pen is still selected when
  // it is deleted.
  if (pens.owned) {
    DeleteObject(pens.dark);
    DeleteObject(pens.light);
  }
  return 0;
}
