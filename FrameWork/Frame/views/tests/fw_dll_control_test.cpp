// The frame module's verbs into a result file: the information lines, the
// settings as "Data: " lines or into the named output file, the severe
// error echo, and the answers without a result file or for other indexes.
#include "FrameWork/Frame/views/fw_dll_control.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/dll_settings.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// Binary mode keeps each "\r\n" as written. A file that does not exist reads as an empty string.
std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A module's settings as parameter text, with blank lines between.
class sample_settings : public dll_settings {
 public:
  // The text is appended even when the result is a failure, so a test of the error path depends on
  // the returned code alone.
  int get_parameters(xStringPool* pool) override {
    pool->append_string(text.c_str());
    return result;
  }
  // The empty line and the one of spaces check that the "Data: " output skips blank lines while
  // the output file keeps the text unchanged.
  std::string text = "Colour: blue\r\n\r\n   \r\nWidth: 12\r\n";
  int result = 0;
};

class FrameVerbs : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = *support::app();
    dll_control_s* r = support::app();
    std::snprintf(r->app_name, sizeof r->app_name, "%s", "Cadrel IDE");
    std::snprintf(r->app_version, sizeof r->app_version, "%s", "6.0b");
    std::snprintf(r->app_path, sizeof r->app_path, "%s", "/opt/cadrel/");
    std::snprintf(r->user_name, sizeof r->user_name, "%s", "tester");
    // Emptied so the support version line stays out until a test sets it.
    r->sup_version_info[0] = 0;
    // ctest runs the tests side by side: each keeps files of its own name.
    std::string stem = ::testing::TempDir() + "/frame_verbs_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
    result_name = stem + "_result.txt";
    out_name = stem + "_out.txt";
    // An output file left by an earlier run could otherwise be read as this run's result.
    std::remove(out_name.c_str());
    ASSERT_EQ(open_result(), 0);
    // Cleared first, so the sample is the only module that supplies settings.
    app_settings::detail::clear_settings_table();
    app_settings::register_dll(&settings);
  }
  void TearDown() override {
    // The table holds a pointer to the settings member, which ends with this fixture.
    app_settings::detail::clear_settings_table();
    line.result_close();
    *support::app() = saved;
  }
  // Parses a command line naming the result file (and an output file) and
  // creates the result file.
  int open_result(const std::string& outfile = "") {
    // Tests call this again after result_text, so the command line must start afresh each time.
    line.reset_class();
    std::string text = "/result:\"" + result_name + "\"";
    if (!outfile.empty()) text += " /outfile:\"" + outfile + "\"";
    int parsed = line.parse_command_line(text.c_str());
    // A negative parse result is passed on without creating a file.
    return parsed < 0 ? parsed : line.result_create_file();
  }
  std::string result_text() {
    // Closes the file before reading it. Another verb needs open_result again, or it finds no
    // result file and answers 0.
    line.result_close();
    return read_file(result_name);
  }
  dll_control_s saved;
  command_line line;
  sample_settings settings;
  std::string result_name, out_name;
  fw_dll_control& module = fw_dll_control::module_object();
};

TEST_F(FrameVerbs, InformationVerbsWriteTheirLinesInOrder) {
  // Both verbs must write the same lines; the file is made anew for each.
  for (int verb : {0, 1}) {
    SCOPED_TRACE(verb);
    ASSERT_EQ(open_result(), 0);
    EXPECT_EQ(module.verb_process_command(verb, "GetAppData", nullptr, &line), 1);
    const std::string text = result_text();
    EXPECT_EQ(text.rfind("Application Name: Cadrel IDE\r\nVersion: 6.0b\r\nApplication Path: /opt/cadrel/\r\n"
                         "Temporary File Path: ", 0),
              0u)
        << text;
    for (const char* label : {"\r\nApplication Data Path: ", "\r\nUser Name: tester\r\n", "\r\nComputer Name: "})
      EXPECT_NE(text.find(label), std::string::npos) << label;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  }
  std::snprintf(support::app()->sup_version_info, 256, "%s", "Support 6.0.2");
  ASSERT_EQ(open_result(), 0);
  EXPECT_EQ(module.verb_process_command(1, "x", nullptr, &line), 1);
  // The support line goes between the application path and the temporary path when it is not
  // empty.
  EXPECT_NE(result_text().find("/opt/cadrel/\r\nSupport 6.0.2\r\nTemporary File Path: "), std::string::npos);
}

TEST_F(FrameVerbs, SettingsGoToTheResultAsDataLines) {
  EXPECT_EQ(module.verb_process_command(2, "GetApplicationPreferences", nullptr, &line), 1);
  // The two settings come out as two lines although the sample holds four.
  EXPECT_EQ(result_text(), "Data: Colour: blue\r\nData: Width: 12\r\n");
}

TEST_F(FrameVerbs, SettingsGoToTheNamedOutputFile) {
  ASSERT_EQ(open_result(out_name), 0);
  EXPECT_EQ(module.verb_process_command(2, "GetApplicationPreferences", nullptr, &line), 1);
  // The result file receives only a note naming the output file, not the settings.
  EXPECT_EQ(result_text(), "Message: Result to Outfile " + out_name + "\r\n");
  EXPECT_EQ(read_file(out_name), settings.text);
}

TEST_F(FrameVerbs, ASevereErrorIsEchoedIntoTheResult) {
  settings.result = ERROR_MEMORY;
  // The code is still returned to the caller; the line in the result file comes in addition.
  EXPECT_EQ(module.verb_process_command(2, "x", nullptr, &line), ERROR_MEMORY);
  EXPECT_EQ(result_text(), "Error: Internal Error 0xC1000000 Processing Verb\r\n");
  // A soft failure is only returned.
  ASSERT_EQ(open_result(), 0);
  settings.result = ERROR_SOFT;
  EXPECT_EQ(module.verb_process_command(2, "x", nullptr, &line), ERROR_SOFT);
  EXPECT_EQ(result_text(), "");
}

TEST_F(FrameVerbs, OtherIndexesAndAClosedResultFile) {
  // The supported verbs are 0 to 2, so this is the first index past them.
  EXPECT_EQ(module.verb_process_command(3, "x", nullptr, &line), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(module.verb_process_command(-1, "x", nullptr, &line), ERROR_FUNCTION_NOT_SUPPORTED);
  line.result_close();
  // A closed result file is noticed before the index is judged: verb 3 gives 0 here, not
  // ERROR_FUNCTION_NOT_SUPPORTED. A null command line is treated alike.
  for (int verb : {0, 1, 2, 3}) EXPECT_EQ(module.verb_process_command(verb, "x", nullptr, &line), 0) << verb;
  EXPECT_EQ(module.verb_process_command(0, "x", nullptr, nullptr), 0);
}

}  // namespace
