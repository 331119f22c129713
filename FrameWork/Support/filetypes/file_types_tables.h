// Inside the file-type code: the constant tables of names (packed, by row
// number), extensions and MIME types (each ended by an empty row).
#pragma once
#include <cstddef>
#include <cstdint>

namespace file_types_detail {

struct ft_name_row_s {
  const char* name;
  uint32_t code;
};
struct ft_extension_row_s {
  char extension[8];
  uint32_t code;
};
struct ft_mime_row_s {
  const char* mime;
  uint32_t code;
};

// The names in table order, with their codes: null and 0 past the end.
size_t name_count();
const char* name_text(size_t row);
uint32_t name_code(size_t row);
extern const ft_extension_row_s extension_table[];
extern const ft_mime_row_s mime_table[];

}  // namespace file_types_detail
