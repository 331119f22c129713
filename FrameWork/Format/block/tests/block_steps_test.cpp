// The block tool's quick commands over a headless exchange: spacing and
// indent steps (with Ctrl through the key-state seam), the cells of a
// hanging table, alignment and its double press, and the forced break.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/block/block_tokens.h"
#include "FrameWork/Format/block/tests/block_test_support.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/key_state.h"

namespace bt = block_tokens;
using block_testing::lowered;
using page_driver::boxes;

// Steps a packed measure in place through `value`. In the measures below, the low 26 bits hold a
// signed amount and the bits above them the unit. Points are counted in hundredths: 0x800009C4 is
// 2500, or 25pt, and 0x83FFF830 is -2000, or -20pt. `direction` is 1 for up and -1 for down;
// `kind` is 0 for the whole step, 1 for half of it and 2 for the fine step.
int block_adjust_indent_value(const html_format_s& format, uint32_t* value, int direction, int kind);

namespace {

// The commands read the shared block format and the key state, both of which outlive a test. The
// fixture therefore starts each test from the default format with no key down, and puts the
// earlier format back afterwards.
class BlockSteps : public page_driver::pages_test {
 protected:
  void SetUp() override {
    pages_test::SetUp();
    // The copy has to be taken before the defaults are written over the same object, or TearDown
    // would restore the defaults instead of the earlier settings.
    saved = format::block_format();
    block::set_format_defaults(&format::block_format());
    platform::release_all_keys();
  }
  void TearDown() override {
    // Tests write to `space_after` and `auto_indent` in the shared format; without this line those
    // steps would carry over into later tests.
    format::block_format() = saved;
    platform::release_all_keys();
    pages_test::TearDown();
  }
  // The document after one command with the caret in the text `at`
  // (column -1), or at the column given.
  std::string after(const char* html, int column, int line, int (block::*command)(edit_data_exchange*, int),
                    int function, int* result = nullptr, const char* at = ">x<") {
    doc.load(html);
    if (column < 0) {
      std::string text = html;
      size_t line_start = 0;
      // Walks to the start of the wanted line, so `html` must hold at least `line` newlines. The
      // column found next is counted from this point, not from the start of the text.
      for (int i = 0; i < line; ++i) line_start = text.find('\n', line_start) + 1;
      // The 1 added passes the first character of `at`, normally the closing bracket of a tag. In
      // "<p>x</p>" the text ">x<" is found at 2, so the caret goes to column 3, just before the x.
      // `at` must occur on or after the given line.
      column = static_cast<int>(text.find(at, line_start) - line_start) + 1;
    }
    doc.caret(column, line);
    block tool;
    // The command is passed as a member pointer, so one helper serves spacing, first-line and left
    // indent commands alike. A new block tool runs each call, and nothing kept in a tool object
    // can pass from one row to the next.
    const int r = (tool.*command)(&doc.exchange, function);
    if (result) *result = r;
    return lowered(doc.text());
  }
  block_testing::document_fixture doc;
  html_format_s saved{};
};

// Function 12873 steps the space after a paragraph up and 12872 steps it down. With a 6pt step,
// 13pt goes up to 18pt, a multiple of the step and not 13 + 6 = 19pt, and down to 6pt; 5pt goes
// down to 0pt and not below. A paragraph with no margin of its own starts from zero.
TEST_F(BlockSteps, SpacingSteps) {
  struct row {
    const char* html;
    uint32_t space_after;
    int function;
    const char* written;
  } rows[] = {
      {"<p style=\"margin-bottom: 13pt\">x</p>", 0x80000258u, 12873, "margin-bottom: 18pt"},
      {"<p style=\"margin-bottom: 13pt\">x</p>", 0x80000258u, 12872, "margin-bottom: 6pt"},
      {"<p style=\"margin-bottom: 5pt\">x</p>", 0x80000258u, 12872, "margin-bottom: 0pt"},
      {"<p>x</p>", 0x80000258u, 12873, "margin-bottom: 6pt"},
      {"<p style=\"margin-bottom: 13pt\">x</p>", 0, 12873, "margin-bottom: 22pt"},
  };
  for (const row& r : rows) {
    // The step size is taken from this setting: 0x80000258 is 600 hundredths, or 6pt. The last row
    // sets it to 0 and still expects a step, from 13pt to 22pt, so zero does not mean that the
    // command does nothing.
    format::block_format().space_after = r.space_after;
    const std::string written = after(r.html, -1, 0, &block::block_spacing_change, r.function);
    EXPECT_NE(written.find(r.written), std::string::npos) << r.html << " " << r.function << ": " << written;
  }
}

// A whole step moves to a multiple of the 20pt step instead of adding 20pt: 25pt goes up to 40pt
// and down to 20pt. A value already on a multiple moves a full step, so 20pt goes down to 0pt, and
// 0pt down to -20pt, since a first-line indent may be negative.
TEST_F(BlockSteps, TheIndentStepArithmetic) {
  html_format_s& format = format::block_format();
  struct row {
    uint32_t value;
    int direction, kind;
    uint32_t expected;
  } rows[] = {
      {0x800009C4u, 1, 0, 0x80000FA0u},    // 25pt up: 40pt
      {0x800009C4u, -1, 0, 0x800007D0u},   // 25pt down: 20pt
      {0x800007D0u, -1, 0, 0x80000000u},   // 20pt down: 0pt
      {0x80000000u, -1, 0, 0x83FFF830u},   // 0pt down: -20pt
      {0x80000000u, 1, 1, 0x800003E8u},    // half step: 10pt
      {0x80000000u, 1, 2, 0x80000064u},    // fine step: 1pt
  };
  for (const row& r : rows) {
    uint32_t value = r.value;
    block_adjust_indent_value(format, &value, r.direction, r.kind);
    EXPECT_EQ(value, r.expected) << std::hex << r.value << " " << r.direction << " " << r.kind;
  }
  // The fine step follows the unit of the indent step.
  struct unit_row {
    uint32_t auto_indent;
    uint32_t expected;
  } units[] = {{0x68004E20u, 0x680004E2u}, {0x20000BB8u, 0x20000001u}, {0x700007D0u, 0x7000000Au}};
  for (const unit_row& u : units) {
    // Changing the indent step also changes the unit of the result. The value starts as plain 0,
    // with no unit bits, yet each expected result carries the upper bits of `auto_indent`:
    // 0x700007D0 gives 0x7000000A, an amount of 10 under the same unit.
    format.auto_indent = u.auto_indent;
    uint32_t value = 0;
    block_adjust_indent_value(format, &value, 1, 2);
    EXPECT_EQ(value, u.expected) << std::hex << u.auto_indent;
  }
}

// Functions 12822 and 12821 step the first-line indent up and down, 12825 steps the left indent up
// and 12848 steps both side margins. In a table cell the step is half as large, 10pt against 20pt,
// and the side indents are written as padding on the cell, where a paragraph gets margins.
TEST_F(BlockSteps, IndentStepsOnParagraphsAndCells) {
  struct row {
    const char* name;
    const char* html;
    int column;
    bool ctrl;
    int (block::*command)(edit_data_exchange*, int);
    int function;
    const char* written;
  } rows[] = {
      {"first up", "<p style=\"text-indent: 25pt\">x</p>", 31, false, &block::first_indent_change, 12822,
       "text-indent: 40pt"},
      {"first down", "<p style=\"text-indent: 25pt\">x</p>", 31, false, &block::first_indent_change, 12821,
       "text-indent: 20pt"},
      {"first down from 20pt", "<p style=\"text-indent: 20pt\">x</p>", 31, false, &block::first_indent_change,
       12821, "text-indent: 0pt"},
      {"first down from 0pt", "<p style=\"text-indent: 0pt\">x</p>", 30, false, &block::first_indent_change, 12821,
       "text-indent: -20pt"},
      {"cell by half a step", "<table><tr><td>x</td></tr></table>", 15, false, &block::first_indent_change, 12822,
       "text-indent: 10pt"},
      {"cell with ctrl", "<table><tr><td>x</td></tr></table>", 15, true, &block::first_indent_change, 12822,
       "text-indent: 1pt"},
      {"left indent of a cell", "<table><tr><td>x</td></tr></table>", 15, false, &block::indent_change, 12825,
       "<td style=\"padding-left: 10pt\">"},
      {"left indent of a paragraph", "<p>x</p>", 3, false, &block::indent_change, 12825,
       "<p style=\"margin-left: 20pt\">"},
      {"margins of a paragraph", "<p>x</p>", 3, false, &block::indent_change, 12848,
       "<p style=\"margin-left: 20pt; margin-right: 20pt\">"},
      {"margins of a cell", "<table><tr><td>x</td></tr></table>", 15, false, &block::indent_change, 12848,
       "<td style=\"padding-left: 10pt; padding-right: 10pt\">"},
  };
  for (const row& r : rows) {
    // Key 17 is Ctrl, which turns the step into the fine one of 1pt. It is set for every row, also
    // to false, because the key state lasts until it is changed and would otherwise reach the rows
    // after the Ctrl one.
    platform::set_key_down(17, r.ctrl);
    int result = -1;
    const std::string written = after(r.html, -1, 0, r.command, r.function, &result);
    EXPECT_EQ(result, 0) << r.name;
    EXPECT_NE(written.find(r.written), std::string::npos) << r.name << ": " << written;
  }
}

// A hanging table has a label cell, a narrow gap cell and a text cell. With the caret in the text,
// the left indent commands change the width of the label cell, 40pt to 60pt or 20pt, and the
// first-line commands change the gap, 5pt to 20pt or 0pt. Both move to multiples of 20pt, as
// paragraph indents do.
TEST_F(BlockSteps, HangingTableCellsAreSteppedInPlace) {
  const char* table =
      "<table style=\"width: 100%\" cellpadding=\"0\" cellspacing=\"0\"><tr style=\"vertical-align: top\">\n"
      "<td style=\"width: 40pt; text-align: right\">(a)</td><td style=\"width: 5pt\"></td><td>text of it</td>\n"
      "</tr></table>\n";
  struct row {
    int function;
    const char* first_cell;
    const char* second_cell;
  } rows[] = {
      {12825, "<td style=\"width: 60pt; text-align: right\">", "<td style=\"width: 5pt\">"},
      {12824, "<td style=\"width: 20pt; text-align: right\">", "<td style=\"width: 5pt\">"},
      {12822, "<td style=\"width: 40pt; text-align: right\">", "<td style=\"width: 20pt\">"},
      {12821, "<td style=\"width: 40pt; text-align: right\">", "<td style=\"width: 0pt\">"},
  };
  for (const row& r : rows) {
    const std::string written = after(table, -1, 1, &block::indent_change, r.function, nullptr, ">text");
    EXPECT_NE(written.find(r.first_cell), std::string::npos) << r.function << ": " << written;
    EXPECT_NE(written.find(r.second_cell), std::string::npos) << r.function << ": " << written;
    // The text cell must come through without any style, since only the widths of the two cells
    // before it may change.
    EXPECT_NE(written.find("<td>text of it</td>\n</tr></table>"), std::string::npos) << written;
    EXPECT_EQ(written.find("padding-left"), std::string::npos) << "no block path: " << written;
  }
  // Tables of another form go the ordinary way (the cell is stepped).
  const char* others[] = {
      "<table><tr><td style=\"width: 40pt\">a</td><td style=\"width: 5pt\"></td></tr></table>",
      "<table><tr><td style=\"width: 40pt\">a b</td><td style=\"width: 5pt\"></td><td>x</td></tr></table>",
      "<table><tr><th style=\"width: 40pt\">a</th><td style=\"width: 5pt\"></td><td>x</td></tr></table>",
  };
  // Each table misses the hanging form in one way: the first has two cells only, the second has a
  // blank inside its label, and the third begins with a header cell. The caret is in the first
  // cell, which then gets left padding while its width is not stepped.
  for (const char* html : others) {
    const std::string written = after(html, -1, 0, &block::indent_change, 12825, nullptr, ">a");
    EXPECT_NE(written.find("padding-left"), std::string::npos) << html << ": " << written;
  }
}

// Alignments 1, 2 and 3 are left, right and center. The old align attribute is replaced by a
// text-align style. Left and right keep the indent and margins on the first press, while center
// drops all of them at once.
TEST_F(BlockSteps, AlignmentAndItsDoublePress) {
  const char* html = "<p align=\"right\" style=\"text-indent: 10pt; margin-left: 20pt; margin-right: 5pt\">x</p>";
  struct row {
    int alignment;
    const char* written;
  } rows[] = {
      {2, "<p style=\"text-align: right; text-indent: 10pt; margin-left: 20pt; margin-right: 5pt\">"},
      {3, "<p style=\"text-align: center\">"},
      {1, "<p style=\"text-align: left; text-indent: 10pt; margin-left: 20pt; margin-right: 5pt\">"},
  };
  for (const row& r : rows) {
    doc.load(html);
    // The start tag is 81 characters long, so column 81 is just before the x.
    doc.caret(81, 0);
    block tool;
    ASSERT_EQ(tool.set_block_align(&doc.exchange, r.alignment), 0);
    EXPECT_NE(lowered(doc.text()).find(r.written), std::string::npos) << r.alignment << ": " << doc.text();
  }
  // Pressed again at the same caret with no edit between: the indent and
  // left margin go too.
  block again;
  // This relies on the last row above having set alignment 1: the document is not loaded again and
  // the caret is not set. A new tool object still recognises the second press, so the memory of
  // the first one is not held in the tool. The right margin of 5pt stays.
  ASSERT_EQ(again.set_block_align(&doc.exchange, 1), 0);
  EXPECT_NE(lowered(doc.text()).find("<p style=\"text-align: left; margin-right: 5pt\">"), std::string::npos)
      << doc.text();
  // Once more after moving the caret: only the alignment.
  doc.load(html);
  doc.caret(81, 0);
  block first;
  ASSERT_EQ(first.set_block_align(&doc.exchange, 1), 0);
  // Moving the caret by a single column is enough to make the next press count as a first one, so
  // the left margin must still be there afterwards.
  doc.caret(82, 0);
  block moved;
  ASSERT_EQ(moved.set_block_align(&doc.exchange, 1), 0);
  EXPECT_NE(lowered(doc.text()).find("margin-left: 20pt"), std::string::npos) << doc.text();
}

// A block start tag written inside a comment is the comment's text: the
// caret after it is in the paragraph, and the comment keeps its text.
TEST_F(BlockSteps, AlignmentPassesOverABlockTagInAComment) {
  const char* html = "<p>a <!-- <h2> --> x</p>";
  doc.load(html);
  doc.caret(static_cast<int>(std::string(html).find(" x")) + 1, 0);
  block tool;
  ASSERT_EQ(tool.set_block_align(&doc.exchange, 3), 0) << boxes().size();
  // Comparing the whole text shows both halves of the rule: the style goes on the P tag, and the
  // H2 inside the comment gets nothing.
  EXPECT_EQ(lowered(doc.text()), "<p style=\"text-align: center\">a <!-- <h2> --> x</p>");
}

// Columns 6 and 4 lie between characters of the text, so a break goes in there, followed by a line
// end. Column 8 is between the ampersand and the "amp;" of the entity, and column 1 is inside the
// P tag; both are refused with a message and leave the text as it was.
TEST_F(BlockSteps, InsertingABreak) {
  struct row {
    int column;
    int result;
    const char* written;
    const char* message;
  } rows[] = {
      {6, 0, "<p>a b<br />\r &amp; c</p>", nullptr},
      {8, ERROR_CANCEL, "<p>a b &amp; c</p>", "Cannot insert break (<BR>) inside of another tag or entity."},
      {1, ERROR_CANCEL, "<p>a b &amp; c</p>", "Cannot insert break (<BR>) inside of another tag or entity."},
      {4, 0, "<p>a<br />\r b &amp; c</p>", nullptr},
  };
  for (const row& r : rows) {
    doc.load("<p>a b &amp; c</p>");
    doc.caret(r.column, 0);
    boxes().clear();
    block tool;
    EXPECT_EQ(tool.break_insert(&doc.exchange), r.result) << r.column;
    std::string written = lowered(doc.text());
    // Line ends are brought to one form, so the comparison holds whether the document is read back
    // with a line feed or a carriage return. The search may resume at the same place because that
    // character is no longer a line feed.
    for (size_t at = written.find('\n'); at != std::string::npos; at = written.find('\n', at)) written[at] = '\r';
    EXPECT_EQ(written, r.written) << r.column;
    if (r.message != nullptr) {
      ASSERT_EQ(boxes().size(), 1u);
      EXPECT_NE(boxes()[0].find(r.message), std::string::npos) << boxes()[0];
    }
  }
  // Any selection is refused.
  doc.load("<p>a</p>");
  doc.select(0, 0, 3, 0);
  boxes().clear();
  block tool;
  EXPECT_EQ(tool.break_insert(&doc.exchange), ERROR_CANCEL);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("Deselect prior to insert break"), std::string::npos);
}

// The break need not be under the caret: from column 4, before the b, the one later in the same
// paragraph is found. The search does not run on into the next paragraph, which the second half
// shows.
TEST_F(BlockSteps, BreakProperties) {
  // From text before the break of the same paragraph: the break's dialog,
  // "Left" chosen.
  doc.load("<p>a b<br clear=\"all\">c</p>");
  doc.caret(4, 0);
  block tool;
  int shown_choice = -1;
  const int result = page_driver::run("Force Break (<BR>)",
                                      {[&] {
                                         // This step runs inside the modal loop of the dialog, so
                                         // the page is looked up by its caption. Choosing entry 2
                                         // in combo box 201 gives "clear: left", which replaces
                                         // the old clear attribute.
                                         HWND page = win::FindWindowA(nullptr, "Force Break (<BR>)");
                                         shown_choice = static_cast<int>(
                                             win::SendDlgItemMessageA(page, 201, win::CB_GETCURSEL, 0, 0));
                                         win::SendDlgItemMessageA(page, 201, win::CB_SETCURSEL, 2, 0);
                                       },
                                       page_driver::ok()},
                                      [&] { return tool.break_properties(&doc.exchange); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(lowered(doc.text()), "<p>a b<br style=\"clear: left\" />c</p>");
  (void)shown_choice;
  // On the paragraph's start tag: no break of its own.
  doc.load("<p>a</p><p>b<br></p>");
  doc.caret(1, 0);
  boxes().clear();
  block other;
  EXPECT_EQ(other.break_properties(&doc.exchange), ERROR_CANCEL);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("Unable to locate a break (<BR>) on which to set properties."), std::string::npos);
  // A refusal must leave the text exactly as loaded; even the plain <br> of the second paragraph
  // is not rewritten.
  EXPECT_EQ(doc.text(), "<p>a</p><p>b<br></p>");
}

}  // namespace

namespace {

// Runs the commands at sizes far beyond ordinary documents, to show that no text or range is lost
// and that large amounts keep their unit.
TEST_F(BlockSteps, LargeAndHostileInput) {
  // A paragraph of a megabyte: reflowed whole, its words kept.
  std::string big = "<p>";
  for (int i = 0; i < 100000; ++i) big += "word" + std::to_string(i % 10) + " ";
  big += "</p>\n";
  doc.load(big.c_str());
  doc.caret(5, 0);
  {
    block tool;
    ASSERT_EQ(tool.reflow_custom(&doc.exchange, 16076), 0);
    const std::string written = doc.text();
    EXPECT_NE(written.find("word9 word0"), std::string::npos);
    EXPECT_NE(written.find("word9</p>"), std::string::npos) << written.substr(written.size() - 80);
    // Each word holds exactly one w and the paragraph tags hold none, so the count of that letter
    // is the count of words; one lost or doubled word would change it.
    EXPECT_EQ(std::count(written.begin(), written.end(), 'w'), 100000);
  }
  // 10,000 ranges of one paragraph each, aligned in one command.
  std::string many;
  for (int i = 0; i < 10000; ++i) many += "<p>x</p>\n";
  doc.load(many.c_str());
  std::vector<edx_select_s> ranges;
  // The fields are start line, start column, end line and end column, so each range covers the 8
  // characters of "<p>x</p>" on its own line.
  for (int i = 0; i < 10000; ++i) ranges.push_back({i, 0, i, 8, 0});
  // The exchange gets a bare pointer into the vector, so all ranges must be added before this
  // line; a later push_back could move them. The pointer is cleared again once the command is
  // checked.
  doc.exchange.selection = ranges.data();
  doc.exchange.select_count = static_cast<int>(ranges.size());
  doc.exchange.select_mode = 3;
  {
    block tool;
    ASSERT_EQ(tool.set_block_align(&doc.exchange, 4), 0);
    // One record is expected for each range, so neighbouring ranges are not merged into one.
    EXPECT_EQ(tool.record_count(), 10000);
  }
  const std::string aligned = lowered(doc.text());
  EXPECT_EQ(aligned.find("<p>x"), std::string::npos);
  EXPECT_NE(aligned.rfind("<p style=\"text-align: justify\">x</p>"), std::string::npos);
  doc.exchange.selection = nullptr;
  doc.exchange.select_count = 0;
  // Huge and negative measures step without wrapping into another unit.
  struct row {
    const char* html;
    const char* written;
  } rows[] = {
      {"<p style=\"text-indent: -40pt\">x</p>", "text-indent: -20pt"},
      {"<p style=\"text-indent: 300000pt\">x</p>", "text-indent: 300020pt"},
  };
  // From -40pt a step up goes to -20pt, toward zero. 300020pt is 30,002,000 hundredths, still
  // under the 33,554,431 that a signed amount of 26 bits can hold, so the unit bits above it are
  // not touched.
  for (const row& r : rows) {
    const std::string written = after(r.html, -1, 0, &block::first_indent_change, 12822);
    EXPECT_NE(written.find(r.written), std::string::npos) << r.html << ": " << written;
  }
}

}  // namespace

namespace {

TEST_F(BlockSteps, PreformattedTextAndBlockInsertion) {
  struct row {
    const char* name;
    bool linear;
    const char* written;
  } rows[] = {
      {"a caret: an empty PRE at its line", false, "<p>a</p>\n<pre>\n</pre>\n<p>b</p>\n"},
      {"lines selected: wrapped", true, "<p>a</p>\n<pre>\n<p>b</p>\n</pre>\n"},
  };
  for (const row& r : rows) {
    doc.load("<p>a</p>\n<p>b</p>\n");
    if (r.linear)
      doc.select(0, 1, 0, 2);
    else
      doc.caret(2, 1);
    block tool;
    ASSERT_EQ(tool.preformat_create(&doc.exchange), 0) << r.name;
    EXPECT_EQ(lowered(doc.text()), r.written) << r.name;
  }
  // Block and multi-range selections are refused.
  doc.load("<p>a</p>\n");
  // Only the mode is changed here, with no ranges set, so the refusal depends on the mode alone.
  // The later call to caret() sets it back to 0, without which block_insert would also run in this
  // mode.
  doc.exchange.select_mode = 2;
  boxes().clear();
  block refused;
  EXPECT_EQ(refused.preformat_create(&doc.exchange), ERROR_CANCEL);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("Reflow function may be used with point or linear select."), std::string::npos);
  // Block insertion scans to the caret and inserts nothing; a selection is refused.
  doc.caret(2, 0);
  block scan;
  EXPECT_EQ(scan.block_insert(&doc.exchange), 0);
  EXPECT_EQ(doc.text(), "<p>a</p>\n");
  doc.select(0, 0, 3, 0);
  boxes().clear();
  block selected;
  EXPECT_EQ(selected.block_insert(&doc.exchange), ERROR_CANCEL);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("Select not supported for this function."), std::string::npos);
  block idle;
  // Both calls return 0 and are expected to do so even with the selection from above still set.
  EXPECT_EQ(idle.preformat_delete(&doc.exchange), 0);
  EXPECT_EQ(idle.preformat_properties(&doc.exchange), 0);
}

}  // namespace
