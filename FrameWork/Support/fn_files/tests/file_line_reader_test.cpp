// The ReadLine splitter: endings, the last-error words, an overlong line
// whose extra byte comes back with the next line, lines across read-ahead
// blocks, and the file position after each line with other requests between.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/fn_files/file_line_reader.h"

namespace {

class LineReader : public ::testing::Test {
 protected:
  // Each test runs in a process of its own, several at once: the name is
  // the test's and a random one, never an address two processes can share.
  std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("cadrel_line_reader_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
       std::to_string(std::random_device{}()) + ".txt");
  file_object file;

  ~LineReader() override {
    file_line_reader::release(&file);
    file.close();
    std::filesystem::remove(path);
  }
  void open_with(const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    int code = 0;
    ASSERT_EQ(file.open(path.c_str(), 0, &code, nullptr), 0) << code;
  }
  int next(std::string* line, uint32_t* word) { return file_line_reader::of(&file)->read_line(&file, line, word); }
  uint64_t position() {
    uint64_t at = 0;
    EXPECT_EQ(file.get_position(&at), 0);
    return at;
  }
};

TEST_F(LineReader, EndingsAndWords) {
  open_with(std::string("a\r\nb\rc\n\nd\x0c" "e\x0b" "f\0g", 15));
  const struct {
    const char* text;
    size_t length;
    uint32_t word;
    uint64_t position;
  } lines[] = {
      {"a", 1, 0x000D0001, 3}, {"b", 1, 0x000D0001, 5},  {"c", 1, 0x000A0001, 7},
      {"", 0, 0x000A0000, 8},  {"d", 1, 0x000C0001, 10}, {"e\x0b" "f\0g", 5, 0x00670005, 15},
  };
  for (const auto& expected : lines) {
    std::string line;
    uint32_t word = 0;
    ASSERT_EQ(next(&line, &word), 0) << expected.text;
    EXPECT_EQ(line, std::string(expected.text, expected.length));
    EXPECT_EQ(word, expected.word) << expected.text;
    EXPECT_EQ(position(), expected.position) << expected.text;
  }
  std::string line = "stale";
  uint32_t word = 7;
  EXPECT_EQ(next(&line, &word), ERROR_EOD);
  EXPECT_EQ(line, "");
  EXPECT_EQ(word, 0u);
}

// Lines of every length around the eight bytes looked at together, full
// of small bytes that end no line (tab, vertical tab, NUL, 0x01), each
// ending at every place in a word.
TEST_F(LineReader, SmallBytesThatEndNoLine) {
  const char fill[] = {'x', '\t', '\x0b', '\0', '\x01', 'y', '\x0e', ' '};
  const char* endings[] = {"\n", "\r\n", "\x0c", "\r"};
  std::string text;
  std::vector<std::string> expected;
  for (int length = 0; length < 40; ++length) {
    std::string line;
    for (int k = 0; k < length; ++k) line += fill[(length + k) % 8];
    expected.push_back(line);
    text += line + endings[length % 4];
  }
  open_with(text);
  for (const std::string& want : expected) {
    std::string line;
    uint32_t word = 0;
    ASSERT_EQ(next(&line, &word), 0) << want.size();
    EXPECT_EQ(line, want) << want.size();
  }
  std::string line;
  uint32_t word = 0;
  EXPECT_EQ(next(&line, &word), ERROR_EOD);
}

TEST_F(LineReader, CarriageReturnAtTheEndOfABlock) {
  // The CR is the block's last byte; its LF starts the next block.
  std::string bytes(file_line_reader::BLOCK_SIZE - 1, 'x');
  open_with(bytes + "\r\nnext\r");
  std::string line;
  uint32_t word = 0;
  ASSERT_EQ(next(&line, &word), 0);
  EXPECT_EQ(line.size(), file_line_reader::BLOCK_SIZE - 1);
  EXPECT_EQ(position(), file_line_reader::BLOCK_SIZE + 1);
  ASSERT_EQ(next(&line, &word), 0);
  EXPECT_EQ(line, "next");
  EXPECT_EQ(word, 0x000D0004u);
  EXPECT_EQ(next(&line, &word), ERROR_EOD);
}

// The byte that did not fit an overlong line is the first of the next one.
TEST_F(LineReader, OverlongLineKeepsTheByteThatDidNotFit) {
  std::string bytes(file_line_reader::LINE_LIMIT, 'a');
  open_with(bytes + "bc\n" + bytes + "\n");
  std::string line;
  uint32_t word = 0;
  EXPECT_EQ(static_cast<uint32_t>(next(&line, &word)), 0x830FFFFEu);
  EXPECT_EQ(line.size(), file_line_reader::LINE_LIMIT);
  EXPECT_EQ(position(), file_line_reader::LINE_LIMIT);
  ASSERT_EQ(next(&line, &word), 0);
  EXPECT_EQ(line, "bc");
  // A line of exactly the limit followed by its ending is a whole line.
  ASSERT_EQ(next(&line, &word), 0);
  EXPECT_EQ(line.size(), file_line_reader::LINE_LIMIT);
  EXPECT_EQ(word, static_cast<uint32_t>(file_line_reader::LINE_LIMIT) | 0x000A0000u);
}

// Requests between lines move the position; the next line starts there.
TEST_F(LineReader, OtherRequestsBetweenLines) {
  open_with("one\ntwo\nthree\nfour\n");
  std::string line;
  uint32_t word = 0;
  ASSERT_EQ(next(&line, &word), 0);
  char two[2];
  int done = 0;
  EXPECT_EQ(file.read(two, 2, &done), 0);
  EXPECT_EQ(std::string(two, 2), "tw");
  ASSERT_EQ(next(&line, &word), 0);
  EXPECT_EQ(line, "o");
  EXPECT_EQ(file.set_position(static_cast<uint64_t>(14), 0), 0);
  ASSERT_EQ(next(&line, &word), 0);
  EXPECT_EQ(line, "four");
  EXPECT_EQ(file.set_position(static_cast<uint64_t>(4), 0), 0);
  ASSERT_EQ(next(&line, &word), 0);
  EXPECT_EQ(line, "two");
  // A write through the object replaces bytes the reader had read ahead.
  EXPECT_EQ(file.close(), 0);
  int code = 0;
  ASSERT_EQ(file.open(path.c_str(), 1, &code, nullptr), 0) << code;
  file_line_reader::release(&file);
  ASSERT_EQ(next(&line, &word), 0);
  EXPECT_EQ(file.write("ONE\nTWO", 7, 0), 0);
  EXPECT_EQ(file.set_position(static_cast<uint64_t>(4), 0), 0);
  ASSERT_EQ(next(&line, &word), 0);
  EXPECT_EQ(line, "TWO");
}

// The seek to the end of a line waits for a request that needs the
// position: each of them finds the file after the line.
TEST_F(LineReader, RequestsAfterALineFindTheFileThere) {
  open_with("");
  file.close();
  std::ofstream(path, std::ios::binary) << "one\ntwo\nthree\n";
  int code = 0;
  ASSERT_EQ(file.open(path.c_str(), 1, &code, nullptr), 0) << code;
  std::string line;
  uint32_t word = 0;
  ASSERT_EQ(next(&line, &word), 0);
  EXPECT_EQ(position(), 4u);
  EXPECT_EQ(file.write("TWO", 3), 0);  // at the object's position
  EXPECT_EQ(position(), 7u);
  ASSERT_EQ(next(&line, &word), 0);
  EXPECT_EQ(line, "");
  ASSERT_EQ(next(&line, &word), 0);
  EXPECT_EQ(line, "three");
  uint64_t end = 0;
  EXPECT_EQ(file.set_position_end(&end), 0);
  EXPECT_EQ(end, 14u);
  EXPECT_EQ(next(&line, &word), ERROR_EOD);
  file_line_reader::release(&file);
  file.close();
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "one\nTWO\nthree\n");

  // A handle given to the object stays with its owner after the line.
  HANDLE given = file::open(path.c_str(), 16, &code);
  ASSERT_NE(given, INVALID_HANDLE_VALUE);
  file_object borrowed;
  ASSERT_EQ(borrowed.give_file(path.c_str(), given, 1), 0);
  ASSERT_EQ(file_line_reader::of(&borrowed)->read_line(&borrowed, &line, &word), 0);
  EXPECT_EQ(line, "one");
  file_line_reader::release(&borrowed);
  borrowed.close();
  uint64_t at = 0;
  EXPECT_EQ(file::get_position(given, &at), 0);
  EXPECT_EQ(at, 4u);
  file::close(given);
}

}  // namespace
