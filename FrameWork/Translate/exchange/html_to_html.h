// html_to_html: the clean-up converter that turns HTML written by other
// programs into plain, conformant HTML. This header holds the object as far
// as it is built: the output writer every piece of output goes through, the
// text re-encoding of source tokens and the conversion log.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/Font/substitution/font_sub_table.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Translate/exchange/table_exchange.h"
#include "FrameWork/Translate/exchange/translate_options.h"

class charset;
class iStream;
class mapped_data;
class log;
class oStream;
class progress;

// Generator byte and other bits of html_to_html::status.
constexpr uint32_t HTH_GENERATOR_MASK = 0x000000FFu;
constexpr uint32_t HTH_GENERATOR_WORD = 1;
constexpr uint32_t HTH_GENERATOR_EXCEL = 2;
constexpr uint32_t HTH_GENERATOR_FORMAVEX = 16;
constexpr uint32_t HTH_GENERATOR_FROM_META = 0x00001000u;
constexpr uint32_t HTH_STATUS_UTF8 = 0x00010000u;
constexpr uint32_t HTH_STATUS_MACINTOSH = 0x00020000u;
constexpr uint32_t HTH_STATUS_EDGAR = 0x10000000u;
constexpr uint32_t HTH_STATUS_AMBIGUOUS_HYPHEN = 0x20000000u;

// The destination flag ORed into output-stream errors.
constexpr int HTH_DESTINATION_ERROR = 0x200000;  // ERROR_DT_DESTINATION

// The translations the entry chooses between.
constexpr int HTH_PATH_GENERAL = 0;
constexpr int HTH_PATH_WORD = 1;
constexpr int HTH_PATH_EXCEL = 2;
constexpr int HTH_PATH_FORMAVEX = 16;

// The writer's line buffer: a line never holds more than 4095 characters.
constexpr int HTH_LINE_BUFFER = 4096;

// One Word tab stop: a position word and its kind (1 left, 2 right,
// 3 center, 5 decimal; 0 ends a list of at most 63 stops).
struct hth_ms_tab_s {
  uint32_t position;
  uint32_t kind;
};
constexpr int HTH_TAB_STOPS = 64;

// Capture flags of block_capture_content.
constexpr int HTH_CAPTURE_DROP_LEADING = 0x1;
constexpr int HTH_CAPTURE_CELL = 0x2;
constexpr int HTH_CAPTURE_REVISIONS = 0x4;

// The measure of one block read ahead of its capture.
struct hth_block_profile_s {
  int32_t tab_count;
  uint32_t ltb_count;        // tabs before the first word
  int32_t tab_after_count;   // tabs after the first word, while it is the only one
  int32_t lead_word_count;
  hth_ms_tab_s tr[HTH_TAB_STOPS];
  uint32_t word_count;
  uint32_t img_count;
  uint32_t leading_space_count;
  uint32_t list_type;
  int32_t list_ignore;
  int32_t item_state;
  uint32_t er_count;
  int32_t revision_class_count;
  uint32_t ins_count;
  uint32_t del_count;
  uint32_t v_rect_flag;
  uint32_t spacer_height;
  char class_name[128];
  int32_t margin_top_auto;
  int32_t margin_bottom_auto;
  char support_lists[4];
  char font_family[128];
  uint32_t font_size;
  uint32_t font_weight;
  uint32_t font_style;
  char color[64];
  uint32_t soft_page;
  uint32_t margin_top, margin_right, margin_bottom, margin_left;
  uint32_t text_indent;
  uint32_t text_align;
};

// One side of a Word or CSS border: the style (0 none; 1 to 10 the CSS
// border-style keywords; 100 plus the index of Word's own styles), the colour
// text ("windowtext" stored as "Black") and the width word.
struct hth_ms_border_s {
  uint32_t border_style;
  char color[64];
  uint32_t width;
};

// Kinds of a Word division.
constexpr int32_t HTH_DIV_PLAIN = 0;
constexpr int32_t HTH_DIV_PARA_BORDER = 1;
constexpr int32_t HTH_DIV_COMMENT = 7;
constexpr int32_t HTH_DIV_SECTION = 8;
constexpr int32_t HTH_DIV_TABLE_ALIGN = 9;
constexpr int32_t HTH_DIV_DISSOLVED = -1;

// One Word division as read before its content is translated.
struct hth_ms_division_s {
  int32_t kind;
  int32_t bordered;
  uint32_t align;
  hth_ms_border_s border_top, border_right, border_bottom, border_left;
  int32_t rule;
  uint32_t margin_top, margin_right, margin_bottom, margin_left;
  uint32_t padding_top, padding_right, padding_bottom, padding_left;
  uint32_t section;
};

// What a division holds: nested divisions, paragraphs, images and text
// tokens; with `text` set, the text tokens joined by spaces (at most
// `text_size` - 1 characters).
struct hth_ms_division_profile_s {
  int32_t div_count;
  int32_t block_count;
  int32_t img_count;
  int32_t text_count;
  char* text;
  int32_t text_size;
};

// One Word field read from its conditional comments.
constexpr int HTH_FIELD_ENTRIES = 8;
constexpr size_t HTH_FIELD_RESULT = 4096;
struct hth_ms_field_entry_s {
  char name[32];
  char value[128];
};
struct hth_ms_field_s {
  int32_t code;  // index in the field code list, -1 when unknown
  char code_word[32];
  // 0x1 begin found, 0x2 end found, 0x4 separator found, 0x10 bookmark span,
  // 0x10000 the result did not fit, 0x20000 no end before the next field
  uint32_t flags;
  int32_t begin_x, begin_y;
  hth_ms_field_entry_s entries[HTH_FIELD_ENTRIES];  // 0: the code and its arguments; 1-7 switches
  std::string* result;                             // the converter's field buffer
};
struct hth_ms_checkbox_s {
  int32_t state;  // 0 unchecked, 1 checked, -1 unknown
  char name[32];
};

class html_page_break;
class html_table_map;
struct hth_ole_s;
struct edit_area_s;
struct cell_profile_s;
struct table_callback_control_s;
class html_to_html;

// One Word object (picture, shape or linked object) as its VML describes it.
struct hth_ms_object_s {
  int32_t kind;          // 0 picture or shape, 1 linked workbook, -1 a wrap block's end
  int32_t vml;           // the condition held "gte vml"
  uint32_t wrap_block;   // 1 a wrap block's start tag, 2 its end tag
  char moniker_path[4096];
  char moniker_file[4096];
  char sheet[64];
  char location[64];     // R1C1 range
  uint32_t width, height;  // points times 100, 0 when absent
  char ole_type[64];
  char prog_id[64];
  uint32_t rotation;
  char vml_source[4096];    // the picture as Word keeps it
  char image_source[4096];  // the fallback's, or a temporary file of inline data
  char alt_text[2048];
  uint32_t embedded_kind;   // 1 JPEG, 2 PNG data decoded from the fallback; 0 none
  const std::string* rotated_text;  // a shape's rotated text (the field buffer), null when none
};

// What a table map hands the cell callback: the converter and the table's
// cell profiles.
struct hth_table_call_s {
  uint32_t object_size;  // the record's own size
  html_to_html* converter;
  std::vector<cell_profile_s>* profiles;
};

class html_to_html {
 public:
  html_to_html();
  ~html_to_html();
  html_to_html(const html_to_html&) = delete;
  html_to_html& operator=(const html_to_html&) = delete;

  // ---- Output writer: to `pool` when given, else to output_stream ----
  int write_tag(uint32_t token, int end_line, xStringPool* pool);
  int write_buffer(const char* text, int blank_line, xStringPool* pool);
  int write_buffer(xStringPool* source, xStringPool* destination);
  int write_buffer_eol(xStringPool* pool);
  int write_block_end_code_space(xStringPool* pool);
  int write_block(xStringPool* block, sgml_element* output, xStringPool* pool, int tab_mode);
  // A hanging paragraph (its coded text in hang_text) as a three-cell table.
  int write_table(xStringPool* block, sgml_element* output, xStringPool* pool, int list_marker);
  int orphan_append_word(const char* word);
  int orphan_dump_buffer(xStringPool* pool);

  // ---- Text re-encoding of a text token, in place; the new length ----
  int process_utf_data(char* text, int numeric, int continuation);
  int process_ansi_data(char* text, int numeric, int continuation);
  int process_mac_data(char* text);

  // ---- Clean-up entry over the document set up in access ----
  int stream_to_html(const char* title);
  int read_html_header();
  int read_html_header_skip_edgar();
  int read_style_sheet();

  // ---- Recognition and the entry's decisions ----
  // The META element in access.element: generator and text encoding.
  int read_meta_entry();
  // HTH_PATH_... by the generator byte of status.
  int generator_path() const;
  // 1 when the opening (closing) wrapper is written.
  int wrapper_start_wanted() const;
  int wrapper_end_wanted() const;
  // What the entry returns for a path's result, after the wrapper end.
  static int path_result(int result);

  // ---- Tidy conversion of the document set up in access ----
  // Copies its tokens to `pool` (or the stream) by the tidy bits of
  // `tidy_mode` (0x1000 layout, 0x2000 keep /BODY and /HTML, 0x4000 keep
  // tags as written); 0 at the end, or the first severe error.
  int tidy_tokens(uint32_t tidy_mode, xStringPool* pool);
  // The tidy conversion of the source: its head read (unless 0x2000), then
  // its tokens copied to the output stream.
  int stream_to_tidy_html(const char* title, uint32_t caller_mode);

  // ---- General and clipboard HTML ----
  int general_to_html();
  int ms_ie_skip_to_fragment();
  int quorvane_skip_to_fragment();
  int process_preformatted_block(sgml_access* source, xStringPool* pool);
  // One block whose start tag is the access's element, as `code` (P when 0).
  int process_general_block(uint32_t code, sgml_access* source, xStringPool* pool);
  // ---- Word fields ----
  int parse_ms_field_begin(const char* comment, hth_ms_field_s* field);
  int parse_ms_field_content(sgml_access* source, hth_ms_field_s* field);
  static int parse_ms_field_has_content(int code);
  static int ms_field_is_mso_element(const char* text, const char* name);
  static int ms_field_get_field_switch(const hth_ms_field_s* field, const char* name, char* value);
  int ms_field_load_code_set(sgml_access* source, std::string* buffer, size_t limit);
  int ms_field_process_checkbox(sgml_access* source, std::string* mark);
  static int ms_field_parse_checkbox(const char* text, hth_ms_checkbox_s* box);
  int get_ms_note_reference(sgml_access* source, char* output);
  int parse_ms_toc_field(sgml_access* source, hth_ms_field_s* field, hth_block_profile_s* profile);
  int parse_ms_index_field(sgml_access* source, hth_ms_field_s* field, const char* class_name);
  // The two-column table of a TOC (index 0) or an INDEX field (index 1).
  int ms_field_contents_table(sgml_access* source, int index, const char* class_name = nullptr,
                              const hth_block_profile_s* profile = nullptr);
  // A field comment met by the capture: 0, 2 when the field was written
  // itself, or a severe error.
  int capture_ms_field(sgml_access* source, hth_block_profile_s* profile);

  // ---- Table clean-up ----
  int process_table(sgml_access* source, xStringPool* pool);
  int table_row_processor(html_table_map* map);
  int process_table_directives(html_table_map* map, std::vector<cell_profile_s>* profiles, xStringPool* directives);
  int cleanup_table_css(html_table_map* map);
  int apply_cell_profiles(html_table_map* map, std::vector<cell_profile_s>* profiles, int* leader_flag);
  int adjust_cell_indents(html_table_map* map);
  static int process_cell_layer(table_callback_control_s* control, xStringPool* pool);
  // Writes a mapped table whose cells `process_cell_layer` reads through
  // `access`, and puts the reading position back once afterwards.
  int write_table_cells(html_table_map* map, xStringPool* pool, uint32_t write);

  // ---- Excel and Formavex HTML ----
  int ms_excel_to_html();
  int ms_excel_table(sgml_access* source, int* leader_flag);
  int formavex_to_html(sgml_access* source, xStringPool* pool);
  int formavex_para(sgml_access* source, xStringPool* pool);
  int formavex_para_empty(sgml_access* source, xStringPool* pool);
  int formavex_page_break(sgml_access* source, xStringPool* pool);
  int formavex_rule(sgml_access* source, xStringPool* pool);
  int formavex_get_division_profile(sgml_access* source);
  static int formavex_get_token(sgml_access* source);
  static int formavex_get_id_type(const char* text);

  // ---- Word HTML ----
  // Translates from the access's position to the end of its range; ERROR_EOD at the end.
  int ms_word_block_loop(sgml_access* source, xStringPool* pool);
  static int is_multi_tab_hang(const char* text);
  // A table copied with its tags cleaned and its text re-encoded.
  int process_general_table(sgml_access* source, xStringPool* pool);

  // ---- Block profile and property pick-up ----
  int get_block_profile(sgml_access* source, hth_block_profile_s* profile, int flag);
  static int is_profile_table(const hth_block_profile_s* profile);
  static int dump_block_profile(const hth_block_profile_s* profile);
  int pickup_block_properties(sgml_element* source, sgml_element* target, int joined);

  // ---- Block content capture ----
  int block_capture_content(sgml_access* source, xStringPool* pool, int flags, hth_block_profile_s* profile);
  static int is_edgar_element(uint32_t token);
  static int is_delta_view_class(const char* text, int* index);
  static int is_mso_revision_class(const char* text, int* index);
  int process_deleted_text(sgml_access* source);
  int process_script(sgml_access* source);
  int process_no_script(sgml_access* source);
  int process_object(sgml_access* source);
  int object_add_omitted(const char* text);
  int form_add_omitted(const char* text);
  int process_ms_spacerun(sgml_access* source, int profile_mode);
  int process_ms_tab_count(sgml_access* source, char* leader);
  static int is_ms_leader_fill(const char* text);
  static int ms_get_comment_type(const char* text);
  int skip_ms_conditional(sgml_access* source, char* text, int size);
  int block_normalize_style(int flags);

  // ---- Style-parameter clean-up of one element record ----
  int delete_excel_parameters(sgml_data_s* record);
  int delete_mso_parameters(sgml_data_s* record);
  int delete_script_parameters(sgml_data_s* record);
  int optimize_css_parameters(sgml_data_s* record, int mode, sgml_element* element);

  // ---- Font conformance, anchors and tab stops ----
  int conform_font_name(const char* family, char* output);
  int conform_font_name_test(const char* family);
  int conform_font_size(uint32_t* size);
  static int correct_anchor_name(char* name);
  static int correct_href_spaces(char* href);
  static int translate_tab_stops(const char* text, hth_ms_tab_s* list);
  static int tab_stops_add_default_position(hth_ms_tab_s* list, uint32_t position);
  int tab_stops_to_position(const hth_ms_tab_s* list, uint32_t start, int tabs, uint32_t* position);
  static int is_center_tab(const hth_ms_tab_s* list);
  static int tab_stops_to_qvx_string(const hth_ms_tab_s* list, char* output);
  static int create_tab_xdata_field(const hth_ms_tab_s* list, char* output);

  // ---- Word divisions, borders, page breaks and passed-through fields ----
  int get_ms_division_properties(hth_ms_division_s* division, sgml_access* source, xStringPool* pool);
  int get_ms_division_profile(sgml_access* source, hth_ms_division_profile_s* profile);
  static int translate_ms_border(const char* text, hth_ms_border_s* border);
  int translate_css_border(sgml_access* source, uint32_t side, hth_ms_border_s* border);
  int write_division_border(hth_ms_division_s* division, xStringPool* pool, sgml_access* source);
  static int set_translated_style(sgml_access* source, uint32_t property, uint32_t border_style);
  int process_break(sgml_access* source, xStringPool* pool);
  int process_page_break(const char* keyword, xStringPool* pool);
  int process_sgml_field(sgml_access* source, xStringPool* pool);
  // 1 for a break keyword that asks for a page break (always, left, page, right).
  static int is_break_keyword(sgml_element* element, uint32_t property);

  // ---- Images ----
  // The IMG read by the capture: placed beside the destination and passed
  // rewritten; ERROR_SOFT when the red note replaced it, or a severe error.
  int general_image_processing(sgml_access* source);
  // Loads `source` and writes it in the type of `destination`'s extension
  // (GIF, JPEG at quality 75, PNG); ERROR_SOFT for another type.
  int image_translate(const char* source, const char* destination);
  int image_cache_find(const char* source);
  int image_cache_add(const char* source, const char* destination);
  // The red "IMAGE OMITTED" note with the name, and the message logged
  // (7001 when 0) with `argument`.
  int image_add_omitted(const char* argument, const char* name, int message);
  // Control and non-ASCII characters become "?", "/" becomes "|".
  static void image_alt_text_condition(char* text);
  // Word's VML pictures: the object read from its comment and fallback IMG,
  // then placed; a linked object that cannot be imported gets the OLE note.
  int ms_aggregate_properties(sgml_access* source, hth_ms_object_s* object);
  static int ms_load_properties(const char* text, hth_ms_object_s* object);
  static int ms_ole_moniker_parse(const char* text, hth_ms_object_s* object);
  int ms_image_processing(hth_ms_object_s* object);
  static void image_release_embeded_object(hth_ms_object_s* object);
  int add_ole_omitted(hth_ms_object_s* object);
  int add_ole_object(hth_ms_object_s* object);
  int add_ole_map_excel_sheets(hth_ole_s* workbook);
  static int add_ole_find_sheet(hth_ole_s* workbook, const char* name);
  static int add_ole_translate_select(const char* location, edit_area_s* area);
  static int add_ole_translate_table_widths(const char* comment, std::string* csv);
  // How a linked workbook becomes HTML: the front end's Excel conversion,
  // unless a test puts a stand-in here.
  using workbook_converter_f = int (*)(const char* workbook, const char* html, class progress* window);
  static workbook_converter_f workbook_converter;
  static int ms_is_shape_tag(const char* text);
  int ms_shape_properties(sgml_access* source, hth_ms_object_s* object);
  static int ms_get_rotated_text(const char* text, std::string* output);
  // Feeds text back into the parser ahead of what it still holds injected.
  void inject_text(sgml_access* source, const std::string& text);
  // ---- Log ----
  int log_error(int id, ...);
  int log_error_string(int kind, const char* text);

  uint32_t object_size = 0;
  iStream* input_stream = nullptr;
  oStream* output_stream = nullptr;
  mapped_data* document = nullptr;  // the caller's when set before the run
  class log* message_log = nullptr;
  class progress* progress_window = nullptr;
  hth_options_s options{};
  uint32_t mode = 0;
  // Per-part data from a caller of several parts.
  uint32_t part_flags = 0;
  uint32_t clipboard_source = 0;
  // Set when clipboard HTML still began with its description header.
  int32_t clipboard_header_left = 0;
  const char* source_path = nullptr;
  const char* worksheet_name = nullptr;
  int32_t multi_part = 0;
  // The file being converted; at the start the previous one moves to
  // caller_file and source_path takes its place.
  const char* source_file = nullptr;
  const char* caller_file = nullptr;
  uint32_t status = 0;
  // The mapped source when the object mapped it; outlives the accesses.
  std::unique_ptr<mapped_data> own_document;
  sgml_access access;
  sgml_access work_access;
  xStringPool block_pool{"hth:bp"};
  int32_t code_indent = 0;
  int32_t compact_blocks = 0;
  int32_t code_width = 80;  // the preferred code width of the SGML code settings
  int32_t text_pending = 0;
  int32_t block_count = 0;
  int32_t table_count = 0;
  std::string pending_anchor;  // at most 256 characters
  // A list item's end tag is held back while the blocks after the item (a
  // nested list, a paragraph, preformatted text) can still go inside it:
  // `hold_item_end` asks the next stream-written LI to leave out its end
  // tag, `item_end_held` says it did.
  bool hold_item_end = false;
  bool item_end_held = false;
  // The line ends after a held item wait, so that an item followed by the
  // next one at once reads "<LI>text</LI>".
  bool item_space_pending = false;
  const char* hang_text = nullptr;  // the coded styled text of a hanging block

  // Block state shared by the paths, the capture and the clean-up.
  html_style style;
  sgml_access palette_access;  // the palette's own work access
  css palette;
  font_sub_table font_table;
  xStringPool element_pool{"hth:ep"};
  xStringPool table_pool{"hth:tp"};
  std::string field_buffer;  // a Word field's result
  uint32_t last_table_write_options = 0;  // the map write options of the last Excel table
  uint32_t default_tab_interval = 0x68001388u;  // 0.5in (inches in ten-thousandths)
  uint32_t omitted_flags = 0;  // 0x1 7031 given, 0x2 a removal advisory given, 0x8 7093 given
  int32_t in_revision = 0;
  int32_t heading_flag = 0;
  uint32_t pending_table_align = 0;
  std::string pending_element_id;  // at most 4096 characters
  char table_font_name[128] = {};
  uint32_t table_font_size = 0xFFFFFFFFu;
  char font_check_name[128] = {};
  uint32_t font_check_result = 0;  // 0 none, 1 unknown and replaced, 2 known
  int32_t font_lookups = 0;        // font compatibility look-ups made
  // Carried inline defaults (-1 or empty when none).
  int32_t palette_loaded = 0;
  int32_t edgar_only = 0;  // the application keeps to the EDGAR element list
  // Images: the destination file or folder they are placed beside, and one
  // record for each source placed (its destination empty when that failed).
  const char* destination_path = nullptr;
  struct hth_image_record_s {
    std::string source;
    std::string destination;
  };
  std::vector<hth_image_record_s> image_cache;
  // Linked workbooks, converted once each, and the table of a linked range
  // waiting for the next block.
  std::vector<std::unique_ptr<hth_ole_s>> ole_objects;
  xStringPool ole_pool{"hth:op"};
  // Page breaks and Word divisions.
  int32_t page_number = 0;
  int32_t table_depth = 0;
  int32_t cells_moved_access = 0;  // a cell has narrowed `access` since the table's writing began
  int32_t break_written = 0;
  int32_t word_loop_depth = 0;  // the Word loop is running: blocks take its rules
  int32_t last_break_position = -1;  // pool offset or output word count after the last break
  std::unique_ptr<html_page_break> page_breaks;  // made on first use
  hth_ms_border_s pending_border[4] = {};  // top, right, bottom, left, left by a dissolved division
  char carried_font_family[128] = {};
  char carried_color[64] = {};
  uint32_t carried_font_size = 0xFFFFFFFFu;
  uint32_t carried_font_weight = 0xFFFFFFFFu;
  uint32_t carried_font_style = 0xFFFFFFFFu;

 private:
  int put_text(const char* text, int length, xStringPool* pool);
  int put_line_end(xStringPool* pool);
  int fill_lines(std::string* line, const char* text, int tab_mode, const char* closing, xStringPool* pool);
  std::string measure_text(sgml_element* output, uint32_t word, uint32_t property);
  int open_source();
  int write_wrapper_start();
  int run_path(int path);
  int tidy_break_before(uint32_t token, int table_depth, xStringPool* pool);
  int write_soft_hyphen(std::string* out, const char* text, size_t at, int continuation);
  bool hth_is_underline_element(uint32_t token);
  void show_progress(const char* text);
  int load_source_palette();
  int capture_tag(sgml_access* source, int flags, hth_block_profile_s* profile, int* finished);
  int capture_text(sgml_access* source, int flags);
  // A Word soft page break inside a block: the block ends here and the
  // Word loop writes the break, then the block's start tag again.
  void split_at_soft_page_break(sgml_access* source);
  bool soft_page_marker_wanted(int flags) const;
  int capture_anchor(sgml_access* source);
  // Word's hidden paragraph mark: the next paragraph joins the block.
  int join_hidden_paragraph_mark(sgml_access* source, int* finished);
  int capture_clean_tag(sgml_access* source);
  int pass_tag_text(sgml_access* source, const char* tag);
  int pass_text(sgml_access* source, const char* text);
  int skip_to_end_tag(sgml_access* source, uint32_t token, std::string* content);
  int general_pass_field(sgml_access* source);
  int general_inline_start(sgml_access* source, const sgml_parse_state_s& before);
  int general_list_tag(sgml_access* source);
  int write_item_end();
  int general_rule(sgml_access* source, xStringPool* pool = nullptr);
  int process_word_block(uint32_t code, sgml_access* source, xStringPool* pool);
  int word_list_tag(sgml_access* source, xStringPool* pool);
  int clean_element(sgml_element* element, int mode);
  int image_name_destination(const std::string& source, std::string* destination);
  int image_place_file(const std::string& source, const std::string& destination);
  std::string work_buffer;
  std::string injection_text;  // text fed back into the parser
  std::string shape_injection;  // a shape's rotated text fed back into the parser
  // A block split at a soft page break: the loop writes the break and feeds
  // the first string of the pool (the block's start tag) back in.
  int32_t page_break_pending = 0;
  xStringPool page_break_pool{"hth:pb"};
  // The index in page_break_pool of the inline tag that reopens, at the
  // start of the next capture, the inline style open at a soft page break.
  int32_t pending_inline_tag = 0;
  // ... and of the one that carries the style outside the innermost
  // element open there, read after that element's end tag.
  int32_t pending_outer_tag = 0;
  std::unique_ptr<charset> mac_charset;  // made on first use
  // The capture's state for one block.
  struct capture_state_s {
    int anchor_open = 0;
    int deleted_seen = 0;
    int list_label = 0;
    int support_lists = 0;
    std::vector<char> spans;  // open SPANs, 1 where the start tag was dropped
    int text_count = 0;
    int r_open = 0;
    int delta_span_level = -1;
    int ended_before_block = 0;  // the capture stopped at a nested block's start tag
    uint32_t numeric = 0;
    int carried_inline = 0;  // the FONT that carries a style over a soft page break is open
    int32_t carried_outer = 0;  // page_break_pool's tag for the style outside it, 0 when none
  } capture;
};


// Gives the web-archive conversion its clean-up converter (at start-up).
void hth_register_mht_cleanup();
