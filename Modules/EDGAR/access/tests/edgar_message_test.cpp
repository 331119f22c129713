// The notice reader: each fixture notice read into its result, header facts,
// parties, items, series and annotated entries; the line classifier; and
// notices that end early or hold too much.
#include "Modules/EDGAR/access/edgar_message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"

namespace {

// The macro is wrapped in std::string so that + joins text instead of adding pointers. Callers
// pass the returned temporary's c_str() straight into the load call, so that pointer is good only
// until the end of that statement; the checks afterwards read what the message itself holds.
std::string notice_text(const char* name) {
  return test_files::read_file(std::string(EDGAR_NOTICE_DATA) + "/" + name);
}

// The error table is static to edgar_message, so it is loaded once for the suite and shared by its
// tests, while each test builds its own message objects. A test of definitions that skipped this
// fixture would depend on some other test having loaded the table.
class EdgarMessage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(edgar_message::load_error_table(EDGAR_MESSAGE_TABLE), 0); }
};

// et_sx counts rows from zero, so a title in row 0 and a header in row 1 put the first data row at
// 2. The value is set by the table load in SetUpTestSuite; no message needs to exist.
TEST_F(EdgarMessage, ErrorTableFindsItsFirstDataRow) {
  // Row 0 is the title, row 1 the header with "Form Type".
  EXPECT_EQ(edgar_message::et_sx, 2);
}

// Runs one load per fixture and compares the return code separately from result_code, since the
// two can differ in kind: a suspended filing is still a notice read without error and returns 0.
// Only the notice with no outcome returns ERROR_SYNTAX, and even then its form type "10-K" has
// been kept.
TEST_F(EdgarMessage, ResultsAndHeaderOfEachFixture) {
  const struct {
    const char* file;
    int rc;
    int result;
    const char* form;
    int documents;
    const char* accepted;
    int test, confirming;
  } cases[] = {
      {"test_suspended.txt", 0, EM_RESULT_TEST_SUSPENDED, "8-K", 1, "", 1, 0},
      {"test_accepted.txt", 0, EM_RESULT_TEST_ACCEPTED, "SC 13D", 2, "10-Jan-2027 12:01", 1, 0},
      // One XBRL_ERROR entry turns an accepted TEST filing into result 3; the
      // later line beginning "ACCEPTED DATE:" sets nothing.
      {"test_accepted_xbrl.txt", 0, EM_RESULT_TEST_XBRL_ERRORS, "10-K", 3, "05-Jan-2027 16:22", 1, 0},
      // Suspended stays suspended, XBRL entry or not.
      {"live_suspended.txt", 0, EM_RESULT_LIVE_SUSPENDED, "4", 1, "", 0, 1},
      {"live_accepted_series.txt", 0, EM_RESULT_LIVE_ACCEPTED, "485BPOS", 2, "08-Jan-2027 11:02", 0, 0},
      {"live_accepted_xbrl.txt", 0, EM_RESULT_LIVE_XBRL_ERRORS, "10-Q", 4, "11-Jan-2027 09:16", 0, 0},
      {"no_outcome.txt", ERROR_SYNTAX, EM_RESULT_UNKNOWN, "10-K", 0, "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // A fresh message for each case, so that a flag or date left from the previous notice cannot
    // satisfy a check.
    edgar_message m;
    EXPECT_EQ(m.load_message_from_string(notice_text(c.file).c_str()), c.rc);
    EXPECT_EQ(m.result_code, c.result);
    EXPECT_STREQ(m.form_type, c.form);
    EXPECT_EQ(m.number_of_documents, c.documents);
    // A notice without an acceptance date must give an empty string; EXPECT_STREQ tells "" from a
    // null pointer, so null would fail here.
    EXPECT_STREQ(m.accepted_date, c.accepted);
    EXPECT_EQ(m.test_flag, c.test);
    EXPECT_EQ(m.confirming_copy, c.confirming);
  }
}

// Three notices cover the kinds of party, because no single one is used for them all. The size
// checks are ASSERTs since the lines after them index the lists.
TEST_F(EdgarMessage, PartiesFileNumbersAndItems) {
  edgar_message m;
  ASSERT_EQ(m.load_message_from_string(notice_text("test_accepted_xbrl.txt").c_str()), 0);
  EXPECT_STREQ(m.accession_number, "0001234567-27-000001");
  EXPECT_STREQ(m.company_name, "ACME WIDGETS INC");
  EXPECT_STREQ(m.received_date, "05-Jan-2027 16:21");
  EXPECT_STREQ(m.filing_date, "05-Jan-2027");
  // The header joins file numbers with a blank, while the registrant's own list below joins the
  // same two numbers with a comma and a blank.
  EXPECT_STREQ(m.file_numbers, "001-12345 333-98765");
  ASSERT_EQ(m.registrants.size(), 1u);
  EXPECT_STREQ(m.registrants[0].cik, "0001234567");
  EXPECT_STREQ(m.registrants[0].form_type, "10-K");
  EXPECT_STREQ(m.registrants[0].file_numbers, "001-12345, 333-98765");
  // The registrant's list ended at "ITEM(S):", which opened the items.
  ASSERT_EQ(m.items.size(), 3u);
  EXPECT_STREQ(m.items[0].code, "2.02");
  EXPECT_STREQ(m.items[0].description, "Results of Operations and Financial Condition");
  EXPECT_STREQ(m.items[1].description, "Financial Statements and Exhibits");
  EXPECT_STREQ(m.items[2].code, "7.77");
  // An item can come without a description: 7.77 is still recorded, with empty text, so the count
  // stays at three.
  EXPECT_STREQ(m.items[2].description, "");

  edgar_message owners;
  ASSERT_EQ(owners.load_message_from_string(notice_text("live_suspended.txt").c_str()), 0);
  ASSERT_EQ(owners.reporting_owners.size(), 2u);
  EXPECT_STREQ(owners.reporting_owners[0].name, "SMITH JOHN Q");
  EXPECT_STREQ(owners.reporting_owners[0].file_numbers, "001-55555");
  EXPECT_STREQ(owners.reporting_owners[1].cik, "0009876544");
  // The second owner has no file number and must not take over 001-55555 from the owner before it.
  EXPECT_STREQ(owners.reporting_owners[1].file_numbers, "");
  EXPECT_STREQ(owners.issuer_cik, "0001234567");
  EXPECT_STREQ(owners.issuer_name, "ACME WIDGETS INC");

  edgar_message subjects;
  ASSERT_EQ(subjects.load_message_from_string(notice_text("test_accepted.txt").c_str()), 0);
  ASSERT_EQ(subjects.subject_companies.size(), 1u);
  // The reader keeps the raw characters & < >; turning them into entities is left to the HTML
  // page.
  EXPECT_STREQ(subjects.subject_companies[0].name, "BETA HOLDINGS & SONS <CORP>");
  EXPECT_STREQ(subjects.filed_by_cik, "0001234567");
  EXPECT_STREQ(subjects.filed_by_name, "ACME WIDGETS INC");
}

// The list is flat, one record per class, with the series id and name repeated in each. Two
// classes of S000012345 and one of a new series therefore give three records, and EM_SERIES_OPENS
// marks where a series starts.
TEST_F(EdgarMessage, SeriesAndClasses) {
  edgar_message m;
  ASSERT_EQ(m.load_message_from_string(notice_text("live_accepted_series.txt").c_str()), 0);
  ASSERT_EQ(m.series.size(), 3u);
  const struct {
    uint32_t flags;
    const char *series_id, *series_name, *class_id, *class_name, *ticker;
  } want[] = {
      {EM_GROUP_EXISTING | EM_SERIES_OPENS, "S000012345", "Acme Growth Fund", "C000011111", "Class A", "ACGAX"},
      // The second class of the same series: no opening flag, name and ticker its own.
      {EM_GROUP_EXISTING, "S000012345", "Acme Growth Fund", "C000011112", "Class I", ""},
      {EM_GROUP_NEW | EM_SERIES_OPENS, "[NEW ID]", "Acme Income Fund", "[NEW ID]", "Class R", ""},
  };
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The flags are compared whole, so an opening flag wrongly set on the second class fails as
    // surely as one missing from the first.
    EXPECT_EQ(m.series[i].flags, want[i].flags);
    EXPECT_STREQ(m.series[i].series_id, want[i].series_id);
    EXPECT_STREQ(m.series[i].series_name, want[i].series_name);
    EXPECT_STREQ(m.series[i].class_id, want[i].class_id);
    EXPECT_STREQ(m.series[i].class_name, want[i].class_name);
    EXPECT_STREQ(m.series[i].ticker, want[i].ticker);
  }
  EXPECT_STREQ(m.filed_by_name, "ACME FUNDS TRUST");
}

// Each case picks one entry by its position in the notice and checks all its parts. XBRL entries
// share the edgar_code "XBRL_ERROR" and differ by xbrl_code, which is what the expected
// definitions vary with; other entries have an empty xbrl_code. A missing line number reads as 0.
TEST_F(EdgarMessage, ErrorsAndWarningsWithTheirDefinitions) {
  const struct {
    const char* file;
    size_t index;
    uint32_t flags;
    const char* edgar_code;
    const char* xbrl_code;
    const char* element;
    const char* file_name;
    int line;
    const char* definition;  // null: none
  } cases[] = {
      {"test_accepted_xbrl.txt", 0, EM_ERROR | EM_KIND_XBRL, "XBRL_ERROR", "EFM.6.5.20", "\"us-gaap:Revenues\"",
       "acme-20261231.xml", 12,
       "EFM Definition: Element names used in facts must be defined in the discoverable taxonomy set.\r\r"
       "EFM Solution: Use an element of the taxonomy or define an extension element.\r\r"
       "Penmarq Resolution: Check the element name against the taxonomy in the tagging view."},
      // ERR/MSG without LOC, then WRN: two records; the blank became '_'.
      {"test_accepted_xbrl.txt", 1, EM_WARNING, "DOCUMENT_COUNT", "", "", "", 7,
       "Penmarq Resolution: Check the documents list of the project."},
      {"live_suspended.txt", 0, EM_ERROR, "INVALID_CIK", "", "", "", 3,
       "EFM Definition: The filer CIK must be an active CIK.\r\rEFM Solution: Check the CIK on the filer tab.\r\r"
       "Penmarq Resolution: Confirm the CIK with EDGAR company search."},
      {"live_suspended.txt", 1, EM_ERROR | EM_KIND_XBRL, "XBRL_ERROR", "xbrl.5.2.5.2", "", "acme-cal.xml", 40,
       "EFM Definition: A calculation arc must link items of compatible types.\r\r"
       "Penmarq Resolution: Correct the calculation linkbase."},
      // An XBRL entry whose second word is no bracketed code: no code, no definition.
      {"live_suspended.txt", 2, EM_ERROR | EM_KIND_XBRL, "XBRL_ERROR", "", "", "", 0, nullptr},
      // Wildcard pattern, form list "8-K".
      {"test_suspended.txt", 0, EM_ERROR, "MISSING_ITEM", "", "", "", 0,
       "EFM Definition: A Form 8-K must name at least one item.\r\rPenmarq Resolution: Add the items on the cover tab."},
      // A label name with the word after it; form list "10-K,10-Q".
      {"live_accepted_xbrl.txt", 0, EM_ERROR | EM_KIND_XBRL, "XBRL_ERROR", "EFM.6.10.6", "\"Total_revenues\"",
       "acme-20270331_lab.xml", 88,
       "EFM Definition: Labels of an element must be unique per role and language.\r\r"
       "Penmarq Resolution: Rename one of the duplicate labels."},
      // A code the table does not hold: no definition.
      {"live_accepted_xbrl.txt", 1, EM_ERROR | EM_KIND_XBRL, "XBRL_ERROR", "EFM.9.9.9", "", "", 0, nullptr},
      {"live_accepted_xbrl.txt", 2, EM_ERROR | EM_KIND_XBRL, "XBRL_ERROR", "EFM.6.5.20",
       "\"acme:VeryLongExtensionElementNameForTestingTrailOff\"", "acme.xsd", 5, "EFM Definition: Element names"},
  };
  for (const auto& c : cases) {
    // The index is part of the trace because several cases use the same file.
    SCOPED_TRACE(std::string(c.file) + " #" + std::to_string(c.index));
    edgar_message m;
    m.load_message_from_string(notice_text(c.file).c_str());
    // Guards the index below. A failed ASSERT leaves the whole test, so the cases after it do not
    // run.
    ASSERT_GT(m.messages.size(), c.index);
    const em_error_s& e = m.messages[c.index];
    EXPECT_EQ(e.flags, c.flags);
    EXPECT_STREQ(e.edgar_code, c.edgar_code);
    EXPECT_STREQ(e.xbrl_code, c.xbrl_code);
    EXPECT_STREQ(e.element, c.element);
    EXPECT_STREQ(e.file_name, c.file_name);
    EXPECT_EQ(e.line_number, c.line);
    // No definition is a null pointer, not an empty string, and building a std::string from null
    // is undefined, hence the separate branch.
    if (!c.definition) {
      EXPECT_EQ(e.definition, nullptr);
    } else {
      ASSERT_NE(e.definition, nullptr);
      // rfind with position 0 can match only at the start, so this is a prefix test. The last case
      // gives just "EFM Definition: Element names" and passes whatever follows; the text is
      // printed on failure.
      EXPECT_EQ(std::string(e.definition).rfind(c.definition, 0), 0u) << e.definition;
    }
  }
  edgar_message joined;
  joined.load_message_from_string(notice_text("live_suspended.txt").c_str());
  // Exact here, where the loop above only needs the index to exist: an extra or a split entry
  // would show up in this count.
  ASSERT_EQ(joined.messages.size(), 3u);
  EXPECT_STREQ(joined.messages[0].message, "The CIK 0009876544 is not valid for this filing.");
}

TEST_F(EdgarMessage, LineClassifier) {
  const struct {
    const char* line;
    int type;
  } cases[] = {
      {"  file number(s):  ", 0x20000},
      {"The password for login CIK 123 expires", 0x30000},
      {"REGISTRANT(S):", 0x40000},
      {"Reporting Owner(s):", 0x50000},
      {"ISSUER:", 0x60000},
      {"FILED BY:", 0xC0000},
      {"SUBJECT COMPANY(S):", 0x70000},
      {"SERIES AND CLASSES (CONTRACTS) SUMMARY:", 0x80000},
      {"ITEM(S):", 0x90000},
      {"  ----- NOTICE -----  ", 0xB0000},
      {"company: ACME", 1},
      {"FORM TYPE: 10-K", 2},
      {"RECEIVED DATE: x", 3},
      {"FILING DATE: x", 4},
      {"TEST FILING: NO", 5},
      {"REGISTRANT(S): x", 7},
      {"ERR: X", 8},
      {"WRN: X", 9},
      {"MSG: X", 10},
      {"LOC: X", 11},
      {"ACCESSION NUMBER: 1", 0x10006},
      {"The submission contained the following warnings:", 0xA000C},
      {"THE SUBMISSION COULD CONTAIN ADDITIONAL ERRORS.", 0xA000D},
      {"FORM  TYPE:", 2},
      {"FORMTYPE: x", 0},
      {"NUMBER OF DOCUMENTS: 3", 0},
      {"", 0},
  };
  // The line is added to the failure text since this loop has no SCOPED_TRACE.
  for (const auto& c : cases) EXPECT_EQ(edgar_message::get_boundary_type(c.line), c.type) << c.line;
}

// The caller supplies the buffer and its size. The longer text, for result 3, is 99 characters
// plus the terminator, so 160 bytes hold it uncut.
TEST_F(EdgarMessage, ResultStrings) {
  char text[160];
  ASSERT_EQ(edgar_message::get_result_string(4, text, sizeof text), 0);
  EXPECT_STREQ(text, "The LIVE submission has been SUSPENDED");
  ASSERT_EQ(edgar_message::get_result_string(3, text, sizeof text), 0);
  EXPECT_STREQ(text, "The TEST submission has been ACCEPTED -- THE XBRL COMPONENT CONTAINED ERRORS AND WILL BE TRUNCATED.");
}

// Uses broken input built in memory, so no large fixtures are needed. The first part expects
// ERROR_SYNTAX from notices whose accession number is never reached; the second expects a very
// long but well-formed notice to load in full.
TEST_F(EdgarMessage, NoticesThatEndEarlyOrHoldTooMuch) {
  const std::string good = notice_text("test_accepted.txt");
  // A line past the limit ends the reading before the accession number.
  std::string long_line = good;
  // The long line brings its own line end, so "ACCESSION" still starts a line of its own. A reader
  // that merely skipped the long line would find the number and return 0, failing the case. The
  // fixture must contain the word, as insert throws when find returns npos.
  long_line.insert(long_line.find("ACCESSION"), std::string(2 * 1024 * 1024, 'x') + "\r\n");
  // The last line, with no line end after it, is not read.
  std::string no_end = good.substr(0, good.find("ACCESSION"));
  // Differs from a readable line only in the missing line end, which isolates that rule.
  no_end += "ACCESSION NUMBER: 0001234567-27-000004";
  const struct {
    const char* name;
    std::string text;
    int rc;
  } cases[] = {
      {"2 MB line", long_line, ERROR_SYNTAX},
      {"last line without end", no_end, ERROR_SYNTAX},
      {"empty", "", ERROR_SYNTAX},
      {"no line ends at all", std::string(3 * 1024 * 1024, 'A'), ERROR_SYNTAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    edgar_message m;
    EXPECT_EQ(m.load_message_from_string(c.text.c_str()), c.rc);
  }
  // Endless owner and series lists are read whole, each record its fields cut to size.
  std::string owners = "THE FOLLOWING SUBMISSION HAS BEEN ACCEPTED BY X\nTEST FILING: NO\nACCESSION NUMBER: 1\nREPORTING OWNER(S):\n";
  // Both fields are made too long on purpose. For i = 0 the CIK is 1000000000 followed by 99999,
  // 15 digits, of which 10 are kept; the name of 300 letters is cut to 150.
  for (int i = 0; i < 20000; ++i) owners += "CIK: " + std::to_string(1000000000 + i) + "99999\nOWNER: " + std::string(300, 'n') + "\n";
  edgar_message m;
  EXPECT_EQ(m.load_message_from_string(owners.c_str()), 0);
  // The full 20000 shows that the list has no smaller cap and that overlong fields do not cost a
  // record.
  ASSERT_EQ(m.reporting_owners.size(), 20000u);
  // strlen stops at the terminator, so an exact 10 also shows that the cut field is still ended
  // properly.
  EXPECT_EQ(std::strlen(m.reporting_owners[0].cik), 10u);
  EXPECT_EQ(std::strlen(m.reporting_owners[0].name), 150u);
}

// Loading from a file must lead to the same result as loading the text, and adds two failures of
// its own: a file that cannot be opened and one that is empty.
TEST_F(EdgarMessage, LoadFromFile) {
  edgar_message m;
  EXPECT_EQ(m.load_message_from_file((std::string(EDGAR_NOTICE_DATA) + "/test_suspended.txt").c_str()), 0);
  EXPECT_EQ(m.result_code, EM_RESULT_TEST_SUSPENDED);
  // The received text is kept byte for byte, with no terminator counted in the pool size. The cast
  // matches the pool's signed size.
  EXPECT_EQ(m.received_text.get_pool_size(), static_cast<int>(notice_text("test_suspended.txt").size()));
  edgar_message missing;
  EXPECT_LT(missing.load_message_from_file("/nonexistent/notice.txt"), 0);
  edgar_message empty;
  const std::string empty_file = ::testing::TempDir() + "empty_notice.txt";
  test_files::write_file(empty_file, "");
  // An empty file is told apart from an empty string: the file load returns ERROR_CONDITION, the
  // string load in the test above ERROR_SYNTAX. The file has to exist for this, or the case would
  // repeat the missing one.
  EXPECT_EQ(empty.load_message_from_file(empty_file.c_str()), ERROR_CONDITION);
}

}  // namespace
