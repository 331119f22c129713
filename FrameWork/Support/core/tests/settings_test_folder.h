// A private temporary folder per test, made the user's configuration folder
// while the test runs, for the settings-file and registry tests.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/app_record.h"
#include "Platform/process.h"
#include "Platform/settings_storage.h"

class settings_test_folder {
 public:
  settings_test_folder() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps two test runs on one machine apart.
    folder = std::filesystem::temp_directory_path() /
             (std::string("settings_test_") + info->test_suite_name() + "_" + info->name() + "_" +
              std::to_string(platform::current_process_id()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    platform::set_user_config_folder(folder.string().c_str());
    forget_found_folders();
  }
  ~settings_test_folder() {
    platform::set_user_config_folder(nullptr);
    forget_found_folders();
    std::filesystem::remove_all(folder);
  }

  // The record caches the folders it has found; a test's folder must not
  // outlive the test there.
  static void forget_found_folders() {
    dll_control_s* record = support::app();
    record->uad_path[0] = record->lad_path[0] = record->gad_path[0] = 0;
    record->wdf_path[0] = record->wmd_path[0] = 0;
  }

  std::string path(const std::string& name) const { return (folder / name).string(); }

  static std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void put(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
  }

  std::filesystem::path folder;
};
