// Sorting the grid by a column of each sort type against the ordering of
// peer tools (sort -V, sort -f, sort -n, python3's dateutil), the icon and
// rank prefixes, the secondary column, rows and caret that follow their
// rows, message 3382, and type-ahead in a sorted list.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/tests/grid_fixture.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace win;
using grid_testing::GridTest;

namespace {

// These tests fill the grid, sort it by a column and compare the resulting order with known lists
// or with what a command-line tool prints for the same lines. The sort type sits in the column's
// flags, next to the bits that mark the active sort column and its direction. Besides the order
// itself they check what has to move with the rows: the other cells, the selection and the caret.
// The last test needs a sorted column, because typed keys search in it.
constexpr uint32_t SORT_TEXT = 0x10000, SORT_NO_CASE = 0x20000, SORT_TEXT_NUMERIC = 0x30000, SORT_NUMERIC = 0x40000,
                   SORT_DATE = 0x50000, SORT_ACTIVE = 0x400000, SORT_DESCEND = 0x800000;

// The lines a command prints for the given input lines.
std::vector<std::string> peer(const std::string& command, const std::vector<std::string>& lines) {
  // mkstemp replaces the six X characters in place, so this has to be a writable array, and the
  // finished name is used again below.
  char input[] = "/tmp/cadrel_grid_sort_XXXXXX";
  int fd = mkstemp(input);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  // A failed or short write gives an empty list, which the caller notices because it compares the
  // number of lines with what it sent.
  if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return {};
  close(fd);
  std::vector<std::string> out;
  if (FILE* pipe = popen((command + " < " + input).c_str(), "r")) {
    char line[512];
    // A line longer than 511 characters would come back in pieces and count as several, so the
    // texts have to stay short.
    while (std::fgets(line, sizeof line, pipe)) {
      std::string s = line;
      while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
      out.push_back(s);
    }
    pclose(pipe);
  }
  std::remove(input);
  return out;
}

class GridSort : public GridTest {
 protected:
  // One column of the given texts, of a sort type.
  void fill(const std::vector<std::string>& texts, uint32_t type) {
    // The second column keeps each text's position before the sort.
    for (size_t i = 0; i < texts.size(); ++i) add((texts[i] + "\t" + std::to_string(i)).c_str());
    // A sheet may have no column records yet, and the flags below are written into one.
    if (!object->sheet->has_column_array()) object->sheet->column_array_alloc(0);
    // The type is a number in the four bits of 0xF0000, not a set of separate flags: 0x30000 is a
    // type of its own, though it has the bits of 0x10000 and 0x20000. The old type is therefore
    // cleared before the new one goes in.
    object->sheet->column_store()[0].flags = (object->sheet->column_store()[0].flags & ~0xF0000u) | type;
  }
  std::vector<std::string> column(int c) {
    std::vector<std::string> out;
    for (int r = 0; r < object->sheet->row_count; ++r) out.push_back(text(r, c));
    return out;
  }
};

TEST_F(GridSort, EachTypeOrdersAsItsPeerTool) {
  const struct {
    const char* what;
    uint32_t type;
    std::vector<std::string> texts;
    const char* peer_command;
  } cases[] = {
      {"text-numeric against sort -V", SORT_TEXT_NUMERIC,
       {"file10", "file9", "file100", "file1", "img12x", "img2x", "zeta", "alpha3"}, "LC_ALL=C sort -V"},
      {"no case against sort -f", SORT_NO_CASE, {"banana", "Apple", "cherry", "apricot", "Blueberry", "Date 2"},
       "LC_ALL=C sort -f"},
      {"numeric against sort -n", SORT_NUMERIC, {"10", "-3", "7", "100", "0", "-25", "42"}, "LC_ALL=C sort -n"},
      {"dates against dateutil", SORT_DATE, {"1/15/2021", "3/1/2020", "2019-07-04", "Dec 25, 2018", "2020-02-29"},
       "python3 -c \"import sys, dateutil.parser as p; "
       "print('\\n'.join(sorted((l.strip() for l in sys.stdin), key=p.parse)))\""},
  };
  for (const auto& k : cases) {
    // Empties the sheet, as fill appends its rows to those already there.
    send(388, 1, 0);  // empty
    fill(k.texts, k.type);
    ASSERT_EQ(object->column_sort(0, 0), 0) << k.what;
    // The tool gets the texts in their first order, not the grid's result. The sort commands run
    // under LC_ALL=C, which keeps the machine's locale from changing their order.
    const std::vector<std::string> expected = peer(k.peer_command, k.texts);
    ASSERT_EQ(expected.size(), k.texts.size()) << k.what;
    EXPECT_EQ(column(0), expected) << k.what;
    ASSERT_EQ(object->column_sort(0, 1), 0);
    // The plain reverse is right only because no two texts in a case compare equal; ties could
    // come out in another order.
    EXPECT_EQ(column(0), std::vector<std::string>(expected.rbegin(), expected.rend())) << k.what << ", descending";
    EXPECT_TRUE(object->sheet->column_store()[0].flags & SORT_DESCEND);
  }
}

TEST_F(GridSort, PlainTextIsByteOrderAndPrefixesAreHonoured) {
  fill({"file10", "file9", "file100"}, SORT_TEXT);
  object->column_sort(0, 0);
  // Byte by byte "file10" and "file100" both come before "file9", since '1' is less than '9'.
  EXPECT_EQ(column(0), (std::vector<std::string>{"file10", "file100", "file9"}));
  // An empty date sorts first ascending and last descending.
  send(388, 1, 0);
  fill({"1/15/2021", "", "3/1/2020"}, SORT_DATE);
  object->column_sort(0, 0);
  EXPECT_EQ(column(0), (std::vector<std::string>{"", "3/1/2020", "1/15/2021"}));
  object->column_sort(0, 1);
  EXPECT_EQ(column(0).back(), "");
  // Between two ranked texts the rank decides whatever follows; an icon
  // prefix is skipped ("middle" after "begin").
  send(388, 1, 0);
  // A hex escape takes in every hex digit that follows, so the literal is split before "aaa";
  // otherwise those letters would become part of the number. The byte after \x02 is the rank: 1
  // puts "zzz" ahead of "aaa" with 5.
  fill({"\x02\x05" "aaa", "\x01I12I3middle", "\x02\x01" "zzz", "begin"}, SORT_TEXT);
  object->column_sort(0, 0);
  EXPECT_EQ(column(0), (std::vector<std::string>{"\x02\x01" "zzz", "\x02\x05" "aaa", "begin", "\x01I12I3middle"}));
  // Prefixes can follow one another, and both are skipped here: first the one with 1 and 22, then
  // the one with 3.
  EXPECT_STREQ(data_control::column_sort_skip_icons("\x01I1I22\x01I3text"), "text");
}

TEST_F(GridSort, TiesGoToTheSecondaryColumnAndRowsKeepTheirCells) {
  add("b\t3");
  add("a\t9");
  add("b\t1");
  add("a\t2");
  object->sheet->column_array_alloc(0);
  object->sheet->column_store()[0].flags |= SORT_TEXT;
  object->sheet->column_store()[1].flags |= SORT_NUMERIC;
  // Makes column 1 the second key. The two "a" rows, entered with 9 and 2, then come out as 2 and
  // 9, and the two "b" rows as 1 and 3.
  send(3381, 0, 1);
  ASSERT_EQ(object->column_sort(0, 0), 0);
  EXPECT_EQ(column(0), (std::vector<std::string>{"a", "a", "b", "b"}));
  EXPECT_EQ(column(1), (std::vector<std::string>{"2", "9", "1", "3"}));
  EXPECT_EQ(send32(3380), 0u);  // column 0 ascending
  EXPECT_TRUE(object->sheet->column_store()[0].flags & SORT_ACTIVE);
  EXPECT_FALSE(object->sheet->column_store()[1].flags & SORT_ACTIVE);
}

TEST_F(GridSort, InRowModeTheSelectionAndCaretFollowTheirRows) {
  fill({"c", "a", "d", "b"}, SORT_TEXT);
  object->select_mode = DCC_SELECT_MODE_ROW;
  // Entries keep their place in the list and only their row numbers change. After the sort "c" is
  // in row 2 and "d" in row 3, while the caret goes from row 3 to row 1 with "b".
  object->selection = {{0, -1}, {2, -1}};  // "c" and "d"
  object->caret_row = 3;                   // "b"
  ASSERT_EQ(object->column_sort(0, 0), 0);
  ASSERT_EQ(object->selection.size(), 2u);
  EXPECT_EQ(text(object->selection[0].row, 0), "c");
  EXPECT_EQ(text(object->selection[1].row, 0), "d");
  EXPECT_EQ(text(object->caret_row, 0), "b");
}

TEST_F(GridSort, MessageSortsClearsAndRefusesColumnsOutside) {
  fill({"b", "a"}, SORT_TEXT);
  struct {
    const char* what;
    WPARAM direction;
    LPARAM column;
    uint32_t answer;
    const char* first;
    uint32_t state;
  } cases[] = {
      {"ascending", 0, 0, 0x20000000, "a", 0x00000000},
      {"descending", 1, 0, 0x20000000, "b", 0x00010000},
      {"the current way of the sorted column", static_cast<WPARAM>(-1), -1, 0x20000000, "b", 0x00010000},
      {"a column outside", 0, 5, 0xC6000001, "b", 0x00010000},
      {"cleared without sorting", static_cast<WPARAM>(-2), 0, 0x20000000, "b", 0xFFFFFFFF},
  };
  // The cases run on one sheet, each starting from the order and state left by the one before, so
  // their sequence matters. In the state that message 3380 answers, the low word is the column,
  // 0x10000 means descending and 0xFFFFFFFF means that no column is sorted.
  for (const auto& k : cases) {
    EXPECT_EQ(send32(3382, k.direction, k.column), k.answer) << k.what;
    EXPECT_EQ(text(0, 0), k.first) << k.what;
    EXPECT_EQ(send32(3380), k.state) << k.what;
  }
  EXPECT_FALSE(object->sheet->column_store()[0].flags & SORT_ACTIVE);
}

TEST_F(GridSort, TypingJumpsToRowsAndRepeatsAKey) {
  fill({"apple", "banana", "blueberry", "cherry", "bread"}, SORT_NO_CASE);
  object->column_sort(0, 0);  // apple banana blueberry bread cherry
  struct {
    const char* what;
    char key;
    bool pause;
    const char* caret;
  } steps[] = {
      {"b", 'b', false, "banana"},
      {"b again: the second b row", 'b', false, "blueberry"},
      {"b a third time", 'b', false, "bread"},
      {"b past the last b row: back to the first", 'b', false, "banana"},
      {"after a pause, c", 'c', true, "cherry"},
      {"ch typed on: still cherry", 'h', false, "cherry"},
  };
  for (const auto& k : steps) {
    // Moving the stored time back by 1001 stands for a pause of just over a second, so the key
    // starts a new search text without the test having to wait.
    if (k.pause) object->type_ahead_time -= 1001;
    EXPECT_EQ(object->check_sorted_column(k.key), 0) << k.what;
    // The b rows are 1, 2 and 3, so repeated keys step through them and wrap from 3 to 1. The 'h'
    // is added to the 'c' before it and still matches "cherry".
    EXPECT_EQ(text(object->caret_row, 0), k.caret) << k.what;
    ASSERT_EQ(object->selection.size(), 1u);
    EXPECT_EQ(object->selection[0].row, object->caret_row);
  }
  // Nothing matches: the caret stays; local editing turns type-ahead off.
  const int caret = object->caret_row;
  // Without this pause the 'q' would be added to the "ch" typed before.
  object->type_ahead_time -= 1001;
  EXPECT_EQ(object->check_sorted_column('q'), 0);
  EXPECT_EQ(object->caret_row, caret);
  object->grid_flags |= 0x2000;
  // ERROR_EOD, unlike the 0 for a key without a match, says that type-ahead did not handle the key
  // at all.
  EXPECT_EQ(object->check_sorted_column('a'), ERROR_EOD);
}

}  // namespace
