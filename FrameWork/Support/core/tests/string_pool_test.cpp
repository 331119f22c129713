// The string pool object: self-check, memory set-up and growth steps, the
// room test's margins, lent, handed-over and taken memory, cloning and
// swapping, fixed texts, sizes and positions, options and the lock.
#include "FrameWork/Support/core/string_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

// Copies by length, so nulls inside the text are compared too. The size test comes first because
// asking a pool without text for a pointer returns null and puts up a box.
std::string text_of(xStringPool& pool) {
  if (!pool.get_pool_size()) return {};
  return std::string(pool.get_string_pointer(0), pool.get_pool_size());
}

// Appends single bytes until the pool has grown `grows` times, giving the
// capacity after each grow.
std::vector<int> capacities_over_grows(xStringPool& pool, int grows) {
  // The starting capacity is the first entry, so the list ends with one entry more than `grows`.
  std::vector<int> seen{pool.get_pool_allocated_size()};
  while (static_cast<int>(seen.size()) <= grows) {
    EXPECT_EQ(pool.append_string("x", 1), 0);
    // A growth shows only as a changed capacity. The appends that fit in the block leave the list
    // alone.
    if (pool.get_pool_allocated_size() != seen.back()) seen.push_back(pool.get_pool_allocated_size());
  }
  return seen;
}

}  // namespace

TEST(StringPool, NewPoolHasNoMemoryUntilTheFirstStore) {
  xStringPool pool("tester");
  EXPECT_STREQ(pool.owner, "tester");
  EXPECT_EQ(pool.get_pool_size(), 0);
  EXPECT_EQ(pool.is_pool_allocated(), 0);
  EXPECT_EQ(pool.is_data_available(), 0);
  EXPECT_EQ(pool.max_read_size, 1024);
  EXPECT_STREQ(pool.index_memory.id_name, "itm");
  EXPECT_STREQ(pool.index_memory.class_name, "xStringPool");
  EXPECT_EQ(pool.index_memory.acd_size, 384u);

  EXPECT_EQ(pool.append_string("hello"), 0);
  EXPECT_EQ(pool.is_pool_allocated(), 1);
  EXPECT_EQ(pool.get_pool_allocated_size(), 4096);
  EXPECT_EQ(pool.get_pool_size(), 5);
  EXPECT_STREQ(pool.string_memory.id_name, "tester");
  EXPECT_STREQ(pool.string_memory.class_name, "xStringPool");
  // `data` and the descriptor's pointer must name the same block. If setting up or growing the
  // memory updated only one of them, the pool would read and write somewhere other than the block
  // it owns.
  EXPECT_EQ(pool.data, pool.get_memory()->pointer);
}

TEST(StringPool, OwnerNamesAreBounded) {
  xStringPool unnamed;
  EXPECT_STREQ(unnamed.owner, "pool");
  // A long name is cut, not refused: the pool keeps 23 characters, and the descriptor cuts that
  // again to 15 once memory is set up.
  xStringPool pool("an owner name well beyond twenty-three characters");
  EXPECT_EQ(std::strlen(pool.owner), 23u);
  EXPECT_EQ(pool.init_pool(0), 0);
  EXPECT_EQ(std::strlen(pool.string_memory.id_name), 15u);  // the descriptor keeps 15
  // A null name puts back "pool", the same name a pool built without an owner gets.
  EXPECT_EQ(pool.set_owner(nullptr), 0);
  EXPECT_STREQ(pool.owner, "pool");
}

TEST(StringPool, SelfCheck) {
  xStringPool pool;
  EXPECT_EQ(pool.object_size, 1016u);
  EXPECT_STREQ(pool.object_class, "xStringPool");
  EXPECT_EQ(xStringPool::is_valid_class(&pool), 1);
  EXPECT_EQ(xStringPool::is_valid_class(nullptr), 0);
  // The check needs both the size and the class name to be right. Each is spoiled alone and then
  // put back, so a check that looked at just one of them would fail here. The last repair also
  // leaves a whole object for the destructor.
  pool.object_size = 1015;
  EXPECT_EQ(xStringPool::is_valid_class(&pool), 0);
  pool.object_size = 1016;
  pool.object_class[0] = 'y';
  EXPECT_EQ(xStringPool::is_valid_class(&pool), 0);
  pool.object_class[0] = 'x';
  EXPECT_EQ(xStringPool::is_valid_class(&pool), 1);
}

TEST(StringPool, InitialSizeChoosesCapacityAndGrowthStep) {
  struct row {
    int size;
    bool exact;
    int capacity;
    int step;
  };
  // Sizes that are not exact are rounded up to whole pages of 4096, with one page as the least:
  // 40000 becomes 40960 and 0x50001 becomes 0x51000. In the rows above a page the step is the
  // largest power of two not above the request, so 40000 gives 0x8000 and 0x50001 gives 0x40000.
  // Smaller requests get step 0, which leaves the step automatic.
  const row rows[] = {
      {0, false, 4096, 0},           {100, false, 4096, 0},
      {4096, false, 4096, 0},        {40000, false, 40960, 0x8000},
      {0x10000, false, 0x10000, 0x10000}, {0x50001, false, 0x51000, 0x40000},
      // An exact request keeps its size; the step still follows it.
      {256, true, 256, 0},           {40000, true, 40000, 0x8000},
  };
  for (const row& r : rows) {
    xStringPool pool;
    ASSERT_EQ(pool.init_pool(r.size, r.exact), 0) << r.size;
    EXPECT_EQ(pool.get_pool_allocated_size(), r.capacity) << r.size;
    EXPECT_EQ(pool.string_memory.growth_step, r.step) << r.size;
  }
}

TEST(StringPool, ExactSizePoolGrowsPastItsBlock) {
  xStringPool pool("exact");
  ASSERT_EQ(pool.init_pool(16, /*exact_size=*/true), 0);
  EXPECT_STREQ(pool.string_memory.id_name, "exact");
  // Forty characters cannot fit the 16-byte block, so the append has to enlarge it first. An exact
  // size sets the starting block, not a limit.
  const std::string text(40, 'x');
  ASSERT_EQ(pool.append_string(text.c_str()), 0);
  EXPECT_EQ(text_of(pool), text);
  // The capacity must exceed the text length, because an append leaves spare bytes behind the
  // text.
  EXPECT_GT(pool.get_pool_allocated_size(), 40);
  box_counter boxes;
  EXPECT_EQ(pool.init_pool(16, /*exact_size=*/true), ERROR_CONDITION);  // set up twice
  EXPECT_EQ(boxes.count(), 1u);
}

TEST(StringPool, SettingUpTwiceIsRefused) {
  xStringPool pool;
  ASSERT_EQ(pool.init_pool(0), 0);
  pool.append_string("kept");
  box_counter boxes;
  // A second set-up would put a new block in place of the one holding the text. It is refused with
  // one box, and the stored text is read back to show that nothing moved.
  EXPECT_EQ(pool.init_pool(0), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(text_of(pool), "kept");
}

TEST(StringPool, RoomTestKeepsTwoBytesSpare) {
  // An append of n bytes needs size + n + 2 < capacity.
  xStringPool pool;
  ASSERT_EQ(pool.append_pad(0), 0);
  std::string filler(4000, 'f');
  // 4000 + 2 is well below 4096, so this append stays in the first block and brings the size close
  // to the limit.
  ASSERT_EQ(pool.append_string(filler.c_str()), 0);
  std::string rest(93, 'r');
  ASSERT_EQ(pool.append_string(rest.c_str()), 0);  // 4000 + 93 + 2 = 4095
  EXPECT_EQ(pool.get_pool_allocated_size(), 4096);
  ASSERT_EQ(pool.append_string("x", 1), 0);  // 4093 + 1 + 2 = 4096: grows
  EXPECT_EQ(pool.get_pool_allocated_size(), 8192);
  // The size counts text alone: 4093 + 1 = 4094. The spare bytes matter to the room test but are
  // never added to the size.
  EXPECT_EQ(pool.get_pool_size(), 4094);

  // Wide text keeps four bytes spare.
  xStringPool wide;
  ASSERT_EQ(wide.init_pool(0), 0);
  // Moves the size to 4086 without supplying any text. The null says that the offset of the
  // reserved space is not wanted.
  ASSERT_EQ(wide.alloc_n_get_offset(4086, nullptr), 0);
  // The length counts wide characters, not bytes: 3 characters take 6 bytes.
  ASSERT_EQ(wide.append_string(u"abc", 3), 0);  // 4086 + 6 + 4 = 4096: grows
  EXPECT_EQ(wide.get_pool_allocated_size(), 8192);
  xStringPool narrow_margin;
  ASSERT_EQ(narrow_margin.init_pool(0), 0);
  ASSERT_EQ(narrow_margin.alloc_n_get_offset(4085, nullptr), 0);
  ASSERT_EQ(narrow_margin.append_string(u"abc", 3), 0);  // 4085 + 6 + 4 = 4095
  EXPECT_EQ(narrow_margin.get_pool_allocated_size(), 4096);
}

TEST(StringPool, AutomaticStepDoublesAfterFourGrows) {
  xStringPool pool;
  ASSERT_EQ(pool.init_pool(0), 0);
  std::vector<int> capacities = capacities_over_grows(pool, 6);
  // The automatic step starts at one page. Four grows of 4096 lead from 4096 to 20480, then the
  // step becomes 8192, giving 20480 + 8192 = 28672 and after that 36864.
  const std::vector<int> expected = {4096, 8192, 12288, 16384, 20480, 28672, 36864};
  EXPECT_EQ(capacities, expected);
}

// A pool set up at an exact size below a page (a frame's texts) doubles
// until it holds a page, then takes the layer's steps; a request past what
// doubling gives is met at once; a pool set up at a page or more, exact or
// not, keeps the steps. A frame storing a few short texts once took a whole
// page at its first growth.
TEST(StringPool, SmallExactPoolDoublesUpToAPage) {
  struct row {
    int size;
    bool exact;
    int appended;  // one text appended once the pool is full to its block
    // The first entry is the capacity before any growth. From 256, one byte asks for 256 + 1 + 256
    // = 513, which beats the doubled 512. From 513 the doubled 1026 beats 513 + 257 = 770.
    // Doubling 2052 would give 4104, so the growth stops at the page, and the page steps begin
    // there with their own count of four.
    std::vector<int> expected;
  };
  // (An append asks for its length and 256 more: what doubling gives is the
  // least a growth takes.)
  const row rows[] = {
      {256, true, 1, {256, 513, 1026, 2052, 4096, 8192, 12288, 16384, 20480, 28672}},
      {100, true, 1, {100, 357, 714, 1428, 2856, 4096, 8192}},
      {256, true, 700, {256}},  // the first growth reaches what the text needs
      {4096, true, 1, {4096, 8192, 12288}},
      {256, false, 1, {4096, 8192, 12288}},
  };
  for (const row& r : rows) {
    xStringPool pool;
    ASSERT_EQ(pool.init_pool(r.size, r.exact), 0) << r.size;
    // A row with a longer text makes a single append and is held to limits instead of a list: 700
    // bytes need at least 702, yet the block must stay below a page.
    if (r.appended > 1) {
      const std::string text(size_t(r.appended), 't');
      ASSERT_EQ(pool.append_string(text.c_str()), 0);
      EXPECT_EQ(text_of(pool), text);
      EXPECT_GE(pool.get_pool_allocated_size(), r.appended + 2) << r.size;
      EXPECT_LT(pool.get_pool_allocated_size(), MEM_PAGE) << r.size;
      continue;
    }
    // The row's own list decides how many grows to run: ten capacities mean nine grows.
    EXPECT_EQ(capacities_over_grows(pool, int(r.expected.size()) - 1), r.expected) << r.size << " " << r.exact;
    // Each growth may move the block, so the whole text is compared at the end to show that every
    // byte came along.
    EXPECT_EQ(text_of(pool), std::string(size_t(pool.get_pool_size()), 'x'));
  }
}

TEST(StringPool, LargeAppendGrowsByItsOwnSize) {
  xStringPool pool;
  // Sets up the ordinary 4096 block first, so that the next append tests a growth and not the
  // first set-up.
  pool.append_string("a");
  std::string big(10000, 'b');
  ASSERT_EQ(pool.append_string(big.c_str()), 0);
  // 4096 + 10000 + 256, rounded up to whole pages.
  EXPECT_EQ(pool.get_pool_allocated_size(), 16384);
  EXPECT_EQ(pool.get_pool_size(), 10001);
}

TEST(StringPool, PoolReallocRaisesTheStep) {
  xStringPool pool;
  EXPECT_EQ(pool.pool_realloc(10), 0);  // sets up memory
  EXPECT_EQ(pool.get_pool_allocated_size(), 4096);
  // Answers 1 when a growth is needed, by the same margin as an append: 0 + 4094 + 2 reaches 4096,
  // while 0 + 4093 + 2 = 4095 still fits.
  EXPECT_EQ(pool.test_pool_realloc(4094), 1);
  EXPECT_EQ(pool.test_pool_realloc(4093), 0);
  EXPECT_EQ(pool.pool_realloc(0x10000), 0);
  // A request larger than the present step raises the step for later grows as well. The block
  // itself gains 0x11000, one page more than was asked for.
  EXPECT_EQ(pool.string_memory.growth_step, 0x10000);
  EXPECT_EQ(pool.get_pool_allocated_size(), 4096 + 0x11000);
  EXPECT_EQ(pool.pool_realloc(-1), ERROR_PARAMETER);
}

TEST(StringPool, GetStringPointerBounds) {
  box_counter boxes;
  xStringPool pool;
  EXPECT_EQ(pool.get_string_pointer(0), nullptr);  // no text: step 1
  EXPECT_EQ(boxes.count(), 1u);
  pool.append_string("abc");
  EXPECT_EQ(pool.get_string_pointer(100), pool.data + 100);  // between size and capacity
  // An offset equal to the capacity is still accepted, although it points just past the block's
  // last byte. The limit is the capacity, not the text size, so a caller cannot take a non-null
  // pointer as proof of text there.
  EXPECT_EQ(pool.get_string_pointer(4096), pool.data + 4096);
  EXPECT_EQ(pool.get_string_pointer(4097), nullptr);
  EXPECT_EQ(pool.get_string_pointer(-1), nullptr);
  EXPECT_EQ(pool.get_string_pointer(0xFFFFFFFFu), nullptr);
  // One box from the empty pool and one for each of the three refused offsets make 4. The accepted
  // offsets add none.
  EXPECT_EQ(boxes.count(), 4u);
}

TEST(StringPool, LentMemoryStaysTheLenders) {
  mem_acd_s acd{};
  ASSERT_EQ(mem::alloc(&acd, 1, "lent", "test", 0, 0), 0);
  std::memcpy(acd.pointer, "xyz", 4);
  // The pool takes its text size from `used`. The copy brought 4 bytes including the null, but the
  // text is 3 long, so an append starts on the null.
  acd.used = 3;
  {
    // The inner scope makes the pool's destructor run before the lender's descriptor is examined,
    // so both ways of ending the loan are covered.
    xStringPool pool;
    ASSERT_EQ(pool.set_memory(&acd), 0);
    EXPECT_EQ(pool.pool_flags & xStringPool::POOL_BORROWED, xStringPool::POOL_BORROWED);
    EXPECT_EQ(text_of(pool), "xyz");
    ASSERT_EQ(pool.append_string("!"), 0);
    EXPECT_EQ(pool.is_pool_allocated(), 0);  // its own descriptor is untouched
    EXPECT_EQ(pool.destroy_pool(), 0);      // leaves lent memory alone
  }
  // The append went through the lender's descriptor, raising `used` from 3 to 4. The lender
  // therefore sees the longer text and still has the block to release.
  EXPECT_EQ(acd.used, 4);
  EXPECT_EQ(std::string(static_cast<char*>(acd.pointer)), "xyz!");
  mem::release(&acd);

  box_counter boxes;
  xStringPool owning;
  owning.append_string("own");
  mem_acd_s other{};
  // A pool that owns a block cannot borrow another, as its own text would be lost from view. The
  // refusal leaves that text readable.
  EXPECT_EQ(owning.set_memory(&other), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(text_of(owning), "own");
}

TEST(StringPool, LentDescriptorReleasedByItsLenderIsNotWritten) {
  mem_acd_s acd{};
  ASSERT_EQ(mem::alloc(&acd, 1, "lent", "test", 0, 0), 0);
  xStringPool pool;
  // With silence on, the failed append below gives ERROR_OVERFLOW without a box. A pool that is
  // not silent reports such a failure differently, as the fixed text test shows.
  pool.set_silent_memory_errors();
  ASSERT_EQ(pool.set_memory(&acd), 0);
  // Only the block goes; the descriptor itself stays in scope. The pool was set up while the block
  // existed, so it has to notice the loss at the append and leave its size at 0.
  mem::release(&acd);
  EXPECT_EQ(pool.append_string("late"), ERROR_OVERFLOW);
  EXPECT_EQ(pool.get_pool_size(), 0);
}

TEST(StringPool, GivenMemoryBecomesThePools) {
  mem_acd_s acd{};
  ASSERT_EQ(mem::alloc(&acd, 1, "given", "test", 0, 0), 0);
  std::memcpy(acd.pointer, "gift", 5);
  acd.used = 4;
  xStringPool pool;
  ASSERT_EQ(pool.give_memory(&acd), 0);
  // Clearing the caller's handle keeps a single owner. If both sides held the block, both would
  // release it.
  EXPECT_EQ(acd.handle, nullptr);  // the caller no longer holds the block
  EXPECT_EQ(pool.is_pool_allocated(), 1);
  EXPECT_EQ(pool.pool_flags & xStringPool::POOL_BORROWED, 0u);
  EXPECT_EQ(text_of(pool), "gift");

  box_counter boxes;
  mem_acd_s second{};
  ASSERT_EQ(mem::alloc(&second, 1, "second", "test", 0, 0), 0);
  // The pool already has memory, so the second block is refused and stays with the caller, who
  // must release it.
  EXPECT_EQ(pool.give_memory(&second), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
  mem::release(&second);
}  // the destructor frees the given block

TEST(StringPool, GetMemoryGivesASecondView) {
  xStringPool pool;
  mem_acd_s view{};
  box_counter boxes;
  EXPECT_EQ(pool.get_memory(&view), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
  pool.set_silent_memory_errors();
  // Silence takes away the box but not the result code, so callers still have to look at the
  // return value.
  EXPECT_EQ(pool.get_memory(&view), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(pool.get_memory(nullptr), ERROR_PARAMETER);

  pool.append_string("seen");
  ASSERT_EQ(pool.get_memory(&view), 0);
  // The view points at the pool's own block, not at a copy, so a write through either one shows in
  // both. Its `used` is the text length without the terminator.
  EXPECT_EQ(view.pointer, pool.data);
  EXPECT_EQ(view.used, 4);
  EXPECT_EQ(pool.get_memory(), &pool.string_memory);
}

TEST(StringPool, TakenMemoryOutlivesThePool) {
  mem_acd_s taken{};
  {
    xStringPool pool;
    box_counter boxes;
    // A pool that has stored nothing has no block to hand over, and says so with a box.
    EXPECT_EQ(pool.take_ownership_of_memory(&taken), ERROR_CONDITION);
    EXPECT_EQ(boxes.count(), 1u);
    pool.append_string("mine now");
    ASSERT_EQ(pool.take_ownership_of_memory(&taken), 0);
    EXPECT_EQ(pool.is_pool_allocated(), 0);
    // The pool's own descriptor is now empty and it works through the caller's instead, like a
    // borrower. `taken` must therefore outlive the pool, which is why it is declared outside the
    // scope.
    EXPECT_EQ(pool.get_memory(), &taken);
    ASSERT_EQ(pool.append_string(" and more"), 0);  // still works on the block
    pool.destroy_pool();
  }
  ASSERT_TRUE(mem::is_allocated(&taken));
  // `used` kept pace with the append made after the hand-over: 8 + 9 = 17 bytes. The block
  // survived both the explicit destroy and the destructor.
  EXPECT_EQ(std::string(static_cast<char*>(taken.pointer), taken.used), "mine now and more");
  mem::release(&taken);
}

TEST(StringPool, CloneMakesAnIndependentCopy) {
  xStringPool source;
  // Each stored text ends with its own null, so reading offset 0 gives just "one". The comparison
  // by size below covers the second text as well.
  source.put_string("one");
  source.put_string("two");
  xStringPool copy;
  ASSERT_EQ(copy.clone_from(&source), 0);
  EXPECT_EQ(text_of(copy), text_of(source));
  // Overwriting the copy in place would change the source too if they shared a block.
  copy.write_string(0, "ONE");
  EXPECT_EQ(std::string(source.get_string_pointer(0)), "one");

  box_counter boxes;
  EXPECT_EQ(copy.clone_from(&source), ERROR_CONDITION);  // already has text
  xStringPool empty;
  xStringPool target;
  // An empty source counts as a misuse with a box, not as an empty copy. The target is fresh here,
  // so the source alone causes the refusal.
  EXPECT_EQ(target.clone_from(&empty), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(target.clone_from(nullptr), ERROR_PARAMETER);
}

TEST(StringPool, SwapExchangesMemoriesAndOptions) {
  xStringPool first("first");
  xStringPool second("second");
  first.append_string("alpha");
  first.set_new_lines_flag(1);
  // Differing values are set by hand to tell the two kinds of member apart: the column goes along
  // with the swapped memory, while the line and the owner name stay with their object.
  first.write_column = 7;
  second.append_string("beta");
  second.write_line = 3;
  ASSERT_EQ(first.swap_pool(&second), 0);
  EXPECT_EQ(text_of(first), "beta");
  EXPECT_EQ(text_of(second), "alpha");
  EXPECT_EQ(second.get_new_lines_flag(), 1);
  EXPECT_EQ(first.get_new_lines_flag(), 0);
  EXPECT_EQ(second.write_column, 7);
  EXPECT_EQ(second.write_line, 3);  // stays with its pool
  EXPECT_STREQ(first.owner, "first");

  box_counter boxes;
  xStringPool empty;
  // Both pools must hold memory. The empty one is tried on either side of the call, and a refusal
  // must change neither of them.
  EXPECT_EQ(empty.swap_pool(&first), ERROR_CONDITION);
  EXPECT_EQ(first.swap_pool(&empty), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(text_of(first), "beta");
  EXPECT_EQ(empty.get_pool_size(), 0);
}

TEST(StringPool, SwapRefusesLentMemory) {
  mem_acd_s acd{};
  ASSERT_EQ(mem::alloc(&acd, 1, "lent", "test", 0, 0), 0);
  xStringPool lent;
  lent.set_memory(&acd);
  xStringPool own;
  own.append_string("own");
  box_counter boxes;
  // The loan is looked for on both sides. A swap would otherwise pass the lender's block to a pool
  // that takes it for its own and frees it.
  EXPECT_EQ(lent.swap_pool(&own), ERROR_CONDITION);
  EXPECT_EQ(own.swap_pool(&lent), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(text_of(own), "own");
  mem::release(&acd);
}

TEST(StringPool, FixedTextNeverGrows) {
  char buffer[16] = "fixed";
  for (bool silent : {true, false}) {
    xStringPool pool;
    if (silent) pool.set_silent_memory_errors();
    // With -1 for both, the length is measured up to the null and the capacity is set equal to it.
    // The rest of the 16-byte buffer is not offered to the pool, so an append finds no room.
    ASSERT_EQ(pool.set_pool_pointer(buffer, -1, -1), 0);
    EXPECT_EQ(pool.get_pool_size(), 5);
    EXPECT_EQ(pool.get_pool_allocated_size(), 5);
    box_counter boxes;
    // The same failure has two codes: a silent pool returns ERROR_OVERFLOW with no box, another
    // returns ERROR_CONDITION with one.
    EXPECT_EQ(pool.append_string("more"), silent ? ERROR_OVERFLOW : ERROR_CONDITION);
    EXPECT_EQ(boxes.count(), silent ? 0u : 1u);
    EXPECT_STREQ(buffer, "fixed");
    EXPECT_EQ(pool.get_pool_size(), 5);
    // A refused append must not move the write position, or later columns would count text that
    // was never stored.
    EXPECT_EQ(pool.write_column, 0);
    EXPECT_EQ(pool.pool_realloc(5), 0);  // within the capacity
  }
  EXPECT_EQ(xStringPool().set_pool_pointer(nullptr, 0, 0), ERROR_PARAMETER);
}

TEST(StringPool, FixedTextWithSpareCapacityTakesAppends) {
  char buffer[16] = "ab";
  xStringPool pool;
  // Giving the real capacity lets appends write into the caller's buffer: 2 + 2 + 2 is below 16.
  // The pool allocates nothing, so the buffer has to outlive it.
  ASSERT_EQ(pool.set_pool_pointer(buffer, 2, sizeof buffer), 0);
  EXPECT_EQ(pool.append_string("cd"), 0);
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(pool.is_pool_allocated(), 0);
}

TEST(StringPool, SizesAndPositions) {
  xStringPool pool;
  EXPECT_EQ(pool.set_last_position(10), 0);  // sets up memory first
  EXPECT_EQ(pool.get_last_position(), 10);
  // A position equal to the capacity is already out of range. The refused values leave the earlier
  // position of 10 in force.
  EXPECT_EQ(pool.set_last_position(4096), ERROR_RANGE);
  EXPECT_EQ(pool.set_last_position(-1), ERROR_RANGE);
  EXPECT_EQ(pool.get_last_position(), 10);
  // This is the plain difference, 4096 - 10, without the spare bytes an append keeps. An append of
  // this many bytes would make the block grow.
  EXPECT_EQ(pool.get_remaining_pool_space(), 4086);

  // Without the reset the next text would start at position 10 and not at 0.
  pool.reset();
  pool.append_string("abcdef");
  // Truncating is bounded by the text size, not the capacity: 7 is past the 6 stored bytes, while
  // 6 is allowed and changes nothing but the closing null.
  EXPECT_EQ(pool.set_last_position_and_truncate(7), ERROR_SOFT);
  EXPECT_EQ(pool.set_last_position_and_truncate(6), 0);
  EXPECT_EQ(pool.data[6], 0);
  EXPECT_EQ(pool.set_last_position_and_truncate(3), 0);
  EXPECT_STREQ(pool.data, "abc");

  int next = -1;
  EXPECT_EQ(pool.get_next_offset(&next), 0);
  EXPECT_EQ(next, 3);
  EXPECT_EQ(pool.get_next_offset(nullptr), ERROR_PARAMETER);
  EXPECT_EQ(pool.set_next_offset(4097), ERROR_RANGE);
  EXPECT_EQ(pool.set_next_offset(1), 0);
  EXPECT_EQ(pool.get_pool_size(), 1);

  box_counter boxes;
  xStringPool empty;
  // Unlike set_last_position, this call does not set up memory for a bare pool; it fails with a
  // box.
  EXPECT_EQ(empty.set_next_offset(0), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
  next = -1;
  empty.get_next_offset(&next);
  EXPECT_EQ(next, 0);
}

TEST(StringPool, ResetEmptiesButKeepsMemory) {
  xStringPool pool;
  pool.track_xy_write_position();
  pool.append_string("text\r");
  pool.read_position = 3;
  pool.item_title = 2;
  // The handle is compared after the reset to show that the same block is kept, not released and
  // allocated anew.
  void* block = pool.string_memory.handle;
  ASSERT_EQ(pool.reset(), 0);
  EXPECT_EQ(pool.get_pool_size(), 0);
  EXPECT_EQ(pool.data[0], 0);
  EXPECT_EQ(pool.string_memory.handle, block);
  EXPECT_EQ(pool.write_column, 0);
  EXPECT_EQ(pool.read_position, 0);
  EXPECT_EQ(pool.item_title, 0);

  xStringPool fresh;
  EXPECT_EQ(fresh.reset(), 0);  // sets up memory
  EXPECT_EQ(fresh.is_pool_allocated(), 1);
}

TEST(StringPool, DestroyedPoolStartsAgain) {
  xStringPool pool;
  pool.append_string("old");
  // Destroying is not final: the pool returns to its unallocated state, and the next append sets
  // up memory again.
  EXPECT_EQ(pool.destroy_pool(), 0);
  EXPECT_EQ(pool.is_pool_allocated(), 0);
  EXPECT_EQ(pool.get_pool_size(), 0);
  EXPECT_EQ(pool.append_string("new"), 0);
  EXPECT_EQ(text_of(pool), "new");
}

TEST(StringPool, Options) {
  xStringPool pool;
  // An unknown mode such as 7 is not an error: the call returns 0 but the mode reads back as 0.
  const std::pair<int, int> modes[] = {{1, 1}, {2, 2}, {0, 0}, {7, 0}};
  for (auto [mode, read_back] : modes) {
    EXPECT_EQ(pool.set_new_lines_flag(mode), 0);
    EXPECT_EQ(pool.get_new_lines_flag(), read_back) << mode;
  }

  box_counter boxes;
  // Tab sizes from 1 to 128 turn translation on and 0 turns it off. Values outside that range are
  // refused with a box and leave the flag as it was.
  EXPECT_EQ(pool.set_tab_translation(129), ERROR_PARAMETER);
  EXPECT_EQ(pool.set_tab_translation(-1), ERROR_PARAMETER);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(pool.pool_flags & xStringPool::POOL_TAB_TRANSLATION, 0u);
  EXPECT_EQ(pool.set_tab_translation(128), 0);
  EXPECT_EQ(pool.tab_size, 128);
  EXPECT_NE(pool.pool_flags & xStringPool::POOL_TAB_TRANSLATION, 0u);
  EXPECT_EQ(pool.set_tab_translation(0), 0);
  EXPECT_EQ(pool.pool_flags & xStringPool::POOL_TAB_TRANSLATION, 0u);

  pool.set_silent_memory_errors();
  EXPECT_NE(pool.pool_flags & xStringPool::POOL_SILENT, 0u);
  // The descriptor is marked although no block exists yet. The test after this one shows that the
  // mark survives the allocation.
  EXPECT_NE(pool.string_memory.flags & MEM_SILENT, 0);
}

TEST(StringPool, SilentPoolAllocatesSilentMemory) {
  xStringPool pool;
  pool.set_silent_memory_errors();
  pool.append_string("x");
  EXPECT_NE(pool.string_memory.flags & MEM_SILENT, 0);
}

TEST(StringPool, LockExcludesOtherThreads) {
  xStringPool pool;
  EXPECT_EQ(pool.mutex_lock(0), 0);
  EXPECT_EQ(pool.mutex_lock(1), 0);  // re-entrant for the holder
  int elsewhere = 0;
  // The attempt needs a second thread, since the holder itself would get in again. It must return
  // at once: waiting would hang the join, because the holder is the thread doing the joining. The
  // join also makes `elsewhere` ready to read.
  std::thread([&] { elsewhere = pool.mutex_lock(1); }).join();
  EXPECT_EQ(elsewhere, ERROR_SOFT);
  // Two locks were taken, so two unlocks are needed before another thread can get in.
  pool.mutex_unlock();
  pool.mutex_unlock();
  std::thread([&] {
    elsewhere = pool.mutex_lock(1);
    // The thread that got the lock gives it back before it ends; after a refusal there is nothing
    // to unlock.
    if (elsewhere == 0) pool.mutex_unlock();
  }).join();
  EXPECT_EQ(elsewhere, 0);
}

TEST(StringPool, ConcurrentAppendsAllLand) {
  xStringPool pool;
  constexpr int per_thread = 2000;
  std::vector<std::thread> threads;
  for (char letter : {'a', 'b', 'c', 'd'})
    threads.emplace_back([&pool, letter] {
      char text[2] = {letter, 0};
      for (int i = 0; i < per_thread; ++i) pool.append_string(text, 1);
    });
  for (auto& t : threads) t.join();
  std::string text = text_of(pool);
  // The 8000 bytes do not fit the first 4096 block, so a growth happens while the threads compete.
  // A lost append shows in the total, an overwritten one in the counts for each letter.
  ASSERT_EQ(text.size(), 4u * per_thread);
  for (char letter : {'a', 'b', 'c', 'd'})
    EXPECT_EQ(std::count(text.begin(), text.end(), letter), per_thread);
}
