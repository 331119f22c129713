// The "Find Text in Files" dialog offscreen, driven by posted input with a
// watchdog: a confirmed search runs on the process-wide request and is
// remembered; "Project" disables the folder controls; a folder that is not
// a qualified existing path keeps the dialog open with 7182.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Tools/files/find_in_files.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace fs = std::filesystem;

namespace {

// Drives the dialog from timers while find_in_files is still running inside run(). A test queues
// its steps in the shared fif_driver, fif_step hands the open dialog to the next one on each tick,
// and the last step posts IDOK or IDCANCEL so that the call can return. Message boxes never wait
// for a user: fif_record_box answers them and keeps their text. The timer callbacks carry no
// context of their own, so this state is one static object; SetUp resets it, and a test that calls
// run() twice must reset it in between.
struct fif_driver {
  std::vector<std::function<void(HWND)>> steps;
  size_t next = 0;
  bool watchdog_fired = false;
  std::vector<std::string> boxes;
};
fif_driver& fif_drive() {
  static fif_driver d;
  return d;
}
constexpr const char* FIF_CAPTION = "Find Text in Files";

void fif_step(HWND, UINT, win::UINT_PTR, DWORD) {
  fif_driver& d = fif_drive();
  if (d.next >= d.steps.size()) return;
  // The timer already runs before the dialog is up. Such ticks return without using a step, so no
  // step is lost to a slow start.
  HWND window = win::FindWindowA(nullptr, FIF_CAPTION);
  if (window == nullptr) return;
  // The index moves on before the step is called, so a tick that comes in while the step is
  // sending messages cannot start the same step again.
  d.steps[d.next++](window);
}
// Cancels a dialog that is still open after the time limit, so a stuck test fails on
// watchdog_fired in run() instead of hanging. It kills its own timer first and therefore acts
// once.
void fif_watchdog(HWND, UINT, win::UINT_PTR timer, DWORD) {
  win::KillTimer(nullptr, timer);
  fif_drive().watchdog_fired = true;
  if (HWND open = win::FindWindowA(nullptr, FIF_CAPTION)) win::PostMessageA(open, win::WM_COMMAND, win::IDCANCEL, 0);
}
int fif_record_box(mb::mb_control_s* box) {
  fif_drive().boxes.push_back(box->text);
  box->remember = 0;
  box->remember_choice = 0;
  return mb::IDOK;
}
// CB_SETCURSEL changes the row without notifying the parent, so the selection-change command is
// sent by hand: code 1 in the high word, the control id in the low word. For id 206 that is 65536
// + 206 = 65742.
void fif_select(HWND w, int id, int row) {
  win::SendDlgItemMessageA(w, id, win::CB_SETCURSEL, static_cast<WPARAM>(row), 0);
  win::SendMessageA(w, win::WM_COMMAND, (1u << 16) | static_cast<unsigned>(id), reinterpret_cast<LPARAM>(win::GetDlgItem(w, id)));
}

class FindInFilesDialog : public ::testing::Test {
 protected:
  // The last argument 0 keeps a platform that the environment already names.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    platform::ui_set_quiet(true);
    base = fs::temp_directory_path() / ("fif_dialog_" + std::to_string(getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "tree" / "sub");
    std::ofstream(base / "tree" / "a.htm") << "<p>needle one</p>\n";
    std::ofstream(base / "tree" / "sub" / "b.htm") << "<p>needle two needle</p>\n";
    record = support::app();
    kept_ini = record->ini_name;
    // The histories and the last filter are written to the record's ini file, so it is pointed
    // into the scratch folder until TearDown puts the old name back.
    std::snprintf(record->ini_name, sizeof record->ini_name, "%s", (base / "settings.ini").c_str());
    parameters = "NoInfoView: true; Silent: true";
    // The record holds a bare pointer into this string. The string is a member so that it outlives
    // the call, and TearDown clears the pointer before the fixture goes away.
    record->c_function_params = parameters.data();
    record->cf_message[0] = 0;
    fif_drive() = fif_driver{};
    mb::set_dialog_runner(fif_record_box);
    fif_set_dialog_runner(nullptr);
    fif_dialog_request() = fif_control_s{};
    fif_dialog_request().where = FIF_FOLDER;
    fif_search_history().clear();
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    record->c_function_params = nullptr;
    record->cf_message[0] = 0;
    std::snprintf(record->ini_name, sizeof record->ini_name, "%s", kept_ini.c_str());
    log::delete_global_log_object();
    fif_search_history().clear();
    fif_dialog_request() = fif_control_s{};
    platform::ui_set_quiet(false);
    fs::remove_all(base);
  }
  int run() {
    const win::UINT_PTR stepper = win::SetTimer(nullptr, 0, 20, fif_step);
    const win::UINT_PTR dog = win::SetTimer(nullptr, 0, 8000, fif_watchdog);
    const int rc = find_in_files();
    win::KillTimer(nullptr, stepper);
    win::KillTimer(nullptr, dog);
    EXPECT_FALSE(fif_drive().watchdog_fired);
    // Fails when the dialog closed before every queued step had its turn.
    EXPECT_EQ(fif_drive().next, fif_drive().steps.size());
    return rc;
  }
  fs::path base;
  dll_control_s* record = nullptr;
  std::string kept_ini;
  std::string parameters;
};

TEST_F(FindInFilesDialog, ConfirmedSearchRunsAndIsRemembered) {
  const std::string tree = (base / "tree").string();
  fif_drive().steps.push_back([&](HWND w) {
    win::SetDlgItemTextA(w, 201, "needle");
    fif_select(w, 206, FIF_FOLDERS);
    win::SetDlgItemTextA(w, 207, "*.htm");
    win::SetDlgItemTextA(w, 208, tree.c_str());
    // Posted, not sent: the step returns to the timer callback before the dialog handles the
    // button.
    win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
  });
  ASSERT_EQ(run(), 0);
  // One match in a.htm and two in sub/b.htm, which also shows that the subfolder was searched.
  EXPECT_NE(std::string(record->cf_message).find("MatchCount: 3"), std::string::npos) << record->cf_message;
  ASSERT_EQ(fif_search_history().size(), 1u);
  EXPECT_EQ(fif_search_history().front(), "needle");
  EXPECT_STREQ(fif_dialog_request().text, "needle");
  EXPECT_EQ(fif_dialog_request().where, FIF_FOLDERS);
  // The folder was typed without a slash at its end; the request and the history hold it with one.
  EXPECT_EQ(fif_dialog_request().folder, tree + "/");
  EXPECT_EQ(fif_read_folder_history(record->ini_name), (std::vector<std::string>{tree + "/"}));
  EXPECT_EQ(fif_read_last_filter(record->ini_name), "*.htm");

  // The next dialog opens on what was confirmed.
  std::string shown_text, shown_folder;
  // The step index stands at 1 after the first run and must go back to 0. The request is left
  // alone, since its contents are what the second dialog has to show.
  fif_drive() = fif_driver{};
  fif_drive().steps.push_back([&](HWND w) {
    char text[4096] = "";
    win::GetDlgItemTextA(w, 201, text, sizeof text);
    shown_text = text;
    win::GetDlgItemTextA(w, 208, text, sizeof text);
    shown_folder = text;
    win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
  });
  EXPECT_LT(run(), 0);
  EXPECT_EQ(shown_text, "needle");
  EXPECT_EQ(shown_folder, tree + "/");
}

TEST_F(FindInFilesDialog, ProjectDisablesTheFolderAndBadFoldersKeepItOpen) {
  // Each flag starts at the opposite of what is expected, so a step that never ran fails the test.
  bool folder_enabled = true, system_enabled = true, enabled_again = false;
  fif_drive().steps.push_back([&](HWND w) {
    fif_select(w, 206, FIF_PROJECT);
    folder_enabled = win::IsWindowEnabled(win::GetDlgItem(w, 208)) != 0;
    system_enabled = win::IsWindowEnabled(win::GetDlgItem(w, 211)) != 0;
    fif_select(w, 206, FIF_FOLDER);
    enabled_again = win::IsWindowEnabled(win::GetDlgItem(w, 208)) != 0;
    win::SetDlgItemTextA(w, 201, "needle");
    win::SetDlgItemTextA(w, 208, "relative/folder");
    win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
  });
  // Still open after the refusal: cancel it.
  fif_drive().steps.push_back([&](HWND w) { win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0); });
  EXPECT_LT(run(), 0);
  EXPECT_FALSE(folder_enabled);
  EXPECT_FALSE(system_enabled);
  EXPECT_TRUE(enabled_again);
  ASSERT_EQ(fif_drive().boxes.size(), 1u);
  EXPECT_NE(fif_drive().boxes[0].find("The target folder must be a qualified existing path."), std::string::npos);
  EXPECT_TRUE(fif_search_history().empty());
}

}  // namespace
