// Get Mail's status check through the EDGAR Next API: the query list of
// accession numbers (recent entries without a notice, the gaps between the
// CIK's own numbers and the numbers after its highest), the status request,
// its reply merged into the mailbox, and each notice stored beside the list
// and the filing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/json.h"
#include "FrameWork/Support/strings/encoding.h"
#include "Modules/EDGAR/access/edgar_message.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/sec_api.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Platform/file_save.h"
#include "Platform/win_error.h"

using namespace mail_box_detail;

namespace {

SYSTEMTIME (*mail_clock_source)() = nullptr;

SYSTEMTIME mail_system_clock() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(tm.tm_year + 1900);
  st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
  st.wDay = static_cast<WORD>(tm.tm_mday);
  st.wHour = static_cast<WORD>(tm.tm_hour);
  st.wMinute = static_cast<WORD>(tm.tm_min);
  return st;
}

// The sequence number of an accession number (its last six digits).
int mail_sequence(const char* accession) { return std::atoi(accession + 14); }

std::string mail_folder_of(const char* file) {
  const std::string path = file;
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

const char* const mail_month_names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

namespace mail_box_detail {

void set_mail_clock(SYSTEMTIME (*clock)()) { mail_clock_source = clock; }

SYSTEMTIME mail_clock_now() { return mail_clock_source ? mail_clock_source() : mail_system_clock(); }

bool iso_to_entry_date(const char* iso, char* out, size_t size) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
  if (!iso || std::sscanf(iso, "%4d-%2d-%2dT%2d:%2d%n", &year, &month, &day, &hour, &minute, &used) < 5) return false;
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59) return false;
  const char* rest = iso + used;
  if (*rest == ':') {
    int more = 0;
    std::sscanf(rest, ":%2d%n", &second, &more);
    rest += more;
  }
  while (*rest == '.' || (*rest >= '0' && *rest <= '9')) ++rest;  // fractions of a second
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  bool zoned = false;
  long offset = 0;
  if (*rest == 'Z' || *rest == 'z') {
    zoned = true;
  } else if (*rest == '+' || *rest == '-') {
    int zh = 0, zm = 0;
    if (std::sscanf(rest + 1, "%2d:%2d", &zh, &zm) < 1 && std::sscanf(rest + 1, "%2d%2d", &zh, &zm) < 1) return false;
    offset = (zh * 60L + zm) * 60L * (*rest == '-' ? -1 : 1);
    zoned = true;
  }
  if (zoned) {
    const std::time_t utc = timegm(&tm) - offset;
    localtime_r(&utc, &tm);
  }
  std::snprintf(out, size, "%02d-%s-%04d %02d:%02d", tm.tm_mday, mail_month_names[tm.tm_mon], tm.tm_year + 1900,
                tm.tm_hour, tm.tm_min);
  return true;
}

}  // namespace mail_box_detail

// ---- The query list ----

int mail_box::find_query(const char* accession) {
  for (size_t i = 0; i < api_queue.size(); ++i)
    if (api_queue[i] == accession) return static_cast<int>(i);
  return ERROR_EOD;
}

int mail_box::queue_query(const char* accession) {
  if (!accession || !accession[0]) return ERROR_PARAMETER;
  if (const int at = find_query(accession); at >= 0) return at;
  try {
    api_queue.emplace_back(accession, std::min<size_t>(std::strlen(accession), 20));
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  return 0;
}

int mail_box::drop_queried() {
  api_queue.erase(api_queue.begin(), api_queue.begin() + static_cast<std::ptrdiff_t>(std::min(api_queue.size(), API_BATCH)));
  return 0;
}

int mail_box::queue_recent_numbers() {
  std::lock_guard<std::recursive_mutex> held(lock);
  if (api_queue.size() >= API_BATCH) return 0;
  const SYSTEMTIME now = mail_clock_now();
  const size_t cik_size = std::strlen(cik);
  int lowest = -1, highest = -1;
  for (size_t back = 0; back < entries.size(); ++back) {
    const mail_entry_s& e = entries[entries.size() - 1 - back];
    if (entry_age_days(e.date, now) > 30) break;
    if (cik_size == 10 && is_accession_number(e.accession) && std::strncmp(e.accession, cik, 10) == 0) {
      const int n = mail_sequence(e.accession);
      if (lowest < 0 || n < lowest) lowest = n;
      if (n > highest) highest = n;
    }
    if (!e.deleted && !e.has_message) {
      if (const int rc = queue_query(e.accession); rc < 0) return rc;
    }
  }
  if (api_queue.size() >= API_BATCH || cik_size != 10) return 0;
  if (highest < 0) lowest = highest = 0;
  if (lowest == highest) lowest = std::max(highest - 10, 1);
  const int year = now.wYear % 100;
  char number[32];
  for (int j = std::max(lowest, 1); j < highest; ++j) {
    std::snprintf(number, sizeof number, "%s-%02d-%06d", cik, year, j);
    if (find_accession(number) >= 0) continue;
    if (std::find(backlog.begin(), backlog.end(), number) != backlog.end()) continue;
    if (const int rc = queue_query(number); rc < 0) return rc;
    backlog.emplace_back(number);
  }
  for (int j = highest; j <= highest + 5; ++j) {
    std::snprintf(number, sizeof number, "%s-%02d-%06d", cik, year, j);
    if (find_accession(number) >= 0) continue;
    if (const int rc = queue_query(number); rc < 0) return rc;
  }
  return 0;
}

// ---- The status request ----

int mail_box::check_status_api() {
  if (const int rc = queue_recent_numbers(); rc < 0) return rc;
  if (api_queue.empty()) return 0;
  std::string body = "{\"accessionNumbers\": [";
  const size_t count = std::min(api_queue.size(), API_BATCH);
  for (size_t i = 0; i < count; ++i) body += (i ? ",\"" : "\"") + api_queue[i] + "\"";
  body += "]}";

  sec_api client;
  client.set_default_options();
  const int rc = client.run_submission_status_multiple(body.c_str());
  char message[256] = {};
  if (rc < 0) {
    client.get_error_message(message, sizeof message);
    std::snprintf(last_error, sizeof last_error, "%s", message);
    mb::ok(edgar_strings::instance(), 6153, "Get Mail", message);
    return rc;
  }
  if (client.get_state() == SEC_API_DONE && client.get_json()) {
    if (!running.load()) return 0;
    const int result = read_status_response(client.get_json());
    return IsSevere(result) ? result : 0;
  }
  if (client.get_response_code() == 204) return drop_queried();
  client.get_error_message(message, sizeof message);
  std::snprintf(last_error, sizeof last_error, "%s", message);
  mb::ok(edgar_strings::instance(), 6153, "Get Mail", message);
  return ERROR_FILE_EXTERNAL;
}

int mail_box::read_status_response(json* reply) {
  if (!reply) return ERROR_PARAMETER;
  char message[JSON_MESSAGE_SIZE];
  for (int i = 0; i < static_cast<int>(API_BATCH) && running.load(); ++i) {
    char path[64];
    std::snprintf(path, sizeof path, "obj.responses[%d]", i);
    const int object = reply->get_element_using_object_notation(path, message, sizeof message);
    if (object < 0) break;
    if (reply->get_object_type(object) != JSON_DATA_TYPE_OBJECT) continue;
    auto member = [&](const char* key, char* out, int size) {
      int value = 0;
      out[0] = 0;
      if (reply->find_key_in_object(object, key, &value) >= 0) reply->get_string_value(value, out, size);
    };
    mail_entry_s e{};
    member("accessionNumber", e.accession, sizeof e.accession);
    member("formType", e.form_type, sizeof e.form_type);
    member("mode", e.mode, sizeof e.mode);
    member("status", e.status, sizeof e.status);
    char received[64];
    member("receivedDate", received, sizeof received);
    if (!iso_to_entry_date(received, e.date, sizeof e.date)) set_field(e.date, sizeof e.date, received);
    if (!e.accession[0]) continue;
    const int index = merge_entry(e);
    if (index < 0) return index;
    entries[index].retain = 1;
    if (entries[index].deleted || entries[index].has_message) continue;
    int value = 0;
    if (reply->find_key_in_object(object, "notification", &value) < 0) continue;
    int length = 0;
    const char* notice = reply->get_string_text(value, &length);
    if (!notice || length <= 0) continue;
    // The notice is at most 0x1FFFFF characters; its Base64 at most 4/3 of that.
    const std::string text(notice, std::min<size_t>(static_cast<size_t>(length), (MAIL_NOTICE_LIMIT / 3 + 1) * 4));
    if (const int rc = store_message(text.c_str(), index); rc < 0) return rc;
  }
  return drop_queried();
}

// ---- Notices ----

int mail_box::store_message(const char* base64, int index) {
  if (!base64 || !base64[0]) return 0;
  mem_acd_s decoded{};
  int rc = encoding::base64_decode_buffer(base64, &decoded, -1);
  std::string text;
  if (rc >= 0 && decoded.pointer)
    text.assign(static_cast<const char*>(decoded.pointer),
                std::min<size_t>(static_cast<size_t>(decoded.used), MAIL_NOTICE_LIMIT));
  mem::release(&decoded);
  if (rc < 0) return rc;
  return store_notice_text(std::move(text), index);
}

std::vector<std::string> mail_box::notice_targets(int index) {
  std::vector<std::string> targets;
  std::lock_guard<std::recursive_mutex> held(lock);
  if (index < 0 || static_cast<size_t>(index) >= entries.size()) return targets;
  const mail_entry_s& e = entries[index];
  if (!is_accession_number(e.accession)) return targets;
  const uint32_t flags = sec_man::qss_flags();
  std::vector<std::string> folders;
  if (flags & MAIL_FLAG_SAVE_IN_MAILBOX) folders.push_back(folder());
  if ((flags & MAIL_FLAG_SAVE_IN_FOLDER) && e.file[0]) {
    const std::string own = mail_folder_of(e.file);
    if (!own.empty() && std::find(folders.begin(), folders.end(), own) == folders.end()) folders.push_back(own);
  }
  std::error_code ec;
  for (const std::string& f : folders) {
    if (!std::filesystem::exists(f + "/" + e.accession + ".txt", ec)) targets.push_back(f);
  }
  return targets;
}

int mail_box::store_notice_text(std::string text, int index) {
  std::lock_guard<std::recursive_mutex> held(lock);
  if (index < 0 || static_cast<size_t>(index) >= entries.size()) return ERROR_PARAMETER;
  mail_entry_s& e = entries[index];
  // A notice is written only under a checked accession number.
  if (!is_accession_number(e.accession)) return ERROR_PARAMETER;
  const uint32_t flags = sec_man::qss_flags();
  std::vector<std::string> targets = notice_targets(index);
  if (targets.empty()) return 0;

  if (text.find('\n') == std::string::npos) {
    std::string ended;
    ended.reserve(text.size() + text.size() / 32);
    for (char c : text) {
      ended += c;
      if (c == '\r') ended += '\n';
    }
    text.swap(ended);
  }
  int written = 0;
  for (size_t t = 0; t < targets.size(); ++t) {
    const std::string path = targets[t] + "/" + e.accession + ".txt";
    if (platform::save_whole_file(path.c_str(), text.data(), text.size())) {
      ++written;
    } else if (t == 0 && (flags & MAIL_FLAG_SAVE_IN_MAILBOX)) {
      return static_cast<int>(win_error::get_last()) | ERROR_FILE;
    } else {
      targets[t].clear();  // the filing's folder could not take it
    }
  }
  if (written == 0) return 0;

  edgar_message message;
  if (message.load_message_from_string(text.c_str()) == 0 &&
      (message.result_code == EM_RESULT_TEST_XBRL_ERRORS || message.result_code == EM_RESULT_LIVE_XBRL_ERRORS)) {
    set_field(e.status, sizeof e.status, "XBRL Truncated");
  }
  if (flags & MAIL_FLAG_ENHANCED_HTML) {
    for (const std::string& f : targets) {
      if (!f.empty()) message.write_as_html((f + "/" + e.accession + ".htm").c_str());
    }
  }
  e.has_message = 1;
  changed = 1;
  return 0;
}
