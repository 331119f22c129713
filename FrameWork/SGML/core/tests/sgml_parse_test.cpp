// The tokenizer walked over small documents: the items and result bits of
// the edge cases, the element each tag fills, the losslessness of the walk
// (also with tiny item buffers), ranges, modes and refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// A copy of the parser's public item fields after one next_item call, taken because the next call
// overwrites them. The end position is one past the item's last character, so it equals the start
// of the item that follows.
struct item_s {
  int type;
  std::string text;
  uint32_t result;
  int sx, sy, ex, ey;
};

// Holds one DTD, one element and one parser wired together: the element points at the DTD, the
// parser at the element. A tag read by p therefore shows up in e.data, and modes set on p stay on
// until a test sets them again. The members are declared in dependency order, so they are
// destroyed parser first and DTD last.
class Tokenizer : public ::testing::Test {
 protected:
  void SetUp() override { load(4); }
  // Swaps the DTD under the same element and parser. The old tables go before class_init and
  // default_html build the new ones. Tests look their tokens up again after calling it, so that
  // they compare with the tables now in use. An ASSERT that fails here leaves this helper only; a
  // test body that called it goes on.
  void load(uint32_t kind) {
    d.release_tables();
    ASSERT_EQ(d.class_init(), 0);
    ASSERT_EQ(d.default_html(kind, nullptr), 0);
    ASSERT_EQ(e.set_dtd(&d), 0);
    p.set_sgml_element_class(&e);
  }
  // Every item of the text, read with a buffer of `size` bytes.
  std::vector<item_s> walk(const char* text, int size = 4096) {
    std::vector<item_s> items;
    EXPECT_EQ(p.set_string(text), 0);
    // Bytes past the buffer's size stay untouched.
    std::vector<char> buffer(static_cast<size_t>(size) + 32, '~');
    // The bound turns a walk that stops advancing into a finite run whose item list then fails the
    // caller's checks, where a plain endless loop would hang the test.
    for (int guard = 0; guard < 100000; ++guard) {
      const int rc = p.next_item(buffer.data(), size);
      // Checked before the end of data is handled, so the call that returns ERROR_EOD is held to
      // the buffer size too.
      EXPECT_EQ(std::string(buffer.data() + size, 32), std::string(32, '~')) << text;
      if (rc == ERROR_EOD) break;
      EXPECT_EQ(rc, 0) << text;
      if (rc != 0) break;
      // The text is cut by item_length and not by the closing 0, so a wrong length from the parser
      // shows up as a wrong text.
      items.push_back({p.item_type, std::string(buffer.data(), static_cast<size_t>(p.item_length)), p.item_result,
                       p.item_start_x, p.item_start_y, p.item_end_x, p.item_end_y});
    }
    return items;
  }
  // Puts the pieces back together; compared with as_read, it shows whether the walk lost or
  // repeated a character.
  static std::string joined(const std::vector<item_s>& items) {
    std::string all;
    for (const item_s& i : items) all += i.text;
    return all;
  }
  // The document as the tokenizer gives it: each line end as one CR.
  static std::string as_read(const std::string& text) {
    std::string out;
    // In "a\r\nb" the CR at index 1 is skipped because an LF follows, then the LF is written as
    // CR, giving "a\rb". A CR with no LF after it is copied as it stands.
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      out.push_back(text[i] == '\n' ? '\r' : text[i]);
    }
    return out;
  }
  dtd d;
  sgml_element e;
  sgml_parse p;
};

// One line per item: type, text and the result bits it must have.
struct expected_item {
  // The bits are a minimum and not the exact result: further bits in the item's result do not fail
  // a row. A value of 0 has its own meaning, that no bit of SPI_RC_ERROR_MASK may be set.
  int type;
  const char* text;
  uint32_t bits;
};

// One row of the table: the two modes to set on the parser, the text to read and the full list of
// items it must give, in order.
struct walk_case {
  const char* name;
  int comment_mode;
  int text_only;
  const char* text;
  std::vector<expected_item> items;
};

// Runs all rows through the one parser of the fixture, so a row also shows that the text and modes
// of the row before it leave nothing behind.
TEST_F(Tokenizer, ItemsOfTheEdgeCases) {
  // Many rows fix where reading resumes after something left open. A tag keeps only its name, so
  // "<p <b>" gives "<p", " " and "<b>". An open comment in mode 0 stops before the next "<" or
  // just after a ">", in mode 2 it takes the rest without an error, and in mode 3 only "<!--" is
  // the tag and the rest is read as text.
  const walk_case cases[] = {
      {"entity between words", 0, 0, "a&amp;b c",
       {{SPI_TYPE_TEXT, "a", SPI_RC_BREAK_CHAR}, {SPI_TYPE_CHAR, "&amp;", 0}, {SPI_TYPE_TEXT, "b", 0},
        {SPI_TYPE_SPACE, " ", 0}, {SPI_TYPE_TEXT, "c", 0}}},
      {"entity without ;", 0, 0, "&x y", {{SPI_TYPE_CHAR, "&x", SPI_RC_ENTITY_ERROR}, {SPI_TYPE_SPACE, " ", 0},
                                           {SPI_TYPE_TEXT, "y", 0}}},
      {"entity at the end", 0, 0, "&amp", {{SPI_TYPE_CHAR, "&amp", 0}}},
      {"entity before a tag", 0, 0, "&x<b>", {{SPI_TYPE_CHAR, "&x", SPI_RC_ENTITY_ERROR | SPI_RC_BREAK_ELEMENT},
                                              {SPI_TYPE_TAG, "<b>", 0}}},
      {"unclosed tag", 0, 0, "<p <b>",
       {{SPI_TYPE_TAG, "<p", SPI_RC_NO_CLOSE_ERROR}, {SPI_TYPE_SPACE, " ", 0}, {SPI_TYPE_TAG, "<b>", 0}}},
      {"quotes hide > and space", 0, 0, "<img src='a b>c'>x", {{SPI_TYPE_TAG, "<img src='a b>c'>", 0},
                                                               {SPI_TYPE_TEXT, "x", 0}}},
      {"tag over two lines", 0, 0, "<a\nhref=x>", {{SPI_TYPE_TAG, "<a\rhref=x>", 0}}},
      {"text breaks at <", 0, 0, "ab<i>c</i>", {{SPI_TYPE_TEXT, "ab", SPI_RC_BREAK_ELEMENT}, {SPI_TYPE_TAG, "<i>", 0},
                                                {SPI_TYPE_TEXT, "c", SPI_RC_BREAK_ELEMENT}, {SPI_TYPE_TAG, "</i>", 0}}},
      {"space runs over lines", 0, 0, "a \r\n\tb", {{SPI_TYPE_TEXT, "a", 0}, {SPI_TYPE_SPACE, " \r\t", 0},
                                                    {SPI_TYPE_TEXT, "b", 0}}},
      {"tag cut by the end", 0, 0, "x<p class=\"a", {{SPI_TYPE_TEXT, "x", SPI_RC_BREAK_ELEMENT},
                                                      {SPI_TYPE_TAG, "<p", SPI_RC_NO_CLOSE_ERROR},
                                                      {SPI_TYPE_SPACE, " ", 0}, {SPI_TYPE_TEXT, "class=\"a", 0}}},
      {"< at the end", 0, 0, "a<", {{SPI_TYPE_TEXT, "a", SPI_RC_BREAK_ELEMENT},
                                    {SPI_TYPE_TAG, "<", SPI_RC_NO_CLOSE_ERROR | SPI_RC_TAG_ERROR}}},
      {"bad name character", 0, 0, "<p\x01>", {{SPI_TYPE_TAG, "<p", SPI_RC_ELEMENT_ERROR | SPI_RC_NO_CLOSE_ERROR},
                                               {SPI_TYPE_TEXT, "\x01>", 0}}},
      {"short declarations", 0, 0, "<!><?><!x>", {{SPI_TYPE_TAG, "<!>", 0}, {SPI_TYPE_TAG, "<?>", 0},
                                                  {SPI_TYPE_TAG, "<!x>", 0}}},
      {"comment mode 0", 0, 0, "<!-- a <b> -->z", {{SPI_TYPE_TAG, "<!-- a <b> -->", 0}, {SPI_TYPE_TEXT, "z", 0}}},
      {"unclosed comment resumes at <", 0, 0, "<!-- x <b>y",
       {{SPI_TYPE_TAG, "<!-- x ", SPI_RC_NO_CLOSE_ERROR}, {SPI_TYPE_TAG, "<b>", 0}, {SPI_TYPE_TEXT, "y", 0}}},
      {"unclosed comment resumes after >", 0, 0, "<!-- x > y",
       {{SPI_TYPE_TAG, "<!-- x >", SPI_RC_NO_CLOSE_ERROR}, {SPI_TYPE_SPACE, " ", 0}, {SPI_TYPE_TEXT, "y", 0}}},
      {"short comment", 0, 0, "<!---->x<!-->", {{SPI_TYPE_TAG, "<!---->", 0}, {SPI_TYPE_TEXT, "x", SPI_RC_BREAK_ELEMENT},
                                                 {SPI_TYPE_TAG, "<!-->", 0}}},
      {"comment mode 2 unclosed is quiet", 2, 0, "<!-- a: b", {{SPI_TYPE_TAG, "<!-- a: b", 0}}},
      {"comment mode 3 unclosed", 3, 0, "<!-- a=1",
       {{SPI_TYPE_TAG, "<!--", SPI_RC_NO_CLOSE_ERROR}, {SPI_TYPE_SPACE, " ", 0}, {SPI_TYPE_TEXT, "a=1", 0}}},
      {"CDATA", 0, 0, "<![CDATA[a<b]]>c", {{SPI_TYPE_TAG, "<![CDATA[a<b]]>", 0}, {SPI_TYPE_TEXT, "c", 0}}},
      {"unclosed CDATA", 0, 0, "<![CDATA[a", {{SPI_TYPE_TAG, "<![CDATA[a", SPI_RC_NO_CLOSE_ERROR}}},
      {"XML declaration", 0, 0, "<?xml version='1.0'?>\n<a>",
       {{SPI_TYPE_TAG, "<?xml version='1.0'?>", 0}, {SPI_TYPE_SPACE, "\r", 0}, {SPI_TYPE_TAG, "<a>", 0}}},
      {"XML declaration cut by the end", 0, 0, "<?xml version='1.0'",
       {{SPI_TYPE_TAG, "<?xml", SPI_RC_NO_CLOSE_ERROR | SPI_RC_TAG_ERROR}, {SPI_TYPE_SPACE, " ", 0},
        {SPI_TYPE_TEXT, "version='1.0'", 0}}},
      {"keyword cut by the end", 0, 0, "<!DOC", {{SPI_TYPE_TAG, "<!DOC", SPI_RC_NO_CLOSE_ERROR | SPI_RC_TAG_ERROR}}},
      {"DOCTYPE", 0, 0, "<!DOCTYPE html>\n", {{SPI_TYPE_TAG, "<!DOCTYPE html>", 0}, {SPI_TYPE_SPACE, "\r", 0}}},
      {"server script", 0, 0, "<%= x %>y", {{SPI_TYPE_TAG, "<%= x %>", 0}, {SPI_TYPE_TEXT, "y", 0}}},
      {"unclosed server script", 0, 0, "<% x <b>", {{SPI_TYPE_TAG, "<% x ", SPI_RC_NO_CLOSE_ERROR},
                                                   {SPI_TYPE_TAG, "<b>", 0}}},
      {"PHP", 0, 0, "<?php echo 1; ?>z", {{SPI_TYPE_TAG, "<?php echo 1; ?>", 0}, {SPI_TYPE_TEXT, "z", 0}}},
      {"text only", 0, 1, "a<b>&amp; c", {{SPI_TYPE_TEXT, "a<b>&amp;", 0}, {SPI_TYPE_SPACE, " ", 0},
                                          {SPI_TYPE_TEXT, "c", 0}}},
  };
  for (const walk_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both modes are set for every row, also when they are 0, since p keeps the values of the
    // previous row.
    ASSERT_EQ(p.set_comment_mode(c.comment_mode), 0);
    p.set_text_only(c.text_only);
    const std::vector<item_s> items = walk(c.text);
    // Fatal on purpose: the loop below indexes both lists by the same i and would run past the
    // shorter one.
    ASSERT_EQ(items.size(), c.items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].type, c.items[i].type) << i;
      EXPECT_EQ(items[i].text, c.items[i].text) << i;
      // Masking with the expected bits first makes this a test that all of them are present,
      // whatever else is set. The whole result is printed in hex when it fails.
      EXPECT_EQ(items[i].result & c.items[i].bits, c.items[i].bits) << i << ": " << std::hex << items[i].result;
      if (!c.items[i].bits) {
        EXPECT_EQ(items[i].result & SPI_RC_ERROR_MASK, 0u) << i << ": " << std::hex << items[i].result;
      }
    }
  }
}

// What the bound element holds after each kind of tag.
TEST_F(Tokenizer, TagsFillTheElement) {
  // Large enough for all the tags below, so no item is cut and each next_item call reads one whole
  // tag.
  char buffer[4096];
  uint32_t br = 0, p_token = 0, img = 0, src = 0;
  d.element_to_token("BR", &br);
  d.element_to_token("P", &p_token);
  d.element_to_token("IMG", &img);
  d.attribute_to_token("SRC", &src);

  load(48);  // HTML 5 allows the empty-element mark
  // Asked for again because load has just rebuilt the DTD's tables.
  d.element_to_token("BR", &br);
  ASSERT_EQ(p.set_string("<br/><br />"), 0);
  ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0);
  EXPECT_EQ(e.data.element, br);
  ASSERT_EQ(e.data.parameter_count, 1);
  // The "/" is kept as a parameter of its own, so a tag without attributes still counts one. Code
  // that walks the parameters has to expect this marker among them.
  EXPECT_EQ(uint32_t{e.data.parameters[0].token}, SGML_EMPTY_TAG_MARKER);
  EXPECT_EQ(uint32_t{e.data.parameters[0].flags}, SGML_PARAM_NO_SPACE_BEFORE_SLASH);
  EXPECT_TRUE(e.data.flags & SGML_DATA_EMPTY_TAG);
  ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0);
  ASSERT_EQ(e.data.parameter_count, 1);
  // In "<br />" a blank stands before the slash, so the flag that "<br/>" carried is absent and
  // nothing else is set.
  EXPECT_EQ(uint32_t{e.data.parameters[0].flags}, 0u);
  // "<br/>" fills columns 0 to 4, so the second tag starts at 5; "<br />" has six characters, so
  // its end is 5 + 6 = 11, one past the ">".
  EXPECT_EQ(e.start_column, 5);
  EXPECT_EQ(e.end_column, 11);

  load(4);  // HTML 4.01: the mark is XML syntax in a non-XML document
  ASSERT_EQ(p.set_string("<br/>"), 0);
  ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0);
  EXPECT_TRUE(p.item_result & SPI_RC_TAG_ERROR);
  // The same text gave the no-space flag alone under kind 48. Here the two lowest bits are set
  // with it, so the marker itself carries the complaint as well as the item's result.
  EXPECT_EQ(uint32_t{e.data.parameters[0].flags}, 0x3u | SGML_PARAM_NO_SPACE_BEFORE_SLASH);

  d.element_to_token("P", &p_token);
  ASSERT_EQ(p.set_string("</p>"), 0);
  ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0);
  // A closing tag has the token of its start tag with the top four bits exchanged: the mask keeps
  // the lower 28 bits and TOKEN_KIND_CLOSING supplies the rest.
  EXPECT_EQ(e.data.element, (p_token & 0x0FFFFFFFu) | TOKEN_KIND_CLOSING);

  d.element_to_token("IMG", &img);
  d.attribute_to_token("SRC", &src);
  ASSERT_EQ(p.set_string("<img src='a b>c'>"), 0);
  ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0);
  EXPECT_EQ(e.data.element, img);
  ASSERT_EQ(e.data.parameter_count, 1);
  EXPECT_EQ(uint32_t{e.data.parameters[0].token}, src);
  EXPECT_TRUE(uint32_t{e.data.parameters[0].flags} & SGML_PARAM_QUOTED);
  // The parameter holds a reference that the element resolves to text. The quotes are gone from
  // the value, while the blank and the ">" they protected are still in it.
  EXPECT_STREQ(e.get_string_pointer(e.data.parameters[0].value), "a b>c");

  // Unknown element and attribute keep their names on the heap.
  ASSERT_EQ(p.set_string("<blinky data-x=1>"), 0);
  ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0);
  EXPECT_TRUE(p.item_result & SPI_RC_ELEMENT_ERROR);
  EXPECT_TRUE(p.item_result & SPI_RC_ERROR_ELEMENT_NOT_IN_DTD);
  EXPECT_TRUE(p.item_result & SPI_RC_ATTRIBUTE_ERROR);
  // The field that holds a DTD token for a known tag holds a reference to the name's text here, so
  // a reader must know which of the two it has before using it.
  EXPECT_STREQ(e.get_string_pointer(e.data.element), "blinky");
  ASSERT_EQ(e.data.parameter_count, 1);
  EXPECT_STREQ(e.get_string_pointer(e.data.parameters[0].token), "data-x");
  // For an attribute this flag tells that the token field refers to a name's text and not to a DTD
  // attribute.
  EXPECT_TRUE(uint32_t{e.data.parameters[0].flags} & SGML_PARAM_UNKNOWN_NAME);

  // An unknown prefix is kept as the element's namespace text.
  ASSERT_EQ(p.set_string("</x:p>"), 0);
  ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0);
  // The unknown prefix does not keep the name behind it from being found: "p" still gives the
  // closing token of P, and only the "x" is reported.
  EXPECT_EQ(e.data.element, (p_token & 0x0FFFFFFFu) | TOKEN_KIND_CLOSING);
  EXPECT_STREQ(e.get_string_pointer(e.data.name_space), "x");
  EXPECT_TRUE(p.item_result & SPI_RC_ELEMENT_NAMESPACE_ERROR);
}

// Checks how the content of declarations and comments is split into parameter slots, which for
// comments depends on the comment mode.
TEST_F(Tokenizer, DeclarationsAndCommentsFillTheElement) {
  char buffer[4096];
  struct slot_case {
    int mode;
    const char* text;
    uint32_t token;
    // An empty name stands for a slot whose token repeats the element's own token, as with "html"
    // in a DOCTYPE; such a slot carries the content as one value.
    std::vector<std::pair<std::string, std::string>> slots;  // name ("" for a token slot) and value
  };
  // Mode 0 gives a comment no slots, mode 1 one name and value, mode 2 pairs split at ";", and
  // mode 3 pairs written with "=". In mode 2 quotes join 'a;b' into one value after "Note:", but
  // after "Field:" the ";" still splits, so the value is "'a" and the remaining "b'" makes no
  // slot. Names in modes 1 and 2 keep their colon.
  const slot_case cases[] = {
      {0, "<!DOCTYPE html>", TOKEN_MARKUP_DOCTYPE, {{"", "html"}}},
      {0, "<!doctype html>", TOKEN_MARKUP_DOCTYPE, {{"", "html"}}},
      {0, "<!DOCTYPE>", TOKEN_MARKUP_DOCTYPE, {{"", ""}}},
      {0, "<!ENTITY x \"y\">", TOKEN_MARKUP_ENTITY, {{"", "x \"y\""}}},
      {0, "<![CDATA[a<b]]>", TOKEN_MARKUP_CDATA, {{"", "a<b"}}},
      {0, "<!-- x -->", TOKEN_MARKUP_COMMENT, {}},
      {1, "<!-- Field: a value -->", TOKEN_MARKUP_COMMENT, {{"Field:", "a value"}}},
      {2, "<!-- Note: Page; Name: 'a;b' -->", TOKEN_MARKUP_COMMENT, {{"Note:", "Page"}, {"Name:", "a;b"}}},
      // A field comment's quotes are plain characters.
      {2, "<!-- Field: Page; Name: 'a;b' -->", TOKEN_MARKUP_COMMENT,
       {{"Field:", "Page"}, {"Name:", "'a"}}},
      {2, "<!-- Field: Set; Name: \"x\"; Value: it's -->", TOKEN_MARKUP_COMMENT,
       {{"Field:", "Set"}, {"Name:", "\"x\""}, {"Value:", "it's"}}},
      {3, "<!-- a=1 b='x y' -->", TOKEN_MARKUP_COMMENT, {{"a", "1"}, {"b", "x y"}}},
      {0, "<%= x %>", TOKEN_MARKUP_SERVER_SCRIPT, {}},
      {0, "<?php echo 1; ?>", TOKEN_MARKUP_PHP, {}},
  };
  for (const slot_case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(p.set_comment_mode(c.mode), 0);
    ASSERT_EQ(p.set_string(c.text), 0);
    ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0);
    EXPECT_EQ(p.item_result & SPI_RC_ERROR_MASK, 0u);
    EXPECT_EQ(e.data.element, c.token);
    // Fatal, and exact: the loop reads as many parameters as the row lists slots, and text left
    // over, such as the "b'" above, must not add one.
    ASSERT_EQ(e.data.parameter_count, c.slots.size());
    for (size_t i = 0; i < c.slots.size(); ++i) {
      const sgml_parameter_s& s = e.data.parameters[i];
      if (c.slots[i].first.empty())
        EXPECT_EQ(s.token, c.token);
      else
        EXPECT_STREQ(e.get_string_pointer(s.token), c.slots[i].first.c_str());
      // Values are compared without their outer quotes where the mode treats quotes as such, and
      // with them where it does not.
      EXPECT_STREQ(e.get_string_pointer(s.value), c.slots[i].second.c_str());
    }
  }
  // The XML declaration's pseudo-attributes.
  ASSERT_EQ(p.set_comment_mode(0), 0);
  ASSERT_EQ(p.set_string("<?xml version='1.0' encoding=\"utf-8\"?>"), 0);
  ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0);
  EXPECT_EQ(e.data.element, TOKEN_MARKUP_XML);
  // The two slots come in the order they are written in the declaration.
  ASSERT_EQ(e.data.parameter_count, 2);
  EXPECT_EQ(uint32_t{e.data.parameters[0].token}, TOKEN_XML_VERSION);
  EXPECT_EQ(uint32_t{e.data.parameters[1].token}, TOKEN_XML_ENCODING);

  // Mode 2 stops adding pairs after 48.
  std::string many = "<!--";
  // Writes k0 to k49, two pairs more than are kept.
  for (int i = 0; i < 50; ++i) many += " k" + std::to_string(i) + ": v;";
  many += " -->";
  ASSERT_EQ(p.set_comment_mode(2), 0);
  ASSERT_EQ(p.set_string(many.c_str()), 0);
  ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0);
  // Too many pairs do not fail the call: next_item returned 0, the first 48 slots stand, and the
  // result bit tells that some were left out.
  EXPECT_EQ(e.data.parameter_count, 48);
  EXPECT_TRUE(p.item_result & SPI_RC_TO_MANY_PARAMETERS);
}

// Element and attribute names with and without prefixes, known and
// unknown, reach the error list and the heap whole.
TEST_F(Tokenizer, NamesInTheErrorList) {
  // One tag under a given DTD kind with the complete list of messages it must leave, in the order
  // they are reported.
  struct name_case {
    uint32_t kind;
    const char* text;
    const char* element_text;  // the element kept on the heap, or null
    std::vector<std::string> errors;
  };
  // Prefix and name are judged apart. "</x:p>" has two messages about "x" and none about "p", as P
  // is known. With "<svg:rect/>" both parts are unknown: the messages about the name show
  // "svg:rect" in full, while the element keeps just "rect". Known attributes such as ALIGN add no
  // message.
  const name_case cases[] = {
      {4, "<blinky data-x=1>", "blinky",
       {"Error in tag structure: blinky", "Unknown element or syntax error in element: blinky",
        "Element not in specified DTD: blinky", "Unknown attribute: data-x"}},
      {4, "</x:p>", nullptr, {"Error in tag structure: x", "Unknown namespace or syntax error in element: x"}},
      {4, "<x:p y:q=1>", nullptr,
       {"Error in tag structure: x", "Unknown namespace or syntax error in element: x", "Error in tag structure: y",
        "Unknown attribute namespace or syntax error in attribute: y", "Unknown attribute: y:q"}},
      {4, "<p 9bad=1 ALIGN=left>", nullptr, {"Unknown attribute: 9bad"}},
      {4, "<averyveryverylongprefix:p anotherverylongprefix:q=1>", nullptr,
       {"Error in tag structure: averyveryverylongprefix",
        "Unknown namespace or syntax error in element: averyveryverylongprefix",
        "Error in tag structure: anotherverylongprefix",
        "Unknown attribute namespace or syntax error in attribute: anotherverylongprefix",
        "Unknown attribute: anotherverylongprefix:q"}},
      {48, "<svg:rect/>", "rect",
       {"Error in tag structure: svg", "Unknown namespace or syntax error in element: svg",
        "Error in tag structure: svg:rect", "Unknown element or syntax error in element: svg:rect",
        "Element not in specified DTD: svg:rect"}},
      {48, "</y:td>", nullptr, {"Error in tag structure: y", "Unknown namespace or syntax error in element: y"}},
      {4, "<?xml version='1.0' encoding='utf-8' other='x'?>", nullptr, {"Unknown attribute: other"}},
  };
  char buffer[4096];
  for (const name_case& c : cases) {
    SCOPED_TRACE(c.text);
    load(c.kind);
    e.enable_error_reporting();
    ASSERT_EQ(p.set_string(c.text), 0);
    ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0);
    // Each text is a single tag, so the whole of it must come back in one item, errors or not.
    EXPECT_STREQ(buffer, c.text);
    if (c.element_text) { EXPECT_STREQ(e.get_string_pointer(e.data.element), c.element_text); }
    // An exact count, so an extra message fails the row as much as a missing one, and the indexes
    // below stay within the list.
    ASSERT_EQ(e.get_error_count(), static_cast<int>(c.errors.size()));
    // The expected side is a std::string, so characters are compared and not pointers.
    for (size_t i = 0; i < c.errors.size(); ++i) EXPECT_EQ(e.get_error_text(static_cast<int>(i)), c.errors[i]);
  }

  // Past the last slot the name is still reported.
  std::string many = "<p";
  // Six attributes more than the 65534 slots the element is expected to fill.
  for (int i = 0; i < 65540; ++i) many += " a";
  many += ">";
  load(4);
  e.enable_error_reporting();
  // The tag is 2 + 65540 * 2 + 1 = 131083 bytes long and fits here whole, so the item buffer is
  // not what limits the attributes.
  std::vector<char> large(1 << 20);
  ASSERT_EQ(p.set_string(many.c_str()), 0);
  ASSERT_EQ(p.next_item(large.data(), static_cast<int>(large.size())), 0);
  EXPECT_TRUE(p.item_result & SPI_RC_TO_MANY_PARAMETERS);
  EXPECT_EQ(e.data.parameter_count, 65534);
  // Only the last entry is looked at, because the earlier attributes leave entries as well.
  EXPECT_STREQ(e.get_error_text(e.get_error_count() - 1), "Internal error, too many attributes: a");
}

// Strict mode changes no item; it adds case errors for names that are not in lower case, and a DTD
// with names compared by case turns it down.
TEST_F(Tokenizer, XhtmlStrictAsksForLowerCase) {
  char buffer[256];
  load(48);
  ASSERT_EQ(p.set_xhtml_strict(), 0);
  e.enable_error_reporting();
  // The same tag twice, first with capitals and then in lower case, so the second shows that the
  // errors come from the case alone.
  ASSERT_EQ(p.set_string("<P Class=x><p class=x>"), 0);
  ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0);
  EXPECT_TRUE(p.item_result & SPI_RC_ELEMENT_CASE_ERROR);
  EXPECT_TRUE(p.item_result & SPI_RC_ATTRIBUTE_CASE_ERROR);
  ASSERT_EQ(e.get_error_count(), 2);
  EXPECT_STREQ(e.get_error_text(0), "XHTML element case mismatch (must be lower case): P");
  EXPECT_STREQ(e.get_error_text(1), "XHTML attribute case mismatch (must be lower case): Class");
  // "<P " takes columns 0 to 2, so "Class" starts at 3: an entry points at the name it is about
  // and not at the start of the tag.
  EXPECT_EQ(e.get_error_entry(1)->start_column, 3);
  EXPECT_EQ(e.get_error_entry(1)->severity, 4);
  ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0);
  EXPECT_EQ(p.item_result & SPI_RC_ERROR_MASK, 0u);
  EXPECT_EQ(e.get_error_count(), 0) << "each item starts a new list";

  // A DTD that compares names by case refuses the mode.
  sgml_parse other;
  // The DTD has to be in place first, since the new parser reaches it only through the element it
  // is given on the next line.
  load(80);
  other.set_sgml_element_class(&e);
  EXPECT_EQ(other.set_xhtml_strict(), ERROR_CONTEXT);
}

// The walk gives the document back byte for byte, positions follow each
// other, and tiny buffers give pieces that lose and repeat nothing.
TEST_F(Tokenizer, WalksAreLossless) {
  // Between them the documents hold references, comments, CDATA, server script, tags over several
  // lines, both kinds of line end, and constructs left open, so that a buffer's end falls into
  // each sort of item.
  const char* documents[] = {
      "<html>\n<head><title>T &amp; t</title></head>\r\n<body class=\"a b\" id=x>\n"
      "<p>One two&nbsp;three<br/>four</p>\n<!-- a comment -->\n<img src='x.gif' alt=\"it's\">\n"
      "<![CDATA[ raw <stuff> ]]><?xml version=\"1.0\"?><%= code %>\n</body></html>",
      "plain words only, nothing else\n\nand an empty line",
      "<p <b>broken<a href=\"open\n<i>&#169;&x y&",
      "\t\t  <TABLE\n  border=1\n  width=\"100%\"\n>\n<tr><td>a</td></tr></TABLE>  \n",
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<!-- unclosed <b>x",
      // Long names and values, read in runs that a small buffer cuts.
      "<table:cell office:value-type=\"a long value\nover two lines\" data-long-name=bare-value-that-runs>"
      "longer words here</table:cell>",
      // Runs of more than 16 bytes ending at every kind of stop, prefixes
      // past the first 16 bytes, and control characters inside runs.
      "<averyveryverylongprefix:element-name attribute-with-a-long-name=\"a quoted value of some length\"\n"
      "anotherverylongprefix:attribute-name=bare\x01value\x0bwith-controls title='single quoted value here'>"
      "wordswithoutanyspaceforawhile\x01andacontrol&amp;then<b>text\tafteratab\x0bandavtab</b>",
      // Unclosed, with the first ">" past a small buffer.
      "<!-- an unclosed comment, long > tail",
      "<![CDATA[ an unclosed section, long > tail",
  };
  for (int mode = 0; mode < 4; ++mode) {
    for (const char* doc : documents) {
      // Size 3 is the smallest used and leaves room for one character per item; 4096 is the size
      // at which these documents are read uncut. The sizes between move the cut to other places in
      // names, values and runs of words.
      for (int size : {4096, 3, 4, 5, 7, 16, 19, 33, 50}) {
        SCOPED_TRACE(std::string(doc).substr(0, 20) + " size " + std::to_string(size) + " mode " +
                     std::to_string(mode));
        ASSERT_EQ(p.set_comment_mode(mode), 0);
        const std::vector<item_s> items = walk(doc, size);
        int x = 0, y = 0;
        // Set once any container of this walk was shortened. The joined text is then shorter than
        // the document and cannot be compared, but the position checks in the loop hold all the
        // same.
        bool cut = false;
        for (const item_s& i : items) {
          // An item must start exactly where the one before it ended, the first at 0,0; a gap
          // would be lost text and an overlap repeated text.
          EXPECT_EQ(i.sx, x);
          EXPECT_EQ(i.sy, y);
          // Every item must move forward, on the same line or to a later one. An item of no extent
          // would leave the walk standing still.
          EXPECT_TRUE(i.ey > i.sy || (i.ey == i.sy && i.ex > i.sx));
          x = i.ex;
          y = i.ey;
          // Two bytes of the buffer are not available for text, so a size of 5 gives at most three
          // characters.
          EXPECT_LE(static_cast<int>(i.text.size()), size - 2);
          // Comments, CDATA and containers that overflow are read to their end but cut.
          if ((i.result & SPI_RC_OVERFLOW) && i.type == SPI_TYPE_TAG && i.text.size() > 1 &&
              (i.text[1] == '!' || i.text[1] == '?' || i.text[1] == '%'))
            cut = true;
        }
        // Line ends go through as_read first because the parser gives each of them as a single CR,
        // whichever way the document writes it.
        if (!cut) {
          EXPECT_EQ(joined(items), as_read(doc));
        }
      }
    }
  }
}

// Messages go to the element's list while its error reporting is on.
TEST_F(Tokenizer, ErrorsGoToTheElementsList) {
  char buffer[512];
  e.enable_error_reporting();
  // The message text is only the start of what is expected; the severity must match exactly.
  struct message_case {
    bool promote;
    const char* text;
    std::vector<std::pair<std::string, int>> messages;  // text and severity
  };
  // The first two rows differ only in promotion, which lifts the middle message from severity 4 to
  // 5 and leaves its neighbours at 4. The last row stops after the attribute's name, so the reason
  // given after the dash is left open.
  const message_case cases[] = {
      {false, "<blinky>", {{"Error in tag structure: blinky", 4},
                          {"Unknown element or syntax error in element: blinky", 4},
                          {"Element not in specified DTD: blinky", 4}}},
      {true, "<blinky>", {{"Error in tag structure: blinky", 4},
                         {"Unknown element or syntax error in element: blinky", 5},
                         {"Element not in specified DTD: blinky", 4}}},
      {false, "<p <b>", {{"Failure to close tag/parse stopped: <p", 4}}},
      {false, "&x y", {{"Error in character entity: &x", 4}}},
      {false, "<td width=\"2.5.5\">", {{"Attribute \"WIDTH\" - ", 4}}},
  };
  for (const message_case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new parser for each row keeps the promotion of one row out of the next. The element and
    // its error list are shared by all of them.
    sgml_parse parser;
    parser.set_sgml_element_class(&e);
    if (c.promote) parser.set_promote_fatal_error_report();
    ASSERT_EQ(parser.set_string(c.text), 0);
    ASSERT_EQ(parser.next_item(buffer, sizeof buffer), 0);
    if (c.messages.empty()) continue;
    // The list starts anew with each item, so the count is that of this row's one tag.
    ASSERT_EQ(e.get_error_count(), static_cast<int>(c.messages.size()));
    for (size_t i = 0; i < c.messages.size(); ++i) {
      EXPECT_EQ(std::string(e.get_error_text(static_cast<int>(i))).substr(0, c.messages[i].first.size()),
                c.messages[i].first);
      EXPECT_EQ(e.get_error_entry(static_cast<int>(i))->severity, c.messages[i].second);
    }
  }
  // A value the element's check refuses marks the item.
  sgml_parse parser;
  parser.set_sgml_element_class(&e);
  ASSERT_EQ(parser.set_string("<td width=\"2.5.5\">"), 0);
  ASSERT_EQ(parser.next_item(buffer, sizeof buffer), 0);
  EXPECT_TRUE(parser.item_result & SPI_RC_VALUE_ERROR);
  // Long texts are cut to 128 characters.
  ASSERT_EQ(parser.set_string(("<" + std::string(300, 'q') + ">").c_str()), 0);
  ASSERT_EQ(parser.next_item(buffer, sizeof buffer), 0);
  ASSERT_GT(e.get_error_count(), 0);
  const std::string text = e.get_error_text(0);
  // 125 characters and three dots make 128. The limit is on the name alone; the words before it
  // are not counted.
  EXPECT_EQ(text, "Error in tag structure: " + std::string(125, 'q') + "...");
  // At the edge: up to 128 characters stay whole.
  for (const size_t name_length : {2u, 127u, 128u, 129u, 130u, 131u, 132u}) {
    SCOPED_TRACE(name_length);
    ASSERT_EQ(parser.set_string(("<" + std::string(name_length, 'q') + ">").c_str()), 0);
    ASSERT_EQ(parser.next_item(buffer, sizeof buffer), 0);
    ASSERT_GT(e.get_error_count(), 0);
    // At 128 the name still appears in full; at 129 it drops to its first 125 characters and the
    // dots.
    const std::string name = name_length < 129 ? std::string(name_length, 'q') : std::string(125, 'q') + "...";
    EXPECT_EQ(e.get_error_text(0), "Error in tag structure: " + name);
  }
}

// The end of a range is exclusive and can fall inside an item; what happens then differs between
// tags and words. Each "|" in the collected string marks the end of an item, so the splits are
// compared along with the text.
TEST_F(Tokenizer, RangeEnds) {
  char buffer[256];
  // A tag that starts before the range end is returned whole; a word stops at the end.
  ASSERT_EQ(p.set_string("ab <b>cd efg"), 0);
  // In "ab <b>cd efg" the tag covers columns 3 to 5, so an end of 4 lies inside it and the whole
  // "<b>" is still given. Nothing after it is read.
  ASSERT_EQ(p.set_data_range(0, 0, 4, 0), 0);
  std::string all;
  while (p.next_item(buffer, sizeof buffer) == 0) all += std::string(buffer, static_cast<size_t>(p.item_length)) + "|";
  EXPECT_EQ(all, "ab| |<b>|");
  // Setting a range also moves the parser back to its start, so the same text can be walked again.
  // Columns 6 and 7 hold "cd", and the end at 8 comes just after them.
  ASSERT_EQ(p.set_data_range(0, 0, 8, 0), 0);
  all.clear();
  while (p.next_item(buffer, sizeof buffer) == 0) all += std::string(buffer, static_cast<size_t>(p.item_length)) + "|";
  EXPECT_EQ(all, "ab| |<b>|cd|");
  // The end at 7 falls between "c" and "d".
  ASSERT_EQ(p.set_data_range(0, 0, 7, 0), 0);
  all.clear();
  while (p.next_item(buffer, sizeof buffer) == 0) all += std::string(buffer, static_cast<size_t>(p.item_length)) + "|";
  EXPECT_EQ(all, "ab| |<b>|c|") << "a word cut by the range end";
  // A range over the second line only.
  ASSERT_EQ(p.set_string("one\ntwo three\nfour"), 0);
  ASSERT_EQ(p.set_data_range(0, 1, 0, 2), 0);
  all.clear();
  while (p.next_item(buffer, sizeof buffer) == 0) all += std::string(buffer, static_cast<size_t>(p.item_length)) + "|";
  EXPECT_EQ(all, "two| |three|\r|");
}

// Kept outside the test because the callback is a plain function that gets the message and nothing
// else. The test empties it before it starts.
std::vector<std::string> progress_messages;
// Stores a copy of the message, so nothing depends on how long the parser keeps the text it
// passed.
void count_progress(const char* message) { progress_messages.push_back(message); }

TEST_F(Tokenizer, ProgressCallbackOncePerPercentage) {
  std::string text;
  // 200 lines, each with a line end; the last line end opens an empty line, which makes the total
  // 201.
  for (int i = 0; i < 200; ++i) text += "w" + std::to_string(i) + "\n";
  ASSERT_EQ(p.set_string(text.c_str()), 0);
  progress_messages.clear();
  // The format takes three numbers: the percentage, the current line and the number of lines.
  ASSERT_EQ(p.set_progress_mode(nullptr, "%d%% (%d of %d)", count_progress), 0);
  char buffer[64];
  while (p.next_item(buffer, sizeof buffer) == 0) {
  }
  ASSERT_FALSE(progress_messages.empty());
  // Whole percentages from 0 to 100 are 101 values, so a repeated one could push the count over
  // this limit.
  EXPECT_LE(progress_messages.size(), 101u);
  EXPECT_EQ(progress_messages.front(), "0% (1 of 201)");
  EXPECT_EQ(progress_messages.back(), "99% (199 of 201)");
}

// Plain values kept as text: no check and no value word, but for the
// elements the walk asks for; and a line kept while moving on it is read
// again once the parser is bound to new text.
TEST_F(Tokenizer, PlainValuesAsTextAndTheKeptLine) {
  char buffer[512];
  e.enable_error_reporting();
  uint32_t td = 0, width = 0;
  d.element_to_token("TD", &td);
  d.attribute_to_token("WIDTH", &width);
  // With this on, the value that would fail the WIDTH check is taken over as text, so no value
  // error appears though error reporting is on.
  ASSERT_EQ(p.set_plain_values_as_text(1), 0);
  ASSERT_EQ(p.set_string("<td width=\"2.5.5\">"), 0);
  ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0);
  EXPECT_FALSE(p.item_result & SPI_RC_VALUE_ERROR);
  char value[64] = {};
  ASSERT_GE(e.get_parameter(width, value, sizeof value), 0);
  EXPECT_STREQ(value, "2.5.5");
  // The same call with a list of one element, TD: its values are checked again, and the error is
  // back for the same tag.
  ASSERT_EQ(p.set_plain_values_as_text(1, &td, 1), 0);
  ASSERT_EQ(p.set_string("<td width=\"2.5.5\">"), 0);
  ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0);
  EXPECT_TRUE(p.item_result & SPI_RC_VALUE_ERROR);
  // A count without a list is refused.
  EXPECT_EQ(p.set_plain_values_as_text(1, nullptr, 9), ERROR_PARAMETER);
  ASSERT_EQ(p.set_plain_values_as_text(0), 0);

  ASSERT_EQ(p.set_keep_loaded_line(1), 0);
  ASSERT_EQ(p.set_string("<p>one</p>"), 0);
  ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0);
  // Column 3 is the first character after "<p>". The position moves within the line already
  // loaded, which is the case the kept line is meant for.
  ASSERT_EQ(p.set_parse_position(3, 0), 0);
  ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "one");
  // Same length and same tags as the text before, so the only sign of a stale line would be "one"
  // coming back in place of "two".
  ASSERT_EQ(p.set_string("<p>two</p>"), 0);
  ASSERT_EQ(p.set_parse_position(3, 0), 0);
  ASSERT_EQ(p.next_item(buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "two");
  ASSERT_EQ(p.set_keep_loaded_line(0), 0);
}

// Calls made too early, with wrong arguments or against the source already bound return a code,
// and the parser can be used afterwards: the same one goes on to read texts below.
TEST_F(Tokenizer, Refusals) {
  char buffer[64];
  sgml_parse fresh;
  // The parser has no text yet. The code has its top bit set, so the cast gives the negative int
  // that the call returns.
  EXPECT_EQ(fresh.next_item(buffer, sizeof buffer), static_cast<int>(0xC6000001u));
  ASSERT_EQ(fresh.set_string("x"), 0);
  EXPECT_EQ(fresh.next_item(nullptr, 0), static_cast<int>(0xC6000001u));  // no buffer at all
  // The modes run from 0 to 3.
  EXPECT_EQ(fresh.set_comment_mode(4), static_cast<int>(0xC6000001u));
  mapped_data doc;
  EXPECT_EQ(fresh.set_mapped_data(&doc), ERROR_CONDITION);  // owns its data
  sgml_parse caller;
  // The reverse case: a parser bound to the caller's document refuses a text of its own. The two
  // sources exclude each other in either order.
  ASSERT_EQ(caller.set_mapped_data(&doc), 0);
  EXPECT_EQ(caller.set_string("x"), ERROR_CONDITION);
  // An empty text has no items.
  ASSERT_EQ(fresh.set_string(""), 0);
  EXPECT_EQ(fresh.next_item(buffer, sizeof buffer), ERROR_EOD);
  // The default buffer's own size holds.
  char small[5];
  ASSERT_EQ(fresh.set_default_item_buffer(small, sizeof small), 0);
  ASSERT_EQ(fresh.set_string("abcdefgh"), 0);
  // Without arguments the item goes to the default buffer set above.
  ASSERT_EQ(fresh.next_item(), 0);
  // Of the five bytes three are used for text and one for the closing 0. The call still succeeds;
  // only the overflow bit tells that the word goes on.
  EXPECT_STREQ(small, "abc");
  EXPECT_TRUE(fresh.item_result & SPI_RC_OVERFLOW);
}

// Lines read where the document holds them give the items a copying parser
// gives: lines of the loaded text and lines written since (kept apart from
// it), a line count reading as an empty line, and the line buffer a caller
// asks for still a copy ended by a 0.
TEST_F(Tokenizer, ReadInPlaceGivesTheCopiedItems) {
  mapped_data doc;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(doc.map_string("<table><tr><td a='1'>x</td>\r\n<td>y &amp; z</td></tr>\r\n\r\n</table><p>end", &flags,
                           nullptr),
            0);
  // Replaces the second line, so the document now has lines in two kinds of storage and the
  // comparison below covers both.
  ASSERT_EQ(doc.write_line(1, "<td class=\"w\">written</td></tr>", nullptr), 0);

  const char* text = nullptr;
  int length = -1;
  // Success is 1 here and not 0. The pointer leads into the document's own storage, so the length,
  // and not a closing 0, marks the end of the line.
  ASSERT_EQ(doc.read_line_in_place(1, &text, &length), 1);
  EXPECT_EQ(std::string(text, static_cast<size_t>(length)), "<td class=\"w\">written</td></tr>");
  ASSERT_EQ(doc.read_line_in_place(0, &text, &length), 1);
  EXPECT_EQ(std::string(text, static_cast<size_t>(length)), "<table><tr><td a='1'>x</td>");
  ASSERT_EQ(doc.read_line_in_place(2, &text, &length), 1);
  EXPECT_EQ(length, 0);
  // An index equal to the number of lines is still accepted and reads as empty; one more is an
  // error, with the length at 0.
  ASSERT_EQ(doc.read_line_in_place(doc.get_total_lines(), &text, &length), 1);
  EXPECT_EQ(length, 0);
  EXPECT_LT(doc.read_line_in_place(doc.get_total_lines() + 1, &text, &length), 0);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(doc.read_line_in_place(0, nullptr, &length), ERROR_PARAMETER);

  // Walks the whole document with a parser of its own, so that the two results differ in nothing
  // but the way lines are read.
  const auto items = [&](bool in_place) {
    sgml_parse parse;
    parse.set_sgml_element_class(&e);
    EXPECT_EQ(parse.set_mapped_data(&doc), 0);
    EXPECT_EQ(parse.set_read_in_place(in_place ? 1 : 0), 0);
    EXPECT_EQ(parse.set_data_range(0, 0, -1, -1), 0);
    std::vector<item_s> out;
    char buffer[256];
    for (int guard = 0; guard < 1000; ++guard) {
      const int rc = parse.next_item(buffer, sizeof buffer);
      if (rc != 0) {
        EXPECT_EQ(rc, ERROR_EOD);
        break;
      }
      out.push_back({parse.item_type, std::string(buffer, static_cast<size_t>(parse.item_length)), parse.item_result,
                     parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y});
    }
    return out;
  };
  const std::vector<item_s> copied = items(false), read_in_place = items(true);
  ASSERT_EQ(copied.size(), read_in_place.size());
  // Guards against two short or empty walks passing as equal.
  ASSERT_GT(copied.size(), 10u);
  for (size_t i = 0; i < copied.size(); ++i) {
    EXPECT_EQ(read_in_place[i].type, copied[i].type) << i;
    EXPECT_EQ(read_in_place[i].text, copied[i].text) << i;
    // Unlike the table tests, the results must be equal in every bit.
    EXPECT_EQ(read_in_place[i].result, copied[i].result) << i;
    EXPECT_EQ(read_in_place[i].sx, copied[i].sx) << i;
    EXPECT_EQ(read_in_place[i].sy, copied[i].sy) << i;
    EXPECT_EQ(read_in_place[i].ex, copied[i].ex) << i;
    EXPECT_EQ(read_in_place[i].ey, copied[i].ey) << i;
  }

  // The caller's line buffer is the parser's own copy, ended by a 0, and
  // the parser goes on reading from it; switching back drops the line.
  sgml_parse parse;
  parse.set_sgml_element_class(&e);
  ASSERT_EQ(parse.set_mapped_data(&doc), 0);
  ASSERT_EQ(parse.set_read_in_place(1), 0);
  // Starts at the written line, the one that is not part of the loaded text.
  ASSERT_EQ(parse.set_data_range(0, 1, -1, -1), 0);
  char buffer[256];
  ASSERT_EQ(parse.next_item(buffer, sizeof buffer), 0);
  char* line = nullptr;
  ASSERT_EQ(parse.get_parse_line_buffer(&line), 0);
  ASSERT_NE(line, nullptr);
  EXPECT_STREQ(line, "<td class=\"w\">written</td></tr>");
  // Asked for again to get the document's current address of the line, which must differ from the
  // buffer handed out.
  ASSERT_EQ(doc.read_line_in_place(1, &text, &length), 1);
  EXPECT_NE(line, text);
  ASSERT_EQ(parse.next_item(buffer, sizeof buffer), 0);
  // The tag was read before the buffer was asked for; going on with the word right after it shows
  // that the switch to the copy kept the position.
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(parse.item_length)), "written");
  // Done in the middle of a line: the line is dropped, but the position stays, so the next item is
  // the "</td>" that follows "written".
  ASSERT_EQ(parse.set_read_in_place(0), 0);
  ASSERT_EQ(parse.next_item(buffer, sizeof buffer), 0);
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(parse.item_length)), "</td>");
  ASSERT_EQ(parse.get_parse_line_buffer(&line), 0);
  EXPECT_STREQ(line, "<td class=\"w\">written</td></tr>");
}

}  // namespace
