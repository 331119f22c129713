// What the settings hold for the mode: the login credentials, the EDGAR
// Next API tokens and their expirations, and the filer's CIK and CCC (see
// sec_man.h).
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/date.h"
#include "FrameWork/Support/strings/date_parse.h"
#include "FrameWork/Support/strings/date_zone.h"
#include <string>

#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_api.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Platform/win/message.h"

namespace sec_man {

namespace {

// Used as a printf format by missing_setting and is_cik_setup, so it must keep exactly one %s,
// which takes the setting's name.
const char TEXT_6246[] = "A valid %s is required for this function.";
const char HINT_6246[] = "This value can be set on the EDGAR tab of the Application Preferences.";

// A null pointer and an empty string both count as not set. Blanks count as set.
bool filled(const char* text) { return text && text[0]; }

// An ISO expiration as UTC 100-ns ticks; false when unreadable.
bool expiration_ticks(const char* text, int64_t* ticks) {
  SYSTEMTIME st{};
  WORD zone = 0;
  if (date::iso_string_to_date_time(text, &st, &zone) < 0) return false;
  // The zone offset is applied before the conversion to ticks, so that the result is UTC and can
  // be compared directly with utc_now_ticks. Without this step a token would seem to expire hours
  // early or late.
  date::adjust_time_by_iso_zone(&st, zone);
  FILETIME ft;
  if (date::systemtime_to_filetime(&st, &ft) < 0) return false;
  *ticks = static_cast<int64_t>(date::file_time_to_qword(ft));
  return true;
}

// The end of a delegation check: the Filestore markers go with the client.
int delegation_done(sec_api& api, int answer) {
  // The mode is copied under the preferences lock and the lock is released before the client does
  // its cleaning, so other readers of the settings do not wait for it.
  bool filestore = false;
  {
    std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
    filestore = edgar_prefs::preferences().api_rate_limit_mode == API_RATE_FILESTORE;
  }
  if (filestore) api.crl_clean_filestore();
  return answer;
}

int64_t utc_now_ticks() {
  FILETIME ft;
  date::wapi_get_system_time_as_file_time(&ft);
  return static_cast<int64_t>(date::file_time_to_qword(ft));
}

}  // namespace

// Which fields count depends on the mode. Mode 2 needs user name, password and agent CIK, mode 1
// needs agent CIK and transitional password, and the default needs the plain CIK and password. The
// CCC that goes with the chosen CIK is added when ccc_needed is not zero.
int has_credentials(int ccc_needed) {
  std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
  const qvxedgar_pref_s& p = edgar_prefs::preferences();
  switch (get_en_beta_mode()) {
    case 2:
      return filled(p.en_username) && filled(p.en_password) && filled(p.agent_cik) &&
             (!ccc_needed || filled(p.agent_ccc));
    case 1:
      return filled(p.agent_cik) && filled(p.agent_transitional_password) && (!ccc_needed || filled(p.agent_ccc));
    default:
      return filled(p.cik) && filled(p.password) && (!ccc_needed || filled(p.ccc));
  }
}

// Tests only that the tokens are present; whether they have run out is for is_api_expired. In mode
// 0 the answer is 0 even when tokens are stored.
int has_api_tokens(int user_needed) {
  if (get_en_beta_mode() == 0) return 0;
  std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
  const qvxedgar_pref_s& p = edgar_prefs::preferences();
  return filled(p.filer_token) && (!user_needed || filled(p.user_token));
}

// Answers 0 for tokens still valid, 1 for an expired one and if_unknown for whatever cannot be
// decided: mode 0, a token or date not set, a date that cannot be read. When given, out must hold
// 256 bytes; it gets the reason, or stays empty with the answer 0. Missing values are checked
// before dates, so an expired Filer Token with no User Token gives if_unknown when the user is
// needed.
int is_api_expired(int user_needed, char* out, int if_unknown) {
  char scratch[256];
  if (!out) out = scratch;
  out[0] = 0;
  auto say = [&](const char* text, int answer) {
    std::snprintf(out, 256, "%s", text);
    return answer;
  };
  if (get_en_beta_mode() == 0) return say("EDGAR Next not enabled.", if_unknown);
  std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
  const qvxedgar_pref_s& p = edgar_prefs::preferences();
  if (!filled(p.filer_token)) return say("No Filer Token.", if_unknown);
  if (user_needed && !filled(p.user_token)) return say("No User Token.", if_unknown);
  if (!filled(p.filer_token_expiration)) return say("No expiration date set for Filer Token.", if_unknown);
  if (user_needed && !filled(p.user_token_expiration)) return say("No expiration date set for User Token.", if_unknown);
  int64_t at = 0;
  if (!expiration_ticks(p.filer_token_expiration, &at)) return say("Filer Token expiration date is invalid.", if_unknown);
  const int64_t now = utc_now_ticks();
  // The moment of expiration itself counts as expired: with now equal to at, the answer is 1.
  if (now >= at) return say("Filer Token is expired.", 1);
  if (!user_needed) return 0;
  if (!expiration_ticks(p.user_token_expiration, &at)) return say("User Token expiration date is invalid.", if_unknown);
  if (now >= at) return say("User Token is expired.", 1);
  return 0;
}

namespace {

const char TEXT_6245[] = "|Q||Filing Agent preferences need to be set in order to continue. Set preferences now?";
const char TEXT_6247[] =
    "Either Login.gov credentials must be set or a valid %s is required for this function.";
const char HINT_6247[] = "These values can be set on the EDGAR Next tab of the Application Preferences.";
constexpr UINT FILE_SETTINGS_QUERY = 11366;
// Which setting a refusal names.
constexpr uint32_t MISSING_USER = 0x82000001u, MISSING_PASSWORD = 0x82000002u, MISSING_CIK = 0x82000003u,
                   MISSING_CCC = 0x82000004u, MISSING_FILER_TOKEN = 0x82000005u,
                   MISSING_USER_TOKEN = 0x82000006u;

// The Application Preferences opened through the frame window; without one
// (a console run) there is nothing to open and the settings stay as they are.
int open_preferences() {
  HWND frame = support::app()->hwFrame;
  if (!frame) return 0;
  // SendMessage returns only after the frame window has handled the command, so is_sec_setup reads
  // the settings again after that. It calls this without holding the preferences lock.
  win::SendMessageA(frame, win::WM_COMMAND, FILE_SETTINGS_QUERY, 0);
  return 0;
}

// quiet drops only the box; the code is returned either way.
int missing_setting(const char* name, uint32_t code, int quiet) {
  if (!quiet) {
    char text[256];
    std::snprintf(text, sizeof text, TEXT_6246, name);
    mb::ok(text, "I", nullptr, HINT_6246);
  }
  return result_code(code);
}

int missing_token(const char* name, uint32_t code, int quiet) {
  if (!quiet) {
    char text[256];
    std::snprintf(text, sizeof text, TEXT_6247, name);
    mb::ok(text, "I", nullptr, HINT_6247);
  }
  return result_code(code);
}

// An expired token: adjust the preferences now? Cancel stops the task.
int ask_about_token(const char* why) {
  // Yes and No both lead to 0, so the task goes on after No with the expired token still in place.
  // Any other answer gives ERROR_CANCEL.
  const int answer = qss_prompt(std::string("|Q||") + why + " Adjust preferences now?", 3);
  if (answer == mb::IDYES) return open_preferences();
  if (answer == mb::IDNO) return 0;
  return ERROR_CANCEL;
}

}  // namespace

// Returns 0 to go on, ERROR_CANCEL when the user stops, or a code for the first setting found
// missing. An API caller with both tokens is judged by their dates alone; every other caller is
// judged by the login credentials, with one chance to fill them in.
int is_sec_setup(int ccc_needed, int quiet, int api) {
  const int mode = get_en_beta_mode();
  if (api == 1 && mode != 0 && has_api_tokens(1)) {
    std::string filer_expiry, user_expiry;
    {
      // The dates are copied so that the lock is free again before ask_about_token shows its
      // question or opens the preferences.
      std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
      filer_expiry = edgar_prefs::preferences().filer_token_expiration;
      user_expiry = edgar_prefs::preferences().user_token_expiration;
    }
    int64_t filer_at = 0, user_at = 0;
    // A date that is missing or unreadable does not hold up the task; only a date known to have
    // passed raises a question. The Filer Token comes first, and once it has expired the user's
    // date is not looked at, so there is one question at most.
    if (filer_expiry.empty() || user_expiry.empty() || !expiration_ticks(filer_expiry.c_str(), &filer_at)) return 0;
    const int64_t now = utc_now_ticks();
    if (now >= filer_at) return ask_about_token("Filer Token is expired.");
    if (!expiration_ticks(user_expiry.c_str(), &user_at)) return 0;
    if (now >= user_at) return ask_about_token("User Token is expired.");
    return 0;
  }
  if (has_credentials(ccc_needed)) return 0;
  if (qss_prompt(TEXT_6245, 2) != mb::IDYES) return ERROR_CANCEL;
  const int opened = open_preferences();
  if (opened < 0) return opened;

  // The settings are read afresh here, since the user may have just changed them. Whatever is
  // still missing is now refused by name.
  std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
  const qvxedgar_pref_s& p = edgar_prefs::preferences();
  const bool ccc_missing = ccc_needed == 1 && !filled(p.agent_ccc);
  if (mode != 0 && api == 1) {
    // Either both tokens or a full login is enough. With a Filer Token but neither User Token nor
    // full login, the refusal names the User Token, even if the login lacks only its CCC.
    const bool tokens = filled(p.filer_token) && filled(p.user_token);
    const bool login = filled(p.en_username) && filled(p.en_password) && filled(p.agent_cik) && !ccc_missing;
    if (tokens || login) return 0;
    if (!filled(p.filer_token)) return missing_token("Filer Token", MISSING_FILER_TOKEN, quiet);
    return missing_token("User Token", MISSING_USER_TOKEN, quiet);
  }
  if (mode == 2) {
    if (!filled(p.en_username)) return missing_setting("Username", MISSING_USER, quiet);
    if (!filled(p.en_password)) return missing_setting("Password", MISSING_PASSWORD, quiet);
    if (!filled(p.agent_cik)) return missing_setting("CIK", MISSING_CIK, quiet);
    if (ccc_missing) return missing_setting("CCC", MISSING_CCC, quiet);
    return 0;
  }
  if (mode == 1) {
    if (!filled(p.agent_cik)) return missing_setting("CIK", MISSING_CIK, quiet);
    if (!filled(p.agent_transitional_password)) return missing_setting("EDGAR Password", MISSING_PASSWORD, quiet);
    if (ccc_missing) return missing_setting("CCC", MISSING_CCC, quiet);
    return 0;
  }
  // Mode 0 numbers its refusals from the CIK.
  if (!filled(p.cik)) return missing_setting("CIK", MISSING_USER, quiet);
  if (!filled(p.password)) return missing_setting("EDGAR Password", MISSING_PASSWORD, quiet);
  // In this mode the codes run 0x82000001 for the CIK, 0x82000002 for the password and 0x82000003
  // for the CCC. In modes 1 and 2, 0x82000003 stands for the CIK, so a caller must know the mode
  // to read the code.
  if (ccc_needed == 1 && !filled(p.ccc)) return missing_setting("CCC", MISSING_CIK, quiet);
  return 0;
}

int is_cik_setup(int quiet) {
  char cik[32] = {};
  get_filer_cik(cik);
  if (cik[0]) return 0;
  if (!quiet) {
    char text[256];
    std::snprintf(text, sizeof text, TEXT_6246, "CIK");
    mb::ok(text, "I", nullptr, HINT_6246);
  }
  // This is the value of MISSING_CIK whatever the mode, whereas is_sec_setup reports a missing CIK
  // in mode 0 as 0x82000001.
  return result_code(0x82000003u);
}

// out must hold 32 bytes; a longer CIK is cut to 31 characters. An unset CIK gives an empty string
// and still 0, which is why is_cik_setup tests the text.
int get_filer_cik(char* out) {
  std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
  const qvxedgar_pref_s& p = edgar_prefs::preferences();
  std::snprintf(out, 32, "%s", get_en_beta_mode() == 0 ? p.cik : p.agent_cik);
  return 0;
}

int get_filer_ccc(char* out) {
  std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
  const qvxedgar_pref_s& p = edgar_prefs::preferences();
  std::snprintf(out, 32, "%s", get_en_beta_mode() == 0 ? p.ccc : p.agent_ccc);
  return 0;
}

}  // namespace sec_man

namespace sec_man {

// Returns 0 to submit and ERROR_CANCEL to stop. A check that cannot be made is put to the user as
// a question and is not a refusal in itself. Nothing is asked in mode 0, without a CIK or with the
// check switched off.
int check_delegation(const char* cik) {
  if (!exists() || get_en_beta_mode() == 0 || !cik || !cik[0]) return 0;
  char description[64] = {};
  {
    std::lock_guard<mutex> hold(edgar_prefs::preferences_lock());
    if (edgar_prefs::preferences().check_delegations == 0) return 0;
    std::snprintf(description, sizeof description, "%s", edgar_prefs::preferences().token_user);
  }
  // has_api_tokens takes the preferences lock itself; the scope above has released it by now.
  if (!has_api_tokens(1))
    return qss_prompt("|QD||Delegations cannot be checked without API tokens. Submit anyway?", 2) == mb::IDYES
               ? 0
               : ERROR_CANCEL;
  sec_api api;
  api.set_default_options();
  // The outcome is read from the client's state and get_can_file. From here on each return goes
  // through delegation_done, so that the clean-up is not missed.
  api.run_cred_verify(cik);
  std::string question;
  if (api.get_state() == SEC_API_DONE) {
    // 1 lets the filing go on and 0 asks with the user and the CIK named. Any other value falls
    // through to the question about a wrong format.
    const int can_file = api.get_can_file();
    if (can_file == 1) return delegation_done(api, 0);
    if (can_file == 0) {
      char text[512];
      std::snprintf(text, sizeof text,
                    "|Q||User %s does not have permission to file for %s. Submit anyway?|Check permissions on the "
                    "EDGAR Filer Management website. User must be able to file for the Agent CIK and the Filer CIK.",
                    description, cik);
      return delegation_done(api, qss_prompt(text, 2) == mb::IDYES ? 0 : ERROR_CANCEL);
    }
    question = "The API response was not the correct format.";
  } else {
    char message[256] = {};
    api.get_error_message(message, sizeof message);
    question = message;
  }
  const std::string text = "|Q||Could not check delegations due to an error. " + question + " Submit anyway?";
  return delegation_done(api, qss_prompt(text, 2) == mb::IDYES ? 0 : ERROR_CANCEL);
}

}  // namespace sec_man
