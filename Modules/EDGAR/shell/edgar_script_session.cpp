// The script functions of EDGAR web sessions and credentials: a logged-in
// session as an "EDGAR System Object" with its properties and HTTP
// connection, the stored credentials of the EDGAR Next mode, the mailbox
// folder, and the filing schedule prompt. Credentials read from
// parameters are wiped after use and never reach a message.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/core/locks.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/strings/date_format.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/shell/edgar_script.h"
#include "Modules/EDGAR/shell/module_control.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/submit_request.h"
#include "Modules/EDGAR/submission/validation.h"

namespace {

constexpr uint32_t ESES = qvxedgar_script::GROUP_CODE;
constexpr int ESES_TEXT = 256;
constexpr int ESES_KEY = 48;
constexpr int ESES_CIK = 11;
constexpr int ESES_TASK = 64;
constexpr int ESES_TOKEN = 1048575;
constexpr int ESES_NO_HTTP = ERROR_CONTEXT;
constexpr char ESES_NOT_STARTED[] = "EDGAR system access is not started";

// A text buffer that is overwritten with zeros when it goes.
template <size_t N>
struct eses_secret {
  char text[N] = {};
  ~eses_secret() { wipe(); }
  void wipe() {
    volatile char* p = text;
    for (size_t i = 0; i < N; ++i) p[i] = 0;
  }
};

void eses_wipe(char* text) {
  if (text == nullptr) return;
  volatile char* p = text;
  while (*p) *p++ = 0;
}

void eses_trim(char* text) {
  const size_t length = std::strlen(text);
  size_t start = 0, end = length;
  while (start < end && (text[start] == ' ' || text[start] == '\t')) ++start;
  while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  std::memmove(text, text + start, end - start);
  std::memset(text + (end - start), 0, length - (end - start));
}

template <size_t N>
void eses_store(char (&field)[N], const char* text) {
  std::snprintf(field, N, "%s", text != nullptr ? text : "");
}

int eses_mode() { return sec_man::exists() ? sec_man::get_en_beta_mode() : 0; }

// A record of the session manager owned by a handle: its session given
// back first whenever it holds one (the session's lock is held as long as
// SessionID is set, even with an empty number), then freed.
void eses_release_record(secman_con_s* record) {
  if (record == nullptr) return;
  if (record->SessionID != nullptr && sec_man::exists()) sec_man::release(record);
  volatile char* p = reinterpret_cast<char*>(record);
  for (size_t i = 0; i < sizeof *record; ++i) p[i] = 0;
  delete record;
}

void eses_release_object(void* object) { eses_release_record(static_cast<secman_con_s*>(object)); }

// The session parameters of EDGARSessionOpenSession.
struct eses_open_s {
  int kind = 0;
  eses_secret<ESES_TEXT> user, password;
  eses_secret<ESES_KEY> key;
  eses_secret<ESES_CIK> cik;
  char task[ESES_TASK] = {};
  bool supplied() const { return user.text[0] || password.text[0] || key.text[0] || cik.text[0]; }
};

int eses_read_open(script* owner, sp_call_s* call, eses_open_s* p) {
  int n = 0, result = 0;
  if ((result = owner->get_optional_parameter(call, &n, &p->kind)) < 0) return result;
  const bool sign_in = p->kind >= 2 && p->kind <= 4;
  if (sign_in) {
    if ((result = owner->get_optional_parameter(call, &n, p->user.text, ESES_TEXT)) < 0) return result;
    if ((result = owner->get_optional_parameter(call, &n, p->password.text, ESES_TEXT)) < 0) return result;
    if ((result = owner->get_optional_parameter(call, &n, p->key.text, ESES_KEY)) < 0) return result;
  }
  if ((result = owner->get_optional_parameter(call, &n, p->cik.text, ESES_CIK)) < 0) return result;
  if (!sign_in && (result = owner->get_optional_parameter(call, &n, p->password.text, ESES_TEXT)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, p->task, ESES_TASK)) < 0) return result;
  return owner->check_last_parameter(call, n);
}

int eses_null_handle(script* owner, sp_call_s* call, int code, const char* message) {
  owner->set_last_error(code);
  if (message != nullptr) owner->set_last_error("%s", message);
  return owner->set_return_value(call, static_cast<void*>(nullptr));
}

int sk_session_open(script* owner, sp_call_s* call) {
  eses_open_s p;
  int result = eses_read_open(owner, call, &p);
  if (result < 0) return result;
  if (!sec_man::exists()) return eses_null_handle(owner, call, ERROR_CONDITION, ESES_NOT_STARTED);
  eses_trim(p.task);
  if (!p.task[0]) std::snprintf(p.task, sizeof p.task, "%s", "Cadrel Script");
  auto record = std::make_unique<secman_con_s>();
  std::memset(record.get(), 0, sizeof *record);
  record->kind = p.kind;
  if ((result = sec_man::setup_connection(p.kind, record.get())) < 0) {
    eses_release_record(record.release());
    return eses_null_handle(owner, call, result, nullptr);
  }
  if (p.supplied()) {
    if (record->kind >= 2 && record->kind <= 4) {
      eses_store(record->username, p.user.text);
      eses_store(record->password, p.password.text);
      eses_store(record->totp, p.key.text);
    } else if (record->kind == 5 || record->kind == 6) {
      // Both transitional kinds log in with the transitional password.
      eses_store(record->transitional_password, p.password.text);
    } else {
      eses_store(record->edgar_password, p.password.text);
    }
    eses_store(record->LoginCIK, p.cik.text);
  }
  eses_store(record->TaskName, p.task);
  record->quiet = 1;
  record->progress = nullptr;
  result = sec_man::login(record.get());
  if (result < 0) {
    const std::string reason = record->ErrorStatus;
    eses_release_record(record.release());
    return eses_null_handle(owner, call, result, reason.c_str());
  }
  secman_con_s* made = record.get();
  if ((result = owner->register_object(made, qvxedgar_script::ES_OBJECT, 0, 0)) < 0) {
    eses_release_record(record.release());
    return result;
  }
  record.release();
  return owner->set_return_value(call, static_cast<void*>(made));
}

// The session handle of the first parameter and the end of the list.
int eses_read_session(script* owner, sp_call_s* call, secman_con_s** record) {
  int n = 0, result = 0;
  void* handle = nullptr;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  *record = handle == nullptr ? nullptr
                              : static_cast<secman_con_s*>(owner->find_object(handle, qvxedgar_script::ES_OBJECT));
  return 0;
}

int sk_session_properties(script* owner, sp_call_s* call) {
  secman_con_s* record = nullptr;
  int result = eses_read_session(owner, call, &record);
  if (result < 0) return result;
  if (record == nullptr) {
    owner->set_last_error(qvxedgar_script::INVALID_HANDLE);
    return owner->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
  }
  const std::pair<const char*, const char*> keys[] = {
      {"LoginCIK", record->LoginCIK},
      {"TaskName", record->TaskName},
      {"SessionID", record->SessionID != nullptr ? record->SessionID : ""},
      {"ErrorStatus", record->ErrorStatus},
      {"WarningStatus", record->WarningStatus}};
  for (const auto& key : keys)
    if ((result = owner->set_return_cluster_pair(call, key.first, key.second, 0)) < 0) return result;
  return 0;
}

int sk_session_http_handle(script* owner, sp_call_s* call) {
  secman_con_s* record = nullptr;
  int result = eses_read_session(owner, call, &record);
  if (result < 0) return result;
  if (record == nullptr) return eses_null_handle(owner, call, qvxedgar_script::INVALID_HANDLE, nullptr);
  if (record->conn == nullptr) return eses_null_handle(owner, call, ESES_NO_HTTP, "Invalid session, no HTTP handle");
  // Not owned: releasing this handle leaves the connection to the session.
  if ((result = owner->register_object(record->conn, SL_HANDLE_HTTP, 0, 1)) < 0) return result;
  return owner->set_return_value(call, static_cast<void*>(record->conn));
}

int eses_no_parameters(script* owner, sp_call_s* call) { return owner->check_last_parameter(call, 0); }

int sk_get_mailbox_folder(script* owner, sp_call_s* call) {
  if (const int result = eses_no_parameters(owner, call); result < 0) return result;
  std::string folder;
  {
    auto_mutex hold(&edgar_prefs::preferences_lock());
    folder = edgar_prefs::preferences().mailbox_path;
  }
  return owner->set_return_value(call, folder.c_str());
}

int sk_get_login_cik(script* owner, sp_call_s* call) {
  if (const int result = eses_no_parameters(owner, call); result < 0) return result;
  const int mode = eses_mode();
  std::string cik;
  {
    auto_mutex hold(&edgar_prefs::preferences_lock());
    const qvxedgar_pref_s& prefs = edgar_prefs::preferences();
    cik = (mode == 1 || mode == 2) ? prefs.agent_cik : prefs.cik;
  }
  return owner->set_return_value(call, cik.c_str());
}

int sk_has_credentials(script* owner, sp_call_s* call) {
  if (const int result = eses_no_parameters(owner, call); result < 0) return result;
  const int mode = eses_mode();
  bool all = false;
  {
    auto_mutex hold(&edgar_prefs::preferences_lock());
    const qvxedgar_pref_s& s = edgar_prefs::preferences();
    if (mode == 2) all = s.en_username[0] && s.en_password[0] && s.agent_cik[0] && s.agent_ccc[0];
    else if (mode == 1) all = s.agent_cik[0] && s.agent_transitional_password[0] && s.agent_ccc[0];
    else all = s.cik[0] && s.password[0] && s.ccc[0];
  }
  return owner->set_return_value(call, all ? 1 : 0);
}

// One quiet field check; 0, or the check's code with its text as the last
// error message and `failed` as the result.
int eses_check(script* owner, sp_call_s* call, int (*check)(qvxedgar_validate_s*), const char* name,
               const char* value, int failed, bool* answered) {
  auto record = std::make_unique<qvxedgar_validate_s>();
  std::memset(record.get(), 0, sizeof *record);
  std::snprintf(record->label, sizeof record->label, "%s", name);
  std::snprintf(record->value, sizeof record->value, "%s", value);
  record->quiet = 1;
  record->selection[0] = -1;
  const int code = check(record.get());
  volatile char* p = record->value;
  for (size_t i = 0; i < sizeof record->value; ++i) p[i] = 0;
  if (code >= 0) return 0;
  *answered = true;
  owner->set_last_error(code);
  owner->set_last_error("%s", record->message);
  return owner->set_return_code_value(call, failed);
}

int sk_set_credentials(script* owner, sp_call_s* call) {
  const int mode = eses_mode();
  eses_secret<ESES_TEXT> user, password, cik, ccc;
  eses_secret<ESES_KEY> key;
  int n = 0, result = 0;
  if (mode == 2) {
    if ((result = owner->get_parameter(call, &n, user.text, ESES_TEXT)) < 0) return result;
    if ((result = owner->get_parameter(call, &n, password.text, ESES_TEXT)) < 0) return result;
    if ((result = owner->get_parameter(call, &n, cik.text, ESES_TEXT)) < 0) return result;
    if ((result = owner->get_parameter(call, &n, ccc.text, ESES_TEXT)) < 0) return result;
    if ((result = owner->get_optional_parameter(call, &n, key.text, ESES_KEY)) < 0) return result;
  } else {
    if ((result = owner->get_parameter(call, &n, cik.text, ESES_TEXT)) < 0) return result;
    if ((result = owner->get_parameter(call, &n, password.text, ESES_TEXT)) < 0) return result;
    if ((result = owner->get_parameter(call, &n, ccc.text, ESES_TEXT)) < 0) return result;
  }
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  for (char* text : {user.text, password.text, cik.text, ccc.text, key.text}) eses_trim(text);
  bool answered = false;
  result = eses_check(owner, call, &qvxedgar::validate_cik, "CIK", cik.text, static_cast<int>(0x87000001u),
                      &answered);
  if (!answered && mode != 2)
    result = eses_check(owner, call, &qvxedgar::validate_password, "Password", password.text,
                        static_cast<int>(0x87000002u), &answered);
  if (!answered)
    result = eses_check(owner, call, &qvxedgar::validate_ccc, "CCC", ccc.text, static_cast<int>(0x87000003u),
                        &answered);
  if (answered) return result;
  const size_t length = std::strlen(cik.text);
  if (length != 0 && length < 10) {
    char padded[ESES_TEXT] = {};
    std::snprintf(padded, sizeof padded, "%0*d%s", static_cast<int>(10 - length), 0, cik.text);
    std::memcpy(cik.text, padded, sizeof padded);
    eses_wipe(padded);
  }
  {
    auto_mutex hold(&edgar_prefs::preferences_lock());
    qvxedgar_pref_s& s = edgar_prefs::preferences();
    if (mode == 2) {
      eses_store(s.en_username, user.text);
      eses_store(s.en_password, password.text);
      eses_store(s.en_totp, key.text);
      eses_store(s.agent_cik, cik.text);
      eses_store(s.agent_ccc, ccc.text);
    } else if (mode == 1) {
      eses_store(s.agent_cik, cik.text);
      eses_store(s.agent_ccc, ccc.text);
      eses_store(s.agent_transitional_password, password.text);
    } else {
      eses_store(s.cik, cik.text);
      eses_store(s.ccc, ccc.text);
      eses_store(s.password, password.text);
    }
  }
  return owner->set_return_code_value(call, 0);
}

// EDGARSetUserCredentials: a token or user name longer than its setting
// is refused with ERROR_OVERFLOW and nothing is stored (a cut token would
// fail later without a reason).
int sk_set_user_credentials(script* owner, sp_call_s* call) {
  eses_secret<ESES_TEXT> user, password;
  eses_secret<ESES_KEY> key;
  int n = 0, result = 0;
  if ((result = owner->get_parameter(call, &n, user.text, ESES_TEXT)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, password.text, ESES_TEXT)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, key.text, ESES_KEY)) < 0) return result;
  std::unique_ptr<char[]> token(new char[ESES_TOKEN]());
  struct token_wipe {
    char* text;
    ~token_wipe() { eses_wipe(text); }
  } wipe_token{token.get()};
  if ((result = owner->get_optional_parameter(call, &n, token.get(), ESES_TOKEN)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  for (char* text : {user.text, password.text, key.text, token.get()}) eses_trim(text);
  {
    auto_mutex hold(&edgar_prefs::preferences_lock());
    qvxedgar_pref_s& s = edgar_prefs::preferences();
    if (std::strlen(token.get()) >= sizeof s.user_token || std::strlen(user.text) >= sizeof s.token_user) {
      owner->set_last_error(ERROR_OVERFLOW);
      return owner->set_return_code_value(call, ERROR_OVERFLOW);
    }
    eses_store(s.en_username, user.text);
    eses_store(s.token_user, user.text);
    eses_store(s.en_password, password.text);
    eses_store(s.en_totp, key.text);
    eses_store(s.user_token, token.get());
  }
  return owner->set_return_code_value(call, 0);
}

int sk_submit_delay_prompt(script* owner, sp_call_s* call) {
  auto request = std::make_unique<qvxedgar_submit_s>();
  std::memset(request.get(), 0, sizeof *request);
  char cik[32] = {}, form[32] = {};
  int n = 0, result = 0;
  if ((result = owner->get_parameter(call, &n, cik, sizeof cik)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, form, sizeof form)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  eses_store(request->primary_cik, cik);
  eses_store(request->form_type, form);
  result = sec_man::submit_file_delay_prompt(request.get());
  if (result < 0) {
    owner->set_last_error(result);
    return owner->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
  }
  char at[128] = {};
  date::date_to_string(request->scheduled_time, at, static_cast<int>(0x05010128u));
  if ((result = owner->set_return_cluster_pair(call, "LiveFlag", request->live ? "1" : "0", 0)) < 0) return result;
  return owner->set_return_cluster_pair(call, "FileAt", at, 0);
}

}  // namespace

namespace qvxedgar_shell {

void register_session_script_handlers() {
  qvxedgar_script::set_handler(ESES | 0x061u, &sk_session_http_handle);
  qvxedgar_script::set_handler(ESES | 0x062u, &sk_session_properties);
  qvxedgar_script::set_handler(ESES | 0x063u, &sk_session_open);
  qvxedgar_script::set_handler(ESES | 0x102u, &sk_get_mailbox_folder);
  qvxedgar_script::set_handler(ESES | 0x121u, &sk_get_login_cik);
  qvxedgar_script::set_handler(ESES | 0x122u, &sk_has_credentials);
  qvxedgar_script::set_handler(ESES | 0x123u, &sk_set_credentials);
  qvxedgar_script::set_handler(ESES | 0x124u, &sk_set_user_credentials);
  qvxedgar_script::set_handler(ESES | 0x125u, &sk_submit_delay_prompt);
  qvxedgar_script::set_object_releaser(qvxedgar_script::ES_OBJECT, &eses_release_object);
}

}  // namespace qvxedgar_shell
