// The shift and clean-up workers: what moves after a section compose and
// what stays, ancestors that grow with the section, reads while the worker
// runs, biases given back by the clean-up, and workers stopped and joined
// when the compose object goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/compose_view.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

ro_box_s run_at(int32_t line, int32_t y, int16_t flow_key) {
  ro_box_s run{};
  run.size = RO_BOX_SIZE;
  run.type = RO_TEXT_RUN;
  run.s_line = line;
  run.e_line = line;
  run.a_y = y;
  run.height = 200;
  run.flow_key = flow_key;
  return run;
}

box_state_s box_at(int32_t parent, int32_t start_line, int32_t end_line, int32_t height) {
  box_state_s box{};
  box.size = BOX_STATE_SIZE;
  box.type = RO_BOX;
  box.p_ox = parent;
  box.b_ox = -1;
  box.s_y = start_line;
  box.e_y = end_line;
  box.margin.height = box.border.height = box.content.height = height;
  return box;
}

// A store of a root box, a section box holding `runs` text runs (one a line
// from line 1, y 100 apart, flow key 0 for even lines and 1 for odd ones),
// and the box after the section at line `after`.
struct shift_store {
  explicit shift_store(int runs, int32_t after) {
    box_state_s root = box_at(0, 0, runs + 10, 100000);
    store.add_object(&root, 0);  // index 1
    box_state_s body = box_at(1, 0, runs + 10, 90000);
    store.add_object(&body, 0);  // index 2
    for (int i = 0; i < runs; ++i) {
      ro_box_s run = run_at(1 + i, 100 * (1 + i), static_cast<int16_t>((1 + i) % 2));
      store.add_object(&run, 0);
    }
    box_state_s next = box_at(2, after, after + 1, 300);
    store.add_object(&next, 0);
    next_box = store.object_count();
  }
  ro_box_s run(int32_t line, int* result) {
    ro_box_s out{};
    out.size = RO_BOX_SIZE;
    *result = store.get_object(2 + line, &out);
    return out;
  }
  compose store;
  int32_t next_box = 0;
};

TEST(ShiftWorker, MovesWhatFollowsTheSectionAndLeavesWhatPrecedesIt) {
  shift_store s(40, 20);
  ASSERT_EQ(s.store.dop_shift_task_start(s.next_box, 3, 500), 0);
  ASSERT_EQ(s.store.dop_shift_task_wait(), 0);
  EXPECT_FALSE(s.store.shift_running());
  for (int32_t line = 1; line <= 40; ++line) {
    SCOPED_TRACE(line);
    int result = 0;
    const ro_box_s run = s.run(line, &result);
    ASSERT_EQ(result, 0);
    const bool after = line >= 20;
    EXPECT_EQ(run.s_line, line + (after ? 3 : 0));
    // The y delta applies only in the next box's flow (key 0).
    EXPECT_EQ(run.a_y, 100 * line + (after && run.flow_key == 0 ? 500 : 0));
  }
  // The body (the next box's parent) grew; the root is left to the caller.
  box_state_s body{};
  body.size = BOX_STATE_SIZE;
  ASSERT_EQ(s.store.get_object(2, &body), 0);
  EXPECT_EQ(body.e_y, 50 + 3);
  EXPECT_EQ(body.content.height, 90000 + 500);
  box_state_s root{};
  root.size = BOX_STATE_SIZE;
  ASSERT_EQ(s.store.get_object(1, &root), 0);
  EXPECT_EQ(root.e_y, 50);
  EXPECT_EQ(root.content.height, 100000);
}

TEST(ShiftWorker, ShiftsAddUpAndTheCleanUpGivesTheBiasesBack) {
  shift_store s(300, 100);
  ASSERT_EQ(s.store.dop_shift_task_start(s.next_box, 2, 0), 0);
  ASSERT_EQ(s.store.dop_shift_task_wait(), 0);
  // Without a box the threshold is the end of the last section.
  s.store.last_section_end_line = 200;
  ASSERT_EQ(s.store.dop_shift_task_start(0, -1, 700), 0);
  ASSERT_EQ(s.store.dop_shift_task_wait(), 0);
  EXPECT_GT(s.store.bias_in_use_count(), 0);
  auto check = [&] {
    for (int32_t line = 1; line <= 300; ++line) {
      int result = 0;
      const ro_box_s run = s.run(line, &result);
      ASSERT_EQ(result, 0);
      int32_t moved = line;
      if (moved >= 100) moved += 2;
      if (moved >= 200) moved -= 1;
      ASSERT_EQ(run.s_line, moved) << line;
      ASSERT_EQ(run.a_y, 100 * line) << line;  // no box: no y delta
    }
  };
  check();
  ASSERT_EQ(s.store.dop_start_cleanup(), 0);
  for (int i = 0; i < 5000 && s.store.cleanup_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(s.store.cleanup_running());
  EXPECT_EQ(s.store.bias_in_use_count(), 0);
  check();
}

// Every shift leaves the records before its threshold on a bias of their
// own; the 256th finds all 255 taken and waits while the clean-up gives
// them back.
TEST(ShiftWorker, AShiftWaitsForTheCleanUpWhenEveryBiasIsTaken) {
  compose store;
  constexpr int records = 300;
  for (int r = 1; r <= records; ++r) {
    ro_box_s run = run_at(10 * r, 0, 0);
    ASSERT_EQ(store.add_object(&run, 0), 0);
  }
  constexpr int shifts = SHIFT_BIAS_COUNT;
  for (int j = 1; j <= shifts; ++j) {
    // Record j has moved j - 1 times.
    store.last_section_end_line = 10 * j + (j - 1);
    ASSERT_EQ(store.dop_shift_task_start(0, 1, 0), 0) << j;
    ASSERT_EQ(store.dop_shift_task_wait(), 0) << j;
    if (j == shifts - 1) {
      EXPECT_EQ(store.bias_in_use_count(), SHIFT_BIAS_COUNT - 1);
    }
  }
  // The clean-up has given entries back.
  EXPECT_LT(store.bias_in_use_count(), SHIFT_BIAS_COUNT - 1);
  for (int r = 1; r <= records; ++r) {
    ro_box_s run{};
    run.size = RO_BOX_SIZE;
    ASSERT_EQ(store.get_object(r, &run), 0);
    ASSERT_EQ(run.s_line, 10 * r + std::min(r, shifts)) << r;
  }
}

// Clearing the store stops a running clean-up first.
TEST(ShiftWorker, ClearingTheStoreStopsTheCleanUp) {
  shift_store s(20000, 1);
  ASSERT_EQ(s.store.dop_shift_task_start(s.next_box, 1, 0), 0);
  ASSERT_EQ(s.store.dop_shift_task_wait(), 0);
  ASSERT_GT(s.store.bias_in_use_count(), 0);
  ASSERT_EQ(s.store.dop_start_cleanup(), 0);
  s.store.clear_store();
  EXPECT_FALSE(s.store.cleanup_running());
  EXPECT_EQ(s.store.object_count(), 0);
  EXPECT_EQ(s.store.bias_in_use_count(), 0);
  // And it starts again.
  EXPECT_EQ(s.store.dop_start_cleanup(), 0);
  for (int i = 0; i < 5000 && s.store.cleanup_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(s.store.cleanup_running());
}

TEST(ShiftWorker, NoDeltaStartsNoWorkerAndClearsThePassMarks) {
  shift_store s(10, 5);
  s.store.state_flags |= COMPOSE_PASS_RECORDING;
  ro_box_s run = run_at(3, 300, 0);
  ASSERT_EQ(s.store.insert_object(&run), 0);
  const int32_t index = run.ox;
  EXPECT_NE(s.store.index_entry(index).key & OX_KEY_PASS_WRITTEN, 0u);
  ASSERT_EQ(s.store.dop_shift_task_start(s.next_box, 0, 0), 0);
  EXPECT_FALSE(s.store.shift_running());
  EXPECT_EQ(s.store.index_entry(index).key & OX_KEY_PASS_WRITTEN, 0u);
  EXPECT_EQ(s.store.dop_shift_task_wait(), 0);
  // A box that is not there.
  EXPECT_LT(s.store.dop_shift_task_start(9999, 1, 1), 0);
}

// A reader on another thread sees every record already moved, whether the
// worker has reached it or not.
TEST(ShiftWorker, ReadsWhileTheWorkerRunsSeeMovedRecords) {
  constexpr int runs = 20000;
  shift_store s(runs, 1);
  std::atomic<bool> started{false}, failed{false};
  std::atomic<int> reads{0};
  std::thread reader([&] {
    while (!started.load()) std::this_thread::yield();
    for (int pass = 0; pass < 3 && !failed.load(); ++pass)
      for (int32_t line = runs; line >= 1; line -= 7) {
        int result = 0;
        const ro_box_s run = s.run(line, &result);
        ++reads;
        if (result != 0 || run.s_line != line + 5 || run.a_y != 100 * line + (run.flow_key == 0 ? 40 : 0)) {
          failed.store(true);
          break;
        }
      }
  });
  ASSERT_EQ(s.store.dop_shift_task_start(s.next_box, 5, 40), 0);
  started.store(true);
  reader.join();
  EXPECT_EQ(s.store.dop_shift_task_wait(), 0);
  EXPECT_FALSE(failed.load());
  EXPECT_GT(reads.load(), 0);
}

TEST(ShiftWorker, TheComposeObjectStopsAndJoinsItsWorkers) {
  for (int round = 0; round < 3; ++round) {
    auto s = std::make_unique<shift_store>(30000, 1);
    ASSERT_EQ(s->store.dop_shift_task_start(s->next_box, 1, 1), 0);
    // Freed at once: the worker stops at its next record.
    s.reset();
  }
}

class ruler_view : public compose_view {
 public:
  bool is_valid_view() const override { return true; }
  int32_t visible_top() const override { return 0; }
  int32_t visible_height() const override { return 100; }
  void mrt_reset() override {}
  void mrt_remove_object(int32_t) override {}
  void ruler_invalidate() override { ++paints; }
  int paints = 0;
};

TEST(ShiftWorker, AWiderPageRefreshesTheRulersAndTheHeightGrows) {
  shift_store s(4, 2);
  ruler_view view;
  s.store.attach_view(&view);
  ra_entry_s area{};
  area.flags = 0x00010000u;
  area.s_line = area.e_line = 3;
  area.r_y = 1000;
  area.height = 50;
  area.a_x = 0;
  area.a_w = 7000;
  area.ox = 5;
  int32_t slot = -1;
  ASSERT_GE(s.store.ra_put_entry(&area, &slot), 0);
  ASSERT_EQ(s.store.dop_shift_task_start(s.next_box, 1, 100), 0);
  ASSERT_EQ(s.store.dop_shift_task_wait(), 0);
  EXPECT_EQ(s.store.composed_width, 7000);
  EXPECT_EQ(s.store.composed_height, 1150);
  EXPECT_EQ(view.paints, 1);
  ra_entry_s moved{};
  ASSERT_GE(s.store.build_active_index(), 0);
  ASSERT_EQ(s.store.ra_get_active(0, &moved), 0);
  EXPECT_EQ(moved.s_line, 4);
  EXPECT_EQ(moved.r_y, 1100);
  s.store.detach_view(&view);
}

// ---- Waits, biases and the end of the workers ----

// A clock the test moves: every pause of the workers' waits moves it on at
// once, and the clean-up's yields can be held so that no bias comes free.
struct test_clock {
  std::atomic<uint32_t> now{0};
  std::atomic<bool> hold_cleanup{false};
  void attach(compose& store) {
    store.worker_clock_ticks = [this] { return now.load(); };
    store.worker_clock_pause = [this](uint32_t milliseconds) {
      if (milliseconds == 0) {
        while (hold_cleanup.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      } else {
        now.fetch_add(milliseconds);
      }
      std::this_thread::yield();
    };
  }
};

// The boxes shown, from whichever thread shows them (the workers report
// their internal errors themselves).
std::mutex& shown_guard() {
  static std::mutex guard;
  return guard;
}
std::vector<std::string>& shown_texts() {
  static std::vector<std::string> texts;
  return texts;
}
int keep_box(mb::mb_control_s* box) {
  std::lock_guard<std::mutex> hold(shown_guard());
  shown_texts().push_back(box->text);
  box->remember = 0;
  return 1;
}

class ShiftWaits : public ::testing::Test {
 protected:
  void SetUp() override {
    std::lock_guard<std::mutex> hold(shown_guard());
    shown_texts().clear();
    mb::set_dialog_runner(keep_box);
  }
  void TearDown() override { mb::set_dialog_runner(nullptr); }
  static int shown(const char* name) {
    std::lock_guard<std::mutex> hold(shown_guard());
    return static_cast<int>(std::count_if(shown_texts().begin(), shown_texts().end(),
                                          [name](const std::string& t) { return t.find(name) != std::string::npos; }));
  }
  // 300 records, one every ten lines, and 255 shifts that leave every bias
  // entry taken (each record lags by as many lines as shifts reached it).
  static void take_every_bias(compose& store) {
    for (int r = 1; r <= 300; ++r) {
      ro_box_s run = run_at(10 * r, 0, 0);
      ASSERT_EQ(store.add_object(&run, 0), 0);
    }
    for (int j = 1; j < SHIFT_BIAS_COUNT; ++j) {
      store.last_section_end_line = 10 * j + (j - 1);
      ASSERT_EQ(store.dop_shift_task_start(0, 1, 0), 0);
      ASSERT_EQ(store.dop_shift_task_wait(), 0);
    }
    ASSERT_EQ(store.bias_in_use_count(), SHIFT_BIAS_COUNT - 1);
  }
  template <typename Done>
  static bool within_seconds(int seconds, Done done) {
    for (int i = 0; i < seconds * 1000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
  }
};

// No bias comes free in 60 seconds (of the test's clock): the worker gives
// up and ends; the clean-up, once it may run, gives the entries back.
TEST_F(ShiftWaits, AShiftGivesUpAfterSixtySecondsWithoutAFreeBias) {
  compose store;
  test_clock clock;
  clock.attach(store);
  take_every_bias(store);
  clock.hold_cleanup = true;
  const uint32_t started = clock.now.load();
  store.last_section_end_line = 10 * SHIFT_BIAS_COUNT + SHIFT_BIAS_COUNT - 1;
  ASSERT_EQ(store.dop_shift_task_start(0, 1, 0), 0);
  EXPECT_TRUE(within_seconds(20, [] { return shown("compose::dop_cleanup_wait") == 1; }));
  EXPECT_GE(clock.now.load() - started, 60000u);
  EXPECT_FALSE(store.shift_running());
  clock.hold_cleanup = false;
  EXPECT_EQ(store.dop_shift_task_wait(), 0);
  EXPECT_TRUE(within_seconds(20, [&] { return !store.cleanup_running(); }));
  EXPECT_EQ(store.bias_in_use_count(), 0);
}

// A worker that makes no progress for more than 60 of the waiter's seconds
// is given up: 0x8B000000, the thread left to end on its own.
TEST_F(ShiftWaits, TheWaiterGivesUpOnAStalledWorker) {
  shift_store s(20000, 1);
  test_clock clock;
  clock.attach(s.store);
  ASSERT_EQ(s.store.dop_shift_task_start(s.next_box, 1, 0), 0);
  // The worker cannot take the store while the test holds it.
  s.store.lock.lock();
  const uint32_t started = clock.now.load();
  EXPECT_EQ(static_cast<uint32_t>(s.store.dop_shift_task_wait()), 0x8B000000u);
  EXPECT_GT(clock.now.load() - started, 60000u);
  EXPECT_EQ(shown("compose::dop_shift_task_wait"), 1);
  s.store.lock.unlock();
}

class waiting_view : public compose_view {
 public:
  explicit waiting_view(compose* store) : store(store) {}
  bool is_valid_view() const override { return true; }
  int32_t visible_top() const override { return 0; }
  int32_t visible_height() const override { return 100; }
  void mrt_reset() override {}
  void mrt_remove_object(int32_t) override {}
  // Called by the worker at the end of its run when the page grew wider.
  void ruler_invalidate() override { answer = store->dop_shift_task_wait(); }
  compose* store;
  std::atomic<int> answer{1};
};

TEST_F(ShiftWaits, AWaitFromTheWorkerItselfIsRefused) {
  shift_store s(4, 2);
  waiting_view view(&s.store);
  s.store.attach_view(&view);
  ra_entry_s area{};
  area.flags = 0x00010000u;
  area.s_line = area.e_line = 3;
  area.a_w = 8000;
  area.ox = 5;
  int32_t slot = -1;
  ASSERT_GE(s.store.ra_put_entry(&area, &slot), 0);
  ASSERT_EQ(s.store.dop_shift_task_start(s.next_box, 1, 0), 0);
  ASSERT_EQ(s.store.dop_shift_task_wait(), 0);
  EXPECT_EQ(static_cast<uint32_t>(view.answer.load()), 0xC8000000u);
  EXPECT_EQ(shown("compose::dop_shift_task_wait"), 1);
  s.store.detach_view(&view);
}

// Past 128 entries in use, a shift that moves nothing starts the clean-up,
// which brings every record up to date and frees them all.
TEST_F(ShiftWaits, ManyBiasesAreCleanedUpAfterAShiftWithoutDeltas) {
  compose store;
  for (int r = 1; r <= 200; ++r) {
    ro_box_s run = run_at(10 * r, 0, 0);
    ASSERT_EQ(store.add_object(&run, 0), 0);
  }
  constexpr int shifts = 130;
  for (int j = 1; j <= shifts; ++j) {
    store.last_section_end_line = 10 * j + (j - 1);
    ASSERT_EQ(store.dop_shift_task_start(0, 1, 0), 0);
    ASSERT_EQ(store.dop_shift_task_wait(), 0);
  }
  ASSERT_GT(store.bias_in_use_count(), 128);
  EXPECT_FALSE(store.cleanup_running());
  ASSERT_EQ(store.dop_shift_task_start(0, 0, 0), 0);
  EXPECT_TRUE(within_seconds(20, [&] { return !store.cleanup_running(); }));
  EXPECT_EQ(store.bias_in_use_count(), 0);
  for (int r = 1; r <= 200; ++r) {
    EXPECT_EQ(store.index_entry(r).key >> OX_KEY_BIAS_SHIFT, 0u) << r;
    ro_box_s run{};
    run.size = RO_BOX_SIZE;
    ASSERT_EQ(store.get_object(r, &run), 0);
    EXPECT_EQ(run.s_line, 10 * r + std::min(r, shifts)) << r;
  }
}

// A record moved by two shifts lags by one bias: the deltas summed, the
// flow of the first shift kept.
TEST_F(ShiftWaits, TwoShiftsCombineIntoOneBias) {
  shift_store s(10, 5);
  ASSERT_EQ(s.store.dop_shift_task_start(s.next_box, 2, 100), 0);
  ASSERT_EQ(s.store.dop_shift_task_wait(), 0);
  box_state_s other = box_at(2, 3, 4, 300);
  other.flow_key = 1;
  ASSERT_EQ(s.store.add_object(&other, 0), 0);
  ASSERT_EQ(s.store.dop_shift_task_start(other.ox, 1, 50), 0);
  ASSERT_EQ(s.store.dop_shift_task_wait(), 0);
  // Line 6 (flow key 0) was moved by both.
  const int32_t index = 2 + 6;
  const int bias = static_cast<int>(s.store.index_entry(index).key >> OX_KEY_BIAS_SHIFT);
  ASSERT_NE(bias, 0);
  EXPECT_EQ(s.store.shift_bias(bias).line_delta, 3);
  EXPECT_EQ(s.store.shift_bias(bias).y_delta, 150);
  EXPECT_EQ(s.store.shift_bias(bias).flow_key, 0);
  int result = 0;
  const ro_box_s run = s.run(6, &result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(run.s_line, 9);
  EXPECT_EQ(run.a_y, 600 + 150);
  // Line 3 (flow key 1) only by the second, in its own flow.
  const ro_box_s before = s.run(3, &result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(before.s_line, 4);
  EXPECT_EQ(before.a_y, 300 + 50);
}

// Freed while its shift waits for a bias entry and its clean-up runs: both
// workers end before the object goes.
TEST_F(ShiftWaits, DestroyingDuringAShiftEndsBothWorkers) {
  auto store = std::make_unique<compose>();
  test_clock clock;
  clock.attach(*store);
  take_every_bias(*store);
  clock.hold_cleanup = true;
  store->last_section_end_line = 10 * SHIFT_BIAS_COUNT + SHIFT_BIAS_COUNT - 1;
  ASSERT_EQ(store->dop_shift_task_start(0, 1, 0), 0);
  EXPECT_TRUE(within_seconds(20, [&] { return store->cleanup_running(); }));
  clock.hold_cleanup = false;
  store.reset();
}

}  // namespace
