// A temporary folder of its own for each folder-listing test, removed with
// everything in it when the test ends.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

class folder_tree : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("folder_test_" + std::to_string(std::random_device{}()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::permissions(root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root, ignored);
    EXPECT_FALSE(std::filesystem::exists(root));
  }
  // Writes a file (making its folders) and gives its full path.
  std::string make_file(const std::string& relative, const std::string& text = "x") {
    std::filesystem::path path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::string read_file(const std::string& relative) {
    std::ifstream in(root / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The folder's path with a closing delimiter, as the listing wants it.
  std::string dir(const std::string& relative = "") {
    std::string path = (root / relative).string();
    if (path.back() != '/') path += '/';
    return path;
  }
  std::filesystem::path root;
};
