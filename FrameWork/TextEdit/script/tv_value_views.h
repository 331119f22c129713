// The variable value views: `script_inspect_page`, one dialog page for the
// five templates (numbers, floating point, strings, handles, arrays), with
// the string display menu and the array table loaded under a progress
// window.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/ui/dialog_page.h"

class progress;
class script;
class variable_pool;
struct vp_entry_s;

// Control ids of the templates.
enum : int {
  TVI_NAME = 201, TVI_SIZE = 202, TVI_STATUS = 203, TVI_TYPE = 204, TVI_NOTE = 205, TVI_Z_LABEL = 206,
  TVI_Z_AXIS = 207, TVI_VALUE = 208, TVI_SECOND_VALUE = 209, TVI_VIEW = 301, TVI_ALLOCATED = 302,
};

// The string value view's mode, one for the process (DEBUG_STRING_ADJUSTED
// at first).
int& tv_value_view_string_mode();

// The progress window the array table loads under; a test may put its own
// in (null: a new window each load).
void tv_set_value_view_progress(progress* (*make)());

// The value texts of the value views' controls and table cells.
// 208 and 209 of the numeric value view for an integer-class value.
void tv_value_integer_texts(int type, int64_t value, std::string* decimal, std::string* hexadecimal);
// A table cell of an array element of type `type` (the text for strings,
// already read).
std::string tv_value_cell_integer(int type, int64_t value);
std::string tv_value_cell_text(const std::string& text);

class script_inspect_page : public dialog_page {
 public:
  script_inspect_page(variable_pool* pool, int index, uint32_t variable_class, script* owner);
  int load() override;
  int action() override;

  // The table's rows as loaded (captions and cells), for a look without
  // the grid.
  struct row_s {
    std::string caption;
    std::string csv;
  };
  std::vector<row_s> rows;
  std::string progress_text;  // the last "Row %d of %d" shown
  int stopped_code = 0;       // the cancel a load ended with, 0 when none

 private:
  void load_integer(const vp_entry_s& entry);
  void load_float(const vp_entry_s& entry);
  void load_string();
  void show_string();
  void load_handle(const vp_entry_s& entry);
  void load_array();
  void load_table(int plane);
  std::string element_text(int row, int column, int plane, int dimensions);
  void grid_add_row(const std::string& caption, const std::string& csv, bool highlight);

  variable_pool* pool_;
  int index_;
  uint32_t class_;
  script* owner_;
  std::string string_value_;
  int axes_ = 1;
  int32_t sizes_[3] = {0, 0, 0};
};
