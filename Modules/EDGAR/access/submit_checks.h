// A direct filing of a submission: the questions and checks before anything
// is sent, the choice between the filing site and the EDGAR Next API, what
// the user is told afterwards, the guard against filing an accepted LIVE
// project again and the duplicate-filing lock (submit_checks.cpp); the two
// transmission routes and the mailbox entry (submit_transmit.cpp).
#pragma once
#include <cstdint>

#include "Modules/EDGAR/submission/submit_request.h"

class info_view_log;
class progress;

namespace sec_man {

// The whole filing: the checks (unless "NoQuery"), the route, the outcome
// told and recorded; 0 with the request's accession number, ERROR_CANCEL
// when a question was declined, else the route's error.
int submit_file(qvxedgar_submit_s* request);
// The checks alone; 0 to go on.
int submit_warning(qvxedgar_submit_s* request);
// Question 6006 for an untitled or read-only document: 0 on Yes.
int submit_save_warning();
// 0 when the project may be filed LIVE: no saved LIVE copy beside it, the
// last one's notice says it was suspended, or the "Submit Live Lock"
// password was given; ERROR_CANCEL on refusal or a severe dialog result.
int can_live_submit(const char* project_path);
// Locks the open project against a second LIVE filing (a LIVE upload that
// reached EDGAR without an accession number); the collaboration's result.
int submit_add_duplicate_project_lock(qvxedgar_submit_s* request);

// The routes (submit_transmit.cpp): the filing site and the EDGAR Next API.
// 0 with the accession number stored; ERROR_FILE_EXTERNAL for an HTTP error
// status after the upload, 0x80001005 for an EDGAR error page, 0x80001006
// without an accession number, ERROR_EOD when the API refused the filing.
int submit_file_int(qvxedgar_submit_s* request);
int submit_file_int_api(qvxedgar_submit_s* request);
// The filing's mailbox entry: merged when the mailbox is free at once, else
// written as a pending entry file; the outcome is written into `log`.
// Always 0.
int submit_file_add_to_mail(qvxedgar_submit_s* request, ::progress* window, info_view_log* log, const char* mode,
                            const char* status);

// The results of the routes.
constexpr int SUBMIT_SITE_ERROR = static_cast<int>(0x80001005u);
constexpr int SUBMIT_NO_ACCESSION = static_cast<int>(0x80001006u);

// The largest file that goes without a question and the hard limit, by
// form type (ABS-EE and ABS-EE/A have their own).
struct submit_size_limits_s {
  uint64_t limit;
  uint64_t hard_limit;
};
submit_size_limits_s submit_size_limits(const char* form_type);

}  // namespace sec_man
