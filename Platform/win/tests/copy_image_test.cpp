// CopyImage of bitmaps: the copy is a bitmap of its own with the same
// pixels, stretched when a size is given; bad handles and kinds fail with
// their errors; LR_COPYDELETEORG deletes the original.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Platform/win/gdi.h"
#include "Platform/win/images.h"
#include "Platform/win/tests/dib_layout.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Builds small 32-bit bitmaps from literal pixel vectors, passes them to CopyImage and reads the
// results back to compare. Pixels go in and come out through the same layout helper, so a vector
// written by one helper compares directly with the vector read by the other. The refusal test
// pairs each null result with the last error it leaves.
std::vector<uint32_t> pixels_of(HBITMAP bitmap, int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width * height));
  BITMAPINFO info = win_testing::top_down_layout(width, height);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS), height);
  DeleteDC(dc);
  // The top byte of a 32-bit pixel holds no colour here, so it is cleared: 0xFF123456 and
  // 0x00123456 both compare as 0x123456.
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

// The caller owns the result and must check it, since a null handle is returned as it is.
HBITMAP made(const std::vector<uint32_t>& pixels, int width, int height) {
  HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
  BITMAPINFO info = win_testing::top_down_layout(width, height);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS), height);
  DeleteDC(dc);
  return bitmap;
}

TEST(CopyImage, BitmapsAreCopiedWithTheirPixels) {
  const std::vector<uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
  HBITMAP original = made(pixels, 3, 2);
  ASSERT_NE(original, nullptr);
  // A width and height of 0 keep the source's size, here 3 by 2.
  auto copy = static_cast<HBITMAP>(CopyImage(original, IMAGE_BITMAP, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(pixels_of(copy, 3, 2), pixels);
  // The copy is its own: drawing into the original leaves it as it was.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, original);
  RECT all{0, 0, 3, 2};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_EQ(pixels_of(copy, 3, 2), pixels);

  auto stretched = static_cast<HBITMAP>(CopyImage(copy, IMAGE_BITMAP, 6, 4, 0));
  ASSERT_NE(stretched, nullptr);
  BITMAP size{};
  ASSERT_EQ(GetObjectA(stretched, sizeof size, &size), static_cast<int>(sizeof size));
  EXPECT_EQ(size.bmWidth, 6);
  EXPECT_EQ(size.bmHeight, 4);
  // Comparing just the first and last pixels (index 23 of 24) leaves open how those between are
  // scaled.
  EXPECT_EQ(pixels_of(stretched, 6, 4)[0], 0xFF0000u);
  EXPECT_EQ(pixels_of(stretched, 6, 4)[6 * 4 - 1], 0x000000u);

  auto moved = static_cast<HBITMAP>(CopyImage(copy, IMAGE_BITMAP, 0, 0, LR_COPYDELETEORG));
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(GetObjectA(copy, sizeof size, &size), 0);  // the original is gone
  EXPECT_EQ(pixels_of(moved, 3, 2), pixels);
  // The handle in copy is not deleted here, because LR_COPYDELETEORG has already done so.
  DeleteObject(moved);
  DeleteObject(stretched);
  DeleteObject(original);
}

TEST(CopyImage, RefusesWhatIsNotABitmap) {
  SetLastError(0);
  EXPECT_EQ(CopyImage(nullptr, IMAGE_BITMAP, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), 6u);
  HBRUSH brush = CreateSolidBrush(0x123456);
  // A live GDI object of the wrong kind gets the same error as a null handle.
  EXPECT_EQ(CopyImage(brush, IMAGE_BITMAP, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), 6u);
  DeleteObject(brush);
  EXPECT_EQ(CopyImage(reinterpret_cast<HANDLE>(uintptr_t{0x7777}), IMAGE_BITMAP, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), 6u);
  HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
  // The handle is good this time and the kind is refused, hence a different error.
  EXPECT_EQ(CopyImage(bitmap, IMAGE_CURSOR, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), 50u);
  DeleteObject(bitmap);
}

}  // namespace
