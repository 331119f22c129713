// The page view's document binding and its exchange with editing tools:
// borrowing the compose object of a document, the caret and selection
// messages with their codes, and what an edit_data_exchange carries out
// and brings back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/view/page_control_detail.h"
#include "FrameWork/PageControl/view/tests/pc_window_fixture.h"
#include "FrameWork/Support/core/tests/box_answers.h"

namespace {

using namespace pc_window_testing;

constexpr UINT WM_EDIT_GET_CARET_POS = 2432;
constexpr UINT WM_EDIT_SET_CARET_POS = 2436;
constexpr UINT WM_EDIT_GET_EDX = 2442;
constexpr UINT WM_EDIT_SET_EDX = 2450;
constexpr UINT WM_EDIT_SELECT = 2482;
constexpr UINT WM_EDIT_GET_SELECT_AREA = 2492;
constexpr UINT WM_EDIT_GET_SELECT_MODE = 2494;

// The answers are 32-bit codes, many with the top bit set. The cast drops the upper half of a
// 64-bit LRESULT, so sign extension can't spoil a comparison.
uint32_t low(LRESULT answer) { return static_cast<uint32_t>(answer); }
// The action sits in the top four bits of the 32-bit wParam and its argument below: action(5, 2)
// is 0x50000002, action 5 with two entries, and action(2, 6u << 24) is 0x26000000, action 2 with
// selection type 6.
WPARAM action(uint32_t a, uint32_t rest = 0) { return static_cast<WPARAM>(a << 28 | rest); }

class PageExchange : public PageWindowTest {
 protected:
  void SetUp() override {
    PageWindowTest::SetUp();
    test_boxes::box_texts().clear();
    // Boxes are answered with 1 at once, so a reported error is recorded and doesn't stop the test
    // to wait for a user.
    mb::set_dialog_runner(test_boxes::answer_box<1>);
    uint64_t flags = 0;
    ASSERT_GE(document.map_string("<HTML><BODY>\r\n<P>first line</P>\r\n<P>second</P>\r\n</BODY></HTML>\r\n", &flags,
                                  nullptr),
              0);
    window = open_view(300, 200);
    view = object_of(window);
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    // The views must let go of the document here, because the fixture's document is destroyed
    // after TearDown. Windows a test has already closed are skipped.
    for (HWND v : views)
      if (IsWindow(v)) SendMessageA(v, WM_SET_MAP_CLASS, 1, 0);
    // Removed only after the views have detached, so a box raised on the way is still answered.
    mb::set_dialog_runner(nullptr);
    PageWindowTest::TearDown();
  }
  LRESULT send(UINT message, WPARAM wparam, LPARAM lparam) { return SendMessageA(window, message, wparam, lparam); }
  // With wParam 0 the pointer in lParam becomes the view's document, and a null pointer detaches
  // it.
  LRESULT attach(HWND to) { return SendMessageA(to, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)); }

  mapped_data document;
  HWND window = nullptr;
  page_control* view = nullptr;
};

TEST_F(PageExchange, ASecondViewBorrowsTheComposeObject) {
  ASSERT_EQ(attach(window), 0);
  EXPECT_EQ(view->document, &document);
  // Attaching also marks the document itself, with bit 0x200 of its view_kind.
  EXPECT_NE(document.view_kind & 0x200u, 0u);
  compose* shared = view->compose_object;
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->window, window);

  // The second view finds the compose object already bound to the document and shares it, which
  // shows as a second holder.
  HWND second = open_view(300, 200);
  page_control* borrower = object_of(second);
  ASSERT_EQ(attach(second), 0);
  EXPECT_EQ(borrower->compose_object, shared);
  EXPECT_EQ(shared->window, window);  // the owner stays the creator
  EXPECT_EQ(shared->holder_count(), 2);

  // wParam 1 on the borrower only drops it: it falls back to its own document.
  ASSERT_EQ(SendMessageA(second, WM_SET_MAP_CLASS, 1, 0), 0);
  EXPECT_EQ(borrower->document, &borrower->own_document);
  EXPECT_NE(borrower->compose_object, shared);
  // The document still leads to the same compose object, now with the first view as its single
  // holder.
  EXPECT_EQ(compose::of_document(&document), shared);
  EXPECT_EQ(shared->holder_count(), 1);
  EXPECT_EQ(view->compose_object, shared);

  // A detach keeps the compose object bound.
  ASSERT_EQ(send(WM_SET_MAP_CLASS, 0, 0), 0);
  EXPECT_EQ(view->document, nullptr);
  // Unlike wParam 1, which brings back the view's own document, this leaves the view with none,
  // and the two low status bits are set.
  EXPECT_EQ(view->status.status_flags & 3u, 3u);
  EXPECT_EQ(view->compose_object, shared);
}

TEST_F(PageExchange, CaretMessagesCheckTheirBlocks) {
  ASSERT_EQ(attach(window), 0);
  // The caret goes where the painted page has the position; the answer is
  // the placement's.
  int32_t pair[2] = {4, 1};
  EXPECT_EQ(low(send(WM_EDIT_SET_CARET_POS, 0, reinterpret_cast<LPARAM>(pair))), 0x20000000u);
  // Set to -1, which no placed caret has, so the values below must come from the message.
  int32_t out[2] = {-1, -1};
  EXPECT_EQ(low(send(WM_EDIT_GET_CARET_POS, 0, reinterpret_cast<LPARAM>(out))), 0x20000000u);
  // The column is compared with the view's own and not with 4, because placing the caret may move
  // it to a nearby position.
  EXPECT_EQ(out[0], view->status.caret_x);
  EXPECT_EQ(out[1], 1);
  EXPECT_EQ(low(send(WM_EDIT_GET_CARET_POS, 0, 0)), 0xC8000000u);
  // A null block keeps the caret where it is.
  const int placed = view->status.caret_x;
  EXPECT_EQ(low(send(WM_EDIT_SET_CARET_POS, 1, 0)), 0x20000000u);
  EXPECT_EQ(view->status.caret_x, placed);
}

TEST_F(PageExchange, SelectionMessagesAnswerTheirCodes) {
  ASSERT_EQ(attach(window), 0);
  edx_select_s area[3] = {};
  const LPARAM out = reinterpret_cast<LPARAM>(area);
  // Nothing selected.
  EXPECT_EQ(low(send(WM_EDIT_GET_SELECT_AREA, 1, out)), 0xC6000001u);
  // Asking for zero entries is valid and answers 0 even without a selection. That is why 1 << 32
  // is tried next: cut to 32 bits it would be this harmless zero, yet it gets the error code.
  EXPECT_EQ(low(send(WM_EDIT_GET_SELECT_AREA, 0, out)), 0u);
  EXPECT_EQ(low(send(WM_EDIT_GET_SELECT_AREA, WPARAM{1} << 32, out)), 0xC6000001u);

  const edx_select_s linear{1, 3, 2, 2, 0};
  // The refused requests come first and the valid one last, so the mode and type checked after the
  // loop are those of the linear selection. A known action without its entries answers 0x80000000,
  // while an action number out of range answers 0xC6000001.
  struct {
    const char* what;
    WPARAM wparam;
    LPARAM lparam;
    uint32_t answer;
  } cases[] = {
      {"action 1", action(1), 0, 0x86000000u},
      {"action 3", action(3), 0, 0x86000000u},
      {"action 7", action(7), 0, 0xC6000001u},
      {"action 15", action(15), 0, 0xC6000001u},
      {"linear without an entry", action(2), 0, 0x80000000u},
      {"multiple without entries", action(5, 2), 0, 0x80000000u},
      {"linear", action(2, 6u << 24), reinterpret_cast<LPARAM>(&linear), 0x20000000u},
  };
  for (const auto& c : cases) EXPECT_EQ(low(send(WM_EDIT_SELECT, c.wparam, c.lparam)), c.answer) << c.what;
  EXPECT_EQ(view->status.sel_mode, 1);
  EXPECT_EQ(view->status.sel_type, 6);

  int32_t type = -1, count = -1;
  // The mode is the return value; the type and the number of entries come back through the two
  // pointers.
  EXPECT_EQ(low(send(WM_EDIT_GET_SELECT_MODE, reinterpret_cast<WPARAM>(&type), reinterpret_cast<LPARAM>(&count))), 1u);
  EXPECT_EQ(type, 6);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(low(send(WM_EDIT_GET_SELECT_AREA, 1, out)), 1u);
  EXPECT_EQ(area[0].end_line, 2);
  // The count must fit the selection: asking for two entries when one is selected is an error. A
  // missing buffer has its own code, so a caller can tell the two apart.
  EXPECT_EQ(low(send(WM_EDIT_GET_SELECT_AREA, 2, out)), 0xC6000001u);
  EXPECT_EQ(low(send(WM_EDIT_GET_SELECT_AREA, 1, 0)), 0xC6000002u);

  const edx_select_s cells[2] = {{0, 0, 0, 2, 0}, {1, 0, 1, 2, 0}};
  EXPECT_EQ(low(send(WM_EDIT_SELECT, action(5, 2), reinterpret_cast<LPARAM>(cells))), 0x20000000u);
  EXPECT_EQ(view->status.sel_mode, 3);
  EXPECT_EQ(low(send(WM_EDIT_GET_SELECT_AREA, 2, out)), 2u);
  // Action 0 clears the selection: the mode and the entry count both go back to 0.
  EXPECT_EQ(low(send(WM_EDIT_SELECT, action(0), 0)), 0x20000000u);
  EXPECT_EQ(view->status.sel_mode, 0);
  EXPECT_EQ(view->sm_last, 0);
}

TEST_F(PageExchange, TheExchangeCarriesDocumentCaretAndSelection) {
  ASSERT_EQ(attach(window), 0);
  const edx_select_s cells[3] = {{0, 0, 0, 2, 0}, {1, 0, 1, 2, 0}, {2, 0, 2, 2, 0}};
  ASSERT_EQ(view->select_array(cells, 3, 0), 0);
  // Written directly, so the exchange has to report exactly 2:1, with no snapping to the composed
  // page in between.
  view->status.caret_x = 2, view->status.caret_y = 1;
  edit_data_exchange exchange;
  // The return value is the size in bytes of the exchange that was filled.
  EXPECT_EQ(view->get_edx(&exchange), 2616);
  EXPECT_EQ(exchange.document, &document);
  EXPECT_EQ(exchange.window, window);
  EXPECT_EQ(exchange.view_word_1, 0x20401000u);
  // These flag bits tell which parts were filled. Bit 0x10 goes with a separate selection array
  // and is missing again below, where a linear selection needs none.
  EXPECT_EQ(exchange.flags & 0x1Du, 0x1Du);
  EXPECT_EQ(exchange.select_mode, 3);
  EXPECT_EQ(exchange.select_count, 3);
  // The array is the exchange's own, not the view's.
  ASSERT_NE(exchange.selection, nullptr);
  // A copy of its own keeps the exchange's entries valid when the view's selection changes later.
  EXPECT_NE(exchange.selection, view->sm.data());
  EXPECT_EQ(exchange.selection[2].start_line, 2);
  EXPECT_EQ(exchange.caret_column, 2);
  EXPECT_EQ(exchange.caret_line, 1);

  // Through the message: the processed bit on the size.
  edit_data_exchange again;
  EXPECT_EQ(low(send(WM_EDIT_GET_EDX, 0, reinterpret_cast<LPARAM>(&again))), 0x20000000u | 2616u);
  // A linear selection travels in the inline entry.
  view->select_linear_area(1, 0, 4, 0, 0);
  edit_data_exchange linear;
  view->get_edx(&linear);
  // The pointer leads into the exchange itself, so it is good only as long as that object exists.
  EXPECT_EQ(linear.selection, &linear.inline_entry);
  EXPECT_EQ(linear.select_count, 1);
  EXPECT_EQ(linear.flags & 0x10u, 0u);
  // A caret beyond the document becomes 0:0.
  view->status.caret_y = 99;
  edit_data_exchange beyond;
  view->get_edx(&beyond);
  EXPECT_EQ(beyond.caret_line, 0);
  EXPECT_EQ(beyond.caret_column, 0);
}

TEST_F(PageExchange, ASaveErrorFreezesTheExchange) {
  ASSERT_EQ(attach(window), 0);
  view->select_linear_area(1, 0, 4, 0, 0);
  // From here on the view refuses exchanges in both directions, as the two 0x80000000 answers
  // show.
  EXPECT_EQ(low(send(WM_SAVE_NOTIFY_ERROR, 0, 0)), 0x20000000u);
  edit_data_exchange exchange;
  // Preset to a nonzero value, so the zero below shows that the refused call still clears the
  // block.
  exchange.document_state = 7;
  EXPECT_EQ(low(send(WM_EDIT_GET_EDX, 0, reinterpret_cast<LPARAM>(&exchange))), 0x80000000u);
  EXPECT_EQ(exchange.document_state, 0u);
  // The file name is the one thing still handed out; the document, the selection and the flag bits
  // stay empty, so a tool can name the file but can't edit it.
  EXPECT_EQ(exchange.file_name, document.get_filename());
  EXPECT_EQ(exchange.document, nullptr);
  EXPECT_EQ(exchange.select_count, 0);
  EXPECT_EQ(exchange.flags & 0x1Du, 0u);
  EXPECT_EQ(low(send(WM_EDIT_SET_EDX, 4, reinterpret_cast<LPARAM>(&exchange))), 0x80000000u);
}

TEST_F(PageExchange, HandingBackClampsTheCaretAndTakesTheSelection) {
  ASSERT_EQ(attach(window), 0);
  edit_data_exchange exchange;
  ASSERT_EQ(view->get_edx(&exchange), 2616);
  const edx_select_s entries[2] = {{1, 3, 1, 6, 0}, {2, 0, 2, 4, 0}};
  exchange.selection = const_cast<edx_select_s*>(entries);
  exchange.select_count = 2;
  exchange.select_mode = 3;
  exchange.select_sub_mode = 3;
  // The last line and its size are asked of the document, so the expected clamp doesn't depend on
  // how the text's final line break is counted.
  const int last_line = document.get_total_lines() - 1;
  int last_size = 0, attributes = 0;
  document.get_native_data_size(last_line, &last_size, &attributes);
  struct {
    int column, line, want_column, want_line, placed_column, placed_line;
  } carets[] = {
      {500, 1, 17, 1, 13, 1},  // "<P>first line</P>" is 17 bytes; its text ends at 13
      {3, 99, std::min(3, last_size), last_line, 9, 2},
      {-5, -5, 0, 0, 3, 1},
  };
  for (const auto& c : carets) {
    // Both fields are set again in each pass, because the call overwrites them with the clamped
    // values.
    exchange.caret_column = c.column;
    exchange.caret_line = c.line;
    // The pair is clamped in the exchange; the caret is placed there.
    EXPECT_EQ(low(send(WM_EDIT_SET_EDX, 4 | 8, reinterpret_cast<LPARAM>(&exchange))), 0x20000000u);
    EXPECT_EQ(exchange.caret_column, c.want_column) << c.column << ":" << c.line;
    EXPECT_EQ(exchange.caret_line, c.want_line) << c.column << ":" << c.line;
    // and snaps to the nearest position the page maps.
    EXPECT_EQ(view->status.caret_x, c.placed_column) << c.column << ":" << c.line;
    EXPECT_EQ(view->status.caret_y, c.placed_line) << c.column << ":" << c.line;
  }
  EXPECT_EQ(view->status.sel_mode, 3);
  EXPECT_EQ(view->sm_last, 2);
  EXPECT_EQ(view->sm[1].end_column, 4);
  EXPECT_EQ(view->status.anchor_x, 3);
  EXPECT_EQ(view->status.anchor_y, 1);
  // A count the array cannot hold is refused and the selection stays.
  exchange.select_count = -1;
  EXPECT_EQ(low(send(WM_EDIT_SET_EDX, 8, reinterpret_cast<LPARAM>(&exchange))), 0xC6000001u);
  EXPECT_EQ(view->sm_last, 2);
}

TEST_F(PageExchange, AnObjectSelectionTakesTheCaretAsTheObjects) {
  ASSERT_EQ(attach(window), 0);
  edit_data_exchange exchange;
  ASSERT_EQ(view->get_edx(&exchange), 2616);
  const edx_select_s image{1, 3, 1, 4, 0};
  exchange.selection = const_cast<edx_select_s*>(&image);
  exchange.select_count = 1;
  exchange.select_mode = 4;
  exchange.select_sub_mode = 8;
  exchange.caret_column = 4;
  exchange.caret_line = 1;
  // Emptied so that the status notice found below can only come from this call.
  heard_notices().clear();
  EXPECT_EQ(low(send(WM_EDIT_SET_EDX, 4 | 8, reinterpret_cast<LPARAM>(&exchange))), 0x20000000u);
  EXPECT_EQ(view->status.sel_mode, 4);
  // With mode 4 the caret changes its kind too, and the saved mode follows, so restoring the caret
  // later keeps it an object's.
  EXPECT_EQ(view->caret_mode, 2);
  EXPECT_EQ(view->saved_caret_mode, 2);
  EXPECT_EQ(view->caret_region_type, 3);
  EXPECT_EQ(view->status.caret_x, 4);
  // The position information is brought up to date: the parent hears it.
  EXPECT_NE(std::find(heard_notices().begin(), heard_notices().end(), PCN_STATUS_CHANGED), heard_notices().end());
  // 0x100 hands back without repainting or telling anyone.
  heard_notices().clear();
  // Without bit 8 the selection is not handed over; the caret alone goes back, in silence.
  EXPECT_EQ(low(send(WM_EDIT_SET_EDX, 4 | 0x100, reinterpret_cast<LPARAM>(&exchange))), 0x20000000u);
  EXPECT_TRUE(heard_notices().empty());
}

TEST_F(PageExchange, BadExchangePointersAreReported) {
  ASSERT_EQ(attach(window), 0);
  // A pointer that is not null but leads to no exchange. The block is far smaller than the 2616
  // bytes of a real one, so the check must turn it down from its beginning, before anything is
  // written.
  char not_an_exchange[64] = {};
  for (UINT message : {WM_EDIT_GET_EDX, WM_EDIT_SET_EDX}) {
    // Emptied for each message, so that entry 0 is the first box of this one and must name its
    // handler.
    test_boxes::box_texts().clear();
    EXPECT_EQ(low(send(message, 0, 0)), 0xC8000000u);
    EXPECT_EQ(low(send(message, 0, reinterpret_cast<LPARAM>(not_an_exchange))), 0xC8000000u);
    ASSERT_FALSE(test_boxes::box_texts().empty());
    const char* name = message == WM_EDIT_GET_EDX ? "page_control::get_edx_message" : "page_control::set_edx_message";
    EXPECT_NE(test_boxes::box_texts()[0].find(name), std::string::npos) << test_boxes::box_texts()[0];
  }
}

TEST_F(PageExchange, TheClassIsAlsoRegisteredAsPageView) {
  // The second class name gives the same kind of window: it has a page_control object behind it
  // and takes a document through the same message.
  HWND page_view = open_view(200, 100, 0, "", "page_view");
  ASSERT_NE(page_view, nullptr);
  page_control* object = object_of(page_view);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(SendMessageA(page_view, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)), 0);
  EXPECT_EQ(object->document, &document);
}

}  // namespace

// Attaching composes the whole body, and the view's DisplayNone option
// reaches the layout as the option that composes hidden content.
class PageCompose : public PageWindowTest {};

// The same page is composed twice, first with the paragraph hidden and then with it shown, and the
// heights are compared. The hidden paragraph has two lines, so showing it must make the page
// higher.
TEST_F(PageCompose, AttachComposesTheBodyAndHiddenContentFollowsTheOption) {
  mapped_data hidden;
  uint64_t flags = 0;
  ASSERT_GE(hidden.map_string("<HTML><BODY>\r\n<P>shown</P>\r\n<P STYLE=\"display: none\">hidden<BR>hidden</P>\r\n"
                              "</BODY></HTML>\r\n",
                              &flags, nullptr),
            0);
  HWND window = open_view(300, 200);
  page_control* view = object_of(window);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&hidden)), 0);
  ASSERT_NE(view->compose_object, nullptr);
  const int32_t without = view->compose_object->composed_height;
  EXPECT_GT(without, 0);
  // Setting the option changes nothing by itself; the layout sees it at the next compose, which
  // the call below forces.
  view->options.display_flags |= pc_detail::DISPLAY_NONE_SHOWN;
  ASSERT_EQ(view->invalidate_all(pc_detail::INVALIDATE_RECOMPOSE), 0);
  EXPECT_GT(view->compose_object->composed_height, without);
  // The document is local to the test while the window lives until the fixture's teardown, so the
  // view has to drop it here.
  SendMessageA(window, WM_SET_MAP_CLASS, 1, 0);
}

TEST_F(PageCompose, TheBodysBackgroundReachesTheView) {
  mapped_data coloured;
  uint64_t flags = 0;
  ASSERT_GE(coloured.map_string("<HTML><BODY STYLE=\"background-color: #FF0000\">\r\n<P>red</P>\r\n</BODY></HTML>\r\n",
                                &flags, nullptr),
            0);
  HWND window = open_view(300, 200);
  page_control* view = object_of(window);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&coloured)), 0);
  // A COLORREF keeps red in the lowest byte, the reverse of the page's notation, so #FF0000
  // becomes 0x0000FF.
  EXPECT_EQ(view->background_color, 0x0000FFu);  // red as a COLORREF
  // An image index of -1 means the background has a colour but no picture.
  EXPECT_EQ(view->page_background.image, -1);
  // Detached for the same reason as in the test above: the document goes away before the window
  // does.
  SendMessageA(window, WM_SET_MAP_CLASS, 1, 0);
}
