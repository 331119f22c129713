// Whole files read and written by the tests of every folder, which compare
// what the code under test wrote or give it a file to read.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test_files {

// A file's bytes; empty when it cannot be read.
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Makes the folders on the way first.
inline void write_file_with_folders(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace test_files
