// Fonts and text: font objects, measuring (extents, fits, metrics), drawing
// with TextOut, ExtTextOut and DrawText. Glyphs come from the back end.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>
#include <utility>
#include <vector>

#include "Platform/win/backend.h"
#include "Platform/win/gdi.h"
#include "Platform/win/gdi_detail.h"
#include "Platform/win/gdi_widths.h"
#include "Platform/win/metafile_recorder.h"
#include "Platform/win/window.h"

namespace win {

using namespace detail;

namespace {

// Windows-1252 bytes 0x80 to 0x9F; every other byte is its own code point.
constexpr char16_t cp1252_high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Gives one UTF-16 unit for one byte, so indexes into the result match the caller's bytes. The
// length must not be negative; with length 0 the pointer isn't read and may be null.
std::u16string wide(const char* text, int length) {
  std::u16string out;
  out.reserve(length);
  for (int i = 0; i < length; ++i) {
    auto c = static_cast<uint8_t>(text[i]);
    // Byte 0x80 takes entry 0 and becomes 0x20AC, while 0xE9 lies past the table's range and stays
    // 0x00E9.
    out.push_back(c >= 0x80 && c < 0xA0 ? cp1252_high[c - 0x80] : static_cast<char16_t>(c));
  }
  return out;
}

// The DC's font with its height in device pixels.
bool device_font(dc_record& dc, LOGFONTA* out) {
  auto font = dc_font(dc);
  if (!font) return false;
  *out = font->logfont;
  // The default is set before scaling, so a height of 0 follows the DC's mapping as an explicit
  // -16 would.
  if (out->lfHeight == 0) out->lfHeight = -16;
  // The magnitude is scaled on its own and the sign put back after, because in GDI a negative
  // height means the character height and a positive one the cell height. A tiny scaled height
  // ends at 1 or -1 and not at 0, which would ask for a default size.
  int device = device_length_y(dc.state, std::abs(out->lfHeight));
  out->lfHeight = out->lfHeight < 0 ? -std::max(device, 1) : std::max(device, 1);
  out->lfWidth = device_length_x(dc.state, out->lfWidth);
  return true;
}

// Both members are in device pixels. The advances are running extents, not single widths:
// advances[i] reaches from the start of the text through unit i.
struct measured {
  std::vector<int> advances;
  SIZE size{0, 0};
};

// The advances are sized before the back end is called, as it gets a bare pointer to fill, one
// entry per UTF-16 unit. Without a back end or a font, the output is left as it was.
bool measure(dc_record& dc, const std::u16string& text, measured* out) {
  text_backend* backend = load_text_backend();
  LOGFONTA font;
  if (!backend || !device_font(dc, &font)) return false;
  out->advances.assign(text.size(), 0);
  return backend->measure(font, text.data(), static_cast<int>(text.size()), out->advances.data(), &out->size);
}

// A device length back in logical units.
int logical_x(const dc_state& s, int device) {
  // MM_TEXT maps one to one, and a zero viewport extent would divide by zero below.
  if (s.map_mode == MM_TEXT || s.viewport_ext.cx == 0) return device;
  // With a window extent of 1000 over a viewport of 500, 30 pixels become 60 units. The product is
  // taken in 64 bits, the signs of flipped axes are dropped since this is a length, and fractions
  // are cut off.
  return static_cast<int>(static_cast<int64_t>(device) * std::abs(s.window_ext.cx) / std::abs(s.viewport_ext.cx));
}
// Kept apart from the horizontal conversion because a mapping may scale the two axes differently.
int logical_y(const dc_state& s, int device) {
  if (s.map_mode == MM_TEXT || s.viewport_ext.cy == 0) return device;
  return static_cast<int>(static_cast<int64_t>(device) * std::abs(s.window_ext.cy) / std::abs(s.viewport_ext.cy));
}

// Draws one line at a device point (top-left of its cell) within a device
// clip; `known` is the line's size where the caller has measured it already.
bool draw_line_of_text(dc_record& dc, POINT at, const std::u16string& text, const RECT* clip_device, bool opaque_box,
                       const SIZE* known = nullptr) {
  text_backend* backend = load_text_backend();
  LOGFONTA font;
  if (!backend || !device_font(dc, &font)) return false;
  auto bitmap = dc_bitmap(dc);
  if (!bitmap) return false;
  measured m;
  // With a known size the advances stay empty, which is fine here as the rest of the function
  // reads just the size.
  if (known) m.size = *known;
  else if (!measure(dc, text, &m)) return false;
  // Zeroed first, since the result of the metrics call isn't checked and the ascent is read below.
  TEXTMETRICA tm{};
  backend->metrics(font, &tm);
  UINT align = dc.state.text_align;
  if ((align & TA_CENTER) == TA_CENTER) at.x -= m.size.cx / 2;
  else if (align & TA_RIGHT) at.x -= m.size.cx;
  // The same holds vertically: TA_BASELINE includes the bit of TA_BOTTOM. After this step the
  // point is the top-left of the cell, whichever alignment was set.
  if ((align & TA_BASELINE) == TA_BASELINE) at.y -= tm.tmAscent;
  else if (align & TA_BOTTOM) at.y -= m.size.cy;
  RECT box{at.x, at.y, at.x + m.size.cx, at.y + m.size.cy};
  // The visible part may be several rectangles. The whole line is drawn once for each one it may
  // touch, at the same origin, and the cut keeps each pass inside its own rectangle.
  for (const RECT& area : drawable_area(dc, *bitmap)) {
    RECT cut = area;
    if (clip_device && !IntersectRect(&cut, &cut, clip_device)) continue;
    if (opaque_box) {
      // The background is filled before the glyphs go on top. Rows are addressed directly in the
      // bitmap, so this relies on the drawable areas lying within its bounds.
      RECT fill;
      if (IntersectRect(&fill, &box, &cut))
        for (int y = fill.top; y < fill.bottom; ++y)
          std::fill(bitmap->data() + static_cast<size_t>(y) * bitmap->width + fill.left,
                    bitmap->data() + static_cast<size_t>(y) * bitmap->width + fill.right, to_pixel(dc.state.bk_color));
    }
    backend->draw(font, bitmap->data(), bitmap->width, bitmap->height, cut, at.x, at.y, text.data(),
                  static_cast<int>(text.size()), dc.state.text_color);
  }
  // A window's pixels have changed, so the window back end is told, by way of the root window. A
  // memory DC needs no such notice.
  if (dc.kind == dc_kind::window)
    if (window_backend* windows = current_window_backend()) windows->surface_changed(GetAncestor(dc.hwnd, GA_ROOT));
  return true;
}

// One line of DrawText with its size in device pixels.
struct text_line {
  // Owned by the line, so pieces cut from a longer text stay valid while that text is shortened.
  std::u16string text;
  SIZE size{0, 0};
};

// A failure to measure isn't reported: without a back end or font the size stays 0 by 0, and the
// line still counts towards the height.
text_line measured_line(dc_record& dc, std::u16string text) {
  measured m;
  measure(dc, text, &m);
  return text_line{std::move(text), m.size};
}

// Breaks text into lines for DrawText: at line ends always, and with word
// wrapping at the last space that lets the line fit. Each line is measured
// once; a wrapped piece takes its width from the advances of its line.
std::vector<text_line> break_lines(dc_record& dc, const std::u16string& text, int width, bool wrap, bool single) {
  std::vector<text_line> lines;
  // Line ends are dropped, not turned into spaces: "a", CR, LF, "b" gives "ab". Exactly one line
  // comes back, even for empty text, and the width plays no part.
  if (single) {
    std::u16string one;
    for (char16_t c : text)
      if (c != u'\r' && c != u'\n') one.push_back(c);
    lines.push_back(measured_line(dc, std::move(one)));
    return lines;
  }
  size_t start = 0;
  // The test includes the end position, where substr is still valid and gives an empty string.
  // Text that ends in a line end thus gets one more pass for the empty piece after it.
  while (start <= text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    std::u16string line = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    if (!wrap) {
      lines.push_back(measured_line(dc, std::move(line)));
    } else {
      while (!line.empty()) {
        measured m;
        // A piece that can't be measured is taken whole and ends the loop, as there are no
        // advances to cut it by.
        if (!measure(dc, line, &m) || m.size.cx <= width) {
          lines.push_back(text_line{line, m.size});
          break;
        }
        // Counts the leading units whose running extent is within the width; it is 0 when even the
        // first is too wide.
        size_t fit = 0;
        while (fit < line.size() && m.advances[fit] <= width) ++fit;
        // The search starts at the unit just past the fit, so a space there counts. With "ab cd
        // ef" at 10 pixels a unit and a width of 50, fit is 5 and the space at index 5 gives "ab
        // cd". With a width of 40, fit is 4 and the space at index 2 gives "ab".
        size_t cut = line.rfind(u' ', fit);
        // A cut of at least 1 makes sure the line gets shorter on each round; a cut of 0 would
        // loop forever when the width is less than one character.
        if (cut == std::u16string::npos || cut == 0) cut = std::max<size_t>(fit, 1);  // a word longer than the line
        lines.push_back(text_line{line.substr(0, cut), SIZE{m.advances[cut - 1], m.size.cy}});
        // The spaces at the break belong to neither line, so the next one starts with a visible
        // character.
        size_t next = cut;
        while (next < line.size() && line[next] == u' ') ++next;
        line = line.substr(next);
      }
    }
    if (end == std::u16string::npos) break;
    // CR followed by LF is one line end and skips two units; either one alone skips one.
    start = end + ((text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1);
  }
  return lines;
}

}  // namespace

HFONT CreateFontIndirectA(const LOGFONTA* font) {
  if (!font) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The record holds its own copy of the description, so the caller's structure may go once this
  // returns.
  auto record = std::make_shared<font_record>();
  record->logfont = *font;
  // The caller's name may fill the whole array; the forced zero lets later code read it as a
  // string.
  record->logfont.lfFaceName[LF_FACESIZE - 1] = 0;
  // Heights beyond what any screen shows are cut, as no glyph is that big.
  record->logfont.lfHeight = std::clamp<LONG>(record->logfont.lfHeight, -16384, 16384);
  // The width gets the same limits. The limit on the height also keeps std::abs in device_font
  // away from the lowest LONG, whose magnitude doesn't fit the type.
  record->logfont.lfWidth = std::clamp<LONG>(record->logfont.lfWidth, -16384, 16384);
  return reinterpret_cast<HFONT>(handles::add(handle_kind::font, record));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision, DWORD quality,
                  DWORD pitch_and_family, const char* face) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strike_out);
  lf.lfCharSet = static_cast<BYTE>(charset);
  lf.lfOutPrecision = static_cast<BYTE>(out_precision);
  lf.lfClipPrecision = static_cast<BYTE>(clip_precision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
  // Copies one byte less than the array holds, and the zeroed structure supplies the terminator. A
  // null face leaves the name empty.
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

BOOL GetTextExtentPoint32A(HDC hdc, const char* text, int length, SIZE* size) {
  auto dc = find_dc(hdc);
  // Null text is accepted with length 0. The parameter error is set here just when the DC itself
  // was found.
  if (!dc || !size || length < 0 || (!text && length > 0)) {
    if (dc) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  measured m;
  if (!measure(*dc, wide(text, length), &m)) return FALSE;
  *size = SIZE{logical_x(dc->state, m.size.cx), logical_y(dc->state, m.size.cy)};
  return TRUE;
}

// Null widths go on to GetCharWidth32A, which refuses them and sets the error, so the checks live
// in one place.
BOOL GetCharABCWidthsA(HDC hdc, UINT first, UINT last, ABC* widths) {
  // The faces have no overhangs here: each width is all "B".
  if (!widths) return GetCharWidth32A(hdc, first, last, nullptr);
  // An invalid range leaves the vector empty, and the null pointer then passed makes the call
  // below fail. Without the test, a last below first would wrap the unsigned count to a huge size.
  std::vector<int> plain(first <= last && last <= 255 ? last - first + 1 : 0);
  if (!GetCharWidth32A(hdc, first, last, plain.empty() ? nullptr : plain.data())) return FALSE;
  for (size_t n = 0; n < plain.size(); ++n) widths[n] = ABC{0, static_cast<UINT>(plain[n]), 0};
  return TRUE;
}

BOOL GetCharABCWidthsW(HDC hdc, UINT first, UINT last, ABC* widths) {
  if (!widths) return GetCharWidth32W(hdc, first, last, nullptr);
  // The range now runs to 0xFFFF, so the vector may hold up to 65536 widths.
  std::vector<int> plain(first <= last && last <= 0xFFFF ? last - first + 1 : 0);
  if (!GetCharWidth32W(hdc, first, last, plain.empty() ? nullptr : plain.data())) return FALSE;
  for (size_t n = 0; n < plain.size(); ++n) widths[n] = ABC{0, static_cast<UINT>(plain[n]), 0};
  return TRUE;
}

// The caller supplies room for last - first + 1 values. If a character can't be measured, the call
// fails with the earlier entries already written.
BOOL GetCharWidth32A(HDC hdc, UINT first, UINT last, int* widths) {
  auto dc = find_dc(hdc);
  if (!dc || !widths || first > last || last > 255) {
    if (dc) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  for (UINT c = first; c <= last; c++) {
    const char byte = static_cast<char>(c);
    measured m;
    // Characters are measured one by one, so no neighbour can affect a width.
    if (!measure(*dc, wide(&byte, 1), &m)) return FALSE;
    widths[c - first] = logical_x(dc->state, m.size.cx);
  }
  return TRUE;
}

BOOL GetCharWidth32W(HDC hdc, UINT first, UINT last, int* widths) {
  auto dc = find_dc(hdc);
  if (!dc || !widths || first > last || last > 0xFFFF) {
    if (dc) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The counter is wider than a UTF-16 unit on purpose: a char16_t would wrap to 0 after 0xFFFF
  // and the loop would not end.
  for (UINT c = first; c <= last; c++) {
    // Half of a surrogate pair is no character by itself, so it gets width 0 and isn't sent to the
    // back end.
    if (c >= 0xD800 && c <= 0xDFFF) {
      widths[c - first] = 0;
      continue;
    }
    measured m;
    if (!measure(*dc, std::u16string(1, static_cast<char16_t>(c)), &m)) return FALSE;
    widths[c - first] = logical_x(dc->state, m.size.cx);
  }
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, const char16_t* text, int length, SIZE* size) {
  auto dc = find_dc(hdc);
  if (!dc || !size || length < 0 || (!text && length > 0)) return FALSE;
  measured m;
  if (!measure(*dc, std::u16string(text, static_cast<size_t>(length)), &m)) return FALSE;
  *size = SIZE{logical_x(dc->state, m.size.cx), logical_y(dc->state, m.size.cy)};
  return TRUE;
}

namespace {

// The partial extents of a text, one shaping for all of them.
BOOL text_extent_ex(HDC hdc, const std::u16string& text, int max_extent, int* fit, int* dx, SIZE* size) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  measured m;
  if (!measure(*dc, text, &m)) return FALSE;
  int count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    int logical = logical_x(dc->state, m.advances[i]);
    if (dx) dx[i] = logical;
    // The last unit within the limit sets the count: extents of 10, 20 and 30 against a limit of
    // 25 give 2.
    if (logical <= max_extent) count = static_cast<int>(i) + 1;
  }
  if (fit) *fit = count;
  if (size) *size = SIZE{logical_x(dc->state, m.size.cx), logical_y(dc->state, m.size.cy)};
  return TRUE;
}

}  // namespace

BOOL GetTextExtentExPointA(HDC hdc, const char* text, int length, int max_extent, int* fit, int* dx, SIZE* size) {
  if (length < 0 || (!text && length > 0)) return FALSE;
  // One unit comes from one byte, so the fit and the dx entries count the caller's bytes.
  return text_extent_ex(hdc, wide(text, length), max_extent, fit, dx, size);
}

BOOL GetTextExtentExPointW(HDC hdc, const char16_t* text, int length, int max_extent, int* fit, int* dx, SIZE* size) {
  if (length < 0 || (!text && length > 0)) return FALSE;
  return text_extent_ex(hdc, std::u16string(text, static_cast<size_t>(length)), max_extent, fit, dx, size);
}

namespace {

// The metrics of the DC's font in device pixels.
bool device_metrics(dc_record& dc, TEXTMETRICA* metrics) {
  LOGFONTA font;
  if (!device_font(dc, &font)) return false;
  text_backend* backend = load_text_backend();
  return backend && backend->metrics(font, metrics);
}

}  // namespace

// In the logical units of the DC's mapping, as its extents are: heights by
// the vertical scale, widths by the horizontal one. The descent is what the
// height leaves of the ascent, so that the two still add up.
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics) {
  auto dc = find_dc(hdc);
  if (!dc || !metrics) return FALSE;
  // Read into a separate structure, so the caller's is untouched on failure and the scaling below
  // works from the device values.
  TEXTMETRICA device{};
  if (!device_metrics(*dc, &device)) return FALSE;
  const dc_state& s = dc->state;
  *metrics = device;
  metrics->tmHeight = logical_y(s, device.tmHeight);
  // Capped by the height, so the descent taken from it can't be negative.
  metrics->tmAscent = std::min(logical_y(s, device.tmAscent), metrics->tmHeight);
  // At half scale, a height of 16 with ascent 13 and descent 3 becomes 8 and 6, leaving 2; scaling
  // the descent itself would cut it to 1 and lose a unit.
  metrics->tmDescent = metrics->tmHeight - metrics->tmAscent;
  metrics->tmInternalLeading = std::min(logical_y(s, device.tmInternalLeading), metrics->tmHeight);
  metrics->tmExternalLeading = logical_y(s, device.tmExternalLeading);
  metrics->tmAveCharWidth = logical_x(s, device.tmAveCharWidth);
  metrics->tmMaxCharWidth = logical_x(s, device.tmMaxCharWidth);
  metrics->tmOverhang = logical_x(s, device.tmOverhang);
  return TRUE;
}

int GetTextFaceA(HDC hdc, int size, char* face) {
  auto dc = find_dc(hdc);
  LOGFONTA font;
  if (!dc || !device_font(*dc, &font)) return 0;
  text_backend* backend = load_text_backend();
  char name[LF_FACESIZE * 2] = "";
  if (!backend || !backend->face_name(font, name, sizeof name)) return 0;
  int length = static_cast<int>(std::strlen(name));
  // A null buffer asks for the room needed, terminator included, while a copy returns the
  // characters written without it.
  if (!face) return length + 1;
  if (size <= 0) return 0;
  // One place is kept for the terminator: a ten-letter name with size 6 copies five letters and
  // returns 5.
  int n = std::min(length, size - 1);
  std::memcpy(face, name, n);
  face[n] = 0;
  return n;
}

int EnumFontFamiliesExA(HDC hdc, LOGFONTA* description, FONTENUMPROCA callback, LPARAM parameter, DWORD) {
  if (!find_dc(hdc)) return 0;
  if (!description || !callback) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  text_backend* backend = load_text_backend();
  std::vector<font_family> families;
  if (!backend || !backend->families(&families)) return 0;
  // The name field may be full and without a terminator, so its length is bounded by the array.
  std::string wanted(description->lfFaceName, strnlen(description->lfFaceName, LF_FACESIZE));
  // This is the result when no family matches and the callback isn't called.
  int answer = 1;
  for (const font_family& family : families) {
    // An empty name lets every family through; otherwise the whole name must match, ignoring case.
    if (!wanted.empty() && strcasecmp(wanted.c_str(), family.face.c_str()) != 0) continue;
    BYTE charset = family.symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
    // A family counts as either symbol or ANSI here, and DEFAULT_CHARSET accepts both.
    if (description->lfCharSet != DEFAULT_CHARSET && description->lfCharSet != charset) continue;
    ENUMLOGFONTEXA font{};
    // Sizes and weight are nominal values, the same for each family, not measured from the font.
    font.elfLogFont.lfHeight = 16;
    font.elfLogFont.lfWeight = FW_NORMAL;
    font.elfLogFont.lfCharSet = charset;
    font.elfLogFont.lfPitchAndFamily = family.fixed_pitch ? FIXED_PITCH : VARIABLE_PITCH;
    std::snprintf(font.elfLogFont.lfFaceName, LF_FACESIZE, "%s", family.face.c_str());
    std::snprintf(reinterpret_cast<char*>(font.elfFullName), LF_FULLFACESIZE, "%s", family.face.c_str());
    std::snprintf(reinterpret_cast<char*>(font.elfStyle), LF_FACESIZE, "Regular");
    std::snprintf(reinterpret_cast<char*>(font.elfScript), LF_FACESIZE, family.symbol ? "Symbol" : "Western");
    NEWTEXTMETRICEXA metrics{};
    TEXTMETRICA& tm = metrics.ntmTm.tm;
    tm.tmHeight = 16;
    tm.tmWeight = FW_NORMAL;
    tm.tmCharSet = charset;
    // TMPF_FIXED_PITCH set means a variable pitch, as Windows names it.
    tm.tmPitchAndFamily = static_cast<BYTE>((family.fixed_pitch ? 0 : TMPF_FIXED_PITCH) |
                                            (family.scalable ? TMPF_VECTOR | TMPF_TRUETYPE : 0));
    DWORD type = family.scalable ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
    // The callback gets pointers to the first members of the larger structures, so it may cast
    // them to ENUMLOGFONTEXA and NEWTEXTMETRICEXA to reach the rest. Both live just for this round
    // of the loop.
    answer = callback(&font.elfLogFont, &tm, type, parameter);
    // Zero stops the listing and is returned; otherwise the caller gets the answer of the last
    // call.
    if (answer == 0) break;
  }
  return answer;
}

int GetTextFaceW(HDC hdc, int size, char16_t* face) {
  char name[LF_FACESIZE * 2] = "";
  // Fetched in full into a local buffer, so this length leaves out the terminator and the caller's
  // size is applied once, below.
  int length = GetTextFaceA(hdc, sizeof name, name);
  if (length == 0) return 0;
  if (!face) return length + 1;
  if (size <= 0) return 0;
  // The installed faces have ASCII names.
  int n = std::min(length, size - 1);
  for (int i = 0; i < n; ++i) face[i] = static_cast<uint8_t>(name[i]);
  face[n] = 0;
  return n;
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text, UINT length, const int* dx) {
  if ((!text && length > 0) || length > 0x7FFFFFFF) return FALSE;
  // Tested before widening, so that a metafile gets the caller's bytes through its own text call.
  if (recorder_of(hdc)) return emf_text_a(hdc, x, y, options, rect, text, length, dx);
  std::u16string units = length ? wide(text, static_cast<int>(length)) : std::u16string();
  return ExtTextOutW(hdc, x, y, options, rect, units.data(), length, dx);
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, const char16_t* text, UINT length,
                 const int* dx) {
  auto dc = find_dc(hdc);
  if (!dc || (!text && length > 0) || length > 0x7FFFFFFF) return FALSE;
  // A recording DC takes the whole call as a record, and no pixels are touched here.
  if (recorder_of(hdc)) return emf_text_w(hdc, x, y, options, rect, text, length, dx);
  RECT device_rect{};
  if (rect) device_rect = to_device_rect(*dc, rect->left, rect->top, rect->right, rect->bottom);
  // The rectangle is filled before the empty-text test below, so a call with no text still paints
  // it, a common way to fill an area with the background colour.
  if (rect && (options & ETO_OPAQUE)) {
    HBRUSH brush = CreateSolidBrush(dc->state.bk_color);
    FillRect(hdc, rect, brush);
    DeleteObject(brush);
  }
  if (length == 0) return TRUE;
  POINT at = to_device(*dc, x, y);
  // With TA_UPDATECP the current position replaces the caller's x and y.
  if (dc->state.text_align & TA_UPDATECP) at = to_device(*dc, dc->state.position.x, dc->state.position.y);
  std::u16string units(text, length);
  // The rectangle clips just with ETO_CLIPPED. The box behind the text is left out when ETO_OPAQUE
  // has already painted the rectangle.
  bool ok = draw_line_of_text(*dc, at, units,
                              rect && (options & ETO_CLIPPED) ? &device_rect : nullptr,
                              dc->state.bk_mode == OPAQUE && !(rect && (options & ETO_OPAQUE)));
  // The position is kept in logical units, so it advances by the logical extent, and just after a
  // successful draw.
  if (ok && (dc->state.text_align & TA_UPDATECP)) {
    SIZE size;
    GetTextExtentPoint32W(hdc, units.data(), static_cast<int>(length), &size);
    dc->state.position.x += size.cx;
  }
  return ok ? TRUE : FALSE;
}

BOOL TextOutA(HDC hdc, int x, int y, const char* text, int length) {
  // A length of -1 isn't taken as "up to the terminator" here, as it is in DrawTextA.
  if (length < 0) return FALSE;
  return ExtTextOutA(hdc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

BOOL TextOutW(HDC hdc, int x, int y, const char16_t* text, int length) {
  if (length < 0) return FALSE;
  return ExtTextOutW(hdc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

int DrawTextA(HDC hdc, const char* text, int length, RECT* rect, UINT format) {
  auto dc = find_dc(hdc);
  if (!dc || !rect || !text) return 0;
  if (length < 0) length = static_cast<int>(std::strlen(text));
  std::u16string content = wide(text, length);
  if (!(format & DT_NOPREFIX)) {
    // "&&" is an ampersand, a lone "&" marks the mnemonic and is not shown.
    std::u16string shown;
    for (size_t i = 0; i < content.size(); ++i) {
      // The marker is skipped and the unit after it kept unseen, so "&&" gives one "&" and "&File"
      // gives "File". An ampersand at the very end has nothing after it and is dropped.
      if (content[i] == u'&' && i + 1 < content.size()) ++i;
      else if (content[i] == u'&') continue;
      shown.push_back(content[i]);
    }
    content.swap(shown);
  }
  if (format & DT_EXPANDTABS) {
    std::u16string expanded;
    for (char16_t c : content) {
      // Stops lie every 8 characters: after "ab" a tab adds 6 spaces, and right on a stop it adds
      // 8. This comes before line breaking, so the spaces are measured and can serve as places to
      // wrap.
      if (c == u'\t') expanded.append(8 - expanded.size() % 8, u' ');
      else expanded.push_back(c);
    }
    content.swap(expanded);
  }
  // Layout is done in device pixels from here on, and results go back to logical units at the end.
  RECT device = to_device_rect(*dc, rect->left, rect->top, rect->right, rect->bottom);
  int width = device.right - device.left;
  auto lines = break_lines(*dc, content, width, (format & DT_WORDBREAK) != 0, (format & DT_SINGLELINE) != 0);
  TEXTMETRICA tm{};
  if (!device_metrics(*dc, &tm)) return 0;
  // The line step comes from the font, so an empty line takes up as much height as any other.
  int line_height = tm.tmHeight;
  int total = line_height * static_cast<int>(lines.size());
  int widest = 0;
  for (const text_line& line : lines) widest = std::max<int>(widest, line.size.cx);
  // Nothing is drawn in this mode: the right and bottom edges move to fit the text, while left and
  // top stay.
  if (format & DT_CALCRECT) {
    POINT corner{device.left + widest, device.top + total};
    // The device rectangle includes the window's offset within its surface, which has to come off
    // before DPtoLP.
    corner.x -= dc->window_offset.x;
    corner.y -= dc->window_offset.y;
    POINT logical[1] = {corner};
    DPtoLP(hdc, logical, 1);
    rect->right = logical[0].x;
    rect->bottom = logical[0].y;
    return logical_y(dc->state, total);
  }
  int y = device.top;
  // Vertical placement applies to single-line text alone. In a rectangle 100 pixels high, a line
  // of 16 starts 42 below the top with DT_VCENTER.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = device.top + (device.bottom - device.top - total) / 2;
    else if (format & DT_BOTTOM) y = device.bottom - total;
  }
  const bool recording = recorder_of(hdc) != nullptr;
  // A metafile DC records each line as a text record at its logical place,
  // aligned top-left as the lines are laid out.
  const UINT saved_align = recording ? SetTextAlign(hdc, 0) : dc->state.text_align;
  // The x positions below already allow for alignment; a setting left in place would make
  // draw_line_of_text shift the lines a second time.
  dc->state.text_align = 0;
  for (const text_line& line : lines) {
    int x = device.left;
    // A line of 40 in a width of 100 starts 30 from the left. One wider than the rectangle gets a
    // negative offset and sticks out on both sides.
    if (format & DT_CENTER) x = device.left + (width - line.size.cx) / 2;
    else if (format & DT_RIGHT) x = device.right - line.size.cx;
    if (recording) {
      POINT at[1] = {{x - dc->window_offset.x, y - dc->window_offset.y}};
      DPtoLP(hdc, at, 1);
      emf_text_w(hdc, at[0].x, at[0].y, (format & DT_NOCLIP) ? 0u : UINT(ETO_CLIPPED), (format & DT_NOCLIP) ? nullptr : rect,
                 line.text.data(), UINT(line.text.size()), nullptr);
    } else {
      // The size measured while breaking lines is handed over, which saves a second measurement.
      draw_line_of_text(*dc, POINT{x, y}, line.text, (format & DT_NOCLIP) ? nullptr : &device,
                        dc->state.bk_mode == OPAQUE, &line.size);
    }
    // Lines below the rectangle are still passed on; without DT_NOCLIP the clip is what hides
    // them.
    y += line_height;
  }
  // The alignment goes back the same way it was changed. No return may be added between the two
  // steps, or the DC would keep the cleared value.
  if (recording) SetTextAlign(hdc, saved_align);
  else dc->state.text_align = saved_align;
  return logical_y(dc->state, total);
}

}  // namespace win

// ---- fonts from memory ----------------------------------------------------

namespace win {

namespace {

// Dropping the record doesn't unload the font data; RemoveFontMemResourceEx does that through the
// id.
struct font_resource_record : handle_object {
  int id = 0;  // the back end's id for the added data
};

}  // namespace

HANDLE AddFontMemResourceEx(const void* data, DWORD size, void*, DWORD* count) {
  // The size is passed on as an int, hence the upper limit. The count is required and is written
  // just on success.
  if (!data || size == 0 || size > 0x7FFFFFFF || !count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  text_backend* backend = load_text_backend();
  if (!backend) return nullptr;
  int faces = 0;
  int id = backend->add_font_data(data, static_cast<int>(size), &faces);
  // Valid ids are positive; zero or less means the data wasn't accepted.
  if (id <= 0) {
    SetLastError(13);  // the data is invalid
    return nullptr;
  }
  auto record = std::make_shared<font_resource_record>();
  record->id = id;
  *count = static_cast<DWORD>(faces);
  return reinterpret_cast<HANDLE>(handles::add(handle_kind::font_resource, record));
}

BOOL RemoveFontMemResourceEx(HANDLE resource) {
  auto value = reinterpret_cast<uintptr_t>(resource);
  // The lookup names the handle kind, so a handle of another sort isn't taken for a font resource.
  auto record = handles::find_as<font_resource_record>(value, handle_kind::font_resource);
  if (!record) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The handle is removed below even if the back end can't be loaded, and the call still succeeds.
  if (text_backend* backend = load_text_backend()) backend->remove_font_data(record->id);
  handles::remove(value);
  return TRUE;
}

}  // namespace win
