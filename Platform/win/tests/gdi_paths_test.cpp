// Paths, curves, rounded shapes, focus rectangles, DIB bits, wide text and
// mirrored blits, checked by pixels of a memory bitmap (text by comparing
// the ANSI and wide forms, never glyph pixels).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Platform/win/gdi.h"
#include "Platform/win/tests/memory_canvas.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// A memory DC over a white 32-bit bitmap, with a red brush and blue pen.
// A white canvas with a blue pen and a red brush selected.
struct pen_brush_canvas : win::testing::memory_canvas {
  HPEN pen;
  HBRUSH brush;
  HGDIOBJ old_pen, old_brush;
  pen_brush_canvas(int w, int h, int pen_width = 1) : memory_canvas(w, h, kWhite) {
    pen = CreatePen(PS_SOLID, pen_width, kBlue);
    brush = CreateSolidBrush(kRed);
    old_pen = SelectObject(dc, pen);
    old_brush = SelectObject(dc, brush);
  }
  ~pen_brush_canvas() {
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
  }
  void clear() { fill(kWhite); }
};

// Two overlapping squares, both drawn clockwise, as one path.
void two_squares(HDC dc) {
  POINT a[4] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
  POINT b[4] = {{7, 7}, {17, 7}, {17, 17}, {7, 17}};
  Polygon(dc, a, 4);
  Polygon(dc, b, 4);
}

TEST(GdiPathTest, RecordedFiguresAreFilledByTheFillMode) {
  pen_brush_canvas c(20, 20);
  ASSERT_TRUE(BeginPath(c.dc));
  two_squares(c.dc);
  EXPECT_EQ(c.count(kWhite), 400);  // recording draws nothing
  ASSERT_TRUE(EndPath(c.dc));
  EXPECT_EQ(SetPolyFillMode(c.dc, ALTERNATE), ALTERNATE);
  ASSERT_TRUE(FillPath(c.dc));
  EXPECT_EQ(c.at(4, 4), kRed);
  EXPECT_EQ(c.at(9, 9), kWhite);  // the overlap cancels out
  EXPECT_EQ(c.at(15, 15), kRed);
  EXPECT_EQ(c.at(18, 18), kWhite);
  // The path was used up.
  EXPECT_FALSE(FillPath(c.dc));
  EXPECT_EQ(GetLastError(), 1003u);

  c.clear();
  BeginPath(c.dc);
  two_squares(c.dc);
  EndPath(c.dc);
  SetPolyFillMode(c.dc, WINDING);
  FillPath(c.dc);
  EXPECT_EQ(c.at(9, 9), kRed);
  EXPECT_EQ(GetPolyFillMode(c.dc), WINDING);
  EXPECT_EQ(SetPolyFillMode(c.dc, 7), 0);
}

TEST(GdiPathTest, StrokesFiguresAndClosesOnlyClosedOnes) {
  pen_brush_canvas c(20, 20);
  BeginPath(c.dc);
  MoveToEx(c.dc, 2, 2, nullptr);
  LineTo(c.dc, 15, 2);
  LineTo(c.dc, 15, 15);
  EndPath(c.dc);
  ASSERT_TRUE(StrokePath(c.dc));
  EXPECT_EQ(c.at(8, 2), kBlue);
  EXPECT_EQ(c.at(15, 8), kBlue);
  EXPECT_EQ(c.at(8, 8), kWhite);  // open: no closing diagonal

  c.clear();
  BeginPath(c.dc);
  MoveToEx(c.dc, 2, 2, nullptr);
  LineTo(c.dc, 15, 2);
  LineTo(c.dc, 15, 15);
  ASSERT_TRUE(CloseFigure(c.dc));
  EndPath(c.dc);
  ASSERT_TRUE(StrokeAndFillPath(c.dc));
  EXPECT_EQ(c.at(8, 8), kBlue);   // the closing diagonal
  EXPECT_EQ(c.at(12, 5), kRed);   // inside the triangle
  EXPECT_EQ(c.at(5, 12), kWhite); // outside it
}

TEST(GdiPathTest, OutOfOrderCallsFailAndAbortDiscards) {
  pen_brush_canvas c(10, 10);
  EXPECT_FALSE(EndPath(c.dc));
  EXPECT_FALSE(CloseFigure(c.dc));
  EXPECT_FALSE(StrokePath(c.dc));
  EXPECT_FALSE(SelectClipPath(c.dc, RGN_COPY));
  BeginPath(c.dc);
  Rectangle(c.dc, 1, 1, 8, 8);
  EXPECT_FALSE(FillPath(c.dc));  // still recording
  EXPECT_TRUE(AbortPath(c.dc));
  EXPECT_FALSE(EndPath(c.dc));
  EXPECT_EQ(c.count(kWhite), 100);
  EXPECT_FALSE(BeginPath(reinterpret_cast<HDC>(0x12345678)));
  EXPECT_FALSE(WidenPath(reinterpret_cast<HDC>(0x12345678)));
}

TEST(GdiPathTest, ClipPathLimitsLaterDrawing) {
  pen_brush_canvas c(20, 20);
  BeginPath(c.dc);
  Ellipse(c.dc, 0, 0, 20, 20);
  EndPath(c.dc);
  ASSERT_TRUE(SelectClipPath(c.dc, RGN_COPY));
  RECT all{0, 0, 20, 20};
  FillRect(c.dc, &all, c.brush);
  EXPECT_EQ(c.at(0, 0), CLR_INVALID);  // outside the clip nothing is read either
  SelectClipRgn(c.dc, nullptr);
  EXPECT_EQ(c.at(10, 10), kRed);
  EXPECT_EQ(c.at(0, 0), kWhite);
  EXPECT_EQ(c.at(19, 19), kWhite);
  BeginPath(c.dc);
  Ellipse(c.dc, 0, 0, 20, 20);
  EndPath(c.dc);
  SelectClipPath(c.dc, RGN_COPY);
  // A second path combined by RGN_DIFF removes the centre from the clip.
  c.clear();
  BeginPath(c.dc);
  Rectangle(c.dc, 8, 8, 12, 12);
  EndPath(c.dc);
  ASSERT_TRUE(SelectClipPath(c.dc, RGN_DIFF));
  FillRect(c.dc, &all, c.brush);
  SelectClipRgn(c.dc, nullptr);
  EXPECT_EQ(c.at(10, 10), kWhite);
  EXPECT_EQ(c.at(5, 10), kRed);
  EXPECT_EQ(c.at(0, 0), kWhite);
}

TEST(GdiPathTest, WidenedPathCoversThePenStroke) {
  pen_brush_canvas c(30, 30, 5);
  BeginPath(c.dc);
  MoveToEx(c.dc, 5, 15, nullptr);
  LineTo(c.dc, 25, 15);
  EndPath(c.dc);
  ASSERT_TRUE(WidenPath(c.dc));
  ASSERT_TRUE(FillPath(c.dc));
  EXPECT_EQ(c.at(15, 13), kRed);
  EXPECT_EQ(c.at(15, 17), kRed);
  EXPECT_EQ(c.at(15, 18), kWhite);
  EXPECT_EQ(c.at(15, 12), kWhite);
  pen_brush_canvas stroke(30, 30, 5);
  MoveToEx(stroke.dc, 5, 15, nullptr);
  LineTo(stroke.dc, 25, 15);
  EXPECT_EQ(stroke.count(kBlue), c.count(kRed));  // the same pixels a stroke covers
}

// A geometric pen from ExtCreatePen widens the path by its own width, not
// by one pixel.
TEST(GdiPathTest, WidenedPathTakesAnExtendedPensWidth) {
  pen_brush_canvas c(30, 30);
  LOGBRUSH solid{BS_SOLID, kBlue, 0};
  HPEN geometric = ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_SOLID, 5, &solid, 0, nullptr);
  ASSERT_NE(geometric, nullptr);
  SelectObject(c.dc, geometric);
  BeginPath(c.dc);
  MoveToEx(c.dc, 5, 15, nullptr);
  LineTo(c.dc, 25, 15);
  EndPath(c.dc);
  ASSERT_TRUE(WidenPath(c.dc));
  ASSERT_TRUE(FillPath(c.dc));
  SelectObject(c.dc, c.pen);
  DeleteObject(geometric);
  EXPECT_EQ(c.at(15, 13), kRed);
  EXPECT_EQ(c.at(15, 17), kRed);
  EXPECT_EQ(c.at(15, 18), kWhite);
  EXPECT_EQ(c.at(15, 12), kWhite);
}

TEST(GdiCurveTest, BezierRoundRectAndArc) {
  pen_brush_canvas c(40, 40);
  // A Bezier with its control points on the line is that line.
  MoveToEx(c.dc, 2, 5, nullptr);
  POINT curve[3] = {{10, 5}, {20, 5}, {30, 5}};
  ASSERT_TRUE(PolyBezierTo(c.dc, curve, 3));
  EXPECT_EQ(c.at(2, 5), kBlue);
  EXPECT_EQ(c.at(16, 5), kBlue);
  EXPECT_EQ(c.at(16, 6), kWhite);
  POINT position;
  MoveToEx(c.dc, 0, 0, &position);
  EXPECT_EQ(position.x, 30);
  EXPECT_EQ(position.y, 5);
  EXPECT_FALSE(PolyBezierTo(c.dc, curve, 2));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // Rounded corners stay unpainted, edges are drawn with the pen, the inside
  // with the brush.
  c.clear();
  ASSERT_TRUE(RoundRect(c.dc, 0, 0, 40, 40, 16, 16));
  EXPECT_EQ(c.at(0, 0), kWhite);
  EXPECT_EQ(c.at(39, 39), kWhite);
  EXPECT_EQ(c.at(20, 0), kBlue);
  EXPECT_EQ(c.at(0, 20), kBlue);
  EXPECT_EQ(c.at(39, 20), kBlue);
  EXPECT_EQ(c.at(20, 20), kRed);
  EXPECT_EQ(c.at(1, 1), kWhite);

  // The arc from the right ray to the top ray runs counter-clockwise through
  // the upper right quarter only.
  c.clear();
  ASSERT_TRUE(Arc(c.dc, 0, 0, 40, 40, 40, 20, 20, 0));
  int upper_right = 0, elsewhere = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (c.at(x, y) == kBlue) (x >= 19 && y <= 20 ? upper_right : elsewhere)++;
  EXPECT_GT(upper_right, 20);
  EXPECT_EQ(elsewhere, 0);
  EXPECT_EQ(c.count(kRed), 0);  // an arc is not filled
}

TEST(GdiCurveTest, FocusRectangleInvertsEveryOtherEdgePixelAndUndoesItself) {
  pen_brush_canvas c(10, 8);
  SetTextColor(c.dc, RGB(0, 0, 0));
  SetBkColor(c.dc, kWhite);
  auto before = c.pixels();
  RECT r{1, 1, 9, 7};
  ASSERT_TRUE(DrawFocusRect(c.dc, &r));
  EXPECT_EQ(c.count(RGB(0, 0, 0)), (8 + 8 + 4 + 4) / 2);
  EXPECT_NE(c.at(1, 1), c.at(2, 1));   // dotted along the top
  EXPECT_EQ(c.at(4, 4), kWhite);      // the inside is left alone
  EXPECT_EQ(c.at(0, 0), kWhite);
  DrawFocusRect(c.dc, &r);
  EXPECT_EQ(c.pixels(), before);
  EXPECT_FALSE(DrawFocusRect(c.dc, nullptr));
}

// A 2-by-2 24-bit bottom-up DIB: bottom row red, green; top row blue, white.
struct tiny_dib {
  BITMAPINFO info{};
  uint8_t bits[16] = {0, 0, 255, 0, 255, 0, 0, 0,  // bottom row, padded to 8 bytes
                      255, 0, 0, 255, 255, 255, 0, 0};
  tiny_dib() {
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
  }
};

TEST(GdiDibTest, StretchDIBitsPlacesStretchesAndMirrors) {
  pen_brush_canvas c(8, 8);
  tiny_dib dib;
  const COLORREF green = RGB(0, 255, 0);
  struct {
    int x, y, w, h, sx, sy, sw, sh;
    POINT probe;
    COLORREF expected;
  } cases[] = {
      {0, 0, 2, 2, 0, 0, 2, 2, {0, 0}, kBlue},    // upright: the top row first
      {0, 0, 2, 2, 0, 0, 2, 2, {1, 1}, green},
      {0, 0, 4, 4, 0, 0, 2, 2, {3, 3}, green},    // stretched twice
      {0, 0, 4, 4, 0, 0, 2, 2, {2, 1}, kWhite},
      {0, 2, 2, -2, 0, 0, 2, 2, {0, 0}, kRed},    // negative height: upside down
      {2, 0, -2, 2, 0, 0, 2, 2, {0, 0}, kWhite},  // negative width: mirrored
      {0, 0, 1, 1, 1, 0, 1, 1, {0, 0}, green},    // source y counts from the bottom
  };
  for (const auto& k : cases) {
    c.clear();
    EXPECT_EQ(StretchDIBits(c.dc, k.x, k.y, k.w, k.h, k.sx, k.sy, k.sw, k.sh, dib.bits, &dib.info, DIB_RGB_COLORS,
                            SRCCOPY),
              k.sh);
    EXPECT_EQ(c.at(k.probe.x, k.probe.y), k.expected) << k.x << "," << k.y << " " << k.w << "x" << k.h;
  }
  // A raster operation applies as in StretchBlt.
  c.clear();
  StretchDIBits(c.dc, 0, 0, 2, 2, 0, 0, 2, 2, dib.bits, &dib.info, DIB_RGB_COLORS, NOTSRCCOPY);
  EXPECT_EQ(c.at(0, 0), RGB(255, 255, 0));
  // Damaged headers are refused.
  tiny_dib bad;
  bad.info.bmiHeader.biBitCount = 7;
  EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 2, 2, 0, 0, 2, 2, bad.bits, &bad.info, DIB_RGB_COLORS, SRCCOPY), 0);
  bad = tiny_dib();
  bad.info.bmiHeader.biWidth = 1 << 20;
  bad.info.bmiHeader.biHeight = 1 << 20;
  EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 2, 2, 0, 0, 2, 2, bad.bits, &bad.info, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 2, 2, 0, 0, 2, 2, nullptr, &dib.info, DIB_RGB_COLORS, SRCCOPY), 0);
}

TEST(GdiDibTest, StretchBltMirrorsWhenExtentsDisagree) {
  pen_brush_canvas source(2, 1), target(2, 1);
  SetPixel(source.dc, 0, 0, kRed);
  SetPixel(source.dc, 1, 0, kBlue);
  ASSERT_TRUE(StretchBlt(target.dc, 2, 0, -2, 1, source.dc, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(target.at(0, 0), kBlue);
  EXPECT_EQ(target.at(1, 0), kRed);
  ASSERT_TRUE(StretchBlt(target.dc, 0, 0, 2, 1, source.dc, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(target.at(0, 0), kRed);
  EXPECT_EQ(SetStretchBltMode(target.dc, HALFTONE), BLACKONWHITE);
  EXPECT_EQ(GetStretchBltMode(target.dc), HALFTONE);
}

TEST(GdiWideTextTest, WideFormsDrawWhatTheAnsiFormsDraw) {
  pen_brush_canvas ansi(200, 40), wide(200, 40);
  HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  SelectObject(ansi.dc, font);
  SelectObject(wide.dc, font);
  SetBkMode(ansi.dc, TRANSPARENT);
  SetBkMode(wide.dc, TRANSPARENT);
  ASSERT_TRUE(TextOutA(ansi.dc, 4, 4, "Caf\xE9 \x80", 6));
  ASSERT_TRUE(TextOutW(wide.dc, 4, 4, u"Caf\u00E9 \u20AC", 6));
  EXPECT_EQ(ansi.pixels(), wide.pixels());
  EXPECT_LT(ansi.count(kWhite), 200 * 40);  // something was drawn

  // Clipped: nothing outside the rectangle changes.
  wide.clear();
  RECT clip{0, 0, 20, 40};
  ASSERT_TRUE(ExtTextOutW(wide.dc, 4, 4, ETO_CLIPPED, &clip, u"Wide text here", 14, nullptr));
  for (int y = 0; y < 40; ++y)
    for (int x = 20; x < 200; ++x) ASSERT_EQ(wide.at(x, y), kWhite) << x << "," << y;
  EXPECT_FALSE(TextOutW(wide.dc, 0, 0, nullptr, 3));

  char16_t face[40];
  char ansi_face[40];
  ASSERT_GT(GetTextFaceW(wide.dc, 40, face), 0);
  GetTextFaceA(wide.dc, 40, ansi_face);
  EXPECT_EQ(std::u16string(face), std::u16string(ansi_face, ansi_face + std::strlen(ansi_face)));
  SelectObject(ansi.dc, GetStockObject(SYSTEM_FONT));
  SelectObject(wide.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

// The back end keeps its painter from one text call to the next; each call
// must still land in its own bitmap, with its own clip and colour, also in a
// bitmap made where a freed one was.
TEST(GdiWideTextTest, EachCallDrawsIntoItsOwnBitmapWithItsOwnState) {
  HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  auto draw = [&](pen_brush_canvas& c, COLORREF colour, const RECT* clip) {
    SelectObject(c.dc, font);
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, colour);
    ASSERT_TRUE(ExtTextOutW(c.dc, 4, 4, clip ? ETO_CLIPPED : 0, clip, u"Wide text here", 14, nullptr));
  };
  pen_brush_canvas alone(200, 40);
  draw(alone, kRed, nullptr);
  const std::vector<COLORREF> red_text = alone.pixels();

  pen_brush_canvas a(200, 40), b(200, 40);
  RECT left{0, 0, 20, 40};
  draw(a, kBlue, &left);
  draw(b, kRed, nullptr);
  EXPECT_EQ(b.pixels(), red_text);
  a.fill(kWhite);
  draw(a, kRed, nullptr);  // the same bitmap again: no clip, the new colour
  EXPECT_EQ(a.pixels(), red_text);
  EXPECT_EQ(b.pixels(), red_text);
  for (int round = 0; round < 3; ++round) {
    auto again = std::make_unique<pen_brush_canvas>(200, 40);
    draw(*again, kRed, nullptr);
    EXPECT_EQ(again->pixels(), red_text) << round;
  }
  SelectObject(a.dc, GetStockObject(SYSTEM_FONT));
  SelectObject(b.dc, GetStockObject(SYSTEM_FONT));
  SelectObject(alone.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST(GdiCommentTest, CommentsAreAcceptedOnDrawingDCs) {
  pen_brush_canvas c(2, 2);
  const BYTE data[] = "note";
  EXPECT_TRUE(GdiComment(c.dc, sizeof data, data));
  EXPECT_FALSE(GdiComment(c.dc, 4, nullptr));
  EXPECT_FALSE(GdiComment(reinterpret_cast<HDC>(0x4242), sizeof data, data));
}

}  // namespace
