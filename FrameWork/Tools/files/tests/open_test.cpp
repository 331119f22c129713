// File New's rows and remembered default, the Open popup's items by the
// record's flags, and Open URL's addresses checked against a server on
// 127.0.0.1 and a refused port.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/tests/http_test_server.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Tools/files/open.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

TEST(OpenUrlAddress, SchemeRootOrHttp) {
  struct row_s {
    const char* typed;
    const char* used;
  } rows[] = {
      {"www.example.com/a.htm", "http://www.example.com/a.htm"},
      {"example.com", "http://example.com"},
      {"https://example.com/", "https://example.com/"},
      {"ftp://host/x", "ftp://host/x"},
      {"C:\\Docs\\a.htm", "C:\\Docs\\a.htm"},
      {"/home/ann/a.htm", "/home/ann/a.htm"},
      {"\\\\server\\share\\a.htm", "\\\\server\\share\\a.htm"},
      {"localhost:8080/x", "localhost:8080/x"},  // read as a scheme, as any "word:" is
  };
  for (const row_s& row : rows) EXPECT_EQ(open_url_address(row.typed), row.used) << row.typed;
}

// One server is started for the whole suite and shared through the static pointer. The tests put
// the pages they ask for in its folder, each under its own name, so one test does not overwrite
// another's page.
class OpenUrl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = new local_http_server(false); }
  static void TearDownTestSuite() {
    // Clearing the pointer after the delete means a repeated run of the suite starts from null and
    // not from a dangling address.
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    platform::ui_set_quiet(true);
    // A skip in SetUp keeps the test body from running, but TearDown still runs, so the quiet mode
    // set just above is undone in that case too.
    if (!server->ready()) GTEST_SKIP() << "no local server";
  }
  void TearDown() override { platform::ui_set_quiet(false); }
  std::string url(const std::string& path) const { return "127.0.0.1:" + std::to_string(server->port) + path; }
  static local_http_server* server;
};
local_http_server* OpenUrl::server = nullptr;

TEST_F(OpenUrl, ReadableAddressesKeepTheirType) {
  const std::filesystem::path page = server->folder / "page.htm";
  // The stream is a temporary that closes at the end of the statement, so the whole page is on
  // disk before the server is asked for it.
  std::ofstream(page) << "<!DOCTYPE html>\n<html><head><title>x</title></head><body><p>hello</p></body></html>\n";
  open_url_state_s state;
  ASSERT_EQ(open_url_check(url("/file?name=" + page.string()), &state), 0) << state.message_argument;
  EXPECT_EQ(state.url, "http://" + url("/file?name=" + page.string()));
  // The low 16 bits are compared with the type code; whatever the upper bits carry does not decide
  // the test.
  EXPECT_EQ(state.url_file_type & 0xFFFF, FT_HTML);
  EXPECT_EQ(state.message_id, 0);
}

TEST_F(OpenUrl, UnreadableAddressesKeepTheDialogOpen) {
  const std::string addresses[] = {
      url("/status/404"),
      url("/status/500"),
      "127.0.0.1:1/refused.htm",  // nothing listens on port 1
  };
  for (const std::string& address : addresses) {
    open_url_state_s state;
    // Without the reset the count would run on over the addresses, and the check for one box would
    // fail from the second address on.
    platform::ui_reset_box_count();
    // Only the sign is checked, because an HTTP error status and a refused connection need not
    // give the same code.
    EXPECT_LT(open_url_check(address, &state), 0) << address;
    EXPECT_EQ(state.message_id, open_messages::URL_FAILED) << address;
    EXPECT_FALSE(state.message_argument.empty()) << address;
    // The state is new for each address, so an empty url here comes from the failed check and not
    // from an earlier one.
    EXPECT_TRUE(state.url.empty()) << address;
    EXPECT_EQ(platform::ui_box_count(), 1u) << address;
    // Quiet mode is on, yet the box is still counted and its text kept, which is what makes these
    // checks possible.
    EXPECT_NE(platform::ui_last_box_text().find("The following error occurred while opening the URL: "),
              std::string::npos);
  }
}

// The Open URL dialog offscreen: an unreadable address keeps it open with
// 7120; a readable one closes it and reaches the frame's open function
// with its detected type.
std::vector<std::function<void(HWND)>> url_steps;
// Index of the step to run next. It is raised before the step is called, so a tick that arrives
// while a step is still running cannot start the same step again.
size_t url_next = 0;
bool url_watchdog_fired = false;
std::vector<std::string> url_boxes;
std::string opened_path;
int opened_type = -1;
// The dialog holds the test inside open_url until it closes, so the steps have to come from timer
// ticks in its message loop. A tick that finds no window with this title does nothing, and the
// step waits for a later one.
void url_step(HWND, UINT, win::UINT_PTR, DWORD) {
  if (url_next >= url_steps.size()) return;
  if (HWND w = win::FindWindowA(nullptr, "Open URL from Internet")) url_steps[url_next++](w);
}
// Ends a run that would otherwise hang: it stops its own timer, sets the flag the test checks and
// cancels the dialog so that open_url can return.
void url_watchdog(HWND, UINT, win::UINT_PTR timer, DWORD) {
  win::KillTimer(nullptr, timer);
  url_watchdog_fired = true;
  if (HWND w = win::FindWindowA(nullptr, "Open URL from Internet")) win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
}
// Takes the place of the message box: it keeps the text for the test and answers OK at once, so no
// box waits for a user.
int url_box(mb::mb_control_s* box) {
  url_boxes.push_back(box->text);
  return mb::IDOK;
}
int url_open(const char* path, int type, int) {
  opened_path = path;
  opened_type = type;
  return 0;
}

TEST_F(OpenUrl, DialogKeepsUnreadableAddressesAndOpensReadableOnes) {
  // The last argument 0 leaves a platform already set in the environment as it is.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::filesystem::path page = server->folder / "dialog.htm";
  std::ofstream(page) << "<!DOCTYPE html>\n<html><head><title>x</title></head><body><p>x</p></body></html>\n";
  const std::string good = url("/file?name=" + page.string());
  // Only the open function is filled in; the other fields stay zero. The frame is local while the
  // application record outlives the test, so the kept pointer goes back before the first check
  // that can end the test early.
  frame_window_s frame{};
  frame.open_file_callback = url_open;
  dll_control_s* record = support::app();
  void* kept_frame = record->frame;
  record->frame = &frame;
  mb::set_dialog_runner(url_box);
  url_steps = {[](HWND w) {
                 win::SetDlgItemTextA(w, 201, "127.0.0.1:1/refused.htm");
                 // Posted rather than sent, so the step and its timer callback return before the
                 // dialog begins to handle OK.
                 win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
               },
               [&good](HWND w) {
                 // The address is captured by reference and url_steps is global, so this step may
                 // run only while the test is active. The File New test assigns its own steps
                 // before it starts a timer.
                 win::SetDlgItemTextA(w, 201, good.c_str());
                 win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
               }};
  url_next = 0;
  url_boxes.clear();
  // A timer without a window gets its id from the return value, and KillTimer needs that id. The
  // step timer looks for the dialog every 20 ms; the other one gives up after 8 seconds.
  const win::UINT_PTR stepper = win::SetTimer(nullptr, 0, 20, url_step);
  const win::UINT_PTR dog = win::SetTimer(nullptr, 0, 8000, url_watchdog);
  const int rc = open_url(nullptr);
  win::KillTimer(nullptr, stepper);
  win::KillTimer(nullptr, dog);
  mb::set_dialog_runner(nullptr);
  record->frame = kept_frame;
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(url_watchdog_fired);
  // Had the first address closed the dialog, the second step would have found no window and the
  // count would have stayed at 1.
  EXPECT_EQ(url_next, 2u);
  // Two presses of OK but one box: the readable address shows none.
  ASSERT_EQ(url_boxes.size(), 1u) << url_boxes.back();
  EXPECT_NE(url_boxes[0].find("The following error occurred while opening the URL: "), std::string::npos);
  EXPECT_EQ(opened_path, "http://" + good);
  EXPECT_EQ(opened_type & 0xFFFF, static_cast<int>(FT_HTML));
}

int dialog_calls = 0;
new_file_choice_s dialog_choice;
// Takes the place of the File New dialog. It counts the call and hands back dialog_choice, so a
// test can tell an answer from the list from a remembered one.
int choose(new_file_list_s*, int, new_file_choice_s* choice) {
  ++dialog_calls;
  *choice = dialog_choice;
  return 0;
}
bool shift_down = false;
bool shift_state() { return shift_down; }

TEST(NewFile, RowsAreCompletedFromTheirTypes) {
  // The list is passed without a count, so the zeroed fourth entry marks its end and the result is
  // 3.
  new_file_list_s list[4] = {};
  list[0].type = FT_HTML;
  list[1].type = FT_HTML;
  list[1].name = "My Page";
  list[1].description = "A page of my own";
  list[2].type = 0xFFF0;  // a code without a row
  new_file_texts_s texts;
  ASSERT_EQ(new_file_complete(list, &texts), 3);
  EXPECT_STRNE(list[0].name, "");
  // rfind with position 0 tests for a prefix. The length check after it makes sure that something
  // follows "Create a ".
  EXPECT_EQ(std::string(list[0].description).rfind("Create a ", 0), 0u);
  EXPECT_GT(std::strlen(list[0].description), std::strlen("Create a "));
  EXPECT_NE(list[0].small_icon, nullptr);
  EXPECT_STREQ(list[1].name, "My Page");
  EXPECT_STREQ(list[1].description, "A page of my own");
  EXPECT_STREQ(list[2].name, "Unknown Type");
  EXPECT_NE(list[2].small_icon, nullptr);  // the fallback type's icon
  EXPECT_EQ(new_file_row_text(list[1], 1), "\x01I2\x01My Page");
}

TEST(NewFile, TheDefaultRowComesBackAtOnceUnlessShiftIsHeld) {
  platform::ui_set_quiet(true);
  new_file_set_dialog_runner(choose);
  new_file_set_shift_query(shift_state);
  new_file_default() = 0;
  new_file_list_s list[3] = {};
  list[0].type = FT_HTML;
  list[1].type = FT_HTML;
  // The steps run in order and each builds on the default the one before left. Step 2 offers row
  // 0, but the result is 1 and the count stays at 1, so the remembered row answered. Step 3 clears
  // it, which is why step 4 needs the dialog again.
  struct step_s {
    bool shift;
    new_file_choice_s choice;
    int result;
    int dialogs;  // dialog calls so far
  } steps[] = {
      {false, {1, 1}, 1, 1},  // chosen with the default box set
      {false, {0, 0}, 1, 1},  // returned at once
      {true, {0, 0}, 0, 2},   // Shift shows the list; the box left clear forgets the default
      {false, {1, 0}, 1, 3},
      {false, {-1, 0}, ERROR_CANCEL, 4},  // no row chosen
  };
  dialog_calls = 0;
  for (const step_s& step : steps) {
    shift_down = step.shift;
    dialog_choice = step.choice;
    EXPECT_EQ(new_file(list), step.result);
    EXPECT_EQ(dialog_calls, step.dialogs);
  }
  // With a null runner new_file shows its own dialog, which the next test relies on.
  new_file_set_dialog_runner(nullptr);
  new_file_set_shift_query(nullptr);
  new_file_default() = 0;
  platform::ui_set_quiet(false);
}

// The File New dialog offscreen: OK without a row asks 7001 and stays
// open; a selected row shows its description; the default box makes the
// next File New answer at once.
TEST(NewFile, DialogNeedsARowAndRemembersTheDefault) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  new_file_set_dialog_runner(nullptr);
  new_file_set_shift_query(shift_state);
  shift_down = false;
  new_file_default() = 0;
  new_file_list_s list[3] = {};
  list[0].type = FT_HTML;
  list[1].type = FT_HTML;
  list[1].name = "Second";
  list[1].description = "The second kind";
  std::string first_description, chosen_description, row_text;
  // Both texts are read while no row is selected. The OK after them must leave the dialog open, or
  // the second step never runs.
  url_steps = {[&](HWND w) {
                 char text[1024] = "";
                 win::GetDlgItemTextA(w, 202, text, sizeof text);
                 first_description = text;
                 dc_ctrl::get_row_text(w, 201, 1, text, '\t');
                 row_text = text;
                 win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
               },
               [&](HWND w) {
                 dc_ctrl::set_row_selection(w, 201, 1);
                 // The change made from code is announced to the dialog by hand, with the code in
                 // the high word, the control's id 201 in the low word and its window as the last
                 // argument. It is sent, not posted, because the description is read right after
                 // it.
                 win::SendMessageA(w, win::WM_COMMAND, (static_cast<unsigned>(DCN_SELECT_CHANGE) << 16) | 201u,
                                   reinterpret_cast<LPARAM>(win::GetDlgItem(w, 201)));
                 char text[1024] = "";
                 win::GetDlgItemTextA(w, 202, text, sizeof text);
                 chosen_description = text;
                 win::SendDlgItemMessageA(w, 203, win::BM_SETCHECK, 1, 0);
                 win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
               }};
  url_next = 0;
  url_boxes.clear();
  mb::set_dialog_runner(url_box);
  // The window title differs from the one url_step looks for, so this test has its own callback. A
  // lambda can serve as a timer function only without captures, hence the global step list and
  // index.
  const win::UINT_PTR stepper = win::SetTimer(nullptr, 0, 20, [](HWND, UINT, win::UINT_PTR, DWORD) {
    if (url_next >= url_steps.size()) return;
    if (HWND w = win::FindWindowA(nullptr, "File New")) url_steps[url_next++](w);
  });
  const win::UINT_PTR dog = win::SetTimer(nullptr, 0, 8000, [](HWND, UINT, win::UINT_PTR timer, DWORD) {
    win::KillTimer(nullptr, timer);
    url_watchdog_fired = true;
    if (HWND w = win::FindWindowA(nullptr, "File New")) win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
  });
  // Timer callbacks run only once new_file handles messages, so clearing the flag after the timers
  // are set loses nothing.
  url_watchdog_fired = false;
  const int chosen = new_file(list);
  win::KillTimer(nullptr, stepper);
  win::KillTimer(nullptr, dog);
  mb::set_dialog_runner(nullptr);
  EXPECT_FALSE(url_watchdog_fired);
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(first_description, "(Select a File Type)");
  EXPECT_EQ(chosen_description, "The second kind");
  EXPECT_NE(row_text.find("Second"), std::string::npos) << row_text;
  // One box for the OK without a row, and one about the Shift key after the default box was set.
  ASSERT_EQ(url_boxes.size(), 2u);
  EXPECT_NE(url_boxes[0].find("Make a selection before proceeding."), std::string::npos);
  EXPECT_NE(url_boxes[1].find("Hold the Shift Key"), std::string::npos);
  // Remembered: no dialog the next time.
  url_steps.clear();
  url_next = 0;
  // No timer is left to close a dialog, so this call can return 1 by itself only from the
  // remembered default.
  EXPECT_EQ(new_file(list), 1);
  new_file_default() = 0;
  new_file_set_shift_query(nullptr);
  platform::ui_set_quiet(false);
}

// An item without a function is a separator and is shown as "-", so a whole popup can be compared
// as a list of texts.
std::vector<std::string> texts_of(const std::vector<open_popup_item_s>& items) {
  std::vector<std::string> texts;
  for (const open_popup_item_s& item : items) texts.push_back(item.function.empty() ? "-" : item.text);
  return texts;
}

TEST(OpenPopup, ItemsFollowTheRecordsFlags) {
  const auto all = [](const char*) { return true; };
  const auto none_enabled = [](const char*) { return false; };
  // A separator appears only where a group item follows it: 0x20000000 with its item disabled
  // gives neither. 0x800000 with cloud mode 0 adds nothing, while 0x800000 | 0x100000 with mode 1
  // adds the separator, Open Cloud and Dashboard.
  struct row_s {
    uint64_t flags;
    uint32_t share;
    int cloud_mode;
    bool qss_enabled;
    std::vector<std::string> texts;
  } rows[] = {
      {0, 0, 1, true, {"Open &File...", "Open &URL...", "&Fast Open/History..."}},
      {0, 1, 0, true, {"Open &File...", "Open &Share...", "Open &URL...", "&Fast Open/History..."}},
      // Without the cloud flag the separator comes before the next group item.
      {0x200000, 0, 1, true, {"Open &File...", "Open &URL...", "&Fast Open/History...", "-", "&Collaborate"}},
      {0x800000, 0, 0, true, {"Open &File...", "Open &URL...", "&Fast Open/History..."}},
      {0x800000 | 0x100000, 0, 1, true,
       {"Open &File...", "Open &URL...", "&Fast Open/History...", "-", "Open &Cloud...", "&Dashboard"}},
      {0x20000000, 0, 1, true, {"Open &File...", "Open &URL...", "&Fast Open/History...", "-", "&QSS Monitor"}},
      {0x20000000, 0, 1, false, {"Open &File...", "Open &URL...", "&Fast Open/History..."}},
  };
  for (const row_s& row : rows) {
    dll_control_s record{};
    record.flags = row.flags;
    record.sec_mode = row.share;
    // Naming std::function gives both branches of the choice one type.
    const auto enabled = row.qss_enabled ? std::function<bool(const char*)>(all) : none_enabled;
    EXPECT_EQ(texts_of(open_popup_items(record, row.cloud_mode, all, enabled)), row.texts) << std::hex << row.flags;
  }
  // An item whose function is not defined is left out.
  dll_control_s record{};
  // Compared as a std::string, because comparing two char pointers would compare addresses and not
  // names.
  const auto no_url = [](const char* function) { return std::string(function) != "FILE_OPEN_URL"; };
  EXPECT_EQ(texts_of(open_popup_items(record, 0, no_url, all)),
            (std::vector<std::string>{"Open &File...", "&Fast Open/History..."}));
}

}  // namespace
