// `sgml_code`: the toolbox that editors and converters use on HTML code.
// Its statics classify element tokens (block, inline, table, head, field ...),
// give default CSS display types and hold the process-wide code width,
// indent and legacy page-break flag; an object bound to a document through
// an `sgml_access` maps document positions to character positions and
// rewraps and checks code.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/text_find.h"

class edit_data_exchange;
class html_stack;
class log;
class mapped_data;
class sgml_access;
class sgml_element;
class sgml_field;
class sgml_stack;

class sgml_code {
 public:
  sgml_code();
  ~sgml_code();
  sgml_code(const sgml_code&) = delete;
  sgml_code& operator=(const sgml_code&) = delete;

  // ---- Process-wide settings ----
  static int get_preferred_code_width();
  static int get_preferred_code_indent();
  // 50 to 0xFFEFF, else ERROR_RANGE; the previous width.
  static int set_preferred_code_width(int width);
  // 0 to 32, else ERROR_RANGE; the previous indent.
  static int set_preferred_code_indent(int indent);
  // Store a setting as given, without the defaults a reader would give an
  // unset one: the previous value, 0 when it was unset.
  static int store_preferred_code_width(int width);
  static int store_preferred_code_indent(int indent);
  // The legacy page-break switch: 1 writes CSS 2 page-break properties.
  static int set_css_lpb_flag(int flag);
  static int get_css_lpb_flag();

  // ---- Classifiers: 1 for a member's opening token, 2 for its closing one ----
  static int is_block_element(uint32_t token);
  static int is_block_basic_element(uint32_t token);
  static int is_body_container_element(uint32_t token);
  static int is_container_element(uint32_t token);
  static int is_flow_container_element(uint32_t token);
  static int is_list_container(uint32_t token);
  static int is_list_item(uint32_t token);
  static int is_inline_element(uint32_t token);
  static int is_inline_style_element(uint32_t token);
  static int is_revision_element(uint32_t token);
  static int is_table_element(uint32_t token);
  static int is_table_frame_element(uint32_t token);
  static int is_form_control_element(uint32_t token);
  static int is_self_contained_element(uint32_t token);
  static int is_rendered_object(uint32_t token);
  static int is_head_element(uint32_t token);
  static int is_field(uint32_t token);
  static int is_field_block(uint32_t token);
  static int is_field_inline(uint32_t token);
  static int is_css_border(uint32_t token);
  static int is_event_attribute(uint32_t token);
  static int is_white_space_preserved(uint32_t value);

  // ---- Display types ----
  static int get_default_display_type(uint32_t token);
  static bool does_display_type_allow_margins(uint8_t type);
  static bool does_display_type_allow_margins(uint32_t word);
  static bool does_display_type_allow_padding(uint8_t type);
  static bool does_display_type_allow_padding(uint32_t word);
  static bool is_display_type_inline(uint8_t type);
  static bool is_display_type_inline(uint32_t word);
  static bool is_display_type_table(uint8_t type);
  static bool is_display_type_table(uint32_t word);
  static int is_css_control_term(const char* text);

  // ---- Other statics ----
  static int is_html_code(const char* text);
  static int is_xml_comment(const char* text, char* message);
  static int is_in_region(const edit_area_s* area, int x, int y);
  static int is_in_region(int x1, int y1, int x2, int y2, int x, int y);
  static int token_to_function_id(uint32_t token, int* id);
  static int function_id_to_token(int id, uint32_t* token);
  static int character_to_absolute(const char* code, int count, int* index);
  static int has_style_properties(sgml_element* element);

  // ---- Positions (sgml_code_position.cpp) ----
  static int find_next_text_position(sgml_access* access, int* x, int* y);
  static int find_next_text_position(sgml_access* access);
  static int character_to_x_y(mapped_data* document, int count, int* x, int* y, int flags);
  static int x_y_to_character(mapped_data* document, int x1, int y1, int x2, int y2, int flags);

  int set_sgml_access(sgml_access* access);
  int set_mapped_data(mapped_data* document);
  int set_base_position(int x1, int y1, int x2, int y2);
  int set_caret_position(int x, int y);
  int get_caret_position(int* x, int* y) const;
  int get_adjusted_position(int* x, int* y);
  int find_abs_char_pos(int* count, int flags, html_stack* stack);
  int find_abs_caret_pos(int count, int flags);
  int code_to_pool(xStringPool* pool, int x1, int y1, int x2, int y2);

  // ---- Rewrapping and checks (sgml_code_tools.cpp) ----
  int rewrap_code(uint32_t rewrap_flags);
  static int add_code_breaks(char* code, int width);
  int normalize_block_space(int line);
  int is_block_empty(int x, int y, edit_area_s* area);
  static int is_block_empty(mapped_data* document, int x, int y, edit_area_s* area);
  static int is_block_empty(edit_data_exchange* exchange, int x, int y, edit_area_s* area);
  int look_back_for_block_end(int x, int y, edit_area_s* area);
  static int look_back_for_block_end(mapped_data* document, int x, int y, edit_area_s* area);
  static int look_back_for_block_end(edit_data_exchange* exchange, int x, int y, edit_area_s* area);
  int check_code(const char* code, class log* target, uint32_t check_flags);
  int check_code(class log* target, uint32_t check_flags);
  int check_code_text(const char* word);
  int check_code_field(sgml_field* field, const char* text);
  int check_code_field_nest(sgml_stack* stack, uint32_t field);
  int copy_code(xStringPool* target, const edit_area_s* area, int unused);

  sgml_access* access = nullptr;
  mapped_data* document = nullptr;
  int base_start_x = 0, base_start_y = 0;
  int base_end_x = 0, base_end_y = 0;
  int caret_x = 0, caret_y = 0;
  int reference_line_length = 0;
  int bound_line_count = 0;
  int caller_value = 0;
  int continuation_indent = 0;
  int code_width = 0;
  xStringPool pool{"sc:cp"};
  uint32_t flags = 0;

 private:
  // Counts what a reader sees from the bundle's read position to its range
  // end; with `place` the caret goes to the first position of `target`.
  int count_items(int count_flags, int* count, html_stack* stack, bool place, int target);
};

// Flags of sgml_code.
constexpr uint32_t SGML_CODE_OWN_ACCESS = 0x1;
