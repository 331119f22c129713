// Value texts into words by value type and back to text: measures, checks
// of borders, keywords per element, colours, coordinates, dates, flags,
// error words that keep the text as written, and heap exhaustion.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Runs attribute and property texts through one sgml_element into 32-bit value words and back to
// text. A dtd filled with the predefined attributes stands behind the element, and the fixture
// builds both afresh for each test. A text that translate_value refuses shows up twice, as a
// negative result and as an error word that still yields the written text, so result, word and
// text are checked together. Colours, coordinates, dates and namespace names also go straight to
// their own validators, and the last tests cover a full heap and words that need no element.
constexpr uint32_t td = 0x1000006Fu, img = 0x1000003Cu, table = 0x1000006Du;
constexpr uint32_t width = 0x3000015Cu, border = 0x30000078u, align = 0x3000006Au, checked = 0x3000007Fu;

class Values : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so no test works on a half-filled
  // attribute list.
  void SetUp() override {
    ASSERT_EQ(d.load_fixed_token_list(&d.attributes, predef_attributes), 0);
    d.dtd_flags = 1;  // lower-case tags
    e.sgml_dtd = &d;
  }
  // Translates on the given element; gives the result and leaves the word.
  int translate(uint32_t element, const char* text, int type, uint32_t token) {
    // The element decides which keywords an attribute takes: align with the text middle passes on
    // img and is refused on table.
    e.data.element = element;
    return e.translate_value(text, &word, type, token);
  }
  std::string text_of(uint32_t w, uint32_t token) {
    char buffer[256];
    e.pv_to_string(w, buffer, sizeof buffer, token);
    return buffer;
  }
  // Declared before the element, which keeps a plain pointer to it, so the dtd is destroyed after
  // the element.
  dtd d;
  sgml_element e;
  uint32_t word = 0;
};

TEST_F(Values, ByValueType) {
  struct value_case { uint32_t element; const char* text; int type; uint32_t token; int code; uint32_t word; const char* back; };
  // Numbers are held in hundredths: 120 becomes 12000, 50% becomes 5000 with 0x18000000 added, and
  // a border of 2 becomes 200. A row with a nonzero code expects a refusal, and its word column is
  // then not compared. An empty text for checked is accepted and reads back as the attribute's own
  // name.
  const value_case cases[] = {
      {td, "50%", 0x5000006F, width, 0, 0x18000000u | 5000, "50%"},
      {td, "120", 0x5000006F, width, 0, 12000, "120"},
      {td, "  ", 0x5000006F, width, 7, 0, "  "},
      {td, "2", 0x50000074, border, 0, 200, "2"},
      {td, "2.5", 0x50000074, border, 10, 0, "2.5"},
      {td, "20000", 0x50000074, border, 4, 0, "20000"},
      {td, "5mm", 0x50000074, border, 3, 0, "5mm"},
      {img, "middle", 0x500000C9, align, 0, 0x38000007u, "middle"},
      {img, "MIDDLE", 0x500000C9, align, 0, 0x38000007u, "middle"},
      {table, "middle", 0x500000C9, align, 6, 0, "middle"},
      {td, "char", 0x500000C9, align, 0, 0x38000008u, "char"},
      {0x10000051u, "A", 0x500000D0, 0x30000153u, 0, 0x38000010u, "A"},  // OL TYPE: A and a differ
      {0x10000051u, "a", 0x500000D0, 0x30000153u, 0, 0x3800000Fu, "a"},
      {td, "", 0x50000008, checked, 0, 0x58000001u, "checked"},
      {td, "checked", 0x50000008, checked, 0, 0x58000001u, "checked"},
      {td, "selected", 0x50000008, checked, 6, 0, "selected"},
      {td, "x", 0x50000065, 0x30000068u, 0, 0x48000078u, "x"},
      {td, "xy", 0x50000065, 0x30000068u, 1, 0, "xy"},
  };
  for (const value_case& c : cases) {
    int rc = translate(c.element, c.text, c.type, c.token);
    if (c.code) {
      // The code starts at bit 22, and bit 31 makes the result negative: code 7 gives 0x81C00000
      // and code 10 gives 0x82800000.
      EXPECT_EQ(rc, static_cast<int>(0x80000000u | (uint32_t(c.code) << 22))) << c.text;
      EXPECT_TRUE(sgml_element::is_pt_error(word)) << c.text;
      EXPECT_EQ(pv_code_of(word), c.code) << c.text;
      EXPECT_TRUE(e.data.flags & SGML_DATA_VALUE_FAILED);
    } else {
      EXPECT_EQ(rc, 0) << c.text;
      EXPECT_EQ(word, c.word) << c.text;
    }
    // Refused rows are read back too, so 5mm must come out of its error word unchanged. MIDDLE
    // comes back as middle, since both spellings give the word 0x38000007.
    EXPECT_EQ(text_of(word, c.token), c.back) << c.text;
  }
}

// Keyword texts in every letter case of tags (attribute keywords) and of
// properties (CSS keywords), written into a small buffer and into one large
// enough to take any keyword in place.
TEST_F(Values, KeywordTextsInEachLetterCase) {
  constexpr uint32_t http_equiv = 0x300000AFu, ol_type = 0x30000153u, transition_property = 0x70000123u;
  struct keyword_case { uint32_t flags; uint32_t token; uint32_t word; const char* text; };
  // Bits 0 and 1 of the flags govern attribute keywords and bits 4 and 5 govern properties, with
  // different meanings for the same pattern. Zero gives upper case for attributes but lower case
  // for properties, and the capital setting touches one letter in Default-style but both parts of
  // Background-Color. The !important suffix stays in lower case throughout.
  const keyword_case cases[] = {
      {0, http_equiv, 0x38000002u, "DEFAULT-STYLE"},
      {1, http_equiv, 0x38000002u, "default-style"},
      {2, http_equiv, 0x38000002u, "Default-style"},
      {3, http_equiv, 0x38000002u, "default-style"},
      {0, ol_type, 0x3800000Fu, "a"},  // the numbering styles keep their case
      {2, ol_type, 0x38000010u, "A"},
      {0x00, transition_property, 0x38000002u, "background-color"},
      {0x10, transition_property, 0x38000002u, "BACKGROUND-COLOR"},
      {0x20, transition_property, 0x38000002u, "Background-Color"},
      {0x30, transition_property, 0x38000002u, "background-color"},
      {0x10, transition_property, 0x38000002u | PV_IMPORTANT, "BACKGROUND-COLOR !important"},
      {0x20, transition_property, 0x38000001u, "All"},
      {1, http_equiv, 0x38000009u, "--ERROR--"},  // past the list
  };
  for (const keyword_case& c : cases) {
    // The flags change between rows on a dtd already in use, so the letter case has to be taken
    // from them at each conversion.
    d.dtd_flags = c.flags;
    char small[256], large[4096];
    e.pv_to_string(c.word, small, sizeof small, c.token);
    e.pv_to_string(c.word, large, sizeof large, c.token);
    EXPECT_STREQ(small, c.text) << c.flags << " " << c.word;
    EXPECT_STREQ(large, c.text) << c.flags << " " << c.word;
  }
}

TEST_F(Values, ErrorWordKeepsTheTextAsWritten) {
  // The reference is decoded before the text is stored, so the message and the recovered original
  // both show a bare ampersand.
  ASSERT_LT(translate(table, "mid&amp;dle", 0x500000C9, align), 0);
  EXPECT_STREQ(e.get_string_pointer(word), "Invalid Keyword: \"mid&dle\"");
  char original[64];
  // A static method, so the element's data has to be handed in for the text that the word refers
  // to. The kind of error, read further down, comes from the word alone.
  EXPECT_EQ(sgml_element::get_original_error_value(word, original, sizeof original, &e.data), 0);
  EXPECT_STREQ(original, "mid&dle");
  EXPECT_STREQ(sgml_element::pv_error_to_string(word), "Invalid Keyword");
  uint32_t corrected = 0;
  // No keyword can be made of this text, so the answer is ERROR_SOFT and the corrected word falls
  // back to PV_DEFAULT.
  EXPECT_EQ(sgml_element::correct_value(&corrected, &word), ERROR_SOFT);
  EXPECT_EQ(corrected, PV_DEFAULT);
}

TEST_F(Values, TextValuesDecodeOnlyThePredefinedReferences) {
  ASSERT_EQ(translate(td, "a&amp;b &copy; &lt;", 0x50000000, 0x30000065u), 0);
  EXPECT_STREQ(e.get_string_pointer(word), "a&b &copy; <");
  // The last argument is put in front of the value with a tab between them.
  ASSERT_EQ(e.translate_value("v", &word, 0x50000000, 0x30000065u, -1, nullptr, "pre"), 0);
  EXPECT_STREQ(e.get_string_pointer(word), "pre\tv");
  EXPECT_EQ(translate(td, nullptr, 0x50000000, 0x30000065u), static_cast<int>(0x81C00000u)) << "no value at all";
}

TEST_F(Values, XmlQuotingIsStrict) {
  // Replaces the flags from SetUp altogether, the lower-case setting included.
  d.dtd_flags = DTD_FLAG_XML_CHAR_REFS | DTD_FLAG_XML_SYNTAX;
  EXPECT_EQ(translate(td, "a &nbsp; b", 0x50000000, 0x30000065u), static_cast<int>(0x84000000u));
  EXPECT_EQ(pv_code_of(word), PV_CODE_ENCODING);
  EXPECT_EQ(translate(td, "a &amp; &#160;", 0x50000000, 0x30000065u), 0);
  // A quote, '<', '>' or a reference other than the five named ones, at
  // the start, at the end and after long runs of other characters.
  const std::string run(70, 'x');
  struct quoting_case {
    std::string text;
    bool breaks;
  };
  // A reference needs its semicolon, so &ampx and &am both break, and an apostrophe alone does
  // not. Bytes above 0x7F pass, even a lone 0xFF, and the curly quotes are not taken for the plain
  // one. The last row still finds the less-than sign between two such quotes.
  const quoting_case cases[] = {
      {"plain text", false},
      {run + run, false},
      {"\"" + run, true},
      {run + "<", true},
      {run + ">" + run, true},
      {run + "&lt;&gt;&amp;&quot;&apos;" + run, false},
      {run + "&#60;&#x3e;" + run, false},
      {run + "&lt;&copy;", true},
      {run + "&", true},
      {"&ampx", true},
      {"&am", true},
      {run + "'" + run, false},
      {"\xC3\xA9t\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D \xFF", false},
      {"\xE2\x80\x9C<\xE2\x80\x9D", true},
  };
  for (const quoting_case& c : cases) {
    EXPECT_EQ(translate(td, c.text.c_str(), 0x50000000, 0x30000065u), c.breaks ? static_cast<int>(0x84000000u) : 0)
        << c.text;
  }
}

TEST_F(Values, Colours) {
  struct colour_case { const char* text; int rc; uint32_t rgb; };
  // Red sits in the lowest byte, so #FF0000 gives 0x0000FF. An unknown name and a broken
  // !important have different codes, 0x81800000 and 0x80400000.
  const colour_case cases[] = {
      {"#FF0000", 0, 0x0000FF}, {"red", 0, 0x0000FF}, {"Window", 0, 0xFFFFFF},
      {"threeddarkshadow", 0, 0x404040}, {"bogus", static_cast<int>(0x81800000u), 0},
      {"red !important", 0, 0x0000FF}, {"red !imp", static_cast<int>(0x80400000u), 0},
  };
  for (const colour_case& c : cases) {
    uint32_t rgb = 0;
    EXPECT_EQ(sgml_element::string_to_rgb(c.text, &rgb, 2), c.rc) << c.text;
    if (c.rc == 0) {
      EXPECT_EQ(rgb, c.rgb) << c.text;
    }
  }
  uint32_t rgb = 0;
  EXPECT_EQ(sgml_element::string_to_rgb("red !important", &rgb, 1), static_cast<int>(0x80400000u))
      << "attribute mode takes no !";
  ASSERT_EQ(translate(td, "Red", 0x50000068, 0x3000007Cu), 0);
  // Compares only the top seven bits, leaving the rest of the colour word open.
  EXPECT_EQ(word & 0xFE000000u, 0x2A000000u);
  EXPECT_EQ(text_of(word, 0x3000007Cu), "Red");
  EXPECT_LT(translate(td, "notacolour", 0x50000068, 0x3000007Cu), 0);
}

TEST_F(Values, Coordinates) {
  char message[SGML_MESSAGE_SIZE] = "";
  ASSERT_EQ(e.validate_coords("0,0,10,10", &word, message), 0);
  EXPECT_EQ(word & 0xFE000000u, 0xEA000000u);
  // Four numbers make an array of four, and the text form puts a blank after each comma although
  // the input had none.
  EXPECT_EQ(sgml_element::get_array_size(word), 4);
  EXPECT_EQ(text_of(word, 0x3000008Du), "0, 0, 10, 10");
  // Eight numbers are too many for one word's array and give the general ERROR_OVERFLOW. Bad or
  // missing text gives a value code instead, and the message names the offending item.
  EXPECT_EQ(e.validate_coords("1,2,3,4,5,6,7,8", &word, message), ERROR_OVERFLOW);
  EXPECT_EQ(e.validate_coords("1,x,3", &word, message), static_cast<int>(0x80400000u));
  EXPECT_STREQ(message, "Value x is invalid.");
  EXPECT_EQ(e.validate_coords("", &word, message), static_cast<int>(0x81C00000u));
  EXPECT_EQ(e.validate_coords(std::string(300, '1').c_str(), &word, message), static_cast<int>(0x82400000u));
}

TEST_F(Values, DatesAndTimes) {
  // A date may stop at the year, month or day. Once a time follows, a zone is required, while
  // seconds and their fraction stay optional.
  for (const char* good : {"2020", "2020-01", "2020-01-31", "2020-01-31T10:20Z", "2020-01-31T10:20:30.5+01:00",
                           "2020-01-31T10:20:30Z", "2020-01-31T10:20-05:00"})
    EXPECT_EQ(e.validate_datetime(good, &word, nullptr), 0) << good;
  // In order: no zone, a one-digit month, a character after the Z, an offset without its colon,
  // and a year of two digits.
  for (const char* bad : {"2020-01-31T10:20", "2020-1-31", "2020-01-31T10:20Zx", "2020-01-31T10:20+0100", "20"})
    EXPECT_EQ(e.validate_datetime(bad, &word, nullptr), static_cast<int>(0x80400000u)) << bad;
  EXPECT_EQ(e.validate_datetime("", &word, nullptr), static_cast<int>(0x81C00000u));
}

TEST_F(Values, NamespaceNames) {
  char message[SGML_MESSAGE_SIZE] = "";
  EXPECT_EQ(sgml_element::validate_namespace_value("ix:nonFraction", message), 0);
  // These codes lack bit 31: an empty name gives 0x01C00000, not 0x81C00000. The result is
  // positive, so a caller testing for less than zero does not see it.
  EXPECT_EQ(sgml_element::validate_namespace_value("", message), 0x01C00000);
  EXPECT_EQ(sgml_element::validate_namespace_value("1abc", message), 0x00400000);
  EXPECT_STREQ(message, "Names/IDs must lead with alpha char.");
  message[0] = 0;
  EXPECT_EQ(sgml_element::validate_namespace_value("a b", message), 0x00400000);
  EXPECT_STREQ(message, "Cannot contain spaces");
  EXPECT_EQ(sgml_element::validate_namespace_value(std::string(2048, 'a').c_str(), message), 0x02400000);
}

TEST_F(Values, AFullHeapGivesTheOverflowMark) {
  uint32_t big = 0;
  // The filler ends eight characters short of the last heap position, so the 33-character value
  // below cannot fit.
  ASSERT_EQ(e.put_string(std::string(SGML_HEAP_LAST_POSITION - 8, 'x').c_str(), &big), 0);
  // Running out of heap is not reported by the result, which stays 0. Only the mark in the word
  // and the flag on the element's data tell it apart from success.
  EXPECT_EQ(translate(td, "a value too long for what is left", 0x50000000, 0x30000065u), 0);
  EXPECT_EQ(word, SGML_HEAP_OVERFLOW_MARK);
  EXPECT_TRUE(e.data.flags & SGML_DATA_HEAP_OVERFLOW);
  EXPECT_EQ(text_of(word, 0x30000065u), "(error)");
}

TEST_F(Values, SpecialWordsToText) {
  EXPECT_EQ(text_of(PV_MIXED, 0), "(mixed)");
  EXPECT_EQ(text_of(PV_DEFAULT, 0), "(default)");
  EXPECT_EQ(text_of(PV_EMPTY, 0), "");
  EXPECT_EQ(text_of(0x3C0000F8u, 0x70000010u), "auto !important");
  EXPECT_EQ(text_of(0x38000004u, 0x70000010u), "center-left");
  // Keyword number 0x63 has no text for this property, so a fixed marker is written in place of a
  // name.
  EXPECT_EQ(text_of(0x38000063u, 0x70000010u), "--ERROR--");
  // The lowest byte is red, so 0x332211 is written with its bytes reversed as #112233.
  EXPECT_EQ(text_of(0x28332211u, 0x70000016u), "#112233");
  // Bit 0x00400000 adds the word span; the count in the low bits is 3 in both words.
  EXPECT_EQ(text_of(0xC8400003u, 0x7000008Cu), "span 3");
  EXPECT_EQ(text_of(0xC8000003u, 0x7000008Cu), "3");
}

}  // namespace
