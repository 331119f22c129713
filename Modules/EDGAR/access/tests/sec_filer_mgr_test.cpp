// The filer-management sign-in against the stand-in sites: the whole token
// flow with its request log, the failures of each step, the modes' answers
// to a missing or expired token, the question and the message, the sign-out
// sent once; and the readers of its addresses and pages.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/http.h"
#include "FrameWork/Support/strings/tests/system_time.h"
#include "FrameWork/Support/ui/message_box_dialog.h"
#include "Modules/EDGAR/access/sec_filer_mgr.h"
#include "Modules/EDGAR/access/tests/progress_recorder.h"
#include "Modules/EDGAR/access/tests/sec_man_fixtures.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"

namespace {

// Drives whole sign-ins of sec_filer_mgr against a local server and judges them by result, error
// text and the server's request log. SetUp points the API, filer-management and sign-in addresses
// at that server and fixes the clock; a test then describes unusual replies through scenario().
// The manager sends its sign-out when it is destroyed, so most tests keep it in an inner block and
// count getLogoutRequest after the block ends. The filer_mgr_pages tests need no server and call
// the address and page readers directly.
constexpr char FM_SECRET[] = "JBFHX9CSUMMI2IFV";
// 2026-03-02 15:04:05 UTC, the moment both sides compute the code for.
constexpr int64_t FM_MOMENT = 1772463845;

// Started by the first test that needs it and shared by the later ones, so its log grows from test
// to test.
edgar_stand_in* filer_mgr_site = nullptr;

std::vector<std::string> fm_boxes;
// Takes the place of the message box: it keeps the text and answers OK, so a test can tell what
// would have been shown.
int fm_box_runner(mb::mb_control_s* box) {
  fm_boxes.push_back(box->text);
  return mb::IDOK;
}

class sec_filer_mgr_test : public sec_man_sessions_test {
 protected:
  void SetUp() override {
    if (!filer_mgr_site) filer_mgr_site = new edgar_stand_in();
    ASSERT_TRUE(filer_mgr_site->ready()) << "the EDGAR stand-in did not start";
    sec_man_sessions_test::SetUp();
    write_settings("[EDGAR API Options]\r\nAPI URL=" + filer_mgr_site->end_point() +
                   "\r\n[EDGAR Hosts]\r\nFiler Management=" + filer_mgr_site->site_end_point("filer-mgmt") + "\r\n");
    std::snprintf(saved_sign_in, sizeof saved_sign_in, "%s", sec_man::login_gov_site);
    // The sign-in host is not taken from the ini text above but from this buffer, so it is
    // overwritten here and put back in TearDown.
    std::snprintf(sec_man::login_gov_site, sizeof sec_man::login_gov_site, "%s",
                  filer_mgr_site->site_end_point("sign-in").c_str());
    // The clock has to show the same moment as FM_MOMENT, which scenario() sends to the server;
    // otherwise the two sides would compute different one-time codes.
    at_utc(date_testing::system_time(2026, 3, 2, 15, 4, 5));
    http::end_session();
    fm_boxes.clear();
    scenario("");
    // Read last, so that nothing logged before the test body counts as this test's request.
    first_request = filer_mgr_site->requests().size();
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    std::snprintf(sec_man::login_gov_site, sizeof sec_man::login_gov_site, "%s", saved_sign_in);
    sec_man_sessions_test::TearDown();
  }
  // The scenario's words as JSON members ("" for none).
  static void scenario(const std::string& words) {
    // The moment goes along with each scenario, because the new text replaces the old one.
    // scenario("") sends just {"totp_time": 1772463845}; with words a comma comes between.
    filer_mgr_site->set_scenario("{\"totp_time\": " + std::to_string(FM_MOMENT) + (words.empty() ? "" : ", ") +
                                 words + "}");
  }
  static void sign_in_as_filer(sec_filer_mgr* mgr) { mgr->set_credentials("filer@example.com", "next#1", FM_SECRET); }
  // This test's requests, one log line each.
  std::vector<std::string> sent() const {
    const std::vector<std::string> all = filer_mgr_site->requests();
    return std::vector<std::string>(all.begin() + static_cast<long>(first_request), all.end());
  }
  size_t count_of(const std::string& needle) const {
    size_t n = 0;
    for (const std::string& line : sent())
      if (line.find(needle) != std::string::npos) ++n;
    return n;
  }
  // Gives the first matching line, or an empty text when there is none; value_after then finds no
  // key and returns an empty text too.
  std::string line_of(const std::string& needle) const {
    for (const std::string& line : sent())
      if (line.find(needle) != std::string::npos) return line;
    return "";
  }
  // The value after `key` in a log line, up to one of `ends`.
  static std::string value_after(const std::string& line, const std::string& key, const char* ends) {
    const size_t at = line.find(key);
    if (at == std::string::npos) return "";
    const size_t start = at + key.size();
    // Without an end character find_first_of returns npos, and npos - start still exceeds what is
    // left, so substr takes the rest of the line.
    return line.substr(start, line.find_first_of(ends, start) - start);
  }
  static std::string oathtool_code() {
    char command[256];
    // oathtool computes the code independently of the tested code: -b reads the secret as base32
    // and -N sets the moment. If the tool is not installed the output is empty, and the caller's
    // ASSERT says so.
    std::snprintf(command, sizeof command, "oathtool --totp -b -N @%lld %s 2>/dev/null",
                  static_cast<long long>(FM_MOMENT), FM_SECRET);
    FILE* pipe = popen(command, "r");
    if (!pipe) return "";
    char out[32] = {};
    if (!std::fgets(out, sizeof out, pipe)) out[0] = 0;
    pclose(pipe);
    std::string code = out;
    while (!code.empty() && (code.back() == '\n' || code.back() == '\r')) code.pop_back();
    return code;
  }

  char saved_sign_in[128] = {};
  size_t first_request = 0;
};

TEST_F(sec_filer_mgr_test, SignsInFetchesTheTokenAndSignsOutOnce) {
  char token[4096], expiry[256];
  ::testing::internal::CaptureStderr();
  {
    sec_filer_mgr mgr;
    sign_in_as_filer(&mgr);
    ASSERT_EQ(mgr.get_user_api_token(token, expiry, FILER_MGR_FETCH), 0) << mgr.get_error_text();
    EXPECT_EQ(count_of("getLogoutRequest"), 0u) << "the sign-out waits for the object's end";
  }
  // Read after the block, so that whatever the sign-out writes to stderr is included.
  const std::string said = ::testing::internal::GetCapturedStderr();
  // "eyJ" is how base64 renders an opening brace and quote, so a JSON web token starts with it.
  EXPECT_EQ(std::string(token).find("eyJ"), 0u) << token;
  EXPECT_STREQ(expiry, "2027-07-20T12:00:00Z");

  // The steps in their order, each on its own site.
  const char* const steps[] = {"\"api\", \"method\": \"GET\", \"path\": \"/login/getAuthRequest?redirectURI=https%3A%2F%2Flocalhost%3A",
                               "\"sign-in\", \"method\": \"GET\", \"path\": \"/openid_connect/authorize",
                               "\"sign-in\", \"method\": \"POST\", \"path\": \"/\"",
                               "\"sign-in\", \"method\": \"POST\", \"path\": \"/login/two_factor/authenticator\"",
                               "\"sign-in\", \"method\": \"GET\", \"path\": \"/endpoint?code=",
                               "\"filer-mgmt\", \"method\": \"GET\", \"path\": \"/login?code=",
                               "\"api\", \"method\": \"GET\", \"path\": \"/login/getToken?code=",
                               "\"api\", \"method\": \"POST\", \"path\": \"/filermanagement/api/authenticate\"",
                               "\"api\", \"method\": \"GET\", \"path\": \"/filermanagement/api/userApiToken\"",
                               "\"api\", \"method\": \"GET\", \"path\": \"/login/getLogoutRequest?id_token_hint=",
                               "\"sign-in\", \"method\": \"GET\", \"path\": \"/openid_connect/logout?",
                               "\"sign-in\", \"method\": \"POST\", \"path\": \"/openid_connect/logout\"",
                               "\"sign-in\", \"method\": \"GET\", \"path\": \"/endpoint?logout=done\""};
  const std::vector<std::string> lines = sent();
  // Equal sizes mean that no extra request was sent, and they keep steps[i] within its array in
  // the loop below.
  ASSERT_EQ(lines.size(), std::size(steps));
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_NE(lines[i].find(steps[i]), std::string::npos) << lines[i];

  // The one-time code is RFC 6238's for the secret and the moment.
  const std::string theirs = oathtool_code();
  ASSERT_FALSE(theirs.empty()) << "oathtool gave no code";
  EXPECT_EQ(value_after(line_of("two_factor"), "&code=", "\"&"), theirs);

  // The authenticate body is exactly the two members, without spaces.
  const std::string nonce = value_after(line_of("getToken"), "&nonce=", "&\"");
  const std::string id_token = value_after(line_of("getLogoutRequest"), "id_token_hint=", "&\"");
  ASSERT_FALSE(nonce.empty());
  ASSERT_FALSE(id_token.empty());
  // value_after stops before the closing brace, so the brace is added again. The backslashes are
  // in the expected text because the log holds the body as a JSON string with escaped quotes.
  EXPECT_EQ(value_after(line_of("authenticate"), "\"body\": \"", "}") + "}",
            "{\\\"id_token\\\":\\\"" + id_token + "\\\",\\\"nonce\\\":\\\"" + nonce + "\\\"}");
  EXPECT_NE(line_of("userApiToken").find("\"authorization\": [\"Bearer eyJ"), std::string::npos);
  // Neither the password nor the secret may appear on stderr.
  EXPECT_EQ(said.find("next#1"), std::string::npos);
  EXPECT_EQ(said.find(FM_SECRET), std::string::npos);
}

// A user still signed in at the service is sent straight back: no form is
// posted and the code comes from where the redirect ended.
TEST_F(sec_filer_mgr_test, StillSignedInTakesTheCodeFromTheRedirect) {
  // The server now redirects at once, so the password and the two-factor form must both be absent
  // from the log, while the token request and the single sign-out remain.
  scenario("\"fm_still_signed_in\": true");
  char token[4096];
  {
    sec_filer_mgr mgr;
    sign_in_as_filer(&mgr);
    ASSERT_EQ(mgr.get_user_api_token_int(token, nullptr, FILER_MGR_FETCH), 0) << mgr.get_error_text();
  }
  EXPECT_EQ(count_of("\"method\": \"POST\", \"path\": \"/\""), 0u);
  EXPECT_EQ(count_of("two_factor"), 0u);
  EXPECT_EQ(count_of("\"filer-mgmt\""), 1u);
  EXPECT_EQ(count_of("/login/getToken?code=c"), 1u);
  EXPECT_EQ(count_of("getLogoutRequest"), 1u);
}

TEST_F(sec_filer_mgr_test, FailuresOfTheSignInSteps) {
  struct step_case {
    const char* name;
    std::string words;
    int result;
    const char* text;
    bool reached_sign_in;  // any request went to the sign-in service
  };
  const int off = ERROR_REMOTE;
  // The nonce rows show that an empty value, an upper-case letter and a slash are all refused,
  // before the sign-in service is contacted. The foreign authorisation host is also turned down at
  // that point. Only the last row gets through the sign-in; its text is the API's own message.
  const step_case cases[] = {
      {"no nonce", "\"fm_nonce\": \"\"", off, "Failed to extract nonce.", false},
      {"uppercase nonce", "\"fm_nonce\": \"nAbc1\"", off, "Failed to extract nonce.", false},
      {"nonce with a slash", "\"fm_nonce\": \"n/1\"", off, "Failed to extract nonce.", false},
      {"authorisation elsewhere", "\"fm_auth_host\": \"elsewhere.example\"", off,
       "Sign-in address is not on a configured host.", false},
      {"no redirect link", "\"fm_link\": \"none\"", off, "Could not find login redirect link.", true},
      {"link to another host", "\"fm_link\": \"other-host\"", off, "Sign-in address is not on a configured host.",
       true},
      {"token request refused", "\"fm_status\": 400, \"fm_response\": \"Account locked\"",
       http::status_to_windows_error(400), "Account locked", true},
  };
  for (const step_case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each row, since the counts below are meant per row and not for the whole test.
    first_request = filer_mgr_site->requests().size();
    scenario(c.words);
    // Both outputs start as "stale" to prove that a failure empties them and leaves no old token
    // behind.
    char token[4096] = "stale", expiry[256] = "stale";
    {
      sec_filer_mgr mgr;
      sign_in_as_filer(&mgr);
      EXPECT_EQ(mgr.get_user_api_token(token, expiry, FILER_MGR_FETCH), c.result);
      EXPECT_STREQ(mgr.get_error_text(), c.text);
    }
    EXPECT_STREQ(token, "");
    EXPECT_STREQ(expiry, "");
    EXPECT_EQ(count_of("\"site\": \"sign-in\"") > 0, c.reached_sign_in);
    // A refused host must not be contacted at all, nor appear in any request that was sent.
    EXPECT_EQ(count_of("elsewhere.example"), 0u);
    // Only a complete sign-in is signed out.
    EXPECT_EQ(count_of("getLogoutRequest"), c.result == http::status_to_windows_error(400) ? 1u : 0u);
  }
  EXPECT_TRUE(fm_boxes.empty());
}

// Broken, huge, endless or misdirected replies end the sign-in with an
// error and a reason; nothing is signed out that was never signed in.
TEST_F(sec_filer_mgr_test, BadRepliesEndTheSignIn) {
  struct bad_case {
    const char* name;
    std::string words;
    int result;         // 0: any failure
    const char* text;   // null: any reason
  };
  const bad_case cases[] = {
      {"malformed JSON", R"("fm_auth_raw": "{\"authURI\": ")", 0, "The site's reply is not valid JSON."},
      {"no authURI", R"("fm_auth_raw": "{\"auth\": \"https://x/?nonce=a&state=b\"}")", ERROR_REMOTE,
       "The site's reply has no authURI."},
      {"a 50 MB welcome page", R"("fm_huge_authorize": true)", 0, nullptr},
      {"an endless redirect", R"("fm_endpoint_loop": true)", 0, nullptr},
      {"redirect ends on another host", R"("fm_endpoint_host": "127.0.0.1")", ERROR_REMOTE,
       "Sign-in address is not on a configured host."},
      {"still signed in, sent to another host", R"("fm_still_signed_in": true, "fm_endpoint_host": "127.0.0.1")",
       ERROR_REMOTE, "Sign-in address is not on a configured host."},
  };
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.name);
    first_request = filer_mgr_site->requests().size();
    scenario(c.words);
    char token[4096] = "stale";
    ::testing::internal::CaptureStderr();
    {
      sec_filer_mgr mgr;
      sign_in_as_filer(&mgr);
      const int result = mgr.get_user_api_token(token, nullptr, FILER_MGR_FETCH);
      if (c.result) {
        EXPECT_EQ(result, c.result);
      } else {
        EXPECT_LT(result, 0);
      }
      if (c.text) {
        EXPECT_STREQ(mgr.get_error_text(), c.text);
      } else {
        EXPECT_STRNE(mgr.get_error_text(), "");
      }
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_STREQ(token, "");
    // The flow must end before the token request, and without a finished sign-in there is nothing
    // to sign out.
    EXPECT_EQ(count_of("getToken"), 0u);
    EXPECT_EQ(count_of("getLogoutRequest"), 0u);
    EXPECT_EQ(said.find("next#1"), std::string::npos);
  }
}

TEST_F(sec_filer_mgr_test, ModesAnswerAMissingOrExpiredToken) {
  struct mode_case {
    const char* words;
    int mode;
    int result;
    size_t sign_ins;
    bool regenerated;
  };
  const int not_found = http::status_to_windows_error(404);
  // FILER_MGR_FETCH takes what the site has: a missing token is an error, an expired one is
  // returned with 0. FILER_MGR_MAKE_IF_NONE looks first and then signs in again to make a token,
  // hence two sign-ins. FILER_MGR_REGENERATE makes one straight away and needs a single sign-in.
  const mode_case cases[] = {
      {"\"fm_user_token\": \"missing\"", FILER_MGR_FETCH, not_found, 1, false},
      {"\"fm_user_token\": \"missing\"", FILER_MGR_MAKE_IF_NONE, 0, 2, true},
      {"\"fm_user_token\": \"expired\"", FILER_MGR_FETCH, 0, 1, false},
      {"\"fm_user_token\": \"expired\"", FILER_MGR_MAKE_IF_NONE, 0, 2, true},
      {"", FILER_MGR_REGENERATE, 0, 1, true},
  };
  for (const mode_case& c : cases) {
    SCOPED_TRACE(std::string(c.words) + " mode " + std::to_string(c.mode));
    first_request = filer_mgr_site->requests().size();
    scenario(c.words);
    char token[4096] = {};
    {
      sec_filer_mgr mgr;
      sign_in_as_filer(&mgr);
      EXPECT_EQ(mgr.get_user_api_token_int(token, nullptr, c.mode), c.result) << mgr.get_error_text();
      if (c.result == not_found) {
        EXPECT_STREQ(mgr.get_error_text(), "User API token not found");
      }
    }
    // getAuthRequest is the first request of a sign-in, so its count is the number of sign-ins.
    EXPECT_EQ(count_of("getAuthRequest"), c.sign_ins);
    EXPECT_EQ(count_of("regenerate=true"), c.regenerated ? 1u : 0u);
    EXPECT_EQ(count_of("getLogoutRequest"), 1u) << "the last sign-in only is signed out";
    if (c.result == 0) {
      EXPECT_EQ(std::string(token).find("eyJ"), 0u);
    }
  }
}

// Mode 0 asks 6270: No keeps the outputs empty, Yes signs in again and
// makes a new token.
TEST_F(sec_filer_mgr_test, InteractiveModeAsksBeforeMakingAToken) {
  // The 0 leaves a platform chosen from outside in force; otherwise Qt runs offscreen and needs no
  // display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const uint64_t saved_flags = support::app()->flags;
  // Cleared only while this test runs, so that the box is really opened; the saved flags return at
  // the end.
  support::app()->flags &= ~uint64_t{0x1 | 0x2 | 0x8 | 0x80 | 0x100 | 0x200};
  message_box_dialog::install();
  for (int answer : {mb::IDNO, mb::IDYES}) {
    SCOPED_TRACE(answer);
    first_request = filer_mgr_site->requests().size();
    scenario("\"fm_user_token\": \"missing\"");
    char token[4096] = "stale";
    std::string asked;
    int result = 0;
    {
      sec_filer_mgr mgr;
      sign_in_as_filer(&mgr);
      // run starts the call in its last function and, once a box titled with the application's
      // name opens, lets the step read the question and answer it.
      result = modal_steps::run(support::app()->app_name,
                                {[&](HWND box) {
                                  char shown[600] = "";
                                  win::GetDlgItemTextA(box, 201, shown, sizeof shown);
                                  asked = shown;
                                  // Posted and not sent, so the step returns first and the box
                                  // handles the click in its own message loop.
                                  win::PostMessageA(box, win::WM_COMMAND, win::MAKEWPARAM(answer, win::BN_CLICKED), 0);
                                }},
                                [&] { return mgr.get_user_api_token(token, nullptr, FILER_MGR_ASK); }, 20000);
    }
    // No is a valid answer and not a failure: the result is 0 for both, and only the empty token
    // tells them apart.
    EXPECT_EQ(result, 0);
    EXPECT_NE(asked.find("User API token was not found or expired. Generate a new one?"), std::string::npos) << asked;
    EXPECT_EQ(std::string(token).empty(), answer == mb::IDNO);
    EXPECT_EQ(count_of("regenerate=true"), answer == mb::IDYES ? 1u : 0u);
    EXPECT_EQ(count_of("getLogoutRequest"), 1u);
  }
  mb::set_dialog_runner(nullptr);
  support::app()->flags = saved_flags;
}

// Without a usable secret the code is asked for; a cancel ends the flow
// with ERROR_CANCEL before any token is asked for, and nothing is shown.
TEST_F(sec_filer_mgr_test, ACancelledCodePromptEndsTheFlow) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::ui_set_quiet(true);
  dialog_module::register_window_classes();
  mb::set_dialog_runner(fm_box_runner);
  char token[4096] = "stale";
  int result = 0;
  std::string why = "x";
  {
    sec_filer_mgr mgr;
    // The space and the exclamation mark are not in the base32 alphabet, so no code can be
    // computed and the prompt has to open.
    mgr.set_credentials("filer@example.com", "next#1", "not base32 !");
    // With quiet 0 a failure would reach fm_box_runner, so the empty fm_boxes below proves that a
    // cancel shows nothing.
    mgr.set_quiet(0);
    result = modal_steps::run({{"Enter the secure one-time code",
                                [](HWND dialog) { win::PostMessageA(dialog, win::WM_COMMAND, win::IDCANCEL, 0); }}},
                              [&] { return mgr.get_user_api_token(token, nullptr, FILER_MGR_FETCH); });
    // Copied inside the block because the manager, and with it the text, ends there. It starts as
    // "x" to show that a cancel leaves an empty reason.
    why = mgr.get_error_text();
  }
  platform::ui_set_quiet(false);
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_STREQ(token, "");
  EXPECT_EQ(why, "");
  EXPECT_TRUE(fm_boxes.empty());
  EXPECT_EQ(count_of("two_factor"), 0u);
  EXPECT_EQ(count_of("getToken"), 0u);
  // The cancel came before the sign-in was complete, so no sign-out may follow.
  EXPECT_EQ(count_of("getLogoutRequest"), 0u);
}

// Quiet 0 shows 6145 with the reason less one full stop; quiet 1 nothing.
TEST_F(sec_filer_mgr_test, QuietDecidesWhetherTheFailureIsShown) {
  mb::set_dialog_runner(fm_box_runner);
  scenario("\"fm_nonce\": \"\"");
  char token[4096];
  // The same failure runs twice, each time with a new manager: the result stays ERROR_REMOTE, and
  // only the box depends on the quiet setting.
  for (int quiet : {1, 0}) {
    fm_boxes.clear();
    sec_filer_mgr mgr;
    mgr.set_quiet(quiet);
    sign_in_as_filer(&mgr);
    EXPECT_EQ(mgr.get_user_api_token(token, nullptr, FILER_MGR_FETCH), ERROR_REMOTE);
    if (quiet) {
      EXPECT_TRUE(fm_boxes.empty());
    } else {
      ASSERT_EQ(fm_boxes.size(), 1u);
      EXPECT_EQ(fm_boxes[0], "Task \"Get API Token\" could not access site localhost. Failed to extract nonce.");
    }
  }
}

// A progress window is made with the flow's caption and told each step; it
// never opens a window here.
class filer_mgr_progress : public progress_recorder {
 public:
  // Records the caption and returns 0 without calling the base, which is how no window gets
  // opened.
  int create(const char* caption, int, const char*, HINSTANCE) override {
    captions.push_back(caption);
    return 0;
  }
  int update(int percentage) override {
    percentages.push_back(percentage);
    return 0;
  }
  std::vector<std::string> captions;
  std::vector<int> percentages;
};

TEST_F(sec_filer_mgr_test, ReportsToTheProgressWindow) {
  // Declared outside the block because it has to outlive the manager, which holds its address and
  // still signs out in its destructor.
  filer_mgr_progress window;
  char token[4096];
  {
    sec_filer_mgr mgr;
    sign_in_as_filer(&mgr);
    mgr.set_progress(&window);
    ASSERT_EQ(mgr.get_user_api_token(token, nullptr, FILER_MGR_FETCH), 0) << mgr.get_error_text();
  }
  // One caption in all: the window is created once for the whole flow, not again for each step.
  EXPECT_EQ(window.captions, std::vector<std::string>{"Retrieving API Token..."});
  ASSERT_FALSE(window.messages.empty());
  EXPECT_EQ(window.messages[0], "Logging in...");
  ASSERT_FALSE(window.percentages.empty());
  EXPECT_EQ(window.percentages[0], 0);
}

// A sign-out that fails is not reported: the object ends quietly.
TEST_F(sec_filer_mgr_test, AFailedSignOutStaysQuiet) {
  mb::set_dialog_runner(fm_box_runner);
  // The sign-out page then has no form, so the flow can fetch the page but has nothing to post, as
  // the two counts below show.
  scenario("\"fm_logout_form\": \"none\"");
  char token[4096];
  {
    sec_filer_mgr mgr;
    // Quiet 0 would let a failure show a box; only so does the empty fm_boxes prove that the
    // sign-out keeps silent.
    mgr.set_quiet(0);
    sign_in_as_filer(&mgr);
    ASSERT_EQ(mgr.get_user_api_token(token, nullptr, FILER_MGR_FETCH), 0) << mgr.get_error_text();
  }
  EXPECT_EQ(count_of("\"method\": \"GET\", \"path\": \"/openid_connect/logout?"), 1u);
  EXPECT_EQ(count_of("\"method\": \"POST\", \"path\": \"/openid_connect/logout\""), 0u);
  EXPECT_TRUE(fm_boxes.empty());
}

TEST(filer_mgr_pages, ValuesOfAnAddress) {
  struct value_case {
    const char* address;
    const char* key;
    const char* value;  // null: refused
  };
  // The accepted values consist of lower-case letters, digits and the signs - _ and a full stop;
  // an empty value, a capital or an escape such as %2F is refused. The value is not decoded first.
  const value_case cases[] = {
      {"https://h/a?nonce=abc-1_2.z&state=s1", "nonce", "abc-1_2.z"},
      {"https://h/a?nonce=abc&state=s1", "state", "s1"},
      {"https://h/a?state=first&x=1&state=last", "state", "last"},  // the last one counts
      {"https://h/a?nonce=Abc&state=s", "nonce", nullptr},
      {"https://h/a?nonce=&state=s", "nonce", nullptr},
      {"https://h/a?state=s", "nonce", nullptr},
      {"nonce=abc", "nonce", nullptr},  // something must come before the key
      {"plainword", "nonce", nullptr},
      {"https://h/a?nonce=a%2Fb", "nonce", nullptr},
      {"https://h/login?code=c0de&state=s", "code", "c0de"},
  };
  for (const value_case& c : cases) {
    SCOPED_TRACE(c.address);
    // A refusal has to empty the buffer as well as return false.
    char out[256] = "x";
    EXPECT_EQ(filer_mgr_pages::extract_value(c.address, c.key, out), c.value != nullptr);
    EXPECT_STREQ(out, c.value ? c.value : "");
  }
  char out[256];
  // 300 characters do not fit the field of 256, and the value is refused as a whole, since a
  // shortened code would be a wrong one.
  const std::string long_value = "https://h/?code=" + std::string(300, 'a');
  EXPECT_FALSE(filer_mgr_pages::extract_value(long_value.c_str(), "code", out)) << "longer than its field";
}

TEST(filer_mgr_pages, FirstLinkAndAllowedHosts) {
  std::string link;
  // The href of the p element is passed over, and the first a element wins although a class
  // attribute stands before its href.
  EXPECT_TRUE(filer_mgr_pages::first_link("<p href=\"no\"><a class=\"b\" href=\"https://x/1\">a</a><a href=\"y\">", &link));
  EXPECT_EQ(link, "https://x/1");
  EXPECT_FALSE(filer_mgr_pages::first_link("<p>no links</p>", &link));
  EXPECT_FALSE(filer_mgr_pages::first_link("<a href=\"https://x/unended", &link));
  EXPECT_TRUE(filer_mgr_pages::first_link("<a href=\"" + std::string(600, 'l') + "\">", &link));
  // A long link is cut to 511 characters and still reported as found, unlike the values above.
  EXPECT_EQ(link.size(), 511u);

  const char* const hosts[] = {"sign.example", "fm.example:8443"};
  struct host_case {
    const char* address;
    const char* host;  // null: refused
    const char* rest;
  };
  // 443 is the default port of https, so sign.example:443 matches the entry without a port, yet
  // the host comes back with the port, in small letters. The rest always starts with a slash, even
  // when the address has no path: "?x=1#frag" becomes "/?x=1" and loses its fragment. A user part,
  // a backslash, plain http, an address without a scheme and a longer host name are all refused.
  const host_case cases[] = {
      {"https://sign.example/endpoint?code=1", "sign.example", "/endpoint?code=1"},
      {"HTTPS://SIGN.example:443?x=1#frag", "sign.example:443", "/?x=1"},
      {"https://fm.example:8443", "fm.example:8443", "/"},
      {"https://fm.example/login", nullptr, nullptr},  // the port is part of the host
      {"http://sign.example/endpoint", nullptr, nullptr},
      {"https://sign.example.evil/endpoint", nullptr, nullptr},
      {"https://user@sign.example/", nullptr, nullptr},
      {"https://sign.example\\@evil/", nullptr, nullptr},
      {"//sign.example/", nullptr, nullptr},
  };
  for (const host_case& c : cases) {
    SCOPED_TRACE(c.address);
    std::string host, rest;
    EXPECT_EQ(filer_mgr_pages::split_allowed_address(c.address, hosts, 2, &host, &rest), c.host != nullptr);
    if (c.host) {
      EXPECT_EQ(host, c.host);
      EXPECT_EQ(rest, c.rest);
    }
  }
}

TEST(filer_mgr_pages, SignOutForm) {
  // All four hidden fields the sign-out needs; leaving out the value of a single one must fail the
  // whole reading.
  const std::string inputs =
      "<input type=\"hidden\" name=\"authenticity_token\" value=\"tok\">"
      "<input name=\"client_id\" value=\"urn:x\"><input name=\"post_logout_redirect_uri\" value=\"https://fm\">"
      "<input name=\"state\" value=\"st\">";
  struct form_case {
    const char* name;
    std::string page;
    bool found;
  };
  // The action has to match as a whole, so "/openid_connect/logout/x" does not count. Fields are
  // taken only from inside the matching form: the state "wrong" of the search form is ignored, and
  // inputs after the closing tag are not found.
  const form_case cases[] = {
      {"the form", "<html><body><form action=\"/openid_connect/logout\" method=\"post\">" + inputs +
                       "<button>Out</button></form></body></html>",
       true},
      {"another form first",
       "<form action=\"/search\"><input name=\"state\" value=\"wrong\"></form><form action=\"/openid_connect/logout\">" +
           inputs + "</form>",
       true},
      {"only another form", "<form action=\"/openid_connect/logout/x\">" + inputs + "</form>", false},
      {"inputs after the form's end", "<form action=\"/openid_connect/logout\"></form>" + inputs, false},
      {"an input without a value",
       "<form action=\"/openid_connect/logout\"><input name=\"authenticity_token\" value=\"tok\">"
       "<input name=\"client_id\" value=\"c\"><input name=\"post_logout_redirect_uri\" value=\"r\">"
       "<input name=\"state\"></form>",
       false},
      {"no page", "", false},
  };
  for (const form_case& c : cases) {
    SCOPED_TRACE(c.name);
    char token[512], client[512], redirect[512], state[512];
    EXPECT_EQ(filer_mgr_pages::logout_get_params(c.page.c_str(), token, client, redirect, state),
              c.found ? 0 : ERROR_SYNTAX);
    // The four texts are compared only when the form was found; after ERROR_SYNTAX this test
    // expects nothing of them.
    if (c.found) {
      EXPECT_STREQ(token, "tok");
      EXPECT_STREQ(client, "urn:x");
      EXPECT_STREQ(redirect, "https://fm");
      EXPECT_STREQ(state, "st");
    }
  }
}

}  // namespace
