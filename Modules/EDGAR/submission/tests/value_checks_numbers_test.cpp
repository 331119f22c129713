// Numbers and money: the number test's flag table, the decimal shapes, the
// money rewriting and its limits, the cents conversions and the date flags.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/tests/system_time.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/tests/value_check_fixture.h"
#include "Platform/clock_seam.h"

using value_check_testing::quiet_record;

// Each row runs one text through validate_number with its own digit limits. The messages show what
// the flags do: 0x1 lets a sign through, 0x3 demands one, 0x10 demands a point, 0x30 the full
// fraction and 0xC the full whole part. The high bits restrict the value: under 0x20001 "5" fails,
// but a plain zero still passes.
TEST(ValueChecksNumbers, NumberTestFlags) {
  const struct {
    const char* text;
    // These two also set the length limit, with one character more for the point: 5 + 2 + 1 = 8.
    // Nine digits therefore fail on length with ERROR_EOD, while six digits fit the length and
    // fail on the whole-digit count.
    unsigned whole, fraction;
    int flags;
    int result;
    const char* message;
  } cases[] = {
      {"123.45", 5, 2, 0, 0, ""},
      {"0", 5, 2, 0, 0, ""},
      {".5", 5, 2, 0, 0, ""},
      {"123.456", 5, 2, 0, ERROR_SYNTAX, "Too many fractional digits (2 max)."},
      {"12.", 5, 2, 0, ERROR_SYNTAX, "has an extraneous decimal."},
      {"1a", 5, 2, 0, ERROR_SYNTAX, "Must be numeric."},
      {"123456", 5, 2, 0, ERROR_SYNTAX, "Too many whole digits (5 max)."},
      {"123456789", 5, 2, 0, ERROR_EOD, "Field is too large (8 max)."},
      {"", 5, 2, 0, ERROR_SYNTAX, "Must be numeric."},
      {"-1", 5, 2, 0, ERROR_SYNTAX, "Cannot be signed."},
      {"12", 5, 2, 0x3, ERROR_SYNTAX, "Must be signed (start with + or -)."},
      {"+12", 5, 2, 0x3, 0, ""},
      {"-0.00", 5, 2, 0x10001, ERROR_SYNTAX, "Must be non-zero."},
      {"5", 5, 2, 0x20001, ERROR_SYNTAX, "Must be negative."},
      {"+5", 5, 2, 0x20001, ERROR_SYNTAX, "Must be negative."},
      {"-5", 5, 2, 0x20001, 0, ""},
      {"0", 5, 2, 0x20001, 0, ""},
      {"-5", 5, 2, 0x40001, ERROR_SYNTAX, "Must be positive."},
      {"12", 5, 2, 0x10, ERROR_SYNTAX, "Must have a decimal point."},
      {"12.5", 5, 2, 0x30, ERROR_SYNTAX, "Must have exactly 2 fractional digits."},
      {"123", 5, 2, 0xC, ERROR_SYNTAX, "Must have exactly 5 whole digits."},
  };
  for (const auto& c : cases) {
    // Starting from "x" makes a passing row prove that the message is cleared, not just left
    // alone.
    char message[256] = "x";
    EXPECT_EQ(qvxedgar::validate_number(c.text, c.whole, c.fraction, c.flags, message), c.result) << c.text;
    EXPECT_STREQ(message, c.message) << c.text << " flags " << c.flags;
  }
}

// The 14_2 type wants exactly two fractional digits and takes 12 whole digits but not 13; the
// whole part may be empty, as in "-.50". The 20_8 type makes the fraction optional, up to 8
// digits, but refuses a point with nothing after it.
TEST(ValueChecksNumbers, DecimalShapes) {
  const struct {
    bool fourteen;
    const char* value;
    bool passes;
  } cases[] = {{true, "-.50", true},           {true, "123456789012.00", true}, {true, "1.5", false},
               {true, "100", false},           {true, "1234567890123.00", false}, {false, "100", true},
               {false, "1.5", true},           {false, "-0.12345678", true},    {false, "1.", false},
               {false, "1.123456789", false}};
  for (const auto& c : cases) {
    auto record = quiet_record(c.value);
    int result = c.fourteen ? qvxedgar::validate_decimal_type_14_2(record.get())
                            : qvxedgar::validate_decimal_type_20_8(record.get());
    EXPECT_EQ(result, c.passes ? 0 : ERROR_SYNTAX) << c.value;
  }
}

// The money checks rewrite the record's value in place: a good amount comes back formatted, and
// text that is no amount leaves the value empty.
TEST(ValueChecksNumbers, MoneyChecks) {
  auto money = quiet_record("1234.5");
  EXPECT_EQ(qvxedgar::validate_money(money.get(), 0), 0);
  EXPECT_STREQ(money->value, "$1,234.50");
  auto bad = quiet_record("12abc");
  EXPECT_EQ(qvxedgar::validate_money(bad.get(), 0), ERROR_SYNTAX);
  EXPECT_STREQ(bad->value, "");
  EXPECT_NE(std::string(bad->message).find("has invalid currency format."), std::string::npos);
  // Here the input is all digits, but 21 of them cannot fit 22 characters once the dollar sign,
  // commas and cents are added.
  auto huge = quiet_record("123456789012345678901");
  EXPECT_EQ(qvxedgar::validate_money(huge.get(), 0), ERROR_SYNTAX);
  EXPECT_NE(std::string(huge->message).find("can only be 22 characters (including formatting)."), std::string::npos);
  // With 1 as the second argument, an empty required amount is reported as a fee that has to be
  // calculated.
  auto fee = quiet_record("");
  fee->required = 1;
  EXPECT_EQ(qvxedgar::validate_money(fee.get(), 1), ERROR_SYNTAX);
  EXPECT_NE(std::string(fee->message).find("calculated using the Fee Rate Table"), std::string::npos);
  // The precision variant keeps four fractional digits and writes no dollar sign.
  auto price = quiet_record("1234.5");
  EXPECT_EQ(qvxedgar::validate_precision_money(price.get()), 0);
  EXPECT_STREQ(price->value, "1,234.5000");
}

// One text goes through three formatters. Extra decimals are cut, not rounded, so ".999" becomes
// 0.99, and commas and dollar signs are dropped wherever they stand. An empty expected string
// means that the formatter must refuse the text.
TEST(ValueChecksNumbers, MoneyConversions) {
  const struct {
    const char* text;
    const char* currency;
    const char* negative;
    const char* plain;
  } cases[] = {{"1234.5", "$1,234.50", "1,234.50", "1234.50"},
               {".999", "$0.99", "0.99", "0.99"},
               {"", "$0.00", "0.00", "0.00"},
               {"1,2,3$4", "$1,234.00", "1,234.00", "1234.00"},
               {"-1234.5", "", "-1,234.50", "-1234.50"},
               {"1.2.3", "", "", ""}};
  for (const auto& c : cases) {
    // The buffer is shared by the three calls, so a refusing formatter has to write an empty
    // string itself; otherwise the previous result would still be there.
    char out[256];
    EXPECT_EQ(qvxedgar::string_to_money(c.text, out, 0), c.currency[0] ? 0 : ERROR_SYNTAX) << c.text;
    EXPECT_STREQ(out, c.currency) << c.text;
    EXPECT_EQ(qvxedgar::string_to_money_negative(c.text, out), c.negative[0] ? 0 : ERROR_SYNTAX) << c.text;
    EXPECT_STREQ(out, c.negative) << c.text;
    EXPECT_EQ(qvxedgar::string_to_money_13_2(c.text, out), c.plain[0] ? 0 : ERROR_SYNTAX) << c.text;
    EXPECT_STREQ(out, c.plain) << c.text;
  }
  char out[256];
  // The last argument is the number of decimals to write. Asking for 0 still gives one, so "7"
  // becomes "7.0".
  EXPECT_EQ(qvxedgar::string_to_money_only_numbers("$1,234.5", out, 3), 0);
  EXPECT_STREQ(out, "1234.500");
  EXPECT_EQ(qvxedgar::string_to_money_only_numbers("", out, 3), 0);
  EXPECT_STREQ(out, "0.000");
  EXPECT_EQ(qvxedgar::string_to_money_only_numbers("7", out, 0), 0);
  EXPECT_STREQ(out, "7.0");

  const struct {
    int64_t cents;
    const char* text;
  } amounts[] = {{5, "$0.05"}, {0, "$0.00"}, {-50, "$-0.50"}, {123456, "$1,234.56"}, {-123456, "$-1,234.56"}};
  for (const auto& a : amounts) {
    EXPECT_EQ(qvxedgar::int_to_money(a.cents, out), 0);
    EXPECT_STREQ(out, a.text);
    // Negative amounts are left out of the round trip because int_to_money puts the minus after
    // the dollar sign and money_to_int refuses signed text.
    if (a.cents >= 0) EXPECT_EQ(qvxedgar::money_to_int(out), a.cents) << a.text;
  }
  EXPECT_EQ(qvxedgar::money_to_int("$1,234.56"), 123456);
  EXPECT_EQ(qvxedgar::money_to_int("$12"), 1200);
  EXPECT_EQ(qvxedgar::money_to_int("7.05"), 705);
  // Digits past the cents are dropped: 1,234.5678 gives 123456 cents.
  EXPECT_EQ(qvxedgar::money_to_int("1,234.5678"), 123456);
  EXPECT_EQ(qvxedgar::money_to_int("-5"), ERROR_SYNTAX);
  EXPECT_EQ(qvxedgar::money_to_int("12 dollars"), ERROR_SYNTAX);
  // An amount too large for 64-bit cents must be refused, not wrapped to some other number.
  EXPECT_EQ(qvxedgar::money_to_int("99999999999999999999999"), ERROR_SYNTAX);
}

// string_to_date returns bits that place the date relative to today, so today has to be fixed.
// Here 8 marks today itself, 4 a later day, 1 a date that is too early, and 2 or 16 one that is
// too late; 2600 sets 16 without 2.
TEST(ValueChecksNumbers, DateFlagsAgainstAFixedToday) {
  SYSTEMTIME today = date_testing::system_time(2024, 6, 15, 12);
  platform::seam_fix(0, &today, 1);
  const struct {
    const char* text;
    int flags;
    const char* iso;
  } cases[] = {{"06-15-2024", 8, "2024-06-15"}, {"01-02-1975", 1, "1975-01-02"}, {"01-02-2100", 2 | 4, "2100-01-02"},
               {"12-31-2020", 0, "2020-12-31"}, {"01-01-2600", 16 | 4, "2600-01-01"}};
  for (const auto& c : cases) {
    char iso[16] = {};
    EXPECT_EQ(qvxedgar::string_to_date(c.text, iso), c.flags) << c.text;
    EXPECT_STREQ(iso, c.iso) << c.text;
  }
  // Flags are zero or positive, so a negative result means the text was not a date, and the output
  // buffer must then keep its content.
  char untouched[16] = "keep";
  EXPECT_LT(qvxedgar::string_to_date("not a date", untouched), 0);
  EXPECT_STREQ(untouched, "keep");
  platform::seam_release();
}
