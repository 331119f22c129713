// The diagnostic log sent to a file of the test's own while it lives, for
// tests that check the exact lines a dump writes; the application record is
// given back as it was.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "Platform/module_path.h"

class diagnostic_log_capture {
 public:
  explicit diagnostic_log_capture(const char* prefix) {
    std::memcpy(&saved_, support::app(), sizeof saved_);
    name_ = platform::temp_folder() + prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::snprintf(support::app()->fnADM, sizeof(support::app()->fnADM), "%s", name_.c_str());
    support::adm_force_start();
  }
  ~diagnostic_log_capture() {
    support::adm_hold_open(0);
    std::filesystem::remove(name_);
    std::memcpy(support::app(), &saved_, sizeof saved_);
  }
  diagnostic_log_capture(const diagnostic_log_capture&) = delete;
  diagnostic_log_capture& operator=(const diagnostic_log_capture&) = delete;

  // The lines written so far, each without its CR LF.
  std::vector<std::string> lines() const {
    std::ifstream in(name_, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
      out.push_back(text.substr(from, end - from));
    return out;
  }

 private:
  dll_control_s saved_;
  std::string name_;
};
