// Reflow over many paragraphs written back as joined writes against the
// same paragraphs written one by one: every layout and roll over the
// manuals and a made-up document (tabs kept or not, a line between
// paragraphs holding a tab or a user flag), with the whole text selected,
// part of it, or a caret, gives the same document, caret and selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/block/tests/block_test_support.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Format/tools/segment_batch.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/documents/tests/document_text.h"

using page_driver::boxes;

namespace {

// What one run leaves behind, copied out by value because the document and the exchange are locals
// of run and end with it. compare_everywhere holds two of these against each other, one member at
// a time, so that a failure shows which result differs.
struct reflow_outcome_s {
  int result = 0;
  std::string text;
  std::vector<uint16_t> flags;  // every line flag: user flags and the change marks
  int caret_column = 0, caret_line = 0;
  edx_select_s selection{};
  int select_count = 0;
  size_t messages = 0;
};

// The numeric value goes into the failure message: "place 0" is the whole text, "place 1" a part
// and "place 2" a caret.
enum class place_e { all, part, caret };

const char* made_up_document() {
  return "<html><body>\n"
         "<p>(1) The first paragraph\n  over two lines.</p>\n"
         "\n"
         "<p>(2) A <b>bold</b> word and a <a href=\"x.html\">link</a>.</p>\n"
         "\t\n"
         "<p>(3) After a line holding a tab.</p>\n"
         "   \n"
         "<div>A division of its own</div>\n"
         "\n"
         "<table cellpadding=\"0\" cellspacing=\"0\" style=\"width: 100%\"><tr style=\"vertical-align: top\">\n"
         "<td style=\"width: 35pt; text-align: right\">(4)</td><td style=\"width: 5pt\"></td><td>A hanging one.</td>\n"
         "</tr></table>\n"
         "\n"
         "<p>(5) Flagged line next.</p>\n"
         "\n"
         "<p>(6) The last but one.</p>\n"
         "\n"
         "<p>(7) The last.</p>\n"
         "</body></html>\n";
}

class BlockBatch : public page_driver::pages_test {
 protected:
  void SetUp() override {
    pages_test::SetUp();
    // The copy has to come before the defaults go in, or TearDown would put the defaults back
    // instead of the settings found here.
    saved = format::block_format();
    block::set_format_defaults(&format::block_format());
  }
  void TearDown() override {
    segment_batch::set_joining(true);
    format::block_format() = saved;
    pages_test::TearDown();
  }

  reflow_outcome_s run(const std::string& source, bool keep_tabs, int flagged_line, place_e place, int command,
                       bool joined) {
    mapped_data document;
    uint64_t flags = keep_tabs ? MD_MAP_KEEP_TABS : 0;
    // run returns a value, so the checks in it are EXPECT and not ASSERT: a failing ASSERT does a
    // bare return, which compiles only in a function returning void.
    EXPECT_EQ(document.map_string(source.c_str(), &flags, nullptr), 0);
    edit_data_exchange exchange;
    EXPECT_EQ(exchange.setup_from_mapped_data(&document), 0);
    const int lines = document.get_total_lines();
    // Any number outside the document means no flagged line; callers pass -1. 0x3 sets the two
    // lowest flag bits, which run reads back with the other line flags at its end.
    if (flagged_line >= 0 && flagged_line < lines) document.set_line_user_flags(flagged_line, 0x3);
    edx_select_s range{};
    // The end is column 0 of the line after the last one, so the last line is selected to its end.
    if (place == place_e::all) range = {0, 0, lines, 0, 0};
    if (place == place_e::part) range = {lines / 5, 2, lines - lines / 4, 3, 0};
    if (place == place_e::caret) {
      exchange.select_mode = 0;
      exchange.caret_line = exchange.edit_line = lines / 2;
      exchange.caret_column = exchange.edit_column = 1;
    } else {
      // The exchange gets a pointer to the local range, not a copy, so the command may change the
      // range in place; the outcome is read back through the same pointer.
      exchange.selection = &range;
      exchange.select_count = 1;
      exchange.select_mode = 1;
      exchange.caret_line = exchange.edit_line = range.end_line;
      exchange.caret_column = exchange.edit_column = range.end_column;
    }
    // The rolls remember the last window and range and step on when both
    // come again: each run stands for a window of its own, so that both
    // ways start at the same level.
    static uintptr_t next_window = 0x7100;
    // The handle is just a number that no earlier run has used: 0x7100 for the first, 0x7101 for
    // the next. No real window stands behind it.
    exchange.window = reinterpret_cast<HWND>(next_window++);
    EXPECT_GE(document.register_window(exchange.window), 0);
    segment_batch::set_joining(joined);
    boxes().clear();
    block tool;
    reflow_outcome_s out;
    // Negative commands are rolls, moved by one so that roll 0 can be told from a command: -1
    // gives roll 0 and -4 gives roll 3.
    out.result = command >= 0 ? tool.reflow_custom(&exchange, command) : tool.reflow_roll(&exchange, -command - 1);
    segment_batch::set_joining(true);
    out.messages = boxes().size();
    document.remove_window(exchange.window);
    out.text = document_text(document);
    // The line count is read again because a reflow can add or remove lines. If the two ways end
    // with different counts, the vectors differ in size and the comparison fails.
    for (int y = 0; y < document.get_total_lines(); ++y) {
      uint16_t f = 0;
      document.get_line_flags(y, &f);
      out.flags.push_back(f);
    }
    out.caret_column = exchange.caret_column;
    out.caret_line = exchange.caret_line;
    out.select_count = exchange.select_count;
    // Without a selection the outcome keeps its zeroed one, so two caret runs compare equal here.
    if (exchange.selection != nullptr && exchange.select_count > 0) out.selection = exchange.selection[0];
    // range is declared after exchange and so is destroyed before it. Clearing the pointer and the
    // count keeps the exchange from holding the address of a dead local when its destructor runs.
    exchange.selection = nullptr;
    exchange.select_count = 0;
    return out;
  }

  void compare_everywhere(const std::string& name, const std::string& source, bool keep_tabs, int flagged_line) {
    // Layouts by their quick keys, "as specified", and the four rolls
    // (given as -1 to -4).
    const std::vector<int> commands = {16070, 16071, 16072, 16073, 16074, 16075, 16076, 16077,
                                       16078, 16079, 12856, -1,    -2,    -3,    -4};
    // Three places by fifteen commands make 45 pairs, which is 90 runs for one call.
    for (place_e place : {place_e::all, place_e::part, place_e::caret})
      for (int command : commands) {
        // Writing one by one is the reference. Both runs map the source afresh, so neither starts
        // from what the other wrote.
        const reflow_outcome_s apart = run(source, keep_tabs, flagged_line, place, command, false);
        const reflow_outcome_s joined = run(source, keep_tabs, flagged_line, place, command, true);
        const std::string where =
            name + " place " + std::to_string(static_cast<int>(place)) + " command " + std::to_string(command);
        EXPECT_EQ(joined.result, apart.result) << where;
        EXPECT_EQ(joined.messages, apart.messages) << where;
        EXPECT_EQ(joined.text, apart.text) << where;
        EXPECT_EQ(joined.flags, apart.flags) << where;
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

  html_format_s saved{};
};

TEST_F(BlockBatch, AMadeUpDocumentTabsKeptOrNotAndAFlaggedLine) {
  const std::string source = made_up_document();
  compare_everywhere("tabs kept", source, true, -1);
  compare_everywhere("tabs not kept", source, false, -1);
  compare_everywhere("a flagged line", source, true, 15);
}

TEST_F(BlockBatch, TheManuals) {
  for (const char* file : {"python-tutorial-interpreter.html", "postgresql-tutorial-concepts.html", "git-init.html",
                           "python-library-tempfile.html"}) {
    const std::string source = test_files::read_file(std::string(CADREL_TEST_DATA) + "/manuals/" + file);
    // An empty source would give equal outcomes both ways and pass without testing anything.
    ASSERT_FALSE(source.empty()) << file;
    compare_everywhere(file, source, true, -1);
  }
}

}  // namespace
