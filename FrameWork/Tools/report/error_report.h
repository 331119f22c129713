// error_report: gathers the application log, the process list and the
// computer's data (and files the user adds), packs them into one ZIP archive
// in the temporary folder and uploads it with a reason, a comment and a
// contact to the error-report address of the application record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/win_types.h"

namespace error_report_messages {
constexpr int NO_LOG = 7171;
constexpr int LOG_ACCESS = 7172;
constexpr int CLEAR_LOG = 7173;
constexpr int EMAIL_ARCHIVE = 7174;
constexpr int UPLOAD_FAILED = 7175;
constexpr int NO_RESPONSE = 7176;
constexpr int SENT = 7177;
constexpr int NOT_ACCEPTED = 7178;
constexpr int INFORMATION = 7500;
constexpr int ADD_FILES_TITLE = 7501;
constexpr int REASONS = 7510;
constexpr int LOG_MODES = 7520;
}  // namespace error_report_messages

// The settings of "Application Control" the report reads and the options
// dialog writes.
struct error_report_options_s {
  int log_mode = 2;
  int auto_exception = 1;
  int auto_internal = 1;
  int auto_submit = 1;
};

// One file of the report: the generated ones first, then the user's.
struct error_report_file_s {
  std::string path;
  int user = 0;
};

class error_report {
 public:
  // The whole report: 0, ERROR_EOD when the server did not accept it, the
  // dialog's result when the user cancels, ERROR_CONDITION after an internal
  // error, or an upload error.
  static int report_error_data(int background);
  // The report on a thread of its own unless one runs (then ERROR_EOD).
  static int report_error_data_in_background();
  static uint32_t background_task(void* unused);
  // Waits for a background report: the tools module calls it at shutdown.
  static int background_wait();

  static int read_options(error_report_options_s* options);
  static int write_options(const error_report_options_s& options);
  // The application log: the record's log file, or the application's log
  // name in the user's application-data folder with ".log".
  static std::string application_log_name();
  // "Clear" of the options page: 0, or the message's code.
  static int clear_log();

  // Whether the upload service's answer accepts the report: it holds
  // "File Submitted" in any case.
  static int answer_accepted(const char* answer, size_t length);

  // The module of the dialogs and messages.
  static HINSTANCE instance();

  // The report's fields while it is made (the dialog's values).
  std::string reason, comment, contact;
  std::vector<error_report_file_s> files;
  std::string archive;

  // The steps of report_error_data, for callers that add files of their
  // own between them: the three generated files (entries 0 to 2), the
  // archive of every file, the generated files deleted (never the user's),
  // and the upload or, without an address, the archive's path on the
  // clipboard.
  int write_generated_files();
  int pack();
  int delete_generated_files();
  int send(bool background);
};
