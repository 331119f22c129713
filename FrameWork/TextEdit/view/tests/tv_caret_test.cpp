// The caret and the shown area: cells brought into view, caret widths, the
// frame's position notice and the linked page view's messages (offscreen).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/caret.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace tv_caret_test {

// A stand-in frame (position notices) and page view / container (the
// linked view's messages), recording what they are sent.
struct sent_s {
  HWND to;
  UINT message;
  WPARAM wparam;
  std::vector<int32_t> record;
};
std::vector<sent_s>& sent() {
  static std::vector<sent_s> log;
  return log;
}
int views_offered = 0;       // how many non-matching views the container lists
HWND offered_page = nullptr;  // a page view listed after them (or none)

LRESULT recorder_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_POSITION_NOTIFY: {
      const auto* notice = reinterpret_cast<const int32_t*>(lparam);
      sent().push_back({window, message, wparam, {notice[0], notice[1], notice[2]}});
      return 0;
    }
    case TVM_PARTNER_POSITION: {
      const auto* caret = reinterpret_cast<const int32_t*>(wparam);
      sent().push_back({window, message, 0, {caret[0], caret[1]}});
      return 0;
    }
    case TVM_PARTNER_SELECTION: {
      const auto* record = reinterpret_cast<const tv_linked_selection_s*>(wparam);
      const edx_select_s& first = record->entries[0];
      sent().push_back({window, message, 0,
                        {record->count, record->mode, record->clue, record->no_repaint, record->native,
                         first.start_line, first.start_column, first.end_line, first.end_column}});
      return 0;
    }
    case WM_UPDATE_RIBBON_AVAILABILITY:
    case TVM_LINK:
    case WM_EDIT_SET_MARKER_POS:
      sent().push_back({window, message, wparam, {}});
      return 0;
    case WM_MDI_GET_VIEW_HANDLE:
      sent().push_back({window, message, wparam, {}});
      if (static_cast<int>(wparam) < views_offered) return reinterpret_cast<LRESULT>(window);  // not a page view
      if (static_cast<int>(wparam) == views_offered) return reinterpret_cast<LRESULT>(offered_page);
      return 0;
    case WM_GET_WINDOW_TYPE:
      return window == offered_page ? 0x20401060 : 0x12345;
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

HWND make_recorder() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXA window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = recorder_procedure;
    window_class.lpszClassName = "tv_caret_recorder";
    registered = RegisterClassExA(&window_class) != 0;
  }
  return CreateWindowExA(0, "tv_caret_recorder", "", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                         nullptr);
}

size_t count_sent(HWND to, UINT message) {
  size_t n = 0;
  for (const sent_s& s : sent()) n += s.to == to && s.message == message;
  return n;
}

class TextViewCaret : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_offscreen_defaults();
    sent().clear();
    views_offered = 0;
    offered_page = nullptr;
    frame = make_recorder();
    ASSERT_NE(frame, nullptr);
    saved_frame = textview::app()->hwFrame;
    textview::app()->hwFrame = frame;
    make_text_view(800, 400, &window, &view);
    if (HasFatalFailure()) return;
    ASSERT_GT(view->char_width, 0);
  }
  void TearDown() override {
    if (window != nullptr && IsWindow(window)) DestroyWindow(window);
    textview::app()->hwFrame = saved_frame;
    for (HWND w : {frame, container, page})
      if (w != nullptr && IsWindow(w)) DestroyWindow(w);
    platform::ui_set_quiet(false);
  }
  void fill(int lines, const std::string& text) {
    for (int i = 0; i < lines; ++i) ASSERT_GE(view->document->insert_line(i, text.c_str()), 0);
  }
  // A shown area of `columns` x `lines` cells starting at (left, top).
  void show_area(int left, int top, int columns, int lines) {
    view->client_width = 2000;
    view->client_height = 1000;
    view->visible_columns = columns;
    view->visible_lines = lines;
    view->view_area.left_column = left;
    view->view_area.top_line = top;
    view->view_area.right_column = left + columns;
    view->view_area.bottom_line = top + lines;
  }
  HWND frame = nullptr, saved_frame = nullptr, window = nullptr, container = nullptr, page = nullptr;
  text_view* view = nullptr;
};

TEST_F(TextViewCaret, CellsAreBroughtIntoView) {
  struct row {
    int left, top;        // shown area, 80 x 20 cells
    int column, line;     // the cell
    int bits, new_left, new_top;
  } rows[] = {
      // A column near the start goes back to column 0, not to column 2.
      {40, 0, 10, 5, 0x10, 0, 0},
      // Past the right edge: two columns inside it.
      {0, 0, 200, 5, 0x20, 122, 0},
      // Left of the shown columns but far along: eight columns of margin.
      {300, 0, 200, 5, 0x10, 192, 0},
      // Below the shown lines: three lines above the bottom; above: at the top.
      {0, 0, 3, 50, 0x2, 0, 33},
      {0, 40, 3, 5, 0x1, 0, 5},
      {0, 40, 3, 20, 0x1, 0, 20},
      // Shown: nothing moves.
      {0, 10, 30, 15, 0, 0, 10},
      {0, 10, 80, 29, 0, 0, 10},
  };
  fill(100, std::string(400, 'x'));
  for (const row& r : rows) {
    show_area(r.left, r.top, 80, 20);
    const tv_position_s cell{r.column, r.line};
    EXPECT_EQ(view->scroll_into_view(&cell), r.bits) << r.column << "," << r.line;
    EXPECT_EQ(view->view_area.left_column, r.new_left) << r.column << "," << r.line;
    EXPECT_EQ(view->view_area.top_line, r.new_top) << r.column << "," << r.line;
    EXPECT_EQ(view->view_area.right_column, r.new_left + 80);
    EXPECT_EQ(view->view_area.bottom_line, r.new_top + 20);
  }
  // An empty client area scrolls nothing.
  show_area(40, 0, 80, 20);
  view->client_height = 0;
  const tv_position_s cell{10, 5};
  EXPECT_EQ(view->scroll_into_view(&cell), 0);
  EXPECT_EQ(view->view_area.left_column, 40);
}

TEST_F(TextViewCaret, TheCaretIsMovedByMessageAndScrolledTo) {
  fill(100, std::string(400, 'x'));
  show_area(40, 0, 80, 20);
  tv_position_s to{10, 3};
  // Scroll mode 1 brings the caret into view: back to column 0.
  EXPECT_EQ(SendMessageA(window, WM_EDIT_SET_CARET_POS, 1, reinterpret_cast<LPARAM>(&to)), 0x20000000);
  EXPECT_EQ(view->caret_column, 10);
  EXPECT_EQ(view->view_area.left_column, 0);
  // Mode 2 centres the line when it is off the shown area; 0 does not scroll.
  to = {0, 90};
  EXPECT_EQ(SendMessageA(window, WM_EDIT_SET_CARET_POS, 0, reinterpret_cast<LPARAM>(&to)), 0x20000000);
  EXPECT_EQ(view->view_area.top_line, 0);
  EXPECT_EQ(SendMessageA(window, WM_EDIT_SET_CARET_POS, 2, reinterpret_cast<LPARAM>(&to)), 0x20000000);
  EXPECT_EQ(view->view_area.top_line, 80);
  // Bad positions are refused and leave the caret; a long column is cut.
  struct row {
    tv_position_s position;
    LRESULT answer;
    int column, line;
  } rows[] = {{{-4, 5}, static_cast<int32_t>(0x80000000u), 0, 90},
              {{5, -9}, static_cast<int32_t>(0x80000000u), 0, 90},
              {{5, 101}, static_cast<int32_t>(0x80000000u), 0, 90},
              {{5, 100}, static_cast<int32_t>(0x80000000u), 0, 90},
              {{0, 100}, 0x20000000, 0, 100},
              {{INT32_MAX, 99}, 0x20000000, 400, 99},
              {{0, INT32_MAX}, static_cast<int32_t>(0x80000000u), 400, 99}};
  for (const row& r : rows) {
    EXPECT_EQ(SendMessageA(window, WM_EDIT_SET_CARET_POS, 0, reinterpret_cast<LPARAM>(&r.position)), r.answer)
        << r.position.column << "," << r.position.line;
    EXPECT_EQ(view->caret_column, r.column);
    EXPECT_EQ(view->caret_line, r.line);
  }
  // scroll_to_caret puts the caret line that many lines below the top.
  show_area(0, 0, 80, 20);
  view->caret_column = 3;
  view->caret_line = 60;
  view->scroll_to_caret(4);
  EXPECT_EQ(view->view_area.top_line, 56);
  view->scroll_to_caret(4);  // shown now: nothing moves
  EXPECT_EQ(view->view_area.top_line, 56);
}

TEST_F(TextViewCaret, CaretWidthsFollowTheInsertState) {
  fill(3, "abc");
  int insert = 1;
  struct row {
    int* state;
    int width;
  } rows[] = {{&insert, view->char_width / 3}, {nullptr, view->char_width / 3}};
  for (const row& r : rows) {
    view->insert_state = r.state;
    view->hide_caret();
    view->show_caret();
    EXPECT_EQ(win::caret_state().owner, window);
    EXPECT_EQ(win::caret_state().width, r.width);
    EXPECT_EQ(win::caret_state().height, view->line_height);
  }
  insert = 0;  // overwrite: a full cell
  view->insert_state = &insert;
  view->hide_caret();
  view->show_caret();
  EXPECT_EQ(win::caret_state().width, view->char_width);
  EXPECT_TRUE(win::caret_state().shown);
  // The caret sits in its cell: column 2 of line 1 with the area at 0, 0.
  POINT at{};
  view->caret_column = 2;
  view->caret_line = 1;
  view->show_caret();
  ASSERT_TRUE(GetCaretPos(&at));
  EXPECT_EQ(at.x, view->sidebar_width + 2 * view->char_width - std::max(view->char_width / 8, 1) + 4);
  EXPECT_EQ(at.y, view->line_height + 2);
  view->hide_caret();
  EXPECT_EQ(view->caret_state, 0u);
  EXPECT_EQ(win::caret_state().owner, nullptr);
}

TEST_F(TextViewCaret, TheFrameHearsTheCaretOneBased) {
  fill(5, "hello");
  struct row {
    int column, line;
    std::vector<int32_t> notice;
  } rows[] = {{0, 0, {1, 0, 1}}, {3, 2, {4, 0, 3}}, {99, 4, {6, 0, 5}}, {2, 50, {3, 0, 5}}};
  for (const row& r : rows) {
    sent().clear();
    view->caret_column = r.column;
    view->caret_line = r.line;
    view->notify_position();
    ASSERT_EQ(count_sent(frame, WM_POSITION_NOTIFY), 1u);
    EXPECT_EQ(sent()[0].record, r.notice) << r.column << "," << r.line;
    EXPECT_EQ(sent()[0].wparam, 0u);
    EXPECT_EQ(count_sent(frame, WM_UPDATE_RIBBON_AVAILABILITY), 1u);
  }
  // No notices when the view is told not to give them, or without a frame.
  sent().clear();
  view->window_flags |= TVW_NO_FRAME_NOTICES;
  view->notify_position();
  view->window_flags &= ~TVW_NO_FRAME_NOTICES;
  textview::app()->hwFrame = nullptr;
  view->notify_position();
  EXPECT_TRUE(sent().empty());
}

TEST_F(TextViewCaret, ATabbedDocumentReportsTheNativeColumn) {
  mapped_data tabbed;
  ASSERT_GE(tabbed.map_new(MD_MAP_KEEP_TABS, 0, 0), 0);
  tabbed.tab_size = 8;
  ASSERT_GE(tabbed.insert_line(0, "\tab"), 0);
  ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 3, reinterpret_cast<LPARAM>(&tabbed)), 0);
  if (!tabbed.is_tabbed()) GTEST_SKIP() << "documents here keep no tabs";
  sent().clear();
  view->caret_column = 9;  // the 'b' after the tab's eight cells
  view->caret_line = 0;
  view->notify_position();
  ASSERT_EQ(count_sent(frame, WM_POSITION_NOTIFY), 1u);
  EXPECT_EQ(sent()[0].wparam, 1u);
  EXPECT_EQ(sent()[0].record, (std::vector<int32_t>{10, 3, 1}));
  SendMessageA(window, WM_SET_MAP_CLASS, 3, 0);
  tabbed.close();
}

TEST_F(TextViewCaret, ThePageViewIsSearchedAndTold) {
  fill(10, "abcdef");
  container = make_recorder();
  page = make_recorder();
  view->parent_window = container;
  view->window_flags |= TVW_FOCUSED;
  // No page view among the views: searched again at the next caret move.
  views_offered = 3;
  offered_page = nullptr;
  view->link_visible = 1;
  view->sync_linked_view(-1, -1, 1);
  EXPECT_EQ(view->linked_page_view, nullptr);
  EXPECT_EQ(view->link_search_failed, 0);
  EXPECT_EQ(count_sent(container, WM_MDI_GET_VIEW_HANDLE), 4u);
  // The page view after them is linked (mode 7) and told the caret.
  offered_page = page;
  sent().clear();
  view->caret_column = 4;
  view->caret_line = 2;
  view->sync_linked_view(-1, -1, 1);
  EXPECT_EQ(view->linked_page_view, page);
  EXPECT_EQ(view->link_mode, 7);
  EXPECT_EQ(count_sent(page, TVM_LINK), 1u);
  ASSERT_EQ(count_sent(page, TVM_PARTNER_POSITION), 1u);
  EXPECT_EQ(sent().back().record, (std::vector<int32_t>{4, 2}));
  // Losing the focus takes the partner's marker away; a hidden partner is
  // told nothing.
  sent().clear();
  view->wm_killfocus();
  EXPECT_EQ(count_sent(page, WM_EDIT_SET_MARKER_POS), 1u);
  sent().clear();
  view->window_flags |= TVW_FOCUSED;
  EXPECT_EQ(SendMessageA(window, TVM_PARTNER_SIZE, 0, 0), 0x20000000);
  EXPECT_EQ(view->link_visible, 0);
  view->sync_linked_view(-1, -1, 1);
  EXPECT_TRUE(sent().empty());
  view->link_visible = 1;
  // 512 views without a page view end the search for good.
  view->linked_page_view = nullptr;
  views_offered = 600;
  sent().clear();
  view->sync_linked_view(-1, -1, 1);
  EXPECT_EQ(view->link_search_failed, 1);
  EXPECT_EQ(count_sent(container, WM_MDI_GET_VIEW_HANDLE), 512u);
  sent().clear();
  view->sync_linked_view(-1, -1, 1);
  EXPECT_TRUE(sent().empty());
}

TEST_F(TextViewCaret, ThePartnersPositionMovesMarkerAndCaret) {
  fill(100, std::string(100, 'y'));
  show_area(0, 0, 80, 20);
  struct row {
    tv_position_s position;
    LRESULT answer;
    int caret_column, caret_line, top;
  } rows[] = {
      {{5, 50}, 0x20000000, 5, 50, 33},
      {{1048576, 3}, static_cast<int32_t>(0x80000001u), 5, 50, 33},
      {{0, 100}, static_cast<int32_t>(0x80000002u), 5, 50, 33},
      {{7, 40}, 0x20000000, 7, 40, 33},
  };
  for (const row& r : rows) {
    EXPECT_EQ(SendMessageA(window, TVM_PARTNER_POSITION, reinterpret_cast<WPARAM>(&r.position), 0), r.answer);
    EXPECT_EQ(view->caret_column, r.caret_column);
    EXPECT_EQ(view->caret_line, r.caret_line);
    EXPECT_EQ(view->view_area.top_line, r.top);
  }
  EXPECT_EQ(view->marker_line, 40);
  EXPECT_EQ(view->marker_shown, 1);
  EXPECT_EQ(SendMessageA(window, TVM_PARTNER_POSITION, 0, 0), static_cast<int32_t>(0xC8000000u));
}

std::vector<std::string>& status_texts() {
  static std::vector<std::string> texts;
  return texts;
}
int record_status(void* text) {
  status_texts().emplace_back(static_cast<const char*>(text));
  return 0;
}

TEST_F(TextViewCaret, TheFontSizeStatus) {
  dll_control_s* record = textview::app();
  app_callback saved = record->sb_set_status;
  record->sb_set_status = record_status;
  status_texts().clear();
  for (int size : {80, 85, 240, 40}) {
    view->font_size = size;
    view->show_font_size_status();
  }
  EXPECT_EQ(status_texts(), (std::vector<std::string>{"Font Size Set to 8.0pt", "Font Size Set to 8.5pt",
                                                      "Font Size Set to 24.0pt", "Font Size Set to 4.0pt"}));
  record->sb_set_status = nullptr;
  EXPECT_EQ(view->show_font_size_status(), 0);  // no status bar: nothing
  record->sb_set_status = saved;
}

TEST_F(TextViewCaret, TheLinkedPageViewIsSentTheSelectionInNativeColumns) {
  view->document->state |= MD_MAP_KEEP_TABS;
  view->document->tab_size = 8;
  fill(5, "\tabc\tdef");
  page = make_recorder();
  view->linked_page_view = page;
  view->link_visible = 1;
  view->window_flags |= TVW_FOCUSED;
  // Nothing selected: only the caret.
  view->sync_linked_view(-1, -1, 1);
  EXPECT_EQ(count_sent(page, TVM_PARTNER_SELECTION), 0u);
  EXPECT_EQ(count_sent(page, TVM_PARTNER_POSITION), 1u);
  // A linear selection from realized 8 ("a", after the tab) to 17 ("e",
  // after the second tab) is native 1 to 6; it goes before the caret.
  view->select_mode = EDO_LINEAR_SELECT;
  view->select_sub_mode = 0;
  *view->areas() = {1, 8, 2, 17, 0};
  view->select_area_count = 1;
  sent().clear();
  view->sync_linked_view(-1, -1, 1);
  ASSERT_EQ(sent().size(), 2u);
  EXPECT_EQ(sent()[0].message, TVM_PARTNER_SELECTION);
  EXPECT_EQ(sent()[0].record, (std::vector<int32_t>{1, EDO_LINEAR_SELECT, 0, 1, 0, 1, 1, 2, 6}));
  EXPECT_EQ(sent()[1].message, TVM_PARTNER_POSITION);
  // The view's own areas stay realized.
  EXPECT_EQ(view->areas()->start_column, 8);
}

}  // namespace tv_caret_test
