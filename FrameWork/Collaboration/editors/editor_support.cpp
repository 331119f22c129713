// The editors' shared steps: the module with its templates, one page as a
// modal dialog, the task settings file and the storing of control texts.
#include "FrameWork/Collaboration/editors/editor_support.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "FrameWork/Collaboration/core/collab_app.h"
#include "FrameWork/Collaboration/core/collab_strings.h"
#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Collaboration/editors/func_page.h"
#include "FrameWork/Collaboration/editors/location_page.h"
#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "FrameWork/Support/ui/dialog.h"

// The templates, compiled from collab_dialogs.rc.
int register_collab_dialog_templates(HINSTANCE module);

namespace collab_editors {

namespace {

constexpr char SETTINGS_SECTION[] = "Task Defaults";

constexpr int DS_TIME_HHMM_12 = 0x1000010;
constexpr uint32_t BROWSE_FLAGS = 0x8200;
constexpr int TIME_TEXT_SIZE = 256;
// With the top bit set, these three codes are negative as an int, so a caller's test for a result
// below zero catches them.
constexpr int NOT_AVAILABLE = static_cast<int>(0x82100000u);
constexpr int NOT_COMPATIBLE = static_cast<int>(0x82100002u);
constexpr int BAD_FUNCTION = static_cast<int>(0xC6000001u);

}  // namespace

// The static initialiser runs once, at the first call. The string tables are registered before the
// templates, and both belong to the same module handle, which is what pages, dialogs and message
// boxes here are given.
HINSTANCE module() {
  static const bool registered = [] {
    collab_strings::register_tables();
    return register_collab_dialog_templates(collab_strings::module()) == 0;
  }();
  (void)registered;
  return collab_strings::module();
}

// The page gets its template name and module before open, which needs them to build the dialog. A
// null or empty title leaves the caption as the dialog set it up. The result of open is passed on
// unchanged, unlike in run_sheet.
int run_page(dialog_page* page, const char* template_name, const char* title) {
  dialog d;
  std::snprintf(page->template_name, sizeof page->template_name, "%s", template_name);
  page->module = module();
  d.hinstance = module();
  d.pages[0] = page;
  if (title != nullptr && title[0] != 0) std::snprintf(d.caption, sizeof d.caption, "%s", title);
  return d.open();
}

int run_sheet(const char* title, std::initializer_list<sheet_page> pages) {
  dialog d;
  d.mode = dialog::PROPERTY_SHEET;
  d.hinstance = module();
  if (title != nullptr) std::snprintf(d.caption, sizeof d.caption, "%s", title);
  int index = 0;
  for (const sheet_page& each : pages) {
    std::snprintf(each.page->template_name, sizeof each.page->template_name, "%s", each.template_name);
    each.page->module = module();
    d.pages[index++] = each.page;
  }
  const int result = d.open();
  // Positive results are folded into 0, so callers of a sheet see only success or a negative code.
  return result < 0 ? result : 0;
}

task_settings::task_settings(HWND page) {
  char name[4096] = {};
  collaboration::get_settings_file(name);
  // Both conditions are needed: get_settings_file succeeds with an empty name when there is no
  // file, and a file that was found may still fail to open.
  present_ = name[0] != 0 && file_.set_filename(name, nullptr) >= 0;
  file_.set_section(SETTINGS_SECTION);
  file_.set_dialog_page_handle(page);
}

int task_settings::load_list(int control_id, const char* key) {
  // Without a settings file the control is left untouched, and the code tells the caller that no
  // list was loaded.
  if (!present_) return ERROR_EOD;
  return file_.cb_load_list(control_id, key);
}

// Null gives an empty string. If the text cannot be decoded it comes back as it was, so the user
// still sees what is stored.
std::string from_escape(const char* text) {
  if (text == nullptr) return {};
  std::vector<char> out(std::strlen(text) + 1);
  if (xString::copy_from_escape_characters(text, out.data()) != 0) return text;
  return out.data();
}

// Stores the text in the record's area and hands back its offset. A text that does not fit is
// reported to the user, the caller's own failure code is returned and the offset stays unchanged.
int put_text(record_forms::area_pool& pool, const char* text, int failure, int32_t* offset) {
  const int at = pool.put(text);
  if (at < 0) {
    mb::ok(module(), collab_strings::MSG_TOO_LONG, CM_TEXT_AREA_SIZE);
    return failure;
  }
  *offset = at;
  return 0;
}

// Reads a control and stores its text through put_text. The control's number is combined with
// FAILED_CONTROL in the failure code, so the caller can tell which control was at fault. Of the
// labels, only Subject, in any capitals, may not be left empty.
int store_control(dialog_page* page, record_forms::area_pool& pool, int id, const char* label, int32_t* offset,
                  bool escape) {
  std::vector<char> text(CONTROL_TEXT_SIZE + 1);
  page->tc_get(id, text.data(), CONTROL_TEXT_SIZE);
  if (text[0] == 0 && same_no_case(label, "Subject")) {
    mb::ok(module(), collab_strings::MSG_FIELD_REQUIRED, label);
    return FAILED_CONTROL | id;
  }
  if (!escape) return put_text(pool, text.data(), FAILED_CONTROL | id, offset);
  // Escaping can turn one character into two, such as a line feed into a backslash and an n, hence
  // twice the size plus the closing zero.
  std::vector<char> escaped(2 * CONTROL_TEXT_SIZE + 1);
  xString::copy_to_escape_characters(text.data(), escaped.data());
  return put_text(pool, escaped.data(), FAILED_CONTROL | id, offset);
}

bool same_no_case(const char* a, const char* b) {
  // Folds only A to Z, so the result does not depend on the locale; bytes above 0x7F must match
  // exactly.
  auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (; *a != 0 && *b != 0; ++a, ++b)
    if (fold(*a) != fold(*b)) return false;
  // The loop also ends when just one text runs out. Both must be at their zero here, so "Task" and
  // "Tasks" differ.
  return *a == *b;
}

std::string user_display_name() {
  char name[256] = {}, domain[256] = {}, display[256] = {};
  sysman::get_user_name(name, domain, display);
  // Falls back to the login name when the system has no display name for the user.
  return display[0] != 0 ? display : name;
}

std::string utc_now_z() {
  char text[64] = {};
  date::date_to_string(text, date::DS_ISO_8601 | date::DATE_FLAG_UTC);
  std::string now = text;
  // The mark is added only if the formatter has not already written it, so it is not doubled.
  if (now.empty() || now.back() != 'Z') now += 'Z';
  return now;
}

std::string shortened(const char* text, int limit) {
  std::vector<char> out(static_cast<size_t>(limit) + 1);
  xString::trail_off(text, out.data(), limit);
  return out.data();
}

// Shows a stored ISO date in a picker and its time in a text box. A null, empty or unreadable date
// clears the picker and leaves the time box as it is. A stated zone is applied first to reach UTC;
// with zone 0, zoneless_is_local decides whether the value is shown as it stands or converted from
// UTC.
void show_date(dialog_page* page, int picker, int time_box, const char* stored, bool zoneless_is_local) {
  SYSTEMTIME utc{}, local{};
  WORD zone = 0;
  if (stored == nullptr || stored[0] == 0 || date::iso_string_to_date_time(stored, &utc, &zone) < 0) {
    page->dtc_set_value(picker, static_cast<const SYSTEMTIME*>(nullptr));
    return;
  }
  if (zone != 0) date::adjust_time_by_iso_zone(&utc, zone);
  if (zone == 0 && zoneless_is_local)
    local = utc;
  else
    date::utc_to_local_time(&utc, &local);
  page->dtc_set_value(picker, &local);
  char time[64] = {};
  date::date_to_string(local, time, DS_TIME_HHMM_12);
  page->tc_set(time_box, time);
}

// The reverse of show_date: picker and time box are combined as local time and returned as UTC in
// ISO form. An empty string means that the picker held no date.
std::string read_date(dialog_page* page, int picker, int time_box, bool zulu) {
  SYSTEMTIME local{};
  if (page->dtc_get_value(picker, &local) != 0) return {};
  char time[TIME_TEXT_SIZE + 1] = {};
  page->tc_get(time_box, time, TIME_TEXT_SIZE);
  if (time[0] != 0) {
    // The box shows only hours and minutes, so seconds left over from the picker are cleared
    // before the typed time is read. With an empty box the picker's own time is kept whole.
    local.wSecond = 0;
    local.wMilliseconds = 0;
    date::string_to_time(time, &local);
  }
  SYSTEMTIME utc{};
  date::local_to_utc_time(&local, &utc);
  char iso[64] = {};
  // The value is UTC either way; zulu only decides whether the UTC flag is passed to the
  // formatter.
  date::date_to_string(utc, iso, date::DS_ISO_8601 | (zulu ? date::DATE_FLAG_UTC : 0));
  return iso;
}

int pick_functions(dialog_page* page, int edit, const char* title) {
  cm_func_page picker;
  picker.release = [](dialog_page*) {};  // the page outlives its dialog
  page->tc_get(edit, picker.text.text, TEXT_BUFFER_SIZE - 1);
  const int result = cm_func_page::run(&picker, title);
  // The edit control is rewritten only on result 0; any other result leaves its text as it was.
  if (result == 0) page->tc_set(edit, picker.text.text);
  return result;
}

void release_location_of(collaboration* object, const char* id) {
  const int location = collaboration::get_location_from_id(id);
  // An identifier with an unknown first letter gives location 0, which this range check keeps away
  // from the store.
  if (location >= CM_LOCATION_GLOBAL && location <= CM_LOCATION_COUNT) object->data_store_release(location);
}

int browse_template_file(const std::string& start, std::string* chosen) {
  file_browse_s request{};
  request.instance = module();
  request.flags = BROWSE_FLAGS;
  request.owner = support::app()->hwFrame;
  request.filter_id = collab_strings::TEMPLATE_FILTER_FIRST;
  request.title_id = collab_strings::SELECT_TEMPLATE_TITLE;
  file::get_filename(start.c_str(), request.file_name, sizeof request.file_name);
  // The folder is what remains in front of the file name. For "/srv/share/Cadrel Task.ctd", 26
  // characters less 15 leave the first 11, "/srv/share/", with the separator kept.
  std::snprintf(request.path, sizeof request.path, "%.*s",
                static_cast<int>(start.size() - std::strlen(request.file_name)), start.c_str());
  const int result = browse::save_file(&request);
  if (result < 0) return result;
  *chosen = request.file_name;
  return 0;
}

void set_grid_columns(HWND page, int grid, const int* positions, const char* const* headings,
                      const uint32_t* flags) {
  // Flags are cleared first and set again last, so a grid set up earlier does not keep its old
  // ones when none are given.
  dc_ctrl::set_column_flags(page, grid, nullptr);
  dc_ctrl::set_column_positions(page, grid, positions, 0);
  dc_ctrl::set_column_headings(page, grid, headings);
  if (flags != nullptr) dc_ctrl::set_column_flags(page, grid, flags);
}

int grid_page::load() {
  // The columns have to exist before rows are filled in, and the selection is handled last, when
  // the rows are there.
  set_grid_columns(hw_page, columns_.grid, columns_.positions, columns_.headings, columns_.flags);
  fill_rows();
  selection_changed();
  return 1;
}

// Does not call selection_changed; the overload with a row does so after it has selected again, so
// the page sees the final selection once.
void grid_page::refill() {
  dc_ctrl::reset_content(hw_page, columns_.grid, 0);
  fill_rows();
}

void grid_page::refill(int row) {
  refill();
  select_row_or_last(hw_page, columns_.grid, row);
  selection_changed();
}

void report_missing(const char* what) { mb::ok(module(), collab_strings::MSG_FIELD_REQUIRED, what); }

void report_not_found(const char* id) { mb::ok(module(), collab_strings::MSG_TASK_NOT_FOUND, id); }

std::string selected_id_or_report(HWND page, int grid, int id_column, int* row) {
  *row = dc_ctrl::get_row_selection(page, grid);
  std::vector<char> id(8192);
  // With no row selected the buffer stays zeroed, so a missing selection and a row with an empty
  // identifier get the same message. Callers need only test the returned text for being empty.
  if (*row >= 0) dc_ctrl::get_cell_text(page, grid, *row, id_column, id.data());
  if (id[0] == 0) mb::ok(module(), collab_strings::MSG_SELECT_ITEM);
  return id.data();
}

// Opens the stores whose records are listed, the project's only while a project is open. Results
// are not looked at, so one store that cannot be opened does not stop the others. The enterprise
// and user stores are released again before returning; the project's is not.
void open_listed_stores(collaboration* object) {
  object->data_store_open(CM_LOCATION_GLOBAL, 0);
  object->data_store_open(CM_LOCATION_USER, 0);
  if (collaboration::is_project_open()) object->data_store_open(CM_LOCATION_PROJECT, 0);
  for (int location : {CM_LOCATION_GLOBAL, CM_LOCATION_USER}) object->data_store_release(location);
}

void select_row_or_last(HWND page, int grid, int row) {
  const int rows = dc_ctrl::get_row_count(page, grid);
  if (rows <= 0 || row < 0) return;
  // After the last of five rows is deleted, row 4 no longer exists among the four left, and row 3
  // is selected instead. An empty grid or a negative row changes nothing.
  dc_ctrl::set_row_selection(page, grid, row < rows ? row : rows - 1);
}

// Decides where a new item goes. Function 0 asks the user in a dialog; the other numbers name a
// location directly, and what that location needs is checked first. The chosen location is written
// only when 0 is returned, and place is used only by the dialog.
int choose_new_location(int function, const new_item_functions& functions, const char* title, int type,
                        const char* caller, cm_location* place, int* chosen) {
  parameter params;
  const char* given = support::app()->c_function_params;
  params.set_parameter_string(given != nullptr ? given : "");
  // Silent mode suppresses the message boxes below, but the same codes are returned, so a caller
  // must still check the result. It does not affect the dialog of function 0.
  const bool silent = params.is_silent() != 0;
  auto refuse = [&](const char* what) {
    if (!silent) mb::ok(module(), collab_strings::MSG_REQUIRES, what);
    return NOT_AVAILABLE;
  };
  const dll_control_s* record = collaboration::app();
  if (function == 0) {
    location_init(place);
    if (const int r = location_dialog(place, title, type); r < 0) return r;
    *chosen = place->chosen_location;
    return 0;
  }
  if (function == functions.enterprise) {
    if (collab_app::shared_folder().empty()) return refuse("enterprise data");
    *chosen = CM_LOCATION_GLOBAL;
  } else if (function == functions.entry) {
    // The project is tested before the entry, so the message names the first thing that is
    // missing.
    if (record->fnProject[0] == 0) return refuse("project");
    const char* entry = collab_app::current_project_entry();
    if (entry == nullptr || entry[0] == 0) return refuse("project entry");
    *chosen = CM_LOCATION_PROJECT_ENTRY;
  } else if (function == functions.project) {
    if (record->fnProject[0] == 0) return refuse("project");
    // An open project of an unsuitable format gets a code of its own, so callers can tell it from
    // having no project at all.
    if (!collaboration::is_project_ok()) {
      if (!silent) mb::ok(module(), collab_strings::MSG_NO_COMPATIBLE_PROJECT);
      return NOT_COMPATIBLE;
    }
    *chosen = CM_LOCATION_PROJECT;
  } else if (function == functions.user) {
    *chosen = CM_LOCATION_USER;
  } else {
    // A number outside the caller's own set is a programming error, so it is reported as an
    // internal one under the caller's name and not as something the user lacks.
    if (!silent) mb::internal(caller, 1, -1);
    return BAD_FUNCTION;
  }
  return 0;
}

}  // namespace collab_editors
