// The element checks over small documents: declarations, the XHTML
// empty-element forms, attributes against the element's list, META, anchors
// and the references a document records.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_options.h"
#include "FrameWork/Tools/validator/hv_reference.h"
#include "FrameWork/Tools/validator/hv_state.h"
#include "FrameWork/Tools/validator/tests/hv_test_jig.h"

namespace {

// Runs small documents through the validator and compares what it reports with the findings each
// document should give. Most tests hand text and flags to the jig's run and pass the result to
// hv_test_expect, or use count_of where a single message matters. Tests that need the tool's own
// log or its recorded references call run_own, which leaves both in place, and then targets on the
// same html_tools. EDGAR behaviour hangs on one bit in the jig's record, so a test has to put that
// bit right before it calls run.
class HvElements : public hv_test_jig {
 protected:
  // A run on an object of the test's own: its log is not a caller's, and
  // its tables stay for inspection.
  std::vector<std::string> run_own(html_tools& tools, mapped_data& document, const std::string& text,
                                   unsigned long flags) {
    // The text goes into the caller's mapped_data, so the caller keeps it alive through the run
    // and closes it afterwards. Setup comes before validation, because it is what gives the tools
    // their document and log.
    load(document, text);
    own_log = std::make_unique<info_view_log>();
    std::vector<std::string> lines;
    EXPECT_EQ(tools.hv_setup(&document, own_log.get(), nullptr, false), 0);
    EXPECT_EQ(tools.html_validate(static_cast<int>(flags)), 0);
    for (int i = 0; i < own_log->get_message_count(); ++i) {
      char line[4096] = "";
      // On entry length is the room in the buffer, 4095 with one byte held back; after the call it
      // is taken as the length of the line read. Hence it is set afresh for each message.
      int length = sizeof line - 1;
      // A failed read becomes an empty string and is not skipped, so entry i of the result still
      // stands for message i.
      if (own_log->text->read_line(i, line, &length) < 0) length = 0;
      lines.emplace_back(line, static_cast<size_t>(length));
    }
    return lines;
  }
  // Lists the target of each reference the last run left in the tool's own table, in table order.
  // It copies the strings, so the list can outlive the tools, but the call itself needs them alive
  // and already set up by run_own.
  static std::vector<std::string> targets(html_tools& tools) {
    std::vector<std::string> out;
    hv_reference_s* own = &tools.hv_state()->own;
    for (int i = 0;; ++i) {
      hv_object_s record{};
      // The table's size is not asked for: indexes count up from 0 until the lookup returns a
      // negative value, which is the only way out of the loop.
      if (html_tools::hv_get_object_record(i, &record, own) < 0) break;
      // A record without a target still adds an entry, as an empty string. It would show up as a
      // mismatch in a comparison and not vanish from the count; building a std::string from null
      // would be undefined.
      out.emplace_back(record.target != nullptr ? record.target : "");
    }
    return out;
  }
  // Held by the fixture because the tools are given a bare pointer to it. Each run_own replaces it
  // and destroys the previous log, so tools from an earlier run must not be used to log after
  // that.
  std::unique_ptr<info_view_log> own_log;
};

// The low number picks the HTML set and the HV_RUN_ bits are added to it. Cases that supply a
// whole document with HEAD and BODY pass the plain number 4 instead.
constexpr unsigned long HV_ELEMENTS_HTML = 4 | HV_RUN_FRAGMENT;  // HTML 4.01 Transitional
constexpr unsigned long HV_ELEMENTS_XHTML = 6 | HV_RUN_XML | HV_RUN_FRAGMENT;

// A plain character pointer, so tests turn it into a std::string before joining it to other text
// with +.
const char* const HV_ELEMENTS_DOCTYPE = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";

// Under XML conventions an empty element's plain start tag needs its end tag
// right after it: nothing between (3465 otherwise), and without one the
// self-close form is required (3464). The search ends where the element
// opens again or a block begins.
TEST_F(HvElements, XhtmlEmptyElementsAndTheirEndTags) {
  const struct {
    const char* name;
    std::string document;
    // An expected finding is message, severity, line, column, with line and column counted from 0.
    // In "<p>a<br>text</br>b</p>" the BR begins after four characters, hence 0, 4. In
    // "<div>a<br>b</div><div></br></div>" the BR is at 6 and the stray end tag at 22: the search
    // has stopped by then, so the end tag is an error of its own.
    std::vector<hv_test_finding> expected;
  } cases[] = {
      {"an end tag right after", "<p>a<br></br>b</p>", {}},
      {"white space between", "<p>a<br> </br>b</p>", {}},
      {"text between", "<p>a<br>text</br>b</p>",
       {{"Error: Element \"br\" cannot contain content", 4, 0, 4}}},
      {"a tag between", "<p><hr><b>x</b></hr></p>",
       {{"Error: Element \"hr\" cannot contain content", 4, 0, 3}}},
      {"no end tag", "<p>a<br>b</p>",
       {{"Error: Element \"br\" requires self close/empty element type (<br /> style) for XHTML/XML", 4, 0, 4}}},
      {"the element opens again first", "<p>a<br>b<br></br></p>",
       {{"Error: Element \"br\" requires self close/empty element type (<br /> style) for XHTML/XML", 4, 0, 4}}},
      {"a block begins first", "<div>a<br>b</div><div></br></div>",
       {{"Error: Element \"br\" requires self close/empty element type (<br /> style) for XHTML/XML", 4, 0, 6},
        {"Error: Element \"br\" does not allow for close (self contained element)", 4, 0, 22}}},
      {"the self-close form", "<p>a<br />b</p>", {}},
  };
  for (const auto& c : cases) {
    // All cases share one assertion, so the trace is what tells which of them failed.
    SCOPED_TRACE(c.name);
    hv_test_expect(run(c.document, HV_ELEMENTS_XHTML), c.expected);
  }
}

// An Inline XBRL document outside EDGAR mode: the iXBRL set's SPAN and
// TBODY are defined (the Inline XBRL tables give TBODY no attribute list);
// an element outside the set still is not.
TEST_F(HvElements, InlineXbrlSpansAreDefinedOutsideEdgarMode) {
  const std::string head =
      "<?xml version=\"1.0\"?>\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\">\n"
      "<head><meta http-equiv=\"Content-Type\" content=\"text/html\" /><title>t</title></head><body><div>\n";
  const auto lines = run(head + "<p><span style=\"font-weight:bold\">a</span> <blink>b</blink></p>"
                         "<table><tbody><tr><td>c</td></tr></tbody></table></div></body></html>");
  // Messages repeat a name in the case the document uses, so the lower-case search text has to
  // match the lower-case tags below the head.
  EXPECT_EQ(count_of(lines, "\"span\" not defined"), 0) << joined(lines);
  EXPECT_EQ(count_of(lines, "\"tbody\" not defined"), 0) << joined(lines);
  // The document holds one BLINK element but two BLINK tags, opening and closing, and two findings
  // are expected.
  EXPECT_EQ(count_of(lines, "\"blink\" not defined in iXBRL"), 2) << joined(lines);
}

// SPAN's attributes are checked against its list in Inline XBRL documents:
// the iXBRL tables define SPAN with the core attributes. Outside EDGAR mode
// an attribute the list lacks is 3412; under the iXBRL rules it is 3581, and
// an allowed one on the iXBRL prohibited list is 3581 too.
TEST_F(HvElements, InlineXbrlSpanAttributes) {
  const std::string head =
      "<?xml version=\"1.0\"?>\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\">\n"
      "<head><meta http-equiv=\"Content-Type\" content=\"text/html\" /><title>t</title></head><body><div>\n";
  const struct {
    const char* name;
    bool edgar;
    const char* span;
    // An attribute finding points at the attribute's name, not at its tag. In "<p><span href=" the
    // tag starts at 3 and the name at 9. The same HREF has severity 4 outside EDGAR mode and 5
    // with different wording inside it.
    std::vector<hv_test_finding> expected;
  } cases[] = {
      {"plain: STYLE", false, "<span style=\"font-weight:bold\">", {}},
      {"plain: CLASS and ID", false, "<span class=\"c\" id=\"s1\">", {}},
      {"plain: HREF", false, "<span href=\"a.htm\">",
       {{"Error: Attribute \"href\" not defined for element in selected HTML set (DTD)", 4, 3, 9}}},
      {"EDGAR: STYLE", true, "<span style=\"font-weight:bold\">", {}},
      {"EDGAR: HREF", true, "<span href=\"a.htm\">",
       {{"Error: Prohibited attribute \"href\" not allowed for iXBRL", 5, 3, 9}}},
      {"EDGAR: LANG, allowed but prohibited", true, "<span lang=\"en\">",
       {{"Error: Prohibited attribute \"lang\" not allowed for iXBRL", 5, 3, 9}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The record keeps its flags from one case to the next, so the bit is set or cleared each
    // time. That lets plain and EDGAR cases stand in any order in the table.
    if (c.edgar) record->flags |= 0x1000000u; else record->flags &= ~0x1000000u;
    hv_test_expect(run(head + "<p>" + c.span + "a</span></p></div></body></html>"), c.expected);
  }
}

TEST_F(HvElements, FragmentsAndTheirFindings) {
  // A std::string, so that the cases can join it to literals on either side with +.
  const std::string doctype = HV_ELEMENTS_DOCTYPE;
  const struct {
    const char* name;
    std::string document;
    unsigned long flags;
    std::vector<hv_test_finding> expected;
  } cases[] = {
      // Declarations.
      {"an XML header then a DOCTYPE", "<?xml version=\"1.0\"?>\n" + doctype + "\n<P>x</P>", HV_ELEMENTS_HTML,
       {{"Error: Both an XML header (<?xml ...>) and an HTML document type (<!doctype ...>) have been specified", 4, 1,
         0}}},
      {"two DOCTYPEs", doctype + "\n" + doctype + "\n<P>x</P>", HV_ELEMENTS_HTML,
       {{"Error: Duplicate an XML header (<?xml ...>) or HTML document type (<!doctype ...>)", 4, 1, 0}}},
      {"two XML headers", "<?xml version=\"1.0\"?><?xml version=\"1.0\"?><p>x</p>", HV_ELEMENTS_XHTML,
       {{"Error: Duplicate an XML header (<?xml ...>) or HTML document type (<!doctype ...>)", 4, 0, 21}}},
      {"a DOCTYPE after text", "<P>x</P>\n" + doctype, HV_ELEMENTS_HTML,
       {{"Error: The DTD declaration should be the first item in the document", 4, 1, 0}}},
      {"another declaration", "<!ENTITY x \"y\"><P>x</P>", HV_ELEMENTS_HTML,
       {{"Error: SGML/XML entity element \"!ENTITY\" not allowed", 4, 0, 0}}},
      // The empty-element form.
      // The tokenizer reports the first one itself; from then on it is quiet.
      {"<br/> before any declaration, noted once", "<P>a<BR/>b<BR/>c</P>", HV_ELEMENTS_HTML,
       {{"Error: Error in tag structure: XML syntax used in a non-XML document", 4, 0, 7},
        {"Advisory: XHTML style coding encountered (ie. <br /> style), assuming XHTML for the remainder of the "
         "document",
         2, 0, 4}}},
      {"<br/> with XML conventions and the switch", "<p>a<br/>b<br />c</p>", HV_ELEMENTS_XHTML | HV_RUN_XHTML_EMPTY,
       {{"Error: Element \"br\" contains empty element XML designator without spacing (<br/> vs <br /> is not "
         "accepted by many readers)",
         4, 0, 4}}},
      {"<br/> with XML conventions, switch off", "<p>a<br/>b</p>", HV_ELEMENTS_XHTML, {}},
      {"an empty element with an end tag", "<P>a<BR></BR>b</P>", HV_ELEMENTS_HTML,
       {{"Error: Element \"BR\" does not allow for close (self contained element)", 4, 0, 8}}},
      {"attributes on an end tag", "<P>a</P ALIGN=left>", HV_ELEMENTS_HTML,
       {{"Error: Attributes not allowed on close elements", 4, 0, 4}}},
      // Attributes.
      {"an attribute three times", "<P ALIGN=left ALIGN=right ALIGN=center>x</P>", HV_ELEMENTS_HTML,
       {{"Error: Duplicate attribute \"ALIGN\"", 4, 0, 14}, {"Error: Duplicate attribute \"ALIGN\"", 4, 0, 26}}},
      {"an attribute the element does not allow", "<P HREF=\"x.htm\">x</P>", HV_ELEMENTS_HTML,
       {{"Error: Attribute \"HREF\" not defined for element in selected HTML set (DTD)", 4, 0, 3}}},
      {"a deprecated attribute with the obsolete switch", "<P ALIGN=left>x</P>", HV_ELEMENTS_HTML | HV_RUN_OBSOLETE,
       {{"Warning: Attribute \"ALIGN\" has been deprecated and is considered obsolete (consider using a CSS property)",
         3, 0, 3}}},
      {"a deprecated attribute without it", "<P ALIGN=left>x</P>", HV_ELEMENTS_HTML, {}},
      {"a required attribute missing", "<P>x<IMG ALT=\"a\"></P>", HV_ELEMENTS_HTML,
       {{"Error: Required attribute \"SRC\" not found", 4, 0, 4}}},
      {"none of a one-of group", "<P><A>x</A></P>", HV_ELEMENTS_HTML,
       {{"Warning: Tag should contain one of \"HREF, NAME\"", 3, 0, 3}}},
      {"HTML quoting: a bare value that needs none", "<P ALIGN=left>x</P>", HV_ELEMENTS_HTML | HV_RUN_QUOTING, {}},
      {"HTML quoting: a bare value that needs quotes", "<P TITLE=a/b>x</P>", HV_ELEMENTS_HTML | HV_RUN_QUOTING,
       {{"Error: Failure to quote value for \"TITLE\"", 4, 0, 3}}},
      {"XHTML quoting: every bare value", "<p align=left class=\"c\">x</p>", HV_ELEMENTS_XHTML | HV_RUN_QUOTING,
       {{"Error: Failure to quote value for \"align\"", 4, 0, 3}}},
      // META.
      {"META with NAME and HTTP-EQUIV: one finding",
       "<META NAME=\"a\" HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html\">", HV_ELEMENTS_HTML,
       {{"Warning: Meta tag must have one of 'charset', 'name' or 'http-equiv' attribute defined.", 3, 0, 0}}},
      {"META with NAME and no CONTENT", "<META NAME=\"a\">", HV_ELEMENTS_HTML,
       {{"Error: Required attribute \"CONTENT\" not found", 4, 0, 0},
        {"Warning: Meta 'content' attribute is required for the meta tag when using a 'name' or 'http-equiv'", 3, 0,
         0}}},
      {"META content type twice",
       "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html\"><META HTTP-EQUIV=\"Content-Type\" "
       "CONTENT=\"TEXT/HTML\">",
       HV_ELEMENTS_HTML, {{"Warning: Meta 'content' declared more than once", 3, 0, 52}}},
      // Anchors.
      {"a link without text", "<P><A HREF=\"x.htm\"></A></P>", HV_ELEMENTS_HTML,
       {{"Warning: Link does not contain text (and will not be displayed unless altered by active content)", 3, 0,
         19}}},
      {"a link with an image counts as content", "<P>x<A HREF=\"x.htm\"><IMG SRC=\"a.gif\" ALT=\"a\"></A></P>",
       HV_ELEMENTS_HTML, {}},
      {"a nested anchor", "<P><A HREF=\"a.htm\">x<A HREF=\"b.htm\">y</A></A></P>", HV_ELEMENTS_HTML,
       {{"Error: Anchor tags (bookmarks, links) cannot be nested (original defined at 4:1)", 4, 0, 20}}},
      // Structure elements that should appear once.
      {"two TITLE elements", "<HTML><HEAD><TITLE>a</TITLE><TITLE>b</TITLE></HEAD><BODY>x</BODY></HTML>", 4,
       {{"Error: Element \"TITLE\" should only be declared once", 4, 0, 28}}},
      {"text before a heading tag", "x<HTML><HEAD><TITLE>a</TITLE></HEAD><BODY>y</BODY></HTML>", 4,
       {{"Error: Text appeared prior to a heading tag (\"<HTML>\"), all text should be within <BODY>...</BODY> nest",
         4, 0, 1},
        {"Error: Text appeared prior to a heading tag (\"<HEAD>\"), all text should be within <BODY>...</BODY> nest",
         4, 0, 7},
        {"Error: Text appeared prior to a heading tag (\"<TITLE>\"), all text should be within <BODY>...</BODY> nest",
         4, 0, 13},
        {"Error: Text appeared prior to a heading tag (\"<BODY>\"), all text should be within <BODY>...</BODY> nest",
         4, 0, 36}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hv_test_expect(run(c.document, c.flags), c.expected);
  }
}

// A DOCTYPE after the first text word leaves the document undeclared.
TEST_F(HvElements, LateDoctypeCountsAsUndeclared) {
  // The table above runs this same document but does not list the undeclared message, so it is
  // counted here. The second run differs only in having the DOCTYPE first, which shows that its
  // position decides the result.
  const auto late = run("<P>x</P>\n" + std::string(HV_ELEMENTS_DOCTYPE), HV_ELEMENTS_HTML);
  EXPECT_EQ(count_of(late, "A DTD or XML schema should be declared"), 1) << joined(late);
  const auto first = run(std::string(HV_ELEMENTS_DOCTYPE) + "\n<P>x</P>", HV_ELEMENTS_HTML);
  EXPECT_EQ(count_of(first, "A DTD or XML schema should be declared"), 0) << joined(first);
}

// The settings a DOCTYPE implies are listed when the run has its own log.
TEST_F(HvElements, DoctypeListsItsOverrides) {
  const struct {
    const char* name;
    const char* document;
    unsigned long flags;
    // The whole text from "Validation" to the end of the line, with the settings in the order they
    // are listed. The second and third cases use the same document, so the difference in their
    // lists comes from the flags alone.
    const char* listed;  // null: no 3446
  } cases[] = {
      {"XHTML in an HTML run",
       "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n<p>x</p>",
       4 | HV_RUN_FRAGMENT, "Validation Options Override: Use XML Conventions, Use XHTML Value Quoting, Check Tag Nesting"},
      {"HTML 4.01 lists the quoting in force", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<P>x</P>",
       4 | HV_RUN_FRAGMENT, "Validation Options Override: Use Loose Quoting"},
      {"HTML 4.01 under XML conventions", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<P>x</P>",
       4 | HV_RUN_XML | HV_RUN_QUOTING | HV_RUN_FRAGMENT,
       "Validation Options Override: Use non-XML Conventions, Use XHTML Value Quoting"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // New tools for each case, so settings taken from one DOCTYPE cannot carry over into the next.
    html_tools tools;
    mapped_data document;
    const auto lines = run_own(tools, document, c.document, c.flags);
    int found = 0;
    std::string shown;
    for (const auto& l : lines) {
      shown += l + "\n";
      if (l.find("Validation Options Override") != std::string::npos) {
        ++found;
        // Cuts off whatever the log puts before the message, then compares the rest exactly, so an
        // extra or missing setting fails.
        EXPECT_EQ(l.substr(l.find("Validation")), c.listed);
      }
    }
    // One message carries all the settings, joined by commas, so exactly one line must match
    // however many were changed. The full log is printed on failure.
    EXPECT_EQ(found, 1) << shown;
    document.map_close();
  }
  // With a caller's log nothing is listed.
  const auto lines = run("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<P>x</P>", 4 | HV_RUN_FRAGMENT);
  // Same document and flags as the second case, which lists its settings once; only the log
  // differs.
  EXPECT_EQ(count_of(lines, "Validation Options Override"), 0) << joined(lines);
}

// A reference beginning with "#" is recorded after the BASE element's HREF
// when there is one and as written when not; others are qualified against
// the document's folder.
TEST_F(HvElements, ReferencesAreRecordedAgainstBase) {
  const struct {
    const char* name;
    const char* document;
    // Must be written in sorted order, since the recorded targets are sorted before the
    // comparison. BASE's own HREF is not among them: that case expects just the anchor's target,
    // "page.htm" with "#frag" added. A value of blanks only counts as empty.
    std::vector<std::string> expected;
  } cases[] = {
      {"no BASE", "<P><A HREF=\"#frag\">x</A></P>", {"#frag"}},
      {"with BASE", "<BASE HREF=\"http://127.0.0.1/d/page.htm\"><P><A HREF=\"#frag\">x</A></P>",
       {"http://127.0.0.1/d/page.htm#frag"}},
      {"a relative file", "<P><A HREF=\"other.htm\">x</A><IMG SRC=\"pic.gif\" ALT=\"p\"></P>",
       {HV_TEST_FOLDER + "other.htm", HV_TEST_FOLDER + "pic.gif"}},
      {"an empty value is not recorded", "<P><A HREF=\"  \">x</A></P>", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    html_tools tools;
    mapped_data document;
    // Clearing the fragment bit leaves the plain HTML set. The returned lines are ignored because
    // this test looks only at the reference table kept in tools.
    run_own(tools, document, c.document, HV_ELEMENTS_HTML & ~HV_RUN_FRAGMENT);
    auto found = targets(tools);
    // Sorting keeps the test independent of the order in which references were recorded.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.expected);
    // Comes last, after the targets have been read and copied out of the tools that worked on this
    // document.
    document.map_close();
  }
}

// In EDGAR mode a missing SRC on IMG is Fatal.
TEST_F(HvElements, EdgarImageWithoutSource) {
  // Set before the run and cleared straight after it, ahead of the comparison, which needs only
  // the returned lines.
  record->flags |= 0x1000000u;
  const auto lines = run("<P>x<IMG ALT=\"a\"></P>", HV_ELEMENTS_HTML);
  record->flags &= ~0x1000000ull;
  // Same message and place as the table's missing SRC case, the IMG tag at column 4, but with
  // severity 5 where that one has 4.
  hv_test_expect(lines, {{"Error: Required attribute \"SRC\" not found", 5, 0, 4}});
}

}  // namespace
