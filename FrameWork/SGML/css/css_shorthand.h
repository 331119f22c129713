// The records that shorthand expansion fills while it classifies a value's
// components. Fields are component indexes, -1 when absent; the font and
// text-decoration records hold offsets into the working text instead, as
// their parts may span several components.
#pragma once
#include <cstdint>

class sgml_element;

struct css_background_s {
  int32_t attachment, color, image, position_1, position_2, repeat;
};
struct css_border_s {
  int32_t color, width, style;
};
struct css_flex_s {
  int32_t grow, shrink, basis;
};
struct css_flex_flow_s {
  int32_t direction, wrap;
};
struct css_font_s {
  int32_t normal, style, variant, weight, size, line_height, family;
};
struct css_text_decor_s {
  int32_t line, style, color, thickness;
};
struct css_text_line_s {
  int32_t style, color, mode, position;
};
struct css_transition_s {
  int32_t property, duration, timing, delay;
};
// Texts in the element heap, null when absent.
struct css_grid_s {
  const char* template_rows;
  const char* template_columns;
  const char* unused;
  const char* auto_columns;
  const char* auto_rows;
  const char* auto_flow;
};
struct css_outline_s {
  int32_t width, style, color;
};

// The property token of a CSS name from the compiled-in table; 0 when unknown.
uint32_t css_property_token(const char* name);

// The grid shorthands (grid, grid-template, grid-area, grid-column,
// grid-row); other tokens return 0 and store nothing.
int expand_grid_shorthand(sgml_element* element, uint32_t token, char* value, int* slot, char* detail);
