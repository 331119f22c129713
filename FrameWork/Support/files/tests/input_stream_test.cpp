// Tests of iStream: line ends, long lines, byte-order marks, 16-bit reading,
// positions and the moving file window.
#include "FrameWork/Support/files/input_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/global_memory.h"

namespace {

struct line_result {
  std::string text;
  int result;
  bool operator==(const line_result& o) const { return text == o.text && result == o.result; }
};

std::ostream& operator<<(std::ostream& os, const line_result& l) {
  return os << "{\"" << l.text << "\", " << std::hex << l.result << "}";
}

// Every read_line until the end, the final ERROR_EOD included.
std::vector<line_result> all_lines(iStream& s, int limit = 0) {
  std::vector<line_result> lines;
  for (int guard = 0; guard < 100; ++guard) {
    char buffer[256] = {};
    int size = limit;
    int result = s.read_line(buffer, &size);
    EXPECT_EQ(size, int(strlen(buffer)));
    lines.push_back({buffer, result});
    if (result == ERROR_EOD) break;
  }
  return lines;
}

class temp_file {
 public:
  explicit temp_file(const std::string& bytes) {
    path = (std::filesystem::temp_directory_path() /
            ("istream_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" +
             std::to_string(std::random_device{}()) + ".bin"))
               .string();
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  }
  ~temp_file() { std::filesystem::remove(path); }
  std::string path;
};

TEST(InputStream, LineEnds) {
  const std::string ff(1, '\f');
  struct line_case {
    std::string bytes;
    std::vector<line_result> lines;
  } cases[] = {
      {"ab\r\ncd", {{"ab", 0}, {"cd", 0}, {"", ERROR_EOD}}},
      {"ab\n\ncd", {{"ab", 0}, {"", 0}, {"cd", 0}, {"", ERROR_EOD}}},
      {"ab\n\rcd", {{"ab", 0}, {"cd", 0}, {"", ERROR_EOD}}},
      {"ab\r\rcd", {{"ab", 0}, {"", 0}, {"cd", 0}, {"", ERROR_EOD}}},
      {"ab\rcd\n", {{"ab", 0}, {"cd", 0}, {"", ERROR_EOD}}},
      {"ab\r", {{"ab", 0}, {"", ERROR_EOD}}},
      {"ab" + ff + "cd", {{"ab", 0}, {ff, ERROR_OVERFLOW}, {"cd", 0}, {"", ERROR_EOD}}},
      {ff + ff, {{ff, ERROR_OVERFLOW}, {ff, ERROR_OVERFLOW}, {"", ERROR_EOD}}},
      {"a\vb", {{"a\vb", 0}, {"", ERROR_EOD}}},
      {"", {{"", ERROR_EOD}}},
  };
  for (const auto& c : cases) {
    iStream s;
    ASSERT_EQ(s.give_pointer(c.bytes.data(), int(c.bytes.size())), 0);
    EXPECT_EQ(all_lines(s), c.lines) << c.bytes;
  }
}

TEST(InputStream, LongLineContinuesWithTheCharacterThatDidNotFit) {
  iStream s;
  ASSERT_EQ(s.give_pointer("0123456789\nx", 0), 0);
  char buffer[64];
  int size = 5;
  EXPECT_EQ(s.read_line(buffer, &size), ERROR_OVERFLOW);
  EXPECT_STREQ(buffer, "0123");
  EXPECT_EQ(size, 4);
  size = 64;
  EXPECT_EQ(s.read_line(buffer, &size), 0);
  EXPECT_STREQ(buffer, "456789");
  size = 64;
  EXPECT_EQ(s.read_line(buffer, &size), 0);
  EXPECT_STREQ(buffer, "x");
}

TEST(InputStream, ByteOrderMarks) {
  struct mark_case {
    std::string bytes;
    int result;
    int position;
  } cases[] = {
      {"\xFF\xFE" "A\0", IS_UTF_16, 2},
      {"\xFE\xFF\0A", IS_UTF_16 | IS_BIG_ENDIAN, 2},
      {"\xEF\xBB\xBF" "abc", IS_UTF_8_MARK, 3},
      {"\xEF\xBB" "A", 0, 0},
      {"\xEF\xBB", 0, 0},
      {"x", 0, 0},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    iStream s;
    ASSERT_EQ(s.give_pointer(c.bytes.data(), int(c.bytes.size())), 0);
    EXPECT_EQ(s.detect_unicode(), c.result) << c.bytes;
    int position = -1;
    s.get_position(&position);
    EXPECT_EQ(position, c.position) << c.bytes;
  }
}

TEST(InputStream, WideLines) {
  struct wide_case {
    std::string bytes;
    std::u16string first_line;
  } cases[] = {
      // Big-endian: 00 41 is 'A'; the line end is 00 0D 00 0A.
      {std::string("\xFE\xFF\0A\0B\0\r\0\n\0C", 12), u"AB"},
      {std::string("\xFF\xFE" "A\0\xAC\x20\n\0", 8), u"A\u20AC"},
      // 8-bit text widened through Windows-1252; 0x81 has no character.
      {"\x80\x81z\r\n", u"\u20AC\x1Fz"},
      {"\xEF\xBB\xBF\xC3\xA9", u"\u00C3\u00A9"},
  };
  for (const auto& c : cases) {
    iStream s;
    ASSERT_EQ(s.give_pointer(c.bytes.data(), int(c.bytes.size())), 0);
    s.detect_unicode();
    char16_t buffer[32];
    int size = 32;
    EXPECT_EQ(s.read_line(buffer, &size), 0);
    EXPECT_EQ(std::u16string(buffer, size), c.first_line);
  }
}

TEST(InputStream, UnitsAndMisuse) {
  box_counter boxes;
  iStream s;
  const char bytes[] = "\xFE\xFF\0A\0B";
  ASSERT_EQ(s.give_pointer(bytes, 6), 0);
  EXPECT_EQ(s.give_pointer("x", 0), ERROR_CONDITION);
  EXPECT_EQ(s.detect_unicode(), IS_UTF_16 | IS_BIG_ENDIAN);
  char16_t unit = 0;
  int at = -1;
  EXPECT_EQ(s.get_next_char(&unit, &at), 0);
  EXPECT_EQ(unit, u'A');
  EXPECT_EQ(at, 2);
  char line[8];
  int size = 8;
  EXPECT_EQ(s.read_line(line, &size), ERROR_CONDITION);
  EXPECT_EQ(s.set_position(6), 0);
  EXPECT_EQ(s.set_position(7), ERROR_PARAMETER);
  EXPECT_EQ(s.get_next_char(&unit), ERROR_EOD);
  EXPECT_EQ(boxes.count(), 3u);
  // After close the stream takes a new source.
  s.close();
  EXPECT_EQ(s.give_pointer("q", 0), 0);
  EXPECT_EQ(s.get_flags(), IS_KIND_POINTER);
}

TEST(InputStream, BackwardScan) {
  iStream s;
  ASSERT_EQ(s.give_pointer("ab;cd", 0), 0);
  ASSERT_EQ(s.set_position(5), 0);
  std::string seen;
  char c = 0;
  int at = 0;
  while (s.get_previous_char(&c, &at) == 0) {
    if (c == ';') break;
    seen += c ? c : '$';
  }
  EXPECT_EQ(seen, "$dc");
  EXPECT_EQ(at, 2);
  // One step forward puts the mark next.
  s.get_next_char(&c);
  EXPECT_EQ(s.get_next_char(&c), 0);
  EXPECT_EQ(c, ';');
}

TEST(InputStream, MemorySources) {
  void* block = platform::global_alloc(8, true);
  memcpy(block, "one\ntwo", 7);
  {
    iStream s;
    ASSERT_EQ(s.give_memory(block, 7), 0);
    EXPECT_EQ(all_lines(s), (std::vector<line_result>{{"one", 0}, {"two", 0}, {"", ERROR_EOD}}));
  }
  platform::global_free(block);

  mem_acd_s acd{};
  ASSERT_EQ(mem::alloc(&acd, 1, "test", "block", 16, 0), 0);
  memcpy(acd.pointer, "a\r\nb", 4);
  acd.used = 4;
  {
    iStream s;
    ASSERT_EQ(s.give_memory(&acd), 0);
    EXPECT_EQ(all_lines(s), (std::vector<line_result>{{"a", 0}, {"b", 0}, {"", ERROR_EOD}}));
  }
  // The caller's block outlives the stream.
  EXPECT_EQ(mem::is_allocated(&acd), 1);
  mem::release(&acd);
}

// A file larger than three windows: sequential reading, a jump back that
// reloads an earlier window, and lines that cross window edges.
TEST(InputStream, FileWindows) {
  std::string bytes;
  for (int n = 0; bytes.size() < 100000; ++n) bytes += "line " + std::to_string(n) + "\r\n";
  bytes.resize(100000);
  temp_file f(bytes);
  iStream s;
  ASSERT_EQ(s.give_file(f.path.c_str(), 0), 0);
  int size = 0;
  s.get_size(&size);
  EXPECT_EQ(size, 100000);
  std::string read;
  char c = 0;
  while (s.get_next_char(&c) == 0) read += c;
  EXPECT_EQ(read, bytes);
  ASSERT_EQ(s.set_position(40000), 0);
  ASSERT_EQ(s.get_next_char(&c), 0);
  EXPECT_EQ(c, bytes[40000]);
  ASSERT_EQ(s.set_position(32767), 0);
  ASSERT_EQ(s.get_previous_char(&c), 0);
  EXPECT_EQ(c, bytes[32767]);
  ASSERT_EQ(s.get_previous_char(&c), 0);
  EXPECT_EQ(c, bytes[32766]);

  s.set_position(0);
  std::string joined;
  for (;;) {
    char line[64];
    int limit = 64;
    int result = s.read_line(line, &limit);
    if (result == ERROR_EOD) break;
    ASSERT_EQ(result, 0);
    joined += std::string(line) + "\r\n";
  }
  std::string expected = bytes;
  if (expected.back() != '\n') expected += "\r\n";
  EXPECT_EQ(joined, expected);
  char name[4096];
  EXPECT_EQ(s.get_filename(name), int(f.path.size()));
}

TEST(InputStream, FileOpenFailures) {
  box_counter boxes;
  iStream s;
  EXPECT_LT(s.give_file("/nonexistent-folder/none.txt", 1), 0);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(s.get_handle(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(s.give_pointer("still usable", 0), 0);
}

TEST(InputStream, CallerHandleStaysOpen) {
  temp_file f("abc");
  HANDLE h = file::open(f.path.c_str(), file::FO_SHARE_READ);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  {
    iStream s;
    ASSERT_EQ(s.give_file(h, 1), 0);
    char c;
    EXPECT_EQ(s.get_next_char(&c), 0);
  }
  char buffer[3];
  EXPECT_EQ(file::read(h, buffer, 3, nullptr, uint32_t(0)), 0);
  file::close(h);
}

}  // namespace
