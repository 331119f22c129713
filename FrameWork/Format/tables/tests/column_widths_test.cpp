// The column width tools: conversion to percentages, reapportioning, the
// remainder, typed cells with a default unit, the summary; and the Column
// Widths command over a headless exchange.
#include <vector>

#include "FrameWork/Format/tables/column_widths.h"
#include "FrameWork/Format/tables/table_messages.h"
#include "FrameWork/Format/tables/tests/table_fixture.h"
#include "FrameWork/SGML/core/sgml_element.h"

namespace {

// Checks the width arithmetic on plain vectors first, then the command that feeds it from a
// document. A width is one word, a unit kind in the high bits and hundredths of the unit below, so
// PCT | 2500 is 25%. The tools change the vector and the table width in place and return 0 or a
// message number. The command test replaces the dialog with a subclass that calls the same
// conversion, then looks for the result in the HTML.
constexpr uint32_t PCT = 0x18000000u, PX = 0x40000000u, PT = 0x80000000u, NONE = 0xFFFFFFFFu, MIXED = 0xFFFFFFFEu;

struct tool_case {
  const char* name;
  bool reapportion;
  std::vector<uint32_t> widths;
  uint32_t table_width;
  // Zero means the tool did its work; otherwise it is the refusal, and then the after fields
  // repeat the input because nothing may be touched.
  int message;
  std::vector<uint32_t> after;
  uint32_t table_width_after;
};

TEST(ColumnWidthTools, ConvertAndReapportion) {
  // Shares come out as whole percents that fill 100: three equal pixels give 33 each, and the one
  // left over goes to the first column, hence 34/33/33. 75pt equals 100px at 96 pixels to the
  // inch, hence 50/50. 10/20/20 adds up to 50%, so reapportioning doubles each.
  const tool_case cases[] = {
      {"100px, 300px", false, {PX | 10000, PX | 30000}, NONE, 0, {PCT | 2500, PCT | 7500}, PCT | 10000},
      {"1px each", false, {PX | 100, PX | 100, PX | 100}, PCT | 5000, 0, {PCT | 3400, PCT | 3300, PCT | 3300},
       PCT | 5000},
      {"points and pixels", false, {PT | 7500, PX | 10000}, NONE, 0, {PCT | 5000, PCT | 5000}, PCT | 10000},
      {"an open width", false, {PX | 100, NONE}, NONE, table_messages::OPEN_OR_MIXED, {PX | 100, NONE}, NONE},
      {"30%, 30%", true, {PCT | 3000, PCT | 3000}, NONE, 0, {PCT | 5000, PCT | 5000}, PCT | 10000},
      {"100.50%", true, {PCT | 5000, PCT | 5050}, NONE, table_messages::ALREADY_100, {PCT | 5000, PCT | 5050}, NONE},
      {"below 1%", true, {PCT | 40, PCT | 50}, NONE, table_messages::ALREADY_100, {PCT | 40, PCT | 50}, NONE},
      {"not percent", true, {PCT | 3000, PX | 100}, NONE, table_messages::NOT_PERCENT, {PCT | 3000, PX | 100}, NONE},
      {"mixed", true, {PCT | 3000, MIXED}, NONE, table_messages::OPEN_OR_MIXED, {PCT | 3000, MIXED}, NONE},
      {"10/20/20", true, {PCT | 1000, PCT | 2000, PCT | 2000}, NONE, 0, {PCT | 2000, PCT | 4000, PCT | 4000},
       PCT | 10000},
  };
  std::vector<tool_case> more(std::begin(cases), std::end(cases));
  // Three wide columns beside sixty of 0.01%: each narrow one is raised to
  // 1%, which leaves 59% more to take than the widest column's 33%; it is
  // taken from the wide ones in turn and the columns share exactly 100%.
  tool_case wide_and_narrow{"three wide, sixty narrow", true, {PCT | 2000, PCT | 2000, PCT | 2000}, NONE, 0,
                            {PCT | 1300, PCT | 1300, PCT | 1400}, PCT | 10000};
  // resize keeps the three wide entries and fills the other sixty with 0.01%. The expected total
  // is 13 + 13 + 14 + 60 × 1 = 100.
  wide_and_narrow.widths.resize(63, PCT | 1);
  wide_and_narrow.after.resize(63, PCT | 100);
  more.push_back(wide_and_narrow);
  // The same list in points, converted to percent.
  tool_case converted = wide_and_narrow;
  converted.name = "three wide, sixty narrow, converted";
  converted.reapportion = false;
  // The mask drops the percent kind bits and keeps the number, so 20% becomes 20pt and 0.01%
  // becomes 0.01pt. The proportions are unchanged, so the expected widths still hold.
  for (uint32_t& w : converted.widths) w = PT | (w & 0x03FFFFFFu);
  more.push_back(converted);
  // A hundred and one columns cannot all have 1%: the widest keeps 1.
  tool_case too_many{"101 columns", true, {PCT | 2000}, NONE, 0, {PCT | 100}, PCT | 10000};
  // The columns end at 101% together while the table width is still written as 100%: the floor of
  // 1% a column wins over the exact total.
  too_many.widths.resize(101, PCT | 1);
  too_many.after.resize(101, PCT | 100);
  more.push_back(too_many);
  for (const tool_case& c : more) {
    // The tools write into their arguments, so each run works on copies and the case keeps its
    // input for the last check.
    std::vector<uint32_t> widths = c.widths;
    uint32_t table_width = c.table_width;
    bool changed = false;
    const int message = c.reapportion ? column_widths::reapportion(widths, &table_width, &changed)
                                      : column_widths::convert_to_percent(widths, &table_width, &changed);
    EXPECT_EQ(message, c.message) << c.name;
    EXPECT_EQ(widths, c.after) << c.name;
    EXPECT_EQ(table_width, c.table_width_after) << c.name;
    // The flag speaks of the table width, not the columns: it is set only when the table had no
    // width and the tool succeeded. A table already at 50% keeps that and leaves the flag false.
    EXPECT_EQ(changed, c.table_width == NONE && c.message == 0) << c.name;
  }
}

TEST_F(TableTool, WidthRemainderAndTypedCells) {
  std::vector<uint32_t> widths = {PCT | 3000, NONE, PCT | 2000};
  // The second argument is the index of the column to fill: 100 - 30 - 20 leaves 50%.
  EXPECT_EQ(column_widths::add_remainder(widths, 1), 0);
  EXPECT_EQ(widths[1], PCT | 5000);
  std::vector<uint32_t> open = {NONE, NONE};
  EXPECT_EQ(column_widths::add_remainder(open, 0), table_messages::REMAINDER_VALUES);
  std::vector<uint32_t> pixels = {PX | 100, NONE};
  EXPECT_EQ(column_widths::add_remainder(pixels, 1), table_messages::REMAINDER_PERCENT);
  // 99.50% is taken, and the 0.50% left is refused as too little space.
  std::vector<uint32_t> full = {PCT | 9950, NONE};
  EXPECT_EQ(column_widths::add_remainder(full, 1), table_messages::REMAINDER_SPACE);

  load("<p>x</p>");
  table tool;
  // Fatal on failure, since the element used for parsing and for the summary below belongs to this
  // set-up tool.
  ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
  sgml_element& element = tool.access.element;
  struct row {
    const char* typed;
    // The default unit for a bare number: 7 makes "20" a percentage and 1 makes "1.5" points,
    // while 0 leaves the word without a kind and the text as typed. A unit typed by the user wins,
    // as "12px" with 7 shows.
    int unit;
    int result;
    uint32_t word;
    const char* text_after;
  } rows[] = {
      {"20", 7, 0, PCT | 2000, "20%"},      {"20", 0, 0, 2000, "20"},           {"(Default)", 7, 0, NONE, "(Default)"},
      {"(def)", 3, 0, NONE, "(def)"},       {"1.5", 1, 0, PT | 150, "1.5pt"},  {"12px", 7, 0, PX | 1200, "12px"},
      {"wide", 7, ERROR_SYNTAX, 0, "wide"},
  };
  for (const row& r : rows) {
    std::string text = r.typed;
    uint32_t word = 0;
    EXPECT_EQ(column_widths::parse_cell(element, &text, r.unit, &word), r.result) << r.typed;
    // The word is compared only on success; the text is compared either way, so a rejected "wide"
    // must stay as typed.
    if (r.result == 0) { EXPECT_EQ(word, r.word) << r.typed; }
    EXPECT_EQ(text, r.text_after) << r.typed;
  }
  EXPECT_EQ(column_widths::summary(element, {PCT | 3000, PCT | 2000}, false), "50%, Should Add to 100%");
  // Only the percentage counts towards the sum, so 30%. The open second column and the pixel third
  // one add their own remarks, and the true argument adds the one about spanned columns.
  EXPECT_EQ(column_widths::summary(element, {PCT | 3000, NONE, PX | 100}, true),
            "30%, Should Add to 100%, Spanned Columns Have Widths, Cells Have Open Widths, Conflicting Units");
  EXPECT_TRUE(column_widths::selection_fits(126));
  EXPECT_FALSE(column_widths::selection_fits(127));
}

// Stands in for the dialog: it records what the command offers, converts it to percent and
// accepts.
class scripted_widths : public table {
 public:
  std::vector<uint32_t> widths;
  uint32_t table_width = 0;

 protected:
  int show_column_widths(std::vector<uint32_t>* given, uint32_t* width) override {
    // Copied before the conversion, which overwrites the same vector; later the test would see
    // percentages instead of the pixels read from the row.
    widths = *given;
    table_width = *width;
    bool changed = false;
    column_widths::convert_to_percent(*given, width, &changed);
    return 1;
  }
};

TEST_F(TableTool, ColumnWidthsWritesTheWidthRowAndTheTableWidth) {
  // The heading row has no widths and comes first, so finding 100px and 300px shows that the data
  // row was the one read.
  load("<table>\n<tr><th>h</th><th>i</th></tr>\n<tr><td style=\"width: 100px\">a</td>"
       "<td style=\"width: 300px\">b</td></tr>\n</table>");
  caret("a</td>");
  scripted_widths tool;
  ASSERT_EQ(tool.table_column_widths(&exchange), 0);
  EXPECT_EQ(tool.widths, (std::vector<uint32_t>{PX | 10000, PX | 30000}));
  const std::string html = lower(text());
  // The closing quote and the cell's text are part of the search, which ties 25% (100 of 400
  // pixels) to the first cell and not just to the document.
  EXPECT_NE(html.find("width: 25%\">a"), std::string::npos) << html;
  EXPECT_NE(html.find("width: 75%\">b"), std::string::npos) << html;
  EXPECT_NE(html.find("<table style=\"width: 100%\">"), std::string::npos) << html;

  // No row of discrete data cells: refused, nothing written.
  load("<table>\n<tr><th>h</th><th>i</th></tr>\n</table>");
  caret("h</th>");
  scripted_widths none;
  EXPECT_EQ(none.table_column_widths(&exchange), ERROR_CANCEL);
  EXPECT_NE(last_box().find("The column widths function will write"), std::string::npos) << last_box();
  // The document still has no data row, yet the box is now about the selection, so that refusal
  // comes ahead of the other.
  select("h", "i");
  table selected;
  EXPECT_EQ(selected.table_column_widths(&exchange), ERROR_CANCEL);
  EXPECT_NE(last_box().find("Deselect prior to setting column widths."), std::string::npos) << last_box();
}

}  // namespace

namespace {

TEST(ColumnWidthTools, MoreColumnsThanPercentsKeepAPercentEach) {
  std::vector<uint32_t> widths(150, PX | 100);
  // One column twice as wide as the rest would get 2 of 151 parts, about 1.3%, and the others
  // about 0.7%. The floor lifts those to 1%, and the wide one is cut to 1% as well, so the columns
  // total 150%.
  widths[3] = PX | 200;
  uint32_t table_width = PCT | 10000;
  bool changed = false;
  ASSERT_EQ(column_widths::convert_to_percent(widths, &table_width, &changed), 0);
  for (uint32_t w : widths) EXPECT_EQ(w, PCT | 100);
}

}  // namespace
