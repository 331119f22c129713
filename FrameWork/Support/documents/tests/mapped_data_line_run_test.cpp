// Writes handed over as one run against the same writes made one by one:
// the same text, the same caret and selection after them, the same counts
// and change record, the earliest change the change log gives, and dirty
// areas covering the same lines; a write the run cannot take (two lines, out
// of order, over the text's end) goes on its own in its turn.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/mapped_data_model.h"
#include "FrameWork/Support/documents/tests/mapped_data_scratch.h"

namespace {

struct run_write_case {
  int start_column, start_line, end_column, end_line;
  const char* text;
};

// From the last to the first, with two writes on one line, and a write over
// a line end and one out of order among them.
const run_write_case line_run_writes[] = {
    {5, 40, 9, 40, " "},        {2, 38, 2, 38, "inserted"}, {0, 37, 3, 37, ""},
    {10, 30, 14, 30, "&nbsp;"}, {4, 30, 8, 30, "x"},        {6, 25, 2, 26, "joined "},
    {3, 20, 7, 20, "  "},       {0, 50, 1, 50, "late"},     {1, 12, 4, 12, "in the middle"},
    {0, 11, 4, 11, "<b>"},      {2, 3, 6, 3, "\t"},         {0, 0, 1, 0, "first"},
};

std::string line_run_text() {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "<p>Item " + std::to_string(i) + "&#9;Amount <b>" + std::to_string(i * 7) + "</b></p>\r\n";
  return text;
}

struct line_run_outcome {
  md_model::lines text;
  int caret_column = 0, caret_line = 0;
  edx_select_s selected{};
  md_change_s change{};
  int result = 0;
  bool has_earliest = false;
  int earliest_column = -1, earliest_line = -1;
  std::set<int> dirty_lines;
  md_model::lines after_undo;
};

line_run_outcome line_run_make(bool as_run) {
  line_run_outcome out;
  mapped_data md;
  md.map_new(MD_MAP_UNDO, 0, 0);
  const std::string text = line_run_text();
  uint64_t word = 0;
  EXPECT_EQ(md.map_string(text.c_str(), &word, nullptr), 0);
  EXPECT_EQ(md.dirty_list_create(0, 0, 10), 0);
  const uint64_t count = md.get_text_change_count();
  edit_data_exchange exchange;
  exchange.setup_from_mapped_data(&md);
  exchange.caret_column = 12;
  exchange.caret_line = 30;
  exchange.set_select(11, 20, 20, 30, 1, 0);
  EXPECT_EQ(exchange.transaction_open(1), 0);
  std::vector<md_line_write_s> writes;
  for (const run_write_case& w : line_run_writes)
    writes.push_back({{w.start_column, w.start_line, w.end_column, w.end_line},
                      w.text,
                      static_cast<uint32_t>(std::string(w.text).size()),
                      0,
                      0});
  if (as_run) {
    out.result = exchange.write_line_run(writes.data(), writes.size());
  } else {
    for (md_line_write_s& w : writes) {
      md_segment_s segment{};
      segment.region = w.region;
      segment.text = const_cast<char*>(w.text);
      if ((out.result = exchange.write_segment(&segment)) < 0) break;
    }
  }
  out.change = exchange.change;
  exchange.transaction_close();
  out.text = md_model::read_all(&md);
  out.caret_column = exchange.caret_column;
  out.caret_line = exchange.caret_line;
  if (exchange.select_count > 0) out.selected = exchange.select_array()[0];
  out.has_earliest = md.get_earliest_change_since(count, &out.earliest_column, &out.earliest_line) == 1;
  // The areas of the writes themselves (the transaction adds its own).
  for (md_dirty_area_s area{}; md.dirty_list_pop_item(0, &area) == 0;)
    if (area.kind == 2)
      for (int y = area.first_line; y <= area.last_line; ++y) out.dirty_lines.insert(y);
  EXPECT_EQ(md.undo(1, nullptr), 0);
  out.after_undo = md_model::read_all(&md);
  return out;
}

TEST(MappedDataLineRun, ARunWritesAsTheSameWritesOneByOne) {
  const line_run_outcome alone = line_run_make(false);
  const line_run_outcome run = line_run_make(true);
  ASSERT_EQ(alone.result, 0);
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(run.text, alone.text);
  EXPECT_EQ(run.caret_column, alone.caret_column);
  EXPECT_EQ(run.caret_line, alone.caret_line);
  EXPECT_EQ(run.selected.start_line, alone.selected.start_line);
  EXPECT_EQ(run.selected.start_column, alone.selected.start_column);
  EXPECT_EQ(run.selected.end_line, alone.selected.end_line);
  EXPECT_EQ(run.selected.end_column, alone.selected.end_column);
  EXPECT_EQ(run.change.write_count, alone.change.write_count);
  EXPECT_EQ(run.change.changed_start_line, alone.change.changed_start_line);
  EXPECT_EQ(run.change.changed_start_column, alone.change.changed_start_column);
  EXPECT_EQ(run.change.changed_end_line, alone.change.changed_end_line);
  EXPECT_EQ(run.change.changed_end_column, alone.change.changed_end_column);
  EXPECT_EQ(run.change.lines_now, alone.change.lines_now);
  ASSERT_TRUE(run.has_earliest);
  EXPECT_EQ(run.earliest_line, alone.earliest_line);
  EXPECT_EQ(run.earliest_column, alone.earliest_column);
  EXPECT_EQ(run.dirty_lines, alone.dirty_lines);
  // One undo step takes back the whole run.
  EXPECT_EQ(run.after_undo, alone.after_undo);
  mapped_data md;
  const std::string text = line_run_text();
  uint64_t word = 0;
  ASSERT_EQ(md.map_string(text.c_str(), &word, nullptr), 0);
  EXPECT_EQ(run.after_undo, md_model::read_all(&md));
}

TEST(MappedDataLineRun, WritesTheRunCannotTakeAreLeftToTheCaller) {
  mapped_data md;
  const std::string text = line_run_text();
  uint64_t word = 0;
  ASSERT_EQ(md.map_string(text.c_str(), &word, nullptr), 0);
  md_change_s change{};
  ASSERT_EQ(md.transaction_open(nullptr, &change), 0);
  struct {
    md_line_write_s writes[3];
    size_t done;
  } cases[] = {
      // The second runs over a line end.
      {{{{4, 9, 8, 9}, " ", 1, 0, 0}, {{4, 5, 1, 6}, " ", 1, 0, 0}, {{0, 1, 1, 1}, " ", 1, 0, 0}}, 1},
      // The second ends after the first starts.
      {{{{4, 9, 8, 9}, " ", 1, 0, 0}, {{2, 9, 6, 9}, " ", 1, 0, 0}, {{0, 1, 1, 1}, " ", 1, 0, 0}}, 1},
      // The first holds a line break.
      {{{{4, 9, 8, 9}, "a\nb", 3, 0, 0}, {{0, 1, 1, 1}, " ", 1, 0, 0}, {{0, 0, 1, 0}, " ", 1, 0, 0}}, 0},
      // The first ends past its line's end.
      {{{{4, 9, 900, 9}, " ", 1, 0, 0}, {{0, 1, 1, 1}, " ", 1, 0, 0}, {{0, 0, 1, 0}, " ", 1, 0, 0}}, 0},
      // Past the document's last line.
      {{{{0, 70, 1, 70}, " ", 1, 0, 0}, {{0, 1, 1, 1}, " ", 1, 0, 0}, {{0, 0, 1, 0}, " ", 1, 0, 0}}, 0},
      // All three.
      {{{{4, 9, 8, 9}, " ", 1, 0, 0}, {{0, 5, 1, 5}, " ", 1, 0, 0}, {{0, 1, 1, 1}, " ", 1, 0, 0}}, 3},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case with " << c.done << " written");
    const int writes_before = change.write_count;
    size_t done = 99;
    EXPECT_EQ(md.write_line_run(c.writes, 3, &done), 0);
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(change.write_count - writes_before, static_cast<int>(c.done));
  }
  md.transaction_close();
}

// A write left to write_segment that has to cut the line it builds still
// writes its text (ERROR_OVERFLOW): the writes after it are made too, as
// they are one by one, and the run answers with that result at its end.
TEST(MappedDataLineRun, AWriteThatCutsALineDoesNotEndTheRun) {
  const std::string long_line(600000, 'a');
  const std::string text = "first line\r\n" + long_line + "\r\n" + long_line + "\r\nlast line\r\n";
  auto make = [&](bool as_run, int* result) {
    mapped_data md;
    uint64_t word = 0;
    EXPECT_EQ(md.map_string(text.c_str(), &word, nullptr), 0);
    edit_data_exchange exchange;
    exchange.setup_from_mapped_data(&md);
    EXPECT_EQ(exchange.transaction_open(1), 0);
    // From the last: one line, the two long lines joined, one line.
    std::vector<md_line_write_s> writes = {{{0, 3, 4, 3}, "LAST", 4, 0, 0},
                                           {{600000, 1, 0, 2}, "", 0, 0, 0},
                                           {{0, 0, 5, 0}, "FIRST", 5, 0, 0}};
    if (as_run) {
      *result = exchange.write_line_run(writes.data(), writes.size());
    } else {
      *result = 0;
      for (md_line_write_s& w : writes) {
        md_segment_s segment{};
        segment.region = w.region;
        segment.text = const_cast<char*>(w.text);
        const int r = exchange.write_segment(&segment);
        if (r == ERROR_OVERFLOW) *result = r;
        else if (r < 0) *result = r;
      }
    }
    exchange.transaction_close();
    return md_model::read_all(&md);
  };
  int alone_result = 0, run_result = 0;
  const md_model::lines alone = make(false, &alone_result);
  const md_model::lines run = make(true, &run_result);
  EXPECT_EQ(alone_result, ERROR_OVERFLOW);
  EXPECT_EQ(run_result, ERROR_OVERFLOW);
  EXPECT_EQ(run, alone);
  ASSERT_FALSE(run.empty());
  EXPECT_EQ(run.front().substr(0, 5), "FIRST");
}

// A text read into memory that holds a 0 anywhere reads its lines another
// way (a 0 reads as "~"): the run leaves every write in it to the caller.
// The lines of a text without one are taken whole.
class MappedDataLineRunFile : public mapped_data_scratch {
 protected:
  MappedDataLineRunFile() : mapped_data_scratch("md_line_run_") {}
};

TEST_F(MappedDataLineRunFile, ALineHoldingAZeroIsLeftToTheCaller) {
  for (const bool with_zero : {false, true}) {
    SCOPED_TRACE(with_zero);
    std::string text = "alpha\r\nbeta beta\r\ngamma\r\n";
    if (with_zero) text[8] = '\0';
    const std::string file = write_file(text);
    mapped_data md;
    ASSERT_EQ(md.map_file(file.c_str(), MD_MAP_SILENT), 0);
    ASSERT_EQ(md.get_total_lines(), 4);
    md_change_s change{};
    ASSERT_EQ(md.transaction_open(nullptr, &change), 0);
    md_line_write_s writes[] = {{{0, 2, 1, 2}, "G", 1, 0, 0}, {{5, 1, 6, 1}, "_", 1, 0, 0}, {{0, 0, 1, 0}, "A", 1, 0, 0}};
    size_t done = 0;
    EXPECT_EQ(md.write_line_run(writes, 3, &done), 0);
    EXPECT_EQ(done, with_zero ? 0u : 3u);
    md.transaction_close();
    md.close();
  }
}

int line_run_hook_calls = 0;

TEST(MappedDataLineRun, AFailedStoreKeepsTheWritesBeforeIt) {
  for (const int fail_after : {0, 1, 5}) {
    SCOPED_TRACE(fail_after);
    mapped_data md;
    md.map_new(MD_MAP_UNDO, 0, 0);
    const std::string text = line_run_text();
    uint64_t word = 0;
    ASSERT_EQ(md.map_string(text.c_str(), &word, nullptr), 0);
    md_model::lines model = md_model::read_all(&md);
    const md_model::lines start = model;
    std::vector<md_line_write_s> writes;
    for (int y = 59; y >= 0; y -= 3) writes.push_back({{3, y, 8, y}, "[]", 2, 0, 0});
    md_change_s change{};
    ASSERT_EQ(md.transaction_open(nullptr, &change), 0);
    line_run_hook_calls = 0;
    md.change_notice_hook = [](mapped_data*, int) { ++line_run_hook_calls; };
    md.store_failures_after = fail_after;
    size_t done = 0;
    EXPECT_LT(md.write_line_run(writes.data(), writes.size(), &done), 0);
    md.store_failures_after = -1;
    // The open change names the text of the last write made (the first
    // write's, from notice 1, when none was made).
    EXPECT_EQ(change.text, writes[done > 0 ? done - 1 : 0].text);
    EXPECT_EQ(line_run_hook_calls, done > 0 ? 1 : 0);
    md.transaction_close();
    EXPECT_EQ(done, static_cast<size_t>(fail_after));
    for (size_t k = 0; k < done; ++k)
      md_model::apply(&model, 3, writes[k].region.start_y, 8, writes[k].region.start_y, "[]");
    EXPECT_EQ(md_model::read_all(&md), model);
    if (done > 0) {
      EXPECT_EQ(md.undo(1, nullptr), 0);
      EXPECT_EQ(md_model::read_all(&md), start);
      EXPECT_EQ(md.redo(1, nullptr, nullptr), 0);
      EXPECT_EQ(md_model::read_all(&md), model);
    } else {
      EXPECT_EQ(md.undo(1, nullptr), ERROR_EOD);
    }
  }
}

}  // namespace
