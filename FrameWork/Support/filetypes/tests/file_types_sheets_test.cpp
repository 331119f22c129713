// Data-sheet and log XML: the legacy sheet text, the XML workbook, the
// exported information-pane log and the VTQ transaction log, with the
// properties each copies into the record.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/filetypes/tests/detect_fixture.h"

using detect_test::detect_file;
using detect_test::head_control;
using detect_test::type_of;

namespace {

// A std::string rather than a bare literal, so that `declaration + "..."` concatenates; the
// trailing newline puts whatever follows on the second line.
const std::string declaration = "<?xml version=\"1.0\"?>\n";

TEST(FileTypeSheetsTest, LegacySheetText) {
  // Three things are checked in one sheet: the double space inside the title, the two-character
  // escape `\r` in the comments (a backslash and an r in the file, not a carriage return), and a
  // _manager entry that no expectation below reads.
  std::string sheet = declaration +
                      "<!-- XML-Database: sheet file, Vaxel Software Group -->\n<XDS>\n<INFO>\n"
                      "<ENTRY name=\"_title\">Quarter  One</ENTRY>\n"
                      "<ENTRY name=\"_comments\">line one\\rline two</ENTRY>\n"
                      "<ENTRY name=\"_manager\">Boss</ENTRY>\n</INFO>\n</XDS>\n";
  auto d = detect_file(sheet, "q1.xds");
  EXPECT_EQ(d.data.f_type, FT_XDS);
  EXPECT_STREQ(d.data.type_desc, "XDS - XML Database Sheets");
  EXPECT_STREQ(d.data.title, "Quarter  One");
  // The escape comes back as a real CR LF pair, so the copied comment is one character longer than
  // "line one", a single break and "line two" would be.
  EXPECT_STREQ(d.data.comments, "line one\r\nline two");
  // The same bytes under another extension give another code, so content alone does not settle the
  // type here.
  EXPECT_EQ(type_of(sheet, "q1.xfr"), FT_XFR);
  // The comment lacks the "XML-Database:" words and the sheet has no entries. is_xds is called
  // directly, so no other detector can influence the answer.
  std::string unnamed = declaration + "<!-- sheet file, Vaxel Software Group -->\n<XDS></XDS>\n";
  head_control control(unnamed);
  EXPECT_EQ(file_types::is_xds(control.get()), 0);
}

TEST(FileTypeSheetsTest, XmlWorkbook) {
  // A comment stands between the declaration and the root, and must not keep the root's namespace
  // from being found.
  std::string book = declaration + "<!-- saved -->\n<xds xmlns=\"http://www.quorvane.com/xds\">\n<i>"
                                   "<e n=\"_title\">Budget</e><e n=\"_keywords\">plan, 2025</e>"
                                   "<e n=\"_comments\">not kept</e></i><s name=\"one\"/></xds>\n";
  auto d = detect_file(book, "budget.xml");
  EXPECT_EQ(d.data.f_type, FT_XDS_II);
  EXPECT_STREQ(d.data.title, "Budget");
  EXPECT_STREQ(d.data.keywords, "plan, 2025");
  // The _comments entry is present in the same block as the title and keywords, yet this format
  // does not copy it, unlike the legacy sheet text.
  EXPECT_STREQ(d.data.comments, "");
  // Without an `<i>` block the workbook is still recognised; the properties simply stay empty.
  auto no_info = detect_file(declaration + "<xds xmlns=\"http://www.quorvane.com/xds\"><s/></xds>", "b.xml");
  EXPECT_EQ(no_info.data.f_type, FT_XDS_II);
  EXPECT_STREQ(no_info.data.title, "");
  // Each text breaks one condition and keeps the other: the first has the right namespace but no
  // declaration, the second a declaration but a foreign namespace.
  for (const std::string& refused : {std::string("<xds xmlns=\"http://www.quorvane.com/xds\"></xds>"),
                                     declaration + "<xds xmlns=\"urn:other\"></xds>"}) {
    head_control control(refused);
    EXPECT_EQ(file_types::is_xdsx(control.get()), 0) << refused;
  }
}

TEST(FileTypeSheetsTest, InformationLog) {
  // The text ends with content and logFile still open, so recognition must work from the beginning
  // of a log and cannot wait for the closing tags.
  std::string log = declaration +
                    "<logFile xmlns=\"http://schemas.quorvane.com/cadrel/log/1.0\">\n  <content>\n    <meta>\n"
                    "      <entry id=\"Application\">Cadrel Basic</entry>\n      <entry id=\"User\">jo</entry>\n"
                    "      <note/>\n      <entry id=\"LogName\">late</entry>\n    </meta>\n";
  auto d = detect_file(log);
  EXPECT_EQ(d.data.f_type, FT_XML_LOG_DATA);
  EXPECT_STREQ(d.data.type_desc, "XML Log File (Information View)");
  EXPECT_STREQ(d.data.description, "Cadrel Basic");
  EXPECT_STREQ(d.data.author, "jo");
  EXPECT_STREQ(d.data.title, "") << "reading stops at the non-entry element";
  head_control other(declaration + "<logFile xmlns=\"urn:other\"><content/></logFile>");
  EXPECT_EQ(file_types::is_xml_log(other.get()), 0);
}

TEST(FileTypeSheetsTest, TransactionLog) {
  // The spacing varies on purpose: a blank after the hash, one before the colon and one after the
  // date. The options expected below carry the pair with all of that trimmed, and the EIX line is
  // not copied.
  auto d = detect_file("# EIX: 1\n#Period : 2024-12-31 \nvalue line\n", "journal");
  EXPECT_EQ(d.data.f_type, FT_QJK);
  EXPECT_STREQ(d.data.type_desc, "VTQ Transaction Log");
  EXPECT_STREQ(d.data.options, "Period: 2024-12-31");
  EXPECT_NE(type_of("# Link SO: a\nrest\n", "journal"), FT_QJK);
  EXPECT_NE(type_of("#Period: 2024\na,b\n", "journal.csv"), FT_QJK);
  auto two = detect_file("#Namespace: urn:a\n#Taxonomy: us-gaap\n\n", "j.qjk");
  // Pairs are joined with "; " in the order of their lines, with no separator after the last.
  EXPECT_STREQ(two.data.options, "Namespace: urn:a; Taxonomy: us-gaap");
}

}  // namespace
