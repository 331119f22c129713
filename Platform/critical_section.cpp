// Thread ids and event pairs over a condition variable.
#include "Platform/critical_section.h"

#include <chrono>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

// Caches each thread's kernel id after one system call, and builds two events from a pair of flags
// under one mutex. The setters change a flag and notify; wait tests the flags themselves, so an
// event set before the wait is not lost.
uint32_t current_thread_id() {
  static thread_local uint32_t id = static_cast<uint32_t>(syscall(SYS_gettid));
  return id;
}

void event_pair::set_signal() {
  std::lock_guard<std::mutex> hold(mutex_);
  signal_ = true;
  changed_.notify_one();
}

void event_pair::set_broadcast() {
  std::lock_guard<std::mutex> hold(mutex_);
  broadcast_ = true;
  changed_.notify_all();
}

void event_pair::reset_broadcast() {
  std::lock_guard<std::mutex> hold(mutex_);
  broadcast_ = false;
}

event_pair::wake event_pair::wait(uint32_t milliseconds) {
  std::unique_lock<std::mutex> hold(mutex_);
  auto ready = [this] { return signal_ || broadcast_; };
  if (milliseconds == 0xFFFFFFFFu) {
    changed_.wait(hold, ready);
  } else if (!changed_.wait_for(hold, std::chrono::milliseconds(milliseconds), ready)) {
    return timed_out;
  }
  // With both set, broadcast wins and the signal stays for a later wait.
  if (broadcast_) return woke_broadcast;
  signal_ = false;  // auto-reset: one waiter consumes it
  return woke_signal;
}

}  // namespace platform
