// Text from a module's resources: string-table entries by number and whole
// HTML or XML resources by name, into a buffer or a string pool. The forms
// without a module read the application's module.
#pragma once
#include "Platform/win_types.h"

class xStringPool;

namespace xString {

// String-table entry id into out (at most 255 characters and the NUL); its
// length. A missing or empty entry: ERROR_RESOURCE after an internal-error
// report, or 0 when quiet.
int get_string(int id, char* out, int quiet);
int get_string(HINSTANCE module, int id, char* out, int quiet);
// The same with room for 4095 characters.
int get_string_4k(HINSTANCE module, int id, char* out, int quiet);

// The whole HTML resource name into out (which must hold it and a NUL), or
// as the only string of pool (reset first). 0; ERROR_RESOURCE when missing
// (reported unless quiet, out left empty, the pool untouched).
int get_html_string(const char* name, char* out, int quiet);
int get_html_string(HINSTANCE module, const char* name, char* out, int quiet);
int get_html_string(const char* name, xStringPool* pool, int quiet);
int get_html_string(HINSTANCE module, const char* name, xStringPool* pool, int quiet);
// The same for the resource type "XML".
int get_xml_string(const char* name, char* out, int quiet);
int get_xml_string(HINSTANCE module, const char* name, char* out, int quiet);
int get_xml_string(const char* name, xStringPool* pool, int quiet);
int get_xml_string(HINSTANCE module, const char* name, xStringPool* pool, int quiet);

}  // namespace xString
