// What the store tests share: a record with a shared folder in a scratch
// folder, record and file-text makers, a project window that counts its
// refreshes, a wait clock that passes a second in a millisecond, and
// workers: this test program started again to run one worker test.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/tests/collab_fixture.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"
#include "Platform/module_path.h"
#include "Platform/process.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace collab_testing {

// ---- Records and texts ----

inline std::string quoted_fields(const std::vector<std::string>& fields, int count) {
  // Builds the text after a record's identifier: the version, then exactly `count` quoted fields.
  // Absent fields become empty and surplus ones are left out. For the single field a"b and a count
  // of 2 the line is "v1.0","a""b","".
  std::string line = "\"v1.0\"";
  for (int i = 0; i < count; ++i) {
    const std::string text = i < static_cast<int>(fields.size()) ? fields[i] : "";
    std::string quoted;
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    line += ",\"" + quoted + "\"";
  }
  return line;
}
// A task has 19 fields after the version, a notification 8.
inline std::string task_text(const std::vector<std::string>& fields) { return quoted_fields(fields, 19); }
inline std::string alert_text(const std::vector<std::string>& fields) { return quoted_fields(fields, 8); }

inline cm_c_task_s make_task(const std::vector<std::string>& fields) {
  // Zeroed first, so whatever the parser does not set, such as the identifier, is empty.
  cm_c_task_s task{};
  // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
  EXPECT_EQ(collaboration::task_string_to_data(task_text(fields).c_str(), &task), 0);
  return task;
}
inline cm_c_alert_s make_alert(const std::vector<std::string>& fields) {
  cm_c_alert_s alert{};
  EXPECT_EQ(collaboration::notify_string_to_data(alert_text(fields).c_str(), &alert), 0);
  return alert;
}

inline std::string control_block(const char* name, int events, int notes, int notifications, int tasks) {
  char user[256] = {};
  // A save writes the current user, so the same name has to be here for a round trip to compare
  // equal.
  sysman::get_user_name_basic(user);
  return std::string("[Control]\rName: ") + name + "\rUpdated By: " + user +
         "\rUpdated On: 2000-01-01T00:00:00\rLast Serial Event ID: " + std::to_string(events) +
         "\rLast Serial Note ID: " + std::to_string(notes) +
         "\rLast Serial Notification ID: " + std::to_string(notifications) +
         "\rLast Serial Task ID: " + std::to_string(tasks) + "\r\r";
}
// The text with its "Updated On" time taken out.
inline std::string without_update_time(std::string text) {
  const size_t at = text.find("Updated On: ");
  // Only the text up to the \r goes; the line end stays, so a lost line would still show.
  if (at != std::string::npos) text.erase(at, text.find('\r', at) - at);
  return text;
}

// ---- The project window ----

inline std::atomic<int>& refresh_count() {
  static std::atomic<int> count{0};
  return count;
}
inline LRESULT project_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Only this message counts as a refresh; all messages go on to the default handling.
  if (message == 2472) ++refresh_count();
  return win::DefWindowProcA(window, message, wparam, lparam);
}
struct project_window {
  project_window() {
    // A window class can be registered only once under its name, so the static keeps the result
    // for later windows.
    static const bool registered = [] {
      win::WNDCLASSEXA type{};
      type.cbSize = sizeof type;
      type.lpfnWndProc = project_window_proc;
      type.lpszClassName = "collab_test_project";
      return win::RegisterClassExA(&type) != 0;
    }();
    EXPECT_TRUE(registered);
    // A message-only window receives messages but is never shown.
    handle = win::CreateWindowExA(0, "collab_test_project", "", 0, 0, 0, 0, 0, win::HWND_MESSAGE, nullptr, nullptr,
                                  nullptr);
    // The counter is shared by all windows of this type, so each new one starts it again at 0.
    refresh_count() = 0;
  }
  ~project_window() { win::DestroyWindow(handle); }
  int refreshes() const { return refresh_count(); }
  HWND handle;
};

// ---- The wait clock ----

inline std::atomic<uint64_t>& fake_ticks() {
  static std::atomic<uint64_t> ticks{1000000};
  return ticks;
}
inline uint64_t waited_ms() { return fake_ticks(); }
inline const file::wait_clock* fast_clock() {
  // Static, because the pointer handed out must outlive the call. A wait of 1000 moves the time on
  // by 1000 but really sleeps one millisecond, which still lets other processes run.
  static const file::wait_clock clock = {
      [] { return fake_ticks().load(); },
      [](uint32_t milliseconds) {
        fake_ticks() += milliseconds;
        platform::sleep_milliseconds(1);
      }};
  return &clock;
}

// ---- Workers ----

inline bool is_worker(const char* name) {
  const char* asked = std::getenv("COLLAB_WORKER");
  return asked != nullptr && std::strcmp(asked, name) == 0;
}
// Parent and worker must resolve config_home() to the same folder for the note to arrive.
inline std::string worker_note() { return config_home() + "/worker-note"; }
inline void worker_say(const std::string& text) { peer::write_file(worker_note(), text); }
inline std::string worker_said() { return peer::read_file(worker_note()); }
// Starts this program running worker `name`; with a size limit its files may
// not grow past that many bytes.
inline uint32_t start_worker(const char* name, int size_limit) {
  // Its address lies inside this program, which is how the path of the program is found.
  static const char mark = 0;
  const std::string program = platform::module_file_name(&mark);
  // With exec the shell is replaced by the test program, so the process id below is the worker's
  // own.
  std::string command = "exec '" + program + "' --gtest_filter=StoreWorker." + name;
  // Ignoring XFSZ, which lasts across exec, turns a write past the limit into an error instead of
  // ending the worker. ulimit counts blocks of 512 bytes: 4096 becomes 8.
  if (size_limit > 0) command = "trap '' XFSZ; ulimit -f " + std::to_string(size_limit / 512) + "; " + command;
  // The child inherits the variable at its start. It is unset right after, so that this process
  // does not take itself for a worker.
  setenv("COLLAB_WORKER", name, 1);
  uint32_t id = 0;
  EXPECT_TRUE(platform::start_process("/bin/sh", {"sh", "-c", command}, INVALID_HANDLE_VALUE, &id));
  unsetenv("COLLAB_WORKER");
  return id;
}
inline std::map<uint32_t, int>& ended_codes() {
  static std::map<uint32_t, int> codes;
  return codes;
}
inline bool worker_ended(uint32_t id) {
  int code = 0;
  const int state = platform::wait_process(id, false, &code);
  // An exit code can be collected only once, so it is kept for worker_exit. Later calls for the
  // same id still report it as ended, since any state but 0 counts.
  if (state == 1) ended_codes()[id] = code;
  return state != 0;
}
inline int worker_exit(uint32_t id) {
  auto found = ended_codes().find(id);
  if (found != ended_codes().end()) return found->second;
  // Not collected yet: wait for the end. The -1 remains if no code can be had.
  int code = -1;
  platform::wait_process(id, true, &code);
  return code;
}
inline int run_worker(const char* name, int size_limit) { return worker_exit(start_worker(name, size_limit)); }

// ---- The fixture ----

class StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    file::set_wait_clock(fast_clock());
    scope.set_shared_folder(folder.path());
    // The folder must exist but not the file, so a test starts without records of an earlier one.
    std::filesystem::create_directories(config_home() + "/Quorvane");
    std::filesystem::remove(user_file());
  }
  // The clock is set for the whole process, so it must not stay behind for other tests.
  void TearDown() override { file::set_wait_clock(nullptr); }
  std::string user_file() const { return config_home() + "/Quorvane/Cadrel Collaboration.dat"; }
  std::string enterprise_file() const { return folder.path() + "/Cadrel Collaboration.dat"; }

  // Declared before the record that points to it, so the folder is destroyed after it.
  peer::scratch_folder folder;
  record_scope scope;
};

// A worker's set-up: the parent's record. Workers wait on the real clock,
// so that one kept waiting while the other adds still has its 15 seconds.
inline void worker_setup() { static record_scope kept; }

}  // namespace collab_testing
