// The HTML context scanner `html_file_scan`: walks a document (or a range of
// one) with the SGML tokenizer and keeps a stack of the elements and text
// runs open at the current position, each with its computed CSS properties
// and table and list counters. After a scan the stack tells where a position
// lies; it also gives the tags to close and reopen around an insertion, and
// on request pools of ids and names, class names and referenced files.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_field.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/css/css_props.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/text_find.h"

class dtd;
class edit_data_exchange;
class mapped_data;
class progress;
class sgml_access;

// Control flags (ORed by set_control_flags, cleared only by close).
constexpr uint32_t HFS_OWN_DOCUMENT = 0x1000000u;
constexpr uint32_t HFS_OWN_ACCESS = 0x2000000u;
constexpr uint32_t HFS_SILENT = 0x4000000u;

// Scan flags: requests set before a scan, results ORed in by it.
constexpr uint32_t HFS_COLLECT_NAMES = 0x3u;  // either bit asks for ids and names
constexpr uint32_t HFS_COLLECT_CLASSES = 0x4u;
constexpr uint32_t HFS_COLLECT_OBJECTS = 0x8u;
// Request: the entries go without their drawn properties (a scan for the
// open elements, the names or the summary alone), which spares copying
// them for every tag; get_context_style then has none to give.
constexpr uint32_t HFS_NO_PROPERTIES = 0x10u;
constexpr uint32_t HFS_IRREGULAR = 0x100000u;
constexpr uint32_t HFS_ENDS_IN_ENTITY = 0x200000u;
constexpr uint32_t HFS_ENDS_IN_TAG = 0x400000u;
// Result: a page break was passed: a start tag whose own style breaks the
// page before its element, an empty element whose style breaks after it,
// the end tag of an element whose style breaks after it, or the start of a
// Page field. Cleared only by setting the scan flags.
constexpr uint32_t HFS_PAGE_BREAK = 0x800000u;

// Entry kinds (e_type without the content bits); the class bits are
// e_type & CFS_CLASS_MASK.
constexpr uint32_t CFS_TEXT = 0x0u;
constexpr uint32_t CFS_INLINE = 0x10001u;
constexpr uint32_t CFS_PARAGRAPH = 0x20002u;
constexpr uint32_t CFS_BLOCK = 0x40003u;
constexpr uint32_t CFS_CONTAINER = 0x80004u;
constexpr uint32_t CFS_HEAD_LEVEL = 0x100005u;
constexpr uint32_t CFS_BODY = 0x200006u;
constexpr uint32_t CFS_PAGE_FIELD = 0x4000007u;
constexpr uint32_t CFS_SEQUENCE_FIELD = 0x8000008u;
constexpr uint32_t CFS_CLASS_MASK = 0xFFF0000u;
// Content bits: text or an object met inside; text held directly.
constexpr uint32_t CFS_HAS_CONTENT = 0x40000000u;
constexpr uint32_t CFS_HAS_PCDATA = 0x20000000u;
constexpr uint32_t CFS_KIND_MASK = ~(CFS_HAS_CONTENT | CFS_HAS_PCDATA);

// The element code of a text run.
constexpr uint32_t CFS_TEXT_TOKEN = 0x10000000u;

// Presence words, in order.
enum cfs_presence_word : int {
  CFS_P_STRUCTURE,
  CFS_P_BLOCKS,
  CFS_P_LISTS,
  CFS_P_TABLES,
  CFS_P_INLINE_STARTS,
  CFS_P_INLINE_ENDS,
  CFS_P_OBJECTS,
  CFS_P_EDITS,
  CFS_P_FORMS,
  CFS_P_FIELDS,
  CFS_P_WORDS
};

// Tag positions kept, in order.
enum cfs_tag_position : int { CFS_TAG_HTML, CFS_TAG_HTML_END, CFS_TAG_BODY, CFS_TAG_BODY_END, CFS_TAG_HEAD,
                              CFS_TAG_HEAD_END, CFS_TAG_POSITIONS };

// Flags of stack_get_tag and get_splice_strings.
constexpr uint32_t HFS_TAG_NO_TEXT_INDENT = 0x1u;
constexpr uint32_t HFS_TAG_RAW = 0x2u;

// Each splice text holds this many bytes with its NUL.
constexpr int HFS_SPLICE_TEXT_SIZE = 2048;

// Flags of object_get_index: any low bit sorts by name; 0x40 descending.
constexpr uint32_t HFS_SORT_MASK = 0xFu;
constexpr uint32_t HFS_SORT_DESCENDING = 0x40u;

// One stack entry; always copied whole.
struct cfs_stack_s {
  uint32_t element_token;
  uint32_t reserved;
  uint32_t e_type;
  int32_t s_x, s_y;
  int32_t e_x, e_y;
  int32_t d_cnt;
  int32_t s_pos;
  int32_t i_no;
  uint32_t l_type;
  int32_t t_no;
  int32_t t_tl;
  int32_t t_r_no;
  int32_t t_c_no;
  int32_t t_c_pos;
  int32_t t_c_span;
  css_props_s props;
  int32_t c_i1, c_i2, c_d1, c_d2;
};

// One record of the name, class and object pools.
struct cfs_name_s {
  char* name;  // into the scanner's string pool
  int32_t x, y;
  uint32_t element_token;
  uint32_t attribute_token;
  uint32_t c_flags;
  uint32_t reserved;
};
static_assert(sizeof(cfs_name_s) == 32);

class html_file_scan {
 public:
  html_file_scan();
  ~html_file_scan();
  html_file_scan(const html_file_scan&) = delete;
  html_file_scan& operator=(const html_file_scan&) = delete;

  static int is_valid_class(const html_file_scan* scan);

  // ---- Set-up and binding ----
  int set_file(const char* path);
  int set_mapped_data(mapped_data* document);
  int set_sgml_access(sgml_access* access);
  int set_edit_data_exchange(edit_data_exchange* exchange);
  int set_data_range(int x1, int y1, int x2, int y2);
  int set_end_point(int x, int y);
  int set_scan_flags(int flags) {
    scan_flags = static_cast<uint32_t>(flags);
    return 0;
  }
  uint32_t get_scan_flags() const { return scan_flags; }
  uint32_t set_control_flags(uint32_t flags) { return control_flags |= flags; }
  uint32_t get_control_flags() const { return control_flags; }
  int set_progress_display(progress* window, const char* text);
  int set_progress_display(progress* window, int base, int total);
  int close(int reset_too);
  int reset();
  int is_setup() const { return access ? 1 : 0; }
  dtd* get_dtd() const;
  mapped_data* get_mapped_data() const { return document; }
  progress* get_progress_display() const { return progress_window; }
  sgml_access* get_sgml_access() const { return access; }
  int inline_css_adjust() { return 0; }

  // ---- Scanning ----
  int scan_section();
  int scan_section(const edit_area_s* area);
  int scan_section(int x1, int y1, int x2, int y2);
  int process_element();
  int pull_css_stack_data(cfs_stack_s* entry);
  int add_style_data(cfs_stack_s* entry);

  // ---- Stack operations (indexes from the bottom, 0) ----
  int stack_push(const cfs_stack_s* entry);
  int stack_pop(uint32_t code, uint32_t* classes = nullptr);
  int stack_find_element(int* index, uint32_t* classes, uint32_t code);
  int stack_pop_fragile(uint32_t code);
  int stack_pop_soft_element(uint32_t code);
  int stack_find_parent_element(int* index, int from);
  int stack_find_type(int* index, uint32_t mask);
  int stack_find_table(int* index);
  int stack_find_row(int* index);
  int stack_find_cell(int* index);
  int stack_find_style(char* family, int size);
  int stack_find_style(uint32_t* font_size);
  int stack_get_position(int top_index) const;
  int is_stack_empty() const { return stack_count() == 0 ? 1 : 0; }
  int stack_set_position(int count);
  int stack_adjust_position(int delta);
  int stack_get_tag(int index, char* out, int size, uint32_t flags);
  int stack_dump();
  // Open elements and text runs the stack holds at most (an entry is near
  // 3 KB): deeper nesting ends a scan with ERROR_OVERFLOW, so that tag soup
  // cannot make the stack thousands of times the size of the document.
  static constexpr int max_stack_entries = 8192;
  // The entry at an index (null when out of range) and the entry count.
  cfs_stack_s* stack_entry(int index);
  int stack_count() const { return stack.acd.used; }

  // ---- Queries after a scan ----
  int get_context_style(css_props_s** props);
  int is_in_table();
  int is_in_table_cell();
  int is_in_table_row();
  int is_pcdata_in_block();
  int get_table_depth();
  int get_base_block_position(int* x, int* y);
  int get_edit_field_status(uint32_t* status);
  // Whether a P start tag of the last scan looked for an open P past an
  // open TABLE and found neither a P nor an element that ends the search (a
  // cell, a division, a list item...) down to the first entry: a scan that
  // starts inside the document cannot tell whether one open before its
  // start would have ended the search there, closing the tables above it.
  bool implied_p_end_passed_tables() const { return p_end_passed_tables; }

  // ---- Insert points and splice strings ----
  int find_insert_point(int x, int y, int mode);
  int find_insert_point(mapped_data* document, int x, int y, int mode);
  // The texts hold HFS_SPLICE_TEXT_SIZE bytes each.
  int get_splice_strings(edit_area_s* area, char* close_text, char* reopen_text, uint32_t tag_flags);

  // ---- Name pools ----
  int namespace_add(const char* text, uint32_t attribute);
  int object_add(const char* text, uint32_t attribute);
  int class_add(const char* text);
  cfs_name_s* namespace_get_array(int* count);
  cfs_name_s* class_get_array(int* count);
  cfs_name_s* object_get_array(int* count);
  int namespace_get_index(int** index, int unused);
  int class_get_index(int** index, int unused);
  int object_get_index(int** index, uint32_t flags);
  int object_find(const char* text, int start);
  static int object_data_compare(void* context, const void* a, const void* b);
  int add_string_to_pool(const char* text, int length, char** out);

  // ---- Fields in the order of the object ----
  uint32_t size_stamp = 0;
  char class_name[16] = {};
  edit_data_exchange* exchange = nullptr;
  mapped_data* document = nullptr;
  int range_start_x = 0, range_start_y = 0;
  int range_end_x = 0, range_end_y = 0;
  progress* progress_window = nullptr;
  const char* progress_text = nullptr;
  int progress_mode = 0;
  int progress_count = 0;
  int progress_total = 0;
  uint32_t control_flags = 0;
  edit_area_s insert_area = {};
  int insert_mode = 0;
  int splice_state = -1;
  int splice_level = -1;
  sgml_code code;
  sgml_access* access = nullptr;
  sgml_field field;
  css style_sheet;
  uint32_t scan_flags = 0;
  mem_object stack;
  mem_object name_pool, class_pool, object_pool;
  xStringPool strings{"html_file_scan"};
  uint32_t presence[CFS_P_WORDS] = {};
  edit_area_s tag_positions[CFS_TAG_POSITIONS] = {};
  int current_table = -1;
  int table_count = 0;
  int table_level = 0;
  int current_row = -1;
  int current_cell = -1;
  int row_start_x = 0, row_start_y = 0;
  int cell_start_x = 0, cell_start_y = 0;

 private:
  bool p_end_passed_tables = false;
  // Set-up helpers.
  int refuse(const char* method, int step, int code);
  int bind_check(const char* method);
  int create_access(mapped_data* target);
  void whole_document_range();
  // Scan loop helpers (html_file_scan_loop.cpp).
  int prepare_scan();
  int read_items();
  int end_of_range();
  int push_text_run();
  void count_progress();
  void mark_content();
  // Element step helpers (html_file_scan_rules.cpp).
  void build_entry(cfs_stack_s* entry);
  int collect_names();
  int add_object_text(char* text, uint32_t attribute);
  int start_tag(cfs_stack_s* entry);
  int end_tag(uint32_t token);
  int field_comment(cfs_stack_s* entry);
  int apply_defaults(cfs_stack_s* entry, int defaults);
  int font_tag(cfs_stack_s* entry);
  int table_start();
  int row_start();
  int cell_start();
  int list_item_start();
  void table_end();
  int pop_inline_rule(uint32_t code);
  int pop_block_rule(uint32_t code);
  void record_tag(int which);
  void page_break_rule(uint32_t token);
  // Entry records: cleared and copied whole, or without their properties
  // under HFS_NO_PROPERTIES.
  bool with_properties() const { return (scan_flags & HFS_NO_PROPERTIES) == 0; }
  void clear_entry(cfs_stack_s* entry) const;
  void copy_entry(cfs_stack_s* target, const cfs_stack_s* source) const;
  // Index helpers: a stale index reads as none.
  int live(int index) const { return index >= 0 && index < stack_count() ? index : -1; }
  cfs_stack_s* top();
  int stack_reserve(int count);
  // Name pool helpers (html_file_scan_names.cpp).
  int pool_add(mem_object* pool, const char* text, uint32_t attribute, bool keep_attribute);
  int pool_index(mem_object* pool, std::vector<int>* index, int** out);
  void shift_names(intptr_t delta, bool to_offsets);
  // Splice helpers (html_insert_point.cpp).
  int append_piece(char* text, const char* piece);
  int field_end_marker(const cfs_stack_s* entry, char* out, int size);

  cfs_stack_s* work_entry();

  // The item buffer: not cleared (the tokenizer writes each item before it
  // is read), since a scan is set up for every command and clearing a
  // quarter of a megabyte each time cost more than a short scan.
  std::unique_ptr<char[]> item;
  int item_size = 0;
  // The entry being built: too large for the call stack of a fuzzed walk.
  std::unique_ptr<cfs_stack_s> scratch;
  std::vector<int> name_index, class_index, object_index;
  int progress_last = -1;
  // Open elements whose style breaks the page after them: the element
  // number and how many elements of that number are open inside it and it.
  struct break_after_s {
    uint32_t number;
    int depth;
  };
  std::vector<break_after_s> breaks_after;
};
