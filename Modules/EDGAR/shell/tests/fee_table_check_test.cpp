// The fee rate table's check against the stand-in filing site's
// "feerate.html" over a legacy login, through the module's own settings
// and download, and the script function EDGARUpdateFeeTable that runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/script/tests/script_host.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/tests/sec_man_fixtures.h"
#include "Modules/EDGAR/shell/edgar_script.h"
#include "Modules/EDGAR/shell/module_control.h"
#include "Modules/EDGAR/submission/edgar_access_seam.h"
#include "Modules/EDGAR/submission/fee_calculator.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/user_interface.h"

namespace {

namespace fs = std::filesystem;

// The script names are read once, by the first script the process runs.
const int fee_check_group_registered = qvxedgar_script::script_register();

// The boxes shown and the answer to the update question.
struct fee_check_state_s {
  // The texts are copied out of each box, so a test can still read them after the box is gone.
  std::vector<std::string> boxes;
  std::vector<int> box_ids;
  std::string asked_log;
  // A test that sets no answer refuses the update, so a table can be replaced only where a test
  // asks for it.
  int answer = mb::IDNO;
  int questions = 0;
};
// The two hooks below take no context argument, so they reach the running test's record through
// this pointer. It is valid only from SetUp to TearDown, and both hooks dereference it without a
// check.
fee_check_state_s* fee_check_state = nullptr;

int fee_check_box(mb::mb_control_s* box) {
  fee_check_state->box_ids.push_back(box->string_id);
  fee_check_state->boxes.push_back(box->text);
  return mb::IDOK;
}
// Keeps only the text of the latest question, while the counter adds up; an empty log leaves an
// empty string.
int fee_check_answer(class log* differences) {
  xStringPool text("test");
  differences->export_log_text(&text);
  fee_check_state->asked_log = text.get_pool_size() > 0 ? text.get_string_pointer(0) : "";
  ++fee_check_state->questions;
  return fee_check_state->answer;
}

// A local table that differs from the stand-in's in the S-1 fee.
const char* const fee_check_older_table =
    "<html><body><table>\n"
    "<tr><th>Form Type</th><th>Fee Rate</th><th>Validity Date</th><th>Fee / Interest</th><th>Fee Type</th></tr>\n"
    "<tr><td>S-1</td><td>0.0001102</td><td>10/01/2024</td><td>Fee</td><td>Offering</td></tr>\n"
    "<tr><td>SC TO-T</td><td>0.0001531</td><td>10/01/2026</td><td>Fee</td><td>Transactional</td></tr>\n"
    "<tr><td>S-1</td><td>0.0875</td><td>10/01/2026</td><td>Interest</td><td>Offering</td></tr>\n"
    "</table></body></html>\n";

// Each test runs the real check with two hooks in place: one records the boxes, the other answers
// the update question. Settings, flags, hooks and loaded rates are process-wide, so SetUp saves or
// resets them and TearDown puts them back.
class FeeTableCheck : public sec_login_site_test {
 protected:
  void SetUp() override {
    sec_login_site_test::SetUp();
    // The download shows its progress window, on the offscreen screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ASSERT_EQ(qvxedgar_man::instance().load_forms_library(EDGAR_FORMS_FILE), 0);
    platform::ui_set_quiet(true);
    saved_flags = support::app()->flags;
    support::app()->flags &= ~mb::FLAG_CONSOLE;
    fee_check_state = &state;
    mb::set_dialog_runner(fee_check_box);
    fee_calculator::set_update_question(fee_check_answer);
    qvxedgar_shell::register_submission_access();
    qvxedgar_shell::register_script_handlers();
    auto& p = edgar_prefs::preferences();
    // The whole block is copied, so one assignment in TearDown undoes every setting a test
    // changes.
    saved_prefs = p;
    std::snprintf(p.cik, sizeof p.cik, "0000123456");
    std::snprintf(p.password, sizeof p.password, "pw#1");
    table = (folder / "VerivAravorAreVideDarav.htm").string();
    // The setting must name the same file as table, which the tests write and compare; snprintf
    // would cut a path longer than the field.
    std::snprintf(p.frt_file, sizeof p.frt_file, "%s", table.c_str());
    // Session and fee table can outlive the test that made them; dropping both makes each test log
    // in and load its rates afresh.
    sec_man::force_logout();
    http::end_session();
    fee_calculator::unload_table();
  }
  void TearDown() override {
    fee_calculator::unload_table();
    fee_calculator::set_update_question(nullptr);
    qvxedgar_access::set(nullptr);
    // The hooks come out before fee_check_state is cleared, as a box shown in between would use a
    // null pointer.
    mb::set_dialog_runner(nullptr);
    support::app()->flags = saved_flags;
    platform::ui_set_quiet(false);
    fee_check_state = nullptr;
    edgar_prefs::preferences() = saved_prefs;
    // Loading rates writes them into the shared forms, so the library is loaded again for the
    // tests that follow.
    qvxedgar_man::instance().load_forms_library(EDGAR_FORMS_FILE);
    sec_login_site_test::TearDown();
  }
  // The result of get_form is dereferenced unchecked, so the name must be in the library SetUp
  // loaded. Calling this again after a check shows the rates as they then stand.
  const edgar_form_s& form(const char* name) {
    qvxedgar_man& man = qvxedgar_man::instance();
    return *man.get_form(man.lookup_form_type(name));
  }
  // The stand-in's page as the session manager downloads it.
  std::string site_copy() {
    const std::string path = (folder / "site-copy.htm").string();
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(sec_man::download_frt(nullptr, nullptr, path.c_str()), 0);
    return test_files::read_file(path);
  }
  // The session held from an earlier download is dropped first.
  void no_server() {
    sec_man::force_logout();
    http::end_session();
    // Port 1 on the local machine stands for a site that does not answer. The change lasts until
    // sec_site is written again, as the script test does after each case.
    std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "127.0.0.1:1");
  }
  bool box_says(const std::string& text) const {
    for (const std::string& box : state.boxes)
      if (box.find(text) != std::string::npos) return true;
    return false;
  }

  fee_check_state_s state;
  std::string table;
  qvxedgar_pref_s saved_prefs{};
  uint64_t saved_flags = 0;
};

TEST_F(FeeTableCheck, IdenticalSiteCopyChangesNothing) {
  const std::string page = site_copy();
  ASSERT_NE(page.find("<td>0.0001531</td>"), std::string::npos) << page;
  test_files::write_file(table, page);
  // Counted after site_copy, whose own download would otherwise satisfy the search for the page
  // below.
  const size_t before = secman_filing_site->requests().size();
  EXPECT_EQ(fee_calculator::check_table(), 0);
  ASSERT_EQ(state.box_ids.size(), 1u);
  EXPECT_EQ(state.box_ids[0], 6156);
  EXPECT_EQ(state.questions, 0);
  EXPECT_EQ(test_files::read_file(table), page);
  // After an identical copy the table stays loaded; after a replacement it does not, as the next
  // test shows.
  EXPECT_EQ(fee_calculator::bLoaded, 1);
  // Forms hold rates as percentages: the page's 0.0001531 becomes 0.01531.
  EXPECT_FLOAT_EQ(form("S-1").fee_rate, 0.01531f);
  // The check asked the filing site's own page, logged in.
  bool asked_page = false;
  const std::vector<std::string> requests = secman_filing_site->requests();
  for (size_t i = before; i < requests.size(); ++i)
    if (requests[i].find("\"path\": \"/feerate.html\"") != std::string::npos) asked_page = true;
  EXPECT_TRUE(asked_page);
}

TEST_F(FeeTableCheck, ChangedSiteRateReplacesTheCopyOnlyAfterYes) {
  const std::string page = site_copy();
  test_files::write_file(table, fee_check_older_table);
  state.answer = mb::IDNO;
  EXPECT_EQ(fee_calculator::check_table(), ERROR_CANCEL);
  // The log turns rates into dollars per million: 0.0001102 x 1,000,000 gives $110.20, and
  // 0.0001531 gives $153.10.
  for (const char* line : {"The current Fee Rate Table does not match the SEC Website", "  Form S-1 fee changed:",
                           "    OLD: Offering fee $110.20 per $1,000,000.00 valid as of 10/01/2024",
                           "    NEW: Offering fee $153.10 per $1,000,000.00 valid as of 10/01/2026",
                           "Download new Table?"})
    EXPECT_NE(state.asked_log.find(line), std::string::npos) << line << "\n" << state.asked_log;
  // The unchanged forms are not listed.
  EXPECT_EQ(state.asked_log.find("SC TO-T"), std::string::npos) << state.asked_log;
  EXPECT_EQ(test_files::read_file(table), fee_check_older_table);

  // The refusal left the older file in place, so the second check finds the same difference and
  // asks again.
  state.answer = mb::IDYES;
  EXPECT_EQ(fee_calculator::check_table(), 0);
  EXPECT_EQ(test_files::read_file(table), page);
  EXPECT_EQ(fee_calculator::bLoaded, 0);
  // Replacing the file leaves the table unloaded, so the new rates reach the forms only through
  // this load.
  ASSERT_EQ(fee_calculator::load_table(), 0);
  EXPECT_FLOAT_EQ(form("S-1").fee_rate, 0.01531f);
  EXPECT_FLOAT_EQ(form("S-1").interest_rate, 8.75f);
}

TEST_F(FeeTableCheck, NoServerKeepsTheLocalTable) {
  test_files::write_file(table, fee_check_older_table);
  no_server();
  ::testing::internal::CaptureStderr();
  const int result = fee_calculator::check_table();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_LT(result, 0);
  EXPECT_EQ(state.questions, 0);
  // The failure message may arrive as a box or on stderr; either is accepted.
  EXPECT_TRUE(box_says("Task \"Download FRT\" could not") ||
              said.find("Task \"Download FRT\" could not") != std::string::npos)
      << said;
  EXPECT_EQ(test_files::read_file(table), fee_check_older_table);
  // The local rates are loaded even though the download failed: 0.0001102 reads as 0.01102.
  EXPECT_FLOAT_EQ(form("S-1").fee_rate, 0.01102f);
}

// The script function runs the check, reads no parameters and answers 0
// whatever the check's outcome.
TEST_F(FeeTableCheck, ScriptFunctionRunsTheCheckAndAnswersZero) {
  struct script_case {
    const char* call;
    bool server;
    int answer;
    bool replaced;
  };
  // The last case would answer yes, so an unchanged file there shows that the question was never
  // put.
  const script_case cases[] = {
      {"EDGARUpdateFeeTable()", true, mb::IDYES, true},
      {"EDGARUpdateFeeTable(1, \"surplus\")", true, mb::IDNO, false},
      {"EDGARUpdateFeeTable()", false, mb::IDYES, false},
  };
  // Fetched before the loop, while the site can still be reached.
  const std::string page = site_copy();
  for (const script_case& c : cases) {
    SCOPED_TRACE(c.call + std::string(c.server ? " with the site" : " without a server"));
    test_files::write_file(table, fee_check_older_table);
    fee_calculator::unload_table();
    // Assigning in place keeps fee_check_state valid. It also resets the answer to IDNO, so the
    // case's answer must be set afterwards.
    state = {};
    state.answer = c.answer;
    if (!c.server) no_server();
    ::testing::internal::CaptureStderr();
    const std::string out = script_testing::run_script(std::string("int r;\nr = ") + c.call +
                                                       ";\nConsolePrint(\"result %d\\n\", r);\n");
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "result 0\n");
    EXPECT_EQ(state.questions, c.server ? 1 : 0);
    EXPECT_EQ(test_files::read_file(table), c.replaced ? page : std::string(fee_check_older_table));
    // Undoes no_server, so the final check below reaches the site again.
    std::snprintf(sec_man::sec_site, sizeof sec_man::sec_site, "%s",
                  secman_filing_site->site_end_point("filing").c_str());
  }
  // The same table seen again: up to date.
  test_files::write_file(table, page);
  fee_calculator::unload_table();
  state = {};
  EXPECT_EQ(script_testing::run_script("ConsolePrint(\"%d\\n\", EDGARUpdateFeeTable());\n"), "0\n");
  // Comparing the whole vector also proves that no other box was shown.
  EXPECT_EQ(state.box_ids, std::vector<int>{6156});
}

TEST(EdgarScriptHandlers, OnlyCodesOfTheFullTableTakeAHandler) {
  auto probe = [](script*, sp_call_s*) { return 0; };
  // A refused code must answer ERROR_PARAMETER even though the handler itself is valid.
  EXPECT_EQ(qvxedgar_script::set_handler(0x61000999u, probe), ERROR_PARAMETER);
  EXPECT_EQ(qvxedgar_script::set_handler(0x62000037u, probe), ERROR_PARAMETER);
  // Clearing a code that has none is harmless; the module's own is set again.
  EXPECT_EQ(qvxedgar_script::set_handler(qvxedgar_script::GROUP_CODE | 0x036u, nullptr), 0);
  // The handler table outlives this test, so later scripts need the cleared entry back.
  qvxedgar_shell::register_script_handlers();
}

}  // namespace
