// Drawing an image into device contexts: natural size, stretched,
// aspect-kept and centred, clipped, with colour-key or alpha transparency,
// and the render for export every writer starts from.
#include <algorithm>
#include <cmath>
#include <vector>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Graphics/image/image_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/gdi.h"
#include "Platform/win_error.h"

using namespace image_detail;

namespace {

// The stored colours run blue, green, red, while a COLORREF keeps red in its lowest byte: {0x10,
// 0x20, 0x30} gives RGB(0x30, 0x20, 0x10), which is 0x00102030.
COLORREF key_color(const uint8_t bgr[3]) { return win::RGB(bgr[2], bgr[1], bgr[0]); }

void fill(win::HDC dc, const win::RECT& rect, COLORREF color) {
  win::HBRUSH brush = win::CreateSolidBrush(color);
  win::FillRect(dc, &rect, brush);
  win::DeleteObject(brush);
}

// A memory DC with a bitmap selected, undone when it goes.
struct selected_bitmap {
  // Null when the memory DC could not be made; no bitmap is selected then, and the destructor has
  // nothing to undo.
  win::HDC dc;
  win::HGDIOBJ old;
  explicit selected_bitmap(win::HBITMAP bitmap) : dc(win::CreateCompatibleDC(nullptr)), old(nullptr) {
    if (dc) old = win::SelectObject(dc, bitmap);
  }
  // The old object goes back first, because GDI will not delete a bitmap that is still selected
  // into a DC. For the same reason render_32 keeps its instance in an inner block that ends before
  // it deletes the target.
  ~selected_bitmap() {
    if (!dc) return;
    win::SelectObject(dc, old);
    win::DeleteDC(dc);
  }
};

}  // namespace

// Does the drawing for drawto and copyto. `dest` is taken as final: placing, aspect, clipping and
// the stretch mode are the caller's part.
int image::draw_holder(win::HDC dc, const win::RECT& dest, bool transparency, bool fill_background) {
  if (!bitmap || !bitmap->hbitmap) return ERROR_SOFT;
  const int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
  // A background colour of the image's own is filled in even behind a transparent picture. Without
  // one, white goes behind an opaque drawing only, so that a transparent one lets the DC's present
  // content show through.
  if (fill_background) {
    if (flags & IMAGE_BACKGROUND) fill(dc, dest, key_color(background_color));
    else if (!transparency) fill(dc, dest, 0xFFFFFF);
  }
  selected_bitmap source(bitmap->hbitmap);
  if (!source.dc) return ERROR_WINDOWS_API | static_cast<int>(win_error::get_last() & 0xFFFF);
  if (transparency) {
    bool drawn = false;
    if (bitmap->alpha_hbitmap) {
      selected_bitmap alpha(bitmap->alpha_hbitmap);
      // A constant alpha of 255 leaves the per-pixel alpha as it is. With AC_SRC_ALPHA, Windows
      // expects colours already multiplied by their alpha.
      const win::BLENDFUNCTION blend{win::AC_SRC_OVER, 0, 255, win::AC_SRC_ALPHA};
      drawn = alpha.dc && win::AlphaBlend(dc, dest.left, dest.top, dw, dh, alpha.dc, 0, 0, width, height, blend);
    } else {
      drawn = win::TransparentBlt(dc, dest.left, dest.top, dw, dh, source.dc, 0, 0, width, height,
                                  key_color(transparent_color));
    }
    // A transparent draw that fails falls through to the opaque copy of the main bitmap, so the
    // picture still appears.
    if (drawn) return 0;
  }
  if (dw == width && dh == height) win::BitBlt(dc, dest.left, dest.top, dw, dh, source.dc, 0, 0, win::SRCCOPY);
  else win::StretchBlt(dc, dest.left, dest.top, dw, dh, source.dc, 0, 0, width, height, win::SRCCOPY);
  return 0;
}

int image::drawto(win::HDC dc, win::RECT dest, win::RECT clip, int draw_flags) {
  if (!bitmap || !bitmap->hbitmap || width <= 0 || height <= 0) return 0;
  const int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
  // 1. Natural size: a picture smaller than the rectangle both ways keeps
  // its size, at the top-left or centred.
  if (!(draw_flags & IMAGE_DRAW_STRETCH) && width < dw && height < dh) {
    // With a picture 100 wide and a rectangle 300 wide starting at 10, centring gives 10 + (300 -
    // 100) / 2 = 110. The test above is strict: a 100 x 50 picture in a 100 x 80 rectangle does
    // not come here and is stretched, unless its aspect is kept.
    const int left = (draw_flags & IMAGE_DRAW_CENTRE) ? dest.left + (dw - width) / 2 : dest.left;
    const int top = (draw_flags & IMAGE_DRAW_CENTRE) ? dest.top + (dh - height) / 2 : dest.top;
    dest = win::RECT{left, top, left + width, top + height};
    draw_flags &= ~IMAGE_DRAW_KEEP_ASPECT;
  }
  // 2. Keep aspect.
  if (draw_flags & IMAGE_DRAW_KEEP_ASPECT) {
    const int w = dest.right - dest.left, h = dest.bottom - dest.top;
    // The smaller ratio makes both sides fit: 400 x 200 into 100 x 100 gives min(0.25, 0.5), so
    // 100 x 50, and centring moves it down by 25.
    const double scale = std::min(double(w) / width, double(h) / height);
    const int sw = static_cast<int>(width * scale), sh = static_cast<int>(height * scale);
    const int left = (draw_flags & IMAGE_DRAW_CENTRE) ? dest.left + (w - sw) / 2 : dest.left;
    const int top = (draw_flags & IMAGE_DRAW_CENTRE) ? dest.top + (h - sh) / 2 : dest.top;
    dest = win::RECT{left, top, left + sw, top + sh};
  }
  // 3. The stretch mode stays halftone after the call.
  if (!(draw_flags & IMAGE_DRAW_KEEP_STRETCH_MODE)) win::SetStretchBltMode(dc, win::HALFTONE);
  // 4. Transparency.
  const bool transparency = (flags & IMAGE_DRAW_TRANSPARENT_MASK) ||
                            ((flags & IMAGE_TRANSPARENT) && (draw_flags & IMAGE_DRAW_TRANSPARENCY));
  // 5. Clipping, undone afterwards.
  int saved = 0;
  if (draw_flags & IMAGE_DRAW_CLIP) {
    // IntersectClipRect can only narrow the clip region, so the caller's region comes back through
    // the saved state.
    saved = win::SaveDC(dc);
    win::IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  }
  draw_holder(dc, dest, transparency, !(draw_flags & IMAGE_DRAW_NO_BACKGROUND));
  if (saved) {
    const int mode = win::GetStretchBltMode(dc);
    win::RestoreDC(dc, saved);
    win::SetStretchBltMode(dc, mode);
  }
  return 0;
}

// The rectangle has the picture's own size, so draw_holder copies without stretching and the DC's
// stretch mode plays no part.
int image::copyto(win::HDC dc) {
  draw_holder(dc, win::RECT{0, 0, width, height}, false, true);
  return 0;
}

int image::drawtodevice(win::HDC dc, int x, int y, int w, int h) {
  // The image's own `dib` block serves as scratch here and is released before the return.
  // export_dib returns the height on success, so only a negative result is an error.
  int result = export_dib(&dib);
  if (result < 0) return result;
  const uint8_t* p = block_bytes(&dib);
  const int old = win::SetStretchBltMode(dc, win::HALFTONE);
  // A 32-bit packed DIB has no colour table, so its pixels start right after the info header.
  const int lines = win::StretchDIBits(dc, x, y, w, h, 0, 0, width, height, p + INFO_HEADER_SIZE,
                                       reinterpret_cast<const win::BITMAPINFO*>(p), win::DIB_RGB_COLORS, win::SRCCOPY);
  win::SetStretchBltMode(dc, old);
  const int code = static_cast<int>(win_error::get_last() & 0xFFFF);
  release_block(&dib);
  return lines < height ? (ERROR_WINDOWS_API | code) : 0;
}

// The picture drawn at its own size without transparency (its background
// colour or white behind it), read back as top-down 0xAARRGGBB pixels.
int image::render_32(uint32_t* pixels, bool transparency) {
  // `pixels` must have room for width x height values.
  if (!bitmap || !bitmap->hbitmap) return ERROR_SOFT;
  win::BITMAPINFO info{};
  info.bmiHeader.biSize = INFO_HEADER_SIZE;
  info.bmiHeader.biWidth = width;
  // A negative height asks for top-down rows, so pixels[0] is the top left corner.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  // Without transparency the main bitmap, which is opaque, covers whatever
  // would be drawn behind it: its own pixels are the rendering.
  win::BITMAP own{};
  if (!transparency && win::GetObjectA(bitmap->hbitmap, sizeof own, &own) && own.bmWidth == width &&
      own.bmHeight == height) {
    win::HDC screen = win::GetDC(nullptr);
    const int lines = win::GetDIBits(screen, bitmap->hbitmap, 0, static_cast<UINT>(height), pixels, &info,
                                     win::DIB_RGB_COLORS);
    win::ReleaseDC(nullptr, screen);
    if (lines == height) {
      // The fourth byte read back is no dependable alpha, so it is set to opaque: 0x00123456
      // becomes 0xFF123456.
      for (int64_t i = 0, n = int64_t(width) * height; i < n; ++i) pixels[i] |= 0xFF000000u;
      return 0;
    }
  }
  win::HDC screen = win::GetDC(nullptr);
  // Made from the screen DC, since a new memory DC holds a monochrome bitmap and would give a
  // monochrome target.
  win::HBITMAP target = win::CreateCompatibleBitmap(screen, width, height);
  win::ReleaseDC(nullptr, screen);
  if (!target) return ERROR_WINDOWS_API | static_cast<int>(win_error::get_last() & 0xFFFF);
  int lines = 0;
  {
    selected_bitmap work(target);
    if (transparency) {
      // drawto fills nothing behind a transparent picture that has no background colour, and a new
      // bitmap's content is undefined, so the white must be laid down here.
      fill(work.dc, win::RECT{0, 0, width, height},
           (flags & IMAGE_BACKGROUND) ? key_color(background_color) : 0xFFFFFF);
      drawto(work.dc, win::RECT{0, 0, width, height}, win::RECT{}, IMAGE_DRAW_KEEP_ASPECT | IMAGE_DRAW_TRANSPARENCY);
    } else {
      copyto(work.dc);
    }
    lines = win::GetDIBits(work.dc, target, 0, static_cast<UINT>(height), pixels, &info, win::DIB_RGB_COLORS);
  }
  // Read before DeleteObject, which could replace the error.
  const int code = static_cast<int>(win_error::get_last() & 0xFFFF);
  win::DeleteObject(target);
  return lines < height ? (ERROR_WINDOWS_API | (code ? code : int(win_error::not_enough_memory))) : 0;
}
