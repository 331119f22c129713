// The view's picture of one mapped table for table selections: a thin layer
// over the SGML library's html_table_map, kept in its own source because the
// layout's records use some of the same type names.
#pragma once
#include <cstdint>
#include <vector>

#include "FrameWork/Support/documents/edit_data_exchange.h"

class mapped_data;

// One row or cell of the map: its place in the grid and its source range
// (the entry's word holds the row in the high half and the column, -1 for
// a row, in the low half).
struct pc_table_entry_s {
  int32_t row, column;
  edx_select_s range;
};

class pc_table_map {
 public:
  pc_table_map();
  ~pc_table_map();
  // Maps the table whose start tag begins at (x, y).
  int map(mapped_data* document, int x, int y);
  // The row or cell holding a source position.
  int find_row(int x, int y, pc_table_entry_s* out);
  int find_cell(int x, int y, pc_table_entry_s* out);
  // The mapped table's start tag.
  int table_start(int32_t* x, int32_t* y);
  // Rows from row a to row b, and cells inside the rectangle of two cells.
  std::vector<edx_select_s> rows_between(int a, int b);
  std::vector<edx_select_s> cells_between(int row_a, int column_a, int row_b, int column_b);
  // The cells of the column holding a position, mapped anew (a column of -1
  // answers ERROR_CANCEL).
  static int column_cells(mapped_data* document, int x, int y, std::vector<edx_select_s>* out);
  // The width values of the mapped table's columns by column position (0
  // where a column gives none).
  int column_widths(std::vector<uint32_t>* out);
  // Writes new widths of the columns at the positions given into the
  // document: ERROR_SOFT when no row can carry them (nothing is written),
  // else the writer's result.
  int write_column_widths(const std::vector<uint32_t>& widths);

 private:
  struct impl;
  impl* impl_;
};

struct pc_table_map_deleter {
  void operator()(pc_table_map* map) const;
};
