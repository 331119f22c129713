// Memory descriptors: allocation sizes, growth steps, locks, release,
// reset, clone, free slots, index arrays and out-of-memory reports.
#include "FrameWork/Support/core/mem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/global_memory.h"
#include "Platform/user_interface.h"
#include "Platform/win_error.h"

namespace {

// A descriptor that is released when the test ends.
struct held_acd {
  mem_acd_s acd{};
  // Releasing a descriptor that was not allocated is accepted, so a test may hold one that it
  // fills late or leaves empty.
  ~held_acd() {
    box_counter quiet;
    mem::release(&acd);
  }
  // The arrow reaches the descriptor's fields, while get() gives the address that the mem
  // functions take.
  mem_acd_s* operator->() { return &acd; }
  mem_acd_s* get() { return &acd; }
};

bool all_zero(const void* data, size_t size) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  for (size_t n = 0; n < size; n++)
    if (bytes[n]) return false;
  return true;
}

// Gives a descriptor `count` elements in use, each set to its number.
void fill_elements(mem_acd_s* acd, int count) {
  // On a new descriptor without free slots the numbers come out as 0, 1, 2 and so on, which is
  // what lets the tests compute the contents afterwards. Only the first byte of an element is
  // written, and it wraps: element 256 holds 0.
  for (int n = 0; n < count; n++) {
    int element = -1;
    ASSERT_EQ(mem::get_slot(acd, &element), 0);
    // The block's address is read again for each element, because get_slot can grow the block and
    // move it.
    static_cast<char*>(acd->pointer)[size_t(element) * size_t(acd->element_size)] = static_cast<char>(element);
  }
}

}  // namespace

TEST(MemAlloc, ChoosesWholePagesOfElements) {
  struct {
    int element_size, count, allocated, growth_step, bytes;
  } cases[] = {
      {1, 0, 4096, 0, 4096},     {3, 0, 1365, 0, 4096},      {16, 0, 256, 0, 4096},
      {5000, 0, 2, 2, 12288},    {4096, 0, 2, 2, 8192},      {8, 1000, 1024, 0, 8192},
  };
  for (auto& c : cases) {
    // Declared inside the loop, so one case's block is released before the next case allocates.
    held_acd acd;
    ASSERT_EQ(mem::alloc(acd.get(), c.element_size, "a", "b", c.count, 0), 0) << c.element_size;
    EXPECT_EQ(acd->allocated, c.allocated) << c.element_size;
    EXPECT_EQ(acd->growth_step, c.growth_step) << c.element_size;
    EXPECT_EQ(mem::global_size(acd->handle), c.bytes) << c.element_size;
    EXPECT_EQ(acd->lock_count, 1);
    EXPECT_NE(acd->pointer, nullptr);
    // The whole block is checked, including the bytes left over after the last full element.
    EXPECT_TRUE(all_zero(acd->pointer, size_t(c.bytes)));
  }
}

TEST(MemAlloc, StampsAndCutsNames) {
  held_acd acd;
  ASSERT_EQ(mem::alloc(acd.get(), 4, "abcdefghijklmnopqrst", nullptr, 0, 0), 0);
  // Twenty letters are cut to 15 without an error, and a null class name is replaced by a default
  // text.
  EXPECT_STREQ(acd->id_name, "abcdefghijklmno");
  EXPECT_STREQ(acd->class_name, "(default)");
  EXPECT_EQ(acd->acd_size, 384u);
  EXPECT_EQ(acd->acd_tag, 0xF0000000u);
  EXPECT_EQ(mem::is_valid_struct(acd.get()), 1);
  EXPECT_EQ(mem::is_allocated(acd.get()), 1);
  EXPECT_EQ(mem::is_valid_struct(nullptr), 0);
}

TEST(MemAlloc, RefusesBadDescriptors) {
  box_counter boxes;
  held_acd twice;
  ASSERT_EQ(mem::alloc(twice.get(), 4, "a", "b", 0, 0), 0);
  // Allocating over a live block would lose it, so the call is refused and the first block stays
  // in place for the release.
  EXPECT_EQ(mem::alloc(twice.get()), ERROR_CONDITION);

  mem_acd_s zero_size{};
  EXPECT_EQ(mem::alloc(&zero_size, 0, "a", "b", 0, 0), ERROR_PARAMETER);
  mem_acd_s negative_count{};
  EXPECT_EQ(mem::alloc(&negative_count, 4, "a", "b", -5, 0), ERROR_PARAMETER);
  mem_acd_s bad_kind{};
  // The final argument 1 tells alloc to honour the flags set beforehand, which is how the kind
  // reaches it. Kind 5 is a bad parameter, while kind 1 is known but answers ERROR_FATAL.
  bad_kind.flags = 5;
  EXPECT_EQ(mem::alloc(&bad_kind, 4, "a", "b", 0, 1), ERROR_PARAMETER);
  mem_acd_s unbuilt_kind{};
  unbuilt_kind.flags = 1;
  EXPECT_EQ(mem::alloc(&unbuilt_kind, 4, "a", "b", 0, 1), ERROR_FATAL);
  EXPECT_EQ(mem::alloc(nullptr), ERROR_PARAMETER);
  // One box for each of the six refused calls.
  EXPECT_EQ(boxes.count(), 6u);
}

TEST(MemAlloc, LocalBlocksAreAddressableAndCannotGrow) {
  box_counter boxes;
  held_acd acd;
  acd->flags = MEM_KIND_LOCAL;
  ASSERT_EQ(mem::alloc(acd.get(), 8, "loc", "test", 10, 1), 0);
  EXPECT_NE(acd->pointer, nullptr);
  // A local block has a pointer but no handle and is not counted as locked. is_allocated therefore
  // answers 0 although the memory can be used, and code must look at the pointer instead.
  EXPECT_EQ(acd->handle, nullptr);
  EXPECT_EQ(acd->lock_count, 0);
  EXPECT_EQ(mem::is_allocated(acd.get()), 0);
  // Since the block cannot grow, the count given to alloc has to be enough from the start.
  EXPECT_EQ(mem::realloc(acd.get(), 0), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST(MemRealloc, AutomaticStepDoublesAtTheFifthGrow) {
  held_acd acd;
  ASSERT_EQ(mem::alloc(acd.get(), 16, "g", "t", 0, 0), 0);
  // An element of 16 bytes gives 256 to a page. The first four grows add 256 each and the fifth
  // and sixth add 512, so the block goes from 256 to 1280 and then to 2304 elements.
  std::vector<int> grown;
  for (int n = 0; n < 6; n++) {
    int before = acd->allocated;
    ASSERT_EQ(mem::realloc(acd.get(), 0), 0);
    grown.push_back(acd->allocated - before);
  }
  EXPECT_EQ(grown, (std::vector<int>{256, 256, 256, 256, 512, 512}));
  EXPECT_TRUE(acd->flags & MEM_AUTO_STEP);
  // The number of grows is kept in the upper bits of the flags, which is how the step knows when
  // to double. Code that overwrites the flags as a whole would lose it.
  EXPECT_EQ((acd->flags & MEM_GROW_COUNTER_MASK) >> 16, 6);
}

TEST(MemRealloc, CountsAndExactSizes) {
  // The count has three meanings. A positive count is added to the present size: 4096 + 5000 is
  // 9096, rounded up to 12288. Zero grows by the step. A negative count is the new total. With
  // exact size there is no rounding, so 100 plus a step of 4096 gives 4196.
  struct {
    int flags, element_size, initial, count, allocated;
  } cases[] = {
      {0, 1, 1000, -10, 4096},                // exact count, then rounded to a page
      {0, 1, 4096, 5000, 12288},              // at least the count asked
      {0, 1, 4096, 10, 8192},                 // at least the step
      {MEM_EXACT_SIZE, 1, 100, -10, 10},      // exact size keeps the count
      {MEM_EXACT_SIZE, 1, 100, 0, 4196},      // exact size grows by the step
  };
  for (auto& c : cases) {
    held_acd acd;
    acd->flags = c.flags;
    // The last argument 1 keeps the flags set just above.
    ASSERT_EQ(mem::alloc(acd.get(), c.element_size, "r", "t", c.initial, 1), 0);
    ASSERT_EQ(mem::realloc(acd.get(), c.count), 0);
    EXPECT_EQ(acd->allocated, c.allocated) << c.flags << " " << c.count;
  }
}

TEST(MemRealloc, KeepsElementsAndZeroFillsGrowth) {
  held_acd acd;
  ASSERT_EQ(mem::alloc(acd.get(), 4, "k", "t", 0, 0), 0);
  fill_elements(acd.get(), 1000);
  int before = acd->allocated;
  ASSERT_EQ(mem::realloc(acd.get(), 20000), 0);
  // The block may have moved, but the caller still holds its one lock and can use the new pointer
  // at once.
  EXPECT_EQ(acd->lock_count, 1);
  for (int n = 0; n < 1000; n++) ASSERT_EQ(static_cast<char*>(acd->pointer)[n * 4], static_cast<char>(n));
  // The check starts at the old end, before * 4 bytes, and runs to the end of the grown block.
  EXPECT_TRUE(all_zero(static_cast<char*>(acd->pointer) + before * 4, size_t(acd->allocated - before) * 4));
}

// Small and large blocks (the large ones are mapped pages of their own, as
// are heap blocks once grown large) keep their bytes through every resize,
// and zero-filled growth is zero even where an earlier shrink left old bytes
// behind within the block's last page.
TEST(GlobalBlocks, ResizesKeepTheDataAndZeroTheGrowth) {
  // One resize: the new size in bytes, and whether the added bytes are to be zero-filled.
  struct step {
    uint64_t bytes;
    bool zero;
  };
  struct sequence {
    uint64_t first;
    std::vector<step> steps;
  };
  // The sizes sit on both sides of places where the storage may change. In the fourth sequence,
  // 100000 and 99000 bytes both end in the 25th page of 4096, so the shrink leaves old bytes there
  // that the next zero-filled growth has to clear.
  const sequence cases[] = {
      {1000, {{5000, true}, {300, true}, {4000, true}}},
      {32767, {{32768, true}, {40000, true}}},
      {32768, {{40000, true}, {33000, true}, {40000, true}, {200000, true}}},
      {100000, {{99000, false}, {100000, true}, {10, true}, {70000, true}}},
      {65536, {{0, true}, {65536, true}}},
      // A heap block grown to a megabyte moves into pages of its own, then
      // grows and shrinks as those do.
      {1000, {{(1u << 20) + 5, false}, {3u << 20, true}, {2u << 20, true}, {(3u << 20) + 1, true}}},
      {4096, {{(1u << 20) - 1, true}, {1u << 20, true}, {5u << 20, false}, {100, true}, {2u << 20, true}}},
  };
  for (const sequence& c : cases) {
    unsigned char* block = static_cast<unsigned char*>(platform::global_alloc(c.first, true));
    ASSERT_NE(block, nullptr) << c.first;
    ASSERT_EQ(platform::global_size(block), c.first);
    ASSERT_TRUE(all_zero(block, c.first)) << c.first;
    uint64_t size = c.first;
    // Filling with 0xA5 makes old bytes visible: if the growth were not cleared, the check for
    // zero would meet them.
    std::memset(block, 0xA5, size);
    for (const step& s : c.steps) {
      // The old address is replaced at once, since the resize may have moved the block.
      block = static_cast<unsigned char*>(platform::global_realloc(block, s.bytes, s.zero));
      // A resize to 0 bytes also has to return a block, one of size 0 that can grow again.
      ASSERT_NE(block, nullptr) << c.first << " -> " << s.bytes;
      ASSERT_EQ(platform::global_size(block), s.bytes);
      // After a shrink only the smaller part can be compared; after growth, only the old part.
      uint64_t kept = std::min(size, s.bytes);
      for (uint64_t n = 0; n < kept; n++) {
        ASSERT_EQ(block[n], 0xA5) << c.first << " -> " << s.bytes << " at " << n;
      }
      // Steps without zero-fill promise nothing about the added bytes, so there only the kept data
      // is checked.
      if (s.zero && s.bytes > size) {
        EXPECT_TRUE(all_zero(block + size, s.bytes - size)) << c.first << " -> " << s.bytes;
      }
      size = s.bytes;
      std::memset(block, 0xA5, size);
    }
    platform::global_free(block);
  }
}

TEST(MemRealloc, ShrinkBelowUsedDropsElements) {
  held_acd acd;
  ASSERT_EQ(mem::alloc(acd.get(), 1, "s", "t", 0, 0), 0);
  // This makes room for at least 20000 elements, so that 10000 can be marked as used.
  ASSERT_EQ(mem::realloc(acd.get(), -20000), 0);
  acd->used = 10000;
  // Without exact size the 100 would be rounded up to a page of 4096.
  acd->flags |= MEM_EXACT_SIZE;
  ASSERT_EQ(mem::realloc(acd.get(), -100), 0);
  EXPECT_EQ(acd->allocated, 100);
  // The used count must be cut along with the block, or it would point past the end.
  EXPECT_EQ(acd->used, 100);
}

TEST(MemRealloc, OutOfMemoryKeepsTheBlockAndReports) {
  // The same failure runs with and without the silent flag. The result and the state of the
  // descriptor must agree, and only the box may differ.
  for (int silent : {0, MEM_SILENT}) {
    box_counter boxes;
    held_acd acd;
    acd->flags = silent;
    ASSERT_EQ(mem::alloc(acd.get(), 4096, "ssm", "sgml_stack", 4, 1), 0);
    void* block = acd->handle;
    static_cast<char*>(acd->pointer)[0] = 'x';
    // The request comes to about 2^31 elements of 4096 bytes, 2^43 bytes in all, so it cannot be
    // met. The low part of the result is the system's code 8, not enough memory.
    EXPECT_EQ(mem::realloc(acd.get(), 0x7FFFFFFF), ERROR_MEMORY | 8);
    // A failed grow leaves the old block, its lock and its size untouched, so the caller can go on
    // with the data it has.
    EXPECT_EQ(acd->handle, block);
    EXPECT_EQ(acd->pointer, block);
    EXPECT_EQ(acd->lock_count, 1);
    EXPECT_EQ(acd->allocated, 4);
    // The failure remains visible in the flags, also for a silent descriptor.
    EXPECT_TRUE(acd->flags & MEM_GROW_FAILED);
    EXPECT_EQ(static_cast<char*>(acd->pointer)[0], 'x');
    EXPECT_EQ(boxes.count(), silent ? 0u : 1u);
    if (!silent) {
      EXPECT_NE(platform::ui_last_box_text().find("mem::realloc(...): m_gc: sgml_stack m_id: ssm"),
                std::string::npos);
    }
  }
}

// The text can be made from a descriptor without a block; its two names are enough.
TEST(MemDiagnostics, DescriptionText) {
  mem_acd_s acd{};
  strcpy(acd.class_name, "sgml_stack");
  strcpy(acd.id_name, "ssm");
  char text[MEM_ERROR_TEXT_SIZE];
  // The last error is set right before the call because the function both returns it and prints
  // it. The size is printed as eight hex digits.
  win_error::set_last(8);
  EXPECT_EQ(mem::get_error_string(&acd, "mem::realloc", text, 0x2000), 8);
  EXPECT_STREQ(text, "mem::realloc(...): m_gc: sgml_stack m_id: ssm size: 00002000 error: 8");
  // With a last error of 0 and MEM_NO_SIZE, both optional parts drop out of the text.
  win_error::set_last(0);
  mem::get_error_string(&acd, "mem::lock", text, MEM_NO_SIZE);
  EXPECT_STREQ(text, "mem::lock(...): m_gc: sgml_stack m_id: ssm");
  EXPECT_EQ(mem::heap_check("here"), 0);
}

TEST(MemDiagnostics, RequestTableFollowsBlocksInDiagnosticMode) {
  box_counter boxes;
  // This is the program's live record, so the old flag has to be put back for the tests that
  // follow.
  dll_control_s* record = support::app();
  uint32_t saved = record->adm_flag;
  record->adm_flag = 1;
  {
    // The inner scope makes the release happen while the mode is still on, so the block is
    // followed from alloc through eight grows to its release.
    held_acd acd;
    ASSERT_EQ(mem::alloc(acd.get(), 1, "req", "t", 0, 0), 0);
    for (int n = 0; n < 8; n++) ASSERT_EQ(mem::realloc(acd.get(), 1 << 20), 0);
  }
  record->adm_flag = 0;
  held_acd before;  // allocated outside diagnostic mode, grown inside it
  ASSERT_EQ(mem::alloc(before.get(), 1, "old", "t", 0, 0), 0);
  record->adm_flag = 1;
  // The handle of this block was not recorded when it was made. Growing it in diagnostic mode must
  // still go through without a report.
  for (int n = 0; n < 8; n++) ASSERT_EQ(mem::realloc(before.get(), 1 << 20), 0);
  record->adm_flag = saved;
  EXPECT_EQ(boxes.count(), 0u);
  // Asked directly to swap a handle it does not know, the table does report it.
  EXPECT_EQ(mem::swap_request_handles(reinterpret_cast<void*>(0x10), nullptr), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(mem::dump_open_requests(nullptr), 0);
}

TEST(MemLock, CountsLocksAndRefusesUnheldUnlock) {
  box_counter boxes;
  held_acd acd;
  // With this flag alloc leaves the block unlocked, so the lock counts below start from 0 and not
  // from 1.
  acd->flags = MEM_STAY_UNLOCKED;
  ASSERT_EQ(mem::alloc(acd.get(), 4, "l", "t", 0, 1), 0);
  EXPECT_EQ(acd->pointer, nullptr);
  EXPECT_EQ(acd->lock_count, 0);
  // An unlock without a lock is refused instead of taking the count below zero.
  EXPECT_EQ(mem::unlock(acd.get()), ERROR_CONDITION);
  EXPECT_EQ(mem::lock(acd.get()), 0);
  EXPECT_EQ(mem::lock(acd.get()), 0);
  EXPECT_EQ(acd->lock_count, 2);
  EXPECT_EQ(mem::unlock(acd.get()), 0);
  // The first of two unlocks leaves the pointer valid; it goes back to null when the count reaches
  // 0.
  EXPECT_NE(acd->pointer, nullptr);
  EXPECT_EQ(mem::unlock(acd.get()), 0);
  EXPECT_EQ(acd->pointer, nullptr);
  mem_acd_s empty{};
  EXPECT_EQ(mem::lock(&empty), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 2u);
}

TEST(MemRelease, LockedTwiceIsReportedAndStillFreed) {
  box_counter boxes;
  mem_acd_s acd{};
  ASSERT_EQ(mem::alloc(&acd, 4, "r", "t", 0, 0), 0);
  ASSERT_EQ(mem::create_slot_array(&acd), 0);
  ASSERT_EQ(mem::create_index_array(&acd, 3, 0), 0);
  // alloc already holds one lock, so this is the second, one more than release expects.
  ASSERT_EQ(mem::lock(&acd), 0);
  // The extra lock is reported with a box, but the answer is still 0 and the memory is given back,
  // together with the slot array and the index array.
  EXPECT_EQ(mem::release(&acd), 0);
  EXPECT_EQ(boxes.count(), 1u);
  // Everything is cleared, so no stale pointer to the block or its arrays remains.
  EXPECT_TRUE(all_zero(&acd, sizeof(acd)));
}

TEST(MemRelease, QuietForUnallocatedAndLocalDescriptors) {
  box_counter boxes;
  mem_acd_s never{};
  // A zeroed descriptor is also what a release leaves behind, so releasing twice does no harm.
  EXPECT_EQ(mem::release(&never), 0);
  mem_acd_s local{};
  local.flags = MEM_KIND_LOCAL;
  ASSERT_EQ(mem::alloc(&local, 4, "l", "t", 0, 1), 0);
  EXPECT_EQ(mem::release(&local), 0);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_TRUE(all_zero(&local, sizeof(local)));
}

TEST(MemReset, ModesZeroWhatTheySay) {
  struct {
    int mode;
    bool used_zeroed, rest_zeroed;
  } cases[] = {{0, false, false}, {2, true, false}, {1, true, true}};
  for (auto& c : cases) {
    held_acd acd;
    ASSERT_EQ(mem::alloc(acd.get(), 1, "z", "t", 0, 0), 0);
    fill_elements(acd.get(), 100);
    // The address is kept over the reset: the test reads the same block afterwards to see which
    // bytes were cleared.
    char* block = static_cast<char*>(acd->pointer);
    block[500] = 'y';  // beyond the used elements
    ASSERT_EQ(mem::add_slot(acd.get(), 5), 0);
    EXPECT_EQ(mem::reset(acd.get(), c.mode), 0);
    EXPECT_EQ(acd->used, 0);
    // The free slots must go together with the used count, or a later get_slot could lend an
    // element that is no longer in use.
    EXPECT_EQ(acd->free_slot_count, 0);
    // Element 99 was filled with 99, so a zero here can only come from the reset.
    EXPECT_EQ(block[99] == 0, c.used_zeroed) << c.mode;
    EXPECT_EQ(block[500] == 0, c.rest_zeroed) << c.mode;
  }
}

TEST(MemClone, MakesAnIndependentCopy) {
  held_acd source, target;
  ASSERT_EQ(mem::alloc(source.get(), 2, "c", "t", 0, 0), 0);
  fill_elements(source.get(), 50);
  ASSERT_EQ(mem::add_slot(source.get(), 7), 0);
  // The index array holds 49 entries: 50 elements in use less the freed element 7.
  ASSERT_EQ(mem::fill_index_array(source.get(), 1), 0);
  ASSERT_EQ(mem::clone(source.get(), target.get()), 0);
  // The block, the slots and the index array must be separate memory, or releasing one descriptor
  // would take them from the other.
  EXPECT_NE(target->handle, source->handle);
  EXPECT_NE(target->slots, source->slots);
  EXPECT_NE(target->index_arrays[1], source->index_arrays[1]);
  EXPECT_EQ(target->used, 50);
  EXPECT_EQ(target->lock_count, 1);
  // Fifty elements of two bytes are 100 bytes.
  EXPECT_EQ(memcmp(target->pointer, source->pointer, 100), 0);
  EXPECT_EQ(mem::is_in_slot_table(target.get(), 7), 1);
  EXPECT_EQ(target->index_used[1], 49);
  // A write to the source after the copy must not show in the target.
  static_cast<char*>(source->pointer)[0] = 'q';
  EXPECT_NE(static_cast<char*>(target->pointer)[0], 'q');
}

TEST(MemSlots, LastFreedIsLentFirst) {
  held_acd acd;
  ASSERT_EQ(mem::alloc(acd.get(), 4, "s", "t", 0, 0), 0);
  fill_elements(acd.get(), 10);
  ASSERT_EQ(mem::add_slot(acd.get(), 7), 0);
  ASSERT_EQ(mem::add_slot(acd.get(), 3), 0);
  EXPECT_EQ(mem::get_slot_array_size(acd.get()), 2);
  EXPECT_EQ(mem::is_in_slot_table(acd.get(), 3), 1);
  EXPECT_EQ(mem::is_in_slot_table(acd.get(), 4), 0);
  int got[3];
  // The free slots work as a stack: 3 was freed after 7 and comes back first. Once they are used
  // up, the next number is the first one not yet in use, 10.
  for (int& element : got) ASSERT_EQ(mem::get_slot(acd.get(), &element), 0);
  EXPECT_EQ(got[0], 3);
  EXPECT_EQ(got[1], 7);
  EXPECT_EQ(got[2], 10);
  // The element held a 3 before it was freed, so the zero shows that it was cleared.
  EXPECT_EQ(static_cast<int32_t*>(acd->pointer)[3], 0);  // handed out zero-filled
}

TEST(MemSlots, GrowsTheBlockAndTheSlotArray) {
  held_acd acd;
  ASSERT_EQ(mem::alloc(acd.get(), 4, "s", "t", 0, 0), 0);
  fill_elements(acd.get(), 3000);
  // Two elements more than the 3000 in use are expected, so there is spare room at the end.
  EXPECT_GE(acd->allocated, 3002);
  // Freeing the elements one after another makes the slot array grow past its first size as well.
  for (int n = 0; n < 3000; n++) ASSERT_EQ(mem::add_slot(acd.get(), n), 0);
  EXPECT_GE(acd->slot_capacity, 3002);
  EXPECT_EQ(mem::get_slot_array_size(acd.get()), 3000);
}

TEST(MemSlots, RefusesSlotsOutsideTheElementsInUse) {
  box_counter boxes;
  held_acd acd;
  ASSERT_EQ(mem::alloc(acd.get(), 4, "s", "t", 0, 0), 0);
  fill_elements(acd.get(), 5);
  // Elements 0 to 4 are in use. Element 5 lies inside the allocated block but has not been lent,
  // so it cannot be given back. The refused calls leave the table empty.
  EXPECT_EQ(mem::add_slot(acd.get(), 5), ERROR_PARAMETER | 1);
  EXPECT_EQ(mem::add_slot(acd.get(), -1), ERROR_PARAMETER | 1);
  EXPECT_EQ(mem::get_slot_array_size(acd.get()), 0);
  EXPECT_EQ(boxes.count(), 2u);
}

TEST(MemSlots, LockedDescriptorLendsEachElementOnce) {
  mutex guard;
  held_acd acd;
  // Setting a lock before alloc is what makes get_slot usable from several threads. At 8 bytes an
  // element the block also has to grow while the threads compete.
  acd->lock = &guard;
  ASSERT_EQ(mem::alloc(acd.get(), 8, "mt", "t", 0, 1), 0);
  std::vector<std::vector<int>> taken(4);
  std::vector<std::thread> threads;
  for (auto& list : taken)
    threads.emplace_back([&acd, &list] {
      // The thread writes to a list of its own, so the test needs no lock for it. It stays away
      // from the block's pointer, which another thread's grow may change.
      for (int n = 0; n < 2000; n++) {
        int element = -1;
        if (mem::get_slot(acd.get(), &element) == 0) list.push_back(element);
      }
    });
  for (auto& t : threads) t.join();
  std::set<int> all;
  for (auto& list : taken) all.insert(list.begin(), list.end());
  // Four threads take 2000 elements each. The set drops duplicates, so one element lent twice, or
  // one failed call, would give fewer than 8000.
  EXPECT_EQ(all.size(), 8000u);
  EXPECT_EQ(acd->used, 8000);
}

TEST(MemIndex, FillSkipsFreeSlots) {
  held_acd acd;
  ASSERT_EQ(mem::alloc(acd.get(), 4, "i", "t", 0, 0), 0);
  fill_elements(acd.get(), 6);
  ASSERT_EQ(mem::add_slot(acd.get(), 4), 0);
  ASSERT_EQ(mem::add_slot(acd.get(), 1), 0);
  // No array was created beforehand; the fill makes it. The free elements were added as 4 and then
  // 1, yet the result is in ascending order with both left out.
  ASSERT_EQ(mem::fill_index_array(acd.get(), 0), 0);
  ASSERT_EQ(acd->index_used[0], 4);
  EXPECT_EQ(std::vector<int>(acd->index_arrays[0], acd->index_arrays[0] + 4), (std::vector<int>{0, 2, 3, 5}));
  held_acd plain;
  ASSERT_EQ(mem::alloc(plain.get(), 4, "i", "t", 0, 0), 0);
  // The count is set by hand: the numbers in the index depend on it and on the free slots, not on
  // the contents. Index 7 is the highest that is accepted.
  plain->used = 3;
  ASSERT_EQ(mem::fill_index_array(plain.get(), 7), 0);
  EXPECT_EQ(std::vector<int>(plain->index_arrays[7], plain->index_arrays[7] + 3), (std::vector<int>{0, 1, 2}));
}

TEST(MemIndex, CreateGrowSwapAndRelease) {
  box_counter boxes;
  held_acd acd;
  ASSERT_EQ(mem::alloc(acd.get(), 1, "i", "t", 0, 0), 0);
  ASSERT_EQ(mem::create_index_array(acd.get(), 2, 10), 0);
  EXPECT_EQ(acd->index_capacity[2], 1024);  // one page of entries
  // A second create on the same index is refused, since the first array would be lost.
  EXPECT_EQ(mem::create_index_array(acd.get(), 2, 10), ERROR_CONDITION);
  // With 1000 of 1024 entries used there is still headroom, so a count of 0 changes nothing. At
  // 1022 the headroom is gone and a second page is added.
  acd->index_used[2] = 1000;
  EXPECT_EQ(mem::realloc_index_array(acd.get(), 2, 0), 0);
  EXPECT_EQ(acd->index_capacity[2], 1024);
  acd->index_used[2] = 1022;
  EXPECT_EQ(mem::realloc_index_array(acd.get(), 2, 0), 0);
  EXPECT_EQ(acd->index_capacity[2], 2048);
  // A total of 100 entries is asked for, but 1022 are in use. The array shrinks to one page, 1024,
  // and no used entry is dropped.
  EXPECT_EQ(mem::realloc_index_array(acd.get(), 2, -100), 0);
  EXPECT_EQ(acd->index_capacity[2], 1024);
  EXPECT_EQ(acd->index_used[2], 1022);
  EXPECT_EQ(mem::realloc_index_array(acd.get(), 5, 0), ERROR_CONDITION);
  int32_t* array = acd->index_arrays[2];
  acd->index_reserved[2] = 9;
  // The swap has to move the array with its counts and its reserved value. Index 6 was empty, so
  // index 2 is empty afterwards.
  EXPECT_EQ(mem::swap_index(acd.get(), 2, 6), 0);
  EXPECT_EQ(acd->index_arrays[6], array);
  EXPECT_EQ(acd->index_used[6], 1022);
  EXPECT_EQ(acd->index_reserved[6], 9);
  EXPECT_EQ(acd->index_arrays[2], nullptr);
  EXPECT_EQ(mem::release_index(acd.get(), 6), 0);
  EXPECT_EQ(acd->index_handles[6], nullptr);
  EXPECT_EQ(acd->index_capacity[6], 0);
  // The two boxes belong to the second create and to the resize of index 5, which was not created.
  EXPECT_EQ(boxes.count(), 2u);
}

TEST(MemIndex, RefusesIndexesOutOfRange) {
  box_counter boxes;
  held_acd acd;
  ASSERT_EQ(mem::alloc(acd.get(), 1, "i", "t", 0, 0), 0);
  // The calls run while the table is being filled, in order, so the six boxes are there before the
  // loop compares the results. The low part of the code gives the position of the refused
  // argument, counting the descriptor as the first.
  struct {
    int result, expected;
  } cases[] = {
      {mem::swap_index(acd.get(), 2, 2), ERROR_PARAMETER | 2},
      {mem::swap_index(acd.get(), -1, 2), ERROR_PARAMETER | 2},
      {mem::swap_index(acd.get(), 0, 8), ERROR_PARAMETER | 3},
      {mem::create_index_array(acd.get(), 8, 0), ERROR_PARAMETER | 2},
      {mem::fill_index_array(acd.get(), -1), ERROR_PARAMETER | 2},
      {mem::release_index(acd.get(), 9), ERROR_PARAMETER | 2},
  };
  for (auto& c : cases) EXPECT_EQ(c.result, c.expected);
  EXPECT_EQ(boxes.count(), 6u);
}
