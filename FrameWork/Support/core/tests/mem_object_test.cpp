// mem_object: construction, counted growth, headroom and forwarding.
#include "FrameWork/Support/core/mem_object.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"

TEST(MemObject, StartsStampedAndEmpty) {
  mem_object object;
  EXPECT_EQ(static_cast<mem_acd_s*>(object), &object.acd);
  // With the descriptor at offset 0, the object and its descriptor share one address.
  EXPECT_EQ(offsetof(mem_object, acd), 0u);
  EXPECT_EQ(mem::is_valid_struct(object), 1);
  EXPECT_EQ(object.is_allocated(), 0);
  mem_object* named = mem_object::new_mem_object("a_long_identifier_name", nullptr);
  ASSERT_NE(named, nullptr);
  // The name is cut to 15 characters, the same length that mem::alloc keeps.
  EXPECT_STREQ(named->acd.id_name, "a_long_identifi");
  EXPECT_STREQ(named->acd.class_name, "");
  mem_object::delete_mem_object(named);
  mem_object::delete_mem_object(nullptr);
}

TEST(MemObject, AllocKeepsFlagsAndLockSetBeforehand) {
  // The mutex is declared first so that it outlives the object holding its address.
  mutex guard;
  mem_object object;
  object.acd.flags = MEM_STAY_UNLOCKED;
  object.acd.lock = &guard;
  // Flags and lock set before the call survive it. The block therefore stays unlocked, and there
  // is no pointer until lock() is called.
  ASSERT_EQ(object.alloc(8, "obj", "test", 0), 0);
  EXPECT_EQ(object.acd.lock, &guard);
  EXPECT_EQ(object.acd.lock_count, 0);
  EXPECT_EQ(object.get_pointer(), nullptr);
  EXPECT_EQ(object.lock(), 0);
  EXPECT_NE(object.get_pointer(), nullptr);
  EXPECT_EQ(object.unlock(), 0);
}

TEST(MemObject, AutoReallocGrowsOnlyWithoutHeadroom) {
  struct {
    int used, allocated, count;
    bool grows;
  } cases[] = {{10, 12, 0, true}, {10, 13, 0, false}, {10, 20, 9, true}, {10, 20, 8, false}};
  for (auto& c : cases) {
    mem_object object;
    // Exact size keeps allocations such as 12 from being rounded up to a page, which would hide
    // the limit.
    object.acd.flags = MEM_EXACT_SIZE;
    ASSERT_EQ(object.alloc(4, "a", "t", c.allocated), 0);
    object.acd.used = c.used;
    void* address = nullptr;
    EXPECT_EQ(object.auto_realloc(&address, c.count), 0);
    EXPECT_EQ(object.acd.allocated > c.allocated, c.grows) << c.allocated << " " << c.count;
    // The address is filled in whether or not the block grew.
    EXPECT_EQ(address, object.get_pointer());
    EXPECT_EQ(object.realloc_count, 0);
  }
  mem_object exact;
  ASSERT_EQ(exact.alloc(1, "a", "t", 0), 0);
  // A negative count asks for that total: 10000 bytes, rounded up to three pages, 12288. The
  // address may be null.
  EXPECT_EQ(exact.auto_realloc(nullptr, -10000), 0);
  EXPECT_EQ(exact.acd.allocated, 12288);
}

TEST(MemObject, CountsItsGrowsAndForwards) {
  mem_object object;
  ASSERT_EQ(object.alloc(4, "c", "t", 0), 0);
  EXPECT_EQ(object.realloc(0), 0);
  EXPECT_EQ(object.realloc(0), 0);
  ASSERT_EQ(object.create_index_array(1, 0), 0);
  EXPECT_EQ(object.realloc_index_array(1, 100), 0);
  // Block grows and index grows have separate counters, and creating the index array adds to
  // neither.
  EXPECT_EQ(object.realloc_count, 2);
  EXPECT_EQ(object.index_realloc_count, 1);
  int element = -1;
  ASSERT_EQ(object.list_create_new_thread(nullptr, &element), 0);
  EXPECT_EQ(object.list_get_thread_count(-1), 2);
  EXPECT_EQ(object.heap_check(nullptr), 0);
  EXPECT_EQ(object.get_heap_status(), 0);
  EXPECT_EQ(object.dump_short_stats(), 0);
  box_counter boxes;
  EXPECT_EQ(object.swap_index(1, 1), ERROR_PARAMETER | 2);
  EXPECT_EQ(boxes.count(), 1u);
}
