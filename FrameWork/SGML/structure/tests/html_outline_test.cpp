// The document outline: block classes by their words, the outline text's
// word limit, lead-ins, tables and cells, page breaks, IDs, joined dates,
// rows read without a map, and bad input.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/SGML/structure/html_outline.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"

namespace {

class Outline : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui_set_quiet(true); }
  int scan(const std::string& html, uint32_t options = 0) {
    EXPECT_EQ(outline.set_string(html.c_str()), 0);
    return outline.scan_section(options);
  }
  // The type sits in bits 16 to 23 of p_type. The mask drops what lies above them, and the shift
  // drops the flags and numbers below.
  uint32_t type_of(int index) { return (outline.items[static_cast<size_t>(index)].p_type >> 16) & 0xFF; }
  html_outline outline;
};

// Gives one sentence of n words with a single capital and a closing full stop: words(3) is "Many
// word word."
std::string words(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i ? " word" : "Many");
  return out + ".";
}

struct class_case {
  const char* name;
  std::string html;
  uint32_t type;
  bool lead_in;
};

// Outline already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class BlockClass : public Outline, public ::testing::WithParamInterface<class_case> {};

TEST_P(BlockClass, ByItsWords) {
  const class_case& c = GetParam();
  ASSERT_EQ(scan(c.html), 0);
  // Each sample must give exactly one item, since the checks below look at item 0 only.
  ASSERT_EQ(outline.items.size(), 1u);
  EXPECT_EQ(type_of(0), c.type);
  EXPECT_EQ((outline.items[0].p_type & HO_LEAD_IN) != 0, c.lead_in);
}

// The last argument builds the test names from the name field, so names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockClass,
    ::testing::Values(
        class_case{"capitals_heading", "<p>ANNUAL REPORT SUMMARY</p>", HO_TYPE_HEADING, false},
        class_case{"titled_heading", "<h2>Results of Operations</h2>", HO_TYPE_HEADING, false},
        class_case{"centred_mixed_case", "<p align=center>the eight words of this line stay general</p>",
                   HO_TYPE_GENERAL, false},
        class_case{"sentence_paragraph", "<p>This is a short sentence.</p>", HO_TYPE_PARA, false},
        class_case{"long_paragraph", "<p>" + words(22) + "</p>", HO_TYPE_PARA, false},
        class_case{"lead_in", "<p>MAIN POINT. " + words(20) + "</p>", HO_TYPE_PARA, true}),
    [](const ::testing::TestParamInfo<class_case>& info) { return info.param.name; });

// The limit applies to the text and not to the count: word_count is 30, while the text ends with
// w24, the twenty-fifth word.
TEST_F(Outline, TheOutlineTextKeepsTwentyFiveWords) {
  std::string html = "<p>";
  for (int i = 0; i < 30; ++i) html += "w" + std::to_string(i) + " ";
  ASSERT_EQ(scan(html + "</p>"), 0);
  ASSERT_EQ(outline.items.size(), 1u);
  EXPECT_EQ(outline.items[0].word_count, 30);
  const std::string text = outline.get_outline_string(0);
  // rfind from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(text.rfind("w0 w1", 0), 0u);
  EXPECT_NE(text.find("w24"), std::string::npos);
  EXPECT_EQ(text.find("w25"), std::string::npos);
}

TEST_F(Outline, EmptyBlocksAreDroppedUnlessKept) {
  ASSERT_EQ(scan("<p></p><p>x</p>"), 0);
  EXPECT_EQ(outline.items.size(), 1u);
  html_outline keep;
  ASSERT_EQ(keep.set_string("<p></p><p>x</p>"), 0);
  ASSERT_EQ(keep.scan_section(HO_KEEP_EMPTY), 0);
  ASSERT_EQ(keep.items.size(), 2u);
  EXPECT_EQ((keep.items[0].p_type >> 16) & 0xFF, HO_TYPE_EMPTY);
  // A wx of -1 means that the item has no place in the word array, which this scan did not ask
  // for.
  EXPECT_EQ(keep.items[0].wx, -1);
}

// The dates are joined in a separate step after the scan, over the words it collected. Three
// entries, January, 15 and 2024, become one; month and year without a day join too.
TEST_F(Outline, DatesJoin) {
  ASSERT_EQ(scan("<p>On January 15 2024 and in March 2023 we met.</p>", HO_RECORD_MONTHS | HO_WORD_ARRAY), 0);
  ASSERT_EQ(outline.word_array_consolidate_dates(), 0);
  std::vector<std::string> dates;
  for (size_t i = 0; i < outline.words.size(); ++i)
    if ((outline.words[i].class_word & 0x0F000000u) == HO_WORD_DATE) dates.push_back(outline.get_word_string(static_cast<int>(i)));
  EXPECT_EQ(dates, (std::vector<std::string>{"January 15 2024", "March 2023"}));
  EXPECT_GE(outline.items[0].wx, 0);
}

// The table comes first with the words of all its cells, a, b, c and d, and its cells follow as
// items of their own.
TEST_F(Outline, TablesCellsAndIds) {
  ASSERT_EQ(scan("<table id=fn1><tr><td colspan=2>a b</td><td id=x>c<br></td></tr><tr><td>d</td></tr></table>",
                 HO_TABLE_CELLS | HO_COLLECT_IDS),
            0);
  ASSERT_GE(outline.items.size(), 4u);
  EXPECT_EQ(type_of(0), HO_TYPE_TABLE);
  EXPECT_EQ(outline.items[0].word_count, 4);
  EXPECT_STREQ(outline.get_id_string(0), "fn1");
  int cells = 0, groups = 0;
  for (size_t i = 1; i < outline.items.size(); ++i) {
    const ho_item_s& item = outline.items[i];
    if (type_of(static_cast<int>(i)) == HO_TYPE_CELL) {
      if (cells == 1) {
        // The first cell spans columns 0 and 1, so the second cell starts at column 2, although it
        // is only the second in its row.
        EXPECT_EQ(item.c_x, 2);
        EXPECT_EQ(item.r_x, 0);
        EXPECT_TRUE(item.p_type & HO_HAS_BR);
      }
      if (cells == 2) {
        EXPECT_EQ(item.r_x, 1);
      }
      ++cells;
    }
    if (type_of(static_cast<int>(i)) == HO_TYPE_ID_GROUP) ++groups;
  }
  EXPECT_EQ(cells, 3);
  EXPECT_EQ(groups, 1);
}

TEST_F(Outline, IdPrefixes) {
  // An eight-character prefix is refused. The prefix has to be set before the scan, because IDs
  // are collected while scanning.
  EXPECT_EQ(outline.set_id_prefix("eightchr"), ERROR_CONDITION);
  ASSERT_EQ(outline.set_id_prefix("fn"), 0);
  ASSERT_EQ(scan("<p id=fn2>a</p><p id=zz>b</p>", HO_COLLECT_IDS), 0);
  ASSERT_EQ(outline.items.size(), 2u);
  EXPECT_STREQ(outline.get_id_string(0), "fn2");
  // The ID zz does not begin with fn, so the item has none, which reads as an empty string and not
  // as null.
  EXPECT_STREQ(outline.get_id_string(1), "");
}

// Five pages are offered with a limit of two. The scan ends at the second break, which makes that
// break the last item.
TEST_F(Outline, PageLimitsStopTheScan) {
  std::string html;
  for (int i = 1; i <= 5; ++i)
    html += "<p>page " + std::to_string(i) + "</p><!-- Field: Page; Sequence: " + std::to_string(i) +
            " --><!-- Field: /Page -->";
  ASSERT_EQ(outline.set_string(html.c_str()), 0);
  ASSERT_EQ(outline.scan_pages(2, 0), 0);
  EXPECT_EQ(outline.page_count, 2);
  int breaks = 0;
  for (size_t i = 0; i < outline.items.size(); ++i)
    if (type_of(static_cast<int>(i)) == HO_TYPE_PAGE_BREAK) ++breaks;
  EXPECT_EQ(breaks, 2);
  char description[64];
  // The description is built from p_type alone, so the page number 2 is carried in that value too.
  ASSERT_EQ(html_outline::get_type_description(outline.items.back().p_type, description), 0);
  EXPECT_STREQ(description, "Page Break (2)");
}

TEST_F(Outline, DescriptionsAndBadIndexes) {
  char text[64];
  html_outline::get_type_description((HO_TYPE_PARA << 16) | HO_LEAD_IN, text);
  EXPECT_STREQ(text, "Para Lead-In");
  html_outline::get_type_description(0x7F0000, text);
  EXPECT_STREQ(text, "Unknown");
  // Nothing has been scanned here, so index 3 is past the end. Indexes out of range give null, and
  // callers must test for it.
  EXPECT_EQ(outline.get_outline_string(3), nullptr);
  EXPECT_EQ(outline.get_word_string(-1), nullptr);
  html_outline unbound;
  EXPECT_EQ(unbound.scan_section(0), ERROR_CONDITION);
}

// scan_row needs no scan_section first. It moves through the document: the first call takes the
// only row, and the second finds none left and returns ERROR_EOD.
TEST_F(Outline, RowsReadWithoutAMap) {
  ASSERT_EQ(outline.set_string("<table><tr><td> a  b </td><td>&nbsp;c<b>d</b></td></tr></table>"), 0);
  std::vector<ho_cell_s> cells;
  ASSERT_EQ(outline.scan_row(&cells, 7, 0), 0);
  ASSERT_EQ(cells.size(), 2u);
  // Outer spaces are dropped and inner runs become a single space.
  EXPECT_EQ(cells[0].text, "a b");
  EXPECT_EQ(cells[1].flags & 2, 2u);
  EXPECT_EQ(outline.scan_row(&cells, 0, 0), ERROR_EOD);
}

TEST_F(Outline, PositionsFindTheirItems) {
  ASSERT_EQ(scan("<p>one</p><p>two</p>"), 0);
  int from = 0;
  // Column 12 is the last character of the second p tag, after ten characters of the first
  // paragraph, so item 1 is found and from is set to it.
  EXPECT_EQ(outline.get_outline_position(12, 0, &from), 1);
  EXPECT_EQ(from, 1);
  // A line beyond the document gives -1, and the start index may be left out by passing null.
  EXPECT_EQ(outline.get_outline_position(0, 5, nullptr), -1);
}

}  // namespace
