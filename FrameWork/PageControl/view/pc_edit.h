// One edit of a page view: the segments it writes go into one transaction of
// the view's document, opened on the first write and closed when the edit
// ends, which places the caret once and tells the document's views.
#pragma once
#include <cstdint>

#include "FrameWork/Support/documents/mapped_data.h"

class page_control;

class pc_edit {
 public:
  pc_edit(page_control* view, mapped_data* document);
  ~pc_edit();
  pc_edit(const pc_edit&) = delete;
  pc_edit& operator=(const pc_edit&) = delete;

  // Writes the segment's text over its edit area, opening the transaction
  // first when needed; with move_caret the caret goes to the text's end.
  int write_segment(int move_caret);
  int open_action();
  // Closes the open transaction, places the caret and opens a new one.
  int compose_update();

  page_control* view;
  mapped_data* document;
  md_change_s change{};
  md_segment_s segment{};
  int32_t no_caret = 0;
  int32_t result_x = -1, result_y = -1;
};
