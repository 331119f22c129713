// The element's parameter interface: slots taken back when set again, dialog
// values, whole numbers, colours, arrays, name case and merged values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Checks how an element stores, replaces, reads and removes parameters, and how it names tokens. A
// value is a 32-bit word whose top bits give its kind, while texts and arrays lie in the element's
// heap and are reached through such a word. The set calls return the slot index, and the get and
// pull calls return a negative code when a value is absent or doesn't fit the requested type. The
// tests therefore check both the code and what was left in the output variable.
constexpr uint32_t ALIGN = 0x3000006A, BGCOLOR = 0x30000077, CLASS = 0x30000081, TITLE = 0x30000151,
                   WIDTH = 0x3000015C;

// Each test starts with an empty P element over a DTD that holds the fixed element, attribute and
// CSS property names.
class Parameters : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(d.load_fixed_token_list(&d.elements, predef_elements), 0);
    ASSERT_EQ(d.load_fixed_token_list(&d.attributes, predef_attributes), 0);
    ASSERT_EQ(d.load_fixed_token_list(&d.properties, predef_css_properties), 0);
    ASSERT_EQ(e.set_dtd(&d), 0);
    e.reset(0x10000055);
  }
  // Gives the value as text, or the negative result in angle brackets, so that an absent parameter
  // can't be mistaken for an empty one.
  std::string text(uint32_t token) {
    char buffer[256];
    int rc = e.get_parameter(token, buffer, sizeof buffer);
    return rc < 0 ? "<" + std::to_string(rc) + ">" : buffer;
  }
  dtd d;
  sgml_element e;
};

TEST_F(Parameters, SettingAgainTakesTheRemovedSlotBack) {
  EXPECT_EQ(e.set_parameter(CLASS, "a"), 0);
  EXPECT_EQ(e.set_parameter(TITLE, "t"), 1);
  EXPECT_EQ(e.set_parameter(WIDTH, 5), 2);
  char pulled[64];
  // Pulling reads the value and then marks its slot as removed; the slots after it keep their
  // indexes, which is why TITLE can return to slot 1.
  ASSERT_EQ(e.pull_parameter(TITLE, pulled, sizeof pulled), 0);
  EXPECT_STREQ(pulled, "t");
  EXPECT_EQ(text(TITLE), "<" + std::to_string(ERROR_EOD) + ">");
  EXPECT_EQ(e.set_parameter(TITLE, "again"), 1);  // back in its place
  EXPECT_EQ(text(TITLE), "again");
  // A new parameter fills the first hole.
  e.data.parameters[0].flags |= SGML_PARAM_DELETED;
  EXPECT_EQ(e.set_parameter(ALIGN, 0x38000001u), 0);
  // ALIGN took the place of CLASS in slot 0, so ALIGN, TITLE and WIDTH are counted.
  EXPECT_EQ(e.get_parameter_count(), 3);
}

TEST_F(Parameters, DialogValues) {
  struct put_case { const char* text; const char* after; int rc; };
  const put_case cases[] = {
      {"(Mixed) whatever", "old", 0},   // changes nothing
      {"(DEFAULT)", "<-2130706432>", 0},
      {"", "<-2130706432>", 0},
      {"old", "old", 0},
      {"new", "new", 0},
  };
  // Each case starts again from CLASS "old". The expected "<-2130706432>" is the code 0x81000000
  // read as a signed number: the parameter no longer gives a value.
  for (const put_case& c : cases) {
    e.reset(0x10000055);
    ASSERT_GE(e.set_parameter(CLASS, "old"), 0);
    const int heap = e.data.heap_last_position;
    EXPECT_EQ(e.put_parameter(CLASS, c.text), c.rc) << c.text;
    EXPECT_EQ(text(CLASS), c.after) << c.text;
    // Putting the text already stored must not add a second copy to the heap, so its end may not
    // move.
    if (std::strcmp(c.text, "old") == 0) {
      EXPECT_EQ(e.data.heap_last_position, heap);
    }
  }
  // Numbers: -1 removes, so it cannot be stored this way; -2 keeps.
  ASSERT_GE(e.set_parameter(WIDTH, 7), 0);
  EXPECT_EQ(e.put_parameter(WIDTH, -2), 0);
  EXPECT_EQ(text(WIDTH), "7");
  EXPECT_EQ(e.put_parameter(WIDTH, -1), 0);
  EXPECT_FALSE(e.is_parameter_present(WIDTH));
  // A text over a value of another kind replaces the slot.
  ASSERT_GE(e.set_parameter(WIDTH, 7), 0);
  EXPECT_GE(e.put_parameter(WIDTH, "50%"), 0);
  EXPECT_EQ(text(WIDTH), "50%");
  // CLASS from the last case and one WIDTH: the text went into the slot of the number instead of
  // adding another.
  EXPECT_EQ(e.get_parameter_count(), 2);
}

TEST_F(Parameters, WholeNumbers) {
  struct number_case { uint32_t word; int rc; int number; };
  // Plain numbers are held in hundredths: 1250 is 12.5, which yields 12 together with a code that
  // reports the lost fraction. The signed form keeps its number in the low 26 bits, so -500 gives
  // -5.
  const number_case cases[] = {
      {1250, static_cast<int>(0x82800000u), 12},             // 12.5
      {1200, 0, 12},
      {0x48000000u | 1200, static_cast<int>(0x80C00000u), 99},  // a unit: unchanged
      {0x38000001u, static_cast<int>(0x80C00000u), 99},
      {0x08000000u | (static_cast<uint32_t>(-500) & 0x03FFFFFFu), 0, -5},  // written with a sign
  };
  for (const number_case& c : cases) {
    // The word is unsigned, which selects the overload that stores it as it stands. A plain int
    // such as the 7 used earlier is taken as a whole number instead.
    ASSERT_GE(e.set_parameter(WIDTH, c.word), 0);
    int number = 99;
    EXPECT_EQ(e.get_parameter(WIDTH, &number), c.rc) << std::hex << c.word;
    EXPECT_EQ(number, c.number) << std::hex << c.word;
  }
  int number = 99;
  EXPECT_EQ(e.get_parameter(TITLE, &number), ERROR_EOD);
  EXPECT_EQ(number, 99);
  uint32_t word = 0;
  // This overload does write on failure: the caller gets PV_DEFAULT, whereas the int overload
  // above left 99 in place.
  EXPECT_EQ(e.get_parameter(TITLE, &word), ERROR_EOD);
  EXPECT_EQ(word, PV_DEFAULT);
  // Pulling a bad number still removes it.
  ASSERT_GE(e.set_parameter(WIDTH, 0x38000001u), 0);
  EXPECT_EQ(e.pull_parameter(WIDTH, &number), static_cast<int>(0x80C00000u));
  EXPECT_FALSE(e.is_parameter_present(WIDTH));
}

TEST_F(Parameters, Colours) {
  uint32_t word = 0;
  // Red is the lowest byte of a colour, so 0x0000FF is red and 0x123456 is printed below as
  // "#563412".
  ASSERT_EQ(e.put_color(0x0000FF, "Red", &word), 0);
  ASSERT_GE(e.set_parameter(BGCOLOR, word), 0);
  uint32_t rgb = 0;
  // The last argument is the fallback, written when the parameter is absent or its text names no
  // colour.
  EXPECT_EQ(e.get_parameter(BGCOLOR, &rgb, 7u), 0);
  EXPECT_EQ(rgb, 0x0000FFu);
  char buffer[256];
  EXPECT_EQ(e.get_color_string(BGCOLOR, buffer), 0);
  EXPECT_STREQ(buffer, "Red");

  struct colour_case { uint32_t word; const char* text; };
  const colour_case words[] = {{0x28000000u | 0x123456, "#563412"}, {0x38000001u, "Transparent"}, {0x38000005u, "(error)"}};
  for (const colour_case& c : words) {
    EXPECT_EQ(e.pv_color_to_string(c.word, buffer), 0);
    EXPECT_STREQ(buffer, c.text);
  }
  // A colour kept as text is read by name; a bad one gives the fallback.
  ASSERT_GE(e.set_parameter(BGCOLOR, "#00FF00"), 0);
  EXPECT_GE(e.get_parameter(BGCOLOR, &rgb, 7u), 0);
  EXPECT_EQ(rgb, 0x00FF00u);
  ASSERT_GE(e.set_parameter(BGCOLOR, "no such colour"), 0);
  EXPECT_LT(e.get_parameter(BGCOLOR, &rgb, 7u), 0);
  EXPECT_EQ(rgb, 7u);
  EXPECT_EQ(e.get_parameter(CLASS, &rgb, 9u), ERROR_EOD);
  EXPECT_EQ(rgb, 9u);
}

TEST_F(Parameters, Arrays) {
  for (int i = 0; i < 8; ++i) ASSERT_EQ(e.add_array_parameter(i), i);
  // Eight pending entries are too many for one value, although the pending list itself accepts up
  // to SGML_ARRAY_PENDING. The refused call keeps them pending, so they must be reset before a new
  // array is begun.
  EXPECT_EQ(e.set_parameter_array(CLASS, 0), ERROR_OVERFLOW);
  EXPECT_EQ(e.array_count, 8);
  for (int i = 8; i < SGML_ARRAY_PENDING; ++i) ASSERT_EQ(e.add_array_parameter(i), i);
  EXPECT_EQ(e.add_array_parameter(1), ERROR_OVERFLOW);
  e.reset_array_parameters();

  ASSERT_EQ(e.add_array_parameter("a b"), 0);
  ASSERT_EQ(e.add_array_parameter(3), 1);
  ASSERT_GE(e.set_parameter_array(CLASS, 0), 0);
  // A successful store empties the pending list, ready for the next array.
  EXPECT_EQ(e.array_count, 0);
  uint32_t word = 0;
  ASSERT_EQ(e.get_parameter(CLASS, &word), 0);
  EXPECT_EQ(word & 0xF8000000u, SGML_HEAP_ARRAY);
  EXPECT_EQ(sgml_data::get_array_size(word), 2);
  EXPECT_TRUE(word & SGML_ARRAY_COMMAS);
}

TEST_F(Parameters, NameCase) {
  struct case_case { bool css; int mode; const char* in; const char* out; };
  // For CSS names 0x20 capitalises each part between hyphens, 0 lowers, 0x10 raises and 0x30
  // leaves the name alone. For SGML names 0 raises, 1 lowers, and 2 keeps the first letter as it
  // is and lowers the rest.
  const case_case cases[] = {
      {true, 0x20, "border-top-width", "Border-Top-Width"},
      {true, 0, "Border-TOP", "border-top"},
      {true, 0x10, "color", "COLOR"},
      {true, 0x30, "CoLor", "CoLor"},
      {false, 2, "blockquote", "blockquote"},
      {false, 2, "BLOCKQUOTE", "Blockquote"},
      {false, 0, "p", "P"},
      {false, 1, "TD", "td"},
  };
  for (const case_case& c : cases) {
    char name[64];
    std::strcpy(name, c.in);
    int rc = c.css ? e.case_adjust_css(name, c.mode) : e.case_adjust_sgml(name, c.mode);
    EXPECT_EQ(rc, static_cast<int>(std::strlen(c.in)));
    EXPECT_STREQ(name, c.out);
  }
  char name[8] = "x";
  EXPECT_EQ(e.case_adjust_css(name, 0x15), ERROR_CONDITION);
  EXPECT_EQ(e.case_adjust_sgml(name, 4), ERROR_CONDITION);
  // Mode -1 takes the mode from the DTD flags: 0x20 capitalises the CSS name and 1 lowers the SGML
  // name.
  d.dtd_flags = 0x21;
  std::strcpy(name, "A-b");
  EXPECT_EQ(e.case_adjust_css(name, -1), 3);
  EXPECT_STREQ(name, "A-B");
  EXPECT_EQ(e.case_adjust_sgml(name, -1), 3);
  EXPECT_STREQ(name, "a-b");
}

TEST_F(Parameters, MergedValuesAndCounts) {
  struct merge_case { const char* merged; const char* text; int rc; };
  // A null merged text matches "(default)", the comparison ignores case, and an already mixed
  // value stays as it is. Any real difference writes "(mixed)" and returns 7.
  const merge_case cases[] = {
      {nullptr, "(default)", 0}, {"red", "RED", 0}, {"(MIXED)", "blue", 0}, {"red", "blue", 7}, {"", "x", 7}};
  for (const merge_case& c : cases) {
    char out[16] = "";
    EXPECT_EQ(sgml_element::merge_strings(c.merged, c.text, out), c.rc);
    EXPECT_STREQ(out, c.rc ? "(mixed)" : "");
  }
  uint32_t merged = 5;
  sgml_element::merge_pvalue(&merged, 5);
  EXPECT_EQ(merged, 5u);
  sgml_element::merge_pvalue(&merged, 6);
  EXPECT_EQ(merged, PV_MIXED);
  // Truncating an error word sets its low 22 bits, which drops the position of its text but keeps
  // the kind and the error code.
  uint32_t word = 0xD8400010u;
  sgml_element::truncate_pvalue_keyword(&word);
  EXPECT_EQ(word, 0xD87FFFFFu);
  word = PV_EMPTY;
  sgml_element::truncate_pvalue_keyword(&word);
  EXPECT_EQ(word, 0u);

  int apostrophes, quotes, others, markup;
  sgml_element::cdata_count_special_chars("it's \"a<b&c\" x_y", &apostrophes, &quotes, &others, &markup);
  EXPECT_EQ(apostrophes, 1);
  EXPECT_EQ(quotes, 2);
  // Markup characters count twice, once here and once in markup; the underscore counts in neither.
  EXPECT_EQ(others, 4);  // two blanks, < and &
  EXPECT_EQ(markup, 2);
}

TEST_F(Parameters, TokenNames) {
  char name[DTD_NAME_BUFFER];
  int length = 0;
  EXPECT_EQ(e.token_to_element(0x40000004u, name, &length), 0);
  EXPECT_STREQ(name, "!DOCTYPE");
  EXPECT_EQ(length, 8);
  // An unknown token also clears the name, so the text of the previous call can't be taken for its
  // result.
  EXPECT_EQ(e.token_to_element(0x40000099u, name), ERROR_SOFT);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(e.token_to_attribute(TOKEN_XML_STANDALONE, name), 0);
  EXPECT_STREQ(name, "standalone");
  EXPECT_EQ(e.token_to_attribute(0x3000C105u, name), ERROR_SOFT);
  EXPECT_GE(e.token_to_element(0x10000055u, name), 0);
  EXPECT_STREQ(name, "P");
  EXPECT_EQ(e.token_to_element(0x10030001u, name), 1);
  EXPECT_STREQ(name, "-field-");
  uint32_t word = 0;
  // A name outside the DTD lives in the element's heap, and its heap word serves as the token.
  ASSERT_EQ(e.put_string("my-tag", &word), 0);
  EXPECT_EQ(e.token_to_element(word, name, &length), 0);
  EXPECT_STREQ(name, "my-tag");

  sgml_element bare;
  // Attribute names are looked up through the DTD, so an element without one refuses even a fixed
  // token.
  EXPECT_EQ(bare.token_to_attribute(CLASS, name), ERROR_CONDITION);
}

}  // namespace
