// Parameter strings, tags, entities and quoted strings: the items found,
// the tag names and attributes, and the round trip of quoted strings.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_strings/tests/strings_fixture.h"

namespace {

// Checks the functions that pick pieces out of structured text: name and value pairs, markup tags,
// character entities and quoted strings. Most tests are tables whose rows are fed to a new
// strings_call and compared on result and last error; clusters are checked by searching their
// printed text for quoted values. The status is 0 in each of these calls, so malformed or missing
// input shows only in the last error and the result. Several functions also use the last error on
// success, to hand back a length or the position where reading may go on.
constexpr uint32_t CHARACTER_ENTITY_TO_VALUE = 0x40010A;
constexpr uint32_t GET_PARAMETER = 0x400129;
constexpr uint32_t GET_PARAMETER_NAME = 0x40012A;
constexpr uint32_t GET_PARAMETER_VALUE = 0x400131;
constexpr uint32_t GET_PARAMETER_EQUAL_NAME = 0x400132;
constexpr uint32_t GET_PARAMETER_EQUAL_VALUE = 0x400133;
constexpr uint32_t GET_QNAME_PARTS = 0x400134;
constexpr uint32_t GET_STRING_FROM_QUOTES = 0x400136;
constexpr uint32_t GET_TAG_ATTRIBUTES = 0x400138;
constexpr uint32_t GET_TAG_ELEMENT = 0x400139;
constexpr uint32_t QUOTED_STRING_TO_STRING = 0x40014E;
constexpr uint32_t STRING_TO_QUOTED_STRING = 0x40015B;
constexpr uint32_t VALUE_TO_CHARACTER_ENTITY = 0x400168;

// Names match with exact case, and values lose the spaces around them. By default both ";" and a
// line ending close an item; giving "," replaces them, so the value of Width becomes "10; Height:
// 20". Quotes have no meaning here, which is why the ";" inside "q;r" still ends the value.
TEST(StringParameters, GetParameter) {
  struct {
    const char* source;
    const char* name;
    const char* delimiters;
    const char* value;
    uint32_t last;
  } rows[] = {
      {"Width: 10; Height: 20", "Height", nullptr, "20", 0},
      {"Width: 10; Height: 20", "height", nullptr, "", uint32_t(ERROR_EOD)},
      {"Width: 10; Height: 20", "Width", ",", "10; Height: 20", 0},
      {"Width: 10; Height: 20", "Height", ",", "", uint32_t(ERROR_EOD)},
      {"A: 1\r\nB: 2", "B", nullptr, "2", 0},
      {"A:   x  ; B: y", "A", nullptr, "x", 0},
      {"plain; A: x", "A", nullptr, "", uint32_t(ERROR_EOD)},  // the name runs to the colon
      {"A: \"q;r\"", "A", nullptr, "\"q", 0},  // values as they stand
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.source).text(r.name);
    if (r.delimiters) c.text(r.delimiters);
    EXPECT_EQ(c.run(GET_PARAMETER), 0);
    EXPECT_EQ(c.str(), r.value) << r.source << " / " << r.name;
    EXPECT_EQ(c.last(), r.last) << r.source << " / " << r.name;
  }
  strings_call c;
  // A value of 4096 characters is passed over as if the name were not there, while
  // GET_PARAMETER_VALUE reports ERROR_OVERFLOW for the same source.
  c.text("A: " + std::string(4096, 'v')).text("A");
  EXPECT_EQ(c.run(GET_PARAMETER), 0);
  EXPECT_EQ(c.str(), "");
  EXPECT_EQ(c.last(), uint32_t(ERROR_EOD));
}

// Without a separator the pairs differ: for the colon form the whole text is the name and the
// value is empty, for the equal form the name fails with ERROR_EOD and the whole text is the
// value. The equal value keeps its leading space but sheds enclosing quotes and the spaces after
// them.
TEST(StringParameters, FirstItemAndEqualPairs) {
  struct {
    uint32_t code;
    std::string source;
    std::string result;
    uint32_t last;
  } rows[] = {
      {GET_PARAMETER_NAME, "  Color : red", "Color", 0},
      {GET_PARAMETER_NAME, "plain text", "plain text", 0},
      {GET_PARAMETER_NAME, "\r\n\r\n  Size: 4\r\nX: 1", "Size", 0},
      {GET_PARAMETER_NAME, "", "", uint32_t(ERROR_EOD)},
      {GET_PARAMETER_VALUE, "Color : red  ", "red", 0},
      {GET_PARAMETER_VALUE, "plain text", "", 0},
      {GET_PARAMETER_VALUE, "A: " + std::string(4096, 'v'), "", uint32_t(ERROR_OVERFLOW)},
      {GET_PARAMETER_EQUAL_NAME, " key = value", "key", 0},
      {GET_PARAMETER_EQUAL_NAME, "novalue", "", uint32_t(ERROR_EOD)},
      {GET_PARAMETER_EQUAL_NAME, std::string(4096, 'k') + "=1", "", uint32_t(ERROR_OVERFLOW)},
      {GET_PARAMETER_EQUAL_VALUE, " key = value", " value", 0},
      {GET_PARAMETER_EQUAL_VALUE, "key=\"v\"", "v", 0},
      {GET_PARAMETER_EQUAL_VALUE, "key=\"v\"  ", "v", 0},
      {GET_PARAMETER_EQUAL_VALUE, "novalue", "novalue", 0},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.source);
    EXPECT_EQ(c.run(r.code), 0);
    // Only the first 20 characters go into the message, as some sources are over 4096 long.
    EXPECT_EQ(c.str(), r.result) << std::hex << r.code << " " << r.source.substr(0, 20);
    EXPECT_EQ(c.last(), r.last) << std::hex << r.code << " " << r.source.substr(0, 20);
  }
}

// The slash of a closing tag is part of the name, that of "<br/>" is not. Dropping a prefix keeps
// the leading slash: "</ix:nonFraction>" gives "/nonFraction".
TEST(StringTags, ElementsAndQualifiedNames) {
  struct {
    const char* tag;
    int keep_prefix;
    const char* name;
    uint32_t last;
  } rows[] = {
      {"<p class=x>", 0, "p", 0},
      {"</p>", 0, "/p", 0},
      {"<br/>", 0, "br", 0},
      {"<!-- x -->", 0, "!--", 0},
      {"p", 0, "", uint32_t(ERROR_EOD)},
      {"<ix:nonFraction a=1>", 0, "nonFraction", 0},
      {"</ix:nonFraction>", 0, "/nonFraction", 0},
      {"<ix:nonFraction>", 1, "ix:nonFraction", 0},
  };
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.tag).integer(r.keep_prefix);
    EXPECT_EQ(c.run(GET_TAG_ELEMENT), 0);
    EXPECT_EQ(c.str(), r.name) << r.tag;
    EXPECT_EQ(c.last(), r.last) << r.tag;
  }
  strings_call c;
  c.text("ix:nonFraction");
  EXPECT_EQ(c.run(GET_QNAME_PARTS), 0);
  EXPECT_EQ(c.cluster_text().find("\"ix\"") != std::string::npos, true) << c.cluster_text();
  EXPECT_NE(c.cluster_text().find("\"nonFraction\""), std::string::npos);
  // The last colon divides the name and the leading slash is dropped, so the prefix is "a:b"; the
  // quotes in the searched text rule out "/a:b".
  c.reset().text("/a:b:c");
  EXPECT_EQ(c.run(GET_QNAME_PARTS), 0);
  EXPECT_NE(c.cluster_text().find("\"a:b\""), std::string::npos) << c.cluster_text();
  // A prefix of 1023 characters is too long, but the result is still a cluster, so a caller has to
  // look at the last error.
  c.reset().text(std::string(1023, 'p') + ":x");
  EXPECT_EQ(c.run(GET_QNAME_PARTS), 0);
  EXPECT_EQ(c.last(), uint32_t(ERROR_OVERFLOW) | 1);
  EXPECT_EQ(c.type(), uint32_t(VP_BASE_CLUSTER));
}

TEST(StringTags, Attributes) {
  strings_call c;
  c.text("<a href='x' id=y>");
  EXPECT_EQ(c.run(GET_TAG_ATTRIBUTES), 0);
  std::string cluster = c.cluster_text();
  EXPECT_NE(cluster.find("href"), std::string::npos) << cluster;
  EXPECT_NE(cluster.find("\"x\""), std::string::npos) << cluster;
  EXPECT_NE(cluster.find("\"y\""), std::string::npos) << cluster;
  EXPECT_EQ(c.last(), 0u);
  // The later duplicate wins: "2" is kept and "1" is gone. The cluster is still returned, with the
  // last error telling of the clash.
  c.reset().text("<a id=1 id=2>");
  EXPECT_EQ(c.run(GET_TAG_ATTRIBUTES), 0);
  EXPECT_EQ(c.cluster_text().find("\"1\""), std::string::npos) << c.cluster_text();
  EXPECT_NE(c.cluster_text().find("\"2\""), std::string::npos);
  EXPECT_EQ(c.last(), uint32_t(ERROR_SYNTAX));
  EXPECT_EQ(c.last_text(), "1 invalid or duplicate attribute/property name(s)");
  // The third argument limits the attributes; the third of them here exceeds 2 and sets
  // ERROR_OVERFLOW.
  c.reset().text("<a x=1 y=2 z=3>").integer(0).integer(2);
  EXPECT_EQ(c.run(GET_TAG_ATTRIBUTES), 0);
  EXPECT_EQ(c.last(), uint32_t(ERROR_OVERFLOW));
  EXPECT_EQ(c.last_text(), "Hit attribute/property limit 2");
  // With a second argument of 1 an attribute without a value is taken, and its name comes back in
  // lower case.
  c.reset().text("<a CHECKED>").integer(1);
  EXPECT_EQ(c.run(GET_TAG_ATTRIBUTES), 0);
  EXPECT_NE(c.cluster_text().find("checked"), std::string::npos) << c.cluster_text();
  // With that argument left off, a bare name spoils the whole tag: the cluster is empty although
  // x=1 is well formed. The mask drops the low 24 bits, so this checks the class of error and not
  // its detail.
  c.reset().text("<a bare x=1>");
  EXPECT_EQ(c.run(GET_TAG_ATTRIBUTES), 0);
  EXPECT_EQ(c.last() & 0xFF000000u, uint32_t(ERROR_SYNTAX));
  EXPECT_EQ(c.cluster_text(), "");
  c.reset().text("no tag");
  EXPECT_EQ(c.run(GET_TAG_ATTRIBUTES), 0);
  EXPECT_EQ(c.last(), uint32_t(ERROR_EOD));
}

// Quoting and unquoting report the length of their result as the last error: a"b becomes 6
// characters with its quotes and backslash, and 3 again on the way back.
TEST(StringQuotes, RoundTripAndFileNames) {
  strings_call c;
  c.text("a\"b");
  EXPECT_EQ(c.run(STRING_TO_QUOTED_STRING), 0);
  EXPECT_EQ(c.str(), "\"a\\\"b\"");
  EXPECT_EQ(c.last(), 6u);
  std::string quoted = c.str();
  c.reset().text(quoted);
  EXPECT_EQ(c.run(QUOTED_STRING_TO_STRING), 0);
  EXPECT_EQ(c.str(), "a\"b");
  EXPECT_EQ(c.last(), 3u);
  c.reset().text("");
  EXPECT_EQ(c.run(STRING_TO_QUOTED_STRING), 0);
  EXPECT_EQ(c.str(), "\"\"");
  c.reset().text("\"a\\\\b\\n");  // no closing quote; other backslashes stay
  EXPECT_EQ(c.run(QUOTED_STRING_TO_STRING), 0);
  EXPECT_EQ(c.str(), "a\\b\\n");
  // A missing closing quote still yields the text read so far; the error is combined with its
  // length, 5 for a, backslash, b, backslash, n.
  EXPECT_EQ(c.last(), uint32_t(ERROR_SYNTAX) | 5);
  c.reset().text("plain");
  EXPECT_EQ(c.run(QUOTED_STRING_TO_STRING), 0);
  EXPECT_EQ(c.str(), "plain");

  // The last error is the offset of what follows: 2 spaces, 13 characters with the quotes and 2
  // more spaces make 17, where "next" begins.
  c.reset().text("  \"my file.txt\"  next");
  EXPECT_EQ(c.run(GET_STRING_FROM_QUOTES), 0);
  EXPECT_EQ(c.str(), "my file.txt");
  EXPECT_EQ(c.last(), 17u);
  // With the argument 1 a space ends an unquoted name, and 9 is the offset of "rest". Left off, as
  // in the last case below, the whole text is taken and trimmed, with 0 as the last error.
  c.reset().text("name.txt rest").integer(1);
  EXPECT_EQ(c.run(GET_STRING_FROM_QUOTES), 0);
  EXPECT_EQ(c.str(), "name.txt");
  EXPECT_EQ(c.last(), 9u);
  c.reset().text("\"open");
  EXPECT_EQ(c.run(GET_STRING_FROM_QUOTES), 0);
  EXPECT_EQ(c.str(), "");
  EXPECT_EQ(c.last(), uint32_t(ERROR_OVERFLOW));
  c.reset().text("  plain text \t");
  EXPECT_EQ(c.run(GET_STRING_FROM_QUOTES), 0);
  EXPECT_EQ(c.str(), "plain text");
  EXPECT_EQ(c.last(), 0u);
}

TEST(StringEntities, BothDirections) {
  struct {
    const char* entity;
    int xml_only;
    uint32_t value;
  } rows[] = {{"&amp;", 0, 38},       {"&#x41;", 0, 65},       {"&nbsp;", 0, 160},
              {"&nbsp;", 1, uint32_t(ERROR_SYNTAX)}, {"&#65;", 0, 65}, {"&bogus;", 0, uint32_t(ERROR_SYNTAX)}};
  for (const auto& r : rows) {
    strings_call c;
    c.text(r.entity).integer(r.xml_only);
    EXPECT_EQ(c.run(CHARACTER_ENTITY_TO_VALUE), 0);
    // A failure comes back as the number too, so the cast brings it to 32 bits before it is
    // compared with the unsigned code.
    EXPECT_EQ(static_cast<uint32_t>(c.number()), r.value) << r.entity;
    // Rows hold either a character value or an error code; the top bit tells them apart, and only
    // an error is expected in the last error.
    EXPECT_EQ(c.last(), r.value >= 0x80000000u ? r.value : 0u) << r.entity;
  }
  // Flag 1 keeps to the XML names, so 233 is written as a number while '<' has a name; 0x10 writes
  // the number in hexadecimal. 0x80 gives the euro sign, its place in Windows-1252 and not in
  // Unicode.
  struct {
    int value;
    int flags;
    const char* entity;
  } back[] = {{160, 0, "&nbsp;"}, {0x80, 0, "&euro;"}, {5, 0, "&#5;"}, {5, 0x10, "&#x5;"},
              {'<', 1, "&lt;"},   {233, 1, "&#233;"}};
  for (const auto& b : back) {
    strings_call c;
    c.integer(b.value).integer(b.flags);
    EXPECT_EQ(c.run(VALUE_TO_CHARACTER_ENTITY), 0);
    EXPECT_EQ(c.str(), b.entity) << b.value;
  }
}

}  // namespace
