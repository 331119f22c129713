// Which characters a fact covers: numeric, zero-dash, entity and text-block
// placement over one-line selections, the numeric content with its
// positions, and exclusions outside their facts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/SGML/ixbrl/ixbrl_support.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

class IxbrlContent : public ::testing::Test {
 protected:
  void SetUp() override { platform::ui_set_quiet(true); }

  // The selection is the whole one-line text.
  ix_position_s select(const std::string& line) {
    text = line;
    uint64_t f = MD_MAP_KEEP_TABS;
    EXPECT_EQ(document.map_string(text.c_str(), &f, nullptr), 0);
    ix.set_silent(1);
    EXPECT_EQ(ix.set_map_class(&document), 0);
    ix_position_s p{};
    p.content = {0, 0, static_cast<int>(line.size()), 0};
    return p;
  }
  std::string covered(const ix_position_s& p) const {
    return text.substr(static_cast<size_t>(p.content.start_x),
                       static_cast<size_t>(p.content.end_x - p.content.start_x));
  }

  std::string text;
  mapped_data document;
  ixbrl_support ix;
};

struct placement_case {
  const char* name;
  const char* line;
  int mode;  // 0 numeric, 1 zero dash, 2 entity, 3 text block
  const char* covered;
  int zerodash;
};

class IxbrlPlacement : public IxbrlContent, public ::testing::WithParamInterface<placement_case> {};

TEST_P(IxbrlPlacement, SelectionNarrowsToWhatTheFactCovers) {
  const placement_case& c = GetParam();
  ix_position_s p = select(c.line);
  EXPECT_EQ(ix.is_zerodash_data_position(&p), c.zerodash);
  switch (c.mode) {
    case 0: ASSERT_EQ(ix.adjust_numeric_data_position(&p), 0); break;
    case 1: ASSERT_EQ(ix.adjust_zerodash_data_position(&p), 0); break;
    case 2: ASSERT_EQ(ix.get_adjusted_entity_content(&p), 0); break;
    default: ASSERT_EQ(ix.get_adjusted_textblock_content(&p), 0); break;
  }
  EXPECT_EQ(covered(p), c.covered);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IxbrlPlacement,
    ::testing::Values(placement_case{"currency", "<p>$ 1,234.5</p>", 0, "1,234.5", 0},
                      placement_case{"parentheses", "<p>(1,234)</p>", 0, "1,234", 0},
                      placement_case{"zero_dash_reference", "<p>&#8212;</p>", 1, "&#8212;", 1},
                      placement_case{"zero_dash_text", "<td>-</td>", 1, "-", 1},
                      placement_case{"dash_beside_digits", "<td>- 5</td>", 0, "5", 0},
                      placement_case{"ballot_box", "<p>&#160;&#9746;&#160;</p>", 2, "&#9746;", 0},
                      placement_case{"text_block_twice_wrapped",
                                     "<div id=\"vtq_98\"><div id=\"vtq_98\"><p>a</p></div></div>", 3, "<p>a</p>", 0},
                      placement_case{"text_block_other_id", "<div id=\"x\"><p>a</p></div>", 3,
                                     "<div id=\"x\"><p>a</p></div>", 0},
                      placement_case{"text_block_followed_by_text", "<div id=\"vtq_98\"><p>a</p></div>b", 3,
                                     "<div id=\"vtq_98\"><p>a</p></div>b", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IxbrlContent, NumericContentKeepsPositionsAndStopsBefore64) {
  ix_position_s p = select("<p>$ 1,234 <b>5</b></p>");
  ix_gnc_pos_s n{};
  ASSERT_EQ(ix.get_adjusted_numeric_content(&p, &n), 0);
  EXPECT_EQ(std::u16string(n.text), u"1,234 5");
  EXPECT_EQ(n.count, 7);
  EXPECT_EQ(n.positions[0][0], 5);               // the "1"
  EXPECT_EQ(n.positions[7][0], 15);              // behind the "5"
  EXPECT_EQ(covered(p), "1,234 <b>5");

  const std::string digits(64, '7');
  p = select("<p>" + std::string(40, '1') + " " + digits + "</p>");
  ASSERT_EQ(ix.get_adjusted_numeric_content(&p, &n), 0);
  // The 64 digits would pass 63 characters: only the first run and its space are kept.
  EXPECT_EQ(n.count, 41);
  EXPECT_EQ(n.positions[41][1], 0);
}

TEST_F(IxbrlContent, ExclusionsOutsideTheirFactsArePassedBy) {
  text = "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\"><body>"
         "<ix:nonNumeric name=\"a:b\" contextRef=\"c\">x<ix:exclude>y</ix:exclude></ix:nonNumeric>"
         "<ix:exclude>z</ix:exclude></body></html>";
  uint64_t f = MD_MAP_KEEP_TABS;
  ASSERT_EQ(document.map_string(text.c_str(), &f, nullptr), 0);
  ix.set_silent(1);
  ASSERT_EQ(ix.map_ixbrl_data(&document), 0);
  ASSERT_EQ(ix.remove_bad_exclusions(), 0);
  int from = 0, seen = 0;
  for (int i = ix.find_map_item_by_type(IXM_KIND_EXCLUDE, &from); i >= 0;
       ++from, i = ix.find_map_item_by_type(IXM_KIND_EXCLUDE, &from), ++seen)
    EXPECT_EQ((ix.map_get_entry(i)->type & IXM_IN_HEADER) != 0, seen == 1) << seen;
  EXPECT_EQ(seen, 2);
  ix_map_s head{};
  EXPECT_EQ(ix.get_html_head_location(&head), ERROR_EOD);
}

// The segments of a continued text, one after another, as the texts they
// cover.
std::vector<std::string> segments_of(ixbrl_support& ix, const std::string& line, const ix_position_s& range) {
  std::vector<std::string> out;
  ix_position_s segment{};
  int rc = ix.get_continuation_start(&range, &segment);
  for (int guard = 0; rc == 2 && guard < 50; ++guard) {
    const edit_area_s& c = segment.content;
    out.push_back(c.start_y == 0 && c.end_y == 0 && c.end_x >= c.start_x
                      ? line.substr(static_cast<size_t>(c.start_x), static_cast<size_t>(c.end_x - c.start_x))
                      : "(lines " + std::to_string(c.start_y) + "-" + std::to_string(c.end_y) + ")");
    rc = ix.get_continuation_segment(&range, &segment);
  }
  EXPECT_EQ(rc, ERROR_EOD);
  return out;
}

TEST_F(IxbrlContent, ContinuationSegmentsEndAtPageBreaks) {
  const std::string hr = "<hr style=\"page-break-after:always\"/>";
  const std::string page = "<!-- Field: Page; Sequence: 2 -->Page 2<!-- Field: /Page -->";
  const struct {
    std::string line;
    std::vector<std::string> segments;
  } cases[] = {
      {"<p>One</p>" + hr + "<p>Two</p>", {"<p>One</p>", "<p>Two</p>"}},
      // Breaks with nothing between them give no empty segment.
      {"<p>One</p>" + hr + " " + hr + "<p>Two</p>" + hr, {"<p>One</p>", "<p>Two</p>"}},
      // A break before an element; a break after one that holds text keeps
      // the element, one that holds none is left out.
      {"<p>One</p><div style=\"page-break-before:always\"><p>Two</p></div>",
       {"<p>One</p>", "<div style=\"page-break-before:always\"><p>Two</p></div>"}},
      {"<div style=\"page-break-after:always\">One</div><p>Two</p>",
       {"<div style=\"page-break-after:always\">One</div>", "<p>Two</p>"}},
      {"<p>One</p><div style=\"page-break-after:always\"></div><p>Two</p>", {"<p>One</p>", "<p>Two</p>"}},
      // The page's header block, end tags, unclosed starts and table rows
      // before a segment are passed over.
      {hr + page + "<p>Two</p>", {"<p>Two</p>"}},
      {"</td></tr><tr><td>Head</td></tr><p>Two</p>", {"<p>Two</p>"}},
      // Cells and list items start inside their start tag.
      {"<td>Cell text</td>", {"Cell text</td>"}},
      // An element the range ends in is left out of the segment it starts
      // in; its text is a segment of its own.
      {"<p>One</p><div>Two", {"<p>One</p>", "Two"}},
      {"Loose text" + hr + "more", {"Loose text", "more"}},
      {"  <!-- note -->  ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ix_position_s range = select(c.line);
    EXPECT_EQ(segments_of(ix, c.line, range), c.segments);
  }
}

// A fact continued twice: each continuation's segments, by page.
TEST_F(IxbrlContent, TwoStepContinuationSegments) {
  const std::string hr = "<hr style=\"page-break-after:always\"/>";
  text = "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\"><body>"
         "<ix:nonNumeric name=\"a:b\" contextRef=\"c\" continuedAt=\"k1\"><p>One</p></ix:nonNumeric>" + hr +
         "<ix:continuation id=\"k1\" continuedAt=\"k2\"><p>Two</p>" + hr + "<p>Three</p></ix:continuation>" + hr +
         "<ix:continuation id=\"k2\"><p>Four</p></ix:continuation></body></html>";
  uint64_t f = MD_MAP_KEEP_TABS;
  ASSERT_EQ(document.map_string(text.c_str(), &f, nullptr), 0);
  ix.set_silent(1);
  ASSERT_EQ(ix.map_ixbrl_data(&document), 0);
  std::vector<std::vector<std::string>> chain;
  int from = 0;
  for (int i = ix.find_map_item_by_type(IXM_KIND_CONTINUATION, &from); i >= 0;
       ++from, i = ix.find_map_item_by_type(IXM_KIND_CONTINUATION, &from)) {
    ix_continuation_s record{};
    ASSERT_GE(ix.get_map_entry(i, &record), 0);
    chain.push_back(segments_of(ix, text, record.position));
  }
  const std::vector<std::vector<std::string>> expected = {{"<p>Two</p>", "<p>Three</p>"}, {"<p>Four</p>"}};
  EXPECT_EQ(chain, expected);
}

}  // namespace

// Text facts over a selection marked [ and ] in one line: the content
// neither starts nor ends inside an element it covers only in part.
TEST(IxbrlTextualContent, SelectionsCoverWholeElements) {
  platform::ui_set_quiet(true);
  struct row {
    const char* line;
    int mode;
    const char* covered;
  } const rows[] = {
      // Whole elements inside the selection stay as they are.
      {"<p>x [Net <b>sales</b> rose] y</p>", 0, "Net <b>sales</b> rose"},
      // White space and tags around the text are left out.
      {"<p>[ <i></i>Net sales <br/>]</p>", 0, "Net sales"},
      // Leaving a span with more text behind it widens to the span.
      {"<p>[<span>Net sales</span> rose]</p>", 0, "<span>Net sales</span> rose"},
      // Leaving the cell with nothing more: the content ends at the text.
      {"<table><tr>[<td>A</td></tr></table>]", 0, "A"},
      // Leaving a list item with nothing more: the text only; leaving a list: the list.
      {"<ul>[<li>A</li></ul>]", 0, "A"},
      {"<div>[<ul>A</ul></div>]", 0, "<ul>A</ul>"},
      // None open at the first text: mode 0 stops at the last text, mode 1
      // starts again at the element before the selection.
      {"<p><b>[Net</b> sales]</p>", 0, "Net"},
      {"<p><b>[Net</b> sales]</p>", 1, "<b>Net</b> sales"},
  };
  for (const row& r : rows) {
    std::string line = r.line;
    const size_t open = line.find('[');
    line.erase(open, 1);
    const size_t close = line.find(']');
    line.erase(close, 1);
    mapped_data document;
    uint64_t f = MD_MAP_KEEP_TABS;
    ASSERT_EQ(document.map_string(line.c_str(), &f, nullptr), 0);
    ixbrl_support ix;
    ix.set_silent(1);
    ASSERT_EQ(ix.set_map_class(&document), 0);
    ix_position_s p{};
    p.content = {static_cast<int>(open), 0, static_cast<int>(close), 0};
    ASSERT_EQ(ix.get_adjusted_textual_content(&p, r.mode), 0) << r.line;
    ASSERT_EQ(p.content.start_y, 0);
    ASSERT_EQ(p.content.end_y, 0);
    EXPECT_EQ(line.substr(static_cast<size_t>(p.content.start_x),
                          static_cast<size_t>(p.content.end_x - p.content.start_x)),
              r.covered)
        << r.line << " mode " << r.mode;
  }
}
