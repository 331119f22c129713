// export_xlsx: data sheets written as an Office Open XML workbook (an XLSX
// package): shared strings, styles, worksheets with widths, heights, merged
// spans, hyperlinks, list validations over a hidden list sheet, and defined
// names for named cells.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/win_types.h"

class data_sheet;
class progress;
class pk_zip;
struct ds_style_s;
struct ds_border_s;

constexpr int ETX_MAX_SHEETS = 512;
constexpr uint32_t ETX_OWNS_SHEET = 0x1;
constexpr uint32_t ETX_HIDDEN = 0x2;

struct etx_sheet_s {
  char sheet_name[32];
  data_sheet* sheet_data;
  // One cell-format index per existing cell, in row and column order.
  std::vector<int> style_map;
  uint32_t entry_flags;
};

struct etx_html_s {
  int sheet;
  int cell;  // the cell's position (row × columns + column)
  int text;  // index into html_text_pool
};

struct etx_link_s {
  std::string reference;
  std::string location;
  std::string display;
};

struct etx_listbox_s {
  int list_text;  // index into list_pool
  int allow_blank;
  int separators;
};

struct etx_name_s {
  int sheet;
  int name;       // index into name_pool
  int reference;  // index into name_pool
};

struct etx_font_s {
  char font_name[40];
  int is_bold, is_italic, is_strike, is_superscript, is_subscript;
  uint32_t font_color;  // COLORREF; ETX_NO_COLOR for none
  int font_size;        // whole points
  int is_underline;
  bool operator==(const etx_font_s&) const;
};

struct etx_fill_s {
  int kind;  // 0 none, 1 solid, 2 gray125
  uint32_t color;
  bool operator==(const etx_fill_s&) const = default;
};

struct etx_bpr_s {
  int style;  // index into the border style names, 0 none
  uint32_t color;
  bool operator==(const etx_bpr_s&) const = default;
};

// Top, right, bottom, left, diagonal.
struct etx_border_set_s {
  etx_bpr_s sides[5];
  bool operator==(const etx_border_set_s&) const = default;
};

struct etx_alignment_s {
  int horizontal, vertical, wrap, indent;
  bool operator==(const etx_alignment_s&) const = default;
};

struct etx_xfs_s {
  int number_format, font, fill, border, alignment;
  bool operator==(const etx_xfs_s&) const = default;
};

constexpr uint32_t ETX_NO_COLOR = 0xFF000000u;

class export_xlsx {
 public:
  export_xlsx();
  ~export_xlsx();
  export_xlsx(const export_xlsx&) = delete;
  export_xlsx& operator=(const export_xlsx&) = delete;

  // A caller's sheet (the caller keeps it): 0, ERROR_OVERFLOW when the
  // table is full, ERROR_RANGE for a name already taken (ignoring case),
  // ERROR_PARAMETER for a name that cleans to nothing.
  int add_sheet(const char* name, data_sheet* sheet, int hidden);
  // A new empty sheet owned by the entry: its index, or the same errors.
  int add_sheet(const char* name, int hidden);

  int export_data(const char* file_name, progress* window);
  int export_data(HANDLE file, progress* window);

  // The prepared text recorded for a cell: its number, or ERROR_EOD.
  int find_html_string(int sheet, int cell, std::string* text) const;

  int sheet_count() const { return static_cast<int>(sheet_table.size()); }
  const etx_sheet_s& sheet(int index) const { return sheet_table[static_cast<size_t>(index)]; }
  data_sheet* sheet_data(int index) const { return sheet_table[static_cast<size_t>(index)].sheet_data; }
  const std::string& folder() const { return work_folder; }
  const char* list_sheet() const { return list_sheet_name; }

  // ---- Styles and rich text (export_xlsx_styles.cpp, export_xlsx_rich_text.cpp).
  int build_style_list();
  int build_style_list(const ds_style_s* style, int kind, const char* text, uint32_t cell_flags, etx_xfs_s* format);
  int get_font_for_style(const ds_style_s* style, int number_cell);
  int get_fill_for_style(const ds_style_s* style);
  int get_border_for_style(const ds_style_s* style, int number_cell);
  int get_alignment_for_style(const ds_style_s* style, const char* text);
  static int border_translate(const ds_border_s* side, etx_bpr_s* out);
  static int border_size_adjust(uint32_t width);
  int write_xl_styles(std::string* pool) const;
  static int color_to_rgb_string(uint32_t color, char* out);
  static int write_html_string(const char* html, std::string* pool);
  static int write_html_string_segment(const std::string& text, const etx_font_s* font, std::string* pool);

  std::vector<etx_font_s> font_list;
  std::vector<etx_fill_s> fill_list;
  std::vector<etx_border_set_s> border_list;
  std::vector<etx_alignment_s> alignment_list;
  std::vector<etx_xfs_s> format_list;

 private:
  struct shared_entry {
    std::string text;
    bool rich;
  };

  int clean_and_add(const char* name, data_sheet* sheet, int hidden, bool owned, size_t limit);
  int make_work_folder();
  int write_part(const std::string& content, const char* file_name, const char* archive_folder);
  void remove_written_parts();
  int export_parts(HANDLE file);

  int record_list_boxes();
  int build_string_table();
  int add_shared_string(std::string text, bool rich);
  int find_shared_string(const std::string& text) const;
  void record_name(int sheet, const std::string& name, int row, int column);
  int list_index_of(const std::string& text) const;

  int write_content_types(std::string* pool) const;
  int write_app_properties(std::string* pool) const;
  int write_core_properties(std::string* pool) const;
  int write_workbook_relations(std::string* pool) const;
  int write_workbook(std::string* pool) const;
  int write_shared_strings(std::string* pool) const;
  int write_worksheet(int index, std::string* pool);
  int write_sheet_cells(int index, std::string* pool);

  std::vector<etx_sheet_s> sheet_table;
  std::string work_folder;
  std::vector<std::string> written_parts;
  pk_zip* zip = nullptr;

  // The shared-string table, in its final order once built.
  std::vector<shared_entry> shared_strings;
  std::unordered_map<std::string, int> shared_index;
  int string_cell_count = 0;

  std::vector<std::string> html_text_pool;
  std::vector<etx_html_s> html_strings;
  std::vector<etx_link_s> link_list;
  std::vector<std::string> list_pool;
  std::vector<etx_listbox_s> list_boxes;
  char list_sheet_name[32];
  bool lists_dropped = false;
  std::vector<std::string> name_pool;
  std::vector<etx_name_s> defined_names;
};
