// edit_data_exchange: what a view hands to an editing tool: the document,
// the view's window, caret, selection (one or more regions), the current
// segment and the tool's edit transaction; it keeps selection and caret
// right across its own writes and tells the window what changed.
#pragma once
#include <cstdint>
#include <vector>

#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/mapped_data.h"

constexpr UINT WM_EDX_UPDATE = 2450;
constexpr UINT WM_EDX_SELECT_RESET = 2482;

// The size stamp an exchange carries as its class check value, which is the
// value an edit window answers (under the handled mark) once it filled one:
// the record's size in the format's first layout (2616), kept whatever this
// build's record measures, so that every window and asker agree on it.
constexpr uint32_t EDX_SIZE_STAMP = message::EDIT_EXCHANGE_ANSWER;

constexpr uint32_t EDX_SELECT_CHANGED = 0x10000;
constexpr uint32_t EDX_CARET_CHANGED = 0x20000;
constexpr uint32_t EDX_WRITTEN = 0x100000;
constexpr uint32_t EDX_TRANSACTION_OPEN = 0x200000;
constexpr uint32_t EDX_SILENT = 0x1000000;
constexpr uint32_t EDX_OWNS_DOCUMENT = 0x2000000;

// One selected region (half open) with a word copied along.
struct edx_select_s {
  int32_t start_line, start_column, end_line, end_column;
  uint64_t word;
};

class edit_data_exchange {
 public:
  edit_data_exchange();
  ~edit_data_exchange();
  edit_data_exchange(const edit_data_exchange&) = delete;
  edit_data_exchange& operator=(const edit_data_exchange&) = delete;

  static int is_valid_class(const edit_data_exchange* exchange);
  int initialize();
  int close();
  int setup_from_file(const char* name, uint64_t map_flags);
  int setup_from_mapped_data(mapped_data* document);

  int set_select(int start_column, int start_line, int end_column, int end_line, int mode, int sub_mode);
  int set_select(const edit_area_s* area, int mode, int sub_mode);
  int set_select(int mode, int sub_mode);
  int set_working_select_array(int capacity);
  int release_working_select_array();
  int find_select_entry(int column, int line);
  int add_select_entry(int start_column, int start_line, int end_column, int end_line);
  int add_select_array(const edx_select_s* entries, int count);
  // Frees a selection array copied from another exchange; the array is the
  // inline entry again.
  int set_local_select();
  int delete_select_entry(int index);
  int sort_select_array();
  int reset_select(int send_reset);
  edx_select_s* select_array() { return selection; }
  static int is_x_y_in_region(const edx_select_s* region, int column, int line);
  static int is_x_y_in_region(const edit_area_s* area, int column, int line);
  static int is_x_y_in_region(int start_column, int start_line, int end_column, int end_line, int column, int line);
  // Copies another exchange's state; the copy never owns the document.
  int copy_in_class(const edit_data_exchange* source);
  // Bytes the selection covers, and the whole lines of one entry.
  int get_select_byte_count();
  int get_select_linear_byte_count(int index);
  // Column conversions of the selection (nothing for box selections).
  int select_native_to_realized();
  int select_realized_to_native(int count = -1);
  // The realized column (or the caret's) as a native one on a line (-1: the caret's).
  int get_native_position(int* column, int line);
  // Asks whether a protected area may be overwritten: IDOK or IDCANCEL.
  static int edit_lock_query();
  static int is_point_before(int column_1, int line_1, int column_2, int line_2);

  int set_caret_position(int column, int line);
  int force_caret_position();
  int adjusted_position_set(int column, int line);
  int adjusted_position_get(int* column, int* line);
  int get_blank_segment(int line, int* first, int* second);

  int transaction_open(int keep_segment);
  int transaction_close();
  int is_transaction_open() const { return (flags & EDX_TRANSACTION_OPEN) ? 1 : 0; }
  int set_segment(int start_line, int end_line, int start_column, int end_column);
  int set_segment(const edit_area_s* area);
  int set_segment_to_select(int index = 0);
  int write_segment(md_segment_s* segment = nullptr);
  // Writes handed over together, from the last to the first, as
  // write_segment would write each (the caret and the selection follow each
  // the same way); the document writes those inside one line as one run.
  // 0, or the error of the write that failed (the writes before it stay);
  // ERROR_OVERFLOW when a write had to cut a line, as write_segment answers,
  // once every write is made.
  int write_line_run(md_line_write_s* writes, size_t count);
  int delete_if_blank_line(int line);
  int update_window(WPARAM wparam);
  int update_window_as_required(int request);

  // Fields, in order.
  uint32_t object_size;
  char class_name[28];
  const char* file_name;
  uint32_t document_state;
  HWND window;
  int32_t caller_word_1;
  uint64_t caller_word_2;
  uint32_t view_word_1, view_word_2;
  mapped_data* document;
  uint64_t caller_word_3;
  md_change_s change;
  md_segment_s segment;
  int32_t caret_column, caret_line;
  int32_t edit_column, edit_line;
  int32_t select_mode;
  int32_t select_sub_mode;
  int32_t select_count;
  edx_select_s* selection;
  edx_select_s inline_entry;
  std::vector<edx_select_s> working_block;
  std::vector<edx_select_s> local_block;  // an array copied from another exchange
  edit_area_s recorded_region;
  int32_t adjusted[4];
  uint32_t flags;

 private:
  bool silent() const { return (flags & EDX_SILENT) != 0; }
  int misuse(const char* operation, int step, int code);
  void follow_write(int old_end_column, int old_end_line, int new_end_column, int new_end_line);
  bool has_working_block() const { return working_block.capacity() != 0; }
};
