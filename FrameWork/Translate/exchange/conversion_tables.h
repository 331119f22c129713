// The constant tables beside the conversion list: the built-in conversions,
// the default view of each format, the allowed view and format pairs, the
// pairs with options and the formats that cannot be imported.
#pragma once
#include <cstdint>

#include "FrameWork/Translate/exchange/translate.h"

namespace translate_tables {

// The placeholder, the 23 built-in entries and the ending empty entry.
struct built_in_entry_s {
  uint32_t code;
  const char* name;
  uint32_t source_format;
  uint32_t destination_format;
  uint32_t temp_destination;
  const char* description;
};
extern const built_in_entry_s built_in_conversions[XLCL_BUILT_IN_COUNT + 2];

struct format_view_s {
  uint32_t format;
  int32_t view;
};
extern const format_view_s format_views[];  // ended by format 0
extern const format_view_s allowed_views[];  // ended by format 0

struct format_pair_s {
  uint32_t source;
  uint32_t destination;
};
extern const format_pair_s option_pairs[];  // ended by source 0

struct non_import_s {
  uint32_t format;
  int32_t message;
};
extern const non_import_s non_import_formats[];  // ended by format 0

}  // namespace translate_tables
