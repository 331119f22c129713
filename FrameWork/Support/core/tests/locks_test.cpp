// Locks: re-entrance, misuse reports, condition wake-ups and mini locks.
#include "FrameWork/Support/core/locks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"

// Holds are counted per thread: two locks need two unlocks before another thread can take the
// mutex. The tries run on a second thread because the owner's own trylock would succeed anyway and
// prove nothing.
TEST(Mutex, IsReentrantAndExcludesOtherThreads) {
  mutex m;
  m.lock();
  m.lock();
  int taken_elsewhere = -1;
  std::thread([&] { taken_elsewhere = m.trylock(); }).join();
  EXPECT_EQ(taken_elsewhere, 0);
  m.unlock();
  m.unlock();
  std::thread([&] {
    taken_elsewhere = m.trylock();
    if (taken_elsewhere) m.unlock();
  }).join();
  EXPECT_EQ(taken_elsewhere, 1);
}

// Three unlocks without a hold, over two mutexes, may add at most one box in total, so the report
// is not kept per mutex.
TEST(Mutex, UnheldUnlockIsReportedOnceAndSkipped) {
  box_counter boxes;
  mutex m;
  m.unlock();
  m.unlock();
  mutex other;
  other.unlock();
  // The once-per-process report may have been made by an earlier test.
  EXPECT_LE(boxes.count(), 1u);
  // A skipped unlock must leave the hold count untouched: one lock and one nested trylock still
  // take exactly two unlocks.
  m.lock();  // still usable
  EXPECT_EQ(m.trylock(), 1);
  m.unlock();
  m.unlock();
}

// A refused lock or trylock must not take the second mutex, which is why another thread tries it.
// The two refusals account for the two boxes; the empty release comes after the count.
TEST(AutoMutex, SecondLockIsMisuseAndKeepsTheFirst) {
  box_counter boxes;
  mutex first, second;
  {
    auto_mutex hold(&first);
    EXPECT_EQ(hold.lock(&second), ERROR_CONDITION);
    EXPECT_EQ(hold.trylock(&second), ERROR_CONDITION);
    bool free_elsewhere = false;
    std::thread([&] {
      free_elsewhere = second.trylock();
      if (free_elsewhere) second.unlock();
    }).join();
    EXPECT_TRUE(free_elsewhere);
  }
  EXPECT_EQ(boxes.count(), 2u);
  auto_mutex empty;
  EXPECT_EQ(empty.release(), ERROR_CONDITION);
  EXPECT_EQ(empty.trylock(&first), 1);
  EXPECT_EQ(empty.release(), 0);
}

TEST(AutoClear, RaisesForItsScopeAndReportsMisuse) {
  box_counter boxes;
  int flag = 0;
  {
    auto_clear c(&flag);
    EXPECT_EQ(flag, 1);
    int other = 0;
    EXPECT_EQ(c.set(&other), ERROR_CONDITION);
    EXPECT_EQ(other, 0);
  }
  EXPECT_EQ(flag, 0);
  auto_clear empty;
  EXPECT_EQ(empty.clear(), ERROR_CONDITION);
  EXPECT_EQ(empty.set(&flag), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(empty.clear(), 0);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(boxes.count(), 2u);
}

// A signal is not stored, so the wait that follows it runs into its 10 ms limit.
TEST(Condition, SignalWithoutWaiterIsDropped) {
  condition c;
  EXPECT_EQ(c.signal(), 0);
  EXPECT_EQ(c.wait(10), ERROR_TIME_OUT);
}

TEST(Condition, SignalAllWakesCurrentWaitersOnly) {
  condition c;
  std::atomic<int> woken{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 3; ++i)
    threads.emplace_back([&] {
      if (c.wait(5000) == 0) ++woken;
    });
  // Give the three time to start waiting, then wake them all at once.
  while (true) {
    // One signal_all could come before some threads wait and be lost to them, so it is repeated
    // until all three have woken.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    c.signal_all();
    if (woken.load() == 3) break;
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(woken.load(), 3);
  EXPECT_EQ(c.wait(20), ERROR_TIME_OUT);  // a later waiter still waits
}

TEST(Condition, SignalReleasesOneWaiter) {
  condition c;
  std::atomic<int> result{1};
  std::thread waiter([&] { result = c.wait(5000); });
  // The starting 1 is neither success nor ERROR_TIME_OUT and means the waiter has not returned
  // yet.
  while (result.load() == 1) {
    c.signal();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  waiter.join();
  EXPECT_EQ(result.load(), 0);
}

TEST(MiniLock, CountsHoldsAndUndoesOneOnDestruction) {
  int counter = 0;
  {
    mini_lock l;
    l.lock(&counter);
    l.lock();
    EXPECT_EQ(counter, 2);
  }
  EXPECT_EQ(counter, 1);

  int shared = 0;
  mini_lock a, b;
  // Here 0 means taken and 1 means held, the reverse of mutex::trylock. The failed test_and_set
  // still ties b to the counter, so its trylock needs no argument.
  EXPECT_EQ(a.test_and_set(&shared), 0);
  EXPECT_EQ(shared, 1);
  EXPECT_EQ(b.test_and_set(&shared), 1);
  EXPECT_EQ(b.trylock(), 1);
  a.unlock();
  EXPECT_EQ(b.trylock(), 0);

  mini_lock none;
  none.lock();  // neither counter: nothing happens
  EXPECT_EQ(none.trylock(), 0);
}
