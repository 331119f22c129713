// The delegation check before a filing: the API's "canFile" answer and the
// questions asked when the user may not file or the check cannot be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/access/tests/api_test_support.h"

namespace {

// Tests check_delegation, which asks the API whether the user may file for a CIK and turns a
// refusal or an error into a question. The questions go to answer_delegation_question, which
// records the text and returns the answer set by the test, so no dialog is needed. A result of 0
// lets the filing go on, and 0x82000000 stops it. The recorded questions and the answer are shared
// by the whole file because the prompt hook is a plain function without an object; SetUp clears
// the list.
std::vector<std::string> delegation_questions;
int delegation_answer = mb::IDNO;
int answer_delegation_question(const std::string& text, int) {
  delegation_questions.push_back(text);
  return delegation_answer;
}

class sec_delegation_test : public api_test {
 protected:
  void SetUp() override {
    api_test::SetUp();
    settings_file = server->folder / "delegation.ini";
    std::ofstream(settings_file, std::ios::binary)
        << "[EDGAR API Options]\r\nAPI URL=" << server->end_point() << "\r\n";
    saved_ini = support::app()->ini_name;
    support::set_record_text(support::app()->ini_name, settings_file.string());
    edgar_prefs::preferences().check_delegations = 1;
    std::snprintf(edgar_prefs::preferences().token_user, sizeof edgar_prefs::preferences().token_user, "%s",
                  "Agent Alice");
    // The settings file and its name have to be in place before the manager is created; mode 2
    // then makes the check use the API.
    sec_man::create();
    sec_man::set_en_beta_mode(2);
    sec_man::qss_set_prompt_function(answer_delegation_question);
    delegation_questions.clear();
  }
  void TearDown() override {
    sec_man::qss_set_prompt_function(nullptr);
    sec_man::shutdown();
    edgar_prefs::preferences().check_delegations = 0;
    support::set_record_text(support::app()->ini_name, saved_ini);
  }
  std::filesystem::path settings_file;
  std::string saved_ini;
};

TEST_F(sec_delegation_test, AnswersAndQuestions) {
  struct delegation_case {
    const char* name;
    const char* scenario;
    int answer;
    int result;
    const char* question_start;  // null: nothing asked
  };
  // "raw" carries the reply's body as a JSON string, which is why its quotes are escaped twice.
  // The text "yes" for canFile is a format error and not a permission. Whatever the trouble, the
  // user's answer decides: IDYES gives 0.
  const delegation_case cases[] = {
      {"may file", "{}", mb::IDNO, 0, nullptr},
      {"may not, stop", "{\"raw\": \"{\\\"cik\\\": \\\"0000654321\\\", \\\"canFile\\\": false}\"}", mb::IDNO,
       static_cast<int>(0x82000000u), "|Q||User Agent Alice does not have permission to file for 0000654321."},
      {"may not, go on", "{\"raw\": \"{\\\"canFile\\\": false}\"}", mb::IDYES, 0, "|Q||User Agent Alice"},
      {"not a boolean", "{\"raw\": \"{\\\"canFile\\\": \\\"yes\\\"}\"}", mb::IDNO, static_cast<int>(0x82000000u),
       "|Q||Could not check delegations due to an error. The API response was not the correct format. Submit"},
      {"error reply", "{\"status\": 403, \"message\": \"Token revoked\"}", mb::IDYES, 0,
       "|Q||Could not check delegations due to an error. Token revoked Submit anyway?"},
  };
  for (const delegation_case& c : cases) {
    SCOPED_TRACE(c.name);
    server->set_scenario(c.scenario);
    delegation_questions.clear();
    delegation_answer = c.answer;
    const size_t before = request_count();
    EXPECT_EQ(sec_man::check_delegation("0000654321"), c.result);
    // Exactly one request per check, also when the reply is refused or unreadable.
    EXPECT_EQ(request_count() - before, 1u);
    if (!c.question_start) {
      EXPECT_TRUE(delegation_questions.empty());
      continue;
    }
    ASSERT_EQ(delegation_questions.size(), 1u);
    EXPECT_EQ(delegation_questions[0].rfind(c.question_start, 0), 0u) << delegation_questions[0];
  }
}

TEST_F(sec_delegation_test, SkippedOrRefusedWithoutARequest) {
  // Three conditions skip the check with 0 and no question: the preference is off, the CIK is
  // empty, or the mode is 0.
  const size_t before = request_count();
  edgar_prefs::preferences().check_delegations = 0;
  EXPECT_EQ(sec_man::check_delegation("0000654321"), 0);
  edgar_prefs::preferences().check_delegations = 1;
  EXPECT_EQ(sec_man::check_delegation(""), 0);
  sec_man::set_en_beta_mode(0);
  EXPECT_EQ(sec_man::check_delegation("0000654321"), 0);
  EXPECT_TRUE(delegation_questions.empty());
  sec_man::set_en_beta_mode(2);
  // With the check wanted but no user token, the question comes without a request, and No stops
  // the filing.
  edgar_prefs::preferences().user_token[0] = 0;
  delegation_answer = mb::IDNO;
  EXPECT_EQ(sec_man::check_delegation("0000654321"), static_cast<int>(0x82000000u));
  ASSERT_EQ(delegation_questions.size(), 1u);
  EXPECT_EQ(delegation_questions[0], "|QD||Delegations cannot be checked without API tokens. Submit anyway?");
  EXPECT_EQ(request_count(), before);
}

}  // namespace
