// The rule options of the table rule commands (module-wide) and the record
// of one cell of the caret row.
#pragma once
#include <cstdint>

struct table_rule_options_s {
  int32_t scope;  // 0 entire table, 1 body, 2 columns
  int32_t reserved;
  uint32_t text_padding;  // property value; 0 none
  uint32_t subtotal_thickness;
  int32_t subtotal_style;  // 0 solid, 1 double, 2 dotted, 3 dashed, 4 groove
  uint32_t total_thickness;
  int32_t total_style;
  uint32_t heading_thickness;
  int32_t heading_style;
  char color[61];
  bool set;  // the defaults were applied
};

struct table_rule_cell_s {
  uint32_t cls;  // body: the column's content class; heading: 2 with content
  int32_t tag_x, tag_y;
  uint32_t padding;  // bottom padding to write (-1 or 0 none)
  char color[64];    // empty: no rule
  int32_t style;
  uint32_t thickness;
};

table_rule_options_s& table_rule_options();
