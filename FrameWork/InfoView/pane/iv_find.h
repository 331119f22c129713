// The find state all log and table tabs share (a history of 16 find texts,
// the first the current one, and the case flag), the search through a log
// view's document, and the find dialog page "FindEntry01Dlg".
#pragma once
#include "FrameWork/Support/ui/dialog_page.h"

class iv_log_proc;

constexpr int IV_FIND_HISTORY = 16;
constexpr int IV_FIND_TEXT_SIZE = 257;

struct iv_find_state_s {
  char history[IV_FIND_HISTORY][IV_FIND_TEXT_SIZE];
  int case_sensitive;
  // The row a table view found last (-1: none since the text changed).
  int table_last_row;
};

iv_find_state_s& iv_find_state();
// A text entered for finding: a text other than the current one moves the
// history down one place (the sixteenth is dropped) and resets the table's
// last row; the current text again leaves the history as it is.
void iv_find_enter(const char* text, int case_sensitive);
const char* iv_find_text();

// Searches the view's document for the current find text from (line,
// column) up to (end line, end column); the end of a line counts as one
// character "\r". True with the match's start and the place after it.
bool iv_find_search(const iv_log_proc* view, int from_line, int from_column, int to_line, int to_column,
                    int* start_line, int* start_column, int* end_line, int* end_column);

class iv_find_page : public dialog_page {
 public:
  iv_find_page();
  int load() override;
  int validate() override;
  // The dialog over the find state: 0 after Find Next, else its code.
  static int run(HWND owner);
};
