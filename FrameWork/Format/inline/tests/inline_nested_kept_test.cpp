// Nested SPANs and FONTs through the style commands: every character keeps
// every attribute the elements around it gave it (the innermost value of
// each name), whatever the coder makes of the elements themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Format/inline/html_inline.h"
#include "FrameWork/Format/inline/inline_state.h"
#include "FrameWork/Format/inline/tests/inline_test_support.h"
#include "FrameWork/Support/core/result_codes.h"

namespace fn = inline_function;

namespace {

using attribute_map = std::map<std::string, std::string>;

// One visible character and what the elements around it say of it.
struct styled_char {
  char ch;
  attribute_map attributes;
};

using inline_testing::decoded_value;
using inline_testing::is_style_element;
using inline_testing::lowered_text;

// The look the coder manages (and the commands change): left out of the
// comparison. A FONT's COLOR, FACE and SIZE are the same look.
bool is_managed_property(const std::string& property) {
  static const char* const prefixes[] = {"color",         "background",    "font",           "text-decoration",
                                         "text-transform", "letter-spacing", "line-height",    "vertical-align",
                                         "word-spacing",  "text-underline"};
  for (const char* prefix : prefixes)
    if (property.rfind(prefix, 0) == 0) return true;
  return false;
}

// The attributes of the tag starting at `p` (just after its name), read
// quote-aware by hand, apart from the parser the coder uses.
attribute_map attributes_of_tag(const std::string& html, size_t* p, const std::string& name) {
  attribute_map out;
  const bool style_element = is_style_element(name);
  inline_testing::tag_attribute_s read;
  while (inline_testing::read_tag_attribute(html, p, &read)) {
    const std::string& attribute = read.name;
    const std::string value = decoded_value(read.value);
    if (attribute.empty() || attribute == "/") continue;
    if (attribute == "style") {
      // Each property is an item of its own.
      std::string property;
      for (const char c : value + ";") {
        if (c != ';') {
          if (!std::isspace(static_cast<unsigned char>(c)))
            property += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          continue;
        }
        const size_t colon = property.find(':');
        if (colon != std::string::npos && !(style_element && is_managed_property(property.substr(0, colon))))
          out["style:" + property.substr(0, colon)] = property.substr(colon + 1);
        property.clear();
      }
      continue;
    }
    if (style_element && name == "font" && (attribute == "color" || attribute == "face" || attribute == "size"))
      continue;
    out[attribute] = value;
  }
  return out;
}

// The visible characters of `html` (blanks left out: the coder may move a
// blank across a tag) with the attributes in force on each.
std::vector<styled_char> styled_chars_of(const std::string& html) {
  std::vector<std::pair<std::string, attribute_map>> open;
  std::vector<styled_char> out;
  for (size_t i = 0; i < html.size(); ++i) {
    if (html[i] != '<') {
      if (!std::isspace(static_cast<unsigned char>(html[i]))) {
        styled_char c{html[i], {}};
        for (const auto& element : open)
          for (const auto& [name, value] : element.second) c.attributes[name] = value;
        out.push_back(std::move(c));
      }
      continue;
    }
    size_t p = i + 1;
    const bool ending = p < html.size() && html[p] == '/';
    if (ending) ++p;
    size_t name_end = p;
    while (name_end < html.size() && std::isalnum(static_cast<unsigned char>(html[name_end]))) ++name_end;
    const std::string name = lowered_text(html.substr(p, name_end - p));
    p = name_end;
    if (ending) {
      for (size_t k = open.size(); k-- > 0;)
        if (open[k].first == name) {
          open.erase(open.begin() + static_cast<long>(k));
          break;
        }
      i = html.find('>', p);
      if (i == std::string::npos) break;
      continue;
    }
    attribute_map attributes = attributes_of_tag(html, &p, name);
    i = p;
    if (name != "p" && name != "br") open.emplace_back(name, std::move(attributes));
  }
  return out;
}

// The first character whose attributes lost one the source gave it, or "".
std::string first_loss(const std::vector<styled_char>& before, const std::vector<styled_char>& after) {
  std::string chars_before, chars_after;
  for (const styled_char& c : before) chars_before += c.ch;
  for (const styled_char& c : after) chars_after += c.ch;
  if (chars_before != chars_after) return "text changed: " + chars_after;
  for (size_t k = 0; k < before.size(); ++k)
    for (const auto& [name, value] : before[k].attributes) {
      const auto found = after[k].attributes.find(name);
      if (found == after[k].attributes.end())
        return std::string("'") + before[k].ch + "' (" + std::to_string(k) + ") lost " + name + "=" + value;
      if (found->second != value)
        return std::string("'") + before[k].ch + "' (" + std::to_string(k) + ") has " + name + "=" + found->second +
               " for " + value;
    }
  return "";
}

// Seventeen elements each adding a look of its own, around a SPAN with a
// title: the coder's stack is full by the innermost one.
std::string deep_document() {
  const char* looks[] = {"<b>",
                         "<i>",
                         "<u>",
                         "<sup>",
                         "<span style=\"letter-spacing:1px\">",
                         "<span style=\"word-spacing:2px\">",
                         "<span style=\"line-height:3px\">",
                         "<span style=\"font-family:Arial\">",
                         "<span style=\"font-size:9px\">",
                         "<span style=\"text-transform:uppercase\">",
                         "<span style=\"font-variant:small-caps\">",
                         "<span style=\"background-color:yellow\">",
                         "<span style=\"font-stretch:condensed\">",
                         "<del>",
                         "<ins>",
                         "<s>"};
  std::string html = "<p>a <span lang=\"fr\" style=\"color:red\">x ";
  std::string ends;
  for (const char* look : looks) {
    html += look;
    html += "k ";
    std::string name = std::string(look).substr(1);
    name = name.substr(0, name.find_first_of(" >"));
    ends = "</" + name + ">" + ends;
  }
  return html + "<span title=\"deep\">two</span> m" + ends + " y</span> b</p>";
}

class InlineNestedKept : public inline_testing::tool_test {};

TEST_F(InlineNestedKept, EveryCharacterKeepsTheAttributesOfTheElementsAroundIt) {
  const std::string documents[] = {
      "<p>a <span lang=\"fr\">x <span title=\"t1\">two</span> y</span> b</p>",
      "<p>a <font lang=\"de\" color=\"red\">x <span data-n=\"1\">two</span> y</font> b</p>",
      "<p>a <span lang=\"fr\">x <span title=\"t1\">t <span dir=\"rtl\">two</span> u</span> y</span> b</p>",
      "<p>a <span title=\"outer\" lang=\"fr\">x <span title=\"inner\">two</span> y</span> b</p>",
      "<p>a <span lang=\"fr\" style=\"cursor:help\">x <span style=\"cursor:move\" title=\"t\">two</span> y</span> b</p>",
      "<p>a <span style=\"border-top-style:solid\">x <span title=\"t1\">two</span> y</span> b</p>",
      "<p>a <span lang=\"fr\">x <span style=\"padding-left:2px\">two</span> y</span> b</p>",
      "<p>a <span lang=\"fr\" style=\"margin-left:1px\">x <span style=\"margin-left:3px\">two</span> y</span> b</p>",
      "<p>a <span lang=\"fr\">x <b style=\"padding-left:1px\">two</b> y</span> b</p>",
      "<p>a <span data-x=\"a&lt;b\" lang=\"fr\">x <font face=\"Arial\" title=\"f\">t <span onclick=\"go(1)\">two</span> "
      "u</font> y</span> b</p>",
      "<p>a <span lang=\"fr\">x <span class=\"k\" id=\"n\">two</span> y</span> b</p>",
      // The style element outside: taking its look away from part of the
      // text closes the SPAN's element and opens it again.
      "<p><b>a <span lang=\"fr\">x two y</span> c</b></p>",
      "<p><i>a <span lang=\"fr\" style=\"color:red\">x two y</span> c</i></p>",
      "<p><b>a <span style=\"border-top-style:solid\">x two y</span> c</b></p>",
      deep_document(),
  };
  const auto& commands = inline_testing::STYLE_COMMANDS;
  for (const std::string& source : documents) {
    const std::vector<styled_char> before = styled_chars_of(source);
    const size_t two = source.find("two");
    const size_t y = source.rfind(" y") + 1;
    // The whole paragraph, the inner text alone, from the outer text into
    // the inner one, and from the inner text past the outer element.
    const std::pair<size_t, size_t> selections[] = {{source.find("a "), source.rfind("</p>")},
                                                    {two, two + 3},
                                                    {source.find("x "), two + 2},
                                                    {two + 1, y + 1}};
    for (const inline_testing::style_command_s& c : commands) {
      for (const auto& [from, to] : selections) {
        doc.load(source.c_str());
        doc.select(static_cast<int>(from), 0, static_cast<int>(to), 0);
        html_inline tool;
        EXPECT_EQ(tool.set_style(&doc.exchange, c.function, c.text), 0) << source << " fn " << c.function;
        const std::string after = doc.text();
        EXPECT_EQ(first_loss(before, styled_chars_of(after)), "")
            << source << " fn " << c.function << " " << from << "-" << to << "\n"
            << after;
      }
    }
  }
}

// A paragraph of more attributed elements than its atom table holds: the
// command keeps every attribute or refuses with the document unchanged;
// elements with the same attributes share their atoms.
TEST_F(InlineNestedKept, ABlockOfMoreAttributesThanItsAtomsHoldIsRefusedWhole) {
  auto spans = [](int count, bool distinct) {
    std::string html = "<p><span lang=\"fr\">a ";
    for (int i = 0; i < count; ++i)
      html += "<span title=\"t" + std::to_string(distinct ? i : 0) + "\">w" + std::to_string(i) + "</span> ";
    return html + "z</span></p>";
  };
  struct row {
    std::string html;
    bool fits;
  } rows[] = {{spans(60, true), true}, {spans(400, false), true}, {spans(400, true), false}};
  for (const row& r : rows) {
    const std::vector<styled_char> before = styled_chars_of(r.html);
    doc.load(r.html.c_str());
    doc.select(0, 0, static_cast<int>(r.html.size()), 0);
    html_inline tool;
    const int result = tool.set_style(&doc.exchange, fn::FONT_STYLE_BOLD, nullptr);
    const std::string after = doc.text();
    if (r.fits) {
      EXPECT_EQ(result, 0) << r.html.size();
      EXPECT_EQ(first_loss(before, styled_chars_of(after)), "") << after.substr(0, 400);
    } else {
      EXPECT_EQ(result, ERROR_OVERFLOW);
      EXPECT_EQ(after, r.html);
    }
  }
}

}  // namespace
