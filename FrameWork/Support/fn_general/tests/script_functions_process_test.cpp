// Process and script-running functions through a filled call record: programs
// started, waited for and their exit codes, launches that fail, and
// background scripts with their properties and logs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions_process.h"
#include "FrameWork/Support/script/script_manager.h"
#include "FrameWork/Support/script/tests/script_call_fixture.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/process.h"
#include "FrameWork/Support/core/tests/test_files.h"

using test_files::read_file;
using test_files::write_file;

namespace {

uint32_t dword_result(const call_fixture& f) { return static_cast<uint32_t>(f.call->result.integer_result); }

uint32_t process_id_from(const char* text) {
  const char* at = std::strstr(text, "dwProcessId: 0x");
  return at ? static_cast<uint32_t>(std::strtoul(at + 15, nullptr, 16)) : 0;
}

class ScriptProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    script_manager_destroy();
    script_manager_create();
  }
  void TearDown() override {
    script_manager_destroy();
    for (const std::string& made : folders) {
      std::error_code ignored;  // a folder left behind is no failure of the test
      std::filesystem::remove_all(made, ignored);
    }
  }
  // A private folder for the files a test writes, removed after it.
  std::string make_folder() {
    char name[] = "/tmp/cadrel-process-XXXXXX";
    const char* made = mkdtemp(name);
    if (made == nullptr) return "/tmp";
    folders.push_back(made);
    return made;
  }
  box_counter boxes;
  std::vector<std::string> folders;
};

TEST_F(ScriptProcess, ProgramRunsWithItsArgumentsAndExitCode) {
  std::string folder = make_folder();
  std::string out = folder + "/out.txt";
  call_fixture start;
  start.astring("/bin/sh").astring(("-c \"echo captured > " + out + "; exit 3\"").c_str());
  ASSERT_EQ(start.s.create_process(start.call.get()), 0);
  void* handle = start.call->result.handle_result;
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(std::string(start.s.last_error_text).rfind("hProcess: 0x", 0), 0u) << start.s.last_error_text;
  EXPECT_NE(process_id_from(start.s.last_error_text), 0u);

  call_fixture wait;
  wait.handle(handle);
  ASSERT_EQ(wait.s.wait_for_object(wait.call.get()), 0);
  EXPECT_EQ(dword_result(wait), 0u);
  call_fixture exit_code;
  exit_code.handle(handle);
  ASSERT_EQ(exit_code.s.get_process_exit_code(exit_code.call.get()), 0);
  EXPECT_EQ(dword_result(exit_code), 3u);
  EXPECT_EQ(exit_code.s.last_error_code, 0);
  EXPECT_EQ(read_file(out), "captured\n");
}

TEST_F(ScriptProcess, RunningProcessTimesOutAndReportsStillActive) {
  call_fixture start;
  start.astring("/bin/sleep").astring("5");
  ASSERT_EQ(start.s.create_process(start.call.get()), 0);
  void* handle = start.call->result.handle_result;
  uint32_t id = process_id_from(start.s.last_error_text);
  ASSERT_NE(handle, nullptr);

  call_fixture wait;
  wait.handle(handle).integer(0);
  ASSERT_EQ(wait.s.wait_for_object(wait.call.get()), 0);
  EXPECT_EQ(dword_result(wait), 0x80000000u | 258u);
  call_fixture exit_code;
  exit_code.handle(handle);
  ASSERT_EQ(exit_code.s.get_process_exit_code(exit_code.call.get()), 0);
  EXPECT_EQ(dword_result(exit_code), 259u);
  EXPECT_EQ(static_cast<uint32_t>(exit_code.s.last_error_code), 0x80000103u);

  platform::end_process(id);
  call_fixture wait_all;
  wait_all.handle(handle);
  wait_all.s.wait_for_object(wait_all.call.get());
  EXPECT_EQ(dword_result(wait_all), 0u);
}

TEST_F(ScriptProcess, FailedStartsAndUnknownHandles) {
  call_fixture start;
  start.astring("/no/such/program");
  ASSERT_EQ(start.s.create_process(start.call.get()), 0);
  EXPECT_EQ(start.call->result.handle_result, nullptr);
  EXPECT_EQ(static_cast<uint32_t>(start.s.last_error_code), 0x80400002u);
  EXPECT_STREQ(start.s.last_error_text, "");

  int stranger = 0;
  call_fixture wait;
  wait.handle(&stranger);
  wait.s.wait_for_object(wait.call.get());
  EXPECT_EQ(dword_result(wait), 0x80000006u);
  call_fixture exit_code;
  exit_code.handle(&stranger);
  exit_code.s.get_process_exit_code(exit_code.call.get());
  EXPECT_EQ(dword_result(exit_code), 0u);
  EXPECT_EQ(static_cast<uint32_t>(exit_code.s.last_error_code), 0x80000006u);
}

TEST_F(ScriptProcess, RunProgramResultsByWhatTheFileIs) {
  std::string folder = make_folder();
  std::string document = folder + "/notes.txt";
  write_file(document, "not a program\n");
  struct {
    std::string file;
    uint32_t result;
    int32_t last_error;
  } cases[] = {
      {"/bin/true", 0, 0},
      {document, 0xC500001Fu, 31},
      {folder + "/missing.exe", 0x85000002u, 2},
  };
  for (const auto& c : cases) {
    call_fixture f;
    f.astring(c.file.c_str());
    ASSERT_EQ(f.s.run_program(f.call.get()), 0) << c.file;
    EXPECT_EQ(dword_result(f), c.result) << c.file;
    EXPECT_EQ(f.s.last_error_code, c.last_error) << c.file;
  }
}

TEST_F(ScriptProcess, ElevationIsNotSupported) {
  call_fixture run;
  run.astring("/bin/true");
  ASSERT_EQ(run.s.run_program_elevated(run.call.get()), 0);
  EXPECT_EQ(run.s.last_error_code, ERROR_FUNCTION_NOT_SUPPORTED);
  call_fixture create;
  create.astring("/bin/true").astring("").integer(9).astring("/tmp");
  ASSERT_EQ(create.s.create_process_as_elevated(create.call.get()), 0);
  EXPECT_EQ(create.call->result.handle_result, nullptr);
  EXPECT_EQ(create.s.last_error_code, ERROR_FUNCTION_NOT_SUPPORTED);
}

TEST_F(ScriptProcess, ParameterErrorsFailTheCall) {
  call_fixture missing;
  EXPECT_EQ(missing.s.create_process(missing.call.get()), SP_ERROR_MISSING);
  call_fixture extra;
  extra.astring("/bin/true").astring("").integer(10).integer(1);
  EXPECT_EQ(extra.s.create_process(extra.call.get()), SP_ERROR_EXTRA);
  call_fixture too_long;
  too_long.astring(std::string(4097, 'a').c_str());
  EXPECT_EQ(too_long.s.run_program(too_long.call.get()), SP_ERROR_TOO_LONG);
  call_fixture handle_extra;
  handle_extra.integer(1);
  EXPECT_EQ(handle_extra.s.get_script_handle(handle_extra.call.get()), SP_ERROR_EXTRA);
}

TEST_F(ScriptProcess, ForegroundScriptDescribesItself) {
  call_fixture f;
  std::snprintf(f.s.file_path, sizeof f.s.file_path, "/scripts/self.cx");
  std::snprintf(f.s.run_name, sizeof f.s.run_name, "CommandLine");
  script_manager_register_running(&f.s);

  ASSERT_EQ(f.s.get_script_handle(f.call.get()), 0);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(f.call->result.handle_result), f.s.script_handle);
  call_fixture thread;
  ASSERT_EQ(f.s.get_thread_handle(thread.call.get()), 0);
  EXPECT_EQ(thread.call->result.handle_result, nullptr);
  call_fixture background;
  ASSERT_EQ(f.s.is_script_in_background(background.call.get()), 0);
  EXPECT_EQ(dword_result(background), 0u);

  ASSERT_EQ(f.s.get_script_properties(f.call.get()), 0);
  std::string cluster = f.cluster_text();
  EXPECT_NE(cluster.find("Type:\"Active\""), std::string::npos) << cluster;
  EXPECT_NE(cluster.find("SourceFile:\"/scripts/self.cx\""), std::string::npos) << cluster;
  EXPECT_NE(cluster.find("ScriptParent:\"CommandLine\""), std::string::npos) << cluster;
  EXPECT_NE(cluster.find("EndTime:\"\""), std::string::npos) << cluster;
  EXPECT_EQ(cluster.find("ResultCode"), std::string::npos) << cluster;
}

class ScriptBackground : public ScriptProcess {
 protected:
  void SetUp() override {
    ScriptProcess::SetUp();
    folder = make_folder();
    write_file(folder + "/child.cx", "int main(int a, string b)\n{\n  return a;\n}\n");
    std::snprintf(caller.s.file_path, sizeof caller.s.file_path, "%s/caller.cx", folder.c_str());
  }
  std::string folder;
  call_fixture caller;
};

TEST_F(ScriptBackground, RunEndsAsAFinishedScriptWithLogsTakenOnce) {
  caller.astring("child.cx").astring("main").integer(5).astring("abc").real(1.5);
  ASSERT_EQ(caller.s.run_background_script(caller.call.get()), 0);
  void* thread = caller.call->result.handle_result;
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(caller.s.last_error_code, 0);
  EXPECT_EQ(script_manager_wait_thread(thread, INFINITE), 0);

  call_fixture running;
  running.handle(thread);
  ASSERT_EQ(caller.s.is_thread_running(running.call.get()), 0);
  EXPECT_EQ(dword_result(running), 0u);
  EXPECT_EQ(caller.s.last_error_code, ERROR_EOD);

  call_fixture properties;
  properties.handle(thread);
  ASSERT_EQ(properties.s.get_script_properties(properties.call.get()), 0);
  std::string cluster = properties.cluster_text();
  EXPECT_NE(cluster.find("Type:\"Complete\""), std::string::npos) << cluster;
  EXPECT_NE(cluster.find("ScriptParent:\"RunBackgroundScript\""), std::string::npos) << cluster;
  EXPECT_NE(cluster.find("SourceFile:\"" + folder + "/child.cx\""), std::string::npos) << cluster;
  EXPECT_NE(cluster.find("ErrorLog:\"1\""), std::string::npos) << cluster;

  call_fixture first;
  first.handle(thread);
  ASSERT_EQ(caller.s.get_script_error_log(first.call.get()), 0);
  EXPECT_NE(first.call->result.handle_result, nullptr);
  EXPECT_EQ(caller.s.get_object_type(first.call->result.handle_result), SL_HANDLE_LOG);
  call_fixture second;
  second.handle(thread);
  ASSERT_EQ(caller.s.get_script_error_log(second.call.get()), 0);
  EXPECT_EQ(second.call->result.handle_result, nullptr);
  EXPECT_EQ(caller.s.last_error_code, ERROR_EOD);
}

TEST_F(ScriptBackground, StartsThatFailGiveTheSlotBack) {
  // Seventeen arguments after the function name fail the call.
  caller.astring("child.cx").astring("main");
  for (int i = 0; i < 17; ++i) caller.integer(i);
  EXPECT_EQ(caller.s.run_background_script(caller.call.get()), static_cast<int>(0x84000FF1u));

  call_fixture missing;  // a file that is not there: reported, not a fault
  std::snprintf(missing.s.file_path, sizeof missing.s.file_path, "%s/caller.cx", folder.c_str());
  missing.astring("absent.cx");
  ASSERT_EQ(missing.s.run_background_script(missing.call.get()), 0);
  EXPECT_EQ(missing.call->result.handle_result, nullptr);
  EXPECT_LT(missing.s.last_error_code, 0);

  call_fixture from_string;  // a caller loaded from a string has no folder
  from_string.astring("child.cx");
  ASSERT_EQ(from_string.s.run_background_script(from_string.call.get()), 0);
  EXPECT_EQ(static_cast<uint32_t>(from_string.s.last_error_code), 0x84000FEEu);

  sm_info_s info;
  for (int slot = 0; slot < 4; ++slot)
    EXPECT_NE(script_manager_get_running_info(slot, &info), 0) << "slot " << slot << " still taken";

  script_manager_destroy();
  call_fixture without;
  without.astring("child.cx");
  ASSERT_EQ(without.s.run_background_script(without.call.get()), 0);
  EXPECT_EQ(without.s.last_error_code, ERROR_FUNCTION_NOT_SUPPORTED);
}

TEST_F(ScriptBackground, UnknownScriptHandles) {
  call_fixture properties;
  properties.handle(reinterpret_cast<void*>(0x7EEFFFF0));
  ASSERT_EQ(caller.s.get_script_properties(properties.call.get()), 0);
  EXPECT_EQ(static_cast<uint32_t>(caller.s.last_error_code), 0x81000006u);
  call_fixture log_of;
  log_of.handle(reinterpret_cast<void*>(0x7EEFFFF0));
  ASSERT_EQ(caller.s.get_script_default_log(log_of.call.get()), 0);
  EXPECT_EQ(log_of.call->result.handle_result, nullptr);
  EXPECT_EQ(caller.s.last_error_code, ERROR_EOD);
}

}  // namespace
