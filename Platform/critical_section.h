// Critical sections and event pairs: the thread primitives under the
// system's lock classes. A critical section is re-entrant and knows its
// owner and depth, so that an unlock by a thread that holds nothing can be
// refused instead of corrupting the lock.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

uint32_t current_thread_id();

class critical_section {
 public:
  void enter();
  bool try_enter();
  // Releases one level; false (and nothing released) when the calling
  // thread does not hold the section.
  bool leave();
  bool held_by_caller() const;
  bool held() const { return owner_.load() != 0; }
  int depth() const { return depth_; }

 private:
  std::recursive_mutex mutex_;
  std::atomic<uint32_t> owner_{0};
  int depth_ = 0;
};

// Two events waited on together: an auto-reset "signal" event that releases
// one waiter and a manual-reset "broadcast" event that releases all.
class event_pair {
 public:
  enum wake { woke_signal = 0, woke_broadcast = 1, timed_out = -1 };
  void set_signal();
  void set_broadcast();
  void reset_broadcast();
  // Waits for either event; milliseconds of 0xFFFFFFFF wait without limit.
  wake wait(uint32_t milliseconds);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool signal_ = false;
  bool broadcast_ = false;
};

}  // namespace platform
