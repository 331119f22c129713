// The result list dialog: its template chosen, the grid filled from the
// request's lines or log entries (with their positions and type colours
// when asked), and the buttons set up by the request's button set.
#include "FrameWork/Dialog/controls/result_list.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr UINT WM_SETICON = 0x0080;
constexpr WPARAM ICON_SMALL = 0;
enum : int { GRID = 201, ID_OK = 1, ID_CANCEL = 2, ID_YES = 6, ID_NO = 7, ID_HIDDEN = 800 };
constexpr size_t LINE_LIMIT = 1023;
constexpr char NO_POSITION[] = "\x96\t\x96\t";  // a Windows-1252 dash in each position column

// Row colours by log entry type; -1 leaves the row as it is.
int64_t type_colour(uint32_t type) {
  switch (type & LOG_TYPE_MASK) {
    case LOG_WARNING: return 0x800080;
    case LOG_ERROR: return 0x000080;
    case LOG_FATAL: return 0x0000FF;
    case LOG_NONE:
    case LOG_INFO:
    case LOG_ADVISORY:
    case LOG_STRING_ONLY: return 0x000000;
    default: return -1;
  }
}

void add_row(HWND dialog, const std::string& text, int data) {
  const int row = dc_ctrl::add_string(dialog, GRID, text.c_str());
  if (row >= 0) dc_ctrl::set_row_data(dialog, GRID, row, static_cast<unsigned long>(data));
}

void add_lines(HWND dialog, const char* text) {
  int index = 0;
  const char* at = text;
  while (*at) {
    const size_t length = std::strcspn(at, "\r\n");
    add_row(dialog, std::string(at, length < LINE_LIMIT ? length : LINE_LIMIT), index++);
    at += length;
    if (*at == '\r' && at[1] == '\n') at += 2;
    else if (*at) ++at;
  }
}

void add_log(HWND dialog, log* entries, uint32_t flags) {
  if (flags & RL_POSITIONS) {
    static const int positions[] = {15, 30, 400, 410, 0};
    static const char* const headings[] = {"Y", "X", "Message", " ", ""};
    dc_ctrl::set_column_flags(dialog, GRID, nullptr);
    dc_ctrl::set_column_positions(dialog, GRID, positions, 0);
    dc_ctrl::set_column_headings(dialog, GRID, headings);
  }
  const int count = entries->get_message_count(0);  // every entry, not only the errors and warnings
  for (int i = 0; i < count; ++i) {
    log_entry_s entry{};
    if (entries->get_message_entry(i, &entry) < 0) continue;
    std::string row;
    if (flags & RL_POSITIONS) {
      char position[32];
      if (entry.sy == -1) std::snprintf(position, sizeof position, "%s", NO_POSITION);
      else std::snprintf(position, sizeof position, "%d\t%d\t", entry.sy + 1, entry.sx + 1);
      row = position;
    }
    char message[LINE_LIMIT + 1] = {};
    entries->get_message(i, message, sizeof message);
    row += message;
    const int added = dc_ctrl::add_string(dialog, GRID, row.c_str());
    if (added < 0) continue;
    dc_ctrl::set_row_data(dialog, GRID, added, static_cast<unsigned long>(i));
    if (flags & RL_COLOR_BY_TYPE) {
      const int64_t colour = type_colour(entry.type);
      if (colour >= 0) dc_ctrl::set_row_color(dialog, GRID, added, static_cast<unsigned long>(colour));
    }
  }
}

void renumber(HWND dialog, int id, int new_id, const char* text) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return;
  SetWindowLongPtrA(control, GWLP_ID, new_id);
  if (text) SetWindowTextA(control, text);
}

void hide(HWND dialog, int id) { ShowWindow(GetDlgItem(dialog, id), SW_HIDE); }

// The buttons of a button set; the renumbering order matters, as ids are
// reused.
void set_buttons(HWND dialog, uint32_t set) {
  switch (set) {
    case RL_BUTTONS_OK:
      hide(dialog, ID_YES);
      hide(dialog, ID_OK);
      renumber(dialog, ID_OK, ID_HIDDEN, nullptr);
      renumber(dialog, ID_CANCEL, ID_OK, "OK");
      break;
    case RL_BUTTONS_OK_CANCEL: hide(dialog, ID_YES); break;
    case RL_BUTTONS_YES_NO:
      hide(dialog, ID_YES);
      renumber(dialog, ID_YES, ID_HIDDEN, nullptr);
      renumber(dialog, ID_CANCEL, ID_NO, nullptr);
      renumber(dialog, ID_OK, ID_YES, nullptr);
      SetDlgItemTextA(dialog, ID_YES, "&Yes");
      SetDlgItemTextA(dialog, ID_NO, "&No");
      break;
    case RL_BUTTONS_YES_NO_CANCEL: renumber(dialog, ID_OK, ID_NO, "&No"); break;
    default: break;
  }
}

}  // namespace

int result_list_page::load() {
  result_list_s* r = request;
  if (r->icon) SendMessageA(hw_page, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(r->icon));
  if (r->column_positions) dc_ctrl::set_column_positions(hw_page, GRID, r->column_positions, 0);
  if (r->column_headings) dc_ctrl::set_column_headings(hw_page, GRID, r->column_headings);
  if (r->column_flags) dc_ctrl::set_column_flags(hw_page, GRID, r->column_flags);
  if (r->text) add_lines(hw_page, r->text);
  if (r->message_log) add_log(hw_page, r->message_log, r->list_flags);
  set_buttons(hw_page, r->list_flags & RL_BUTTON_MASK);
  return 0;
}

int result_list_page::action() {
  if (c_id == ID_YES || c_id == ID_NO) exit_dialog(c_id);
  return 0;
}

int result_list::display_list(result_list_s* request) {
  if (!request) return ERROR_PARAMETER;
  dialog_module::register_window_classes();
  auto* page = new result_list_page;
  page->request = request;
  if (request->template_name) {
    std::snprintf(page->template_name, sizeof page->template_name, "%s", request->template_name);
    page->module = request->template_instance;
  } else {
    const char* name = (request->list_flags & RL_SMALL_TEMPLATE) ? "ResultList02Dlg" : "ResultList01Dlg";
    std::snprintf(page->template_name, sizeof page->template_name, "%s", name);
    page->module = dialog_templates::module();
  }
  ::dialog d;
  d.mode = ::dialog::MODAL;
  d.pages[0] = page;
  if (request->title) std::snprintf(d.caption, sizeof d.caption, "%s", request->title);
  return d.open();
}

int result_list::display_list(log* entries, const char* title, uint32_t flags, HICON icon) {
  result_list_s request{};
  request.message_log = entries;
  request.title = title;
  request.list_flags = flags;
  request.icon = icon;
  return display_list(&request);
}

int result_list::display_list(const char* text, const char* title) {
  result_list_s request{};
  request.text = text;
  request.title = title;
  return display_list(&request);
}
