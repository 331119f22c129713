// The zlib wrapper against zlib itself, Python's zlib and gzip: buffer
// forms and their error codes, file forms (gzip by signature, members,
// truncation, position), and the streaming protocol.
#include "FrameWork/Support/filetypes/zlib_wrapper.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"

namespace {

// Feeds generated text through the wrapper's buffer, file and streaming forms and compares the
// results with the original bytes. The text comes from a seeded generator, so a seed and length
// give the same bytes on each run, and it mixes words with two non-text bytes. Tests that need
// packed input make it with the buffer form first, then cut or damage it. Outside programs serve
// as a second opinion where they are installed, and a test skips its remaining steps where they
// are not. File tests work in a scratch folder and close their handles before reading a result
// back.
std::string sample_text(size_t n, unsigned seed = 1) {
  std::mt19937 gen(seed);
  std::string s(n, ' ');
  const char* words[] = {"alpha ", "beta ", "gamma\n", "delta ", "\x01\xff", "zz"};
  size_t at = 0;
  while (at < n) {
    const char* w = words[gen() % 6];
    for (; *w && at < n; ++w) s[at++] = *w;
  }
  return s;
}

std::string compressed(const std::string& plain, int level = 6) {
  // Room for data that does not shrink: 50,000 bytes get 50,000 + 500 + 64 = 50,564. The call then
  // overwrites size with the packed length, which the resize below relies on.
  int size = int(plain.size() + plain.size() / 100 + 64);
  std::string out(size, '\0');
  EXPECT_EQ(zlib::compress(out.data(), &size, plain.data(), int(plain.size()), level), 0);
  out.resize(size);
  return out;
}

TEST(ZlibBufferTest, RoundTripAndErrorCodes) {
  std::string plain = sample_text(50000);
  std::string packed = compressed(plain);
  std::string back(plain.size(), '\0');
  int size = int(back.size());
  ASSERT_EQ(zlib::uncompress(back.data(), &size, packed.data(), int(packed.size())), 0);
  EXPECT_EQ(size_t(size), plain.size());
  EXPECT_EQ(back, plain);

  // Level 10 lies outside -1 to 9, so zlib answers Z_STREAM_ERROR (-2), which becomes 0x80000002.
  size = 1000;
  std::string out(1000, '\0');
  EXPECT_EQ(zlib::compress(out.data(), &size, plain.data(), int(plain.size()), 10), int(0x80000002u));

  size = int(plain.size()) - 1;  // one byte too small
  // Z_BUF_ERROR is -5, hence the 5 in the code. The size comes back as the bytes produced, and
  // these fill the short buffer completely.
  EXPECT_EQ(zlib::uncompress(back.data(), &size, packed.data(), int(packed.size())), int(0x80000005u));
  EXPECT_EQ(size, int(plain.size()) - 1);

  size = int(packed.size()) - 1;
  out.assign(packed.size(), '\0');
  EXPECT_EQ(zlib::compress(out.data(), &size, plain.data(), int(plain.size()), 6), int(0x80000005u));

  // One changed byte in the middle breaks either the deflate data or the final checksum; both
  // count as corrupt data.
  std::string damaged = packed;
  damaged[packed.size() / 2] ^= 0x55;
  // The size is both input and output, and the compress call above left the packed length in it.
  size = int(back.size());
  EXPECT_EQ(zlib::uncompress(back.data(), &size, damaged.data(), int(damaged.size())), int(0x80000003u));
  size = int(back.size());
  // Losing seven bytes removes the four-byte Adler-32 and three bytes of deflate data. Input that
  // runs out must read as corrupt, not as a short destination.
  EXPECT_EQ(zlib::uncompress(back.data(), &size, packed.data(), int(packed.size()) - 7), int(0x80000003u));
}

TEST(ZlibBufferTest, PythonReadsItAndGunzipRefusesIt) {
  peer::scratch_folder folder;
  std::string plain = sample_text(20000, 4);
  peer::write_file(folder.file("data.z"), compressed(plain, 9));
  auto theirs = peer::python("import zlib,sys\nsys.stdout.buffer.write(zlib.decompress(open('" +
                             folder.file("data.z") + "','rb').read()))\n");
  if (!theirs) GTEST_SKIP() << "python3 is not available";
  EXPECT_EQ(*theirs, plain);
  // A skip returns from the test here, after the Python comparison has already been made.
  if (!peer::have("gzip")) GTEST_SKIP() << "gzip is not installed";
  // The buffer form writes a zlib header, which lacks the gzip signature 1F 8B, so gzip must fail
  // on it.
  EXPECT_FALSE(peer::run("gzip -dc '" + folder.file("data.z") + "'"));
}

// File forms work on handles; these open and close them around a call.
struct file_pair {
  HANDLE in, out;
  file_pair(const std::string& from, const std::string& to) {
    in = file::open(from.c_str(), 48);
    out = file::create(to.c_str(), 0);
  }
  // Closing in the destructor lets compress_file return its result first and still leave both
  // files closed for the read that follows.
  ~file_pair() {
    file::close(in);
    file::close(out);
  }
};

int compress_file(const std::string& from, const std::string& to, int level = 6) {
  file_pair files(from, to);
  return zlib::compress(files.in, files.out, level);
}

TEST(ZlibFileTest, CompressesAnyLengthThatPythonReadsBack) {
  peer::scratch_folder folder;
  // The lengths cover no input, less than a block, exactly one 65,536-byte block, where the end
  // shows up only on a second empty read, and 300,001 bytes, which is four full blocks and 37,857
  // more.
  for (size_t length : {size_t(0), size_t(4096), size_t(65536), size_t(300001)}) {
    std::string plain = sample_text(length, unsigned(length));
    peer::write_file(folder.file("in"), plain);
    ASSERT_GE(compress_file(folder.file("in"), folder.file("out")), 0);
    std::string packed = peer::read_file(folder.file("out"));
    // The extra byte keeps the buffer non-empty for length 0, so data() gives zlib a real pointer.
    std::vector<unsigned char> back(length + 1);
    uLongf size = uLongf(back.size());
    ASSERT_EQ(::uncompress(back.data(), &size, reinterpret_cast<const Bytef*>(packed.data()), uLong(packed.size())),
              Z_OK)
        << length;
    EXPECT_EQ(std::string(back.begin(), back.begin() + size), plain);
    // The explicit length 8 is needed because the expected bytes contain zeros, at which a plain C
    // string would end.
    if (length == 0) { EXPECT_EQ(packed, std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)); }
  }
}

TEST(ZlibFileTest, DecompressesZlibAndEveryGzipMember) {
  peer::scratch_folder folder;
  // 70,000 bytes do not fit one 65,536-byte block, so the first text makes the file form refill or
  // flush its buffers.
  std::string first = sample_text(70000, 8), second = sample_text(1234, 9);
  peer::write_file(folder.file("a"), first);
  peer::write_file(folder.file("b"), second);
  ASSERT_GE(compress_file(folder.file("a"), folder.file("a.z")), 0);
  ASSERT_EQ(zlib::uncompress(folder.file("a.z").c_str(), folder.file("a.back").c_str()), 0);
  EXPECT_EQ(peer::read_file(folder.file("a.back")), first);
  if (!peer::have("gzip")) GTEST_SKIP() << "gzip is not installed";
  auto a = peer::run("gzip -c '" + folder.file("a") + "'"), b = peer::run("gzip -c '" + folder.file("b") + "'");
  ASSERT_TRUE(a && b);
  // Two gzip files joined end to end form one valid file with two members, which must decode to
  // both texts in order.
  peer::write_file(folder.file("ab.gz"), *a + *b);
  ASSERT_EQ(zlib::uncompress(folder.file("ab.gz").c_str(), folder.file("ab").c_str()), 0);
  EXPECT_EQ(peer::read_file(folder.file("ab")), first + second);

  // From the start of the file, wherever the handle stood.
  {
    // The inner scope closes both handles before ab2 is read back.
    file_pair files(folder.file("ab.gz"), folder.file("ab2"));
    file::set_position(files.in, uint64_t(100));
    EXPECT_GE(zlib::uncompress(files.in, files.out), 0);
  }
  EXPECT_EQ(peer::read_file(folder.file("ab2")), first + second);
}

TEST(ZlibFileTest, DamagedTruncatedAndMissingInput) {
  peer::scratch_folder folder;
  std::string plain = sample_text(200000, 2);
  std::string packed = compressed(plain);
  // Half a stream runs out of input, and 40 overwritten bytes from offset 10 break the data. A
  // lone 0x1F is too short for the two-byte gzip signature, so it is taken as zlib and ends inside
  // the header. An empty file never yields a stream end.
  struct {
    const char* name;
    std::string bytes;
    int expected;
  } cases[] = {
      {"truncated", packed.substr(0, packed.size() / 2), ERROR_SYNTAX},
      {"damaged", packed.substr(0, 10) + std::string(40, '\x55') + packed.substr(50), ERROR_SYNTAX},
      {"one byte", std::string("\x1f"), ERROR_SYNTAX},
      {"empty", std::string(), ERROR_SYNTAX},
  };
  for (auto& c : cases) {
    peer::write_file(folder.file("in"), c.bytes);
    box_counter quiet;
    EXPECT_EQ(zlib::uncompress(folder.file("in").c_str(), folder.file("out").c_str()), c.expected) << c.name;
  }
  box_counter quiet;
  int missing = zlib::uncompress(folder.file("absent").c_str(), folder.file("out").c_str());
  EXPECT_LT(missing, 0);
  // The source flag is tested as a mask because the rest of the code depends on why the open
  // failed.
  EXPECT_EQ(missing & ERROR_DT_SOURCE, ERROR_DT_SOURCE);
}

TEST(ZlibStreamTest, ChunksToTheEndOfTheStream) {
  std::string plain = sample_text(100000, 5);
  // Compress in small steps through the protocol.
  zlib_ctrl_s control{};
  control.level = -1;
  ASSERT_EQ(zlib::start_compress(&control), 0);
  std::string packed;
  // A small output buffer forces many calls, so the fields must carry the position correctly from
  // one to the next.
  unsigned char out[777];
  control.next_in = reinterpret_cast<unsigned char*>(plain.data());
  control.avail_in = uint32_t(plain.size());
  while (control.avail_in) {
    control.next_out = out;
    control.avail_out = sizeof out;
    ASSERT_EQ(zlib::compress_chunk(&control), 0);
    // The space used is the buffer size less what is left; a step may produce nothing while
    // deflate still gathers input.
    packed.append(reinterpret_cast<char*>(out), sizeof out - control.avail_out);
  }
  // The remainder call answers 0 whether or not the stream is complete, so a full buffer is the
  // sign to call again, and space left over means all output is out.
  do {
    control.next_out = out;
    control.avail_out = sizeof out;
    ASSERT_EQ(zlib::compress_remainder(&control), 0);
    packed.append(reinterpret_cast<char*>(out), sizeof out - control.avail_out);
  } while (control.avail_out == 0);
  EXPECT_EQ(zlib::cleanup_control(&control), 0);
  EXPECT_EQ(control.stream, nullptr);
  EXPECT_EQ(control.flags, 0u);

  zlib_ctrl_s back{};
  ASSERT_EQ(zlib::start_uncompress(&back), 0);
  back.next_in = reinterpret_cast<unsigned char*>(packed.data());
  back.avail_in = uint32_t(packed.size());
  std::string result;
  int status = 0;
  while (status == 0) {
    back.next_out = out;
    back.avail_out = sizeof out;
    status = zlib::uncompress_chunk(&back);
    // Appending before the status is tested keeps the bytes of the final step, which arrive
    // together with status 1.
    result.append(reinterpret_cast<char*>(out), sizeof out - back.avail_out);
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(back.total_out, plain.size());
  EXPECT_EQ(result, plain);
  zlib::cleanup_control(&back);
}

TEST(ZlibStreamTest, RawDeflateAndRefusedSteps) {
  std::string plain = sample_text(5000, 6);
  std::string packed = compressed(plain);
  // Two header bytes and four checksum bytes go, six in all, which leaves bare deflate data.
  std::string raw = packed.substr(2, packed.size() - 6);  // no header, no Adler-32
  zlib_ctrl_s control{};
  ASSERT_EQ(zlib::start_uncompress_noheader(&control, raw.data(), uint32_t(raw.size())), 0);
  std::string out(plain.size() + 10, '\0');
  control.next_out = reinterpret_cast<unsigned char*>(out.data());
  control.avail_out = uint32_t(out.size());
  // Input and output are both large enough for the whole stream, so a single call reaches its end.
  EXPECT_EQ(zlib::uncompress_chunk(&control), 1);
  EXPECT_EQ(out.substr(0, control.total_out), plain);
  zlib::cleanup_control(&control);

  // A step that cannot progress fails and leaves the fields alone.
  zlib_ctrl_s stuck{};
  ASSERT_EQ(zlib::start_uncompress(&stuck), 0);
  stuck.next_in = reinterpret_cast<unsigned char*>(packed.data());
  stuck.avail_in = uint32_t(packed.size());
  stuck.next_out = nullptr;
  stuck.avail_out = 0;
  // With no output pointer inflate answers an error, and the step returns before copying anything
  // back, so avail_in still counts the full input.
  EXPECT_EQ(zlib::uncompress_chunk(&stuck), ERROR_SYNTAX);
  EXPECT_EQ(stuck.avail_in, packed.size());
  zlib::cleanup_control(&stuck);

  // A zeroed control has no stream and no flags: ending it is a harmless no-op, while a step on it
  // is refused.
  zlib_ctrl_s never{};
  EXPECT_EQ(zlib::finish_compress(&never), 0);
  EXPECT_EQ(zlib::finish_uncompress(&never), 0);
  EXPECT_EQ(zlib::cleanup_control(&never), 0);
  EXPECT_EQ(zlib::compress_chunk(&never), ERROR_SYNTAX);
}

}  // namespace
