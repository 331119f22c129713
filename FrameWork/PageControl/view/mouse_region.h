// One region of a page view's mouse-region table: a rectangle a painter drew
// in the window, with the display object, source range and cursor behind it.
#pragma once
#include <cstdint>

#include "Platform/win/win_defs.h"

// Region kinds (r_type).
constexpr uint8_t MR_TEXT = 0;
constexpr uint8_t MR_LINK_TEXT = 1;
constexpr uint8_t MR_IMAGE = 3;
constexpr uint8_t MR_RULE = 5;
constexpr uint8_t MR_FORM_CONTROL = 6;
constexpr uint8_t MR_INLINE_FRAME = 7;
constexpr uint8_t MR_EMBEDDED_OBJECT = 8;
constexpr uint8_t MR_GRIP = 20;
constexpr uint8_t MR_GRID_LINE = 21;
constexpr uint8_t MR_LIST_MARKER = 22;
constexpr uint8_t MR_COLUMN_SELECTOR = 23;
constexpr uint8_t MR_ROW_SELECTOR = 24;
constexpr uint8_t MR_CELL_SELECTOR = 25;
constexpr uint8_t MR_GUIDE = 26;
constexpr uint8_t MR_PARTITION = 27;
constexpr uint8_t MR_PARTITION_GUIDE = 28;
constexpr uint8_t MR_CELL_BORDER = 30;
// Kinds below this take part in text-position look-ups.
constexpr uint8_t MR_POSITION_KINDS = 20;

// Stacking ranks (z_index).
constexpr uint8_t MR_Z_TABLE_EDGE = 0;
constexpr uint8_t MR_Z_GRIP = 1;
constexpr uint8_t MR_Z_GUIDE = 2;
constexpr uint8_t MR_Z_OBJECT = 3;
constexpr uint8_t MR_Z_CELL_BORDER = 4;

// Fields in their order; s_x and e_x are 32 bits so that lines longer than
// 32,767 bytes (minified HTML) still hit the right character.
struct mouse_region_s {
  int32_t a_sy;      // absolute top in the composed document, page units
  int32_t a_ey;      // absolute bottom
  win::RECT rc;      // window page units, y upward: top > bottom
  uint8_t c_type;    // cursor table index
  uint8_t z_index;   // lower ranks win a hit
  uint8_t id;        // the painter's sub-identifier (a grip's position)
  int32_t ox;        // display object; 0 marks a cleared region
  int32_t p_ox;      // the object's parent box
  uint8_t r_type;    // region kind
  int32_t s_x, e_x;  // source range: start and end byte positions
  int32_t s_y, e_y;  // start and end lines
  int16_t table_row, table_col;
};
