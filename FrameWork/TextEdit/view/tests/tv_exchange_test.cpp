// The edit exchange through WM_EDIT_GET_EDX and WM_EDIT_SET_EDX: the caret
// and selection an editing tool gets (native columns, block realized) and
// what the view takes back (offscreen).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Drives the edit exchange in both directions between a view and the record an editing tool would
// hold. get() has the view fill the shared exchange, set() has the view take back the parts named
// by its bits, and select() writes the view's selection fields directly, without a message. The
// document's lines are "\tabc\tdef" at tab width 8, so native and realized columns differ from the
// first tab on. The last test stands outside the fixture and runs a real tool over the same path.
class TextViewExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_offscreen_defaults();
    make_text_view(600, 300, &window, &view);
    if (HasFatalFailure()) return;
    ASSERT_GE(tabbed.map_new(MD_MAP_KEEP_TABS, 0, 0), 0);
    for (int i = 0; i < 5; ++i) ASSERT_GE(tabbed.insert_line(i, "\tabc\tdef"), 0);
    ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 3, reinterpret_cast<LPARAM>(&tabbed)), 0);
    // The tests' column numbers rest on this width: the tabs cover cells 0 to 7 and 11 to 15, so
    // 'b' is native 2 and realized 9, and 'e' is native 6 and realized 17.
    tabbed.tab_size = 8;
    ASSERT_TRUE(tabbed.is_tabbed());
    exchange.initialize();
  }
  void TearDown() override {
    // The order matters: the exchange, which points at the window and the document, is closed
    // first, and the view lets go of the document before that is closed.
    exchange.close();
    if (window != nullptr && IsWindow(window)) {
      SendMessageA(window, WM_SET_MAP_CLASS, 3, 0);
      DestroyWindow(window);
    }
    tabbed.close();
    platform::ui_set_quiet(false);
  }
  LRESULT get() { return SendMessageA(window, WM_EDIT_GET_EDX, 0, reinterpret_cast<LPARAM>(&exchange)); }
  LRESULT set(WPARAM bits) { return SendMessageA(window, WM_EDIT_SET_EDX, bits, reinterpret_cast<LPARAM>(&exchange)); }
  // Fills the first entry and leaves select_area_count alone, so select_area must already have
  // room for one area.
  void select(int mode, const edx_select_s& area) {
    view->select_mode = mode;
    *static_cast<edx_select_s*>(view->select_area) = area;
  }
  HWND window = nullptr;
  text_view* view = nullptr;
  mapped_data tabbed;
  edit_data_exchange exchange;
};

TEST_F(TextViewExchange, TheToolGetsDocumentCaretAndWindow) {
  view->caret_column = 9;
  view->caret_line = 1;
  const LRESULT answer = get();
  EXPECT_EQ(answer & 0x20000000, 0x20000000);
  // The answer joins a success bit and the record's size, which is why other tests accept a get()
  // of at least 0x20000000.
  EXPECT_EQ(answer & ~0x20000000, static_cast<LRESULT>(exchange.object_size));
  // The answer is the one every asker checks for, whatever this build's
  // record measures.
  EXPECT_EQ(exchange.object_size, EDX_SIZE_STAMP);
  EXPECT_EQ(message::edit_get_edx(window, &exchange), 0);
  EXPECT_EQ(exchange.window, window);
  EXPECT_EQ(exchange.document, &tabbed);
  EXPECT_EQ(exchange.view_word_1, 0x28201090u);
  EXPECT_EQ(exchange.caret_column, 9);
  EXPECT_EQ(exchange.edit_column, 2);  // after the tab and 'a'
  EXPECT_EQ(exchange.caret_line, 1);
  // A caret past the end: column 0 of the last line.
  view->caret_column = 7;
  // The lines run from 0 to 4, so 5 is one past the last. The column is set to 7 beforehand so
  // that the 0 expected below has to come from get().
  view->caret_line = 5;
  get();
  EXPECT_EQ(exchange.caret_column, 0);
  EXPECT_EQ(exchange.caret_line, 4);
  EXPECT_EQ(exchange.edit_line, 4);
}

TEST_F(TextViewExchange, SelectionsTravelNativeAndComeBackRealized) {
  struct row {
    int mode;
    edx_select_s realized;
    edx_select_s sent;
  } rows[] = {
      // Linear after a tab: native out, realized back.
      {EDO_LINEAR_SELECT, {0, 9, 2, 17, 0}, {0, 2, 2, 6, 0}},
      // Block: realized both ways.
      {EDO_BLOCK_SELECT, {0, 9, 2, 17, 0}, {0, 9, 2, 17, 0}},
  };
  for (const row& r : rows) {
    select(r.mode, r.realized);
    ASSERT_GE(get(), 0x20000000);
    ASSERT_EQ(exchange.select_count, 1);
    EXPECT_EQ(exchange.select_mode, r.mode);
    EXPECT_EQ(exchange.selection[0].start_column, r.sent.start_column) << r.mode;
    EXPECT_EQ(exchange.selection[0].end_column, r.sent.end_column) << r.mode;
    // The recorded region keeps the realized column in both modes: 9, even where the linear
    // selection itself goes out as native 2.
    EXPECT_EQ(exchange.recorded_region.start_x, r.realized.start_column);
    // The view forgets; the exchange brings it back.
    select(EDO_NOT_SELECTED, {0, 0, 0, 0, 0});
    EXPECT_EQ(set(TV_TAKE_SELECTION), 0x20000000);
    EXPECT_EQ(view->select_mode, r.mode);
    const auto* back = static_cast<const edx_select_s*>(view->select_area);
    EXPECT_EQ(back->start_column, r.realized.start_column) << r.mode;
    EXPECT_EQ(back->end_column, r.realized.end_column) << r.mode;
  }
}

TEST_F(TextViewExchange, FiveHundredAreasComeBackWhole) {
  std::vector<edx_select_s> many;
  // Areas five apart have the same lines and columns, so the word holds the index and is what
  // shows a lost or reordered entry.
  for (int i = 0; i < 500; ++i) many.push_back({i % 5, 0, i % 5, 1, static_cast<uint64_t>(i)});
  // The number of areas travels in the low bits of wparam, beside the mode bits.
  ASSERT_EQ(SendMessageA(window, WM_EDIT_SELECT, 0x50000000u | 500u, reinterpret_cast<LPARAM>(many.data())), 0);
  ASSERT_GE(get(), 0x20000000);
  ASSERT_EQ(exchange.select_count, 500);
  view->select_area_count = 0;
  view->select_mode = EDO_NOT_SELECTED;
  EXPECT_EQ(set(TV_TAKE_SELECTION), 0x20000000);
  ASSERT_EQ(view->select_area_count, 500);
  EXPECT_EQ(view->select_mode, EDO_ARRAY_SELECT);
  const auto* back = static_cast<const edx_select_s*>(view->select_area);
  for (int i = 0; i < 500; ++i) ASSERT_EQ(back[i].word, static_cast<uint64_t>(i)) << i;
}

TEST_F(TextViewExchange, TheCaretMovesWithoutARepaintWhenAsked) {
  get();
  exchange.caret_column = 3;
  exchange.caret_line = 4;
  // Clears any update still pending from the set-up, so that an update rectangle found later stems
  // from set().
  ValidateRect(window, nullptr);
  EXPECT_EQ(set(TV_TAKE_CARET | TV_QUIET_UPDATE), 0x20000000);
  EXPECT_EQ(view->caret_column, 3);
  EXPECT_EQ(view->caret_line, 4);
  RECT pending{};
  EXPECT_FALSE(GetUpdateRect(window, &pending, FALSE));
  EXPECT_EQ(set(TV_TAKE_CARET), 0x20000000);
  EXPECT_TRUE(GetUpdateRect(window, &pending, FALSE));
}

TEST_F(TextViewExchange, BadExchangesAreRefused) {
  edit_data_exchange broken;
  broken.initialize();
  // With its class name wiped the record is no longer recognised as an exchange; both messages
  // must refuse it just as they refuse a null pointer.
  std::memset(broken.class_name, 0, sizeof broken.class_name);
  for (UINT message : {WM_EDIT_GET_EDX, WM_EDIT_SET_EDX}) {
    EXPECT_EQ(SendMessageA(window, message, TV_TAKE_SELECTION, 0), ERROR_CONDITION) << message;
    EXPECT_EQ(SendMessageA(window, message, TV_TAKE_SELECTION, reinterpret_cast<LPARAM>(&broken)), ERROR_CONDITION)
        << message;
  }
  // A selection count the entries cannot hold is refused and changes nothing.
  get();
  // The two modes differ on purpose: if set() took the mode before checking the count, the view
  // would change to EDO_ARRAY_SELECT.
  view->select_mode = EDO_LINEAR_SELECT;
  exchange.select_mode = EDO_ARRAY_SELECT;
  for (int count : {-1, 1 << 30}) {
    exchange.select_count = count;
    EXPECT_EQ(set(TV_TAKE_SELECTION), ERROR_PARAMETER | 1) << count;
    EXPECT_EQ(view->select_mode, EDO_LINEAR_SELECT);
  }
  // TearDown closes this exchange, so it is left with an empty selection instead of the loop's
  // last count, 1 << 30.
  exchange.select_count = 0;
  exchange.selection = nullptr;
}

}  // namespace

namespace {

// A real editing tool through the exchange: the case change on the view's
// selection changes the document, and the view keeps its selection.
TEST(TextViewExchangeTool, CaseChangeOnTheSelection) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  tv_option_sets::settings().set_defaults();
  // The editing code is given a pointer to this record, so the record has to stay alive until
  // keep_app_record(nullptr) at the end of the test.
  auto record = std::make_unique<dll_control_s>();
  record->cs_size = APP_RECORD_SIZE;
  ASSERT_EQ(editing::set_app_data(record.get()), 0);
  HWND window = CreateWindowExA(0, "text_view", "", WS_OVERLAPPEDWINDOW, 0, 0, 600, 300, nullptr, nullptr,
                                textview::instance(), nullptr);
  ASSERT_NE(window, nullptr);
  text_view* view = text_view::from_window(window);
  mapped_data document;
  ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 0, 0), 0);
  ASSERT_GE(document.insert_line(0, "one two"), 0);
  ASSERT_GE(document.insert_line(1, "three four"), 0);
  ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 3, reinterpret_cast<LPARAM>(&document)), 0);
  edx_select_s area{0, 4, 1, 5, 0};
  ASSERT_EQ(SendMessageA(window, WM_EDIT_SELECT, 0x20000000u, reinterpret_cast<LPARAM>(&area)), 0);
  edit_data_exchange exchange;
  exchange.initialize();
  ASSERT_GE(SendMessageA(window, WM_EDIT_GET_EDX, 0, reinterpret_cast<LPARAM>(&exchange)), 0x20000000);
  editing tool;
  ASSERT_EQ(tool.case_change(&exchange, 3), 0);
  // The text is read in place with its length, so it is copied into a string by that length
  // instead of relying on a terminator.
  auto line = [&](int n) {
    const char* text = nullptr;
    int length = 0;
    document.read_line_in_place(n, &text, &length);
    return std::string(text, static_cast<size_t>(length));
  };
  EXPECT_EQ(line(0), "one TWO");
  EXPECT_EQ(line(1), "THREE four");
  // The change is made in the document through the exchange; the view must still have the
  // selection it was given, not one reset by the edit.
  EXPECT_EQ(view->select_mode, EDO_LINEAR_SELECT);
  const auto* kept = static_cast<const edx_select_s*>(view->select_area);
  EXPECT_EQ(kept->start_column, 4);
  EXPECT_EQ(kept->end_line, 1);
  exchange.close();
  SendMessageA(window, WM_SET_MAP_CLASS, 3, 0);
  DestroyWindow(window);
  document.map_close();
  editing::keep_app_record(nullptr);
  platform::ui_set_quiet(false);
}

}  // namespace
