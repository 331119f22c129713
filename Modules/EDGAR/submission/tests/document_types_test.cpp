// The document type check per kind of submission type, the exhibit rules
// and the CIK cross checks on small projects built in code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/tests/reader_test_support.h"
#include "Modules/EDGAR/submission/tests/value_check_fixture.h"

using value_check_testing::quiet_record;

namespace {

// The log lines of one document type check.
std::vector<std::string> doctype_log(const char* form, const char* value) {
  // The helper takes the value first and the form second, the reverse of this function's own
  // parameters.
  auto record = quiet_record(value, form);
  qvxedgar_text::copy(record->label, "Document Type");
  info_view_log log;
  // The record holds just the address of this local log, so the lines have to be copied out before
  // the function returns.
  record->log = &log;
  qvxedgar::validate_document_type(record.get());
  return reader_testing::lines(log);
}

const std::string invalid_type = "Error: Document has an invalid \"Document Type\".";
// Builds the error for a type that is known but barred for the form. FOO on a 10-K gives
// invalid_type instead, while EX-11 on a 10-K gives this text.
std::string not_allowed(const std::string& value) {
  return "Error: \"Document Type\" with a value of \"" + value + "\" is not allowed for this submission type.";
}

}  // namespace

class DocumentTypes : public ::testing::Test {
 protected:
  // Runs before each test, so the checks have their reference data even when a single test is run
  // alone.
  void SetUp() override { value_check_testing::load_reference_data(); }
};

TEST_F(DocumentTypes, TypesByKindOfSubmission) {
  struct doctype_case {
    const char* form;
    const char* value;
    // Compared as a whole, so an extra log line fails a row just as a missing one does.
    std::vector<std::string> expected;  // log lines; empty: passes
  };
  const std::string absee_warning =
      "Warning: Value for \"Document Type\" may be invalid. The SEC recommends using only \"EX-102\" for ABS-EE "
      "Exhibit 102 XML files.";
  // A form's own name passes as a type for 10-K and 4, but not for MODULE. With an empty form any
  // listed text passes except the heading "Form N-2 Exhibits", yet the character check still runs:
  // in BAD\x01TYPE the bad character is number 4, counted from one. The long EX-99 value has 22
  // characters, two over the limit.
  const doctype_case cases[] = {
      {"10-K", "EX-99", {}},
      {"10-K", "EX-99.1", {}},
      {"10-K", "EX-10.23", {}},
      {"10-K", "10-K", {}},
      {"10-K", "XBRL Exhibits", {invalid_type}},
      {"10-K", "xbrl exhibits", {invalid_type}},
      {"10-K", "EX-11", {not_allowed("EX-11")}},
      {"10-K", "EX-97", {}},
      {"10-K", "FOO", {invalid_type}},
      {"S-1", "EX-97", {not_allowed("EX-97")}},
      {"S-1", "EX-12", {not_allowed("EX-12")}},
      {"S-1", "EX-11.1", {not_allowed("EX-11.1")}},
      {"4", "EX-24", {}},
      {"4", "EX-10", {invalid_type}},
      {"4", "4", {}},
      {"MODULE", "TYPE1", {}},
      {"MODULE", "FOO", {invalid_type}},
      {"MODULE", "MODULE", {invalid_type}},
      {"ABS-EE", "ex-102.xml", {absee_warning}},
      {"10-D", "ABS-EE", {}},
      {"10-D", "ABS-EE/A", {}},
      {"1-A", "EX1SA-4 SUBS AGMT", {}},
      {"1-A", "EX1U-11 CONSENT", {invalid_type}},
      {"1-A", "EX-99", {invalid_type}},
      {"SDR-CCO", "SDR-CR", {}},
      {"SDR-CCO", "EX-99", {}},
      {"", "ANYTHING AT ALL", {}},
      {"", "Form N-2 Exhibits", {invalid_type}},
      {"", "", {}},
      {"10-K", "EX-99.1234567890123456", {"Error: Value for \"Document Type\" is invalid. \"Document Type\" can only be 20 characters."}},
      {"", "BAD\x01TYPE", {"Error: Value for \"Document Type\" is invalid. Character '\x01' is not allowed (Character Code 1 at relative position 4)."}},
  };
  for (const doctype_case& c : cases) {
    std::vector<std::string> logged = doctype_log(c.form, c.value);
    std::vector<std::string> found;
    for (const std::string& line : logged) {
      // Leading blanks are dropped so that the rows can hold bare messages. A line with nothing
      // but blanks is kept as it is, because substr throws when given npos.
      size_t at = line.find_first_not_of(' ');
      found.push_back(at == std::string::npos ? line : line.substr(at));
    }
    EXPECT_EQ(found, c.expected) << c.form << " / " << c.value;
  }
}

TEST_F(DocumentTypes, RequiredEmptyType) {
  auto record = quiet_record("", "10-K");
  qvxedgar_text::copy(record->label, "Document Type");
  // An empty value passes in the table above; with this flag set it becomes a syntax error, and
  // the text goes into the record's message.
  record->required = 1;
  EXPECT_EQ(qvxedgar::validate_document_type(record.get()), ERROR_SYNTAX);
  EXPECT_STREQ(record->message, "\"Document Type\" is a required field.");
}

TEST_F(DocumentTypes, ExhibitRulesCompareFormsByteForByte) {
  struct exhibit_case {
    const char* form;
    const char* exhibit;
    int expected;
  };
  // The form must match exactly, but the exhibit ignores case. The misspelt form 10-k therefore
  // escapes the bar on EX-11 and gives 0, yet is refused for EX-97, where a form has to be among
  // the accepted ones.
  const exhibit_case cases[] = {
      {"10-k", "EX-11", 0},         {"10-K", "ex-11", ERROR_EOD}, {"10-Q", "EX-11", ERROR_EOD},
      {"10-Q", "EX-12", 0},         {"S-3", "EX-12", ERROR_EOD},  {"20-F/A", "EX-97", 0},
      {"N-CSR", "ex-97", 0},        {"8-K", "EX-97", ERROR_EOD},  {"10-k", "EX-97", ERROR_EOD},
      {"8-K", "EX-99", 0},          {"", "", 0},
  };
  for (const exhibit_case& c : cases)
    EXPECT_EQ(qvxedgar::check_exhibit_for_form(c.form, c.exhibit), c.expected) << c.form << " / " << c.exhibit;
  // A null form is accepted and bars nothing, like the empty form in the last row.
  EXPECT_EQ(qvxedgar::check_exhibit_for_form(nullptr, "EX-11"), 0);
}

TEST_F(DocumentTypes, CikCrossChecks) {
  qvxedgar project;
  ASSERT_GE(project.set_form_name("10-K"), 0);
  qvxedgar_text::copy(project.oFiler.sCIK, "0000320193");
  // The braces zero the other fields, so the CIK is the one value this coregistrant carries.
  qvxedgar_filer_s coreg{};
  qvxedgar_text::copy(coreg.sCIK, "0000789019");
  project.CoReg.push_back(coreg);

  struct cik_case {
    const char* value;
    int used_result_is_zero;
    const char* used_message;
    const char* not_used_message;
  };
  // The row 320193 is the filer's number without its leading zeros. It does not match, so the CIKs
  // are compared as text and not as numbers. The filer's own CIK passes both checks; the
  // coregistrant's passes the first and fails the second.
  const cik_case cases[] = {
      {"0000320193", 1, "", ""},
      {"0000789019", 1, "", "The value for \"Filer CIK\" should not appear in the Coregistrant's list."},
      {"0000000001", 0,
       "The value 0000000001 for field \"Acquiring CIK\" should match a value from one of the following: Filer CIK, "
       "Coregistrant CIK.",
       ""},
      {"320193", 0,
       "The value 320193 for field \"Acquiring CIK\" should match a value from one of the following: Filer CIK, "
       "Coregistrant CIK.",
       ""},
  };
  for (const cik_case& c : cases) {
    auto record = quiet_record(c.value, "10-K");
    qvxedgar_text::copy(record->label, "Acquiring CIK");
    EXPECT_EQ(project.cross_check_cik_used(record.get()) == 0, c.used_result_is_zero == 1) << c.value;
    EXPECT_STREQ(record->message, c.used_message) << c.value;
    // A fresh record keeps a message left by the first check out of the second comparison.
    auto other = quiet_record(c.value, "10-K");
    int result = project.cross_check_cik_not_used(other.get());
    EXPECT_STREQ(other->message, c.not_used_message) << c.value;
    // An expected message that starts with the terminator is empty, so a result of zero and an
    // empty message must go together.
    EXPECT_EQ(result == 0, c.not_used_message[0] == 0) << c.value;
  }
}
