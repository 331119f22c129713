// The archive object over filings built around the documents of a real
// current report (Workiva's 8-K of January 2023) and uuencoded binaries:
// the kind, the header, the owners, the index, every written document, and
// the format errors with their last error texts.
#include "Modules/EDGAR/access/ea_object.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/documents/mapped_data_detail.h"
#include "Platform/file_save.h"

namespace {

namespace fs = std::filesystem;

using test_files::read_file;

// Binary mode keeps line ends as given. The stream closes on return, so the file is complete
// before an object maps it.
void write_file(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// EDGAR ends a document's last line before its closing tags.
std::string with_line_end(const std::string& text) {
  // An empty text stays empty; adding a line end would make a line that the source does not have.
  return text.empty() || text.back() == '\n' ? text : text + "\n";
}

// LF line ends become CR LF, as the object writes every text line.
std::string crlf(const std::string& text) {
  std::string out;
  // Each LF gets a CR, with no look at what precedes it: "a\nb\n" becomes "a\r\nb\r\n", while a
  // text that already had CR LF would end up with two CRs. Sources must therefore use plain LF.
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

const fs::path data_root = fs::path(CADREL_TEST_DATA);
// Built from data_root, so it has to stay below it: globals in one source file are initialised in
// the order they are written.
const fs::path workiva = data_root / "ixbrl" / "workiva-2023-8-K";

// One document of a test filing. The wrapping decides both how document_block encloses it and what
// expected_output compares, so a new kind has to be handled in both.
struct source_document {
  std::string type, file_name, description;
  fs::path source;  // the document as the filer sent it
  enum { PLAIN, XML, XBRL, UU, PDF } wrapping;
};

// The order here is the order in the filing, and so gives the index and sequence number that the
// tests expect. An empty description means that the tag is left out, and the object must report it
// as empty.
std::vector<source_document> filing_documents() {
  return {
      {"8-K", "ixbrl-viewer.htm", "8-K", workiva / "ixbrl-viewer.htm", source_document::PLAIN},
      {"EX-3.1", "exhibit31abylawsofworkivai.htm", "EX-3.1", workiva / "exhibit31abylawsofworkivai.htm",
       source_document::PLAIN},
      {"EX-101.SCH", "wk-20230109.xsd", "XBRL TAXONOMY EXTENSION SCHEMA", workiva / "wk-20230109.xsd",
       source_document::XBRL},
      {"EX-101.LAB", "wk-20230109_lab.xml", "XBRL TAXONOMY EXTENSION LABEL LINKBASE",
       workiva / "wk-20230109_lab.xml", source_document::XML},
      {"EX-101.PRE", "wk-20230109_pre.xml", "XBRL TAXONOMY EXTENSION PRESENTATION LINKBASE",
       workiva / "wk-20230109_pre.xml", source_document::XML},
      {"GRAPHIC", "logo_plain.jpg", "", data_root / "edgar" / "logo_plain.jpg", source_document::UU},
      {"PDF", "ltxtable.pdf", "", data_root / "edgar" / "ltxtable.pdf", source_document::PDF},
  };
}

// A header with the awkward parts on purpose: varying runs of tabs, three item lines that must be
// joined, the same street lines under two addresses, and a former name after the current one.
std::string company_header() {
  return "ACCESSION NUMBER:\t\t0001445305-23-000004\n"
         "CONFORMED SUBMISSION TYPE:\t8-K\n"
         "PUBLIC DOCUMENT COUNT:\t\t7\n"
         "CONFORMED PERIOD OF REPORT:\t20230109\n"
         "ITEM INFORMATION:\t\tAmendments to Articles of Incorporation or Bylaws\n"
         "ITEM INFORMATION:\t\tChange in Fiscal Year\n"
         "ITEM INFORMATION:\t\tFinancial Statements and Exhibits\n"
         "FILED AS OF DATE:\t\t20230110\n"
         "DATE AS OF CHANGE:\t\t20230110\n"
         "\n"
         "FILER:\n"
         "\n"
         "\tCOMPANY DATA:\t\n"
         "\t\tCOMPANY CONFORMED NAME:\t\t\tWorkiva Inc\n"
         "\t\tCENTRAL INDEX KEY:\t\t\t0001445305\n"
         "\t\tSTANDARD INDUSTRIAL CLASSIFICATION:\tSERVICES-PREPACKAGED SOFTWARE [7372]\n"
         "\t\tIRS NUMBER:\t\t\t\t472509828\n"
         "\t\tSTATE OF INCORPORATION:\t\t\tDE\n"
         "\t\tFISCAL YEAR END:\t\t\t1231\n"
         "\n"
         "\tFILING VALUES:\n"
         "\t\tFORM TYPE:\t\t8-K\n"
         "\t\tSEC ACT:\t\t1934 Act\n"
         "\t\tSEC FILE NUMBER:\t001-36773\n"
         "\t\tFILM NUMBER:\t\t23519087\n"
         "\n"
         "\tBUSINESS ADDRESS:\t\n"
         "\t\tSTREET 1:\t\t2900 UNIVERSITY BLVD\n"
         "\t\tCITY:\t\t\tAMES\n"
         "\t\tSTATE:\t\t\tIA\n"
         "\t\tZIP:\t\t\t50010\n"
         "\t\tBUSINESS PHONE:\t\t(888) 275-3125\n"
         "\n"
         "\tMAIL ADDRESS:\t\n"
         "\t\tSTREET 1:\t\t2900 UNIVERSITY BLVD\n"
         "\t\tCITY:\t\t\tAMES\n"
         "\t\tSTATE:\t\t\tIA\n"
         "\t\tZIP:\t\t\t50010\n"
         "\n"
         "\tFORMER COMPANY:\t\n"
         "\t\tFORMER CONFORMED NAME:\tWorkiva LLC\n"
         "\t\tDATE OF NAME CHANGE:\t20140903\n";
}

// Builds the block in the fixed order of tags, with the wrapper tags directly inside <TEXT>, and
// closes them before </TEXT>.
std::string document_block(int sequence, const source_document& d) {
  std::string out = "<DOCUMENT>\n<TYPE>" + d.type + "\n<SEQUENCE>" + std::to_string(sequence) + "\n<FILENAME>" +
                    d.file_name + "\n";
  if (!d.description.empty()) out += "<DESCRIPTION>" + d.description + "\n";
  out += "<TEXT>\n";
  if (d.wrapping == source_document::XML) out += "<XML>\n";
  if (d.wrapping == source_document::XBRL) out += "<XBRL>\n";
  if (d.wrapping == source_document::PDF) out += "<PDF>\n";
  if (d.wrapping == source_document::UU || d.wrapping == source_document::PDF) {
    // Binaries go in from a ready uuencoded copy, while the source path names the decoded file;
    // the test thus compares the object's decoding with an independent result.
    fs::path uu = data_root / "edgar" / "archives" / (d.file_name + ".uu");
    out += read_file(uu);
  } else {
    // The line end is needed so that the closing tag starts on a line of its own.
    out += with_line_end(read_file(d.source));
  }
  if (d.wrapping == source_document::XML) out += "</XML>\n";
  if (d.wrapping == source_document::XBRL) out += "</XBRL>\n";
  if (d.wrapping == source_document::PDF) out += "</PDF>\n";
  out += "</TEXT>\n</DOCUMENT>\n";
  return out;
}

// Numbers the documents from 1, as their sequence tags do, while the object's index starts at 0.
// An empty list gives a filing that is a header alone.
std::string filing(const std::string& header, const std::vector<source_document>& documents) {
  std::string out = "<SEC-DOCUMENT>0001445305-23-000004.txt : 20230110\n"
                    "<SEC-HEADER>0001445305-23-000004.hdr.sgml : 20230110\n"
                    "<ACCEPTANCE-DATETIME>20230110163024\n" +
                    header + "</SEC-HEADER>\n";
  int sequence = 1;
  for (const source_document& d : documents) out += document_block(sequence++, d);
  out += "</SEC-DOCUMENT>\n";
  return out;
}

// What the written document must be: text documents with CR LF line ends,
// binaries byte for byte.
std::string expected_output(const source_document& d) {
  std::string source = read_file(d.source);
  // Decoded binaries must not be touched by the line-end rule, since an added CR would damage
  // them.
  if (d.wrapping == source_document::UU || d.wrapping == source_document::PDF) return source;
  return crlf(with_line_end(source));
}

// Gives each test an empty folder named after it, so tests do not see each other's files.
class ea_object_test : public testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("ea_object_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    // Setting EA_KEEP in the environment leaves the folder behind, to look at the written
    // documents; the next run of that test empties it.
    if (!std::getenv("EA_KEEP")) fs::remove_all(folder);
  }
  // Replaces a file of the same name. Calls such as put(...).c_str() work because the returned
  // path lives until the end of the full expression, so the pointer must not be stored.
  fs::path put(const std::string& name, const std::string& text) {
    fs::path path = folder / name;
    write_file(path, text);
    return path;
  }
  // Reads by number and also expects success, so it is not for numbers out of range.
  static std::string property(const ea_object& object, int number) {
    char text[EA_PROPERTY_AREA];
    EXPECT_EQ(object.get_property(number, text), 0);
    return text;
  }
  fs::path folder;
};

// The same filing is read plain and inside a privacy-enhanced message, and both must give the same
// entries and the same bytes.
TEST_F(ea_object_test, EveryDocumentOfAFilingIsWrittenAsItsSource) {
  const std::vector<source_document> documents = filing_documents();
  struct wrapping_case {
    const char* name;
    std::string text;
  };
  const std::string plain = filing(company_header(), documents);
  // The privacy-enhanced form: message header lines, a blank line, the SGML
  // with dash-escaped lines, and the closing line.
  std::string escaped;
  std::istringstream lines(plain);
  // Only lines that begin with a dash get "- " in front; getline drops the line end, so it is
  // added again. Reading has to undo this exactly for the documents to match.
  for (std::string line; std::getline(lines, line);) escaped += (line.compare(0, 1, "-") == 0 ? "- " : "") + line + "\n";
  const std::string pem = "-----BEGIN PRIVACY-ENHANCED MESSAGE-----\n"
                          "Proc-Type: 2001,MIC-CLEAR\n"
                          "Originator-Name: webmaster@www.sec.gov\n"
                          "MIC-Info: RSA-MD5,RSA,\n AbCdEf==\n"
                          "\n" +
                          escaped + "-----END PRIVACY-ENHANCED MESSAGE-----\n";
  const wrapping_case cases[] = {{"plain.txt", plain}, {"wrapped.txt", pem}};
  for (const wrapping_case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for every case, since one object takes only one mapping.
    ea_object object;
    ASSERT_EQ(object.map_file(put(c.name, c.text).c_str(), 0), 0) << object.get_last_error_text();
    EXPECT_EQ(object.get_archive_kind(), 0);
    ASSERT_EQ(object.get_document_count(), static_cast<int>(documents.size()));
    for (int i = 0; i < object.get_document_count(); ++i) {
      const source_document& d = documents[static_cast<size_t>(i)];
      SCOPED_TRACE(d.file_name);
      ea_entry_s entry;
      ASSERT_EQ(object.get_document_entry(i, &entry), 0);
      EXPECT_STREQ(entry.file_name, d.file_name.c_str());
      EXPECT_STREQ(entry.document_type, d.type.c_str());
      EXPECT_STREQ(entry.description, d.description.c_str());
      // The sequence is kept as text: the document at index 0 reports "1".
      EXPECT_EQ(entry.sequence, std::to_string(i + 1));
      const fs::path out = folder / ("out_" + d.file_name);
      ASSERT_EQ(object.get_document(i, out.c_str()), 0) << object.get_last_error_text();
      // Compared inside EXPECT_TRUE so that a difference prints the path and not two whole
      // documents.
      EXPECT_TRUE(read_file(out) == expected_output(d)) << out;
    }
    ea_entry_s entry;
    // Seven documents have the indexes 0 to 6, so 7 is the first one outside.
    EXPECT_EQ(object.get_document_entry(7, &entry), ERROR_RANGE);
    EXPECT_EQ(object.get_document(-1, (folder / "x").c_str()), ERROR_RANGE);
  }
}

// Each property can be asked for by number or by name, with the same value. Properties whose line
// is absent from the header, such as the date of effectiveness, succeed with an empty text, so
// callers cannot take an empty value for an error. Repeated item lines come back as one text
// joined by "|".
TEST_F(ea_object_test, HeaderPropertiesByNumberAndName) {
  ea_object object;
  ASSERT_EQ(object.map_file(put("header.txt", filing(company_header(), {})).c_str(), 1), 0);
  const struct {
    int number;
    const char* name;
    const char* value;
  } cases[] = {
      {0, "accession_number", "0001445305-23-000004"},
      {1, "CONFORMED_FORM_TYPE", "8-K"},
      {2, "period_of_report", "20230109"},
      {3, "item_information",
       "Amendments to Articles of Incorporation or Bylaws|Change in Fiscal Year|Financial Statements and Exhibits"},
      {4, "date_as_of_filed", "20230110"},
      {5, "date_as_of_changed", "20230110"},
      {6, "date_of_effectiveness", ""},
      {9, "registrant_name", "Workiva Inc"},  // not the former name
      {10, "registrant_cik", "0001445305"},
      {11, "registrant_sic", "SERVICES-PREPACKAGED SOFTWARE [7372]"},
      {12, "irs_number", "472509828"},
      {13, "state_of_inc", "DE"},
      {14, "fye", "1231"},
      {15, "form_type", "8-K"},
      {16, "sec_act", "1934 Act"},
      {17, "sec_file_no", "001-36773"},
      {18, "b_street_1", "2900 UNIVERSITY BLVD"},
      {19, "b_street_2", ""},
      {20, "b_city", "AMES"},
      {23, "b_phone", "(888) 275-3125"},
      {24, "m_street_1", "2900 UNIVERSITY BLVD"},
      {28, "m_zip", "50010"},
      {29, "abs_asset_class", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(property(object, c.number), c.value);
    // Filled with junk to show that an empty value really overwrites the area.
    char text[EA_PROPERTY_AREA] = "junk";
    EXPECT_EQ(object.get_property(c.name, text), 0);
    EXPECT_STREQ(text, c.value);
  }
  char text[EA_PROPERTY_AREA] = "junk";
  EXPECT_EQ(object.get_property(30, text), ERROR_RANGE);
  // A number out of range also clears the area, so no earlier value is left to be mistaken for the
  // answer.
  EXPECT_STREQ(text, "");
  EXPECT_EQ(object.get_property(-2, text), ERROR_RANGE);
  EXPECT_LT(object.get_property("no_such_property", text), 0);
  // Header only: nothing indexed.
  EXPECT_EQ(object.get_document_count(), 0);
  EXPECT_EQ(object.get_document(0, (folder / "x").c_str()), ERROR_RANGE);
  // A second mapping is refused.
  EXPECT_EQ(object.map_file((folder / "header.txt").c_str(), 0), ERROR_CONDITION);
}

// The number is woven into every value, so a mix-up between owners shows. For 2 the CIK is
// "0001700002", ten digits; from 10 on it has eleven, which does not matter where only the count
// is checked.
std::string owner_block(int n) {
  const std::string k = std::to_string(n);
  return "REPORTING-OWNER:\n\n\tOWNER DATA:\n\t\tCOMPANY CONFORMED NAME:\t\t\tOwner Number " + k +
         "\n\t\tCENTRAL INDEX KEY:\t\t\t000170000" + k +
         "\n\n\tFILING VALUES:\n\t\tFORM TYPE:\t\t4\n\t\tSEC ACT:\t\t1934 Act\n\t\tSEC FILE NUMBER:\t001-9999" + k +
         "\n\n\tBUSINESS ADDRESS:\n\t\tSTREET 1:\t\t" + k + " OWNER ROAD\n\t\tCITY:\t\t\tAMES\n\t\tSTATE:\t\t\tIA\n" +
         "\t\tZIP:\t\t\t50010\n\t\tPHONE:\t\t\t515-555-000" + k + "\n\n\tMAIL ADDRESS:\n\t\tSTREET 1:\t\tPO BOX " + k +
         "\n\t\tCITY:\t\t\tDES MOINES\n\n";
}

// The owners come before the issuer, and only they have filing values. Company properties must
// therefore come from the last block and not from the first one met.
std::string section_16_header(int owners) {
  std::string header = "ACCESSION NUMBER:\t\t0001209191-23-002222\nCONFORMED SUBMISSION TYPE:\t4\n";
  for (int i = 1; i <= owners; ++i) header += owner_block(i);
  header += "ISSUER:\n\n\tCOMPANY DATA:\n\t\tCOMPANY CONFORMED NAME:\t\t\tWorkiva Inc\n"
            "\t\tCENTRAL INDEX KEY:\t\t\t0001445305\n"
            "\t\tSTANDARD INDUSTRIAL CLASSIFICATION:\tSERVICES-PREPACKAGED SOFTWARE [7372]\n"
            "\t\tIRS NUMBER:\t\t\t\t472509828\n\t\tSTATE OF INCORPORATION:\t\t\tDE\n"
            "\t\tFISCAL YEAR END:\t\t\t1231\n\n\tBUSINESS ADDRESS:\n\t\tSTREET 1:\t\t2900 UNIVERSITY BLVD\n"
            "\t\tBUSINESS PHONE:\t\t(888) 275-3125\n";
  return header;
}

// Owner blocks fill the owner list, while the issuer's block fills the numbered properties. Both
// use the same labels for name, CIK and addresses, so the section heading decides where a line
// goes.
TEST_F(ea_object_test, Section16OwnersAndTheIssuersCompanyData) {
  ea_object object;
  ASSERT_EQ(object.map_file(put("form4.txt", filing(section_16_header(2), {})).c_str(), 0), 0);
  ASSERT_EQ(object.get_owner_count(), 2);
  for (int i = 0; i < 2; ++i) {
    const ea_owner_s* owner = object.get_owner(i);
    // Stops the test here if there is no owner, because the lines below read through the pointer.
    ASSERT_NE(owner, nullptr);
    const std::string k = std::to_string(i + 1);
    EXPECT_EQ(std::string(owner->name), "Owner Number " + k);
    EXPECT_EQ(std::string(owner->cik), "000170000" + k);
    EXPECT_EQ(std::string(owner->b_street_1), k + " OWNER ROAD");
    EXPECT_EQ(std::string(owner->b_phone), "515-555-000" + k);
    EXPECT_EQ(std::string(owner->m_street_1), "PO BOX " + k);
    EXPECT_EQ(std::string(owner->m_city), "DES MOINES");
    // The owners' filing values are passed over.
    EXPECT_STREQ(owner->form_type, "");
    EXPECT_STREQ(owner->file_number, "");
  }
  // One past the last owner gives a null pointer, so a caller can loop until it meets one.
  EXPECT_EQ(object.get_owner(2), nullptr);
  EXPECT_EQ(property(object, 9), "Workiva Inc");
  EXPECT_EQ(property(object, 10), "0001445305");
  EXPECT_EQ(property(object, 12), "472509828");
  EXPECT_EQ(property(object, 14), "1231");
  EXPECT_EQ(property(object, 17), "");  // only the owners had filing values
  EXPECT_EQ(property(object, 18), "2900 UNIVERSITY BLVD");
  EXPECT_EQ(property(object, 23), "(888) 275-3125");

  // Eleven owners are still accepted. A twelfth makes the whole mapping fail as having no header,
  // although the closing header tag is there.
  ea_object eleven;
  EXPECT_EQ(eleven.map_file(put("eleven.txt", filing(section_16_header(11), {})).c_str(), 0), 0);
  EXPECT_EQ(eleven.get_owner_count(), 11);
  ea_object twelve;
  EXPECT_EQ(twelve.map_file(put("twelve.txt", filing(section_16_header(12), {})).c_str(), 0), EA_ERROR_NO_HEADER);
  EXPECT_STREQ(twelve.get_last_error_text(), "Not a valid archive (no header)");
}

// Shows which </TEXT> ends a document. With ten characters before it, as in "0123456789</TEXT>",
// it is text; with fewer it can close. It must also be followed by </DOCUMENT>, blank lines
// allowed, or it stays text. Without any closing tag, </DOCUMENT> ends the text. One dash and
// space are taken off a line's start, so "- - x" gives "- x" while "-x" is kept.
TEST_F(ea_object_test, DocumentEnds) {
  const std::string head = "<SEC-DOCUMENT>\n<SEC-HEADER>\nACCESSION NUMBER: 1\n</SEC-HEADER>\n";
  const std::string open = "<DOCUMENT>\n<TYPE>EX-99\n<FILENAME>a.txt\n<TEXT>\n";
  struct end_case {
    const char* name;
    std::string body;      // between <TEXT> and the document's end
    std::string written;   // what get_document writes
  };
  const end_case cases[] = {
      {"late close text stays text", "line one\n0123456789</TEXT>\nline two\n</TEXT>\n</DOCUMENT>\n",
       "line one\r\n0123456789</TEXT>\r\nline two\r\n"},
      {"close text within ten", "line one\n         </TEXT>\n\n</DOCUMENT>\n", "line one\r\n"},
      {"close text not followed by document", "a\n</TEXT>\nb\n</TEXT>\n</DOCUMENT>\n", "a\r\n</TEXT>\r\nb\r\n"},
      {"document without text close", "a\nb\n</DOCUMENT>\n", "a\r\nb\r\n"},
      {"close text and document on one line", "a\n</TEXT></DOCUMENT>\n", "a\r\n"},
      {"empty text", "</TEXT>\n</DOCUMENT>\n", ""},
      {"dash escape", "- -----BEGIN CERT\n- - x\n-x\n</TEXT>\n</DOCUMENT>\n", "-----BEGIN CERT\r\n- x\r\n-x\r\n"},
  };
  int n = 0;
  for (const end_case& c : cases) {
    SCOPED_TRACE(c.name);
    ea_object object;
    // A second document follows each case, because a wrongly placed end would also spoil the index
    // of what comes after it.
    const fs::path path = put("end" + std::to_string(n++) + ".txt",
                              head + open + c.body + open + "second\n</TEXT>\n</DOCUMENT>\n</SEC-DOCUMENT>\n");
    ASSERT_EQ(object.map_file(path.c_str(), 0), 0) << object.get_last_error_text();
    ASSERT_EQ(object.get_document_count(), 2);
    ASSERT_EQ(object.get_document(0, (folder / "out").c_str()), 0);
    EXPECT_EQ(read_file(folder / "out"), c.written);
    // Writes over the first result, so the comparison also shows that the old content is replaced
    // completely.
    ASSERT_EQ(object.get_document(1, (folder / "out").c_str()), 0);
    EXPECT_EQ(read_file(folder / "out"), "second\r\n");
  }
}

TEST_F(ea_object_test, FormatErrorsAndTheirTexts) {
  const std::string head = "<SEC-DOCUMENT>\n<SEC-HEADER>\nACCESSION NUMBER: 1\n</SEC-HEADER>\n";
  const std::string doc = "<DOCUMENT>\n<TYPE>X\n<FILENAME>a.txt\n<TEXT>\nbody\n</TEXT>\n</DOCUMENT>\n";
  const std::string long_line(100, 'x');
  struct error_case {
    const char* name;
    const char* file_name;
    std::string text;
    int map_result;
    std::string map_text;
    int documents;
  };
  const error_case cases[] = {
      {"no header end", "a.txt", "<SEC-DOCUMENT>\nACCESSION NUMBER: 1\n", EA_ERROR_NO_HEADER,
       "Not a valid archive (no header)", 0},
      {"junk between documents", "a.txt", head + doc + long_line + "\n" + doc, EA_ERROR_EXPECTED_DOCUMENT,
       "Expected <DOCUMENT> starting at 11 : " + std::string(61, 'x') + "...", 1},
      {"no text tag", "a.txt", head + doc + "<DOCUMENT>\n<TYPE>X\n", EA_ERROR_NO_TEXT, "", 1},
      {"end inside text", "a.txt", head + doc + "<DOCUMENT>\n<TEXT>\nbody\nmore\n", EA_ERROR_EOF_IN_TEXT,
       "EOF at 16", 1},
      {"rc extension reads a return copy", "a.RC", head + doc, EA_ERROR_EXPECTED_DELIMITER,
       "Expected delimiter at 0 : <SEC-DOCUMENT>", 0},
  };
  for (const error_case& c : cases) {
    SCOPED_TRACE(c.name);
    ea_object object;
    EXPECT_EQ(object.map_file(put(c.file_name, c.text).c_str(), 0), c.map_result);
    EXPECT_EQ(object.get_last_error_text(), c.map_text);
    // Documents indexed before the error stay available: one complete document precedes each fault
    // in the body.
    EXPECT_EQ(object.get_document_count(), c.documents);
    fs::remove(folder / c.file_name);
  }

  // Binary documents that cannot be decoded.
  const struct {
    const char* name;
    std::string document;
    int result;
  } decode_cases[] = {
      {"pdf without its tag", "<DOCUMENT>\n<FILENAME>a.pdf\n<TEXT>\nbegin 644 a.pdf\n#86)C\n`\nend\n</TEXT>\n</DOCUMENT>\n",
       EA_ERROR_PDF},
      {"broken uuencode", "<DOCUMENT>\n<FILENAME>a.jpg\n<TEXT>\nbegin 644 a.jpg\nM!!\n</TEXT>\n</DOCUMENT>\n",
       EA_ERROR_DECODE},
      {"no uuencode at all", "<DOCUMENT>\n<FILENAME>a.gif\n<TEXT>\n</TEXT>\n</DOCUMENT>\n", EA_ERROR_DECODE},
  };
  // Mapping succeeds for all of these, since the encoded text is only decoded when the document is
  // asked for. The error then belongs to that document and not to the filing.
  for (const auto& c : decode_cases) {
    SCOPED_TRACE(c.name);
    ea_object object;
    ASSERT_EQ(object.map_file(put("binary.txt", head + doc + c.document).c_str(), 0), 0);
    const fs::path out = folder / "binary.out";
    EXPECT_EQ(object.get_document(1, out.c_str()), c.result);
    EXPECT_STREQ(object.get_last_error_text(), "Document 1, starting at 14");
    // A failed document leaves no partly written file behind.
    EXPECT_FALSE(fs::exists(out));
    fs::remove(folder / "binary.txt");
  }
}

// A return copy has no SGML tags around its documents; parameter lines between two delimiter lines
// describe each one, and its text runs to the next delimiter or the end of the file. The first
// document here has all four parameters, the second only a file name and a type.
TEST_F(ea_object_test, ReturnCopies) {
  const std::string delimiter(50, '#');
  const std::string xsd = read_file(workiva / "wk-20230109.xsd");
  const std::string htm = with_line_end(read_file(workiva / "exhibit31abylawsofworkivai.htm"));
  const std::string body = delimiter + "\nDocument Number: 1\nFile Name: wk-20230109.xsd\nType: EX-101.SCH\n" +
                           "Description: XBRL TAXONOMY EXTENSION SCHEMA\n" + delimiter + "\n<XML>\n" + xsd +
                           "</XML>\n" + delimiter + "\nFile Name: exhibit31a.htm\nType: EX-3.1\n" + delimiter + "\n" +
                           htm;
  struct rc_case {
    const char* name;
    const char* file_name;
    std::string text;
    int result;
    const char* error_text;
    int documents;
  };
  const rc_case cases[] = {
      {"ends in text", "copy.txt", body, 0, "", 2},
      {"ends on its delimiter", "copy.txt", body + delimiter + "\n", ERROR_EOD, "", 2},
      {"blank lines before the delimiter", "copy.txt", "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n" + body, EA_ERROR_EXPECTED_DELIMITER,
       "Expected delimiter at 0 : ", 0},
      {"unknown parameter", "copy.rc", body + delimiter + "\nColour: red\n" + delimiter + "\n", EA_ERROR_INVALID_PARAMETER,
       "Invalid Parameter at ", 2},
  };
  for (const rc_case& c : cases) {
    SCOPED_TRACE(c.name);
    ea_object object;
    EXPECT_EQ(object.map_file(put(c.file_name, c.text).c_str(), 0), c.result);
    // Compares only as much as the case gives, so the line number after "Invalid Parameter at " is
    // left open, and an empty expected text checks nothing.
    EXPECT_EQ(std::string(object.get_last_error_text()).substr(0, std::strlen(c.error_text)), c.error_text);
    // The kind is 1 for the .txt names too, so the content is recognised even without the .rc
    // extension.
    EXPECT_EQ(object.get_archive_kind(), 1);
    ASSERT_EQ(object.get_document_count(), c.documents);
    if (c.documents == 2) {
      ea_entry_s entry;
      ASSERT_EQ(object.get_document_entry(0, &entry), 0);
      EXPECT_STREQ(entry.file_name, "wk-20230109.xsd");
      EXPECT_STREQ(entry.document_type, "EX-101.SCH");
      EXPECT_STREQ(entry.description, "XBRL TAXONOMY EXTENSION SCHEMA");
      ASSERT_EQ(object.get_document(0, (folder / "a.xsd").c_str()), 0);
      // The <XML> lines around the schema in the copy must be gone from the written file.
      EXPECT_TRUE(read_file(folder / "a.xsd") == crlf(xsd));
      ASSERT_EQ(object.get_document(1, (folder / "b.htm").c_str()), 0);
      EXPECT_TRUE(read_file(folder / "b.htm") == crlf(htm));
    }
    fs::remove(folder / c.file_name);
  }
}

}  // namespace

namespace {

// Damaged or extreme input must end in a result code, with no partial file, at whichever stage
// notices it: some cases fail while mapping, and the uuencoded one only when the document is
// written.
TEST_F(ea_object_test, BadInputFailsWithItsCode) {
  const std::string head = "<SEC-DOCUMENT>\n<SEC-HEADER>\nACCESSION NUMBER: 1\n</SEC-HEADER>\n";
  std::string junk(4096, '\0');
  // Gives the same bytes on every run. As 131 is odd, each stretch of 256 bytes holds every byte
  // value once, zero bytes and line ends included.
  for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 131 + 7) & 0xFF);
  const std::string long_line(10 * 1024 * 1024, 'y');
  struct bad_case {
    const char* name;
    std::string text;
    int map_result;
    int documents;
    int write_result;  // of the first document, when there is one
  };
  const bad_case cases[] = {
      {"binary junk", "<" + junk, EA_ERROR_NO_HEADER, 0, 0},
      {"a header without end", "<SEC-DOCUMENT>\n" + std::string(2000, 'h') + "\nCONFORMED SUBMISSION TYPE: 8-K\n",
       EA_ERROR_NO_HEADER, 0, 0},
      {"a 10 MB line", head + "<DOCUMENT>\n<FILENAME>a.txt\n<TEXT>\n" + long_line + "\n</TEXT>\n</DOCUMENT>\n", 0, 1, 0},
      {"uuencode without end", head + "<DOCUMENT>\n<FILENAME>a.gif\n<TEXT>\nbegin 644 a.gif\n" +
                                   std::string(20000, 'M') + "\n</TEXT>\n</DOCUMENT>\n",
       0, 1, EA_ERROR_DECODE},
      {"a truncated document", head + "<DOCUMENT>\n<FILENAME>a.jpg\n<TEXT>\nbegin 644 a.jpg\nM_]C_X``0", EA_ERROR_EOF_IN_TEXT,
       0, 0},
  };
  int n = 0;
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.name);
    ea_object object;
    EXPECT_EQ(object.map_file(put("bad" + std::to_string(n++) + ".txt", c.text).c_str(), 0), c.map_result);
    ASSERT_EQ(object.get_document_count(), c.documents);
    // With nothing indexed there is no document to write.
    if (c.documents == 0) continue;
    const fs::path out = folder / "bad.out";
    EXPECT_EQ(object.get_document(0, out.c_str()), c.write_result);
    if (c.write_result == 0) {
      // The long line comes through uncut: its full length plus two for the CR LF.
      EXPECT_EQ(fs::file_size(out), long_line.size() + 2);
    } else {
      EXPECT_FALSE(fs::exists(out));
    }
    // Removes the result so that the next round's check for a missing file is not answered by this
    // one.
    fs::remove(out);
  }
}

}  // namespace

namespace {

// The XML wrappers of documents written one after another by one object,
// a long text before short ones: each is cut from its own text only, and
// nothing of an earlier document is left in a later one.
TEST_F(ea_object_test, XmlWrappersAreCutFromEachDocumentsOwnText) {
  struct wrapper_case {
    const char* file_name;
    std::string body;     // between <TEXT> and </TEXT>
    std::string written;  // what get_document writes
  };
  // Far longer than the texts after it, so that anything kept from this document would show in the
  // short ones.
  const std::string long_text(300000, 'x');
  // The opening tag is cut only at the very start of the text, and the closing one only if it
  // matches an opening that was cut. So "<XML>" with "</XBRL>" loses just its first line, a
  // closing tag alone stays, and a space before the opening tag keeps both. A file named .htm
  // keeps its tags.
  const wrapper_case cases[] = {
      {"long.xml", "<XML>\n" + long_text + "\n</XML>\n", long_text + "\r\n"},
      {"both.xml", "<XML>\n<a/>\n</XML>\n", "<a/>\r\n"},
      {"schema.xsd", "<XBRL>\n<s/>\n</XBRL>\n", "<s/>\r\n"},
      {"open_only.xml", "<XML>\n<a>one</a>\n", "<a>one</a>\r\n"},
      {"close_only.xml", "<a>one</a>\n</XML>\n", "<a>one</a>\r\n</XML>\r\n"},
      {"empty_wrapper.xml", "<XML>\n</XML>\n", ""},
      {"one_line.xml", "<XML></XML>\n", ""},
      {"short.xml", "<XML>\n", "<XML>\r\n"},  // under ten characters: kept
      {"mixed.xml", "<XML>\n<a/>\n</XBRL>\n", "<a/>\r\n</XBRL>\r\n"},
      {"indented.xml", " <XML>\n<a/>\n</XML>\n", " <XML>\r\n<a/>\r\n</XML>\r\n"},
      {"plain.htm", "<XML>\n<p>\n</XML>\n", "<XML>\r\n<p>\r\n</XML>\r\n"},
  };
  std::string text = "<SEC-DOCUMENT>\n<SEC-HEADER>\nACCESSION NUMBER: 1\n</SEC-HEADER>\n";
  for (const wrapper_case& c : cases)
    text += std::string("<DOCUMENT>\n<TYPE>EX-101.INS\n<FILENAME>") + c.file_name + "\n<TEXT>\n" + c.body +
            "</TEXT>\n</DOCUMENT>\n";
  text += "</SEC-DOCUMENT>\n";
  // One object writes all the documents in turn; a new one per document could not show a leftover.
  ea_object object;
  ASSERT_EQ(object.map_file(put("wrappers.txt", text).c_str(), 0), 0) << object.get_last_error_text();
  ASSERT_EQ(object.get_document_count(), static_cast<int>(std::size(cases)));
  for (int i = 0; i < object.get_document_count(); ++i) {
    const wrapper_case& c = cases[i];
    SCOPED_TRACE(c.file_name);
    const fs::path out = folder / c.file_name;
    ASSERT_EQ(object.get_document(i, out.c_str()), 0) << object.get_last_error_text();
    // Prints at most the first 64 characters on a failure, since one of the texts has 300,000.
    EXPECT_TRUE(read_file(out) == c.written) << read_file(out).substr(0, 64);
  }
}

// A document written to a new name is left to the kernel to write back; one
// written over a file is saved as every file is, flushed with its folder.
TEST_F(ea_object_test, DocumentsAreFlushedOnlyWhenTheyReplaceAFile) {
  // One text and one uuencoded document, so that both ways of producing a file are checked for
  // their flushes.
  const std::string text = "<SEC-DOCUMENT>\n<SEC-HEADER>\nACCESSION NUMBER: 1\n</SEC-HEADER>\n"
                           "<DOCUMENT>\n<TYPE>EX-99\n<FILENAME>a.txt\n<TEXT>\nnew text\n</TEXT>\n</DOCUMENT>\n"
                           "<DOCUMENT>\n<TYPE>GRAPHIC\n<FILENAME>logo_plain.jpg\n<TEXT>\n" +
                           read_file(data_root / "edgar" / "archives" / "logo_plain.jpg.uu") +
                           "</TEXT>\n</DOCUMENT>\n</SEC-DOCUMENT>\n";
  ea_object object;
  ASSERT_EQ(object.map_file(put("flushes.txt", text).c_str(), 0), 0) << object.get_last_error_text();
  const std::string jpeg = read_file(data_root / "edgar" / "logo_plain.jpg");
  struct flush_case {
    int document;
    const char* name;
    bool replaces;
    unsigned flushes;
    std::string written;
  } cases[] = {
      {0, "new.txt", false, 0, "new text\r\n"},
      {0, "old.txt", true, 2, "new text\r\n"},
      {1, "new.jpg", false, 0, jpeg},
      {1, "old.jpg", true, 2, jpeg},
  };
  for (const flush_case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = folder / c.name;
    // Creating the file first is what turns this round into a replacement.
    if (c.replaces) put(c.name, "old text");
    // The counter keeps running across saves, so only the difference around this one call means
    // anything.
    const unsigned before = platform::save_flushes_made();
    ASSERT_EQ(object.get_document(c.document, out.c_str()), 0) << object.get_last_error_text();
    EXPECT_EQ(platform::save_flushes_made() - before, c.flushes);
    EXPECT_TRUE(read_file(out) == c.written);
  }
}

}  // namespace

namespace {

// A filing read from its file's window rather than from a copy in memory
// (as a filing too large for one is read): its lines come a run at a time,
// runs end inside documents (the PDF's 1,600 lines), and a line too long for
// the window (600,000 characters) is read whole by itself; every document
// is written as the same filing held in memory writes it.
TEST_F(ea_object_test, AFilingReadFromItsFileWindowOrImageWritesTheSameDocuments) {
  std::vector<source_document> documents = filing_documents();
  const std::string long_line(600000, 'w');
  // Stored as a file because expected_output reads the document's source again for the comparison.
  const fs::path long_source = put("long_line.htm", "<p>" + long_line + "</p>\nend\n");
  documents.push_back({"EX-99", "long_line.htm", "", long_source, source_document::PLAIN});
  const fs::path path = put("window.txt", filing(company_header(), documents));
  // From memory, from windows of the file, and from the file's image (the
  // reading of a filing too large to be copied into memory).
  const char* const readings[] = {"from memory", "from the file's window", "from the file's image"};
  std::vector<std::string> written[3];
  for (int reading = 0; reading < 3; ++reading) {
    SCOPED_TRACE(readings[reading]);
    // These two settings choose the reading for round 0, 1 or 2. The first rules out the copy in
    // memory from round 1 on; the second is the size from which the file's image is used, 1 byte
    // in round 2 and the largest possible number before, which no file reaches.
    md_detail::force_no_memory_image(reading > 0);
    md_detail::force_file_image_from(reading == 2 ? 1 : ~uint64_t{0});
    ea_object object;
    const int mapped = object.map_file(path.c_str(), 0);
    // Reset before the result is checked: a failing ASSERT leaves the test at once, and the forced
    // reading would then carry over into later tests.
    md_detail::force_no_memory_image(-1);
    md_detail::force_file_image_from(0);
    ASSERT_EQ(mapped, 0) << object.get_last_error_text();
    ASSERT_EQ(object.get_document_count(), static_cast<int>(documents.size()));
    for (int i = 0; i < object.get_document_count(); ++i) {
      // The round is part of the name, so every document is written to a new file and no reading
      // can pass on the strength of another's output.
      const fs::path out = folder / ("window_" + std::to_string(reading) + "_" + std::to_string(i));
      ASSERT_EQ(object.get_document(i, out.c_str()), 0) << object.get_last_error_text();
      written[reading].push_back(read_file(out));
      EXPECT_TRUE(written[reading].back() == expected_output(documents[static_cast<size_t>(i)])) << i;
    }
  }
  // The three readings are also compared with each other, which covers the number and order of the
  // documents as well as their bytes.
  EXPECT_TRUE(written[0] == written[1]);
  EXPECT_TRUE(written[0] == written[2]);
}

}  // namespace
