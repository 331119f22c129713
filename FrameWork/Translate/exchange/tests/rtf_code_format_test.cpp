// Laying out RTF code: the text rules (breaks before backslashes and group
// openings, indents by depth, the long-run break) and the document side
// (the caret to the end, a selection's whole lines, refusals, one undo).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Translate/exchange/rtf_code_format.h"
#include "FrameWork/Translate/exchange/translate.h"

namespace {

using lines = std::vector<std::string>;

std::string laid_out(const std::string& source) {
  std::string out;
  EXPECT_EQ(rtf_code_format::layout(source, &out), 0);
  return out;
}

TEST(RtfCodeLayout, Rules) {
  struct {
    const char* source;
    const char* expected;
  } cases[] = {
      // A group with a control word and a nested group holding a control word and text.
      {"{\\rtf1{\\b bold}}", "\r{\r  \\rtf1\r  {\r    \\b bold}}"},
      // Plain text stays on its line; a closing brace never goes below the left margin.
      {"plain text", "plain text"},
      {"}}a{", "}}a\r{"},
      // The indent drops at a closing brace before the next line is started.
      {"{{\\a}\\b}\\c", "\r{\r  {\r    \\a}\r  \\b}\r\\c"},
      {"\\\\", "\r\\\r\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(laid_out(c.source), c.expected) << c.source;
}

TEST(RtfCodeLayout, LongRunsAndDeepNestingStayBounded) {
  // 4097 characters without a break: the next one starts a line, indented.
  const std::string run(5000, 'x');
  std::string out = laid_out("{" + run);
  EXPECT_EQ(out, "\r{" + run.substr(0, 4096) + "\r  " + run.substr(4096));
  // Depth keeps counting past what is written as blanks.
  std::string deep(10000, '{');
  out = laid_out(deep + "\\x");
  const size_t last = out.rfind('\r');
  EXPECT_EQ(out.substr(last + 1), std::string(128, ' ') + "\\x");
  EXPECT_LT(out.size(), 10000u * 130u + 200u);
}

class RtfCodeFormat : public testing::Test {
 protected:
  void SetUp() override {
    test_boxes::box_texts().clear();
    mb::set_dialog_runner(test_boxes::answer_box<1>);
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    document.map_close();
  }
  void load(const lines& text) {
    ASSERT_EQ(document.map_new(MD_MAP_SILENT | MD_MAP_UNDO, 0, 0), 0);
    for (size_t i = 0; i < text.size(); ++i) ASSERT_EQ(document.insert_line(static_cast<int>(i), text[i].c_str()), 0);
    exchange.setup_from_mapped_data(&document);
  }
  lines all() {
    lines out;
    std::vector<char> buffer(1 << 20);
    for (int i = 0; i < document.get_total_lines(); ++i) {
      int length = 0;
      document.read_line(i, buffer.data(), &length);
      out.emplace_back(buffer.data(), static_cast<size_t>(length));
    }
    return out;
  }
  mapped_data document;
  edit_data_exchange exchange;
};

TEST_F(RtfCodeFormat, WithoutSelectionFromTheCaretLineToTheEnd) {
  load({"keep", "{\\rtf1", "{\\b bold}}"});
  exchange.set_caret_position(2, 1);
  ASSERT_EQ(translate::clean_rtf_code_format(&exchange), 0);
  EXPECT_EQ(all(), (lines{"keep", "", "{", "  \\rtf1", "  {", "    \\b bold}}"}));
  // One edit: one undo gives the document back.
  ASSERT_EQ(document.undo(1, nullptr), 0);
  EXPECT_EQ(all(), (lines{"keep", "{\\rtf1", "{\\b bold}}"}));
}

TEST_F(RtfCodeFormat, LinearSelectionTakesItsWholeLines) {
  load({"{\\a", "{\\b}", "\\c", "after"});
  // From the middle of line 0 to the start of line 2: lines 0 and 1.
  ASSERT_EQ(exchange.set_select(2, 0, 0, 2, 1, 0), 0);
  ASSERT_EQ(translate::clean_rtf_code_format(&exchange), 0);
  EXPECT_EQ(all(), (lines{"", "{", "  \\a", "  {", "    \\b}", "\\c", "after"}));
}

TEST_F(RtfCodeFormat, RefusalsLeaveTheDocument) {
  load({"{\\a}"});
  // A box selection.
  ASSERT_EQ(exchange.set_select(0, 0, 2, 0, 2, 0), 0);
  EXPECT_EQ(translate::clean_rtf_code_format(&exchange), ERROR_CANCEL);
  ASSERT_EQ(test_boxes::box_texts().size(), 1u);
  EXPECT_NE(test_boxes::box_texts()[0].find("Linear or No Select Required."), std::string::npos);
  EXPECT_EQ(all(), (lines{"{\\a}"}));
  // Nothing to lay out: the caret past the last line.
  exchange.set_select(0, 0);
  exchange.caret_line = 5;
  EXPECT_EQ(translate::clean_rtf_code_format(&exchange), ERROR_CONDITION);
  EXPECT_EQ(all(), (lines{"{\\a}"}));
  EXPECT_EQ(translate::clean_rtf_code_format(nullptr), ERROR_PARAMETER);
}

}  // namespace
