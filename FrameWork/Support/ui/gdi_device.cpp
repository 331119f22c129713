// The measuring context and the bitmap helpers.
#include "FrameWork/Support/ui/gdi_device.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "FrameWork/Support/strings/unicode.h"
#include "Platform/win/window.h"

using namespace win;

// Measures text on a window's DC that is kept between calls, and draws bitmaps with one colour
// left out. get_context must come first, then select_font, which also loads the metrics; the
// measuring methods read that DC, and the line methods take their height from tmHeight. Moving to
// another window releases the DC and forgets the font, so it has to be selected again. The
// functions in `drawing` share no state with the class.
gdi_device::~gdi_device() { release(); }

HDC gdi_device::get_context(HWND window) {
  if (hdc && window_known_ && hwnd == window) return hdc;
  release();
  hdc = GetDC(window);
  hwnd = window;
  window_known_ = hdc != nullptr;
  return hdc;
}

// The first font must go back in before the DC is released. Clearing `font` matters too:
// select_font skips a handle it believes is already selected.
void gdi_device::release() {
  if (hdc && saved_font) SelectObject(hdc, saved_font);
  saved_font = nullptr;
  font = nullptr;
  if (hdc) {
    // A DC taken for the screen (no window) is given back with ReleaseDC as
    // well: it came from GetDC.
    ReleaseDC(hwnd, hdc);
  }
  hdc = nullptr;
  hwnd = nullptr;
  window_known_ = false;
}

int gdi_device::select_font(HFONT f) {
  if (f == font) return 0;
  HGDIOBJ previous = SelectObject(hdc, f);
  if (!saved_font) saved_font = previous;
  font = f;
  return text_refresh_metrics();
}

int gdi_device::text_refresh_metrics() {
  GetTextMetricsA(hdc, &metrics);
  return 0;
}

int gdi_device::measure_text_height() {
  SIZE size{};
  GetTextExtentPoint32A(hdc, "|", 1, &size);
  return size.cy;
}

int gdi_device::measure_text_width(const char* text, int length) {
  if (!text) return 0;
  if (length < 0) length = static_cast<int>(std::strlen(text));
  SIZE size{};
  GetTextExtentPoint32A(hdc, text, length, &size);
  return size.cx;
}

int gdi_device::measure_text_width(const char16_t* text, int length) {
  if (!text) return 0;
  if (length < 0) {
    length = 0;
    while (text[length]) ++length;
  }
  SIZE size{};
  GetTextExtentPoint32W(hdc, text, length, &size);
  return size.cx;
}

// Converts to UTF-16 and measures at most 4096 units. The buffer starts zeroed, so after a
// conversion error the count runs up to the first zero unit.
int gdi_device::measure_text_width_utf(const char* text, int length) {
  if (!text) return 0;
  if (length < 0) length = static_cast<int>(std::strlen(text));
  std::vector<char16_t> wide(4096 + 2, 0);
  int units = unicode::utf_8_to_unicode(text, length, wide.data(), static_cast<int>(wide.size()));
  if (units < 0) {  // a conversion error: what was converted
    units = 0;
    while (units < static_cast<int>(wide.size()) && wide[units]) ++units;
  }
  return measure_text_width(wide.data(), std::min(units, 4096));
}

int gdi_device::measure_line(const char* text, int length, bool utf8) {
  return utf8 ? measure_text_width_utf(text, length) : measure_text_width(text, length);
}

// Null or empty text still counts as one line, tmHeight high and 0 wide. The text "ab", CR, LF,
// "cd" counts 3, because the line feed closes an empty line after the carriage return.
int gdi_device::measure_text_lines(const char* text, gdi_wrap_s* wrap) {
  int lines = 1, widest = 0, start = 0;
  auto line_is_utf8 = [&](int from, int to) {
    // Judged line by line: only a line with a byte of 0x80 or more takes the UTF-8 route, and only
    // when the flag is set.
    if (!(device_flags & TEXT_MAY_BE_UTF8)) return false;
    for (int i = from; i < to; ++i)
      if (static_cast<unsigned char>(text[i]) >= 0x80) return true;
    return false;
  };
  int i = 0;
  for (; text && text[i]; ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    if (i > start) widest = std::max(widest, measure_line(text + start, i - start, line_is_utf8(start, i)));
    ++lines;
    start = i + 1;
  }
  if (i > start) widest = std::max(widest, measure_line(text + start, i - start, line_is_utf8(start, i)));
  if (wrap) *wrap = gdi_wrap_s{lines * metrics.tmHeight, widest, lines};
  return lines * metrics.tmHeight;
}

// Keeps the latest possible break in `candidate` and turns it into a line feed when the text up to
// a later space is too wide. With every character 1 wide and a width of 10, "aaaa bbbb cccc dddd"
// sets candidates at 4 and 9, measures 14 at the next space, breaks at 9 and ends with 2 lines,
// the wider being 9. The length of the text does not change.
int gdi_device::measure_text_and_wrap(char* text, int width, gdi_wrap_s* wrap) {
  int lines = 1, widest = 0, start = 0, candidate = -1;
  bool utf8 = false;
  int i = 0;
  for (; text && text[i]; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80 && (device_flags & TEXT_MAY_BE_UTF8)) utf8 = true;
    if (c == ' ') {
      // A space at the start of a line is no break point; breaking there would make an empty line.
      if (i == start) continue;
      int w = measure_line(text + start, i - start, utf8);
      // With no earlier space to break at, the text is accepted however wide it is.
      if (w <= width || candidate < 0) {
        candidate = i;
        widest = std::max(widest, w);
      } else {
        text[candidate] = '\n';
        start = candidate + 1;
        candidate = -1;
        utf8 = false;
        ++lines;
      }
    } else if (c == '\r') {
      start = i + 1;
      candidate = -1;
      ++lines;
    }
  }
  if (i > start) {
    int w = measure_line(text + start, i - start, utf8);
    if (w > width && candidate >= 0) {
      text[candidate] = '\n';
      ++lines;
    }
    widest = std::max(widest, w);
  }
  if (wrap) *wrap = gdi_wrap_s{lines * metrics.tmHeight, widest, lines};
  return lines * metrics.tmHeight;
}

namespace drawing {

// Makes a device-dependent bitmap like the DC's own, not a DIB. The caller deletes it; on a failed
// creation `bitmap` receives null and the result is the Windows error with the top bit set.
int create_dib_sys(HDC hdc, int width, int height, HBITMAP* bitmap) {
  if (!bitmap) return static_cast<int>(0x80000000u | ERROR_INVALID_PARAMETER);
  *bitmap = CreateCompatibleBitmap(hdc, width, height);
  return *bitmap ? 0 : static_cast<int>(0x80000000u | GetLastError());
}

// The pixels belong to the bitmap and go when it is deleted. A width of 5 gives 15 bytes of colour
// in rows of 16.
int create_dib_user(HDC hdc, int width, int height, HBITMAP* bitmap, void** bits) {
  if (!bitmap) return static_cast<int>(0x80000000u | ERROR_INVALID_PARAMETER);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  *bitmap = CreateDIBSection(hdc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
  return *bitmap ? 0 : static_cast<int>(0x80000000u | GetLastError());
}

// Builds a mask of the transparent colour, blacks out the image's shape in a copy of the target
// and the transparent area in the source, then joins the two, so the target itself is written
// once.
int draw_transparent_dc(HDC target, HDC source, int x, int y, int height, int width, COLORREF transparent) {
  HDC mask_dc = CreateCompatibleDC(target), inverse_dc = CreateCompatibleDC(target);
  HDC work_dc = CreateCompatibleDC(target), saved_dc = CreateCompatibleDC(target);
  HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr), inverse = CreateBitmap(width, height, 1, 1, nullptr);
  HBITMAP work = CreateCompatibleBitmap(target, width, height), saved = CreateCompatibleBitmap(target, width, height);
  HGDIOBJ old_mask = SelectObject(mask_dc, mask), old_inverse = SelectObject(inverse_dc, inverse);
  HGDIOBJ old_work = SelectObject(work_dc, work), old_saved = SelectObject(saved_dc, saved);
  SetMapMode(source, GetMapMode(target));
  // The source is drawn on below, so its pixels are kept here and put back at the end.
  BitBlt(saved_dc, 0, 0, width, height, source, 0, 0, SRCCOPY);
  // 0xFFFFFFFF stands for the colour of the top left pixel.
  if (transparent == 0xFFFFFFFFu) transparent = GetPixel(source, 0, 0);
  COLORREF old_bk = SetBkColor(source, transparent);
  // Copying colour to one bit turns pixels of the background colour white and the others black, so
  // the mask is white where the target shows through.
  BitBlt(mask_dc, 0, 0, width, height, source, 0, 0, SRCCOPY);
  SetBkColor(source, old_bk);
  BitBlt(inverse_dc, 0, 0, width, height, mask_dc, 0, 0, NOTSRCCOPY);
  // One-bit sources become colour through the target's text (black) and
  // background (white) colours.
  COLORREF old_text = SetTextColor(work_dc, RGB(0, 0, 0));
  SetBkColor(work_dc, RGB(255, 255, 255));
  COLORREF source_text = SetTextColor(source, RGB(0, 0, 0));
  COLORREF source_bk = SetBkColor(source, RGB(255, 255, 255));
  BitBlt(work_dc, 0, 0, width, height, target, x, y, SRCCOPY);
  BitBlt(work_dc, 0, 0, width, height, mask_dc, 0, 0, SRCAND);
  BitBlt(source, 0, 0, width, height, inverse_dc, 0, 0, SRCAND);
  BitBlt(work_dc, 0, 0, width, height, source, 0, 0, SRCPAINT);
  BitBlt(target, x, y, width, height, work_dc, 0, 0, SRCCOPY);
  BitBlt(source, 0, 0, width, height, saved_dc, 0, 0, SRCCOPY);
  SetTextColor(work_dc, old_text);
  SetTextColor(source, source_text);
  SetBkColor(source, source_bk);
  // GDI will not delete a bitmap that is still selected, so the first objects go back in before
  // the deletes.
  SelectObject(mask_dc, old_mask);
  SelectObject(inverse_dc, old_inverse);
  SelectObject(work_dc, old_work);
  SelectObject(saved_dc, old_saved);
  for (HGDIOBJ object : {mask, inverse, work, saved}) DeleteObject(object);
  for (HDC dc : {mask_dc, inverse_dc, work_dc, saved_dc}) DeleteDC(dc);
  return 0;
}

int draw_transparent_bmp(HDC hdc, HBITMAP bitmap, int x, int y, int height, int width, COLORREF transparent) {
  HDC source = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(source, bitmap);
  draw_transparent_dc(hdc, source, x, y, height, width, transparent);
  SelectObject(source, old);
  DeleteDC(source);
  return 0;
}

int draw_transparent_bmp(HDC hdc, HBITMAP bitmap, int x, int y, int height, int width, int src_x, int src_y,
                         int src_height, int src_width, COLORREF transparent) {
  HDC source = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(source, bitmap);
  TransparentBlt(hdc, x, y, width, height, source, src_x, src_y, src_width, src_height, transparent);
  SelectObject(source, old);
  DeleteDC(source);
  return 0;
}

int colorref_to_brightness(COLORREF color) {
  // Green weighs most: pure red gives 76.245, cut to 76, and pure green 149.685, cut to 149.
  double value = 0.299 * GetRValue(color) + 0.587 * GetGValue(color) + 0.114 * GetBValue(color);
  return static_cast<int>(value) & 0xFF;
}

}  // namespace drawing
