// The parameter-text reader ("Format: HTML; Size: 5"): finds an item by name
// and returns its value decoded or converted; its static members write items.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

// Holds a pointer to a parameter text and finds items in it by name. Callers set the text first
// and then call the get functions in any order, since each lookup starts again at the front. The
// static members need no object and work on the texts passed to them.
class parameter {
 public:
  parameter();

  static int is_valid_class(const parameter* object);

  int set_parameter_string(const char* text);
  int has_parameters() const;

  int get_parameter(const char* name, char* buffer, int size, const char* default_value);
  int get_parameter(const char* name, int* value);
  int get_parameter(const char* name, int* value, int fallback);
  int get_parameter(const char* name, wchar16* value);   // 16-bit unsigned decimal
  int get_parameter(const char* name, uint16_t* value);  // hexadecimal word
  int get_parameter(const char* name, uint32_t* value);  // hexadecimal double word
  int get_parameter_as_boolean(const char* name, int* value);
  int get_parameter_as_pvalue(const char* name, uint32_t* value);
  int get_parameter_as_keyword(const char* name, const char* const* keywords, int* value);

  int is_parameter_true(const char* name);
  int is_query() { return is_parameter_true("Query"); }
  int is_no_query() { return is_parameter_true("NoQuery"); }
  int is_repeat() { return is_parameter_true("Repeat"); }
  int is_silent() { return is_parameter_true("Silent"); }
  static int is_silent(const char* text);

  static int append_parameter(const char* name, const char* value, char* text, int size);
  static int append_parameter(const char* name, int value, char* text, int size);
  static int encode_parameter(const char* source, char* target, int size);
  static int decode_parameter(const char* source, char* target, int size);

  // The constructor stores this in object_size and is_valid_class compares it, so a change to the
  // fields must change it too.
  static constexpr uint32_t OBJECT_SIZE = 296;
  static constexpr int ITEM_SIZE = 256;

  uint32_t object_size;
  char object_class[16];
  // Borrowed from the caller and never freed here.
  const char* text;
  char empty_text[256];
  int parse_position;
  // When not 0, a text lookup without a default empties the buffer before it searches.
  int clear_value;

 private:
  void reset_parse() { parse_position = 0; }
  int next_line(char* item);
  int read_number_text(const char* name, char* area);
};
