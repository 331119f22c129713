// gdi_object's images: packed DIBs drawn plain, through a mask or as a
// colour through a one-bit stencil; bitmaps drawn with a transparent colour
// or greyed; copies between and within DCs.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "FrameWork/Support/ui/gdi_object_detail.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// A packed DIB as the drawing calls take it: a whole bitmap file in memory.
// The header sits 14 bytes into the file, off the alignment its fields
// need, so the header and colour table are copied out before use.
struct packed_dib {
  static constexpr uint32_t FILE_HEADER_SIZE = 14;
  static constexpr uint32_t LARGEST_HEADER = 124 + 256 * 4 + 12;  // V5 header, colours, masks
  std::vector<uint32_t> header;
  BITMAPINFO* info = nullptr;
  const BYTE* bits = nullptr;
  int width = 0;
  int height = 0;  // as the header holds it (negative: top-down)
  bool read(BYTE* file) {
    if (!file) return false;
    uint32_t offset = file[10] | (file[11] << 8) | (file[12] << 16) | (uint32_t{file[13]} << 24);
    if (offset < FILE_HEADER_SIZE + sizeof(BITMAPINFOHEADER)) return false;
    const uint32_t size = std::min(offset - FILE_HEADER_SIZE, LARGEST_HEADER);
    header.assign((std::max<size_t>(size, sizeof(BITMAPINFO)) + 3) / 4, 0);
    std::memcpy(header.data(), file + FILE_HEADER_SIZE, size);
    info = reinterpret_cast<BITMAPINFO*>(header.data());
    bits = file + offset;
    width = info->bmiHeader.biWidth;
    height = info->bmiHeader.biHeight;
    return true;
  }
  // Stretches the whole image onto a DC; `upside_down` negates the header's
  // height for the call (and restores it).
  void stretch(HDC dc, int w, int h, bool upside_down, DWORD rop) {
    LONG saved = info->bmiHeader.biHeight;
    if (upside_down) info->bmiHeader.biHeight = -saved;
    StretchDIBits(dc, 0, 0, w, h, 0, 0, width, std::abs(height), bits, info, DIB_RGB_COLORS, rop);
    info->bmiHeader.biHeight = saved;
  }
};

// Memory DCs and bitmaps made for one drawing call, freed together.
struct scratch {
  std::vector<HDC> dcs;
  std::vector<HBITMAP> bitmaps;
  HDC add_dc(HDC like) {
    HDC dc = CreateCompatibleDC(like);
    if (dc) dcs.push_back(dc);
    return dc;
  }
  HBITMAP add_bitmap(HDC into, HBITMAP bitmap) {
    if (!bitmap) return nullptr;
    bitmaps.push_back(bitmap);
    SelectObject(into, bitmap);
    return bitmap;
  }
  ~scratch() {
    for (HDC dc : dcs) {
      SelectObject(dc, theme::getstockbmp());
      DeleteDC(dc);
    }
    for (HBITMAP b : bitmaps) DeleteObject(b);
  }
};

// Runs `draw` on the DC with device pixels as its units, then restores the
// DC's mapping.
template <typename Draw>
void in_device_pixels(HDC dc, Draw draw) {
  int saved = SaveDC(dc);
  SetGraphicsMode(dc, GM_ADVANCED);
  ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
  SetGraphicsMode(dc, GM_COMPATIBLE);
  SetMapMode(dc, MM_TEXT);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  draw();
  RestoreDC(dc, saved);
}

// The device rectangle of two logical corners, ordered.
RECT device_rect(HDC dc, int left, int top, int right, int bottom) {
  POINT p[2] = {{left, top}, {right, bottom}};
  LPtoDP(dc, p, 2);
  return RECT{std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x), std::max(p[0].y, p[1].y)};
}

}  // namespace

int gdi_object::device_size(int w, int h, SIZE* out) {
  // Two decimal places: a hundred times the size is converted, then divided
  // back with the remainder rounding up.
  w = std::clamp(w, -20000000, 20000000);
  h = std::clamp(h, -20000000, 20000000);
  POINT p[2] = {{0, 0}, {w * 100, h * 100}};
  LPtoDP(hdc, p, 2);
  int dx = std::abs(p[1].x - p[0].x), dy = std::abs(p[1].y - p[0].y);
  out->cx = (dx + 99) / 100;
  out->cy = (dy + 99) / 100;
  return out->cx > 0 && out->cy > 0 ? 0 : ERROR_PARAMETER;
}

void gdi_object::copy_mapping(HDC to) {
  SetMapMode(to, GetMapMode(hdc));
  SIZE window_ext{}, viewport_ext{};
  GetWindowExtEx(hdc, &window_ext);
  GetViewportExtEx(hdc, &viewport_ext);
  SetWindowExtEx(to, window_ext.cx, window_ext.cy, nullptr);
  SetViewportExtEx(to, viewport_ext.cx, viewport_ext.cy, nullptr);
}

int gdi_object::draw_dibits(BYTE* dib, int x, int y, int w, int h, int src_x, int src_y, int src_width,
                            int src_height) {
  packed_dib image;
  if (!image.read(dib)) return 0;
  if (src_width == -1) src_width = image.width;
  if (src_height == -1) src_height = std::abs(image.height);
  StretchDIBits(hdc, x - origin_x, y - origin_y, w, h, src_x, src_y, src_width, src_height, image.bits, image.info,
                DIB_RGB_COLORS, SRCCOPY);
  return 0;
}

// The image goes where the mask allows, over what the DC already shows. The
// three layers are put together in device pixels, so that the result is the
// same in every mapping mode.
int gdi_object::draw_dibits_masked(BYTE* dib, int x, int y, int w, int h, BYTE* mask, bool mask_flag) {
  packed_dib image, stencil;
  if (!image.read(dib) || !stencil.read(mask)) return ERROR_PARAMETER;
  SIZE size{};
  if (device_size(w, h, &size) != 0) return 0;
  scratch s;
  HDC mask_dc = s.add_dc(hdc), image_dc = s.add_dc(hdc), work_dc = s.add_dc(hdc);
  if (!mask_dc || !image_dc || !work_dc) return gdi_windows_error();
  HDC screen = GetDC(nullptr);
  bool made = s.add_bitmap(mask_dc, CreateBitmap(size.cx, size.cy, 1, 1, nullptr)) &&
              s.add_bitmap(image_dc, CreateCompatibleBitmap(screen, size.cx, size.cy)) &&
              s.add_bitmap(work_dc, CreateCompatibleBitmap(screen, size.cx, size.cy));
  ReleaseDC(nullptr, screen);
  if (!made) return gdi_windows_error();
  bool upside_down = h >= 0;
  SetStretchBltMode(image_dc, HALFTONE);
  image.stretch(image_dc, size.cx, size.cy, upside_down, SRCCOPY);
  SetStretchBltMode(mask_dc, mask_flag ? BLACKONWHITE : WHITEONBLACK);
  stencil.stretch(mask_dc, size.cx, size.cy, upside_down, mask_flag ? SRCCOPY : NOTSRCCOPY);
  int left = x - origin_x, top = y + (h >= 0 ? h : 0) - origin_y;
  RECT target = device_rect(hdc, left, top, left + w, top - std::abs(h));
  int tw = target.right - target.left, th = target.bottom - target.top;
  in_device_pixels(hdc, [&] { BitBlt(work_dc, 0, 0, tw, th, hdc, target.left, target.top, SRCCOPY); });
  BitBlt(work_dc, 0, 0, tw, th, mask_dc, 0, 0, SRCAND);
  // The mask again, inverted, cuts the image to the allowed part.
  SetStretchBltMode(mask_dc, mask_flag ? WHITEONBLACK : BLACKONWHITE);
  stencil.stretch(mask_dc, size.cx, size.cy, upside_down, mask_flag ? NOTSRCCOPY : SRCCOPY);
  BitBlt(image_dc, 0, 0, tw, th, mask_dc, 0, 0, SRCAND);
  BitBlt(work_dc, 0, 0, tw, th, image_dc, 0, 0, SRCPAINT);
  in_device_pixels(hdc, [&] { BitBlt(hdc, target.left, target.top, tw, th, work_dc, 0, 0, SRCCOPY); });
  return 0;
}

int gdi_object::draw_stencil_mask(BYTE* mask, int x, int y, int w, int h, COLORREF color, bool flag) {
  packed_dib stencil;
  if (!stencil.read(mask)) return ERROR_PARAMETER;
  SIZE size{};
  if (device_size(w, h, &size) != 0) return 0;
  scratch s;
  HDC stencil_dc = s.add_dc(hdc);
  if (!stencil_dc) return gdi_windows_error();
  HBITMAP bits = s.add_bitmap(stencil_dc, CreateBitmap(size.cx, size.cy, 1, 1, nullptr));
  if (!bits) return gdi_windows_error();
  SetStretchBltMode(stencil_dc, flag ? WHITEONBLACK : BLACKONWHITE);
  stencil.stretch(stencil_dc, size.cx, size.cy, h >= 0, SRCCOPY);
  // The stencil must not be selected while MaskBlt reads it.
  SelectObject(stencil_dc, theme::getstockbmp());
  HBRUSH brush = CreateSolidBrush(color);
  HGDIOBJ previous = SelectObject(hdc, brush);
  int left = x - origin_x, top = y + (h >= 0 ? h : 0) - origin_y;
  int passed = h < 0 ? h : -h;
  RECT target = device_rect(hdc, left, top, left + w, top + passed);
  in_device_pixels(hdc, [&] {
    MaskBlt(hdc, target.left, target.top, target.right - target.left, target.bottom - target.top, hdc, target.left,
            target.top, bits, 0, 0, flag ? 0xCCF00021u : 0xF0CC0020u);
  });
  SelectObject(hdc, previous);
  DeleteObject(brush);
  return 0;
}

int gdi_object::draw_transparent_bitmap(HBITMAP bitmap, int x, int y, COLORREF color) {
  int bh = 0, bw = 0;
  if (get_bitmap_size(bitmap, &bh, &bw) != 0) return ERROR_WINDOWS_API;
  scratch s;
  HDC memory = s.add_dc(hdc);
  if (!memory) return gdi_windows_error();
  SelectObject(memory, bitmap);
  if (color & 0xFF000000u) color = GetPixel(memory, 0, 0);
  copy_mapping(memory);
  POINT corners[2] = {{0, 0}, {bw, bh}};
  DPtoLP(memory, corners, 2);
  int lw = corners[1].x - corners[0].x, lh = corners[1].y - corners[0].y;
  TransparentBlt(hdc, x, y, lw, lh, memory, 0, 0, lw, lh, color);
  return 0;
}

int gdi_object::draw_bitmap(HBITMAP, int, int) { return 0; }

int gdi_object::get_bitmap_size(HBITMAP bitmap, int* h, int* w) {
  BITMAP info{};
  if (GetObjectA(bitmap, sizeof info, &info) != static_cast<int>(sizeof info)) return gdi_windows_error();
  if (h) *h = info.bmHeight;
  if (w) *w = info.bmWidth;
  return 0;
}

HBITMAP gdi_object::create_grayed_bitmap(HBITMAP bitmap, COLORREF keep) {
  int h = 0, w = 0;
  if (get_bitmap_size(bitmap, &h, &w) != 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  HDC screen = GetDC(nullptr);
  HBITMAP grey = CreateCompatibleBitmap(screen, w, h);
  if (grey && GetDIBits(screen, bitmap, 0, static_cast<UINT>(h), pixels.data(), &info, DIB_RGB_COLORS) == h) {
    // Pixels are 0x00RRGGBB words here; COLORREFs are 0x00BBGGRR.
    auto as_colorref = [](uint32_t p) { return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16); };
    if ((keep & 0xFF000000u) && !pixels.empty()) keep = as_colorref(pixels[0]);
    for (uint32_t& p : pixels) {
      if (as_colorref(p) == (keep & 0xFFFFFF)) continue;
      uint32_t g = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
      p = (p & 0xFF000000u) | (g << 16) | (g << 8) | g;
    }
    SetDIBits(screen, grey, 0, static_cast<UINT>(h), pixels.data(), &info, DIB_RGB_COLORS);
  } else if (grey) {
    DeleteObject(grey);
    grey = nullptr;
  }
  ReleaseDC(nullptr, screen);
  return grey;
}

int gdi_object::copy_region(int sx, int sy, int w, int h, int dx, int dy, DWORD rop) {
  return copy_region(hdc, sx, sy, w, h, hdc, dx, dy, rop);
}

int gdi_object::copy_region(HDC source, int sx, int sy, int w, int h, int dx, int dy, DWORD rop) {
  return copy_region(source, sx, sy, w, h, hdc, dx, dy, rop);
}

int gdi_object::copy_region(HDC source, int sx, int sy, int w, int h, HDC target, int dx, int dy, DWORD rop) {
  BitBlt(target, dx, dy, w, h, source, sx, sy, rop ? rop : SRCCOPY);
  return 0;
}

int gdi_object::modify_region(int x, int y, int w, int h, DWORD rop) {
  BitBlt(hdc, x, y, w, h, hdc, x, y, rop ? rop : DSTINVERT);
  return 0;
}
