// The table tab's view: creation with its grid, the row store, the
// selection state, the window messages, the menu functions and opening a
// row's target.
#include "FrameWork/InfoView/pane/iv_table_proc.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Frame/views/tab_rack.h"
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/InfoView/pane/info_view_detail.h"
#include "FrameWork/InfoView/pane/iv_find.h"
#include "FrameWork/Print/print/print.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/live_objects.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/strings/xstring_number_format.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/sound.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Copied into class_name by the constructor and compared by by_name, so this one string serves
// both as the stamp and as its test.
constexpr const char* TABLE_VIEW_CLASS = "iv_table_proc";
// Numbers of the messages shown through mb::ok when a command needs exactly one selected row, a
// row with a target, or a row further on.
constexpr int TABLE_SELECT_ONE = 1051, TABLE_ONLY_ONE = 1052, TABLE_NO_TARGET = 1053;
constexpr int TABLE_AT_END = 1054, TABLE_AT_START = 1055;
using info_view_detail::HANDLED;
using info_view_detail::windows_error;
constexpr UINT GRID_SELECTION_LIST = 3244, GRID_STATE = 3262, GRID_SET_POSITION = 3268;
constexpr UINT GRID_SELECT = 3368, GRID_GRID_LINES_GET = 3246, GRID_GRID_LINES_SET = 3336, GRID_SELECT_MODE = 3372;
// GRID_CELL_TEXT fills a buffer with a cell's text; the message two above it, 3228, answers the
// length that buffer needs.
constexpr UINT GRID_CLICK = 3232, GRID_CONTAINER = 2334, GRID_CELL_TEXT = 3226;

// The live table views. A window's user pointer may be any class's object, so
// the lookups check the raw pointer here before reading the stamps through it.
live_objects& live_tables() {
  // The registry is made on first use, so it exists before the first view adds itself, whatever
  // the order of static initialisation.
  static live_objects& live = live_objects::make();
  return live;
}

}  // namespace

iv_table_proc::iv_table_proc()
    : size_stamp(sizeof(iv_table_proc)), window_type(IV_TABLE_WINDOW_TYPE), class_name{} {
  // The stamps and the store are set before the view joins the live list, so a lookup can't find a
  // half-built object.
  std::snprintf(class_name, sizeof class_name, "%s", TABLE_VIEW_CLASS);
  store_reset();
  live_tables().add(this);
}

iv_table_proc::~iv_table_proc() {
  // Leaving the live list comes first, so no lookup can return the view while it is being taken
  // apart. The stamps are cleared last, which makes by_type and by_name refuse the object as well.
  live_tables().remove(this);
  if (popup) DestroyMenu(popup);
  size_stamp = 0;
  class_name[0] = 0;
}

// Returns the view of a window, or null for a dead window or one whose user pointer belongs to
// another class. The stamps tested here are the size and the window type; by_name tests the size
// and the class name instead.
iv_table_proc* iv_table_proc::by_type(HWND window) {
  if (!window || !IsWindow(window)) return nullptr;
  auto* object = static_cast<iv_table_proc*>(wfc::get_window_user_pointer(window));
  return live_tables().holds(object, [object] {
           return object->size_stamp == sizeof(iv_table_proc) && object->window_type == IV_TABLE_WINDOW_TYPE;
         })
             ? object
             : nullptr;
}

iv_table_proc* iv_table_proc::by_name(HWND window) {
  if (!window || !IsWindow(window)) return nullptr;
  auto* object = static_cast<iv_table_proc*>(wfc::get_window_user_pointer(window));
  return live_tables().holds(object, [object] {
           return object->size_stamp == sizeof(iv_table_proc) && std::strcmp(object->class_name, TABLE_VIEW_CLASS) == 0;
         })
             ? object
             : nullptr;
}

// ---- The row store ----

int iv_table_proc::store_reset() {
  store = std::make_unique<xStringPool>("ivt:rs");
  // Takes up the start of the pool, so that a real target doesn't get position 0, which
  // store_target reads as "no target".
  store->put_string("--");
  store->index_initialize(static_cast<int>(sizeof(iv_table_row_s)), 64);
  // Record 0 is a placeholder, so that rows count from 1.
  return store_add(0, nullptr, -1, -1) < 0 ? ERROR_MEMORY : 0;
}

// Appends a row and returns its record number, or ERROR_MEMORY. The target text goes into the pool
// and the record keeps only its position; a null or empty target leaves the position at 0. A
// column or line of -1 means that the target has no position to go to. The callers must put the
// returned number into the grid row's data for row_record to find it again.
int iv_table_proc::store_add(uint32_t value, const char* target, int column, int line) {
  if (store->index_test_and_realloc(2) < 0) return ERROR_MEMORY;
  int at = 0;
  if (target && *target && store->put_string(target, -1, &at) < 0) return ERROR_MEMORY;
  int used = 0;
  auto* rows = static_cast<iv_table_row_s*>(store->index_get_pointer(&used));
  rows[used] = iv_table_row_s{at, column, line, value};
  // The record becomes visible to store_row and store_count only here, once it is filled in.
  store->index_set_last_position(used + 1);
  return used;
}

// Gives null for 0, the placeholder, and for numbers past the end. The pointer leads into the
// store's index, so don't keep it across store_reset, which replaces the store, or across
// store_add, which may grow it.
const iv_table_row_s* iv_table_proc::store_row(int number) const {
  int used = 0;
  auto* rows = static_cast<iv_table_row_s*>(store->index_get_pointer(&used));
  return number >= 1 && number < used ? &rows[number] : nullptr;
}

// A null row is allowed and reads as an empty target, so callers need to test only for the empty
// string.
const char* iv_table_proc::store_target(const iv_table_row_s* row) const {
  return row && row->target ? store->get_string_pointer(row->target) : "";
}

// Leaves out the placeholder: with three rows added the index holds four records and this answers
// 3.
int iv_table_proc::store_count() const { return store->index_get_last_position() - 1; }

// ---- Selection state ----

int iv_table_proc::refresh_state() {
  if (!grid) return ERROR_EOD;
  dc_state_data_s state{};
  state.size = sizeof(dc_state_data_s);
  const LRESULT answer = SendMessageA(grid, GRID_STATE, 0, reinterpret_cast<LPARAM>(&state));
  // The grid answers with the size of the structure it filled in. Another value means the two
  // sides disagree on its layout, so no field is read.
  if (answer != static_cast<LRESULT>(sizeof(dc_state_data_s))) {
    mb::internal("data_view::refresh_state_data", 1, -1);
    return ERROR_CONDITION;
  }
  current_row = state.caret_row;
  row_count = state.rows;
  selected.clear();
  for (int i = 0; i < state.select_count && state.select_list; i++) {
    const int row = state.select_list[i].row;
    // The list may name a row more than once, and negative rows are dropped. Entries for rows 3,
    // 3, -1 and 5 leave 3 and 5, so that selected.size() counts rows and single_selected_row can
    // rely on it.
    if (row >= 0 && std::find(selected.begin(), selected.end(), row) == selected.end()) selected.push_back(row);
  }
  return 0;
}

const iv_table_row_s* iv_table_proc::row_record(int grid_row) const {
  // Message 3259 answers the data value of a grid row, which is its record number in the store.
  // Going through it keeps a row tied to its target even where grid order and store order differ.
  // Grid rows count from 0, records from 1.
  const LRESULT data = SendMessageA(grid, 3259, static_cast<WPARAM>(grid_row), 0);
  return data < 0 ? nullptr : store_row(static_cast<int>(data));
}

// Selects whole rows: the -1 stands in each entry where a column would be. The count travels both
// in the request and in the low bits of wParam, below the fixed bits, so it must stay under
// 0x10000000. The list lives only for the call, which works because SendMessage returns after the
// grid has handled it.
int iv_table_proc::select_rows(const int* rows, int count) {
  std::vector<ds_select_s> list;
  for (int i = 0; i < count; i++) list.push_back(ds_select_s{rows[i], -1});
  dc_select_array_s request{list.data(), DS_SELECT_ROWS, count};
  return static_cast<int>(SendMessageA(grid, GRID_SELECT, 0x50000000u | static_cast<uint32_t>(count),
                                       reinterpret_cast<LPARAM>(&request)));
}

void iv_table_proc::show_status() {
  HWND frame = info_view::app()->hwFrame;
  if (!frame) return;
  refresh_state();
  char digits[32] = "", number[48] = "", text[64] = "";
  std::snprintf(digits, sizeof digits, "%d", current_row + 1);
  xString::number_with_comma(digits, number);
  std::snprintf(text, sizeof text, "Line %s", number);
  SendMessageA(frame, WM_POSITION_NOTIFY, 2, reinterpret_cast<LPARAM>(text));
  SendMessageA(frame, WM_UPDATE_RIBBON_AVAILABILITY, 0, 0);
  SendMessageA(frame, WM_KEY_STATE_CHAR, 0, reinterpret_cast<LPARAM>(""));
}

// ---- Creation ----

int iv_table_proc::create(HWND window, HWND container_window) {
  view = window;
  container = container_window;
  // The pointer is set before the grid is created, because the grid may send messages to this
  // window during its own creation and iv_table_proc_window finds the view through this pointer.
  // On any failure below, the window procedure clears the pointer and deletes the view.
  if (wfc::set_window_user_pointer(window, this) < 0) {
    const int code = windows_error();
    mb::internal("iv_table_proc::wm_create", 1, code);
    return ERROR_WINDOWS_API + code;
  }
  // The grid starts as 1 by 1; WM_SIZE stretches it over the view. Its control id is what
  // WM_COMMAND later checks to recognise the grid's notifications.
  grid = CreateWindowExA(0, "data_control", "Sheet", WS_CHILD | WS_VISIBLE | 1, 0, 0, 1, 1, window,
                         reinterpret_cast<HMENU>(static_cast<uintptr_t>(IV_GRID_ID)), info_view::instance(), nullptr);
  if (!grid) {
    mb::internal("iv_table_proc::wm_create", 2, windows_error());
    return ERROR_CONDITION;
  }
  SendMessageA(grid, GRID_CONTAINER, 0, reinterpret_cast<LPARAM>(container));
  // The sheet is obtained from the grid and not freed by this view. It is checked before use
  // because find, copy and select-all work on the grid's data without testing it again.
  sheet = reinterpret_cast<data_sheet*>(SendMessageA(grid, WM_GET_MAP_CLASS, 0, 0));
  if (!data_sheet::is_valid_class(sheet)) {
    mb::internal("iv_table_proc::wm_create", 3, -1);
    return ERROR_CONDITION;
  }
  dc_pointer_request_s list{};
  list.size = sizeof list;
  // Only the top part of the answer is tested: 0x20000005 passes, since shifting by 24 leaves
  // 0x20. A negative answer is widened to 64 bits first, so it leaves a far larger number and
  // fails.
  if ((static_cast<uint64_t>(SendMessageA(grid, GRID_SELECTION_LIST, 0, reinterpret_cast<LPARAM>(&list))) >> 24) !=
      0x20) {
    mb::internal("data_view::wm_create", 4, -1);
    return ERROR_CONDITION;
  }
  // A new table starts without grid lines; view_table_gridlines switches them on.
  SendMessageA(grid, GRID_GRID_LINES_SET, 0, 0);
  SendMessageA(grid, GRID_SELECT_MODE, 0, 0x3000);
  show_status();
  if (container) SendMessageA(container, WM_MDI_SET_ACTIVE_VIEW, 0, reinterpret_cast<LPARAM>(view));
  return 0;
}

// ---- The one selected row ----

int iv_table_proc::single_selected_row(const char* name, int step, const iv_table_row_s** row) {
  // Gives the record of the selected row when exactly one is selected. With none or several the
  // user is told and ERROR_CANCEL comes back, so callers just pass the code on without a second
  // message. The name and step only label the internal error raised when the grid row has no store
  // record.
  refresh_state();
  if (selected.size() != 1) {
    mb::ok(info_view::instance(), selected.empty() ? TABLE_SELECT_ONE : TABLE_ONLY_ONE);
    return ERROR_CANCEL;
  }
  *row = row_record(selected[0]);
  if (!*row) {
    mb::internal(name, step, -1);
    return ERROR_CONDITION;
  }
  return 0;
}

// ---- Opening a row's target ----

int iv_table_proc::open_target() {
  dll_control_s* app = info_view::app();
  if (!app->open_file) {
    mb::internal("iv_table_proc::open_target", 1, -1);
    return ERROR_CONDITION;
  }
  const iv_table_row_s* row = nullptr;
  if (int rc = single_selected_row("iv_table_proc::open_target", 2, &row); rc < 0) return rc;
  const std::string target = store_target(row);
  if (target.empty()) {
    mb::ok(info_view::instance(), TABLE_NO_TARGET);
    return ERROR_CANCEL;
  }
  auto* manager = static_cast<edit_manager*>(app->edit_manager);
  if (!manager) {
    mb::internal("iv_table_proc::open_target", 3, -1);
    return ERROR_CONDITION;
  }
  int entry = manager->find_entry(target.c_str());
  if (entry < 0) {
    print_open_file_s request{target.c_str(), 0, 0};
    if (int rc = app->open_file(&request); rc < 0) return rc;
    entry = manager->find_entry(target.c_str());
    // The callback succeeded but no view was registered under this name, so there is no caret to
    // place and nothing to show. That counts as success.
    if (entry < 0) return 0;
  }
  HWND target_view = manager->get_view_handle(entry, 0);
  if (row->column != -1 && row->line != -1 && target_view) {
    SendMessageA(target_view, WM_EDIT_SELECT, 0, 0);
    SendMessageA(target_view, WM_EDIT_SET_CARET_POS, 1,
                 static_cast<LPARAM>((static_cast<uint64_t>(static_cast<uint32_t>(row->line)) << 32) |
                                     static_cast<uint32_t>(row->column)));
  }
  // Shown last, so that the view comes up with its caret already at the target.
  manager->show_view(entry, 0, 1);
  return 0;
}

// ---- Menu functions ----

// Deleting messages (10847, 10848) is the business of the list the tab
// shows: its owner takes them at the tab's window, whether they come from
// the pop-up, the frame's menus or its ribbon. A tab without such an owner
// does nothing with them.
int iv_table_proc::menu_function_preprocess(int id, int64_t, int) {
  // message() ignores commands whose id isn't the grid's, so without an owner that intercepts them
  // these answer 0.
  if ((id == 10847 || id == 10848) && view && IsWindow(view))
    return static_cast<int>(SendMessageA(view, WM_COMMAND, static_cast<WPARAM>(id), 0));
  return ERROR_FUNCTION_NOT_SUPPORTED;
}

int iv_table_proc::is_function_available_setup() { return refresh_state() < 0 ? 0 : 0; }

// Answers 0 for unavailable, 1 for available and 17 for available and switched on. Apart from the
// questions to the tab rack and the grid, it uses the copies from the last refresh_state and
// doesn't refresh them itself.
int iv_table_proc::is_function_available(int id) {
  if (available) {
    // The owner's callback decides first. A negative answer means it has no opinion, and the table
    // below applies.
    const int answer = available(view, id);
    if (answer >= 0) return answer;
  }
  HWND rack = info_view::tab_rack_window();
  switch (id) {
    case 10847: case 10848: case 11009: return selected.empty() ? 0 : 1;
    case 11020: return iv_find_text()[0] ? 1 : 0;
    // With 10 rows and the caret on row 9, 9 + 1 < 10 is false and "next" is greyed. The test for
    // 12407 works the same way on the tab index.
    case 12402: return current_row + 1 < row_count ? 1 : 0;
    case 12403: return current_row != 0 ? 1 : 0;
    case 11018: case 11019: case 11091: case 11092: case 12404: case 12405: case 12409: case 12410: return 1;
    case 12406:
      if (!rack) return 0;
      return SendMessageA(rack, TM_KEEP_TAB, static_cast<WPARAM>(-1), -1) == 1 ? 17 : 1;
    case 12407: {
      if (!rack) return 0;
      return SendMessageA(rack, TM_GET_ACTIVE, 0, 0) + 1 < SendMessageA(rack, TM_GET_COUNT, 0, 0) ? 1 : 0;
    }
    case 12408: return rack && SendMessageA(rack, TM_GET_ACTIVE, 0, 0) > 0 ? 1 : 0;
    case 14721: return (SendMessageA(grid, GRID_GRID_LINES_GET, 0, 0) & 3) ? 17 : 1;
    default: return 0;
  }
}

int iv_table_proc::ribbon_setup(int mode) {
  // Mode 1 restores the default ribbon before presenting it, other nonzero modes present the
  // current one, and mode 0 does nothing.
  if (mode == 1) ribbon_setup_defaults();
  if (mode != 0 && info_view::app()->hwFrame)
    SendMessageA(info_view::app()->hwFrame, WM_PRESENT_RIBBON, static_cast<WPARAM>(ribbon_mode), 0);
  return 0;
}

// Puts the selected rows on the clipboard in two forms: CSV with target, column and line ahead of
// the cells, and plain text with the grid's own row text. Both are built completely before the
// clipboard is opened, so an empty selection or a row without a record leaves its contents alone.
int iv_table_proc::edit_clipboard_copy(int) {
  refresh_state();
  if (selected.empty()) return ERROR_EOD;
  std::string csv, plain;
  // One buffer of 1 MB serves for each row in turn, which is why position and the first byte are
  // reset at the start of the loop. append_field gets the size as its limit.
  std::vector<char> record(1 << 20);
  for (int row : selected) {
    const iv_table_row_s* stored = row_record(row);
    if (!stored) return ERROR_EOD;
    int position = 0;
    record[0] = 0;
    const int limit = static_cast<int>(record.size());
    csvString::append_field(store_target(stored), record.data(), &position, limit);
    csvString::append_field(static_cast<int32_t>(stored->column), record.data(), &position, limit);
    csvString::append_field(static_cast<int32_t>(stored->line), record.data(), &position, limit);
    for (int column = 0; column < 4096 && column < sheet->column_count; column++) {
      // The cell is addressed with x as the column and y as the row.
      POINT cell{column, row};
      const LRESULT length = SendMessageA(grid, GRID_CELL_TEXT + 2, reinterpret_cast<WPARAM>(&cell), 0);
      // A negative length, the grid's error answer, counts as 0; the extra byte holds the
      // terminating zero. The text is later read through c_str(), so this padding never reaches
      // the output.
      std::string text(static_cast<size_t>(std::max<LRESULT>(0, length)) + 1, 0);
      SendMessageA(grid, GRID_CELL_TEXT, reinterpret_cast<WPARAM>(&cell), reinterpret_cast<LPARAM>(text.data()));
      csvString::append_field(text.c_str(), record.data(), &position, limit);
    }
    csv += std::string(record.data()) + "\r\n";
    const LRESULT length = SendMessageA(grid, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    std::string text(static_cast<size_t>(std::max<LRESULT>(0, length)) + 1, 0);
    SendMessageA(grid, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    plain += text.c_str();
    plain += "\r\n";
  }
  clipboard::register_formats();
  clipboard board;
  if (int rc = board.create_new(view); rc < 0) return rc;
  // The plain text is posted only if the CSV went through. The first error is kept in rc while the
  // clipboard is closed in either case.
  int rc = board.post_csv(csv.c_str());
  if (rc >= 0) rc = board.post_ansi(plain.c_str());
  board.close();
  return rc < 0 ? rc : 0;
}

// The table search: rows by their text, from the current row (or the one
// after the last found), with the question to continue from the top.
int iv_table_proc::find(bool dialog) {
  if (dialog || !iv_find_text()[0]) {
    // Also reached by "find again" when there is no text to look for yet. A negative result from
    // the dialog ends the search before the grid is touched.
    if (int rc = iv_find_page::run(view); rc < 0) return rc;
  }
  refresh_state();
  const std::string wanted = iv_find_text();
  const bool exact = iv_find_state().case_sensitive != 0;
  auto upper = [](std::string s) {
    // The cast matters: toupper on a negative char, as characters above 127 may be, is undefined.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  auto matches = [&](int row) {
    const LRESULT length = SendMessageA(grid, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    std::string text(static_cast<size_t>(std::max<LRESULT>(0, length)) + 1, 0);
    SendMessageA(grid, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    // Cuts off the terminating zero and anything after it, so that only real row text is compared.
    text.resize(std::strlen(text.c_str()));
    return exact ? text.find(wanted) != std::string::npos : upper(text).find(upper(wanted)) != std::string::npos;
  };
  // Repeating a search must move on from the last hit, while a caret the user has moved is
  // searched from its own row. With the last hit on row 7, a caret still on 7 starts at 8; a caret
  // moved to 3 starts at 3.
  const int start = current_row == iv_find_state().table_last_row ? current_row + 1 : current_row;
  int found = -1;
  for (int row = start; row < row_count && found < 0; row++)
    if (matches(row)) found = row;
  // With start at 0 the first loop already covered the whole table, so there is no question to
  // ask. Otherwise the second loop takes the rows from 0 up to the one before start, and no row is
  // tested twice.
  if (found < 0 && start > 0) {
    if (mb::query_yes_no(info_view::instance(), 1011, wanted.substr(0, 32).c_str()) != mb::IDYES) return ERROR_EOD;
    // The smaller value is needed for an empty table: caret and last hit may both be 0, which
    // gives start 1 with no row to read.
    for (int row = 0; row < std::min(start, row_count) && found < 0; row++)
      if (matches(row)) found = row;
  }
  if (found < 0) {
    mb::ok(info_view::instance(), 1012, wanted.substr(0, 32).c_str());
    return ERROR_EOD;
  }
  iv_find_state().table_last_row = found;
  SendMessageA(grid, GRID_SET_POSITION, 0, found);
  // Setting the position moves the caret, and the row is selected as well because the commands on
  // a target work on the selection.
  select_rows(&found, 1);
  return 0;
}

int iv_table_proc::edit_find(char*, POINT*) { return find(true); }
int iv_table_proc::edit_find_again() { return find(false); }

int iv_table_proc::edit_find_popup(POINT* point) {
  auto* menus = static_cast<menu_support*>(info_view::app()->menu);
  if (!menus) {
    mb::internal("iv_log_proc::edit_find_popup", 1, -1);
    return ERROR_CONDITION;
  }
  return menus->track_popup(info_view::instance(), "FindPopup", point, view);
}

int iv_table_proc::edit_select_all(int) {
  std::vector<int> rows;
  // Counts the rows in the sheet itself, so no refresh_state is needed beforehand.
  for (int r = 0; r < sheet->row_count; r++) rows.push_back(r);
  select_rows(rows.data(), static_cast<int>(rows.size()));
  return 0;
}

int iv_table_proc::edit_select_popup(POINT* point) {
  auto* menus = static_cast<menu_support*>(info_view::app()->menu);
  // Without menu support the menu isn't loaded at all, so the one test below covers both failures
  // and menus can be used after it.
  HMENU menu = menus ? LoadMenuA(info_view::instance(), "Select01Popup") : nullptr;
  if (!menu) {
    mb::internal("iv_table_proc::select_popup", 1, -1);
    return ERROR_CONDITION;
  }
  const int rc = menus->track_popup(GetSubMenu(menu, 0), point, view, 0);
  DestroyMenu(menu);
  // Only codes from 0xC0000000 up are passed on as errors. For example, -1 (0xFFFFFFFF) is
  // returned, while 0x80000005, though negative as an int, becomes 0.
  return rc < 0 && static_cast<uint32_t>(rc) >= 0xC0000000u ? rc : 0;
}

int iv_table_proc::file_print() {
  platform::message_beep(-1);
  return 0;
}

int iv_table_proc::file_save_as(int, char*) {
  mb::ok("Function not complete");
  return 0;
}

int iv_table_proc::file_properties() {
  mb::ok("Function not complete");
  return 0;
}

int iv_table_proc::infoview_message_mark() {
  mb::ok("Function not complete");
  return 0;
}

// Moves the caret one row, selects that row and opens its target. The range test also covers an
// empty table: with row_count 0 both directions end in the message.
static int step_row(iv_table_proc* t, int direction) {
  t->refresh_state();
  const int to = t->current_row + direction;
  if (to < 0 || to >= t->row_count) {
    mb::ok(info_view::instance(), direction > 0 ? TABLE_AT_END : TABLE_AT_START);
    return ERROR_CANCEL;
  }
  SendMessageA(t->grid, GRID_SET_POSITION, 0, to);
  t->select_rows(&to, 1);
  const int rc = t->open_target();
  // ERROR_CANCEL here means the user was already told, for instance that the row has no target.
  // The move itself worked, so it counts as success.
  return rc == ERROR_CANCEL ? 0 : rc;
}

int iv_table_proc::infoview_message_next() { return step_row(this, 1); }
int iv_table_proc::infoview_message_previous() { return step_row(this, -1); }

int iv_table_proc::infoview_tab_close() { return info_view::tab_command(view, 12404, "iv_log_proc::infoview_tab_close"); }
int iv_table_proc::infoview_tab_close_all() {
  return info_view::tab_command(view, 12405, "iv_log_proc::infoview_tab_close_all");
}
int iv_table_proc::infoview_tab_next() { return info_view::tab_command(view, 12407, "iv_log_proc::infoview_tab_next"); }
int iv_table_proc::infoview_tab_previous() {
  return info_view::tab_command(view, 12408, "iv_log_proc::infoview_tab_previous");
}

int iv_table_proc::infoview_target_copy_path() {
  const iv_table_row_s* row = nullptr;
  if (int rc = single_selected_row("iv_table_proc::infoview_target_copy_path", 1, &row); rc < 0) return rc;
  const char* target = store_target(row);
  if (!*target) {
    mb::ok(info_view::instance(), TABLE_NO_TARGET);
    return ERROR_CANCEL;
  }
  clipboard board;
  if (int rc = board.create_new(view); rc < 0) return rc;
  // The result is kept until after close(), so the clipboard is released even when posting fails.
  const int rc = board.post_ansi(target);
  board.close();
  return rc < 0 ? rc : 0;
}

int iv_table_proc::infoview_target_open() { return open_target(); }

int iv_table_proc::view_table_gridlines(int) {
  // Either of the two low bits counts as shown, the same test that is_function_available makes for
  // 14721. Switching on sets both bits and switching off clears both.
  const bool shown = (SendMessageA(grid, GRID_GRID_LINES_GET, 0, 0) & 3) != 0;
  SendMessageA(grid, GRID_GRID_LINES_SET, 0, shown ? 0 : 3);
  return 0;
}

// ---- Messages ----

static int display_popup(iv_table_proc* t) {
  auto* click = reinterpret_cast<dc_click_pos_s*>(SendMessageA(t->grid, GRID_CLICK, 0, 0));
  // The size field guards the layout: the click position is read only from a record of exactly 56
  // bytes.
  if (!click || click->size != 56) {
    mb::internal("iv_table_proc::wm_command", 1, -1);
    return ERROR_CONDITION;
  }
  auto* menus = static_cast<menu_support*>(info_view::app()->menu);
  if (!menus) {
    mb::internal("iv_table_proc::display_popup_menu", 1, -1);
    return ERROR_CONDITION;
  }
  // Loaded at the first click and kept for later ones; the destructor frees it.
  if (!t->popup) t->popup = LoadMenuA(info_view::instance(), "InfoViewTableMenu");
  if (!t->popup) {
    mb::internal("iv_table_proc::display_popup_menu", 2, -1);
    return ERROR_CONDITION;
  }
  // LoadMenu gives a menu bar, and a pop-up can only be tracked from one of its submenus. The
  // submenu belongs to the loaded menu and isn't destroyed separately.
  HMENU sub = GetSubMenu(t->popup, 0);
  if (!sub) {
    mb::internal("iv_table_proc::display_popup_menu", 3, windows_error());
    return ERROR_CONDITION;
  }
  POINT at{click->ms_x, click->ms_y};
  return menus->track_popup(sub, &at, t->view, 0);
}

LRESULT iv_table_proc::message(UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_SIZE:
      // Width is the low word and height the high word: 0x01E00280 makes the grid 640 by 480.
      if (grid) MoveWindow(grid, 0, 0, static_cast<int>(l & 0xFFFF), static_cast<int>((l >> 16) & 0xFFFF), TRUE);
      return 0;
    case WM_SETFOCUS:
      // Handing the focus on makes Windows send this view WM_KILLFOCUS at once, which reports a
      // loss to the container. The gain must therefore be reported after it, or the container
      // would end up believing the view has no focus.
      if (grid) SetFocus(grid);
      if (container)
        SendMessageA(container, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(view)) | 0x1000000,
                     reinterpret_cast<LPARAM>(view));
      if (info_view::app()->hwFrame)
        SendMessageA(info_view::app()->hwFrame, WM_KEY_STATE_CHAR, 0, reinterpret_cast<LPARAM>(""));
      return 0;
    case WM_KILLFOCUS:
      if (container)
        SendMessageA(container, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(view)) | 0x2000000,
                     reinterpret_cast<LPARAM>(view));
      return 0;
    case WM_COMMAND: {
      // Past this line the high word is a notification code from the grid: 1 updates the status
      // line, 2 opens the target, 4 reports the focus to the container, and 6 and 12 bring up the
      // pop-up menu.
      if ((w & 0xFFFF) != IV_GRID_ID) return 0;
      switch ((w >> 16) & 0xFFFF) {
        case 1: show_status(); return 0;
        case 2: open_target(); return 0;
        case 4:
          if (container)
            SendMessageA(container, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(view)) | 0x1000000,
                         reinterpret_cast<LPARAM>(view));
          if (info_view::app()->hwFrame)
            SendMessageA(info_view::app()->hwFrame, WM_KEY_STATE_CHAR, 0, reinterpret_cast<LPARAM>(""));
          return 0;
        case 6:
        case 12: display_popup(this); return 0;
        default: return 0;
      }
    }
    case WM_HSCROLL:
    case WM_VSCROLL: return grid ? SendMessageA(grid, m, w, l) : 0;
    case WM_SET_MAP_CLASS: return ERROR_FUNCTION_NOT_SUPPORTED;
    // The receiver gets a bare number and reads it as a vic pointer, so the conversion to the base
    // class has to happen here. Once destruction has begun the answer is 0, so that no one picks
    // up a dying object.
    case WM_GET_WINDOW_CLASS: return being_destroyed ? 0 : reinterpret_cast<LRESULT>(static_cast<vic*>(this));
    case WM_GET_WINDOW_TYPE_IV: return static_cast<LRESULT>(IV_TABLE_WINDOW_TYPE);
    case WM_VIEW_PRE_CLOSE:
    case WM_VIEW_QUERY_CLOSE: return 0;
    case WM_EDIT_GET_EDX:
    case WM_EDIT_SET_EDX: return ERROR_CONDITION;
    case WM_UPDATE_WINDOW: return 1;
    case WM_MDI_SHOW_VIEW:
      // The focus moves only if the container agreed to show the view; the caller recognises
      // success by the returned window handle.
      if (container && SendMessageA(container, m, w, l)) {
        SetFocus(view);
        return reinterpret_cast<LRESULT>(view);
      }
      return 0;
    case WM_SET_CALLER_NOFIFY:
      close_callback = reinterpret_cast<iv_close_callback_f>(l);
      return HANDLED;
    case WM_CLOSE:
      if (container)
        SendMessageA(container, WM_MDI_DELETE_VIEW, MDI_DELETE_KEEP_WINDOW, reinterpret_cast<LPARAM>(view));
      if (close_callback && close_callback(view, 0)) return 0;
      // DestroyWindow sends WM_NCDESTROY before it returns, and that deletes this object. No
      // member may be touched after this line.
      DestroyWindow(view);
      return 0;
    case WM_DESTROY:
      // The object must outlive this message: Windows destroys the child grid next, and
      // WM_NCDESTROY, where the view is deleted, comes only after that.
      being_destroyed = true;
      support::log_print("    InfoView: Table Destroy");
      return 0;
    default: return DefWindowProcA(view, m, w, l);
  }
}

// Ties the view's life to the window's: created on WM_CREATE and deleted on WM_NCDESTROY. Messages
// that arrive before WM_CREATE find no view and take the default handling.
LRESULT iv_table_proc_window(HWND hwnd, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_CREATE) {
    auto* t = new iv_table_proc();
    if (t->create(hwnd, GetParent(hwnd)) < 0) {
      // Returning -1 makes Windows destroy the window, which sends WM_DESTROY and WM_NCDESTROY
      // here. With the pointer cleared those find no view, so it isn't deleted twice.
      wfc::set_window_user_pointer(hwnd, nullptr);
      delete t;
      return -1;
    }
    return 0;
  }
  iv_table_proc* t = iv_table_proc::by_name(hwnd);
  if (!t) return DefWindowProcA(hwnd, m, w, l);
  // The last message a window gets. The pointer is cleared before the delete, and the default
  // handling afterwards uses only the arguments, not the view.
  if (m == WM_NCDESTROY) {
    wfc::set_window_user_pointer(hwnd, nullptr);
    delete t;
    return DefWindowProcA(hwnd, m, w, l);
  }
  return t->message(m, w, l);
}
