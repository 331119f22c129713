// The lock family. Misuse of the scope classes is reported once per call as
// an internal error and changes nothing.
#include "FrameWork/Support/core/locks.h"

#include <atomic>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {
// One report per process for releasing a mutex that the caller does not hold.
std::atomic<bool> unheld_unlock_reported{false};
}  // namespace

int mutex::trylock() { return section.try_enter() ? 1 : 0; }

// Releasing a lock the caller does not hold would corrupt it: it is skipped.
void mutex::report_unheld_unlock() {
  if (!unheld_unlock_reported.exchange(true))
    mb::internal("mutex::unlock", 1, static_cast<int>(platform::current_thread_id()));
}

int auto_mutex::lock(mutex* m) {
  if (held) {
    mb::internal("auto_mutex::lock", 1, -1);
    return ERROR_CONDITION;
  }
  held = m;
  if (held) held->lock();
  return 0;
}

int auto_mutex::trylock(mutex* m) {
  if (held) {
    mb::internal("auto_mutex::trylock", 1, -1);
    return ERROR_CONDITION;
  }
  if (!m || !m->trylock()) return 0;
  held = m;
  return 1;
}

int auto_mutex::release() {
  if (!held) {
    mb::internal("auto_mutex::release", 1, -1);
    return ERROR_CONDITION;
  }
  held->unlock();
  held = nullptr;
  return 0;
}

auto_clear::auto_clear(int* flag) : held(flag) {
  if (held) *held = 1;
}

auto_clear::~auto_clear() {
  if (held) *held = 0;
}

int auto_clear::set(int* flag) {
  if (held) {
    mb::internal("auto_clear::set", 1, -1);
    return ERROR_CONDITION;
  }
  held = flag;
  if (held) *held = 1;
  return 0;
}

int auto_clear::clear() {
  if (!held) {
    mb::internal("auto_clear::clear", 1, -1);
    return ERROR_CONDITION;
  }
  *held = 0;
  held = nullptr;
  return 0;
}

// A signal with no thread waiting is one load: a document signals its
// background workers at every write, most often with none of them waiting.
// A waiter counts itself before it waits, inside the section, so a signal
// that finds none came before that waiter, as it would inside the section.
int condition::signal() {
  if (waiters.load(std::memory_order_acquire) == 0) return 0;
  section.enter();
  if (waiters > 0) events.set_signal();
  section.leave();
  return 0;
}

int condition::signal_all() {
  if (waiters.load(std::memory_order_acquire) == 0) return 0;
  section.enter();
  if (waiters > 0) events.set_broadcast();
  section.leave();
  return 0;
}

int condition::wait(int milliseconds) {
  section.enter();
  ++waiters;
  section.leave();

  platform::event_pair::wake woke = events.wait(static_cast<uint32_t>(milliseconds));

  section.enter();
  --waiters;
  // The last thread woken by a broadcast closes it, so that a later waiter
  // is not released by an old signal_all.
  if (waiters == 0 && woke == platform::event_pair::woke_broadcast) events.reset_broadcast();
  section.leave();
  return woke == platform::event_pair::timed_out ? ERROR_TIME_OUT : 0;
}

mini_lock::~mini_lock() {
  if (held > 0 && lock_counter) {
    --*lock_counter;
    --held;
  }
}

void mini_lock::set_lock_counter(int* counter) { lock_counter = counter; }

int mini_lock::test_and_set(int* counter) {
  lock_counter = counter;
  if (!lock_counter) return 1;
  if (*lock_counter != 0) return 1;
  *lock_counter = 1;
  ++held;
  return 0;
}

void mini_lock::lock(int* counter) {
  if (counter) lock_counter = counter;
  if (!lock_counter) return;
  ++*lock_counter;
  ++held;
}

void mini_lock::unlock() {
  if (!lock_counter) return;
  --*lock_counter;
  --held;
}

int mini_lock::trylock() { return (lock_counter && *lock_counter != 0) ? 1 : 0; }
