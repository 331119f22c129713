// Every test process has settings, data, runtime and temporary folders of
// its own (tests/test_process_folders.cpp): two test processes run at once
// write the application's settings file and each reads back its own value.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "Platform/module_path.h"
#include "Platform/process.h"
#include "Platform/settings_storage.h"

namespace {

std::string process_folder_variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool folder_holds(const std::string& folder, const std::string& path) {
  return !folder.empty() && path.compare(0, folder.size() + 1, folder + "/") == 0;
}

// A bare settings-file name, which lives in the user's settings folder.
constexpr const char* PROCESS_TEST_SETTINGS = "process_test.ini";

std::string process_test_settings_file() {
  ini settings;
  if (settings.set_filename(PROCESS_TEST_SETTINGS, nullptr) < 0) return "";
  return settings.file_name;
}

TEST(TestProcessFolders, SettingsDataRuntimeAndTemporaryFoldersAreTheProcesssOwn) {
  const std::string folder = process_folder_variable("CADREL_TEST_PROCESS_FOLDER");
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(std::filesystem::path(folder).filename().string(), "ct" + std::to_string(platform::current_process_id()));
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
    SCOPED_TRACE(name);
    const std::string value = process_folder_variable(name);
    EXPECT_TRUE(folder_holds(folder, value)) << value;
    EXPECT_TRUE(std::filesystem::is_directory(value));
  }
  EXPECT_TRUE(folder_holds(folder, platform::user_config_folder()));
  EXPECT_TRUE(folder_holds(folder, process_test_settings_file())) << process_test_settings_file();
  EXPECT_TRUE(folder_holds(folder, std::filesystem::temp_directory_path().string()));
  // Also what the libraries found as they started, before the program's
  // own code ran.
  EXPECT_TRUE(folder_holds(folder, support::app()->tmp_path)) << support::app()->tmp_path;
  EXPECT_TRUE(folder_holds(folder, platform::temp_folder())) << platform::temp_folder();
  const auto runtime = std::filesystem::status(process_folder_variable("XDG_RUNTIME_DIR")).permissions();
  EXPECT_EQ(runtime & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

// Run by the next test as a child of its own: writes this process's number
// to a settings file named without a folder and reports what it reads back.
TEST(TestProcessFolders, ChildWritesItsSettings) {
  if (process_folder_variable("CADREL_TEST_FOLDERS_CHILD").empty()) GTEST_SKIP() << "run by the next test";
  const std::string me = std::to_string(platform::current_process_id());
  ASSERT_EQ(ini::put_single_entry(PROCESS_TEST_SETTINGS, "Test Process", "Writer", me.c_str()), 0);
  char value[64] = "";
  ASSERT_EQ(ini::get_single_entry(PROCESS_TEST_SETTINGS, "Test Process", "Writer", value, sizeof value), 0);
  std::printf("child %s folder %s file %s value %s\n", me.c_str(), process_folder_variable("CADREL_TEST_PROCESS_FOLDER").c_str(),
              process_test_settings_file().c_str(), value);
}

TEST(TestProcessFolders, TwoTestProcessesAtOnceShareNoSettings) {
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  // The children are not this process's own helpers: without the mark each
  // makes its folders as a test process that CTest started would.
  const std::string command = "env -u CADREL_TEST_PROCESS_FOLDER CADREL_TEST_FOLDERS_CHILD=1 '" + program +
                              "' --gtest_filter=TestProcessFolders.ChildWritesItsSettings 2>&1";
  std::vector<FILE*> children;
  for (int i = 0; i < 2; ++i) {
    FILE* child = ::popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    children.push_back(child);
  }
  std::map<std::string, std::string> folder_of, file_of;
  for (FILE* child : children) {
    char line[8192];
    std::string all;
    while (std::fgets(line, sizeof line, child) != nullptr) {
      all += line;
      char pid[32], folder[4096], file[4096], value[64];
      if (std::sscanf(line, "child %31s folder %4095s file %4095s value %63s", pid, folder, file, value) == 4) {
        EXPECT_STREQ(value, pid) << "another process's value";
        folder_of[pid] = folder;
        file_of[pid] = file;
      }
    }
    EXPECT_EQ(::pclose(child), 0) << all;
  }
  ASSERT_EQ(folder_of.size(), 2u);
  const std::string here = process_folder_variable("CADREL_TEST_PROCESS_FOLDER");
  std::vector<std::string> files;
  for (const auto& [pid, folder] : folder_of) {
    SCOPED_TRACE(pid);
    EXPECT_NE(folder, here);
    EXPECT_TRUE(folder_holds(folder, file_of[pid]));
    EXPECT_FALSE(std::filesystem::exists(folder)) << "left behind at the child's exit";
    files.push_back(file_of[pid]);
  }
  EXPECT_NE(files[0], files[1]);
  // Nor did either reach this process's settings.
  char value[64] = "";
  EXPECT_LT(ini::get_single_entry(PROCESS_TEST_SETTINGS, "Test Process", "Writer", value, sizeof value), 0);
}

}  // namespace
