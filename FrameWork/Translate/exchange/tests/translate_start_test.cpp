// The library's start-up and the "ConvertFile" command verb: the record
// check, the verb's lines in the result file and its refusals, and the
// post-start-up rebuild of the conversion list.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/script/script_hooks.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "FrameWork/Translate/exchange/translate_options.h"
#include "FrameWork/Translate/exchange/translate_start.h"
#include "Platform/user_interface.h"
#include "tests/support/scratch_folder.h"

namespace {

// A value that holds "/" goes between quotes on a command line.
std::string q(const std::string& value) { return "\"" + value + "\""; }

// The verb works on the process's application record and on the shared conversion list and hook.
// SetUp therefore keeps a copy of the record, and TearDown puts the record, the list and the hook
// back for the tests that follow.
struct convert_file_verb : ::testing::Test {
  // One folder per test: ctest runs the tests side by side.
  std::string folder = test_support::scratch_folder("translate_verb_").string();
  std::string result_name = folder + "/result.txt";
  dll_control_s saved;
  void SetUp() override {
    saved = *support::app();
    std::filesystem::create_directories(folder);
    std::filesystem::remove(result_name);
    // Hands the library the application record before a test sends it a verb.
    ASSERT_EQ(translate::set_app_data(support::app()), 0);
    *translate::pre_process_hook() = sl_hook_s{};
  }
  void TearDown() override {
    std::error_code left;
    std::filesystem::remove_all(folder, left);
    *translate::pre_process_hook() = sl_hook_s{};
    translate::initialize_conversion_list();
    *support::app() = saved;
  }
  // The content is one plain line whatever the extension. Types are chosen from the name, so this
  // is enough to reach the choice of a conversion and its refusals.
  std::string file(const std::string& name) {
    const std::string path = folder + "/" + name;
    std::ofstream(path) << "x\n";
    return path;
  }
  // Runs the verb over the command line; the result file's lines after the
  // request, date and command-line lines.
  std::string run(const std::string& text, int* answer) {
    command_line line;
    EXPECT_EQ(line.parse_command_line((text + " /result:\"" + result_name + "\"").c_str()), 0);
    *answer = line.dispatch_verbs(nullptr);
    // Closes the result file before it is read, so that its last lines are there.
    line.result_close();
    std::ifstream in(result_name);
    std::stringstream all;
    all << in.rdbuf();
    std::string kept, l;
    std::istringstream lines(all.str());
    while (std::getline(lines, l)) {
      // Removes a carriage return, so the expected texts can use a bare line feed.
      if (!l.empty() && l.back() == '\r') l.pop_back();
      // The request and date lines differ from run to run, so they are left out of the comparison.
      if (l.rfind("Request:", 0) == 0 || l.rfind("Date:", 0) == 0) continue;
      kept += l + "\n";
    }
    return kept;
  }
};

TEST(TranslateStartUp, RecordOfAnotherSizeIsRefused) {
  box_counter boxes;
  // The record is zero but for a size that does not match, and both entry points have to refuse
  // it.
  dll_control_s wrong{};
  wrong.cs_size = 84623;
  // The box names the library in its caption.
  platform::ui_set_quiet(false);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(translate::set_app_data(&wrong), ERROR_PARAMETER);
  const std::string shown = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("[qvxtranslate.dll] Internal Error #1 \"set_app_data()\""), std::string::npos) << shown;
  EXPECT_EQ(translate::set_up_cadrel_interface(&wrong), ERROR_PARAMETER);
  // One box for each of the two refused calls.
  EXPECT_EQ(boxes.count(), 2u);
}

TEST_F(convert_file_verb, RegisteredWithTheModule) {
  // Starts at -1, so the 0 expected below must have been written by the lookup.
  int index = -1;
  EXPECT_EQ(app_control::get_dll_control_class_for_verb("ConvertFile", &index), translate_module_control());
  EXPECT_EQ(index, 0);
  EXPECT_STREQ(translate_settings()->name, "Translate");
}

TEST_F(convert_file_verb, NoResultFileConvertsNothing) {
  command_line line;
  // The line has a source and a destination but no result file. The verb then answers 0 and leaves
  // the destination unwritten, although HTMLtoHTML is a conversion it knows.
  ASSERT_EQ(line.parse_command_line(("/infile:" + q(file("a.htm")) + " /outfile:" + q(folder + "/b.htm")).c_str()), 0);
  char value[] = "HTMLtoHTML";
  EXPECT_EQ(translate_module_control()->verb_process_command(0, "ConvertFile", value, &line), 0);
  EXPECT_FALSE(std::filesystem::exists(folder + "/b.htm"));
}

TEST_F(convert_file_verb, LinesOfEachRequest) {
  const std::string pdf = file("a.pdf"), rtf = file("a.rtf"), htm = file("a.htm");
  // A refused request writes an Error line and its result, and the verb returns that same code. A
  // finished conversion writes 0x00000000 in the file but returns 1, so the two values must not be
  // mixed up. The Method line shows the name as the list spells it, not as it was typed.
  const struct {
    std::string arguments;
    std::string lines;
    int answer;
  } rows[] = {
      // A type in lower case: the destination takes the HTML extension.
      // The converter runs: the stand-in a.pdf is no PDF.
      {"/ConvertFile:pdftohtml /infile:" + q(pdf),
       "Method: PDFtoHTML\nSource: " + pdf + "\nDestination: " + folder + "/a.htm\nResult: 0x84000000\n",
       ERROR_SYNTAX},
      {"/ConvertFile /infile:" + q(rtf), "Error: Destination File Required\nResult: 0x84000000\n", ERROR_SYNTAX},
      {"/ConvertFile /infile:" + q(rtf) + " /outfile:" + q(folder + "/b.pdf"),
       "Error: Unable to Determine Conversion Type\nResult: 0x84000000\n", ERROR_SYNTAX},
      {"/ConvertFile:NoSuch /infile:" + q(rtf), "Error: Invalid Conversion Type Specified\nResult: 0x84000000\n",
       ERROR_SYNTAX},
      {"/ConvertFile /outfile:" + q(htm), "Error: InFile Required Parameter\nResult: 0x84000000\n", ERROR_SYNTAX},
      // The destination the type gives would be the source itself.
      {"/ConvertFile:HTMLtoHTML /infile:" + q(htm),
       "Error: Source and destination filenames must be different.\nResult: 0x84000000\n", ERROR_SYNTAX},
      {"/ConvertFile:csvtocsv /infile:" + q(file("a.csv")) + " /outfile:" + q(folder + "/b.csv"),
       "Method: CSVtoCSV\nSource: " + folder + "/a.csv\nDestination: " + folder + "/b.csv\nResult: 0x00000000\n", 1},
  };
  for (const auto& r : rows) {
    int answer = 0;
    // The comparison is exact, so the result file may hold the lines of this request alone and
    // nothing from the row before.
    std::string lines = run(r.arguments, &answer);
    // The command-line line is left out when the dispatcher has no text.
    EXPECT_EQ(lines, r.lines) << r.arguments;
    EXPECT_EQ(answer, r.answer) << r.arguments;
  }
}

TEST_F(convert_file_verb, SevereResultsGetTheInternalErrorLine) {
  // The hook points to a script that does not exist, so the conversion fails before it starts,
  // although the CSV pair itself is valid.
  std::snprintf(translate::pre_process_hook()->script_name, SL_HOOK_SCRIPT_NAME_SIZE, "%s",
                (folder + "/missing.cx").c_str());
  std::snprintf(translate::pre_process_hook()->hook_function, SL_HOOK_FUNCTION_SIZE, "%s", "pre");
  int answer = 0;
  const std::string csv = file("a.csv");
  const std::string lines = run("/ConvertFile /infile:" + q(csv) + " /outfile:" + q(folder + "/c.csv"), &answer);
  // The hook's failure comes back unchanged as the verb's answer. It has its top bit set, so it is
  // negative as an int and is compared unsigned.
  EXPECT_EQ(static_cast<uint32_t>(answer), 0xC8000101u);
  EXPECT_NE(lines.find("Error: Internal Error 0xC8000101 Processing Verb\n"), std::string::npos) << lines;
}

TEST_F(convert_file_verb, PostStartUpDropsScriptConversions) {
  // Entry 0 comes before the built-in conversions, so the first slot behind them is one past their
  // count.
  xlcl_entry_s& added = translate::conversion_list()[1 + XLCL_BUILT_IN_COUNT];
  added = xlcl_entry_s{};
  added.code = XLCL_SCRIPT;
  std::snprintf(added.name, sizeof added.name, "%s", "Mine");
  // Shows that the entry can be found before the rebuild; without this the failed search below
  // would prove nothing.
  EXPECT_EQ(translate::xlcl_find_by_name("Mine"), 1 + XLCL_BUILT_IN_COUNT);
  EXPECT_EQ(translate_module_control()->post_startup(), 0);
  EXPECT_EQ(translate::xlcl_find_by_name("Mine"), ERROR_EOD);
  // The slot's name is empty again, which also marks the end of the used entries.
  EXPECT_EQ(translate::conversion_list()[1 + XLCL_BUILT_IN_COUNT].name[0], 0);
}

}  // namespace
