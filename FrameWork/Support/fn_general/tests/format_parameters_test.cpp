// The format engine: conversions and their flags, the accounting forms, the
// refused syntax with its extended error texts, truncation, the extra
// parameter warning, huge widths and precisions, and the UTF-16 form.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"  // its log class before <cmath>

#include <cmath>

namespace {

constexpr int BAD_SEQUENCE = static_cast<int>(0x84001091u);
constexpr int TYPE_MISMATCH = static_cast<int>(0x84001092u);
constexpr int TRUNCATED = static_cast<int>(0x84001093u);
constexpr int NO_TYPE = static_cast<int>(0x84001095u);
constexpr int MISSING = static_cast<int>(0x80000FE7u);

class FormatEngine : public functions_test {
 protected:
  std::string out;
  int cursor = 0;

  // Formats with the values pushed so far; out gets the text.
  int format(const char* text, int size = 4096) {
    std::vector<char> buffer(static_cast<size_t>(size) + 1, '#');
    cursor = 0;
    s.extended_error_text[0] = 0;
    int result = s.format_parameters_to_string(text, call.get(), &cursor, buffer.data(), size);
    out = buffer.data();
    return result;
  }
  std::string extended() const { return s.extended_error_text; }
};

struct value_case {
  const char* format;
  int kind;  // 0 integer, 1 float, 2 string
  int64_t integer;
  double real;
  const char* text;
  const char* expected;
};

TEST_F(FormatEngine, ConversionsAndFlags) {
  const value_case cases[] = {
      {"[%d]", 0, -5, 0, "", "[-5]"},
      {"[%+.5d]", 0, -42, 0, "", "[-00042]"},
      {"[%i]", 0, 9000000000, 0, "", "[9000000000]"},  // d and i print 64 bits
      {"[%u]", 0, -1, 0, "", "[18446744073709551615]"},
      {"[%5d|%-5d|%05d|%+d]", 0, 42, 0, "", ""},  // checked below with four values
      {"[%x]", 0, 0x123456789, 0, "", "[123456789]"},
      {"[%08X]", 0, (int64_t(1) << 33) - 1, 0, "", "[1FFFFFFFF]"},
      {"[%012X]", 0, (int64_t(1) << 33) - 1, 0, "", "[0001FFFFFFFF]"},
      {"[%12x]", 0, (int64_t(1) << 33) - 1, 0, "", "[   1ffffffff]"},
      {"[%X]", 0, -1, 0, "", "[FFFFFFFFFFFFFFFF]"},
      {"[%#x]", 0, 255, 0, "", "[0xff]"},
      {"[%o]", 0, 0x100000008, 0, "", "[10]"},  // the low 32 bits
      {"[%c]", 0, 0x141, 0, "", "[A]"},
      {"[%.2f]", 1, 0, 3.14159, "", "[3.14]"},
      {"[%10.3f]", 1, 0, 2.5, "", "[     2.500]"},
      {"[%e]", 1, 0, 12345.678, "", "[1.234568e+04]"},
      {"[%G]", 1, 0, 0.0000125, "", "[1.25E-05]"},
      {"[%f]", 0, 7, 0, "", "[7.000000]"},  // an integer taken as a float
      {"[%d]", 1, 0, 7.9, "", "[7]"},       // a float taken as an integer
      {"[%s|%10s|%-4s|%.2s]", 2, 0, 0, "abc", ""},
      {"[%s]", 0, 12, 0, "", "[12]"},  // a number as text
      {"[%a]", 0, -1234567, 0, "", "[(1,234,567)]"},
      {"[%10a]", 0, 1234, 0, "", "[    1,234 ]"},
      {"[%-10a]", 0, 1234, 0, "", "[1,234     ]"},
      {"[%a]", 1, 0, 1234.5, "", "[1,234.50]"},
      {"[%A]", 1, 0, -1234.5, "", "[-1,234.50]"},
      {"[%10A]", 0, 5, 0, "", "[         5]"},
      {"[%.1a]", 1, 0, 2.26, "", "[2.3]"},
      {"[%8.3a]", 1, 0, -2.5, "", "[ (2.500)]"},
      {"[%a]", 0, INT64_MIN, 0, "", "[(9,223,372,036,854,775,808)]"},
  };
  for (const value_case& c : cases) {
    if (c.expected[0] == 0) continue;
    start();
    if (c.kind == 0) integer(c.integer);
    else if (c.kind == 1) real(c.real);
    else astring(c.text);
    EXPECT_EQ(format(c.format), static_cast<int>(std::string(c.expected).size())) << c.format;
    EXPECT_EQ(out, c.expected) << c.format;
  }
  start().integer(42).integer(42).integer(42).integer(42);
  format("[%5d|%-5d|%05d|%+d]");
  EXPECT_EQ(out, "[   42|42   |00042|+42]");
  start().astring("abc").astring("abc").astring("abc").astring("abc");
  format("[%s|%10s|%-4s|%.2s]");
  EXPECT_EQ(out, "[abc|       abc|abc |ab]");
  start();
  EXPECT_EQ(format("100%% plain"), 10);
  EXPECT_EQ(out, "100% plain");
}

TEST_F(FormatEngine, RefusedSyntaxNamesTheCharacter) {
  const struct {
    const char* format;
    int code;
    const char* extended;
  } cases[] = {
      {"%ld", BAD_SEQUENCE, "['l' 0x6C at pos 1]"},  // no length modifiers: d prints 64 bits
      {"%hd", BAD_SEQUENCE, "['h' 0x68 at pos 1]"},
      {"x %I64d", BAD_SEQUENCE, "['I' 0x49 at pos 3]"},
      {"% d", BAD_SEQUENCE, "[' ' 0x20 at pos 1]"},
      {"%*d", BAD_SEQUENCE, "['*' 0x2A at pos 1]"},
      {"%q", BAD_SEQUENCE, "['q' 0x71 at pos 1]"},
      {"%F", BAD_SEQUENCE, "['F' 0x46 at pos 1]"},
      {"%5%", BAD_SEQUENCE, "['%' 0x25]"},
      {"ends in %", NO_TYPE, "[pos 8]"},
      {"%-05.2", NO_TYPE, "[pos 0]"},
      {"%000000000000000000000000000000001d", BAD_SEQUENCE, "[overflow at 31]"},
      // d gains three characters in the rebuilt conversion.
      {"%0000000000000000000000000001d", BAD_SEQUENCE, "[overflow at 29]"},
  };
  for (const auto& c : cases) {
    start().integer(1);
    EXPECT_EQ(format(c.format), c.code) << c.format;
    EXPECT_EQ(extended(), c.extended) << c.format;
  }
  // The same length with s, which adds nothing, is accepted.
  start().astring("z");
  EXPECT_EQ(format("%0000000000000000000000000001s"), 1);
}

TEST_F(FormatEngine, ValueFailures) {
  start().astring("text");
  EXPECT_EQ(format("%a"), TYPE_MISMATCH);
  start().handle(this);
  EXPECT_EQ(format("%A"), TYPE_MISMATCH);
  start();
  EXPECT_EQ(format("%d"), MISSING);
  start().integer(1);
  EXPECT_EQ(format("%d %a"), MISSING);
}

TEST_F(FormatEngine, ExtraParameterIsLoggedAndLeftAtTheCursor) {
  start().integer(1).integer(2).integer(3);
  EXPECT_EQ(format("only %d"), 6);
  EXPECT_EQ(out, "only 1");
  EXPECT_EQ(cursor, 1);
  ASSERT_EQ(s.error_log()->get_message_count(0), 1);
  std::string logged = s.error_log()->get_message_pointer(0);
  EXPECT_NE(logged.find("[Parameter 2]"), std::string::npos) << logged;
  EXPECT_NE(logged.find("Unexpected extra parameter(s) ignored."), std::string::npos) << logged;
  start().integer(1);
  EXPECT_EQ(format("%d"), 1);
  EXPECT_EQ(cursor, 1);
}

// %c and %s with their widths, as C pads them: spaces either side, the
// zero flag padding with spaces as well, a precision cutting only %s.
TEST_F(FormatEngine, TextConversionsWithWidths) {
  const struct {
    const char* format;
    bool character;
    const char* expected;
  } cases[] = {
      {"[%3c]", true, "[  A]"},      {"[%-3c]", true, "[A  ]"},       {"[%03c]", true, "[  A]"},
      {"[%1c]", true, "[A]"},        {"[%.0c]", true, "[A]"},         {"[%+c]", true, "[A]"},
      {"[%6s]", false, "[  abcd]"},  {"[%-6s]", false, "[abcd  ]"},   {"[%06s]", false, "[  abcd]"},
      {"[%2s]", false, "[abcd]"},    {"[%.0s]", false, "[]"},         {"[%5.2s]", false, "[   ab]"},
      {"[%-5.3s]", false, "[abc  ]"}, {"[%.9s]", false, "[abcd]"},
  };
  for (const auto& c : cases) {
    start();
    if (c.character) integer('A');
    else astring("abcd");
    EXPECT_EQ(format(c.format), static_cast<int>(std::string(c.expected).size())) << c.format;
    EXPECT_EQ(out, c.expected) << c.format;
  }
  // A NUL character is a character of the text; an empty text only pads.
  start().integer(0);
  EXPECT_EQ(format("a%cb"), 3);
  EXPECT_EQ(out, "a");
  start().astring("");
  EXPECT_EQ(format("[%3s]"), 5);
  EXPECT_EQ(out, "[   ]");
  // Cut where the output ends, padding or text.
  start().integer('A');
  EXPECT_EQ(format("ab%5c", 5), TRUNCATED);
  EXPECT_EQ(out, "ab  ");
  start().astring("xyz");
  EXPECT_EQ(format("%-6s|", 5), TRUNCATED);
  EXPECT_EQ(out, "xyz ");
}

TEST_F(FormatEngine, TruncationKeepsATerminatedPartialText) {
  start().astring("0123456789");
  EXPECT_EQ(format("ab%s", 8), TRUNCATED);
  EXPECT_EQ(out, "ab01234");
  start();
  EXPECT_EQ(format("abcdefgh", 8), TRUNCATED);
  EXPECT_EQ(out, "abcdefg");
  start();
  EXPECT_EQ(format("abcdefg", 8), 7);  // exactly full
  start().integer(5);
  EXPECT_EQ(format("%-10d|", 6), TRUNCATED);
  EXPECT_EQ(out, "5    ");
  start().integer(5);
  EXPECT_EQ(format("%010d", 6), TRUNCATED);
  EXPECT_EQ(out, "00000");
}

// Widths and precisions far past the output cost no more than the output.
TEST_F(FormatEngine, HugeWidthsAndPrecisionsEndAtOnce) {
  const struct {
    const char* format;
    int kind;
    char fill;
  } cases[] = {
      {"%2147483647d", 0, ' '},
      {"%-2147483647d", 0, '1'},
      {"%0999999999999d", 0, '0'},
      {"%.999999999d", 0, '0'},
      {"%999999999s", 2, ' '},
      {"%.999999999f", 1, '1'},
      {"%.999999999e", 1, '1'},
      {"%#.999999999g", 1, '1'},
      {"%999999999a", 0, ' '},
      {"%999999999c", 0, ' '},
  };
  for (const auto& c : cases) {
    start();
    if (c.kind == 0) integer(1);
    else if (c.kind == 1) real(1);
    else astring("x");
    auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(format(c.format), TRUNCATED) << c.format;
    auto spent = std::chrono::steady_clock::now() - began;
    EXPECT_LT(spent, std::chrono::seconds(2)) << c.format;
    ASSERT_EQ(out.size(), 4095u) << c.format;
    EXPECT_EQ(out[0], c.fill) << c.format;
  }
  // A huge precision of %s is only a limit.
  start().astring("short");
  EXPECT_EQ(format("%.999999999s"), 5);
  // %g drops the zeros past a double's digits.
  start().real(0.5);
  EXPECT_EQ(format("%.999999999g"), 3);
  EXPECT_EQ(out, "0.5");
}

// Precisions past the printed part give what the C library gives.
TEST_F(FormatEngine, LongPrecisionsMatchTheCLibrary) {
  const char* float_formats[] = {"%.1500f", "%+.1200e", "%#.1000g", "%.1000g", "%.900E", "%#.1200f"};
  const double reals[] = {0.1, -1e-300, 123456.789, 1e300, 0.0, 5e-324};
  // The engine's format and C's for the same value.
  const struct {
    const char* engine;
    const char* c;
  } integer_formats[] = {{"%.70d", "%.70lld"}, {"%#.70x", "%#.70llx"}, {"%.80o", "%.80llo"}, {"%+.66u", "%+.66llu"}};
  const int64_t integers[] = {0, 5, 123456, 0xFFFFFFFF};
  std::vector<char> expected(8192);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  for (const char* f : float_formats) {
    for (double r : reals) {
      start().real(r);
      std::snprintf(expected.data(), expected.size(), f, r);
      format(f, 8192);
      EXPECT_EQ(out, expected.data()) << f << " " << r;
    }
  }
  for (const auto& f : integer_formats) {
    for (int64_t i : integers) {
      start().integer(i);
      // o and x print 32 bits.
      long long value = f.engine[std::string(f.engine).size() - 1] == 'd' || f.engine[std::string(f.engine).size() - 1] == 'u'
                            ? static_cast<long long>(i)
                            : static_cast<long long>(static_cast<uint32_t>(i));
      std::snprintf(expected.data(), expected.size(), f.c, value);
      format(f.engine, 8192);
      EXPECT_EQ(out, expected.data()) << f.engine << " " << i;
    }
  }
#pragma GCC diagnostic pop
}

// Everyday conversions of integers and doubles give what the C library
// gives, flags, widths and precisions included, at the values where
// digits, signs, rounding and exponents change.
TEST_F(FormatEngine, EverydayConversionsMatchTheCLibrary) {
  const struct {
    const char* engine;
    const char* c;
  } integer_formats[] = {
      {"%d", "%lld"},       {"%i", "%lli"},         {"%u", "%llu"},       {"%+d", "%+lld"},     {"%.0d", "%.0lld"},
      {"%+.0d", "%+.0lld"}, {"%5.3d", "%5.3lld"},   {"%08d", "%08lld"},   {"%+05d", "%+05lld"}, {"%-7d|", "%-7lld|"},
      {"%.0u", "%.0llu"},   {"%+u", "%+llu"},       {"%x", "%x"},         {"%X", "%X"},         {"%#x", "%#x"},
      {"%#X", "%#X"},       {"%.0x", "%.0x"},       {"%-8.4x|", "%-8.4x|"}, {"%#010x", "%#010x"}, {"%o", "%o"},
      {"%#o", "%#o"},       {"%#.0o", "%#.0o"},     {"%#5.3o", "%#5.3o"}, {"%+x", "%+x"},
  };
  const int64_t integers[] = {0, 1, -1, 8, 42, -42, 255, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, INT64_MAX, INT64_MIN};
  const char* float_formats[] = {"%f",    "%.0f",   "%.3f",   "%e",    "%.0e",   "%E",     "%g",      "%.0g",
                                 "%.1g",  "%G",     "%.10g",  "%+f",   "%+e",    "%+g",    "%12.4f",  "%-12.4e|",
                                 "%012.3f", "%.17g", "%.20f",  "%+08.2f", "%#f",   "%#.0e",  "%#g",     "%10G"};
  const double reals[] = {0.0,     -0.0,   1.0,    -1.5,  0.5,     2.5,      1e-5,   123456789.0,  1e21,
                          1e-320,  5e-324, 1.7976931348623157e308, 0.1, 1.0 / 3, 999999.5, 0.00001234, 100000.0, 1e15,
                          -9.995,  HUGE_VAL, -HUGE_VAL, NAN};
  char expected[4096];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  for (const auto& f : integer_formats) {
    const bool full = std::string("diu").find(f.engine[std::string(f.engine).find_first_of("diuxXo")]) != std::string::npos;
    for (int64_t i : integers) {
      // o and x print 32 bits, and a wider x value is written in two halves.
      if (!full && static_cast<uint64_t>(i) > 0xFFFFFFFFu) continue;
      start().integer(i);
      if (full) std::snprintf(expected, sizeof expected, f.c, static_cast<long long>(i));
      else std::snprintf(expected, sizeof expected, f.c, static_cast<unsigned>(i));
      format(f.engine);
      EXPECT_EQ(out, expected) << f.engine << " " << i;
    }
  }
  for (const char* f : float_formats) {
    for (double r : reals) {
      start().real(r);
      std::snprintf(expected, sizeof expected, f, r);
      format(f);
      EXPECT_EQ(out, expected) << f << " " << r;
    }
  }
#pragma GCC diagnostic pop
}

TEST_F(FormatEngine, WideForm) {
  start().wstring(u"w\u263Aide").integer(-3).integer(0x263A).astring("narrow");
  char16_t buffer[64];
  int n = 0;
  int length = s.format_parameters_to_string(u"<%s|%+d|%c|%s>", call.get(), &n, buffer, 64);
  std::u16string expected = u"<w\u263Aide|-3|\u263A|narrow>";
  EXPECT_EQ(std::u16string(buffer), expected);
  EXPECT_EQ(length, static_cast<int>(expected.size()));
  n = 0;
  start().integer(1);
  EXPECT_EQ(s.format_parameters_to_string(u"%\u263A", call.get(), &n, buffer, 64), BAD_SEQUENCE);
  EXPECT_EQ(std::string(s.extended_error_text), "['?' 0x263A at pos 1]");
  n = 0;
  start().integer(12345);
  EXPECT_EQ(s.format_parameters_to_string(u"%d", call.get(), &n, buffer, 4), TRUNCATED);
  EXPECT_EQ(std::u16string(buffer), u"123");
}

TEST_F(FormatEngine, ReportErrorGoesOnOnlyAfterTruncation) {
  start();
  EXPECT_EQ(s.format_parameters_report_error(call.get(), TRUNCATED), 0);
  EXPECT_EQ(last_error(), 0x84001093u);
  s.last_error_code = 0;
  EXPECT_EQ(s.format_parameters_report_error(call.get(), BAD_SEQUENCE), BAD_SEQUENCE);
  EXPECT_EQ(last_error(), 0u);
}

}  // namespace
