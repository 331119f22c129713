// The line tools on a document through an edit exchange: byte-order sort
// (checked against `LC_ALL=C sort`), removing repeated adjacent lines, the
// selections they accept, their messages, and one undo restoring all.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "FrameWork/Database/lines/data_tools.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"

namespace {

using lines = std::vector<std::string>;

// Each test gets a new fixture, with nothing mapped until load() runs. The tools see the document
// only through the exchange, so load() has to come before run().
class DataTools : public testing::Test {
 protected:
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
  // Runs a tool and gives its result and the message it showed.
  std::pair<int, std::string> run(int (data_tools::*tool)(edit_data_exchange*)) {
    // The tests look for message texts on stderr, so the capture has to surround the call; both
    // parts of the pair come from the same run.
    testing::internal::CaptureStderr();
    const int result = (tools.*tool)(&exchange);
    return {result, testing::internal::GetCapturedStderr()};
  }
  ~DataTools() override { document.map_close(); }

  mapped_data document;
  edit_data_exchange exchange;
  data_tools tools;
};

TEST_F(DataTools, SortIsByteOrderAndOneUndoRestores) {
  // The byte 0xE9 sorts last only if bytes compare as unsigned: as a signed char it is -23 and
  // would come before "A" (65).
  load({"B", "a", "A", "b ", "\xE9t\xE9", ""});
  ASSERT_EQ(run(&data_tools::sort_text_lines).first, 0);
  EXPECT_EQ(all(), (lines{"", "A", "B", "a", "b ", "\xE9t\xE9"}));
  ASSERT_EQ(document.undo(1, nullptr), 0);
  EXPECT_EQ(all(), (lines{"B", "a", "A", "b ", "\xE9t\xE9", ""}));
}

TEST_F(DataTools, SortEqualsCSort) {
  std::mt19937 random(85);
  lines text;
  std::string input;
  for (int i = 0; i < 2000; ++i) {
    std::string line;
    // Lengths run from 0 to 11, so empty lines and repeats of short ones are in the data.
    const int length = static_cast<int>(random() % 12);
    static const char alphabet[] = " !09AZaz~\x80\xFF";
    // sizeof counts the closing NUL, 12 in all, so the -1 leaves the 11 real characters to draw
    // from.
    for (int j = 0; j < length; ++j) line += alphabet[random() % (sizeof alphabet - 1)];
    text.push_back(line);
    input += line + "\n";
  }
  load(text);
  ASSERT_EQ(run(&data_tools::sort_text_lines).first, 0);
  std::optional<std::string> sorted = peer::run("LC_ALL=C sort", input);
  ASSERT_TRUE(sorted.has_value());
  std::string ours;
  for (const std::string& line : all()) ours += line + "\n";
  // Compared as a bool so that a failure prints this one sentence and not both texts of 2000
  // lines.
  EXPECT_TRUE(ours == *sorted) << "the sorted lines differ from LC_ALL=C sort";
}

TEST_F(DataTools, SortOfALinearSelectionKeepsTheRest) {
  struct {
    const char* name;
    int end_line, end_column;
    lines expected;
  } cases[] = {
      {"ends inside line 3: lines 1 to 3", 3, 1, {"z", "c", "d", "e", "f"}},
      {"ends at line 3's start: lines 1 and 2", 3, 0, {"z", "d", "e", "c", "f"}},
  };
  for (const auto& k : cases) {
    document.map_close();
    load({"z", "e", "d", "c", "f"});
    // Lines count from 0, so the selection starts at "e". With end column 1 it takes in "c" and
    // gives c, d, e; with end column 0 it stops before "c", and only "e" and "d" change places.
    exchange.set_select(0, 1, k.end_column, k.end_line, 1, 0);
    ASSERT_EQ(run(&data_tools::sort_text_lines).first, 0) << k.name;
    EXPECT_EQ(all(), k.expected) << k.name;
  }
}

TEST_F(DataTools, RefusalsAndTheirMessages) {
  load({"only"});
  auto [result, said] = run(&data_tools::sort_text_lines);
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_NE(said.find("Insufficient data to sort."), std::string::npos) << said;
  std::tie(result, said) = run(&data_tools::remove_duplicate_items);
  EXPECT_EQ(result, 0);
  EXPECT_NE(said.find("No lines removed."), std::string::npos) << said;
  // With two lines in the document, the refusal below comes from the box selection and not from a
  // lack of lines to sort.
  document.insert_line(1, "two");
  exchange.set_select(0, 0, 1, 1, 2, 0);  // a box selection
  for (auto tool : {&data_tools::sort_text_lines, &data_tools::remove_duplicate_items}) {
    std::tie(result, said) = run(tool);
    EXPECT_EQ(result, ERROR_CANCEL);
    EXPECT_NE(said.find("Select a linear area or have no selection for the entire file."), std::string::npos) << said;
  }
  EXPECT_EQ(all(), (lines{"only", "two"}));
}

TEST_F(DataTools, OnlyAdjacentRepeatsGoAndTheLaterSpacingStays) {
  // Of a run of equals the last line stays: "  x", "x  " and "\tx" match once outer blanks are
  // ignored, and "\tx" is what remains. In the third case blank lines are not taken as repeats.
  struct {
    const char* name;
    lines text, expected;
    const char* message;
  } cases[] = {
      {"adjacent only", {"a", "a", "b", "a"}, {"a", "b", "a"}, "1 lines removed."},
      {"spacing differs", {"  x", "x  ", "\tx"}, {"\tx"}, "2 lines removed."},
      {"empty lines stay", {"", "", "  ", "q"}, {"", "", "  ", "q"}, "No lines removed."},
      {"a run at the end", {"k", "m", "m", "m"}, {"k", "m"}, "2 lines removed."},
  };
  for (const auto& k : cases) {
    document.map_close();
    load(k.text);
    auto [result, said] = run(&data_tools::remove_duplicate_items);
    EXPECT_EQ(result, 0) << k.name;
    EXPECT_EQ(all(), k.expected) << k.name;
    EXPECT_NE(said.find(k.message), std::string::npos) << k.name << ": " << said;
  }
  // The removals of one run are one change.
  document.map_close();
  // Three lines go here, one "r" and two "s", and a single undo has to bring all three back.
  load({"r", "r", "s", "s", "s"});
  run(&data_tools::remove_duplicate_items);
  ASSERT_EQ(document.undo(1, nullptr), 0);
  EXPECT_EQ(all(), (lines{"r", "r", "s", "s", "s"}));
}

}  // namespace
