// The table tool's dialog pages: the grid-borders page, the six pages of
// "Table Properties" with the advanced and spacing pages its Layout page
// opens, and the helpers they share (alignment buttons, the edit window's
// caret and select messages).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Format/css/css_page.h"
#include "FrameWork/Format/tables/table.h"
#include "FrameWork/Format/tables/table_properties.h"
#include "FrameWork/Format/tools/format_base.h"

class mapped_data;

namespace table_pages {

// The edit window's messages: the caret put at a column and line (word 1),
// and a region selected (word 0x25000000 for one area, or the region count
// ORed with 0x54000000 for a list; 0 clears).
constexpr unsigned WM_EDIT_SET_CARET_POS = 2436;
constexpr unsigned WM_EDIT_SELECT = 2482;
constexpr uint64_t SELECT_ONE = 0x25000000u, SELECT_LIST = 0x54000000u;

// A region as the edit window reads it: lines first, then a zero word.
struct edit_region_s {
  int32_t start_line, start_column, end_line, end_column;
  uint64_t word;
};

void send_caret(HWND window, int column, int line);
// The regions' columns as the window shows them when the document keeps its
// tabs (the window expands them).
void realize(mapped_data* document, std::vector<edit_region_s>* regions);
void send_select(HWND window, const std::vector<edit_region_s>& regions);

// The token of an HTML attribute ("border", "frame" ...), 0 when unknown.
uint32_t attribute_token(const char* name);
// The token of a CSS property ("margin-left" ...), 0 when unknown.
uint32_t property_token(const char* name);

// The alignment button of a pair of words among a page's twelve (first =
// the id of top-left; rows of four for top, middle, bottom; columns left,
// center, right, justify), and the words of a button.
int align_button(int first, uint32_t horizontal, uint32_t vertical);
void align_words(int first, int button, uint32_t* horizontal, uint32_t* vertical);
// The bitmap name of a button of the twelve ("ALIGN_MIDDLE_RIGHT").
const char* align_bitmap(int index);

}  // namespace table_pages

// Pages of the table tool: a CSS page for its pictures and colour combos,
// but with loading and checking of their own.
// A modal dialog of one page: 1 for OK, or the dialog's negative answer.
inline int open_table_page(dialog_page* page) {
  const int result = format::open_one_page(page);
  return result < 0 ? result : 1;
}

class table_page : public css_page {
 public:
  explicit table_page(const char* template_name) : css_page(template_name) {}
  int load() override { return 1; }
  int validate() override { return 0; }
  int enterpage() override { return 0; }
  int exitpage(int) override { return 0; }
};

// "Table Gridline Borders": border size, colour, frame and rules.
class table_borders_page : public table_page {
 public:
  table_borders_page();
  int load() override;
  int validate() override;

  int border_size = -1;       // -1 not set
  std::string border_color;   // empty not set
  uint32_t frame = 0xFFFFFFFFu, rules = 0xFFFFFFFFu;

 private:
  csc_color_s shown{};
  char shown_text[64] = "";
  char kept[64] = "";
};

// "Table Advanced Properties": title, summary, ID and class.
class table_advanced_page : public table_page {
 public:
  table_advanced_page();
  int load() override;
  int validate() override;

  std::string title, summary, id, class_name;
  std::string file_name;  // the document, for the class list
};

// Cell spacing and padding (integers, -1 default).
class table_spacing_page : public table_page {
 public:
  table_spacing_page();
  int load() override;
  int validate() override;

  int spacing = -1, padding = -1;
};

// Page 1, "Layout": width, height, alignment and wrapping, and the buttons
// that open the advanced, gridline, spacing and background dialogs.
class tp_page_01a : public table_page {
 public:
  tp_page_01a(table* owner, html_table_map* map, table_properties_s* model);
  int load() override;
  int action() override;
  int validate() override;

  table* owner;
  html_table_map* map;
  table_properties_s* model;
  int align = 0, wrap = 0;  // the buttons pressed
  std::string base;         // the folder background images are relative to

 private:
  void show_buttons();
  int open_advanced();
  int open_gridlines();
  int open_spacing();
  int open_background();
};

// Page 2, "Spacing": margins, cell spacing, padding and collapse.
class tp_page_01d : public table_page {
 public:
  explicit tp_page_01d(table_properties_s* model);
  int load() override;
  int validate() override;

  table_properties_s* model;
};

// Page 5, "Rows": one row at a time, its height, alignment and background.
class tp_page_01b : public table_page {
 public:
  tp_page_01b(table* owner, html_table_map* map, table_properties_s* model);
  int load() override;
  int action() override;
  int validate() override;

  table* owner;
  html_table_map* map;
  table_properties_s* model;
  HWND edit_window = nullptr;
  int current = 0;
  uint32_t horizontal = 0xFFFFFFFFu, vertical = 0xFFFFFFFFu;
  std::string base;

 private:
  void show_row();
  // 0, or ERROR_SOFT | 201 after the height's message.
  int leave_row();
  void show_alignment();
  int open_background();
};

// Page 6, "Columns": the discrete columns in a grid, several selected at
// once, their width and alignment, the selected columns' cells highlighted
// in the document.
class tp_page_01c : public table_page {
 public:
  tp_page_01c(table* owner, html_table_map* map, table_properties_s* model);
  int load() override;
  int action() override;
  int validate() override;

  static constexpr int GRID = 200;

  // One selected column: grid row, column record, position and span.
  struct selected_s {
    int row, record, position, span;
  };
  table* owner;
  html_table_map* map;
  table_properties_s* model;
  HWND edit_window = nullptr;
  std::vector<int> discrete;  // column records in table order
  std::vector<selected_s> selection;
  int current = -1;
  bool pending = false;
  bool controls_disabled = false;
  bool class_hidden = false;
  uint32_t horizontal = 0xFFFFFFFFu, vertical = 0xFFFFFFFFu;
  uint32_t summary_flags = 0;
  std::string message;  // label 223 as last shown

  // The width tools of the Tools menu (TABLE_COL_TOOLS_*): 0, or the
  // message's result; the grid and summary are filled again.
  int run_tool(int function);
  // Stores the pending width and alignment in the selected columns: 0, or
  // ERROR_SOFT | 217 after the width's message.
  int store_pending();
  // The grid's row text of a column record.
  std::string row_text(int record);
  // The regions of the selected columns' cells.
  std::vector<table_pages::edit_region_s> regions();

 private:
  int fill_grid();
  void show_selection();
  void read_selection();
  void select_only(int row);
  void disable_controls();
  void show_summary();
};

// "Column Widths": one grid row with the width of every unspanned column,
// the table's width, a default unit for typed numbers and the width tools.
class col_widths_page : public table_page {
 public:
  col_widths_page(html_table_map* map, std::vector<uint32_t>* widths, uint32_t* table_width);
  ~col_widths_page() override;
  int load() override;
  int action() override;
  int validate() override;

  static constexpr int GRID = 203;

  html_table_map* map;
  std::vector<uint32_t>* widths;  // current, written back on OK
  std::vector<uint32_t> loaded;
  uint32_t* table_width;
  std::vector<int> records;  // the listed columns' records
  HWND edit_window = nullptr;
  win::HMENU popup = nullptr;  // the grid's menu, destroyed with the page
  int default_unit = 7;  // "% (percent)"

  // The tools of the grid's and the Tools button's menus: 0, or the
  // message's result.
  int run_tool(int function, int column);
  // Every cell parsed into `widths`: 0, or the 1-based column of the first
  // that does not parse (its text left as typed).
  int parse_cells();
  void highlight(int column);

 private:
  void show_widths();
  void show_summary();
};

// "Insert Table": the type, rows, columns, widths and total width.
class it_page : public table_page {
 public:
  explicit it_page(table_insert_s* record, int type_index);
  int load() override;
  int action() override;
  int validate() override;

  table_insert_s* record;
  int type_index;

 private:
  void show_type();
};

// "Insert Table Row": above or below, how many, and the row's model.
class ins_row_page : public table_page {
 public:
  ins_row_page(int* where, int* count, int* columns, uint8_t* flags);
  int load() override;
  int action() override;
  int validate() override;

  int *where, *count, *columns;
  uint8_t* flags;

 private:
  void arm_columns();
};

// "Insert Column": before or after, and how many.
class ins_col_page : public table_page {
 public:
  ins_col_page(html_table_map* map, int* before, int* count);
  int load() override;
  int action() override;
  int validate() override;

  html_table_map* map;
  int *before, *count;
};

// "Insert Cell(s)": before or after, count, width, span and kind.
class ins_cell_page : public table_page {
 public:
  explicit ins_cell_page(insert_cell_s* record);
  int load() override;
  int action() override;
  int validate() override;

  insert_cell_s* record;
};

// "Insert Table Row Rule**": unfinished; it changes nothing.
class it_rule_page : public table_page {
 public:
  it_rule_page() : table_page("InsertTableRule01Dlg") {}
};
