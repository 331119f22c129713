// Every block command, through parameters and without a dialog, on every
// paragraph of two real manuals (Debian's python3.11-doc and
// postgresql-doc-15 pages): the text stays as it was, and nothing outside
// the paragraph's lines changes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/block/tests/block_test_support.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Binary, so that line ends arrive as they are in the file. A file that cannot be opened gives an
// empty string, which run_everywhere rejects.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  // The <= makes text after the last line end count as a line even when it is empty: "a\nb\n"
  // gives "a", "b" and "". Empty text gives one empty line. The loop ends because at becomes size
  // + 1.
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    // Without its carriage return a line compares equal whether it ended in CR LF or LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// The text without markup, space or the fillers the commands put in cells.
std::string bare_text(const std::string& html) {
  std::string out;
  // Set at '<' before the character is looked at and cleared at '>' after it, so that neither
  // bracket of a tag gets into the result. "<p>a&nbsp;b c</p>" gives "abc".
  bool in_tag = false;
  for (size_t i = 0; i < html.size(); ++i) {
    const char c = html[i];
    if (c == '<') in_tag = true;
    if (!in_tag) {
      if (html.compare(i, 6, "&nbsp;") == 0 || html.compare(i, 6, "&#160;") == 0) {
        // Both entities are six characters long: five are skipped here and the sixth by the loop's
        // own ++i.
        i += 5;
        continue;
      }
      // Space of every kind is dropped because the reflow commands may break and indent lines
      // anew; only the remaining characters must keep their order.
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
    }
    if (c == '>') in_tag = false;
  }
  return out;
}

// One command with its parameter text. std::function hides the differing argument lists, as some
// commands take a number and others just the exchange.
struct command_s {
  const char* name;
  const char* parameters;
  std::function<int(block&, edit_data_exchange*)> run;
};

class BlockDocuments : public page_driver::pages_test {
 protected:
  void SetUp() override {
    pages_test::SetUp();
    saved_parameters = support::app()->c_function_params;
    // The whole settings are copied before repeat is changed, so TearDown can put them back in one
    // assignment.
    saved_table = format::block_to_table_settings();
    format::block_to_table_settings().repeat = 1;
  }
  void TearDown() override {
    support::app()->c_function_params = saved_parameters;
    format::block_to_table_settings() = saved_table;
    pages_test::TearDown();
  }

  // Applies each command to each paragraph on a freshly loaded document, so edits never add up and
  // positions taken from the source stay valid. Two things are then checked: the bare text is the
  // same, and the lines that differ lie within the paragraph.
  void run_everywhere(const char* file) {
    const std::string source = read_file(std::string(CADREL_TEST_DATA) + "/manuals/" + file);
    ASSERT_FALSE(source.empty()) << file;
    const std::vector<std::string> source_lines = lines_of(source);
    const std::string source_text = bare_text(source);
    const std::vector<command_s> commands = {
        {"spacing", "", [](block& b, edit_data_exchange* x) { return b.block_spacing_change(x, 12873); }},
        {"first indent", "", [](block& b, edit_data_exchange* x) { return b.first_indent_change(x, 12822); }},
        {"margins", "", [](block& b, edit_data_exchange* x) { return b.indent_change(x, 12848); }},
        {"center", "", [](block& b, edit_data_exchange* x) { return b.set_block_align(x, 3); }},
        {"properties", "NoQuery: 1", [](block& b, edit_data_exchange* x) { return b.block_properties(x); }},
        {"background", "NoQuery: 1; BackgroundColor: #EEEEEE",
         [](block& b, edit_data_exchange* x) { return b.block_background(x); }},
        {"borders", "NoQuery: 1", [](block& b, edit_data_exchange* x) { return b.block_borders(x); }},
        {"hang-2", "", [](block& b, edit_data_exchange* x) { return b.reflow_custom(x, 16072); }},
        {"flush-1", "", [](block& b, edit_data_exchange* x) { return b.reflow_custom(x, 16076); }},
        {"as legal", "", [](block& b, edit_data_exchange* x) { return b.reflow_roll(x, 3); }},
        {"to table", "", [](block& b, edit_data_exchange* x) { return b.block_to_table(x); }},
    };
    int paragraphs = 0;
    for (size_t y = 0; y < source_lines.size(); ++y) {
      for (size_t at = source_lines[y].find("<p"); at != std::string::npos; at = source_lines[y].find("<p", at + 1)) {
        const char next = at + 2 < source_lines[y].size() ? source_lines[y][at + 2] : 0;
        // "<pre" and "<param" begin with "<p" as well; only '>' or a space after it makes this a
        // paragraph. A "<p" at the very end of a line gives 0 and is passed over.
        if (next != '>' && next != ' ') continue;
        ++paragraphs;
        const size_t text_at = source_lines[y].find('>', at);
        // The paragraph's lines: to the line of its closing tag.
        size_t last = y;
        // On the first line the search starts at this tag, so the closing tag of an earlier
        // paragraph on the same line is not taken for this one's. Later lines are searched from
        // their start.
        while (last < source_lines.size() && source_lines[last].find("</p>", last == y ? at : 0) == std::string::npos)
          ++last;
        for (const command_s& command : commands) {
          block_testing::document_fixture doc;
          doc.load(source.c_str());
          doc.document.state |= MD_STATE_ENCODING_UTF_8;
          doc.caret(static_cast<int>(text_at + 1), static_cast<int>(y));
          support::app()->c_function_params = const_cast<char*>(command.parameters);
          block tool;
          const int result = command.run(tool, &doc.exchange);
          const std::string where = std::string(file) + ":" + std::to_string(y + 1) + " " + command.name;
          // A command may refuse a paragraph with ERROR_CANCEL or ERROR_EOD. The checks on the
          // text below hold for a refusal too.
          EXPECT_TRUE(result == 0 || result == ERROR_CANCEL || result == ERROR_EOD) << where << " " << result;
          const std::string written = doc.text();
          EXPECT_EQ(bare_text(written), source_text) << where;
          // Only the paragraph's lines differ.
          const std::vector<std::string> lines = lines_of(written);
          // head counts the equal lines from the top and tail those from the bottom. The changed
          // part of the source is what lies between them, from head up to size - tail.
          size_t head = 0;
          while (head < lines.size() && head < source_lines.size() && lines[head] == source_lines[head]) ++head;
          size_t tail = 0;
          // Bounded by what head has left over, so that no line counts in both. Without that,
          // repeated equal lines could make the two overlap.
          while (tail < lines.size() - head && tail < source_lines.size() - head &&
                 lines[lines.size() - 1 - tail] == source_lines[source_lines.size() - 1 - tail])
            ++tail;
          // When both texts are the same, head has reached both ends and there is no changed part
          // to place.
          if (head < source_lines.size() || head < lines.size()) {
            EXPECT_GE(head, y) << where << ": a line before the paragraph changed";
            EXPECT_GE(static_cast<long>(source_lines.size() - tail), static_cast<long>(head)) << where;
            EXPECT_LE(source_lines.size() - tail, last + 1) << where << ": a line after the paragraph changed";
          }
        }
      }
    }
    // Guards against a manual in which the search finds next to nothing, where the loops would
    // pass without running a command.
    EXPECT_GE(paragraphs, 3) << file;
  }

  char* saved_parameters = nullptr;
  btt_settings_s saved_table{};
};

TEST_F(BlockDocuments, EveryCommandOnEveryParagraphOfThePythonTutorial) {
  run_everywhere("python-tutorial-interpreter.html");
}

TEST_F(BlockDocuments, EveryCommandOnEveryParagraphOfThePostgresqlTutorial) {
  run_everywhere("postgresql-tutorial-concepts.html");
}

}  // namespace
