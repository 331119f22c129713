// Comment-coded fields: the system's own markup kept in HTML comments such
// as "<!-- Field: Rule-Page; Name: x -->". `sgml_field` reads one field at a
// time from a document, a comment element or a text, holds its name and
// keyed parameters, writes it back as comment text, finds fields, their
// closing comments, their content and the fields open at a position,
// deletes a field with its content and maps the "Set" fields of a document.
#pragma once
#include <cstdint>
#include <memory>

#include "FrameWork/SGML/core/sgml_field_tokens.h"
#include "FrameWork/Support/strings/text_find.h"

class edit_data_exchange;
class mapped_data;
class mem_object;
class sgml_access;
class sgml_element;
class sgml_parse;
class xStringPool;

// One entry of a token list (a caller's or the built-in one); a list ends
// with a token 0.
struct sgml_field_token_s {
  uint32_t token;
  char name[32];
};

// One parameter slot.
struct sgml_field_param_s {
  uint32_t key;  // 0: free
  char* value;   // into the text block
  uint32_t reserved;
  uint32_t flags;  // 0x1 an unknown field name under "Field:"; 0x2 unescaped "<" or ">"
};

// The texts of a "Set" field.
struct sgml_field_set_s {
  char file[4096];
  char name[64];
  char value[2048];
  char id[4096];
  char function[64];
  char version[64];
};

// One row of the table of Set fields.
struct sgml_field_map_s {
  char* file;
  char* name;
  char* value;
  char* id;
  char* function;
  char* version;
  int32_t start_x, start_y, end_x, end_y;
};

// The fields open at a position, outermost first.
struct sgml_field_stk_entry_s {
  uint32_t token;
  char name[24];
  int32_t start_x, start_y, end_x, end_y;
  char text[256];
};
struct sgml_field_stk_s {
  sgml_field_stk_entry_s entries[16];
};

constexpr int SGML_FIELD_SLOTS = 48;
constexpr int SGML_FIELD_TEXT_BLOCK = 4096;

class sgml_field {
 public:
  sgml_field();
  ~sgml_field();
  sgml_field(const sgml_field&) = delete;
  sgml_field& operator=(const sgml_field&) = delete;

  // ---- Set-up ----
  int set_mapped_data(mapped_data* document);
  int set_edit_data_exchange(edit_data_exchange* exchange);
  int set_sgml_access(sgml_access* access);
  int is_class_setup() const { return parser ? 1 : 0; }
  int set_token_list(const sgml_field_token_s* list);
  int reset(uint32_t name_token);

  // ---- Name and parameters ----
  int get_field_name_token(int* token = nullptr) const;
  int set_field_name_token(int token);
  int get_parameter(int key, char* buffer, int size) const;
  int get_parameter(int key, int* number) const;
  int get_parameter(int key, uint32_t* number) const;
  int set_parameter(int key, const char* text);
  int set_parameter(int key, int number);
  int set_parameter(int key, uint32_t number);
  int delete_parameter(int key);
  static int is_option_on(const char* options, const char* word);

  // ---- Names and tokens ----
  int property_to_token(const char* text) const;
  static int property_to_static_token(const char* text);
  int token_to_string(uint32_t token, char* buffer) const;
  static int static_token_to_string(uint32_t token, char* buffer);
  static int is_field(const char* text);
  static int is_field_container(uint32_t token);
  int is_field_container() const { return is_field_container(name_token); }
  static int is_field_block(uint32_t token);
  static int is_field_inline(uint32_t token);
  static int is_field_static(uint32_t token);
  int is_field_nestable(uint32_t token) const;
  static int is_field_token(uint32_t token) { return (token & SGML_FIELD_TYPE_MASK) ? 1 : 0; }
  static int is_field_legal_nest(uint32_t inner, uint32_t outer);
  static int get_sequence_type_ordinal(const char* text);
  static int get_sequence_type_string(int ordinal, char* buffer);
  // The SGML element token of a field token (0: the field's own) and back.
  uint32_t field_token_to_sgml_token(uint32_t token = 0) const;
  static uint32_t sgml_token_to_field_token(uint32_t token);

  // ---- Reading ----
  int sgml_element_to_field(sgml_element* element);
  // Reads the comment opening at column `at` of a line's text (`length`
  // bytes, line `y`) when it closes on that line and holds only what the
  // field code writes: "Field:" first, printable characters, no markup, a
  // few pairs of short names. The field and the parser are then as reading
  // the comment through the tokenizer and sgml_element_to_field leaves them
  // (the bound element aside, which keeps the item before). 1: read; 0: not
  // read here, for the tokenizer (nothing changed); below 0 as
  // sgml_element_to_field.
  int read_plain_comment(const char* line, int length, int at, int y);
  int string_to_field(const char* text, int column, int line);
  int get_field(int column, int line);
  int get_next_field(int column, int line);
  int find_field(uint32_t name_token, int column, int line, const uint32_t* stop_tokens);
  int get_field_position(int* start_x, int* start_y, int* end_x, int* end_y) const;
  int get_field_position(int* start_x, int* end_x) const;
  int get_field_open(int column, int line, edit_area_s* area, uint32_t name_token);
  int get_field_close(int column, int line, edit_area_s* area, char* buffer, int size);
  int skip_to_field_close(edit_area_s* area, char* buffer, int size);
  int get_field_content(int column, int line, xStringPool* pool);
  int get_field_stack(int column, int line, sgml_field_stk_s* stack);

  // ---- Writing ----
  int field_to_string(char* buffer, int size) const;
  int write_field_tag(edit_data_exchange* exchange);
  int write_field_tag(mapped_data* document);
  int delete_field(int column, int line);

  // ---- Tables and dumps ----
  int set_map_fields(mem_object* table, xStringPool* pool, const edit_area_s* range);
  int set_field_load(sgml_field_set_s* set) const;
  int set_field_set(const sgml_field_set_s* set);
  int field_errors_to_string(char* buffer) const;
  int class_dump() const;

  edit_data_exchange* exchange = nullptr;
  int start_x = -1, start_y = -1, end_x = -1, end_y = -1;
  uint32_t name_token = 0;
  sgml_field_param_s parameters[SGML_FIELD_SLOTS] = {};
  uint32_t flags = 0;
  const sgml_field_token_s* token_list = nullptr;
  int look_back_limit = 1000;
  std::unique_ptr<char[]> text_block;
  int text_used = 0;
  uint32_t ownership = 0;
  sgml_parse* parser = nullptr;

 private:
  void clear();
  int store_value(const char* text, char** place);
  int take_pair(const char* key, const char* value, int* next, bool plain = false);
  int walk_to_close(edit_area_s* area, char* buffer, int size, xStringPool* pool);
  int tokenizer_missing(const char* where) const;

  sgml_access* access = nullptr;
  // The slots at this index and past it are empty: the walks over the
  // parameters stop here.
  int slots_used = 0;
};

constexpr uint32_t SGML_FIELD_OWN_ACCESS = 0x8;
