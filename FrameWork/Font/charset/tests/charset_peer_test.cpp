// The built-in sets against the peers they were authored from: iconv for
// the 8-bit code pages, Perl Encode for the Symbol font, and the generator
// the npm package dingbat-to-unicode for Webdings and Wingdings 1 to 3, and
// the generator itself for the committed set texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Font/charset/charset.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"

namespace {

std::string scratch(const char* name) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder ? folder : "/tmp") + "/" + name;
}

// The code points of UTF-8 lines, -1 for an empty line.
std::vector<long> decode_lines(const std::string& text) {
  std::vector<long> codes;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) {
      codes.push_back(-1);
      continue;
    }
    unsigned char c = static_cast<unsigned char>(line[0]);
    long code = c < 0x80 ? c : c < 0xE0 ? c & 0x1F : c < 0xF0 ? c & 0x0F : c & 0x07;
    for (size_t i = 1; i < line.size(); ++i) code = code * 64 + (static_cast<unsigned char>(line[i]) & 0x3F);
    codes.push_back(code);
  }
  return codes;
}

// Runs iconv over the bytes 0x80 to 0xFF, one to a line, and compares
// every byte's code point with the set: iconv's undefined bytes are class
// N in the set or missing from it.
void compare_with_iconv(const char* set_font, int character_set, const char* iconv_name, int last) {
  std::string input_name = scratch("charset_iconv_input.txt");
  {
    std::ofstream input(input_name, std::ios::binary);
    for (int byte = 0x80; byte <= last; ++byte) input << static_cast<char>(byte) << '\n';
  }
  std::string out = peer::output(std::string("iconv -c -f ") + iconv_name + " -t UTF-8 " + input_name + " 2>/dev/null");
  std::vector<long> codes = decode_lines(out);
  ASSERT_EQ(codes.size(), static_cast<size_t>(last - 0x80 + 1)) << "iconv gave no answer for " << iconv_name;
  charset translator;
  ASSERT_EQ(translator.set_font(set_font, character_set), 0);
  for (int byte = 0x80; byte <= last; ++byte) {
    SCOPED_TRACE(byte);
    uint16_t target = 0;
    char klass = 0;
    int found = translator.translate_char(static_cast<uint16_t>(byte), &target, nullptr, &klass, nullptr);
    long expected = codes[byte - 0x80];
    if (expected < 0) {
      EXPECT_TRUE(found < 0 || klass == 'N');
    } else {
      EXPECT_GE(found, 0);
      EXPECT_EQ(target, expected);
      EXPECT_EQ(klass, 'E');
    }
  }
}

TEST(CharsetPeers, EightBitSetsEqualIconv) {
  compare_with_iconv("ANSI_to_UNICODE", 0, "CP1252", 0x9F);
  compare_with_iconv("Mac_ASCII_to_UNICODE", 77, "MACINTOSH", 0xFF);
  compare_with_iconv("", 161, "CP1253", 0xFE);
}

TEST(CharsetPeers, SymbolSetEqualsPerlEncode) {
  std::string out = peer::output(
      "perl -MEncode -e 'for $b (0x20..0xFE) { printf(\"%d\\n\", "
      "ord(Encode::decode(\"symbol\", chr($b), Encode::FB_DEFAULT))) }' 2>/dev/null");
  std::istringstream lines(out);
  charset translator;
  ASSERT_EQ(translator.set_font("Symbol", 2), 0);
  int byte = 0x20, compared = 0;
  for (long code; lines >> code; ++byte) {
    if (code == 0xFFFD || (code == byte && byte >= 0x7F && byte < 0xA0)) continue;
    SCOPED_TRACE(byte);
    uint16_t target = 0;
    EXPECT_GE(translator.translate_char(static_cast<uint16_t>(byte), &target, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(target, code);
    ++compared;
  }
  if (byte == 0x20) GTEST_SKIP() << "perl with Encode is not installed";
  EXPECT_EQ(compared, translator.get_set_char_count());
}

// Lines "byte code" of one font of dingbat-to-unicode, empty without node
// or the package.
std::string dingbat_lines(const char* font) {
  return peer::output(std::string("node -e 'const d = require(require(\"path\").join(process.argv[1], "
                         "\"dingbat-to-unicode/dist/dingbats.js\")).default[process.argv[2]]; "
                         "for (const b in d) console.log(b, d[b]);' \"$(npm root -g 2>/dev/null)\" '") +
             font + "' 2>/dev/null");
}

// Every byte of the font's range: a code point of the mapping within 16
// bits is the target (plain arrows stand for the triangle-headed ones), one
// above is "?" and poorly translated, a byte the mapping lacks is not
// defined.
TEST(CharsetPeers, DingbatSetsEqualTheirUnicodeMappings) {
  struct font {
    const char* mapping;
    const char* set_font;
    int last;
  } fonts[] = {{"WEBDINGS", "Webdings", 0xFF},
               {"WINGDINGS", "Wingdings", 0xFF},
               {"WINGDINGS 2", "Wingdings 2", 0xF9},
               {"WINGDINGS 3", "Wingdings 3", 0xF0}};
  for (const font& f : fonts) {
    SCOPED_TRACE(f.set_font);
    std::istringstream lines(dingbat_lines(f.mapping));
    std::vector<long> codes(256, -1);
    int read = 0;
    for (long byte, code; lines >> byte >> code; ++read)
      if (byte >= 0 && byte < 256) codes[byte] = code;
    if (read == 0) GTEST_SKIP() << "node with dingbat-to-unicode is not installed";
    charset translator;
    ASSERT_EQ(translator.set_font(f.set_font, 2), 0);
    EXPECT_EQ(translator.get_set_char_count(), f.last - 0x20 + 1);
    for (int byte = 0x20; byte <= f.last; ++byte) {
      SCOPED_TRACE(byte);
      uint16_t target = 0;
      char klass = 0;
      ASSERT_GE(translator.translate_char(static_cast<uint16_t>(byte), &target, nullptr, &klass, nullptr), 0);
      long code = codes[byte];
      if (code < 0) {
        EXPECT_EQ(klass, 'N');
      } else if (code >= 0x2B60 && code <= 0x2B69) {
        EXPECT_EQ(target, code - 0x2B60 + 0x2190);
        EXPECT_EQ(klass, 'A');
      } else if (code > 0xFFFF) {
        EXPECT_EQ(target, '?');
        EXPECT_EQ(klass, 'P');
      } else {
        EXPECT_EQ(target, code);
        EXPECT_EQ(klass, 'E');
      }
    }
  }
}

TEST(CharsetPeers, CommittedSetsAreTheGeneratorsOutput) {
  if (peer::output("/usr/bin/python3 -c 'import unidecode' >/dev/null 2>&1; echo $?") != "0\n")
    GTEST_SKIP() << "python3-unidecode is not installed";
  if (dingbat_lines("SYMBOL").empty()) GTEST_SKIP() << "node with dingbat-to-unicode is not installed";
  std::string source = CHARSET_SOURCE_DIR;
  std::string generated = peer::output(source + "../../../tools/charset_sets/make_charset_sets.py");
  std::ifstream committed(source + "charset_sets.cpp", std::ios::binary);
  std::ostringstream text;
  text << committed.rdbuf();
  EXPECT_TRUE(generated == text.str()) << "rerun tools/charset_sets/make_charset_sets.py";
}

}  // namespace

namespace {

TEST(CharsetPeers, CommittedColourStringsAreTheGeneratorsOutput) {
  if (peer::output("/usr/bin/python3 -c 'import webcolors' >/dev/null 2>&1; echo $?") != "0\n")
    GTEST_SKIP() << "python3-webcolors is not installed";
  std::string source = CHARSET_SOURCE_DIR;
  std::string generated = peer::output(source + "../../../tools/charset_sets/make_color_strings.py");
  std::ifstream committed(source + "color_strings.cpp", std::ios::binary);
  std::ostringstream text;
  text << committed.rdbuf();
  EXPECT_TRUE(generated == text.str()) << "rerun tools/charset_sets/make_color_strings.py";
}

}  // namespace

namespace {

TEST(CharsetPeers, CommittedGdiSheetIsTheGeneratorsOutput) {
  if (peer::output("/usr/bin/python3 -c 'import fontTools' >/dev/null 2>&1; echo $?") != "0\n")
    GTEST_SKIP() << "python3-fonttools is not installed";
  if (dingbat_lines("SYMBOL").empty()) GTEST_SKIP() << "node with dingbat-to-unicode is not installed";
  std::string source = CHARSET_SOURCE_DIR;
  std::string generated = peer::output(source + "../../../tools/charset_sets/make_gdix_sheet.py");
  std::ifstream committed(source + "gdix_generic_sheet.cpp", std::ios::binary);
  std::ostringstream text;
  text << committed.rdbuf();
  EXPECT_TRUE(generated == text.str()) << "rerun tools/charset_sets/make_gdix_sheet.py";
}

}  // namespace
