// The identifier checks: each value's verdict and message, the rewrites
// (CIK padding, cuts, "NEW"), the CUSIP and ISIN check digits and their
// result codes, and the character check's position.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/tests/value_check_fixture.h"

using value_check_testing::quiet_record;

namespace {

using check_fn = std::function<int(qvxedgar_validate_s*)>;

struct id_case {
  const char* name;
  check_fn check;
  const char* value;
  const char* message;  // empty: passes
  const char* after = nullptr;  // the value afterwards, when it changes
};

const std::string reason_prefix = "Value for \"Field\" is invalid. \"Field\" ";

}  // namespace

class ValueChecksIds : public ::testing::Test {
 protected:
  void SetUp() override { value_check_testing::load_reference_data(); }
};

TEST_F(ValueChecksIds, VerdictsMessagesAndRewrites) {
  auto irs00 = [](qvxedgar_validate_s* r) { return qvxedgar::validate_irs_number(r, 0, 0); };
  auto irs10 = [](qvxedgar_validate_s* r) { return qvxedgar::validate_irs_number(r, 1, 0); };
  auto irs01 = [](qvxedgar_validate_s* r) { return qvxedgar::validate_irs_number(r, 0, 1); };
  const id_case cases[] = {
      {"cik padded", qvxedgar::validate_cik, "1234", "", "0000001234"},
      {"cik 11 digits", qvxedgar::validate_cik, "12345678901", "must be 10 digits.", "1234567890"},
      {"cik letters", qvxedgar::validate_cik, "12a4", "must contain only digits.", "00000012a4"},
      {"ccc letters", qvxedgar::validate_ccc, "abcdefgh",
       "must contain one digit and one special character (@, #, $, or *)."},
      {"ccc long", qvxedgar::validate_ccc, "abc1#efgh", "must be 8 characters.", "abc1#efg"},
      {"ccc good", qvxedgar::validate_ccc, "ab1#efgh", ""},
      {"password good", qvxedgar::validate_password, "abcdefgh12$x", ""},
      {"accession good", qvxedgar::validate_accession_number, "0000123456-24-000001", ""},
      {"accession one part", qvxedgar::validate_accession_number, "000012345624", "must have two hyphens."},
      {"accession short cik", qvxedgar::validate_accession_number, "123-24-000001", "CIK must be 10 digits in length."},
      {"accession year", qvxedgar::validate_accession_number, "0000123456-202-00001",
       "year must be 2 digits in length."},
      {"accession letters", qvxedgar::validate_accession_number, "000012345a-24-000001",
       "must be in NNNNNNNNNN-YY-NNNNNN format.  Check the EDGAR reference manual for more information."},
      {"class id", qvxedgar::validate_class_id, "C123456789", ""},
      {"class id lower", qvxedgar::validate_class_id, "c123456789", "must start with 'C' and then have nine digits."},
      {"series id on class", qvxedgar::validate_series_id, "C123456789",
       "must start with 'S' and then have nine digits."},
      {"shares id", qvxedgar::validate_shares_id, "S000000001", ""},
      {"irs hyphen", irs00, "12-3456789", ""},
      {"irs plain", irs00, "123456789", ""},
      {"irs hyphen misplaced", irs00, "123-456789", "must be 9 digits in the format of XX-XXXXXXX or XXXXXXXXX"},
      {"irs hyphen required", irs10, "123456789", "must be 9 digits in the format of XX-XXXXXXX"},
      {"irs n/a", irs01, "N/A", ""},
      {"tin irs", qvxedgar::validate_tin_number, "12-3456789", ""},
      {"tin ssn", qvxedgar::validate_tin_number, "123-45-6789", ""},
      {"tin ssn short", qvxedgar::validate_tin_number, "123-45",
       "social security numbers must be in the form of XXX-XX-XXXX."},
      {"tin ssn suffix", qvxedgar::validate_tin_number, "123-45-678",
       "social security numbers must be in the form of XXX-XX-XXXX."},
      {"ssn good", qvxedgar::validate_ss_number, "123-45-6789", ""},
      {"ssn middle", qvxedgar::validate_ss_number, "123-456-789", "middle must be 2 digits in length."},
      {"email good", qvxedgar::validate_email, "a.b@example.com", ""},
      {"email no at", qvxedgar::validate_email, "example.com", "must have an '@'."},
      {"email leading at", qvxedgar::validate_email, "@example.com", "must have at least one character before the '@'."},
      {"email two ats", qvxedgar::validate_email, "a@b@c.com",
       "can only contain letters, digits, '.', '_', '-', and one '@'."},
      {"file number", qvxedgar::validate_file_number, "33-12345", ""},
      {"file number suffix", qvxedgar::validate_file_number, "024-123-A1B2", ""},
      {"file number 24R", qvxedgar::validate_file_number, "24R-1", ""},
      {"file number long prefix", qvxedgar::validate_file_number, "1234-5",
       "prefix can be between 1 and 3 digits in length or 24R."},
      {"file number NEW on a single filer", qvxedgar::validate_file_number, "new", "must have at least one hyphen"},
      {"file number suffix long", qvxedgar::validate_file_number, "33-1-ABCDE",
       "suffix can be between 1 and 4 characters in length."},
      {"rega file number", qvxedgar::validate_rega_file_number, "24R-00012-A1", ""},
      {"rega wrong prefix", qvxedgar::validate_rega_file_number, "33-1", "prefix must be 24R."},
      {"subfile", qvxedgar::validate_subfile_name, "123-45678-1234", ""},
      {"subfile empty suffix", qvxedgar::validate_subfile_name, "123-45678-", ""},
      {"subfile long suffix", qvxedgar::validate_subfile_name, "123-45678-12345",
       "suffix can be between 1 and 4 digits in length."},
      {"module name", qvxedgar::validate_module_name, "MOD_1-A", ""},
      {"module lower start", qvxedgar::validate_module_name, "mOD",
       "must begin with an uppercase letter and contain only digits, underscores, hyphens, and uppercase letters."},
      {"file name", qvxedgar::validate_file_name, "report.htm", ""},
  };
  for (const id_case& c : cases) {
    auto record = quiet_record(c.value);
    int result = c.check(record.get());
    if (!c.message[0]) {
      EXPECT_EQ(result, 0) << c.name << ": " << record->message;
    } else {
      EXPECT_EQ(result, ERROR_SYNTAX) << c.name;
      EXPECT_EQ(std::string(record->message), reason_prefix + c.message) << c.name;
    }
    EXPECT_STREQ(record->value, c.after ? c.after : c.value) << c.name;
  }
}

TEST_F(ValueChecksIds, EmptyValuesAndTheRequiredFlag) {
  const check_fn checks[] = {qvxedgar::validate_cik, qvxedgar::validate_ccc, qvxedgar::validate_cusip,
                             qvxedgar::validate_isin, qvxedgar::validate_file_number, qvxedgar::validate_email,
                             qvxedgar::validate_module_name, qvxedgar::validate_accession_number,
                             qvxedgar::validate_tin_number};
  for (const check_fn& check : checks) {
    auto optional = quiet_record("");
    EXPECT_EQ(check(optional.get()), 0);
    auto required = quiet_record("");
    required->required = 1;
    EXPECT_EQ(check(required.get()), ERROR_SYNTAX);
    EXPECT_STREQ(required->message, "\"Field\" is a required field.");
  }
  auto name = quiet_record("");
  EXPECT_EQ(qvxedgar::validate_file_name(name.get()), ERROR_SYNTAX) << "an empty file name is refused";
}

TEST_F(ValueChecksIds, NewFileNumbersOnlyWhereTheFormAllowsThem) {
  auto serial = quiet_record("new", "24F-2NT");
  EXPECT_EQ(qvxedgar::validate_file_number(serial.get()), 0);
  EXPECT_STREQ(serial->value, "NEW");
  auto coreg_sub = quiet_record("New");
  coreg_sub->parent_token = 0x1000008C;
  EXPECT_EQ(qvxedgar::validate_subfile_name(coreg_sub.get()), 0);
  EXPECT_STREQ(coreg_sub->value, "NEW");
  auto coreg_bad = quiet_record("12X4-5");
  coreg_bad->parent_token = 0x1000008C;
  EXPECT_EQ(qvxedgar::validate_file_number(coreg_bad.get()), ERROR_SYNTAX);
  EXPECT_NE(std::string(coreg_bad->message).find("prefix can be between 1 and 3 digits in length or 24R."),
            std::string::npos);
}

TEST_F(ValueChecksIds, CusipAndIsinCheckDigits) {
  struct digit_case {
    bool isin;
    const char* value;
    int with_log;  // the result with a log attached
    const char* message;
  };
  const digit_case cases[] = {
      {false, "037833100", 0, ""},          // Apple
      {false, "037833109", 3, "check code does not calculate.  Check value."},
      {false, "37833100", 0, ""},           // a leading zero is put before it
      {false, "03783310A", 3, "check code does not calculate.  Check value."},
      {false, "0378-3310", 0, "must be only numbers and the characters A-Z."},
      {true, "US0378331005", 0, ""},
      {true, "us0378331005", 0, ""},
      {true, "US0378331006", 3, "check code does not calculate.  Check value."},
      {true, "QQ0378331005", 3, "must start with a 2 letter ISO country code."},
      {true, "AN0378331005", 2, "uses a removed or reserved 2 letter ISO country code."},
  };
  for (const digit_case& c : cases) {
    auto record = quiet_record(c.value);
    info_view_log log;
    record->log = &log;
    int result = c.isin ? qvxedgar::validate_isin(record.get()) : qvxedgar::validate_cusip(record.get());
    EXPECT_EQ(result, c.with_log) << c.value;
    auto quiet = quiet_record(c.value);
    result = c.isin ? qvxedgar::validate_isin(quiet.get()) : qvxedgar::validate_cusip(quiet.get());
    if (c.message[0]) {
      EXPECT_EQ(std::string(quiet->message), reason_prefix + c.message) << c.value;
      EXPECT_LT(result, 0) << c.value;
    } else {
      EXPECT_EQ(result, 0) << c.value;
    }
  }
  // A bad CUSIP inside a good ISIN: the CUSIP message under the ISIN's
  // label, the ISIN judged by its own digit.
  auto inner = quiet_record("US0378331096");  // inner CUSIP 037833109 is wrong; ISIN digit right
  info_view_log log;
  inner->log = &log;
  EXPECT_EQ(qvxedgar::validate_isin(inner.get()), 0);
  EXPECT_EQ(log.fatal_count, 1);
}

TEST_F(ValueChecksIds, CharacterCheckPositionAndAlternateText) {
  auto record = quiet_record("ab\xE9");
  EXPECT_EQ(qvxedgar::validate_characters(record.get(), 0, 0), ERROR_SYNTAX);
  EXPECT_EQ(std::string(record->message),
            "Value for \"Field\" is invalid. Character '\xE9' is not allowed (Character Code 233 at relative position 3).");
  auto alternate = quiet_record("plain");
  alternate->check_alternate = 1;
  alternate->alternate_text = "a longer text \xE9";
  EXPECT_EQ(qvxedgar::validate_characters(alternate.get(), 0, 0), ERROR_SYNTAX);
  EXPECT_NE(std::string(alternate->message).find("position 15"), std::string::npos);
  auto angle = quiet_record("a<b");
  EXPECT_EQ(qvxedgar::validate_characters(angle.get(), 0, 0), 0);
  EXPECT_EQ(qvxedgar::validate_characters(angle.get(), 1, 0), ERROR_SYNTAX);
  auto tabs = quiet_record("a\tb\r\n");
  EXPECT_EQ(qvxedgar::validate_characters(tabs.get(), 1, 1), 0);
}

TEST(ValueChecksFileNumberPrefix, PadsOrLeavesEmpty) {
  const struct {
    const char* number;
    const char* prefix;
  } cases[] = {{"2-12345", "002"}, {"33-1234", "033"}, {"24R-1", "24R"}, {"1234-5", ""}, {"-5", ""}, {"12345", ""}};
  for (const auto& c : cases) {
    char prefix[8] = "x";
    EXPECT_EQ(qvxedgar::validate_get_filenum_prefix(c.number, prefix), 0);
    EXPECT_STREQ(prefix, c.prefix) << c.number;
  }
}
