// The HTML writer's paragraphs: direct P elements, styled paragraphs and the
// properties that move onto the P, words and blanks, breaks, hanging
// paragraphs, encoding 4, wide words and paragraphs inside direct cells.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/SGML/html/html_style.h"
#include "FrameWork/SGML/html/html_writer.h"
#include "FrameWork/SGML/html/tests/html_writer_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

namespace {

using namespace html_writer_test;

class Paragraphs : public WriterFixture {
 protected:
  // One styled paragraph of (text, text style) runs.
  std::string styled(std::initializer_list<std::pair<const char*, unsigned long>> runs) {
    pool.reset();
    EXPECT_EQ(writer.para_begin(), 0);
    for (const auto& [words, style] : runs) EXPECT_EQ(writer.add_text(words, style), 0);
    EXPECT_EQ(writer.para_complete(), 0);
    return text();
  }
};

TEST_F(Paragraphs, DirectParagraphs) {
  std::snprintf(writer.block_class, sizeof writer.block_class, "body");
  ASSERT_EQ(writer.para_write("one", KEYWORD | 2), 0);
  ASSERT_EQ(writer.para_write(nullptr, 0), 0);
  EXPECT_EQ(text(), "\n\n<p class=\"body\" style=\"text-align: right\">one</p>\n\n<p class=\"body\">&nbsp;</p>");
  pool.reset();
  EXPECT_EQ(writer.para_close(), ERROR_SOFT);
  EXPECT_EQ(text(), "");
}

TEST_F(Paragraphs, SharedPropertiesMoveOntoTheP) {
  struct row {
    std::initializer_list<std::pair<const char*, unsigned long>> runs;
    const char* expected;
  };
  const row rows[] = {
      // All bold: on the P, no bold markup inside.
      {{{"all bold words", TA_BOLD}}, "\n\n<p style=\"font-weight: bold\">all bold words</p>"},
      // One bold word among plain ones stays inline.
      {{{"plain ", 0}, {"bold", TA_BOLD}, {" plain", 0}}, "\n\n<p>plain <b>bold</b> plain</p>"},
      // Leading white space is dropped; a tab and a line feed are one blank;
      // trailing white space waits for a word that never comes.
      {{{"  lead\t\nword ", 0}}, "\n\n<p>lead word</p>"},
  };
  for (const row& r : rows) EXPECT_EQ(styled(r.runs), r.expected);
}

TEST_F(Paragraphs, NormalTextDropsBoldOfTheBlockStyle) {
  char value[] = "bold";
  ASSERT_EQ(writer.set_style_by_name("font-weight", value, nullptr), 0);
  ASSERT_EQ(writer.para_begin(), 0);
  ASSERT_EQ(writer.set_inline_style("font-weight: normal"), 0);
  ASSERT_EQ(writer.add_text("normal words", TA_NULL), 0);
  ASSERT_EQ(writer.para_complete(), 0);
  EXPECT_EQ(text().find("<p style=\"font-weight: bold\">"), std::string::npos) << text();
  // Bold text under a bold block style stays bold on the P.
  EXPECT_NE(styled({{"bold words", TA_BOLD}}).find("<p style=\"font-weight: bold\">bold words</p>"),
            std::string::npos)
      << text();
}

TEST_F(Paragraphs, BreaksOnlyInStyledParagraphs) {
  ASSERT_EQ(writer.para_begin(), 0);
  ASSERT_EQ(writer.add_text("a", 0), 0);
  ASSERT_EQ(writer.para_add_break(4), 0);
  ASSERT_EQ(writer.add_text("b", 0), 0);
  ASSERT_EQ(writer.para_complete(), 0);
  EXPECT_EQ(text(), "\n\n<p>a<br style=\"clear: both\" />b</p>");
  hc_hang_s hang{};
  ASSERT_EQ(writer.para_hang_begin(&hang), 0);
  EXPECT_EQ(writer.para_add_break(0), ERROR_CONDITION + 1);
  EXPECT_EQ(writer.para_hang_complete(), 0);
  // Outside any styled mode.
  EXPECT_EQ(writer.add_text("x", 0), ERROR_CONDITION + 1);
  EXPECT_EQ(writer.para_complete(), ERROR_CONDITION + 1);
  EXPECT_EQ(writer.add_string_style("x", 1), ERROR_CONDITION + 1);
}

TEST_F(Paragraphs, HangingParagraphCells) {
  struct row {
    hc_hang_s hang;
    const char* words;
    const char* expected;
  };
  const row rows[] = {
      // Left label: an empty margin cell, the label, then the text; the
      // no-break space between them is dropped.
      {{points(18), 0, points(54), 0},
       "(a)&nbsp;text here",
       "\n\n<table cellpadding=\"0\" cellspacing=\"0\"><tr style=\"vertical-align: top\">\n"
       "<td style=\"width: 18pt\"></td><td style=\"width: 36pt; text-align: left\">(a)</td>"
       "<td>text here</td>\n</tr></table>\n"},
      // A gap: the label is right-aligned and narrower by the gap.
      {{0, points(6), points(36), 0x18002710u},
       "(b) text",
       "\n\n<table cellpadding=\"0\" cellspacing=\"0\" style=\"width: 100%\"><tr style=\"vertical-align: top\">\n"
       "<td style=\"width: 30pt; text-align: right\">(b)</td><td style=\"width: 6pt\"></td>"
       "<td>text</td>\n</tr></table>\n"},
      // One word: it is the text; the label cell holds a no-break space.
      {{points(18), 0, points(54), 0},
       "alone",
       "\n\n<table cellpadding=\"0\" cellspacing=\"0\"><tr style=\"vertical-align: top\">\n"
       "<td style=\"width: 18pt\"></td><td style=\"width: 36pt; text-align: left\">&nbsp;</td>"
       "<td>alone</td>\n</tr></table>\n"},
  };
  for (const row& r : rows) {
    pool.reset();
    ASSERT_EQ(writer.para_hang_begin(&r.hang), 0);
    ASSERT_EQ(writer.add_text(r.words, 0), 0);
    ASSERT_EQ(writer.para_complete(), 0);
    EXPECT_EQ(text(), r.expected) << r.words;
  }
}

TEST_F(Paragraphs, EncodingFourWritesReferences) {
  ASSERT_EQ(writer.add_encoding_type(4), 0);
  EXPECT_EQ(styled({{"caf\xC3\xA9 \xF0\x9F\x98\x80", 0}}), "\n\n<p>caf&#233; &#128512;</p>");
}

// A wide word whose UTF-8 form passes the 1,024-byte word buffer is kept
// whole, never cut.
TEST_F(Paragraphs, LongWideWordsAreKeptWhole) {
  std::u16string word(700, u'\u00E9');  // 1,400 bytes of UTF-8
  word += u" \U0001F600end";
  ASSERT_EQ(writer.para_begin(), 0);
  ASSERT_EQ(writer.add_text(word.c_str(), 0), 0);
  ASSERT_EQ(writer.para_complete(), 0);
  std::string run;
  for (int i = 0; i < 700; ++i) run += "\xC3\xA9";
  // The long line is wrapped at the blank; the word itself is whole.
  EXPECT_EQ(text(), "\n\n<p>" + run + "\n\xF0\x9F\x98\x80" "end</p>");
}

TEST_F(Paragraphs, ParagraphsInsideADirectCell) {
  ASSERT_EQ(writer.table_open(0, 0, 0), 0);
  ASSERT_EQ(writer.table_row_open(0, nullptr, 0, 0, 0, 0), 0);
  ASSERT_EQ(writer.table_cell_open(0, 1, 0), 0);
  pool.reset();
  ASSERT_EQ(writer.para_write("one", 0), 0);
  ASSERT_EQ(writer.para_begin(), 0);
  ASSERT_EQ(writer.add_text("two", 0), 0);
  ASSERT_EQ(writer.para_complete(), 0);
  EXPECT_EQ(text(), "<p>one</p>\n        \n<p>two</p>");
}

TEST_F(Paragraphs, NoParagraphInsideAManagedCell) {
  ASSERT_EQ(writer.table_begin(1, 1), 0);
  ASSERT_EQ(writer.table_cell_begin(1, -1, -1), 0);
  EXPECT_EQ(writer.para_begin(), ERROR_CONDITION + 1);
  EXPECT_TRUE(writer.is_in_cell_styled_mode());
  EXPECT_FALSE(writer.is_in_para_styled_mode());
}

TEST_F(Paragraphs, MarkupAndImagesLandInTheText) {
  ASSERT_EQ(writer.para_begin(), 0);
  ASSERT_EQ(writer.add_text("see", 0), 0);
  ASSERT_EQ(writer.image_write("p.png", "P", 0, 0, 0), 0);
  EXPECT_EQ(text(), "");  // not yet written
  ASSERT_EQ(writer.add_string_style("two words", 0), 0);
  ASSERT_EQ(writer.para_complete(), 0);
  EXPECT_EQ(text(), "\n\n<p>see<img src=\"p.png\" alt=\"P\" />two words</p>");
}

}  // namespace
