// The stream filters: each decoder on the examples and edges of its
// format, the predictors, chains through a stream's dictionary, LZW
// against a small encoder and qpdf, and DCT against djpeg.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/zlib_wrapper.h"
#include "FrameWork/Translate/pdf/pdf_filter_output.h"
#include "FrameWork/Translate/pdf/tests/pdf_test_support.h"

namespace {

// A store holding one stream (index 1) and, when given, a parameters
// dictionary behind it; filters run with them.
struct filter_bench : pdf_fragment {
  explicit filter_bench(const std::string& parameters = "")
      : pdf_fragment("1 0 obj << >> stream\nX\nendstream endobj " + parameters) {
    parse_all();
    // The parameters come right behind the stream, so they sit at index 2 even when a case passes
    // an array instead of a dictionary. Without parameters the index stays -1.
    if (!parameters.empty()) parameters_index = 2;
  }
  // Writes output only when the result is not negative. After a failure the caller's string still
  // holds what an earlier run put there, so failing cases check the result, not the text.
  int run(const char* filter, const std::string& input, std::string* output) {
    mem_object out;
    const int result =
        store.process_filtered_data(filter, parameters_index, input.data(), int(input.size()), &out, 1);
    if (result >= 0) output->assign(static_cast<const char*>(out.acd.pointer), size_t(out.acd.used));
    return result;
  }
  // For input that must decode with result 0. A failure is recorded without ending the test and
  // gives an empty string, so cases that expect empty output still prove that the filter
  // succeeded.
  std::string decode(const char* filter, const std::string& input) {
    std::string out;
    EXPECT_EQ(run(filter, input, &out), 0) << filter;
    return out;
  }
  // Filters report through the flags of stream 1, and these stay set on the store. Tests that
  // check flags or message counts therefore take a fresh bench for each input.
  uint8_t stream_flags() { return view(store, 1).flags; }
  int parameters_index = -1;
};

std::string flate(const std::string& data) {
  std::string out(size_t(zlib::compress_bound(int(data.size()))), '\0');
  int size = int(out.size());
  // size goes in as the room available and comes back as the bytes written, which the resize then
  // uses.
  zlib::compress(out.data(), &size, data.data(), int(data.size()), 6);
  out.resize(size_t(size));
  return out;
}

// The fixed seed repeats the same bytes on every run. A small range makes repeats common: range 4
// gives only the values 0 to 3, so LZW finds long matches, while 256 gives it few.
std::string random_bytes(size_t count, unsigned seed, int range = 256) {
  std::mt19937 generator(seed);
  std::string out(count, '\0');
  for (auto& c : out) c = char(generator() % unsigned(range));
  return out;
}

// LZW as PDF writes it: codes most significant bit first, clear code at the
// start, the width growing one code early with EarlyChange 1.
std::string lzw_encode(const std::string& data, int early) {
  std::string out;
  uint32_t accumulator = 0;
  int bits = 0, width = 9, next = 258;
  auto put = [&](int code) {
    // Only the low bits of the accumulator, as many as bits counts, are still waiting; older ones
    // may shift out at the top. At most 7 wait before a code of up to 12 arrives, so 32 bits are
    // enough. The clear code 256 at width 9 writes 0x80 and leaves one 0 bit.
    accumulator = (accumulator << width) | uint32_t(code);
    bits += width;
    while (bits >= 8) {
      out += char((accumulator >> (bits - 8)) & 0xFF);
      bits -= 8;
    }
  };
  std::map<std::string, int> table;
  auto reset = [&] {
    table.clear();
    for (int n = 0; n < 256; n++) table[std::string(1, char(n))] = n;
    // 256 and 257 are the clear and end codes, so new strings are numbered from 258.
    next = 258;
  };
  reset();
  put(256);
  std::string current;
  for (char c : data) {
    const std::string extended = current + c;
    // current is empty or in the table at every step. The table holds all single bytes, so the
    // first byte always matches and the lookups below never insert a missing string as code 0.
    if (table.count(extended)) {
      current = extended;
      continue;
    }
    put(table[current]);
    table[extended] = next++;
    // With early 1 the width becomes 10 once entry 511 is in the table (next is 512); with early 0
    // it waits for entry 512 (next is 513). The same rule leads to 11 and 12, where it stops.
    if (next + early > (1 << width) && width < 12) width++;
    if (next >= 4094) {
      // The clear code must go out before the width drops to 9, because the reader still expects
      // the old width when it meets it. Clearing at 4094 keeps every code within 12 bits.
      put(256);
      reset();
      width = 9;
    }
    current = std::string(1, c);
  }
  // Empty data skips this, leaving only the clear and end codes: 18 bits, written as 80 40 40 with
  // the last byte filled up with zeros.
  if (!current.empty()) put(table[current]);
  put(257);
  if (bits > 0) out += char((accumulator << (8 - bits)) & 0xFF);
  return out;
}

}  // namespace

TEST(PdfFilters, NamesAndAbbreviations) {
  filter_bench f;
  EXPECT_EQ(f.decode("AHx", "41>"), "A");
  EXPECT_EQ(f.decode("ASCIIHexDecode", "41>"), "A");
  // "5l" holds the base-85 digits 20 and 75, the first two of 0x41000000; two digits stand for one
  // byte.
  EXPECT_EQ(f.decode("A85", "5l~>"), "A");
  // The literal is split so that the A is not read as part of the hex escape, and the length 3
  // keeps the leading zero byte. Length byte 0 copies one byte and 0x80 ends the data.
  EXPECT_EQ(f.decode("RL", std::string("\x00" "A\x80", 3)), "A");
  std::string out;
  // "ahx" shows that names are matched with their case.
  for (const char* unknown : {"ahx", "JBIG2Decode", "Unknown", ""}) {
    filter_bench g;
    EXPECT_EQ(g.run(unknown, "41", &out), ERROR_FUNCTION_NOT_SUPPORTED) << unknown;
    EXPECT_EQ(g.stream_flags() & PDF_OF_FILTER_FAILED, PDF_OF_FILTER_FAILED) << unknown;
    EXPECT_EQ(g.count_messages(6013), 1) << unknown;
  }
  filter_bench jpx;
  EXPECT_EQ(jpx.run("JPXDecode", "x", &out), ERROR_FUNCTION_NOT_SUPPORTED);
  // An exact comparison: the stream is marked as JPX although it is refused, and no other flag may
  // be set.
  EXPECT_EQ(jpx.stream_flags(), PDF_OF_JPX | PDF_OF_FILTER_FAILED);
}

TEST(PdfFilters, HexAscii85AndRunLength) {
  // An odd last hex digit is filled with 0, so "4" gives 0x40. In ASCII85 both "z" and "!!!!!" are
  // four zero bytes, and a lone last digit gives nothing. In run lengths 0xFE repeats the next
  // byte 257 - 254 = 3 times, while 0x05 asks for six bytes and keeps the two there are.
  struct {
    const char* filter;
    std::string input, output;
  } cases[] = {
      {"AHx", "41 4>", "\x41\x40"},
      {"AHx", "zz", ""},
      {"AHx", "4a4B", "JK"},
      {"AHx", "41>42", "A"},
      {"AHx", "", ""},
      {"A85", "z!!!!!~>", std::string(8, '\0')},
      {"A85", "9jqo^~>", "Man "},
      {"A85", "9jqo~>", "Man"},
      {"A85", "9 j\nq o ^", "Man "},
      {"A85", "9~>", ""},
      {"A85", "", ""},
      {"RL", std::string("\x02" "abc\xFE" "x\x80", 7), "abcxxx"},
      {"RL", std::string("\x05" "ab", 3), "ab"},
      {"RL", std::string("\xFE", 1), ""},
      {"RL", std::string("\x80" "\x00" "a", 3), ""},
  };
  for (const auto& c : cases) {
    filter_bench f;
    EXPECT_EQ(f.decode(c.filter, c.input), c.output) << c.filter << " " << c.input;
  }
}

TEST(PdfFilters, Flate) {
  const std::string text = random_bytes(100000, 7, 16);
  const std::string packed = flate(text);
  filter_bench f;
  EXPECT_EQ(f.decode("FlateDecode", packed), text);
  // Cut short: what was inflated stands.
  std::string out;
  filter_bench cut;
  ASSERT_EQ(cut.run("Fl", packed.substr(0, packed.size() / 2), &out), 0);
  EXPECT_GT(out.size(), 0u);
  // How much comes out of half the input is left open; whatever does must equal the start of the
  // text.
  EXPECT_EQ(text.compare(0, out.size(), out), 0);
  // Empty input, and damaged data: reported without the failed flag.
  filter_bench empty;
  EXPECT_EQ(empty.run("Fl", "", &out), ERROR_EOD);
  filter_bench damaged;
  // The first byte, 'n' (0x6E), names compression method 14 where zlib uses 8, so the header
  // itself is refused.
  EXPECT_EQ(damaged.run("Fl", "not zlib data", &out), ERROR_SYNTAX);
  EXPECT_EQ(damaged.count_messages(6013), 1);
  EXPECT_EQ(damaged.stream_flags() & PDF_OF_FILTER_FAILED, 0);
}

TEST(PdfFilters, OutputLimit) {
  mem_object out;
  ASSERT_EQ(pdf_output::start(&out, "T", 16), 0);
  // int64_t(1) makes the sum 64 bits wide. The refused request must leave the block usable, as the
  // next call grows it from its small start to 1 MiB.
  EXPECT_EQ(pdf_output::reserve(&out, PDF_MAX_DECODED_BYTES + int64_t(1)), ERROR_OVERFLOW);
  EXPECT_EQ(pdf_output::reserve(&out, 1 << 20), 0);
  EXPECT_GE(out.acd.allocated, 1 << 20);
}

TEST(PdfFilters, Predictors) {
  // Two rows of Up over five columns.
  filter_bench up("<< /Predictor 12 /Columns 5 >>");
  const std::string rows = std::string("\x02\x01\x02\x03\x04\x05\x02\x01\x01\x01\x01\xFF", 12);
  // The row above the first counts as zeros, so row one stands as it is. Row two adds to it byte
  // by byte modulo 256: 5 + 0xFF gives 4.
  EXPECT_EQ(up.decode("Fl", flate(rows)), std::string("\x01\x02\x03\x04\x05\x02\x03\x04\x05\x04", 10));

  filter_bench wide("<< /Predictor 15 /Colors 3 /Columns 100 >>");
  std::string many;
  // Each row is a type byte and 3 * 100 sample bytes, so 30100 bytes go in and 30000 come out.
  for (int r = 0; r < 100; r++) many += char(0) + std::string(300, char(r));
  EXPECT_EQ(wide.decode("Fl", flate(many)).size(), 30000u);

  // The type byte of each row decides, not the Predictor number: the case with 13 opens with a
  // type 0 row. Its Average row gives 2 + (0 + 4) / 2 = 4, then 2 + (4 + 8) / 2 = 8. The Paeth row
  // gives 1 + 4 = 5, then 1 + 8 = 9, as the byte above is nearest to 5 + 8 - 4.
  struct {
    const char* parameters;
    std::string rows, output;
  } cases[] = {
      // Sub, Average and Paeth with three bytes a pixel.
      {"<< /Predictor 11 /Colors 3 /Columns 2 >>", std::string("\x01\x01\x02\x03\x01\x01\x01", 7),
       std::string("\x01\x02\x03\x02\x03\x04", 6)},
      {"<< /Predictor 13 /Columns 2 >>", std::string("\x00\x04\x08\x03\x02\x02", 6),
       std::string("\x04\x08\x04\x08", 4)},
      {"<< /Predictor 14 /Columns 2 >>", std::string("\x00\x04\x08\x04\x01\x01", 6),
       std::string("\x04\x08\x05\x09", 4)},
      // Below 8 bits a component the byte distance is 1.
      {"<< /Predictor 11 /BitsPerComponent 1 /Columns 16 >>", std::string("\x01\x01\x01", 3),
       std::string("\x01\x02", 2)},
      // A trailing partial row is dropped; an unknown row type stays.
      {"<< /Predictor 10 /Columns 2 >>", std::string("\x07\x01\x02\x00\x05", 5), std::string("\x01\x02", 2)},
      {"<< /Predictor 1 /Columns 2 >>", "abc", "abc"},
      {"<< /Columns 2 >>", "abc", "abc"},
  };
  for (const auto& c : cases) {
    filter_bench f(c.parameters);
    EXPECT_EQ(f.decode("Fl", flate(c.rows)), c.output) << c.parameters;
  }
  struct {
    const char* parameters;
  } refused[] = {{"<< /Predictor 2 >>"}, {"[ /Predictor 12 ]"}, {"<< /Predictor 12 /Colors 0 >>"},
                 {"<< /Predictor 12 /Columns -5 >>"}, {"<< /Predictor 12 /BitsPerComponent 99 >>"}};
  for (const auto& c : refused) {
    filter_bench f(c.parameters);
    std::string out;
    // The data inflates without trouble, so the refusal can only come from the parameters.
    EXPECT_EQ(f.run("Fl", flate("abc"), &out), ERROR_FUNCTION_NOT_SUPPORTED) << c.parameters;
    EXPECT_EQ(f.stream_flags() & PDF_OF_FILTER_FAILED, PDF_OF_FILTER_FAILED) << c.parameters;
  }
  // Huge Columns stay within the block: no row fits.
  filter_bench huge("<< /Predictor 12 /Columns 2147483647 /Colors 256 /BitsPerComponent 32 >>");
  // A row would take about 2^41 bytes, far past 32 bits. Six bytes hold no whole row, so the
  // result is empty but still a success.
  EXPECT_EQ(huge.decode("Fl", flate("abcdef")), "");
}

TEST(PdfFilters, LzwAgainstAnEncoderAndQpdf) {
  const std::string texts[] = {"", "a", "TOBEORNOTTOBEORTOBEORNOT", random_bytes(20000, 3, 4),
                               random_bytes(70000, 5, 256)};
  for (int early : {0, 1}) {
    for (const auto& text : texts) {
      // Early change is the default, so the run with early 1 passes no parameters at all.
      filter_bench f(early == 0 ? "<< /EarlyChange 0 >>" : "");
      EXPECT_EQ(f.decode("LZWDecode", lzw_encode(text, early)), text) << early << " " << text.size();
    }
  }
  // The example of the PDF reference's LZW section.
  filter_bench example;
  // Eight 9-bit codes: 256, 45, 258, 258, 65, 259, 66, 257. The first 258 arrives before its entry
  // is complete and must be read as the previous string plus its own first byte, "--".
  EXPECT_EQ(example.decode("LZW", std::string("\x80\x0B\x60\x50\x22\x0C\x0C\x85\x01", 9)), "-----A---B");
  if (std::system("qpdf --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "qpdf is not installed";
  for (int early : {0, 1}) {
    const std::string text = random_bytes(30000, 11 + unsigned(early), 8);
    const std::string packed = lzw_encode(text, early);
    const std::string parms = early == 0 ? " /DecodeParms << /EarlyChange 0 >>" : "";
    const std::string file = build_pdf(
        {"<< /Type /Catalog >>", "<< /Length " + std::to_string(packed.size()) + " /Filter /LZWDecode" + parms +
                                     " >>\nstream\n" + packed + "\nendstream"},
        "/Root 1 0 R");
    const std::string path = scratch_path("lzw" + std::to_string(early) + ".pdf");
    write_file(path, file);
    const std::string peer = peer::output("qpdf --show-object=2 --filtered-stream-data " + path + " 2>/dev/null");
    pdf_fixture f(file);
    ASSERT_EQ(f.load(), 0);
    EXPECT_EQ(f.decoded(f.find(2)), peer) << early;
    // Comparing qpdf with the original text checks the encoder too; a mistake shared by encoder
    // and decoder would pass the round trips above.
    EXPECT_EQ(peer, text) << early;
  }
}

TEST(PdfFilters, LzwRefusesCodesNotYetDefined) {
  filter_bench f;
  std::string out;
  // 9-bit codes: clear, then 300 (not defined yet).
  EXPECT_EQ(f.run("LZW", std::string("\x80\x4B\x00", 3), &out), ERROR_SYNTAX);
  EXPECT_EQ(f.stream_flags() & PDF_OF_FILTER_FAILED, 0);
  EXPECT_EQ(f.count_messages(6013), 0);
}

TEST(PdfFilters, DctAgainstDjpeg) {
  if (std::system("cjpeg -version > /dev/null 2>&1") != 0 && std::system("which cjpeg > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "cjpeg is not installed";
  // A grey and a colour picture with some structure.
  std::string gray = "P5\n64 48\n255\n", colour = "P6\n64 48\n255\n";
  for (int y = 0; y < 48; y++)
    for (int x = 0; x < 64; x++) {
      // This sum reaches 252 + 94 = 346, so it wraps; the colour samples below stay within a byte.
      gray += char((x * 4 + y * 2) & 0xFF);
      colour += char(x * 4);
      colour += char(y * 5);
      colour += char((x ^ y) * 3);
    }
  write_file(scratch_path("gray.pgm"), gray);
  write_file(scratch_path("colour.ppm"), colour);
  struct {
    const char* name;
    const char* source;
    const char* options;
  } cases[] = {{"gray", "gray.pgm", ""}, {"rgb", "colour.ppm", ""}, {"progressive", "colour.ppm", "-progressive"}};
  for (const auto& c : cases) {
    const std::string jpeg = scratch_path(std::string(c.name) + ".jpg");
    std::system(("cjpeg " + std::string(c.options) + " " + scratch_path(c.source) + " > " + jpeg).c_str());
    const std::string bytes = read_file(jpeg);
    ASSERT_FALSE(bytes.empty()) << c.name;
    std::string pnm = peer::output("djpeg -pnm " + jpeg);
    // The samples after the three header lines.
    size_t at = 0;
    for (int line = 0; line < 3; line++) at = pnm.find('\n', at) + 1;
    filter_bench f;
    // The samples must equal djpeg's exactly, with no allowance for rounding.
    EXPECT_EQ(f.decode("DCTDecode", bytes), pnm.substr(at)) << c.name;
    EXPECT_EQ(f.stream_flags() & PDF_OF_DCT, PDF_OF_DCT) << c.name;
  }
  filter_bench broken;
  std::string out;
  EXPECT_LT(broken.run("DCT", "not a jpeg", &out), 0);
  // The DCT mark is set even when decoding fails.
  EXPECT_EQ(broken.stream_flags(), PDF_OF_DCT | PDF_OF_FILTER_FAILED);
}

TEST(PdfFilters, ChainsThroughTheStreamDictionary) {
  // Flate then ASCII85, in the order listed.
  const std::string a85 = "9jqo^~>";
  // Flate is the outer layer: undoing it gives the ASCII85 text, and undoing that gives "Man ".
  // One filter therefore yields the text itself, and an empty chain the packed bytes.
  const std::string packed = flate(a85);
  auto stream = [&](const std::string& dictionary) {
    return build_pdf({"<< /Type /Catalog >>", "<< /Length " + std::to_string(packed.size()) + " " + dictionary +
                                                  " >>\nstream\n" + packed + "\nendstream",
                      std::to_string(packed.size())},
                     "/Root 1 0 R");
  };
  struct {
    const char* name;
    std::string dictionary;
    int result;
    std::string output;
  } cases[] = {
      {"chain", "/Filter [/FlateDecode /ASCII85Decode]", 0, "Man "},
      {"chain with null parameters", "/Filter [/Fl /A85] /DecodeParms [null null]", 0, "Man "},
      {"parameters of another length", "/Filter [/Fl /A85] /DecodeParms [null]", ERROR_FUNCTION_NOT_SUPPORTED, ""},
      {"one filter", "/Filter /FlateDecode", 0, a85},
      {"empty chain", "/Filter []", 0, packed},
      {"filter of another kind", "/Filter 5", 0, ""},
      {"external file", "/F (x.dat)", ERROR_FUNCTION_NOT_SUPPORTED, ""},
  };
  for (const auto& c : cases) {
    pdf_fixture f(stream(c.dictionary));
    ASSERT_EQ(f.load(), 0) << c.name;
    int result = 0;
    EXPECT_EQ(f.decoded(f.find(2), &result), c.output) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
    // Only refused chains must log, and just once. A Filter of the wrong kind counts as success
    // with empty output.
    if (c.result == ERROR_FUNCTION_NOT_SUPPORTED) {
      EXPECT_EQ(f.count_messages(6013), 1) << c.name;
    }
  }
}
