// A private folder per test for the temporary-file and open-file-cache
// tests, made the record's temporary folder while the test runs; the
// process-wide tables are torn down and the folder removed afterwards.
#pragma once
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_cache.h"
#include "FrameWork/Support/files/file_temporary.h"
#include "Platform/process.h"

class file_table_test_folder {
 public:
  file_table_test_folder() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::filesystem::temp_directory_path() /
             (std::string("file_table_") + info->test_suite_name() + "_" + info->name() + "_" +
              std::to_string(platform::current_process_id()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    dll_control_s* record = support::app();
    std::memcpy(saved_path, record->tmp_path, sizeof saved_path);
    std::memcpy(saved_base, record->tmp_base, sizeof saved_base);
    std::string path = folder.string() + "/";
    std::memset(record->tmp_path, 0, sizeof record->tmp_path);
    std::memcpy(record->tmp_path, path.c_str(), path.size());
    std::memset(record->tmp_base, 0, sizeof record->tmp_base);
    std::memcpy(record->tmp_base, "qvx", 3);
  }
  ~file_table_test_folder() {
    file::icm_destroy();
    file::icm_set_downloader(nullptr);
    file::tfm_destroy();
    dll_control_s* record = support::app();
    std::memcpy(record->tmp_path, saved_path, sizeof saved_path);
    std::memcpy(record->tmp_base, saved_base, sizeof saved_base);
    std::filesystem::remove_all(folder);
  }

  std::string path(const std::string& name) const { return (folder / name).string(); }
  static void put(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
  }
  static bool exists(const std::string& file) { return std::filesystem::exists(file); }

  std::filesystem::path folder;

 private:
  char saved_path[sizeof(dll_control_s::tmp_path)];
  char saved_base[sizeof(dll_control_s::tmp_base)];
};
