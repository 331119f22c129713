// XFDL decoding against a form that Python's base64 and zlib wrote
// (tests/data/make_eis_fixtures.py), and the shapes of payload the block
// walk must survive.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/filetypes/zlib_wrapper.h"
#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Support/ui/progress.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Platform/user_interface.h"

namespace {

// A file that cannot be opened reads as an empty string, so callers that need content must check
// for it.
std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is destroyed at the end of the statement, which closes the file before the
// caller opens it again.
void write_whole(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// Builds one block: the compressed size in two bytes, high byte first, then two more header bytes
// and the zlib stream. A size of 300 is stored as 01 2C, and the packed text must stay below
// 65,536 bytes to fit. The other two bytes are 7f 7f whatever the text's length, so decoding
// cannot depend on them matching it.
std::string block_of(const std::string& text) {
  std::string packed(size_t(zlib::compress_bound(int(text.size()))), '\0');
  // The size goes in as the buffer's capacity and comes back as the bytes used, which is what
  // resize then keeps.
  int size = int(packed.size());
  EXPECT_GE(zlib::compress(packed.data(), &size, text.data(), int(text.size()), 6), 0);
  packed.resize(size_t(size));
  return std::string{char(size >> 8), char(size), '\x7f', '\x7f'} + packed;
}

// Base64 in lines of 60 characters behind the content-type line.
std::string xfdl_of(const std::string& payload, const char* line_end = "\r\n") {
  std::string out = std::string("application/vnd.xfdl; content-encoding=\"base64-gzip\"") + line_end;
  // 45 bytes make exactly 60 characters, so padding can appear only in the last line. The cuts
  // ignore block borders, so a block may run across lines.
  for (size_t at = 0; at < payload.size(); at += 45) {
    char line[128];
    const std::string part = payload.substr(at, 45);
    encoding::base64_encode_line(reinterpret_cast<const uint8_t*>(part.data()), line, int(part.size()), 0);
    out += std::string(line) + line_end;
  }
  return out;
}

// Each test names its files after itself, so tests do not read one another's output. Message boxes
// are silenced and counted from zero, because the count is part of what is checked.
class XfdlDecode : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    platform::ui_reset_box_count();
    path = ::testing::TempDir() + "xfdl_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  void TearDown() override { platform::ui_set_quiet(false); }

  int decode(const std::string& file, std::string* text) {
    write_whole(path + ".xfd", file);
    // Removes the output of the previous case, so that old text cannot be taken for a new result.
    std::remove((path + ".txt").c_str());
    progress shown;  // never shown: keeps the test free of windows
    HANDLE in = file::open((path + ".xfd").c_str(), file::FO_READ);
    HANDLE out = file::create((path + ".txt").c_str(), file::FO_WRITE);
    int result = qvxedgar::decompress_xfdl(in, out, &shown);
    file::close(in);
    // The output is finished with the decoder's result, and only then is the text read back.
    file::finish(out, result);
    *text = read_whole(path + ".txt");
    return result;
  }

  std::string path;
};

TEST_F(XfdlDecode, EqualsPythonBase64AndZlib) {
  const std::string expected = read_whole(EDGAR_TEST_DATA "/form.xfdl.txt");
  // Guards the comparison below: a missing data file would read as empty and could match an empty
  // output.
  ASSERT_EQ(expected.size(), 9000u);
  write_whole(path + ".xfd", read_whole(EDGAR_TEST_DATA "/form.xfd"));
  progress shown;
  EXPECT_EQ(qvxedgar::decompress_xfdl((path + ".xfd").c_str(), (path + ".txt").c_str(), &shown), 0);
  EXPECT_EQ(read_whole(path + ".txt"), expected);
}

TEST_F(XfdlDecode, PayloadShapes) {
  const std::string one = block_of("<XFDL>one</XFDL>"), two = block_of(std::string(5000, 'b'));
  std::string damaged = one;
  // Byte 4 is the first one after the block header, so this spoils the start of the zlib stream
  // and leaves the size intact.
  damaged[4] = 'Q';
  struct Case {
    const char* what;
    std::string file;
    int result;
    std::string text;
  };
  // A payload that ends early is not an error: whatever could be unpacked is kept. In the "L past
  // the end" row the size promises a whole block but only 10 stream bytes follow. Two are the zlib
  // header; the other 64 bits hold a 3-bit block header and seven 8-bit codes, hence the seven
  // characters "<XFDL>o". A stream that cannot be decoded gives ERROR_SYNTAX and no text.
  const Case cases[] = {
      {"two blocks, CR LF", xfdl_of(one + two), 0, "<XFDL>one</XFDL>" + std::string(5000, 'b')},
      {"LF only", xfdl_of(one + two, "\n"), 0, "<XFDL>one</XFDL>" + std::string(5000, 'b')},
      {"content-type line only", "application/vnd.xfdl\r\n", 0, ""},
      {"no line end at all", "application/vnd.xfdl", 0, ""},
      {"shorter than a block header", xfdl_of("\x00\x05"), 0, ""},
      {"L past the end", xfdl_of(one.substr(0, 2) + "\x01\x01" + one.substr(4, 10)), 0, "<XFDL>o"},
      {"not a zlib stream", xfdl_of(damaged), ERROR_SYNTAX, ""},
      // A header that asks for a preset dictionary, which no form has:
      // the stream cannot go on, and the walk must not wait for it.
      {"preset dictionary", xfdl_of(std::string("\x00\x0a\x00\x00\x78\xbb\x00\x00\x00\x01\x4b\x04\x00\x00", 14)),
       ERROR_SYNTAX, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::ui_reset_box_count();
    std::string text;
    EXPECT_EQ(decode(c.file, &text), c.result);
    EXPECT_EQ(text, c.text);
    // A failed decode must show exactly one message box and a good one none, which is why the
    // count is reset for each case.
    EXPECT_EQ(platform::ui_box_count(), c.result == 0 ? 0u : 1u);
  }
}

TEST_F(XfdlDecode, OpenFailuresAreExternal) {
  progress shown;
  EXPECT_EQ(qvxedgar::decompress_xfdl((path + "-missing").c_str(), (path + ".txt").c_str(), &shown),
            ERROR_FILE_EXTERNAL);
  // The input exists this time, so the failure can only come from creating the output in a
  // directory that is not there.
  write_whole(path + ".xfd", "x\r\n");
  EXPECT_EQ(qvxedgar::decompress_xfdl((path + ".xfd").c_str(), (path + "-none/x.txt").c_str(), &shown),
            ERROR_FILE_EXTERNAL);
}

}  // namespace
