// Command hooks: registration rules, scripts loaded once and shared, run
// with "preprocess" and "postprocess", reloaded when their file changes,
// wound down on delete, and the trace-log lines of failed loads and look-ups.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/ui/menu_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int NOT_HOOKED = static_cast<int>(0x80000001u);

const char* const HOOK_SCRIPT =
    "printf(\"loaded\\n\");\n"
    "int on_command(int id, string text) { printf(\"hook %d %s\\n\", id, text); return id - 11000; }\n"
    "string gives_text(int id, string text) { return \"text\"; }\n"
    "int fails(int id, string text) { int zero; zero = 0; return id / zero; }\n"
    "int wrap_up() { printf(\"wrap_up\\n\"); return 0; }\n";

class MenuHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = *support::app();
    folder = fs::temp_directory_path() / ("menu_hooks_" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    std::snprintf(support::app()->fnLog, sizeof support::app()->fnLog, "%s", (folder / "app.log").c_str());
  }
  void TearDown() override {
    table.hook_release();
    *support::app() = saved;
    fs::remove_all(folder);
  }
  std::string write(const char* name, const std::string& text) {
    std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  void touch(const std::string& path) {
    FILETIME time{};
    ASSERT_GE(file::get_modified_time(path.c_str(), &time), 0);
    time.dwHighDateTime += 1;
    ASSERT_GE(file::set_file_times(path.c_str(), nullptr, &time), 0);
  }
  std::string trace_log() {
    std::ifstream in(folder / "app.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string printed_by(int id, const char* text, int* result) {
    ::testing::internal::CaptureStdout();
    *result = table.hook_run(id, text);
    return ::testing::internal::GetCapturedStdout();
  }

  dll_control_s saved;
  fs::path folder;
  menu_support table;
};

TEST_F(MenuHooks, AddingChecksItsArguments) {
  std::string long_script(256, 's'), long_function(64, 'f');
  std::string full_script(255, 's'), full_function(63, 'f');  // live while the table is used
  struct {
    int id;
    const char* script;
    const char* function;
    int result;
  } cases[] = {
      {11001, "one.cx", "f", 0},
      {11001, "other.cx", "g", static_cast<int>(0x80000001u)},
      {11002, "", "f", static_cast<int>(0x80000002u)},
      {11002, nullptr, "f", static_cast<int>(0x80000002u)},
      {11002, long_script.c_str(), "f", static_cast<int>(0x80000003u)},
      {11002, "two.cx", "", static_cast<int>(0x80000004u)},
      {11002, "two.cx", long_function.c_str(), static_cast<int>(0x80000005u)},
      {11002, full_script.c_str(), full_function.c_str(), 0},
  };
  for (auto& c : cases) EXPECT_EQ(table.hook_add_hook(c.id, c.script, c.function), c.result) << c.id;
  menu_hook_s hook;
  ASSERT_EQ(table.hook_get_hook_data(0, &hook), 0);
  EXPECT_STREQ(hook.script_name, "one.cx");  // the first hook stays
  EXPECT_EQ(table.hook_get_hook_data(2, &hook), ERROR_RANGE);
  EXPECT_EQ(table.hook_find_script("ONE.CX"), 0);
  EXPECT_EQ(table.hook_find_id(11003), ERROR_EOD);

  char path[4096];
  table.hook_get_script_name(0, path);
  EXPECT_EQ(std::string(path), support::program_folder() + "Scripts/one.cx");
  int error = 0;
  EXPECT_EQ(table.hook_get_last_error(11001, &error), static_cast<int>(0x80000002u));
  EXPECT_EQ(table.hook_get_last_error(11009, &error), static_cast<int>(0x80000001u));
  EXPECT_EQ(table.hook_delete_hook(11009), ERROR_EOD);
  EXPECT_EQ(table.hook_delete_hook(11001), 0);
  EXPECT_EQ(table.hook_get_hook_count(), 1);
}

TEST_F(MenuHooks, PreAndPostProcessRunsShareOneLoad) {
  std::string path = write("hooks.cx", HOOK_SCRIPT);
  std::string upper = path.substr(0, path.size() - 8) + "HOOKS.cx";
  ASSERT_EQ(table.hook_add_hook(11005, path.c_str(), "on_command"), 0);
  int result = 0;
  EXPECT_EQ(printed_by(11005, "preprocess", &result), "loaded\nhook 11005 preprocess\n");
  EXPECT_EQ(result, 5);
  EXPECT_EQ(printed_by(11005, "postprocess error: 0x80000001", &result), "hook 11005 postprocess error: 0x80000001\n");
  EXPECT_NE(table.hook_get_script(11005), nullptr);
  EXPECT_EQ(table.hook_run(11006, "preprocess"), NOT_HOOKED);

  // A hook naming the same file shares the loaded script; names compare
  // without case.
  EXPECT_EQ(table.hook_find_script(upper.c_str()), 0);
  ASSERT_EQ(table.hook_add_hook(11007, path.c_str(), "gives_text"), 0);
  EXPECT_EQ(table.hook_get_script(11007), table.hook_get_script(11005));
  EXPECT_EQ(printed_by(11007, "preprocess", &result), "");
  EXPECT_EQ(result, 0);  // a text result counts as 0

  // Deleting one keeps the script for the other; deleting the last winds down.
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(table.hook_delete_hook(11005), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_NE(table.hook_get_script(11007), nullptr);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(table.hook_delete_hook(11007), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "wrap_up\n");
}

TEST_F(MenuHooks, ChangedFileIsReloaded) {
  std::string path = write("hooks.cx", HOOK_SCRIPT);
  ASSERT_EQ(table.hook_add_hook(11001, path.c_str(), "on_command"), 0);
  int result = 0;
  printed_by(11001, "preprocess", &result);
  touch(path);
  EXPECT_EQ(printed_by(11001, "postprocess", &result), "wrap_up\nloaded\nhook 11001 postprocess\n");
}

TEST_F(MenuHooks, BrokenScriptIsLoggedAndNotRetriedUntilSaved) {
  std::string path = write("broken.cx", "int on_command(int id, string text) { return id +; }\n");
  ASSERT_EQ(table.hook_add_hook(11001, path.c_str(), "on_command"), 0);
  int result = 0;
  printed_by(11001, "preprocess", &result);
  EXPECT_EQ(result, ERROR_SYNTAX);
  std::string logged = trace_log();
  EXPECT_NE(logged.find("    Hook Script Errors 0x"), std::string::npos) << logged;
  EXPECT_NE(logged.find(path + ":"), std::string::npos) << logged;
  EXPECT_EQ(table.hook_run(11001, "preprocess"), NOT_HOOKED);
  EXPECT_EQ(trace_log(), logged);

  write("broken.cx", HOOK_SCRIPT);
  touch(path);
  EXPECT_EQ(printed_by(11001, "preprocess", &result), "loaded\nhook 11001 preprocess\n");
  EXPECT_EQ(result, 1);
}

TEST_F(MenuHooks, MissingFileFunctionAndFailingRun) {
  ASSERT_EQ(table.hook_add_hook(11001, (folder / "absent.cx").c_str(), "on_command"), 0);
  EXPECT_LT(table.hook_run(11001, "preprocess"), 0);
  EXPECT_NE(trace_log().find("    Error loading script hook "), std::string::npos);

  std::string path = write("hooks.cx", HOOK_SCRIPT);
  ASSERT_EQ(table.hook_add_hook(11002, path.c_str(), "nosuch"), 0);
  int result = -1;
  EXPECT_EQ(printed_by(11002, "preprocess", &result), "loaded\n");
  EXPECT_EQ(result, 0);
  EXPECT_NE(trace_log().find("    Error finding script hook nosuch"), std::string::npos);
  size_t lines = trace_log().size();
  EXPECT_EQ(table.hook_run(11002, "preprocess"), NOT_HOOKED);
  EXPECT_EQ(trace_log().size(), lines);  // logged once

  // A failing hook function ends the command: ERROR_EXIT and its last error.
  ASSERT_EQ(table.hook_add_hook(11003, path.c_str(), "fails"), 0);
  EXPECT_EQ(table.hook_run(11003, "preprocess"), ERROR_EXIT);
  int error = 0;
  EXPECT_EQ(table.hook_get_last_error(11003, &error), 0);
  EXPECT_LT(error, 0);
}

}  // namespace
