// The dialog that follows one queued filing through the submission
// service's lists (pending, active, finished) until it has an accession
// number, and cancels it on X.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/ui/dialog_page.h"

// "SubmitQSSWaitDlg": state 0 not seen, 1 pending, 2 active, 3 finished.
class qss_wait_dialog : public dialog_page {
 public:
  static constexpr int NOT_SEEN = 0, PENDING = 1, ACTIVE = 2, FINISHED = 3;

  qss_wait_dialog(const std::string& job_name, char* accession, int accession_size);
  ~qss_wait_dialog() override;

  int load() override;
  int ok() override;
  int cancel() override;
  int timer() override;

  std::string job;
  char* accession_out;
  int accession_size;
  int32_t closed_early = 0;
  bool attached = false;
  uint32_t last_poll_tick, last_change_tick;
  int index = -1;  // where the filing was last seen
  int state = NOT_SEEN;
  bool seen = false;

 private:
  void look_up(int* progress, std::string* detail);
  void show(int progress, const std::string& detail);
  void stop_timer();
  bool timer_running = false;
};

namespace sec_man {

// Opens the wait dialog for a job file name; the accession number goes to
// `accession` when the filing finishes. Its result: 0 (Close or finished),
// or the cancel's. closed_early is 1 when it closed before the filing
// finished.
int qss_wait_for_job(const std::string& job_name, char* accession, int accession_size, int* closed_early);
// For tests: the timer's period (1000 ms) and the state each tick shows.
void qss_wait_set_period(uint32_t milliseconds);
using qss_wait_observer = void (*)(int state);
void qss_wait_set_observer(qss_wait_observer observer);

}  // namespace sec_man
