// Background threads of the script manager: starting one for a running slot,
// waiting for its end, and joining them all when the manager goes.
#include <chrono>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script_manager.h"
#include "FrameWork/Support/script/script_manager_detail.h"

using sm_detail::current;
using sm_detail::thread_record;

namespace {

constexpr int WAIT_TIMEOUT_CODE = 258;

void thread_main(thread_record* record, int index) {
  script_manager_thread_start(index);
  std::lock_guard<std::mutex> hold(record->state_lock);
  record->ended = true;
  record->ended_signal.notify_all();
}

thread_record* find_thread(HANDLE thread) {
  if (current == nullptr || thread == nullptr) return nullptr;
  auto_mutex hold(&current->lock);
  for (auto& record : current->threads)
    if (record.get() == thread) return record.get();
  return nullptr;
}

}  // namespace

int script_manager_start_thread(int index, HANDLE* thread) {
  if (thread != nullptr) *thread = nullptr;
  if (current == nullptr) return ERROR_FUNCTION_NOT_SUPPORTED;
  auto_mutex hold(&current->lock);
  if (index < 0 || index >= static_cast<int>(current->running.size())) return ERROR_RANGE;
  sm_running_slot_s& slot = current->running[index];
  if (slot.thread_handle != nullptr) return ERROR_CONTEXT;
  // The handle is in the slot before the thread starts, so the thread's first
  // step always finds it.
  auto record = std::make_unique<thread_record>();
  thread_record* handle = record.get();
  slot.thread_handle = handle;
  try {
    record->thread = std::thread(thread_main, handle, index);
  } catch (const std::system_error& failure) {
    slot.thread_handle = nullptr;
    return ERROR_WINDOWS_API | (failure.code().value() & 0xFFFF);
  }
  current->threads.push_back(std::move(record));
  if (thread != nullptr) *thread = handle;
  return 0;
}

int script_manager_is_thread(HANDLE thread) { return find_thread(thread) != nullptr ? 1 : 0; }

int script_manager_wait_thread(HANDLE thread, uint32_t milliseconds) {
  thread_record* record = find_thread(thread);
  if (record == nullptr) return -1;
  std::unique_lock<std::mutex> hold(record->state_lock);
  auto ended = [record] { return record->ended; };
  if (milliseconds == INFINITE) {
    record->ended_signal.wait(hold, ended);
    return 0;
  }
  return record->ended_signal.wait_for(hold, std::chrono::milliseconds(milliseconds), ended) ? 0
                                                                                              : WAIT_TIMEOUT_CODE;
}

namespace sm_detail {

void join_threads(manager* target) {
  // New threads may start while older ones end; join until none is left.
  for (;;) {
    std::vector<std::thread> pending;
    {
      auto_mutex hold(&target->lock);
      for (auto& record : target->threads)
        if (record->thread.joinable()) pending.push_back(std::move(record->thread));
    }
    if (pending.empty()) return;
    for (auto& thread : pending) thread.join();
  }
}

}  // namespace sm_detail
