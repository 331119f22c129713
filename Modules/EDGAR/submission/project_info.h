// The project information block: the bookkeeping a submission project
// keeps beside its data (last validation, filings, lock, queue and
// automatic filing), as values named "ProjectInfo" and a key that the
// project library keeps with the open project.
#pragma once
#include <cstdint>

// Every text is empty and every count 0 when its value or item is missing.
struct qvxedgar_meta_info_s {
  char last_validation_time[32];
  int32_t fatal_count, error_count, warning_count;
  int32_t submission_count;
  char last_accession[32], last_date[32], last_type[8], last_user[32];
  char live_accession[32], live_date[32], live_user[32];
  char lock_action[128];
  char lock_until[32], locked_by[32], lock_notes[128];
  char auto_release_time[32], auto_user[32], auto_queue[32], auto_accession[32];
  char queued[32], queued_date[32], queued_type[8], queued_user[32];
};
