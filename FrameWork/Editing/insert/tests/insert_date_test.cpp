// The insert-date command with a fixed clock: the dialog run offscreen with
// steps posted into its modal loop (a watchdog cancels a dialog left open):
// what the first use preselects, the rows it lists, the control rules of
// each order, the code a choice builds and the text it writes, cancel, and
// the time of the moment the dialog opened; then the no-query form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/strings/date_format.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

// 2023-11-14 22:13:20, a Tuesday, then the next day's first second.
constexpr SYSTEMTIME EVENING = {2023, 11, 2, 14, 22, 13, 20, 0};
constexpr SYSTEMTIME AFTER_MIDNIGHT = {2023, 11, 3, 15, 0, 0, 1, 0};

// The clock a test scripts in advance: times are handed out in order, and reads counts the calls,
// so a test can check how often the command asked for the time.
struct date_clock_s {
  std::vector<SYSTEMTIME> times;
  size_t reads = 0;
};
date_clock_s& date_clock() {
  static date_clock_s clock;
  return clock;
}
// The first call gets times[0], the next times[1], and once the list is used up the last time
// repeats. The list must hold at least one time, because size() - 1 wraps around on an empty
// vector.
void fixed_clock(SYSTEMTIME* time) {
  date_clock_s& c = date_clock();
  *time = c.times[std::min(c.reads, c.times.size() - 1)];
  // Counts on past the end of the list, so surplus readings still show in the total.
  ++c.reads;
}

// ---- Steps in the dialog's modal loop ----

// What a step saw of the dialog.
struct date_view_s {
  // -2 is neither a row nor the -1 that the controls return for "no selection", so a view that was
  // not filled in fails a comparison instead of looking like an empty selection.
  int order = -2, date_row = -2, time_row = -2, rows = 0;
  bool dates_enabled = false, times_enabled = false;
  std::string example;
  std::vector<std::string> row_texts;
};
// Reads the dialog through its control ids: 201 is the order combo box, 202 the date list, 203 the
// time list and 204 the example line. It changes nothing, so a step can call it before pressing a
// button.
date_view_s look(HWND w) {
  date_view_s v;
  v.order = static_cast<int>(win::SendDlgItemMessageA(w, 201, win::CB_GETCURSEL, 0, 0));
  v.date_row = static_cast<int>(win::SendDlgItemMessageA(w, 202, win::LB_GETCURSEL, 0, 0));
  v.time_row = static_cast<int>(win::SendDlgItemMessageA(w, 203, win::LB_GETCURSEL, 0, 0));
  v.rows = static_cast<int>(win::SendDlgItemMessageA(w, 202, win::LB_GETCOUNT, 0, 0));
  for (int i = 0; i < v.rows; ++i) {
    // LB_GETTEXT is given no buffer size, so these 256 bytes have to exceed the longest row.
    char text[256] = {};
    win::SendDlgItemMessageA(w, 202, win::LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    v.row_texts.push_back(text);
  }
  v.dates_enabled = win::IsWindowEnabled(win::GetDlgItem(w, 202)) != 0;
  v.times_enabled = win::IsWindowEnabled(win::GetDlgItem(w, 203)) != 0;
  char example[256] = {};
  win::GetDlgItemTextA(w, 204, example, sizeof example);
  v.example = example;
  return v;
}
// CB_SETCURSEL sends no notification by itself, so the CBN_SELCHANGE that a user's choice would
// cause is posted by hand. The dialog handles it after the current step returns, so its effect has
// to be looked at in a later step.
void choose_order(HWND w, int order) {
  win::SendDlgItemMessageA(w, 201, win::CB_SETCURSEL, static_cast<WPARAM>(order), 0);
  // WM_COMMAND carries the notification in the high word and the control id in the low word: with
  // CBN_SELCHANGE = 1 and id 201 (0xC9) this is 0x100C9.
  win::PostMessageA(w, win::WM_COMMAND, static_cast<WPARAM>(win::CBN_SELCHANGE << 16 | 201),
                    reinterpret_cast<LPARAM>(win::GetDlgItem(w, 201)));
}
// Works like choose_order for either list. Passing LBN_DBLCLK as the notice turns the selection
// into a double click on that row.
void choose_row(HWND w, int list, int row, UINT notice = win::LBN_SELCHANGE) {
  win::SendDlgItemMessageA(w, list, win::LB_SETCURSEL, static_cast<WPARAM>(row), 0);
  win::PostMessageA(w, win::WM_COMMAND, static_cast<WPARAM>(notice << 16 | static_cast<UINT>(list)),
                    reinterpret_cast<LPARAM>(win::GetDlgItem(w, list)));
}
// A high word of zero is what a clicked button reports, so the bare id is enough.
void press(HWND w, int button) { win::PostMessageA(w, win::WM_COMMAND, static_cast<WPARAM>(button), 0); }

// Clock, remembered code and application record are shared by the whole process, so each test
// starts by setting them and ends by putting them back. The document holds the single line "ab"
// with the caret between the letters, which inserted() depends on.
class InsertDate : public ::testing::Test {
 protected:
  // The final 0 keeps a platform that is already set in the environment.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    platform::ui_set_quiet(true);
    record = std::make_unique<dll_control_s>();
    record->cs_size = APP_RECORD_SIZE;
    ASSERT_EQ(editing::set_app_data(record.get()), 0);
    // With a single time in the list, all readings give EVENING, however many there are.
    date_clock() = date_clock_s{{EVENING}, 0};
    // Saved before it is replaced, so that TearDown can put the original clock back and tests
    // elsewhere do not read the scripted one.
    saved_clock = editing::insert_date_clock();
    editing::insert_date_clock() = fixed_clock;
    // The command starts from the code of the previous use. Setting it here keeps the tests
    // independent of the order they run in.
    editing::insert_date_remembered_code() = 0x02000011;
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, static_cast<int>(FT_ANSI), 0), 0);
    ASSERT_EQ(document.insert_line(0, "ab"), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    exchange.caret_column = exchange.edit_column = 1;
    exchange.caret_line = exchange.edit_line = 0;
    exchange.select_mode = 0;
  }
  void TearDown() override {
    editing::insert_date_clock() = saved_clock;
    editing::insert_date_remembered_code() = 0x02000011;
    document.map_close();
    editing::keep_app_record(nullptr);
  }
  // Returns the result of insert_date once the dialog has closed, so a list of steps has to end
  // with one that closes it.
  int run(const std::vector<std::function<void(HWND)>>& steps) {
    editing tool;
    return modal_steps::run("Insert Date", steps, [&] { return tool.insert_date(&exchange); });
  }
  // Cuts off the first and last character, the "a" and "b" around the caret: "a2023-11-14b" gives
  // "2023-11-14". The two letters are not checked here, and a text shorter than two characters
  // comes back whole.
  std::string inserted() {
    const std::string text = document_text(document);
    return text.size() >= 2 ? text.substr(1, text.size() - 2) : text;
  }

  // Declared first and therefore destroyed last, so the record outlives the document and the
  // exchange.
  std::unique_ptr<dll_control_s> record;
  editing::insert_date_clock_fn saved_clock = nullptr;
  mapped_data document;
  edit_data_exchange exchange;
};

TEST_F(InsertDate, TheFirstUsePreselectsDateThenTimeAndListsEveryFormat) {
  date_view_s seen;
  EXPECT_EQ(run({[&](HWND w) {
              seen = look(w);
              press(w, win::IDOK);
            }}),
            0);
  EXPECT_EQ(seen.order, 2) << "Date then Time";
  EXPECT_EQ(seen.date_row, 1) << "mm/dd/yyyy";
  EXPECT_EQ(seen.time_row, 1) << "HH:MM (12-hour)";
  EXPECT_TRUE(seen.dates_enabled);
  EXPECT_TRUE(seen.times_enabled);
  int count = 0;
  const int32_t* codes = editing::insert_date_codes(&count);
  // Both counts are asserted rather than expected, because the loop below indexes the codes and
  // the row texts with the same i.
  ASSERT_EQ(count, 49);
  ASSERT_EQ(seen.rows, 49);
  for (int i = 0; i < count; ++i) {
    char library[EDITING_DATE_TEXT_SIZE * 2] = {};
    // The expected row is what the date library makes of the same code and time, so the list may
    // not format its dates in any other way.
    date::date_to_string(EVENING, library, codes[i]);
    EXPECT_EQ(seen.row_texts[static_cast<size_t>(i)], library) << "row " << i + 1;
  }
  EXPECT_EQ(seen.example, "11/14/2023 10:13 PM");
  EXPECT_EQ(inserted(), "11/14/2023 10:13 PM");
  // "11/14/2023" has 10 characters, the space 1 and "10:13 PM" 8, which makes 19 after the
  // starting column 1.
  EXPECT_EQ(exchange.caret_column, 1 + 19) << "the caret follows the text";
  EXPECT_EQ(editing::insert_date_remembered_code(), 0x02000011);
}

// Each row makes all three choices itself, because its dialog opens with the code that the row
// before it left behind.
TEST_F(InsertDate, EachOrderEnablesItsListsAndBuildsItsCode) {
  struct row {
    const char* name;
    int order, date_row, time_row;
    bool dates_enabled, times_enabled;
    // In these rows the low four bits of the top byte equal the order, and bits 4 and 5 hold the
    // time row where the lists supply a time: 0x24010014 has order 4 and time row 1.
    int32_t code;
    const char* text;
  };
  const row rows[] = {
      {"date only", 0, 9, 1, true, false, 0x3000000B, "Tuesday, November 14, 2023"},
      {"time only", 1, 9, 3, false, true, 0x01000030, "10:13:20 PM"},
      {"date then time", 2, 16, 0, true, true, 0x02000008, "2023/11/14 22:13"},
      {"date at time", 3, 0, 2, true, true, 0x03000020, "11/14/23 at 22:13:20"},
      {"time then date", 4, 27, 1, true, true, 0x24010014, "10:13 PM NOV-14-23"},
      {"ISO 8601 ignores both lists", 5, 9, 3, false, false, 0x05000000, "2023-11-14T22:13:20"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    exchange.caret_column = 1;
    // A new document per row, since the previous text would otherwise end up in what inserted()
    // returns.
    document.map_close();
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, static_cast<int>(FT_ANSI), 0), 0);
    ASSERT_EQ(document.insert_line(0, "ab"), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    exchange.caret_column = exchange.edit_column = 1;
    date_view_s seen;
    // The rows are chosen before the order, so a list may still be disabled by the previous row's
    // order at that moment: after "time only" the date row is set in a disabled list.
    EXPECT_EQ(run({[&](HWND w) { choose_row(w, 202, r.date_row); }, [&](HWND w) { choose_row(w, 203, r.time_row); },
                   [&](HWND w) { choose_order(w, r.order); },
                   [&](HWND w) {
                     seen = look(w);
                     press(w, win::IDOK);
                   }}),
              0);
    EXPECT_EQ(seen.dates_enabled, r.dates_enabled);
    EXPECT_EQ(seen.times_enabled, r.times_enabled);
    // The example line and the inserted text are held to the same string, so the preview cannot
    // drift from the result.
    EXPECT_EQ(seen.example, r.text);
    EXPECT_EQ(inserted(), r.text);
    EXPECT_EQ(editing::insert_date_remembered_code(), r.code);
  }
  // The next dialog starts from the last code: ISO, whose date part matches
  // the first row.
  date_view_s next;
  EXPECT_EQ(run({[&](HWND w) {
              next = look(w);
              press(w, win::IDCANCEL);
            }}),
            ERROR_CANCEL);
  EXPECT_EQ(next.order, 5);
  EXPECT_FALSE(next.dates_enabled);
  EXPECT_FALSE(next.times_enabled);
}

TEST_F(InsertDate, CancelKeepsTheDocumentAndTheRememberedCode) {
  // Differs from the value SetUp stores, so a cancel that fell back to that value would be noticed
  // as well.
  editing::insert_date_remembered_code() = 0x03000020;
  // Order 5 is chosen first so that there is a change for the cancel to discard.
  EXPECT_EQ(run({[&](HWND w) { choose_order(w, 5); }, [&](HWND w) { press(w, win::IDCANCEL); }}), ERROR_CANCEL);
  EXPECT_EQ(document_text(document), "ab");
  EXPECT_EQ(editing::insert_date_remembered_code(), 0x03000020);
}

TEST_F(InsertDate, ADoubleClickChoosesAndTheTimeIsTheMomentTheDialogOpened) {
  // A second reading of the clock would land on the next day and insert 2023-11-15.
  date_clock() = date_clock_s{{EVENING, AFTER_MIDNIGHT}, 0};
  editing::insert_date_remembered_code() = 0x00000001;  // date only
  // No button is pressed: the double click alone has to close the dialog with result 0.
  EXPECT_EQ(run({[&](HWND w) { choose_row(w, 202, 19, win::LBN_DBLCLK); }}), 0);
  EXPECT_EQ(date_clock().reads, 1u) << "one reading of the clock, at load";
  EXPECT_EQ(inserted(), "2023-11-14");
  EXPECT_EQ(editing::insert_date_remembered_code(), 0x10008);
}

TEST_F(InsertDate, WithoutTheDialogTheFormatParameterOrTheRememberedCodeIsUsed) {
  struct row {
    const char* parameters;
    int result;
    const char* text;
  };
  // Format is accepted in hexadecimal or decimal, and without it the remembered code applies. A
  // trailing letter ("12x") and a value one past 32 bits (0x100000000) are refused and leave the
  // document as it was.
  const row rows[] = {
      {"NoQuery: true; Format: 0x10008", 0, "a2023-11-14b"},
      {"NoQuery: true; Format: 83886080", 0, "a2023-11-14T22:13:20b"},  // 0x05000000
      {"NoQuery: true", 0, "a11/14/2023 10:13 PMb"},
      {"NoQuery: true; Format: 12x", ERROR_PARAMETER, "ab"},
      {"NoQuery: true; Format: 0x100000000", ERROR_PARAMETER, "ab"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.parameters);
    std::string text = r.parameters;
    // The record points into the local string, so text has to live until the call is over, and the
    // pointer is cleared before it goes out of scope.
    record->c_function_params = text.data();
    document.map_close();
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, static_cast<int>(FT_ANSI), 0), 0);
    ASSERT_EQ(document.insert_line(0, "ab"), 0);
    ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
    exchange.caret_column = exchange.edit_column = 1;
    // Set again for each row, so that the row without Format does not depend on what the earlier
    // rows left.
    editing::insert_date_remembered_code() = 0x02000011;
    editing tool;
    // Called directly and not through run(), as no dialog is expected and there are no steps to
    // post.
    EXPECT_EQ(tool.insert_date(&exchange), r.result);
    EXPECT_EQ(document_text(document), r.text);
    record->c_function_params = nullptr;
  }
}

}  // namespace
