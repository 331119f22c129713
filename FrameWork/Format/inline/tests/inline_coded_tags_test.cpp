// What the style commands write around the document's own tags: every
// attribute of a link, span or font comes out with its value, whatever
// characters the value holds and however it was quoted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Format/inline/html_inline.h"
#include "FrameWork/Format/inline/inline_state.h"
#include "FrameWork/Format/inline/tests/inline_test_support.h"
#include "FrameWork/Support/core/result_codes.h"

namespace fn = inline_function;

namespace {

// The attributes of every tag of `html` but the style elements the commands
// write and take away: "name attr=value" with names lowered and the five
// references of quoting decoded, sorted. Read by hand, quote-aware, apart from the
// parser the coder uses.
std::vector<std::string> tag_attributes_of(const std::string& html, bool every_attribute = false) {
  using inline_testing::decoded_value;
  using inline_testing::lowered_text;
  std::vector<std::string> out;
  size_t i = 0;
  while ((i = html.find('<', i)) != std::string::npos) {
    size_t p = i + 1;
    if (p < html.size() && html[p] == '/') {
      i = html.find('>', p);
      if (i == std::string::npos) break;
      continue;
    }
    size_t name_end = p;
    while (name_end < html.size() && std::isalnum(static_cast<unsigned char>(html[name_end]))) ++name_end;
    const std::string name = lowered_text(html.substr(p, name_end - p));
    p = name_end;
    const bool skip = inline_testing::is_style_element(name);
    inline_testing::tag_attribute_s read;
    while (inline_testing::read_tag_attribute(html, &p, &read)) {
      const std::string& attribute = read.name;
      const std::string& value = read.value;
      const bool has_value = read.has_value;
      // A style element's CLASS and ID stay, on whichever inline
      // element the coder writes; its look becomes CSS.
      const bool kept = !skip || attribute == "class" || attribute == "id" || every_attribute;
      const std::string owner = skip ? std::string("(inline)") : name;
      if (every_attribute && skip && attribute == "style") {
        // The coder writes the style again: each property is an item.
        std::string property;
        for (const char c : decoded_value(value) + ";") {
          if (c != ';') {
            if (!std::isspace(static_cast<unsigned char>(c))) property += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
          }
          if (!property.empty()) out.push_back(owner + " style:" + property);
          property.clear();
        }
      } else if (kept && !attribute.empty() && attribute != "/") {
        out.push_back(owner + " " + attribute + (has_value ? "=" + decoded_value(value) : std::string()));
      }
    }
    i = p;
  }
  // A style element split where the selection starts carries its CLASS on
  // both parts: each attribute is counted once.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

class InlineCodedTags : public inline_testing::tool_test {};

TEST_F(InlineCodedTags, EveryAttributeOfTheDocumentsTagsKeepsItsValue) {
  const char* documents[] = {
      "<p>one <a href=\"x?a>b\">two</a> three</p>",
      "<p>one <a href=\"x?a<b\" title=\"c > d\">two</a> three</p>",
      "<p>one <a HREF='say \"hi\"'>two</a> three</p>",
      "<p>one <a title=\"it's &quot;so&quot;\">two</a> three</p>",
      "<p>one <a title='both \" and &apos;'>two</a> three</p>",
      "<p>one <a href=\"a.html?x=1&amp;y=2\" title=\"&lt;b&gt;\">two</a> three</p>",
      "<p>one <a title=\"\" href=\"a.html\">two</a> three</p>",
      "<p>one <a title=x<y href=a.html>two</a> three</p>",
      "<P>one <A HREF=\"x>y\" NAME=\"n1\">two</A> three</P>",
      "<p>one <span class=\"k>l\" id=\"n\">two</span> three</p>",
      "<p>one <font color=\"red\" class='a<b \"c\"'>two</font> three</p>",
      "<p>one <abbr title=\"x > y\">two</abbr> <img src=\"i.png\" alt=\"<i>\"> three</p>",
  };
  const auto& commands = inline_testing::STYLE_COMMANDS;
  for (const char* html : documents) {
    const std::string source = html;
    const std::vector<std::string> before = tag_attributes_of(source);
    ASSERT_FALSE(before.empty()) << source;
    for (const inline_testing::style_command_s& c : commands) {
      // The whole paragraph, and a selection from inside the element.
      for (const auto& [from, to] : {std::pair{source.find("one"), source.find("three") + 5},
                                     std::pair{source.find("two") + 1, source.find("three") + 2}}) {
        doc.load(html);
        doc.select(static_cast<int>(from), 0, static_cast<int>(to), 0);
        html_inline tool;
        const int result = tool.set_style(&doc.exchange, c.function, c.text);
        const std::string after = doc.text();
        EXPECT_EQ(result, 0) << source << " fn " << c.function;
        EXPECT_EQ(tag_attributes_of(after), before) << source << " fn " << c.function << " from " << from << "\n"
                                                    << after;
      }
    }
  }
}

// Every attribute a document's SPAN or FONT held, whatever the coder makes
// of its look, comes out on the element it writes for the run; only style
// properties the command itself sets may change.
TEST_F(InlineCodedTags, EveryAttributeOfTheDocumentsSpansAndFontsComesOut) {
  const char* documents[] = {
      "<p>one <span title=\"t1\">two</span> three</p>",
      "<p>one <font lang=\"fr\" color=\"red\">two</font> three</p>",
      "<p>one <span style=\"cursor:help\">two</span> three</p>",
      "<p>one <span style=\"cursor:help; color:blue\">two</span> three</p>",
      "<p>one <span data-x=\"a&lt;b\">two</span> three</p>",
      "<p>one <font onclick=\"go(1)\" face=\"Arial\">two</font> three</p>",
      "<p>one <span class=\"k\" title=\"t\" lang=\"de\" dir=\"rtl\" data-n=\"7\" onclick=\"f()\">two</span> three</p>",
      "<P>one <SPAN TITLE=\"Big\" LANG=\"EN\">two</SPAN> three</P>",
      "<p>one <font size=\"4\" title=\"f\" style=\"white-space:nowrap\">two</font> three</p>",
  };
  struct command {
    int function;
    const char* text;
    const char* changes;  // the style property the command sets
  } commands[] = {{fn::FONT_STYLE_BOLD, nullptr, "font-weight"},
                  {fn::FONT_STYLE_ITALIC, nullptr, "font-style"},
                  {fn::FONT_STYLE_CLEAR_ALL, nullptr, "color"},
                  {fn::FONT_COLOR_LIST, "green", "color"}};
  for (const char* html : documents) {
    const std::string source = html;
    const std::vector<std::string> before = tag_attributes_of(source, true);
    for (const command& c : commands) {
      std::vector<std::string> wanted;
      // A FONT's COLOR, FACE and SIZE are its look, written again as CSS.
      for (const std::string& item : before)
        if (item.rfind(std::string("(inline) style:") + c.changes + ":", 0) != 0 && item.rfind("(inline) color=", 0) != 0 &&
            item.rfind("(inline) face=", 0) != 0 && item.rfind("(inline) size=", 0) != 0)
          wanted.push_back(item);
      // Over the whole element, the whole paragraph and part of the element.
      const size_t two = source.find("two");
      for (const auto& [from, to] : {std::pair{two, two + 3}, std::pair{source.find("one"), source.find("three") + 5},
                                     std::pair{two + 1, source.find("three") + 2}, std::pair{source.find("one"), two + 2}}) {
        doc.load(html);
        doc.select(static_cast<int>(from), 0, static_cast<int>(to), 0);
        html_inline tool;
        EXPECT_EQ(tool.set_style(&doc.exchange, c.function, c.text), 0) << source << " fn " << c.function;
        const std::string after = doc.text();
        const std::vector<std::string> got = tag_attributes_of(after, true);
        for (const std::string& item : wanted)
          EXPECT_NE(std::find(got.begin(), got.end(), item), got.end())
              << item << " lost: " << source << " fn " << c.function << " " << from << "-" << to << "\n" << after;
      }
    }
  }
}

}  // namespace

namespace {

// Whether every end tag of `html` closes the element opened last (names
// case-blind; elements without an end tag left out), and all are closed.
std::string crossing_in(const std::string& html) {
  static const char* const void_names[] = {"br", "img", "hr", "input", "meta", "link"};
  std::vector<std::string> open;
  for (size_t i = html.find('<'); i != std::string::npos; i = html.find('<', i + 1)) {
    const bool ending = html[i + 1] == '/';
    size_t p = i + (ending ? 2 : 1);
    std::string name;
    while (p < html.size() && std::isalnum(static_cast<unsigned char>(html[p])))
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[p++])));
    char quote = 0;
    while (p < html.size() && (quote || html[p] != '>')) {
      if (html[p] == '"' || html[p] == '\'') quote = quote == html[p] ? 0 : quote ? quote : html[p];
      ++p;
    }
    const bool self_closed = p > 0 && html[p - 1] == '/';
    i = p;
    if (name.empty() || self_closed || std::find(std::begin(void_names), std::end(void_names), name) != std::end(void_names))
      continue;
    if (!ending) {
      open.push_back(name);
    } else if (open.empty() || open.back() != name) {
      return "</" + name + "> closes " + (open.empty() ? std::string("nothing") : "<" + open.back() + ">");
    } else {
      open.pop_back();
    }
  }
  return open.empty() ? std::string() : "<" + open.back() + "> left open";
}

// The text of `html` without its tags, white space as single blanks.
std::string text_only(const std::string& html) {
  std::string out;
  bool in_tag = false;
  char quote = 0;
  for (char c : html) {
    if (in_tag) {
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        in_tag = false;
      }
    } else if (c == '<') {
      in_tag = true;
    } else if (c == '\n' || c == ' ') {
      // The coder wraps lines: a line break stands for a blank.
      if (out.empty() || out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// Selections that start or end inside the document's own inline elements,
// or around them: the coded tags nest with them, the text and the tags'
// attributes are kept.
TEST_F(InlineCodedTags, CodedTagsNestWithTheDocumentsElements) {
  const char* documents[] = {
      "<p>one <a href=\"x?a>b\">two four</a> three</p>",
      "<p>one <a href=\"x.html\" name=\"n\">two <abbr title=\"t\">four</abbr> five</a> three</p>",
      "<p>one <span class=\"k\">two four</span> three</p>",
      "<p>one <font color=\"red\">two four</font> three</p>",
      "<p>one <a href=\"x.html\"><span class=\"k\">two</span> four</a> three</p>",
      "<p><b>one <a href=\"x.html\">two four</a></b> three</p>",
      "<p>one <a href=\"x.html\">two <i>four</i></a> three</p>",
  };
  const auto& commands = inline_testing::STYLE_COMMANDS;
  for (const char* html : documents) {
    const std::string source = html;
    const std::string words = text_only(source);
    const std::vector<std::string> attributes = tag_attributes_of(source);
    // Each word's start, second character and end: selections starting
    // and ending before, inside and after each element.
    std::vector<int> stops;
    for (const char* word : {"one", "two", "four", "five", "three"}) {
      const size_t at = source.find(std::string(">") + word) != std::string::npos
                            ? source.find(std::string(">") + word) + 1
                            : source.find(std::string(" ") + word) + 1;
      if (source.find(word) == std::string::npos) continue;
      for (size_t k : {at, at + 1, at + std::strlen(word)}) stops.push_back(static_cast<int>(k));
    }
    std::sort(stops.begin(), stops.end());
    for (const inline_testing::style_command_s& c : commands) {
      for (size_t a = 0; a < stops.size(); ++a) {
        for (size_t b = a + 1; b < stops.size(); ++b) {
          doc.load(html);
          doc.select(stops[a], 0, stops[b], 0);
          html_inline tool;
          const int result = tool.set_style(&doc.exchange, c.function, c.text);
          const std::string after = doc.text();
          const std::string where = source + " fn " + std::to_string(c.function) + " " + std::to_string(stops[a]) +
                                    "-" + std::to_string(stops[b]) + "\n" + after;
          EXPECT_TRUE(result == 0 || result == ERROR_RANGE) << result << " " << where;
          if (result < 0) EXPECT_EQ(after, source) << where;
          EXPECT_EQ(crossing_in(after), "") << where;
          EXPECT_EQ(text_only(after), words) << where;
          EXPECT_EQ(tag_attributes_of(after), attributes) << where;
        }
      }
    }
  }
}

}  // namespace
