// The table of processes started by scripts: handles are records of this
// table, looked up by membership, and reaped once they end.
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "FrameWork/Support/script/script_processes.h"
#include "Platform/process.h"

namespace {

struct process_record {
  uint32_t id;
  bool ended;
  int exit_code;
};

std::mutex table_lock;
std::vector<std::unique_ptr<process_record>>& table() {
  static std::vector<std::unique_ptr<process_record>> records;
  return records;
}

// Looks once; the caller holds the table lock.
process_record* poll(HANDLE process) {
  for (auto& record : table()) {
    if (record.get() != process) continue;
    if (!record->ended) {
      int code = 0;
      int state = platform::wait_process(record->id, false, &code);
      if (state != 0) {
        record->ended = true;
        record->exit_code = state == 1 ? code : -1;
      }
    }
    return record.get();
  }
  return nullptr;
}

}  // namespace

namespace script_process {

HANDLE add(uint32_t id) {
  std::lock_guard<std::mutex> hold(table_lock);
  table().push_back(std::make_unique<process_record>(process_record{id, false, 0}));
  return table().back().get();
}

int is_process(HANDLE process) {
  std::lock_guard<std::mutex> hold(table_lock);
  for (auto& record : table())
    if (record.get() == process) return 1;
  return 0;
}

int exit_code(HANDLE process, uint32_t* code) {
  std::lock_guard<std::mutex> hold(table_lock);
  process_record* record = poll(process);
  if (record == nullptr) return -1;
  if (!record->ended) return 0;
  if (code != nullptr) *code = static_cast<uint32_t>(record->exit_code);
  return 1;
}

int wait(HANDLE process, uint32_t milliseconds) {
  // Polled, so that no lock is held while the child runs.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    int state = exit_code(process, nullptr);
    if (state < 0) return -1;
    if (state == 1) return 0;
    if (milliseconds != INFINITE && std::chrono::steady_clock::now() >= deadline) return SP_WAIT_TIMEOUT;
    platform::sleep_milliseconds(5);
  }
}

void reap() {
  std::lock_guard<std::mutex> hold(table_lock);
  for (auto& record : table()) poll(record.get());
}

}  // namespace script_process
