// Line analysis: the measured fields and scores of single lines compared
// field by field, the date and marker joins, the document statistics, and
// lines the scanner must survive (very long lines, NUL bytes, no lines).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/Format/reformat/tests/reformat_fixture.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

using reformat_test::document_fixture;
using reformat_test::text_lines;

// The fields a case compares, in the order of the line record.
struct line_fields {
  int uc, lc, tw, sn, tn, ws, fc, l_m, r_m;
  uint32_t flags;
  int par, lst, hed, tab, rul, pag, brk, blk;
  bool operator==(const line_fields&) const = default;
};

line_fields fields_of(const rt_line_s& l) {
  return {l.uc,  l.lc,  l.tw,  l.sn,  l.tn,  l.ws,  l.fc,  l.l_m, l.r_m,
          l.flags, l.par, l.lst, l.hed, l.tab, l.rul, l.pag, l.brk, l.blk};
}

std::ostream& operator<<(std::ostream& out, const line_fields& f) {
  char text[256];
  std::snprintf(text, sizeof text,
                "uc %d lc %d tw %d sn %d tn %d ws %d fc %d l_m %d r_m %d flags %08X par %d lst %d hed %d tab %d "
                "rul %d pag %d brk %d blk %d",
                f.uc, f.lc, f.tw, f.sn, f.tn, f.ws, f.fc, f.l_m, f.r_m, f.flags, f.par, f.lst, f.hed, f.tab, f.rul,
                f.pag, f.brk, f.blk);
  return out << text;
}

// Measures the lines of a document (no block passes).
struct measured {
  explicit measured(const text_lines& text) : doc(text) {
    engine.set_mapped_data(&doc.document);
    engine.first_line = 0;
    engine.last_line = static_cast<int>(text.size()) - 1;
    result = engine.create_tables();
    if (result >= 0) result = engine.collect_line_data();
    if (result >= 0) result = engine.collect_vertical_data();
    if (result >= 0) result = engine.collect_rough_margin_data();
  }
  document_fixture doc;
  reformat engine;
  int result = 0;
};

TEST(ReformatLines, EdgeLinesGiveTheirFields) {
  const struct {
    const char* name;
    std::string line;
    line_fields expected;
  } cases[] = {
      // A page break is measured no further and gets no scores.
      {"<PAGE> at the margin", "<PAGE>", {0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
      {"<page> indented", "   <page>", {0, 0, 0, 0, 0, 0, 0, 3, 9, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
      {"form feed", "\fPage 3 of the text", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
      {"blank", "      ", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      // The day (a serial) and the year join the month: words, no number.
      {"a date", "January 15, 2006", {0, 0, 1, 1, 0, 0, 0, 0, 16, 0x00100000, 8, 0, 40, 0, 0, 0, 0, 0}},
      // A number between dashes, read as one marker.
      {"page number between dashes", "            - 12 -", {0, 0, 0, 0, 1, 0, 0, 12, 18, 0, 0, 0, 0, 0, 0, 90, 0, 0}},
      {"Page 12 at the margin", "Page 12",
       {0, 0, 1, 0, 1, 0, 0, 0, 7, 0x0012010C, 8, 40, 40, 0, 0, 60, 0, 0}},
      {"Page 12 indented", "      Page 12",
       {0, 0, 1, 0, 1, 0, 0, 6, 13, 0x0012010C, 8, 60, 40, 0, 0, 0, 0, 0}},
      // Ten dashes are also a winged bullet marker (a page-number score);
      // what matters is the rule score and no heading score.
      {"a dashes line", "----------", {0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 100, 90, 0, 0}},
      {"a dashes line wider than a marker", "------------------------------",
       {0, 0, 0, 0, 0, 0, 0, 0, 30, 0, 0, 0, 0, 0, 100, 0, 0, 0}},
      {"a paragraph line", "The quick brown fox jumps over the lazy dog. Then it ran away from here.",
       {0, 13, 2, 0, 0, 0, 0, 0, 72, 0xC0700000, 100, 0, 0, 0, 0, 0, 0, 0}},
      {"a letter item", "a. First item", {0, 2, 1, 0, 0, 0, 0, 0, 13, 0x00315301, 44, 60, 0, 0, 0, 0, 0, 0}},
      {"a leader line", "Total ......... 12", {0, 0, 1, 0, 1, 0, 1, 0, 18, 0x00100000, 0, 0, 0, 65, 0, 0, 0, 0}},
      // "ITEM" is a heading word, but the line holds a sentence break.
      {"an item heading", "ITEM 1.  BUSINESS", {2, 0, 0, 1, 0, 0, 0, 0, 17, 0x00325101, 36, 60, 50, 0, 0, 0, 0, 0}},
      {"table headings", "Name          Age        City",
       {0, 0, 3, 0, 0, 2, 0, 0, 29, 0x00100000, 0, 0, 0, 53, 0, 0, 0, 0}},
      {"checked box", "[X] Yes", {1, 0, 1, 0, 0, 0, 0, 0, 7, 0x00110801, 16, 60, 20, 0, 0, 0, 0, 0}},
      {"blank box", "[ ] No", {0, 0, 1, 0, 0, 0, 0, 0, 6, 0x00110800, 8, 60, 40, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    measured m({c.line});
    ASSERT_EQ(m.result, 0) << c.name;
    EXPECT_EQ(fields_of(m.engine.lines[0]), c.expected) << c.name;
    EXPECT_EQ(m.engine.lines[0].element, -1) << c.name;
    EXPECT_EQ(m.engine.lines[0].type_letter, '-') << c.name;
  }
}

TEST(ReformatLines, DateCountsThreeWordsAndNoNumber) {
  measured m({"January 15, 2006"});
  ASSERT_EQ(m.result, 0);
  const rt_line_s& line = m.engine.lines[0];
  EXPECT_EQ(line.word_count, 3);
  EXPECT_EQ(line.tn, 0);
  // The records of the day and year are plain words now; a terminator follows.
  EXPECT_EQ(m.engine.words[1].type, 0x10000u);
  EXPECT_EQ(m.engine.words[2].type, 0x10000u);
  EXPECT_EQ(m.engine.words[3].type, 0xFFFFFFFFu);
}

TEST(ReformatLines, WordsOfEveryLineFollowTheirTerminators) {
  measured m({"one two", "", "three"});
  ASSERT_EQ(m.result, 0);
  const auto& lines = m.engine.lines;
  EXPECT_EQ(lines[0].first_word, 0);
  EXPECT_EQ(lines[0].word_count, 2);
  EXPECT_EQ(lines[1].first_word, 3);
  EXPECT_EQ(lines[1].word_count, 0);
  EXPECT_EQ(lines[2].first_word, 4);
  const rt_word_s& three = m.engine.words[4];
  EXPECT_EQ(three.start, 0);
  EXPECT_EQ(three.end, 5);
}

TEST(ReformatLines, DocumentStatistics) {
  // Lines of par 100 that neither start with a capital nor end a sentence
  // give M as their average length plus one.
  const std::string a = "and then there were these words that run on and on without any end in sig";
  const std::string b = "and so we walk along the road with more words than we need for the test or";
  measured m({a, b, "", "<PAGE>", "", a});
  ASSERT_EQ(m.result, 0);
  EXPECT_EQ(m.engine.lines[0].par, 100);
  EXPECT_EQ(m.engine.average_right_margin, static_cast<int>((a.size() * 2 + b.size()) / 3) + 1);
  // Two blank runs in six lines; one page break makes two pages.
  EXPECT_EQ(m.engine.blank_density, 2 * 10000 / 6);
  EXPECT_EQ(m.engine.lines_per_page, 3);
}

TEST(ReformatLines, NoParagraphLineGivesMarginZero) {
  measured m({"Name          Age        City", "   12        34       56", "----------"});
  ASSERT_EQ(m.result, 0);
  EXPECT_EQ(m.engine.average_right_margin, 0);
}

TEST(ReformatLines, RevisionAttributesMarkTheLine) {
  reformat engine;
  rt_line_s line{};
  const uint32_t plain[] = {0x40000000, 0x40000000};
  const uint32_t revised[] = {0x40000000, 0x40200000};
  engine.get_line_revisions(&line, plain, 2);
  EXPECT_EQ(line.flags & RT_LINE_REVISED, 0u);
  engine.get_line_revisions(&line, revised, 2);
  EXPECT_NE(line.flags & RT_LINE_REVISED, 0u);
}

TEST(ReformatLines, HostileLinesAreMeasured) {
  // A line of 300,000 characters, a word longer than any margin, NUL bytes.
  std::string words;
  while (words.size() < 300000) words += "word ";
  const std::string long_word(5000, 'x');
  std::string with_nul = "before";
  with_nul += '\0';
  with_nul += " after";
  measured m({words, long_word, with_nul});
  ASSERT_EQ(m.result, 0);
  EXPECT_EQ(m.engine.lines[0].lc, 60000);
  EXPECT_EQ(m.engine.lines[1].r_m, 5000);
  EXPECT_EQ(m.engine.lines[1].uw + m.engine.lines[1].lc, 1);
}

TEST(ReformatLines, EmptyRangeEndsWithEod) {
  document_fixture doc({"text"});
  reformat engine;
  engine.set_mapped_data(&doc.document);
  engine.first_line = 0;
  engine.last_line = -1;
  ASSERT_EQ(engine.create_tables(), 0);
  EXPECT_EQ(engine.collect_line_data(), ERROR_EOD);
}

}  // namespace
