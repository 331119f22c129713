// The grid's constants (named as the script SDK's defines name them) and
// the records its messages pass by pointer, which the dialogs of other
// libraries fill and read.
#pragma once
#include <cstdint>
#include <vector>

#include "FrameWork/Support/documents/data_sheet_types.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "Platform/win/win_defs.h"

using xString::PT_MASK;
using xString::PT_MM;
using xString::PT_CM;
using xString::PT_IN_100;
using xString::PT_PX;
using xString::PT_IN;
using xString::PT_PC;
using xString::PT_PT;
using xString::PT_PERCENT;

class mem_object;

// grid_flags.
constexpr uint32_t DC_DIALOG_CONTROL_FRAME = 0x00000100;
constexpr uint32_t DC_HIGHLIGHTING_RECT = 0x00000200;
constexpr uint32_t DC_DISPLAY_EDIT = 0x00000400;
constexpr uint32_t DC_BACKGROUND_HIGHLIGHT_ENABLED = 0x00000800;
constexpr uint32_t DC_TEMPLATE_MODE = 0x00001000;
constexpr uint32_t DC_TEMPLATE_LOCAL_EDIT = 0x00002000;
constexpr uint32_t DC_TEMPLATE_LOCAL_EDIT_AUTO = 0x00004000;
constexpr uint32_t DC_TEMPLATE_LOCAL_EDIT_MASK = 0x00006000;
constexpr uint32_t DC_TEMPLATE_LOCAL_EDIT_STATUS = 0x00008000;
constexpr uint32_t DC_TEMPLATE_LOCAL_EDIT_OVERWRITE = 0x00010000;
constexpr uint32_t DC_TEMPLATE_LOCAL_EDIT_SELECT_ALL = 0x00020000;
constexpr uint32_t DC_TEMPLATE_BUTTONS_OFF = 0x00040000;
constexpr uint32_t DC_TEMPLATE_EDIT_CONTROL_BORDER = 0x00080000;
constexpr uint32_t DC_AUTOKEY_SELECT = 0x00100000;
constexpr uint32_t DC_DRAG_ON = 0x00200000;
constexpr uint32_t DC_RULERS_DISPLAY_FLAT = 0x00400000;
constexpr uint32_t DC_EDITING_FLAGS_MASK = 0x00FFFC00;
constexpr uint32_t DC_WINDOW_UPDATE_OUTSTANDING = 0x01000000;
constexpr uint32_t DC_DIRTY_UPDATE_OUTSTANDING = 0x02000000;
constexpr uint32_t DC_DIRTY_OBJECTS_OUTSTANDING = 0x04000000;
// The id of the grid's tooltip.
constexpr int GRID_TOOLTIP = 0x8104;
constexpr uint32_t DC_FIXED_SIZE_CELLS = 0x08000000;
constexpr uint32_t DC_OVERRIDE_PROTECT = 0x80000000;

// Notifications to the parent (high word of WM_COMMAND's wParam).
enum : int {
  DCN_ERROR_SPACE = -2,
  DCN_SELECT_CHANGE = 1,
  DCN_DOUBLE_CLICK = 2,
  DCN_SELECT_CANCEL = 3,
  DCN_SET_FOCUS = 4,
  DCN_KILL_FOCUS = 5,
  DCN_RIGHT_CLICK = 6,
  DCN_ICON_CLICK = 7,
  DCN_EDIT_CHANGE = 8,
  DCN_EDIT_CHANGING = 9,
  DCN_BUTTON_CLICK = 10,
  DCN_DOUBLE_CLICK_SELECT = 11,
  DCN_CONTEXT_MENU_KEY = 12,
  DCN_CONTROL_CLICK = 13,
  DCN_EDIT_CONTROL_ACTIVATE = 14,
  DCN_EDIT_CONTROL_ACTIVATED = 15,
  DCN_GET_EDIT_CONTROL_SIZE = 16,
  DCN_POPUP_MENU_CELL = 17,
  DCN_POPUP_FUNCTION = 17,
  DCN_POPUP_MENU_COLUMN = 18,
  DCN_POPUP_MENU_CORNER = 19,
  DCN_POPUP_MENU_ROW = 20,
  DCN_TAB_OUT = 21,
  DCN_SIZE_CHANGE = 22,
  DCN_COMBO_DROP = 23,
  DCN_COL_LEGEND_CHANGE = 24,
  DCN_ROW_LEGEND_CHANGE = 25,
  DCN_SORT_CHANGE = 26,
  DCN_VK_NOTIFY = 30,
  DCN_MENU_FUNCTION_BASE = 99,
};
constexpr uint32_t DCN_VK_MASK = 0xFFFF, DCN_VK_SHIFT = 0x1000000, DCN_VK_CONTROL = 0x2000000,
                   DCN_VK_ALT = 0x4000000, DCN_VK_ACCENT_MASK = 0xF000000;

// Grid options.
constexpr uint32_t DCC_GRID_NONE = 0, DCC_GRID_HORIZONTAL = 1, DCC_GRID_VERTICAL = 2, DCC_GRID_BOTH = 3;
constexpr uint32_t DCC_SELECT_MODE_ROW = 0, DCC_SELECT_MODE_MULTIPLE = 0x1000;
constexpr uint32_t DCC_EDIT_MODE_NONE = 0, DCC_EDIT_MODE_ALLOWED = 1, DCC_EDIT_MODE_AUTO = 2,
                   DCC_EDIT_OVERWRITE = 0x10, DCC_EDIT_CONTROL_SELECT_ALL = 0x20;
constexpr uint32_t DCC_GS_TABBED = 0, DCC_GS_SPACES = 0x10000000, DCC_GS_COMMA = 0x20000000;
constexpr uint32_t DCC_LBC_FIND_INDEX_MASK = 0xFFFF, DCC_LBC_FIND_PARTIAL = 0x10000000,
                   DCC_LBC_FIND_NO_CASE = 0x20000000;
enum : int {
  DCC_SCH_CLEAR = 0,
  DCC_SCH_YELLOW,
  DCC_SCH_LIGHT_YELLOW,
  DCC_SCH_GOLD,
  DCC_SCH_FUSHIA,
  DCC_SCH_ROSE,
  DCC_SCH_TAN,
  DCC_SCH_AQUA,
  DCC_SCH_GREEN,
  DCC_SCH_CYAN,
  DCC_SCH_TURQUOISE,
  DCC_SCH_SKY_BLUE,
  DCC_SCH_PALE_BLUE,
  DCC_SCH_LAVENDER,
  DCC_SCH_GRAY,
  DCC_SCH_SILVER,
};
// Row text formats of the list-box rows (wParam of 384, 385 and 3300).
constexpr uint32_t DC_ROW_FORMAT_CSV = 0x10000000;
// Rows hold at most this many cells.
constexpr int DC_ROW_CELL_LIMIT = 511;
// The largest shape a grid's messages make: columns, and cells in all.
constexpr int DC_MAX_COLUMNS = 0x8000;
constexpr int64_t DC_MAX_CELLS = int64_t(1) << 24;
// Column flag "allow select" of the grid's default column flags.
constexpr uint32_t DS_CC_ALLOW_SELECT_GRID = 0x4;
// Column flags the heading reads: drag, heading text alignment, and the top
// byte that stays the column's own.
constexpr uint32_t DS_CC_ALLOW_DRAG = 0x2, DS_CC_TEXT_LEFT = 0x400, DS_CC_TEXT_CENTER = 0x800,
                   DS_CC_TEXT_RIGHT = 0xC00, DS_CC_RESERVED = 0xFF000000u;

// Cell state bits and the highlight field.
constexpr uint32_t DS_CF_DOG_EAR_TIP_NW = 0x04000000, DS_CF_DOG_EAR_TIP_NE = 0x08000000,
                   DS_CF_DOG_EAR_TIP_SE = 0x10000000, DS_CF_DOG_EAR_TIP_SW = 0x20000000;
constexpr int DS_CF_HIGHLIGHT_SHIFT = 20;

struct dc_click_pos_s {
  uint32_t size;
  uint32_t message;
  int32_t cc;
  int32_t mc_x, mc_y;
  int32_t ms_x, ms_y;
  int32_t r_x;
  int32_t c_x;
  int32_t i_tx, i_xp;
  int32_t sk_flag, ck_flag, ak_flag;
};

struct dc_list_box_s {
  uint32_t size;
  uint32_t command;
  int32_t column;
  int32_t row;
  char* cell_name;
  int32_t index;
  int32_t length;
  char* string;
  uint32_t find_flags;
  mem_object* list;
};

struct dc_state_data_s {
  uint32_t size;
  int32_t columns;
  int32_t rows;
  int32_t caret_row;
  int32_t caret_column;
  int32_t caret_index;
  int32_t v_position;
  int32_t h_position;
  HWND edit_window;
  int32_t edit_aux;
  uint32_t dtd_type;
  int32_t edit_kind;
  int32_t select_kind;
  int32_t select_count;
  ds_select_s* select_list;
  int32_t undo_count;
  int32_t redo_count;
  int32_t undo_enabled;
  ds_cell_s* cells;
  int32_t* index;
  ds_column_s* columns_array;
  ds_style_s* styles;
};

struct dc_viewport_s {
  int32_t first_column;
  int32_t top_row;
  int32_t last_column;
  int32_t bottom_row;
  int32_t v_position;
  int32_t h_position;
};

// The folder listing request of LB_DIR (wParam 0xFFFFFFFF): the pattern,
// the DDL_ attributes (carried only), up to 11 field codes ended by a zero
// byte, and 0x20000 to set up the columns and headings.
struct dc_dir_request_s {
  uint32_t size;
  const char* pattern;
  uint32_t attributes;
  char fields[12];
  uint32_t flags;
};
static_assert(sizeof(dc_dir_request_s) == 40, "a folder listing request is forty bytes");

struct dc_select_array_s {
  ds_select_s* list;
  int32_t kind;
  int32_t count;
};

// A pointer the grid fills in (messages 3230 and 3244).
struct dc_pointer_request_s {
  uint32_t size;
  void* pointer;
};

using dc_clone_s = ds_clone_s;

struct dc_cell_by_name_s {
  uint32_t size;
  uint32_t flags;  // 1: no undo record; 2: no window update
  const char* name;
  char* text;  // the buffer (get) or the new text (set)
  int32_t length;  // buffer size in, text length out
  int32_t row;
  int32_t column;
};

// The cell update record of message 3402.
struct dc_update_cells_s {
  uint32_t size;
  uint32_t flags;
  int32_t count;
  ds_select_s* positions;
  ds_cell_s* records;
};
constexpr uint32_t DC_UPDATE_RUN = 0x2, DC_UPDATE_AS_GIVEN = 0x1, DC_UPDATE_NO_SELECT_STATE = 0x10,
                   DC_UPDATE_NO_UNDO = 0x20, DC_UPDATE_NO_WINDOW = 0x100;

// An entry of the named-cell list (message 3248) in the pool's index.
struct dc_named_cell_s {
  uint32_t value;
  int32_t row;
  int32_t column;
  int32_t offset;  // of the name in the pool
  const char* name;
};

struct dc_radio_group_s {
  char name[128];
  int32_t row;
  int32_t column;
};

// Column defaults (message 3330): what new cells of a column take, and what
// flag 0x10000 writes into its existing cells. The rest of the record is
// copied into the column unread.
struct ds_col_style_s {
  uint32_t flags;  // DS_COL_DEFAULT_ bits: which defaults apply
  uint16_t cell_flags;
  uint16_t spare_a;
  uint32_t cell_data;
  uint16_t style_index;
  uint16_t spare_b;
  uint32_t more[27];
};
static_assert(sizeof(ds_col_style_s) == 124);
constexpr uint32_t DS_COL_DEFAULT_FLAGS = 0x1, DS_COL_DEFAULT_DATA = 0x2, DS_COL_DEFAULT_STYLE = 0x4;
// Option bits in the high half of message 3330's wParam.
constexpr uint32_t DC_COL_DEFAULTS_APPLY = 0x10000, DC_COL_DEFAULTS_NO_UPDATE = 0x20000;

// A region of the mouse region table as the grid fills it: its rectangle in
// sheet-area coordinates, the action code (whose low four bits are the
// control part and its precedence), the list item, the object (-1 a push
// button, -2 a dropped combo list, else a list-box object) and the cell.
struct dc_region_s {
  int32_t value;
  win::RECT position;
  uint32_t c_action;
  uint8_t c_type;
  uint8_t spare_a[3];
  int32_t ix;
  int32_t ox;
  int32_t row;
  int32_t column;
  uint8_t spare_b[20];
};
constexpr int DC_REGION_COMBO_DROP = 1, DC_REGION_LIST_ITEM = 2, DC_REGION_BUTTON = 3, DC_REGION_SCROLL_UP = 10,
              DC_REGION_SCROLL_DOWN = 11, DC_REGION_THUMB = 12, DC_REGION_PAGE_UP = 13, DC_REGION_PAGE_DOWN = 14;

// One painted row: its flags, sheet row, top in sheet-area coordinates and
// height. Entries 0 to frozen - 1 are the frozen rows.
struct dc_row_paint_s {
  uint32_t flags;
  int32_t row;
  int32_t y;
  int32_t height;
};

// Selection modes (the low bits of the select mode word).
constexpr uint32_t DCC_SELECT_MODE_COLUMN = 1, DCC_SELECT_MODE_CELL = 2, DCC_SELECT_MODE_NONE = 3;

class ds_attributes;
class csvString;

// The paint context handed from the row painters to the cell painters.
struct dcp_paint_s {
  ds_cell_s cell;
  ds_attributes* attributes;
  int32_t base_y;
  int32_t origin_x;
  int32_t column, row;
  int32_t row_paint_index;
  const ds_style_s* style;
  int32_t first_column;
  int32_t base_row;
  int32_t select_scan;
  win::RECT rect;
  int32_t text_x, text_y;
  int32_t selected;
  uint32_t disabled;
  const char* text;
  int32_t text_length;
  int32_t line_index;
  int32_t text_x_offset;
  csvString* field_reader;
};

// Where a heading window reads the grid's highlight switch, caret and
// selection (messages 3093 and 3094).
struct dc_header_link_s {
  int32_t* legend_highlight;
  int32_t* caret_row;
  int32_t* caret_column;
  int32_t* select_kind;
  uint32_t* select_mode;
  std::vector<ds_select_s>* selection;
};

struct dc_dog_ear_s {
  COLORREF color;
  int32_t size;
  int32_t style;
};
