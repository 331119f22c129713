// The browser automation against the stand-in sites: the legacy login and
// its session number (cookie, page link, none), the main pages, the upload
// form's fields and the type selection page; the launch page's settings,
// file and enciphered fields, read back with python3-cryptography.
#include "Modules/EDGAR/access/browser_login.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "FrameWork/Objects/AFXViewer/ole_ie.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/files/tests/local_test_server.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/tests/sec_man_fixtures.h"
#include "Platform/http_transport.h"

namespace {

namespace fs = std::filesystem;

// Each box shown, as "string id:text", in order, so that a test checks number and wording
// together.
std::vector<std::string> browser_boxes;
int browser_answer = mb::IDYES;
// Takes the place of the real dialogs, so no test waits for a user. Boxes with button kind 2 get
// browser_answer, which a test may change to "no"; other boxes are simply acknowledged.
int browser_runner(mb::mb_control_s* box) {
  browser_boxes.push_back(std::to_string(box->string_id) + ":" + box->text);
  return box->button_kind == 2 ? browser_answer : mb::IDOK;
}

void browser_set(char* field, size_t size, const char* value) { std::snprintf(field, size, "%s", value); }
// The size comes from sizeof, so the field must be a real array; given a char pointer the macro
// would cut the value to the pointer's size.
#define BROWSER_SET(field, value) browser_set(field, sizeof field, value)

// The settings block as the test leaves it: saved and put back whole.
class browser_prefs_guard {
 public:
  // Copies the whole block to the heap. The destructor assigns it back in place, so pointers to
  // fields inside the settings stay valid across a restore.
  browser_prefs_guard() : saved(new qvxedgar_pref_s(edgar_prefs::preferences())) {}
  ~browser_prefs_guard() { edgar_prefs::preferences() = *saved; }

 private:
  std::unique_ptr<qvxedgar_pref_s> saved;
};

// Runs the login functions against the test sites. The base SetUp has to come first because the
// site's address is read right after it, and TearDown undoes things in the reverse order.
class BrowserLogin : public sec_login_site_test {
 protected:
  void SetUp() override {
    sec_login_site_test::SetUp();
    // The forms host is a global shared by the whole program, so its value is kept here for
    // TearDown to put back.
    std::snprintf(saved_forms, sizeof saved_forms, "%s", sec_man::sec_site_of);
    std::snprintf(sec_man::sec_site_of, sizeof sec_man::sec_site_of, "%s",
                  secman_filing_site->site_end_point("forms").c_str());
    qvxedgar_pref_s& p = edgar_prefs::preferences();
    BROWSER_SET(p.cik, "0000123456");
    BROWSER_SET(p.password, "pw#1");
    browser_boxes.clear();
    browser_answer = mb::IDYES;
    mb::set_dialog_runner(browser_runner);
    // Session cookies of earlier tests would answer for the site.
    platform::http_end_session();
    // The request log is shared by the tests and only grows; remembering its length lets
    // site_requests skip what earlier tests sent.
    first_request = secman_filing_site->requests().size();
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    std::snprintf(sec_man::sec_site_of, sizeof sec_man::sec_site_of, "%s", saved_forms);
    sec_login_site_test::TearDown();
  }
  // The bodies and paths the filing and forms sites were sent.
  std::vector<std::string> site_requests() const {
    std::vector<std::string> all = secman_filing_site->requests(), lines;
    // Requests to the API site are dropped, so the counts in the tests cover just the filing and
    // forms sites.
    for (size_t i = first_request; i < all.size(); ++i)
      if (all[i].find("\"site\": \"api\"") == std::string::npos) lines.push_back(all[i]);
    return lines;
  }
  // A member is built before SetUp runs and destroyed after TearDown, so the guard holds the
  // settings as they were before the fixture changed them.
  browser_prefs_guard prefs;
  size_t first_request = 0;
  char saved_forms[128] = {};
  ole_ie browser;
};

// The fourth argument picks the site, 0 for filing and 1 for forms; the fifth asks for the main
// page after the login. Here that makes two requests, the login post and the main page.
TEST_F(BrowserLogin, SessionNumberComesFromTheCookieAndTheMainPageOpens) {
  secman_filing_site->set_scenario("{\"site_mode\": \"browser-cookie\"}");
  // Filled beforehand to show that the login overwrites it.
  char session[64] = "stale";
  ASSERT_EQ(sec_man::ie_login(&browser, nullptr, session, 0, 1), 0);
  EXPECT_STREQ(session, "ABC123");
  EXPECT_TRUE(browser_boxes.empty());
  const std::vector<std::string> sent = site_requests();
  ASSERT_EQ(sent.size(), 2u);
  const std::string host = secman_filing_site->site_end_point("filing");
  // The client address in the login body carries the port the site was given, so the expected text
  // is built from it.
  const std::string port = host.substr(host.find(':') + 1);
  EXPECT_NE(sent[0].find("\"site\": \"filing\""), std::string::npos) << sent[0];
  // The values are percent-encoded: "#" in the password becomes %23, and the colon and slashes of
  // the client address become %3A and %2F.
  EXPECT_NE(sent[0].find("\"body\": \"CIK=0000123456&Password=pw%231&handler=login&clientURL=https%3A%2F%2Flocalhost%3A" +
                         port + "%2F\""),
            std::string::npos)
      << sent[0];
  EXPECT_NE(sent[1].find("handler=writepage&pageName=/Welcome/EDGARWelcome.htm"), std::string::npos) << sent[1];
}

// A refused CIK or CCC brings up one message, yet the call still returns 0 and delivers the
// session number. Callers cannot tell the refusal from the result alone.
TEST_F(BrowserLogin, InvalidCikCccIsShownButTheLoginGoesOn) {
  secman_filing_site->set_scenario("{\"site_mode\": \"browser-cikccc\"}");
  char session[64] = {};
  ASSERT_EQ(sec_man::ie_login(&browser, nullptr, session, 0, 0), 0);
  EXPECT_STREQ(session, "CCC777");  // the cookie before the page's link
  ASSERT_EQ(browser_boxes.size(), 1u);
  EXPECT_EQ(browser_boxes[0], "6145:Task \"Send to EDGAR Link Online\" could not access site " +
                                  secman_filing_site->site_end_point("filing") + ". Invalid CIK/CCC.");
  EXPECT_EQ(site_requests().size(), 1u);  // no main page asked for
}

// With no cookie, the session number is read from a link in the page and ends before the next "&".
// The login body gains the loginApp member, and the main page is the forms site's own.
TEST_F(BrowserLogin, FormsSiteLogsInWithItsOwnHostAndMainPage) {
  secman_filing_site->set_scenario("{\"site_mode\": \"browser-link\"}");
  char session[64] = {};
  ASSERT_EQ(sec_man::ie_login(&browser, nullptr, session, 1, 1), 0);
  EXPECT_STREQ(session, "LNK42");  // no cookie: the page's link, up to "&"
  const std::vector<std::string> sent = site_requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NE(sent[0].find("\"site\": \"forms\""), std::string::npos) << sent[0];
  EXPECT_NE(sent[0].find("&loginApp=onlineForms\""), std::string::npos) << sent[0];
  EXPECT_NE(sent[1].find("\"site\": \"forms\""), std::string::npos) << sent[1];
  EXPECT_NE(sent[1].find("pageName=/Shared/Online-main.html"), std::string::npos) << sent[1];
}

// Each failure shows exactly one box. A page that loads but gives no session, or says the system
// is unavailable, yields ERROR_CANCEL; a post that fails yields a negative code.
TEST_F(BrowserLogin, FailuresAreShownAndAnswered) {
  char session[64] = "stale";
  secman_filing_site->set_scenario("{\"site_mode\": \"browser-none\"}");
  EXPECT_EQ(sec_man::ie_login(&browser, nullptr, session, 0, 1), ERROR_CANCEL);
  // The old number is cleared on failure, so a caller cannot go on with a stale session.
  EXPECT_STREQ(session, "");
  ASSERT_EQ(browser_boxes.size(), 1u);
  EXPECT_EQ(browser_boxes[0], "6169:Unable to navigate Internet Explorer. Failed to obtain sesssion number.");

  browser_boxes.clear();
  secman_filing_site->set_scenario("{\"site_mode\": \"browser-unavailable\"}");
  EXPECT_EQ(sec_man::ie_login(&browser, nullptr, session, 1, 1), ERROR_CANCEL);
  ASSERT_EQ(browser_boxes.size(), 1u);
  EXPECT_EQ(browser_boxes[0], "6146:The EDGAR System is currently unavailable.");

  // Nothing listens at the site: the post itself fails.
  browser_boxes.clear();
  std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "127.0.0.1:1");
  EXPECT_LT(sec_man::ie_login(&browser, nullptr, session, 0, 0), 0);
  ASSERT_EQ(browser_boxes.size(), 1u);
  // Only the start is compared, since the rest of the message describes the connection error.
  EXPECT_EQ(browser_boxes[0].rfind("6169:Unable to navigate Internet Explorer. ", 0), 0u) << browser_boxes[0];

  EXPECT_EQ(sec_man::ie_login(nullptr, nullptr, session, 0, 0), ERROR_MEMORY);
  EXPECT_EQ(sec_man::ie_read_elo_form(nullptr, nullptr, nullptr), ERROR_MEMORY);
  EXPECT_EQ(sec_man::ie_wait_for_forms(nullptr), ERROR_MEMORY);
}

// The first %s becomes the site and the second the CIK from the settings. The %d arrives at the
// site unchanged, so the link is not treated as a full printf format.
TEST_F(BrowserLogin, SessionedLinkFillsTheSiteAndTheCik) {
  ASSERT_EQ(browser.open(), 0);
  ASSERT_EQ(sec_man::ie_sessioned_link(&browser, nullptr, "%sbrowser/types?cik=%s&x=%d"), 0);
  const std::vector<std::string> sent = site_requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find("\"path\": \"/browser/types?cik=0000123456&x=%d\""), std::string::npos) << sent[0];
  // The page reached is the type selection page, which is what a result of 1 means.
  EXPECT_EQ(sec_man::ie_wait_for_forms(&browser), 1);
}

// Reading the upload form returns 1 only when both the action and the view state are found. With
// the view state missing the result is 0 but the action is still filled in, so callers must look
// at the result. What is not found comes back as an empty string, not as the earlier content.
TEST_F(BrowserLogin, UploadFormAndTypeSelectionPagesAreRead) {
  struct {
    const char* path;
    int elo_result;
    const char* action;
    const char* view_state;
    int forms_result;
  } cases[] = {
      {"browser/upload", 1, "/elo/upload.jsf;jsessionid=77", "-123:456", 0},
      {"browser/upload-no-state", 0, "/elo/upload.jsf", "", 0},
      {"browser/upload-no-action", 0, "", "", 0},
      {"browser/types", 0, "", "", 1},
      {"browser/types-lower", 0, "", "", 0},  // the title's case counts
  };
  ASSERT_EQ(browser.open(), 0);
  for (const auto& c : cases) {
    ASSERT_EQ(sec_man::ie_sessioned_link(&browser, nullptr, (std::string("%s") + c.path).c_str()), 0) << c.path;
    char action[512] = "stale", view_state[256] = "stale";
    EXPECT_EQ(sec_man::ie_read_elo_form(&browser, action, view_state), c.elo_result) << c.path;
    EXPECT_STREQ(action, c.action) << c.path;
    EXPECT_STREQ(view_state, c.view_state) << c.path;
    EXPECT_EQ(sec_man::ie_wait_for_forms(&browser), c.forms_result) << c.path;
  }
  EXPECT_TRUE(browser_boxes.empty());
}

// The page never finishes loading, so the wait itself has to end the call, with its own message
// number 6170 and ERROR_CANCEL.
TEST_F(BrowserLogin, ABrowserBusyForTenSecondsTimesOut) {
  ASSERT_EQ(browser.open(), 0);
  EXPECT_EQ(sec_man::ie_sessioned_link(&browser, nullptr, "%sbrowser/stalled"), ERROR_CANCEL);
  ASSERT_EQ(browser_boxes.size(), 1u);
  EXPECT_EQ(browser_boxes[0], "6170:Unable to navigate Internet Explorer. Operation timed out.");
}

// A progress window whose Cancel the user presses at the third step.
class cancelled_at_third_step : public progress {
 public:
  // The first two calls return 0 and the third returns ERROR_CANCEL; the count stays readable for
  // the test afterwards.
  int update(int) override { return ++steps >= 3 ? ERROR_CANCEL : 0; }
  int steps = 0;
};

TEST_F(BrowserLogin, CancellingTheProgressWindowEndsTheWaitAtOnce) {
  ASSERT_EQ(browser.open(), 0);
  cancelled_at_third_step window;
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(sec_man::ie_sessioned_link(&browser, &window, "%sbrowser/stalled"), ERROR_CANCEL);
  // Exactly three: the window is asked once per wait and not again after it has cancelled.
  EXPECT_EQ(window.steps, 3);
  // Three waits of 100 ms, not the ten seconds of the time-out, and no time-out message.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(3));
  EXPECT_TRUE(browser_boxes.empty());
}

// ---- The launch page ----

class AutoLogin : public sec_login_test {
 protected:
  // Puts a script named xdg-open at the front of PATH, so opening the launch page runs the script
  // instead of a real browser. The settings get different values for each kind of account, so a
  // page shows which of them were picked.
  void SetUp() override {
    sec_login_test::SetUp();
    page_folder = fs::temp_directory_path() / ("cadrel-auto-login-" + std::to_string(::getpid()));
    fs::remove_all(page_folder);
    fs::create_directories(page_folder / "bin");
    // The stub browser keeps the page and the modes of the file and its
    // page_folder, since the script deletes the page after its wait.
    test_files::write_file(page_folder / "bin" / "xdg-open",
                           "#!/bin/sh\ncp \"$1\" \"" + (page_folder / "opened.htm").string() + "\"\n" +
                               "stat -c %a \"$1\" \"$(dirname \"$1\")\" > \"" + (page_folder / "modes").string() +
                               "\"\necho \"$1\" > \"" + (page_folder / "name").string() + "\"\n");
    // Without the execute permission the search through PATH would pass over the script.
    fs::permissions(page_folder / "bin" / "xdg-open", fs::perms::owner_all);
    // Copied into a string at once, because the setenv below may invalidate the pointer getenv
    // returned.
    saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The old PATH stays behind the new folder, since the script itself needs cp, stat and
    // dirname.
    setenv("PATH", ((page_folder / "bin").string() + ":" + saved_path).c_str(), 1);
    browser_boxes.clear();
    browser_answer = mb::IDYES;
    mb::set_dialog_runner(browser_runner);
    qvxedgar_pref_s& p = edgar_prefs::preferences();
    BROWSER_SET(p.cik, "0000123456");
    BROWSER_SET(p.ccc, "ab#12cd@");
    BROWSER_SET(p.password, "legacy-pw");
    BROWSER_SET(p.en_username, "filer@example.com");
    BROWSER_SET(p.en_password, "next-pw");
    BROWSER_SET(p.en_totp, "GEZDGNBVGY3TQOJQ");
    BROWSER_SET(p.agent_cik, "0000999999");
    BROWSER_SET(p.agent_ccc, "agent#1c");
    BROWSER_SET(p.agent_transitional_password, "bridge-pw");
  }
  void TearDown() override {
    mb::set_dialog_runner(nullptr);
    setenv("PATH", saved_path.c_str(), 1);
    fs::remove_all(page_folder);
    sec_login_test::TearDown();
  }
  // The page's enciphered fields as the page's own rule deciphers them.
  std::string open_page(const char* action) const {
    // Runs a Python script over the saved copy of the page and returns the text it wrote. The
    // action is passed along, so each page is read with the one it was made for.
    const fs::path out = page_folder / "fields";
    const std::string line = "/usr/bin/python3 '" +
                             local_test_server::script_path("launch_page_open.py", "Modules/EDGAR/access/tests") +
                             "' '" + (page_folder / "opened.htm").string() + "' " + action + " '" + out.string() + "'";
    EXPECT_EQ(std::system(line.c_str()), 0) << line;
    return test_files::read_file(out);
  }
  static std::string field(const std::string& page, const std::string& before) {
    const size_t at = page.find(before);
    if (at == std::string::npos) return "<none>";
    const size_t start = at + before.size();
    return page.substr(start, page.find('"', start) - start);
  }
  browser_prefs_guard prefs;
  fs::path page_folder;
  std::string saved_path;
};

// Each case blanks one or two settings and names the one that must be reported. Where two are
// blank the order of checking shows: the password is named before the CCC, and in mode 2 the
// password before the agent CIK. Mode 0 uses the filer's own values, mode 1 the agent's
// transitional password and CCC, mode 2 the user name and password with the agent's CIK and CCC.
TEST_F(AutoLogin, MissingSettingsAreNamedAfterThePreferences) {
  struct {
    int mode;
    int id;
    std::vector<char*> emptied;
    const char* label;
    uint32_t code;
  } cases[] = {
      {0, sec_man::HELP_SEC_LOGIN_STATUS, {edgar_prefs::preferences().ccc}, "CCC", 0x82000003u},
      {0, sec_man::HELP_SEC_LOGIN_EDGAR, {edgar_prefs::preferences().cik}, "CIK", 0x82000001u},
      {0, sec_man::HELP_SEC_LOGIN_STATUS,
       {edgar_prefs::preferences().ccc, edgar_prefs::preferences().password}, "EDGAR Password", 0x82000002u},
      {1, sec_man::HELP_SEC_LOGIN_ONLINEFORMS, {edgar_prefs::preferences().agent_transitional_password},
       "EDGAR Password", 0x82000002u},
      {1, sec_man::HELP_SEC_LOGIN_STATUS, {edgar_prefs::preferences().agent_ccc}, "CCC", 0x82000004u},
      {2, sec_man::HELP_SEC_LOGIN_EDGAR, {edgar_prefs::preferences().en_username}, "Username", 0x82000001u},
      {2, sec_man::HELP_SEC_LOGIN_EDGAR,
       {edgar_prefs::preferences().en_password, edgar_prefs::preferences().agent_cik}, "Password", 0x82000002u},
      {2, sec_man::HELP_SEC_LOGIN_STATUS, {edgar_prefs::preferences().agent_ccc}, "CCC", 0x82000004u},
  };
  for (const auto& c : cases) {
    // Restores the settings at the end of every round, so a field blanked for one case is filled
    // again for the next.
    const browser_prefs_guard undo;
    for (char* field : c.emptied) field[0] = 0;
    sec_man::set_en_beta_mode(c.mode);
    browser_boxes.clear();
    EXPECT_EQ(sec_man::ie_auto_login(c.id), result_code(c.code)) << c.mode << " " << c.label;
    // The question comes first and is answered yes; only then is the missing setting named.
    ASSERT_EQ(browser_boxes.size(), 2u) << c.mode << " " << c.label;
    EXPECT_EQ(browser_boxes[0], "6245:Filing Agent preferences need to be set in order to continue. Set preferences now?");
    EXPECT_EQ(browser_boxes[1], std::string("6246:A valid ") + c.label + " is required for this function.");
  }
  EXPECT_FALSE(fs::exists(page_folder / "opened.htm"));

  // Declined: nothing named, nothing opened.
  sec_man::set_en_beta_mode(0);
  edgar_prefs::preferences().ccc[0] = 0;
  browser_answer = mb::IDNO;
  browser_boxes.clear();
  EXPECT_EQ(sec_man::ie_auto_login(sec_man::HELP_SEC_LOGIN_STATUS), ERROR_CANCEL);
  EXPECT_EQ(browser_boxes.size(), 1u);
  browser_boxes.clear();
  // The CCC is still blank and the answer still "no", yet the result is ERROR_PARAMETER rather
  // than ERROR_CANCEL: an id it does not know is refused for itself.
  EXPECT_EQ(sec_man::ie_auto_login(11624), ERROR_PARAMETER);
  EXPECT_FALSE(fs::exists(page_folder / "opened.htm"));
}

// Mode 0 must use the filer's CIK and CCC with the older password; mode 2 for the status page uses
// the agent's CIK and CCC with the newer one. The page is checked both as text, where no password
// may appear, and deciphered.
TEST_F(AutoLogin, LaunchPageIsPrivateAndDeciphersToTheSettings) {
  struct {
    int mode;
    int id;
    const char* action;
    const char* cik;
    const char* fields;
  } cases[] = {
      {0, sec_man::HELP_SEC_LOGIN_EDGAR, "login", "0000123456",
       "check=QuorvaneLaunchCheck\nccc=ab#12cd@\npassword=legacy-pw\n"},
      {2, sec_man::HELP_SEC_LOGIN_STATUS, "substatus", "0000999999",
       "check=QuorvaneLaunchCheck\nccc=agent#1c\npassword=next-pw\n"},
  };
  for (const auto& c : cases) {
    sec_man::set_en_beta_mode(c.mode);
    // A copy left by the previous round would otherwise pass for this round's page.
    fs::remove(page_folder / "opened.htm");
    ASSERT_EQ(sec_man::ie_auto_login(c.id), 0) << c.action;
    const std::string page = test_files::read_file(page_folder / "opened.htm");
    ASSERT_FALSE(page.empty()) << c.action;
    // File 600 and folder 700: only the owner can read the page while it exists.
    EXPECT_EQ(test_files::read_file(page_folder / "modes"), "600\n700\n");
    std::string name = test_files::read_file(page_folder / "name");
    // Drops the newline that echo added, so the rest is a usable path.
    name.pop_back();
    EXPECT_EQ(fs::path(name).extension(), ".htm");
    EXPECT_FALSE(fs::exists(name)) << "deleted after the wait";
    EXPECT_EQ(field(page, "action: \""), c.action);
    EXPECT_EQ(field(page, "name=\"cik\" value=\""), c.cik);
    EXPECT_EQ(field(page, "name=\"enbeta\" value=\""), "0");
    EXPECT_EQ(field(page, "name=\"automation-version\" content=\""), "1.1");
    if (c.mode == 2) {
      EXPECT_EQ(field(page, "name=\"username\" value=\""), "filer@example.com");
      // The code changes with time, so only its form, six digits, can be checked.
      EXPECT_TRUE(std::regex_match(field(page, "name=\"totp\" value=\""), std::regex("\\d{6}")));
    } else {
      EXPECT_EQ(field(page, "name=\"username\" value=\""), "");
    }
    EXPECT_EQ(page.find("legacy-pw"), std::string::npos);
    EXPECT_EQ(page.find("next-pw"), std::string::npos);
    EXPECT_EQ(open_page(c.action), c.fields);
  }
  EXPECT_TRUE(browser_boxes.empty());
}

}  // namespace
