// The text writer over element tables built by hand: reflow and
// justification, the EDGAR page and revision tags, rules, headings,
// unrecognised blocks, and the character translation (case and white text,
// deleted characters, the three character-set modes) with the positions of
// the messages it raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Format/reformat/tests/reformat_writer_fixture.h"
#include "FrameWork/Support/core/xobject.h"

namespace {

// One attribute word goes with each character of a line. DELETED and WHITE keep the PLAIN bit and
// add their own, so a test can mix all three within one line.
constexpr uint32_t PLAIN = 0x40000000u;
constexpr uint32_t DELETED = PLAIN | (2u << 21);
constexpr uint32_t WHITE = PLAIN | 14u;

class TextWriter : public ReformatWriterFixture {
 protected:
  // Writes the elements and lines set up so far and returns the text. The result check does not
  // stop the test, so the text is still compared after a failed run. Tests that want an error code
  // call write_print_image themselves.
  std::string run() {
    EXPECT_EQ(engine.write_print_image(), 0);
    return output();
  }
};

// The form feed line belongs to the page break element. Without tags it vanishes entirely and
// leaves no blank line between its neighbours.
TEST_F(TextWriter, PageBreakLineOnlyWithEdgarTags) {
  struct row {
    int tags;
    const char* expected;
  } rows[] = {{0, "First.\nSecond.\n"}, {1, "First.\n<PAGE>\nSecond.\n"}};
  for (const row& r : rows) {
    restart();
    engine.options.add_edgar_tags = r.tags;
    add_lines({"First.", "\f", "Second."});
    add_element(RT_PAGE_BREAK, 1, 1);
    EXPECT_EQ(run(), r.expected) << r.tags;
  }
}

// The same two characters are written three ways: e and two hyphens in mode 0, the single bytes E9
// and 97 in mode 1, UTF-8 in mode 2. None of these counts as untranslated, hence no messages.
TEST_F(TextWriter, MarginZeroKeepsLineBreaksButTranslates) {
  struct row {
    int mode;
    const char* expected;
  } rows[] = {{0, "Cafe au lait -- fine.\nSecond line.\n\n"},
              {1, "Caf\xE9 au lait \x97 fine.\nSecond line.\n\n"},
              {2, "Caf\xC3\xA9 au lait \xE2\x80\x94 fine.\nSecond line.\n\n"}};
  for (const row& r : rows) {
    restart();
    engine.options.reflow_right_margin = 0;
    engine.options.character_set_mode = r.mode;
    add_line(u"Caf\u00e9 au lait \u2014 fine.");
    add_line("Second line.");
    add_paragraph(0, 1, 0);
    EXPECT_EQ(run(), r.expected) << r.mode;
    EXPECT_EQ(engine.message_count, 0) << r.mode;
  }
}

// The first output line is 25 characters long, and "over" would make it 30, past the width of 28.
// The 3 spares go one each to the first three of its four gaps. The second line has 26 characters,
// so only its first two gaps grow.
TEST_F(TextWriter, ReflowJustifiesAllButTheLastLine) {
  engine.options.reflow_right_margin = 28;
  add_lines({"The quick brown fox jumps over the", "lazy dog and runs away."});
  add_paragraph(0, 1, 28, 0, 0, 1);
  EXPECT_EQ(run(), "The  quick  brown  fox jumps\nover  the  lazy dog and runs\naway.\n\n");
}

// Indents count towards the width: 4 + 19 characters fit in 28, but " jumps" would make 29. The
// last argument, 1, hands the empty source line to the paragraph, so only one blank line follows
// it.
TEST_F(TextWriter, ReflowWithoutJustificationKeepsIndents) {
  engine.options.reflow_right_margin = 28;
  engine.options.single_line_paragraph = 0;
  add_lines({"The quick brown fox jumps over the", "lazy dog and runs away.", ""});
  add_paragraph(0, 1, 28, 4, 2, 0, 1);
  EXPECT_EQ(run(), "    The quick brown fox\n  jumps over the lazy dog\n  and runs away.\n\n");
}

// An ordinary marker starts at the first indent and its text at the body indent. A roman one ends
// at the first indent instead: "iv." is 3 long, so with indent 5 it starts at column 2 and its
// text at column 6. Numerals of different lengths thus line up on the right.
TEST_F(TextWriter, HangingMarkersSitAtTheFirstIndent) {
  struct row {
    const char* first_line;
    uint32_t flags;
    int first_indent, body_indent;
    const char* expected;
  } rows[] = {
      {"1. Item text that wraps", RT_ELEMENT_HANGING, 0, 4, "1.  Item text that\n    wraps\n\n"},
      {"iv. Item text that wraps", RT_ELEMENT_HANGING | RT_ELEMENT_ROMAN, 5, 6, "  iv. Item text\n      that wraps\n\n"},
      {"Plain text that wraps", 0, 2, 0, "  Plain text that\nwraps\n\n"},
  };
  for (const row& r : rows) {
    restart();
    engine.options.reflow_right_margin = 18;
    add_line(r.first_line);
    add_paragraph(0, 0, 18, r.first_indent, r.body_indent, r.flags);
    EXPECT_EQ(run(), r.expected) << r.first_line;
  }
}

// The closing tag comes before the blank line that ends a paragraph, while a shared section keeps
// that blank line inside it. Where the tag goes therefore depends on what follows the paragraph.
TEST_F(TextWriter, RevisedParagraphsShareOneSectionUnlessTextLiesBetween) {
  struct row {
    const char* middle;
    const char* expected;
  } rows[] = {{"", "<R>\nAlpha one.\n\nBeta two.\n</R>\n\n"},
              {"loose text", "<R>\nAlpha one.\n</R>\n\nloose text\n<R>\nBeta two.\n</R>\n\n"}};
  for (const row& r : rows) {
    restart();
    engine.options.reflow_right_margin = 0;
    add_lines({"Alpha one.", r.middle, "Beta two."});
    engine.lines[0].flags |= RT_LINE_REVISED;
    engine.lines[2].flags |= RT_LINE_REVISED;
    // An empty middle line is counted as the blank line of the first paragraph. "loose text" is
    // left to no element, so it is copied as an unrecognised block and splits the section.
    add_paragraph(0, 0, 0, 0, 0, 0, r.middle[0] ? 0 : 1);
    add_paragraph(2, 2, 0);
    EXPECT_EQ(run(), r.expected) << r.middle;
  }
}

// The revised mark alone writes no tag. The test above never sets add_edgar_tags and gets its
// tags, so the option has to be turned off here.
TEST_F(TextWriter, RevisionTagsNeedEdgarTags) {
  engine.options.add_edgar_tags = 0;
  engine.options.reflow_right_margin = 0;
  add_line("Alpha one.");
  engine.lines[0].flags |= RT_LINE_REVISED;
  add_paragraph(0, 0, 0);
  EXPECT_EQ(run(), "Alpha one.\n\n");
}

// The same line goes through both kinds of element. A paragraph closes the gap, but a table puts a
// space there, or the cells to the right would move one column left.
TEST_F(TextWriter, DeletedCharacterVanishesFromParagraphButKeepsTableColumns) {
  engine.options.reflow_right_margin = 0;
  add_line(u"abXcd", {PLAIN, PLAIN, DELETED, PLAIN, PLAIN});
  add_line(u"abXcd", {PLAIN, PLAIN, DELETED, PLAIN, PLAIN});
  add_paragraph(0, 0, 0);
  add_element(RT_TABLE, 1, 1);
  EXPECT_EQ(run(), "abcd\n\nab cd\n");
}

// Each white character gives one space, and those at the line end stay, so the first line is still
// 20 columns wide. The warning covers the whole line, joining its runs with a space, and is placed
// at column 0 although the first white character is at 4.
TEST_F(TextWriter, WhiteTextBecomesSpacesWithOneWarning) {
  const std::u16string text = u"see hidden text here";
  std::vector<uint32_t> attributes(text.size(), PLAIN);
  for (size_t i = 4; i < 10; ++i) attributes[i] = WHITE;   // "hidden"
  for (size_t i = 16; i < 20; ++i) attributes[i] = WHITE;  // "here"
  add_line(text, attributes);
  // A white run with a white space inside lists its words apart.
  const std::u16string second = u"a b<c d";
  add_line(second, std::vector<uint32_t>(second.size(), WHITE));
  add_element(RT_TABLE, 0, 1);
  EXPECT_EQ(run(), "see        text     \n       \n");
  ASSERT_EQ(engine.message_count, 2);
  EXPECT_EQ(message(0), "White Text Removed: hidden here");
  EXPECT_EQ(message(1), "White Text Removed: a b&lt;c d");
  EXPECT_EQ(engine.messages[1].sy, 1);
  EXPECT_EQ(engine.messages[0].type, RT_LEVEL_WARNING);
  EXPECT_EQ(engine.messages[0].sx, 0);
  EXPECT_EQ(engine.messages[0].sy, 0);
}

// Capitalising a word also lowers the rest of it, so "mIXed" becomes "Mixed". The bold word lacks
// that attribute and turns to capitals through the option bit set below.
TEST_F(TextWriter, CaseAndCapitalAttributes) {
  const std::u16string text = u"mIXed bold";
  std::vector<uint32_t> attributes(text.size(), PLAIN | 0x2000);  // capitalise words
  for (size_t i = 6; i < 10; ++i) attributes[i] = PLAIN | 0x20;  // bold
  add_line(text, attributes);
  add_element(RT_TABLE, 0, 0);
  engine.options.capital_character_flag = 0x01;
  EXPECT_EQ(run(), "Mixed BOLD\n");
}

// A block runs up to the next blank line and is quoted from its first line only, without the
// leading spaces. A quote over 118 characters is cut to 115 plus three dots; one of exactly 118
// stays whole.
TEST_F(TextWriter, UnrecognisedBlocksAreCountedAndQuotedUpTo118Characters) {
  const std::string long_line(130, 'x');
  const std::string exact(118, 'y');
  add_lines({"  " + long_line, "more of the same block", "", exact});
  EXPECT_EQ(run(), "  " + long_line + "\nmore of the same block\n\n" + exact + "\n");
  ASSERT_EQ(engine.message_count, 2);
  EXPECT_EQ(message(0), "Unable to identify and reformat block 1 - <I>" + std::string(115, 'x') + "...</I>");
  EXPECT_EQ(message(1), "Unable to identify and reformat block 2 - <I>" + exact + "</I>");
  EXPECT_EQ(engine.messages[1].type, RT_LEVEL_BLOCK);
  EXPECT_EQ(engine.messages[1].sy, 3);
  EXPECT_EQ(engine.messages[1].sx, 0);
}

// The message carries its own <I> markup, so these characters of the quoted text must be escaped
// to stay text.
TEST_F(TextWriter, BlockQuoteKeepsMarkupAsText) {
  add_line("a < b & c");
  run();
  ASSERT_EQ(engine.message_count, 1);
  EXPECT_EQ(message(0), "Unable to identify and reformat block 1 - <I>a &lt; b &amp; c</I>");
}

// Positions count from 0 in the written text, not in the source. In the paragraph "The word "
// fills columns 0 to 8 and x stands at 9, so the replaced character is at 10.
TEST_F(TextWriter, UntranslatedCharactersAreReportedAtTheirOutputColumn) {
  engine.options.reflow_right_margin = 20;
  add_line(u"ab\u4E2Dcd  12");                  // a table line
  add_line(u"The word x\u4E2Dy ends here.");    // a reflowed paragraph
  add_element(RT_TABLE, 0, 0);
  add_paragraph(1, 1, 20);
  EXPECT_EQ(run(), "ab?cd  12\nThe word x?y ends\nhere.\n\n");
  ASSERT_EQ(engine.message_count, 2);
  EXPECT_EQ(message(0), "Error: Character 20013 (U+4E2D) was not translated");
  EXPECT_EQ(engine.messages[0].type, RT_LEVEL_ERROR);
  EXPECT_EQ(engine.messages[0].sx, 2);
  EXPECT_EQ(engine.messages[0].sy, 0);
  EXPECT_EQ(engine.messages[1].sx, 10);
  EXPECT_EQ(engine.messages[1].sy, 1);
}

// The first line has 12 characters, so filling 14 columns adds one space to each of its two gaps.
// Counted in UTF-8 bytes it would already be 17 long and break sooner; counted in UTF-16 units it
// would be 13 and get one space too few.
TEST_F(TextWriter, NoTranslationModeWritesUtf8AndCountsColumnsByCharacter) {
  engine.options.character_set_mode = 2;
  engine.options.reflow_right_margin = 14;
  add_line(u"caf\u00e9 \U0001F600 na\u00efve words");
  add_paragraph(0, 0, 14, 0, 0, 1);
  EXPECT_EQ(run(), "caf\xC3\xA9  \xF0\x9F\x98\x80  na\xC3\xAFve\nwords\n\n");
  EXPECT_EQ(engine.message_count, 0);
}

// The two UTF-16 units must be joined before translation; taken singly they would give two
// question marks and two messages with surrogate values.
TEST_F(TextWriter, SurrogatePairIsOneCharacterAndOneMessage) {
  add_line(u"x\U0001F600y");
  add_element(RT_TABLE, 0, 0);
  EXPECT_EQ(run(), "x?y\n");
  ASSERT_EQ(engine.message_count, 1);
  EXPECT_EQ(message(0), "Error: Character 128512 (U+1F600) was not translated");
}

// A full rule takes the reflow margin as its length, a short one the 10 columns between its
// indents. Broken rules, and any rule here at margin 0, are copied as they stand and get no blank
// line after them.
TEST_F(TextWriter, RulesAreDrawnOrCopied) {
  struct row {
    uint32_t shape;
    int reflow;
    const char* expected;
  } rows[] = {
      {RT_RULE_FULL, 40, "----------------------------------------\n\n"},
      {RT_RULE_FULL | RT_RULE_DOUBLE, 40, "========================================\n\n"},
      {RT_RULE_SHORT, 40, "----------\n\n"},
      {RT_RULE_BROKEN | 0x80000, 40, "----   ----\n"},
      {RT_RULE_FULL, 0, "----   ----\n"},
  };
  for (const row& r : rows) {
    restart();
    engine.options.reflow_right_margin = r.reflow;
    add_line("----   ----");
    rt_element_s values{};
    values.flags = r.shape;
    values.first_indent = 0;
    values.body_indent = 10;
    add_element(RT_RULE, 0, 0, values);
    EXPECT_EQ(run(), r.expected) << std::hex << r.shape;
    EXPECT_EQ(engine.message_count, 0) << std::hex << r.shape;
  }
}

// Two thirds of 30 is 20, which "Annual Report of the" fills exactly, so "Company" moves down
// although the full width would hold it. Centring still uses 30: (30 - 20) / 2 gives 5 spaces, and
// (30 - 7) / 2 gives 11, rounded down.
TEST_F(TextWriter, HeadingsBreakAtTwoThirdsAndCentre) {
  engine.options.reflow_right_margin = 30;
  add_line("Annual Report of the Company");
  rt_element_s values{};
  values.value_3 = 30;  // width
  values.value_5 = RT_ALIGN_CENTRE;
  add_element(RT_HEADING, 0, 0, values);
  EXPECT_EQ(run(), "     Annual Report of the\n           Company\n\n");
}

// The last 5 of the 10005 characters raise no message, yet the output keeps its full length.
TEST_F(TextWriter, MessagesStopAtTheLimitButCharactersAreStillReplaced) {
  add_line(std::u16string(10005, u'\u4E2D'));
  add_element(RT_TABLE, 0, 0);
  EXPECT_EQ(run(), std::string(10005, '?') + "\n");
  EXPECT_EQ(engine.message_count, 10000);
  EXPECT_EQ(engine.messages[9999].sx, 9999);
}

TEST_F(TextWriter, LongestLineIsCopiedWhole) {
  const std::string longest(MD_MAX_LINE_LENGTH, 'a');
  add_line(longest);
  EXPECT_EQ(run(), longest + "\n");
  // In ASCII mode an em dash takes two characters: such a line cannot be
  // held and the run ends without output rather than cut.
  restart();
  add_line(std::u16string(MD_MAX_LINE_LENGTH, u'\u2014'));
  EXPECT_EQ(engine.write_print_image(), ERROR_OVERFLOW);
}

TEST_F(TextWriter, ErrorObjectsOfCharactersBecomeMessagesAtTheirColumn) {
  // A log-entry object (an 812-byte head, its text behind it) of level 4 and
  // one of level 1, chained on the same character.
  xObject store;
  // The head states its own size and that of the text, with the terminating zero counted. The link
  // is either a reference to the next object or a plain attribute word, which ends the chain.
  auto add_object = [&](uint32_t level, const std::string& text, uint32_t link) {
    std::vector<uint32_t> head(812 / 4, 0);
    head[0] = 812;
    head[1] = static_cast<uint32_t>(text.size() + 1);
    head[2] = XOBJECT_LOG_ENTRY;
    head[4] = level;
    return store.add_object(head.data(), text.c_str(), link);
  };
  // The note goes in first because the error object links to it by the index returned here. Its
  // level is too low to raise a message.
  const int info = add_object(1, "just a note", PLAIN);
  ASSERT_GE(info, 0);
  const int error = add_object(4, "   Bad value here", XOBJECT_REFERENCE | static_cast<uint32_t>(info));
  ASSERT_GE(error, 0);
  engine.object_store = &store;
  // The reference takes the place of the attribute word of the "1" at column 6. The character is
  // still written, and the message loses the leading spaces of its text.
  add_line(u"total 12", {PLAIN, PLAIN, PLAIN, PLAIN, PLAIN, PLAIN, XOBJECT_REFERENCE | static_cast<uint32_t>(error), PLAIN});
  add_element(RT_TABLE, 0, 0);
  EXPECT_EQ(run(), "total 12\n");
  ASSERT_EQ(engine.message_count, 1);
  EXPECT_EQ(message(0), "Bad value here");
  EXPECT_EQ(engine.messages[0].type, 4);
  EXPECT_EQ(engine.messages[0].sx, 6);
  EXPECT_EQ(engine.messages[0].sy, 0);
}

// Revision tags are left out even with EDGAR tags on, while <PAGE> is still written. Both options
// must hold their old values after the run, whatever the writer used meanwhile.
TEST_F(TextWriter, RtfWriterWrapsParagraphsInGroupsWithoutRevisionTags) {
  engine.options.reflow_right_margin = 0;  // the RTF paragraphs reflow anyway
  add_lines({"Alpha beta gamma delta.", "\f", "loose"});
  engine.lines[0].flags |= RT_LINE_REVISED;
  add_paragraph(0, 0, 12);
  add_element(RT_PAGE_BREAK, 1, 1);
  ASSERT_EQ(engine.write_rtf(), 0);
  EXPECT_EQ(output(), "{\\rtf1\\ansi\n{Alpha beta\ngamma delta.\n\n\\par}\n<PAGE>\nloose\n}\n");
  EXPECT_EQ(engine.options.add_edgar_tags, 1);
  EXPECT_EQ(engine.options.reflow_right_margin, 0);
}

// A line under no element is copied and reported as a block, but one under an unknown type ends
// the run.
TEST_F(TextWriter, ElementTypeOutsideTheTableIsAnInternalError) {
  add_line("text");
  add_element(9, 0, 0);
  EXPECT_EQ(engine.write_print_image(), ERROR_CONDITION);
}

// Modes 0 to 2 are known, so 3 is the first value past them. The line is plain ASCII: the mode is
// refused even when no character needs translating.
TEST_F(TextWriter, UnknownCharacterSetModeIsAnInternalError) {
  engine.options.character_set_mode = 3;
  add_line("text");
  EXPECT_EQ(engine.write_print_image(), ERROR_CONDITION);
}

}  // namespace
