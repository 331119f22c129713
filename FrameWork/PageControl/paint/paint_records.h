// The painters' own records: the paint list, a border-line request, the
// selection grips and the state a page view keeps for painting (scratch
// records, fonts, the painted-line range).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "FrameWork/PageControl/layout/display_records.h"
#include "FrameWork/PageControl/view/mouse_region.h"
#include "Platform/win/gdi.h"
#include "Platform/win/win_defs.h"

// Display options (pc_options_s::display_flags), by name.
constexpr uint32_t PC_DISPLAY_NONE = 0x1, PC_DISPLAY_EXTRAS = 0x2, PC_DISPLAY_SIDEBAR = 0x4,
                   PC_DISPLAY_UNCODED = 0x8, PC_DISPLAY_ANCHORS = 0x10, PC_DISPLAY_BLOCKS = 0x20,
                   PC_DISPLAY_SPACES = 0x40, PC_DISPLAY_ELEMENTS = 0x80, PC_DISPLAY_PAGES = 0x100,
                   PC_DISPLAY_TABLES = 0x200, PC_DISPLAY_FIELDS = 0x400, PC_DISPLAY_REVISIONS = 0x800,
                   PC_DISPLAY_BNW = 0x1000, PC_DISPLAY_DIVISIONS = 0x2000, PC_DISPLAY_LISTS = 0x4000,
                   PC_DISPLAY_SPELLING = 0x8000;

// Grey conversion types of paint_color_to_gray.
constexpr int PC_GRAY_PLAIN = 0, PC_GRAY_BACKGROUND = 1, PC_GRAY_TEXT = 2;

// The unset colour of styles and display records.
constexpr uint32_t PC_NO_COLOR = 0xFF000000u;

// Display colours the painters name (entries of pc_options_s::colors).
enum pc_display_color : int {
  PC_COLOR_GREEN_MARK = 3,      // 0x008000: block, anchor and page marks
  PC_COLOR_EXTRA_MARK = 4,      // 0xBFAB50
  PC_COLOR_DIVISION_GRID = 5,   // 0x80E080
  PC_COLOR_FIELD = 10,          // 0xC2E1C3
  PC_COLOR_TAG_TEXT = 11,       // 0xE0E0E0
  PC_COLOR_TAG_BACK = 12,       // 0xC04040
  PC_COLOR_RULE_DARK = 13,      // 0x7F7F7F
  PC_COLOR_RULE_LIGHT = 14,     // 0xB4B4B4
  PC_COLOR_MARKER = 16,         // 0x0000E0
  PC_COLOR_SPELLING = 21,       // 0x0000E0
  PC_COLOR_INSERTED = 22,       // 0xFF0000
  PC_COLOR_DELETED = 23,        // 0x0000C0
  PC_COLOR_REVISED = 24,        // 0xFF2020
  PC_COLOR_DISABLED = 41,       // 0xD9D9D9; also the selection without the focus
  PC_COLOR_SELECTION = 42,      // 0xFCD3BA
  PC_COLOR_TEXT = 43,           // black
  PC_COLOR_WHITE = 45,          // 0xFFFFFF
  PC_COLOR_OBJECT_TEXT = 47,    // 0xC0C0C0
  PC_COLOR_OBJECT_BACK = 48,    // 0x404040
  PC_COLOR_PAGE_EDGE = 51,      // 0xFFFF00
  PC_COLOR_TABLE_GRID = 61,     // 0xE0C0C0
  PC_COLOR_OUTLINE = 62,        // 0xE0A0A0
  PC_COLOR_CELL_SELECTED = 63,  // 0xFCBA92
};

// One entry of the paint list (20 bytes, as dumped).
struct pc_paint_list_s {
  uint32_t type;  // the render-area flags: kind in the high 16 bits
  int32_t ox;
  int32_t z_d;  // z * 2, plus 1 unless a border box
  int32_t y;
  int32_t s;  // a_x
};
static_assert(sizeof(pc_paint_list_s) == 20, "the paint list's entries are 20 bytes");

// One side of a border or one grid line.
struct pv_border_line_s {
  uint32_t color;
  uint16_t style;  // PV_BORDER_ styles
  uint16_t width;
  int32_t x, y;    // y downward: the distance below the window's top edge
  int32_t length;  // length of a horizontal side, width of a vertical one
  int32_t height;
  uint32_t flags;  // PV_SIDE_ bits of the side drawn, PV_HAS_ bits of the sides present
};
constexpr uint16_t PV_BORDER_DOTTED = 3, PV_BORDER_DASHED = 4, PV_BORDER_SOLID = 5, PV_BORDER_DOUBLE = 6,
                   PV_BORDER_GROOVE = 7, PV_BORDER_RIDGE = 8, PV_BORDER_INSET = 9, PV_BORDER_OUTSET = 10;
constexpr uint32_t PV_SIDE_TOP = 0x1, PV_SIDE_RIGHT = 0x2, PV_SIDE_BOTTOM = 0x4, PV_SIDE_LEFT = 0x8;
constexpr uint32_t PV_HAS_TOP = 0x10, PV_HAS_RIGHT = 0x20, PV_HAS_BOTTOM = 0x40, PV_HAS_LEFT = 0x80;

// The selection grips of an object selected as an object.
struct select_grip_s {
  int32_t x, y;  // y downward
  int32_t width, height;
  uint32_t grips;  // SG_ bits
  mouse_region_s region;
};
constexpr uint32_t SG_TOP_LEFT = 0x1, SG_TOP_MIDDLE = 0x2, SG_TOP_RIGHT = 0x4, SG_RIGHT_MIDDLE = 0x10,
                   SG_BOTTOM_RIGHT = 0x100, SG_BOTTOM_MIDDLE = 0x200, SG_BOTTOM_LEFT = 0x400,
                   SG_LEFT_MIDDLE = 0x1000, SG_ALL = 0x1717;

// The face the glyphs of the symbol faces (Wingdings and the enlarged
// companion) are drawn in, through a fixed code table.
constexpr const char* PC_SYMBOL_FACE = "DejaVu Sans";

// A scroll bar of a form control: its colours, rectangle (logical, y
// upward), orientation (1 vertical) and thumb position in percent.
struct ro_scroll_s {
  COLORREF arrow, face, dark, shadow, light, highlight;
  win::RECT rect;
  int32_t vertical;
  int32_t position;
};

// What a form control's display record carries in its payload: the end
// of the control's content (buttons, text areas), line and position.
struct form_payload_s {
  int32_t content_end_line, content_end_pos;
};
static_assert(sizeof(form_payload_s) <= sizeof(ro_display_s::payload), "the form payload fits the record");

// One character a text painter drew: where, which, with which font and in
// which colours (background mode TRANSPARENT or OPAQUE).
struct pc_drawn_char_s {
  int32_t x, y;
  char16_t code;
  win::HFONT font;
  COLORREF color, background;
  int background_mode;
};

// One device row of the sidebar: whether a painted line starts on it, the
// change flags of that document line, the height of the line's first run in
// rows and the line (8 bytes).
struct pc_sidebar_entry_s {
  uint16_t flags;  // SIDEBAR_ bits
  uint8_t height;
  uint8_t spare;
  int32_t line;
};
static_assert(sizeof(pc_sidebar_entry_s) == 8, "sidebar entries are 8 bytes");
constexpr uint16_t SIDEBAR_LINE_START = 0x1, SIDEBAR_SAVED_CHANGE = 0x4000, SIDEBAR_CHANGED = 0x8000;
constexpr uint16_t SIDEBAR_CHANGE_FLAGS = SIDEBAR_SAVED_CHANGE | SIDEBAR_CHANGED;
// The entry of row r is at r + SIDEBAR_ROWS_ABOVE: rows from 50 above the
// window's top edge; the array holds the window's rows and 200 more.
constexpr int32_t SIDEBAR_ROWS_ABOVE = 50, SIDEBAR_SPARE_ROWS = 200;

// What a page view keeps for painting; made by its first paint.
struct pc_paint_state {
  ~pc_paint_state();
  // Scratch records handed to the painters, zeroed by every paint.
  ro_box_s text_scratch{};
  ro_display_s display_scratch{};
  ra_entry_s area_scratch{};
  // The paint list, rebuilt by every paint.
  std::vector<pc_paint_list_s> paint_list;
  // The document lines painted: lowest start line, highest end line.
  int32_t painted_low = 0x7FFFFFFF, painted_high = 0;
  // The tag font: null until made, INVALID after a failed creation.
  win::HFONT tag_font = nullptr;
  bool tag_font_failed = false;
  // The object selected as an object: its rectangle (y downward), source
  // start and whether a resize drag of its grips runs.
  win::RECT drag_rect{};
  int32_t drag_s_x = 0, drag_s_y = 0;
  bool resize_drag = false;
  // The tile DC of background images (client-sized, made on first use) and
  // the size of the last enlarged tile built in it (0 when none).
  win::HDC tile_dc = nullptr;
  win::HBITMAP tile_bitmap = nullptr;
  int32_t tile_width = 0, tile_height = 0;
  int32_t tile_built_width = 0, tile_built_height = 0;
  // The marker painted at a text position (column, line) while on; the
  // caret subsystem's set_marker_position is to own it.
  bool marker_on = false;
  int32_t marker_x = -1, marker_y = -1;
  // The symbol-face companions of the width tables, by width index.
  std::unordered_map<int32_t, win::HFONT> symbol_fonts, enlarged_fonts;
  // The line read last by the text painter, with its attribute words.
  const void* line_document = nullptr;
  int32_t line_number = -1;
  std::vector<char> line_text;
  std::vector<uint32_t> line_attributes;
  int32_t line_length = 0;
  // The form-control fonts ("MS Sans Serif", "Courier New" and Webdings),
  // made for the zoom they were made at; the last information-box text.
  win::HFONT form_font = nullptr, form_mono_font = nullptr, form_symbol_font = nullptr;
  int32_t form_font_zoom = 0;
  std::string info_text;
  // The sidebar's rows, filled by the text painter while in use (only
  // during a paint that shows the sidebar).
  std::vector<pc_sidebar_entry_s> sidebar;
  bool sidebar_in_use = false;
  // The legend font of the sidebar's numbers ("Arial Narrow", 15 pixels),
  // its character width (twice the average) and line height (height and
  // external leading), in pixels; null after a failed creation too.
  win::HFONT legend_font = nullptr;
  bool legend_font_failed = false;
  int32_t legend_char_width = 0, legend_line_height = 0;
  // Every character drawn, when set (the tests' record of the painted text),
  // and every shape of the box painters ('r' fill, 'p' polygon, 'e' dot,
  // 'g' grid line, 'i' inversion) with its logical rectangle.
  std::function<void(const pc_drawn_char_s&)> drawn_char;
  std::function<void(char kind, const win::RECT& rect)> drawn_shape;
};
