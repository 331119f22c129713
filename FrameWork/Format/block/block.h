// `block`: the element editing tool for blocks (paragraphs, headings,
// divisions, list items, table cells), with the module-wide reflow settings
// `html_format_s` and its twenty reflow layouts, the settings text of the
// section "HTML Block Options", and the block dialogs' pages.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FrameWork/Format/tools/element_tool.h"
#include "FrameWork/Support/strings/text_find.h"
#include "FrameWork/Support/ui/dialog_page.h"

class html_element;
class html_li;
struct edit_area_s;
class html_style;
class xStringPool;
struct edx_select_s;
struct list_item_entry_s;
struct list_style_s;

// One reflow layout: its 48 bytes are saved as they are (little-endian).
struct html_set_s {
  int32_t key;           // function id of its quick key, 0 for none
  char description[16];  // NUL-terminated, at most 15 characters
  uint32_t first_indent;
  uint32_t gutter;  // -1: the record's gutter_space
  uint32_t left_indent;
  uint32_t width;         // -1: the record's width
  uint32_t space_before;  // -1: the record's space_before
  uint32_t space_after;   // -1: the record's space_after
  int32_t justify;        // -1: the record's full_justify
};
static_assert(sizeof(html_set_s) == 48, "a reflow layout is saved as 48 bytes");

constexpr int HTML_FORMAT_LAYOUTS = 20;
constexpr int HTML_FORMAT_LIST_SIZE = HTML_FORMAT_LAYOUTS * static_cast<int>(sizeof(html_set_s));

// The reflow settings record.
struct html_format_s {
  uint32_t auto_indent;
  uint32_t width;
  uint32_t space_before;
  uint32_t space_after;
  uint32_t gutter_space;
  int32_t full_justify;
  uint32_t specified_first;
  uint32_t specified_left;
  html_set_s layouts[HTML_FORMAT_LAYOUTS];
};

namespace format {
constexpr char BLOCK_OPTIONS_SECTION[] = "HTML Block Options";
// The module's own record (set to its defaults on first use).
html_format_s& block_format();
// "Ctrl+%d", "Alt+%d" or "" for a layout's key.
void layout_key_text(int key, char* out, int size);
}  // namespace format

// One collected block.
struct block_record_s {
  uint32_t token;
  int32_t kind;  // 1 block start tag, 2 block closing tag, 0 other
  int32_t detail;
  int32_t start_x, start_y, end_x, end_y;
};

// A recognised hanging table.
struct hang_cell_s {
  int32_t tag[4];  // start tag area: start column, line, end column, line
  int32_t content_start[2];
  int32_t content_end[2];
  int32_t closing[4];
  uint32_t width;  // -1: none
  int16_t changed;
  int16_t words;
  int16_t spaces;
};
struct hang_layout_s {
  int32_t table_start[2];
  int32_t table_end[2];
  hang_cell_s cells[3];
};

class block : public element_tool {
 public:
  block();
  ~block() override;

  // ---- Settings (block_format.cpp) ----
  static int set_format_defaults(html_format_s* record);
  static int initialize_format_props(html_format_s* record);
  static int set_html_options(const char* text, html_format_s* record = nullptr);
  static int get_html_options(xStringPool* pool, html_format_s* record = nullptr);
  int html_block_options_dialog(html_format_s* record = nullptr);

  // ---- Property dialogs (block_dialogs.cpp) ----
  int block_properties(edit_data_exchange* given);
  int block_spacing(edit_data_exchange* given);
  int block_background(edit_data_exchange* given);
  int block_borders(edit_data_exchange* given);

  // ---- Steps, alignment and breaks (block_steps.cpp) ----
  int block_spacing_change(edit_data_exchange* given, int function);
  int first_indent_change(edit_data_exchange* given, int function);
  int indent_change(edit_data_exchange* given, int function);
  int set_block_align(edit_data_exchange* given, int alignment);
  int block_align_popup(const win::POINT* point);
  int block_spacing_popup(const win::POINT* point);
  int preformat_popup(const win::POINT* point);
  int break_insert(edit_data_exchange* given);
  int break_properties(edit_data_exchange* given);
  int preformat_create(edit_data_exchange* given);
  int preformat_delete(edit_data_exchange*) { return 0; }
  int preformat_properties(edit_data_exchange*) { return 0; }
  int block_insert(edit_data_exchange* given);

  // ---- Paragraph reflow (block_reflow.cpp) ----
  int reflow_popup(const win::POINT* point);
  int reflow_custom(edit_data_exchange* given, int function);
  int reflow_roll(edit_data_exchange* given, int mode);
  int normalize_html_set(html_set_s* set);
  int find_paragragh_end_points(int* start_line, int* end_line);
  int find_paragraghs(int* start_line, int* end_line);
  int reflow_paragraph(xStringPool* pool, html_set_s* set, int start_line, int end_line);

  // One paragraph by its lines: the first, the column it starts at on that
  // line (0 unless other text stands before its start tag there), the line
  // after it and a zero word.
  struct paragraph_range_s {
    int32_t start_line, start_column, end_line, zero_2;
  };
  std::vector<paragraph_range_s> paragraph_ranges;
  // The font of the paragraph being reflowed.
  struct paragraph_font_s {
    char family[128];
    uint32_t size, weight, style;
    char color[64];
    uint32_t line_height, letter_spacing, word_spacing;
  };
  paragraph_font_s paragraph_font{};
  // The tags a reflow has coded, each by what it is made of (the tag's
  // place, the paragraph's font and the layout) with its text: the
  // paragraphs of a selection mostly share them.
  std::vector<std::pair<std::string, std::string>> coded_tags;

  // ---- Lists (block_lists.cpp) ----
  int list_popup(const win::POINT* point, int function);
  int list_insert(edit_data_exchange* given, int function);
  // The item lines of an inserted list appended to `text`: `items` empty
  // items, or one per name when names are given.
  int list_insert_create_items(std::string* text, const std::vector<std::string>* names, int items);
  int list_item_properties(edit_data_exchange* given);
  // An enclosing list: its element and the area of its start tag.
  struct list_record_s {
    uint32_t token;
    int32_t start_x, start_y, end_x, end_y;
  };
  int list_properties(edit_data_exchange* given);
  // Which of several enclosing lists (outermost first): its index, or the
  // cancel.
  int list_stack_query(const std::vector<list_record_s>& lists);
  int find_list_end(const edit_area_s& tag, uint32_t token, edit_area_s* closing);
  int create_item_array(std::vector<edit_area_s>* items, html_li* item);
  int append_item_record(html_li* item, int records);
  // The item around a position, from its LI start tag to the end of its
  // closing tag (or of what it holds when it ends implicitly): 0, ERROR_EOD
  // or a parser error.
  int find_item_end_points(int x, int y, edit_area_s* area);

  // ---- Lists to paragraphs or tables (block_list_text.cpp) ----
  // Converts the list at the caret: flag 0 paragraphs, 1 tables.
  int list_to_text(edit_data_exchange* given, int flag);
  // The outermost list around the caret mapped into entries; `area` from
  // its start tag to the end of its closing tag. 0, LIST_MAP_NO_LIST,
  // LIST_MAP_STRAY_TEXT, LIST_MAP_TOO_DEEP or a passed-on error.
  static constexpr int LIST_MAP_NO_LIST = static_cast<int>(0x80000001u);
  static constexpr int LIST_MAP_STRAY_TEXT = static_cast<int>(0x80000002u);
  static constexpr int LIST_MAP_TOO_DEEP = static_cast<int>(0x80000003u);
  // Levels of nesting a mapping takes (the level table has one more).
  static constexpr int LIST_MAP_DEEPEST = 31;
  int list_map_list(std::vector<list_item_entry_s>* entries, edit_area_s* area);
  int list_map_list_entry(list_item_entry_s* entry);
  int list_make_para(const list_item_entry_s& entry, std::string* out);
  int list_make_table(const list_item_entry_s& entry, std::string* out);
  static int list_make_text_item(int type, int number, char* buffer);
  int list_map_get_style(list_style_s* style);
  int list_map_set_style(const list_style_s& style);
  int list_map_list_dump(const std::vector<list_item_entry_s>& entries);
  // The items' texts; 0 is "--" so that text index 0 names none.
  std::vector<std::string> list_texts;
  uint32_t list_body_font_size = 0xFFFFFFFFu;

  // ---- Block to table (block_table.cpp) ----
  int block_to_table(edit_data_exchange* given);

  const block_record_s* block_entry(int index) { return static_cast<block_record_s*>(record(index)); }

  // Collecting (block_collect.cpp): 0, ERROR_CANCEL after a message,
  // ERROR_CONDITION after an internal error, or a passed-on error.
  int create_block_array(bool cells_allowed);
  int append_block_region(const edx_select_s* range, bool cells_allowed);
  int append_block_record(int block_kind);
  // From the parser's position: 0 at a closing block tag, ERROR_EOD at the
  // start of another block or the document's end, or a parser error.
  int find_block_end_point();
  // The hanging table around the caret: 0, ERROR_EOD, ERROR_SYNTAX or a
  // parser error; the parser's position is restored.
  int map_hang_para(int x, int y, hang_layout_s* layout);

  html_format_s* format;
  int merge_count = 0;

 protected:
  void fill_record(void* entry) override;

 private:
  int setup(edit_data_exchange* given);
  int collect_at_caret(bool cells_allowed);
  // The loop every property command ends with: each kind 1 record's tag
  // read again, merged with the property object and written back.
  int write_every_block(const char* operation, bool open_transaction, bool change_token, int* unclosed);
  int reread_record(const block_record_s* entry, const char* operation);
  int close_and_update(int loop_result);
  int indent_change_for_table_hang(hang_layout_s* layout, int function);
  // The first indent (which 0) or left indent (1) of every block stepped.
  int step_blocks(edit_data_exchange* given, const char* operation, int function, int which);
  // Reflow helpers.
  int load_paragragh_body(int start_line, int end_line, int start_column = 0);
  // Where the paragraph loaded last ends: just past its closing tag, or -1
  // for a paragraph of plain lines (which ends with its last line).
  int loaded_end_x = -1, loaded_end_y = -1;
  // The region a reflowed paragraph's new text replaces: the paragraph from
  // its start to its closing tag; text before its start or after its end on
  // the same lines stays there. `text` loses its line end when the
  // paragraph's last line goes on past it.
  edit_area_s reflow_region(int start_line, int start_column, int end_line, std::string_view* text);
  int load_paragragh_body_text(int start_line, int end_line);
  int load_paragragh_body_hang();
  int code_buffer(xStringPool* pool, const html_set_s* set);
  int code_hang_line_a(xStringPool* pool, const html_set_s* set);
  int code_hang_line_b(xStringPool* pool, const html_set_s* set);
  int code_cells(xStringPool* pool, const html_set_s* set, bool right_gutter);
  int get_default_font_size(uint32_t* size);
  int reflow_ranges(const html_set_s& set, bool linear);
  int find_paragraphs_for_command();
  void clear_paragraph_font();
  int block_to_table_open(html_style* style, xStringPool* pool, struct btt_style_s* record);
  int block_to_table_create_row(html_style* style, xStringPool* pool, struct btt_style_s* record);
  int block_to_table_close(xStringPool* pool, struct btt_style_s* record);
  std::unique_ptr<html_style> style_buffer;
  std::unique_ptr<html_element> owned_properties;
  block_record_s pending{};
  int pending_kind = 0;
};

// ---- Lists to paragraphs or tables ----

// The indent, spacing and font of a list level or item (-1: default, texts
// empty when not set).
struct list_style_s {
  uint32_t left, top, bottom;
  char family[128];
  char color[64];
  uint32_t size, style, weight;
};

// One mapped item.
struct list_item_entry_s {
  uint32_t element;   // LI, DT or DD
  int32_t start[2];   // column and line of its start tag
  int32_t end[2];     // where its text ended
  int32_t reserved;
  int32_t number;     // within its list
  int32_t numbering;  // list-style-type keyword index, 0 implied
  int32_t text;       // into block::list_texts, 0 for none
  list_style_s style;
};

// ---- Pages ----

class block_reflow_page : public dialog_page {
 public:
  explicit block_reflow_page(const html_format_s& record, bool standalone);
  int load() override;
  int action() override;
  int validate() override;
  int wrapup() override;
  static int delete_page(dialog_page* page);

  html_format_s record;
  int layout_index = -1;
  bool standalone;

  int read_general();
  int read_editor(int index);
  void show_layout(int index);
  void fill_list();
};

class block_props_page : public dialog_page {
 public:
  block_props_page();
  ~block_props_page() override;
  int load() override;
  int action() override;
  int validate() override;
  // text-align, text-indent, margin-top, -right, -bottom, -left,
  // break-before, break-inside, break-after.
  uint32_t values[9];
  char css_class[128];
  mapped_data* document = nullptr;
  int block_count = 1;

 private:
  void show_alignment();
};

class block_spacing_page : public dialog_page {
 public:
  block_spacing_page();
  int load() override;
  int validate() override;
  html_element* element = nullptr;
  int block_count = 1;
};

class break_page : public dialog_page {
 public:
  break_page();
  int load() override;
  int validate() override;
  int choice = 0;
};

// Block to table: the width sets (hang by, left, gutter, right; -1 not
// set) of its two modes, kept for the process.
struct btt_settings_s {
  int32_t mode;    // 0 "As Summary Paragraph", 1 "As Structured Heading"
  int32_t repeat;  // set: the stored values are used without a dialog
  uint32_t summary[4];
  uint32_t heading[4];
};
namespace format {
btt_settings_s& block_to_table_settings();
}

class block_table_page : public dialog_page {
 public:
  block_table_page(const btt_settings_s& settings, int blocks);
  int load() override;
  int action() override;
  int validate() override;
  btt_settings_s settings;
  int block_count;
  int shown_mode;

 private:
  int read_widths(uint32_t* widths);
  void show_widths(int mode);
};

// ---- List pages ----

// The insert page's values: the function id, START (-1 none), the
// list-style-type word (-1 none) and the number of items.
struct list_insert_values_s {
  int function;
  int start;
  uint32_t style;
  int items;
};

class list_insert_page : public dialog_page {
 public:
  explicit list_insert_page(const list_insert_values_s& values);
  int load() override;
  int validate() override;
  static constexpr int ITEMS_MINIMUM = 1, ITEMS_MAXIMUM = 1024;
  static bool items_in_range(int items) { return items >= ITEMS_MINIMUM && items <= ITEMS_MAXIMUM; }
  list_insert_values_s values;
};

class item_props_page : public dialog_page {
 public:
  item_props_page();
  int load() override;
  int validate() override;
  char list_type[64] = "", level[64] = "", sequence[64] = "";
  uint32_t type_override = 0xFFFFFFFFu;   // -2 mixed: left unchanged
  uint32_t value_override = 0xFFFFFFFFu;  // -2 mixed: left unchanged
};

// The list page's values: element token (OL or UL), START, list-style-type,
// margin-top, -right, -bottom, -left (-1 default).
class list_props_page_a : public dialog_page {
 public:
  explicit list_props_page_a(const uint32_t* given);
  int load() override;
  int action() override;
  int validate() override;
  uint32_t values[7];

 private:
  void fill_types(bool ordered, uint32_t style);
};

// The choice among nested lists: one line per list, outermost first.
class list_stack_page : public dialog_page {
 public:
  list_stack_page(const std::vector<block::list_record_s>& lists, block* tool);
  int load() override;
  int action() override;
  int validate() override;
  std::vector<block::list_record_s> lists;
  block* tool;
  int chosen = -1;
};
