// The records of the display object store: boxes, render and display
// objects, borders, special items and table columns, each copied in and out
// of the compose object's store by its object index, and the render-area
// entries of the painted objects.
#pragma once
#include <cstddef>
#include <cstdint>

// Kinds, the high 16 bits of a record's type word.
constexpr uint32_t RO_KIND_MASK = 0xFFFF0000u;
constexpr uint32_t RO_TEXT_RUN = 0x00010000u;
constexpr uint32_t RO_IMAGE = 0x00020000u;
constexpr uint32_t RO_LIST_MARKER = 0x00030000u;
constexpr uint32_t RO_RULE = 0x00040000u;
constexpr uint32_t RO_FORM_CONTROL = 0x00050000u;
constexpr uint32_t RO_IFRAME = 0x00060000u;
constexpr uint32_t RO_EMBED = 0x00070000u;
constexpr uint32_t RO_BORDER = 0x00100000u;
constexpr uint32_t RO_BOX = 0x01000000u;
constexpr uint32_t RO_HIDDEN_BOX = 0x02000000u;
constexpr uint32_t RO_TABLE_COLUMN = 0x08000000u;
constexpr uint32_t RO_SPECIAL_A = 0x09000000u;
constexpr uint32_t RO_SPECIAL_B = 0x0A000000u;
constexpr uint32_t RO_SPECIAL_C = 0x0B000000u;

// Record sizes, which the caller puts into the size field before a read.
constexpr uint32_t RO_BOX_SIZE = 128;
constexpr uint32_t RO_BORDER_SIZE = 72;
constexpr uint32_t BOX_STATE_SIZE = 232;
constexpr uint32_t RO_SPECIAL_SIZE = 100;
constexpr uint32_t TABLE_COLUMN_SIZE = 120;
constexpr uint32_t RO_HEADER_SIZE = 12;

// Anonymous boxes of the layout beside the SGML core's element codes.
constexpr uint32_t BOX_ANONYMOUS_BLOCK = 0x10008000u;
constexpr uint32_t BOX_PLAIN_TEXT = 0x10008001u;

struct ro_header_s {
  uint32_t size;
  uint32_t type;
  int32_t ox;
};

struct box_rect_s {
  int32_t y, x, width, height;
};

struct box_state_s {
  uint32_t size;
  uint32_t type;  // BOX_TYPE_BOX, or BOX_TYPE_INLINE for inline and hidden boxes
  int32_t ox;
  int32_t p_ox;  // the parent block's object, -1 for the root
  int32_t l_ox, n_ox;
  int32_t first_column;
  int32_t b_ox;  // border/background object, -1 none
  uint32_t parent_element;
  uint8_t child_count;  // boxes opened directly inside, stops at 255
  uint8_t box_pad[3];
  uint32_t element;  // 0 once closed
  uint8_t display;
  uint8_t box_flags;  // BOXF_ bits
  uint16_t implied_sides;  // IMPLIED_ bits of the style records
  int32_t s_x, e_x, s_y, e_y;
  int32_t style;
  int16_t page;
  uint8_t attribute_flags;  // BOXA_ bits
  uint8_t position_mode;    // 3 when absolute offsets were applied
  int16_t flow_key;
  uint16_t z;  // nesting level
  box_rect_s margin, border, content;  // content.height: used so far
  uint8_t edge_flags;  // BOXE_ bits
  uint8_t edge_pad;
  int16_t collapse_top, collapse_bottom;
  int16_t marker_parent;  // stack index of the nearest block container (inline boxes)
  uint32_t state;  // BOX_PUSHED, BOX_ANCHORED
  uint32_t flags;  // BOX_ bits
  int32_t line_x, line_y;  // start of the current line, its offset below the content top
  int32_t line_count;
  int32_t line_height;  // of the current line
  int32_t r_ox, ro_last;
  uint8_t block_align;  // of child blocks: 0 none, 2 right, 3 center
  uint8_t text_align;   // 1 left, 2 right, 3 center, 4 justify
  int16_t text_indent;
  int32_t child_blocks;
  int32_t max_width, widest;
  int32_t min_height;
  int16_t table_level;
  int16_t list_level;
  int32_t table_words[4];
  uint8_t list_style;
  uint8_t list_pad;
  int16_t list_counter;
  // The line being filled (the text layout's): width used, width of the
  // unbreakable word being placed, the available width (32 bits: a wide
  // table's cell exceeds 16), LINE_ bits and the run sequence.
  int32_t line_used, line_word, line_available;
  uint32_t line_state;
  uint16_t line_sequence;
  uint16_t line_pad;
  int32_t box_spare[1];
};

// Box type words and states.
constexpr uint32_t BOX_TYPE_BOX = 0x01000000u;
constexpr uint32_t BOX_TYPE_INLINE = 0x02000000u;
constexpr uint32_t BOX_PUSHED = 1, BOX_ANCHORED = 2;
// box_flags.
constexpr uint8_t BOXF_BLOCK = 0x1, BOXF_BREAK_BEFORE = 0x2, BOXF_BREAK_AFTER = 0x4, BOXF_BREAK_SIDE = 0x8,
                  BOXF_BREAK_AFTER_REQUESTED = 0x10, BOXF_SOFT = 0x40, BOXF_FIELD = 0x80;
// attribute_flags.
constexpr uint8_t BOXA_LINK = 0x1, BOXA_ANCHOR = 0x2, BOXA_ID = 0x10;
// edge_flags.
constexpr uint8_t BOXE_FIRST_LINE = 0x1, BOXE_WIDTH = 0x10, BOXE_NO_MARGINS = 0x40, BOXE_NO_PADDING = 0x80;
// flags.
constexpr uint32_t BOX_CONTAINER = 0x1, BOX_TABLE = 0x100, BOX_COLUMN_GROUP = 0x200, BOX_COLUMN = 0x400,
                   BOX_ROW_GROUP = 0x800, BOX_ROW = 0x1000, BOX_CELL = 0x2000, BOX_PREFORMATTED = 0x4000,
                   BOX_PLAIN_TEXT_BOX = 0x8000, BOX_CLOSED_BY_FOLLOWER = 0x40000, BOX_INLINE_CLOSED = 0x200000,
                   BOX_HAS_CHILD_BLOCKS = 0x1000000, BOX_LINE_OPEN = 0x2000000, BOX_HAS_TEXT = 0x4000000,
                   BOX_HEIGHT = 0x10000000, BOX_CHILD_HEIGHT = 0x20000000, BOX_BREAK_PENDING = 0x80000000u;

// line_state.
constexpr uint32_t LINE_STARTED = 0x1, LINE_RUN_OPEN = 0x2, LINE_SPACE_PENDING = 0x4;

// Text runs and list markers.
struct ro_box_s {
  uint32_t size;
  uint32_t type;
  int32_t ox;
  int32_t p_ox;
  int32_t l_ox, n_ox;
  int32_t link;
  int32_t ra_index;
  uint16_t seq, line;
  uint32_t flags;
  int32_t a_y, a_x;
  int32_t width, height;
  uint16_t justify_extra, justify_left, space_count, run_d;
  int32_t style;
  int16_t flow_key;
  uint16_t run_e;
  int32_t s_pos, s_line, e_pos, e_line;
  int32_t table_id;
  int16_t table_depth, table_row, table_column;
  uint8_t region;
  uint8_t run_f;
  int32_t char_code;
  uint8_t payload[20];
  int32_t e_line2;
};

// Images, rules, form controls, inline frames and embedded objects.
struct ro_display_s {
  uint32_t size;
  uint32_t type;
  int32_t ox;
  int32_t p_ox;
  int32_t l_ox, n_ox;
  int32_t link;
  int32_t ra_index;
  uint16_t seq, line;
  uint32_t flags;  // bits 30-31: the vertical placement
  int32_t a_y, a_x;
  int32_t width, height;
  uint8_t object_data[8];
  int32_t style;
  int16_t flow_key;
  uint16_t display_e;
  int32_t s_pos, s_line, e_pos, e_line;
  int32_t table_id;
  int16_t table_depth, table_row, table_column;
  uint8_t region;
  uint8_t display_f;
  uint16_t display_flags;  // form controls: kind in the low 5 bits; images: 0x100 ALT, 0x200 LONGDESC, 0x400 USEMAP
  uint8_t payload[22];
  int32_t e_line2;
};

struct ro_border_s {
  uint32_t size;
  uint32_t type;
  int32_t ox;
  int32_t p_ox;
  int32_t ra_index;
  int32_t border_flags;
  int32_t y, x, width, height;
  int32_t style;
  int16_t flow_key;
  uint16_t border_e;
  int32_t s_pos, s_line, e_pos, e_line;
  int32_t border_g[2];
};

struct ro_special_s {
  uint32_t size;
  uint32_t type;
  int32_t ox;
  int32_t item_a[2];
  int32_t n_ox;
  int32_t item_b[4];
  int32_t s_pos, s_line, e_pos, e_line;
  int32_t item_c[11];
};

struct table_column_s {
  uint32_t size;
  uint32_t type;
  int32_t ox;
  int32_t n_ox;
  int32_t column_words[24];
  int32_t line_reference;
  int32_t column_last;
};

static_assert(sizeof(box_state_s) == BOX_STATE_SIZE);
static_assert(sizeof(ro_box_s) == RO_BOX_SIZE && sizeof(ro_display_s) == RO_BOX_SIZE);
static_assert(offsetof(ro_box_s, e_line2) == offsetof(ro_display_s, e_line2));
static_assert(offsetof(ro_box_s, s_line) == offsetof(ro_display_s, s_line));
static_assert(offsetof(ro_box_s, flow_key) == offsetof(ro_display_s, flow_key));
static_assert(sizeof(ro_border_s) == RO_BORDER_SIZE);
static_assert(sizeof(ro_special_s) == RO_SPECIAL_SIZE);
static_assert(sizeof(table_column_s) == TABLE_COLUMN_SIZE);

// Render-area entry flags.
constexpr uint32_t RA_IN_RANGE_LIST = 0x1;
constexpr uint32_t RA_PASS_WRITTEN = 0x2;
constexpr uint32_t RA_MARKED_BORDER = 0x400;

// One painted object: its page position and its source range.
struct ra_entry_s {
  uint32_t flags;  // kind in the high 16 bits, 0 for a deleted entry
  int16_t s_page;
  int16_t flow_key;
  int32_t r_y, height, a_x, a_w;
  uint16_t z;
  uint16_t ra_pad;
  int32_t px, ox;
  int32_t s_pos, e_pos, s_line, e_line;
};

// An object at least as tall as the view, found by its y extent.
struct ra_range_s {
  uint16_t kind;  // 1 in use, 0 free
  int16_t z;
  int32_t start_y, end_y;
  int32_t ra_index;
};
