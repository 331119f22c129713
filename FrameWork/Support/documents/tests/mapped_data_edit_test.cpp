// Editing a document: transactions and their notices on the message bus,
// dirty-area lists and a background worker, segment reads and writes at
// their edges, columns and positions, undo and redo with their
// descriptions and menu, and the edit exchange.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/tests/mapped_data_model.h"
#include "Platform/menu_items.h"
#include "Platform/message_bus.h"

namespace {

using lines = std::vector<std::string>;

struct message {
  HWND window;
  UINT id;
  WPARAM wparam;
};

// Records every message sent on the bus while it lives.
class message_recorder {
 public:
  message_recorder() { previous = platform::set_message_handler(&record); }
  ~message_recorder() {
    platform::set_message_handler(previous);
    std::lock_guard<std::mutex> hold(lock());
    seen().clear();
  }
  std::vector<message> take() {
    std::lock_guard<std::mutex> hold(lock());
    std::vector<message> out;
    out.swap(seen());
    return out;
  }

 private:
  static std::mutex& lock() {
    static std::mutex m;
    return m;
  }
  static std::vector<message>& seen() {
    static std::vector<message> list;
    return list;
  }
  static LRESULT record(HWND window, UINT id, WPARAM wparam, LPARAM, bool) {
    std::lock_guard<std::mutex> hold(lock());
    seen().push_back({window, id, wparam});
    return 0;
  }
  platform::message_handler previous;
};

HWND window(intptr_t n) { return reinterpret_cast<HWND>(n); }

void load(mapped_data* md, const char* text, uint64_t flags = MD_MAP_UNDO) {
  ASSERT_EQ(md->map_new(flags, 0, 0), 0);
  uint64_t word = 0;
  ASSERT_EQ(md->map_string(text, &word, nullptr), 0);
}

int write(mapped_data* md, int sc, int sl, int ec, int el, const char* text) {
  md_segment_s segment{};
  segment.region = {sc, sl, ec, el};
  segment.text = const_cast<char*>(text);
  return md->write_segment(&segment);
}

TEST(MappedDataTransactions, NoticesReachTheViewsAroundEachWrite) {
  mapped_data md;
  load(&md, "one\ntwo");
  ASSERT_EQ(md.register_window(window(10)), 0);
  ASSERT_EQ(md.register_window(window(20)), 0);
  message_recorder bus;
  md_change_s change{};
  ASSERT_EQ(md.transaction_open(window(20), &change), 0);
  ASSERT_EQ(write(&md, 1, 0, 1, 0, "X"), 0);
  ASSERT_EQ(md.transaction_close(), 0);
  std::vector<std::pair<intptr_t, WPARAM>> got;
  for (const message& m : bus.take()) {
    EXPECT_EQ(m.id, WM_MD_CHANGE_NOTICE);
    got.push_back({reinterpret_cast<intptr_t>(m.window), m.wparam});
  }
  const WPARAM opener = MD_NOTICE_OPENER;
  const std::vector<std::pair<intptr_t, WPARAM>> expected = {
      {20, 0 | opener}, {10, 0}, {20, 1 | opener}, {10, 1}, {20, 2 | opener}, {10, 2}, {20, 3 | opener}, {10, 3}};
  EXPECT_EQ(got, expected);
  EXPECT_EQ(change.write_count, 1);
  EXPECT_EQ(md_model::read_all(&md), (lines{"oXne", "two"}));
}

TEST(MappedDataTransactions, RefusedOpens) {
  mapped_data md;
  load(&md, "a");
  md.state |= MD_MAP_SILENT;
  md_change_s first{}, second{};
  EXPECT_EQ(md.transaction_open(window(5), &first), ERROR_CONDITION);  // not registered
  EXPECT_EQ(md.get_open_transaction(), nullptr);
  ASSERT_EQ(md.transaction_open(nullptr, &first), 0);
  EXPECT_EQ(md.transaction_open(nullptr, &second), ERROR_SOFT);
  EXPECT_EQ(md.get_open_transaction(), &first);
  EXPECT_EQ(md.transaction_close(), 0);
  EXPECT_EQ(md.transaction_close(), ERROR_SOFT);
  EXPECT_EQ(md.transaction_split_edit_action(), ERROR_CONDITION);
  // Only transactions may write.
  md.state |= MD_STATE_TRANSACTIONS_ONLY;
  EXPECT_EQ(write(&md, 0, 0, 0, 0, "x"), ERROR_CONDITION | 1);
}

std::vector<std::pair<int, int>> drain(mapped_data* md, int list) {
  std::vector<std::pair<int, int>> out;
  md_dirty_area_s area{};
  while (md->dirty_list_pop_item(list, &area) == 0) out.push_back({area.first_line, area.last_line});
  return out;
}

TEST(MappedDataDirtyAreas, SlicesShiftsAndGrowth) {
  mapped_data md;
  ASSERT_EQ(md.map_new(0, 0, 0), 0);
  for (int i = 0; i < 25; ++i) ASSERT_EQ(md.insert_line(i, "x"), 0);
  ASSERT_EQ(md.dirty_list_create(2, 1, 0), 0);
  EXPECT_EQ(md.dirty_list_create(2, 1, 0), 1);
  EXPECT_EQ(drain(&md, 2), (std::vector<std::pair<int, int>>{{0, 9}, {10, 19}, {20, 24}}));
  EXPECT_EQ(md.dirty_list_create(4, 0, 0), ERROR_SOFT | 0x1001);

  md_dirty_area_s area{2, 0, 0, 0, 5, 27};
  ASSERT_EQ(md.dirty_list_add_region(&area), 0);
  EXPECT_EQ(drain(&md, 2), (std::vector<std::pair<int, int>>{{5, 14}, {15, 24}, {25, 27}}));

  area.first_line = 8, area.last_line = 12;
  md.dirty_list_add_region(&area);
  area.first_line = 20, area.last_line = 29;
  md.dirty_list_add_region(&area);
  md.dirty_list_insert_lines(10, 3);
  EXPECT_EQ(drain(&md, 2), (std::vector<std::pair<int, int>>{{8, 15}, {23, 32}}));
  EXPECT_EQ(md.dirty_list_peek_next_item(2, &area), ERROR_EOD);

  // Many areas, drained now and then so the ring wraps, then grows: all
  // come out in order.
  std::vector<std::pair<int, int>> expected, got;
  for (int i = 0; i < 2000; ++i) {
    md_dirty_area_s one{2, 0, 0, 0, i, i};
    ASSERT_EQ(md.dirty_list_add_region(&one), 0);
    expected.push_back({i, i});
    if (i % 7 == 0) {
      md_dirty_area_s out{};
      ASSERT_EQ(md.dirty_list_pop_item(2, &out), 0);
      got.push_back({out.first_line, out.last_line});
    }
  }
  for (const auto& rest : drain(&md, 2)) got.push_back(rest);
  EXPECT_EQ(got, expected);
}

TEST(MappedDataDirtyAreas, AWorkerDrainsListOneAndStopsAtShutDown) {
  auto md = std::make_unique<mapped_data>();
  load(md.get(), "a\nb\nc");
  ASSERT_EQ(md->dirty_list_create(1, 0, 10), 0);
  static std::atomic<bool> stop{false};
  static std::atomic<int> drained{0};
  stop = false;
  drained = 0;
  md->background_slots[1].stop = [](mapped_data*) { stop = true; };
  mapped_data* document = md.get();
  std::thread worker([document] {
    while (!stop) {
      md_dirty_area_s area{};
      if (document->dirty_list_peek_next_item(1, &area) == 0) {
        if (area.kind == 2) ++drained;
        document->dirty_list_delete_item(1, &area);
      } else {
        document->background_wait(20);
      }
    }
    document->dirty_list_destroy(1);
    document->background_slots[1] = {};
  });
  for (int i = 0; i < 5; ++i) {
    md_change_s change{};
    ASSERT_EQ(md->transaction_open(nullptr, &change), 0);
    ASSERT_EQ(write(md.get(), 0, 1, 0, 1, "z"), 0);
    ASSERT_EQ(md->transaction_close(), 0);
  }
  for (int wait = 0; wait < 200 && drained < 5; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(drained, 5);
  EXPECT_EQ(md->shut_down_background_tasks(), 0);
  worker.join();
}

TEST(MappedDataSegments, WritesAtTheirEdges) {
  struct {
    const char* before;
    int sc, sl, ec, el;
    const char* text;
    lines after;
  } cases[] = {
      {"abc\ndef\nghi", 1, 0, 2, 2, "", {"ai"}},              // three lines joined
      {"ab", 1, 0, 1, 0, "x\r\ny", {"ax", "yb"}},             // CR LF: one line more
      {"ab", 1, 0, 1, 0, "x\n\ry", {"ax", "yb"}},             // LF CR: one as well
      {"ab", 1, 0, 1, 0, "x\ry", {"ax", "yb"}},               // CR alone too
      {"ab", 1, 0, 1, 0, "x\r\ry", {"ax", "", "yb"}},
      {"ab\ncd", 1, 0, 0, 2, "Z", {"aZ"}},                    // end line = line count
      {"ab\ncd", 1, 0, 0, 1, "", {"acd"}},                    // end column 0 keeps the line
      {"ab", 2, 0, 2, 0, "\f", {"ab\f"}},                     // a form feed stays in its line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before + std::string(" <- ") + ::testing::PrintToString(std::string(c.text)));
    mapped_data md;
    load(&md, c.before);
    ASSERT_EQ(write(&md, c.sc, c.sl, c.ec, c.el, c.text), 0);
    EXPECT_EQ(md_model::read_all(&md), c.after);
  }
}

// A write of plain lines stores each whole line of its text from where it
// lies in the text; the same write with the default attribute given for
// every character copies each line. Both give the same lines and line
// flags (a line cut at the longest goes on in the next), and undo gives
// the old text back.
TEST(MappedDataSegments, PlainLinesWriteAsLinesWithAttributes) {
  const std::string longest(static_cast<size_t>(MD_MAX_LINE_LENGTH), 'L');
  const std::string longer = longest + "MMM";
  struct {
    const char* name;
    std::string before;
    int sc, sl, ec, el;
    std::string text;
  } cases[] = {
      {"lines and a break at the end", "ab\ncd\nef", 0, 0, 0, 2, "one\ntwo\nthree\n"},
      {"head and tail kept", "abc\ndef\nghi", 1, 0, 2, 2, "x\ny\nz"},
      {"every kind of break", "ab\ncd", 1, 0, 1, 1, "p\r\nq\n\rr\rs\r\rt\n\nu"},
      {"breaks only", "ab\ncd", 1, 0, 1, 1, "\n\n\r\n"},
      {"a line as long as a line may be", "ab\ncd", 1, 0, 1, 1, "x\n" + longest + "\ny"},
      {"a longer line cut", "ab\ncd", 1, 0, 1, 1, "x\n" + longer + "\ny"},
      {"a longer line last", "ab\ncd", 0, 1, 1, 1, "x\n" + longer},
      {"a tail that does not fit", "ab\ncdef", 1, 0, 1, 1, "x\n" + longest},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    struct outcome_s {
      lines text;
      std::vector<uint16_t> flags;
      int result;
      lines undone;
    } outcomes[2];
    for (int with_attributes = 0; with_attributes < 2; ++with_attributes) {
      mapped_data md;
      load(&md, c.before.c_str());
      const lines old_text = md_model::read_all(&md);
      std::vector<uint32_t> defaults(c.text.size() + 1, MD_DEFAULT_ATTRIBUTE);
      md_segment_s segment{};
      segment.region = {c.sc, c.sl, c.ec, c.el};
      segment.text = const_cast<char*>(c.text.c_str());
      if (with_attributes) segment.attributes = defaults.data();
      outcome_s& out = outcomes[with_attributes];
      out.result = md.write_segment(&segment);
      out.text = md_model::read_all(&md);
      for (int y = 0; y < md.get_total_lines(); ++y) {
        uint16_t f = 0;
        md.get_line_flags(y, &f);
        out.flags.push_back(f);
      }
      ASSERT_EQ(md.undo(1, nullptr), 0);
      out.undone = md_model::read_all(&md);
      EXPECT_EQ(out.undone, old_text) << "undone, attributes " << with_attributes;
    }
    EXPECT_EQ(outcomes[0].result, outcomes[1].result);
    EXPECT_TRUE(outcomes[0].text == outcomes[1].text) << "lines differ";
    EXPECT_EQ(outcomes[0].flags, outcomes[1].flags);
    // Where no line is cut, the lines are the model's.
    if (c.text.find(longest) == std::string::npos) {
      lines model;
      mapped_data plain;
      load(&plain, c.before.c_str());
      model = md_model::read_all(&plain);
      md_model::apply(&model, c.sc, c.sl, c.ec, c.el, c.text);
      EXPECT_EQ(outcomes[0].text, model);
    }
  }
}

// The characters a write keeps hold their attributes, the new text has its
// own or the default, whether the lines around it had attributes or not.
TEST(MappedDataSegments, AttributesAroundAWrite) {
  constexpr uint32_t D = MD_DEFAULT_ATTRIBUTE;
  struct {
    std::vector<std::vector<uint32_t>> before;  // per line; empty: none stored
    int sc, sl, ec, el;
    std::vector<uint32_t> text_attributes;     // empty: the text has none
    std::vector<uint32_t> after;               // of the one line left
  } cases[] = {
      {{{5, 6, 7, 8}}, 1, 0, 3, 0, {}, {5, D, D, 8}},
      {{{}}, 1, 0, 3, 0, {9, 9}, {D, 9, 9, D}},
      {{{}}, 1, 0, 3, 0, {}, {D, D, D, D}},
      {{{1, 2, 1, 2}, {}}, 1, 0, 1, 1, {}, {1, D, D, D, D, D}},
      {{{}, {3, 4, 3, 4}}, 1, 0, 1, 1, {}, {D, D, D, 4, 3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.after));
    mapped_data md;
    ASSERT_EQ(md.map_new(MD_MAP_UNDO, 0, 0), 0);
    for (size_t y = 0; y < c.before.size(); ++y) {
      std::vector<uint32_t> given = c.before[y];
      if (!given.empty()) given.push_back(0);
      ASSERT_GE(md.insert_line(static_cast<int>(y), "abcd", given.empty() ? nullptr : given.data()), 0);
    }
    while (md.get_total_lines() > static_cast<int>(c.before.size())) md.delete_line(md.get_total_lines() - 1);
    md_segment_s segment{};
    segment.region = {c.sc, c.sl, c.ec, c.el};
    segment.text = const_cast<char*>("XY");
    std::vector<uint32_t> given = c.text_attributes;
    if (!given.empty()) segment.attributes = given.data();
    ASSERT_EQ(md.write_segment(&segment), 0);
    char text[64];
    uint32_t attributes[64];
    int length = 0;
    ASSERT_EQ(md.read_line(0, text, attributes, &length), 0);
    ASSERT_EQ(static_cast<size_t>(length), c.after.size()) << text;
    EXPECT_EQ(std::vector<uint32_t>(attributes, attributes + length), c.after) << text;
  }
}

// Writes inside one line of a document held in memory store only that
// line: first into a new place (the loaded text stays as it was), then over
// the line's own place, which grows and shrinks where it is while it is the
// last one. Each is checked against the plain model, then every write is
// undone and redone, and a store that fails leaves the line as it was.
TEST(MappedDataSegments, WritesInsideLongLinesKeepTheirTextThroughUndo) {
  std::string long_line;
  for (int i = 0; long_line.size() < 200000; ++i) long_line += "<td>" + std::to_string(i) + "</td>";
  const std::string other(50000, 'o');
  mapped_data md;
  load(&md, (long_line + "\nshort\n" + other).c_str());
  lines model = md_model::read_all(&md);
  struct {
    int line, sc, ec;  // -1: the line's end
    const char* text;
  } writes[] = {
      {0, 100000, 100004, "<td style=\"x\">"},  // grows in the middle
      {0, 100000, 100015, "<td>"},             // and back
      {0, 5, 9, "ABCD"},                       // the same size
      {0, 0, 0, "<p>"},                        // at the start
      {0, -1, -1, "</p>"},                     // at the end
      {2, 10, 20, ""},                         // another line: a place of its own
      {0, 50, 60, "0123456789"},               // no longer the last place, same size
      {0, 50, 60, "shorter"},                  // a new place, the old one freed
      {1, 0, 5, "changed"},
      {2, 49000, 49100, "a break\nin a long line"},  // the general way, head and tail read in place
      {2, 0, 48000, ""},                       // most of a line
      {0, 2, 4, "\n\n"},
      {2, 0, -1, ""},                          // all of one
      {0, 0, 0, "again"},
  };
  std::vector<lines> history{model};
  for (const auto& w : writes) {
    const int end = static_cast<int>(model[static_cast<size_t>(w.line)].size());
    const int sc = w.sc < 0 ? end : w.sc, ec = w.ec < 0 ? end : w.ec;
    SCOPED_TRACE(std::to_string(w.line) + ":" + std::to_string(sc) + "-" + std::to_string(ec));
    ASSERT_EQ(write(&md, sc, w.line, ec, w.line, w.text), 0);
    md_model::apply(&model, sc, w.line, ec, w.line, w.text);
    ASSERT_EQ(md_model::read_all(&md), model);
    history.push_back(model);
  }
  for (size_t k = history.size() - 1; k > 0; --k) {
    ASSERT_EQ(md.undo(1, nullptr), 0) << "undo " << k;
    ASSERT_EQ(md_model::read_all(&md), history[k - 1]) << "undo " << k;
  }
  for (size_t k = 1; k < history.size(); ++k) {
    ASSERT_EQ(md.redo(1, nullptr, nullptr), 0) << "redo " << k;
    ASSERT_EQ(md_model::read_all(&md), history[k]) << "redo " << k;
  }
  // A long line written over and over stays in one place.
  ASSERT_EQ(write(&md, 0, 0, 5, 0, long_line.c_str()), 0);
  const uint64_t size = md.get_working_size();
  for (int i = 0; i < 50; ++i) ASSERT_EQ(write(&md, 1000, 0, 1000, 0, "+"), 0);
  EXPECT_LE(md.get_working_size(), size + 50);
  const lines before = md_model::read_all(&md);
  md.state |= MD_MAP_SILENT;
  md.store_failures_after = 0;
  EXPECT_LT(write(&md, 10, 0, 20, 0, "lost"), 0);
  EXPECT_EQ(md_model::read_all(&md), before) << "a failed store changes nothing";
}

// A line that took a 0 through write_line after a write inside it is
// written as a line that always held it: the write that came before does
// not vouch for the new text.
TEST(MappedDataSegments, ALineGivenAZeroIsWrittenAsAnyLineWithOne) {
  const char with_zero[] = "ab\0cdef";
  const auto result = [&](bool written_before) {
    mapped_data md;
    load(&md, "0123456789\nnext");
    if (written_before) EXPECT_EQ(write(&md, 2, 0, 4, 0, "xy"), 0);
    EXPECT_EQ(md.write_line(0, with_zero, nullptr, sizeof with_zero - 1), 0);
    md.state |= MD_MAP_SILENT;
    const int rc = write(&md, 1, 0, 2, 0, "Z");
    int length = 0;
    md.get_native_data_size(0, &length, nullptr);
    return std::to_string(rc) + ", " + std::to_string(length) + " stored: " +
           ::testing::PrintToString(md_model::read_all(&md));
  };
  EXPECT_EQ(result(true), result(false));
}

TEST(MappedDataSegments, ReadsAndRefusals) {
  mapped_data md;
  load(&md, "abc\ndef\nghi");
  char text[64];
  int size = 64;
  EXPECT_EQ(md.read_segment(1, 0, 2, 2, text, &size, MD_SEGMENT_CR | MD_SEGMENT_CRLF), 0);
  EXPECT_STREQ(text, "bc\r\ndef\r\ngh");
  size = 64;
  EXPECT_EQ(md.read_segment(1, 0, 2, 2, text, &size, 0), 0);
  EXPECT_STREQ(text, "bc def gh");
  size = 64;
  EXPECT_EQ(md.read_segment(0, 1, 0, 0, text, &size, MD_SEGMENT_CR), 0);  // 0,0: to the end
  EXPECT_STREQ(text, "def\rghi");
  md_segment_s cut{};
  cut.region = {0, 0, 3, 2};
  cut.text = text;
  cut.size = 10;
  EXPECT_EQ(md.read_segment(&cut), 0);
  EXPECT_EQ(std::strlen(text), 7u);
  EXPECT_TRUE(cut.flags & MD_SEGMENT_CUT);
  EXPECT_EQ(cut.size, 10);

  md.state |= MD_MAP_SILENT;
  md_segment_s none{};
  EXPECT_EQ(md.read_segment(&none), ERROR_PARAMETER);
  EXPECT_EQ(write(&md, 0, -1, 0, 0, "x"), ERROR_PARAMETER | 2);
  EXPECT_EQ(write(&md, 0, 1, 0, 0, "x"), ERROR_PARAMETER | 3);
  EXPECT_EQ(write(&md, 0, 0, 9, 0, "x"), ERROR_PARAMETER | 5);
  EXPECT_EQ(md_model::read_all(&md), (lines{"abc", "def", "ghi"}));
}

TEST(MappedDataSegments, ColumnsAndPositions) {
  mapped_data md;
  load(&md, "\tX\nab", MD_MAP_KEEP_TABS);
  md.tab_size = 4;
  for (int realized = 0; realized <= 4; ++realized) {
    int native = -1;
    EXPECT_EQ(md.realized_to_native_position(0, realized, &native), 0);
    EXPECT_EQ(native, realized == 0 ? 0 : 1) << realized;
  }
  int realized = -1;
  EXPECT_EQ(md.native_to_realized_position(0, 1, &realized), 0);
  EXPECT_EQ(realized, 4);
  int64_t at = 0;
  EXPECT_EQ(md.get_abs_character_position(1, 1, &at, 0), 0);
  EXPECT_EQ(at, 2 + 2 + 1);  // "\tX", a two-byte line end, then one column
  int column = -1, line = -1;
  EXPECT_EQ(md.get_x_y_position_from_abs(at, &column, &line, 0), 0);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(column, 1);
  char name[64];
  EXPECT_EQ(md.get_filename(name), 0);
  EXPECT_STREQ(name, "(untitled)");
  md.untitled_number = 3;
  md.get_filename(name);
  EXPECT_STREQ(name, "Untitled: 3");
}

TEST(MappedDataUndo, StepsCountsAndHooks) {
  mapped_data md;
  load(&md, "one\ntwo");
  static int hook_count = -1;
  md.change_notice_hook = [](mapped_data*, int count) { hook_count = count; };
  md_change_s change{};
  ASSERT_EQ(md.transaction_open(nullptr, &change), 0);
  ASSERT_EQ(write(&md, 0, 0, 3, 0, "ONE"), 0);
  ASSERT_EQ(write(&md, 3, 1, 3, 1, "\nthree"), 0);
  ASSERT_EQ(md.transaction_close(), 0);
  EXPECT_EQ(md_model::read_all(&md), (lines{"ONE", "two", "three"}));
  EXPECT_EQ(md.edits_since_save, 2u);
  // Both writes are one step; a count of 2 with one step is no error.
  EXPECT_EQ(md.undo(2, nullptr), 0);
  EXPECT_EQ(md_model::read_all(&md), (lines{"one", "two"}));
  EXPECT_EQ(md.edits_since_save, 0u);
  EXPECT_EQ(hook_count, 0);
  EXPECT_EQ(md.undo(1, nullptr), ERROR_EOD);
  EXPECT_EQ(md.is_redo_available(nullptr, 0), 2);
  // A new write drops what could be redone.
  ASSERT_EQ(write(&md, 0, 0, 0, 0, "new "), 0);
  EXPECT_EQ(md.is_redo_available(nullptr, 0), 0);
  box_counter boxes;
  EXPECT_EQ(md.is_redo_available_notice(), ERROR_CANCEL);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(md.redo(1, nullptr, nullptr), ERROR_EOD);

  md_undo_entry_s selection{};
  EXPECT_EQ(md.undo_add_select(&selection), ERROR_SOFT);  // no transaction
  mapped_data plain;
  load(&plain, "x", 0);
  ASSERT_EQ(plain.transaction_open(nullptr, &change), 0);
  EXPECT_EQ(plain.undo_add_select(&selection), ERROR_SOFT);  // no undo flag
  plain.transaction_close();
}

// A fake menu for the undo list: ids and texts, enabled or not.
std::map<UINT, std::pair<std::string, bool>>& fake_menu() {
  static std::map<UINT, std::pair<std::string, bool>> items;
  return items;
}

TEST(MappedDataUndo, DescriptionsAndTheMenu) {
  static const platform::menu_item_operations operations = {
      [](HANDLE, UINT id) { return fake_menu().count(id) > 0; },
      [](HANDLE, UINT id) { return fake_menu().erase(id) > 0; },
      [](HANDLE, UINT id, const char* text) { return fake_menu().emplace(id, std::make_pair(text, true)).second; },
      [](HANDLE, UINT id, const char* text) { fake_menu()[id].first = text; return true; },
      [](HANDLE, UINT id, bool on) { fake_menu()[id].second = on; return true; },
  };
  const auto* previous = platform::set_menu_item_operations(&operations);
  fake_menu() = {{100, {"Undo", true}}, {101, {"stale", true}}};
  mapped_data md;
  load(&md, "ab\ncd");
  EXPECT_EQ(md.append_undo_menu(nullptr, 100), 0);
  EXPECT_EQ(fake_menu().size(), 1u);
  EXPECT_EQ(fake_menu()[100], std::make_pair(std::string("(none)"), false));

  ASSERT_EQ(write(&md, 0, 0, 2, 1, "x\ry"), 0);                    // replaced, with a line break
  ASSERT_EQ(write(&md, 0, 0, 0, 0, std::string(40, 'q').c_str()), 0);  // inserted
  ASSERT_EQ(write(&md, 0, 0, 3, 0, ""), 0);                        // deleted
  char list[1024];
  ASSERT_EQ(md.is_undo_available(list, sizeof list), 1);
  std::vector<std::string> shown;
  for (const char* p = list; *p; p += std::strlen(p) + 1) shown.push_back(p);
  EXPECT_EQ(shown, (std::vector<std::string>{"Delete: qqq", "Insert: " + std::string(31, 'q') + "...",
                                             "Replace: x^py"}));
  EXPECT_EQ(md.append_undo_menu(nullptr, 100), 0);
  EXPECT_EQ(fake_menu()[100], std::make_pair(std::string("Delete: qqq"), true));
  EXPECT_EQ(fake_menu()[102].first, "Replace: x^py");
  platform::set_menu_item_operations(previous);
}

// A document's lines with their continuation marks, and a short account
// of them for failure messages (the lines run to a megabyte).
struct line_state {
  lines text;
  std::vector<bool> continues;
  bool operator==(const line_state&) const = default;
};

line_state state_of(mapped_data* md) {
  line_state out{md_model::read_all(md), {}};
  for (int i = 0; i < md->get_total_lines(); ++i) {
    uint16_t flags = 0;
    md->get_line_flags(i, &flags);
    out.continues.push_back((flags & MD_LINE_OVERFLOW) != 0);
  }
  return out;
}

std::string account(const line_state& s) {
  std::string out = std::to_string(s.text.size()) + " lines:";
  for (size_t i = 0; i < s.text.size(); ++i)
    out += " " + std::to_string(s.text[i].size()) + (s.continues[i] ? "+" : "");
  return out;
}

// Lines at and near the longest a document holds, replaced, grown and
// written whole, come back byte for byte after undo, and redo gives the
// written lines again; as do lines a long line was split into on loading.
TEST(MappedDataUndo, LinesNearTheLongestComeBackWhole) {
  constexpr int M = MD_MAX_LINE_LENGTH;
  struct edit_case {
    std::string name;
    lines before;        // inserted line by line
    std::string loaded;  // or indexed as one text
    int sc, sl, ec, el;
    std::string text;
    bool fits;  // the written lines are the plain edit of the text
    int result = 0;  // otherwise: a line too long goes on in the next
  };
  std::vector<edit_case> cases;
  for (int length = M - 3; length <= M; ++length) {
    const std::string x(static_cast<size_t>(length), 'x');
    const std::string at = " at " + std::to_string(length);
    cases.push_back({"whole line replaced" + at, {x, "Net"}, "", 0, 0, length, 0, "short", true});
    cases.push_back({"middle replaced" + at, {x, "Net"}, "", 10, 0, 20, 0, "abc", true});
    cases.push_back({"two lines replaced" + at, {"Net", x}, "", 1, 0, length - 1, 1, "t", true});
    cases.push_back({"line written whole" + at, {"a", "Net"}, "", 0, 0, 1, 0, x, true});
    cases.push_back({"grown past the longest" + at, {x, "Net"}, "", 10, 0, 10, 0, "12345", false, ERROR_OVERFLOW});
  }
  cases.push_back({"line written past the longest", {"a", "Net"}, "", 0, 0, 1, 0, std::string(size_t(M) + 1, 'x'), false});
  cases.push_back({"grown to the longest", {std::string(static_cast<size_t>(M) - 5, 'x')}, "", 10, 0, 10, 0, "12345", true});
  const std::string loaded = std::string(static_cast<size_t>(M) + 1000, 'y') + "\nNet";
  cases.push_back({"split line joined", {}, loaded, 5, 0, 5, 1, "join", true});
  cases.push_back({"split lines replaced", {}, loaded, 0, 0, 1010, 1, "short", true});
  cases.push_back({"split line's head replaced", {}, loaded, 0, 0, 100, 0, "h", true});

  for (const edit_case& c : cases) {
    SCOPED_TRACE(c.name);
    mapped_data md;
    if (c.loaded.empty()) {
      ASSERT_EQ(md.map_new(MD_MAP_UNDO, 0, 0), 0);
      for (size_t i = 0; i < c.before.size(); ++i) ASSERT_GE(md.insert_line(static_cast<int>(i), c.before[i].c_str()), 0);
      while (md.get_total_lines() > static_cast<int>(c.before.size())) md.delete_line(md.get_total_lines() - 1);
    } else {
      load(&md, c.loaded.c_str());
    }
    const line_state before = state_of(&md);
    if (!c.loaded.empty()) {
      ASSERT_EQ(account(before), "3 lines: " + std::to_string(M - 10) + "+ 1010 3");
    }

    const int written = write(&md, c.sc, c.sl, c.ec, c.el, c.text.c_str());
    const line_state after = state_of(&md);
    if (c.fits) {
      EXPECT_EQ(written, 0);
      lines model = before.text;
      md_model::apply(&model, c.sc, c.sl, c.ec, c.el, c.text);
      EXPECT_TRUE(after.text == model) << account(after);
    } else {
      // Too long for one line: the text (or the tail) goes on in the next.
      EXPECT_EQ(written, c.result);
      EXPECT_EQ(after.text.size(), before.text.size() + 1) << account(after);
      EXPECT_TRUE(after.continues[0]) << account(after);
    }

    ASSERT_EQ(md.undo(1, nullptr), 0);
    EXPECT_TRUE(state_of(&md) == before) << "undo: " << account(state_of(&md)) << ", was " << account(before);
    ASSERT_EQ(md.redo(1, nullptr, nullptr), 0);
    EXPECT_TRUE(state_of(&md) == after) << "redo: " << account(state_of(&md)) << ", was " << account(after);
    ASSERT_EQ(md.undo(1, nullptr), 0);
    EXPECT_TRUE(state_of(&md) == before) << "undo again: " << account(state_of(&md));
  }
}

// The document's text with a line that goes on in the next (a long line
// split on loading or by a write) joined back into one.
std::string joined_text(mapped_data* md) {
  const line_state s = state_of(md);
  std::string out;
  for (size_t i = 0; i < s.text.size(); ++i) {
    out += s.text[i];
    if (!s.continues[i] && i + 1 < s.text.size()) out += '\n';
  }
  return out;
}

// Where a character offset of the joined text lies: its column and line.
std::pair<int, int> place_of(mapped_data* md, size_t offset) {
  const line_state s = state_of(md);
  for (size_t i = 0; i < s.text.size(); ++i) {
    const size_t width = s.text[i].size() + (s.continues[i] ? 0 : 1);
    if (offset < width || i + 1 == s.text.size()) return {static_cast<int>(offset), static_cast<int>(i)};
    offset -= width;
  }
  return {0, 0};
}

// Many small writes in one transaction on a line of 2.4 MB that loading
// split into continued lines (the way table walks once wrote a tag at a
// time): each write either succeeds or leaves the text as it was, no text
// is ever lost, and undo gives back the loaded document.
TEST(MappedDataUndo, SmallWritesOnAContinuedLineKeepTheText) {
  constexpr size_t M = MD_MAX_LINE_LENGTH;
  std::string row;
  for (int i = 0; row.size() < 2400000; ++i) row += "<td>" + std::to_string(i % 1000) + "</td>";
  const std::string loaded = "<html>\n" + row + "\n</html>";
  struct edit_case {
    std::string name;
    size_t at;  // offset into the long line
    size_t cut;
    std::string text;
  };
  std::vector<edit_case> cases;
  const size_t start = 7;  // after "<html>\n"
  for (const size_t boundary : {M, 2 * M}) {
    for (const long shift : {-3L, -1L, 0L, 1L, 2L}) {
      const std::string at = " at " + std::to_string(boundary) + std::to_string(shift);
      const size_t where = start + boundary + static_cast<size_t>(shift);
      cases.push_back({"grown" + at, where, 0, " style=\"background-color: White\""});
      cases.push_back({"shrunk" + at, where, 4, ""});
      cases.push_back({"replaced across" + at, where - 2, 5, "abcdefgh"});
    }
  }
  for (int i = 0; i < 40; ++i) cases.push_back({"tag " + std::to_string(i), start + 1000 + size_t(i) * 997, 0, " bgcolor=\"#ccffee\""});
  cases.push_back({"near the end", start + row.size() - 3, 2, "xyz"});

  mapped_data md;
  load(&md, loaded.c_str());
  const std::string before = joined_text(&md);
  ASSERT_EQ(before, loaded);
  ASSERT_GT(md.get_total_lines(), 3);
  md_change_s change{};
  ASSERT_EQ(md.transaction_open(nullptr, &change), 0);
  std::string model = before;
  for (const edit_case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [sc, sl] = place_of(&md, c.at);
    const auto [ec, el] = place_of(&md, c.at + c.cut);
    const int written = write(&md, sc, sl, ec, el, c.text.c_str());
    const std::string now = joined_text(&md);
    if (written >= 0 || written == ERROR_OVERFLOW) model.replace(c.at, c.cut, c.text);
    else ADD_FAILURE() << "write failed: " << std::hex << written;
    ASSERT_EQ(now.size(), model.size()) << account(state_of(&md));
    ASSERT_TRUE(now == model) << account(state_of(&md));
  }
  // Then one tag at a time along the same line, as a table walk writes.
  const uint64_t working_before = md.get_working_size();
  size_t at = start + 500000;
  for (int i = 0; i < 200; ++i, at += 2000) {
    const auto [c, l] = place_of(&md, at);
    const int written = write(&md, c, l, c, l, " bgcolor=\"#ccffee\"");
    ASSERT_TRUE(written == 0 || written == ERROR_OVERFLOW) << i << ": " << written;
    model.insert(at, " bgcolor=\"#ccffee\"");
  }
  ASSERT_TRUE(joined_text(&md) == model);
  // The line's place grows where it is, not a megabyte a write.
  EXPECT_LT(md.get_working_size() - working_before, uint64_t{4} << 20);
  ASSERT_EQ(md.transaction_close(), 0);
  ASSERT_EQ(md.undo(1, nullptr), 0);
  const std::string undone = joined_text(&md);
  EXPECT_EQ(undone.size(), before.size());
  EXPECT_TRUE(undone == before);
}

TEST(EditDataExchange, SelectionCaretAndNotices) {
  mapped_data md;
  load(&md, "l0\nl1\nl2\nl3\nl4\nl5");
  ASSERT_EQ(md.register_window(window(7)), 0);
  edit_data_exchange edx;
  edx.setup_from_mapped_data(&md);
  edx.window = window(7);
  edx.set_select(0, 4, 1, 4, 0, 0);
  EXPECT_EQ(edx.select_mode, 1);
  EXPECT_EQ(edx.select_count, 1);
  message_recorder bus;
  edx.update_window_as_required(0);
  bus.take();
  edx.update_window_as_required(0);  // nothing changed since
  EXPECT_TRUE(bus.take().empty());

  // Two lines inserted at line 1: the selection three lines below moves down
  // by two; the caret on the end line moves with the end column.
  edx.caret_line = 1;
  edx.caret_column = 2;
  edx.set_segment(1, 1, 1, 1);
  edx.segment.text = const_cast<char*>("A\nB\nCC");
  ASSERT_EQ(edx.write_segment(), 0);
  EXPECT_EQ(edx.select_array()[0].start_line, 6);
  EXPECT_EQ(edx.caret_line, 3);
  EXPECT_EQ(edx.caret_column, 3);
  edx.transaction_close();
  edx.update_window_as_required(0);
  std::vector<message> seen = bus.take();
  bool update = false;
  for (const message& m : seen) update = update || (m.id == WM_EDX_UPDATE && m.wparam == (8 | 4));
  EXPECT_TRUE(update);
  edx.reset_select(1);
  seen = bus.take();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().id, WM_EDX_SELECT_RESET);

  edx.flags |= EDX_SILENT;
  EXPECT_EQ(edx.delete_select_entry(edx.select_count), ERROR_PARAMETER | 1);
  edx.set_select(0, 0, 0, 0, 4, 0);
  EXPECT_EQ(edx.select_count, 0);
  // Undo brings the text back in one step, selection entry included.
  md_undo_entry_s selection{};
  EXPECT_EQ(md.undo(1, &selection), 0);
  EXPECT_EQ(md_model::read_all(&md), (lines{"l0", "l1", "l2", "l3", "l4", "l5"}));
  EXPECT_EQ(selection.kind & MD_UNDO_KIND_MASK, MD_UNDO_SELECT);
  EXPECT_EQ(selection.start_line, 4);
}

TEST(EditDataExchange, BlankRunsAndAdjustedPositions) {
  mapped_data md;
  load(&md, "\n \ntext\n\t\nend");
  edit_data_exchange edx;
  edx.setup_from_mapped_data(&md);
  int first = -1, second = -1;
  EXPECT_EQ(edx.get_blank_segment(2, &first, &second), ERROR_EOD);
  EXPECT_EQ(edx.get_blank_segment(1, &first, &second), 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 2);
  edx.adjusted_position_set(1, 4);
  ASSERT_EQ(write(&md, 0, 0, 0, 0, "x\ny\n"), 0);
  int column = -1, line = -1;
  EXPECT_EQ(edx.adjusted_position_get(&column, &line), 0);
  EXPECT_EQ(line, 6);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(edx.delete_if_blank_line(5), 1);
  EXPECT_EQ(md_model::read_all(&md), (lines{"x", "y", "", " ", "text", "end"}));
  edx.close();

  // An exchange that opened its own document frees it when it closes.
  edit_data_exchange own;
  EXPECT_LT(own.setup_from_file("/nonexistent/file.txt", MD_MAP_SILENT), 0);
}

}  // namespace
