// The CIK reader dialog run offscreen: OK without a selection keeps the
// last entry, a selection fills the fields and becomes the last entry, and
// the grid's sort state carries over to the next dialog.
#include "Modules/EDGAR/shell/libraries/cik_dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/shell/libraries/cik_library.h"
#include "Modules/EDGAR/shell/libraries/tests/library_test_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

// The buffer starts zeroed, so a control that yields no text gives an empty string; 512 bytes
// leave ample room for the short names and cities compared here.
std::string reader_text_of(HWND dialog, int id) {
  char text[512] = {};
  win::GetWindowTextA(win::GetDlgItem(dialog, id), text, sizeof text);
  return text;
}

// Every test starts from a folder whose library holds Alpha and Beta, written and closed by a
// library object that is gone before the test makes its own. What the dialog shows has therefore
// been loaded from disk.
class CikReader : public library_testing::LibraryFolder {
 protected:
  // Runs once before the first test of the suite, ahead of the first dialog. The last argument 0
  // keeps a Qt platform already set in the environment, so the tests can still be watched on a
  // screen.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    LibraryFolder::SetUp();
    platform::ui_set_quiet(true);
    // The host registers the grid's window class at start-up.
    dialog_module::register_window_classes();
    cik_library lib;
    lib.silent = 1;
    ASSERT_EQ(lib.open(1, 0), 0);
    ASSERT_EQ(lib.import_csv("CIK,Entry Name,City,Type\r\n0000000001,Alpha,Springfield,C\r\n"
                             "0000000002,Beta,Shelbyville,I\r\n",
                             0),
              0);
    // Set by hand so that close() has changes to write; the tests find their two entries through
    // the file alone.
    lib.modified = 1;
    ASSERT_EQ(lib.close(), 0);
  }
  void TearDown() override {
    platform::ui_set_quiet(false);
    // The sort state outlives the dialogs by design, so a test that sorts would otherwise hand its
    // order to the next one.
    cik_dialogs::sort_state() = {};
    LibraryFolder::TearDown();
  }
};

}  // namespace

TEST_F(CikReader, OkWithoutASelectionKeepsTheLastEntry) {
  cik_library lib;
  lib.silent = 1;
  int rows = -1;
  // The step runs while run_reader() is inside the modal dialog, and the value returned is that of
  // run_reader(). IDOK is posted, not sent, so the step finishes before the dialog starts to
  // close.
  const int result = modal_steps::run("CIK Library", {[&](HWND d) {
                                        rows = dc_ctrl::get_row_count(d, 301);
                                        win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0);
                                      }},
                                      [&] { return lib.run_reader(); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(rows, 2);
  char* cik = nullptr;
  lib.get_last_cik(&cik);
  // With no entry chosen before and none selected now, the last entry stays unset and the pointer
  // stays null.
  EXPECT_EQ(cik, nullptr);
}

TEST_F(CikReader, TheSelectedEntryFillsTheFieldsAndIsChosen) {
  cik_library lib;
  std::string name, city;
  const int result = modal_steps::run(
      "CIK Library", {[&](HWND d) {
        // Rows count from 0, so row 1 is Beta. The command with code 1 tells the dialog about the
        // selection; it is sent, so the fields are filled before the next two lines read them.
        dc_ctrl::set_row_selection(d, 301, 1);
        win::SendMessageA(d, win::WM_COMMAND, win::MAKEWPARAM(301, 1), 0);
        name = reader_text_of(d, 209);
        city = reader_text_of(d, 214);
        win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0);
      }},
      [&] { return lib.run_reader(); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(name, "Beta");
  EXPECT_EQ(city, "Shelbyville");
  char* chosen = nullptr;
  lib.get_last_name(&chosen);
  ASSERT_NE(chosen, nullptr);
  EXPECT_STREQ(chosen, "Beta");
}

TEST_F(CikReader, TheSortStateCarriesOverToTheNextDialog) {
  cik_library lib;
  ASSERT_EQ(modal_steps::run("CIK Library", {[&](HWND d) {
                               dc_ctrl::sort_set_state(d, 301, 1, 1);
                               win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0);
                             }},
                             [&] { return lib.run_reader(); }),
            0);
  int state = -1;
  ASSERT_EQ(modal_steps::run("CIK Library", {[&](HWND d) {
                               state = dc_ctrl::sort_get_state(d, 301);
                               // Cancel is enough here: the state is read as soon as the second
                               // dialog is up, and run_reader() then answers ERROR_CANCEL.
                               win::PostMessageA(d, win::WM_COMMAND, win::IDCANCEL, 0);
                             }},
                             [&] { return lib.run_reader(); }),
            ERROR_CANCEL);
  // The two values set in the first dialog come back packed, the first in the low 16 bits and the
  // second from bit 16 up: 1 and 1 give 65537.
  EXPECT_EQ(state, 1 | (1 << 16));
}
