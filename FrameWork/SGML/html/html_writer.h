// `html_code`, the HTML writer: composes new HTML into a string pool one
// construct at a time (head and foot, paragraphs, divisions, page breaks,
// rules, tables, links, images), every tag through an element record so
// that the DTD decides names, quoting and the STYLE attribute.
#pragma once
#include <cstdint>

class data_sheet;
class html_page_break;
class html_style;
class sgml_access;
class sgml_element;
class xStringPool;
struct css_inline_s;
struct hs_attribute_s;
struct hs_coding_s;
struct next_word_s;
struct rule_style_s;

// One border side of a writer style.
struct hc_border_s {
  char color[64];  // a colour name or "#RRGGBB"; empty: none
  uint32_t style;  // border-style keyword word; 0: side not set
  uint32_t width;
};

// Kinds of writer style records: they decide which property groups are written.
constexpr int HC_STYLE_BLOCK = 0;
constexpr int HC_STYLE_TABLE = 1;
constexpr int HC_STYLE_ROW = 2;
constexpr int HC_STYLE_CELL = 3;

struct hc_style_s {
  int32_t kind;
  char color[64];
  char font_family[64];
  uint32_t font_size;
  uint32_t font_style;
  uint32_t font_weight;
  uint32_t font_variant;
  uint32_t decoration_line;
  char decoration_color[64];
  uint32_t decoration_style;
  uint32_t text_transform;
  uint32_t line_height;
  uint32_t vertical_align;
  uint32_t text_align;
  uint32_t text_indent;
  uint32_t margin_top, margin_right, margin_bottom, margin_left;
  uint32_t padding_top, padding_right, padding_bottom, padding_left;
  char background_color[64];
  hc_border_s borders[4];  // top, right, bottom, left
};

// The geometry of a hanging paragraph (packed values).
struct hc_hang_s {
  uint32_t label_margin;
  uint32_t label_gap;  // number part set: the label is right-aligned
  uint32_t text_offset;
  uint32_t width;
};

// The state of one depth of direct tables.
struct hc_level_s {
  int32_t row_open;
  int32_t cell_open;
  int32_t cell_paragraphs;
};

// Bits of html_code::flags.
constexpr uint32_t HC_SILENT = 0x1;
constexpr uint32_t HC_BORROWED_ACCESS = 0x2;
constexpr uint32_t HC_PARA_STYLED = 0x10;
constexpr uint32_t HC_PARA_HANGING = 0x20;
constexpr uint32_t HC_CELL_STYLED = 0x40;
constexpr uint32_t HC_STYLED_MASK = 0xF0;
constexpr uint32_t HC_HEAD_WRITTEN = 0x10000;
constexpr uint32_t HC_FOOT_WRITTEN = 0x20000;
constexpr uint32_t HC_FRAME_MASK = 0xFF0000;

// Encoding codes.
constexpr int HC_ENCODING_NONE = 0;
constexpr int HC_ENCODING_ISO_8859_1 = 1;
constexpr int HC_ENCODING_XML = 2;
constexpr int HC_ENCODING_UTF_8 = 3;
constexpr int HC_ENCODING_REFERENCES = 4;

constexpr int HC_MAX_TABLE_DEPTH = 7;
// Tags written as text (an image, a composed tag handed to styled text)
// must fit this buffer.
constexpr int HC_TAG_BUFFER_SIZE = 4352;

class html_code {
 public:
  html_code();
  ~html_code();
  html_code(const html_code&) = delete;
  html_code& operator=(const html_code&) = delete;

  // ---- Setup (html_writer.cpp) ----
  int set_silent_mode();
  int default_html_setup(xStringPool* pool);
  int set_sgml_access_class(sgml_access* bundle);
  int set_destination(xStringPool* pool);
  int set_element_class(sgml_element* record);
  int add_dtd(int code);
  int add_encoding_type(int code);

  // ---- Document frame and plain output ----
  int write_head(const char* title, const char* font_family, unsigned long font_size);
  int write_foot();
  int close_pending_items(int write_foot);
  int write_string(const char* text);
  int add_string_auto(const char* text, int markup);
  int link_write(const char* href, const char* text, const char* unused_a = nullptr, const char* unused_b = nullptr);
  int image_write(const char* src, const char* alt, unsigned long align, unsigned long height, unsigned long width);
  int div_open(unsigned long width, unsigned long align, unsigned long float_value);
  int div_close();
  int write_page_break_simple();
  int write_page_break_field();
  int write_page_rule(rule_style_s* style);
  int write_page_rule(hc_border_s* border, unsigned long width, unsigned long use_width, unsigned long space_a,
                      unsigned long space_b);

  int is_in_styled_mode() const { return (flags & HC_STYLED_MASK) ? 1 : 0; }
  int is_in_para_styled_mode() const { return (flags & HC_PARA_STYLED) ? 1 : 0; }
  int is_in_cell_styled_mode() const { return (flags & HC_CELL_STYLED) ? 1 : 0; }
  int is_in_managed_table_mode() const { return sheet ? 1 : 0; }

  // ---- Style records and inline styles (html_writer_style.cpp) ----
  static int clear_style(hc_style_s* style);
  int set_style_by_name(const char* name, char* value, hc_style_s* style);
  static int set_top_border(hc_style_s* style, unsigned long width, const char* color, unsigned long border_style);
  static int set_right_border(hc_style_s* style, unsigned long width, const char* color, unsigned long border_style);
  static int set_bottom_border(hc_style_s* style, unsigned long width, const char* color, unsigned long border_style);
  static int set_left_border(hc_style_s* style, unsigned long width, const char* color, unsigned long border_style);
  int initialize_inline_style(css_inline_s* record);
  static int clear_inline_style(css_inline_s* record);
  int set_inline_style(css_inline_s* record);
  int set_inline_style(const char* css);

  // ---- Paragraphs and styled text (html_writer_paragraph.cpp) ----
  int para_open(unsigned long align);
  int para_close();
  int para_write(const char* text, unsigned long align);
  int para_begin(unsigned long unused = 0);
  int para_hang_begin(const hc_hang_s* hang_record);
  int para_complete();
  int para_hang_complete();
  int para_add_break(unsigned long clear);
  int add_text(const char* text, unsigned long text_style);
  int add_text(const char16_t* text, unsigned long text_style);
  int add_string_style(const char* text, int markup);

  // ---- Managed and direct tables (html_writer_table.cpp) ----
  int table_begin(int rows, int columns);
  int table_row_begin();
  int table_cell_begin(int span, int column, int row);
  int table_cell_complete();
  int table_row_complete();
  int table_complete();
  int table_set_column_widths(const unsigned long* widths);
  int table_set_column_width(int column, unsigned long width);
  int table_set_cell_style(const hc_style_s* style, int column, int row);
  int table_set_cell_style(const char*, const char*) { return 0; }
  int table_set_cell_style_name(const char*) { return 0; }
  int table_set_default_style(const char*) { return 0; }
  int table_get_dimensions(int* rows, int* columns);
  data_sheet* table_get_data_sheet() { return sheet; }

  int table_open(unsigned long width, int border, unsigned long align);
  int table_close();
  int table_row_open(unsigned long text_flags, const char* font_family, unsigned long font_size,
                     unsigned long font_variant, unsigned long text_transform, unsigned long decoration);
  int table_row_close();
  int table_cell_setup(unsigned long width, int span, int nowrap, int mark_open);
  int table_cell_open(unsigned long width, int span, int nowrap);
  int table_cell_close();
  int table_cell_write(const char* text, unsigned long width, int span, int nowrap);

  // ---- Public fields, in the writer's order ----
  sgml_element* element = nullptr;
  xStringPool* destination = nullptr;
  int32_t text_mode = 1;
  int32_t text_breaks = 0;
  int32_t text_utf8 = 0;
  char div_class[128] = {};
  char block_class[128] = {};
  char table_class[128] = {};
  char row_class[128] = {};
  char cell_class[128] = {};
  char link_class[128] = {};
  char spare_class[128] = {};
  hc_style_s block_style{};
  hc_style_s table_style{};
  hc_style_s row_style{};
  hc_style_s cell_style{};
  hc_hang_s hang{};
  int32_t cell_padding = 0;
  int32_t cell_spacing = 0;
  uint32_t row_text_align = 1;
  uint32_t row_vertical_align = 1;
  char cell_font_family[64] = {};
  uint32_t cell_font_size = 0;
  uint32_t cell_text_flags = 0;
  uint32_t cell_text_align = 0;
  uint32_t cell_vertical_align = 0;
  sgml_access* access = nullptr;
  html_style* paragraph = nullptr;
  uint32_t flags = 0;
  int32_t dtd_code = -1;
  int32_t encoding = 0;
  int32_t para_open_flag = 0;  // a P written by para_open is open
  int32_t table_depth = 0;
  hc_level_s levels[HC_MAX_TABLE_DEPTH] = {};
  data_sheet* sheet = nullptr;
  int32_t open_cell_column = -1, open_cell_row = -1;
  // The open cell's text began with a blank, which the styled block drops;
  // it parts the text from what a cell taken up again already holds.
  bool cell_leading_blank = false;
  int32_t current_column = -1, current_row = -1, current_span = -1;
  html_page_break* page_break = nullptr;
  int32_t page_count = 0;
  int32_t code_width = 132;
  int32_t code_indent = 2;

 private:
  // html_writer.cpp
  int setup_check();
  int internal_error(const char* name, int step) const;
  int compose(uint32_t token);
  int write_tag(int options);
  int write_tag(uint32_t token, int options);
  int line_endings(int count);
  // Appends a text whose lines end in CR, LF or CR LF with the
  // destination's own line endings.
  int append_lines(const char* text);
  int compose_image(const char* src, const char* alt, unsigned long align, unsigned long height,
                    unsigned long width, char* buffer);
  int composed_tag_text(char* buffer);
  // html_writer_style.cpp
  int add_style_properties(const hc_style_s* style);
  // html_writer_paragraph.cpp
  int ensure_paragraph();
  int start_paragraph(const char* caller);
  int paragraph_separation();
  int add_words(const char* text);
  int write_styled_block(xStringPool* pool, const hs_attribute_s* initial, hs_coding_s* coding, int empty_flag,
                         int start, int end);
  int hoist_shared_properties();
  int para_hang_code_a(next_word_s* scanner);
  int para_hang_code_b(next_word_s* scanner);
  int para_hang_code_skip_spaces(next_word_s* scanner);
  int para_hang_code_skip_to_hang(next_word_s* scanner);
  int para_hang_label_and_text(next_word_s* scanner, int* label_end, int* text_start);
  int para_hang_write_range(int start, int end);
  // html_writer_table.cpp
  int set_cell_width(uint32_t width);
  int set_table_font_flags(uint32_t text_flags);
  int set_column_width_at(int column, unsigned long width, int step_array, int step_convert);
};
