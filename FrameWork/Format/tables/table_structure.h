#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One table row as Show Column Structure lists it.
struct row_structure_s {
  int number;           // from 1
  std::string content;  // the cells' texts joined by two spaces, ". . ." when none
  int columns;          // the grid columns the row's cells cover
  std::string cols;     // the Cols text: the count, or ">>  %d" / "<<  %d" off the base size
  uint32_t colour;      // 0, 0x000080 for a longer row, 0x800000 for a shorter one
  bool bold;
  // The row's code (start tag to end) and where its first cell's content starts.
  int32_t start_x = -1, start_y = -1, end_x = -1, end_y = -1;
  int32_t content_x = -1, content_y = -1;
};

struct column_structure_s {
  std::vector<row_structure_s> rows;
  int base_size = 0;  // the column count most rows share (the larger on a tie)
  int base_rows = 0;
  std::string summary;  // "%d equal rows" or "Base size %d columns for %d rows"
};
