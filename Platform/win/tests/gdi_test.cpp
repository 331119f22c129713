// Drawing checked by pixels: raster operations and mask chains, blits with
// transparency and alpha, gradients, origins and map modes, clipping, and
// text by metric relations (never glyph pixels).
#include "Platform/win/gdi.h"
#include "Platform/win/tests/memory_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Platform/win/handles.h"
#include "Platform/win/metafile.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// A memory DC over a fresh 32-bit bitmap, filled with one colour.
using canvas = win::testing::memory_canvas;

TEST(GdiObjectTest, HandlesAreCheckedByKind) {
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
  LOGPEN lp{};
  EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
  EXPECT_EQ(GetObjectA(pen, 2, &lp), 0);  // buffer too small
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(pen));  // stale
  EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), 0);
  EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(0x12345678)), 0u);
  // Stock objects survive DeleteObject; a selected bitmap is refused.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
  canvas c(4, 4);
  EXPECT_FALSE(DeleteObject(c.bitmap));
  BITMAP bm{};
  GetObjectA(c.bitmap, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 4);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  // Huge or negative sizes fail cleanly.
  EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(-1, 5, 1, 32, nullptr), nullptr);
  EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(c.bitmap), pen), nullptr);  // a bitmap is no DC
}

TEST(GdiRasterTest, TernaryOperationsOnPixels) {
  const COLORREF d = RGB(0xF0, 0x0F, 0xAA), s = RGB(0x3C, 0x3C, 0x55), p = RGB(0x11, 0x22, 0x33);
  struct { DWORD rop; COLORREF expected; } cases[] = {
      {SRCCOPY, s},
      {SRCPAINT, s | d},
      {SRCAND, s & d},
      {SRCINVERT, s ^ d},
      {NOTSRCCOPY, ~s & 0xFFFFFF},
      {SRCERASE, s & ~d & 0xFFFFFF},
      {MERGECOPY, p & s},
      {PATINVERT, p ^ d},
      {DSTINVERT, ~d & 0xFFFFFF},
      {BLACKNESS, 0},
      {WHITENESS, 0xFFFFFF},
      {0x00B8074A, (p & ~s) | (d & s)},  // "PSDPxax": pattern where the source is clear
  };
  canvas source(2, 2, s);
  for (auto& c : cases) {
    SCOPED_TRACE(c.rop);
    canvas dest(2, 2, d);
    HBRUSH brush = CreateSolidBrush(p);
    HGDIOBJ old = SelectObject(dest.dc, brush);
    EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 2, 2, source.dc, 0, 0, c.rop));
    EXPECT_EQ(dest.at(1, 1), c.expected);
    SelectObject(dest.dc, old);
    DeleteObject(brush);
  }
}

// Metafile records hand their extents on unchecked: an end past the int range
// is held at the limit, so a blit far off the canvas draws nothing and one
// that starts on it still covers it, instead of wrapping round to the far side.
TEST(GdiRasterTest, ExtentsPastTheIntRangeAreHeldAtTheLimit) {
  const COLORREF d = RGB(1, 2, 3), s = RGB(200, 100, 50);
  canvas source(4, 4, s);
  struct { int x, width; COLORREF expected; } cases[] = {
      {INT_MAX - 1, 1000, d},
      {INT_MIN + 1, -1000, d},
      {0, INT_MAX, s},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.x);
    canvas dest(4, 4, d);
    BitBlt(dest.dc, c.x, 0, c.width, 4, source.dc, 0, 0, SRCCOPY);
    StretchBlt(dest.dc, c.x, 0, c.width, 4, source.dc, c.x, 0, c.width, 4, SRCCOPY);
    PatBlt(dest.dc, c.x, c.x, c.width, c.width, DSTINVERT);
    PatBlt(dest.dc, c.x, c.x, c.width, c.width, DSTINVERT);
    EXPECT_EQ(dest.at(1, 1), c.expected);
  }
}

TEST(GdiRasterTest, MonochromeMaskChainsDrawTransparently) {
  // The classic sprite chain: mask with SRCAND, then the image with SRCPAINT.
  canvas mask(4, 1, RGB(0, 0, 0), 1);
  SetPixel(mask.dc, 1, 0, RGB(255, 255, 255));  // white in the mask keeps the background
  canvas image(4, 1, RGB(0, 0, 200));
  SetPixel(image.dc, 1, 0, RGB(0, 0, 0));
  canvas dest(4, 1, RGB(10, 20, 30));
  SetTextColor(dest.dc, RGB(0, 0, 0));
  SetBkColor(dest.dc, RGB(255, 255, 255));
  BitBlt(dest.dc, 0, 0, 4, 1, mask.dc, 0, 0, SRCAND);
  BitBlt(dest.dc, 0, 0, 4, 1, image.dc, 0, 0, SRCPAINT);
  EXPECT_EQ(dest.at(0, 0), RGB(0, 0, 200));
  EXPECT_EQ(dest.at(1, 0), RGB(10, 20, 30));

  // Colour to monochrome: the source's background colour becomes white.
  canvas colour(2, 1, RGB(9, 9, 9));
  SetPixel(colour.dc, 1, 0, RGB(1, 2, 3));
  SetBkColor(colour.dc, RGB(9, 9, 9));
  canvas mono(2, 1, RGB(0, 0, 0), 1);
  BitBlt(mono.dc, 0, 0, 2, 1, colour.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(mono.at(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(mono.at(1, 0), RGB(0, 0, 0));

  // MaskBlt: the mask chooses the foreground (white bits) or background operation.
  canvas dest2(4, 1, RGB(10, 20, 30));
  EXPECT_TRUE(MaskBlt(dest2.dc, 0, 0, 4, 1, image.dc, 0, 0, mask.bitmap, 0, 0, MAKEROP4(0x00AA0029, SRCCOPY)));
  EXPECT_EQ(dest2.at(1, 0), RGB(10, 20, 30));  // white mask bit: keep the destination
  EXPECT_EQ(dest2.at(2, 0), RGB(0, 0, 200));
  EXPECT_FALSE(MaskBlt(dest2.dc, 0, 0, 4, 1, image.dc, 0, 0, image.bitmap, 0, 0, SRCCOPY));  // not one bit
}

TEST(GdiRasterTest, TransparentAndAlphaBlits) {
  canvas source(2, 2, RGB(255, 0, 255));
  SetPixel(source.dc, 0, 0, RGB(0, 128, 0));
  canvas dest(4, 4, RGB(100, 100, 100));
  EXPECT_TRUE(TransparentBlt(dest.dc, 0, 0, 4, 4, source.dc, 0, 0, 2, 2, RGB(255, 0, 255)));
  EXPECT_EQ(dest.at(1, 1), RGB(0, 128, 0));  // stretched 2x
  EXPECT_EQ(dest.at(3, 3), RGB(100, 100, 100));

  canvas half(1, 1, RGB(200, 0, 0));
  canvas back(1, 1, RGB(0, 0, 100));
  BLENDFUNCTION constant{AC_SRC_OVER, 0, 128, 0};
  EXPECT_TRUE(AlphaBlend(back.dc, 0, 0, 1, 1, half.dc, 0, 0, 1, 1, constant));
  COLORREF mixed = back.at(0, 0);
  EXPECT_NEAR(GetRValue(mixed), 100, 1);
  EXPECT_NEAR(GetBValue(mixed), 50, 1);
  // Per-pixel alpha on a premultiplied DIB section: 50% red over white.
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bits, nullptr);
  *static_cast<uint32_t*>(bits) = 0x80800000u;
  HDC source_dc = CreateCompatibleDC(nullptr);
  SelectObject(source_dc, section);
  canvas white(1, 1);
  EXPECT_TRUE(AlphaBlend(white.dc, 0, 0, 1, 1, source_dc, 0, 0, 1, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}));
  EXPECT_NEAR(GetRValue(white.at(0, 0)), 255, 1);
  EXPECT_NEAR(GetGValue(white.at(0, 0)), 127, 1);
  // A source rectangle outside the source bitmap is refused.
  EXPECT_FALSE(AlphaBlend(white.dc, 0, 0, 1, 1, source_dc, 0, 0, 2, 2, constant));
  DeleteDC(source_dc);
  DeleteObject(section);
}

// DIB sections hand out memory in their own layout: rows padded to four
// bytes, bottom-up for a positive height; drawing and the memory stay in step.
TEST(GdiObjectTest, DibSectionMemoryFollowsItsLayout) {
  struct layout { int bpp; int height; size_t stride; bool bottom_up; };
  const layout cases[] = {{24, 2, 12, true}, {24, -2, 12, false}, {32, 2, 12, true}, {32, -2, 12, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bpp << " bpp, height " << c.height);
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 3, c.height, 1, static_cast<WORD>(c.bpp), BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(bits, nullptr);
    auto* bytes = static_cast<uint8_t*>(bits);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(section, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, c.bpp);
    EXPECT_EQ(static_cast<size_t>(bm.bmWidthBytes), c.stride);
    EXPECT_EQ(bm.bmBits, bits);
    size_t pixel = c.bpp / 8;
    size_t top_row = c.bottom_up ? c.stride : 0, bottom_row = c.bottom_up ? 0 : c.stride;
    // Written by the caller: pure blue at the top left, as blue, green, red bytes.
    bytes[top_row] = 0xFF;
    if (c.bpp == 24) bytes[9] = bytes[10] = bytes[11] = 0xAB;  // padding of the first row in memory
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));
    // Drawn through the DC: red at the bottom right shows in the memory.
    SetPixel(dc, 2, 1, RGB(255, 0, 0));
    EXPECT_EQ(bytes[bottom_row + 2 * pixel + 2], 0xFF);
    EXPECT_EQ(bytes[bottom_row + 2 * pixel], 0x00);
    EXPECT_EQ(bytes[top_row], 0xFF);  // the caller's pixel survives the round trip
    if (c.bpp == 24) { EXPECT_EQ(bytes[9], 0xAB); }  // padding is never written
    // A blit between two places of the same section sees its own drawing.
    EXPECT_TRUE(BitBlt(dc, 0, 1, 1, 1, dc, 2, 1, SRCCOPY));
    EXPECT_EQ(bytes[bottom_row + 2], 0xFF);
    SelectObject(dc, old);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(section));
  }
  // Depths other than 24 and 32 and compressed 24-bit sections are refused.
  BITMAPINFO bad{};
  bad.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 3, 2, 1, 16, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = &bad;
  EXPECT_EQ(CreateDIBSection(nullptr, &bad, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  bad.bmiHeader.biBitCount = 24;
  bad.bmiHeader.biCompression = BI_BITFIELDS;
  EXPECT_EQ(CreateDIBSection(nullptr, &bad, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// An unfilled section is a 32-bit top-down DIB section like
// CreateDIBSection's: its memory is what the DC draws and reads, a copy of
// it keeps the pixels, and sizes CreateDIBSection refuses are refused.
TEST(GdiObjectTest, UnfilledSectionsAreTopDownThirtyTwoBitSections) {
  void* bits = nullptr;
  HBITMAP section = create_unfilled_section(3, 2, &bits);
  ASSERT_NE(section, nullptr);
  ASSERT_NE(bits, nullptr);
  auto* pixels = static_cast<uint32_t*>(bits);
  for (int i = 0; i < 6; ++i) pixels[i] = 0xFF000000u | uint32_t(i) * 0x102030u;
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(section, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmWidthBytes, 12);
  EXPECT_EQ(bm.bmBits, bits);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, section);
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0x10, 0x20, 0x30));
  SetPixel(dc, 2, 1, RGB(255, 0, 0));
  EXPECT_EQ(pixels[5] & 0xFFFFFFu, 0xFF0000u);
  // A blit inside the section reads a copy of its own pixels.
  EXPECT_TRUE(BitBlt(dc, 0, 1, 2, 1, dc, 1, 0, SRCCOPY));
  EXPECT_EQ(pixels[3] & 0xFFFFFFu, 0x102030u);
  EXPECT_EQ(pixels[4] & 0xFFFFFFu, 0x204060u);
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(section));
  // A picture big enough for huge pages (more than 8 MB) behaves the same,
  // whether its pixels start unfilled or black, and copies between them.
  const int big_w = 2048, big_h = 1100;
  void* big_bits = nullptr;
  HBITMAP big = create_unfilled_section(big_w, big_h, &big_bits);
  ASSERT_NE(big, nullptr);
  auto* big_pixels = static_cast<uint32_t*>(big_bits);
  for (size_t i = 0; i < size_t(big_w) * big_h; ++i) big_pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  HBITMAP copy = CreateBitmap(big_w, big_h, 1, 32, nullptr);
  ASSERT_NE(copy, nullptr);
  HDC from = CreateCompatibleDC(nullptr), to = CreateCompatibleDC(nullptr);
  HGDIOBJ old_from = SelectObject(from, big), old_to = SelectObject(to, copy);
  EXPECT_TRUE(BitBlt(to, 0, 0, big_w, big_h, from, 0, 0, SRCCOPY));
  for (const auto& at : {std::pair{0, 0}, std::pair{big_w - 1, big_h - 1}, std::pair{1234, 567}}) {
    const uint32_t word = big_pixels[size_t(at.second) * big_w + at.first];
    EXPECT_EQ(GetPixel(to, at.first, at.second), RGB((word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF));
  }
  SelectObject(from, old_from);
  SelectObject(to, old_to);
  DeleteDC(from);
  DeleteDC(to);
  EXPECT_TRUE(DeleteObject(copy));
  EXPECT_TRUE(DeleteObject(big));
  for (const auto& size : {std::pair{0, 2}, std::pair{3, 0}, std::pair{70000, 1}}) {
    bits = &bm;
    EXPECT_EQ(create_unfilled_section(size.first, size.second, &bits), nullptr);
    EXPECT_EQ(bits, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
}

// 24-bit rows: blue, green, red, each row padded to four bytes, bottom-up
// for a positive height.
TEST(GdiObjectTest, BitsComeAsTwentyFourBitRowsToo) {
  const BITMAPINFOHEADER top_down{sizeof(BITMAPINFOHEADER), 3, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  BITMAPINFO info{};
  info.bmiHeader = top_down;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  const uint32_t pixels[6] = {0x00112233, 0x00445566, 0x00778899, 0x00AABBCC, 0x00DDEEFF, 0x00010203};
  ASSERT_EQ(SetDIBits(nullptr, section, 0, 2, pixels, &info, DIB_RGB_COLORS), 2);
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint8_t> rows(2 * 12, 0xEE);
  EXPECT_EQ(GetDIBits(nullptr, section, 0, 2, rows.data(), &info, DIB_RGB_COLORS), 2);
  const std::vector<uint8_t> expected = {0xCC, 0xBB, 0xAA, 0xFF, 0xEE, 0xDD, 0x03, 0x02, 0x01, 0, 0, 0,
                                         0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0, 0, 0};
  EXPECT_EQ(rows, expected);
  info.bmiHeader.biBitCount = 16;
  EXPECT_EQ(GetDIBits(nullptr, section, 0, 2, rows.data(), &info, DIB_RGB_COLORS), 0) << "other depths are refused";
  DeleteObject(section);
}

// Asked for the size of 24-bit rows, the header keeps that depth and gives
// the padded size; such rows written back change the colours and keep each
// pixel's fourth byte.
TEST(GdiObjectTest, TwentyFourBitRowsAreSizedAndWrittenBack) {
  const BITMAPINFOHEADER bottom_up{sizeof(BITMAPINFOHEADER), 3, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  BITMAPINFO info{};
  info.bmiHeader = bottom_up;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  const uint32_t pixels[6] = {0xFF112233, 0xFF445566, 0xFF778899, 0x00AABBCC, 0x00DDEEFF, 0x00010203};
  ASSERT_EQ(SetDIBits(nullptr, section, 0, 2, pixels, &info, DIB_RGB_COLORS), 2);
  BITMAPINFO query{};
  query.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  EXPECT_EQ(GetDIBits(nullptr, section, 0, 2, nullptr, &query, DIB_RGB_COLORS), 2);
  EXPECT_EQ(query.bmiHeader.biBitCount, 24);
  EXPECT_EQ(query.bmiHeader.biSizeImage, 24u);
  std::vector<uint8_t> rows(24, 0);
  ASSERT_EQ(GetDIBits(nullptr, section, 0, 2, rows.data(), &query, DIB_RGB_COLORS), 2);
  for (size_t i = 0; i < rows.size(); ++i)
    if (i % 12 < 9) rows[i] = static_cast<uint8_t>(255 - rows[i]);
  ASSERT_EQ(SetDIBits(nullptr, section, 0, 2, rows.data(), &query, DIB_RGB_COLORS), 2);
  uint32_t back[6] = {};
  ASSERT_EQ(GetDIBits(nullptr, section, 0, 2, back, &info, DIB_RGB_COLORS), 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(back[i], pixels[i] ^ 0x00FFFFFFu) << i;
  DeleteObject(section);
}

// Rows of every width up to a few groups of four pixels, so that rows made
// of whole groups, of a group and a remainder and of a remainder alone are
// all met: read as 24-bit rows the bytes are blue, green, red with zero
// padding; written back they change the colours and keep each pixel's
// fourth byte; a 24-bit section's own memory takes them as they are.
TEST(GdiObjectTest, TwentyFourBitRowsOfEveryWidthAreExact) {
  for (int width = 1; width <= 9; ++width) {
    SCOPED_TRACE(width);
    const int height = 2;
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = (static_cast<uint32_t>(i * 17 + 1) << 24) | static_cast<uint32_t>(0x102030 * (i + 1) + i);
    ASSERT_EQ(SetDIBits(nullptr, section, 0, height, pixels.data(), &info, DIB_RGB_COLORS), height);
    // Top-down 24-bit rows, padded to four bytes.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    BITMAPINFO rows_info{};
    rows_info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint8_t> rows(stride * height, 0xEE);
    ASSERT_EQ(GetDIBits(nullptr, section, 0, height, rows.data(), &rows_info, DIB_RGB_COLORS), height);
    std::vector<uint8_t> expected(stride * height, 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
        uint8_t* at = expected.data() + y * stride + x * 3;
        at[0] = static_cast<uint8_t>(p), at[1] = static_cast<uint8_t>(p >> 8), at[2] = static_cast<uint8_t>(p >> 16);
      }
    EXPECT_EQ(rows, expected);
    // Inverted colours written back: the fourth bytes stay.
    for (int y = 0; y < height; ++y)
      for (size_t i = 0; i < static_cast<size_t>(width) * 3; ++i) rows[y * stride + i] ^= 0xFF;
    ASSERT_EQ(SetDIBits(nullptr, section, 0, height, rows.data(), &rows_info, DIB_RGB_COLORS), height);
    std::vector<uint32_t> back(pixels.size());
    ASSERT_EQ(GetDIBits(nullptr, section, 0, height, back.data(), &info, DIB_RGB_COLORS), height);
    for (size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(back[i], pixels[i] ^ 0x00FFFFFFu) << i;
    DeleteObject(section);

    // A bottom-up 24-bit section: its memory holds the rows a blit drew,
    // and the rows put in its memory are what a blit reads, made opaque.
    BITMAPINFO own{};
    own.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* memory = nullptr;
    HBITMAP bgr = CreateDIBSection(nullptr, &own, DIB_RGB_COLORS, &memory, nullptr, 0);
    ASSERT_NE(bgr, nullptr);
    auto* bytes = static_cast<uint8_t*>(memory);
    for (int y = 0; y < height; ++y) std::memcpy(bytes + y * stride, expected.data() + (height - 1 - y) * stride, stride);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bgr);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
        EXPECT_EQ(GetPixel(dc, x, y), RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF)) << x << "," << y;
      }
    SetPixel(dc, width - 1, 0, RGB(1, 2, 3));
    const uint8_t* last = bytes + (height - 1) * stride + (width - 1) * 3;
    EXPECT_EQ(std::vector<uint8_t>(last, last + 3), (std::vector<uint8_t>{3, 2, 1}));
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 3), std::vector<uint8_t>(expected.begin() + stride,
                                                                            expected.begin() + stride + 3));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bgr);
  }
}

// Big pictures' memory is kept for the next one of its size when let go: a
// new bitmap or section of that size still starts black (or zero), not with
// the pixels of the one before.
TEST(GdiObjectTest, ABigBitmapMadeAfterAnotherStartsClear) {
  constexpr int WIDTH = 2000, HEIGHT = 1500;  // 12 MB of pixels
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  const RECT all{0, 0, WIDTH, HEIGHT};
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), WIDTH, -HEIGHT, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint32_t> back(static_cast<size_t>(WIDTH) * HEIGHT);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, WIDTH, HEIGHT);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    ASSERT_EQ(GetDIBits(dc, bitmap, 0, HEIGHT, back.data(), &info, DIB_RGB_COLORS), HEIGHT);
    EXPECT_EQ(std::count(back.begin(), back.end(), back[0]), static_cast<long>(back.size()));
    EXPECT_EQ(back[0] & 0x00FFFFFFu, 0u);
    FillRect(dc, &all, white);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    const auto* words = static_cast<const uint32_t*>(bits);
    EXPECT_EQ(std::count(words, words + back.size(), 0u), static_cast<long>(back.size()));
    std::memset(bits, 0xFF, back.size() * 4);
    DeleteObject(section);
  }
  DeleteObject(white);
  DeleteDC(dc);
}

// Callers pass the header where it lies in a bitmap file: 14 bytes in, so
// not aligned. The sanitizer build catches any read through it in place.
TEST(GdiObjectTest, HeadersInsideABitmapFileAreReadAndWritten) {
  constexpr size_t FILE_HEADER = 14;
  std::vector<uint8_t> file(FILE_HEADER + sizeof(BITMAPINFOHEADER) + 2 * 2 * 4 + 8);
  auto* info = reinterpret_cast<BITMAPINFO*>(file.data() + FILE_HEADER);
  const BITMAPINFOHEADER top_down{sizeof(BITMAPINFOHEADER), 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::memcpy(info, &top_down, sizeof top_down);
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  const uint32_t pixels[4] = {0x00112233, 0x00445566, 0x00778899, 0x00AABBCC};
  EXPECT_EQ(SetDIBits(nullptr, section, 0, 2, pixels, info, DIB_RGB_COLORS), 2);
  uint32_t back[4] = {};
  EXPECT_EQ(GetDIBits(nullptr, section, 0, 2, back, info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(std::vector<uint32_t>(back, back + 4), std::vector<uint32_t>(pixels, pixels + 4));
  // Asked for its layout, the header is written back in place.
  std::memset(info, 0, sizeof(BITMAPINFOHEADER));
  EXPECT_EQ(GetDIBits(nullptr, section, 0, 2, nullptr, info, DIB_RGB_COLORS), 2);
  BITMAPINFOHEADER written;
  std::memcpy(&written, info, sizeof written);
  EXPECT_EQ(written.biWidth, 2);
  EXPECT_EQ(written.biBitCount, 32);
  EXPECT_EQ(written.biSizeImage, 16u);
  EXPECT_TRUE(DeleteObject(section));
}

int collect_face(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM parameter) {
  auto* faces = reinterpret_cast<std::vector<std::string>*>(parameter);
  faces->push_back(font->lfFaceName);
  return faces->size() < 2 ? 1 : 0;  // stops after the second face
}

TEST(GdiFontFamilyTest, FamiliesAreEnumeratedByFaceAndCharacterSet) {
  HDC dc = GetDC(nullptr);
  std::vector<std::string> faces;
  LOGFONTA all{};
  all.lfCharSet = DEFAULT_CHARSET;
  EXPECT_EQ(EnumFontFamiliesExA(dc, &all, collect_face, reinterpret_cast<LPARAM>(&faces), 0), 0);
  EXPECT_EQ(faces.size(), 2u);  // the callback's 0 ended it
  // A face name picks that family alone, whatever its case.
  faces.clear();
  LOGFONTA one{};
  one.lfCharSet = DEFAULT_CHARSET;
  std::snprintf(one.lfFaceName, LF_FACESIZE, "dejavu sans");
  EXPECT_EQ(EnumFontFamiliesExA(dc, &one, collect_face, reinterpret_cast<LPARAM>(&faces), 0), 1);
  EXPECT_EQ(faces, std::vector<std::string>{"DejaVu Sans"});
  // The text faces are not in the symbol set; an unknown face reports nothing.
  faces.clear();
  one.lfCharSet = SYMBOL_CHARSET;
  EXPECT_EQ(EnumFontFamiliesExA(dc, &one, collect_face, reinterpret_cast<LPARAM>(&faces), 0), 1);
  std::snprintf(one.lfFaceName, LF_FACESIZE, "No Such Face");
  one.lfCharSet = DEFAULT_CHARSET;
  EXPECT_EQ(EnumFontFamiliesExA(dc, &one, collect_face, reinterpret_cast<LPARAM>(&faces), 0), 1);
  EXPECT_TRUE(faces.empty());
  // Bad handles and missing arguments fail.
  EXPECT_EQ(EnumFontFamiliesExA(reinterpret_cast<HDC>(0x12345), &all, collect_face, 0, 0), 0);
  EXPECT_EQ(EnumFontFamiliesExA(dc, &all, nullptr, 0, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  ReleaseDC(nullptr, dc);
}

TEST(GdiRasterTest, GradientsRunFromTheFirstVertexToTheSecond) {
  canvas c(11, 11);
  TRIVERTEX v[2] = {{0, 0, 0, 0, 0, 0}, {10, 10, 0xFF00, 0, 0, 0}};
  GRADIENT_RECT r{0, 1};
  EXPECT_TRUE(GradientFill(c.dc, v, 2, &r, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(GetRValue(c.at(0, 5)), 0);
  EXPECT_EQ(GetRValue(c.at(5, 5)), 127);
  EXPECT_EQ(GetRValue(c.at(9, 5)), 229);
  EXPECT_EQ(c.at(10, 5), RGB(255, 255, 255));  // the right edge is outside
  EXPECT_TRUE(GradientFill(c.dc, v, 2, &r, 1, GRADIENT_FILL_RECT_V));
  EXPECT_EQ(GetRValue(c.at(9, 0)), 0);
  EXPECT_EQ(GetRValue(c.at(0, 9)), 229);
  GRADIENT_RECT bad{0, 7};
  EXPECT_FALSE(GradientFill(c.dc, v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
}

TEST(GdiRasterTest, OriginsMapModesAndClipping) {
  canvas c(20, 20);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  SetViewportOrgEx(c.dc, 5, 5, nullptr);
  RECT r{0, 0, 2, 2};
  FillRect(c.dc, &r, black);
  EXPECT_EQ(c.at(0, 0), RGB(0, 0, 0));  // GetPixel goes through the same origin
  SetViewportOrgEx(c.dc, 0, 0, nullptr);
  EXPECT_EQ(c.at(5, 5), RGB(0, 0, 0));
  EXPECT_EQ(c.at(7, 7), RGB(255, 255, 255));
  // Window origin moves the other way.
  SetWindowOrgEx(c.dc, 10, 0, nullptr);
  SetPixel(c.dc, 12, 1, RGB(1, 1, 1));
  SetWindowOrgEx(c.dc, 0, 0, nullptr);
  EXPECT_EQ(c.at(2, 1), RGB(1, 1, 1));
  // An anisotropic map mode scales both ways.
  SetMapMode(c.dc, MM_ANISOTROPIC);
  SetWindowExtEx(c.dc, 100, 100, nullptr);
  SetViewportExtEx(c.dc, 10, 10, nullptr);
  POINT p{50, 150};
  LPtoDP(c.dc, &p, 1);
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 15);
  DPtoLP(c.dc, &p, 1);
  EXPECT_EQ(p.x, 50);
  SetMapMode(c.dc, MM_TEXT);
  // A clip rectangle stops fills at its edge.
  IntersectClipRect(c.dc, 10, 10, 15, 15);
  RECT all{0, 0, 20, 20};
  FillRect(c.dc, &all, black);
  EXPECT_EQ(c.at(10, 10), RGB(0, 0, 0));
  SelectClipRgn(c.dc, nullptr);
  EXPECT_EQ(c.at(15, 15), RGB(255, 255, 255));
  EXPECT_EQ(c.at(9, 12), RGB(255, 255, 255));
  // A world transform moves drawing in the advanced mode only.
  XFORM shift{1, 0, 0, 1, 3, 0};
  EXPECT_FALSE(SetWorldTransform(c.dc, &shift));
  SetGraphicsMode(c.dc, GM_ADVANCED);
  EXPECT_TRUE(SetWorldTransform(c.dc, &shift));
  SetPixel(c.dc, 0, 19, RGB(2, 2, 2));
  ModifyWorldTransform(c.dc, nullptr, MWT_IDENTITY);
  EXPECT_EQ(c.at(3, 19), RGB(2, 2, 2));
}

TEST(GdiRasterTest, LinesLeaveOutTheirLastPixelAndRectanglesUseBothObjects) {
  canvas c(10, 10);
  MoveToEx(c.dc, 0, 0, nullptr);
  LineTo(c.dc, 5, 0);
  EXPECT_EQ(c.at(4, 0), RGB(0, 0, 0));
  EXPECT_EQ(c.at(5, 0), RGB(255, 255, 255));
  SetROP2(c.dc, R2_NOT);
  MoveToEx(c.dc, 0, 0, nullptr);
  LineTo(c.dc, 2, 0);
  EXPECT_EQ(c.at(0, 0), RGB(255, 255, 255));  // inverted back
  SetROP2(c.dc, R2_COPYPEN);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(c.dc, red);
  Rectangle(c.dc, 2, 2, 8, 8);
  EXPECT_EQ(c.at(2, 2), RGB(0, 0, 0));  // outline
  EXPECT_EQ(c.at(7, 7), RGB(0, 0, 0));
  EXPECT_EQ(c.at(4, 4), RGB(255, 0, 0));  // inside
  EXPECT_EQ(c.at(8, 8), RGB(255, 255, 255));
  SelectObject(c.dc, old);
  DeleteObject(red);
  // Region algebra.
  HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), out = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(out, a, b, RGN_DIFF), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(out, 6, 6));
  EXPECT_TRUE(PtInRegion(out, 6, 2));
  EXPECT_EQ(CombineRgn(out, a, b, RGN_AND), SIMPLEREGION);
  RECT box;
  GetRgnBox(out, &box);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.right, 10);
  DeleteObject(a);
  DeleteObject(b);
  DeleteObject(out);
}

// Drawing a metafile DC does not record answers a clear error.
TEST(GdiRasterTest, MetafileDCsAnswerAClearErrorForWhatTheyDoNotRecord) {
  HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  SetLastError(0);
  EXPECT_FALSE(RoundRect(dc, 0, 0, 10, 10, 2, 2));
  EXPECT_EQ(GetLastError(), 50u);
  DeleteEnhMetaFile(CloseEnhMetaFile(dc));
}

// Text: measured through the toolkit's fonts (Liberation faces stand in for
// the common Windows ones), checked by relations between metrics.
class GdiTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateBitmap(400, 200, 1, 32, nullptr);
    SelectObject(dc, bitmap);
    font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SelectObject(dc, font);
  }
  void TearDown() override {
    DeleteDC(dc);
    DeleteObject(bitmap);
    DeleteObject(font);
  }
  SIZE extent(const std::string& text) {
    SIZE s{};
    EXPECT_TRUE(GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &s));
    return s;
  }
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HFONT font = nullptr;
};

TEST_F(GdiTextTest, ExtentsAddUpAndMetricsAgree) {
  SIZE a = extent("Hello"), b = extent(" world"), ab = extent("Hello world");
  EXPECT_GT(a.cx, 0);
  EXPECT_EQ(a.cx + b.cx, ab.cx);  // no kerning, as GDI measures
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(dc, &tm));
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_EQ(a.cy, tm.tmHeight);
  EXPECT_GE(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmPitchAndFamily & 1, 1);  // Arial's twin has a variable pitch
  int fit = 0, dx[5] = {};
  SIZE s;
  ASSERT_TRUE(GetTextExtentExPointA(dc, "Hello", 5, 0, &fit, dx, &s));
  EXPECT_EQ(fit, 0);
  ASSERT_TRUE(GetTextExtentExPointA(dc, "Hello", 5, dx[1], &fit, dx, &s));
  EXPECT_EQ(fit, 2);
  EXPECT_EQ(dx[4], a.cx);
  char face[64];
  EXPECT_GT(GetTextFaceA(dc, sizeof face, face), 0);
  EXPECT_STREQ(face, "Liberation Sans");
  // A bigger font is taller and wider.
  HFONT big = CreateFontA(-32, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Times New Roman");
  HGDIOBJ old = SelectObject(dc, big);
  EXPECT_GT(extent("Hello").cx, a.cx);
  SelectObject(dc, old);
  DeleteObject(big);
  // An unknown face still measures (fontconfig substitutes).
  HFONT unknown = CreateFontA(-16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "No Such Face 123");
  SelectObject(dc, unknown);
  EXPECT_GT(extent("abc").cx, 0);
  SelectObject(dc, font);
  DeleteObject(unknown);
}

// Metrics come in the logical units of the DC's mapping, as its extents do:
// heights by the vertical scale, widths by the horizontal one. The font is
// made in logical units too, so each mapping's font is the same 16 pixels.
TEST_F(GdiTextTest, MetricsAreInTheMappingsLogicalUnits) {
  TEXTMETRICA pixels{};
  ASSERT_TRUE(GetTextMetricsA(dc, &pixels));
  const struct {
    const char* name;
    int mode;
    SIZE window, viewport;
    int font_height;           // logical units for 16 pixels
    double per_pixel_x, per_pixel_y;  // logical units per device pixel
  } cases[] = {
      {"anisotropic, hundredths of a millimetre", MM_ANISOTROPIC, {2540, 2540}, {96, 96}, -423, 2540.0 / 96,
       2540.0 / 96},
      {"anisotropic, unequal axes", MM_ANISOTROPIC, {200, 300}, {100, 100}, -48, 2, 3},
      {"anisotropic, y flipped", MM_ANISOTROPIC, {2540, 2540}, {96, -96}, -423, 2540.0 / 96, 2540.0 / 96},
      {"twips", MM_TWIPS, {0, 0}, {0, 0}, -240, 15, 15},
      {"text: pixels", MM_TEXT, {0, 0}, {0, 0}, -16, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HDC mapped = CreateCompatibleDC(nullptr);
    HBITMAP surface = CreateBitmap(64, 64, 1, 32, nullptr);
    SelectObject(mapped, surface);
    SetMapMode(mapped, c.mode);
    if (c.mode == MM_ANISOTROPIC) {
      SetWindowExtEx(mapped, c.window.cx, c.window.cy, nullptr);
      SetViewportExtEx(mapped, c.viewport.cx, c.viewport.cy, nullptr);
    }
    HFONT scaled = CreateFontA(c.font_height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(mapped, scaled);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(mapped, &tm));
    // Within a pixel of the unmapped metrics, in logical units.
    EXPECT_NEAR(tm.tmHeight, pixels.tmHeight * c.per_pixel_y, c.per_pixel_y);
    EXPECT_NEAR(tm.tmAscent, pixels.tmAscent * c.per_pixel_y, c.per_pixel_y);
    EXPECT_NEAR(tm.tmAveCharWidth, pixels.tmAveCharWidth * c.per_pixel_x, c.per_pixel_x);
    EXPECT_NEAR(tm.tmMaxCharWidth, pixels.tmMaxCharWidth * c.per_pixel_x, c.per_pixel_x);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GE(tm.tmDescent, 0);
    EXPECT_LE(tm.tmInternalLeading, tm.tmHeight);
    // The same units as the text's extent.
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(mapped, "Hello", 5, &size));
    EXPECT_EQ(size.cy, tm.tmHeight);
    EXPECT_EQ(tm.tmWeight, pixels.tmWeight);
    // DrawText's lines are the font's height apart, in the same units.
    RECT box{0, 0, 1, 1};
    const int drawn = DrawTextA(mapped, "a\nb", -1, &box, DT_CALCRECT);
    EXPECT_NEAR(drawn, 2 * tm.tmHeight, 2 * c.per_pixel_y);
    SelectObject(mapped, old);
    DeleteObject(scaled);
    DeleteDC(mapped);
    DeleteObject(surface);
  }
}

TEST_F(GdiTextTest, DrawTextWrapsAtWordsAndCountsLines) {
  const char* text = "one two three four five six seven eight nine ten";
  SIZE word = extent("one two three");
  RECT r{0, 0, word.cx + 2, 0};
  TEXTMETRICA tm;
  GetTextMetricsA(dc, &tm);
  int height = DrawTextA(dc, text, -1, &r, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(height % tm.tmHeight, 0);
  int lines = height / tm.tmHeight;
  EXPECT_GE(lines, 4);
  EXPECT_LE(r.right, word.cx + 2);
  // Single-line text ignores line ends; explicit line ends make lines.
  RECT one{0, 0, 1000, 0};
  EXPECT_EQ(DrawTextA(dc, "a\r\nb\nc", -1, &one, DT_CALCRECT), 3 * tm.tmHeight);
  EXPECT_EQ(DrawTextA(dc, "a\r\nb\nc", -1, &one, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
  // "&&" shows one ampersand, "&x" shows x.
  RECT amp{0, 0, 1000, 0};
  DrawTextA(dc, "a&&b&c", -1, &amp, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(amp.right, extent("a&bc").cx);
  // Drawing marks pixels inside the text's box only.
  RECT box{10, 10, 300, 60};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));  // on the new bitmap's black
  DrawTextA(dc, "Wrapped text", -1, &box, DT_SINGLELINE);
  int marked = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 400; ++x)
      if (GetPixel(dc, x, y) != 0) {
        ++marked;
        EXPECT_TRUE(x >= 10 && y >= 10 && y < 10 + tm.tmHeight) << x << "," << y;
      }
  EXPECT_GT(marked, 0);
}

}  // namespace

namespace {

// A 2x2 bitmap file: 24 bits, bottom-up rows padded to four bytes.
std::vector<uint8_t> small_bitmap_file() {
  std::vector<uint8_t> f(14 + 40 + 16, 0);
  f[0] = 'B', f[1] = 'M';
  f[2] = static_cast<uint8_t>(f.size());
  f[10] = 54;
  f[14] = 40;
  f[18] = 2, f[22] = 2;  // width, height
  f[26] = 1, f[28] = 24;
  uint8_t pixels[16] = {0, 0, 255, 0, 255, 0, 0, 0,  // bottom row: red, green
                        255, 0, 0, 255, 255, 255, 0, 0};  // top row: blue, white
  std::copy(pixels, pixels + 16, f.begin() + 54);
  return f;
}

TEST(BitmapReaderTest, ReadsFilesAndRefusesDamagedOnes) {
  auto file = small_bitmap_file();
  HBITMAP bitmap = read_bitmap_file(file.data(), file.size());
  ASSERT_NE(bitmap, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));  // the top row comes last in the file
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 0, 0));
  DeleteDC(dc);
  DeleteObject(bitmap);
  // The same data as a packed DIB.
  HBITMAP packed = read_packed_dib(file.data() + 14, file.size() - 14);
  EXPECT_NE(packed, nullptr);
  DeleteObject(packed);

  struct { const char* what; size_t at; uint8_t value; size_t cut; } damage[] = {
      {"not BM", 0, 'X', 0},        {"truncated pixels", 0, 'B', 10},  {"header size 13", 14, 13, 0},
      {"zero width", 18, 0, 0},     {"bits per pixel 7", 28, 7, 0},    {"offset past the end", 10, 250, 0},
      {"huge height", 25, 0x7F, 0}, {"RLE8 with 24 bits", 30, 1, 0},
  };
  for (auto& d : damage) {
    SCOPED_TRACE(d.what);
    auto bad = small_bitmap_file();
    bad[d.at] = d.value;
    bad.resize(bad.size() - d.cut);
    SetLastError(0);
    EXPECT_EQ(read_bitmap_file(bad.data(), bad.size()), nullptr);
    EXPECT_EQ(GetLastError(), 13u);
  }
  EXPECT_EQ(read_packed_dib(nullptr, 0), nullptr);
}

TEST(BitmapReaderTest, PaletteAndRunLengthImages) {
  // 4x2 at 8 bits, RLE8: a run of three index-1 pixels, an absolute run, end.
  std::vector<uint8_t> dib(40 + 8, 0);
  dib[0] = 40;
  dib[4] = 4, dib[8] = 2;
  dib[12] = 1, dib[14] = 8, dib[16] = 1;  // BI_RLE8
  dib[32] = 2;                            // two palette entries
  dib[40 + 4] = 0, dib[40 + 5] = 0, dib[40 + 6] = 255;  // index 1 is red
  uint8_t runs[] = {3, 1, 0, 0, 0, 3, 1, 0, 1, 0, 0, 1};
  dib.insert(dib.end(), runs, runs + sizeof runs);
  HBITMAP bitmap = read_packed_dib(dib.data(), dib.size());
  ASSERT_NE(bitmap, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(255, 0, 0));  // bottom row first
  EXPECT_EQ(GetPixel(dc, 3, 1), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
  DeleteDC(dc);
  DeleteObject(bitmap);
  // An absolute run that claims more bytes than there are is refused.
  dib.resize(dib.size() - sizeof runs);
  uint8_t overlong[] = {0, 200, 1};
  dib.insert(dib.end(), overlong, overlong + sizeof overlong);
  EXPECT_EQ(read_packed_dib(dib.data(), dib.size()), nullptr);
}

}  // namespace

namespace {
LRESULT plain_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd, message, wparam, lparam);
}
}  // namespace

// A child window's DC draws at the child's place in its top-level surface,
// once: logical (0, 0) is the child's top-left pixel.
TEST(GdiWindowDcTest, ChildDcsDrawAtTheChildsPlace) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = plain_procedure;
  wc.lpszClassName = "gdi_child_dc_test";
  RegisterClassExA(&wc);
  HWND top = CreateWindowExA(0, "gdi_child_dc_test", "", 0, 0, 0, 100, 100, HWND_MESSAGE, nullptr, nullptr, nullptr);
  HWND child = CreateWindowExA(0, "gdi_child_dc_test", "", WS_CHILD, 10, 20, 30, 30, top, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  HDC dc = GetDC(child);
  SetPixel(dc, 0, 0, RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  POINT p{0, 0};
  LPtoDP(dc, &p, 1);
  EXPECT_EQ(p.x, 0);
  DPtoLP(dc, &p, 1);
  EXPECT_EQ(p.x, 0);
  ReleaseDC(child, dc);
  HDC whole = GetDC(top);
  EXPECT_EQ(GetPixel(whole, 10, 20), RGB(255, 0, 0));
  EXPECT_NE(GetPixel(whole, 20, 40), RGB(255, 0, 0));
  ReleaseDC(top, whole);
  DestroyWindow(top);
}

// A wide pen covers the pixels its square passes over once: a line far
// longer than the bitmap ends at once, and a mixing raster operation meets
// each pixel a single time. Thin lines of any length are drawn too.
TEST(GdiRasterTest, WideAndLongLinesCoverTheirStroke) {
  win::testing::memory_canvas canvas(20, 20, RGB(0, 0, 0));
  HPEN pen = CreatePen(PS_SOLID, 200, RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(canvas.dc, pen);
  SetROP2(canvas.dc, R2_XORPEN);
  MoveToEx(canvas.dc, -200000, 10, nullptr);
  LineTo(canvas.dc, 200000, 10);
  EXPECT_EQ(canvas.count(RGB(255, 255, 255)), 20 * 20);
  // The last pixel is left out, as with a thin pen: a 3-pixel pen from x 5
  // to x 15 stamps x 5 to 14 and covers x 4 to 15.
  canvas.fill(RGB(0, 0, 0));
  SetROP2(canvas.dc, R2_COPYPEN);
  HPEN narrow = CreatePen(PS_SOLID, 3, RGB(255, 255, 255));
  SelectObject(canvas.dc, narrow);
  MoveToEx(canvas.dc, 5, 10, nullptr);
  LineTo(canvas.dc, 15, 10);
  EXPECT_EQ(canvas.count(RGB(255, 255, 255)), 12 * 3);
  EXPECT_EQ(canvas.at(4, 9), RGB(255, 255, 255));
  EXPECT_EQ(canvas.at(15, 11), RGB(255, 255, 255));
  EXPECT_EQ(canvas.at(16, 10), RGB(0, 0, 0));
  // A thin line far longer than the target still crosses it.
  canvas.fill(RGB(0, 0, 0));
  SelectObject(canvas.dc, GetStockObject(WHITE_PEN));
  MoveToEx(canvas.dc, -1000000, 5, nullptr);
  LineTo(canvas.dc, 1000000, 5);
  EXPECT_EQ(canvas.count(RGB(255, 255, 255)), 20);
  EXPECT_EQ(canvas.at(0, 5), RGB(255, 255, 255));
  EXPECT_EQ(canvas.at(19, 5), RGB(255, 255, 255));
  // A wide pen's segment passing far off the bitmap leaves it untouched;
  // one whose square covers the bitmap fills it once even in XOR mode.
  struct wide_case {
    const char* what;
    int width;
    POINT from, to;
    int white;
  } cases[] = {
      {"a segment far above", 9, {-500000, -300000}, {500000, -300000}, 0},
      {"a segment passing beside the corner", 9, {40, -1000}, {1040, 0}, 0},
      {"a pen wider than the bitmap across it", 1000000, {-5, 10}, {25, 10}, 20 * 20},
      {"a pen wider than the bitmap far beside it", 1000000, {300000, 10}, {300001, 10}, 20 * 20},
  };
  SetROP2(canvas.dc, R2_XORPEN);
  for (const wide_case& c : cases) {
    canvas.fill(RGB(0, 0, 0));
    HPEN wide = CreatePen(PS_SOLID, c.width, RGB(255, 255, 255));
    SelectObject(canvas.dc, wide);
    MoveToEx(canvas.dc, c.from.x, c.from.y, nullptr);
    LineTo(canvas.dc, c.to.x, c.to.y);
    EXPECT_EQ(canvas.count(RGB(255, 255, 255)), c.white) << c.what;
    SelectObject(canvas.dc, old);
    DeleteObject(wide);
  }
  SelectObject(canvas.dc, old);
  DeleteObject(pen);
  DeleteObject(narrow);
}
