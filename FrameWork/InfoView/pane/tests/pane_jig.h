// The information pane tests' jig: the shared record saved and restored, a
// real frame in MDI mode (offscreen), the library started on the record, a
// folder of the test's own for files; the quiet boxes that record their
// texts and the pump are the frame tests' own.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/views/mdi_tab.h"
#include "FrameWork/Frame/views/tab_rack.h"
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/InfoView/pane/iv_log_proc.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace pane_jig {

using frame_jig::box_answers;
using frame_jig::box_runner;
using frame_jig::box_texts;
using frame_jig::pump;

// Gives each test a live frame window with the information pane's library started on the shared
// application record, and undoes all of it afterwards. SetUp copies the record before changing it,
// then builds the frame and only then starts the library, which needs the record filled in.
// TearDown destroys the window first, while the class and the tab strip it relies on still exist,
// and writes the record back near the end, after the frame code has finished with it. The small
// helpers question the pane's tab rack by message.
class PaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a platform already set in the environment, so a run can still be
    // shown on a real display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    saved = *support::app();
    platform::ui_set_quiet(true);
    mb::set_dialog_runner(box_runner);
    box_texts().clear();
    box_answers().clear();
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Process id and test name keep parallel runs apart; the removal below clears what an earlier
    // process with the same id left.
    folder = std::filesystem::temp_directory_path() / ("cadrel_pane_" + std::to_string(getpid()) + "_" + test);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::snprintf(support::app()->app_code, sizeof support::app()->app_code, "%s", "IV");
    support::app()->flags &= ~(APP_FLAG_CLIENT_DESTROYED | APP_FLAG_NON_CLIENT_DESTROYED);
    support::app()->hwInfoView = nullptr;
    support::app()->c_function_params = nullptr;
    support::clear_function_response();
    description = frame_window_s{};
    description.flags = 1 | FW_STATUS_BAR;
    description.x = 10, description.y = 10, description.width = 900, description.height = 700;
    // A failed assertion here skips the test body but not TearDown, which must therefore cope with
    // a half-built frame.
    ASSERT_EQ(frame::init_frame(&description), 0);
    ASSERT_EQ(frame::create_frame_window(&description), 0);
    win::ShowWindow(description.frame_window, win::SW_SHOWNOACTIVATE);
    pump();
    ASSERT_EQ(info_view::set_app_data(support::app()), 0);
  }
  void TearDown() override {
    win::set_key_state(win::VK_SHIFT, false);
    // The window is missing if SetUp stopped early, and already gone if the test destroyed it.
    if (description.frame_window && win::IsWindow(description.frame_window))
      win::DestroyWindow(description.frame_window);
    pump();
    frame::unregister_class();
    mdi_tab::strip().cleanup();
    frame::set_services({});
    mb::set_dialog_runner(nullptr);
    platform::ui_set_quiet(false);
    *support::app() = saved;
    std::filesystem::remove_all(folder);
  }

  static HWND rack() { return info_view::tab_rack_window(); }
  // Without a rack the count is 0, so a test may ask before the first tab exists.
  static int tab_count() { return rack() ? static_cast<int>(win::SendMessageA(rack(), TM_GET_COUNT, 0, 0)) : 0; }
  // Sends without looking for a rack first, so call it only once a tab is open.
  static tab_entry_s tab(int index) {
    tab_entry_s entry{};
    win::SendMessageA(rack(), TM_GET_ENTRY, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&entry));
    return entry;
  }
  static std::string response() { return support::app()->cf_message; }
  std::string file(const char* name) const { return (folder / name).string(); }

  dll_control_s saved;
  frame_window_s description{};
  std::filesystem::path folder;
};

}  // namespace pane_jig
