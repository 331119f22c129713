// The SEC's data for a CIK library entry: the company database's address
// block split, the address choice, and "Retrieve Data from SEC..." run
// offscreen against the stand-in sites by each of its three methods, with
// the ticker from the public site, the failures that keep the dialog open,
// and the manager's Tools command that fills its controls.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/tests/api_test_support.h"
#include "Modules/EDGAR/shell/libraries/cik_library.h"
#include "Modules/EDGAR/shell/libraries/password_dlg.h"
#include "Modules/EDGAR/shell/libraries/ro_dialogs.h"
#include "Modules/EDGAR/shell/libraries/sec_data_dlg.h"
#include "Modules/EDGAR/shell/libraries/tests/library_test_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

// The caption is how a step finds its window: each modal step in this file names the dialog it
// acts on by title, so these two texts must match the dialogs' titles exactly.
constexpr char SECD_TEST_CAPTION[] = "Retrieve Data from SEC...";
constexpr char SECD_TEST_CONFLICT[] = "Address Conflict...";

// The buffer starts zeroed, so a read that writes nothing comes back as an empty string. Texts of
// 512 characters or more are cut to 511.
std::string secd_test_text(HWND d, int id) {
  char text[512] = {};
  win::GetWindowTextA(win::GetDlgItem(d, id), text, sizeof text);
  return text;
}
void secd_test_type(HWND d, int id, const char* text) { win::SetWindowTextA(win::GetDlgItem(d, id), text); }
// Only the state 1 counts as checked. A mixed box, state 2, would read as unchecked.
bool secd_test_checked(HWND d, int id) {
  return win::SendMessageA(win::GetDlgItem(d, id), win::BM_GETCHECK, 0, 0) == 1;
}
bool secd_test_enabled(HWND d, int id) { return win::IsWindowEnabled(win::GetDlgItem(d, id)) != 0; }
// A radio button chosen as a click would choose it.
void secd_test_choose(HWND d, int id, std::initializer_list<int> group) {
  // BM_SETCHECK neither clears the other buttons of a group nor notifies the parent. The loop
  // therefore sets each button itself, and the WM_COMMAND after it lets the dialog react, for
  // example by enabling the CCC box for method 302.
  for (int other : group) win::SendMessageA(win::GetDlgItem(d, other), win::BM_SETCHECK, other == id ? 1 : 0, 0);
  win::SendMessageA(d, win::WM_COMMAND, win::MAKEWPARAM(id, 0), 0);
}
// Posted rather than sent, so the step returns before the dialog handles the command. With a send,
// an OK would run the whole retrieval, and any conflict dialog it opens, inside the step that
// pressed it.
void secd_test_post(HWND d, int id) { win::PostMessageA(d, win::WM_COMMAND, id, 0); }

TEST(SecDataAddress, BlocksSplitIntoStreetCityStateAndZip) {
  struct Case {
    const char* block;
    bool caps;
    sec_data::address_s expected;
  };
  // Each expected address reads street 1, street 2, city, state, zip. The second row shows that
  // recasing covers the state as well: "DE" becomes "De", not only "DOVER" "Dover".
  const Case cases[] = {
      {"1 MAIN ST<BR>DOVER, DE 19901", false, {"1 MAIN ST", "", "DOVER", "DE", "19901"}},
      {"1 MAIN ST<BR>DOVER, DE 19901", true, {"1 Main St", "", "Dover", "De", "19901"}},
      // Three lines: the second is street 2.
      {"100 PARK AVE<BR>SUITE 500<BR>NEW YORK, NY 10017", false, {"100 PARK AVE", "SUITE 500", "NEW YORK", "NY", "10017"}},
      // Words joined with one blank; a zip with its extension.
      {"  9   ELM  RD <BR>SAINT   PAUL ,  MN 55101-1234", false, {"9 ELM RD", "", "SAINT PAUL", "MN", "55101-1234"}},
      // No comma: the city runs up to the zip mark, the zip code takes the
      // state's place.
      {"1 MAIN ST<BR>DOVER DE 19901", false, {"1 MAIN ST", "", "DOVER DE", "19901", ""}},
      // No blank with four characters after it: the last word is the state.
      {"PO BOX 1<BR>LONDON, X0", false, {"PO BOX 1", "", "LONDON", "X0", ""}},
      // Four lines: the second line is not the last one, nor street 2.
      {"A<BR>B<BR>C<BR>TOWN, ST 12345", false, {"A", "", "TOWN", "ST", "12345"}},
      // No "<BR>": nothing.
      {"1 MAIN ST DOVER, DE 19901", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    const sec_data::address_s a = sec_data::split_address(c.block, c.caps);
    EXPECT_EQ(a.street1, c.expected.street1);
    EXPECT_EQ(a.street2, c.expected.street2);
    EXPECT_EQ(a.city, c.expected.city);
    EXPECT_EQ(a.state, c.expected.state);
    EXPECT_EQ(a.zip, c.expected.zip);
  }
}

// The offscreen fixture: a library folder, the boxes recorded, the stand-in
// sites in the settings and the session manager pointed at them.
class SecData : public library_testing::LibraryFolder {
 protected:
  // The last argument 0 keeps a platform already chosen in the environment, so the suite can still
  // be run on a visible display.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    // The whole preferences record is copied before anything changes it, since the lines below
    // overwrite tokens, login and cache settings in place. TearDown puts this copy back.
    saved = edgar_prefs::preferences();
    LibraryFolder::SetUp();
    platform::ui_set_quiet(true);
    dialog_module::register_window_classes();
    server = api_test::shared_server();
    ASSERT_TRUE(server->ready()) << "the EDGAR stand-in did not start";
    server->trust();
    server->set_scenario("{}");
    qvxedgar_pref_s& p = edgar_prefs::preferences();
    std::snprintf(p.filer_token, sizeof p.filer_token, "%s", server->token("filer").c_str());
    std::snprintf(p.user_token, sizeof p.user_token, "%s", server->token("user").c_str());
    std::snprintf(p.agent_cik, sizeof p.agent_cik, "%s", "0000123456");
    // The cache lies in the test's own folder, so replies stored by one test are not found by the
    // next.
    std::snprintf(p.api_cache_path, sizeof p.api_cache_path, "%s", (folder / "api-cache").string().c_str());
    p.api_cache_override = -1;
    p.api_rate_limit_mode = API_RATE_NONE;
    // The login CIK and password are what make the company area method available in legacy mode.
    // The methods test blanks the password to see it disabled.
    std::snprintf(p.cik, sizeof p.cik, "%s", "0000123456");
    std::snprintf(p.password, sizeof p.password, "%s", "pw#1");
    p.fix_sec_address_casing = 0;
    saved_ini = support::app()->ini_name;
    support::set_record_text(support::app()->ini_name, (folder / "application.ini").string());
    write_hosts(server->site_end_point("companydb"));
    // The hosts file and the preferences are written first, and a session manager left from before
    // is shut down, so the one created here starts under this test's settings.
    sec_man::shutdown();
    ASSERT_EQ(sec_man::create(), 0);
    sec_man::set_en_beta_mode(0);
    // The site is a global buffer outside the preferences record, so it needs its own saved copy.
    // It is set only once the manager exists, and TearDown restores it before shutting the manager
    // down.
    std::snprintf(saved_site, sizeof saved_site, "%s", sec_man::sec_site);
    std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s", server->site_end_point("filing").c_str());
    // The server is shared between tests and its request log keeps growing. Remembering the length
    // here lets requests_with count this test's requests alone.
    log_start = server->requests().size();
  }
  // Settings are undone before the base class runs its own TearDown, because the ini file they
  // refer to lies in the base class's folder.
  void TearDown() override {
    std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s", saved_site);
    sec_man::shutdown();
    support::set_record_text(support::app()->ini_name, saved_ini);
    edgar_prefs::preferences() = saved;
    platform::ui_set_quiet(false);
    LibraryFolder::TearDown();
  }
  void write_hosts(const std::string& company_db) {
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // method returns. Opening it replaces the old content, which lets a test call this again to
    // move the company database elsewhere.
    std::ofstream(folder / "application.ini", std::ios::binary)
        << "[EDGAR API Options]\r\nAPI URL=" + server->end_point() + "\r\n[EDGAR Hosts]\r\nCompany Database=" +
               company_db + "\r\nPublic Site=https://" + server->site_end_point("public") + "\r\n";
  }
  // Counts log lines written since SetUp that name the site and contain the part anywhere. The
  // site is matched as text, with exactly one blank after the colon, so the log's formatting
  // matters. Counts add up over a test: a second identical run would give 2.
  size_t requests_with(const char* site, const std::string& part) const {
    size_t n = 0;
    const std::vector<std::string> lines = server->requests();
    for (size_t i = log_start; i < lines.size(); ++i)
      if (lines[i].find(std::string("\"site\": \"") + site + "\"") != std::string::npos &&
          lines[i].find(part) != std::string::npos)
        ++n;
    return n;
  }

  // The dialog over the library's pool, noting each OK it has answered.
  struct watched_dlg : sec_data_dlg {
    // The count goes up only after the base method has returned, whether it accepted the entry or
    // not. While a retrieval is running, or a conflict dialog is open inside it, steps still see
    // the old number and can tell that the OK is unfinished.
    int validate() override {
      const int r = sec_data_dlg::validate();
      ++answered;
      return r;
    }
    int answered = 0;
  };
  // Runs the dialog: `steps` on it (each after the OK before it was
  // answered), then Cancel unless the last OK closed it. Its result.
  int run_dialog(const std::vector<std::function<void(HWND, watched_dlg&)>>& steps, std::string* status = nullptr,
                 std::vector<modal_steps::step_s> nested = {}) {
    watched_dlg page;
    page.strings = &strings;
    page.result = &result;
    // The pool's size on opening is the mark for dropping texts of a failed try. The failure tests
    // check that the pool is back at this size after Cancel.
    page.pool_mark = static_cast<int>(strings.size());
    std::vector<modal_steps::step_s> all;
    for (size_t i = 0; i < steps.size(); ++i) {
      // The step and its index are captured by value because the loop variables are gone when the
      // driver calls the lambda. The page can be held by reference, since it outlives the modal
      // run below.
      all.push_back({SECD_TEST_CAPTION, [this, &page, step = steps[i], i](HWND d) {
                       // Step i needs i answered OKs: step 0 runs at once, step 1 waits until
                       // answered is 1. Stepping the driver's index back makes it offer the same
                       // step again instead of moving on.
                       if (page.answered < static_cast<int>(i)) {  // the OK before is still at work
                         --modal_steps::driver().next;
                         return;
                       }
                       step(d, page);
                     }});
      // Nested steps go right after the first one, because a conflict dialog opens while the first
      // OK is still being answered. The order becomes ask, conflict, then Cancel, and that last
      // step waits for the count to reach 1.
      if (i == 0)
        for (auto& n : nested) all.push_back(n);
    }
    const int answer = modal_steps::run(all, [&] {
      ::dialog box;
      box.hinstance = library_dialogs::module();
      box.mode = ::dialog::MODAL;
      box.pages[0] = &page;
      const int r = box.open();
      // The page lives on this function's stack and is only lent to the box, so the pointer is
      // cleared before the box is destroyed.
      box.pages[0] = nullptr;
      return r;
    }, {SECD_TEST_CONFLICT});
    // Only the cancel_noting_status step writes last_status. A run without that step hands back
    // whatever an earlier run of the same test noted.
    if (status) *status = last_status;
    return answer;
  }
  // A step: the CIK (and CCC) typed, the method chosen, OK.
  static std::function<void(HWND, watched_dlg&)> ask(const char* cik, int method, const char* ccc = "") {
    // The lambda copies the pointers, not the texts, so callers must pass strings that live until
    // the run ends, such as literals. Methods are 301 for the company database, 302 for the
    // company area and 303 for the API.
    return [=](HWND d, watched_dlg&) {
      secd_test_type(d, 203, cik);
      secd_test_choose(d, method, {301, 302, 303});
      secd_test_type(d, 204, ccc);
      secd_test_post(d, win::IDOK);
    };
  }
  // A step: the status line noted, Cancel.
  std::function<void(HWND, watched_dlg&)> cancel_noting_status() {
    return [this](HWND d, watched_dlg&) {
      // The status is read before Cancel is posted, as the control is gone once the dialog closes.
      last_status = secd_test_text(d, 401);
      secd_test_post(d, win::IDCANCEL);
    };
  }
  std::string text(int32_t at) const { return strings.get(at); }
  void reset_result() {
    // Text fields hold positions in the pool, and -1 stands for no text, so a test can tell a
    // field never filled from a filled one. The pool itself is not emptied, and texts of earlier
    // runs in the same test remain in it.
    result = cik_entry_s::blank();
    for (int32_t* slot : {&result.cik, &result.ccc, &result.name, &result.street1, &result.street2, &result.city,
                          &result.state, &result.zip, &result.contact, &result.phone, &result.irs, &result.file_num,
                          &result.ticker})
      *slot = -1;
    result.type = 0;
  }

  qvxedgar_pref_s saved{};
  edgar_stand_in* server = nullptr;
  std::string saved_ini;
  char saved_site[128] = {};
  size_t log_start = 0;
  cik_text_pool strings;
  cik_entry_s result{};
  std::string last_status;
};

TEST_F(SecData, TheMethodsOfferedFollowTheLoginAndTokens) {
  struct Case {
    int mode;
    bool password, next_login, tokens;
    bool area, api;
  };
  // The expected columns are the company area and the API. The area goes with the EDGAR password
  // in mode 0 and with the newer login in mode 2, while the API needs a mode other than 0 and both
  // tokens.
  const Case cases[] = {
      {0, true, false, true, true, false},   // legacy: the API is not offered
      {0, false, false, true, false, false},  // legacy without the EDGAR password
      {1, false, false, true, false, true},   // transitional: no transitional password
      {2, false, true, true, true, true},
      {2, false, true, false, true, false},   // a token missing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    qvxedgar_pref_s& p = edgar_prefs::preferences();
    std::snprintf(p.password, sizeof p.password, "%s", c.password ? "pw#1" : "");
    std::snprintf(p.en_username, sizeof p.en_username, "%s", c.next_login ? "filer@example.com" : "");
    std::snprintf(p.en_password, sizeof p.en_password, "%s", c.next_login ? "next#1" : "");
    if (!c.tokens) p.user_token[0] = 0;
    sec_man::set_en_beta_mode(c.mode);
    // Most flags start at the opposite of what is expected: ccc_first is true but must end false,
    // for instance. If the step never ran, the checks below would fail instead of passing by
    // accident.
    bool area = false, api = false, database = false, ccc_first = true, ccc_area = false, ccc_api = true;
    run_dialog({[&](HWND d, watched_dlg&) {
      database = secd_test_checked(d, 301);
      area = secd_test_enabled(d, 302);
      api = secd_test_enabled(d, 303);
      ccc_first = secd_test_enabled(d, 204);
      secd_test_choose(d, 302, {301, 302, 303});
      ccc_area = secd_test_enabled(d, 204);
      secd_test_choose(d, 303, {301, 302, 303});
      ccc_api = secd_test_enabled(d, 204);
      secd_test_post(d, win::IDCANCEL);
    }});
    EXPECT_TRUE(database);
    EXPECT_EQ(area, c.area);
    EXPECT_EQ(api, c.api);
    EXPECT_FALSE(ccc_first);
    EXPECT_TRUE(ccc_area);
    EXPECT_FALSE(ccc_api);
    // The preferences persist from case to case, so a token blanked for one row is put back before
    // the next.
    std::snprintf(p.user_token, sizeof p.user_token, "%s", server->token("user").c_str());
  }
}

TEST_F(SecData, TheCompanyDatabaseFillsTheEntryAndTheTicker) {
  reset_result();
  edgar_prefs::preferences().fix_sec_address_casing = 1;
  EXPECT_EQ(run_dialog({ask("0000012345", 301)}), 0);
  EXPECT_EQ(text(result.name), "STAND-IN TRUST");
  EXPECT_EQ(text(result.cik), "0000012345");
  EXPECT_EQ(text(result.irs), "123456789");
  EXPECT_EQ(text(result.file_num), "811-01234");
  EXPECT_EQ(text(result.street1), "1 Main St");
  // The address block has two lines, so there is no second street and the field stays at -1 rather
  // than pointing to an empty text.
  EXPECT_EQ(result.street2, -1);
  EXPECT_EQ(text(result.city), "Dover");
  EXPECT_EQ(text(result.state), "De");
  EXPECT_EQ(text(result.zip), "19901");
  EXPECT_EQ(text(result.phone), "302-555-0100");
  EXPECT_EQ(text(result.ticker), "STND");
  EXPECT_EQ(result.ccc, -1);
  EXPECT_EQ(requests_with("companydb", "cik=0000012345&main_back=2"), 1u);
  // The ticker takes two requests to the public site: a listing for the CIK, then a filing's text.
  // The listing is asked with the padded CIK, while the archive path uses 12345 without leading
  // zeros.
  EXPECT_EQ(requests_with("public", "CIK=0000012345&type=&owner=only&count=40&action=getcurrent"), 1u);
  EXPECT_EQ(requests_with("public", "/Archives/edgar/data/12345/000001234526000001.txt"), 1u);
  EXPECT_TRUE(boxes.ids.empty());

  // Three lines and an IRS number of zeros, the casing left alone.
  edgar_prefs::preferences().fix_sec_address_casing = 0;
  reset_result();
  EXPECT_EQ(run_dialog({ask("0000133133", 301)}), 0);
  EXPECT_EQ(text(result.street1), "100 PARK AVE");
  EXPECT_EQ(text(result.street2), "SUITE 500");
  EXPECT_EQ(text(result.city), "NEW YORK");
  EXPECT_EQ(text(result.state), "NY");
  EXPECT_EQ(text(result.zip), "10017");
  // An IRS number made only of zeros is treated as none, so nothing is stored.
  EXPECT_EQ(result.irs, -1);
}

TEST_F(SecData, FailuresKeepTheDialogAndDropTheirTexts) {
  struct Case {
    const char* cik;
    int box;  // 0: none
    const char* box_part;
  };
  const Case cases[] = {
      {"0000000500", 6145, "Internal server error. CIK may be invalid."},
      {"0000000404", 6145, "The CIK was not found."},
      {"0000000002", 6145, "No companies were found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cik);
    reset_result();
    boxes.ids.clear();
    boxes.texts.clear();
    // Measured for each case, since a failed try must give back every byte it added to the pool,
    // including texts stored before the failure showed.
    const size_t before = strings.size();
    std::string status;
    // A good attempt's texts, then a failed one: OK, the failure, Cancel.
    EXPECT_EQ(run_dialog({ask(c.cik, 301), cancel_noting_status()}, &status), ERROR_CANCEL);
    EXPECT_EQ(status, "Failed. CIK may be invalid.");
    // An ASSERT, because the lines after it index element 0 and would read past the end if no box
    // had been shown.
    ASSERT_EQ(boxes.ids.size(), 1u);
    EXPECT_EQ(boxes.ids[0], c.box);
    EXPECT_NE(boxes.texts[0].find(c.box_part), std::string::npos) << boxes.texts[0];
    EXPECT_EQ(strings.size(), before);
    EXPECT_EQ(result.name, -1);
  }
  // An unreachable company database: 6144 with its host.
  write_hosts("localhost:1");
  // The records still hold the last case's box and must be emptied for the count of one to mean
  // anything. The session manager is not created again, so the new host has to be picked up from
  // the settings at the time of the request.
  boxes.ids.clear();
  boxes.texts.clear();
  std::string status;
  EXPECT_EQ(run_dialog({ask("0000012345", 301), cancel_noting_status()}, &status), ERROR_CANCEL);
  EXPECT_EQ(status, "Failed. CIK may be invalid.");
  ASSERT_EQ(boxes.ids.size(), 1u);
  EXPECT_EQ(boxes.ids[0], 6144);
  EXPECT_NE(boxes.texts[0].find("Check CIK"), std::string::npos);
  EXPECT_NE(boxes.texts[0].find("localhost:1"), std::string::npos);
}

TEST_F(SecData, ASecondTryAfterAFailureKeepsOnlyItsOwnTexts) {
  reset_result();
  const size_t before = strings.size();
  // The second ask runs in the same dialog and waits until the first OK has failed. It must then
  // start from a pool that is back at its mark.
  EXPECT_EQ(run_dialog({ask("0000000500", 301), ask("0000020000", 301)}), 0);
  EXPECT_EQ(text(result.name), "PLAIN COMPANY INC");
  EXPECT_EQ(result.irs, -1);  // "000000000"
  // Only the second attempt's texts are in the pool.
  size_t texts = 0;
  // Texts lie one after another, each ended by a zero byte, so the next begins at length plus one:
  // "DOVER" takes six places. Walking from the old size counts only what this dialog left behind.
  for (size_t at = before; at < strings.size(); at += std::strlen(strings.get(static_cast<int32_t>(at))) + 1) ++texts;
  EXPECT_EQ(texts, 9u);  // name, CIK, file number, street 1, city, state, zip, phone, ticker
}

TEST_F(SecData, TheCompanyAreaAsksBetweenDifferingAddresses) {
  // Mailing and filer addresses differ: the choice opens with Mailing.
  reset_result();
  bool mailing_first = false, contact_disabled = false;
  std::string filer_text;
  const int answer = run_dialog({ask("123456", 302, "A1b2#c3d")}, nullptr,
                                {{SECD_TEST_CONFLICT, [&](HWND d) {
                                    // The conflict dialog has its own numbering. Here 304 is the
                                    // mailing address, 301 the filer address and 302 the
                                    // contact's, unrelated to the method buttons with the same
                                    // numbers.
                                    mailing_first = secd_test_checked(d, 304) && !secd_test_checked(d, 301);
                                    contact_disabled = !secd_test_enabled(d, 302);
                                    filer_text = secd_test_text(d, 201);
                                    secd_test_post(d, win::IDOK);
                                  }}});
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(mailing_first);
  EXPECT_TRUE(contact_disabled);
  EXPECT_EQ(filer_text, "1 Main Street\r\nDover, De 19901");
  EXPECT_EQ(text(result.name), "ACME WIDGETS & SONS");
  EXPECT_EQ(text(result.ccc), "A1b2#c3d");
  EXPECT_EQ(text(result.street1), "Po Box 9");
  EXPECT_EQ(text(result.street2), "Floor 3");
  EXPECT_EQ(text(result.city), "New York");
  EXPECT_EQ(text(result.zip), "10001");
  EXPECT_EQ(text(result.irs), "123456789");
  EXPECT_EQ(text(result.file_num), "001-12345");
  // The CIK typed as 123456 is padded to ten digits, and the "#" in the CCC is escaped as %23,
  // since a bare one would end the query part of a URL.
  EXPECT_EQ(requests_with("filing", "handler=cikccc&CIK=0000123456&CCC=A1b2%23c3d"), 1u);  // as the check leaves it

  // The filer address chosen instead.
  reset_result();
  run_dialog({ask("123456", 302, "A1b2#c3d")}, nullptr, {{SECD_TEST_CONFLICT, [&](HWND d) {
                                                             secd_test_choose(d, 301, {301, 302, 303, 304});
                                                             secd_test_post(d, win::IDOK);
                                                           }}});
  EXPECT_EQ(text(result.street1), "1 Main Street");
  EXPECT_EQ(text(result.city), "Dover");

  // Alike addresses need no choice; the country stands in for the state.
  reset_result();
  // No conflict step is passed: equal addresses must go straight through to a closed dialog with
  // result 0.
  EXPECT_EQ(run_dialog({ask("0000123457", 302, "A1b2#c3d")}), 0);
  EXPECT_EQ(text(result.street1), "5 Elm St");
  EXPECT_EQ(text(result.state), "CANADA");
  EXPECT_EQ(text(result.contact), "Jane Doe");
  EXPECT_EQ(result.type, 3);  // "FILING AGENT"
}

TEST_F(SecData, TheCompanyAreaNeedsTheCccAndAnAcceptedPair) {
  reset_result();
  std::string status;
  EXPECT_EQ(run_dialog({ask("123456", 302, ""), cancel_noting_status()}, &status), ERROR_CANCEL);
  EXPECT_EQ(boxes.ids, std::vector<int>{6113});
  // A missing CCC is caught before anything is sent, so the filing site sees no request at all.
  EXPECT_EQ(requests_with("filing", "handler"), 0u);
  // A refused pair: the site's status, then the dialog's.
  boxes.ids.clear();
  EXPECT_EQ(run_dialog({ask("123456", 302, "wrong#cc"), cancel_noting_status()}, &status), ERROR_CANCEL);
  EXPECT_EQ(status, "Failed. Verify login information.");
  EXPECT_EQ(result.name, -1);
}

TEST_F(SecData, TheApiFillsTheEntryOrShowsItsError) {
  // SetUp leaves mode 0, in which the API button is disabled, so the mode has to change before the
  // dialog opens.
  sec_man::set_en_beta_mode(2);
  reset_result();
  EXPECT_EQ(run_dialog({ask("0000000134", 303)}), 0);
  EXPECT_EQ(text(result.name), "Maple Leaf Corp");
  EXPECT_EQ(text(result.street1), "1 Bay Street");
  EXPECT_EQ(text(result.city), "Toronto");
  EXPECT_EQ(text(result.state), "A6");  // the foreign state for the missing state code
  EXPECT_EQ(text(result.zip), "M5J 2N8");
  EXPECT_EQ(text(result.contact), "John Smith");
  EXPECT_EQ(text(result.phone), "416-555-0134");
  EXPECT_EQ(text(result.irs), "111222333");
  EXPECT_EQ(text(result.file_num), "333-00134");
  EXPECT_EQ(result.type, 2);
  EXPECT_EQ(requests_with("api", "/fm/0000000134"), 1u);

  // An error reply: its message in the status line, the dialog kept.
  reset_result();
  std::string status;
  EXPECT_EQ(run_dialog({ask("0000000403", 303), cancel_noting_status()}, &status), ERROR_CANCEL);
  EXPECT_EQ(status, "Forbidden");
  EXPECT_EQ(result.name, -1);

  // Differing business and mailing addresses: the choice, Cancel ends the try.
  reset_result();
  // Cancel in the conflict dialog gives up this try only. The main dialog stays open, and the
  // noting step then closes it, which is where the ERROR_CANCEL comes from.
  EXPECT_EQ(run_dialog({ask("0000123456", 303), cancel_noting_status()}, &status,
                       {{SECD_TEST_CONFLICT, [&](HWND d) { secd_test_post(d, win::IDCANCEL); }}}),
            ERROR_CANCEL);
  EXPECT_EQ(result.name, -1);
}

TEST_F(SecData, TickerPagesOfUnknownCiksAreTold) {
  struct Case {
    const char* cik;
    const char* box_part;  // null: no box
  };
  // The company database knows every CIK but 404 and 2; the public site's
  // answers are by CIK.
  const Case cases[] = {{"0000000405", "Invalid CIK."}, {"0000000406", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cik);
    reset_result();
    boxes.ids.clear();
    boxes.texts.clear();
    // A failed ticker lookup does not fail the retrieval: the dialog still closes with 0 and the
    // company's data, and only the ticker stays at -1.
    EXPECT_EQ(run_dialog({ask(c.cik, 301)}), 0);
    EXPECT_EQ(text(result.name), "STAND-IN TRUST");
    EXPECT_EQ(result.ticker, -1);
    if (c.box_part) {
      ASSERT_EQ(boxes.ids, std::vector<int>{6145});
      EXPECT_NE(boxes.texts[0].find(c.box_part), std::string::npos) << boxes.texts[0];
      EXPECT_NE(boxes.texts[0].find(sec_man::sec_site), std::string::npos);
    } else {
      EXPECT_TRUE(boxes.ids.empty());
    }
  }
}

TEST_F(SecData, TheManagersToolFillsItsControls) {
  {
    cik_library lib;
    lib.silent = 1;
    ASSERT_EQ(lib.open(1, 0), 0);
    lib.modified = 1;
    ASSERT_EQ(lib.close(), 0);
  }
  cik_library lib;
  // The two sizes start unequal, so the comparison at the end fails if the steps that measure them
  // never run.
  size_t pool_before = 0, pool_after = 1;
  std::string name, street1, city, ticker, cik;
  int type = -1;
  std::vector<modal_steps::step_s> steps = {
      {"CIK Library Manager", [&](HWND d) {
         pool_before = lib.strings.size();
         secd_test_post(d, 10836);
       }},
      {SECD_TEST_CAPTION, [&](HWND d) {
         // No method is chosen because the dialog opens with the company database already
         // selected.
         secd_test_type(d, 203, "0000012345");
         secd_test_post(d, win::IDOK);
       }},
      {"CIK Library Manager", [&](HWND d) {
         // Both conditions are needed. The manager may be offered this step while the retrieval
         // dialog is still open, or after it has closed but before the CIK box is filled, and
         // reading then would give empty texts.
         if (win::FindWindowA(nullptr, SECD_TEST_CAPTION) || secd_test_text(d, 201).empty()) {
           --modal_steps::driver().next;  // the retrieval is still at work
           return;
         }
         cik = secd_test_text(d, 201);
         name = secd_test_text(d, 209);
         street1 = secd_test_text(d, 212);
         city = secd_test_text(d, 214);
         ticker = secd_test_text(d, 218);
         type = static_cast<int>(win::SendMessageA(win::GetDlgItem(d, 303), win::CB_GETCURSEL, 0, 0));
         // Measured while the manager is still open, after its controls are filled, so it shows
         // that the retrieved texts live on in the controls alone.
         pool_after = lib.strings.size();
         secd_test_post(d, win::IDCANCEL);
       }}};
  modal_steps::run(steps, [&] { return lib.run_editor(); }, {SECD_TEST_CAPTION}, 15000);
  EXPECT_EQ(cik, "0000012345");
  EXPECT_EQ(name, "STAND-IN TRUST");
  EXPECT_EQ(street1, "1 MAIN ST");
  EXPECT_EQ(city, "DOVER");
  EXPECT_EQ(ticker, "STND");
  EXPECT_EQ(type, 0);
  EXPECT_EQ(pool_after, pool_before);  // the texts were taken back
  EXPECT_TRUE(lib.entries.empty());    // nothing added until the user adds
}

}  // namespace

namespace {

TEST_F(SecData, AManagerWithoutTheCikPoolGetsTheTexts) {
  // Here the results are plain strings instead of pool positions, so a missing value is an empty
  // string rather than -1. The zero IRS number of this CIK shows it. The type is a number and
  // keeps -1 for none.
  sec_data::found_s found;
  const int answer = modal_steps::run(SECD_TEST_CAPTION, {[](HWND d) {
                                        secd_test_type(d, 203, "0000133133");
                                        secd_test_post(d, win::IDOK);
                                      }},
                                      [&] { return sec_data::run(&found); });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(found.name, "THREE LINE HOLDINGS");
  EXPECT_EQ(found.address.street2, "SUITE 500");
  EXPECT_EQ(found.irs, "");
  EXPECT_EQ(found.phone, "212-555-0133");
  EXPECT_EQ(found.ticker, "STND");
  EXPECT_EQ(found.type, -1);
}

}  // namespace

namespace {

// The reporting-owner dialogs' step: the CIK they hold starts the dialog,
// the texts come back in the owner's order with the ticker last.
TEST_F(SecData, TheReportingOwnerStepStartsWithItsCik) {
  std::string fields[9];
  std::string typed;
  const int answer = modal_steps::run(SECD_TEST_CAPTION, {[&](HWND d) {
                                        // The box is read before OK, which proves that the CIK was
                                        // filled in by the caller. Nothing is typed in this step.
                                        typed = secd_test_text(d, 203);
                                        secd_test_post(d, win::IDOK);
                                      }},
                                      [&] { return ro_dialogs::retrieve_sec_data(nullptr, "0000133133", fields); });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(typed, "0000133133");
  EXPECT_EQ(fields[0], "0000133133");
  EXPECT_EQ(fields[1], "");
  EXPECT_EQ(fields[2], "THREE LINE HOLDINGS");
  EXPECT_EQ(fields[3], "100 PARK AVE");
  EXPECT_EQ(fields[4], "SUITE 500");
  EXPECT_EQ(fields[5], "NEW YORK");
  EXPECT_EQ(fields[6], "NY");
  EXPECT_EQ(fields[7], "10017");
  EXPECT_EQ(fields[8], "STND");
  // Cancel leaves the texts alone.
  fields[2] = "kept";
  // The marker text set above would be overwritten by any copying back, so finding it unchanged
  // shows that Cancel returns before the fields are touched.
  EXPECT_EQ(modal_steps::run(SECD_TEST_CAPTION, {[](HWND d) { secd_test_post(d, win::IDCANCEL); }},
                             [&] { return ro_dialogs::retrieve_sec_data(nullptr, "", fields); }),
            ERROR_CANCEL);
  EXPECT_EQ(fields[2], "kept");
}

}  // namespace
