// The two files of one job queued to the outside submission service: the
// stem their names share, the credential lines of the EDGAR Next mode and
// the job text, whose keys and CR LF lines the service reads as they are.
#pragma once
#include <string>

#include "Platform/win_types.h"

struct qvxedgar_pref_s;

// What the job text says, gathered by the caller.
struct qss_job_s {
  int live = 0;
  std::string cik;               // the CIK that files
  std::string credential_lines;  // from qss_job::credential_lines, CR LF ended
  std::string submission;        // the copy as the service opens it
  int online_forms = 0;
  int local_files = 0;  // 1 when the copy lies in the service's "Local Files"
  int scheduled = 0;
  SYSTEMTIME scheduled_utc{};
  std::string filed_cik;    // the submission's primary CIK
  std::string user;         // the user name of this workstation
  std::string source_file;  // the submission's own name
  std::string form_type;
};

namespace qss_job {

// "Ymd\THis user-tag name": the UTC time, the user tag ("unk unk" when it
// is empty) and the submission's file name without its extension.
std::string stem(const SYSTEMTIME& utc, const std::string& user_tag, const std::string& submission_name);

// The credential lines of an EDGAR Next mode (0 classic, 1 transitional,
// 2 EDGAR Next) from the settings, each secret in its "enc:" form; 0, or
// ERROR_SYNTAX when a secret cannot be protected.
int credential_lines(int mode, const qvxedgar_pref_s& prefs, std::string* lines);
// 1 when both API tokens are set.
int has_both_tokens(const qvxedgar_pref_s& prefs);

// The job text: section [Filing], the empty line, section [Mailbox].
std::string job_text(const qss_job_s& job);

// "Y-m-d H:i:s" (the job's FileAfter) and "Y-m-d\TH:i:s\Z" (the function
// response) of a UTC time.
std::string file_after_text(const SYSTEMTIME& utc);
std::string iso_utc_text(const SYSTEMTIME& utc);

}  // namespace qss_job
