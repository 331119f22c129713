// The token table: its states, case rules, look-ups by name and by token,
// bisection bounds and the failures of a table used before it is sorted.
#include "FrameWork/Support/strings/token_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

const gtm_s_entry_s keywords[] = {
    {"while", 7}, {"If", 1}, {"else", 2}, {"_under", 9}, {"Zeta", 5}, {"for", 3}, {"", 99},
};

class TokenTable : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(table.add_list(keywords), 0);
    ASSERT_EQ(table.get_item_count(), 6);
  }
  gtm table;
};

TEST_F(TokenTable, CaseRulesOfTheTwoSorts) {
  ASSERT_EQ(table.sort(0), 0);
  uint32_t token = 0;
  EXPECT_EQ(table.string_to_token("IF", &token), 0);
  EXPECT_EQ(token, 1u);
  EXPECT_EQ(table.string_to_token("zeta", nullptr), 0);
  // Without case '_' sorts before the letters; with case after 'Z'.
  gtm_entry_s entry{};
  ASSERT_EQ(table.get_entry_by_index(0, &entry), 0);
  EXPECT_STREQ(entry.name, "_under");

  ASSERT_EQ(table.sort(gtm::GTM_SORT_CASE), 0);
  EXPECT_EQ(table.string_to_token("IF", &token), ERROR_EOD);
  EXPECT_EQ(table.string_to_token("If", &token), 0);
  ASSERT_EQ(table.get_entry_by_index(0, &entry), 0);
  EXPECT_STREQ(entry.name, "If");
  ASSERT_EQ(table.get_entry_by_index(2, &entry), 0);
  EXPECT_STREQ(entry.name, "_under");
  for (const auto& row : keywords) {
    if (row.name[0] == 0) break;
    EXPECT_EQ(table.string_to_token(row.name, &token), 0) << row.name;
    EXPECT_EQ(token, row.token);
  }
}

TEST_F(TokenTable, AdditionRequiresANewSort) {
  box_counter boxes;
  ASSERT_EQ(table.sort(2), 0);
  ASSERT_EQ(table.add_entry("case", 4, 10, 11, 12), 0);
  int position = -5;
  EXPECT_EQ(table.string_to_index("else", &position), ERROR_CONDITION);
  EXPECT_EQ(table.token_to_index(2, &position), ERROR_CONDITION);
  EXPECT_EQ(position, -5);
  EXPECT_GE(boxes.count(), 1u);
  ASSERT_EQ(table.sort(2), 0);
  gtm_entry_s entry{};
  ASSERT_EQ(table.string_to_entry("case", &entry), 0);
  EXPECT_EQ(entry.token, 4u);
  EXPECT_EQ(entry.data3, 12u);
  ASSERT_EQ(table.string_to_entry("while", &entry), 0);  // older names survive the round trip
  EXPECT_STREQ(entry.name, "while");
  EXPECT_EQ(entry.data1, 0u);

  // An empty list adds nothing but still asks for a sort.
  const gtm_s_entry_s empty[] = {{"", 0}};
  EXPECT_EQ(table.add_list(empty), 0);
  EXPECT_EQ(table.get_item_count(), 7);
  EXPECT_EQ(table.string_to_index("case", &position), ERROR_CONDITION);
}

TEST_F(TokenTable, LookUpByToken) {
  ASSERT_EQ(table.sort(2), 0);
  char name[64] = "junk";
  int position = table.token_to_string(3, name);
  EXPECT_STREQ(name, "for");
  int by_name = -1;
  ASSERT_EQ(table.string_to_index("for", &by_name), 0);
  EXPECT_EQ(position, by_name);
  EXPECT_EQ(table.token_to_string(42, name), ERROR_EOD);
  EXPECT_STREQ(name, "");
  // Tokens compare as unsigned numbers.
  ASSERT_EQ(table.add_entry("high", 0x80000000u), 0);
  ASSERT_EQ(table.sort(2), 0);
  EXPECT_EQ(table.token_to_index(0x80000000u, &position), 0);
  gtm_entry_s entry{};
  ASSERT_EQ(table.get_entry_by_index(position, &entry), 0);
  EXPECT_STREQ(entry.name, "high");
  EXPECT_EQ(table.token_to_index(9, &position), 0);
}

TEST(TokenTableStates, EmptyAndUnallocatedTables) {
  box_counter boxes;
  gtm fresh;
  int position = 0;
  EXPECT_EQ(fresh.string_to_index("x", &position), ERROR_EOD);
  EXPECT_EQ(fresh.token_to_index(1, &position), ERROR_CONDITION);
  EXPECT_EQ(fresh.sort(2), ERROR_CONDITION);

  gtm empty;
  ASSERT_EQ(empty.alloc(0, 0), 0);
  EXPECT_EQ(empty.alloc(0, 0), ERROR_CONDITION);  // once only
  ASSERT_EQ(empty.sort(2), 0);
  EXPECT_EQ(empty.get_search_steps(), 2);
  EXPECT_EQ(empty.string_to_index("x", &position), ERROR_EOD);
  EXPECT_EQ(empty.token_to_index(1, &position), ERROR_EOD);

  gtm_entry_s entry{reinterpret_cast<char*>(&position), 1, 2, 3, 4};
  EXPECT_EQ(empty.get_entry_by_index(-1, &entry), ERROR_EOD);
  EXPECT_EQ(entry.name, nullptr);
  EXPECT_EQ(entry.token, 0u);
}

TEST_F(TokenTable, ResetKeepsMemoryAndEmpties) {
  ASSERT_EQ(table.sort(2), 0);
  EXPECT_EQ(table.reset(), 0);
  EXPECT_EQ(table.get_item_count(), 0);
  int position = 0;
  EXPECT_EQ(table.string_to_index("for", &position), ERROR_EOD);
  ASSERT_EQ(table.add_entry("again", 1), 0);
  ASSERT_EQ(table.sort(0), 0);
  EXPECT_EQ(table.string_to_index("AGAIN", &position), 0);
  gtm_entry_s entry{};
  EXPECT_EQ(table.get_entry_by_index(1, &entry), ERROR_EOD);
}

// A table that reads a sorted image where it lies answers every look-up as
// the table that copied the same image in (names, shared tokens, misses),
// and after an addition it is the copied table with the addition.
TEST(TokenTableImage, ReadInPlaceAnswersAsTheCopiedImage) {
  // Names one after another; "If" and "elif" share token 1.
  static const char names[] = "If\0Zeta\0_under\0elif\0else\0for\0while";
  static const gtm_sorted_entry_s sorted[] = {{0, 1}, {3, 5}, {8, 9}, {15, 1}, {20, 2}, {25, 3}, {29, 7}};
  static const int32_t token_order[] = {0, 3, 4, 5, 1, 6, 2};
  const int count = 7;
  gtm copied, read;
  ASSERT_EQ(copied.load_sorted(names, sizeof names, sorted, count, token_order), 0);
  ASSERT_EQ(read.alloc(0, 0x1000), 0);
  ASSERT_EQ(read.load_image(names, sizeof names, sorted, count, token_order), 0);
  EXPECT_EQ(read.load_image(names, sizeof names, sorted, count, token_order), ERROR_CONDITION);
  EXPECT_EQ(read.load_sorted(names, sizeof names, sorted, count, token_order), ERROR_CONDITION);
  auto same = [](gtm& a, gtm& b, const char* when) {
    ASSERT_EQ(a.get_item_count(), b.get_item_count()) << when;
    ASSERT_EQ(a.get_search_steps(), b.get_search_steps()) << when;
    for (int n = -1; n <= a.get_item_count(); ++n) {
      gtm_entry_s x{}, y{};
      ASSERT_EQ(a.get_entry_by_index(n, &x), b.get_entry_by_index(n, &y)) << when << n;
      if (x.name == nullptr) continue;
      ASSERT_STREQ(x.name, y.name) << when;
      EXPECT_EQ(x.token, y.token) << when << x.name;
      int at_x = -1, at_y = -1;
      EXPECT_EQ(a.string_to_index(x.name, &at_x), 0) << when << x.name;
      EXPECT_EQ(b.string_to_index(x.name, &at_y), 0) << when << x.name;
      EXPECT_EQ(at_x, at_y) << when << x.name;
      char by_x[32] = "", by_y[32] = "";
      EXPECT_EQ(a.token_to_string(x.token, by_x), b.token_to_string(x.token, by_y)) << when << x.name;
      EXPECT_STREQ(by_x, by_y) << when << x.name;
    }
    for (const char* missing : {"", "IF", "zeta", "whilst", "A"}) {
      int at = 0;
      EXPECT_EQ(a.string_to_index(missing, &at), ERROR_EOD) << when << missing;
      EXPECT_EQ(b.string_to_index(missing, &at), ERROR_EOD) << when << missing;
    }
    int at = 0;
    EXPECT_EQ(a.token_to_index(42, &at), ERROR_EOD) << when;
    EXPECT_EQ(b.token_to_index(42, &at), ERROR_EOD) << when;
  };
  same(copied, read, "loaded");
  // The first change copies the image in; the image itself is never written.
  ASSERT_EQ(copied.add_entry("added", 4), 0);
  ASSERT_EQ(read.add_entry("added", 4), 0);
  for (gtm* table : {&copied, &read}) {
    ASSERT_EQ(table->sort(gtm::GTM_SORT_CASE), 0);
    ASSERT_EQ(table->create_token_index(), 0);
  }
  same(copied, read, "after an addition");
  EXPECT_STREQ(names + 29, "while");
  // Reset drops the image.
  ASSERT_EQ(read.reset(), 0);
  EXPECT_EQ(read.get_item_count(), 0);
  int at = 0;
  EXPECT_EQ(read.string_to_index("If", &at), ERROR_EOD);
  // A bad image is refused whole.
  gtm refused;
  const int32_t bad_order[] = {0, 3, 4, 5, 1, 6, 7};
  EXPECT_EQ(refused.load_image(names, sizeof names, sorted, count, bad_order), ERROR_PARAMETER);
  EXPECT_EQ(refused.get_item_count(), 0);
}

// The list sorted when the program is compiled: by name with case, equal
// names in list order, the empty row last.
constexpr gtm_s_entry_s unsorted_rows[] = {{"while", 7}, {"If", 1}, {"else", 2}, {"If", 11}, {"Zeta", 5}, {"", 99}};
constexpr auto sorted_rows = gtm_sorted_list(unsorted_rows);
static_assert(sorted_rows[0].token == 1 && sorted_rows[1].token == 11 && sorted_rows[2].token == 5 &&
              sorted_rows[3].token == 2 && sorted_rows[4].token == 7 && sorted_rows[5].token == 99);

// A list made into an image when the program is compiled answers as the
// same list added, sorted with case and indexed by token at run time:
// equal names (the one listed first is found), tokens held by two names
// (the name the token index reaches first), names that are prefixes of
// others, and every entry by position.
constexpr gtm_s_entry_s image_rows[] = {{"while", 7}, {"If", 1},  {"else", 2}, {"If", 11}, {"Zeta", 5}, {"elsewhere", 2},
                                        {"_u", 9},    {"e", 7},   {"Zet", 3},  {"for", 4},  {"If", 13},  {"", 0}};
constexpr auto rows_image = gtm_make_image<gtm_image_names_size(image_rows)>(image_rows);
static_assert(rows_image.COUNT == 11 && rows_image.names.size() == 48);
static_assert(gtm_image_in_range(rows_image.view()));
// An entry or a token-order position out of range, or names not ended by a
// NUL, fail the check load_checked_image's callers make when compiled.
constexpr char bad_names[] = {'a', 0, 'b', 0};
constexpr gtm_sorted_entry_s bad_sorted[] = {{0, 1}, {4, 2}};
constexpr gtm_sorted_entry_s good_sorted[] = {{0, 1}, {2, 2}};
constexpr int32_t good_order[] = {0, 1}, bad_order_of_two[] = {0, 2};
static_assert(gtm_image_in_range(gtm::sorted_image_s{bad_names, 4, good_sorted, 2, good_order}));
static_assert(!gtm_image_in_range(gtm::sorted_image_s{bad_names, 4, bad_sorted, 2, good_order}));
static_assert(!gtm_image_in_range(gtm::sorted_image_s{bad_names, 4, good_sorted, 2, bad_order_of_two}));
static_assert(!gtm_image_in_range(gtm::sorted_image_s{bad_names, 3, good_sorted, 1, good_order}));

TEST(TokenTableImage, ACompiledImageAnswersAsTheTableBuiltAtRunTime) {
  gtm built;
  ASSERT_EQ(built.add_list(image_rows), 0);
  ASSERT_EQ(built.sort(gtm::GTM_SORT_CASE), 0);
  ASSERT_EQ(built.create_token_index(), 0);
  const gtm::sorted_image_s image = rows_image.view();
  // Loaded with its entries checked at the start, or as checked when the
  // program was compiled: the same table, the same probes.
  gtm read, checked;
  ASSERT_EQ(read.load_image(image.names, image.size, image.sorted, image.count, image.token_order), 0);
  ASSERT_EQ(checked.load_checked_image(image), 0);
  EXPECT_EQ(checked.load_checked_image(image), ERROR_CONDITION);
  EXPECT_EQ(checked.get_search_steps(), read.get_search_steps());
  for (gtm* table : {&read, &checked}) {
    ASSERT_EQ(table->get_item_count(), built.get_item_count());
    for (int at = 0; at < built.get_item_count(); ++at) {
      gtm_entry_s want{}, got{};
      ASSERT_EQ(built.get_entry_by_index(at, &want), 0);
      ASSERT_EQ(table->get_entry_by_index(at, &got), 0);
      EXPECT_STREQ(got.name, want.name) << at;
      EXPECT_EQ(got.token, want.token) << at;
    }
    for (const char* name : {"If", "Zet", "Zeta", "_u", "e", "else", "elsewhere", "for", "while", "if", "Ze", "x", ""}) {
      uint32_t want = 0, got = 0;
      const int found = built.string_to_token(name, &want);
      EXPECT_EQ(table->string_to_token(name, &got), found) << name;
      EXPECT_EQ(got, want) << name;
    }
    for (uint32_t token : {1u, 2u, 3u, 4u, 5u, 7u, 9u, 11u, 13u, 6u}) {
      char want[16] = "", got[16] = "";
      const int found = built.token_to_string(token, want);
      EXPECT_EQ(table->token_to_string(token, got), found) << token;
      EXPECT_STREQ(got, want) << token;
    }
  }
}

// Rows in name order read where they lie answer as the same rows added
// and sorted; the first addition copies their names in, so the table no
// longer reads the rows after that.
TEST(TokenTableRows, RowsReadInPlaceAnswerAsTheSortedTable) {
  char texts[] = "If\0Zeta\0_under\0else\0for\0while";
  const gtm_s_entry_s rows[] = {{texts, 1},      {texts + 3, 5},  {texts + 8, 9},
                                {texts + 15, 2}, {texts + 20, 3}, {texts + 24, 7}};
  gtm read;
  ASSERT_EQ(read.load_rows(rows, 6), 0);
  EXPECT_EQ(read.load_rows(rows, 6), ERROR_CONDITION);
  EXPECT_EQ(read.get_item_count(), 6);
  EXPECT_EQ(read.get_search_steps(), 5);
  for (const gtm_s_entry_s& row : rows) {
    uint32_t token = 0;
    ASSERT_EQ(read.string_to_token(row.name, &token), 0) << row.name;
    EXPECT_EQ(token, row.token);
    char name[16] = "";
    EXPECT_GE(read.token_to_string(row.token, name), 0) << row.name;  // makes the token index
    EXPECT_STREQ(name, row.name);
  }
  int at = 0;
  EXPECT_EQ(read.string_to_index("if", &at), ERROR_EOD);
  ASSERT_EQ(read.add_entry("added", 4), 0);
  ASSERT_EQ(read.sort(gtm::GTM_SORT_CASE), 0);
  std::fill(std::begin(texts), std::end(texts), 'x');
  for (const char* name : {"If", "Zeta", "_under", "added", "else", "for", "while"})
    EXPECT_EQ(read.string_to_index(name, &at), 0) << name;
  char name[16] = "";
  EXPECT_GE(read.token_to_string(7, name), 0);
  EXPECT_STREQ(name, "while");

  // Rows out of order, or without a name, are refused whole.
  const gtm_s_entry_s backwards[] = {{"b", 1}, {"a", 2}};
  const gtm_s_entry_s unnamed[] = {{"a", 1}, {nullptr, 2}};
  for (const gtm_s_entry_s* bad : {backwards, unnamed}) {
    gtm refused;
    EXPECT_EQ(refused.load_rows(bad, 2), ERROR_PARAMETER);
    EXPECT_EQ(refused.get_item_count(), 0);
  }
  gtm empty;
  EXPECT_EQ(empty.load_rows(sorted_rows.data(), 0), 0);
  EXPECT_EQ(empty.string_to_index("If", &at), ERROR_EOD);
}

TEST(TokenTableSize, ManyNamesWithinTheStepBound) {
  // 1326 names span several pool and array growths; every one is found in
  // the 13 probes that bisection allows, by name and by token.
  gtm table;
  std::vector<std::string> names;
  for (int i = 0; i < 1326; ++i) names.push_back("name_" + std::to_string(i * 7919 % 1326));
  for (int i = 0; i < 1326; ++i) ASSERT_EQ(table.add_entry(names[static_cast<size_t>(i)].c_str(), 5000u - i), 0);
  ASSERT_EQ(table.sort(2), 0);
  EXPECT_EQ(table.get_search_steps(), 13);
  for (int i = 0; i < 1326; ++i) {
    uint32_t token = 0;
    ASSERT_EQ(table.string_to_token(names[static_cast<size_t>(i)].c_str(), &token), 0) << names[static_cast<size_t>(i)];
    EXPECT_EQ(token, 5000u - i);
    int position = -1;
    ASSERT_EQ(table.token_to_index(5000u - i, &position), 0);
    gtm_entry_s entry{};
    ASSERT_EQ(table.get_entry_by_index(position, &entry), 0);
    EXPECT_EQ(names[static_cast<size_t>(i)], entry.name);
  }
  for (const int count : {1, 2, 3, 170}) {
    gtm small;
    for (int i = 0; i < count; ++i) ASSERT_EQ(small.add_entry(std::to_string(i).c_str(), i), 0);
    ASSERT_EQ(small.sort(2), 0);
    EXPECT_EQ(small.get_search_steps(), count == 1 ? 3 : count < 4 ? 4 : 10) << count;
  }
}

}  // namespace
