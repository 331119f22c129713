// Key tips as the frame routes them, over a ribbon of four tabs (the third
// hidden) whose first tab has two tools: Alt enters, Tab wraps over the
// visible tabs and tells the program (10102), letters choose tabs and tools,
// Escape steps back, an unknown letter beeps.
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/key_tips.h"
#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "Platform/key_state.h"

namespace {

using frame_jig::FrameTest;
using namespace win;

const char letters[] = {'H', 'I', 'X', 'V'};
int beeps = 0;
std::vector<LPARAM>& chosen() {
  static std::vector<LPARAM> list;
  return list;
}
std::vector<int>& run() {
  static std::vector<int> list;
  return list;
}

LRESULT program(fw_message_s* m) {
  if (LOWORD(m->wparam) == FW_COMMAND_RIBBON_CHOSEN) chosen().push_back(m->lparam);
  else run().push_back(LOWORD(m->wparam));
  return 0;
}

ribbon_keys_s ribbon() {
  ribbon_keys_s k{};
  k.tab_count = [] { return 4; };
  k.tab_visible = [](int tab) { return tab != 2; };
  k.tab_letter = [](int tab) { return letters[tab]; };
  k.tab_id = [](int tab) { return 100 + tab; };
  k.selected_tab = [] { return 0; };
  k.show_tips = [](int, int) {};
  k.tool_count = [](int tab) { return tab == 0 ? 2 : 0; };
  k.highlight_tool = [](int, int) {};
  k.tool_command = [](int tab, int tool) { return tab == 0 ? (tool == 0 ? 11302 : -1) : -1; };
  k.match_tools = [](int tab, const char* typed, int* command) {
    std::string t(typed);
    if (tab != 0) return RK_NO_MATCH;
    if (t == "S") return RK_PARTIAL;
    if (t == "SA") {
      *command = 11344;
      return RK_FULL;
    }
    return RK_NO_MATCH;
  };
  return k;
}

class KeyTipTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    key_tips::install(ribbon());
    key_tips::set_beeper([] { beeps++; });
    beeps = 0;
    chosen().clear();
    run().clear();
    description.command_callback = program;
    window = make_frame(1 | FW_RIBBON);
    ASSERT_NE(window, nullptr);
    frame_jig::pump();
    chosen().clear();
    run().clear();
  }
  void TearDown() override {
    key_tips::leave(window);
    key_tips::install({});
    key_tips::set_beeper(nullptr);
    platform::release_all_keys();
    FrameTest::TearDown();
  }
  void alt(char character = 0) { SendMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, character); }
  void press(int vk) { SendMessageA(window, WM_KEYDOWN, static_cast<WPARAM>(vk), 0); }
  HWND window = nullptr;
};

TEST_F(KeyTipTest, AltEntersAndLeaves) {
  alt();
  EXPECT_TRUE(key_tips::active());
  EXPECT_TRUE(key_tips::typed().empty());
  alt();
  EXPECT_FALSE(key_tips::active());
  alt();
  press(VK_ESCAPE);  // an empty buffer: Escape leaves
  EXPECT_FALSE(key_tips::active());
}

TEST_F(KeyTipTest, TabWrapsOverVisibleTabsAndTellsTheProgram) {
  alt();
  const std::vector<int> keys = {VK_TAB, VK_TAB, VK_TAB, VK_TAB};
  for (int k : keys) press(k);
  frame_jig::pump();
  // 0, 1, 3 (2 is hidden), then back to 0.
  EXPECT_EQ(chosen(), (std::vector<LPARAM>{100, 101, 103, 100}));
  EXPECT_EQ(key_tips::typed(), "H");
  platform::set_key_down(VK_SHIFT, true);
  press(VK_TAB);
  platform::set_key_down(VK_SHIFT, false);
  EXPECT_EQ(chosen().back(), 103);
  EXPECT_EQ(key_tips::typed(), "V");
}

TEST_F(KeyTipTest, LettersChooseTabsAndToolsAndEscapeStepsBack) {
  alt();
  press('Q');  // no tab has Q
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(key_tips::chosen_tab(), -1);
  EXPECT_TRUE(key_tips::active());
  press('X');  // the hidden tab's letter
  EXPECT_EQ(beeps, 2);
  press('H');
  EXPECT_EQ(key_tips::chosen_tab(), 0);
  EXPECT_EQ(chosen(), std::vector<LPARAM>{100});
  press('S');  // a partial match waits
  EXPECT_EQ(key_tips::typed(), "HS");
  press('Z');  // no match: removed again, beep
  EXPECT_EQ(key_tips::typed(), "HS");
  EXPECT_EQ(beeps, 3);
  press(VK_ESCAPE);
  EXPECT_EQ(key_tips::typed(), "H");
  press(VK_ESCAPE);  // the buffer empties: no tab chosen, the mode stays
  EXPECT_EQ(key_tips::chosen_tab(), -1);
  EXPECT_TRUE(key_tips::active());
  press('H');
  press('S');
  press('A');  // a full match runs the command and leaves
  frame_jig::pump();
  EXPECT_FALSE(key_tips::active());
  EXPECT_EQ(run(), std::vector<int>{11344});
}

TEST_F(KeyTipTest, AltWithALetterChoosesAtOnce) {
  alt('i');
  EXPECT_TRUE(key_tips::active());
  EXPECT_EQ(key_tips::chosen_tab(), 1);
  alt('q');  // leaves the mode after the beep
  alt();
  alt('q');
  EXPECT_FALSE(key_tips::active());
  EXPECT_GE(beeps, 1);
}

TEST_F(KeyTipTest, EnterRunsTheHighlightedTool) {
  alt();
  press(VK_DOWN);
  EXPECT_EQ(key_tips::level(), 1);
  EXPECT_EQ(key_tips::typed(), "H");
  press(VK_RIGHT);  // the second tool is disabled
  press(VK_RETURN);
  EXPECT_EQ(beeps, 1);
  press(VK_LEFT);
  press(VK_RETURN);
  frame_jig::pump();
  EXPECT_EQ(run(), std::vector<int>{11302});
  EXPECT_FALSE(key_tips::active());
}

TEST_F(KeyTipTest, FocusLossLeaves) {
  alt();
  SendMessageA(window, WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(key_tips::active());
}

TEST(KeyTipsWithoutRibbon, TheFrameDoesNotRoute) {
  frame_window_s f{};
  f.flags = 1;
  LRESULT answer = 0;
  EXPECT_FALSE(key_tips::route(&f, nullptr, WM_SYSCOMMAND, SC_KEYMENU, 0, &answer));
}

}  // namespace
