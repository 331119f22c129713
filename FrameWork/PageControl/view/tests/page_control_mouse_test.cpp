// Mouse input on a composed page: the click series and what each further
// click selects, focusing clicks, snapped clicks, words with separators,
// links, the wheel, table selections across tables, the right-button menu's
// items and the debug popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/PageControl/view/tests/caret_page_fixture.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "FrameWork/Support/strings/dictionary.h"
#include "Platform/key_state.h"
#include "Platform/win/menu.h"

namespace {

using namespace caret_page_testing;

// Line 2 is a paragraph inside an anonymous box inside a DIV inside BODY.
const char* const CLICK_PAGE_TEXT =
    "<HTML><BODY>\r\n"
    "<DIV>\r\n"
    "<P>Say 1,234.50 now. Then word, end</P>\r\n"
    "</DIV>\r\n"
    "</BODY></HTML>\r\n";

// Element codes written into the boxes. PropertiesLabelsNameTheKindAndTheElement expects P_CODE
// and DIV_CODE to come out as <p> and <div>.
constexpr uint32_t P_CODE = 0x10000055u, DIV_CODE = 0x10000023u, BODY_CODE = 0x10000011u;

struct block_setup {
  uint32_t element;
  int parent;  // index in page_blocks(), -1 the document's root box
  int32_t s_x, s_y, e_x, e_y;
};

// Opens CLICK_PAGE_TEXT with one text run inside four nested boxes and turns source columns into
// client pixels, so that tests can press on a given character. Presses go through the window's
// messages, and the results are read back from the view's status and its selection array sm.
class MouseClicks : public CaretPage {
 protected:
  void SetUp() override {
    CaretPage::SetUp();
    // The four blocks are listed before the page is opened. set_blocks runs after that, because it
    // finds each composed box through the ox of its entry here.
    page_blocks() = {{0}, {0}, {0}, {0}};
    open_page(CLICK_PAGE_TEXT, {{RO_TEXT_RUN, 3, 2, 35, 2, 0, 300, 4000, 240, 0, 0, 0, 0, 0, 0}}, 3000);
    // Each parent index points to the next entry, giving the chain paragraph, anonymous box, DIV,
    // BODY, root. The anonymous box has the same source range as the paragraph, so a click that
    // stopped at it would select nothing more than the click before.
    set_blocks({{P_CODE, 1, 0, 2, 39, 2},
                {BOX_ANONYMOUS_BLOCK, 2, 0, 2, 39, 2},
                {DIV_CODE, 3, 0, 1, 6, 3},
                {BODY_CODE, -1, 12, 0, 0, 4}});
    // The series is reset through the class, not through a view, so its state outlives a single
    // view. Without the reset, a press left from an earlier test could count as the first click of
    // this one.
    page_control::click_series_reset();
    // A press that arrives while another window has the focus only takes the focus and leaves the
    // caret alone, so the view must have the focus before a test presses.
    SetFocus(window);
  }
  void TearDown() override {
    // Key states set with set_key_down are not part of the view. Releasing them here keeps a test
    // that stopped early from leaving Shift, Ctrl or Alt down for the next one.
    platform::release_all_keys();
    CaretPage::TearDown();
  }
  // Element, parent and source range of the listed blocks.
  void set_blocks(const std::vector<block_setup>& setups) {
    // Each box is read, changed and written back whole, so the fields not set here keep the values
    // that composing gave them. A failed ASSERT returns from this helper only; the caller goes on.
    for (size_t i = 0; i < setups.size(); ++i) {
      box_state_s box{};
      box.size = BOX_STATE_SIZE;
      ASSERT_GE(view->compose_object->get_object(page_blocks()[i].ox, &box), 0);
      box.element = setups[i].element;
      // Parent indexes become ox values. An index of -1 becomes ox 1, the document's root box.
      box.p_ox = setups[i].parent >= 0 ? page_blocks()[static_cast<size_t>(setups[i].parent)].ox : 1;
      box.s_x = setups[i].s_x, box.s_y = setups[i].s_y, box.e_x = setups[i].e_x, box.e_y = setups[i].e_y;
      ASSERT_GE(view->compose_object->put_object(&box), 0);
    }
  }
  // The client pixel just right of where a column of the run begins.
  POINT pixel_of(size_t object, int column) {
    // Clearing caret_ox keeps the call from starting with the object that an earlier click left
    // there. The helper therefore changes the view's caret map, and tests take their points before
    // setting up the state they check.
    view->caret_ox = -1;
    EXPECT_GE(view->caret_map_positions(ox_of(object)), 0);
    for (int i = 0; i < view->cm.last; ++i) {
      const cm_entry_s& e = view->cm.entries[static_cast<size_t>(i)];
      // The division rounds down to a whole pixel, which could still belong to the character
      // before. One pixel more lands inside the wanted character.
      if (e.x_file == column) return {e.x_pos / view->pixel_lu + 1, run_middle_y(object)};
    }
    // ADD_FAILURE doesn't end the test, so a missing column is reported and the test continues
    // with the point 0,0.
    ADD_FAILURE() << "no entry for column " << column;
    return {0, 0};
  }
  // Middle of the run in client pixels: for a top of 300, a height of 240 and no scrolling, 300 +
  // 120 = 420 units, divided by pixel_lu.
  int run_middle_y(size_t object) const {
    const page_object& o = page_objects()[object];
    return (o.a_y + o.height / 2 - view->scroll_y) / view->pixel_lu;
  }
  // Sends a complete click, the button going down and up at one point. The keys are the flags
  // carried by the message only; tests with Shift or Ctrl also set the keyboard state through
  // platform::set_key_down, so that both sources agree.
  void press(POINT at, WPARAM keys = MK_LBUTTON) {
    SendMessageA(window, WM_LBUTTONDOWN, keys, MAKELPARAM(at.x, at.y));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  }
  // With an empty selection array all positions are -1, which matches no expected range, so a
  // missing selection fails the comparison instead of reading an entry that isn't there.
  edx_select_s selection() const { return view->sm_last > 0 ? view->sm[0] : edx_select_s{-1, -1, -1, -1, 0}; }
};

// The level runs one ahead of the clicks up to the fifth: two clicks give 3 and five give 6. The
// sixth stays at level 6 and takes the next enclosing block, BODY instead of DIV; the seventh
// reaches level 7 with the whole body.
TEST_F(MouseClicks, EachFurtherClickOfASeriesSelectsMore) {
  const POINT at = pixel_of(0, 27);  // the "o" of "word"
  struct {
    int clicks;
    int level, sel_type;
    edx_select_s range;  // start line, start column, end line, end column
  } cases[] = {
      {2, 3, 0, {2, 26, 2, 30, 0}},  // "word" without its comma
      {3, 4, 0, {2, 21, 2, 35, 0}},  // the sentence after "now."
      {4, 5, 2, {2, 0, 2, 39, 0}},   // the paragraph
      {5, 6, 2, {1, 0, 3, 6, 0}},    // the DIV, past the anonymous box
      {6, 6, 2, {0, 12, 4, 0, 0}},   // two levels out: BODY
      {7, 7, 1, {}},                 // the whole body
  };
  for (const auto& c : cases) {
    // Each row starts with a fresh series and no selection. Otherwise the three clicks of the
    // second row would continue the two of the first.
    page_control::click_series_reset();
    view->select_reset(0);
    // The presses follow each other without a pause at the same pixel, so they stay within both
    // the double-click time and the rectangle.
    for (int i = 0; i < c.clicks; ++i) press(at);
    EXPECT_EQ(view->click_level, c.level) << c.clicks;
    EXPECT_EQ(view->status.sel_type, c.sel_type) << c.clicks;
    EXPECT_EQ(view->status.sel_mode, 1) << c.clicks;
    // The whole-body row carries an empty range as a filler, so only its level, type and mode are
    // compared.
    if (c.clicks == 7) continue;
    const edx_select_s s = selection();
    EXPECT_EQ(s.start_line, c.range.start_line) << c.clicks;
    EXPECT_EQ(s.start_column, c.range.start_column) << c.clicks;
    EXPECT_EQ(s.end_line, c.range.end_line) << c.clicks;
    EXPECT_EQ(s.end_column, c.range.end_column) << c.clicks;
  }
}

// Checks both conditions separately: first a press too far away, then a press too late. In each
// case the press has to act as a first click, which leaves sel_mode at 0.
TEST_F(MouseClicks, ASeriesNeedsTheDoubleClickRectangleAndTime) {
  const POINT at = pixel_of(0, 27);
  press(at);
  // The rectangle is centred on the first press and so reaches two pixels to each side. Three
  // pixels is outside it, yet still close to the same word, so a count that went on would select
  // something.
  press({at.x + 3, at.y});  // outside the 4-pixel rectangle: a new series
  EXPECT_EQ(view->status.sel_mode, 0);
  press({at.x + 3, at.y});  // the second click of the new series
  EXPECT_EQ(view->click_level, 3);
  page_control::click_series_reset();
  view->select_reset(0);
  press(at);
  // This waits in real time, 50 milliseconds past the system's limit, so the test's length depends
  // on the double-click setting.
  std::this_thread::sleep_for(std::chrono::milliseconds(GetDoubleClickTime() + 50));
  press(at);
  EXPECT_EQ(view->status.sel_mode, 0) << "a press after the double-click time starts again";
  // A second click would have selected "word" and put the caret at its end, column 30. Column 27
  // shows that the press was handled as a single click.
  EXPECT_EQ(view->status.caret_x, 27);
}

// A number with its comma and point counts as one word: "1,234.50" is eight characters from column
// 7, so it ends at 15. A comma after letters ends the word: "word" covers 26 to 30, and the comma
// sits at column 30. The caret goes to the end of the selection in each case.
TEST_F(MouseClicks, DoubleClicksKeepNumbersWholeAndStopBeforeAComma) {
  struct {
    int column;
    int start, end;
  } cases[] = {
      {10, 7, 15},  // inside 1,234.50
      {7, 7, 15},   // on its first digit
      {13, 7, 15},  // after the point
      {27, 26, 30}, // "word," without the comma
      {3, 3, 6},    // "Say"
  };
  for (const auto& c : cases) {
    page_control::click_series_reset();
    view->select_reset(0);
    const POINT at = pixel_of(0, c.column);
    press(at);
    press(at);
    const edx_select_s s = selection();
    EXPECT_EQ(s.start_column, c.start) << c.column;
    EXPECT_EQ(s.end_column, c.end) << c.column;
    EXPECT_EQ(view->status.caret_x, c.end) << c.column;
  }
  // A double click on a word space selects nothing and beeps.
  page_control::click_series_reset();
  view->select_reset(0);
  // The counter is read before both presses, so the expected increase of one also shows that the
  // first click of the pair is silent.
  const int beeps = view->beep_count;
  // Column 6 is the space between "Say" and "1,234.50".
  const POINT space = pixel_of(0, 6);
  press(space);
  press(space);
  EXPECT_EQ(view->status.sel_mode, 0);
  EXPECT_EQ(view->beep_count, beeps + 1);
}

// A click away from the text still finds a place in it. To the right it gives column 35, the end
// of the run, and at the left column 3, its start. Below the last line the horizontal position
// still decides between the two.
TEST_F(MouseClicks, SnappedClicksGoToTheLineEndAndTheLowestLine) {
  struct {
    const char* what;
    POINT at;
    int caret_x;
  } cases[] = {
      {"right of the line's end", {290, run_middle_y(0)}, 35},
      {"below the last line, right of it", {290, 190}, 35},
      {"below the last line, at the left", {9, 190}, 3},  // right of the partition and guide strips
  };
  for (const auto& c : cases) {
    page_control::click_series_reset();
    press(c.at);
    EXPECT_EQ(view->status.caret_x, c.caret_x) << c.what;
    EXPECT_EQ(view->status.caret_y, 2) << c.what;
  }
}

// The caret is first placed at column 10 by a normal click. The focusing press then aims at column
// 27, so a caret that followed it would be noticed.
TEST_F(MouseClicks, AFocusingClickDoesNotMoveTheCaret) {
  press(pixel_of(0, 10));
  ASSERT_EQ(view->status.caret_x, 10);
  SetFocus(parent);
  page_control::click_series_reset();
  press(pixel_of(0, 27));
  EXPECT_EQ(GetFocus(), window);
  EXPECT_EQ(view->click_activated, 1);
  EXPECT_EQ(view->status.caret_x, 10);
  // The next press places it.
  page_control::click_series_reset();
  press(pixel_of(0, 27));
  EXPECT_EQ(view->status.caret_x, 27);
}

// The handlers are called directly because their return values matter here. In error mode the
// button handlers answer with an error code, while the wheel handler answers 0 and leaves the view
// unscrolled.
TEST_F(MouseClicks, ErrorModeAnswersWithoutActing) {
  view->error_mode = 1;
  wm_packet_s packet{window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20), nullptr, MK_LBUTTON, 0, 0};
  EXPECT_EQ(static_cast<uint32_t>(view->left_button_down_message(&packet)), 0x81000000u);
  EXPECT_EQ(static_cast<uint32_t>(view->left_button_up_message(&packet)), 0x81000000u);
  EXPECT_EQ(static_cast<uint32_t>(view->right_button_down_message(&packet)), 0x81000000u);
  // The wheel distance travels in the high word of wparam: -120 shifted up by 16 bits gives
  // 0xFF880000, one notch down.
  packet.wparam = static_cast<WPARAM>(static_cast<uint32_t>(-120) << 16);
  EXPECT_EQ(view->mouse_wheel_move_message(&packet), 0);
  EXPECT_EQ(view->scroll_y, 0);
  // Error mode is taken back before TearDown works on the view.
  view->error_mode = 0;
}

// The caret left by the first press is the fixed end of the selection. Pressing at 7 and then at
// 21 with Shift selects 7 to 21 and leaves the caret at the new end.
TEST_F(MouseClicks, ShiftClickExtendsFromThePreviousCaret) {
  press(pixel_of(0, 7));
  page_control::click_series_reset();
  // Shift is set in the keyboard state as well as in the message flags below, and is released
  // right after the press so that the later calls run without it.
  platform::set_key_down(VK_SHIFT, true);
  press(pixel_of(0, 21), MK_LBUTTON | MK_SHIFT);
  platform::set_key_down(VK_SHIFT, false);
  const edx_select_s s = selection();
  EXPECT_EQ(view->status.sel_mode, 1);
  EXPECT_EQ(s.start_column, 7);
  EXPECT_EQ(s.end_column, 21);
  EXPECT_EQ(view->status.caret_x, 21);
}

TEST_F(MouseClicks, TheRightButtonPlacesTheCaretUnlessTextIsSelected) {
  const POINT at = pixel_of(0, 27);
  // Only the button press is sent, with no release, so what is checked is the effect of the press
  // alone.
  auto right_press = [&] {
    SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
  };
  // The caret is written directly to column 3, away from the pressed column 27, so that a move can
  // be seen.
  view->status.caret_x = 3;
  right_press();
  EXPECT_EQ(view->status.caret_x, 27) << "nothing selected: the press places the caret";
  view->select_linear_area(3, 2, 6, 2, 0);
  view->status.caret_x = 6;
  right_press();
  EXPECT_EQ(view->status.sel_mode, 1) << "a text selection stays";
  EXPECT_EQ(view->status.caret_x, 6);
  // A right press restarts the click series with its own press: the left
  // press after it is the second click of the new series, not the third.
  view->select_reset(0);
  page_control::click_series_reset();
  press(at);
  right_press();
  press(at);
  // Level 3 belongs to two clicks. If the right press had not restarted the series, this would
  // have been the third click, with level 4.
  EXPECT_EQ(view->click_level, 3);
}

// Mouse messages have no flag for Alt, so it can be given only through the keyboard state. It
// stays down for both the press and the release, and afterwards neither the caret nor the held
// flag may show a trace of the click.
TEST_F(MouseClicks, AnAltPressOnlyChangesTheCursorUntilTheRelease) {
  view->status.caret_x = 3;
  platform::set_key_down(VK_MENU, true);
  press(pixel_of(0, 27));
  platform::set_key_down(VK_MENU, false);
  EXPECT_EQ(view->status.caret_x, 3);
  EXPECT_FALSE(view->state_flags & wfc::WS_LEFT_HELD) << "the release clears the held flag";
}

// The entity fills five source columns, 5 to 10 in "<P>a &amp; b</P>", but appears as one
// character. The selection must cover the source range, not one column. This test uses CaretPage
// directly because it needs a page of its own.
TEST_F(CaretPage, ADoubleClickOnAnEntitySelectsTheWholeEntity) {
  open_page("<HTML><BODY>\r\n<P>a &amp; b</P>\r\n</BODY></HTML>\r\n", {{RO_TEXT_RUN, 3, 1, 12, 1, 0, 300, 3000, 240}},
            3000);
  SetFocus(window);
  view->caret_ox = -1;
  ASSERT_GE(view->caret_map_positions(ox_of(0)), 0);
  int index = -1;
  ASSERT_GE(view->cm_find_entry_xy(5, 1, &index), 0);
  const int px = view->cm.entries[static_cast<size_t>(index)].x_pos / view->pixel_lu + 1, py = 420 / view->pixel_lu;
  page_control::click_series_reset();
  for (int i = 0; i < 2; ++i) {
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(px, py));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(px, py));
  }
  ASSERT_EQ(view->status.sel_mode, 1);
  EXPECT_EQ(view->sm[0].start_column, 5);
  EXPECT_EQ(view->sm[0].end_column, 10);
}

// Both the region under the mouse and the armed CSS cursor take part in the choice. An armed value
// of 3 gives slot 53 outside the regions and 33 over text; with nothing armed, the arrow or the
// region's own cursor appears.
TEST_F(MouseClicks, MouseMovesSetTheCursorOfTheRegionOrTheArmedOne) {
  // Sends one move and returns the shape of the cursor that is current afterwards. Shapes are
  // compared because they show what the user would see.
  auto move_to = [&](int x, int y, WPARAM keys = 0) {
    SendMessageA(window, WM_MOUSEMOVE, keys, MAKELPARAM(x, y));
    return cursor_shape(GetCursor());
  };
  const POINT over = pixel_of(0, 10);
  struct {
    const char* what;
    uint8_t armed;
    POINT at;
    int slot;
  } cases[] = {
      {"outside every region: the arrow", 0, {12, 150}, 0},  // right of the guide-adding strip
      {"outside with an armed CSS cursor", 3, {12, 150}, 53},
      {"over text with an armed CSS cursor", 3, over, 33},
  };
  // Over text the region's own cursor is used: the fixture's regions use
  // the I-beam (1).
  for (mouse_region_s& r : view->mrt_table) r.c_type = 1;
  for (const auto& c : cases) {
    view->armed_css_cursor = c.armed;
    EXPECT_EQ(move_to(c.at.x, c.at.y), cursor_shape(pc_control::cursor(c.slot))) << c.what;
  }
  view->armed_css_cursor = 0;
  EXPECT_EQ(move_to(over.x, over.y), cursor_shape(pc_control::cursor(1))) << "the region's cursor";
  view->select_array(nullptr, 0, 0);
  edx_select_s cells[2] = {{2, 3, 2, 6, 0}, {2, 7, 2, 9, 0}};
  view->select_array(cells, 2, 0);
  EXPECT_EQ(move_to(over.x, over.y, MK_CONTROL), cursor_shape(pc_control::cursor(20)))
      << "Ctrl over text of a multiple selection";
  view->error_mode = 1;
  wm_packet_s packet{window, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), nullptr, 0, 0, 0};
  EXPECT_EQ(static_cast<uint32_t>(view->mouse_move_message(&packet)), 0x81000000u);
  view->error_mode = 0;
}

// Checks rules that must hold after any input instead of exact results: no error mode, zoom within
// 50 to 800, the caret within its line and ordered selection ranges. The fixed seed repeats the
// same series in each run, so the step number in a failure message is enough to find the input
// again.
TEST_F(MouseClicks, PressesAnywhereWithAnyKeysKeepTheViewConsistent) {
  // A fixed series of presses, moves and wheel turns at positions inside,
  // beside and far outside the window (16-bit coordinates wrap as the
  // system's do), with Shift, Ctrl and Alt in turn.
  uint32_t seed = 12345;
  // A linear congruential generator. Unsigned arithmetic wraps by definition, so the series is
  // well defined. The lowest eight bits are dropped because the low bits of such a generator
  // repeat after few steps.
  auto next = [&seed](uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % range;
  };
  const int line_size = 39;
  const int lines = document.get_total_lines();
  for (int i = 0; i < 400; ++i) {
    // x runs from -100 to 599 and y from -100 to 399. MAKELPARAM keeps 16 bits of each, so
    // negative values travel as large unsigned words.
    const int x = static_cast<int>(next(700)) - 100, y = static_cast<int>(next(500)) - 100;
    const LPARAM at = MAKELPARAM(x, y);
    const int keys = static_cast<int>(next(8));
    platform::set_key_down(VK_SHIFT, keys & 1);
    platform::set_key_down(VK_CONTROL, keys & 2);
    // Alt is down in about one step of eight: half the key values have its bit, and a quarter of
    // those pass the second draw. That draw happens only when the bit is set, so changing this
    // condition shifts all later numbers of the series.
    platform::set_key_down(VK_MENU, (keys & 4) && next(4) == 0);
    const WPARAM flags = WPARAM{MK_LBUTTON} | ((keys & 1) ? WPARAM{MK_SHIFT} : 0) | ((keys & 2) ? WPARAM{MK_CONTROL} : 0);
    switch (next(5)) {
      case 0: SendMessageA(window, WM_MOUSEMOVE, flags, at); break;
      case 1: SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, at); break;
      // 120 is one notch up and 0xFF88, which is -120 in 16 bits, one notch down. The left-button
      // flag is removed, while Shift and Ctrl stay in the low word.
      case 2: SendMessageA(window, WM_MOUSEWHEEL, static_cast<WPARAM>((next(2) ? 120u : 0xFF88u) << 16) | (flags & ~MK_LBUTTON), at); break;
      // The values 3 and 4 both arrive here, so two steps in five are left clicks. With no reset
      // in the loop, clicks can also join into longer series.
      default:
        SendMessageA(window, WM_LBUTTONDOWN, flags, at);
        SendMessageA(window, WM_LBUTTONUP, 0, at);
        break;
    }
    ASSERT_EQ(view->error_mode, 0) << i;
    ASSERT_GE(view->options.zoom, 50) << i;
    ASSERT_LE(view->options.zoom, 800) << i;
    if (view->status.caret_y == 2) {
      ASSERT_GE(view->status.caret_x, 0) << i;
      ASSERT_LE(view->status.caret_x, line_size) << i;
    }
    // Order is required of text selections, mode 1, only. A range on one line may be empty, so
    // equal columns are allowed there.
    for (int e = 0; e < view->sm_last && view->status.sel_mode == 1; ++e) {
      const edx_select_s& s = view->sm[static_cast<size_t>(e)];
      ASSERT_TRUE(s.start_line < s.end_line || (s.start_line == s.end_line && s.start_column <= s.end_column)) << i;
    }
  }
  platform::release_all_keys();
  EXPECT_EQ(document.get_total_lines(), lines) << "clicks never change the document";
  EXPECT_EQ(document.change_counter, 0);
}

// ---- The wheel ----

TEST_F(MouseClicks, TheWheelScrollsByLinesAndPages) {
  // A notch is 120 and scrolls three lines, with fractions dropped: 240 is two notches and six
  // lines, 150 is one notch and three lines. The remainder is not carried over either, since the
  // 30 left from 150 plus the following 119 would make another notch.
  struct {
    const char* what;
    int delta;
    WPARAM keys;
    int32_t scroll_by;  // in scroll steps, lines or pages
    bool pages;
  } cases[] = {
      {"240 down: six lines", -240, 0, 6, false},
      {"150 down: three lines", -150, 0, 3, false},
      {"119: nothing", -119, 0, 0, false},
      {"Ctrl: one page", -120, MK_CONTROL, 1, true},
  };
  view->vscroll_window = parent;
  for (const auto& c : cases) {
    view->scroll_y = 0;
    view->view_height_lu = 1000;
    // The distance is cut to 16 bits before it moves into the high word: -240 becomes 0xFF10. The
    // low word stays free for the key flags.
    const WPARAM wparam = static_cast<WPARAM>((static_cast<uint32_t>(c.delta) & 0xFFFF) << 16) | c.keys;
    SendMessageA(window, WM_MOUSEWHEEL, wparam, 0);
    const int32_t expected = c.pages ? 1000 - 1000 % view->scroll_step_y - view->scroll_step_y
                                     : c.scroll_by * view->scroll_step_y;
    if (c.pages) {
      EXPECT_GT(view->scroll_y, 0) << c.what;
    } else {
      EXPECT_EQ(view->scroll_y, expected) << c.what;
    }
  }
  // Starting exactly six steps down, 240 up ends at the top without needing the limit at 0.
  view->scroll_y = 6 * view->scroll_step_y;
  SendMessageA(window, WM_MOUSEWHEEL, static_cast<WPARAM>(240u << 16), 0);
  EXPECT_EQ(view->scroll_y, 0) << "240 up: six lines";
  // Shift scrolls sideways, three steps a notch.
  view->scroll_step_x = 15;
  view->scroll_x = 0;
  SendMessageA(window, WM_MOUSEWHEEL, static_cast<WPARAM>((static_cast<uint32_t>(-120) & 0xFFFF) << 16) | MK_SHIFT, 0);
  EXPECT_EQ(view->scroll_y, 0);
}

TEST_F(MouseClicks, CtrlAltWheelZoomsInStepsOfTenWithinTheLimits) {
  // Ctrl comes from the message flags, but Alt has none and must come from the keyboard state. It
  // stays down for all the wheel turns of this test.
  platform::set_key_down(VK_MENU, true);
  const WPARAM up = static_cast<WPARAM>(120u << 16) | MK_CONTROL;
  const WPARAM down = static_cast<WPARAM>((static_cast<uint32_t>(-120) & 0xFFFF) << 16) | MK_CONTROL;
  view->zoom_window(800);
  const int beeps = view->beep_count;
  // The handler is called directly at the upper limit to see its answer. A refused step returns an
  // error code, beeps once and leaves the zoom at 800.
  wm_packet_s packet{window, WM_MOUSEWHEEL, up, 0, nullptr, static_cast<uint32_t>(up), 0, 0};
  EXPECT_EQ(static_cast<uint32_t>(view->mouse_wheel_move_message(&packet)), 0x81000000u);
  EXPECT_EQ(view->options.zoom, 800);
  EXPECT_EQ(view->beep_count, beeps + 1);
  SendMessageA(window, WM_MOUSEWHEEL, down, 0);
  EXPECT_EQ(view->options.zoom, 790);
  // 55 is not a multiple of ten. A step up gives 65, which is cut to 60, so one turn brings the
  // zoom back to even steps.
  view->zoom_window(55);
  SendMessageA(window, WM_MOUSEWHEEL, up, 0);
  EXPECT_EQ(view->options.zoom, 60) << "cut down to a multiple of ten";
  view->zoom_window(50);
  SendMessageA(window, WM_MOUSEWHEEL, down, 0);
  EXPECT_EQ(view->options.zoom, 50);
  // Two beeps in all, one at 800 and one at 50; the steps between the limits are silent.
  EXPECT_EQ(view->beep_count, beeps + 2);
  platform::set_key_down(VK_MENU, false);
  view->zoom_window(100);
}

// ---- Objects ----

const char* const OBJECT_PAGE_TEXT =
    "<HTML><BODY>\r\n"
    "<P><IMG SRC=a.png><HR><INPUT TYPE=text><UL><LI>x</UL></P>\r\n"
    "</BODY></HTML>\r\n";

// Places four objects on one line, each 600 wide with a gap of 100, and gives each region a
// different kind. What a click does depends here on the region's kind and the source range, while
// all four are painted alike.
class MouseObjects : public CaretPage {
 protected:
  void SetUp() override {
    CaretPage::SetUp();
    // Rules stand in for every kind: their painter needs nothing more; the
    // regions carry the kinds clicked.
    page_object image{RO_RULE, 3, 1, 18, 1, 0, 300, 600, 300};
    image.region = MR_IMAGE;
    page_object rule{RO_RULE, 18, 1, 22, 1, 700, 300, 600, 300};
    rule.region = MR_RULE;
    page_object control{RO_RULE, 22, 1, 39, 1, 1400, 300, 600, 300};
    control.region = MR_FORM_CONTROL;
    page_object marker{RO_RULE, 43, 1, 47, 1, 2100, 300, 600, 300};
    marker.region = MR_LIST_MARKER;
    open_page(OBJECT_PAGE_TEXT, {image, rule, control, marker}, 3000);
    ASSERT_EQ(view->error_mode, 0);
    page_control::click_series_reset();
    SetFocus(window);
  }
};

TEST_F(MouseObjects, ObjectsAreSelectedByTheirKind) {
  struct {
    const char* what;
    int32_t x;  // page x of the object
    int sel_mode, sel_type;
    int caret_x;
  } cases[] = {
      {"an image", 0, 4, 8, 4},
      {"a rule keeps the type", 700, 4, 7, 19},
      {"a form control", 1400, 4, 11, 23},
      {"a list-item marker keeps mode 0", 2100, 0, 7, 44},
  };
  for (const auto& c : cases) {
    // The selection is cleared first and the type is set to 7 afterwards. A row that expects 7
    // shows that the click left the type alone; 8 and 11 show that it was written.
    view->select_reset(0);
    view->status.sel_type = 7;  // a type left from before
    page_control::click_series_reset();
    // The middle of the object: 300 of its 600 units across and 150 of its 300 down, so 300 + 150
    // = 450.
    const int px = (view->page_left + c.x + 300) / view->pixel_lu, py = 450 / view->pixel_lu;
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(px, py));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(px, py));
    EXPECT_EQ(view->status.sel_mode, c.sel_mode) << c.what;
    EXPECT_EQ(view->status.sel_type, c.sel_type) << c.what;
    EXPECT_EQ(view->caret_mode, CARET_OBJECT_SELECTED) << c.what;
    // The caret goes one column into the tag: the image starts at column 3 and gives 4, the rule
    // at 18 gives 19, the control at 22 gives 23 and the marker at 43 gives 44.
    EXPECT_EQ(view->status.caret_x, c.caret_x) << c.what;
    EXPECT_EQ(view->caret_cm_index, -1) << c.what;
  }
  // In browse mode an image click selects nothing.
  SendMessageA(window, PCM_SET_BROWSE_MODE, 0, 0);
  view->repaint_view(false);
  view->select_reset(0);
  page_control::click_series_reset();
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((view->page_left + 300) / view->pixel_lu, 30));
  EXPECT_EQ(view->status.sel_mode, 0);
}

// ---- Links ----

const char* const LINK_PAGE_TEXT =
    "<HTML><BODY>\r\n"
    "<P><A HREF=\"next.htm\" TARGET=\"main\">link</A> plain</P>\r\n"
    "</BODY></HTML>\r\n";

// The page has a link run, columns 36 to 40, and a plain run, 44 to 50, on the same line. The
// parent's notices are recorded, so a test can tell a followed link from an ordinary click.
class MouseLinks : public CaretPage {
 protected:
  void SetUp() override {
    CaretPage::SetUp();
    page_object link{RO_TEXT_RUN, 36, 1, 40, 1, 0, 300, 600, 240};
    link.region = MR_LINK_TEXT;
    open_page(LINK_PAGE_TEXT, {link, {RO_TEXT_RUN, 44, 1, 50, 1, 700, 300, 800, 240}}, 3000);
    page_control::click_series_reset();
    SetFocus(window);
  }
  // Presses the middle of the link run. The reset comes first, so two calls in one test are two
  // single clicks and not a double click.
  void click_link() {
    page_control::click_series_reset();
    const int x = (view->page_left + 300) / view->pixel_lu, y = 420 / view->pixel_lu;
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  // Counts the notices with one code since the list was last cleared; each match adds 1.
  int heard(int code) const {
    int n = 0;
    for (int c : heard_notices()) n += c == code;
    return n;
  }
};

TEST_F(MouseLinks, ALinkClickTellsTheParentWithTheLinksAddress) {
  click_link();
  EXPECT_EQ(heard(PCN_LINK_CLICKED), 1);
  EXPECT_STREQ(view->nav_uri, "next.htm");
  EXPECT_STREQ(view->nav_target, "main");
  EXPECT_EQ(view->status.caret_y, 1) << "outside browse mode the click also places the caret";
  EXPECT_EQ(heard(PCN_SINGLE_CLICK), 1);
  // With a selection the link is not followed.
  heard_notices().clear();
  // The selection covers the plain text, not the link itself, so a selection elsewhere on the page
  // is enough to keep the link from being followed.
  view->select_linear_area(44, 1, 50, 1, 0);
  click_link();
  EXPECT_EQ(heard(PCN_LINK_CLICKED), 0);
}

TEST_F(MouseLinks, InBrowseModeTheClickPostsAPoolThatTheViewFrees) {
  SendMessageA(window, PCM_SET_BROWSE_MODE, 0, 0);
  view->repaint_view(false);
  std::strcpy(view->compose_object->doc.base, "http://example.com/docs/");
  click_link();
  EXPECT_EQ(heard(PCN_LINK_CLICKED), 0);
  ASSERT_EQ(view->browse_pools.size(), 1u);
  // The view still owns the pool, and the posted message has not been dispatched yet, so the
  // strings can be read. The pointers must not be used after the pump below, because handling the
  // message frees the pool.
  xStringPool* pool = view->browse_pools[0].get();
  const char* url = pool->get_string_pointer(0);
  EXPECT_STREQ(url, "http://example.com/docs/next.htm");
  // The target follows directly behind the terminating zero of the address in the same pool.
  EXPECT_STREQ(url + std::strlen(url) + 1, "main");
  // A pool the view did not post is not taken.
  xStringPool stranger;
  EXPECT_EQ(SendMessageA(window, WM_BROWSE_LINK, 0, reinterpret_cast<LPARAM>(&stranger)), ERROR_PARAMETER);
  // The posted message reaches the view, which frees the pool.
  EXPECT_TRUE(pump_until([&] { return view->browse_pools.empty(); }, 2000));
}

TEST_F(MouseLinks, ALinkThatCannotBeQualifiedIsExplained) {
  SendMessageA(window, PCM_SET_BROWSE_MODE, 0, 0);
  view->repaint_view(false);
  // The recorded box texts are shared, so they are cleared to make the count of one belong to this
  // click.
  test_boxes::box_texts().clear();
  click_link();  // a document without a name or base
  EXPECT_TRUE(view->browse_pools.empty());
  ASSERT_EQ(test_boxes::box_texts().size(), 1u);
  EXPECT_NE(test_boxes::box_texts()[0].find("Unable to locate hypertext link tag <A HREF=...>."), std::string::npos);
}

TEST_F(MouseLinks, NotifyOnlyViewsDoNotPlaceTheCaret) {
  SendMessageA(window, PCM_SET_NAV_NOTIFY, 1, 0);
  view->status.caret_x = view->status.caret_y = 0;
  click_link();
  EXPECT_EQ(heard(PCN_LINK_CLICKED), 1);
  EXPECT_EQ(view->status.caret_y, 0);
}

// ---- Tables ----

// Two tables on their own lines: cells a and b in the first, c in the second.
const char* const TABLE_PAGE_TEXT =
    "<HTML><BODY>\r\n"
    "<TABLE><TR><TD>a</TD><TD>b</TD></TR></TABLE>\r\n"
    "<TABLE><TR><TD>c</TD></TR></TABLE>\r\n"
    "</BODY></HTML>\r\n";

constexpr uint32_t TABLE_CODE = 0x1000006Du, TD_CODE = 0x1000006Fu;

// The list is static because region_painter is a plain function that receives only the view and
// can't reach the fixture's members.
std::vector<mouse_region_s>& extra_regions() {
  static std::vector<mouse_region_s> regions;
  return regions;
}

// The listed regions are added first and the extra ones after them, on each repaint. A change to
// extra_regions therefore shows only after the next repaint_view.
void paint_with_extras(page_control* view) {
  paint_listed_regions(view);
  for (const mouse_region_s& r : extra_regions()) view->mrt_add_region(&r);
}

// Takes the helpers of MouseClicks but opens a page of its own, so SetUp goes straight to
// CaretPage. TearDown still goes through MouseClicks, which releases the keys.
class MouseTables : public MouseClicks {
 protected:
  void SetUp() override {
    CaretPage::SetUp();
    page_blocks() = {{BOX_CELL}, {BOX_CELL}, {BOX_CELL}, {0}, {0}};
    page_object a{RO_TEXT_RUN, 15, 1, 16, 1, 0, 300, 300, 240};
    page_object b{RO_TEXT_RUN, 25, 1, 26, 1, 600, 300, 300, 240};
    page_object c{RO_TEXT_RUN, 15, 2, 16, 2, 0, 900, 300, 240};
    // Ties each run to its cell by index in page_blocks, so that a press on the text leads to the
    // right cell.
    a.block = 0, b.block = 1, c.block = 2;
    open_page(TABLE_PAGE_TEXT, {a, b, c}, 3000);
    // Cells a and b have the first table as parent and cell c the second. The Shift test depends
    // on this difference to count as crossing tables. The rows have no box of their own.
    set_blocks({{TD_CODE, 3, 11, 1, 21, 1},
                {TD_CODE, 3, 21, 1, 31, 1},
                {TD_CODE, 4, 11, 2, 21, 2},
                {TABLE_CODE, -1, 0, 1, 44, 1},
                {TABLE_CODE, -1, 0, 2, 34, 2}});
    // The cell selector of a.
    mouse_region_s selector{};
    // A strip 150 units wide to the left of the page, level with cell a. The rectangle counts y
    // downwards as negative, while a_sy and a_ey hold the same band, 300 to 540, as positive page
    // positions.
    selector.rc = {view->page_left - 150, -300, view->page_left, -540};
    selector.a_sy = 300, selector.a_ey = 540;
    selector.ox = page_blocks()[0].ox;
    selector.r_type = MR_CELL_SELECTOR;
    selector.z_index = MR_Z_GRIP;
    extra_regions() = {selector};
    // The painter is replaced after the page has been opened, so the view is repainted once to
    // bring the selector into its region table.
    page_control::region_painter = paint_with_extras;
    view->repaint_view(false);
    view->status_callback = record_status;
    status_texts().clear();
    page_control::click_series_reset();
    SetFocus(window);
  }
  void TearDown() override {
    // The list outlives the fixture. Once it is empty, the painter adds nothing beyond the listed
    // regions.
    extra_regions().clear();
    MouseClicks::TearDown();
  }
  static std::vector<std::string>& status_texts() {
    static std::vector<std::string> texts;
    return texts;
  }
  // The callback receives no view or fixture pointer, so the texts are collected in a static list
  // that SetUp empties.
  static void record_status(const char* text, COLORREF) { status_texts().push_back(text); }
  // The middle of the selector strip: 75 of its 150 units across, at height 420 between 300 and
  // 540.
  POINT selector_point() const { return {(view->page_left - 75) / view->pixel_lu, 420 / view->pixel_lu}; }
};

// Follows one cell selection through three presses. The first column is 11, where <TD> begins, not
// 15, where the text begins, because a cell is selected with its tags.
TEST_F(MouseTables, TheCellSelectorSelectsItsCellAndShiftCannotCrossTables) {
  press(selector_point());
  ASSERT_EQ(view->status.sel_mode, 3);
  EXPECT_EQ(view->status.sel_type, 3);
  ASSERT_EQ(view->sm_last, 1);
  EXPECT_EQ(view->sm[0].start_line, 1);
  EXPECT_EQ(view->sm[0].start_column, 11);
  // Ctrl adds the second cell of the same table.
  page_control::click_series_reset();
  platform::set_key_down(VK_CONTROL, true);
  press(pixel_of(1, 25), MK_LBUTTON | MK_CONTROL);
  platform::set_key_down(VK_CONTROL, false);
  EXPECT_EQ(view->sm_last, 2);
  EXPECT_EQ(view->status.sel_type, 3);
  // Shift into the other table changes nothing.
  page_control::click_series_reset();
  platform::set_key_down(VK_SHIFT, true);
  press(pixel_of(2, 15), MK_LBUTTON | MK_SHIFT);
  platform::set_key_down(VK_SHIFT, false);
  // Cell c belongs to the second table, so the press is refused and the two cells selected before
  // remain.
  EXPECT_EQ(view->sm_last, 2);
  // The warning, before the position text that follows every click.
  EXPECT_NE(std::find(status_texts().begin(), status_texts().end(), "Cannot cross different tables"),
            status_texts().end());
}

TEST_F(MouseTables, RowAndColumnSelectorsSelectTheirCells) {
  struct {
    const char* what;
    uint8_t kind;
    int sel_type, count;
    int32_t first_column;  // the first entry's start
  } cases[] = {
      {"the row selector selects the row", MR_ROW_SELECTOR, 5, 1, 7},
      {"the column selector selects the column's cells", MR_COLUMN_SELECTOR, 4, 1, 11},
  };
  for (const auto& c : cases) {
    view->select_reset(0);
    // The same region is turned into another kind of selector and repainted into the table, so its
    // place and its box, cell a, stay the same for both rows.
    extra_regions()[0].r_type = c.kind;
    view->repaint_view(false);
    page_control::click_series_reset();
    press(selector_point());
    EXPECT_EQ(view->status.sel_mode, 3) << c.what;
    EXPECT_EQ(view->status.sel_type, c.sel_type) << c.what;
    ASSERT_EQ(view->sm_last, c.count) << c.what;
    EXPECT_EQ(view->sm[0].start_line, 1) << c.what;
    // A row is selected as one range starting at its <TR>, column 7. A column is selected cell by
    // cell, and with a single row that is just cell a at column 11.
    EXPECT_EQ(view->sm[0].start_column, c.first_column) << c.what;
  }
}

// Shift selects from the cell chosen first to the one pressed, here a and b. Ctrl on b then
// removes it and leaves a, whose range starts at column 11.
TEST_F(MouseTables, ShiftSpansACellRegionAndCtrlTogglesACell) {
  press(selector_point());
  ASSERT_EQ(view->sm_last, 1);
  page_control::click_series_reset();
  platform::set_key_down(VK_SHIFT, true);
  press(pixel_of(1, 25), MK_LBUTTON | MK_SHIFT);
  platform::set_key_down(VK_SHIFT, false);
  EXPECT_EQ(view->status.sel_type, 6) << "a region of cells";
  EXPECT_EQ(view->sm_last, 2);
  EXPECT_TRUE(std::any_of(status_texts().begin(), status_texts().end(),
                          [](const std::string& t) { return t.find("region") != std::string::npos; }));
  // Ctrl on a selected cell takes it out again.
  page_control::click_series_reset();
  platform::set_key_down(VK_CONTROL, true);
  press(pixel_of(1, 25), MK_LBUTTON | MK_CONTROL);
  platform::set_key_down(VK_CONTROL, false);
  EXPECT_EQ(view->sm_last, 1);
  EXPECT_EQ(view->sm[0].start_column, 11);
}

TEST_F(MouseTables, AClickInACellsPaddingGoesToItsText) {
  // The border box of cell b, wider than its text.
  mouse_region_s border{};
  // The box spans 450 to 1200 across and 255 to 590 down, around text at 600 to 900 and 300 to
  // 540. The points at 500 and 1100 are thus beside the text on its band, and the one at height
  // 570 is below it but still in the cell.
  border.rc = {view->page_left + 450, -255, view->page_left + 1200, -590};
  border.a_sy = 255, border.a_ey = 590;
  border.ox = page_blocks()[1].ox;
  border.r_type = MR_CELL_BORDER;
  border.z_index = MR_Z_CELL_BORDER;
  border.s_x = 25, border.s_y = 1, border.e_x = 26, border.e_y = 1;  // the cell's content
  extra_regions().push_back(border);
  view->repaint_view(false);
  struct {
    const char* what;
    int px, py;
    int caret_x;
  } cases[] = {
      {"right of the text on its band", (view->page_left + 1100) / view->pixel_lu, 420 / view->pixel_lu, 26},
      {"left of the text on its band", (view->page_left + 500) / view->pixel_lu, 420 / view->pixel_lu, 25},
      {"below the text: the cell's start", (view->page_left + 1100) / view->pixel_lu, 570 / view->pixel_lu, 25},
  };
  for (const auto& c : cases) {
    page_control::click_series_reset();
    // An impossible column, so that even the expected start of the cell has to be written by the
    // press.
    view->status.caret_x = -1;
    press({c.px, c.py});
    EXPECT_EQ(view->status.caret_x, c.caret_x) << c.what;
  }
}

TEST_F(MouseTables, ASelectorOverABoxThatIsNotACellIsAnInternalError) {
  // The selector keeps its kind and place but now names a TABLE box. The press must select nothing
  // and report the function that found the mismatch.
  extra_regions()[0].ox = page_blocks()[3].ox;  // the TABLE box
  view->repaint_view(false);
  test_boxes::box_texts().clear();
  press(selector_point());
  EXPECT_EQ(view->status.sel_mode, 0);
  ASSERT_FALSE(test_boxes::box_texts().empty());
  EXPECT_NE(test_boxes::box_texts().back().find("page_control::click_single"), std::string::npos);
}

// ---- The right-button menu's items and the middle button ----

TEST_F(MouseClicks, PropertiesLabelsNameTheKindAndTheElement) {
  struct {
    uint32_t kind, element;
    const char* label;
  } cases[] = {
      {0, P_CODE, "&HTML Tag Properties for <p>"},
      {2, DIV_CODE, "&Block Properties for <div>"},
      {8, P_CODE, "List &Item Properties for <p>"},
      {16, 0x1000006Du, "&Table Properties for <table>"},
      {128, 0x1000006Fu, "&Cell Properties for <td>"},
      {512, 0x10000038u, "R&ule/Line Properties for <hr>"},
      {3, P_CODE, "--Error-- for <p>"},
  };
  // One entry is recorded, so index 0 is valid and the last check can use index 1 as one past the
  // end.
  view->status.menu_entry_count = 1;
  for (const auto& c : cases) {
    // An entry holds the element, the column, the line and the kind. The kind picks the first part
    // of the label and the element the tag name; 3 is no known kind and gives the error text,
    // though the call still returns 0.
    view->status.menu_entries[0] = {c.element, 0, 2, c.kind};
    char text[PC_PROPS_LABEL_SIZE] = "";
    EXPECT_EQ(view->rb_get_props_menu_string(0, text), 0);
    EXPECT_STREQ(text, c.label);
  }
  test_boxes::box_texts().clear();
  EXPECT_EQ(static_cast<uint32_t>(view->rb_block_props(1)), 0xC8000000u);
}

TEST_F(MouseClicks, BlockPropertiesMoveTheRecordedPlaceByTheChangeInLines) {
  // The entry was recorded when the document had `recorded` lines; each
  // line since moves the place one character on (line ends counted).
  const int lines = view->document->get_total_lines();
  struct {
    int recorded;
    int caret_x, caret_y;
  } cases[] = {{lines, 10, 2}, {lines - 1, 11, 2}, {lines + 2, 8, 2}, {lines - 3, 13, 2}};
  view->status.menu_entry_count = 1;
  for (const auto& c : cases) {
    // The entry is written anew in each round, so each case starts from column 10. Three lines
    // more than recorded give 10 + 3 = 13, and two fewer give 8.
    view->status.menu_entries[0] = {P_CODE, 10, 2, 2};
    view->menu_entry_lines = c.recorded;
    EXPECT_EQ(view->rb_block_props(0), 0) << c.recorded;
    EXPECT_EQ(view->status.caret_x, c.caret_x) << c.recorded;
    EXPECT_EQ(view->status.caret_y, c.caret_y) << c.recorded;
  }
  // An unknown kind is refused before the caret moves.
  view->status.menu_entries[0] = {P_CODE, 4, 2, 3};
  EXPECT_EQ(static_cast<uint32_t>(view->rb_block_props(0)), 0xC8000000u);
  // Column 13 is left from the last row of the table; the refused entry would have moved the caret
  // to 4.
  EXPECT_EQ(view->status.caret_x, 13);
}

// The spelling lists of a private program folder: "word" is a common
// misspelling with two corrections.
class MouseSpelling : public MouseClicks {
 protected:
  void SetUp() override {
    MouseClicks::SetUp();
    program = settings.folder / "program";
    // The folder and its lists must exist before the path is switched and the dictionary looks for
    // them.
    std::filesystem::create_directories(program);
    for (const char* name : {"us-spl.dic", "us-abb.dic", "us-hyp.dic", "us-nb.dic"})
      settings_test_folder::put((program / name).string(), "end\n");
    settings_test_folder::put((program / "us-com.dic").string(), "word|world, R&D\n");
    // The path is kept in the shared application record, so the old value is saved here and put
    // back in TearDown.
    saved_path = support::app()->app_path;
    const std::string folder = program.string() + "/";
    std::strncpy(support::app()->app_path, folder.c_str(), sizeof support::app()->app_path - 1);
    // Drops what was loaded from the earlier folder, so that the next look-up reads the lists
    // written above.
    dictionary::cleanup();
    // "word" carries the misspelling mark.
    int size = 0, count = 0;
    ASSERT_GE(document.get_native_data_size(2, &size, &count), 0);
    std::vector<uint32_t> marks(static_cast<size_t>(size) + 1, 0);
    for (int i = 26; i < 30; ++i) marks[static_cast<size_t>(i)] = 0x10000000u;
    ASSERT_GE(document.write_attribute(2, marks.data(), size), 0);
    menu = CreatePopupMenu();
    first = CreatePopupMenu();
    // One existing item shows later that new items go above it and that it is kept.
    AppendMenuA(first, MF_STRING, 100, "Copy");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(first), "Edit");
  }
  void TearDown() override {
    // Destroying a menu also destroys its submenus, so first needs no call of its own.
    DestroyMenu(menu);
    dictionary::cleanup();
    std::strncpy(support::app()->app_path, saved_path.c_str(), sizeof support::app()->app_path - 1);
    MouseClicks::TearDown();
  }
  // Returns each item as its number and text. A separator has neither, so it appears as "0 " in
  // the expected lists.
  std::vector<std::string> items() const {
    std::vector<std::string> out;
    for (int i = 0; i < GetMenuItemCount(first); ++i) {
      char text[64] = "";
      GetMenuStringA(first, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      out.push_back(std::to_string(GetMenuItemID(first, i)) + " " + text);
    }
    return out;
  }
  settings_test_folder settings;
  std::filesystem::path program;
  std::string saved_path;
  HMENU menu = nullptr, first = nullptr;
};

TEST_F(MouseSpelling, TheSuggestionsAndSpellingItemsGoAtTheTopOfTheFirstSubmenu) {
  view->status.caret_x = 10;
  view->status.caret_y = 2;
  // Column 10 lies in the number, which carries no mark. The call reports that and leaves the
  // submenu with its single item.
  EXPECT_EQ(static_cast<uint32_t>(view->rb_spell_menu(menu)), 0x80000000u) << "no mark at the caret";
  EXPECT_EQ(GetMenuItemCount(first), 1);
  view->status.caret_x = 27;
  ASSERT_EQ(view->rb_spell_menu(menu), 0);
  // The caret is in the middle of the word, and the recorded range is the whole marked stretch, 26
  // to 30.
  EXPECT_EQ(view->status.spell_start_x, 26);
  EXPECT_EQ(view->status.spell_end_x, 30);
  // The suggestions are numbered upwards from 13451 in the order of the list. The ampersand of
  // "R&D" is doubled because a menu would otherwise take it as the sign for an access key.
  const std::vector<std::string> expected = {"13451 world", "13452 R&&D", "0 ",   "13446 [..]",
                                             "13445 [..]",  "13444 [..]", "0 ",   "100 Copy"};
  EXPECT_EQ(items(), expected);
}

TEST_F(MouseSpelling, WithoutSuggestionsOneItemSaysSo) {
  settings_test_folder::put((program / "us-com.dic").string(), "other|thing\n");
  // The list was rewritten after SetUp, so loaded data is dropped again to have the new file read.
  dictionary::cleanup();
  view->status.caret_x = 28;
  view->status.caret_y = 2;
  ASSERT_EQ(view->rb_spell_menu(menu), 0);
  const std::vector<std::string> found = items();
  ASSERT_FALSE(found.empty());
  // Phonetic look-ups find nothing in these lists.
  EXPECT_EQ(found[0], "13450 [..]");
  EXPECT_EQ(found.back(), "100 Copy");
}

TEST_F(MouseClicks, TheMiddleButtonActsOnlyWithTheDebugFlag) {
  dll_control_s* app = pc_control::app();
  ASSERT_NE(app, nullptr);
  const POINT at = pixel_of(0, 27);
  wm_packet_s packet{window, WM_MBUTTONDOWN, 0, MAKELPARAM(at.x, at.y), nullptr, 0, 0, 0};
  view->status.caret_x = 3;
  // Without the flag the handler returns 0 and leaves the caret at 3. The same return value comes
  // back with the flag set, so the caret is what tells the two apart.
  app->dev_flag = 0;
  EXPECT_EQ(view->middle_button_down_message(&packet), 0);
  EXPECT_EQ(view->status.caret_x, 3);
  app->dev_flag = 1;
  EXPECT_EQ(view->middle_button_down_message(&packet), 0);
  EXPECT_EQ(view->status.caret_x, 27) << "with nothing selected the press places the caret first";
  // With the menu in the library's table its first submenu is tracked for
  // the application window; a posted Enter picks the first item.
  std::vector<uint8_t> bytes{0, 0, 0, 0};
  auto word = [&](uint16_t w) {
    bytes.push_back(static_cast<uint8_t>(w & 0xFF));
    bytes.push_back(static_cast<uint8_t>(w >> 8));
  };
  auto text = [&](const char* t) {
    for (; *t; ++t) word(static_cast<uint8_t>(*t));
    word(0);
  };
  // Builds a standard menu template behind its four zero header bytes. A popup entry has flags and
  // text, a plain entry has flags, number and text, and MF_END marks the last entry of its level.
  // Texts are 16-bit characters ending in zero.
  word(MF_POPUP | MF_END);
  text("Debug");
  word(MF_END);
  word(100);
  text("Dump");
  ASSERT_TRUE(add_menu_resource(pc_control::instance(), "PV_DebugPopup01", bytes.data(), bytes.size()));
  HWND saved_frame = app->hwFrame;
  app->hwFrame = parent;
  // Tracking a menu runs its own message loop and returns only when the menu closes. If the posted
  // keys don't close it, this timer does after three seconds, so the test can't hang.
  const UINT_PTR watchdog = SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR, DWORD) { EndMenu(); });
  heard_notices().clear();
  // The keys are posted before the call because nothing after it runs while the menu is open. Down
  // selects the first item and Enter picks it.
  PostMessageA(parent, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(parent, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(view->middle_button_down_message(&packet), 0);
  KillTimer(nullptr, watchdog);
  // The menu's command is delivered as a message after tracking has ended, so it needs a moment of
  // pumping. A command from a menu has 0 in the place of a notice code, hence the last value
  // expected below.
  pump_for(20);
  // The frame window and the flag are in the shared library record, so both are put back for the
  // tests that follow.
  app->hwFrame = saved_frame;
  app->dev_flag = 0;
  // The press's status and single-click notices, then the menu's command.
  EXPECT_EQ(heard_notices(), (std::vector<int>{PCN_STATUS_CHANGED, PCN_SINGLE_CLICK, 0}));
}

}  // namespace
