// List and table operations on script arrays: sorting in the four modes,
// binary search with insertion positions, and inserting and deleting items
// and rows at the edges and out of range.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/script/tests/subscripts.h"

using script_testing::at;

namespace {

using texts = std::vector<std::string>;

class ListOps : public ::testing::Test {
 protected:
  script owner;
  variable_pool& pool = *owner.global_pool();
  int names = 0;

  // A size of 0 declares the axis with empty brackets (growing).
  int make(int type, std::initializer_list<int> sizes) {
    std::string name = "v" + std::to_string(names++);
    int entry = pool.add(name.c_str(), type);
    vp_subscript_s shape{};
    for (int size : sizes) {
      shape.axis_flags[shape.count] = size ? VP_AXIS_SIZED : VP_AXIS_GROWING;
      shape.index[shape.count++] = size;
    }
    EXPECT_EQ(pool.create_array(pool.get_record(entry), &shape), 0);
    return entry;
  }

  // A null text leaves the element without storage (but used).
  void put(int entry, vp_subscript_s s, const char* text) {
    uint32_t item = 0;
    ASSERT_EQ(pool.get_array_offset(entry, &s, &item, 0), 0);
    if (text) {
      ASSERT_EQ(pool.add_string(pool.array_get_string_control(entry, item), text, -1, 1), 0);
    }
  }

  int list(const std::vector<const char*>& values) {
    int entry = make(VP_TYPE_STRING, {0});
    for (size_t n = 0; n < values.size(); ++n) put(entry, at({int(n)}), values[n]);
    return entry;
  }

  int table(const std::vector<texts>& rows, int columns) {
    int entry = make(VP_TYPE_STRING, {0, columns});
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c) put(entry, at({int(r), int(c)}), rows[r][c].c_str());
    return entry;
  }

  std::string text(int entry, vp_subscript_s s) {
    uint32_t item = 0;
    if (pool.get_array_offset(entry, &s, &item, 1) < 0) return "(none)";
    vp_string_s* string = pool.array_get_string_control(entry, item);
    if (string == nullptr) return "(none)";
    return string->offset > 0 ? pool.get_string_pointer(string->offset) : "";
  }

  texts read_list(int entry) {
    texts out;
    for (int n = 0; n < pool.array_get_axis_depth(entry, 0); ++n) out.push_back(text(entry, at({n})));
    return out;
  }

  // Column c of every used row, "|"-joined per row.
  texts read_table(int entry, int columns) {
    texts out;
    for (int r = 0; r < pool.array_get_axis_depth(entry, 0); ++r) {
      std::string row;
      for (int c = 0; c < columns; ++c) row += (c ? "|" : "") + text(entry, at({r, c}));
      out.push_back(row);
    }
    return out;
  }

  int int_list(int size, std::initializer_list<int> values) {
    int entry = make(VP_TYPE_INT, {size});
    int n = 0;
    for (int value : values) {
      vp_subscript_s s = at({n++});
      uint32_t item = 0;
      EXPECT_EQ(pool.get_array_offset(entry, &s, &item, 0), 0);
      *static_cast<int32_t*>(pool.get_array_item_pointer(entry, &s)) = value;
    }
    return entry;
  }

  std::vector<int> read_ints(int entry, int count) {
    std::vector<int> out;
    for (int n = 0; n < count; ++n) {
      vp_subscript_s s = at({n});
      out.push_back(*static_cast<int32_t*>(pool.get_array_item_pointer(entry, &s)));
    }
    return out;
  }
};

TEST_F(ListOps, SortListByModeAndDirection) {
  struct row {
    std::vector<const char*> values;
    uint32_t flags;
    texts expected;
  } rows[] = {
      {{"b", "C", "a"}, 0, {"C", "a", "b"}},
      {{"b", "C", "a"}, 0x1000, {"b", "a", "C"}},
      {{"b", "C", "a"}, 0x4000, {"a", "b", "C"}},
      {{"b", "C", "a"}, 0x5000, {"C", "b", "a"}},
      {{"\xE9", "z", "a"}, 0, {"a", "z", "\xE9"}},  // bytes compare unsigned
      {{"file10", "file9", "file2"}, 0, {"file10", "file2", "file9"}},
      {{"file10", "File9", "file2"}, 1, {"File9", "file2", "file10"}},
      {{"file10", "file9", "File2"}, 0x4001, {"File2", "file9", "file10"}},
      {{"10", "9", "x", "-3"}, 2, {"-3", "x", "9", "10"}},
      {{"10", "9", "-3"}, 0x1002, {"10", "9", "-3"}},
      {{"2024-03-01", "no date", "2023-12-31"}, 3, {"no date", "2023-12-31", "2024-03-01"}},
      {{"b", nullptr, "a"}, 0, {"", "a", "b"}},
  };
  for (const row& r : rows) {
    int entry = list(r.values);
    EXPECT_EQ(pool.sort_list_as_string(entry, r.flags), 0) << r.flags;
    EXPECT_EQ(read_list(entry), r.expected) << "flags " << std::hex << r.flags;
  }
}

TEST_F(ListOps, SortTableMovesWholeRowsOnKeyColumns) {
  int entry = table({{"ann", "2", "x"}, {"bob", "10", "y"}, {"cy", "2", "z"}, {"al", "10", "w"}}, 3);
  int by_score_then_name[] = {1, 0, -1};
  ASSERT_EQ(pool.sort_table_as_string(entry, by_score_then_name, 1), 0);
  EXPECT_EQ(read_table(entry, 3), (texts{"ann|2|x", "cy|2|z", "al|10|w", "bob|10|y"}));
  ASSERT_EQ(pool.sort_table_as_string(entry, by_score_then_name, 0x1001), 0);
  EXPECT_EQ(read_table(entry, 3), (texts{"bob|10|y", "al|10|w", "cy|2|z", "ann|2|x"}));
  int by_third[] = {2, -1, -1};
  ASSERT_EQ(pool.sort_table_as_string(entry, by_third, 0), 0);
  EXPECT_EQ(read_table(entry, 3), (texts{"al|10|w", "ann|2|x", "bob|10|y", "cy|2|z"}));
}

TEST_F(ListOps, SortErrors) {
  box_counter boxes;
  int three = table({{"a", "b", "c"}}, 3);
  struct row {
    std::vector<int> columns;
    int expected;
  } column_rows[] = {
      {{1, 5, -1}, result_code(0x87000002u)},
      {{3, -1, -1}, result_code(0x87000001u)},
      {{0, 1, 2, 0, -1}, ERROR_RANGE},
  };
  for (const row& r : column_rows)
    EXPECT_EQ(pool.sort_table_as_string(three, r.columns.data(), 0), r.expected) << r.columns[0];
  int plain[] = {0, -1, -1};
  EXPECT_EQ(pool.sort_table_as_string(three, plain, 4), ERROR_RANGE);
  EXPECT_EQ(pool.sort_list_as_string(list({"a"}), 0xF), ERROR_RANGE);
  EXPECT_EQ(pool.sort_list_as_string(make(VP_TYPE_STRING, {0}), 0), ERROR_EOD);
  EXPECT_EQ(pool.sort_table_as_string(make(VP_TYPE_STRING, {0, 2}), plain, 0), ERROR_EOD);
  EXPECT_EQ(boxes.count(), 0u);
  // Wrong kinds of array are the caller's fault: an internal error each.
  EXPECT_EQ(pool.sort_list_as_string(pool.add("scalar", VP_TYPE_STRING), 0), ERROR_CONDITION);
  EXPECT_EQ(pool.sort_list_as_string(int_list(3, {1}), 0), ERROR_CONDITION);
  EXPECT_EQ(pool.sort_list_as_string(three, 0), ERROR_CONDITION);
  EXPECT_EQ(pool.sort_table_as_string(list({"a"}), plain, 0), ERROR_CONDITION);
  EXPECT_EQ(pool.sort_list_as_string(999, 0), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 5u);
}

TEST_F(ListOps, SearchGivesPositionOrInsertionPoint) {
  int ascending = list({"a", "c", "e"});
  int descending = list({"e", "c", "a"});
  int natural = list({"file2", "file9", "file10"});
  struct row {
    int entry;
    const char* key;
    uint32_t flags;
    uint32_t expected;
  } rows[] = {
      {ascending, "d", 0, 0x81000002u}, {ascending, "f", 0, 0x81000003u}, {ascending, "c", 0, 1u},
      {ascending, "a", 0, 0u},          {ascending, "", 0, 0x81000000u},  {ascending, "b", 0, 0x81000001u},
      {ascending, "C", 0x4000, 1u},     {descending, "d", 0x1000, 0x81000001u},
      {descending, "a", 0x1000, 2u},    {descending, "z", 0x1000, 0x81000000u},
      {natural, "file10", 1, 2u},       {natural, "file3", 1, 0x81000001u},
  };
  for (const row& r : rows)
    EXPECT_EQ(static_cast<uint32_t>(pool.search_list(r.entry, r.key, r.flags)), r.expected) << r.key;

  int people = table({{"x", "ann"}, {"y", "bob"}, {"z", "cy"}}, 2);
  EXPECT_EQ(pool.search_table(people, 1, "bob", 0), 1);
  EXPECT_EQ(static_cast<uint32_t>(pool.search_table(people, 1, "bz", 0)), 0x81000002u);
  EXPECT_EQ(pool.search_table(people, 2, "bob", 0), ERROR_RANGE);
  EXPECT_EQ(pool.search_list(ascending, "a", 5), ERROR_RANGE);
  EXPECT_EQ(pool.search_list(make(VP_TYPE_STRING, {0}), "a", 0), ERROR_EOD);
}

TEST_F(ListOps, InsertListItems) {
  int entry = int_list(0, {1, 2, 3, 4});
  ASSERT_EQ(pool.insert_list_item(entry, 0, 2), 0);
  EXPECT_EQ(pool.array_get_axis_depth(entry, 0), 6);
  EXPECT_EQ(read_ints(entry, 6), (std::vector<int>{0, 0, 1, 2, 3, 4}));
  ASSERT_EQ(pool.insert_list_item(entry, 6, 1), 0);  // depth + 1 appends
  ASSERT_EQ(pool.insert_list_item(entry, 3, 1), 0);
  EXPECT_EQ(read_ints(entry, 8), (std::vector<int>{0, 0, 1, 0, 2, 3, 4, 0}));

  struct row {
    int first, count, expected;
  } rows[] = {{9, 1, ERROR_RANGE}, {-1, 1, ERROR_RANGE}, {0, 0, ERROR_RANGE}, {0, -2, ERROR_RANGE}};
  for (const row& r : rows) EXPECT_EQ(pool.insert_list_item(entry, r.first, r.count), r.expected) << r.first;
  EXPECT_EQ(pool.array_get_axis_depth(entry, 0), 8);
  EXPECT_EQ(pool.insert_list_item(make(VP_TYPE_INT, {0}), 0, 1), ERROR_EOD);
}

TEST_F(ListOps, InsertGrowsGrowingListsAndRefusesFixedOnes) {
  int fixed = int_list(5, {1, 2, 3, 4});
  ASSERT_EQ(pool.insert_list_item(fixed, 1, 1), 0);  // fills the last position
  EXPECT_EQ(pool.insert_list_item(fixed, 0, 1), ERROR_OVERFLOW);
  EXPECT_EQ(read_ints(fixed, 5), (std::vector<int>{1, 0, 2, 3, 4}));

  int growing = int_list(0, {7, 8});
  int size = pool.array_get_axis_size(growing, 0);
  ASSERT_EQ(pool.insert_list_item(growing, 1, size), 0);
  EXPECT_EQ(pool.array_get_axis_depth(growing, 0), size + 2);
  EXPECT_GT(pool.array_get_axis_size(growing, 0), size + 1);
  std::vector<int> ends = read_ints(growing, size + 2);
  EXPECT_EQ(ends.front(), 7);
  EXPECT_EQ(ends.back(), 8);
  EXPECT_EQ(ends[1], 0);
}

TEST_F(ListOps, DeleteListItems) {
  int entry = int_list(0, {1, 2, 3, 4, 5});
  ASSERT_EQ(pool.delete_list_item(entry, 1, 2), 0);
  EXPECT_EQ(pool.array_get_axis_depth(entry, 0), 3);
  EXPECT_EQ(read_ints(entry, 5), (std::vector<int>{1, 4, 5, 0, 0}));
  ASSERT_EQ(pool.delete_list_item(entry, 2, 1), 0);  // the last item
  EXPECT_EQ(read_ints(entry, 3), (std::vector<int>{1, 4, 0}));

  int four = int_list(0, {1, 2, 3, 4});
  struct row {
    int first, count, expected;
  } rows[] = {{2, 3, ERROR_RANGE}, {4, 1, ERROR_RANGE}, {-1, 1, ERROR_RANGE}, {0, 0, ERROR_RANGE}};
  for (const row& r : rows) EXPECT_EQ(pool.delete_list_item(four, r.first, r.count), r.expected) << r.first;
  EXPECT_EQ(read_ints(four, 4), (std::vector<int>{1, 2, 3, 4}));
  ASSERT_EQ(pool.delete_list_item(four, 0, 4), 0);
  EXPECT_EQ(pool.array_get_axis_depth(four, 0), 0);
  EXPECT_EQ(pool.delete_list_item(four, 0, 1), ERROR_EOD);
}

TEST_F(ListOps, TableRowsAndStringItems) {
  int entry = table({{"a", "1"}, {"b", "2"}, {"c", "3"}}, 2);
  ASSERT_EQ(pool.insert_table_row(entry, 1, 1), 0);
  EXPECT_EQ(read_table(entry, 2), (texts{"a|1", "|", "b|2", "c|3"}));
  ASSERT_EQ(pool.delete_table_row(entry, 0, 2), 0);
  EXPECT_EQ(read_table(entry, 2), (texts{"b|2", "c|3"}));
  // Freed storage may be reused; the kept texts must stay intact.
  put(entry, at({2, 0}), "a new and longer text");
  EXPECT_EQ(read_table(entry, 2), (texts{"b|2", "c|3", "a new and longer text|"}));

  box_counter boxes;
  EXPECT_EQ(pool.insert_table_row(int_list(3, {1}), 0, 1), ERROR_CONDITION);
  EXPECT_EQ(pool.delete_list_item(entry, 0, 1), ERROR_CONDITION);
  EXPECT_EQ(pool.insert_list_item(pool.add("n", VP_TYPE_INT), 0, 1), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 3u);
}

}  // namespace
