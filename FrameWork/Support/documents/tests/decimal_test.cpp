// Fixed-point decimals: setting, adding, text forms, and agreement with
// Python's decimal module on random sums.
#include "FrameWork/Support/documents/decimal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/tests/data_sheet_test_support.h"

namespace {

std::string text_of(const decimal& d, int flags = 0) {
  char buffer[DECIMAL_TEXT_SIZE];
  d.get_string(buffer, flags);
  return buffer;
}

TEST(Decimal, SetAndText) {
  decimal d;
  EXPECT_EQ(text_of(d), "0.00");
  d.set(-1234, -1);
  EXPECT_EQ(d.value->whole, -12);
  EXPECT_EQ(d.value->fraction & DECIMAL_FRACTION_MASK, 34u);
  EXPECT_TRUE(d.value->fraction & DECIMAL_NEGATIVE);
  EXPECT_EQ(text_of(d), "-12.34");
  d.set(-34, -1);
  EXPECT_EQ(d.value->whole, 0);
  EXPECT_EQ(text_of(d), "-0.34");
  d.set(5, 0);
  EXPECT_EQ(text_of(d), "5");
  // Another scale than the precision: the fraction is brought to the
  // precision, extra digits cut.
  const struct {
    int precision;
    int64_t number;
    int scale;
    const char* text;
  } scaled[] = {{2, 12345, 3, "12.34"}, {2, -5, 1, "-0.50"}, {3, 125, 2, "1.250"}, {2, -123456, 4, "-12.34"},
                {2, 1234, 2, "12.34"}};
  for (const auto& c : scaled) {
    decimal s;
    s.set_precision(c.precision);
    s.set(c.number, c.scale);
    EXPECT_EQ(text_of(s), c.text) << c.number << " at scale " << c.scale;
  }
  decimal sum;
  sum.set(12345, 3);
  sum.add(100);
  EXPECT_EQ(text_of(sum), "13.34");
  EXPECT_EQ(d.set_precision(8), ERROR_RANGE);
  EXPECT_EQ(d.set(1, 8), ERROR_RANGE);
}

TEST(Decimal, Adding) {
  const struct {
    int a, b;
    const char* sum;
  } cases[] = {{75, 50, "1.25"}, {-75, -50, "-1.25"}, {0, -34, "-0.34"}, {100, -50, "0.50"}, {-100, 250, "1.50"}};
  for (const auto& c : cases) {
    decimal d;
    d.set(c.a, -1);
    decimal other;
    other.set(c.b, -1);
    d.add(&other);
    EXPECT_EQ(text_of(d), c.sum) << c.a << " + " << c.b;
  }
  decimal d;
  d.add(150);
  EXPECT_EQ(text_of(d), "1.50");
}

TEST(Decimal, Strings) {
  decimal d;
  d.set_string("-1234567.89", 0);
  EXPECT_EQ(text_of(d, 0x11), "(1,234,567.89)");
  decimal whole;
  whole.set_precision(0);
  whole.set(-123456, -1);
  EXPECT_EQ(text_of(whole, 1), "-123,456");
  decimal cut;
  cut.set_string("12.345", 0);
  EXPECT_EQ(text_of(cut), "12.34");
  decimal exact;
  exact.set_string("12.345", 1);
  EXPECT_EQ(text_of(exact), "12.345");
  EXPECT_EQ(exact.precision, 3);
  EXPECT_EQ(d.set_string("abc", 0), ERROR_SYNTAX);
  EXPECT_EQ(d.set_string("99999999999999999999", 0), ERROR_OVERFLOW);
  d.set_string("$(1,234.50)", 0);
  EXPECT_EQ(text_of(d), "-1234.50");
}

// Random sums of hundredths agree with Python's decimal module.
TEST(Decimal, AgreesWithPython) {
  if (std::system("python3 -c 'import decimal' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  std::mt19937_64 random(7);
  std::string path = ds_test::temp_path("decimal.py");
  std::ofstream script(path);
  script << "from decimal import Decimal\nbad = 0\n";
  for (int i = 0; i < 200; ++i) {
    int64_t a = static_cast<int64_t>(random() % 2000000000001ll) - 1000000000000ll;
    int64_t b = static_cast<int64_t>(random() % 2000000000001ll) - 1000000000000ll;
    decimal d;
    d.set(a, -1);
    d.add(b);
    script << "s = Decimal(" << a << ") / 100 + Decimal(" << b << ") / 100\n"
           << "bad += '{:,.2f}'.format(s).replace('-', '') != '" << text_of(d, 1) << "'.replace('-', '')\n"
           << "bad += s.quantize(Decimal('0.01')).to_eng_string().lstrip('-') != '" << text_of(d) << "'.lstrip('-')\n"
           << "bad += (s < 0) != ('" << text_of(d) << "'.startswith('-'))\n";
  }
  script << "raise SystemExit(1 if bad else 0)\n";
  script.close();
  EXPECT_EQ(std::system(("python3 " + path).c_str()), 0);
  std::remove(path.c_str());
}

}  // namespace
