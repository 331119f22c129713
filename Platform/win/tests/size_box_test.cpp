// A scroll bar made a size box resizes its top-level window while it is
// dragged, by the distance the pointer moved, and stops at release.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

class SizeBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "size_box_test_frame";
    RegisterClassExA(&wc);
    frame = CreateWindowExA(0, "size_box_test_frame", "", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr,
                            nullptr, nullptr);
    grip = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_SIZEBOX | SBS_SIZEBOXBOTTOMRIGHTALIGN, 280,
                           180, 16, 16, frame, nullptr, nullptr, nullptr);
    ASSERT_NE(grip, nullptr);
  }
  void TearDown() override {
    ReleaseCapture();
    DestroyWindow(frame);
  }
  SIZE frame_size() {
    RECT r{};
    GetWindowRect(frame, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
  }
  HWND frame = nullptr;
  HWND grip = nullptr;
};

TEST_F(SizeBoxTest, DraggingTheGripResizesTheTopLevelWindow) {
  SendMessageA(grip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 8));
  EXPECT_EQ(GetCapture(), grip);
  SendMessageA(grip, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(28, 18));
  EXPECT_EQ(frame_size().cx, 320);
  EXPECT_EQ(frame_size().cy, 210);
  // The size follows the pointer from the press, not from the last move.
  SendMessageA(grip, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-2, 3));
  EXPECT_EQ(frame_size().cx, 290);
  EXPECT_EQ(frame_size().cy, 195);
  SendMessageA(grip, WM_LBUTTONUP, 0, MAKELPARAM(-2, 3));
  EXPECT_EQ(GetCapture(), nullptr);
  SendMessageA(grip, WM_MOUSEMOVE, 0, MAKELPARAM(50, 50));
  EXPECT_EQ(frame_size().cx, 290);
  // A plain scroll bar is no grip.
  HWND bar = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 16, 100, frame, nullptr,
                             nullptr, nullptr);
  SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 50));
  SendMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 90));
  EXPECT_EQ(frame_size().cx, 290);
}

}  // namespace
