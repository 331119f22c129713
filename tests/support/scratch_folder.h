// A temporary folder of one test's own.
//
// CTest runs each test as its own process, and more than one build tree may
// run the same test at the same moment, so the name carries the running
// test's name and a random part; a fixed name lets one run empty or remove
// the folder another run is writing in.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace test_support {

inline std::filesystem::path scratch_folder(const std::string& prefix) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  char tail[16];
  std::snprintf(tail, sizeof tail, "_%08x", unsigned(std::random_device{}()));
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / (prefix + (test ? test->name() : "") + tail);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace test_support
