// SGML tag strings: element names and case, qualified names, attribute
// lists and look-ups, entities, text collection, tag removal and the writer.
#include "FrameWork/Support/strings/xstring_sgml_tag.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/strings/xstring_html.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

using namespace xString;

// A leading slash stays part of the name, so end tags can be told from start tags, while the slash
// that closes an empty element is dropped. The prefix goes unless keep_prefix is set. Blanks
// before and after the '<' are skipped.
TEST(SgmlTag, ElementNames) {
  struct Case {
    const char* tag;
    int keep_prefix;
    int result;
    const char* name;
  } cases[] = {
      {" < div class=x>", 0, 0, "div"},
      {"<x:p>", 0, 0, "p"},
      {"<x:p>", 1, 0, "x:p"},
      {"</x:p>", 0, 0, "/p"},
      {"<br/>", 0, 0, "br"},
      {"<!--comment-->", 0, 0, "!--"},
      {"plain text", 0, ERROR_EOD, ""},
      {"<blockquote>", 0, ERROR_OVERFLOW, "blockqu"},
  };
  for (const Case& c : cases) {
    // Eight bytes hold seven characters and the terminator, so "blockquote" comes back as
    // "blockqu" with ERROR_OVERFLOW. The buffer is left unset, so the "plain text" row also shows
    // that a failure still writes an empty string.
    char name[8];
    EXPECT_EQ(sgml_get_element(c.tag, name, sizeof name, c.keep_prefix), c.result) << c.tag;
    EXPECT_STREQ(name, c.name) << c.tag;
  }
}

// Upper is no promise that the whole text agrees: the first row has a lower-case td after its P
// elements and still answers upper. The third row, where the single name Td holds both cases,
// answers mixed. Names with a digit and comments give no answer, which leaves the last row
// unknown.
TEST(SgmlTag, ElementCase) {
  struct Case {
    const char* text;
    int answer;
  } cases[] = {
      {"<P>one</P><td>two</td>", SGML_GET_CASE_UPPER},
      {"<td>a</td>", SGML_GET_CASE_LOWER},
      {"<P>one<Td>two", SGML_GET_CASE_MIXED},
      {"no tags at all", SGML_GET_CASE_UNKNOWN},
      {"<h1>x</h1><!-- c -->", SGML_GET_CASE_UNKNOWN},  // digits do not count
  };
  for (const Case& c : cases) EXPECT_EQ(sgml_get_element_case(c.text), c.answer) << c.text;
}

TEST(SgmlTag, EmptyElementsAndQualifiedNames) {
  EXPECT_EQ(sgml_is_empty_element("<br/>"), 1);
  EXPECT_EQ(sgml_is_empty_element("<br />"), 1);
  EXPECT_EQ(sgml_is_empty_element("<br>"), 0);
  // A lone '>' has no character before it where the slash could stand, so the test for "/>" must
  // cope with a text this short.
  EXPECT_EQ(sgml_is_empty_element(">"), 0);

  char prefix[8], local[8];
  EXPECT_EQ(sgml_get_qname_parts("/xlink:href", prefix, local, sizeof prefix, sizeof local), 0);
  EXPECT_STREQ(prefix, "xlink");
  EXPECT_STREQ(local, "href");
  // A name without a colon is no failure: the whole name becomes the local part and the prefix is
  // emptied, but the result is 4, not 0. Callers that test only for 0 would miss this case.
  EXPECT_EQ(sgml_get_qname_parts("href", prefix, local, sizeof prefix, sizeof local), 4);
  EXPECT_STREQ(prefix, "");
  EXPECT_STREQ(local, "href");
  EXPECT_EQ(sgml_get_qname_parts("a:b:c", prefix, local, sizeof prefix, sizeof local), 0);  // the last ':'
  EXPECT_STREQ(prefix, "a:b");
  // Each part has room for seven characters. "longname" has eight, so the local part is cut to
  // "longnam"; as there is no prefix, the result is plain ERROR_OVERFLOW without a low bit.
  EXPECT_EQ(sgml_get_qname_parts("longname", prefix, local, sizeof prefix, sizeof local), ERROR_OVERFLOW);
  EXPECT_STREQ(local, "longnam");
  // With a prefix present the low bits tell which part was too long, 2 for the local name and 1
  // for the prefix.
  EXPECT_EQ(sgml_get_qname_parts("p:longname", prefix, local, sizeof prefix, sizeof local), ERROR_OVERFLOW | 2);
  // An over-long prefix is emptied and not cut, unlike a local name, and the local part is still
  // delivered.
  EXPECT_EQ(sgml_get_qname_parts("prefixes:a", prefix, local, sizeof prefix, sizeof local), ERROR_OVERFLOW | 1);
  EXPECT_STREQ(prefix, "");
  EXPECT_STREQ(local, "a");
}

// The result is the number of attributes or an error. Comments count as having none, a text
// without a tag gives ERROR_EOD, and the slash of an empty element does not become part of the
// last name.
TEST(SgmlTag, AttributeLists) {
  struct Case {
    const char* tag;
    int count;
    int result;
  } cases[] = {
      {"<a href=\"http://x/y\" target=_blank>", 0, 2},
      {"<input checked>", 0, 1},
      {"<input checked/>", 0, 1},
      {"<!-- a=b -->", 0, 0},
      {"  text", 0, ERROR_EOD},
      {"<p a='x' b=\"y\">", 3, ERROR_OVERFLOW},
      {"<p a='x'>", 3, 1},
  };
  for (const Case& c : cases) {
    // The parser takes writable text, which a string literal is not, so each row is copied first.
    std::string copy = c.tag;
    // A count of 0 states no limit, so the array has to be roomy by itself. With a count of 3, one
    // attribute is accepted but two overflow, so a caller must allow more entries than the
    // attributes plus one for the end.
    sgml_attrib_s attributes[48];
    EXPECT_EQ(sgml_get_attributes(copy.data(), attributes, c.count), c.result) << c.tag;
  }
  // Syntax errors carry a position in the low bits.
  for (const char* tag : {"<input checked name=\"n\">", "<a href=\"never closed>", "<input checked"}) {
    std::string copy = tag;
    sgml_attrib_s attributes[8];
    int result = sgml_get_attributes(copy.data(), attributes, 8);
    // The top byte holds the error code and the low 16 bits the position, so the two are masked
    // apart before they are compared. Comparing the whole result with ERROR_SYNTAX would fail. A
    // bare name is accepted as the last attribute, yet it is a syntax error when another attribute
    // follows it, as the first text shows.
    EXPECT_EQ(result & static_cast<int>(0xFF000000u), ERROR_SYNTAX) << tag;
    EXPECT_GT(result & 0xFFFF, 0) << tag;
  }
}

TEST(SgmlTag, AttributeLookUps) {
  // The bare flag stands last because a name without a value may not be followed by another
  // attribute. The order also fixes the indexes used below: href 0, target 1, xlink:title 2, id 3,
  // big 4, n 5, flag 6.
  char tag[] = "<a href=\"http://x/\" target=_top xlink:title='T 1' id=0x1F big=70000 n=-12 flag>";
  sgml_attrib_s attributes[48];
  ASSERT_EQ(sgml_get_attributes(tag, attributes, 0), 7);
  EXPECT_STREQ(attributes[1].value, "_top");
  // A null value marks an attribute written without "=", and a null name marks the end of the
  // list, here at entry 7 after seven attributes.
  EXPECT_EQ(attributes[6].value, nullptr);
  EXPECT_EQ(attributes[7].name, nullptr);

  // The third argument is the entry after which the search begins, so -1 starts at the first one,
  // and 0 passes over href and finds no other. Names are compared with their case. The last
  // argument lets "title" match behind a prefix, as in xlink:title.
  EXPECT_EQ(sgml_find_attribute(attributes, "href", -1, 0), 0);
  EXPECT_EQ(sgml_find_attribute(attributes, "HREF", -1, 0), ERROR_EOD);
  EXPECT_EQ(sgml_find_attribute(attributes, "href", 0, 0), ERROR_EOD);
  EXPECT_EQ(sgml_find_attribute(attributes, "title", -1, 0), ERROR_EOD);
  EXPECT_EQ(sgml_find_attribute(attributes, "title", -1, 1), 2);
  // Here the index is the first entry examined, not the one before it: 0 finds entry 0, and -1 is
  // out of range. Swapping the two conventions would skip or refuse an entry. Values are matched
  // as patterns, where "T ?" fits "T 1".
  EXPECT_EQ(sgml_find_attribute_by_value(attributes, "http*", 0), 0);
  EXPECT_EQ(sgml_find_attribute_by_value(attributes, "T ?", 1), 2);
  EXPECT_EQ(sgml_find_attribute_by_value(attributes, "http*", 1), ERROR_EOD);
  EXPECT_EQ(sgml_find_attribute_by_value(attributes, "x", -1), ERROR_RANGE);

  char value[4];
  // Four bytes hold three characters of "_top" and the terminator; the cut text is still delivered
  // with the error.
  EXPECT_EQ(sgml_get_attribute(attributes, "target", value, sizeof value), ERROR_OVERFLOW);
  EXPECT_STREQ(value, "_to");
  // An attribute without a value reads as an empty string and succeeds, so it differs from a
  // missing one, which gives ERROR_EOD. Read as a number, the same attribute is a syntax error.
  EXPECT_EQ(sgml_get_attribute(attributes, "flag", value, sizeof value), 0);
  EXPECT_STREQ(value, "");
  EXPECT_EQ(sgml_get_attribute(attributes, "none", value, sizeof value), ERROR_EOD);

  int n = 0;
  unsigned short u16 = 0;
  uint32_t u32 = 0;
  // The type of the target selects the number base. An int is read as signed decimal, the unsigned
  // types as hexadecimal with or without "0x". So "70000" means 0x70000, or 458752, which is too
  // big for 16 bits but fits 32.
  EXPECT_EQ(sgml_get_attribute(attributes, "n", &n), 0);
  EXPECT_EQ(n, -12);
  EXPECT_EQ(sgml_get_attribute(attributes, "id", &u16), 0);
  EXPECT_EQ(u16, 0x1F);
  EXPECT_EQ(sgml_get_attribute(attributes, "big", &u16), ERROR_OVERFLOW);  // hexadecimal 70000
  EXPECT_EQ(sgml_get_attribute(attributes, "big", &u32), 0);
  EXPECT_EQ(u32, 0x70000u);
  EXPECT_EQ(sgml_get_attribute(attributes, "flag", &n), ERROR_SYNTAX);
  EXPECT_EQ(sgml_get_attribute(attributes, "none", &u32), ERROR_EOD);
}

// The whole string must be one entity: a missing semicolon or a character after it is a syntax
// error. The largest value is 65535, the limit of one 16-bit unit, and an entity without digits
// counts as 0. Names outside the small known set, such as nbsp, fail too.
TEST(SgmlTag, CharacterEntities) {
  struct Case {
    const char* entity;
    int result;
    char16_t character;
  } cases[] = {
      {"&#x20AC;", 0, 8364}, {"&#X20ac;", 0, 8364}, {"&#8364;", 0, 8364}, {"&amp;", 0, 38},
      {"&lt;", 0, 60},       {"&gt;", 0, 62},       {"&#;", 0, 0},        {"&#65535;", 0, 65535},
      {"&nbsp;", ERROR_SYNTAX, '?'},   {"&#65536;", ERROR_SYNTAX, '?'}, {"&#8364", ERROR_SYNTAX, '?'},
      {"&#1234567;", ERROR_SYNTAX, '?'}, {"&#x12345;", ERROR_SYNTAX, '?'}, {"&amp;x", ERROR_SYNTAX, '?'},
  };
  for (const Case& c : cases) {
    // Starting from 0 shows that the failing rows really store '?', so a caller that ignores the
    // result still gets a printable character.
    char16_t character = 0;
    EXPECT_EQ(sgml_char_entity_to_value(c.entity, &character), c.result) << c.entity;
    EXPECT_EQ(character, c.character) << c.entity;
  }
}

namespace {

// A scanner over a text in SGML mode, with a white-space buffer.
struct sgml_scanner {
  std::string data;
  char word[256];
  char space[64];
  next_word_s cursor{};
  // The cursor points into this object's own members. A copied scanner would keep pointing at the
  // buffers of the first one, so a scanner is built where it is used and stays there. Fields not
  // set here start at zero through the cursor's initializer.
  explicit sgml_scanner(const char* text) : data(text) {
    cursor.data = data.data();
    cursor.word = word;
    cursor.word_size = sizeof word;
    cursor.space = space;
    cursor.space_size = sizeof space;
    cursor.flags = NW_OPTION_SGML;
  }
};

}  // namespace

// Text is collected up to the next tag. Without SGML_CT_RAW_SPACE, runs of blanks shrink to one
// and the ends are trimmed. Translated entities become single bytes, or UTF-8 when asked: 128
// gives the byte 80 in the first form and the three bytes of the euro sign in the second. Entities
// that cannot be translated stay as written and are counted in bad, which is why the row with 129
// and nbsp reports 2.
TEST(SgmlTag, CollectText) {
  struct Case {
    const char* text;
    int flags;
    const char* collected;
    int bad;
  } cases[] = {
      {"a &#160; b<p>", SGML_CT_TRANSLATE_ENTITIES | SGML_CT_TRANSLATE_TO_UTF, "a \xC2\xA0 b", 0},
      {"  one   two <b>x", 0, "one two", 0},
      {"  one   two <b>x", SGML_CT_RAW_SPACE, "  one   two ", 0},
      {"x &#233; &#128;", SGML_CT_TRANSLATE_ENTITIES, "x \xE9 \x80", 0},
      {"x &#128;", SGML_CT_TRANSLATE_ENTITIES | SGML_CT_TRANSLATE_TO_UTF, "x \xE2\x82\xAC", 0},
      {"x &#129; &nbsp; &lt;", SGML_CT_TRANSLATE_ENTITIES | SGML_CT_TRANSLATE_TO_UTF, "x &#129; &nbsp; <", 2},
      {"x &lt;", 0, "x &lt;", 0},
  };
  for (const Case& c : cases) {
    sgml_scanner scanner(c.text);
    char text[64];
    // A start value of -1 shows that the count is written even when it is 0.
    int bad = -1;
    int result = sgml_collect_text(&scanner.cursor, text, sizeof text, c.flags, &bad);
    EXPECT_EQ(result, static_cast<int>(std::strlen(c.collected))) << c.text;
    EXPECT_STREQ(text, c.collected) << c.text;
    EXPECT_EQ(bad, c.bad) << c.text;
  }
  sgml_scanner scanner("abcdef ghi");
  char small[5];
  // "abcdef" alone needs seven bytes, so five overflow. A null pointer for the count of bad
  // entities is accepted.
  EXPECT_EQ(sgml_collect_text(&scanner.cursor, small, sizeof small, 0, nullptr), ERROR_OVERFLOW);

  box_counter boxes;
  sgml_scanner same("abc");
  // The output may not be the cursor's own word buffer, which the scanner needs for itself. The
  // call is refused and raises exactly one box; the counter is set up first so that it sees it.
  EXPECT_EQ(sgml_collect_text(&same.cursor, same.word, sizeof same.word, 0, nullptr), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
}

// The document form reads across lines (joined by CRs, which are white space).
TEST(SgmlTag, CollectTextFromDocument) {
  mapped_data md;
  ASSERT_EQ(md.map_new(0, 0, 0), 0);
  ASSERT_EQ(md.insert_line(0, "first &amp;"), 0);
  ASSERT_EQ(md.insert_line(1, "second<p>third"), 0);
  std::vector<char> data(NW_ITEM_DATA_SIZE);
  char word[256];
  next_item_s cursor{};
  cursor.data = data.data();
  cursor.word = word;
  cursor.word_size = sizeof word;
  cursor.flags = NW_OPTION_SGML;
  cursor.document = &md;
  // The first line must already be in the data buffer when collecting starts; the next one is
  // fetched through cursor.document.
  ASSERT_EQ(md.read_line(0, data.data(), nullptr, nullptr), 0);
  char text[64];
  // The CR between the lines counts as one blank, so the text is "first", "&" and "second" with
  // two blanks: 5 + 1 + 1 + 1 + 6 = 14.
  EXPECT_EQ(sgml_collect_text(&cursor, text, sizeof text, SGML_CT_TRANSLATE_ENTITIES, nullptr), 14);
  EXPECT_STREQ(text, "first & second");
}

TEST(SgmlTag, RemoveTags) {
  char result[64];
  // Only the tags go; entities are left as they are, unlike in the collecting functions with
  // translation on.
  EXPECT_EQ(sgml_remove_tags("<p>Hello <b>big</b> &amp; bold</p>", result, sizeof result), 0);
  EXPECT_STREQ(result, "Hello big &amp; bold");
  char small[8];
  EXPECT_EQ(sgml_remove_tags("<p>Hello world</p>", small, sizeof small), ERROR_OVERFLOW);
  // Seven characters would fit, but "world" is left out whole and not cut to its first letter.
  EXPECT_STREQ(small, "Hello ");
}

TEST(SgmlTag, Writer) {
  sgml_writer_s writer{};
  char tag[128];
  // The slash of an end tag is part of the name passed in, the same form sgml_get_element returns.
  sgml_reset(&writer, "/references");
  EXPECT_EQ(sgml_create_tag(&writer, tag, sizeof tag), 0);
  EXPECT_STREQ(tag, "</references>");

  sgml_reset(&writer, "br");
  // The flag is set after the reset and holds for this element only: the p element further down,
  // made after another reset, closes without a slash.
  writer.empty = 1;
  EXPECT_EQ(sgml_create_tag(&writer, tag, sizeof tag), 0);
  EXPECT_STREQ(tag, "<br/>");

  sgml_reset(&writer, "p");
  EXPECT_EQ(sgml_add_attribute(&writer, "title", "say \"hi\" & go"), 0);
  // A number has to be turned into text that lives until the tag is built, and without a pool
  // there is no place for it. The refused attribute does not appear in the tag below.
  EXPECT_EQ(sgml_add_attribute(&writer, "n", 5), ERROR_CONTEXT);  // numbers need a pool
  // This setting puts the element and attribute names in upper case, STYLE included, but leaves
  // values and the property names inside the style as given.
  writer.name_case = 2;
  writer.style[0][0] = "Color";
  writer.style[0][1] = "red";
  writer.style[1][0] = "margin";
  writer.style[1][1] = "0";
  EXPECT_EQ(sgml_create_tag(&writer, tag, sizeof tag), 0);
  // Quotes and ampersands in a value are written as entities, since a bare quote would end the
  // value early. The style pairs are joined into one attribute after the added ones.
  EXPECT_STREQ(tag, "<P TITLE=\"say &quot;hi&quot; &amp; go\" STYLE=\"Color: red; margin: 0\">");
  // Clearing the first property name empties the style list, so no style is written from here on.
  writer.style[0][0] = nullptr;

  char small[12];
  EXPECT_EQ(sgml_create_tag(&writer, small, sizeof small), ERROR_OVERFLOW);
}

TEST(SgmlTag, WriterWithPool) {
  sgml_writer_s writer{};
  char pool[64];
  writer.pool = pool;
  writer.pool_size = sizeof pool;
  char element[] = "item";
  // With a pool the name is copied at the reset, so the caller may change or drop its buffer
  // before the tag is created. Without this copy the tag would read "Xtem".
  sgml_reset(&writer, element);
  element[0] = 'X';  // the pool keeps its own copy
  // The writer's prefix applies to the element alone. An attribute gets one only through its own
  // argument, as word does with "x".
  writer.prefix = "ns";
  EXPECT_EQ(sgml_add_attribute(&writer, "id", 42), 0);
  // Unsigned numbers are written in hexadecimal at the full width of their type, four digits for
  // 16 bits and eight for 32, while an int is written in decimal.
  EXPECT_EQ(sgml_add_attribute(&writer, "mask", static_cast<unsigned short>(0x1F)), 0);
  EXPECT_EQ(sgml_add_attribute(&writer, "word", 0xABCDu, "x"), 0);
  // The number is in hundredths of the unit, so 1200 becomes "12pt". A keyword value has no such
  // text form and is not added.
  EXPECT_EQ(sgml_add_attribute_as_pvalue(&writer, "size", PT_PT | 1200), 0);
  EXPECT_EQ(sgml_add_attribute_as_pvalue(&writer, "bad", PT_KEYWORD | 1), ERROR_FUNCTION_NOT_SUPPORTED);
  char tag[128];
  EXPECT_EQ(sgml_create_tag(&writer, tag, sizeof tag), 0);
  EXPECT_STREQ(tag, "<ns:item id=\"42\" mask=\"0x001f\" x:word=\"0x0000abcd\" size=\"12pt\">");

  // The pool runs out: the attribute is not counted.
  EXPECT_EQ(sgml_add_attribute(&writer, "long", "a value longer than the rest of the pool"), ERROR_OVERFLOW);
  // The four are id, mask, word and size; neither the refused keyword nor the value that
  // overflowed the pool is included.
  EXPECT_EQ(writer.count, 4);

  sgml_reset(&writer, "e");
  writer.hex_plain = 1;
  // A capacity of 2 takes one attribute and refuses the second. The refusal also sets the overflow
  // flag, which lets a caller add a whole series and check once at the end.
  writer.capacity = 2;
  EXPECT_EQ(sgml_add_attribute(&writer, "m", static_cast<unsigned short>(0x1F)), 0);
  EXPECT_EQ(sgml_add_attribute(&writer, "k", "v"), ERROR_OVERFLOW);
  EXPECT_EQ(writer.overflow, 1);
  writer.prefix = nullptr;
  // The earlier overflow does not stop the tag from being built: it holds the attributes that were
  // accepted. hex_plain drops both "0x" and the leading zeros.
  EXPECT_EQ(sgml_create_tag(&writer, tag, sizeof tag), 0);
  EXPECT_STREQ(tag, "<e m=\"1f\">");
}
