// Queueing a submission to the submission service: where the copy goes, the
// copy and the job file, the function responses and, after the wait for an
// accession number, the log of the queued submission.
#include "Modules/EDGAR/access/qss_queue.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text_data.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/files/file_directory.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/protected_text.h"
#include "Modules/EDGAR/access/qss_job_file.h"
#include "Modules/EDGAR/access/qss_messages.h"
#include "Modules/EDGAR/access/qss_monitor.h"
#include "Modules/EDGAR/access/qss_wait_page.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Platform/accounts.h"
#include "Platform/file_handle.h"
#include "Platform/file_save.h"
#include "Platform/win_error.h"

namespace sec_man {
namespace {

constexpr size_t COPY_BLOCK = 1 << 16;
constexpr unsigned DEFAULT_FLAGS = 0x313;

// buttons is the number of choices: 2 for yes and no, 3 with cancel added, 1 for OK and cancel,
// and any other value for OK alone. Callers compare the answer with the mb constants, so a
// replacement prompt must return the same ones.
int prompt_with_box(const std::string& text, int buttons) {
  if (buttons == 2) return mb::query_yes_no(text.c_str());
  if (buttons == 3) return mb::query_yes_no_cancel(text.c_str());
  if (buttons == 1) return mb::ok_cancel(text.c_str());
  return mb::ok(text.c_str());
}
void system_clock(SYSTEMTIME* utc) { date::wapi_get_system_time(utc); }
// A failure leaves the caller's string untouched; shared_form relies on the result and on a
// non-empty text to tell that a path is on a share.
int share_of_path(const std::string& path, std::string* unc) {
  char out[4096] = {};
  const int result = file::path_to_unc(path.c_str(), out);
  if (result < 0) return result;
  *unc = out;
  return 0;
}
// 0 lets the submission go on; submit_file_qss stops only on a negative result.
int no_warning(qvxedgar_submit_s*) { return 0; }
int no_filing_info(qvxedgar_submit_s*) { return 0; }
unsigned default_flags() { return DEFAULT_FLAGS; }
int show_on_tab(info_view_log* log, const char* tab_name) { return log->display_tab(tab_name, nullptr); }

// These hooks are never null: each starts with its default and its setter puts the default back
// when given null, so they are called without a check.
qss_prompt_function prompter = prompt_with_box;
qss_clock_function clock_source = system_clock;
qss_unc_function unc_source = share_of_path;
qss_warning_function warner = no_warning;
qss_filing_info_function filing_recorder = no_filing_info;
qss_flags_function flags_source = default_flags;
qss_log_function log_shower = show_on_tab;

// Either slash counts, in any mix: "//server/files" is a network path, "/home/files" is not.
bool is_unc(const std::string& path) {
  return path.size() > 1 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
}

// The network form of a path; false (and the path itself) when it is on
// no share.
bool shared_form(const std::string& path, std::string* unc) {
  if (is_unc(path)) {
    *unc = path;
    return true;
  }
  std::string network;
  if (unc_source(path, &network) == 0 && !network.empty()) {
    *unc = network;
    return true;
  }
  *unc = path;
  return false;
}

// An empty folder gives the bare name, which fits folder_of, whose result is empty for a path
// without a slash.
std::string joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Works in one pass over the original text, so the ampersands it writes are not escaped a second
// time.
std::string html_text(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else out.push_back(c);
  }
  return out;
}

// What the queueing reads of the settings, copied under their lock.
struct queue_settings_s {
  std::string input;
  int wait_after_queue = 0;
  std::string cik;
  // Sensitive text: it is moved into the job and wiped there once the job file has been written or
  // has failed.
  std::string credential_lines;
  // Kept instead of reported at once, so that a failure comes out in step 6, through the same
  // message as a job file that cannot be saved.
  int credentials_result = 0;
  bool en_credentials = false;  // both tokens, or the one-time-code key
};

// Everything is copied under one hold of the lock, so the values belong together and no prompt or
// file work runs while the preferences are locked. Mode 1 takes the agent's CIK, every other mode
// the plain one.
queue_settings_s read_settings(int mode) {
  queue_settings_s s;
  auto_mutex hold(&edgar_prefs::preferences_lock());
  const qvxedgar_pref_s& prefs = edgar_prefs::preferences();
  s.input = prefs.qss_input;
  s.wait_after_queue = prefs.qss_wait_after_queue;
  s.cik = mode == 1 ? prefs.agent_cik : prefs.cik;
  s.en_credentials = qss_job::has_both_tokens(prefs) != 0 || prefs.en_totp[0] != 0;
  s.credentials_result = qss_job::credential_lines(mode, prefs, &s.credential_lines);
  return s;
}

// Shows the reason and returns ERROR_FILE whatever the cause, so callers can return its result
// directly.
int file_failure(const std::string& detail) {
  prompter(qss_messages::formatted(qss_messages::write_failed, detail.c_str()), 0);
  return ERROR_FILE;
}

std::string system_text(uint32_t error) {
  const char* text = support::result_text::system_error_text(static_cast<int>(error));
  return text != nullptr ? text : qss_messages::formatted("Error %u.", error);
}

// Step 5: the copy of the submission's whole content; its own result.
int write_copy(const qvxedgar_submit_s& request, const std::string& copy_path) {
  HANDLE source = request.file;
  HANDLE opened = INVALID_HANDLE_VALUE;
  // The request's own handle is used when it has one and is left open for its owner; only a handle
  // opened here is remembered in opened and closed again.
  if (source == nullptr || source == INVALID_HANDLE_VALUE) source = opened = platform::file_open(request.document_path, false);
  platform::file_save copy;
  if (!copy.begin(copy_path.c_str())) {
    // Read before the source is closed, since closing could replace the error.
    const uint32_t error = win_error::get_last();
    if (opened != INVALID_HANDLE_VALUE) platform::file_close(opened);
    return file_failure(system_text(error));
  }
  // A source that could not be opened skips the loop and ends in the common failure path below.
  bool copied = source != INVALID_HANDLE_VALUE;
  std::unique_ptr<char[]> block(new char[COPY_BLOCK]);
  // Reads by explicit offset, starting at 0, and moves on by what was actually read. With full
  // blocks, 150000 bytes arrive as 65536, 65536 and 18928, and the next read returns 0 and ends
  // the loop. A failed read or write clears copied.
  for (uint64_t at = 0; copied;) {
    const int64_t got = platform::file_read_at(source, block.get(), COPY_BLOCK, at);
    if (got < 0) copied = false;
    if (got <= 0) break;
    copied = copy.write(block.get(), static_cast<size_t>(got));
    at += static_cast<uint64_t>(got);
  }
  if (opened != INVALID_HANDLE_VALUE) platform::file_close(opened);
  // The commit is tried only after a complete copy; otherwise the copy is abandoned and nothing is
  // left under its name.
  if (!copied || !copy.commit()) {
    copy.abandon();
    platform::file_delete(copy_path.c_str());
    return file_failure(qss_messages::copy_failed);
  }
  return 0;
}

// Step 6: the job file, put in place whole so the service never reads half.
int write_job(const std::string& job_path, std::string text) {
  platform::file_save job;
  int error = 0;
  // The steps stop at the first failure, so the system error that goes into the low 16 bits is
  // that step's.
  if (!job.begin(job_path.c_str()) || !job.write(text.data(), text.size()) || !job.commit())
    error = ERROR_FILE | static_cast<int>(win_error::get_last() & 0xFFFF);
  // The text holds the credential lines, so it is wiped after success and failure alike, and only
  // once the error has been read.
  edgar_protect::wipe_text(&text);
  return error;
}

// Step 8: the log of a queued submission on its own numbered tab.
void write_queue_log(const qvxedgar_submit_s& request, const std::string& source) {
  // Counts for the life of the process, so each queued submission that is logged gets a tab name
  // of its own.
  static int queue_number = 0;
  auto log = std::make_unique<info_view_log>();
  log->add_printf(IV_TYPE_NONE, "%s", "Queued Submission");
  // The file name goes into an HTML line and must be escaped, or a name with an ampersand or an
  // angle bracket would be taken as markup.
  log->add_html_printf("Queued %s File \"%s\"", request.live ? "<B>LIVE</B>" : "<B>TEST</B>", html_text(source).c_str());
  // An accession number that is still empty after the wait is what marks the operation as failed.
  if (request.accession[0] != 0) {
    log->add_printf(IV_TYPE_NONE, "Accession Number: %s", request.accession);
    support::log_print("Accession Number: %s", request.accession);
  } else {
    log->add_html_printf("%s", "<B>Operation Failed!</B>");
  }
  log->add_printf(IV_TYPE_NONE, "%s", "Queue filing complete.");
  char tab[info_view_log::NAME_SIZE];
  std::snprintf(tab, sizeof tab, "Queue Submission %d", ++queue_number);
  // The log stays owned by this function and is destroyed on return, so a replacement hook may use
  // the pointer only during the call.
  log_shower(log.get(), tab);
}

void set_responses(const qvxedgar_submit_s& request, const std::string& cik, const std::string& source) {
  support::set_function_response("FormType", "%s", request.form_type);
  support::set_function_response("PrimaryCIK", "%s", request.primary_cik);
  support::set_function_response("AgentCIK", "%s", cik.c_str());
  support::set_function_response("QSS", 1);
  support::set_function_response("LiveFiling", request.live ? 1 : 0);
  support::set_function_response("File", "%s", source.c_str());
  // The response has the opposite sense of the field: any validation problem gives 0, none gives
  // 1.
  support::set_function_response("ValidatedOK", request.validation_problems ? 0 : 1);
  if (request.scheduled)
    support::set_function_response("ScheduledTimeUTC", "%s", qss_job::iso_utc_text(request.scheduled_time).c_str());
}

}  // namespace

void qss_set_prompt_function(qss_prompt_function prompt) { prompter = prompt ? prompt : prompt_with_box; }
int qss_prompt(const std::string& text, int buttons) { return prompter(text, buttons); }
void qss_set_clock_function(qss_clock_function clock) { clock_source = clock ? clock : system_clock; }
void qss_now_utc(SYSTEMTIME* utc) { clock_source(utc); }
void qss_set_unc_function(qss_unc_function unc) { unc_source = unc ? unc : share_of_path; }
void qss_set_warning_function(qss_warning_function warning) { warner = warning ? warning : no_warning; }
void qss_set_filing_info_function(qss_filing_info_function record) {
  filing_recorder = record ? record : no_filing_info;
}
void qss_set_flags_function(qss_flags_function flags) { flags_source = flags ? flags : default_flags; }
unsigned qss_flags() { return flags_source(); }
void qss_set_log_function(qss_log_function show) { log_shower = show ? show : show_on_tab; }
int qss_show_log(info_view_log* log, const char* tab_name) { return log_shower(log, tab_name); }

// Queues one submission in a fixed order: all questions and checks come first, then the copy, then
// the job file, and last the responses and the wait. Nothing is written before the checks have
// passed, and the job file follows the copy, so the service never finds a job whose submission is
// not there yet.
int submit_file_qss(qvxedgar_submit_s* request) {
  if (request == nullptr) return ERROR_PARAMETER;
  // 1.
  if (const int checked = warner(request); checked < 0) return checked;
  request->qss_queued = 1;
  // The override name decides what the submission is called and where its copy goes; the content
  // still comes from the request's handle or its document path.
  const std::string source = request->override_name[0] != 0 ? request->override_name : request->document_path;
  const int mode = get_en_beta_mode();
  queue_settings_s settings = read_settings(mode);
  if (settings.input.empty() || source.empty()) return file_failure(system_text(win_error::path_not_found));
  // 2.
  std::string input_unc, source_unc, folder_unc;
  // The two answers decide where the copy goes. When both paths are shared, or neither is, no
  // question is asked and the copy is put beside the source.
  const bool input_shared = shared_form(settings.input, &input_unc);
  const bool source_shared = shared_form(source, &source_unc);
  bool into_service = false;
  if (input_shared && !source_shared) {
    // The service's folder is on a share but the source is not, so the copy has to move to the
    // service's side; any answer but yes cancels.
    if (prompter(qss_messages::copy_to_remote, 2) != mb::IDYES) return ERROR_CANCEL;
    into_service = true;
  } else if (!input_shared && source_shared) {
    // The reverse case has three outcomes: yes copies into the service's folder, no keeps the copy
    // beside the source, and anything else cancels.
    const int answer = prompter(qss_messages::copy_to_local, 3);
    if (answer == mb::IDYES) into_service = true;
    else if (answer != mb::IDNO) return ERROR_CANCEL;
  }
  // 3.
  if (mode == 2 && !settings.en_credentials) {
    prompter(qss_messages::no_credentials, 0);
    return QSS_NO_CREDENTIALS;
  }
  // 4.
  SYSTEMTIME now{};
  qss_now_utc(&now);
  std::string tag;
  {
    // Held only to copy the tag, so the monitor's cycle is not kept waiting during the file work
    // below.
    std::lock_guard<std::mutex> hold(qss_data_lock());
    tag = qss_get_data().user_tag;
  }
  // The copy and the job file share this stem, with .xml and .pqs as endings; step 8 uses the same
  // job name to wait for the result.
  const std::string stem = qss_job::stem(now, tag, source);
  std::string copy_path, submission;
  if (into_service) {
    const std::string local_files = joined(settings.input, "Local Files");
    // The result is not looked at, because the folder may exist already; write_copy reports it if
    // the copy cannot be started there.
    file::create_directory(local_files.c_str());
    copy_path = joined(local_files, stem + ".xml");
    // The same file under two names: copy_path is the one written here, submission the network
    // form that the job file hands to the service. Without a share both start from the same folder
    // path.
    submission = joined(joined(input_unc, "Local Files"), stem + ".xml");
  } else {
    // Its result does not matter here, because a folder on no share comes back unchanged.
    shared_form(folder_of(source), &folder_unc);
    copy_path = joined(folder_of(source), stem + ".xml");
    submission = joined(folder_unc, stem + ".xml");
  }
  // 5.
  if (const int copied = write_copy(*request, copy_path); copied < 0) return copied;
  // 6.
  qss_job_s job;
  job.live = request->live;
  job.cik = settings.cik;
  job.credential_lines = std::move(settings.credential_lines);
  job.submission = submission;
  job.online_forms = request->online_forms;
  job.local_files = into_service ? 1 : 0;
  job.scheduled = request->scheduled;
  job.scheduled_utc = request->scheduled_time;
  job.filed_cik = request->primary_cik;
  platform::own_user(&job.user, nullptr);
  job.source_file = source;
  job.form_type = request->form_type;
  int saved = settings.credentials_result;
  // Skipped when the credential lines could not be made, so no job file without them is written;
  // their error then stands in saved and appears in the message.
  if (saved == 0) saved = write_job(joined(settings.input, stem + ".pqs"), qss_job::job_text(job));
  // Done before the result is tested, so that the early return below leaves no credentials in the
  // job either.
  edgar_protect::wipe_text(&job.credential_lines);
  if (saved < 0) {
    // Without a job file nothing refers to the copy, so it is removed.
    platform::file_delete(copy_path.c_str());
    return file_failure(qss_messages::formatted(qss_messages::save_failed, static_cast<unsigned>(saved)));
  }
  // 7.
  filing_recorder(request);
  // Reached only with the job file in place; from here on, a failure no longer takes the
  // submission back out of the queue.
  set_responses(*request, settings.cik, source);
  // 8.
  if (settings.wait_after_queue && !request->scheduled) {
    int closed_early = 0;
    // Fills in the request's accession number. A scheduled submission does not come here and gets
    // the plain queued message instead, whatever the wait setting says.
    const int waited = qss_wait_for_job(stem + ".pqs", request->accession, sizeof request->accession, &closed_early);
    if (waited < 0) return waited;
    // If the wait was closed early the outcome is not known, so neither the accession response nor
    // the log is written, and the call still succeeds.
    if (!closed_early) {
      support::set_function_response("AccessionNumber", "%s", request->accession);
      write_queue_log(*request, source);
    }
  } else {
    prompter(qss_messages::queued, 0);
  }
  // 9.
  return 0;
}

}  // namespace sec_man
