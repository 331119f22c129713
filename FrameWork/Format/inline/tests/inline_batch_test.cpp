// Style commands over many blocks written back as joined writes against the
// same blocks written one by one: bold, italic, a colour and clearing over
// the manuals and a made-up document, with the whole text, part of it (the
// ends inside words) or a caret, give the same document, caret, selection
// and result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Format/inline/html_inline.h"
#include "FrameWork/Format/inline/inline_state.h"
#include "FrameWork/Format/inline/tests/inline_test_support.h"
#include "FrameWork/Format/tools/segment_batch.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/documents/tests/document_text.h"

namespace fn = inline_function;
using page_driver::boxes;

namespace {

// The tests run each command twice from the same source, once with segment_batch joining off and
// once with it on, and compare two snapshots of everything the command may change. A snapshot is
// taken by value, because the next run loads its source into the same doc object. The run with
// joining off serves as the reference. The joining switch is static and outlives a tool, so it is
// turned on again after each command and once more when a test ends.
struct styled_outcome_s {
  int result = 0;
  std::string text;
  std::vector<uint16_t> line_flags;  // user flags and the change marks
  int caret_column = 0, caret_line = 0;
  int select_count = 0;
  edx_select_s selection{};
  size_t messages = 0;
};

class InlineBatch : public inline_testing::tool_test {
 protected:
  // This covers a run that an exception ends before it can turn joining on again itself.
  void TearDown() override {
    segment_batch::set_joining(true);
    tool_test::TearDown();
  }

  styled_outcome_s run(const std::string& source, int place, int function, const char* text, bool joined) {
    doc.load(source.c_str());
    const int lines = doc.document.get_total_lines();
    if (place == 0) doc.select(0, 0, 0, lines);
    if (place == 1) doc.select(3, lines / 6, 2, lines - lines / 5);
    if (place == 2) doc.caret(4, lines / 2);
    segment_batch::set_joining(joined);
    // Emptied here so that the count taken below holds this command's messages alone.
    boxes().clear();
    html_inline tool;
    styled_outcome_s out;
    out.result = tool.set_style(&doc.exchange, function, text);
    segment_batch::set_joining(true);
    out.messages = boxes().size();
    out.text = doc.text();
    for (int y = 0; y < doc.document.get_total_lines(); ++y) {
      uint16_t f = 0;
      doc.document.get_line_flags(y, &f);
      out.line_flags.push_back(f);
    }
    out.caret_column = doc.exchange.caret_column;
    out.caret_line = doc.exchange.caret_line;
    out.select_count = doc.exchange.select_count;
    // Without a selection the snapshot keeps its zeroed range, so two runs that both end without
    // one compare equal.
    if (doc.exchange.selection != nullptr && doc.exchange.select_count > 0) out.selection = doc.exchange.selection[0];
    return out;
  }

  // Three places times four commands give twelve comparisons for each source. The checks are all
  // EXPECT, so one difference does not hide the later ones, and each names its place and function.
  void compare_everywhere(const std::string& name, const std::string& source) {
    const struct {
      int function;
      const char* text;
    } commands[] = {{fn::FONT_STYLE_BOLD, nullptr},
                    {fn::FONT_STYLE_ITALIC, nullptr},
                    {fn::FONT_COLOR_LIST, "green"},
                    {fn::FONT_STYLE_CLEAR_ALL, nullptr}};
    for (int place = 0; place < 3; ++place)
      for (const auto& command : commands) {
        const styled_outcome_s apart = run(source, place, command.function, command.text, false);
        const styled_outcome_s joined = run(source, place, command.function, command.text, true);
        const std::string where =
            name + " place " + std::to_string(place) + " function " + std::to_string(command.function);
        EXPECT_EQ(joined.result, apart.result) << where;
        EXPECT_EQ(joined.messages, apart.messages) << where;
        EXPECT_EQ(joined.text, apart.text) << where;
        EXPECT_EQ(joined.line_flags, apart.line_flags) << where;
        EXPECT_EQ(joined.caret_column, apart.caret_column) << where;
        EXPECT_EQ(joined.caret_line, apart.caret_line) << where;
        EXPECT_EQ(joined.select_count, apart.select_count) << where;
        EXPECT_TRUE(joined.selection.start_line == apart.selection.start_line &&
                    joined.selection.start_column == apart.selection.start_column &&
                    joined.selection.end_line == apart.selection.end_line &&
                    joined.selection.end_column == apart.selection.end_column)
            << where;
      }
  }
};

TEST_F(InlineBatch, AMadeUpDocument) {
  std::string source = "<html><body>\n<h1>A title</h1>\n";
  // The remainders mix the layouts: paragraphs 0, 3, 6 and 9 run over two lines, 1, 5 and 9 are
  // followed by an empty line, and 2, 6 and 10 by a table. Paragraph 9 has both a second line and
  // an empty line after it.
  for (int i = 0; i < 12; ++i) {
    source += "<p>(" + std::to_string(i) + ") Some <i>words</i> in a paragraph that runs on and on";
    source += i % 3 == 0 ? "\n  over a second line" : "";
    source += " to its end.</p>\n";
    if (i % 4 == 1) source += "\n";
    if (i % 4 == 2) source += "<table><tr><td>a cell</td><td>another <b>cell</b></td></tr></table>\n";
  }
  source += "</body></html>\n";
  compare_everywhere("made up", source);
}

TEST_F(InlineBatch, TheManuals) {
  for (const char* file : {"git-init.html", "python-tutorial-interpreter.html", "postgresql-collation.html"}) {
    const std::string source = test_files::read_file(std::string(CADREL_TEST_DATA) + "/manuals/" + file);
    // An empty source would make both runs agree without testing anything, so the test stops here.
    ASSERT_FALSE(source.empty()) << file;
    compare_everywhere(file, source);
  }
}

}  // namespace
