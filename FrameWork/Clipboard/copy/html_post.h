// The copy side of the clipboard library: html_post puts a piece of an HTML
// document on the clipboard in the family's formats, so that the family's
// paste can put it back exactly. One object serves one copy; the clipboard
// it opened stays open until the object goes.
#pragma once
#include <cstdint>

#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/ui/clipboard.h"

class edit_data_exchange;
class mapped_data;
class progress;
struct edit_area_s;
struct edx_select_s;

class html_post {
 public:
  html_post();
  ~html_post();
  html_post(const html_post&) = delete;
  html_post& operator=(const html_post&) = delete;

  // Remembers the exchange and its document and sets the parser up over
  // the whole document.
  int setup_sgml_stuff(edit_data_exchange* exchange);
  // The exchange's selection on the clipboard, by its mode: a linear
  // selection as HTML, text and the family's formats, table cells, rows,
  // columns or a region as a small table, or the object at the caret. A
  // block selection leaves the clipboard empty. The delayed form announces
  // the same formats without their data.
  int copy_text(edit_data_exchange* exchange);
  int copy_text_delayed(edit_data_exchange* exchange);
  int copy_linear(edit_area_s* area);
  int copy_linear_delayed(edit_area_s* area);
  int copy_object(int x, int y);
  int copy_object_delayed(int x, int y);
  // The selected parts of a table (the exchange's selection areas, sorted
  // here in place) as a table of their own.
  int copy_array(edx_select_s* areas);
  int copy_array_delayed(edx_select_s* areas);
  // Table row, table column, start line, start column, ascending.
  static int sort_select_compare(const void* a, const void* b);
  // The exchange's table, or the first table of an HTML text, as CSV.
  int copy_table_to_csv(xStringPool* out);
  int copy_table_to_csv(const char* html, xStringPool* out);
  // The image files that the scanned range refers to, copied to temporary
  // resources and listed for the control record (records parted by a
  // backslash and the letter r).
  int create_object_list(void* scan, xStringPool* out);

  // The wrapper of a CF_HTML block, appended to html_pool.
  int html_head_code(const char* title, const char* style);
  int html_start_fragment(cb_html_header* header);
  int html_end_fragment(cb_html_header* header);
  int html_end_code();

  // The style of the block at the caret, the layout of the table at the
  // caret, and the code of the table cell at a position (or of an area).
  int copy_style(edit_data_exchange* exchange);
  int copy_layout(edit_data_exchange* exchange);
  int copy_table_cell(mapped_data* document, int x, int y, edit_area_s* area);
  int copy_table_cell(int x, int y, edit_area_s* area);

  // The HTML code of a range of the document, as it stands, cut before a
  // block opened at its end with no content after it; the elements opened
  // and not closed inside the range are tracked on the caller's stack of
  // 64 entries (stack and count may be null). Flag 0x2 strips the widths
  // of table cells and, like flag 0x4, keeps the code whole (a piece of a
  // table is a whole element, an empty cell included). The number of text
  // items captured.
  int capture_html_segment(xStringPool* pool, int start_x, int start_y, int end_x, int end_y, int flags,
                           unsigned long* stack, int* count);
  int capture_html_segment(xStringPool* pool, edx_select_s* area, int flags);
  // Updates the stack with the element just read: ERROR_EOD for a closing
  // tag with an empty stack, ERROR_OVERFLOW when the stack is full.
  int capture_html_segment_stack(unsigned long* stack, int* count);
  // The text a reader sees in a range, appended as UTF-16 without a
  // terminator: blocks as line breaks, cells as tabs, objects as words.
  int translate_segment_to_text(xStringPool* pool, int start_x, int start_y, int end_x, int end_y);
  int translate_segment_to_text(xStringPool* pool, edx_select_s* area);
  // For the IMG or OBJECT just read: points its reference at the temporary
  // copy of the file it names and writes the tag into tag_text (size
  // bytes). ERROR_SOFT leaves a URI or an over-long name alone; ERROR_EOD
  // when there is no reference or no copy.
  int substitute_object(char* tag_text, int size);
  // The file type of an image file and the clipboard format carrying it
  // (0 when none).
  int get_object_type(const char* path, unsigned long* format, int* file_type);

  edit_data_exchange* edx = nullptr;
  mapped_data* md = nullptr;
  sgml_access parser;
  copy_paste clip;
  int select_mode = 0, select_sub_mode = 0, select_count = 0;
  xStringPool html_pool;
  xStringPool text_pool;
  progress* copy_progress = nullptr;
};
