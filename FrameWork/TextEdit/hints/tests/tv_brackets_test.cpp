// The bracket search over document lines: nesting, brackets in comments
// and strings left out, searches across lines both ways, and requests that
// name no bracket.
#include "FrameWork/TextEdit/hints/tv_brackets.h"

#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/document_text.h"

namespace {

hint_request_s request_at(char bracket, int column, int line) {
  return hint_request_s{bracket, column, line, 0, -1, -1, 0, -1};
}

// The match of the bracket at (column, line) as "column,line", or "none".
std::string match_of(mapped_data& document, int column, int line) {
  std::string text;
  if (!tv_document_lines(&document)(line, &text) || column >= static_cast<int>(text.size())) return "no line";
  hint_request_s request = request_at(text[static_cast<size_t>(column)], column, line);
  bool forward = false;
  const char other = tv_partner_bracket(request.typed, &forward);
  if (other == 0) return "not a bracket";
  const tv_line_source lines = tv_document_lines(&document);
  const int result = forward ? tv_find_bracket_forward(lines, &request, other)
                             : tv_find_bracket_backward(lines, &request, other);
  if (result < 0) return result == ERROR_EOD ? "none" : "error";
  return std::to_string(request.match_column) + "," + std::to_string(request.match_line);
}

TEST(Brackets, MatchesByTable) {
  struct row {
    const char* text;
    int column, line;
    const char* match;
  };
  const row rows[] = {
      {"f(a,(b),c)", 1, 0, "9,0"},  // the outer pair around a nested one
      {"f(a,(b),c)", 9, 0, "1,0"},
      {"f(a,(b),c)", 4, 0, "6,0"},
      {"x = a[i[2]];", 5, 0, "10,0"},
      {"if (s == \")\") { t(); }", 3, 0, "12,0"},  // a ')' in a string is no match
      {"g(1 /* ) */, 2)", 1, 0, "14,0"},           // nor in a comment
      {"h('(', x)", 8, 0, "1,0"},                   // backward over a quoted '('
      {"k(1, // )\n  2)", 1, 0, "3,1"},              // a line comment ends at its line
      {"int main() {\n  a = 1;\n  {\n  }\n}", 11, 0, "0,4"},
      {"int main() {\n  a = 1;\n  {\n  }\n}", 0, 4, "11,0"},
      {"f(a, b", 1, 0, "none"},   // never closed
      {"a, b)", 4, 0, "none"},    // never opened
      {"s = \"(\";", 5, 0, "none"},  // the request's own bracket in a string finds nothing
  };
  for (const row& r : rows) {
    mapped_data document;
    ASSERT_EQ(insert_text_lines(document, r.text), 0);
    EXPECT_EQ(match_of(document, r.column, r.line), r.match) << r.text << " @" << r.column << "," << r.line;
  }
}

TEST(Brackets, RequestsThatNameNoBracketFindNothing) {
  mapped_data document;
  ASSERT_EQ(insert_text_lines(document, "f(a)\nb"), 0);
  const tv_line_source lines = tv_document_lines(&document);
  struct row {
    char typed;
    int column, line;
  };
  const row rows[] = {{'(', 0, 0}, {'(', 40, 0}, {'(', -1, 0}, {'(', 0, 7}, {'(', 0, -1}, {')', 1, 0}};
  for (const row& r : rows) {
    hint_request_s request = request_at(r.typed, r.column, r.line);
    EXPECT_EQ(tv_find_bracket_forward(lines, &request, ')'), ERROR_EOD) << r.column << "," << r.line;
    EXPECT_EQ(request.match_line, -1);
  }
  bool forward = true;
  EXPECT_EQ(tv_partner_bracket('x', &forward), 0);
}

TEST(Brackets, BlankingLeavesTheCodeInPlace) {
  struct row {
    const char* line;
    const char* blanked;
  };
  const row rows[] = {
      {"a(\"x)\") // )", "a(    )     "},
      {"/* ( */ b( 'c' )", "        b(     )"},
      {"d /* open", "d        "},
      {"e */ (", "e */ ("},  // a close with nothing open is code
      {"'\"' (", "    ("},
  };
  for (const row& r : rows) {
    std::string text = r.line;
    tv_blank_comments_and_strings(&text);
    EXPECT_EQ(text, r.blanked) << r.line;
  }
}

TEST(Brackets, AMegabyteOfBracketsIsSearchedWhole) {
  mapped_data document;
  document.max_line_length = 1 << 21;
  const std::string line = std::string(500000, '(') + std::string(500000, ')');
  ASSERT_EQ(document.insert_line(0, line.c_str()), 0);
  EXPECT_EQ(match_of(document, 0, 0), std::to_string(line.size() - 1) + ",0");
  EXPECT_EQ(match_of(document, 499999, 0), "500000,0");
}

}  // namespace
