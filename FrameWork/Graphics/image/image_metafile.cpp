// Metafiles in an image: placeable Windows metafiles (converted to enhanced
// records first), enhanced metafiles and gzip-compressed enhanced
// metafiles, each played by the window layer into a 32-bit DIB section
// filled white, at the resolution the load flags choose.
#include <algorithm>
#include <cmath>
#include <vector>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Graphics/image/image_codecs.h"
#include "FrameWork/Graphics/image/image_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/zlib_wrapper.h"
#include "Platform/win/gdi.h"
#include "Platform/win/metafile.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

using namespace image_detail;

namespace {

// Resolution selectors: 0 the screen's, 1 to 3 fixed, 4 the metafile's own.
constexpr int LAST_RESOLUTION_SELECTOR = 4;
constexpr int OWN_RESOLUTION = 4;
constexpr double INCHES_PER_HUNDREDTH_MM = 0.000393700787;
// A picture at its own resolution that is too large is made this long on
// its longer side.
constexpr int REDUCED_LONGER_SIDE = 10000;

int layer_error() { return static_cast<int>(win::GetLastError() & 0xFFFF); }

// The picture's size in pixels for a selector (Windows' truncations kept).
bool picture_size(const win::ENHMETAHEADER& header, int selector, int64_t* width, int64_t* height) {
  const int64_t frame_w = int64_t(header.rclFrame.right) - header.rclFrame.left;
  const int64_t frame_h = int64_t(header.rclFrame.bottom) - header.rclFrame.top;
  if (frame_w <= 0 || frame_h <= 0) return false;
  if (selector == OWN_RESOLUTION) {
    if (header.szlMillimeters.cx <= 0 || header.szlMillimeters.cy <= 0) return false;
    *width = frame_w * (header.szlDevice.cx / header.szlMillimeters.cx) / 100;
    *height = frame_h * (header.szlDevice.cy / header.szlMillimeters.cy) / 100;
  } else {
    double dpi_x = 96, dpi_y = 96;
    if (selector == 0) {
      win::HDC screen = win::GetDC(nullptr);
      dpi_x = win::GetDeviceCaps(screen, win::LOGPIXELSX);
      dpi_y = win::GetDeviceCaps(screen, win::LOGPIXELSY);
      win::ReleaseDC(nullptr, screen);
    } else {
      dpi_x = dpi_y = 96 << (selector - 1);
    }
    *width = static_cast<int64_t>(double(frame_w) * INCHES_PER_HUNDREDTH_MM * dpi_x);
    *height = static_cast<int64_t>(double(frame_h) * INCHES_PER_HUNDREDTH_MM * dpi_y);
  }
  return *width > 0 && *height > 0;
}

win::HBITMAP make_section(int64_t width, int64_t height, void** bits) {
  if (over_pixel_limit(width, height)) {
    win::SetLastError(win_error::not_enough_memory);
    return nullptr;
  }
  win::BITMAPINFO info{};
  info.bmiHeader.biSize = INFO_HEADER_SIZE;
  info.bmiHeader.biWidth = static_cast<LONG>(width);
  info.bmiHeader.biHeight = -static_cast<LONG>(height);  // top-down: the pixels are the section's own
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  win::HDC screen = win::GetDC(nullptr);
  win::HBITMAP section = win::CreateDIBSection(screen, &info, win::DIB_RGB_COLORS, bits, nullptr, 0);
  win::ReleaseDC(nullptr, screen);
  return section;
}

// The metafile of a file: enhanced records as they are, a placeable
// Windows metafile converted with the screen as the reference device.
win::HENHMETAFILE open_metafile(const char* name, uint32_t type, int* result) {
  std::vector<uint8_t> bytes;
  *result = read_whole_file(name, &bytes);
  if (*result < 0) return nullptr;
  win::HENHMETAFILE metafile = nullptr;
  if (type == FT_META) {
    win::HDC screen = win::GetDC(nullptr);
    metafile = win::convert_placeable_metafile(bytes.data(), bytes.size(), screen);
    win::ReleaseDC(nullptr, screen);
  } else if (!bytes.empty()) {
    metafile = win::SetEnhMetaFileBits(static_cast<unsigned>(bytes.size()), bytes.data());
  } else {
    win::SetLastError(13);  // ERROR_INVALID_DATA
  }
  if (!metafile) *result = ERROR_FILE | layer_error();
  return metafile;
}

}  // namespace

int image_codecs::load_metafile(image* target, const char* name, uint32_t type, int load_flags) {
  target->type = static_cast<int16_t>(type);
  if (load_flags & IMAGE_LOAD_INFO_ONLY) return 0;
  // Selectors without a resolution make no picture: refused.
  const int selector = (load_flags & IMAGE_LOAD_RESOLUTION_MASK) >> IMAGE_LOAD_RESOLUTION_SHIFT;
  if (selector > LAST_RESOLUTION_SELECTOR) return ERROR_RANGE;

  // A compressed metafile is expanded into a temporary file first.
  char expanded[4096] = {};
  if (type == FT_EMZ) {
    int result = file::get_temp_filename(expanded, ".emf", "image::load");
    if (result < 0) return result;
    result = zlib::uncompress(name, expanded);
    if (result < 0) {
      file::delete_file(expanded);
      return result;
    }
  }
  int result = 0;
  win::HENHMETAFILE metafile = open_metafile(type == FT_EMZ ? expanded : name, type, &result);
  if (type == FT_EMZ) file::delete_file(expanded);
  if (!metafile) return result;

  win::ENHMETAHEADER header{};
  win::GetEnhMetaFileHeader(metafile, sizeof header, &header);
  int64_t w = 0, h = 0;
  if (!picture_size(header, selector, &w, &h)) {
    win::DeleteEnhMetaFile(metafile);
    return ERROR_EOD;
  }
  void* bits = nullptr;
  win::HBITMAP section = make_section(w, h, &bits);
  if (!section && selector == OWN_RESOLUTION && std::max(w, h) >= REDUCED_LONGER_SIDE) {
    // The longer side becomes 10000, the other keeps the aspect (halves up).
    const int64_t longer = std::max(w, h), shorter = std::min(w, h);
    const int64_t kept = std::max<int64_t>(1, (shorter * REDUCED_LONGER_SIDE * 2 + longer) / (2 * longer));
    if (w >= h) w = REDUCED_LONGER_SIDE, h = kept;
    else h = REDUCED_LONGER_SIDE, w = kept;
    section = make_section(w, h, &bits);
  }
  if (!section) {
    const int code = layer_error();
    win::DeleteEnhMetaFile(metafile);
    return over_pixel_limit(w, h) ? IMAGE_TOO_LARGE : (ERROR_WINDOWS_API | code);
  }

  win::HDC screen = win::GetDC(nullptr);
  win::HDC dc = win::CreateCompatibleDC(screen);
  win::ReleaseDC(nullptr, screen);
  win::HGDIOBJ old = win::SelectObject(dc, section);
  const win::RECT all{0, 0, static_cast<LONG>(w), static_cast<LONG>(h)};
  win::FillRect(dc, &all, static_cast<win::HBRUSH>(win::GetStockObject(win::WHITE_BRUSH)));
  // The section is true colour: the metafile's palette changes nothing.
  const bool played = win::PlayEnhMetaFile(dc, metafile, &all) != 0;
  win::SelectObject(dc, old);
  win::DeleteDC(dc);
  win::DeleteEnhMetaFile(metafile);

  target->realise_section(section, bits);
  target->width = static_cast<int32_t>(w);
  target->height = static_cast<int32_t>(h);
  if (!played) target->flags |= IMAGE_PLAYBACK_FAILED;
  return 0;
}
