// The selection page of a trust's series and classes, run offscreen under
// the modal watchdog: the grid's rows and row data, the tri-state series
// cell, Check All and Reset All, the active-only refill, the two refusals
// of OK, the options, the look-up from the company database and the
// resizing limits.
#include "Modules/EDGAR/access/sc_select_page.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/series_class.h"
#include "Modules/EDGAR/access/tests/api_test_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

// The title the page bears when select_series_class gets nullptr as its caption. Steps are matched
// to a dialog by this text, so the look-up test, which passes "Import From SEC", must name that
// title in its steps instead.
constexpr char SCS_CAPTION[] = "Select Series/Classes";

// Two series: Growth with two classes, Bond with one.
std::string scs_test_page() {
  // The records come out as 0 Growth, 1 Growth A, 2 Growth I, 3 Bond and 4 Bond A. The trust row
  // gives no record but supplies the CIK. The indices expected from selected() and the grid rows
  // used by scs_tick count on this order.
  std::string page = "<h2>Series for CIK: 0000012345 A TRUST</h2>\n<table>\n";
  // Which of the first three cells is filled tells the level of a row: trust, series or class.
  // Name and ticker follow in the last two.
  auto row = [](const char* a, const char* b, const char* c, const char* d, const char* e) {
    return std::string("<tr><td>") + a + "</td><td>" + b + "</td><td>" + c + "</td><td>" + d + "</td><td>" + e +
           "</td></tr>\n";
  };
  // Blank rows ahead of the data yield no records: the grid test finds five rows in all.
  for (int i = 0; i < 4; ++i) page += row("", "", "", "", "");
  page += row("0000012345", "", "", "A TRUST", "");
  page += row("", "S000000001", "", "Growth", "");
  page += row("", "", "C000000011", "Growth A", "GRWAX");
  page += row("", "", "C000000012", "Growth I", "GRWIX");
  page += row("", "S000000002", "", "Bond", "");
  page += row("", "", "C000000021", "Bond A", "BNDAX");
  return page + "</table>";
}

std::string scs_cell(HWND dialog, int row, int column) {
  // Zeroed first, so that a read which writes nothing gives an empty string and not stray bytes.
  char text[1024] = {};
  dc_ctrl::get_cell_text(dialog, sc_select_page::GRID, row, column, text);
  return text;
}

// A click on an automatic check cell as the grid reports it: the caret
// there, the cell toggled ("2" counts as ticked), then the notification.
void scs_tick(HWND dialog, int row, int column) {
  // The position has to be set before the notification, which carries the control's id and handle
  // but no row or column.
  dc_ctrl::set_position(dialog, sc_select_page::GRID, row, column);
  char text[16] = {};
  dc_ctrl::get_cell_text(dialog, sc_select_page::GRID, row, column, text);
  // An empty cell and "0" become "1"; "1" and "2" become "0". The toggle happens here, so the
  // page's handler finds the new value in place and only has to carry it over to the related rows.
  const bool ticked = text[0] && std::strcmp(text, "0") != 0;
  dc_ctrl::set_cell_text(dialog, sc_select_page::GRID, row, column, ticked ? "0" : "1");
  HWND grid = win::GetDlgItem(dialog, sc_select_page::GRID);
  // Sent, not posted: the page has dealt with the click when this returns, and a step can read the
  // changed cells at once. The high word holds the notification code, the low word the control's
  // id.
  win::SendMessageA(dialog, win::WM_COMMAND,
                    (static_cast<WPARAM>(DCN_CONTROL_CLICK) << 16) | static_cast<WPARAM>(sc_select_page::GRID),
                    reinterpret_cast<LPARAM>(grid));
}

// Posted, so the command waits until the running step has returned to the dialog's message loop.
// Several presses in one step are handled in the order they were posted, and their effect can be
// seen in a later step at the earliest.
void scs_press(HWND dialog, int id) { win::PostMessageA(dialog, win::WM_COMMAND, static_cast<WPARAM>(id), 0); }

std::vector<std::string> scs_column(HWND dialog, int column) {
  std::vector<std::string> cells;
  const int rows = dc_ctrl::get_row_count(dialog, sc_select_page::GRID);
  for (int r = 0; r < rows; ++r) cells.push_back(scs_cell(dialog, r, column));
  return cells;
}

// Gives each test a freshly loaded table. The tests run select_series_class on it, drive the page
// from steps and then read the outcome from the records' SC_SELECTED flags, not from the grid,
// which is gone by then.
class sc_select_page_test : public api_test {
 protected:
  static void SetUpTestSuite() {
    // This static function hides the one of the base class, so the base set-up has to be called by
    // name.
    api_test::SetUpTestSuite();
    // The last argument 0 keeps a platform already chosen in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    dialog_module::register_window_classes();
  }
  void SetUp() override {
    api_test::SetUp();
    platform::ui_set_quiet(true);
    modal_steps::reset();
    // A failed load is fatal here, and the test body is then not run on an empty table.
    ASSERT_EQ(table.load_from_string(scs_test_page().c_str()), 0);
  }
  void TearDown() override { platform::ui_set_quiet(false); }
  // Gives record indices, which equal grid rows only while the grid shows all records. With series
  // only, grid row 1 is record 3.
  std::vector<int> selected() {
    std::vector<int> rows;
    for (int i = 0; i < table.count(); ++i)
      if (table.record(i)->flags & SC_SELECTED) rows.push_back(i);
    return rows;
  }
  series_class table;
};

// Column 0 holds the check of a series, column 1 that of a class; id, name, ticker and status
// follow in 2 to 5.
TEST_F(sc_select_page_test, GridRowsAndTheTriStateSeriesCell) {
  std::vector<std::string> seen;
  const int result = modal_steps::run(
      SCS_CAPTION,
      {[&](HWND d) {
         // ASSERT inside a step leaves only that step's lambda; the code after modal_steps::run
         // still goes on.
         ASSERT_EQ(dc_ctrl::get_row_count(d, sc_select_page::GRID), 5);
         EXPECT_EQ(scs_cell(d, 0, 2), "S000000001");
         // A series has no ticker and shows a dash instead: 0x97 is the em dash of Windows code
         // page 1252.
         EXPECT_EQ(scs_cell(d, 0, 4), "   \x97");
         // The leading blanks indent a class under its series, so they are part of the cell's
         // text.
         EXPECT_EQ(scs_cell(d, 1, 3), "    Growth A");
         EXPECT_EQ(scs_cell(d, 1, 4), "GRWAX");
         uint32_t data = 0;
         dc_ctrl::get_row_data(d, sc_select_page::GRID, 0, &data);
         // The high word is the record index, here 0, and the low word the grid row of the series.
         // A series row has 0xFFFF there, as it has no parent.
         EXPECT_EQ(data, 0xFFFFu);
         dc_ctrl::get_row_data(d, sc_select_page::GRID, 4, &data);
         EXPECT_EQ(data, (4u << 16) | 3u);  // record 4, its series on grid row 3
         // The check cell of the other level stays empty, which is different from an unticked "0".
         EXPECT_EQ(scs_column(d, 0), (std::vector<std::string>{"0", "", "", "0", ""}));
         // One class of two ticked: the series shows "2".
         scs_tick(d, 1, 1);
         EXPECT_EQ(scs_cell(d, 1, 1), "1");
         EXPECT_EQ(scs_cell(d, 0, 0), "2");
         // A click on "2" gives "0", copied to both classes; again "1".
         scs_tick(d, 0, 0);
         // Joined in the order series, first class, second class: "000" after the first click,
         // "111" after the second.
         seen.push_back(scs_cell(d, 0, 0) + scs_cell(d, 1, 1) + scs_cell(d, 2, 1));
         scs_tick(d, 0, 0);
         seen.push_back(scs_cell(d, 0, 0) + scs_cell(d, 1, 1) + scs_cell(d, 2, 1));
         EXPECT_EQ(scs_cell(d, 4, 1), "0");  // the next series' class is left alone
         scs_press(d, win::IDOK);
       }},
      [&] { return table.select_series_class("", nullptr, 0); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"000", "111"}));
  EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2}));
}

// Three steps are needed because the presses are posted: each step looks at what the commands of
// the one before have done.
TEST_F(sc_select_page_test, CheckAllResetAllAndNothingSelected) {
  // Stays -1 if the third step never runs, which would mean that the refused OK had closed the
  // dialog.
  int rows_after_refusal = -1;
  const int result = modal_steps::run(
      {{SCS_CAPTION,
        [](HWND d) {
          scs_press(d, sc_select_page::CHECK_ALL);
        }},
       {SCS_CAPTION,
        [](HWND d) {
          EXPECT_EQ(scs_column(d, 0), (std::vector<std::string>{"1", "", "", "1", ""}));
          EXPECT_EQ(scs_column(d, 1), (std::vector<std::string>{"", "1", "1", "", "1"}));
          scs_press(d, sc_select_page::RESET_ALL);
          scs_press(d, win::IDOK);  // nothing selected: 6182, the dialog stays
        }},
       {SCS_CAPTION,
        [&](HWND d) {
          rows_after_refusal = dc_ctrl::get_row_count(d, sc_select_page::GRID);
          EXPECT_EQ(scs_column(d, 1), (std::vector<std::string>{"", "0", "0", "", "0"}));
          // Bond A is the only class of Bond, so ticking it makes the series complete and its cell
          // "1". One of Growth's two classes would give "2".
          scs_tick(d, 4, 1);
          scs_press(d, win::IDOK);
        }}},
      [&] { return table.select_series_class("", nullptr, 0); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(rows_after_refusal, 5);
  EXPECT_EQ(selected(), (std::vector<int>{3, 4}));  // a ticked class marks its series "1"
}

TEST_F(sc_select_page_test, ActiveOnlyRefillAndCancel) {
  // The loaded page has no status column, so the statuses are written into the records by hand.
  // "ACTIVE" in capitals must count, while "Inactive", which contains the same letters, must not.
  for (int i : {0, 1, 3}) std::snprintf(table.record(i)->status, sizeof table.record(i)->status, "%s", "ACTIVE");
  std::snprintf(table.record(2)->status, sizeof table.record(2)->status, "%s", "Inactive");
  // Selected beforehand on the record that the filter will hide, to show that the refill clears
  // flags of records not shown as well, and that Cancel does not bring them back.
  table.record(2)->flags = SC_SELECTED;
  std::vector<std::string> ids;
  const int result = modal_steps::run(
      {{SCS_CAPTION,
        [](HWND d) {
          // BM_SETCHECK changes the box without notifying the dialog, hence the command posted
          // after it. The state must be set first, since the refill depends on it.
          win::SendMessageA(win::GetDlgItem(d, sc_select_page::ACTIVE_ONLY), win::BM_SETCHECK, win::BST_CHECKED, 0);
          scs_press(d, sc_select_page::ACTIVE_ONLY);
        }},
       {SCS_CAPTION,
        [&](HWND d) {
          ids = scs_column(d, 2);
          scs_press(d, win::IDCANCEL);
        }}},
      [&] { return table.select_series_class("", nullptr, 0); });
  EXPECT_LT(result, 0);
  EXPECT_EQ(ids, (std::vector<std::string>{"S000000001", "C000000011", "S000000002"}));
  EXPECT_TRUE(selected().empty());  // the refill cleared the selection
}

TEST_F(sc_select_page_test, OptionsAndTheSortChoice) {
  table.sort_mode = 0;
  // The starting values are the opposite of what is expected, so a step that never ran fails the
  // test.
  bool cik_enabled = true, lookup_visible = true, sort_visible = false;
  int rows = 0;
  const int result = modal_steps::run(
      SCS_CAPTION,
      {[&](HWND d) {
        cik_enabled = win::IsWindowEnabled(win::GetDlgItem(d, sc_select_page::CIK_FIELD));
        lookup_visible = win::IsWindowVisible(win::GetDlgItem(d, sc_select_page::LOOKUP));
        sort_visible = win::IsWindowVisible(win::GetDlgItem(d, sc_select_page::SORT_LIST));
        rows = dc_ctrl::get_row_count(d, sc_select_page::GRID);
        // CB_SETCURSEL sends no selection notice, so the page has to read the list itself for
        // sort_mode to become 1.
        win::SendMessageA(win::GetDlgItem(d, sc_select_page::SORT_LIST), win::CB_SETCURSEL, 1, 0);
        scs_press(d, sc_select_page::CHECK_ALL);
        scs_press(d, win::IDOK);
      }},
      [&] { return table.select_series_class("", nullptr, SC_SELECT_CIK_FIXED | SC_SELECT_SERIES_ONLY); });
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(cik_enabled);
  EXPECT_FALSE(lookup_visible);
  EXPECT_TRUE(sort_visible);
  EXPECT_EQ(rows, 2);  // series only
  EXPECT_EQ(table.sort_mode, 1);
  // The two grid rows stand for records 0 and 3. The classes, which had no rows to tick, stay
  // unselected.
  EXPECT_EQ(selected(), (std::vector<int>{0, 3}));
}

TEST_F(sc_select_page_test, ChangedCikAsksBeforeGoingOn) {
  std::string field_after_refusal;
  bool still_open = false;
  const int result = modal_steps::run(
      SCS_CAPTION,
      {[&](HWND d) {
        win::SetWindowTextA(win::GetDlgItem(d, sc_select_page::CIK_FIELD), "777");
        // Still in the queue while the OK below is sent directly; it is handled after this step
        // returns, ahead of the OK posted at the end.
        scs_press(d, sc_select_page::CHECK_ALL);
        // 6183 takes its default answer without a terminal, Cancel: the
        // dialog stays with the field as typed.
        win::SendMessageA(d, win::WM_COMMAND, win::IDOK, 0);
        // The handle still names a window only if the sent OK was refused.
        still_open = win::IsWindow(d);
        char text[32] = {};
        win::GetWindowTextA(win::GetDlgItem(d, sc_select_page::CIK_FIELD), text, sizeof text);
        field_after_refusal = text;
        // The same number without its leading zeros is no change.
        win::SetWindowTextA(win::GetDlgItem(d, sc_select_page::CIK_FIELD), "12345");
        scs_press(d, win::IDOK);
      }},
      [&] { return table.select_series_class("", nullptr, 0); });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(still_open);
  EXPECT_EQ(field_after_refusal, "777");
  EXPECT_EQ(selected().size(), 5u);
}

TEST_F(sc_select_page_test, ResizingKeepsDistancesAndTheFirstSize) {
  // Window rectangles are in screen coordinates. The frame keeps its origin during the resize, so
  // differences between before and after come from the layout alone.
  win::RECT grid_before{}, grid_after{}, ok_before{}, ok_after{}, check_before{}, check_after{};
  win::MINMAXINFO limits{};
  int first_width = 0, first_height = 0;
  auto rect_of = [](HWND d, int id) {
    win::RECT r{};
    win::GetWindowRect(win::GetDlgItem(d, id), &r);
    return r;
  };
  const int result = modal_steps::run(
      SCS_CAPTION,
      {[&](HWND d) {
        win::RECT frame{};
        win::GetWindowRect(d, &frame);
        first_width = frame.right - frame.left;
        first_height = frame.bottom - frame.top;
        grid_before = rect_of(d, sc_select_page::GRID);
        ok_before = rect_of(d, win::IDOK);
        check_before = rect_of(d, sc_select_page::CHECK_ALL);
        win::SetWindowPos(d, nullptr, 0, 0, first_width + 100, first_height + 60, win::SWP_NOMOVE | win::SWP_NOZORDER);
        grid_after = rect_of(d, sc_select_page::GRID);
        ok_after = rect_of(d, win::IDOK);
        check_after = rect_of(d, sc_select_page::CHECK_ALL);
        // Asked after the window has grown: the minimum must be the size at opening, not the
        // present one.
        win::SendMessageA(d, win::WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        scs_press(d, win::IDCANCEL);
      }},
      [&] { return table.select_series_class("", nullptr, 0); });
  EXPECT_LT(result, 0);
  const int grown_x = (grid_after.right - grid_after.left) - (grid_before.right - grid_before.left);
  const int grown_y = (grid_after.bottom - grid_after.top) - (grid_before.bottom - grid_before.top);
  EXPECT_EQ(grown_x, 100);
  EXPECT_EQ(grown_y, 60);
  // The OK button follows the lower right corner, while Check All below follows only the bottom
  // edge.
  EXPECT_EQ(ok_after.left - ok_before.left, 100);
  EXPECT_EQ(ok_after.top - ok_before.top, 60);
  EXPECT_EQ(check_after.left - check_before.left, 0);
  EXPECT_EQ(check_after.top - check_before.top, 60);
  EXPECT_EQ(limits.ptMinTrackSize.x, first_width);
  EXPECT_EQ(limits.ptMinTrackSize.y, first_height);
}

TEST_F(sc_select_page_test, LookupFillsFromTheCompanyDatabase) {
  edgar_stand_in* site = server;
  // The process id keeps test processes running side by side from sharing the file.
  const std::filesystem::path settings =
      std::filesystem::temp_directory_path() / ("sc_select_ini_" + std::to_string(::getpid()) + ".ini");
  // The temporary stream is destroyed at the end of this statement, which writes out and closes
  // the file before the page reads it.
  std::ofstream(settings, std::ios::binary) << "[EDGAR Hosts]\r\nCompany Database=" + site->site_end_point("companydb")
                                               << "\r\n";
  const std::string saved = support::app()->ini_name;
  support::set_record_text(support::app()->ini_name, settings.string());
  series_class empty;
  std::vector<std::string> statuses;
  std::string name;
  // The first step only asks for the look-up; the filled grid is read in the second, after the
  // posted command has been handled.
  const int result = modal_steps::run(
      {{"Import From SEC",
        [](HWND d) {
          win::SetWindowTextA(win::GetDlgItem(d, sc_select_page::CIK_FIELD), "12345");
          scs_press(d, sc_select_page::LOOKUP);
        }},
       {"Import From SEC",
        [&](HWND d) {
          statuses = scs_column(d, 5);
          char text[256] = {};
          win::GetWindowTextA(win::GetDlgItem(d, sc_select_page::NAME_FIELD), text, sizeof text);
          name = text;
          scs_tick(d, 3, 0);  // the Bond series and its class
          scs_press(d, win::IDOK);
        }}},
      [&] { return empty.select_series_class("", "Import From SEC", 0); });
  // Restored before the checks, as the fatal one on the count would leave the test and skip it.
  support::set_record_text(support::app()->ini_name, saved);
  std::filesystem::remove(settings);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(name, "STAND-IN TRUST");
  EXPECT_EQ(statuses, (std::vector<std::string>{"Active", "Active", "Inactive", "Inactive", "Active"}));
  // The typed "12345" is stored padded with zeros to ten digits.
  EXPECT_STREQ(empty.trust_cik, "0000012345");
  ASSERT_EQ(empty.count(), 5);
  EXPECT_STREQ(empty.record(4)->series_id, "S000002222");  // a class takes the series before it
  EXPECT_EQ(empty.record(3)->flags & SC_SELECTED, SC_SELECTED);
  EXPECT_EQ(empty.record(4)->flags & SC_SELECTED, SC_SELECTED);
  EXPECT_EQ(empty.record(0)->flags & SC_SELECTED, 0u);
}

}  // namespace
