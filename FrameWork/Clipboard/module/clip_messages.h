// The clipboard library's messages (its string table) and the module handle
// they are shown under.
#pragma once
#include "Platform/win_types.h"

namespace clip {

enum message_id : int {
  MESSAGE_CANNOT_COPY_TYPE = 1001,
  MESSAGE_TOO_MANY_NESTED = 1002,
  MESSAGE_NOTHING_SELECTED = 1003,
  MESSAGE_STYLE_SELECTED = 1011,
  MESSAGE_NO_STYLE_SOURCE = 1012,
  MESSAGE_LAYOUT_SELECTED = 1021,
  MESSAGE_NO_LAYOUT_SOURCE = 1022,
  MESSAGE_HTML_CORRUPT = 1031,
  MESSAGE_DESELECT_BLOCK = 1032,
  MESSAGE_INLINE_FIELD = 1033,
  MESSAGE_UPDATED_FIELD = 1034,
  MESSAGE_UNTITLED_LINKS = 1035,
  MESSAGE_DESELECT_STYLE = 1051,
  MESSAGE_NO_STYLE_BLOCK = 1052,
  MESSAGE_DESELECT_TABLE = 1061,
  MESSAGE_COLUMN_COUNT_DIFFERS = 1062,
  MESSAGE_NESTED_TABLE = 1063,
  MESSAGE_NO_WIDTH_ROW = 1064,
  MESSAGE_LAYOUT_COLUMNS_DIFFER = 1065,
  MESSAGE_NO_PASTE_POSITION = 1066,
  MESSAGE_REGION_TOO_LARGE = 1067,
  MESSAGE_DESELECT_LINEAR = 1071,
};
// The detail numbers shown with 1031.
constexpr int HTML_NOT_LOADED = 1001;
constexpr int HTML_NOTHING_LEFT = 1004;

// The library's module handle for its messages; the table is registered on
// first use.
HINSTANCE instance();

}  // namespace clip
