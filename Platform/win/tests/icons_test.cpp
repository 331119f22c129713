// Icons: made from bitmaps or icon files, drawn onto a memory bitmap and
// checked by its pixels (mask, XOR colour, alpha blending, scaling), the
// choice of an icon file's image by size, damaged files and stale handles.
#include "Platform/win/icons.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Platform/win/gdi.h"
#include "Platform/win/images.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Multi-byte fields go low byte first, as icon files store them: 0x0102 is appended as 02 01.
void put16(std::string& s, uint16_t v) { s += static_cast<char>(v & 0xFF), s += static_cast<char>(v >> 8); }
void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// One image of an icon file: a bottom-up DIB of `bpp` bits (32 with alpha,
// or 24) whose pixels come from `pixel`, with a mask from `transparent`.
template <typename Pixel, typename Clear>
std::string icon_image(int side, int bpp, Pixel pixel, Clear transparent) {
  std::string dib;
  // The 40-byte header gives twice the height, because the colour rows and the mask rows are
  // counted together: a 16-pixel icon says 32.
  put32(dib, 40), put32(dib, static_cast<uint32_t>(side)), put32(dib, static_cast<uint32_t>(side * 2));
  put16(dib, 1), put16(dib, static_cast<uint16_t>(bpp));
  // Six zero fields fill the header up to its 40 bytes; the first of them, zero compression, means
  // plain pixels.
  for (int i = 0; i < 6; ++i) put32(dib, 0);
  // Each row is rounded up to a multiple of four bytes. At 24 bits, 16 pixels take 48 bytes
  // exactly, while 5 pixels take 15 and are padded to 16.
  size_t stride = (static_cast<size_t>(side) * bpp + 31) / 32 * 4;
  // The bottom row is stored first, yet `pixel` and `transparent` are given rows counted from the
  // top, so callers can think in screen coordinates.
  for (int row = side - 1; row >= 0; --row) {
    std::string line;
    for (int x = 0; x < side; ++x) {
      uint32_t p = pixel(x, row);
      // A pixel is 0xAARRGGBB and its bytes are written blue, green, red; alpha follows only at 32
      // bits and is dropped at 24.
      line += static_cast<char>(p & 0xFF), line += static_cast<char>(p >> 8 & 0xFF), line += static_cast<char>(p >> 16 & 0xFF);
      if (bpp == 32) line += static_cast<char>(p >> 24);
    }
    line.resize(stride, '\0');
    dib += line;
  }
  size_t mask_stride = (static_cast<size_t>(side) + 31) / 32 * 4;
  for (int row = side - 1; row >= 0; --row) {
    std::string line(mask_stride, '\0');
    // A set bit means transparent, and the leftmost pixel is the highest bit: x = 9 sets 0x40 in
    // byte 1.
    for (int x = 0; x < side; ++x)
      if (transparent(x, row)) line[static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
    dib += line;
  }
  return dib;
}

// Builds the 6-byte header, one 16-byte entry for each image, then the image data in the same
// order. A `type` of 1 marks icons and 2 cursors.
std::string icon_file(const std::vector<std::pair<int, std::string>>& images, uint16_t type = 1) {
  std::string file;
  put16(file, 0), put16(file, type), put16(file, static_cast<uint16_t>(images.size()));
  // Offsets count from the start of the file, so with two images the first lies at 6 + 32 = 38 and
  // each next one follows the data before it.
  size_t offset = 6 + 16 * images.size();
  for (const auto& [side, data] : images) {
    // Width and height have one byte each, so 256 is written as 0.
    file += static_cast<char>(side >= 256 ? 0 : side), file += static_cast<char>(side >= 256 ? 0 : side);
    file += '\0', file += '\0';
    put16(file, 1), put16(file, 32);
    put32(file, static_cast<uint32_t>(data.size())), put32(file, static_cast<uint32_t>(offset));
    offset += data.size();
  }
  for (const auto& image : images) file += image.second;
  return file;
}

// A blue icon whose left half is transparent by its mask (and black, so
// that the XOR leaves the screen alone).
std::string half_blue(int side, int bpp) {
  return icon_image(side, bpp, [side](int x, int) { return x < side / 2 ? 0u : 0xFF0000FFu; },
                    [side](int x, int) { return x < side / 2; });
}

// Gives each test a fresh 64 x 64 white canvas in a memory DC, so an untouched or transparent
// pixel reads back as white.
class IconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dc = CreateCompatibleDC(nullptr);
    canvas = CreateBitmap(64, 64, 1, 32, nullptr);
    SelectObject(dc, canvas);
    RECT all{0, 0, 64, 64};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    DeleteObject(white);
  }
  void TearDown() override {
    // The DC goes first, so that the canvas is no longer selected anywhere when it is deleted.
    DeleteDC(dc);
    DeleteObject(canvas);
  }
  HDC dc = nullptr;
  HBITMAP canvas = nullptr;
};

TEST_F(IconTest, MaskedIconsShowTheScreenThroughTheirMask) {
  // Mask: left column transparent; colour: red, black where transparent.
  HBITMAP mask = CreateBitmap(4, 4, 1, 32, nullptr), color = CreateBitmap(4, 4, 1, 32, nullptr);
  HDC paint = CreateCompatibleDC(nullptr);
  SelectObject(paint, mask);
  RECT all{0, 0, 4, 4}, left{0, 0, 1, 4};
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0)), white = CreateSolidBrush(RGB(255, 255, 255)),
         red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(paint, &all, black);
  FillRect(paint, &left, white);
  SelectObject(paint, color);
  FillRect(paint, &all, red);
  FillRect(paint, &left, black);
  // Releases `color`, still selected here, before the icon is made from it.
  DeleteDC(paint);
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON icon = CreateIconIndirect(&info);
  ASSERT_NE(icon, nullptr);
  DeleteObject(mask);  // the icon keeps copies
  DeleteObject(color);

  // Zero width and height with no default-size flag draw the icon at its own 4 x 4, covering x =
  // 10 to 13.
  ASSERT_TRUE(DrawIconEx(dc, 10, 10, icon, 0, 0, 0, nullptr, DI_NORMAL));
  // The screen is ANDed with the mask and then XORed with the colour: white AND white XOR black
  // stays white, and in the next column white AND black XOR red gives red.
  EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 11, 10), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 14, 10), RGB(255, 255, 255));  // past the icon
  // Stretched to 8 x 8: the transparent column is two pixels wide.
  DrawIconEx(dc, 20, 20, icon, 8, 8, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(GetPixel(dc, 21, 27), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 22, 27), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 28, 27), RGB(255, 255, 255));
  // The mask alone, and a flicker brush under the icon.
  DrawIconEx(dc, 40, 40, icon, 0, 0, 0, nullptr, DI_MASK);
  EXPECT_EQ(GetPixel(dc, 41, 40), RGB(0, 0, 0));
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  // The brush is painted first, so the transparent column shows green instead of the canvas.
  DrawIconEx(dc, 50, 50, icon, 0, 0, 0, green, DI_NORMAL);
  EXPECT_EQ(GetPixel(dc, 50, 50), RGB(0, 255, 0));

  ICONINFO back{};
  ASSERT_TRUE(GetIconInfo(icon, &back));
  BITMAP shape{};
  GetObjectA(back.hbmColor, sizeof shape, &shape);
  EXPECT_EQ(shape.bmWidth, 4);
  // GetIconInfo hands out bitmaps that the caller must delete; they are not freed with the icon.
  DeleteObject(back.hbmColor);
  DeleteObject(back.hbmMask);

  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_EQ(GetLastError(), 1402u);
  EXPECT_FALSE(DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  DeleteObject(black), DeleteObject(white), DeleteObject(red), DeleteObject(green);
}

TEST_F(IconTest, IconFilesPickTheirImageBySizeAndBlendAlpha) {
  auto half_alpha_red = icon_image(16, 32, [](int, int) { return 0x80FF0000u; }, [](int, int) { return false; });
  std::string file = icon_file({{16, half_alpha_red}, {32, half_blue(32, 24)}});
  ASSERT_TRUE(detail::valid_icon_file(file.data(), file.size()));
  // No size asked picks the 32-pixel image; 20 and 48 are not in the file, so the icon comes out
  // scaled to exactly the size asked for.
  struct { int width, height, got; } sizes[] = {{0, 0, 32}, {16, 16, 16}, {32, 32, 32}, {20, 20, 20}, {48, 48, 48}};
  for (auto& s : sizes) {
    HICON icon = detail::read_icon_file(file.data(), file.size(), s.width, s.height);
    ASSERT_NE(icon, nullptr) << s.width;
    int w = 0, h = 0;
    icon_size(icon, &w, &h);
    EXPECT_EQ(w, s.got);
    EXPECT_EQ(h, s.got);
    DestroyIcon(icon);
  }
  HICON red = detail::read_icon_file(file.data(), file.size(), 16, 16);
  DrawIconEx(dc, 0, 0, red, 0, 0, 0, nullptr, DI_NORMAL);
  COLORREF blended = GetPixel(dc, 5, 5);
  // Alpha 0x80 is about half: red over white keeps red at 255, while green and blue fall to 255 *
  // 127 / 255 = 127. The tolerance of 2 allows for rounding.
  EXPECT_EQ(GetRValue(blended), 255);
  EXPECT_NEAR(GetGValue(blended), 127, 2);
  EXPECT_NEAR(GetBValue(blended), 127, 2);
  DestroyIcon(red);
  HICON blue = detail::read_icon_file(file.data(), file.size(), 0, 0);
  DrawIconEx(dc, 20, 20, blue, 0, 0, 0, nullptr, DI_NORMAL);
  EXPECT_EQ(GetPixel(dc, 20, 20), RGB(255, 255, 255));
  // x = 40 is column 20 of the icon, in its blue half. It also proves the 32-pixel image was
  // chosen, since a 16-pixel one would end at x = 35.
  EXPECT_EQ(GetPixel(dc, 40, 20), RGB(0, 0, 255));
  DestroyIcon(blue);
}

TEST(IconFiles, DamagedFilesAreRefused) {
  std::string good = icon_file({{16, half_blue(16, 24)}});
  std::string past_end = good;
  // Byte 18 is the low byte of the entry's offset field, 6 + 12. The offset goes from 22 to 127,
  // so the 872-byte image would end at 999 in a file of 894 bytes.
  past_end[18] = static_cast<char>(0x7F);  // image offset beyond the file
  // The directory agrees with the 100 bytes present, so only the dimensions in the image's own
  // header show that pixels are lacking.
  std::string short_image = icon_file({{16, half_blue(16, 24).substr(0, 100)}});
  std::string huge = icon_file({{16, icon_image(16, 24, [](int, int) { return 0u; }, [](int, int) { return false; })}});
  huge[6 + 16 + 4] = static_cast<char>(0xFF), huge[6 + 16 + 5] = static_cast<char>(0x7F);  // width 32767
  struct { const char* what; std::string data; } cases[] = {
      {"empty", ""},
      {"header only", good.substr(0, 6)},
      {"cursor file", icon_file({{16, half_blue(16, 24)}}, 2)},
      {"no images", std::string("\0\0\1\0\0\0", 6)},
      {"directory cut", good.substr(0, 12)},
      {"image past the end", past_end},
      {"image cut short", short_image},
      {"absurd width", huge},
  };
  for (auto& c : cases) {
    // Cleared each time so that the code left by the previous case can't satisfy the check.
    SetLastError(0);
    EXPECT_EQ(detail::read_icon_file(c.data.data(), c.data.size(), 0, 0), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), 13u) << c.what;
  }
  // The directory is sound but the image starts with a PNG signature; this is refused with 50,
  // apart from the 13 of damaged files.
  std::string png = icon_file({{16, std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\0')}});
  EXPECT_EQ(detail::read_icon_file(png.data(), png.size(), 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), 50u);
}

TEST(IconFiles, LoadImageFromTheModuleTableAndFromFiles) {
  // An invented handle under which the icons are registered; no library is loaded.
  HINSTANCE module = reinterpret_cast<HINSTANCE>(0x7770000);
  std::string file = icon_file({{16, half_blue(16, 24)}});
  ASSERT_TRUE(add_icon_resource(module, "Logo", file.data(), file.size()));
  // A small integer in place of the name pointer registers the icon by number; below, both "#5"
  // and the same integer find it.
  ASSERT_TRUE(add_icon_resource(module, reinterpret_cast<const char*>(5), file.data(), file.size()));
  // Ten bytes can't hold the header and one entry, which need 22.
  EXPECT_FALSE(add_icon_resource(module, "bad", file.data(), 10));
  // Destroys the icon it measures, so each load below can be a single expression.
  auto size_of = [](HANDLE icon) {
    int w = 0;
    icon_size(reinterpret_cast<HICON>(icon), &w, nullptr);
    DestroyIcon(reinterpret_cast<HICON>(icon));
    return w;
  };
  // Registered as "Logo" and found as "LOGO": case doesn't matter in names.
  EXPECT_EQ(size_of(LoadImageA(module, "LOGO", IMAGE_ICON, 0, 0, 0)), 16);  // its own size
  EXPECT_EQ(size_of(LoadImageA(module, "LOGO", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)), 32);  // the system's
  EXPECT_EQ(size_of(LoadImageA(module, "#5", IMAGE_ICON, 24, 24, 0)), 24);
  EXPECT_EQ(size_of(LoadImageA(module, reinterpret_cast<const char*>(5), IMAGE_ICON, 16, 16, 0)), 16);
  EXPECT_EQ(LoadImageA(module, "logo", IMAGE_BITMAP, 0, 0, 0), nullptr);  // kinds are apart
  EXPECT_EQ(GetLastError(), 1814u);
  EXPECT_EQ(LoadImageA(module, "logo", IMAGE_CURSOR, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), 50u);

  std::string path = ::testing::TempDir() + "icons_test.ico";
  FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fwrite(file.data(), 1, file.size(), out);
  // Closing flushes the buffered bytes, so the load that follows sees the whole file.
  std::fclose(out);
  EXPECT_EQ(size_of(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE)), 16);
  std::remove(path.c_str());
  // The same path once the file is gone: the load returns null and sets 2.
  EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(GetLastError(), 2u);
}

}  // namespace
