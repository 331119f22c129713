// The validator's reference tables: records whose strings live in one pool
// that grows under them, finds from a start, the unique-object cursor and
// the record copy.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Tools/validator/hv_reference.h"

namespace {

class HvReference : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(hv_reference::initialize(&table), 0); }
  void TearDown() override { hv_reference::destroy(&table); }
  hv_reference_s table;
};

// Ten thousand names and objects grow the pool many times; every record
// still reads its own strings afterwards.
TEST_F(HvReference, PointersSurvivePoolGrowth) {
  const int count = 10000;
  for (int i = 0; i < count; ++i) {
    const std::string name = "name-" + std::to_string(i) + std::string(static_cast<size_t>(i % 50), 'x');
    ASSERT_EQ(hv_reference::name_space_add(&table, name.c_str(), 7, "/site/page.htm", i, i * 2, 3), i);
    const std::string target = "/site/t" + std::to_string(i) + ".htm#f";
    ASSERT_EQ(hv_reference::object_add(&table, target.c_str(), 9, i % 2 == 1, "", i, i, 4), i);
  }
  for (int i = 0; i < count; ++i) {
    const hv_name_space_s& record = table.names[static_cast<size_t>(i)];
    ASSERT_EQ(std::string(record.name), "name-" + std::to_string(i) + std::string(static_cast<size_t>(i % 50), 'x'));
    ASSERT_STREQ(record.file, "/site/page.htm");
    EXPECT_EQ(record.flags, HV_NAME_FIRST);
    hv_object_s object{};
    ASSERT_EQ(hv_reference::get_object_record(i, &object, &table), 0);
    ASSERT_EQ(std::string(object.target), "/site/t" + std::to_string(i) + ".htm#f");
    EXPECT_EQ(object.flags, i % 2 == 1 ? HV_OBJECT_FROM_BACKGROUND : HV_OBJECT_FROM_ATTRIBUTE);
  }
  EXPECT_STREQ(table.pool.get_string_pointer(0), "--");
}

// Finds walk from the start and leave it past the match, or at the count.
TEST_F(HvReference, FindsFromAStart) {
  for (const char* name : {"a", "b", "a", "A"}) hv_reference::name_space_add(&table, name, 7, "f", 0, 0, 0);
  int start = 0;
  EXPECT_EQ(hv_reference::name_space_find(&table, "a", &start), 0);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(hv_reference::name_space_find(&table, "a", &start), 2);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(hv_reference::name_space_find(&table, "a", &start), ERROR_EOD);
  EXPECT_EQ(start, 4);
  EXPECT_EQ(hv_reference::name_space_find(&table, "B", nullptr), ERROR_EOD);
  hv_reference::object_add(&table, "x.htm", 0, false, "", 0, 0, 0);
  EXPECT_EQ(hv_reference::object_find(&table, "x.htm", nullptr), 0);
  EXPECT_EQ(hv_reference::object_find(&table, "X.htm", nullptr), ERROR_EOD);
  EXPECT_EQ(table.objects[0].flags, 0u);  // no token: no kind bit
}

// Over a sorted table the cursor yields each file part once; a null buffer
// resets it; out of range records come back zeroed.
TEST_F(HvReference, UniqueObjectsAndRecordCopies) {
  for (const char* target : {"b.htm#x", "a.htm", "b.htm", "a.htm#top", "c.gif", "b.htm#y"})
    hv_reference::object_add(&table, target, 1, false, "", 0, 0, 0);
  ASSERT_EQ(hv_reference::object_sort(&table), 0);
  std::vector<std::string> parts;
  char buffer[64] = "";
  ASSERT_EQ(hv_reference::get_next_unique_object(nullptr, &table, 0), 0);
  while (hv_reference::get_next_unique_object(buffer, &table, sizeof buffer) == 0) parts.push_back(buffer);
  EXPECT_EQ(parts, (std::vector<std::string>{"a.htm", "b.htm", "c.gif"}));
  // Cut to the buffer.
  char small[3] = "";
  ASSERT_EQ(hv_reference::get_next_unique_object(nullptr, &table, 0), 0);
  ASSERT_EQ(hv_reference::get_next_unique_object(small, &table, sizeof small), 0);
  EXPECT_STREQ(small, "a.");

  hv_object_s copy{};
  copy.line = 99;
  for (int index : {-1, 6, 1000}) {
    SCOPED_TRACE(index);
    copy.line = 99;
    EXPECT_EQ(hv_reference::get_object_record(index, &copy, &table), ERROR_RANGE);
    EXPECT_EQ(copy.line, 0);
    EXPECT_EQ(copy.target, nullptr);
  }
  EXPECT_EQ(hv_reference::get_object_record(5, &copy, &table), 0);
  EXPECT_STREQ(copy.target, "c.gif");
}

// A table used before it is initialised, or after it is destroyed, refuses
// strings instead of writing into no pool.
TEST(HvReferenceLife, UninitialisedTableRefuses) {
  hv_reference_s table;
  char* out = reinterpret_cast<char*>(1);
  EXPECT_EQ(hv_reference::add_string_to_pool(&table, "x", 0, &out), ERROR_CONDITION);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(hv_reference::name_space_add(&table, "n", 1, "f", 0, 0, 0), ERROR_CONDITION);
  ASSERT_EQ(hv_reference::initialize(&table), 0);
  EXPECT_EQ(hv_reference::name_space_add(&table, "n", 1, "f", 0, 0, 0), 0);
  hv_reference::destroy(&table);
  EXPECT_EQ(hv_reference::object_add(&table, "t", 1, false, "", 0, 0, 0), ERROR_CONDITION);
  EXPECT_TRUE(table.objects.empty());
}

}  // namespace

namespace {

// Names by file and name, exactly or without regard to case, and sorted by
// file then name.
TEST_F(HvReference, CompositeFindsAndSort) {
  hv_reference::name_space_add(&table, "Top", 7, "/b.htm", 0, 0, 0);
  hv_reference::name_space_add(&table, "top", 7, "/a.htm", 0, 0, 0);
  hv_reference::name_space_add(&table, "end", 7, "/a.htm", 0, 0, 0);
  struct row {
    const char* file;
    const char* name;
    int exact, equivalent;
  };
  const row rows[] = {{"/b.htm", "Top", 0, 0},          {"/B.HTM", "top", ERROR_EOD, 0},
                      {"/a.htm", "top", 1, 1},          {"/a.htm", "TOP", ERROR_EOD, 1},
                      {"/c.htm", "top", ERROR_EOD, ERROR_EOD}};
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.file) + " " + r.name);
    EXPECT_EQ(hv_reference::name_space_composite_find(&table, r.file, r.name), r.exact);
    EXPECT_EQ(hv_reference::name_space_composite_equivalent(&table, r.file, r.name), r.equivalent);
  }
  ASSERT_EQ(hv_reference::name_space_sort(&table), 0);
  std::vector<std::string> order;
  for (const hv_name_space_s& record : table.names) order.push_back(std::string(record.file) + " " + record.name);
  EXPECT_EQ(order, (std::vector<std::string>{"/a.htm end", "/a.htm top", "/b.htm Top"}));
}

// A file that only one base refers to qualifies; one that two bases share
// does not; the type class narrows the search.
TEST_F(HvReference, OnlySourceForAnObject) {
  hv_reference::object_add(&table, "/s/shared.gif", 1, false, "/private/", 0, 0, 0);
  hv_reference::object_add(&table, "/s/shared.gif#x", 1, false, "/public/", 0, 0, 0);
  hv_reference::object_add(&table, "/s/mine.htm", 1, false, "/private/", 0, 0, 0);
  hv_reference::object_add(&table, "/s/MINE.HTM#a", 1, false, "/PRIVATE/", 0, 0, 0);
  hv_reference::object_add(&table, "/s/own.gif", 1, false, "/private/", 0, 0, 0);
  EXPECT_EQ(hv_reference::object_find_by_name_only("/s/shared.gif#y", &table, 0, 0), 0);
  EXPECT_EQ(hv_reference::object_find_by_name_only("/s/shared.gif", &table, 0, 1), 1);
  EXPECT_EQ(hv_reference::object_find_by_name_only("/s/mine.htm", &table, 0, 3), ERROR_EOD);
  EXPECT_EQ(hv_reference::object_find_by_name_only("/s/mine.htm", &table, 1, 3), 3);

  const int gif_class = file_types::get_file_type_by_extension("x.gif") & 0xF000;
  struct row {
    const char* name;
    const char* base;
    int ignore_case, start, type_class;
    int result;
    const char* out;
  };
  const row rows[] = {
      {"any type: mine.htm", "/private/", 0, 0, -1, 2, "/s/mine.htm"},
      {"ignore case: mine.htm too", "/private/", 1, 0, -1, 2, "/s/mine.htm"},
      {"images only: own.gif", "/private/", 0, 0, gif_class, 4, "/s/own.gif"},
      {"from past the last", "/private/", 0, 5, -1, -1, nullptr},
      {"a base nothing has", "/none/", 0, 0, -1, -1, nullptr},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    char out[HV_TARGET_OUT_SIZE] = "";
    const int result = hv_reference::check_only_source_for_object(r.base, &table, r.ignore_case, r.start, out,
                                                                  r.type_class);
    if (r.result < 0) {
      EXPECT_EQ(result, 0);
      EXPECT_STREQ(out, "");
    } else {
      EXPECT_EQ(static_cast<uint32_t>(result), 0x81000000u | static_cast<uint32_t>(r.result));
      EXPECT_STREQ(out, r.out);
    }
  }
}

}  // namespace

namespace {

// Two workers fill the run-wide table at once (the project library may
// validate from a worker): every record keeps its own strings.
TEST(HvReferenceRunWide, TwoWorkersAddAtOnce) {
  ASSERT_EQ(hv_reference::initialize(nullptr), 0);
  const int each = 4000;
  auto work = [each](char worker) {
    for (int i = 0; i < each; ++i) {
      const std::string target = std::string(1, worker) + "/" + std::to_string(i) + std::string(40, worker);
      hv_reference::object_add(nullptr, target.c_str(), 1, false, "", i, i, 0);
    }
  };
  std::thread first(work, 'a'), second(work, 'b');
  first.join();
  second.join();
  const hv_reference_s* table = hv_reference::run_wide();
  ASSERT_EQ(table->objects.size(), static_cast<size_t>(2 * each));
  std::vector<int> seen(2 * each, 0);
  for (const hv_object_s& record : table->objects) {
    const std::string target = record.target;
    const char worker = target[0];
    ASSERT_TRUE(worker == 'a' || worker == 'b') << target;
    const int i = std::stoi(target.substr(2));
    ASSERT_EQ(target, std::string(1, worker) + "/" + std::to_string(i) + std::string(40, worker));
    EXPECT_EQ(record.line, i);
    ++seen[static_cast<size_t>((worker - 'a') * each + i)];
  }
  for (int count : seen) ASSERT_EQ(count, 1);
  hv_reference::destroy(nullptr);
}

}  // namespace
