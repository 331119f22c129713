// Real key presses on a virtual display (xdotool) reach the page view's key
// dispatch and move the caret as the posted messages do. Runs under xvfb-run
// (CTest test qvxpage.keys_on_display); skipped without a display or xdotool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/PageControl/view/tests/caret_page_fixture.h"
#include "Platform/process.h"

namespace {

using namespace caret_page_testing;

const char* const DISPLAY_PAGE_TEXT =
    "<HTML><BODY>\r\n"
    "<P>alpha beta</P>\r\n"
    "</BODY></HTML>\r\n";

bool xdotool_on_a_display() {
  const char* display = std::getenv("DISPLAY");
  const char* platform_name = std::getenv("QT_QPA_PLATFORM");
  return display && *display && platform_name && std::string(platform_name) == "xcb" &&
         std::system("command -v xdotool > /dev/null 2>&1") == 0;
}

class PageKeysOnDisplay : public CaretPage {
 protected:
  void SetUp() override {
    if (!xdotool_on_a_display()) GTEST_SKIP() << "needs a display and xdotool";
    CaretPage::SetUp();
    SetWindowTextA(parent, "pc_keys_on_display");
    page_object run{RO_TEXT_RUN, 3, 1, 13, 1, 0, 300, 1500, 240};
    run.block = 0;
    page_blocks() = {{0}};
    open_page(DISPLAY_PAGE_TEXT, {run}, 2000);
    pump_for(200);
  }
  // Presses the keys on the display with the parent's window focused, while
  // this thread answers the display's events.
  bool press_on_display(const std::vector<std::string>& keys) {
    std::vector<std::string> arguments = {"xdotool", "search", "--sync", "--name", "pc_keys_on_display",
                                          "windowfocus", "--sync", "key", "--delay", "50"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    uint32_t id = 0;
    if (!platform::start_process("xdotool", arguments, nullptr, &id)) return false;
    int exit_code = -1;
    bool ended = pump_until([&] { return platform::wait_process(id, false, &exit_code) != 0; }, 10000);
    pump_for(300);
    return ended && exit_code == 0;
  }
};

TEST_F(PageKeysOnDisplay, RealKeyPressesMoveTheCaret) {
  ASSERT_EQ(view->set_caret_position(5, 1, 0), 0);
  SetFocus(window);
  struct {
    std::vector<std::string> keys;
    int caret_x;
    int sel_mode;
  } presses[] = {
      {{"Right", "Right"}, 7, 0},
      {{"End"}, 13, 0},
      {{"Home"}, 3, 0},
      {{"shift+Right", "shift+Right"}, 5, 1},
  };
  for (const auto& p : presses) {
    ASSERT_TRUE(press_on_display(p.keys)) << p.keys.front();
    EXPECT_EQ(view->status.caret_x, p.caret_x) << p.keys.front();
    EXPECT_EQ(view->status.sel_mode, p.sel_mode) << p.keys.front();
  }
  EXPECT_EQ(view->sm[0].start_column, 3);
  EXPECT_EQ(view->sm[0].end_column, 5);
}

}  // namespace
