// The EDGAR script group's session, credential and schedule functions
// through a script host with the start-up's handlers: a session opened on
// the stand-in filing site with the stored credentials and its handles, a
// refused log-in, the credentials stored by mode and refused by their
// checks, the reduced start-up without a session manager, and the filing
// schedule chosen in its dialog offscreen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/strings/tests/system_time.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/script/tests/script_host.h"
#include "Modules/EDGAR/access/edgar_message.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/tests/sec_man_fixtures.h"
#include "Modules/EDGAR/shell/edgar_script.h"
#include "Modules/EDGAR/shell/module_control.h"
#include "Platform/time_zone.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

// The script names are read once, by the first script the process runs.
const int edgar_session_group_registered = qvxedgar_script::script_register();

template <size_t N>
void eses_test_set(char (&field)[N], const char* text) {
  std::snprintf(field, N, "%s", text);
}

// The credential settings emptied.
void eses_test_clear_credentials() {
  qvxedgar_pref_s& s = edgar_prefs::preferences();
  for (char* field : {s.cik, s.ccc, s.password, s.agent_cik, s.agent_ccc, s.agent_transitional_password})
    std::memset(field, 0, 32);
  std::memset(s.en_username, 0, sizeof s.en_username);
  std::memset(s.en_password, 0, sizeof s.en_password);
  std::memset(s.en_totp, 0, sizeof s.en_totp);
  std::memset(s.user_token, 0, sizeof s.user_token);
  std::memset(s.token_user, 0, sizeof s.token_user);
}

std::string eses_test_run(const std::string& body) {
  return script_testing::run_script("int main() {\n" + body + "\nreturn 0;\n}\n");
}

class edgar_script_session_test : public sec_login_site_test {
 protected:
  void SetUp() override {
    sec_login_site_test::SetUp();
    qvxedgar_shell::register_script_handlers();
    eses_test_clear_credentials();
  }
  void TearDown() override {
    eses_test_clear_credentials();
    sec_login_site_test::TearDown();
  }
};

// The site's refusal: its status text is the last error message.
TEST_F(edgar_script_session_test, RefusedLogInGivesTheSessionsText) {
  const size_t logins_before = logins_sent();
  secman_filing_site->set_scenario("{\"site_mode\": \"invalid-login\"}");
  const std::string out = eses_test_run(
      "handle h;\n"
      "h = EDGARSessionOpenSession(ES_CONNECT_MAIN, \"0000123456\", \"wrong\", \"  Nightly  \");\n"
      "ConsolePrint(\"%d %08X '%s'\\n\", h != 0, GetLastError(), GetLastErrorMessage());\n");
  EXPECT_EQ(out, "0 82000000 'Login information is invalid'\n");
  EXPECT_EQ(out.find("wrong"), std::string::npos) << out;  // no secret in the message
  EXPECT_EQ(logins_sent(), logins_before + 1);
}

TEST_F(edgar_script_session_test, SessionWithTheStoredCredentials) {
  eses_test_set(edgar_prefs::preferences().cik, "0000123456");
  eses_test_set(edgar_prefs::preferences().password, "pw#1");
  const size_t logins_before = logins_sent();
  const std::string opened = eses_test_run(
      "handle h, k;\n"
      "string p[];\n"
      "h = EDGARSessionOpenSession();\n"
      "ConsolePrint(\"open %08X %d\\n\", GetLastError(), h != 0);\n"
      "p = EDGARSessionGetProperties(h);\n"
      "ConsolePrint(\"%s '%s' %d '%s'\\n\", p[\"LoginCIK\"], p[\"TaskName\"], p[\"SessionID\"] != \"\", p[\"ErrorStatus\"]);\n"
      "k = EDGARSessionGetHTTPHandle(h);\n"
      "ConsolePrint(\"http %d %08X\\n\", k != 0, GetLastError());\n"
      "CloseHandle(k);\n"
      "k = EDGARSessionGetHTTPHandle(h);\n"
      "ConsolePrint(\"again %d\\n\", k != 0);\n"
      "CloseHandle(h);\n"
      "k = EDGARSessionGetHTTPHandle(h);\n"
      "ConsolePrint(\"released %d %08X\\n\", k != 0, GetLastError());\n"
      "SetLastError(0);\n"
      "p = EDGARSessionGetProperties(h);\n"
      "ConsolePrint(\"properties %08X\\n\", GetLastError());\n");
  EXPECT_EQ(opened,
            "open 00000000 1\n"
            "0000123456 'Cadrel Script' 1 ''\n"
            "http 1 00000000\n"
            "again 1\n"
            "released 0 85000006\n"
            "properties 85000006\n");
  EXPECT_EQ(logins_sent(), logins_before + 1);
  // A script that ends holding its session gives it back too.
  EXPECT_EQ(eses_test_run("handle h;\nh = EDGARSessionOpenSession();\nConsolePrint(\"%d\\n\", h != 0);\n"), "1\n");
  // The session is free for a task on another thread (the session's lock
  // is its holder's own, so this thread would get it in any case).
  int borrowed = -1;
  std::thread other([&] {
    secman_con_s record = legacy_record("0000123456", "pw#1");
    borrowed = sec_man::login(&record);
    if (borrowed == 0) sec_man::release(&record);
  });
  other.join();
  EXPECT_EQ(borrowed, 0);
}


// Each handle kind answers only for itself: a session handle given to a
// message function and a message handle given to a session function are
// unknown handles, and neither object is touched.
TEST_F(edgar_script_session_test, HandlesOfTheOtherKindAreUnknown) {
  qvxedgar_shell::register_response_script_handlers();
  ASSERT_EQ(edgar_message::load_error_table(EDGAR_MESSAGE_TABLE), 0);
  eses_test_set(edgar_prefs::preferences().cik, "0000123456");
  eses_test_set(edgar_prefs::preferences().password, "pw#1");
  const std::string out = eses_test_run(
      "handle h, m, k;\n"
      "string p[];\n"
      "h = EDGARSessionOpenSession();\n"
      "m = EDGARResponseLoadFile(\"" + std::string(EDGAR_NOTICE_DATA) + "/test_accepted.txt\");\n"
      "ConsolePrint(\"made %d %d\\n\", h != 0, m != 0);\n"
      "ConsolePrint(\"session as message %08X\\n\", EDGARResponseGetAcceptedCode(h));\n"
      "SetLastError(0);\n"
      "p = EDGARSessionGetProperties(m);\n"
      "ConsolePrint(\"message as session %08X\\n\", GetLastError());\n"
      "SetLastError(0);\n"
      "k = EDGARSessionGetHTTPHandle(m);\n"
      "ConsolePrint(\"http %d %08X\\n\", k != 0, GetLastError());\n"
      "p = EDGARSessionGetProperties(h);\n"
      "ConsolePrint(\"both live %s %d\\n\", p[\"LoginCIK\"], EDGARResponseGetAcceptedCode(m));\n");
  EXPECT_EQ(out,
            "made 1 1\n"
            "session as message 85000006\n"
            "message as session 85000006\n"
            "http 0 85000006\n"
            "both live 0000123456 2\n");
}

// A session record that never logged in (no session identifier) is freed
// without a request to the site; a second release of the entry does nothing.
TEST_F(edgar_script_session_test, ReleasingARecordWithoutASessionSendsNothing) {
  qvxedgar_shell::register_session_script_handlers();
  script owner;
  auto* record = new secman_con_s{};
  std::snprintf(record->LoginCIK, sizeof record->LoginCIK, "0000123456");
  ASSERT_EQ(owner.register_object(record, qvxedgar_script::ES_OBJECT, 0, 0), 0);
  const int index = owner.find_object_index(record);
  ASSERT_GE(index, 0);
  sl_dll_session_s session{};
  session.owner = &owner;
  const size_t before = secman_filing_site->requests().size();
  EXPECT_EQ(qvxedgar_script::script_object_release(&session, index), 0);
  EXPECT_EQ(owner.handles.table.at(index)->object, nullptr);
  EXPECT_EQ(qvxedgar_script::script_object_release(&session, index), 0);
  EXPECT_EQ(secman_filing_site->requests().size(), before);
}

// A sign-in session with the credentials given to the call: the one-time
// code made from the key, which never leaves the program.
class edgar_script_sign_in_test : public edgar_script_session_test {
 protected:
  void SetUp() override {
    edgar_script_session_test::SetUp();
    std::snprintf(saved_en_site, sizeof saved_en_site, "%s", sec_man::en_sec_site);
    std::snprintf(saved_sign_in, sizeof saved_sign_in, "%s", sec_man::login_gov_site);
    std::snprintf(sec_man::en_sec_site, sizeof sec_man::en_sec_site, "%s",
                  secman_filing_site->site_end_point("filing").c_str());
    std::snprintf(sec_man::login_gov_site, sizeof sec_man::login_gov_site, "%s",
                  secman_filing_site->site_end_point("sign-in").c_str());
    // 2026-03-02 15:04:05 UTC, the moment both sides compute the code for.
    at_utc(date_testing::system_time(2026, 3, 2, 15, 4, 5));
    secman_filing_site->set_scenario("{\"totp_time\": 1772463845, \"site_mode\": \"\"}");
    http::end_session();
  }
  void TearDown() override {
    std::snprintf(sec_man::en_sec_site, sizeof sec_man::en_sec_site, "%s", saved_en_site);
    std::snprintf(sec_man::login_gov_site, sizeof sec_man::login_gov_site, "%s", saved_sign_in);
    edgar_script_session_test::TearDown();
  }
  char saved_en_site[128] = {};
  char saved_sign_in[128] = {};
};

TEST_F(edgar_script_sign_in_test, SuppliedCredentialsOfTheSignInKinds) {
  const size_t before = secman_filing_site->requests().size();
  const std::string out = eses_test_run(
      "handle h;\n"
      "string p[];\n"
      "h = EDGARSessionOpenSession(ES_CONNECT_EDGAR_NEXT_BETA, \"filer@example.com\", \"next#1\",\n"
      "                            \"JBSWY3DPEHPK3PXP\", \"0000123456\", \" Quarterly \");\n"
      "ConsolePrint(\"%d %08X '%s'\\n\", h != 0, GetLastError(), GetLastErrorMessage());\n"
      "p = EDGARSessionGetProperties(h);\n"
      "ConsolePrint(\"%s '%s'\\n\", p[\"LoginCIK\"], p[\"TaskName\"]);\n");
  EXPECT_EQ(out, "1 00000000 ''\n0000123456 'Quarterly'\n");
  std::string sent;
  const auto lines = secman_filing_site->requests();
  for (size_t i = before; i < lines.size(); ++i) sent += lines[i] + "\n";
  EXPECT_NE(sent.find("/login/two_factor/authenticator"), std::string::npos) << sent;
  EXPECT_NE(sent.find("user[email]=filer%40example.com"), std::string::npos) << sent;
  EXPECT_EQ(sent.find("JBSWY3DPEHPK3PXP"), std::string::npos);
  // The settings keep their own (empty) credentials.
  EXPECT_STREQ(edgar_prefs::preferences().en_username, "");
}

TEST_F(edgar_script_session_test, CredentialsByModeAndTheirChecks) {
  std::string out = eses_test_run(
      "ConsolePrint(\"%08X\\n\", EDGARSetCredentials(\"1234\", \"Abcdef12#xyz\", \"A1b2#c3d\"));\n"
      "ConsolePrint(\"%s %d\\n\", EDGARGetLoginCIK(), EDGARHasCredentials());\n");
  EXPECT_EQ(out, "00000000\n0000001234 1\n");
  EXPECT_STREQ(edgar_prefs::preferences().cik, "0000001234");
  EXPECT_STREQ(edgar_prefs::preferences().ccc, "A1b2#c3d");
  EXPECT_STREQ(edgar_prefs::preferences().password, "Abcdef12#xyz");

  // A bad CCC, then a bad password: the failing field's code, nothing stored.
  out = eses_test_run(
      "int r;\n"
      "r = EDGARSetCredentials(\"77\", \"Abcdef12#xyz\", \"abc\");\n"
      "ConsolePrint(\"%08X %08X '%s'\\n\", r, GetLastError(), GetLastErrorMessage());\n"
      "ConsolePrint(\"%08X\\n\", EDGARSetCredentials(\"77\", \"short\", \"A1b2#c3d\"));\n"
      "ConsolePrint(\"%s\\n\", EDGARGetLoginCIK());\n");
  EXPECT_EQ(out.substr(0, 18), "87000003 84000000 ") << out;
  EXPECT_NE(out.find("\"CCC\" is invalid"), std::string::npos) << out;
  EXPECT_NE(out.find("87000002\n0000001234\n"), std::string::npos) << out;
  EXPECT_STREQ(edgar_prefs::preferences().ccc, "A1b2#c3d");

  // Mode 2: the one-time-code key is not needed for HasCredentials.
  sec_man::set_en_beta_mode(2);
  out = eses_test_run(
      "ConsolePrint(\"%d\\n\", EDGARHasCredentials());\n"
      "ConsolePrint(\"%08X\\n\", EDGARSetCredentials(\" filer@example.com \", \"next#1\", \"5678\", \"A1b2#c3d\"));\n"
      "ConsolePrint(\"%s %d\\n\", EDGARGetLoginCIK(), EDGARHasCredentials());\n");
  EXPECT_EQ(out, "0\n00000000\n0000005678 1\n");
  EXPECT_STREQ(edgar_prefs::preferences().en_username, "filer@example.com");
  EXPECT_STREQ(edgar_prefs::preferences().en_totp, "");
  sec_man::set_en_beta_mode(0);
}

TEST_F(edgar_script_session_test, UserCredentialsAndTheirLimits) {
  std::string out = eses_test_run(
      "ConsolePrint(\"%08X\\n\", EDGARSetUserCredentials(\"filer@example.com\", \"next#1\", \"KEY\", \" tok.en \"));\n");
  EXPECT_EQ(out, "00000000\n");
  EXPECT_STREQ(edgar_prefs::preferences().user_token, "tok.en");
  EXPECT_STREQ(edgar_prefs::preferences().token_user, "filer@example.com");
  EXPECT_STREQ(edgar_prefs::preferences().en_totp, "KEY");
  // A token longer than its setting is refused and nothing changes.
  out = eses_test_run(
      "string t;\n"
      "t = PadString(\"\", 5000, \"x\");\n"
      "ConsolePrint(\"%08X %08X\\n\", EDGARSetUserCredentials(\"other@example.com\", \"p\", \"\", t), GetLastError());\n");
  EXPECT_EQ(out, "83000000 83000000\n");
  EXPECT_STREQ(edgar_prefs::preferences().user_token, "tok.en");
  EXPECT_STREQ(edgar_prefs::preferences().en_username, "filer@example.com");
}

// Without a session manager (the reduced start-up).
class edgar_script_reduced_test : public sec_man_sessions_test {
 protected:
  void SetUp() override {
    sec_man_sessions_test::SetUp();
    qvxedgar_shell::register_script_handlers();
    eses_test_clear_credentials();
  }
  void TearDown() override {
    eses_test_clear_credentials();
    sec_man_sessions_test::TearDown();
  }
};

TEST_F(edgar_script_reduced_test, LoginCikAndSessionsWithoutAManager) {
  ASSERT_FALSE(sec_man::exists());
  eses_test_set(edgar_prefs::preferences().cik, "0000000042");
  eses_test_set(edgar_prefs::preferences().agent_cik, "0000000099");
  eses_test_set(edgar_prefs::preferences().mailbox_path, "/srv/mail");
  const std::string out = eses_test_run(
      "handle h;\n"
      "ConsolePrint(\"%s %s\\n\", EDGARGetLoginCIK(), EDGARGetMailboxFolder());\n"
      "h = EDGARSessionOpenSession();\n"
      "ConsolePrint(\"%d %08X '%s'\\n\", h != 0, GetLastError(), GetLastErrorMessage());\n");
  EXPECT_EQ(out, "0000000042 /srv/mail\n0 C8000000 'EDGAR system access is not started'\n");
  eses_test_set(edgar_prefs::preferences().mailbox_path, "");
}

// Wednesday 10 March 2027, 12:00 UTC.
void eses_test_clock(SYSTEMTIME* utc) { *utc = {2027, 3, 3, 10, 12, 0, 0, 0}; }

TEST_F(edgar_script_reduced_test, DelayPromptOffscreen) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  ASSERT_EQ(platform::set_system_time_zone("America/New_York"), 0u);
  sec_man::qss_set_clock_function(eses_test_clock);
  sec_man::qss_set_flags_function([] { return 0u; });
  std::string out;
  // TEST filing on 11 March at 10:00 AM Eastern (15:00 UTC).
  int result = modal_steps::run("Schedule Filing",
                                {[](HWND w) {
                                  win::SendMessageA(win::GetDlgItem(w, 302), win::BM_SETCHECK, win::BST_CHECKED, 0);
                                  SYSTEMTIME date = {2027, 3, 0, 11, 0, 0, 0, 0};
                                  win::SendMessageA(win::GetDlgItem(w, 401), win::DTM_SETSYSTEMTIME, win::GDT_VALID,
                                                    reinterpret_cast<LPARAM>(&date));
                                  win::SetWindowTextA(win::GetDlgItem(w, 402), "10:00 AM");
                                  win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
                                }},
                                [&] {
                                  out = eses_test_run(
                                      "string c[];\n"
                                      "c = EDGARSubmitDelayPrompt(\"0001234567\", \"10-K\");\n"
                                      "ConsolePrint(\"%08X %s '%s'\\n\", GetLastError(), c[\"LiveFlag\"], c[\"FileAt\"]);\n");
                                  return 0;
                                });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(out.substr(0, 11), "00000000 0 ") << out;
  EXPECT_NE(out.find("2027"), std::string::npos) << out;
  EXPECT_NE(out.find("15:00"), std::string::npos) << out;
  // LIVE on the same day and time, confirmed in the LIVE warning once its
  // countdown is ended by a click.
  result = modal_steps::run(
      {{"Schedule Filing",
        [](HWND w) {
          win::SendMessageA(win::GetDlgItem(w, 301), win::BM_SETCHECK, win::BST_CHECKED, 0);
          SYSTEMTIME date = {2027, 3, 0, 11, 0, 0, 0, 0};
          win::SendMessageA(win::GetDlgItem(w, 401), win::DTM_SETSYSTEMTIME, win::GDT_VALID,
                            reinterpret_cast<LPARAM>(&date));
          win::SetWindowTextA(win::GetDlgItem(w, 402), "10:00 AM");
          win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
        }},
       {"Schedule LIVE Filing",
        [](HWND w) {
          HWND yes = win::GetDlgItem(w, win::IDOK);
          win::RECT box{};
          win::GetWindowRect(yes, &box);
          win::POINT middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
          win::ScreenToClient(w, &middle);
          win::SendMessageA(w, win::WM_LBUTTONDOWN, 0, win::MAKELPARAM(middle.x, middle.y));
          win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
        }}},
      [&] {
        out = eses_test_run(
            "string c[];\n"
            "c = EDGARSubmitDelayPrompt(\"0001234567\", \"8-K\");\n"
            "ConsolePrint(\"%08X %s '%s'\\n\", GetLastError(), c[\"LiveFlag\"], c[\"FileAt\"]);\n");
        return 0;
      });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(out.substr(0, 11), "00000000 1 ") << out;
  EXPECT_NE(out.find("15:00"), std::string::npos) << out;
  // Cancelled: 0x82000000 and an empty cluster.
  result = modal_steps::run("Schedule Filing", {[](HWND w) { win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0); }},
                            [&] {
                              out = eses_test_run(
                                  "string c[];\n"
                                  "c = EDGARSubmitDelayPrompt(\"0001234567\", \"10-K\");\n"
                                  "ConsolePrint(\"%08X %d\\n\", GetLastError(), ArrayGetAxisDepth(c));\n");
                              return 0;
                            });
  EXPECT_EQ(out, "82000000 0\n");
  sec_man::qss_set_flags_function(nullptr);
  platform::set_system_time_zone(nullptr);
  platform::ui_set_quiet(false);
}

}  // namespace
