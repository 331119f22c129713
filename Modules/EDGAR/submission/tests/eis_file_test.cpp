// Compressed projects: the memory and in-place writers against the readers,
// against chunks that Python's zlib wrote (tests/data/make_eis_fixtures.py),
// and the damaged files the reader must refuse with message 6005.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/filetypes/zlib_wrapper.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/submission_xml.h"
#include "Platform/user_interface.h"

namespace {

// Checks the writers and readers of compressed projects against each other and against chunks
// built by hand. A file is a row of chunks, each a big-endian packed length C, a big-endian plain
// length U and then a zlib stream of C bytes. The helpers build and walk such chunks, and the
// fixture compresses in memory and decodes either into a file or into a pool. The two decoders
// differ on failure: the pool keeps the text decoded so far, while the file form leaves no text.
// The number of message boxes is shared state, so it is reset before it is judged.
std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const std::string& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before anything else opens it.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string fixture(const char* name) { return read_bytes(std::string(EDGAR_TEST_DATA "/") + name); }

std::string be32(uint32_t value) {
  // Highest byte first: 60000, which is 0xEA60, becomes 00 00 EA 60. The string needs its explicit
  // length of 4 because such bytes are often zero.
  const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
  return std::string(bytes, 4);
}

uint32_t be32_at(const std::string& bytes, size_t at) {
  // Read as unsigned, since a byte of 0x80 or more could otherwise turn negative and spoil the
  // sum. The caller must leave four bytes after the position.
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

std::string zlib_of(const std::string& text, int level = 6) {
  std::string out(size_t(zlib::compress_bound(int(text.size()))), '\0');
  // The size goes in as the room available and comes back as the bytes used, which the resize
  // below then cuts to.
  int size = int(out.size());
  EXPECT_GE(zlib::compress(out.data(), &size, text.data(), int(text.size()), level), 0);
  out.resize(size_t(size));
  return out;
}

std::string chunk(const std::string& text) {
  std::string packed = zlib_of(text);
  return be32(uint32_t(packed.size())) + be32(uint32_t(text.size())) + packed;
}

// Text that compresses, with every byte value in it now and then.
std::string sample_text(size_t length) {
  std::string text;
  // The fixed seed makes the text the same on every run, and the unsigned arithmetic wraps around
  // by definition.
  uint32_t seed = 12345;
  while (text.size() < length) {
    seed = seed * 1103515245u + 12345u;
    text += "<p>" + std::to_string(seed % 1000) + "</p>\r\n";
    text += char(seed >> 24);
  }
  text.resize(length);
  return text;
}

// The U word of every chunk, walking the C words.
std::vector<uint32_t> chunk_lengths(const std::string& eis) {
  std::vector<uint32_t> lengths;
  // Moves on by the 8 header bytes plus C, so a chunk with C = 20 is followed by one at offset 28.
  // Fewer than 8 bytes left over end the walk.
  for (size_t at = 0; at + 8 <= eis.size(); at += 8 + be32_at(eis, at)) lengths.push_back(be32_at(eis, at + 4));
  return lengths;
}

class EisFile : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    platform::ui_reset_box_count();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A path prefix, not a folder. It contains the test's name, so tests of this fixture do not
    // share files.
    folder = ::testing::TempDir() + "eis_" + info->name();
    std::remove((folder + ".eis").c_str());
  }
  void TearDown() override { platform::ui_set_quiet(false); }

  std::string compress_in_memory(const std::string& text) {
    xStringPool pool("EIS test");
    // Empty text is never appended, so length 0 exercises a pool that has received nothing.
    if (!text.empty()) {
      EXPECT_GE(pool.append_string(text.data(), int(text.size())), 0);
    }
    mem_object block;
    EXPECT_EQ(qvxedgar::sf_compress_file(&pool, &block, nullptr), 0);
    EXPECT_STREQ(block.acd.id_name, "Com File");
    EXPECT_STREQ(block.acd.class_name, "EIS");
    // Copies the bytes out, because the block goes away when this function returns.
    return std::string(static_cast<const char*>(block.acd.pointer), size_t(block.acd.used));
  }

  // Decodes `eis` through the file-name form; the code, the text in *out.
  int decompress(const std::string& eis, std::string* out) {
    const std::string source = folder + ".eis", target = folder + ".xml";
    write_bytes(source, eis);
    // Removes the result of an earlier call, which could otherwise pass for this one's. A missing
    // file reads back as an empty string, so "" covers both nothing created and nothing written.
    std::remove(target.c_str());
    int result = qvxedgar::decompress_eis(source.c_str(), target.c_str(), nullptr, 1);
    *out = read_bytes(target);
    return result;
  }

  // Decodes through the pool form, which keeps what came before a failure.
  int decompress_to_pool(const std::string& eis, std::string* out) {
    const std::string source = folder + ".eis";
    write_bytes(source, eis);
    HANDLE in = file::open(source.c_str(), file::FO_READ);
    xStringPool pool("EIS test");
    int result = qvxedgar::decompress_eis(in, &pool, nullptr, 1);
    file::close(in);
    // The size is tested first so that no pointer is asked of an empty pool.
    const int size = pool.get_pool_size();
    *out = size ? std::string(pool.get_string_pointer(0), size_t(size)) : std::string();
    return result;
  }

  std::string folder;
};

// The lengths sit around the chunk limit: 60001 gives 60000 and 1, while 180000 gives exactly
// three chunks with no empty one behind them. Empty text gives no chunk at all.
TEST_F(EisFile, RoundTripsByChunksOf60000) {
  struct Case {
    size_t length;
    std::vector<uint32_t> chunks;
  };
  const Case cases[] = {
      {0, {}},
      {1, {1}},
      {59999, {59999}},
      {60000, {60000}},
      {60001, {60000, 1}},
      {180000, {60000, 60000, 60000}},
      {200000, {60000, 60000, 60000, 20000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string text = sample_text(c.length);
    const std::string eis = compress_in_memory(text);
    EXPECT_EQ(chunk_lengths(eis), c.chunks);
    std::string back;
    EXPECT_EQ(decompress(eis, &back), 0);
    EXPECT_EQ(back, text);
  }
  EXPECT_EQ(platform::ui_box_count(), 0u);
}

TEST_F(EisFile, IncompressibleChunkGrowsTheChunkBuffer) {
  // 60000 random bytes need more than the writer's first 28672-byte buffer.
  std::string text(60000, '\0');
  uint64_t seed = 99;
  // Takes the top byte of each step, because the low bits of such a generator repeat after a short
  // period.
  for (char& c : text) c = char((seed = seed * 6364136223846793005ull + 1442695040888963407ull) >> 56);
  // The five extra bytes force a second chunk, which shows that the writer carries on properly
  // after its buffer has grown.
  const std::string eis = compress_in_memory(text + text.substr(0, 5));
  ASSERT_EQ(chunk_lengths(eis), (std::vector<uint32_t>{60000, 5}));
  EXPECT_GT(be32_at(eis, 0), 60000u);
  std::string back;
  EXPECT_EQ(decompress(eis, &back), 0);
  EXPECT_EQ(back, text + text.substr(0, 5));
}

TEST_F(EisFile, MatchesPythonZlibModel) {
  const std::string text = fixture("model.txt");
  ASSERT_EQ(text.size(), 130001u);
  // Our writer gives the very bytes Python's chunking gives at level 6 ...
  EXPECT_EQ(compress_in_memory(text), fixture("model.eis"));
  // ... and reads them back, and another tool's chunks of 200000 bytes.
  std::string back;
  EXPECT_EQ(decompress(fixture("model.eis"), &back), 0);
  EXPECT_EQ(back, text);
  // The reader must take chunks larger than the 60000 bytes our writer makes. 130001 + 70000 bytes
  // are 200001, hence chunks of 200000 and 1.
  EXPECT_EQ(chunk_lengths(fixture("foreign.eis")), (std::vector<uint32_t>{200000, 1}));
  EXPECT_EQ(decompress(fixture("foreign.eis"), &back), 0);
  EXPECT_EQ(back, text + text.substr(0, 70000));
}

TEST_F(EisFile, LargestChunkPlainTextFitsTheBuffer) {
  const std::string full(2097151, 'a');
  std::string back;
  EXPECT_EQ(decompress(chunk(full), &back), 0);
  EXPECT_EQ(back.size(), full.size());
  // One byte more does not fit, whatever U says: refused, nothing written.
  std::string over = zlib_of(full + "a");
  // U claims 60000 here although the stream holds 2097152 bytes, so the limit has to be enforced
  // while inflating.
  EXPECT_EQ(decompress(be32(uint32_t(over.size())) + be32(60000) + over, &back), int(0x80000005u));
  EXPECT_EQ(back, "");
  EXPECT_EQ(platform::ui_last_box_text().find("Invalid compressed file format."), 0u);
}

// Up to three stray bytes, too few for a length word, count as a normal end. Six bytes hold C and
// half of U, and that is a cut-off chunk. The good first chunk shows how much text survives in the
// pool.
TEST_F(EisFile, DamagedFilesShowMessage6005) {
  const std::string first = chunk(sample_text(1000)), second = chunk(sample_text(700));
  std::string garbage = second;
  // Offset 8 is the first byte of the stream, just behind the C and U words.
  garbage[8] = 'X';  // no longer a zlib header
  struct Case {
    const char* what;
    std::string bytes;
    int result;
    size_t kept;  // the text decoded before the failure, left in the pool
  };
  const Case cases[] = {
      {"one trailing byte", first + "\x01", 0, 1000},
      {"three trailing bytes", first + std::string(3, '\0'), 0, 1000},
      {"ends inside U", first + second.substr(0, 6), ERROR_EOD, 1000},
      {"last chunk short of C", first + second.substr(0, second.size() - 1), ERROR_EOD, 1000},
      {"C beyond the read buffer", first + be32(2097153) + be32(10), ERROR_EOD, 1000},
      {"U beyond the inflate buffer", first + be32(10) + be32(2097152) + std::string(10, 'z'), ERROR_EOD, 1000},
      {"not a zlib stream", first + garbage, ZLIB_DATA_DAMAGED, 1000},
      {"C of zero", be32(0) + be32(0), ZLIB_DATA_DAMAGED, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset for each row, because the file-form call at the end of a failing row comes after the
    // count was checked.
    platform::ui_reset_box_count();
    std::string text;
    EXPECT_EQ(decompress_to_pool(c.bytes, &text), c.result);
    EXPECT_EQ(text.size(), c.kept);
    EXPECT_EQ(platform::ui_box_count(), c.result == 0 ? 0u : 1u);
    if (c.result != 0) {
      EXPECT_EQ(platform::ui_last_box_text().find("Invalid compressed file format."), 0u);
      // The file form writes nothing at all.
      EXPECT_EQ(decompress(c.bytes, &text), c.result);
      EXPECT_EQ(text, "");
    }
  }
}

// Open failures return a code and show no box. The upper half tells which side failed, 0xC410 for
// the source and 0xC420 for the target, and the lower half carries the system's error number.
TEST_F(EisFile, OpenFailuresCarryTheSystemError) {
  const std::string missing = folder + "-missing.eis";
  EXPECT_EQ(qvxedgar::decompress_eis(missing.c_str(), (folder + ".xml").c_str(), nullptr, 1), int(0xC4100002u));
  write_bytes(folder + ".eis", "");
  const std::string no_folder = folder + "-none/x.xml";
  // The source exists by now, so the failure comes from the target. Its system error number is
  // masked off and only the upper half is compared.
  EXPECT_EQ(qvxedgar::decompress_eis((folder + ".eis").c_str(), no_folder.c_str(), nullptr, 1) & 0xFFFF0000,
            int(0xC4200000u));
  EXPECT_EQ(platform::ui_box_count(), 0u);
}

TEST_F(EisFile, CompressesASavedFileInPlace) {
  for (size_t length : {size_t(0), size_t(60000), size_t(130001)}) {
    SCOPED_TRACE(length);
    const std::string text = sample_text(length), path = folder + ".eis";
    // The tail lies past the length handed to the writer, so it must neither be compressed nor
    // remain behind the chunks. For length 0 the file ends up empty.
    write_bytes(path, text + "tail past the written length");
    int code = 0;
    HANDLE file = file::open(path.c_str(), file::FO_WRITE, &code);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(qvxedgar::sf_compress_file(file, length, nullptr), 0);
    file::close(file);
    const std::string eis = read_bytes(path);
    EXPECT_EQ(eis, compress_in_memory(text));
    std::string back;
    EXPECT_EQ(decompress(eis, &back), 0);
    EXPECT_EQ(back, text);
  }
}

TEST_F(EisFile, CompressesWhatASaveWrote) {
  const std::string text = sample_text(70000), path = folder + ".eis";
  {
    oStream stream;
    stream.set_flags(int(OS_BINARY));
    ASSERT_GE(stream.give_file(path.c_str(), 1), 0);
    qvxedgar_save_data_s save;
    save.stream = &stream;
    ASSERT_GE(stream.put_string(text.data(), int(text.size())), 0);
    // Called while the stream is still open, as the save data refers to it. The 70000 bytes need
    // two chunks, and the outcome must equal the memory writer's byte for byte.
    EXPECT_EQ(qvxedgar::sf_compress_file(&save), 0);
    stream.close();
  }
  EXPECT_EQ(read_bytes(path), compress_in_memory(text));
}

}  // namespace
