// Handing a submission to the outside submission service (QSS): the copy
// and the job file in its input folder, the schedule of a later filing in
// Eastern time, the LIVE warning of a scheduled filing and the wait for a
// queued one. Nothing is written outside "QSS Input" and the submission's
// folder.
#pragma once
#include <string>

#include "Modules/EDGAR/access/sec_api.h"

class info_view_log;

namespace sec_man {

// Queues the request: 0, or the code of the submission checks or of the
// wait dialog, ERROR_CANCEL when a question is declined, 0x82100000 when
// EDGAR Next credentials are missing, ERROR_FILE when a file cannot be
// written (message 6019).
int submit_file_qss(qvxedgar_submit_s* request);
// Asks for the schedule; 0 with the request's scheduled flag, LIVE flag and
// UTC time set, or a negative code with the request unchanged.
int submit_file_delay_prompt(qvxedgar_submit_s* request);
// The LIVE warning of a scheduled filing ("SubmitWarn2Dlg"); 0 when
// confirmed. `warning` may be null.
int run_live_warning_qss(const char* form_type, const char* cik, const char* filer, const char* warning);

// The result of missing EDGAR Next credentials.
constexpr int QSS_NO_CREDENTIALS = static_cast<int>(0x82100000u);

// Seams, each with the system's own behaviour as its default.
// A message by its text in the "|kind||text|hint" form; `buttons` 0 OK,
// 1 OK/Cancel, 2 Yes/No, 3 Yes/No/Cancel. Answers the button (mb::IDYES ...).
using qss_prompt_function = int (*)(const std::string& text, int buttons);
void qss_set_prompt_function(qss_prompt_function prompt);
int qss_prompt(const std::string& text, int buttons);
// The current UTC time (the stems, the schedule's "now").
using qss_clock_function = void (*)(SYSTEMTIME* utc);
void qss_set_clock_function(qss_clock_function clock);
void qss_now_utc(SYSTEMTIME* utc);
// The network form of a local path; 0 with it, or an error when the path
// lies on no share (default: file::path_to_unc).
using qss_unc_function = int (*)(const std::string& path, std::string* unc);
void qss_set_unc_function(qss_unc_function unc);
// The checks and confirmations before a submission (sec_man::submit_warning
// once it is there); a negative code stops the queueing. Default: none.
using qss_warning_function = int (*)(qvxedgar_submit_s* request);
void qss_set_warning_function(qss_warning_function warning);
// Records the submission in its project (qvxedgar::append_filing_info).
using qss_filing_info_function = int (*)(qvxedgar_submit_s* request);
void qss_set_filing_info_function(qss_filing_info_function record);
// The "Flags" setting of the settings object (bit 0x2: confirm TEST
// filings); default 0x313, the setting's own default.
using qss_flags_function = unsigned (*)();
void qss_set_flags_function(qss_flags_function flags);
unsigned qss_flags();
// Shows a finished log on its tab; default info_view_log::display_tab.
using qss_log_function = int (*)(info_view_log* log, const char* tab_name);
void qss_set_log_function(qss_log_function show);
int qss_show_log(info_view_log* log, const char* tab_name);

}  // namespace sec_man
