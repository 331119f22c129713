// The HTML DTD's value checks: IDs, the dispatcher by attribute and
// element, keyword ordinals, data: URIs, lists kept in the element's heap,
// and the table reads of names and descriptions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/html_dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/tests/value_check_codes.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace value_check_codes;

namespace {

// Checks the HTML value validators and the name and description tables. The two lookup helpers
// turn names into tokens from the predefined lists, and the fixture feeds those tokens to the
// dispatcher with an element whose dtd holds the HTML vocabulary. A check answers in three ways,
// through its return code, the value word and the message, and the tables of cases compare these
// for one element, attribute and text at a time. Lists are followed further, from the value word
// into the element's own heap.
uint32_t element_token(const char* name) {
  for (const predef_token_list_s* row = predef_elements; row->name[0]; ++row)
    if (std::strcmp(row->name, name) == 0) return row->token;
  return 0;
}
// Names are compared exactly, so they must be spelled in the list's case. An unknown name gives 0
// instead of stopping the test, and the case then runs with token 0.
uint32_t attribute_token(const char* name) {
  for (const predef_token_list_s* row = predef_attributes; row->name[0]; ++row)
    if (std::strcmp(row->name, name) == 0) return row->token;
  return 0;
}

// The word each check starts from. Finding it again afterwards shows that the validator stored no
// parsed value.
constexpr uint32_t unparsed = 0xFFFFFFFDu;

TEST(HtmlDtd, IdValues) {
  struct id_case { const char* text; int rc; const char* message; };
  // Empty and null texts share one code and leave no message, while a malformed ID gets another
  // code and a reason. The space is quoted in its message, but the tab, a control character, is
  // given by number alone.
  const id_case cases[] = {
      {"main_1.a-b", 0, ""},
      {"_x", 0, ""},
      {"", static_cast<int>(0x81C00000u), ""},
      {nullptr, static_cast<int>(0x81C00000u), ""},
      {"1st", static_cast<int>(0x80400000u), "cannot lead with a digit, period or dash"},
      {"a b", static_cast<int>(0x80400000u), "invalid character 32 (0x20)  ' '"},
      {"a\tb", static_cast<int>(0x80400000u), "invalid character 9 (0x09) "},
  };
  for (const id_case& c : cases) {
    char message[1024] = "";
    EXPECT_EQ(html_dtd::validate_id(c.text, message), c.rc) << (c.text ? c.text : "null");
    EXPECT_STREQ(message, c.message);
  }
}

// Holds a dtd loaded with the HTML vocabulary and one element tied to it. The element is reused
// between checks within a test, so its flags and heap carry over, while the word and message are
// reset each time.
class HtmlValues : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(d.default_html(4, nullptr), 0);
    e.sgml_dtd = &d;
  }
  // Runs the dispatcher on an element; the word starts unparsed.
  int check(const char* element, const char* attribute, const char* text, uint32_t type = 0x50000000u) {
    // The dispatcher takes the element from the record, so the token must be set before the call.
    // The same attribute can have different rules on another element.
    e.data.element = element_token(element);
    word = unparsed;
    message[0] = 0;
    return html_dtd::validate_value(&e, attribute_token(attribute), text, &word, type, message);
  }
  dtd d;
  sgml_element e;
  uint32_t word = 0;
  char message[1024] = "";
};

TEST_F(HtmlValues, NumbersByElement) {
  struct number_case { const char* element; const char* attribute; const char* text; int rc; };
  // The pairs show that limits depend on the element: WIDTH -5 and 12em fail on TD but pass on
  // DIV. Others mark the edges of a range: FONT SIZE takes 7 and -7 but not 8 or -8, and 10001 is
  // too wide for TD.
  const number_case cases[] = {
      {"TD", "WIDTH", "50%", 0},
      {"TD", "WIDTH", "-5", kept_range},
      {"TD", "WIDTH", "12em", kept_units},
      {"TD", "WIDTH", "10001", kept_range},
      {"DIV", "WIDTH", "12em", 0},
      {"DIV", "WIDTH", "150%", kept_range},
      {"DIV", "WIDTH", "-5", 0},
      {"PRE", "WIDTH", "0", kept_range},
      {"PRE", "WIDTH", "80", 0},
      {"TD", "WIDTH", "", refused_required},
      {"OL", "START", "2.5", kept_whole},
      {"OL", "START", "0", kept_range},
      {"OL", "START", "", refused_required},
      {"OL", "START", "3", 0},
      {"FONT", "SIZE", "3", 0},
      {"FONT", "SIZE", "7", 0},
      {"FONT", "SIZE", "8", kept_range},
      {"FONT", "SIZE", "-8", kept_range},
      {"FONT", "SIZE", "-7", 0},
      {"FONT", "SIZE", "3mm", kept_units},
      {"HR", "SIZE", "0", kept_range},
      {"INPUT", "SIZE", "20", 0},
      {"DIV", "SIZE", "-40", 0},
      {"TABLE", "BORDER", "2", 0},
      {"TABLE", "BORDER", "-2", kept_units},
      {"TABLE", "BORDER", "20000", kept_range},
      {"TABLE", "CELLPADDING", "10%", 0},
      {"TABLE", "CELLPADDING", "0%", kept_range},
      {"TABLE", "CELLPADDING", "3mm", kept_units},
      {"IMG", "HSPACE", "-1", kept_range},
      {"IMG", "HSPACE", "1px", kept_units},
      {"TD", "COLSPAN", "0", kept_range},
      {"TD", "ROWSPAN", "2", 0},
      {"COL", "SPAN", "", refused_required},
      {"FRAME", "FRAMEBORDER", "1", 0},
      {"FRAME", "FRAMEBORDER", "2", kept_range},
      {"TEXTAREA", "COLS", "0", kept_range},
      {"IMG", "HEIGHT", "100%", 0},
      {"IMG", "HEIGHT", "", refused_required},
      {"LI", "VALUE", "0", kept_range},
      {"LI", "VALUE", "4", 0},
      {"LI", "VALUE", "", refused_required},
      {"PROGRESS", "VALUE", "", refused_required},
      {"INPUT", "VALUE", "caf\xC3\xA9", kept_syntax},
  };
  for (const number_case& c : cases)
    EXPECT_EQ(check(c.element, c.attribute, c.text), c.rc) << c.element << " " << c.attribute << "=" << c.text;
}

TEST_F(HtmlValues, KeywordsAndFlags) {
  struct keyword_case { const char* element; const char* attribute; const char* text; int rc; uint32_t word; };
  // A keyword is stored as 0x38000000 plus its ordinal, so OL TYPE a is 0x0F and A is 0x10: case
  // matters there. An access key is stored as its character code, k being 0x6B. Some values, such
  // as LINK TYPE text/css, are accepted and still leave the word unparsed.
  const keyword_case cases[] = {
      {"BR", "CLEAR", "left", 0, 0x38000002u},
      {"BR", "CLEAR", "middle", refused_keyword, unparsed},
      {"BR", "CLEAR", " ", refused_required, unparsed},
      {"OL", "TYPE", "A", 0, 0x38000010u},
      {"OL", "TYPE", "a", 0, 0x3800000Fu},
      {"OL", "TYPE", "b", kept_keyword, unparsed},
      {"UL", "TYPE", "square", 0, 0x38000014u},
      {"LI", "TYPE", "I", 0, 0x38000012u},
      {"INPUT", "TYPE", "checkbox", 0, 0x38000005u},
      {"BUTTON", "TYPE", "reset", 0, 0x38000002u},
      {"LINK", "TYPE", "text/css", 0, unparsed},
      {"P", "DIR", "rtl", 0, 0x38000002u},
      {"FORM", "METHOD", "put", kept_keyword, unparsed},
      {"FORM", "METHOD", "post", 0, 0x38000002u},
      {"LINK", "REL", "shortcut icon", 0, unparsed},
      {"LINK", "REL", "sheet", kept_keyword, unparsed},
      {"INPUT", "AUTOCOMPLETE", "cc-csc", 0, 0x38000022u},
      {"TD", "SCOPE", "rowgroup", 0, 0x38000003u},
      {"INPUT", "CHECKED", "", 0, 0x58000001u},
      {"A", "ACCESSKEY", "k", 0, 0x4800006Bu},
      {"A", "ACCESSKEY", "ab", kept_range, unparsed},
      {"A", "ACCESSKEY", "#", kept_range, unparsed},
      {"OBJECT", "CODETYPE", "application/zip", 0, unparsed},
      {"OBJECT", "CODETYPE", "application/unknown", refused_keyword, unparsed},
  };
  for (const keyword_case& c : cases) {
    EXPECT_EQ(check(c.element, c.attribute, c.text), c.rc) << c.element << " " << c.attribute << "=" << c.text;
    // Compared on failures too: a rejected value must leave the starting word untouched.
    EXPECT_EQ(word, c.word) << c.element << " " << c.attribute << "=" << c.text;
  }
}

TEST_F(HtmlValues, TextsNamesAndMessages) {
  struct text_case { const char* element; const char* attribute; const char* text; int rc; const char* message; };
  // The literal for ALT is split after \x01 because a hex escape takes in every hex digit that
  // follows, and b is one. AXIS shows that a message can come with a return code of 0, so the text
  // alone does not mean failure. ONCLOSE accepts the control character that ONCLICK reports.
  const text_case cases[] = {
      {"P", "TITLE", "caf\x80", kept_syntax, "1 bad character(s) in value (starting with 0x80)"},
      {"P", "TITLE", "ok", 0, ""},
      {"IMG", "ALT", "a\x01" "b\x02", kept_syntax, "2 bad character(s) in value (starting with 0x01)"},
      {"A", "NAME", "a b", kept_syntax, "Cannot contain spaces"},
      {"A", "NAME", "a/b", kept_syntax, "Must only contain letters, numbers, '_', '-' and/or '.'."},
      {"A", "NAME", "ns:a.b_c-1", 0, ""},
      {"META", "CHARSET", "utf-8", 0, ""},
      {"META", "CHARSET", "klingon", refused_keyword, "Unknown character set 'klingon'"},
      {"FORM", "ACCEPT-CHARSET", "utf-8, nope", refused_keyword, "Unknown character set 'nope'"},
      {"P", "CLASS", "", refused_required, ""},
      {"TD", "AXIS", "a,b\x01", 0, "1 bad character(s) in value (starting with 0x01)"},
      {"LINK", "SIZES", "16x16 32X32", 0, ""},
      {"LINK", "SIZES", "any", 0, ""},
      {"LINK", "SIZES", "16", refused_format, ""},
      {"LINK", "SIZES", "\"16x16\"", refused_format, ""},
      {"FONT", "FACE", "", refused_required, ""},
      {"P", "ONCLOSE", "\x01", 0, ""},
      {"P", "ONCLICK", "\x01", kept_syntax, "1 bad character(s) in value (starting with 0x01)"},
  };
  for (const text_case& c : cases) {
    EXPECT_EQ(check(c.element, c.attribute, c.text), c.rc) << c.attribute << "=" << c.text;
    EXPECT_STREQ(message, c.message) << c.attribute << "=" << c.text;
  }
}

TEST_F(HtmlValues, TitleUnderUtf8Flag) {
  // With this flag set, the bytes C3 A9 pass as one UTF-8 character. A lone C3 lacks its second
  // byte and is still a syntax error.
  e.element_flags |= 0x08;
  EXPECT_EQ(check("P", "TITLE", "caf\xC3\xA9"), 0);
  EXPECT_EQ(check("P", "TITLE", "caf\xC3"), kept_syntax);
}

TEST_F(HtmlValues, PrecheckedTypesAndForeignTokens) {
  // The type argument can switch a check off: the same data: URI passes with 0x50000078 and is
  // refused with the default type. CLEAR and SHAPE behave alike with their own types.
  EXPECT_EQ(check("IMG", "SRC", "data:image/foo;base64,AA", 0x50000078u), 0);
  EXPECT_EQ(check("IMG", "SRC", "data:image/foo;base64,AA"), refused_syntax);
  EXPECT_EQ(check("BR", "CLEAR", "middle", 0x50000064u), 0);
  EXPECT_EQ(check("AREA", "SHAPE", "star", 0x500000CFu), 0);
  EXPECT_EQ(check("AREA", "SHAPE", "star"), refused_keyword);
  // Neither an attribute from outside the HTML vocabulary nor an element token passed as an
  // attribute has a check here, and both give ERROR_CONTEXT.
  EXPECT_EQ(html_dtd::validate_value(&e, 0x30000866u, "x", &word, 0, message), ERROR_CONTEXT);
  EXPECT_EQ(html_dtd::validate_value(&e, element_token("TD"), "x", &word, 0, message), ERROR_CONTEXT);
}

TEST(HtmlDtdUri, DataUris) {
  // For mime and encoding, -1 means that the call leaves the output as it was. An encoding of -2
  // is this table's own mark for any positive value.
  struct uri_case { const char* text; int parentheses; int rc; const char* message; int mime; int encoding; const char* rest; };
  // With the parentheses flag set, the data must end in a closing parenthesis: AA(B)) passes,
  // while a missing one or text after it is badly structured. The returned rest keeps that final
  // parenthesis.
  const uri_case cases[] = {
      {"photo.gif", 0, 0, "", -1, -1, nullptr},
      {"data:image/png;base64,AAAA", 0, 0, "", 94, 32, "AAAA"},
      {"DATA: text/plain;charset=utf-8,hi", 0, 0, "", 113, -2, "hi"},
      {"data:,plain", 0, 0, "", -1, -1, "plain"},
      {"data:image/foo;base64,AA", 0, static_cast<int>(0x80400000u), "invalid or unknown mime type", -1, -1, ""},
      {"data:text/plain;utf-8,x", 0, static_cast<int>(0x80400000u), "syntax error in encoding", 113, -1, ""},
      {"data:image/png;base64", 0, static_cast<int>(0x80400000u), "syntax error or overflow in mine type/encoding",
       -1, -1, ""},
      {"data:image/png)x,y", 0, static_cast<int>(0x80400000u), "syntax error or overflow in mine type/encoding", -1,
       -1, ""},
      {"data:image/png;base64,AA(B))", 1, 0, "", 94, 32, "AA(B))"},
      {"data:image/png;base64,AA", 1, static_cast<int>(0x80400000u), "badly structured data field", 94, 32, "AA"},
      {"data:image/png;base64,AA)x", 1, static_cast<int>(0x80400000u), "badly structured data field", 94, 32, "AA)x"},
  };
  for (const uri_case& c : cases) {
    // The old text shows whether the message was written: success must leave it in place.
    char message[1024] = "old";
    const char* rest = "unset";
    int mime = -1, encoding = -1;
    EXPECT_EQ(html_dtd::validate_uri(c.text, message, c.parentheses, &rest, &mime, &encoding), c.rc) << c.text;
    // The plain file name goes to the other branch, where the rest pointer must have been changed
    // from its starting text to null. That is how a caller tells it from a data: URI.
    if (c.rc < 0 || std::strncmp(c.text, "data", 4) == 0 || std::strncmp(c.text, "DATA", 4) == 0) {
      if (c.rc < 0) {
        EXPECT_STREQ(message, c.message) << c.text;
      } else {
        EXPECT_STREQ(message, "old") << c.text;
        ASSERT_NE(rest, nullptr);
        EXPECT_STREQ(rest, c.rest) << c.text;
      }
    } else {
      EXPECT_EQ(rest, nullptr) << c.text;
    }
    EXPECT_EQ(mime, c.mime) << c.text;
    if (c.encoding == -2) {
      EXPECT_GT(encoding, 0) << c.text;
    } else {
      EXPECT_EQ(encoding, c.encoding) << c.text;
    }
  }
  // Ties the index 94 expected in the cases above to its name, so a shifted list is noticed here
  // as well.
  EXPECT_STREQ(html_dtd::get_mime_type_list()[94], "image/png");
  // The archive list checks only its data: items.
  char message[1024] = "";
  // File names in the space-separated list pass unchecked. A known MIME type succeeds and an
  // unknown one fails the whole list, with no element needed in either case.
  EXPECT_EQ(html_dtd::validate_archive(nullptr, "a.jar data:application/zip;base64,AA b.jar", nullptr, message), 0);
  EXPECT_EQ(html_dtd::validate_archive(nullptr, "a.jar data:foo/bar,AA", nullptr, message),
            static_cast<int>(0x80400000u));
  EXPECT_STREQ(message, "invalid or unknown mime type");
}

TEST_F(HtmlValues, ListsKeptInTheElement) {
  ASSERT_EQ(check("AREA", "COORDS", "1,2,3"), 0);
  // The top bits mark the kind of list and the item count starts at bit 22: three items give
  // 0xEA000000 + 0x00C00000 = 0xEAC00000. The low 22 bits are left out of the comparison because
  // they hold the heap position.
  EXPECT_EQ(word & 0xFFC00000u, 0xEA000000u | (3u << 22));
  // Array words may stand at any offset of the heap: read through the record.
  auto item = [&](int i) {
    uint32_t value = 0;
    // Items are four bytes apart, so item 2 is read 8 bytes after the position held in the word.
    // The lambda uses the current word and must run before the next check resets it.
    EXPECT_EQ(e.get_pvalue((word & SGML_HEAP_POSITION_MASK) + 4u * i, &value), 0);
    return value;
  };
  // Coordinates are kept in hundredths, so 1 becomes 100 and 3 becomes 300.
  EXPECT_EQ(item(0), 100u);
  EXPECT_EQ(item(2), 300u);
  // Eight items are one more than the count's three bits, 22 to 24, can hold. COORDS answers with
  // an error.
  EXPECT_EQ(check("AREA", "COORDS", "1,2,3,4,5,6,7,8"), refused_overflow);
  EXPECT_EQ(check("AREA", "COORDS", ""), refused_required);
  EXPECT_EQ(check("AREA", "COORDS", "1,x,3"), kept_syntax);
  EXPECT_STREQ(message, "Value \"x\" is invalid.");

  ASSERT_EQ(check("TD", "HEADERS", "h1 h2"), 0);
  EXPECT_EQ(word & 0xFFC00000u, 0xE8000000u | (2u << 22));
  // For names, each array item is itself a reference to a string in the element's data and takes a
  // second step to read.
  EXPECT_STREQ(sgml_data::get_string_pointer(&e.data, item(1)), "h2");

  // MEDIA is split at commas, so the space after one is harmless while a space inside hand held is
  // an error. The message names the offending item alone.
  EXPECT_EQ(check("LINK", "MEDIA", "screen, print"), 0);
  EXPECT_EQ(check("LINK", "MEDIA", "screen, hand held"), kept_syntax);
  EXPECT_STREQ(message, "Spaces not allowed. \"hand held\" is invalid.");
  EXPECT_EQ(check("FRAMESET", "COLS", "20% * x2"), kept_syntax);
  EXPECT_STREQ(message, "Value x2 is invalid.");
  // Eight items or more keep the value word, except for COORDS.
  EXPECT_EQ(check("TD", "HEADERS", "a b c d e f g h"), 0);
  // The call succeeds, yet the word is still the starting value, so a caller cannot take success
  // as proof that a list was stored.
  EXPECT_EQ(word, unparsed);
}

TEST_F(HtmlValues, DefaultHtmlInstallsTheChecksOnce) {
  int installed = 0;
  // SetUp has already installed the HTML checks with kind 4. Loading kind 5 into the same dtd must
  // find the validator present and not take a second slot.
  ASSERT_EQ(d.default_html(5, nullptr), 0);
  for (dtd_attribute_validator slot : d.attribute_validator_slots())
    if (slot == &html_dtd::validate_value) ++installed;
  EXPECT_EQ(installed, 1);
  // A tag read through the element keeps a refused value as an error word.
  ASSERT_EQ(e.string_to_element("<FONT SIZE=9 COLOR=red>"), 0);
  char text[256] = "";
  ASSERT_GE(e.get_parameter(attribute_token("SIZE"), text, sizeof text), 0);
  EXPECT_NE(std::string(text).find("9"), std::string::npos);
  EXPECT_TRUE(e.data.flags & SGML_DATA_VALUE_FAILED);
}

TEST(HtmlDtdTables, NamesDescriptionsAndKindTests) {
  char buffer[256];
  EXPECT_EQ(html_dtd::get_token_name(0x20000001u, buffer), 0);
  EXPECT_STREQ(buffer, "/A");
  EXPECT_EQ(html_dtd::get_token_name(attribute_token("WIDTH"), buffer), 0);
  EXPECT_STREQ(buffer, "WIDTH");
  // A token without a name also empties the buffer, so the WIDTH left by the previous call cannot
  // be mistaken for an answer.
  EXPECT_EQ(html_dtd::get_token_name(0x50000001u, buffer), ERROR_EOD);
  EXPECT_STREQ(buffer, "");
  // The closing form has a name, /A, but no description of its own.
  EXPECT_EQ(html_dtd::get_token_description(0x20000001u, buffer), ERROR_EOD);
  EXPECT_EQ(html_dtd::get_token_description(0x10000001u, buffer), 0);
  EXPECT_STREQ(buffer, "A - HyperText Link (inline)");
  EXPECT_EQ(html_dtd::get_token_description(element_token("SMALL"), buffer), 0);
  // The comparison is exact, down to the two spaces before the kind. R has no kind in parentheses
  // at all.
  EXPECT_STREQ(buffer, "SMALL - Small Font Size  (inline)");
  EXPECT_EQ(html_dtd::get_token_description(element_token("H4"), buffer), 0);
  EXPECT_STREQ(buffer, "H4 - Heading Level 4 (block)");
  EXPECT_EQ(html_dtd::get_token_description(element_token("R"), buffer), 0);
  EXPECT_STREQ(buffer, "R - Revised Text");
  EXPECT_EQ(html_dtd::is_dtd_type_xhtml(2), 1);
  // The two tests differ for kind 48, which is lower case without being XHTML.
  EXPECT_EQ(html_dtd::is_dtd_type_xhtml(48), 0);
  EXPECT_EQ(html_dtd::is_dtd_type_lower_case(48), 1);
  EXPECT_EQ(html_dtd::is_dtd_type_lower_case(4), 0);
}

}  // namespace
