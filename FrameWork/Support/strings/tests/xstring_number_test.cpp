// Number, currency and financial-value tests over whole strings.
#include "FrameWork/Support/strings/xstring_number.h"

#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_number_data.h"

namespace {

TEST(XStringNumber, FormattedNumbers) {
  struct case_t {
    const char* text;
    uint32_t options;
    int result;
    uint32_t seen;
  } cases[] = {
      {"1,234.50", 0x30, 1, 0x300000},
      {"1,23", 0x30, 0, 0},
      {"12.3.4", 0x10, 0, 0x100000},
      {"-(5)", 0xC0, 0, 0xC00000},
      {"(5", 0x80, 1, 0x800000},
      {"(5)", 0x80, 1, 0x800000},
      {"5)", 0x80, 0, 0},
      {"(5)1", 0x80, 0, 0},
      {"-5", 0x40, 1, 0x400000},
      {"-5", 0, 0, 0x400000},
      {"1.", 0x10, 0, 0},
      {",123", 0x20, 1, 0x200000},
      {"1,,234", 0x20, 0, 0},
      {"1.,234", 0x30, 0, 0},
      {"", 0xF0, 0, 0},
      {"-", 0xF0, 0, 0x400000},
      {"12a", 0xF0, 0, 0},
  };
  for (const auto& c : cases) {
    uint32_t flags = c.options;
    EXPECT_EQ(xString::is_numeric(c.text, &flags), c.result) << c.text;
    if (c.result) {
      EXPECT_EQ(flags & 0xF00000, c.seen) << c.text;
    }
  }
  EXPECT_EQ(xString::is_numeric("1.5", nullptr), 0);
  EXPECT_EQ(xString::is_numeric("15", nullptr), 1);
}

TEST(XStringNumber, PlainForms) {
  EXPECT_EQ(xString::is_numeric("0123"), 1);
  EXPECT_EQ(xString::is_numeric(""), 0);
  EXPECT_EQ(xString::is_numeric(u"12x"), 0);
  EXPECT_EQ(xString::is_numeric_optional_sign("-12"), 1);
  EXPECT_EQ(xString::is_numeric_optional_sign("-"), 0);
  EXPECT_EQ(xString::is_numeric_optional_sign("+1"), 0);

  EXPECT_EQ(xString::is_real("1.2.3", 0), 1);
  EXPECT_EQ(xString::is_real("1.2.3", 1), 0);
  EXPECT_EQ(xString::is_real(".", 0), 1);
  EXPECT_EQ(xString::is_real(u".", 1), 0);
  EXPECT_EQ(xString::is_scientific_notation("1.5e+10", 0), 1);
  EXPECT_EQ(xString::is_scientific_notation("1.5e", 0), 0);
  EXPECT_EQ(xString::is_scientific_notation("15", 0), 1);
  EXPECT_EQ(xString::is_scientific_notation(u"15", 1), 0);
  EXPECT_EQ(xString::is_scientific_notation("2E-3", 1), 1);
  EXPECT_EQ(xString::is_percentage("-12.5%"), 1);
  EXPECT_EQ(xString::is_percentage("%"), 0);
  EXPECT_EQ(xString::is_percentage(u"12% "), 0);
  EXPECT_EQ(xString::is_accounting("(1,234.00)"), 1);
  EXPECT_EQ(xString::is_accounting("$1"), 0);
  EXPECT_EQ(xString::is_hex("0aF9"), 1);
  EXPECT_EQ(xString::is_hex("0x1"), 0);
}

TEST(XStringNumber, Currency) {
  EXPECT_EQ(xString::is_currency("$(1,234.56)"), 1);
  EXPECT_EQ(xString::is_currency("\x80" "12"), 1);
  EXPECT_EQ(xString::is_currency(u"\u20AC12"), 0);  // the wide test keeps to the 8-bit signs
  EXPECT_EQ(xString::is_currency(u"\u00A312"), 1);

  const char* proper[] = {"$(1,234.56)", "(1,234)", "-$5", "\xA3" "3.50"};
  for (const char* text : proper) EXPECT_EQ(xString::is_currency_proper(text), 1) << text;
  const char* improper[] = {"1$", "(1)2", ",5", "$", "5%", "1)2"};
  for (const char* text : improper) EXPECT_EQ(xString::is_currency_proper(text), 0) << text;
  EXPECT_EQ(xString::is_currency_proper(u"\u20AC(3)"), 1);

  EXPECT_EQ(xString::is_currency_formatted("  $ (1,234)"), 1);
  EXPECT_EQ(xString::is_currency_formatted("$"), 0);
  EXPECT_EQ(xString::is_currency_formatted(u"\u20A9 100"), 1);
  EXPECT_EQ(xString::is_currency_formatted("$ 1 234"), 0);
}

TEST(XStringNumber, CurrencyLeaders) {
  struct case_t {
    const char* text;
    int result;
    int length;
  } cases[] = {
      {"US$5", 1, 3}, {"CAD$", 1, 4}, {"XYZ$", 0, -1}, {"$5", 1, 1},
      {"cad\x80", 1, 4}, {"USD 5", 0, -1}, {"EURO$", 0, -1}, {"5$", 0, -1},
  };
  for (const auto& c : cases) {
    int length = -1;
    EXPECT_EQ(xString::is_currency_leader(c.text, &length), c.result) << c.text;
    EXPECT_EQ(length, c.length) << c.text;
  }
  int length = -1;
  EXPECT_EQ(xString::is_currency_leader(u"GBP\u00A3", &length), 1);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(xString::is_currency_leader(u"USD\u20AC", &length), 1);
}

// Every code of the list leads an amount, in either case, and each is whole:
// "US", then three letters each.
TEST(XStringNumber, EveryCurrencyCodeLeadsAnAmount) {
  namespace data = xString::number_data;
  ASSERT_STREQ(data::currency_code(0), "US");
  EXPECT_STREQ(data::currency_code(1), "USD");
  EXPECT_STREQ(data::currency_code(data::currency_code_count - 1), "ZWL");
  EXPECT_EQ(data::currency_code(-1), nullptr);
  EXPECT_EQ(data::currency_code(data::currency_code_count), nullptr);
  for (int i = 1; i < data::currency_code_count; ++i) {
    const std::string code = data::currency_code(i);
    ASSERT_EQ(code.size(), 3u) << i;
    for (char c : code) EXPECT_TRUE(c >= 'A' && c <= 'Z') << i << " " << code;
    std::string lower = code;
    for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
    for (const std::string& text : {code + "$", lower + "\x80"}) {
      int length = -1;
      EXPECT_EQ(xString::is_currency_leader(text.c_str(), &length), 1) << text;
      EXPECT_EQ(length, 4) << text;
    }
  }
}

TEST(XStringNumber, CurrencyEntities) {
  const char* yes[] = {"&dollar;", "&#36;", "&euro;", "&pound;", "&#x20A9;", "&yen;", "&cent;", "&#128;"};
  for (const char* text : yes) EXPECT_EQ(xString::is_currency_entity(text), 1) << text;
  const char* no[] = {"&amp;", "&euro; ", "&euro", "$", "&#x20D0;"};
  for (const char* text : no) EXPECT_EQ(xString::is_currency_entity(text), 0) << text;
  EXPECT_EQ(xString::is_currency_entity(u"&euro;"), 1);
  EXPECT_EQ(xString::is_currency_entity(std::u16string(70, u'x').c_str()), 0);
}

struct financial_case {
  const char* text;
  uint32_t options;
  int result;
  const char* number;
  uint16_t currency;
  int negative;
  int nil;
  int percent;
  uint32_t flags;
};

TEST(XStringNumber, Financial) {
  const uint32_t bad = xString::FINANCIAL_BADLY_FORMED;
  const uint32_t grouping = xString::FINANCIAL_GROUPING_SPACE;
  const financial_case cases[] = {
      {"(1,234)", 0, 1, "1,234", 0, 1, 0, 0, 0},
      {"$ 1 234.5%", 0, 1, "1 234.5", '$', 0, 0, 1, grouping},
      {"-", 0, 0, "", 0, 0, 1, 0, 0},
      {"( ", 0, 0, "", 0, 0, 1, 0, 0},
      {"--5", 0, 1, "5", 0, 1, 0, 0, 0},
      {"12 USD", 0, 1, "12 ", 0, 0, 0, 0, grouping | bad},
      {"$(1,234)", 0, 1, "1,234", '$', 1, 0, 0, 0},
      {"-$(5)", 0, 1, "5", '$', 1, 0, 0, bad},
      {"5-", 0, 1, "5", 0, 1, 0, 0, 0},
      {"$5$", 0, 1, "5", '$', 0, 0, 0, bad},
      {"\x80" "12", 1, 1, "12", 0x20AC, 0, 0, 0, 0},
      {"&euro;12", 0, 1, "12", 0x20AC, 0, 0, 0, 0},
      {"\xE2\x82\xAC\xC2\xA0" "1\xE2\x80\xAF" "000", 0, 1, "1 000", 0x20AC, 0, 0, 0, grouping},
      {"\x96" "3", 1, 1, "3", 0, 1, 0, 0, 0},  // en dash in Windows-1252
      {".5", 0, 0, ".5", 0, 0, 0, 0, 0},
      {".5", xString::FINANCIAL_LEADING_POINT, 1, ".5", 0, 0, 0, 0, 0},
      {"abc", 0, 0, "", 0, 0, 0, 0, bad},
      {"50 %", 0, 1, "50 ", 0, 0, 0, 1, grouping},
  };
  for (const auto& c : cases) {
    xString::is_financial_s record{};
    record.flags = c.options;
    EXPECT_EQ(xString::is_financial(c.text, &record), c.result) << c.text;
    EXPECT_STREQ(record.number, c.number) << c.text;
    EXPECT_EQ(record.currency, c.currency) << c.text;
    EXPECT_EQ(record.negative, c.negative) << c.text;
    EXPECT_EQ(record.nil, c.nil) << c.text;
    EXPECT_EQ(record.percent, c.percent) << c.text;
    EXPECT_EQ(record.flags, c.flags) << c.text;
  }
}

TEST(XStringNumber, FinancialLongNumbers) {
  xString::is_financial_s record{};
  std::string digits(40, '7');
  EXPECT_EQ(xString::is_financial(digits.c_str(), &record), 1);
  EXPECT_EQ(std::string(record.number), std::string(31, '7'));
  EXPECT_EQ(record.flags, xString::FINANCIAL_TOO_LONG);
  // Far beyond the 63 characters that are read: no overrun, no crash.
  std::string long_text(500, '1');
  EXPECT_EQ(xString::is_financial(long_text.c_str(), nullptr), 1);
  EXPECT_EQ(xString::is_financial(nullptr, &record), 0);
}

TEST(XStringNumber, FootnotesRomanSectionsSuffixes) {
  const char* footnotes[] = {"(3)", "(a)", "*", "**", "(20)", "\x86\x87", "(1)"};
  for (const char* text : footnotes) EXPECT_EQ(xString::is_footnote_reference(text), 1) << text;
  const char* not_footnotes[] = {"(21)", "(ab)", "(1) ", "(0)", "()", "", "*a", "(1"};
  for (const char* text : not_footnotes) EXPECT_EQ(xString::is_footnote_reference(text), 0) << text;
  EXPECT_EQ(xString::is_footnote_reference(u"\u0086"), 1);
  EXPECT_EQ(xString::is_footnote_reference(u"\u2020"), 0);

  const char* roman[] = {"xcvii", "XCVII", "i", "XLIX", "lxxxviii", "xcix"};
  for (const char* text : roman) EXPECT_EQ(xString::is_roman(text), 1) << text;
  const char* not_roman[] = {"XcVii", "c", "iiii", "IC", "", "vx", "xM"};
  for (const char* text : not_roman) EXPECT_EQ(xString::is_roman(text), 0) << text;

  int levels = 0;
  EXPECT_EQ(xString::is_section_number("1.2.3", &levels), 1);
  EXPECT_EQ(levels, 3);
  EXPECT_EQ(xString::is_section_number("4.", &levels), 1);
  EXPECT_EQ(levels, 1);
  EXPECT_EQ(xString::is_section_number("A.1", &levels), 0);
  EXPECT_EQ(xString::is_section_number("..", &levels), 0);

  int index = -1;
  EXPECT_EQ(xString::is_numeric_suffix("TH", &index), 1);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(xString::is_numeric_suffix("nd", &index), 1);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(xString::is_numeric_suffix("nth", &index), 0);
  EXPECT_EQ(index, ERROR_EOD);
}

}  // namespace
