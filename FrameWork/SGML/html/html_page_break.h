// `html_page_break`: the page breaks of an HTML document. A break is written
// as a comment-coded Page field around the footer of the page that ends and
// the header of the page that begins. This holds the break record and the
// writing of its field text; finding, reading and renumbering breaks build
// on the same object.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/strings/text_find.h"

class csvString;
class dtd;
class mapped_data;
class mem_object;
class progress;
class sgml_access;
class sgml_element;
class xStringPool;
namespace xString {
struct css_simple_s;
}

// One border of a header or footer style.
struct hpb_border_s {
  char color[64];  // a colour name or "#RRGGBB"; empty: none
  uint32_t style;  // border-style keyword word; 0 or -1: none given
  uint32_t width;
};

// The text style of a header or footer block or of one of its cells.
struct hpb_style_s {
  char font_family[128];
  uint32_t font_size;  // -1: default
  int32_t bold;
  int32_t italic;
  uint32_t padding_top, padding_right, padding_bottom, padding_left;
  hpb_border_s borders[4];  // top, right, bottom, left
  char background_color[64];
};

// Layout codes of a header or footer.
constexpr int HPB_FORMAT_CENTER = 0;
constexpr int HPB_FORMAT_LEFT = 1;
constexpr int HPB_FORMAT_RIGHT = 2;
constexpr int HPB_FORMAT_LEFT_RIGHT = 3;
constexpr int HPB_FORMAT_THREE = 4;
constexpr int HPB_FORMAT_FREE = 5;

// One header or footer.
struct hpb_group_s {
  hpb_style_s style_default;
  hpb_style_s style_left;
  hpb_style_s style_center;
  hpb_style_s style_right;
  int32_t format;
  char* text_free;
  char* text_a;
  char* text_b;
  char* text_c;
  uint32_t space;  // before a footer, after a header
};

// The properties of one page break.
struct hpb_entry_s {
  int32_t first_flag;
  int32_t last_flag;
  int32_t sequence;
  char section[64];
  int32_t sns_flag;
  int32_t spb_flag;
  int32_t sbb_flag;
  int32_t page_no;
  hpb_group_s footer;
  hpb_group_s header;
};

// A break record with the room for its eight texts: the area begins with
// "--" and the text pointers point into it. Allocated zero-filled.
constexpr int HPB_TEXT_AREA_SIZE = 8192;
struct hpb_entry_p_s : hpb_entry_s {
  char text_area[HPB_TEXT_AREA_SIZE];
};

// Kinds of get_page_break_type.
constexpr int HPB_KIND_NONE = 0;
constexpr int HPB_KIND_PAGE_FIELD = 1;
constexpr int HPB_KIND_PAGE_CAPTION = 2;
constexpr int HPB_KIND_LEGACY_GROUP = 3;
constexpr int HPB_KIND_CSS_BEFORE = 0x1004;
constexpr int HPB_KIND_CSS_AFTER = 0x2004;
constexpr int HPB_KIND_CSS_INSIDE = 0x4004;

// Results of reading a Page field: the first item, the field, its name;
// then per block (footer, header) the DIV read, a DIV, the free-form end,
// the first item, other items, a cell and the step after a cell.
constexpr int HPB_READ_FIRST_ITEM = static_cast<int>(0x84000001u);
constexpr int HPB_READ_NOT_FIELD = static_cast<int>(0x84000002u);
constexpr int HPB_READ_NOT_PAGE = static_cast<int>(0x84000003u);
constexpr int HPB_READ_FOOTER_BASE = static_cast<int>(0x84000004u);
constexpr int HPB_READ_HEADER_BASE = static_cast<int>(0x8400000Bu);

// One break of a page map, in document order.
struct hpb_map_entry_s {
  int32_t s_x, s_y;  // start of the break
  int32_t e_x, e_y;  // after its closing tag or closing comment
  int32_t page_no;   // -1 for CSS and legacy breaks until renumbered
  uint32_t kind;     // get_page_break_type's kind and the flags below
  hpb_entry_p_s* props;
  int32_t owns_props;
  int32_t read_result;
};

// Flags of a map entry's kind.
constexpr uint32_t HPB_MAP_KIND_MASK = 0xFFFF;
constexpr uint32_t HPB_MAP_NEW_SECTION = 0x10000;
constexpr uint32_t HPB_MAP_SPB = 0x20000;
constexpr uint32_t HPB_MAP_SBB = 0x40000;
// Options and results of map_pages.
constexpr uint32_t HPB_MAP_READ_PROPERTIES = 0x1;
constexpr int HPB_MAP_SOFT_READ_ERROR = 0x1;
constexpr int HPB_MAP_CUT_SHORT = 0x100;
// The legacy group walker's stop at a nested group.
constexpr int HPB_LEGACY_NESTED = static_cast<int>(0x80000001u);

// The result of a renumbering.
struct hpb_renumber_s {
  int32_t sequences_changed;
  int32_t page_numbers_written;
};

// The settings section of the default header and footer.
constexpr char HPB_DEFAULT_SECTION[] = "Page Break Default";
// What the settings hold of a free-form block and of one cell.
constexpr int HPB_DEFAULT_FREE_SIZE = 2048;
constexpr int HPB_DEFAULT_CELL_SIZE = 512;
// The one-line text form of a style: 22 quoted fields.
constexpr int HPB_STYLE_TEXT_SIZE = 1024;

// Bits of html_page_break::flags.
constexpr uint32_t HPB_OWN_ACCESS = 0x1;
constexpr uint32_t HPB_FREE_FORM = 0x1000;

// Page-field texts are at most this long.
constexpr int HPB_TEXT_SIZE = 0xFFFFF;

class html_page_break {
 public:
  html_page_break();
  ~html_page_break();
  html_page_break(const html_page_break&) = delete;
  html_page_break& operator=(const html_page_break&) = delete;

  // 1 when the pointer is a page-break object by its size and name stamps.
  static int is_valid_class(const html_page_break* object);

  // An owned bundle with the default DTD when none is attached, set up over
  // the whole document with comments read as items.
  int set_mapped_data(mapped_data* document);
  // Null: an owned default HTML DTD.
  int set_dtd(dtd* vocabulary);
  // The bundle becomes the caller's (not owned); an owned one is deleted.
  int set_sgml_access(sgml_access* bundle);
  // An owned bundle with the built-in DTD of that kind.
  int set_up_local_sgml(int dtd_kind);
  int release_local_parse_resources();
  sgml_access* get_sgml_access() const { return access; }

  // ---- Classification and areas ----
  // The kind of break of a text (null: the parser's current item).
  int get_page_break_type(const char* text);
  // 1 for a break keyword: Always, Left, Page, Recto, Right, Verso.
  static int is_css_page_break(uint32_t value);
  // The whole break at the parser position: 1 for a Page field or legacy
  // group, the kind for any other item; on error the position is kept.
  int get_page_break_area(edit_area_s* area, int reserved = 0);

  // ---- Reading and writing ----
  // Reads the Page field in the area into the record (texts in its area).
  int read_break_string(edit_area_s* area, hpb_entry_p_s* record);
  // An empty text for each of the record's eight texts that is null.
  int read_break_correct_nulls(xStringPool* pool, hpb_entry_p_s* record);
  // The Page field text of a record (null: the current entry) into out of
  // size bytes; ERROR_OVERFLOW (out empty) when it does not fit.
  int create_break_string(const hpb_entry_s* record, char* out, int size);
  // The same break without the field comments.
  int create_non_field_break_string(const hpb_entry_s* record, char* out, int size, int css2);
  // Only the breaking paragraph (nothing for a first or last break).
  int create_non_page_break_string(const hpb_entry_s* record, char* out, int size, int css2);

  // ---- Styles, defaults and merged records (html_page_break_style.cpp) ----
  static int html_pba_style_default(hpb_style_s* style);
  // The four styles of a group; its layout, texts and space stay.
  static int html_pba_group_default(hpb_group_s* group);
  // The 22-field text form of a style into out of size bytes.
  static int html_pba_style_to_string(const hpb_style_s* style, char* out, int size);
  static int html_pba_border_to_string(const hpb_border_s* border, std::string* out);
  // Parses the text form; the style is unchanged on any error.
  static int html_pba_string_to_style(const char* text, hpb_style_s* style);
  static int html_pba_string_to_border(csvString* reader, hpb_border_s* border);
  // Fills a record from the settings (null or empty names: the default
  // settings file, HPB_DEFAULT_SECTION). With a pool the texts go into it;
  // without one into the buffers the record's text pointers address, which
  // hold free_size and cell_size bytes.
  int html_pba_load_default(hpb_entry_s* record, int reserved, xStringPool* pool, const char* section,
                            const char* file, int free_size = 0, int cell_size = 0);
  int html_pba_write(const hpb_entry_s* record, const char* section, const char* file);
  // A simple declaration record as a page style; ERROR_SYNTAX with the
  // properties a page style cannot hold named in message (256 bytes).
  static int css_simple_to_page_style(const xString::css_simple_s* css, hpb_style_s* style, char* message);
  // Marks what differs as mixed ("(mixed)" texts, -2 numbers).
  static int map_aggregate_style(hpb_style_s* merged, const hpb_style_s* other);
  static int map_aggregate_style(hpb_border_s* merged, const hpb_border_s* other);
  // 0 when the two HTML texts hold the same tokens (the text after a field
  // comment not compared), else ERROR_EOD.
  static int map_compare_html(const char* a, const char* b);
  // An edited (perhaps merged) record onto a break's record: what reads as
  // mixed stays as the break had it.
  int apply_to_break(hpb_entry_p_s* record, const hpb_entry_s* edited);
  static int apply_to_break_style(hpb_group_s* target, const hpb_group_s* edited);
  static int apply_to_break_style(hpb_style_s* target, const hpb_style_s* edited);
  static int apply_to_break_style(hpb_border_s* target, const hpb_border_s* edited);

  // ---- The page map and renumbering (html_page_break_map.cpp) ----
  // One entry per break of the document (option 1: read each Page field's
  // properties). Flags HPB_MAP_CUT_SHORT and HPB_MAP_SOFT_READ_ERROR, or a
  // severe error. A null map below is the current one, the last built.
  int map_pages(mem_object* map, uint32_t options);
  int map_release_resources(mem_object* map);
  int map_release_resource(int index, mem_object* map);
  int map_set_page_resource(const hpb_entry_s* record, int index, mem_object* map);
  int map_merge_page_resource(const hpb_entry_s* record, int index, mem_object* map);
  int map_find_caret_index(int x, int y, int* index, mem_object* map);
  int map_find_section_end_points(int index, int* first, int* end, mem_object* map);
  int map_renumber_map_pages(mem_object* map);
  int map_aggregate_page_data(hpb_entry_p_s* merged, mem_object* map);
  // Walks a legacy DIV group from its opening DIV (record zero-filled).
  int map_pages_formavex_break(hpb_entry_s* record);
  // 0-6 in the list "PGBRK", "FTR", "GLFTR", "PN", "HDR", "GLHDR", "LIST".
  static int map_pages_get_formavex_id_type(const char* id);
  // Rewrites Sequence values and page-number fields in the document.
  int renumber_pages(hpb_renumber_s* result);
  mem_object* get_current_map() const { return current_map; }

  // The entry written when no record is given; all zero at construction.
  hpb_entry_s current{};
  uint32_t flags = 0;
  // Attached by callers; owned (deleted with the object).
  progress* progress_window = nullptr;
  // Set by a creator that made the document for this object; not read here.
  int owns_document = 0;
  mapped_data* created_document = nullptr;

 private:
  int write_block(const hpb_group_s* group, bool header, bool page_break, bool free_text, std::string* out);
  int write_breaking_paragraph(int css2, std::string* out);
  int code_segment(const hpb_group_s* group, std::string* out);
  int add_style_properties(sgml_element* record, const hpb_style_s* style);
  int append_tag(std::string* out);
  int finish_text(const std::string& text, char* out, int size);
  int ensure_access();

  // Reading (html_page_break_read.cpp).
  int read_break_string(xStringPool* pool, edit_area_s* area, hpb_entry_p_s* record);
  int read_break_block(xStringPool* pool, hpb_group_s* group, bool header, int base);
  int read_break_style(hpb_style_s* style);
  int read_break_font_style(hpb_style_s* style);
  int read_break_cell(std::string* text, int* ended_by);
  int next_tag(char* buffer, int size);
  int legacy_group_area(edit_area_s* area);
  int page_field_area(edit_area_s* area);

  // The page map (html_page_break_map.cpp).
  int copy_page_resource(const hpb_entry_s* record, int index, mem_object* map, const char* name);
  int renumber_report_progress(int line, int* shown);
  mem_object* current_map = nullptr;

  uint32_t size_stamp = sizeof(html_page_break);
  char name_stamp[20] = "html_page_break";
  sgml_access* access = nullptr;
  dtd* own_dtd = nullptr;
  mapped_data* document = nullptr;
  int line_count = 0;
};

// Sets up the record's text area as a pool ("--" first) for its texts.
int hpb_text_area_pool(hpb_entry_p_s* record, xStringPool* pool);
