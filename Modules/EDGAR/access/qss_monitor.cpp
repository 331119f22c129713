// The QSS and QMS monitor threads: waiting for their folder and files, the
// poll cycle over the status files, the view refresh and the restarts.
#include "Modules/EDGAR/access/qss_monitor.h"

#include <atomic>
#include <cerrno>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "FrameWork/Frame/views/vic.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Platform/accounts.h"
#include "Platform/clock_seam.h"
#include "Platform/file_handle.h"
#include "Platform/process.h"
#include "Platform/win_error.h"

namespace sec_man {
namespace {

// One monitor thread's control: its run flag lives in the state it fills;
// the generation tells a thread left detached by a restart that it is over.
struct monitor_control {
  // Starts at 1 so that stopping a monitor that was never started does not wait. start_thread sets
  // it to 0 before the thread exists; the thread's own end, or stop_thread after detaching it,
  // sets it back.
  std::atomic<int32_t> done{1};
  // Raised by start_thread, which hands the new value to the thread, and raised again by
  // stop_thread when it detaches one. The run flag alone would not do, because a restart sets it
  // to 1 again while the old thread may still be in a sleep or a read.
  std::atomic<uint32_t> generation{0};
  std::atomic<uint32_t> poll_tick{0};
  std::thread thread;
};

// data_lock guards the plain members of lists. The atomics beside it, and lists.run, are read and
// written without the lock, so a stop or a poll of the flags need not wait for a cycle's file
// reads to finish.
struct qss_monitor_state {
  qss_lists lists;
  std::mutex data_lock;
  monitor_control control;
  // A request for one full reread, made by qss_thread before its first cycle and by
  // qss_remove_view; qss_cycle takes it and clears it.
  std::atomic<int32_t> force_reload{0};
  std::atomic<int32_t> pending_changed{0};
  std::atomic<int32_t> finished_changed{0};
  std::atomic<int32_t> wait_dialog{0};
  std::atomic<uint64_t> reads[4] = {};
};

// The QMS side has a single file and no separate lists, so it needs no reload flag or read counts;
// running is 1 only while its thread has the file open.
struct qms_monitor_state {
  qms_state state;
  std::mutex data_lock;
  monitor_control control;
  std::atomic<int32_t> running{0};
};

// Never destroyed: a thread left detached may still use them at exit.
qss_monitor_state& qss() {
  static qss_monitor_state* state = new qss_monitor_state;
  return *state;
}

qms_monitor_state& qms() {
  static qms_monitor_state* state = new qms_monitor_state;
  return *state;
}

std::mutex& view_lock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

// Guarded by view_lock, unlike the two function pointers below, which are atomic because the
// monitor threads load them at every wait.
vic* registered_view = nullptr;
std::atomic<qss_sleep_function> sleeper{nullptr};
std::atomic<qss_sleep_function> stop_waiter{nullptr};

void monitor_sleep(uint32_t milliseconds) {
  const qss_sleep_function function = sleeper.load();
  if (function) function(milliseconds);
  else platform::sleep_milliseconds(milliseconds);
}

// The cut to 32 bits wraps after about 49.7 days, so compare two ticks by unsigned subtraction and
// not by their size.
uint32_t now_tick() { return static_cast<uint32_t>(platform::seam_tick_count_ms()); }

// Copies the text while the preferences are locked, so that callers can build paths and open files
// without holding that lock.
std::string setting_text(const char* field) {
  auto_mutex hold(&edgar_prefs::preferences_lock());
  return std::string(field);
}

std::string qss_output() { return setting_text(edgar_prefs::preferences().qss_output); }
std::string qss_input() { return setting_text(edgar_prefs::preferences().qss_input); }
std::string mailbox() { return setting_text(edgar_prefs::preferences().mailbox_path); }

// Each thread reads this once, after its folder setting is filled in, so a changed poll time takes
// effect only when the monitor is restarted.
uint32_t poll_time() {
  auto_mutex hold(&edgar_prefs::preferences_lock());
  return static_cast<uint32_t>(edgar_prefs::preferences().qss_poll_time);
}

bool keeps_running(const std::atomic<int32_t>& run, const monitor_control& control, uint32_t generation) {
  return run.load() == 1 && control.generation.load() == generation;
}

// The view lock is held through qss_update, so qss_remove_view cannot return while the view is
// still being updated. For the same reason qss_update must not add, query or remove the view on
// this thread: the mutex is not recursive. Call this without data_lock, since qss_remove_view
// takes the view lock first and the data lock second.
void refresh_view() {
  std::lock_guard<std::mutex> hold(view_lock());
  if (registered_view) {
    registered_view->qss_update();
    ++qss().reads[3];
  }
}

std::string joined(const std::string& folder, const char* name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// Waits the cycle's slices, checking the stop before each; false once stopped.
bool wait_slices(int slices, uint32_t slice_ms, const std::atomic<int32_t>& run, const monitor_control& control,
                 uint32_t generation) {
  for (int i = 0; i < slices; ++i) {
    if (!keeps_running(run, control, generation)) return false;
    monitor_sleep(slice_ms);
  }
  // The last sleep is followed by one more check, so a stop is noticed after one slice at most and
  // no new cycle begins after it.
  return keeps_running(run, control, generation);
}

// Owns the four handles of the status files; the destructor closes whatever is open when the
// thread's function returns.
struct open_files {
  HANDLE handles[4] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE};
  ~open_files() { close(); }
  void close() {
    for (HANDLE& handle : handles) {
      if (handle != INVALID_HANDLE_VALUE) platform::file_close(handle);
      // Resetting the handle makes close repeatable: the thread closes explicitly and the
      // destructor then finds nothing left to do.
      handle = INVALID_HANDLE_VALUE;
    }
  }
  // master, active, pending and finished, in this order.
  bool open(const std::string& folder) {
    static const char* const names[4] = {"master.bin", "active.bin", "pending.bin", "finished.bin"};
    for (int i = 0; i < 4; ++i) {
      handles[i] = platform::file_open(joined(folder, names[i]).c_str(), false);
      if (handles[i] == INVALID_HANDLE_VALUE) {
        // All four files or none: if pending.bin is missing, master.bin and active.bin are closed
        // again, so the next attempt starts with no handle left over.
        close();
        return false;
      }
    }
    return true;
  }
};

// One poll cycle's reads; false ends the loop (a master read error).
bool qss_cycle(qss_monitor_state& state, open_files& files, int32_t counters[2], uint32_t generation) {
  qss_file_source master(files.handles[0]), active(files.handles[1]), pending(files.handles[2]),
      finished(files.handles[3]);
  // Held for the whole cycle, so a reader that takes qss_data_lock sees lists that belong to one
  // cycle and never a half-filled one.
  std::lock_guard<std::mutex> hold(state.data_lock);
  qss_lists& lists = state.lists;
  // The counters live in qss_thread and carry over from cycle to cycle. A negative result is a
  // read error; otherwise bit 1 asks for the pending list and bit 2 for the finished list, so 3
  // rereads both and 0 neither.
  const int changes = qss_status::read_master(master, lists, &counters[0], &counters[1]);
  if (changes < 0) return false;
  // Reads and clears in one step, so a request made after this point is kept for the next cycle
  // instead of being lost.
  const bool all = state.force_reload.exchange(0) != 0;
  state.pending_changed = 0;
  state.finished_changed = 0;
  if (all || (changes & 1)) {
    qss_status::read_pending(pending, lists);
    state.pending_changed = 1;
    ++state.reads[0];
    // The stop is checked again between the lists, so that a stopped or superseded thread does not
    // go on to the next file.
    if (!keeps_running(lists.run, state.control, generation)) return false;
  }
  if (all || (changes & 2)) {
    qss_status::read_finished(finished, lists);
    state.finished_changed = 1;
    ++state.reads[1];
    if (!keeps_running(lists.run, state.control, generation)) return false;
  }
  // The active list is reread in every cycle, whatever the master counters say.
  qss_status::read_active(active, lists);
  ++state.reads[2];
  return true;
}

// Runs in three stages: wait until the output folder is set, wait until all four files open, then
// poll until stopped or until the master file cannot be read. After a read error the thread ends
// and is not retried; restart_qss makes a new one.
void qss_thread(uint32_t generation) {
  qss_monitor_state& state = qss();
  monitor_control& control = state.control;
  const std::atomic<int32_t>& run = state.lists.run;
  control.poll_tick = now_tick();
  {
    std::lock_guard<std::mutex> hold(state.data_lock);
    state.lists.change_tick = now_tick();
    state.lists.third_counter = 0;
  }
  int32_t counters[2] = {0, 0};
  open_files files;
  // Waiting for the folder, then for the four files.
  while (keeps_running(run, control, generation) && qss_output().empty()) monitor_sleep(1000);
  uint32_t slice_ms = 250;
  const int slices = qss_poll_slices(poll_time(), &slice_ms);
  while (keeps_running(run, control, generation)) {
    // Renewed at every attempt, so qss_poll_tick keeps moving while the thread is alive but has no
    // files yet.
    control.poll_tick = now_tick();
    if (files.open(qss_output())) break;
    monitor_sleep(1000);
    refresh_view();
  }
  // The first cycle must fill every list, even when the master counters show no change from their
  // starting zeros.
  state.force_reload = 1;
  while (keeps_running(run, control, generation)) {
    if (!qss_cycle(state, files, counters, generation)) break;
    control.poll_tick = now_tick();
    refresh_view();
    bool watched;
    {
      std::lock_guard<std::mutex> hold(view_lock());
      // Decided once before the wait, so a view or dialog that appears during a slow wait gets the
      // full rate only from the next cycle on.
      watched = registered_view != nullptr || state.wait_dialog.load() != 0;
    }
    // With nobody watching, the wait is five times as long. A poll time of 1000 gives 4 slices of
    // 250 ms, so 1 second when watched and 20 slices, 5 seconds, when not.
    if (!wait_slices(watched ? slices : slices * 5, slice_ms, run, control, generation)) break;
  }
  files.close();
  // A thread that was detached must not report the end of its successor, which shares this
  // control. The files are closed first, so done also means that they are released.
  if (control.generation.load() == generation) control.done = 1;
}

// Follows the same stages as qss_thread with one file, qvmailsrv.bin, and no forced reload.
void qms_thread(uint32_t generation) {
  qms_monitor_state& state = qms();
  monitor_control& control = state.control;
  const std::atomic<int32_t>& run = state.state.run;
  state.running = 0;
  control.poll_tick = now_tick();
  {
    std::lock_guard<std::mutex> hold(state.data_lock);
    state.state.change_tick = now_tick();
    state.state.last_counter = 0;
  }
  while (keeps_running(run, control, generation) && mailbox().empty()) monitor_sleep(1000);
  uint32_t slice_ms = 250;
  const int slices = qss_poll_slices(poll_time(), &slice_ms);
  HANDLE file = INVALID_HANDLE_VALUE;
  while (keeps_running(run, control, generation)) {
    control.poll_tick = now_tick();
    file = platform::file_open(joined(mailbox(), "qvmailsrv.bin").c_str(), false);
    if (file != INVALID_HANDLE_VALUE) break;
    monitor_sleep(1000);
    refresh_view();
  }
  if (file != INVALID_HANDLE_VALUE) {
    state.running = 1;
    qss_file_source source(file);
    while (keeps_running(run, control, generation)) {
      int result;
      {
        // Covers the read only; the lock is free again before the view is refreshed and the wait
        // begins.
        std::lock_guard<std::mutex> hold(state.data_lock);
        result = qss_status::read_qms(source, state.state);
      }
      if (result < 0) break;
      control.poll_tick = now_tick();
      refresh_view();
      bool watched;
      {
        std::lock_guard<std::mutex> hold(view_lock());
        // Only a registered view counts here; the wait dialog's flag speeds up the QSS monitor
        // alone.
        watched = registered_view != nullptr;
      }
      if (!wait_slices(watched ? slices : slices * 5, slice_ms, run, control, generation)) break;
    }
    platform::file_close(file);
  }
  // A superseded thread leaves both values alone, since running may already describe the thread
  // that replaced it.
  if (control.generation.load() == generation) {
    state.running = 0;
    control.done = 1;
  }
}

// 0, or ERROR_WINDOWS_API with the system's error when no thread can be
// made (the exception never leaves the library).
int start_thread(monitor_control& control, std::atomic<int32_t>& run, void (*body)(uint32_t)) {
  // The control must hold no joinable thread here, because assigning over one ends the program.
  // The generation, done and run are all set before the thread is made: set later, run could still
  // be 0 at the thread's first check, and done could overwrite the mark of a thread that ended at
  // once.
  const uint32_t generation = ++control.generation;
  control.done = 0;
  run = 1;
  try {
    control.thread = std::thread(body, generation);
  } catch (const std::system_error& failure) {
    // Puts the control back to stopped, so that a later stop does not wait for a thread that was
    // never made.
    run = 0;
    control.done = 1;
    errno = failure.code().value();
    return ERROR_WINDOWS_API | static_cast<int>(win_error::set_last_from_errno() & 0xFFFF);
  }
  return 0;
}

// Clears the run flag and waits `tries` × `wait_ms` for the thread; one
// still running is detached (it ends at its next check of the generation).
void stop_thread(monitor_control& control, std::atomic<int32_t>& run, int tries, uint32_t wait_ms,
                 progress* window = nullptr) {
  run = 0;
  // done is tested before each wait, so a thread that has already ended costs no time. A restart
  // allows 100 waits of 300 ms, 30 seconds in all.
  for (int i = 0; i < tries && !control.done.load(); ++i) {
    if (window) window->update(i + 1, tries);
    const qss_sleep_function wait = stop_waiter.load();
    if (wait) wait(wait_ms);
    else platform::sleep_milliseconds(wait_ms);
  }
  if (!control.thread.joinable()) return;
  if (control.done.load()) {
    // Setting done is the last thing the thread's function does, so this join returns almost at
    // once.
    control.thread.join();
  } else {
    // Retires the thread for good: even when run goes back to 1, its next check fails on the
    // generation.
    ++control.generation;
    control.thread.detach();
    control.done = 1;
  }
}

}  // namespace

// The cut comes before the filter, so a 40-character name loses its last 8 characters even if
// punctuation among the first 32 is dropped. "J. Smith-2" on "PC-07" gives "JSmith2 PC07".
std::string qss_user_tag(const std::string& user, const std::string& computer) {
  auto letters_and_digits = [](const std::string& name) {
    std::string kept;
    for (char c : name.substr(0, 32))
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) kept.push_back(c);
    return kept;
  };
  if (user.empty() || computer.empty()) return "";
  return letters_and_digits(user) + " " + letters_and_digits(computer);
}

int qss_get_username() {
  std::string user, computer;
  int result = 0;
  // The host name is asked for only if the user query worked, so the error read next belongs to
  // the query that failed.
  if (!platform::own_user(&user, nullptr) || !platform::host_name(&computer)) {
    result = ERROR_WINDOWS_API | static_cast<int>(win_error::get_last() & 0xFFFF);
    user.clear();
  }
  std::lock_guard<std::mutex> hold(qss().data_lock);
  qss().lists.user_tag = qss_user_tag(user, computer);
  return result;
}

int qss_available() { return qss_output().empty() ? 0 : 1; }
int qss_can_submit() { return qss_input().empty() ? 0 : 1; }

int qss_add_view(vic* view) {
  std::lock_guard<std::mutex> hold(view_lock());
  // Replaces a view registered earlier; a null view leaves none registered.
  registered_view = view;
  return 0;
}

int qss_has_view() {
  std::lock_guard<std::mutex> hold(view_lock());
  return registered_view ? 1 : 0;
}

int qss_remove_view() {
  std::lock_guard<std::mutex> hold(view_lock());
  registered_view = nullptr;
  std::lock_guard<std::mutex> data(qss().data_lock);
  // Both changes are made under the data lock that qss_cycle holds, so the full reread already
  // sees admin_view at 0.
  if (qss().lists.admin_view) qss().force_reload = 1;
  qss().lists.admin_view = 0;
  return 0;
}

void qss_set_wait_dialog(int open) { qss().wait_dialog = open ? 1 : 0; }

qss_lists& qss_get_data() { return qss().lists; }
std::mutex& qss_data_lock() { return qss().data_lock; }
int qss_is_done() { return qss().control.done.load(); }
uint32_t qss_poll_tick() { return qss().control.poll_tick.load(); }
uint32_t qss_change_tick() {
  std::lock_guard<std::mutex> hold(qss().data_lock);
  return qss().lists.change_tick;
}

qms_state& qms_get_data() { return qms().state; }
std::mutex& qms_data_lock() { return qms().data_lock; }
int qms_running() { return qms().running.load(); }
int qms_is_done() { return qms().control.done.load(); }

int start_monitors() {
  int result = 0;
  // A thread that ended by itself is still joinable until it is stopped, so calling this again
  // does not revive it; a restart does.
  if (!qss().control.thread.joinable()) result = start_thread(qss().control, qss().lists.run, qss_thread);
  if (!qms().control.thread.joinable()) {
    const int started = start_thread(qms().control, qms().state.run, qms_thread);
    // The QMS monitor is started even if the QSS one failed, and the first failure is the one
    // returned.
    if (result == 0) result = started;
  }
  return result;
}

namespace {

// A stopped monitor leaves nothing behind that a later reader (a wait
// dialog, a view) could take for the service's present state.
void clear_qss_lists() {
  // The run flag and user_tag are left as they are; only what was read from the status files is
  // dropped.
  std::lock_guard<std::mutex> hold(qss().data_lock);
  qss_lists& lists = qss().lists;
  lists.service_status = 0;
  lists.slot_flags.clear();
  lists.pending.clear();
  lists.active.clear();
  lists.finished.clear();
}

void clear_qms_state() {
  std::lock_guard<std::mutex> hold(qms().data_lock);
  qms().state.service_status = 0;
  qms().state.record_count = 0;
  qms().state.records.clear();
}

qss_progress_factory progress_maker = nullptr;

struct restart_texts_s {
  const char* caption;
  const char* stopping;
  const char* starting;
  const char* internal_name;
};

// Stops the thread (100 × 300 ms at most, the bar advancing; a progress
// window only if it takes more than a second), resets the state and starts
// a new thread.
int restart_monitor(monitor_control& control, std::atomic<int32_t>& run, void (*body)(uint32_t), void (*reset)(),
                    const restart_texts_s& texts) {
  std::unique_ptr<progress> window(progress_maker ? progress_maker() : new progress);
  window->create(texts.caption, 1000, nullptr, nullptr);
  window->set_message("%s", texts.stopping);
  // Must come before the reset, or a thread still polling could fill the lists again after they
  // were cleared.
  stop_thread(control, run, 100, 300, window.get());
  reset();
  window->set_message("%s", texts.starting);
  const int started = start_thread(control, run, body);
  window->destroy();
  if (started < 0) {
    mb::internal(texts.internal_name, 3, started);
    return started;
  }
  return 0;
}

}  // namespace

int stop_monitors() {
  // Both are told at once, so that their last waits overlap.
  qss().lists.run = 0;
  qms().state.run = 0;
  // Each call waits up to 30 seconds for its own thread, but the QMS thread has been ending since
  // its flag was cleared above.
  stop_thread(qss().control, qss().lists.run, 60, 500);
  stop_thread(qms().control, qms().state.run, 60, 500);
  clear_qss_lists();
  return 0;
}

int restart_qss() {
  return restart_monitor(qss().control, qss().lists.run, qss_thread, clear_qss_lists,
                         {"Restarting QSS Monitor...", "Stopping QSS Monitor...", "Starting QSS Monitor...",
                          "sec_man::restart_qss"});
}

int restart_qms() {
  return restart_monitor(qms().control, qms().state.run, qms_thread, clear_qms_state,
                         {"Restarting QMS Monitor...", "Stopping QMS Monitor...", "Starting QMS Monitor...",
                          "sec_man::restart_qms"});
}

void qss_set_progress_factory(qss_progress_factory factory) { progress_maker = factory; }

// Splits the poll time into slices of at most 250 ms, so that a stop is noticed quickly. 1000
// gives 4 slices of 250; 600 gives 2, the rest of 100 being dropped; 100 gives one of 100; 0 gives
// one of 250.
int qss_poll_slices(uint32_t poll_time, uint32_t* slice_ms) {
  if (poll_time > 250) {
    *slice_ms = 250;
    return static_cast<int>(poll_time / 250);
  }
  *slice_ms = poll_time == 0 ? 250 : poll_time;
  return 1;
}

// A null function brings back the platform's own sleep.
void qss_set_sleep_function(qss_sleep_function function) { sleeper = function; }
void qss_set_stop_wait_function(qss_sleep_function function) { stop_waiter = function; }

uint64_t qss_read_count(int which) { return which >= 0 && which < 4 ? qss().reads[which].load() : 0; }

}  // namespace sec_man
