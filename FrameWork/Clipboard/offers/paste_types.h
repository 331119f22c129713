// The paste types: the function ids that name one way of pasting the
// clipboard, their list texts and source formats, the offers for a target
// document, and the table that picks a view for pasting into a new window.
#pragma once
#include <cstdint>

namespace clip {

// The ways of pasting, as function ids of the menu-function table.
enum paste_type : int {
  EDIT_PASTE = 11042,
  EDIT_PASTE_TEXT = 11044,
  EDIT_PASTE_CSV = 11045,
  EDIT_PASTE_CSV_ANSI = 11046,
  EDIT_PASTE_CSV_HTML = 11047,
  EDIT_PASTE_DIB_GIF = 11048,
  EDIT_PASTE_DIB_JPEG = 11049,
  EDIT_PASTE_DIB_PNG = 11050,
  PASTE_GIF_NATIVE = 11051,
  PASTE_GIF_JPEG = 11052,
  PASTE_GIF_PNG = 11053,
  PASTE_JPEG_NATIVE = 11054,
  PASTE_JPEG_GIF = 11055,
  PASTE_JPEG_PNG = 11056,
  EDIT_PASTE_META_GIF = 11057,
  EDIT_PASTE_META_HTML = 11058,
  EDIT_PASTE_META_JPEG = 11059,
  EDIT_PASTE_META_PNG = 11060,
  EDIT_PASTE_META_TEXT = 11061,
  EDIT_PASTE_NONE = 11062,
  PASTE_PNG_NATIVE = 11063,
  PASTE_PNG_GIF = 11064,
  PASTE_PNG_JPEG = 11065,
  EDIT_PASTE_RTF_ANSI = 11066,
  EDIT_PASTE_RTF_ASCII = 11067,
  PASTE_RTF_DARUZOVU_HTML = 11068,
  EDIT_PASTE_RTF_AUTOFORMAT = 11069,
  PASTE_RTF_VIEW_CODE = 11070,
  EDIT_PASTE_RTF_HTML = 11071,
  EDIT_PASTE_RTF_UNICODE = 11072,
  EDIT_PASTE_HTML_CLEANED = 11073,
  EDIT_PASTE_HTML_NATIVE = 11074,
  EDIT_PASTE_TEXT_DARUZOVU_HTML = 11075,
  EDIT_PASTE_TEXT_HTML = 11076,
  EDIT_PASTE_UNICODE = 11077,
  EDIT_PASTE_UNICODE_ANSI = 11078,
  EDIT_PASTE_UNICODE_ASCII = 11079,
  EDIT_PASTE_XBRL_ALL = 11082,
  EDIT_PASTE_XBRL_CONTROL = 11083,
  EDIT_PASTE_XBRL_DATA = 11084,
  EDIT_PASTE_XBRL_PRESENTATION = 11085,
  EDIT_PASTE_XBRL_HTML_IN_CELL = 11086,
};

// The most paste types offered at once, and the list size with its 0.
constexpr int PASTE_TYPE_MAX_OFFERS = 23;
constexpr int PASTE_TYPE_LIST_SIZE = PASTE_TYPE_MAX_OFFERS + 1;

// Source codes of the clipboard layer are compared under this mask.
constexpr uint32_t SOURCE_CODE_MASK = 0x10FF7F00u;
// Word and Excel, whose GIF data marks an image-only source.
constexpr uint32_t SOURCE_OFFICE = 0x10043800u;
constexpr uint32_t SOURCE_VISUAL_STUDIO = 0x10041000u;

// "SOURCE\tDescription", or "(error)" for an id without a list text. The
// EDGAR form of 11073 follows the application record's flag.
const char* paste_type_text(int type);
// The file type of a list text's first word (6145 for "Text" ...), or 0.
int paste_type_source_file_type(const char* text);

// One record of the paste-to-window table.
struct ptx_record_s {
  uint32_t format;  // resolved at run time
  char name[32];
  uint32_t source_code;  // 0 matches any source
  uint32_t file_type;
  uint32_t function;
  uint32_t view_type;  // 1 DataView, 2 ImageView, 5 PageView, 7 TextView
};
constexpr int PTX_RECORD_COUNT = 6;

// The run-time copy of the table (for tests and the image paste).
const ptx_record_s* ptx_table();

}  // namespace clip
