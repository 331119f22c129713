// Text, markup and data formats: the plain-text statistics and character
// sets, XML and its kinds (projects, Inline XBRL, XBRL, XHTML), mail,
// bookmarks, HTML, CSV, JSON, scripts and HTML producers.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/filetypes/tests/detect_fixture.h"

using detect_test::detect_file;
using detect_test::head_control;
using detect_test::type_of;

namespace {

TEST(FileTypeTextTest, PlainTextAndCharacterSets) {
  // The quote bytes decide the character set: 0x93 and 0x94 point to Windows, 0xD2 and 0xD3 to
  // Macintosh. When both pairs occur the evidence cancels out, and the text is reported with the
  // ANSI code but the ASCII description. A form feed is allowed in text, the control byte 0x01 is
  // not.
  struct {
    const char* what;
    std::string text;
    int is_text;
    uint32_t code;
    const char* description;
  } cases[] = {
      {"form feed", "page one\fpage two\n", 1, FT_ANSI, "Text (ASCII)"},
      {"control byte", "page one\x01 two\n", 0, 0, ""},
      {"windows quotes", "say \x93hi\x94 now\n", 1, FT_ANSI, "Text (ANSI)"},
      {"mac quotes", "say \xD2hi\xD3 now\n", 1, FT_MAC, "Text (Macintosh)"},
      {"both kinds", "say \x93hi\x94 and \xD2ho\xD3 now\n", 1, FT_ANSI, "Text (ASCII)"},
  };
  for (auto& c : cases) {
    // is_text is called directly, so a refusal shows as code 0 and cannot be hidden by another
    // detector accepting the bytes.
    head_control control(c.text);
    EXPECT_EQ(file_types::is_text(control.get()), c.is_text) << c.what;
    EXPECT_EQ(control.data.f_type, c.code) << c.what;
    EXPECT_STREQ(control.data.type_desc, c.description) << c.what;
  }
  // One CR LF and one bare LF make two line ends. Both quote bytes count as high characters, but
  // only one counts as a quote: the 0x93 here follows a letter, while the 0x94 stands before a
  // blank.
  head_control stats("a\tb\r\n\nc\x93x\x94 z");
  file_types::is_text(stats.get());
  EXPECT_EQ(stats->tab_count, 1);
  EXPECT_EQ(stats->line_end_count, 2);
  EXPECT_EQ(stats->high_count, 2);
  EXPECT_EQ(stats->ansi_quote_count, 1);
  // A NUL well inside the head: not text.
  head_control nul(std::string("abc\0", 4) + std::string(40, 'x'));
  EXPECT_EQ(file_types::is_text(nul.get()), 0);
}

TEST(FileTypeTextTest, XmlNeedsDeclarationOrNamedFile) {
  // With a declaration the extension does not matter, even ".txt". Without one, a namespaced root
  // is accepted as XML only when the file name supports it, as ".xml" and ".xsd" do and ".dat"
  // does not.
  std::string declared = "<?xml version=\"1.0\"?><a/>";
  std::string namespaced = "<root xmlns=\"urn:x\"><a/></root>";
  EXPECT_EQ(type_of(declared, "a.txt"), FT_XML);
  EXPECT_EQ(type_of(namespaced, "a.xml"), FT_XML);
  EXPECT_NE(type_of(namespaced, "a.dat"), FT_XML);
  EXPECT_EQ(type_of("<xs:schema xmlns:xs=\"x\"></xs:schema>", "a.xsd"), FT_XML);
  auto xhtml = detect_file("<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><body/></html>");
  // XHTML is XML by its declaration but gets the plain HTML code; only the description tells it
  // apart.
  EXPECT_EQ(xhtml.data.f_type, FT_HTML);
  EXPECT_STREQ(xhtml.data.type_desc, "HTML (XHTML)");
}

TEST(FileTypeTextTest, ProjectFormMarkers) {
  // Both markers occur twice inside the DOCTYPE, with sho last each time, so a search that stopped
  // at the first marker would report the other form.
  std::string head = "<?xml version=\"1.0\"?>\n<!DOCTYPE project PUBLIC \"PQP Public f13f sho\" x f13f\" y sho\">\n"
                     "<project>\n";
  EXPECT_EQ(type_of(head), FT_PQP_3X_SHO) << "the later marker wins";
  head_control no_doctype("<?xml version=\"1.0\"?><project></project>");
  EXPECT_EQ(file_types::is_penmarq_project(no_doctype.get()), 0);
  // The description alone therefore proves nothing; a caller has to go by the return value.
  EXPECT_STREQ(no_doctype.data.type_desc, "Penmarq Project") << "written although the test fails";
}

TEST(FileTypeTextTest, InlineXbrl) {
  // The page carries a field comment ahead of the root and two namespace declarations on it. The
  // comment ends up in keywords and the namespaces in comments, so both are read in a single
  // detection.
  std::string page =
      "<?xml version=\"1.0\"?>\n<!-- Field: Set; Name: AliasFileType; Value: 10-K -->\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:ix=\"http://www.xbrl.org/2013/inlineXBRL\">\n"
      "<head><title>x</title></head><body></body></html>";
  auto d = detect_file(page, "report.htm");
  EXPECT_EQ(d.data.f_type, FT_IXBRL);
  EXPECT_STREQ(d.data.type_desc, "XHTML with Inline XBRL");
  // Derived from the field name AliasFileType in the comment, not from its value 10-K.
  EXPECT_STREQ(d.data.options, "ALIAS");
  EXPECT_STREQ(d.data.keywords, "Field: Set; Name: AliasFileType; Value: 10-K");
  // Each namespace is written as its attribute name, a blank and the address, ended by a carriage
  // return, the last one included.
  EXPECT_STREQ(d.data.comments,
               "xmlns http://www.w3.org/1999/xhtml\rxmlns:ix http://www.xbrl.org/2013/inlineXBRL\r");
  // An HTML element in another case ends the test.
  head_control upper("<HTML xmlns=\"http://www.w3.org/1999/xhtml\"><body></body></HTML>");
  EXPECT_EQ(file_types::is_ixbrl(upper.get()), 0);
}

TEST(FileTypeTextTest, XbrlKindsTaxonomiesAndYears) {
  std::string instance =
      "<?xml version=\"1.0\"?>\n<xbrl xmlns=\"http://www.xbrl.org/2003/instance\" "
      "xmlns:us-gaap=\"http://fasb.org/us-gaap/2024\">\n<link:schemaRef xlink:href=\"a.xsd\"/>\n</xbrl>";
  auto d = detect_file(instance, "a.xml");
  EXPECT_EQ(d.data.f_type, FT_XBRL_INS);
  // Both the taxonomy and the year come from the us-gaap namespace address; the 2003 in the
  // instance namespace must not be taken for the year.
  EXPECT_STREQ(d.data.type_desc, "XBRL (US-GAAP 2024)");

  // The root mentions schemas twice, in the XMLSchema-instance namespace and in schemaLocation,
  // although the document is a linkbase.
  std::string linkbase =
      "<?xml version=\"1.0\"?>\n<link:linkbase xmlns:link=\"http://www.xbrl.org/2003/linkbase\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:schemaLocation=\"http://www.xbrl.org/2003/linkbase x.xsd\">\n<link:labelLink/>\n</link:linkbase>";
  EXPECT_EQ(type_of(linkbase, "abc_lab.xml"), FT_XBRL_LAB) << "schemaLocation does not make a schema";
  // This linkbase has no link elements to give its kind away. The suffix of the file name decides
  // instead: "_cal" makes it a calculation linkbase, and without a suffix it stays general XBRL
  // with an unknown taxonomy.
  std::string bare = "<?xml version=\"1.0\"?>\n<linkbase xmlns=\"http://www.xbrl.org/2003/linkbase\">\n</linkbase>";
  EXPECT_EQ(type_of(bare, "abc_cal.xml"), FT_XBRL_CAL);
  EXPECT_EQ(type_of(bare, "abc.xml"), FT_XBRL);
  auto unknown = detect_file(bare, "abc.xml");
  EXPECT_STREQ(unknown.data.type_desc, "XBRL (Unknown)");

  std::string schema = "<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                       "xmlns:xbrli=\"http://www.xbrl.org/2003/instance\" "
                       "xmlns:rr=\"http://xbrl.sec.gov/rr/2023\" xmlns:dei=\"http://xbrl.sec.gov/dei/2021\">\n"
                       "</xs:schema>";
  auto sch = detect_file(schema, "fund.xsd");
  EXPECT_EQ(sch.data.f_type, FT_XBRL_SCH);
  // Two taxonomies with different years are declared. The description takes name and year together
  // from the rr namespace and ignores dei, so the two must not be mixed into "RR 2021".
  EXPECT_STREQ(sch.data.type_desc, "XBRL (RR 2023)");

  // A root longer than the word buffer is read again from the file.
  std::string long_root = "<?xml version=\"1.0\"?>\n<xbrl xmlns=\"http://www.xbrl.org/2003/instance\" ";
  // These 200 declarations add 7,580 characters (10 of 35, 90 of 37 and 100 of 39). The only
  // namespace that names a taxonomy is added after them, so a reader that gave up at the end of
  // its buffer could not report it.
  for (int i = 0; i < 200; i++) long_root += "xmlns:n" + std::to_string(i) + "=\"http://example.com/ns/" + std::to_string(i) + "\" ";
  long_root += "xmlns:ifrs-full=\"http://xbrl.ifrs.org/taxonomy/2023-03-23/ifrs-full\">\n</xbrl>";
  auto wide = detect_file(long_root, "big.xml");
  EXPECT_EQ(wide.data.f_type, FT_XBRL_INS);
  // The address holds the full date 2023-03-23, of which only the year is shown.
  EXPECT_STREQ(wide.data.type_desc, "XBRL (IFRS 2023)");
}

TEST(FileTypeTextTest, MailBookmarksAndHtml) {
  // The markup is there to compete with the mail headers: MIME headers alone do not make these
  // lines mail, but a From line in front of them does.
  std::string html_lines = " <p>one</p>\n <p>two</p>\n <p>three</p>\n";
  std::string mail = "MIME-Version: 1.0\nContent-Type: text/html\n" + html_lines;
  EXPECT_NE(type_of(mail), FT_MIME);
  auto with_from = detect_file("From: a@b\n" + mail);
  EXPECT_EQ(with_from.data.f_type, FT_MIME);
  EXPECT_STREQ(with_from.data.type_desc, "MIME Encoded Socument (Email)");
  // The same bytes become a web archive through the extension alone.
  EXPECT_EQ(type_of("From: a@b\n" + mail, "page.mht"), FT_MHT);

  EXPECT_EQ(type_of("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n"), FT_NETSCAPE_BOOKMARK);

  std::string page = "<html><head><title>t</title></head><body><p>x</p></body></html>";
  EXPECT_EQ(type_of(page), FT_HTML);
  EXPECT_NE(type_of("Leading words " + page), FT_HTML) << "text before the first tag";
  // Sixty bytes above 0x7F in the title must not make the page look like binary data.
  std::string high;
  for (int i = 0; i < 60; i++) high += "\xE9";
  EXPECT_EQ(type_of("<html><head><title>" + high + "</title></head><body><p>x</p></body></html>"), FT_HTML);
  EXPECT_NE(type_of(page, "page.js"), FT_HTML) << "program files are never HTML";
  auto marked = detect_file("<!DOCTYPE html>\n<!-- Field: Set; Name: vtq; -->\n" + page);
  // Two findings are gathered in one field, separated by a blank; the field name is in lower case
  // in the page but in upper case here.
  EXPECT_STREQ(marked.data.options, "VTQ DOCTYPE");
}

TEST(FileTypeTextTest, CsvLinesAndFields) {
  // Two matching lines followed by a third of another width are refused, while three matching
  // lines are accepted even if a fourth is wider; the field count is then that of the widest line,
  // 5. A single line is enough only with the .csv extension. A line break inside quotes does not
  // end a record, so the last text has three records of three fields.
  struct {
    const char* text;
    const char* name;
    int is_csv;
    int fields;
  } cases[] = {
      {"a,b\nc,d\ne,f,g\n", "", 0, 0},
      {"a,b,c\n1,2,3\n4,5,6\n7,8,9,10,11\n", "", 1, 5},
      {"a,b,c\n", "one.csv", 1, 3},
      {"a,b,c\n", "one.dat", 0, 0},
      {"a,\"two\nlines\",c\n1,2,3\n4,5,6\n", "", 1, 3},
  };
  for (auto& c : cases) {
    head_control control(c.text, c.name);
    EXPECT_EQ(file_types::is_csv(control.get()), c.is_csv) << c.text;
    // The field count is compared only for accepted texts; the table's 0 for refused ones is not a
    // promise about what the control block holds.
    if (c.is_csv) { EXPECT_EQ(control->csv_fields, c.fields) << c.text; }
  }
}

TEST(FileTypeTextTest, JsonBeginnings) {
  // Brackets with nothing inside are not taken as JSON; a first value or key has to follow.
  // Literals must be whole words, so "trueish" and "nul" fail although they begin like true and
  // null. Leading blanks are allowed.
  struct {
    const char* text;
    int json;
  } cases[] = {{"[]", 0}, {"{ }", 0}, {"[1, 2]", 1}, {"{\"key\": 1}", 1}, {" [ true ]", 1},
               {"[trueish]", 0}, {"[nul]", 0}, {"text", 0}, {"[-1]", 1}};
  // Both sides are reduced to zero or non-zero, so the test does not depend on which non-zero
  // value means success.
  for (auto& c : cases) EXPECT_EQ(file_types::is_json_as_string(c.text, 0) != 0, c.json != 0) << c.text;
  // The document type address inside documentInfo is what fills options; the code stays that of
  // ordinary JSON.
  auto oim = detect_file("{\"documentInfo\": {\"documentType\": \"https://xbrl.org/2021/xbrl-json\"}}", "facts.json");
  EXPECT_EQ(oim.data.f_type, FT_JSON);
  EXPECT_STREQ(oim.data.options, "xBRL-JSON");
  // A script extension outranks content that would pass as JSON.
  EXPECT_NE(type_of("[1]", "list.js"), FT_JSON);
}

TEST(FileTypeTextTest, ScriptsAndResources) {
  // The content gives no hint, so the extension decides, in upper case as well.
  EXPECT_EQ(type_of("x = 1;\n", "A.MS"), FT_CADREL);
  // A resource extension needs a resource keyword to support it: DIALOGEX after an identifier or
  // STRINGTABLE at the start. Without one, as in the last case, the file falls back to plain text.
  EXPECT_EQ(type_of("IDD_MAIN DIALOGEX 0, 0, 100, 50\n", "app.rc"), FT_RESOURCE_SCRIPT);
  EXPECT_EQ(type_of("STRINGTABLE\n", "app.cxr"), FT_RESOURCE_SCRIPT);
  EXPECT_EQ(type_of("nothing here\n", "app.rc"), FT_ANSI);
}

TEST(FileTypeTextTest, HtmlProducers) {
  // The result combines a producer value with a possible flag. The page with the "Tidy Processed"
  // field gives 0x04000000 joined to its producer's value, so a caller comparing against the
  // producer alone must mask the flag first. A page without any producer mark gives 0.
  struct {
    const char* text;
    int sub_type;
  } cases[] = {
      {"<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:w=\"urn:schemas-microsoft-com:office:word\">",
       int(FT_HTML_WORD)},
      {"<html><meta name=generator content=\"Microsoft FrontPage 4.0\">", int(FT_HTML_FRONTPAGE)},
      {"<!-- made by Webfilings for Penmarq --><html>", int(FT_HTML_WEBFILINGS_TIDY)},
      {"<!-- Field: Set; Name: Tidy Processed --><!-- wdesk -->", 0x04000000 | int(FT_HTML_WDESK)},
      {"<html><body>profile</body></html>", 0},
  };
  for (auto& c : cases) EXPECT_EQ(file_types::get_html_sub_type(c.text), c.sub_type) << c.text;
}

}  // namespace
