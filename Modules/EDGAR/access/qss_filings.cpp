// Cancel and log operations on the QSS lists: the record is copied under the
// data lock and every question is asked after the lock is released.
#include "Modules/EDGAR/access/qss_filings.h"

#include <cstdio>
#include <mutex>

#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/qss_messages.h"
#include "Modules/EDGAR/access/qss_monitor.h"
#include "Platform/file_handle.h"
#include "Platform/win/window.h"

namespace sec_man {
namespace {

constexpr int TEXT_DOCUMENT_TYPE = 6145;

int ask_with_box(const std::string& text) { return mb::query_yes_no(text.c_str()); }
void tell_with_box(const std::string& text) { mb::ok(text.c_str()); }

qss_ask_function asker = ask_with_box;
qss_tell_function teller = tell_with_box;
qss_open_function opener = nullptr;

std::string folder_setting(const char* field) {
  auto_mutex hold(&edgar_prefs::preferences_lock());
  return std::string(field);
}

std::string in_folder(const std::string& folder, const std::string& name) {
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string file_part(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A copy of list entry `index` taken under the data lock; false when the
// last cycle no longer has it.
template <typename Record>
bool copy_entry(const std::vector<Record>& list, int index, Record* record) {
  std::lock_guard<std::mutex> hold(qss_data_lock());
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return false;
  *record = list[static_cast<size_t>(index)];
  return true;
}

}  // namespace

int qss_cancel_pending_filing(int index, int quiet) {
  const std::string input = folder_setting(edgar_prefs::preferences().qss_input);
  if (input.empty()) {
    if (!quiet) teller(qss_messages::no_input);
    return 0;
  }
  qss_pending_record record;
  std::string job;
  if (!copy_entry(qss_get_data().pending, index, &record) ||
      !qss_status::job_file_name(qss_status::record_text(record.data(), QSS_PENDING_SIZE, QSS_JOB_PATH, QSS_PATH_WIDTH), &job)) {
    if (!quiet) teller(qss_messages::not_found);
    return 0;
  }
  if (!quiet) {
    std::string shown = qss_status::record_text(record.data(), QSS_PENDING_SIZE, QSS_SOURCE_PATH, QSS_PATH_WIDTH);
    if (shown.empty()) shown = job;
    if (asker(qss_messages::formatted(qss_messages::cancel_pending, file_part(shown).c_str())) != mb::IDYES) return ERROR_CANCEL;
  }
  platform::file_delete(in_folder(input, job).c_str());
  return 0;
}

int qss_cancel_active_filing(int index, int quiet) {
  const std::string input = folder_setting(edgar_prefs::preferences().qss_input);
  if (input.empty()) {
    if (!quiet) teller(qss_messages::no_input);
    return 0;
  }
  qss_record record;
  std::string cancel;
  if (!copy_entry(qss_get_data().active, index, &record) ||
      !qss_status::cancel_name(qss_status::record_text(record.data(), QSS_RECORD_SIZE, QSS_JOB_PATH, QSS_PATH_WIDTH), &cancel)) {
    if (!quiet) teller(qss_messages::not_found);
    return 0;
  }
  if (!quiet) {
    std::string shown = qss_status::record_text(record.data(), QSS_RECORD_SIZE, QSS_DISPLAY_NAME, QSS_PATH_WIDTH);
    if (shown.empty()) shown = qss_status::record_text(record.data(), QSS_RECORD_SIZE, QSS_SOURCE_PATH, QSS_PATH_WIDTH);
    const std::string form = qss_status::record_text(record.data(), QSS_RECORD_SIZE, QSS_FORM_TYPE, 49);
    const char* kind = qss_status::record_int(record.data(), QSS_LIVE) == 1 ? "LIVE" : "TEST";
    if (asker(qss_messages::formatted(qss_messages::cancel_active, kind, file_part(shown).c_str(), form.c_str())) != mb::IDYES)
      return ERROR_CANCEL;
  }
  HANDLE file = platform::file_create(in_folder(input, cancel).c_str(), false, false);
  if (file == INVALID_HANDLE_VALUE) {
    if (!quiet) teller(qss_messages::formatted(qss_messages::cancel_file_error, static_cast<int>(win::GetLastError())));
    return 0;
  }
  platform::file_close(file);
  return 0;
}

int qss_launch_log(int index) {
  const std::string output = folder_setting(edgar_prefs::preferences().qss_output);
  if (output.empty()) {
    teller(qss_messages::no_output);
    return 0;
  }
  qss_record record;
  std::string log;
  if (!copy_entry(qss_get_data().finished, index, &record) ||
      !qss_status::log_name(qss_status::record_text(record.data(), QSS_RECORD_SIZE, QSS_JOB_PATH, QSS_PATH_WIDTH), &log)) {
    teller(qss_messages::log_not_found);
    return 0;
  }
  if (opener) opener(in_folder(output, log), TEXT_DOCUMENT_TYPE);
  return 0;
}

void qss_set_message_functions(qss_ask_function ask, qss_tell_function tell) {
  asker = ask ? ask : ask_with_box;
  teller = tell ? tell : tell_with_box;
}

void qss_set_open_function(qss_open_function open) { opener = open; }

}  // namespace sec_man
