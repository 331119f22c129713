// The texts of the QSS operations (cancel, log, queueing, scheduling and
// the wait), exact, in the message form "|icon||text|detail".
#pragma once

#include <cstdio>
#include <string>

namespace qss_messages {

// One of these texts with its values filled in.
template <typename... Values>
std::string formatted(const char* format, Values... values) {
  char text[2400];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

constexpr const char* not_found = "|X||Could not cancel filing.  Filing was not found.|Filing may have already been cancelled or has completed.";  // 6190
constexpr const char* cancel_active = "|Q||Cancel %s filing of \"%s\" (Form %s)?";  // 6191
constexpr const char* cancel_file_error = "|X||Could not cancel filing.  Error %d creating cancel file.";  // 6192
constexpr const char* no_input = "|I||Cannot cancel filings if the QSS input directory is not set in the preferences.";  // 6193
constexpr const char* cancel_pending = "|Q||Cancel pending filing of \"%s\"?";  // 6194
constexpr const char* no_output = "|I||Cannot view logs if the QSS output directory is not set in the preferences.";  // 6200
constexpr const char* log_not_found = "|X||Could not view log.  Filing was not found.|Filing may have already been removed by the service.";  // 6201


// Queueing a submission.
constexpr const char* queued = "|I||File was sent to the Quorvane Submission Service.  Use the monitor to track the submission progress.";  // 6016
constexpr const char* copy_to_remote = "|Q||The current filing is located locally on this computer but the submission service is running on a remote computer.  Copy the submission to the remote location?|The submission service may not be able to access the file if it is not copied to a shared location.  Copying the file will result in the service being unable to store the accession number with the project.  The accession number will be stored at the shared location.";  // 6017
constexpr const char* copy_to_local = "|Q||The current filing is located on a remote computer but the submission service is running locally on this computer.  Copy the submission to the local location?|The submission service may not be able to access the file if it is not copied to a shared location.  Copying the file will result in the service being unable to store the accession number with the project.  The accession number will be stored at the shared location.";  // 6018
constexpr const char* write_failed = "|X||Could not write file in QSS input location. %s";  // 6019
constexpr const char* copy_failed = "Could not copy file.";
constexpr const char* save_failed = "Could not save pqs file. 0x%08X";
constexpr const char* no_credentials = "|X||The submission service cannot file without either the EDGAR API tokens or the sign-in credentials including the TOTP key.|Enter them on the EDGAR Next tab of the Preferences.";  // 6126

// Scheduling.
constexpr const char* pick_live_or_test = "|X||LIVE or TEST filing must be selected.";  // 6205
constexpr const char* outside_hours = "|Q||The selected time is outside of the EDGAR's operational hours.  Continue anyway?|EDGAR is available from 6:00AM to 10:00PM Eastern Time Monday through Friday (except for federal holidays).";  // 6206
constexpr const char* after_close = "|Q||The selected time is after close of business for this form type.  The filing date will be the next business day.  Continue anyway?|Filings received after 5:30PM Eastern time will receive a filing date of the next business day and will not be disseminated until the next business day.";  // 6207
constexpr const char* near_deadline = "|QD||The selected time is within 10 minutes of the filing deadline.  Continue?|Scheduling filings close to the deadline is not advisable as there may not be adaquate time to resubmit the filing if there is an issue or if there are system delays.";  // 6208
constexpr const char* past_allowed = "|Q||The selected date and time is in the past.  Filing will be filed as soon as possible.  Continue anyway?";  // 6209
constexpr const char* past_refused = "|X||The selected date and time is in the past.  Select a different time or use the submit functions to send immediately.";  // 6210
constexpr const char* confirm_scheduled_test = "|Q||This will schedule a TEST filing of form type \"%s\" for CIK %s. Continue?|EDGAR will give an accession number for each received submission.  Please note that this does not mean EDGAR accepted the submission.  Use the QSS Monitoring function to check the status of each submission.";  // 6251

// Waiting for a queued filing.
constexpr const char* not_in_service_data = "|Q||Did not find filing in Service Data.  Close window?|The filing will not be canceled.  Check to see if the service is running.";  // 6215
constexpr const char* already_done = "|I||Filing is already completed or has already been canceled.";  // 6216

}  // namespace qss_messages
