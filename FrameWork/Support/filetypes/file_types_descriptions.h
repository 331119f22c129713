// The tables behind the file-type descriptions and icons (inside the
// file-type library only): description ids and their texts, format texts,
// default extensions, icon resources and the icon index's codes.
#pragma once
#include <cstdint>

struct ft_description_row_s {
  uint32_t code;
  uint32_t id;
};
struct ft_text_row_s {
  uint32_t id;
  const char* text;
};
struct ft_text_code_row_s {
  uint32_t code;
  const char* text;
};
struct ft_icon_resource_s {
  const char* resource;     // the icon's resource name
  const char* freedesktop;  // the freedesktop icon it is drawn with
};
struct ft_icon_use_s {
  uint32_t code;  // low 16 bits
  int resource;   // index into icon_resources
};

namespace ft_descriptions {

constexpr int ICON_INDEX_SIZE = 106;
// Short texts at a row's id, long texts at id + 300.
constexpr uint32_t LONG_TEXT_OFFSET = 300;

extern const ft_description_row_s description_table[];
extern const ft_text_row_s text_table[];
extern const ft_text_code_row_s format_table[];
extern const ft_text_code_row_s default_extension_table[];
extern const ft_icon_resource_s icon_resources[];
extern const int icon_resource_count;
extern const ft_icon_use_s icon_uses[];
extern const uint32_t icon_index_codes[ICON_INDEX_SIZE - 1];

}  // namespace ft_descriptions
