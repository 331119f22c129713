// The page painter as a command, for the benchmark against pdftoppm and
// mutool draw: every page of SOURCE is interpreted and painted at 96 dpi;
// with DESTINATION the last page painted is written there as a P6 picture.
//   pdf_paint_peer SOURCE [DESTINATION.ppm]
// The exit code is 0, or 1 with the result code printed.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"
#include "Platform/file_save.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"

namespace {

class page_painter : public pdf_to_html {
 public:
  int pdf_page_image_to_image(int page) override {
    pdf_html_page record(&page_image);
    record.converter = this;
    record.exporting = 1;
    paint_percent = 100;
    const int result = paint_page_contents(page, &record);
    if (result < 0) return result;
    ++pages;
    if (!keep || !record.page_bitmap) return 0;
    width = record.page_bitmap_width;
    height = record.page_bitmap_height;
    win::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(win::BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = win::BI_RGB;
    pixels.assign(size_t(width) * size_t(height), 0);
    win::HDC screen = win::GetDC(nullptr);
    win::GetDIBits(screen, record.page_bitmap, 0, UINT(height), pixels.data(), &info, win::DIB_RGB_COLORS);
    win::ReleaseDC(nullptr, screen);
    return 0;
  }
  bool keep = false;
  int pages = 0, width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
};

}  // namespace

int main(int argc, char** argv) {
  platform::ui_set_quiet(true);
  if (argc < 2) {
    std::fprintf(stderr, "usage: pdf_paint_peer SOURCE [DESTINATION.ppm]\n");
    return 2;
  }
  iStream input;
  input.set_silent();
  if (const int opened = input.give_file(argv[1], 1); opened < 0) {
    std::fprintf(stderr, "cannot open %s: 0x%08X\n", argv[1], static_cast<unsigned>(opened));
    return 1;
  }
  page_painter painter;
  painter.keep = argc > 2;
  painter.input = &input;
  painter.set_default_options();
  if (const int result = painter.stream_to_image("paint"); result < 0) {
    std::fprintf(stderr, "painting failed: 0x%08X\n", static_cast<unsigned>(result));
    return 1;
  }
  if (painter.keep && painter.width > 0) {
    // The picture is made whole in memory and saved in one call.
    std::string ppm = "P6\n" + std::to_string(painter.width) + " " + std::to_string(painter.height) + "\n255\n";
    ppm.reserve(ppm.size() + size_t(painter.width) * size_t(painter.height) * 3);
    for (const uint32_t p : painter.pixels) {
      ppm.push_back(char(uint8_t(p >> 16)));
      ppm.push_back(char(uint8_t(p >> 8)));
      ppm.push_back(char(uint8_t(p)));
    }
    if (!platform::save_whole_file(argv[2], ppm.data(), ppm.size())) {
      std::fprintf(stderr, "cannot save %s\n", argv[2]);
      return 1;
    }
  }
  std::printf("pages painted: %d\n", painter.pages);
  return 0;
}
