// The CFF-to-OpenType converter on a small CFF program drawn by fontTools
// (tests/data/cff): what it reads, the codes it gives, the font it writes
// (checked by fontTools and installed through the window layer, whose text
// then measures with the program's own advances), an embedded Type1C font
// of a PDF, and programs cut or spoiled at every place.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"
#include "FrameWork/Translate/pdf/pdf_cff_tables.h"
#include "FrameWork/Translate/pdf/pdf_to_pdf_image.h"
#include "FrameWork/Translate/pdf/tests/pdf_font_support.h"
#include "Platform/win/gdi.h"
#include "Platform/win/window.h"

namespace {

using namespace win;

std::string cff_test_program() {
  std::ifstream in(std::string(CADREL_TEST_DATA) + "/cff/cadrel_test.cff", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A block over bytes the test owns.
struct cff_block {
  explicit cff_block(const std::string& bytes) : data(bytes) {
    std::memset(&acd, 0, sizeof acd);
    acd.pointer = data.empty() ? nullptr : data.data();
    acd.used = static_cast<int32_t>(data.size());
  }
  std::string data;
  mem_acd_s acd;
};

std::string converted(const std::string& program, cff_to_otf* converter, int* result) {
  cff_block block(program);
  mem_object out;
  *result = converter->convert(&block.acd, &out);
  std::string font;
  if (*result >= 0) font.assign(static_cast<const char*>(out.acd.pointer), static_cast<size_t>(out.acd.used));
  if (out.is_allocated()) out.release();
  return font;
}

// The 391 standard strings: each whole and distinct, and each one-letter or
// digit name naming the character its table gives.
TEST(CffToOtf, EveryStandardStringIsWholeAndItsOwn) {
  EXPECT_STREQ(pdf_cff_standard_string(0), ".notdef");
  EXPECT_STREQ(pdf_cff_standard_string(1), "space");
  EXPECT_STREQ(pdf_cff_standard_string(34), "A");
  EXPECT_STREQ(pdf_cff_standard_string(390), "Semibold");
  EXPECT_EQ(pdf_cff_standard_string(-1), nullptr);
  EXPECT_EQ(pdf_cff_standard_string(391), nullptr);
  std::vector<std::string> seen;
  int letters = 0;
  for (int sid = 0; sid < 391; ++sid) {
    const char* name = pdf_cff_standard_string(sid);
    ASSERT_NE(name, nullptr) << sid;
    ASSERT_GT(std::strlen(name), 0u) << sid;
    for (const std::string& earlier : seen) ASSERT_NE(earlier, name) << sid;
    seen.emplace_back(name);
    if (std::strlen(name) == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
      EXPECT_EQ(pdf_cff_standard_characters[sid], static_cast<uint16_t>(name[0])) << sid;
      ++letters;
    }
  }
  EXPECT_EQ(letters, 52);
}

TEST(CffToOtf, ReadsNamesWidthsAndGivesCodes) {
  const std::string program = cff_test_program();
  ASSERT_FALSE(program.empty());
  cff_to_otf converter;
  int result = 0;
  const std::string font = converted(program, &converter, &result);
  ASSERT_EQ(result, 0);
  EXPECT_STREQ(converter.font_name, "ABCDEF+CadrelTest-Bold");
  EXPECT_EQ(font.substr(0, 4), "OTTO");
  EXPECT_TRUE(converter.metrics.bold);
  EXPECT_EQ(converter.metrics.italic_angle, -12);
  struct {
    const char* name;
    uint16_t width, code;
  } glyphs[] = {{".notdef", 500, 0},     {"space", 250, 0x20},     {"A", 600, 0x41},
                {"B", 700, 0x42},        {"ring.alt", 450, 0xE000}, {"uni20AC", 550, 0x20AC}};
  ASSERT_EQ(converter.glyph_count(), 6);
  for (int g = 0; g < 6; ++g) {
    const int id = converter.glyph_string_id(g);
    const char* name = id <= 390 ? converter.standard_string(id) : converter.own_string(id - 391);
    ASSERT_NE(name, nullptr) << g;
    EXPECT_STREQ(name, glyphs[g].name) << g;
    EXPECT_EQ(converter.glyph_widths[static_cast<size_t>(g)], glyphs[g].width) << glyphs[g].name;
    EXPECT_EQ(converter.glyph_code(g), glyphs[g].code) << glyphs[g].name;
  }
  // The CFF program itself travels unchanged.
  EXPECT_NE(font.find(program), std::string::npos);
}

TEST(CffToOtf, FontToolsReadsEveryTable) {
  if (std::system("/usr/bin/python3 -c 'import fontTools' 2>/dev/null") != 0) GTEST_SKIP() << "python3-fonttools is missing";
  cff_to_otf converter;
  int result = 0;
  const std::string font = converted(cff_test_program(), &converter, &result);
  ASSERT_EQ(result, 0);
  peer::scratch_folder folder;
  peer::write_file(folder.file("font.otf"), font);
  peer::write_file(folder.file("check.py"), R"(
import sys
from fontTools.ttLib import TTFont
from fontTools.ttLib.sfnt import calcChecksum
path = sys.argv[1]
data = open(path, 'rb').read()
font = TTFont(path)
reader = font.reader
for tag in sorted(reader.keys()):
    entry = reader.tables[tag]
    table = data[entry.offset:entry.offset + entry.length]
    if tag == 'head':
        table = table[:8] + b'\0\0\0\0' + table[12:]
    assert calcChecksum(table) == entry.checkSum, tag
    font[tag]  # decompiles
assert sum(int.from_bytes(data[i:i + 4].ljust(4, b'\0'), 'big') for i in range(0, len(data), 4)) & 0xFFFFFFFF == 0xB1B0AFBA
print(' '.join(sorted(reader.keys())))
print(font['maxp'].numGlyphs, font['head'].unitsPerEm, font['OS/2'].usWeightClass, font['post'].italicAngle)
print(sorted((hex(c), g) for c, g in font.getBestCmap().items()))
print([font['hmtx'][g][0] for g in font.getGlyphOrder()])
print(font['name'].getDebugName(1), font['name'].getDebugName(6))
font['CFF '].cff[0].CharStrings['A'].draw(__import__('fontTools.pens.boundsPen', fromlist=['x']).BoundsPen(None))
)");
  const std::string answer =
      peer::output("/usr/bin/python3 '" + folder.file("check.py") + "' '" + folder.file("font.otf") + "' 2>&1");
  EXPECT_EQ(answer,
            "CFF  OS/2 cmap head hhea hmtx maxp name post\n"
            "6 1000 700 -12.0\n"
            "[('0x20', 'space'), ('0x20ac', 'uni20AC'), ('0x41', 'A'), ('0x42', 'B'), ('0xe000', 'ring.alt')]\n"
            "[500, 250, 600, 700, 450, 550]\n"
            "ABCDEF+CadrelTest-Bold ABCDEF+CadrelTest-Bold\n");
}

// Installed through the window layer, the font is found by its name and its
// text measures with the program's advances: its own glyphs are used. The
// toolkit is loaded in a child process, so that the other tests of this
// program still run without it.
std::string cff_font_problems(std::string font, const char* font_name) {
  DWORD faces = 0;
  HANDLE added = AddFontMemResourceEx(font.data(), static_cast<DWORD>(font.size()), nullptr, &faces);
  if (added == nullptr) return "not installed: " + std::to_string(GetLastError());
  std::string problems;
  if (faces != 1) problems += "faces " + std::to_string(faces) + "; ";
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT face = CreateFontA(-1000, 0, 0, 0, 700, 1, 0, 0, 0, 0, 0, 0, 0, font_name);
  HGDIOBJ old = SelectObject(dc, face);
  char name[64] = {};
  GetTextFaceA(dc, sizeof name, name);
  if (std::strcmp(name, font_name) != 0) problems += std::string("face ") + name + "; ";
  struct {
    const char* text;
    int width;
  } runs[] = {{"A", 600}, {"B", 700}, {"AB", 1300}, {" ", 250}, {"\x80", 550}};
  for (const auto& k : runs) {
    SIZE size{};
    GetTextExtentPoint32A(dc, k.text, static_cast<int>(std::strlen(k.text)), &size);
    if (std::abs(size.cx - k.width) > 2) problems += std::string(k.text) + " " + std::to_string(size.cx) + "; ";
  }
  SelectObject(dc, old);
  DeleteObject(face);
  DeleteDC(dc);
  RemoveFontMemResourceEx(added);
  return problems;
}

TEST(CffToOtf, TheWindowLayerDrawsWithTheFontsOwnGlyphs) {
  cff_to_otf converter;
  int result = 0;
  const std::string font = converted(cff_test_program(), &converter, &result);
  ASSERT_EQ(result, 0);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string problems = cff_font_problems(font, converter.font_name);
        std::fprintf(stderr, "problems: %s.\n", problems.c_str());
        std::_Exit(problems.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "problems: \\.");
}

TEST(CffToOtf, AnEmbeddedType1CFontIsInstalledAsOpenType) {
  static std::string installed;
  auto* saved = pdf_font_add_resource;
  pdf_font_add_resource = [](const mem_acd_s* font, HWND) {
    installed.assign(static_cast<const char*>(font->pointer), static_cast<size_t>(font->used));
    return 1;
  };
  document_run f("", "<< /Font << /F1 5 0 R >> >>",
                 {"<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+CadrelTest-Bold /FontDescriptor 6 0 R >>",
                  "<< /Type /FontDescriptor /Flags 32 /FontFile3 7 0 R >>",
                  stream_object("/Subtype /Type1C", cff_test_program())});
  mem_object table;
  f.r->fonts_table = &table;
  ASSERT_EQ(f.r->load_fonts_on_page(0), 0);
  ASSERT_EQ(f.r->font_record_count(), 1);
  EXPECT_EQ(f.r->load_embedded_font(0, nullptr), 0);
  EXPECT_EQ(installed.substr(0, 4), "OTTO");
  EXPECT_STREQ(f.r->font_record(0)->embedded_name, "ABCDEF+CadrelTest-Bold");
  f.r->fonts_table = nullptr;
  if (table.is_allocated()) table.release();
  pdf_font_add_resource = saved;
}

// Every prefix of the program and every byte set to 0xFF: an error or a
// font, never a crash, a hang or a read past the program.
TEST(CffToOtf, CutAndSpoiledProgramsFailCleanly) {
  const std::string program = cff_test_program();
  int fonts = 0;
  for (size_t length = 0; length < program.size(); ++length) {
    cff_to_otf converter;
    int result = 0;
    converted(program.substr(0, length), &converter, &result);
    if (result >= 0) ++fonts;
  }
  EXPECT_LT(fonts, static_cast<int>(program.size()));
  for (size_t at = 0; at < program.size(); ++at) {
    for (const char value : {'\xFF', '\x00', '\x1C'}) {
      std::string spoiled = program;
      spoiled[at] = value;
      cff_to_otf converter;
      int result = 0;
      converted(spoiled, &converter, &result);
    }
  }
  cff_to_otf converter;
  int result = 0;
  converted("CFFDATA", &converter, &result);
  EXPECT_LT(result, 0);
  EXPECT_EQ(converter.convert(nullptr, nullptr), ERROR_PARAMETER);
}

std::string cff_index_of(const std::vector<std::string>& items) {
  std::string out;
  out += static_cast<char>(items.size() >> 8);
  out += static_cast<char>(items.size() & 0xFF);
  if (items.empty()) return out;
  out += '\x01';
  int offset = 1;
  out += static_cast<char>(offset);
  for (const std::string& item : items) out += static_cast<char>(offset += static_cast<int>(item.size()));
  for (const std::string& item : items) out += item;
  return out;
}

// A DICT operand of four bytes, so that offsets can be filled in later.
std::string cff_long(uint32_t value) {
  std::string out("\x1D", 1);
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
  return out;
}

// A CID-keyed program of four glyphs (CIDs 0 to 3 by a format 2 charset)
// and two font dictionaries chosen by a format 3 FDSelect: glyphs 0 and 1
// take the first one's default width 500, glyph 3 the second one's 700, and
// glyph 2 says its own width 50 over a nominal width of 0.
TEST(CffToOtf, ACidKeyedProgramTakesItsWidthsFromItsFontDictionaries) {
  const std::string header("\x01\x00\x04\x01", 4), names = cff_index_of({"CidTest"});
  const std::string strings = cff_index_of({}), globals = cff_index_of({});
  const std::string charset("\x02\x00\x01\x00\x02", 5);
  const std::string fd_select("\x03\x00\x02\x00\x00\x00\x00\x02\x01\x00\x04", 11);
  const std::string private_0("\xF8\x88\x14", 3), private_1("\xF9\x50\x14", 3);  // defaultWidthX 500, 700
  const std::string charstrings = cff_index_of({"\x0E", "\x0E", "\xBD\x0E", "\x0E"});
  // The top dictionary's size does not depend on the offsets it holds.
  auto top_dict = [&](uint32_t at_charset, uint32_t at_charstrings, uint32_t at_fd_array, uint32_t at_fd_select) {
    return std::string("\x8B\x8B\x8B\x0C\x1E", 5) + cff_long(at_charset) + "\x0F" + cff_long(at_charstrings) + "\x11" +
           cff_long(at_fd_array) + "\x0C\x24" + cff_long(at_fd_select) + "\x0C\x25";
  };
  const size_t top_size = cff_index_of({top_dict(0, 0, 0, 0)}).size();
  const uint32_t at_charset = static_cast<uint32_t>(header.size() + names.size() + top_size + strings.size() + globals.size());
  const uint32_t at_fd_select = at_charset + static_cast<uint32_t>(charset.size());
  const uint32_t at_private_0 = at_fd_select + static_cast<uint32_t>(fd_select.size());
  const uint32_t at_private_1 = at_private_0 + 3, at_fd_array = at_private_1 + 3;
  const std::string fd_array = cff_index_of({"\x8E" + cff_long(at_private_0) + "\x12", "\x8E" + cff_long(at_private_1) + "\x12"});
  const uint32_t at_charstrings = at_fd_array + static_cast<uint32_t>(fd_array.size());
  const std::string program = header + names + cff_index_of({top_dict(at_charset, at_charstrings, at_fd_array, at_fd_select)}) +
                              strings + globals + charset + fd_select + private_0 + private_1 + fd_array + charstrings;
  cff_to_otf converter;
  int result = 0;
  const std::string font = converted(program, &converter, &result);
  ASSERT_EQ(result, 0);
  EXPECT_TRUE(converter.metrics.cid_keyed);
  EXPECT_STREQ(converter.font_name, "CidTest");
  ASSERT_EQ(converter.glyph_count(), 4);
  EXPECT_EQ(converter.glyph_widths, (std::vector<uint16_t>{500, 500, 50, 700}));
  EXPECT_EQ(converter.glyph_sids, (std::vector<uint16_t>{0, 1, 2, 3}));
  EXPECT_EQ(converter.glyph_codes, (std::vector<uint16_t>{0, 0xE000, 0xE001, 0xE002})) << "CIDs name no character";
  EXPECT_EQ(font.substr(0, 4), "OTTO");
}

// A program whose glyphs call a global subroutine that calls itself forty
// times: the width search ends, at the depth and stack limits of the
// charstring format or at its own budget.
TEST(CffToOtf, NestedSubroutinesCannotHangTheWidthSearch) {
  std::string cff("\x01\x00\x04\x01", 4);
  const auto index = cff_index_of;
  std::string subr;
  for (int i = 0; i < 40; ++i) subr += "\x20\x1D";  // -107 (subroutine 0 after the bias), callgsubr
  subr += '\x0B';
  const std::string names = index({"X"}), strings = index({}), globals = index({subr});
  const size_t top_size = 2 + 1 + 2 + 6;
  const size_t charstrings = 4 + names.size() + top_size + strings.size() + globals.size();
  const std::string top = cff_long(static_cast<uint32_t>(charstrings)) + "\x11";
  cff += names + index({top}) + strings + globals + index({"\x20\x1D\x0E", "\x20\x1D\x0E", "\x20\x1D\x0E"});
  cff_to_otf converter;
  int result = 0;
  const std::string font = converted(cff, &converter, &result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(converter.glyph_count(), 3);
  EXPECT_EQ(font.substr(0, 4), "OTTO");
}

}  // namespace
