// The records of AutoFormat Text Table: the table map a selected plain-text
// table is cut into (cells, columns, rows), the line cell entries of the
// cutting, the process-wide table options and the two small work records of
// the writer and the cell reader.
#pragma once
#include <cstdint>
#include <vector>

#include "FrameWork/Support/core/string_pool.h"

// ---- Cells ----

// Cell types (the top four bits) and their flags.
constexpr uint32_t RT_CELL_KIND_MASK = 0xF0000000;
constexpr uint32_t RT_CELL_UNKNOWN = 0x00000000;
constexpr uint32_t RT_CELL_NUMERIC = 0x10000000;
constexpr uint32_t RT_CELL_EMPTY = 0x20000000;  // a lone dash
constexpr uint32_t RT_CELL_TEXT = 0x30000000;   // text or stub
constexpr uint32_t RT_CELL_RULE = 0x40000000;   // the rule character in the low byte
constexpr uint32_t RT_CELL_DELETED = 0xF0000000;
constexpr uint32_t RT_CELL_LEADER = 0x10000;
constexpr uint32_t RT_CELL_CURRENCY = 0x20000;     // the currency sign may be aligned
constexpr uint32_t RT_CELL_PARENTHESIS = 0x40000;  // a number that opens with "("
constexpr uint32_t RT_CELL_NO_INDENT = 0x80000;    // left out of the leftmost stub position
constexpr uint32_t RT_CELL_CHARACTER = 0xFF;

// One cell; every field 32 bits, in this order.
struct rt_table_cell_s {
  int32_t row;     // index of the row
  int32_t column;  // column number, 1-based
  int32_t spare_1;
  int32_t spare_2;
  int32_t span;   // 0
  int32_t start;  // start column in the line
  int32_t line;   // document line
  int32_t end;    // end column (exclusive)
  int32_t last_line;
  int32_t text;  // offset of the cell's text in the map's text pool
  uint32_t type;
  int32_t spare_3;
  int32_t extra_indent;  // 0
  int32_t stub_indent;   // start less the leftmost stub start
  int32_t cw;            // width in characters
  int32_t fw;            // numbers: the width after the last digit (")" and a suffix)
  int32_t fc;            // numbers: the digits after the decimal point
};

// One column; the dump names are in brackets.
constexpr uint32_t RT_COLUMN_STUB = 0x10000000;
struct rt_table_column_s {
  int32_t number;  // [Col_No]
  int32_t span;    // [Span]
  uint32_t type;   // [Type]
  int32_t x;       // [X]
  int32_t middle;
  int32_t end;
  int32_t h;  // [H], not set
  int32_t w;  // [W] the largest CW
  int32_t g;  // [G] the largest FW
  int32_t spare_1;
  int32_t spare_2;
};

// One row (one line of the range).
constexpr uint32_t RT_ROW_TEXT = 0x1;
constexpr uint32_t RT_ROW_NUMBERS = 0x2;
constexpr uint32_t RT_ROW_RULES = 0x8;
constexpr uint32_t RT_ROW_SHORT = 0x10000;
constexpr uint32_t RT_ROW_KIND_TEXT = 0x10000000;
constexpr uint32_t RT_ROW_KIND_NUMBERS = 0x20000000;
constexpr uint32_t RT_ROW_KIND_RULES = 0x40000000;
constexpr uint32_t RT_ROW_KIND_MASK = 0xF0000000;
struct rt_table_row_s {
  int32_t number;  // [rc]
  int32_t line;    // [y] document line
  int32_t lines;   // [d] 1
  int32_t cells;   // [cells]
  uint32_t type;   // [type]
};

// One line cell entry of the cutting ("LCM").
struct rt_table_line_cell_s {
  int32_t line;  // document line
  int32_t start;
  int32_t width;
  uint32_t type;
};

// ---- Options ----

constexpr int RT_TABLE_FINANCIAL = 0;
constexpr int RT_TABLE_ALIGN_LEFT = 1;
constexpr int RT_TABLE_ALIGN_RIGHT = 2;
constexpr int RT_TABLE_ALIGN_CENTER = 3;
constexpr int RT_TABLE_ALIGN_FULL = 4;
constexpr int RT_TABLE_MIN_WIDTH = 40;
constexpr int RT_TABLE_MAX_WIDTH = 1024;

// The table options, kept for the process between runs.
struct rt_table_ops_s {
  uint32_t initialised;
  int32_t type_of_table;    // 0 financial, 1 text, 2 group
  int32_t table_condition;  // 0 out of alignment, 1 in alignment; stored only
  int32_t alignment;        // 1 left, 2 right, 3 center, 4 full width
  int32_t indent;
  int32_t width;  // 40..1024
  int32_t minimum_column_spacing;
  int32_t equalize_financial_columns;  // stored only
  int32_t align_dollars;
  int32_t leader_fill_stub;
  int32_t preserve_stub_indenting;
  int32_t dashes_to_em_dashes;
  int32_t indent_em_dashes;
  int32_t align_table_headings;  // stored only
  int32_t keep_row_spacing;
  // The HTML coding options of the DaruZovu pages; nothing reads them.
  int32_t html_cell_padding;
  char html_font_size[16];
  char html_heading_font_size[16];
  char html_table_width[16];
  int32_t html_flags[3];
};

// ---- The map ----

// Map state flags.
constexpr uint32_t RT_TABLE_TOO_WIDE = 0x1;

struct rt_table_map_s {
  uint32_t map_type = 0;  // 0 financial
  uint32_t type_probability = 0;
  uint32_t quality = 0;
  uint32_t row_count = 0;
  int32_t column_count = 0;
  std::vector<rt_table_cell_s> cells;      // "TCM"
  std::vector<rt_table_column_s> columns;  // "CAM"
  std::vector<rt_table_row_s> rows;        // "TRM"
  uint32_t state = 0;
  int32_t stub_column = 0;
  int32_t leader_count = 0;
  xStringPool text_pool{"rt_table"};  // its first string is "--"
  rt_table_ops_s options{};
  std::vector<rt_table_line_cell_s> line_cells;  // "LCM"
  bool created = false;
  int32_t spacing = 0;  // the column spacing of the layout (0 became 2)
};

// ---- Work records ----

// The writer's view of one cell.
struct rt_table_render_s {
  rt_table_map_s* map;
  const rt_table_cell_s* cell;
  const rt_table_column_s* column;
  char* line;      // the output line, RT_TABLE_LINE_SIZE bytes
  int follows;     // another cell follows on the same row
};
constexpr int RT_TABLE_LINE_SIZE = 1024;

// The reader of a cell's characters across its lines.
struct rt_char_control_s {
  const rt_table_cell_s* cell;
  int32_t line;    // the line being read, -1 before the first character
  int32_t column;  // the next column
};
