// The keys that cross a long composed document: Ctrl+Home and Ctrl+End to
// its ends, Home and End on its lines, and Page Down until it stops.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/PageControl/view/tests/typing_page_fixture.h"
#include "Platform/key_state.h"

namespace {

using namespace typing_page_testing;

constexpr int DOCUMENT_BLOCKS = 1000;
enum : int { PAGE_DOWN_KEY = 34, END_KEY = 35, HOME_KEY = 36 };

// A block a line, as a filing is once its blocks are broken onto lines.
std::string many_blocks() {
  std::string text = "<HTML><BODY>\r\n";
  for (int n = 1; n <= DOCUMENT_BLOCKS; ++n) text += "<DIV>block " + std::to_string(n) + " text</DIV>\r\n";
  return text + "</BODY></HTML>\r\n";
}

class DocumentKeys : public TypingPage {
 protected:
  void SetUp() override {
    TypingPage::SetUp();
    open_document(many_blocks());
  }
  uint32_t press(int key, bool control = false) {
    platform::set_key_down(17, control);
    const auto answer = static_cast<uint32_t>(SendMessageA(window, WM_KEYDOWN, static_cast<WPARAM>(key), 0));
    platform::set_key_down(17, false);
    return answer;
  }
  // The columns of the start and the end of the text of block line y.
  int text_start(int y) { return static_cast<int>(line(y).find("<DIV>") + 5); }
  int text_end(int y) { return static_cast<int>(line(y).find("</DIV>")); }
};

// Each key from a caret at the start or end of a block, on the page as
// composed and after a letter typed into block 10 was recomposed by itself
// (its runs then follow the rest of the display list until it is sorted).
TEST_F(DocumentKeys, EachKeyReachesItsEndOfTheDocumentOrLine) {
  struct {
    const char* what;
    int from_block;
    bool from_end;
    int key;
    bool control;
    int to_block;
    bool to_end;
  } const rows[] = {
      {"Ctrl+End", 1, false, END_KEY, true, DOCUMENT_BLOCKS, true},
      {"Ctrl+End from the middle", 500, true, END_KEY, true, DOCUMENT_BLOCKS, true},
      {"Ctrl+Home", DOCUMENT_BLOCKS, true, HOME_KEY, true, 1, false},
      {"Ctrl+Home from the middle", 500, false, HOME_KEY, true, 1, false},
      {"End", 500, false, END_KEY, false, 500, true},
      {"End on the last line", DOCUMENT_BLOCKS, false, END_KEY, false, DOCUMENT_BLOCKS, true},
      {"Home", 500, true, HOME_KEY, false, 500, false},
      {"Home on the edited line", 10, true, HOME_KEY, false, 10, false},
  };
  for (bool edited : {false, true}) {
    if (edited) {
      ASSERT_TRUE(caret_before("block 10 ", 10));
      ASSERT_EQ(SendMessageA(window, WM_CHAR, 'x', 1), 0);
      ASSERT_EQ(line(10), "<DIV>xblock 10 text</DIV>");
    }
    for (const auto& r : rows) {
      const std::string what = std::string(r.what) + (edited ? " after an edit" : "");
      ASSERT_TRUE(caret_at(r.from_end ? text_end(r.from_block) : text_start(r.from_block), r.from_block)) << what;
      EXPECT_EQ(press(r.key, r.control), 0u) << what;
      EXPECT_EQ(view->status.caret_y, r.to_block) << what;
      EXPECT_EQ(view->status.caret_x, r.to_end ? text_end(r.to_block) : text_start(r.to_block)) << what;
      // The caret's line is in the window.
      EXPECT_GE(view->caret_top, 0) << what;
      EXPECT_LT(view->caret_top, view->view_height_lu) << what;
    }
  }
}

// Page Down from the first block until the caret stops: it stops on the
// last line, on the page as composed and after an edit near the top.
TEST_F(DocumentKeys, PageDownStopsOnTheLastLine) {
  for (bool edited : {false, true}) {
    if (edited) {
      ASSERT_TRUE(caret_before("block 3 ", 3));
      ASSERT_EQ(SendMessageA(window, WM_CHAR, 'x', 1), 0);
    }
    ASSERT_TRUE(caret_at(text_start(1), 1));
    int pages = 0, last_line = -1;
    while (pages < 2 * DOCUMENT_BLOCKS && view->status.caret_y != last_line) {
      last_line = view->status.caret_y;
      ASSERT_EQ(press(PAGE_DOWN_KEY), 0u) << "page " << pages;
      ++pages;
    }
    EXPECT_EQ(view->status.caret_y, DOCUMENT_BLOCKS) << (edited ? "after an edit" : "as composed");
    EXPECT_GT(pages, 2);
  }
}

// Enter adds a line near the top: the shift moves every later run down a
// line, and Ctrl+End finds the last block on its new line.
TEST_F(DocumentKeys, CtrlEndAfterEnterFindsTheShiftedLastLine) {
  ASSERT_TRUE(caret_before("text", 10));
  ASSERT_EQ(SendMessageA(window, WM_CHAR, '\r', 1), 0);
  int last = document.get_total_lines() - 1;
  while (last > DOCUMENT_BLOCKS && line(last).find("<DIV>") == std::string::npos) --last;
  ASSERT_GT(last, DOCUMENT_BLOCKS);
  ASSERT_EQ(line(last), "<DIV>block " + std::to_string(DOCUMENT_BLOCKS) + " text</DIV>");
  ASSERT_TRUE(caret_at(text_start(1), 1));
  EXPECT_EQ(press(END_KEY, true), 0u);
  EXPECT_EQ(view->status.caret_y, last);
  EXPECT_EQ(view->status.caret_x, text_end(last));
}

}  // namespace
