// Presses, clicks and drags of the left button and the wheel, posted
// offscreen with the layer's double-click time and distance and a fixed
// clock: click counting, the file types' double clicks, Shift and Alt
// presses, drag selection with its automatic scrolling, and the wheel.
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/TextEdit/input/tests/tv_input_test_support.h"
#include "FrameWork/TextEdit/input/tv_input.h"

using namespace win;
using tv_input_test::InputFixture;

namespace {

// The recorder lambda captures nothing, so it reaches the list of names through this function.
std::vector<std::string>& recorded() {
  static std::vector<std::string> names;
  return names;
}

class TextViewClicks : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it is checked here
    // before the window and view are used.
    if (HasFatalFailure()) return;
    SetFocus(window);
    view->edit_flags &= ~TVE_SHOW_GUIDES;
    // The clock stands at 100000 ms until later or a test moves it, so the click counts do not
    // depend on how fast the test runs.
    platform::seam_fix(100000, nullptr, 1);
    recorded().clear();
    tv_input::set_operation_recorder([](text_view*, const char* name) { recorded().emplace_back(name); });
  }
  void TearDown() override {
    // The recorder is set through a static call and would stay in place after this fixture, so it
    // is taken out before the base is torn down.
    tv_input::set_operation_recorder(nullptr);
    InputFixture::TearDown();
  }
  void click(int column, int row, std::vector<int> held = {}) {
    paint();
    const POINT p = cell_point(column, row);
    // Posted first: a press on the selection starts a drag that ends there.
    post_up(p.x, p.y);
    press(p.x, p.y, held);
    pump();
  }
  // Moves the fixed clock on from its present value, so successive calls add up.
  void later(uint64_t ms) { platform::seam_fix(platform::seam_tick_count_ms() + ms, nullptr, 1); }
};

TEST_F(TextViewClicks, FourPressesWordSentenceBlockAndAFifthNothing) {
  load({"One two. Three four five.", "second line", "", "next block"});
  std::vector<std::vector<int>> areas;
  for (int i = 0; i < 5; ++i) {
    click(16, 0);
    areas.push_back(view->select_mode == EDO_NOT_SELECTED ? std::vector<int>{} : area_of());
    if (i == 0) EXPECT_EQ(caret(), std::make_pair(16, 0)) << "the first press places the caret";
    // The clock moves only 50 ms between presses, which keeps all five in one sequence.
    later(50);
  }
  EXPECT_EQ(areas[0], std::vector<int>{});
  EXPECT_EQ(areas[1], (std::vector<int>{0, 15, 0, 19}));
  EXPECT_EQ(areas[2], (std::vector<int>{0, 9, 0, 25}));
  EXPECT_EQ(areas[3], (std::vector<int>{0, 0, 3, 0}));
  EXPECT_EQ(areas[4], areas[3]) << "a fifth press does nothing";
  // The fifth press is still counted, although the selection stays that of the fourth.
  EXPECT_EQ(view->click_count, 5);
}

TEST_F(TextViewClicks, RepeatsNeedTheDoubleClickTimeAndDistance) {
  // The limits come from the system calls and the rows are built around them: a wait of exactly
  // the double-click time still counts as a repeat, one millisecond more does not, and the same
  // goes for the width and one pixel more.
  const int time = static_cast<int>(GetDoubleClickTime());
  const int width = GetSystemMetrics(SM_CXDOUBLECLK), height = GetSystemMetrics(SM_CYDOUBLECLK);
  ASSERT_GT(time, 0);
  struct row {
    const char* what;
    int wait, dx, dy;
    int count;
  } rows[] = {
      {"within time and distance", time, 0, 0, 2},
      {"just too late", time + 1, 0, 0, 1},
      {"at the width", 1, width, 0, 2},
      {"past the width", 1, width + 1, 0, 1},
      {"past the height", 1, 0, height + 1, 1},
  };
  load({"alpha beta gamma delta epsilon zeta eta theta"});
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // Ten seconds end the sequence of the row before, so the first press of each row counts as 1.
    later(10000);
    paint();
    const POINT p = cell_point(8, 0);
    post_up(p.x, p.y);
    press(p.x, p.y);
    pump();
    later(static_cast<uint64_t>(r.wait));
    post_up(p.x, p.y);
    press(p.x + r.dx, p.y + r.dy);
    pump();
    EXPECT_EQ(view->click_count, r.count);
  }
}

TEST_F(TextViewClicks, PressesPastTheLineEndAreNeverCounted) {
  load({"ab", "abcdef"});
  // Both presses fall at column 10 of a two-character line with no time between them, so only the
  // place past the line's end keeps them from making a double click.
  click(10, 0);
  click(10, 0);
  EXPECT_EQ(view->select_mode, EDO_NOT_SELECTED);
  EXPECT_EQ(caret(), std::make_pair(2, 0)) << "cut to the line's end";
  EXPECT_EQ(view->click_count, 0);
  click(3, 1);
  EXPECT_EQ(view->click_count, 1) << "the next press on text starts a sequence";
}

TEST_F(TextViewClicks, DoubleClicksByFileType) {
  struct row {
    const char* what;
    uint32_t file_type;
    std::string line;
    int column;
    const char* operation;  // recorded, or "" when a word is selected
    std::vector<int> area;
  } rows[] = {
      {"a word in text", FT_TEXT, "if ($a < $b) x", 10, "", {0, 9, 0, 11}},
      {"a PHP variable compared with less-than", FT_PHP, "if ($a < $b) x", 10, "", {0, 9, 0, 11}},
      // Inside a tag the element's properties are asked for; end tags are
      // taken here, for which no properties dialog opens.
      {"inside an end tag of PHP", FT_PHP, "<a href=x>y</a>", 13, "html_item_props_block", {}},
      {"inside an HTML end tag", FT_HTML, "<p class=\"x\">text</p>", 19, "html_item_props_block", {}},
      {"text between HTML tags", FT_HTML, "<p class=\"x\">text</p>", 15, "", {0, 13, 0, 17}},
      {"a style sheet word", FT_CSS, "p { color: red }", 5, "css_declaration_at_caret", {0, 4, 0, 9}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    load({r.line});
    // The type is set on the document that load leaves in the view, so this has to come after the
    // load.
    view->document->file_type = r.file_type;
    recorded().clear();
    later(10000);
    click(r.column, 0);
    click(r.column, 0);
    EXPECT_EQ(recorded(), r.operation[0] ? std::vector<std::string>{r.operation} : std::vector<std::string>{});
    // Rows with an empty area check the recorded operation alone. The style sheet row has both:
    // its operation is recorded and "color", columns 4 to 9, is selected.
    if (!r.area.empty()) {
      ASSERT_EQ(view->select_mode, EDO_LINEAR_SELECT);
      EXPECT_EQ(area_of(), r.area);
      // area_of lists the line before the column while caret gives the column first, hence index 3
      // before index 2.
      EXPECT_EQ(caret(), std::make_pair(r.area[3], r.area[2])) << "the caret goes to the word's end";
    }
  }
}

TEST_F(TextViewClicks, HooksAndActivationTakeThePress) {
  load({"alpha beta", "gamma"});
  // A press on a window without the focus only gives it the focus.
  SetFocus(nullptr);
  click(3, 1);
  EXPECT_EQ(GetFocus(), window);
  EXPECT_EQ(caret(), std::make_pair(0, 0));
  // The first-click hook consumes a press; the repeated-click hook hears
  // the count.
  static int counts[2];
  counts[0] = counts[1] = 0;
  using first = int (*)(wm_packet_s*, mapped_data*, int, int);
  using repeated = int (*)(wm_packet_s*, mapped_data*, int, int, int);
  // Answering 0 takes the press away from the view; the repeated-click hook below answers -1,
  // which leaves the press to it.
  const first take = [](wm_packet_s*, mapped_data*, int, int) { return ++counts[0], 0; };
  const repeated hear = [](wm_packet_s*, mapped_data*, int, int, int count) { return counts[1] = count, -1; };
  // The wParam picks the hook, 1 for the first click and 2 for the repeated one, and the function
  // pointer travels in the lParam. Sending 0 at the end of the test takes them out again.
  SendMessageA(window, 2720, 1, reinterpret_cast<LPARAM>(take));
  SendMessageA(window, 2720, 2, reinterpret_cast<LPARAM>(hear));
  later(1000);
  click(3, 1);
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(caret(), std::make_pair(0, 0)) << "consumed";
  click(3, 1);
  EXPECT_EQ(counts[1], 2);
  EXPECT_EQ(view->select_mode, EDO_LINEAR_SELECT) << "a hook answering below 0 leaves the double click";
  SendMessageA(window, 2720, 1, 0);
  SendMessageA(window, 2720, 2, 0);
}

TEST_F(TextViewClicks, ShiftAndAltPressesExtendTheSelection) {
  load({"abcdefgh", "ab", "abcdefgh"});
  click(2, 0);
  click(5, 2, {VK_SHIFT});
  ASSERT_EQ(view->select_mode, EDO_LINEAR_SELECT);
  EXPECT_EQ(area_of(), (std::vector<int>{0, 2, 2, 5}));
  click(6, 1, {VK_SHIFT, VK_MENU});
  ASSERT_EQ(view->select_mode, EDO_BLOCK_SELECT) << "Alt turns it into a block";
  EXPECT_EQ(area_of(), (std::vector<int>{0, 2, 1, 6})) << "a block may pass a short line's end";
  click(2, 0, {VK_SHIFT});
  EXPECT_EQ(view->select_mode, EDO_NOT_SELECTED) << "a press on the anchor drops it";
  later(1000);
  click(4, 0);
  click(1, 2, {VK_SHIFT, VK_MENU});
  ASSERT_EQ(view->select_mode, EDO_BLOCK_SELECT);
  EXPECT_EQ(area_of(), (std::vector<int>{0, 1, 2, 4}));
  later(1000);
  click(7, 2);
  EXPECT_EQ(view->select_mode, EDO_NOT_SELECTED) << "a plain press drops the selection";
  EXPECT_EQ(caret(), std::make_pair(7, 2));
}

TEST_F(TextViewClicks, AltDragMakesABlockAndItsReleaseALinearSelection) {
  struct row {
    const char* what;
    bool release_alt;
    int mode;
    std::vector<int> area;
  } rows[] = {
      {"Alt held to the end", false, EDO_BLOCK_SELECT, {0, 1, 1, 6}},
      {"Alt released before the end", true, EDO_LINEAR_SELECT, {0, 1, 1, 2}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    load({"abcdefgh", "ab", "abcdefgh"});
    later(1000);
    click(1, 0);
    const POINT from = cell_point(1, 0), to = cell_point(6, 1);
    set_key_state(VK_MENU, true);
    // The whole drag is queued before press_move starts it, since the press works through the
    // waiting messages up to the release of the button.
    post_move(from.x + 10, from.y);
    post_move(to.x, to.y);
    if (r.release_alt) post_modifier(VK_MENU, false);
    // One pixel further, so that the drag sees a movement after Alt has gone up. The selection is
    // then linear, and its column 6 is cut to 2, the end of "ab".
    post_move(to.x, to.y + 1);
    post_up(to.x, to.y + 1);
    // Set by hand so that the check at the end of the row can show that the drag clears it.
    view->window_flags |= TVW_BUTTON_HELD;
    press_move(from.x, from.y);
    set_key_state(VK_MENU, false);
    EXPECT_EQ(view->select_mode, r.mode);
    EXPECT_EQ(area_of(), r.area);
    EXPECT_FALSE(view->window_flags & TVW_BUTTON_HELD);
  }
}

TEST_F(TextViewClicks, DragBelowTheWindowScrollsFasterOnTheClock) {
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) lines.push_back("line " + std::to_string(i));
  load(lines);
  click(1, 0);
  const POINT from = cell_point(1, 0);
  const int below = view->client_height + 100;
  platform::seam_fix(5000, nullptr, 1);
  post_move(from.x, below);  // fast scrolling starts at 5000
  struct tick {
    uint64_t at;
    // The step depends on the time since 5000: 1 line up to 1500 ms, 6 lines up to 3000 ms and 12
    // after that. The pairs 6500 and 6501, 8000 and 8001 stand on either side of the changes, and
    // the six ticks add up to 38 lines.
    int step;
  } ticks[] = {{5016, 1}, {6500, 1}, {6501, 6}, {8000, 6}, {8001, 12}, {8017, 12}};
  int top = 0;
  for (const tick& t : ticks) {
    // The clock change is queued just ahead of its timer message, so each timer is handled at its
    // own time and not at the last one set.
    post_clock(t.at);
    post_timer();
    top += t.step;
  }
  post_up(from.x, below);
  view->window_flags |= TVW_BUTTON_HELD;
  press_move(from.x, from.y);
  EXPECT_EQ(view->view_area.top_line, top);
  ASSERT_EQ(view->select_mode, EDO_LINEAR_SELECT);
  // The index of the last row that fits whole: a height of 205 with lines of 20 gives 185 / 20 =
  // 9, the tenth row. The pointer is 100 pixels below the window, but the selection ends on this
  // row.
  const int last_row = (view->client_height - view->line_height) / view->line_height;
  EXPECT_EQ(area_of()[2], top + last_row) << "the selection follows to the pointer's row";
}

TEST_F(TextViewClicks, HandDragMovesTheView) {
  std::vector<std::string> lines;
  for (int i = 0; i < 100; ++i) lines.push_back(std::string(200, 'a' + i % 26));
  load(lines);
  view->view_area.top_line = 20;
  view->view_area.left_column = 30;
  const POINT from = cell_point(20, 10);
  press(from.x, from.y, {VK_CONTROL, VK_MENU});
  EXPECT_EQ(cursor_shape(GetCursor()), static_cast<uintptr_t>(IDC_HAND));
  // The text follows the pointer: five columns to the left raise the left column from 30 to 35,
  // and three lines down lower the top line from 20 to 17.
  post_move(from.x - 5 * view->char_width, from.y + 3 * view->line_height);
  post_move(from.x - 5 * view->char_width, 9999);  // outside: ignored
  post_up(from.x, from.y);
  set_key_state(VK_CONTROL, true);
  set_key_state(VK_MENU, true);
  press_move(from.x, from.y);
  set_key_state(VK_CONTROL, false);
  set_key_state(VK_MENU, false);
  EXPECT_EQ(view->view_area.left_column, 35);
  EXPECT_EQ(view->view_area.top_line, 17);
}

TEST_F(TextViewClicks, WheelScrollsAndZoomsOnFullNotches) {
  std::vector<std::string> lines;
  for (int i = 0; i < 200; ++i) lines.push_back(std::string(300, 'x'));
  load(lines);
  // Both depend on the window's size and font, so the expected half pages are worked out from the
  // view and not written as numbers.
  const int page = view->visible_lines, width = view->visible_columns;
  struct row {
    const char* what;
    int delta;
    std::vector<int> held;
    // A notch of 120 moves 4 lines or columns, so 30 is the least that moves one and 29 moves
    // nothing. With Ctrl the move is half a page or half the width, for one notch as for the
    // largest delta.
    int top, left;
    std::vector<std::string> operations;
  } rows[] = {
      {"a notch up", 120, {}, 46, 50, {}},
      {"a notch down", -120, {}, 54, 50, {}},
      {"half a notch", -60, {}, 52, 50, {}},
      {"a quarter", -30, {}, 51, 50, {}},
      {"too little", -29, {}, 50, 50, {}},
      {"Ctrl: half a page", -120, {VK_CONTROL}, 50 + page / 2, 50, {}},
      {"Shift: columns", -120, {VK_SHIFT}, 50, 54, {}},
      {"the largest delta up stops at the start", 32767, {VK_CONTROL}, 50 - page / 2, 50, {}},
      {"the most negative delta", -32768, {VK_SHIFT, VK_CONTROL}, 50, 50 + width / 2, {}},
      {"Ctrl+Alt a notch zooms in", 120, {VK_CONTROL, VK_MENU}, 50, 50, {"view_zoom_up"}},
      {"Ctrl+Alt a notch back zooms out", -120, {VK_CONTROL, VK_MENU}, 50, 50, {"view_zoom_down"}},
      {"Ctrl+Alt short of a notch", 119, {VK_CONTROL, VK_MENU}, 50, 50, {}},
      {"Ctrl+Alt short of a notch back", -119, {VK_CONTROL, VK_MENU}, 50, 50, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // Starting from 50 in both directions leaves room to scroll either way and keeps a row free of
    // the one before.
    view->view_area.top_line = 50;
    view->view_area.left_column = 50;
    recorded().clear();
    for (int h : r.held) set_key_state(h, true);
    // The delta travels in the high word as 16 bits, to be read back with its sign; -32768 and
    // 32767 are the ends of that range.
    SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, r.delta), 0);
    for (int h : r.held) set_key_state(h, false);
    EXPECT_EQ(view->view_area.top_line, r.top);
    EXPECT_EQ(view->view_area.left_column, r.left);
    EXPECT_EQ(recorded(), r.operations);
  }
  view->view_area.top_line = 2;
  SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(view->view_area.top_line, 0) << "never above the first line";
}

}  // namespace
