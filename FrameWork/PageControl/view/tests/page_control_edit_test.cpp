// Edit transactions and the highlight array: an edit's writes make one
// transaction and one undo step, the protected-area question is asked once,
// the scroll bars follow only a new height, and highlight queries resume
// where the last one stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameWork/PageControl/view/pc_edit.h"
#include "FrameWork/PageControl/view/tests/caret_page_fixture.h"

namespace {

using namespace caret_page_testing;

const char* const EDIT_PAGE_TEXT =
    "<HTML><BODY>\r\n"
    "<P>one two</P>\r\n"
    "</BODY></HTML>\r\n";

// The length is dropped and the result ends at the first zero byte, so this suits only short text
// lines that fit the 256-byte buffer.
std::string line_of(mapped_data& document, int line) {
  char text[256] = {};
  int length = 0;
  document.read_line(line, text, &length);
  return text;
}

class PageEdits : public CaretPage {
 protected:
  void SetUp() override {
    CaretPage::SetUp();
    open_page(EDIT_PAGE_TEXT, {{RO_TEXT_RUN, 3, 1, 10, 1, 0, 300, 2000, 240}}, 2000);
    // Cleared last, so that notices from opening the page don't count in the tests.
    heard_notices().clear();
  }
  // Writes `text` over (x0, line) to (x1, line) in the edit.
  static int write(pc_edit& edit, int x0, int x1, int line, const char* text) {
    // Equal start and end columns insert; a wider region is replaced, with x1 the first column
    // that stays.
    edit.segment.region.start_x = x0, edit.segment.region.start_y = line;
    edit.segment.region.end_x = x1, edit.segment.region.end_y = line;
    edit.segment.text = const_cast<char*>(text);
    return edit.write_segment(1);
  }
  int changed_notices() const {
    return static_cast<int>(std::count(heard_notices().begin(), heard_notices().end(), PCN_DOCUMENT_CHANGED));
  }
};

TEST_F(PageEdits, TwoWritesInOneEditAreOneTransactionAndOneUndoStep) {
  // Set before the edit opens, so that both writes fall under it and the undo at the end can take
  // them back.
  document.state |= MD_MAP_UNDO;
  {
    // The inner block matters: the edit closes in its destructor, so the flag and the missing
    // notice are checked inside it, the single notice and the caret after it.
    pc_edit edit(view, &document);
    ASSERT_EQ(write(edit, 3, 3, 1, "new "), 0);
    // Columns refer to the text as the first write left it. "new " moved "two" from 7..10 to
    // 11..14, and replacing it there with one character ends the write at 11 + 1 = 12.
    ASSERT_EQ(write(edit, 11, 14, 1, "2"), 0);
    EXPECT_EQ(view->edit_flags & PC_EDIT_OPEN, PC_EDIT_OPEN);
    EXPECT_EQ(changed_notices(), 0);
    EXPECT_EQ(edit.result_x, 12);
    // This has to happen before the edit closes: the run still ends at column 10, and the closing
    // edit puts the caret at column 12.
    page_objects()[0].e_pos = 16;  // the run as the recompose after the change lays it out
  }
  EXPECT_EQ(line_of(document, 1), "<P>new one 2</P>");
  EXPECT_EQ(view->edit_flags & PC_EDIT_OPEN, 0u);
  EXPECT_EQ(changed_notices(), 1);
  // The caret stands at the end of the last write.
  EXPECT_EQ(view->status.caret_x, 12);
  EXPECT_EQ(view->status.caret_y, 1);
  // One undo step takes back both writes.
  md_undo_entry_s selection{};
  ASSERT_GE(document.undo(1, &selection), 0);
  EXPECT_EQ(line_of(document, 1), "<P>one two</P>");
}

TEST_F(PageEdits, TheProtectedAreaQuestionIsAskedOncePerViewAndItsCancelCancels) {
  view->protect_check = 1;
  // The list of box texts may already hold entries, so the test compares with this starting count.
  const size_t asked = test_boxes::box_texts().size();
  test_boxes::box_answers() = {2};  // Cancel
  {
    pc_edit edit(view, &document);
    // The write itself returns the cancel code; the text stays as it was and the close sends no
    // change notice.
    EXPECT_EQ(static_cast<uint32_t>(write(edit, 3, 3, 1, "x")), 0x82000000u);
  }
  EXPECT_EQ(line_of(document, 1), "<P>one two</P>");
  EXPECT_EQ(changed_notices(), 0);
  test_boxes::box_answers() = {1};  // OK
  // Two separate edits, each with its own close. Only the first one asks, since the OK is
  // remembered in the view and not in the edit. Both insert at column 3, so the later "b" lands
  // before "a".
  for (const char* text : {"a", "b"}) {
    pc_edit edit(view, &document);
    EXPECT_EQ(write(edit, 3, 3, 1, text), 0);
  }
  EXPECT_EQ(line_of(document, 1), "<P>baone two</P>");
  // A cancel is not remembered: the next edit asked again, which makes two questions for three
  // edits.
  EXPECT_EQ(test_boxes::box_texts().size(), asked + 2);  // the cancelled question and the answered one
}

TEST_F(PageEdits, AnEditWithoutViewOrDocumentIsAnInternalError) {
  // Building an edit on a null view is allowed; the error comes from the write, as a return code
  // and as a box that names the method.
  pc_edit edit(nullptr, &document);
  EXPECT_EQ(static_cast<uint32_t>(write(edit, 3, 3, 1, "x")), 0xC8000000u);
  ASSERT_FALSE(test_boxes::box_texts().empty());
  EXPECT_NE(test_boxes::box_texts().back().find("pc_edit::write_segment"), std::string::npos);
  EXPECT_EQ(line_of(document, 1), "<P>one two</P>");
}

TEST_F(PageEdits, OnlyANewHeightWritesTheScrollBars) {
  // The parent window stands in for the scroll bar control, so the test can read back what the
  // view wrote to it.
  view->vscroll_window = parent;
  struct {
    const char* what;
    int32_t new_height;
    int bar_after;
  } cases[] = {
      {"the same height leaves the bar", 2000, 7},
      {"a new height writes it", 50000, 0},
  };
  for (const auto& c : cases) {
    // Position 7 is a marker. If the close leaves the bar alone it is still there afterwards; if
    // the close writes the bar, it becomes 0. The 28 is the structure's size in bytes, seven
    // fields of four.
    SCROLLINFO info{28, SIF_POS, 0, 0, 0, 7, 0};
    SetScrollInfo(parent, SB_CTL, &info, FALSE);
    // Set before the edit, because the height is compared when the edit closes. The page opened at
    // 2000, so the first case is no change and the second is.
    page_height() = c.new_height;  // what the recompose after the change lays out
    {
      pc_edit edit(view, &document);
      ASSERT_EQ(write(edit, 3, 3, 1, "z"), 0) << c.what;
    }
    SCROLLINFO read{28, SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(parent, SB_CTL, &read);
    EXPECT_EQ(read.nPos, c.bar_after) << c.what;
  }
}

TEST_F(PageEdits, ChangeNoticesMarkTheViewBusyUntilTheClose) {
  ASSERT_EQ(view->set_caret_position(4, 1, 0), 0);
  const int composes = view->recompose_count;
  // The rows are one sequence and depend on their order: everything between "opened" and "closed"
  // must find the view busy, even a refused or an ignored code.
  struct {
    const char* what;
    WPARAM code;
    uint32_t answer;
    int busy;
  } notices[] = {
      {"opened", 0, 0x20000000u, 1},
      {"a change too wide for 32 bits", (WPARAM{1} << 32) | 1, 0xC6000000u, 1},
      {"a change", 1, 0x20000000u, 1},
      {"codes past 3 are ignored", 9, 0x20000000u, 1},
      {"closed", 3, 0x20000000u, 0},
  };
  md_change_s change{};
  for (const auto& n : notices) {
    EXPECT_EQ(static_cast<uint32_t>(SendMessageA(window, WM_MD_CHANGE_NOTICE, n.code, reinterpret_cast<LPARAM>(&change))),
              n.answer)
        << n.what;
    // The field is_destroyed doubles as the busy mark: 1 from the opening notice to the closing
    // one.
    EXPECT_EQ(view->is_destroyed, n.busy) << n.what;
    if (n.code == 0) {
      EXPECT_EQ(view->caret_mode, CARET_HIDDEN) << n.what;
    }
  }
  // The recorded change composed the document again and the caret came back.
  EXPECT_EQ(view->recompose_count, composes + 1);
  EXPECT_EQ(view->status.caret_x, 4);
  // A transaction without changes composes nothing.
  SendMessageA(window, WM_MD_CHANGE_NOTICE, 0, reinterpret_cast<LPARAM>(&change));
  SendMessageA(window, WM_MD_CHANGE_NOTICE, 3, reinterpret_cast<LPARAM>(&change));
  EXPECT_EQ(view->recompose_count, composes + 1);
  EXPECT_EQ(view->is_destroyed, 0);
}

// ---- The highlight array ----

edit_highlight_s highlight_entry(int c0, int l0, int c1, int l1) {
  // Zeroed first, so fields other than the four positions are 0.
  edit_highlight_s e{};
  e.start_column = c0, e.start_line = l0, e.end_column = c1, e.end_line = l1;
  return e;
}

TEST_F(PageEdits, SettingAHighlightArrayReplacesTheOldOne) {
  // The three sets use separate line ranges (from 0, 100 and 1000), so an entry left over from an
  // earlier set would show up in the comparison.
  std::vector<edit_highlight_s> five, three, many;
  for (int i = 0; i < 5; ++i) five.push_back(highlight_entry(0, i * 2, 4, i * 2));
  for (int i = 0; i < 3; ++i) three.push_back(highlight_entry(1, 100 + i, 2, 100 + i));
  for (int i = 0; i < 300; ++i) many.push_back(highlight_entry(0, 1000 + i, 3, 1000 + i));
  struct {
    const char* what;
    const std::vector<edit_highlight_s>* entries;
  } cases[] = {{"5", &five}, {"3 over 5", &three}, {"300, grown", &many}, {"3 over 300", &three}};
  // The order makes the array shrink, grow to 300 and shrink again; after each step the count and
  // the entries must be those of the last call.
  for (const auto& c : cases) {
    const auto count = static_cast<WPARAM>(c.entries->size());
    EXPECT_EQ(static_cast<uint32_t>(SendMessageA(window, 2452, count, reinterpret_cast<LPARAM>(c.entries->data()))),
              0x20000000u)
        << c.what;
    ASSERT_EQ(view->highlight_count, static_cast<int>(c.entries->size())) << c.what;
    for (size_t i = 0; i < c.entries->size(); ++i)
      EXPECT_EQ(view->highlights[i].start_line, (*c.entries)[i].start_line) << c.what;
    // The overall range runs from the first entry's start to the last entry's end, which relies on
    // entries sorted by position.
    EXPECT_EQ(view->highlight_range.start_line, c.entries->front().start_line) << c.what;
    EXPECT_EQ(view->highlight_range.end_line, c.entries->back().end_line) << c.what;
  }
  // The low half of this count is 0. Cut to 32 bits it would pass as an empty array; instead it is
  // refused and the three entries stay.
  EXPECT_EQ(static_cast<uint32_t>(SendMessageA(window, 2452, WPARAM{1} << 32, 0)), 0xC6000000u);
  EXPECT_EQ(view->highlight_count, 3);
}

TEST_F(PageEdits, AHighlightHoldsItsStartAndNotItsEnd) {
  const edit_highlight_s one = highlight_entry(2, 1, 0, 3);
  ASSERT_EQ(view->ham_add_array(&one, 1), 0);
  struct {
    int column, line, lit;
  } cases[] = {{2, 1, 1}, {1, 1, 0}, {9, 2, 1}, {0, 3, 0}, {5, 0, 0}, {1, 3, 0}};
  for (const auto& c : cases) {
    // A fresh cursor for each query, since these positions are not in document order.
    int cursor = 0;
    EXPECT_EQ(view->ham_is_x_y_highlight(c.column, c.line, &cursor), c.lit) << c.column << ":" << c.line;
  }
}

TEST_F(PageEdits, HighlightQueriesResumeAtTheirCursor) {
  const edit_highlight_s entries[] = {highlight_entry(0, 2, 5, 2), highlight_entry(0, 4, 5, 4)};
  ASSERT_EQ(view->ham_add_array(entries, 2), 0);
  int cursor = 1;
  // Before the range: the cursor is left as it was.
  EXPECT_EQ(view->ham_is_x_y_highlight(3, 1, &cursor), 0);
  EXPECT_EQ(cursor, 1);
  cursor = 0;
  struct {
    int column, line, lit, cursor;
  } walk[] = {{1, 2, 1, 0}, {7, 2, 0, 1}, {0, 3, 0, 1}, {2, 4, 1, 1}, {6, 4, 0, 1}};
  for (const auto& w : walk) {
    EXPECT_EQ(view->ham_is_x_y_highlight(w.column, w.line, &cursor), w.lit) << w.column << ":" << w.line;
    EXPECT_EQ(cursor, w.cursor) << w.column << ":" << w.line;
  }
  view->ham_reset();
  // A null cursor is accepted, and a start line of -1 marks the range as empty.
  EXPECT_EQ(view->ham_is_x_y_highlight(1, 2, nullptr), 0);
  EXPECT_EQ(view->highlight_range.start_line, -1);
}

}  // namespace
