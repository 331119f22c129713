// `html_table_map`: the flat, indexable picture of one HTML table of a
// document: one entry per table, row, column-definition and cell tag (and
// per end tag of tables, rows and cells), the column records that gather
// what the cells of a column share, a pool of element copies and a pool of
// cell texts. The table tools read, edit and write back tables through it.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/thread_kept_room.h"
#include "FrameWork/Support/strings/text_find.h"

class css;
class mapped_data;
class progress;
class sgml_element;
class xStringPool;

// ---- Entry kinds and bits (map_entry_s::flags) ----
constexpr uint32_t ME_TYPE_MASK = 0x00F00000u;
constexpr uint32_t ME_TYPE_TABLE = 0x000000u, ME_TYPE_CAPTION = 0x100000u, ME_TYPE_ROW_GROUP = 0x200000u,
                   ME_TYPE_ROW = 0x300000u, ME_TYPE_COL_GROUP = 0x400000u, ME_TYPE_COL = 0x500000u,
                   ME_TYPE_CELL = 0x600000u;
constexpr uint32_t ME_TYPE_CLOSE_FLAG = 0x01000000u;
constexpr uint32_t ME_DCC_H_LINE = 0x10u, ME_DCC_D_LINE = 0x20u, ME_DCC_V_BORDERS = 0x40u, ME_DCC_H_BORDERS = 0x80u,
                   ME_DCC_BACKGROUND = 0x100u, ME_DCC_TH = 0x200u, ME_DCC_BLOCKS = 0x400u,
                   ME_DCC_TABLE_IN_TABLE = 0x800u, ME_DCC_INLINE = 0x1000u, ME_DCC_OTHER_TAGS = 0x8000u;
constexpr uint32_t ME_HAS_WIDTH = 0x10000u, ME_HAS_COLSPAN = 0x20000u, ME_HAS_ROWSPAN = 0x40000u;
constexpr uint32_t ME_DELETED = 0x04000000u, ME_NEW = 0x08000000u, ME_REPLACE = 0x10000000u,
                   ME_UPDATED = 0x20000000u, ME_UPDATED_COLSPAN = 0x40000000u, ME_AS_EMPTY = 0x80000000u;

// ---- Content classification (map_entry_s::cf_flags) ----
constexpr uint32_t ME_CF_TYPE_MASK = 0xFu;
constexpr uint32_t ME_CF_TYPE_UNKNOWN = 0, ME_CF_TYPE_EMPTY = 1, ME_CF_TYPE_NIL = 2, ME_CF_TYPE_TEXT = 3,
                   ME_CF_TYPE_HEADER = 4, ME_CF_TYPE_FINANCIAL = 5, ME_CF_TYPE_NUMERIC = 6, ME_CF_TYPE_FOOTNOTE = 7,
                   ME_CF_TYPE_CONFLICTED = 0xF;
constexpr uint32_t ME_CF_HINT_DATE = 0x100u, ME_CF_HINT_YEAR = 0x200u, ME_CF_HINT_HEADER = 0x400u,
                   ME_CF_HINT_TOTAL_RULE = 0x800u, ME_CF_HINT_HR_1 = 0x1000u, ME_CF_HINT_HR_2 = 0x2000u,
                   ME_CF_HINT_HEADER_MASK = 0x3F00u, ME_CF_HINT_CURRENCY = 0x4000u;
constexpr uint32_t ME_CF_HINT_STUB_TEXT = 0x100000u, ME_CF_HINT_DATA = 0x200000u, ME_CF_HINT_LINE_ITEM = 0x300000u,
                   ME_CF_HINT_HEADER_ROW = 0x400000u;

// ---- Border classes (map_entry_s::sf_flags) ----
constexpr uint32_t ME_SF_TOP_BORDER_NONE = 0, ME_SF_TOP_BORDER_SINGLE = 1, ME_SF_TOP_BORDER_DOUBLE = 2,
                   ME_SF_TOP_BORDER_HEAVY = 3;
constexpr uint32_t ME_SF_BOTTOM_BORDER_SINGLE = 0x10, ME_SF_BOTTOM_BORDER_DOUBLE = 0x20,
                   ME_SF_BOTTOM_BORDER_HEAVY = 0x30;

// ---- Cell and column bits (table_cell_s::flags) ----
constexpr uint32_t CELL_HEAD = 0x01000000u, CELL_DATA = 0x02000000u, CELL_ERROR = 0x04000000u,
                   CELL_COL_HEAD = 0x08000000u, CELL_CONTENT = 0x10000000u, CELL_TEXT = 0x20000000u,
                   CELL_NUMBER = 0x40000000u, CELL_IN_HOLE = 0x80000000u;
constexpr uint32_t CELL_WIDTH_SET = 0x100000u;

// ---- Structure errors (html_table_map::err_flags) ----
constexpr uint32_t MAP_ERROR_ROW_NEST = 0x1, MAP_ERROR_TABLE_CLOSE = 0x2, MAP_ERROR_IN_CELL = 0x10,
                   MAP_ERROR_IN_ROW = 0x20, MAP_ERROR_IN_COL = 0x40, MAP_ERROR_PCDATA_CONTEXT = 0x100,
                   MAP_ERROR_ELEMENT_CONTEXT = 0x200, MAP_ERROR_ROW_SPAN_OUTSIDE = 0x1000;

// ---- Layout status (get_layout_status) ----
constexpr uint32_t MAP_GLS_WIDTH_MIXED = 0x10, MAP_GLS_WIDTH_SPAN = 0x20, MAP_GLS_WIDTH_OPEN = 0x40,
                   MAP_GLS_WIDTH_VALUE_ERROR = 0x80, MAP_GLS_WIDTH_CONFLICT_UNITS = 0x100,
                   MAP_GLS_WIDTH_ERROR = 0xFF0, MAP_GLS_TABLE_STRUCTURE_ERROR = 0x10000,
                   MAP_GLS_ERRORS = 0x000F0FF0, MAP_GLS_TABLE_UNITS = 0xFF000000u;

// ---- map_table flags ----
constexpr int MAP_MT_CSS_WIDTHS = 0x1;       // only a CSS width counts as a tag's own width
constexpr int MAP_MT_KEEP_FIRST_WIDTH = 0x2;  // a column keeps its first width where cells disagree

// ---- Content flags of the plain-text reader ----
constexpr uint32_t MAP_GCCT_CHAR_ENTITIES = 0x10000u, MAP_GCCT_WHITE_TEXT = 0x40000u, MAP_GCCT_OBJECTS = 0x80000u,
                   MAP_GCCT_STYLE_B = 0x100000u, MAP_GCCT_STYLE_I = 0x200000u, MAP_GCCT_STYLE_U = 0x400000u,
                   MAP_GCCT_STYLE_S = 0x800000u, MAP_GCCT_STYLE_SUP = 0x1000000u, MAP_GCCT_STYLE_SUB = 0x2000000u,
                   MAP_GCCT_STYLE_FONT = 0x4000000u, MAP_GCCT_STYLE_OTHER = 0x80000000u;
// Reading options of the plain-text reader: a reference to "&" stays as it
// is written, as those to "<" and ">" do, for text that goes back into an
// HTML document (a decoded "&" there would start a reference of its own).
constexpr uint32_t MAP_GCCT_OPT_KEEP_AMPERSAND = 0x1u;
// A reference to a character outside ASCII stays as written instead of
// becoming its single-byte character, for text that goes back into a UTF-8
// document (a lone byte of 0x80 or above is not UTF-8 there).
constexpr uint32_t MAP_GCCT_OPT_KEEP_NON_ASCII = 0x2u;

// ---- Write flags (the high 16 bits are the cell flags) ----
constexpr uint32_t MAP_WRITE_ALLOW_CELL_OVERRIDE = 0x1, MAP_WRITE_PROCESS_UTF = 0x2, MAP_WRITE_NO_PAD = 0x4,
                   MAP_WRITE_NO_WRAP = 0x8, MAP_WRITE_CODE_GUTTERS_WITH_DATA = 0x10, MAP_WRITE_NEW_LINES = 0x20,
                   MAP_WRITE_NO_IDS = 0x200, MAP_WRITE_NO_CLASS = 0x400, MAP_WRITE_NO_HEIGHT = 0x800,
                   MAP_WRITE_NO_PADDING = 0x1000, MAP_WRITE_NO_PROPERTIES = 0x2000, MAP_WRITE_TRIM_MATRIX = 0x4000,
                   MAP_WRITE_STRIP_STYLE = 0x8000, MAP_WRITE_CELL_NBSP = 0x10000, MAP_WRITE_CELL_EMPTY_NBSP = 0x20000,
                   MAP_WRITE_CELL_CONTENTS = 0x40000, MAP_WRITE_CELL_NO_TABLES = 0x80000,
                   MAP_WRITE_CELL_NO_BLOCKS = 0x100000, MAP_WRITE_CELL_NO_STYLE = 0x200000,
                   MAP_WRITE_CELL_NO_LEADERS = 0x400000, MAP_WRITE_CELL_NO_PAGE_BREAKS = 0x800000,
                   MAP_WRITE_CELL_DISPLAY_NONE = 0x1000000, MAP_WRITE_CELL_NO_LEADING_NBSP = 0x2000000,
                   MAP_WRITE_CELL_RIGHT_PAD_NUMBER = 0x4000000, MAP_WRITE_CELL_STRIP_HDR_ACCESS = 0x8000000,
                   MAP_WRITE_NO_TABLE_TAG = 0x80000000u, MAP_WRITE_CELL_OVERRIDE_MASK = 0xFFFF0000u;

// ---- Tag-building modes of map_entry_to_string ----
constexpr int MAP_ETS_WRITE_COLUMN_WIDTH = 0x1, MAP_ETS_NO_COLUMN_OVERRIDE = 0x2, MAP_ETS_FORCE_UPDATE_OF_TAG = 0x4;

// ---- Export modes of map_export_data (low 16 bits) ----
constexpr int MAP_EXPORT_NO_TABLE = 0, MAP_EXPORT_SINGLE_BLOCK = 1, MAP_EXPORT_ROWS_TO_BLOCKS = 2,
              MAP_EXPORT_CELLS_TO_BLOCKS = 3, MAP_EXPORT_REMOVE_ALL_CODE = 4, MAP_EXPORT_MAKE_TABBED = 5,
              MAP_EXPORT_MAKE_PRINT_IMAGE = 6, MAP_EXPORT_ADD_NEW_LINES = 0x10000;

// The largest spans a cell may claim; larger values are taken as these.
constexpr int MAP_MAX_COLSPAN = 1000;
constexpr int MAP_MAX_ROWSPAN = 65534;

// The property record of a cell, row or column-definition tag and of a column
// record. Texts are offsets into the map's string pool (0: absent), so the
// pool may move as it grows.
struct table_cell_s {
  int32_t background_color;
  int32_t class_name;
  uint32_t text_align;
  int32_t title;
  uint32_t vertical_align;
  uint32_t width;
  int32_t abbr, axis, id;
  uint32_t colspan;
  int32_t headers;
  uint32_t rowspan, scope;
  int32_t c_p, c_s, r_s;
  uint32_t flags;
  int32_t export_width;
};

// One mapped tag.
struct map_entry_s {
  uint32_t token;
  uint32_t flags;
  uint32_t cf_flags;
  uint32_t sf_flags;
  table_cell_s cell;
  int32_t d_offset;
  int32_t tag_sx, tag_sy, tag_ex, tag_ey;
  int32_t data_sx, data_sy, data_ex, data_ey;
  int32_t elem_sx, elem_sy, elem_ex, elem_ey;
  int32_t x, y;
  int32_t dcx;
  int16_t row_columns, row_cells;
  int32_t profile_index;
  uint32_t write_override;
  int32_t directive;  // a directive text attached to the entry (string offset, 0 none)
};

// The entries of a map, one after another: an array that grows as a
// vector does, and whose next entry can be built where it will stay
// (`next_slot`) and then added (`add_slot`), without a copy. Entries are
// plain records: they move with memcpy and are never cleared on growth.
class map_entry_list {
 public:
  using value_type = map_entry_s;
  using iterator = map_entry_s*;
  using const_iterator = const map_entry_s*;

  map_entry_list() = default;
  ~map_entry_list() { release(); }
  map_entry_list(const map_entry_list& other) { assign(other.begin(), other.end()); }
  map_entry_list(map_entry_list&& other) noexcept { swap(other); }
  map_entry_list& operator=(const map_entry_list& other) {
    if (this != &other) {
      clear();
      assign(other.begin(), other.end());
    }
    return *this;
  }
  map_entry_list& operator=(map_entry_list&& other) noexcept {
    if (this != &other) {
      release();
      swap(other);
    }
    return *this;
  }

  size_t size() const { return count; }
  bool empty() const { return count == 0; }
  size_t capacity() const { return room; }
  map_entry_s* data() { return items; }
  const map_entry_s* data() const { return items; }
  iterator begin() { return items; }
  iterator end() { return items + count; }
  const_iterator begin() const { return items; }
  const_iterator end() const { return items + count; }
  map_entry_s& operator[](size_t i) { return items[i]; }
  const map_entry_s& operator[](size_t i) const { return items[i]; }
  map_entry_s& front() { return items[0]; }
  map_entry_s& back() { return items[count - 1]; }
  const map_entry_s& back() const { return items[count - 1]; }

  void clear() { count = 0; }
  // Room for `wanted` entries in all; std::bad_alloc when there is none.
  void reserve(size_t wanted);
  void push_back(const map_entry_s& e) {
    if (count == room) grow_for(count + 1);
    std::memcpy(static_cast<void*>(items + count), &e, sizeof e);
    ++count;
  }
  // The place of the entry after the last, for an entry built in place;
  // the room must have been reserved (capacity() > size()).
  map_entry_s* next_slot() { return items + count; }
  // The entry built at next_slot() becomes the last.
  void add_slot() { ++count; }
  // The size set to `n`, within the room (n <= capacity()): entries past
  // the old size hold nothing yet, and the caller writes them.
  void resize_within_room(size_t n) { count = n; }
  // `n` copies of `e` before `at`; the place of the first.
  iterator insert(const_iterator at, size_t n, const map_entry_s& e);
  // The entries [first, last) of another list before `at`.
  iterator insert(const_iterator at, const_iterator first, const_iterator last);
  void swap(map_entry_list& other) noexcept {
    std::swap(items, other.items);
    std::swap(count, other.count);
    std::swap(room, other.room);
  }

 private:
  void assign(const_iterator first, const_iterator last);
  void grow_for(size_t wanted) { reserve(std::max(wanted, room + room / 2 + 8)); }
  void release();
  map_entry_s* items = nullptr;
  size_t count = 0, room = 0;
};

// One table enclosing a position, innermost first.
struct table_context_s {
  int16_t t_no, r_no, c_no, c_pos, c_span;
  int32_t t_sx, t_sy, t_ex, t_ey;
  int32_t g_sx, g_sy;
  uint32_t g_token;
  int32_t r_sx, r_sy;
  int32_t c_sx, c_sy;
  uint32_t c_token;
  int32_t lr_sx, lr_sy, lc_sx, lc_sy;
  int32_t in_text;
};
constexpr int MAP_CONTEXT_RECORDS = 16;

// The style profile of one cell: what its text shares. Values are -1
// ("(default)") while nothing set them, the first value met, or -2
// ("(mixed)") once two differ.
struct cell_profile_s {
  int32_t map_index, x, y;
  int32_t hidden_code;
  int32_t blocks, inlines, images, tables, breaks, revisions, anchors, spans, controls, comments, tabs, nbsps, words;
  int32_t leader_length;
  int32_t size;
  uint32_t style_seen;
  uint32_t use;
  char class_name[128];
  uint32_t block_token;
  char color[64];
  char font_family[128];
  uint32_t font_size, font_size_adjust, font_stretch, font_style, font_variant, font_weight, text_decoration_line,
      text_decoration_style, text_underline_style, text_transform, vertical_align, text_align, text_indent,
      letter_spacing, line_height, word_spacing;
  int32_t decimal_tab;
  char background_color[64];
  char background_image[1024];
  char border_color[4][64];  // top, right, bottom, left
  uint32_t border_style[4], border_width[4];
  uint32_t margin[4], padding[4];  // top, right, bottom, left
};

// What a content callback is given before each cell it may write itself.
class html_table_map;
struct table_callback_control_s {
  html_table_map* map;
  sgml_parse* parse;
  char* item_buffer;
  map_entry_s* entries;
  table_cell_s* columns;
  int32_t index;
  int32_t tag_sx, tag_sy, tag_ex, tag_ey;
  int32_t data_sx, data_sy, data_ex, data_ey;
  map_entry_s* entry;
  uint32_t flags;
  void* caller;  // the caller's own data, kept as set
};
// Negative: an error; 1: the callback wrote the cell's content; anything
// else lets the map write it.
using table_content_callback = int (*)(table_callback_control_s* control, xStringPool* pool);

// The inherited text style of the exporter.
struct table_style_s {
  uint32_t text_align;
  char color[64];
  char font_family[128];
  uint32_t font_size, font_style, font_variant, font_weight, text_decoration_line, text_decoration_style,
      text_transform;
};

// A row insertion: the request and the neighbouring row it copies.
struct ir_cell_s {
  int32_t d_offset;  // the tag's copy in the element pool
  int32_t indent;    // the column of a tag that began a new line
  uint32_t flags;    // 1 present, 2 began a new line
};
struct insert_row_s {
  std::vector<ir_cell_s> cells;  // the neighbour's TR, then its cells
  int32_t row_sx = -1, row_sy = -1;
  int32_t row_ex = -1, row_ey = -1;
  int32_t insert_x = -1, insert_y = -1;
  int32_t caret_offset = -1;
  int32_t code_made = 0;
  int32_t where = 2;  // 1 before the neighbour, 2 after it
  int32_t count = 1;
  int32_t cell_count = 0;
  uint8_t options = 0;  // 0x1 plain row, 0x2 cells twice, 0x4 no-break spaces, 0x10 TH cells
  std::string code;     // the row built
};

// A column insertion.
struct insert_column_s {
  const std::vector<std::string>* contents = nullptr;  // one per new cell, in row order
  uint8_t options = 0;  // 0x1 no-break spaces, 0x2 a second empty cell, 0x4 always TD
  int32_t position = 0;
  int32_t count = 1;
  int32_t first_content_row = 0;
  // Out: true when the map as the insert leaves it is known to hold the new
  // columns plainly: no structure errors, no column definitions, no cell
  // spanning rows, no entry replaced, deleted or new before the insert,
  // every row given the new cells alone or one cell widened over them, each
  // other cell standing at its column record's place and span (widened by
  // the count where it spans the position), and every record named by a
  // cell. False when that does not hold or is not known (new rows made from
  // contents). Worked out only when `tell_plain_grid` asks for it.
  bool tell_plain_grid = false;
  bool plain_grid = false;
};

// A single cell beside an existing one.
struct insert_cell_s {
  uint32_t where = 1;  // 1 after the cell, otherwise before
  int32_t count = 1;
  uint32_t width = 0xFFFFFFFFu;
  uint32_t colspan = 0xFFFFFFFFu;
  uint32_t header = 0;
  int32_t x = -1, y = -1;  // in: inside the cell; out: the caret in the new one
};

class html_table_map {
 public:
  html_table_map();
  ~html_table_map();
  html_table_map(const html_table_map&) = delete;
  html_table_map& operator=(const html_table_map&) = delete;

  // ---- Binding and options ----
  int set_mapped_data(mapped_data* document);
  int set_caret(int x, int y);
  int set_css_palette(css* palette);
  int map_set_large_map();
  int set_progress(progress* object);

  // ---- Mapping ----
  int map_table(int x, int y, int flags);
  // The map of the table at (x, y) after this map's last in-place write,
  // as map_table(x, y, flags) gives it: derived from this map and the
  // writes where they allow (tags kept are taken over at their new places,
  // only the text written is read), else mapped again. Derived where the
  // last write only rewrote tags in place and put in new cells, the table
  // was mapped without structure errors by map_table with the same flags
  // and nothing else changed the document since. 1 when derived, else
  // map_table's answer.
  int map_table_after_write(int x, int y, int flags);
  // Whether the in-place writer keeps the log of its edits that
  // map_table_after_write derives from (kept unless turned off). A caller
  // that maps the table no more after a write turns it off for that
  // write: the log costs a look at every edit; without it the next
  // map_table_after_write maps the table again.
  void keep_write_log(bool on) { write_log_wanted = on; }
  // One edit of the last in-place write, in the document's places before
  // it; `order` is its place in the writer's queue. Its text lies in the
  // map's pool of written texts, `size` bytes from `at`.
  struct written_edit_s {
    int32_t sx, sy, ex, ey;
    int32_t order;
    size_t at, size;
  };
  int report_errors(const char* caption, const char* trailer);
  // The error texts in bit order, each ended by a carriage return.
  static int get_error_text(uint32_t err_flags, char* out, int size);
  // The tables open at a position, innermost first: their count, ERROR_EOD
  // outside every table. The scan starts at the outermost table's start
  // tag when the tags show it safely, otherwise at the document's start.
  int get_context(int x, int y, table_context_s* out);
  // The same from a scan that always starts at the document's start.
  int get_context_from_start(int x, int y, table_context_s* out);

  // ---- Cell content ----
  int get_cell_content_as_html(int row, int column, char* out, int size);
  int get_cell_content_as_html(int index, char* out, int size);
  int get_cell_content_as_text(int row, int column, char* out, int size, uint32_t* flags);
  int get_cell_content_as_text(int index, char* out, int size, uint32_t* flags, uint32_t options = 0);
  int get_cell_content_as_text(int sx, int sy, int ex, int ey, char* out, int size, uint32_t* flags,
                               uint32_t options = 0);
  int get_cell_content_as_text_add_style(uint32_t* flags);
  int get_cell_content_as_text_process_tag(char* out);
  int get_cell_content(int index, xStringPool* pool, int flags);
  static int restore_ansi_cell_string(const char* text, char* out, int size);
  static int get_cell_content_type(const char* text, uint32_t* cf_flags);
  static int get_cell_content_scrub_word(char* word);
  static int is_currency_nill_exception(const char* word);
  int get_cell_content_profile();
  int set_content_callback(table_content_callback callback, void* caller);
  int callback_control_initialize();

  // ---- Cell profiles ----
  int get_cell_profile(int index, cell_profile_s* profile, xStringPool* codes);
  // The profile and the plain text of one cell from one walk over its
  // content, as get_cell_profile and get_cell_content_as_text answer them;
  // `text_result` takes the text's answer.
  int get_cell_profile_and_text(int index, cell_profile_s* profile, xStringPool* codes, char* out, int size,
                                uint32_t* flags, int* text_result);
  int cell_profile_add_element(cell_profile_s* profile);
  static int cell_profile_set_defaults(cell_profile_s* profile);
  static int cell_profile_reset(cell_profile_s* profile);
  static int cell_profile_set_use(cell_profile_s* profile);
  static int cell_profile_apply_use(cell_profile_s* profile);
  int build_profile_array(std::vector<cell_profile_s>* profiles, xStringPool* codes);

  // ---- Writing back and export ----
  // In place, from the last entry to the first; a failing write takes back
  // the writer's earlier writes, so the table is never left half written.
  int map_write_table(int line_delta, int table_tag);
  // The same, following the point (*point_x, *point_y) of the document
  // through the writes: it comes back where the text there now stands, or
  // as (-1, -1) when that is not known (the caller maps the table again).
  int map_write_table(int line_delta, int table_tag, int* point_x, int* point_y);
  // The whole table afresh into a pool.
  int map_write_table(xStringPool* pool, int flags, const edit_area_s* area, const uint32_t* widths);
  // `for_document` when the text replaces the table in its HTML document:
  // the tabbed text and the print image then keep "&" references as written,
  // and, when `utf8_document`, every reference to a character outside ASCII.
  int map_export_data(xStringPool* pool, int mode, bool for_document = false, bool utf8_document = false);
  int create_table_tag(char* out, int size = 0x10000);
  int map_entry_to_string(table_cell_s* record, int mode, char* out, int size = 0x10000);
  int get_element_style(table_style_s* style);
  int put_element_style(const table_style_s* style);
  static int clear_element_style(table_style_s* style);
  int apply_css_palette(void* palette);
  int remove_ids();
  int is_valid_cell_data_range(int index);
  // Directives taken from hidden cell codes: the regenerating writer puts a
  // directive back as the ID of the table, row or cell it is attached to. A
  // second directive for the same target is appended after a space.
  int set_entry_directive(int index, const char* text);
  int set_table_directive(const char* text);
  const char* entry_directive(int index) const;
  const char* table_directive() const { return cell_string(table_directive_offset); }

  // ---- Look-ups over the map: the entry index, or ERROR_EOD ----
  int find_table_start();
  int find_table_end(int* index);
  int find_map_cell(int row, int column);
  int find_map_cell_by_xy_position(int column, int row, int* index);
  int find_map_cell_in_xy_region(int column, int row, int* index);
  int find_map_cell_by_file_position(int x, int y, int* index);
  // The mapped cell whose tag starts where a context's cell starts, with
  // its column in the grid and its column span (cells spanning rows from
  // above take their columns too, which the context's own count of the
  // row's cells leaves out); ERROR_EOD when the context stands in no
  // mapped cell, the outputs then unchanged.
  int find_context_cell(const table_context_s& context, int* column, int* span);
  int find_map_discrete_cell(int row, int record, int* index);
  // A row start or end entry met first comes back with the top bit set.
  int find_map_next_cell(int* index, int n);
  int find_map_row(int row);
  int find_map_row_by_position(int row, int* index);
  int find_map_row_by_file_position(int x, int y, int* index);
  int find_map_next_row(int* index, int n);
  int get_cells_within_column(int start, int width, int* list, int size);

  // ---- Moving through the document's tables, without a map ----
  int find_row_end_points(int x, int y, edit_area_s* area);
  int find_row_end_points(mapped_data* document, int x, int y, edit_area_s* area);
  int find_cell_end_points(int x, int y, edit_area_s* area);
  int find_cell_end_points(mapped_data* document, int x, int y, edit_area_s* area);
  int next_row_position(int x, int y, int* end_x, int* end_y, int* next_x, int* next_y);
  int previous_row_position(int x, int y, int* end_x, int* end_y, int* start_x, int* start_y);
  int next_caret_position(int x, int y, int* caret_x, int* caret_y, int* flags);

  // ---- Row and column editing ----
  int ir_find_row_start(insert_row_s* request);
  int insert_row(insert_row_s* request);
  int ir_get_column_data(insert_row_s* request);
  int ir_create_code(insert_row_s* request);
  int ir_cleanup(insert_row_s* request);
  int insert_columns(insert_column_s* request);
  int ic_create_code(insert_column_s* request, uint32_t token, int filler, char* out, int size);
  int ic_shift_map(int index, int count);
  int delete_columns(int column, int unused);
  int column_span_adjust(int column, int delta, int skip);
  int create_cell_code(int index, char* out, const char* content);
  int create_cell_code(int index, xStringPool* pool, const char* content);
  int insert_cell_to_map(int index, const char* text, uint32_t token);
  int replace_cell_in_map(int index, const char* text);
  int insert_cell_non_map(insert_cell_s* request, const char* content);
  // Stores a text in the element pool (for new and replacing entries).
  int map_set_text(const char* text, int* offset);

  // ---- Diagnostic listings ----
  int map_dump();
  int map_dump_content();
  int map_dump_table_cell_s(const table_cell_s* cell, char* out);
  // Flag names appended to `out`, joined by ", ".
  static int dump_flags_to_string(uint32_t flags, char* out);
  static int dump_c_flags_to_string(uint32_t cf_flags, char* out);
  int get_context_dump(const table_context_s* context, int count);
  static int dump_profile_array(const std::vector<cell_profile_s>& profiles);

  // ---- Element pool ----
  int map_set_element(int* offset, sgml_element* element);
  int map_get_element(int index, sgml_element* element);
  // The same for an entry record of this map held elsewhere (its token,
  // flags and pool offset).
  int map_get_element(const map_entry_s& entry, sgml_element* element);
  int map_element_pool_realloc(sgml_element* element);
  int map_element_pool_realloc(int size);
  // The copy at a pool offset, or null.
  sgml_data_s* element_copy(int offset);

  // ---- Properties ----
  int table_cell_to_props(sgml_element* element, table_cell_s* cell);
  int merge_cell_props(table_cell_s* column, table_cell_s* cell, int flags);
  int get_element_css_content_flags(uint32_t* flags, uint32_t* sf_flags);
  static int get_element_css_content_is_border_heavy(uint32_t width);

  // ---- String pool ----
  // Stores the text (length -1: its own) and gives its offset through `out`;
  // a null `out` only reserves room.
  int add_string_to_pool(const char* text, int length, int32_t* out);
  // The text at an offset of a record (null for 0, an absent text).
  const char* cell_string(int32_t offset) const;

  // ---- Column records ----
  int create_column_key();
  int find_discrete_column(int position, int span);
  int get_layout_status(char* text, uint32_t* total, int* status);
  int column_widths_to_csv(char* out, int size);
  int column_widths_to_csv(const uint32_t* widths, char* out, int size);
  int column_widths_to_pvalue(uint32_t* widths);
  int get_column_widths_units();
  int csv_to_column_widths(const char* csv);
  int csv_to_column_widths(const char* csv, uint32_t* widths, int count);
  int value_list_to_column_widths(const uint32_t* widths);
  int column_aggregate_meta_data();
  int column_fixed_to_percent();
  int column_fixed_to_percent(uint32_t* widths, int start, int end);
  int is_width_row_candidate(int row);
  int is_table_uniform();
  int layout_find_body(int unused);
  int layout_find_body(const edit_area_s* area);
  int adjust_width_row();

  // ---- What the map holds ----
  int entry_count() const { return static_cast<int>(entries.size()); }
  map_entry_s* entry(int index) {
    return static_cast<size_t>(static_cast<unsigned>(index)) < entries.size() ? &entries[static_cast<size_t>(index)]
                                                                              : nullptr;
  }
  int column_count() const { return static_cast<int>(columns.size()); }
  table_cell_s* column(int index) {
    return index >= 0 && index < column_count() ? &columns[static_cast<size_t>(index)] : nullptr;
  }
  mapped_data* get_mapped_data() const { return document; }
  // About the number of entries a map of the table whose start tag stands
  // at (x, y) makes, and never fewer for a table whose code holds no
  // comments: its tags up to the end tag that closes it, as far as the
  // document's lines can be read in place (0 when none can). From inside a
  // table, `open_tables` is the number of tables open at (x, y): the count
  // runs to the end tag that closes the outermost.
  static size_t estimate_table_tags(mapped_data* document, int x, int y, int open_tables = 0);
  sgml_access* get_access() { return &access; }
  // A map takes its large buffers (entries, columns, element copies,
  // strings) from the last map of its thread that went, and leaves its own
  // for the next unless they are larger than 64 MiB; each is handed over
  // empty. The bytes this thread keeps, and a way to let them go.
  static size_t kept_buffer_bytes();
  static void release_kept_buffers();

  // ---- The object's fields ----
  mapped_data* document = nullptr;
  int caret_x = -1, caret_y = -1;
  uint32_t map_mode = 0;
  progress* progress_object = nullptr;
  map_entry_list entries;
  std::vector<table_cell_s> columns;
  std::vector<int> column_key;
  uint32_t* width_list = nullptr;
  int width_count = 0;
  int rows = 0, cols = 0;
  int t_sx = -1, t_sy = -1, t_ex = -1, t_ey = -1;
  int fb_sx = -1, fb_sy = -1, fb_ex = -1, fb_ey = -1;
  uint32_t err_flags = 0;
  html_table table_props;
  int float_break = 0;
  char table_font_family[64] = {};
  uint32_t table_font_size = 0xFFFFFFFFu;
  int tl_rx = -1, th_rx = -1, th_mx = -1, td_rx = -1, td_mx = -1;
  int c_mx = -1, c_rx = -1, caret_row_entry = -1, c_cx = -1, caret_cell_entry = -1;
  css* css_palette = nullptr;
  table_callback_control_s callback_control{};
  table_content_callback content_callback = nullptr;
  mapped_data* holder_document = nullptr;
  int holder_owns_document = 0;
  int code_indent = 2, cell_indent = 4;
  int32_t table_directive_offset = 0;

 private:
  int context_from(int sx, int sy, int x, int y, table_context_s* out);
  int append_directive(int32_t* offset, const char* text);
  friend struct table_mapping;
  int write_float_break(struct table_write_journal* journal);
  int rebuild_entry_tag(int index, int table_tag, char* out, int size);
  int find_end_points(int x, int y, edit_area_s* area, bool cells);
  std::string tag_text(uint32_t token);
  int open_new_entry(int index, uint32_t token, int offset, int row);
  int create_cell_code(int index, std::string* out, const char* content);
  // ERROR_RANGE | 1 for a bad index or unknown data positions,
  // ERROR_CONTEXT | 1 for an entry that is not a cell.
  int check_cell_index(int index);
  // The first TD or TH start entry at a grid position, or ERROR_SOFT.
  int find_cell_entry(int row, int column);
  int get_cell_profile_walk(int index, cell_profile_s* profile, xStringPool* codes, class cell_text_reader* text);
  int derive_after_write(int x, int y, int flags);
  void take_kept_buffers();
  void keep_buffers();
  int last_walk_result = 0;  // the cursor's first end in the last profile walk
  // The last in-place write's edits, and whether they tell the table after
  // it: cleared by every mapping and write, set by a write that ended
  // where its texts say.
  std::vector<written_edit_s> written_edits;
  std::string written_texts;  // the texts of written_edits, one after another
  bool written_edits_known = false;
  bool write_log_wanted = true;
  void forget_written_edits() {
    written_edits.clear();
    written_texts.clear();
    written_edits_known = false;
  }
  map_entry_list spare_entries;  // the entries a derived map was made from
  int mapped_flags = -1;  // the flags of the last map_table, -1 before one

  sgml_access access;
  std::vector<unsigned char> element_pool;
  size_t element_pool_used = 1;
  std::vector<char> strings;

  // The large buffers a map takes from the last map of its thread that
  // went and leaves for the next; capacity() is in bytes.
  struct kept_buffers_s {
    map_entry_list entries, spare_entries;
    std::vector<table_cell_s> columns;
    std::vector<int> column_key;
    std::vector<unsigned char> element_pool;
    std::vector<char> strings;
    size_t capacity() const;
    void swap(kept_buffers_s& other) noexcept;
  };
  struct kept_buffers_tag;
  thread_kept_room<kept_buffers_s, kept_buffers_tag> kept_room{size_t{64} << 20};
  void swap_buffers(kept_buffers_s& kept);  // the large buffers with the kept ones
};
