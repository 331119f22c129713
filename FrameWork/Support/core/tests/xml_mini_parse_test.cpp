// The small XML reader: walking items and elements, attributes, the three
// content loaders (entities, CDATA, comments) and its messages.
#include "FrameWork/Support/core/xml_mini_parse.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/module_path.h"

namespace {

// Element names met by next_element until the end.
std::vector<std::string> element_names(const char* text, int no_crack = 0) {
  xml_mini_parse reader;
  // The result is not checked here, and any non-zero code ends the loop below. An error therefore
  // shows up as a shorter list of names.
  reader.initialize_parse(text);
  std::vector<std::string> names;
  while (reader.next_element(no_crack) == 0) names.push_back(reader.element_name());
  return names;
}

}  // namespace

TEST(XmlMiniParse, WalksItemsSkippingComments) {
  xml_mini_parse reader;
  EXPECT_EQ(xml_mini_parse::is_valid_class(&reader), 1);
  EXPECT_EQ(xml_mini_parse::is_valid_class(nullptr), 0);
  ASSERT_EQ(reader.initialize_parse("<a>one <!-- note -->two</a>"), 0);
  // Text arrives one word at a time with the blanks around it dropped. The comment is neither
  // returned nor counted as a tag or text.
  std::vector<std::string> items;
  while (reader.next_item(0) == 0) items.push_back(reader.token());
  EXPECT_EQ(items, (std::vector<std::string>{"<a>", "one", "two", "</a>"}));
  EXPECT_EQ(reader.tag_count(), 2);
  EXPECT_EQ(reader.text_count(), 2);
  // Asking again at the end repeats ERROR_EOD, so a loop may run into the end more than once.
  EXPECT_EQ(reader.next_item(0), ERROR_EOD);

  EXPECT_EQ(element_names("<?xml version='1.0'?><r><x:b/>t</r>"),
            (std::vector<std::string>{"?xml", "r", "x:b", "/r"}));
  // Tags read without cracking leave no element name.
  EXPECT_TRUE(element_names("<r><b/></r>", 1).empty());
}

TEST(XmlMiniParse, FindsElementsByTheirWrittenName) {
  // End tags are known by a name that starts with a slash, which is why "b" passes over </b> and
  // "/b" finds it. The prefix and the letter case are part of the name.
  struct Case {
    const char* text;
    const char* name;
    int result;
  } cases[] = {
      {"<r><b>x</b></r>", "b", 0},       {"<r><b/></r>", "b", 0},
      {"<r></b></r>", "b", ERROR_EOD},   {"<r><x:b/></r>", "b", ERROR_EOD},
      {"<r><x:b/></r>", "x:b", 0},       {"<r><b/></r>", "B", ERROR_EOD},
      {"<r></b></r>", "/b", 0},
  };
  for (const auto& c : cases) {
    xml_mini_parse reader;
    reader.initialize_parse(c.text);
    EXPECT_EQ(reader.find_element(c.name), c.result) << c.text << " " << c.name;
  }
}

TEST(XmlMiniParse, CracksTagsIntoNamesAndAttributes) {
  xml_mini_parse reader;
  reader.initialize_parse("<?xml version='1.0'?><_x a='1 2' xml:lang=\"en\" flag b=3/><p:item id=\"7\">");
  ASSERT_EQ(reader.next_element(0), 0);
  EXPECT_STREQ(reader.element_local_name(), "?xml");
  // The declaration is reported as an element, but its version='1.0' is not split into an
  // attribute.
  EXPECT_EQ(reader.attribute_count(), 0);

  ASSERT_EQ(reader.next_element(0), 0);
  EXPECT_STREQ(reader.element_name(), "_x");
  EXPECT_TRUE(reader.is_empty_element());
  ASSERT_EQ(reader.attribute_count(), 4);
  EXPECT_STREQ(reader.attribute(0).value, "1 2");
  // An attribute is found by its local name: "lang" matches xml:lang. The result is an index for
  // attribute(), or an error code if there is none.
  EXPECT_EQ(reader.find_attribute("lang"), 1);
  EXPECT_STREQ(reader.attribute(1).value, "en");
  EXPECT_EQ(reader.find_attribute("flag"), 2);
  // An attribute written without a value has an empty string, not null. In b=3/> the unquoted
  // value ends before the slash.
  EXPECT_STREQ(reader.attribute(2).value, "");
  EXPECT_STREQ(reader.attribute(3).value, "3");
  EXPECT_EQ(reader.find_attribute("none"), ERROR_EOD);
  // The value may hold wildcards, and the second argument is the index to start from. "1*" fits
  // only attribute 0, so a search from 1 finds nothing, and a negative start is refused.
  EXPECT_EQ(reader.find_attribute_by_value("e?", 0), 1);
  EXPECT_EQ(reader.find_attribute_by_value("3", 0), 3);
  EXPECT_EQ(reader.find_attribute_by_value("1*", 1), ERROR_EOD);
  EXPECT_EQ(reader.find_attribute_by_value("1*", -1), ERROR_RANGE);

  ASSERT_EQ(reader.next_element(0), 0);
  EXPECT_STREQ(reader.element_prefix(), "p");
  EXPECT_STREQ(reader.element_local_name(), "item");
  EXPECT_FALSE(reader.is_empty_element());
  EXPECT_EQ(reader.find_attribute("id"), 0);
}

TEST(XmlMiniParse, OverlongElementNamesAreCutAndReported) {
  // 1279 characters is the longest name kept whole, and 1280 is cut to that. Both return
  // ERROR_OVERFLOW, so only the message tells which limit was met.
  for (int length : {1279, 1280}) {
    std::string text = "<" + std::string(static_cast<size_t>(length), 'n') + ">";
    xml_mini_parse reader;
    reader.initialize_parse(text.c_str());
    int result = reader.next_item(0);
    EXPECT_EQ(std::strlen(reader.element_name()), 1279u);
    EXPECT_EQ(result, ERROR_OVERFLOW);
    if (length == 1279) {
      // The name is whole; only its local part is too long to split.
      EXPECT_EQ(std::string(reader.last_message()).rfind("Warning: Breaking QName overflows internal buffer: <nnn", 0), 0u);
    } else {
      EXPECT_EQ(result, ERROR_OVERFLOW);
      EXPECT_EQ(reader.warning_count(), 1);
      EXPECT_EQ(std::string(reader.last_message()),
                "Warning: Element name overflows internal buffer: <" + std::string(56, 'n') + "...");
    }
  }
}

TEST(XmlMiniParse, LoadsContentThreeWays) {
  const char* text = "<r><p>Tom &amp; <b>Jerry</b> &#233;t&#xE9; &bogus; <!-- c --> end</p></r>";
  struct Case {
    int loader;
    int result;
    const char* content;
  } cases[] = {
      {0, 4, "Tom & JerryétéA &bogus; end"},
      {2, 0, "Tom &amp; <b>Jerry</b> &#233;t&#xE9; &bogus; <!-- c --> end"},
      {1, ERROR_CONTEXT, "Tom &"},
  };
  for (const auto& c : cases) {
    std::string source = text;
    // "A" stands for a character reference the test can spell.
    source.replace(source.find("&bogus;") - 1, 0, "&#65;");
    xml_mini_parse reader;
    reader.initialize_parse(source.c_str());
    ASSERT_EQ(reader.find_element("p"), 0);
    char out[128];
    int pos = 0;
    // The same source goes through all three loaders. The first drops tags and decodes references,
    // the second stops at the first tag with ERROR_CONTEXT but keeps the text read so far, and the
    // third copies everything as written.
    int result = c.loader == 0   ? reader.load_content(out, sizeof out, &pos)
                 : c.loader == 1 ? reader.load_content_no_tags(out, sizeof out, &pos)
                                 : reader.load_html_content(out, sizeof out, &pos);
    EXPECT_EQ(result, c.result) << c.loader;
    // The position counts the characters written, without the terminator, even when the loader
    // returns an error.
    EXPECT_EQ(pos, static_cast<int>(std::strlen(out)));
    // References become UTF-8, so 233 turns into the bytes C3 A9, while an unknown entity stays as
    // written. The literal is split before "A" because a hex escape would take that letter as
    // another digit.
    if (c.loader == 0) {
      EXPECT_STREQ(reader.element_name(), "/p");  // the end tag is the current element
      // The blank before the dropped <b> still parts "&" from "Jerry".
      EXPECT_STREQ(out, "Tom & Jerry \xC3\xA9t\xC3\xA9" "A &bogus; end");
    } else if (c.loader == 2) {
      EXPECT_STREQ(out, "Tom &amp; <b>Jerry</b> &#233;t&#xE9;&#65; &bogus; <!-- c --> end");
    } else {
      EXPECT_STREQ(out, c.content);
    }
  }
}

// An element of the same name nested in the content keeps its own end tag;
// an empty one opens nothing.
TEST(XmlMiniParse, ContentCountsNestedElementsOfItsName) {
  struct Case {
    const char* text;
    int loader;  // 0 text, 2 as written
    const char* content;
    const char* after;  // the token that follows the content, "" at the end
  } cases[] = {
      {"<a>x<a>y</a>z</a>w", 0, "xyz", "w"},
      {"<a>x<a>y<a>v</a></a>z</a>w", 0, "xyvz", "w"},
      {"<a>x<a/>y</a>w", 0, "xy", "w"},
      {"<a>x<b>y</b><a>q</a>z</a>w", 0, "xyqz", "w"},
      {"<a>x<a>y</a>z</a>w", 2, "x<a>y</a>z", "w"},
      {"<p:a>x<p:a>y</p:a>z</p:a>w", 0, "xyz", "w"},
  };
  for (const auto& c : cases) {
    xml_mini_parse reader;
    reader.initialize_parse(c.text);
    // Makes the outer start tag the current element. The loaders begin after it and take its name
    // to find the matching end tag.
    ASSERT_EQ(reader.next_element(0), 0) << c.text;
    char out[64];
    int pos = 0;
    const int result = c.loader == 0 ? reader.load_content(out, sizeof out, &pos) : reader.load_html_content(out, sizeof out, &pos);
    EXPECT_GE(result, 0) << c.text;
    EXPECT_STREQ(out, c.content) << c.text;
    // The item after the content must be the text behind the outer end tag. Had the loader stopped
    // at the inner </a>, "z" would come here instead.
    ASSERT_EQ(reader.next_item(0), 0) << c.text;
    EXPECT_STREQ(reader.token(), c.after) << c.text;
  }
  // An inner element left open leaves the outer one unclosed.
  xml_mini_parse reader;
  // Two start tags and one end tag: the </a> closes the inner element, so the end of input is
  // reached with the outer one still open.
  reader.initialize_parse("<a>x<a>y</a>");
  ASSERT_EQ(reader.next_element(0), 0);
  char out[32];
  EXPECT_LT(reader.load_content(out, sizeof out, nullptr), 0);
}

// Names are UTF-8: a local name that begins with a non-ASCII letter keeps
// its attributes.
TEST(XmlMiniParse, NonAsciiNamesKeepTheirAttributes) {
  xml_mini_parse reader;
  // The first name's local part is a two-byte letter and the second element's name a three-byte
  // one. The blank or bracket after each hex escape also ends the escape.
  reader.initialize_parse("<tx:\xC3\xB3 contextRef=\"c\" id=\"f1\">1</tx:\xC3\xB3><\xE6\x97\xA5 a=\"2\"/>");
  ASSERT_EQ(reader.next_element(0), 0);
  EXPECT_STREQ(reader.element_prefix(), "tx");
  EXPECT_STREQ(reader.element_local_name(), "\xC3\xB3");
  ASSERT_EQ(reader.attribute_count(), 2);
  EXPECT_STREQ(reader.attribute(reader.find_attribute("contextRef")).value, "c");
  char out[16];
  EXPECT_GT(reader.load_content(out, sizeof out, nullptr), 0);
  EXPECT_STREQ(out, "1");
  // load_content has used up the end tag, so the next element is the second one and not "/tx:"
  // with its name.
  ASSERT_EQ(reader.next_element(0), 0);
  EXPECT_STREQ(reader.element_name(), "\xE6\x97\xA5");
  ASSERT_EQ(reader.attribute_count(), 1);
  EXPECT_STREQ(reader.attribute(0).value, "2");
}

TEST(XmlMiniParse, CharacterDataIsTakenAsWritten) {
  xml_mini_parse reader;
  // Inside CDATA the </s> does not end the element and &amp; is not decoded. Text behind the
  // section is joined to it, giving "c d".
  reader.initialize_parse("<s><![CDATA[a <b> &amp; </s> c]]> d</s>");
  ASSERT_EQ(reader.find_element("s"), 0);
  char out[64];
  EXPECT_GT(reader.load_content(out, sizeof out, nullptr), 0);
  EXPECT_STREQ(out, "a <b> &amp; </s> c d");

  reader.initialize_parse("<s><![CDATA[<x>]]></s>");
  ASSERT_EQ(reader.find_element("s"), 0);
  // A tag inside CDATA is plain text, so the loader that refuses tags accepts it. The as-written
  // loader below keeps the section's markers too.
  EXPECT_GT(reader.load_content_no_tags(out, sizeof out, nullptr), 0);
  EXPECT_STREQ(out, "<x>");
  reader.initialize_parse("<s><![CDATA[<x>]]></s>");
  ASSERT_EQ(reader.find_element("s"), 0);
  EXPECT_EQ(reader.load_html_content(out, sizeof out, nullptr), 0);
  EXPECT_STREQ(out, "<![CDATA[<x>]]>");
}

TEST(XmlMiniParse, ContentOverflowAndMissingEndTags) {
  xml_mini_parse reader;
  reader.initialize_parse("<p>first second third</p><q>after</q>");
  ASSERT_EQ(reader.find_element("p"), 0);
  // Room for nine characters and the terminator. "first" fits but "first second" needs twelve, so
  // the text is cut between words and stays terminated.
  char out[10];
  int pos = 0;
  EXPECT_EQ(reader.load_content(out, sizeof out, &pos), ERROR_OVERFLOW);
  EXPECT_STREQ(out, "first");
  EXPECT_EQ(reader.warning_count(), 1);
  EXPECT_STREQ(reader.last_message(), "Warning: Internal buffer overflow");
  // The scan went on to the end tag.
  ASSERT_EQ(reader.next_element(0), 0);
  EXPECT_STREQ(reader.element_name(), "q");

  char big[64];
  reader.initialize_parse("<p>never closed");
  ASSERT_EQ(reader.find_element("p"), 0);
  // An element left open is an error when loading text, while the as-written loader takes the rest
  // of the input and returns 0. Callers of the latter cannot detect a missing end tag from its
  // result.
  EXPECT_EQ(reader.load_content(big, sizeof big, nullptr), ERROR_EOD);
  reader.initialize_parse("<p>never closed");
  ASSERT_EQ(reader.find_element("p"), 0);
  EXPECT_EQ(reader.load_html_content(big, sizeof big, nullptr), 0);
  EXPECT_STREQ(big, "never closed");
}

TEST(XmlMiniParse, MessagesCarryPrefixesAndLines) {
  xml_mini_parse reader;
  // Returns 0 because no log is attached; the message is still kept for last_message and counted.
  EXPECT_EQ(reader.log_error("Error: bad"), 0);
  EXPECT_STREQ(reader.last_message(), "Error: bad");
  // The prefix is added only if the text lacks it, so both calls leave the same message.
  // log_message adds none and raises neither counter.
  reader.log_error("bad");
  EXPECT_STREQ(reader.last_message(), "Error: bad");
  reader.log_warning("odd %d", 3);
  EXPECT_STREQ(reader.last_message(), "Warning: odd 3");
  reader.log_message("plain");
  EXPECT_STREQ(reader.last_message(), "plain");
  EXPECT_EQ(reader.error_count(), 2);
  EXPECT_EQ(reader.warning_count(), 1);

  reader.initialize_parse("<r>\n  <bad attr='1'>\n  stray text that goes on and on for much longer than sixty characters\n</r>");
  ASSERT_EQ(reader.next_item(0), 0);
  ASSERT_EQ(reader.next_item(0), 0);
  reader.log_unexpected_tag();
  EXPECT_STREQ(reader.last_message(), "Error: Unexpected or incorrectly placed tag on line 2: <bad attr='1'>");
  ASSERT_EQ(reader.next_item(0), 0);
  reader.log_unexpected_text();
  // Only "stray" is quoted, since the current item is a single word and not the whole run of text.
  EXPECT_STREQ(reader.last_message(), "Error: Unexpected text on line 3: stray");
  // Two from the start of the test and two from the unexpected items: initialize_parse does not
  // reset the counters.
  EXPECT_EQ(reader.error_count(), 4);
}

TEST(XmlMiniParse, MessagesGoToAnAttachedLog) {
  class log messages;
  xml_mini_parse reader;
  // The reader is given a plain pointer. The log is declared first and so outlives the reader.
  reader.message_log = &messages;
  reader.initialize_parse("<r>\n<p>one two three</p></r>");
  ASSERT_EQ(reader.find_element("p"), 0);
  // Five characters and the terminator hold "one" but not "one two", which forces the overflow
  // warning ahead of the error logged next.
  char out[6];
  EXPECT_EQ(reader.load_content(out, sizeof out, nullptr), ERROR_OVERFLOW);
  // With a log attached the result is positive, where it is 0 without one.
  EXPECT_GT(reader.log_error("Error: bad"), 0);
  ASSERT_EQ(messages.get_message_count(LOG_WARNING), 1);
  ASSERT_EQ(messages.get_message_count(LOG_ERROR), 1);
  char text[128];
  ASSERT_GE(messages.get_message(0, text, sizeof text), 0);
  EXPECT_STREQ(text, "Warning: Internal buffer overflow");
  log_entry_s entry{};
  ASSERT_GE(messages.get_message_entry(1, &entry), 0);
  // The type field carries other bits as well, so it has to be masked before it is compared.
  EXPECT_EQ(entry.type & LOG_TYPE_MASK, static_cast<uint32_t>(LOG_ERROR));
  EXPECT_EQ(entry.sy, 1);  // the line of the end tag, 0-based
  ASSERT_GE(messages.get_message(1, text, sizeof text), 0);
  EXPECT_STREQ(text, "Error: bad");
}

TEST(XmlMiniParse, ReadsADocumentLineByLine) {
  mapped_data md;
  ASSERT_EQ(md.map_new(0, 0, 0), 0);
  const char* lines[] = {"<settings>", "  <item name='a'>1 &lt; 2</item>", "  <item name='b'/>", "</settings>"};
  // Each line is inserted at the index right after the previous one, which builds the document in
  // order from an empty one.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(md.insert_line(i, lines[i]), 0);
  xml_mini_parse reader;
  ASSERT_EQ(reader.initialize_parse(&md), 0);
  ASSERT_EQ(reader.find_element("item"), 0);
  // Line numbers from the reader count from 0, unlike those in its messages: the first item is on
  // the second line and gives 1.
  EXPECT_EQ(reader.line_number(), 1);
  char out[32];
  EXPECT_GT(reader.load_content(out, sizeof out, nullptr), 0);
  EXPECT_STREQ(out, "1 < 2");
  // The search goes on from the end of the first item's content and finds the empty element on the
  // third line.
  ASSERT_EQ(reader.find_element("item"), 0);
  EXPECT_EQ(reader.line_number(), 2);
  EXPECT_STREQ(reader.attribute(reader.find_attribute("name")).value, "b");
  EXPECT_EQ(reader.find_element("item"), ERROR_EOD);
}

TEST(XmlMiniParse, MessagesNameTheDocumentsFile) {
  const std::string name = std::string(platform::temp_folder()) + "xml_mini_parse_named.xml";
  {
    // Binary mode writes the \r\n pairs as they stand. The file is closed before it is mapped, so
    // its whole text is on disk by then.
    FILE* file = std::fopen(name.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("<r>\r\n<p/>\r\n</r>\r\n", file);
    std::fclose(file);
  }
  mapped_data md;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", name.c_str());
  ASSERT_GE(md.map_file(&request), 0);
  EXPECT_STREQ(md.get_filename(), name.c_str());

  class log messages;
  xml_mini_parse reader;
  reader.message_log = &messages;
  ASSERT_EQ(reader.initialize_parse(&md), 0);
  EXPECT_GT(reader.log_error("Error: bad"), 0);
  log_entry_s entry{};
  ASSERT_GE(messages.get_message_entry(0, &entry), 0);
  char target[4096];
  // The entry holds only a reference to the file's name; the text itself is kept by the log and
  // has to be fetched from it.
  ASSERT_GE(messages.get_shared_string(entry.target, target, sizeof target), 0);
  EXPECT_EQ(name, target);
  std::remove(name.c_str());
}
