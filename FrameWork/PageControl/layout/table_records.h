// The table layout's working records: the measured data of each table
// (its discrete columns, widths and insets), the nesting state of the
// tables being scanned or laid out, and the row spans they track.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int TABLE_MAX_COLUMNS = 512;
constexpr int TABLE_MAX_DEPTH = 16;
constexpr int TABLE_MAX_ROWSPANS = 32;
constexpr int TABLE_ROWSPAN_ROWS = 16;
constexpr int TABLE_MAX_SPAN = 128;

// Table mode, bits of the compose object's table state.
constexpr uint32_t TABLE_MODE_ON = 0x1;
constexpr uint32_t TABLE_MODE_SCAN = 0x2;

// Discrete column entry flags.
constexpr uint16_t TCE_ABSOLUTE = 0x01, TCE_PERCENT = 0x02, TCE_CONFLICT = 0x04, TCE_RAISED = 0x20,
                   TCE_SPLIT = 0x80;
// Table flags.
constexpr uint16_t TDF_SOME_WITHOUT_PERCENT = 0x1, TDF_RESCALED = 0x8;

// Column flags of the table column records in the object store.
constexpr int32_t TCOL_ABSOLUTE = 0x01, TCOL_PERCENT = 0x02, TCOL_CONFLICT = 0x10, TCOL_FROM_REQUEST = 0x20,
                  TCOL_RAISED = 0x200, TCOL_SPLIT = 0x400, TCOL_TABLE_RAISED = 0x10000,
                  TCOL_TABLE_RESCALED = 0x20000, TCOL_LAST_CONFLICT = 0x80000;

// The words of a table column record (`table_column_s::column_words`), in
// the order the record keeps them after its chain link. The column's x and
// final width are whole words: tables may be wider than 32,767 twips.
enum table_column_word_e {
  TCW_P_OX = 0,
  TCW_TABLE_ID = 6,
  TCW_SPAN1_COUNT = 8,
  TCW_COLUMN_COUNT = 9,
  TCW_TABLE_WIDTH = 11,
  TCW_CONSTANT = 13,
  TCW_TABLE_LINE = 14,
  TCW_TABLE_POS = 15,
  TCW_START_SPAN = 17,  // start column in the low 16 bits, span above
  TCW_X = 18,
  TCW_FINAL_WIDTH = 19,
  TCW_FLAGS = 20,
  TCW_REQUEST = 21,
  TCW_MINIMUM = 22,
  TCW_SOURCE_POS = 23,  // the record's line reference holds the line
};

// One distinct pair of start column and span met in a table's cells.
// Columns, minimums and widths are 32 bits: a table may be wider than
// 32,767 twips and have more than 255 columns.
struct table_column_entry_s {
  int32_t start_column, span;
  int32_t request;            // property value, -1 none
  int32_t effective_request;  // property value
  int32_t weight;
  int32_t minimum;  // content minimum plus the cell's padding and borders
  int32_t maximum;  // the widest line of content
  uint16_t flags;   // TCE_ bits
  int32_t minimum_total, resolved, x, final_width;
  int32_t first_line, first_pos;
  int32_t request_line, request_pos;
  int32_t conflict_line, conflict_pos;
};

// One table, numbered in the order in which tables open.
struct table_data_s {
  int32_t source_pos = 0, source_line = 0;
  int16_t parent = -1, parent_column = -1;
  int16_t span1_count = 0, column_count = 0;
  std::vector<table_column_entry_s> columns;
  int32_t enclosing_y = 0, enclosing_x = 0, available = 0;
  int32_t x = 0, width = 0, content_width = 0, row_count = 0, rows_height = 0;
  int32_t width_request = -1;
  int32_t border = -1, cellpadding = -1, cellspacing = -1;
  uint16_t flags = 0;  // TDF_ bits
  // Top, bottom, left, right.
  int16_t margin[4] = {}, padding[4] = {}, border_width[4] = {};
  int32_t border_twips = 0;
  uint32_t border_color = 0xFF000000u;
  int16_t collapse = 0;
  uint8_t align = 0;       // 1 left, 2 right, 3 centre
  uint8_t float_mode = 0;  // 2 left, 3 right
  bool margin_left_auto = false, margin_right_auto = false;
  // FRAME and RULES as codes (0 not given or not known), SUMMARY as written.
  uint8_t frame = 0;
  uint8_t rules = 0;
  std::string summary;
};
// FRAME codes.
constexpr uint8_t TABLE_FRAME_VOID = 1, TABLE_FRAME_ABOVE = 2, TABLE_FRAME_BELOW = 3, TABLE_FRAME_HSIDES = 4,
                  TABLE_FRAME_LHS = 5, TABLE_FRAME_RHS = 6, TABLE_FRAME_VSIDES = 7, TABLE_FRAME_BOX = 8,
                  TABLE_FRAME_BORDER = 9;
// RULES codes.
constexpr uint8_t TABLE_RULES_NONE = 1, TABLE_RULES_GROUPS = 2, TABLE_RULES_ROWS = 3, TABLE_RULES_COLS = 4,
                  TABLE_RULES_ALL = 5;
// The longest SUMMARY kept, in bytes.
constexpr size_t TABLE_SUMMARY_MAX = 1023;
enum table_side_e { TABLE_TOP = 0, TABLE_BOTTOM = 1, TABLE_LEFT = 2, TABLE_RIGHT = 3 };

// A cell of the open row.
constexpr uint8_t TCELL_REPLACED = 0x1, TCELL_FIXED_HEIGHT = 0x2, TCELL_SPANS_ROWS = 0x4;
struct row_cell_s {
  uint8_t flags;
  uint8_t valign;  // 1 top, 2 middle, 3 bottom
  int32_t height;
  int32_t box;  // the cell box's object index
};

struct table_rowspan_s {
  int32_t first_row, end_row;
  int32_t first_column, end_column;
  int32_t box;
  uint8_t valign;
  int32_t height;  // of the rows passed so far
  int32_t row_count;
  int32_t row_box[TABLE_ROWSPAN_ROWS];
  int32_t row_height[TABLE_ROWSPAN_ROWS];
};

// Level states.
constexpr uint32_t TCS_ROW_OPEN = 0x1, TCS_CELL_OPEN = 0x2;
// Vertical alignments kept for rows and cells.
constexpr uint8_t TABLE_VALIGN_TOP = 1, TABLE_VALIGN_MIDDLE = 2, TABLE_VALIGN_BOTTOM = 3;

// One level of table nesting.
struct table_scan_state_s {
  int32_t table = -1;  // index into the table data
  uint32_t state = 0;  // TCS_ bits
  int32_t rows = 0;
  int32_t entry = -1;
  int32_t column = 0;
  int32_t row_span = 1, column_span = 1;
  int32_t row_y = 0, row_height = 0;
  int32_t row_box = -1;    // the row box's object index
  int32_t cell_depth = -1;  // the open cell's box-stack index
  int32_t row_fixed_height = -1;
  std::vector<row_cell_s> cells;
  uint8_t row_valign = TABLE_VALIGN_MIDDLE;
  uint8_t row_text_align = 0;
  bool nowrap = false;
  bool cell_holds_table = false;  // a table closed inside the open cell
  int32_t span_count = 0;
  std::array<table_rowspan_s, TABLE_MAX_ROWSPANS> spans{};
};

// A cell's attributes as the table layout reads them.
struct table_cell_request_s {
  int32_t row_span = 1, column_span = 1;
  int32_t width = -1, height = -1;  // property values, -1 none
  uint8_t valign = 0;               // 0 none
  uint8_t own_text_align = 0;       // 0 none
  bool nowrap = false;
};

// What the scan pass saves of the enclosing box, restored for the layout pass.
struct table_saved_state_s {
  int32_t parse_x = 0, parse_y = 0;
  int32_t box_depth = 0;
  int32_t border_y = 0, border_x = 0, border_height = 0, content_height = 0;
  uint32_t flags = 0;
  int32_t line_y = 0, line_height = 0;
  bool measuring = false;
};
