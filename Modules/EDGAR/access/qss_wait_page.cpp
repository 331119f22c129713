// The wait for a queued filing: each timer tick after a new poll of the
// monitor looks the job up in the lists (copied under the data lock) and
// shows where it is; X cancels it through the service.
#include "Modules/EDGAR/access/qss_wait_page.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Modules/EDGAR/access/qss_dialogs.h"
#include "Modules/EDGAR/access/qss_filings.h"
#include "Modules/EDGAR/access/qss_messages.h"
#include "Modules/EDGAR/access/qss_monitor.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Platform/clock_seam.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Runs the modal dialog that follows one job through the monitor's lists. qss_wait_for_job opens
// it, load attaches it to the monitor and starts the timer, and a tick that finds a new poll runs
// look_up under the data lock and then show without it. The state and index left by the last look
// decide what cancel asks of the service. A finished job makes show post OK, which ends the wait.
constexpr int LINE_STATE = 501, LINE_DETAIL = 502, PROGRESS = 301;
constexpr win::UINT_PTR WAIT_TIMER = 1;
// The first tick always looks: the ticks seen start this far back.
constexpr uint32_t FIRST_LOOK_MS = 10000;

uint32_t wait_period_ms = 1000;
sec_man::qss_wait_observer observer = nullptr;

// Cut to 32 bits, so the value wraps after about 49.7 days; compare such ticks by difference or
// inequality, not by order.
uint32_t now_tick() { return static_cast<uint32_t>(platform::seam_tick_count_ms()); }

// True when the file name of the record's job path begins with the job's.
bool is_job(const uint8_t* record, size_t size, const std::string& job) {
  const std::string path = qss_status::record_text(record, size, QSS_JOB_PATH, QSS_PATH_WIDTH);
  const size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // A prefix match lets "A.pqs" find its record after the file has become "A.pqs.inprog". An empty
  // job name would match any record, so it is refused.
  return !job.empty() && name.compare(0, job.size(), job) == 0;
}

// Serves both record layouts; `size` must be the record size of the list passed, as it bounds the
// text read. The first match wins.
template <typename List>
int find_job(const List& list, size_t size, const std::string& job) {
  for (size_t i = 0; i < list.size(); ++i)
    if (is_job(list[i].data(), size, job)) return static_cast<int>(i);
  return -1;
}

// Null, as for status 1, means that the service has nothing to report and the filing's own text
// stays.
const char* service_text(int status) {
  switch (status) {
    case 0: return "Service not running!";
    case 2: return "Service paused!";
    case 3: return "EDGAR Unavailable";
    case 4: return "Off Hours Mode";
    case 5: return "Weekend Mode";
    default: return nullptr;
  }
}

}  // namespace

qss_wait_dialog::qss_wait_dialog(const std::string& job_name, char* accession, int size)
    : job(job_name), accession_out(accession), accession_size(size) {
  std::snprintf(template_name, sizeof template_name, "%s", "SubmitQSSWaitDlg");
  module = sec_man::qss_dialog_module();
  last_poll_tick = last_change_tick = now_tick() - FIRST_LOOK_MS;
}

// Detaches only if load attached, so a page that was never loaded, or found no manager, leaves the
// monitor's setting alone.
qss_wait_dialog::~qss_wait_dialog() {
  if (attached) sec_man::qss_set_wait_dialog(0);
}

int qss_wait_dialog::load() {
  const bool manager = sec_man::exists();
  if (manager) {
    attached = true;
    sec_man::qss_set_wait_dialog(1);
  }
  timer_running = win::SetTimer(hw_page, WAIT_TIMER, wait_period_ms, nullptr) != 0;
  pc_set_range(PROGRESS, 0, 100);
  const char* line = !manager                  ? "Cannot contact monitoring service"
                     : sec_man::qss_is_done() ? "Monitoring task not running"
                                              : "Waiting for service...";
  tc_set(LINE_STATE, line);
  return 1;
}

// May be called more than once; the flag keeps a second call from killing the timer again.
void qss_wait_dialog::stop_timer() {
  if (timer_running) win::KillTimer(hw_page, WAIT_TIMER);
  timer_running = false;
}

// Under the data lock: where the job is now, copied out.
void qss_wait_dialog::look_up(int* progress, std::string* detail) {
  // Held to the end of the function, because `record` points into the monitor's list and is valid
  // only until another thread refills it.
  std::lock_guard<std::mutex> hold(sec_man::qss_data_lock());
  const qss_lists& lists = sec_man::qss_get_data();
  last_change_tick = lists.change_tick;
  // The active list is searched first, so it wins if the job appears in two lists. When no list
  // holds the job, state and index keep their earlier values, and the dialog goes on showing the
  // last known stage.
  if (int at = find_job(lists.active, QSS_RECORD_SIZE, job); at >= 0) {
    const uint8_t* record = lists.active[static_cast<size_t>(at)].data();
    state = ACTIVE;
    index = at;
    *progress = qss_status::record_int(record, QSS_PERCENT);
    *detail = qss_status::record_text(record, QSS_RECORD_SIZE, QSS_STATUS_TEXT, QSS_RECORD_SIZE - QSS_STATUS_TEXT);
  } else if (at = find_job(lists.pending, QSS_PENDING_SIZE, job); at >= 0) {
    state = PENDING;
    index = at;
  } else if (at = find_job(lists.finished, QSS_RECORD_SIZE, job); at >= 0) {
    state = FINISHED;
    index = at;
    *progress = 100;
    const std::string accession = qss_status::record_text(lists.finished[static_cast<size_t>(at)].data(),
                                                          QSS_RECORD_SIZE, QSS_ACCESSION, 32);
    // The copy is cut to the caller's buffer and NUL-terminated; a null or zero-sized buffer is
    // skipped.
    if (accession_out != nullptr && accession_size > 0)
      std::snprintf(accession_out, static_cast<size_t>(accession_size), "%s", accession.c_str());
  }
  if (state != NOT_SEEN) seen = true;
  // A service status such as "Service paused!" takes the place of an active filing's own text.
  const char* status = service_text(lists.service_status);
  if (status != nullptr) *detail = status;
}

void qss_wait_dialog::show(int progress, const std::string& detail) {
  static const char* const lines[] = {"Waiting for service...", "File is pending...", "Sending...", "Finished."};
  // The state is the index into `lines`, so the texts must stay in the order of the constants
  // NOT_SEEN 0 to FINISHED 3.
  tc_set(LINE_STATE, lines[state]);
  tc_set(LINE_DETAIL, detail.c_str());
  // The percentage comes straight from the status file and may lie outside the range set in load.
  if (progress < 0) progress = 0;
  if (progress > 100) progress = 100;
  pc_set_position(PROGRESS, progress);
  if (observer != nullptr) observer(state);
  if (state == FINISHED) post_ok();
}

int qss_wait_dialog::timer() {
  if (!sec_man::exists()) return 0;
  const uint32_t poll = sec_man::qss_poll_tick();
  // Without a new poll the lists hold nothing new. The test for FINISHED keeps a later tick from
  // posting OK a second time.
  if (poll == last_poll_tick || state == FINISHED) return 0;
  last_poll_tick = poll;
  int progress = 0;
  std::string detail;
  look_up(&progress, &detail);
  // The status text of an active filing is shown unless a service status
  // replaces it; a pending filing shows an empty second line.
  show(progress, detail);
  return 0;
}

int qss_wait_dialog::ok() {
  stop_timer();
  // Reached through post_ok the state is FINISHED; in another state the user closed the dialog
  // before the end.
  if (state != FINISHED) closed_early = 1;
  return 0;
}

int qss_wait_dialog::cancel() {
  // A job not yet seen in any list has no index to cancel by, so the user is asked first.
  // Declining returns 1 with the timer still running, and the wait goes on.
  if (!seen) {
    if (sec_man::qss_prompt(qss_messages::not_in_service_data, 2) != mb::IDYES) return 1;
  }
  stop_timer();
  int result = 0;
  if (state == ACTIVE) {
    result = sec_man::qss_cancel_active_filing(index, 0);
  } else if (state == PENDING) {
    result = sec_man::qss_cancel_pending_filing(index, 0);
  } else {
    // Nothing to cancel: the wait ends as after Close, without a log.
    if (seen) sec_man::qss_prompt(qss_messages::already_done, 0);
    closed_early = 1;
  }
  if (dialog != nullptr) {
    // Sets the dialog's result explicitly, so that the outcome of the cancel request reaches the
    // caller of qss_wait_for_job.
    dialog->result = result;
    dialog->result_set = 1;
  }
  return 0;
}

namespace sec_man {

// Zero falls back to 1000 ms. The value is read when a page loads, so a dialog already open keeps
// its period.
void qss_wait_set_period(uint32_t milliseconds) { wait_period_ms = milliseconds ? milliseconds : 1000; }
void qss_wait_set_observer(qss_wait_observer watch) { observer = watch; }

int qss_wait_for_job(const std::string& job_name, char* accession, int accession_size, int* closed_early) {
  qss_wait_dialog page(job_name, accession, accession_size);
  ::dialog box;
  box.hinstance = qss_dialog_module();
  box.mode = ::dialog::MODAL;
  std::snprintf(box.caption, sizeof box.caption, "%s", "Waiting for Queued Filing...");
  box.pages[0] = &page;
  const int result = box.open();
  // `box` is destroyed before `page`, and by then it no longer refers to it.
  box.pages[0] = nullptr;
  if (closed_early != nullptr) *closed_early = page.closed_early;
  return result;
}

}  // namespace sec_man
