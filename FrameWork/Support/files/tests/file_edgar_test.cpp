// The EDGAR rules: file names in both modes and hyperlinks into the SEC
// archive, each a table of cases with the message and level expected.
#include "FrameWork/Support/files/file_edgar.h"

#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"

namespace {

// Both modes refuse an unlisted extension, a first character that is no letter or number, a blank
// and a name over 32 characters. Strict mode adds the limits on capitals, a leading digit and
// repeated periods, underbars or dashes, so those rows have an empty loose message. "report.HTM"
// shows the extension being matched without regard to case: loose mode passes it, and strict mode
// objects to the capitals, not to the extension.
TEST(EdgarFileName, RulesInBothModes) {
  struct name_case {
    const char* name;
    const char* loose;   // message when not strict, "" for a pass
    const char* strict;  // message when strict
  } cases[] = {
      {"d10k.htm", "", ""},
      {"my_file2.htm", "", ""},
      {"10-k.htm", "", "must start with a lower case letter"},
      {"ex-K.htm", "", "must not contain uppercase letters"},
      {"a.b.htm", "", "can only contain one period including extension"},
      {"my_file_2.htm", "", "can only contain one underbar"},
      {"a-b-c.htm", "", "can only contain one dash"},
      {"report.doc", "must have a 'htm', 'txt', 'pdf', 'xml', 'jpg', 'gif', 'fil', or 'xsd' extension",
       "must have a 'htm', 'txt', 'pdf', 'xml', 'jpg', 'gif', 'fil', or 'xsd' extension"},
      {"report", "must have a 'htm', 'txt', 'pdf', 'xml', 'jpg', 'gif', 'fil', or 'xsd' extension",
       "must have a 'htm', 'txt', 'pdf', 'xml', 'jpg', 'gif', 'fil', or 'xsd' extension"},
      {"report.HTM", "", "must not contain uppercase letters"},
      {"my file.htm", "cannot contain character ' ' (Character Code 32)",
       "cannot contain character ' ' (Character Code 32)"},
      {"_a.htm", "must start with a letter or number", "must start with a letter or number"},
      // 33 characters: the length rule comes before the character rules.
      {"A b c d e f g h i j k l m nn.docx", "must be 32 characters or less", "must be 32 characters or less"},
      {"abcdefghijklmnopqrstuvwxyz12.htm", "", ""},  // 32
  };
  for (const auto& c : cases) {
    for (int strict : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (strict ? " strict" : " loose"));
      const char* expected = strict ? c.strict : c.loose;
      // The buffer starts as "old", so a passing call has to empty it; a message left over from
      // before would fail the comparison.
      char message[file::EDGAR_MESSAGE_SIZE] = "old";
      // The expected code follows from the expected text: an empty string means 0, anything else
      // ERROR_SYNTAX.
      EXPECT_EQ(file::check_edgar_file_name(c.name, message, strict), *expected ? ERROR_SYNTAX : 0);
      EXPECT_STREQ(message, expected);
    }
  }
  // The message buffer may be null; the verdict then comes back through the return value alone.
  EXPECT_EQ(file::check_edgar_file_name("d1.htm", nullptr, 1), 0);
  EXPECT_EQ(file::check_edgar_file_name("d 1.htm", nullptr, 1), ERROR_SYNTAX);
}

// An archive name is ten digits, two digits and six digits joined by dashes, then ".txt" in either
// case. Dropping the dashes, shortening the last group to five digits or putting a letter among
// the digits makes it an ordinary name.
TEST(EdgarFileName, ArchiveNames) {
  struct archive_case {
    const char* name;
    int archive;
  } cases[] = {
      {"0001234567-24-000012.txt", 1}, {"0001234567-24-000012.TXT", 1}, {"000123456724000012.txt", 0},
      {"0001234567-24-00001.txt", 0},  {"0001234567-24-000012.htm", 0}, {"000123456a-24-000012.txt", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(file::is_edgar_archive(c.name), c.archive) << c.name;
}

// In these rows level 3 is a remark that leaves the result 0, while levels 4 and 5 come with
// ERROR_SYNTAX. Scheme, host and path are judged before the file name: the example.com row also
// has a short folder number, yet the host is what gets reported.
TEST(EdgarUrl, ReferencesIntoTheArchive) {
  // This prefix is 67 characters long. Messages quote at most 60 characters of an address and then
  // "...", so the quoted part ends 12 digits into the last folder name, whatever file follows. The
  // incomplete address has 50 characters and is quoted whole.
  const std::string folder = "https://www.sec.gov/Archives/edgar/data/1234567/000123456724000012/";
  const std::string long_ref =
      "https://www.sec.gov/Archives/edgar/data/1234567/000123456724000012/0001234567-24-000012-index.html";
  struct url_case {
    std::string url;
    int result;
    int level;
    std::string message;
  } cases[] = {
      {"report.htm", 0, 0, ""},
      {folder + "d1.htm", 0, 0, ""},
      {"http://WWW.SEC.GOV/Archives/edgar/data/1234567/000123456724000012/d1.pdf", 0, 0, ""},
      {long_ref, 0, 3, "URL is linking to index page ('" + long_ref.substr(0, 60) + "...')"},
      {folder + "000123456724000012.txt", 0, 3,
       "URL is linking to composite archive ('" + (folder + "000123456724000012.txt").substr(0, 60) + "...')"},
      {folder + "0001234567-24-000012.txt", 0, 3,
       "URL is an archive. This should only be used for legacy ASCII only archives. ('0001234567-24-000012.txt')"},
      {"https://www.sec.gov/Archives/edgar/data/123/d1.htm", ERROR_SYNTAX, 4,
       "URL appears to be incomplete ('https://www.sec.gov/Archives/edgar/data/123/d1.htm')"},
      {"https://www.sec.gov/ix?doc=/Archives/edgar/data/1234567/000123456724000012/d1.htm", 0, 0, ""},
      {"ftp://www.sec.gov/Archives/edgar/data/1/2/d1.htm", ERROR_SYNTAX, 5,
       "External reference scheme must be HTTP or HTTPS ('ftp:')"},
      {"https://example.com/Archives/edgar/data/1/2/d1.htm", ERROR_SYNTAX, 5,
       "External reference must be to 'www.sec.gov' ('example.com')"},
      {"https://www.sec.gov/cgi-bin/browse", ERROR_SYNTAX, 5,
       "External references to URIs other than 'Archives/edgar/data/' not allowed ('cgi-bin/browse')"},
      {folder + "d1.HTM", 0, 3,
       "Link references an incorrect file type ('" + (folder + "d1.HTM").substr(0, 60) + "...')"},
      {folder + "my file.htm", ERROR_SYNTAX, 5, "URL has a noncompliant filename ('my file.htm')"},
      {folder, 0, 3, "Link references an incorrect file type ('" + folder.substr(0, 60) + "...')"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    char message[file::EDGAR_MESSAGE_SIZE] = "old";
    // Starting at -1 proves that the level is written on a pass too, where 0 is expected.
    int level = -1;
    EXPECT_EQ(file::check_edgar_url(c.url.c_str(), message, &level), c.result);
    EXPECT_EQ(level, c.level);
    EXPECT_EQ(std::string(message), c.message);
  }
}

TEST(EdgarUrl, HostIsASetting) {
  file::set_edgar_public_host("edgar.test");
  int level = 0;
  EXPECT_EQ(file::check_edgar_url("https://edgar.test/Archives/edgar/data/1/000123456724000012/d1.htm", nullptr,
                                  &level),
            0);
  EXPECT_EQ(file::check_edgar_url("https://www.sec.gov/Archives/edgar/data/1/000123456724000012/d1.htm", nullptr,
                                  &level),
            ERROR_SYNTAX);
  file::set_edgar_public_host(nullptr);
  EXPECT_STREQ(file::get_edgar_public_host(), "www.sec.gov");
}

}  // namespace
