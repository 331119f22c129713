// Tests of oStream: line-end modes, the fixed buffer's limits, records, the
// header record on files and memory, handing over the own block, positions
// and the word count.
#include "FrameWork/Support/files/output_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/core/tests/test_files.h"

using test_files::read_file;

namespace {

// Exercises oStream by writing through its put calls and comparing the exact bytes that come out.
// Memory streams are read through own_bytes, which takes the block over, copies its used bytes and
// releases it, so the stream has nothing left to give afterwards; a failed hand-over yields a
// marker text that no test expects. File streams are closed by leaving an inner scope before
// read_file looks at the result, because text can still sit in the buffer until then. Refusals are
// checked by their result code and, where a box_counter is alive, by the number it counted.
std::string own_bytes(oStream& s) {
  mem_acd_s acd{};
  if (s.take_memory(&acd) < 0) return "<no block>";
  std::string bytes(static_cast<char*>(acd.pointer), size_t(acd.used));
  mem::release(&acd);
  return bytes;
}

// Sets the application title for one test and puts the old one back.
struct title_scope {
  // The old title is copied in the initializer list, before the body overwrites it.
  explicit title_scope(const char* title) : saved(support::app()->app_title) {
    strcpy(support::app()->app_title, title);
  }
  // Being a destructor, this also runs when a failed ASSERT leaves the test early, so later tests
  // see the old title.
  ~title_scope() { strcpy(support::app()->app_title, saved.c_str()); }
  std::string saved;
};

// The name joins the object's address with a random number, so two paths alive at once, or in two
// test processes, do not meet. The file itself is not created here; removing one that never came
// to exist is no error.
struct temp_path {
  temp_path() {
    path = (std::filesystem::temp_directory_path() /
            ("ostream_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" +
             std::to_string(std::random_device{}()) + ".bin"))
               .string();
  }
  ~temp_path() { std::filesystem::remove(path); }
  std::string path;
};

TEST(OutputStream, LineEndModes) {
  // In the texts "\r" is the line end and the mode decides what is written for it. A "\n" is an
  // ordinary character: in mode 0 "a\r\nb" becomes "a\r\n\nb".
  struct mode_case {
    uint32_t mode;
    std::string text;
    std::string written;
  } cases[] = {
      {0, "a\rb", "a\r\nb"},
      {OS_LINE_END_LF, "a\rb", "a\nb"},
      {OS_LINE_END_CR, "a\rb", "a\rb"},
      {OS_LINE_END_MASK, "a\rb", "a\rb"},
      {0, "a\r\nb", "a\r\n\nb"},
      {OS_BINARY, "a\rb", "a\rb"},
  };
  // A binary stream takes no length from the terminator.
  oStream binary;
  binary.set_flags(int(OS_BINARY));
  // The call succeeds but stores nothing, so the stream has still not chosen a target and its kind
  // stays OS_KIND_NONE.
  EXPECT_EQ(binary.put_string("abc"), 0);
  EXPECT_EQ(binary.get_flags() & OS_KIND_MASK, OS_KIND_NONE);
  for (const auto& c : cases) {
    oStream s;
    s.set_flags(int(c.mode));
    ASSERT_EQ(s.put_string(c.text.c_str(), int(c.text.size())), 0);
    // Line ends are counted from the "\r" in the text, whatever is written for them; a binary
    // stream counts none.
    EXPECT_EQ(s.get_line_count(), c.mode & OS_BINARY ? 0 : 1);
    EXPECT_EQ(own_bytes(s), c.written) << c.mode;
  }
}

// Runs between line ends are copied whole: line ends that land on the file
// buffer's edge, and runs longer than it, come out translated and in order.
TEST(OutputStream, TextRunsAcrossTheFileBuffer) {
  // The first "\r" is the last character of a buffer-sized stretch, so its translated CR and LF
  // fall on either side of the edge.
  const std::string edge = std::string(OS_FILE_BUFFER_SIZE - 1, 'a') + "\r" + std::string(10, 'b') + "\r";
  const std::string many = [] {
    std::string text;
    for (int n = 0; n < 9000; ++n) text += "line " + std::to_string(n) + "\r";
    return text;
  }();
  const std::string long_run = std::string(3 * OS_FILE_BUFFER_SIZE + 5, 'c') + "\rend";
  struct run_case {
    const char* label;
    const std::string* text;
    // The column counts characters since the last line end: 0 after a closing "\r", 3 after "end".
    int last_column;
  } cases[] = {{"a line end on the edge", &edge, 0}, {"many short lines", &many, 0},
               {"a run three buffers long", &long_run, 3}};
  for (const auto& c : cases) {
    std::string expected;
    // Built one character at a time, so the expected text does not rely on the copying of whole
    // runs that is tested.
    for (char ch : *c.text) expected += ch == '\r' ? std::string("\r\n") : std::string(1, ch);
    const int lines = int(std::count(c.text->begin(), c.text->end(), '\r'));
    temp_path f;
    {
      oStream s;
      ASSERT_EQ(s.give_file(f.path.c_str(), 1), 0);
      // Two writes, split inside a run, as a converter hands over its pieces.
      const int half = int(c.text->size() / 2);
      ASSERT_EQ(s.put_string(c.text->data(), half), 0);
      ASSERT_EQ(s.put_string(c.text->data() + half, int(c.text->size()) - half), 0);
      EXPECT_EQ(s.get_line_count(), lines) << c.label;
      EXPECT_EQ(s.get_column(), c.last_column) << c.label;
    }
    EXPECT_EQ(read_file(f.path), expected) << c.label;
    // The same text in a single call to a memory stream must give the same bytes as the split
    // writes to the file.
    oStream memory;
    ASSERT_EQ(memory.put_string(c.text->data(), int(c.text->size())), 0);
    EXPECT_EQ(own_bytes(memory), expected) << c.label;
  }
}

TEST(OutputStream, WideText) {
  oStream s;
  s.set_flags(int(OS_UNICODE));
  box_counter boxes;
  EXPECT_EQ(s.put_string("narrow"), ERROR_CONDITION);
  ASSERT_EQ(s.put_string(u"a\r\u20AC"), 0);
  // Four 16-bit units, low byte first: "a", CR, LF and 0x20AC. The explicit length 8 is needed
  // because the bytes contain zeros. The refused narrow text has left no trace.
  EXPECT_EQ(own_bytes(s), std::string("a\0\r\0\n\0\xAC\x20", 8));
  oStream narrow;
  EXPECT_EQ(narrow.put_string(u"wide"), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 2u);
}

TEST(OutputStream, FixedBufferRefusesWhatDoesNotFit) {
  char buffer[10];
  oStream s;
  ASSERT_EQ(s.give_pointer(buffer, sizeof buffer), 0);
  EXPECT_EQ(s.put_string("1234567"), 0);
  // One byte would fit the three that are left, yet it is refused. The cases here agree with
  // put_string wanting three bytes to spare: 7 + 3 fits 10, 8 + 3 does not. put_char has no such
  // reserve.
  EXPECT_EQ(s.put_string("8"), ERROR_OVERFLOW);
  EXPECT_EQ(s.put_char('9'), 0);
  int at = 0;
  s.get_position(&at);
  // 7 from the first string and 1 from put_char; the refused string moved nothing.
  EXPECT_EQ(at, 8);
  EXPECT_EQ(std::string(buffer, 8), "12345679");
  box_counter boxes;
  EXPECT_EQ(s.set_position(11), ERROR_PARAMETER);
  EXPECT_EQ(s.set_position(3), 0);
  EXPECT_EQ(s.put_char('x'), 0);
  EXPECT_EQ(std::string(buffer, 4), "123x");
  // The bytes lie in the caller's array, so there is no own block to hand over. A second target is
  // refused while one is set.
  EXPECT_EQ(s.take_memory(nullptr), ERROR_CONDITION);
  EXPECT_EQ(s.give_pointer(buffer, 4), ERROR_CONDITION);

  // Line ends that grow into CR LF count against the room: nothing is stored.
  char exact[8] = "-------";
  oStream t;
  t.give_pointer(exact, sizeof exact);
  // Three letters and two CR LF pairs make 7 bytes, too many for 8 with the reserve; "a\rb" needs
  // only 4.
  EXPECT_EQ(t.put_string("a\rb\rc"), ERROR_OVERFLOW);
  EXPECT_STREQ(exact, "-------");
  EXPECT_EQ(t.put_string("a\rb"), 0);
  EXPECT_EQ(std::string(exact, 4), "a\r\nb");
}

TEST(OutputStream, Records) {
  const uint32_t words[2] = {0x04030201, 0x08070605};
  oStream s;
  ASSERT_EQ(s.put_record("hello", 5, words, 2, "xyz", 3), 0);
  // Three 32-bit counts, low byte first, then the parts: 12 + 5 characters + 2 words of 4 bytes +
  // 3 bytes = 28.
  const std::string expected("\x05\0\0\0\x02\0\0\0\x03\0\0\0hello\x01\x02\x03\x04\x05\x06\x07\x08xyz", 28);
  EXPECT_EQ(own_bytes(s), expected);

  oStream wide;
  wide.set_flags(int(OS_UNICODE));
  ASSERT_EQ(wide.put_record(u"hi", 2, nullptr, 0, nullptr, 0), 0);
  // The count is 2 characters, not 4 bytes; the size is 12 + 4 = 16.
  EXPECT_EQ(own_bytes(wide), std::string("\x02\0\0\0\0\0\0\0\0\0\0\0h\0i\0", 16));

  char small[20];
  oStream fixed;
  fixed.give_pointer(small, sizeof small);
  // The record needs 28 bytes and the buffer has 20.
  EXPECT_EQ(fixed.put_record("hello", 5, words, 2, "xyz", 3), ERROR_OVERFLOW);
}

TEST(OutputStream, OptionsSurviveTheFirstWriteAndHandOver) {
  oStream s;
  s.set_flags(int(OS_LINE_END_LF));
  ASSERT_EQ(s.put_string("a\r"), 0);
  // The first write chose the stream's own memory and added that kind to the flags without
  // dropping the line-end option.
  EXPECT_EQ(s.get_flags(), OS_LINE_END_LF | OS_KIND_OWN);
  // Growth past the first block.
  const std::string big(100000, 'z');
  ASSERT_EQ(s.put_string(big.c_str()), 0);
  ASSERT_EQ(s.put_padding(700, '.'), 0);
  mem_acd_s acd{};
  ASSERT_EQ(s.take_memory(&acd), 0);
  EXPECT_EQ(acd.used, 2 + 100000 + 700);
  EXPECT_EQ(std::string(static_cast<char*>(acd.pointer), 2), "a\n");
  mem::release(&acd);
  // Handing over clears both the kind and the options, so a second take_memory has no block and is
  // refused with a box.
  EXPECT_EQ(s.get_flags(), 0u);
  box_counter boxes;
  EXPECT_EQ(s.take_memory(&acd), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST(OutputStream, HeaderRecordInMemory) {
  title_scope title("Test Title");
  oStream s;
  // Gives the stream a memory target before anything is written. Without a target the header
  // option is refused, as the stream "none" below shows.
  ASSERT_EQ(s.set_position(0), 0);
  ASSERT_EQ(s.set_flags(int(OS_QVX_HEADER | OS_UNICODE)), 0);
  md_qvx_header_s header{};
  ASSERT_EQ(s.get_qvx_header(&header), 0);
  EXPECT_EQ(header.magic, QVX_HEADER_MAGIC);
  EXPECT_EQ(header.signature, QVX_HEADER_SIGNATURE);
  EXPECT_STREQ(header.application, "Test Title");
  EXPECT_EQ(header.wide_text, 1u);
  strcpy(header.application, "Changed");
  // The header is replaced in place: the size stays 148 and the new title starts at byte 8.
  ASSERT_EQ(s.set_qvx_header(&header), 0);
  const std::string bytes = own_bytes(s);
  ASSERT_EQ(bytes.size(), 148u);
  EXPECT_EQ(bytes.substr(0, 15), std::string("\xFF\x5E\x5F\x5EQVX^Changed", 15));

  box_counter boxes;
  oStream seven;
  seven.put_string("1234567");
  seven.set_flags(0);
  EXPECT_EQ(seven.set_flags(int(OS_QVX_HEADER)), ERROR_CONDITION);
  EXPECT_EQ(seven.get_qvx_header(&header), ERROR_CONDITION);
  oStream none;
  EXPECT_EQ(none.set_flags(int(OS_QVX_HEADER)), ERROR_CONDITION);
  oStream no_option;
  no_option.put_string("123456789");
  EXPECT_EQ(no_option.get_qvx_header(&header), ERROR_CONDITION);
  // Two refusals from "seven" and one each from "none" and "no_option".
  EXPECT_EQ(boxes.count(), 4u);
}

TEST(OutputStream, HeaderRecordInFile) {
  title_scope title("Test Title");
  temp_path f;
  {
    oStream s;
    ASSERT_EQ(s.give_file(f.path.c_str(), 1), 0);
    ASSERT_EQ(s.set_flags(int(OS_QVX_HEADER)), 0);
    ASSERT_EQ(s.put_string("body"), 0);
    ASSERT_EQ(s.flush(), 0);
    md_qvx_header_s header{};
    ASSERT_EQ(s.get_qvx_header(&header), 0);
    EXPECT_EQ(header.wide_text, 0u);
    header.reserved_a = 7;
    ASSERT_EQ(s.set_qvx_header(&header), 0);
    // Rewriting the header must not move the write position: "!" lands behind "body", at 148 + 4.
    ASSERT_EQ(s.put_string("!"), 0);
    int at = 0;
    s.get_position(&at);
    EXPECT_EQ(at, 148 + 5);
  }
  const std::string bytes = read_file(f.path);
  ASSERT_EQ(bytes.size(), 148u + 5);
  EXPECT_EQ(bytes.substr(0, 18), std::string("\xFF\x5E\x5F\x5EQVX^Test Title", 18));
  // The changed field reserved_a shows up at byte 136 of the file.
  EXPECT_EQ(bytes[136], 7);
  EXPECT_EQ(bytes.substr(148), "body!");

  // After data the header is refused and nothing is written.
  box_counter boxes;
  temp_path g;
  {
    oStream s;
    ASSERT_EQ(s.give_file(g.path.c_str(), 1), 0);
    s.put_string("x");
    EXPECT_EQ(s.set_flags(int(OS_QVX_HEADER)), ERROR_CONDITION);
  }
  EXPECT_EQ(read_file(g.path), "x");
}

TEST(OutputStream, FileTargets) {
  temp_path f;
  {
    oStream s;
    ASSERT_EQ(s.give_file(f.path.c_str(), 1), 0);
    // Text longer than the buffer, then a position that cuts pending bytes.
    const std::string big(70000, 'q');
    ASSERT_EQ(s.put_string(big.c_str()), 0);
    ASSERT_EQ(s.put_string("tail"), 0);
    // 70000 + 4 bytes were written; going back to 70002 keeps "ta" and drops "il". The line end
    // then adds two bytes, which makes 70004 again.
    ASSERT_EQ(s.set_position(70002), 0);
    ASSERT_EQ(s.put_string("\r"), 0);
  }
  const std::string bytes = read_file(f.path);
  EXPECT_EQ(bytes.size(), 70004u);
  EXPECT_EQ(bytes.substr(69998), "qqta\r\n");

  // Reopening without create starts at the beginning.
  {
    oStream s;
    ASSERT_EQ(s.give_file(f.path.c_str(), 0), 0);
    s.set_flags(int(OS_BINARY));
    const std::string big(40000, 'b');
    ASSERT_EQ(s.put_string(big.data(), int(big.size())), 0);
  }
  // Only the first 40000 bytes are overwritten; the next one is still the old "q", so opening did
  // not cut the file.
  EXPECT_EQ(read_file(f.path).substr(0, 40001), std::string(40000, 'b') + "q");

  // Records go straight to the file, ahead of text still in the buffer.
  temp_path r;
  {
    oStream s;
    ASSERT_EQ(s.give_file(r.path.c_str(), 1), 0);
    s.put_string("T");
    ASSERT_EQ(s.put_record("ab", 2, nullptr, 0, "z", 1), 0);
  }
  // "T" was written first but comes last, since it left the buffer only when the stream closed.
  EXPECT_EQ(read_file(r.path), std::string("\x02\0\0\0\0\0\0\0\x01\0\0\0abzT", 16));

  box_counter boxes;
  oStream s;
  // A silent stream still returns the negative result but shows no box.
  s.set_silent();
  EXPECT_LT(s.give_file("/nonexistent-folder/x.bin", 0), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(OutputStream, WordCount) {
  struct count_case {
    const char* text;
    int words;
  } cases[] = {
      {"one two  three", 3},
      {"<p>Hello <b>bold</b> world</p>", 3},
      {"<IMG src=a.png> &nbsp; <img src=b>", 2},
      {"", 0},
  };
  for (const auto& c : cases) {
    oStream s;
    // The option is set before the text, since words are counted as they are written.
    s.set_flags(int(OS_WORD_COUNT));
    s.put_string(c.text);
    EXPECT_EQ(s.get_word_count(), c.words) << c.text;
  }
}

}  // namespace
