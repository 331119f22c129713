// gdi_object's text: drawing in ANSI, wide and UTF-8 form (plain and
// clipped), several lines at a time, measuring, and word wrapping in place.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/ui/gdi_object.h"

using namespace win;

namespace {

// Wide text is converted from UTF-8 in pieces of at most this many units.
constexpr int kUtfUnits = 1024;

template <typename Char>
int text_length(const Char* text) {
  int n = 0;
  while (text[n]) ++n;
  return n;
}

// UTF-8 to at most kUtfUnits units; on overflow, what was converted.
int from_utf_8(const char* text, int length, char16_t (&out)[kUtfUnits + 2]) {
  // The empty terminator goes in first, because the overflow path below counts the units in the
  // buffer and needs something to stop at. A zero or negative length therefore also leaves valid
  // empty text.
  out[0] = 0;
  if (length <= 0) return 0;
  int n = unicode::utf_8_to_unicode(text, length, out, kUtfUnits + 2);
  return n < 0 ? text_length(out) : n;
}

// The end of the line starting at `start` and the start of the next one:
// lines end at CR, LF or CR LF.
template <typename Char>
int line_end(const Char* text, int length, int start, int* next) {
  int end = start;
  while (end < length && text[end] != '\r' && text[end] != '\n') ++end;
  *next = end;
  // CR is taken before LF so that CR LF counts as one break. In "a\r\nb" end is 1 and next becomes
  // 3, while in "\n\n" the first LF only moves next to 1, which leaves an empty line to follow.
  if (*next < length && text[*next] == '\r') ++*next;
  if (*next < length && text[*next] == '\n' && (*next == end || text[end] == '\r')) ++*next;
  return end;
}

}  // namespace

// Copies ANSI text to the web page as a fillText command, in coordinates already shifted by the
// origin. Text of 512 or more characters is left out whole, not cut, since the copy holds 511 and
// a terminator.
void gdi_object::web_text(int x, int y, const char* text, int length) {
  if (!web_page || length >= 512) return;
  char copy[512];
  // Control characters would break the quoted script string, so they become spaces. The cast keeps
  // bytes above 0x7F out of the test, as a signed char would make them negative.
  for (int i = 0; i < length; ++i) copy[i] = static_cast<unsigned char>(text[i]) < ' ' ? ' ' : text[i];
  copy[length] = 0;
  web_write_command("fillText(\"%s\",%d,%d);", copy, x, y + 11);
}

// Positions are virtual: the origin is subtracted once here, so callers pass unshifted
// coordinates. A length of -1 means up to the terminator.
int gdi_object::text_draw(int x, int y, char* text, int length) {
  if (!text) return 0;
  if (length == -1) length = static_cast<int>(std::strlen(text));
  TextOutA(hdc, x - origin_x, y - origin_y, text, length);
  web_text(x - origin_x, y - origin_y, text, length);
  return 0;
}

// Wide text goes to the DC only and writes no web command, which also holds for the UTF-8 forms
// that end here.
int gdi_object::text_draw(int x, int y, char16_t* text, int length) {
  if (!text) return 0;
  if (length == -1) length = text_length(text);
  TextOutW(hdc, x - origin_x, y - origin_y, text, length);
  return 0;
}

int gdi_object::text_draw(int x, int y, char* text, int length, RECT* clip, int options, int* spacing) {
  if (!text) return 0;
  if (length == -1) length = static_cast<int>(std::strlen(text));
  RECT r{};
  // The shifted clip is a local copy, so the caller's rectangle stays in virtual coordinates and
  // can be used again.
  if (clip) r = RECT{clip->left - origin_x, clip->top - origin_y, clip->right - origin_x, clip->bottom - origin_y};
  // Only -1 picks the options from the clip. Other values pass unchanged, so a clip given with
  // options 0 does not limit the drawing.
  if (options == -1) options = clip ? static_cast<int>(ETO_CLIPPED) : 0;
  ExtTextOutA(hdc, x - origin_x, y - origin_y, static_cast<UINT>(options), clip ? &r : nullptr, text,
              static_cast<UINT>(length), spacing);
  web_text(x - origin_x, y - origin_y, text, length);
  return 0;
}

int gdi_object::text_draw(int x, int y, char16_t* text, int length, RECT* clip, int options, int* spacing) {
  if (!text) return 0;
  if (length == -1) length = text_length(text);
  RECT r{};
  if (clip) r = RECT{clip->left - origin_x, clip->top - origin_y, clip->right - origin_x, clip->bottom - origin_y};
  if (options == -1) options = clip ? static_cast<int>(ETO_CLIPPED) : 0;
  ExtTextOutW(hdc, x - origin_x, y - origin_y, static_cast<UINT>(options), clip ? &r : nullptr, text,
              static_cast<UINT>(length), spacing);
  return 0;
}

int gdi_object::text_draw_utf(int x, int y, char* text, int length, RECT* clip, int options, int* spacing) {
  if (!text) return 0;
  // The length must be resolved before converting, because from_utf_8 treats a negative length as
  // empty text.
  if (length == -1) length = static_cast<int>(std::strlen(text));
  char16_t wide[kUtfUnits + 2];
  int units = from_utf_8(text, length, wide);
  // Spacing entries belong to UTF-16 units, not to bytes of the UTF-8 text. The origin is applied
  // in the called form, so x, y and clip go on unshifted.
  return text_draw(x, y, wide, units, clip, options, spacing);
}

int gdi_object::text_draw_utf(int x, int y, char* text, int length) {
  if (!text) return 0;
  if (length == -1) length = static_cast<int>(std::strlen(text));
  char16_t wide[kUtfUnits + 2];
  int units = from_utf_8(text, length, wide);
  return text_draw(x, y, wide, units);
}

int gdi_object::text_set_background(COLORREF color) {
  // A set top byte asks for no background: 0xFFFFFFFF is transparent, 0x00FFFFFF is opaque white.
  if (color & 0xFF000000u) {
    SetBkMode(hdc, TRANSPARENT);
  } else {
    SetBkMode(hdc, OPAQUE);
    SetBkColor(hdc, color);
  }
  return 0;
}

int gdi_object::text_set_color(COLORREF color) {
  // web_color remembers the fill colour last written here or by web_fill_rect, so repeated calls
  // with one colour write a single command. COLORREF keeps red in the low byte: 0x0000FF gives
  // "#FF0000".
  if (web_page && color != web_color && color < 0x1000000u) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    web_write_command("fillStyle = \"%s\";", text);
    web_color = color;
  }
  if (color & 0xFF000000u) color = default_text_color;
  SetTextColor(hdc, color);
  return 0;
}

// Returns the previous alignment, not a result code, so a caller can put it back afterwards.
int gdi_object::text_set_align(int align) { return static_cast<int>(SetTextAlign(hdc, static_cast<UINT>(align))); }

int gdi_object::text_get_align() { return static_cast<int>(GetTextAlign(hdc)); }

int gdi_object::text_refresh_metrics() {
  GetTextMetricsA(hdc, &metrics);
  return 0;
}

int gdi_object::text_measure_height() {
  SIZE size{0, 0};
  GetTextExtentPoint32A(hdc, "|", 1, &size);
  return size.cy;
}

int gdi_object::text_measure_width(const char* text, int length) {
  if (!text) return 0;
  if (length == -1) length = static_cast<int>(std::strlen(text));
  SIZE size{0, 0};
  GetTextExtentPoint32A(hdc, text, length, &size);
  return size.cx;
}

int gdi_object::text_measure_width(const char16_t* text, int length) {
  if (!text) return 0;
  if (length == -1) length = text_length(text);
  SIZE size{0, 0};
  GetTextExtentPoint32W(hdc, text, length, &size);
  return size.cx;
}

// Wraps by overwriting spaces with LF, so the text keeps its length and text_draw_multi_line can
// split it. candidate is the space where the current line may break. With 10 units a character and
// w = 50, "ab cd ef" accepts the spaces at 2 and 5; the tail check then finds 80 units and breaks
// at 5, giving two lines.
int gdi_object::text_measure_and_wrap(char* text, int w, int* lines) {
  int count = 1;
  if (text) {
    int length = static_cast<int>(std::strlen(text));
    int start = 0, candidate = -1;
    for (int i = 0; i < length; ++i) {
      if (text[i] == ' ' && i != start) {
        // The first space of a line is accepted even when the text before it is too wide, so an
        // overlong word stays whole instead of being split.
        if (text_measure_width(text + start, i - start) <= w || candidate < 0) {
          candidate = i;
        } else {
          text[candidate] = '\n';
          start = candidate + 1;
          candidate = -1;
          ++count;
        }
      }
      if (text[i] == '\r') {
        start = i + 1;
        // A space of an earlier line is never broken for a later one.
        candidate = -1;
        ++count;
      }
    }
    // The loop measures only at spaces, so the text after the last one is checked here.
    if (start < length && candidate >= 0 && text_measure_width(text + start, length - start) > w) {
      text[candidate] = '\n';
      ++count;
    }
  }
  if (lines) *lines = count;
  // The font may have changed since the metrics were read, and the height below depends on them.
  // Null or empty text still counts as one line.
  text_refresh_metrics();
  return count * metrics.tmHeight;
}

// Returns the y below the last line drawn, already shifted by the origin. Skipped lines take no
// height, but count includes them: skip 1 with count 3 draws two lines, and count 0 sets no limit.
int gdi_object::text_draw_multi_line(int x, int y, int line_height, char* text, int skip, int count) {
  y -= origin_y;
  if (!text || !*text) return y;
  int length = static_cast<int>(std::strlen(text));
  int number = 0;
  for (int start = 0; start < length;) {
    int next = 0, end = line_end(text, length, start, &next);
    if (number >= skip) {
      // Drawn through the virtual form, which applies the offset once more.
      text_draw(x, y + origin_y, text + start, end - start);
      y += line_height;
    }
    ++number;
    if (count != 0 && number >= count) break;
    start = next;
  }
  return y;
}

int gdi_object::text_draw_multi_line(int x, int y, int line_height, char16_t* text, int skip, int count) {
  y -= origin_y;
  if (!text || !*text) return y;
  int length = text_length(text);
  int number = 0;
  for (int start = 0; start < length;) {
    int next = 0, end = line_end(text, length, start, &next);
    if (number >= skip) {
      // The origin is added back because text_draw subtracts it: with y = 100 and origin_y = 20,
      // the local y is 80, 100 is passed and the line lands at 80.
      text_draw(x, y + origin_y, text + start, end - start);
      y += line_height;
    }
    ++number;
    if (count != 0 && number >= count) break;
    start = next;
  }
  return y;
}

int gdi_object::text_draw_multi_line_utf(int x, int y, int line_height, char* text, int skip, int count) {
  y -= origin_y;
  if (!text || !*text) return y;
  int length = static_cast<int>(std::strlen(text));
  int number = 0;
  for (int start = 0; start < length;) {
    int next = 0, end = line_end(text, length, start, &next);
    if (number >= skip) {
      char16_t wide[kUtfUnits + 2];
      // Splitting the bytes before converting is sound, since CR and LF never occur inside a
      // multi-byte UTF-8 character. The unit limit then applies to each line, not to the whole
      // text.
      int units = from_utf_8(text + start, end - start, wide);
      text_draw(x, y + origin_y, wide, units);
      y += line_height;
    }
    ++number;
    if (count != 0 && number >= count) break;
    start = next;
  }
  return y;
}

int gdi_object::text_print(int x, int y, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  // Output longer than 1023 characters is cut, and a null format prints as empty text.
  std::vsnprintf(text, sizeof text, format ? format : "", args);
  va_end(args);
  return text_draw(x, y, text, -1);
}
