// Measuring sheet text: a device that measures lines with one selected font
// over the platform's font metrics and breaks text into lines no wider than
// a width, and the control record that carries one cell through measuring.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/documents/data_sheet_types.h"
#include "Platform/font_metrics.h"

struct ds_wrap_s {
  int32_t height;  // lines x line height
  int32_t width;   // the widest line
  int32_t lines;
};

class ds_text_device {
 public:
  // A line holding bytes from 0x80 up is read as UTF-8.
  static constexpr uint32_t TEXT_MAY_BE_UTF8 = 0x1;

  // Selects the font unless it is selected already; 0.
  int select_font(platform::HFONT_M font);
  platform::HFONT_M selected_font() const { return font; }
  int line_height() const { return height; }
  // Width of `length` bytes (-1: up to the zero) as one line.
  int measure_width(const char* text, int length = -1);
  // Lines split at every CR and every LF; the height, an empty text being
  // one line of width 0.
  int measure_text_lines(const char* text, ds_wrap_s* wrap);
  // Breaks lines at blanks so that none is wider than `width` where a
  // break can be made, turning the blank into a line feed in the text.
  int measure_text_and_wrap(char* text, int width, ds_wrap_s* wrap);

  uint32_t device_flags = 0;

 private:
  platform::HFONT_M font = nullptr;
  int height = 0;
  std::u16string wide;
};

// One cell's measuring: the outputs first, then the device and the cell.
struct ds_measure_cell_s {
  int32_t cell_height;
  int32_t cell_width;
  int32_t content_height;
  int32_t content_width;
  ds_text_device* device;  // owned by the control
  ds_cell_s cell;
  int32_t available_width;  // 0: no wrapping
  int32_t row;
  int32_t column;
};
