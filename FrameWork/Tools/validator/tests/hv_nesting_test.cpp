// The tag nesting model over fragments: each fragment's findings (message,
// kind and position) under the HTML 3.2 rules, whose P, TD and TR are soft
// blocks, the XHTML rules and the HTML 5 tables (no context lists).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Tools/validator/hv_options.h"
#include "FrameWork/Tools/validator/tests/hv_test_jig.h"

namespace {

// Runs small fragments through the validator and compares the findings of its tag stack, then
// repeats the exercise with stacks thousands of elements deep. The fixture adds nothing to the
// jig; each case is a text, a flag set and the findings it must give. Several cases also show what
// the stack did after an error, because whether a faulty tag was pushed decides which later
// findings appear.
class HvNesting : public hv_test_jig {};

// The sets share the nesting switch and differ in the rules chosen, so the same text can be run
// under two of them: "<P>one<P>two" gives one finding here and two under HTML 5.
constexpr unsigned long HV_NESTING_HTML32 = 3 | HV_RUN_TAG_NESTING | HV_RUN_FRAGMENT;
constexpr unsigned long HV_NESTING_XHTML = 6 | HV_RUN_XML | HV_RUN_TAG_NESTING | HV_RUN_FRAGMENT;
constexpr unsigned long HV_NESTING_HTML5 = 48 | HV_RUN_TAG_NESTING | HV_RUN_FRAGMENT;

TEST_F(HvNesting, FragmentsAndTheirFindings) {
  const struct {
    const char* name;
    // Later tags show whether a faulty one was pushed. In "<table><tr><tr>" the inner tr is
    // refused, so the first end tag closes the outer row and the second, at column 30, matches
    // nothing. The td directly under table is pushed despite its findings, since its end tag
    // raises no complaint.
    const char* document;
    // The rules decide which findings appear: a TR outside a table gives only the row finding
    // under HTML 5, which has no context lists, while a TD in a UL under HTML 3.2 gives a context
    // finding as well.
    unsigned long flags;
    // Positions count from 0 and usually name the element at fault, not the place of detection: a
    // table without rows is reported at its open tag. For the two P elements under HTML 5 the end
    // finding is at column 0, so the first P is the one left open. The tag inside STYLE is an
    // exception, reported at STYLE's column 12 and not at its own.
    std::vector<hv_test_finding> expected;
  } cases[] = {
      {"a soft P closes silently before the next P", "<P>one<P>two", HV_NESTING_HTML32,
       {{"Error: Failure to close tag \"P\" (detected at end of document)", 4, 0, 6}}},
      {"without context lists a P cannot nest", "<P>one<P>two", HV_NESTING_HTML5,
       {{"Error: Failure to close previous tag \"P\" at 1:1 (tag type cannot be nested)", 4, 0, 6},
        {"Error: Failure to close tag \"p\" (detected at end of document)", 4, 0, 0}}},
      {"an inline element closed with the soft P", "<P>one<B>bold\n<P>two", HV_NESTING_HTML32,
       {{"Error: Failure to close tag \"B\" (on soft block close)", 4, 0, 6},
        {"Error: Failure to close tag \"P\" (detected at end of document)", 4, 1, 0}}},
      {"TD directly in TABLE", "<table><td>x</td></table>", HV_NESTING_XHTML,
       {{"Error: Tag \"td\" is out of context and cannot be nested under \"table\"", 4, 0, 7},
        {"Error: Element \"TD/TH\" must be nested under \"TR\"", 4, 0, 7},
        {"Error: Table requires at least one row (TR)", 4, 0, 0}}},
      {"TR outside a table", "<DIV><TR><TD>x</TD></TR></DIV>", HV_NESTING_HTML5,
       {{"Error: Element \"TR\" must be nested under \"TABLE\"", 4, 0, 5}}},
      {"empty table and empty row", "<TABLE></TABLE>\n<TABLE><TR></TR></TABLE>", HV_NESTING_HTML32,
       {{"Error: Table requires at least one row (TR)", 4, 0, 0},
        {"Error: Table row requires at least one cell (TH/TD)", 4, 1, 7}}},
      {"TR in TR under XHTML", "<table><tr><tr><td>x</td></tr></tr></table>", HV_NESTING_XHTML,
       {{"Error: Tag \"tr\" is out of context and cannot be nested under \"tr\"", 4, 0, 11},
        {"Error: Element \"TR\" cannot be directly nested under the same element", 4, 0, 11},
        {"Error: Unable to locate corresponding open tag for \"tr\"", 4, 0, 30}}},
      {"two unclosed inline elements above a DIV", "<DIV><B><I>x</DIV>", HV_NESTING_HTML32,
       {{"Error: Tag nesting error \"DIV\", the following were not closed prior to this tag:", 4, 0, 12},
        {"Error:      \"B\" not closed", 4, 0, 5},
        {"Error:      \"I\" not closed", 4, 0, 8}}},
      {"an end tag that closes nothing", "<P>x</B></P>", HV_NESTING_HTML32,
       {{"Error: Unable to locate corresponding open tag for \"B\"", 4, 0, 4}}},
      {"text in a table frame, once", "<TABLE>one two three<TR><TD>x</TD></TR></TABLE>", HV_NESTING_HTML32,
       {{"Warning: Text (PCDATA) \"one\" cannot be located in this context at this position", 3, 0, 7}}},
      {"a long text in a frame is cut to 16", "<TABLE>abcdefghijklmnopqrstuvwxyz<TR><TD>x</TD></TR></TABLE>",
       HV_NESTING_HTML32,
       {{"Warning: Text (PCDATA) \"abcdefghijklmnop\" cannot be located in this context at this position", 3, 0, 7}}},
      {"a block under an inline element", "<B><DIV>x</DIV></B>", HV_NESTING_HTML5,
       {{"Error: Blocks cannot be nested under inline elements (\"div\" is within \"b\")", 4, 0, 3}}},
      {"a table in a paragraph under XHTML", "<p><table><tr><td>x</td></tr></table></p>", HV_NESTING_XHTML,
       {{"Error: Tag \"table\" is out of context and cannot be nested under \"p\"", 4, 0, 3},
        {"Error: XHTML does not allow a table to be contained in a paragraph (<p><table>....</table></p>)", 4, 0, 3}}},
      {"an element out of context", "<UL><TD>x</TD></UL>", HV_NESTING_HTML32,
       {{"Error: Tag \"TD\" is out of context and cannot be nested under \"UL\"", 4, 0, 4},
        {"Error: Element \"TD/TH\" must be nested under \"TR\"", 4, 0, 4}}},
      {"a head element under the bottom entry", "<DIV><TITLE>t</TITLE>x</DIV>", HV_NESTING_HTML32,
       {{"Error: Tag \"TITLE\" is out of context, must be nested in HTML header tags", 4, 0, 5},
        {"Error: In this context, the document should not contain any heading elements: \"TITLE\"", 4, 0, 5}}},
      {"SCRIPT without an end tag", "<SCRIPT>var x = 1;\n</B><TABLE><TD>", HV_NESTING_HTML32,
       {{"Error: In this context, the document should not contain any heading elements: \"SCRIPT\"", 4, 0, 0},
        {"Error: Failure to close element data group for \"SCRIPT\" (remainder of document not checked)", 4, 0, 0},
        {"Error: Failure to close tag \"SCRIPT\" (detected at end of document)", 4, 0, 0}}},
      {"a tag inside STYLE", "<HTML><HEAD><STYLE>p { }<B>x</B></STYLE></HEAD></HTML>", HV_NESTING_HTML32,
       {{"Error: In this context, the document should not contain any heading elements: \"HTML\"", 4, 0, 0}, {"Error: In this context, the document should not contain any heading elements: \"HEAD\"", 4, 0, 6}, {"Error: In this context, the document should not contain any heading elements: \"STYLE\"", 4, 0, 12},
        {"Error: Element \"B\" in wrong context and cannot be included in the parent tag", 4, 0, 12}}},
      {"a tag inside SCRIPT is allowed", "<SCRIPT>if (a<b) { document.write('<b>x</b>'); }</SCRIPT>",
       HV_NESTING_HTML32, {{"Error: In this context, the document should not contain any heading elements: \"SCRIPT\"", 4, 0, 0}}},
      {"nesting off: no stack findings", "<DIV><B><I>x</DIV></B><TABLE></TABLE>", 3 | HV_RUN_FRAGMENT, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty list is a check too: with nesting switched off, crossed tags and an empty table
    // must give no finding.
    hv_test_expect(run(c.document, c.flags), c.expected);
  }
}

// Stacks far deeper than any page: thousands of open elements, and a soft
// close that would have to pass more than 32 of them.
TEST_F(HvNesting, DeepStacks) {
  std::string deep;
  // None of these is closed, and DIV may nest in itself, so each one needs its own entry on the
  // stack and its own finding at the end of the document.
  for (int i = 0; i < 5000; ++i) deep += "<DIV>";
  deep += "x";
  const auto lines = run(deep, HV_NESTING_HTML32);
  EXPECT_EQ(count_of(lines, "(detected at end of document)"), 5000);
  std::string inline_run = "<P>a";
  // To close the first P, the second would have to pass 40 open B elements, more than the 32 that
  // a soft close can handle.
  for (int i = 0; i < 40; ++i) inline_run += "<B>";
  inline_run += "b<P>c";
  const auto soft = run(inline_run, HV_NESTING_HTML32);
  // The close is refused: nothing is closed, the new P is not pushed.
  EXPECT_EQ(count_of(soft, "(on soft block close)"), 0) << joined(soft);
  // The first P and the 40 B elements make 41. A pushed second P would give 42, and a soft close
  // that went through would leave only the new P.
  EXPECT_EQ(count_of(soft, "(detected at end of document)"), 41);
}

}  // namespace
