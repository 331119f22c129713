// The EDGAR Next API client: settings, the pre-request checks, the request
// itself and the reading of its reply (see sec_api.h). Pacing and the reply
// cache live in api_rate_limit.cpp and api_cache.cpp.
#include "Modules/EDGAR/access/sec_api.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/progress_seam.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/files/json.h"
#include "FrameWork/Support/strings/date_format.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/sec_api_detail.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Platform/clock_seam.h"

// A request right after loading is not held back by the default wait.
std::atomic<uint64_t> sec_api::last_used{platform::seam_tick_count_ms() - 200};
// In milliseconds; the initial value of last_used above subtracts the same 200, so the two figures
// belong together. The value is shared by all sec_api objects: a setting read by one object
// changes the pace of the others.
std::atomic<uint64_t> sec_api::wait_time{200};

namespace {

// The SEC's published EDGAR Next API hosts (EDGAR Next API documentation,
// "API base URLs"); "API URL" of "EDGAR API Options" replaces them.
constexpr char PRODUCTION_API_HOST[] = "api.edgarfiling.sec.gov";
constexpr char BETA_API_HOST[] = "api.edgarfiling-beta.sec.gov";

// The longest reply body read (a hostile server's 50 MB answer is cut off).
constexpr int64_t MAX_REPLY_BYTES = 8 * 1024 * 1024;

// Returns the length copied, or ERROR_OVERFLOW when the text was cut; even then the field holds a
// terminated beginning of it. With the 11 bytes of filer_cik, ten characters fit and return 10,
// while eleven keep the first ten and return the error. A null text counts as empty.
int copy_field(char* field, int size, const char* text) {
  if (!text) text = "";
  const size_t length = std::strlen(text);
  std::snprintf(field, static_cast<size_t>(size), "%s", text);
  return length >= static_cast<size_t>(size) ? ERROR_OVERFLOW : static_cast<int>(length);
}

// The writes go through a volatile pointer because a compiler may drop a plain clearing of memory
// that is about to go away, as in the destructor, and the token would stay readable.
void wipe(char* field, size_t size) {
  volatile char* p = field;
  for (size_t i = 0; i < size; ++i) p[i] = 0;
}

}  // namespace

namespace sec_api_detail {

// Copies by the pool's size and not up to the first zero byte, so the result owns its text and
// stays valid when the pool changes.
std::string pool_text(xStringPool& pool) {
  const int size = pool.get_pool_size();
  if (size <= 0) return std::string();
  const char* text = pool.get_string_pointer(0);
  return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

void set_pool_text(xStringPool& pool, const std::string& text) {
  pool.reset_with(text.data(), static_cast<int>(text.size()));
}

}  // namespace sec_api_detail

using sec_api_detail::pool_text;
using sec_api_detail::set_pool_text;

// Tokens, CIK and end point come from the settings here and again in reset, so values given
// through the setters must be set after either of them.
sec_api::sec_api() { set_default_options(); }

// The file deleted here is the one create_request_body made. The handle of a submission is never
// stored in the object and stays the caller's business.
sec_api::~sec_api() {
  reply.reset();
  if (edgar_prefs::api_rate_limit_mode() == API_RATE_FILESTORE) crl_clean_filestore();
  if (body_file != INVALID_HANDLE_VALUE) file::delete_file(body_file_name, body_file, 0x10001);
  wipe(filer_token, sizeof filer_token);
  wipe(user_token, sizeof user_token);
}

// Needed between two calls on one object: the calls append to body and header_text, so a second
// call would otherwise carry the first one's text and authorization line. The progress window is
// kept, and so is the body file, which the next create_request_body or the destructor deletes.
int sec_api::reset() {
  state = SEC_API_NEW;
  wipe(filer_token, sizeof filer_token);
  wipe(user_token, sizeof user_token);
  end_point[0] = filer_cik[0] = api_path[0] = http_verb[0] = 0;
  body.reset();
  header_text.reset();
  reply_text.reset();
  reply.reset();
  response_code = 0;
  error_text[0] = 0;
  current_kind = CALL_OTHER;
  return set_default_options();
}

int sec_api::set_default_options() {
  {
    // The lock covers all three copies, so they come from one state of the settings, and the inner
    // block releases it before the ini file is read.
    auto_mutex hold(&edgar_prefs::preferences_lock());
    const qvxedgar_pref_s& settings = edgar_prefs::preferences();
    copy_field(filer_token, sizeof filer_token, settings.filer_token);
    copy_field(user_token, sizeof user_token, settings.user_token);
    copy_field(filer_cik, sizeof filer_cik, settings.agent_cik);
  }
  get_api_endpoint(end_point);
  // Hexadecimal digits with an optional 0x, as the settings' 64-bit reader
  // takes them; anything else leaves the wait in force.
  char text[64] = {};
  if (ini::get_single_entry(nullptr, "EDGAR API Options", "API Rate Limit", text, sizeof text) >= 0 && text[0]) {
    const char* digits = (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) ? text + 2 : text;
    uint64_t wait = 0;
    bool valid = digits[0] != 0;
    // Each digit shifts the sum by four bits: "0xC8" and "c8" both give 12 * 16 + 8 = 200
    // milliseconds.
    for (const char* c = digits; *c && valid; ++c) {
      const int value = (*c >= '0' && *c <= '9')   ? *c - '0'
                        : (*c >= 'a' && *c <= 'f') ? *c - 'a' + 10
                        : (*c >= 'A' && *c <= 'F') ? *c - 'A' + 10
                                                   : -1;
      // The shift below would push out the top four bits, so they must still be zero. Sixteen
      // significant digits therefore pass and a seventeenth makes the entry invalid; leading zeros
      // do not count.
      valid = value >= 0 && wait >> 60 == 0;
      wait = (wait << 4) | static_cast<uint64_t>(value < 0 ? 0 : value);
    }
    // The value in force may be one that an earlier object read, not necessarily the initial 200.
    if (valid) wait_time = wait;
  }
  return 0;
}

// The buffer must have 128 bytes. The built-in host is written first and a non-empty entry then
// overwrites it, so the entry wins over the beta choice too. It is a bare host name with an
// optional port, the form start_request splits.
int sec_api::get_api_endpoint(char* out) {
  copy_field(out, 128, sec_man::is_edgar_next_system_beta() == 1 ? BETA_API_HOST : PRODUCTION_API_HOST);
  char host[128] = {};
  if (ini::get_single_entry(nullptr, "EDGAR API Options", "API URL", host, sizeof host) >= 0 && host[0])
    copy_field(out, 128, host);
  return 0;
}

// The four setters answer as copy_field does, so a negative result means that a cut value is now
// in the field. Null empties the field; can_run then refuses a call that needs it, though it does
// not look at the CIK.
int sec_api::set_end_point(const char* text) { return copy_field(end_point, sizeof end_point, text); }
int sec_api::set_filer_cik(const char* text) { return copy_field(filer_cik, sizeof filer_cik, text); }
int sec_api::set_filer_token(const char* text) { return copy_field(filer_token, sizeof filer_token, text); }
int sec_api::set_user_token(const char* text) { return copy_field(user_token, sizeof user_token, text); }
// The window is not owned. Its pointer is also handed to the connection, so the window must
// outlive the calls made with it.
int sec_api::set_progress(::progress* window) {
  progress_window = window;
  return 0;
}

// ERROR_EOD tells an object without any call from one whose call was refused by the checks; the
// latter returns the stored code, which is 0 on a fresh object.
int sec_api::get_response_code() const { return state == SEC_API_NEW ? ERROR_EOD : response_code; }
// The object keeps ownership: the next reply, reset or the destructor ends the life of the
// returned pointer.
json* sec_api::get_json() const { return state == SEC_API_NEW ? nullptr : reply.get(); }

const char* sec_api::get_raw_result() {
  if (reply_text.get_pool_size() <= 0) return "";
  const char* text = reply_text.get_string_pointer(0);
  return text ? text : "";
}

// The output is emptied first, so a missing member leaves empty text and not what the caller's
// buffer held before.
int sec_api::get_reply_string(const char* path, char* out, int size) {
  if (size > 0) out[0] = 0;
  if (!reply) return 0;
  char message[JSON_MESSAGE_SIZE];
  const int index = reply->get_element_using_object_notation(path, message, sizeof message);
  if (index < 0) return index;
  return reply->get_string_value(index, out, size);
}

int sec_api::get_locator(char* out, int size) { return get_reply_string("obj.locator", out, size); }
int sec_api::get_tracking(char* out, int size) { return get_reply_string("obj.tracking", out, size); }

// Relies on the numeric order of the states: those above SEC_API_UNDER_WAY have been through a
// reply. The server's first message goes before its general one. Without a parsed reply, as after
// a failed check or a 204, the text is the client's own error_text.
int sec_api::get_error_message(char* out, int size) {
  if (state > SEC_API_UNDER_WAY && reply && reply->get_element_count() > 0) {
    const int result = get_reply_string("obj.messages[0].content", out, size);
    return result >= 0 ? result : get_reply_string("obj.message", out, size);
  }
  return copy_field(out, size, error_text);
}

// Three-way result: 1, 0 or a negative code, so callers must compare with 1 and not test for
// non-zero. ERROR_CONDITION means there is no successful reply; ERROR_SYNTAX means the member is
// missing or not a JSON boolean, such as the string "true".
int sec_api::get_can_file() {
  if (state != SEC_API_DONE || !reply) return ERROR_CONDITION;
  char message[JSON_MESSAGE_SIZE];
  const int index = reply->get_element_using_object_notation("obj.canFile", message, sizeof message);
  if (index < 0 || reply->get_object_type(index) != JSON_DATA_TYPE_BOOL) return ERROR_SYNTAX;
  return reply->get_boolean(index) ? 1 : 0;
}

// The calls. The message is what the progress window shows.
int sec_api::run_system_status() {
  // In these lists the first number after the verb makes can_run demand a user token, the second a
  // body; the last one puts the user token into the authorization line. The filer token is
  // demanded for every call, even this one.
  return run_call({"/status", nullptr, "GET", 0, 0, CALL_CACHED, "Checking EDGAR Status...", 0}, nullptr,
                  INVALID_HANDLE_VALUE, nullptr);
}

// A null or empty text gets as far as can_run, which refuses it because the body is marked as
// required.
int sec_api::run_enrollment(const char* body_text) {
  // Enrolment needs a user token, but sends only the filer token.
  return run_call({"/fm/enrollment", nullptr, "POST", 1, 1, CALL_OTHER, "Enrolling Users...", 0},
                  body_text ? body_text : "", INVALID_HANDLE_VALUE, nullptr);
}

int sec_api::run_filer_account(const char* cik) {
  return run_call({"/fm/%s", cik, "GET", 1, 0, CALL_CACHED, "Retrieving CIK...", 1}, nullptr, INVALID_HANDLE_VALUE,
                  nullptr);
}

int sec_api::run_cred_verify(const char* cik) {
  return run_call({"/fm/%s/verify", cik, "GET", 1, 0, CALL_CACHED, "Verifying Permissions...", 1}, nullptr,
                  INVALID_HANDLE_VALUE, nullptr);
}

// Only the exact form type "BULK" selects bulk and only the value 1 selects live; anything else
// goes to single or test. "BULK" with live 1 posts to /submission/bulk/live. The record also
// receives the posted flag and the times from send_request.
int sec_api::run_submit(qvxedgar_submit_s* request) {
  if (!request) return ERROR_PARAMETER;
  const char* kind = std::strcmp(request->form_type, "BULK") == 0 ? "bulk" : "single";
  const char* where = request->live == 1 ? "live" : "test";
  char path[PATH_SIZE];
  std::snprintf(path, sizeof path, "%s/%s", kind, where);
  return run_call({"/submission/%s", path, "POST", 1, 0, CALL_SUBMIT, "Sending Submission...", 1}, nullptr,
                  request->file, request);
}

// Unlike the overload above, any non-zero live counts as live. No record is passed, so the caller
// learns the outcome from the result and the state alone.
int sec_api::run_submit(HANDLE file, int live, int bulk) {
  char path[PATH_SIZE];
  std::snprintf(path, sizeof path, "%s/%s", bulk ? "bulk" : "single", live ? "live" : "test");
  return run_call({"/submission/%s", path, "POST", 1, 0, CALL_SUBMIT, "Sending Submission...", 1}, nullptr, file,
                  nullptr);
}

int sec_api::run_submission_status_multiple(const char* body_text) {
  return run_call({"/submission/status", nullptr, "POST", 0, 1, CALL_OTHER, "Checking Submissions...", 0},
                  body_text ? body_text : "", INVALID_HANDLE_VALUE, nullptr);
}

int sec_api::run_submission_status_multiple(xStringPool* body_pool) {
  const std::string text = body_pool ? pool_text(*body_pool) : std::string();
  return run_submission_status_multiple(text.c_str());
}

int sec_api::run_submission_status_single(const char* accession) {
  return run_call({"/submission/%s/status", accession, "GET", 0, 0, CALL_OTHER, "Checking Submissions...", 0},
                  nullptr, INVALID_HANDLE_VALUE, nullptr);
}

// The path is an argument of "%s" and not the format itself, so percent signs in it stay as they
// are. Extra headers must be complete lines ending in CR LF, because the authorization line is
// appended directly behind them. One flag decides both whether the user token is required and
// whether it is sent.
int sec_api::run_raw(const char* path, const char* verb, int user, const char* headers, const char* body_text) {
  if (headers && headers[0]) header_text.append_string(headers);
  const bool has_body = body_text && body_text[0];
  return run_call({"%s", path ? path : "", verb ? verb : "", user, 0, CALL_OTHER, "Running SEC API command...", user},
                  has_body ? body_text : nullptr, INVALID_HANDLE_VALUE, nullptr);
}

// Fills error_text for the code and hands the code back, so a failing step can return in one
// statement. The state is left to the caller.
int sec_api::fail_with(int code) {
  support::translate_windows_error(code, error_text, 0);
  return code;
}

// Step 1: the path, the verb and the body. A path over 255 characters or a
// verb over 31 is refused before anything else happens.
int sec_api::set_call(const call_s& call, const char* body_text) {
  const char* argument = call.argument ? call.argument : "";
  // snprintf returns the length the whole path needs, even when it had to cut: 255 fits the 256
  // bytes with the terminator, 256 does not. A cut path could name another resource, so it is
  // emptied below.
  const int written = std::snprintf(api_path, sizeof api_path, call.path_format, argument);
  const size_t verb_length = std::strlen(call.verb);
  if (written < 0 || written >= static_cast<int>(sizeof api_path) || verb_length >= sizeof http_verb) {
    api_path[0] = 0;
    state = SEC_API_CHECK_FAILED;
    copy_field(error_text, sizeof error_text, written >= static_cast<int>(sizeof api_path)
                                                  ? "API path is too long."
                                                  : "HTTP Verb is too long.");
    return ERROR_OVERFLOW;
  }
  std::memcpy(http_verb, call.verb, verb_length + 1);
  current_kind = call.kind;
  if (body_text && body_text[0]) body.append_string(body_text);
  return 0;
}

// A negative result of any step ends the call. The result 0 only says that a reply was taken: a
// 404 with a JSON body also returns 0, with the state SEC_API_HTTP_ERROR, so callers must look at
// the state as well. The checks run before the cache, so even a cached answer needs valid tokens.
int sec_api::run_call(const call_s& call, const char* body_text, HANDLE submission, qvxedgar_submit_s* record) {
  int result = set_call(call, body_text);
  if (result < 0) return result;
  // 2.
  result = can_run(call.user, call.body_required);
  if (result < 0) return result;
  // 3.
  if (call.kind == CALL_CACHED) {
    load_from_cache();
    // A hit shows in the state, not in a return value. On a miss the state must still be
    // SEC_API_UNDER_WAY, since start_request refuses any other.
    if (state == SEC_API_DONE) return 0;
  }
  // 4.
  if (progress_window) progress_seam::set_message(progress_window, "%s", call.message);
  // 5.
  http connection;
  connection.set_transfer_limits(MAX_REPLY_BYTES, 0, 0, 0);
  result = start_request(&connection, call.send_user);
  if (result < 0) return result;
  // 6.
  if (call.kind == CALL_SUBMIT) {
    char login_cik[32] = {};
    {
      auto_mutex hold(&edgar_prefs::preferences_lock());
      copy_field(login_cik, sizeof login_cik, edgar_prefs::preferences().agent_cik);
    }
    // The number is read from the settings at this moment, so one given to set_filer_cik does not
    // reach this header. Without a number the line is left out.
    if (login_cik[0]) {
      header_text.append_string("X-EDGAR-LOGIN-CIK: ");
      header_text.append_string(login_cik);
      header_text.append_string("\r\n");
    }
  }
  // 7. A body that cannot be written stops the call (nothing half-made goes out).
  HANDLE file = submission;
  // Every other call sends a file of its own, an empty one for a GET; a submission is sent
  // straight from the caller's handle.
  if (call.kind != CALL_SUBMIT) {
    result = create_request_body();
    if (result < 0) return result;
    file = body_file;
  }
  // 8.
  result = send_request(&connection, file, record, call.kind == CALL_SUBMIT);
  if (result < 0) return result;
  // 9.
  return process_result(&connection);
}

// The name only words the messages. The expiry is taken from the token's header, and a header
// without that member passes, since there is no date to judge.
int sec_api::check_token(const char* token, const char* name) {
  json header;
  if (header.load_jwt_header(token) < 0) {
    std::snprintf(error_text, sizeof error_text, "%s token is not valid JSON Web Token.", name);
    return ERROR_EOD;
  }
  char message[JSON_MESSAGE_SIZE];
  const int index = header.get_element_using_object_notation("obj.expiresAt", message, sizeof message);
  if (index < 0) return 0;
  char expiry[128] = {};
  header.get_string_value(index, expiry, sizeof expiry);
  char note[256];
  if (sec_man::check_expire_api(expiry, name, note, 30) == 4095) {
    std::snprintf(error_text, sizeof error_text, "%s token is expired.", name);
    return ERROR_EOD;
  }
  return 0;
}

int sec_api::can_run(int user, int body_required) {
  // Set before the first check, so each early return leaves the failed state behind. Only the last
  // lines of this method open the way for start_request and send_request.
  state = SEC_API_CHECK_FAILED;
  const char* failure = nullptr;
  if (filer_token[0] == 0) failure = "No Filer Token set.";
  else if (user && user_token[0] == 0) failure = "No User Token set.";
  else if (end_point[0] == 0) failure = "No API end point set.";
  if (failure) {
    copy_field(error_text, sizeof error_text, failure);
    return ERROR_EOD;
  }
  if (check_token(filer_token, "Filer") < 0) return ERROR_EOD;
  // The user token is examined only for calls that need it, so an expired one does not stop a
  // status query.
  if (user && check_token(user_token, "User") < 0) return ERROR_EOD;
  if (api_path[0] == 0) failure = "No API path set.";
  else if (http_verb[0] == 0) failure = "No HTTP Verb set.";
  else if (body_required && body.get_pool_size() <= 0) failure = "Body required for this command.";
  if (failure) {
    copy_field(error_text, sizeof error_text, failure);
    return ERROR_EOD;
  }
  state = SEC_API_UNDER_WAY;
  return 0;
}

int sec_api::start_request(http* connection, int user) {
  if (state != SEC_API_UNDER_WAY) return ERROR_CONTEXT;
  // The end point is a host name, optionally followed by ":port".
  std::string host = end_point;
  uint16_t port = 0;
  const size_t colon = host.rfind(':');
  // A port is split off only if one to five digits and nothing else follow the last colon:
  // "localhost:8443" gives port 8443 and host "localhost". Otherwise the whole text stays the host
  // and the port stays 0. The length limit also keeps stoul within its range.
  if (colon != std::string::npos && colon + 1 < host.size() &&
      host.find_first_not_of("0123456789", colon + 1) == std::string::npos && host.size() - colon <= 6) {
    port = static_cast<uint16_t>(std::stoul(host.substr(colon + 1)));
    host.resize(colon);
  }
  copy_field(connection->server_name, sizeof connection->server_name, host.c_str());
  connection->port = port;
  connection->secure = 1;
  connection->no_cookies = 1;
  connection->progress = progress_window;
  int result = connection->connect();
  // A cancel is passed up without fail_with, here and in the later steps, so that it does not
  // appear as an error message.
  if (result == ERROR_CANCEL) return result;
  if (result < 0) return fail_with(result);
  header_text.append_string("Authorization: Bearer ");
  header_text.append_string(filer_token);
  // Both tokens share one Bearer value, the filer's first, separated by a comma without a space.
  if (user) {
    header_text.append_string(",");
    header_text.append_string(user_token);
  }
  header_text.append_string("\r\n");
  return 0;
}

int sec_api::create_request_body() {
  // The object remembers one file name and handle, so an earlier call's file must go before they
  // are overwritten.
  if (body_file != INVALID_HANDLE_VALUE) {
    file::delete_file(body_file_name, body_file, 0x10001);
    body_file = INVALID_HANDLE_VALUE;
  }
  body_file_name[0] = 0;
  int error = 0;
  body_file = file::create(body_file_name, 0x10001, &error);
  if (body_file == INVALID_HANDLE_VALUE) return fail_with(error < 0 ? error : ERROR_FILE);
  const std::string text = pool_text(body);
  if (!text.empty()) {
    const int result = file::write(body_file, text.data(), static_cast<int>(text.size()));
    if (result < 0) return fail_with(result);
  }
  // After the write the position is behind the last byte; sending from there would find no body.
  const int result = file::set_position(body_file, 0);
  if (result < 0) return fail_with(result);
  return 0;
}

int sec_api::send_request(http* connection, HANDLE file, qvxedgar_submit_s* record, bool submission) {
  if (state != SEC_API_UNDER_WAY) return ERROR_CONTEXT;
  // The pacing comes before the begin time is taken, so a wait does not count as sending time.
  check_rate_limit();
  if (record) date::date_to_string(record->begin_time, date::DS_ISO_8601 | date::DATE_FLAG_UTC);
  const std::string headers = pool_text(header_text);
  const int result = connection->request_raw(api_path, http_verb, file, headers.c_str(), "application/json");
  if (result == ERROR_CANCEL) return result;
  if (result < 0) {
    // Here the file went out but the answer is lost, so the filing may have arrived. The record is
    // marked as posted although the call fails; a caller that ignores this and sends again could
    // file twice. The complete time is not written in this case.
    if (submission && connection->post_phase >= 2) {
      support::log_message(">>>FILE WAS POSTED BUT NO RESPONSE<<<", 0);
      if (record) record->posted = 1;
    }
    return fail_with(result);
  }
  // Taken after the request has returned, so the wait runs from the end of the exchange and not
  // from its start.
  last_used = platform::seam_tick_count_ms();
  if (submission) {
    if (record) {
      record->posted = 1;
      date::date_to_string(record->complete_time, date::DS_ISO_8601 | date::DATE_FLAG_UTC);
    }
    // The file has left by now: a cancel could no longer take it back and would only lose the
    // reply.
    if (progress_window) {
      progress_seam::set_message(progress_window, "File Send Complete");
      progress_seam::set_submessage(progress_window, "Reading Response...");
      progress_seam::disable_cancel(progress_window);
    }
  }
  return 0;
}

int sec_api::take_reply(int status, const char* text, size_t size) {
  // The size bound keeps the later conversion to int in range.
  if (!text || size > static_cast<size_t>(INT_MAX / 2)) return ERROR_PARAMETER;
  reply.reset();
  reply_text.reset();
  error_text[0] = 0;
  response_code = status;
  // Tested before the range below, which would take 204 for a success; there is no body that could
  // be parsed.
  if (status == 204) {
    state = SEC_API_HTTP_ERROR;
    copy_field(error_text, sizeof error_text, "No content returned.");
    return 0;
  }
  state = status >= 200 && status <= 299 ? SEC_API_DONE : SEC_API_HTTP_ERROR;
  if (const int rc = reply_text.append_string(text, static_cast<int>(size)); rc < 0) return rc;
  auto loaded = std::make_unique<json>();
  const int result = loaded->load_string(pool_text(reply_text).c_str());
  if (result < 0) {
    state = SEC_API_BAD_REPLY;
    return fail_with(result);
  }
  reply = std::move(loaded);
  // JSON without elements has no message to offer, so the text comes from the status;
  // get_error_message falls back to it.
  if (reply->get_element_count() == 0) http::translate_status_code(response_code, error_text);
  return 0;
}

// The status sets the state first, and a body that cannot be read or parsed then overrides it: 200
// with an HTML page ends as SEC_API_BAD_REPLY with a negative result.
int sec_api::process_result(http* connection) {
  if (state != SEC_API_UNDER_WAY) return ERROR_CONTEXT;
  reply.reset();
  response_code = connection->status;
  if (response_code == 204) {
    state = SEC_API_HTTP_ERROR;
    copy_field(error_text, sizeof error_text, "No content returned.");
    return 0;
  }
  state = response_code >= 200 && response_code <= 299 ? SEC_API_DONE : SEC_API_HTTP_ERROR;
  reply_text.reset();
  int result = connection->read(&reply_text);
  if (result >= 0) {
    auto loaded = std::make_unique<json>();
    const std::string text = pool_text(reply_text);
    result = loaded->load_string(text.c_str());
    if (result >= 0) {
      reply = std::move(loaded);
      // An empty reply is not offered to the cache, so it cannot answer a later call.
      if (reply->get_element_count() > 0) write_to_cache(connection);
      else http::translate_status_code(response_code, error_text);
      return 0;
    }
  }
  if (result == ERROR_CANCEL) return result;
  state = SEC_API_BAD_REPLY;
  return fail_with(result);
}
