// The validation driver end to end on small projects built in code: the
// prefix and investment-type checks by token, the named data, the file and
// fee-exhibit messages, the tab names and the recorded summary.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/validation/project_validation.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Modules/EDGAR/submission/tests/value_check_fixture.h"

using value_check_testing::quiet_record;

namespace {

std::string shown_tab;
int capture_tab(info_view_log* log, const char* name) {
  shown_tab = name;
  delete log;
  return 0;
}

std::string exported_text(qvxedgar& model) {
  std::string path = testing::TempDir() + "validation_export.txt";
  HANDLE file = file::create(path.c_str(), file::FO_WRITE);
  EXPECT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(model.validate(nullptr, file, 0), 0);
  file::close(file);
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

class ValidationDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    value_check_testing::load_reference_data();
    project::set_validation_tab_display(capture_tab);
  }
  void TearDown() override { project::set_validation_tab_display(nullptr); }
};

TEST_F(ValidationDriver, PrefixAndInvestmentTypeChecksByToken) {
  const struct {
    uint32_t token;
    const char* form;
    const char* value;
    int selection;
    int messages;  // log lines written
    const char* label;
  } cases[] = {
      {0x100000B1, "10-K", "025-12345", -1, 0, "Item 1.01 File Number"},
      {0x100000B1, "10-K", "333-12345", -1, 1, "Item 1.01 File Number"},
      {0x100000B1, "10-K", "", -1, 0, "Item 1.01 File Number"},
      {0x10000126, "10-K", "333-12345", -1, 1, "File Number of Securitizer"},
      {0x100000FA, "S-1", "333-12345", -1, 0, "429 Reference"},
      {0x100000FA, "S-1", "811-12345", -1, 1, "429 Reference"},
      {0x100000C7, "N-1A/A", "", 1, 0, "Investment Company Type"},
      {0x100000C7, "N-2", "", 1, 1, "Investment Company Type"},
      {0x100000C7, "N-1A ", "", 3, 0, "Investment Company Type"},
  };
  for (const auto& c : cases) {
    auto record = quiet_record(c.value, c.form);
    info_view_log log;
    record->log = &log;
    record->token = c.token;
    record->selection[0] = c.selection;
    EXPECT_EQ(qvxedgar::validate_by_token(record.get()), 0) << c.value;
    EXPECT_EQ(log.fatal_count, c.messages) << c.form << " " << c.value;
  }
  auto quiet = quiet_record("333-1", "10-K");
  quiet->token = 0x100000B1;
  EXPECT_EQ(qvxedgar::validate_by_token(quiet.get()), ERROR_SYNTAX);
  EXPECT_STREQ(quiet->message, "\"Item 1.01 File Number\" should begin with '025'.");
}

TEST_F(ValidationDriver, NamedDataOfTheCover) {
  qvxedgar model;
  model.set_form_name("10-K");
  qvxedgar_text::copy(model.oFiler.sName, "(EDGAR Unavailable)");
  qvxedgar_text::copy(model.oFiler.sCIK, "0000123456");
  qvxedgar_text::copy(model.dPeriod, "12-31-2023");
  model.validate_set_named_data(nullptr);
  char cover[8192];
  ASSERT_EQ(qvxedgar::get_named_data("EPDCover", cover, sizeof cover), 0);
  EXPECT_EQ(std::string(cover).rfind("Name: ERROR; CIK: 0000123456; Period: 12-31-2023; ", 0), 0u) << cover;

  qvxedgar no_period;
  no_period.set_form_name("8-K");
  qvxedgar_text::copy(no_period.oFiler.sName, "(Acme Corp)");
  no_period.validate_set_named_data(nullptr);
  ASSERT_EQ(qvxedgar::get_named_data("EPDCover", cover, sizeof cover), 0);
  if (qvxedgar_man::instance().is_field_on_form(no_period.fSubmissionType, 112) == 0)
    EXPECT_EQ(std::string(cover).find("Period:"), std::string::npos) << cover;
  EXPECT_EQ(std::string(cover).rfind("Name: Acme%20Corp; ", 0), 0u) << cover;
}

TEST_F(ValidationDriver, ProjectsWithoutFilesAndTheTabCounter) {
  pdb_class files;
  files.initialize();
  qvxedgar model;
  model.set_project(&files, 0);
  model.set_form_name("10-K");
  qvxedgar_text::copy(model.oFiler.sCIK, "123456");
  qvxedgar_text::copy(model.oFiler.sCCC, "ab1#efgh");
  model.bFeeExhibitFlag = 1;
  std::string text = exported_text(model);
  EXPECT_NE(text.find("Submission should contain an iXBRL EX-FILING FEES exhibit"), std::string::npos) << text;
  EXPECT_EQ(text.find("is empty."), std::string::npos) << text;
  EXPECT_NE(text.find("Validation Complete:"), std::string::npos) << text;
  char summary[256] = {};
  // Without an application settings object the environment keeps nothing.
  if (app_settings::get_environment_variable("ProjectInfoLastValidate", summary, sizeof summary) >= 0)
    EXPECT_EQ(std::string(summary).rfind("Time: ", 0), 0u) << summary;
  EXPECT_EQ(model.validation_issues, 0) << "fatal messages do not set the issues flag";

  int next = qvxedgar::next_validation_number();
  EXPECT_EQ(model.validate(nullptr, reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)), 0), 0);
  EXPECT_EQ(shown_tab, "Validate Filing " + std::to_string(next));
  EXPECT_EQ(model.validate(nullptr, reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)), 0), 0);
  EXPECT_EQ(shown_tab, "Validate Filing " + std::to_string(next + 1));
}

TEST_F(ValidationDriver, NoFormTypeIsRefused) {
  qvxedgar model;
  EXPECT_EQ(model.validate(nullptr, reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)), 0), ERROR_PARAMETER);
}
