// Base64, Base32, uuencoding and quoted-printable: the codecs' own cases,
// and agreement with coreutils and Python on generated data.
//
// Where our output differs from the reference tools by design:
// - Base64 lines hold 45 bytes (60 characters) and end in CR LF; coreutils
//   writes 76 characters and LF. Compared against `base64 -w 60` with LF.
// - Base32 writes no '=' padding; coreutils pads. Compared with '=' removed.
// - uu decoding reads blanks as grave accents; Python writes blanks.
// - Quoted-printable keeps soft line breaks ("=" at a line end) in the text,
//   where quopri joins the lines; compared on texts without them.
#include "FrameWork/Support/strings/encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/core/tests/test_files.h"

namespace fs = std::filesystem;

using test_files::read_file;
using test_files::write_file;

namespace {

// The length comes from `used`, not from a terminating NUL, so zero bytes inside decoded data are
// compared too. The result is a copy; the block stays with the caller, who releases it with
// mem::release afterwards.
std::string bytes_of(const mem_acd_s& acd) {
  return std::string(static_cast<const char*>(acd.pointer), static_cast<size_t>(acd.used));
}

// The size is tested first, so an empty pool gives "" without a pointer into it being requested.
std::string pool_text(xStringPool& pool) {
  if (pool.get_pool_size() <= 0) return "";
  return std::string(pool.get_string_pointer(0), static_cast<size_t>(pool.get_pool_size()));
}

// This is a view, not a copy. A temporary made from a literal, as in u8("foobar"), lives until the
// end of the full expression, which just covers the codec call; the pointer must not be stored.
const uint8_t* u8(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// The standard fixes the sequence of mt19937, so the same size and seed give the same bytes on
// every run and a failure can be repeated. Zero bytes and all high values can occur.
std::string random_bytes(size_t size, unsigned seed) {
  std::mt19937 engine(seed);
  std::string s(size, 0);
  for (char& c : s) c = static_cast<char>(engine() & 0xFF);
  return s;
}

class scratch_folder {
 public:
  scratch_folder() {
    // The random number keeps folders apart when several exist at once, as when run_python holds
    // one while run_tool makes another.
    path_ = fs::temp_directory_path() / ("encoding_test_" + std::to_string(std::random_device{}()));
    fs::create_directories(path_);
  }
  ~scratch_folder() {
    // The error_code overload does not throw on a file system error. An exception leaving the
    // destructor would end the whole test program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// Runs a reference tool on `input` (stdin) and gives its stdout, or nothing
// when the tool is not installed or fails.
std::optional<std::string> run_tool(const std::string& tool, const std::string& arguments, const std::string& input) {
  // A missing tool and one that exits with an error both give nullopt, so a caller that skips on
  // nullopt skips in either case.
  if (std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) != 0) return std::nullopt;
  scratch_folder folder;
  write_file(folder.file("in"), input);
  // The file paths stand in single quotes so that blanks in the temporary path do not split them.
  // `arguments` is pasted in bare, so it may hold several words such as "-w 60" and must bring its
  // own quotes where it needs them.
  std::string command = tool + " " + arguments + " <'" + folder.file("in") + "' >'" + folder.file("out") + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  // The returned string is filled before `folder` is destroyed, so the output is read while the
  // file still exists.
  return read_file(folder.file("out"));
}

// The program goes through a file because its own quotes would clash with those of the shell. This
// folder has to outlive the run_tool call, which makes a second one for input and output.
std::optional<std::string> run_python(const std::string& program, const std::string& input) {
  scratch_folder folder;
  write_file(folder.file("program.py"), program);
  return run_tool("python3", "'" + folder.file("program.py") + "'", input);
}

// Only a CR directly before an LF is dropped: "a\r\nb\r" becomes "a\nb\r". A stray CR therefore
// still shows up as a difference from the reference output.
std::string crlf_to_lf(std::string s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i)
    if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out.push_back(s[i]);
  return out;
}

std::string without(std::string s, char c) {
  // std::remove only moves the kept characters forward and returns their new end; without the
  // erase the string would keep its old length and a leftover tail.
  s.erase(std::remove(s.begin(), s.end(), c), s.end());
  return s;
}

// ---- Base64 ----

TEST(Base64, EncodesLinesWithPadding) {
  // The lengths cover each remainder of division by 3: none gives no padding, two bytes give one
  // '=', one byte gives two. "M" is 01001101, split into 010011 (T) and 010000 (Q), then "==".
  struct { const char* in; const char* out; } cases[] = {
      {"Man", "TWFu"}, {"Ma", "TWE="}, {"M", "TQ=="}, {"", ""}, {"foobar", "Zm9vYmFy"}};
  char text[32];
  for (auto& c : cases) {
    ASSERT_EQ(encoding::base64_encode_line(reinterpret_cast<const uint8_t*>(c.in), text, int(strlen(c.in)), 0), 0);
    EXPECT_STREQ(text, c.out) << c.in;
  }
  // A last argument of 1 adds the CR LF; the cases above pass 0 and get the bare characters.
  encoding::base64_encode_line(reinterpret_cast<const uint8_t*>("Man"), text, 3, 1);
  EXPECT_STREQ(text, "TWFu\r\n");
}

TEST(Base64, DecodesLinesAndReportsErrors) {
  // A null `out` marks a case that must fail; for those only the result code is compared.
  struct { const char* in; int result; const char* out; } cases[] = {
      {"TWFu", 0, "Man"},        {"TWE=", 0, "Ma"},          {"TQ==", 0, "M"},
      {"", 0, ""},               {"TWFu TWFu", ERROR_SYNTAX, nullptr},
      {"TWF", ERROR_EOD, nullptr}, {"TW\x80u", ERROR_SYNTAX, nullptr},
      {"TQ==TWFu", ERROR_SYNTAX, nullptr},  // data after padding
      {"TQ=A", ERROR_SYNTAX, nullptr}};
  for (auto& c : cases) {
    uint8_t out[32] = {};
    // Starting at -1 exposes a decoder that returns 0 without setting the count: -1 turns into a
    // huge size and the std::string constructor throws. Empty text must set it to 0.
    int count = -1;
    EXPECT_EQ(encoding::base64_decode_line(c.in, out, &count), c.result) << c.in;
    if (c.out) {
      EXPECT_EQ(std::string(reinterpret_cast<char*>(out), count), c.out) << c.in;
    }
  }
  int count = 0;
  EXPECT_EQ(encoding::base64_decode_line(nullptr, nullptr, &count), ERROR_PARAMETER);
}

TEST(Base64, BufferWritesFortyFiveBytesPerLineWithIndent) {
  // 46 bytes are one full line of 45 and one byte over. The full line has 45 / 3 * 4 = 60
  // characters, and the single 'x' becomes "eA==".
  std::string data(46, 'x');
  // An indent of 31 is written in full, while 40 gives no indent at all. The file form behaves
  // differently and cuts 40 down to 31.
  struct { int indent; std::string pad; } cases[] = {{0, ""}, {4, "    "}, {40, ""}, {31, std::string(31, ' ')}};
  for (auto& c : cases) {
    xStringPool pool;
    class progress watcher;
    ASSERT_EQ(encoding::base64_encode_buffer(u8(data), &pool, 46, c.indent, &watcher), 0);
    std::string text = pool_text(pool);
    std::string first = text.substr(0, text.find("\r\n"));
    EXPECT_EQ(first.size(), c.pad.size() + 60) << c.indent;
    // The 2 steps over the CR LF. The comparison takes all the remaining text, so it also proves
    // that the short last line ends in CR LF and nothing follows it.
    EXPECT_EQ(text.substr(first.size() + 2), c.pad + "eA==\r\n") << c.indent;
    EXPECT_EQ(watcher.updates(), 2);
  }
  xStringPool pool;
  // A length of -1 means that the text ends at its NUL, and the progress pointer may be null.
  EXPECT_EQ(encoding::base64_encode_buffer(u8("Man"), &pool, -1, 0, nullptr), 0);
  EXPECT_EQ(pool_text(pool), "TWFu\r\n");
}

TEST(Base64, BufferDecodingStopsAtTheFirstPaddedLine) {
  mem_acd_s acd{};
  // Blanks and tabs before a line are skipped. "TQ==" ends the data, so the fourth line is not
  // decoded although it is valid: three, three and one byte make "ManManM".
  const char* text = "  TWFu\r\n\tTWFu\r\nTQ==\r\nTWFu\r\n";
  EXPECT_EQ(encoding::base64_decode_buffer(text, &acd, -1), 0);
  EXPECT_EQ(bytes_of(acd), "ManManM");
  EXPECT_STREQ(acd.class_name, "BASE64");
  mem::release(&acd);

  mem_acd_s bad{};
  // A blank is allowed before a line but not inside one. The lines here end in a bare LF, which is
  // accepted as well as CR LF.
  EXPECT_EQ(encoding::base64_decode_buffer("TWFu\nTW Fu\nTWFu\n", &bad, -1), ERROR_SYNTAX);
  EXPECT_EQ(bytes_of(bad), "Man");  // bytes before the error stay
  mem::release(&bad);
}

TEST(Base64, LongFirstLineIsOneLine) {
  std::string data = random_bytes(600, 1);
  // 600 bytes make 800 characters and a NUL. As 600 divides by 3 there is no '=', so the decoder
  // has to find the end of the data from the line end and the NUL alone.
  char text[900];
  encoding::base64_encode_line(u8(data), text, 600, 0);
  std::string line = std::string(text) + "\n";  // a final newline, as -w0 tools write
  mem_acd_s acd{};
  EXPECT_EQ(encoding::base64_decode_buffer(line.c_str(), &acd, -1), 0);
  EXPECT_EQ(bytes_of(acd), data);
  mem::release(&acd);
}

TEST(Base64, FilesRoundTripAndNameErrors) {
  scratch_folder folder;
  // 20000 bytes are 444 full lines and 20 bytes over, so the last line is short and ends in one
  // '='.
  std::string data = random_bytes(20000, 2);
  write_file(folder.file("in"), data);
  ASSERT_EQ(encoding::base64_encode_file(folder.file("in").c_str(), folder.file("b64").c_str(), 40), 0);
  std::string text = read_file(folder.file("b64"));
  EXPECT_EQ(text.substr(0, 31), std::string(31, ' '));  // the file form cuts the indent to 31
  EXPECT_EQ(text.find("\r\n"), 31u + 60u);
  ASSERT_EQ(encoding::base64_decode_file(folder.file("b64").c_str(), folder.file("out").c_str()), 0);
  EXPECT_EQ(read_file(folder.file("out")), data);

  xStringPool pool;
  ASSERT_EQ(encoding::base64_encode_stream(folder.file("in").c_str(), &pool), 0);
  mem_acd_s acd{};
  // The pool's own size is passed as the length, so the decoder is not left to look for a NUL in
  // the pool.
  ASSERT_EQ(encoding::base64_decode_buffer(pool.get_string_pointer(0), &acd, pool.get_pool_size()), 0);
  EXPECT_EQ(bytes_of(acd), data);
  mem::release(&acd);

  std::string missing = folder.file("missing");
  // The 2 in the low bits is the system's code for a file that does not exist. Decoding also flags
  // the source side, which encoding does not.
  EXPECT_EQ(encoding::base64_encode_file(missing.c_str(), folder.file("x").c_str(), 0), ERROR_FILE | 2);
  EXPECT_EQ(encoding::base64_decode_file(missing.c_str(), folder.file("x").c_str()), ERROR_FILE | ERROR_DT_SOURCE | 2);
  std::string no_folder = folder.file("none/x");
  // The mask removes the low 16 bits with the system's code, which may differ between systems, and
  // keeps the kind of error and the side it came from.
  EXPECT_EQ(encoding::base64_decode_file(folder.file("b64").c_str(), no_folder.c_str()) & ~0xFFFF,
            ERROR_FILE | ERROR_DT_DESTINATION);
  // The first line is good and the second lacks its fourth character, so the failure comes after
  // bytes have already been decoded. That is the case in which the old destination could be lost.
  write_file(folder.file("bad"), "TWFu\nTWF\n");
  write_file(folder.file("x"), "old");
  EXPECT_EQ(encoding::base64_decode_file(folder.file("bad").c_str(), folder.file("x").c_str()), ERROR_EOD);
  EXPECT_EQ(read_file(folder.file("x")), "old");  // a failed decode leaves the old file whole
}

TEST(Base64, AgreesWithCoreutils) {
  scratch_folder folder;
  // 44, 45 and 46 stand on both sides of a line end, and 0 must give no line at all. The size also
  // serves as the seed.
  for (size_t size : {0u, 1u, 44u, 45u, 46u, 1000u, 100001u}) {
    std::string data = random_bytes(size, static_cast<unsigned>(size));
    auto theirs = run_tool("base64", "-w 60", data);
    if (!theirs) GTEST_SKIP() << "coreutils base64 is not installed";
    xStringPool pool;
    ASSERT_EQ(encoding::base64_encode_buffer(u8(data), &pool, static_cast<int>(size), 0, nullptr), 0);
    EXPECT_EQ(crlf_to_lf(pool_text(pool)), *theirs) << size;

    // Their default 76-column output decodes to the same bytes.
    auto wide = run_tool("base64", "", data);
    // The tool has just run for this size, so a missing result is now a failure and no reason to
    // skip.
    ASSERT_TRUE(wide);
    write_file(folder.file("in"), *wide);
    // The wide lines carry 57 bytes instead of 45, so decoding cannot depend on our own line
    // length. For size 0 the file is empty and still decodes with result 0, unlike an empty uu
    // file.
    ASSERT_EQ(encoding::base64_decode_file(folder.file("in").c_str(), folder.file("out").c_str()), 0) << size;
    EXPECT_EQ(read_file(folder.file("out")), data) << size;
    mem_acd_s acd{};
    ASSERT_EQ(encoding::base64_decode_buffer(wide->c_str(), &acd, -1), 0);
    EXPECT_EQ(bytes_of(acd), data) << size;
    mem::release(&acd);
  }
}

// ---- Base32 ----

TEST(Base32, EncodesWithoutPaddingAndChecksRoom) {
  char text[32];
  // Six bytes are 48 bits, and at 5 bits a character that rounds up to 10 characters.
  EXPECT_EQ(encoding::base32_encode(u8("foobar"), 6, text, sizeof text), 10);
  EXPECT_STREQ(text, "MZXW6YTBOI");
  // Five bytes give exactly 8 characters, and the NUL needs a ninth place. Room for 9 therefore
  // works and room for 8 is refused, while the returned count leaves the NUL out.
  EXPECT_EQ(encoding::base32_encode(u8("fooba"), 5, text, 9), 8);
  EXPECT_EQ(encoding::base32_encode(u8("fooba"), 5, text, 8), ERROR_OVERFLOW);
  xStringPool pool;
  EXPECT_EQ(encoding::base32_encode_buffer(u8("foobar"), 6, &pool), 10);
  EXPECT_EQ(pool_text(pool), "MZXW6YTBOI");
}

TEST(Base32, DecodesEitherCaseAndSkipsPadding) {
  // `result` is the byte count on success. Seven characters hold 35 bits, which give 4 bytes, and
  // the 3 bits left over are dropped. '1' is not in the alphabet.
  struct { const char* in; int result; const char* out; } cases[] = {
      {"MZXW6YQ=", 4, "foob"}, {"mzxw6yq", 4, "foob"}, {"MZ1", ERROR_SYNTAX, nullptr}, {"", 0, ""}};
  for (auto& c : cases) {
    uint8_t out[16] = {};
    EXPECT_EQ(encoding::base32_decode(c.in, out, sizeof out), c.result) << c.in;
    if (c.out) {
      EXPECT_EQ(std::string(reinterpret_cast<char*>(out), c.result), c.out);
    }
  }
  // The text decodes to four bytes, one more than fits.
  uint8_t small[3];
  EXPECT_EQ(encoding::base32_decode("MZXW6YQ=", small, 3), ERROR_OVERFLOW);
  EXPECT_EQ(encoding::base32_char_to_val('1'), ERROR_SYNTAX);
  EXPECT_EQ(encoding::base32_val_to_char(32), ERROR_SYNTAX);
  // Values 0 to 25 are the letters and 26 to 31 the digits '2' to '7', so 32 is the first value
  // out of range.
  EXPECT_EQ(encoding::base32_val_to_char(26), '2');

  mem_acd_s acd{};
  EXPECT_EQ(encoding::base32_decode_buffer("MZXW6YTBOI", &acd), 6);
  EXPECT_EQ(bytes_of(acd), "foobar");
  EXPECT_STREQ(acd.class_name, "BASE32");
  mem::release(&acd);
}

TEST(Base32, AgreesWithCoreutils) {
  for (size_t size : {1u, 4u, 5u, 6u, 999u, 4096u}) {
    std::string data = random_bytes(size, static_cast<unsigned>(size) + 7);
    // With -w 0 the tool writes no line breaks, which leaves the padding as the only difference to
    // remove.
    auto theirs = run_tool("base32", "-w 0", data);
    if (!theirs) GTEST_SKIP() << "coreutils base32 is not installed";
    xStringPool pool;
    ASSERT_GE(encoding::base32_encode_buffer(u8(data), static_cast<int>(size), &pool), 0);
    EXPECT_EQ(pool_text(pool), without(*theirs, '=')) << size;
    mem_acd_s acd{};
    // The padded text goes in unchanged, so this also checks that '=' is skipped after real data.
    ASSERT_EQ(encoding::base32_decode_buffer(theirs->c_str(), &acd), static_cast<int>(size));
    EXPECT_EQ(bytes_of(acd), data);
    mem::release(&acd);
  }
}

// ---- uuencoding ----

TEST(UuDecode, LinesWithTransportDamage) {
  uint8_t out[64];
  int count = 0;
  // '#' is 35, and 35 - 32 gives a count of 3. The four characters stand for 16, 54, 5 and 52,
  // whose 24 bits are the bytes 67, 97 and 116.
  ASSERT_EQ(encoding::uu_decode_line("#0V%T", out, &count), 0);  // "Cat"
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), count), "Cat");
  // A dash-escaped line decodes as the line it stood for.
  std::string dashed = "-" + std::string(20, '0');
  // The unescaped line itself begins with '-', a valid count of 45 - 32 = 13 bytes in five groups
  // of four characters. The decoder must therefore take only "- " as an escape, and a lone '-' as
  // a count.
  uint8_t plain[64];
  int plain_count = 0;
  ASSERT_EQ(encoding::uu_decode_line(dashed.c_str(), plain, &plain_count), 0);
  ASSERT_EQ(encoding::uu_decode_line(("- " + dashed).c_str(), out, &count), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), count), std::string(reinterpret_cast<char*>(plain), plain_count));
  // A counted byte whose characters were lost decodes as zero, not as garbage.
  ASSERT_EQ(encoding::uu_decode_line("#0V", out, &count), 0);
  // '0' and 'V' give 'C' and the upper half of the second byte, 6 * 16 = 96, a grave accent. The
  // length 3 is spelled out because the literal holds a NUL.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), count), std::string("C`\0", 3));
  EXPECT_EQ(encoding::uu_decode_line("a0V%T", out, &count), ERROR_SYNTAX);
  EXPECT_EQ(encoding::uu_decode_line("#0\x7F%T", out, &count), ERROR_SYNTAX);
  // 'M' is a valid count of 45, so it is not the count character that fails here.
  EXPECT_EQ(encoding::uu_decode_line(std::string(257, 'M').c_str(), out, &count), ERROR_SYNTAX);
}

TEST(UuDecode, Images) {
  struct { const char* text; int result; std::string data; const char* name; } cases[] = {
      {"\n\nbegin 644 cat.txt\n#0V%T\n`\nend\n", 3, "Cat", "cat.txt"},
      {"#0V%T\nend\n", 3, "Cat", ""},                          // no begin line
      {"begin 644 a\n#0V%T\n#0V%T\n", ERROR_OVERFLOW | 3, "CatCat", "a"},  // no end line
      {"begin 644 a\n#0V%T\n#0\x7F%T\nend\n", ERROR_CANCEL | 3, "Cat", "a"},
      {"\n  \n", ERROR_EOD | 1, "", ""}};
  for (auto& c : cases) {
    mem_acd_s acd{};
    // The name starts as "x" so that the cases without a begin line show that it is cleared and
    // not merely left alone.
    char name[260] = "x";
    EXPECT_EQ(encoding::uu_decode_image(c.text, &acd, name), c.result) << c.text;
    // The data is compared for failed images too: the bytes decoded before the error stay in the
    // block, which has to be released in every case.
    EXPECT_EQ(bytes_of(acd), c.data) << c.text;
    EXPECT_STREQ(name, c.name);
    mem::release(&acd);
  }
}

TEST(UuDecode, AgreesWithPythonIncludingStrippedBlanks) {
  // 5000 bytes are 111 full lines of 45 and a last line of 5, so a partly filled group is covered.
  std::string data = random_bytes(5000, 11);
  auto theirs = run_python(
      "import sys,binascii; d=sys.stdin.buffer.read(); o=sys.stdout.buffer; o.write(b'begin 644 f.bin\\n');"
      "[o.write(binascii.b2a_uu(d[i:i+45])) for i in range(0,len(d),45)]; o.write(b'`\\nend\\n')",
      data);
  if (!theirs) GTEST_SKIP() << "python3 is not installed";
  for (bool strip : {false, true}) {
    std::string text = *theirs;
    if (strip) {  // mail transport removes trailing blanks
      std::string stripped;
      std::istringstream lines(text);
      for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        // getline removes the LF, so it is put back; without it the lines would run together.
        stripped += line + "\n";
      }
      text = stripped;
    }
    mem_acd_s acd{};
    char name[260];
    // Python writes the value 0 as a blank, and the decoder reads missing characters as zero, so
    // stripping the blanks must not change a single byte.
    EXPECT_EQ(encoding::uu_decode_image(text.c_str(), &acd, name), 5000);
    EXPECT_EQ(bytes_of(acd), data);
    EXPECT_STREQ(name, "f.bin");
    mem::release(&acd);
  }
  scratch_folder folder;
  write_file(folder.file("in"), *theirs);
  EXPECT_GT(encoding::uu_decode_file(folder.file("in").c_str(), folder.file("out").c_str()), 0);
  EXPECT_EQ(read_file(folder.file("out")), data);
  write_file(folder.file("empty"), "");
  EXPECT_EQ(encoding::uu_decode_file(folder.file("empty").c_str(), folder.file("out").c_str()), ERROR_EOD);
}

// ---- Quoted-printable ----

TEST(QuotedPrintable, EscapesAndWhatStays) {
  struct { const char* in; const char* out; } cases[] = {
      {"a=3Db", "a=b"}, {"a=3db", "a=b"}, {"a=3", "a=3"}, {"a=XZ", "a=XZ"}, {"=\r\n", "=\r\n"}, {"=", "="}};
  for (auto& c : cases) {
    char out[32];
    // With a separate output the input must stay untouched: the cast removes const from a string
    // literal, and writing to one is undefined.
    EXPECT_EQ(encoding::decode_quoted_print(const_cast<char*>(c.in), out), 0);
    EXPECT_STREQ(out, c.out) << c.in;
    std::string in_place = c.in;
    // A null output means decoding in place, which is possible because the text never grows. It
    // needs a writable copy of the literal.
    encoding::decode_quoted_print(in_place.data(), nullptr);
    EXPECT_STREQ(in_place.c_str(), c.out);
  }
}

TEST(QuotedPrintable, AgreesWithPython) {
  std::string data = random_bytes(3000, 5);
  std::replace(data.begin(), data.end(), '\0', 'z');  // our texts end at a NUL
  auto encoded = run_python(
      "import sys,quopri; sys.stdout.buffer.write(quopri.encodestring(sys.stdin.buffer.read(), quotetabs=True))",
      data);
  if (!encoded) GTEST_SKIP() << "python3 is not installed";
  // Soft line breaks are ours to keep; join the lines first for both.
  std::string joined;
  for (size_t i = 0; i < encoded->size(); ++i) {
    // An '=' from the data itself is encoded as "=3D", so one directly before LF can only be a
    // soft break. Both characters are dropped, one here and one by the loop: "ab=\ncd" becomes
    // "abcd".
    if ((*encoded)[i] == '=' && i + 1 < encoded->size() && (*encoded)[i + 1] == '\n') {
      ++i;
      continue;
    }
    joined.push_back((*encoded)[i]);
  }
  auto theirs = run_python("import sys,quopri; sys.stdout.buffer.write(quopri.decodestring(sys.stdin.buffer.read()))",
                           joined);
  ASSERT_TRUE(theirs);
  std::string ours = joined;
  encoding::decode_quoted_print(ours.data(), nullptr);
  // Decoding in place shortens the text but not the std::string, so c_str() is used to cut it at
  // the new NUL.
  EXPECT_EQ(std::string(ours.c_str()), *theirs);
}

}  // namespace
