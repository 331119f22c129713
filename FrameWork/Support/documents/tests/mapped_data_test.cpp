// The line-based text document: files split into lines (line ends, byte
// marks, form feeds, long lines), line reads at and past the edges, and
// lines inserted and rewritten with their attributes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/core/work_buffers.h"

namespace {

namespace fs = std::filesystem;

class MappedDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("mapped_data_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::string write_file(const std::string& bytes) {
    const std::string file = (folder / "text.txt").string();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return file;
  }
  int load(const std::string& bytes, int max_line = 0) {
    md_map_control_s request{};
    const std::string file = write_file(bytes);
    std::snprintf(request.file_name, sizeof request.file_name, "%s", file.c_str());
    request.max_line_length = max_line;
    return md.map_file(&request);
  }
  std::vector<std::string> all_lines() {
    std::vector<std::string> out;
    std::vector<char> text(MD_MAX_LINE_LENGTH + 1);
    for (int i = 0; i < md.line_count; ++i) {
      int length = -1;
      EXPECT_EQ(md.read_line(i, text.data(), nullptr, &length), 0);
      out.emplace_back(text.data(), size_t(length));
    }
    return out;
  }

  fs::path folder;
  mapped_data md;
};

using lines = std::vector<std::string>;

TEST_F(MappedDataTest, FilesSplitAtEveryKindOfLineEnd) {
  struct {
    std::string bytes;
    lines expected;
  } cases[] = {
      {"one\r\ntwo", {"one", "two"}},
      {"one\rtwo", {"one", "two"}},
      {"one\ntwo", {"one", "two"}},
      {"one\n\rtwo", {"one", "two"}},         // LF CR is one line end
      {"one\r\rtwo", {"one", "", "two"}},     // CR CR are two
      {"one\n\ntwo\r\n", {"one", "", "two", ""}},
      {"", {""}},
      {"a\fb", {"a", "\f", "b"}},              // a form feed is a line of its own
      {"\fa", {"\f", "a"}},
      {"a\n\fb", {"a", "", "\f", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    ASSERT_EQ(load(c.bytes), 0);
    EXPECT_EQ(all_lines(), c.expected);
  }
}

TEST_F(MappedDataTest, ByteOrderMarksChooseTheEncoding) {
  ASSERT_EQ(load("\xEF\xBB\xBFh\xC3\xA9\r\nx"), 0);
  EXPECT_EQ(all_lines(), (lines{"h\xC3\xA9", "x"}));
  EXPECT_TRUE(md.state & MD_STATE_ENCODING_UTF_8);

  ASSERT_EQ(load("caf\xE9\nx"), 0);
  EXPECT_EQ(all_lines(), (lines{"caf\xE9", "x"}));
  EXPECT_FALSE(md.state & (MD_STATE_ENCODING_UTF_8 | MD_STATE_ENCODING_UNICODE));

  // UTF-16 little-endian with the euro sign: wide lines, read as 8-bit text
  // through the Windows-1252 table.
  ASSERT_EQ(load(std::string("\xFF\xFE" "a\0\xAC\x20\r\0\n\0b\0", 12)), 0);
  EXPECT_EQ(all_lines(), (lines{"a\x80", "b"}));
  uint16_t flags = 0;
  EXPECT_EQ(md.get_line_flags(0, &flags), 0);
  EXPECT_TRUE(flags & MD_LINE_WIDE);
  char16_t wide[8];
  EXPECT_EQ(md.read_line(0, wide, nullptr, nullptr), 0);
  EXPECT_EQ(std::u16string(wide), u"a\u20AC");

  // Big-endian units are swapped back.
  ASSERT_EQ(load(std::string("\xFE\xFF\0h\0i", 6)), 0);
  EXPECT_EQ(md.read_line(0, wide, nullptr, nullptr), 0);
  EXPECT_EQ(std::u16string(wide), u"hi");
}

TEST_F(MappedDataTest, LongLinesAreCutAndMarked) {
  // Without a space the cut falls at the maximum less 10; past half of it,
  // at the last space.
  ASSERT_EQ(load(std::string(2500, 'x'), 1000), 0);
  ASSERT_EQ(md.line_count, 3);
  int size = 0;
  EXPECT_EQ(md.get_native_data_size(0, &size, nullptr), 0);
  EXPECT_EQ(size, 990);
  uint16_t flags = 0;
  EXPECT_EQ(md.get_line_flags(0, &flags), 0);
  EXPECT_TRUE(flags & MD_LINE_OVERFLOW);
  EXPECT_EQ(md.get_line_flags(2, &flags), 0);
  EXPECT_FALSE(flags & MD_LINE_OVERFLOW);
  EXPECT_TRUE(md.state & MD_STATE_LINES_SPLIT);

  ASSERT_EQ(load(std::string(600, 'a') + " " + std::string(600, 'b'), 1000), 0);
  EXPECT_EQ(all_lines(), (lines{std::string(600, 'a') + " ", std::string(600, 'b')}));
  EXPECT_EQ(md.longest_line, 601);
}

TEST_F(MappedDataTest, NulCharactersReadAsTilde) {
  ASSERT_EQ(load(std::string("a\0b", 3)), 0);
  EXPECT_EQ(all_lines(), (lines{"a~b"}));
  EXPECT_TRUE(md.state & MD_STATE_BINARY);
}

TEST_F(MappedDataTest, MissingFilesAndGivenHandles) {
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", (folder / "absent.txt").c_str());
  EXPECT_EQ(md.map_file(&request), ERROR_SOFT);
  EXPECT_EQ(request.result, ERROR_FILE | 0x400000 | 2);
  EXPECT_EQ(md.map_file(nullptr), ERROR_PARAMETER);

  // Mode 1: an open handle, read from its start and left open.
  const std::string file = write_file("x\ny");
  HANDLE handle = file::open(file.c_str(), 0);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  char skip[2];
  file::read(handle, skip, 2);
  md_map_control_s given{};
  given.handle = handle;
  given.map_flags = MD_MAP_GIVEN_HANDLE;
  ASSERT_EQ(md.map_file(&given), 0);
  EXPECT_EQ(all_lines(), (lines{"x", "y"}));
  EXPECT_TRUE(md.state & MD_STATE_GIVEN_HANDLE);
  EXPECT_EQ(file::close(handle), 0);
}

TEST_F(MappedDataTest, LinesOutsideTheDocument) {
  ASSERT_EQ(load("a\nbc"), 0);
  char text[16] = "junk";
  uint32_t attributes[4] = {7, 7, 7, 7};
  int length = 9;
  // The line count itself reads as an empty line, without a report.
  {
    box_counter boxes;
    EXPECT_EQ(md.read_line(2, text, attributes, &length), 0);
    EXPECT_EQ(boxes.count(), 0u);
  }
  EXPECT_STREQ(text, "");
  EXPECT_EQ(length, 0);
  EXPECT_EQ(attributes[0], 0u);
  for (int line : {3, -1, 1 << 30}) {
    SCOPED_TRACE(line);
    box_counter boxes;
    std::strcpy(text, "junk");
    EXPECT_EQ(md.read_line(line, text, nullptr, &length), ERROR_PARAMETER | 1);
    EXPECT_STREQ(text, "");
    uint16_t flags = 0;
    EXPECT_EQ(md.get_line_flags(line, &flags), ERROR_PARAMETER | 1);
    int size = 0;
    EXPECT_EQ(md.get_native_data_size(line, &size, nullptr), ERROR_PARAMETER | 1);
    EXPECT_EQ(md.write_line(line, "x", nullptr), ERROR_PARAMETER | 1);
    // read_line refuses without a report; the others report.
    EXPECT_EQ(boxes.count(), 3u);
  }
  // A quiet document refuses without a box.
  md.state |= MD_MAP_SILENT;
  {
    box_counter boxes;
    EXPECT_EQ(md.read_line(5, text, nullptr, nullptr), ERROR_PARAMETER | 1);
    EXPECT_EQ(boxes.count(), 0u);
  }
  EXPECT_EQ(md.read_line(0, static_cast<char*>(nullptr), nullptr, nullptr), ERROR_PARAMETER);

  mapped_data fresh;
  uint16_t flags = 0;
  fresh.state |= MD_MAP_SILENT;
  EXPECT_EQ(fresh.get_line_flags(0, &flags), ERROR_PARAMETER | 1);
  EXPECT_EQ(fresh.read_line(0, text, nullptr, &length), 0);
}

TEST_F(MappedDataTest, InsertedAndRewrittenLinesKeepTextAndAttributes) {
  ASSERT_EQ(md.map_new(0, 0, 0), 0);
  EXPECT_EQ(md.line_count, 0);
  const uint32_t colours[] = {5, 6, MD_DEFAULT_ATTRIBUTE, 0};
  ASSERT_EQ(md.insert_line(0, "abc", colours), 0);
  ASSERT_EQ(md.insert_line(0, "first"), 0);
  ASSERT_EQ(md.insert_line(2, u"\u20ACnd"), 0);
  {
    box_counter boxes;
    EXPECT_EQ(md.insert_line(4, "late"), ERROR_PARAMETER | 2);
    EXPECT_EQ(md.insert_line(-1, "early"), ERROR_PARAMETER | 1);
  }
  EXPECT_EQ(all_lines(), (lines{"first", "abc", "\x80nd"}));
  EXPECT_TRUE(md.state & MD_STATE_WIDE_CHARACTERS);

  char text[16];
  uint32_t attributes[8];
  int length = 0;
  ASSERT_EQ(md.read_line(1, text, attributes, &length), 0);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(std::vector<uint32_t>(attributes, attributes + 4), (std::vector<uint32_t>{5, 6, MD_DEFAULT_ATTRIBUTE, 0}));

  // Same size: rewritten in place; other sizes and forms: a new place.
  ASSERT_EQ(md.write_line(1, "xyz", nullptr), 0);
  ASSERT_EQ(md.write_line(0, "longer text", nullptr, 6), 0);
  ASSERT_EQ(md.write_line(2, u"wide", nullptr), 0);
  EXPECT_EQ(all_lines(), (lines{"longer", "xyz", "wide"}));
  ASSERT_EQ(md.read_line(1, text, attributes, nullptr), 0);
  EXPECT_EQ(attributes[0], MD_DEFAULT_ATTRIBUTE);
  EXPECT_EQ(md.longest_line, 6);
  ASSERT_EQ(md.write_line(1, "", nullptr), 0);
  EXPECT_EQ(all_lines()[1], "");

  // Texts longer than a document line are refused.
  std::string huge(MD_MAX_LINE_LENGTH + 1, 'h');
  EXPECT_EQ(md.insert_line(0, huge.c_str()), ERROR_OVERFLOW);
  EXPECT_EQ(md.line_count, 3);
  box_counter boxes;
  EXPECT_EQ(md.map_new(3, 0, 0), ERROR_PARAMETER);
}

// A text mapped for a request that names a file stands for that name (a
// document fetched from its address); without one it stays untitled.
TEST_F(MappedDataTest, MappedTextsTakeTheNameTheirRequestGives) {
  for (const char* name : {"", "http://127.0.0.1/a.htm"}) {
    SCOPED_TRACE(name);
    mapped_data document;
    md_map_control request;
    std::snprintf(request->file_name, sizeof request->file_name, "%s", name);
    ASSERT_EQ(document.map_string("one\ntwo", nullptr, request.get()), 0);
    EXPECT_EQ(document.get_total_lines(), 2);
    char qualified[4096] = {};
    EXPECT_EQ(document.get_qualified_filename(qualified), 0);
    EXPECT_STREQ(qualified, name);
    EXPECT_EQ(document.is_untitled(), name[0] ? 0 : 1);
  }
}

TEST_F(MappedDataTest, GetCharKeepsTheLastLineInTheBuffer) {
  ASSERT_EQ(load("hello\nyo"), 0);
  text_buffer buffer;
  EXPECT_EQ(md.get_char(1, 0, &buffer), 'e');
  EXPECT_EQ(buffer.cached_line, 0);
  EXPECT_EQ(buffer.cached_length, 5);
  EXPECT_EQ(md.get_char(5, 0, &buffer), 13);
  EXPECT_EQ(md.get_char(0, 1, &buffer), 'y');
  EXPECT_EQ(buffer.cached_line, 1);
  EXPECT_EQ(md.get_char(0, 2, &buffer), 13);  // the empty line at the count
  EXPECT_EQ(md.get_char(0, 1, nullptr), 'y');
  box_counter boxes;
  EXPECT_EQ(md.get_char(0, 9, &buffer), ERROR_PARAMETER | 1);
}

}  // namespace

TEST(MappedDataCallerCopies, KeptUntilTheDocumentGoes) {
  mapped_data document;
  char* name = document.caller_local_alloc_data_a("https://example.com/a.xsd", 0);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "https://example.com/a.xsd");
  document.current_name = name;
  char buffer[4096];
  document.get_filename(buffer);
  EXPECT_STREQ(buffer, "a.xsd");
  // A second copy in the slot leaves the first one readable; a sized copy
  // of bytes ends with a zero of its own.
  char* second = document.caller_local_alloc_data_a("b", 0);
  EXPECT_STREQ(name, "https://example.com/a.xsd");
  EXPECT_STREQ(second, "b");
  const char bytes[3] = {'x', 'y', 'z'};
  EXPECT_STREQ(document.caller_local_alloc_data_b(bytes, 2), "xy");
  EXPECT_EQ(document.caller_local_alloc_data_b(nullptr, 0), nullptr);
}
