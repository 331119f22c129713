// sc_select_page: the pick of a trust's series and classes. The grid shows
// each series with its check cell in column 0 and its classes (indented)
// with theirs in column 1; Lookup fills the table from the company
// database. OK puts the choice into bit 0 of the records.
#pragma once
#include <cstdint>
#include <vector>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Modules/EDGAR/access/sec_cik_lookup.h"

class series_class;

// Option flags of the caller.
constexpr uint32_t SC_SELECT_CIK_FIXED = 0x1;
constexpr uint32_t SC_SELECT_SERIES_ONLY = 0x2;

class sc_select_page : public dialog_page {
 public:
  enum : int {
    CIK_FIELD = 201, LOOKUP = 202, NAME_FIELD = 203, GRID = 204, CHECK_ALL = 205, RESET_ALL = 206,
    ACTIVE_ONLY = 207, SORT_LIST = 301, SORT_LABEL = 904
  };
  sc_select_page(series_class* object, uint32_t options, int sort_mode);
  ~sc_select_page() override;

  int load() override;
  int action() override;
  int validate() override;
  int dialog_get_min_max_size(MINMAXINFO* info) override;
  int dialog_sized() override;

  // Fills the grid from the table (the filters of the page applied).
  void fill_grid();
  // The grid's row of a series or class as record number and series row.
  static bool is_series_row(uint32_t data) { return (data & 0xFFFF) == 0xFFFF; }

  series_class* object;
  uint32_t options;
  int sort_mode;
  // The company database look-up whose series table the page owns.
  cik_data_s lookup{};
  mem_object lookup_series;
  char series_list[4096] = {};

 private:
  void series_clicked(int row);
  void recompute_series(int class_row);
  void set_all(const char* state);
  int lookup_cik();
  // Records the client size and the controls' distances once.
  void take_first_size();

  struct anchor_s {
    int id;
    int right;   // distance of the right edge from the client's right (-1: not kept)
    int bottom;  // distance of the top from the client's bottom (-1: not kept)
    int top;     // the grid's top; -1 for controls kept from the bottom
  };
  bool first_size_taken = false;
  std::vector<anchor_s> anchors;
};
