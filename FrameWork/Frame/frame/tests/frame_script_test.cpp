// The "Frame" script group in a script host of its own: the group is
// registered over stand-ins of the shared objects (a menu object with a few
// functions, a dispatcher, a frame window, the command line, the application
// manager and one module's settings), and the scripts in tests/scripts run
// with their printed output compared to the expected one.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "FrameWork/Frame/frame/app_manager.h"
#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Frame/frame/frame_script.h"
#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/dll_settings.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/module_path.h"

#ifndef CADREL_FRAME_SCRIPTS
#define CADREL_FRAME_SCRIPTS "."
#endif

namespace {

HINSTANCE const functions_module = reinterpret_cast<HINSTANCE>(0x7E5750F7);
const std::map<int, std::string> function_strings = {
    {12001, "SCRIPT_RUN_DEBUG\t|\t|\t|Cadrel\t|\t|&Debug\t|Debug\t|\t|Run in debug mode"},
    {12002, "EDIT_REPEAT\t|\t|\t|Edit\t|\t|&Repeat\t|Repeat\t|\t|Repeat the last operation"},
};
const char* read_function_string(int id) {
  auto it = function_strings.find(id);
  return it == function_strings.end() ? nullptr : it->second.c_str();
}

int dispatched(void* argument) {
  auto* request = static_cast<fw_dispatch_request_s*>(argument);
  return request && request->parameters && std::strcmp(request->parameters, "Silent: true") == 0 &&
                 request->command == (0x26000000u | 12002u)
             ? 7
             : -1;
}

class host_settings : public dll_settings {
 public:
  int set_defaults() override {
    text = "Colour: none";
    return 0;
  }
  int set_parameters(const char* given) override {
    text = given;
    return 0;
  }
  int get_parameters(xStringPool* pool) override { return pool->append_string(text.c_str()); }
  std::string text = "Colour: blue";
};

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class FrameScripts : public frame_jig::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    support::register_string_table(functions_module, read_function_string);
    menu.load_functions(functions_module, 12000, 13000, 1);
    dll_control_s* record = support::app();
    record->menu = &menu;
    record->function_dispatch = dispatched;
    record->cf_message[0] = 0;
    record->rmc_flag = 0;
    record->file_history_disable = 0;
    frame_window = win::CreateWindowExA(0, "Static", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    record->hwFrame = frame_window;
    line.parse_command_line(
        "a.txt /openfile:b.txt /infile:i1 /infile:i2 /nologo /nogui /result:r.txt /Mode:fast /Silent");
    record->command_line = &line;
    record->amc = &manager;
    stem = platform::temp_folder() + "fs_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(stem + "_user");
    std::snprintf(record->uad_path, sizeof record->uad_path, "%s", (stem + "_user/").c_str());
    std::snprintf(record->ini_name, sizeof record->ini_name, "%s", "Host.ini");
    std::snprintf(record->app_path, sizeof record->app_path, "%s", (stem + "_program/").c_str());
    app_settings::detail::clear_settings_table();
    app_settings::register_dll(&settings);
  }
  void TearDown() override {
    app_settings::detail::clear_settings_table();
    support::register_string_table(functions_module, nullptr);
    if (win::IsWindow(frame_window)) win::DestroyWindow(frame_window);
    std::filesystem::remove_all(stem + "_user");
    FrameTest::TearDown();
  }
  // Runs one script of tests/scripts; its printed output.
  std::string run(const std::string& name, int* result) {
    const std::string file = std::string(CADREL_FRAME_SCRIPTS) + "/" + name + ".cx";
    xStringPool source("frame_script_test");
    EXPECT_GE(source.append_from_file(file.c_str(), -1, -1), 0) << file;
    script engine;
    sl_run_s request{};
    std::snprintf(request.run_name, sizeof request.run_name, "%s", "FrameScripts");
    request.file_name = file.c_str();
    request.source = &source;
    ::testing::internal::CaptureStdout();
    *result = engine.run(&request);
    return ::testing::internal::GetCapturedStdout();
  }
  void expect_script(const std::string& name) {
    int result = 0;
    const std::string printed = run(name, &result);
    EXPECT_EQ(result, 0) << name;
    EXPECT_EQ(printed, read_file(std::string(CADREL_FRAME_SCRIPTS) + "/" + name + ".out")) << name;
  }
  // The group goes in before the process's name table is first built; a
  // test program that ran other scripts before cannot add it any more.
  bool registered() { return frame::script_register() == 0; }

  menu_support menu;
  command_line line;
  app_manager manager;
  host_settings settings;
  HWND frame_window = nullptr;
  std::string stem;
};

TEST(FrameScriptTable, The44NamesAndCodes) {
  std::set<std::string> names;
  std::set<uint32_t> codes;
  int count = 0;
  for (const gtm_s_entry_s* row = frame::script_function_table(); row->name && row->name[0]; ++row, ++count) {
    names.insert(row->name);
    codes.insert(row->token);
    EXPECT_EQ(row->token >> 24, 0x56u) << row->name;
  }
  EXPECT_EQ(count, 44);
  EXPECT_EQ(names.size(), 44u);
  EXPECT_EQ(codes.size(), 44u);
  const std::map<std::string, uint32_t> samples = {
      {"MenuDeleteHook", 0x56000011},        {"RunMenuFunction", 0x56000046},     {"QuickKeyRegister", 0x56000064},
      {"AddFrameInitializeFunction", 0x560000F5}, {"GetActiveEditObject", 0x5600010A}, {"GetMappedTextObject", 0x56000114},
      {"GetCommandLineParameter", 0x56000151}, {"SetPreferences", 0x56000176}};
  for (const gtm_s_entry_s* row = frame::script_function_table(); row->name && row->name[0]; ++row)
    if (samples.count(row->name)) {
      EXPECT_EQ(row->token, samples.at(row->name)) << row->name;
    }
}

TEST_F(FrameScripts, TheFileHistoryHoldIsGivenBackAtTheScriptsEnd) {
  if (!registered()) GTEST_SKIP() << "the process's name table was built before the group could join it";
  expect_script("history");
  EXPECT_EQ(support::app()->file_history_disable, 0);
  // A count raised by another library is told by mode -1 and left alone.
  support::app()->file_history_disable = 2;
  int result = 0;
  const std::string printed = run("history", &result);
  EXPECT_EQ(printed.substr(0, 8), "asked 1\n");
  EXPECT_EQ(support::app()->file_history_disable, 2);
}

TEST_F(FrameScripts, MenuHooksAndMenuFunctions) {
  if (!registered()) GTEST_SKIP() << "the process's name table was built before the group could join it";
  expect_script("menus");
}

TEST_F(FrameScripts, CommandLineParameters) {
  if (!registered()) GTEST_SKIP() << "the process's name table was built before the group could join it";
  expect_script("command_line");
}

TEST_F(FrameScripts, Preferences) {
  if (!registered()) GTEST_SKIP() << "the process's name table was built before the group could join it";
  expect_script("preferences");
  EXPECT_EQ(read_file(stem + "_user/Quorvane/Host Settings.ini"), "Colour: green");
}

}  // namespace
