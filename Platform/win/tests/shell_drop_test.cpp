// Dropped files in the layer: the nearest window that takes them gets
// WM_DROPFILES with the names and the point in its own client coordinates;
// a handle is refused once finished.
#include "Platform/win/shell_drop.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "Platform/win/message.h"
#include "Platform/win/tests/posted_messages.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

std::vector<MSG> drops() {
  std::vector<MSG> out;
  for (const MSG& msg : win_testing::take_posted_messages())
    if (msg.message == WM_DROPFILES) out.push_back(msg);
  return out;
}

class ShellDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Top-level windows need a screen; the toolkit's offscreen one will do.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "shell_drop_test";
    RegisterClassExA(&wc);
    top = CreateWindowExA(0, "shell_drop_test", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                          nullptr);
    child = CreateWindowExA(0, "shell_drop_test", "", WS_CHILD | WS_VISIBLE, 50, 30, 100, 80, top, nullptr, nullptr,
                            nullptr);
    drops();
  }
  void TearDown() override {
    DestroyWindow(top);
    drops();
  }
  HWND top = nullptr;
  HWND child = nullptr;
};

TEST_F(ShellDropTest, TheNearestWindowThatTakesFilesGetsThem) {
  ASSERT_NE(top, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_FALSE(deliver_uri_list_drop(child, POINT{5, 6}, "file:///data/a.txt\r\n"));
  DragAcceptFiles(top, TRUE);
  EXPECT_TRUE(deliver_uri_list_drop(child, POINT{5, 6},
                                    "# a comment\r\nfile:///data/caf%C3%A9%20menu.txt\r\nhttp://example.com/\r\n"
                                    "file://host/shared/b.txt\n"));
  std::vector<MSG> got = drops();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].hwnd, top);
  HDROP drop = reinterpret_cast<HDROP>(got[0].wParam);
  ASSERT_EQ(DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0), 2u);
  char name[64];
  EXPECT_EQ(DragQueryFileA(drop, 0, nullptr, 0), 20u);
  DragQueryFileA(drop, 0, name, sizeof name);
  EXPECT_STREQ(name, "/data/caf\xC3\xA9 menu.txt");
  DragQueryFileA(drop, 1, name, 8);
  EXPECT_STREQ(name, "/shared");  // cut to the room given
  EXPECT_EQ(DragQueryFileA(drop, 2, name, sizeof name), 0u);
  POINT at{};
  DragQueryPoint(drop, &at);
  POINT expected{5, 6};
  MapWindowPoints(child, top, &expected, 1);
  EXPECT_EQ(at.x, expected.x);
  EXPECT_EQ(at.y, expected.y);
  DragFinish(drop);
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0), 0u);

  // The window under the drop takes it itself when it can.
  DragAcceptFiles(child, TRUE);
  EXPECT_TRUE(deliver_uri_list_drop(child, POINT{5, 6}, "file:///x\r\n"));
  got = drops();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].hwnd, child);
  DragFinish(reinterpret_cast<HDROP>(got[0].wParam));
  // A list without files drops nothing.
  EXPECT_FALSE(deliver_uri_list_drop(child, POINT{5, 6}, "http://example.com/\r\n"));
  EXPECT_TRUE(drops().empty());
}

}  // namespace
