// Script hooks: the table's registration rules and growth, and hook scripts
// loaded, run, reported and reloaded from files in a private folder.
#include "FrameWork/Support/script/script_hooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/win_error.h"

namespace {

namespace fs = std::filesystem;

constexpr int CODE_IN_USE = static_cast<int>(0x80000001u);

const char* const GOOD_SCRIPT =
    "int set_up() { printf(\"set_up\\n\"); return 0; }\n"
    "int on_event(int code, string a) { printf(\"event %d %s\\n\", code, a); return code + 1; }\n"
    "string echo(int code, string a, string b) { return b; }\n"
    "int no_code(string a) { printf(\"no code %s\\n\", a); return 7; }\n"
    "int fails(int code) { int zero; zero = 0; return code / zero; }\n"
    "int wrap_up() { printf(\"wrap_up\\n\"); return 0; }\n";

// A private folder for the scripts and the application log, and a record
// that logs into it.
class ScriptHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = *support::app();
    folder = fs::temp_directory_path() / ("script_hooks_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    std::snprintf(support::app()->fnLog, sizeof support::app()->fnLog, "%s", (folder / "app.log").c_str());
  }
  void TearDown() override {
    hooks.release();
    *support::app() = saved;
    fs::remove_all(folder);
  }
  std::string write(const char* name, const std::string& text) {
    std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Gives the file a new last-write time, as an edit would.
  void touch(const std::string& path, uint32_t step) {
    FILETIME time{};
    ASSERT_GE(file::get_modified_time(path.c_str(), &time), 0);
    time.dwHighDateTime += step;
    ASSERT_GE(file::set_file_times(path.c_str(), nullptr, &time), 0);
  }
  std::string application_log() {
    std::ifstream in(folder / "app.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Runs a hook and gives what its script printed.
  std::string printed_by(int code, int* result, const char* a = "x") {
    ::testing::internal::CaptureStdout();
    *result = hooks.run(code, a, nullptr, nullptr, nullptr, 0);
    return ::testing::internal::GetCapturedStdout();
  }

  dll_control_s saved;
  fs::path folder;
  sl_hook_control hooks;
};

TEST_F(ScriptHooks, RegistrationRules) {
  std::string long_name(512, 'a');
  std::string longest_name(511, 'a');
  std::string long_function(64, 'f');
  struct row {
    int code;
    const char* script;
    const char* function;
    int result;
  } rows[] = {
      {1, "one.cx", "f", 0},
      {1, "other.cx", "f", CODE_IN_USE},
      {2, long_name.c_str(), "f", static_cast<int>(0x80000002u)},
      {2, "", "f", static_cast<int>(0x80000002u)},
      {2, nullptr, "f", static_cast<int>(0x80000002u)},
      {2, "two.cx", "", static_cast<int>(0x80000003u)},
      {2, "two.cx", nullptr, static_cast<int>(0x80000003u)},
      {2, "two.cx", long_function.c_str(), static_cast<int>(0x80000003u)},
      {2, longest_name.c_str(), "f", 1},
  };
  for (const row& r : rows) EXPECT_EQ(hooks.add_hook(r.code, r.script, r.function), r.result) << r.code;
  char name[SL_HOOK_SCRIPT_NAME_SIZE] = "x";
  EXPECT_EQ(hooks.get_script_name(1, name), 0);
  EXPECT_STREQ(name, "one.cx");
  EXPECT_EQ(hooks.get_script_name(9, name), ERROR_EOD);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(hooks.find_id(9), ERROR_EOD);
  EXPECT_EQ(hooks.run(9, nullptr, nullptr, nullptr, nullptr, 0), static_cast<int>(0x80000001u));
  EXPECT_EQ(hooks.delete_hook(9), ERROR_EOD);
}

TEST_F(ScriptHooks, NinthHookMovesToTheHeapAndHolesAreReused) {
  for (int code = 1; code <= 8; ++code) ASSERT_EQ(hooks.add_hook(code, "s.cx", "f"), code - 1);
  std::strcpy(hooks.entry(3)->related_id, "fourth");
  EXPECT_EQ(hooks.add_hook(9, "s.cx", "f"), 8);
  for (int code = 1; code <= 9; ++code) EXPECT_EQ(hooks.find_id(code), code - 1);
  EXPECT_EQ(hooks.find_id("fourth"), 3);
  for (int code = 10; code <= 20; ++code) ASSERT_EQ(hooks.add_hook(code, "s.cx", "f"), code - 1);
  EXPECT_EQ(hooks.get_hook_count(), 20);
  EXPECT_EQ(hooks.delete_hook(5), 0);
  EXPECT_EQ(hooks.get_hook_count(), 20);
  EXPECT_EQ(hooks.find_id(5), ERROR_EOD);
  EXPECT_EQ(hooks.add_hook(30, "t.cx", "g"), 4);
  EXPECT_EQ(hooks.get_hook_count(), 20);
}

TEST_F(ScriptHooks, RunPassesCodeAndTextsAndGivesTheResult) {
  std::string path = write("good.cx", GOOD_SCRIPT);
  ASSERT_EQ(hooks.add_hook(41, path.c_str(), "on_event"), 0);
  ASSERT_EQ(hooks.add_hook(42, path.c_str(), "echo"), 1);
  ASSERT_EQ(hooks.add_hook(43, path.c_str(), "no_code"), 2);
  int result = 0;
  EXPECT_EQ(printed_by(41, &result, "abc"), "set_up\nevent 41 abc\n");
  EXPECT_EQ(result, 42);
  // The other hooks of the file share the loaded script: no second set_up.
  char text[16] = "";
  EXPECT_EQ(hooks.run(41, "t", nullptr, nullptr, text, sizeof text), 42);
  EXPECT_STREQ(text, "42");
  EXPECT_EQ(hooks.run(42, "first", "second", nullptr, text, sizeof text), 0);
  EXPECT_STREQ(text, "second");
  EXPECT_EQ(hooks.run(42, "first", "a much longer text", nullptr, text, 5), 0);
  EXPECT_STREQ(text, "a mu");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(hooks.run_entry(2, "by index", nullptr, nullptr, nullptr, 0), 7);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "no code by index\n");
  EXPECT_EQ(hooks.run_entry(3, nullptr, nullptr, nullptr, nullptr, 0), ERROR_RANGE);
}

TEST_F(ScriptHooks, ScriptWithErrorsIsReportedAndNotRetriedUntilItChanges) {
  std::string path = write("broken.cx", "int set_up() { return 0; }\nint on_event(int code) { return code +; }\n");
  ASSERT_EQ(hooks.add_hook(5, path.c_str(), "on_event"), 0);
  int result = 0;
  printed_by(5, &result);
  EXPECT_EQ(result, ERROR_SYNTAX);
  std::string logged = application_log();
  EXPECT_NE(logged.find("    Hook Script Errors " + path + ":"), std::string::npos) << logged;
  EXPECT_NE(logged.find("]       Cadrel Script"), std::string::npos) << logged;
  EXPECT_EQ(hooks.run(5, nullptr, nullptr, nullptr, nullptr, 0), static_cast<int>(0x80000001u));
  EXPECT_EQ(application_log(), logged);
  // Mended and touched: it loads, and keeps running after that.
  write("broken.cx", GOOD_SCRIPT);
  touch(path, 1);
  EXPECT_EQ(printed_by(5, &result, "a"), "set_up\nevent 5 a\n");
  EXPECT_EQ(result, 6);
  EXPECT_EQ(printed_by(5, &result, "b"), "event 5 b\n");
  EXPECT_EQ(result, 6);
}

TEST_F(ScriptHooks, MissingFileAndMissingFunction) {
  ASSERT_EQ(hooks.add_hook(1, (folder / "absent.cx").c_str(), "on_event"), 0);
  EXPECT_LT(hooks.run(1, nullptr, nullptr, nullptr, nullptr, 0), 0);
  EXPECT_NE(application_log().find("    Error loading script hook "), std::string::npos);
  EXPECT_NE(application_log().find("absent.cx"), std::string::npos);

  std::string path = write("good.cx", GOOD_SCRIPT);
  ASSERT_EQ(hooks.add_hook(2, path.c_str(), "nosuch"), 1);
  int result = -1;
  EXPECT_EQ(printed_by(2, &result), "set_up\n");
  EXPECT_EQ(result, 0);
  EXPECT_NE(application_log().find("    Error finding script hook nosuch"), std::string::npos);
  EXPECT_EQ(hooks.run(2, nullptr, nullptr, nullptr, nullptr, 0), static_cast<int>(0x80000001u));
  // A changed file is tried again: the old copy winds down first.
  touch(path, 1);
  EXPECT_EQ(printed_by(2, &result), "wrap_up\nset_up\n");
  EXPECT_EQ(result, 0);
}

TEST_F(ScriptHooks, ChangedFileReloadsAndDeleteWindsDown) {
  std::string path = write("good.cx", GOOD_SCRIPT);
  ASSERT_EQ(hooks.add_hook(1, path.c_str(), "on_event"), 0);
  int result = 0;
  EXPECT_EQ(printed_by(1, &result, "a"), "set_up\nevent 1 a\n");
  EXPECT_EQ(printed_by(1, &result, "b"), "event 1 b\n");
  touch(path, 1);
  EXPECT_EQ(printed_by(1, &result, "c"), "wrap_up\nset_up\nevent 1 c\n");
  // A new hook of the same file shares the script but not its time: the
  // next run reloads it for both.
  ASSERT_EQ(hooks.add_hook(2, path.c_str(), "on_event"), 1);
  EXPECT_EQ(printed_by(2, &result, "d"), "wrap_up\nset_up\nevent 2 d\n");
  EXPECT_EQ(printed_by(1, &result, "e"), "event 1 e\n");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(hooks.delete_hook(1), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "wrap_up\n");
  // The other hook of the file lost its script with it and loads again.
  EXPECT_EQ(printed_by(2, &result, "f"), "set_up\nevent 2 f\n");
  // Releasing the table does not wind down.
  ::testing::internal::CaptureStdout();
  hooks.release();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(hooks.get_hook_count(), 0);
}

TEST_F(ScriptHooks, RunErrorIsReturnedAndRecordedOnTheScript) {
  std::string path = write("good.cx", GOOD_SCRIPT);
  ASSERT_EQ(hooks.add_hook(3, path.c_str(), "fails"), 0);
  int result = 0;
  printed_by(3, &result);
  EXPECT_LT(result, 0);
  class log* errors = hooks.get_error_log(3);
  ASSERT_NE(errors, nullptr);
  EXPECT_GT(errors->get_message_count(LOG_ERROR), 0);
}

TEST_F(ScriptHooks, LogAccessorsReportThroughTheLastError) {
  std::string path = write("good.cx", GOOD_SCRIPT);
  ASSERT_EQ(hooks.add_hook(1, path.c_str(), "on_event"), 0);
  struct row {
    class log* (sl_hook_control::*by_index)(int);
    int index;
    uint32_t error;
  } rows[] = {
      {&sl_hook_control::get_output_log_for_entry, 1, static_cast<uint32_t>(ERROR_RANGE)},
      {&sl_hook_control::get_error_log_for_entry, -1, static_cast<uint32_t>(ERROR_RANGE)},
      {&sl_hook_control::get_error_log_for_entry, 0, sl_hook_control::NO_SCRIPT_LOADED},
  };
  for (const row& r : rows) {
    win_error::set_last(0);
    EXPECT_EQ((hooks.*r.by_index)(r.index), nullptr) << r.index;
    EXPECT_EQ(win_error::get_last(), r.error) << r.index;
  }
  win_error::set_last(0);
  EXPECT_EQ(hooks.get_output_log(9), nullptr);
  EXPECT_EQ(win_error::get_last(), static_cast<uint32_t>(ERROR_EOD));
  int result = 0;
  printed_by(1, &result);
  EXPECT_NE(hooks.get_error_log(1), nullptr);
  EXPECT_NE(hooks.get_output_log_for_entry(0), nullptr);
}

}  // namespace
