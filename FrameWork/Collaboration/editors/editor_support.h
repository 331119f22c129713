// What the collaboration editors share: the library's module with its
// dialog templates, a page run as a plain modal dialog, the task settings
// file, and the storing of a control's text into a record's area.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "FrameWork/Collaboration/core/record_forms.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/ui/dialog_page.h"

class collaboration;
struct cm_location;

namespace collab_editors {

constexpr int FAILED_CONTROL = static_cast<int>(0x80000000u);
constexpr int CONTROL_TEXT_SIZE = 4096;

// The library's module, its string table and dialog templates registered.
HINSTANCE module();

// Runs one page as a modal dialog of the library's template; the caption is
// kept from the template when title is null or empty. The page belongs to
// the call. The dialog's result (0 after OK).
int run_page(dialog_page* page, const char* template_name, const char* title);

// Runs pages of the library's templates as a property sheet titled `title`;
// the pages belong to the call. 0 after OK, else the sheet's negative result.
struct sheet_page {
  dialog_page* page;
  const char* template_name;
};
int run_sheet(const char* title, std::initializer_list<sheet_page> pages);

// "Task Settings.ini" of the template folder, section "Task Defaults". Without
// the file every list load fails with ERROR_EOD.
class task_settings {
 public:
  explicit task_settings(HWND page);
  // Fills the combo box from the comma-separated list of key.
  int load_list(int control_id, const char* key);

 private:
  ini file_;
  bool present_ = false;
};

// A field's text converted from escape form for display (shown as stored
// when it holds an escape the conversion does not know).
std::string from_escape(const char* text);

// Reads a control (at most 4,096 bytes), converts it to escape form when
// asked and puts it into the area: the offset. An empty Subject shows message
// 1021, a text that does not fit 1022; both fail with 0x80000000 | the id.
int store_control(dialog_page* page, record_forms::area_pool& pool, int id, const char* label, int32_t* offset,
                  bool escape = true);
// Puts a given text (no conversion); 1022 and `failure` when it does not fit.
int put_text(record_forms::area_pool& pool, const char* text, int failure, int32_t* offset);

bool same_no_case(const char* a, const char* b);
// The user's display name, or the account name when the system has none.
std::string user_display_name();
// The current UTC time, "YYYY-MM-DDTHH:MM:SSZ".
std::string utc_now_z();
// A text cut with trailing dots to fit limit bytes.
std::string shortened(const char* text, int limit);

// A stored ISO date (UTC) shown in a date picker and its time box in local
// time; a field that is empty or no date leaves the picker without one.
// With zoneless_is_local, a stored time without a zone is taken as local.
void show_date(dialog_page* page, int picker, int time_box, const char* stored, bool zoneless_is_local = false);
// The picker's date at the time box's time of day, in UTC as
// "YYYY-MM-DDTHH:MM:SS"; "" when the picker holds no date.
// With zulu the text ends in "Z".
std::string read_date(dialog_page* page, int picker, int time_box, bool zulu = false);

// Runs the function picker over an edit's text; OK writes the choice back.
// The dialog's result.
int pick_functions(dialog_page* page, int edit, const char* title);

// Runs the save-file browser for a template file, starting at the folder
// and name of `start`: 0 with the chosen path, or the browser's negative
// result.
int browse_template_file(const std::string& start, std::string* chosen);
// Sets a grid's columns: the flags reset, then positions and headings (both
// ended by 0 and ""), then the column flags when given.
void set_grid_columns(HWND page, int grid, const int* positions, const char* const* headings,
                      const uint32_t* flags);

// Lets other users at the file of the identifier's location again.
void release_location_of(collaboration* object, const char* id);
// Edits a stored record by identifier: message 1021 naming `what` and
// 0x82100000 without one; 1035 and the store's result when it cannot be
// read; the editor's negative result; else the update's. The file is not
// held while the editor is open: the update reads it again under its lock.
template <typename Record, typename Get, typename Edit, typename Update>
int edit_stored(collaboration* object, const char* id, const char* what, Get get, Edit edit, Update update);
void report_missing(const char* what);
void report_not_found(const char* id);
// The grid's selected row and its identifier; message 1024 and "" without one.
std::string selected_id_or_report(HWND page, int grid, int id_column, int* row);
// Opens the enterprise and user stores, and the project's when one is open,
// for reading, and lets their files go again.
void open_listed_stores(collaboration* object);
// Selects the row, or the last one when fewer rows remain; nothing when
// the grid is empty.
void select_row_or_last(HWND page, int grid, int row);

// A page whose grid lists items: its load sets the columns, fills the
// rows and follows the selection; refill lists the items again after a
// change.
class grid_page : public dialog_page {
 public:
  struct layout {
    int grid;
    const int* positions;         // ended by 0
    const char* const* headings;  // ended by ""
    const uint32_t* flags;        // null: the grid's own
  };
  explicit grid_page(const layout& columns) : columns_(columns) {}
  int load() override;

 protected:
  // Adds the rows to the empty grid.
  virtual void fill_rows() = 0;
  // Follows the selection: the buttons and details that depend on it.
  virtual void selection_changed() = 0;
  // Empties the grid and fills it again.
  void refill();
  // The same, then the row selected (or the last one when fewer remain)
  // and followed.
  void refill(int row);
  // Runs the operation on the identifier in the selected row (message 1024
  // without one), then lists the items again with that row selected: 0 or
  // the operation's negative result.
  template <typename Operation>
  int on_selected(int id_column, Operation operation) {
    int row = -1;
    const std::string id = selected_id_or_report(hw_page, columns_.grid, id_column, &row);
    if (id.empty()) return 0;
    if (const int r = operation(id.c_str()); r < 0) return r;
    refill(row);
    return 0;
  }

  const layout columns_;
};

// The functions that create an item at the enterprise, the project entry,
// the project and the user.
struct new_item_functions {
  int enterprise, entry, project, user;
};
constexpr new_item_functions TASK_FUNCTIONS{10284, 10285, 10286, 10287};
constexpr new_item_functions NOTIFY_FUNCTIONS{10223, 10224, 10225, 10226};
// The location (1 to 4) of a new item: asked with the location page when
// function is 0, else the function's own after its checks, whose refusals
// are shown unless the command is silent. 0, the page's negative result,
// 0x82100000 (not available), 0x82100002 (no compatible project) or
// 0xC6000001 (unknown function).
int choose_new_location(int function, const new_item_functions& functions, const char* title, int type,
                        const char* caller, cm_location* place, int* chosen);

template <typename Record, typename Get, typename Edit, typename Update>
int edit_stored(collaboration* object, const char* id, const char* what, Get get, Edit edit, Update update) {
  if (id == nullptr || id[0] == 0) {
    report_missing(what);
    return static_cast<int>(0x82100000u);
  }
  Record record{};
  const int read = get(&record);
  release_location_of(object, id);
  if (read < 0) {
    report_not_found(id);
    return read;
  }
  if (const int r = edit(&record); r < 0) return r;
  const int r = update(&record);
  return r < 0 ? r : 0;
}

}  // namespace collab_editors
