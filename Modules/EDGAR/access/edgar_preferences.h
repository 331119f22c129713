// The EDGAR settings block: every setting of the EDGAR library in one
// process-wide record, read by the filer access below the shell and written
// by the shell's settings object (qvxedgar_options).
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/locks.h"

constexpr int EDGAR_PATH_SIZE = 4096;

// The 15 credential texts of a project override, in the order the stores
// keep them.
struct qvxedgar_credentials_s {
  char cik[32];
  char ccc[32];
  char password[32];
  char agent_cik[32];
  char agent_ccc[32];
  char en_username[256];
  char en_password[256];
  char en_totp[48];
  char filer_token[4096];
  char user_token[4096];
  char filer_token_description[64];
  char token_user[64];
  char filer_token_expiration[128];
  char user_token_expiration[128];
  char agent_transitional_password[32];
};

// Rate-limit modes of "EDGAR Next API Rate Limit Mode".
constexpr int API_RATE_NONE = 0;
constexpr int API_RATE_FILESTORE = 1;
constexpr int API_RATE_LOCAL = 2;
constexpr int API_RATE_ODBC = 3;

struct qvxedgar_pref_s {
  char mailbox_path[EDGAR_PATH_SIZE];
  char library_path[EDGAR_PATH_SIZE];
  char frt_file[EDGAR_PATH_SIZE];
  char pdf_cusips[EDGAR_PATH_SIZE];
  char agent_cik[32];
  char agent_ccc[32];
  char en_username[256];
  char en_password[256];
  char en_totp[48];
  char filer_token[4096];
  char user_token[4096];
  char filer_token_description[64];
  char token_user[64];
  char filer_token_expiration[128];
  char user_token_expiration[128];
  char agent_transitional_password[32];
  char cik[32];
  char ccc[32];
  char password[32];
  int32_t lock_cik;
  int32_t save_on_submit;
  int32_t refresh_dependencies;
  int32_t rename_hide_eis;
  char submit_live_lock[32];
  int32_t hide_graphics;
  int32_t hide_names;
  int32_t fix_sec_address_casing;
  int32_t use_bg_library_lookups;
  int32_t lookup_sc_file_numbers;
  int32_t disable_confirming_copy;
  int32_t untimely_mode;
  int32_t check_delegations;
  int32_t old_mail_method;
  char qss_input[EDGAR_PATH_SIZE];
  char qss_output[EDGAR_PATH_SIZE];
  int32_t qss_use_mode;
  int32_t qss_wait_after_queue;
  int32_t qss_allow_past;
  int32_t qss_poll_time;
  qvxedgar_credentials_s application_values;
  qvxedgar_credentials_s project_values;
  char api_cache_path[EDGAR_PATH_SIZE];
  int32_t api_cache_override;
  int32_t api_rate_limit_mode;
};

namespace edgar_prefs {

// The one settings block of the process (zeroed at load).
qvxedgar_pref_s& preferences();
// Worker threads (API requests, monitors) read fields of the block while
// the user-interface thread writes them: both sides hold this lock while
// they touch a text field.
mutex& preferences_lock();

// The rate-limit mode and the cache time override, read under the lock.
int api_rate_limit_mode();
int api_cache_override();

// The API cache folder (settings "EDGAR Next API Cache Location"); an empty
// setting becomes the application-data folder joined with "API Cache" and
// is kept for the rest of the process.
void get_api_cache_path(char* out, int size);

}  // namespace edgar_prefs
