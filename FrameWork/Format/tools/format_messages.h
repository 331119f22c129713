// The ids of the format library's messages (tools/format_strings.rc).
#pragma once

namespace format {

// The value is what ties a name to its string resource, so a number changed here must change in
// the resource script too.
constexpr int MESSAGE_FONT_NOT_LISTED = 1011;
constexpr int MESSAGE_INVALID_VALUE = 1012;
constexpr int MESSAGE_SUBJECTIVE_SIZE = 1013;
constexpr int MESSAGE_FONT_IS_MEASURE = 1014;
constexpr int MESSAGE_IMAGE_REQUIRED = 1015;
constexpr int MESSAGE_PICK_FROM_LIST = 1021;
// This id and the next suit the two message fields of `element_tool_kind_s`, which take plain
// ints.
constexpr int MESSAGE_NO_ELEMENT = 1031;
constexpr int MESSAGE_SELECT_MODE = 1032;
constexpr int MESSAGE_BREAK_LEVELS = 1051;
constexpr int MESSAGE_GAP_CONFLICT = 1061;
constexpr int MESSAGE_SEC_EXHIBIT = 1091;
constexpr int MESSAGE_SEC_SUMMARY = 1092;

// String lists of the pages.
constexpr int LIST_FONT_STYLES = 1100;
constexpr int LIST_FONT_SIZES = 1110;
constexpr int LIST_VERTICAL_ALIGN = 1140;
constexpr int LIST_BACKGROUND_POSITIONS = 1200;
constexpr int LIST_BACKGROUND_REPEATS = 1220;
constexpr int LIST_IMAGE_FILTERS = 1240;
// Numbered among the lists: only 1241 to 1249 lie free between LIST_IMAGE_FILTERS and this id.
constexpr int STRING_IMAGE_EXTENSIONS = 1250;
constexpr int LIST_BORDER_WIDTHS = 1300;
constexpr int LIST_STYLE_CATEGORIES = 1400;

}  // namespace format
