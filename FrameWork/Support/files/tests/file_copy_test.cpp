// Copying, comparing and renaming whole files: the failing side in the
// code, kept times, no destination left after a failure, comparison
// results, larger-than-a-block files and renames that never replace.
#include "FrameWork/Support/files/file_copy.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/tests/file_table_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

class FileCopy : public ::testing::Test {
 protected:
  std::string make(const std::string& name, const std::string& text) {
    std::string full = folder.path(name);
    file_table_test_folder::put(full, text);
    return full;
  }
  static std::string contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  file_table_test_folder folder;
};

// Larger than two blocks, with a tail, so block edges are crossed.
std::string big_text() {
  std::string text;
  for (int i = 0; text.size() < size_t(2 * file::COPY_BLOCK_SIZE + 123); ++i) text += std::to_string(i) + ",";
  return text;
}

TEST_F(FileCopy, CopyByNamesKeepsContentsAndModifiedTime) {
  std::string source = make("source.txt", big_text());
  auto when = std::filesystem::last_write_time(source) - std::chrono::hours(48);
  std::filesystem::last_write_time(source, when);
  std::string destination = folder.path("copy.txt");
  ASSERT_EQ(file::copy_file(source.c_str(), destination.c_str()), 0);
  EXPECT_EQ(contents(destination), big_text());
  FILETIME kept{}, original{};
  ASSERT_EQ(file::get_modified_time(source.c_str(), &original), 0);
  ASSERT_EQ(file::get_modified_time(destination.c_str(), &kept), 0);
  EXPECT_EQ(kept.dwLowDateTime, original.dwLowDateTime);
  EXPECT_EQ(kept.dwHighDateTime, original.dwHighDateTime);
  EXPECT_EQ(file::compare_files(source.c_str(), destination.c_str()), 0);
}

TEST_F(FileCopy, CopyFailuresNameTheSide) {
  box_counter boxes;
  std::string missing = folder.path("missing.txt");
  std::string target = folder.path("target.txt");
  int code = file::copy_file(missing.c_str(), target.c_str());
  EXPECT_EQ(code & 0xFF300000, int(0x85100000u)) << std::hex << code;  // ERROR_FILE with the source side
  EXPECT_EQ(code & 0xFFFF, 2);
  EXPECT_FALSE(file_table_test_folder::exists(target));

  std::string source = make("here.txt", "abc");
  std::string nowhere = folder.path("no/such/folder/out.txt");
  code = file::copy_file(source.c_str(), nowhere.c_str());
  EXPECT_EQ(code & ERROR_DT_DESTINATION, ERROR_DT_DESTINATION) << std::hex << code;
  EXPECT_EQ(code & ERROR_DT_SOURCE, 0);
  EXPECT_EQ(code & 0xFFFF, 3);
  EXPECT_FALSE(file_table_test_folder::exists(nowhere));
}

TEST_F(FileCopy, CopyOntoItselfKeepsTheFile) {
  std::string source = make("self.txt", "precious");
  std::string same = folder.path("./self.txt");
  EXPECT_EQ(file::copy_file(source.c_str(), same.c_str()),
            ERROR_FILE | ERROR_CT_WINDOWS | ERROR_DT_DESTINATION | 80);
  EXPECT_EQ(contents(source), "precious");
}

TEST_F(FileCopy, CopyBetweenObjectsStartsAtTheirPositions) {
  std::string source = make("from.txt", "0123456789");
  std::string target = make("to.txt", "abc");
  file_object from, to;
  ASSERT_EQ(from.open(source.c_str(), file::FO_READ, nullptr, nullptr), 0);
  ASSERT_EQ(to.open(target.c_str(), file::FO_WRITE, nullptr, nullptr), 0);
  ASSERT_EQ(from.set_position(4), 0);
  ASSERT_EQ(to.set_position(1), 0);
  EXPECT_EQ(file::copy_file(&from, &to), 0);
  EXPECT_EQ(from.read_count, 1u);
  from.close();
  to.close();
  EXPECT_EQ(contents(target), "a456789");

  HANDLE a = file::open(source.c_str(), file::FO_READ | file::FO_SHARE_READ);
  HANDLE b = file::create(folder.path("handles.txt").c_str(), file::FO_WRITE);
  ASSERT_EQ(file::set_position(a, 8), 0);
  EXPECT_EQ(file::copy_file(a, b), 0);
  file::close(a);
  file::close(b);
  EXPECT_EQ(contents(folder.path("handles.txt")), "89");
}

TEST_F(FileCopy, CompareResults) {
  std::string big = big_text();
  std::string changed = big;
  changed[file::COPY_BLOCK_SIZE + 5] ^= 1;  // in the second block
  struct compare_case {
    const char* what;
    std::string first, second;
    int result;
  } cases[] = {
      {"two empty files", "", "", 0},
      {"10 and 11 bytes", "0123456789", "0123456789x", file::COMPARE_SIZES_DIFFER},
      {"one byte changed", "0123456789", "0123456788", file::COMPARE_CONTENTS_DIFFER},
      {"equal over blocks", big, big, 0},
      {"changed in a later block", big, changed, file::COMPARE_CONTENTS_DIFFER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string a = make("a.bin", c.first), b = make("b.bin", c.second);
    EXPECT_EQ(file::compare_files(a.c_str(), b.c_str()), c.result);
  }
  box_counter boxes;
  std::string a = make("a.bin", "x");
  int code = file::compare_files(a.c_str(), folder.path("none.bin").c_str());
  EXPECT_EQ(code & ERROR_DT_DESTINATION, ERROR_DT_DESTINATION);
  code = file::compare_files(folder.path("none.bin").c_str(), a.c_str());
  EXPECT_EQ(code & ERROR_DT_SOURCE, ERROR_DT_SOURCE);
}

TEST_F(FileCopy, RenameNeverReplaces) {
  std::string old_name = make("old.txt", "old");
  std::string taken = make("taken.txt", "taken");
  EXPECT_EQ(file::rename_file(old_name.c_str(), taken.c_str(), 0), ERROR_FILE_EXTERNAL | 80);
  EXPECT_EQ(contents(taken), "taken");
  std::string fresh = folder.path("fresh.txt");
  EXPECT_EQ(file::rename_file(old_name.c_str(), fresh.c_str(), 0), 0);
  EXPECT_EQ(contents(fresh), "old");
  EXPECT_EQ(file::rename_file(old_name.c_str(), fresh.c_str(), 0), ERROR_FILE_EXTERNAL | 2);
}

TEST_F(FileCopy, RenameWithHandleReopensTheNewName) {
  std::string old_name = make("held.txt", "");
  HANDLE handle = file::open(old_name.c_str(), file::FO_WRITE);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  ASSERT_EQ(file::write(handle, "abc", 3), 0);
  std::string new_name = folder.path("moved.txt");
  EXPECT_EQ(file::rename_file(old_name.c_str(), new_name.c_str(), &handle, file::FO_WRITE), 0);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(file::write(handle, "Z", 1), 0);  // the reopened handle is at the start
  file::close(handle);
  EXPECT_EQ(contents(new_name), "Zbc");
  EXPECT_FALSE(file_table_test_folder::exists(old_name));
}

}  // namespace
