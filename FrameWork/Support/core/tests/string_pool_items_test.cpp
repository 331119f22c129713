// A string pool's offset index and item records: set-up and limits of the
// index, records under titles and sections, freed and reused records, and
// secure values that are wiped and whose space is reused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

std::string value_of(xStringPool& pool, const char* name) {
  const char* value = pool.item_get_data(name);
  return value ? value : "(none)";
}

}  // namespace

TEST(StringPoolIndex, SetUpGrowthAndLimits) {
  box_counter boxes;
  xStringPool pool("indexer");
  EXPECT_EQ(pool.index_is_initialized(), 0);
  ASSERT_EQ(pool.index_initialize(4, 0), 0);
  EXPECT_STREQ(pool.index_memory.id_name, "indexer");
  EXPECT_EQ(pool.index_initialize(4, 0), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);

  int used = -1, allocated = -1;
  EXPECT_EQ(pool.index_get_params(&used, &allocated), 0);
  EXPECT_EQ(allocated, 1024);  // one page of 4-byte elements
  EXPECT_EQ(pool.index_test_and_realloc(10), 0);
  EXPECT_EQ(pool.index_test_and_realloc(1022), 1);
  EXPECT_EQ(pool.index_grow_count, 1);
  EXPECT_GT(pool.index_memory.allocated, 1024);

  EXPECT_EQ(pool.index_set_last_position(3), 0);
  EXPECT_EQ(pool.index_get_last_position(), 3);
  auto* offsets = static_cast<int32_t*>(pool.index_get_pointer(&used));
  EXPECT_EQ(used, 3);
  offsets[2] = 42;
  EXPECT_EQ(pool.index_set_last_position(pool.index_memory.allocated + 1), ERROR_PARAMETER + 1);
  EXPECT_EQ(pool.index_get_last_position(), 3);
  EXPECT_EQ(boxes.count(), 2u);

  // Free element numbers come back before new ones.
  EXPECT_EQ(pool.index_add_slot(1), 0);
  EXPECT_EQ(pool.index_get_slot_array_size(), 1);
  int element = -1;
  EXPECT_EQ(pool.index_get_slot(&element), 0);
  EXPECT_EQ(element, 1);

  // Reset keeps the block for the same element size only; item members
  // refuse an index of another size.
  EXPECT_EQ(pool.index_reset(4), 0);
  EXPECT_EQ(pool.index_get_last_position(), 0);
  EXPECT_EQ(pool.index_reset(8), ERROR_CONDITION);
  EXPECT_EQ(pool.item_add_entry("k", "v"), ERROR_CONDITION);
  EXPECT_EQ(pool.item_initialize_pool(0), ERROR_CONDITION);
  EXPECT_EQ(pool.item_is_initialized(), 0);
  EXPECT_EQ(boxes.count(), 5u);
}

TEST(StringPoolItems, FirstEntryLayout) {
  xStringPool pool;
  ASSERT_EQ(pool.item_add_entry("Key", "v"), 0);
  EXPECT_EQ(pool.item_is_initialized(), 1);
  EXPECT_EQ(std::string(pool.get_string_pointer(0), 9), std::string("--\0Key\0v\0", 9));
  pool_item_entry_s* record = pool.item_get_record_pointer(0);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->name, 3);
  EXPECT_EQ(record->value, 7);
  EXPECT_EQ(record->title, 0);
  EXPECT_EQ(pool.item_get_record_pointer(1), nullptr);
  EXPECT_EQ(value_of(pool, "Key"), "v");
}

TEST(StringPoolItems, TitlesAndSectionsScopeNames) {
  xStringPool pool;
  ASSERT_EQ(pool.item_set_title("B"), 0);
  ASSERT_EQ(pool.item_set_section("S"), 0);
  ASSERT_EQ(pool.item_add_entry("Key", "in B"), 0);
  EXPECT_GT(pool.item_title, 0);  // stored after "--", never at offset 0

  ASSERT_EQ(pool.item_set_title("A"), 0);
  EXPECT_EQ(pool.item_get_data("Key"), nullptr);
  ASSERT_EQ(pool.item_set_entry("Key", "in A"), 0);  // no match under A: a new record
  EXPECT_EQ(pool.item_get_count(), 2);

  int b_title = 0;
  ASSERT_EQ(pool.item_set_title("B", &b_title), 0);
  EXPECT_EQ(b_title, pool.item_get_record_pointer(0)->title);  // the existing title is reused
  EXPECT_EQ(value_of(pool, "Key"), "in B");
  ASSERT_EQ(pool.item_set_title(nullptr), 0);
  ASSERT_EQ(pool.item_set_section(nullptr), 0);
  EXPECT_EQ(value_of(pool, "Key"), "in B");  // no title set: the first record

  EXPECT_EQ(pool.item_find_entry("Key", "S", "B"), 0);
  EXPECT_EQ(pool.item_find_entry("Key", nullptr, "A"), 1);
  EXPECT_EQ(pool.item_find_entry("Key", "T", nullptr), ERROR_EOD);
  EXPECT_EQ(pool.item_find_entry("Key", "", "A"), ERROR_EOD);  // A's record has section S
}

TEST(StringPoolItems, FindTitleWalksAllMatches) {
  xStringPool pool;
  for (const char* title : {"A", "B", "A"}) {
    ASSERT_EQ(pool.item_set_title(title), 0);
    ASSERT_EQ(pool.item_add_entry("k", "v"), 0);
  }
  std::vector<int> found;
  int position = 0;
  while (pool.item_find_title("A", &position) >= 0) found.push_back(position++);
  EXPECT_EQ(found, (std::vector<int>{0, 2}));
  EXPECT_EQ(position, 3);
  position = 0;
  EXPECT_EQ(pool.item_find_section("A", &position), ERROR_EOD);
}

TEST(StringPoolItems, DeletedRecordsAreFreedAndReused) {
  xStringPool pool;
  ASSERT_EQ(pool.item_add_entry("one", "1"), 0);
  ASSERT_EQ(pool.item_add_entry("two", "2"), 0);
  EXPECT_EQ(pool.item_delete_entry(0), 0);
  EXPECT_EQ(pool.item_delete_entry(0), ERROR_EOD);
  EXPECT_EQ(pool.item_delete_entry(2), ERROR_RANGE);
  EXPECT_EQ(pool.item_delete_entry(-1), ERROR_RANGE);
  EXPECT_EQ(pool.item_get_count(), 1);
  EXPECT_EQ(pool.item_get_last_position(), 2);
  EXPECT_EQ(pool.item_get_name(0), nullptr);

  // A free record is never found, even by the name "--" of offset 0.
  EXPECT_EQ(pool.item_get_data("--"), nullptr);
  EXPECT_EQ(pool.item_delete_entry("--"), ERROR_EOD);

  ASSERT_EQ(pool.item_add_entry("three", "3"), 0);
  EXPECT_STREQ(pool.item_get_name(0), "three");
  EXPECT_EQ(pool.item_delete_entry("two"), 0);
  EXPECT_EQ(pool.item_get_count(), 1);
}

TEST(StringPoolItems, CopiesAndViews) {
  xStringPool pool;
  ASSERT_EQ(pool.item_add_entry("abc", "value"), 0);
  ASSERT_EQ(pool.item_add_entry("bare", nullptr), 0);
  char buffer[8] = "junk";
  EXPECT_EQ(pool.item_get_name(0, buffer, 3), ERROR_OVERFLOW);
  EXPECT_STREQ(buffer, "ab");
  EXPECT_EQ(pool.item_get_name(0, buffer, 4), 3);
  EXPECT_EQ(pool.item_get_data(0, buffer, 0), 0);
  EXPECT_STREQ(buffer, "value");
  EXPECT_EQ(pool.item_get_data(1, buffer, 8), ERROR_EOD);  // no value
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(pool.item_get_data(5, buffer, 8), ERROR_EOD);
  EXPECT_EQ(pool.item_get_data("abc", buffer, 8), 5);
  EXPECT_EQ(pool.item_get_data("bare"), nullptr);

  pool_item_entry_s* record = pool.item_get_record_pointer(0);
  record->word1 = 11;
  record->word2 = 22;
  record->qword4 = 44;
  pool_item_s view;
  ASSERT_EQ(pool.item_get_data(0, &view), 0);
  EXPECT_STREQ(view.name, "abc");
  EXPECT_STREQ(view.title, "");
  EXPECT_EQ(view.word1, 0);
  EXPECT_EQ(view.word2, 22);
  EXPECT_EQ(view.qword4, 44);
  EXPECT_EQ(pool.item_get_data(9, &view), ERROR_EOD);
  EXPECT_STREQ(view.name, "");
}

TEST(StringPoolItems, SecureValuesAreWipedAndTheirSpaceReused) {
  xStringPool pool;
  pool.pool_flags |= xStringPool::POOL_SECURE_VALUES;
  ASSERT_EQ(pool.item_add_entry("Key", "secret"), 0);
  int place = pool.item_get_record_pointer(0)->value;

  // Shorter: in place, the tail zeroed.
  ASSERT_EQ(pool.item_set_entry("Key", "abc"), 0);
  EXPECT_EQ(pool.item_get_record_pointer(0)->value, place);
  EXPECT_EQ(std::string(pool.get_string_pointer(place), 7), std::string("abc\0\0\0\0", 7));

  // Longer: the old bytes stay zero and the value goes elsewhere.
  ASSERT_EQ(pool.item_set_entry("Key", "much longer"), 0);
  EXPECT_NE(pool.item_get_record_pointer(0)->value, place);
  EXPECT_EQ(std::string(pool.get_string_pointer(place), 6), std::string(6, '\0'));
  EXPECT_EQ(value_of(pool, "Key"), "much longer");

  // The wiped place takes a value of up to its length.
  ASSERT_EQ(pool.item_add_entry("Other", "sixsix"), 0);
  EXPECT_EQ(pool.item_get_record_pointer(1)->value, place);

  // Deleting wipes the value.
  int longer = pool.item_get_record_pointer(0)->value;
  ASSERT_EQ(pool.item_delete_entry("Key"), 0);
  EXPECT_EQ(std::string(pool.get_string_pointer(longer), 11), std::string(11, '\0'));
}

TEST(StringPoolItems, AnEmptySecureValueIsNotOverwrittenByALaterOne) {
  xStringPool pool;
  pool.pool_flags |= xStringPool::POOL_SECURE_VALUES;
  ASSERT_EQ(pool.item_add_entry("k1", "x"), 0);
  ASSERT_EQ(pool.item_set_entry("k1", ""), 0);  // wipes "x": a run of zeros around it
  ASSERT_EQ(pool.item_add_entry("k2", "y"), 0);  // laid into that run
  EXPECT_EQ(value_of(pool, "k1"), "");
  EXPECT_EQ(value_of(pool, "k2"), "y");
}

TEST(StringPoolItems, InitializingStartsAFreshItemPool) {
  xStringPool pool;
  ASSERT_EQ(pool.append_string("earlier text"), 0);
  ASSERT_EQ(pool.item_initialize_pool(0), 0);
  EXPECT_STREQ(pool.get_string_pointer(0), "--");
  ASSERT_EQ(pool.item_add_entry("k", "v"), 0);
  ASSERT_EQ(pool.item_initialize_pool(0), 0);
  EXPECT_EQ(pool.item_get_count(), 0);
  EXPECT_EQ(pool.get_pool_size(), 2);
  EXPECT_EQ(pool.item_realloc(1), 0);
}

TEST(StringPoolItems, RecordsSortByTitleSectionAndName) {
  xStringPool pool;
  struct {
    const char* title;
    const char* name;
  } entries[] = {{"B", "a"}, {nullptr, "z"}, {"A", "b"}, {"A", "a"}, {"\xE9", "a"}};
  for (const auto& e : entries) {
    ASSERT_EQ(pool.item_set_title(e.title), 0);
    ASSERT_EQ(pool.item_add_entry(e.name, "v"), 0);
  }
  std::vector<int32_t> order{0, 1, 2, 3, 4};
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return xStringPool::item_compare_index_record(&pool, &a, &b) < 0;
  });
  EXPECT_EQ(order, (std::vector<int32_t>{1, 3, 2, 0, 4}));  // no title first, 0xE9 last
}
