// The frame tests' jig: the shared record saved and restored around each
// test, quiet boxes that record their texts and answer from a queue, a frame
// made through the library's own class and creation, a pump and a watchdog
// for every loop.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/frame_managers.h"
#include "FrameWork/Frame/frame/frame_services.h"
#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Frame/views/mdi_mca.h"
#include "FrameWork/Frame/views/mdi_tab.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace frame_jig {

// The boxes the frame shows, answered IDOK when the test queued no answer.
using test_boxes::box_answers;
using test_boxes::box_texts;
constexpr int (*box_runner)(mb::mb_control_s*) = test_boxes::answer_box<mb::IDOK>;

// A file's bytes; empty when it cannot be read.
inline std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The colours of a bitmap's pixels, row by row.
inline std::vector<COLORREF> bitmap_pixels(win::HBITMAP picture, int* width, int* height) {
  win::BITMAP info{};
  win::GetObjectA(picture, sizeof info, &info);
  *width = info.bmWidth, *height = info.bmHeight;
  std::vector<COLORREF> pixels;
  win::HDC dc = win::CreateCompatibleDC(nullptr);
  win::HGDIOBJ old = win::SelectObject(dc, picture);
  for (int y = 0; y < info.bmHeight; ++y)
    for (int x = 0; x < info.bmWidth; ++x) pixels.push_back(win::GetPixel(dc, x, y));
  win::SelectObject(dc, old);
  win::DeleteDC(dc);
  return pixels;
}

inline void pump() {
  win::MSG msg;
  while (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageA(&msg);
}

// Ends a loop that ran too long: the quit message, and a failure.
inline void watchdog_fired(HWND, UINT, win::UINT_PTR timer, DWORD) {
  win::KillTimer(nullptr, timer);
  win::PostQuitMessage(0);
  ADD_FAILURE() << "a loop ran into the watchdog";
}
struct watchdog {
  explicit watchdog(UINT ms = 5000) { timer = win::SetTimer(nullptr, 0, ms, watchdog_fired); }
  ~watchdog() { win::KillTimer(nullptr, timer); }
  win::UINT_PTR timer;
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    saved = *support::app();
    saved_ribbon = frame::ribbon();
    saved_permissions = frame::permissions();
    saved_app_manager = frame::app_manager();
    platform::ui_set_quiet(true);
    mb::set_dialog_runner(box_runner);
    box_texts().clear();
    box_answers().clear();
    std::snprintf(support::app()->app_code, sizeof support::app()->app_code, "%s", "FT");
    support::app()->flags &= ~(APP_FLAG_CLIENT_DESTROYED | APP_FLAG_NON_CLIENT_DESTROYED);
    support::app()->menu_flags = 0;
    description = frame_window_s{};
  }
  void TearDown() override {
    if (description.frame_window && win::IsWindow(description.frame_window))
      win::DestroyWindow(description.frame_window);
    frame::unregister_class();
    mdi_tab::strip().cleanup();
    pump();
    frame::set_services({});
    // What the libraries installed when they started, as it was.
    frame::install_ribbon(saved_ribbon);
    frame::install_permissions(saved_permissions);
    frame::install_app_manager(saved_app_manager);
    mb::set_dialog_runner(nullptr);
    platform::ui_set_quiet(false);
    *support::app() = saved;
  }

  // A frame of the given flags at 10, 10, 800 x 600, shown.
  HWND make_frame(uint32_t flags, int width = 800, int height = 600) {
    description.flags = flags;
    description.x = 10, description.y = 10, description.width = width, description.height = height;
    EXPECT_EQ(frame::init_frame(&description), 0);
    EXPECT_EQ(frame::create_frame_window(&description), 0);
    if (description.frame_window) win::ShowWindow(description.frame_window, win::SW_SHOWNOACTIVATE);
    pump();
    return description.frame_window;
  }

  dll_control_s saved;
  const frame_ribbon_s* saved_ribbon = nullptr;
  frame_permissions_s saved_permissions{};
  frame_app_manager_s saved_app_manager{};
  frame_window_s description{};
};

}  // namespace frame_jig
