// The best-practice and symbol font checks over small documents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Tools/validator/hv_options.h"
#include "FrameWork/Tools/validator/tests/hv_test_jig.h"

namespace {

// Validates one-line HTML fragments and compares the findings of each with a fixed list, using the
// jig's run and hv_test_expect. Each case carries its own run flags, so the same markup can be
// tried with a check switched on and off. An empty list stands for markup that should draw no
// finding.
class HvBest : public hv_test_jig {};

// The fragment bit keeps the findings about a document's missing outer structure out of the
// results, so the expected lists hold only the checks under test. The last case writes the flags
// out again without the best-practices bit.
constexpr unsigned long HV_BEST_HTML = 4 | HV_RUN_FRAGMENT | HV_RUN_BEST_PRACTICES;

// Several cases are pairs that differ in one thing. With the Office property first only that one
// is reported, and with text-justify first only its advisory; the symbol-font switch takes
// Wingdings from no finding to two. Likewise the TR case has both border and width but expects a
// finding for border alone.
TEST_F(HvBest, FragmentsAndTheirFindings) {
  const struct {
    const char* name;
    std::string document;
    unsigned long flags;
    // A finding is its text, severity, line and column, with places counted from 0: FONT stands at
    // column 3 behind the three characters of the P tag, and TR at column 7 behind the TABLE tag.
    // Severity 2 goes with Advisory, 3 with Warning and 4 with Error.
    std::vector<hv_test_finding> expected;
  } cases[] = {
      {"TR Border and Width: only Border",
       "<TABLE><TR STYLE=\"border: 1px solid; width: 50%\"><TD>x</TD></TR></TABLE>", HV_BEST_HTML,
       {{"Warning: Attribute/Property \"border\" does not function for element <TR>", 3, 0, 7}}},
      {"an Office property before Text-Justify", "<P STYLE=\"mso-bidi-font-size: 10pt; text-justify: auto\">x</P>",
       HV_BEST_HTML,
       {{"Warning: Microsoft Office Property \"mso-bidi-font-size\" in element <P> is not supported in most browsers",
         3, 0, 0}}},
      {"Text-Justify before an Office property", "<P STYLE=\"text-justify: auto; mso-bidi-font-size: 10pt\">x</P>",
       HV_BEST_HTML,
       {{"Advisory: Property \"text-justify\" in element <P> is not supported in most browsers (not likely to impact "
         "display)",
         2, 0, 0}}},
      {"FACE with one ordinary font", "<P><FONT FACE=\"Arial\">x</FONT></P>", HV_BEST_HTML,
       {{"Advisory: Font \"Arial\" does not contain a generic fallback for serif or sans-serif (should be 'name, name, "
         "generic')",
         2, 0, 3}}},
      {"FACE with a generic fallback", "<P><FONT FACE=\"Arial, sans-serif\">x</FONT></P>", HV_BEST_HTML, {}},
      {"FACE serif alone", "<P><FONT FACE=\"serif\">x</FONT></P>", HV_BEST_HTML,
       {{"Warning: Generic Font \"serif\" will not display consistently across common browsers.", 3, 0, 3}}},
      {"a symbol font without the switch", "<P><FONT FACE=\"Wingdings\">x</FONT></P>", HV_BEST_HTML, {}},
      {"a symbol font with the switch", "<P><FONT FACE=\"Wingdings\">x</FONT></P>", HV_BEST_HTML | HV_RUN_SYMBOL_FONT,
       {{"Warning: Symbol font \"Wingdings\" may not universally display some browsers such as Firefox, mobile "
         "platforms and other browsers",
         3, 0, 3},
        {"Warning: Symbol font \"Wingdings\" may not universally display some browsers such as Firefox, mobile "
         "platforms and other browsers",
         3, 0, 3}}},
      {"TABLE ALIGN right, width 90%", "<TABLE ALIGN=right WIDTH=\"90%\"><TR><TD>x</TD></TR></TABLE>", HV_BEST_HTML,
       {{"Error: Tables with LEFT/RIGHT wrap around can have display problems (block and page ordering) in Chrome (as "
         "public EDGAR documents)",
         4, 0, 0},
        {"Advisory: Use a blank column to indent a table rather than right align as some browsers have block ordering "
         "issues on display",
         2, 0, 0}}},
      {"TABLE ALIGN left, width 100%", "<TABLE ALIGN=left WIDTH=\"100%\"><TR><TD>x</TD></TR></TABLE>", HV_BEST_HTML,
       {{"Warning: A table width of 100% and LEFT/RIGHT (wrap around) can have display problems (crashing or float "
         "issues) in Internet Explorer",
         3, 0, 0},
        {"Error: Tables with LEFT/RIGHT wrap around can have display problems (block and page ordering) in Chrome (as "
         "public EDGAR documents)",
         4, 0, 0}}},
      {"a zero font size", "<P STYLE=\"font-size: 0pt\">x</P>", HV_BEST_HTML,
       {{"Advisory: Font size of 0 does not display consistently across browsers", 2, 0, 0}}},
      {"no Font-Size, no 3517", "<P STYLE=\"color: red\">x</P>", HV_BEST_HTML, {}},
      {"best practices off", "<P><FONT FACE=\"Arial\">x</FONT></P>", 4 | HV_RUN_FRAGMENT, {}},
  };
  for (const auto& c : cases) {
    // Names the case in a failure message, since all of them share the one check below.
    SCOPED_TRACE(c.name);
    hv_test_expect(run(c.document, c.flags), c.expected);
  }
}

}  // namespace
