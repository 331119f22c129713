// Inside the file-type code: the constant tables of names, extensions and
// MIME types, each ended by an empty row.
#pragma once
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

extern const ft_name_row_s name_table[];
extern const ft_extension_row_s extension_table[];
extern const ft_mime_row_s mime_table[];

}  // namespace file_types_detail
