// `table`: the tool behind every Table command of the text edit window. It
// finds the table, rows and cells of the caret or selection, rewrites their
// tags, inserts tables and their parts, and keeps spans and widths right when
// cells merge or split, reading the table through `html_table_map`.
#pragma once
#include <cstdint>
#include <string>
#include <functional>
#include <vector>

#include "FrameWork/Format/tools/element_tool.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/core/string_pool.h"

class html_td;
class css_page;
class table_borders_page;
struct striping_style_s;
struct table_rule_options_s;
struct table_rule_cell_s;
struct edit_area_s;
struct column_structure_s;
struct tec_html_wo_s;
struct polish_option_s;
struct polish_stats_s;
class table_exchange;
struct cc_style_s;
struct cc_cell_s;
struct table_cc_options_s;

// Flags of the tool (table::tool_flags).
constexpr uint32_t TABLE_WANT_DIALOG = 0x1;
constexpr uint32_t TABLE_LINEAR_ENDS = 0x2;
constexpr uint32_t TABLE_REGION = 0x8;
constexpr uint32_t TABLE_NO_QUERY = 0x10000;

// Results with the AUTO flag and their detail numbers.
constexpr int TABLE_CANCEL_AUTO = static_cast<int>(0x82100000u);
constexpr int TABLE_CANCEL_ROW = static_cast<int>(0x82100002u);
constexpr int TABLE_CANCEL_MODE = static_cast<int>(0x82100006u);
constexpr int TABLE_CANCEL_MERGE = static_cast<int>(0x82100007u);

// A write's result with a line too long to keep whole taken as written: the
// document continues such a line on the next one and keeps every character.
inline int written(int result) { return result == static_cast<int>(0x83000000u) ? 0 : result; }

// A row or cell record: the area of a tag, a row or a cell.
struct table_area_s {
  int32_t start_x, start_y, end_x, end_y;
};

// The areas of a record array of table_area_s, in order (a copy: the
// commands write the document while they walk them).
inline std::vector<table_area_s> table_areas(mem_object& array) {
  std::vector<table_area_s> out;
  if (!array.is_allocated()) return out;
  mem_acd_s* block = array;
  const auto* first = static_cast<const table_area_s*>(array.get_pointer());
  out.assign(first, first + block->used);
  return out;
}

// A tag's new text over its area, for a batch of tag writes.
struct tag_edit_s {
  int32_t sx, sy, ex, ey;
  std::string text;
};

// The insert-table record (one module-wide instance each insertion copies).
struct table_insert_s {
  int32_t type;
  int32_t columns;
  int32_t heading_rows;
  int32_t body_rows;
  uint32_t total_width;
  uint32_t heading_valign;
  uint32_t heading_align;
  int32_t fill_cells;
  char font_family[128];
  uint32_t font_size;
  int32_t add_widths;
  uint32_t body_valign;
  uint32_t body_align;
  char table_class[128];
  char row_class[128];
  char heading_cell_class[128];
  char body_cell_class[128];
};

// The merge options (one module-wide record, stored back after a merge).
struct table_merge_options_s {
  int32_t from_left;
  int32_t cell_count;  // 1..1024, -1 to the row's end, -2 to the table's end
  int32_t no_span_value;
  int32_t multiple_row_merge;
};

struct table_row_merge_options_s {
  int32_t remove_blocks;
  int32_t add_breaks;
};

// The scrub options (one module-wide record, stored back after a table scrub).
struct table_scrub_s {
  int32_t remove_blocks;
  int32_t remove_inline;
  int32_t edgar_compliant;
  int32_t remove_height;
  int32_t remove_ids;
  int32_t remove_all_properties;
  int32_t indent_cell_code;
  int32_t combine_gutter_code;
  int32_t wrap_code;
};

struct table_split_options_s {
  int32_t empty_paragraph;
  int32_t repeat_heading;  // kept, with no effect
  int32_t heading_end_row;
};

class table : public element_tool {
 public:
  table();
  ~table() override;

  // ---- The core ----
  int setup_sgml_stuff(edit_data_exchange* given) override;
  int is_silent();
  using element_tool::write_adjusted_tag;
  int write_tag(edit_area_s* area);
  int find_cell_end_point();
  int skip_nested_table();
  int create_row_array(mem_object* array, html_element* object);
  int append_linear_region_as_rows(mem_object* array, html_element* object, const edx_select_s* range);
  int append_row_record(html_element* object, int index);
  int create_cell_array(mem_object* array, html_td* object);
  int append_linear_region_as_cells(mem_object* array, html_td* object, const edx_select_s* range);
  int append_cell_record(html_td* object, int index);
  int set_cell_align(edit_data_exchange* given, int code);
  int set_row_align(edit_data_exchange* given, int code);
  int remove_alignment();
  int apply_alignment(int code);
  int cell_padding(edit_data_exchange* given);

  // ---- Popups ----
  int table_background_popup(const win::POINT* point);
  int table_border_popup(const win::POINT* point);
  int table_rule_popup(const win::POINT* point, int function);
  int merge_popup(const win::POINT* point);
  int insert_popup(const win::POINT* point, int flag);
  int table_general_popup(const win::POINT* point);
  int table_properties_popup(const win::POINT* point);

  // ---- Insertion ----
  int insert_table(edit_data_exchange* given);
  int insert_row(edit_data_exchange* given, int position);
  int insert_column(edit_data_exchange* given, int position);
  int insert_cell(edit_data_exchange* given, int position);
  int insert_table_rule(edit_data_exchange* given);
  static int insert_table_reset_last_mode();
  // The remembered row, column and cell choices back to a new session's.
  static void insert_reset_choices();
  int insert_table_basic_code(table_insert_s* record, xStringPool* pool, xStringPool* second);
  int insert_table_code_table_tag(table_insert_s* record, char* buffer, int size);
  int insert_table_code_header_row(table_insert_s* record, int step, xStringPool* pool);
  int insert_table_code_basic_row(table_insert_s* record, int row, xStringPool* pool, xStringPool* second,
                                  const uint32_t* widths);
  // The width each of `count` new columns gets in a table whose widths
  // share `unit` (a value word's kind), or PV_NOT_SET for none.
  static uint32_t new_column_width(uint32_t unit, int count);
  // The module-wide records.
  static table_insert_s& insert_defaults();
  static int& insert_type_index();

  // ---- Merging and splitting ----
  int merge_cells(edit_data_exchange* given);
  int merge_cells_load_data(int first, int last, int* span_sum, uint32_t* width_sum);
  int merge_cell_find_left(int index, int n);
  int merge_cell_find_right(int index, int n);
  int split_cell(edit_data_exchange* given);
  static table_merge_options_s& merge_options();
  int merge_rows(edit_data_exchange* given);
  int merge_tables(edit_data_exchange* given);
  int show_column_structure(edit_data_exchange* given);
  int split_table(edit_data_exchange* given);
  static table_split_options_s& split_options();
  static int& split_progress_windows();
  int column_structure(column_structure_s* out);
  static table_row_merge_options_s& row_merge_options();

  // ---- Table Properties and column widths ----
  int table_properties(edit_data_exchange* given);
  int table_column_widths(edit_data_exchange* given);

  // ---- Tag commands ----
  int table_advanced_properties(edit_data_exchange* given);
  int table_spacing(edit_data_exchange* given);
  int table_width(edit_data_exchange* given);
  int table_height(edit_data_exchange* given);
  int table_align(edit_data_exchange* given, int mode);
  int table_properties_row(edit_data_exchange* given);
  int row_height(edit_data_exchange* given);
  int table_properties_cell(edit_data_exchange* given);
  int table_properties_column(edit_data_exchange* given);
  int table_spacing_popup(const win::POINT* point);
  // The width or height the last Table Width or Height command showed.
  uint32_t shown_size = 0xFFFFFFFFu;

  // ---- Backgrounds and borders ----
  int table_background(edit_data_exchange* given);
  int table_background_rows(edit_data_exchange* given);
  int table_background_cells(edit_data_exchange* given);
  int table_borders_grid(edit_data_exchange* given);
  int table_borders(edit_data_exchange* given);
  int row_borders(edit_data_exchange* given);
  int cell_borders(edit_data_exchange* given);
  int clear_borders(edit_data_exchange* given);
  int region_borders(edit_data_exchange* given);
  int clear_border_fill_styles(edit_data_exchange* given);
  // The remembered backgrounds and borders start empty again.
  static void forget_fills_and_borders();

  // ---- Row striping ----
  int table_row_striping(edit_data_exchange* given);
  static int set_striping_defaults();
  // Reads the section "Table Striping Options"; without it nothing changes
  // and the search's result is returned.
  static int set_striping_parameters(const char* text);
  static int get_striping_parameters(xStringPool* pool);

  // ---- Table rules ----
  static int table_rule_option_setup();
  int table_rule_setup(edit_data_exchange* given);
  int table_rule_insert_header(edit_data_exchange* given);
  int table_rule_insert_subtotal(edit_data_exchange* given);
  int table_rule_insert_total(edit_data_exchange* given);
  int table_rule_delete_row(edit_data_exchange* given);
  int table_rule_delete_cell(edit_data_exchange* given);
  int table_rule_toggle(edit_data_exchange* given);
  int table_rule_insert_cell(edit_data_exchange* given);
  // The caret row's cells: the caret cell's index (0xFFFFF for none) or an error.
  int table_rule_load_cell_array(std::vector<table_rule_cell_s>* records, int heading);
  int table_rule_apply_parametes(std::vector<table_rule_cell_s>* records, int style, uint32_t thickness, int heading);
  int table_rule_write_cell_array(std::vector<table_rule_cell_s>* records, uint32_t thickness);
  int table_rule_apply_record(table_rule_cell_s* record, uint32_t thickness);
  int table_rule_write_cell(table_rule_cell_s* record, int* end_x, int* end_y);
  static int table_rule_apply_style(table_rule_cell_s* record, int style, uint32_t thickness);
  static int table_rule_apply_style(table_rule_cell_s* record);

  // ---- Table to text and scrub ----
  int table_to_text(edit_data_exchange* given);
  int scrub_table(edit_data_exchange* given);
  // One selected cell's code scrubbed in place (range `index` of the selection).
  int scrub_cell(int index, const table_scrub_s* options);
  int cleanup_popup(const win::POINT* point);
  static table_scrub_s& scrub_options();
  // The map writer's flags of a table scrub with these options.
  static uint32_t scrub_write_flags(const table_scrub_s& options);
  // The last table-to-text mode (0 to 6).
  static int& table_to_text_mode();

  // ---- Polish options ----
  // The defaults in `options` (the remembered record when null); 0.
  static int polish_options_default(tec_html_wo_s* options);
  // The record in the settings file's section "Table Polish - " and the name
  // ("Default" when null or empty); 0 or the settings file's error.
  static int polish_options_load(tec_html_wo_s* options, const char* name);
  static int polish_options_save(const tec_html_wo_s* options, const char* name);
  // The parameter keys of a parameter text over the record; 0.
  static int polish_params_to_options(const char* text, tec_html_wo_s* options);
  static int polish_params_to_options(const char* text, polish_option_s* options);
  // Polish Table: the table at the caret recoded, or a selected area read as
  // a tabbed table or coded as a new one; 0 or a negative code.
  int polish_table(edit_data_exchange* given);
  // A linear selection's kind: 0 nothing, 1 text, 2 markup, 3 touches a
  // table (the selection then grown to the table's edges).
  int polish_scan_for_type();
  int polish_table_recode();
  // The profile of a selected area (tabs, rows, data field comments, cells)
  // with the area grown to the blocks around it; 0 or a code.
  int polish_table_html_scan(edit_area_s* area, polish_stats_s* stats);
  static void polish_table_html_dump_profile(const polish_stats_s* stats);
  int polish_table_analysis(table_exchange* tables, const tec_html_wo_s* options, int flags,
                            const polish_option_s* analysis);
  // A selected area read as a tabbed table (cells and tab entities both
  // separate columns), and a selection of plain text coded as a new table.
  int polish_table_html();
  int polish_table_text();
  // The table of `tables` written as HTML with the run's options into
  // `html`: analysed again (from the option's body row) unless `analysed`,
  // styled, its matrix built (rung out first for "Poor" when `ring_out`) and
  // its underlines made borders when `promote`; 0 or a code.
  int polish_table_build(table_exchange* tables, tec_html_wo_s* options, const polish_option_s* analysis,
                         bool analysed, bool ring_out, bool promote, std::string* html);
  // `html` over `area` in one transaction; `area` is then the written
  // segment; 0 or a code.
  int polish_table_replace(edit_area_s* area, const std::string& html);

  // ---- Column clean-up and working tabs ----
  int tab_insert(edit_data_exchange* given);
  int tab_next(edit_data_exchange* given);
  int tabs_to_spaces(edit_data_exchange* given);
  // The last tabs-to-spaces mode: 0 word space, 1 "&nbsp;", 2 delete.
  static int& tabs_to_spaces_mode();
  // Removes 0xA0 (mode 1) or spaces and 0xA0 (mode 2) in place; the number
  // of characters removed.
  static int cc_process_spaces(std::string* text, int mode);
  // The leading (L) and trailing (T) widths of a financial cell's text.
  static int cc_get_financial_stats(const char* text, int* leading, int* trailing);
  // The dash width (D) of a nil cell's text.
  static int cc_get_nil_width(const char* text);
  // The text padded with 0xA0 after a currency sign up to `currency` and at
  // its end up to `gutter` (a negative target adds nothing).
  static int cc_financial_spacing_adjust(const char* source, std::string* target, int currency, int gutter);
  static int cc_nil_spacing_adjust(const char* source, std::string* target, int currency, int gutter);
  // Column clean-up: the caret's column or the selected cells lined up.
  int cleanup_column(edit_data_exchange* given);
  static int cc_initialize_style(cc_style_s* style);
  // The style words of the working element (its start tag as last read).
  int cc_element_to_style(cc_style_s* style);
  static int cc_apply_padding_numeric(cc_style_s* style, const table_cc_options_s& options);
  // The records to the diagnostic output.
  static int cc_dump(const std::vector<cc_cell_s>& cells, const std::vector<std::string>& texts);

  // ---- Members ----
  int saved_caret = -1;
  html_table_map map;
  sgml_code code;
  uint32_t tool_flags = 0;
  xStringPool text_pool;
  // The cell padding command's values as the dialog or the parameters leave
  // them (text-indent, left, right, top, bottom).
  uint32_t padding_values[5] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};

 protected:
  void fill_record(void* entry) override;

  bool is_utf8_document();
  // A message unless quiet; the result is `code`.
  int say(int code, int id);
  int say(int code, int id, const char* insert);
  // Whether a dialog may be shown: not quiet and not "NoQuery".
  bool dialog_wanted();
  // Whether a dialog can be shown (a window system is named); without one
  // the pages' loaded values are taken as confirmed.
  virtual bool window_possible();
  // The folder background images are relative to: the document's own, as
  // a URL.
  std::string image_base();
  // The document's edit window (the pages' caret and select messages).
  HWND edit_window() const;
  // The page a command shows, overridable so that tests stand in for a
  // person. Each answers 1 for OK, 0 for Cancel, or a negative error.
  virtual int show_cell_padding_page(int cells);
  virtual int show_insert_table_page(table_insert_s* record);
  virtual int show_insert_row_page(int* where, int* count, int* columns, uint8_t* flags);
  virtual int show_insert_column_page(int* before, int* count);
  virtual int show_insert_cell_page(insert_cell_s* record);
  virtual int show_insert_rule_page();
  virtual int show_merge_page(table_merge_options_s* options);
  virtual int show_row_merge_page(table_row_merge_options_s* options);
  virtual int show_row_sizes_page(column_structure_s* model);
  virtual int show_split_table_page(table_split_options_s* options, int rows);
  virtual int show_table_properties(struct table_properties_s* model);
  // The Column Widths dialog over the unspanned columns' widths and the
  // table's width.
  virtual int show_column_widths(std::vector<uint32_t>* widths, uint32_t* table_width);
  virtual int show_table_advanced(std::string* title, std::string* summary, std::string* id, std::string* class_name);
  virtual int show_table_spacing(int* spacing, int* padding);
  virtual int show_table_size(bool height, uint32_t* value);
  virtual int show_row_properties(html_element* merged, int rows, int* mode);
  virtual int show_row_height(uint32_t* height, int rows);
  // `element` is TD or TH to change the cells' element, or PV_MIXED to leave it.
  virtual int show_cell_properties(html_td* merged, int cells, uint32_t* element);
  // A CSS background or border page in a dialog with `caption`.
  virtual int show_css_page(css_page* page, const char* caption);
  virtual int show_grid_borders(table_borders_page* page);
  // The striping dialog over copies of the current style and the list, and
  // the list position; 1 OK, 0 Cancel, or an error.
  // The rule style setup dialog over a copy of the options.
  virtual int show_rule_setup(table_rule_options_s* options);
  virtual int show_striping_page(striping_style_s* style, striping_style_s* list, int* last_entry);
  // The table-to-text mode dialog; the scrub dialog over a copy of the
  // options with its status text (`cells`: the selected cells' form).
  virtual int show_table_to_text_page(int* mode);
  virtual int show_scrub_page(table_scrub_s* options, const char* status, bool cells);
  // The "Convert Tabs to Spaces" dialog over the mode.
  virtual int show_tabs_to_spaces_page(int* mode);
  // The "Clean Cells/Column" dialog over a copy of the options.
  virtual int show_cleanup_page(table_cc_options_s* options);
  int row_write_rows(const table_area_s* areas, int count, int mode, html_element* merged);
  int row_reset_cells(int line, int column, int mode, html_element* merged);
  int cell_write_cells(const table_area_s* areas, int count, html_td* merged, uint32_t element);
  // The insert-table keys of a parameter text ("Columns", "HeadingRows",
  // "BodyRows", "TotalWidth" ...), checked as the dialog checks them.
  int read_insert_table_parameters(table_insert_s* record);

 private:
  int append_area(mem_object* array, int sx, int sy, int ex, int ey);
  int ensure_array(mem_object* array, const char* tag);
  int table_context_at(int x, int y, table_context_s* context, int message, const char* insert, int fail);
  int align_cell_record(const table_area_s& area, int code, bool* opened);
  int align_row_record(table_area_s area, int code);
  int insert_table_widths(const table_insert_s* record, uint32_t* widths);
  int merge_run(int first, int last, int* caret_x, int* caret_y, bool* any_width);
  int split_build(int cell_index, int span, std::string* first, std::string* second);
  // The map entry of the cell holding the caret, or a negative value.
  int caret_cell();
  int split_indent(int column, int line);
  int split_widths(const table_context_s& context, int column, uint32_t width, std::vector<uint32_t>& widths);
  table_merge_options_s merge_options_in_use{};
  int merge_rows_collect_data(xStringPool* pool, int remove_blocks, int add_breaks, int first, int last);
  std::vector<int> row_cell_entries(int row);
  int open_table_tag();
  int table_size(edit_data_exchange* given, bool height);
  // The clearing walks of a new background: from a position to the table's
  // end (0), the next row (1) or the cell's end (2).
  // The tags that change are added to `edits`; nothing is written.
  int table_background_clear(int x, int y, int mode, std::vector<tag_edit_s>* edits);
  int table_background_clear_all(int x, int y, std::vector<tag_edit_s>* edits) {
    return table_background_clear(x, y, 0, edits);
  }
  int table_background_clear_row(int x, int y, std::vector<tag_edit_s>* edits) {
    return table_background_clear(x, y, 1, edits);
  }
  int table_background_clear_cell(int x, int y, std::vector<tag_edit_s>* edits) {
    return table_background_clear(x, y, 2, edits);
  }
  int fill_write_with_walk(int mode);
  int scrub_selected_cells(const table_scrub_s& remembered);
  // The scrubbed code of one range of the selection, nothing written.
  int scrub_cell_code(const edx_select_s& range, const table_scrub_s* options, std::string* out);
  // The area a table's replacement covers: its start tag to its end tag
  // (the end of the document when the end is unknown).
  edit_area_s replaced_table_area();
  int clear_border_fill_section(edit_area_s* area);
  int table_rule_insert(edit_data_exchange* given, int kind);
  // Writes the edits (in any order), one write per line for the one-line
  // tags of a line; 0 or the first write's error.
  int write_tag_batch(std::vector<tag_edit_s>* edits);
  // Each record's start tag, the last record first, inside the open
  // transaction: `change` edits the parsed tag (negative stops with its
  // error, positive leaves the tag as it was) and `write` stores it. 0 or the
  // first failure; after an internal error the transaction is closed and
  // `stopped` set.
  int rewrite_record_tags(const std::vector<table_area_s>& list, const std::function<int()>& change,
                          const std::function<int()>& write, bool* stopped);
  int fill_records(edit_data_exchange* given, int which);
  int border_records(edit_data_exchange* given, int which);
  const char* current_command = "table";
  mem_object* current_array = nullptr;
  int current_count = 0;
};
