// The EDGARNext script functions: whether EDGAR Next is on and its API
// tokens are set up and valid, a submission, a filer-account query and any
// other call through the EDGAR Next REST API, the two token tests, and a user
// API token fetched through the filer-management site. Each API function
// makes its own client, runs one request and reads the outcome; the
// service's failure status becomes ERROR_FILE_EXTERNAL. The handlers are set
// by the module's start-up.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/result_text.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/files/json.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/strings/xstring_edit.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/sec_api.h"
#include "Modules/EDGAR/access/sec_filer_mgr.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/shell/edgar_script.h"
#include "Modules/EDGAR/shell/libraries/library_control_file.h"
#include "Modules/EDGAR/shell/module_control.h"

namespace {

constexpr uint32_t NEXT_CODE = qvxedgar_script::GROUP_CODE;
// The cast makes the value a negative int, -1006632960 here, so these codes pass the same "< 0"
// tests as other failures.
constexpr int NEXT_FILE_EXTERNAL = static_cast<int>(0xC4000000u);
constexpr int NEXT_CONDITION = static_cast<int>(0xC8000000u);
constexpr int NEXT_BAD_REPLY = static_cast<int>(0x84000000u);
// Room for a CIK of ten digits and the terminating zero.
constexpr int NEXT_CIK_SIZE = 11;
constexpr int NEXT_METHOD_SIZE = 64;
constexpr int NEXT_EXTRA_SIZE = 1048575;
constexpr int NEXT_MESSAGE_SIZE = 512;
constexpr int NEXT_TEST_MESSAGE_SIZE = 256;
constexpr int NEXT_TOKEN_SIZE = 4096;
constexpr int NEXT_NAME_SIZE = 256;
constexpr int NEXT_KEY_SIZE = 48;
constexpr int NEXT_DOWNLOAD_SIZE = 1 << 20;

const char NEXT_BETA_OFF[] = "EDGAR Next Beta not enabled.";
const char NEXT_NOT_SETUP[] = "EDGAR Next API is not setup.";

int next_mode() { return sec_man::get_en_beta_mode(); }

// The API is set up: the mode is 1 or 2 with the filer token, and the user
// token too when it is needed.
bool next_api_set_up(int needs_user) {
  // The mode is read once, so both comparisons see the same value. The tokens are asked about only
  // when the mode allows the API.
  const int mode = next_mode();
  return (mode == 1 || mode == 2) && sec_man::has_api_tokens(needs_user ? 1 : 0) == 1;
}

int next_empty_cluster(script* owner, sp_call_s* call, int code, const char* message) {
  owner->set_last_error(code);
  // The message goes in as an argument of "%s", so a percent sign in a service's reply is not read
  // as a format. A null message leaves only the code.
  if (message) owner->set_last_error("%s", message);
  return owner->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
}

// The script gets the message as the function's value and the code as the last error, so it has to
// look at the error to tell a failure text from a reply.
int next_text_result(script* owner, sp_call_s* call, int code, const char* text) {
  owner->set_last_error(code);
  return owner->set_return_value(call, text);
}

std::string next_reply_message(sec_api& api, int size) {
  // The buffer starts as zeros, so a client that writes nothing gives an empty message. The
  // returned string ends at the first zero and no longer depends on the client.
  std::vector<char> text(static_cast<size_t>(size), 0);
  api.get_error_message(text.data(), size);
  return text.data();
}

// Steps 3 to 5 of the request functions: a failed run or a failure status
// gives the reply's message, else the reply's text.
int next_reply_result(script* owner, sp_call_s* call, sec_api& api, int run) {
  // A failed run keeps its own code, whereas a completed run with an HTTP failure status gets
  // NEXT_FILE_EXTERNAL. The raw reply belongs to the client, so api must still exist when this is
  // called.
  if (run < 0) return next_text_result(owner, call, run, next_reply_message(api, NEXT_MESSAGE_SIZE).c_str());
  if (api.get_state() == SEC_API_HTTP_ERROR)
    return next_text_result(owner, call, NEXT_FILE_EXTERNAL, next_reply_message(api, NEXT_MESSAGE_SIZE).c_str());
  return owner->set_return_value(call, api.get_raw_result());
}

int sk_edgar_next_is_beta_enabled(script* owner, sp_call_s* call) {
  // Passing 0 as the number of parameters read means that none are accepted.
  if (const int result = owner->check_last_parameter(call, 0); result < 0) return result;
  // Any mode except 0 counts as enabled here, while next_api_set_up accepts only 1 and 2.
  return owner->set_return_value(call, next_mode() != 0 ? 1 : 0);
}

int sk_edgar_next_is_system_transitional(script* owner, sp_call_s* call) {
  if (const int result = owner->check_last_parameter(call, 0); result < 0) return result;
  return owner->set_return_value(call, sec_man::is_edgar_next_system_transitional());
}

int sk_edgar_next_is_system_beta(script* owner, sp_call_s* call) {
  if (const int result = owner->check_last_parameter(call, 0); result < 0) return result;
  return owner->set_return_value(call, sec_man::is_edgar_next_system_beta());
}

int sk_edgar_next_is_api_setup(script* owner, sp_call_s* call) {
  // The user token is asked for unless the script says otherwise. Only the value 1 asks for it, so
  // 0 and 2 both mean the filer token alone.
  int n = 0, needs_user = 1;
  int result = owner->get_optional_parameter(call, &n, &needs_user);
  if (result < 0 || (result = owner->check_last_parameter(call, n)) < 0) return result;
  return owner->set_return_value(call, next_api_set_up(needs_user == 1) ? 1 : 0);
}

int sk_edgar_next_is_api_expired(script* owner, sp_call_s* call) {
  int n = 0, check_user = 1;
  int result = owner->get_optional_parameter(call, &n, &check_user);
  if (result < 0 || (result = owner->check_last_parameter(call, n)) < 0) return result;
  // The reason is the last error message; the code stays as it was.
  char reason[256] = {};
  const int mode = next_mode();
  // Starts as expired, so a mode other than 1 or 2 answers 1 with its own reason and sec_man is
  // not asked.
  int expired = 1;
  if (mode != 1 && mode != 2) std::snprintf(reason, sizeof reason, "EDGAR Next not enabled.");
  else expired = sec_man::is_api_expired(check_user == 1 ? 1 : 0, reason, 1) != 0 ? 1 : 0;
  // Clears any text left by the check, so a valid token also empties the last error message.
  if (!expired) reason[0] = 0;
  owner->set_last_error("%s", reason);
  return owner->set_return_value(call, expired);
}

int sk_edgar_next_api_submit(script* owner, sp_call_s* call) {
  int n = 0, live = 0, bulk = 0, result = 0;
  void* handle = nullptr;
  const char* name = nullptr;
  // The first parameter is either an open file's handle or a file name, and its type must be known
  // before it is read.
  const bool by_handle = owner->is_base_type_handle(call, 0) == 1;
  if (by_handle) result = owner->get_parameter(call, &n, &handle);
  else name = owner->get_parameter_as_astring(call, &n, &result);
  if (result < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &live)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &bulk)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;

  // This message is for a beta system with the mode off. On any other system a mode of 0 fails the
  // next test and is reported as not set up.
  if (sec_man::is_edgar_next_system_beta() == 1 && next_mode() == 0)
    return next_text_result(owner, call, NEXT_CONDITION, NEXT_BETA_OFF);
  if (!next_api_set_up(1)) return next_text_result(owner, call, NEXT_CONDITION, NEXT_NOT_SETUP);

  HANDLE file = INVALID_HANDLE_VALUE;
  // Records who owns the file. One opened here is closed at the end, while one behind a script's
  // handle stays open for the script.
  bool opened = false;
  int code = 0;
  if (by_handle) {
    file_object* object = owner->find_file_object(handle);
    // The object may exist without an open file, so both cases give the same code.
    if (object == nullptr || object->handle == INVALID_HANDLE_VALUE) code = qvxedgar_script::INVALID_HANDLE;
    else file = object->handle;
  } else {
    file = file::open(name ? name : "", 0, &code);
    opened = file != INVALID_HANDLE_VALUE;
    // Makes certain that a failed open leaves a negative code; otherwise the test below would let
    // an invalid file through to the client.
    if (!opened && code >= 0) code = ERROR_FILE;
  }
  if (code < 0) {
    // The code is turned into text because a script gets this function's answer as a string.
    char text[support::RESULT_TEXT_SIZE] = {};
    support::translate_formatted_error_code(code, text, 0);
    return next_text_result(owner, call, code, text);
  }
  // A script may already have read from its file, so the submission starts at the beginning. The
  // script's file position is moved by this.
  file::set_position(file, 0);
  int answer = 0;
  {
    // The block ends the client before the file it was given is closed. The answer is taken inside
    // it because the reply's text belongs to the client.
    sec_api api;
    api.set_default_options();
    api.set_progress(owner->progress_state.object);
    const int run = api.run_submit(file, live, bulk);
    answer = next_reply_result(owner, call, api, run);
  }
  if (opened) file::close(file);
  return answer;
}

// A member's value as text: null empty, numbers in decimal (fractions in
// "%lf" form), objects and arrays by their kind; false when a string
// cannot be read.
bool next_member_text(json& reply, int value, std::string* out) {
  switch (reply.get_object_type(value)) {
    case JSON_DATA_TYPE_NULL: out->clear(); return true;
    case JSON_DATA_TYPE_STRING: {
      int length = 0;
      // The length comes from the reader, so the text is copied by length and not up to a first
      // zero.
      const char* text = reply.get_string_text(value, &length);
      if (!text || length < 0) return false;
      out->assign(text, static_cast<size_t>(length));
      return true;
    }
    case JSON_DATA_TYPE_NUMBER: {
      char text[64];
      // The type of the pointer selects the overload that reads the number. A whole number thus
      // does not pass through a double, which is exact only up to 2^53; 1.5 is written as
      // "1.500000".
      if (reply.is_float_number(value) == 1) {
        double number = 0;
        reply.get_numeric_value(value, &number);
        std::snprintf(text, sizeof text, "%lf", number);
      } else {
        long long number = 0;
        reply.get_numeric_value(value, &number);
        std::snprintf(text, sizeof text, "%lld", number);
      }
      *out = text;
      return true;
    }
    case JSON_DATA_TYPE_OBJECT: *out = "object"; return true;
    case JSON_DATA_TYPE_ARRAY: *out = "array"; return true;
    case JSON_DATA_TYPE_BOOL: *out = reply.get_boolean(value) ? "true" : "false"; return true;
    default: return false;
  }
}

}  // namespace

namespace qvxedgar_shell {

// The filer information of a reply as named pairs, then "Raw JSON"; the
// fuzz target feeds it random replies. 0, or the engine's failure; a reply
// without the object sets the last error and gives an empty cluster.
int next_filer_cluster(script* owner, sp_call_s* call, json* reply, const char* raw) {
  char message[JSON_MESSAGE_SIZE];
  // A null reply becomes -1 and takes the same path as a reply without the object. The test of
  // info comes first below, so a null reply is not used there.
  const int info = reply ? reply->get_element_using_object_notation("obj.filerInfo[0]", message, sizeof message) : -1;
  if (info < 0 || reply->get_object_type(info) != JSON_DATA_TYPE_OBJECT)
    return next_empty_cluster(owner, call, NEXT_BAD_REPLY, "Response missing filerInfo array.");
  const int members = reply->get_item_count(info);
  std::string name, value;
  for (int i = 0; i < members; ++i) {
    int key = -1, item = -1;
    // A member that cannot be read is passed over, so one odd entry does not cost the script the
    // others.
    if (reply->get_entry(info, i, &key, &item) < 0 || key < 0) continue;
    if (reply->get_object_type(key) != JSON_DATA_TYPE_STRING || !next_member_text(*reply, key, &name)) continue;
    if (!next_member_text(*reply, item, &value)) continue;
    // Nested members appear only as "object" or "array"; their content is found in the raw text
    // that follows.
    if (const int result = owner->set_return_cluster_pair(call, name.c_str(), value.c_str(), 0); result < 0)
      return result;
  }
  // Given last and in every successful answer, even when no member could be turned into text.
  const int result = owner->set_return_cluster_pair(call, "Raw JSON", raw ? raw : "", 0);
  return result < 0 ? result : 0;
}

}  // namespace qvxedgar_shell

namespace {

int sk_edgar_next_api_view_filer(script* owner, sp_call_s* call) {
  int n = 0;
  char cik[NEXT_CIK_SIZE] = {};
  int result = owner->get_parameter(call, &n, cik, sizeof cik);
  if (result < 0 || (result = owner->check_last_parameter(call, n)) < 0) return result;
  if (sec_man::is_edgar_next_system_beta() == 1 && next_mode() == 0)
    return next_empty_cluster(owner, call, NEXT_CONDITION, "EDGAR Next is not enabled.");
  if (!next_api_set_up(1)) return next_empty_cluster(owner, call, NEXT_CONDITION, NEXT_NOT_SETUP);
  sec_api api;
  api.set_default_options();
  api.set_progress(owner->progress_state.object);
  const int run = api.run_filer_account(cik);
  // The tests go from the earliest failure to the latest: the run itself, then the service's
  // status, then a run that left no reply to read. Each gives a negative code, so 0 means that
  // there is JSON to use.
  int code = 0;
  if (run < 0) code = run;
  else if (api.get_state() == SEC_API_HTTP_ERROR) code = NEXT_FILE_EXTERNAL;
  else if (api.get_state() == SEC_API_NEW || api.get_json() == nullptr) code = NEXT_CONDITION;
  if (code < 0) return next_empty_cluster(owner, call, code, next_reply_message(api, NEXT_MESSAGE_SIZE).c_str());
  // Both pointers belong to api, which stays alive until this call has returned.
  return qvxedgar_shell::next_filer_cluster(owner, call, api.get_json(), api.get_raw_result());
}

int sk_edgar_next_make_api_call(script* owner, sp_call_s* call) {
  int n = 0, needs_user = 0, result = 0;
  const char* path = owner->get_parameter_as_astring(call, &n, &result);
  if (result < 0) return result;
  // Copied before the other parameters are read, so the path does not depend on how long the
  // engine keeps its text.
  std::string path_text = path ? path : "";
  // The default is in place before the optional read, as is the 0 in needs_user.
  char method[NEXT_METHOD_SIZE] = "GET";
  if ((result = owner->get_optional_parameter(call, &n, method, sizeof method)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &needs_user)) < 0) return result;
  // About one megabyte each, which is too much for the stack, as a Windows thread has one megabyte
  // by default. Short memory ends the statement with ERROR_MEMORY.
  std::unique_ptr<char[]> headers(new (std::nothrow) char[NEXT_EXTRA_SIZE]);
  std::unique_ptr<char[]> body(new (std::nothrow) char[NEXT_EXTRA_SIZE]);
  if (!headers || !body) return ERROR_MEMORY;
  // The new arrays are not initialised, so without this an omitted parameter would leave unset
  // bytes to be read as text.
  headers[0] = body[0] = 0;
  if ((result = owner->get_optional_parameter(call, &n, headers.get(), NEXT_EXTRA_SIZE)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, body.get(), NEXT_EXTRA_SIZE)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  // Unlike the submission, this call needs a mode other than 0 on every system, beta or not.
  if (next_mode() == 0) return next_text_result(owner, call, NEXT_CONDITION, NEXT_BETA_OFF);
  if (!next_api_set_up(needs_user == 1)) return next_text_result(owner, call, NEXT_CONDITION, NEXT_NOT_SETUP);
  // A path or method the client cannot hold is refused by it with
  // ERROR_OVERFLOW before anything is sent (a cut one would ask for
  // something else).
  sec_api api;
  api.set_default_options();
  api.set_progress(owner->progress_state.object);
  const int run = api.run_raw(path_text.c_str(), method, needs_user == 1 ? 1 : 0, headers.get(), body.get());
  return next_reply_result(owner, call, api, run);
}

// The two token tests: the given token replaces the loaded one of its kind.
int next_token_test(script* owner, sp_call_s* call, bool user) {
  int n = 0, result = 0;
  const char* given = owner->get_parameter_as_astring(call, &n, &result);
  if (result < 0 || (result = owner->check_last_parameter(call, n)) < 0) return result;
  // Only the mode is tested, not whether the API is set up, since the token under test comes from
  // the script.
  if (next_mode() == 0) return next_text_result(owner, call, NEXT_CONDITION, NEXT_BETA_OFF);
  sec_api api;
  // The defaults go in first, so that the given token set below is the one in force.
  api.set_default_options();
  api.set_progress(owner->progress_state.object);
  // The client's field holds 4095 characters; a longer token is cut.
  if (user) api.set_user_token(given ? given : "");
  else api.set_filer_token(given ? given : "");
  char agent[32] = {};
  if (user) {
    // The lock covers only the copy of the agent's CIK and is released before the request, so a
    // slow service does not hold up other users of the preferences.
    auto_mutex hold(&edgar_prefs::preferences_lock());
    std::snprintf(agent, sizeof agent, "%s", edgar_prefs::preferences().agent_cik);
  }
  // A user token is tried on the account query for the agent's CIK, a filer token on the system
  // status, which takes no CIK.
  const int run = user ? api.run_filer_account(agent) : api.run_system_status();
  if (run < 0) return next_text_result(owner, call, run, next_reply_message(api, NEXT_TEST_MESSAGE_SIZE).c_str());
  // Only SEC_API_DONE counts as valid; any other state is reported as a failure, even with an
  // empty message.
  if (api.get_state() == SEC_API_DONE) return owner->set_return_value(call, "Valid");
  std::string message = next_reply_message(api, NEXT_TEST_MESSAGE_SIZE);
  // The comparison is exact, so a longer message that merely contains the word is passed on
  // unchanged.
  if (message == "Forbidden")
    message = user ? "Action was forbidden, Filer or User token is invalid or User is not associated with the Filer."
                   : "Action was forbidden, Filer token is invalid.";
  return next_text_result(owner, call, NEXT_FILE_EXTERNAL, message.c_str());
}

int sk_edgar_next_test_filer_token(script* owner, sp_call_s* call) { return next_token_test(owner, call, false); }
int sk_edgar_next_test_user_token(script* owner, sp_call_s* call) { return next_token_test(owner, call, true); }

int sk_edgar_next_download_user_api_token(script* owner, sp_call_s* call) {
  int n = 0, kind = FILER_MGR_FETCH;
  char user_name[NEXT_NAME_SIZE] = {}, password[NEXT_NAME_SIZE] = {}, key[NEXT_KEY_SIZE] = {};
  // Clears the three credential buffers. They are on the stack, where their content would outlast
  // the call, so every way out of this function has to run it.
  auto forget = [&] {
    library_control::wipe(user_name, sizeof user_name);
    library_control::wipe(password, sizeof password);
    library_control::wipe(key, sizeof key);
  };
  int result = owner->get_optional_parameter(call, &n, user_name, sizeof user_name);
  if (result >= 0) result = owner->get_optional_parameter(call, &n, password, sizeof password);
  if (result >= 0) result = owner->get_optional_parameter(call, &n, key, sizeof key);
  if (result >= 0) result = owner->get_optional_parameter(call, &n, &kind);
  if (result >= 0) result = owner->check_last_parameter(call, n);
  // An error in a later parameter can come after the name or password was read, so the buffers are
  // cleared here too.
  if (result < 0) {
    forget();
    return result;
  }
  // Trimming comes before the test of the user name, so a name of blanks counts as none.
  xString::trim_padding(user_name);
  xString::trim_padding(password);
  xString::trim_padding(key);
  std::vector<char> token(NEXT_DOWNLOAD_SIZE, 0);
  char expiry[256] = {};
  int code = 0;
  std::string reason;
  {
    sec_filer_mgr manager;
    manager.set_progress(owner->progress_state.object);
    // Without a user name, the password and key are not handed over even if they were given.
    if (user_name[0]) manager.set_credentials(user_name, password, key);
    manager.set_quiet(1);
    code = manager.get_user_api_token_int(token.data(), expiry, kind);
    // Runs straight after the request, before its outcome is looked at, so success and failure
    // both clear the credentials.
    forget();
    // The text is copied into reason while the manager still exists; the block ends right after.
    if (code < 0) reason = manager.get_error_text();
  }
  if (code < 0) {
    // The buffer is cleared after a failure as well, because the request may have written part of
    // a token before it failed.
    library_control::wipe(token.data(), token.size());
    return next_empty_cluster(owner, call, code, reason.c_str());
  }
  result = owner->set_return_cluster_pair(call, "Token", token.data(), 0);
  if (result >= 0) result = owner->set_return_cluster_pair(call, "Expiration", expiry, 0);
  // Both pairs have been handed over by now, so the whole buffer can be cleared whatever their
  // result.
  library_control::wipe(token.data(), token.size());
  return result < 0 ? result : 0;
}

}  // namespace

namespace qvxedgar_shell {

void register_next_script_handlers() {
  const struct {
    uint32_t low;
    qvxedgar_script::call_handler handler;
  } rows[] = {
      {0x126, &sk_edgar_next_is_beta_enabled},        {0x127, &sk_edgar_next_is_api_expired},
      {0x128, &sk_edgar_next_is_api_setup},           {0x12A, &sk_edgar_next_api_view_filer},
      {0x129, &sk_edgar_next_api_submit},             {0x12B, &sk_edgar_next_make_api_call},
      {0x12C, &sk_edgar_next_test_filer_token},       {0x12D, &sk_edgar_next_test_user_token},
      {0x180, &sk_edgar_next_is_system_transitional}, {0x181, &sk_edgar_next_is_system_beta},
      {0x150, &sk_edgar_next_download_user_api_token},
  };
  // Each row carries its own number, so the order of the rows does not matter. A function missing
  // from the table has no other way to be called, as the handlers are local to this source.
  for (const auto& row : rows) qvxedgar_script::set_handler(NEXT_CODE | row.low, row.handler);
}

}  // namespace qvxedgar_shell
