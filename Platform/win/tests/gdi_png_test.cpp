// Bitmaps saved as PNG files through the toolkit back end, read back with the
// toolkit and compared pixel by pixel.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>
#include <string>

#include "Platform/module_path.h"
#include "Platform/win/gdi.h"
#include "Platform/win/window.h"

using namespace win;

TEST(GdiPngTest, SavedPixelsReadBackTheSame) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(3, 2, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF colors[6] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                              RGB(1, 2, 3),   RGB(255, 255, 255), RGB(0, 0, 0)};
  for (int i = 0; i < 6; ++i) SetPixel(dc, i % 3, i / 3, colors[i]);
  SelectObject(dc, old);
  std::string path = platform::temp_folder() + "gdi_png_test.png";
  std::remove(path.c_str());
  ASSERT_TRUE(save_bitmap_png(bitmap, path.c_str()));
  QImage image(QString::fromStdString(path));
  ASSERT_EQ(image.width(), 3);
  ASSERT_EQ(image.height(), 2);
  for (int i = 0; i < 6; ++i) {
    QRgb p = image.pixel(i % 3, i / 3);
    EXPECT_EQ(RGB(qRed(p), qGreen(p), qBlue(p)), colors[i]) << i;
  }
  std::remove(path.c_str());
  // Bad handles and unwritable places are refused.
  EXPECT_FALSE(save_bitmap_png(reinterpret_cast<HBITMAP>(0x4321), path.c_str()));
  EXPECT_FALSE(save_bitmap_png(bitmap, nullptr));
  EXPECT_FALSE(save_bitmap_png(bitmap, "/nonexistent-folder/x.png"));
  DeleteObject(bitmap);
  DeleteDC(dc);
}
