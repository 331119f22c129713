// ExtFloodFill over the bitmap of a memory DC: the pixels are read once,
// the connected area found a row span at a time, and each span filled with
// the DC's brush through FillRect, so brush, clip and mapping apply as to
// any fill.
#include "Platform/win/flood_fill.h"

#include <cstdint>
#include <vector>

#include "Platform/win/metafile_recorder.h"

namespace win {

namespace {

struct span {
  int y, left, right;  // right exclusive
};

}  // namespace

BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type) {
  if (type != FLOODFILLBORDER && type != FLOODFILLSURFACE) return FALSE;
  if (detail::recorder_of(hdc)) return detail::emf_flood_fill(hdc, x, y, color, type);
  HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(hdc, OBJ_BITMAP));
  BITMAP info{};
  if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0)
    return FALSE;
  const int w = info.bmWidth, h = info.bmHeight;
  // The start in device pixels, and the logical offset of device (0, 0).
  POINT start{x, y}, origin{0, 0};
  LPtoDP(hdc, &start, 1);
  DPtoLP(hdc, &origin, 1);
  if (start.x < 0 || start.y < 0 || start.x >= w || start.y >= h) return FALSE;
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof header.bmiHeader;
  header.bmiHeader.biWidth = w;
  header.bmiHeader.biHeight = -h;
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 32;
  header.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  if (GetDIBits(hdc, bitmap, 0, static_cast<UINT>(h), pixels.data(), &header, DIB_RGB_COLORS) == 0) return FALSE;
  const uint32_t key = ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
  auto inside = [&](int px, int py) {
    const bool same = (pixels[static_cast<size_t>(py) * w + px] & 0xFFFFFF) == key;
    return type == FLOODFILLSURFACE ? same : !same;
  };
  if (!inside(start.x, start.y)) return FALSE;
  // Spans of the area, row by row, each pixel taken once.
  std::vector<uint8_t> taken(pixels.size(), 0);
  std::vector<span> spans;
  std::vector<POINT> seeds{start};
  while (!seeds.empty()) {
    const POINT s = seeds.back();
    seeds.pop_back();
    if (taken[static_cast<size_t>(s.y) * w + s.x] || !inside(s.x, s.y)) continue;
    int left = s.x, right = s.x + 1;
    while (left > 0 && !taken[static_cast<size_t>(s.y) * w + left - 1] && inside(left - 1, s.y)) --left;
    while (right < w && !taken[static_cast<size_t>(s.y) * w + right] && inside(right, s.y)) ++right;
    for (int i = left; i < right; ++i) taken[static_cast<size_t>(s.y) * w + i] = 1;
    spans.push_back({s.y, left, right});
    for (int dy : {-1, 1}) {
      const int ny = s.y + dy;
      if (ny < 0 || ny >= h) continue;
      for (int i = left; i < right; ++i)
        if (!taken[static_cast<size_t>(ny) * w + i] && inside(i, ny)) {
          seeds.push_back(POINT{i, ny});
          while (i + 1 < right && inside(i + 1, ny)) ++i;
        }
    }
  }
  HBRUSH brush = static_cast<HBRUSH>(GetCurrentObject(hdc, OBJ_BRUSH));
  if (brush == nullptr) return FALSE;
  for (const span& s : spans) {
    const RECT row{s.left + origin.x, s.y + origin.y, s.right + origin.x, s.y + 1 + origin.y};
    FillRect(hdc, &row, brush);
  }
  return TRUE;
}

}  // namespace win
