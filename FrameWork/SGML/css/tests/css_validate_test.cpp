// The CSS value dispatcher: what it stores for each kind of result (word,
// text, error word with its explanation), the slot forms, the global
// keywords, the SASS pass-through and the unit rule by DTD, and the
// generic validators; and values read through style declarations.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/SGML/css/tests/css_test_fixture.h"

namespace {

using namespace css_test;

// Adds nothing to the fixture but a suite name; each test starts with a style sheet DTD unless it
// calls use_kind().
class Dispatch : public CssFixture {};

TEST_F(Dispatch, DtdsHoldTheFiveArgumentValidator) {
  dtd css, html;
  ASSERT_EQ(css.default_css(), 0);
  ASSERT_EQ(html.default_html(48, nullptr), 0);
  // The typed pointer fixes the signature at compile time: if validate_value() no longer matched
  // dtd_css_validator, this line would not build.
  const dtd_css_validator expected = &css_validate::validate_value;
  EXPECT_EQ(css.css_validator, expected);
  EXPECT_EQ(html.css_validator, expected);
}

// What is stored: the word, the slot flags and the heap text.
TEST_F(Dispatch, StoredResults) {
  struct stored_case {
    const char* property;
    const char* value;
    uint32_t word;  // 0: only the class is checked
    // The top five bits of the word, for rows whose low bits are a heap position or other data
    // that the table does not fix.
    uint32_t word_class;
    // 1 marks an error. An address from url() sets 0x20000, and embedded data sets 0x40000 as
    // well, which makes 0x60000.
    uint32_t flags;
    // nullptr leaves the text unchecked. "" demands that there is none, because validate() fills
    // it only for text and error words.
    const char* text;
  };
  // Numbers are held in hundredths under a unit class: 12pt is 0x80000000 | 1200, 2px is
  // 0x40000000 | 200, 10% is 0x18000000 | 1000. "!important" adds 0x04000000, turning 0x380000FA
  // into 0x3C0000FA. A keyword's number depends on the property: "none" is 14 for Display, 1 for
  // Clear and 246 for Border-Image-Source. Two lengths do not fit one word and get the class
  // 0xE8000000.
  const stored_case cases[] = {
      {"Align-Content", "INHERIT", 0x380000FA, 0, 0, ""},
      {"Align-Content", "inherit !important", 0x3C0000FA, 0, 0, ""},
      {"Align-Content", "inherit center", 0, 0xD8000000, 1, "Invalid Keyword: inherit center"},
      {"Align-Content", "4inherit", 0, 0xD8000000, 1, "Invalid Keyword: 4inherit"},
      {"Display", "auto", 0x380000F8, 0, 0, ""},
      {"Display", "none", 0x3800000E, 0, 0, ""},
      {"Appearance", "  auto", 0x38000001, 0, 0, ""},
      {"Clear", "none", 0x38000001, 0, 0, ""},
      {"Width", "", 0, 0xD8000000, 1, "Value Required"},
      {"Border-Top-Left-Radius", "-1px", 0, 0xD8000000, 1, "Value Out of Range, cannot be negative: -1px"},
      {"Margin-Top", "12pt!msorm", 0x80000000 | 1200, 0, 0, ""},
      {"Background-Image", "url( 'a b.png' )", 0, 0xF8000000, 0x20000, "a b.png"},
      {"Background-Image", "url(data:image/png;base64,AAAA)", 0, 0xF8000000, 0x60000,
       "url(data:image/png;base64,AAAA)"},
      {"Background-Image", "url(a.png", 0, 0xD8000000, 1, "Syntax Error, missing close ')': url(a.png"},
      {"Background-Image", "none", 0x38000001, 0, 0, ""},
      {"Border-Image-Source", "none", 0x380000F6, 0, 0, ""},
      {"Font-Family", "Caf\xE9", 0, 0xD8000000, 1,
       "Syntax Error, 1 bad character(s) in value (starting with 0xE9): Caf\xE9"},
      {"Font-Family", "12pt", 0, 0xD8000000, 1, "Syntax Error: 12pt"},
      {"Font-Family", "'Times New Roman', serif", 0, 0xF8000000, 0, "'Times New Roman', serif"},
      {"Background-Clip", "padding-box padding-box", 0, 0xF8000000, 0, "padding-box padding-box"},
      {"Background-Clip", "border-box border-box border-box border-box border-box border-box border-box border-box "
                          "border-box border-box border-box border-box border-box border-box border-box border-box",
       0, 0xD8000000, 1, nullptr},
      {"Pitch-Range", "50", 5000, 0, 0, ""},
      {"Pitch-Range", "50.5", 0, 0xD8000000, 1, "Value Out of Range: 50.5"},
      {"Pitch-Range", "101", 0, 0xD8000000, 1, "Value Out of Range: 101"},
      {"Pitch-Range", "50Hz", 0, 0xD8000000, 1, "Units Missing or Not Appropriate: 50Hz"},
      {"Animation-Delay", "-1s", 0, 0xD8000000, 1, "Value Out of Range: -1s"},
      {"Animation-Delay", "2px", 0, 0xD8000000, 1, "Units Missing or Not Appropriate: 2px"},
      {"Column-Gap", "normal", 0x38000001, 0, 0, ""},
      {"Column-Gap", "10%", 0x18000000 | 1000, 0, 0, ""},
      {"Column-Gap", "red", 0, 0xD8000000, 1, "Syntax Error, expected a formatted length or percent: red"},
      {"Outline-Color", "invert", 0x38000001, 0, 0, ""},
      {"Outline-Color", "red", 0, 0x28000000, 0, nullptr},
      {"Flex-Grow", "+1", 0, 0xD8000000, 1, "Units Missing or Not Appropriate: +1"},
      {"Size", "a4", 0x38000004, 0, 0, ""},
      {"Border-Spacing", "2px", 0x40000000 | 200, 0, 0, ""},
      {"Border-Spacing", "2px 4px", 0, 0xE8000000, 0, nullptr},
      {"Border-Spacing", "2px 4px 6px", 0, 0xD8000000, 1, "Syntax Error: 2px 4px 6px"},
      {"Size", "8.5in 11in", 0, 0xE8000000, 0, nullptr},
      {"Size", "1in 2in 3in", 0, 0xD8000000, 1, "Syntax Error: 1in 2in 3in"},
      // Tokens without a rule keep their text.
      {"Animation", "spin 2s", 0, 0xF8000000, 0, "spin 2s"},
      {"mso-pagination", "widow-orphan", 0, 0xF8000000, 0, "widow-orphan"},
  };
  for (const stored_case& c : cases) {
    SCOPED_TRACE(std::string(c.property) + ": " + c.value);
    const stored_value v = validate(c.property, c.value);
    // A refused value is no negative return here: it is stored as an error word, and a negative
    // code would mean that nothing was stored to look at.
    ASSERT_GE(v.rc, 0);
    if (c.word) { EXPECT_EQ(v.word, c.word) << std::hex << v.word; }
    if (c.word_class) { EXPECT_EQ(v.word & 0xF8000000u, c.word_class) << std::hex << v.word; }
    EXPECT_EQ(v.flags, c.flags);
    if (c.text) { EXPECT_EQ(v.text, c.text); }
    // Every error word marks the element.
    EXPECT_EQ((e.data.flags & 0x1000) != 0, (v.word & 0xF8000000u) == 0xD8000000u);
  }
}

// An error text holds the whole value, however long.
TEST_F(Dispatch, LongErrorValuesAreStoredWhole) {
  struct long_case {
    const char* property;
    // A std::string, since the values are built by repetition; each is longer than a small fixed
    // message buffer could hold.
    std::string value;
    const char* prefix;
  };
  // The counts in the messages follow from the values: the leading 'a' of the second row is valid,
  // so 900 bad characters are reported out of 901. The third value is refused for its length and
  // still has to appear in full behind the explanation.
  const long_case cases[] = {
      {"Align-Content", std::string(1500, 'x'), "Invalid Keyword: "},
      {"Font-Family", "a" + std::string(900, '\xE9'), "Syntax Error, 900 bad character(s) in value (starting with 0xE9): "},
      {"Background-Clip", std::string(2100, 'x'), "Value to Large for Field: "},
  };
  for (const long_case& c : cases) {
    SCOPED_TRACE(c.property);
    const stored_value v = validate(c.property, c.value.c_str());
    ASSERT_GE(v.rc, 0);
    EXPECT_EQ(v.word & 0xF8000000u, 0xD8000000u);
    EXPECT_EQ(v.text, c.prefix + c.value);
  }
}

TEST_F(Dispatch, UnknownPropertiesKeepTheirTextWithTheirFlag) {
  uint32_t name = 0;
  ASSERT_GE(e.put_string("colour", &name), 0);
  // The token for a name the DTD does not know is the heap word of that name with 0x01000000 set.
  // As a token is passed, validate() does not look up the property name, which is why nullptr is
  // allowed.
  const stored_value v = validate(nullptr, "red", name | 0x01000000u);
  // "red" stays plain text: without a known property there is no rule that would make it a colour.
  EXPECT_EQ(v.word & 0xF8000000u, 0xF8000000u);
  EXPECT_EQ(v.text, "red");
  EXPECT_EQ(v.flags, 0x8u);
}

TEST_F(Dispatch, SlotForms) {
  char value[] = "12pt";
  // No slot: validated, nothing stored.
  EXPECT_EQ(css_validate::validate_value(&e, token("Font-Size"), value, nullptr, 0), 0);
  // The 0 returned above means only that the value was checked; the return is a slot index just
  // for the calls that store something.
  EXPECT_EQ(e.data.parameter_count, 0);
  // A counter receives the new slot's index.
  int slot = -5;
  char second[] = "red";
  // slot starts at -5, so finding 0 in it afterwards proves that the call wrote it.
  EXPECT_EQ(css_validate::validate_value(&e, token("Color"), second, &slot, 0), 0);
  EXPECT_EQ(slot, 0);
  char third[] = "1px";
  // The return value and the counter both give the new slot's index.
  EXPECT_EQ(css_validate::validate_value(&e, token("Margin-Top"), third, &slot, 0), 1);
  EXPECT_EQ(slot, 1);
  // The address 1 replaces the property's slot.
  char fourth[] = "2px";
  EXPECT_EQ(css_validate::validate_value(&e, token("Margin-Top"), fourth, reinterpret_cast<int*>(1), 0), 1);
  // Three values were stored but there are only two slots, so the last call overwrote the one at
  // index 1, which is also what it returned.
  EXPECT_EQ(e.data.parameter_count, 2);
  EXPECT_EQ(uint32_t{e.data.parameters[1].value}, 0x40000000u | 200);
  // A message buffer receives the explanation.
  char message[256] = "old";
  char negative[] = "-2px";
  // With no slot the refusal shows only in the message: the return is still 0. The buffer gets the
  // bare explanation, without the "Value Out of Range" that a stored error text puts before it.
  EXPECT_EQ(css_validate::validate_value(&e, token("Border-Top-Left-Radius"), negative, nullptr, message, 0), 0);
  EXPECT_STREQ(message, "cannot be negative");
}

// A unitless length passes in style sheets, loose HTML and without a DTD;
// a "$" value passes only in SASS and SCSS sheets.
TEST_F(Dispatch, UnitsAndSassByDtd) {
  struct dtd_case {
    // Passed to use_kind(). The low byte picks the DTD, 0 being a style sheet; with 0x1000 set,
    // the next four bits replace the sheet type, so 0x1C00 is a style sheet of type 12 and 0x1B00
    // one of type 11.
    int kind;
    const char* property;
    const char* value;
    bool accepted;
  };
  // The same value changes its result with the DTD: a border width of "2" passes for kinds 0, 3
  // and -1 but not for 5 or 48. A zero width needs no unit even there, while a font size of "0" is
  // still refused for 48.
  const dtd_case cases[] = {
      {0, "Border-Top-Width", "2", true},       {3, "Border-Top-Width", "2", true},
      {-1, "Border-Top-Width", "2", true},      {5, "Border-Top-Width", "2", false},
      {48, "Border-Top-Width", "2", false},     {5, "Border-Top-Width", "0", true},
      {48, "Font-Size", "12", false},           {3, "Font-Size", "12", true},
      {48, "Font-Size", "0", false},            {0x1C00, "Margin-Top", "$gap", true},
      {0x1B00, "Display", "$d", true},          {0, "Margin-Top", "$gap", false},
      {0x1C00, "Color", "$brand", true},        {0, "Color", "$brand", false},
  };
  for (const dtd_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.property + ": " + c.value);
    // Installs the DTD and resets the element, so nothing carries over from the row before.
    use_kind(c.kind);
    const stored_value v = validate(c.property, c.value);
    // Accepted means that the stored word is not an error word, whatever class it has otherwise.
    EXPECT_EQ((v.word & 0xF8000000u) != 0xD8000000u, c.accepted) << v.text;
    // Refused rows of kind 0 are the "$" values, whose message is not fixed here. rfind() with
    // position 0 tests only the start of the text.
    if (!c.accepted && c.kind != 0) { EXPECT_EQ(v.text.rfind("Units Missing or Not Appropriate", 0), 0u) << v.text; }
  }
}

TEST(Recognisers, GlobalKeywords) {
  struct keyword_case {
    const char* text;
    // One expected result for each recogniser. All three know the global keywords, but only
    // is_auto_inherit() takes "auto" and only is_none_inherit() takes "none".
    int inherit, auto_inherit, none_inherit;
  };
  // The result for text that is not such a keyword. It is negative, so it cannot be mistaken for a
  // keyword number.
  const int no = static_cast<int>(0x81000000u);
  // The result is the keyword's number, with 0x4000000 added for "!important"; combined with
  // 0x38000000 it gives the stored word, so 250 becomes 0x380000FA. Case and trailing blanks are
  // ignored, but a leading blank is not skipped, so callers must pass text that starts at the
  // keyword.
  const keyword_case cases[] = {
      {"inherit", 250, 250, 250},
      {"Initial", 244, 244, 244},
      {"unset  ", 242, 242, 242},
      {"revert !IMPORTANT", 240 | 0x4000000, 240 | 0x4000000, 240 | 0x4000000},
      {"auto", no, 248, no},
      {"none", no, no, 246},
      {"inherit!important", 250 | 0x4000000, 250 | 0x4000000, 250 | 0x4000000},
      {"inherit !importantx", no, no, no},
      {"inherit x", no, no, no},
      {"1inherit", no, no, no},
      {" inherit", no, no, no},
  };
  for (const keyword_case& c : cases) {
    EXPECT_EQ(css_validate::is_inherit(c.text), c.inherit) << c.text;
    EXPECT_EQ(css_validate::is_auto_inherit(c.text), c.auto_inherit) << c.text;
    EXPECT_EQ(css_validate::is_none_inherit(c.text), c.none_inherit) << c.text;
  }
  // Case and a blank before the parenthesis do not matter. Data is recognised only without a quote
  // after the parenthesis, as the last of these three lines shows.
  EXPECT_EQ(css_validate::is_uri_container("URL ("), 1);
  EXPECT_EQ(css_validate::is_uri_embed_data("url( data:x"), 1);
  EXPECT_EQ(css_validate::is_uri_embed_data("url('data:x"), 0);
}

TEST(Generic, NamesAndStrings) {
  char message[256] = "";
  // fail(1) is 0x80400000: the sign bit makes it a failure and the kind sits from bit 22 upwards.
  EXPECT_EQ(css_validate::validate_name("9lives", message), fail(1));
  EXPECT_STREQ(message, "cannot lead with a digit, period or dash");
  EXPECT_EQ(css_validate::validate_name("two words", message), fail(1));
  EXPECT_STREQ(message, "invalid character 32 (0x20)  ' '");
  EXPECT_EQ(css_validate::validate_name("a\x01", message), fail(1));
  // A character that cannot be printed is given only by its numbers; the message then ends in a
  // blank, with no quoted character after it.
  EXPECT_STREQ(message, "invalid character 1 (0x01) ");
  EXPECT_EQ(css_validate::validate_name("", message), fail(7));
  EXPECT_EQ(css_validate::validate_name("ok_name-1.x", message), 0);
  message[0] = 0;
  // Positive, so not a failure by sign: this is kind 1 without the top bit. The tab and 0x80 are
  // the two characters counted, and the message names the first.
  EXPECT_EQ(css_validate::validate_string("a\tb\x80", message), 0x400000);
  EXPECT_STREQ(message, "2 bad character(s) in value (starting with 0x09)");
}

TEST(Generic, MeasuresNumbersAndPercents) {
  struct generic_case {
    const char* name;
    // The validators take their arguments in different orders. Lambdas without captures convert to
    // this one pointer type, so a single table can run them all.
    int (*run)(char*, uint32_t*, char*);
    const char* value;
    int rc;
    // 0 means that the word is not checked, as in the rows that fail.
    uint32_t word;
  };
  // A negative length is kept in the low 26 bits: -1px is -100 hundredths, and 0x04000000 - 100 is
  // 0x03FFFF9C. The percent limit is in hundredths too, so with 10000 the value 101%, which is
  // 10100, is out of range. 2kHz gives 200 under its own class.
  const generic_case cases[] = {
      {"length", [](char* v, uint32_t* w, char* m) { return css_validate::validate_length(v, false, m, w); }, "-1px",
       fail(4), 0},
      {"length", [](char* v, uint32_t* w, char* m) { return css_validate::validate_length(v, true, m, w); }, "-1px",
       0, 0x40000000u | 0x03FFFF9Cu},
      {"length", [](char* v, uint32_t* w, char* m) { return css_validate::validate_length(v, true, m, w); }, "1s",
       fail(3), 0},
      {"length%", [](char* v, uint32_t* w, char* m) { return css_validate::validate_length_percent(v, false, w, m); },
       "auto", 0, 0x380000F8},
      {"int", [](char* v, uint32_t* w, char* m) { return css_validate::validate_int(nullptr, v, false, w, m); },
       "2.5", fail(1), 0},
      {"int", [](char* v, uint32_t* w, char* m) { return css_validate::validate_int(nullptr, v, false, w, m); }, "3",
       0, 300},
      {"percent", [](char* v, uint32_t* w, char* m) { return css_validate::validate_percent(v, false, w, 10000, m); },
       "101%", fail(4), 0},
      {"percent", [](char* v, uint32_t* w, char* m) { return css_validate::validate_percent(v, false, w, 0, m); },
       "10px", fail(3), 0},
      {"frequency", [](char* v, uint32_t* w, char* m) { return css_validate::validate_frequency(nullptr, v, w, m); },
       "2kHz", 0, 0xD0000000u | 200},
      {"frequency", [](char* v, uint32_t* w, char* m) { return css_validate::validate_frequency(nullptr, v, w, m); },
       "2s", fail(3), 0},
  };
  for (const generic_case& c : cases) {
    char value[64], message[256] = "";
    // Copied into a local array because the validators take writable text.
    std::snprintf(value, sizeof value, "%s", c.value);
    uint32_t word = 0;
    EXPECT_EQ(c.run(value, &word, message), c.rc) << c.name << " " << c.value;
    if (c.word) { EXPECT_EQ(word, c.word) << c.name << " " << c.value; }
  }
}

TEST(Generic, Uris) {
  struct uri_case {
    const char* value;
    int rc;
    // 1 for an address, 3 for embedded data and 0 for a value that was refused.
    uint32_t kind;
    // nullptr where the buffer's content is not checked. For an address validate_uri() changes the
    // caller's buffer, leaving only the address without url(), quotes and outer blanks.
    const char* rewritten;
    const char* message;
  };
  const uri_case cases[] = {
      {"url(a.png)", 0, 1, "a.png", ""},
      {"URL ( \"b c.png\" ) ", 0, 1, "b c.png", ""},
      {"url('a.png)", fail(1), 0, nullptr, "missing quote"},
      {"url a.png", fail(1), 0, nullptr, "no open '(' character"},
      {"url(a.png) x", fail(1), 0, nullptr, "trailing data"},
      {"link(a.png)", fail(1), 0, nullptr, ""},
      {"url(data:text/plain;base64,QQ==)", 0, 3, nullptr, ""},
      {"url(data:text/plain;zip,QQ==)", fail(1), 0, nullptr, "syntax error in encoding"},
      {"url(data:text/plain,QQ==", fail(1), 0, nullptr, "badly structured data field"},
  };
  for (const uri_case& c : cases) {
    char value[128], message[256] = "";
    std::snprintf(value, sizeof value, "%s", c.value);
    // Starts at a value no row expects, so a call that fails to set it is noticed; the refused
    // rows show that it is set to 0 on failure as well.
    uint32_t kind = 9;
    EXPECT_EQ(css_validate::validate_uri(value, nullptr, message, nullptr, nullptr, nullptr, nullptr, &kind), c.rc)
        << c.value;
    EXPECT_EQ(kind, c.kind) << c.value;
    EXPECT_STREQ(message, c.message) << c.value;
    if (c.rewritten) { EXPECT_STREQ(value, c.rewritten) << c.value; }
  }
  // An address of 4096 characters overflows; one of 4095 fits.
  for (int length : {4095, 4096}) {
    std::string text = "url(" + std::string(static_cast<size_t>(length), 'a') + ")";
    // Every result pointer may be null. The length that counts is that of the address alone,
    // without the five characters of "url(" and ")". fail(9) is 0x82400000.
    EXPECT_EQ(css_validate::validate_uri(text.data(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              length == 4095 ? 0 : fail(9));
  }
}

// Declarations read through the element: words, error texts, slot and
// element flags.
TEST_F(Dispatch, ThroughStyleDeclarations) {
  // Kind 48 is chosen because it refuses a length without a unit; the default style sheet would
  // accept the border width of 2.
  use_kind(48);
  // Returns 0 although two of the values are refused: the faults are found in the slots and in the
  // element's flags.
  ASSERT_EQ(e.css_string_to_declaration("margin-top: -1px; padding-left: -1px; width: -1px; color: #00FF00; "
                                        "display: table-cell; border-top-width: 2",
                                        nullptr, nullptr, 0),
            0);
  // Margins may be negative, and -1px is held in the same 26-bit form as in the table of generic
  // validators.
  EXPECT_EQ(slot_of("margin-top").word, 0x40000000u | 0x03FFFF9Cu);
  EXPECT_EQ(slot_of("padding-left").flags & 1u, 0u);
  EXPECT_EQ(slot_of("width").text, "Value Out of Range: -1px");
  EXPECT_EQ(slot_of("width").flags & 1u, 1u);
  EXPECT_EQ(slot_of("color").word & 0xFE000000u, 0x2A000000u);
  EXPECT_EQ(slot_of("display").word, 0x38000013u);
  EXPECT_EQ(slot_of("border-top-width").text, "Units Missing or Not Appropriate: 2");
  EXPECT_TRUE(e.data.flags & 0x1000);
  // Columns are recorded where the validator stored each value.
  e.reset(0x10000055);
  ASSERT_EQ(e.css_string_to_declaration("color: red; margin-top: 1px", nullptr, nullptr, 0), 0);
  // Columns count from 0 and point at the value, not at the name: in "color: red; margin-top: 1px"
  // the 'r' of red is at 7 and the '1' at 24.
  EXPECT_EQ(e.data.parameters[0].column, 7);
  EXPECT_EQ(e.data.parameters[1].column, 24);
  // A later declaration replaces the earlier one.
  e.reset(0x10000055);
  ASSERT_EQ(e.css_string_to_declaration("color: red; color: blue", nullptr, nullptr, 0), 0);
  char text[64];
  // Looks the property up by token, so the answer has to come from the later declaration.
  ASSERT_EQ(e.get_parameter(token("Color"), text, sizeof text), 0);
  EXPECT_STREQ(text, "blue");
}

}  // namespace
