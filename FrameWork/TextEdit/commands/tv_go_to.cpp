// The text view's go-to and select commands: Go To Position with its
// dialog, the HTML item navigation of the editing library with its status,
// and the Edit menu's select commands.
#include "FrameWork/TextEdit/commands/tv_go_to.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/TextEdit/commands/tv_command_frame.h"
#include "FrameWork/TextEdit/input/tv_input.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/text_view.h"

int register_tv_find_resources(HINSTANCE module);  // commands/tv_find.rc

// The function-local static runs the registration on the first call only; later calls return that
// first result, a failure included. Every command here that opens a dialog or popup menu calls
// this first.
int tv_register_find_resources() {
  static const int result = register_tv_find_resources(textview::instance());
  return result;
}

// ---- Go To Position ----

int go_to_read_number(const char* text, int* value, bool* hexadecimal) {
  while (*text == ' ' || *text == '\t') ++text;
  // The trim only moves two pointers and leaves the caller's text as it is; from_chars takes a
  // range, so no terminator is needed at the new end.
  const char* end = text + std::strlen(text);
  while (end > text && (end[-1] == ' ' || end[-1] == '\t')) --end;
  *hexadecimal = end - text >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* digits = *hexadecimal ? text + 2 : text;
  // Catches blank text as well as a bare "0x", whose digits would start at the end.
  if (digits == end) return ERROR_SOFT;
  // Parsed in 64 bits so that a value such as 0xFFFFFFFF arrives as 4294967295 and fails the range
  // test below, rather than turning into -1.
  int64_t number = 0;
  const auto parsed = std::from_chars(digits, end, number, *hexadecimal ? 16 : 10);
  // Requiring the parse to stop exactly at the end refuses trailing characters: "12a" stops at the
  // "a". A leading minus parses, so negative values get through here and the callers must check
  // the range.
  if (parsed.ec != std::errc() || parsed.ptr != end || number < INT32_MIN || number > INT32_MAX) return ERROR_SOFT;
  *value = static_cast<int>(number);
  return 0;
}

// The page keeps a plain pointer to the view and reads it again in validate, so the view must
// outlive the page.
go_to_position_page::go_to_position_page(text_view* v) : view(v) {
  std::snprintf(template_name, sizeof template_name, "%s", "GoToLine01Dlg");
  module = textview::instance();
}

// With the position preset to 1, entering just a line number goes to that line's first column.
int go_to_position_page::load() {
  tc_set(LINE_POSITION, "1");
  return 1;
}

// Turns a field's text into a zero-based index in *out, which is written only after the check
// passes; count is the highest one-based value accepted.
int go_to_position_page::read_field(int id, const char* name, int count, int* out) {
  char text[256] = "";
  bc_get_text(id, text);
  bool hexadecimal = false;
  int value = 0;
  // Text that is not a number goes to the range check as typed, and the check's result is returned
  // with *out untouched.
  if (go_to_read_number(text, &value, &hexadecimal) < 0) return tc_range_check(id, name, text, 1, count);
  // Hexadecimal counts from 0, decimal from 1; the framework reports the
  // decimal form's range either way.
  const int one_based = hexadecimal ? value + 1 : value;
  // The check gets the one-based value as decimal text. "0x10" is 16, is checked as "17" and
  // stores 16; "16" is checked as "16" and stores 15.
  char decimal[32];
  std::snprintf(decimal, sizeof decimal, "%d", one_based);
  if (const int r = tc_range_check(id, name, decimal, 1, count); r < 0) return r;
  *out = one_based - 1;
  return 0;
}

// The line must be read first, since the accepted positions depend on that line's length. A length
// of 5 accepts positions 1 to 6, that is columns 0 to 5, the last being just after the text.
int go_to_position_page::validate() {
  const int lines = view->line_total();
  if (const int r = read_field(LINE_NUMBER, "Line Number", lines, &line); r < 0) return r;
  const int length = view->realized_length(line);
  if (const int r = read_field(LINE_POSITION, "Line Position", length + 1, &column); r < 0) return r;
  return 0;
}

// A -1 in either argument opens the dialog, and its answers replace both. Errors from the dialog
// or the range test return before the caret, selection or scroll position changes.
int text_view::go_to_position(int column, int line) {
  // 1.
  if (column == -1 || line == -1) {
    tv_register_find_resources();
    go_to_position_page page(this);
    dialog box;
    box.hinstance = textview::instance();
    box.mode = dialog::MODAL;
    std::snprintf(box.caption, sizeof box.caption, "%s", "Go To Position");
    box.pages[0] = &page;
    const int result = box.open();
    // The page is a local of this block, so the dialog lets go of it before either is destroyed.
    box.pages[0] = nullptr;
    if (result < 0) return result;
    column = page.column;
    line = page.line;
  }
  // 2.
  const int lines = line_total();
  if (line < 0 || line > lines || column < 0 || (line == lines && column != 0)) return static_cast<int>(ERROR_SOFT);
  // A column beyond an existing line's end is pulled back to the end instead of being refused.
  if (line < lines) column = std::min(column, realized_length(line));
  // 3.
  const bool had_selection = select_mode != EDO_NOT_SELECTED;
  // Taken before the selection is cleared and the view scrolls, because the repaint test below
  // compares against the old state.
  const int top = view_area.top_line, left = view_area.left_column;
  caret_column = column;
  caret_line = line;
  preferred_column = column;
  clear_selection(0);
  scroll_to_caret(visible_lines / 2);
  // Without a dropped selection, a scroll or the 0x800 flag, the full repaint is skipped and only
  // the position and caret are updated.
  if (had_selection || top != view_area.top_line || left != view_area.left_column || (edit_flags & 0x800)) repaint();
  notify_position();
  update_caret_if_focused();
  return 0;
}

// ---- Item navigation ----

namespace {

// A COLORREF holds its bytes as 0x00BBGGRR, so the first is a blue and 192 (0xC0) is a red.
constexpr COLORREF NAVIGATE_COLOUR = 0xC00000, NO_ITEM_COLOUR = 192;

// Reads what the editing library recorded about its last navigation, so it must run after the
// operation. The longest text is 21 fixed characters plus 63 and 511, which fits the 640 bytes.
void show_navigation_status() {
  char type[64] = "", dialog_name[32] = "", last[512] = "";
  editing::get_last_type(type, -1, dialog_name);
  editing::get_last_navigation(last);
  char text[640];
  std::snprintf(text, sizeof text, "<B>Navigate to %s:</B> %s", type, last);
  status_bar::bar().set_left_message(text, NAVIGATE_COLOUR);
}

// Runs one editing-library operation on an exchange filled from the view. If filling fails, the
// operation is not run; otherwise its result comes back unchanged, and the status is shown only on
// success.
template <typename Operation>
int navigate(text_view* view, Operation operation, bool status) {
  editing tool;
  edit_data_exchange exchange;
  int r = view->emx_get_edx(&exchange);
  if (r < 0) return r;
  r = operation(tool, &exchange);
  if (r >= 0 && status) show_navigation_status();
  return r;
}

// Running out of items is not an error for the caller: a failure that is not severe becomes a
// message, a beep and 0. Severe errors are passed on.
int step_item(text_view* view, bool down) {
  const int r = navigate(view,
                         [down](editing& tool, edit_data_exchange* exchange) {
                           return down ? tool.go_to_page_down(exchange) : tool.go_to_page_up(exchange);
                         },
                         false);
  if (r >= 0 || IsSevere(r)) return r;
  // The low 16 bits of the result tell the cases apart: 1 means the items ended, anything else
  // that there was none to go to.
  status_bar::bar().set_left_message((r & 0xFFFF) == 1 ? "End of Items" : "No \"Go To\" Item", NO_ITEM_COLOUR);
  tv_input::beep();
  return 0;
}

// A view without a document counts as type 0 and so is not HTML.
bool is_html_type(const text_view* view) {
  const int type = view->document != nullptr ? static_cast<int>(view->document->file_type) : 0;
  return type >= 6401 && type <= 6415;
}

}  // namespace

// The text argument is ignored here and in the id, image, link and object commands; the operation
// works from the exchange alone.
int text_view::go_to_anchor(char*) {
  return navigate(this, [](editing& t, edit_data_exchange* e) { return t.go_to_bookmark(e); }, true);
}
int text_view::go_to_id(char*) {
  return navigate(this, [](editing& t, edit_data_exchange* e) { return t.go_to_id(e); }, true);
}
int text_view::go_to_image(char*) {
  return navigate(this, [](editing& t, edit_data_exchange* e) { return t.go_to_image(e); }, true);
}
int text_view::go_to_link(char*) {
  return navigate(this, [](editing& t, edit_data_exchange* e) { return t.go_to_hyperlink(e); }, true);
}
int text_view::go_to_object(char*) {
  return navigate(this, [](editing& t, edit_data_exchange* e) { return t.go_to_object(e); }, true);
}
int text_view::go_to_script() {
  return navigate(this, [](editing& t, edit_data_exchange* e) { return t.go_to_script(e); }, true);
}
// The page number is ignored, and success shows no navigation status.
int text_view::go_to_page(int) {
  return navigate(this, [](editing& t, edit_data_exchange* e) { return t.go_to_page(e); }, false);
}
int text_view::go_to_next() { return step_item(this, true); }
int text_view::go_to_previous() { return step_item(this, false); }

// ERROR_CONDITION from the menu is also reported through mb::internal; every result is still
// returned to the caller.
int text_view::go_to_popup(win::POINT* point) {
  tv_register_find_resources();
  const char* menu = is_html_type(this) ? "CodeViewGoToPopup" : "TextViewGoToPopup";
  const int r = menu_support::present_popup_menu(textview::instance(), menu, point, 0);
  if (r == static_cast<int>(ERROR_CONDITION)) mb::internal("text_view::go_to_popup", 1, r);
  return r;
}

// ---- Select commands ----

namespace {

// Passes false to navigate because it shows its own status. Unlike own_select, it returns the
// operation's result as it is, so a positive value reaches the caller.
template <typename Operation>
int html_select(text_view* view, Operation operation, const char* status) {
  const int r = navigate(view, operation, false);
  if (r >= 0) {
    view->notify_position();
    if (status != nullptr) view->show_select_status(status);
  }
  return r;
}

// The selection has already been made when this runs, as the call is evaluated for the result
// argument. A null status leaves the status text alone, as the sentence and word commands want.
int own_select(text_view* view, int result, const char* status) {
  if (result < 0) return result;
  view->notify_position();
  if (status != nullptr) view->show_select_status(status);
  return 0;
}

}  // namespace

// Only a reset of exactly 1 clears the selection; any other value selects everything.
int text_view::edit_select_all(int reset) {
  if (reset == 1) {
    clear_selection(1);
  } else {
    select_all();
  }
  repaint();
  show_select_status("all");
  return 0;
}

// HTML types are selected by the editing library, which knows the markup; all others use the
// view's own select_block.
int text_view::edit_select_block() {
  if (is_html_type(this))
    return html_select(this, [](editing& t, edit_data_exchange* e) { return t.html_select_block(e, -1, -1); },
                       "block");
  return own_select(this, select_block(), "block");
}

int text_view::edit_select_division() {
  // Selects nothing: only the status is shown.
  dll_control_s* record = textview::app();
  // The callback takes a non-const char*, hence the cast. Without a record or callback nothing is
  // shown and the result is still 0.
  if (record != nullptr && record->sb_set_status != nullptr) record->sb_set_status(const_cast<char*>("division"));
  return 0;
}

int text_view::edit_select_line() { return own_select(this, select_line(-1, 1), "line"); }

// There is no type test here or in the page field and table commands: they go straight to the
// editing library, and its result decides.
int text_view::edit_select_page() {
  return html_select(this, [](editing& t, edit_data_exchange* e) { return t.html_select_page(e, -1, -1); }, "page");
}

int text_view::edit_select_page_field() {
  return html_select(
      this, [](editing& t, edit_data_exchange* e) { return t.html_page_break_select(e, nullptr, 0, 1); },
      "page field");
}

int text_view::edit_select_popup(win::POINT* point) {
  tv_register_find_resources();
  const int type = document != nullptr ? static_cast<int>(document->file_type) : 0;
  const char* menu = "Select03Popup";
  // The list is narrower than is_html_type: type 6403 is HTML there but keeps Select03Popup here,
  // as does a view without a document (type 0).
  if (type == 6401 || type == 6402 || type == 6405 || type == 6407 || type == 6408) menu = "Select02Popup";
  else if ((type >= 6145 && type <= 6148) || type == 6161 || type == 6162) menu = "Select01Popup";
  const int r = menu_support::present_popup_menu(textview::instance(), menu, point, 0);
  if (r == static_cast<int>(ERROR_CONDITION)) mb::internal("text_view::select_popup", 2, r);
  return r;
}

int text_view::edit_select_sentence() { return own_select(this, select_sentence(), nullptr); }

int text_view::edit_select_table() {
  return html_select(this, [](editing& t, edit_data_exchange* e) { return t.html_select_table(e, -1, -1); }, "table");
}
int text_view::edit_select_table_cell() {
  return html_select(
      this, [](editing& t, edit_data_exchange* e) { return t.html_select_table_cell(e, -1, -1, 0); }, "cell");
}
int text_view::edit_select_table_column() {
  return html_select(
      this, [](editing& t, edit_data_exchange* e) { return t.html_select_table_column(e, -1, -1); }, "column");
}
int text_view::edit_select_table_row() {
  return html_select(
      this, [](editing& t, edit_data_exchange* e) { return t.html_select_table_row(e, -1, -1, 0); }, "table row");
}

int text_view::edit_select_word() { return own_select(this, select_word(-1, -1), nullptr); }
