// The layout of a packed DIB, read without trusting any of its numbers.
#include "FrameWork/Images/edit/image_packed_dib.h"

#include <cstring>

#include "FrameWork/Support/core/result_codes.h"

using namespace win;

namespace {

// A pasted picture is held twice (the floating bitmap and its rows), so it
// stays under the cap of a picture of the view.
constexpr uint64_t MAX_PICTURE_BYTES = uint64_t{1} << 30;

}  // namespace

int packed_dib_layout(const uint8_t* block, size_t size, packed_dib_s* out) {
  if (block == nullptr || size < sizeof(BITMAPINFOHEADER)) return ERROR_CANCEL;
  BITMAPINFOHEADER h;
  std::memcpy(&h, block, sizeof h);
  if (h.biSize < sizeof h || h.biSize > size || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1)
    return ERROR_CANCEL;
  const int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return ERROR_CANCEL;
  if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32)))
    return ERROR_CANCEL;
  const uint64_t width = static_cast<uint64_t>(h.biWidth);
  const uint64_t height = h.biHeight < 0 ? uint64_t{0} - static_cast<int64_t>(h.biHeight)
                                          : static_cast<uint64_t>(h.biHeight);
  if (width > 0x7FFFFFFF || height > 0x7FFFFFFF || width * height * 4 > MAX_PICTURE_BYTES) return ERROR_CANCEL;
  // Masks, then the colour table: biClrUsed entries, a full table for the
  // palette depths when it is 0.
  uint64_t offset = h.biSize;
  if (h.biCompression == BI_BITFIELDS) offset += 12;
  uint64_t colours = h.biClrUsed;
  if (bpp <= 8) {
    if (colours == 0) colours = uint64_t{1} << bpp;
    if (colours > 256) return ERROR_CANCEL;
  }
  if (colours > size / 4) return ERROR_CANCEL;
  offset += colours * 4;
  const uint64_t stride = (width * static_cast<uint64_t>(bpp) + 31) / 32 * 4;
  if (offset > size || stride * height > size - offset) return ERROR_CANCEL;
  out->header = h;
  out->bits_offset = static_cast<size_t>(offset);
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  return 0;
}
