// Inside the script manager: the process-wide record and its background
// threads, shared by the manager's own sources and its tests.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script_manager.h"

namespace sm_detail {

// One background thread; its address is the thread handle scripts see, and
// it lives as long as the manager so that the handle stays valid.
struct thread_record {
  std::thread thread;
  std::mutex state_lock;
  std::condition_variable ended_signal;
  bool ended = false;
};

struct manager {
  mutex lock;
  std::vector<sm_running_slot_s> running;
  std::vector<std::unique_ptr<sm_finished_s>> finished;
  std::vector<std::unique_ptr<thread_record>> threads;
  // The session data that every script of the process shares.
  std::unique_ptr<xStringPool> session_data;
};

extern manager* current;

int32_t now_seconds();
// Tests set the clock of start and end times; null restores the system's.
void set_time_source(int32_t (*now)());
// Waits for every background thread of the manager to end.
void join_threads(manager* target);

}  // namespace sm_detail
