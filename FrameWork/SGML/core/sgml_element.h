// The element object `sgml_element`: an element data record bound to a DTD,
// with the translation of value texts into property value words and back,
// unit conversion and arithmetic on those words, and the keyword lists.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <memory>

#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/win_types.h"

class dtd;
class mapped_data;
class edit_data_exchange;
class xStringPool;
class log;
struct log_entry_s;

// One entry of an element's error list: where, which slot, a caller's code,
// the severity (a log type; -1 marks a deleted entry) and the text's index
// in the element's error pool.
struct sgml_error_s {
  int32_t start_column;  // -1: take the element's own tag position
  int32_t start_line;
  int32_t end_column;
  int32_t end_line;
  int16_t offset;
  int16_t parameter;  // slot index, -1 for the element as a whole
  uint32_t code;
  int16_t severity;
  int32_t text;
};

// Severities of error entries (the log types).
constexpr int SGML_ERROR_NONE = 0;
constexpr int SGML_ERROR_INFO = 1;
constexpr int SGML_ERROR_ADVISORY = 2;
constexpr int SGML_ERROR_WARNING = 3;
constexpr int SGML_ERROR_ERROR = 4;
constexpr int SGML_ERROR_FATAL = 5;
constexpr int SGML_ERROR_STRING_ONLY = 6;
constexpr int SGML_ERROR_DELETED = -1;

// element_flags bits of the error list and the style parser.
constexpr uint32_t SGML_ELEMENT_ERROR_REPORTING = 0x00000002u;
constexpr uint32_t SGML_ELEMENT_NO_EMPTY_ADVISORY = 0x00040000u;
constexpr uint32_t SGML_ELEMENT_NO_UNKNOWN_PROPERTY = 0x00080000u;
constexpr uint32_t SGML_ELEMENT_NO_FONT_SHORTHAND = 0x01000000u;
// element_status: the style named a property the DTD does not know.
constexpr uint32_t SPI_RC_UNKNOWN_PROPERTY = 0x20000000u;

// Pending elements of an array value.
constexpr int SGML_ARRAY_PENDING = 128;

// Special whole words of a property value.
constexpr uint32_t PV_DEFAULT = 0xFFFFFFFFu;
constexpr uint32_t PV_MIXED = 0xFFFFFFFEu;
constexpr uint32_t PV_MISMATCH = 0xFFFFFFFDu;
constexpr uint32_t PV_EMPTY = 0xFFFFFFFCu;

// Error codes of value words and results (bits 22-26).
constexpr int PV_CODE_SYNTAX = 1;
constexpr int PV_CODE_QUOTE = 2;
constexpr int PV_CODE_UNITS = 3;
constexpr int PV_CODE_RANGE = 4;
constexpr int PV_CODE_TOO_LARGE = 5;
constexpr int PV_CODE_KEYWORD = 6;
constexpr int PV_CODE_REQUIRED = 7;
constexpr int PV_CODE_DUPLICATE = 8;
constexpr int PV_CODE_OVERFLOW = 9;
constexpr int PV_CODE_WHOLE_UNITS = 10;
constexpr int PV_CODE_UNKNOWN_UNIT = 11;
constexpr int PV_CODE_CONFLICT = 12;
constexpr int PV_CODE_UNKNOWN_PROPERTY = 13;
constexpr int PV_CODE_SHORTHAND = 15;
constexpr int PV_CODE_ENCODING = 16;
constexpr int PV_CODE_HEAP_OVERFLOW = 17;

constexpr uint32_t pv_code_field(int code) { return static_cast<uint32_t>(code) << 22; }
constexpr int pv_code_of(uint32_t word) { return static_cast<int>((word >> 22) & 0x1F); }

// Keyword ordinals valid for every CSS property.
constexpr uint32_t KEYWORD_REVERT = 240;
constexpr uint32_t KEYWORD_UNSET = 242;
constexpr uint32_t KEYWORD_INITIAL = 244;
constexpr uint32_t KEYWORD_NONE = 246;
constexpr uint32_t KEYWORD_AUTO = 248;
constexpr uint32_t KEYWORD_INHERIT = 250;
constexpr uint32_t PV_IMPORTANT = 0x04000000u;

// The declarations of style texts already translated for an element object,
// and what a translation in progress notes for them (sgml_values.cpp).
struct sgml_style_memo;
struct sgml_style_front;
struct sgml_style_notes;
void style_note_position(sgml_style_notes* notes, int offset, int position);
void style_note_column(sgml_style_notes* notes, int slot, int value_offset);

class sgml_element : public sgml_data {
 public:
  sgml_element();
  explicit sgml_element(dtd* vocabulary);
  ~sgml_element() override;

  // Words of an array value being built.
  uint32_t array_values[SGML_ARRAY_PENDING] = {};
  int array_count = 0;

  // The DTD that names tokens and validates values (null until set).
  dtd* sgml_dtd = nullptr;
  int xml = 0;
  int start_column = -1, start_line = -1, end_column = -1, end_line = -1;
  int style_column = -1, style_line = -1, style_offset = 0;
  uint32_t default_name_space = 0;
  uint32_t element_name_space = 0;
  uint32_t style_attribute = 0;
  uint32_t style_layout = 0;
  const char* style_line_prefix = nullptr;
  uint32_t style_multi_line = 0;
  int bytes_per_parameter = 200;
  // The error list lives in this pool: its index records are sgml_error_s.
  xStringPool error_pool{"se:em"};
  sgml_error_s* error_entries = nullptr;
  uint32_t element_flags = 0;
  int normalized_count = 0;
  uint32_t element_status = 0;
  // Set by translate_value when the last value failed a check that keeps
  // it (printable text, for one): its error word is written back as read.
  bool value_kept = false;
  // Style texts met again (the same cell styles on row after row) take the
  // declarations their first translation stored, where nothing that
  // translation depended on differs; see translate_style.
  std::shared_ptr<sgml_style_memo> style_memo;
  // The element's own few styles met last, looked up before the kept ones
  // without their lock: never shared with another element at once (one an
  // element let go serves the thread's next element under its tables).
  std::shared_ptr<sgml_style_front> style_front;
  sgml_style_notes* style_notes = nullptr;
  // Off, every style is translated afresh (for comparing the two).
  static void set_style_memo_enabled(bool on);
  // This element takes the styles another keeps (made if it has none), so
  // that a second reading of the same tags finds them: a tool's element
  // beside its table map's. Both must be used on one thread.
  void share_kept_styles(sgml_element& other);

  // ---- Life and binding ----
  int set_dtd(dtd* vocabulary);
  int set_parse_flags(uint32_t bits) {
    element_flags |= bits;
    return 0;
  }
  int reset(uint32_t token, int empty = 0);
  int clear_element(uint32_t token, int empty = 0);
  int set_element(uint32_t token, uint32_t name_space) {
    data.element = token;
    data.name_space = name_space;
    return 0;
  }

  // ---- Tag text ----
  int string_to_element(const char* text);
  int element_to_string(sgml_data_s* record, char* buffer, int size);
  int element_to_string(char* buffer, int size) { return element_to_string(&data, buffer, size); }
  int element_append_to_string(char* text, int size) { return element_append_to_string(&data, text, size); }
  int element_append_to_string(sgml_data_s* record, char* text, int size);
  int string_to_cdata(const char* text, char* buffer, int size);
  // Appends the tag to a pool: 0x10000 a line ending first, the low byte
  // that many blanks before the tag, 0x20000 a line ending after it.
  int element_to_string(xStringPool* pool, int options);

  // ---- Tags in a document (sgml_element_document.cpp) ----
  // Reads the tag at (x, y); search 1 walks back to its "<" (stopping at a
  // ">"), 2 walks back to the nearest "<" whatever stands between.
  int read_tag(mapped_data* document, int x, int y, int search);
  // Writes the element over the tag it was read from.
  int write_tag(mapped_data* document, edit_data_exchange* exchange);
  int write_tag(edit_data_exchange* exchange);

  // ---- Cleaning ----
  int normalize_errors();
  int check_attribute_context();
  int normalize_attribute_context();
  int scrub_parameters(uint32_t kinds);
  // Presentational HTML attributes become CSS properties in place.
  int normalize_to_css(int flag);
  int normalize_element();

  // ---- Element tests ----
  static int is_close_tag(uint32_t token) { return (token & 0xF0000000u) == 0x20000000u; }
  int is_close_tag() { return is_close_tag(data.element); }
  static int is_tag_element(uint32_t token) {
    uint32_t kind = token & 0xF0000000u;
    return (kind == 0x10000000u || kind == 0x20000000u) && (token & 0x000F0000u) == 0;
  }
  int is_tag_element() { return is_tag_element(data.element); }
  static int is_empty_element(const sgml_data_s* record) { return (record->flags & SGML_DATA_EMPTY_TAG) ? 1 : 0; }
  static int is_self_contained_element(const sgml_data_s* record);
  bool is_xml_dtd() const;

  // ---- Translation and validation of value texts ----
  int translate_value(const char* text, uint32_t* word, int type, uint32_t token, int length = -1,
                      int* slot = nullptr, const char* prefix = nullptr, int name_offset = 0,
                      int value_position = 0);
  int validate_coords(const char* text, uint32_t* word, char* message);
  int validate_multilength(const char* text, uint32_t* word, char* message);
  int validate_length(const char* text, uint32_t* word, char* message);
  int validate_pixels(const char* text, uint32_t* word, char* message);
  int validate_datetime(const char* text, uint32_t* word, char* message);
  static int validate_namespace_value(const char* text, char* message);

  // ---- Value words to text ----
  int pv_to_string(sgml_data_s* record, uint32_t word, char* buffer, int size, uint32_t token);
  int pv_to_string(uint32_t word, char* buffer, int size, uint32_t token) {
    return pv_to_string(&data, word, buffer, size, token);
  }
  int pv_get_complex_heap_value(uint32_t value, uint32_t position, char* buffer, int size, int ignored = 0);
  static int get_original_error_value(uint32_t word, char* buffer, int size, sgml_data_s* record);
  static const char* pv_error_to_string(uint32_t word);
  static int correct_value(uint32_t* word, const uint32_t* source);

  // ---- Colours ----
  static int string_to_rgb(const char* text, uint32_t* rgb, int mode);

  // ---- Units: percent_base and font_size in twips (defaults 8,640 and 240) ----
  static int pv_to_twips(uint32_t word, int* twips, int percent_base = 0, int font_size = 0);
  static int pv_to_twips(uint32_t word, short* twips, int percent_base = 0, int font_size = 0);
  static int pv_to_twips(uint32_t word, unsigned short* twips, int percent_base = 0, int font_size = 0);
  static int pv_to_pixels(uint32_t word, int* pixels, int percent_base = 0, int font_size = 0);
  static int pv_to_pixels(uint32_t word, short* pixels, int percent_base = 0, int font_size = 0);
  static int pv_to_pixels(uint32_t word, unsigned short* pixels, int percent_base = 0, int font_size = 0);
  static int twips_to_pixels(int twips, int* pixels);
  static int pixels_to_pv(int pixels, uint32_t* word);
  static uint32_t twips_to_pv(int twips, uint32_t unit_word, int round = 0);
  static int pv_to_int(uint32_t word, int* value);
  static int pv_to_data(uint32_t word, int* value);
  static uint32_t pv_normalize_units(uint32_t unit_word, uint32_t word);

  // ---- Arithmetic ----
  static uint32_t pv_add(uint32_t a, uint32_t b);
  static uint32_t pv_subtract(uint32_t a, uint32_t b);
  static uint32_t pv_add_normalize(uint32_t a, uint32_t b);
  static uint32_t pv_subtract_normalize(uint32_t a, uint32_t b);
  static uint32_t pv_multiply(uint32_t word, float factor);
  static uint32_t pv_divide(uint32_t word, float divisor);
  static int pv_divide(uint32_t a, uint32_t b);

  // ---- Tests ----
  static int is_mixed(uint32_t word) { return word == PV_MIXED; }
  static int is_mixed(const char* text);
  static int is_data_available(uint32_t word) { return (word >= 1 && word <= 0xFFFFFFFBu) || word == PV_MISMATCH; }
  static int is_data_available(const char* text);
  static int is_pt_error(uint32_t word) { return (word & 0xF8000000u) == 0xD8000000u; }
  static int is_pt_string(uint32_t word) { return word >= 0xF8000000u && word <= 0xFFFFFFEFu; }
  static int is_pt_time(uint32_t word) {
    return (word & 0xF8000000u) == 0xE0000000u || (word & 0xF8000000u) == 0xF0000000u;
  }
  static int is_pt_keyword(uint32_t word) { return (word & 0xF8000000u) == 0x38000000u; }
  static int is_keyword(uint32_t word) { return is_pt_keyword(word); }
  static int is_keyword_global(uint32_t ordinal) { return ordinal >= 240 && ordinal <= 252; }
  static int is_pt_keyword_global(uint32_t word) { return is_pt_keyword(word) && is_keyword_global(word & 0xFFFF); }
  static int is_keyword_auto(uint32_t word) { return word == 0x380000F8u; }
  static int is_auto(uint32_t word) { return word == KEYWORD_AUTO || word == 0x380000F8u; }
  static int is_inherit(uint32_t word) { return word == KEYWORD_INHERIT || word == 0x380000FAu; }
  static int is_initial(uint32_t word) { return word == KEYWORD_INITIAL || word == 0x380000F4u; }
  static int is_actual_measurement(uint32_t word);
  static int is_whole_units(uint32_t word);
  static int is_negative(uint32_t word);
  static int is_css_bold(uint32_t word);
  static int is_sloppy_css(uint32_t dtd_type);
  static int is_border_defined(sgml_data_s* record);
  int is_border_defined() { return is_border_defined(&data); }

  // ---- Keywords ----
  static int keyword_to_ordinal(const char* const* list, const char* text, uint32_t mode);
  static int ordinal_to_keyword(uint32_t token, uint32_t word, char* buffer, sgml_element* element);
  static int create_keyword_attribute(uint32_t token, uint32_t word, char* buffer, sgml_element* element);
  static int create_keyword_css(uint32_t token, uint32_t word, char* buffer, sgml_element* element);
  // The reading list of an attribute value type on an element, and the
  // writing lists of attributes and CSS properties; null when none.
  static const char* const* get_attribute_reading_list(uint32_t type, uint32_t element);
  static const char* const* get_attribute_keyword_list(uint32_t token);
  static const char* const* get_css_keyword_list(uint32_t token);

  // Letter case of keywords and names by the DTD's flags.
  int case_adjust_css(char* text);
  int case_adjust_sgml(char* text);

  // ---- Parameters: reading, pulling, setting, dialog values ----
  // Each has a form on the element's own record and one on a given record.
  int get_parameter(sgml_data_s* record, uint32_t token, char* buffer, int size);
  int get_parameter(uint32_t token, char* buffer, int size) { return get_parameter(&data, token, buffer, size); }
  int get_parameter(sgml_data_s* record, uint32_t token, uint32_t name_space, char* buffer, int size);
  int get_parameter(uint32_t token, uint32_t name_space, char* buffer, int size) {
    return get_parameter(&data, token, name_space, buffer, size);
  }
  int get_parameter(sgml_data_s* record, const char* name, char* buffer);
  int get_parameter(const char* name, char* buffer);
  int get_parameter(sgml_data_s* record, uint32_t token, xStringPool* pool, int* index);
  int get_parameter(uint32_t token, xStringPool* pool, int* index) { return get_parameter(&data, token, pool, index); }
  static int get_parameter(sgml_data_s* record, uint32_t token, uint32_t* word);
  int get_parameter(uint32_t token, uint32_t* word) { return get_parameter(&data, token, word); }
  static int get_parameter(sgml_data_s* record, uint32_t token, uint32_t name_space, uint32_t* word);
  int get_parameter(uint32_t token, uint32_t name_space, uint32_t* word) {
    return get_parameter(&data, token, name_space, word);
  }
  static int get_parameter(sgml_data_s* record, uint32_t token, int* number);
  int get_parameter(uint32_t token, int* number) { return get_parameter(&data, token, number); }
  int get_parameter(sgml_data_s* record, uint32_t token, uint32_t* rgb, uint32_t fallback);
  int get_parameter(uint32_t token, uint32_t* rgb, uint32_t fallback) { return get_parameter(&data, token, rgb, fallback); }
  static int get_parameter_flags(sgml_data_s* record, uint32_t token, uint32_t* flags);
  int get_parameter_flags(uint32_t token, uint32_t* flags) { return get_parameter_flags(&data, token, flags); }
  static char* get_parameter_pointer(sgml_data_s* record, uint32_t token, uint32_t name_space);
  char* get_parameter_pointer(uint32_t token, uint32_t name_space = 0) {
    return get_parameter_pointer(&data, token, name_space);
  }

  int pull_parameter(sgml_data_s* record, uint32_t token, char* buffer, int size);
  int pull_parameter(uint32_t token, char* buffer, int size) { return pull_parameter(&data, token, buffer, size); }
  static int pull_parameter(sgml_data_s* record, uint32_t token, uint32_t* word);
  int pull_parameter(uint32_t token, uint32_t* word) { return pull_parameter(&data, token, word); }
  static int pull_parameter(sgml_data_s* record, uint32_t token, int* number);
  int pull_parameter(uint32_t token, int* number) { return pull_parameter(&data, token, number); }

  static int set_parameter(sgml_data_s* record, uint32_t token, uint32_t word);
  int set_parameter(uint32_t token, uint32_t word) { return set_parameter(&data, token, word); }
  static int set_parameter(sgml_data_s* record, uint32_t token, const char* text, int length);
  int set_parameter(uint32_t token, const char* text, int length = -1) { return set_parameter(&data, token, text, length); }
  static int set_parameter(sgml_data_s* record, uint32_t token, int number);
  int set_parameter(uint32_t token, int number) { return set_parameter(&data, token, number); }
  static int set_parameter(sgml_data_s* record, uint32_t token, uint32_t rgb, int form);
  int set_parameter(uint32_t token, uint32_t rgb, int form) { return set_parameter(&data, token, rgb, form); }
  static int set_parameter_with_units(sgml_data_s* record, uint32_t token, uint32_t unit_word, int value);
  int set_parameter_with_units(uint32_t token, uint32_t unit_word, int value) {
    return set_parameter_with_units(&data, token, unit_word, value);
  }
  static int set_keyword(sgml_data_s* record, uint32_t token, int ordinal);
  int set_keyword(uint32_t token, int ordinal) { return set_keyword(&data, token, ordinal); }

  static int put_parameter(sgml_data_s* record, uint32_t token, const char* text, int length);
  int put_parameter(uint32_t token, const char* text, int length = -1) { return put_parameter(&data, token, text, length); }
  static int put_parameter(sgml_data_s* record, uint32_t token, int number);
  int put_parameter(uint32_t token, int number) { return put_parameter(&data, token, number); }
  static int put_parameter(sgml_data_s* record, uint32_t token, uint32_t word);
  int put_parameter(uint32_t token, uint32_t word) { return put_parameter(&data, token, word); }
  static int put_parameter(sgml_data_s* record, uint32_t token, uint32_t rgb, int form);
  int put_parameter(uint32_t token, uint32_t rgb, int form) { return put_parameter(&data, token, rgb, form); }

  // ---- Array values: elements wait in array_values, then become one word ----
  int reset_array_parameters();
  int add_array_parameter(uint32_t word);
  int add_array_parameter(int number);
  int add_array_parameter(const char* text, int length = -1);
  int add_array_parameter(uint32_t rgb, int form);
  int set_parameter_array(sgml_data_s* record, uint32_t token, int separator);
  int set_parameter_array(uint32_t token, int separator) { return set_parameter_array(&data, token, separator); }

  // ---- Colours as text ----
  int get_color_string(sgml_data_s* record, uint32_t token, char* buffer);
  int get_color_string(uint32_t token, char* buffer) { return get_color_string(&data, token, buffer); }
  static int pv_color_to_string(sgml_data_s* record, uint32_t word, char* buffer);
  int pv_color_to_string(uint32_t word, char* buffer) { return pv_color_to_string(&data, word, buffer); }

  // ---- Names, case and character data ----
  // Modes: tags 0 upper, 1 lower, 2 initial, 3 as is; CSS 0 lower, 0x10
  // upper, 0x20 capitals after hyphens, 0x30 as is; -1 the DTD's. The length.
  int case_adjust_sgml(char* name, int mode);
  int case_adjust_css(char* name, int mode);
  int case_get_tag_case() const;
  int case_get_css_case() const;
  static int cdata_count_special_chars(const char* text, int* apostrophes, int* quotes, int* others, int* markup);

  // ---- Values over several selected elements ----
  static int merge_pvalue(uint32_t* merged, uint32_t word);
  static int merge_strings(const char* merged, const char* text, char* buffer);
  static int truncate_pvalue_keyword(uint32_t* word);
  static int truncate_pvalue_error(uint32_t* word);

  // ---- Token names (buffer of DTD_NAME_BUFFER bytes) ----
  int token_to_element(sgml_data_s* record, uint32_t token, char* buffer, int* length = nullptr, int* index = nullptr);
  int token_to_element(uint32_t token, char* buffer, int* length = nullptr, int* index = nullptr) {
    return token_to_element(&data, token, buffer, length, index);
  }
  int token_to_attribute(sgml_data_s* record, uint32_t token, char* buffer, int* length = nullptr, int* index = nullptr);
  int token_to_attribute(uint32_t token, char* buffer, int* length = nullptr, int* index = nullptr) {
    return token_to_attribute(&data, token, buffer, length, index);
  }
  int token_to_property(sgml_data_s* record, uint32_t token, char* buffer, int* length = nullptr, int* index = nullptr);
  int token_to_property(uint32_t token, char* buffer, int* length = nullptr, int* index = nullptr) {
    return token_to_property(&data, token, buffer, length, index);
  }
  int token_to_namespace(sgml_data_s* record, uint32_t token, char* buffer, int* length = nullptr, int* index = nullptr);
  int token_to_namespace(uint32_t token, char* buffer, int* length = nullptr, int* index = nullptr) {
    return token_to_namespace(&data, token, buffer, length, index);
  }
  static int get_entity_name(uint32_t token, char* buffer);
  static int get_xml_attribute_name(uint32_t token, char* buffer);

  // ---- Character references and character data (sizes: 0 stands for 0xFFFFF) ----
  // The value of one reference (XML names only for an XML element): the
  // value, or ERROR_SYNTAX ("?" stored) / ERROR_SOFT; the 16-bit forms store
  // 0xD800 for values one unit cannot carry; the unsigned short form gives 0.
  int char_entity_to_value(const char* reference, uint32_t* value);
  int char_entity_to_value(const char* reference, char16_t* value);
  int char_entity_to_value(const char* reference, unsigned short* value);
  int value_to_char_entity(uint32_t value, char* text);
  static int is_cdata_required(const char* text);
  static int is_cdata_required(const char16_t* text);
  static int is_quoting_required(const char* text, int* quote);
  // The output length, or ERROR_OVERFLOW with the output ended.
  int string_to_html_pcdata(const char* text, char* buffer, int size, int utf8);
  int string_to_html_pcdata(const char16_t* text, char* buffer, int size);
  // 0, ERROR_OVERFLOW, or ERROR_SYNTAX ORed with the position of broken UTF-8.
  static int string_to_xml_pcdata(const char* text, char* buffer, int size, int utf8);
  static int string_to_xml_pcdata(const char16_t* text, char* buffer, int size);
  // The count of characters without a Windows-1252 byte (written as "?").
  int pcdata_to_string(const char* data, char* buffer, int size);
  int pcdata_to_ascii_string(const char* data, char* buffer, int size);
  int pcdata_to_string(const char* data, char16_t* buffer, int size);

  // ---- CSS declarations: a declaration text into CSS property slots and back ----
  // The validator stores each property; a null counter starts at the record's
  // parameter count, and the value 1 asks for no column to be recorded.
  int css_string_to_declaration(sgml_data_s* record, const char* text, uint32_t* result_word, int* slot_counter,
                                int position);
  int css_string_to_declaration(const char* text, uint32_t* result_word, int* slot_counter, int position) {
    return css_string_to_declaration(&data, text, result_word, slot_counter, position);
  }
  // Collapses shorthands in the record (the longhands go), then writes the
  // declarations; size 0 stands for 0x100000 bytes.
  int css_declaration_to_string(sgml_data_s* record, char* buffer, int size = 0);
  int css_declaration_to_string(char* buffer, int size = 0) { return css_declaration_to_string(&data, buffer, size); }
  int css_create_shorthand(sgml_data_s* record);
  int css_create_background(sgml_data_s* record);
  int css_create_border(sgml_data_s* record);
  int css_create_border_radius(sgml_data_s* record);
  int css_create_font(sgml_data_s* record);
  int css_create_margin(sgml_data_s* record);
  int css_create_inset(sgml_data_s* record);
  int css_create_outline(sgml_data_s* record);
  int css_create_padding(sgml_data_s* record);
  int css_create_text_decoration(sgml_data_s* record);
  int css_create_flex(sgml_data_s* record);
  int css_create_flex_flow(sgml_data_s* record);
  int css_create_grid_gap(sgml_data_s* record);
  int css_create_grid_column(sgml_data_s* record);
  int css_create_grid_row(sgml_data_s* record);
  int css_create_gap(sgml_data_s* record);
  static int css_string_quote_test(const char* text);
  // In place within size bytes (0: 0x100000); ERROR_OVERFLOW when it cannot grow.
  int css_string_adjust(char* text, int size = 0);
  // Into output (null: back into text) within size bytes; ERROR_SOFT when
  // the text holds both kinds of quote.
  int css_add_url_container(char* text, char* output, int size = 0);

  // ---- Error list (kept only while error reporting is on) ----
  int enable_error_reporting();
  int is_error_reporting() const { return (element_flags & SGML_ELEMENT_ERROR_REPORTING) ? 1 : 0; }
  int has_error_messages();
  // Inline: the tokenizer asks for every item it reads.
  int get_error_count() {
    return mem::is_allocated(&error_pool.index_memory) ? error_pool.index_memory.used : 0;
  }
  int reset_errors();
  int add_error(const sgml_error_s* entry, const char* text);
  int add_error(int severity, int string_id, ...);
  int add_error(int severity, HINSTANCE module, int string_id, ...);
  int add_error(int severity, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // The entry at index and its text (null when out of range).
  const sgml_error_s* get_error_entry(int index);
  const char* get_error_text(int index);
  int find_error_entry(uint32_t code);
  int delete_error(uint32_t code);
  int delete_error_entry(int index);
  int delete_errors(int parameter);
  int add_errors_from_parameter_list(sgml_data_s* record);
  int add_errors_from_parameter_list() { return add_errors_from_parameter_list(&data); }
  int errors_to_log(class log* target, const log_entry_s* entry_template, uint32_t flags);

  // ---- Dumps (the buffer forms take the buffer's size; 0 stands for 0xFFFFF) ----
  int element_to_log(class log* target, sgml_data_s* record, const char* label);
  int dump(sgml_data_s* record, const char* label);
  int dump(char* buffer, int size);
  int dump_errors(char* buffer, int size);

 private:
  int add_formatted_error(int severity, const char* format, va_list args);
  int pcdata_to_text(const char* data, char* buffer, int size, bool ascii);
  int translate_style(const char* text, uint32_t* word, uint32_t token, int* slot, int name_offset,
                      int value_position);
  int store_value_text(const char* text, uint32_t* word, int code, const char* detail, const char* prefix);
  int store_plain_text(const char* text, uint32_t* word);
  int store_heap_text(const char* text, int length, uint32_t* position);

  // The style text of `element_to_string`, made on the first styled tag and
  // kept: a megabyte taken from and given back to the system for every tag
  // cost more than the tag itself.
  std::unique_ptr<char[]> style_text;

  // Attribute keyword values as the tag writer last wrote them. A keyword's
  // text comes from fixed lists and the DTD's letter case alone, so a written
  // keyword need not be looked up again while the DTD writes none itself.
  struct keyword_text_s {
    uint32_t token = 0;
    uint32_t ordinal = 0;
    uint32_t letter_case = 0;
    uint32_t length = 0;
    char text[32] = {};
  };
  keyword_text_s keyword_texts[16];
  // The text of an attribute keyword word, or null for any other word.
  const keyword_text_s* attribute_keyword_text(uint32_t token, uint32_t word);
};
