// Segment writes over runs of lines, as a table write makes them, stored as
// one run against the same writes stored a line at a time (a store-failure
// seam set far ahead makes the document take that way): after each step of
// an edit, undo, redo, undo and a second edit, and after a hundred edits and
// undos more, the same lines, the same line marks and the same working store
// size, which stops growing once the freed places are reused; the text is the
// model's all along. On a document held in memory, on one whose working store
// outgrows memory part-way and on one kept in a working file from the start.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/documents/tests/mapped_data_model.h"

namespace {

using md_model::lines;

constexpr int RUN_LINES = 60;

lines run_start() {
  lines out;
  for (int i = 0; i < RUN_LINES; ++i)
    out.push_back("<tr><td style=\"width: 50%\">row " + std::to_string(i) + "</td><td>" + std::to_string(i * 7) +
                  "</td></tr>");
  return out;
}

// The region's lines joined by `brk`, each changed by `change`.
std::string run_joined(const lines& now, int sy, int ey, const char* brk,
                       const std::function<std::string(const std::string&, int)>& change) {
  std::string text;
  for (int y = sy; y <= ey; ++y) {
    if (y > sy) text += brk;
    text += change(now[size_t(y)], y);
  }
  return text;
}

struct run_case {
  const char* name;
  int sx, sy, ex, ey;  // ex < 0: the end line's length
  std::function<std::string(const lines&)> first, second;
};

std::string with_cell(const std::string& line, int y) {
  return line.substr(0, line.size() - 5) + "<td>new " + std::to_string(y) + "</td></tr>";
}

const std::vector<run_case>& run_cases() {
  static const std::vector<run_case> cases = {
      {"each line longer", 0, 2, -1, 41,
       [](const lines& l) { return run_joined(l, 2, 41, "\r", with_cell); },
       [](const lines& l) { return run_joined(l, 2, 41, "\r", [](const std::string& s, int) { return s + "!"; }); }},
      {"each line split in two, as a cell on a line of its own", 4, 1, 20, 30,
       [](const lines& l) {
         std::string t = run_joined(l, 1, 30, "\r", [](const std::string& s, int) {
           return s.substr(0, 20) + "\r    <td>&nbsp;</td>" + s.substr(20);
         });
         return t.substr(4, t.size() - 4 - (l[30].size() - 20));
       },
       [](const lines& l) { return run_joined(l, 1, 30, "\r", [](const std::string&, int) { return "x"; }).substr(4); }},
      {"each line shorter", 0, 10, -1, 50,
       [](const lines& l) {
         return run_joined(l, 10, 50, "\r", [](const std::string& s, int) { return s.substr(0, s.size() / 2); });
       },
       [](const lines& l) { return run_joined(l, 10, 50, "\r", with_cell); }},
      {"fewer lines", 3, 5, 8, 25,
       [](const lines&) { return std::string("joined\rthree\rlines"); },
       [](const lines&) { return std::string(""); }},
      {"breaks as CR LF", 0, 0, -1, 59,
       [](const lines& l) { return run_joined(l, 0, 59, "\r\n", with_cell); },
       [](const lines& l) { return run_joined(l, 0, 59, "\r\n", [](const std::string&, int) { return ""; }); }},
      {"breaks as LF and lone CR", 2, 40, 7, 59,
       [](const lines& l) { return run_joined(l, 40, 59, "\n", with_cell).substr(2); },
       [](const lines& l) { return run_joined(l, 40, 59, "\r\r", with_cell).substr(2); }},
      {"from the first line's start", 0, 0, 10, 12,
       [](const lines&) { return std::string("a\rbb\rccc\rdddd"); },
       [](const lines&) { return std::string("\r\r\r\r\r"); }},
      {"to the last line's end", 6, 45, -1, 59,
       [](const lines& l) { return run_joined(l, 45, 59, "\r", with_cell).substr(6); },
       [](const lines& l) { return run_joined(l, 45, 59, "\r", with_cell).substr(6) + "\rand one more"; }},
  };
  return cases;
}

// What a document shows after a step: its lines, their marks and its
// working store's size.
struct run_state {
  lines text;
  std::vector<uint16_t> flags;
  uint64_t working = 0;
  bool operator==(const run_state&) const = default;
};

run_state run_state_of(mapped_data& md) {
  run_state s;
  s.text = md_model::read_all(&md);
  for (int y = 0; y < md.line_count; ++y) {
    uint16_t f = 0;
    md.get_line_flags(y, &f);
    s.flags.push_back(f);
  }
  s.working = md.get_working_size();
  return s;
}

int run_write(mapped_data& md, int sx, int sy, int ex, int ey, const std::string& text) {
  md_change_s change{};
  if (const int r = md.transaction_open(nullptr, &change); r < 0) return r;
  md_segment_s segment{};
  segment.region = {sx, sy, ex, ey};
  segment.text = const_cast<char*>(text.c_str());
  const int r = md.write_segment(&segment);
  md.transaction_close();
  return r;
}

struct run_trace {
  std::vector<run_state> states;
  std::string failure;
};

// The steps of one case on a document whose working store holds `limit`
// bytes in memory, a line at a time when `one_by_one`.
run_trace run_steps(const run_case& c, uint64_t limit, bool one_by_one) {
  run_trace trace;
  const uint64_t saved_limit = mapped_data::memory_working_limit;
  mapped_data::memory_working_limit = limit;
  mapped_data md;
  md.map_new(MD_MAP_UNDO, 0, 0);
  const lines start = run_start();
  const std::string source = run_joined(start, 0, RUN_LINES - 1, "\r\n", [](const std::string& s, int) { return s; });
  uint64_t word = 0;
  if (md.map_string(source.c_str(), &word, nullptr) != 0) trace.failure = "the document did not load";
  // Marks of their own on some lines of every region.
  for (int y = 0; y < RUN_LINES; y += 9) md.set_line_user_flags(y, 0x05);
  if (one_by_one) md.store_failures_after = INT_MAX;
  const int ex = c.ex < 0 ? int(start[size_t(c.ey)].size()) : c.ex;
  const std::string first = c.first(start), second = c.second(start);
  const lines model = start;
  lines edited = model, edited_again = model;
  md_model::apply(&edited, c.sx, c.sy, ex, c.ey, first);
  md_model::apply(&edited_again, c.sx, c.sy, ex, c.ey, second);
  auto step = [&](const char* what, int result, const lines& expected) {
    if (!trace.failure.empty()) return;
    run_state s = run_state_of(md);
    if (result < 0) trace.failure = std::string(what) + " failed: " + std::to_string(result);
    else if (s.text != expected) trace.failure = std::string(what) + " gave other text";
    trace.states.push_back(std::move(s));
  };
  step("the edit", run_write(md, c.sx, c.sy, ex, c.ey, first), edited);
  step("undo", md.undo(1, nullptr), model);
  step("redo", md.redo(1, nullptr, nullptr), edited);
  step("undo again", md.undo(1, nullptr), model);
  step("a second edit", run_write(md, c.sx, c.sy, ex, c.ey, second), edited_again);
  step("its undo", md.undo(1, nullptr), model);
  for (int round = 0; round < 100 && trace.failure.empty(); ++round) {
    const int r = run_write(md, c.sx, c.sy, ex, c.ey, round % 2 ? second : first);
    if (round < 2 || round >= 98) step("a repeated edit", r, round % 2 ? edited_again : edited);
    const int u = md.undo(1, nullptr);
    if (round < 2 || round >= 98) step("its undo", u, model);
  }
  mapped_data::memory_working_limit = saved_limit;
  return trace;
}

TEST(MappedDataRunStore, RunsStoreAsTheirLinesOneByOneWould) {
  // In memory; outgrowing memory part-way (the edit fits, what comes after
  // it does not, or the edit itself does not); in a working file from the
  // start.
  const uint64_t limits[] = {uint64_t{64} << 20, 5000, 2000, 0};
  for (const run_case& c : run_cases()) {
    for (const uint64_t limit : limits) {
      SCOPED_TRACE(std::string(c.name) + ", memory for " + std::to_string(limit) + " bytes");
      const run_trace together = run_steps(c, limit, false);
      const run_trace alone = run_steps(c, limit, true);
      ASSERT_EQ(together.failure, "");
      ASSERT_EQ(alone.failure, "");
      ASSERT_EQ(together.states.size(), alone.states.size());
      for (size_t k = 0; k < together.states.size(); ++k) {
        EXPECT_EQ(together.states[k].flags, alone.states[k].flags) << "step " << k;
        EXPECT_EQ(together.states[k].working, alone.states[k].working) << "step " << k;
      }
      // The hundred edits and undos reuse the places the first two made.
      const size_t n = together.states.size();
      EXPECT_EQ(together.states[n - 1].working, together.states[n - 3].working);
      EXPECT_EQ(together.states[n - 1].working, together.states[9].working);
    }
  }
}

TEST(MappedDataRunStore, AStoreThatFailsPartWayLeavesEveryLineAsItWas) {
  mapped_data md;
  md.map_new(MD_MAP_UNDO, 0, 0);
  const lines start = run_start();
  const std::string source = run_joined(start, 0, RUN_LINES - 1, "\r\n", [](const std::string& s, int) { return s; });
  uint64_t word = 0;
  ASSERT_EQ(md.map_string(source.c_str(), &word, nullptr), 0);
  const run_state before = run_state_of(md);
  md.store_failures_after = 7;
  const int r = run_write(md, 0, 2, int(start[41].size()), 41, run_joined(start, 2, 41, "\r", with_cell));
  EXPECT_LT(r, 0);
  md.store_failures_after = -1;
  const run_state after = run_state_of(md);
  EXPECT_EQ(after.text, before.text);
  EXPECT_EQ(after.flags, before.flags);
  EXPECT_EQ(md.undo(1, nullptr), ERROR_EOD);
  // The document takes the same write afterwards.
  EXPECT_EQ(run_write(md, 0, 2, int(start[41].size()), 41, run_joined(start, 2, 41, "\r", with_cell)), 0);
  lines expected = start;
  md_model::apply(&expected, 0, 2, int(start[41].size()), 41, run_joined(start, 2, 41, "\r", with_cell));
  EXPECT_EQ(md_model::read_all(&md), expected);
}

}  // namespace
