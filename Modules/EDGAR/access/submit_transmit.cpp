// The two transmission routes of a filing: the multipart upload to the
// EDGAR filing site through a borrowed session, and the EDGAR Next API's
// submission call; each reads the accession numbers from the reply, writes
// the transmission log, the application log and the function responses,
// enters the filing in the mailbox and keeps a copy of the file sent.
#include "Modules/EDGAR/access/submit_transmit.h"

#include <atomic>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/sysman.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/files/json.h"
#include "FrameWork/Support/strings/date_format.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_api.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/sec_man_detail.h"
#include "Modules/EDGAR/access/submit_checks.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Platform/clock_seam.h"
#include "Platform/file_handle.h"
#include "Platform/file_save.h"
#include "Platform/win_error.h"

namespace submit_reply {

namespace {

// The run of digits and hyphens at `at`, blanks before it skipped.
std::string transmit_run_at(const char* page, size_t size, size_t at) {
  while (at < size && (page[at] == ' ' || page[at] == '\t')) ++at;
  // Only the characters and the length are limited here, not the shape. The check for a proper
  // accession number comes in submit_file_add_to_mail.
  std::string run;
  while (at < size && run.size() < MAX_ACCESSION_RUN && ((page[at] >= '0' && page[at] <= '9') || page[at] == '-'))
    run.push_back(page[at++]);
  return run;
}

size_t transmit_find(const char* page, size_t size, const char* text, size_t from) {
  const std::string_view haystack(page, size);
  const size_t at = haystack.find(text, from);
  return at;
}

}  // namespace

// Understands two wordings of the reply. The "Your accession number" sentence wins and yields at
// most one number with `labelled` false; otherwise each "Accession Number:" label is read in page
// order and `labelled` is true. An empty result means that no number was found.
std::vector<std::string> accession_numbers(const char* page, size_t size, bool* labelled) {
  std::vector<std::string> numbers;
  if (labelled) *labelled = false;
  if (!page) return numbers;
  static constexpr char yours[] = "Your accession number for this submission is:";
  static constexpr char label[] = "Accession Number:";
  size_t at = transmit_find(page, size, yours, 0);
  if (at != std::string::npos) {
    // sizeof counts the terminating zero, so the 1 is taken off to land on the character just
    // after the phrase.
    std::string run = transmit_run_at(page, size, at + sizeof yours - 1);
    if (!run.empty()) numbers.push_back(std::move(run));
    return numbers;
  }
  at = transmit_find(page, size, label, 0);
  if (at == std::string::npos) return numbers;
  if (labelled) *labelled = true;
  for (; at != std::string::npos; at = transmit_find(page, size, label, at + 1)) {
    std::string run = transmit_run_at(page, size, at + sizeof label - 1);
    if (run.empty()) {
      // An empty first label ends the search with no numbers at all, while an empty label after a
      // number was found is merely skipped.
      if (numbers.empty()) return numbers;
      continue;
    }
    numbers.push_back(std::move(run));
  }
  return numbers;
}

// Returns 0 for no known error, 1 when EDGAR is unavailable and 2 for an error of the table.
// `shown` is filled only for 2, so the caller needs a separate message for 1.
int site_error(const char* page, size_t size, std::string* shown) {
  if (!page) return 0;
  const std::string_view text(page, size);
  if (text.find("EDGAR Unavailable") != std::string_view::npos ||
      text.find("EDGAR OnlineForms Unavailable") != std::string_view::npos)
    return 1;
  static const struct {
    const char* found;
    const char* shown;
  } errors[] = {
      {"Invalid Login", "Invalid login"},
      {"Invalid Request", "Invalid request"},
      {"Login Disabled", "Login is disabled for 15 minutes"},
      {"Login Password Has Expired", "Login Password Has Expired"},
      {"Account Disabled", "Login is disabled for 15 minutes"},
      {"Login Session Discon", "Login Discontinued"},
      {"Invalid CIK/CCC", "Invalid CIK/CCC"},
      {"Notification Access Failure", "Notification Access Failure"},
      {"No Submissions Are Available", "Accession Number not found or too old for retrieval"},
      {"Invalid Accession Number", "Invalid Accession Number.  Format is NNNNNNNNNN-YY-NNNNNN"},
      {"File Transmission Problem", "File Transmission Problem encountered.  Check file size"},
  };
  // The table's order decides when a page holds several phrases: the first entry found gives the
  // text, wherever it stands on the page.
  for (const auto& error : errors)
    if (text.find(error.found) != std::string_view::npos) {
      if (shown) *shown = error.shown;
      return 2;
    }
  return 0;
}

}  // namespace submit_reply

namespace sec_man {

namespace {

// Filings of this run that succeeded: names the log's tab.
std::atomic<int> transmit_tab_count{0};

// A message of the library's table with its values.
int transmit_show(int id, ...) {
  // The values are not checked against the message, so each caller must pass what the placeholders
  // of `id` expect. Text beyond 2047 characters is cut, and a missing message gives an empty one.
  const char* format = edgar_strings::get_string(id);
  char text[2048] = {};
  va_list values;
  va_start(values, id);
  std::vsnprintf(text, sizeof text, format ? format : "", values);
  va_end(values);
  return qss_prompt(text, 0);
}

// The name shown and recorded for the filing. The override wins when there is one, and
// transmit_saved_copy also takes its folder from it.
std::string transmit_source(const qvxedgar_submit_s& request) {
  return request.override_name[0] ? request.override_name : request.document_path;
}

std::string transmit_local_now(const char* picture) {
  char text[64] = {};
  date::date_to_string(picture, text);
  return text;
}

// The pool's size sets the length, so the copy does not depend on a terminating zero; an empty
// pool gives an empty string.
std::string transmit_pool_text(xStringPool& pool) {
  const int size = pool.get_pool_size();
  if (size <= 0) return std::string();
  const char* text = pool.get_string_pointer(0);
  return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

std::string transmit_html(const std::string& text) {
  xStringPool pool;
  pool.append_string_as_pcdata(text.c_str(), -1, nullptr, 0);
  return transmit_pool_text(pool);
}

// The opening lines of both routes' logs.
void transmit_open_log(info_view_log* log, const qvxedgar_submit_s& request) {
  log->add_printf(IV_TYPE_INFO, "Starting Submit at %s (local time)", transmit_local_now("h:i A m/d/Y").c_str());
  log->add_html_printf("Submitting %s File \"%s\"", request.live ? "<B>LIVE</B>" : "<B>TEST</B>",
                       transmit_html(transmit_source(request)).c_str());
}

// An expiry note: `count` days left (a count past `window` has expired).
void transmit_expiry_line(info_view_log* log, int count, const char* text, int window, const char* indent) {
  // A negative count means there is nothing to report. With a window of 31, a count of 5 gives
  // "(in 5 days)", 1 gives "(in 1 day)", 32 gives "(EXPIRED)" as an error, and 0 shows the text
  // alone as information.
  if (count < 0 || !text || !text[0]) return;
  std::string html = transmit_html(text);
  char line[1024];
  uint32_t kind = IV_TYPE_WARNING;
  if (count == 0) {
    std::snprintf(line, sizeof line, "%s%s", indent, html.c_str());
    kind = IV_TYPE_INFO;
  } else if (count > window) {
    std::snprintf(line, sizeof line, "%s<B>%s (EXPIRED)</B>", indent, html.c_str());
    kind = IV_TYPE_ERROR;
  } else if (count == 1) {
    std::snprintf(line, sizeof line, "%s<B>%s (in %d day)</B>", indent, html.c_str(), count);
  } else {
    std::snprintf(line, sizeof line, "%s<B>%s (in %d days)</B>", indent, html.c_str(), count);
  }
  iv_index_entry_s entry{};
  entry.type = kind;
  log->add_html_string(&entry, line);
}

// The responses that both routes set alike. `agent_cik` is the login's CIK on the site route and
// the one from the preferences on the API route. The accession numbers are left to the callers,
// since a bulk filing has several.
void transmit_common_responses(const qvxedgar_submit_s& request, const char* agent_cik) {
  support::set_function_response("FormType", "%s", request.form_type);
  support::set_function_response("PrimaryCIK", "%s", request.primary_cik);
  support::set_function_response("AgentCIK", "%s", agent_cik);
  support::set_function_response("LiveFiling", request.live ? 1 : 0);
  support::set_function_response("File", "%s", transmit_source(request).c_str());
  support::set_function_response("ValidatedOK", request.validation_problems ? 0 : 1);
}

void transmit_times_to_log(const qvxedgar_submit_s& request) {
  support::log_print("Begin Time      : %s", request.begin_time);
  support::log_print("Complete Time   : %s", request.complete_time);
}

// The copy of the file sent, beside the submission, named after the
// accession number: written through the safe save, so a failure leaves
// nothing half-made.
void transmit_saved_copy(const qvxedgar_submit_s& request, info_view_log* log) {
  {
    // The lock covers the one setting and is released before the copying, which may take long for
    // a large file.
    std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
    if (edgar_prefs::preferences().save_on_submit != 1) return;
  }
  const std::string source = transmit_source(request);
  const size_t slash = source.find_last_of("/\\");
  // The folder keeps its trailing slash, so the copy's name can be appended directly. A source
  // without a folder gives a relative name.
  const std::string folder = slash == std::string::npos ? std::string() : source.substr(0, slash + 1);
  const std::string name = request.document_path;
  const size_t name_slash = name.find_last_of("/\\");
  // A dot counts as the start of an extension only after the last slash: "a.b/report" has none,
  // "a.b/report.xml" has ".xml". The extension comes from the document's path even when an
  // override names the source.
  const size_t dot = name.find_last_of('.');
  const std::string extension =
      dot == std::string::npos || (name_slash != std::string::npos && dot < name_slash) ? std::string() : name.substr(dot);
  // Needs the request's accession number, so this must run after the route has stored it. A TEST
  // copy ends in " [TEST]" before the extension, a LIVE one in " [LIVE]".
  const std::string copy = folder + request.accession + (request.live ? " [LIVE]" : " [TEST]") + extension;
  int error = 0;
  platform::file_save out;
  // The error code joins the kind of failure with the low 16 bits of the system's last error, so
  // the one number in the log shows both.
  if (!out.begin(copy.c_str())) error = ERROR_FILE | static_cast<int>(win_error::get_last() & 0xFFFF);
  std::vector<char> block(1 << 16);
  uint64_t position = 0;
  while (error == 0) {
    // Reads from the handle that was used for the upload, with an explicit position each time, so
    // the copy starts at the first byte wherever the upload stopped.
    const int64_t got = platform::file_read_at(request.file, block.data(), block.size(), position);
    if (got < 0) error = ERROR_FILE_IO | static_cast<int>(win_error::get_last() & 0xFFFF);
    // Ends the loop at the end of the file (0) as well as on a read error (negative). `error`
    // tells the two apart afterwards, and only the first is committed.
    if (got <= 0) break;
    if (!out.write(block.data(), static_cast<size_t>(got)))
      error = ERROR_FILE_IO | static_cast<int>(win_error::get_last() & 0xFFFF);
    position += static_cast<uint64_t>(got);
  }
  if (error == 0 && !out.commit()) error = ERROR_FILE_IO | static_cast<int>(win_error::get_last() & 0xFFFF);
  // A failed copy is only noted in the log. The filing has been sent by then, so its result must
  // not change.
  if (error != 0) {
    out.abandon();
    log->add_printf(IV_TYPE_INFO, "Saving copy of submission to \"%s\" Could not save copy (code 0x%08X).",
                    copy.c_str(), static_cast<unsigned>(error));
  } else {
    log->add_printf(IV_TYPE_INFO, "Saving copy of submission to \"%s\"", copy.c_str());
  }
}

// Takes the log over, so nothing can be added to it afterwards; both routes call this as their
// last step before returning.
void transmit_finish_log(std::unique_ptr<info_view_log> log) {
  log->add_printf(IV_TYPE_INFO, "%s", "Submit filing complete.");
  char tab[info_view_log::NAME_SIZE];
  // The counter is raised before use, so the first successful filing gets "File Submission 1". A
  // failed filing returns earlier and uses no number.
  std::snprintf(tab, sizeof tab, "File Submission %d", ++transmit_tab_count);
  qss_show_log(log.get(), tab);
}

// The progress window of a filing, not shown when "Silent".
struct transmit_window {
  // `shown` stays null for a silent filing, which is why the routes test the pointer before each
  // use. The destructor closes the window on every way out of a route, the early error returns
  // included.
  explicit transmit_window(bool silent) {
    if (!silent) {
      window.set_flags(window.get_flags() | progress::PF_LOG_TEXTS);
      window.create("Submitting Filing...", 0, nullptr, nullptr);
      shown = &window;
    }
  }
  ~transmit_window() {
    if (shown) window.destroy();
  }
  progress window;
  progress* shown = nullptr;
};

// The site route's failure before any reply was read: the session back,
// message 6149 unless silent.
int transmit_site_failure(secman_con_s* record, bool silent, const std::string& url, const std::string& why,
                          int code) {
  // The session goes back before the message box opens, so it is not held while the user reads.
  // `record` must not be used by the caller after this.
  release(record);
  if (!silent) transmit_show(6149, url.c_str(), why.c_str());
  return code;
}

}  // namespace

// The order is fixed by what each step needs: login gives the session, the session the antiforgery
// token, the token the upload's address and form. From the login on, each way out has to give the
// session back exactly once, directly or through transmit_site_failure.
int submit_file_int(qvxedgar_submit_s* request) {
  if (!request) return ERROR_PARAMETER;
  // 1 and 2.
  const bool silent = support::is_function_parameter_true("Silent");
  transmit_window progress_window(silent);
  ::progress* window = progress_window.shown;
  auto log = std::make_unique<info_view_log>();
  transmit_open_log(log.get(), *request);
  // 3.
  if (window) progress_seam::set_message(window, "Logging in...");
  secman_con_s record{};
  int result = setup_connection(request->online_forms ? 1 : 0, &record);
  if (result < 0) return result;
  std::snprintf(record.TaskName, sizeof record.TaskName, "%s", "Submit");
  record.progress = window;
  if (window) progress_seam::set_submessage(window, "Waiting on Background Operation...");
  result = login(&record);
  if (result < 0) {
    // A login can fail with or without a session in hand; a set SessionID shows that there is one
    // to return.
    if (record.SessionID) release(&record);
    return result;
  }
  // 4.
  log->add_printf(IV_TYPE_INFO, "Login Successful Using CIK: %s", record.LoginCIK);
  // 5.
  char expiry[256] = {};
  const int days = check_expire(&record, expiry);
  transmit_expiry_line(log.get(), days, expiry, 31, "     ");
  if (record.WarningStatus[0]) {
    iv_index_entry_s entry{};
    entry.type = IV_TYPE_WARNING;
    log->add_html_string(&entry, ("     <B>" + transmit_html(record.WarningStatus) + "</B>").c_str());
  }
  // 6.
  if (window) progress_seam::set_message(window, "Generating antiforgery token...");
  log->add_printf(IV_TYPE_INFO, "%s", "Generating antiforgery token...");
  const bool bulk = std::strcmp(request->form_type, "BULK") == 0;
  const char* live_word = request->live ? "Live" : "Test";
  const char* bulk_word = bulk ? "Bulk" : "Single";
  // The token may remain empty although the call succeeded. The upload is then built without the
  // token fields further down.
  char token[512] = {};
  result = generate_antiforgery(&record, bulk_word, live_word, token);
  if (result < 0) {
    release(&record);
    return result;
  }
  // 7.
  if (window) progress_seam::set_message(window, "Sending Submission...");
  log->add_printf(IV_TYPE_INFO, "%s", "Sending Filing...");
  char file_name[4096] = {};
  file::get_filename(request->document_path, file_name, sizeof file_name);
  // Encoding turns one byte into at most three characters ("%20" for a blank), so three times the
  // name's 4096 bytes is enough.
  char encoded[12288] = {};
  file::encode_uri_component(file_name, encoded, sizeof encoded);
  char form[16384], path[1024];
  if (token[0]) {
    std::snprintf(form, sizeof form,
                  "file=%s&LiveTestFlag=%s&BulkSingleFlag=%s&msg=&EdgarLinkFlag=false&TransmitXMLToken_Form=%s",
                  encoded, live_word, bulk_word, token);
    std::snprintf(path, sizeof path,
                  "servlet/MultiHandlerServlet?handler=uploadfile&ftype=%s%s&TransmitXMLToken_Form=%s", bulk_word,
                  live_word, token);
  } else {
    std::snprintf(form, sizeof form, "file=%s&LiveTestFlag=%s&BulkSingleFlag=%s&msg=", encoded, live_word,
                  bulk_word);
    std::snprintf(path, sizeof path, "servlet/MultiHandlerServlet?handler=uploadfile&ftype=%s%s", bulk_word,
                  live_word);
  }
  // This address only appears in messages. The upload itself uses `path` on the session's
  // connection.
  const std::string url = std::string("https://") + host_of_kind(record.kind) + "/servlet/MultiHandlerServlet";
  // 8.
  date::date_to_string(request->begin_time, date::DS_ISO_8601);
  http& conn = *record.conn;
  const site_page_bounds bounded(conn);
  result = conn.post_file(path, form, request->document_path, request->file, 10497, nullptr, "file");
  // 9.
  if (result < 0) {
    // Read before the session is released, because the connection belongs to it. From phase 2 on
    // the file has gone out, even though no answer came.
    const bool posted = conn.post_phase >= 2;
    // The user cancelled, so the session is returned without a message.
    if (result == ERROR_CANCEL) {
      release(&record);
      return result;
    }
    result = transmit_site_failure(&record, silent, url, request_error_text(result), result);
    if (posted) {
      support::log_message(">>>FILE WAS POSTED BUT NO RESPONSE<<<", 0);
      // Tells the caller that EDGAR may hold the filing although this route reports an error and
      // has no accession number.
      request->posted = 1;
    }
    return result;
  }
  // 10.
  date::date_to_string(request->complete_time, date::DS_ISO_8601);
  if (window) {
    progress_seam::set_message(window, "File Send Complete");
    progress_seam::set_submessage(window, "Reading Response...");
    progress_seam::disable_cancel(window);
  }
  // 11.
  if (conn.status < 200 || conn.status > 300) {
    char reason[256] = {};
    http::translate_status_code(conn.status, reason);
    // Needs the connection and its reply, so it has to come before transmit_site_failure releases
    // the session.
    record_en_error_page(&record);
    return transmit_site_failure(&record, silent, url, reason, ERROR_FILE_EXTERNAL);
  }
  // 12.
  support::log_message(">>>FILE WAS SENT TO EDGAR SYSTEM<<<", 0);
  // Set before the reply is read. A read failure, an EDGAR error page or a missing accession
  // number from here on returns an error with `posted` still 1, which keeps "sent but not
  // confirmed" apart from "not sent".
  request->posted = 1;
  xStringPool reply;
  result = conn.read(&reply);
  if (result < 0) return transmit_site_failure(&record, silent, url, request_error_text(result), result);
  const std::string page = transmit_pool_text(reply);
  // 13.
  std::string shown;
  const int error = submit_reply::site_error(page.data(), page.size(), &shown);
  if (error != 0) {
    if (error == 1) qss_prompt(TEXT_6146, 0);
    else transmit_show(6145, "Submit", host_of_kind(record.kind), shown.c_str());
    // Fills the record's own status field, so it must run while the session is still held.
    get_status_result(page.c_str(), record.ErrorStatus);
    release(&record);
    return SUBMIT_SITE_ERROR;
  }
  // 14.
  bool labelled = false;
  const std::vector<std::string> numbers = submit_reply::accession_numbers(page.data(), page.size(), &labelled);
  if (numbers.empty())
    return transmit_site_failure(&record, silent, url, "Failed to obtain accession number.", SUBMIT_NO_ACCESSION);
  // The request has room for one number and takes the first. Further ones of a labelled reply are
  // written to the logs only.
  std::snprintf(request->accession, sizeof request->accession, "%s", numbers[0].c_str());
  // 15.
  if (labelled) {
    for (size_t k = 0; k < numbers.size(); ++k) {
      support::log_print("Accession Number %d: %s", static_cast<int>(k + 1), numbers[k].c_str());
      log->add_printf(IV_TYPE_INFO, "Filing Sent. Accession Number %d: %s", static_cast<int>(k + 1),
                      numbers[k].c_str());
    }
  } else {
    support::log_print("Accession Number: %s", request->accession);
    log->add_printf(IV_TYPE_INFO, "Filing Sent. Accession Number: %s", request->accession);
  }
  transmit_times_to_log(*request);
  // 16.
  const std::string login_cik = record.LoginCIK;
  release(&record);
  transmit_common_responses(*request, login_cik.c_str());
  support::set_function_response("AccessionNumber", "%s", request->accession);
  support::set_function_response("BeginTime", "%s", request->begin_time);
  support::set_function_response("CompleteTime", "%s", request->complete_time);
  log->add_printf(IV_TYPE_INFO, "%s", "Adding to Mailbox...");
  // The site's reply gives an accession number but no processing state, hence the fixed "Unknown".
  submit_file_add_to_mail(request, window, log.get(), request->live ? "Live" : "Test", "Unknown");
  // 17 and 18.
  transmit_saved_copy(*request, log.get());
  transmit_finish_log(std::move(log));
  return 0;
}

// Unlike the site route there is no session to return; instead, each return after run_submit
// passes through `clean`. The reply is JSON: one object for a single filing, an array under
// "obj.responses" for a bulk one.
int submit_file_int_api(qvxedgar_submit_s* request) {
  if (!request) return ERROR_PARAMETER;
  // 1.
  sec_api client;
  const bool silent = support::is_function_parameter_true("Silent");
  transmit_window progress_window(silent);
  ::progress* window = progress_window.shown;
  client.set_progress(window);
  auto log = std::make_unique<info_view_log>();
  transmit_open_log(log.get(), *request);
  if (window) progress_seam::set_message(window, "Sending Submission...");
  // 2.
  std::string filer_expiry, user_expiry, agent_cik;
  {
    // The three values are copied together under the lock, so the lock is not held during the
    // upload.
    std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
    filer_expiry = edgar_prefs::preferences().filer_token_expiration;
    user_expiry = edgar_prefs::preferences().user_token_expiration;
    agent_cik = edgar_prefs::preferences().agent_cik;
  }
  char note[256] = {};
  // The last argument is the warning window in days, 31 for the filer token and 6 for the user
  // token. transmit_expiry_line must get the same number, since a count above it is what marks a
  // token as expired.
  int days = check_expire_api(filer_expiry.c_str(), "Filer", note, 31);
  transmit_expiry_line(log.get(), days, note, 31, "");
  days = check_expire_api(user_expiry.c_str(), "User", note, 6);
  transmit_expiry_line(log.get(), days, note, 6, "");
  // 3.
  log->add_printf(IV_TYPE_INFO, "%s", "Sending Filing...");
  // Hands `code` back unchanged, so it can wrap a return value. The stored rate-limit files are
  // removed only when that mode is in use.
  auto clean = [&](int code) {
    if (edgar_prefs::api_rate_limit_mode() == API_RATE_FILESTORE) client.crl_clean_filestore();
    return code;
  };
  int result = client.run_submit(request);
  if (result < 0) {
    char why[256] = {};
    client.get_error_message(why, sizeof why);
    // A cancelled upload gets no message, and a silent one shows none for any error. The code is
    // returned either way.
    if (result != ERROR_CANCEL && !silent) transmit_show(6153, "Submit", why);
    return clean(result);
  }
  // 4.
  char locator[256] = {}, tracking[256] = {};
  const bool json_reply = client.get_json() != nullptr;
  const int has_locator = client.get_locator(locator, sizeof locator);
  const int has_tracking = client.get_tracking(tracking, sizeof tracking);
  // With a JSON reply the line is written only when the locator was found. Without one it is
  // written regardless, even if blank, so the log shows that nothing came.
  if (!json_reply || has_locator >= 0) support::log_print("SEC API locator: %s", locator);
  if (!json_reply || has_tracking >= 0) support::log_print("SEC API tracking: %s", tracking);
  // 10 (any state but success).
  if (client.get_state() != SEC_API_DONE || !json_reply) {
    // The reply's own message when it has a JSON body, else the client's
    // error text.
    char why[256] = {};
    client.get_error_message(why, sizeof why);
    if (!silent) transmit_show(6153, "Submit", why);
    return clean(ERROR_EOD);
  }
  // 5.
  support::log_message(">>>FILE WAS SENT TO EDGAR SYSTEM<<<", 0);
  // Set only after the API has accepted the filing, so a refusal above leaves the request as not
  // posted.
  request->posted = 1;
  const bool bulk = std::strcmp(request->form_type, "BULK") == 0;
  // Builds the path of one field of a bulk reply: k = 2 with ".type" asks for
  // "obj.responses[2].type". The result is get_reply_string's own, negative when the field could
  // not be read.
  auto member = [&](const char* format, int k, const char* name, char* out, int size) {
    char path[128];
    std::snprintf(path, sizeof path, format, k);
    std::string full = std::string(path) + name;
    return client.get_reply_string(full.c_str(), out, size);
  };
  char accession[64] = {};
  // For a bulk filing the first entry stands for the whole reply. Once it has a number, the loops
  // below are sure to find at least one.
  if (bulk) member("obj.responses[%d]", 0, ".accessionNumber", accession, sizeof accession);
  else client.get_reply_string("obj.accessionNumber", accession, sizeof accession);
  if (!accession[0]) {
    if (!silent) transmit_show(6153, "Submit", "Failed to obtain accession number.");
    return clean(SUBMIT_NO_ACCESSION);
  }
  // 6.
  transmit_times_to_log(*request);
  transmit_common_responses(*request, agent_cik.c_str());
  support::set_function_response("BeginTime", "%s", request->begin_time);
  support::set_function_response("CompleteTime", "%s", request->complete_time);
  if (locator[0]) support::set_function_response("APILocator", "%s", locator);
  if (tracking[0]) support::set_function_response("APITracking", "%s", tracking);
  if (!bulk) {
    // 7.
    std::snprintf(request->accession, sizeof request->accession, "%s", accession);
    support::log_print("Accession Number: %s", accession);
    log->add_printf(IV_TYPE_INFO, "Filing Sent. Accession Number: %s", accession);
    support::set_function_response("AccessionNumber", "%s", accession);
    log->add_printf(IV_TYPE_INFO, "%s", "Adding to Mailbox...");
    char mode[256] = {}, status[32] = {};
    client.get_reply_string("obj.type", mode, sizeof mode);
    client.get_reply_string("obj.status", status, sizeof status);
    // The reply's own type and status are preferred; these defaults fill the mailbox fields when
    // it leaves them out.
    if (!mode[0]) std::snprintf(mode, sizeof mode, "%s", request->live ? "LIVE" : "TEST");
    if (!status[0]) std::snprintf(status, sizeof status, "%s", "UNKNOWN");
    submit_file_add_to_mail(request, window, log.get(), mode, status);
  } else {
    // 8.
    for (int k = 0;; ++k) {
      char number[64] = {};
      // The reply's entry count is not asked for. The first entry without an accession number ends
      // the list, and the mailbox loop below stops by the same test, so both cover the same
      // filings.
      if (member("obj.responses[%d]", k, ".accessionNumber", number, sizeof number) < 0 || !number[0]) break;
      std::snprintf(request->accession, sizeof request->accession, "%s", number);
      support::log_print("Accession Number %d: %s", k + 1, number);
      log->add_printf(IV_TYPE_INFO, "Filing Sent. Accession Number %d: %s", k + 1, number);
      if (k == 0) {
        // The first number keeps the name a single filing uses, so a script reads it the same way.
        // The later ones are numbered from 2: "AccessionNumber002", "AccessionNumber003".
        support::set_function_response("AccessionNumber", "%s", number);
      } else {
        char name[32];
        std::snprintf(name, sizeof name, "AccessionNumber%03d", k + 1);
        support::set_function_response(name, "%s", number);
      }
    }
    log->add_printf(IV_TYPE_INFO, "%s", "Adding to Mailbox...");
    // submit_file_add_to_mail takes the number from the request, so the loop has to overwrite it
    // for each entry. The value is kept here and put back afterwards, as the saved copy is named
    // after it: for a bulk filing, the last number.
    const std::string last = request->accession;
    for (int k = 0;; ++k) {
      char number[64] = {}, mode[256] = {}, status[32] = {};
      if (member("obj.responses[%d]", k, ".accessionNumber", number, sizeof number) < 0 || !number[0]) break;
      member("obj.responses[%d]", k, ".type", mode, sizeof mode);
      member("obj.responses[%d]", k, ".status", status, sizeof status);
      if (!mode[0]) std::snprintf(mode, sizeof mode, "%s", request->live ? "LIVE" : "TEST");
      if (!status[0]) std::snprintf(status, sizeof status, "%s", "UNKNOWN");
      log->add_printf(IV_TYPE_INFO, "   Accession Number: %s", number);
      std::snprintf(request->accession, sizeof request->accession, "%s", number);
      submit_file_add_to_mail(request, window, log.get(), mode, status);
    }
    std::snprintf(request->accession, sizeof request->accession, "%s", last.c_str());
  }
  // 9.
  transmit_saved_copy(*request, log.get());
  transmit_finish_log(std::move(log));
  // Cleans up after success too, once the copy and the log are done.
  return clean(0);
}

// Runs after EDGAR has taken the filing, so a mailbox problem is reported in the log and the
// result stays 0. The accession number must already be in the request.
int submit_file_add_to_mail(qvxedgar_submit_s* request, ::progress* window, info_view_log* log, const char* mode,
                            const char* status) {
  mail_box& box = the_mail_box();
  // 1.
  {
    // The mailbox is shared with other threads, so its login values are refreshed under its lock.
    // The lock is dropped again at once and not held through the steps below.
    std::lock_guard<std::recursive_mutex> hold(box.lock);
    get_filer_cik(box.cik);
    get_filer_ccc(box.ccc);
  }
  if (window) progress_seam::set_message(window, "Adding to Mailbox...");
  // 2.
  mail_entry_s entry{};
  using mail_box_detail::set_field;
  set_field(entry.accession, sizeof entry.accession, request->accession);
  set_field(entry.file, sizeof entry.file, transmit_source(*request).c_str());
  set_field(entry.cik, sizeof entry.cik, request->primary_cik);
  set_field(entry.date, sizeof entry.date, transmit_local_now("d-M-Y H:i").c_str());
  set_field(entry.status, sizeof entry.status, status ? status : "");
  set_field(entry.form_type, sizeof entry.form_type, request->form_type);
  set_field(entry.mode, sizeof entry.mode, mode ? mode : "");
  char user[256] = {}, domain[256] = {}, display[256] = {};
  sysman::get_user_name(user, domain, display);
  set_field(entry.user, sizeof entry.user, user);
  entry.retain = 1;
  // An accession number names the notice file later: only the EDGAR form.
  if (!mail_box_detail::is_accession_number(entry.accession)) {
    log->add_printf(IV_TYPE_ERROR, "Accession number \"%s\" is not in the EDGAR form; not added to the mailbox.",
                    request->accession);
    support::log_print("Mailbox entry refused: accession number \"%s\" is not in the EDGAR form.", request->accession);
    return 0;
  }
  // 3.
  if (request->pending_only == 0 && box.open(1, 1, 0) >= 0) {
    // Tries the lock without waiting. If another thread is busy with the mailbox, the filing does
    // not hang on it but leaves a pending entry instead.
    std::unique_lock<std::recursive_mutex> held(box.lock, std::try_to_lock);
    if (held.owns_lock()) {
      box.merge_entry(entry);
      log->append_string(" Add successful.");
      // Set while the lock is still held, so whoever reads the wake flag under it sees the merged
      // entry and the tick that belongs to it.
      box.wake = 1;
      box.wake_tick = static_cast<uint32_t>(platform::seam_tick_count_ms());
      // Unlocked before the display and the save, so neither runs with the lock held from here.
      held.unlock();
      // "Flags" bit 0x1: the user follows filings in the Mailbox tab.
      if (qss_flags() & 0x1) box.display();
      box.save();
      return 0;
    }
    // The mailbox was opened but its lock was taken. It is saved here as on the merging path, and
    // then the entry goes the pending way.
    box.save();
  }
  // 4.
  const int written = box.write_pending(entry);
  if (written >= 0) {
    log->append_string(" Added as Pending Transaction.");
  } else {
    char text[64];
    std::snprintf(text, sizeof text, " Add Failed (code 0x%08X).", static_cast<unsigned>(written));
    log->append_string(text);
    log->add_printf(IV_TYPE_INFO, "%s", "Mailbox will not contain additional information.");
  }
  return 0;
}

}  // namespace sec_man
