// The mailbox's "Mailbox" table tab in the information pane: made once with
// its columns and pop-up menu, reloaded from the list with the selection and
// sort kept, and the selected entries deleted from it.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Platform/win/images.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

// Builds and runs the mailbox's table tab: entries become CSV row records for the pane's table,
// and each record starts with the entry's index in the list. That index is the link back: reading
// the selected rows gives the entries to keep selected across a reload or to delete. A replaced
// window procedure catches the tab's two delete commands and the redisplay message that another
// thread can post, so that the reload runs on the window's own thread. The tab and its menu are
// made on the first display; when the window is found gone, its handles are dropped and running is
// cleared.
int register_mail_menu(HINSTANCE module);
int register_edgar_icons(HINSTANCE module);

namespace {

// Counted from 0, so 4 is the fifth name in MAIL_COLUMNS. It has to move with the column when the
// order changes.
constexpr int MAIL_ACCESSION_COLUMN = 4;
constexpr size_t MAIL_CELL_LIMIT = 256;
constexpr size_t MAIL_TARGET_LIMIT = 4096;

// The empty name ends the list, so the widths and flags have eight items against nine here.
// mail_row writes its cells in this same order.
const char* const MAIL_COLUMNS[] = {"Date", "Mode", "Status", "Form", "Accession Number", "Filed CIK", "User",
                                    "File Name", ""};
const int MAIL_WIDTHS[] = {100, 50, 80, 75, 140, 75, 80, 740};
const uint32_t MAIL_COLUMN_FLAGS[] = {0x00050410, 0x00020410, 0x00020410, 0x00020410,
                                      0x00020410, 0x00020410, 0x00020410, 0x00020410};

// The table tab lives in the pane of a windowed run only.
bool mail_has_pane() { return info_view::app() != nullptr && support::app()->hwFrame != nullptr; }

// Without a frame window this is false, so status texts are dropped in a run that has no window.
bool mail_on_ui_thread() {
  HWND frame = support::app()->hwFrame;
  return frame && win::GetWindowThreadProcessId(frame, nullptr) == win::GetCurrentThreadId();
}

void mail_status(const char* text) { mail_box_detail::show_status(text); }

// The size bounds the scan, so a field filled to its last byte without a terminator is not read
// past its end. A text of blanks alone gives an empty string.
std::string mail_trimmed(const char* text, size_t size) {
  std::string s(text, strnlen(text, size));
  const size_t first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// A CSV field, cut to limit characters, quoted when it must be.
std::string mail_csv_field(std::string text, size_t limit) {
  // The cut comes before the quoting, so a closing quote is never lost; the result may be longer
  // than the limit by the quotes added.
  if (text.size() > limit) text.resize(limit);
  // A comma, quote, line break or outer space forces quoting: A "B", C becomes "A ""B"", C".
  if (text.find_first_of(",\"\r\n") == std::string::npos && (text.empty() || (text.front() != ' ' && text.back() != ' ')))
    return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// One row record: the entry's index, its message file as the target, then
// the cells.
std::string mail_row(const mail_entry_s& e, int index, const std::string& folder) {
  char head[16];
  // Index 10 gives "0x0000000A,": 11 characters and the terminator, which fit the 16 bytes.
  std::snprintf(head, sizeof head, "0x%08X,", static_cast<uint32_t>(index));
  std::string target = folder;
  if (!target.empty() && target.back() != '/') target += '/';
  target += mail_trimmed(e.accession, sizeof e.accession) + ".txt";
  std::string row = head + mail_csv_field(target, MAIL_TARGET_LIMIT) + ",0,0,";
  const std::string cells[] = {mail_trimmed(e.date, sizeof e.date),       mail_trimmed(e.mode, sizeof e.mode),
                               mail_trimmed(e.status, sizeof e.status),   mail_trimmed(e.form_type, sizeof e.form_type),
                               mail_trimmed(e.accession, sizeof e.accession), mail_trimmed(e.cik, sizeof e.cik),
                               mail_trimmed(e.user, sizeof e.user)};
  for (const std::string& cell : cells) row += mail_csv_field(cell, MAIL_CELL_LIMIT) + ",";
  // The file field can hold up to 259 characters, more than MAIL_CELL_LIMIT, so it takes the
  // larger limit and is not cut.
  return row + mail_csv_field(mail_trimmed(e.file, sizeof e.file), MAIL_TARGET_LIMIT) + "\r\n";
}

// The entry indexes of the selected rows.
std::vector<int> mail_selected_indexes(HWND view) {
  std::vector<int> indexes;
  const int count = info_view::table_get_select_count(view);
  if (count == 1) {
    indexes.push_back(static_cast<int>(info_view::table_get_select_table_dword(view)));
  } else if (count > 1) {
    std::vector<uint32_t> values(static_cast<size_t>(count));
    const int got = info_view::table_get_select_table_dwords(view, values.data());
    // Bounded by both numbers: the buffer has room for count values, and a negative got adds none.
    for (int i = 0; i < got && i < count; ++i) indexes.push_back(static_cast<int>(values[i]));
  }
  return indexes;
}

// The tab goes on without its icon when the picture cannot be loaded.
HICON mail_tab_icon(HINSTANCE module) {
  // Loaded on the first call and kept for the run, a failed load included; the module of later
  // calls is not looked at.
  static HICON icon = static_cast<HICON>(
      win::LoadImageA(module, "GETMAIL_ICON", win::IMAGE_ICON, 16, 16, win::LR_DEFAULTCOLOR));
  return icon;
}

// The tab's pop-up sends its commands to the table window: the mailbox's
// own two go to the session manager, the rest to the table.
constexpr int MAIL_MENU_DELETE = 10847, MAIL_MENU_DELETE_ALL = 10848;
win::WNDPROC mail_table_previous_proc = nullptr;

// Posted by the Get Mail thread; lParam the mailbox.
constexpr UINT MAIL_REDISPLAY_MESSAGE = win::WM_APP + 0x4D;

LRESULT mail_table_commands(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == MAIL_REDISPLAY_MESSAGE) {
    auto* box = reinterpret_cast<mail_box*>(lparam);
    // The message carries a bare pointer, so the box must outlive it. The window comparison
    // ignores a message left over from a table the box no longer uses.
    return box && box->table_window == window ? box->display() : 0;
  }
  // A high word of 0 marks a menu choice; other notifications go on to the table's procedure.
  if (message == win::WM_COMMAND && ((wparam >> 16) & 0xFFFF) == 0) {
    const int id = static_cast<int>(wparam & 0xFFFF);
    if (id == MAIL_MENU_DELETE) return sec_man::delete_mail(0);
    if (id == MAIL_MENU_DELETE_ALL) return sec_man::delete_mail(1);
  }
  return win::CallWindowProcA(mail_table_previous_proc, window, message, wparam, lparam);
}

void mail_route_table_commands(HWND view) {
  const auto previous = reinterpret_cast<win::WNDPROC>(
      win::SetWindowLongPtrA(view, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(&mail_table_commands)));
  // Every table tab shares one procedure; a tab made again finds it again.
  if (previous != &mail_table_commands) mail_table_previous_proc = previous;
}

}  // namespace

void mail_box_detail::show_status(const char* text) {
  if (mail_on_ui_thread()) status_bar::static_set_left_message(text);
}

void mail_box_detail::post_redisplay(mail_box& box) {
  // Read once, so the test and the post use the same handle even if the tab is forgotten in
  // between.
  HWND view = box.table_window;
  if (view) win::PostMessageA(view, MAIL_REDISPLAY_MESSAGE, 0, reinterpret_cast<LPARAM>(&box));
}

int mail_box::set_up_display() {
  if (!mail_has_pane()) return 0;
  HINSTANCE module = edgar_strings::instance();
  static std::once_flag registered;
  // Must come before the menu and icon are loaded below.
  std::call_once(registered, [module] {
    register_mail_menu(module);
    register_edgar_icons(module);
  });
  // Kept apart from the tab, so when tab_new fails the next call reuses the menu already loaded.
  if (!table_menu) {
    table_menu = win::LoadMenuA(module, "MailMnu");
    if (!table_menu) {
      const int error = static_cast<int>(win_error::get_last() & 0xFFFF);
      mb::internal("mail_box::set_up_display", 1, error);
      return ERROR_WINDOWS_API | error;
    }
  }
  if (!table_window) {
    HWND view = nullptr;
    const int result = info_view::tab_new(1, "Mailbox", mail_tab_icon(module), &view, 0);
    // A success code without a window still counts as a failure, so table_window is never set to
    // null here as if it were made.
    if (result < 0 || !view) return result < 0 ? result : ERROR_CONDITION;
    table_window = view;
    info_view::table_set_header(view, MAIL_COLUMNS, MAIL_WIDTHS, MAIL_COLUMN_FLAGS);
    info_view::table_set_popup(view, static_cast<win::HMENU>(table_menu));
    mail_route_table_commands(view);
    info_view::table_set_is_function_available(view, nullptr);
    info_view::table_set_sort_secondary(view, MAIL_ACCESSION_COLUMN);
    // A tab made again takes over the sort of the one before; -1 means none is known yet.
    if (sort_column >= 0) info_view::table_set_sort(view, sort_column, sort_direction);
    return 0;
  }
  // A lost window is reported, not replaced at once; with the handle cleared, the next call makes
  // a new tab.
  if (info_view::table_check_handle(table_window) != 1) {
    // The view took its pop-up menu with it.
    table_window = nullptr;
    table_menu = nullptr;
    running = 0;
    return ERROR_CANCEL;
  }
  return 0;
}

int mail_box::display() {
  if (stop_display.load() == 1 || !mail_has_pane()) return 0;
  mail_status("Opening Mailbox...");
  if (set_up_display() < 0 || !table_window) return 0;
  HWND view = table_window;

  // The selection is kept by entry, not by row.
  const std::vector<int> selected_entries = mail_selected_indexes(view);

  // A failed reload returns before table_reset, so the old rows stay on view.
  if (is_changed()) {
    const int result = open(0, 0, 0);
    if (result < 0) return result;
  }
  // Tried, not waited for, so the window's thread does not hang while another thread holds the
  // list; the table is then left as it was.
  std::unique_lock<std::recursive_mutex> held(lock, std::try_to_lock);
  if (!held.owns_lock()) return ERROR_CANCEL;
  // Stays raised while entries is walked and is lowered before the unlock, so a return added in
  // between would have to lower it too.
  hold_count.fetch_add(1);
  // Read before the reset, so a sort the user has clicked since the last load is the one put back
  // at the end.
  info_view::table_get_sort(view, &sort_column, &sort_direction);
  info_view::table_reset(view);

  const std::string where = folder();
  std::string rows;
  std::vector<int> new_rows;
  int row = 0;
  char progress_text[64];
  for (size_t i = 0; i < entries.size(); ++i) {
    if (stop_display.load() == 1) break;
    const mail_entry_s& e = entries[i];
    if (e.deleted) continue;
    // Entry 50 of 200 shows 25%. The division is safe from zero because the loop does not run on
    // an empty list.
    std::snprintf(progress_text, sizeof progress_text, "Loading Mailbox... %d%%",
                  static_cast<int>(i * 100 / entries.size()));
    mail_status(progress_text);
    rows += mail_row(e, static_cast<int>(i), where);
    // Deleted entries take no row, so the two numbers drift apart: with entry 1 deleted, selected
    // entry 2 becomes row 1.
    for (int chosen : selected_entries)
      if (chosen == static_cast<int>(i)) new_rows.push_back(row);
    ++row;
  }
  if (!rows.empty() && stop_display.load() != 1) info_view::table_load(view, rows.c_str());
  hold_count.fetch_sub(1);
  held.unlock();
  mail_status("Ready");
  save();
  // These are positions in the order just loaded, so the rows are selected before the sort is
  // applied.
  if (!new_rows.empty()) info_view::table_select_rows(view, new_rows.data(), static_cast<int>(new_rows.size()));
  info_view::table_set_sort_secondary(view, MAIL_ACCESSION_COLUMN);
  if (sort_column >= 0) info_view::table_set_sort(view, sort_column, sort_direction);
  return 0;
}

int mail_box::check_display() {
  if (mail_has_pane() && table_window && info_view::table_check_handle(table_window) != 1) {
    table_window = nullptr;
    table_menu = nullptr;
    running = 0;
  }
  return 0;
}

int mail_box::can_delete_selected() {
  if (!table_window || !win::IsWindow(table_window) || info_view::table_check_handle(table_window) != 1) return 0;
  return info_view::table_get_select_count(table_window) > 0 ? 1 : 0;
}

int mail_box::delete_selected() {
  if (!table_window) return 0;
  // Taken first, because display resets the table; a single selected row and several go through
  // the same list.
  const std::vector<int> indexes = mail_selected_indexes(table_window);
  int result = open(1, 1, 0);
  if (result == MAIL_BUSY) {
    mb::ok(edgar_strings::instance(), 6141);
    return result;
  }
  if (result < 0) return result;  // open has said what failed
  result = delete_entries(indexes);
  if (result < 0) return result;
  // Entries now marked deleted are skipped by the reload, which is how their rows disappear.
  return display();
}
