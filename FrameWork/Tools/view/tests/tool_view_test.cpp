// The management view on the application frame: made on demand, toggled,
// shown and hidden through the frame's dock register.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Frame/views/tab_rack.h"
#include "FrameWork/Frame/views/tests/mdi_jig.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/view/tool_view.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

bool visible(HWND window) { return window != nullptr && win::IsWindow(window) && win::IsWindowVisible(window); }

class tool_view_fixture : public mdi_jig::real_frame_fixture {
 protected:
  void SetUp() override {
    real_frame_fixture::SetUp();
    saved_record = html_tools::app();
    ASSERT_EQ(saved_record, support::app()) << "the tools library runs on the program's record";
    support::app()->hwMgmtView = nullptr;
  }
  void TearDown() override {
    win::set_key_state(win::VK_SHIFT, false);
    real_frame_fixture::TearDown();
  }
  dll_control_s* saved_record = nullptr;
};

TEST_F(tool_view_fixture, OpensOnceWithTitleAndTabOffProcedure) {
  ASSERT_EQ(tool_view::open_view(), 0) << (test_boxes::box_texts().empty() ? std::string() : test_boxes::box_texts().back());
  HWND view = support::app()->hwMgmtView;
  ASSERT_NE(view, nullptr);
  char title[64] = {};
  win::GetWindowTextA(view, title, sizeof title);
  EXPECT_STREQ(title, "Management View");
  // A second call keeps the view it has.
  EXPECT_EQ(tool_view::open_view(), 0);
  EXPECT_EQ(support::app()->hwMgmtView, view);

  auto strip = reinterpret_cast<HWND>(win::SendMessageA(view, WM_GET_CONTAINER_WINDOW, 258, 0));
  ASSERT_NE(strip, nullptr);
  auto* rack = reinterpret_cast<tab_rack*>(win::SendMessageA(strip, WM_GET_WINDOW_CLASS, 0, 0));
  ASSERT_NE(rack, nullptr);
  EXPECT_EQ(rack->outside_callback, &tool_view::tab_off_tab_popup_proc);
  win::POINT point{10, 10};
  EXPECT_EQ(tool_view::tab_off_tab_popup_proc(&point), 0);
  EXPECT_EQ(tool_view::close_view(), 0);
}

TEST_F(tool_view_fixture, ModesShowToggleAndHide) {
  struct step_s {
    int mode;
    bool shift;
    bool shown_after;
  };
  // From no view at all: each step's mode, Shift, and whether the view is
  // visible afterwards.
  const step_s steps[] = {
      {0, false, true},   // toggle opens and shows
      {0, false, false},  // toggle hides a visible view
      {0, false, true},   // and shows a hidden one
      {0, true, false},   // Shift with 0 hides
      {0, true, false},   // and keeps it hidden
      {1, false, true},   // 1 shows
      {1, false, true},   // and keeps it shown
      {2, false, false},  // other modes hide
      {-1, false, false},
  };
  int index = 0;
  for (const step_s& step : steps) {
    win::set_key_state(win::VK_SHIFT, step.shift);
    EXPECT_EQ(tool_view::show_view(step.mode), 0) << "step " << index;
    pump();
    EXPECT_EQ(visible(support::app()->hwMgmtView), step.shown_after) << "step " << index;
    ++index;
  }
}

TEST_F(tool_view_fixture, HidingBeforeAViewExistsMakesNone) {
  EXPECT_EQ(tool_view::show_view(2), 0);
  win::set_key_state(win::VK_SHIFT, true);
  EXPECT_EQ(tool_view::show_view(0), 0);
  EXPECT_EQ(support::app()->hwMgmtView, nullptr);
}

// Without a frame in the record nothing can be docked.
class tool_view_no_frame : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = *support::app();
    support::app()->frame = nullptr;
    support::app()->hwMgmtView = nullptr;
    mb::set_dialog_runner(test_boxes::answer_box<mb::IDOK>);
    test_boxes::box_texts().clear();
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    *support::app() = saved;
  }
  dll_control_s saved;
};

TEST_F(tool_view_no_frame, ShowingIsAConditionError) {
  EXPECT_EQ(tool_view::show_view(1), ERROR_CONDITION);
  EXPECT_EQ(tool_view::show_view(0), ERROR_CONDITION);
  EXPECT_EQ(tool_view::open_view(), ERROR_CONDITION);
  EXPECT_EQ(support::app()->hwMgmtView, nullptr);
  // Hiding needs no view.
  EXPECT_EQ(tool_view::show_view(3), 0);
}

}  // namespace
