// The validation driver end to end on small projects built in code: the
// prefix and investment-type checks by token, the named data, the file and
// fee-exhibit messages, the tab names and the recorded summary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <list>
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
#include "Platform/user_interface.h"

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
  model.bVoluntary = 6;
  model.bSeasoned = 7;
  model.bShellComp = 6;
  model.oFiler.bEmerging = 1;
  model.oFiler.bExTransition = 0;
  model.bSmallBusiness = 1;
  model.fAccelerated = 1;
  model.validate_set_named_data(nullptr);
  char cover[8192];
  ASSERT_EQ(qvxedgar::get_named_data("EPDCover", cover, sizeof cover), 0);
  EXPECT_STREQ(cover,
               "Name: ERROR; CIK: 0000123456; Period: 12-31-2023; Voluntary: Yes; Seasoned: No; Shell: true; "
               "Emerging: true; Transition: false; Small: true; Accelerated: Accelerated%20Filer; ");
  model.oFiler.bEmerging = 0;
  model.fAccelerated = -1;
  model.validate_set_named_data(nullptr);
  ASSERT_EQ(qvxedgar::get_named_data("EPDCover", cover, sizeof cover), 0);
  EXPECT_NE(std::string(cover).find("Emerging: false; Transition: ; "), std::string::npos) << cover;
  EXPECT_NE(std::string(cover).find("Accelerated: ; "), std::string::npos) << cover;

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

namespace {

// A project folder of the test's own with files attached by name.
class driver_project {
 public:
  explicit driver_project(const char* form) {
    // One folder per test: CTest runs the tests of this program side by side.
    folder = testing::TempDir() + "validation_project_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    files.initialize();
    files.set_project_filename((folder + "/p.pqp").c_str());
    files.set_base_path((folder + "/").c_str());
    model.set_project(&files, 0);
    model.set_form_name(form);
    qvxedgar_text::copy(model.oFiler.sCIK, "0000123456");
    qvxedgar_text::copy(model.oFiler.sCCC, "ab1#efgh");
  }
  void attach(const char* name, const std::string& bytes, const char* type = "EX-99") {
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    add(name, type);
  }
  void attach_copy(const char* name, const std::string& source) {
    std::filesystem::copy_file(source, folder + "/" + name, std::filesystem::copy_options::overwrite_existing);
    add(name, "EX-101.SCH");
  }
  void attach_sized(const char* name, uint64_t size) {
    std::ofstream(folder + "/" + name, std::ios::binary) << "%PDF-1.4\n";
    std::filesystem::resize_file(folder + "/" + name, size);
    add(name, "EX-99");
  }
  std::string run_text() { return exported_text(model); }

  std::string folder;
  pdb_class files;
  qvxedgar model;

 private:
  void add(const char* name, const char* type) {
    names.emplace_back(name);
    types.emplace_back(type);
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(names.back().c_str());
    entry.document_type = const_cast<char*>(types.back().c_str());
    entry.member_flags = 8;
    ASSERT_GE(files.insert_entry(&entry, -1), 0);
  }
  std::list<std::string> names, types;
};

bool log_has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST_F(ValidationDriver, FileMessages) {
  {
    driver_project p("10-K");
    p.attach("empty.txt", "");
    std::string text = p.run_text();
    EXPECT_TRUE(log_has(text, "Warning: File \"empty.txt\" is empty.  Empty files are not accepted by EDGAR.")) << text;
    EXPECT_EQ(p.model.validation_issues, 1) << "a warning sets the issues flag";
  }
  for (const char* form : {"ABS-15G", "10-K"}) {
    driver_project p(form);
    p.attach_sized("big.pdf", 26214400);
    std::string text = p.run_text();
    const bool abs = std::strcmp(form, "ABS-15G") == 0;
    EXPECT_EQ(log_has(text, "Form \"ABS-15G\" files cannot be larger than 25MB."), abs) << form << "\n" << text;
  }
  const std::string filing = std::string(EDGAR_REAL_FILINGS) + "/clorox-2022-10-K/";
  {
    driver_project p("10-K");
    p.attach("instance.xml",
             "<?xml version=\"1.0\"?>\n<xbrli:xbrl xmlns:xbrli=\"http://www.xbrl.org/2003/instance\" "
             "xmlns:link=\"http://www.xbrl.org/2003/linkbase\">\n</xbrli:xbrl>\n");
    p.attach_copy("clx-20220630_cal.xml", filing + "clx-20220630_cal.xml");
    std::string text = p.run_text();
    EXPECT_TRUE(log_has(text, "Project has an XBRL instance but is missing the required schema (.xsd) file.")) << text;
    EXPECT_FALSE(log_has(text, "but has one or more linkbases.")) << text;
  }
  {
    driver_project p("10-K");
    p.attach_copy("clx-20220630.xsd", filing + "clx-20220630.xsd");
    p.attach_copy("clx-20220630_cal.xml", filing + "clx-20220630_cal.xml");
    std::string text = p.run_text();
    EXPECT_TRUE(log_has(text, "Project does not have an XBRL instance but has one or more linkbases.")) << text;
  }
}

namespace {

// The fixture project of the golden exports: a 10-K with a padded CIK, a
// bad CCC, a contact e-mail without '@', a future period and one empty
// file.
std::string golden_export(int as_html) {
  driver_project p("10-K");
  qvxedgar_text::copy(p.model.oFiler.sCIK, "21076");
  qvxedgar_text::copy(p.model.oFiler.sCCC, "abcdefgh");
  qvxedgar_text::copy(p.model.oFiler.sNum, "001-07151");
  qvxedgar_text::copy(p.model.dPeriod, "06-30-2022");
  qvxedgar_text::copy(p.model.sConEmail, "filings.example.com");
  qvxedgar_text::copy(p.model.sConName, "Jane Filer");
  p.attach("empty.txt", "");
  std::string path = testing::TempDir() + (as_html ? "golden.htm" : "golden.txt");
  HANDLE file = file::create(path.c_str(), file::FO_WRITE);
  EXPECT_EQ(p.model.validate(nullptr, file, as_html), 0);
  file::close(file);
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string golden_file(const char* name) {
  std::ifstream in(std::string(EDGAR_TEST_DATA) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST_F(ValidationDriver, ExportsEqualTheirGoldenFiles) {
  const struct {
    int as_html;
    const char* golden;
  } forms[] = {{0, "validation_log.txt"}, {1, "validation_log.htm"}};
  for (const auto& f : forms) {
    std::string exported = golden_export(f.as_html);
    if (std::getenv("CADREL_WRITE_GOLDEN"))
      std::ofstream(std::string(EDGAR_TEST_DATA) + "/" + f.golden, std::ios::binary) << exported;
    EXPECT_EQ(exported, golden_file(f.golden)) << f.golden;
  }
}

TEST_F(ValidationDriver, NamedDataOfTheSeries) {
  qvxedgar model;
  model.set_form_name("485BPOS");
  auto add = [&](const char* series, const char* cls, int all_series, int all_classes) {
    qvxedgar_series_s entry = qvxedgar::new_series();
    qvxedgar_text::copy(entry.sSeriesID, series);
    qvxedgar_text::copy(entry.sClassID, cls);
    entry.bAllSeries = all_series;
    entry.bAllClass = all_classes;
    model.ExSer.push_back(entry);
  };
  add("S000000001", "C000000011", 0, 0);
  add("S000000001", "C000000012", 0, 0);
  add("S000000002", "", 0, 1);
  add("", "", 1, 0);
  model.validate_set_named_data(nullptr);
  char series[8192];
  ASSERT_EQ(qvxedgar::get_named_data("EPDSeries", series, sizeof series), 0);
  EXPECT_STREQ(series, "S000000001,C000000011,C000000012,S000000002,All Classes,All Series,");
  EXPECT_EQ(qvxedgar::get_named_data("Other", series, sizeof series), ERROR_EOD);
}

TEST_F(ValidationDriver, AFieldWithoutAnElementIsSkipped) {
  platform::ui_set_quiet(true);
  auto record = quiet_record("anything");
  record->field = 46;  // a reserved number: no element token
  EXPECT_EQ(qvxedgar::validate_by_field(record.get()), 0);
  record->field = 999;
  EXPECT_EQ(qvxedgar::validate_by_field(record.get()), 0);
  record->field = 1;  // a module reference CIK
  qvxedgar_text::copy(record->value, "12a");
  EXPECT_EQ(qvxedgar::validate_by_field(record.get()), ERROR_SYNTAX);
  EXPECT_EQ(record->token, 0x1000007Du);
  platform::ui_set_quiet(false);
}

// Run in a process of its own by the test below: the first three
// validations of a process name their tabs 1, 2 and 3.
TEST_F(ValidationDriver, DISABLED_FreshProcessCountsFromOne) {
  qvxedgar model;
  model.set_form_name("10-K");
  for (int run = 1; run <= 3; ++run) {
    ASSERT_EQ(model.validate(nullptr, reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)), 0), 0);
    ASSERT_EQ(shown_tab, "Validate Filing " + std::to_string(run));
  }
}

TEST_F(ValidationDriver, TheThirdRunOfAProcessIsValidateFiling3) {
  const std::string command =
      "/proc/self/exe --gtest_also_run_disabled_tests "
      "--gtest_filter=ValidationDriver.DISABLED_FreshProcessCountsFromOne > /dev/null 2>&1";
  // /proc/self/exe of the shell is the shell: name the test program itself.
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  EXPECT_EQ(std::system((std::string("'") + self + "'" + command.substr(std::strlen("/proc/self/exe"))).c_str()), 0);
}
