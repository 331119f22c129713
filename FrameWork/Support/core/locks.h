// The lock family: a re-entrant mutex, scope holders for a mutex and for an
// int flag, a wait-and-signal condition and a plain counting mini lock.
#pragma once
#include <atomic>
#include <cstdint>

#include "Platform/critical_section.h"

class mutex {
 public:
  mutex() = default;
  mutex(const mutex&) = delete;
  mutex& operator=(const mutex&) = delete;
  // Inline: every string-pool call takes its pool's lock.
  void lock() { section.enter(); }
  int trylock();
  void unlock() {
    if (!section.leave()) report_unheld_unlock();
  }

 private:
  static void report_unheld_unlock();
  platform::critical_section section;
};

class auto_mutex {
 public:
  auto_mutex() = default;
  explicit auto_mutex(mutex* m) : held(m) {
    if (held) held->lock();
  }
  ~auto_mutex() {
    if (held) held->unlock();
  }
  auto_mutex(const auto_mutex&) = delete;
  auto_mutex& operator=(const auto_mutex&) = delete;
  int lock(mutex* m);
  int trylock(mutex* m);
  int release();

 private:
  mutex* held = nullptr;
};

class auto_clear {
 public:
  auto_clear() = default;
  explicit auto_clear(int* flag);
  ~auto_clear();
  auto_clear(const auto_clear&) = delete;
  auto_clear& operator=(const auto_clear&) = delete;
  int set(int* flag);
  int clear();

 private:
  int* held = nullptr;
};

class condition {
 public:
  condition() = default;
  condition(const condition&) = delete;
  condition& operator=(const condition&) = delete;
  int signal();
  int signal_all();
  // Whether a thread waits now (a signal without one does nothing).
  bool has_waiters() const { return waiters.load(std::memory_order_acquire) != 0; }
  // 0 when signalled, ERROR_TIME_OUT when the time ran out; 0xFFFFFFFF waits
  // without limit.
  int wait(int milliseconds);

 private:
  platform::event_pair events;
  std::atomic<int32_t> waiters{0};  // changed inside the section
  platform::critical_section section;
};

// Not thread safe: the counter is a plain int shared by its holders.
class mini_lock {
 public:
  mini_lock() = default;
  ~mini_lock();
  mini_lock(const mini_lock&) = delete;
  mini_lock& operator=(const mini_lock&) = delete;
  void set_lock_counter(int* counter);
  int test_and_set(int* counter);
  void lock(int* counter = nullptr);
  void unlock();
  int trylock();

 private:
  int* lock_counter = nullptr;
  int32_t held = 0;
};
