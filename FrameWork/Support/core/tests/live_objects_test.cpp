// live_objects: an address is checked, and the object read, only while it
// lives, whichever thread makes and destroys it.
#include "FrameWork/Support/core/live_objects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

live_objects& tracked() {
  static live_objects& live = live_objects::make();
  return live;
}

// An object that registers itself, as the views and sheets do.
struct stamped {
  stamped() { tracked().add(this); }
  ~stamped() {
    tracked().remove(this);
    stamp = 0;
  }
  int stamp = 7;
};

}  // namespace

TEST(LiveObjects, HoldsOnlyWhatLives) {
  auto* one = new stamped;
  stamped two;
  EXPECT_TRUE(tracked().holds(one));
  EXPECT_TRUE(tracked().holds(&two, [&] { return two.stamp == 7; }));
  EXPECT_FALSE(tracked().holds(&two, [] { return false; }));
  EXPECT_FALSE(tracked().holds(nullptr));
  int other = 0;
  EXPECT_FALSE(tracked().holds(&other));
  delete one;
  EXPECT_FALSE(tracked().holds(one));
  EXPECT_TRUE(tracked().holds(&two));
}

// One thread makes and destroys objects while another checks the addresses
// it saw and reads each one it is told lives: the read never meets an
// object being destroyed (the sanitizer build reports a read of freed memory).
TEST(LiveObjects, AReadUnderTheCheckNeverMeetsAFreedObject) {
  constexpr int ROUNDS = 20000;
  std::atomic<const void*> latest{nullptr};
  std::atomic<bool> done{false};
  std::thread maker([&] {
    for (int n = 0; n < ROUNDS; ++n) {
      auto* object = new stamped;
      latest = object;
      delete object;
    }
    done = true;
  });
  int wrong = 0;
  while (!done) {
    const auto* object = static_cast<const stamped*>(latest.load());
    tracked().holds(object, [&] {
      if (object->stamp != 7) ++wrong;
      return true;
    });
  }
  maker.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_FALSE(tracked().holds(latest.load()));
}
