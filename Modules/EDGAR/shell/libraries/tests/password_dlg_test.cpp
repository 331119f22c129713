// The password dialogs run offscreen: the enter dialog's length limit and
// remember box, the change dialog's checks, and a cancelled change keeping
// the old password.
#include "Modules/EDGAR/shell/libraries/password_dlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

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

void password_type_into(HWND dialog, int id, const std::string& text) {
  win::SetWindowTextA(win::GetDlgItem(dialog, id), text.c_str());
}
// Sent, not posted: the dialog has handled the button by the time this returns, so the next line
// can look at the outcome.
void password_press(HWND dialog, int id) { win::SendMessageA(dialog, win::WM_COMMAND, static_cast<WPARAM>(id), 0); }
bool password_dialog_open(HWND dialog) { return win::IsWindow(dialog) != 0; }

class PasswordDialog : public library_testing::LibraryFolder {
 protected:
  // The last argument 0 keeps a platform that the environment already names.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    // The base fixture comes first here and last in TearDown, so the box runner is in place for as
    // long as the dialogs are quiet.
    LibraryFolder::SetUp();
    platform::ui_set_quiet(true);
  }
  void TearDown() override {
    platform::ui_set_quiet(false);
    LibraryFolder::TearDown();
  }
};

}  // namespace

TEST_F(PasswordDialog, SixtyCharactersAreTakenAndSixtyOneRefused) {
  char typed[64] = {};
  int remember = 0;
  bool stayed_open = false;
  // Runs the step inside the dialog with this caption and returns what the last function, which
  // opens the dialog, returned.
  const int result = modal_steps::run(
      "Enter Password", {[&](HWND d) {
        // One character over the limit: OK shows 6131 and the dialog stays open, so the same step
        // can type again.
        password_type_into(d, 201, std::string(61, 'x'));
        password_press(d, win::IDOK);
        stayed_open = password_dialog_open(d);
        password_type_into(d, 201, std::string(60, 'y'));
        win::SendMessageA(win::GetDlgItem(d, 301), win::BM_SETCHECK, 1, 0);
        // Posted, so that the step has returned before the dialog closes.
        win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0);
      }},
      [&] { return password_dlg::prompt(typed, &remember); });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(stayed_open);
  EXPECT_EQ(boxes.ids, std::vector<int>{6131});
  EXPECT_EQ(std::string(typed), std::string(60, 'y'));
  EXPECT_EQ(remember, 1);
}

TEST_F(PasswordDialog, TheChangeChecksTheOldPasswordAndTheConfirmation) {
  // Never opened: the change works on the header in memory, so no library file is needed.
  cik_library lib;
  lib.header.set_password("old");
  std::vector<std::string> texts;
  const int result = modal_steps::run(
      "Change Library Password", {[&](HWND d) {
        // The first OK fails because "OLD" differs from "old" in case, the second because "nwe" is
        // not "new". Fields keep their text after a refusal, so only the wrong one is typed again
        // each time.
        password_type_into(d, 201, "OLD");
        password_type_into(d, 203, "new");
        password_type_into(d, 202, "new");
        password_press(d, win::IDOK);
        password_type_into(d, 201, "old");
        password_type_into(d, 202, "nwe");
        password_press(d, win::IDOK);
        password_type_into(d, 202, "new");
        win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0);
      }},
      [&] { return password_dlg::change_password(&lib); });
  EXPECT_EQ(result, 0);
  // Both refusals use the same box id, so the texts have to tell them apart.
  ASSERT_EQ(boxes.ids, (std::vector<int>{6130, 6130}));
  EXPECT_NE(boxes.texts[0].find("Old Password does not match."), std::string::npos) << boxes.texts[0];
  EXPECT_NE(boxes.texts[1].find("New Password does not match Confiming Password."), std::string::npos)
      << boxes.texts[1];
  EXPECT_STREQ(lib.header.password(), "new");
  EXPECT_EQ(lib.header_dirty, 1);
}

TEST_F(PasswordDialog, ACancelledChangeKeepsTheOldPassword) {
  cik_library lib;
  lib.header.set_password("old");
  const int result = modal_steps::run("Change Library Password", {[&](HWND d) {
                                        // All three fields would pass the checks, so it is the
                                        // cancel alone that keeps the old password.
                                        password_type_into(d, 201, "old");
                                        password_type_into(d, 203, "new");
                                        password_type_into(d, 202, "new");
                                        win::PostMessageA(d, win::WM_COMMAND, win::IDCANCEL, 0);
                                      }},
                                      [&] { return password_dlg::change_password(&lib); });
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_STREQ(lib.header.password(), "old");
  EXPECT_EQ(lib.header_dirty, 0);
}
