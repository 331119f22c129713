// Hostile documents and settings for every command: lines of a megabyte,
// tabs everywhere, margins at both ends of their range and past them,
// selections past the document's end. Each command answers a code, keeps
// its lines within the margin's bound, and one undo takes back what it did.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "FrameWork/Format/preformat/preformat.h"
#include "FrameWork/Format/preformat/tests/preformat_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_align.h"

namespace preformat_test {
namespace {


class PreformatBadInput : public quiet_boxes {};

std::string megabyte_line() {
  std::string line;
  while (line.size() < 1'000'000) line += "word" + std::to_string(line.size() % 97) + " ";
  return line;
}

TEST_F(PreformatBadInput, EveryCommandEndsWithACodeAndOneUndo) {
  const text_lines documents[] = {
      {megabyte_line(), "", "tail"},
      {"\t\ta\tb\t\tc", "\t", "x\ty", "", "\t\t\t\t\t\t\t\t\t\t\t\tfar"},
      {std::string(5000, 'w'), "short"},
      {"", "", ""},
      {"- - - - =", "====", "   ---   ", "$ ( ) 1,2 . *"},
  };
  struct command {
    const char* name;
    std::function<int(preformat&, edit_data_exchange*)> run;
  };
  const command commands[] = {
      {"reflow as specified", [](preformat& t, edit_data_exchange* e) { return t.reflow_custom(e, PF_CMD_AS_SPECIFIED); }},
      {"reflow hanging", [](preformat& t, edit_data_exchange* e) { return t.reflow_roll(e, PF_ROLL_HANGING); }},
      {"align centre", [](preformat& t, edit_data_exchange* e) { return t.quad(e, QUAD_CENTER); }},
      {"align justify", [](preformat& t, edit_data_exchange* e) { return t.quad(e, QUAD_JUSTIFY); }},
      {"fill", [](preformat& t, edit_data_exchange* e) { return t.fill_area(e); }},
      {"subtotal rule", [](preformat& t, edit_data_exchange* e) { return t.insert_line(e, PF_RULE_SUBTOTAL); }},
      {"heading underline", [](preformat& t, edit_data_exchange* e) { return t.insert_line(e, PF_RULE_HEADING_UNDERLINE); }},
      {"remove lines", [](preformat& t, edit_data_exchange* e) { return t.remove_lines(e); }},
  };
  struct place {
    const char* name;
    int mode, start_column, start_line, end_column, end_line;
  };
  const place places[] = {
      {"caret at the start", 0, 0, 0, 0, 0},
      {"caret far right", 0, 0, 0, 3000, 0},
      {"caret past the end", 0, 0, 0, 5, 99},
      {"lines past the end", 1, 0, 1, 4, 99},
      {"a block past the end", 2, 2, 0, 40, 99},
  };
  for (int margin : {10, 80, 2048, 4096}) {
    for (const text_lines& given : documents) {
      for (const command& c : commands) {
        for (const place& p : places) {
          SCOPED_TRACE(std::string(c.name) + ", " + p.name + ", margin " + std::to_string(margin) + ", " +
                       given[0].substr(0, 12));
          document_fixture doc(given);
          const text_lines text = doc.all();
          ASSERT_EQ(text.size(), given.size());
          preformat tool;
          tool.props.reflow_width = margin;
          tool.props.fill_blank_lines = 1;
          preformat::remembered_remove_options() = {1, 1, 1};
          if (p.mode == 0)
            doc.caret(p.end_column, p.end_line);
          else
            doc.select(p.start_column, p.start_line, p.end_column, p.end_line, p.mode);
          const int result = c.run(tool, &doc.exchange);
          const text_lines after = doc.all();
          // A refusal before the first line leaves all; an alignment that
          // stops at a line keeps the lines before it (one undo still).
          if (result < 0 && c.name != std::string("align centre") && c.name != std::string("align justify")) {
            EXPECT_TRUE(after == text) << std::hex << result;
            continue;
          }
          // New lines stay within the margin's bound, or within the longest
          // line they were made from (an underline, a block of a long line).
          size_t longest = 0;
          for (const std::string& line : text) longest = std::max(longest, line.size());
          const size_t bound = std::max({2 * static_cast<size_t>(std::min(margin, 2048)) + 1, size_t{3001 + 24}, longest});
          for (const std::string& line : after) EXPECT_LE(line.size(), bound);
          if (after != text) {
            ASSERT_EQ(doc.document.undo(1, nullptr), 0);
            EXPECT_TRUE(doc.all() == text);
          }
        }
      }
    }
  }
  preformat::remembered_remove_options() = {};
}

}  // namespace
}  // namespace preformat_test
