// Variable pool arrays: fixed and growing axes, bounds errors with their
// texts, re-layout on growth, keys, clearing and the axis accessors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "FrameWork/Support/script/tests/subscripts.h"

using script_testing::at;

namespace {

class VariablePoolArrays : public ::testing::Test {
 protected:
  script owner;
  variable_pool& pool = *owner.global_pool();

  // A size of 0 declares the axis with empty brackets (growing).
  int make(const char* name, int type, std::initializer_list<int> sizes) {
    int entry = pool.add(name, type);
    vp_subscript_s shape{};
    for (int size : sizes) {
      shape.axis_flags[shape.count] = size ? VP_AXIS_SIZED : VP_AXIS_GROWING;
      shape.index[shape.count++] = size;
    }
    EXPECT_EQ(pool.create_array(pool.get_record(entry), &shape), 0) << name;
    return entry;
  }

  int store(int entry, std::initializer_list<int> indexes, int32_t value) { return store(entry, at(indexes), value); }

  int store(int entry, vp_subscript_s s, int32_t value) {
    uint32_t item = 0;
    int result = pool.get_array_offset(entry, &s, &item, 0);
    if (result < 0) return result;
    auto* element = static_cast<int32_t*>(pool.get_array_item_pointer(entry, &s));
    if (element == nullptr) return ERROR_CONDITION;
    *element = value;
    return 0;
  }

  int32_t load(int entry, std::initializer_list<int> indexes) {
    vp_subscript_s s = at(indexes);
    auto* element = static_cast<int32_t*>(pool.get_array_item_pointer(entry, &s));
    return element ? *element : -999;
  }

  std::string extended() const { return owner.extended_error_text; }
};

TEST_F(VariablePoolArrays, FixedAxesRefuseIndexesPastTheirSize) {
  int list = make("list", VP_TYPE_INT, {3});
  int table = make("grid", VP_TYPE_INT, {2, 5});
  int cube = make("cube", VP_TYPE_INT, {2, 2, 2});
  struct row {
    int entry;
    vp_subscript_s indexes;
    const char* text;
  } rows[] = {
      {list, at({3}), "[Variable 'list', axis 0 (X), requested index 3, max size 3]"},
      {table, at({2, 0}), "[Variable 'grid', axis 0 (row), requested index 2, max size 2]"},
      {table, at({1, 7}), "[Variable 'grid', axis 1 (col), requested index 7, max size 5]"},
      {cube, at({5, 0, 0}), "[Variable 'cube', axis 0 (X), requested index 5, max size 2]"},
      {cube, at({0, 2, 0}), "[Variable 'cube', axis 1 (Y), requested index 2, max size 2]"},
      {cube, at({0, 0, 9}), "[Variable 'cube', axis 2 (Z), requested index 9, max size 2]"},
  };
  for (const row& r : rows) {
    EXPECT_EQ(store(r.entry, r.indexes, 1), result_code(0x80001054u)) << r.text;
    EXPECT_EQ(extended(), r.text);
  }
  EXPECT_EQ(store(list, {2}, 7), 0);
  EXPECT_EQ(load(list, {2}), 7);
  EXPECT_EQ(pool.array_is_fixed_size(list), 1);
  EXPECT_EQ(pool.array_get_allocated_size(list), 12);
}

TEST_F(VariablePoolArrays, BadSubscriptsGiveTheirErrors) {
  int list = make("list", VP_TYPE_INT, {4});
  int cube = make("cube", VP_TYPE_INT, {0, 0, 0});
  vp_subscript_s two = at({1, 1});
  uint32_t item = 0;
  EXPECT_EQ(pool.get_array_offset(list, &two, &item, 0), result_code(0x80001052u));
  EXPECT_EQ(extended(), "[Variable: 'list']");
  vp_subscript_s negative = at({0, -2, 0});
  EXPECT_EQ(pool.get_array_offset(cube, &negative, &item, 0), result_code(0x80001071u));
  EXPECT_EQ(extended(), "[Variable 'cube', axis 1 (Y), requested index -2]");
  int scalar = pool.add("n", VP_TYPE_INT);
  vp_subscript_s one = at({0});
  EXPECT_EQ(pool.get_array_offset(scalar, &one, &item, 0), result_code(0x80001053u));
  EXPECT_EQ(pool.get_array_offset(99, &one, &item, 0), ERROR_RANGE);
}

TEST_F(VariablePoolArrays, ReadingPastTheDepthIsOutOfRange) {
  int list = make("list", VP_TYPE_INT, {10});
  ASSERT_EQ(store(list, {5}, 1), 0);
  vp_subscript_s s = at({7});
  uint32_t item = 0;
  owner.extended_error_text[0] = 0;
  EXPECT_EQ(pool.get_array_offset(list, &s, &item, 1), ERROR_RANGE);
  EXPECT_EQ(extended(), "");  // no message for reading where nothing was written
  s = at({5});
  EXPECT_EQ(pool.get_array_offset(list, &s, &item, 1), 0);
  EXPECT_EQ(item, 5u);
}

TEST_F(VariablePoolArrays, GrowingListKeepsItsValues) {
  int list = make("list", VP_TYPE_INT, {0});
  EXPECT_EQ(pool.array_get_axis_size(list, 0), 200);
  EXPECT_EQ(pool.array_is_fixed_size(list), 0);
  for (int n = 0; n < 200; ++n) ASSERT_EQ(store(list, {n}, n * 3), 0);
  ASSERT_EQ(store(list, {250}, 77), 0);
  EXPECT_GE(pool.array_get_axis_size(list, 0), 254);
  EXPECT_EQ(pool.get_array_used_elements(list, 0), 251);
  EXPECT_EQ(load(list, {199}), 597);
  EXPECT_EQ(load(list, {250}), 77);
  // Growing far ahead still lands inside the storage.
  ASSERT_EQ(store(list, {100000}, 5), 0);
  EXPECT_EQ(load(list, {100000}), 5);
  EXPECT_EQ(load(list, {17}), 51);
  EXPECT_GE(int64_t(pool.array_get_allocated_size(list)), int64_t(pool.array_get_axis_size(list, 0)) * 4);
}

TEST_F(VariablePoolArrays, TableGrowingItsColumnsIsReLaidOut) {
  int table = make("table", VP_TYPE_INT, {0, 0});
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 10; ++c) ASSERT_EQ(store(table, {r, c}, r * 100 + c), 0);
  ASSERT_EQ(store(table, {0, 12}, 12), 0);
  EXPECT_EQ(pool.array_get_axis_size(table, 1), 16);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 10; ++c) EXPECT_EQ(load(table, {r, c}), r * 100 + c) << r << "," << c;
  EXPECT_EQ(load(table, {0, 12}), 12);
  EXPECT_EQ(load(table, {1, 12}), 0);
  // Rows grow without moving anything.
  ASSERT_EQ(store(table, {400, 3}, 9), 0);
  EXPECT_GE(pool.array_get_axis_size(table, 0), 404);
  EXPECT_EQ(load(table, {3, 9}), 309);
  EXPECT_EQ(load(table, {400, 3}), 9);
}

TEST_F(VariablePoolArrays, CubeGrowingItsInnerAxisKeepsEveryRun) {
  int cube = make("cube", VP_TYPE_INT, {0, 0, 0});
  ASSERT_EQ(store(cube, {1, 2, 3}, 123), 0);
  ASSERT_EQ(store(cube, {4, 9, 0}, 490), 0);
  ASSERT_EQ(store(cube, {0, 0, 20}, 20), 0);
  EXPECT_EQ(pool.array_get_axis_size(cube, 2), 24);
  EXPECT_EQ(load(cube, {1, 2, 3}), 123);
  EXPECT_EQ(load(cube, {4, 9, 0}), 490);
  ASSERT_EQ(store(cube, {2, 30, 1}, 2301), 0);
  EXPECT_EQ(load(cube, {1, 2, 3}), 123);
  EXPECT_EQ(load(cube, {0, 0, 20}), 20);
  EXPECT_EQ(load(cube, {2, 30, 1}), 2301);
}

TEST_F(VariablePoolArrays, FixedArraysShareOneBlockWithoutOverlap) {
  int first = make("first", VP_TYPE_BYTE, {3});
  int second = make("second", VP_TYPE_LONG, {2});
  ASSERT_EQ(store(first, {0}, 0), 0);
  vp_subscript_s s = at({2});
  uint32_t item = 0;
  ASSERT_EQ(pool.get_array_offset(first, &s, &item, 0), 0);
  *static_cast<uint8_t*>(pool.get_array_item_pointer(first, &s)) = 0xAB;
  s = at({0});
  ASSERT_EQ(pool.get_array_offset(second, &s, &item, 0), 0);
  *static_cast<int64_t*>(pool.get_array_item_pointer(second, &s)) = -1;
  // Many more arrays move the shared block; addresses are recomputed.
  for (int n = 0; n < 50; ++n) make(("more" + std::to_string(n)).c_str(), VP_TYPE_INT, {500});
  s = at({2});
  EXPECT_EQ(*static_cast<uint8_t*>(pool.get_array_item_pointer(first, &s)), 0xAB);
  s = at({0});
  EXPECT_EQ(*static_cast<int64_t*>(pool.get_array_item_pointer(second, &s)), -1);
}

// The shared block is as long as its arrays need, not a page: a frame's pool
// keeps it between calls at every level a recursion reached. Grown past a
// page, it grows by half at least (by 64 KB at most), and every array keeps
// its values and starts zeroed wherever the block was moved to.
TEST_F(VariablePoolArrays, TheSharedBlockIsSizedToItsArrays) {
  int letters = make("letters", VP_TYPE_INT, {26});
  ASSERT_EQ(store(letters, {25}, 7), 0);
  EXPECT_GE(pool.shared.allocated, 26 * 4 + variable_pool::ARRAY_SLACK);
  EXPECT_LE(pool.shared.allocated, 26 * 4 + variable_pool::ARRAY_SLACK + 16);
  int row = make("row", VP_TYPE_LONG, {3});
  EXPECT_EQ(load(row, {0}), 0);
  EXPECT_LE(pool.shared.allocated, 112 + 24 + variable_pool::ARRAY_SLACK + 16);
  int last = row;
  int grown = 0;
  for (int n = 0; n < 40; ++n) {
    const int before = pool.shared.allocated;
    last = make(("page" + std::to_string(n)).c_str(), VP_TYPE_INT, {300});
    EXPECT_EQ(load(last, {299}), 0) << n;
    ASSERT_EQ(store(last, {299}, n), 0);
    if (pool.shared.allocated != before) {
      ++grown;
      if (before >= MEM_PAGE) EXPECT_GE(pool.shared.allocated, before + before / 2) << n;
    }
  }
  EXPECT_LT(grown, 20);
  EXPECT_EQ(load(letters, {25}), 7);
  EXPECT_EQ(load(last, {299}), 39);
  EXPECT_LE(pool.shared.used + variable_pool::ARRAY_SLACK, pool.shared.allocated);
}

TEST_F(VariablePoolArrays, TypesWithoutStorageCannotBeArrays) {
  int entry = pool.add("v", VP_TYPE_VOID);
  vp_subscript_s shape = at({4});
  shape.axis_flags[0] = VP_AXIS_SIZED;
  EXPECT_EQ(pool.create_array(pool.get_record(entry), &shape), result_code(0x84001078u));
  shape.count = 4;
  EXPECT_EQ(pool.create_array(pool.get_record(entry), &shape), ERROR_PARAMETER);
}

TEST_F(VariablePoolArrays, BaseTypeOfArrayReferences) {
  int chars = make("chars", VP_TYPE_CHAR, {10});
  int wides = make("wides", VP_TYPE_WCHAR, {2, 10});
  int texts = make("texts", VP_TYPE_STRING, {5});
  int grid = make("grid", VP_TYPE_FLOAT, {3, 3});
  struct row {
    int entry, subscripts, base;
  } rows[] = {
      {chars, 1, VP_BASE_INTEGER}, {chars, 0, VP_BASE_ASTRING},  {wides, 1, VP_BASE_WSTRING},
      {wides, 0, VP_BASE_CLUSTER}, {texts, 1, VP_BASE_ASTRING},  {texts, 2, VP_BASE_INTEGER},
      {texts, 3, result_code(0x84001054u)}, {grid, 1, VP_BASE_CLUSTER}, {grid, 2, VP_BASE_FLOAT},
      {grid, 3, result_code(0x84001054u)},
  };
  for (const row& r : rows)
    EXPECT_EQ(pool.get_variable_base_type(r.entry, r.subscripts), r.base) << r.entry << "/" << r.subscripts;
}

TEST_F(VariablePoolArrays, ListAxisOfAPartialSubscript) {
  int list = make("list", VP_TYPE_INT, {5});
  int table = make("table", VP_TYPE_INT, {5, 5});
  int cube = make("cube", VP_TYPE_INT, {5, 5, 5});
  struct row {
    int entry;
    vp_subscript_s indexes;
    int result, inner, outer;
  } rows[] = {
      {list, at({2}), 0, -1, -1},  {list, at({}), 1, -1, -1},      {table, at({3}), 1, 3, -1},
      {table, at({}), 2, -1, -1},  {cube, at({1, 4}), 1, 4, 1},    {cube, at({2}), 2, 2, -1},
      {cube, at({1, 2, 3}), 0, -1, -1},
  };
  for (const row& r : rows) {
    vp_subscript_s s = r.indexes;
    vp_axes_s axes{};
    EXPECT_EQ(pool.get_array_list_axis(r.entry, &s, &axes), r.result);
    EXPECT_EQ(axes.inner, r.inner);
    EXPECT_EQ(axes.outer, r.outer);
  }
  vp_axes_s axes{};
  EXPECT_EQ(pool.get_array_list_axis(pool.add("n", VP_TYPE_INT), nullptr, &axes), ERROR_EOD);
  int missing = 0;
  vp_subscript_s one = at({1});
  EXPECT_EQ(pool.is_reference_array(cube, &one, &missing), 1);
  EXPECT_EQ(missing, 2);
}

TEST_F(VariablePoolArrays, CountsSizesAndDepths) {
  int table = make("table", VP_TYPE_SHORT, {4, 6});
  ASSERT_EQ(store(table, {1, 2}, 0), 0);
  EXPECT_EQ(pool.get_array_axes(table), 2);
  EXPECT_EQ(pool.get_array_item_elements(table, nullptr), 24);
  EXPECT_EQ(pool.get_array_item_size(table, nullptr), 48);
  vp_subscript_s s = at({0, 0});
  EXPECT_EQ(pool.get_array_item_size(table, &s), 0);
  EXPECT_EQ(pool.get_array_item_elements(table, 1), 6);
  EXPECT_EQ(pool.get_array_item_elements(table, -1), 24);
  EXPECT_EQ(pool.get_array_item_elements(table, 2), ERROR_RANGE);
  EXPECT_EQ(pool.get_array_used_elements(table, 0), 2);
  EXPECT_EQ(pool.get_array_used_elements(table, -1), 6);
  int scalar = pool.add("plain", VP_TYPE_INT);
  EXPECT_EQ(pool.get_array_item_elements(scalar, 0), result_code(0x80001053u));
  EXPECT_EQ(extended(), "[Variable: 'plain']");
  EXPECT_EQ(pool.get_array_axes(scalar), 0);

  EXPECT_EQ(pool.array_set_axis_depth(table, 1, 4), 0);
  EXPECT_EQ(pool.array_get_axis_depth(table, 1), 4);
  EXPECT_EQ(pool.array_expand_axis_depth(table, 1, 2), 0);  // never lowers
  EXPECT_EQ(pool.array_get_axis_depth(table, 1), 4);
  EXPECT_EQ(pool.array_set_axis_depth(table, 1, 50), 0);  // kept inside the axis
  EXPECT_EQ(pool.array_get_axis_depth(table, 1), 6);
  EXPECT_EQ(pool.array_set_axis_depth(table, 0, 0), 0);
  EXPECT_EQ(pool.array_expand_axis_bytes(table, 0, 5), 0);  // 5 bytes of shorts: 3 items
  EXPECT_EQ(pool.array_get_axis_depth(table, 0), 3);
  int texts = make("texts", VP_TYPE_STRING, {3});
  EXPECT_EQ(pool.array_expand_axis_bytes(texts, 0, 5), ERROR_CONTEXT);
  EXPECT_EQ(pool.array_get_axis_depth(scalar, 0), ERROR_CONTEXT);
  EXPECT_EQ(pool.array_set_axis_depth(table, 2, 1), ERROR_RANGE);
}

TEST_F(VariablePoolArrays, ExpandOneAxisAndTheFixedRefusal) {
  int list = make("list", VP_TYPE_INT, {0});
  EXPECT_EQ(pool.array_expand(list, 0, 0), 0);  // one past the current size
  EXPECT_GE(pool.array_get_axis_size(list, 0), 204);
  vp_subscript_s far = at({50000});  // the spare bytes already cover thousands
  EXPECT_EQ(pool.array_is_expand_required(list, &far), 1);
  int fixed = make("fixed", VP_TYPE_INT, {3});
  EXPECT_EQ(pool.array_expand(fixed, 0, 10), result_code(0x8000106Fu));
  EXPECT_EQ(extended(), "[Variable: 'fixed']");
  vp_subscript_s inside = at({2});
  EXPECT_EQ(pool.array_expand(fixed, &inside), 0);  // nothing to grow
}

TEST_F(VariablePoolArrays, KeysNamePositionsOnAnAxis) {
  int table = make("sales", VP_TYPE_INT, {0, 3});
  EXPECT_EQ(pool.array_key_get_index(table, 0, "North"), 0);
  EXPECT_EQ(pool.array_key_get_index(table, 0, "South"), 1);
  EXPECT_EQ(pool.array_key_get_index(table, 0, "North"), 0);  // the same key, the same element
  EXPECT_EQ(pool.array_key_get_index(table, 0, "north"), 2);  // keys are case-sensitive
  EXPECT_EQ(pool.array_key_get_index(table, 1, "Q1"), 0);
  EXPECT_EQ(pool.get_array_used_elements(table, 0), 3);
  EXPECT_EQ(pool.array_key_get_position(table, 0, "South"), 1);
  EXPECT_EQ(pool.array_key_get_position(table, 1, "South"), ERROR_EOD);
  char name[VP_KEY_SIZE];
  EXPECT_GE(pool.array_key_get_name(table, 0, 1, name), 0);
  EXPECT_STREQ(name, "South");
  EXPECT_EQ(pool.array_key_get_name(table, 0, 9, name), ERROR_EOD);
  EXPECT_EQ(pool.array_key_get_name(table, 2, 0, name), ERROR_RANGE);
  EXPECT_EQ(pool.array_is_var_keyed(table), 1);
  EXPECT_EQ(pool.array_is_dimension_keyed(table, 1), 1);

  mem_object list;
  EXPECT_EQ(pool.array_get_key_list(table, 0, &list), 3);
  auto* records = static_cast<vp_key_list_s*>(list.get_pointer());
  EXPECT_EQ(records[1].element, 1);
  EXPECT_STREQ(records[1].name, "South");
  EXPECT_STREQ(records[2].name, "north");
}

// Many keys, of two arrays taken in turns, as a script's keyed array of
// ids grows: the key table grows past a few MB (where a step that stops
// doubling would have it moved every few records) and every key still
// names its own element, found by its text and listed in table order.
TEST_F(VariablePoolArrays, ManyKeysStayTheirElements) {
  int ids = make("ids", VP_TYPE_INT, {0});
  int names = make("names", VP_TYPE_STRING, {0});
  constexpr int KEYS = 120000;
  char key[32];
  for (int n = 0; n < KEYS; ++n) {
    std::snprintf(key, sizeof key, "k%d", n);
    ASSERT_EQ(pool.array_key_get_index(ids, 0, key), n) << key;
    if (n % 3 == 0) ASSERT_EQ(pool.array_key_get_index(names, 0, key), n / 3) << key;
  }
  EXPECT_EQ(pool.get_array_used_elements(ids, 0), KEYS);
  for (int n : {0, 1, 77, KEYS / 2, KEYS - 1}) {
    std::snprintf(key, sizeof key, "k%d", n);
    EXPECT_EQ(pool.array_key_get_position(ids, 0, key), n) << key;
    EXPECT_EQ(pool.array_key_get_position(names, 0, key), n % 3 == 0 ? n / 3 : ERROR_EOD) << key;
  }
  EXPECT_EQ(pool.array_key_get_position(ids, 0, "k120000"), ERROR_EOD);
  char name[VP_KEY_SIZE];
  ASSERT_GE(pool.array_key_get_name(ids, 0, KEYS - 1, name), 0);
  EXPECT_STREQ(name, "k119999");
  mem_object list;
  ASSERT_EQ(pool.array_get_key_list(names, 0, &list), KEYS / 3);
  auto* records = static_cast<vp_key_list_s*>(list.get_pointer());
  EXPECT_EQ(records[KEYS / 3 - 1].element, KEYS / 3 - 1);
  EXPECT_STREQ(records[KEYS / 3 - 1].name, "k119997");
}

// The look-up by a key's bytes (a text where it lies, not ended by a NUL)
// finds what the look-up by the same text finds, in a short table searched
// in order and in a long one found through its hash, after an array's keys
// are dropped and new ones take their records; so does the one given the
// array's seed, whether or not the record found last is tried.
TEST_F(VariablePoolArrays, KeysFoundByTheirBytesAsByTheirText) {
  int sales = make("sales", VP_TYPE_INT, {0, 0});
  int other = make("other", VP_TYPE_INT, {0});
  const std::string long_key(79, 'k');
  ASSERT_EQ(pool.array_key_get_index(sales, 0, "North"), 0);
  ASSERT_EQ(pool.array_key_get_index(sales, 1, "Q1"), 0);
  ASSERT_EQ(pool.array_key_get_index(other, 0, "North"), 0);
  ASSERT_EQ(pool.array_key_get_index(sales, 0, long_key.c_str()), 1);
  struct case_s {
    int entry, axis;
    std::string bytes;  // the key's bytes, then what follows them where they lie
    size_t length;
  };
  const std::string long_bytes = long_key + "k";
  const case_s cases[] = {
      {sales, 0, "North", 5},          {sales, 0, "Northern", 5},    // a key followed by more text
      {sales, 0, "North", 3},          {sales, 0, "Nort", 4},        // a key's start alone
      {sales, 1, "North", 5},          {sales, 1, "Q1", 2},          // another axis
      {other, 0, "North", 5},          {sales, 0, "north", 5},       // another array; case
      {sales, 0, long_bytes, 79},      {sales, 0, long_bytes, 80},   // 79 characters; 80 never
      {sales, 0, "", 0},
  };
  auto check_all = [&](const char* when) {
    for (const case_s& c : cases) {
      const std::string text = c.bytes.substr(0, c.length);
      const int expected = pool.array_key_get_position(c.entry, c.axis, text.c_str());
      EXPECT_EQ(pool.array_key_text_position(c.entry, c.axis, c.bytes.data(), c.length), expected)
          << when << ": '" << text << "' on axis " << c.axis;
      // With the seed kept by the caller, the record found last skipped or
      // tried (the one just found, or another array's of the same text).
      const uint64_t seed = variable_pool::key_seed(c.entry, c.axis);
      for (const int tried : {pool.last_key_record(), -1})
        EXPECT_EQ(pool.array_key_seeded_kept_position(c.entry, c.axis, seed, c.bytes.data(), c.length, tried), expected)
            << when << ": '" << text << "' on axis " << c.axis << ", record " << tried << " tried";
    }
  };
  check_all("a few keys");
  EXPECT_EQ(pool.array_key_text_position(sales, 0, "Northern", 5), 0);
  EXPECT_EQ(pool.array_key_text_position(sales, 0, long_bytes.data(), 80), ERROR_EOD);
  // Past the hash's start, the other array's keys first among them.
  for (int k = 0; k < 40; ++k) ASSERT_GE(pool.array_key_get_index(other, 0, ("o" + std::to_string(k)).c_str()), 0);
  for (int k = 0; k < 40; ++k) ASSERT_GE(pool.array_key_get_index(sales, 1, ("s" + std::to_string(k)).c_str()), 0);
  check_all("many keys");
  for (int k = 0; k < 40; k += 7) {
    const std::string key = "s" + std::to_string(k) + "!";
    EXPECT_EQ(pool.array_key_text_position(sales, 1, key.data(), key.size() - 1), k + 1) << key;
  }
  // The other array's keys dropped; new keys of sales take their records.
  EXPECT_EQ(pool.array_clear(other, -1, -1), 0);
  EXPECT_EQ(pool.array_key_text_position(other, 0, "o3", 2), ERROR_EOD);
  ASSERT_EQ(pool.array_key_get_index(sales, 0, "o3"), 2);
  EXPECT_EQ(pool.array_key_text_position(sales, 0, "o3", 2), 2);
  check_all("after a clear");
}

// Keys that differ from one another in one byte, wherever the look-up by
// bytes reads it (a key of 1 to 3 bytes by its first, middle and last, one
// of 4 to 7 by two halves that may overlap, a longer one a word at a time
// ending at its last byte), and keys that are another's start: each found
// at its own position, in a short table searched in order and in a long one
// found through its hash; one just found on one array, then looked up on
// another that holds the same key elsewhere, is that array's.
TEST_F(VariablePoolArrays, KeysDifferingInOneByteFoundByTheirBytes) {
  int words = make("words", VP_TYPE_INT, {0});
  int other = make("other", VP_TYPE_INT, {0});
  std::vector<std::string> keys;
  for (size_t length : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 79}) {
    keys.push_back(std::string(length, 'a'));
    for (size_t at = 0; at < length; ++at) {
      std::string key(length, 'a');
      key[at] = 'b';
      keys.push_back(key);
    }
  }
  auto check = [&](size_t made, const char* when) {
    for (size_t n = 0; n < keys.size(); ++n) {
      const std::string& key = keys[n];
      // (Followed where it lies by more bytes, as a text in a larger one.)
      const std::string lying = key + "b!";
      const int expected = n < made ? static_cast<int>(n) : ERROR_EOD;
      // (Twice: the second look-up finds the key the first found.)
      for (int again = 0; again < 2; ++again)
        EXPECT_EQ(pool.array_key_text_position(words, 0, lying.data(), key.size()), expected)
            << when << " '" << key << "'";
      EXPECT_EQ(pool.array_key_get_position(words, 0, key.c_str()), expected) << when << " '" << key << "'";
      // A key one byte shorter or longer than one made is another key.
      const std::string longer = key + "a";
      if (key.size() < 79 && std::find(keys.begin(), keys.end(), longer) == keys.end()) {
        EXPECT_EQ(pool.array_key_text_position(words, 0, longer.data(), longer.size()), ERROR_EOD) << when << " '" << longer << "'";
      }
    }
  };
  // Six keys: the table searched in order.
  for (size_t n = 0; n < 6; ++n) ASSERT_EQ(pool.array_key_get_index(words, 0, keys[n].c_str()), static_cast<int>(n));
  check(6, "a few keys");
  for (size_t n = 6; n < keys.size(); ++n)
    ASSERT_EQ(pool.array_key_get_index(words, 0, keys[n].c_str()), static_cast<int>(n));
  check(keys.size(), "every key");
  // The same key at another position of another array, in turns.
  ASSERT_EQ(pool.array_key_get_index(other, 0, "spare"), 0);
  ASSERT_EQ(pool.array_key_get_index(other, 0, keys[3].c_str()), 1);
  for (int turn = 0; turn < 2; ++turn) {
    EXPECT_EQ(pool.array_key_text_position(words, 0, keys[3].data(), keys[3].size()), 3);
    EXPECT_EQ(pool.array_key_text_position(other, 0, keys[3].data(), keys[3].size()), 1);
    EXPECT_EQ(pool.array_key_text_position(other, 0, keys[3].data(), keys[3].size()), 1);
    EXPECT_EQ(pool.array_key_text_position(other, 1, keys[3].data(), keys[3].size()), ERROR_EOD);
  }
  // A key found, its array cleared, the key made again on the other array.
  EXPECT_EQ(pool.array_key_text_position(words, 0, keys[7].data(), keys[7].size()), 7);
  EXPECT_EQ(pool.array_clear(words, -1, -1), 0);
  EXPECT_EQ(pool.array_key_text_position(words, 0, keys[7].data(), keys[7].size()), ERROR_EOD);
  ASSERT_EQ(pool.array_key_get_index(other, 0, keys[7].c_str()), 2);
  EXPECT_EQ(pool.array_key_text_position(words, 0, keys[7].data(), keys[7].size()), ERROR_EOD);
  EXPECT_EQ(pool.array_key_text_position(other, 0, keys[7].data(), keys[7].size()), 2);
}

// The hash's slots hold the high half of a key's hash as a tag that a
// probe compares before the key's text: two keys whose tags meet are told
// apart by their text, whichever of them is there, each way of looking a
// key up; a text holding a NUL names the key before it.
TEST_F(VariablePoolArrays, KeysWhoseHashTagsMeetAreToldApartByTheirText) {
  int words = make("words", VP_TYPE_INT, {0});
  const int plain = words & 0x00FFFFFF;
  // (Two such keys among six-letter ones drawn in turn.)
  std::unordered_map<uint32_t, std::string> tags;
  std::string first, second;
  uint64_t seed = 1;
  for (int n = 0; second.empty() && n < 2000000; ++n) {
    std::string key;
    for (int c = 0; c < 6; ++c) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      key += char('a' + (seed >> 59) % 26);
    }
    const auto [at, made] = tags.try_emplace(uint32_t(vp_keys::hash(plain, 0, key.data(), key.size()) >> 32), key);
    if (!made && at->second != key) first = at->second, second = key;
  }
  ASSERT_FALSE(second.empty());
  // (Enough keys before them for the table to be found through its hash.)
  for (int n = 0; n < 20; ++n) ASSERT_EQ(pool.array_key_get_index(words, 0, ("x" + std::to_string(n)).c_str()), n);
  ASSERT_EQ(pool.array_key_get_index(words, 0, first.c_str()), 20);
  EXPECT_EQ(pool.array_key_text_position(words, 0, second.data(), second.size()), ERROR_EOD) << second;
  EXPECT_EQ(pool.array_key_get_position(words, 0, second.c_str()), ERROR_EOD) << second;
  ASSERT_EQ(pool.array_key_get_index(words, 0, second.c_str()), 21);
  for (int turn = 0; turn < 2; ++turn) {
    EXPECT_EQ(pool.array_key_text_position(words, 0, first.data(), first.size()), 20);
    EXPECT_EQ(pool.array_key_text_position(words, 0, second.data(), second.size()), 21);
    EXPECT_EQ(pool.array_key_get_position(words, 0, first.c_str()), 20);
    EXPECT_EQ(pool.array_key_get_position(words, 0, second.c_str()), 21);
  }
  // Many keys more: the hash grown, the two found where they were.
  for (int n = 20; n < 300; ++n) ASSERT_GE(pool.array_key_get_index(words, 0, ("x" + std::to_string(n)).c_str()), 0);
  EXPECT_EQ(pool.array_key_text_position(words, 0, second.data(), second.size()), 21);
  EXPECT_EQ(pool.array_key_get_index(words, 0, first.c_str()), 20);
  // Keys of one length and the next whose hashes met once (the length
  // XORed onto the last byte's bits) have hashes of their own.
  for (const auto& [shorter, longer] : {std::pair<const char*, const char*>{"r1", "r10"}, {"r2", "r23"},
                                        {"k8", "k89"}, {"a", "aac"}})
    EXPECT_NE(vp_keys::hash(plain, 0, shorter, std::strlen(shorter)), vp_keys::hash(plain, 0, longer, std::strlen(longer)))
        << shorter << " " << longer;
  // Keys of one letter repeated, whose bytes a short key's hash reads
  // alike, lie apart in a small table too: the length reaches the low bits.
  std::set<size_t> homes;
  for (const char* repeated : {"a", "aa", "aaa", "bbbb", "bbbbb"})
    homes.insert(vp_keys::hash(plain, 0, repeated, std::strlen(repeated)) & 1023);
  EXPECT_EQ(homes.size(), 5u);
  const std::string with_nul = second + std::string(1, '\0') + "x";
  EXPECT_EQ(pool.array_key_get_position(words, 0, with_nul.c_str()), 21);
  EXPECT_EQ(pool.array_key_text_position(words, 0, with_nul.data(), second.size()), 21);
}

// Keys of a family that differ in their last characters alone (the high
// bytes of the words hashed) spread over the slots of a table half full,
// as keys drawn at random would: a hash whose last step carried a change
// only upward sent "customer-number-000123" and its like to one slot.
TEST(VariablePoolKeyHash, KeysDifferingInTheirLastCharactersSpreadOverTheSlots) {
  struct family_s {
    const char* format;
    int count;
    int step;
  };
  const family_s families[] = {{"r%d", 300, 1},        {"word%d", 256, 7},          {"item%d", 1000, 1},
                               {"key%05d", 1000, 1},   {"k%08d", 4000, 1},          {"%015d", 4000, 1},
                               {"abcdefgh%08d", 4000, 1}, {"customer-number-%06d", 4000, 1}};
  for (const family_s& family : families) {
    size_t size = 16;
    while (size < size_t(family.count) * 2) size *= 2;
    std::vector<bool> taken(size);
    int slots = 0;
    for (int n = 0; n < family.count; ++n) {
      char key[VP_KEY_SIZE];
      const int length = std::snprintf(key, sizeof key, family.format, n * family.step);
      const size_t slot = vp_keys::hash(3, 0, key, size_t(length)) & (size - 1);
      if (!taken[slot]) taken[slot] = true, ++slots;
    }
    // (Drawn at random, about 79% of them would have slots of their own.)
    EXPECT_GE(slots, family.count * 7 / 10) << family.format;
  }
}

// The key at each position after keys are made, arrays cleared, depths set
// back, items deleted and inserted, in short tables and in ones found
// through their hash: read after every step (the positions kept up as the
// table changes) and only at the end (made from the table then), the same.
TEST(VariablePoolKeyPositions, KeysByPositionFollowEveryChange) {
  struct step_s {
    char op;     // k key, m many keys (key0...), c clear, d set depth, x delete item, i insert item
    char array;  // X and Y lists, axis 0; T a table, axis 1
    int number;  // the depth, item or count
    const char* key;
  };
  struct case_s {
    const char* name;
    std::vector<step_s> steps;
    const char* expected;  // each array's keys by position, "-" where none
  };
  const case_s cases[] = {
      {"keys made after a read", {{'k', 'X', 0, "a"}, {'k', 'X', 0, "b"}, {'k', 'X', 0, "c"}}, "X:a b c|Y:|T:"},
      {"arrays and axes in turns",
       {{'k', 'X', 0, "a"}, {'k', 'Y', 0, "p"}, {'k', 'T', 0, "q"}, {'k', 'X', 0, "b"}, {'k', 'T', 0, "r"}},
       "X:a b|Y:p|T:q r"},
      {"a position reserved without a key", {{'k', 'X', 0, "a"}, {'k', 'X', 0, ""}, {'k', 'X', 0, "b"}}, "X:a - b|Y:|T:"},
      {"an array cleared and keyed again",
       {{'k', 'X', 0, "a"}, {'k', 'X', 0, "b"}, {'c', 'X', 0, nullptr}, {'k', 'X', 0, "z"}}, "X:z|Y:|T:"},
      {"the last keys cleared: the table starts over",
       {{'k', 'X', 0, "a"}, {'c', 'X', 0, nullptr}, {'k', 'Y', 0, "p"}, {'k', 'X', 0, "b"}}, "X:b|Y:p|T:"},
      {"another array's records taken",
       {{'k', 'Y', 0, "p"}, {'k', 'X', 0, "a"}, {'k', 'Y', 0, "q"}, {'c', 'Y', 0, nullptr}, {'k', 'X', 0, "b"},
        {'k', 'Y', 0, "s"}},
       "X:a b|Y:s|T:"},
      {"another array's records taken past the hash's start",
       {{'m', 'X', 10, "a"}, {'m', 'Y', 4, "p"}, {'m', 'X', 2, "b"}, {'c', 'Y', 0, nullptr}, {'m', 'X', 6, "c"},
        {'k', 'Y', 0, "s"}},
       "X:a0 a1 a2 a3 a4 a5 a6 a7 a8 a9 b0 b1 c0 c1 c2 c3 c4 c5|Y:s|T:"},
      // Two keys on one position: the position names the earlier record.
      {"a depth set back, a key made after",
       {{'k', 'X', 0, "a"}, {'k', 'X', 0, "b"}, {'d', 'X', 1, nullptr}, {'k', 'X', 0, "c"}}, "X:a b|Y:|T:"},
      {"a depth set back, a key in an earlier free record",
       {{'k', 'X', 0, "a"}, {'k', 'Y', 0, "p"}, {'k', 'X', 0, "b"}, {'c', 'Y', 0, nullptr}, {'d', 'X', 1, nullptr},
        {'k', 'X', 0, "c"}},
       "X:a c|Y:|T:"},
      {"items deleted and inserted keep the keys where they are",
       {{'k', 'X', 0, "a"}, {'k', 'X', 0, "b"}, {'k', 'X', 0, "c"}, {'x', 'X', 0, nullptr}, {'k', 'X', 0, "d"},
        {'i', 'X', 0, nullptr}, {'k', 'X', 0, "e"}},
       "X:a b c - e|Y:|T:"},
  };
  for (const case_s& c : cases) {
    for (bool read_along : {true, false}) {
      script owner;
      variable_pool& pool = *owner.global_pool();
      auto make = [&](const char* name, std::initializer_list<int> sizes) {
        int entry = pool.add(name, VP_TYPE_INT);
        vp_subscript_s shape{};
        for (int size : sizes) {
          shape.axis_flags[shape.count] = size ? VP_AXIS_SIZED : VP_AXIS_GROWING;
          shape.index[shape.count++] = size;
        }
        EXPECT_EQ(pool.create_array(pool.get_record(entry), &shape), 0);
        return entry;
      };
      const int x = make("x", {0}), y = make("y", {0}), t = make("t", {0, 0});
      auto entry_of = [&](char array) { return array == 'X' ? x : array == 'Y' ? y : t; };
      auto axis_of = [](char array) { return array == 'T' ? 1 : 0; };
      auto positions = [&]() {
        std::string out;
        for (char array : {'X', 'Y', 'T'}) {
          std::string names;
          size_t named = 0;
          for (int at = 0; at < 24; ++at) {
            char name[VP_KEY_SIZE];
            const int found = pool.array_key_get_name(entry_of(array), axis_of(array), at, name);
            EXPECT_TRUE(found >= 0 || found == ERROR_EOD) << c.name << " " << array << at;
            names += std::string(at ? " " : "") + (found >= 0 ? name : "-");
            if (found >= 0) named = names.size();
          }
          out += std::string(out.empty() ? "" : "|") + array + ":" + names.substr(0, named);
        }
        return out;
      };
      for (const step_s& step : c.steps) {
        const int entry = entry_of(step.array), axis = axis_of(step.array);
        switch (step.op) {
          case 'k': ASSERT_GE(pool.array_key_get_index(entry, axis, step.key), 0) << c.name; break;
          case 'm':
            for (int n = 0; n < step.number; ++n)
              ASSERT_GE(pool.array_key_get_index(entry, axis, (step.key + std::to_string(n)).c_str()), 0) << c.name;
            break;
          case 'c': ASSERT_EQ(pool.array_clear(entry, -1, -1), 0) << c.name; break;
          case 'd': ASSERT_EQ(pool.array_set_axis_depth(entry, axis, step.number), 0) << c.name; break;
          case 'x': ASSERT_EQ(pool.delete_list_item(entry, step.number, 1), 0) << c.name; break;
          case 'i': ASSERT_EQ(pool.insert_list_item(entry, step.number, 1), 0) << c.name; break;
        }
        if (read_along) positions();
      }
      EXPECT_EQ(positions(), c.expected) << c.name << (read_along ? ", read after every step" : ", read at the end");
    }
  }
}

// A reset forgets the keys by position with the keys; no position is found
// outside the axis's keys.
TEST_F(VariablePoolArrays, KeyPositionsAfterAResetAndOutsideTheKeys) {
  int list = make("list", VP_TYPE_INT, {0});
  ASSERT_EQ(pool.array_key_get_index(list, 0, "old0"), 0);
  ASSERT_EQ(pool.array_key_get_index(list, 0, "old1"), 1);
  char name[VP_KEY_SIZE];
  ASSERT_GE(pool.array_key_get_name(list, 0, 1, name), 0);
  EXPECT_EQ(pool.array_key_get_name(list, 0, -1, name), ERROR_EOD);
  EXPECT_EQ(pool.array_key_get_name(list, 0, 2, name), ERROR_EOD);
  EXPECT_STREQ(name, "");
  // The same array made again after the reset, another array's key in the
  // record its first key had. (Its arrays destroyed first, as a frame's
  // release destroys them before the reset.)
  ASSERT_EQ(pool.destroy_objects(0), 0);
  ASSERT_EQ(pool.reinitialize_pool(), 0);
  list = make("list", VP_TYPE_INT, {0});
  const int other = make("other", VP_TYPE_INT, {0});
  EXPECT_EQ(pool.array_key_get_name(list, 0, 0, name), ERROR_EOD);
  ASSERT_EQ(pool.array_key_get_index(other, 0, "elsewhere"), 0);
  ASSERT_EQ(pool.array_key_get_index(list, 0, "new"), 0);
  ASSERT_GE(pool.array_key_get_name(list, 0, 0, name), 0);
  EXPECT_STREQ(name, "new");
  EXPECT_EQ(pool.array_key_get_name(list, 0, 1, name), ERROR_EOD);
}

// The register machine keeps a key's record while the epoch stays: making
// keys (past the hash's start too) keeps it and the record found, dropping
// another array's keys or a reset renews it, and no two pools share one.
TEST_F(VariablePoolArrays, KeyEpochKeepsFoundRecordsUntilKeysAreDropped) {
  const int words = make("words", VP_TYPE_INT, {0});
  const int other = make("other", VP_TYPE_INT, {0});
  ASSERT_EQ(pool.array_key_get_index(words, 0, "kept"), 0);
  ASSERT_EQ(pool.array_key_text_position(words, 0, "kept", 4), 0);
  const int record = pool.last_key_record();
  const uint64_t first = pool.key_epoch();
  EXPECT_NE(first, 0u);
  for (int k = 0; k < 40; ++k) {
    const std::string key = "w" + std::to_string(k);
    ASSERT_GE(pool.array_key_get_index(k % 2 ? words : other, 0, key.c_str()), 0);
    EXPECT_EQ(pool.array_key_text_position(words, 0, "kept", 4), 0) << k;
  }
  EXPECT_EQ(pool.key_epoch(), first);
  EXPECT_EQ(pool.last_key_record(), record);
  EXPECT_TRUE(pool.key_record_holds(record, "kept", 4));
  EXPECT_FALSE(pool.key_record_holds(record, "kepx", 4));

  ASSERT_EQ(pool.array_clear(other, -1, -1), 0);
  const uint64_t dropped = pool.key_epoch();
  EXPECT_NE(dropped, first);
  ASSERT_EQ(pool.destroy_objects(0), 0);
  ASSERT_EQ(pool.reinitialize_pool(), 0);
  EXPECT_NE(pool.key_epoch(), dropped);
  EXPECT_NE(pool.key_epoch(), first);

  variable_pool another;
  EXPECT_NE(another.key_epoch(), pool.key_epoch());
}

// An array cleared and filled again while another array's keys lie after
// its records: the records it freed are taken again (the table stays
// within twice its live keys), and every key is still found, listed and
// named by position where it was. 31 keys a round close the gap at the
// other array's clear with the hash kept; 3 keep the table short enough
// to be searched in order.
TEST_F(VariablePoolArrays, RecordsFreedBeforeAnotherArraysKeysAreTakenAgain) {
  for (const int filled : {260, 31, 3}) {
    ASSERT_EQ(pool.destroy_objects(0), 0);
    ASSERT_EQ(pool.reinitialize_pool(), 0);
    const int seen = make("seen", VP_TYPE_INT, {0});
    const int from = make("from", VP_TYPE_INT, {0, 0});
    auto listed = [&](int entry, int axis) {
      mem_object list;
      const int count = pool.array_get_key_list(entry, axis, &list);
      std::string names;
      for (int n = 0; n < count; ++n) names += std::string(static_cast<vp_key_list_s*>(list.get_pointer())[n].name) + " ";
      return names;
    };
    auto named = [&](int entry, int axis, int element) {
      char name[VP_KEY_SIZE];
      return pool.array_key_get_name(entry, axis, element, name) >= 0 ? std::string(name) : std::string("-");
    };
    for (int round = 0; round < 300; ++round) {
      const std::string at = " (" + std::to_string(filled) + " keys, round " + std::to_string(round) + ")";
      // (The other array's keys read by position before the clear, so
      // that its lists are made and must follow its records.)
      if (round > 0) ASSERT_EQ(named(from, 1, 0), "col") << at;
      ASSERT_EQ(pool.array_clear(seen, -1, -1), 0);
      std::string expected, last;
      for (int k = 0; k < filled; ++k) {
        last = "r" + std::to_string(round % 3) + "k" + std::to_string(k);
        ASSERT_EQ(pool.array_key_get_index(seen, 0, last.c_str()), k) << last << at;
        expected += last + " ";
      }
      ASSERT_EQ(pool.array_clear(from, -1, -1), 0);
      ASSERT_EQ(pool.array_key_get_index(from, 0, last.c_str()), 0) << at;
      ASSERT_EQ(pool.array_key_get_index(from, 1, "col"), 0) << at;
      ASSERT_LE(pool.keys.used, 2 * (filled + 2) + 34) << at;
      ASSERT_EQ(listed(seen, 0), expected) << at;
      ASSERT_EQ(listed(from, 0), last + " ") << at;
      ASSERT_EQ(listed(from, 1), "col ") << at;
      for (int k = 0; k < filled; k += 1 + filled / 10) {
        const std::string key = "r" + std::to_string(round % 3) + "k" + std::to_string(k);
        ASSERT_EQ(pool.array_key_get_position(seen, 0, key.c_str()), k) << key << at;
        ASSERT_EQ(pool.array_key_text_position(seen, 0, key.data(), key.size()), k) << key << at;
        ASSERT_EQ(named(seen, 0, k), key) << at;
      }
      ASSERT_EQ(pool.array_key_text_position(from, 1, "col", 3), 0) << at;
      ASSERT_EQ(named(from, 0, 0), last) << at;
      ASSERT_EQ(named(seen, 0, filled), "-") << at;
    }
  }
}

// Keyed arrays cleared and filled again round after round, as a program
// that plans afresh each round keeps its tables: each key looked up and
// missed, then made, the four arrays' keys made in turns; a round of
// thousands of keys before rounds of a few and back, so that the hash is
// made, grows, is dropped with the table and made again at another size;
// one array cleared and filled again while the others stay. Every key
// keeps its position, the lists keep the order the keys were made in and
// the names by position follow.
TEST_F(VariablePoolArrays, ArraysClearedAndFilledAgainKeepTheirKeysAtEverySize) {
  const int arrays[] = {make("duration", VP_TYPE_FLOAT, {0}), make("finish", VP_TYPE_FLOAT, {0}),
                        make("latest", VP_TYPE_FLOAT, {0}), make("needs", VP_TYPE_STRING, {0})};
  auto name_of = [](int round, int k) { return "T" + std::to_string(round % 4) + "-" + std::to_string(k); };
  auto fill = [&](int array, int round, int k, const std::string& at) {
    const std::string key = name_of(round, k);
    ASSERT_EQ(pool.array_key_text_position(arrays[array], 0, key.data(), key.size()), ERROR_EOD) << key << at;
    ASSERT_EQ(pool.array_key_get_position(arrays[array], 0, key.c_str()), ERROR_EOD) << key << at;
    ASSERT_EQ(pool.array_key_get_index(arrays[array], 0, key.c_str()), k) << key << at;
    ASSERT_EQ(pool.array_key_get_index(arrays[array], 0, key.c_str()), k) << key << at;
  };
  auto check = [&](int array, int round, int keys, const std::string& at) {
    std::string expected;
    for (int k = 0; k < keys; ++k) {
      const std::string key = name_of(round, k);
      expected += key + " ";
      ASSERT_EQ(pool.array_key_get_position(arrays[array], 0, key.c_str()), k) << key << at;
      ASSERT_EQ(pool.array_key_text_position(arrays[array], 0, key.data(), key.size()), k) << key << at;
    }
    const std::string gone = name_of(round + 1, 0);
    ASSERT_EQ(pool.array_key_get_position(arrays[array], 0, gone.c_str()), ERROR_EOD) << gone << at;
    mem_object list;
    const int count = pool.array_get_key_list(arrays[array], 0, &list);
    std::string listed;
    for (int n = 0; n < count; ++n) listed += std::string(static_cast<vp_key_list_s*>(list.get_pointer())[n].name) + " ";
    ASSERT_EQ(listed, expected) << at;
    char name[VP_KEY_SIZE];
    for (int k : {0, keys / 2, keys - 1}) {
      ASSERT_GE(pool.array_key_get_name(arrays[array], 0, k, name), 0) << at;
      ASSERT_EQ(std::string(name), name_of(round, k)) << at;
    }
    ASSERT_LT(pool.array_key_get_name(arrays[array], 0, keys, name), 0) << at;
  };
  const int sizes[] = {40, 40, 2000, 12, 3, 40, 9, 8, 300, 1, 160, 40};
  for (int round = 0; round < int(std::size(sizes)); ++round) {
    const int keys = sizes[round];
    const std::string at = " (round " + std::to_string(round) + ", " + std::to_string(keys) + " keys)";
    for (int array : arrays) ASSERT_EQ(pool.array_clear(array, -1, -1), 0) << at;
    for (int k = 0; k < keys; ++k)
      for (int array = 0; array < 4; ++array) fill(array, round, k, at);
    for (int array = 0; array < 4; ++array) check(array, round, keys, at);
    // One array made again beside the others' live keys.
    ASSERT_EQ(pool.array_clear(arrays[1], -1, -1), 0) << at;
    for (int array : {0, 2, 3}) check(array, round, keys, at);
    for (int k = 0; k < keys; ++k) fill(1, round, k, at);
    for (int array = 0; array < 4; ++array) check(array, round, keys, at);
  }
}

TEST_F(VariablePoolArrays, KeyErrors) {
  box_counter boxes;
  int fixed = make("fixed", VP_TYPE_INT, {2, 2});
  int scalar = pool.add("n", VP_TYPE_INT);
  EXPECT_EQ(pool.array_key_get_index(fixed, 1, "a"), 0);
  EXPECT_EQ(pool.array_key_get_index(fixed, 1, "b"), 1);
  EXPECT_EQ(pool.array_key_get_index(fixed, 1, "c"), result_code(0x8000106Fu));  // full and fixed
  EXPECT_EQ(pool.array_key_get_index(fixed, 3, "a"), result_code(0x8000106Eu));
  EXPECT_EQ(extended(), "[Variable: 'fixed']");
  EXPECT_EQ(pool.array_key_get_index(scalar, 0, "a"), result_code(0x80001053u));
  EXPECT_EQ(pool.array_key_get_index(fixed, 0, std::string(80, 'k').c_str()), ERROR_OVERFLOW);
  EXPECT_EQ(pool.get_array_used_elements(fixed, 0), 0);  // a refused key takes nothing
  EXPECT_EQ(pool.array_key_get_index(fixed, 0, std::string(79, 'k').c_str()), 0);
  EXPECT_EQ(pool.array_key_get_index(fixed, 0, nullptr), 1);  // reserves a position
  EXPECT_EQ(pool.array_key_get_name(scalar, 0, 0, nullptr), result_code(0x80001053u));

  mem_object wrong;
  ASSERT_EQ(wrong.alloc(8, "t", "t", 4), 0);
  EXPECT_EQ(pool.array_get_key_list(fixed, 0, &wrong), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(VariablePoolArrays, ClearingAStringListFreesItsStorage) {
  int texts = make("texts", VP_TYPE_STRING, {0});
  for (int n = 0; n < 3; ++n) {
    vp_subscript_s s = at({n});
    uint32_t item = 0;
    ASSERT_EQ(pool.get_array_offset(texts, &s, &item, 0), 0);
    ASSERT_EQ(pool.add_string(pool.array_get_string_control(texts, item), "element text", -1, 1), 0);
  }
  pool.array_key_get_index(texts, 0, "key");
  vp_subscript_s s = at({1});
  EXPECT_STREQ(static_cast<char*>(pool.get_array_item_pointer(texts, &s)), "element text");
  int free_before = pool.get_string_free_bytes();
  EXPECT_EQ(pool.array_clear(texts, -1, -1), 0);
  EXPECT_EQ(pool.get_string_free_bytes(), free_before + 3 * 16);
  EXPECT_EQ(pool.get_string_slot_count(), 3);
  EXPECT_EQ(pool.get_array_used_elements(texts, 0), 0);
  EXPECT_EQ(pool.array_is_var_keyed(texts), 0);
  EXPECT_EQ(pool.array_get_string_control(texts, 1)->offset, 0);
  EXPECT_EQ(pool.array_clear(texts, -1, -1), 0);  // empty: left alone
}

// A table that has column keys and no rows (a CSV header and nothing
// else) forgets its keys when cleared, so the next table's keys do not pile
// onto them.
TEST_F(VariablePoolArrays, ClearingAnUnusedTableDropsItsKeys) {
  int table = make("keyed", VP_TYPE_STRING, {0, 0});
  ASSERT_GE(pool.array_key_get_index(table, 1, "name"), 0);
  ASSERT_GE(pool.array_key_get_index(table, 1, "size"), 0);
  EXPECT_EQ(pool.get_array_used_elements(table, 0), 0);
  EXPECT_EQ(pool.array_clear(table, -1, -1), 0);
  EXPECT_EQ(pool.array_is_var_keyed(table), 0);
  EXPECT_LT(pool.array_key_get_position(table, 1, "name"), 0);
  EXPECT_EQ(pool.array_key_get_index(table, 1, "when"), 0);
}

TEST_F(VariablePoolArrays, ClearingOneRowOrRun) {
  box_counter boxes;
  int table = make("table", VP_TYPE_INT, {3, 3});
  int cube = make("cube", VP_TYPE_INT, {2, 2, 2});
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) store(table, {r, c}, 10 + r * 3 + c);
  for (int i = 0; i < 8; ++i) store(cube, {i / 4, (i / 2) % 2, i % 2}, 100 + i);
  EXPECT_EQ(pool.array_clear(table, 1, -1), 0);
  EXPECT_EQ(load(table, {0, 2}), 12);
  EXPECT_EQ(load(table, {1, 0}), 0);
  EXPECT_EQ(load(table, {1, 2}), 0);
  EXPECT_EQ(load(table, {2, 0}), 16);
  EXPECT_EQ(pool.get_array_used_elements(table, 0), 3);  // a part keeps the depths
  EXPECT_EQ(pool.array_clear(cube, 1, 0), 0);  // one (i, j) run
  EXPECT_EQ(load(cube, {1, 0, 1}), 0);
  EXPECT_EQ(load(cube, {1, 1, 0}), 106);
  EXPECT_EQ(pool.array_clear(cube, 0, -1), 0);  // one layer
  EXPECT_EQ(load(cube, {0, 1, 1}), 0);
  EXPECT_EQ(load(cube, {1, 1, 1}), 107);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(pool.array_clear(table, 1, 1), ERROR_CONDITION);  // every axis given
  EXPECT_EQ(pool.array_clear(pool.add("n", VP_TYPE_INT), -1, -1), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 2u);
}

TEST_F(VariablePoolArrays, StringControlOnlyForStringArrays) {
  box_counter boxes;
  int numbers = make("numbers", VP_TYPE_INT, {3});
  EXPECT_EQ(pool.array_get_string_control(numbers, 0), nullptr);
  EXPECT_EQ(boxes.count(), 1u);
  int texts = make("texts", VP_TYPE_WSTRING, {3});
  EXPECT_NE(pool.array_get_string_control(texts, 2), nullptr);
  EXPECT_EQ(pool.array_get_string_control(texts, 3), nullptr);
}

TEST_F(VariablePoolArrays, ReleasedArraysHaveNoPositionsLeft) {
  int list = make("list", VP_TYPE_INT, {0});
  ASSERT_EQ(store(list, {3}, 1), 0);
  EXPECT_EQ(pool.destroy_objects(0), 0);
  EXPECT_EQ(pool.array_get_axis_size(list, 0), 0);
  vp_subscript_s s = at({3});
  EXPECT_EQ(pool.get_array_item_pointer(list, &s), nullptr);
  uint32_t item = 0;
  EXPECT_EQ(pool.get_array_offset(list, &s, &item, 0), result_code(0x80001054u));
}

TEST_F(VariablePoolArrays, EmptyInnerAxisDoesNotStopTheOuterOneGrowing) {
  int entry = pool.add("thin", VP_TYPE_INT);
  vp_subscript_s shape{};
  shape.count = 2;
  shape.axis_flags[0] = VP_AXIS_GROWING;
  shape.axis_flags[1] = VP_AXIS_SIZED;  // declared with size 0
  ASSERT_EQ(pool.create_array(pool.get_record(entry), &shape), 0);
  vp_subscript_s rows_only = at({500});
  EXPECT_EQ(pool.array_expand(entry, &rows_only), 0);
  EXPECT_EQ(pool.array_get_axis_size(entry, 0), 504);
  EXPECT_EQ(store(entry, {3, 2}, 32), 0);  // the inner axis grows by re-layout
  EXPECT_EQ(load(entry, {3, 2}), 32);
}

TEST_F(VariablePoolArrays, OffsetWithoutGrowthChecksEveryAxis) {
  int table = make("table", VP_TYPE_INT, {0, 0});
  vp_entry_s* record = pool.get_record(table);
  vp_subscript_s s = at({1, 10});
  uint32_t item = 0;
  EXPECT_EQ(pool.get_array_offset(record, &s, &item), result_code(0x80001054u));
  EXPECT_EQ(extended(), "[Variable 'table', axis 1 (col), requested index 10, max size 10]");
  s = at({0, -1});
  EXPECT_EQ(pool.get_array_offset(record, &s, &item), result_code(0x80001071u));
  EXPECT_EQ(extended(), "[Variable 'table', axis 1 (Y), requested index -1]");
  s = at({2, 3});
  EXPECT_EQ(pool.get_array_offset(record, &s, &item), 0);
  EXPECT_EQ(item, 23u);
  EXPECT_EQ(pool.get_array_used_elements(table, 1), 4);
}

}  // namespace

// Arrays cleared among others' keys, past the hash's start and below it,
// in long runs of turns: every key made since its array's last clear is
// found at its position (by its text and by its bytes), no key dropped is
// found, and each array lists its keys in the order of the records they
// took (the first free one past the table's first live record, else a new
// one at the end; the table starting over when no key is left, and the
// free records before the first live one given back once they are as many
// as the rest), as the search in order takes them.
TEST_F(VariablePoolArrays, KeysStayFoundAndInOrderAsArraysAreCleared) {
  const int arrays[] = {make("big", VP_TYPE_INT, {0}), make("seen", VP_TYPE_INT, {0}),
                        make("cache", VP_TYPE_INT, {0, 0})};
  struct record_s {
    int array = -1;  // -1: free
    int axis = 0;
    std::string name;
  };
  std::vector<record_s> records;  // the table's records as the search in order takes them
  std::map<std::tuple<int, int, std::string>, int> found;  // each live key's position
  uint32_t seed = 7;
  auto next = [&seed](uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % below;
  };
  auto check = [&](int turn) {
    ASSERT_EQ(pool.keys.used, int(records.size())) << turn;
    for (const auto& [key, element] : found) {
      const auto& [array, axis, name] = key;
      ASSERT_EQ(pool.array_key_get_position(arrays[array], axis, name.c_str()), element) << turn << " " << name;
      ASSERT_EQ(pool.array_key_text_position(arrays[array], axis, name.data(), name.size()), element)
          << turn << " " << name;
    }
    for (int array = 0; array < 3; ++array) {
      mem_object list;
      const int count = pool.array_get_key_list(arrays[array], 0, &list);
      std::string listed, expected;
      for (int n = 0; n < count; ++n) listed += std::string(static_cast<vp_key_list_s*>(list.get_pointer())[n].name) + " ";
      for (const record_s& record : records)
        if (record.array == array && record.axis == 0) expected += record.name + " ";
      ASSERT_EQ(listed, expected) << "turn " << turn << ", array " << array;
    }
    // Each axis's names by position (the first record in order holding a
    // position names it), and whether the array and axis hold keys at all.
    for (int array = 0; array < 3; ++array) {
      bool keyed = false;
      for (int axis = 0; axis < (array == 2 ? 2 : 1); ++axis) {
        std::map<int, std::string> named;
        for (const record_s& record : records) {
          if (record.array != array || record.axis != axis) continue;
          named.emplace(found.at(std::make_tuple(array, axis, record.name)), record.name);
        }
        keyed = keyed || !named.empty();
        ASSERT_EQ(pool.array_is_dimension_keyed(arrays[array], axis), named.empty() ? 0 : 1) << turn;
        const int last = named.empty() ? 2 : named.rbegin()->first + 2;
        for (int element = 0; element <= last; ++element) {
          char name[VP_KEY_SIZE];
          const int got = pool.array_key_get_name(arrays[array], axis, element, name);
          const auto at = named.find(element);
          if (at == named.end()) {
            ASSERT_LT(got, 0) << turn << " " << array << " " << element;
          } else {
            ASSERT_GE(got, 0) << turn << " " << array << " " << element;
            ASSERT_EQ(std::string(name), at->second) << turn << " " << array << " " << element;
          }
        }
      }
      ASSERT_EQ(pool.array_is_var_keyed(arrays[array]), keyed ? 1 : 0) << turn;
    }
  };
  for (int turn = 0; turn < 3000; ++turn) {
    const uint32_t what = next(100);
    if (what < 6) {
      // A clear: mostly of a small array, now and then of the big one.
      const int array = what < 4 ? 1 + int(next(2)) : int(next(3));
      ASSERT_EQ(pool.array_clear(arrays[array], -1, -1), 0);
      for (auto at = found.begin(); at != found.end();)
        at = std::get<0>(at->first) == array ? found.erase(at) : std::next(at);
      bool live = false;
      for (record_s& record : records) {
        if (record.array == array) record = record_s{};
        live = live || record.array >= 0;
      }
      if (!live) records.clear();
      // The free records before the first live one, once as many as the
      // rest, are given back: the rest moves down over them.
      size_t gap = 0;
      while (gap < records.size() && records[gap].array < 0) ++gap;
      if (gap >= 32 && gap >= records.size() - gap) records.erase(records.begin(), records.begin() + std::ptrdiff_t(gap));
      check(turn);
      continue;
    }
    // A key made (or found again): the big array's from many names, the
    // small ones' from a few, so that the small arrays' records are
    // freed and taken again among the big one's.
    const int array = what < 40 ? 0 : what < 75 ? 1 : 2;
    const int axis = array == 2 ? int(next(2)) : 0;
    const std::string name = (array == 0 ? "k" : array == 1 ? "s" : "c") + std::to_string(next(array == 0 ? 300 : 12));
    const auto key = std::make_tuple(array, axis, name);
    const int element = pool.array_key_get_index(arrays[array], axis, name.c_str());
    ASSERT_GE(element, 0) << turn;
    if (found.count(key)) {
      ASSERT_EQ(element, found[key]) << turn << " " << name;
      continue;
    }
    found[key] = element;
    size_t first_live = 0;
    while (first_live < records.size() && records[first_live].array < 0) ++first_live;
    size_t free = first_live;
    while (free < records.size() && records[free].array >= 0) ++free;
    if (free == records.size()) records.emplace_back();
    records[free] = record_s{array, axis, name};
    if (turn % 50 == 0) check(turn);
  }
  check(3000);
}
