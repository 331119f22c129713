// Critical sections and event pairs: the thread primitives under the
// system's lock classes. A critical section is re-entrant and knows its
// owner and depth, so that an unlock by a thread that holds nothing can be
// refused instead of corrupting the lock.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace platform {

uint32_t current_thread_id();

// Re-entrance is counted here rather than by a recursive mutex, so that the
// uncontended enter and leave stay a few instructions (every string-pool
// call takes its pool's lock).
class critical_section {
 public:
  void enter() {
    std::thread::id self = std::this_thread::get_id();
    if (owner_.load(std::memory_order_relaxed) == self) {
      ++depth_;
      return;
    }
    mutex_.lock();
    owner_.store(self, std::memory_order_relaxed);
    depth_ = 1;
  }

  bool try_enter() {
    std::thread::id self = std::this_thread::get_id();
    if (owner_.load(std::memory_order_relaxed) == self) {
      ++depth_;
      return true;
    }
    if (!mutex_.try_lock()) return false;
    owner_.store(self, std::memory_order_relaxed);
    depth_ = 1;
    return true;
  }

  // Releases one level; false (and nothing released) when the calling
  // thread does not hold the section.
  bool leave() {
    if (!held_by_caller()) return false;
    if (--depth_ == 0) {
      owner_.store(std::thread::id(), std::memory_order_relaxed);
      mutex_.unlock();
    }
    return true;
  }

  bool held_by_caller() const { return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id(); }
  bool held() const { return owner_.load(std::memory_order_relaxed) != std::thread::id(); }
  int depth() const { return depth_; }

 private:
  std::mutex mutex_;
  std::atomic<std::thread::id> owner_{};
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
