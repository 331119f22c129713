// Names, texts, dates and choices: the rewrites of the name checks, the
// date checks' flags and range rules under a fixed "today", and the choice
// lists.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/tests/system_time.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/tests/value_check_fixture.h"
#include "Platform/clock_seam.h"

using value_check_testing::quiet_record;

// Each test starts with reference data loaded and today fixed at 15 June 2024. The expected date
// flags below depend on that day, and TearDown releases the clock so that later tests do not
// inherit it.
class ValueChecksText : public ::testing::Test {
 protected:
  void SetUp() override {
    value_check_testing::load_reference_data();
    SYSTEMTIME today = date_testing::system_time(2024, 6, 15, 12);
    platform::seam_fix(0, &today, 1);
  }
  void TearDown() override { platform::seam_release(); }
};

// The serial name check drops a leading "the" in any case and shortens words such as Company and
// Limited. In these rows the word left in first place is not shortened, nor is Limited before
// Partnership. The class name check only trims the ends and turns runs of white space, line ends
// included, into one space.
TEST_F(ValueChecksText, NameRewrites) {
  const struct {
    std::function<int(qvxedgar_validate_s*)> check;
    const char* value;
    const char* after;
  } cases[] = {
      {qvxedgar::validate_serial_name, "the acme company and sons limited", "acme Co & sons Ltd"},
      {qvxedgar::validate_serial_name, "Acme Limited Partnership", "Acme Limited Partnership"},
      {qvxedgar::validate_serial_name, "The Company", "Company"},
      {qvxedgar::validate_serial_name, "The", ""},
      {qvxedgar::validate_serial_name, "Big Incorporated CORPORATION", "Big Inc Corp"},
      {qvxedgar::validate_serial_name, "Company of Limited Means", "Company of Ltd Means"},
      {qvxedgar::validate_class_name, "  Class \t  A  ", "Class A"},
      {qvxedgar::validate_class_name, "Class\r\nB\n", "Class B"},
      {qvxedgar::validate_class_name, "Class A", "Class A"},
  };
  for (const auto& c : cases) {
    auto record = quiet_record(c.value);
    EXPECT_EQ(c.check(record.get()), 0) << c.value;
    EXPECT_STREQ(record->value, c.after) << c.value;
  }
  // A class name shaped like an identifier is still accepted, but it leaves one warning in the
  // record's log.
  auto id_name = quiet_record("C123456789");
  info_view_log log;
  id_name->log = &log;
  EXPECT_EQ(qvxedgar::validate_class_name(id_name.get()), 0);
  EXPECT_EQ(log.warning_count, 1);
}

// The allowed text packs the less obvious legal characters into one name: apostrophe, backslash,
// braces, bar, ampersand and period. Only the result is compared for it, since one of the two
// checks also rewrites names.
TEST_F(ValueChecksText, EntityCharacters) {
  const char* allowed = "O'Brien \\ Sons {A|B} & Co.";
  for (auto check : {qvxedgar::validate_entity_name, qvxedgar::validate_serial_name}) {
    auto good = quiet_record(allowed);
    EXPECT_EQ(check(good.get()), 0);
    auto bad = quiet_record("100% Co");
    EXPECT_EQ(check(bad.get()), ERROR_SYNTAX);
    EXPECT_NE(std::string(bad->message).find("may only contain letters, digits, white space"), std::string::npos);
  }
}

// Names match in any case. The "Other." form needs text after the point: "Other.Units" passes,
// while "Other." and "Other Units" do not.
TEST_F(ValueChecksText, SecurityNamesAndCategory) {
  const struct {
    const char* value;
    bool passes;
  } cases[] = {{"Equity", true}, {"eQuItY", true}, {"Other.Units", true}, {"Other.", false}, {"Other Units", false}};
  for (const auto& c : cases) {
    auto record = quiet_record(c.value);
    EXPECT_EQ(qvxedgar::validate_security_name(record.get()), c.passes ? 0 : ERROR_SYNTAX) << c.value;
  }
  auto category = quiet_record("hfcaa-gov");
  EXPECT_EQ(qvxedgar::validate_category(category.get()), ERROR_SYNTAX);
}

// The form and the token decide what happens to a date outside the usual range or after today.
// Dates within range are rewritten year first, and so are those refused for being too early, too
// late or in the future. Where an out-of-range date is let through with its flags, the value stays
// as typed, and text that cannot be read as a date is also left alone.
TEST_F(ValueChecksText, FullDates) {
  const struct {
    const char* form;
    // With token 1 a future date is refused when there is no log, while tokens 0 and 0x1000009F
    // let it through with flag 4.
    uint32_t token;
    const char* value;
    int result;
    const char* after;
    const char* message;
  } cases[] = {
      {"10-K", 1, "12-31-2020", 0, "2020-12-31", ""},
      {"10-K", 1, "06-15-2024", 8, "2024-06-15", ""},
      {"10-K", 1, "01-02-1975", 1, "01-02-1975", ""},
      {"ATS-N", 1, "01-02-1975", ERROR_SYNTAX, "1975-01-02", "must be no earlier than 01-01-1980."},
      {"10-K", 1, "01-02-2060", ERROR_SYNTAX, "2060-01-02", "must be no later than 12-31-2050."},
      {"D", 1, "01-02-2060", 2 | 4, "01-02-2060", ""},
      {"N-MFP", 1, "01-02-2060", 2 | 4, "01-02-2060", ""},
      {"10-K", 1, "07-01-2024", ERROR_SYNTAX, "2024-07-01", ""},
      {"10-K", 0x1000009F, "07-01-2024", 4, "2024-07-01", ""},
      {"10-K", 0, "07-01-2024", 4, "2024-07-01", ""},
      {"10-K", 1, "12/31/2020", ERROR_SYNTAX, "12/31/2020", "must contain only delimeters and digits."},
      {"10-K", 1, "no date", ERROR_SYNTAX, "no date", "has invalid date format."},
  };
  for (const auto& c : cases) {
    auto record = quiet_record(c.value, c.form);
    record->token = c.token;
    EXPECT_EQ(qvxedgar::validate_date(record.get(), '-'), c.result) << c.form << " " << c.value;
    EXPECT_STREQ(record->value, c.after) << c.form << " " << c.value;
    // An empty expected message means that the text is not compared, not that the record's message
    // must be empty.
    if (c.message[0]) EXPECT_NE(std::string(record->message).find(c.message), std::string::npos) << c.value;
  }
  // A future date with a log: the warning, and the result 0.
  auto future = quiet_record("07-01-2024");
  // This is the token that was refused in the table above; the log alone turns the error into a
  // warning, and the flag 4 into 0.
  future->token = 1;
  info_view_log log;
  future->log = &log;
  EXPECT_EQ(qvxedgar::validate_date(future.get(), '-'), 0);
  EXPECT_EQ(log.warning_count, 1);
}

TEST_F(ValueChecksText, MonthFirstDatesMonthYearYearAndFiscalYear) {
  // validate_date_type checks the shape and leaves the value as typed, so one-digit months and
  // days stay that way.
  auto typed = quiet_record("1-2-2023");
  EXPECT_EQ(qvxedgar::validate_date_type(typed.get()), 0);
  EXPECT_STREQ(typed->value, "1-2-2023");
  // The first part is read as the month, so a date with the year first fails on the four digits of
  // 2023.
  auto year_first = quiet_record("2023-01-02");
  EXPECT_EQ(qvxedgar::validate_date_type(year_first.get()), ERROR_SYNTAX);
  EXPECT_NE(std::string(year_first->message).find("month must be 1 or 2 digits in length."), std::string::npos);

  // The flags have the same meaning as for full dates, but work on months: 06/2024 is the current
  // month and gives 8, and 07/2024 gives 4. The month needs two digits before its range is looked
  // at, so "1/2023" and "13/2023" fail with different messages.
  const struct {
    const char* value;
    int result;
    const char* message;
  } month_year[] = {{"1/2023", ERROR_SYNTAX, "must be mm/yyyy format."},
                    {"13/2023", ERROR_SYNTAX, "month must be 1-12, year must be 1800-2200."},
                    {"06/2024", 8, ""},
                    {"07/2024", 4, ""},
                    {"01/1975", 1, ""},
                    {"01/2060", 2 | 4, ""}};
  for (const auto& c : month_year) {
    auto record = quiet_record(c.value);
    EXPECT_EQ(qvxedgar::validate_date_mm_yyyy_type(record.get(), '/'), c.result) << c.value;
    if (c.message[0]) EXPECT_NE(std::string(record->message).find(c.message), std::string::npos) << c.value;
  }

  // The message decides the expected result: an empty one means the value passes. "00/00" is
  // accepted although it names no real day. The texts are searched for as written, so even the
  // double space before "Month must be" matters.
  const struct {
    const char* value;
    const char* message;
  } fiscal[] = {{"12/31", ""},
                {"00/00", ""},
                {"1231", "must be in mm/dd format. Invalid month value."},
                {"12/32", "must be in mm/dd format. Invalid day value"},
                {"1/31", "must be in mm/dd format.  Month must be 2 digits."},
                {"1a/31", "can only contain digits in mm/dd format."}};
  for (const auto& c : fiscal) {
    auto record = quiet_record(c.value);
    int result = qvxedgar::validate_fiscal_year(record.get());
    EXPECT_EQ(result, c.message[0] ? ERROR_SYNTAX : 0) << c.value;
    if (c.message[0]) EXPECT_NE(std::string(record->message).find(c.message), std::string::npos) << c.value;
  }
  // One year past the upper limit of 2200 that the month and year check names.
  auto year = quiet_record("2201");
  EXPECT_EQ(qvxedgar::validate_date_yyyy(year.get()), ERROR_SYNTAX);
}

TEST_F(ValueChecksText, ChoiceLists) {
  auto none = quiet_record("");
  EXPECT_EQ(qvxedgar::validate_item_id(none.get()), 0);
  // The same empty record is used again: having nothing selected is an error only once the field
  // is required.
  none->required = 1;
  EXPECT_EQ(qvxedgar::validate_item_id(none.get()), ERROR_SYNTAX);
  EXPECT_EQ(qvxedgar::validate_selection(none.get()), ERROR_SYNTAX);
  auto many = quiet_record("");
  // Fills 21 slots, one more than the limit of 20.
  for (int i = 0; i < 21; ++i) many->selection[i] = i;
  EXPECT_EQ(qvxedgar::validate_item_id(many.get()), ERROR_SYNTAX);
  EXPECT_NE(std::string(many->message).find("cannot have more than 20 selections."), std::string::npos);
  // A single selection of 0 passes, so 0 is a real choice and not a mark for an empty slot. Adding
  // 3 in the second slot makes the same record fail.
  auto sros = quiet_record("");
  sros->selection[0] = 0;
  EXPECT_EQ(qvxedgar::validate_sros(sros.get()), 0);
  sros->selection[1] = 3;
  EXPECT_EQ(qvxedgar::validate_sros(sros.get()), ERROR_SYNTAX);
  // The related form is matched in any case, and the refusal message lists the four accepted
  // values.
  auto related = quiet_record("abs-ee");
  EXPECT_EQ(qvxedgar::validate_rel_form(related.get()), 0);
  auto unrelated = quiet_record("10-K");
  EXPECT_EQ(qvxedgar::validate_rel_form(unrelated.get()), ERROR_SYNTAX);
  EXPECT_STREQ(unrelated->message,
               "Document has an invalid \"Related Form\". Value must be 10-D, 10-D/A, ABS-EE, or ABS-EE/A.");
}
