// The edits of keys and typing: each one a single document transaction
// (opened with the undo selection record, closed with the new caret), and
// the line and blank tests they share.
#pragma once
#include <string>

#include "FrameWork/Support/documents/mapped_data.h"

class text_view;

namespace tv_edit {

// Opens the transaction for the edit unless it is open already.
class action {
 public:
  explicit action(text_view* view) : owner(view) {}
  ~action() { close(); }
  action(const action&) = delete;
  action& operator=(const action&) = delete;
  int open();
  // Writes `text` over the realized region; the caret goes behind it.
  int write(int start_column, int start_line, int end_column, int end_line, const std::string& text);
  // Closes and records the caret in the undo list; nothing when not open.
  int close();
  bool is_open() const { return opened; }

 private:
  text_view* owner;
  bool opened = false;
};

bool is_blank(char c);
// A line's realized text ("" for a line outside the document).
std::string line_text(text_view* view, int line);
bool is_blank_line(text_view* view, int line);
int line_length(text_view* view, int line);
bool is_html_document(const text_view* view);

// Deletes the current selection (linear, block, array) in the open action;
// an object selection is refused with the internal error of `caller`.
int delete_selection(text_view* view, action* edit, const char* caller);
// The zero-width block's column deleted in every line of the block (at the
// column, or before it for Backspace).
int delete_block_column(text_view* view, action* edit, bool before);

}  // namespace tv_edit
