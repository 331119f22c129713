// The checks and questions before a direct filing, the choice of route, the
// outcome told to the user, the guard against filing an accepted LIVE
// project twice and the duplicate-filing lock (see submit_checks.h).
#include "Modules/EDGAR/access/submit_checks.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "FrameWork/Collaboration/core/collab_records.h"
#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Dialog/controls/password_query.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/xstring_byte_units.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/subwarn_dialog.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/project_info.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Platform/file_handle.h"

namespace sec_man {

namespace {

// Decides whether a filing may go out, sends it by one of two routes and deals with the outcome.
// submit_file runs submit_warning first, whose steps each end the filing with a negative code,
// then hands the request to the API or the site route and reports the result. A filing that was
// posted but failed leaves a project lock behind. can_live_submit is a separate gate that asks for
// a password when an accepted LIVE copy lies beside the project. Shared preferences are read under
// their own lock, and the mail box's submitting flag under submit_lock.
constexpr unsigned FLAG_GET_MAIL_AFTER = 0x1;
constexpr unsigned FLAG_CONFIRM_TEST = 0x2;

// A message of the library's table with its values, through the prompt that
// every filing question goes through; `buttons` as qss_prompt takes them.
int checks_ask(int id, int buttons, ...) {
  // The table's text is the format string, so the values passed must match its placeholders in
  // number, order and type; strings go in as char pointers, never as std::string. A missing text
  // gives an empty prompt, and text past 2047 characters is cut.
  const char* format = edgar_strings::get_string(id);
  char text[2048] = {};
  va_list values;
  va_start(values, buttons);
  std::vsnprintf(text, sizeof text, format ? format : "", values);
  va_end(values);
  return qss_prompt(text, buttons);
}

// A validation or queue time in the short local form ("" stays "").
std::string checks_short_date(const char* text) {
  SYSTEMTIME st{};
  // Text that does not parse as a date comes back unchanged, so the user still sees what was
  // recorded; null becomes an empty string.
  if (!text || !text[0] || date::string_to_date(text, &st, 0, nullptr) < 0) return text ? text : "";
  char out[128] = {};
  date::date_to_short_by_current(&st, out);
  return out;
}

// Step 2 with the project's recorded validation.
int checks_project_validation(qvxedgar_submit_s* request, const qvxedgar_meta_info_s& info) {
  // No recorded time means the project was never validated, so the counts below are not consulted
  // and the user is asked whether to go on.
  if (!info.last_validation_time[0]) return checks_ask(6007, 2) == mb::IDYES ? 0 : ERROR_CANCEL;
  if (info.fatal_count + info.error_count + info.warning_count != 0) {
    // Set before the question, so the request keeps the mark even when the user cancels.
    request->validation_problems = 1;
    std::string list;
    char line[64];
    auto add = [&](int count, const char* one, const char* many) {
      if (count == 0) return;
      if (count == 1) list += one;
      else {
        // The plural text is itself the format and must hold exactly one %d. With 1 suspendable
        // error, 0 general errors and 3 warnings the list becomes "One suspendable error" and "3
        // warnings", each on its own line.
        std::snprintf(line, sizeof line, many, count);
        list += line;
      }
    };
    add(info.fatal_count, "\r    One suspendable error", "\r    %d suspendable errors");
    add(info.error_count, "\r    One general error", "\r    %d general errors");
    add(info.warning_count, "\r    One warning", "\r    %d warnings");
    const std::string when = checks_short_date(info.last_validation_time);
    // One suspendable error is enough to choose 6013, whatever the other counts are.
    const int id = info.fatal_count ? 6013 : 6014;
    return checks_ask(id, 1, when.c_str(), list.c_str()) == mb::IDOK ? 0 : ERROR_CANCEL;
  }
  char modified[257] = {};
  app_settings::get_environment_variable("ProjectInfoLastModified", modified, 256);
  // Reached only when the validation found no problems. The times are compared as text, which
  // gives the right order only while both are written in the same form with the largest unit
  // first. An empty modified time sorts first and asks nothing.
  if (std::strcmp(modified, info.last_validation_time) > 0 && checks_ask(6015, 1) != mb::IDOK) return ERROR_CANCEL;
  return 0;
}

// Step 3: a filing already queued through QSS.
int checks_queued_filing(const qvxedgar_submit_s* request, const qvxedgar_meta_info_s& info) {
  if (!info.queued[0]) return 0;
  std::string timing = "immediately";
  // Any value other than "immediate", in whatever case, is taken as the time the filing is queued
  // for.
  if (strcasecmp(info.queued, "immediate") != 0) timing = " at " + checks_short_date(info.queued);
  const char* extra = request->live ? "THIS MAY RESULT IN A DUPLICATE FILING! " : "";
  const std::string date = checks_short_date(info.queued_date);
  return checks_ask(6020, 2, info.queued_user, date.c_str(), timing.c_str(), extra) == mb::IDYES ? 0
                                                                                                 : ERROR_CANCEL;
}

// Step 5: the file's size, read as 64 bits so that a file past 4 GiB is not
// taken for a small one.
int checks_file_size(const qvxedgar_submit_s* request) {
  uint64_t size = 0, position = 0;
  bool known = false;
  if (request->file != INVALID_HANDLE_VALUE && request->file != nullptr)
    known = file::get_size_and_position(request->file, &size, &position);
  // The path is tried only when the request's open handle gave no size. The handle opened here is
  // closed here; the request's own is left open.
  if (!known && request->document_path[0]) {
    const HANDLE opened = platform::file_open(request->document_path, false);
    if (opened != INVALID_HANDLE_VALUE) {
      known = file::get_size_and_position(opened, &size, &position);
      platform::file_close(opened);
    }
  }
  if (!known) return 0;
  const submit_size_limits_s limits = submit_size_limits(request->form_type);
  // Three bands: under limit passes silently, from limit up to hard_limit the user may go on, and
  // from hard_limit the filing is refused. A 220 MiB file gets the question on an ordinary form
  // (200 and 250 MiB) and passes silently as ABS-EE (600 and 650 MiB).
  if (size < limits.limit) return 0;
  char shown[64] = {};
  xString::int_to_bytes(limits.limit, shown, xString::ITBU_CASE_INITIAL);
  if (size >= limits.hard_limit) {
    checks_ask(6010, 0, shown);
    return ERROR_CANCEL;
  }
  return checks_ask(6027, 2, shown) == mb::IDYES ? 0 : ERROR_CANCEL;
}

// The API route needs beta mode 1 or 2 and both tokens filled in; otherwise the filing takes the
// site route. Both tokens are read under one hold of the lock, so they come from the same state of
// the preferences.
bool checks_api_route() {
  const int mode = get_en_beta_mode();
  if (mode != 1 && mode != 2) return false;
  std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
  const qvxedgar_pref_s& p = edgar_prefs::preferences();
  return p.filer_token[0] && p.user_token[0];
}

// "Submit Live Lock" against an entry without an early exit on the first
// differing byte, so the time taken does not tell how much of it matched.
bool checks_lock_matches(const char* typed, const char* expected) {
  const size_t typed_length = std::strlen(typed), expected_length = std::strlen(expected);
  // The loop below covers only the expected length, so extra typed characters are caught here:
  // "abcd" against "abc" differs in no compared byte, but the lengths do.
  unsigned difference = typed_length == expected_length ? 0u : 1u;
  for (size_t i = 0; i < expected_length; ++i) {
    const unsigned char t = i < typed_length ? static_cast<unsigned char>(typed[i]) : 0;
    difference |= t ^ static_cast<unsigned char>(expected[i]);
  }
  return difference == 0;
}

// The first line of a notice file begins "Subject: SUSPENDED".
bool checks_notice_suspended(const std::string& path, bool* read) {
  // *read is set only once the file has been read, and is otherwise left alone. That lets the
  // caller tell a notice that is not suspended from one that could not be read, as both answer
  // false.
  const HANDLE notice = platform::file_open(path.c_str(), false);
  if (notice == INVALID_HANDLE_VALUE) return false;
  char head[64] = {};
  const int64_t got = platform::file_read(notice, head, sizeof head - 1);
  platform::file_close(notice);
  if (got < 0) return false;
  *read = true;
  return std::strncmp(head, "Subject: SUSPENDED", 18) == 0;
}

std::string checks_folder_of(const char* path) {
  const std::string text = path ? path : "";
  const size_t slash = text.find_last_of("/\\");
  // The slash is kept so that a file name can be appended directly. A path without one gives an
  // empty folder, and the search then runs in the current directory.
  return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}

}  // namespace

submit_size_limits_s submit_size_limits(const char* form_type) {
  if (form_type && (strcasecmp(form_type, "ABS-EE") == 0 || strcasecmp(form_type, "ABS-EE/A") == 0))
    return {0x25800000u, 0x28A00000u};
  return {0x0C800000u, 0x0FA00000u};
}

int submit_save_warning() { return checks_ask(6006, 2) == mb::IDYES ? 0 : ERROR_CANCEL; }

int submit_warning(qvxedgar_submit_s* request) {
  if (!request) return ERROR_PARAMETER;
  // 1.
  int result = is_sec_setup(0, 0, 1);
  if (result < 0) return result;
  // 2 and 3.
  if (!request->use_project_info) {
    // Without project info the request's own flags stand in for the recorded validation, and the
    // queued-filing question is not asked.
    if (!request->validated) {
      if (checks_ask(6007, 2) != mb::IDYES) return ERROR_CANCEL;
    } else if (request->validation_problems == 1 && checks_ask(6008, 2) != mb::IDYES) {
      return ERROR_CANCEL;
    }
  } else {
    qvxedgar_meta_info_s info{};
    qvxedgar::get_meta_info(&info);
    if ((result = checks_project_validation(request, info)) < 0) return result;
    if ((result = checks_queued_filing(request, info)) < 0) return result;
  }
  // 4.
  if (request->previously_submitted[0] && checks_ask(6009, 2, request->previously_submitted) != mb::IDYES)
    return ERROR_CANCEL;
  // 5.
  if ((result = checks_file_size(request)) < 0) return result;
  // 6.
  if (check_delegation(request->primary_cik) < 0) return ERROR_CANCEL;
  // 7.
  if (request->queued == 1) return 0;
  // 8.
  if (request->live) {
    // A positive answer is folded into 0, so callers see either 0 or a negative code. Live filings
    // return here and never reach the test confirmation.
    result = run_live_warning(request->form_type, request->primary_cik, request->filer_text, nullptr);
    return result < 0 ? result : 0;
  }
  if (qss_flags() & FLAG_CONFIRM_TEST) {
    const char* cik = request->primary_cik[0] ? request->primary_cik : "Not available";
    if (checks_ask(6250, 2, request->form_type, cik) != mb::IDYES) return ERROR_CANCEL;
  }
  return 0;
}

int submit_file(qvxedgar_submit_s* request) {
  if (!request) return ERROR_PARAMETER;
  // 1.
  const bool silent = support::is_function_parameter_true("Silent");
  // NoQuery skips submit_warning as a whole, including its setup, size and delegation checks, and
  // also both closing notices. Silent holds back only the notice after a failed posting, and
  // NoFollowUp only the one after success.
  const bool no_query = support::is_function_parameter_true("NoQuery");
  const bool no_follow_up = support::is_function_parameter_true("NoFollowUp");
  if (!no_query) {
    const int checked = submit_warning(request);
    if (checked < 0) return checked;
  }
  // 2 to 5.
  const bool api = checks_api_route();
  mail_box& box = the_mail_box();
  if (!api) {
    // The lock is held just to change the flag, not during the filing, so other threads can read
    // the flag meanwhile. The API route leaves the flag alone.
    std::lock_guard<std::mutex> hold(box.submit_lock);
    box.submitting = 1;
  }
  // Cleared first because it is read after a failure; a 1 left from an earlier attempt would lock
  // the project for a filing that was not posted this time.
  request->posted = 0;
  const int result = api ? submit_file_int_api(request) : submit_file_int(request);
  if (!api) {
    {
      std::lock_guard<std::mutex> hold(box.submit_lock);
      box.submitting = 0;
    }
    // Notified after the lock is released, so a woken thread can take it at once and finds
    // submitting already 0.
    box.submit_done.notify_all();
  }
  // 6.
  if (result >= 0) {
    if (request->live) {
      char when[64] = {};
      date::date_to_string("h:i A m/d/Y", when);
      std::snprintf(request->previously_submitted, sizeof request->previously_submitted, "%s as %s", when,
                    request->accession);
    }
    if (!no_query && !no_follow_up) checks_ask(6011, 0);
    if ((qss_flags() & FLAG_GET_MAIL_AFTER) && !is_mail_running()) check_mail(nullptr, nullptr);
    return result;
  }
  // 7.
  if (request->posted == 1) {
    if (!no_query && !silent) checks_ask(6012, 0);
    // The lock's own result is not looked at; the caller gets the code of the failed filing.
    if (request->live) submit_add_duplicate_project_lock(request);
  }
  return result;
}

int submit_add_duplicate_project_lock(qvxedgar_submit_s*) {
  cm_lock_info_s lock{};
  std::snprintf(lock.Action, sizeof lock.Action, "%s", "EDGAR_SUBMIT_LIVE");
  char name[256] = {}, domain[256] = {}, display[256] = {};
  sysman::get_user_name(name, domain, display);
  // The account name stands in when the display name is empty.
  std::snprintf(lock.LockedBy, sizeof lock.LockedBy, "%s", display[0] ? display : name);
  date::date_to_string(lock.LockedOn, date::DS_ISO_8601);
  std::snprintf(lock.Notes, sizeof lock.Notes, "%s",
                "Locked to prevent duplicate filing. A submission was made but an accession number was not "
                "returned by the EDGAR System. Check submission status prior to refiling.");
  std::snprintf(lock.Color, sizeof lock.Color, "%s", "rgb(255,153,204)");
  return collaboration().project_lock(&lock);
}

int can_live_submit(const char* project_path) {
  // 1 and 2: the newest saved LIVE copy by the sequence of its accession
  // number (the year is not looked at).
  const std::string folder = checks_folder_of(project_path);
  WIN32_FIND_DATAA found{};
  const HANDLE search = file::find_first_file((folder + "* [LIVE].xml").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  std::string newest;
  long best = -1;
  do {
    const char* name = found.cFileName;
    // A 20-character accession number plus the 11 characters of " [LIVE].xml" makes 31. In
    // "0001234567-24-000123 [LIVE].xml" positions 14 to 19 hold 000123, so the sequence is 123.
    if (std::strlen(name) != 31) continue;
    long sequence = 0;
    bool digits = true;
    for (int i = 14; i < 20 && digits; ++i) {
      digits = name[i] >= '0' && name[i] <= '9';
      sequence = sequence * 10 + (name[i] - '0');
    }
    // Names with a non-digit in the sequence are dropped here, whatever the loop had added up. On
    // equal sequences the first one found stays.
    if (digits && sequence > best) {
      best = sequence;
      newest = name;
    }
  } while (file::find_next_file(search, &found) != 0);
  file::find_close(search);
  if (newest.empty()) return 0;
  // 3 and 4.
  const std::string notice = newest.substr(0, newest.size() - 11) + ".txt";
  bool read = false;
  if (checks_notice_suspended(folder + notice, &read)) return 0;
  // The mailbox copy is consulted only when the project folder's notice could not be read. If
  // neither can be read, the password is still asked for.
  if (!read) {
    std::string mail;
    {
      std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
      mail = edgar_prefs::preferences().mailbox_path;
    }
    if (!mail.empty()) {
      if (mail.back() != '/' && mail.back() != '\\') mail += '/';
      if (checks_notice_suspended(mail + notice, &read)) return 0;
    }
  }
  // 5.
  std::string expected;
  {
    std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
    expected = edgar_prefs::preferences().submit_live_lock;
  }
  for (int attempt = 0; attempt < 3; ++attempt) {
    dlg_pass_s ask{};
    std::snprintf(ask.caption, sizeof ask.caption, "%s", "Password Needed to File Live");
    std::snprintf(ask.description, sizeof ask.description, "%s",
                  "An accepted LIVE accession notice was found.  A password is needed to file this submission "
                  "again.");
    const int answered = password_query::get_password(&ask);
    // Codes from 0xC0000000 up are passed on as they are; other negative answers, such as
    // 0x80000001, become ERROR_CANCEL. Neither kind uses up another attempt.
    if (answered < 0 && static_cast<uint32_t>(answered) >= 0xC0000000u) return answered;
    if (answered < 0) return ERROR_CANCEL;
    const bool matches = checks_lock_matches(ask.password, expected.c_str());
    // The password is wiped after the comparison and before either way out of the loop body.
    // Without volatile the compiler could drop these writes, since the buffer is not read again.
    volatile char* wipe = ask.password;
    for (size_t i = 0; i < sizeof ask.password; ++i) wipe[i] = 0;
    if (matches) return 0;
  }
  return ERROR_CANCEL;
}

}  // namespace sec_man
