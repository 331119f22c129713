// The drop target of a view over a made dd_window (folders refused, a drop
// keeps the files and posts 10105 to the frame, scrolling near the edges),
// the same through the drag-and-drop module's window table and from files
// the window layer drops on a registered window, and
// drag_to_open with its modes, Esc and the first failing open.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/FrameAux/dragdrop/dd_window.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/key_state.h"
#include "Platform/user_interface.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/shell_drop.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The frame and the target share one window procedure, so messages to either land here in order of
// arrival, without their window.
std::vector<std::pair<UINT, WPARAM>> received;
LRESULT recording_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND || message == WM_VSCROLL) received.emplace_back(message, wparam);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

std::vector<std::pair<std::string, int>> opened;
// Zero lets every open succeed; another value makes the second one fail, which leaves a file
// before it and a file after it to check.
int open_answer_for_second = 0;
int open_dropped_file(const char* name, int reserved, int mode) {
  EXPECT_EQ(reserved, 0);
  opened.emplace_back(name, mode);
  // The call has already been added to the list, so size 2 means this is the second file.
  return opened.size() == 2 ? open_answer_for_second : 0;
}

// The pool holds its strings end to end, each closed by a zero, and an empty string ends the list.
// With "/a" and "/b" the reads start at 0 and 3 and stop at the zero at 6.
std::vector<std::string> drop_list() {
  std::vector<std::string> names;
  const int size = vic::opFileList.get_pool_size();
  const char* text = vic::opFileList.get_string_pointer(0);
  for (int at = 0; at < size && text[at] != 0; at += static_cast<int>(names.back().size()) + 1) names.emplace_back(text + at);
  return names;
}

// The drop posts its command, so it reaches recording_proc only once the queue is emptied here.
void pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

class VicDropTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = recording_proc;
    wc.lpszClassName = "vic_drop_test_window";
    RegisterClassExA(&wc);
  }
  void SetUp() override {
    // The whole application record is copied before any of its pointers is changed, so TearDown
    // can put all of it back at once.
    saved = *support::app();
    platform::ui_set_quiet(true);
    frame_window = CreateWindowExA(0, "vic_drop_test_window", "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    // The height of 100 is what the scroll cases count their lower band from.
    target = CreateWindowExA(0, "vic_drop_test_window", "", 0, 0, 0, 200, 100, HWND_MESSAGE, nullptr, nullptr, nullptr);
    support::app()->hwFrame = frame_window;
    frame = frame_window_s{};
    frame.dropped_file_callback = open_dropped_file;
    support::app()->frame = &frame;
    received.clear();
    opened.clear();
    open_answer_for_second = 0;
    drag.target = target;
    // The view reads the dragged items, the cursor and the target window through this pointer, so
    // a test sets up a drag by filling drag.
    view.drag_window = &drag;
  }
  void TearDown() override {
    // Key states outlive a test. The mode test ends with Shift and Control down and the Esc test
    // with Esc down.
    platform::release_all_keys();
    DestroyWindow(target);
    DestroyWindow(frame_window);
    pump();
    platform::ui_set_quiet(false);
    *support::app() = saved;
  }
  dll_control_s saved;
  frame_window_s frame;
  HWND frame_window = nullptr;
  HWND target = nullptr;
  dd_window drag;
  vic view;
};

TEST_F(VicDropTest, FoldersAloneAreRefusedAndTheirDropDoesNothing) {
  EXPECT_EQ(view.ddw_drag_target_enter(), 0);  // no items at all
  drag.add_item("/data/one", DD_ITEM_FOLDER);
  drag.add_item("/data/two", DD_ITEM_FOLDER);
  EXPECT_EQ(view.ddw_drag_target_enter(), 0);
  EXPECT_EQ(view.ddw_drag_target_over(), 0);
  EXPECT_EQ(view.ddw_drag_target_drop(), 0);
  // Without emptying the queue the check below would pass even if a command had been posted.
  pump();
  EXPECT_TRUE(received.empty());
}

TEST_F(VicDropTest, ADropKeepsTheFilesAndAsksTheFrameToOpenThem) {
  vic::opFileList.reset();
  // An earlier drop is left in the list, to show that a new one replaces it and does not add to
  // it.
  vic::opFileList.put_string("/old/drop");
  drag.add_item("/data/folder", DD_ITEM_FOLDER);
  drag.add_item("/data/a.htm", 0);
  drag.add_item("/data/b.txt", 0);
  // One file among the items is enough for acceptance; the folder is left out later, when the list
  // is made.
  EXPECT_EQ(view.ddw_drag_target_enter(), 1);
  EXPECT_EQ(view.drop_accepted, 1);
  EXPECT_EQ(view.ddw_drag_target_over(), 1);
  EXPECT_EQ(view.ddw_drag_target_drop(), 1);
  EXPECT_EQ(drop_list(), (std::vector<std::string>{"/data/a.htm", "/data/b.txt"}));
  pump();
  // Two files give a single command. The names travel in the shared list and not in the message.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], (std::pair<UINT, WPARAM>{WM_COMMAND, VIC_FUNCTION_DRAG_TO_OPEN}));
  EXPECT_EQ(view.ddw_drag_target_leave(), 0);
  EXPECT_EQ(view.drop_accepted, 0);
}

TEST_F(VicDropTest, TheModuleRunsTheViewsTargetOperationsForARegisteredWindow) {
  // The window is not registered yet, so the drop finds no view.
  EXPECT_EQ(dragdrop::deliver_file_drop(target, POINT{5, 5}, {"/x/y.txt"}), ERROR_EOD);
  ASSERT_EQ(dragdrop::add_vic_window(target, &view), 0);
  // Only names are passed here, without a folder flag, so a directory that really exists is used.
  const std::string folder = ::testing::TempDir();
  EXPECT_EQ(dragdrop::deliver_file_drop(target, POINT{5, 5}, {folder}), 0);
  EXPECT_EQ(view.drop_accepted, 0);
  EXPECT_EQ(dragdrop::deliver_file_drop(target, POINT{5, 5}, {folder, "/x/y.txt"}), 1);
  EXPECT_EQ(drop_list(), std::vector<std::string>{"/x/y.txt"});

  // Files the window layer drops on the window reach the view the same way.
  pump();
  // The command of the drop just made has been dispatched and is cleared, so the one checked below
  // belongs to the new drop.
  received.clear();
  ASSERT_TRUE(deliver_uri_list_drop(target, POINT{3, 4}, "file:///dropped/one.htm\r\nfile:///dropped/two.txt\r\n"));
  pump();
  EXPECT_EQ(drop_list(), (std::vector<std::string>{"/dropped/one.htm", "/dropped/two.txt"}));
  EXPECT_EQ(received, (std::vector<std::pair<UINT, WPARAM>>{{WM_COMMAND, VIC_FUNCTION_DRAG_TO_OPEN}}));
  EXPECT_EQ(dragdrop::remove_vic_window(target), 0);
  EXPECT_FALSE(deliver_uri_list_drop(target, POINT{3, 4}, "file:///dropped/one.htm\r\n"));
  EXPECT_EQ(dragdrop::remove_vic_window(target), ERROR_EOD);
  EXPECT_EQ(dragdrop::add_vic_window(nullptr, &view), ERROR_PARAMETER);
}

// Each edge has a band as deep as a scroll bar is wide. With 17, y from 0 to 16 scrolls up, 17 to
// 82 does nothing and 83 to 99 scrolls down. The cases sit on both sides of each border.
TEST_F(VicDropTest, DraggingNearAnEdgeScrollsTheTarget) {
  const int band = GetSystemMetrics(SM_CXVSCROLL);
  ASSERT_GT(band, 0);
  struct {
    int y;
    int answer;
    int scroll;  // -1: none
  } cases[] = {
      {0, static_cast<int>(0x80000000u), 0},
      {band - 1, static_cast<int>(0x80000000u), 0},
      {band, 0, -1},
      {50, 0, -1},
      {100 - band - 1, 0, -1},
      {100 - band, static_cast<int>(0x80000000u), 1},
      {99, static_cast<int>(0x80000000u), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    received.clear();
    drag.cursor = POINT{20, c.y};
    EXPECT_EQ(view.ddw_drag_target_scroll(), c.answer);
    if (c.scroll < 0) {
      EXPECT_TRUE(received.empty());
    } else {
      // No queue is emptied before this check, so the scroll message has to be sent directly and
      // not posted.
      ASSERT_EQ(received.size(), 1u);
      EXPECT_EQ(received[0], (std::pair<UINT, WPARAM>{WM_VSCROLL, static_cast<WPARAM>(c.scroll)}));
    }
  }
}

TEST_F(VicDropTest, OpeningTheDroppedFilesTakesTheModeFromTheKeys) {
  drag.add_item("/d/1", 0);
  drag.add_item("/d/2", 0);
  drag.add_item("/d/3", 0);
  view.ddw_drag_target_enter();
  view.ddw_drag_target_drop();
  // The mode is 0x10000 with 1 added for Shift and 2 for Control, so both together give 0x10003.
  struct {
    bool shift, control;
    int mode;
  } cases[] = {{false, false, 0x10000}, {true, false, 0x10001}, {false, true, 0x10002}, {true, true, 0x10003}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    opened.clear();
    // Both keys are set in every case, also to up, or a key from the case before would stay held.
    platform::set_key_down(VK_SHIFT, c.shift);
    platform::set_key_down(VK_CONTROL, c.control);
    // Opening does not use up the list: all four cases open the same three files from one drop.
    EXPECT_EQ(vic::drag_to_open(), 0);
    EXPECT_EQ(opened, (std::vector<std::pair<std::string, int>>{{"/d/1", c.mode}, {"/d/2", c.mode}, {"/d/3", c.mode}}));
  }
}

TEST_F(VicDropTest, EscapeOrAFailingOpenEndsTheWalk) {
  drag.add_item("/d/1", 0);
  drag.add_item("/d/2", 0);
  drag.add_item("/d/3", 0);
  view.ddw_drag_target_enter();
  view.ddw_drag_target_drop();
  open_answer_for_second = ERROR_FILE | 2;
  EXPECT_EQ(vic::drag_to_open(), ERROR_FILE | 2);
  // The third file is not tried, and the code of the failing open comes back unchanged.
  EXPECT_EQ(opened.size(), 2u);

  opened.clear();
  platform::set_key_down(VK_ESCAPE, true);
  // Esc is looked at before the first open, so the list of opened files stays empty.
  EXPECT_EQ(vic::drag_to_open(), ERROR_CANCEL);
  EXPECT_TRUE(opened.empty());
}

TEST_F(VicDropTest, WithoutAFrameRecordNothingIsOpened) {
  // The callback is reached through this record; without it the call answers ERROR_CONDITION
  // although the frame window still exists.
  support::app()->frame = nullptr;
  EXPECT_EQ(vic::drag_to_open(), ERROR_CONDITION);
  EXPECT_TRUE(opened.empty());
}

}  // namespace
