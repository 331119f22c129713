// The folder list's query page: the selected names, or the failed entries
// with their errors, in list box 201; OK accepts and Cancel refuses. A timer
// reads the page inside the modal loop and presses a button.
#include "FrameWork/Support/ui/folder_query_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/folder_list.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "FrameWork/Support/ui/tests/watchdog.h"

using namespace win;
using ui_testing::watchdog_fired;

namespace {

// Filled by read_and_press during the modal loop and read once query_list has returned. It only
// grows, so the test clears it between its two queries.
std::vector<std::string> listed;
int button = IDOK;

void read_and_press(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND page = FindWindowA(nullptr, "List of Files");
  // A tick can come before the page exists. Leaving the timer alive here lets the next tick try
  // again.
  if (!page) return;
  // Killed before the entries are read, so one query gets one reading and one button press.
  KillTimer(nullptr, timer);
  HWND list = GetDlgItem(page, 201);
  int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[400] = "";
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    listed.push_back(text);
  }
  // Posted, not sent, so this callback returns before the page handles the button.
  PostMessageA(page, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

TEST(FolderQueryPage, ListsSelectedOrFailedEntries) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  folder_query_page::install();
  UINT_PTR watchdog = SetTimer(nullptr, 0, 5000, watchdog_fired);
  folder listing;
  for (const char* name : {"a.txt", "b.txt"}) listing.add_entry(name);
  // Only entry 1, b.txt, carries an error, so the second query must list one line where the first
  // lists both.
  listing.entry(1)->status = ERROR_FILE | ERROR_CT_WINDOWS | 2;

  SetTimer(nullptr, 0, 20, read_and_press);
  EXPECT_EQ(listing.query_list(0, 0xFFFFFFFFu), 0);
  EXPECT_EQ(listed, (std::vector<std::string>{"a.txt", "b.txt"}));

  listed.clear();
  button = IDCANCEL;
  SetTimer(nullptr, 0, 20, read_and_press);
  EXPECT_EQ(listing.query_list(FOLDER_QUERY_ERROR_FILES, 0xFFFFFFFFu), ERROR_CANCEL);
  ASSERT_EQ(listed.size(), 1u);
  // rfind from position 0 can match only at the start, which checks the name and leaves the error
  // text free.
  EXPECT_EQ(listed[0].rfind("b.txt, ", 0), 0u) << listed[0];

  KillTimer(nullptr, watchdog);
  folder::set_query_runner(nullptr);
}

}  // namespace
