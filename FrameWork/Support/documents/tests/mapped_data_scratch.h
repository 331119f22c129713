// A scratch folder of its own for each document test, with the files the
// test writes into it; the memory-image switch is put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Support/documents/mapped_data_detail.h"

class mapped_data_scratch : public ::testing::Test {
 protected:
  explicit mapped_data_scratch(const char* prefix) : prefix(prefix) {}
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             (prefix + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    md_detail::force_no_memory_image(-1);
    md_detail::force_file_image_from(0);
    std::filesystem::remove_all(folder);
  }
  std::string write_file(const std::string& bytes, const char* name = "text.txt") {
    const std::string file = (folder / name).string();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return file;
  }

  std::string prefix;
  std::filesystem::path folder;
};
