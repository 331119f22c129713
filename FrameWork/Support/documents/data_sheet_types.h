// The records of a data sheet: cells, rows, columns, styles, undo records,
// change notices and the flag words named like the script SDK defines.
#pragma once
#include <cstdint>

#include "Platform/font_metrics.h"

// Cell flags.
constexpr uint32_t DS_CF_DISPLAY_TYPE_MASK = 0x0000000F;
// The display types are values 0 to 15 in the low four bits, not separate bits. Mask with
// DS_CF_DISPLAY_TYPE_MASK and compare: testing for DS_CF_DISPLAY_CHECKBOX with a plain AND would
// also match 3, the radio type.
constexpr uint32_t DS_CF_DISPLAY_TEXT = 0;
constexpr uint32_t DS_CF_DISPLAY_CHECKBOX = 1;
constexpr uint32_t DS_CF_DISPLAY_CHECKBOX_AUTO = 2;
constexpr uint32_t DS_CF_DISPLAY_RADIO = 3;
constexpr uint32_t DS_CF_DISPLAY_RADIO_AUTO = 4;
constexpr uint32_t DS_CF_DISPLAY_PUSHBUTTON = 5;
constexpr uint32_t DS_CF_DISPLAY_PUSHBUTTON_TOGGLE = 6;
constexpr uint32_t DS_CF_DISPLAY_COMBOBOX = 7;
constexpr uint32_t DS_CF_DISPLAY_COMBOBOX_EDIT = 8;
constexpr uint32_t DS_CF_DISPLAY_LISTBOX = 9;
constexpr uint32_t DS_CF_DISPLAY_IMAGE = 10;
constexpr uint32_t DS_CF_DISPLAY_V_SCROLL = 11;
constexpr uint32_t DS_CF_DISPLAY_H_SCROLL = 12;
constexpr uint32_t DS_CF_DISPLAY_HTML = 13;
constexpr uint32_t DS_CF_DISPLAY_NUMERIC = 14;
constexpr uint32_t DS_CF_DISPLAY_PROGRESS = 15;
constexpr uint32_t DS_CF_NON_CELL = 0x00000010;
constexpr uint32_t DS_CF_CALCULATE = 0x00000020;
constexpr uint32_t DS_CF_NO_CLIP = 0x00000040;
constexpr uint32_t DS_CF_READ_ONLY = 0x00000100;
constexpr uint32_t DS_CF_PROTECTED = 0x00000200;
constexpr uint32_t DS_CF_D_DATA_LINES = 0x00000400;
constexpr uint32_t DS_CF_OPEN_AS_DISABLED = 0x00001000;
constexpr uint32_t DS_CF_OPEN_AS_HIDDEN = 0x00002000;
constexpr uint32_t DS_CF_DRP_DISPLAY = 0x00010000;
constexpr uint32_t DS_CF_DRP_AA = 0x00020000;
// Spans bits 16 to 19 and so includes DS_CF_DRP_DISPLAY and DS_CF_DRP_AA; clearing the mask clears
// both.
constexpr uint32_t DS_CF_CONTROL_MASK = 0x000F0000;
constexpr uint32_t DS_CF_HIGHLIGHT_MASK = 0x00F00000;
constexpr uint32_t DS_CF_DISABLED = 0x01000000;
constexpr uint32_t DS_CF_HIDDEN = 0x02000000;
// A four-bit field in bits 26 to 29, just above DS_CF_HIDDEN, so neighbouring flags must be kept
// when it is rewritten.
constexpr uint32_t DS_CF_DOG_EAR_MASK = 0x3C000000;
constexpr uint32_t DS_CF_DIRTY = 0x80000000;
// A record whose flags are exactly this asks replace_cells for an emptied cell.
constexpr uint32_t DS_CF_EMPTY_REQUEST = 0x0000FFFF;

// Control data.
constexpr uint32_t DS_CD_TEXT_LINES_MASK = 0x0000FFFF;
// A two-bit field. DS_CD_TEXT_WRAP_AUTO is one of its values, so compare after masking; 0x000C0000
// has that bit set as well but is a different value.
constexpr uint32_t DS_CD_TEXT_WRAP_MASK = 0x000C0000;
constexpr uint32_t DS_CD_TEXT_WRAP_AUTO = 0x00080000;
constexpr uint32_t DS_CD_TEXT_LINK = 0x00100000;
constexpr uint32_t DS_CD_OBJECT_FLAG = 0x80000000;
// The low 24 bits hold the index: 0x80000005 is the object flag with index 5. These bits overlap
// the line, wrap and link fields above, so one word can't carry both readings.
constexpr uint32_t DS_CD_OBJECT_INDEX_MASK = 0x00FFFFFF;
// Covers the whole top byte, which holds DS_CD_OBJECT_FLAG and the three list bits below;
// replacing the index must leave it alone.
constexpr uint32_t DS_CD_OBJECT_CONTROL_MASK = 0xFF000000;
constexpr uint32_t DS_CD_LIST_COMBO_NOTIFY = 0x10000000;
constexpr uint32_t DS_CD_LIST_MULTI_SELECT = 0x20000000;
constexpr uint32_t DS_CD_LIST_STORE_SELECT_INDEX = 0x40000000;

// Row flags.
constexpr uint32_t DS_RC_NO_RESIZE = 0x1;
constexpr uint32_t DS_RC_ALLOW_DRAG = 0x2;
constexpr uint32_t DS_RC_ALLOW_SELECT = 0x4;
constexpr uint32_t DS_RC_ALLOW_RENAME = 0x8;
constexpr uint32_t DS_RC_ALLOW_PRESS = 0x10;
constexpr uint32_t DS_RC_CARET = 0x20;
constexpr uint32_t DS_RC_HIDDEN = 0x40;
constexpr uint32_t DS_RC_DISABLED = 0x80;
constexpr uint32_t DS_RC_LABEL_CENTER = 0x400;
constexpr uint32_t DS_RC_READ_ONLY = 0x1000;
constexpr uint32_t DS_RC_PROTECTED = 0x2000;
constexpr uint32_t DS_RC_SELECTED = 0x4000;
constexpr uint32_t DS_RC_DIRTY = 0x8000;

// Column flags.
constexpr uint32_t DS_CC_ALLOW_PRESS = 0x10;
// Column bits don't match row bits of the same value: 0x20 is the caret in a row but the default
// name here, and 0x40 is hidden in a row but dirty here. Never test a column with a DS_RC_
// constant.
constexpr uint32_t DS_CC_DEFAULT_NAME = 0x20;
constexpr uint32_t DS_CC_DIRTY = 0x40;
constexpr uint32_t DS_CC_TEXT_MODE_MASK = 0xC00;
constexpr uint32_t DS_CC_READ_ONLY = 0x1000;
constexpr uint32_t DS_CC_PROTECTED = 0x2000;
constexpr uint32_t DS_CC_HIDDEN = 0x100000;
constexpr uint32_t DS_CC_DISABLED = 0x200000;

// Selection types.
constexpr int DS_SELECT_NONE = 0;
constexpr int DS_SELECT_CELLS = 1;
constexpr int DS_SELECT_ROWS = 2;
constexpr int DS_SELECT_COLUMNS = 3;
constexpr int DS_SELECT_REGION = 4;
constexpr int DS_SELECT_ALL = 5;
// Lies above the range that undo_add_cells accepts, which ends at DS_SELECT_ALL.
constexpr int DS_SELECT_ALL_AS_SHEET = 6;

// Map entry of a compact basis reference: this bit ORed with a pool offset.
constexpr uint32_t DS_MAP_BASIS = 0x80000000u;
// Pool offsets end at 0x3FFFFFFF, so the top two bits are free to tell the kind of entry. Offset
// 0x10 as a basis reference is 0x80000010, and the mask gives DS_MAP_BASIS back. The filler -1
// masks to 0xC0000000 and so isn't taken for one.
constexpr uint32_t DS_MAP_TYPE_MASK = 0xC0000000u;
// No map grows past this many positions (rows x columns).
constexpr int64_t DS_MAX_POSITIONS = int64_t(1) << 28;

// The two pointers refer to texts held elsewhere; the record has no destructor and frees nothing,
// so copying it copies the addresses and not the texts.
struct ds_cell_s {
  char* text;
  uint32_t text_length;
  uint32_t flags;
  char* attributes;
  // Spans are bytes, so neither can exceed 255.
  uint8_t span_across;
  uint8_t span_down;
  int16_t text_height;
  int16_t text_width;
  uint16_t style_index;
  uint32_t control_data;
};

// A point of the grid: x the column, y the row.
struct ds_point_s {
  int32_t x;
  int32_t y;
};

// Row comes first here, the reverse of ds_point_s: the cell in row 4, column 2 is {4, 2} here but
// {2, 4} as a point. Undo saves selection lists as raw bytes of this record, so it must stay plain
// data.
struct ds_select_s {
  int32_t row;
  int32_t column;
};

// Undo copies whole records with memcpy, so members must stay trivially copyable; a string or an
// owning pointer would break restoring.
struct ds_row_s {
  uint16_t height;
  uint32_t height_spec;
  uint32_t position;
  uint32_t flags;
  uint32_t caller_data;
};

// Saved and restored as raw bytes like ds_row_s. The name is held inline, so a saved copy carries
// it without any pointer.
struct ds_column_s {
  char name[260];
  int32_t number;
  uint32_t flags;
  uint32_t spare_a[3];
  int32_t x_position;
  int32_t x_rendered;
  int32_t text_width;
  int32_t width;
  uint32_t spare_b;
  // Goes together with width: undoing a width change writes both, and code that sets one should
  // keep the other in step.
  uint32_t width_spec;
  uint32_t spare_c[4];
  uint8_t cell_defaults;
  uint16_t cell_flags;
  uint32_t cell_control_data;
  uint16_t cell_style_index;
  uint32_t spare_d[4];
  uint32_t caller_data;
};

struct ds_border_s {
  uint32_t style;
  uint32_t colour;
  uint32_t width;
};

struct ds_style_info_s {
  uint32_t info_size;
  char style_name[64];
  uint32_t text_color;
  uint32_t background_color;
  ds_border_s border_top, border_right, border_bottom, border_left;
  char font_name[64];
  uint32_t font_size;
  uint32_t font_style_bits;
  uint32_t align_bits;
  uint32_t text_wrap;
  uint32_t first_indent;
  uint32_t left_indent;
  uint32_t right_indent;
  uint32_t top_padding;
  uint32_t bottom_padding;
  int32_t caller_options;
  uint32_t spare[2];
};

// Extends the plain description with a font handle and measured values. Those depend on the
// inherited fields, so a change to the description leaves them stale until they are worked out
// again.
struct ds_style_s : ds_style_info_s {
  platform::HFONT_M font;
  int16_t font_ascent;
  int16_t font_height;
  int32_t font_size_twips;
  int32_t border_width_twips[4];
  int32_t first_indent_px, left_indent_px, right_indent_px, top_padding_px, bottom_padding_px;
  uint32_t spare_value;
};

struct ds_set_style_s {
  uint32_t size;
  int32_t mask;
  uint32_t zero_a;
  int32_t cell_count;
  // Points to cell_count entries; the request itself doesn't free them.
  ds_select_s* cell_list;
  uint32_t zero_b;
  ds_style_info_s style;
  int32_t display_type;
  int32_t is_protected;
  int32_t read_only;
};

// Describes one saved change, whose bytes lie in undo_data at offset for size bytes. Records with
// the same u_id are undone together. The low byte of type picks the case in undo_dispatch, and a
// record with any of bits 8 to 15 set is passed over; 0x20003 is thus case 3.
struct ds_undo_s {
  uint32_t u_id;
  uint32_t type;
  int32_t first_row, last_row;
  int32_t first_column, last_column;
  uint32_t offset;
  uint32_t size;
};

struct ds_notify_s {
  uint64_t data;
  uint32_t kind;
  int32_t row;
  int32_t column;
  int32_t first;
  int32_t end;
  int32_t count;
  ds_cell_s* old_record;
  ds_cell_s* new_record;
};

// Notice kinds.
constexpr uint32_t DS_NOTIFY_REPLACED = 1;
constexpr uint32_t DS_NOTIFY_COLUMNS_INSERTED = 2;
constexpr uint32_t DS_NOTIFY_COLUMNS_DELETING = 3;
constexpr uint32_t DS_NOTIFY_COLUMN_CELL_DELETED = 4;
constexpr uint32_t DS_NOTIFY_COLUMNS_DELETED = 5;
constexpr uint32_t DS_NOTIFY_ROWS_INSERTED = 6;
constexpr uint32_t DS_NOTIFY_ROWS_DELETING = 7;
constexpr uint32_t DS_NOTIFY_ROW_CELL_DELETED = 8;
constexpr uint32_t DS_NOTIFY_ROWS_DELETED = 9;

typedef int (*ds_notify_function)(ds_notify_s* notice);

struct ds_set_attribute_s {
  uint32_t size;
  // One word carries both the field and flags such as DS_SA_NO_UNDO, so strip the flags before
  // comparing the field.
  uint32_t field_and_flags;
  const char* value;
  int32_t row;
  int32_t column;
};
constexpr uint32_t DS_SA_NO_UNDO = 0x10000000;

// Clone requests.
constexpr uint32_t DC_CLONE_MODE_MASK = 0xF;
// The mode is a value in the low four bits and the options start at bit 4: 0x031 means columns, no
// undo and no data copied. DC_CLONE_ROWS is zero, so it can be found only by masking and
// comparing.
constexpr uint32_t DC_CLONE_ROWS = 0;
constexpr uint32_t DC_CLONE_COLUMNS = 1;
constexpr uint32_t DC_CLONE_REGION = 2;
// Zero: it stands for the absence of the options below and can't be tested with an AND.
constexpr uint32_t DC_CLONE_COPY_ALL = 0x000;
constexpr uint32_t DC_CLONE_NO_UNDO = 0x010;
constexpr uint32_t DC_CLONE_NO_COPY_DATA = 0x020;
constexpr uint32_t DC_CLONE_NO_COPY_ATTRIBUTES = 0x040;
constexpr uint32_t DC_CLONE_NO_STYLE = 0x080;
constexpr uint32_t DC_CLONE_ROW_HEIGHT = 0x100;

struct ds_clone_s {
  uint32_t size;  // 32
  uint32_t flags;
  int32_t source_row;
  int32_t source_column;
  int32_t rows;
  int32_t columns;
  int32_t target_row;
  int32_t target_column;
};

// A search request and its results.
struct ds_find_s {
  uint32_t size;
  const char* text;
  int32_t first_row, end_row;
  int32_t first_column, end_column;
  int32_t start_row, start_column;
  uint32_t search_target;
  uint32_t order;
  uint32_t case_sensitive;
  uint32_t whole_words;
  uint32_t partial;
  int32_t match_start, match_end;
  int32_t matched;
  int32_t found_row, found_column;
  const char* search_text;
  char* scratch;
};

// The header of a list-box object in the sheet's object store; the item
// texts follow it, each ended by a zero, with one more zero after the last.
constexpr uint32_t DS_OBJECT_MARKER = 0xAAAAAAAAu;
constexpr uint32_t DS_OBJECT_LIST_BOX = 0x08000001u;
// Made of four-byte members alone, so it has no padding and the same layout in 32-bit and 64-bit
// builds.
struct ds_object_s {
  uint32_t marker;
  uint32_t type;
  uint32_t size;  // header, items and the two closing zeros
  // Where the grid last painted the list (sheet-area coordinates).
  int32_t x, y, height, width;
  int32_t hot_item;  // -1 for none
  int32_t column;
  int32_t row;
  uint32_t zero_b[2];
  // An offset and not a pointer, so it stays right if the store's memory moves.
  uint32_t item_offset;  // from the start of the store
  uint32_t item_bytes;   // bytes written, plus one
  uint32_t reserved_room;
  uint32_t visible_lines;
  int32_t top_item;
  int32_t selected;  // -1 for none
  uint32_t item_count;
  uint32_t flags;  // 0x10 a scroll bar, 0x100 widened to the longest item
};
static_assert(sizeof(ds_object_s) == 80, "a list-box header is twenty words");
