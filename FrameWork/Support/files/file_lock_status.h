// Lock status files and the edit log: the small text file beside an open
// document that says who holds it, the report shown to the next user who
// finds it in use, and the per-document log of transactions; with the small
// existence and access tests of files and folders.
#pragma once
#include <cstdint>

namespace file {

constexpr int FILE_STATUS_TEXT_SIZE = 4096;

// A parsed lock status file: each pointer points into `text` (or at an
// empty text) while the record lives.
struct file_status_s {
  const char* app_name;
  const char* filename;
  const char* last_modified;
  const char* opened_at;
  const char* user_short_name;
  const char* user_full_name;
  const char* domain;
  const char* workstation;
  const char* notes;
  const char* editing_view;
  char text[FILE_STATUS_TEXT_SIZE];
};

// "C:\Docs\report.htm" gives "C:\Docs\~eport_htm.~afc"; ERROR_SOFT for a
// name without folder part. `out` holds 4096 bytes.
int create_file_open_status_name(const char* name, char* out);
// Writes the lock status file of a local document; view and control_data
// may be null. 0 or ERROR_SOFT.
int set_file_open_status(const char* name, const char* notes, const char* view, const char* control_data);
// 0 when a lock status file was read; the open's code when there is none.
int get_file_open_status(const char* name, file_status_s* status);
// Tells the user who holds the document when its lock status is current:
// 0 when a report was shown, ERROR_SOFT otherwise (a stale file is removed).
int report_open_status(const char* name);
int reset_file_open_status(const char* name);

// "C:\Docs\report.htm" gives "C:\Docs\~report.htm.log".
int edit_log_create_file_name(const char* name, char* out);
int edit_log_add_transaction(const char* name, const char* action, const char* text);

// Whether the file can be opened now with the FO_ flags: the open's code.
int get_file_open_status(const char* name, int flags);
// 1 when the file can be opened (or, when missing, created) with the flags;
// else 0 with the code in *error.
int can_access_file(const char* name, int flags, int* error);
// 1 for an existing file (folder); the thread's last error is 0, the
// attribute query's code, or ERROR_CONTEXT for a name of the other kind.
int is_file(const char* name);
int is_folder(const char* name);

}  // namespace file
