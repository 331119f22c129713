// The EDGAR rules over small documents in EDGAR mode: revision markers in
// both forms, active content in images and anchors, prohibited attributes
// and tag characters in attribute values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Tools/validator/hv_options.h"
#include "FrameWork/Tools/validator/tests/hv_test_jig.h"

namespace {

class HvEdgar : public hv_test_jig {
 protected:
  void SetUp() override {
    hv_test_jig::SetUp();
    record->flags |= 0x1000000u;
  }
};

constexpr unsigned long HV_EDGAR_HTML = 3 | HV_RUN_FRAGMENT;  // HTML 3.2

const char* const HV_EDGAR_IXBRL_HEAD =
    "<?xml version=\"1.0\"?>\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\">\n"
    "<head><meta http-equiv=\"Content-Type\" content=\"text/html\" /><title>t</title></head><body><div>\n";

TEST_F(HvEdgar, FragmentsAndTheirFindings) {
  const struct {
    const char* name;
    std::string document;
    unsigned long flags;
    std::vector<hv_test_finding> expected;
  } cases[] = {
      // Revision markers as entity text.
      {"an entity-form pair without semicolons", "<P>&ltR&gtnew text &lt/R&gt</P>", HV_EDGAR_HTML, {}},
      {"the same pair with semicolons", "<P>&lt;R&gt;new text &lt;/R&gt;</P>", HV_EDGAR_HTML,
       {{"Error: Use of full HTML entity types (&lt;R&gt;) is incorrect -- See EDGAR Filer Manual", 4, 0, 3},
        {"Error: Use of full HTML entity types (&lt;R&gt;) is incorrect -- See EDGAR Filer Manual", 4, 0, 21}}},
      {"two open markers", "<P>&ltR&gta</P>\n<P>&ltR&gtb &lt/R&gt</P>", HV_EDGAR_HTML,
       {{"Error: Failure to close revision tag (new open tag at line 2)", 5, 0, 3}}},
      {"an open marker never closed", "<P>x &ltR&gta</P>", HV_EDGAR_HTML,
       {{"Error: Failure to close revision tag", 5, 0, 5}}},
      {"a close marker without an open one", "<P>a &lt/R&gt</P>", HV_EDGAR_HTML,
       {{"Error: No corresponding open revision tag", 5, 0, 5}}},
      {"a marker inside a word", "<P>ab&ltR&gtcd &lt/R&gt</P>", HV_EDGAR_HTML,
       {{"Warning: Placement of tag 'in text' may result in spaces being placed in the final public document", 3, 0,
         5}}},
      {"both forms in one document", "<P><R>a</R> &ltR&gtb &lt/R&gt</P>", HV_EDGAR_HTML,
       {{"Warning: Both character entity revisions and revision tags have been used. Use the Revision Tools to "
         "convert revisions",
         3, 0, 0}}},
      {"two R tags open", "<P><R>a <R>b</R></P>", HV_EDGAR_HTML,
       {{"Error: Failure to close revision tag (new open tag at line 1)", 5, 0, 3}}},
      // Images.
      {"an IMG whose SRC holds start", "<P>x<IMG SRC=\"start.gif\" ALT=\"a\"></P>", HV_EDGAR_HTML,
       {{"Error: The EDGAR System considers the words 'dynsrc, loop, loopdelay, start, src, and controls' in an image "
         "name or alt text as active/bad content (rename the file or remove the string \"start.gif\" and all "
         "references)",
         5, 0, 9}}},
      // "starting" in the DTD's message about the value is no active content.
      {"an IMG ALT the DTD refuses", "<P>x<IMG SRC=\"a.gif\" ALT=\"caf\xe9\"></P>", HV_EDGAR_HTML,
       {{"Error: Attribute \"ALT\" - Syntax Error, 1 bad character(s) in value (starting with 0xE9): \"caf\xe9\"", 4, 0,
         21}}},
      {"the same IMG in empty-element form", "<P>x<IMG SRC=\"start.gif\" ALT=\"a\" /></P>", HV_EDGAR_HTML,
       {{"Error: Error in tag structure: XML syntax used in a non-XML document", 4, 0, 33},
        {"Advisory: XHTML style coding encountered (ie. <br /> style), assuming XHTML for the remainder of the "
         "document",
         2, 0, 4},
        {"Error: XML empty element convention (ie., <HR />) not allowed for <IMG />", 5, 0, 4}}},
      {"an empty-element form without the space", "<P>x<BR/>y</P>", HV_EDGAR_HTML,
       {{"Error: Error in tag structure: XML syntax used in a non-XML document", 4, 0, 7},
        {"Advisory: XHTML style coding encountered (ie. <br /> style), assuming XHTML for the remainder of the "
         "document",
         2, 0, 4},
        {"Error: The EDGAR System requires a space prior to slash for empty element convention (ie., <BR />)", 5, 0,
         4}}},
      // Prohibited attributes.
      {"START on OL is accepted", "<OL START=2><LI>x</OL>", HV_EDGAR_HTML, {}},
      {"START on P", "<P START=2>x</P>", HV_EDGAR_HTML,
       {{"Error: Prohibited attribute \"START\" not allowed for EDGAR HTML", 5, 0, 3}}},
      {"an event attribute", "<P ONCLICK=\"go()\">x</P>", HV_EDGAR_HTML,
       {{"Error: Prohibited attribute \"ONCLICK\" not allowed for EDGAR HTML", 5, 0, 3}}},
      {"a mail address reference", "<P><A HREF=\"mailto:a@b.example\">x</A></P>", HV_EDGAR_HTML,
       {{"Error: Prohibited text \"mailto\" not allowed in this type of tag for EDGAR HTML", 5, 0, 6},
        {"Error: The EDGAR System considers the words 'ftp, mailto, and target' in a reference name as active content "
         "(rename the anchor or file \"mailto:a@b.example\" and all references)",
         5, 0, 3}}},
      {"a BODY background colour",
       "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY STYLE=\"background-color: red\">x</BODY></HTML>", 3,
       {{"Error: Prohibited attribute \"backgound-color\" not allowed for EDGAR HTML", 5, 0, 35},
        // The element is done there: its data checks do not mark the BODY.
        {"Advisory: File should contain an HTML BODY group (<BODY> ...document... </BODY>)", 2, 0, 0}}},
      {"a BODY background image",
       "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY STYLE=\"background-image: url(a.gif)\">x</BODY></HTML>", 3,
       {{"Error: Prohibited attribute \"backgound-image\" not allowed for EDGAR HTML", 5, 0, 35},
        // The element is done there: its data checks do not mark the BODY.
        {"Advisory: File should contain an HTML BODY group (<BODY> ...document... </BODY>)", 2, 0, 0}}},
      // Tag characters in values.
      {"one < in a value under EDGAR HTML", "<P>x<IMG SRC=\"a.gif\" ALT=\"a<b\"></P>", HV_EDGAR_HTML,
       {{"Warning: Tag characters < and > can result in a suspension depending on how the EDGAR System interprets "
         "the field: a<b",
         3, 0, 21}}},
      {"a tag in a value", "<P>x<IMG SRC=\"a.gif\" ALT=\"<b>x</b>\"></P>", HV_EDGAR_HTML,
       {{"Error: Tags or anything like tags inside an HTML tag will result in suspension: <b>x</b>", 5, 0, 21}}},
      {"one < in a value under iXBRL", std::string(HV_EDGAR_IXBRL_HEAD) + "<p title=\"a&lt;b\">x</p></div></body></html>",
       0,
       {{"Error: Tags or anything like tags inside an HTML tag will result in suspension: a<b", 5, 3, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hv_test_expect(run(c.document, c.flags), c.expected);
  }
}

// Attribute text must be printable ASCII (3585): the finding names the
// character and its code. In a UTF-8 document that is the whole character,
// not its first byte; a broken sequence and any other document give bytes.
// (AXIS and FACE are values the DTD's own checks let through.)
TEST_F(HvEdgar, AttributeCharactersOutsidePrintableAscii) {
  const std::string latin1_head =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\">\n"
      "<head><meta http-equiv=\"Content-Type\" content=\"text/html\" /><title>t</title></head><body><div>\n";
  const auto cell = [](const std::string& head, const std::string& axis) {
    return head + "<table><tr><td axis=\"" + axis + "\">x</td></tr></table></div></body></html>";
  };
  const auto finding = [](const std::string& character, int code) {
    return "Error: Invalid character \"" + character + "\" (" + std::to_string(code) +
           ") in Attribute/Property \"axis\", element <td>";
  };
  const struct {
    const char* name;
    std::string document;
    unsigned long flags;
    std::string expected;  // the finding
    int line, column;
    const char* before = nullptr;  // an Error the DTD gives first at the same place
  } cases[] = {
      {"UTF-8: a two-byte letter", cell(HV_EDGAR_IXBRL_HEAD, "caf\xc3\xa9"), 0, finding("\xc3\xa9", 233), 3, 15},
      {"UTF-8: a three-byte quote", cell(HV_EDGAR_IXBRL_HEAD, "it\xe2\x80\x99s"), 0, finding("\xe2\x80\x99", 8217), 3,
       15},
      {"UTF-8: a four-byte symbol", cell(HV_EDGAR_IXBRL_HEAD, "\xf0\x9f\x98\x80"), 0,
       finding("\xf0\x9f\x98\x80", 128512), 3, 15},
      {"UTF-8: a broken sequence stays a byte", cell(HV_EDGAR_IXBRL_HEAD, "a\xc3("), 0, finding("\xc3", 195), 3, 15},
      {"Latin-1: the byte", cell(latin1_head, "caf\xe9"), 0, finding("\xe9", 233), 3, 15},
      {"undeclared EDGAR HTML: the first byte", "<P><FONT FACE=\"caf\xc3\xa9\">x</FONT></P>", HV_EDGAR_HTML,
       "Error: Invalid character \"\xc3\" (195) in Attribute/Property \"FACE\", element <FONT>", 0, 9,
       "Error: Attribute \"FACE\" not defined for element in selected HTML set (DTD)"},
      {"a control character", cell(HV_EDGAR_IXBRL_HEAD, "a\x01" "b"), 0, finding("?", 1), 3, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<hv_test_finding> expected;
    if (c.before != nullptr) expected.push_back({c.before, 4, c.line, c.column});
    expected.push_back({c.expected.c_str(), 5, c.line, c.column});
    hv_test_expect(run(c.document, c.flags), expected);
  }
}

// With a declared DOCTYPE the DTD's EDGAR hooks run too; the hook reads the
// current item again after the marker check has read ahead, so the marker
// check must leave the item where the pass keeps it (it used to leave the
// tokenizer pointing into a buffer it had freed).
TEST_F(HvEdgar, MarkersUnderTheDtdsEdgarHooks) {
  const std::string doctype = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\n";
  const auto lines = run(doctype + "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\n<P>a &lt;R&gt;x &lt;/R&gt; b</P>\n</BODY></HTML>");
  EXPECT_EQ(count_of(lines, "Use of full HTML entity types (&lt;R&gt;) is incorrect"), 2) << joined(lines);
}

}  // namespace
