// SEC and EDGAR documents: return copies, composite archives, acceptance
// messages, compressed EDGARLink Online files, submission statistics and the
// document headers of an SGML submission.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/filetypes/tests/detect_fixture.h"
#include "FrameWork/Support/filetypes/zlib_wrapper.h"

using detect_test::detect_file;
using detect_test::head_control;
using detect_test::type_of;

namespace {

// Parentheses matter here: they ask for 50 copies of the character, while braces would make a
// string of two characters.
const std::string rule(50, '#');

// The caller supplies what follows the closing rule, so the same document can be tried with and
// without its last line ending.
std::string return_copy(const std::string& last_end) {
  return rule + "\r\nDocument Number: 1\r\nFile Name : a.htm\r\nType: 10-K\r\nDescription: annual\r\n" + rule +
         last_end;
}

TEST(FileTypeSecTest, ReturnCopy) {
  auto d = detect_file(return_copy("\r\nmore\r\n"));
  EXPECT_EQ(d.data.f_type, FT_SEC_RETURN_COPY);
  EXPECT_STREQ(d.data.type_desc, "SEC EDGAR Return Copy");
  EXPECT_NE(type_of(return_copy("")), FT_SEC_RETURN_COPY) << "the closing rule needs its line ending";
}

// Places the filer blocks inside a header that carries the archive markers, so the tests vary
// nothing but the filers.
std::string composite(const std::string& filers) {
  return "-----BEGIN PRIVACY-ENHANCED MESSAGE-----\n<SEC-DOCUMENT>0001.txt\n<SEC-HEADER>0001.hdr.sgml\n"
         "<ACCEPTANCE-DATETIME>20240101\nCONFORMED SUBMISSION TYPE: 10-K\n" +
         filers + "</SEC-HEADER>\n";
}

const std::string filer_one =
    "FILER:\n\tCOMPANY DATA:\n\t\tCOMPANY CONFORMED NAME:\t\t\tACME CORP\n\tFILING VALUES:\n"
    "\t\tFORM TYPE:\t\t10-K\n\tBUSINESS ADDRESS:\n\t\tSTREET 1:\t\t1 MAIN ST\n\t\tCITY:\t\t\tSPRINGFIELD\n"
    "\t\tZIP:\t\t\t12345\n\tMAIL ADDRESS:\n\t\tSTREET 1:\t\tPO BOX 9\n";
// Has a company name but no form type or address; its name must not replace the one from the first
// filer.
const std::string filer_two = "FILER:\n\tCOMPANY DATA:\n\t\tCOMPANY CONFORMED NAME:\t\t\tOTHER INC\n";

TEST(FileTypeSecTest, CompositeArchiveTakesTheFirstFiler) {
  auto d = detect_file(composite(filer_one + filer_two));
  EXPECT_EQ(d.data.f_type, FT_SEC_COMPOSITE_EDGAR);
  EXPECT_STREQ(d.data.author, "ACME CORP");
  EXPECT_STREQ(d.data.description, "10-K");
  // The empty place between the city and the ZIP code is a field that filer_one does not have. It
  // keeps its comma, so the position of the later parts does not move.
  EXPECT_STREQ(d.data.comments, "1 MAIN ST, SPRINGFIELD, , 12345") << "the mail address is not the business one";
  // The same filer block follows in both heads, so the markers decide: two of them are too few,
  // and the three in the next head are enough even though two share a line.
  std::string two_markers = "<SEC-DOCUMENT>x\n<SEC-HEADER>y\n" + filer_one;
  EXPECT_NE(type_of(two_markers), FT_SEC_COMPOSITE_EDGAR);
  EXPECT_EQ(type_of("<SEC-HEADER></SEC-HEADER>\n<SEC-DOCUMENT>\n" + filer_one), FT_SEC_COMPOSITE_EDGAR)
      << "one line may carry two markers";
}

TEST(FileTypeSecTest, AcceptanceMessage) {
  std::string message =
      "THE FOLLOWING SUBMISSION HAS BEEN ACCEPTED\nCOMPANY: ACME\nFORM TYPE: 8-K\nNUMBER OF DOCUMENTS: 2\n"
      "TEST FILING: NO\nCONFIRMING COPY: NO\nACCESSION NUMBER: 0001\n";
  auto d = detect_file(message);
  EXPECT_EQ(d.data.f_type, FT_SEC_MESSAGE);
  EXPECT_STREQ(d.data.type_desc, "SEC Acceptance Message");
  std::string html = "<html><head><title>x</title></head><body><pre>\n" + message + "</pre></body></html>\n";
  // The complete message is inside the page with its lines unchanged, and the HTML around it still
  // decides the type.
  EXPECT_EQ(type_of(html), FT_HTML);
}

// Builds one record of a compressed file: the packed size, the unpacked size, then the zlib data.
// Both sizes are four bytes, high byte first.
std::string record(const std::string& xml) {
  std::string packed(size_t(zlib::compress_bound(int(xml.size()))), '\0');
  // On entry size tells compress how much room there is, and afterwards it holds the bytes used.
  // The buffer starts at the worst-case bound and is cut to that length, so that the packed size
  // in the header matches the data.
  int size = int(packed.size());
  zlib::compress(packed.data(), &size, xml.data(), int(xml.size()), 6);
  packed.resize(size_t(size));
  auto be = [](uint32_t v) {
    // The shifts bind tighter than the masks. A size of 300, which is 0x12C, becomes the bytes 00
    // 00 01 2C; the braces keep the zero bytes in the string.
    return std::string{char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
  };
  return be(uint32_t(packed.size())) + be(uint32_t(xml.size())) + packed;
}

std::string submission_xml(const std::string& ns, const std::string& type) {
  std::string xml = "<?xml version=\"1.0\"?><edgarSubmission xmlns=\"" + ns + "\"><headerData><submissionType>" +
                    type + "</submissionType></headerData>";
  xml += std::string(400, ' ') + "</edgarSubmission>";
  return xml;
}

// The first record decides the code: an attachment behind a submission changes nothing, but a
// first record that is no submission gives 0. What follows must still be whole, so two stray
// bytes, too few for the eight of a record header, also give 0. An empty file is accepted because
// of its .eis name.
TEST(FileTypeSecTest, CompressedSubmissions) {
  const std::string ownership = "http://www.sec.gov/edgar/ownership";
  struct {
    const char* what;
    std::string bytes;
    uint32_t code;
  } cases[] = {
      {"empty", "", FT_XML_EDGAR_COMPRESSED},
      {"13F", record(submission_xml("http://www.sec.gov/edgar/thirteenffiler", "13F-HR")), FT_XML_EDGAR_COM_13F},
      {"form 4", record(submission_xml(ownership, "4")), FT_XML_EDGAR_COM_S16},
      {"two records", record(submission_xml(ownership, "144")) + record("<attachment/>" + std::string(100, 'a')),
       FT_XML_EDGAR_COM_144},
      {"not a submission", record("<other/>" + std::string(100, 'b')), 0},
      {"cut header", record(submission_xml(ownership, "144")) + "\x01\x02", 0},
  };
  for (auto& c : cases) {
    auto d = detect_file(c.bytes, "filing.eis");
    EXPECT_EQ(d.data.f_type, c.code) << c.what;
  }
  support::app()->flags |= APP_FLAG_LEGACY_SECTION_16;
  // With the flag set, form 4 no longer has the Section 16 code and shares the one for 144. As the
  // flag is process-wide, it is cleared directly afterwards.
  EXPECT_EQ(type_of(record(submission_xml(ownership, "4")), "f.eis"), FT_XML_EDGAR_COM_144);
  support::app()->flags &= ~APP_FLAG_LEGACY_SECTION_16;

  // Only the first 65,536 bytes are read: a first record past them is refused,
  // a second one that runs past them is not.
  std::string big(120000, 'z');
  std::mt19937 random(7);
  // Random letters keep the packed record large. A letter out of 26 carries about 4.7 bits, so
  // 120,000 of them need roughly 70,000 bytes, above the 65,536 limit, while a run of one letter
  // would shrink to almost nothing. The fixed seed makes each run the same.
  for (char& c : big) c = char('a' + random() % 26);
  std::string first = record(submission_xml(ownership, "144") + "<!--" + big + "-->");
  // Checks the premise of the two tests below: a smaller record would fit in the part that is
  // read.
  ASSERT_GT(first.size(), 65536u);
  EXPECT_NE(type_of(first, "f.eis"), FT_XML_EDGAR_COM_144);
  EXPECT_EQ(type_of(record(submission_xml(ownership, "144")) + first, "f.eis"), FT_XML_EDGAR_COM_144);
}

TEST(FileTypeSecTest, SubmissionStatistics) {
  // The head ends before the root element is closed, and the values are still found. It has an
  // empty name first, then one with repeated spaces, then a later one; the author must be the
  // second, with each run of spaces reduced to one.
  std::string xml =
      "<?xml version=\"1.0\"?>\n<edgarSubmission xmlns=\"x\"><headerData><submissionType>13F-HR</submissionType>"
      "<filerInfo><filer><credentials><cik>0001</cik></credentials></filer><name></name>"
      "<periodOfReport>12-31-2024</periodOfReport></filerInfo></headerData>"
      "<formData><name>ACME  Capital   LLC</name><filerId>0000123</filerId><name>Later</name></formData>";
  head_control control(xml);
  EXPECT_EQ(file_types::get_edgar_stats(control.get(), "X0202"), 0);
  EXPECT_STREQ(control.data.title, "13F-HR");
  EXPECT_STREQ(control.data.author, "ACME Capital LLC") << "the first non-empty name";
  // The subject comes from filerId, not from the cik that appears earlier in the credentials.
  EXPECT_STREQ(control.data.subject, "0000123");
  EXPECT_STREQ(control.data.keywords, "12-31-2024");
  EXPECT_STREQ(control.data.options, "X0202");
  // The root is not edgarSubmission, so its submissionType is not taken as title. The extra text
  // still reaches the options.
  head_control none("<?xml version=\"1.0\"?><other><submissionType>X</submissionType></other>");
  file_types::get_edgar_stats(none.get(), "extra");
  EXPECT_STREQ(none.data.title, "");
  EXPECT_STREQ(none.data.options, "extra");
}

TEST(FileTypeSecTest, DocumentHeaders) {
  std::string header =
      "<DOCUMENT>\r\n<TYPE>10-K\r\n<SEQUENCE>1\r\n<FILENAME>a10k.htm\r\n<DESCRIPTION>ANNUAL REPORT\r\n<TEXT>\r\n";
  edgar_doc_header_s h;
  // Success is reported as the document's type code and refusal as 0, so a caller must test the
  // result before relying on the fields.
  EXPECT_EQ(file_types::get_edgar_document_header(header.c_str(), nullptr, &h), int(FT_EDGAR_DOCUMENT));
  EXPECT_STREQ(h.type, "10-K");
  EXPECT_STREQ(h.sequence, "1");
  EXPECT_STREQ(h.filename, "a10k.htm");
  EXPECT_STREQ(h.description, "ANNUAL REPORT");
  // The blank line comes before the TEXT line, so the header counts as incomplete although the
  // lines after it are well formed.
  std::string blank = "<DOCUMENT>\r\n<TYPE>10-K\r\n\r\n<FILENAME>a.htm\r\n<TEXT>\r\n";
  EXPECT_EQ(file_types::get_edgar_document_header(blank.c_str(), nullptr, &h), 0);
  EXPECT_STREQ(h.type, "10-K") << "fields before the blank line stay";
  EXPECT_EQ(file_types::get_edgar_document_header("<TYPE>10-K", nullptr, &h), 0) << "a line without an ending";
}

}  // namespace
