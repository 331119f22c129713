// The JBIG2 segment reader: pages, skipped and refused segments, code tables
// and their prefix codes, the standard Huffman tables, and the arithmetic
// integer decoder checked against an encoder written from the standard.
#include "FrameWork/Support/filetypes/jbig2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

using bytes = std::vector<uint8_t>;

// Test streams are put together byte by byte from big-endian segments, run through the decoder,
// and judged by the result code, the kept segments, the tables and the page bits. A page segment
// goes first in each stream that is meant to get past its first segment. The arithmetic part has
// its own encoder: it writes integers with adaptive context bytes, and the decoder must read them
// back with a second context array that starts equally zeroed. Either side adapts its contexts
// with each bit, so values must be read in the order they were written.
void put32(bytes* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(uint8_t(v >> shift));
}

// One segment: short-form referred list, one-byte page association.
bytes segment(uint32_t number, uint8_t type, const bytes& data, const std::vector<uint8_t>& referred = {}) {
  bytes out;
  put32(&out, number);
  out.push_back(type);
  // The count of referred segments fills the top three bits, so one reference gives 0x20. The
  // numbers that follow take one byte each.
  out.push_back(uint8_t(referred.size() << 5));
  for (uint8_t r : referred) out.push_back(r);
  out.push_back(1);
  put32(&out, uint32_t(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// The segment number is fixed at 0, so segments placed after a page count from 1. The header takes
// 11 bytes and the page data 19.
bytes page(uint32_t width, uint32_t height, uint8_t flags, uint16_t striping = 0) {
  bytes data;
  put32(&data, width);
  put32(&data, height);
  put32(&data, 300);
  put32(&data, 300);
  data.push_back(flags);
  data.push_back(uint8_t(striping >> 8));
  data.push_back(uint8_t(striping));
  return segment(0, 48, data);
}

bytes join(std::initializer_list<bytes> parts) {
  bytes out;
  for (const bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A code table: HTPS 2 bits, HTRS 1 bit, values 0 and 1 with prefix lengths
// 1 and 2, the lower and upper range lines with 3: codes 0, 10, 110, 111.
bytes small_code_table() {
  // Bit 0 clear means no out-of-band line; bits 1 to 3 hold HTPS - 1 = 1 and bits 4 to 6 hold HTRS
  // - 1 = 0.
  bytes data = {0x02};
  put32(&data, 0);
  // The high value is exclusive: the two one-value lines cover 0 and 1 and stop at 2, where the
  // upper range line starts.
  put32(&data, 2);
  data.push_back(0x53);  // 01 0 | 10 0 | 11 | 11
  data.push_back(0xC0);
  return data;
}

// Decoder and output block live together, so a second run on the same object also tests the reuse
// of both.
struct decoder_s {
  jbig2 decoder;
  mem_object output;
  int run(const bytes& stream) { return decoder.decompress(stream.data(), int(stream.size()), &output); }
  const uint8_t* bits() { return static_cast<const uint8_t*>(output.get_pointer()); }
};

TEST(Jbig2, PageBitmapHoldsTheDefaultPixel) {
  decoder_s d;
  // 16 x 2 pixels at one bit each make four bytes, and flag 0x04 sets the default pixel to 1.
  ASSERT_EQ(d.run(page(16, 2, 0x04)), 0);
  EXPECT_EQ(d.decoder.page_width, 16u);
  ASSERT_GE(static_cast<mem_acd_s*>(d.output)->allocated, 4);
  EXPECT_EQ(bytes(d.bits(), d.bits() + 4), bytes(4, 0xFF));

  // 3 x 3 pixels round up to two bytes; the block is reused and cleared.
  ASSERT_EQ(d.run(page(3, 3, 0)), 0);
  EXPECT_EQ(bytes(d.bits(), d.bits() + 2), bytes(2, 0x00));

  // A page whose height comes with its stripes is as tall as one stripe.
  ASSERT_EQ(d.run(page(0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0x8000 | 2)), ERROR_OVERFLOW);
  ASSERT_EQ(d.run(page(800, 0xFFFFFFFFu, 0x04, 0x8000 | 8)), 0);
  // 800 x 8 pixels are 6400 bits or 800 bytes, so index 799 is the last byte the fill has to
  // reach.
  EXPECT_EQ(d.bits()[799], 0xFF);
  // A page past the cap is refused before anything is allocated.
  EXPECT_EQ(d.run(page(100000, 100000, 0)), ERROR_OVERFLOW);
}

TEST(Jbig2, SegmentsAreSkippedOrRefusedByType) {
  // The next segment header is found only if the reader steps over exactly these 22 bytes.
  bytes region(17 + 5, 0xAB);  // a generic region's data, not decoded
  bytes cut_page = page(8, 8, 0);
  // Eight bytes end inside the segment header, after the first byte of its data length.
  cut_page.resize(8);
  // The segments field is the number kept when the run ends. A refused segment isn't kept, so a
  // stream that fails on its second segment expects 1.
  struct case_s {
    const char* what;
    bytes stream;
    int result;
    size_t segments;
  } cases[] = {
      {"region then code table", join({page(8, 8, 0), segment(1, 38, region), segment(2, 53, small_code_table())}),
       0, 3},
      {"empty input", {}, ERROR_SYNTAX, 0},
      {"first segment not a page", segment(0, 53, small_code_table()), ERROR_SYNTAX, 0},
      {"cut page header", cut_page, ERROR_SYNTAX, 0},
      {"end of page", join({page(8, 8, 0), segment(1, 49, {})}), ERROR_SYNTAX, 1},
      {"second page", join({page(8, 8, 0), page(8, 8, 0)}), ERROR_SYNTAX, 1},
      {"end of file", join({page(8, 8, 0), segment(1, 51, {})}), ERROR_SYNTAX, 1},
      {"unknown type", join({page(8, 8, 0), segment(1, 1, {})}), ERROR_SYNTAX, 1},
      {"cut later header", join({page(8, 8, 0), bytes{0, 0, 0, 1, 38}}), ERROR_SYNTAX, 1},
      {"cut code table", join({page(8, 8, 0), segment(1, 53, {0x02, 0, 0})}), ERROR_EOD, 1},
  };
  for (const case_s& c : cases) {
    decoder_s d;
    EXPECT_EQ(d.run(c.stream), c.result) << c.what;
    EXPECT_EQ(d.decoder.segments().size(), c.segments) << c.what;
  }
}

TEST(Jbig2, HostileReferredCountsAreRefused) {
  bytes stream = page(8, 8, 0);
  put32(&stream, 1);
  stream.push_back(38);
  // All 32 bits are set: 7 in the top three bits selects the long form. The retention flags for
  // that count alone would take 2^26 bytes, and only 64 follow.
  put32(&stream, 0xE0000000u | 0x1FFFFFFF);  // the long form, 2^29 - 1 referred segments
  stream.insert(stream.end(), 64, 0);
  decoder_s d;
  EXPECT_EQ(d.run(stream), ERROR_SYNTAX);
}

TEST(Jbig2, CodeTableGetsPrefixCodesInLineOrder) {
  decoder_s d;
  ASSERT_EQ(d.run(join({page(8, 8, 0), segment(1, 53, small_code_table())})), 0);
  ASSERT_EQ(d.decoder.segments().size(), 2u);
  // A segment holds an index into the decoder's table list, and the same index is what
  // read_value_huff takes.
  int table = int(d.decoder.segments()[1].table);
  ASSERT_EQ(table, 0);
  const jbig_huff_table_s& t = d.decoder.tables()[0];
  EXPECT_EQ(t.line_count, 4);
  EXPECT_EQ(t.oob, 0);
  // Codes are given out by rising length: 0, then (0 + 1) << 1 = 2, then (2 + 1) << 1 = 6, and 7
  // for the second line of length 3. The lower range line starts at low - 1 = -1 and the upper one
  // at high = 2.
  struct expected_s {
    int length, code, range_length, range_low;
  } lines[] = {{1, 0, 0, 0}, {2, 2, 0, 1}, {3, 6, 32, -1}, {3, 7, 32, 2}};
  for (int i = 0; i < 4; i++) {
    // The lines of a table are reached through first_line, as an offset into one list held by the
    // decoder.
    const jbig_huff_line_s& line = d.decoder.lines()[size_t(t.first_line + i)];
    EXPECT_EQ(line.prefix_length, lines[i].length) << i;
    EXPECT_EQ(line.prefix_code, lines[i].code) << i;
    EXPECT_EQ(line.range_length, lines[i].range_length) << i;
    EXPECT_EQ(line.range_low, lines[i].range_low) << i;
  }
  // The lower range line counts down from its start, the upper one up.
  bytes bits = {0b10110000, 0, 0, 0, 0b00011000};  // 10 | 110 and 32 bits of 3
  d.decoder.open_input(bits.data(), int(bits.size()));
  int value = 0;
  ASSERT_EQ(d.decoder.read_value_huff(table, &value), 0);
  EXPECT_EQ(value, 1);
  // The 32 bits are the last three of the first byte, the 24 zeros after it and the top five of
  // the last byte, 00011, which gives 3.
  ASSERT_EQ(d.decoder.read_value_huff(table, &value), 0);
  EXPECT_EQ(value, -1 - 3);
}

TEST(Jbig2, StandardTablesDecodeTheirValues) {
  jbig2 decoder;
  int a = decoder.get_standard_huff_table('A');
  int b = decoder.get_standard_huff_table('B');
  EXPECT_EQ(decoder.get_standard_huff_table('A'), a);  // cached
  // The standard tables end at O, so the next letter gives no index.
  EXPECT_EQ(decoder.get_standard_huff_table('P'), -1);
  int value = 0;
  // Table A: 0 0101 is 5; 110 and 16 zero bits are 272.
  bytes bits = {0b00101110, 0, 0b00000000};
  // The two codes take 5 and 19 bits, which fill the three bytes exactly.
  decoder.open_input(bits.data(), int(bits.size()));
  ASSERT_EQ(decoder.read_value_huff(a, &value), 0);
  EXPECT_EQ(value, 5);
  ASSERT_EQ(decoder.read_value_huff(a, &value), 0);
  EXPECT_EQ(value, 272);
  // Table B: 111111 is the out-of-band line; the end of the data is ERROR_EOD.
  bits = {0b11111111};
  decoder.open_input(bits.data(), int(bits.size()));
  EXPECT_EQ(decoder.read_value_huff(b, &value), jbig2::HUFF_OOB);
  // Two one bits are left after the six of the out-of-band code. They begin a longer code but
  // don't complete one.
  EXPECT_EQ(decoder.read_value_huff(b, &value), ERROR_EOD);
}

// Every standard table is a complete prefix code whose ordinary lines cover
// the values from the table's low to its high without gap or overlap.
TEST(Jbig2, StandardTablesAreCompleteAndContiguous) {
  jbig2 decoder;
  for (char letter = 'A'; letter <= 'O'; letter++) {
    int index = decoder.get_standard_huff_table(letter);
    ASSERT_GE(index, 0);
    const jbig_huff_table_s& t = decoder.tables()[size_t(index)];
    double kraft = 0;
    std::vector<std::pair<int, int>> ranges;
    for (int i = 0; i < t.line_count; i++) {
      const jbig_huff_line_s& line = decoder.lines()[size_t(t.first_line + i)];
      // A line with an n-bit prefix uses 1/2^n of the code space. Lengths 1, 2, 3, 3 give 1/2 +
      // 1/4 + 1/8 + 1/8 = 1; a smaller sum leaves bit patterns without a meaning.
      kraft += 1.0 / double(uint64_t(1) << line.prefix_length);
      ASSERT_LT(uint64_t(line.prefix_code), uint64_t(1) << line.prefix_length) << letter;
      bool oob = t.oob && i == t.line_count - 1;
      // The lines with 32 range bits are the open-ended lower and upper ones, and an out-of-band
      // line stands for no value, so neither belongs in the coverage check.
      if (!oob && line.range_length < 32) ranges.emplace_back(line.range_low, line.range_length);
    }
    EXPECT_DOUBLE_EQ(kraft, 1.0) << letter;
    std::sort(ranges.begin(), ranges.end());
    int64_t next = ranges.front().first;
    // A start above next is a gap and one below it an overlap. In table A the lines at 0, 16 and
    // 272 have 4, 8 and 16 bits, so next goes 16, 272, 65808.
    for (auto& r : ranges) {
      EXPECT_EQ(r.first, next) << letter;
      next = r.first + (int64_t(1) << r.second);
    }
    EXPECT_EQ(next, t.high) << letter;
  }
}

// ---- The arithmetic coder: an encoder after the standard's procedures ----

struct qe_s {
  uint16_t qe;
  // The next state after the more and after the less probable symbol; sw swaps which symbol counts
  // as the more probable one.
  uint8_t nmps, nlps, sw;
};
// The low seven bits of a context byte index these rows, so 46 is the last valid state.
const qe_s QE[47] = {
    {0x5601, 1, 1, 1},   {0x3401, 2, 6, 0},   {0x1801, 3, 9, 0},   {0x0AC1, 4, 12, 0},  {0x0521, 5, 29, 0},
    {0x0221, 38, 33, 0}, {0x5601, 7, 6, 1},   {0x5401, 8, 14, 0},  {0x4801, 9, 14, 0},  {0x3801, 10, 14, 0},
    {0x3001, 11, 17, 0}, {0x2401, 12, 18, 0}, {0x1C01, 13, 20, 0}, {0x1601, 29, 21, 0}, {0x5601, 15, 14, 1},
    {0x5401, 16, 14, 0}, {0x5101, 17, 15, 0}, {0x4801, 18, 16, 0}, {0x3801, 19, 17, 0}, {0x3401, 20, 18, 0},
    {0x3001, 21, 19, 0}, {0x2801, 22, 19, 0}, {0x2401, 23, 20, 0}, {0x2201, 24, 21, 0}, {0x1C01, 25, 22, 0},
    {0x1801, 26, 23, 0}, {0x1601, 27, 24, 0}, {0x1401, 28, 25, 0}, {0x1201, 29, 26, 0}, {0x1101, 30, 27, 0},
    {0x0AC1, 31, 28, 0}, {0x09C1, 32, 29, 0}, {0x08A1, 33, 30, 0}, {0x0521, 34, 31, 0}, {0x0441, 35, 32, 0},
    {0x02A1, 36, 33, 0}, {0x0221, 37, 34, 0}, {0x0141, 38, 35, 0}, {0x0111, 39, 36, 0}, {0x0085, 40, 37, 0},
    {0x0049, 41, 38, 0}, {0x0025, 42, 39, 0}, {0x0015, 43, 40, 0}, {0x0009, 44, 41, 0}, {0x0005, 45, 42, 0},
    {0x0001, 45, 43, 0}, {0x5601, 46, 46, 0},
};

// Between symbols a, the interval size, stays at 0x8000 or more; c is the interval's base, and ct
// counts the shifts until the next byte is due. Call finish once, after the last symbol, because
// it uses up c.
class encoder {
 public:
  // byte_out may add a carry to the byte before the current one, so the first call needs a byte to
  // look at; finish drops it.
  bytes out = {0};  // out[0] stands before the first byte
  uint32_t a = 0x8000, c = 0;
  int ct = 12;
  void encode(int d, uint8_t* cx) {
    int i = *cx & 0x7F, mps = *cx >> 7;
    uint32_t qe = QE[i].qe;
    a -= qe;
    if (d == mps) {
      if ((a & 0x8000) == 0) {
        // The larger part must go to the more probable symbol. In state 0, 0x8000 - 0x5601 leaves
        // 0x29FF, less than 0x5601, so the parts change places and a becomes 0x5601 with c
        // unchanged.
        if (a < qe) a = qe; else c += qe;
        *cx = uint8_t(mps << 7 | QE[i].nmps);
        renorm();
      } else {
        // While a stays at 0x8000 or more there is no renormalisation, and the context keeps its
        // state.
        c += qe;
      }
    } else {
      if (a < qe) c += qe; else a = qe;
      if (QE[i].sw) mps = 1 - mps;
      *cx = uint8_t(mps << 7 | QE[i].nlps);
      renorm();
    }
  }
  void integer(uint8_t* contexts, int value, bool oob = false) {
    uint32_t prev = 1;
    auto bit = [&](int d) {
      encode(d, contexts + prev);
      // prev collects the bits so far behind a leading 1. From 256 on it keeps the last eight with
      // bit 8 set, so it stays in 256 to 511 and contexts needs 512 entries: 300 followed by a 1
      // gives 345.
      prev = prev < 256 ? (prev << 1 | uint32_t(d)) : (((prev << 1 | uint32_t(d)) & 511) | 256);
    };
    // Widened first, because the smallest int has no positive counterpart.
    int64_t v = value < 0 ? -int64_t(value) : value;
    // Out-of-band is coded as minus zero, so oob has to come with value 0.
    bit(oob || value < 0 ? 1 : 0);
    static const int bits[6] = {2, 4, 6, 8, 12, 32};
    static const int64_t offsets[6] = {0, 4, 20, 84, 340, 4436};
    int p = 0;
    while (p < 5 && v >= offsets[p + 1]) p++;
    // One 1 bit for each class passed, then a 0, which the last class doesn't need. 20 is class 2:
    // 1, 1, 0 and six zero bits; 83 has the same prefix and 63 in its six bits.
    for (int k = 0; k < p; k++) bit(1);
    if (p < 5) bit(0);
    for (int k = bits[p] - 1; k >= 0; k--) bit(int(((v - offsets[p]) >> k) & 1));
  }
  bytes finish() {
    uint32_t temp = c + a;
    // Picks a value inside the final interval with as many low one bits as possible.
    c |= 0xFFFF;
    if (c >= temp) c -= 0x8000;
    c <<= ct;
    byte_out();
    c <<= ct;
    byte_out();
    if (out.back() != 0xFF) out.push_back(0xFF);
    out.push_back(0xAC);
    return bytes(out.begin() + 1, out.end());
  }

 private:
  void renorm() {
    do {
      a <<= 1;
      c <<= 1;
      // A byte leaves after the number of shifts that the previous byte_out set: 7 after a 0xFF,
      // otherwise 8.
      if (--ct == 0) byte_out();
    } while ((a & 0x8000) == 0);
  }
  void byte_out() {
    // push_back may move the buffer, so each branch is done with this reference before it appends.
    uint8_t& last = out.back();
    if (last == 0xFF) {
      // After a 0xFF only seven new bits go out, and the spare top bit takes a later carry.
      out.push_back(uint8_t(c >> 20));
      c &= 0xFFFFF;
      ct = 7;
    } else if (c < 0x8000000) {
      out.push_back(uint8_t(c >> 19));
      c &= 0x7FFFF;
      ct = 8;
    } else {
      last++;
      if (last == 0xFF) {
        // The carry is already added to the previous byte. It would land in the top bit of a
        // seven-bit byte, so it's cleared first; in the other branch the cast to uint8_t drops it.
        c &= 0x7FFFFFF;
        out.push_back(uint8_t(c >> 20));
        c &= 0xFFFFF;
        ct = 7;
      } else {
        out.push_back(uint8_t(c >> 19));
        c &= 0x7FFFF;
        ct = 8;
      }
    }
  }
};

TEST(Jbig2, IntegerDecoderReadsWhatTheEncoderWrote) {
  // The pairs 3 and 4, 19 and 20, 339 and 340, 4435 and 4436 lie on both sides of a class border.
  const int values[] = {0, 3, 4, 19, 20, -1, -83, 84, 339, 340, 4435, 4436, -70000, 5, 5, 5, 123456789};
  encoder e;
  uint8_t coding[512] = {};
  for (int v : values) e.integer(coding, v);
  e.integer(coding, 0, true);
  bytes coded = e.finish();

  jbig2 decoder;
  decoder.open_input(coded.data(), int(coded.size()));
  ASSERT_EQ(decoder.rv_arith_init(0), 0);
  uint8_t contexts[512] = {};
  for (int v : values) {
    // A start value that isn't in the list shows up a decoder that returns 0 without storing a
    // result.
    int value = -12345;
    ASSERT_EQ(decoder.read_value_arith_all(contexts, &value), 0) << v;
    EXPECT_EQ(value, v);
  }
  int value = -12345;
  EXPECT_EQ(decoder.read_value_arith_all(contexts, &value), 1);  // out-of-band
  EXPECT_EQ(value, 0);
}

TEST(Jbig2, ContextStatePastTheTableIsRefused) {
  jbig2 decoder;
  bytes coded = {0x12, 0x34, 0xFF, 0xAC};
  decoder.open_input(coded.data(), int(coded.size()));
  decoder.rv_arith_init(0);
  // One past the last row of the state table, with the top bit clear.
  uint8_t context = 47;
  EXPECT_EQ(decoder.rv_arith_decode(&context), ERROR_SYNTAX);
}

// Symbol dictionaries: the header is read, the tables chosen (a custom table
// from a referred code-table segment), the values read until the count.
TEST(Jbig2, SymbolDictionaries) {
  auto dictionary = [](uint16_t flags, uint32_t exported, uint32_t fresh, const bytes& coded) {
    bytes data = {uint8_t(flags >> 8), uint8_t(flags)};
    // Without the Huffman flag the header carries template bytes: eight for template 0, two for
    // the others. 0x0400 selects template 1.
    if (!(flags & 1)) data.insert(data.end(), ((flags >> 10) & 3) == 0 ? 8 : 2, 0);
    put32(&data, exported);
    put32(&data, fresh);
    data.insert(data.end(), coded.begin(), coded.end());
    return data;
  };
  // Arithmetic: one height class (delta 1), widths 5 and 6, then OOB.
  encoder e;
  // Heights and widths adapt separately but share one coded stream.
  uint8_t height[512] = {}, width[512] = {};
  e.integer(height, 1);
  e.integer(width, 5);
  e.integer(width, 6);
  e.integer(width, 0, true);
  bytes arithmetic = e.finish();
  // Huffman: height deltas by table D, widths by table B. One height class
  // (delta 1 = "0"), widths 0, 1 ("0", "10"), then OOB ("111111").
  bytes huffman = {0b00101111, 0b11000000};
  // Flag bits 2 and 3 choose the height table, bits 4 and 5 the width table. 0x0009 and 0x0021 put
  // the refused value 2 in one of them; 0x0031 puts 3 in the second, which takes the table of
  // referred segment 1.
  struct case_s {
    const char* what;
    bytes stream;
    int result;
  } cases[] = {
      {"huffman", join({page(8, 8, 0), segment(1, 0, dictionary(0x0001, 2, 2, huffman))}), 0},
      {"huffman, data ends first", join({page(8, 8, 0), segment(1, 0, dictionary(0x0001, 9, 9, huffman))}), 0},
      {"SDHUFFDH 2", join({page(8, 8, 0), segment(1, 0, dictionary(0x0009, 2, 2, huffman))}), ERROR_SYNTAX},
      {"SDHUFFDW 2", join({page(8, 8, 0), segment(1, 0, dictionary(0x0021, 2, 2, huffman))}), ERROR_SYNTAX},
      {"custom width table",
       join({page(8, 8, 0), segment(1, 53, small_code_table()), segment(2, 0, dictionary(0x0031, 1, 1, {0x00}), {1})}),
       0},
      {"header cut", join({page(8, 8, 0), segment(1, 0, {0x00, 0x01, 0, 0})}), ERROR_EOD},
      {"arithmetic", join({page(8, 8, 0), segment(1, 0, dictionary(0x0000, 2, 2, arithmetic))}),
       0},
      {"arithmetic, a huge count", join({page(8, 8, 0), segment(1, 0, dictionary(0x0400, 1, 0xFFFFFFFFu, {}))}), 0},
  };
  // Running out of coded data before the declared count is no error, while a cut header is.
  for (const case_s& c : cases) {
    decoder_s d;
    EXPECT_EQ(d.run(c.stream), c.result) << c.what;
  }
}

}  // namespace
