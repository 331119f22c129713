// Encodings and character codes: the named tables' telling rows, Differences
// over a base encoding with glyph names of every form, the Encoding
// dictionary without /Type, the encoding cache, ToUnicode CMaps (ranges,
// arrays, two-character destinations, broken groups), Identity-H, CID-to-
// glyph maps, and the texts a page's text pieces carry.
#include <gtest/gtest.h>
#include <cstring>

#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/pdf/pdf_font_tables.h"
#include "FrameWork/Translate/pdf/tests/pdf_font_support.h"

namespace {

TEST(PdfEncodings, NamedTablesTellingRows) {
  struct row {
    const char* encoding;
    int code;
    int value;
  };
  const row rows[] = {
      {"StandardEncoding", 0x27, 0x92},   {"StandardEncoding", 0x60, 0x91},   {"StandardEncoding", 0xA4, 0x2044},
      {"StandardEncoding", 0xB7, 0x95},   {"StandardEncoding", 0xE8, 0x0141}, {"StandardEncoding", 0xEA, 0x8C},
      {"StandardEncoding", 0x41, 0x41},   {"StandardEncoding", 0x80, 0x80},   {"MacRomanEncoding", 0x80, 0xC4},
      {"MacRomanEncoding", 0xA5, 0x95},   {"MacRomanEncoding", 0xA6, 0xB6},   {"MacRomanEncoding", 0xCA, 0x20},
      {"MacRomanEncoding", 0xDB, 0xA4},   {"MacRomanEncoding", 0xAD, 0xAD},   {"MacRomanEncoding", 0xF0, 0xF0},
      {"PDFDocEncoding", 0x18, 0x02D8},   {"PDFDocEncoding", 0x8A, 0x2212},   {"PDFDocEncoding", 0xA0, 0x80},
      {"PDFDocEncoding", 0xE9, 0xE9},     {"WinAnsiEncoding", 0x80, 0x80},    {"WinAnsiEncoding", 0x27, 0x27},
      {"MacExpertEncoding", 0x27, 0x27},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(std::string(c.encoding) + " " + std::to_string(c.code));
    document_run run("", "<< >>", {std::string("/") + c.encoding});
    pdf_page_recorder* r = run.r;
    r->font_kind = PDF_FONT_TYPE1;
    r->font_file = -1;
    ASSERT_EQ(r->load_font_encoding(run.object(5)), 0);
    EXPECT_EQ(r->code_table_loaded, 1);
    EXPECT_EQ(r->code_table[c.code], c.value);
  }
  int differ = 0;
  for (int c = 0; c < 256; c++) differ += pdf_encoding_standard[c] != c;
  EXPECT_EQ(differ, 47);
}

TEST(PdfEncodings, GlyphNamesTellingEntries) {
  recorder_run run(page_pdf(""));
  const struct {
    const char* name;
    char16_t value;
  } rows[] = {{"space", 0x20},          {"hyphen", 0x2D},         {"macron", 0xAF},       {"fraction", 0x2044},
              {"periodcentered", 0xB7}, {"Delta", 0x394},         {"mu", 0xB5},           {"Scedilla", 0x15E},
              {"scedilla", 0x15F},      {"Tcommaaccent", 0x162},  {"tcommaaccent", 0x163}, {"commaaccent", 0xF6C3},
              {"quoteright", 0x2019},   {"quotesingle", 0x27},    {"quoteleft", 0x2018},  {"grave", 0x60},
              {"Euro", 0x20AC},         {"bullet", 0x2022}};
  for (const auto& row : rows) {
    char16_t value = 0;
    ASSERT_EQ(run.recorder->load_font_glyph_to_cc(row.name, &value), 0) << row.name;
    EXPECT_EQ(value, row.value) << row.name;
  }
  char16_t value = 0;
  EXPECT_EQ(run.recorder->load_font_glyph_to_cc("Space", &value), ERROR_EOD);
  EXPECT_EQ(run.recorder->load_font_glyph_to_cc(std::string(300, 'a').c_str(), &value), ERROR_EOD);
}

// The Glyph List's rows find their names by offset in one text: each name
// starts just after the one before it ends, and the names are in byte order
// for the binary search.
TEST(PdfEncodings, GlyphListNamesFollowOneAnother) {
  ASSERT_EQ(pdf_adobe_glyph_count, 4281);
  EXPECT_EQ(pdf_adobe_glyph_list[0].name_at, 0u);
  for (int k = 1; k < pdf_adobe_glyph_count; k++) {
    const char* before = pdf_adobe_glyph_names + pdf_adobe_glyph_list[k - 1].name_at;
    const char* name = pdf_adobe_glyph_names + pdf_adobe_glyph_list[k].name_at;
    ASSERT_EQ(name, before + std::strlen(before) + 1) << k;
    ASSERT_LT(std::strcmp(before, name), 0) << before << " " << name;
  }
  const struct {
    int row;
    const char* name;
    uint16_t value;
  } rows[] = {{0, "A", 0x0041}, {1, "AE", 0x00C6}, {4280, "zukatakana", 0x30BA}};
  for (const auto& row : rows) {
    EXPECT_STREQ(pdf_adobe_glyph_names + pdf_adobe_glyph_list[row.row].name_at, row.name);
    EXPECT_EQ(pdf_adobe_glyph_list[row.row].value, row.value) << row.name;
  }
  // Names only the Glyph List holds, first and last of the search, and one
  // past its end.
  recorder_run run(page_pdf(""));
  const struct {
    const char* name;
    char16_t value;
  } found[] = {{"AEacute", 0x01FC}, {"zukatakana", 0x30BA}, {"A", 0x41}};
  for (const auto& row : found) {
    char16_t value = 0;
    ASSERT_EQ(run.recorder->load_font_glyph_to_cc(row.name, &value), 0) << row.name;
    EXPECT_EQ(value, row.value) << row.name;
  }
  char16_t value = 0;
  EXPECT_EQ(run.recorder->load_font_glyph_to_cc("zzz", &value), ERROR_EOD);
  EXPECT_EQ(run.recorder->load_font_glyph_to_cc("0", &value), ERROR_EOD);
}

// The code table a simple font's Encoding gives.
struct encoded_font : document_run {
  explicit encoded_font(const std::string& encoding, const std::string& descriptor = "",
                        const std::vector<std::string>& more = {})
      : document_run("", "<< >>", objects(encoding, descriptor, more)) {
    r->state_flags = 0;
    r->font_object = object(5);
    load_result = r->load_font_information();
  }
  static std::vector<std::string> objects(const std::string& encoding, const std::string& descriptor,
                                          const std::vector<std::string>& more) {
    std::vector<std::string> all = {"<< /Type /Font /Subtype /TrueType /BaseFont /F /Encoding " + encoding + " " +
                                    descriptor + " >>"};
    all.insert(all.end(), more.begin(), more.end());
    return all;
  }
  int load_result = 0;
};

TEST(PdfEncodings, DifferencesOverABaseEncoding) {
  struct row {
    const char* encoding;
    int loaded;
    std::vector<std::pair<int, int>> codes;
  };
  const row rows[] = {
      {"<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [39 /quotesingle 128 /Euro /bullet] >>",
       1,
       {{0x27, 0x27}, {0x80, 0x20AC}, {0x81, 0x2022}, {0x82, 0x82}, {0x41, 0x41}}},
      // Without a base, StandardEncoding.
      {"<< /Type /Encoding /Differences [65 /B] >>", 1, {{65, 0x42}, {0x27, 0x92}}},
      // Names of every form; a name nothing resolves keeps the base value.
      {"<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [65 /uni0041 /u1234 /uniE000 /a.tab"
       " /one.TAB /u12345 /uni12345 /nosuchglyph /Delta /commaaccent] >>",
       1,
       {{65, 0x41}, {66, 0x1234}, {67, 67}, {68, 0x61}, {69, 0x31}, {70, 70}, {71, 71}, {72, 72}, {73, 0x0394},
        {74, 0xF6C3}}},
      // Before any code, names are skipped; codes outside 0..255 are not written.
      {"<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [/A 254 /A /B /C -5 /D] >>",
       1,
       {{254, 0x41}, {255, 0x42}, {0, 0}}},
      // Names after the largest code never count on into the table.
      {"<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [2147483647 /A /B /C 65 /D] >>",
       1,
       {{65, 0x44}, {66, 0x42}, {0, 0}}},
      // A base encoding that names no table: Differences are written and the
      // table is not marked loaded.
      {"<< /Type /Encoding /BaseEncoding /Nonsense /Differences [65 /B] >>", 0, {{65, 0x42}}},
      // Without /Type the dictionary gives no code table.
      {"<< /BaseEncoding /WinAnsiEncoding /Differences [39 /quotesingle] >>", 0, {}},
      {"<< /Type /Font /Differences [65 /B] >>", 0, {}},
      {"/NoSuchEncoding", 0, {}},
      {"42", 0, {}},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.encoding);
    encoded_font f(c.encoding);
    ASSERT_EQ(f.load_result, 0);
    EXPECT_EQ(f.r->code_table_loaded, c.loaded);
    for (const auto& code : c.codes) EXPECT_EQ(f.r->code_table[code.first], code.second) << "code " << code.first;
  }
}

TEST(PdfEncodings, TheCacheKeepsEachFontObjectsTable) {
  encoded_font f("<< /Type /Encoding /Differences [65 /B] >>");
  ASSERT_EQ(f.r->encoding_cache.acd.used, 1);
  // Spoil the Differences: a second load of the same object comes from the cache.
  f.r->code_table[65] = 0;
  f.r->state_flags = 0;
  ASSERT_EQ(f.r->load_font_information(), 0);
  EXPECT_EQ(f.r->code_table[65], 0x42);
  EXPECT_EQ(f.r->encoding_cache.acd.used, 1);
}

// A Type0 font whose ToUnicode stream is the CMap given.
struct cmap_font : document_run {
  explicit cmap_font(const std::string& cmap, const std::string& encoding = "/Identity-H",
                     const std::string& descendant = "<< /Type /Font /Subtype /CIDFontType2 >>",
                     const std::string& content = "")
      : document_run(content, "<< /Font << /F1 5 0 R >> >>",
                     {"<< /Type /Font /Subtype /Type0 /BaseFont /C /Encoding " + encoding +
                          " /ToUnicode 6 0 R /DescendantFonts [7 0 R] >>",
                      stream_object("", cmap), descendant, stream_object("", std::string("\x00\x05\x00\x07\x01\x02", 6))}) {
    if (content.empty()) {
      r->state_flags = 0;
      r->font_object = object(5);
      load_result = r->load_font_information();
    }
  }
  int load_result = 0;
};

TEST(PdfToUnicode, RangesCharactersAndBrokenGroups) {
  struct row {
    const char* cmap;
    std::vector<std::pair<int, int>> first;   // code, to_unicode
    std::vector<std::pair<int, int>> second;  // code, to_unicode_second
  };
  const row rows[] = {
      {"1 beginbfrange <0003> <0005> <0041> endbfrange", {{3, 'A'}, {4, 'B'}, {5, 'C'}, {6, 63}, {2, 63}}, {}},
      {"2 beginbfchar <0010> <00660066> <0011> <0042> endbfchar", {{0x10, 0x66}, {0x11, 0x42}}, {{0x10, 0x66}, {0x11, 0}}},
      {"1 beginbfrange <0001> <0003> [<0061> <0062>] endbfrange", {{1, 'a'}, {2, 'b'}, {3, 63}}, {}},
      // A range backwards writes nothing; a range to FFFF stops there.
      {"2 beginbfrange <0009> <0001> <0041> <FFF0> <FFFF> <1000> endbfrange", {{1, 63}, {0xFFF0, 0x1000}, {0xFFFF, 0x100F}}, {}},
      // A value past FFFF is a question mark.
      {"1 beginbfrange <0001> <0003> <FFFE> endbfrange", {{1, 0xFFFE}, {2, 0xFFFF}, {3, 63}}, {}},
      // Bad hex ends its group only.
      {"2 beginbfchar <0001> <0041> <zz01> <0042> endbfchar 1 beginbfchar <0002> <0043> endbfchar",
       {{1, 'A'}, {2, 'C'}},
       {}},
      {"1 beginbfrange <0001> <0002> /Name endbfrange 1 beginbfchar <0005> <0045> endbfchar", {{1, 63}, {5, 'E'}}, {}},
      // Codes of two hex digits are not read.
      {"1 beginbfchar <41> <0042> endbfchar", {{0x41, 63}, {0x4100, 63}}, {}},
      {"", {{0, 63}}, {}},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.cmap);
    cmap_font f(c.cmap);
    ASSERT_EQ(f.load_result, 0);
    EXPECT_TRUE(f.r->state_flags & PDF_FONT_TO_UNICODE);
    for (const auto& code : c.first) EXPECT_EQ(f.r->to_unicode[code.first], code.second) << "code " << code.first;
    for (const auto& code : c.second)
      EXPECT_EQ(f.r->to_unicode_second[code.first], code.second) << "code " << code.first;
  }
}

TEST(PdfToUnicode, TextThroughToUnicodeIdentityAndGlyphMaps) {
  // ToUnicode with two-byte codes: a second character follows its first.
  cmap_font mapped("2 beginbfchar <0001> <0048> <0002> <00660069> endbfchar", "/Identity-H",
                   "<< /Type /Font /Subtype /CIDFontType2 >>", "BT /F1 10 Tf <00010002> Tj ET");
  ASSERT_EQ(mapped.result, 0);
  EXPECT_EQ(mapped.page_text(), u"Hfi");
  // Identity-H without ToUnicode: the code's low byte.
  document_run identity("BT /F1 10 Tf <0141> Tj ET", "<< /Font << /F1 5 0 R >> >>",
                        {"<< /Type /Font /Subtype /Type0 /BaseFont /I /Encoding /Identity-H >>"});
  EXPECT_EQ(identity.page_text(), u"A");
  // A CIDToGIDMap stream gives the glyph codes; codes past it use code 0's entry.
  cmap_font glyphs("", "/Identity-H", "<< /Type /Font /Subtype /CIDFontType2 /CIDToGIDMap 8 0 R >>",
                   "BT /F1 10 Tf <000100020009> Tj ET");
  ASSERT_EQ(glyphs.page().entry_count(), 1);
  const pdf_pi_entry_s* e = glyphs.page().entry(0);
  ASSERT_EQ(e->glyph_data_length, 6);
  const auto* codes = reinterpret_cast<const unsigned char*>(glyphs.page().get_glyph_pointer(0));
  EXPECT_EQ(std::vector<int>(codes, codes + 6), (std::vector<int>{0x00, 0x07, 0x01, 0x02, 0x00, 0x05}));
  EXPECT_TRUE(e->state.state_flags & PDF_FONT_GLYPH_INDEXES);
}

TEST(PdfToUnicode, SimpleFontsTakeTheirOneByteMap) {
  // A subset TrueType font as office suites write it: codes numbered from 1,
  // no usable encoding, the characters only in the ToUnicode map.
  struct row {
    const char* encoding;  // the font's /Encoding entry, or empty
    const char* cmap;
    const char* shown;
    std::u16string text;
  };
  const row rows[] = {
      {"", "3 beginbfchar <01> <0048> <02> <0069> <03> <0021> endbfchar", "<010203>", u"Hi!"},
      {"", "1 beginbfrange <01> <03> <0061> endbfrange", "<030201>", u"cba"},
      {"", "1 beginbfrange <01> <02> [<03A9> <20AC>] endbfrange", "<0102>", u"\u03A9\u20AC"},
      // Four-digit sources up to 00FF count too; larger ones are not one-byte codes.
      {"", "2 beginbfchar <0041> <0062> <0142> <0063> endbfchar", "<4142>", u"bB"},
      // Codes the map leaves out keep the encoding's character.
      {"/Encoding /WinAnsiEncoding", "1 beginbfchar <41> <005A> endbfchar", "<414280>", u"ZB\u0080"},
      // A broken group keeps what it read; an empty map changes nothing.
      {"", "2 beginbfchar <01> <0041> <zz> <0042> endbfchar", "<0102>", u"A\u0002"},
      {"/Encoding /WinAnsiEncoding", "", "(AB)", u"AB"},
      // A ligature's letters: the encoding's ligature character, else the first letter.
      {"/Encoding << /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [1 /fi] >>", "2 beginbfchar <01> <00660069> <02> <0041> endbfchar", "<0102>",
       u"\uFB01A"},
      {"", "1 beginbfchar <01> <00660069> endbfchar", "<01>", u"f"},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.cmap);
    document_run run(std::string("BT /F1 10 Tf ") + c.shown + " Tj ET", "<< /Font << /F1 5 0 R >> >>",
                     {std::string("<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Sans ") + c.encoding +
                          " /ToUnicode 6 0 R >>",
                      stream_object("", c.cmap)});
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.page_text(), c.text);
    // The one-byte map does not mark the font as a Type0 ToUnicode font.
    EXPECT_FALSE(run.r->state_flags & PDF_FONT_TO_UNICODE);
  }
}

TEST(PdfToUnicode, MapsReadBeforeComeBackWhole) {
  // Two maps and fonts that take turns: each load must give its own map
  // alone, none of the other's codes left over, whether the map is read
  // from its stream or was kept from an earlier load. Stream 5 read as a
  // simple font's map keeps only its one-byte codes.
  document_run run("", "<< >>",
                   {stream_object("", "2 beginbfchar <0001> <0041> <0041> <0061> endbfchar "
                                      "1 beginbfrange <0100> <0102> <0061> endbfrange"),
                    stream_object("", "2 beginbfchar <0001> <0042> <0200> <00660069> endbfchar "
                                      "1 beginbfrange <FFFE> <FFFF> [<0031> <0032>] endbfrange")});
  pdf_page_recorder* r = run.r;
  struct row {
    int object;
    bool one_byte;
    std::vector<std::pair<int, int>> first;   // code, to_unicode
    std::vector<std::pair<int, int>> second;  // code, to_unicode_second
    std::vector<std::pair<int, int>> marks;   // code, to_unicode_mapped
  };
  const std::vector<std::pair<int, int>> five = {{1, 'A'}, {0x41, 'a'}, {0x100, 'a'}, {0x102, 'c'}, {0x200, 63},
                                                 {0xFFFE, 63}, {0xFFFF, 63}, {2, 63}};
  const std::vector<std::pair<int, int>> six = {{1, 'B'}, {0x41, 63}, {0x100, 63}, {0x102, 63}, {0x200, 'f'},
                                                {0xFFFE, '1'}, {0xFFFF, '2'}};
  const std::vector<std::pair<int, int>> five_one_byte = {{1, 'A'}, {0x41, 'a'}, {0x100, 63}, {0x102, 63},
                                                          {0x200, 63}, {0xFFFF, 63}};
  const row rows[] = {
      {5, false, five, {{0x200, 0}, {1, 0}}, {{1, 0}, {0x41, 0}}},
      {6, false, six, {{0x200, 'i'}, {1, 0}}, {{1, 0}}},
      {5, false, five, {{0x200, 0}}, {{1, 0}}},
      {5, true, five_one_byte, {{0x200, 0}}, {{1, 1}, {0x41, 1}, {2, 0}}},
      {6, false, six, {{0x200, 'i'}}, {{1, 0}, {0x41, 0}}},
      {5, true, five_one_byte, {{0x200, 0}}, {{1, 1}, {0x41, 1}}},
      {6, true, {{1, 'B'}, {0x200, 63}, {0xFFFE, 63}}, {{0x200, 0}}, {{1, 1}, {0x41, 0}}},
      {6, false, six, {{0x200, 'i'}}, {{1, 0}}},
  };
  int step = 0;
  for (const row& c : rows) {
    SCOPED_TRACE("load " + std::to_string(++step));
    r->state_flags = 0;
    ASSERT_EQ(r->load_font_tounicode(run.object(c.object), c.one_byte), 0);
    EXPECT_TRUE(r->state_flags & PDF_FONT_TO_UNICODE);
    for (const auto& code : c.first) EXPECT_EQ(r->to_unicode[code.first], code.second) << "code " << code.first;
    for (const auto& code : c.second)
      EXPECT_EQ(r->to_unicode_second[code.first], code.second) << "code " << code.first;
    for (const auto& code : c.marks)
      EXPECT_EQ(r->to_unicode_mapped[code.first], code.second) << "code " << code.first;
  }
}

TEST(PdfToUnicode, FontsTakingTurnsOnAPageKeepTheirCharacters) {
  // F1 and F2 are Type0 fonts with maps of their own; F3 a simple font on
  // F1's map.
  const std::string type0 = "<< /Type /Font /Subtype /Type0 /BaseFont /C /Encoding /Identity-H /DescendantFonts [9 0 R]";
  document_run run("BT /F1 10 Tf <00010002> Tj /F2 10 Tf <00010002> Tj /F1 10 Tf <00020001> Tj "
                   "/F3 10 Tf <0102> Tj /F2 10 Tf <0002> Tj ET",
                   "<< /Font << /F1 5 0 R /F2 6 0 R /F3 10 0 R >> >>",
                   {type0 + " /ToUnicode 7 0 R >>", type0 + " /ToUnicode 8 0 R >>",
                    stream_object("", "1 beginbfchar <0001> <0041> endbfchar 1 beginbfrange <0002> <0002> <0062> endbfrange"),
                    stream_object("", "2 beginbfchar <0001> <0058> <0002> <00660069> endbfchar"),
                    "<< /Type /Font /Subtype /CIDFontType2 >>",
                    "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Sans /ToUnicode 7 0 R >>"});
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(run.page_text(), u"AbXfibAAbfi");
}

TEST(PdfToUnicode, AMapWhoseReadingLogsIsReadAgain) {
  // A word the map cannot hold is logged each time the map is read, not
  // only the first time.
  document_run run("", "<< >>", {stream_object("", "xref 1 beginbfchar <0001> <0041> endbfchar")});
  pdf_page_recorder* r = run.r;
  const int before = count_log_messages(*r->message_log, 6000);
  for (int load = 1; load <= 2; load++) {
    ASSERT_EQ(r->load_font_tounicode(run.object(5)), 0);
    EXPECT_EQ(r->to_unicode[1], 'A');
    EXPECT_EQ(count_log_messages(*r->message_log, 6000), before + load);
  }
}

TEST(PdfToUnicode, MapsReadOverAndOverKeepTheirCodes) {
  // A map of a large string read again at every load (its reading logs):
  // what earlier readings held must not fill the reader up until later
  // ones stop short and come out empty.
  const std::string cmap = "xref (" + std::string(size_t(4) << 20, 'a') + ") 1 beginbfchar <0001> <0041> endbfchar";
  document_run run("", "<< >>", {stream_object("", cmap)});
  pdf_page_recorder* r = run.r;
  for (int load = 1; load <= 40; load++) {
    SCOPED_TRACE("load " + std::to_string(load));
    ASSERT_EQ(r->load_font_tounicode(run.object(5)), 0);
    ASSERT_EQ(r->to_unicode[1], 'A');
  }
}

TEST(PdfToUnicode, ShortGlyphMapsGiveGlyphZero) {
  document_run run("", "<< >>", {stream_object("", "\x07")});
  pdf_page_recorder* r = run.r;
  ASSERT_EQ(r->load_font_cid_to_gid(run.object(5)), 0);
  ASSERT_EQ(r->cid_to_gid_loaded, 1);
  char out[8] = {1, 1, 1, 1};
  int length = 2;
  r->state_flags = 0;
  ASSERT_EQ(r->translate_glyphs("\x05\x00", out, &length), 0);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(std::string(out, 4), std::string(4, '\0'));
  r->cid_to_gid_loaded = 0;
  EXPECT_EQ(r->translate_glyphs("\x05", out, &length), ERROR_EOD);
}

TEST(PdfEncodings, PageTextThroughCodeTables) {
  // WinAnsi with Differences: each code becomes its character.
  document_run run("BT /F1 12 Tf (A\x27\x80\x81) Tj ET", "<< /Font << /F1 5 0 R >> >>",
                   {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding"
                    " /BaseEncoding /WinAnsiEncoding /Differences [39 /quotesingle 128 /Euro /bullet] >> >>"});
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(run.page_text(), u"A'\u20AC\u2022");
  // A font without an encoding: the bytes themselves.
  document_run raw("BT /F1 12 Tf (Ab) Tj ET", "<< /Font << /F1 5 0 R >> >>",
                   {"<< /Type /Font /Subtype /TrueType /BaseFont /T >>"});
  EXPECT_EQ(raw.page_text(), u"Ab");
}

}  // namespace
