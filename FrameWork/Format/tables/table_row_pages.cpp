// The "Merge Rows", "Split Table" and "Column/Row Structure" dialogs.
#include <cstdio>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_pages.h"
#include "FrameWork/Format/tables/table_structure.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"

// Remove block coding, and forced breaks (offered only with it).
class row_merge_page : public table_page {
 public:
  explicit row_merge_page(table_row_merge_options_s* values) : table_page("RowMerge01Dlg"), options(values) {}
  int load() override {
    bc_set(204, options->remove_blocks ? 1 : 0);
    bc_set(205, options->add_breaks ? 1 : 0);
    arm();
    return 1;
  }
  int action() override {
    if (c_id == 204) arm();
    return 0;
  }
  int validate() override {
    // Without a page window there are no controls to read, so the options stay as they were and
    // the page counts as valid.
    if (hw_page == nullptr) return 0;
    options->remove_blocks = bc_get(204) ? 1 : 0;
    options->add_breaks = bc_get(205) ? 1 : 0;
    return 0;
  }

 private:
  // Called after load() has set both boxes and again on each click of 204. It changes only whether
  // 205 can be used, not its tick, and validate() stores both boxes as they stand.
  void arm() {
    if (bc_get(204))
      ctrl_enable(205);
    else
      ctrl_disable(205);
  }
  table_row_merge_options_s* options;
};

// The empty paragraph between the tables; the heading repeat (hidden, with
// no effect) and its ending row.
class split_table_page : public table_page {
 public:
  split_table_page(table_split_options_s* values, int row_count)
      : table_page("SplitTable01Dlg"), options(values), rows(row_count) {}
  int load() override {
    bc_set(201, options->empty_paragraph ? 1 : 0);
    bc_set(202, options->repeat_heading ? 1 : 0);
    tc_set(204, options->heading_end_row);
    arm();
    return 1;
  }
  int action() override {
    if (c_id == 202) arm();
    return 0;
  }
  int validate() override {
    if (hw_page == nullptr) return 0;
    const int repeat = bc_get(202) ? 1 : 0;
    // The row number is read only when the heading repeat is ticked; otherwise heading_end_row
    // keeps its former value. No option is written before the range check has passed, so a refused
    // entry leaves the whole structure unchanged.
    if (repeat) {
      char text[64] = "";
      tc_get(204, text, sizeof text);
      int row = 0;
      // A table of 5 rows accepts 1 to 5. A count below 1 is raised to 1, so the range never turns
      // upside down.
      if (const int r = tc_range_check(204, "Ending Header Row", text, 1, rows < 1 ? 1 : rows, &row); r != 0) return r;
      options->heading_end_row = row;
    }
    options->empty_paragraph = bc_get(201) ? 1 : 0;
    options->repeat_heading = repeat;
    return 0;
  }

 private:
  void arm() {
    for (int id : {203, 204}) {
      if (bc_get(202))
        ctrl_enable(id);
      else
        ctrl_disable(id);
    }
  }
  table_split_options_s* options;
  int rows;
};

// Each row with its texts and the columns it covers, the rows off the base
// size marked; choosing a row shows its code in the edit window.
class row_sizes_page : public table_page {
 public:
  row_sizes_page(column_structure_s* values, HWND window, mapped_data* text)
      : table_page("ShowColumnStructure01Dlg"), model(values), edit_window(window), document(text) {}
  int load() override {
    // The three arrays run in parallel and each ends with its own terminator, so a new column
    // needs an entry in all of them. The lines built below have three tab-separated fields, which
    // leaves the fourth column blank.
    static const char* const headings[] = {"No.", "Content", "Cols", " ", nullptr};
    static const int positions[] = {15, 145, 177, 250, 0};
    static const uint32_t flags[] = {0xC00, 0x400, 0xC00, 0, 0};
    dc_ctrl::set_column_positions(hw_page, GRID, positions, 0);
    dc_ctrl::set_column_headings(hw_page, GRID, headings);
    dc_ctrl::set_column_flags(hw_page, GRID, flags);
    for (const row_structure_s& r : model->rows) {
      const std::string line = std::to_string(r.number) + "\t" + r.content + "\t" + r.cols;
      const int row = dc_ctrl::add_string(hw_page, GRID, line.c_str(), 0);
      if (row < 0) continue;
      dc_ctrl::set_row_data(hw_page, GRID, row, static_cast<unsigned long>(r.columns));
      // A colour of 0 means the row is not marked.
      if (r.colour != 0) dc_ctrl::set_row_color(hw_page, GRID, row, r.colour);
      if (r.bold) dc_ctrl::set_cell_style(hw_page, GRID, row, 2, 1, 0);
    }
    tc_set(202, model->summary.c_str());
    return 1;
  }
  int action() override {
    if (c_id != GRID || c_ac != DCN_SELECT_CHANGE) return 0;
    const int row = dc_ctrl::get_row_selection(hw_page, GRID);
    // The grid row serves directly as an index into model->rows, so load() has to add the rows in
    // model order. With nothing selected the negative index stops here.
    if (row < 0 || row >= static_cast<int>(model->rows.size())) return 0;
    const row_structure_s& r = model->rows[static_cast<size_t>(row)];
    // A negative line number means the position is unknown, and that step is left out.
    if (r.content_y >= 0) table_pages::send_caret(edit_window, r.content_x, r.content_y);
    if (r.start_y >= 0 && r.end_y >= 0) {
      // Regions take the line before the column, the reverse of the x, y order of send_caret().
      std::vector<table_pages::edit_region_s> regions{{r.start_y, r.start_x, r.end_y, r.end_x, 0}};
      table_pages::realize(document, &regions);
      table_pages::send_select(edit_window, regions);
    }
    return 0;
  }

 private:
  static constexpr int GRID = 201;
  column_structure_s* model;
  HWND edit_window;
  mapped_data* document;
};

int table::show_row_sizes_page(column_structure_s* model) {
  if (!window_possible()) return 1;
  row_sizes_page page(model, edit_window(), document);
  return open_table_page(&page);
}

int table::show_row_merge_page(table_row_merge_options_s* options) {
  if (!window_possible()) return 1;
  row_merge_page page(options);
  return open_table_page(&page);
}

int table::show_split_table_page(table_split_options_s* options, int rows) {
  if (!window_possible()) return 1;
  split_table_page page(options, rows);
  return open_table_page(&page);
}
