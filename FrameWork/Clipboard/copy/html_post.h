// The copy side of the clipboard library: html_post puts a piece of an HTML
// document on the clipboard in the family's formats, so that the family's
// paste can put it back exactly. One object serves one copy; the clipboard
// it opened stays open until the object goes.
#pragma once
#include <cstdint>

#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/string_pool.h"

class edit_data_exchange;
class mapped_data;
class progress;
struct edit_area_s;

class html_post {
 public:
  html_post();
  ~html_post();
  html_post(const html_post&) = delete;
  html_post& operator=(const html_post&) = delete;

  // The style of the block at the caret, the layout of the table at the
  // caret, and the code of the table cell at a position (or of an area).
  int copy_style(edit_data_exchange* exchange);
  int copy_layout(edit_data_exchange* exchange);
  int copy_table_cell(mapped_data* document, int x, int y, edit_area_s* area);
  int copy_table_cell(int x, int y, edit_area_s* area);

  edit_data_exchange* edx = nullptr;
  mapped_data* md = nullptr;
  sgml_access parser;
  copy_paste clip;
  int select_mode = 0, select_sub_mode = 0, select_count = 0;
  xStringPool html_pool;
  xStringPool text_pool;
  progress* copy_progress = nullptr;
};
