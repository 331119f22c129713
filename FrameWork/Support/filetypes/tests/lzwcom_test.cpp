// LZW against Pillow (a minimal GIF of our data decodes to the same
// indices; Pillow's GIF data decodes to Pillow's indices) and the framing,
// table-full, KwKwK, truncation and limit cases.
#include "FrameWork/Support/filetypes/lzwcom.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"

namespace {

using bytes = std::vector<unsigned char>;

// GIF data (code size byte and sub-blocks, without the terminator).
bytes compress(const bytes& symbols, unsigned code_size = 8, int* result = nullptr) {
  mem_acd_s block{};
  lzw_cs request{};
  request.output_block = &block;
  request.input = symbols.data();
  request.input_length = uint32_t(symbols.size());
  request.code_size = code_size;
  request.mode = LZW_MODE_GIF;
  int r = lzwcom::compress(&request);
  if (result) *result = r;
  bytes out;
  if (r == 0) out.assign(request.output, request.output + request.bits_out / 8 + 1);
  if (mem::is_allocated(&block)) mem::release(&block);
  return out;
}

// The code stream of GIF data: the sub-blocks' contents joined.
bytes unframe(const bytes& gif_data) {
  bytes codes;
  for (size_t at = 1; at < gif_data.size() && gif_data[at];) {
    size_t n = gif_data[at];
    codes.insert(codes.end(), gif_data.begin() + at + 1, gif_data.begin() + std::min(gif_data.size(), at + 1 + n));
    at += n + 1;
  }
  return codes;
}

bytes decompress(const bytes& codes, unsigned code_size = 8, int* result = nullptr, uint32_t capacity = 0) {
  mem_acd_s block{};
  bytes fixed(capacity);
  lzw_cs request{};
  if (capacity) {
    request.output = fixed.data();
    request.output_capacity = capacity;
  } else {
    request.output_block = &block;
  }
  request.input = codes.data();
  request.input_length = uint32_t(codes.size());
  request.code_size = code_size;
  request.mode = LZW_MODE_CODES;
  int r = lzwcom::decompress(&request);
  if (result) *result = r;
  bytes out;
  if (r == 0) out.assign(request.output, request.output + request.bits_out / 8);
  if (mem::is_allocated(&block)) mem::release(&block);
  return out;
}

TEST(LzwTest, HeadOfTheOutput) {
  bytes out = compress({65});
  ASSERT_GE(out.size(), 5u);
  EXPECT_EQ(out[0], 8);
  // Clear 256, the symbol 65, end 257, each in 9 bits.
  bytes codes = unframe(out);
  EXPECT_EQ(out[1], codes.size());
  EXPECT_EQ(codes[0], 0x00);
  EXPECT_EQ(codes[1] & 1, 1);  // clear code's ninth bit
  int result = 0;
  EXPECT_EQ(decompress(codes, 8, &result), bytes{65});
  EXPECT_EQ(result, 0);
}

TEST(LzwTest, RoundTripsThroughFullTablesRunsAndLongBlocks) {
  std::mt19937 gen(5);
  struct {
    const char* label;
    bytes symbols;
    unsigned code_size;
  } cases[] = {
      {"run of one symbol", bytes(5000, 7), 8},
      {"random bytes fill the table", {}, 8},
      {"small alphabet", {}, 2},
      {"text", {}, 8},
  };
  cases[1].symbols.resize(60000);
  for (auto& b : cases[1].symbols) b = static_cast<unsigned char>(gen());
  cases[2].symbols.resize(3000);
  for (auto& b : cases[2].symbols) b = static_cast<unsigned char>(gen() & 0xFF);  // four 2-bit symbols a byte
  std::string text;
  for (int i = 0; i < 2000; i++) text += "the quick brown fox " + std::to_string(i % 37);
  cases[3].symbols.assign(text.begin(), text.end());
  for (auto& c : cases) {
    bytes gif = compress(c.symbols, c.code_size);
    ASSERT_FALSE(gif.empty()) << c.label;
    // Every full sub-block carries 255; the last one counts its bytes.
    size_t at = 1;
    while (at + 256 < gif.size()) {
      ASSERT_EQ(gif[at], 255) << c.label << " at " << at;
      at += 256;
    }
    EXPECT_EQ(size_t(gif[at]) + at + 1, gif.size()) << c.label;
    int result = 0;
    bytes back = decompress(unframe(gif), c.code_size, &result);
    EXPECT_EQ(result, 0) << c.label;
    EXPECT_EQ(back, c.symbols) << c.label;
  }
}

TEST(LzwTest, EndsLimitsAndErrors) {
  int result = 0;
  bytes none(1);
  none.resize(0);
  lzw_cs empty{};
  unsigned char room[16] = {};
  empty.output = room;
  empty.output_capacity = sizeof room;
  empty.input = room;
  empty.code_size = 8;
  EXPECT_EQ(lzwcom::compress(&empty), ERROR_EOD);
  empty.mode = LZW_MODE_CODES;
  EXPECT_EQ(lzwcom::decompress(&empty), ERROR_EOD);
  compress({1, 2}, 12, &result);
  EXPECT_EQ(result, ERROR_PARAMETER);
  bytes data(2000);
  for (size_t i = 0; i < data.size(); i++) data[i] = static_cast<unsigned char>(i * 7 % 13);
  bytes codes = unframe(compress(data));
  // Without its end code (and cut anywhere) the symbols so far come out.
  bytes cut(codes.begin(), codes.begin() + codes.size() / 2);
  bytes partial = decompress(cut, 8, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(bytes(data.begin(), data.begin() + partial.size()), partial);
  EXPECT_GT(partial.size(), 100u);
  // A fixed output of one byte too few.
  decompress(codes, 8, &result, uint32_t(data.size() - 1));
  EXPECT_EQ(result, ERROR_OVERFLOW);
  EXPECT_EQ(decompress(codes, 8, &result, uint32_t(data.size())), data);
  // Empty input, input ending after a clear code, a first code past the roots.
  decompress({0x00, 0x01}, 8, &result);  // clear (256) only
  EXPECT_EQ(result, ERROR_EOD);
  decompress({0x00, 0xFF, 0x07}, 8, &result);  // clear, then 511
  EXPECT_EQ(result, ERROR_SYNTAX);
  // Only the next code may be missing from the table: a code past it ends
  // the data with the symbols before it.
  struct {
    const char* label;
    std::vector<unsigned> codes;  // 9 bits each
    bytes symbols;
  } streams[] = {
      {"the next code repeats the last string and its first symbol", {256, 65, 258, 257}, {65, 65, 65}},
      {"a code past the next one", {256, 65, 66, 300, 65}, {65, 66}},
  };
  for (const auto& stream : streams) {
    bytes packed((stream.codes.size() * 9 + 7) / 8 + 1, 0);
    size_t bit = 0;
    for (unsigned code : stream.codes)
      for (int i = 0; i < 9; ++i, ++bit) packed[bit / 8] |= static_cast<unsigned char>(((code >> i) & 1) << (bit % 8));
    EXPECT_EQ(decompress(packed, 8, &result), stream.symbols) << stream.label;
    EXPECT_EQ(result, 0) << stream.label;
  }
}

TEST(LzwTest, AgreesWithPillow) {
  peer::scratch_folder folder;
  // Our data in a minimal GIF, read by Pillow.
  const int w = 53, h = 41;
  bytes pixels(w * h);
  std::mt19937 gen(9);
  for (auto& p : pixels) p = static_cast<unsigned char>(gen() % 5 ? gen() % 4 : gen());
  bytes data = compress(pixels);
  std::string gif = "GIF89a";
  gif += char(w), gif += char(0), gif += char(h), gif += char(0);
  gif += char(0xF7), gif += char(0), gif += char(0);
  for (int i = 0; i < 768; i++) gif += char(i % 256);
  gif += char(0x2C);
  gif += std::string(4, '\0');
  gif += char(w), gif += char(0), gif += char(h), gif += char(0), gif += char(0);
  gif.append(data.begin(), data.end());
  gif += char(0), gif += char(0x3B);
  peer::write_file(folder.file("ours.gif"), gif);
  auto theirs = peer::python("from PIL import Image\nprint(Image.open('" + folder.file("ours.gif") +
                             "').tobytes().hex())\n");
  if (!theirs) GTEST_SKIP() << "python3-pil is not installed";
  std::string ours_hex;
  for (unsigned char p : pixels) {
    static const char* d = "0123456789abcdef";
    ours_hex += d[p >> 4], ours_hex += d[p & 15];
  }
  EXPECT_EQ(*theirs, ours_hex + "\n");

  // Pillow's GIF data decodes to Pillow's indices.
  auto pillow = peer::python(
      "from PIL import Image\nimport random\nrandom.seed(3)\nw,h=97,61\nim=Image.new('P',(w,h))\n"
      "im.putdata([random.choice([0,1,2,3,5,200,random.randrange(256)]) for _ in range(w*h)])\n"
      "im.putpalette([i%256 for i in range(768)])\np='" + folder.file("pil.gif") + "'\nim.save(p,optimize=False,interlace=False)\n"
      "d=open(p,'rb').read()\npos=13\nif d[10]&0x80: pos+=3*(2<<(d[10]&7))\n"
      "while d[pos]!=0x2C:\n  pos+=2\n  while d[pos]: pos+=d[pos]+1\n  pos+=1\n"
      "lf=d[pos+9]\npos+=10\nif lf&0x80: pos+=3*(2<<(lf&7))\nmcs=d[pos]\npos+=1\nout=b''\n"
      "while d[pos]:\n  out+=d[pos+1:pos+1+d[pos]]\n  pos+=d[pos]+1\n"
      "print(mcs)\nprint(out.hex())\nprint(Image.open(p).tobytes().hex())\n");
  ASSERT_TRUE(pillow);
  std::istringstream lines(*pillow);
  unsigned code_size = 0;
  std::string codes_hex, indices_hex;
  lines >> code_size >> codes_hex >> indices_hex;
  ASSERT_EQ(code_size, 8u);
  bytes codes;
  for (size_t i = 0; i + 1 < codes_hex.size(); i += 2) codes.push_back(static_cast<unsigned char>(std::stoi(codes_hex.substr(i, 2), nullptr, 16)));
  int result = 0;
  bytes decoded = decompress(codes, 8, &result);
  ASSERT_EQ(result, 0);
  std::string decoded_hex;
  for (unsigned char p : decoded) {
    static const char* d = "0123456789abcdef";
    decoded_hex += d[p >> 4], decoded_hex += d[p & 15];
  }
  EXPECT_EQ(decoded_hex, indices_hex);
}

}  // namespace
