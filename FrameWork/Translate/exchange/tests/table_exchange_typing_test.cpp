// Cell types from texts, the tests of amount pieces, splitting amounts and
// rejoining the pieces a word processor put in separate cells.
#include "FrameWork/Translate/exchange/tests/table_exchange_fixture.h"

#include <cstring>

namespace {

// One text with its expected type and hints. Both hint fields are masks, so 0 in either one checks
// nothing.
struct type_case {
  const char* text;
  uint32_t type;
  uint32_t hints_set;    // must be set
  uint32_t hints_clear;  // must be clear
};

TEST(TableExchangeTyping, TypesAndHints) {
  const type_case cases[] = {
      {"Three Months Ended June 30,", ME_CF_TYPE_HEADER, ME_CF_HINT_DATE | ME_CF_HINT_HEADER, 0},
      {"Total revenues", ME_CF_TYPE_TEXT, 0, ME_CF_HINT_HEADER},
      {"1,234", ME_CF_TYPE_FINANCIAL, 0, 0},
      {"$1,234", ME_CF_TYPE_FINANCIAL, 0, 0},
      {"(1,234", ME_CF_TYPE_FINANCIAL, 0, 0},
      {"12/31/2023", ME_CF_TYPE_UNKNOWN, 0, 0},
      {"2023", ME_CF_TYPE_FINANCIAL, ME_CF_HINT_YEAR, 0},
      {"-", ME_CF_TYPE_NIL, 0, 0},
      {"--", ME_CF_TYPE_NIL, 0, 0},
      {"---", ME_CF_TYPE_NIL, 0, 0},
      {"\x96", ME_CF_TYPE_NIL, 0, 0},
      {"$ -", ME_CF_TYPE_NIL, 0, 0},
      {"----", ME_CF_TYPE_LEADER, 0, TEC_HINT_DOUBLE_RULE},
      {"=====", ME_CF_TYPE_LEADER, TEC_HINT_DOUBLE_RULE, 0},
      {"", ME_CF_TYPE_EMPTY, 0, 0},
      {" \xA0 ", ME_CF_TYPE_EMPTY, 0, 0},
      {"(In millions)", ME_CF_TYPE_TEXT, ME_CF_HINT_HEADER, 0},
  };
  for (const type_case& c : cases) {
    // The flags are both input and output: the picture case below passes TEC_CF_NOT_PLAIN in and
    // gets another type for it. They must therefore be set before the call, here to 0.
    uint32_t flags = 0;
    ASSERT_EQ(table_exchange::get_cell_type(c.text, &flags), 0) << c.text;
    // One to three dashes are a nil amount, while four or more are a leader that can become a
    // rule. Equal signs also make a leader, with the hint for a double rule.
    EXPECT_EQ(flags & ME_CF_TYPE_MASK, c.type) << '"' << c.text << '"';
    EXPECT_EQ(flags & c.hints_set, c.hints_set) << c.text;
    EXPECT_EQ(flags & c.hints_clear, 0u) << c.text;
  }
  // A picture is text whatever its words.
  uint32_t picture = TEC_CF_NOT_PLAIN;
  ASSERT_EQ(table_exchange::get_cell_type("1,234", &picture), 0);
  EXPECT_EQ(picture & ME_CF_TYPE_MASK, ME_CF_TYPE_TEXT);
  EXPECT_EQ(table_exchange::get_cell_type("x", nullptr), ERROR_PARAMETER);
}

TEST(TableExchangeTyping, RightHandGutters) {
  const struct {
    const char* text;
    int alignment;
    int gutter;
  } cases[] = {
      {"(12)", 1, 1}, {"(21)", 1, 0}, {"(1)", 2, 0}, {"(b)", 2, 1}, {")", 1, 1},   {"%", 1, 1},
      {")%", 1, 1},   {"*", 1, 1},    {"\x86", 1, 1}, {"x", 1, 0},  {"", 1, 0},    {"(ab)", 1, 0},
      {"(1", 1, 0},   {"(0)", 1, 0},  {"(20)", 1, 1}, {")x", 1, 0}, {"(123)", 1, 0},
  };
  // A number in parentheses passes as a note mark up to 20: "(12)" and "(20)" do, "(0)", "(21)"
  // and "(123)" do not. A single letter passes, two do not. With alignment 2 "(1)" is refused, as
  // it may be a negative amount, while "(b)" still passes.
  for (const auto& c : cases)
    EXPECT_EQ(table_exchange::is_right_hand_gutter(c.text, c.alignment), c.gutter)
        << c.text << " align " << c.alignment;
}

TEST(TableExchangeTyping, CurrencyGuttersNilsAndExceptions) {
  const struct {
    const char* text;
    int currency_gutter, nil, nil_exception;
  } cases[] = {
      {"$", 1, 0, 0},   {"$(", 1, 0, 0},  {"($", 1, 0, 0},  {"$1", 0, 0, 0}, {"\x80", 1, 0, 0},
      {" - ", 0, 1, 0}, {"\x97", 0, 1, 0}, {"", 0, 0, 0},   {"-x", 0, 0, 0}, {"$---", 0, 0, 1},
  };
  // A currency gutter holds a sign, with or without an opening parenthesis, but no digit, so "$1"
  // is none. "$---" is neither gutter nor nil and has a test of its own. The bytes 0x80 and 0x97
  // are the euro sign and em dash of Windows-1252.
  for (const auto& c : cases) {
    EXPECT_EQ(table_exchange::is_currency_gutter(c.text), c.currency_gutter) << c.text;
    EXPECT_EQ(table_exchange::is_nil(c.text), c.nil) << c.text;
    EXPECT_EQ(table_exchange::is_currency_nil_exception(c.text), c.nil_exception) << c.text;
  }
}

TEST(TableExchangeTyping, BreakingAmounts) {
  const struct {
    const char* text;
    int percent_in_gutter;
    const char *prefix, *number, *suffix;
  } cases[] = {
      {"$(1,234)", 0, "$(", "1,234", ")"}, {"(1,234)", 0, "", "(1,234", ")"}, {"12.5%", 0, "", "12.5%", ""},
      {"12.5%", 1, "", "12.5", "%"},       {"($ 12)", 0, "($", "12", ")"},    {"$ \xA0 5", 0, "$", "5", ""},
      {"-(3)", 0, "", "-", "(3)"},          {"12(a)", 0, "", "12", "(a)"},     {"", 0, "", "", ""},
  };
  // An opening parenthesis goes to the prefix only beside a currency sign: "$(1,234)" gives "$(",
  // but "(1,234)" keeps it with the number. The percent sign stays with the number unless the
  // option moves it out. In "-(3)" the dash is the amount and "(3)" its note.
  for (const auto& c : cases) {
    tec_html_wo_s options{};
    options.percent_in_gutter = c.percent_in_gutter;
    char prefix[256], number[256], suffix[256];
    ASSERT_EQ(table_exchange::break_cell_components(c.text, prefix, number, suffix, &options), 0);
    EXPECT_STREQ(prefix, c.prefix) << c.text;
    EXPECT_STREQ(number, c.number) << c.text;
    EXPECT_STREQ(suffix, c.suffix) << c.text;
  }
  // A long text is cut to 254 characters, never written past the outputs.
  const std::string long_amount(5000, '9');
  char prefix[256], number[256], suffix[256];
  // The options may be null. Each output needs its 256 bytes, since a piece can reach 254
  // characters and a terminator.
  ASSERT_EQ(table_exchange::break_cell_components(long_amount.c_str(), prefix, number, suffix, nullptr), 0);
  EXPECT_EQ(std::strlen(number), 254u);
}

TEST(TableExchangeTyping, Scrubbing) {
  char out[16];
  // The result is the number of blanks removed: two spaces, one tab and one no-break space make 4.
  // A size of 0 sets no limit.
  EXPECT_EQ(table_exchange::scrub_cell_spaces(" a b\tc\xA0", out, 0), 4);
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(table_exchange::scrub_cell_spaces("abcdef", out, 4), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "ab");
  // The UTF-8 no-break space is one blank; "\xC3\xA0" (a grave) is a letter.
  EXPECT_EQ(table_exchange::scrub_cell_spaces("$\xC2\xA0" "5 voil\xC3\xA0", out, 0), 3);
  EXPECT_STREQ(out, "$5voil\xC3\xA0");
  // Only the two leading blanks are counted. The run inside shrinks to one space and the trailing
  // blank goes, both without being counted.
  EXPECT_EQ(table_exchange::scrub_leading_spaces("  a   b ", out, 0), 2);
  EXPECT_STREQ(out, "a b");
  // On overflow the count of leading blanks is still in the low bits, joined with the error. A
  // size of 4 keeps three characters here, while scrub_cell_spaces above keeps two.
  EXPECT_EQ(table_exchange::scrub_leading_spaces(" abcdef", out, 4), 1 | ERROR_OVERFLOW);
  EXPECT_STREQ(out, "abc");
  char word[] = "(Co.)-1";
  // The word is changed in place, so it has to be a writable array and not a literal.
  EXPECT_EQ(table_exchange::scrub_word(word), 0);
  EXPECT_STREQ(word, "Co1");
}

TEST_F(TableExchangeTest, SplitAmountsAreJoined) {
  const struct {
    const char* rows;
    const char* joined;
  } cases[] = {
      // A currency sign on the left; not across rows.
      {"Revenue|$|1,234/Cost|$|2,000", "Revenue||$1,234/Cost||$2,000"},
      {"Revenue|$/1,234|x", "Revenue|$/1,234|x"},
      // A closing parenthesis in a gutter column, and in a column of other texts.
      {"Loss|(1,234|)/Gain|5|)", "Loss|(1,234)|/Gain|5)|"},
      {"Loss|(1,234|)/Gain|5|note", "Loss|(1,234|)/Gain|5|note"},
      // White space inside an amount goes.
      {"A|$ 1,234", "A|$1,234"},
  };
  for (const auto& c : cases) {
    ASSERT_GE(load(table_of(c.rows)), 0) << c.rows;
    ASSERT_GE(exchange.create_cell_array_profile(), 0);
    ASSERT_GE(exchange.consolidate_financial_cells(), 0);
    // A joined piece leaves an empty cell behind, so the columns do not shift at this step.
    // Deleting the columns that became empty is a later step.
    EXPECT_EQ(texts(), c.joined) << c.rows;
  }
  // The emptied currency cell is empty without hints.
  ASSERT_GE(load(table_of("Revenue|$|1,234")), 0);
  ASSERT_GE(exchange.create_cell_array_profile(), 0);
  ASSERT_GE(exchange.consolidate_financial_cells(), 0);
  // The low 16 bits are compared as a whole, so a hint left over from the currency sign would fail
  // here as well as a wrong type.
  EXPECT_EQ(exchange.cell(1)->cell_flags & 0xFFFFu, ME_CF_TYPE_EMPTY);
}

TEST_F(TableExchangeTest, ASuperscriptNoteIsJoinedWithItsMarker) {
  ASSERT_GE(load("<table><tr><td>Tax</td><td>1,234</td><td><sup>(a)</sup></td></tr></table>"), 0);
  ASSERT_GE(exchange.create_cell_array_profile(), 0);
  ASSERT_GE(exchange.consolidate_financial_cells(), 0);
  // The byte 0x13 between number and note marks where the superscript starts, because the cell the
  // note came from no longer holds it.
  EXPECT_STREQ(exchange.cell_text(exchange.cell(1)), "1,234\x13(a)");
  EXPECT_EQ(exchange.cell(2)->o_data, 0);
  // The marker opens a SUP in the number's gutter.
  ASSERT_GE(exchange.build_row_array(0x1000000), 0);
  ASSERT_GE(exchange.delete_empty_columns(-1), 0);
  ASSERT_GE(exchange.get_stub_columns(), 0);
  // The rows are built a second time because deleting the emptied note column has changed the
  // columns that the first pass counted.
  ASSERT_GE(exchange.build_row_array(0x1000000), 0);
  tec_col_options_s options{};
  options.column_mode = 1;
  ASSERT_GE(exchange.build_column_array(&options), 0);
  const std::string out = html();
  EXPECT_NE(out.find("<SUP>(a)</SUP>"), std::string::npos) << out;
}

}  // namespace
