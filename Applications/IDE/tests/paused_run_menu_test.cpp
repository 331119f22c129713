// A debugged script paused in a text view of CadrelIDE's frame, offscreen:
// a FILE_NEW posted to the frame while the run waits goes through the
// frame's command path and the "File New" dialog to a new window, and the
// run, continued afterwards, returns the script's result. The frame's loop
// runs once per process, so this file is a test program of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "Applications/IDE/app_root.h"
#include "Applications/IDE/ide_host.h"
#include "Applications/IDE/tests/private_desktop.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/documents/tests/document_text.h"
#include "FrameWork/TextEdit/module/text_view_control.h"
#include "FrameWork/TextEdit/script/tv_script_run.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/Tools/files/open.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// What the steps saw, in the order they ran.
struct paused_run_seen {
  int phase = 0;
  text_view* view = nullptr;
  int entries_before = -1;
  int paused_line = -1;
  bool new_window_while_paused = false;
  int new_type = -1;
  bool dialog_shown = false;
  int run_result = 1;
  int tries = 0;
  bool watchdog_fired = false;
};
paused_run_seen paused;

const char* const PAUSED_SCRIPT = "int a;\nint main() {\n a = 1;\n a = 2;\n return 7;\n}";

int paused_run_entries() { return ide_root().edits.get_total_entries(); }

// One step a tick; the run's own key loop is the only loop serving the
// ticks between its pause and its end.
void paused_run_step(HWND, UINT, win::UINT_PTR timer, DWORD) {
  HWND frame = ide_root().record.hwFrame;
  const tv_script_state_s& state = tv_script_state();
  switch (paused.phase) {
    case 0: {
      if ((frame == nullptr || !win::IsWindowVisible(frame)) && ++paused.tries < 50) return;
      if (frame == nullptr) {
        win::KillTimer(nullptr, timer);
        return;
      }
      // A new Cadrel script window holding the script.
      const int index = text_view_control::mdi_new_window(26640, 0, nullptr);
      em_entry_s* entry = index >= 0 ? ide_root().edits.get_entry(index, 1) : nullptr;
      paused.view = entry != nullptr ? text_view::from_window(entry->views[0]) : nullptr;
      if (paused.view == nullptr || insert_text_lines(*paused.view->document, PAUSED_SCRIPT) != 0) {
        ADD_FAILURE() << "no script window";
        paused.phase = 4;
        win::PostMessageA(frame, win::WM_COMMAND, FW_COMMAND_EXIT, 0);
        return;
      }
      paused.entries_before = paused_run_entries();
      paused.phase = 1;
      // The step command starts a debugged run paused at its first
      // statement; this call returns only when the run ends.
      paused.run_result = paused.view->menu_function_dispatch(SCRIPT_RUN_STEP, nullptr, 0, 0);
      paused.phase = 4;
      win::KillTimer(nullptr, timer);
      win::PostMessageA(frame, win::WM_COMMAND, FW_COMMAND_EXIT, 0);
      return;
    }
    case 1:
      // Paused: the menu's FILE_NEW goes to the frame, not to the run.
      if (state.script_run_window == nullptr || state.debug_paused_line < 0) return;
      paused.paused_line = state.debug_paused_line;
      paused.phase = 2;
      win::PostMessageA(frame, win::WM_COMMAND, 11251, 0);
      return;
    case 2:
      // The dialog the command opens, answered with the text row.
      if (HWND dialog = win::FindWindowA(nullptr, "File New")) {
        paused.dialog_shown = true;
        paused.phase = 3;
        dc_ctrl::set_row_selection(dialog, 201, 3);
        win::SendMessageA(dialog, win::WM_COMMAND, (static_cast<unsigned>(DCN_SELECT_CHANGE) << 16) | 201u,
                          reinterpret_cast<LPARAM>(win::GetDlgItem(dialog, 201)));
        win::PostMessageA(dialog, win::WM_COMMAND, win::IDOK, 0);
      }
      return;
    case 3: {
      if (paused_run_entries() <= paused.entries_before) return;
      // The new window is there and the run still waits: continue it.
      paused.new_window_while_paused = state.script_run_window != nullptr && state.debug_paused_line >= 0;
      em_entry_s* entry = ide_root().edits.get_entry(paused_run_entries() - 1, 1);
      if (entry != nullptr && entry->data != nullptr) paused.new_type = static_cast<int>(entry->data->file_type);
      paused.phase = 4;
      paused.view->menu_function_dispatch(SCRIPT_RUN_DEBUG, nullptr, 0, 0);
      return;
    }
    default:
      return;
  }
}

// A run or dialog left waiting is stopped and the frame asked to close; a
// loop still running long after is ended.
void paused_run_watchdog(HWND, UINT, win::UINT_PTR timer, DWORD) {
  win::KillTimer(nullptr, timer);
  paused.watchdog_fired = true;
  if (HWND dialog = win::FindWindowA(nullptr, "File New")) win::PostMessageA(dialog, win::WM_COMMAND, win::IDCANCEL, 0);
  tv_script_run_stop(SCRIPT_RUN_STOP);
  if (HWND frame = ide_root().record.hwFrame) win::PostMessageA(frame, win::WM_COMMAND, FW_COMMAND_EXIT, 0);
  win::SetTimer(nullptr, 0, 5000, [](HWND, UINT, win::UINT_PTR last, DWORD) {
    win::KillTimer(nullptr, last);
    win::PostQuitMessage(0);
  });
}

// The last resort for a key loop that serves no timers at all: from its own
// thread, the break key and then a quit go to the test thread's queue.
class paused_run_last_resort {
 public:
  explicit paused_run_last_resort(DWORD thread) : worker([this, thread] {
    std::unique_lock<std::mutex> hold(lock);
    if (wake.wait_for(hold, std::chrono::seconds(30), [this] { return done; })) return;
    fired = true;
    win::PostThreadMessageA(thread, WM_SCRIPT_DEBUG_KEY, 0, TV_KEY_BREAK);
    if (wake.wait_for(hold, std::chrono::seconds(5), [this] { return done; })) return;
    win::PostThreadMessageA(thread, win::WM_QUIT, 0, 0);
  }) {}
  ~paused_run_last_resort() { stop(); }
  bool stop() {
    {
      std::lock_guard<std::mutex> hold(lock);
      done = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
    return fired;
  }

 private:
  std::mutex lock;
  std::condition_variable wake;
  bool done = false;
  bool fired = false;
  std::thread worker;
};

TEST(IdePausedRun, AFileNewPostedWhilePausedOpensAWindowAndTheRunReturns) {
  const std::filesystem::path folder = ide_testing::private_desktop("ide_paused_");
  // The boxes of the run and of closing unsaved windows are answered "No".
  test_boxes::box_texts().clear();
  mb::set_dialog_runner(test_boxes::answer_box<mb::IDNO>);
  new_file_default() = 0;

  win::SetTimer(nullptr, 0, 20, paused_run_step);
  const win::UINT_PTR dog = win::SetTimer(nullptr, 0, 20000, paused_run_watchdog);
  paused_run_last_resort last_resort(win::GetCurrentThreadId());
  const int status = ide::run("");
  EXPECT_FALSE(last_resort.stop()) << "the paused run's loop served no timers";
  win::KillTimer(nullptr, dog);
  mb::set_dialog_runner(nullptr);

  EXPECT_EQ(status, 0);
  EXPECT_FALSE(paused.watchdog_fired);
  ASSERT_NE(paused.view, nullptr);
  EXPECT_EQ(paused.paused_line, 2);  // the first statement
  EXPECT_TRUE(paused.dialog_shown);
  EXPECT_TRUE(paused.new_window_while_paused);
  EXPECT_EQ(paused.new_type, 6145);  // the text row's type
  EXPECT_EQ(paused.run_result, 7);
  EXPECT_EQ(tv_debug_session_count(), 0);
  std::filesystem::remove_all(folder);
}

}  // namespace
