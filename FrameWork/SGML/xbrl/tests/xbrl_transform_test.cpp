// The Inline XBRL transformation rules through the entry point: one case per
// dispatch row and the edges of each rule, with no pattern file beside the
// test program.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/SGML/xbrl/xbrl_model.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Runs transformation codes through the model's entry point and compares the answer code, the
// result text and the message. The helper apply makes a new model for each call, so no table row
// depends on an earlier one, and check walks a table through apply. Some edges are tested by
// calling a static rule directly, because the entry point cleans the text first and would hide
// them. The last tests cover the shared helpers for years, dashes, markup and floats, and the
// conversion chosen by a data type's name.
constexpr int MISFIT = ERROR_SYNTAX | 1;

// Holds copies of both texts, so they outlive the local buffers of apply.
struct outcome {
  int answer;
  std::string result;
  std::string message;
};

outcome apply(uint32_t code, const char* text, int numeric = 0) {
  xbrl_model model;
  char result[4096], message[1024];
  // The fill has no terminator and is not empty, so a rule that left the result unwritten could
  // not pass for one that gave an empty text.
  std::memset(result, 'x', sizeof result);
  outcome out;
  out.answer = model.load_ixbrl_apply_transformation(code, numeric, text, result, message, sizeof result);
  out.result = result;
  out.message = message;
  return out;
}

// One table row. MISFIT in the answer column is ERROR_SYNTAX with its lowest bit set, given when a
// rule exists but the text does not fit it; plain ERROR_SYNTAX stands for an unsupported code and
// for a bad ballot box character.
struct Case {
  uint32_t code;
  const char* text;
  int answer;
  const char* result;   // null: not checked
  const char* message;  // null: not checked; checked as the message's beginning
};

void check(const Case* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Case& c = cases[i];
    // The numeric flag keeps its default 0 here, so in the tables the code alone selects the rule.
    const outcome out = apply(c.code, c.text);
    EXPECT_EQ(out.answer, c.answer) << c.code << " '" << c.text << "' " << out.message;
    if (c.result) {
      EXPECT_EQ(out.result, c.result) << c.code << " '" << c.text << "'";
    }
    if (c.message) {
      // Comparing just the beginning lets a row leave out the quoted input at the end of a
      // message. With an empty expected text zero characters are compared, so such a row is
      // decided by its answer and result.
      EXPECT_EQ(out.message.substr(0, std::strlen(c.message)), c.message) << c.code << " '" << c.text << "'";
    }
  }
}

}  // namespace

TEST(XbrlTransform, NoFormat) {
  // Without a format a numeric fact loses its inner blank and gets a message, yet the answer stays
  // 0. Rule 149 answers ERROR_SOFT for the same text.
  outcome out = apply(0xFFFF, "1 234", 1);
  EXPECT_EQ(out.answer, 0);
  EXPECT_EQ(out.result, "1234");
  EXPECT_EQ(out.message, "Number should be contiguous, check for a space or tag in value");
  // With the numeric flag off the same text keeps its blank.
  out = apply(0xFFFF, "1 234", 0);
  EXPECT_EQ(out.answer, 0);
  EXPECT_EQ(out.result, "1 234");
  out = apply(0x3800FFFF, "<b>x</b>", 0);  // only the low 16 bits count
  EXPECT_EQ(out.result, "x");
  // Tags are cleaned away before any rule; the number reader itself refuses
  // all but the fact's own.
  out = apply(0xFFFF, "12<i>3</i>", 1);
  EXPECT_EQ(out.result, "123");
  char result[512], message[1024] = "";
  // Called directly, the reader sees the markup that the entry point would have removed. The
  // fact's own wrapping element is accepted in the next call, while the inner italic tag is
  // refused.
  EXPECT_EQ(xbrl_model::load_ixbrl_xfrm_implied_number("12<i>3</i>", result, message, 0), MISFIT);
  EXPECT_STREQ(message, "Invalid elements within fact data");
  EXPECT_EQ(xbrl_model::load_ixbrl_xfrm_implied_number("<ix:nonFraction>12</ix:nonFraction>", result, message, 0), 0);
  EXPECT_STREQ(result, "12");
  // Cleared so that the next check cannot pass on an older text.
  message[0] = 0;
  // The last argument limits the size: six digits do not fit into 4. The calls above pass 0 and
  // still read two digits, so 0 is not a room of no bytes.
  EXPECT_EQ(xbrl_model::load_ixbrl_xfrm_implied_number("123456", result, message, 4), MISFIT);
  EXPECT_STREQ(message, "Item exceeds expected size");
}

TEST(XbrlTransform, FixedAndUnsupportedFormats) {
  // The first rows give a fixed result whatever the text says, so "anything" becomes "false".
  // Codes 136 and 155 turn a dash, typed or as a character reference, into "0".
  const Case cases[] = {
      {1, "anything", 0, "false", ""},   {134, "x", 0, "false", ""}, {2, "", 0, "true", ""},
      {135, "x", 0, "true", ""},         {133, "x", 0, "", ""},     {137, "x", 0, "", ""},
      {136, "-", 0, "0", ""},            {155, "&#8212;", 0, "0", ""},
      // Not supported: the cleaned text is the result.
      {141, "<b>1'234</b>", ERROR_SYNTAX, "1'234", "Transform not supported"},
      {146, "1.234,5", ERROR_SYNTAX, "1.234,5", "Transform not supported"},
      {10, "31. Dezember", ERROR_SYNTAX, "31. Dezember", "Transform not supported"},
      {96, "31 December", ERROR_SYNTAX, nullptr, "Transform not supported"},
      {172, "-INF", ERROR_SYNTAX, "-INF", "Transform not supported"},
      {0, "x", ERROR_SYNTAX, "x", "Transform not supported"},
      {174, "x", ERROR_SYNTAX, "x", "Transform not supported"},
      {0xFFFE, "x", ERROR_SYNTAX, "x", "Transform not supported"},
  };
  check(cases, std::size(cases));
}

TEST(XbrlTransform, NumericDates) {
  // Results are written year first. The same text "12/31/2022" fails under 97, where 31 would be
  // the month, and passes under 113, which reads the month first. A day that its month lacks, as
  // in 31/04, gets a message of its own, different from the one for a wrong form.
  const Case cases[] = {
      {97, "31/12/2022", 0, "2022-12-31", ""},
      {5, "31-12-2022", 0, "2022-12-31", ""},
      {97, "31/12/22", 0, "2022-12-31", ""},
      {97, "31/12/75", 0, "1975-12-31", ""},
      {97, "31.12.2022", 0, "2022-12-31", ""},
      {97, "31/04/2022", MISFIT, "31/04/2022", "Syntax error in date, day must be in month: 31/04/2022"},
      {97, "29/02/2023", MISFIT, nullptr, "Syntax error in date, day must be in month: "},
      {97, "29/02/2024", 0, "2024-02-29", ""},
      {97, "31/12/2022 x", MISFIT, nullptr, "Extraneous data after date ('day-month-year'): 31/12/2022 x"},
      {97, "12/31/2022", MISFIT, nullptr, "Syntax error in date, must be in the form of ''day-month-year''"},
      {97, "   ", MISFIT, nullptr, "Syntax error in date, value required"},
      {97, "31/12/12345", MISFIT, nullptr, "Syntax error in year, date must be 1600 to 9999: 12345"},
      {113, "12/31/2022", 0, "2022-12-31", ""},
      {56, "2-29-2024", 0, "2024-02-29", ""},
      {113, "12/31/2022/1", MISFIT, nullptr, "Extraneous data after date ('mm-dd-yyyy'): "},
  };
  check(cases, std::size(cases));
}

TEST(XbrlTransform, EnglishDates) {
  // Two-digit years turn at 50: "49" gives 2049 and "50" gives 1950. Month names match in any
  // case, whole or shortened, but "Decembre" and "Smarch" are refused. A date without a year
  // starts with two dashes, as in "--03-05". "0123" passes as a year while "1500" does not,
  // because the leading zero lifts the lower limit of 1600.
  const Case cases[] = {
      {99, "31 December 00", MISFIT, nullptr, "Syntax error in date, must be in the form"},
      {99, "31 Dec 2022", 0, "2022-12-31", ""},
      {34, "1 january 49", 0, "2049-01-01", ""},
      {99, "1 JAN 50", 0, "1950-01-01", ""},
      {99, "31 Dec 2022 Friday", MISFIT, nullptr, "Extraneous data after date ('day-month-year'): "},
      {99, "30 February 2024", MISFIT, nullptr, "Syntax error in date, day must be in month: "},
      {114, "December 31st, 2022", 0, "2022-12-31", ""},
      {61, "Dec. 1, 2022", 0, "2022-12-01", ""},
      {114, "December 31, 0123", 0, "0123-12-31", ""},
      {114, "December 31, 1500", MISFIT, nullptr, "Syntax error in year, date must be 1600 to 9999: December 31, 1500"},
      {114, "December 31, 10000", MISFIT, nullptr, "Syntax error in date, must be in the form of 'Month Day, Year'"},
      {114, "February 29, 2023", MISFIT, nullptr, "Syntax error in date, day must be in month: "},
      {114, "", MISFIT, nullptr, "Syntax error in date, value required"},
      {112, "March 5th", 0, "--03-05", ""},
      {58, "December 31", 0, "--12-31", ""},
      {112, "February 30", MISFIT, nullptr, "Syntax error in date, day must be in month: February 30"},
      {112, "Smarch 5", MISFIT, nullptr, "Syntax error in date, must be in the form of 'Month Day'"},
      {117, "December 2022", 0, "2022-12", ""},
      {68, "Dec, 22", 0, "2022-12", ""},
      {117, "Decembre 2022", MISFIT, nullptr, "Syntax error in month-year, must be in the form of 'month yyyy': "},
      {117, "", MISFIT, nullptr, "Syntax error in month-year, value required"},
  };
  check(cases, std::size(cases));
}

TEST(XbrlTransform, MonthDayMonthYearYearMonthDay) {
  // With no year to tell a leap year by, "02/29" is accepted and "02/30" is not. Under 130 the
  // year is known, so 2023-02-29 fails, and there with the message about the form. Single digits
  // are padded: "2-3" becomes "--02-03".
  const Case cases[] = {
      {111, "12/31", 0, "--12-31", ""},
      {55, "02/29", 0, "--02-29", ""},
      {111, "2-3", 0, "--02-03", ""},
      {111, "02/30", MISFIT, nullptr, "Syntax error in month/day, must be in the form of"},
      {111, "1231", MISFIT, nullptr, "Syntax error in month/day"},
      {111, "", MISFIT, nullptr, "Syntax error in date, value required"},
      {115, "12/2022", 0, "2022-12", ""},
      {57, "1-22", 0, "2022-01", ""},
      {115, "13/2022", MISFIT, nullptr, "Syntax error in month-year, must be in the form of 'mm/yyyy' or 'mm-yyyy': "},
      {115, "12/123456", MISFIT, nullptr, "Syntax error in year, date must be 1600 to 9999: "},
      {130, "2022-12-31", 0, "2022-12-31", ""},
      {87, "2024/2/29", 0, "2024-02-29", ""},
      {130, "2023-02-29", MISFIT, nullptr, "Syntax error in year-month-day, must be in the form of 'yyyy-mm-dd': "},
      {130, "", MISFIT, nullptr, "Syntax error in year-month-day, value required"},
  };
  check(cases, std::size(cases));
}

TEST(XbrlTransform, Numbers) {
  // Numbers are brought to their shortest form: "00.5" gives "0.5" and "12.000" gives "12". Rule
  // 145 takes the point as group mark and the comma as decimal mark, so "1.234,5" passes and
  // "1,234.5" fails. Rule 150 allows groups of two above the last three digits, as in
  // "12,34,567.89". In 154 the second amount counts as hundredths, so 5 paise become ".05". A long
  // text is quoted by its first eight characters.
  const Case cases[] = {
      {149, "0.50", 0, "0.5", ""},
      {140, "1,000.00", 0, "1000", ""},
      {149, ".5", 0, "0.5", ""},
      {149, "000", 0, "0", ""},
      {149, "007", 0, "7", ""},
      {149, "00.5", 0, "0.5", ""},
      {149, "12.500", 0, "12.5", ""},
      {149, "12.000", 0, "12", ""},
      {140, "<ix:nonFraction>183.4</ix:nonFraction>", 0, "183.4", ""},
      {149, "1 234", ERROR_SOFT, "1234", "Number should be contiguous"},
      {149, "abc", MISFIT, "abc", "Syntax error in fact 'abc'"},
      {149, "12.34.56", MISFIT, nullptr, "Syntax error in fact '12.34.56'"},
      {149, "abcdefghijklmnopqrstuvwxyz", MISFIT, nullptr, "Syntax error in fact 'abcdefgh...'"},
      {145, "1.234,5", 0, "1234.5", ""},
      {138, "1,5", 0, "1.5", ""},
      {145, "1,234.5", MISFIT, nullptr, "Syntax error in fact"},
      {150, "12,34,567.89", 0, "1234567.89", ""},
      {150, "1,234", 0, "1234", ""},
      {150, "1234,567", MISFIT, nullptr, "Syntax error in fact '1234,567'"},
      // The reader joins the words of a text with blanks, with its warning.
      {154, "12,345 rupees 5 paise", ERROR_SOFT, "12345.05", "Number should be contiguous"},
      {154, "7dollars25", 0, "7.25", ""},
      {154, "7dollars", MISFIT, nullptr, "Syntax error in fact '7dollars'"},
  };
  check(cases, std::size(cases));
}

TEST(XbrlTransform, DurationsFromNumbers) {
  // The fraction moves into smaller units: 1.5 years are 1 year and 6 months, 2.25 days are 2 days
  // and 6 hours, and half a month counts as 15 days. Rule 158 multiplies by seven and drops the
  // rest, so 1.5 gives 10 days, and 999999995 would give 6999999965 days, above the 32-bit limit
  // of 4294967295. 1e400 is beyond the range of a double.
  const Case cases[] = {
      {156, "1.5", 0, "P1Y6M", ""},
      {159, "-2.25", 0, "-P2DT6H", ""},
      {160, "0", 0, "P0Y", ""},
      {157, "2.5", 0, "P2M15D", ""},
      {158, "1.5", 0, "P10D", ""},
      {160, "36", 0, "P1DT12H", nullptr},
      {156, "abc", MISFIT, nullptr, "Syntax error in real number: abc"},
      {156, "1e400", MISFIT, nullptr, "Syntax error in real number: "},
      {158, "999999995", MISFIT, nullptr, "Syntax error in real number: 999999995"},  // days past 32 bits
      {156, "4294967295.5", 0, "P4294967295Y6M", nullptr},
  };
  // This table has its own loop instead of check because one row may have either of two results.
  for (const Case& c : cases) {
    const outcome out = apply(c.code, c.text);
    EXPECT_EQ(out.answer, c.answer) << c.text;
    if (c.code == 160 && std::strcmp(c.text, "36") == 0) {
      // 36 hours and 1 day with 12 hours are the same duration, so both spellings pass, and the
      // exact comparison below is skipped for this row.
      EXPECT_TRUE(out.result == "PT36H" || out.result == "P1DT12H") << out.result;
      continue;
    }
    if (c.result) {
      EXPECT_EQ(out.result, c.result) << c.text;
    }
    if (c.message) {
      EXPECT_EQ(out.message.substr(0, std::strlen(c.message)), c.message) << c.text;
    }
  }
}

TEST(XbrlTransform, WordsAndQuarters) {
  // Number words add up by groups: 123 times 1000 plus 456 gives 123456. A quarter becomes its
  // last day, so the third quarter of 2022 is 2022-09-30 and "last quarter" means the fourth. A
  // second quarter or a second year makes the text ambiguous and is refused. Messages are compared
  // letter for letter, so a change of wording must be made here too.
  const Case cases[] = {
      {162, "twenty-one", 0, "21", ""},
      {162, "one hundred and five", 0, "105", ""},
      {162, "One Hundred Twenty-Three Thousand, Four Hundred Fifty-Six", 0, "123456", ""},
      {162, "zero", 0, "0", ""},
      {162, "", MISFIT, nullptr, "Syntax error in Cardal Number/Name, value required"},
      {162, "lots", MISFIT, nullptr, "Invalid Cardnal Number/Name: lots"},
      {161, "3 years, 2 months and 5 days", 0, "P3Y2M5D", ""},
      {161, "", MISFIT, nullptr, "Syntax error in duration, value required"},
      {161, "soon", MISFIT, nullptr, "Syntax in duration: soon"},
      {163, "Third Quarter 2022", 0, "2022-09-30", ""},
      {163, "Q1 2023", 0, "2023-03-31", ""},
      {163, "last quarter of 2021", 0, "2021-12-31", ""},
      {163, "Q4 FY2022", MISFIT, nullptr, "Invalid Quarter End Text: "},
      {163, "Q1 Q2 2022", MISFIT, nullptr, "Invalid Quarter End Text: "},
      {163, "Q1 2022 2023", MISFIT, nullptr, "Invalid Quarter End Text: "},
      {163, "", MISFIT, nullptr, "Value required for Quarter End"},
  };
  check(cases, std::size(cases));
}

TEST(XbrlTransform, BallotBoxes) {
  // The box may come as UTF-8 bytes or as a decimal or hexadecimal reference. 9744 is the empty
  // box, 9745 (hex 2611) the ticked one and 9746 the crossed one; ticked and crossed both mean
  // true. Rule 165 reads the same characters but answers "Yes" or "No".
  const Case cases[] = {
      {164, "\xE2\x98\x92", 0, "true", ""},
      {164, "&#9744;", 0, "false", ""},
      {164, "&#x2611;", 0, "true", ""},
      {164, " \xE2\x98\x90 ", 0, "false", ""},
      {165, "&#9746;", 0, "Yes", ""},
      {165, "\xE2\x98\x90", 0, "No", ""},
      {164, "X", ERROR_SYNTAX, "X", "Invalid character(s): X"},
      {164, "", ERROR_SYNTAX, "", "Invalid character(s): -enpty-"},
  };
  check(cases, std::size(cases));
}

TEST(XbrlTransform, NamesToCodes) {
  // The more exact name must win: "Nasdaq PHLX LLC" gives "Phlx", not "NASDAQ". Accented letters
  // are accepted as UTF-8, as a single byte or as an entity, and a curly apostrophe counts as a
  // straight one. The literals for Quebec are split because b, e and c are hex digits and would
  // otherwise be read as part of the escape before them. In 170 blanks, hyphens and dashes may
  // vary, but the result has the one fixed spelling.
  const Case cases[] = {
      {166, "The New York Stock Exchange", 0, "NYSE", ""},
      {166, "Cboe EDGX Exchange, Inc.", 0, "CboeEDGX", ""},
      {166, "Cboe Exchange", 0, "CBOE", ""},
      {166, "NYSE Arca", 0, "NYSEArca", ""},
      {166, "The Nasdaq Global Select Market", 0, "NASDAQ", ""},
      {166, "Nasdaq PHLX LLC", 0, "Phlx", ""},
      {166, "Tokyo Stock Exchange", MISFIT, nullptr, "Invalid exchanged name name: Tokyo Stock Exchange"},
      {167, "new york", 0, "NY", ""},
      {167, "Qu\xC3\xA9" "bec", 0, "QC", ""},
      {167, "Qu\xE9" "bec", 0, "QC", ""},
      {167, "Qu&eacute;bec", 0, "QC", ""},
      {167, "Nova Scotia", 0, "NS", ""},
      {167, "", MISFIT, nullptr, "State/Province name required"},
      {167, "Bavaria", MISFIT, nullptr, "Invalid State/Province name: Bavaria"},
      {168, "Germany", 0, "DE", ""},
      {168, "C&#8217;ote d'Ivoire", MISFIT, nullptr, nullptr},
      {168, "Cote d&#8217;Ivoire", 0, "CI", ""},
      {168, "Midway Island", 0, "UM", ""},
      {168, "Paracel Islands", MISFIT, nullptr, "Invalid State/Province name: "},
      {168, "\xC3\x85land Islands", 0, "AX", ""},
      {168, "\xC5land Islands", 0, "AX", ""},
      {169, "Ontario, Canada", 0, "A6", ""},
      {169, "Ontario", 0, "A6", ""},
      {169, "Democratic Peoples Republic Of Korea", 0, "M4", ""},
      {169, "The Republic Of Moldova", 0, "1S", ""},
      {169, "United States Minor Outlying Islands", 0, "2J", ""},
      {170, "Non- accelerated Filer", 0, "Non-accelerated Filer", ""},
      {170, "non accelerated filer", 0, "Non-accelerated Filer", ""},
      {170, "Large  Accelerated\rFiler", 0, "Large Accelerated Filer", ""},
      {170, "Non&#8211;accelerated Filer", 0, "Non-accelerated Filer", ""},
      {170, "Small Filer", MISFIT, nullptr, "Invalid Filer Category name: Small Filer"},
      {170, "", MISFIT, nullptr, "State/Province name required"},
  };
  check(cases, std::size(cases));
}

TEST(XbrlTransform, BadInputIsCutOrRefused) {
  // A numeric rule reads at most its 512-byte buffer; a date rule quotes
  // its input cut to 32 bytes.
  const std::string long_number = "1" + std::string(600, '0');
  EXPECT_EQ(apply(149, long_number.c_str()).message, "Item exceeds expected size");
  const std::string long_date = std::string(300, '3') + "/12/2022";
  // The quoted part is 25 digits and three dots, 28 characters in all.
  EXPECT_EQ(apply(97, long_date.c_str()).message,
            "Syntax error in date, must be in the form of ''day-month-year'' ie, '31-Dec-2022': " +
                std::string(25, '3') + "...");
  char rule_result[512], rule_message[1024];
  EXPECT_EQ(xbrl_model::load_ixbrl_xfrm_datedaymonthyear("&nbsp;31/12/2022", rule_result, rule_message), MISFIT);
  // Texts past the cleaning buffer are refused with the message.
  std::string huge(0x400000, '1');
  const outcome out = apply(149, huge.c_str());
  EXPECT_EQ(out.answer, MISFIT);
  // 32 is the length of this fixed beginning; what follows it in the message is not compared.
  EXPECT_EQ(out.message.substr(0, 32), "Fact is too large to transform: ");
  // The caller's smaller result buffer is never overrun.
  xbrl_model model;
  char small[8] = {0}, message[1024];
  // Eight bytes hold seven characters and the terminator. The answer is still 0, so a caller
  // cannot tell from it that the text was cut.
  EXPECT_EQ(model.load_ixbrl_apply_transformation(0xFFFF, 0, "a long fact text", small, message, sizeof small), 0);
  EXPECT_STREQ(small, "a long ");
  EXPECT_EQ(model.load_ixbrl_apply_transformation(97, 0, "31/12/2022", small, nullptr, sizeof small), 0);
  // "2022-12-31" cut to seven characters looks like a valid year and month, so callers need a
  // buffer with room for the whole result.
  EXPECT_STREQ(small, "2022-12");
  // Rules called directly take a null message.
  char result[512];
  EXPECT_EQ(xbrl_model::load_ixbrl_xfrm_numdotdecimal("abc", result, nullptr), MISFIT);
  // The message pointer may be null, but a null result pointer is refused with ERROR_PARAMETER.
  EXPECT_EQ(xbrl_model::load_ixbrl_xfrm_numdotdecimal("1", nullptr, nullptr), ERROR_PARAMETER);
}

TEST(XbrlTransformShared, YearReader) {
  // The reader has three kinds of answer: 0 with a year, 1 when the text does not start with a
  // digit, and MISFIT when the digits give a year out of range. Leading zeros do not add to the
  // value, so "09999" is 9999 while "010000" is refused.
  struct YearCase {
    const char* text;
    int answer;
    int year;
  } cases[] = {
      {"2022", 0, 2022}, {"22", 0, 2022}, {"49", 0, 2049}, {"50", 0, 1950}, {"99", 0, 1999},
      {"0123", 0, 123},  {"09999", 0, 9999}, {"010000", MISFIT, 0}, {"1500", MISFIT, 0}, {"10000", MISFIT, 0},
      {"x22", 1, 0},     {"", 1, 0},         {"-", 1, 0},
  };
  for (const YearCase& c : cases) {
    int year = 0;
    char message[1024] = "";
    EXPECT_EQ(xbrl_model::load_ixbrl_xfrm_string_to_year(c.text, &year, message), c.answer) << c.text;
    // The year is compared for accepted texts alone; the 0 in the other rows is a filler.
    if (c.answer == 0) {
      EXPECT_EQ(year, c.year) << c.text;
    }
  }
}

TEST(XbrlTransformShared, WrapDashesAndCleaning) {
  // Looks for a non-breaking space at either end, as UTF-8 bytes or as an entity. The literal is
  // split so that the digit 5 is not taken into the hex escape.
  EXPECT_EQ(xbrl_model::load_ixbrl_xfrm_test_nbsp_wrap("\xC2\xA0" "5"), 1);
  EXPECT_EQ(xbrl_model::load_ixbrl_xfrm_test_nbsp_wrap("&#160;5"), 1);
  EXPECT_EQ(xbrl_model::load_ixbrl_xfrm_test_nbsp_wrap("12345&nbsp;"), 1);
  EXPECT_EQ(xbrl_model::load_ixbrl_xfrm_test_nbsp_wrap("5\xC2\xA0"), 0);  // shorter than 6 bytes
  EXPECT_EQ(xbrl_model::load_ixbrl_xfrm_test_nbsp_wrap("123456"), 0);
  char buffer[256];
  // Each dash, raw or as a reference, becomes a blank, and the blanks at the end are dropped, so
  // one date reader can take both forms.
  EXPECT_EQ(xbrl_model::load_ixbrl_xfrm_clean_dashes("31\xE2\x80\x93" "12&#8211;2022  ", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "31 12 2022");
  char message[64] = "";
  // Tags go, and a run of blanks or a line break shrinks to one blank.
  EXPECT_EQ(xbrl_model::load_ixbrl_xfrm_clean_code("a  <b>bold</b>\n c", buffer, message, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "a bold c");
  // Unlike clean_code, this one removes the ix element but keeps the bold tags, and it turns the
  // ampersand entity into the plain character.
  EXPECT_EQ(xbrl_model::load_ixbrl_xfrm_clean_ixbrl("<ix:nonFraction x=\"1\">5</ix:nonFraction> <b>&amp;</b>", buffer,
                                                     message, sizeof buffer),
            0);
  EXPECT_STREQ(buffer, "5 <b>&</b>");
  // Six characters and a terminator do not fit into 4 bytes. The cleaner reports this as
  // ERROR_OVERFLOW, where the entry point cuts its result and answers 0.
  EXPECT_EQ(xbrl_model::load_ixbrl_xfrm_clean_code("abcdef", buffer, message, 4), ERROR_OVERFLOW);
  double value = 0;
  char sign[2] = "x";
  EXPECT_EQ(xbrl_model::load_ixbrl_string_to_float("-1.5e2", &value, sign, message), 0);
  // The sign is handed back apart from the value, so -1.5e2 gives 150 and "-". A caller that
  // ignores the sign text would lose the minus.
  EXPECT_EQ(value, 150.0);
  EXPECT_STREQ(sign, "-");
}

TEST(XbrlTransformDataType, Conformance) {
  // A CIK is padded with zeros to ten digits, so "1234" becomes "0000001234" and eleven digits are
  // refused. The rule column names the transformation used for countries and states given by name.
  // It is 0 for the exchange name too, although that text is converted, so 0 does not mean that
  // the value was left alone. A type without a conversion answers ERROR_EOD.
  struct TypeCase {
    const char* type;
    const char* value;
    int answer;
    const char* result;
    int rule;
  } cases[] = {
      {"dei:centralIndexKeyItemType", "1234", 0, "0000001234", 0},
      {"dei:centralIndexKeyItemType", "12345678901", ERROR_SYNTAX, "", 0},
      {"dei:centralIndexKeyItemType", "12a", ERROR_SYNTAX, "", 0},
      {"dei:countryCodeItemType", "Germany", 0, "DE", 168},
      {"dei:countryCodeItemType", "DE", 0, "DE", 0},
      {"dei:stateOrProvinceItemType", "Qu&eacute;bec", 0, "QC", 167},
      {"dei:edgarExchangeCodeItemType", "New York Stock Exchange", 0, "NYSE", 0},
      {"dei:edgarExchangeCodeItemType", "XNYS", 0, "XNYS", 0},
      {"dei:edgarStateCountryItemType", "Ontario", 0, "ON", 0},
      {"dei:edgarStateCountryItemType", "Yukon, Canada", 0, "B0", 0},
      {"dei:filerCategoryItemType", "Accelerated Filer", 0, "Accelerated Filer", 0},
      {"dei:tradingSymbolItemType", "CLX", 0, "CLX", 0},
      {"xbrli:stringItemType", "x", ERROR_EOD, "", 0},
  };
  for (const TypeCase& c : cases) {
    // The starting text shows that a refused value empties the result instead of leaving old
    // content behind.
    char result[512] = "junk", message[1024];
    // Starting at -1 shows that the rule number is written in every row, the refused ones
    // included.
    int rule = -1;
    EXPECT_EQ(xbrl_model::transform_on_data_type(c.type, c.value, result, message, &rule), c.answer) << c.type;
    EXPECT_STREQ(result, c.result) << c.type << " " << c.value;
    EXPECT_EQ(rule, c.rule) << c.type << " " << c.value;
  }
  char result[512], message[1024];
  // The rule pointer can be left out when the caller does not need the number.
  xbrl_model::transform_on_data_type("dei:centralIndexKeyItemType", "12345678901", result, message);
  EXPECT_STREQ(message, "Syntax error in CIK value: '12345678901'");
}
