// `html_row_map`: a light scanner of one table row that needs no table map:
// the row's cells with their extents and a few content bits, and the row's
// text as one tab-separated line.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class mapped_data;
class sgml_access;

// Cell bits (and the row's, ORed).
constexpr uint32_t HRM_TEXT = 0x10000, HRM_NBSP = 0x20000, HRM_ANCHOR = 0x40000, HRM_INLINE = 0x100000,
                   HRM_BLOCK = 0x200000;
// Row bits: a cell start tag closed itself; a cell or the row had no end tag.
constexpr uint32_t HRM_SELF_CLOSED = 0x2, HRM_NO_END = 0x4;

struct hrm_cell_s {
  int32_t sx, sy, ex, ey;
  uint32_t flags;
};

class html_row_map {
 public:
  html_row_map();
  ~html_row_map();
  html_row_map(const html_row_map&) = delete;
  html_row_map& operator=(const html_row_map&) = delete;

  int set_sgml_access(sgml_access* access);
  int set_mapped_data(mapped_data* document);
  // The number of cells of the row at the next tag from (x, y).
  int map_cells(int content, int x, int y);

  uint32_t size_stamp = sizeof(html_row_map);
  char class_name[16] = "html_row_map";
  uint32_t owns_access = 0;
  sgml_access* access = nullptr;
  std::vector<hrm_cell_s> cells;
  uint32_t flags = 0;
  char* text = nullptr;  // the caller's output for the row's text
  int text_size = 0;

 private:
  std::unique_ptr<sgml_access> own_access;
};
