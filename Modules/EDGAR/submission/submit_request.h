// qvxedgar_submit_s: the submission request every filing path fills, the
// API client stamps and the project information records.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

struct qvxedgar_submit_s {
  HANDLE file;            // the open submission file, sent whole from its start
  char form_type[32];     // "BULK" posts to the bulk end point
  int32_t live;           // 1 for a LIVE filing
  int32_t posted;         // 1 once the whole file went out
  char begin_time[32];    // UTC, ISO 8601, just before sending
  char complete_time[32]; // UTC, ISO 8601, after a successful send
  // The queued filing (submission service): the document's path, the name
  // that overrides it for naming and logs, the flags and the schedule.
  char document_path[4096];
  char override_name[4096];
  int32_t online_forms;
  int32_t validation_problems;  // 1 when validation reported errors or warnings
  int32_t scheduled;            // 1 to file after scheduled_time
  SYSTEMTIME scheduled_time;    // UTC
  char primary_cik[32];
  char filer_text[256];         // shown in the LIVE warning
  int32_t qss_queued;           // 1 once queued through the service
  char accession[64];
  // The checks before a direct filing read these: 1 to take the validation
  // from the project information (else `validated` and
  // validation_problems), 1 when the filing was queued or scheduled (no
  // LIVE confirmation), the note of an earlier LIVE filing of this file,
  // and 1 to hand the mailbox entry over as a pending entry file always.
  int32_t use_project_info;
  int32_t validated;
  int32_t queued;
  char previously_submitted[128];
  int32_t pending_only;
};
