// The keyword list tables (library-internal): reading lists by attribute
// value type and writing lists by token, sorted by token.
#pragma once
#include <cstdint>

namespace sgml_keywords {

struct keyword_list_row {
  uint32_t token;
  const char* const* list;
};

extern const char* const align_image[];
extern const char* const align_caption[];
extern const char* const align_table[];
extern const char* const align_cell[];
extern const char* const align_other[];
extern const char* const input_type[];
extern const char* const scope[];
extern const char* const shape[];
extern const char* const list_numbering[];
extern const char* const frame[];
extern const char* const rules[];
extern const char* const bullet[];

extern const keyword_list_row attribute_write_lists[];
extern const int attribute_write_list_count;
extern const keyword_list_row css_write_lists[];
extern const int css_write_list_count;

}  // namespace sgml_keywords
