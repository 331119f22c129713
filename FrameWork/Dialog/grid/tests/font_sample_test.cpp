// The font sample window offscreen with the Liberation and DejaVu faces:
// the font made from a sample record, the text checked by metric relations
// (its inked width against the measured extent, larger and bolder samples
// wider), the baseline guide and the decoration lines, and the refusals.
#include "FrameWork/Dialog/grid/font_sample.h"

#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/tests/control_fixture.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace control_testing;

namespace {

class FontSample : public ControlTest {
 protected:
  fsc_sample_s record(const char* face, int twips, uint32_t color = 0x000080) {
    fsc_sample_s r{};
    std::snprintf(r.face, sizeof r.face, "%s", face);
    r.size = twips;
    r.color = color;
    return r;
  }
  // The leftmost and rightmost columns holding the colour between two rows.
  static std::pair<int, int> inked(HWND window, COLORREF color, int top, int bottom, int width) {
    HDC dc = GetDC(window);
    int left = -1, right = -1;
    for (int x = 4; x < width - 4; ++x)
      for (int y = top; y < bottom; ++y) {
        COLORREF c = GetPixel(dc, x, y);
        // Antialiased edges: any pixel clearly toward the ink.
        if (c != 0xFFFFFFu && c != 0xC0C0C0u && (c & 0xFF) < 0xC0 && ((c >> 8) & 0xFF) < 0xC0) {
          if (left < 0) left = x;
          right = x;
          break;
        }
      }
    ReleaseDC(window, dc);
    (void)color;
    return {left, right};
  }
  int extent(HWND window, const char* text) {
    font_sample* f = font_sample::from_window(window);
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, f->font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return size.cx;
  }
};

TEST_F(FontSample, TheFontComesFromTheRecord) {
  HWND w = make("font_sample", 0, 10, 10, 300, 60, 901);
  font_sample* f = font_sample::from_window(w);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->font, f->default_font);
  char text[32] = {};
  EXPECT_EQ(SendMessageA(w, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)), 13);
  EXPECT_STREQ(text, "(font sample)");
  fsc_sample_s r = record("Liberation Sans", 240);
  r.bold = 1;
  r.italic = 1;
  EXPECT_EQ(SendMessageA(w, FSC_DISPLAY_SAMPLE, 0, reinterpret_cast<LPARAM>(&r)), 0x20000000);
  LOGFONTA made{};
  ASSERT_TRUE(GetObjectA(f->font, sizeof made, &made));
  EXPECT_EQ(made.lfHeight, -16);
  EXPECT_EQ(made.lfWeight, 700);
  EXPECT_EQ(made.lfItalic, 1);
  EXPECT_STREQ(made.lfFaceName, "Liberation Sans");
  // Faces are cut to 31 characters.
  fsc_sample_s longer = record(std::string(60, 'F').c_str(), 300);
  SendMessageA(w, FSC_DISPLAY_SAMPLE, 0, reinterpret_cast<LPARAM>(&longer));
  ASSERT_TRUE(GetObjectA(f->font, sizeof made, &made));
  EXPECT_EQ(std::string(made.lfFaceName).size(), 31u);
  EXPECT_EQ(made.lfHeight, -20);
  EXPECT_EQ(static_cast<int>(SendMessageA(w, FSC_DISPLAY_SAMPLE, 0, 0)), ERROR_PARAMETER | 2);
  std::string long_text(511, 'x');
  EXPECT_EQ(static_cast<int>(SendMessageA(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(long_text.c_str()))),
            ERROR_PARAMETER | 2);
  EXPECT_EQ(SendMessageA(w, WM_GETTEXTLENGTH, 0, 0), 13);
}

TEST_F(FontSample, TheTextIsDrawnCentredAtItsMeasuredWidth) {
  for (const char* face : {"Liberation Sans", "DejaVu Sans", "Liberation Serif"}) {
    HWND w = make("font_sample", 0, 10, 10, 400, 80, 902);
    fsc_sample_s r = record(face, 360);
    SendMessageA(w, FSC_DISPLAY_SAMPLE, 0, reinterpret_cast<LPARAM>(&r));
    paint_now(w);
    font_sample* f = font_sample::from_window(w);
    const int top = (80 - f->metrics.tmHeight) / 2;
    auto [left, right] = inked(w, r.color, top, top + f->metrics.tmHeight, 400);
    const int wide = extent(w, face);
    ASSERT_GE(left, 0) << face;
    EXPECT_NEAR(right - left + 1, wide, wide / 10 + 2) << face;
    EXPECT_NEAR((left + right) / 2, 200, 4) << face << ": centred";
    // The baseline guide runs from 8 to the width less 8 where no glyph covers it.
    EXPECT_EQ(pixel(w, 9, top + f->metrics.tmAscent), 0xC0C0C0u) << face;
    EXPECT_EQ(pixel(w, 391, top + f->metrics.tmAscent), 0xC0C0C0u) << face;
    DestroyWindow(w);
  }
}

TEST_F(FontSample, LargerAndBolderSamplesAreWider) {
  HWND w = make("font_sample", 0, 10, 10, 500, 100, 903);
  int widths[3];
  fsc_sample_s cases[3] = {record("DejaVu Sans", 240), record("DejaVu Sans", 480), record("DejaVu Sans", 240)};
  cases[2].bold = 1;
  for (int i = 0; i < 3; ++i) {
    SendMessageA(w, FSC_DISPLAY_SAMPLE, 0, reinterpret_cast<LPARAM>(&cases[i]));
    widths[i] = extent(w, "DejaVu Sans");
  }
  EXPECT_GT(widths[1], widths[0] * 3 / 2);
  EXPECT_GT(widths[2], widths[0]);
}

TEST_F(FontSample, DecorationsSitWhereTheRecordSays) {
  HWND w = make("font_sample", 0, 10, 10, 400, 80, 904);
  fsc_sample_s r = record("Liberation Sans", 300, 0x0000C0);
  r.underline = 2;
  r.underline_position = 1;
  r.strike = 1;
  SendMessageA(w, FSC_DISPLAY_SAMPLE, 0, reinterpret_cast<LPARAM>(&r));
  paint_now(w);
  font_sample* f = font_sample::from_window(w);
  const int top = (80 - f->metrics.tmHeight) / 2, base = top + f->metrics.tmAscent;
  const int wide = extent(w, r.face), from = 200 - wide / 2;
  // Just inside the lines' ends, away from the glyphs' own ink.
  EXPECT_EQ(pixel(w, from + 1, base + 3), 0x0000C0u);
  EXPECT_EQ(pixel(w, from + wide + 1, base + 5), 0x0000C0u) << "the second line of a double underline";
  EXPECT_EQ(pixel(w, from + wide + 1, top + f->metrics.tmAscent / 2 + 2), 0x0000C0u) << "strike-through";
  // Underline position 0 draws it two pixels higher.
  r.underline = 1;
  r.underline_position = 0;
  r.strike = 0;
  SendMessageA(w, FSC_DISPLAY_SAMPLE, 0, reinterpret_cast<LPARAM>(&r));
  paint_now(w);
  EXPECT_EQ(pixel(w, from + wide + 1, base + 1), 0x0000C0u);
  EXPECT_NE(pixel(w, from + wide + 1, base + 3), 0x0000C0u);
  // An empty face shows the window text in the new font.
  r.face[0] = 0;
  SetWindowTextA(w, "x");
  SendMessageA(w, FSC_DISPLAY_SAMPLE, 0, reinterpret_cast<LPARAM>(&r));
  paint_now(w);
  const int narrow = extent(w, "x");
  EXPECT_NEAR(pixel(w, 200 - narrow / 2 + 1, base + 1) == 0x0000C0u, 1, 0);
}

}  // namespace
