// The CIK library manager run offscreen: a duplicate CIK and file number
// answered No changes nothing, "NONE" excludes the exchanges in the SROS
// list, Clear empties every control, Cancel with unsaved changes saves on
// Yes and leaves the data file untouched on No, and the sort state set in
// the reader is the manager's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "Modules/EDGAR/shell/libraries/cik_dialogs.h"
#include "Modules/EDGAR/shell/libraries/cik_library.h"
#include "Modules/EDGAR/shell/libraries/tests/library_test_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

constexpr char MANAGER_CAPTION[] = "CIK Library Manager";

// Writes into the control directly, as if the user had filled it in.
void manager_type(HWND d, int id, const char* text) { win::SetWindowTextA(win::GetDlgItem(d, id), text); }
// Sent rather than posted, so the dialog has dealt with the command, including a message box it
// raises, before the next line of a step runs.
void manager_command(HWND d, int id, int code = 0) {
  win::SendMessageA(d, win::WM_COMMAND, win::MAKEWPARAM(id, code), 0);
}
// The command with code 1 makes the dialog take the selected row over into its entry controls.
void manager_select_row(HWND d, int row) {
  dc_ctrl::set_row_selection(d, 301, row);
  manager_command(d, 301, 1);
}
// LB_GETSEL gives a positive value for a selected item, 0 for one that is not and a negative one
// for a bad index; the comparison counts the last as not selected.
bool sros_selected(HWND d, int index) {
  return win::SendMessageA(win::GetDlgItem(d, 302), win::LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}
// LB_SETSEL changes the list without telling the dialog, so the selection notice has to follow by
// hand. The rule about NONE is applied when that notice arrives.
void sros_click(HWND d, int index, bool on) {
  win::SendMessageA(win::GetDlgItem(d, 302), win::LB_SETSEL, on ? 1 : 0, index);
  manager_command(d, 302, 1);
}
bool box_checked(HWND d, int id) { return win::SendMessageA(win::GetDlgItem(d, id), win::BM_GETCHECK, 0, 0) == 1; }

// Each test starts from a closed library with Alpha and Beta on disk. `saved` keeps the bytes of
// the data file at that point, so that a test can tell whether the manager has written it.
class CikManager : public library_testing::LibraryFolder {
 protected:
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    LibraryFolder::SetUp();
    platform::ui_set_quiet(true);
    dialog_module::register_window_classes();
    cik_library lib;
    lib.silent = 1;
    ASSERT_EQ(lib.open(1, 0), 0);
    // Alpha has a file number and both growth flags for the duplicate and the Clear test; Beta has
    // neither.
    ASSERT_EQ(lib.import_csv("CIK,Entry Name,File Number,Emerging Growth Company,Not using Extended Transition Period\r\n"
                             "0000000001,Alpha,333-00001,Y,Y\r\n0000000002,Beta,,N,N\r\n",
                             0),
              0);
    lib.modified = 1;
    ASSERT_EQ(lib.close(), 0);
    // Read after close(), since the file has its final contents only then.
    saved = test_files::read_file(file("cikdata.bin"));
  }
  void TearDown() override {
    platform::ui_set_quiet(false);
    cik_dialogs::sort_state() = {};
    LibraryFolder::TearDown();
  }
  std::string saved;
};

}  // namespace

TEST_F(CikManager, ADuplicateAnsweredNoChangesNothing) {
  cik_library lib;
  int rows = -1;
  // The answer is laid in before the dialog runs, because the question comes up in the middle of
  // the add command.
  boxes.answers = {mb::IDNO};
  const int result = modal_steps::run(MANAGER_CAPTION, {[&](HWND d) {
                                        // CIK and file number are those of Alpha and the name
                                        // differs, so the pair alone makes it a duplicate. Command
                                        // 101 adds the entry.
                                        manager_type(d, 201, "0000000001");
                                        manager_type(d, 209, "Copy");
                                        manager_type(d, 210, "333-00001");
                                        manager_command(d, 101);
                                        rows = dc_ctrl::get_row_count(d, 301);
                                        win::PostMessageA(d, win::WM_COMMAND, win::IDCANCEL, 0);
                                      }},
                                      [&] { return lib.run_editor(); });
  EXPECT_EQ(result, ERROR_CANCEL);
  // Exactly one box: the question about the duplicate. Cancel asks nothing about saving, since the
  // No left no changes.
  EXPECT_EQ(boxes.ids, std::vector<int>{6107});
  EXPECT_NE(boxes.texts[0].find("0000000001"), std::string::npos);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(lib.entries.size(), 2u);
  EXPECT_EQ(test_files::read_file(file("cikdata.bin")), saved);
}

TEST_F(CikManager, NoneExcludesTheExchangesAndClearEmptiesEveryControl) {
  cik_library lib;
  // Each flag starts as the opposite of what is expected, and the name starts as "x", so a step
  // that does not run cannot pass the test.
  bool only_none = false, none_dropped = false, growth_before = false, growth_after = true, extended_after = true;
  std::string name_after = "x";
  modal_steps::run(MANAGER_CAPTION, {[&](HWND d) {
                     manager_select_row(d, 0);
                     // Both boxes must be ticked before Clear, or finding them empty afterwards
                     // would prove nothing.
                     growth_before = box_checked(d, 227) && box_checked(d, 228);
                     sros_click(d, 10, true);  // NYSE
                     sros_click(d, 0, true);   // NONE
                     // The exclusion works both ways: NONE drops NYSE here, and choosing NYSE
                     // again drops NONE below.
                     only_none = sros_selected(d, 0) && !sros_selected(d, 10);
                     sros_click(d, 10, true);
                     none_dropped = !sros_selected(d, 0) && sros_selected(d, 10);
                     // Command 105 clears the controls; the selected entry had filled the boxes
                     // and the name.
                     manager_command(d, 105);
                     growth_after = box_checked(d, 227);
                     extended_after = box_checked(d, 228);
                     char text[64] = {};
                     win::GetWindowTextA(win::GetDlgItem(d, 209), text, sizeof text);
                     name_after = text;
                     win::PostMessageA(d, win::WM_COMMAND, win::IDCANCEL, 0);
                   }},
                   [&] { return lib.run_editor(); });
  EXPECT_TRUE(growth_before);
  EXPECT_TRUE(only_none);
  EXPECT_TRUE(none_dropped);
  EXPECT_FALSE(growth_after);
  EXPECT_FALSE(extended_after);
  EXPECT_EQ(name_after, "");
}

TEST_F(CikManager, CancelWithChangesSavesOnYesAndKeepsTheFileOnNo) {
  // No comes first, because Yes writes the third entry into the file, after which neither the
  // count of 2 nor the comparison with `saved` could hold.
  const struct {
    int answer;
    size_t entries_after;
  } cases[] = {{mb::IDNO, 2}, {mb::IDYES, 3}};
  for (const auto& c : cases) {
    // The numbers recorded in the first round would otherwise be counted again in the second.
    boxes.ids.clear();
    boxes.answers = {c.answer};
    cik_library lib;
    modal_steps::run(MANAGER_CAPTION, {[&](HWND d) {
                       manager_type(d, 201, "0000000003");
                       manager_type(d, 209, "Gamma");
                       manager_command(d, 101);
                       win::PostMessageA(d, win::WM_COMMAND, win::IDCANCEL, 0);
                     }},
                     [&] { return lib.run_editor(); });
    // Adding Gamma raises no question, as its CIK is new; the one box is the offer to save on
    // Cancel.
    EXPECT_EQ(boxes.ids, std::vector<int>{6103}) << c.answer;
    // A second library reads the folder, so the count is that of the file and not of the manager's
    // memory.
    cik_library reader;
    ASSERT_EQ(reader.open(0, 1), 0);
    EXPECT_EQ(reader.entries.size(), c.entries_after) << c.answer;
    if (c.answer == mb::IDNO) EXPECT_EQ(test_files::read_file(file("cikdata.bin")), saved);
  }
}

TEST_F(CikManager, TheReadersSortStateIsTheManagers) {
  // Set directly instead of through a reader dialog; the manager has to pick up the same shared
  // state when it opens.
  cik_dialogs::sort_state() = {2, 1};
  cik_library lib;
  int state = -1;
  modal_steps::run(MANAGER_CAPTION, {[&](HWND d) {
                     state = dc_ctrl::sort_get_state(d, 301);
                     win::PostMessageA(d, win::WM_COMMAND, win::IDCANCEL, 0);
                   }},
                   [&] { return lib.run_editor(); });
  // The first value sits in the low 16 bits and the second above them: 2 and 1 give 65538.
  EXPECT_EQ(state, 2 | (1 << 16));
}

TEST_F(CikManager, ThePasswordChangedFromTheToolsIsWrittenByTheClose) {
  cik_library lib;
  // The steps follow the captions: the manager, the password dialog on top of it, then the manager
  // again. The command is posted because the password dialog is modal, and a sent one would not
  // return until that dialog had closed.
  modal_steps::run({{MANAGER_CAPTION, [](HWND d) { win::PostMessageA(d, win::WM_COMMAND, 10831, 0); }},
                    {"Change Library Password",
                     [](HWND d) {
                       // The new password goes into both edits with the same text before OK.
                       manager_type(d, 203, "fresh");
                       manager_type(d, 202, "fresh");
                       win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0);
                     }},
                    {MANAGER_CAPTION, [](HWND d) { win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0); }}},
                   [&] { return lib.run_editor(); });
  // A new object, so that the password can be known to it only from what the manager's close has
  // written.
  cik_library after;
  EXPECT_EQ(after.has_password(), 1);
  // Filled in before the open, which uses it in place of asking.
  std::strcpy(after.entered_password, "fresh");
  EXPECT_EQ(after.open(1, 1), 0);
  // Changing the password must leave the entries readable, so both are still there.
  EXPECT_EQ(after.entries.size(), 2u);
  after.close();
}
