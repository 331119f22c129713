// The paste of the family's clipboard data into an HTML document: the
// html_paste object of one paste command, its dispatcher over the control
// record's operation code, the loading of the clipboard HTML, the checks of
// the place of insertion, and html_access, the clipboard HTML as a parsed
// bundle.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/Clipboard/paste/html_clipboard.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/ui/clipboard.h"

class edit_data_exchange;
class html_table_map;
class mem_object;
class html_outline;
class log;
class mapped_data;
class sgml_access;
class xStringPool;
struct edit_area_s;

// Operation codes of the control record that have a paste here or a note.
enum cb_operation : int {
  CB_OP_TEXT = 0,
  CB_OP_TEXT_BLOCK = 1,
  CB_OP_HTML = 4,
  CB_OP_IMAGE = 8,
  CB_OP_TABLE = 12,
  CB_OP_TABLE_CELLS = 13,
  CB_OP_TABLE_REGION = 14,
  CB_OP_TABLE_COLUMNS = 15,
  CB_OP_TABLE_ROWS = 16,
  CB_OP_TABLE_LAYOUT = 17,
  CB_OP_SPREADSHEET_CELLS = 18,
  CB_OP_HTML_BLOCK_STYLE = 22,
  CB_OP_LAST_NAMED = 23,
};

// Control flags of the record that the pastes read.
constexpr uint32_t CB_FLAG_BLOCK_CONTENT = 0x20000;
constexpr uint32_t CB_FLAG_FLATTEN_IN_CELL = 0x800000;
// The application record's flag that asks before a table goes into a table.
constexpr uint64_t APP_FLAG_EDGAR = 0x01000000;

// One record of the table index ("QVS Data"): where a copied cell or row of
// its source table lies in the CF_HTML block. Packed, little-endian.
struct cb_table_index_s {
  int32_t row;
  int32_t column;
  int32_t offset;       // of the piece's code in the CF_HTML block
  int32_t length;       // of that code in bytes
  int32_t pool_offset;  // set by the reader when it copies the code
};
static_assert(sizeof(cb_table_index_s) == 20);

// One object the copied code refers to, with where its data is and the name
// it gets in the pasted code.
struct icr_entry_s {
  char new_name[4096];  // empty: the name stays
  int32_t status;       // 0: in place under new_name; else the copy's error, 0x80000010 left alone
  char ref_name[4096];
  char data_file[4096];
};
constexpr int ICR_LEFT_ALONE = static_cast<int>(0x80000010u);

class html_paste {
 public:
  html_paste();
  ~html_paste();
  html_paste(const html_paste&) = delete;
  html_paste& operator=(const html_paste&) = delete;

  int paste_qvx_dispatch(edit_data_exchange* exchange);
  // A picture from the clipboard written as the paste type's image file
  // (the name and folder of the module's image-insertion settings) and an
  // IMG tag for it at the caret, or the IMG at the caret rewritten.
  // written_path receives the SRC text and a second NUL.
  int paste_html_image(edit_data_exchange* exchange, int paste_type, char* written_path, progress* progress_object);
  // The conversion file of the last image paste (empty: none).
  const std::string& temporary_image_name() const { return temp_image.name; }
  int load_qvx_clipboard_data();
  int setup_sgml_stuff(edit_data_exchange* exchange);
  int create_paste_log();

  // The insert hook (not owned) and what the clipboard held, for clients
  // such as html_access.
  html_paste_cb* callback = nullptr;
  char* paste_text = nullptr;
  char* open_elements = nullptr;
  char* close_elements = nullptr;
  const cb_control_s& control_record() const { return control; }
  int untitled_link_count() const { return untitled_links; }
  const std::vector<icr_entry_s>& object_references() const { return objects; }

  // The table index, for clients that read table copies themselves.
  int load_table_index(mem_object* index);
  int dump_table_index(mem_object* index, xStringPool* pool);
  static int bias_segment_positions(mem_object* index, int row, int column);
  int get_code_segments(mem_object* index, xStringPool* pool);
  int get_clean_code_segment(cb_table_index_s* record, xStringPool* pool, int mode);
  int get_table_splice_code(edit_area_s* area, char* before, char* after);

 private:
  friend struct html_paste_probe;  // the tests' way to the shared checks
  // Shared by the pastes.
  int load_html_clipboard_data();
  int setup_and_test_insert_context(int allow_nested_table);
  int paste_html_cover_block(int column, int line, edit_area_s* area);
  int paste_not_complete(int operation);
  int read_control(int string_size, int list_size);
  int write_piece(const char* text, bool replace_area, const edit_area_s* area);
  int call_hook(char** text);

  // Text and HTML fragments (fragment_paste.cpp).
  int paste_ansi_to_html();
  int paste_html();
  int paste_html_remove_heading(char* text);
  int paste_html_cover_placeholder(edit_area_s* area);
  int paste_html_strip_blocks(const char* text, std::string* out);
  int paste_html_adjust_objects(const char* text, std::string* out);

  // Tables and styles (table_paste.cpp).
  int paste_table();
  int paste_table_cells();
  int paste_table_region();
  int paste_style();
  int paste_table_columns();
  int paste_table_rows();
  int paste_table_layout();
  int table_rows_code(std::string* out);
  int table_rows_insert_point(html_table_map* map, const edit_area_s& row, int* x, int* y);
  int table_rows_set_widths(const edit_area_s& written, const std::string& widths);
  int map_table_for_paste();
  int paste_table_cells_as_html();
  int load_table_block();
  int write_over_area(const std::string& text, const edit_area_s& area, edit_area_s* written);
  void caret_to_text_after(int x, int y);

  // Copied image objects (image_paste.cpp).
  int paste_image();
  int paste_image_link(edit_area_s* target);

  // Object references (object_references.cpp).
  int icr_load_array(char* list);
  int icr_copy_objects();
  int icr_translate_name(char* name);

  edit_data_exchange* edx = nullptr;
  mapped_data* md = nullptr;
  int dtd_kind = 0;
  int caret_x = 0, caret_y = 0;
  copy_paste clip;
  cb_control_s control{};
  std::vector<char> control_strings;  // the areas the record's strings are read into
  std::vector<char> control_list;
  std::string source_folder;
  std::string target_folder;
  html_file_scan scan;
  clip_html::clipboard_html html;
  std::vector<icr_entry_s> objects;
  int untitled_links = 0;
  std::unique_ptr<log> paste_log;
  std::unique_ptr<html_table_map> table_map;
  std::string table_block;  // the CF_HTML block as posted, for the table index
  // The conversion file of an image paste, removed with the next one or
  // with the paste object.
  struct temporary_file {
    std::string name;
    ~temporary_file();
    void remove();
  } temp_image;
  // Work texts of the running paste that paste_text may point into.
  std::string work_text;
};

// The clipboard HTML parsed into an access bundle and an outline.
class html_access {
 public:
  html_access();
  ~html_access();
  html_access(const html_access&) = delete;
  html_access& operator=(const html_access&) = delete;

  int map_clipboard_data();
  int get_block_as_text(int index, char* out, int size);

  sgml_access* access = nullptr;
  html_outline* outline = nullptr;
};
