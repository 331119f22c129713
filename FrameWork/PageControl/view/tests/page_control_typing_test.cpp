// Typing on a composed page through WM_CHAR: repeats, the space rules, the
// placeholder, smart quotes and their undo, the armed font, Enter, control
// codes, Escape in a dialog and the refusals that leave the document alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/PageControl/view/tests/typing_page_fixture.h"
#include "Platform/key_state.h"

namespace {

using namespace typing_page_testing;

const char* const TYPING_PAGE =
    "<HTML><BODY>\r\n"
    "<P>one two</P>\r\n"
    "<P>&nbsp;</P>\r\n"
    "<P>first\r\n"
    "second</P>\r\n"
    "<PRE>pre</PRE>\r\n"
    "</BODY></HTML>\r\n";

// Base for the typing tests: the inherited set-up has to run first, because it makes the window
// and the view that open_document fills.
class Typing : public TypingPage {
 protected:
  void SetUp() override {
    TypingPage::SetUp();
    open_document(TYPING_PAGE);
  }
  // The character passes through unsigned char so that a code above 127 is not sign-extended:
  // '\xE9' must arrive as 0xE9, not as a huge WPARAM. The repeat count travels in lParam, as
  // Windows does it for a held key.
  LRESULT type(char c, int repeat = 1) {
    return SendMessageA(window, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)),
                        static_cast<LPARAM>(repeat));
  }
  // Sends the characters one message at a time and gives back the last answer alone, so an earlier
  // refusal in the text goes unseen here. An empty text sends nothing and returns 0.
  LRESULT type_text(const char* text) {
    LRESULT result = 0;
    for (const char* c = text; *c; ++c) result = type(*c);
    return result;
  }
};

// A repeat count of 40 is cut to 32. The caret starts at column 7, the length of "<P>one ", and
// ends behind the inserted run at 39.
TEST_F(Typing, AHeldKeyTypesAtMostThirtyTwoCharacters) {
  ASSERT_TRUE(caret_before("two", 1));
  EXPECT_EQ(type('a', 40), 0);
  EXPECT_EQ(line(1), "<P>one " + std::string(32, 'a') + "two</P>");
  EXPECT_EQ(view->status.caret_x, 7 + 32);
}

TEST_F(Typing, TypingOverASelectionReplacesIt) {
  const std::string l = line(1);
  const int two = static_cast<int>(l.find("two"));
  ASSERT_EQ(view->select_linear_area(two, 1, two + 3, 1, 0), 0);
  EXPECT_EQ(type('x'), 0);
  EXPECT_EQ(line(1), "<P>one x</P>");
  EXPECT_EQ(view->status.sel_mode, 0);
  // The deletion and the typing are undone one after the other.
  md_undo_entry_s selection{};
  // Two steps are needed: the first undo takes back the "x", the second brings back the deleted
  // "two". Joining both edits into one undo entry would make the second call reach further back or
  // fail.
  ASSERT_GE(document.undo(1, &selection), 0);
  ASSERT_GE(document.undo(1, &selection), 0);
  EXPECT_EQ(line(1), "<P>one two</P>");
  // Backspace over a selection only deletes it.
  ASSERT_EQ(view->select_linear_area(two, 1, two + 3, 1, 0), 0);
  // Backspace must stop at the selection. If it also deleted the character before it, the space
  // after "one" would be gone too.
  EXPECT_EQ(type('\b'), 0);
  EXPECT_EQ(line(1), "<P>one </P>");
}

TEST_F(Typing, ASpaceOnALongLineRewrapsTheBlock) {
  view->code_width = 80;
  // The line is 3 + 60 + 1 + 30 + 4 = 98 characters long, over the 80 set above, and its single
  // space is the one place where the text can break.
  const std::string words = "<P>" + std::string(60, 'a') + " " + std::string(30, 'b') + "</P>";
  document.close();
  open_document("<HTML><BODY>\r\n" + words + "\r\n</BODY></HTML>\r\n");
  ASSERT_TRUE(caret_before("bbb", 1));
  EXPECT_EQ(view->status.caret_x, 64);
  view->status.caret_x = 94;  // after the last b
  // Column 94 is 3 + 60 + 1 + 30, just in front of the closing tag, so the space is typed at the
  // end of the text.
  ASSERT_TRUE(caret_at(94, 1));
  EXPECT_EQ(type(' '), 0);
  EXPECT_GT(document.get_total_lines(), 4);
  std::string joined;
  for (int y = 1; y + 2 < document.get_total_lines(); ++y) joined += line(y) + " ";
  EXPECT_NE(joined.find(std::string(30, 'b')), std::string::npos);
  for (int y = 0; y < document.get_total_lines(); ++y) EXPECT_LE(line(y).size(), 80u) << y;
}

// Three characters typed in a row come out as three entities in the same order, which also shows
// that the caret lands behind a whole entity and not inside it.
TEST_F(Typing, ReservedCharactersAreWrittenAsEntities) {
  ASSERT_TRUE(caret_before("two", 1));
  type_text("<&\xE9");
  EXPECT_EQ(line(1), "<P>one &lt;&amp;&eacute;two</P>");
}

TEST_F(Typing, RefusedSpacesWriteNothingAndSayWhy) {
  const struct {
    const char* what;
    const char* before;
    int line;
    int offset;
    const char* warning;
  } cases[] = {
      {"column 0", "second", 4, 0, "Use a non-breaking space (<I>ShCtrl+Space</I>) to insert additional spaces"},
      {"first position of the block", "one", 1, 0, "Use a non-breaking space (<I>ShCtrl+Space</I>) or set an indent"},
      {"after a space", "two", 1, 0, "Use a non-breaking space (<I>ShCtrl+Space</I>) to insert additional spaces"},
  };
  // Taken once before the loop, so a space let in by one row would also fail the rows after it.
  const std::string original = text();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(caret_at(static_cast<int>(line(c.line).find(c.before)) + c.offset, c.line));
    const int beeps = view->beep_count;
    // Cleared so that a warning left from an earlier row cannot stand in for one this row failed
    // to give.
    status_texts().clear();
    EXPECT_EQ(type(' '), 0);
    EXPECT_EQ(text(), original);
    EXPECT_EQ(last_status(), c.warning);
    EXPECT_EQ(view->beep_count, beeps + 1);
  }
}

// The caret stands in column 6, in front of the space. Instead of a second space being written, it
// steps to column 7, and the text stays as it was.
TEST_F(Typing, ASpaceBeforeASpaceMovesTheCaretOverIt) {
  ASSERT_TRUE(caret_before(" two", 1));
  const std::string original = text();
  EXPECT_EQ(type(' '), 0);
  EXPECT_EQ(text(), original);
  EXPECT_EQ(view->status.caret_x, static_cast<int>(line(1).find("two")));
}

TEST_F(Typing, ASpaceAtTheEndOfLooseTextIsWritten) {
  // Text straight in the body stands in an anonymous block: a space at its
  // line's end goes in as typed.
  document.close();
  open_document("<HTML><BODY>\r\nloose text\r\n</BODY></HTML>\r\n");
  ASSERT_TRUE(caret_at(10, 1));
  EXPECT_EQ(type(' '), 0);
  EXPECT_EQ(line(1), "loose text ");
  // No refusal: the last status text is where the caret now stands.
  EXPECT_EQ(last_status(), view->position_text);
}

TEST_F(Typing, TypingIntoAPlaceholderReplacesIt) {
  // The caret stands in column 3, in front of the six characters of the entity. The typed letter
  // takes the place of all of them, so an empty paragraph keeps no stray space once it has text.
  ASSERT_TRUE(caret_before("&nbsp;", 2));
  type('x');
  EXPECT_EQ(line(2), "<P>x</P>");
}

TEST_F(Typing, OneUndoAfterASmartQuoteLeavesThePlainQuote) {
  // With this option on, the typed quote goes in first and is then exchanged for the entity, as
  // two undo steps. That is what lets a user refuse the exchange with one undo and still keep the
  // quote.
  view->options.auto_quote = 1;
  ASSERT_TRUE(caret_before("two", 1));
  type('"');
  EXPECT_EQ(line(1), "<P>one &ldquo;two</P>");
  md_undo_entry_s selection{};
  ASSERT_GE(document.undo(1, &selection), 0);
  EXPECT_EQ(line(1), "<P>one \"two</P>");
  ASSERT_GE(document.undo(1, &selection), 0);
  EXPECT_EQ(line(1), "<P>one two</P>");
}

TEST_F(Typing, AnArmedFontWrapsOneCharacter) {
  ASSERT_TRUE(caret_before("two", 1));
  // Arming writes nothing by itself. The tags go in with the next character, so "x" is enclosed
  // and "y" lands behind the closing tag; afterwards ERROR_EOD tells that no font is armed any
  // more.
  ASSERT_EQ(view->font_armed_set("<B>", "</B>", -1, 0), 0);
  type_text("xy");
  EXPECT_EQ(line(1), "<P>one <B>x</B>ytwo</P>");
  EXPECT_EQ(view->font_armed_test(), static_cast<int>(ERROR_EOD));
}

TEST_F(Typing, EnterAtAParagraphsEndOpensOneAfterIt) {
  ASSERT_TRUE(caret_before("</P>", 1));
  EXPECT_EQ(type('\r'), 0);
  EXPECT_EQ(line(1), "<P>one two</p>");
  EXPECT_EQ(line(2), "");
  EXPECT_EQ(line(3), "<p>&nbsp;</P>");
  EXPECT_EQ(view->status.caret_y, 3);
  EXPECT_EQ(view->status.caret_x, 3);
  EXPECT_EQ(last_status(), "New <B>p</B> inserted (new block after).");
  EXPECT_EQ(view->spell_check_request, 1);
  // Typing goes into the new paragraph, replacing its placeholder.
  type('z');
  EXPECT_EQ(line(3), "<p>z</P>");
}

// Where Enter is pressed decides the result: at the start of the first cell the paragraph goes
// above the table, at the end of the last cell below it, and inside a cell the text is split into
// two paragraphs. The style in the tag sets the vertical margins to 0.
TEST_F(Typing, EnterInACellWritesParagraphsAndPlacesTheCaretInTheNewOne) {
  const std::string table = "<TABLE><TR><TD>cell one</TD><TD>b</TD></TR></TABLE>";
  const std::string p_tag = "<p style=\"margin-top: 0; margin-bottom: 0\">";
  // The paragraph tag is 43 characters long, so the caret is expected in column 43 outside the
  // table. Inside the cell the second paragraph is indented by 15, the length of
  // "<TABLE><TR><TD>", which puts the caret at 58. The space between "cell" and "one" is dropped
  // at the split.
  const struct {
    const char* what;
    const char* before;
    int offset;
    int first_line;
    std::vector<std::string> lines;  // from the table's line on
    int caret_x, caret_y;
  } cases[] = {
      {"the first cell's start", "cell", 0, 1, {p_tag + "&nbsp;</p>", "", table}, static_cast<int>(p_tag.size()), 1},
      {"the last cell's end", "</TD></TR>", 0, 1, {table, "", p_tag + "&nbsp;</p>"}, static_cast<int>(p_tag.size()), 3},
      {"inside a cell", "one", 0, 1,
       {"<TABLE><TR><TD>" + p_tag + "cell</p>", std::string(15, ' ') + p_tag + "one</p></TD><TD>b</TD></TR></TABLE>"},
       15 + static_cast<int>(p_tag.size()), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    document.close();
    open_document("<HTML><BODY>\r\n" + table + "\r\n</BODY></HTML>\r\n");
    ASSERT_TRUE(caret_before(c.before, 1));
    EXPECT_EQ(type('\r'), 0);
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(line(c.first_line + static_cast<int>(i)), c.lines[i]) << i;
    EXPECT_EQ(view->status.caret_x, c.caret_x);
    EXPECT_EQ(view->status.caret_y, c.caret_y);
  }
}

// Codes 3, 22, 24 and 26 are what Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z produce. The view posts the
// matching command instead of running it at once, so the test has to look in the message queue.
TEST_F(Typing, ControlCodesPostTheEditCommandsOrBeep) {
  const struct {
    char code;
    UINT posted;
  } cases[] = {{3, WM_COPY}, {22, WM_PASTE}, {24, WM_CUT}, {26, WM_UNDO}};
  for (const auto& c : cases) {
    EXPECT_EQ(type(c.code), 0);
    MSG msg{};
    // Both filter limits are the same number, so no other waiting message can satisfy the check,
    // and PM_REMOVE takes the command out before it could be carried out on the page.
    EXPECT_TRUE(PeekMessageA(&msg, window, c.posted, c.posted, PM_REMOVE)) << static_cast<int>(c.code);
  }
  const int beeps = view->beep_count;
  const std::string original = text();
  EXPECT_EQ(type(1), 0);
  EXPECT_EQ(type(9), 0);
  // Codes 1 and 9 together add a single beep, so one of them is passed over in silence. Neither
  // writes to the page.
  EXPECT_EQ(view->beep_count, beeps + 1);
  EXPECT_EQ(text(), original);
}

TEST_F(Typing, RefusalsLeaveTheDocumentAsItWas) {
  const std::string original = text();
  // A selection of cells is not typed over.
  ASSERT_TRUE(caret_before("two", 1));
  // The mode is set by hand, without a real selection, and must go back to 0 below, or the later
  // refusals would have this cause instead of their own.
  view->status.sel_mode = 3;
  int beeps = view->beep_count;
  EXPECT_EQ(view->char_processing("x"), static_cast<int>(ERROR_EOD));
  EXPECT_EQ(view->beep_count, beeps + 1);
  view->status.sel_mode = 0;
  // No real caret position.
  view->status.caret_y = 999;
  beeps = view->beep_count;
  EXPECT_EQ(view->char_processing("x"), static_cast<int>(ERROR_EOD));
  EXPECT_EQ(view->beep_count, beeps + 1);
  // A read-only view and a browsing view ignore characters.
  ASSERT_TRUE(caret_before("two", 1));
  view->view_flags |= PC_VIEW_READ_ONLY;
  EXPECT_EQ(type('x'), 0);
  view->view_flags &= ~PC_VIEW_READ_ONLY;
  view->options.display_flags |= PC_DISPLAY_BROWSER;
  EXPECT_EQ(type('x'), 0);
  view->options.display_flags &= ~PC_DISPLAY_BROWSER;
  // A view in error mode answers ERROR_EOD.
  view->error_mode = 1;
  // The answers differ on purpose in this test: a read-only or browsing view returns 0 for a
  // character, while error mode returns ERROR_EOD.
  EXPECT_EQ(type('x'), static_cast<LRESULT>(ERROR_EOD));
  view->error_mode = 0;
  // One comparison at the end covers all the refusals above, since none of them may have written a
  // character.
  EXPECT_EQ(text(), original);
}

TEST_F(Typing, AViewWithoutADocumentRefusesEveryKey) {
  HWND empty = open_view(200, 100);
  page_control* bare = object_of(empty);
  ASSERT_NE(bare, nullptr);
  // No caret to bring into view: the characters answer ERROR_EOD.
  for (const char c : {'x', '\r', '\b', ' '})
    EXPECT_EQ(SendMessageA(empty, WM_CHAR, static_cast<WPARAM>(c), 1), static_cast<LRESULT>(ERROR_EOD));
  // Key 46 is Delete. The key message answers 0 even though there is nothing to delete, whereas
  // the delete command sent right after it reports the failure as a negative value.
  EXPECT_EQ(SendMessageA(empty, WM_KEYDOWN, 46, 1), 0);
  EXPECT_LT(SendMessageA(empty, PCM_EDIT_DELETE, 0, 0), 0);
  const int beeps = bare->beep_count;
  // A null text is refused with the same code and one beep, and the view's own document still has
  // no lines afterwards.
  EXPECT_EQ(bare->char_processing(nullptr), static_cast<int>(ERROR_EOD));
  EXPECT_EQ(bare->beep_count, beeps + 1);
  EXPECT_EQ(bare->own_document.get_total_lines(), 0);
}

TEST_F(Typing, EscapeInADialogTellsTheParent) {
  HWND dialog = open_view(200, 100, DIALOG_STYLE);
  // Emptied after the dialog view is opened, so that the single notice counted below can only come
  // from Escape.
  heard_notices().clear();
  EXPECT_EQ(SendMessageA(dialog, WM_CHAR, 27, 1), static_cast<LRESULT>(static_cast<int32_t>(0x80000000u)));
  ASSERT_EQ(heard_notices().size(), 1u);
  EXPECT_EQ(heard_notices()[0], 0x0B02);
  heard_notices().clear();
  // The same key in the fixture's ordinary view is the counter-check: it answers 0 and the parent
  // hears nothing.
  EXPECT_EQ(type(27), 0);
  EXPECT_TRUE(heard_notices().empty());
}

}  // namespace
