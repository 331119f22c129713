// The report dialog of a file list offscreen, read by a step posted into its
// modal loop under a watchdog: its caption, message line and rows, and an
// empty list's empty grid.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Project/filelist/pfl_class.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

std::string caption_sought;
std::function<void(HWND)> step;
bool stepped = false, watchdog_fired = false;

void run_step(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FindWindowA(nullptr, caption_sought.c_str());
  if (!dialog || stepped) return;
  stepped = true;
  KillTimer(nullptr, timer);
  step(dialog);
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

void watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (HWND dialog = FindWindowA(nullptr, caption_sought.c_str())) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  watchdog_fired = true;
}

struct report_dialog : ::testing::Test {
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    dialog_module::register_window_classes();
    stepped = watchdog_fired = false;
  }
  void TearDown() override { platform::ui_set_quiet(false); }
  // The message line and the grid's rows as the dialog shows them.
  std::vector<std::string> shown(pfl_class& list, const char* message, const char* caption, std::string* line) {
    caption_sought = caption ? caption : "Error During File Collection";
    std::vector<std::string> rows;
    step = [&](HWND dialog) {
      char text[1024] = "";
      GetDlgItemTextA(dialog, 201, text, sizeof text);
      *line = text;
      const int count = dc_ctrl::get_row_count(dialog, 202);
      for (int row = 0; row < count; ++row) {
        char row_text[1024] = "";
        dc_ctrl::get_row_text(dialog, 202, row, row_text, 0);
        rows.push_back(std::string(row_text) + " @" + std::to_string(dc_ctrl::get_row_data(dialog, 202, row)));
      }
    };
    UINT_PTR stepper = SetTimer(nullptr, 0, 60, run_step);
    UINT_PTR dog = SetTimer(nullptr, 0, 5000, watchdog);
    EXPECT_EQ(list.report_open_files(message, caption), 0);
    KillTimer(nullptr, stepper);
    KillTimer(nullptr, dog);
    EXPECT_FALSE(watchdog_fired);
    EXPECT_TRUE(stepped);
    return rows;
  }
};

TEST_F(report_dialog, RowsOfTheFilesThatWereNotReached) {
  pfl_class list;
  struct row {
    const char* name;
    uint32_t file_status, open_status;
  };
  for (const row& r : {row{"fine.htm", 0, 0}, row{"open.htm", 0, PFL_OPEN_DESKTOP}, row{"gone.htm", 0x102, PFL_OPEN_FAILED},
                       row{"held.htm", 0x120, PFL_LOCKED}}) {
    pfl_entry_s entry{};
    entry.name = const_cast<char*>(r.name);
    const std::string path = std::string("/site/") + r.name;
    entry.path = const_cast<char*>(path.c_str());
    entry.file_status = r.file_status;
    entry.open_status = r.open_status;
    ASSERT_EQ(list.insert_entry(&entry, -1), 0);
  }
  std::string line;
  EXPECT_EQ(shown(list, "Publishing stopped.", "Publish", &line),
            (std::vector<std::string>{"Open\topen.htm\t/site/open.htm @1", "File Not Found\tgone.htm\t/site/gone.htm @2",
                                      "Open by Another Process\theld.htm\t/site/held.htm @3"}));
  EXPECT_EQ(line, "Publishing stopped.");
}

TEST_F(report_dialog, AnEmptyListShowsNoRows) {
  pfl_class list;
  std::string line = "unset";
  EXPECT_TRUE(shown(list, nullptr, nullptr, &line).empty());
  EXPECT_EQ(line, "");
}

}  // namespace
