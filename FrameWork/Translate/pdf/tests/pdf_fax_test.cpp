// CCITT fax decoding: the rows of hand-coded inputs, and PBM pictures coded
// by libtiff's tiffcp in Group 3 one- and two-dimensional and Group 4,
// decoded back to the PBM's bits.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/pdf/tests/pdf_test_support.h"

namespace {

// Packs a text of 0 and 1 characters into bytes, most significant bit first.
std::string bits(const std::string& text) {
  std::string out((text.size() + 7) / 8, '\0');
  for (size_t n = 0; n < text.size(); n++)
    if (text[n] == '1') out[n / 8] = char(out[n / 8] | (0x80 >> (n % 8)));
  return out;
}

struct fax_bench : pdf_fragment {
  explicit fax_bench(const std::string& parameters) : pdf_fragment(parameters) { parse_all(); }
  std::string decode(const std::string& input) {
    mem_object out;
    const int index = count() > 1 ? 1 : -1;
    EXPECT_EQ(store.process_filter_ccf(input.data(), int(input.size()), &out, index), 0);
    return std::string(static_cast<const char*>(out.acd.pointer), size_t(out.acd.used));
  }
};

// The strip of a one-strip TIFF file.
std::string tiff_strip(const std::string& file) {
  if (file.size() < 8) return {};
  const bool little = file[0] == 'I';
  auto u16 = [&](size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(file.data() + at);
    return little ? unsigned(p[0] | p[1] << 8) : unsigned(p[0] << 8 | p[1]);
  };
  auto u32 = [&](size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(file.data() + at);
    return little ? uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24)
                  : uint32_t(uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
  };
  const uint32_t ifd = u32(4);
  const unsigned entries = u16(ifd);
  uint32_t offset = 0, length = 0;
  for (unsigned n = 0; n < entries; n++) {
    const size_t at = ifd + 2 + n * 12;
    const unsigned tag = u16(at), type = u16(at + 2);
    const uint32_t value = type == 3 ? u16(at + 8) : u32(at + 8);
    if (tag == 273) offset = value;
    if (tag == 279) length = value;
  }
  if (size_t(offset) + length > file.size()) return {};
  return file.substr(offset, length);
}

bool have_tools() {
  return std::system("which tiffcp > /dev/null 2>&1") == 0 && std::system("which pnmtotiff > /dev/null 2>&1") == 0;
}

}  // namespace

TEST(PdfFax, HandCodedRows) {
  struct {
    const char* name;
    const char* parameters;
    std::string input;
    std::string output;
  } cases[] = {
      // A white run of 1728: make-up 1728 and terminating 0.
      {"white row", "", bits("010011011" "00110101"), std::string(216, '\xFF')},
      {"black is 1", "<< /BlackIs1 true >>", bits("010011011" "00110101"), std::string(216, '\0')},
      // Group 4: vertical 0 on the imaginary white row.
      {"vertical 0", "<< /K -1 /Columns 8 >>", bits("1"), "\xFF"},
      // Columns 10: two-byte rows whose last six bits are 0; white 4,
      // black 3, white 3.
      {"ten columns", "<< /Columns 10 >>", bits("1011" "10" "1000"), std::string("\xF1\xC0", 2)},
      // A leading end-of-line code gives a white first row.
      {"leading end of line", "<< /Columns 8 >>", bits("000000000001" "10011"), std::string("\xFF\xFF", 2)},
      // Rows 1 stops after the first row.
      {"rows 1", "<< /Columns 8 /Rows 1 >>", bits("10011" "10011"), "\xFF"},
      // Byte-aligned rows: white 8, fill; white 0, black 8, fill.
      {"byte aligned", "<< /Columns 8 /EncodedByteAlign true >>", bits("10011000" "00110101" "00010100"),
       std::string("\xFF\x00", 2)},
      // Runs past the width are cut there: white 4, black 10, end of line.
      {"run past the width", "<< /Columns 8 /EndOfLine true >>", bits("1011" "0000100" "000000000001"), "\xF0"},
      // An unreadable code ends the image with the rows before it.
      {"unreadable code", "<< /Columns 8 >>", bits("10011" "0000000000000000" "10011"), "\xFF"},
  };
  for (const auto& c : cases) {
    fax_bench f(c.parameters);
    EXPECT_EQ(f.decode(c.input), c.output) << c.name;
  }
}

TEST(PdfFax, ParametersOutOfRange) {
  for (const char* parameters : {"<< /Columns 0 >>", "<< /Columns -8 >>", "<< /Columns 2000000000 >>",
                                 "<< /Rows -1 >>"}) {
    fax_bench f(parameters);
    mem_object out;
    EXPECT_EQ(f.store.process_filter_ccf("\xFF", 1, &out, 1), ERROR_FUNCTION_NOT_SUPPORTED) << parameters;
  }
  // A large Rows value allocates nothing beyond what the rows decode.
  fax_bench many("<< /Columns 8 /Rows 2000000000 >>");
  EXPECT_EQ(many.decode(bits("10011")), "\xFF");
}

TEST(PdfFax, TiffcpStripsDecodeToThePbmBits) {
  if (!have_tools()) GTEST_SKIP() << "libtiff-tools or netpbm is not installed";
  // A picture with runs of every length class: blocks, stripes and noise.
  const int width = 300, height = 40, row_bytes = (width + 7) / 8;
  std::string pixels(size_t(row_bytes * height), '\0');
  std::mt19937 generator(42);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      bool black = false;
      if (y < 10) black = (x / 37) % 2 == 0;
      else if (y < 20) black = x > 5 && x < 290 && y % 3 == 0;
      else if (y < 30) black = generator() % 5 == 0;
      else black = x == y || x == width - 1;
      if (black) pixels[size_t(y * row_bytes + x / 8)] |= char(0x80 >> (x % 8));
    }
  write_file(scratch_path("fax.pbm"), "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n" + pixels);
  std::system(("pnmtotiff -miniswhite " + scratch_path("fax.pbm") + " > " + scratch_path("fax.tif") + " 2>/dev/null").c_str());
  struct {
    const char* scheme;
    int k;
  } cases[] = {{"g3:1d", 0}, {"g3:2d", 1}, {"g4", -1}};
  for (const auto& c : cases) {
    const std::string coded = scratch_path(std::string("fax_") + (c.k < 0 ? "g4" : c.k == 0 ? "g31" : "g32") + ".tif");
    std::system(("tiffcp -r 100000 -c " + std::string(c.scheme) + " " + scratch_path("fax.tif") + " " + coded +
                 " 2>/dev/null")
                    .c_str());
    const std::string strip = tiff_strip(read_file(coded));
    ASSERT_FALSE(strip.empty()) << c.scheme;
    // Coded data that opens with an end-of-line code gets a white first row.
    const bool leading_eol = c.k >= 0 && strip.size() > 2 && strip[0] == 0 && (strip[1] & 0xF0) == 0x10;
    const int rows = height + (leading_eol ? 1 : 0);
    for (bool black_is_1 : {true, false}) {
      const std::string parameters = "<< /K " + std::to_string(c.k) + " /Columns " + std::to_string(width) +
                                     " /Rows " + std::to_string(rows) + " /BlackIs1 " +
                                     (black_is_1 ? "true" : "false") + " >>";
      fax_bench f(parameters);
      std::string expected;
      if (leading_eol) {
        expected.assign(size_t(row_bytes), black_is_1 ? '\0' : '\xFF');
        if (!black_is_1 && width % 8) expected.back() = char(0xFF << (8 - width % 8));
      }
      expected += pixels;
      if (!black_is_1) {
        // White pixels are 1 bits; the padding bits stay 0.
        for (int y = rows - height; y < rows; y++)
          for (int b = 0; b < row_bytes; b++) {
            char& byte = expected[size_t(y * row_bytes + b)];
            byte = char(~byte);
            if (b == row_bytes - 1 && width % 8) byte = char(byte & (0xFF << (8 - width % 8)));
          }
      }
      EXPECT_EQ(f.decode(strip), expected) << c.scheme << (black_is_1 ? " BlackIs1" : "");
    }
  }
}
