// The project information block: reading its values into one record, and
// the filing record a queued submission appends.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/project_info.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/submit_request.h"

namespace {

constexpr int INFO_VALUE_SIZE = 1024;
constexpr int LOCK_VALUE_SIZE = 4096;
constexpr char INFO_PREFIX[] = "ProjectInfo";
constexpr char HARD_LOCK_ACTION[] = "EDGAR_PROJECT_HARD_LOCK";

std::string pi_value(const char* key, int size = INFO_VALUE_SIZE) {
  std::vector<char> text(size_t(size) + 1, 0);
  qvxedgar::get_project_info(key, text.data(), size);
  return text.data();
}

// The value of one item of a "Name: value; Name: value" line ("" when
// missing); a name compares without case.
std::string pi_item(const std::string& line, const char* name) {
  for (size_t at = 0; at <= line.size();) {
    size_t end = line.find("; ", at);
    if (end == std::string::npos) end = line.size();
    const std::string item = line.substr(at, end - at);
    const size_t colon = item.find(':');
    if (colon != std::string::npos && qvxedgar_text::equal_nc(item.substr(0, colon), name)) {
      size_t start = colon + 1;
      if (start < item.size() && item[start] == ' ') ++start;
      return item.substr(start);
    }
    at = end + 2;
  }
  return {};
}

template <size_t N>
void pi_put(char (&field)[N], const std::string& text) {
  qvxedgar_text::copy(field, N, text);
}

int pi_number(const std::string& text) { return int(std::strtol(text.c_str(), nullptr, 10)); }

std::string pi_time_text(const SYSTEMTIME& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u", unsigned(t.wYear) % 10000u,
                unsigned(t.wMonth) % 100u, unsigned(t.wDay) % 100u, unsigned(t.wHour) % 100u,
                unsigned(t.wMinute) % 100u, unsigned(t.wSecond) % 100u);
  return text;
}

}  // namespace

int qvxedgar::set_project_info(const char* key, const char* value) {
  if (!key) return ERROR_PARAMETER;
  return app_settings::set_environment_variable((std::string(INFO_PREFIX) + key).c_str(), value);
}

int qvxedgar::get_project_info(const char* key, char* buffer, int size) {
  if (!key || !buffer || size < 0) return ERROR_PARAMETER;
  if (size == 0) size = INFO_VALUE_SIZE;
  buffer[0] = 0;
  const int result = app_settings::get_environment_variable((std::string(INFO_PREFIX) + key).c_str(), buffer, size);
  if (result < 0) buffer[0] = 0;
  return result;
}

int qvxedgar::get_meta_info(qvxedgar_meta_info_s* info) {
  if (!info) return ERROR_PARAMETER;
  std::memset(info, 0, sizeof *info);
  const std::string validate = pi_value("LastValidate");
  pi_put(info->last_validation_time, pi_item(validate, "Time"));
  info->fatal_count = pi_number(pi_item(validate, "Fatal"));
  info->error_count = pi_number(pi_item(validate, "Error"));
  info->warning_count = pi_number(pi_item(validate, "Warning"));
  info->submission_count = pi_number(pi_value("SubmissionCount"));
  const std::string last = pi_value("LastSubmission");
  pi_put(info->last_accession, pi_item(last, "Accession"));
  pi_put(info->last_date, pi_item(last, "Date"));
  pi_put(info->last_type, pi_item(last, "Type"));
  pi_put(info->last_user, pi_item(last, "User"));
  const std::string live = pi_value("LiveSubmission");
  pi_put(info->live_accession, pi_item(live, "Accession"));
  pi_put(info->live_date, pi_item(live, "Date"));
  pi_put(info->live_user, pi_item(live, "User"));
  // The lock is the collaboration store's text, its values encoded.
  cm_lock_info_s lock{};
  collaboration::lock_from_text(pi_value("Lock", LOCK_VALUE_SIZE).c_str(), &lock);
  pi_put(info->lock_action, lock.hard ? std::string(HARD_LOCK_ACTION) : std::string(lock.Action));
  pi_put(info->lock_until, lock.Until);
  pi_put(info->locked_by, lock.LockedBy);
  pi_put(info->lock_notes, lock.Notes);
  const std::string automatic = pi_value("AutoFile");
  pi_put(info->auto_release_time, pi_item(automatic, "ReleaseTime"));
  pi_put(info->auto_user, pi_item(automatic, "User"));
  pi_put(info->auto_queue, pi_item(automatic, "Queue"));
  pi_put(info->auto_accession, pi_item(automatic, "Accession"));
  const std::string queued = pi_value("QueuedSubmission");
  pi_put(info->queued, pi_item(queued, "Queued"));
  pi_put(info->queued_date, pi_item(queued, "Date"));
  pi_put(info->queued_type, pi_item(queued, "Type"));
  pi_put(info->queued_user, pi_item(queued, "User"));
  return 0;
}

int qvxedgar::append_filing_info(qvxedgar_submit_s* request) {
  if (!request) return ERROR_PARAMETER;
  // 1.
  qvxedgar_meta_info_s info;
  get_meta_info(&info);
  SYSTEMTIME now{};
  date::wapi_get_local_time(&now, 0);
  const std::string date = pi_time_text(now);
  // 2 and 3.
  const bool live = request->live != 0;
  const char* type = live ? "Live" : "Test";
  const int count = info.submission_count + 1;
  set_project_info("SubmissionCount", std::to_string(count).c_str());
  const std::string user(support::app()->user_name, strnlen(support::app()->user_name, sizeof support::app()->user_name));
  // 4.
  char text[1024];
  const bool queued = request->qss_queued == 1;
  if (queued) {
    std::string schedule = "Immediate";
    if (request->scheduled) {
      SYSTEMTIME local{};
      date::utc_to_local_time(&request->scheduled_time, &local);
      schedule = pi_time_text(local);
    }
    std::snprintf(text, sizeof text, "Queued: %s; Date: %s; Type: %s; User: %s", schedule.c_str(), date.c_str(), type,
                  user.c_str());
  } else {
    std::snprintf(text, sizeof text, "Accession: %s; Date: %s; Type: %s; User: %s", request->accession, date.c_str(),
                  type, user.c_str());
  }
  // 5.
  char key[32];
  std::snprintf(key, sizeof key, "Submission%04d", count);
  set_project_info(key, text);
  set_project_info("LastSubmission", text);
  if (live) set_project_info("LiveSubmission", text);
  if (live && queued) set_project_info("QueuedSubmission", text);
  return 0;
}
