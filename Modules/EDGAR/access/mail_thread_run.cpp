// The Get Mail thread: one pass after another while `running`, active when
// it holds the mailbox's lock file "mail<CIK>.chk", passive (reloading the
// list when the active one changes it) while another process holds it. It
// stops at its flag, never by force; its waits end early when stopped.
#include <chrono>
#include <cstring>
#include <thread>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Platform/file_handle.h"
#include "Platform/win/menu.h"
#include "Platform/win_error.h"

using namespace mail_box_detail;

namespace {

uint32_t mail_steady_tick() {
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}
void mail_real_sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

uint32_t (*mail_tick_source)() = nullptr;
void (*mail_sleep_source)(int) = nullptr;
int (*mail_route_source)() = nullptr;

constexpr uint32_t MAIL_WAKE_DELAY_MS = 4000;
constexpr int MAIL_BUSY_TRIES = 510;

// A filing added an entry more than four seconds ago.
bool mail_woken(const mail_box& box) {
  return box.wake.load() && mail_tick_now() - box.wake_tick.load() > MAIL_WAKE_DELAY_MS;
}

// Up to `steps` waits of 500 ms, ended early when the thread is stopped or
// woken, or when more than a batch of numbers waits (`queue_full`).
void mail_idle(mail_box& box, int steps, bool queue_full_ends) {
  for (int i = 0; i < steps; ++i) {
    if (!box.running.load() || mail_woken(box)) return;
    if (queue_full_ends && box.api_queue.size() > mail_box::API_BATCH) return;
    box.pause(500);
  }
}

int mail_api_route_default() { return 0; }

}  // namespace

namespace mail_box_detail {

void set_mail_tick(uint32_t (*tick)()) { mail_tick_source = tick; }
uint32_t mail_tick_now() { return mail_tick_source ? mail_tick_source() : mail_steady_tick(); }
void set_mail_sleep(void (*sleep)(int ms)) { mail_sleep_source = sleep; }
void mail_sleep(int ms) { (mail_sleep_source ? mail_sleep_source : mail_real_sleep)(ms); }
void set_mail_api_route(int (*route)()) { mail_route_source = route; }

}  // namespace mail_box_detail

int mail_box::wait_active() {
  // Without a CIK there is no mailbox to check (and no lock file to name).
  if (!cik[0]) return ERROR_FILE_EXTERNAL;
  const std::string path = folder() + "/mail" + cik + ".chk";
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(lock_file_guard_);
      if (lock_file_ != INVALID_HANDLE_VALUE) return 0;
    }
    platform::file_open_request request;
    request.read = true;
    request.write = true;
    request.share_read = true;
    request.share_write = false;
    request.create = true;
    const HANDLE file = platform::file_open_shared(path.c_str(), request);
    if (file != INVALID_HANDLE_VALUE) {
      std::lock_guard<std::mutex> hold(lock_file_guard_);
      lock_file_ = file;
      lock_path_ = path;
      return 0;
    }
    const uint32_t error = win_error::get_last();
    if (error != 32) {
      char reason[256];
      std::snprintf(reason, sizeof reason, "%s (%u)", path.c_str(), error);
      mb::ok(edgar_strings::instance(), 6135, reason);
      return ERROR_FILE_EXTERNAL;
    }
    // Passive: another process checks this mailbox; follow its changes.
    if (is_changed() || wake.load()) {
      const int rc = open(0, 1, 1);
      if (IsSevere(rc)) return rc;
      if (rc >= 0) {
        wake = 0;
        mail_passive_tip(cik, "Reloading List...");
        save();
        mail_box_detail::post_redisplay(*this);
      }
    }
    mail_passive_tip(cik, "Idle");
    mail_animation(mail_animation_step::pause);
    for (int i = 0; i < 30; ++i) {
      if (!running.load() || mail_woken(*this)) break;
      pause(500);
    }
    if (!running.load()) return ERROR_CANCEL;
  }
}

void mail_box::release_lock_file() {
  std::lock_guard<std::mutex> hold(lock_file_guard_);
  if (lock_file_ == INVALID_HANDLE_VALUE) return;
  platform::file_close(lock_file_);
  lock_file_ = INVALID_HANDLE_VALUE;
  platform::file_delete(lock_path_.c_str());
  lock_path_.clear();
}

int mail_box::has_lock_file() {
  std::lock_guard<std::mutex> hold(lock_file_guard_);
  return lock_file_ != INVALID_HANDLE_VALUE ? 1 : 0;
}

void mail_box::signal_wake() {
  {
    std::lock_guard<std::mutex> hold(thread_lock);
  }
  wake_signal.notify_all();
  {
    std::lock_guard<std::mutex> hold(submit_lock);
  }
  submit_done.notify_all();
}

void mail_box::pause(int ms) {
  if (mail_sleep_source) return mail_sleep_source(ms);
  std::unique_lock<std::mutex> hold(thread_lock);
  wake_signal.wait_for(hold, std::chrono::milliseconds(ms), [this] { return running.load() == 0; });
}

int mail_box::end_thread() {
  release_lock_file();
  if (is_open) {
    if (hold_count.load() > 0) {
      --hold_count;
      lock.unlock();
    }
    save();
  }
  mail_animation(mail_animation_step::stop);
  {
    std::lock_guard<std::mutex> hold(thread_lock);
    running = 0;
    ended = 1;
  }
  thread_ended.notify_all();
  return 0;
}

int mail_box::mail_thread(mail_box* box_pointer) {
  mail_box& box = *box_pointer;
  int result = 0;
  // The active tip names the CIK the filing site's session logs in as.
  char login_cik[sizeof(secman_con_s::LoginCIK)] = {};
  {
    secman_con_s record{};
    if (sec_man::setup_connection(0, &record) >= 0) {
      std::memcpy(login_cik, record.LoginCIK, sizeof login_cik);
      sec_man::release(&record);  // wipes the credentials it copied
    }
  }
  if (!login_cik[0]) set_field(login_cik, sizeof login_cik, box.cik);
  mail_animation(mail_animation_step::start);
  while (box.running.load()) {
    const bool changed_on_disk = box.is_changed() != 0;  // a.
    const int active = box.wait_active();               // b.
    if (!box.running.load() || IsSevere(active)) {
      if (IsSevere(active)) result = active;
      break;
    }
    if (active < 0) {
      box.pause(20000);
      continue;
    }
    {  // c.
      std::lock_guard<std::mutex> hold(box.thread_lock);
      ++box.pass_count;
    }
    box.pass_started.notify_all();
    {  // d. A filing-site upload finishes before this pass logs in.
      std::unique_lock<std::mutex> hold(box.submit_lock);
      while (box.submitting && box.running.load())
        box.submit_done.wait_for(hold, std::chrono::milliseconds(120000));
    }
    int opened = MAIL_BUSY;  // e.
    for (int tries = 0; tries < MAIL_BUSY_TRIES && box.running.load(); ++tries) {
      opened = box.open(1, 1, 0);
      if (opened != MAIL_BUSY) break;
      for (int i = 0; i < 10 && box.running.load(); ++i) box.pause(500);
    }
    if (!box.running.load()) break;
    if (opened == MAIL_BUSY) {  // f.
      mb::ok(edgar_strings::instance(), 6137);
      break;
    }
    if (opened < 0) {
      result = opened;
      break;
    }
    box.lock.lock();  // g. held to the end of the pass
    ++box.hold_count;
    mail_animation(mail_animation_step::resume);
    mail_active_tip(login_cik, "Processing Pending Actions...");
    int rc = box.process_pending();
    if (rc >= 0) {
      const bool api = (mail_route_source ? mail_route_source : mail_api_route_default)() != 0;
      rc = api ? box.check_status_api() : box.check_status_site();
    }
    if (rc < 0) {
      result = rc;
      break;  // end_thread gives the lock back and saves
    }
    // h. The tab reads the saved list on the user-interface thread.
    const bool list_changed = changed_on_disk || box.changed != 0;
    box.wake = 0;
    --box.hold_count;
    box.lock.unlock();
    box.save();
    mail_animation(mail_animation_step::pause);
    mail_active_tip(login_cik, "Idle");
    if (list_changed) mail_box_detail::post_redisplay(box);
    if (!box.running.load() || box.run_once.load()) break;
    mail_idle(box, 120, true);  // i.
  }
  box.end_thread();
  return result;
}

int mail_box::start_thread() {
  if (thread_handle.joinable()) {
    if (!ended.load()) return ERROR_CONTEXT;
    thread_handle.join();
  }
  {
    std::lock_guard<std::mutex> hold(thread_lock);
    running = 1;
    ended = 0;
  }
  try {
    thread_handle = std::thread([this] { mail_thread(this); });
  } catch (const std::system_error&) {
    running = 0;
    ended = 1;
    return ERROR_MEMORY;
  }
  return 0;
}

int mail_box::stop_thread(int tries, int step_ms) {
  running = 0;
  signal_wake();
  if (!thread_handle.joinable()) return 0;
  {
    std::unique_lock<std::mutex> hold(thread_lock);
    for (int i = 0; i < tries && !ended.load(); ++i)
      thread_ended.wait_for(hold, std::chrono::milliseconds(step_ms));
  }
  if (ended.load()) {
    thread_handle.join();
    return 0;
  }
  thread_handle.detach();  // it ends at its next check of `running`
  return ERROR_CANCEL;
}

void mail_box::unload() {
  running = 0;
  signal_wake();
  save();
  // A thread still running keeps to its flag; its handle is given up.
  if (thread_handle.joinable()) {
    if (ended.load())
      thread_handle.join();
    else
      thread_handle.detach();
  }
  // A menu that went to a tab went with its window.
  if (table_menu && !table_window) win::DestroyMenu(static_cast<win::HMENU>(table_menu));
  table_menu = nullptr;
  release_lock_file();
}
