// Running a script: the run request's source checks and hand-back, packed
// arguments, the trace ring's start mark and the static run functions.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "tests/support/scratch_folder.h"

namespace {

// One run of a source text through script::run.
struct source_run {
  script object;
  xStringPool pool{"test source"};
  sl_run_s request{};
  int result = 0;

  explicit source_run(const std::string& text, const char* file = "/tmp/x/test.cx") {
    pool.append_string(text.data(), static_cast<int>(text.size()));
    std::strcpy(request.run_name, "CommandLine");
    request.file_name = file;
    request.source = &pool;
    result = object.run(&request);
  }
  std::string entry(int index) {
    char text[4096] = "";
    request.error_log->get_message(index, text, sizeof text);
    return text;
  }
};

}  // namespace

TEST(ScriptRun, SourceChecksStopTheRunWithTheirMessage) {
  struct row {
    std::string text;
    uint32_t stored;
    const char* line;
  } rows[] = {
      {"\xEF\xBB\xBFmain() {}", 0x808003F0u, "Error 1008: Source file/image must be 8-bit ASCII/ANSI encoded."},
      {std::string("\xFF\xFEm", 3), 0x808003F0u, "Error 1008: Source file/image must be 8-bit ASCII/ANSI encoded."},
      {std::string("ab\r\nc\0d", 7), 0x808003F1u,
       "Error 1009: [Char 0x00 line 2 col 2 byte 5] Source file/image contains binary data."},
      {"x\ny\r\rz\x1B", 0x808003F1u,
       "Error 1009: [Char 0x1B line 4 col 2 byte 6] Source file/image contains binary data."},
  };
  for (row& r : rows) {
    source_run run(r.text);
    EXPECT_EQ(run.result, ERROR_SYNTAX);
    EXPECT_EQ(static_cast<uint32_t>(run.request.result), r.stored);
    ASSERT_NE(run.request.error_log, nullptr);
    EXPECT_EQ(run.request.error_log->get_message_count(LOG_ERROR), 1);
    EXPECT_EQ(run.entry(1), std::string("     ") + r.line);
  }
}

TEST(ScriptRun, ControlCharactersOfTextPassTheBinaryCheck) {
  // Tab, vertical tab, form feed and 0x1F are text; the run goes on to the
  // loader, which finds no valid name in the first line.
  source_run run("a\t\v\f\x1F\r\nb");
  EXPECT_EQ(run.result, ERROR_SYNTAX);
  EXPECT_NE(run.entry(1).find("Error 1121 line 1:"), std::string::npos);
}

TEST(ScriptRun, StartupLineNamesTheFileOrUntitled) {
  source_run named("x", "/home/u/scripts/report.cx");
  EXPECT_NE(named.entry(0).find("Startup at "), std::string::npos);
  EXPECT_NE(named.entry(0).find(" for: 'report.cx'"), std::string::npos);
  source_run untitled("x", nullptr);
  EXPECT_NE(untitled.entry(0).find(" for: (untitled)"), std::string::npos);
  EXPECT_STREQ(untitled.object.run_name, "CommandLine");
}

TEST(ScriptRun, CompileOnlyNamesThePreprocessRun) {
  script object;
  xStringPool pool("p");
  pool.append_string("x");
  sl_run_s request{};
  request.source = &pool;
  request.compile_only = 1;
  object.run(&request);
  char text[1024];
  request.error_log->get_message(0, text, sizeof text);
  EXPECT_NE(std::string(text).find("Cadrel Script 1.6b Preprocess/Compile at "), std::string::npos);
}

TEST(ScriptRun, MissingSourcePoolIsAnInternalError) {
  box_counter boxes;
  script object;
  sl_run_s request{};
  EXPECT_EQ(static_cast<uint32_t>(object.run(&request)), 0xC8000065u);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(object.run(nullptr), ERROR_PARAMETER);
}

TEST(ScriptRun, TraceRingGetsTheStartMarkAndWraps) {
  sl_trace_ring_entry_s entries[2] = {{7, 7, 7}, {7, 7, 7}};
  int key = 1;
  sl_trace_ring_s ring{&key, entries, 2};
  script object;
  xStringPool pool("p");
  pool.append_string("x");
  for (int expected : {1, 0}) {
    sl_run_s request{};
    request.source = &pool;
    request.trace_ring = &ring;
    object.run(&request);
    EXPECT_EQ(request.trace_ring_position, expected);
  }
  for (const auto& e : entries) {
    EXPECT_EQ(e.statement, -1);
    EXPECT_EQ(e.depth, 0xFFFF);
    EXPECT_EQ(e.kind, 3);
  }
}

TEST(ScriptRun, PackedArgumentsBecomeStringParameters) {
  sl_run_param_s parameters;
  const char packed[] = "a\0\x01\0bc\0";
  ASSERT_EQ(script::run_translate_parameters(packed, &parameters), 0);
  EXPECT_STREQ(parameters.entry[0].string, "a");
  EXPECT_STREQ(parameters.entry[1].string, "");
  EXPECT_EQ(parameters.entry[1].length, 0);
  EXPECT_STREQ(parameters.entry[2].string, "bc");
  EXPECT_EQ(parameters.entry[2].length, 2);
  EXPECT_EQ(parameters.entry[3].kind, SL_RUN_PARAM_END);

  std::string fifteen, sixteen;
  for (int i = 0; i < 15; ++i) fifteen += std::string("x") + '\0';
  sixteen = fifteen + std::string("y") + '\0';
  EXPECT_EQ(script::run_translate_parameters(fifteen.c_str(), &parameters), 0);
  EXPECT_EQ(parameters.entry[14].kind, SL_RUN_PARAM_STRING);
  EXPECT_EQ(script::run_translate_parameters(sixteen.c_str(), &parameters), ERROR_OVERFLOW);
  EXPECT_EQ(script::run_translate_parameters(nullptr, &parameters), 0);
  EXPECT_EQ(parameters.entry[0].kind, SL_RUN_PARAM_END);
}

TEST(ScriptRun, ObjectsHaveTheirStampAndDistinctHandles) {
  script a, b;
  EXPECT_EQ(script::is_valid_class(&a), 1);
  EXPECT_EQ(script::is_valid_class(nullptr), 0);
  EXPECT_EQ(a.script_handle & 0xFFF00000u, script::HANDLE_BASE);
  EXPECT_EQ(b.script_handle, a.script_handle + 1);
  EXPECT_STREQ(a.script_name, "Cadrel Script");
}

TEST(ScriptRun, StaticRunsReportReadErrorsAndShowScriptErrors) {
  box_counter boxes;
  char out[16] = "junk";
  EXPECT_EQ(script::run_file_function("/nonexistent/dir/x.cx", "go", static_cast<const char*>(nullptr), out,
                                      sizeof out),
            ERROR_FILE_EXTERNAL | 3);  // the folder is missing: path not found
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(script::run_file_function(nullptr, "go", static_cast<const char*>(nullptr), nullptr, 0),
            ERROR_PARAMETER);
  uint64_t before = boxes.count();
  int code = script::run_string("x", nullptr, nullptr);  // an undefined symbol
  EXPECT_EQ(static_cast<uint32_t>(code), 0x848011EFu);
  EXPECT_EQ(boxes.count(), before + 1);  // "Script Terminated"
}

// A script longer than the statement and term tables' first blocks (5,000
// entries each) grows them as it loads and runs every statement: the sum
// of 7,000 steps is checked by the script itself, which divides by zero
// when it is wrong.
TEST(ScriptRun, AScriptBeyondTheStatementTablesFirstBlocksRunsWhole) {
  box_counter boxes;
  std::string text = "int main() {\n  int t;\n  t = 0;\n";
  int sum = 0;
  for (int n = 0; n < 7000; ++n) {
    text += "  t = t + " + std::to_string(n % 3) + ";\n";
    sum += n % 3;
  }
  const std::string check = "t != " + std::to_string(sum);
  text += "  if (" + check + ") {\n    t = 1 / 0;\n  }\n  return 0;\n}\n";
  EXPECT_GE(script::run_string(text.c_str(), nullptr, nullptr), 0);
  EXPECT_EQ(boxes.count(), 0u);
  // The same script with a wrong sum reports its error.
  text.replace(text.find(check), check.size(), "t != " + std::to_string(sum + 1));
  EXPECT_LT(script::run_string(text.c_str(), nullptr, nullptr), 0);
}

// A function's text result is made in the run's own pool, which is gone
// once the run returns: what the caller gets must still read back whole.
TEST(ScriptRun, StaticRunsHandBackTextResults) {
  namespace fs = std::filesystem;
  const fs::path folder = test_support::scratch_folder("cadrel_script_text_");
  const std::string file = (folder / "text.cx").string();
  {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("string grown(string seed) {\n  string text;\n  int i;\n"
               "  for (i = 0; i < 200; i++) {\n    text = text + seed;\n  }\n  return text;\n}\n"
               "int main() {\n  return 0;\n}\n",
               out);
    std::fclose(out);
  }
  char whole[2048] = {};
  EXPECT_GE(script::run_file_function(file.c_str(), "grown", "xxxxx\0", whole, sizeof whole), 0);
  EXPECT_EQ(std::string(whole), std::string(1000, 'x'));
  // A short buffer takes what fits.
  char shorter[8] = {};
  script::run_file_function(file.c_str(), "grown", "ab\0", shorter, sizeof shorter);
  EXPECT_EQ(std::string(shorter), "abababa");
  fs::remove_all(folder);
}

TEST(ScriptRun, RunsWithErrorsLeaveTheirLogInCadrelLogs) {
  namespace fs = std::filesystem;
  dll_control_s* record = support::app();
  std::string saved = record->uad_path;
  fs::path user = test_support::scratch_folder("cadrel_script_logs_");
  fs::path logs = user / "Quorvane" / "CadrelLogs";
  fs::create_directories(logs);
  std::snprintf(record->uad_path, sizeof record->uad_path, "%s", user.c_str());
  auto files = [&] { return std::distance(fs::directory_iterator(logs), fs::directory_iterator()); };

  struct row {
    const char* run_name;
    long written;
  } rows[] = {{"CommandLine", 1}, {"RunScript", 0}, {"CadrelIDE", 0}, {"CallScript", 0}};
  for (const row& r : rows) {
    fs::remove_all(logs);
    fs::create_directories(logs);
    script object;
    xStringPool pool("p");
    pool.append_string("\xEF\xBB\xBF");
    sl_run_s request{};
    std::strcpy(request.run_name, r.run_name);
    request.source = &pool;
    EXPECT_EQ(object.run(&request), ERROR_SYNTAX);
    EXPECT_EQ(files(), r.written) << r.run_name;
    // The summary closes the log; a log with errors has no timing line.
    int count = request.error_log->get_message_count(LOG_NONE);
    char last[512];
    request.error_log->get_message(count - 1, last, sizeof last);
    EXPECT_NE(std::string(last).find("Total 1 error"), std::string::npos) << last;
  }
  std::snprintf(record->uad_path, sizeof record->uad_path, "%s", saved.c_str());
  fs::remove_all(user);
}
