// The checks before a filing and what follows it: the size limits (read in
// 64 bits), the validation and queue questions, the parameters that keep
// questions and messages away, the route by mode and tokens, the guard
// before a second LIVE filing and the lock after a LIVE upload cut short.
#include "Modules/EDGAR/access/submit_checks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/core/collab_app.h"
#include "FrameWork/Collaboration/core/collaboration.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/tests/submit_test_support.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/tests/modal_steps.h"

namespace {

using namespace submit_testing;

const char CHECKS_SUBMISSION[] = "<?xml version=\"1.0\"?>\r\n<edgarSubmission/>\r\n";

class submit_checks_test : public submit_test {};

// Sizes at and around the limits (sparse files), the ABS-EE forms' own,
// and a file past 4 GiB that a 32-bit size would take for a small one.
TEST_F(submit_checks_test, SizeLimits) {
  struct size_case {
    uint64_t size;
    const char* form_type;
    int answer;
    int result;
    const char* shown;  // null: nothing asked
  };
  const char* const grace_10k =
      "|Q||Submission file exceeds SEC maximum file size of 209,715,200 Bytes but may be within the allowable "
      "grace amount.  File anyway?";
  const char* const refused_10k =
      "|X||Submission file exceeds SEC maximum file size of 209,715,200 Bytes.  File cannot be transmitted.";
  const size_case cases[] = {
      {209715199, "10-K", mb::IDNO, 0, nullptr},
      {209715200, "10-K", mb::IDYES, 0, grace_10k},
      {209715200, "10-K", mb::IDNO, ERROR_CANCEL, grace_10k},
      {262143999, "10-K", mb::IDYES, 0, grace_10k},
      {262144000, "10-K", mb::IDYES, ERROR_CANCEL, refused_10k},
      {650000000, "ABS-EE/A", mb::IDYES, 0,
       "|Q||Submission file exceeds SEC maximum file size of 629,145,600 Bytes but may"},
      {681574400, "abs-ee", mb::IDYES, ERROR_CANCEL,
       "|X||Submission file exceeds SEC maximum file size of 629,145,600 Bytes."},
      {(uint64_t{1} << 32) + 100, "10-K", mb::IDYES, ERROR_CANCEL, refused_10k},
  };
  for (const size_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " " + c.form_type);
    open_document(CHECKS_SUBMISSION, c.form_type);
    fs::resize_file(document, c.size);
    shown() = shown_s{};
    shown().answer = c.answer;
    EXPECT_EQ(sec_man::submit_warning(&request), c.result);
    if (!c.shown) {
      EXPECT_TRUE(shown().texts.empty()) << shown().texts[0];
      continue;
    }
    ASSERT_EQ(shown().texts.size(), 1u);
    EXPECT_EQ(shown().texts[0].rfind(c.shown, 0), 0u) << shown().texts[0];
  }
}

// The validation recorded in the request or in the project, the queued
// filing and an earlier one: the question asked and its text.
TEST_F(submit_checks_test, ValidationQueueAndEarlierFilingQuestions) {
  struct question_case {
    const char* name;
    int use_project_info, validated, problems, live;
    const char* last_validate;  // "ProjectInfoLastValidate", null for none
    const char* modified;       // "ProjectInfoLastModified"
    const char* queued;         // "ProjectInfoQueuedSubmission"
    const char* earlier;
    std::vector<std::string> asked;  // the texts, in order (all answered Yes)
  };
  const std::string six_0013 = "|X||The validation at ";
  const question_case cases[] = {
      {"not validated", 0, 0, 0, 0, nullptr, nullptr, nullptr, "",
       {"|Q||Submission has not been validated. Continue?"}},
      {"validated with problems", 0, 1, 1, 0, nullptr, nullptr, nullptr, "",
       {"|Q||Submission has been validated but contained errors or warnings. Continue?"}},
      {"validated clean", 0, 1, 0, 0, nullptr, nullptr, nullptr, "", {}},
      {"project never validated", 1, 1, 0, 0, nullptr, nullptr, nullptr, "",
       {"|Q||Submission has not been validated. Continue?"}},
      {"modified since", 1, 0, 0, 0, "Time: 2026-12-01T09:30:00; Fatal: 0; Error: 0; Warning: 0",
       "2026-12-02T08:00:00", nullptr, "",
       {"|I||One or more files have been modified since the last full validation. Continue?"}},
      {"not modified since", 1, 0, 0, 0, "Time: 2026-12-01T09:30:00; Fatal: 0; Error: 0; Warning: 0",
       "2026-11-30T08:00:00", nullptr, "", {}},
      {"queued LIVE filed TEST", 1, 0, 0, 0, "Time: 2026-12-01T09:30:00; Fatal: 0; Error: 0; Warning: 0", nullptr,
       "Queued: Immediate; Date: 2026-12-01T10:00:00; Type: Live; User: alice", "",
       {"|Q||File was queued as LIVE through QSS by alice at "}},
      {"earlier filing", 0, 1, 0, 0, nullptr, nullptr, nullptr, "10:00 AM 12/01/2026 as 0000123456-26-000001",
       {"|Q||File was previously submitted on 10:00 AM 12/01/2026 as 0000123456-26-000001. Continue?"}},
  };
  for (const question_case& c : cases) {
    SCOPED_TRACE(c.name);
    open_document(CHECKS_SUBMISSION);
    request.use_project_info = c.use_project_info;
    request.validated = c.validated;
    request.validation_problems = c.problems;
    std::snprintf(request.previously_submitted, sizeof request.previously_submitted, "%s", c.earlier);
    reader_testing::values().values.clear();
    if (c.last_validate) reader_testing::values().values["ProjectInfoLastValidate"] = c.last_validate;
    if (c.modified) reader_testing::values().values["ProjectInfoLastModified"] = c.modified;
    if (c.queued) reader_testing::values().values["ProjectInfoQueuedSubmission"] = c.queued;
    shown() = shown_s{};
    EXPECT_EQ(sec_man::submit_warning(&request), 0);
    ASSERT_EQ(shown().texts.size(), c.asked.size());
    for (size_t i = 0; i < c.asked.size(); ++i)
      EXPECT_EQ(shown().texts[i].rfind(c.asked[i], 0), 0u) << shown().texts[i];
    if (c.queued) {
      const std::string& text = shown().texts[0];
      EXPECT_NE(text.find(" to be filed immediately. Continue anyway?"), std::string::npos) << text;
      EXPECT_EQ(text.find("DUPLICATE"), std::string::npos) << text;
    }
  }
}

// The counts of the recorded validation in the list of 6013 and 6014; a
// queued project filed LIVE names the duplicate (declined here, before the
// LIVE warning).
TEST_F(submit_checks_test, CountsListedAndTheDuplicateSentence) {
  open_document(CHECKS_SUBMISSION);
  request.use_project_info = 1;
  reader_testing::values().values["ProjectInfoLastValidate"] =
      "Time: 2026-12-01T09:30:00; Fatal: 1; Error: 2; Warning: 1";
  EXPECT_EQ(sec_man::submit_warning(&request), 0);
  ASSERT_EQ(shown().texts.size(), 1u);
  const std::string& listed = shown().texts[0];
  EXPECT_EQ(listed.rfind("|X||The validation at ", 0), 0u) << listed;
  EXPECT_NE(listed.find(" contained:\r    One suspendable error\r    2 general errors\r    One warning\rthat will "
                        "potentially suspend the filing. Continue?"),
            std::string::npos)
      << listed;
  EXPECT_EQ(request.validation_problems, 1);

  reader_testing::values().values["ProjectInfoLastValidate"] =
      "Time: 2026-12-01T09:30:00; Fatal: 0; Error: 0; Warning: 3";
  shown() = shown_s{};
  shown().answer = mb::IDNO;
  EXPECT_EQ(sec_man::submit_warning(&request), ERROR_CANCEL);
  ASSERT_EQ(shown().texts.size(), 1u);
  EXPECT_NE(shown().texts[0].find(" contained:\r    3 warnings\rContinue?"), std::string::npos) << shown().texts[0];

  reader_testing::values().values["ProjectInfoLastValidate"] =
      "Time: 2026-12-01T09:30:00; Fatal: 0; Error: 0; Warning: 0";
  reader_testing::values().values["ProjectInfoQueuedSubmission"] =
      "Queued: 2026-12-03T08:00:00; Date: 2026-12-01T10:00:00; Type: Live; User: alice";
  request.live = 1;
  shown() = shown_s{};
  shown().answer = mb::IDNO;
  EXPECT_EQ(sec_man::submit_warning(&request), ERROR_CANCEL);
  ASSERT_EQ(shown().texts.size(), 1u);
  EXPECT_NE(shown().texts[0].find(" to be filed  at "), std::string::npos) << shown().texts[0];
  EXPECT_NE(shown().texts[0].find(". THIS MAY RESULT IN A DUPLICATE FILING! Continue anyway?"), std::string::npos)
      << shown().texts[0];
}

// "NoQuery" keeps every question and both follow-up messages away,
// "NoFollowUp" only 6011, "Silent" only 6012 (and the route's 6149).
TEST_F(submit_checks_test, ParametersThatKeepMessagesAway) {
  submit_test_flags_value = 0x12;  // TEST filings are confirmed
  const std::string not_validated = "|Q||Submission has not been validated.";
  const std::string confirm_test = "|Q||This will submit a TEST filing of form type \"10-K\" for CIK 0000123456.";
  const std::string submitted = "|I||File submitted successfully.";
  const std::string after_sent = "|S||The submit function encountered an error but it occurred AFTER THE FILE";
  struct parameter_case {
    const char* parameters;
    const char* mode;
    std::vector<std::string> shown;  // prefixes, in order
  };
  const std::string communication = "|X||Error communicating with ";
  const parameter_case cases[] = {
      {"", "", {not_validated, confirm_test, submitted}},
      {"NoQuery: 1", "", {}},
      {"NoFollowUp: 1", "", {not_validated, confirm_test}},
      {"Silent: 1", "", {not_validated, confirm_test, submitted}},
      {"", "no-accession", {not_validated, confirm_test, communication, after_sent}},
      {"NoQuery: 1", "no-accession", {communication}},
      {"NoFollowUp: 1", "no-accession", {not_validated, confirm_test, communication, after_sent}},
      {"Silent: 1", "no-accession", {not_validated, confirm_test}},
  };
  for (const parameter_case& c : cases) {
    SCOPED_TRACE(std::string(c.parameters) + " / " + c.mode);
    set_parameters(c.parameters);
    server->set_scenario(std::string("{\"upload_mode\": \"") + c.mode + "\"}");
    open_document(CHECKS_SUBMISSION);
    request.validated = 0;
    shown() = shown_s{};
    const int result = sec_man::submit_file(&request);
    EXPECT_EQ(result == 0, c.mode[0] == 0) << result;
    ASSERT_EQ(shown().texts.size(), c.shown.size()) << (shown().texts.empty() ? "" : shown().texts.back());
    for (size_t i = 0; i < c.shown.size(); ++i)
      EXPECT_EQ(shown().texts[i].rfind(c.shown[i], 0), 0u) << shown().texts[i];
  }
}

// Both API tokens choose the API only in an EDGAR Next mode.
TEST_F(submit_checks_test, TheRouteByModeAndTokens) {
  set_parameters("NoQuery: 1");
  {
    auto_mutex hold(&edgar_prefs::preferences_lock());
    qvxedgar_pref_s& p = edgar_prefs::preferences();
    std::snprintf(p.filer_token, sizeof p.filer_token, "%s", server->token("filer").c_str());
    std::snprintf(p.user_token, sizeof p.user_token, "%s", server->token("user").c_str());
    std::snprintf(p.agent_cik, sizeof p.agent_cik, "0000123456");
  }
  struct route_case {
    int mode;
    bool user_token;
    size_t uploads, api_calls;
  };
  for (const route_case& c : {route_case{0, true, 1, 0}, route_case{1, true, 0, 1}, route_case{2, true, 0, 1}}) {
    SCOPED_TRACE(c.mode);
    sec_man::set_en_beta_mode(c.mode);
    open_document(CHECKS_SUBMISSION);
    const size_t uploads_then = uploads().size(), api_then = api_submissions();
    EXPECT_EQ(sec_man::submit_file(&request), 0);
    EXPECT_EQ(uploads().size() - uploads_then, c.uploads);
    EXPECT_EQ(api_submissions() - api_then, c.api_calls);
  }
}

// A LIVE upload that reached EDGAR without an accession number locks the
// project; a TEST one does not.
TEST_F(submit_checks_test, TheDuplicateFilingLockAfterACutLiveUpload) {
  set_parameters("NoQuery: 1");
  // The collaboration layer reads the open project from the host's record.
  collab_app::keep_record(support::app());
  std::snprintf(support::app()->fnProject, sizeof support::app()->fnProject, "%s",
                (folder / "project" / "annual.pqp").string().c_str());
  struct lock_case {
    const char* mode;
    int live;
    bool locked;
  };
  for (const lock_case& c : {lock_case{"cut-after-upload", 0, false}, lock_case{"cut-after-upload", 1, true},
                             lock_case{"302", 1, false}}) {
    SCOPED_TRACE(std::string(c.mode) + (c.live ? " LIVE" : " TEST"));
    reader_testing::values().values.clear();
    server->set_scenario(std::string("{\"upload_mode\": \"") + c.mode + "\"}");
    open_document(CHECKS_SUBMISSION, "10-K", c.live);
    EXPECT_LT(sec_man::submit_file(&request), 0);
    const auto found = reader_testing::values().values.find("ProjectInfoLock");
    ASSERT_EQ(found != reader_testing::values().values.end(), c.locked);
    if (!c.locked) continue;
    cm_lock_info_s lock{};
    ASSERT_EQ(collaboration::lock_from_text(found->second.c_str(), &lock), 0);
    EXPECT_STREQ(lock.Action, "EDGAR_SUBMIT_LIVE");
    EXPECT_STREQ(lock.Color, "rgb(255,153,204)");
    EXPECT_EQ(std::string(lock.Notes).rfind("Locked to prevent duplicate filing. A submission was made but", 0), 0u);
    EXPECT_NE(lock.LockedOn[0], 0);
  }
  support::app()->fnProject[0] = 0;
  collab_app::keep_record(nullptr);
}

class submit_live_guard_test : public submit_test {
 protected:
  void SetUp() override {
    submit_test::SetUp();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    dialog_module::register_window_classes();
    auto_mutex hold(&edgar_prefs::preferences_lock());
    std::snprintf(edgar_prefs::preferences().submit_live_lock, sizeof edgar_prefs::preferences().submit_live_lock,
                  "%s", "Re-File#1");
  }
  void put(const std::string& name, const std::string& text = "<xml/>") const {
    std::ofstream(folder / "project" / name, std::ios::binary) << text;
  }
  std::string project() const { return (folder / "project" / "annual.pqp").string(); }
  // The guard where no password should be asked: a dialog shown after all
  // is closed by the watchdog and fails the run.
  int unguarded() const {
    return modal_steps::run({}, [&] { return sec_man::can_live_submit(project().c_str()); },
                            {"Password Needed to File Live"}, 3000);
  }
};

// The newest LIVE copy by sequence, its notice in the project or the
// mailbox folder: a suspended filing lets the filing go on at once.
TEST_F(submit_live_guard_test, SuspendedNoticesAndNamesThatDoNotCount) {
  EXPECT_EQ(unguarded(), 0) << "no copies";
  put("x0001234567-25-000200 [LIVE].xml");
  put("0001234567-25-00020X [LIVE].xml");
  EXPECT_EQ(unguarded(), 0) << "names that do not qualify";
  put("0001234567-24-000099 [LIVE].xml");
  put("0001234567-25-000100 [LIVE].xml");
  put("0001234567-24-000099.txt", "Subject: ACCEPTED\r\n");
  put("0001234567-25-000100.txt", "Subject: SUSPENDED 10-K\r\n");
  EXPECT_EQ(unguarded(), 0) << "sequence 100 is the newest, and suspended";
  fs::remove(folder / "project" / "0001234567-25-000100.txt");
  std::ofstream(folder / "mail" / "0001234567-25-000100.txt", std::ios::binary) << "Subject: SUSPENDED\r\n";
  EXPECT_EQ(unguarded(), 0) << "the notice from the mailbox folder";
}

// Otherwise the password: right at the second entry, cancelled, or wrong
// three times.
TEST_F(submit_live_guard_test, ThePasswordBeforeFilingLiveAgain) {
  put("0001234567-25-000100 [LIVE].xml");
  put("0001234567-25-000100.txt", "Subject: ACCEPTED\r\n");
  auto typed = [](const char* text) {
    return [text](HWND dialog) {
      win::SetDlgItemTextA(dialog, 201, text);
      win::PostMessageA(dialog, win::WM_COMMAND, win::IDOK, 0);
    };
  };
  auto cancel = [](HWND dialog) { win::PostMessageA(dialog, win::WM_COMMAND, win::IDCANCEL, 0); };
  struct password_case {
    const char* name;
    std::vector<std::function<void(HWND)>> steps;
    int result;
  };
  const password_case cases[] = {
      {"right second time", {typed("re-file#1"), typed("Re-File#1")}, 0},
      {"cancelled", {cancel}, ERROR_CANCEL},
      {"wrong three times", {typed("x"), typed("Re-File#"), typed("Re-File#12")}, ERROR_CANCEL},
  };
  for (const password_case& c : cases) {
    SCOPED_TRACE(c.name);
    modal_steps::reset();
    for (const auto& step : c.steps) modal_steps::driver().steps.push_back({"Password Needed to File Live", step});
    const int result = modal_steps::run_queued([&] { return sec_man::can_live_submit(project().c_str()); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(modal_steps::driver().next, c.steps.size()) << "every dialog shown, and no more";
  }
}

}  // namespace
