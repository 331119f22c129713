// The tables of the clipboard's formats, shared by the clipboard files.
#pragma once

namespace clipboard_detail {

struct registered_format {
  const char* name;         // registered with the system
  const char* code_name;    // "cf_control" ...
  const char* description;  // "Quorvane Application" ...
  int file_type;
  int step;  // reported when its registration fails
};
extern const registered_format registered_formats[25];

struct standard_format {
  unsigned code;
  const char* code_name;  // null: the generic "cf_%04X" form
  const char* description;
  int file_type;
};
extern const standard_format standard_formats[];
extern const int standard_format_count;

}  // namespace clipboard_detail
