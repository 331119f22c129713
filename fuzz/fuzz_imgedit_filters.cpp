// The image view's colour filters on blocks of random sizes: the first bytes
// choose the picture's width and height, the filter and its values; the
// rest is pixel data. The kernels get blocks that hold exactly their rows;
// the operations also get headers that lie about the rows the block holds,
// and parameter texts made of the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "Platform/win/gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace win;
  if (size < 12 || size > (1u << 18)) return 0;
  const int width = (data[0] | data[1] << 8) % 400;
  const int height = (data[2] | data[3] << 8) % 300 - 2;  // a few zero or negative heights
  const int kind = data[4] % 6;
  const int brightness = static_cast<int8_t>(data[5]), contrast = static_cast<int8_t>(data[6]);
  const int red = data[7] * 4, green = data[8] * 3, blue = data[9] * 2;
  const int lie = static_cast<int8_t>(data[10]);
  const uint8_t* pixels = data + 12;
  const size_t count = size - 12;
  const int stride = (width * 3 + 3) & ~3;
  const size_t rows = height > 0 ? static_cast<size_t>(height) : 0;
  // A block of exactly the header and its rows, the data repeated over it.
  const size_t exact = 40 + static_cast<size_t>(stride) * rows;
  std::vector<unsigned char> block(exact);
  for (size_t i = 40; i < exact; ++i) block[i] = count > 0 ? pixels[i % count] : 0;
  BITMAPINFOHEADER head{};
  head.biSize = 40;
  head.biWidth = width;
  head.biHeight = height;
  head.biPlanes = 1;
  head.biBitCount = 24;
  head.biCompression = BI_RGB;
  std::memcpy(block.data(), &head, 40);
  image_view view;
  switch (kind) {
    case 0: image_view::tool_filter_brightnesscontrast(block.data(), block.data(), brightness, contrast); break;
    case 1: image_view::tool_filter_colorlevel(block.data(), block.data(), red, green, blue); break;
    case 2: {
      // Into a second block of the same size.
      std::vector<unsigned char> target(exact);
      image_view::tool_filter_brightnesscontrast(block.data(), target.data(), brightness, contrast);
      image_view::tool_filter_colorlevel(block.data(), target.data(), red, green, blue);
      break;
    }
    default: {
      // The operations check the block; the header may claim other rows.
      head.biHeight = height + lie;
      head.biWidth = width + (lie & 3);
      std::memcpy(block.data(), &head, 40);
      const size_t cut = std::min(exact, static_cast<size_t>(data[11]) * 7);
      std::vector<unsigned char> shorter(block.begin(), block.end() - static_cast<long>(cut));
      unsigned char* p = shorter.data();
      const int n = static_cast<int>(shorter.size());
      std::string params(reinterpret_cast<const char*>(pixels), std::min<size_t>(count, 64));
      params = (kind == 3 ? "Brightness:" : "Red:") + params;
      support::app()->c_function_params = params.data();
      if (kind == 3) {
        view.tool_filter_grayscale(nullptr, nullptr, p, n);
        view.tool_filter_brightnesscontrast(nullptr, nullptr, p, n);
      } else if (kind == 4) {
        view.tool_filter_invert(nullptr, nullptr, p, n);
        view.tool_filter_colorlevel(nullptr, nullptr, p, n);
      } else {
        view.tool_filter_grayscale(nullptr, nullptr, p, n);
        view.tool_filter_invert(nullptr, nullptr, p, n);
      }
      support::app()->c_function_params = nullptr;
      break;
    }
  }
  return 0;
}
