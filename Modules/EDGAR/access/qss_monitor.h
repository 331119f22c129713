// The session manager's monitors of the outside submission service (QSS)
// and mail service (QMS): the threads that poll their status files, the view
// that is told to refresh, and the restarts. Stopping never kills a thread:
// the run flag is checked in every wait slice and read loop.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>

#include "Modules/EDGAR/access/qss_status_files.h"

class progress;
class vic;

namespace sec_man {

// 1 when "QSS Output" (the status files) or "QSS Input" (the jobs) is set.
int qss_available();
int qss_can_submit();

// The monitor view told to refresh through vic::qss_update (one at most);
// removing an administrator view forces a full reread.
int qss_add_view(vic* view);
int qss_has_view();
int qss_remove_view();
// The wait dialog's flag: while it is 1 the monitor polls at the full rate.
void qss_set_wait_dialog(int open);

// The user tag that names this workstation's jobs: the letters and digits
// of the user name and of the computer name (each cut to its first 32
// characters first), one space between; empty when either is empty.
std::string qss_user_tag(const std::string& user, const std::string& computer);
// Builds the tag of this process's user and host into the monitor state;
// 0, or ERROR_WINDOWS_API with the error of the failed name query (the tag
// is then empty).
int qss_get_username();

// The QSS monitor state; hold qss_data_lock while reading the lists.
qss_lists& qss_get_data();
std::mutex& qss_data_lock();
int qss_is_done();
// The tick of the latest poll cycle (also set while waiting for the files)
// and of the latest change of a master counter.
uint32_t qss_poll_tick();
uint32_t qss_change_tick();

// Starts the QSS and QMS monitor threads (create) and stops them, waiting up
// to 60 × 500 ms each (shutdown); a thread still running then is left
// detached with its state kept alive.
int start_monitors();
int stop_monitors();
// Stops the monitor (100 × 300 ms at most, under a progress window; one
// still running then is left detached and ends at its next check) and
// starts a new one; 0, or ERROR_WINDOWS_API with the system's error when
// no thread can be made (reported as an internal error, step 3).
int restart_qss();
int restart_qms();

// The QMS state and its lock; 1 while qvmailsrv.bin is open and read.
qms_state& qms_get_data();
std::mutex& qms_data_lock();
int qms_running();
int qms_is_done();

// The wait of one poll cycle: the number of slices and their length in ms
// for a "QSS Poll Time".
int qss_poll_slices(uint32_t poll_time, uint32_t* slice_ms);

// For tests: the sleep the monitors use, and how often each list was reread
// (0 pending, 1 finished, 2 active, 3 view refreshes).
using qss_sleep_function = void (*)(uint32_t milliseconds);
void qss_set_sleep_function(qss_sleep_function function);
// The progress window of a restart (default: a progress window shown after
// a second); the restart deletes what the factory made.
using qss_progress_factory = progress* (*)();
void qss_set_progress_factory(qss_progress_factory factory);
// The waits of a stop or restart for the thread to end.
void qss_set_stop_wait_function(qss_sleep_function function);
uint64_t qss_read_count(int which);

}  // namespace sec_man
