// File-type codes: the translation between codes and their names,
// extensions and MIME types, and the class predicates. Static members only;
// every table is constant.
#pragma once
#include <cstdint>

#include "FrameWork/Support/filetypes/file_type_codes.h"

class file_types {
 public:
  // The code of an FT name (any case); 0 when unknown.
  static int file_code_to_file_type(const char* name);
  // The name of a code (bits 16-23 cleared first) into output; 0, or
  // ERROR_EOD with an empty output.
  static int file_type_to_file_code(unsigned long code, char* output);
  // The code of a path's extension; 0 when none or unknown.
  static int get_file_type_by_extension(const char* path);
  // Lower-cases the caller's text in place; the code, 0 when unknown.
  static unsigned long get_file_type_by_mime_type(char* mime_type);
  // The table's MIME type of a code, or "application/x-binary" with ERROR_EOD.
  static int get_mime_type_by_file_type(unsigned long code, char* output);
  static int get_mime_type_by_file_type(const char* path, char* output);
  // The fixed media type of a code's low 16 bits (64 bytes of output). 0.
  static int file_type_to_mime(int code, char* output);

  static int is_type_multi_file(unsigned long code);
  static int is_type_sgml(unsigned long code);
  static int is_type_html(unsigned long code);
  static int is_type_css(unsigned long code);
  static int is_type_xds(unsigned long code);
  static int is_type_code(unsigned long code);
  static int is_type_xml(unsigned long code);
  static int is_type_project(unsigned long code);
  static int is_ms_office(unsigned long code);
  static int is_ms_office(const char* path);
};
