// The log view's menu functions: their availability, copy, find, select
// all, the popups, save as, marking, next and previous message, the tab
// functions and the target's path and opening.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Frame/frame/quick_keys.h"
#include "FrameWork/Frame/views/tab_rack.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/InfoView/pane/info_view_detail.h"
#include "FrameWork/InfoView/pane/iv_find.h"
#include "FrameWork/InfoView/pane/iv_log_proc.h"
#include "FrameWork/InfoView/pane/iv_targets.h"
#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/proof/print_query.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Carries out the log view's menu and key functions on the selection mode, caret and selection
// range that the methods share. quick_key turns a key into a function id, is_function_available
// answers whether such an id can run now, and the edit, file and infoview methods do the work.
// Find moves the caret to the end of a match, so repeated calls walk through the document. Saving
// and printing first export the view into a message log, and the tab functions hand their ids on
// to info_view. Negative results are treated as failures.
constexpr int MESSAGE_FIND_CONTINUE = 1011, MESSAGE_FIND_NONE = 1012;
constexpr int MESSAGE_NO_TARGET = 1101, MESSAGE_NO_SELECTION = 1102;
constexpr int MESSAGE_AT_END = 1103, MESSAGE_AT_START = 1104;

// The application record's menu pointer can be null, so both popup methods test the result before
// using it.
menu_support* menus() { return static_cast<menu_support*>(info_view::app()->menu); }

// The find text as the questions show it: at most 32 characters.
std::string shown_find_text() {
  char text[IV_FIND_TEXT_SIZE + 8];
  std::snprintf(text, sizeof text, "%s", iv_find_text());
  // A text of 40 characters keeps its first 29, and "..." with its NUL fills places 29 to 32,
  // which gives 32 characters in all.
  if (std::strlen(text) > 32) std::snprintf(text + 29, 4, "...");
  return text;
}

}  // namespace

// The caret line doubles as the index of the entry, which holds only while a whole message is
// selected. On false the entry must not be relied on; callers pass it in zeroed.
bool iv_log_proc::selected_entry(iv_index_entry_s* entry) const {
  if (select_mode != IV_SELECT_MESSAGE || !index_pool()) return false;
  return info_view_log::get_index_entry(index_pool(), caret_line, entry) >= 0;
}

// ---- Availability ----

int iv_log_proc::is_function_available(int id) {
  // Returns 0 for a function that cannot run now or an unknown id, and a non-zero value for one
  // that can. Callers must not compare with 1 alone, since two of the cases also answer 17.
  iv_index_entry_s entry{};
  HWND rack = info_view::tab_rack_window();
  switch (id) {
    case 11009: return select_mode != IV_SELECT_NONE ? 1 : 0;
    case 11020: return iv_find_text()[0] ? 1 : 0;
    case 11207: return select_mode == IV_SELECT_MESSAGE ? 1 : 0;
    case 11018: case 11019: case 11091: case 11092: case 11322: case 11326: case 11342: case 11343: case 12404:
    case 12405: return 1;
    case 12401: {
      if (!document) return 0;
      uint16_t flags = 0;
      // The first selected line stands for the whole selection here, the same choice
      // infoview_message_mark makes when it decides between setting and clearing bit 0.
      const int first = select_mode == IV_SELECT_TEXT ? select_start_line : caret_line;
      document->get_line_user_flags(first, &flags);
      return (flags & 1) ? 17 : 1;
    }
    // With 10 lines the last caret line is 9, and 9 + 1 < 10 fails, so there is no next message.
    // step_message applies the same limits.
    case 12402: return caret_line + 1 < line_count() ? 1 : 0;
    case 12403: return caret_line != 0 ? 1 : 0;
    case 12406:
      if (!rack) return 0;
      return SendMessageA(rack, TM_KEEP_TAB, static_cast<WPARAM>(-1), -1) == 1 ? 17 : 1;
    case 12407: {
      if (!rack) return 0;
      const LRESULT active = SendMessageA(rack, TM_GET_ACTIVE, 0, 0), count = SendMessageA(rack, TM_GET_COUNT, 0, 0);
      // Tab numbers start at 0: with tab 2 active out of 3, 2 + 1 < 3 fails and there is no next
      // tab.
      return active + 1 < count ? 1 : 0;
    }
    case 12408: return rack && SendMessageA(rack, TM_GET_ACTIVE, 0, 0) > 0 ? 1 : 0;
    case 12409:
    // Needs a selected message whose index entry was read and whose target is neither null nor
    // empty; the tests run in that order, so target is looked at only after a successful read.
    case 12410: return selected_entry(&entry) && entry.target && entry.target[0] ? 1 : 0;
    default: return 0;
  }
}

// Mode 0 does nothing. Mode 1 sets the defaults before the frame window is sent ribbon_mode; other
// modes send the present value. Without a frame window nothing is sent.
int iv_log_proc::ribbon_setup(int mode) {
  if (mode == 1) ribbon_setup_defaults();
  if (mode != 0 && info_view::app()->hwFrame)
    SendMessageA(info_view::app()->hwFrame, WM_PRESENT_RIBBON, static_cast<WPARAM>(ribbon_mode), 0);
  return 0;
}

// ---- Copy and select ----

int iv_log_proc::edit_clipboard_copy(int) {
  if (select_mode == IV_SELECT_NONE) {
    mb::ok(info_view::instance(), MESSAGE_NO_SELECTION);
    return ERROR_SOFT;
  }
  if (select_mode == IV_SELECT_MESSAGE) {
    select_mode = IV_SELECT_TEXT;
    select_start_line = caret_line, select_start_column = 0;
    select_end_line = caret_line, select_end_column = line_length(caret_line);
  }
  edit_data_exchange exchange;
  // SendMessageA returns only after the window has handled the message, so passing the address of
  // a local object works here.
  if (int rc = static_cast<int>(SendMessageA(view, WM_EDIT_GET_EDX, 0, reinterpret_cast<LPARAM>(&exchange))); rc < 0)
    return rc;
  // The window shows only when the copy takes longer than a second; while
  // another progress window is up the copy runs without one.
  progress window;
  const bool shown = window.create("Copy", 1000, nullptr, nullptr) >= 0;
  if (shown) window.set_message("%s", "Copying data to clipboard");
  clipboard board;
  const int rc = board.copy_ansi(&exchange, shown ? &window : nullptr);
  if (shown) window.destroy();
  return rc < 0 ? rc : 0;
}

// A flag of 0 selects everything and any other value clears the selection. The caret stays where
// it is in both cases.
int iv_log_proc::edit_select_all(int flag) {
  if (flag == 0) {
    // The max keeps the last line at 0 rather than -1 when the view has no lines.
    const int last = std::max(0, line_count() - 1);
    select_mode = IV_SELECT_TEXT;
    select_start_line = select_start_column = 0;
    select_end_line = last, select_end_column = line_length(last);
  } else {
    select_mode = IV_SELECT_NONE;
  }
  repaint();
  return 0;
}

int iv_log_proc::edit_select_popup(POINT* point) {
  menu_support* support_menus = menus();
  HMENU menu = support_menus ? LoadMenuA(info_view::instance(), "Select01Popup") : nullptr;
  if (!menu) {
    // The error code is fetched before the message box is shown, since calls made there could
    // replace it. Without menu support no Windows call was made, so -1 stands in and the result is
    // ERROR_CONDITION.
    const int code = support_menus ? static_cast<int>(GetLastError()) : -1;
    mb::internal("iv_log_proc::select_popup", 1, code);
    return support_menus ? (ERROR_WINDOWS_API | code) : ERROR_CONDITION;
  }
  // Tracking needs the popup inside the loaded menu, not the menu itself. DestroyMenu also
  // destroys that submenu, so it has to wait until tracking has ended.
  int rc = support_menus->track_popup(GetSubMenu(menu, 0), point, view, 0);
  DestroyMenu(menu);
  // Only codes with both top bits set are passed on: 0xC0000005 is returned, while 0x80000005
  // becomes 0.
  return rc < 0 && static_cast<uint32_t>(rc) >= 0xC0000000u ? rc : 0;
}

int iv_log_proc::edit_find_popup(POINT* point) {
  menu_support* support_menus = menus();
  if (!support_menus) {
    mb::internal("iv_log_proc::edit_find_popup", 1, -1);
    return ERROR_CONDITION;
  }
  return support_menus->track_popup(info_view::instance(), "FindPopup", point, view);
}

// ---- Find ----

int iv_log_proc::find_from_caret() {
  const int lines = line_count();
  int sl = 0, sc = 0, el = 0, ec = 0;
  bool found = iv_find_search(this, caret_line, caret_column, lines, 0, &sl, &sc, &el, &ec);
  const bool at_start = caret_line == 0 && caret_column == 0;
  if (!found && !at_start) {
    if (mb::query_yes_no(info_view::instance(), MESSAGE_FIND_CONTINUE, shown_find_text().c_str()) != mb::IDYES)
      return ERROR_EOD;
    found = iv_find_search(this, 0, 0, caret_line, caret_column, &sl, &sc, &el, &ec);
  }
  if (!found) {
    mb::ok(info_view::instance(), MESSAGE_FIND_NONE, shown_find_text().c_str());
    return ERROR_EOD;
  }
  select_mode = IV_SELECT_TEXT;
  select_start_line = sl, select_start_column = sc, select_end_line = el, select_end_column = ec;
  // The caret goes behind the match so that the next search moves on. After a match from (4, 10)
  // to (4, 13) it starts at column 13 and does not find the same place again.
  caret_line = el, caret_column = ec;
  make_caret_visible();
  repaint();
  place_caret();
  return 0;
}

// The dialog stores its text in the shared find state, which find_from_caret then reads; neither
// parameter is used. A negative result from the dialog ends the function before any search.
int iv_log_proc::edit_find(char*, POINT*) {
  if (int rc = iv_find_page::run(view); rc < 0) return rc;
  return find_from_caret();
}

int iv_log_proc::edit_find_again() {
  // Without a current text there is nothing to repeat, so the dialog is opened first.
  if (!iv_find_text()[0]) return edit_find(nullptr, nullptr);
  return find_from_caret();
}

// ---- Save ----

int iv_log_proc::file_save(int mode) {
  char name[4096] = "";
  // With no document the name stays empty, which makes file_save_as ask for one.
  std::snprintf(name, sizeof name, "%s", document ? document->current_name : "");
  return file_save_as(mode, name);
}

// A "Filename" function parameter takes precedence over the given name. The browse dialog appears
// when no name results or when "Query" is true, and a negative result from it ends the save before
// anything is exported.
int iv_log_proc::file_save_as(int, char* given) {
  char name[4096] = "";
  std::snprintf(name, sizeof name, "%s", given ? given : "");
  char parameter[4096] = "";
  if (support::get_function_parameter_string("Filename", parameter, sizeof parameter) > 0)
    std::snprintf(name, sizeof name, "%s", parameter);
  if (!name[0] || support::is_function_parameter_true("Query")) {
    char folder[4096] = "", file_part[4096] = "";
    // The dialog is prefilled from the name so far, or from the document's name if there is none.
    const std::string whole(name[0] ? name : (document ? document->current_name : ""));
    // Both kinds of slash count as separators: "logs/day\a.txt" gives the folder "logs/day" and
    // the file part "a.txt". A name without one leaves the folder empty.
    const size_t cut = whole.find_last_of("/\\");
    if (cut != std::string::npos) {
      std::snprintf(folder, sizeof folder, "%s", whole.substr(0, cut).c_str());
      std::snprintf(file_part, sizeof file_part, "%s", whole.substr(cut + 1).c_str());
    } else {
      std::snprintf(file_part, sizeof file_part, "%s", whole.c_str());
    }
    // The dialog loads its title and its filter list (the string's "|"
    // form made into NUL-ended texts) from the pane's own strings.
    file_browse_s request{};
    request.instance = info_view::instance();
    request.flags = 0x118000;
    request.scope_mode = BROWSE_SAVE;
    request.owner = info_view::app()->hwFrame;
    request.title_id = 1200;
    request.filter_id = 1201;
    std::snprintf(request.path, sizeof request.path, "%s", folder);
    std::snprintf(request.file_name, sizeof request.file_name, "%s", file_part);
    if (int rc = browse::save_file(&request); rc < 0) return rc;
    std::snprintf(name, sizeof name, "%s", request.file_name);
  }
  log messages;
  if (int rc = info_view_log::export_view_log(this, &messages); rc < 0) return rc;
  messages.export_log(name);
  // Reports the name finally used, which can differ from the given one after a parameter or the
  // dialog has replaced it.
  support::set_function_response("Filename", "%s", name);
  return 0;
}

// ---- Print ----

namespace {

using info_view_detail::FILE_TYPE_HTML;
constexpr uint32_t PRINT_QUERY_FLAGS = 0x507;

// The print object's progress window while a job runs; none again after.
class print_progress {
 public:
  explicit print_progress(print* printer) : printer_(printer) {
    window_.set_flags(progress::PF_COMPACT);
    printer_->progress_window = &window_;
  }
  ~print_progress() {
    // The printer's pointer is cleared before the window is destroyed, so the printer is not left
    // pointing at a dead window.
    printer_->progress_window = nullptr;
    window_.destroy();
  }
  // A copy's destructor would clear the printer's pointer while the first object is still in use.
  print_progress(const print_progress&) = delete;
  print_progress& operator=(const print_progress&) = delete;

 private:
  print* printer_;
  progress window_;
};

}  // namespace

// Exports the view as HTML into a temporary file and prints that file. The options are asked for
// first, so a negative answer leaves no file to remove.
int iv_log_proc::print_messages(bool to_pdf) {
  auto* printer = static_cast<print*>(info_view::app()->print);
  if (!printer) {
    mb::internal(to_pdf ? "iv_log_proc::file_print_pdf" : "iv_log_proc::file_print", 1, -1);
    return ERROR_CONDITION;
  }
  query_options_s request{};
  request.flags = PRINT_QUERY_FLAGS | (to_pdf ? QO_PDF : 0);
  request.file_type = FILE_TYPE_HTML;
  if (int rc = printer->query_options(&request, document ? document->current_name : ""); rc < 0) return rc;
  file_object temporary;
  if (int rc = temporary.create(file::FO_TEMP_FILE, "iv_log_proc::file_print"); rc < 0) return rc;
  log messages;
  int rc = info_view_log::export_view_log(this, &messages);
  if (rc >= 0) rc = messages.export_log_html(temporary.handle);
  // Closed whether or not the export worked, and before printing, so that the file is complete
  // when the printer reads it by name.
  temporary.close();
  if (rc >= 0) {
    // The list is passed on without a count; its second entry stays zeroed behind the one real
    // file.
    print_list_s list[2]{};
    std::snprintf(list[0].file_name, sizeof list[0].file_name, "%s", temporary.file_name);
    std::snprintf(list[0].header_name, sizeof list[0].header_name, "%s", "[Information View]");
    list[0].file_type = FILE_TYPE_HTML;
    // Lives just for this block, so the progress window is gone before the temporary file is
    // deleted.
    print_progress window(printer);
    rc = printer->print_file_list(list, nullptr);
  }
  // Reached after a failed export or print as well, so the file is removed while rc keeps the
  // first error.
  temporary.delete_file();
  return rc;
}

int iv_log_proc::file_print() { return print_messages(false); }
int iv_log_proc::file_print_to_pdf() { return print_messages(true); }

int iv_log_proc::file_properties() {
  mb::ok("Function not complete");
  return 0;
}

// ---- Messages ----

int iv_log_proc::infoview_message_mark() {
  if (!document) return ERROR_SOFT;
  int first = caret_line, last = caret_line;
  if (select_mode == IV_SELECT_TEXT) first = select_start_line, last = select_end_line;
  uint16_t flags = 0;
  document->get_line_user_flags(first, &flags);
  const bool mark = !(flags & 1);
  for (int line = first; line <= last && line < line_count(); line++) {
    // Just bit 0 is cleared and, when marking, set again; the line's other user flags are kept.
    document->and_line_user_flags(line, static_cast<uint16_t>(~1u));
    if (mark) document->or_line_user_flags(line, 1);
  }
  repaint();
  return 0;
}

static int step_message(iv_log_proc* v, int direction) {
  const bool next = direction > 0;
  if ((next && v->caret_line + 1 >= v->line_count()) || (!next && v->caret_line == 0)) {
    mb::ok(info_view::instance(), next ? MESSAGE_AT_END : MESSAGE_AT_START);
    return ERROR_CANCEL;
  }
  v->select_line(v->caret_line + direction);
  // Reads caret_line again after select_line, so the target belongs to the newly selected message.
  // ERROR_SOFT from go_to_target becomes 0: the step itself has been made.
  const int rc = go_to_target(v, v->caret_line, true);
  return rc < 0 && rc != ERROR_SOFT ? rc : 0;
}

int iv_log_proc::infoview_message_next() { return step_message(this, 1); }
int iv_log_proc::infoview_message_previous() { return step_message(this, -1); }

// ---- Tabs ----

int iv_log_proc::infoview_tab_close() { return info_view::tab_command(view, 12404, "iv_log_proc::infoview_tab_close"); }
// Like its neighbours, passes the same function id that is_function_available tests, along with
// the method's name.
int iv_log_proc::infoview_tab_close_all() {
  return info_view::tab_command(view, 12405, "iv_log_proc::infoview_tab_close_all");
}
int iv_log_proc::infoview_tab_keep() { return info_view::tab_command(view, 12406, "iv_log_proc::infoview_tab_keep"); }
int iv_log_proc::infoview_tab_next() { return info_view::tab_command(view, 12407, "iv_log_proc::infoview_tab_next"); }
int iv_log_proc::infoview_tab_previous() {
  return info_view::tab_command(view, 12408, "iv_log_proc::infoview_tab_previous");
}

// ---- The target ----

int iv_log_proc::infoview_target_copy_path() {
  iv_index_entry_s entry{};
  // Without a selected message this ends silently; a message that has no target gets a message box
  // instead.
  if (!selected_entry(&entry)) return ERROR_SOFT;
  if (!entry.target || !entry.target[0]) {
    mb::ok(info_view::instance(), MESSAGE_NO_TARGET);
    return ERROR_SOFT;
  }
  clipboard board;
  if (int rc = board.create_new(view); rc < 0) return rc;
  const int rc = board.post_ansi(entry.target);
  // The clipboard is closed even if posting failed, since other programs cannot open it while it
  // is held.
  board.close();
  return rc < 0 ? rc : 0;
}

int iv_log_proc::infoview_target_open() {
  if (select_mode != IV_SELECT_MESSAGE) return ERROR_SOFT;
  return go_to_target(this, caret_line, true);
}

// ---- Quick keys ----

int iv_log_proc::quick_key(int key) {
  // No table and no entry for the key give the same result, ERROR_FUNCTION_NOT_SUPPORTED. The
  // lookup also depends on the document's file type, with 0 used when there is no document.
  quick_keys* table = info_view::quick_key_table();
  if (!table) return ERROR_FUNCTION_NOT_SUPPORTED;
  const quick_key_s* entry = table->translate_entry(key, document ? document->file_type : 0, nullptr);
  return entry ? entry->FunctionID : ERROR_FUNCTION_NOT_SUPPORTED;
}
