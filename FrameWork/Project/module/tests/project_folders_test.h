// A program folder and a user folder of a test's own, set in the
// application record for the defaults files the module reads, and put back
// with the folder removed after the test.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Support/core/app_record.h"

class project_folders_test : public ::testing::Test {
 protected:
  std::filesystem::path folder, program, user;

  // The folders under the temporary folder, named by stem and process.
  void use_folders(const std::string& stem) {
    folder = std::filesystem::temp_directory_path() / (stem + std::to_string(getpid()));
    program = folder / "program";
    user = folder / "user";
    std::filesystem::create_directories(program / "Templates");
    dll_control_s* record = support::app();
    saved_app = record->app_path;
    saved_uad = record->uad_path;
    std::snprintf(record->app_path, sizeof record->app_path, "%s/", program.string().c_str());
    std::snprintf(record->uad_path, sizeof record->uad_path, "%s/", user.string().c_str());
  }
  void restore_folders() {
    dll_control_s* record = support::app();
    std::snprintf(record->app_path, sizeof record->app_path, "%s", saved_app.c_str());
    std::snprintf(record->uad_path, sizeof record->uad_path, "%s", saved_uad.c_str());
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path user_defaults() const {
    const dll_control_s* record = support::app();
    return user / (record->vendor_name[0] ? record->vendor_name : "Quorvane") / "Project Defaults.ini";
  }
  static void write_file(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

 private:
  std::string saved_app, saved_uad;
};
