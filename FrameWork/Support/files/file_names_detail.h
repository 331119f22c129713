// Tables shared by the file-name sources of the file library.
#pragma once
#include <cstdint>

namespace file::detail {

struct attribute_name {
  uint32_t bit;
  const char* text;
  char letter;
};
extern const attribute_name attribute_names[];
extern const int attribute_name_count;

}  // namespace file::detail
