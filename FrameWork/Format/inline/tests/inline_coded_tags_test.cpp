// What the style commands write around the document's own tags: every
// attribute of a link, span or font comes out with its value, whatever
// characters the value holds and however it was quoted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
std::vector<std::string> tag_attributes_of(const std::string& html) {
  static const char* const style_names[] = {"b", "i", "u", "s", "strike", "font", "span", "sub", "sup", "em", "strong"};
  const auto decode = [](std::string v) {
    static const std::pair<const char*, const char*> refs[] = {
        {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    std::string out;
    for (size_t i = 0; i < v.size();) {
      bool done = false;
      for (const auto& [ref, ch] : refs)
        if (v.compare(i, std::strlen(ref), ref) == 0) {
          out += ch;
          i += std::strlen(ref);
          done = true;
          break;
        }
      if (!done) out += v[i++];
    }
    return out;
  };
  const auto lower = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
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
    const std::string name = lower(html.substr(p, name_end - p));
    p = name_end;
    const bool skip = std::find(std::begin(style_names), std::end(style_names), name) != std::end(style_names);
    while (p < html.size() && html[p] != '>') {
      while (p < html.size() && std::isspace(static_cast<unsigned char>(html[p]))) ++p;
      if (p >= html.size() || html[p] == '>') break;
      const size_t a = p;
      while (p < html.size() && !std::isspace(static_cast<unsigned char>(html[p])) && html[p] != '=' && html[p] != '>') ++p;
      const std::string attribute = lower(html.substr(a, p - a));
      std::string value;
      bool has_value = false;
      if (p < html.size() && html[p] == '=') {
        has_value = true;
        ++p;
        if (p < html.size() && (html[p] == '"' || html[p] == '\'')) {
          const char q = html[p];
          const size_t e = html.find(q, p + 1);
          value = html.substr(p + 1, e - p - 1);
          p = e + 1;
        } else {
          const size_t v = p;
          while (p < html.size() && !std::isspace(static_cast<unsigned char>(html[p])) && html[p] != '>') ++p;
          value = html.substr(v, p - v);
        }
      }
      // A style element's CLASS and ID stay, on whichever inline
      // element the coder writes; its look becomes CSS.
      const bool kept = !skip || attribute == "class" || attribute == "id";
      if (kept && !attribute.empty() && attribute != "/")
        out.push_back((skip ? std::string("(inline)") : name) + " " + attribute +
                      (has_value ? "=" + decode(value) : std::string()));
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
  struct command {
    int function;
    const char* text;
  } commands[] = {{fn::FONT_STYLE_BOLD, nullptr},
                  {fn::FONT_STYLE_ITALIC, nullptr},
                  {fn::FONT_STYLE_CLEAR_ALL, nullptr},
                  {fn::FONT_COLOR_LIST, "green"}};
  for (const char* html : documents) {
    const std::string source = html;
    const std::vector<std::string> before = tag_attributes_of(source);
    ASSERT_FALSE(before.empty()) << source;
    for (const command& c : commands) {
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

}  // namespace
