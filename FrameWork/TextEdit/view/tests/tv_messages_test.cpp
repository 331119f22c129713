// The private messages of the edit window and its container, offscreen:
// answers and codes, the edit-flag request, the marker, the visible area
// moved by scrolling and by position, the container's window codes and
// layout, and closing refused while a script debug session runs.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/wfc.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/options/tv_strings.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The list is a function static and outlives each test, so SetUp empties it; otherwise a box from
// an earlier test would be counted in the next one.
std::vector<int>& shown_boxes() {
  static std::vector<int> boxes;
  return boxes;
}
// Installed by SetUp as the dialog runner. It answers IDOK at once, so a message box cannot hold
// up a test, and it keeps the string id for the assertions.
int record_box(mb::mb_control_s* box) {
  shown_boxes().push_back(box->string_id);
  return mb::IDOK;
}

LPARAM as_lparam(const void* pointer) { return reinterpret_cast<LPARAM>(pointer); }
// The detour through int32_t matters where LRESULT has 64 bits: 0xC8000000 becomes a negative
// number with its upper half filled with ones. Converted directly it would stay positive and not
// equal the sign-extended answer.
LRESULT code(uint32_t value) { return static_cast<int32_t>(value); }

// Two separate edit windows are set up. `window` stands alone and its object is `view`, so tests
// can set and read its fields directly; `child` belongs to `container` and serves to show that a
// message sent to the container reaches the view inside it.
class TextViewMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a value that is already in the environment, so another platform
    // plugin can be chosen from outside.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    shown_boxes().clear();
    mb::set_dialog_runner(record_box);
    tv_option_sets::settings().set_defaults();
    make_text_view(400, 300, &window, &view);
    // A fatal assertion in a helper leaves just that helper, so SetUp has to ask for it here.
    // TearDown still runs afterwards and finds `container` null.
    if (HasFatalFailure()) return;
    container = CreateWindowExA(0, "text_view_control", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                textview::instance(), nullptr);
    ASSERT_NE(container, nullptr);
    child = reinterpret_cast<HWND>(SendMessageA(container, WM_GET_CONTAINER_WINDOW, MDI_CODE_VIEW, 0));
    ASSERT_NE(child, nullptr);
    ASSERT_NE(text_view::from_window(child), nullptr);
  }
  void TearDown() override {
    // The null test covers a SetUp that stopped halfway, and IsWindow a window that is already
    // gone. `child` is not listed because destroying the container destroys its children. The
    // windows go before the runner is reset, so a box raised while they are destroyed still
    // reaches record_box.
    for (HWND made : {window, container})
      if (made != nullptr && IsWindow(made)) DestroyWindow(made);
    mb::set_dialog_runner(nullptr);
    platform::ui_set_quiet(false);
  }
  // Lines go in at indices 0 to lines - 1, so an empty document ends up with exactly `lines`
  // lines, and 0 inserts nothing. A failed insertion ends this helper but not the calling test.
  void fill(int lines, const std::string& text = "line") {
    for (int i = 0; i < lines; ++i) ASSERT_GE(view->document->insert_line(i, text.c_str()), 0);
  }
  // Whether a repaint is pending since the last clear_repaint().
  bool repaint_pending() {
    // The FALSE asks for no background erase, and the query does not validate anything: a pending
    // repaint stays pending until clear_repaint() is called.
    RECT rect{};
    return GetUpdateRect(window, &rect, FALSE) != FALSE;
  }
  void clear_repaint() { ValidateRect(window, nullptr); }
  HWND window = nullptr, container = nullptr, child = nullptr;
  text_view* view = nullptr;
};

TEST_F(TextViewMessages, BothClassesAnswerTheirTypeAndObject) {
  // The container gives the same type value as the edit windows, so the type alone cannot tell
  // them apart; the object address asked for next can.
  for (HWND target : {window, container, child})
    EXPECT_EQ(SendMessageA(target, WM_GET_WINDOW_TYPE, 0, 0), 0x28201090) << target;
  EXPECT_EQ(SendMessageA(window, WM_GET_WINDOW_CLASS, 0, 0), reinterpret_cast<LRESULT>(view));
  EXPECT_EQ(SendMessageA(container, WM_GET_WINDOW_CLASS, 0, 0),
            reinterpret_cast<LRESULT>(wfc::get_window_user_pointer(container)));
  // The container's edit child is its own object, filling the container.
  EXPECT_NE(SendMessageA(child, WM_GET_WINDOW_CLASS, 0, 0), SendMessageA(container, WM_GET_WINDOW_CLASS, 0, 0));
  EXPECT_EQ(GetParent(child), container);
}

TEST_F(TextViewMessages, TheContainerKeepsOnlyItsWindowCodes) {
  // Any valid window handle would do here, because the test compares the handle and does not look
  // at the bar's layout.
  HWND handed = CreateWindowExA(0, WC_SCROLLBAR, "", WS_CHILD | SBS_VERT, 0, 0, 10, 10, container, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(handed, nullptr);
  // A refused code gives 0xC8000000 both when it is set and when it is read back, while an
  // accepted one answers 0 and then returns the handle.
  struct row {
    WPARAM code;
    LRESULT set_answer;
    bool kept;
  } rows[] = {{MDI_CODE_HSCROLL, 0, true}, {MDI_CODE_VSCROLL, 0, true}, {MDI_CODE_CORNER, 0, true},
              {2, code(0xC8000000u), false}, {17, code(0xC8000000u), false},
              {static_cast<WPARAM>(-1), code(0xC8000000u), false}};
  for (const row& r : rows) {
    EXPECT_EQ(SendMessageA(container, WM_SET_CONTAINER_WINDOW, r.code, as_lparam(handed)), r.set_answer) << r.code;
    const LRESULT got = SendMessageA(container, WM_GET_CONTAINER_WINDOW, r.code, 0);
    EXPECT_EQ(got, r.kept ? as_lparam(handed) : code(0xC8000000u)) << r.code;
  }
  // The edit window itself is code 262.
  EXPECT_EQ(SendMessageA(container, WM_GET_CONTAINER_WINDOW, MDI_CODE_VIEW, 0), as_lparam(child));
}

TEST_F(TextViewMessages, TheContainerLaysOutTheBarsItIsHanded) {
  const int hb = GetSystemMetrics(SM_CYHSCROLL), wb = GetSystemMetrics(SM_CYVSCROLL);
  HWND vertical = CreateWindowExA(0, WC_SCROLLBAR, "", WS_CHILD | SBS_VERT, 0, 0, 1, 1, container, nullptr, nullptr,
                                  nullptr);
  HWND horizontal = CreateWindowExA(0, WC_SCROLLBAR, "", WS_CHILD | SBS_HORZ, 0, 0, 1, 1, container, nullptr,
                                    nullptr, nullptr);
  ASSERT_NE(vertical, nullptr);
  ASSERT_NE(horizontal, nullptr);
  // Width first, then height, the same order as in the expected pairs below.
  auto size_of = [](HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    return std::make_pair(r.right - r.left, r.bottom - r.top);
  };
  // Each bar takes its thickness from the child: with both present the child gets 300 - wb by 200
  // - hb, and the corner where the bars would meet stays free.
  struct row {
    bool with_vertical, with_horizontal;
    int child_width, child_height;
  } rows[] = {{false, false, 300, 200}, {true, false, 300 - wb, 200}, {false, true, 300, 200 - hb},
              {true, true, 300 - wb, 200 - hb}};
  for (const row& r : rows) {
    // A null handle takes the bar away again, so no row depends on the bars of the row before it.
    SendMessageA(container, WM_SET_CONTAINER_WINDOW, MDI_CODE_VSCROLL, as_lparam(r.with_vertical ? vertical : nullptr));
    SendMessageA(container, WM_SET_CONTAINER_WINDOW, MDI_CODE_HSCROLL,
                 as_lparam(r.with_horizontal ? horizontal : nullptr));
    // The layout follows the size carried in the message. The container was created 400 by 300,
    // yet the child is expected to fill 300 by 200.
    SendMessageA(container, WM_SIZE, 0, MAKELPARAM(300, 200));
    EXPECT_EQ(size_of(child), std::make_pair(r.child_width, r.child_height)) << r.with_vertical << r.with_horizontal;
    // A bar is as long as the child's side next to it, not as the container's: beside a horizontal
    // bar the vertical one is 200 - hb high.
    if (r.with_vertical) EXPECT_EQ(size_of(vertical), std::make_pair(wb, r.child_height));
    if (r.with_horizontal) EXPECT_EQ(size_of(horizontal), std::make_pair(r.child_width, hb));
  }
}

TEST_F(TextViewMessages, TheEditFlagRequest) {
  // The answer is 0x1000 plus the new flags under the mask. Setting 0x00F in 0x670 gives 0x67F,
  // and 0x67F & 0x00F makes 0x100F. An unknown operation such as 12345 changes no flag but still
  // repaints; a read is the one operation here that does not.
  struct row {
    WPARAM mask;
    LPARAM operation;
    uint32_t before, after;
    LRESULT answer;
    bool repaints;
  } rows[] = {
      {0x0F0, TV_FLAGS_READ, 0x670, 0x670, 0x1070, false},
      {0x0F0, TV_FLAGS_CLEAR, 0x670, 0x600, 0x1000, true},
      {0x00F, TV_FLAGS_SET, 0x670, 0x67F, 0x100F, true},
      {0x030, TV_FLAGS_TOGGLE, 0x670, 0x640, 0x1000, true},
      {0x030, 12345, 0x670, 0x670, 0x1030, true},
      // Only the low twelve bits of wparam are the mask.
      {0xFFFFF000, TV_FLAGS_SET, 0x670, 0x670, 0x1000, true},
      {static_cast<WPARAM>(-1), TV_FLAGS_READ, 0xFFFFFFFF, 0xFFFFFFFF, 0x1FFF, false},
  };
  for (const row& r : rows) {
    // Written directly, so that each row starts from its own `before` and not from the result of
    // the previous row.
    view->edit_flags = r.before;
    clear_repaint();
    EXPECT_EQ(SendMessageA(window, TVM_EDIT_FLAGS, r.mask, r.operation), r.answer) << std::hex << r.mask;
    EXPECT_EQ(view->edit_flags, r.after) << std::hex << r.mask;
    EXPECT_EQ(repaint_pending(), r.repaints) << std::hex << r.mask << " " << r.operation;
  }
  // Through the container: the request reaches its edit window.
  text_view* inner = text_view::from_window(child);
  // The expected answer 0x1010 is 0x1000 plus this flag under the mask 0x10.
  inner->edit_flags = 0x10;
  EXPECT_EQ(SendMessageA(container, TVM_EDIT_FLAGS, 0x10, TV_FLAGS_READ), 0x1010);
}

TEST_F(TextViewMessages, TheMarkerKeepsItsPlaceOnBadPositions) {
  fill(10);
  struct row {
    bool null;
    tv_position_s position;
    LRESULT answer;
    int shown, line, column;
  } rows[] = {
      {false, {4, 3}, 0x20000000, 1, 3, 4},
      {false, {1048576, 2}, code(0x80000001u), 1, 3, 4},
      {false, {INT_MAX, 2}, code(0x80000001u), 1, 3, 4},
      {false, {-5, 2}, code(0x80000001u), 1, 3, 4},
      {false, {0, 10}, code(0x80000002u), 1, 3, 4},
      {false, {0, -7}, code(0x80000002u), 1, 3, 4},
      {false, {1048575, 9}, 0x20000000, 1, 9, 1048575},
      {false, {-1, 9}, 0x20000000, 0, 9, 1048575},
      {false, {2, 2}, 0x20000000, 1, 2, 2},
      {true, {0, 0}, 0x20000000, 0, 2, 2},
  };
  for (const row& r : rows) {
    EXPECT_EQ(SendMessageA(window, WM_EDIT_SET_MARKER_POS, 0, r.null ? 0 : as_lparam(&r.position)), r.answer)
        << r.position.column << "," << r.position.line;
    EXPECT_EQ(view->marker_shown, r.shown);
    EXPECT_EQ(view->marker_line, r.line);
    EXPECT_EQ(view->marker_column, r.column);
  }
}

TEST_F(TextViewMessages, CaretAndPreferredColumnByMessage) {
  view->caret_column = 7;
  view->caret_line = 2;
  tv_position_s got{-1, -1};
  EXPECT_EQ(SendMessageA(window, WM_EDIT_GET_CARET_POS, 0, as_lparam(&got)), 0x20000000);
  EXPECT_EQ(got.column, 7);
  EXPECT_EQ(got.line, 2);
  // With no record to fill in, the message answers an error code instead of writing.
  EXPECT_EQ(SendMessageA(window, WM_EDIT_GET_CARET_POS, 0, 0), code(0xC8000000u));
  // Through the container to its edit window.
  EXPECT_EQ(SendMessageA(container, WM_EDIT_GET_CARET_POS, 0, as_lparam(&got)), 0x20000000);
  // The container's edit window has its own caret, still at column 0. A 7 here would mean that the
  // record was not refilled by the child.
  EXPECT_EQ(got.column, 0);

  // Rows run in order, because a refused column keeps the last accepted one: 1048576 is one too
  // many, so 1048575 remains from the row before.
  struct row {
    LPARAM column;
    LRESULT answer;
    int kept;
  } rows[] = {{5, 0, 5}, {1048575, 0, 1048575}, {1048576, code(0xC6000000u), 1048575},
              {-1, code(0xC6000000u), 1048575}, {INT_MAX, code(0xC6000000u), 1048575}, {0, 0, 0}};
  for (const row& r : rows) {
    // Cleared for each row, so that bit 0x20000 found afterwards was set by this message. An
    // accepted column sets it and a refused one does not.
    view->window_flags = 0;
    EXPECT_EQ(SendMessageA(window, WM_EDIT_SET_NEXT_X_POS, 0, r.column), r.answer) << r.column;
    EXPECT_EQ(view->preferred_column, r.kept);
    EXPECT_EQ((view->window_flags & 0x20000u) != 0, r.answer == 0) << r.column;
  }
}

TEST_F(TextViewMessages, PagingDownStopsFivePastTheLastPage) {
  fill(200);
  ASSERT_GT(view->visible_lines, 0);
  // Scrolling may leave up to five empty rows below the text. With 20 visible lines the last top
  // line would be 200 - 20 + 5 = 185, and the area would end at 205.
  const int last_top = 200 - view->visible_lines + 5;
  // Fifty pages reach past the end of 200 lines even with just four lines to a page, so the last
  // requests test the stop.
  for (int i = 0; i < 50; ++i) SendMessageA(window, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(view->view_area.top_line, last_top);
  EXPECT_EQ(view->view_area.bottom_line, last_top + view->visible_lines);
  // Each request starts from a top line set by hand. Movements are cut off at 0 and at last_top,
  // while SB_THUMBPOSITION and SB_ENDSCROLL leave the view where it is.
  struct row {
    UINT request;
    int from, to;
  } rows[] = {{SB_LINEDOWN, last_top, last_top}, {SB_LINEUP, 10, 9},      {SB_LINEUP, 0, 0},
              {SB_PAGEUP, 3, 0},                 {SB_TOP, 77, 0},         {SB_BOTTOM, 0, last_top},
              {SB_LINEDOWN, 10, 11},             {SB_THUMBPOSITION, 10, 10}, {SB_ENDSCROLL, 10, 10}};
  for (const row& r : rows) {
    view->view_area.top_line = r.from;
    SendMessageA(window, WM_VSCROLL, r.request, 0);
    EXPECT_EQ(view->view_area.top_line, r.to) << r.request << " from " << r.from;
  }
  // Dragging the thumb goes to the track position, clamped the same way
  // (the window's own bar when the container handed none).
  SCROLLINFO range{};
  range.cbSize = sizeof range;
  // Just the range is changed: nMin is 0 from the empty braces, and page and position are not
  // touched.
  range.fMask = SIF_RANGE;
  range.nMax = 1000000;
  SetScrollInfo(window, SB_VERT, &range, FALSE);
  for (const auto& [track, to] : std::vector<std::pair<int, int>>{{40, 40}, {100000, last_top}, {-3, 0}}) {
    set_scroll_track_position(window, SB_VERT, track);
    SendMessageA(window, WM_VSCROLL, SB_THUMBTRACK, 0);
    EXPECT_EQ(view->view_area.top_line, to) << track;
  }
}

TEST_F(TextViewMessages, AShortDocumentDoesNotScrollAndColumnsStopAtTwiceTheWidest) {
  fill(3, "0123456789");
  // Precondition of the loop below: all three lines fit in the window, so no request may move the
  // top line.
  ASSERT_GT(view->visible_lines, 3);
  for (UINT request : {SB_PAGEDOWN, SB_LINEDOWN, SB_BOTTOM}) {
    SendMessageA(window, WM_VSCROLL, request, 0);
    EXPECT_EQ(view->view_area.top_line, 0) << request;
  }
  const int widest = view->widest_line();
  ASSERT_EQ(widest, 10);
  // The vertical names have the same values as the horizontal ones: SB_BOTTOM is SB_RIGHT,
  // SB_LINEDOWN is SB_LINERIGHT and SB_PAGEUP is SB_PAGELEFT. Going to the end puts the left
  // column at the widest line's length, 10.
  SendMessageA(window, WM_HSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(view->view_area.left_column, 10);
  // Thirty single steps from column 10 would lead to 40, but the view stops at 20, twice the
  // widest line.
  for (int i = 0; i < 30; ++i) SendMessageA(window, WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(view->view_area.left_column, 20);
  EXPECT_EQ(view->view_area.right_column, 20 + view->visible_columns);
  SendMessageA(window, WM_HSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(view->view_area.left_column, std::max(0, 20 - view->visible_columns));
}

TEST_F(TextViewMessages, ScrollingMovesTheBarsTheContainerHands) {
  HWND vertical = CreateWindowExA(0, WC_SCROLLBAR, "", WS_CHILD | SBS_VERT, 0, 0, 1, 1, container, nullptr, nullptr,
                                  nullptr);
  ASSERT_NE(vertical, nullptr);
  SendMessageA(container, WM_SET_CONTAINER_WINDOW, MDI_CODE_VSCROLL, as_lparam(vertical));
  text_view* inner = text_view::from_window(child);
  // fill() writes to the document of `view`, so the container's own edit window gets its lines
  // here.
  for (int i = 0; i < 100; ++i) ASSERT_GE(inner->document->insert_line(i, "x"), 0);
  // Sent after the lines are in, because the range and page checked below have to reflect the 100
  // lines. The edit window must also hold the handed bar by then.
  SendMessageA(container, WM_SIZE, 0, MAKELPARAM(300, 200));
  ASSERT_EQ(inner->vertical_scroll_bar, vertical);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(vertical, SB_CTL, &info));
  // 104 is 100 lines plus the five empty rows, minus one because positions count from 0. A bar's
  // highest position is nMax - nPage + 1, here 105 - visible_lines, which is the same last top
  // line that paging stops at.
  EXPECT_EQ(info.nMax, 104);
  EXPECT_EQ(static_cast<int>(info.nPage), inner->visible_lines);
  // Sent to the container, not to the child: the request has to reach the edit window, and the new
  // position has to come back to the handed bar.
  SendMessageA(container, WM_VSCROLL, SB_PAGEDOWN, 0);
  info.fMask = SIF_POS;
  ASSERT_TRUE(GetScrollInfo(vertical, SB_CTL, &info));
  EXPECT_EQ(info.nPos, inner->visible_lines);
  EXPECT_EQ(inner->view_area.top_line, inner->visible_lines);
}

TEST_F(TextViewMessages, TheTopLeftCellByPosition) {
  fill(50);
  // Rows run in order and a refused position keeps the last area. With 50 lines, 49 may be the top
  // line but 50 and -1 may not; 1048574 is the last left column, one less than the marker's limit.
  // A wparam of 1 moves the view without a repaint.
  struct row {
    WPARAM quiet;
    tv_position_s position;
    int top, left;
    bool repaints;
  } rows[] = {
      {0, {3, 20}, 20, 3, true},          {1, {0, 49}, 49, 0, false},        {0, {0, 50}, 49, 0, false},
      {0, {0, -1}, 49, 0, false},         {0, {1048575, 5}, 49, 0, false},   {0, {1048574, 5}, 5, 1048574, true},
      {0, {-2, 5}, 5, 1048574, false},
  };
  for (const row& r : rows) {
    clear_repaint();
    // Accepted and refused positions give the same answer, so the area and the pending repaint are
    // what tell them apart.
    EXPECT_EQ(SendMessageA(window, TVM_SET_TOP_LEFT, r.quiet, as_lparam(&r.position)), code(0x80000000u));
    EXPECT_EQ(view->view_area.top_line, r.top) << r.position.column << "," << r.position.line;
    EXPECT_EQ(view->view_area.left_column, r.left);
    EXPECT_EQ(view->view_area.bottom_line, r.top + view->visible_lines);
    EXPECT_EQ(repaint_pending(), r.repaints) << r.position.column << "," << r.position.line;
  }
  EXPECT_EQ(SendMessageA(window, TVM_SET_TOP_LEFT, 0, 0), code(0xC8000000u));
}

TEST_F(TextViewMessages, ChangedLinesRepaintOnlyWhenShown) {
  fill(100);
  // The area is set by hand to keep the rows independent of the font's line height.
  view->view_area.top_line = 10;
  view->view_area.bottom_line = 30;
  // Both ends of the range and of the area count: 0-10 touches the top line and 30-99 the bottom
  // line, while 0-5 and 31-40 miss the area by lying wholly on one side. An end past the document,
  // such as 1000, does no harm.
  struct row {
    WPARAM first;
    LPARAM last;
    bool repaints;
  } rows[] = {{0, 5, false}, {31, 40, false}, {0, 10, true}, {30, 99, true}, {15, 16, true}, {0, 1000, true}};
  for (const row& r : rows) {
    clear_repaint();
    EXPECT_EQ(SendMessageA(window, WM_INVALIDATE_LINES, r.first, r.last), 0);
    EXPECT_EQ(repaint_pending(), r.repaints) << r.first << "-" << r.last;
  }
  // A view whose area is not known yet repaints on any change.
  view->view_area.bottom_line = 0;
  clear_repaint();
  SendMessageA(window, WM_INVALIDATE_LINES, 500, 600);
  EXPECT_TRUE(repaint_pending());
}

TEST_F(TextViewMessages, ClosingIsRefusedWhileAScriptRuns) {
  // Setting the field is enough to make the view behave as if a session were running.
  view->script_state = 1;
  EXPECT_EQ(SendMessageA(window, WM_VIEW_PRE_CLOSE, 0, 0), 1);
  EXPECT_TRUE(IsWindow(window));
  // A fatal check, because the next line reads the first element.
  ASSERT_EQ(shown_boxes().size(), 1u);
  EXPECT_EQ(shown_boxes()[0], 1095);
  EXPECT_STREQ(textview::read_string(1095), "|X||Cannot close window because it is running a script debug session.");
  view->script_state = 0;
  EXPECT_EQ(SendMessageA(window, WM_VIEW_PRE_CLOSE, 0, 0), 0);
  // Still the one box from the refusal: a permitted close asks nothing.
  EXPECT_EQ(shown_boxes().size(), 1u);
}

TEST_F(TextViewMessages, QuietMessagesAndLinkBookkeeping) {
  // Messages the edit window answers with 0 and nothing else.
  for (UINT message : {176u, 190u, 193u, 201u, 215u, static_cast<UINT>(WM_COMMAND), static_cast<UINT>(WM_TIMER),
                       2470u, 2484u})
    EXPECT_EQ(SendMessageA(window, message, 1, 1), 0) << message;
  // Not a real window; the handle is just stored and compared.
  HWND partner = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x4321));
  EXPECT_EQ(SendMessageA(window, TVM_LINK, 1, as_lparam(partner)), 0x20000000);
  EXPECT_EQ(view->link_mode, 1);
  EXPECT_EQ(view->linked_page_view, partner);
  // The size is packed into wparam, width in the low word and height in the high word. The partner
  // counts as visible when both are nonzero, so a page view squeezed flat in either direction is
  // hidden.
  struct row {
    WPARAM size;
    int visible;
  } rows[] = {{MAKELPARAM(10, 20), 1}, {MAKELPARAM(0, 20), 0}, {MAKELPARAM(10, 0), 0}, {0, 0}};
  for (const row& r : rows) {
    EXPECT_EQ(SendMessageA(window, TVM_PARTNER_SIZE, r.size, 0), 0x20000000);
    EXPECT_EQ(view->link_visible, r.visible) << std::hex << r.size;
  }
}

}  // namespace

namespace {

// Extreme numbers in every number-carrying private message, and records
// holding them in the pointer-carrying ones: the area and the caret stay
// inside the document and nothing reads past a line.
TEST_F(TextViewMessages, ExtremeNumbersKeepTheViewInsideTheDocument) {
  // Tabs make the stored length of a line differ from its expanded length, which is where a column
  // could be taken for an index into the text.
  fill(30, std::string(50, '\t'));
  // The values sit on both sides of the limits: 29 is the last line and 30 one past it, 1048575
  // the last column and 1048576 one past it. They are 64-bit so that -1 fills all of a WPARAM.
  const int64_t numbers[] = {0, -1, 1, INT32_MAX, INT32_MIN, 1048575, 1048576, -1048576, 29, 30};
  for (int64_t a : numbers) {
    for (int64_t b : numbers) {
      const auto wparam = static_cast<WPARAM>(a);
      const auto lparam = static_cast<LPARAM>(b);
      // For the two scroll messages wparam is cut to its low four bits, so it stays a small
      // request code. TVM_LINK gets a null partner, because an invented handle would be stored and
      // later be sent this window's size.
      for (UINT message : {TVM_EDIT_FLAGS, WM_EDIT_SET_NEXT_X_POS, WM_INVALIDATE_LINES, TVM_SELECT_LINE,
                           WM_EDIT_SELECT_LINE, static_cast<UINT>(WM_VSCROLL), static_cast<UINT>(WM_HSCROLL),
                           TVM_PARTNER_SIZE, TVM_LINK})
        SendMessageA(window, message, message == WM_VSCROLL || message == WM_HSCROLL ? wparam & 0xF : wparam,
                     message == TVM_LINK ? 0 : lparam);
      tv_position_s position{static_cast<int32_t>(a), static_cast<int32_t>(b)};
      for (UINT message : {WM_EDIT_SET_MARKER_POS, WM_EDIT_SET_CARET_POS, TVM_SET_TOP_LEFT})
        SendMessageA(window, message, wparam & 3, as_lparam(&position));
      // This message carries its record in wparam, unlike the three above, which take it in
      // lparam.
      SendMessageA(window, TVM_PARTNER_POSITION, reinterpret_cast<WPARAM>(&position), 0);
      // The two numbers are used crosswise. As the loops reach both (a, b) and (b, a), every area
      // is also tried with its two ends exchanged.
      edx_select_s area{static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(b),
                        static_cast<int32_t>(a), 0};
      for (uint32_t operation : {0x20000000u, 0x30000000u, 0x50000001u})
        SendMessageA(window, WM_EDIT_SELECT, operation, as_lparam(&area));
      // This operation gets the bare number in lparam, where the others get a pointer to an area.
      SendMessageA(window, WM_EDIT_SELECT, 0x10000000u, lparam);
      ASSERT_GE(view->view_area.top_line, 0) << a << " " << b;
      // A loose upper bound that holds for any window height: scrolling stops at 30 -
      // visible_lines + 5, and setting the top left cell stops at 29.
      ASSERT_LE(view->view_area.top_line, 30 + 5) << a << " " << b;
      ASSERT_GE(view->view_area.left_column, 0) << a << " " << b;
      ASSERT_GE(view->caret_line, 0);
      ASSERT_LE(view->caret_line, 30);
      ASSERT_GE(view->caret_column, 0);
      ASSERT_LE(view->caret_column, TV_LAST_COLUMN);
      if (view->marker_shown) ASSERT_LT(view->marker_line, 30);
    }
  }
}


// A stand-in for the frame and the MDI container: it records what it is
// sent and answers WM_MDI_FIND_VIEW with a chosen index.
struct received_s {
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};
// Shared by the window procedure and the tests, and emptied whenever make_stand_in() creates a
// window.
std::vector<received_s>& received() {
  static std::vector<received_s> list;
  return list;
}
// Global because a plain window procedure has no access to the fixture. A test sets it before
// sending the message that makes the view ask for its index.
LRESULT found_index = 0;
// The answer 77 lets a test see that a result was handed back from this window. Other messages
// must go to DefWindowProcA, or the window could not even be created.
LRESULT stand_in_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_MDI_FIND_VIEW) return found_index;
  if (message == WM_KEYDOWN || message == TVM_PARTNER_SIZE) {
    received().push_back({message, wparam, lparam});
    return 77;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}
HWND make_stand_in() {
  // A class name can be registered once per process, and several tests come through here. The flag
  // stays false after a failed registration, so the next call tries again.
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXA window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = stand_in_procedure;
    window_class.lpszClassName = "tv_messages_stand_in";
    registered = RegisterClassExA(&window_class) != 0;
  }
  received().clear();
  return CreateWindowExA(0, "tv_messages_stand_in", "", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                         nullptr);
}

TEST_F(TextViewMessages, QueryCloseAnswersForTheFirstViewOfItsContainer) {
  HWND stand_in = make_stand_in();
  ASSERT_NE(stand_in, nullptr);
  view->parent_window = stand_in;
  view->document->change_counter = 7;
  // The order of the rows matters, because the document keeps the closing mark. The same question,
  // index 0 without closing, answers the change counter 7 in the third row and 0 in the last,
  // after the fourth row has set the mark.
  struct row {
    LRESULT index;
    WPARAM closing;
    LRESULT answer;
    bool marked_after;
  } rows[] = {
      {1, 0, 0, false},  // not the first view: nothing to say
      {1, 1, 0, false},
      {0, 0, 7, false},  // the unsaved changes
      {0, 1, 0, true},   // closing: the mark is set
      {0, 0, 0, true},   // marked: nothing more to ask
  };
  for (const row& r : rows) {
    found_index = r.index;
    EXPECT_EQ(SendMessageA(window, WM_VIEW_QUERY_CLOSE, r.closing, 0), r.answer) << r.index << "," << r.closing;
    EXPECT_EQ((view->document->state & TV_DOCUMENT_CLOSING) != 0, r.marked_after);
  }
  view->document->state &= ~TV_DOCUMENT_CLOSING;
  DestroyWindow(stand_in);
}

TEST_F(TextViewMessages, AFileChangeKeepsTheCaretInsideTheDocument) {
  // Fixed by hand so that the result does not depend on the font.
  view->visible_lines = 10;
  struct row {
    const char* name;
    WPARAM kind;
    int lines, caret_line, caret_column, top;
    int want_line, want_column;
  } rows[] = {
      {"other kinds are ignored", 2, 5, 40, 30, 0, 40, 30},
      {"the caret past the last line", 3, 5, 40, 30, 0, 4, 4},
      {"the caret past its line's end", 0x13, 5, 2, 30, 0, 2, 4},
      {"an empty document", 3, 0, 3, 3, 0, 0, 0},
  };
  for (const row& r : rows) {
    // Emptied first, so that the document has exactly the row's number of lines.
    view->document->delete_lines(0, view->document->line_count);
    fill(r.lines);
    view->caret_line = r.caret_line;
    view->caret_column = r.caret_column;
    view->view_area.top_line = r.top;
    md_change_s change{};
    EXPECT_EQ(SendMessageA(window, WM_EDIT_FILE_CHANGE, r.kind, as_lparam(&change)), 0) << r.name;
    EXPECT_EQ(view->caret_line, r.want_line) << r.name;
    EXPECT_EQ(view->caret_column, r.want_column) << r.name;
  }
  // A caret that moves up near the end brings the view back to the document.
  view->document->delete_lines(0, view->document->line_count);
  fill(20);
  view->caret_line = 200;
  view->view_area.top_line = 150;
  SendMessageA(window, WM_EDIT_FILE_CHANGE, 3, 0);
  EXPECT_EQ(view->caret_line, 19);
  EXPECT_LE(view->view_area.top_line, 19);
  EXPECT_GE(view->view_area.top_line, 0);
}

TEST_F(TextViewMessages, ALineTooWideOnceExpandedWarnsAndCountsAsTheWidest) {
  view->document->state |= MD_MAP_KEEP_TABS;
  view->document->tab_size = 8;
  const std::string tabs(140000, '\t');  // 1,120,000 columns expanded
  ASSERT_GE(view->document->insert_line(0, tabs.c_str()), 0);
  ASSERT_GE(view->document->insert_line(1, "\tshort"), 0);
  // A tab of 8 columns plus five letters. The short line is measured first to show that an
  // ordinary line raises no box.
  EXPECT_EQ(view->realized_length(1), 13);
  EXPECT_TRUE(shown_boxes().empty());
  // 140000 tabs of 8 columns exceed the limit of 1048575, so the length is cut to the limit and
  // box 1032 is shown.
  EXPECT_EQ(view->realized_length(0), 1048575);
  ASSERT_EQ(shown_boxes().size(), 1u);
  EXPECT_EQ(shown_boxes()[0], 1032);
  // The caret may stand anywhere in it.
  view->caret_line = 0;
  view->caret_column = 2000000;
  SendMessageA(window, WM_EDIT_FILE_CHANGE, 3, 0);
  EXPECT_EQ(view->caret_column, 1048575);
}

TEST_F(TextViewMessages, KeysAndActivation) {
  HWND stand_in = make_stand_in();
  ASSERT_NE(stand_in, nullptr);
  // The flags and the frame handle live in the application's record, not in the window, so they
  // are saved here and put back before the second half of the test.
  dll_control_s* record = textview::app();
  const uint64_t saved_flags = record->flags;
  HWND saved_frame = record->hwFrame;
  record->hwFrame = stand_in;
  // Redirected keys go to the frame; the character that follows is dropped once.
  record->flags |= APP_REDIRECT_KEYS;
  // The 77 is the frame's own answer, passed back through the view.
  EXPECT_EQ(SendMessageA(window, WM_KEYDOWN, 'A', 0), 77);
  ASSERT_EQ(received().size(), 1u);
  EXPECT_TRUE(record->flags & APP_KEY_REDIRECTED);
  EXPECT_EQ(SendMessageA(window, WM_CHAR, 'a', 0), 0);
  EXPECT_TRUE(record->flags & APP_KEY_REDIRECTED);  // still redirecting
  // With redirection off, the mark left by the redirected key still swallows one more character
  // and is then cleared.
  record->flags &= ~APP_REDIRECT_KEYS;
  EXPECT_EQ(SendMessageA(window, WM_CHAR, 'a', 0), 0);
  EXPECT_FALSE(record->flags & APP_KEY_REDIRECTED);
  EXPECT_EQ(SendMessageA(window, WM_KEYDOWN, 'A', 0), 0);
  EXPECT_EQ(received().size(), 1u);
  // Extended system keys stay with the view.
  EXPECT_EQ(SendMessageA(window, WM_SYSKEYDOWN, VK_LEFT, 1 << 24), 0);
  record->flags = saved_flags;
  record->hwFrame = saved_frame;
  // A left click activating the unfocused window is remembered.
  struct row {
    bool focused;
    UINT mouse;
    int activation;
  } rows[] = {{true, WM_LBUTTONDOWN, 0}, {false, WM_RBUTTONDOWN, 0}, {false, WM_LBUTTONDOWN, 2}};
  for (const row& r : rows) {
    view->mouse_activation = 0;
    view->window_flags = r.focused ? (view->window_flags | TVW_FOCUSED) : (view->window_flags & ~TVW_FOCUSED);
    // The high word of lparam names the mouse message that caused the activation; the low word is
    // the hit test code.
    SendMessageA(window, WM_MOUSEACTIVATE, 0, MAKELPARAM(1, r.mouse));
    EXPECT_EQ(view->mouse_activation, r.activation) << r.focused << " " << r.mouse;
  }
  // Undo: nothing to take back in a fresh document; the view's own undo is
  // not built yet and says so.
  EXPECT_EQ(SendMessageA(window, EM_CANUNDO, 0, 0), 0);
  EXPECT_EQ(SendMessageA(window, EM_UNDO, 0, 0), 0);
  DestroyWindow(stand_in);
}

TEST_F(TextViewMessages, SizingTellsTheLinkedPageViewItsSize) {
  HWND stand_in = make_stand_in();
  ASSERT_NE(stand_in, nullptr);
  view->linked_page_view = stand_in;
  // Modes 6 and 7 differ just in bit 0x1, so that bit alone decides whether the partner hears of
  // the new size.
  view->link_mode = 6;  // bit 0x1 clear: not told
  SendMessageA(window, WM_SIZE, 0, MAKELPARAM(300, 200));
  EXPECT_TRUE(received().empty());
  view->link_mode = 7;
  SendMessageA(window, WM_SIZE, 0, MAKELPARAM(300, 200));
  ASSERT_EQ(received().size(), 1u);
  // The packed size moves from lparam of WM_SIZE to wparam of the partner's message, which leaves
  // lparam free to name the sender.
  EXPECT_EQ(received()[0].wparam, static_cast<WPARAM>(MAKELPARAM(300, 200)));
  EXPECT_EQ(received()[0].lparam, as_lparam(window));
  // Unlinked before the partner is destroyed, so the view keeps no handle to a dead window during
  // teardown.
  view->linked_page_view = nullptr;
  DestroyWindow(stand_in);
}

}  // namespace
