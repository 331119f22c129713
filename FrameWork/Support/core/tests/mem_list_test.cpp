// Threaded lists on a memory descriptor: building threads, the cursor,
// deletes, whole-thread operations and damaged links.
#include <gtest/gtest.h>

#include <vector>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

// A descriptor of int elements; threads are built from values.
class ListTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the framework skip the test body, so no test walks a descriptor
  // that was not allocated.
  void SetUp() override { ASSERT_EQ(mem::alloc(&acd, sizeof(int), "lst", "test", 0, 0), 0); }
  void TearDown() override { mem::release(&acd); }

  // A new thread holding the values in order; the cursor stays at its end.
  std::vector<int> build(std::vector<int> values) {
    // The list must not be empty, because the address of values[0] is taken unchecked. The result
    // runs parallel to the input: entry n is the element number that holds values[n]. The checks
    // are EXPECT because an ASSERT cannot be used in a function that returns a value.
    std::vector<int> elements;
    int element = -1;
    EXPECT_EQ(mem::list_create_new_thread(&acd, &values[0], &element), 0);
    elements.push_back(element);
    for (size_t n = 1; n < values.size(); n++) {
      // An ordinal far beyond the end appends, so the values keep their order in the thread.
      EXPECT_EQ(mem::list_insert_item(&acd, &values[n], 0x7FFFFFFF, &element), 0);
      elements.push_back(element);
    }
    return elements;
  }

  // The values of the current thread from its first element.
  std::vector<int> values() {
    // The walk moves the cursor, so a test that cares about the position reads it before calling
    // this. An empty result means that there was no first element to go to.
    std::vector<int> out;
    int value = 0;
    // The cast to void* selects the overload that copies the element's value. With a plain int*
    // the call would return the element number instead.
    if (mem::list_first_item(&acd, static_cast<void*>(&value)) != 0) return out;
    // The limit of 10000 values ends the walk even if the links form a loop.
    do out.push_back(value);
    while (mem::list_next_item(&acd, static_cast<void*>(&value)) == 0 && out.size() < 10000);
    return out;
  }

  // Both numbers start at -2, so an output the call left alone cannot be mistaken for the pair
  // (-1, -1), which stands for no current element.
  std::pair<int, int> position() {
    int element = -2, ordinal = -2;
    mem::list_get_index(&acd, &element, &ordinal);
    return {element, ordinal};
  }

  // The block's address is read anew on each call, because growth can move the block.
  int value_of(int element) { return static_cast<int*>(acd.pointer)[element]; }

  mem_acd_s acd{};
};

TEST_F(ListTest, AppendsAndWalks) {
  auto e = build({'a', 'b', 'c'});
  int element = -1;
  EXPECT_EQ(mem::list_first_item(&acd, &element), 0);
  EXPECT_EQ(element, e[0]);
  EXPECT_EQ(mem::list_next_item(&acd, &element), 0);
  EXPECT_EQ(element, e[1]);
  EXPECT_EQ(mem::list_next_item(&acd, &element), 0);
  EXPECT_EQ(element, e[2]);
  // Running off the end leaves the cursor on the last element. The step back that follows
  // therefore lands on b at ordinal 1; had the cursor moved past the end, it would land on c.
  EXPECT_EQ(mem::list_next_item(&acd, &element), ERROR_EOD);
  EXPECT_EQ(acd.list_tail, e[2]);
  EXPECT_EQ(mem::list_previous_item(&acd, &element), 0);
  EXPECT_EQ(position(), std::make_pair(e[1], 1));
}

TEST_F(ListTest, InsertsBeforeTheCurrentElement) {
  auto e = build({'a', 'b', 'c'});
  ASSERT_EQ(mem::list_set_index(&acd, e[1]), 0);
  EXPECT_EQ(position(), std::make_pair(e[1], 1));
  int d = 'd', element = -1;
  // Ordinal -1 means the current element. The cursor is on b at ordinal 1, so d takes ordinal 1, b
  // moves to 2, and the new element becomes current.
  ASSERT_EQ(mem::list_insert_item(&acd, &d, -1, &element), 0);
  EXPECT_EQ(position(), std::make_pair(element, 1));
  EXPECT_EQ(values(), (std::vector<int>{'a', 'd', 'b', 'c'}));
  int z = 'z';
  // Inserting at ordinal 0 must also move list_head, or walks from the first element would miss z.
  ASSERT_EQ(mem::list_insert_item(&acd, &z, 0, &element), 0);
  EXPECT_EQ(acd.list_head, element);
  EXPECT_EQ(values(), (std::vector<int>{'z', 'a', 'd', 'b', 'c'}));
}

TEST_F(ListTest, FindsByOrdinal) {
  auto e = build({'a', 'b', 'c', 'd'});
  // The order of the cases matters, as each search starts where the one before left the cursor:
  // from the end back to 2, to the head, to the tail, back to 1. Ordinal 9 is past the end and
  // gives ERROR_EOD, yet it still leaves the cursor on the last element, d at ordinal 3, and
  // returns that element.
  struct {
    int ordinal, result, element, ordinal_after;
  } cases[] = {{2, 0, e[2], 2}, {0, 0, e[0], 0}, {3, 0, e[3], 3}, {1, 0, e[1], 1}, {9, ERROR_EOD, e[3], 3}};
  for (auto& c : cases) {
    int element = -5;
    EXPECT_EQ(mem::list_find_item(&acd, c.ordinal, &element), c.result) << c.ordinal;
    EXPECT_EQ(element, c.element) << c.ordinal;
    EXPECT_EQ(position().second, c.ordinal_after) << c.ordinal;
  }
  int value = 0;
  EXPECT_EQ(mem::list_find_item(&acd, 1, static_cast<void*>(&value)), 0);
  EXPECT_EQ(value, 'b');
}

TEST_F(ListTest, DeletesKeepTheCursorSensible) {
  auto e = build({'a', 'b', 'c'});
  int current = -5;
  // Deleting the tail has no successor to move to, so the cursor falls back to b and list_tail
  // follows it.
  ASSERT_EQ(mem::list_delete_item(&acd, 2, &current), 0);
  EXPECT_EQ(current, e[1]);
  EXPECT_EQ(position(), std::make_pair(e[1], 1));
  EXPECT_EQ(acd.list_tail, e[1]);
  ASSERT_EQ(mem::list_delete_item(&acd, 0, &current), 0);  // the successor takes the head's place
  EXPECT_EQ(current, e[1]);
  EXPECT_EQ(position(), std::make_pair(e[1], 0));
  EXPECT_EQ(acd.list_head, e[1]);
  // This takes out the last remaining element through the cursor. With nothing left, both the
  // element and the ordinal become -1.
  ASSERT_EQ(mem::list_delete_item(&acd, -1, &current), 0);
  EXPECT_EQ(current, -1);
  EXPECT_EQ(position(), std::make_pair(-1, -1));
  // A deleted element goes to the free slots, from which later inserts can take it again.
  EXPECT_EQ(mem::is_in_slot_table(&acd, e[2]), 1);
  EXPECT_EQ(value_of(e[2]), 0);  // freed elements are zero-filled
  EXPECT_EQ(mem::list_is_empty(&acd), 1);
  box_counter boxes;
  // With no current element, ordinal -1 names nothing. That is reported as a bad parameter with
  // one box, not as the end of the data.
  EXPECT_EQ(mem::list_delete_item(&acd, -1, &current), ERROR_PARAMETER | 1);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(ListTest, LastItemAfterSetIndexOnTheLast) {
  auto e = build({'a', 'b', 'c'});
  // Setting the index by element number has to work out the ordinal too: c is the third element,
  // so 2. Going to the last item from there must not count it twice.
  ASSERT_EQ(mem::list_set_index(&acd, e[2]), 0);
  int element = -1;
  EXPECT_EQ(mem::list_last_item(&acd, &element), 0);
  EXPECT_EQ(element, e[2]);
  EXPECT_EQ(position(), std::make_pair(e[2], 2));
}

TEST_F(ListTest, WholeThreadOperations) {
  auto one = build({'x'});
  // The thread count is one more than the number of elements: 2 for a single value, 4 for three.
  // The index array call below returns the plain number, 3.
  EXPECT_EQ(mem::list_get_thread_count(&acd, one[0]), 2);
  auto three = build({'a', 'b', 'c'});
  ASSERT_EQ(mem::list_set_index(&acd, three[1]), 0);
  // Element -1 selects the thread the cursor is in.
  EXPECT_EQ(mem::list_get_thread_count(&acd, -1), 4);
  EXPECT_EQ(position(), std::make_pair(three[1], 1));  // the cursor is kept
  int elements[3] = {};
  // The call may name an element from the middle or end of the thread; the array is still filled
  // from the head on. Room for two entries is too little for three elements and gives
  // ERROR_OVERFLOW.
  EXPECT_EQ(mem::list_get_thread_index_array(&acd, elements, three[2], 3), 3);
  EXPECT_EQ(std::vector<int>(elements, elements + 3), three);
  EXPECT_EQ(mem::list_get_thread_index_array(&acd, elements, three[2], 2), ERROR_OVERFLOW);
  // Records are counted over both threads: one for x and three for a, b and c.
  EXPECT_EQ(mem::list_get_record_count(&acd), 4);
  // The cursor was in the deleted thread, so it ends up nowhere. The list as a whole is not empty,
  // because x is still there.
  ASSERT_EQ(mem::list_delete_thread(&acd, three[2]), 0);
  EXPECT_EQ(mem::list_get_record_count(&acd), 1);
  EXPECT_EQ(position(), std::make_pair(-1, -1));
  EXPECT_EQ(mem::list_is_empty(&acd), 0);
  // The other thread is untouched and its elements come back from the slots.
  ASSERT_EQ(mem::list_set_index(&acd, one[0]), 0);
  EXPECT_EQ(values(), (std::vector<int>{'x'}));
  int reused = -1;
  // A null value is accepted for a new thread. The test does not fix which of the three freed
  // elements is handed out, only that it is one of them.
  ASSERT_EQ(mem::list_create_new_thread(&acd, nullptr, &reused), 0);
  EXPECT_TRUE(reused == three[0] || reused == three[1] || reused == three[2]);
}

TEST_F(ListTest, RefusesMisuse) {
  box_counter boxes;
  int element = 0;
  EXPECT_EQ(mem::list_first_item(&acd, &element), ERROR_EOD);  // no records yet
  EXPECT_EQ(mem::list_get_index(&acd, &element, nullptr), ERROR_CONDITION);
  build({'a'});
  // Only one element is in use at this point, so element 5 belongs to no thread.
  EXPECT_EQ(mem::list_set_index(&acd, 5), ERROR_CONDITION);
  EXPECT_EQ(mem::list_delete_thread(&acd, 99), ERROR_PARAMETER | 1);
  EXPECT_EQ(mem::list_find_item(&acd, 0, static_cast<void*>(nullptr)), ERROR_PARAMETER | 2);
  // Without a position there is nothing to step from, and an insert at ordinal 3 cannot find its
  // place either; both answer ERROR_EOD.
  mem::list_reset_positioning(&acd);
  EXPECT_EQ(mem::list_next_item(&acd, &element), ERROR_EOD);
  EXPECT_EQ(mem::list_insert_item(&acd, 3, &element), ERROR_EOD);
  // Four calls above answer with something other than ERROR_EOD, which matches the four boxes.
  // Reaching the end is an ordinary answer and shows none.
  EXPECT_EQ(boxes.count(), 4u);
}

TEST_F(ListTest, DamagedLinksEndWalksWithoutLooping) {
  auto e = build({'a', 'b', 'c'});
  auto* records = static_cast<mem_list_record_s*>(acd.list_records);
  // The links now run a, b, c, a in both directions, so a walk that waits for an end would not
  // stop.
  records[e[2]].next = e[0];  // a loop
  records[e[0]].previous = e[2];
  box_counter boxes;
  mem::list_reset_positioning(&acd);
  EXPECT_EQ(mem::list_set_index(&acd, e[1]), ERROR_CONDITION);
  // The cursor is written directly, because list_set_index has just refused to place it in the
  // damaged thread.
  acd.list_current = e[0];
  acd.list_ordinal = 0;
  int element;
  EXPECT_EQ(mem::list_last_item(&acd, &element), ERROR_CONDITION);
  records[e[1]].next = 5000;  // beyond the elements
  acd.list_current = e[1];
  EXPECT_EQ(mem::list_next_item(&acd, &element), ERROR_CONDITION);
  // The three refused calls account for at least three boxes; the exact number is left open.
  EXPECT_GE(boxes.count(), 3u);
}

TEST_F(ListTest, ThreadsSurviveGrowthOfTheBlock) {
  // A page holds 1024 elements of four bytes, so 3000 values force the block to grow while the
  // thread is being built.
  std::vector<int> values_in(3000);
  for (int n = 0; n < 3000; n++) values_in[size_t(n)] = n;
  build(values_in);
  // The link records must cover as many elements as the block does. If they lagged behind, the
  // links of the newest elements would lie outside their array.
  EXPECT_GE(acd.list_capacity, acd.allocated);
  EXPECT_EQ(values(), values_in);
  EXPECT_EQ(mem::list_get_thread_count(&acd, -1), 3001);
}

}  // namespace
