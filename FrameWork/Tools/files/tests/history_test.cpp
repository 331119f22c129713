// The file history's tools: date ranges on an injected day, the type and
// folder filters, the dialog's rows and summary, the state of a chosen
// path, the HTML table for scripts and the answers of a failed open.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_history.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Tools/files/history.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace fs = std::filesystem;

namespace {

// The weekday is the caller's to give and is not checked against the date. It counts from Sunday
// as 0, so Friday, March 15, 2024 is passed as 5. The week ranges and the weekday cells rest on
// it.
SYSTEMTIME day_of(int year, int month, int day, int weekday) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  st.wDayOfWeek = static_cast<WORD>(weekday);
  // The hour stays the same for each day made here. A stamp later than ten on that day still
  // counts as today: TimeCellsByDistance expects a plain "02:05 pm" for 14:05.
  st.wHour = 10;
  return st;
}

// A range is a pair of inclusive days, with "before" as the later end and "after" as the earlier
// one. The week rows show the count: on Friday the 15th, weekday 5, this week begins on 15 - 5 =
// 10, and last week runs from the 3rd to the 9th. From Friday, March 1 the same count crosses the
// leap month's end and gives February 18 to 24.
TEST(FileHistoryRanges, PairsFromAnInjectedToday) {
  struct row_s {
    SYSTEMTIME today;
    int choice;
    const char* before;
    const char* after;
  } rows[] = {
      // Friday, March 15 of a leap year.
      {day_of(2024, 3, 15, 5), FH_RANGE_TODAY, "2024-03-15", "2024-03-15"},
      {day_of(2024, 3, 15, 5), FH_RANGE_YESTERDAY, "2024-03-14", "2024-03-14"},
      {day_of(2024, 3, 15, 5), FH_RANGE_THIS_WEEK, "2024-03-15", "2024-03-10"},
      {day_of(2024, 3, 15, 5), FH_RANGE_LAST_WEEK, "2024-03-09", "2024-03-03"},
      {day_of(2024, 3, 15, 5), FH_RANGE_THIS_MONTH, "2024-03-15", "2024-03-01"},
      {day_of(2024, 3, 15, 5), FH_RANGE_LAST_MONTH, "2024-02-29", "2024-02-01"},
      {day_of(2023, 3, 15, 3), FH_RANGE_LAST_MONTH, "2023-02-28", "2023-02-01"},
      {day_of(2024, 1, 10, 3), FH_RANGE_LAST_MONTH, "2023-12-31", "2023-12-01"},
      {day_of(2024, 3, 15, 5), FH_RANGE_THIS_YEAR, "2024-03-15", "2024-01-01"},
      {day_of(2024, 3, 15, 5), FH_RANGE_LAST_YEAR, "2023-12-31", "2023-01-01"},
      // Sunday is day 0 of its week.
      {day_of(2024, 3, 17, 0), FH_RANGE_THIS_WEEK, "2024-03-17", "2024-03-17"},
      {day_of(2024, 3, 1, 5), FH_RANGE_LAST_WEEK, "2024-02-24", "2024-02-18"},
      {day_of(2024, 3, 15, 5), FH_RANGE_SPECIFY, "", ""},
      {day_of(2024, 3, 15, 5), FH_RANGE_CLEAR, "", ""},
  };
  for (const row_s& row : rows) {
    // Both strings start as "x", so the Specify and Clear rows, which expect empty text, prove
    // that fh_range_dates empties its results and does not merely leave them alone.
    std::string before = "x", after = "x";
    fh_range_dates(row.choice, row.today, &before, &after);
    EXPECT_EQ(before, row.before) << row.choice << " on " << row.today.wMonth << "/" << row.today.wDay;
    EXPECT_EQ(after, row.after) << row.choice << " on " << row.today.wMonth << "/" << row.today.wDay;
  }
  fh_filters_s filters;
  // The first date is the "before" one. Before March 1 and after March 10 leaves no day between
  // them, so the pair is refused, and the next check shows that nothing of it was stored. Turned
  // round, the pair is accepted and the range choice is stored along with it.
  EXPECT_EQ(fh_store_dates("2024-03-01", "2024-03-10", 0, &filters), history_messages::DATES_OVERLAP);
  EXPECT_TRUE(filters.before.empty());
  EXPECT_EQ(fh_store_dates("2024-03-10", "2024-03-01", 6, &filters), 0);
  EXPECT_EQ(filters.range_choice, 6);
}

// Each filter is tried alone against five entries that differ in path style, letter case and
// stamp. Date bounds include their own day: the entry of March 14 passes both "before" and "after"
// that day. An entry with an unreadable stamp passes as long as no date is asked for and fails
// either bound.
TEST(FileHistoryFilters, EntriesPassOrNot) {
  // The upper case extension and the "Work" folder serve the rows that ignore case, and the
  // backslashes serve the row whose folder filter is typed with forward slashes.
  const fh_item_s work{"20240314093000", "C:\\Work\\2024\\Report.HTM"};
  const fh_item_s other{"20240301120000", "C:\\Other\\notes.txt"};
  const fh_item_s linux_file{"20240315080000", "/home/ann/Work/a.htm"};
  const fh_item_s url{"20240315080000", "https://example.com/Work/page.html"};
  const fh_item_s no_time{"garbage", "/tmp/x.htm"};
  struct row_s {
    const char* what;
    fh_filters_s filters;
    std::vector<bool> passes;  // work, other, linux_file, url, no_time
  } rows[] = {
      {"none", {}, {true, true, true, true, true}},
      {"before", {"2024-03-14", "", "", "", "", 0, {}}, {true, true, false, false, false}},
      {"after", {"", "2024-03-14", "", "", "", 0, {}}, {true, false, true, true, false}},
      {"day", {"2024-03-14", "2024-03-14", "", "", "", 0, {}}, {true, false, false, false, false}},
      {"types any case", {"", "", "*.htm;*.html", "", "", 0, {}}, {true, false, true, true, true}},
      {"contains any case", {"", "", "", "work", "", 0, {}}, {true, false, true, true, false}},
      {"drive folder", {"", "", "", "", "C:\\Work", 0, {}}, {true, false, false, false, false}},
      {"either delimiter", {"", "", "", "", "C:/Work/2024", 0, {}}, {true, false, false, false, false}},
      {"linux folder", {"", "", "", "", "/home/ann/Work", 0, {}}, {false, false, true, false, false}},
      // Linux paths keep their case.
      {"folder case", {"", "", "", "", "/home/ann/work", 0, {}}, {false, false, false, false, false}},
  };
  // The order must match the columns of "passes", since both are read with the same index i.
  const fh_item_s* items[] = {&work, &other, &linux_file, &url, &no_time};
  for (const row_s& row : rows)
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(fh_entry_passes(*items[i], row.filters), row.passes[i]) << row.what << " " << i;

  // The fields are filled by position: before, after, types, contains, folder, range choice and a
  // last one left empty. The summary names the folder "path" and lists the parts in this order.
  // With no filter set it is an empty string, not a bare "Filters:".
  fh_filters_s all{"2024-03-15", "2024-03-01", "*.htm", "rep", "C:\\Work", 0, {}};
  EXPECT_EQ(fh_filter_summary(all),
            "Filters: before 2024-03-15, after 2024-03-01, type '*.htm', contains 'rep', path 'C:\\Work'");
  EXPECT_EQ(fh_filter_summary(fh_filters_s{}), "");
  fh_clear_filters(&all);
  EXPECT_EQ(fh_filter_summary(all), "");
}

// What is typed becomes a mask by a few rules: a bare extension gains "*.", one with its dot gains
// only "*", outer spaces are dropped, and the prompt "(select or type)" counts as nothing typed.
TEST(FileHistoryFilters, TypePageText) {
  struct row_s {
    const char* input;
    const char* filter;
  } rows[] = {
      {"htm", "*.htm"},   {".txt", "*.txt"}, {"*.htm;*.html", "*.htm;*.html"}, {"", ""},
      {"(select or type)", ""}, {"doc;*.ppt", "doc;*.ppt"}  /* a star anywhere: taken as typed */, {"  pdf  ", "*.pdf"},
  };
  for (const row_s& row : rows) {
    // The old text must be overwritten in every row. For empty input and for the prompt this shows
    // that an earlier filter is removed and not kept.
    std::string filter = "old";
    EXPECT_EQ(fh_type_filter_text(row.input, &filter), 0) << row.input;
    EXPECT_EQ(filter, row.filter) << row.input;
  }
}

// A row is tab-separated text for the list: folder, name, extension and time for a file, while a
// URL stays whole in the first column.
TEST(FileHistoryRows, UrlsFilesAndChoices) {
  const std::string url_row = fh_row_text({"20240315083000", "http://example.com/a/b.htm"});
  // The first byte tells the two kinds of row apart: 0xA0 for a URL, a plain space for a file. The
  // cast is needed because char may be signed, and 0xA0 would then compare as a negative number.
  EXPECT_EQ(static_cast<unsigned char>(url_row[0]), 0xA0);
  EXPECT_EQ(url_row.substr(1, url_row.find('\t') - 1), "http://example.com/a/b.htm");
  const std::string file_row = fh_row_text({"20240315083000", "/home/ann/Work/Report.htm"});
  // The last tab parts the time from the rest, so the path columns and the time cell can be
  // checked one by one.
  EXPECT_EQ(file_row.substr(0, file_row.rfind('\t')), " /home/ann/Work/\tReport.htm\thtm");
  EXPECT_EQ(file_row.substr(file_row.rfind('\t') + 1), "Mar 15 24 08:30 am");
  // A stamp too short to hold a date gives "(n/a)" in the time column, and the row keeps its other
  // columns.
  EXPECT_EQ(fh_row_text({"2024", "C:\\a.txt"}), " C:\\\ta.txt\ttxt\t(n/a)");
  // A drive letter is also followed by a colon, so the colon alone must not make a path a URL.
  EXPECT_EQ(fh_is_url("C:\\Docs\\a.htm"), 0);
  EXPECT_EQ(fh_is_url("ftp://host/a"), 1);

  // The items hold one extension in two cases, one folder twice and one URL. The type list must
  // fold "HTM" and "htm" into a single "*.htm". The URL adds "*.php" to the types but no folder to
  // the folder list.
  const std::vector<fh_item_s> items = {{"", "/a/x.HTM"}, {"", "/b/y.htm"}, {"", "/a/z.pdf"}, {"", "http://h/q.php"}};
  const std::vector<std::string> types = fh_type_choices(items, false);
  EXPECT_EQ(types[0], "*.htm;*.html;*.txt");
  EXPECT_EQ(types[1], "*.kvf");
  // Entries 0 to 6 are fixed choices and entry 7 is the dividing line, so the types found in the
  // history begin at index 8. A change to the number of fixed choices moves all of these indexes.
  EXPECT_EQ(types[7], "(---------------------------------------------------)");
  EXPECT_EQ(std::vector<std::string>(types.begin() + 8, types.end()),
            (std::vector<std::string>{"*.htm", "*.pdf", "*.php"}));
  // With the flag set, other fixed types take places 1 and 2, where "*.kvf" was at 1 before.
  const std::vector<std::string> edgar = fh_type_choices(items, true);
  EXPECT_EQ(edgar[1], "*.pqp");
  EXPECT_EQ(edgar[2], "*.xfr");
  EXPECT_EQ(fh_folder_choices(items), (std::vector<std::string>{"/a/", "/b/"}));
}

// The number in the state is the system's file error: 2 when the file is missing, 3 when the
// folder that should hold it is missing. The last check gets its 3 by asking for a file below a
// path that has just been removed.
TEST(FileHistoryRows, StateOfAChosenPath) {
  const fs::path here = fs::temp_directory_path() / ("fh_state_" + std::to_string(getpid()) + ".htm");
  // The unnamed stream closes at the end of the statement, so the file is written before its state
  // is asked for.
  std::ofstream(here) << "x";
  EXPECT_EQ(fh_path_state(here.string()), "(OK)");
  fs::remove(here);
  EXPECT_EQ(fh_path_state(here.string()), "(Not Available 2)");
  EXPECT_EQ(fh_path_state((here / "below.htm").string()), "(Not Available 3)");
}

// Ten items go in and nine match the mask. The one that does not stands second on purpose: if Size
// counted items before the mask was applied, the first five would give only four rows. Five rows
// prove that only matching entries are counted.
TEST(FileHistoryHtml, ColumnsSizeMaskAndClass) {
  const SYSTEMTIME now = day_of(2024, 3, 15, 5);
  std::vector<fh_item_s> items;
  // The digit added at the end completes the fourteen digits of the stamp as its last second
  // digit, so the items run from 09:30:00 to 09:30:07.
  for (int i = 0; i < 8; ++i) items.push_back({"2024031509300" + std::to_string(i), "/w/r" + std::to_string(i) + ".htm"});
  items.insert(items.begin() + 1, {"20240315093000", "/w/skip.txt"});
  items.push_back({"20240315093000", "/w/last.HTML"});
  xStringPool pool;
  ASSERT_EQ(fh_history_as_html(items, "Columns: fag; Size: 5; Mask: *.htm,*.html; Class: hist", now, &pool), 0);
  const std::string html = pool.get_string_pointer(0);
  size_t rows = 0;
  // The search resumes one character after the last hit, so each "<tr>" is counted once and the
  // loop ends when none is left.
  for (size_t at = html.find("<tr>"); at != std::string::npos; at = html.find("<tr>", at + 1)) ++rows;
  EXPECT_EQ(rows, 5u);
  EXPECT_EQ(html.find("skip.txt"), std::string::npos);
  // A reverse search limited to position 0 can match only at the start, so this says that the
  // table begins with this tag.
  EXPECT_EQ(html.rfind("<table class=\"hist\">\n", 0), 0u);
  // The column letters can be read from this row: "f" followed by "a" gives the file name as a
  // link, and "g" gives a cell of blanks. In the cases below, "f" without "a" gives the bare name
  // and "l" the time.
  EXPECT_NE(html.find("<tr><td style=\"border-bottom: 1px solid black\"><a href=\"file:///w/r0.htm\">r0.htm</a></td>"
                      "<td style=\"border-bottom: 1px solid black\">&nbsp;&nbsp;</td></tr>"),
            std::string::npos)
      << html;

  struct row_s {
    const char* parameters;
    const char* holds;
  } cases[] = {
      {"Columns: fl; Size: 1", ">r0.htm</td><td style=\"border-bottom: 1px solid black\">09:30 am</td>"},
      {"Columns: f", "(No Entries)"},  // no Size writes no rows
      {"Columns: fx; Size: 2; Mask: *.pdf", "(No Entries)"},
      {"Size: 1", "09:30 am"},  // "fl" by default
  };
  // Each case has a pool of its own because the table is read from index 0, where a shared pool
  // would still hold the first case's text.
  for (const row_s& row : cases) {
    xStringPool one;
    ASSERT_EQ(fh_history_as_html(items, row.parameters, now, &one), 0);
    EXPECT_NE(std::string(one.get_string_pointer(0)).find(row.holds), std::string::npos) << row.parameters;
  }
}

// html5lib (Debian's python3-html5lib) reads the table without an error in
// its strict mode, with five rows of one link each.
TEST(FileHistoryHtml, Html5libReadsTheTable) {
  // The test shells out to Python, so a machine without the module skips it and does not fail.
  if (std::system("/usr/bin/python3 -c 'import html5lib' 2>/dev/null") != 0) GTEST_SKIP() << "no html5lib";
  std::vector<fh_item_s> items;
  // The names contain a space, an ampersand and something that looks like a tag. Written without
  // escaping, the last two would break the markup or change the link, and the parser would notice.
  for (int i = 0; i < 9; ++i) items.push_back({"20240301093000", "/w/a & <b> " + std::to_string(i) + ".html"});
  xStringPool pool;
  ASSERT_EQ(fh_history_as_html(items, "Columns: fagl; Size: 5; Mask: *.htm,*.html", day_of(2024, 3, 15, 5), &pool), 0);
  const fs::path page = fs::temp_directory_path() / ("fh_table_" + std::to_string(getpid()) + ".html");
  // The table is wrapped in a whole page with a doctype and a title, because a strict parser
  // counts their absence as an error of its own.
  std::ofstream(page) << "<!DOCTYPE html><html><head><title>t</title></head><body>" << pool.get_string_pointer(0)
                      << "</body></html>";
  // Strict mode raises an exception on the first parse error, which ends Python with a nonzero
  // status just as a wrong count does. The href is compared after parsing, so it must come back as
  // the plain name with its "&" and "<b>" intact. Turning the namespace off lets the searches use
  // bare tag names.
  const std::string check =
      "/usr/bin/python3 -c \"import html5lib,sys\n"
      "d=html5lib.HTMLParser(strict=True,namespaceHTMLElements=False).parse(open(sys.argv[1]).read())\n"
      "rows=d.findall('.//tr'); links=d.findall('.//tr/td/a')\n"
      "sys.exit(0 if len(rows)==5 and len(links)==5 and links[0].get('href')=='file:///w/a & <b> 0.html' else 1)\" " +
      page.string();
  EXPECT_EQ(std::system(check.c_str()), 0);
  fs::remove(page);
}

// The cell grows with the distance from today: the time alone for the same day, the weekday for
// two days away, month and day for earlier in the year, and a two-digit year for the year before.
// December 31, 2023 at 23:59 thus becomes "Dec 31 23 11:59 pm".
TEST(FileHistoryHtml, TimeCellsByDistance) {
  const SYSTEMTIME now = day_of(2024, 3, 15, 5);
  struct row_s {
    const char* stamp;
    const char* cell;
  } rows[] = {
      {"20240315140500", "02:05 pm"},     {"20240313090000", "Wed 09:00 am"},
      {"20240201090000", "Feb 01 09:00 am"}, {"20231231235900", "Dec 31 23 11:59 pm"},
      {"20240317120000", "Sun 12:00 pm"},  // days ahead count as days back
      {"nonsense", "(n/a)"},
  };
  for (const row_s& row : rows) EXPECT_EQ(fh_time_cell(row.stamp, now), row.cell) << row.stamp;
}

// A plain function has no captures, so the answer for the next open is left here before each call.
int failing_open_code = 0;
int failing_open(const char*, int, int) { return failing_open_code; }

// Cancelled opens come back to the caller with their own code, while file errors are dealt with on
// the spot and come back as 0. Only the missing file raises a box; a file in use does not, since
// it still exists and its entry is still good.
TEST(FileHistoryOpen, FailuresOfAChosenPath) {
  platform::ui_set_quiet(true);
  struct row_s {
    int code;
    int result;
    bool asks;
  } rows[] = {
      {0, 0, false},
      {ERROR_CANCEL, ERROR_CANCEL, false},
      {static_cast<int>(0x82100000u), static_cast<int>(0x82100000u), false},
      {ERROR_FILE | 32, 0, false},  // in use: not offered for removal
      {ERROR_FILE | 2, 0, true},
  };
  for (const row_s& row : rows) {
    failing_open_code = row.code;
    // The box count runs on from row to row, so it is set to zero before each open.
    platform::ui_reset_box_count();
    EXPECT_EQ(fh_open_chosen("/nowhere/gone.htm", failing_open), row.result) << std::hex << row.code;
    EXPECT_EQ(platform::ui_box_count() > 0, row.asks) << std::hex << row.code;
    if (row.asks) {
      EXPECT_NE(platform::ui_last_box_text().find("\"gone.htm\""), std::string::npos);
    }
  }
  platform::ui_set_quiet(false);
}

}  // namespace

namespace {

// The dialog offscreen over a history read from a settings file of its own.
std::vector<std::function<void(HWND)>> fh_steps;
// The index of the next step to run. After a dialog has closed, a value equal to the number of
// steps proves that each one ran.
size_t fh_next = 0;
bool fh_watchdog_fired = false;
// The dialog holds the test thread while it is open, so a timer drives it from inside its message
// loop. Ticks before the window exists do nothing. The index moves on before the step is called,
// so a tick that arrives while a step still runs cannot start the same step twice.
void fh_step(HWND, UINT, win::UINT_PTR, DWORD) {
  if (fh_next >= fh_steps.size()) return;
  if (HWND w = win::FindWindowA(nullptr, "File Open History")) fh_steps[fh_next++](w);
}
// If the steps get stuck, the dialog would never close and the test would hang. This timer ends
// itself after its first tick, notes that it fired and posts a Cancel, so the run goes on to a
// failed check.
void fh_watchdog(HWND, UINT, win::UINT_PTR timer, DWORD) {
  win::KillTimer(nullptr, timer);
  fh_watchdog_fired = true;
  if (HWND w = win::FindWindowA(nullptr, "File Open History")) win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
}
// Gives the first row of list 201 whose text contains the part, or -1. Columns are joined by tabs,
// and folder and name are separate columns, so the part should be a file name and not a full path.
int fh_row_of(HWND w, const std::string& part) {
  for (int row = 0; row < dc_ctrl::get_row_count(w, 201); ++row) {
    char text[8192] = "";
    dc_ctrl::get_row_text(w, 201, row, text, '\t');
    if (std::string(text).find(part) != std::string::npos) return row;
  }
  return -1;
}
// Setting the selection from code is followed by the notice the list would send for a click: its
// code in the high word, the list's id in the low word, its window as the parameter. The message
// is sent and not posted, so the dialog has reacted by the time this returns and its fields can be
// read at once.
void fh_choose(HWND w, int row) {
  dc_ctrl::set_row_selection(w, 201, row);
  win::SendMessageA(w, win::WM_COMMAND, (static_cast<unsigned>(DCN_SELECT_CHANGE) << 16) | 201u,
                    reinterpret_cast<LPARAM>(win::GetDlgItem(w, 201)));
}
std::string fh_text(HWND w, int id) {
  char text[4096] = "";
  win::GetDlgItemTextA(w, id, text, sizeof text);
  return text;
}

// Three steps run in one dialog: choose the missing file and set a text filter, look at the
// filtered list and clear the filter, then choose the existing file and press OK. Values are
// gathered inside the steps and compared after the dialog has closed and the shared state is back
// in place.
TEST(FileHistoryDialog, FiltersStatesAndTheChosenPath) {
  // The last argument 0 keeps a platform that is already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  const fs::path base = fs::temp_directory_path() / ("fh_dialog_" + std::to_string(getpid()));
  fs::create_directories(base);
  const std::string here = (base / "here.htm").string();
  std::ofstream(here) << "x";
  // This file is listed in the history but never created, which gives the dialog a path whose
  // state is "(Not Available 2)".
  const std::string gone = (base / "gone.htm").string();
  const fs::path ini = base / "settings.ini";
  std::ofstream(ini) << "[File History List]\r\n0000=00000001, 20240315083000, " << here
                     << "\r\n0001=00000001, 20240314083000, " << gone
                     << "\r\n0002=00000001, 20240313083000, http://example.com/page.htm\r\n";
  dll_control_s* record = support::app();
  const std::string kept_ini = record->ini_name;
  // The loader reads the file named in the application's record, so the name must be replaced
  // before fhl_load runs. The old name was copied first because this overwrites its buffer.
  std::snprintf(record->ini_name, sizeof record->ini_name, "%s", ini.c_str());
  file::fhl_load();
  // The filters are shared by the whole process. One left by another test would hide rows and
  // spoil the count of three.
  fh_clear_filters(&fh_filters());
  int rows = 0, filtered = 0, cleared = 0;
  std::string gone_state, summary;
  // Both flags start as the opposite of what is expected, so a step that never ran cannot pass as
  // a good result.
  bool clear_shown_before = true, clear_shown_after = false;
  fh_steps = {[&](HWND w) {
                rows = dc_ctrl::get_row_count(w, 201);
                clear_shown_before = win::IsWindowVisible(win::GetDlgItem(w, 211)) != 0;
                fh_choose(w, fh_row_of(w, "gone.htm"));
                gone_state = fh_text(w, 202);
                win::SetDlgItemTextA(w, 209, "EXAMPLE");
                win::PostMessageA(w, win::WM_COMMAND, 210, 0);
              },
              [&](HWND w) {
                filtered = dc_ctrl::get_row_count(w, 201);
                summary = fh_text(w, 208);
                clear_shown_after = win::IsWindowVisible(win::GetDlgItem(w, 211)) != 0;
                win::PostMessageA(w, win::WM_COMMAND, 211, 0);
              },
              [&](HWND w) {
                cleared = dc_ctrl::get_row_count(w, 201);
                fh_choose(w, fh_row_of(w, "here.htm"));
                win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
              }};
  fh_next = 0;
  fh_watchdog_fired = false;
  // Both timers must exist before the dialog is started, as the call that runs it returns only
  // when the dialog has closed.
  const win::UINT_PTR stepper = win::SetTimer(nullptr, 0, 20, fh_step);
  const win::UINT_PTR dog = win::SetTimer(nullptr, 0, 8000, fh_watchdog);
  std::string chosen;
  const int rc = fh_default_dialog_runner()(nullptr, &chosen);
  win::KillTimer(nullptr, stepper);
  win::KillTimer(nullptr, dog);
  std::snprintf(record->ini_name, sizeof record->ini_name, "%s", kept_ini.c_str());
  fh_clear_filters(&fh_filters());
  fs::remove_all(base);
  platform::ui_set_quiet(false);
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(fh_watchdog_fired);
  EXPECT_EQ(fh_next, fh_steps.size());
  EXPECT_EQ(rows, 3);
  EXPECT_FALSE(clear_shown_before);
  EXPECT_EQ(gone_state, gone + "    (Not Available 2)");
  EXPECT_EQ(filtered, 1);
  EXPECT_EQ(summary, "Filters: contains 'EXAMPLE'");
  EXPECT_TRUE(clear_shown_after);
  EXPECT_EQ(cleared, 3);
  EXPECT_EQ(chosen, here);
}

}  // namespace

namespace {

// The filter pages offscreen.
std::vector<std::string> fhf_boxes;
// Stands in for message boxes: it keeps the text for later checks and answers OK, so no box waits
// for a user.
int fhf_box(mb::mb_control_s* box) {
  fhf_boxes.push_back(box->text);
  return mb::IDOK;
}
const char* fhf_caption = "";
// Runs one filter page and returns its result. The caller fills fh_steps first; the index, the
// watchdog flag and the kept boxes are reset here. The caption lies in a global because the timer
// callbacks are plain functions and cannot capture it. The two checks at the end fail the calling
// test if the page hung or a step did not run.
int fhf_run(int function, const char* caption) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  fhf_caption = caption;
  fh_next = 0;
  fh_watchdog_fired = false;
  fhf_boxes.clear();
  mb::set_dialog_runner(fhf_box);
  const win::UINT_PTR stepper = win::SetTimer(nullptr, 0, 20, [](HWND, UINT, win::UINT_PTR, DWORD) {
    if (fh_next >= fh_steps.size()) return;
    if (HWND w = win::FindWindowA(nullptr, fhf_caption)) fh_steps[fh_next++](w);
  });
  const win::UINT_PTR dog = win::SetTimer(nullptr, 0, 8000, [](HWND, UINT, win::UINT_PTR timer, DWORD) {
    win::KillTimer(nullptr, timer);
    fh_watchdog_fired = true;
    if (HWND w = win::FindWindowA(nullptr, fhf_caption)) win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
  });
  const int rc = fh_filter_page(function);
  win::KillTimer(nullptr, stepper);
  win::KillTimer(nullptr, dog);
  mb::set_dialog_runner(nullptr);
  EXPECT_FALSE(fh_watchdog_fired);
  EXPECT_EQ(fh_next, fh_steps.size());
  return rc;
}
void fhf_set_date(HWND w, int id, int year, int month, int day) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  // The picker gets the address of a local variable. That works because the message is sent, so it
  // has been handled before the function returns.
  win::SendDlgItemMessageA(w, id, win::DTM_SETSYSTEMTIME, win::GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

// The pages run one after another on the same shared filters, and later parts rely on what earlier
// ones stored: the refused date page is checked against the dates stored by the page before it.
TEST(FileHistoryFilterPages, TypeTextFolderAndDatePages) {
  platform::ui_set_quiet(true);
  fh_clear_filters(&fh_filters());
  fh_steps = {[](HWND w) {
    win::SetDlgItemTextA(w, 201, "htm");
    win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
  }};
  EXPECT_EQ(fhf_run(FH_FILTER_TYPE, "Filter by Type"), 0);
  EXPECT_EQ(fh_filters().types, "*.htm");
  fh_steps = {[](HWND w) {
    win::SetDlgItemTextA(w, 201, "report");
    win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
  }};
  EXPECT_EQ(fhf_run(FH_FILTER_TEXT, "Filter by Text"), 0);
  EXPECT_EQ(fh_filters().contains, "report");
  fh_steps = {[](HWND w) {
    win::SetDlgItemTextA(w, 201, "(select or type)");
    win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
  }};
  // An old folder is put in place first, so the empty result shows that OK on the untouched prompt
  // removes a filter.
  fh_filters().folder = "/old";
  EXPECT_EQ(fhf_run(FH_FILTER_PATH, "Filter by Folder"), 0);
  EXPECT_EQ(fh_filters().folder, "");

  // A range fills both pickers from today; reversed dates are refused.
  fh_steps = {[](HWND w) {
                // Setting a combo box from code sends no notice, so the next line sends the
                // selection change, code 1 in the high word, by hand. Without it the pickers would
                // not be filled from the range.
                win::SendDlgItemMessageA(w, 201, win::CB_SETCURSEL, FH_RANGE_LAST_MONTH, 0);
                win::SendMessageA(w, win::WM_COMMAND, (1u << 16) | 201u, reinterpret_cast<LPARAM>(win::GetDlgItem(w, 201)));
                win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
              }};
  EXPECT_EQ(fhf_run(FH_FILTER_DATE, "Filter by Date"), 0);
  // The page works from the real date, so the expected pair is computed from the clock as well.
  // The tm fields need shifting: years count from 1900 and months from 0, while weekdays already
  // count from Sunday as 0.
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  std::string before, after;
  fh_range_dates(FH_RANGE_LAST_MONTH, day_of(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday),
                 &before, &after);
  EXPECT_EQ(fh_filters().before, before);
  EXPECT_EQ(fh_filters().after, after);
  EXPECT_EQ(fh_filters().range_choice, FH_RANGE_LAST_MONTH);
  // Picker 202 is the "before" date and 203 the "after" one, so March 1 and March 10 are the wrong
  // way round. OK raises the box and leaves the page open, which is why a second step is needed to
  // cancel it and why the result is negative.
  fh_steps = {[](HWND w) {
                fhf_set_date(w, 202, 2024, 3, 1);
                fhf_set_date(w, 203, 2024, 3, 10);
                win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
              },
              [](HWND w) { win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0); }};
  EXPECT_LT(fhf_run(FH_FILTER_DATE, "Filter by Date"), 0);
  // A fatal check, because the next line reads the first box.
  ASSERT_EQ(fhf_boxes.size(), 1u);
  EXPECT_NE(fhf_boxes[0].find("Selected dates cannot overlap."), std::string::npos);
  EXPECT_EQ(fh_filters().before, before);  // unchanged by the refused page
  // A date picked by hand makes the range "Specify".
  int range_after_pick = -1;
  fh_steps = {[&range_after_pick](HWND w) {
    // The year is far ahead so that the "before" date cannot fall earlier than the date in the
    // other picker, which would have the page refused.
    fhf_set_date(w, 202, 2099, 3, 20);
    win::NMDATETIMECHANGE change{};
    change.nmhdr.hwndFrom = win::GetDlgItem(w, 202);
    change.nmhdr.idFrom = 202;
    change.nmhdr.code = win::DTN_DATETIMECHANGE;
    // The notice is sent as the picker would send it after a choice by hand. The page has handled
    // it when the call returns, so the range can be read from the combo box right away.
    win::SendMessageA(w, win::WM_NOTIFY, 202, reinterpret_cast<LPARAM>(&change));
    range_after_pick = static_cast<int>(win::SendDlgItemMessageA(w, 201, win::CB_GETCURSEL, 0, 0));
    win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
  }};
  EXPECT_EQ(fhf_run(FH_FILTER_DATE, "Filter by Date"), 0);
  EXPECT_EQ(range_after_pick, FH_RANGE_SPECIFY);
  EXPECT_EQ(fh_filters().range_choice, FH_RANGE_SPECIFY);
  EXPECT_EQ(fh_filters().before, "2099-03-20");
  fh_clear_filters(&fh_filters());
  fh_filters().range_choice = 0;
  platform::ui_set_quiet(false);
}

}  // namespace

namespace {

// ---- Opening end to end: the frame's open function, the menu's history
// entries and an edit manager whose window holds one of the files ----

int fho_calls = 0;
std::string fho_opened;
int fho_answer = 0;
// Takes the place of the frame's open function: it counts the call, keeps the path and returns the
// answer set by the test, so no document is opened.
int fho_open(const char* path, int, int) {
  ++fho_calls;
  fho_opened = path;
  return fho_answer;
}
std::vector<std::string> fho_questions;
int fho_reply = mb::IDNO;
int fho_box(mb::mb_control_s* box) {
  fho_questions.push_back(box->text);
  return fho_reply;
}
std::string fho_chosen;
int fho_runner_answer = 0;
// Stands in for the history dialog. It hands over the path even when its answer is a failure, so
// the cancelled row proves that open_history goes by the answer and not by the path.
int fho_runner(const char*, std::string* chosen) {
  *chosen = fho_chosen;
  return fho_runner_answer;
}

// Each test gets a history of three files in a folder of its own, an edit manager with one window
// that holds shown.htm, and a frame whose open function is fho_open. The application's record
// points at these members during the test and must be turned back before they are destroyed.
class FileHistoryOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    base = fs::temp_directory_path() /
           ("fh_open_" + std::to_string(getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    fs::create_directories(base);
    here = (base / "here.htm").string();
    shown = (base / "shown.htm").string();
    gone = (base / "gone.htm").string();
    std::ofstream(here) << "here";
    std::ofstream(shown) << "shown";
    // Newest first in the menu: 9001 here, 9002 shown, 9003 gone.
    // A list id of its own, or the library keeps the list it has.
    static int list_id = 7000;
    // The id differs between tests and usually between processes. With process 12345 the first
    // test writes 7001 + 345 * 100 = 41501 and the next one 41502.
    std::ofstream(base / "settings.ini") << "[File History List]\r\nID=" << ++list_id + getpid() % 1000 * 100
                                         << "\r\n0000=00000001, 20240315083000, " << here
                                         << "\r\n0001=00000001, 20240314083000, " << shown
                                         << "\r\n0002=00000001, 20240313083000, " << gone << "\r\n";
    record = support::app();
    // The old values are saved before the first fatal check. Google Test calls TearDown even when
    // SetUp stops early, and it would otherwise put back empty values.
    kept_ini = record->ini_name;
    kept_frame = record->frame;
    kept_manager = record->edit_manager;
    kept_menu = record->menu;
    std::snprintf(record->ini_name, sizeof record->ini_name, "%s", (base / "settings.ini").c_str());
    file::fhl_load();
    ASSERT_EQ(manager.init(), 0);
    int index = -1;
    ASSERT_EQ(manager.new_entry(&index), 0);
    window = manager.get_mapped_data(index);
    ASSERT_NE(window, nullptr);
    // From here on shown.htm counts as open. Rows that choose it expect its window to be shown and
    // the open function not to be called.
    window->current_name = shown.c_str();
    frame.menu_object = &menus;
    frame.open_file_callback = fho_open;
    record->frame = &frame;
    record->edit_manager = &manager;
    record->menu = &menus;
    history_menu = win::CreatePopupMenu();
    // The menu is filled from the loaded history, so this must come after fhl_load. The tests then
    // pick entries by these menu ids.
    ASSERT_EQ(menus.append_file_history(history_menu, FH_FIRST_MENU_ID), 0);
    mb::set_dialog_runner(fho_box);
    fho_calls = 0;
    fho_questions.clear();
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    fh_set_dialog_runner(nullptr);
    win::DestroyMenu(history_menu);
    record->frame = kept_frame;
    record->edit_manager = kept_manager;
    record->menu = kept_menu;
    std::snprintf(record->ini_name, sizeof record->ini_name, "%s", kept_ini.c_str());
    // The list in memory still holds the test's files, so it is read again from the earlier
    // settings, provided there were any.
    if (!kept_ini.empty()) file::fhl_load();
    fh_clear_filters(&fh_filters());
    fs::remove_all(base);
    platform::ui_set_quiet(false);
  }
  bool in_history(const std::string& path) {
    for (const fh_item_s& item : fh_history_items())
      if (item.path == path) return true;
    return false;
  }
  // Stamps are fourteen digits from year to second, so comparing them as text also orders them in
  // time. A path not in the history gives an empty string, which sorts before any stamp.
  std::string stamp_of(const std::string& path) {
    for (const fh_item_s& item : fh_history_items())
      if (item.path == path) return item.time_stamp;
    return "";
  }

  fs::path base;
  std::string here, shown, gone, kept_ini;
  dll_control_s* record = nullptr;
  void* kept_frame = nullptr;
  void* kept_manager = nullptr;
  void* kept_menu = nullptr;
  edit_manager manager;
  mapped_data* window = nullptr;
  menu_support menus;
  frame_window_s frame{};
  win::HMENU history_menu = nullptr;
};

// "opens" says whether the frame's function is called, "asks" whether the question about removing
// the entry appears, and "removed" whether the entry is gone afterwards.
struct fho_row {
  const char* name;
  int id;          // the menu function, or for the dialog 0 and the chosen path's file
  const char* file;
  int answer;      // the open function's
  int reply;       // the answer to 7110
  int expected;
  bool opens, asks, removed;
};

// The rows share one history, so their order matters: the entry for gone.htm is removed only in
// the last one. Opening here.htm stamps it anew, but it was the newest already and so remains the
// first entry.
TEST_F(FileHistoryOpening, MenuEntriesOpenTheirFiles) {
  // The manager's own answer for the held file is taken beforehand, since opening that entry must
  // return the same value.
  const int in_window = edit_access().show_window(shown.c_str());
  const fho_row rows[] = {
      {"held by a window: its view is shown", 9002, "shown", 0, mb::IDNO, in_window, false, false, false},
      {"opened", 9001, "here", 0, mb::IDNO, 0, true, false, false},
      {"cancelled", 9001, "here", ERROR_CANCEL, mb::IDNO, ERROR_CANCEL, true, false, false},
      {"cancelled by the type", 9001, "here", static_cast<int>(0x82100000u), mb::IDNO, static_cast<int>(0x82100000u),
       true, false, false},
      {"in use", 9001, "here", ERROR_FILE | 32, mb::IDNO, ERROR_FILE | 32, true, false, false},
      {"no detail: the failure itself", 9003, "gone", ERROR_MEMORY, mb::IDNO, ERROR_MEMORY, true, true, false},
      {"missing, kept on No", 9003, "gone", ERROR_FILE_IO | 2, mb::IDNO, ERROR_FILE | 2, true, true, false},
      {"missing, removed on Yes", 9003, "gone", ERROR_FILE_IO | 2, mb::IDYES, ERROR_FILE | 2, true, true, true},
  };
  for (const fho_row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = (base / (std::string(row.file) + ".htm")).string();
    fho_calls = 0;
    fho_questions.clear();
    fho_answer = row.answer;
    fho_reply = row.reply;
    const std::string stamp_before = stamp_of(path);
    // From the menu a file error comes back to the caller: the file in use gives ERROR_FILE | 32,
    // where the dialog's path in the next test gives 0. A code built on ERROR_FILE_IO comes back
    // built on ERROR_FILE with the same detail.
    EXPECT_EQ(open_file_from_history_list(row.id), row.expected);
    EXPECT_EQ(fho_calls, row.opens ? 1 : 0);
    if (row.opens) {
      EXPECT_EQ(fho_opened, path);
    }
    // Fatal on a mismatch, because the first question is read just below.
    ASSERT_EQ(fho_questions.size(), row.asks ? 1u : 0u);
    if (row.asks) {
      EXPECT_NE(fho_questions[0].find("\"gone.htm\""), std::string::npos) << fho_questions[0];
    }
    EXPECT_EQ(in_history(path), !row.removed);
    // A file that opened is stamped again as the newest.
    if (row.expected == 0 && row.opens) {
      // The entry starts with a stamp from March 2024 and gets the current time when it is opened,
      // so the new stamp must be greater.
      EXPECT_GT(stamp_of(path), stamp_before);
    }
  }
  // An id past the entries, and a frame without its menu support.
  EXPECT_LT(open_file_from_history_list(9011), 0);
  // The entry id is still a good one, so the failure comes from the missing menu support alone.
  frame.menu_object = nullptr;
  EXPECT_EQ(open_file_from_history_list(9001), ERROR_CONDITION);
}

// The same outcomes as from the menu, but the path comes from the dialog's runner. File errors
// have already been handled when open_history returns, so the rows for a file in use and a missing
// file expect 0. Only the two kinds of cancel return their code.
TEST_F(FileHistoryOpening, TheDialogsChoiceIsOpened) {
  fh_set_dialog_runner(fho_runner);
  const int in_window = edit_access().show_window(shown.c_str());
  const struct {
    const char* name;
    int runner;
    const char* file;
    int answer, reply, expected;
    bool opens, asks, removed;
  } rows[] = {
      {"cancelled dialog", ERROR_CANCEL, "here", 0, mb::IDNO, ERROR_CANCEL, false, false, false},
      {"held by a window", 0, "shown", 0, mb::IDNO, in_window, false, false, false},
      {"opened", 0, "here", 0, mb::IDNO, 0, true, false, false},
      {"cancelled open", 0, "here", ERROR_CANCEL, mb::IDNO, ERROR_CANCEL, true, false, false},
      {"in use: nothing asked", 0, "here", ERROR_FILE | 32, mb::IDNO, 0, true, false, false},
      {"missing, removed on Yes", 0, "gone", ERROR_FILE_IO | 2, mb::IDYES, 0, true, true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = (base / (std::string(row.file) + ".htm")).string();
    fho_chosen = path;
    fho_runner_answer = row.runner;
    fho_calls = 0;
    fho_questions.clear();
    fho_answer = row.answer;
    fho_reply = row.reply;
    EXPECT_EQ(open_history(nullptr), row.expected);
    EXPECT_EQ(fho_calls, row.opens ? 1 : 0);
    EXPECT_EQ(fho_questions.size(), row.asks ? 1u : 0u);
    EXPECT_EQ(in_history(path), !row.removed);
  }
  // Without an edit manager there is no way to ask whether a window holds the file, and the call
  // fails before anything is opened. TearDown restores the record's earlier pointer.
  record->edit_manager = nullptr;
  EXPECT_EQ(open_history(nullptr), ERROR_CONDITION);
}

// The dialog itself: Tools opens the popup, its second item the type
// filter page; the filtered list's one row is chosen and opened.
TEST_F(FileHistoryOpening, ToolsPopupFiltersTheListBeforeTheChoice) {
  std::ofstream(base / "notes.txt") << "notes";
  file::fhl_add_file((base / "notes.txt").c_str());
  // These are static so that the lambdas can use them without a capture, which the timer callbacks
  // could not have.
  static int rows_before, rows_after;
  static bool type_page_seen;
  rows_before = rows_after = -1;
  type_page_seen = false;
  fh_steps = {[](HWND w) {
                rows_before = dc_ctrl::get_row_count(w, 201);
                // The popup reads the keys posted before it opens: the
                // second item, "Filter by Type".
                for (WPARAM key : {win::VK_DOWN, win::VK_DOWN, win::VK_RETURN}) win::PostMessageA(w, win::WM_KEYDOWN, key, 0);
                // This call stays inside the popup and the filter page until both are done. Timer
                // ticks go on meanwhile, while fh_next is already 1.
                win::SendMessageA(w, win::WM_COMMAND, 207, reinterpret_cast<LPARAM>(win::GetDlgItem(w, 207)));
              },
              [](HWND w) {
                rows_after = dc_ctrl::get_row_count(w, 201);
                fh_choose(w, 0);
                win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
              }};
  fh_next = 0;
  fh_watchdog_fired = false;
  // One timer serves two windows. While the type page is open only that page is handled, and it is
  // filled in once, so ticks that come before the posted OK is handled do not type again.
  const win::UINT_PTR stepper = win::SetTimer(nullptr, 0, 20, [](HWND, UINT, win::UINT_PTR, DWORD) {
    if (HWND page = win::FindWindowA(nullptr, "Filter by Type")) {
      if (!type_page_seen) {
        type_page_seen = true;
        win::SetDlgItemTextA(page, 201, "txt");
        win::PostMessageA(page, win::WM_COMMAND, win::IDOK, 0);
      }
      return;
    }
    // The second part of the test holds back the last step until the filter page has been seen.
    // Without it the step could run while the first is still waiting in the popup, and it would
    // count the unfiltered rows.
    if (fh_next >= fh_steps.size() || (fh_next == 1 && !type_page_seen)) return;
    if (HWND w = win::FindWindowA(nullptr, "File Open History")) fh_steps[fh_next++](w);
  });
  const win::UINT_PTR dog = win::SetTimer(nullptr, 0, 8000, [](HWND, UINT, win::UINT_PTR timer, DWORD) {
    win::KillTimer(nullptr, timer);
    fh_watchdog_fired = true;
    // Escape closes a popup still open; then the dialogs are cancelled.
    for (const char* caption : {"Filter by Type", "File Open History"})
      if (HWND w = win::FindWindowA(nullptr, caption)) {
        win::PostMessageA(w, win::WM_KEYDOWN, win::VK_ESCAPE, 0);
        win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
      }
  });
  fho_answer = 0;
  const int rc = open_history(nullptr);
  win::KillTimer(nullptr, stepper);
  win::KillTimer(nullptr, dog);
  EXPECT_FALSE(fh_watchdog_fired);
  EXPECT_EQ(fh_next, fh_steps.size());
  EXPECT_TRUE(type_page_seen);
  EXPECT_EQ(rc, 0);
  // Three entries from the settings file and notes.txt make four rows. Typing "txt" sets the
  // filter "*.txt", which only notes.txt passes, so row 0 is the file that must reach the open
  // function.
  EXPECT_EQ(rows_before, 4);
  EXPECT_EQ(rows_after, 1);
  EXPECT_EQ(fh_filters().types, "*.txt");
  EXPECT_EQ(fho_calls, 1);
  EXPECT_EQ(fho_opened, (base / "notes.txt").string());
}

}  // namespace
