// The session manager's site hosts and addresses, the calendar of the
// EDGAR Next regimes, the host override for test systems and the error
// pages saved for support (see sec_man.h).
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/sec_man_detail.h"
#include "Modules/EDGAR/access/submit_schedule_page.h"
#include "Platform/clock_seam.h"
#include "Platform/file_save.h"
#include "Platform/file_system.h"

namespace sec_man {

char sec_site[128];
char sec_site_of[128];
char en_sec_site[128];
char en_sec_site_of[128];
char login_gov_site[128];

namespace {

constexpr const char* SITE_DEFAULTS[4] = {"www.edgarfiling.sec.gov", "www.edgarcompany.sec.gov",
                                          "www.edgarfilingbeta.sec.gov", "www.edgarcompanybeta.sec.gov"};

constexpr char SIGN_IN_DEFAULT[] = "secure.login.gov";

// The word of "EDGAR Next Transition Override" that means EDGAR Next proper.
constexpr char SIGN_IN_WORD[] = "login.gov";

const char WARNING_6028[] =
    "* * *   W A R N I N G     W A R N I N G   * * *\rThe regular SEC EDGAR access URLs have been overridden DO NOT "
    "PERFORM LIVE FILINGS -- DO NOT FILE NON-PUBLIC/CONFIDENTIAL INFORMATION.";
const char NOTICE_6260[] =
    "The application has encountered an unknown response from the EDGAR Next Beta system. A copy of the response "
    "has been saved to %s.";

std::atomic<int> notice_6260_shown{0};

void put_site_host(char* buffer, const char* host) { std::snprintf(buffer, 128, "%s", host); }

// The override word, lower-cased: 1 sign-in service, 2 transitional, 0 none.
int override_word() {
  char value[32] = {};
  ini::get_single_entry(nullptr, "EDGAR Next", "EDGAR Next Transition Override", value, sizeof value);
  for (char& c : value)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (std::strcmp(value, SIGN_IN_WORD) == 0) return 1;
  if (std::strcmp(value, "transitional") == 0) return 2;
  return 0;
}

// Now in US Eastern time against a limit there, to the millisecond: the
// limit itself still counts as inside.
bool eastern_not_after(int year, int month, int day, int hour) {
  SYSTEMTIME utc{}, eastern{};
  qss_now_utc(&utc);
  qss_schedule::eastern_from_utc(utc, &eastern);
  eastern.wMilliseconds = utc.wMilliseconds;  // zones move by whole minutes
  SYSTEMTIME limit{};
  limit.wYear = static_cast<WORD>(year);
  limit.wMonth = static_cast<WORD>(month);
  limit.wDay = static_cast<WORD>(day);
  limit.wHour = static_cast<WORD>(hour);
  FILETIME now_ft, limit_ft;
  if (date::systemtime_to_filetime(&eastern, &now_ft) < 0 || date::systemtime_to_filetime(&limit, &limit_ft) < 0)
    return true;
  return date::file_time_to_qword(limit_ft) >= date::file_time_to_qword(now_ft);
}

int build_url(char* out, const char* host, const char* path) {
  if (!path || !path[0]) std::snprintf(out, 1024, "https://%s/", host);
  else std::snprintf(out, 1024, "https://%s%s%s", host, path[0] == '/' ? "" : "/", path);
  return 0;
}

}  // namespace

std::string page_file_stem(const char* name) {
  std::string stem = name ? name : "";
  for (char& c : stem)
    if (c == '/' || c == '\\' || c == ':') c = '_';
  for (size_t at = stem.find(".."); at != std::string::npos; at = stem.find("..", at)) stem.replace(at, 2, "_");
  return stem;
}

bool edgar_next_folder(std::string* folder) {
  char base[1024] = {};
  if (file::get_application_data_path(base, 0) < 0) return false;
  *folder = base;
  if (!folder->empty() && folder->back() != '/' && folder->back() != '\\') *folder += '/';
  *folder += "EDGAR Next";
  platform::fs_make_directory(folder->c_str());
  return true;
}

int is_edgar_next_system_beta() {
  if (override_word() != 0) return 0;
  return eastern_not_after(2025, 3, 21, 22) ? 1 : 0;
}

int is_edgar_next_system_transitional() {
  if (override_word() == 1) return 0;
  return eastern_not_after(2025, 9, 12, 22) ? 1 : 0;
}

int sec_site_ini_override() {
  dll_control_s* app = support::app();
  char beta[1024] = {};
  ini::get_single_entry(nullptr, "Beta Control", "Beta Version", beta, sizeof beta);
  if ((beta[0] != 0 && std::strcmp(beta, app->app_title) == 0) || app->dev_flag) app->ebf_flag = 1;
  if (!app->ebf_flag && !app->dev_flag) return 0;
  char value[128] = {};
  ini::get_single_entry(nullptr, "EDGAR URL Authority", "Regular Forms", value, sizeof value);
  if (value[0]) put_site_host(sec_site, value);
  value[0] = 0;
  ini::get_single_entry(nullptr, "EDGAR URL Authority", "Online Forms", value, sizeof value);
  if (value[0]) put_site_host(sec_site_of, value);
  value[0] = 0;
  ini::get_single_entry(nullptr, "EDGAR URL Authority", "Sign-In Service", value, sizeof value);
  if (value[0]) put_site_host(login_gov_site, value);
  if (std::strcmp(sec_site, SITE_DEFAULTS[0]) != 0 || std::strcmp(sec_site_of, SITE_DEFAULTS[1]) != 0)
    mb::ok(WARNING_6028, "S");
  return 0;
}

// The hosts and mode of a new manager.
void choose_sites_and_mode(int* mode) {
  put_site_host(sec_site, SITE_DEFAULTS[0]);
  put_site_host(sec_site_of, SITE_DEFAULTS[1]);
  put_site_host(en_sec_site, SITE_DEFAULTS[2]);
  put_site_host(en_sec_site_of, SITE_DEFAULTS[3]);
  put_site_host(login_gov_site, SIGN_IN_DEFAULT);
  const bool transitional = is_edgar_next_system_transitional() == 1;
  if (!transitional) *mode = 2;
  if (!transitional || is_edgar_next_system_beta() == 0) {
    put_site_host(en_sec_site, sec_site);
    put_site_host(en_sec_site_of, sec_site_of);
  }
  sec_site_ini_override();
}

const char* sign_in_site() {
  if (!login_gov_site[0]) put_site_host(login_gov_site, SIGN_IN_DEFAULT);
  return login_gov_site;
}

int build_sec_site_url(char* out, const char* path) { return build_url(out, sec_site, path); }
int build_sec_site_of_url(char* out, const char* path) { return build_url(out, sec_site_of, path); }

void record_en_error_page(secman_con_s* record) {
  if (!record || !record->conn || get_en_beta_mode() == 0) return;
  xStringPool pool;
  if (record->conn->read(&pool) < 0) return;
  const char* text = pool.get_string_pointer(0);
  record_en_error_page(text ? text : "", record->TaskName);
}

void record_en_error_page(const char* text, const char* name) {
  if (get_en_beta_mode() == 0) return;
  std::string folder;
  if (!edgar_next_folder(&folder)) return;
  if (is_edgar_next_system_beta() || is_edgar_next_system_transitional()) {
    if (!notice_6260_shown.exchange(1)) {
      char notice[1400];
      std::snprintf(notice, sizeof notice, NOTICE_6260, folder.c_str());
      mb::ok(notice, "I");
    }
  }
  SYSTEMTIME now{};
  if (!platform::seam_local_time(&now)) date::wapi_get_local_time(&now, 0);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %d%02d%02d", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
  const std::string file = folder + "/" + page_file_stem(name) + stamp + ".htm";
  const std::string body = text ? text : "";
  platform::save_whole_file(file.c_str(), body.data(), body.size());
}

namespace testing {
const char* default_site(int which) { return which >= 0 && which < 4 ? SITE_DEFAULTS[which] : ""; }
void choose_sites(int* mode) { choose_sites_and_mode(mode); }
}  // namespace testing

}  // namespace sec_man
