// The display object store: records copied in and out by index, the pending
// shift applied on reads, refused indexes, kinds and sizes, and the
// render-area table's order and searches.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/compose_view.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Results come back as signed ints, and this code has its top bit set, so it reads as a negative
// number there. The tests cast each answer to uint32_t before comparing.
constexpr uint32_t CONDITION = 0xC8000000u;
constexpr uint32_t END_OF_DATA = 0x81000000u;

// The fields not named here stay zero, ox among them; insert_object writes the index it took into
// ox, which the tests then use to find the record again.
ro_box_s text_run(int32_t line, int32_t y, int16_t flow_key = 0) {
  ro_box_s run{};
  run.size = RO_BOX_SIZE;
  run.type = RO_TEXT_RUN;
  run.s_line = line;
  run.e_line = line + 1;
  run.a_y = y;
  run.height = 200;
  run.flow_key = flow_key;
  return run;
}

// The size goes in before the call because get_object checks it against the stored record and
// refuses a buffer that is too small. Look at *result first: after a refusal the returned record
// means nothing.
ro_box_s read_run(compose& store, int32_t index, int* result) {
  ro_box_s run{};
  run.size = RO_BOX_SIZE;
  *result = store.get_object(index, &run);
  return run;
}

TEST(DisplayStore, StoresAndReadsRecordsOfEveryPool) {
  compose store;
  ro_box_s run = text_run(4, 1000);
  ASSERT_EQ(store.insert_object(&run), 0);
  EXPECT_EQ(run.ox, 1) << "the first index is the root's";
  box_state_s box{};
  box.size = BOX_STATE_SIZE;
  box.type = RO_BOX;
  box.s_y = 2;
  box.e_y = 9;
  ASSERT_EQ(store.insert_object(&box), 0);
  ro_border_s border{};
  border.size = RO_BORDER_SIZE;
  border.type = RO_BORDER;
  border.s_line = 3;
  ASSERT_EQ(store.insert_object(&border), 0);
  EXPECT_EQ(store.object_count(), 3);

  int result;
  ro_box_s back = read_run(store, run.ox, &result);
  ASSERT_EQ(result, 0);
  // The whole record is compared, so the index that insert_object wrote into run.ox must be in the
  // stored copy too.
  EXPECT_EQ(std::memcmp(&back, &run, sizeof run), 0);
  box_state_s box_back{};
  box_back.size = BOX_STATE_SIZE;
  ASSERT_EQ(store.get_object(box.ox, &box_back), 0);
  EXPECT_EQ(box_back.e_y, 9);
  ro_header_s header{};
  ASSERT_EQ(store.get_object_header(border.ox, &header), 0);
  EXPECT_EQ(header.size, RO_BORDER_SIZE);
  EXPECT_EQ(header.type, RO_BORDER);
  EXPECT_EQ(header.ox, border.ox);
  // The first line field depends on the kind: s_y for this box, giving 2, and s_line for a text
  // run.
  EXPECT_EQ(store.index_entry(box.ox).key, 2u) << "the key mirrors the first line field";

  // Written back and released: the freed index is the next one taken.
  back.a_x = 77;
  // Changing s_line from 4 to 6 checks that put_object refreshes the index entry's key along with
  // the record; a stale key would still read 4.
  back.s_line = 6;
  ASSERT_EQ(store.put_object(&back), 0);
  EXPECT_EQ(store.index_entry(run.ox).key, 6u);
  ASSERT_EQ(store.release_object(box.ox), 0);
  EXPECT_EQ(static_cast<uint32_t>(store.get_object(box.ox, &box_back)), CONDITION);
  ro_box_s again = text_run(1, 0);
  ASSERT_EQ(store.insert_object(&again), 0);
  EXPECT_EQ(again.ox, box.ox);
  // Three inserts, one release and one insert leave the count at 3, because the freed index is
  // used again and no fourth one is taken.
  EXPECT_EQ(store.object_count(), 3);
}

TEST(DisplayStore, RefusesBadIndexesKindsAndSizes) {
  compose store;
  ro_box_s run = text_run(1, 0);
  ASSERT_EQ(store.insert_object(&run), 0);
  int32_t reserved = 0;
  // Success here is the index itself, not 0: the run holds 1, so the reserved one is 2.
  ASSERT_EQ(store.reserve_object(&reserved, 0), 2);

  struct read_case {
    int32_t index;
    uint32_t expected;
  };
  // Two indexes are taken, so 3 is the first one past the end. The reserved index is within the
  // count but has no record yet, and is refused the same way.
  const read_case reads[] = {{0, CONDITION}, {-1, CONDITION}, {3, CONDITION}, {reserved, CONDITION}};
  for (const read_case& c : reads) {
    int result;
    read_run(store, c.index, &result);
    EXPECT_EQ(static_cast<uint32_t>(result), c.expected) << "index " << c.index;
  }
  ro_header_s header{};
  // An index out of range gets a different code here than from get_object, so callers of the two
  // cannot test for one shared value.
  EXPECT_EQ(static_cast<uint32_t>(store.get_object_header(9, &header)), 0xC6000000u);

  ro_box_s unindexed = text_run(1, 0);
  unindexed.ox = 0;
  EXPECT_EQ(static_cast<uint32_t>(store.put_object(&unindexed)), CONDITION) << "ox 0";
  unindexed.ox = 40;
  EXPECT_EQ(static_cast<uint32_t>(store.put_object(&unindexed)), CONDITION) << "beyond the count";

  // A kind without a record takes and marks its index.
  ro_box_s no_pool = text_run(1, 0);
  no_pool.type = 0x00200000u;
  // The call is refused and still uses up an index, unlike the refused sizes further down.
  EXPECT_EQ(static_cast<uint32_t>(store.add_object(&no_pool, 0)), CONDITION);
  ASSERT_GT(no_pool.ox, 0);
  EXPECT_EQ(store.index_entry(no_pool.ox).state, OX_UNKNOWN_KIND);
  int result;
  read_run(store, no_pool.ox, &result);
  // A marked index answers END_OF_DATA, where a reserved or released one answers CONDITION, so a
  // reader can tell an unknown kind from an empty index.
  EXPECT_EQ(static_cast<uint32_t>(result), END_OF_DATA);
  EXPECT_EQ(static_cast<uint32_t>(store.get_object_header(no_pool.ox, &header)), END_OF_DATA);

  // The count is taken after the unknown kind has used its index, so only the two refused sizes
  // could change it.
  const int32_t count = store.object_count();
  ro_box_s tiny = text_run(1, 0);
  tiny.size = 11;
  EXPECT_EQ(static_cast<uint32_t>(store.add_object(&tiny, 0)), CONDITION);
  ro_box_s oversized = text_run(1, 0);
  oversized.size = RO_BOX_SIZE + 4;
  EXPECT_EQ(static_cast<uint32_t>(store.add_object(&oversized, 0)), CONDITION);
  EXPECT_EQ(store.object_count(), count) << "a refused size takes no index";

  // A caller's buffer smaller than the stored record is not overrun.
  ro_border_s small{};
  small.size = RO_BORDER_SIZE;
  EXPECT_EQ(static_cast<uint32_t>(store.get_object(run.ox, &small)), CONDITION);

  // A record of another pool is not written over a slot.
  ro_border_s border{};
  border.size = RO_BORDER_SIZE;
  border.type = RO_BORDER;
  border.ox = run.ox;
  EXPECT_EQ(static_cast<uint32_t>(store.put_object(&border)), CONDITION);

  // A reserved index written with a size its kind cannot hold stays reserved.
  int32_t other_reserved = 0;
  ASSERT_GT(store.reserve_object(&other_reserved, 0), 0);
  ro_box_s too_long = text_run(5, 300);
  too_long.ox = other_reserved;
  too_long.size = 4096;
  EXPECT_EQ(static_cast<uint32_t>(store.put_object(&too_long)), CONDITION);
  // The refusal must come before the entry's state changes; otherwise the index would count as
  // filled with no record behind it.
  EXPECT_EQ(store.index_entry(other_reserved).state, OX_RESERVED);

  // Writing a reserved index stores its record.
  ro_box_s late = text_run(5, 300);
  late.ox = reserved;
  ASSERT_EQ(store.put_object(&late), 0);
  // This is the index that the table of reads above found refused; after put_object it reads
  // normally.
  read_run(store, reserved, &result);
  EXPECT_EQ(result, 0);
}

// The shift worker walks up from index 1; a record beyond its progress is
// moved on reading, one it passed lags by a bias until written back.
TEST(DisplayStore, PendingShiftGivesTheSameValuesBeforeAndAfterThePass) {
  compose store;
  ro_box_s before = text_run(2, 500, 1);  // above the threshold line: stays
  ro_box_s moved = text_run(10, 3000, 1);
  ro_box_s other_flow = text_run(12, 4000, 2);
  for (ro_box_s* run : {&before, &moved, &other_flow}) ASSERT_EQ(store.insert_object(run), 0);

  store.begin_shift(5, 3, -450, 1);
  struct expect_case {
    const ro_box_s* run;
    int32_t line, end_line, y;
  };
  const expect_case expected[] = {
      {&before, 2, 3, 500}, {&moved, 13, 14, 2550}, {&other_flow, 15, 16, 4000}};
  // The same three reads run at every stage against the same values, so a result that depended on
  // the worker's progress would show. After end_shift these reads also change the store, since
  // they write lagging records back.
  auto check_all = [&](const char* when) {
    for (const expect_case& c : expected) {
      int result;
      ro_box_s got = read_run(store, c.run->ox, &result);
      ASSERT_EQ(result, 0) << when << " ox " << c.run->ox;
      EXPECT_EQ(got.s_line, c.line) << when << " ox " << c.run->ox;
      EXPECT_EQ(got.e_line, c.end_line) << when << " ox " << c.run->ox;
      EXPECT_EQ(got.a_y, c.y) << when << " ox " << c.run->ox;
    }
  };
  check_all("before the worker");

  const int bias = store.take_shift_bias();
  ASSERT_GT(bias, 0);
  // Only the two records past the threshold line get the bias, which is why its use count is 2
  // below. Progress then moves past all the records, so reads stop adding the pending shift and
  // rely on the bias.
  for (const ro_box_s* run : {&moved, &other_flow}) ASSERT_EQ(store.shift_key(run->ox, bias), 0);
  store.set_shift_progress(store.object_count());
  check_all("after the worker");
  EXPECT_EQ(store.shift_bias(bias).use_count, 2);

  // Once the shift ends, a read writes the record back and frees the bias.
  store.end_shift();
  check_all("after the shift");
  EXPECT_EQ(store.shift_bias(bias).use_count, 0);
  // 10 + 3: the key must agree with the line now stored in the record.
  EXPECT_EQ(store.index_entry(moved.ox).key, 13u);
  check_all("written back");
}

TEST(DisplayStore, FreeingALaggingRecordReleasesItsBias) {
  compose store;
  ro_box_s run = text_run(10, 0);
  ASSERT_EQ(store.insert_object(&run), 0);
  // Moves lines by 2 and leaves y alone.
  store.begin_shift(0, 2, 0, 0);
  const int bias = store.take_shift_bias();
  ASSERT_EQ(store.shift_key(run.ox, bias), 0);
  EXPECT_EQ(static_cast<uint32_t>(store.shift_key(run.ox, bias)), CONDITION) << "a key lags by one bias at most";
  // Still 1: the refused second call must not count as a use, or the bias could never drop back to
  // 0.
  EXPECT_EQ(store.shift_bias(bias).use_count, 1);
  ASSERT_EQ(store.free_object(run.ox), 0);
  EXPECT_EQ(store.shift_bias(bias).use_count, 0);
  EXPECT_EQ(store.free_object(run.ox), 0) << "a released index is left alone";
  // The second free_object answered 0 but did not count the index again; an index freed twice
  // could be handed to two records.
  EXPECT_EQ(store.free_object_count(), 1);
}

// A reader on the user-interface side against the worker moving the keys:
// every read sees the record already moved, whichever side of the worker's
// progress it falls on.
TEST(DisplayStore, ReaderSeesMovedRecordsWhileTheWorkerShifts) {
  compose store;
  constexpr int32_t RECORDS = 2000;
  for (int32_t i = 0; i < RECORDS; i++) {
    ro_box_s run = text_run(100 + i, 10 * i);
    ASSERT_EQ(store.insert_object(&run), 0);
  }
  store.begin_shift(0, 7, 25, 0);
  const int bias = store.take_shift_bias();
  ASSERT_GT(bias, 0);
  std::atomic<bool> done{false};
  std::atomic<int> wrong{0};
  std::thread reader([&] {
    int32_t index = 1;
    while (!done.load()) {
      int result;
      ro_box_s got = read_run(store, index, &result);
      if (result != 0 || got.s_line != 100 + (index - 1) + 7 || got.a_y != 10 * (index - 1) + 25) ++wrong;
      // Goes round 1 to 2000: index 2000 gives 2000 % 2000 + 1 = 1, and 0 is never read.
      index = index % RECORDS + 1;
    }
  });
  // Failures are counted and checked after the join. An ASSERT inside the loop would return while
  // the reader is still joinable, and destroying a joinable std::thread terminates the program.
  int refused = 0;
  for (int32_t index = 1; index <= RECORDS; index++) {
    // The key and the progress move together under the store's mutex, as
    // the worker moves them: a reader between the two would add the shift
    // twice.
    auto_mutex hold(&store.lock);
    if (store.shift_key(index, bias) != 0) ++refused;
    store.set_shift_progress(index);
  }
  // Must come before the join, as the reader loops until it sees this flag.
  done.store(true);
  reader.join();
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(wrong.load(), 0);
  // The shift ends after the reader has stopped, so all of its reads fall while the shift is
  // pending.
  store.end_shift();
}

// Keeps a record of the calls the store makes on an attached view, so a test can tell whether an
// object was removed singly or the regions were reset.
class recording_view : public compose_view {
 public:
  bool is_valid_view() const override { return true; }
  int32_t visible_top() const override { return 0; }
  int32_t visible_height() const override { return 1000; }
  void mrt_reset() override { ++resets; }
  void mrt_remove_object(int32_t ox) override { removed.push_back(ox); }
  int resets = 0;
  std::vector<int32_t> removed;
};

// Every entry starts with ox 1; tests that need to tell entries apart set their own ox afterwards.
ra_entry_s area(int32_t y, int32_t x = 0, uint16_t z = 0, int16_t page = 0) {
  ra_entry_s entry{};
  entry.flags = RO_TEXT_RUN;
  entry.s_page = page;
  entry.r_y = y;
  entry.height = 90;
  entry.a_x = x;
  entry.z = z;
  entry.ox = 1;
  return entry;
}

// Entries that ra_get_active refuses are left out, so the result can be shorter than active_count
// when removed entries are still in the index.
std::vector<int32_t> active_order(compose& store) {
  std::vector<int32_t> order;
  for (int32_t at = 0; at < store.active_count(); at++) {
    ra_entry_s entry;
    if (store.ra_get_active(at, &entry) == 0) order.push_back(entry.ox);
  }
  return order;
}

TEST(RenderArea, SortsByPageYZAndXKeepingTies) {
  compose store;
  struct placed {
    int16_t page;
    int32_t y, x;
    uint16_t z;
    int32_t ox;
  };
  // Each row is page, y, x, z, ox. 13 and 14 are equal in all four sort keys and differ only in
  // the order they were put in.
  const placed entries[] = {{1, 0, 0, 0, 10},   {0, 500, 0, 0, 11}, {0, 100, 50, 0, 12}, {0, 100, 20, 0, 13},
                            {0, 100, 20, 0, 14}, {0, 100, 0, 1, 15}, {-1, 900, 0, 0, 16}};
  for (const placed& p : entries) {
    ra_entry_s entry = area(p.y, p.x, p.z, p.page);
    entry.ox = p.ox;
    // With -1 a new slot is taken. The answer is the slot's number, so any value from 0 up is
    // success.
    int32_t index = -1;
    ASSERT_GE(store.ra_put_entry(&entry, &index), 0);
  }
  ASSERT_EQ(store.build_active_index(), 0);
  // Page decides first, so 16 leads on page -1 despite y 900 and 10 on page 1 comes last. Within
  // page 0 and y 100, z outranks x: 15 has x 0 but z 1, and follows 12 with x 50 and z 0.
  EXPECT_EQ(active_order(store), (std::vector<int32_t>{16, 13, 14, 12, 15, 11, 10}));
}

TEST(RenderArea, MarkedBordersSortLastWhenAsked) {
  compose store;
  // Set before build_active_index, which makes the order. By y alone the border at 0 would come
  // ahead of the run at 500.
  store.options = COMPOSE_BORDERS_LAST;
  ra_entry_s border = area(0);
  border.flags |= RA_MARKED_BORDER;
  border.ox = 2;
  ra_entry_s run = area(500);
  run.ox = 3;
  for (ra_entry_s* entry : {&border, &run}) ASSERT_GE(store.ra_put_entry(entry, nullptr), 0);
  ASSERT_EQ(store.build_active_index(), 0);
  EXPECT_EQ(active_order(store), (std::vector<int32_t>{3, 2}));
}

TEST(RenderArea, FindDisplayIndexAnswersTheLastEntryAboveY) {
  compose empty;
  // An empty table answers 0, the same as a hit on the first entry, so the answer alone does not
  // prove that an entry exists.
  EXPECT_EQ(empty.find_display_index(150), 0);
  compose store;
  // Put in out of order, so the search depends on the sorted index and not on slot order.
  for (int32_t y : {200, 0, 100}) {
    ra_entry_s entry = area(y);
    entry.ox = 1000 + y;
    ASSERT_GE(store.ra_put_entry(&entry, nullptr), 0);
  }
  ASSERT_EQ(store.build_active_index(), 0);
  // The entry must start strictly above y: 100 answers the entry at 0, not the one at 100. Where
  // nothing starts above, as for 0 and -50, the first entry is the answer.
  const std::pair<int32_t, int32_t> cases[] = {{150, 1000 + 100}, {100, 1000 + 0}, {0, 1000 + 0},
                                               {-50, 1000 + 0}, {250, 1000 + 200}, {200, 1000 + 100}};
  for (auto [y, ox] : cases) {
    ra_entry_s found;
    ASSERT_EQ(store.ra_get_active(store.find_display_index(y), &found), 0) << y;
    EXPECT_EQ(found.ox, ox) << "y " << y;
  }
}

// Entry 5 comes first in the display list; entry 4 ends where entry 5 starts.
TEST(RenderArea, FindObjectAtPointIncludesTheEndPosition) {
  compose store;
  ra_entry_s first = area(0);
  first.ox = 5;
  // Positions are ordered by line, then by place in the line: this entry runs from 2/4 to 3/7, the
  // next from 1/0 to 2/3 and the last from 9/0 to 9/3. Only r_y sets their places 0, 1 and 2 in
  // the display list.
  first.s_line = 2, first.s_pos = 4, first.e_line = 3, first.e_pos = 7;
  ra_entry_s ending = area(50);
  ending.ox = 4;
  ending.s_line = 1, ending.s_pos = 0, ending.e_line = 2, ending.e_pos = 3;
  ra_entry_s later = area(100);
  later.ox = 6;
  later.s_line = 9, later.s_pos = 0, later.e_line = 9, later.e_pos = 3;
  for (ra_entry_s* entry : {&first, &ending, &later}) ASSERT_GE(store.ra_put_entry(entry, nullptr), 0);
  ASSERT_EQ(store.build_active_index(), 0);
  struct point_case {
    int32_t position, line;
    int32_t ox, at;
  };
  const point_case cases[] = {
      {4, 2, 5, 0},   // the start position is inside
      {3, 2, 4, 1},   // before it is not: the entry that ends there holds it
      {7, 3, 5, 0},   // the end position is inside
      {8, 3, 5, 0},   // beyond every entry: the nearest start line (2 for line 3)
      {3, 9, 6, 2},  {0, 8, 6, 2}, {0, 40, 6, 2}, {0, 0, 4, 1}};
  for (const point_case& c : cases) {
    int32_t at = -1;
    ra_entry_s found{};
    EXPECT_EQ(store.find_object_at_point(c.position, c.line, &at, &found), 0) << c.position << "/" << c.line;
    EXPECT_EQ(found.ox, c.ox) << c.position << "/" << c.line;
    EXPECT_EQ(at, c.at) << c.position << "/" << c.line;
  }
  compose none;
  int32_t at = 0;
  ra_entry_s found{};
  EXPECT_EQ(static_cast<uint32_t>(none.find_object_at_point(0, 0, &at, &found)), END_OF_DATA);
  // The place is overwritten even on failure: it went in as 0, which would look like a hit on the
  // first entry.
  EXPECT_EQ(at, -1);
}

TEST(RenderArea, FreedSlotWrittenAgainIsNotHandedOutTwice) {
  compose store;
  ra_entry_s entry = area(0);
  int32_t first = -1, second = -1;
  ASSERT_GE(store.ra_put_entry(&entry, &first), 0);
  ASSERT_GE(store.ra_put_entry(&entry, &second), 0);
  ASSERT_EQ(store.ra_remove_entry(first), 0);
  ASSERT_EQ(store.build_active_index(), 0);  // the deleted slot is free now
  int32_t again = first;
  // Passing a known index writes into that slot. The slot must also leave the free ones, or the
  // next new entry would be given it and overwrite this one.
  ASSERT_EQ(store.ra_put_entry(&entry, &again), first);
  int32_t fresh = -1;
  ASSERT_GE(store.ra_put_entry(&entry, &fresh), 0);
  EXPECT_NE(fresh, first);
  EXPECT_NE(fresh, second);
}

TEST(RenderArea, RemovedEntriesLeaveTheViewsAndTheIndex) {
  compose store;
  recording_view view;
  ASSERT_EQ(store.attach_view(&view), 0);
  ra_entry_s tall = area(0);
  tall.height = 5000;
  tall.ox = 7;
  ra_entry_s run = area(300);
  run.ox = 8;
  int32_t tall_index = -1, run_index = -1;
  ASSERT_GE(store.ra_put_entry(&tall, &tall_index), 0);
  ASSERT_GE(store.ra_put_entry(&run, &run_index), 0);
  ASSERT_EQ(store.build_active_index(), 0);
  // The tall area spans 0 to 5000 and reaches past 1000; the run ends at 390 and is not collected.
  EXPECT_EQ(store.collect_ranges_from(1000), 1);

  // The run is not in the range list, so the view is told to drop that one object and keeps its
  // regions.
  ASSERT_EQ(store.ra_remove_entry(run_index), 0);
  EXPECT_EQ(view.removed, (std::vector<int32_t>{8}));
  EXPECT_EQ(view.resets, 0);
  ASSERT_EQ(store.ra_remove_entry(tall_index), 0);
  EXPECT_EQ(view.resets, 1) << "an object of the range list resets the regions";
  EXPECT_EQ(store.range_list()[0].kind, 0);
  ra_entry_s deleted;
  // Removal only marks the entry: its place in the active index remains and reads as END_OF_DATA
  // until build_active_index drops it.
  EXPECT_EQ(static_cast<uint32_t>(store.ra_get_active(0, &deleted)), END_OF_DATA);
  int32_t at = 1;
  EXPECT_EQ(static_cast<uint32_t>(store.get_live_object(&at, &deleted, true)), END_OF_DATA);
  EXPECT_EQ(at, 0);
  ASSERT_EQ(store.build_active_index(), 0);
  EXPECT_EQ(store.active_count(), 0);
  // The view is a local declared after the store and so is destroyed first; detaching keeps the
  // store from holding its address beyond that.
  store.detach_view(&view);
}

}  // namespace
