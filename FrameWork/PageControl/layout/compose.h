// The compose object of one document: the page layout's store of display
// objects (records copied in and out by object index, with the pending
// shift applied on every read) and the render-area table of painted objects.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "FrameWork/PageControl/layout/display_records.h"
#include "FrameWork/PageControl/layout/line_records.h"
#include "FrameWork/PageControl/layout/style_records.h"
#include "FrameWork/PageControl/layout/table_records.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/css/css_props.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/ui/font.h"

class compose_view;
class image_cache;
class mapped_data;
class progress;
class xStringPool;

// Index entry states.
constexpr int32_t OX_POOL_MASK = 0x7;
constexpr int32_t OX_STORED = 0x10000000;
constexpr int32_t OX_RESERVED = 0x40000000;
constexpr int32_t OX_UNKNOWN_KIND = -1;
// Index keys.
constexpr uint32_t OX_KEY_LINE_MASK = 0x003FFFFFu;
constexpr uint32_t OX_KEY_PASS_WRITTEN = 0x00800000u;
constexpr int OX_KEY_BIAS_SHIFT = 24;
// Same-position links.
constexpr int32_t OX_LINK_INDEX_MASK = 0x007FFFFF;
constexpr int32_t OX_MAX_INDEX = 0x007FFFFF;

// Edit transaction flags of the incremental recompose (im_flags); the low
// bits note the kinds of element whose boxes were cleared.
constexpr uint32_t IM_COMPOSE_ALL = 0x1000000u, IM_OPEN = 0x2000000u, IM_CHANGES = 0x4000000u,
                   IM_SECOND_AWAITED = 0x8000000u;
// BASEFONT, BODY and TITLE, LINK, STYLE: the whole document is composed.
constexpr uint32_t IM_KINDS_FULL = 0xFu;

// Shift flags, polled by other threads.
constexpr uint32_t SHIFT_RUNNING = 0x1;
constexpr uint32_t SHIFT_STOP = 0x10000;
// Compose state and phase flags the store reads.
constexpr uint32_t COMPOSE_PASS_RECORDING = 0x20000000u;
constexpr uint32_t COMPOSE_MRT_RESET = 0x40000000u;
constexpr uint32_t COMPOSE_INCREMENTAL = 0x40000u;
// Compose option: marked borders sort after everything else.
constexpr uint32_t COMPOSE_BORDERS_LAST = 0x10000000u;
// Compose options that change the layout.
constexpr uint32_t COMPOSE_PLAIN_TEXT = 0x00020000u;
// The second option word.
constexpr uint32_t COMPOSE_TAB_AS_SPACE = 0x1u;
constexpr uint32_t COMPOSE_REDLINE_MAGENTA = 0x2u;
constexpr uint32_t COMPOSE_SHOW_HIDDEN = 0x4u;

constexpr int COMPOSE_VIEW_SLOTS = 4;
constexpr int SHIFT_BIAS_COUNT = 256;

struct ox_entry_s {
  int32_t state;
  int32_t same_link;
  int32_t slot;
  int32_t size;
  uint32_t key;
};

// One rule target of the style palette: the sources that gave it rules,
// its selector component and the merged declarations of those rules.
struct palette_entry_s {
  uint32_t sources[4];
  css_selector_s selector;
  uint32_t base_flags;  // all ones: the entry came from the base style sheet
  css_props_s props;
};
constexpr int PALETTE_BUILT_IN = 2;
constexpr int PALETTE_INITIAL = 25;
// Selector kind of the built-in entries.
constexpr uint8_t PALETTE_BUILT_IN_KIND = 15;
// 12pt as a packed measure.
constexpr int32_t PALETTE_DEFAULT_SIZE = static_cast<int32_t>(0x800004B0u);

// A LINK element's attributes.
struct link_record_s {
  char charset[64];
  char href[1024];
  char hreflang[64];
  char type[256];
  uint8_t rel, rev;  // ordinals of the DTD's link relations, 0 when none
  char media[256];
  char target[256];
};
// The ordinal of "stylesheet" among the link relations.
constexpr uint8_t LINK_REL_STYLESHEET = 33;
// The largest linked style sheet read.
constexpr uint64_t LINK_SHEET_MAX_BYTES = 16u * 1024u * 1024u;

// The colours of BODY's ALINK, LINK and VLINK; 0xFF000000 when not given.
struct body_link_colors_s {
  uint32_t active, link, visited;
};

// The document-level state of a compose.
constexpr uint32_t DOC_BASE_SEEN = 0x1;
constexpr uint32_t DOC_IN_TITLE = 0x2;
constexpr uint32_t DOC_TITLE_DONE = 0x4;
constexpr uint32_t DOC_BODY_SEEN = 0x8;
constexpr uint32_t DOC_AFTER_BODY = 0x10;
constexpr uint32_t DOC_AFTER_HTML = 0x20;
constexpr int DOC_BASE_SIZE = 4096;
constexpr int DOC_TITLE_SIZE = 512;
// Character-set codes from META.
constexpr uint32_t DOC_CHARSET_UTF8 = 0x100;

struct doc_position_s {
  int32_t start_x, start_y, end_x, end_y;
};

struct compose_document_s {
  char base[DOC_BASE_SIZE];
  char title[DOC_TITLE_SIZE];
  doc_position_s html_start, html_end, body_start, body_end;
  uint8_t body_count;
  uint32_t flags;
  uint32_t charset;
  uint32_t background, text, link, active_link, visited_link;
  uint32_t default_background;
  int32_t background_image, background_x, background_y;
  uint32_t background_bits;
  uint8_t body_cursor;
  int32_t font_size, font_weight;
  char font_family[128];
};

// Worker flags, polled by other threads (the shift's are SHIFT_RUNNING and
// SHIFT_STOP above).
constexpr uint32_t CLEANUP_RUNNING = 0x1;
constexpr uint32_t CLEANUP_STOP = 0x10000;

// Messages of the page library the compose shows.
constexpr int PC_MSG_BACKGROUND_CONTEXT = 5022;
constexpr int PC_MSG_BASE_SHEET_UNREADABLE = 5178;
constexpr int PC_MSG_BASE_SHEET_ERRORS = 5179;

// One level of the list-level table: the list element, its list-style
// code (twice, as the table keeps it) and its counter.
struct list_level_s {
  uint32_t element;
  uint8_t style, style_again;
  int32_t counter;
};
constexpr int LIST_LEVELS = 15;
// List-style codes: the ordinals of the DTD's list-style-type keywords.
constexpr uint8_t LIST_STYLE_IMPLIED = 0, LIST_STYLE_NONE = 1, LIST_STYLE_DISC = 2, LIST_STYLE_CIRCLE = 3,
                  LIST_STYLE_SQUARE = 4, LIST_STYLE_DECIMAL = 5, LIST_STYLE_DECIMAL_ZERO = 6,
                  LIST_STYLE_LOWER_ROMAN = 7, LIST_STYLE_UPPER_ROMAN = 8, LIST_STYLE_LOWER_ALPHA = 9,
                  LIST_STYLE_UPPER_ALPHA = 10, LIST_STYLE_LOWER_GREEK = 13, LIST_STYLE_UPPER_GREEK = 14,
                  LIST_STYLE_HEBREW = 15, LIST_STYLE_LAST = 22;
// Room for a marker's text, terminator included.
constexpr int LIST_MARKER_TEXT_SIZE = 32;

// An HR element's rule as its attributes ask for it.
struct hr_request_s {
  int32_t width;   // property value, -1 none
  int32_t height;  // property value, -1 none
  bool size_given;
  bool solid;
  uint8_t text_align;
};
// Rule record flags.
constexpr uint32_t RULE_SOLID = 0x200;
// The parent block's flags in the table compose pass: an element, or text,
// met outside the cells.
constexpr uint32_t BOX_ELEMENT_OUTSIDE_CELLS = 0x20000, BOX_TEXT_OUTSIDE_CELLS = 0x10000;
// A block that opened a list (a list request or a list-style code).
constexpr uint32_t BOX_LIST_CONTAINER = 0x400000;

// What an opening tag's own actions hand to the opening of its box.
struct dispatch_request_s {
  uint8_t alignment;        // of child blocks (CENTER, DIV ALIGN): 0 none, 2 right, 3 center
  uint8_t attribute_flags;  // A: BOXA_LINK for HREF, BOXA_ANCHOR for NAME
  bool list;                // DIR, OL, UL
  bool start_given;         // OL START, LI VALUE
  int32_t start;
};

// What the section loop reports besides its result.
struct section_counts_s {
  int32_t items;
  int32_t breaks;  // BR line breaks
};

struct shift_bias_s {
  int32_t use_count;
  int32_t line_delta;
  int32_t y_delta;
  int32_t flow_key;
};

class compose {
 public:
  compose();
  ~compose();
  compose(const compose&) = delete;
  compose& operator=(const compose&) = delete;

  // ---- The views holding a document's compose object ----
  // The compose object of a document, made when the document has none; the
  // view is counted as holding it (and gets the background when one of the
  // first four). 0, or 0xC8000000 for a null document or view.
  static int acquire(mapped_data* document, compose_view* view, compose** out);
  // The view lets go of it; the last view to let go frees it and clears
  // the document's pointer. 0, or 0xC8000000 for a view not holding it.
  static int release(compose* object, compose_view* view);
  // The compose object a document carries, or null.
  static compose* of_document(const mapped_data* document);
  int holder_count() const { return holders; }

  // ---- Document set-up ----
  // Resets the compose state before a compose: with a saved box for a
  // section compose, none for a full compose. 0 or the parser's error.
  int setup_document(const box_state_s* saved);
  int init_root_box();
  // Diagnostics of the compose (level 3 or 4): kept nowhere; returns 0.
  int message(int level, const char* format, ...);
  // Where diagnostics go besides; null drops them.
  std::function<void(int level, const std::string& text)> message_output;

  // ---- Section composition and element dispatch ----
  // Composes the section set below (the whole document for a full compose)
  // after setup_document: 0, ERROR_CANCEL when the progress window was
  // cancelled, 0xC8000102 after a box-stack or table overflow, or a severe
  // error.
  int compose_section();
  // The current tag item: 0, a non-severe code or a severe error.
  int compose_type();
  // The marker of the LI box on top; the start value when >= 0 (VALUE).
  int list_marker_open(int32_t start_value);
  // The marker text of a list-style code and number, as Windows-1252 bytes
  // where every character has one (else '?') and as UTF-16, each with
  // LIST_MARKER_TEXT_SIZE of room; the number of UTF-16 units (0: none).
  static int list_marker_text(int code, int number, char* text, char16_t* wide);
  // An attribute's colour (token of the current element) as COLORREF; false
  // when absent or not a colour.
  static bool attribute_color(sgml_access* access, uint32_t token, uint32_t* rgb);
  int hr_attributes(hr_request_s* request);
  int hr_open(hr_request_s* request);
  // The section: start column and line, end column and line.
  int32_t section_start_x = 0, section_start_y = 0, section_end_x = 0, section_end_y = 0;
  // Shown while composing when set; a refused update cancels the pass.
  progress* progress_window = nullptr;
  // The list-level table and the current level.
  std::array<list_level_s, LIST_LEVELS> list_levels{};
  uint8_t list_level = 0;
  // The code point of the current entity item (0 none).
  uint32_t entity_code = 0;
  section_counts_s section_counts{};
  int progress_percent = -1;
  // The SCRIPT elements' text, collected as the section is read.
  std::string script_text;
  // The revision kind the next box takes (DEL 3, INS 2).
  int32_t element_revision = 0;
  // The element codes the dispatch compares with, looked up once per DTD.
  std::array<uint32_t, 64> dispatch_codes{};
  const void* dispatch_codes_dtd = nullptr;
  bool text_seen = false, container_seen = false, inline_seen = false;

  // ---- The style palette ----
  int load_base_style_sheet();
  // Adds CSS text as rules of a source (the element code of BODY for the
  // base sheet, LINK or STYLE); the palette entries take the rules' merged
  // declarations. 0, ERROR_SYNTAX when the text had syntax errors, or the
  // load's error.
  int add_style_sheet(const char* text, uint32_t source_element, bool base_sheet);
  // Reads a STYLE element's content from after its tag into `pool`: 0 when
  // it ended at the STYLE end tag, 0x81000000 at another tag or the end.
  int read_style_element(xStringPool* pool);
  // Empties the palette (the view's reset before a full compose).
  int reset_palette();
  int palette_count() const { return static_cast<int>(palette_entries.size()); }
  const palette_entry_s& palette_entry(int index) const { return palette_entries[static_cast<size_t>(index)]; }
  // The palette entry whose selector is exactly one element, -1 when none.
  int find_palette_element(uint32_t element) const;
  // The built-in base style sheet's text.
  static const char* base_style_sheet_text();
  // The template folder "Default HTML.css" is looked for in (with its
  // closing delimiter); the program's template folder unless set.
  std::string template_folder;

  // ---- Head and body elements (the current element of `access`) ----
  int link_attributes(link_record_s* link);
  // A LINK element: its style sheet added when it is one; files that are
  // missing, not regular or larger than 16 MB are skipped.
  int link_element();
  int meta_attributes();
  int base_element();
  int title_append(const char* text, int length);
  int body_element();
  int body_attributes(bool basefont);
  int body_link_colors(css_props_s* props, body_link_colors_s* colors);
  // Gives the document background to the attached views (at the end of a
  // section in which BODY was seen).
  int pc_set_default_background();
  // The head of the document and the BODY start tag, each element passed to
  // its handler; stops after the BODY start tag or at the end.
  int read_document_head();

  // ---- Styles, fonts and width tables ----
  // Fills `entry` (which holds the style it starts from, the parent's) from
  // the properties for a box: the style, its spacing unless the box is
  // inline or hidden, its page-0 width table when the font changed. 0 or
  // an error.
  int make_style(const css_props_s* props, box_state_s* box, style_cache_s* entry);
  // The two directions between properties and a style entry. The content
  // width is the base of percentages.
  int style_from_props(const css_props_s* props, style_cache_s* entry, int32_t content_width = 0);
  int spacing_from_props(const css_props_s* props, style_cache_s* entry, box_state_s* box);
  int props_from_style(css_props_s* props, const style_cache_s* entry, uint32_t element = 0);
  // A font-size pvalue in tenths of a point against the entry's size and
  // size step: 0, or 0x81000000 for a unit it cannot convert.
  int font_size_points(style_cache_s* entry, int32_t pvalue, int32_t* out);
  // The hash of an entry's bytes after its hash word.
  static uint32_t style_hash(const style_cache_s& entry);
  // The index of the entry equal to `entry` (hash stamped), appended when
  // the cache has none. 0 or ERROR_MEMORY.
  int style_find_or_add(style_cache_s* entry, int32_t* index);
  // Puts a changed entry in place of one (the document default, when BODY
  // gives its style).
  int style_replace(int32_t index, style_cache_s entry);
  int32_t style_count() const { return static_cast<int32_t>(style_cache.size()); }
  const style_cache_s& style_entry(int32_t index) const { return style_cache[static_cast<size_t>(index)]; }
  // The font index entry of a requested family list: 0 or 0x81000000 when
  // it has none; add makes one (0 or an error).
  int font_index_find(const char* name, int32_t* out);
  int font_index_add(const char* name, int32_t* out);
  int32_t font_index_count() const { return static_cast<int32_t>(font_index.size()); }
  const font_index_s& font_index_entry(int32_t index) const { return font_index[static_cast<size_t>(index)]; }
  // The width table of a font's 256-character page (0, or the first code
  // point of the page), loaded once: 0 or an error.
  int font_load_widths(const font_spec_s& spec, int32_t page, int32_t* out);
  int32_t font_width_count() const { return static_cast<int32_t>(font_widths.size()); }
  const font_width_s& font_width_entry(int32_t index) const { return font_widths[static_cast<size_t>(index)]; }
  // The entry's companion font for the painter (height + 1/8, Times New Roman).
  int font_create_enlarged(int32_t width_index);
  // The BODY's background image; the properties that need one without it
  // (message 5022 for each).
  int background_image(const css_props_s* props, style_cache_s* entry);
  // The page library's image cache, one per process: the layout adds the
  // images it refers to, the painters draw them from the same entries.
  static image_cache& shared_images();
  int check_background_context(const css_props_s* props);
  // Where fonts are measured: the output DC (printing, in MM_TWIPS) when
  // set, else a DC of the window (the screen's when null).
  win::HDC output_dc = nullptr;
  HWND window = nullptr;
  // The revision kind of the element being styled (1 to 3, 0 none).
  int32_t revision_kind = 0;

  // ---- The box stack and block flow ----
  // Starts the box stack with the root box, anchored and with its first
  // line started (the first step of composing a section).
  int start_box_stack();
  // Pushes a box for an element (0: the parser's current element) from
  // the current properties; 0 or an error.
  int box_push(uint32_t element, int32_t x, int32_t y, int32_t available);
  // The geometry of the top box from its style and properties.
  int box_geometry(const css_props_s* props, int32_t font_size, int32_t x, int32_t y, int32_t available);
  // Makes the top box a display object, stamped into the document.
  int box_anchor();
  // Closes the top box: its extent written back and added to its parent.
  int box_pop();
  // Closes boxes down to the box of an element: mode 0x1 as a block with
  // the full rules, else only when that box is on top (0x80000002 when not).
  int box_close_to(uint32_t element, uint32_t mode);
  int inline_open(uint32_t attribute_flags);
  int inline_close(uint32_t element);
  // Opens a block for an element (0: the current one; BOX_ANONYMOUS_BLOCK),
  // with the child-block alignment of CENTER or ALIGN (0 none).
  int block_open(uint32_t element = 0, uint8_t alignment = 0);
  int block_close(uint32_t element, int mode);
  // Text goes into the current block (0x80000000) or a new anonymous block (0).
  int ensure_anonymous_block();
  int close_anonymous_block();
  // Closes every open box at the end of a section.
  int block_close_eof();
  int block_object_create();
  int line_start(bool continuation, box_state_s* box);
  // Ends the box's open line: its height joins the content height.
  int line_finish(box_state_s* box);
  int box_shift_children(int32_t ox, int32_t delta);
  // The HTML BORDER attribute into the properties.
  int border_attribute(uint32_t value, css_props_s* props, uint32_t color);
  // The stack index of the nearest block-level box, -1 when none.
  int compose_find_parent_box();
  box_state_s& top_box() { return box_stack[static_cast<size_t>(box_depth)]; }
  std::vector<box_state_s> box_stack;
  int32_t box_depth = 0;
  int32_t base_nesting = 0;
  int32_t page_counter = 0;
  bool pending_break = false;
  // The table layout's measuring pass, pagination and form-feed modes.
  bool measuring_pass = false, pagination_mode = false, form_feed_mode = false;
  int32_t table_base_depth = 0;
  int32_t last_box_ox = -1, first_block_ox = -1, last_block_ox = -1;

  // ---- Tables ----
  // The element handlers of the two passes, called for elements of display
  // table, table-row and table-cell (the current element of `access`).
  // Each answers 0 or an error; table_scan_end answers 0x81000000 for a
  // nested table and 0 when the outermost one is measured, after which
  // table_begin_layout_pass sets the parser back to the table element.
  int table_scan_start();
  int table_scan_end();
  int table_row_scan_start();
  int table_row_scan_end();
  int table_cell_scan_start();
  int table_cell_scan_end();
  int table_begin_layout_pass();
  // At the end of a section inside a table: in the scan pass the open
  // tables end and the layout pass begins (1: read on from the table); in
  // the layout pass they close (0).
  int table_end_of_section();
  int table_open();
  int table_close();
  int table_row_open();
  int table_row_close();
  int table_cell_open();
  int table_cell_close();
  // The attributes of TABLE, TR and TD/TH into the current properties
  // (each only where the matching CSS property was not given).
  int table_attributes(table_data_s* table);
  int table_row_attributes(int32_t* height, uint8_t* valign);
  int table_cell_attributes(table_cell_request_s* cell);
  // Moves a cell's content down by dy.
  int table_shift_cell(int32_t dy, int32_t cell_box);
  // The column records of the current table in the object store.
  int table_make_columns();
  // Resolves the column widths and positions of one table.
  int table_resolve_columns(int32_t index);
  static bool table_column_compare(const table_column_entry_s& a, const table_column_entry_s& b);
  void table_spread_span_minimum(table_data_s* table);
  void table_stretch_columns(table_data_s* table, int32_t extra);
  void table_shrink_columns(table_data_s* table, int32_t need);
  // The row-span entry number, or 0x81000000 when all are in use.
  int table_rowspan_add(int32_t row_span, int32_t column_span, int32_t box, uint8_t valign);
  void table_skip_spanned_columns();
  // The minimum and maximum content widths of a measured cell box.
  static void table_cell_content_widths(const box_state_s& cell, int32_t* minimum, int32_t* maximum);
  // The table data (`tdm`), `tdm.last` and the nesting levels.
  std::vector<table_data_s> tdm;
  int32_t tdm_last = 0;
  std::array<table_scan_state_s, TABLE_MAX_DEPTH> tcs{};
  int32_t tcs_pos = -1;
  // Tables entered past the deepest level, which they share.
  int32_t tcs_overflow = 0;
  uint32_t table_mode = 0;
  table_saved_state_s table_saved{};
  // Writes the table debug lines through debug_output.
  bool debug_compose = false;

  // Members the layout works with.
  compose_document_s doc{};
  css_props_s current_props{};
  std::unique_ptr<sgml_access> access;
  std::unique_ptr<css> palette;
  box_state_s root_box{};
  int32_t compose_width = 0;
  // The view that created the object.
  compose_view* creator = nullptr;

  // ---- Text runs, lines, images and floats ----
  // The parser's current text or white-space item, laid out in the
  // receiving box: 0 or an error (0xC8000000 without a receiving box).
  int compose_text();
  // One word of `length` bytes (or one special character when `code` is
  // not 0) from (start_x, line) to end_x.
  int compose_word(char* text, int length, int32_t code, int32_t line, int32_t start_x, int32_t end_x);
  // Preformatted text: lines never break, TAB stops every eight spaces.
  int compose_preformatted_text(char* text, int length, bool white_space, int32_t line, int32_t start_x,
                                int32_t end_x);
  // Starts the first run of the receiving box's line at a source position.
  int line_start(int32_t line, int32_t position, bool keep_height);
  int line_add_marker(int32_t line, int32_t position, uint32_t flags);
  int line_add_object(void* record);
  // Finishes the receiving box's line (LINE_END_ kinds): 0, or 0x81000000
  // for an empty line (nothing stored).
  int line_finish(int end_kind);
  int line_fit_word(int32_t width, bool space_before);
  int line_settle_space(int32_t space_width);
  int line_add_space();
  int line_end_special();
  int line_new_run();
  int line_carry_runs(size_t from);
  // The text limits at y set by floats of a flow: a left edge as an offset
  // from the box's border x (0 when none), a right edge as an x (-1 none).
  int float_left_edge(int16_t flow_key, int32_t y, int32_t* edge);
  int float_right_edge(int16_t flow_key, int32_t y, int32_t* edge);
  int compose_image();
  // Collects a SCRIPT element's text after its start tag: 0 at its end
  // tag, else 0x81000000.
  int read_script_element(xStringPool* pool);
  // Finds, adds and owns an image for a qualified URL in place of the
  // shared image cache (`image_cache_lookup`), for tests.
  std::function<int(const char* url, image_lookup_s* out)> image_lookup;
  // The image in the shared cache (found or added, the compose's window
  // among its owners) with its own size; index -1 for one that cannot be
  // shown. Used when no `image_lookup` is set.
  int image_cache_lookup(const char* file, image_lookup_s* out);
  // The stack index of the box whose line the run buffer holds.
  int32_t line_box = -1;
  // The run buffer, its current run, the break list and the float list.
  std::vector<ro_box_s> line_runs;
  int32_t line_run = -1;
  // The box-stack top the current run was opened in: a run holds the text
  // of one element.
  int32_t line_run_owner = -1;
  std::vector<line_break_s> line_breaks;
  std::vector<float_entry_s> float_list;
  // The texts of the images laid out (display text, ALT, LONGDESC, USEMAP),
  // found by the text index of an image's record.
  std::vector<image_texts_s> image_texts;
  // Below 10, the ballot boxes are drawn as the letters "x" and "o".
  int32_t glyph_setting = 10;

  // ---- The incremental recompose ----
  // The document's change notices of one edit transaction: open (0), the
  // two notices of each write (1 before it, 2 after it) and close (3).
  int im_open_edit_transaction();
  // 0, or 0xC0000000 after an internal error.
  int im_add_change(int kind, int32_t start_x, int32_t start_y, int32_t end_x, int32_t end_y);
  // Checks the close notice and runs im_close_process when changes were
  // recorded; afterwards im_needs_full_compose says whether the view must
  // compose everything, and the view ends with im_end_transaction.
  int im_close_edit_transaction();
  int im_close_process();
  int im_compose_section();
  bool im_needs_full_compose() const;
  bool im_transaction_open() const { return (im_flags & IM_OPEN) != 0; }
  void im_end_transaction();
  // The nearest box object from (column, line): mode 0x1 forward through
  // the limit line, 0x2 backward to its start. Its index with its position,
  // 0x81000000 when none, or an error.
  int im_get_nearest_object(int32_t column, int32_t line, int32_t limit_line, int32_t* out_column,
                            int32_t* out_line, int mode);
  int find_previous_object_attribute(int32_t column, int32_t line);
  // Releases the boxes stamped in a range with their objects, their stamps
  // taken out of the document.
  int im_clear_at_objects(int32_t start_x, int32_t start_y, int32_t end_x, int32_t end_y, uint32_t flags);
  int im_release_objects(int32_t box);
  int im_release_ro_objects(int32_t first);
  // Moves the columns of the objects on a line from a column on.
  int im_shift_line_objects(int32_t line, int32_t line_delta, int32_t start_x, int32_t column_delta);
  int im_shift_box(int32_t index, int32_t line, int32_t delta);
  // Before a full compose: the store emptied and every stamp taken out of
  // the document.
  int clear_objects();
  int unstamp_document();
  // The transaction state.
  uint32_t im_flags = 0;
  int32_t im_first_x = 0, im_first_y = 0, im_last_x = 0, im_last_y = 0;
  int32_t im_line_delta = 0, im_line_count = 0;
  int32_t im_object_before = -1, im_object_after = -1, im_bias = 0;
  // Set by the view while composing must wait: a close then processes nothing.
  bool im_suspended = false;
  // Notices are passed by while set.
  bool im_ignore_notices = false;
  // The view whose notices drive the transaction (the first one told of
  // it), and the bytes after the written area on its last line, noted at
  // a write's first notice.
  const void* im_driver = nullptr;
  int32_t im_tail_bytes = 0;

  // ---- The shift and clean-up workers ----
  // Starts the shift after a section compose: the box is the first after
  // the section (below 1: none, and the y delta is ignored).
  int dop_shift_task_start(int32_t box, int32_t line_delta, int32_t y_delta);
  int dop_shift_task_wait();
  int dop_start_cleanup();
  int dop_shift_process();
  int dop_cleanup_process();
  // Stops both workers and joins them.
  void stop_workers();
  void stop_cleanup();
  bool cleanup_running() const { return (cleanup_flags.load(std::memory_order_acquire) & CLEANUP_RUNNING) != 0; }
  int32_t shift_progress_now() const { return shift_progress.load(std::memory_order_acquire); }
  int bias_in_use_count();
  // The end line of the last composed section, the shift's threshold without a box.
  int32_t last_section_end_line = 0;
  // Composed extents. A shift's new extents are taken on the views' thread
  // when it next waits for the shift (or starts another).
  int32_t composed_height = 0, composed_width = 0;
  void take_shift_extents();
  // The names of the workers' events, made on their first start.
  std::string shift_event_name, cleanup_event_name;
  // How long the shift waits for a free bias entry, and how many stalled
  // waits its waiter allows.
  uint32_t bias_wait_limit_ms = 60000;
  int stalled_wait_limit = 60;
  // The workers' clock, a tick count in milliseconds, and their pause (0:
  // yield the processor); the steady clock and a sleep unless a test sets
  // its own. Both are called from the workers' threads too.
  std::function<uint32_t()> worker_clock_ticks;
  std::function<void(uint32_t milliseconds)> worker_clock_pause;
  uint32_t worker_ticks() const;
  void worker_pause(uint32_t milliseconds) const;

  // Records. `buffer` starts with a record header; its size field says how
  // many bytes it holds.
  int get_object(int32_t index, void* buffer);
  int put_object(const void* buffer);
  int insert_object(void* buffer);
  int add_object(void* buffer, int32_t same_link);
  int reserve_object(int32_t* index, int32_t same_link);
  int get_object_header(int32_t index, ro_header_s* out);
  int release_object(int32_t index);
  int free_object(int32_t index);
  void note_changed_range(const void* record);
  // Lists the headers of the objects anchored at a document position, at
  // most *count of them; *count answers the number found.
  int get_objects_at_position(ro_header_s* out, int32_t* count, int32_t position, int32_t line);
  // The highest index in use and the number of free indices.
  int32_t object_count() const { return static_cast<int32_t>(entries.size()) - 1; }
  int32_t free_object_count() const { return static_cast<int32_t>(free_indices.size()); }
  // Empties both stores (a full recompose).
  void clear_store();

  // The render-area table.
  int ra_put_entry(const ra_entry_s* entry, int32_t* index);
  int ra_remove_entry(int32_t index);
  int ra_get_active(int32_t position, ra_entry_s* out);
  // The entry in a slot, with the running shift applied.
  int ra_get_entry(int32_t index, ra_entry_s* out);
  int get_live_object(int32_t* position, ra_entry_s* out, bool backward);
  int find_display_index(int32_t y);
  int find_object_at_point(int32_t position, int32_t line, int32_t* out_position, ra_entry_s* out);
  int build_active_index();
  int collect_ranges_from(int32_t minimum_height);
  // 1 when a sorts after b, else -1: ties keep their order.
  int ra_compare(const ra_entry_s& a, const ra_entry_s& b) const;
  int32_t ra_count() const { return static_cast<int32_t>(ra_table.size()); }
  int32_t active_count() const { return active_total; }
  int32_t sorted_count() const { return sorted_total; }
  // A copy, taken under the mutex: a running shift moves the entries.
  std::vector<ra_range_s> range_list() {
    auto_mutex hold(&lock);
    return ranges;
  }

  // The shift worker's side: the running shift and the bias table.
  void begin_shift(int32_t threshold_line, int32_t line_delta, int32_t y_delta, int32_t flow_key);
  void set_shift_progress(int32_t index) { shift_progress.store(index, std::memory_order_release); }
  void end_shift();
  bool shift_running() const { return (shift_flags.load(std::memory_order_acquire) & SHIFT_RUNNING) != 0; }
  // Takes a free bias number holding the running shift's deltas; 0 when all
  // are in use.
  int take_shift_bias();
  // Moves one index key past the running shift: its line by the line delta
  // and the record left lagging by bias `bias`, caught up when next read or
  // written. 0xC8000000 for a bad index, a record without a key or a key
  // that already lags.
  int shift_key(int32_t index, int bias);
  const shift_bias_s& shift_bias(int bias) const { return biases[static_cast<size_t>(bias & 0xFF)]; }
  const ox_entry_s& index_entry(int32_t index) const { return entries[static_cast<size_t>(index)]; }

  // Walks the box thread and reports every broken link, parent chain and
  // count through the debug output: 0, or 0x81000000 when errors were found
  // (also shown as "%d Thread Errors"); a severe read error ends it at once.
  int check_object_thread();
  // Writes the attribute words of the line boxes were last stamped into
  // back to the document (done when the stamping moves to another line,
  // at the end of a section and before the document's anchors are read).
  int stamp_flush();
  // Forgets the stamped line (the document may have changed since).
  void stamp_forget() {
    stamp_flush();
    stamp_line = -1;
  }
  // Lists the box thread, each box with its render objects, display records
  // and special items, through the debug output; a box whose index entry has
  // the reserved bit ends the listing.
  int dump_object_thread();
  // Lists the render-area table, deleted entries included, with the running
  // shift applied.
  int ra_dump_all();
  // Where the debug texts go, one line each: the diagnostic file unless set.
  std::function<void(const std::string&)> debug_output;
  // Writes one line of debug text where debug_output says.
  void debug_line(const char* line) const;
  // The box thread starts at the first box, or at the document-start box.
  int32_t first_box_ox = 0;
  // The document laid out; not owned.
  mapped_data* document = nullptr;
  int32_t document_start_ox = 1;

  // The views attached to this document's layout (at most four).
  int attach_view(compose_view* view);
  void detach_view(compose_view* view);

  // Changed y range since the last window update.
  int32_t changed_low = 0, changed_high = 0;
  bool changed_any = false;
  uint32_t state_flags = 0;
  uint32_t phase_flags = 0;
  uint32_t options = 0;
  uint32_t options2 = 0;
  std::vector<int32_t> pass_list;

  mutex lock;

 private:
  struct object_pool {
    uint32_t slot_size = 0;
    std::vector<uint8_t> bytes;
    std::vector<int32_t> free_slots;
  };

  int take_index(int32_t* index);
  int store_new_record(int32_t index, const void* buffer, int32_t same_link);
  void record_pass_write(int32_t index, const void* record);
  void pending_shift_for(int32_t index, uint32_t key, int32_t* line_delta, int32_t* y_delta, int32_t* flow_key) const;
  void apply_ra_shift(int32_t slot, ra_entry_s* entry) const;
  void reset_view_regions(const char* caller);
  uint8_t* slot_bytes(int pool, int32_t slot);

  std::vector<ox_entry_s> entries;
  std::vector<int32_t> free_indices;
  std::array<object_pool, 4> pools;

  std::atomic<uint32_t> shift_flags{0};
  std::atomic<int32_t> shift_progress{0};
  int32_t shift_threshold = 0, shift_line_delta = 0, shift_y_delta = 0, shift_flow_key = 0;
  std::array<shift_bias_s, SHIFT_BIAS_COUNT> biases{};

  std::vector<ra_entry_s> ra_table;
  std::vector<int32_t> ra_free;
  std::vector<int32_t> active;
  int32_t sorted_total = 0, active_total = 0;
  std::vector<ra_range_s> ranges;

  std::array<compose_view*, COMPOSE_VIEW_SLOTS> views{};
  int holders = 0;
  std::vector<palette_entry_s> palette_entries;
  std::vector<style_cache_s> style_cache;
  std::unordered_multimap<uint32_t, int32_t> style_by_hash;
  std::vector<font_index_s> font_index;
  std::vector<font_width_s> font_widths;
  font system_fonts;
  bool system_fonts_loaded = false;
  int load_system_fonts();
  int create_width_font(const font_spec_s& spec, win::HFONT* out);
  void release_fonts();
  // Lets go of the shared cache's images: the window's, and the entries a
  // compose without a window added, when nothing else owns them.
  void release_images();
  std::vector<int32_t> unowned_images;
  const char* palette_text_base = nullptr;

  void construct_parser_members();
  int add_palette_rule(int rule, uint32_t source_element, bool base_sheet);
  void refresh_palette_pointers();
  void clear_document_state();
  void derive_base_location();
  // The character set a document names before any META can: UTF-8 for a
  // byte-order mark, else the encoding of an XML declaration at its start.
  void derive_document_charset();
  int im_read_box(int32_t index, box_state_s* box);
  uint32_t im_element_kind(uint32_t element);
  int im_outermost_table(int32_t index, box_state_s* table);
  int im_find_start_box(int32_t* start, box_state_s* box);
  bool im_is_ancestor(int32_t ancestor, int32_t index);
  int im_find_box_after(int32_t column, int32_t line, int32_t start, int32_t parent, int32_t* after,
                        box_state_s* box);
  int im_compose_all();
  int im_link(int32_t index, int32_t to, bool next);
  int im_grow_frames(int32_t stop);
  bool index_entry_stored(int32_t index) const;
  void ra_move_columns(int32_t slot, int32_t line, int32_t delta, bool start_too);
  std::vector<std::pair<uint32_t, uint32_t>> im_kind_codes;
  int im_move_frame_ends(int32_t stop);
  box_state_s im_start{}, im_frame{};
  // The last write's area end before it, and where the text after it went.
  int32_t im_area_end_x = 0, im_area_end_y = 0;
  int32_t im_moved_from_x = 0, im_moved_from_y = 0, im_moved_to_x = 0, im_moved_to_y = 0;
  int32_t im_frame_ox = 0;
  void shift_thread_main();
  void cleanup_thread_main();
  int wait_for_free_bias();
  int shift_record(int32_t k, int* previous_bias);
  int choose_bias(int32_t line_delta, int32_t y_delta, int32_t flow_key, int previous);

  std::atomic<uint32_t> cleanup_flags{0};
  int32_t shift_base_height = 0, shift_base_width = 0;
  std::atomic<int32_t> shift_result_height{0}, shift_result_width{0};
  std::atomic<bool> shift_extents_ready{false};
  std::thread shift_thread, cleanup_thread;
  std::atomic<bool> shift_thread_done{true};
  std::thread::id shift_thread_id;
  int stalled_waits = 0;
  std::vector<int32_t> worker_list;

  // The document line last read for its anchors.
  int32_t anchor_line = -1;
  mapped_data* anchor_document = nullptr;
  std::vector<char> anchor_text;
  std::vector<uint32_t> anchor_attributes;
  int32_t anchor_size = 0;
  // The line last read for stamping boxes into the document.
  int32_t stamp_line = -1;
  std::vector<char> stamp_text;
  std::vector<uint32_t> stamp_attributes;
  int32_t stamp_size = 0;
  bool stamp_dirty = false;
  bool unstamped_anchor = false;
  int stamp_box(box_state_s* box);
  int link_previous_box(int32_t previous, int32_t next);
  int close_non_blocks_above(int found);
  int shift_box_objects(const box_state_s& box, int32_t delta);
  int pop_until_block(int found);
  uint32_t start_code(const char* name);
  int table_level_enter(const char* caller);
  void table_level_leave();
  void table_drop_ended_spans();
  int table_open_box(uint32_t element, int32_t x, int32_t y, int32_t width);
  int table_find_open(uint32_t part) const;
  int table_find_open_cell() const;
  int table_pop_to(int32_t at, uint32_t flag_open);
  int table_find_entry(const table_data_s& table, int32_t column, int32_t span) const;
  int table_set_cell_height(int32_t box, int32_t height);
  int table_move_cell(int32_t box, int32_t dy);
  int table_move_closed_row(const box_state_s& row, int32_t dy, int32_t grow);
  int table_grow_cell(int32_t box, int32_t growth, uint8_t valign);
  int table_grow_spanned_rows(table_rowspan_s* span, int32_t deficit);
  void table_debug(const char* format);

  // The section loop's and the element dispatch's helpers.
  int section_entity();
  int section_white_space();
  int section_word();
  int section_progress();
  void section_drop_tables();
  int section_abandon(int result);
  bool table_allows_composing() const;
  int element_properties(uint32_t start);
  int element_head(uint32_t start, bool end_tag, bool* done);
  int element_close(uint32_t start);
  int element_actions(uint32_t start, dispatch_request_s* request, bool* done);
  int element_open(uint32_t start, const dispatch_request_s& request);
  int element_skip(uint32_t start);
  int element_line_break();
  int element_table_open();
  int element_table_close();
  int element_list_request(uint32_t start, const dispatch_request_s& request);
  // The stack index of the nearest list container below `from`, -1 none.
  int list_container_below(int32_t from) const;
  void list_level_refresh();
  uint32_t dispatch_code(int name);
  void dispatch_codes_load();
  int r_pseudo_tag();
};
