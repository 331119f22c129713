// The message boxes as dialogs: the template of each box kind, the text and
// code field, the button pressed as the answer, the remember check boxes
// and the close request. A timer presses the buttons inside the modal loop;
// a watchdog ends any loop left running.
#include "FrameWork/Support/ui/message_box_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dlg.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "FrameWork/Support/ui/tests/watchdog.h"

using namespace win;
using ui_testing::watchdog_fired;

namespace {

// What the box looked like when the timer found it, and what it then does.
struct seen_box {
  std::string template_name, text, code;
  bool code_visible = false, check_visible = false;
  int buttons = 0;
};
// A timer callback has no argument for a caller's own data, so the test and the callback share
// what was seen and what to do through these two variables.
seen_box seen;
std::function<void(HWND)> act;

// Runs from the box's own message loop while the test is blocked in the call that opened it. As
// long as no visible box carries the application's name as its title, it returns with the timer
// still running and tries again at the next tick. Once it has found the box it stops the timer
// first, so it acts only once.
void find_and_act(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = FindWindowA(nullptr, support::app()->app_name);
  if (!box || !IsWindowVisible(box)) return;
  KillTimer(nullptr, timer);
  seen.template_name = support::app()->odb_name;
  char text[512] = "";
  GetDlgItemTextA(box, 201, text, sizeof text);
  seen.text = text;
  GetDlgItemTextA(box, 202, text, sizeof text);
  seen.code = text;
  seen.code_visible = IsWindowVisible(GetDlgItem(box, 202));
  // The check box has id 206 in some templates and 205 in others; a box with neither counts as
  // showing none.
  HWND check = GetDlgItem(box, 206) ? GetDlgItem(box, 206) : GetDlgItem(box, 205);
  seen.check_visible = check && IsWindowVisible(check);
  for (int id : {IDOK, IDCANCEL, IDYES, IDNO})
    if (GetDlgItem(box, id)) ++seen.buttons;
  act(box);
}

// Posted rather than sent, so the callback has returned before the box handles the button and
// closes.
void press(HWND box, int id) { PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

class MessageBoxDialog : public ::testing::Test {
 protected:
  // The last argument 0 leaves a platform already chosen in the environment as it is; otherwise Qt
  // runs without a display.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    saved_flags = support::app()->flags;
    // These bits are cleared for the test only; TearDown puts the whole saved value back.
    support::app()->flags &= ~uint64_t{0x1 | 0x2 | 0x8 | 0x80 | 0x100 | 0x200};
    message_box_dialog::install();
    seen = seen_box{};
    SetTimer(nullptr, 0, 20, find_and_act);
    // With no window the system picks the timer's id, so it must be kept here for TearDown to stop
    // the right one.
    watchdog = SetTimer(nullptr, 0, 5000, watchdog_fired);
  }
  void TearDown() override {
    KillTimer(nullptr, watchdog);
    mb::set_dialog_runner(nullptr);
    support::app()->flags = saved_flags;
  }
  uint64_t saved_flags = 0;
  UINT_PTR watchdog = 0;
};

TEST_F(MessageBoxDialog, EachKindHasItsTemplateAndAnswersWithTheButton) {
  struct case_ {
    std::function<int()> ask;
    int press_id;
    const char* template_name;
    int buttons;
    int answer;
  };
  const case_ cases[] = {
      {[] { return mb::ok("Saved."); }, IDOK, "MessBoxOKDlg", 1, IDOK},
      {[] { return mb::ok_cancel("Go on?"); }, IDCANCEL, "MessBoxOKCancelDlg", 2, IDCANCEL},
      {[] { return mb::query_yes_no("Replace?"); }, IDNO, "MessBoxYesNoDlg", 2, IDNO},
      {[] { return mb::query_yes_no_cancel("Save first?"); }, IDYES, "MessBoxYesNoCancelDlg", 3, IDYES},
  };
  for (const case_& c : cases) {
    // The button count is only ever added to, so without a fresh record the second box would
    // report the buttons of both.
    seen = seen_box{};
    SetTimer(nullptr, 0, 20, find_and_act);
    act = [&](HWND box) { press(box, c.press_id); };
    EXPECT_EQ(c.ask(), c.answer) << c.template_name;
    EXPECT_EQ(seen.template_name, c.template_name);
    EXPECT_EQ(seen.buttons, c.buttons) << c.template_name;
  }
}

TEST_F(MessageBoxDialog, TextAndCodeField) {
  act = [](HWND box) { press(box, IDOK); };
  mb::ok("First line\nsecond line", "X", "E-17");
  // The line feed in the message reaches the text control as a carriage return and line feed.
  EXPECT_EQ(seen.text, "First line\r\nsecond line");
  EXPECT_EQ(seen.code, "E-17");
  EXPECT_TRUE(seen.code_visible);  // shown for errors and stops
  EXPECT_FALSE(seen.check_visible);

  seen = seen_box{};
  // The earlier timer stopped itself at the first box, so this box needs a new one or nothing
  // would press its button.
  SetTimer(nullptr, 0, 20, find_and_act);
  mb::ok("Just so you know.", "I", "I-1");
  EXPECT_FALSE(seen.code_visible);
}

TEST_F(MessageBoxDialog, RememberChoiceIsTakenFromItsCheckBox) {
  act = [](HWND box) {
    // Sets the mark directly, without a click; the box looks at the check box when it is answered.
    SendDlgItemMessageA(box, 206, BM_SETCHECK, BST_CHECKED, 0);
    press(box, IDYES);
  };
  int choice = -1;
  EXPECT_EQ(mb::query_remember("Always?", &choice, 0), IDYES);
  EXPECT_EQ(seen.template_name, "MessBoxYesNoRemDlg");
  EXPECT_TRUE(seen.check_visible);
  EXPECT_EQ(choice, IDYES);

  // Cancel keeps the earlier choice.
  seen = seen_box{};
  SetTimer(nullptr, 0, 20, find_and_act);
  act = [](HWND box) {
    SendDlgItemMessageA(box, 206, BM_SETCHECK, BST_CHECKED, 0);
    press(box, IDCANCEL);
  };
  // A last argument of 1 selects the template with a Cancel button, 0 the one without. The check
  // box is marked here too, yet choice still holds IDYES from the first box.
  EXPECT_EQ(mb::query_remember("Always?", &choice, 1), IDCANCEL);
  EXPECT_EQ(seen.template_name, "MessBoxYesNoCancelRemDlg");
  EXPECT_EQ(choice, IDYES);
}

TEST_F(MessageBoxDialog, ACloseRequestCancels) {
  act = [](HWND box) { PostMessageA(box, WM_DIALOG_CLOSE_REQUEST, 0, 0); };
  EXPECT_EQ(mb::ok_cancel("Waiting"), IDCANCEL);
}

}  // namespace
