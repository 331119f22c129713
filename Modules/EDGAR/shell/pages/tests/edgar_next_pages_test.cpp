// The EDGAR Next pages driven offscreen in a sheet of their own against the
// stand-in EDGAR sites, on a scratch settings file: the live one-time code
// and its bar, the expirations, Verify API and the user token download with
// their messages, the transitional page's pasted tokens and CIK question,
// the credentials dialog that keeps nothing, the project stores; and the
// general page's Verify and Download against the filing site.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/strings/tests/system_time.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Modules/EDGAR/access/tests/sec_man_fixtures.h"
#include "Modules/EDGAR/shell/edgar_options.h"
#include "Modules/EDGAR/shell/pages/edgar_next_pages.h"
#include "Modules/EDGAR/submission/fee_calculator.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

using namespace win;
namespace enx = edgar_next_ids;

namespace {

constexpr const char* ENT_SHEET = "EDGAR Next Pages Under Test";
// Steps find the credentials dialog by this caption, so it has to match the dialog's title
// exactly.
constexpr const char* ENT_CREDENTIALS = "Login.gov Credentials (Download User API Token)";
// Given both to the pages and to oathtool, so the two compute their codes from the same key.
constexpr char ENT_SECRET[] = "JBFHX9CSUMMI2IFV";
// 2026-03-02 15:04:05 UTC: 25 seconds left in its step.
constexpr long long ENT_MOMENT = 1772463845;
// Token headers {"alg":"HS256","cik":"0000999999","expiresAt":"2027-01-15T08:30:00Z"}
// and {"alg":"HS256","cik":"0000123456"}.
constexpr char ENT_OTHER_CIK_TOKEN[] =
    "eyJhbGciOiJIUzI1NiIsImNpayI6IjAwMDA5OTk5OTkiLCJleHBpcmVzQXQiOiIyMDI3LTAxLTE1VDA4OjMwOjAwWiJ9.eyJzdWIiOiJ0In0.c2ln";
constexpr char ENT_SAME_CIK_TOKEN[] = "eyJhbGciOiJIUzI1NiIsImNpayI6IjAwMDAxMjM0NTYifQ.eyJzdWIiOiJ0In0.c2ln";

// Meant for moments from 1970 on, as integer division rounds toward zero. ENT_MOMENT splits into
// 20514 days and 54245 seconds, and those seconds are 15:04:05.
SYSTEMTIME ent_utc_of(long long unix_seconds) {
  const long long days = unix_seconds / 86400, rest = unix_seconds % 86400;
  // Civil date from days since 1970-01-01 (Howard Hinnant's algorithm).
  long long z = days + 719468, era = z / 146097, doe = z - era * 146097;
  // Years are counted from 1 March, which puts the leap day at the very end of a year. For
  // ENT_MOMENT, z is 739982, era 5 and doe 9497, which gives yoe 26 and doy 1.
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365, doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // With doy 1, mp is 0, so the day is 2 and the month 3.
  long long mp = (5 * doy + 2) / 153, d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March-based year, so they belong to the next calendar year. For
  // ENT_MOMENT the month is 3 and the year is 26 + 5 * 400 = 2026.
  long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return date_testing::system_time(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d),
                                   static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                                   static_cast<int>(rest % 60));
}

// Asks an outside program for the code of a given moment, so the expected value does not come from
// the code under test. Error output is dropped, and a tool that cannot run gives an empty string,
// which callers have to check for.
std::string ent_oathtool(long long moment) {
  char command[256];
  std::snprintf(command, sizeof command, "oathtool --totp -b -N @%lld %s 2>/dev/null", moment, ENT_SECRET);
  FILE* pipe = popen(command, "r");
  if (!pipe) return "";
  char out[32] = {};
  if (!std::fgets(out, sizeof out, pipe)) out[0] = 0;
  pclose(pipe);
  std::string code = out;
  while (!code.empty() && (code.back() == '\n' || code.back() == '\r')) code.pop_back();
  return code;
}

// Has to run while the window exists, which is why steps copy texts out for checks made after the
// sheet has closed. At most 4095 characters are read.
std::string ent_text_of(HWND page, int id) {
  std::string text(4096, '\0');
  GetWindowTextA(GetDlgItem(page, id), text.data(), static_cast<int>(text.size()));
  text.resize(std::strlen(text.c_str()));
  return text;
}
void ent_set_text(HWND page, int id, const char* text) { SetWindowTextA(GetDlgItem(page, id), text); }
// Sent, not posted: the page has finished handling the command when this returns, so a step can
// read the outcome on its next line.
void ent_command(HWND page, int id) { SendMessageA(page, WM_COMMAND, static_cast<WPARAM>(id), 0); }
// Posted, so the button is handled after the running step has returned. Closing the sheet from
// inside a step would take the window away under it.
void ent_press(const char* caption, int id) {
  PostMessageA(FindWindowA(nullptr, caption), WM_COMMAND, static_cast<WPARAM>(id), 0);
}
int ent_bar(HWND page) { return static_cast<int>(SendMessageA(GetDlgItem(page, enx::SECONDS), PBM_GETPOS, 0, 0)); }

// Takes the place of a browser: ent_record_open adds the address here and reports success. SetUp
// empties it for each test.
std::vector<std::string> ent_opened;
bool ent_record_open(const char* address) {
  ent_opened.push_back(address);
  return true;
}

// Made by the first test that needs it and kept for the later ones. Its request list therefore
// grows from test to test, and first_request marks where the current part begins.
edgar_stand_in* ent_site = nullptr;

class EdgarNextPages : public sec_login_test {
 protected:
  void SetUp() override {
    if (!ent_site) ent_site = new edgar_stand_in();
    ASSERT_TRUE(ent_site->ready()) << "the EDGAR stand-in did not start";
    ent_site->trust();
    sec_login_test::SetUp();
    // The final 0 keeps a platform that the environment has already chosen; without one, the
    // windows are made offscreen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    dialog_module::register_window_classes();
    platform::ui_set_quiet(true);
    // A box answers Yes by itself and its text is recorded. A test that needs another answer
    // queues it in box_answers.
    mb::set_dialog_runner(test_boxes::answer_box<mb::IDYES>);
    test_boxes::box_texts().clear();
    test_boxes::box_answers().clear();
    // The API, filer-management and help addresses come from the settings file. The sign-in and
    // filing addresses are character arrays, so those are overwritten directly below.
    write_settings("[EDGAR API Options]\r\nAPI URL=" + ent_site->end_point() + "\r\n[EDGAR Hosts]\r\nFiler Management=" +
                   ent_site->site_end_point("filer-mgmt") + "\r\nTOTP Help=https://help.example/totp\r\n");
    // Saved before the overwrite, so that TearDown can put the program's own address back.
    std::snprintf(saved_sign_in, sizeof saved_sign_in, "%s", sec_man::login_gov_site);
    std::snprintf(sec_man::login_gov_site, sizeof sec_man::login_gov_site, "%s",
                  ent_site->site_end_point("sign-in").c_str());
    for (char* site : {sec_man::sec_site, sec_man::en_sec_site})
      std::snprintf(site, sizeof sec_man::sec_site, "%s", ent_site->site_end_point("filing").c_str());
    // With the clock standing still, the one-time code and the seconds left in its step can be
    // worked out in advance.
    at_utc(ent_utc_of(ENT_MOMENT));
    http::end_session();
    options.set_mode(0);
    options.set_defaults();
    block.api_cache_override = -1;
    block.api_rate_limit_mode = API_RATE_NONE;
    // A cache inside the test's own folder keeps an answer stored by another test from taking the
    // place of a request that this test counts.
    const std::string cache = (folder / "api-cache").string();
    std::snprintf(block.api_cache_path, sizeof block.api_cache_path, "%s", cache.c_str());
    scenario("");
    // Requests up to this point belong to earlier tests, and paths_sent leaves them out.
    first_request = ent_site->requests().size();
    ent_opened.clear();
    // Keeps a click on the help link from starting a real browser.
    edgar_next_pages::set_link_opener(ent_record_open);
  }
  void TearDown() override {
    edgar_next_pages::set_link_opener(nullptr);
    mb::set_dialog_runner(nullptr);
    platform::ui_set_quiet(false);
    std::snprintf(sec_man::login_gov_site, sizeof sec_man::login_gov_site, "%s", saved_sign_in);
    // The settings object outlives the test, so values saved by an OK would otherwise show up in
    // the next one.
    options.set_defaults();
    sec_man::qss_set_clock_function(nullptr);
    sec_login_test::TearDown();
  }
  static void scenario(const std::string& words) {
    ent_site->set_scenario("{\"totp_time\": " + std::to_string(ENT_MOMENT) + (words.empty() ? "" : ", ") + words +
                           "}");
  }
  // The paths this test sent to one site.
  std::vector<std::string> paths_sent(const std::string& site) const {
    std::vector<std::string> paths;
    const std::vector<std::string> all = ent_site->requests();
    for (size_t i = first_request; i < all.size(); ++i) {
      const std::string& line = all[i];
      if (line.find("\"site\": \"" + site + "\"") == std::string::npos) continue;
      // The 9 is the length of the text "path": " with its quotes, colon and space. The copy
      // starts at the path's first character and stops before the closing quote.
      const size_t at = line.find("\"path\": \"") + 9;
      paths.push_back(line.substr(at, line.find('"', at) - at));
    }
    return paths;
  }
  // The sheet with one page; the steps get the page's window.
  static int run_sheet(dialog_page* page, const std::vector<std::function<void(HWND)>>& steps) {
    std::vector<modal_steps::step_s> each;
    // hw_page is read when the step runs and not here, because the page has no window until the
    // sheet is open.
    for (const auto& step : steps) each.push_back({ENT_SHEET, [page, step](HWND) { step(page->hw_page); }});
    return run_sheet_steps(page, std::move(each));
  }
  // sheet.open does not return before the sheet closes, so the steps run while it is waiting, each
  // in the window with its caption. The last step therefore has to close the sheet. The result is
  // what open returned.
  static int run_sheet_steps(dialog_page* page, std::vector<modal_steps::step_s> steps) {
    return modal_steps::run(std::move(steps), [page] {
      ::dialog sheet;
      sheet.hinstance = edgar_option_pages::module();
      sheet.mode = ::dialog::PROPERTY_SHEET;
      // Steps and ent_press look for the sheet by this caption.
      std::snprintf(sheet.caption, sizeof sheet.caption, "%s", ENT_SHEET);
      sheet.pages[0] = page;
      sheet.page_count = 1;
      return sheet.open();
    }, {ENT_CREDENTIALS}, 20000);
  }
  // The steps, and when OK is to be refused one more that looks at the
  // sheet still open and cancels it.
  static std::vector<std::function<void(HWND)>> with_refusal_step(std::vector<std::function<void(HWND)>> steps,
                                                                   bool refused, std::function<void(HWND)> look) {
    // The extra step is added only for a refusal. After an accepted OK the sheet is gone, and the
    // step would have no window to run in.
    if (refused)
      steps.push_back([look](HWND w) {
        look(w);
        press_cancel(w);
      });
    return steps;
  }
  // The unused window argument gives this the shape of a step, so it can stand in a list of steps
  // as it is.
  static void press_ok(HWND) { ent_press(ENT_SHEET, IDOK); }
  static void press_cancel(HWND) { ent_press(ENT_SHEET, IDCANCEL); }
  // Values that pass the page's own checks on OK. The tests that really sign in type a different
  // CCC.
  static void fill_agent(HWND w) {
    ent_set_text(w, enx::CIK, "0000123456");
    ent_set_text(w, enx::CCC, "ab1@cd2#");
  }
  static void fill_sign_in(HWND w) {
    ent_set_text(w, enx::USERNAME, "filer@example.com");
    ent_set_text(w, enx::EN_PASSWORD, "next#1");
    ent_set_text(w, enx::SECRET, ENT_SECRET);
  }
  static std::vector<std::string>& boxes() { return test_boxes::box_texts(); }
  // Looks for a part of a box's text, so the words around it do not matter.
  static bool shown(const std::string& text) {
    for (const std::string& box : boxes())
      if (box.find(text) != std::string::npos) return true;
    return false;
  }

  // References to the program's live objects, not copies. What a page saves can be read here at
  // once, and a test with several rows has to reset it between them.
  qvxedgar_options& options = qvxedgar_shell::options();
  qvxedgar_pref_s& block = edgar_prefs::preferences();
  char saved_sign_in[128] = {};
  size_t first_request = 0;
};

// The mode decides which page fills index 1: mode 2 gives the EDGAR Next page, mode 1 the
// transitional one.
TEST_F(EdgarNextPages, TheIndexOneSlotHoldsTheEdgarNextPages) {
  struct row {
    int mode;
    const char* template_name;
  } rows[] = {{2, "qvxedgarENOptions01Dlg"}, {1, "qvxedgarENOptions02Dlg"}};
  at_utc(date_testing::system_time(2025, 6, 2, 15));  // inside the transitional period
  for (const row& r : rows) {
    sec_man::set_en_beta_mode(r.mode);
    auto* page = static_cast<dialog_page*>(options.get_query_page(1, 0, 0));
    ASSERT_NE(page, nullptr) << r.mode;
    EXPECT_STREQ(page->template_name, r.template_name);
    // This page never enters a sheet, so the test has to release it itself.
    page->release(page);
  }
  // The mode is global, and leaving it at 1 would change the pages and logins of later tests.
  sec_man::set_en_beta_mode(0);
}

// The code is RFC 6238's for the seam's moment, with its leading zeros; the
// bar shows the seconds left; a secret that is no Base32 disables Copy.
TEST_F(EdgarNextPages, TheOneTimeCodeFollowsTheSecretAndTheClock) {
  // The length check also catches a missing oathtool, which gives an empty code.
  const std::string at_moment = ent_oathtool(ENT_MOMENT);
  ASSERT_EQ(at_moment.size(), 6u) << "oathtool gave no code";
  // A code printed as a plain number would lose its leading zero, so the test looks for a moment
  // whose code has one. Going on by 30 seconds reaches the next code while staying 5 seconds into
  // the step. About one code in ten starts with a zero, so 400 tries are ample.
  long long zero_moment = ENT_MOMENT;
  while (ent_oathtool(zero_moment)[0] != '0' && zero_moment < ENT_MOMENT + 30 * 400) zero_moment += 30;
  ASSERT_EQ(ent_oathtool(zero_moment)[0], '0') << "no code with a leading zero nearby";

  struct seen_s {
    std::string code;
    bool copy_enabled;
    int bar;
  };
  std::vector<seen_s> seen;
  // Readings are collected while the window is alive and checked after the sheet has closed. An
  // ASSERT inside a step would leave just that step, not the test.
  auto look = [&seen](HWND w) {
    seen.push_back({ent_text_of(w, enx::CODE), IsWindowEnabled(GetDlgItem(w, enx::COPY)) != 0, ent_bar(w)});
  };
  // Sends the timer message by hand, so the page refreshes its code at once and the test waits for
  // no real timer.
  auto tick = [](HWND w) { SendMessageA(w, WM_TIMER, enx::CODE_TIMER, 0); };
  auto* page = new qvxedgar_en_page(&options, 0, 0);
  run_sheet(page, {look,
                   [&](HWND w) {
                     ent_set_text(w, enx::SECRET, ENT_SECRET);
                     tick(w);
                     look(w);
                     // Copied while the first code is showing. The code changes afterwards, so
                     // finding the first one on the clipboard shows that later ticks leave the
                     // clipboard alone.
                     ent_command(w, enx::COPY);
                     // Moving the clock alone changes nothing on the page; the tick after it makes
                     // the page compute the code again.
                     at_utc(ent_utc_of(zero_moment));
                     tick(w);
                     look(w);
                     ent_set_text(w, enx::SECRET, "not base 32!");
                     tick(w);
                     look(w);
                   },
                   press_cancel});
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].code, "No Secret.");
  EXPECT_FALSE(seen[0].copy_enabled);
  EXPECT_EQ(seen[0].bar, 0);
  EXPECT_EQ(seen[1].code, at_moment);
  EXPECT_TRUE(seen[1].copy_enabled);
  // ENT_MOMENT is 5 seconds into its 30-second step, and 30 - 5 leaves 25.
  EXPECT_EQ(seen[1].bar, 25);
  EXPECT_EQ(seen[2].code, ent_oathtool(zero_moment));
  // zero_moment lies whole steps after ENT_MOMENT, so this comes to 25 as well.
  EXPECT_EQ(seen[2].bar, 30 - static_cast<int>(zero_moment % 30));
  EXPECT_EQ(seen[3].code, "Invalid Secret.");
  EXPECT_FALSE(seen[3].copy_enabled);
  EXPECT_EQ(seen[3].bar, 0);

  // Copy put the code on the clipboard as text.
  clipboard reader;
  ASSERT_GE(reader.open_existing(nullptr), 0);
  xStringPool text("test");
  ASSERT_GE(reader.get_data(&text, 1), 0);
  reader.close();
  EXPECT_EQ(std::string(text.get_string_pointer(0)).substr(0, 6), at_moment);
  EXPECT_EQ(block.en_totp[0], 0) << "nothing reaches the settings on Cancel";
}

TEST_F(EdgarNextPages, TheHelpLinkOpensTheSetAddress) {
  auto* page = new qvxedgar_en_page(&options, 0, 0);
  run_sheet(page, {[](HWND w) {
                     // A link control reports a click to its parent as a WM_NOTIFY message with
                     // NM_CLICK. The test builds that message itself, so no mouse is needed. The
                     // address expected below is the TOTP Help entry written by SetUp.
                     NMLINK click{};
                     click.hdr.hwndFrom = GetDlgItem(w, enx::LINK);
                     click.hdr.idFrom = enx::LINK;
                     click.hdr.code = NM_CLICK;
                     SendMessageA(w, WM_NOTIFY, enx::LINK, reinterpret_cast<LPARAM>(&click));
                   },
                   press_cancel});
  EXPECT_EQ(ent_opened, std::vector<std::string>{"https://help.example/totp"});
}

// An expiration with a zone is stored moved to UTC, an empty one stays
// empty, and one that is no date keeps the sheet open naming the field.
TEST_F(EdgarNextPages, ExpirationsAreStoredInUtcOrRefused) {
  // 10:05 at four hours behind UTC is 14:05 in UTC, so the first two rows have to store the same
  // text. The stored form carries no zone letter.
  struct row {
    const char* typed;
    bool accepted;
    const char* stored;
  } rows[] = {
      {"2025-03-24T10:05:00-04:00", true, "2025-03-24T14:05:00"},
      {"2025-03-24T14:05:00Z", true, "2025-03-24T14:05:00"},
      {"", true, ""},
      {"soon, probably", false, ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.typed);
    // An accepted row leaves its dates in the block. They have to go, or the refused row could not
    // show that nothing was stored.
    options.set_defaults();
    boxes().clear();
    bool still_open = false;
    auto* page = new qvxedgar_en_page(&options, 0, 0);
    run_sheet(page, with_refusal_step(
                        {[&](HWND w) {
                           fill_agent(w);
                           ent_set_text(w, enx::FILER_EXPIRATION, r.typed);
                           ent_set_text(w, enx::USER_EXPIRATION, r.typed);
                         },
                         press_ok},
                        !r.accepted, [&](HWND w) {
                          still_open = true;
                          // Both dates are bad in the refused row, and the focus goes to the
                          // filer's date.
                          EXPECT_EQ(GetFocus(), GetDlgItem(w, enx::FILER_EXPIRATION));
                        }));
    EXPECT_EQ(still_open, !r.accepted);
    EXPECT_STREQ(block.filer_token_expiration, r.stored);
    EXPECT_STREQ(block.user_token_expiration, r.stored);
    if (!r.accepted) {
      ASSERT_FALSE(boxes().empty());
      EXPECT_EQ(boxes()[0], "Value for \"Expiration Date\" is invalid. \"Expiration Date\" must be a valid date and time.");
    }
  }
}

// OK saves the EN page's credentials; the other fields are cut to width.
TEST_F(EdgarNextPages, OkSavesTheSignInCredentials) {
  // These values are read from the live block after the sheet has closed, so they show what OK
  // itself stored.
  auto* page = new qvxedgar_en_page(&options, 0, 0);
  run_sheet(page, {[](HWND w) {
                     fill_agent(w);
                     fill_sign_in(w);
                     ent_set_text(w, enx::FILER_DESCRIPTION, "My EDGAR Company");
                   },
                   press_ok});
  EXPECT_STREQ(block.en_username, "filer@example.com");
  EXPECT_STREQ(block.en_password, "next#1");
  EXPECT_STREQ(block.en_totp, ENT_SECRET);
  EXPECT_STREQ(block.agent_cik, "0000123456");
  EXPECT_STREQ(block.agent_ccc, "ab1@cd2#");
  EXPECT_STREQ(block.filer_token_description, "My EDGAR Company");

  // A description past its 63 characters is refused and nothing is saved.
  options.set_defaults();
  const std::string too_long(64, 'd');
  bool still_open = false;
  page = new qvxedgar_en_page(&options, 0, 0);
  run_sheet(page, {[&](HWND w) {
                     fill_agent(w);
                     ent_set_text(w, enx::FILER_DESCRIPTION, too_long.c_str());
                   },
                   press_ok,
                   [&](HWND w) {
                     still_open = true;
                     press_cancel(w);
                   }});
  EXPECT_TRUE(still_open);
  EXPECT_EQ(block.filer_token_description[0], 0);
  // The CIK was valid, yet it is not stored either: one refused field keeps the whole page from
  // being saved.
  EXPECT_EQ(block.agent_cik[0], 0);
}

// Verify API tests "/status" with only a filer token and the CIK's filer
// account with a user token; "Forbidden" gets the page's own words.
TEST_F(EdgarNextPages, VerifyApiAsksTheRightQuestion) {
  struct row {
    const char* name;
    bool user_token;
    const char* words;
    const char* path;
    const char* message;
  } rows[] = {
      {"filer token", false, "", "/status", "API verified. Filer token is valid."},
      {"both tokens", true, "", "/fm/0000123456", "API verified. Filer and User tokens are valid."},
      {"filer token forbidden", false, "\"status\": 403, \"message\": \"Forbidden\"", "/status",
       "API verification failure. Action was forbidden, Filer token is invalid."},
      {"both forbidden", true, "\"status\": 403, \"message\": \"Forbidden\"", "/fm/0000123456",
       "API verification failure. Action was forbidden, Filer or User token is invalid or User is not associated "
       "with the Filer."},
      {"not found", false, "\"status\": 404, \"message\": \"Not Found\"", "/status",
       "API verification failure. Not Found."},
      {"filer token that is no token", false, "", nullptr,
       "API verification failure. Filer token is not valid JSON Web Token.."},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    scenario(r.words);
    // A cached answer from the row before would satisfy the page without a request, and the path
    // check would then find nothing.
    std::filesystem::remove_all(block.api_cache_path);
    first_request = ent_site->requests().size();
    boxes().clear();
    auto* page = new qvxedgar_en_page(&options, 0, 0);
    run_sheet(page, {[&](HWND w) {
                       fill_agent(w);
                       ent_set_text(w, enx::FILER_TOKEN, r.path ? ent_site->token("filer").c_str() : "not a token");
                       if (r.user_token) ent_set_text(w, enx::USER_TOKEN, ent_site->token("user").c_str());
                       ent_command(w, enx::VERIFY_API);
                     },
                     press_cancel});
    // Comparing the whole list also catches an extra request, not just a missing one.
    EXPECT_EQ(paths_sent("api"), r.path ? std::vector<std::string>{r.path} : std::vector<std::string>{});
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], r.message);
    EXPECT_EQ(block.filer_token[0], 0) << "the tokens tried are not saved";
  }

  // A user token needs a valid CIK; nothing is sent without one.
  first_request = ent_site->requests().size();
  boxes().clear();
  auto* page = new qvxedgar_ent_page(&options, 0, 0);
  run_sheet(page, {[&](HWND w) {
                     // Both tokens are good here and the CIK is left empty, so the missing CIK is
                     // what stops the request.
                     ent_set_text(w, enx::FILER_TOKEN, ent_site->token("filer").c_str());
                     ent_set_text(w, enx::USER_TOKEN, ent_site->token("user").c_str());
                     ent_command(w, enx::VERIFY_API);
                   },
                   press_cancel});
  EXPECT_TRUE(paths_sent("api").empty());
  EXPECT_FALSE(boxes().empty());
}

// The EN page's download fills the user token and its expiration from the
// filer-management site; a failure shows 6145; nothing is saved on Cancel.
TEST_F(EdgarNextPages, DownloadUserTokenFillsThePage) {
  // Filled inside the step, since the page's fields are gone once Cancel has closed the sheet.
  std::string token, expiry;
  auto* page = new qvxedgar_en_page(&options, 0, 0);
  run_sheet(page, {[&](HWND w) {
                     fill_sign_in(w);
                     // The command is sent, so the download has ended before the two fields are
                     // read.
                     ent_command(w, enx::GET_USER_TOKEN);
                     token = ent_text_of(w, enx::USER_TOKEN);
                     expiry = ent_text_of(w, enx::USER_EXPIRATION);
                   },
                   press_cancel});
  // A JSON Web Token starts with its header in Base64, and a header that begins with {" is encoded
  // as eyJ. This recognises a token without fixing its content.
  EXPECT_EQ(token.find("eyJ"), 0u) << token;
  // The field keeps the zone letter; the form stored on OK has none.
  EXPECT_EQ(expiry, "2027-07-20T12:00:00Z");
  EXPECT_EQ(block.user_token[0], 0);
  EXPECT_EQ(block.en_username[0], 0);

  // Makes the filer-management site answer with an error, while the sign-in before it can still
  // succeed.
  scenario("\"fm_status\": 500, \"fm_response\": \"Service down.\"");
  boxes().clear();
  page = new qvxedgar_en_page(&options, 0, 0);
  run_sheet(page, {[&](HWND w) {
                     fill_sign_in(w);
                     ent_command(w, enx::GET_USER_TOKEN);
                     token = ent_text_of(w, enx::USER_TOKEN);
                   },
                   press_cancel});
  // The page is a new one, so an empty field shows that a failed download fills in nothing.
  EXPECT_TRUE(token.empty());
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].find("Task \"Get API Token\" could not access site localhost"), 0u) << boxes()[0];
}

// On the transitional page the credentials come from the dialog, fill the
// token fields and are kept nowhere; a failed download shows 6145 there too.
TEST_F(EdgarNextPages, TheTransitionalDownloadAsksAndKeepsNothing) {
  struct row {
    const char* name;
    const char* words;
    bool filled;
  } rows[] = {{"download", "", true}, {"failed download", "\"fm_status\": 500, \"fm_response\": \"Down.\"", false}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    options.set_defaults();
    scenario(r.words);
    boxes().clear();
    std::string code;
    auto* page = new qvxedgar_ent_page(&options, 0, 0);
    // Uses run_sheet_steps directly because the steps move between two windows, the sheet and the
    // credentials dialog.
    run_sheet_steps(page, {{ENT_SHEET, [page](HWND) {
                              fill_agent(page->hw_page);
                              ent_set_text(page->hw_page, enx::PASSWORD, "trans#1");
                              // Posted, because the command opens a modal dialog. A sent message
                              // would come back only after that dialog had closed, and the step
                              // that fills the dialog could never run.
                              PostMessageA(page->hw_page, WM_COMMAND, enx::GET_USER_TOKEN, 0);
                            }},
                           {ENT_CREDENTIALS, [&](HWND dialog) {
                              // The fields may sit on the dialog itself or on a window inside it,
                              // so the first child is used when the dialog does not hold the user
                              // name field directly.
                              HWND w = FindWindowExA(dialog, nullptr, nullptr, nullptr);
                              HWND fields = GetDlgItem(dialog, enx::USERNAME) ? dialog : w;
                              fill_sign_in(fields);
                              // One tick by hand shows the code for the secret just typed, without
                              // waiting for the dialog's timer.
                              SendMessageA(fields, WM_TIMER, enx::CODE_TIMER, 0);
                              code = ent_text_of(fields, enx::CODE);
                              // Posted, so the dialog closes after this step has returned.
                              PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                            }},
                           {ENT_SHEET, press_ok}});
    EXPECT_EQ(code, ent_oathtool(ENT_MOMENT));
    EXPECT_EQ(block.en_username[0], 0) << "the dialog's credentials are not saved";
    EXPECT_EQ(block.en_password[0], 0);
    EXPECT_EQ(block.en_totp[0], 0);
    // The sheet's OK did save the page's own field. The empty credentials above are therefore left
    // out on purpose and not the result of a save that never ran.
    EXPECT_STREQ(block.agent_transitional_password, "trans#1");
    if (r.filled) {
      EXPECT_EQ(std::string(block.user_token).find("eyJ"), 0u);
      EXPECT_STREQ(block.user_token_expiration, "2027-07-20T12:00:00");
      EXPECT_TRUE(boxes().empty());
    } else {
      EXPECT_EQ(block.user_token[0], 0);
      ASSERT_EQ(boxes().size(), 1u);
      EXPECT_NE(boxes()[0].find("could not access site"), std::string::npos);
    }
  }
}

// A pasted token brings its expiration; a text that is no token empties it.
TEST_F(EdgarNextPages, PastedTokensFillTheirExpiration) {
  std::vector<std::string> seen;
  auto* page = new qvxedgar_ent_page(&options, 0, 0);
  run_sheet(page, {[&](HWND w) {
                     // Setting the text is enough to make the page read the token and fill the
                     // date; no button is pressed.
                     ent_set_text(w, enx::FILER_TOKEN, ENT_OTHER_CIK_TOKEN);
                     seen.push_back(ent_text_of(w, enx::FILER_EXPIRATION));
                     ent_set_text(w, enx::USER_TOKEN, ent_site->token("user").c_str());
                     seen.push_back(ent_text_of(w, enx::USER_EXPIRATION));
                     ent_set_text(w, enx::FILER_TOKEN, "not a token");
                     seen.push_back(ent_text_of(w, enx::FILER_EXPIRATION));
                     ent_set_text(w, enx::USER_TOKEN, ent_site->token("plain").c_str());
                     seen.push_back(ent_text_of(w, enx::USER_EXPIRATION));
                   },
                   press_cancel});
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], "2027-01-15T08:30:00Z");
  EXPECT_EQ(seen[1].size(), 20u) << seen[1];
  EXPECT_EQ(seen[2], "");
  // The second reading found a date in this field, so an empty text here means that it was
  // cleared.
  EXPECT_EQ(seen[3], "");
}

// A filer token issued for another CIK asks before OK is accepted.
TEST_F(EdgarNextPages, AFilerTokenOfAnotherCikAsks) {
  // The same-CIK row queues No on purpose. If the page asked by mistake, that answer would refuse
  // OK and the row would fail.
  struct row {
    const char* name;
    const char* token;
    int answer;
    bool asked, saved;
  } rows[] = {
      {"other CIK, No", ENT_OTHER_CIK_TOKEN, mb::IDNO, true, false},
      {"other CIK, Yes", ENT_OTHER_CIK_TOKEN, mb::IDYES, true, true},
      {"same CIK", ENT_SAME_CIK_TOKEN, mb::IDNO, false, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    options.set_defaults();
    boxes().clear();
    // This answer is used in place of the default Yes.
    test_boxes::box_answers() = {r.answer};
    bool still_open = false;
    auto* page = new qvxedgar_ent_page(&options, 0, 0);
    run_sheet(page, with_refusal_step(
                        {[&](HWND w) {
                           fill_agent(w);
                           ent_set_text(w, enx::FILER_TOKEN, r.token);
                         },
                         press_ok},
                        !r.saved, [&](HWND w) {
                          still_open = true;
                          // The question is about the CIK, so answering No leads back to that
                          // field.
                          EXPECT_EQ(GetFocus(), GetDlgItem(w, enx::CIK));
                        }));
    // The same-CIK row never uses its answer, and a leftover one would go to a later box.
    test_boxes::box_answers().clear();
    EXPECT_EQ(shown("The CIK associated with the Filer Token (0000999999) does not match the given filer CIK "
                    "(0000123456). Continue?"),
              r.asked);
    EXPECT_EQ(still_open, !r.saved);
    EXPECT_EQ(std::string(block.filer_token), r.saved ? r.token : "");
    // Compares addresses, which works because the row points at the same array. The other token's
    // header has no expiration, so there is no date to expect for it.
    if (r.saved && r.token == ENT_OTHER_CIK_TOKEN) EXPECT_STREQ(block.filer_token_expiration, "2027-01-15T08:30:00");
  }
}

// In project mode OK puts the page's values into the project store and the
// user's own back into the current fields.
TEST_F(EdgarNextPages, ProjectModeSwapsTheStores) {
  // application_values holds the user's own settings while a project is active. The values put
  // here have to come back into the current fields after OK.
  std::snprintf(block.application_values.en_username, sizeof block.application_values.en_username, "%s", "own@x");
  std::snprintf(block.application_values.agent_cik, sizeof block.application_values.agent_cik, "%s", "0000000001");
  std::snprintf(block.application_values.agent_transitional_password,
                sizeof block.application_values.agent_transitional_password, "%s", "own#pw");
  // Three different CIKs are in play: the user's own ending in 1, the current one ending in
  // 555555, and the typed one ending in 123456. Each check can therefore tell where a value came
  // from.
  std::snprintf(block.agent_cik, sizeof block.agent_cik, "%s", "0000555555");
  struct row {
    const char* name;
    bool transitional;
    uint32_t flags;
    const char* store_cik;  // the override dialog takes the page's CIK
  } rows[] = {
      {"EN page", false, 0, "0000555555"},
      {"EN page, override", false, EDGAR_QUERY_OVERRIDE, "0000123456"},
      {"transitional page, override", true, EDGAR_QUERY_OVERRIDE, "0000123456"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // OK in the row before put the user's own CIK into this field, so the current value has to be
    // set again for each row.
    std::snprintf(block.agent_cik, sizeof block.agent_cik, "%s", "0000555555");
    dialog_page* page = r.transitional ? static_cast<dialog_page*>(new qvxedgar_ent_page(&options, r.flags, 1))
                                       : new qvxedgar_en_page(&options, r.flags, 1);
    run_sheet(page, {[&](HWND w) {
                       fill_agent(w);
                       if (r.transitional) ent_set_text(w, enx::PASSWORD, "proj#pw");
                       else fill_sign_in(w);
                       ent_set_text(w, enx::FILER_DESCRIPTION, "Project Co");
                     },
                     press_ok});
    // Without the override bit the typed CIK is passed over, and the current one goes to the
    // project store.
    EXPECT_STREQ(block.project_values.agent_cik, r.store_cik);
    EXPECT_STREQ(block.project_values.filer_token_description, "Project Co");
    // The current field holds the user's own CIK again, neither the typed one nor the one set
    // before the sheet opened.
    EXPECT_STREQ(block.agent_cik, "0000000001");
    if (r.transitional) {
      EXPECT_STREQ(block.project_values.agent_transitional_password, "proj#pw");
      EXPECT_STREQ(block.agent_transitional_password, "own#pw");
    } else {
      EXPECT_STREQ(block.project_values.en_username, "filer@example.com");
      EXPECT_STREQ(block.en_username, "own@x");
    }
  }
}

// The general page's Verify logs in at the filing site and Download fetches
// the fee table there into the typed file, through the login of the mode
// (the typed legacy credentials, else the saved EDGAR Next ones); both leave
// the page usable and nothing reaches the settings on Cancel.
TEST_F(EdgarNextPages, TheGeneralPageVerifiesAndDownloadsAtTheFilingSite) {
  at_utc(date_testing::system_time(2025, 6, 2, 15));  // inside the transitional period
  const std::string table = (folder / "fees.htm").string();
  struct row {
    const char* name;
    int mode;
    const char* password;  // typed (mode 0) or saved
    bool good;
  } rows[] = {
      {"legacy, wrong password", 0, "pw#2", false},
      {"legacy", 0, "pw#1", true},
      {"transitional", 1, "pw#1", true},
      {"EDGAR Next", 2, "next#1", true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    options.set_defaults();
    sec_man::set_en_beta_mode(r.mode);
    // A session still signed in from the row before would let the download through without this
    // row's credentials. The old file is removed below for the same reason, as it would pass for a
    // new download.
    sec_man::force_logout();
    http::end_session();
    std::filesystem::remove(table);
    boxes().clear();
    first_request = ent_site->requests().size();
    // Saved for each row, but in mode 0 the CIK and password are typed on the page instead.
    std::snprintf(block.agent_cik, sizeof block.agent_cik, "%s", "0000123456");
    if (r.mode == 1)
      std::snprintf(block.agent_transitional_password, sizeof block.agent_transitional_password, "%s", r.password);
    if (r.mode == 2) {
      std::snprintf(block.en_username, sizeof block.en_username, "%s", "filer@example.com");
      std::snprintf(block.en_password, sizeof block.en_password, "%s", r.password);
      std::snprintf(block.en_totp, sizeof block.en_totp, "%s", ENT_SECRET);
      std::snprintf(block.cik, sizeof block.cik, "%s", "0000123456");  // the sign-in download's CIK setting
      at_utc(ent_utc_of(ENT_MOMENT));  // the moment the stand-in checks the one-time code at
    }
    auto* page = new qvxedgar_options_page(&options, 0, 0);
    run_sheet(page, {[&](HWND w) {
                       // In the other modes the page offers nothing to type here, and the download
                       // takes the credentials saved above.
                       if (r.mode == 0) {
                         ent_set_text(w, qvxedgar_options_page::CIK, "0000123456");
                         ent_set_text(w, qvxedgar_options_page::CCC, "A1b2#c3d");
                         ent_set_text(w, qvxedgar_options_page::PASSWORD, r.password);
                         ent_command(w, qvxedgar_options_page::VERIFY);
                       }
                       ent_set_text(w, qvxedgar_options_page::FEE_TABLE, table.c_str());
                       ent_command(w, qvxedgar_options_page::DOWNLOAD);
                     },
                     press_cancel});
    // The wrong password gets as far as the site as well, so the refusal comes from there and not
    // from a check on the page.
    EXPECT_FALSE(paths_sent("filing").empty());
    if (r.mode == 0) EXPECT_EQ(shown("Login verified."), r.good);
    // A failed login must not leave a file behind, not even an empty one.
    EXPECT_EQ(std::filesystem::exists(table), r.good);
    if (r.good) {
      // Looks for table markup, since an error page saved under this name would exist too.
      std::ifstream in(table);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_NE(text.find("<table"), std::string::npos);
    }
    EXPECT_EQ(block.frt_file[0], 0) << "nothing reaches the settings on Cancel";
  }
  sec_man::set_en_beta_mode(0);
}

// Verify Login signs in with what the page holds: the sign-in service's
// credentials and one-time code on the EN page, the transitional password
// on the transitional page; the company area checks the CCC.
TEST_F(EdgarNextPages, VerifyLoginUsesThePagesCredentials) {
  // Each page appears once with a good and once with a wrong password, so a page that reported
  // success regardless would fail.
  struct row {
    const char* name;
    bool transitional;
    const char* password;
    bool verified;
  } rows[] = {
      {"EN page", false, "next#1", true},
      {"EN page, wrong password", false, "next#2", false},
      {"transitional page", true, "pw#1", true},
      {"transitional page, wrong password", true, "pw#9", false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    boxes().clear();
    sec_man::force_logout();  // a session signed in by the row before would be reused
    http::end_session();
    first_request = ent_site->requests().size();
    dialog_page* page = r.transitional ? static_cast<dialog_page*>(new qvxedgar_ent_page(&options, 0, 0))
                                       : new qvxedgar_en_page(&options, 0, 0);
    run_sheet(page, {[&](HWND w) {
                       ent_set_text(w, enx::CIK, "0000123456");
                       ent_set_text(w, enx::CCC, "A1b2#c3d");
                       if (r.transitional) {
                         ent_set_text(w, enx::PASSWORD, r.password);
                       } else {
                         fill_sign_in(w);
                         // Replaces the good password that fill_sign_in has just typed.
                         ent_set_text(w, enx::EN_PASSWORD, r.password);
                       }
                       ent_command(w, enx::VERIFY_LOGIN);
                     },
                     press_cancel});
    EXPECT_EQ(shown("Login verified."), r.verified);
    // A failed login has to tell the user something too, so silence is wrong in either case.
    EXPECT_FALSE(boxes().empty());
    // Only the EDGAR Next page signs in through the sign-in service, so the transitional rows are
    // not checked for it.
    if (!r.transitional) EXPECT_FALSE(paths_sent("sign-in").empty());
    EXPECT_EQ(block.en_password[0], 0);
    EXPECT_EQ(block.agent_transitional_password[0], 0);
  }
  // The EN page asks for the user name before anything is sent.
  boxes().clear();
  // Moves the mark past the sign-ins above, so the two empty lists below speak for this last page
  // alone.
  first_request = ent_site->requests().size();
  auto* page = new qvxedgar_en_page(&options, 0, 0);
  run_sheet(page, {[](HWND w) {
                     fill_agent(w);
                     ent_command(w, enx::VERIFY_LOGIN);
                   },
                   press_cancel});
  EXPECT_TRUE(paths_sent("sign-in").empty());
  EXPECT_TRUE(paths_sent("filing").empty());
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("Username"), std::string::npos) << boxes()[0];
}

// The Tools button's menu runs the chosen tool with the button disabled
// meanwhile; Escape runs none.
TEST_F(EdgarNextPages, TheToolsMenuRunsTheChosenTool) {
  // The keys steer the menu: two Downs and Return choose Verify API, which sends one request,
  // while Escape closes the menu and sends none.
  struct row {
    const char* name;
    std::vector<WPARAM> keys;
    size_t requests;
  } rows[] = {
      {"Verify API", {VK_DOWN, VK_DOWN, VK_RETURN}, 1},
      {"Escape", {VK_ESCAPE}, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // With a cached answer the first row would send nothing and miss its expected request.
    std::filesystem::remove_all(block.api_cache_path);
    boxes().clear();
    first_request = ent_site->requests().size();
    bool enabled_after = false;
    auto* page = new qvxedgar_ent_page(&options, 0, 0);
    run_sheet(page, {[&](HWND w) {
                       ent_set_text(w, enx::FILER_TOKEN, ent_site->token("filer").c_str());
                       // Queued before the menu opens. The command below does not return until the
                       // menu has closed, so keys posted after it would come too late.
                       for (WPARAM key : r.keys) PostMessageA(w, WM_KEYDOWN, key, 0);
                       // The button's handle goes along in the last argument, as it does when a
                       // real click sends the command.
                       SendMessageA(w, WM_COMMAND, enx::TOOLS, reinterpret_cast<LPARAM>(GetDlgItem(w, enx::TOOLS)));
                       // Read after the tool has finished, since the button must not stay disabled
                       // once the menu is done, whether a tool ran or not.
                       enabled_after = IsWindowEnabled(GetDlgItem(w, enx::TOOLS)) != 0;
                     },
                     press_cancel});
    EXPECT_EQ(paths_sent("api").size(), r.requests);
    EXPECT_EQ(shown("API verified. Filer token is valid."), r.requests == 1);
    EXPECT_TRUE(enabled_after);
  }

  // A menu that cannot be loaded is an internal error; the page stays.
  boxes().clear();
  auto* page = new qvxedgar_en_page(&options, 0, 0);
  run_sheet(page, {[page](HWND w) {
                     const HINSTANCE own = page->module;
                     page->module = reinterpret_cast<HINSTANCE>(0x7e57);  // a module with no resources
                     SendMessageA(w, WM_COMMAND, enx::TOOLS, reinterpret_cast<LPARAM>(GetDlgItem(w, enx::TOOLS)));
                     // Put back before the step ends, so the false handle is gone by the time the
                     // sheet closes the page.
                     page->module = own;
                   },
                   press_cancel});
  ASSERT_EQ(boxes().size(), 1u);
  // The message names the method that failed, which tells this internal error apart from an
  // ordinary tool message.
  EXPECT_NE(boxes()[0].find("qvxedgar_en_page::tools"), std::string::npos) << boxes()[0];
}

// Without a display the sheet cannot be made: it answers the window layer's
// failure at once (the watchdog stays quiet) and keeps nothing.
TEST_F(EdgarNextPages, WithoutADisplayTheSheetFailsAtOnce) {
  // Removes one environment variable for the length of a scope. It remembers whether the variable
  // was set at all, because an unset variable must not come back as an empty one.
  struct ent_unset_env {
    std::string name, old;
    bool had;
    explicit ent_unset_env(const char* n) : name(n) {
      const char* v = std::getenv(n);
      had = v != nullptr;
      // Copied before unsetenv, as the pointer from getenv may no longer be valid after it.
      if (had) old = v;
      unsetenv(n);
    }
    ~ent_unset_env() {
      if (had) setenv(name.c_str(), old.c_str(), 1);
    }
  };
  int result = 0;
  {
    // Any of these three could lead the window layer to a display, so all of them have to go. They
    // are restored at the closing brace, before the checks and before any later test opens a
    // window.
    ent_unset_env a("QT_QPA_PLATFORM"), b("DISPLAY"), c("WAYLAND_DISPLAY");
    // The list of steps is empty because no window ever appears for a step to run in.
    result = run_sheet_steps(new qvxedgar_en_page(&options, 0, 0), {});
  }
  EXPECT_LT(result, 0);
  EXPECT_EQ(block.en_username[0], 0);
}

}  // namespace
