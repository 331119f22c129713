// The page view's selection: which positions and objects a selection holds,
// the array operations, resets and peer changes that redraw only when
// something changed, and the status texts a selection writes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/PageControl/view/tests/pc_window_fixture.h"

namespace {

using namespace pc_window_testing;

// What the status callback heard.
std::vector<std::pair<std::string, COLORREF>>& heard_status() {
  // The list lives as long as the process, so entries from one test would still be there in the
  // next; SetUp empties it.
  static std::vector<std::pair<std::string, COLORREF>> heard;
  return heard;
}
// The view gets this function as a bare pointer inside an LPARAM, so it can't capture a test
// object and has to write to the shared list. The text is copied into a string, so the caller's
// buffer need not outlive the call.
void record_status(const char* text, COLORREF color) { heard_status().emplace_back(text, color); }

// Each test gets a newly opened view and an empty status list. Most tests then write the view's
// fields directly, to reach a selection state without mouse or keyboard input.
class PageSelection : public PageWindowTest {
 protected:
  void SetUp() override {
    PageWindowTest::SetUp();
    heard_status().clear();
    view = object_of(open_view(300, 200));
    // A fatal failure here makes gtest skip the test body, so the tests use the view without
    // checking it again.
    ASSERT_NE(view, nullptr);
  }
  // A region in the mouse-region table, which every redraw empties (a
  // redraw registers only the guide and partition strips of an empty page).
  void mark_regions() {
    // The entry is told apart by its ox of 1 alone; the rectangle is never read back.
    mouse_region_s r{};
    r.ox = 1;
    r.rc = {0, 0, 10, -10};
    view->mrt_add_region(&r);
    // This proves that the mark really went in. Without it a failed insertion would look like a
    // redraw in the later checks.
    ASSERT_FALSE(redrawn());
  }
  // Looks for the marked entry rather than for an empty table, since a redraw may register strips
  // of its own. Reading does not restore the mark, so mark_regions must run again before the next
  // step that is to be watched.
  bool redrawn() const {
    for (int i = 0; i < view->mrt_count(); i++)
      if (view->mrt_entry(i).ox == 1) return false;
    return true;
  }
  page_control* view = nullptr;
};

TEST_F(PageSelection, ALinearSelectionHoldsItsStartButNotItsEnd) {
  // The arguments go column first, then line, while an edx_select_s is filled line first. The same
  // range as a record would be {3, 5, 3, 9, 0}.
  view->select_linear_area(5, 3, 9, 3, 0);  // 3:5 to 3:9, line:column
  struct {
    const char* what;
    int column, line, holds;
  } positions[] = {
      {"3:5", 5, 3, 1}, {"3:8", 8, 3, 1}, {"3:9", 9, 3, 0}, {"3:4", 4, 3, 0}, {"2:6", 6, 2, 0}, {"4:6", 6, 4, 0},
  };
  // The view's own answer and the static function, which gets the range as arguments, must agree
  // on each position. 3:8 is the last one held; 3:9 is the end and already outside.
  for (const auto& p : positions) {
    int index = -1;
    EXPECT_EQ(view->is_x_y_in_select_region(p.column, p.line, &index), p.holds) << p.what;
    EXPECT_EQ(page_control::is_x_y_in_linear_region(5, 3, 9, 3, p.column, p.line), p.holds) << p.what;
  }
  // Objects are half-open ranges like the selection, so touching ends do not overlap. One from 3:9
  // to 3:12 begins where the selection stops and gives 0, while 3:2 to 3:6 shares the position 3:5
  // and gives 1.
  struct {
    const char* what;
    int start_column, start_line, end_column, end_line, state;
  } objects[] = {
      {"3:9 to 3:12", 9, 3, 12, 3, 0},
      {"3:2 to 3:6", 2, 3, 6, 3, 1},
      {"3:8 to 3:20", 8, 3, 20, 3, 1},
      {"3:2 to 3:5 ends where the selection starts", 2, 3, 5, 3, 0},
  };
  for (const auto& o : objects)
    EXPECT_EQ(view->get_object_select_state(o.start_column, o.start_line, o.end_column, o.end_line), o.state)
        << o.what;
}

TEST_F(PageSelection, AMultipleSelectionAnswersTheEntryHoldingThePosition) {
  const edx_select_s cells[] = {{7, 0, 7, 4, 0}, {2, 3, 2, 8, 0}, {5, 1, 6, 0, 0}};
  ASSERT_EQ(view->select_array(cells, 3, 0), 0);
  view->select_sort_array(nullptr, 0);
  EXPECT_EQ(view->sm[0].start_line, 2);
  EXPECT_EQ(view->sm[2].start_line, 7);
  int index = -1;
  // A hit in a multiple selection answers 3, where the linear selection answered 1, and the index
  // names the entry that was hit.
  EXPECT_EQ(view->is_x_y_in_select_region(2, 7, &index), 3);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(view->is_x_y_in_select_region(9, 5, &index), 3);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(view->is_x_y_in_select_region(4, 7, &index), 0);
  EXPECT_EQ(view->get_object_select_state(0, 6, 5, 6), 0);  // 6:0 is where an entry ends
  EXPECT_EQ(view->get_object_select_state(0, 5, 2, 5), 1);  // its last position 5:1 starts one
  // The object ends at 5:1, exactly where the entry starts, so they share no position.
  EXPECT_EQ(view->get_object_select_state(0, 5, 1, 5), 0);
  // Finding and deleting by start.
  EXPECT_EQ(view->select_find_entry(1, 5, nullptr, 0), 1);
  // The position 5:2 lies inside the entry but is not its start, and only a start is matched.
  EXPECT_EQ(view->select_find_entry(2, 5, nullptr, 0), static_cast<int>(ERROR_EOD));
  ASSERT_EQ(view->select_delete_entry(1, nullptr, nullptr), 0);
  EXPECT_EQ(view->sm_last, 2);
  EXPECT_EQ(view->sm[1].start_line, 7);
}

TEST_F(PageSelection, ObjectSelectionIsTheCaretInAnObjectSelected) {
  view->status.caret_x = 4, view->status.caret_y = 3;
  view->status.sel_mode = 4;
  // Both fields are needed: sel_mode 4 answers 2 for the object around the caret only while
  // caret_mode is 2. With caret_mode 1 the same object answers 0.
  view->caret_mode = 2;
  EXPECT_EQ(view->get_object_select_state(3, 3, 5, 3), 2);
  EXPECT_EQ(view->get_object_select_state(5, 3, 9, 3), 0);
  view->caret_mode = 1;
  EXPECT_EQ(view->get_object_select_state(3, 3, 5, 3), 0);
}

TEST_F(PageSelection, ResettingAnObjectSelectionMovesTheCaretBack) {
  // The object selection is built by hand, with a caret object of 12 that the reset has to drop.
  view->status.sel_mode = 4;
  view->status.sel_type = 8;
  view->sm_last = 1;
  view->status.caret_x = 4, view->status.caret_y = 3;
  view->caret_ox = 12;
  mark_regions();
  ASSERT_EQ(view->select_reset(1), 0);
  // The caret goes from column 4 to column 3, and its object becomes -1.
  EXPECT_EQ(view->status.caret_x, 3);
  EXPECT_EQ(view->caret_ox, -1);
  EXPECT_EQ(view->status.sel_mode, 0);
  // The record of the last drawn selection goes to -1, not to 0, the value sel_mode itself takes
  // when nothing is selected.
  EXPECT_EQ(view->last_select.sel_mode, -1);
  EXPECT_TRUE(redrawn());
  // Nothing selected: nothing happens, not even a redraw.
  mark_regions();
  ASSERT_EQ(view->select_reset(1), 0);
  // A second step back would have given 2, so the caret moves only when there was a selection to
  // reset.
  EXPECT_EQ(view->status.caret_x, 3);
  EXPECT_FALSE(redrawn());
}

TEST_F(PageSelection, APeerChangeRedrawsOnlyWhenSomethingChanged) {
  // Records are line first: this is 3:5 to 3:9, and the later one differs only in its end column,
  // 10.
  const edx_select_s range[] = {{3, 5, 3, 9, 0}};
  edit_select_s change{range, 1, 1, 0, 0};
  ASSERT_EQ(view->select_change(&change), 0);
  EXPECT_EQ(view->status.sel_mode, 1);
  // The mark is set after the first change, whose own redraw would have wiped it. The same change
  // sent again must then leave it in place.
  mark_regions();
  ASSERT_EQ(view->select_change(&change), 0);
  EXPECT_FALSE(redrawn());
  const edx_select_s moved[] = {{3, 5, 3, 10, 0}};
  // The change record only points to the entries, so the array has to stay alive during the call.
  change.entries = moved;
  ASSERT_EQ(view->select_change(&change), 0);
  EXPECT_TRUE(redrawn());
  EXPECT_EQ(view->sm[0].end_column, 10);
  // A change taken without a redraw.
  mark_regions();
  change.entries = range;
  change.no_redraw = 1;
  ASSERT_EQ(view->select_change(&change), 0);
  EXPECT_FALSE(redrawn());
  // The new range is stored all the same; no_redraw holds back the painting, not the change.
  EXPECT_EQ(view->sm[0].end_column, 9);
}

TEST_F(PageSelection, TheLastDrawnSelectionDecidesWhetherToRepaint) {
  view->select_linear_area(1, 2, 3, 4, 0);
  // A value other than 0 means that the current selection differs from the one last drawn; setting
  // the area does not count as drawing it.
  EXPECT_NE(view->select_compare_last(), 0);
  mark_regions();
  // The update repaints and records what it drew, so the comparison gives 0 afterwards and the
  // second update leaves the mark alone.
  view->select_update();
  EXPECT_TRUE(redrawn());
  EXPECT_EQ(view->select_compare_last(), 0);
  mark_regions();
  view->select_update();
  EXPECT_FALSE(redrawn());
}

TEST_F(PageSelection, TransposeOrdersABackwardRange) {
  // The range is passed in, but the view's own sel_mode decides whether it is put in order. Mode 1
  // swaps both ends, 5:9 and 3:2, as whole positions.
  view->status.sel_mode = 1;
  edx_select_s backward{5, 9, 3, 2, 0};
  view->select_transpose(&backward);
  EXPECT_EQ(backward.start_line, 3);
  EXPECT_EQ(backward.start_column, 2);
  EXPECT_EQ(backward.end_line, 5);
  EXPECT_EQ(backward.end_column, 9);
  view->status.sel_mode = 2;  // a block keeps its corners
  edx_select_s block{5, 9, 3, 2, 0};
  view->select_transpose(&block);
  EXPECT_EQ(block.start_line, 5);
}

TEST_F(PageSelection, StatusTextsReachThePositionWindowAndTheCallback) {
  HWND position = CreateWindowExA(0, "pc_test_parent", "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
  ASSERT_NE(position, nullptr);
  // The text is read back from this window's title, so a plain window of the fixture's class is
  // enough.
  SendMessageA(view->hwnd, WM_SET_POSITION_WINDOW, 0, reinterpret_cast<LPARAM>(position));
  SendMessageA(view->hwnd, PCM_SET_STATUS_CALLBACK, 0, reinterpret_cast<LPARAM>(&record_status));
  // Two colours are told apart: one for each text about a selection, the other for "Ready".
  const COLORREF status_color = view->options.colors[34], ready_color = view->options.colors[31];
  // Positions are stored from 0 and shown from 1: 3:5 to 4:9 is written as "4:6 to 5:10".
  const edx_select_s one{3, 5, 4, 9, 0};
  const edx_select_s cells[] = {{1, 0, 1, 2, 0}, {2, 0, 2, 2, 0}};
  // The cases build on each other and must stay in this order. The block case sets only sel_mode
  // and takes its range from the linear case before it. A name replaces the word "linear", while
  // for several items it follows in parentheses.
  struct {
    std::function<void()> set;
    const char* name;
    const char* text;
    COLORREF color;
  } cases[] = {
      {[&] { view->select_linear_area(&one, 0); }, nullptr, "Selecting linear from 4:6 to 5:10", status_color},
      {[&] { view->select_linear_area(&one, 0); }, "word", "Selecting word from 4:6 to 5:10", status_color},
      {[&] { view->status.sel_mode = 2; }, nullptr, "Selecting block from 4:6 to 5:10", status_color},
      {[&] { view->select_array(cells, 2, 0); }, "cells", "Selecting 2 items (cells)", status_color},
      {[&] { view->select_array(cells, 2, 0); }, nullptr, "Selecting 2 items", status_color},
      {[&] { view->select_linear_area(&one, 0), view->status.sel_mode = 4; }, nullptr, "Selecting object at 4:6",
       status_color},
      {[&] { view->status.sel_mode = 0; }, nullptr, "Ready", ready_color},
  };
  for (const auto& c : cases) {
    // The list is emptied before the selection is made, so the single entry expected below also
    // shows that making the selection writes no status of its own.
    heard_status().clear();
    c.set();
    ASSERT_EQ(view->select_update_status_bar(c.name), 0) << c.text;
    char shown[256] = "";
    GetWindowTextA(position, shown, sizeof shown);
    EXPECT_STREQ(shown, c.text);
    ASSERT_EQ(heard_status().size(), 1u) << c.text;
    EXPECT_EQ(heard_status()[0].first, c.text);
    EXPECT_EQ(heard_status()[0].second, c.color) << c.text;
  }
  // A mode without a text is refused with an error code. The cast compares the int result with the
  // unsigned code bit for bit.
  view->status.sel_mode = 7;
  EXPECT_EQ(static_cast<uint32_t>(view->select_update_status_bar(nullptr)), 0x80000000u);
  // Markup reaches the callback and is dropped for the position window.
  heard_status().clear();
  view->status_bar_write("<B>P</B> text", 0);
  char shown[64] = "";
  GetWindowTextA(position, shown, sizeof shown);
  EXPECT_STREQ(shown, "P text");
  EXPECT_EQ(heard_status().at(0).first, "<B>P</B> text");
  DestroyWindow(position);
}

TEST_F(PageSelection, AllLinearSelectsTheBody) {
  mapped_data document;
  uint64_t flags = 0;
  ASSERT_GE(document.map_string("<HTML>\r\n<BODY>\r\n<P>text</P>\r\n</BODY>\r\n</HTML>\r\n", &flags, nullptr), 0);
  ASSERT_EQ(SendMessageA(view->hwnd, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)), 0);
  ASSERT_EQ(view->select_all_linear(0), 0);
  EXPECT_EQ(view->status.sel_mode, 1);
  EXPECT_EQ(view->status.sel_type, 1);
  EXPECT_EQ(view->sm_last, 1);
  // From the body's first content to its end tag.
  EXPECT_EQ(view->sm[0].start_line, 2);
  EXPECT_EQ(view->sm[0].start_column, 0);
  EXPECT_EQ(view->sm[0].end_line, 3);
  EXPECT_EQ(view->sm[0].end_column, 0);
  // The view lives on after this body ends, so the message with a null document goes out while the
  // local one still exists.
  SendMessageA(view->hwnd, WM_SET_MAP_CLASS, 1, 0);
}

TEST_F(PageSelection, AWordIsFoundByWhatStandsAtThePosition) {
  mapped_data document;
  uint64_t flags = 0;
  ASSERT_GE(document.map_string("Hello, world. Price: $ 12.50, total\r\na well-\r\n  known fact\r\n", &flags, nullptr), 0);
  // The document is set straight into the field, so the test puts the view's own one back at the
  // end, before the local document is destroyed.
  view->document = &document;
  struct {
    const char* what;
    int column, line, result;
    int start_column, start_line, end_column, end_line;
  } cases[] = {
      {"a word before a comma", 2, 0, 0, 0, 0, 5, 0},
      {"the comma alone", 5, 0, 0, 5, 0, 6, 0},
      {"a word between delimiters", 9, 0, 0, 7, 0, 12, 0},
      {"an amount with its dollar sign, without the comma", 24, 0, 0, 21, 0, 28, 0},
      {"the last word of the line", 33, 0, 0, 30, 0, 35, 0},
      {"a word hyphenated across lines", 3, 1, 0, 2, 1, 7, 2},
  };
  // No reset between the cases: each call must replace the word selected before.
  for (const auto& c : cases) {
    ASSERT_EQ(view->select_word(c.column, c.line, 0), c.result) << c.what;
    EXPECT_EQ(view->status.sel_mode, 1) << c.what;
    EXPECT_EQ(view->sm[0].start_column, c.start_column) << c.what;
    EXPECT_EQ(view->sm[0].start_line, c.start_line) << c.what;
    EXPECT_EQ(view->sm[0].end_column, c.end_column) << c.what;
    EXPECT_EQ(view->sm[0].end_line, c.end_line) << c.what;
  }
  // A word space selects nothing; past the line there is nothing.
  EXPECT_EQ(view->select_word(6, 0, 0), static_cast<int>(ERROR_EOD));
  // The last case left a selection behind, so a failed call also clears what was selected.
  EXPECT_EQ(view->status.sel_mode, 0);
  EXPECT_EQ(view->select_word(500, 0, 0), static_cast<int>(ERROR_EOD));
  // -1 takes the caret's place.
  view->status.caret_x = 8, view->status.caret_y = 0;
  // Column 8 lies inside "world", which starts at column 7.
  ASSERT_EQ(view->select_word(-1, -1, 0), 0);
  EXPECT_EQ(view->sm[0].start_column, 7);
  view->document = &view->own_document;
}

}  // namespace
