// The tools library's start-up, settings text, option pages, help
// variables and the script function HTMLValidate run by scripts on the
// engine (the console program does not carry this library).
#include "FrameWork/Support/script/script.h"  // first: its log class before the C headers
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/tests/script_host.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Tools/help/help_tools.h"
#include "FrameWork/Tools/module/tools_module.h"
#include "FrameWork/Tools/php/php_settings.h"
#include "FrameWork/Tools/validator/hv_options.h"
#include "Platform/user_interface.h"

namespace fs = std::filesystem;

namespace {

// A run whose error log is kept, for the calls that the engine refuses.
std::string errors_of_run(const std::string& source) {
  return script_testing::run_keeping_errors(source, "CommandLine", "/tmp/tools_module_test.cx").log;
}

// The library starts before the first test of the program: the script
// name table takes no group once any test has run a script.
struct tools_start : ::testing::Environment {
  void SetUp() override {
    platform::ui_set_quiet(true);
    started = tools::set_app_data(support::app());
  }
  int started = -1;
};
tools_start* const start_environment =
    static_cast<tools_start*>(::testing::AddGlobalTestEnvironment(new tools_start));

int module_count() {
  int count = 0;
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE; ++slot) count += app_control::get_dll_control_class(slot) ? 1 : 0;
  return count;
}

std::string settings_text(xStringPool& pool) {
  return std::string(pool.get_string_pointer(0) ? pool.get_string_pointer(0) : "", pool.get_pool_size());
}

struct tools_module_fixture : ::testing::Test {
  static void SetUpTestSuite() { ASSERT_EQ(start_environment->started, 0); }
  void SetUp() override {
    saved_html = hv_options::get();
    saved_php = php_settings::get();
    saved_spelling = tools::spelling_options();
  }
  void TearDown() override {
    hv_options::set(saved_html);
    php_settings::set(saved_php);
    tools::set_spelling_options(saved_spelling);
  }
  hv_options_s saved_html;
  php_settings_s saved_php;
  uint32_t saved_spelling = 0;
};

TEST_F(tools_module_fixture, AWrongRecordIsRefusedAndRegistersNothing) {
  auto record = std::make_unique<dll_control_s>();
  std::memcpy(record.get(), support::app(), sizeof(dll_control_s));
  record->cs_size = 1234;
  const int before = module_count();
  record->help = nullptr;
  EXPECT_EQ(tools::set_app_data(record.get()), static_cast<int>(0xC6000000u));
  EXPECT_EQ(module_count(), before);
  EXPECT_EQ(record->help, nullptr);
  // The good record: the module once, with its named data and callbacks.
  EXPECT_EQ(tools::set_app_data(support::app()), 0);
  EXPECT_EQ(module_count(), before);
  EXPECT_STREQ(tools::module_object()->name, "Tools");
  EXPECT_STREQ(tools::module_object()->named_data[1], "RSSFeed");
  EXPECT_NE(support::app()->help, nullptr);
  EXPECT_NE(support::app()->help_other, nullptr);
  EXPECT_STREQ(tools::settings_object()->name, "Tools");
}

TEST_F(tools_module_fixture, SettingsTextRoundTrip) {
  to_options* options = tools::settings_object();
  ASSERT_EQ(options->set_defaults(), 0);
  const std::string text =
      "[Spelling]\r\noptions=77\r\n"
      "[News]\r\nCheck=0\r\nCheck News=0\r\nNews Settings=1A\r\nNews Categories=Filings;Tools\r\n"
      "[HTML Validate]\r\nError Check Level=2\r\nDTD Name=custom.dtd\r\nCheck CSS Conflicts=1\r\n"
      "XML Empty Element Space Test=0\r\nBest Practices Check=1\r\nDTD Mode=0\r\nText External URL Links=0\r\n"
      "[PHP Validate]\r\nPHP Validator=/usr/bin/php\r\nCheck HTML Errors=0\r\n";
  ASSERT_EQ(options->set_parameters(text.c_str()), 0);
  hv_options_s html = hv_options::get();
  EXPECT_EQ(html.check_mode, 2);
  EXPECT_STREQ(html.dtd_name, "custom.dtd");
  EXPECT_EQ(html.css_conflicts, 1);
  EXPECT_EQ(html.xhtml_empty_syntax, 1);  // the ignored key leaves it
  EXPECT_EQ(html.best_practices, 1);
  EXPECT_EQ(html.external_links, 0);
  EXPECT_EQ(html.dtd_mode, dtd::get_default_html());  // 0 takes the default
  EXPECT_STREQ(php_settings::get().interpreter, "/usr/bin/php");
  EXPECT_EQ(php_settings::get().check_html, 0);
  EXPECT_EQ(tools::spelling_options(), 77u);
  EXPECT_EQ(help_tools::upd_check, 0);
  EXPECT_EQ(help_tools::rss_settings, 0x1Au);
  EXPECT_STREQ(help_tools::rss_cats, "Filings;Tools");

  // Written and read back: the same values.
  xStringPool written{"settings"};
  ASSERT_EQ(options->get_parameters(&written), 0);
  const std::string out = settings_text(written);
  for (const char* line : {"[HTML Validate]", "Error Check Level=2", "DTD Name=custom.dtd", "Check CSS Conflicts=1",
                           "Text External URL Links=0", "[PHP Validate]", "PHP Validator=/usr/bin/php",
                           "Check HTML Errors=0", "[Spelling]", "options=77", "[News]", "News Settings=1A",
                           "News Categories=Filings;Tools"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  EXPECT_EQ(out.find("XML Empty Element"), std::string::npos);
  ASSERT_EQ(options->set_defaults(), 0);
  EXPECT_EQ(hv_options::get().check_mode, 1);
  EXPECT_EQ(tools::spelling_options(), 77u);  // not reset by the defaults
  ASSERT_EQ(options->set_parameters(out.c_str()), 0);
  html = hv_options::get();
  EXPECT_EQ(html.check_mode, 2);
  EXPECT_EQ(html.css_conflicts, 1);
  EXPECT_STREQ(html.dtd_name, "custom.dtd");
  EXPECT_STREQ(php_settings::get().interpreter, "/usr/bin/php");
  EXPECT_EQ(help_tools::rss_settings, 0x1Au);

  // A pool that keeps item records gets nothing.
  xStringPool items{"items"};
  items.item_initialize_pool(16);
  const int before = items.get_pool_size();
  EXPECT_EQ(options->get_parameters(&items), 0);
  EXPECT_EQ(items.get_pool_size(), before);
}

TEST_F(tools_module_fixture, MissingSectionsStopTheReading) {
  to_options* options = tools::settings_object();
  options->set_defaults();
  struct row {
    const char* text;
    bool ok;
    int check_mode;
    int spelling;
    const char* interpreter;
  };
  const row rows[] = {
      {"[Spelling]\r\noptions=5\r\n[PHP Validate]\r\nPHP Validator=/x\r\n", false, 1, 5, ""},
      {"[HTML Validate]\r\nError Check Level=0\r\n", false, 0, 5, ""},
      {"[Spelling]\r\nother=9\r\noptions=6\r\n[HTML Validate]\r\n[PHP Validate]\r\nPHP Validator=/y\r\n", true, 0, 5,
       "/y"},
      {"garbage without sections \x01\x02", false, 0, 5, "/y"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    const int result = options->set_parameters(r.text);
    EXPECT_EQ(result >= 0, r.ok);
    EXPECT_EQ(hv_options::get().check_mode, r.check_mode);
    EXPECT_EQ(tools::spelling_options(), static_cast<uint32_t>(r.spelling));
    EXPECT_STREQ(php_settings::get().interpreter, r.interpreter);
  }
  EXPECT_EQ(options->set_parameters(nullptr) < 0, true);
}

TEST_F(tools_module_fixture, OptionPages) {
  to_options* options = tools::settings_object();
  auto* page = static_cast<dialog_page*>(options->get_query_page(0, 0, 0));
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(page->template_name, "HTMLValidateOptions01Dlg");
  ASSERT_NE(page->release, nullptr);
  page->release(page);
  EXPECT_EQ(options->get_query_page(0, 1, 0), nullptr);
  EXPECT_EQ(options->get_query_page(2, 0, 0), nullptr);
  auto* spelling = static_cast<dialog_page*>(options->get_query_page(1, 0, 0));
  ASSERT_NE(spelling, nullptr);
  EXPECT_STREQ(spelling->template_name, "Spelling02Dlg");
  spelling->release(spelling);
}

TEST_F(tools_module_fixture, TheEightHelpVariables) {
  to_options* options = tools::settings_object();
  const char* names[] = {"HelpSupportURI", "HelpTutorialURI", "HelpReportURI", "HelpWelcomeURI",
                         "HelpRSSFeedURI", "HelpSystemURI",   "HelpSDKHelpURI", "HelpUpdaterURI"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::string value = std::string("https://help.example/") + name;
    EXPECT_GE(options->set_environment_variable(name, value.c_str()), 0);
    char out[4096] = "";
    ASSERT_EQ(options->get_environment_variable(name, out, sizeof out), 0);
    EXPECT_EQ(std::string(out), value);
  }
  char cut[10] = "";
  ASSERT_EQ(options->get_environment_variable("HelpSupportURI", cut, sizeof cut), 0);
  EXPECT_STREQ(cut, "https://h");
  EXPECT_EQ(options->get_environment_variable("HelpOtherURI", cut, sizeof cut), ERROR_EOD);
  EXPECT_EQ(options->get_environment_variable("helpsupporturi", cut, sizeof cut), ERROR_EOD);  // case counts
  EXPECT_EQ(options->set_environment_variable("HelpOtherURI", "x"), ERROR_EOD);
  // A value longer than an address is cut to 4095 characters.
  const std::string long_value = "https://" + std::string(5000, 'a');
  options->set_environment_variable("HelpWelcomeURI", long_value.c_str());
  char out[8192] = "";
  ASSERT_EQ(options->get_environment_variable("HelpWelcomeURI", out, sizeof out), 0);
  EXPECT_EQ(std::strlen(out), 4095u);
}

struct html_validate_fixture : tools_module_fixture {
  fs::path folder;
  void SetUp() override {
    tools_module_fixture::SetUp();
    folder = fs::temp_directory_path() / ("tools-script-" + std::to_string(getpid()));
    fs::create_directories(folder);
    // Two errors: an undefined element and a closing tag without its start.
    std::ofstream(folder / "bad.htm") << "<html><head><title>x</title></head><body><blink2>a</blink2></p></body></html>\n";
  }
  void TearDown() override {
    fs::remove_all(folder);
    tools_module_fixture::TearDown();
  }
  std::string bad() const { return (folder / "bad.htm").string(); }
  static std::string run_main(const std::string& body) {
    return script_testing::run_script("int main() {\n  int r;\n  int e;\n  handle h;\n  handle l;\n" + body + "  return 0;\n}\n");
  }
};

TEST_F(html_validate_fixture, ParameterAndHandleErrors) {
  struct row {
    const char* what;
    std::string body;
    std::string printed;
  };
  const row rows[] = {
      {"a log for the document",
       "  l = LogCreate();\n  r = HTMLValidate(l);\n  printf(\"%08X %08X %s\\n\", r, GetLastError(), "
       "GetLastErrorMessage());\n",
       "85000006 85000006 Invalid Mapped Text Object handle.\n"},
      {"a document for the log",
       "  h = CreateMappedTextString(\"<p>x</p>\");\n  r = HTMLValidate(h, 0, h);\n  printf(\"%08X %s\\n\", r, "
       "GetLastErrorMessage());\n",
       "85000006 Invalid Log Object handle.\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(run_main(r.body), r.printed);
  }
  // Refused by the engine: a number for the target, one parameter too many.
  const std::string number = errors_of_run("int main() {\n  HTMLValidate(3.5);\n  return 0;\n}\n");
  EXPECT_NE(number.find("Parameter 1, must be compatible HANDLE or string."), std::string::npos) << number;
  const std::string extra = errors_of_run("int main() {\n  HTMLValidate(\"x.htm\", 0, 0, 1);\n  return 0;\n}\n");
  EXPECT_NE(extra.find("extra parameter"), std::string::npos) << extra;
}

TEST_F(html_validate_fixture, ValidatesAFileIntoTheChosenLog) {
  // No log: the count of errors only.
  const std::string quiet = run_main("  r = HTMLValidate(\"" + bad() +
                                     "\", 0, 0);\n  e = GetLastError();\n  printf(\"%d %d %d\\n\", r, e, "
                                     "LogGetMessageCount(GetDefaultLog(), 0));\n");
  int errors = -1, last = -1, messages = -1;
  ASSERT_EQ(std::sscanf(quiet.c_str(), "%d %d %d", &errors, &last, &messages), 3) << quiet;
  EXPECT_GE(errors, 2);
  EXPECT_EQ(last, errors);
  EXPECT_EQ(messages, 0);
  // The script's default log receives the run's entries.
  const std::string logged = run_main("  r = HTMLValidate(\"" + bad() +
                                      "\");\n  printf(\"%d %d\\n\", r, LogGetMessageCount(GetDefaultLog(), 0));\n");
  int again = -1, count = -1;
  ASSERT_EQ(std::sscanf(logged.c_str(), "%d %d", &again, &count), 2) << logged;
  EXPECT_EQ(again, errors);
  EXPECT_GT(count, errors);
  // An open document and a log of the script's own.
  const std::string document = run_main(
      "  h = CreateMappedTextString(\"<html><head><title>x</title></head><body><p>fine</p></body></html>\");\n"
      "  l = LogCreate();\n  r = HTMLValidate(h, 0, l);\n  printf(\"%d %d\\n\", r, LogGetMessageCount(l, 0));\n");
  int clean = -1, entries = -1;
  ASSERT_EQ(std::sscanf(document.c_str(), "%d %d", &clean, &entries), 2) << document;
  EXPECT_EQ(clean, 0);
  EXPECT_GT(entries, 0);
}

}  // namespace
