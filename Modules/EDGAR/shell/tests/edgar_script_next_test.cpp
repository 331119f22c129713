// The EDGARNext script functions through a script host with the full table,
// against the stand-in EDGAR Next API and filer-management sites: the mode
// and set-up answers, token expiry with zones, the gates that send nothing,
// submissions by name and by handle, the filer view with its value kinds,
// raw calls, the two token tests and the token download with its one-time
// code checked against oathtool.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/script/tests/script_host.h"
#include "FrameWork/Support/strings/tests/system_time.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/tests/sec_man_fixtures.h"
#include "Modules/EDGAR/shell/edgar_script.h"
#include "Modules/EDGAR/shell/module_control.h"

namespace {

constexpr char NEXT_TEST_SECRET[] = "JBSWY3DPEHPK3PXP";
// 2026-03-02 15:04:05 UTC, the moment both sides compute the one-time code for.
constexpr int64_t NEXT_TEST_MOMENT = 1772463845;

edgar_stand_in* next_site = nullptr;

// An ISO 8601 time `minutes` from now, written in the zone `zone_minutes`
// east of UTC.
std::string next_expiry(int minutes, int zone_minutes) {
  using namespace std::chrono;
  const auto at = floor<seconds>(system_clock::now()) + std::chrono::minutes(minutes + zone_minutes);
  const auto day = floor<days>(at);
  const year_month_day date{day};
  const hh_mm_ss<seconds> time{at - day};
  char text[64];
  const int zone = zone_minutes < 0 ? -zone_minutes : zone_minutes;
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d%c%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), zone_minutes < 0 ? '-' : '+', zone / 60, zone % 60);
  return text;
}

class edgar_script_next_test : public sec_man_sessions_test {
 protected:
  static void SetUpTestSuite() {
    qvxedgar_script::script_register();
    qvxedgar_shell::register_next_script_handlers();
  }
  void SetUp() override {
    if (!next_site) next_site = new edgar_stand_in();
    ASSERT_TRUE(next_site->ready()) << "the EDGAR stand-in did not start";
    next_site->trust();
    sec_man_sessions_test::SetUp();
    write_settings("[EDGAR API Options]\r\nAPI URL=" + next_site->end_point() +
                   "\r\n[EDGAR Hosts]\r\nFiler Management=" + next_site->site_end_point("filer-mgmt") + "\r\n");
    saved = prefs();
    ASSERT_EQ(sec_man::create(), 0);
    sec_man::set_en_beta_mode(2);
    set(prefs().filer_token, next_site->token("filer"));
    set(prefs().user_token, next_site->token("user"));
    set(prefs().agent_cik, "0000123456");
    set(prefs().filer_token_expiration, next_expiry(60 * 24, 0));
    set(prefs().user_token_expiration, next_expiry(60 * 24, 0));
    set(prefs().api_cache_path, (folder / "cache").string());
    prefs().api_cache_override = -1;
    prefs().api_rate_limit_mode = API_RATE_NONE;
    next_site->set_scenario("{}");
    first_request = next_site->requests().size();
  }
  void TearDown() override {
    prefs() = saved;
    sec_man_sessions_test::TearDown();
  }
  static qvxedgar_pref_s& prefs() { return edgar_prefs::preferences(); }
  template <size_t N>
  static void set(char (&field)[N], const std::string& text) {
    std::snprintf(field, N, "%s", text.c_str());
  }
  static std::string run(const std::string& body) {
    return script_testing::run_script("int main() {\nhandle h;\nstring s, l[];\nint r, e;\n" + body +
                                      "\nreturn 0;\n}\n");
  }
  // This test's requests, one log line each.
  std::vector<std::string> sent() const {
    const std::vector<std::string> all = next_site->requests();
    return std::vector<std::string>(all.begin() + static_cast<long>(first_request), all.end());
  }

  qvxedgar_pref_s saved{};
  size_t first_request = 0;
  char saved_sign_in[128] = {};
};

TEST_F(edgar_script_next_test, ModeAndSetUp) {
  const std::string body =
      "ConsolePrint(\"%d %d %d %d\", EDGARNextIsBetaEnabled(), EDGARNextIsAPISetup(), EDGARNextIsAPISetup(0),"
      " EDGARNextIsAPISetup(1));\n";
  EXPECT_EQ(run(body), "1 1 1 1");
  prefs().user_token[0] = 0;
  EXPECT_EQ(run(body), "1 0 1 0");
  sec_man::set_en_beta_mode(0);
  EXPECT_EQ(run(body), "0 0 0 0");
  // Without a session manager the mode is 0.
  sec_man::shutdown();
  EXPECT_EQ(run(body), "0 0 0 0");
  EXPECT_EQ(run("ConsolePrint(\"%d %d\", EDGARNextIsSystemBeta(), EDGARNextIsSystemTransitional());\n"),
            std::to_string(sec_man::is_edgar_next_system_beta()) + " " +
                std::to_string(sec_man::is_edgar_next_system_transitional()));
}

TEST_F(edgar_script_next_test, ExpiryAndItsReasons) {
  const std::string body =
      "r = EDGARNextIsAPIExpired(0);\ne = GetLastError();\ns = GetLastErrorMessage();\n"
      "ConsolePrint(\"%d '%s' %d|\", r, s, e);\n"
      "r = EDGARNextIsAPIExpired();\ne = GetLastError();\ns = GetLastErrorMessage();\n"
      "ConsolePrint(\"%d '%s' %d\", r, s, e);\n";
  EXPECT_EQ(run(body), "0 '' 0|0 '' 0");
  prefs().user_token[0] = 0;
  EXPECT_EQ(run(body), "0 '' 0|1 'No User Token.' 0");
  set(prefs().user_token, next_site->token("user"));
  // One minute past, written in a zone five hours west: expired.
  set(prefs().filer_token_expiration, next_expiry(-1, -300));
  EXPECT_EQ(run(body), "1 'Filer Token is expired.' 0|1 'Filer Token is expired.' 0");
  // One minute ahead in a zone five hours east: still valid.
  set(prefs().filer_token_expiration, next_expiry(1, 300));
  EXPECT_EQ(run(body), "0 '' 0|0 '' 0");
  set(prefs().user_token_expiration, "tomorrow");
  EXPECT_EQ(run(body), "0 '' 0|1 'User Token expiration date is invalid.' 0");
  prefs().filer_token_expiration[0] = 0;
  EXPECT_EQ(run(body), "1 'No expiration date set for Filer Token.' 0|1 'No expiration date set for Filer Token.' 0");
  sec_man::set_en_beta_mode(0);
  EXPECT_EQ(run(body), "1 'EDGAR Next not enabled.' 0|1 'EDGAR Next not enabled.' 0");
}

TEST_F(edgar_script_next_test, GatesAnswerWithoutARequest) {
  sec_man::set_en_beta_mode(0);
  const std::string out = run(
      "s = EDGARNextMakeAPICall(\"/status\");\ne = GetLastError();\nConsolePrint(\"%s %08X\\n\", s, e);\n"
      "s = EDGARNextTestFilerToken(\"a.b.c\");\ne = GetLastError();\nConsolePrint(\"%s %08X\\n\", s, e);\n"
      "s = EDGARNextTestUserToken(\"a.b.c\");\ne = GetLastError();\nConsolePrint(\"%s %08X\\n\", s, e);\n"
      "s = EDGARNextAPISubmit(\"/nonexistent\");\ne = GetLastError();\nConsolePrint(\"%s %08X\\n\", s, e);\n"
      "l = EDGARNextAPIViewFiler(\"0000123456\");\ne = GetLastError();\ns = GetLastErrorMessage();\n"
      "ConsolePrint(\"%d %08X %s\\n\", ArrayGetAxisDepth(l), e, s);\n");
  const std::string submit_gate = sec_man::is_edgar_next_system_beta() == 1 ? "EDGAR Next Beta not enabled."
                                                                            : "EDGAR Next API is not setup.";
  const std::string view_gate = sec_man::is_edgar_next_system_beta() == 1 ? "EDGAR Next is not enabled."
                                                                          : "EDGAR Next API is not setup.";
  EXPECT_EQ(out,
            "EDGAR Next Beta not enabled. C8000000\n"
            "EDGAR Next Beta not enabled. C8000000\n"
            "EDGAR Next Beta not enabled. C8000000\n" +
                submit_gate + " C8000000\n0 C8000000 " + view_gate + "\n");
  // Set up, but without the user token a call that needs it is refused.
  sec_man::set_en_beta_mode(2);
  prefs().user_token[0] = 0;
  EXPECT_EQ(run("s = EDGARNextMakeAPICall(\"/status\", \"GET\", 1);\ne = GetLastError();\n"
                "ConsolePrint(\"%s %08X\", s, e);\n"),
            "EDGAR Next API is not setup. C8000000");
  EXPECT_TRUE(sent().empty());
}

TEST_F(edgar_script_next_test, RawCalls) {
  const std::string out = run(
      "s = EDGARNextMakeAPICall(\"/status\");\ne = GetLastError();\nConsolePrint(\"%s %08X\\n\", s, e);\n"
      "s = EDGARNextMakeAPICall(\"/status\", \"POST\");\ne = GetLastError();\nConsolePrint(\"%s %08X\\n\", s, e);\n"
      "s = EDGARNextMakeAPICall(\"/nowhere\", \"GET\", 1, \"X-Stand-In-Extra: seen\\r\\n\");\ne = GetLastError();\n"
      "ConsolePrint(\"%s %08X\\n\", s, e);\n");
  EXPECT_EQ(out,
            "{\"status\": \"OPERATIONAL\", \"message\": \"EDGAR is open\"} 00000000\n"
            "Method not allowed for /status C4000000\n"
            "Not Found C4000000\n");
  const std::vector<std::string> lines = sent();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[2].find("\"extra\": \"seen\""), std::string::npos) << lines[2];
  // A path or method the client cannot hold is refused before sending.
  const std::string long_path(300, 'a');
  const std::string refused = run(
      "s = EDGARNextMakeAPICall(\"/" + long_path + "\");\ne = GetLastError();\nConsolePrint(\"%s %08X\\n\", s, e);\n"
      "s = EDGARNextMakeAPICall(\"/status\", \"" + std::string(40, 'G') +
      "\");\ne = GetLastError();\nConsolePrint(\"%s %08X\\n\", s, e);\n");
  EXPECT_EQ(refused, "API path is too long. 83000000\nHTTP Verb is too long. 83000000\n");
  EXPECT_EQ(sent().size(), 3u);
}

TEST_F(edgar_script_next_test, NoServiceReachable) {
  write_settings("[EDGAR API Options]\r\nAPI URL=127.0.0.1:1\r\n");
  const std::string out = run(
      "s = EDGARNextMakeAPICall(\"/status\");\ne = GetLastError();\nConsolePrint(\"%d %d|\", e != 0 && e != 0xC4000000,"
      " GetStringLength(s) > 0);\n"
      "l = EDGARNextAPIViewFiler(\"0000123456\");\ne = GetLastError();\nConsolePrint(\"%d %d|\", ArrayGetAxisDepth(l),"
      " e != 0 && e != 0xC4000000);\n"
      "s = EDGARNextTestFilerToken(\"" + next_site->token("filer") + "\");\ne = GetLastError();\n"
      "ConsolePrint(\"%d %d\", e != 0 && e != 0xC4000000, s != \"Valid\");\n");
  EXPECT_EQ(out, "1 1|0 1|1 1");
}

TEST_F(edgar_script_next_test, SubmissionsByNameAndByHandle) {
  const std::filesystem::path file = folder / "submission.xml";
  std::ofstream(file, std::ios::binary) << "<edgarSubmission/>";
  const std::string out = run(
      "s = EDGARNextAPISubmit(\"" + file.string() + "\", 1);\ne = GetLastError();\nConsolePrint(\"%08X %d\\n\", e,"
      " FindInString(s, \"TRK-\") >= 0);\n"
      "h = OpenFile(\"" + file.string() + "\");\n"
      "s = EDGARNextAPISubmit(h, 0, 1);\ne = GetLastError();\nConsolePrint(\"%08X %d\\n\", e,"
      " FindInString(s, \"TRK-\") >= 0);\n"
      "s = EDGARNextAPISubmit(\"" + (folder / "missing.xml").string() + "\");\ne = GetLastError();\n"
      "ConsolePrint(\"%08X %s\\n\", e, s);\n");
  // A file that is not there: its code, and the code's text as the result.
  EXPECT_EQ(out.substr(0, 43), "00000000 1\n00000000 1\n85400002 ERROR_FILE (") << out;
  EXPECT_NE(out.find(") 85400002 (2)\n"), std::string::npos) << out;
  const std::vector<std::string> lines = sent();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"path\": \"/submission/single/live\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"path\": \"/submission/bulk/test\""), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("\"body_length\": 18"), std::string::npos) << "the handle's file was rewound: " << lines[1];
  // A handle that is no script file.
  EXPECT_EQ(run("s = EDGARNextAPISubmit(h);\ne = GetLastError();\n"
                "ConsolePrint(\"%08X\", e);\n")
                .substr(0, 8),
            "85000006");
}

TEST_F(edgar_script_next_test, FilerViewAndItsValueKinds) {
  const std::string out = run(
      "l = EDGARNextAPIViewFiler(\"0000123456\");\ne = GetLastError();\n"
      "ConsolePrint(\"%08X %s|%s|%s|%d\\n\", e, l[\"cik\"], l[\"entityName\"], l[\"businessCity\"],"
      " FindInString(l[\"Raw JSON\"], \"filerInfo\") > 0);\n");
  EXPECT_EQ(out, "00000000 0000123456|Stand-In Filer Inc|Dover|1\n");
  next_site->set_scenario(
      "{\"raw\": \"{\\\"filerInfo\\\": [{\\\"active\\\": true, \\\"closed\\\": false, \\\"address\\\": {\\\"city\\\": "
      "\\\"X\\\"}, \\\"list\\\": [1], \\\"none\\\": null, \\\"count\\\": 12, \\\"rate\\\": 1.5}]}\"}");
  EXPECT_EQ(run("l = EDGARNextAPIViewFiler(\"0000123456\");\n"
                "ConsolePrint(\"%s|%s|%s|%s|'%s'|%s|%s\", l[\"active\"], l[\"closed\"], l[\"address\"], l[\"list\"],"
                " l[\"none\"], l[\"count\"], l[\"rate\"]);\n"),
            "true|false|object|array|''|12|1.500000");
  next_site->set_scenario("{\"raw\": \"{\\\"filers\\\": []}\"}");
  EXPECT_EQ(run("l = EDGARNextAPIViewFiler(\"0000123456\");\ne = GetLastError();\ns = GetLastErrorMessage();\n"
                "ConsolePrint(\"%d %08X %s\", ArrayGetAxisDepth(l), e, s);\n"),
            "0 84000000 Response missing filerInfo array.");
  next_site->set_scenario("{\"raw\": \"{\\\"filerInfo\\\": [\\\"text\\\"]}\"}");
  EXPECT_EQ(run("l = EDGARNextAPIViewFiler(\"0000123456\");\ne = GetLastError();\n"
                "ConsolePrint(\"%d %08X\", ArrayGetAxisDepth(l), e);\n"),
            "0 84000000");
  next_site->set_scenario("{\"status\": 404, \"message\": \"No such filer\"}");
  EXPECT_EQ(run("l = EDGARNextAPIViewFiler(\"0000123456\");\ne = GetLastError();\ns = GetLastErrorMessage();\n"
                "ConsolePrint(\"%d %08X %s\", ArrayGetAxisDepth(l), e, s);\n"),
            "0 C4000000 No such filer");
}

TEST_F(edgar_script_next_test, TokenTests) {
  const std::string filer = next_site->token("filer"), user = next_site->token("user");
  const std::string body = "s = EDGARNextTestFilerToken(\"" + filer + "\");\ne = GetLastError();\n"
                           "ConsolePrint(\"%s %08X\\n\", s, e);\n"
                           "s = EDGARNextTestUserToken(\"" + user + "\");\ne = GetLastError();\n"
                           "ConsolePrint(\"%s %08X\\n\", s, e);\n";
  EXPECT_EQ(run(body), "Valid 00000000\nValid 00000000\n");
  const std::vector<std::string> lines = sent();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"path\": \"/status\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("\"path\": \"/fm/0000123456\""), std::string::npos) << lines[1];
  next_site->set_scenario("{\"status\": 403, \"message\": \"Forbidden\"}");
  EXPECT_EQ(run(body),
            "Action was forbidden, Filer token is invalid. C4000000\n"
            "Action was forbidden, Filer or User token is invalid or User is not associated with the Filer. "
            "C4000000\n");
  next_site->set_scenario("{\"status\": 401, \"message\": \"Token revoked\"}");
  EXPECT_EQ(run(body), "Token revoked C4000000\nToken revoked C4000000\n");
}

TEST_F(edgar_script_next_test, TokenDownloadWithTheOneTimeCode) {
  std::snprintf(saved_sign_in, sizeof saved_sign_in, "%s", sec_man::login_gov_site);
  std::snprintf(sec_man::login_gov_site, sizeof sec_man::login_gov_site, "%s",
                next_site->site_end_point("sign-in").c_str());
  at_utc(date_testing::system_time(2026, 3, 2, 15, 4, 5));
  http::end_session();
  next_site->set_scenario("{\"totp_time\": " + std::to_string(NEXT_TEST_MOMENT) + "}");
  const std::string out = run(
      "l = EDGARNextDownloadUserAPIToken(\" filer@example.com \", \"next#1\", \"" + std::string(NEXT_TEST_SECRET) +
      "\");\ne = GetLastError();\n"
      "ConsolePrint(\"%08X %d %s\\n\", e, FindInString(l[\"Token\"], \"eyJ\") == 0, l[\"Expiration\"]);\n");
  EXPECT_EQ(out, "00000000 1 2027-07-20T12:00:00Z\n");
  // The one-time code is RFC 6238's for the secret and the moment.
  char command[256];
  std::snprintf(command, sizeof command, "oathtool --totp -b -N @%lld %s 2>/dev/null",
                static_cast<long long>(NEXT_TEST_MOMENT), NEXT_TEST_SECRET);
  std::string theirs;
  if (FILE* pipe = popen(command, "r")) {
    char code[32] = {};
    if (std::fgets(code, sizeof code, pipe)) theirs = code;
    pclose(pipe);
  }
  while (!theirs.empty() && (theirs.back() == '\n' || theirs.back() == '\r')) theirs.pop_back();
  std::string two_factor;
  for (const std::string& line : sent())
    if (line.find("two_factor") != std::string::npos) two_factor = line;
  if (theirs.empty()) {
    ADD_FAILURE() << "oathtool gave no code";
  } else {
    EXPECT_NE(two_factor.find("code=" + theirs), std::string::npos) << two_factor;
  }
  // A refused sign-in: an empty cluster, the manager's reason, no secret in it.
  next_site->set_scenario("{\"totp_time\": " + std::to_string(NEXT_TEST_MOMENT) + ", \"site_mode\": \"invalid-login\"}");
  const std::string refused = run(
      "l = EDGARNextDownloadUserAPIToken(\"filer@example.com\", \"wrong#pass\", \"" + std::string(NEXT_TEST_SECRET) +
      "\");\ne = GetLastError();\ns = GetLastErrorMessage();\n"
      "ConsolePrint(\"%d %08X '%s'\", ArrayGetAxisDepth(l), e, s);\n");
  EXPECT_EQ(refused, "0 82000000 'The username or password is incorrect'");
  EXPECT_EQ(refused.find("wrong#pass"), std::string::npos) << refused;
  EXPECT_EQ(refused.find(NEXT_TEST_SECRET), std::string::npos) << refused;
  std::snprintf(sec_man::login_gov_site, sizeof sec_man::login_gov_site, "%s", saved_sign_in);
}

TEST_F(edgar_script_next_test, ParameterErrorsGoToTheEngine) {
  const char* const calls[] = {"EDGARNextIsBetaEnabled(1)",        "EDGARNextIsAPIExpired(1, 2)",
                               "EDGARNextAPIViewFiler(\"000012345678\")", "EDGARNextTestFilerToken()",
                               "EDGARNextMakeAPICall(\"/status\", \"GET\", 0, \"\", \"\", 1)",
                               "EDGARNextDownloadUserAPIToken(\"a\", \"b\", \"c\", 1, 2)"};
  for (const char* call : calls) {
    SCOPED_TRACE(call);
    const auto result = script_testing::run_keeping_errors(std::string("int main() {\n") + call +
                                                           ";\nConsolePrint(\"went on\");\nreturn 0;\n}\n");
    EXPECT_NE(result.result, 0);
    EXPECT_EQ(result.printed.find("went on"), std::string::npos);
  }
  EXPECT_TRUE(sent().empty());
}

}  // namespace
