// `table_exchange`: one table of a document (an HTML table or tabbed text)
// loaded into a flat list of typed cells, analysed as a financial table
// (rows, stubs, gutters, widths) and written back as clean HTML or CSV.
// The table tools and the clipboard's copy-as-CSV drive it; the class is
// exported whole.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/text_find.h"

class edit_data_exchange;
class font_sub_table;
class mapped_data;
class sgml_element;
class sgml_parse;
struct sgml_data_s;
struct cell_profile_s;

// ---- Cell flags (beside the content types and hints of the table map) ----
constexpr uint32_t ME_CF_TYPE_LEADER = 8;
constexpr uint32_t TEC_HINT_DOUBLE_RULE = 0x800u;   // the rule line holds "="
constexpr uint32_t TEC_HINT_LEADER = 0x4000u;       // a word ends in a leader of 4 or more
constexpr uint32_t TEC_CF_NOT_PLAIN = 0x8000u;      // content that is not plain text
constexpr uint32_t TEC_CF_INDENT_MASK = 0xF0000u;   // stub indent level
constexpr uint32_t TEC_CF_FOOTNOTE_MARK = 0x200000u;
constexpr uint32_t TEC_CF_ROW_BACKGROUND = 0x8000000u;
constexpr uint32_t TEC_CF_NO_FONT = 0x20000000u;
constexpr uint32_t TEC_CF_KEEP_ENTITIES = 0x40000000u;
constexpr uint32_t TEC_CF_DELETED = 0x80000000u;

// ---- Rule flags of a cell (ul_flags) ----
constexpr uint32_t TEC_UL_BOTTOM_SINGLE = 1, TEC_UL_BOTTOM_DOUBLE = 2, TEC_UL_TOP_SINGLE = 0x10000,
                   TEC_UL_TOP_DOUBLE = 0x20000, TEC_UL_TABBED = 0x10000000;

// ---- Row types ----
constexpr uint32_t TEC_ROW_BODY = 0, TEC_ROW_FINANCIAL = 2, TEC_ROW_HEADING = 3, TEC_ROW_CAPTION = 4,
                   TEC_ROW_RULE = 5, TEC_ROW_DROPPED = 0x80000000u;

// ---- Column modes ----
constexpr int TEC_CS_PLAIN = 0, TEC_CS_RIGHT_GUTTER = 1, TEC_CS_TWO_GUTTERS = 2, TEC_CS_STUB = 3, TEC_CS_TEXT = 4;

// ---- Result flags ----
constexpr uint32_t TEC_RESULT_WIDTHS = 1, TEC_RESULT_OVER_100 = 2, TEC_RESULT_NO_STUB = 4;

// The body-row option of build_row_array: 0x8000 + the row index.
constexpr int TEC_BODY_ROW_GIVEN = 0x8000;
constexpr int TEC_COLUMNS = 256;

struct tec_style_s {
  uint32_t mix;
  char font[64];
  uint32_t size;
  char color[32];
  uint32_t weight, style, variant, txtdec, txtdec_style, underline_style, transform;
  int32_t revised;
};

struct tec_cell_s {
  int32_t r_x, c_x, c_cx;
  uint32_t cell_flags;
  int32_t c_span;
  int32_t f_sx, f_sy, f_ex, f_ey;
  int32_t o_data, o_name;
  int32_t d_mode, d_pos;
  uint32_t k_text_align;
  uint32_t v_indent, v_text_indent;
  char background[64];
  tec_style_s style;
  uint32_t ul_flags;
};

struct tec_stats_s {
  int32_t tabs, cell_lines, structure_lines, skipped;
};

struct tec_row_s {
  int32_t cell_cnt, cell_mx;
  uint32_t row_type, row_flags;
  int16_t used_cnt, fc_cnt, nc_cnt, hc_cnt, tc_cnt, rc_cnt, stub_text;
  int32_t ring_cnt, ring_type;
  char background[64];
};

struct tec_column_s {
  uint32_t v_width, text_align;
  int32_t cs_mode;
  uint32_t gl_v_width, dc_v_width, gr_v_width;
  tec_style_s style;
  int32_t trim_leaders;
};

struct tec_col_type_s {
  int32_t type, count, unknown, empty, nil, text, header, financial, numeric, footnote, leader;
};

struct tec_col_options_s {
  int32_t body_index, stub_index;
  char column_map[256];
  int32_t design_mode, column_mode, reserved, add_gutter_flag;
  uint32_t numeric_size, space_size, gutter_size;
};

struct tec_matrix_s {
  int32_t c_mx, c_cx, r_x;
  uint32_t head_flag, width_flag;
};

struct tec_html_wo_s {
  uint32_t table_width;
  int32_t table_quality, table_align;
  int32_t design_mode;
  uint32_t design_numeric_size, design_space_size, design_gutter_size;
  int32_t nil_dash_mode, nil_align_mode;
  int32_t row_vertical_align, row_remove_blanks;
  uint32_t row_empty_size;
  int32_t column_mode, column_equalize, percent_in_gutter, gutter_no_wrap, add_gutter_flag;
  int32_t head_text_mode, body_text_mode, heading_no_wrap;
  int32_t rule_mode, rule_conform, rule_underline_dollars, rule_underline_gutter, rule_heading_right_gutter,
      rule_own_row;
  uint32_t rule_padding;
  uint32_t single_thickness;
  int32_t single_style;
  uint32_t double_thickness;
  int32_t double_style;
  uint32_t header_thickness;
  int32_t header_style;
  char rule_color[64];
  int32_t stub_css_flag, stub_hang_flag;
  uint32_t stub_indent_value;
  int32_t background_fill_mode, skip_table_head;
  uint32_t stripe_color_1, stripe_color_2;
  int32_t font_mode;
  char body_font_name[64];
  uint32_t body_font_size;
  char head_font_name[64];
  uint32_t head_font_size;
  uint32_t reserved;
  int32_t head_bold;
};

class table_exchange {
 public:
  table_exchange();
  ~table_exchange();
  table_exchange(const table_exchange&) = delete;
  table_exchange& operator=(const table_exchange&) = delete;

  // ---- Loading (table_exchange_load.cpp, table_exchange_tabbed.cpp) ----
  int initialize(int initial_count);
  int map_cell_shift(int position, int count);
  int load_html_table(edit_data_exchange* exchange, edit_area_s* area);
  int load_html_table(mapped_data* document, int x, int y, edit_area_s* area);
  int lht_translate_element_style(sgml_data_s* data, tec_style_s* style);
  int lht_translate_profile(cell_profile_s* profile, tec_style_s* style, uint32_t* rules);
  int lht_translate_borders(const map_entry_s* entry, uint32_t* rules);
  int load_html_tabbed(edit_data_exchange* exchange, edit_area_s* area, tec_stats_s* stats);
  int apply_style_data(tec_style_s* style, int keep);
  int create_cell_array_profile();
  int create_cell_profile(tec_cell_s* cell);

  // ---- Typing and split amounts (table_exchange_typing.cpp) ----
  static int get_cell_type(const char* text, uint32_t* cell_flags);
  int consolidate_financial_cells();
  static int scrub_cell_spaces(const char* source, char* destination, int size);
  static int scrub_leading_spaces(const char* source, char* destination, int size);
  static int scrub_word(char* word);
  static int is_currency_gutter(const char* text);
  static int is_right_hand_gutter(const char* text, int alignment);
  static int is_nil(const char* text);
  static int is_currency_nil_exception(const char* text);
  // The three outputs take at least 256 bytes each.
  static int break_cell_components(const char* text, char* prefix, char* number, char* suffix,
                                   const tec_html_wo_s* options);

  // ---- Rows, columns and stubs (table_exchange_rows.cpp, table_exchange_columns.cpp) ----
  int build_row_array(int option);
  int financial_find_body();
  int get_stub_columns();
  int test_stub_group(int first, int count);
  int adjust_stub_columns();
  int adjust_stub_indenting(const tec_html_wo_s* options);
  int get_column_types(tec_col_type_s* types);
  int delete_empty_columns(int row);
  int is_column_empty(int column, int first_cell);
  int is_column_gutter(int column, int first_cell);
  int delete_column(int column);
  int adjust_spanned_cells(int column, int delta);
  int reset_spanned_cells(int value);
  int build_column_array(const tec_col_options_s* options);
  int promote_underlines_to_borders();
  int find_mapped_cell(int row, int column, int span);
  int ring_out_table(int first_row);
  // The design table's data, gutter and spacer percents.
  static void design_widths(int columns, int mode, int* data, int* gutter, int* spacer);

  // ---- Matrix (table_exchange_matrix.cpp) ----
  int create_matrix();
  int create_matrix_rigid();
  int apply_html_style_changes(const tec_html_wo_s* options);
  int optimize_cell_style();

  // ---- Writers (table_exchange_csv.cpp, table_exchange_html*.cpp) ----
  int write_csv(xStringPool* pool);
  static int write_csv_create_field(const char* text, char* output);
  int write_html(xStringPool* pool, tec_html_wo_s* options);
  int write_html_heading_cell(xStringPool* pool, int row, int entry, const tec_html_wo_s* options);
  int write_html_body_cell(xStringPool* pool, int row, int entry, const tec_html_wo_s* options);
  int write_html_caption_row(xStringPool* pool, int row, int entry, const tec_html_wo_s* options);
  int write_html_gutter_cell(xStringPool* pool, int row, int entry, const tec_html_wo_s* options);
  int write_html_fill_out_row(xStringPool* pool, const tec_html_wo_s* options, int row, int first_column);
  int write_html_get_col_span(const tec_cell_s* cell, int spacers);
  int write_html_get_column_count(const tec_html_wo_s* options);
  static int write_html_nil_translate(char* text, const tec_html_wo_s* options, int* alignment);
  static int write_html_trim_leader(char* text);
  int write_html_get_raw_cell(const tec_cell_s* cell, char* out, int size);
  int get_text_char_count(edit_area_s* area);
  int display_result_errors();
  // The plain-text table output (empty).
  int write_ascii(xStringPool* pool);

  // ---- Diagnostics (table_exchange_dump.cpp) ----
  int dump_row_array();
  int dump_row_array_cells(int row);
  int dump_column_types();
  int dump_column_array();
  int dump_matrix();
  int dump_cam();
  int dump_cam_style();
  int dump_tec_cell(const tec_cell_s* cell);
  int dump_col_content_map(uint32_t flags);
  // A text as the listings show it: 0xA0 as 0xB0, CR as 0xB6.
  static void dump_visible(const char* text, char* out, int size);

  // ---- Access ----
  int cell_count() const { return static_cast<int>(cells.size()); }
  tec_cell_s* cell(int index) {
    return index >= 0 && index < cell_count() ? &cells[static_cast<size_t>(index)] : nullptr;
  }
  // The cell's text ("" when none).
  const char* cell_text(const tec_cell_s* cell);
  int set_cell_text(tec_cell_s* cell, const char* text);
  int row_array_count() const { return static_cast<int>(rows.size()); }
  tec_row_s* row(int index) {
    return index >= 0 && index < row_array_count() ? &rows[static_cast<size_t>(index)] : nullptr;
  }
  int matrix_count() const { return static_cast<int>(matrix.size()); }
  const tec_matrix_s* matrix_entry(int index) const {
    return index >= 0 && index < matrix_count() ? &matrix[static_cast<size_t>(index)] : nullptr;
  }
  tec_column_s* column(int index) { return index >= 0 && index < TEC_COLUMNS ? &columns[index] : nullptr; }

  // ---- The object's fields ----
  std::vector<tec_cell_s> cells;  // owner "CAM"
  xStringPool pool;
  int32_t row_count = 0;
  int32_t column_count = 0;
  int32_t typed_row_count = 0;
  int32_t typed_column_count = 0;
  int32_t body_row = 0;
  int32_t width_row = 0;
  int32_t stub_first = 0, stub_end = 0;
  std::vector<tec_matrix_s> matrix;  // owner "TMM"
  std::vector<tec_row_s> rows;       // owner "RAM"
  std::unique_ptr<tec_column_s[]> columns;
  uint32_t spacer_width = 0;
  char column_map[260] = {};
  sgml_parse* parse = nullptr;       // set by the caller
  sgml_element* element = nullptr;   // set by the caller
  std::unique_ptr<font_sub_table> font_table;
  char best_font[128] = {};
  uint32_t best_font_size = 0xFFFFFFFFu;
  char table_font[128] = {};
  uint32_t table_font_size = 0xFFFFFFFFu;
  int32_t leader_count = 0;
  int32_t row_span_count = 0;
  int32_t white_text = 0;
  uint32_t flags = 0;
  int32_t code_width = 132, code_indent = 2, cell_indent = 4;
  // Set when the row array exists (build_row_array ran).
  bool have_row_array = false;
  bool have_matrix = false;
  // The loaded table's source is UTF-8 (or ASCII): the Windows-1252 bytes that the map
  // gives for character entities are written to CSV as UTF-8.
  bool source_utf8 = false;
  std::vector<char> raw_buffer;  // a raw cell's source, kept between cells

 private:
  friend struct tec_html_writer;
  int add_cell(tec_cell_s** out);
  int load_mapped_table(mapped_data* document, html_table_map* map);
  uint32_t p_white_space_token();
  int logical_span(const tec_cell_s* cell);
  int write_html_fill_gap(xStringPool* pool, const tec_html_wo_s* options, int row, int from, int to, bool heading);
  uint32_t white_space_token = 0;
  std::unique_ptr<sgml_element> style_reader;  // reads element texts
  int first_cell_of_body();
  int html_column_width(int column, int spacers);
};

// Shared by the typing and the writers: white space of the table exchange
// (backspace, tab, CR, blank and the no-break space). Cell texts mix the
// document's bytes (often UTF-8) with Windows-1252 bytes of entities, so a
// no-break space is the byte 0xA0 alone or the UTF-8 pair C2 A0, never the
// last byte of another UTF-8 character.
namespace tec_detail {
// The length of the white space at p (0 when none); `start` is the text's start.
inline int tec_space_at(const char* start, const char* p) {
  const unsigned char c = static_cast<unsigned char>(*p);
  if (c == 0x08 || c == '\t' || c == '\r' || c == ' ') return 1;
  if (c == 0xC2 && static_cast<unsigned char>(p[1]) == 0xA0) return 2;
  if (c == 0xA0) {
    const unsigned char before = p > start ? static_cast<unsigned char>(p[-1]) : 0;
    return before < 0x80 || before == 0xA0 ? 1 : 0;
  }
  return 0;
}
inline bool is_tec_space(unsigned char c) { return c == 0x08 || c == '\t' || c == '\r' || c == ' ' || c == 0xA0; }
}  // namespace tec_detail
