// The style palette `css` of one document: its style sources, its rules in
// load order with their selector components and a heap of parsed
// declarations; loaded from CSS text, CSS documents and HTML documents,
// applied to elements and written back. The rule and component records are
// read field by field by the page layout and the HTML clean-up.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/win_types.h"

class mapped_data;
class sgml_access;
class sgml_element;
struct css_props_s;
struct css_aggregate_s;
struct css_property_s;
struct css_border_side_s;
struct he_css_border_s;
struct bc_border_s;
// A context record named by apply_palette_to_element; callers pass null.
struct css_context_s;

// Kinds and marks of a style source (css_source_s::flags).
constexpr uint32_t CSS_SOURCE_DETAIL_MASK = 0x000000FFu;
constexpr uint32_t CSS_SOURCE_OPEN_FAILED = 0x00000100u;
constexpr uint32_t CSS_SOURCE_NOT_QUALIFIED = 0x0000026Fu;
constexpr uint32_t CSS_SOURCE_KIND_MASK = 0x00070000u;
constexpr uint32_t CSS_SOURCE_STYLE_BLOCK = 0x00000000u;
constexpr uint32_t CSS_SOURCE_LINKED = 0x00010000u;
constexpr uint32_t CSS_SOURCE_DOCUMENT = 0x00030000u;
constexpr uint32_t CSS_SOURCE_DO_NOT_SAVE = 0x00200000u;
constexpr uint32_t CSS_SOURCE_IN_COMMENT = 0x10000000u;

// Flags of load_string: in, the text is a STYLE element's content; out, it
// began with an SGML comment opener, and a declaration had errors.
constexpr uint32_t CSS_LOAD_STYLE_CONTENT = 0x1u;
constexpr uint32_t CSS_LOAD_IN_COMMENT = 0x2u;
constexpr uint32_t CSS_LOAD_DECLARATION_ERRORS = 0x8u;

// Palette flags.
constexpr uint32_t CSS_FLAG_REPORT_ERRORS = 0x1u;
constexpr uint32_t CSS_FLAG_OWN_ACCESS = 0x2u;

// Selector part element words besides DTD element tokens.
constexpr uint32_t CSS_ELEMENT_UNIVERSAL = 0xF0000002u;
constexpr uint32_t CSS_ELEMENT_NONE = 0xF0000003u;

// Selector part qualifiers (low four bits) and marks.
constexpr uint8_t CSS_Q_NONE = 0;
constexpr uint8_t CSS_Q_ID = 1;
constexpr uint8_t CSS_Q_CLASS = 2;
constexpr uint8_t CSS_Q_ATTRIBUTE = 3;
constexpr uint8_t CSS_Q_ATTRIBUTE_EQUALS = 4;
constexpr uint8_t CSS_Q_ATTRIBUTE_WORD = 5;
constexpr uint8_t CSS_Q_ATTRIBUTE_LANGUAGE = 6;
constexpr uint8_t CSS_Q_PSEUDO = 7;
constexpr uint8_t CSS_Q_ERROR = 0x08;
constexpr uint8_t CSS_Q_CHAINED = 0x80;
constexpr uint8_t CSS_Q_KIND_MASK = 0x0F;

// Relationship of a part to the part before it.
constexpr uint8_t CSS_REL_NONE = 0;
constexpr uint8_t CSS_REL_DESCENDANT = 1;
constexpr uint8_t CSS_REL_CHILD = 2;
constexpr uint8_t CSS_REL_FOLLOWER = 3;

constexpr int CSS_SELECTOR_PARTS = 16;
// Limits of the scanners and the selector parser.
constexpr int CSS_SELECTOR_TEXT_MAX = 511;
constexpr int CSS_DECLARATION_TEXT_MAX = 2047;
constexpr int CSS_COMMENT_TEXT_MAX = 127;
constexpr int CSS_SELECTOR_PIECE_MAX = 127;
constexpr int CSS_SELECTOR_NAME_MAX = 255;
// Deeper @import chains are passed over, as a failed import is.
constexpr int CSS_IMPORT_DEPTH_MAX = 16;
// Output sizes of selector_to_string and selector_parts_to_string (a group
// of at most 511 characters), and of declaration_to_string.
constexpr int CSS_SELECTOR_STRING_SIZE = 8192;
constexpr int CSS_DECLARATION_STRING_SIZE = 0x100000;
// Error 1525 is reported at most this often per selector or declaration.
constexpr int CSS_OVERFLOW_REPORTS_MAX = 1000;

// Message numbers of the library's string table.
constexpr int CSS_MSG_NO_DECLARATION = 1511;
constexpr int CSS_MSG_COMMENT_UNTERMINATED = 1521;
constexpr int CSS_MSG_TOO_LARGE = 1525;
constexpr int CSS_MSG_NAME_TOO_LARGE = 1526;
constexpr int CSS_MSG_ATTRIBUTE_SYNTAX = 1530;
constexpr int CSS_MSG_TOO_MANY_COMPONENTS = 1531;
constexpr int CSS_MSG_UNKNOWN_PSEUDO = 1532;
constexpr int CSS_MSG_PSEUDO_DATA = 1533;
constexpr int CSS_MSG_PSEUDO_LANGUAGE = 1534;
constexpr int CSS_MSG_UNKNOWN_ELEMENT = 1535;
constexpr int CSS_MSG_UNKNOWN_ATTRIBUTE = 1536;
constexpr int CSS_MSG_TOO_MANY_PARTS = 1537;

// The scanner's result for a comment that does not end.
constexpr int CSS_COMMENT_NOT_CLOSED = static_cast<int>(0x80000001u);

// One style source: a STYLE block, a linked sheet or the palette's own
// CSS document.
struct css_source_s {
  mapped_data* document;
  int32_t start_line, start_column, end_line, end_column;
  char file_name[4096];
  char media_codes[16];
  const char* style_text;
  uint32_t flags;
  uint8_t dir;
  char lang[32];
  char title[1024];
  char type[256];
};

// One rule; the field names are those the palette dump prints.
struct css_rule_s {
  int32_t lx;
  char media[16];
  int32_t seq;
  uint32_t et;
  int32_t s_link;
  int32_t s_offset;
  sgml_data_s* dd;
  int32_t dd_offset;
  int32_t c_offset;
  uint32_t flags;
};

// One part of a selector component.
struct css_sel_parts_s {
  uint32_t element;
  uint8_t qualifier;
  int32_t text_offset;
  const char* text;
  uint32_t token;
  uint8_t relationship;
};

// One component (one selector of a group) with its parts in source order.
struct css_selector_s {
  int32_t s_next;
  int32_t rx;
  css_sel_parts_s parts[CSS_SELECTOR_PARTS];
};

class css {
 public:
  css();
  ~css();
  css(const css&) = delete;
  css& operator=(const css&) = delete;

  // ---- Binding ----
  int set_sgml_access_class(sgml_access* bundle);
  int set_mapped_data(mapped_data* target);
  sgml_access* get_sgml_access() const { return access; }

  // ---- Loading ----
  int reset_palette();
  int load_palette(mapped_data* source, int options);
  int load_palette_html(mapped_data* source, int options);
  int load_palette_css(mapped_data* source, int options);
  int load_string(char* text, uint32_t* flags);
  int get_raw_selector(const char* text, char* output, int* position);
  int get_declaration(const char* text, char* output, int* position);

  // ---- At-rules ----
  int at_rule_processor(const char* text, int* position);
  int at_rule_import_processor(const char* text, int* position);
  int at_rule_skip_processor(const char* text, int* position);
  int at_rule_default_processor(const char* text, int* position);
  int at_rule_get_parameter(const char* text, int* position, char* output, int size);
  static int url_container_to_string(const char* text, char* output, int* position);

  // ---- Errors ----
  int enable_error_reporting();
  int reset_errors();
  int add_error(int level, int message_id, ...);

  // ---- Addresses, linked files, stubs ----
  int normalize_pointers();
  int save_linked_files(int discard);
  int release_linked_resources();
  static int keywords_to_media(const char* text, char* codes);
  int scrub_properties(int mode);
  int scrub_properties(sgml_data_s* declaration, int mode);

  // ---- Selectors ----
  int parse_selector(const char* text, int rule);
  int crack_selector_component(const char* text, css_sel_parts_s* parts);
  int compare_selectors(const css_sel_parts_s* a, const css_sel_parts_s* b);
  int normalize_selector_pointers();
  int find_selector_element_match(int component, uint32_t element);
  int find_selector_class_match(int component, uint32_t element, const char* class_name);
  int get_class_name(int component, uint32_t element, char* output);
  css_selector_s* get_selector_component(int* index);
  int dump_selector_array();
  int dump_selector_parts(const css_sel_parts_s* parts, const char* title);
  int dump_get_q_code(const css_sel_parts_s* part, char* output);
  static int dump_get_p_rel(const css_sel_parts_s* part, char* output);

  // ---- Writing ----
  int write_palette();
  int sheet_to_string(int source, xStringPool* pool);
  int selector_to_string(int component, char* output);
  int selector_parts_to_string(const css_sel_parts_s* parts, char* output);
  int declaration_to_string(sgml_data_s* declaration, char* output);
  static int media_to_string(const char* codes, char* output);
  int palette_dump();

  // ---- Applying rules to elements ----
  int apply_palette_to_element(sgml_element* element, css_context_s* context);
  int apply_find_element_rule(int* rule, uint32_t element);
  int apply_find_element_class(int* rule, uint32_t element, const char* class_text);
  int apply_find_element_id(int* rule, uint32_t element, const char* id_text);
  int apply_rule_to_element(sgml_data_s* declaration, sgml_element* target);
  int write_declaration_to_heap(int rule, sgml_element* element);
  int string_to_declaration(const char* text, sgml_data_s* output);

  // ---- Computed property records (css_props.h) ----
  static int css_props_init(css_props_s* record);
  static int css_element_to_props(sgml_data_s* data, css_props_s* record, int mark, int track_margins,
                                  sgml_data_s* pass_through);
  static int css_foldin_props(css_props_s* target, const css_props_s* source);
  static int css_merge_text_decoration_line(uint8_t* code, uint32_t next);
  static int get_page_break_before(const css_props_s* record);
  static int get_page_break_after(const css_props_s* record);
  static int get_page_break_inside(const css_props_s* record);

  // ---- MSO properties and page breaks of the work element ----
  int translate_mso_properties();
  static int translate_mso_properties(sgml_data_s* declaration);
  int scrub_mso_properties();
  static int scrub_mso_properties(sgml_data_s* declaration);
  static int css2_to_css3_page_break(int ordinal);
  static int css2_to_css3_page_break_inside(int ordinal);
  static int is_legcacy_page_break_enabled();
  // The break keyword ordinal (0 when none or not a keyword).
  int get_page_break_before();
  int get_page_break_after();
  int get_page_break_inside();
  static int get_page_break_before(sgml_access* bundle);
  static int get_page_break_after(sgml_access* bundle);
  static int get_page_break_inside(sgml_access* bundle);
  // The value word; ERROR_EOD when neither property is present.
  int get_page_break_before(uint32_t* word);
  int get_page_break_after(uint32_t* word);
  int get_page_break_inside(uint32_t* word);
  static int get_page_break_before(sgml_access* bundle, uint32_t* word);
  static int get_page_break_after(sgml_access* bundle, uint32_t* word);
  static int get_page_break_inside(sgml_access* bundle, uint32_t* word);
  int set_page_break_before(uint32_t word);
  static int set_page_break_before(sgml_access* bundle, uint32_t word);
  static int set_page_break_before_keyword(sgml_access* bundle, int ordinal);
  int set_page_break_before_keyword(int ordinal);

  // ---- Declaration aggregation and dialog border records (css_aggregate.h) ----
  static int aggregate_init_heap(css_aggregate_s* aggregate);
  static int aggregate_value(css_aggregate_s* aggregate, css_property_s* property, const char* text);
  static int aggregate_declaration(sgml_element* element, css_aggregate_s* aggregate);
  static int aggregate_to_declaration(sgml_element* element, css_aggregate_s* aggregate);
  static int css_border_to_dialog_border(he_css_border_s* border, bc_border_s* record);
  static int css_border_to_dialog_border(uint32_t color, uint32_t width, uint32_t style, bc_border_s* record);
  static int css_border_to_dialog_border(const char* color, uint32_t width, uint32_t style, bc_border_s* record);
  int css_border_to_dialog_border(css_border_side_s* side, bc_border_s* record);
  int css_border_to_dialog_border(const char* color, const char* width, const char* style, bc_border_s* record);

  // ---- Class names of a document's sheets (the property pages' CLASS list) ----
  // Loads the document's sheets into a palette of its own; 0 with the names
  // of the classes that apply to the element token, or the load's error.
  static int document_class_names(mapped_data* source, uint32_t element_token, std::vector<std::string>* names);

  // ---- Record access for the layout and clean-up tools ----
  int get_rule_count() const { return static_cast<int>(rules.size()); }
  css_rule_s* get_rules() { return rules.data(); }
  int get_source_count() const { return static_cast<int>(sources.size()); }
  css_source_s* get_source(int index) {
    return index >= 0 && index < get_source_count() ? sources[static_cast<size_t>(index)].get() : nullptr;
  }
  int get_selector_count() const { return static_cast<int>(selectors.size()); }
  // The pool text at an offset; "" for offset 0 or a bad offset.
  const char* get_text(int offset);

  // Members in the order the model gives them.
  mapped_data* document = nullptr;
  const char* base_path = nullptr;
  sgml_access* access = nullptr;
  int32_t current_source = 0;
  int32_t column = -1;
  int32_t line = -1;
  char current_media[16] = {};
  int32_t current_comment = -1;

 private:
  int ensure_access();
  int add_comment_text(const std::string& text);
  int add_source(std::unique_ptr<css_source_s> source);
  int load_document_text(mapped_data* source_document, uint32_t* flags);
  int report_overflow(int limit, int* reported);
  int scan_comment(const char* text, int* position, std::string* gathered);
  int store_rule(const char* selector_text);
  int read_part_name(const char* text, int* position, css_sel_parts_s* part, bool* failed);
  int read_part_qualifier(const char* text, int* position, css_sel_parts_s* parts, int* index, bool* failed);
  int read_attribute_bracket(const char* text, int* position, css_sel_parts_s* part, bool* failed, bool* ended);
  int write_style_tags(css_source_s* source, xStringPool* pool, bool start);
  int selector_width(int source);

 public:
  std::vector<std::unique_ptr<css_source_s>> sources;
  std::vector<css_rule_s> rules;
  std::vector<css_selector_s> selectors;
  // The declaration heap: self-contained record copies, each at a multiple of 8.
  std::vector<unsigned char> declarations;
  xStringPool text_pool{"CSS"};
  uint32_t flags = 0;

 private:
  // Qualified names of the sheets being loaded, outermost first.
  std::vector<std::string> import_chain;
  int import_depth = 0;
};

// The holder the CSS dialogs keep: their window, module, document, element
// and, from the first load, a palette.
class css_dialog {
 public:
  css_dialog() = default;
  ~css_dialog();
  css_dialog(const css_dialog&) = delete;
  css_dialog& operator=(const css_dialog&) = delete;

  int set_dialog_parameters(HINSTANCE module, HWND owner, mapped_data* target);
  int set_element(uint32_t token);
  int load_css_palette();

  HWND window = nullptr;
  HINSTANCE instance = nullptr;
  mapped_data* document = nullptr;
  uint32_t element = 0;
  css* palette = nullptr;
};
