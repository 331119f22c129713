// Paragraph reflow: the default styles and key names, the settings a code
// or a roll pattern chooses, the paragraphs found, the lines written, the
// refusals, and one undo for every command.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Format/preformat/preformat.h"
#include "FrameWork/Format/preformat/tests/preformat_fixture.h"
#include "FrameWork/Support/core/result_codes.h"

namespace preformat_test {
namespace {


// Drives the reflow commands of preformat on small documents and compares the whole text they
// leave. A test fills a document_fixture with lines, places a caret or a selection in it and
// passes doc.exchange to a tool; a style with special values is first put into a slot by set_style
// and then called up by its key. Results are read from doc.all(), the return code, the tool's roll
// level and the message boxes. New tools start from the shared application defaults, so a test
// that changes those has to put them back.
class PreformatReflow : public quiet_boxes {};

// Joined by single blanks this is 172 characters, so at the default margin of 80 it wraps to at
// least two lines under any style, and a test can read the left indent from the second line.
const text_lines paragraph = {
    "The quick brown fox jumps over the lazy dog while the farmer sleeps in",
    "the barn, and nobody notices until the morning comes and the hens wake",
    "everybody up with their noise.",
};

// Counts leading blanks only; an empty or all-blank line gives -1, which keeps it apart from text
// at column 0.
int indent_of(const std::string& line) {
  const size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? -1 : static_cast<int>(first);
}

// The words of lines, in order, whatever the spacing.
std::vector<std::string> words_of(const text_lines& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
      // At the line's last word find returns npos, the largest size_t, and min turns it into the
      // line's size. In "  ab c" the words are cut at 2 to 4 and 5 to 6; the next search from 6
      // finds nothing and ends the loop.
      const size_t end = std::min(line.find(' ', at), line.size());
      out.push_back(line.substr(at, end - at));
      at = end;
    }
  }
  return out;
}

// A style slot set for a test: key, indents, margin, justify.
void set_style(preformat* tool, int index, int key, int first, int left, int margin, int justify) {
  p_format_prop_s props;
  // The whole set is read, one slot changed and the set written back, so the other slots, the
  // margin and the fill string keep their values.
  tool->get_preformatted_props(&props);
  // The key is what reflow_custom is given to find the style, so a test has to pass the same key
  // it set here.
  props.reflow[index].function_id = key;
  props.reflow[index].first_indent = first;
  props.reflow[index].left_indent = left;
  props.reflow[index].right_margin = margin;
  props.reflow[index].justify = justify;
  tool->set_preformatted_props(&props);
}

TEST_F(PreformatReflow, DefaultStylesFollowTheIndentUnit) {
  struct row {
    const char* description;
    int key, first, left;
  };
  // With a unit of 6, level n of a family gives: Hang first 6(n-1) and left 6n, Flush both 6(n-1),
  // Para first 6n and left 6(n-1), Legal first 6n and left 0. Para-3 is therefore 18 and 12. The
  // last digit of the key counts 1 to 9 and then 0, so the tenth style of each modifier, Flush-5
  // or Legal-5, ends in 0.
  const row expected[20] = {
      {"Hang-1", 16071, 0, 6},    {"Hang-2", 16072, 6, 12},   {"Hang-3", 16073, 12, 18},  {"Hang-4", 16074, 18, 24},
      {"Hang-5", 16075, 24, 30},  {"Flush-1", 16076, 0, 0},   {"Flush-2", 16077, 6, 6},   {"Flush-3", 16078, 12, 12},
      {"Flush-4", 16079, 18, 18}, {"Flush-5", 16070, 24, 24}, {"Para-1", 16091, 6, 0},    {"Para-2", 16092, 12, 6},
      {"Para-3", 16093, 18, 12},  {"Para-4", 16094, 24, 18},  {"Para-5", 16095, 30, 24},  {"Legal-1", 16096, 6, 0},
      {"Legal-2", 16097, 12, 0},  {"Legal-3", 16098, 18, 0},  {"Legal-4", 16099, 24, 0},  {"Legal-5", 16090, 30, 0},
  };
  p_format_prop_s props{};
  // Must be set before initialize_text_props, which derives every indent below from it.
  props.auto_indent = 6;
  props.reflow_width = 72;
  std::strcpy(props.fill_string, "-=");
  ASSERT_EQ(preformat::initialize_text_props(&props), 0);
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(expected[i].description);
    EXPECT_STREQ(props.reflow[i].description, expected[i].description);
    EXPECT_EQ(props.reflow[i].function_id, expected[i].key);
    EXPECT_EQ(props.reflow[i].first_indent, expected[i].first);
    EXPECT_EQ(props.reflow[i].left_indent, expected[i].left);
    EXPECT_EQ(props.reflow[i].right_margin, -1);
    EXPECT_EQ(props.reflow[i].justify, -1);
  }
  // The other fields stay as they were.
  EXPECT_EQ(props.reflow_width, 72);
  EXPECT_STREQ(props.fill_string, "-=");
}

TEST_F(PreformatReflow, KeyDescriptions) {
  // Both ends of the Ctrl range 16070 to 16079 and of the Alt range 16090 to 16099, then the codes
  // just outside them. A code without a name is no error: the result is still 0 and the text is
  // empty.
  const std::pair<int, const char*> cases[] = {
      {16070, "Ctrl+0"}, {16075, "Ctrl+5"}, {16079, "Ctrl+9"}, {16090, "Alt+0"}, {16099, "Alt+9"},
      {16069, ""},       {16080, ""},       {16089, ""},       {16100, ""},      {0, ""},
  };
  for (const auto& [key, text] : cases) {
    // Filled beforehand, so a call that left the buffer untouched would fail the cases that expect
    // an empty text.
    char out[16] = "junk";
    EXPECT_EQ(preformat::get_key_description(key, out), 0);
    EXPECT_STREQ(out, text) << key;
  }
}

TEST_F(PreformatReflow, ConstructionCopiesTheDefaultsWithADotFill) {
  // A copy, while the next line takes a reference: what is assigned through defaults changes the
  // set that new tools start from.
  p_format_prop_s saved = preformat::application_defaults();
  p_format_prop_s& defaults = preformat::application_defaults();
  defaults = p_format_prop_s{};
  defaults.auto_indent = 4;
  defaults.reflow_width = 60;
  std::strcpy(defaults.fill_string, "-+");
  preformat::initialize_text_props(&defaults);
  {
    preformat tool;
    p_format_prop_s props;
    tool.get_preformatted_props(&props);
    EXPECT_EQ(props.reflow_width, 60);
    // Slot 1 is Hang-2, whose left indent is two units: 2 * 4 = 8.
    EXPECT_EQ(props.reflow[1].left_indent, 8);
    EXPECT_STREQ(props.fill_string, ".");
  }
  // Defaults never set (a zero margin): the built-in application defaults.
  defaults = p_format_prop_s{};
  {
    preformat tool;
    EXPECT_EQ(tool.props.reflow_width, 80);
    EXPECT_EQ(tool.props.auto_indent, 6);
    // The zeroed defaults had no key in slot 0 either, so the style table is filled in as well as
    // the margin and the unit.
    EXPECT_EQ(tool.props.reflow[0].function_id, 16071);
  }
  // The checks above are EXPECTs, which do not return on failure, so this line is reached even
  // then. An ASSERT that failed before it would leave the changed defaults to later tests in the
  // same process.
  defaults = saved;
}

TEST_F(PreformatReflow, HangingRollsItsLevelOnTheSamePlace) {
  document_fixture doc(paragraph);
  // One tool serves the whole test, because the roll level is kept in the object and a new one
  // would start again at 0.
  preformat tool;
  doc.caret(3, 1);
  // Level g: the first line at 6g, the others at 6(g + 1).
  for (int level : {0, 1, 2, 3, 4, 0, 1}) {
    ASSERT_EQ(tool.reflow_roll(&doc.exchange, PF_ROLL_HANGING), 0);
    const text_lines now = doc.all();
    EXPECT_EQ(indent_of(now[0]), 6 * level) << level;
    EXPECT_EQ(indent_of(now[1]), 6 * (level + 1)) << level;
    EXPECT_EQ(tool.roll_level, level);
  }
  // Moved caret: the level stays; the same place again rolls it on.
  doc.caret(0, 0);
  ASSERT_EQ(tool.reflow_roll(&doc.exchange, PF_ROLL_HANGING), 0);
  EXPECT_EQ(tool.roll_level, 1);
  ASSERT_EQ(tool.reflow_roll(&doc.exchange, PF_ROLL_HANGING), 0);
  EXPECT_EQ(tool.roll_level, 2);
  // Another pattern on the same place does not roll.
  ASSERT_EQ(tool.reflow_roll(&doc.exchange, PF_ROLL_LEGAL), 0);
  EXPECT_EQ(tool.roll_level, 2);
  // Level 2 carries over to the legal pattern, which puts the first line at 6 * (2 + 1) = 18 and
  // the others at 0.
  EXPECT_EQ(indent_of(doc.all()[0]), 18);
  EXPECT_EQ(indent_of(doc.all()[1]), 0);
}

TEST_F(PreformatReflow, RollPatternsAndCodesChooseTheIndents) {
  struct row {
    const char* name;
    int pattern;  // -1: reflow_custom with code
    int code;
    int first, left;
  };
  // The roll rows show level 0 of each pattern. Quick keys take their style by key: 16072 is
  // Hang-2, and the high bit set on it does not change the choice. Relay codes 16551 to 16560
  // stand for keys 16070 to 16079, and 16561 to 16570 for 16090 to 16099; the rows test the ends
  // of both runs, so 16551 ends up at Flush-5 with 24 and 24.
  const row cases[] = {
      {"indented", PF_ROLL_INDENTED, 0, 6, 0},
      {"flush", PF_ROLL_FLUSH, 0, 0, 0},
      {"hanging", PF_ROLL_HANGING, 0, 0, 6},
      {"legal", PF_ROLL_LEGAL, 0, 6, 0},
      {"as specified", -1, PF_CMD_AS_SPECIFIED, 6, 0},
      {"Ctrl+2 with the popup bit", -1, 0x20000000 | 16072, 6, 12},
      {"relay 01 is Ctrl+0", -1, 16551, 24, 24},
      {"relay 10 is Ctrl+9", -1, 16560, 18, 18},
      {"relay 11 is Alt+0", -1, 16561, 30, 0},
      {"relay 20 is Alt+9", -1, 16570, 24, 0},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.name);
    document_fixture doc(paragraph);
    // A new tool for each row, so every roll starts at level 0 and no row depends on the one
    // before it.
    preformat tool;
    doc.caret(0, 2);
    const int result = c.pattern >= 0 ? tool.reflow_roll(&doc.exchange, c.pattern) : tool.reflow_custom(&doc.exchange, c.code);
    ASSERT_EQ(result, 0);
    const text_lines now = doc.all();
    // Fatal, because the second line is read below.
    ASSERT_GE(now.size(), 2u);
    EXPECT_EQ(indent_of(now[0]), c.first);
    EXPECT_EQ(indent_of(now[1]), c.left);
    EXPECT_EQ(words_of(now), words_of(paragraph));
    doc.expect_one_undo_restores(paragraph);
  }
}

TEST_F(PreformatReflow, HangingStartKeepsTheFirstWordAtItsIndent) {
  document_fixture doc(paragraph);
  preformat tool;
  // First indent 0, left indent 6, margin 20, no justification.
  set_style(&tool, 0, 16071, 0, 6, 20, 0);
  ASSERT_EQ(tool.reflow_custom(&doc.exchange, 16071), 0);
  const text_lines now = doc.all();
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(now[0].rfind("The ", 0), 0u);
  // Starts at 1 because the first line holds the hanging word at column 0, and the text after it
  // is what begins at column 6.
  for (size_t i = 1; i < now.size(); ++i) {
    EXPECT_EQ(indent_of(now[i]), 6) << now[i];
    EXPECT_LE(now[i].size(), 20u) << now[i];
  }
  EXPECT_EQ(words_of(now), words_of(paragraph));
}

TEST_F(PreformatReflow, LinesAreCutAtTheLastSpaceWithinTheRoom) {
  struct row {
    const char* name;
    text_lines input;
    int first, left, margin, justify;
    text_lines expected;
  };
  // A word wider than its room but not than the margin is kept whole and may stick out: 19 letters
  // at indent 2 reach column 21 with a margin of 20. Only a word longer than the margin itself is
  // cut, 25 letters at 10 giving 10, 10 and 5. When justifying, "aaa bb c" is 8 wide, so 3 blanks
  // are missing for 11; two go to the first gap and one to the second. A hanging word with nothing
  // after it is not padded to the left indent.
  const row cases[] = {
      {"a word longer than the room stands alone",
       {"one abcdefghijklmnopqrs two"}, 2, 2, 20, 1,
       {"  one", "  abcdefghijklmnopqrs", "  two"}},
      {"after a hanging word a long word stays on the first line",
       {"one abcdefghijklmnopq two"}, 0, 6, 20, 0,
       {"one   abcdefghijklmnopq", spaces(6) + "two"}},
      {"a word longer than the margin is cut at it",
       {"x " + std::string(25, 'w')}, 0, 0, 10, 0,
       {"x", std::string(10, 'w'), std::string(10, 'w'), std::string(5, 'w')}},
      {"a hanging word reaching past the left indent gets one blank",
       {"Introduction: the text follows"}, 0, 6, 40, 0,
       {"Introduction: the text follows"}},
      {"a hanging word alone",
       {"  (a)   "}, 2, 8, 40, 1,
       {"  (a)"}},
      {"justified lines fill the margin, the last stays ragged",
       {"aa bb cc dd ee ff gg hh ii jj kk"}, 0, 0, 10, 1,
       {"aa  bb  cc", "dd  ee  ff", "gg  hh  ii", "jj kk"}},
      {"justification spreads from the first gaps",
       {"aaa bb c dddd"}, 0, 0, 11, 1,
       {"aaa   bb  c", "dddd"}},
      {"a line filled to the margin is left as it is",
       {"abcd efgh ij"}, 0, 0, 9, 1,
       {"abcd efgh", "ij"}},
      {"old spacing and breaks are dropped",
       {"  alpha     beta", "", }, 4, 4, 40, 0,
       {"    alpha beta", ""}},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.name);
    document_fixture doc(c.input);
    preformat tool;
    // Slot 3 has the key 16074 by default, so only its indents, margin and justification change.
    set_style(&tool, 3, 16074, c.first, c.left, c.margin, c.justify);
    ASSERT_EQ(tool.reflow_custom(&doc.exchange, 16074), 0);
    EXPECT_EQ(doc.all(), c.expected);
    doc.expect_one_undo_restores(c.input);
  }
}

TEST_F(PreformatReflow, ASelectionOfThreeParagraphsIsRewrappedAndSelected) {
  const text_lines text = {"head line stays",
                           "",
                           "one two three four five six seven",
                           "eight nine",
                           "",
                           "",
                           "ten eleven twelve thirteen fourteen fifteen",
                           "",
                           "sixteen seventeen eighteen nineteen twenty",
                           "",
                           "tail line stays"};
  document_fixture doc(text);
  preformat tool;
  set_style(&tool, 0, 16071, 0, 0, 20, 0);
  // From inside the first paragraph to column 0 of the blank after the third.
  doc.select(5, 3, 0, 9);
  ASSERT_EQ(tool.reflow_custom(&doc.exchange, 16071), 0);
  // "five six seven eight" is exactly 20 wide and still fits. Blank lines between the paragraphs
  // are kept one for one, two after the first and one after the second.
  const text_lines expected = {"head line stays",
                               "",
                               "one two three four",
                               "five six seven eight",
                               "nine",
                               "",
                               "",
                               "ten eleven twelve",
                               "thirteen fourteen",
                               "fifteen",
                               "",
                               "sixteen seventeen",
                               "eighteen nineteen",
                               "twenty",
                               "",
                               "tail line stays"};
  EXPECT_EQ(doc.all(), expected);
  // Fatal, since the checks below read selection[0].
  ASSERT_EQ(doc.exchange.select_mode, 1);
  EXPECT_EQ(doc.exchange.selection[0].start_line, 2);
  EXPECT_EQ(doc.exchange.selection[0].start_column, 0);
  EXPECT_EQ(doc.exchange.selection[0].end_line, 14);
  EXPECT_EQ(doc.exchange.selection[0].end_column, 0);
  doc.expect_one_undo_restores(text);
}

TEST_F(PreformatReflow, RepeatingARollOnItsOwnSelectionRollsTheLevel) {
  const text_lines text = {"alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron", "",
                           "pi rho sigma tau upsilon phi chi psi omega and a few more words to wrap them"};
  document_fixture doc(text);
  preformat tool;
  // Selected only once: each later pass works on the selection the reflow before it left, and must
  // know it as the same place for the level to rise.
  doc.select(0, 0, 3, 2);
  for (int level : {0, 1, 2}) {
    ASSERT_EQ(tool.reflow_roll(&doc.exchange, PF_ROLL_INDENTED), 0);
    EXPECT_EQ(tool.roll_level, level);
    EXPECT_EQ(indent_of(doc.all()[0]), 6 * (level + 1));
  }
}

TEST_F(PreformatReflow, TheParagraphAtTheDocumentsEndKeepsNoExtraLine) {
  const text_lines text = {"first", "", "last paragraph of the document", "runs to its end"};
  document_fixture doc(text);
  preformat tool;
  // The caret is on the paragraph's second line, which is also the document's last, so no blank
  // line marks the paragraph's end.
  doc.caret(0, 3);
  ASSERT_EQ(tool.reflow_roll(&doc.exchange, PF_ROLL_FLUSH), 0);
  EXPECT_EQ(doc.all(), (text_lines{"first", "", "last paragraph of the document runs to its end"}));
  doc.expect_one_undo_restores(text);
}

TEST_F(PreformatReflow, RefusalsLeaveTheDocumentAlone) {
  struct row {
    const char* name;
    int line;      // caret line
    int code;      // reflow_custom code, or 0 for a roll
    int left;      // as-specified left indent
    int expected;
    const char* box;
  };
  const row cases[] = {
      {"an unknown quick key", 0, 16085, 0, ERROR_CANCEL, "Reflow function not defined for this quick key."},
      {"a key of no style", 0, 0x20000000 | 14000, 0, ERROR_CANCEL, "Reflow function not defined"},
      {"the caret on a blank line", 3, PF_CMD_AS_SPECIFIED, 0, ERROR_EOD, "Unable to locate block to reflow."},
      {"the caret past the document", 40, PF_CMD_AS_SPECIFIED, 0, ERROR_EOD, "Unable to locate block to reflow."},
      {"a left indent at the margin", 0, PF_CMD_AS_SPECIFIED, 80, ERROR_SOFT, "Left Indent"},
  };
  const text_lines text = {"some words", "on two lines", "", "   "};
  for (const row& c : cases) {
    SCOPED_TRACE(c.name);
    // The count runs on from row to row, so it is cleared for the check below that each refusal
    // shows exactly one box.
    platform::ui_reset_box_count();
    document_fixture doc(text);
    preformat tool;
    tool.props.left_indent = c.left;
    doc.caret(0, c.line);
    EXPECT_EQ(tool.reflow_custom(&doc.exchange, c.code), c.expected);
    EXPECT_EQ(doc.all(), text);
    EXPECT_EQ(boxes(), 1u);
    EXPECT_TRUE(last_box_says(c.box)) << platform::ui_last_box_text();
  }
  // A first indent beyond the margin of a style; a bad roll pattern.
  document_fixture doc(text);
  preformat tool;
  set_style(&tool, 0, 16071, 30, 0, 20, 0);
  EXPECT_EQ(tool.reflow_custom(&doc.exchange, 16071), ERROR_SOFT);
  EXPECT_TRUE(last_box_says("First Indent"));
  EXPECT_EQ(tool.reflow_roll(&doc.exchange, 4), ERROR_PARAMETER);
  // One comparison covers both refusals above, as neither may change the text.
  EXPECT_EQ(doc.all(), text);
}

TEST_F(PreformatReflow, ReflowLinearRewrapsTheLinesGiven) {
  const text_lines text = {"keep", "alpha beta gamma", "delta epsilon", "keep too"};
  document_fixture doc(text);
  preformat tool;
  xStringPool pool("Test");
  // First indent 2, left indent 0, margin 12, no justification: "  alpha beta" fills the 12
  // columns exactly.
  reflow_set_s set{0, "", 2, 0, 12, 0};
  ASSERT_EQ(tool.reflow_linear(&doc.exchange, &pool, &set, 1, 3), 0);
  EXPECT_EQ(doc.all(), (text_lines{"keep", "  alpha beta", "gamma delta", "epsilon", "keep too"}));
  // Every line in the pool, the last included, ends in a carriage return. Building the string with
  // the pool's size makes the comparison cover the length too.
  EXPECT_EQ(std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size())),
            "  alpha beta\rgamma delta\repsilon\r");
  doc.expect_one_undo_restores(text);
  // An empty range writes nothing; missing arguments are refused.
  EXPECT_EQ(tool.reflow_linear(&doc.exchange, &pool, &set, 2, 2), 0);
  EXPECT_EQ(tool.reflow_linear(&doc.exchange, nullptr, &set, 0, 1), ERROR_PARAMETER);
  // Holds for both calls above, since the undo had already brought the text back.
  EXPECT_EQ(doc.all(), text);
}

TEST_F(PreformatReflow, ABlockSelectionFindsNoParagraph) {
  const text_lines text = {"some words", "on two lines"};
  document_fixture doc(text);
  preformat tool;
  // The last argument, 2, is the select mode of a block. It ends quietly with 0, unlike a caret on
  // a blank line, which gives ERROR_EOD and a box.
  doc.select(0, 0, 4, 1, 2);
  EXPECT_EQ(tool.reflow_custom(&doc.exchange, PF_CMD_AS_SPECIFIED), 0);
  EXPECT_EQ(doc.all(), text);
  EXPECT_EQ(boxes(), 0u);
}

}  // namespace
}  // namespace preformat_test
