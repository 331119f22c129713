// Variable pool string storage: granulation, growth reserves, growing in
// place, the free-slot list and its reuse threshold, expansion, wide texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/script/variable_pool.h"
#include "Platform/module_path.h"

namespace {

// Frees `count` storages of `bytes` each into the slot list.
void free_storages(variable_pool& pool, int count, int bytes) {
  for (int n = 0; n < count; ++n) {
    int offset = 0;
    ASSERT_EQ(pool.add_empty_string(bytes, &offset, VP_TYPE_STRING), 0);
    ASSERT_EQ(pool.add_string_slot(offset, bytes), 0);
  }
}

std::u16string wide_text(variable_pool& pool, const vp_string_s& s) {
  return std::u16string(pool.get_w_string_pointer(s.offset), size_t(s.length));
}

}  // namespace

TEST(VariablePoolStrings, GranulatedSizes) {
  struct row {
    int request, granted;
  } rows[] = {{0, 8}, {1, 8}, {8, 8}, {9, 16}, {13, 16}, {232, 232}, {-4, 8}};
  for (const row& r : rows) {
    int size = r.request;
    EXPECT_EQ(variable_pool::get_string_slot_granulated_size(&size), 0);
    EXPECT_EQ(size, r.granted) << r.request;
  }
  EXPECT_EQ(variable_pool::get_string_slot_granulated_size(nullptr), ERROR_PARAMETER);
}

TEST(VariablePoolStrings, ReserveFollowsGrowthCountAndLength) {
  struct row {
    int growth, length, minimal, allocated;
  } rows[] = {
      {0, 100, 0, 232},  // 100 + 128, granulated
      {0, 100, 1, 104},
      {0, 1024, 0, 1536},
      {0, 2048, 0, 3072},
      {0, 4096, 0, 6144},
      {3, 100, 1, 1128},  // the minimal flag counts only on a first store
      {3, 3000, 0, 5048},
      {3, 5000, 0, 9096},
      {25, 100, 0, 1128},
      {25, 4096, 0, 8192},
      {25, 40000, 0, 56384},
      {25, 70000, 0, 102768},
      {3000, 70000, 0, 135536},
      {6000, 70000, 0, 332144},
  };
  for (const row& r : rows) {
    variable_pool pool;
    vp_string_s s{0, 0, 0, r.growth, 0};
    std::string text(size_t(r.length), 'x');
    ASSERT_EQ(pool.add_string(&s, text.c_str(), r.length, r.minimal), 0);
    EXPECT_EQ(s.allocated, r.allocated) << r.growth << "/" << r.length;
    EXPECT_EQ(s.length, r.length);
    EXPECT_EQ(std::string(pool.get_string_pointer(s.offset)), text);
  }
}

// The count of growths stops at 2^28 - 1, below its sign bit (a count
// turned negative would give the small reserve of a text that seldom grew),
// and counting leaves the descriptor's other fields as they were.
TEST(VariablePoolStrings, GrowthCountStopsBelowItsSign) {
  constexpr int32_t most = (1 << 28) - 1;
  struct row {
    int32_t count;
    uint32_t grew;
    int32_t counted;
  } rows[] = {{0, 0, 0}, {0, 1, 1}, {24, 1, 25}, {most - 1, 1, most}, {most, 1, most}, {most, 0, most}};
  for (const row& r : rows) {
    for (uint32_t marks : {0u, 3u}) {
      vp_string_s s{7, 5, 16, r.count, marks, marks != 0};
      vp_count_growth(&s, r.grew);
      EXPECT_EQ(s.growth_count, r.counted) << r.count << "+" << r.grew;
      EXPECT_EQ(s.number_read, marks) << r.count;
      EXPECT_EQ(s.nul_free, marks != 0 ? 1u : 0u) << r.count;
      EXPECT_EQ(s.offset, 7);
      EXPECT_EQ(s.length, 5);
      EXPECT_EQ(s.allocated, 16);
    }
  }
  // The writers that grow a text in place keep a count at the stop there,
  // and a store that moves the text still gets a long-growing text's reserve.
  variable_pool pool;
  vp_string_s s{0, 0, 0, most, 0};
  ASSERT_EQ(pool.add_string(&s, "ab", -1, 0), 0);
  ASSERT_EQ(pool.add_string(&s, "abc", -1, 0), 0);  // in place, longer
  EXPECT_EQ(s.growth_count, most);
  ASSERT_EQ(pool.append_text(&s, "d", 1, 1), 0);
  EXPECT_EQ(s.growth_count, most);
  EXPECT_STREQ(pool.get_string_pointer(s.offset), "abcd");
  std::string big(5000, 'x');
  vp_string_s grown{0, 0, 0, 25, 0};
  ASSERT_EQ(pool.add_string(&s, big.c_str(), -1, 0), 0);
  ASSERT_EQ(pool.add_string(&grown, big.c_str(), -1, 0), 0);
  EXPECT_EQ(s.allocated, grown.allocated);
  EXPECT_EQ(s.growth_count, most);
}

TEST(VariablePoolStrings, StorageAtTheEndGrowsInPlace) {
  variable_pool pool;
  vp_string_s s{};
  ASSERT_EQ(pool.add_string(&s, "short", -1, 0), 0);
  int first = s.offset;
  std::string longer(400, 'y');
  ASSERT_EQ(pool.add_string(&s, longer.c_str(), -1, 0), 0);
  EXPECT_EQ(s.offset, first);  // it ended the text, so it stayed
  EXPECT_EQ(s.allocated, 528);
  EXPECT_EQ(std::string(pool.get_string_pointer(s.offset)), longer);

  vp_string_s other{};
  ASSERT_EQ(pool.add_string(&other, "behind", -1, 0), 0);
  ASSERT_EQ(pool.add_string(&s, (longer + longer).c_str(), -1, 0), 0);
  EXPECT_NE(s.offset, first);  // no longer at the end: new storage
  EXPECT_STREQ(pool.get_string_pointer(other.offset), "behind");
  EXPECT_EQ(std::string(pool.get_string_pointer(s.offset)), longer + longer);
}

TEST(VariablePoolStrings, TextFromThePoolItselfSurvivesGrowth) {
  variable_pool pool;
  vp_string_s big{}, copy{};
  std::string text(30000, 'q');
  text[0] = 'A';
  ASSERT_EQ(pool.add_string(&big, text.c_str(), -1, 1), 0);
  vp_string_s spacer{};
  ASSERT_EQ(pool.add_string(&spacer, "x", -1, 1), 0);
  // The pool must grow for the copy, moving its own source text.
  ASSERT_EQ(pool.add_string(&copy, pool.get_string_pointer(big.offset), big.length, 1), 0);
  EXPECT_EQ(std::string(pool.get_string_pointer(copy.offset)), text);
}

// Fresh stores of texts of many lengths, ANSI and wide, some copied from the
// pool's own text, over two growths of the text block, with the bytes past
// the text dirtied before each: each lies on an 8-byte boundary behind the
// last, reads back, and the rest of its storage is zero.
TEST(VariablePoolStrings, FreshStoresLieBehindEachOtherAcrossGrowth) {
  variable_pool pool;
  std::vector<vp_string_s> stored;
  std::vector<std::u16string> texts;
  std::vector<bool> wide;
  int growths = 0;
  int capacity = 0;
  for (int n = 0; growths < 2; ++n) {
    ASSERT_LT(n, 100000);
    // The bytes past the used text are dirtied: a store must zero what it takes.
    if (n > 0) {
      char* text = pool.strings.get_string_pointer(0);
      const int used = pool.strings.get_pool_size();
      std::memset(text + used, 0x55, size_t(pool.strings.get_pool_allocated_size() - used));
    }
    vp_string_s s{};
    const bool is_wide = n % 5 == 4;
    std::u16string text(size_t(1 + n % 47), char16_t('a' + n % 26));
    if (is_wide) {
      ASSERT_EQ(pool.add_string(&s, text.c_str(), int(text.size()), n % 2), 0);
    } else if (n % 7 == 6) {
      // A copy of an earlier ANSI text, read where it lies in this pool.
      int from = n - 1;
      while (wide[size_t(from)]) --from;
      text = texts[size_t(from)];
      const vp_string_s source = stored[size_t(from)];
      ASSERT_EQ(pool.add_string(&s, pool.get_string_pointer(source.offset), source.length, n % 2), 0);
    } else {
      const std::string narrow(text.begin(), text.end());
      ASSERT_EQ(pool.add_string(&s, narrow.c_str(), int(narrow.size()), n % 2), 0);
    }
    EXPECT_EQ(s.offset % 8, 0) << n;
    if (!stored.empty()) {
      const vp_string_s& last = stored.back();
      EXPECT_GE(s.offset, last.offset + last.allocated * (wide.back() ? 2 : 1)) << n;
    }
    stored.push_back(s);
    texts.push_back(text);
    wide.push_back(is_wide);
    const int now = pool.strings.get_pool_allocated_size();
    if (capacity != 0 && now != capacity) ++growths;
    capacity = now;
  }
  for (size_t n = 0; n < stored.size(); ++n) {
    const vp_string_s& s = stored[n];
    const int width = wide[n] ? 2 : 1;
    const char* bytes = pool.get_string_pointer(s.offset);
    if (wide[n]) {
      EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(bytes), size_t(s.length)), texts[n]) << n;
    } else {
      EXPECT_EQ(std::string(bytes, size_t(s.length)), std::string(texts[n].begin(), texts[n].end())) << n;
    }
    for (int b = s.length * width; b < s.allocated * width; ++b) ASSERT_EQ(bytes[b], 0) << n << " byte " << b;
  }
}

// A string variable's first store lands where add_string's store at the end
// puts a text of its length, with the same storage and zeroed bytes past
// it: short and long texts, one read from the pool's own text, one that
// holds a NUL, and once freed slots are reused (add_string's own way).
TEST(VariablePoolStrings, FirstStoreIsWhereAddStringPutsIt) {
  struct row {
    int length;
    bool from_pool, nul, slots;
  } rows[] = {{0, false, false, false}, {4, false, false, false}, {100, false, false, false},
              {5000, false, false, false}, {12, true, false, false}, {9, false, true, false},
              {12, false, false, true}};
  for (const row& r : rows) {
    variable_pool pool, twin;
    vp_string_s earlier{};
    for (variable_pool* p : {&pool, &twin}) {
      ASSERT_EQ(p->add("s", VP_TYPE_STRING), 0);
      ASSERT_EQ(p->add_string(&earlier, "earlier text", -1, 0), 0);
      if (r.slots) free_storages(*p, 1000, 16);
    }
    std::string text(size_t(r.length), 'q');
    if (r.nul) text[3] = 0;
    const char* from = text.data();
    if (r.from_pool) {
      from = pool.get_string_pointer(earlier.offset);
      text.assign(from, size_t(r.length));
    }
    // The pool's own text is dirtied past its end: a store zeroes what it takes.
    char* bytes = pool.strings.get_string_pointer(0);
    const int used = pool.strings.get_pool_size();
    std::memset(bytes + used, 0x55, size_t(pool.strings.get_pool_allocated_size() - used));
    vp_entry_s* record = pool.get_record(0);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(pool.store_string(0, record, from, r.length), 0) << r.length;
    vp_string_s expected{};
    ASSERT_EQ(twin.add_string(&expected, text.data(), r.length, 0), 0);
    const vp_string_s& got = record->value.string;
    EXPECT_EQ(got.offset, expected.offset) << r.length;
    EXPECT_EQ(got.allocated, expected.allocated) << r.length;
    EXPECT_EQ(got.length, r.length);
    EXPECT_EQ(got.nul_free, r.nul ? 0u : 1u) << r.length;
    EXPECT_EQ(record->class_word & VP_CLASS_MASK, VP_CLASS_STRING);
    const char* stored = pool.get_string_pointer(got.offset);
    EXPECT_EQ(std::string(stored, size_t(got.length)), text) << r.length;
    for (int b = got.length; b < got.allocated; ++b) ASSERT_EQ(stored[b], 0) << r.length << " byte " << b;
  }
}

// A first store of every short length after every pad the pool's end may
// need to reach a granule: the text where its descriptor says, zeroed past
// it and in the pad, the texts before it untouched.
TEST(VariablePoolStrings, ShortFirstStoresAfterEveryPad) {
  for (int before = 1; before <= 8; ++before) {
    for (int length = 0; length <= 20; ++length) {
      variable_pool pool;
      ASSERT_EQ(pool.add("s", VP_TYPE_STRING), 0);
      vp_string_s earlier{};
      const std::string first(size_t(before), 'e');
      ASSERT_EQ(pool.add_string(&earlier, first.c_str(), before, 1), 0);
      // (A bare reserve of the leading text's length leaves the pool's end off a granule.)
      int loose = 0;
      ASSERT_NE(pool.strings.reserve_in_room(before, &loose), nullptr);
      const int end = pool.strings.get_pool_size();
      char* bytes = pool.strings.get_string_pointer(0);
      std::memset(bytes + end, 0x55, size_t(pool.strings.get_pool_allocated_size() - end));
      std::string text;
      for (int k = 0; k < length; ++k) text += char('A' + (k * 7 + before) % 26);
      vp_entry_s* record = pool.get_record(0);
      ASSERT_EQ(pool.store_string(0, record, text.data(), length), 0) << before << " " << length;
      const vp_string_s& got = record->value.string;
      ASSERT_EQ(got.offset % 8, 0);
      const char* at = pool.get_string_pointer(0);
      EXPECT_EQ(std::string(at + got.offset, size_t(got.length)), text) << before << " " << length;
      for (int b = end; b < got.offset; ++b) ASSERT_EQ(at[b], 0) << before << " " << length << " pad " << b;
      for (int b = got.offset + got.length; b < got.offset + got.allocated; ++b)
        ASSERT_EQ(at[b], 0) << before << " " << length << " byte " << b;
      EXPECT_EQ(std::string(at + earlier.offset, size_t(before)), first);
      EXPECT_EQ(at[got.offset + got.allocated], 0x55) << before << " " << length;
    }
  }
}

TEST(VariablePoolStrings, SlotsAreReusedFromTheThousandthRecord) {
  variable_pool pool;
  free_storages(pool, 999, 16);
  EXPECT_EQ(pool.get_string_slot_count(), 999);
  EXPECT_EQ(pool.get_string_free_bytes(), 999 * 16);
  int size = 16, offset = 0;
  EXPECT_EQ(pool.add_get_slot(&size, &offset), ERROR_EOD);

  free_storages(pool, 1, 16);
  size = 13;  // granulated to 16
  ASSERT_EQ(pool.add_get_slot(&size, &offset), 0);
  EXPECT_EQ(size, 16);
  EXPECT_GT(offset, 0);
  EXPECT_EQ(pool.get_string_free_bytes(), 999 * 16);

  // add_string takes the slot too: the text lands in recycled storage.
  vp_string_s s{};
  int end_before = pool.strings.get_pool_size();
  ASSERT_EQ(pool.add_string(&s, "abc", -1, 1), 0);  // 3 + 1 -> 8: no slot of 8
  EXPECT_GT(pool.strings.get_pool_size(), end_before);
  end_before = pool.strings.get_pool_size();
  vp_string_s t{};
  ASSERT_EQ(pool.add_string(&t, "twelve chars", -1, 1), 0);  // 13 -> 16: a slot
  EXPECT_EQ(pool.strings.get_pool_size(), end_before);
  EXPECT_EQ(t.allocated, 16);
  EXPECT_STREQ(pool.get_string_pointer(t.offset), "twelve chars");
}

TEST(VariablePoolStrings, SearchNeedsAnEqualSizeToStartFrom) {
  variable_pool pool;
  free_storages(pool, 999, 16);
  free_storages(pool, 2, 32);
  int size = 24, offset = 0;
  EXPECT_EQ(pool.add_get_slot(&size, &offset), ERROR_EOD);  // 32 exists, 24 does not
  size = 32;
  ASSERT_EQ(pool.add_get_slot(&size, &offset), 0);
  EXPECT_EQ(size, 32);
  // Every 16 taken: an equal hit that is taken steps on to a larger free one.
  for (int n = 0; n < 999; ++n) {
    size = 16;
    ASSERT_EQ(pool.add_get_slot(&size, &offset), 0) << n;
  }
  size = 16;
  ASSERT_EQ(pool.add_get_slot(&size, &offset), 0);
  EXPECT_EQ(size, 32);  // the whole slot is granted
}

TEST(VariablePoolStrings, ListIsResortedAfterManyTakes) {
  variable_pool pool;
  free_storages(pool, 1200, 16);
  int size = 16, offset = 0;
  for (int n = 0; n < 501; ++n) {
    size = 16;
    ASSERT_EQ(pool.add_get_slot(&size, &offset), 0);
  }
  free_storages(pool, 1, 16);  // the next append sorts and drops the taken slots
  EXPECT_EQ(pool.get_string_slot_count(), 1200 - 501 + 1);
  EXPECT_EQ(pool.taken_slots, 0);
}

// Many frees followed by many takes (a large string array cleared and
// filled again): every free slot is handed out exactly once, the equal ones
// before the larger ones. The 2,003rd free sorts the list.
TEST(VariablePoolStrings, ManyTakesHandEachSlotOutOnce) {
  variable_pool pool;
  free_storages(pool, 1502, 16);
  free_storages(pool, 501, 32);
  std::set<int> offsets;
  int sizes[2] = {0, 0};
  for (;;) {
    int size = 16, offset = 0;
    if (pool.add_get_slot(&size, &offset) != 0) break;
    EXPECT_TRUE(offsets.insert(offset).second) << offset;
    EXPECT_EQ(size, sizes[0] < 1502 ? 16 : 32);
    ++sizes[size == 16 ? 0 : 1];
  }
  EXPECT_EQ(sizes[0], 1502);
  EXPECT_EQ(sizes[1], 501);
  free_storages(pool, 1, 16);  // sorts: the taken slots go
  EXPECT_EQ(pool.get_string_slot_count(), 1);
  EXPECT_EQ(pool.taken_slots, 0);
}

// Arrays cleared and filled again in rounds: frees of mixed sizes appended
// after the sorted list, takes from it, sorts in between. After every sort
// the list holds the free slots by size, ties in the order they were freed,
// as one stable sort of the whole list would leave them.
TEST(VariablePoolStrings, SortsKeepFreedOrderAmongEqualSizes) {
  variable_pool pool;
  std::vector<vp_slot_s> model;  // the list as it should be, taken flags included
  auto sort_model = [&model] {
    std::erase_if(model, [](const vp_slot_s& slot) { return (slot.flags & VP_SLOT_TAKEN) != 0; });
    std::stable_sort(model.begin(), model.end(), [](const vp_slot_s& a, const vp_slot_s& b) { return a.size < b.size; });
  };
  auto expect_list = [&pool, &model](int round) {
    ASSERT_EQ(pool.get_string_slot_count(), static_cast<int>(model.size())) << round;
    const auto* slots = static_cast<const vp_slot_s*>(pool.strings.index_get_pointer());
    for (size_t n = 0; n < model.size(); ++n) {
      ASSERT_EQ(slots[n].offset, model[n].offset) << round << " " << n;
      ASSERT_EQ(slots[n].size, model[n].size) << round << " " << n;
    }
  };
  const int sizes[] = {32, 16, 48, 16, 24, 32, 16};
  int freed = 0;
  auto free_one = [&](int bytes) {
    int offset = 0;
    ASSERT_EQ(pool.add_empty_string(bytes, &offset, VP_TYPE_STRING), 0);
    int sorted = pool.sorted_slots;
    ASSERT_EQ(pool.add_string_slot(offset, bytes), 0);
    model.push_back(vp_slot_s{offset, bytes, 0});
    if (pool.sorted_slots != sorted) sort_model();
  };
  for (int n = 0; n < 1100; ++n) free_one(sizes[n % 7]);
  int sorts_checked = 0;
  for (int round = 0; round < 60; ++round) {
    // Takes of each size, some of which find none.
    for (int n = 0; n < 200; ++n) {
      int size = sizes[(n * 3 + round) % 7] + (n % 11 == 0 ? 8 : 0), offset = 0;
      int sorted = pool.sorted_slots;
      int result = pool.add_get_slot(&size, &offset);
      if (pool.sorted_slots != sorted) sort_model();
      if (result != 0) continue;
      auto slot = std::find_if(model.begin(), model.end(), [offset](const vp_slot_s& s) {
        return s.offset == offset && !(s.flags & VP_SLOT_TAKEN);
      });
      ASSERT_NE(slot, model.end()) << round;
      EXPECT_EQ(slot->size, size);
      slot->flags |= VP_SLOT_TAKEN;
    }
    // A clear: its texts freed after the sorted list, in another order of sizes.
    for (int n = 0; n < 40 + round * 5; ++n) {
      int sorted = pool.sorted_slots;
      free_one(sizes[(n + freed++) % 7]);
      if (pool.sorted_slots != sorted) {
        expect_list(round);
        ++sorts_checked;
      }
    }
  }
  EXPECT_GT(sorts_checked, 10);
}

// Takes of one size go on after the slot taken last, whether it was of that
// size or a larger one given when that size ran out, and a smaller size
// after a larger one searches again: each gets the first free slot of its
// size or larger, in list order.
TEST(VariablePoolStrings, TakesGoOnAfterTheLastOfAnySize) {
  variable_pool pool;
  free_storages(pool, 995, 16);
  free_storages(pool, 3, 32);
  free_storages(pool, 2, 48);
  free_storages(pool, 1, 64);  // the 1,001st free sorts them all
  ASSERT_EQ(pool.sorted_slots, 1001);
  std::vector<int> listed;  // offsets in list order
  const auto* slots = static_cast<const vp_slot_s*>(pool.strings.index_get_pointer());
  for (int n = 0; n < pool.sorted_slots; ++n) listed.push_back(slots[n].offset);
  int size = 16, offset = 0;
  for (int next = 0; next < 995; ++next) {
    size = 16;
    ASSERT_EQ(pool.add_get_slot(&size, &offset), 0);
    ASSERT_EQ(offset, listed[next]);
  }
  struct take { int wanted, granted, position; };
  const take takes[] = {{48, 48, 998}, {32, 32, 995},  {16, 32, 996},
                        {32, 32, 997}, {32, 48, 999}, {16, 64, 1000}};
  for (const take& t : takes) {
    size = t.wanted;
    ASSERT_EQ(pool.add_get_slot(&size, &offset), 0) << t.position;
    EXPECT_EQ(size, t.granted) << t.position;
    EXPECT_EQ(offset, listed[t.position]) << t.position;
  }
  for (int wanted : {16, 64}) {
    size = wanted;
    EXPECT_EQ(pool.add_get_slot(&size, &offset), ERROR_EOD) << wanted;
  }
}

TEST(VariablePoolStrings, ExpandStringSlotMovesOnlyWhenFull) {
  variable_pool pool;
  int entry = pool.add("s", VP_TYPE_STRING);
  vp_string_s* s = &pool.get_record(entry)->value.string;
  ASSERT_EQ(pool.expand_string_slot(entry, 3, nullptr, 10), 0);
  EXPECT_EQ(s->length, 3);
  EXPECT_EQ(s->allocated, 18);  // 10 + 3 + 5
  int first = s->offset;
  pool.get_string_pointer(first)[0] = 'a';
  pool.get_string_pointer(first)[1] = 'b';
  pool.get_string_pointer(first)[2] = 'c';

  ASSERT_EQ(pool.expand_string_slot(entry, 17, nullptr, 0), 0);  // still fits
  EXPECT_EQ(s->offset, first);
  EXPECT_EQ(s->length, 3);

  int free_before = pool.get_string_free_bytes();
  ASSERT_EQ(pool.expand_string_slot(entry, 40, nullptr, 256), 0);
  EXPECT_NE(s->offset, first);
  EXPECT_EQ(s->length, 40);
  EXPECT_EQ(s->allocated, 301);
  EXPECT_STREQ(pool.get_string_pointer(s->offset), "abc");
  EXPECT_EQ(pool.get_string_free_bytes(), free_before + 18);  // the old storage is a free slot
}

TEST(VariablePoolStrings, ExpandWideStringCountsCharacters) {
  variable_pool pool;
  int entry = pool.add("w", VP_TYPE_WSTRING);
  vp_string_s* s = &pool.get_record(entry)->value.string;
  ASSERT_EQ(pool.add_string(s, u"\u00e9t\u00e9 \U0001F600", -1, 1), 0);
  EXPECT_EQ(s->length, 6);  // a surrogate pair is two units
  EXPECT_EQ(s->offset % 2, 0);
  ASSERT_EQ(pool.expand_string_slot(entry, 20, nullptr, 0), 0);
  EXPECT_EQ(s->allocated, 25);
  EXPECT_EQ(s->length, 20);
  EXPECT_EQ(std::u16string(pool.get_w_string_pointer(s->offset)), u"\u00e9t\u00e9 \U0001F600");
  EXPECT_EQ(pool.get_string_free_bytes(), 7 * 2);  // 6 + the minimal reserve of 1
}

TEST(VariablePoolStrings, WideStringsGrowInPlaceAndGoToTheEnd) {
  variable_pool pool;
  vp_string_s s{};
  ASSERT_EQ(pool.add_string(&s, u"wide", -1, 0), 0);
  EXPECT_EQ(s.allocated, 4 + 128);  // characters, not granulated
  int first = s.offset;
  std::u16string longer(300, u'\u4e2d');
  ASSERT_EQ(pool.add_string(&s, longer.c_str(), -1, 0), 0);
  EXPECT_EQ(s.offset, first);
  EXPECT_EQ(wide_text(pool, s), longer);

  int offset = 0;
  ASSERT_EQ(pool.add_string(u"plain", -1, &offset), 0);
  EXPECT_EQ(std::u16string(pool.get_w_string_pointer(offset)), u"plain");
  ASSERT_EQ(pool.add_string("bytes", -1, &offset), 0);
  EXPECT_STREQ(pool.get_string_pointer(offset), "bytes");
}

TEST(VariablePoolStrings, BadRequestsAreRefused) {
  box_counter boxes;
  variable_pool pool;
  int number = pool.add("n", VP_TYPE_INT);
  EXPECT_EQ(pool.expand_string_slot(number, 4, nullptr, 0), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(pool.expand_string_slot(42, 4, nullptr, 0), ERROR_RANGE);
  EXPECT_EQ(pool.add_string(static_cast<vp_string_s*>(nullptr), "x", 1, 0), ERROR_PARAMETER);
  EXPECT_EQ(pool.add_string_slot(0, 16), ERROR_PARAMETER);  // offset 0 is never storage
  EXPECT_EQ(pool.add_string_slot(8, 1 << 30), ERROR_RANGE);
  int offset = 0;
  EXPECT_EQ(pool.add_empty_string(-1, &offset, VP_TYPE_STRING), ERROR_PARAMETER);
}

TEST(VariablePoolStrings, MemoryDebugCatchesAWrittenFreeSlot) {
  box_counter boxes;
  variable_pool pool;
  free_storages(pool, 1000, 16);
  vp_slot_s* slots = static_cast<vp_slot_s*>(pool.strings.index_get_pointer());
  // Written after it was freed: only the memory-debug check notices.
  for (int n = 0; n < 1000; ++n) pool.get_string_pointer(slots[n].offset)[3] = 'x';
  uint32_t saved = support::app()->memory_debug_flag;
  support::app()->memory_debug_flag = 1;
  int size = 16, offset = 0;
  int result = pool.add_get_slot(&size, &offset);
  support::app()->memory_debug_flag = saved;
  EXPECT_EQ(result, ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
}

// The verbose memory trace names each stored text's way into the storage;
// without it nothing is written (nor formatted).
TEST(VariablePoolStrings, StoredTextsAreTracedOnlyWithTheVerboseTrace) {
  dll_control_s saved;
  std::memcpy(&saved, support::app(), sizeof saved);
  const std::string name = platform::temp_folder() + "variable_pool_strings_trace.log";
  std::snprintf(support::app()->fnADM, sizeof(support::app()->fnADM), "%s", name.c_str());
  support::adm_force_start();
  auto contents = [&]() {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (uint32_t verbose : {0u, 1u}) {
    support::adm_create();
    support::app()->memory_debug_flag = verbose;
    support::app()->verbose_flag = verbose;
    variable_pool pool;
    vp_string_s text{};
    ASSERT_EQ(pool.add_string(&text, "abc", 3, 0), 0);
    ASSERT_EQ(pool.add_string(&text, "abcdefghijklmnopqrstuvwxyz", 26, 0), 0);  // grows in place at the end
    const std::string log = contents();
    if (verbose == 0) {
      EXPECT_EQ(log.find("add_string"), std::string::npos) << log;
      continue;
    }
    const size_t at_end = log.find("add_string  2 ");
    const size_t in_place = log.find("add_string  1 ");
    ASSERT_NE(at_end, std::string::npos) << log;
    ASSERT_NE(in_place, std::string::npos) << log;
    EXPECT_LT(at_end, in_place);
    EXPECT_NE(log.find(": 'abc'", at_end), std::string::npos) << log;
    EXPECT_NE(log.find(": 'abcdefghijklmnop", in_place), std::string::npos) << log;
  }
  support::adm_hold_open(0);
  std::filesystem::remove(name);
  std::memcpy(support::app(), &saved, sizeof saved);
}

// Appends onto a stored text: written after it while its storage has room,
// the storage widened where it lies when it ends the pool's text, moved
// (the old storage freed) when another text lies behind it; the bytes past
// the text stay zero and a text appended from the pool itself survives the
// growth.
TEST(VariablePoolStrings, AppendsWriteOnlyTheNewBytes) {
  variable_pool pool;
  vp_string_s s{};
  ASSERT_EQ(pool.add_string(&s, "ab", -1, 0), 0);
  s.nul_free = 1;
  const int first = s.offset, room = s.allocated;
  std::string want = "ab";
  auto check = [&](const char* step) {
    const char* bytes = pool.get_string_pointer(s.offset);
    EXPECT_EQ(std::string(bytes, size_t(s.length)), want) << step;
    for (int b = s.length; b < s.allocated; ++b) ASSERT_EQ(bytes[b], 0) << step << " byte " << b;
  };
  ASSERT_EQ(pool.append_text(&s, "cd", 2, 1), 0);
  want += "cd";
  EXPECT_EQ(s.offset, first);
  EXPECT_EQ(s.allocated, room);
  EXPECT_EQ(s.nul_free, 1u);
  check("in place");
  // Past its room at the end of the text: widened where it lies.
  const std::string long_part(size_t(room) * 3, 'x');
  ASSERT_EQ(pool.append_text(&s, long_part.data(), int(long_part.size()), 1), 0);
  want += long_part;
  EXPECT_EQ(s.offset, first);
  EXPECT_GE(s.allocated, s.length + s.length / 2);
  check("widened");
  // With a text behind it: moved, the old storage freed, the one behind kept.
  vp_string_s behind{};
  ASSERT_EQ(pool.add_string(&behind, "behind", -1, 0), 0);
  const int free_before = pool.get_string_free_bytes(), old_room = s.allocated;
  const std::string more(size_t(s.allocated), 'z');
  ASSERT_EQ(pool.append_text(&s, more.data(), int(more.size()), 0), 0);
  want += more;
  EXPECT_NE(s.offset, first);
  EXPECT_EQ(pool.get_string_free_bytes(), free_before + old_room);
  EXPECT_EQ(s.nul_free, 0u);  // the appended bytes were not known free of NULs
  EXPECT_STREQ(pool.get_string_pointer(behind.offset), "behind");
  check("moved");
  // The text appended onto itself, read where it lies while it grows.
  const std::string before = want;
  ASSERT_EQ(pool.append_text(&s, pool.get_string_pointer(s.offset), s.length, 1), 0);
  want = before + before;
  check("itself");
  // A descriptor with no storage, or a string record of another class, is
  // the caller's to store; bad lengths are refused.
  vp_string_s none{};
  EXPECT_EQ(pool.append_text(&none, "x", 1, 1), ERROR_CONDITION);
  EXPECT_EQ(pool.append_text(&s, "x", -1, 1), ERROR_PARAMETER);
  EXPECT_EQ(pool.append_text(&s, nullptr, 3, 1), ERROR_PARAMETER);
  const int number = pool.add("n", static_cast<uint32_t>(VP_TYPE_INT));
  EXPECT_EQ(pool.append_string(pool.get_record(number), "x", 1, 1), ERROR_CONDITION);
  check("refused");
}

// A text built by many small appends, with other texts stored behind it now
// and then, moves or widens a number of times that grows with the logarithm
// of its length, and its spare room stays within half its length (or the
// reserve a store of it would get).
TEST(VariablePoolStrings, ManyAppendsMoveSeldomAndKeepLittleSpare) {
  variable_pool pool;
  const int entry = pool.add("s", static_cast<uint32_t>(VP_TYPE_STRING));
  ASSERT_EQ(pool.set_value(entry, nullptr, "", 0), 0);
  vp_entry_s* record = pool.get_record(entry);
  int changes = 0, last_offset = record->value.string.offset, last_room = record->value.string.allocated;
  std::string want;
  for (int n = 0; n < 60000; ++n) {
    const char* part = n % 3 == 0 ? "word " : n % 3 == 1 ? "of " : "texts ";
    ASSERT_EQ(pool.append_string(record, part, int(std::strlen(part)), 1), 0) << n;
    want += part;
    if (n % 5000 == 0) {
      vp_string_s other{};
      ASSERT_EQ(pool.add_string(&other, "in the way", -1, 0), 0);
    }
    const vp_string_s& s = record->value.string;
    if (s.offset != last_offset || s.allocated != last_room) ++changes;
    last_offset = s.offset;
    last_room = s.allocated;
    ASSERT_LE(s.allocated - s.length, std::max(s.length / 2, 262144) + 8) << n;
  }
  EXPECT_LE(changes, 40);
  const vp_string_s& s = record->value.string;
  EXPECT_EQ(std::string(pool.get_string_pointer(s.offset), size_t(s.length)), want);
}

// A text past what a descriptor's 32-bit sizes hold (with its reserve), or
// an append's whole longer than a variable holds, is
// refused before any byte is read, as the memory refuses it: a variable's
// store names the variable with the memory error, the storage calls give
// the memory class, and the variable keeps its text.
TEST(VariablePoolStrings, TextPastTheSizesIsTheMemoryError) {
  variable_pool pool;
  const int entry = pool.add_variable("s", "kept", 0);
  ASSERT_GE(entry, 0);
  vp_entry_s* record = pool.get_record(entry);
  const char one = 'x';
  const int past = INT32_MAX / 4;
  EXPECT_EQ(pool.store_string(entry, record, &one, past, 1), VP_ERROR_STRING_MEMORY);
  vp_string_s fresh{};
  struct row {
    const char* what;
    int result;
  } rows[] = {
      {"append", pool.append_text(&record->value.string, &one, INT32_MAX / 2, 1)},
      // (An append's whole no longer than a store of it takes.)
      {"append past a store", pool.append_text(&record->value.string, &one, VP_TEXT_MAX_LENGTH - 3, 1)},
      {"add", pool.add_string(&fresh, &one, INT32_MAX / 2, 1)},
      {"add wide", pool.add_string(&fresh, u"x", past, 1)},
      {"add at end", pool.add_string(&one, INT32_MAX / 2 + 1, &fresh.offset)},
      {"expand", pool.expand_string_slot(entry, INT32_MAX / 2, nullptr, 0)},
  };
  for (const row& r : rows) EXPECT_EQ(GetErrorClass(r.result), ERROR_MEMORY) << r.what;
  const vp_string_s& s = record->value.string;
  EXPECT_EQ(std::string(pool.get_string_pointer(s.offset), size_t(s.length)), "kept");
}
