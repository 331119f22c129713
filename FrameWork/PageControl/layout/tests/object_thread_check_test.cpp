// The consistency check over a small composed thread: a root, a block with
// two text runs and a border, and a nested box; faults are seeded into it.
// Documents composed whole where a box has no character to carry its stamp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/tests/document_compose.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/user_interface.h"

namespace {

// The arguments are the parent, the previous and the next box of the thread. Zeroed members would
// not do for the border, run and column indexes, where -1 stands for none.
box_state_s thread_box(int32_t p_ox, int32_t l_ox, int32_t n_ox) {
  box_state_s box{};
  box.size = BOX_STATE_SIZE;
  box.type = RO_BOX;
  box.p_ox = p_ox, box.l_ox = l_ox, box.n_ox = n_ox;
  box.b_ox = box.r_ox = box.ro_last = box.first_column = -1;
  return box;
}

// Here the parent is the box that holds the run, and the two links join the runs of that box only,
// with -1 at either end.
ro_box_s thread_run(int32_t p_ox, int32_t l_ox, int32_t n_ox) {
  ro_box_s run{};
  run.size = RO_BOX_SIZE;
  run.type = RO_TEXT_RUN;
  run.p_ox = p_ox, run.l_ox = l_ox, run.n_ox = n_ox;
  run.link = -1;
  return run;
}

// 1 root, 2 block (runs 3 and 4, border 6), 5 nested box.
struct small_thread {
  compose store;
  std::vector<std::string> lines;

  small_thread() {
    // The lambda holds the address of this struct, so a small_thread has to be used where it was
    // built and not copied or moved.
    store.debug_output = [this](const std::string& line) { lines.push_back(line); };
    box_state_s root = thread_box(0, -1, 2);
    box_state_s block = thread_box(1, 1, 5);
    // The block names both ends of its run chain, 3 and 4. The check compares ro_last with the
    // last run it reaches, so the two must change together.
    block.r_ox = 3, block.ro_last = 4, block.b_ox = 6;
    ro_box_s first = thread_run(2, -1, 4), second = thread_run(2, 3, -1);
    box_state_s nested = thread_box(2, 2, 0);
    ro_border_s border{};
    border.size = RO_BORDER_SIZE;
    border.type = RO_BORDER;
    border.p_ox = 2;
    // The links above were written with the numbers the objects are going to get, 1 to 6 in order
    // of insertion. Another order would make them point at the wrong objects.
    EXPECT_EQ(store.insert_object(&root), 0);
    EXPECT_EQ(store.insert_object(&block), 0);
    EXPECT_EQ(store.insert_object(&first), 0);
    EXPECT_EQ(store.insert_object(&second), 0);
    EXPECT_EQ(store.insert_object(&nested), 0);
    EXPECT_EQ(store.insert_object(&border), 0);
    store.first_box_ox = 1;
  }

  // Reads a copy, edits it and writes it back. The record type must be named by the caller, since
  // it cannot be deduced from a lambda. put_object gets no separate index, so the edit must leave
  // the copy's own number alone.
  template <typename record>
  void change(int32_t ox, void (*edit)(record&)) {
    record copy{};
    copy.size = sizeof copy;
    ASSERT_EQ(store.get_object(ox, &copy), 0);
    edit(copy);
    ASSERT_EQ(store.put_object(&copy), 0);
  }
  // The report without its first and last lines.
  std::vector<std::string> findings() const {
    // A clean report has just the two framing lines and gives an empty list. A report too short to
    // have both is returned as it is, so that the comparison shows it.
    return lines.size() < 2 ? lines : std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
  }
};

TEST(ObjectThreadCheck, CleanThreadReportsNoErrors) {
  small_thread thread;
  EXPECT_EQ(thread.store.check_object_thread(), 0);
  EXPECT_EQ(thread.lines, (std::vector<std::string>{"check_object_thread - START *********",
                                                    "\tcheck_object_thread - END, 0 errors"}));
}

TEST(ObjectThreadCheck, SeededFaultsAreReported) {
  struct fault_case {
    const char* name;
    void (*seed)(small_thread&);
    std::vector<std::string> findings;
    int errors;  // the cross-map lines explain the count error and are not counted
  };
  // Both totals in the count message are one above the number of objects. With run 4 cut off, five
  // of six objects are reached and the message says 6 against 7; with a seventh record that
  // nothing leads to, it says 7 against 8.
  const fault_case cases[] = {
      {"render object with a bad parent",
       [](small_thread& t) { t.change<ro_box_s>(4, [](ro_box_s& r) { r.p_ox = 5; }); },
       {"\tRO Parent Link Error r_ox=4, p_ox=5, actual 2"}, 1},
      {"broken render-object chain",
       [](small_thread& t) { t.change<ro_box_s>(3, [](ro_box_s& r) { r.n_ox = -1; }); },
       {"\tBlock ro_last incorrect b_ox=2, r_ox=3, bo.ro_last=4",
        "\tTotal Object Count Error: Counted 6 Actual 7 (7 - 0)",
        "\tObject Cross Map Error ox 4, hits 0 : size 128 flags 10000001"}, 2},
      {"backward link of a run",
       [](small_thread& t) { t.change<ro_box_s>(4, [](ro_box_s& r) { r.l_ox = 2; }); },
       {"\tRO Backward Error ox=4, l_ox=2, actual=3, parent=2"}, 1},
      {"border of another box",
       [](small_thread& t) { t.change<ro_border_s>(6, [](ro_border_s& b) { b.p_ox = 5; }); },
       {"\tBorder Object Parent Reference error, p_ox=5, actual=2"}, 1},
      {"box without a parent",
       [](small_thread& t) { t.change<box_state_s>(5, [](box_state_s& b) { b.p_ox = 0; }); },
       {"\tNo Parent Thread bo.ox=5"}, 1},
      {"parent chain in a loop",
       [](small_thread& t) {
         // The box becomes its own parent, so climbing from it never arrives at the root.
         t.change<box_state_s>(5, [](box_state_s& b) { b.p_ox = 5; });
       },
       {"\tParent Thread Loop Error bo.ox=5"}, 1},
      {"record outside the thread",
       [](small_thread& t) {
         // The record names block 2 as its parent, but neither the block nor its last run leads to
         // it. It becomes object 7.
         ro_box_s orphan = thread_run(2, -1, -1);
         ASSERT_EQ(t.store.insert_object(&orphan), 0);
       },
       {"\tTotal Object Count Error: Counted 7 Actual 8 (8 - 0)",
        "\tObject Cross Map Error ox 7, hits 0 : size 128 flags 10000001"}, 1},
      {"box thread's backward link",
       [](small_thread& t) { t.change<box_state_s>(5, [](box_state_s& b) { b.l_ox = 1; }); },
       {"\tBO Backward Error ox=5, l_ox=1, actual=2, parent=2"}, 1},
  };
  platform::ui_set_quiet(true);
  for (const fault_case& c : cases) {
    // A new thread for each case, so that one fault cannot show up in the next report.
    small_thread thread;
    c.seed(thread);
    // Drops what building and seeding may have written; the first and last lines must be those of
    // the check.
    thread.lines.clear();
    EXPECT_EQ(static_cast<uint32_t>(thread.store.check_object_thread()), 0x81000000u) << c.name;
    EXPECT_EQ(thread.findings(), c.findings) << c.name;
    ASSERT_FALSE(thread.lines.empty());
    EXPECT_EQ(thread.lines.back(), "\tcheck_object_thread - END, " + std::to_string(c.errors) + " errors")
        << c.name;
  }
  platform::ui_set_quiet(false);
}

// The boxes start at positions 0, 1 and 2 of the document's first line,
// whose attribute words name them.
TEST(ObjectThreadCheck, BoxesAreFoundFromTheirSourceStart) {
  struct reference_case {
    const char* name;
    uint32_t third_word;  // the attribute word where the nested box starts
    void (*seed)(small_thread&);
    std::vector<std::string> findings;
  };
  // The low part of a word is an object number: 0x80000005 names the nested box, 0x80000002 the
  // block, and 0x80000063 number 99, which does not exist. In the last row the word names run 7,
  // and the box is reached from there.
  const reference_case cases[] = {
      {"each box named", 0x80000005u, nullptr, {}},
      {"another object named", 0x80000002u, nullptr, {"\tBad File Reference ox=5  2/0"}},
      {"index outside the table", 0x80000063u, nullptr, {"\tBad File Reference ox=5  2/0"}},
      {"reached through the same-position links", 0x80000007u,
       [](small_thread& t) {
         // A run of the nested box, anchored first at the box's position.
         ro_box_s run = thread_run(5, -1, -1);
         // The second argument is the word that named the box, so the run is put in front of it
         // and still leads on to object 5. The row's word 0x80000007 depends on the run getting
         // number 7, hence the check that follows.
         ASSERT_EQ(t.store.add_object(&run, static_cast<int32_t>(0x80000005u)), 0);
         ASSERT_EQ(run.ox, 7);
         // The run must also hang in its box's chain, or it would be reported as an object outside
         // the thread.
         t.change<box_state_s>(5, [](box_state_s& b) { b.r_ox = b.ro_last = 7; });
       },
       {}},
  };
  platform::ui_set_quiet(true);
  for (const reference_case& c : cases) {
    small_thread thread;
    mapped_data document;
    ASSERT_EQ(document.map_new(MD_MAP_SILENT, 0, 0), 0);
    // Five words for the four characters of the line, one more than it has characters.
    const uint32_t words[] = {0x80000001u, 0x80000002u, c.third_word, 0, 0};
    ASSERT_EQ(document.insert_line(0, "abcd"), 0);
    ASSERT_EQ(document.write_attribute(0, words, 5), 0);
    thread.store.document = &document;
    // The root stays at position 0; the block moves to 1 and the nested box to 2, under the words
    // that name them. The "2/0" in the findings is this position and the line.
    thread.change<box_state_s>(2, [](box_state_s& b) { b.s_x = 1; });
    thread.change<box_state_s>(5, [](box_state_s& b) { b.s_x = 2; });
    if (c.seed) c.seed(thread);
    thread.lines.clear();
    const int errors = static_cast<int>(c.findings.size());
    EXPECT_EQ(static_cast<uint32_t>(thread.store.check_object_thread()), errors ? 0x81000000u : 0u) << c.name;
    EXPECT_EQ(thread.findings(), c.findings) << c.name;
    // The map is declared after the thread and so destroyed first; the store must not keep a
    // pointer to it.
    thread.store.document = nullptr;
  }
  platform::ui_set_quiet(false);
}

TEST(ObjectThreadCheck, BoxWithoutReferenceShowsTheLinesAttributes) {
  small_thread thread;
  mapped_data document;
  ASSERT_EQ(document.map_new(MD_MAP_SILENT, 0, 0), 0);
  // The third word is 0, so nothing names the nested box at its start, position 2.
  const uint32_t words[] = {0x80000001u, 0x80000002u, 0, 0, 0};
  ASSERT_EQ(document.insert_line(0, "abcd"), 0);
  ASSERT_EQ(document.write_attribute(0, words, 5), 0);
  ASSERT_EQ(document.insert_line(1, "plain"), 0);
  thread.store.document = &document;
  thread.change<box_state_s>(2, [](box_state_s& b) { b.s_x = 1; });
  thread.change<box_state_s>(5, [](box_state_s& b) { b.s_x = 2; });
  platform::ui_set_quiet(true);
  EXPECT_EQ(static_cast<uint32_t>(thread.store.check_object_thread()), 0x81000000u);
  platform::ui_set_quiet(false);
  const std::vector<std::string> findings = thread.findings();
  ASSERT_GE(findings.size(), 2u);
  EXPECT_EQ(findings[0], "\tNo File Reference ox=5  2/0");
  // The words of the line follow, least significant byte first.
  EXPECT_NE(findings[1].find("01 00 00 80 02 00 00 80"), std::string::npos) << findings[1];
  // The dump of the words is part of the same finding and does not add to the count.
  EXPECT_EQ(thread.lines.back(), "\tcheck_object_thread - END, 1 errors");
  thread.store.document = nullptr;
}

// A start past the end of its line is stamped on the first character of a
// following line; with no character after it there is nothing to stamp.
TEST(ObjectThreadCheck, AStartPastItsLineIsLookedForOnTheNextCharacter) {
  struct past_end_case {
    const char* name;
    std::vector<const char*> lines;  // after line 0, "abcd"
    uint32_t next_word;              // the word of line 2's first character
    const char* finding;             // the first one, or none
  };
  const past_end_case cases[] = {
      {"stamped on a later line's first character", {"", "xy"}, 0x80000005u, nullptr},
      {"that character names another box", {"", "xy"}, 0x80000002u, "\tBad File Reference ox=5  9/0"},
      {"that character unstamped", {"", "xy"}, 0, "\tNo File Reference ox=5  9/0"},
      {"no character after it", {"", ""}, 0, nullptr},
  };
  platform::ui_set_quiet(true);
  for (const past_end_case& c : cases) {
    small_thread thread;
    mapped_data document;
    ASSERT_EQ(document.map_new(MD_MAP_SILENT, 0, 0), 0);
    const uint32_t first[] = {0x80000001u, 0x80000002u, 0, 0, 0}, next[] = {c.next_word, 0, 0};
    ASSERT_EQ(document.insert_line(0, "abcd"), 0);
    ASSERT_EQ(document.write_attribute(0, first, 5), 0);
    for (size_t i = 0; i < c.lines.size(); ++i)
      ASSERT_EQ(document.insert_line(static_cast<int>(i) + 1, c.lines[i]), 0);
    if (c.lines[1][0] != 0) {
      ASSERT_EQ(document.write_attribute(2, next, 3), 0);
    }
    thread.store.document = &document;
    thread.change<box_state_s>(2, [](box_state_s& b) { b.s_x = 1; });
    // The line has four characters, so position 9 lies past its end.
    thread.change<box_state_s>(5, [](box_state_s& b) { b.s_x = 9; });
    thread.lines.clear();
    const int result = thread.store.check_object_thread();
    const std::vector<std::string> findings = thread.findings();
    if (c.finding == nullptr) {
      EXPECT_EQ(result, 0) << c.name;
      EXPECT_TRUE(findings.empty()) << c.name << ": " << ::testing::PrintToString(findings);
    } else {
      EXPECT_EQ(static_cast<uint32_t>(result), 0x81000000u) << c.name;
      // Stops before the first finding is read from an empty list.
      ASSERT_FALSE(findings.empty()) << c.name;
      EXPECT_EQ(findings[0], c.finding) << c.name;
    }
    thread.store.document = nullptr;
  }
  platform::ui_set_quiet(false);
}

class ComposedCheck : public compose_test::DocumentCompose {};

// A document without a character composes into one anonymous block, which
// has nowhere to carry its stamp: the check takes the store as it is.
TEST_F(ComposedCheck, DocumentsWithoutCharactersPass) {
  // An empty text, a single break and three breaks: however many lines there are, none has a
  // character.
  for (const char* text : {"", "\r\n", "\r\n\r\n\r\n"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(text)));
    ASSERT_EQ(compose_document(text), 0);
    const std::vector<box_state_s> boxes = thread();
    // Must hold before the first box is read; the thread has no other box, not even for the empty
    // lines.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].element, BOX_ANONYMOUS_BLOCK);
    EXPECT_EQ(check_thread(), 0) << ::testing::PrintToString(check_report);
  }
}

}  // namespace
