// The selection page of a trust's series and classes and
// series_class::select_series_class, which runs it.
#include "Modules/EDGAR/access/sc_select_page.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/access/series_class.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Platform/win/window.h"

// Lets the user tick series and classes of a trust in a grid and records the choice as SC_SELECTED
// flags on the series_class object's records. select_series_class loads the object if a CIK is
// given and runs the page; fill_grid makes rows from the records, and the row data links a row
// back to its record. Clicks change the check cells alone, and validate copies them to the flags
// on OK. A lookup inside the page replaces the object's records and refills the grid. The page
// also stores its first layout, from which dialog_sized places the controls.
int register_series_select_dialog(HINSTANCE module);

namespace {

constexpr int SCS_SORT_FIRST = 7191;  // "None (import as-is)", then "Sort by Series Name"
constexpr int SCS_NO_SELECTION = 6182;
constexpr int SCS_CIK_CHANGED = 6183;
const int scs_positions[] = {10, 20, 70, 260, 300, 320, 0};
// Columns 0 and 1 hold the check boxes of series and of classes, which is why the row texts in
// fill_grid start with two tabs. The ID falls in column 2 and the name in column 3.
const char* const scs_headings[] = {"  ", "  ", "ID", "Name", "Ticker", "Status", " ", nullptr};
const char* const scs_headings_series_only[] = {"  ", "  ", "ID", "Name", "  ", "Status", " ", nullptr};
// The controls that keep their distance from the bottom, in window order
// from "Check All" on.
const int scs_bottom_controls[] = {205, 907, 206, 207, 906, 904, 301, win::IDOK, win::IDCANCEL};
const int scs_right_controls[] = {203, 204, 905, 906, 907};

HINSTANCE scs_module() {
  static std::once_flag registered;
  HINSTANCE module = edgar_strings::instance();
  // The dialog class is registered once per process, even if two threads open the first page
  // together.
  std::call_once(registered, [module] { register_series_select_dialog(module); });
  return module;
}

bool scs_is_active(const char* status) {
  static const char active[] = "active";
  // The length test keeps the loop inside the text; setting bit 0x20 turns 'A' into 'a', so
  // "Active" and "ACTIVE" match too.
  if (std::strlen(status) != 6) return false;
  for (int i = 0; i < 6; ++i)
    if ((status[i] | 0x20) != active[i]) return false;
  return true;
}

std::string scs_cell(HWND page, int row, int column) {
  char text[1024] = {};
  dc_ctrl::get_cell_text(page, sc_select_page::GRID, row, column, text);
  return text;
}

uint32_t scs_row_data(HWND page, int row) {
  uint32_t data = 0;
  dc_ctrl::get_row_data(page, sc_select_page::GRID, row, &data);
  return data;
}

// The rect of a control in the page's client coordinates.
win::RECT scs_control_rect(HWND page, int id) {
  win::RECT r{};
  HWND control = win::GetDlgItem(page, id);
  // A control that does not exist gives an all-zero rect.
  if (!control) return r;
  win::GetWindowRect(control, &r);
  // GetWindowRect answers in screen coordinates and ScreenToClient converts one point at a time,
  // so both corners are converted.
  win::POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  win::ScreenToClient(page, &corners[0]);
  win::ScreenToClient(page, &corners[1]);
  return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

}  // namespace

sc_select_page::sc_select_page(series_class* object, uint32_t options, int sort_mode)
    : object(object), options(options), sort_mode(sort_mode) {
  std::snprintf(template_name, sizeof template_name, "%s", "SeriesSelect01Dlg");
  module = scs_module();
  // The lookup writes its results through these pointers into members of this page, so `lookup`
  // must not be used after the page is gone.
  lookup.series_list = series_list;
  lookup.series_list_size = sizeof series_list;
  lookup.series = &lookup_series;
}

sc_select_page::~sc_select_page() { lookup_series.release(); }

int sc_select_page::load() {
  dc_ctrl::set_column_positions(hw_page, GRID, scs_positions, 0);
  dc_ctrl::set_column_headings(hw_page, GRID, (options & SC_SELECT_SERIES_ONLY) ? scs_headings_series_only
                                                                                : scs_headings);
  if (options & SC_SELECT_CIK_FIXED) {
    ctrl_disable(CIK_FIELD);
    ctrl_disable(NAME_FIELD);
    ctrl_hide(LOOKUP);
  }
  // A negative sort mode means that the caller offers no sorting; validate then leaves the mode as
  // it is.
  if (sort_mode < 0) {
    ctrl_hide(SORT_LIST);
    ctrl_hide(SORT_LABEL);
  } else {
    cb_load_list(edgar_strings::instance(), SORT_LIST, SCS_SORT_FIRST);
    cb_select_lb_item(SORT_LIST, sort_mode);
  }
  if (object->trust_cik[0]) {
    tc_set(CIK_FIELD, object->trust_cik);
    tc_set(NAME_FIELD, object->trust_name);
    fill_grid();
  }
  take_first_size();
  return 1;
}

// Rebuilds the grid from the object's records with every box unticked, so ticks made before are
// lost. The selection flags of the records are neither read nor changed here.
void sc_select_page::fill_grid() {
  dc_paint_lock paint;
  paint.lock(win::GetDlgItem(hw_page, GRID));
  dc_ctrl::reset_content(hw_page, GRID, 0);
  const bool active_only = bc_get(ACTIVE_ONLY) == 1;
  int series_row = 0xFFFF;
  for (int n : object->order()) {
    const sc_record_s* r = object->record(n);
    // An empty class ID is what marks a record as a series; lookup_cik relies on this when it
    // builds records.
    const bool is_series = r->class_id[0] == 0;
    if (!is_series && (options & SC_SELECT_SERIES_ONLY)) continue;
    if (active_only && !scs_is_active(r->status)) continue;
    std::string text;
    if (is_series)
      text = std::string("\t\t") + r->series_id + "\t" + r->series_name + "\t   \x97\t" + r->status;
    else
      text = std::string("\t\t") + r->class_id + "\t    " + r->class_name + "\t" + r->ticker + "\t" + r->status;
    const int row = dc_ctrl::add_string(hw_page, GRID, text.c_str(), 0);
    // A row that cannot be added ends the filling; the rows already there stay usable.
    if (row < 0) return;
    const int check_column = is_series ? 0 : 1;
    dc_ctrl::set_cell_type(hw_page, GRID, row, check_column, DS_CF_DISPLAY_CHECKBOX_AUTO);
    dc_ctrl::set_cell_text(hw_page, GRID, row, check_column, "0");
    if (is_series) {
      dc_ctrl::set_cell_style(hw_page, GRID, row, 3, 0, 1);
      series_row = row;
    }
    // The high half is the record number and the low half the row of the series, or 0xFFFF on a
    // series row. Record 5 as a class below row 3 gives 0x00050003, and as a series 0x0005FFFF.
    // Both numbers must therefore fit in 16 bits.
    const uint32_t data = (static_cast<uint32_t>(n) << 16) | (is_series ? 0xFFFFu : static_cast<uint32_t>(series_row));
    dc_ctrl::set_row_data(hw_page, GRID, row, data);
  }
}

void sc_select_page::series_clicked(int row) {
  const std::string state = scs_cell(hw_page, row, 0);
  // "2" marks a partly ticked series, which has no single state to hand down to its classes.
  if (state == "2") return;
  const int rows = dc_ctrl::get_row_count(hw_page, GRID);
  for (int r = row + 1; r < rows; ++r) {
    // The classes of a series are the rows below it up to the next series row, so the order of the
    // rows carries meaning.
    if (is_series_row(scs_row_data(hw_page, r))) break;
    dc_ctrl::set_cell_text(hw_page, GRID, r, 1, state.c_str());
  }
}

void sc_select_page::recompute_series(int class_row) {
  const uint32_t data = scs_row_data(hw_page, class_row);
  const int series_row = static_cast<int>(data & 0xFFFF);
  if (series_row == 0xFFFF || series_row >= class_row) return;  // a class before any series
  const int rows = dc_ctrl::get_row_count(hw_page, GRID);
  int classes = 0, ticked = 0;
  for (int r = series_row + 1; r < rows; ++r) {
    if (is_series_row(scs_row_data(hw_page, r))) break;
    ++classes;
    if (scs_cell(hw_page, r, 1) == "1") ++ticked;
  }
  // With three classes, none ticked gives "0", three give "1", and one or two give "2". The count
  // is taken afresh from the cells, so a repeated call does no harm.
  const char* state = ticked == 0 ? "0" : ticked == classes ? "1" : "2";
  dc_ctrl::set_cell_text(hw_page, GRID, series_row, 0, state);
}

// Series and class rows get the same state, so no series needs to be recomputed afterwards.
void sc_select_page::set_all(const char* state) {
  const int rows = dc_ctrl::get_row_count(hw_page, GRID);
  for (int r = 0; r < rows; ++r)
    dc_ctrl::set_cell_text(hw_page, GRID, r, is_series_row(scs_row_data(hw_page, r)) ? 0 : 1, state);
}

int sc_select_page::lookup_cik() {
  char cik[16] = {};
  const int read = tc_get_field(CIK_FIELD, "CIK", cik, 11, 0, nullptr);
  // A field that fails its check returns before anything is cleared, so the earlier list survives
  // a mistyped CIK.
  if (read < 0) return read;
  dc_ctrl::reset_content(hw_page, GRID, 0);
  tc_set(NAME_FIELD, "");
  object->reset();
  progress window;
  window.create("Load CIK", 0, nullptr, nullptr);
  window.set_message("Retrieving from SEC...");
  sec_cik_lookup::get_cik_data(cik, &lookup);  // a failure leaves the list empty
  window.update(50);
  window.set_message("Translating data...");
  const int count = lookup_series.is_allocated() ? static_cast<mem_acd_s*>(lookup_series)->used : 0;
  const cik_series_s* records = static_cast<const cik_series_s*>(lookup_series.get_pointer());
  // Class records are given the ID of the last series before them, so the order of the lookup's
  // list matters: S1, C1, C2, S2, C3 puts C1 and C2 under S1 and C3 under S2.
  char current[11] = {};
  for (int i = 0; i < count; ++i) {
    const cik_series_s& from = records[i];
    // Starts zeroed, so a series keeps an empty class ID and unset texts are empty strings.
    sc_record_s to{};
    if (from.kind == 'S') {
      std::snprintf(to.series_id, sizeof to.series_id, "%s", from.id);
      std::snprintf(to.series_name, sizeof to.series_name, "%s", from.name);
      std::snprintf(current, sizeof current, "%s", from.id);
    } else {
      std::snprintf(to.series_id, sizeof to.series_id, "%s", current);
      std::snprintf(to.class_id, sizeof to.class_id, "%s", from.id);
      std::snprintf(to.class_name, sizeof to.class_name, "%s", from.name);
      std::snprintf(to.ticker, sizeof to.ticker, "%s", from.ticker);
    }
    std::snprintf(to.status, sizeof to.status, "%s", from.status);
    if (const int added = object->add_record(to); added < 0) {
      window.destroy();
      return added;
    }
  }
  // Taken from the lookup's answer rather than from the typed text; validate later compares the
  // field with this value.
  std::snprintf(object->trust_cik, sizeof object->trust_cik, "%s", lookup.cik);
  std::snprintf(object->trust_name, sizeof object->trust_name, "%s", lookup.company_name);
  window.destroy();
  tc_set(CIK_FIELD, object->trust_cik);
  tc_set(NAME_FIELD, object->trust_name);
  fill_grid();
  return 0;
}

int sc_select_page::action() {
  switch (c_id) {
    case LOOKUP:
      return lookup_cik();
    case GRID: {
      if (c_ac != DCN_CONTROL_CLICK) return 0;
      int row = -1, column = -1;
      dc_ctrl::get_caret_position(hw_page, GRID, &row, &column);
      if (row < 0) return 0;
      if (is_series_row(scs_row_data(hw_page, row))) {
        // On a series row only a click in the check column counts; a click on its ID or name
        // leaves the classes alone.
        if (column == 0) series_clicked(row);
      } else {
        recompute_series(row);
      }
      return 0;
    }
    case CHECK_ALL:
      set_all("1");
      return 0;
    case RESET_ALL:
      set_all("0");
      return 0;
    case ACTIVE_ONLY:
      if (object->count() > 0) {
        // The refilled grid starts unticked, so the flags are cleared to match. validate visits
        // just the rows shown, and a flag left on a record that is now hidden would stay selected.
        for (int i = 0; i < object->count(); ++i) object->record(i)->flags &= ~SC_SELECTED;
        fill_grid();
      }
      return 0;
    default:
      return 0;
  }
}

int sc_select_page::validate() {
  char field[16] = {};
  tc_get(CIK_FIELD, field, 11);
  // Compared as numbers, so leading zeros make no difference: "0000012345" equals "12345". An
  // empty field counts as 0.
  if (std::strtoull(field, nullptr, 10) != std::strtoull(object->trust_cik, nullptr, 10)) {
    // The grid belongs to the CIK that was loaded, not to the one typed since. OK goes on with the
    // loaded one and puts it back in the field; otherwise the page stays on the field.
    if (mb::ok_cancel(edgar_strings::instance(), SCS_CIK_CHANGED) != mb::IDOK) return CIK_FIELD;
    tc_set(CIK_FIELD, object->trust_cik);
  }
  const int rows = dc_ctrl::get_row_count(hw_page, GRID);
  int selected = 0;
  for (int r = 0; r < rows; ++r) {
    const uint32_t data = scs_row_data(hw_page, r);
    const int n = static_cast<int>(data >> 16);
    if (n >= object->count()) continue;
    const std::string state = scs_cell(hw_page, r, is_series_row(data) ? 0 : 1);
    // A partly ticked series is selected as well, because some of its classes are.
    if (state == "1" || state == "2") {
      object->record(n)->flags |= SC_SELECTED;
      ++selected;
    } else {
      // Clearing matters when an earlier OK was refused or the object was used before: old flags
      // would otherwise remain.
      object->record(n)->flags &= ~SC_SELECTED;
    }
  }
  if (selected == 0) {
    mb::ok(edgar_strings::instance(), SCS_NO_SELECTION);
    return GRID;
  }
  if (sort_mode >= 0) {
    const int chosen = cb_get_lb_current_selection(SORT_LIST);
    if (chosen >= 0) sort_mode = chosen;
  }
  return 0;
}

int sc_select_page::dialog_get_min_max_size(MINMAXINFO* info) { return dialog_page::dialog_get_min_max_size(info); }

void sc_select_page::take_first_size() {
  if (first_size_taken || !hw_page) return;
  win::RECT client{};
  win::GetClientRect(hw_page, &client);
  const int width = client.right - client.left, height = client.bottom - client.top;
  // An empty client area leaves first_size_taken false, so dialog_sized tries again at the next
  // size change.
  if (width <= 0 || height <= 0) return;
  // The first size: the smallest the dialog may become, and the distances
  // the controls keep.
  first_size_taken = true;
  win::RECT frame{};
  win::GetWindowRect(hw_page, &frame);
  min_width = frame.right - frame.left;
  min_height = frame.bottom - frame.top;
  for (int id : scs_right_controls) {
    const win::RECT r = scs_control_rect(hw_page, id);
    // For these controls the distance from the right edge is kept. A right edge of 390 in a width
    // of 400 stores 10; at a width of 500 a control at x 20 becomes 500 - 10 - 20 = 470 wide. The
    // grid also stores its top and its distance from the bottom.
    anchors.push_back({id, width - r.right, id == GRID ? height - r.bottom : -1, id == GRID ? r.top : 0});
  }
  for (int id : scs_bottom_controls) {
    const win::RECT r = scs_control_rect(hw_page, id);
    const bool right = id == win::IDOK || id == win::IDCANCEL;
    // A top of -1 tells dialog_sized to move the control vertically. One at 270 in a height of 300
    // stores 30 and goes to 370 when the height is 400. OK and Cancel store the distance of their
    // left edge, so they move instead of widening.
    anchors.push_back({id, right ? width - r.left : -1, height - r.top, -1});
  }
}

int sc_select_page::dialog_sized() {
  if (!first_size_taken) {
    take_first_size();
    return 1;
  }
  win::RECT client{};
  win::GetClientRect(hw_page, &client);
  const int width = client.right - client.left, height = client.bottom - client.top;
  if (width <= 0 || height <= 0) return 1;
  for (const anchor_s& a : anchors) {
    HWND control = win::GetDlgItem(hw_page, a.id);
    if (!control) continue;
    // Read again for each anchor, because 906 and 907 have two: the first widens the control, and
    // the second must start from that new width when it moves it down.
    const win::RECT r = scs_control_rect(hw_page, a.id);
    int x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
    const bool moves_right = a.id == win::IDOK || a.id == win::IDCANCEL;
    if (moves_right) x = width - a.right;
    else if (a.right >= 0) w = width - a.right - x;
    if (a.top < 0) y = height - a.bottom;                  // kept from the bottom
    if (a.id == GRID) h = height - a.bottom - a.top;       // the grid grows with the height
    win::MoveWindow(control, x, y, w > 0 ? w : 1, h > 0 ? h : 1, 1);
  }
  return 1;
}

// ---- The selection ----

int series_class::select_series_class(const char* cik, const char* caption, uint32_t options) {
  // Without a CIK the page shows the records that the object already holds.
  if (cik && cik[0]) {
    progress window;
    window.create("Load CIK", 0, nullptr, nullptr);
    window.set_message("Retrieving from SEC");
    load_from_sec(cik);  // a failed load shows an empty list
    // Set whatever the load gave, so load() finds a CIK to show; the precision limits it to ten
    // characters.
    std::snprintf(trust_cik, sizeof trust_cik, "%.10s", cik);
    window.destroy();
  }
  sc_select_page page(this, options, sort_mode);
  ::dialog box;
  box.hinstance = page.module;
  box.mode = ::dialog::MODAL;
  if (caption && caption[0]) std::snprintf(box.caption, sizeof box.caption, "%s", caption);
  box.pages[0] = &page;
  const int result = box.open();
  box.pages[0] = nullptr;
  if (result == 0) {  // OK
    // The page works on its own copy of the sort mode, which is taken over on OK alone, so a
    // cancelled dialog leaves the object's mode unchanged.
    sort_mode = page.sort_mode;
    return 0;
  }
  // Negative results pass through as errors; a positive one means that the dialog was left without
  // OK.
  return result < 0 ? result : ERROR_CANCEL;
}
