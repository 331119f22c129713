// Character entry on a composed page: entities and typographic quotes, the
// code Enter writes for where the caret stands (preformatted text, breaks,
// blocks, list items, anchors and table cells) and the armed font.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/PageControl/view/tests/typing_page_fixture.h"
#include "Platform/key_state.h"

namespace {

using namespace typing_page_testing;

// The Windows virtual-key codes VK_SHIFT and VK_CONTROL.
constexpr int KEY_SHIFT = 16, KEY_CONTROL = 17;

// The tests address these lines by number from 0: the paragraph is 1, the list 2, the preformatted
// text 3 and 4, the table 5 and the anchor 6. Inserting a line here shifts them all.
const char* const ENTRY_PAGE =
    "<HTML><BODY>\r\n"
    "<P CLASS=\"k\" ID=\"p1\">one <B ID=\"b1\" CLASS=\"w\">two</B> three</P>\r\n"
    "<UL><LI>item</LI></UL>\r\n"
    "<PRE>pre\r\n"
    "line</PRE>\r\n"
    "<TABLE><TR><TD>cell one</TD><TD>b</TD></TR></TABLE>\r\n"
    "<P>a<A HREF=\"q\">link</A></P>\r\n"
    "</BODY></HTML>\r\n";

class CharacterEntry : public TypingPage {
 protected:
  void SetUp() override {
    TypingPage::SetUp();
    open_document(ENTRY_PAGE);
  }
  // The buffer is input and output at once: the typed character goes in and its entity comes back
  // in the same place. A nonzero keypad code takes precedence over the typed character, and it is
  // cleared again so that it can't leak into the next call.
  std::string entity_of(char typed, uint16_t keypad = 0) {
    char buffer[PC_CODE_SIZE] = {typed, 0};
    view->keypad_char = keypad;
    EXPECT_EQ(view->char_make_char_entity(buffer), 0);
    view->keypad_char = 0;
    return buffer;
  }
};

TEST_F(CharacterEntry, ReservedAndNonAsciiCharactersBecomeEntities) {
  // Bytes above 0x7F are read as Windows-1252, where 0x80 is the euro sign and 0x93 a left double
  // quote. A character without a named entity gets its decimal number: 0x263A is 9786.
  const struct {
    char typed;
    uint16_t keypad;
    const char* entity;
  } cases[] = {
      {'<', 0, "&lt;"},          {'>', 0, "&gt;"},           {'&', 0, "&amp;"},
      {'\xE9', 0, "&eacute;"},   {'\x80', 0, "&euro;"},      {'\x93', 0, "&ldquo;"},
      {'?', 0x263A, "&#9786;"},  {'?', 0x3B1, "&alpha;"},
  };
  for (const auto& c : cases) EXPECT_EQ(entity_of(c.typed, c.keypad), c.entity) << static_cast<int>(c.typed);
  // Without a DTD the decimal reference stands.
  view->access.reset();
  // The names come from the DTD, so without it even a character that has a name falls back to its
  // number, 0xE9 = 233.
  EXPECT_EQ(entity_of('\xE9'), "&#233;");
}

TEST_F(CharacterEntry, QuotesOpenOrCloseByWhatStandsBeforeTheCaret) {
  // Result 1 means the buffer now holds a curly quote's entity, 0 that the straight quote stays as
  // typed. Finished tags before the caret are looked through, but the unclosed "<B" counts as text
  // and closes. The three "a<B>" rows have the same caret and differ only in what follows it:
  // nothing or blanks open a quote, a letter leaves it straight.
  const struct {
    const char* line;
    int x;
    char quote;
    int result;
    const char* text;
  } cases[] = {
      {"<P>word", 7, '"', 1, "&rdquo;"},
      {"<P>it", 5, '\'', 1, "&rsquo;"},
      {"x", 0, '"', 1, "&ldquo;"},
      {"say (", 5, '\'', 1, "&lsquo;"},
      {"a [", 3, '"', 1, "&ldquo;"},
      {"x <B>", 5, '"', 1, "&ldquo;"},
      {"<P>", 3, '"', 1, "&ldquo;"},
      {"x&amp;", 6, '"', 1, "&ldquo;"},
      {"&amp;", 5, '"', 0, "\""},
      {"a<B>", 4, '"', 1, "&ldquo;"},
      {"a<B>x", 4, '"', 0, "\""},
      {"a<B>  x", 4, '"', 1, "&ldquo;"},
      {"<B", 2, '\'', 1, "&rsquo;"},
  };
  for (const auto& c : cases) {
    std::string page = std::string(c.line) + "\r\n";
    mapped_data lines;
    uint64_t flags = MD_MAP_KEEP_TABS;
    // This check comes before the swap below, so a failed mapping leaves the test with the view
    // still on its own document.
    ASSERT_GE(lines.map_string(page.c_str(), &flags, nullptr), 0);
    mapped_data* saved = view->document;
    view->document = &lines;
    // The caret fields are written directly, because the composed page belongs to the other
    // document and has no positions for this one.
    view->status.caret_x = c.x;
    view->status.caret_y = 0;
    char buffer[PC_CODE_SIZE] = {c.quote, 0};
    EXPECT_EQ(view->char_make_autoquote(buffer), c.result) << c.line;
    EXPECT_STREQ(buffer, c.text) << c.line;
    // The local document dies at the end of this pass, so the view must have its own back by then.
    view->document = saved;
  }
}

// One press of Enter: where the caret stands, which key is held, and the code, status message and
// caret shift expected from it.
struct enter_case {
  const char* what;
  const char* before;  // the caret goes just before this text ...
  int line;
  int shift;           // ... moved this many columns
  int key;             // a key held, or 0
  int result;
  const char* code;
  const char* message;
  int dx;
};

TEST_F(CharacterEntry, EnterCodesWhatTheCaretsPlaceNeeds) {
  // A split closes the open inline tags and the block, then opens them again with CLASS but
  // without ID, since an ID must stay unique in the document. At the paragraph end dx is -6, the
  // length of "&nbsp;", which brings the caret back in front of the placeholder in the new block.
  const enter_case cases[] = {
      {"preformatted, Shift held", "pre", 3, 1, KEY_SHIFT, 0, "\r", "Preformatted Return.", 0},
      {"Shift in a paragraph", "two", 1, 1, KEY_SHIFT, 0, "<BR>\r", "Force Break inserted.", 0},
      {"Ctrl in a paragraph", "two", 1, 1, KEY_CONTROL, 0, "", "No \"Enter\" key action.", 0},
      {"paragraph start", "one", 1, 0, 0, 0, "&nbsp;</p>\r\r<p class=\"k\">",
       "New <B>p</B> inserted (new block before).", 0},
      {"paragraph end", "</P>", 1, 0, 0, 0, "</p>\r\r<p class=\"k\">&nbsp;", "New <B>p</B> inserted (new block after).",
       -6},
      {"inside bold", "wo", 1, 0, 0, 0, "</b></p>\r\r<p class=\"k\"><b class=\"w\">",
       "New <B>p</B> inserted (break existing block).", 0},
      {"list item start", "item", 2, 0, 0, 0, "&nbsp;</li>\r\r<li>", "New <B>li</B> inserted (new list item before).",
       0},
      {"list item middle", "em", 2, 0, 0, 0, "</li>\r\r<li>", "New <B>li</B> inserted (break list item block).", 0},
  };
  for (const enter_case& c : cases) {
    SCOPED_TRACE(c.what);
    // The search is case-sensitive: "pre" skips the tag "<PRE>" and finds the text at column 5,
    // and the shift of 1 puts the caret inside the word.
    const std::string l = line(c.line);
    ASSERT_TRUE(caret_at(static_cast<int>(l.find(c.before)) + c.shift, c.line));
    // The key is held just for the call and released before the checks, so later cases don't see
    // it.
    if (c.key) platform::set_key_down(c.key, true);
    // The outputs start with values no case expects, so the call has to set them itself. With Ctrl
    // held, for example, the "x" must be gone and dx must be 0.
    char code[PC_CODE_SIZE] = "x", message[1024] = "";
    edit_area_s area{};
    int dx = 1, dy = 1;
    EXPECT_EQ(view->char_make_return_code(code, message, &area, &dx, &dy), c.result);
    if (c.key) platform::set_key_down(c.key, false);
    EXPECT_STREQ(code, c.code);
    EXPECT_STREQ(message, c.message);
    EXPECT_EQ(dx, c.dx);
    EXPECT_EQ(dy, 0);
    // The area to replace starts at the caret and ends on the caret's line.
    EXPECT_EQ(area.start_x, view->status.caret_x);
    EXPECT_EQ(area.end_y, c.line);
  }
}

TEST_F(CharacterEntry, EnterInsideAnAnchorIsRefusedWithABeep) {
  // The caret stands after the "l" of "link", so a split would cut the anchor in two. The call
  // leaves the code empty and explains itself in the status line.
  ASSERT_TRUE(caret_before("ink", 6));
  const int beeps = view->beep_count;
  char code[PC_CODE_SIZE] = "", message[1024] = "";
  edit_area_s area{};
  int dx = 0, dy = 0;
  EXPECT_EQ(view->char_make_return_code(code, message, &area, &dx, &dy), static_cast<int>(ERROR_EOD));
  EXPECT_STREQ(code, "");
  EXPECT_EQ(last_status(), "<B>Unable to break block inside an Anchor group</B>");
  EXPECT_EQ(view->beep_count, beeps + 1);
}

TEST_F(CharacterEntry, EnterInATableCellAddsParagraphsAroundOrInsideIt) {
  // The tags "<TABLE><TR><TD>" take 15 columns, so the first cell's text "cell one" runs from 15
  // to 23.
  const std::string table = line(5);
  const std::string p_tag = "<p style=\"margin-top: 0; margin-bottom: 0\">";
  char code[PC_CODE_SIZE] = "", message[1024] = "";
  edit_area_s area{};
  int dx = 0, dy = 0;
  // The very start of the first cell: a paragraph before the table.
  ASSERT_TRUE(caret_before("cell", 5));
  // The upper bits of the result tell the table cases apart: 0x10 before the table, 0x11 after it,
  // 0x12 inside a cell.
  EXPECT_EQ(view->char_make_return_code(code, message, &area, &dx, &dy), 0x100000);
  EXPECT_EQ(std::string(code), p_tag + "&nbsp;</p>\r\r");
  EXPECT_STREQ(message, "New <B>Paragraph</B> created before table");
  EXPECT_EQ(area.start_x, 0);
  EXPECT_EQ(area.start_y, 5);
  EXPECT_EQ(dx, static_cast<int>(p_tag.size()));
  EXPECT_EQ(dy, 5);
  // The very end of the last cell: one after it.
  ASSERT_TRUE(caret_at(static_cast<int>(table.find("b</TD>")) + 1, 5));
  EXPECT_EQ(view->char_make_return_code(code, message, &area, &dx, &dy), 0x110000);
  EXPECT_EQ(std::string(code), "\r\r" + p_tag + "&nbsp;</p>");
  EXPECT_STREQ(message, "New <B>Paragraph</B> created after table");
  EXPECT_EQ(area.start_x, static_cast<int>(table.size()));
  EXPECT_EQ(dx, static_cast<int>(p_tag.size()));
  EXPECT_EQ(dy, 7);
  // Inside a cell: its content becomes two paragraphs.
  ASSERT_TRUE(caret_before("one", 5));
  const int result = view->char_make_return_code(code, message, &area, &dx, &dy);
  // The mask leaves out the low 16 bits, which this test doesn't pin down.
  EXPECT_EQ(result & 0xFF0000, 0x120000);
  // The blank between the words is dropped, and the second paragraph is indented by 15 blanks to
  // line up with the cell's text.
  EXPECT_EQ(std::string(code), p_tag + "cell</p>\r" + std::string(15, ' ') + p_tag + "one</p>");
  EXPECT_STREQ(message, "Added <B>Paragraph</B> structure to cell");
  EXPECT_EQ(area.start_x, 15);
  EXPECT_EQ(area.end_x, static_cast<int>(table.find("</TD>")));
}

TEST_F(CharacterEntry, TheArmedFontKeepsItsRecordOnAnOversizedText) {
  // With nothing armed, the query answers ERROR_EOD.
  EXPECT_EQ(view->font_armed_test(), static_cast<int>(ERROR_EOD));
  ASSERT_EQ(view->font_armed_set("<B>", "</B>", 7, 2), 0);
  char open[PC_ARMED_OPEN_SIZE] = "", close[PC_ARMED_CLOSE_SIZE] = "";
  EXPECT_EQ(view->font_armed_test(), 0);
  EXPECT_EQ(view->font_armed_get_open(open), 0);
  EXPECT_EQ(view->font_armed_get_close(close), 0);
  EXPECT_STREQ(open, "<B>");
  EXPECT_STREQ(close, "</B>");
  // One text too long on either side refuses the whole call. In the second call "<I>" alone would
  // fit, yet the record keeps "<B>", 7 and 2, so both lengths must be checked before anything is
  // stored.
  const std::string long_open(300, 'x'), long_close(128, 'y');
  EXPECT_EQ(view->font_armed_set(long_open.c_str(), "", 1, 1), static_cast<int>(ERROR_FATAL));
  EXPECT_EQ(view->font_armed_set("<I>", long_close.c_str(), 1, 1), static_cast<int>(ERROR_FATAL));
  EXPECT_STREQ(view->armed_font.open, "<B>");
  EXPECT_EQ(view->armed_font.value, 7);
  EXPECT_EQ(view->armed_font.flags, 2u);
  view->font_armed_reset();
  EXPECT_EQ(view->font_armed_get_open(open), static_cast<int>(ERROR_EOD));
  EXPECT_EQ(view->armed_font.value, -1);
}

TEST_F(CharacterEntry, OpenSpaceWidensOverWhiteSpaceAcrossLines) {
  const struct {
    const char* text;
    edit_area_s point, widened;
  } cases[] = {
      {"a   b\r\n", {2, 0, 2, 0}, {1, 0, 4, 0}},
      {"a  \r\n\r\n  b\r\n", {2, 0, 2, 0}, {1, 0, 2, 2}},
      {"ab\r\n", {1, 0, 1, 0}, {1, 0, 1, 0}},
      {"  \r\n", {1, 0, 1, 0}, {0, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    mapped_data lines;
    uint64_t flags = MD_MAP_KEEP_TABS;
    ASSERT_GE(lines.map_string(c.text, &flags, nullptr), 0);
    mapped_data* saved = view->document;
    view->document = &lines;
    edit_area_s area = c.point;
    EXPECT_EQ(view->get_open_space(&area), 0);
    EXPECT_EQ(area.start_x, c.widened.start_x) << c.text;
    EXPECT_EQ(area.start_y, c.widened.start_y) << c.text;
    EXPECT_EQ(area.end_x, c.widened.end_x) << c.text;
    EXPECT_EQ(area.end_y, c.widened.end_y) << c.text;
    view->document = saved;
  }
}

// These two are static and need no page, so the test runs without the fixture. In the codes the
// top digit is 1 for an opening tag and 2 for a closing one, and "</B>" doesn't count as an inline
// style although "<B>" does.
TEST(CharacterEntryStyles, InlineAndBlockStyleClasses) {
  EXPECT_EQ(page_control::char_ccs_is_inline_style(0x1000000Au), 1);  // B
  EXPECT_EQ(page_control::char_ccs_is_inline_style(0x10000066u), 1);  // SPAN
  EXPECT_EQ(page_control::char_ccs_is_inline_style(0x10000001u), 0);  // A
  EXPECT_EQ(page_control::char_ccs_is_inline_style(0x2000000Au), 0);  // </B>
  EXPECT_EQ(page_control::char_ccs_is_block_style(0x10000055u), 1);   // P
  EXPECT_EQ(page_control::char_ccs_is_block_style(0x10000044u), 1);   // LI
  EXPECT_EQ(page_control::char_ccs_is_block_style(0x1000006Fu), 0);   // TD
}

}  // namespace
