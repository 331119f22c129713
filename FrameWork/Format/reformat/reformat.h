// The reformatting engine: AutoFormat (plain text to reflowed plain text) and
// DaruZovu to HTML (plain text to HTML paragraphs, headings, rules and PRE
// blocks). One `reformat` object serves one command: it measures the lines of
// a range, groups them into elements and hands the element table to a writer
// whose output pool is spliced back into the document or written to a file.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/win_types.h"

class mapped_data;
class edit_data_exchange;
class charset;
class sgml_access;
class sgml_element;
class progress;
class line_unicode;
class line_buffer;
class xObject;
struct rt_table_map_s;
struct rt_table_cell_s;
struct rt_table_ops_s;
struct rt_table_render_s;
struct rt_char_control_s;

// ---- Options ----

// One HTML style slot; measures are packed (-1: not set).
struct rt_h_style_s {
  char face[128];
  uint32_t font_size;
  uint32_t font_style;
  uint32_t font_weight;
  uint32_t margin_top;
  uint32_t margin_bottom;
  uint32_t text_align;  // a keyword measure: its ordinal picks a "text-align" keyword
};

// The options of a run; the process keeps one remembered copy that every run
// copies. Fields in the order of the settings dialog and the HTML part.
struct rt_options_s {
  uint32_t initialised;  // 0 until the defaults were set
  uint32_t scope;        // 0 entire document, 1 selected area, 2 clipboard, 3 converted file
  int32_t add_edgar_tags;
  int32_t character_set_mode;  // 0 ASCII/EDGAR, 1 ANSI, 2 UNICODE (no translation)
  int32_t convert_multi_character_quotes;
  int32_t convert_white_text;
  int32_t fill_blank_spaces_mode;   // 0 off, else the threshold 3..40
  uint32_t capital_character_flag;  // 0x01 bold, 0x02 italic, 0x04 underline (stored as 0xD4)
  int32_t reflow_right_margin;      // 0 keeps the line breaks, else 40..256
  int32_t full_justify;
  int32_t single_line_paragraph;
  int32_t indent_level_calculation;  // 0 do not adjust, 1 scale with the margin
  int32_t fixed_indent_value;
  // The HTML part.
  int32_t html_line_width;   // -1: every word on its own source line
  uint32_t paragraph_width;  // -1: none
  uint32_t text_width;       // the width M columns stand for
  uint32_t indent_step;
  int32_t convert_quotes;
  char font_face[128];
  uint32_t default_font_size;
  uint32_t spare_measure;
  rt_h_style_s styles[7];  // the seventh is applied to paragraphs and headings
};

// Scope values.
constexpr uint32_t RT_SCOPE_ENTIRE = 0;
constexpr uint32_t RT_SCOPE_SELECTION = 1;
constexpr uint32_t RT_SCOPE_CLIPBOARD = 2;
constexpr uint32_t RT_SCOPE_CONVERTED = 3;

// ---- Analysis records ----

// One line of the range. Columns and counts are 32 bits: a document line may
// be a megabyte long.
struct rt_line_s {
  int32_t first_word;  // index of the line's first word record
  int32_t word_count;
  int32_t uc;   // words in capitals
  int32_t lc;   // words in lower case
  int32_t tw;   // title-case words
  int32_t sn;   // serial numbers
  int32_t tn;   // numbers
  int32_t rc;   // rule words
  int32_t uw;   // mixed case, and numbers that read as words
  int32_t sc;   // words ending with sentence punctuation
  int32_t ws;   // wide gaps (more than 5 columns)
  int32_t fc;   // leaders
  int32_t l_m;  // column of the first non-space character
  int32_t r_m;  // length without trailing spaces
  int32_t a_d;  // kept for the dump
  uint32_t flags;
  int32_t par;  // probabilities 0..100
  int32_t lst;
  int32_t hed;
  int32_t tab;
  int32_t rul;
  int32_t pag;
  int32_t brk;  // 1: a page break
  int32_t blk;  // 1: blank
  int32_t element;      // owning element, -1 none
  int32_t type_letter;  // letter of the owning element, '-' while unassigned
};

// Line flags.
constexpr uint32_t RT_LINE_LIST_MASK = 0x000FFFFF;   // the list-marker code
constexpr uint32_t RT_LINE_LIST_FIRST = 0x00010000;  // the marker is the first word
constexpr uint32_t RT_LINE_LIST_SECOND = 0x00020000; // the marker is the second word
constexpr uint32_t RT_LINE_CAPITAL = 0x00100000;     // the text starts with a capital
constexpr uint32_t RT_LINE_SENTENCE_BREAK = 0x00200000;  // ". " and a capital inside
constexpr uint32_t RT_LINE_ENDS_SENTENCE = 0x00400000;   // ends with . ! ? : (after closers)
constexpr uint32_t RT_LINE_REVISED = 0x10000000;
constexpr uint32_t RT_LINE_ENDS_COLON = 0x20000000;
constexpr uint32_t RT_LINE_ENDS_PERIOD = 0x40000000;
constexpr uint32_t RT_LINE_ENDS_DELIMITER = 0x80000000;

// One word of a line; the record after a line's last word has type -1.
struct rt_word_s {
  int32_t start;  // start column
  int32_t end;    // end column (exclusive)
  uint32_t type;  // xString::get_item_type, 0 for words kept as plain
};

// Element types and their letters.
constexpr int RT_PARAGRAPH = 1;
constexpr int RT_HEADING = 2;
constexpr int RT_TABLE = 3;
constexpr int RT_TABLE_LAID = 4;
constexpr int RT_RULE = 5;
constexpr int RT_PAGE_BREAK = 6;
constexpr int RT_SKIPPED = 7;

// One element. The meaning of the last five values depends on the type:
//   paragraph: value_3 0, value_4 right margin for reflow (0 keeps lines),
//              value_5 blank lines after;
//   heading:   value_3 width, value_4 blank lines after, value_5 alignment
//              (1 left, 3 centred);
//   rule:      value_3 blank lines after.
// first_indent/body_indent: a table block keeps its smallest l_m and largest
// r_m there, a rule its l_m and r_m.
struct rt_element_s {
  int32_t first_line;  // relative to the range
  int32_t last_line;
  int32_t type;
  int32_t probability;
  uint32_t flags;  // paragraph flags below; a rule's shape
  int32_t first_indent;
  int32_t body_indent;
  int32_t value_3;
  int32_t value_4;
  int32_t value_5;
  int32_t spare;
};

// Element flags.
constexpr uint32_t RT_ELEMENT_HANGING = 0x10000;    // the first line starts with a hanging marker
constexpr uint32_t RT_ELEMENT_ROMAN = 0x20000;      // the marker ends at the first indent
constexpr uint32_t RT_ELEMENT_ALIGN_MASK = 0x3;     // 1 full justify, 2 centred
constexpr uint32_t RT_ELEMENT_REVISED = 0x80000000; // a line carries revision marks

// Heading alignment.
constexpr int RT_ALIGN_LEFT = 1;
constexpr int RT_ALIGN_CENTRE = 3;

// Rule shapes: bit 0x10000 double, bits 0..3 the extent.
constexpr uint32_t RT_RULE_DOUBLE = 0x10000;
constexpr uint32_t RT_RULE_EXTENT_MASK = 0xF;
constexpr uint32_t RT_RULE_FULL = 1;
constexpr uint32_t RT_RULE_SHORT_INDENTED = 2;
constexpr uint32_t RT_RULE_SHORT = 3;
constexpr uint32_t RT_RULE_BROKEN = 6;

// One candidate list item.
struct rt_list_entry_s {
  int32_t id;  // group number of a numbered run, -1 none
  int32_t no;  // the marker's value
  int64_t spare[5];
  int32_t level;    // not set
  int32_t l_type;   // the list-marker code
  int32_t l_i;      // indent of the continuation line, -1 none
  int32_t f_i;      // indent of the marker line
  int32_t i_width;  // width of the marker
  uint32_t b_type;  // block flags below
  int32_t s_y;      // first line
  int32_t lc;       // line count
  int32_t lp_p;     // list-paragraph probability
  int32_t lh_p;     // list-heading probability
  int32_t par;      // par of the first line
  int32_t hed;      // hed of the first line
};

// List entry block flags.
constexpr uint32_t RT_BLOCK_KIND_MASK = 0xF;
constexpr uint32_t RT_BLOCK_NUMBERED_HEADING = 1;
constexpr uint32_t RT_BLOCK_LIST_PARAGRAPH = 3;
constexpr uint32_t RT_BLOCK_ORDERED = 0x1000000;
constexpr uint32_t RT_BLOCK_FAMILY_7 = 0x2000000;
constexpr uint32_t RT_BLOCK_FAMILY_6 = 0x4000000;
constexpr uint32_t RT_BLOCK_CHECK_BOX = 0x8000000;
constexpr uint32_t RT_BLOCK_CONFIRMED = 0x80000000;

// Messages are log entries (800 bytes) filled as this engine uses them:
//   type    the level (2 unrecognised block, 3 warning, 4 error),
//   message the text's offset in the message pool,
//   sx      the output column, -1 until placed,
//   sy      the output line (0-based), -1 until placed;
// everything else zero.
constexpr int RT_LEVEL_BLOCK = 2;
constexpr int RT_LEVEL_WARNING = 3;
constexpr int RT_LEVEL_ERROR = 4;

// Attribute words of the output line buffer.
constexpr uint32_t RT_OUT_PLAIN = 0x40000000;
constexpr uint32_t RT_OUT_MESSAGE = 0x80000000;  // | n: this character raised message n
constexpr uint32_t RT_OUT_MESSAGE_MASK = 0x007FFFFF;
// In the translated line of an HTML run: this byte, the decimal code point
// and ";" stand for a character the 8-bit line cannot hold.
constexpr char RT_OUT_REFERENCE = 0x01;

// ---- Writer records ----

// The opening and closing tag texts of an HTML unit.
struct rt_html_code_s {
  char open[384];
  char close[256];
};

// The word reader across a unit's lines (mode 1 paragraph, 2 heading, 3 and 4
// table modes).
struct rt_word_reader_s {
  int32_t mode;
  int32_t line;      // the line being read, relative to the range
  int32_t end_line;  // exclusive
  int32_t column;    // the next column of the translated line
  int32_t length;    // length of the translated line, -1 before the first read
  uint32_t word_attributes;              // union of the bits above bit 4 of the word
  std::vector<uint32_t> word_attribute;  // the word's attribute words
  std::string word;                      // the word's text
};

// Entry-point flags.
constexpr int RT_NO_DIALOG = 0x10;
constexpr int RT_NO_WRITE_BACK = 0x20;
constexpr int RT_NO_LOG = 0x40;
constexpr int RT_SCOPE_CLIPBOARD_FLAG = 0x80;
constexpr int RT_SCOPE_CONVERTED_FLAG = 0x100;
constexpr int RT_RECORD_STREAM = 0x10000;
constexpr int RT_OPEN_COMPANION = 0x20000;

// options_query's answer when the options were saved (Control held at OK):
// the command ends without formatting.
constexpr int RT_OPTIONS_SAVED = 1;

class reformat {
 public:
  reformat();
  ~reformat();
  reformat(const reformat&) = delete;
  reformat& operator=(const reformat&) = delete;

  int set_mapped_data(mapped_data* document);

  // ---- Entry points ----
  int auto_format(edit_data_exchange* exchange, int flags);
  int auto_format(const char* input_path, const char* output_path, int flags, const char* companion_path);
  int auto_code_html(edit_data_exchange* exchange, int flags);
  int auto_code_html(const char* input_path, const char* output_path, int flags, const char* companion_path);

  // ---- Stages ----
  int auto_format_process();
  int auto_code_html_process();
  int build_element_table();
  int create_tables();

  // ---- Line analysis ----
  int collect_line_data();
  int get_line_data(rt_line_s* record, const char* line, int length);
  int get_line_revisions(rt_line_s* record, const uint32_t* attributes, int count);
  int line_list_test(rt_line_s* record, const char* line);
  int line_paragraph_test(rt_line_s* record, const char* line);
  int line_rule_test(rt_line_s* record, const char* line);
  int line_table_test(rt_line_s* record, const char* line);
  int line_heading_test(rt_line_s* record, const char* line);
  int collect_vertical_data();
  int collect_rough_margin_data();

  // ---- Block passes ----
  int collect_lists();
  int collect_list_build_block(rt_list_entry_s* entry);
  int collect_list_build_checkbox_para();
  int collect_list_build_numbered_para();
  int collect_list_build_numbered_head();
  int collect_list_is_type_match(const rt_list_entry_s* a, const rt_list_entry_s* b);
  int list_find_item(int line, rt_list_entry_s* out);
  int collect_paragraphs(int mode);
  int collect_paragraphs_top(int mode);
  int collect_paragraphs_mid();
  int collect_paragraphs_any();
  int collect_headings(int mode);
  int collect_headings_top(int mode);
  int collect_headings_mid();
  int collect_rules(int mode);
  int collect_rules_top();
  int collect_loose_tables();
  int collect_page_breaks();
  int collect_blank_lines(int line);
  int finalize_paragraphs();
  int finalize_headings();
  int get_rule_type(const char* line);
  int add_eam_record(const rt_element_s* element);
  static int translate_element_type(int type);

  // ---- Text writer and character translation ----
  int write_print_image();
  int write_text_paragraph(int first, int count);
  int write_text_heading(int first, int count);
  int write_text_table_raw(int first, int count);
  int write_text_rule(int first, int count);
  int write_text_unknown(int first, int count, int quiet);
  int write_text_revision_open(int line);
  int write_text_revision_close(int line);
  int write_text_page_break();
  int write_rtf_page_break() { return write_text_page_break(); }
  int html_load_paragraph_buffer(int first_line, int line_count);
  int load_paragraph_buffer(int first_line, int line_count) { return html_load_paragraph_buffer(first_line, line_count); }
  int get_next_word_initialize(int line, int end);
  int html_get_next_item_initialize(int line, int end) { return get_next_word_initialize(line, end); }
  int get_next_word();
  int html_get_next_item() { return get_next_word(); }
  int get_next_item(int* position, char* word);
  int normalize_objects(line_unicode* line, int length);
  int translate_attributes(int line, int mode, char* underline);
  int translate_revisions(int line, int mode);
  int translate_characters(line_unicode* in, line_buffer* out);
  int character_buffer(int size);
  int clear_text_buffer(int count);
  int add_word_to_text_buffer(const char* word, const uint32_t* attributes, int length);
  int write_buffer(const char* text, int length);
  int write_buffer_line_end();
  int write_buffer_conditional_line_end();
  int write_rtf();
  int write_rtf_unknown(int first, int count, int quiet);
  int write_rtf_heading(int first, int count);
  int write_rtf_paragraph(int first, int count);
  int write_rtf_table_raw(int first, int count);

  // ---- HTML writer ----
  int write_html();
  int write_html_paragraph(int first, int count);
  int write_html_heading(int first, int count);
  int write_html_table_raw(int first, int count);
  int write_html_rule(int first, int count);
  int write_html_page_break(int first, int count);
  int write_html_unknown(int first, int count);
  int html_get_code_para(int element, rt_html_code_s* code);
  int html_get_code_head(int element, rt_html_code_s* code);
  int html_get_code_set_style(const rt_h_style_s* style);
  int html_factor_indent(float fraction, uint32_t* out);
  int html_add_to_text_buffer(const char* word, int* position);
  static int html_translate_quotes(char* word);
  int html_translate_pcdata(const char* in, char* out, int size);
  static int html_defaults(rt_options_s* options);
  static int html_apply_application_defaults(rt_options_s* options);
  int setup_default_html_styles();

  // ---- Options ----
  static int options_set_default(rt_options_s* options);
  static int options_load(rt_options_s* options);
  static int options_save(const rt_options_s* options);
  static int options_query(rt_options_s* options, int flags, int no_selection);
  static int html_options_query(rt_options_s* options, int flags, int no_selection);
  // The process-wide remembered options (not initialised until first use).
  static rt_options_s* remembered_options();

  // ---- Messages, output files, dumps ----
  int add_error(log_entry_s* entry, const char* format, ...) __attribute__((format(printf, 3, 4)));
  int add_character_error(uint32_t code, char kind, const char* name);
  int translate_object_error_to_log(uint32_t attribute, int column);
  int translate_error_positions(const uint32_t* attributes, int count);
  int bias_error_array();
  int write_errors_to_log(void* log, HWND window);
  int write_output_to_text_file(const char* path);
  int write_output_to_qvx_file(void* file);
  int add_qvx_message(int message, std::vector<char>* block);
  int dump_la();
  int dump_la_header();
  int dump_la_record(int line, const rt_line_s* record, const char* text);
  int dump_wa();
  int dump_ea();
  int list_array_dump();

  // ---- Text tables (AutoFormat Text Table) ----
  int auto_format_table(edit_data_exchange* exchange, int flags);
  int auto_code_table(edit_data_exchange* exchange, int flags);
  // Cutting: lines relative to the range (-1, -1: all of them).
  int table_map_financial(rt_table_map_s* map, int first, int last);
  int table_get_cell_text(rt_table_cell_s* cell, int type, xStringPool* pool, char** text);
  static int table_create_map_objects(rt_table_map_s* map, int cells);
  static int table_release_map_objects(rt_table_map_s* map);
  static int table_create_column_map(rt_table_map_s* map);
  static int table_format_financial_columns(rt_table_map_s* map);
  int table_write_text(rt_table_map_s* map);
  static int table_write_text_cell(rt_table_render_s* render, const char* text);
  // Measurements.
  static int table_get_width(rt_table_map_s* map);
  static int table_get_column_count(rt_table_map_s* map);
  static int table_get_financial_max_width(rt_table_map_s* map);
  static int table_find_left_most_position(rt_table_map_s* map, int column_index);
  static int table_adjust_cell_left_indent(rt_table_map_s* map, int column_index, int left_most);
  static int table_find_column_index(rt_table_map_s* map, int number, int span);
  // Options.
  static int table_options_set_default(rt_table_ops_s* options);
  static int table_text_options_query(rt_table_ops_s* options);
  static int table_html_options_query(rt_table_ops_s* options);
  static rt_table_ops_s* remembered_table_options();
  // Characters.
  static int table_remove_leader(char* text);
  int table_get_cell_get_char(rt_char_control_s* control, char* character);
  // Line maps (not used by the command).
  int map_table_line(char* map, rt_line_s* record, const char* line);
  static int map_table_line_normalize(char* map, int length);
  static int map_table_line_fill_gaps(char* map);
  static int map_table_line_find_edge(const char* map);
  // Dumps.
  int dump_table_cell_map(rt_table_map_s* map);
  int dump_table_line_array(rt_table_map_s* map);
  int dump_column_map(rt_table_map_s* map);
  int dump_row_array(rt_table_map_s* map);

  // ---- The run's state, in order ----
  rt_options_s options;

  int32_t first_line = -1;  // absolute line index in the document
  int32_t last_line = -1;   // inclusive
  mapped_data* document = nullptr;
  uint32_t html_flag = 0;

  std::vector<rt_line_s> lines;           // "LAM": one per line of the range
  std::vector<rt_element_s> elements;     // "EAM"
  std::vector<rt_word_s> words;           // "WTM"
  std::vector<rt_list_entry_s> list;      // "RAM"
  std::vector<log_entry_s> messages;      // "ELM"
  bool tables_created = false;
  std::string scan_text;  // the line being analysed, kept from line to line

  int32_t line_count = 0;
  int32_t element_count = 0;
  int32_t word_count = 0;
  int32_t list_count = 0;
  int32_t message_count = 0;

  int32_t blank_density = 0;  // blank-line runs per 10,000 lines
  int32_t lines_per_page = 0;
  int32_t smallest_left_margin = 0;
  int32_t average_right_margin = 0;  // M

  xStringPool output_pool;
  const char* line_end = "\r";
  int32_t output_line = 0;  // incremented before every line end
  int32_t unrecognised_blocks = 0;

  xStringPool message_pool;
  xObject* object_store = nullptr;
  xStringPool style_pool;
  int32_t revision_open = 0;

  std::unique_ptr<charset> translator;
  std::unique_ptr<sgml_access> sgml;
  sgml_element* html_element = nullptr;  // the element record the tags are written from
  progress* progress_window = nullptr;
  std::unique_ptr<line_unicode> work_line;
  std::unique_ptr<line_unicode> work_line_2;
  std::unique_ptr<line_buffer> translated_line;
  // The output line buffer: 8-bit text with one attribute word per character.
  std::vector<char> out_text;
  std::vector<uint32_t> out_attributes;
  std::string word_pool;  // the words of the unit being reflowed
  rt_word_reader_s reader{};

  // Limits of the analysis.
  static constexpr int WORD_GROWTH_STEP = 12000;

 private:
  int internal_error(const char* where, int step, int code);
  int read_range_line(int line, std::vector<char>* text, std::vector<uint32_t>* attributes, int* length);
  int set_window_range(edit_data_exchange* exchange, int use_selection);
  int write_back(edit_data_exchange* exchange);
  int run_file(const char* input_path, const char* output_path, int flags, const char* companion_path, bool html);
  int set_progress_phase(int phase, const char* text);
  int progress_percent(int done, int total, int* last);
  int mark_lines(const rt_element_s* element, int index);
  int add_word(int start, int end, uint32_t type);
  int next_unassigned(int line) const;
  // (Inline: every block pass asks them of each line.)
  bool is_free(int line) const {
    const rt_line_s& record = lines[static_cast<size_t>(line)];
    return record.element == -1 && record.type_letter == '-';
  }
  bool is_blank_or_break(int line) const {
    const rt_line_s& record = lines[static_cast<size_t>(line)];
    return record.blk != 0 || record.brk != 0;
  }
  int first_word_width(int line) const;
  int paragraph_flags_for(int line, int body_indent) const;
  int rule_line_text(int line, std::vector<char>* text);
  int paragraph_run_end(int second, int body, int density, int minimum, void* cache);
  int add_paragraph(int first, int end, int body, int64_t sum);
  int run_table(edit_data_exchange* exchange, int flags, bool html);
  int table_cut_line(rt_table_map_s* map, int index, const char* text);
  int table_number_cells(rt_table_map_s* map);
  int table_read_line(int line);
  // The document line the cells are being read from (blanks for tabs and
  // NUL characters).
  std::vector<char> table_text;
  std::vector<uint32_t> table_attributes;
  int32_t table_text_line = -1;
  int32_t table_text_length = 0;
  std::vector<uint32_t> read_attributes;  // the attributes of a line read again

  // The whole lines analysed and replaced by a window run.
  bool whole_document = true;
  int32_t replace_first_line = 0;
  int32_t replace_end_line = 0;  // exclusive
 public:
  // The attribute word of every byte of word_pool, and the length of
  // work_line (which may hold NUL characters).
  std::vector<uint32_t> word_pool_attributes;
  int32_t work_line_length = 0;
};
