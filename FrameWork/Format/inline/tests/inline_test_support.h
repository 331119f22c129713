// What the inline style tool's tests share: documents over a headless
// exchange (from the block tool's tests), positions found by text, the
// parameter text of the application record, and a reader of a tag's
// attributes written by hand, apart from the parser the coder uses.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "FrameWork/Format/block/tests/block_test_support.h"
#include "FrameWork/Format/inline/html_inline.h"
#include "FrameWork/Support/core/app_record.h"

namespace inline_testing {

// The column of `text` on line `line` of `html` (its first character, or
// the one after it with `after`).
inline int column_of(const std::string& html, int line, const std::string& text, bool after = false) {
  size_t start = 0;
  for (int i = 0; i < line; ++i) start = html.find('\n', start) + 1;
  const size_t at = html.find(text, start);
  if (at == std::string::npos) return -1;
  return static_cast<int>(at - start + (after ? text.size() : 0));
}

inline std::string lowered_text(std::string t) {
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

// A value with the five references of quoting (and &#39;) decoded.
inline std::string decoded_value(const std::string& v) {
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
}

// The elements the style commands write and take away.
inline bool is_style_element(const std::string& name) {
  static const char* const names[] = {"b", "i", "u", "s", "strike", "font", "span", "sub", "sup", "em", "strong"};
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

struct tag_attribute_s {
  std::string name;   // lowered
  std::string value;  // as written, quotes taken off
  bool has_value = false;
};

// Reads the next attribute of the tag whose text goes on at `*p`, quote-aware;
// false at the tag's '>' or the text's end.
inline bool read_tag_attribute(const std::string& html, size_t* p, tag_attribute_s* out) {
  while (*p < html.size() && std::isspace(static_cast<unsigned char>(html[*p]))) ++*p;
  if (*p >= html.size() || html[*p] == '>') return false;
  const size_t a = *p;
  while (*p < html.size() && !std::isspace(static_cast<unsigned char>(html[*p])) && html[*p] != '=' && html[*p] != '>')
    ++*p;
  *out = tag_attribute_s{lowered_text(html.substr(a, *p - a)), {}, false};
  if (*p < html.size() && html[*p] == '=') {
    out->has_value = true;
    ++*p;
    if (*p < html.size() && (html[*p] == '"' || html[*p] == '\'')) {
      const char q = html[*p];
      const size_t e = html.find(q, *p + 1);
      out->value = html.substr(*p + 1, e - *p - 1);
      *p = e == std::string::npos ? html.size() : e + 1;
    } else {
      const size_t v = *p;
      while (*p < html.size() && !std::isspace(static_cast<unsigned char>(html[*p])) && html[*p] != '>') ++*p;
      out->value = html.substr(v, *p - v);
    }
  }
  return true;
}

// The style commands the attribute tests put each document through: bold,
// italic, clear all and a colour.
struct style_command_s {
  int function;
  const char* text;
};
inline constexpr style_command_s STYLE_COMMANDS[] = {{inline_function::FONT_STYLE_BOLD, nullptr},
                                                     {inline_function::FONT_STYLE_ITALIC, nullptr},
                                                     {inline_function::FONT_STYLE_CLEAR_ALL, nullptr},
                                                     {inline_function::FONT_COLOR_LIST, "green"}};

class tool_test : public page_driver::pages_test {
 protected:
  void SetUp() override {
    pages_test::SetUp();
    saved_parameters = support::app()->c_function_params;
  }
  void TearDown() override {
    support::app()->c_function_params = saved_parameters;
    pages_test::TearDown();
  }
  void parameters(const char* text) { support::app()->c_function_params = const_cast<char*>(text); }
  // A linear selection from the start of `from` to the end of `to`, both
  // on the lines given.
  void select_text(const std::string& html, int from_line, const std::string& from, int to_line,
                   const std::string& to) {
    doc.select(column_of(html, from_line, from), from_line, column_of(html, to_line, to, true), to_line);
  }
  block_testing::document_fixture doc;
  char* saved_parameters = nullptr;
};

}  // namespace inline_testing
