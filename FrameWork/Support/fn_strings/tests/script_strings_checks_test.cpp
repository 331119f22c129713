// Character-class and string tests: members and non-members, the range
// rule of character codes, the kinds of string each test takes, and the
// number, currency, markup and operator forms.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/tests/strings_fixture.h"

namespace {

// Runs the string group's character and text tests from tables, one call per row, and compares the
// result and, where a row gives it, the last-error value. Each row builds a fresh strings_call,
// and a record used again goes through reset first, so no parameter carries over. A character code
// outside a function's range still returns 0 from run, with result 0 and ERROR_RANGE in last(); a
// parameter of the wrong kind, count or length makes run itself return an error. Failure messages
// print the function code in hex, which is how a failing row is found.
constexpr uint32_t RANGE = uint32_t(ERROR_RANGE);

// One call with a character code: code is 64 bits wide so that -1 and 70000 reach the integer slot
// unchanged, result is what number() must give and last is the last-error value.
struct code_row {
  uint32_t function;
  int64_t code;
  int64_t result;
  uint32_t last;
};

TEST(StringClasses, CharacterCodes) {
  // The range rule belongs to each function and is no plain upper limit. 0x400012 answers 256 and
  // -1 with RANGE but takes 300 as an ordinary non-member, while 0x400020 refuses 300. For
  // 0x400014 both 0x20AC and 0x80 are members, the euro sign in Unicode and in Windows-1252.
  code_row rows[] = {
      {0x400012, 0xE9, 0, 0},      {0x400009, 0xE9, 1, 0},     {0x400012, 0xD7, 0, 0},   {0x400009, 0xF7, 0, 0},
      {0x400012, 300, 0, 0},       {0x400012, 256, 0, RANGE},  {0x400012, -1, 0, RANGE}, {0x400018, 65535, 0, RANGE},
      {0x400018, 1000, 0, 0},      {0x400018, '7', 1, 0},      {0x400005, 255, 0, 0},    {0x400005, 160, 1, 0},
      {0x400005, 70000, 0, 0},     {0x400014, 0x20AC, 1, 0},   {0x400014, 0x80, 1, 0},   {0x400061, '\t', 1, 0},
      {0x400061, '-', 0, 0},       {0x400044, 'D', 0, 0},      {0x400044, 'M', 1, 0},    {0x400020, 300, 0, RANGE},
      {0x400020, '~', 1, 0},       {0x400057, 'e', 1, 0},      {0x400056, '$', 1, 0},    {0x400055, '1', 0, 0},
      {0x400053, ':', 1, 0},       {0x400031, 300, 0, 0},      {0x400051, 'Q', 1, 0},    {0x400022, 0xFC, 1, 0},
      {0x400019, '|', 1, 0},       {0x400032, 0x97, 1, 0},     {0x400046, 0x85, 1, 0},   {0x400026, 'f', 1, 0},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.integer(r.code);
    EXPECT_EQ(c.run(r.function), 0);
    EXPECT_EQ(c.number(), r.result) << std::hex << r.function << " " << r.code;
    EXPECT_EQ(c.last(), r.last) << std::hex << r.function << " " << r.code;
  }
  strings_call c;
  c.integer(256);
  EXPECT_EQ(c.run(0x400012), 0);
  EXPECT_EQ(c.extended(), "Parameter 1, must be char in range.");
  // 1 << 33 does not fit in 32 bits, so reading the parameter fails and run returns the error; 256
  // above was read without trouble and only set last().
  c.reset().integer(int64_t{1} << 33);
  EXPECT_EQ(c.run(0x400018), SP_ERROR_RANGE);
  c.reset().integer(65).integer(1);
  EXPECT_EQ(c.run(0x400018), SP_ERROR_EXTRA);
}

// 0x40001C takes one character, so "++" gives RANGE while the empty text gives a plain 0. 0x400044
// wants one letter case throughout: "XCIV" and "xciv" pass, "XcIv" does not. 0x400032 allows
// blanks before the dashes but not after them, and also takes the three UTF-8 bytes of an em dash.
TEST(StringClasses, StringsAndKinds) {
  struct {
    uint32_t function;
    const char* text;
    int64_t result;
    uint32_t last;
  } rows[] = {
      {0x40001C, "+", 1, 0},      {0x40001C, "", 0, 0},         {0x40001C, "++", 0, RANGE},
      {0x400044, "XCIV", 1, 0},   {0x400044, "xciv", 1, 0},     {0x400044, "XcIv", 0, 0},
      {0x400044, "C", 0, 0},      {0x400032, "  --", 1, 0},     {0x400032, "-- ", 0, 0},
      {0x400032, "\xE2\x80\x94", 1, 0},                         {0x400014, "$1,234.56", 1, 0},
      {0x400014, "USD 5", 0, 0},  {0x400031, "", 0, 0},         {0x400031, "abc", 1, 0},
      {0x400012, "abc", 1, 0},    {0x400012, "ab\xE9", 0, 0},   {0x400009, "ab\xE9", 1, 0},
      {0x400019, "=====", 1, 0},  {0x400019, "==-", 0, 0},      {0x400026, "0fA9", 1, 0},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.text);
    EXPECT_EQ(c.run(r.function), 0);
    EXPECT_EQ(c.number(), r.result) << std::hex << r.function << " " << r.text;
    EXPECT_EQ(c.last(), r.last) << std::hex << r.function << " " << r.text;
  }
  strings_call c;
  c.wstring(u"abc");
  EXPECT_EQ(c.run(0x400031), SP_ERROR_TYPE);  // IsLower takes no wide string
  EXPECT_EQ(c.extended(), "Parameter 1, must be compatible 8-bit (ANSI) string.");
  // This function does take a wide string, so whether one is allowed has to be checked for each
  // function.
  c.reset().wstring(u"12.50");
  EXPECT_EQ(c.run(0x400014), 0);
  EXPECT_EQ(c.number(), 1);
  c.reset().text("1");
  EXPECT_EQ(c.run(0x400018), SP_ERROR_TYPE);  // IsDigit takes a code only
  EXPECT_EQ(c.extended(), "Parameter 1, must be compatible integer (int).");
  c.reset();
  EXPECT_EQ(c.run(0x400012), SP_ERROR_MISSING);
  EXPECT_EQ(c.extended(), "Parameter 1, expected ANSI string.");
}

// The empty text has no common answer: 0x400003 and 0x40001D say 1, 0x400001 and 0x400037 say 0.
// 0x400006 accepts a tab and refuses 0x7F, and 0x400007 does the reverse. The character 0xE9
// passes 0x400003 in an ANSI string but fails it in a wide one. 0x400035 needs an entity among its
// blanks, so spaces alone give 0.
TEST(StringChecks, CharacterSetsAndPresence) {
  struct {
    uint32_t function;
    std::string text;
    bool wide;
    int64_t result;
  } rows[] = {
      {0x400003, "", false, 1},         {0x40001D, "", false, 1},          {0x400001, "", false, 0},
      {0x400006, "a\x7F", false, 0},    {0x400007, "a\x7F", false, 1},     {0x400007, "a\tb", false, 0},
      {0x400006, "a\tb", false, 1},     {0x400003, "caf\xE9", false, 1},   {0x400003, "caf\xE9", true, 0},
      {0x400004, "caf\xE9", true, 1},   {0x400027, "\x93q\x94", false, 0}, {0x40005B, "\xC3\xA9", false, 0},
      {0x40005B, "\xE2\x82\xAC", false, 1},                                {0x400066, "abc1", false, 1},
      {0x400066, "123", false, 0},      {0x400066, "aBc", false, 0},       {0x400067, "ABC!", false, 1},
      {0x40001D, "   ", false, 1},      {0x40001D, "\t", false, 0},        {0x400047, "a\f", false, 0},
      {0x400047, "\fa", false, 1},      {0x400047, "a ", true, 1},         {0x400034, "&nbsp;", false, 1},
      {0x400034, "&#xA0;", false, 1},   {0x400034, "&NBSP;", false, 0},    {0x400035, " &nbsp; ", false, 1},
      {0x400035, "&nbsp;x", false, 0},  {0x400035, "   ", false, 0},       {0x400037, "a&b", false, 1},
      {0x400037, "a\r\nb", false, 0},   {0x400037, "", false, 0},          {0x400048, "a\tb", false, 1},
      {0x400002, "12\xE9", false, 1},   {0x400001, "ab3", false, 1},
  };
  for (const auto& r : rows) {
    strings_call c;
    if (r.wide) {
      std::u16string w(r.text.begin(), r.text.end());
      // Where char is signed, the copy above turns 0xE9 into 0xFFE9; going through unsigned char
      // puts back 0x00E9.
      for (size_t i = 0; i < w.size(); ++i) w[i] = static_cast<unsigned char>(r.text[i]);
      c.wstring(w.c_str());
    } else {
      c.text(r.text);
    }
    EXPECT_EQ(c.run(r.function), 0);
    EXPECT_EQ(c.number(), r.result) << std::hex << r.function << " " << r.text;
  }
  strings_call c;
  c.wstring(u"x");
  EXPECT_EQ(c.run(0x400001), SP_ERROR_TYPE);
  c.reset().integer(1);
  EXPECT_EQ(c.run(0x40001D), SP_ERROR_TYPE);
  EXPECT_EQ(c.extended(), "Parameter 1, must be 8- or 16-bit string.");
}

// 0x400036 depends on its flags: "1,234.50" passes with 0x30 and fails with 0. "-(12)" fails even
// with 0xF0, so a minus sign and parentheses do not combine, and "1,23" fails because its last
// group is short of three digits. 0x400030 returns a length, not a yes or no: two blanks, five
// dots and one blank before "word" make 8, and ".." is too short a run and gives 0.
TEST(StringChecks, NumbersCurrencyAndWordForms) {
  struct {
    uint32_t function;
    const char* text;
    int64_t flags;  // -1: none given
    int64_t result;
  } rows[] = {
      {0x400036, "1,234.50", 0x30, 1}, {0x400036, "1,234.50", 0, 0},  {0x400036, "(12)", 0x80, 1},
      {0x400036, "-(12)", 0xF0, 0},    {0x400036, "1,23", 0x30, 0},   {0x400036, "-5", 0x40, 1},
      {0x400036, "12.", 0x10, 0},      {0x400042, ".", -1, 1},        {0x400043, ".", -1, 0},
      {0x400043, "1.2.3", -1, 0},      {0x400043, "1.25", -1, 1},     {0x400038, "-12.5%", -1, 1},
      {0x400038, "12% ", -1, 0},       {0x400038, "%", -1, 0},        {0x400045, "4.2.1", -1, 1},
      {0x400045, "4.a", -1, 0},        {0x400045, "", -1, 0},         {0x400024, "(3)", -1, 1},
      {0x400024, "(a)", -1, 1},        {0x400024, "(21)", -1, 0},     {0x400024, "(abc)", -1, 0},
      {0x400024, "**", -1, 1},         {0x40000C, "21st", -1, 1},     {0x40000C, "3RD", -1, 1},
      {0x40000C, "1th", -1, 1},        {0x40000C, "st", -1, 0},       {0x400030, "  ..... word", -1, 8},
      {0x400030, "..", -1, 0},         {0x400030, ". . .", -1, 5},    {0x400029, "Total . . . .", -1, 1},
      {0x400050, "YES", -1, 1},        {0x400050, "17", -1, 1},       {0x400050, "0", -1, 0},
      {0x40002B, "0", -1, 1},          {0x40002B, "[_]", -1, 1},      {0x40002B, "", -1, 0},
      {0x40002B, " no", -1, 0},        {0x400016, "US$5", -1, 1},     {0x400016, "EUR\x80", -1, 1},
      {0x400016, "ABC$", -1, 0},       {0x400017, "($1,234.56)", -1, 1}, {0x400017, "$(1,234.56)", -1, 1},
      {0x400017, "1,234-", -1, 0},     {0x400017, "(1,234)5", -1, 0}, {0x400049, "Hello, world!", -1, 0},
      {0x400049, "Hello,world!", -1, 1}, {0x400008, "(1,234.5)", -1, 1},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.text);
    // A flags value of 0 is still passed as a second parameter; only -1 leaves it out.
    if (r.flags >= 0) c.integer(r.flags);
    EXPECT_EQ(c.run(r.function), 0);
    EXPECT_EQ(c.number(), r.result) << std::hex << r.function << " " << r.text;
  }
  strings_call c;
  c.text("1,234.50").integer(0x30);
  c.run(0x400036);
  // A value in last() is no sign of failure for this function: the same call succeeds in the
  // table, and here 0x30 stands in both the upper and the lower 16 bits.
  EXPECT_EQ(c.last(), 0x00300030u);
  c.reset().text("1").text("x");
  EXPECT_EQ(c.run(0x400036), SP_ERROR_TYPE);
  EXPECT_EQ(c.extended(), "Parameter 2, must be compatible integer (dword).");
}

// 0x400039, 0x400040 and 0x400041 return an operator's code, or 0 for no match, and their codes
// are not interchangeable: "!=" is 0x301 from the first, 0x307 from the second and 0 from the
// third. 0x400025 needs a known opening tag, so closing tags alone or <custom> give 0, while
// 0x40004B also takes closing tags and comments. An entity must end in its semicolon with nothing
// after it.
TEST(StringChecks, MarkupAndOperators) {
  struct {
    uint32_t function;
    std::string text;
    int64_t result;
  } rows[] = {
      {0x400025, "<p>Hello</p>", 1},     {0x400025, "</p></b>", 0},          {0x400025, "<custom>x</custom>", 0},
      {0x40004B, "<p>", 1},              {0x40004B, "</p>", 1},              {0x40004B, "<!-- x -->", 1},
      {0x40004B, "<>", 0},               {0x40004B, "<1>", 0},               {0x40004D, "<br/>", 1},
      {0x40004D, "<br /> ", 1},          {0x40004D, "<br>", 0},              {0x40004A, "&amp;", 1},
      {0x40004A, "&#160;", 1},           {0x40004A, "&amp", 0},              {0x40004A, "&amp;x", 0},
      {0x400054, "/td", 1},              {0x400054, "1td", 0},               {0x400052, "/td", 0},
      {0x400052, "data-x", 1},           {0x40001A, "<=", 1},                {0x40001A, "=<", 0},
      {0x40001A, "", 0},                 {0x400039, "!=", 0x301},            {0x400040, "!=", 0x307},
      {0x400041, "!==", 0x804},          {0x400041, "!=", 0},                {0x400039, "|", 0},
      {0x400039, ".", 0},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.text);
    EXPECT_EQ(c.run(r.function), 0);
    EXPECT_EQ(c.number(), r.result) << std::hex << r.function << " " << r.text;
  }
  std::string html;
  // The tag x is not an HTML one, so these tokens only use up the scan; "<p>Hello</p>" passes in
  // the table, which shows that position alone makes the <p> below fail.
  for (int i = 0; i < 51; ++i) html += "<x> ";
  strings_call c;
  c.text(html + "<p>");
  EXPECT_EQ(c.run(0x400025), 0);
  EXPECT_EQ(c.number(), 0);  // the HTML tag is the 52nd token
  c.reset().text(std::string(256, '<'));
  // An overlong text is an error of the call, not a plain 0 as for other texts that are no
  // operator.
  EXPECT_EQ(c.run(0x40001A), SP_ERROR_TOO_LONG);
}

}  // namespace
