// Cancelling a filing queued to the submission service and opening its log:
// the job's file name comes from the service's lists, so only its file-name
// part is used and nothing is touched outside "QSS Input" and "QSS Output".
#pragma once
#include <string>

namespace sec_man {

// Deletes the job file of pending filing `index` in "QSS Input"; 0, or
// ERROR_CANCEL when the user declines. Unless quiet, a missing folder or
// index is told (6193, 6190).
int qss_cancel_pending_filing(int index, int quiet);
// Writes the cancel file of active filing `index` in "QSS Input".
int qss_cancel_active_filing(int index, int quiet);
// Opens the log of finished filing `index` from "QSS Output" (6200, 6201).
int qss_launch_log(int index);

// Seams: the question (IDYES to go on), the message and the opening of a log
// as a text document; the defaults are the message boxes and nothing.
using qss_ask_function = int (*)(const std::string& text);
using qss_tell_function = void (*)(const std::string& text);
using qss_open_function = int (*)(const std::string& path, int file_type);
void qss_set_message_functions(qss_ask_function ask, qss_tell_function tell);
void qss_set_open_function(qss_open_function open);

}  // namespace sec_man
