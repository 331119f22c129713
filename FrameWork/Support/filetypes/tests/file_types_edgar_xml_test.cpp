// EDGAR XML forms: submissions told apart by their submission type, the
// documents that travel with them, the broader tests that catch what the
// form tests refuse, Section 16 filings under both settings, RSD and RSS.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/filetypes/tests/detect_fixture.h"

using detect_test::detect_file;
using detect_test::head_control;
using detect_test::type_of;

namespace {

// Stands in front of nearly every head here, as some tests depend on it: the ABS test further down
// refuses the same root element without a declaration.
const std::string utf8_declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Builds a whole submission around one type. The text in before lands ahead of the submissionType
// element and the text in after lands behind it, so a test can choose on which side extra elements
// appear. The filer name ACME is what the tests expect as author.
std::string submission(const std::string& type, const std::string& before = "", const std::string& after = "") {
  return utf8_declaration + "<edgarSubmission xmlns=\"http://www.sec.gov/edgar/x\">\n<headerData>\n" + before +
         "<submissionType>" + type + "</submissionType>\n" + after +
         "<filerInfo><filer><name>ACME</name></filer></filerInfo>\n</headerData>\n</edgarSubmission>\n";
}

// Rows can share a description and still differ in code: N-MFP2 and N-MFP/A both read "EDGAR Form
// N-MFP" but have separate codes. The type is matched without regard to case, as "13h-q" shows,
// and amendment endings such as "/A" stay with their form. The 8-K row has no form test of its own
// and ends at the general EDGARLink Online code.
TEST(FileTypeEdgarXmlTest, FormsBySubmissionType) {
  struct {
    std::string type;
    uint32_t code;
    const char* description;
  } cases[] = {
      {"13F-HR", FT_XML_FORM_13F, "EDGAR Form 13F"},
      {"13h-q", FT_XML_FORM_13H, "EDGAR Form 13H"},
      {"144/A", FT_XML_FORM_144, "EDGAR Form 144"},
      {"X-17A-5", FT_XML_FORM_17A, "EDGAR Form X-17A-5"},
      {"17HQCON", FT_XML_FORM_17H, "EDGAR Form 17-H"},
      {"24F-2NT", FT_XML_FORM_24F_2, "EDGAR Form 24F-2NT"},
      {"ATS-N/UA", FT_XML_FORM_ATS, "EDGAR Form ATS-N"},
      {"CFPORTAL-W", FT_XML_FORM_CFP, "EDGAR Form CFPORTAL"},
      {"C-AR/A", FT_XML_FORM_C, "EDGAR Form C"},
      {"MA-I", FT_XML_FORM_MA, "EDGAR Form MA"},
      {"N-CEN", FT_XML_FORM_N_CEN, "EDGAR Form N-CEN"},
      {"N-CR/A", FT_XML_FORM_N_CR, "EDGAR Form N-CR"},
      {"N-MFP2", FT_XML_FORM_N_MFP1, "EDGAR Form N-MFP"},
      {"N-MFP/A", FT_XML_FORM_N_MFP, "EDGAR Form N-MFP"},
      {"NPORT-P", FT_XML_FORM_N_PORT, "EDGAR Form N-PORT"},
      {"N-PX CTR", FT_XML_FORM_N_PX, "EDGAR Form N-PX"},
      {"SDR-W", FT_XML_FORM_SDR, "EDGAR Form SDR"},
      {"SHO", FT_XML_FORM_SHO, "EDGAR Form SHO"},
      {"SCHEDULE 13G/A", FT_XML_SCH_13DG, "EDGAR Schedule 13D/G"},
      {"1-K", FT_XML_REG_A, "EDGAR Regulation A"},
      {"8-K", FT_XML_EDGAR, "EDGARLink Online"},
  };
  for (auto& c : cases) {
    auto d = detect_file(submission(c.type), "filing.xml");
    EXPECT_EQ(d.data.f_type, c.code) << c.type;
    EXPECT_STREQ(d.data.type_desc, c.description) << c.type;
    EXPECT_STREQ(d.data.author, "ACME") << c.type;
  }
  // The same kind of submission without an .xml name, so the content alone must lead to the form.
  EXPECT_EQ(type_of(submission("N-MFP")), FT_XML_FORM_N_MFP);
}

TEST(FileTypeEdgarXmlTest, ContactBeforeTypeFallsThrough) {
  std::string head = submission("13F-HR", "<contact><contactName>Jo</contactName></contact>\n");
  head_control control(head);
  // The first check calls the form test by itself and the second runs the whole chain. Together
  // they show that the form test refuses a contact ahead of the type and that the broader EDGAR
  // test then takes the file.
  EXPECT_EQ(file_types::is_xml_form_13f(control.get()), 0);
  EXPECT_EQ(type_of(head), FT_XML_EDGAR);
}

TEST(FileTypeEdgarXmlTest, FormD) {
  std::string d = utf8_declaration +
                  "<edgarSubmission><submissionType>D/A</submissionType><primaryIssuer><cik>0001</cik>"
                  "<issuerAddress><street1>1 Main</street1></issuerAddress></primaryIssuer></edgarSubmission>";
  auto found = detect_file(d);
  EXPECT_EQ(found.data.f_type, FT_XML_FORM_D);
  EXPECT_STREQ(found.data.title, "D/A");
  // The head stops just before the closing issuerAddress tag. A Form D head must reach the end of
  // that address, so the same text that was accepted above is refused when cut here.
  head_control cut(d.substr(0, d.find("</issuerAddress>")));
  EXPECT_EQ(file_types::is_xml_form_d(cut.get()), 0);
}

TEST(FileTypeEdgarXmlTest, AttachedDocuments) {
  std::string table = utf8_declaration +
                      "<informationTable xmlns=\"http://www.sec.gov/edgar/document/thirteenf/informationtable\">"
                      "<infoTable/></informationTable>";
  // The attached documents have no submission type, so they are recognised by their root element
  // and namespace.
  EXPECT_EQ(type_of(table), FT_XML_FORM_13F_TAB);
  std::string votes = utf8_declaration +
                      "<proxyVoteTable xmlns=\"http://www.sec.gov/edgar/document/npxproxy/informationtable\">"
                      "</proxyVoteTable>";
  auto v = detect_file(votes);
  EXPECT_EQ(v.data.f_type, FT_XML_FORM_N_PX_PVR);
  // The space at the end belongs to the expected text, and the comparison is exact.
  EXPECT_STREQ(v.data.type_desc, "EDGAR Form N-PX ");

  // Kept apart from the declaration so that the same element can be tried with it and without it.
  std::string abs = "<assetData xmlns=\"http://www.sec.gov/edgar/document/absee/autoloan/assetdata\"><assets/>"
                    "</assetData>";
  auto a = detect_file(utf8_declaration + abs);
  EXPECT_EQ(a.data.f_type, FT_XML_ABS_AUTOLOAN);
  EXPECT_STREQ(a.data.type_desc, "Form ABS XML Data");
  EXPECT_STREQ(a.data.title, "Document ABS");
  // The kind of asset comes from the namespace: its "autoloan" part gives both the code and this
  // text.
  EXPECT_STREQ(a.data.description, "Auto Loans");
  EXPECT_STREQ(a.data.comments, "EDGAR Schema");
  head_control undeclared(abs);
  EXPECT_EQ(file_types::is_xml_form_abs(undeclared.get()), 0);

  std::string exhibit = utf8_declaration + "<controllingPersons xmlns=\"http://www.sec.gov/edgar/sdr/exhibita\">"
                                      "</controllingPersons>";
  EXPECT_EQ(type_of(exhibit), FT_XML_FORM_SDR_EX_A);
  // The root element and namespace must belong to the same exhibit. controllingPersons is accepted
  // with exhibita above, and refused here with exhibitb.
  head_control crossed(utf8_declaration +
                       "<controllingPersons xmlns=\"http://www.sec.gov/edgar/sdr/exhibitb\"></controllingPersons>");
  EXPECT_EQ(file_types::is_xml_form_sdr_exhibit(crossed.get()), 0);
}

// Takes namespace, schema version and type separately, because the form name depends on more than
// the type.
std::string ta(const std::string& ns, const std::string& version, const std::string& type) {
  return utf8_declaration + "<edgarSubmission xmlns=\"" + ns + "\"><schemaVersion>" + version +
         "</schemaVersion><headerData><submissionType>" + type + "</submissionType></headerData></edgarSubmission>";
}

TEST(FileTypeEdgarXmlTest, FormTaNames) {
  // The submission type fills the parentheses but does not decide the form. In the third row the
  // namespace is unknown and the type is TA-1, yet version X0106 makes it Form TA-2, giving "Form
  // TA-2 (TA-1) Archive".
  struct {
    std::string head;
    const char* description;
  } cases[] = {
      {ta("http://www.sec.gov/edgar/ta1filer", "X0505", "TA-1"), "Form TA-1 (TA-1) Archive"},
      {ta("urn:unknown", "X0106", "TA-2/A"), "Form TA-2 (TA-2/A) Archive"},
      {ta("urn:unknown", "X0106", "TA-1"), "Form TA-2 (TA-1) Archive"},
  };
  for (auto& c : cases) {
    head_control control(c.head);
    EXPECT_EQ(file_types::is_xml_form_ta(control.get()), 1) << c.description;
    EXPECT_STREQ(control.data.type_desc, c.description);
    EXPECT_EQ(control.data.f_type, FT_XML_FORM_TA);
  }
  // With neither a known namespace nor a known version the test refuses the head, although its
  // type is TA-1.
  head_control unnamed(ta("urn:unknown", "X9999", "TA-1"));
  EXPECT_EQ(file_types::is_xml_form_ta(unnamed.get()), 0);
}

TEST(FileTypeEdgarXmlTest, SectionSixteen) {
  std::string filing = submission("4", "", "<contactName>Jo Smith</contactName><testOrLive>TEST</testOrLive>\n");
  auto d = detect_file(filing);
  EXPECT_EQ(d.data.f_type, FT_XML_EDGAR_S16);
  EXPECT_STREQ(d.data.type_desc, "Form 4 (EDGAR Section 16 Submission)");
  // The contact is "Jo Smith" in the filing, and the comment text keeps the first word.
  EXPECT_STREQ(d.data.comments, "ContactName: Jo; LiveTest: TEST");
  // The flag sits in the application record shared by the whole process, so it has to be cleared
  // again before other tests run. The check in between is an EXPECT because a failing ASSERT would
  // return and leave the flag set. With the flag set, the same filing gets the general EDGAR code.
  support::app()->flags |= APP_FLAG_LEGACY_SECTION_16;
  EXPECT_EQ(type_of(filing), FT_XML_EDGAR);
  support::app()->flags &= ~APP_FLAG_LEGACY_SECTION_16;

  // The ownership document has a code separate from that of the submission above. Its documentType
  // goes into both the description and the keywords.
  std::string ownership = utf8_declaration + "<ownershipDocument><schemaVersion>X0508</schemaVersion>"
                                        "<documentType>4</documentType></ownershipDocument>";
  auto o = detect_file(ownership);
  EXPECT_EQ(o.data.f_type, FT_XML_SECTION_16);
  EXPECT_STREQ(o.data.type_desc, "Form 4 (EDGAR Section 16 XML)");
  EXPECT_STREQ(o.data.keywords, "4");
  // The root element is enough for the code. Without a documentType the description stays the
  // general XML one.
  auto untyped = detect_file(utf8_declaration + "<ownershipDocument></ownershipDocument>");
  EXPECT_EQ(untyped.data.f_type, FT_XML_SECTION_16);
  EXPECT_STREQ(untyped.data.type_desc, "XML (non-specific)");
}

TEST(FileTypeEdgarXmlTest, Feeds) {
  EXPECT_EQ(type_of(utf8_declaration + "<rss version=\"2.0\"><channel/></rss>"), FT_RSS);
  EXPECT_EQ(type_of(utf8_declaration + "<rsd version=\"1.0\"><service/></rsd>"), FT_RSD);
  // The version attribute is required: without it the feed is taken as plain XML.
  EXPECT_EQ(type_of(utf8_declaration + "<rss><channel/></rss>"), FT_XML);
}

}  // namespace
