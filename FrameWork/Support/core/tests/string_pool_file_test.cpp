// Exchanging a string pool's text with files and the string table: round
// trips, ranges of a file, unopenable files and saves that must not harm the
// file they replace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/non_regular_files.h"

namespace fs = std::filesystem;

namespace {

class StringPoolFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("pool_file_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string path(const char* name) const { return (folder / name).string(); }

  static void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string text_of(xStringPool& pool) {
    return pool.get_pool_size() ? std::string(pool.get_string_pointer(0), pool.get_pool_size()) : std::string();
  }
  size_t files_in_folder() const { return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {})); }

  fs::path folder;
};

TEST_F(StringPoolFile, RoundTripKeepsEveryByte) {
  std::string bytes("line one\r\nline two\0\xFF\x80 end", 24);
  xStringPool out;
  ASSERT_EQ(out.append_string(bytes.data(), static_cast<int>(bytes.size())), 0);
  ASSERT_EQ(out.write_to_file(path("a.txt").c_str()), 0);
  EXPECT_EQ(read_file(path("a.txt")), bytes);
  EXPECT_EQ(files_in_folder(), 1u);  // no temporary left beside it

  xStringPool in;
  ASSERT_EQ(in.append_string("pre:"), 0);
  ASSERT_EQ(in.append_from_file(path("a.txt").c_str()), 0);
  EXPECT_EQ(text_of(in), "pre:" + bytes);
  EXPECT_EQ(in.get_string_pointer(in.get_pool_size())[0], 0);  // terminated

  // A large file sizes a new pool once, to what it reads.
  std::string big(100000, 'q');
  write_file(path("big.txt"), big);
  xStringPool large;
  ASSERT_EQ(large.append_from_file(path("big.txt").c_str()), 0);
  EXPECT_EQ(large.get_pool_size(), 100000);
  EXPECT_EQ(large.get_pool_allocated_size(), 102400);
}

TEST_F(StringPoolFile, SavingReplacesAnOldFileWhole) {
  write_file(path("b.txt"), "an older and much longer text");
  xStringPool pool;
  ASSERT_EQ(pool.append_string("new"), 0);
  ASSERT_EQ(pool.write_to_file(path("b.txt").c_str()), 0);
  EXPECT_EQ(read_file(path("b.txt")), "new");
  EXPECT_EQ(files_in_folder(), 1u);
}

TEST_F(StringPoolFile, AFailedSaveLeavesTheOldFileIntact) {
  write_file(path("keep.txt"), "precious");
  xStringPool empty;
  EXPECT_EQ(empty.write_to_file(path("keep.txt").c_str()), ERROR_EOD);
  ASSERT_EQ(empty.reset(), 0);
  EXPECT_EQ(empty.write_to_file(path("keep.txt").c_str()), ERROR_EOD);
  EXPECT_EQ(read_file(path("keep.txt")), "precious");

  // A folder is never saved over: it and its contents stay, and no new
  // file is left beside it.
  fs::create_directories(folder / "dir.txt");
  write_file(path("dir.txt/inner"), "inside");
  xStringPool pool;
  ASSERT_EQ(pool.append_string("text"), 0);
  int result = pool.write_to_file(path("dir.txt").c_str());
  EXPECT_EQ(GetErrorClass(result), ERROR_FILE_EXTERNAL);
  EXPECT_EQ(read_file(path("dir.txt/inner")), "inside");
  EXPECT_EQ(files_in_folder(), 2u);

  // A folder that does not exist: nothing can be created.
  EXPECT_EQ(GetErrorClass(pool.write_to_file(path("missing/x.txt").c_str())), ERROR_FILE_EXTERNAL);
}

TEST_F(StringPoolFile, AFileThatCannotBeOpenedLeavesThePoolAsItWas) {
  // Only a regular file has text to read: a folder, a FIFO (which would
  // wait for a writer for ever) and a device are refused at once.
  fs::create_directories(folder / "folder.cx");
  ASSERT_TRUE(platform::make_fifo(path("pipe.cx").c_str()));
  struct {
    std::string name;
    int result;
  } cases[] = {
      {path("none.txt"), ERROR_FILE_EXTERNAL | 2},
      {path("folder.cx"), ERROR_FILE_EXTERNAL | 5},
      {path("pipe.cx"), ERROR_FILE_EXTERNAL | 5},
      {"/dev/zero", ERROR_FILE_EXTERNAL | 5},
  };
  for (const auto& row : cases) {
    xStringPool pool;
    ASSERT_EQ(pool.append_string("kept"), 0);
    EXPECT_EQ(pool.append_from_file(row.name.c_str()), row.result) << row.name;
    EXPECT_EQ(text_of(pool), "kept");
  }
}

TEST_F(StringPoolFile, RangesOfAnOpenFile) {
  write_file(path("r.txt"), "0123456789");
  int result = 0;
  HANDLE handle = file::open(path("r.txt").c_str(), 0, &result);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  struct {
    int start, end;
    const char* appended;
  } cases[] = {
      {2, 5, "234"},  {0, -1, "0123456789"}, {8, -1, "89"}, {-1, -1, ""},  // -1: at the end after the last read
      {5, 3, ""},     {4, 0, ""},            {12, -1, ""},
  };
  for (const auto& c : cases) {
    xStringPool pool;
    EXPECT_EQ(pool.append_from_file(handle, c.start, c.end), 0) << c.start << "," << c.end;
    EXPECT_EQ(text_of(pool), c.appended) << c.start << "," << c.end;
    EXPECT_EQ(pool.is_pool_allocated(), 1);
  }
  EXPECT_EQ(file::close(handle), 0);

  // A fixed text cannot take a file.
  box_counter boxes;
  char buffer[16] = "fixed";
  xStringPool fixed;
  fixed.set_pool_pointer(buffer, -1, sizeof buffer);
  EXPECT_EQ(fixed.append_from_file(path("r.txt").c_str()), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(StringPoolFile, WritingARangeToAHandle) {
  xStringPool pool;
  ASSERT_EQ(pool.append_string("abcdef"), 0);
  int result = 0;
  HANDLE handle = file::create(path("w.txt").c_str(), 1, &result);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(pool.write_to_file(handle, 1, 2), 0);
  EXPECT_EQ(pool.write_to_file(handle, 4, 0), 0);  // the rest from 4
  {
    box_counter boxes;
    EXPECT_EQ(pool.write_to_file(handle, 4, 3), ERROR_PARAMETER);
    EXPECT_EQ(boxes.count(), 1u);
  }
  EXPECT_EQ(file::close(handle), 0);
  EXPECT_EQ(read_file(path("w.txt")), "bcef");
}

TEST_F(StringPoolFile, StringTableEntriesUntilOneIsMissing) {
  const char* first = support::load_string(7057);
  const char* second = support::load_string(7058);
  ASSERT_TRUE(first && second);
  xStringPool appended;
  int count = appended.append_from_resource(nullptr, 7057, 0);
  ASSERT_GE(count, 2);
  std::string text = text_of(appended);
  EXPECT_EQ(text.rfind(std::string(first) + "\r" + second + "\r", 0), 0u);

  xStringPool stored;
  EXPECT_EQ(stored.append_from_resource(nullptr, 7057, 1), count);
  int offset = -1;
  EXPECT_EQ(stored.find_string(second, &offset, 1), 0);
  EXPECT_EQ(offset, static_cast<int>(std::string(first).size()) + 1);

  xStringPool none;
  EXPECT_EQ(none.append_from_resource(nullptr, 1, 0), 0);
}

// A small module table whose ids the base library also uses: the pool must
// read the module's entries, not the base library's.
const char* module_table_reader(int id) {
  static const support::string_table_entry table[] = {{7057, "module first"}, {7058, "module second"}};
  return support::find_table_string(table, id);
}

TEST_F(StringPoolFile, AModulesEntriesComeFromItsOwnTable) {
  static int module_tag;
  HINSTANCE module = reinterpret_cast<HINSTANCE>(&module_tag);
  ASSERT_EQ(support::register_string_table(module, &module_table_reader), 0);
  xStringPool pool;
  EXPECT_EQ(pool.append_from_resource(module, 7057, 0), 2);
  EXPECT_EQ(text_of(pool), "module first\rmodule second\r");
  xStringPool unknown;
  static int other_tag;
  EXPECT_EQ(unknown.append_from_resource(reinterpret_cast<HINSTANCE>(&other_tag), 7057, 0), 0);
  support::register_string_table(module, nullptr);
}

TEST_F(StringPoolFile, DocumentLinesReplaceTheText) {
  mapped_data document;
  ASSERT_EQ(document.map_new(0, 0, 0), 0);
  ASSERT_EQ(document.insert_line(0, "first"), 0);
  ASSERT_EQ(document.insert_line(1, ""), 0);
  ASSERT_EQ(document.insert_line(2, "third"), 0);
  xStringPool pool;
  ASSERT_EQ(pool.append_from_file(&document), 0);
  EXPECT_EQ(text_of(pool), "first\r\rthird\r");
  EXPECT_EQ(pool.get_pool_allocated_size(), 4096);

  // Callers give it empty pools; a pool with text loses that text.
  xStringPool used;
  ASSERT_EQ(used.append_string("old text"), 0);
  ASSERT_EQ(used.append_from_file(&document), 0);
  EXPECT_EQ(text_of(used), "first\r\rthird\r");

  mapped_data empty;
  ASSERT_EQ(empty.map_new(0, 0, 0), 0);
  xStringPool none;
  ASSERT_EQ(none.append_from_file(&empty), 0);
  EXPECT_EQ(none.get_pool_size(), 0);
  EXPECT_EQ(none.is_pool_allocated(), 1);
}

}  // namespace
