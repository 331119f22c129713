// The transaction of one edit from the keys or typing, the tab-stop snap of
// columns on fill cells, and the deletions of selections they share.
#include "FrameWork/TextEdit/input/tv_edit.h"

#include <algorithm>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/TextEdit/input/tv_input.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"

namespace {

// Wraps changes to the document in one transaction, so that undo gets the selection and scroll
// position from before them and the caret from after them. An action opens lazily: its first write
// calls edit_open_action, later writes join the same transaction, and close or the destructor ends
// it. The deletions take the caller's action and write empty text over regions, leaving the
// closing to the caller. Writes move the view's caret, so code that wants it elsewhere sets it
// after the last write and before close, which records it.
constexpr char TV_EDIT_FILL = 0x08;
// Negative as an int, so a caller's test for r < 0 takes it as a failure.
constexpr int TV_SNAP_BAD_MODE = static_cast<int>(0xC6000003u);

}  // namespace

int text_view::edit_open_action() {
  if (document == nullptr) return ERROR_CONDITION;
  edit_change = md_change_s{};
  // An attached document lists the window already; the view's own one is
  // told of it at its first edit.
  if (document == &own_document) own_document.register_window(own_window);
  if (const int r = document->transaction_open(own_window, &edit_change); r < 0) {
    mb::internal("edit_open_action", 1, r);
    return ERROR_CONDITION;
  }
  // The selection and scroll position as undo finds them again.
  md_undo_entry_s selection{};
  // The mode fills the low four bits and must fit there; the sub-mode with its 0x80 mark sits
  // above. Sub-mode 1 with mode 2 gives 0x812.
  selection.word_1 = (static_cast<uint32_t>(select_sub_mode | 0x80) << 4) | static_cast<uint32_t>(select_mode);
  const edx_select_s* a = areas();
  const bool selected = select_mode != EDO_NOT_SELECTED && a != nullptr;
  // Without a selection the record holds an empty range at the caret.
  selection.start_line = selected ? a->start_line : caret_line;
  selection.start_column = selected ? a->start_column : caret_column;
  selection.end_line = selected ? a->end_line : caret_line;
  selection.end_column = selected ? a->end_column : caret_column;
  // The new_end fields carry the scroll position in this record, not the end of a text.
  selection.new_end_column = view_area.left_column;
  selection.new_end_line = view_area.top_line;
  selection.caret_column_after = caret_column;
  selection.caret_line_after = caret_line;
  const int r = document->undo_add_select(&selection);
  // ERROR_SOFT does not stop the edit.
  return r < 0 && r != static_cast<int>(ERROR_SOFT) ? r : 0;
}

// Moves a column off a run of fill cells: mode 0 back, 1 forward, 2 to the nearer side. With fills
// in cells 2 to 4, column 3 goes to 1 or 5; the distances tie, and mode 2 then picks 1.
int text_view::snap_to_tab_stop(int line, tv_position_s* position, int mode) {
  if (mode < 0 || mode > 2) {
    mb::internal("text_view::snap_to_tab_stop", 1, mode);
    return TV_SNAP_BAD_MODE;
  }
  std::string text;
  // A failed read is tolerated for a line past the end, which then counts as empty.
  if (const int r = read_realized(line, &text); r < 0 && line < line_total()) return r;
  const int column = position->column;
  if (column < 0 || column > static_cast<int>(text.size())) return TV_NOT_USED;
  if (column == static_cast<int>(text.size()) || text[static_cast<size_t>(column)] != TV_EDIT_FILL) return 0;
  // The backward walk stops on the cell before the run, or at 0; the forward walk stops just
  // behind the run.
  int back = column, forward = column;
  while (back > 0 && text[static_cast<size_t>(back)] == TV_EDIT_FILL) --back;
  while (forward < static_cast<int>(text.size()) && text[static_cast<size_t>(forward)] == TV_EDIT_FILL) ++forward;
  if (mode == 0) position->column = back;
  else if (mode == 1) position->column = forward;
  else position->column = forward - column < column - back ? forward : back;
  return 0;
}

int text_view::current_option_set(tv_option_set_s* set) const {
  const tv_options& settings = tv_option_sets::settings();
  // Set 0 serves when there is no document or no set matches its file type.
  int index = 0;
  const int count = tv_option_sets::count(settings.sets);
  for (int i = 0; i < count && document != nullptr; ++i)
    if (settings.sets[i].file_type_code == static_cast<int32_t>(document->file_type)) {
      index = i;
      break;
    }
  return tv_options::get_option_set(index, set);
}

namespace tv_edit {

int action::open() {
  if (opened) return 0;
  if (const int r = owner->edit_open_action(); r < 0) return r;
  // Set after success alone, so close does not end a transaction that failed to open.
  opened = true;
  return 0;
}

int action::write(int start_column, int start_line, int end_column, int end_line, const std::string& text) {
  if (const int r = open(); r < 0) return r;
  md_segment_s segment{};
  segment.region = {start_column, start_line, end_column, end_line};
  segment.text = const_cast<char*>(text.c_str());
  if (const int r = owner->document->write_segment_realized_position(&segment); r < 0) return r;
  // The caret follows the text just written, which also moves it during multi-line deletions.
  owner->caret_column = segment.end_column_after;
  owner->caret_line = segment.end_line_after;
  return 0;
}

int action::close() {
  if (!opened) return 0;
  // Cleared first, so the destructor does nothing after an explicit close. The destructor drops
  // the result; callers that need it call close themselves.
  opened = false;
  mapped_data* document = owner->document;
  const int r = document->transaction_close();
  document->undo_add_new_caret_pos(owner->caret_column, owner->caret_line);
  return r < 0 && r != static_cast<int>(ERROR_SOFT) ? r : 0;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == TV_EDIT_FILL; }

std::string line_text(text_view* view, int line) {
  std::string text;
  if (line < 0 || line >= view->line_total()) return text;
  view->read_realized(line, &text);
  return text;
}

// An empty line counts as blank, and so does a line outside the document, since line_text returns
// "" for it.
bool is_blank_line(text_view* view, int line) {
  const std::string text = line_text(view, line);
  return std::all_of(text.begin(), text.end(), is_blank);
}

int line_length(text_view* view, int line) {
  if (line < 0 || line >= view->line_total()) return 0;
  return std::max(view->realized_length(line), 0);
}

bool is_html_document(const text_view* view) {
  if (view->document == nullptr) return false;
  const uint32_t type = view->document->file_type;
  return type == FT_HTML || type == FT_HTML_CODE || type == FT_HTML_CLEANED || type == FT_IXBRL;
}

// The area must be in order, start before end. A failed write returns at once with the selection
// still set and earlier writes in the open action.
int delete_selection(text_view* view, action* edit, const char* caller) {
  edx_select_s* a = view->areas();
  if (a == nullptr) return 0;
  switch (view->select_mode) {
    case EDO_LINEAR_SELECT: {
      const edx_select_s area = *a;
      if (const int r = edit->write(area.start_column, area.start_line, area.end_column, area.end_line, ""); r < 0)
        return r;
      break;
    }
    case EDO_BLOCK_SELECT: {
      const edx_select_s area = *a;
      // A block without width stands for one column of cells, the one at its position.
      if (area.start_column == area.end_column) {
        if (const int r = delete_block_column(view, edit, false); r < 0) return r;
        break;
      }
      // No write here removes a line break, so line numbers hold and top to bottom works. For
      // columns 4 to 10, a line of 7 cells loses cells 4 to 6 and a line of 3 is skipped.
      for (int line = area.start_line; line <= area.end_line && line < view->line_total(); ++line) {
        const int length = line_length(view, line);
        const int from = std::min(area.start_column, length), to = std::min(area.end_column, length);
        if (to <= from) continue;
        if (const int r = edit->write(from, line, to, line, ""); r < 0) return r;
      }
      // The writes left the caret on the last line changed; it returns to the block's first
      // corner.
      view->caret_column = area.start_column;
      view->caret_line = area.start_line;
      break;
    }
    case EDO_ARRAY_SELECT: {
      // Last to first, so that the areas before stay where they are.
      for (int i = view->select_area_count - 1; i >= 0; --i) {
        const edx_select_s area = a[i];
        if (const int r = edit->write(area.start_column, area.start_line, area.end_column, area.end_line, ""); r < 0)
          return r;
      }
      break;
    }
    case EDO_OBJECT_SELECT: mb::internal(caller, 1, -1); return ERROR_CONDITION;
    default: return 0;
  }
  view->clear_selection(1);
  return 0;
}

// For Backspace at column 5 the target is cell 4: a line of 5 cells loses its last one, a line of
// 4 stays. Without before, cell 5 goes, which takes a line of at least 6.
int delete_block_column(text_view* view, action* edit, bool before) {
  edx_select_s* a = view->areas();
  if (a == nullptr) return 0;
  const int column = a->start_column;
  if (before && column == 0) return 0;
  const int target = before ? column - 1 : column;
  const int caret_line = view->caret_line;
  for (int line = a->start_line; line <= a->end_line && line < view->line_total(); ++line) {
    const int length = line_length(view, line);
    if (before ? length < column : length <= column) continue;
    if (const int r = edit->write(target, line, target + 1, line, ""); r < 0) return r;
  }
  // Fetched again after the writes. The zero-width block moves to the target column, so a repeated
  // Backspace continues from there.
  a = view->areas();
  a->start_column = a->end_column = target;
  view->caret_column = target;
  view->caret_line = caret_line;
  return 0;
}

}  // namespace tv_edit
