// The sheet's text measuring device: widths of lines in the selected font,
// line counts, and wrapping at blanks.
#include "FrameWork/Support/documents/data_sheet_measure.h"

#include <algorithm>
#include <cstring>

#include "FrameWork/Support/strings/unicode.h"

// Null stands for the platform's default font. A height of 0 means that no metrics have been read
// yet, so they are fetched even if the font is the same.
int ds_text_device::select_font(platform::HFONT_M wanted) {
  if (wanted == nullptr) wanted = platform::default_font();
  if (wanted == font && height != 0) return 0;
  font = wanted;
  platform::font_info_s info{};
  platform::get_font_info(font, nullptr, &info);
  height = info.height;
  return 0;
}

// Converts the bytes to UTF-16 in the member buffer, which is reused from call to call, and lets
// the platform measure the result.
int ds_text_device::measure_width(const char* text, int length) {
  if (text == nullptr) return 0;
  if (font == nullptr) select_font(nullptr);
  if (length < 0) length = static_cast<int>(std::strlen(text));
  wide.clear();
  for (int at = 0; at < length;) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    if (c >= 0x80 && (device_flags & TEXT_MAY_BE_UTF8) != 0) {
      uint32_t code = 0;
      int n = unicode::decode_utf_8_sequence(text + at, nullptr, &code);
      // A sequence that runs past `length` is not taken whole; its bytes are then measured one by
      // one.
      if (n > 0 && at + n <= length) {
        if (code >= 0x10000) {
          // Codes beyond 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
          // gives 0xD83D and 0xDE00.
          code -= 0x10000;
          wide.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
          wide.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
          wide.push_back(static_cast<char16_t>(code));
        }
        at += n;
        continue;
      }
    }
    wide.push_back(static_cast<char16_t>(c));
    ++at;
  }
  return platform::measure_text(font, wide.data(), static_cast<int>(wide.size()));
}

int ds_text_device::measure_text_lines(const char* text, ds_wrap_s* wrap) {
  if (font == nullptr) select_font(nullptr);
  int lines = 0, widest = 0;
  const char* start = text != nullptr ? text : "";
  for (const char* at = start;; ++at) {
    if (*at == 0 || *at == '\r' || *at == '\n') {
      // The line is measured before the end test, so the last line counts without a break after
      // it. "a\r\nb" is three lines, the middle one empty.
      widest = std::max(widest, measure_width(start, static_cast<int>(at - start)));
      ++lines;
      if (*at == 0) break;
      start = at + 1;
    }
  }
  if (wrap != nullptr) *wrap = ds_wrap_s{lines * height, widest, lines};
  return lines * height;
}

int ds_text_device::measure_text_and_wrap(char* text, int width, ds_wrap_s* wrap) {
  if (font == nullptr) select_font(nullptr);
  int lines = 0, widest = 0;
  // The literal is never written to: an empty text has no blank to replace.
  if (text == nullptr) text = const_cast<char*>("");
  char* start = text;
  char* last_blank = nullptr;  // the last blank whose line up to it fits
  int last_blank_width = 0;
  for (char* at = text;; ++at) {
    char c = *at;
    if (c != 0 && c != ' ' && c != '\r' && c != '\n') continue;
    // Lines are measured only at blanks, breaks and the end. With room for 5 units and 1 per
    // character, "aa bb cc" fits up to its second blank and becomes "aa bb", "cc".
    int line_width = measure_width(start, static_cast<int>(at - start));
    if (line_width > width && last_blank != nullptr) {
      // Break at the last blank that fitted and measure on from after it.
      *last_blank = '\n';
      widest = std::max(widest, last_blank_width);
      ++lines;
      start = last_blank + 1;
      last_blank = nullptr;
      // One before the new start, because the loop's own step follows.
      at = start - 1;
      continue;
    }
    if (c == ' ') {
      // A first word wider than the width keeps its own line.
      last_blank = at;
      last_blank_width = line_width;
      continue;
    }
    widest = std::max(widest, line_width);
    ++lines;
    if (c == 0) break;
    start = at + 1;
    last_blank = nullptr;
  }
  if (wrap != nullptr) *wrap = ds_wrap_s{lines * height, widest, lines};
  return lines * height;
}
