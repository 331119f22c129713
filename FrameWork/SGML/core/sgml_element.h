// The element object `sgml_element`: an element data record bound to a DTD,
// with the translation of value texts into property value words and back,
// unit conversion and arithmetic on those words, and the keyword lists.
#pragma once
#include <cstdint>

#include "FrameWork/SGML/core/sgml_data.h"

class dtd;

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

class sgml_element : public sgml_data {
 public:
  sgml_element() = default;
  explicit sgml_element(dtd* vocabulary) : sgml_dtd(vocabulary) {}

  // The DTD that names tokens and validates values (null until set).
  dtd* sgml_dtd = nullptr;
  int xml = 0;
  int start_column = -1, start_line = -1, end_column = -1, end_line = -1;
  int style_column = -1, style_line = -1, style_offset = 0;
  uint32_t default_name_space = 0;
  uint32_t element_name_space = 0;
  uint32_t style_attribute = 0;
  int bytes_per_parameter = 200;
  uint32_t element_flags = 0;
  int normalized_count = 0;
  uint32_t element_status = 0;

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

  // ---- Cleaning ----
  int normalize_errors();
  int check_attribute_context();
  int normalize_attribute_context();
  int scrub_parameters(uint32_t kinds);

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

 private:
  int store_value_text(const char* text, uint32_t* word, int code, const char* detail, const char* prefix);
};
