// Fonts: face names made from font names, the fonts table over a page's
// resources and forms (one record per name, cycles of forms), widths from
// Widths and W arrays and the standard 14 fonts' tables, descriptor values,
// font program kinds, the refusals of broken font dictionaries, and the
// installation of an embedded font through its seam.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "FrameWork/Translate/pdf/pdf_font_tables.h"
#include "FrameWork/Translate/pdf/tests/pdf_font_support.h"

namespace {

// The table pins how a PDF font name becomes a face name. A tag up to a plus sign goes whatever
// its length, as "ABC+Arial,Bold" shows beside "ABCDEF+...", and a name without a plus, such as
// "ABCD", is kept whole. Style words leave the face and turn into a weight and an italic flag:
// "Garamond-SemiboldItalic" gives Garamond, 600, italic. "Times-Roman" keeps its last word, while
// "Myriad-Regular" drops it and reports 400.
TEST(PdfFontNames, FaceNamesWeightsAndItalics) {
  struct row {
    const char* name;
    const char* face;
    int weight;  // 0: no weight found
    bool italic;
  };
  const row rows[] = {
      {"ABCDEF+TimesNewRomanPS-BoldItalicMT", "Times New Roman", 700, true},
      {"ABC+Arial,Bold", "Arial", 700, false},
      {"Helvetica", "Helvetica", 0, false},
      {"ABCD", "ABCD", 0, false},
      {"Arial-BoldMT", "Arial", 700, false},
      {"ArialMT", "Arial", 0, false},
      {"XYZ+Calibri-Light", "Calibri", 300, false},
      {"Garamond-SemiboldItalic", "Garamond", 600, true},
      {"Futura-Heavy", "Futura", 900, false},
      {"Myriad-Regular", "Myriad", 400, false},
      {"Optima-DemiBold", "Optima", 600, false},  // " Demi" and " Bold" are both found; the first in order wins
      {"Times-Roman", "Times Roman", 0, false},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    // A fresh recorder for each row, because correct_font_name leaves the weight and the flags in
    // the recorder's own fields, where one row's result could pass for the next one's.
    recorder_run run(page_pdf(""));
    pdf_page_recorder* r = run.recorder.get();
    // The weight and the flags are cleared so that what is found in them after the call comes from
    // the name alone.
    r->state_flags = 0;
    r->font_weight = r->font_flags = 0;
    char face[256];
    ASSERT_EQ(r->correct_font_name(c.name, face), 0);
    EXPECT_STREQ(face, c.face);
    // The valid bit is compared in both directions. A name without a weight must leave it clear,
    // and the number itself is compared just where a weight is expected.
    EXPECT_EQ((r->state_flags & PDF_FONT_WEIGHT_VALID) != 0, c.weight != 0);
    if (c.weight) {
      EXPECT_EQ(r->font_weight, c.weight);
    }
    // 0x40 is the Italic bit of a font descriptor's Flags value, so an italic found in the name
    // has the same form as one given by the descriptor.
    EXPECT_EQ((r->font_flags & 0x40) != 0, c.italic);
  }
  // A weight from the descriptor stays.
  recorder_run run(page_pdf(""));
  // With the valid bit set, the recorder holds a known weight. "Arial,Bold" would give 700 by
  // itself, as the table shows, and 500 must survive the call.
  run.recorder->state_flags = PDF_FONT_WEIGHT_VALID;
  run.recorder->font_weight = 500;
  char face[256];
  run.recorder->correct_font_name("Arial,Bold", face);
  EXPECT_EQ(run.recorder->font_weight, 500);
  char plain[256];
  // The cut is made at the first plus sign, so a second one stays part of the name, and a name
  // without a plus comes back unchanged. The call needs no recorder.
  pdf_to_pdf_image::correct_embedded_font_name("ABCDEF+Foo+Bar", plain);
  EXPECT_STREQ(plain, "Foo+Bar");
  pdf_to_pdf_image::correct_embedded_font_name("Plain", plain);
  EXPECT_STREQ(plain, "Plain");
}

// A page whose Font resources are objects 5 on.
struct fonts_run : document_run {
  // The base class has already run the interpreter over the page's empty content when this body
  // starts. The member `table` exists from here on, so it is attached now and the walk over page 0
  // is made by a separate call whose code the tests read from load_result.
  fonts_run(const std::string& font_resources, const std::vector<std::string>& objects,
            const std::string& more_resources = "")
      : document_run("", "<< /Font " + font_resources + " " + more_resources + " >>", objects) {
    r->fonts_table = &table;
    load_result = r->load_fonts_on_page(0);
  }
  // The recorder belongs to the base class and outlives `table`, so its pointer is cleared before
  // the table goes. The release is guarded because a load that was refused may have left the table
  // without memory.
  ~fonts_run() {
    r->fonts_table = nullptr;
    if (table.is_allocated()) table.release();
  }
  // Records are numbered from 0 in the order in which the walk met their names, not by resource
  // name or object number.
  pdfrc_font_s* font(int n) { return r->font_record(n); }
  mem_object table;
  int load_result = 0;
};

// Objects 5 to 8 are the four fonts, 9 the descriptor of the Arial font, 10 the descendant of the
// Type0 font and 11 the font program. The four resource names make three records, since F1 and F2
// have the same BaseFont.
TEST(PdfFontsTable, OneRecordPerNameWithItsKindAndFlags) {
  fonts_run f("<< /F1 5 0 R /F2 6 0 R /F3 7 0 R /F4 8 0 R >>",
              {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
               "<< /Type /Font /Subtype /TrueType /BaseFont /Helvetica /FirstChar 32 /LastChar 32 /Widths [999] >>",
               "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Arial-BoldMT /FirstChar 32 /LastChar 34"
               " /Widths [250 333 408] /FontDescriptor 9 0 R >>",
               "<< /Type /Font /Subtype /Type0 /BaseFont /Foo-Identity-H /Encoding /Identity-H"
               " /DescendantFonts [10 0 R] >>",
               "<< /Type /FontDescriptor /Flags 32 /FontFile2 11 0 R >>",
               "<< /Type /Font /Subtype /CIDFontType2 /W [1 [500 600] 10 20 1000] /DW 400 >>",
               stream_object("", "font")});
  ASSERT_EQ(f.load_result, 0);
  ASSERT_EQ(f.r->font_record_count(), 3);
  // The second Helvetica adds nothing: its widths are not recorded.
  EXPECT_STREQ(f.font(0)->font_name, "Helvetica");
  // The kind and the width show which of the two Helvetica fonts was kept: 278 is the standard
  // table's width for the space, where the TrueType one would have given 999.
  EXPECT_EQ(f.font(0)->kind, PDF_FONT_TYPE1);
  EXPECT_EQ(f.font(0)->widths[32], 278);
  EXPECT_STREQ(f.font(1)->font_name, "ABCDEF+Arial-BoldMT");
  EXPECT_STREQ(f.font(1)->font_face, "Arial");
  EXPECT_EQ(f.font(1)->kind, PDF_FONT_TRUETYPE);
  EXPECT_EQ(f.font(1)->font_flags, 32);
  // The record keeps the program's index in the object table and not its object number, hence the
  // look-up through object().
  EXPECT_EQ(f.font(1)->font_file, f.object(11));
  // The mask picks three bits and ignores the others. The weight bit comes from "BoldMT" in the
  // name, as this descriptor has Flags but no weight.
  EXPECT_EQ(f.font(1)->state_flags & (PDF_FONT_FILE_TRUETYPE | PDF_FONT_FLAGS_VALID | PDF_FONT_WEIGHT_VALID),
            PDF_FONT_FILE_TRUETYPE | PDF_FONT_FLAGS_VALID | PDF_FONT_WEIGHT_VALID);
  EXPECT_NEAR(f.font(1)->average_width, (250 + 333 + 408) / 3.0 / 1000, 1e-9);
  EXPECT_EQ(f.font(2)->kind, PDF_FONT_TYPE0);
  EXPECT_EQ(f.font(2)->descendant_kind, PDF_FONT_CIDTYPE2);
  EXPECT_EQ(f.font(2)->state_flags & PDF_FONT_TWO_BYTE, PDF_FONT_TWO_BYTE);
  // W is read in its two forms. "1 [500 600]" gives codes 1 and 2 a width each, and "10 20 1000"
  // gives one width to codes 10 to 20, both ends included. Code 21 is in neither group and falls
  // back to DW, 400.
  EXPECT_EQ(f.font(2)->widths[1], 500);
  EXPECT_EQ(f.font(2)->widths[2], 600);
  EXPECT_EQ(f.font(2)->widths[10], 1000);
  EXPECT_EQ(f.font(2)->widths[20], 1000);
  EXPECT_EQ(f.font(2)->widths[21], 400);
  EXPECT_EQ(f.font(2)->last_char, 0xFFFF);
  // The average counts the 13 widths that W lists, two from the first group and eleven from the
  // second: 12100 / 13 / 1000, about 0.931. The codes that DW fills in do not count.
  EXPECT_NEAR(f.font(2)->average_width, (500 + 600 + 11 * 1000) / 13.0 / 1000, 1e-12);
  // Without a table the walk does nothing.
  f.r->fonts_table = nullptr;
  EXPECT_EQ(f.r->load_fonts_on_page(0), 0);
}

// The walk has to remember the forms it has been in, or this document would keep it going for
// ever. Form 6 is reached from the page and form 7 only through form 6, so finding ZapfDingbats
// proves that the walk went down two levels before it met the cycle.
TEST(PdfFontsTable, FormsThatListEachOtherEndTheWalk) {
  // Form 6 lists form 7, which lists 6 and itself; their fonts are found.
  fonts_run f("<< /F1 5 0 R >>",
              {"<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>",
               stream_object("/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /B 7 0 R >>"
                             " /Font << /G 8 0 R >> >>",
                             ""),
               stream_object("/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /A 6 0 R"
                             " /Self 7 0 R >> /Font << /H 9 0 R >> >>",
                             ""),
               "<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>",
               "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>"},
              "/XObject << /A 6 0 R >>");
  ASSERT_EQ(f.load_result, 0);
  ASSERT_EQ(f.r->font_record_count(), 3);
  EXPECT_STREQ(f.font(0)->font_name, "Courier");
  EXPECT_STREQ(f.font(1)->font_name, "Symbol");
  EXPECT_STREQ(f.font(2)->font_name, "ZapfDingbats");
  // The width at code 34 is from Symbol's own table. Courier, loaded before it, is 600 wide, so a
  // width left over from the earlier font would show here.
  EXPECT_EQ(f.font(1)->widths[34], 713);
}

// F1 is the broken font and F2 a good one. A record count of 0 therefore shows that the walk ended
// at F1 and did not skip it and go on to F2.
TEST(PdfFontsTable, BrokenFontDictionariesStopTheWalkWithTheirCodes) {
  struct row {
    const char* font;
    int result;
  };
  // Row three gives Subtype as a string where a name is needed. Row four is a Type0 font without
  // an Encoding; the width tests load Type0 fonts that have one and no descendants, so the missing
  // Encoding is what stops it.
  const row rows[] = {
      {"<< /Subtype /Type1 /BaseFont /Courier >>", -1},  // no Type: the look-up's error
      {"<< /Type /Fnot /Subtype /Type1 >>", int(ERROR_EOD)},
      {"<< /Type /Font /Subtype (Type1) >>", int(ERROR_EOD)},
      {"<< /Type /Font /Subtype /Type0 /BaseFont /NoEncoding >>", int(ERROR_SYNTAX)},
      {"<< /Type /Font /Subtype /Mystery /BaseFont /NoEncoding >>", int(ERROR_SYNTAX)},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.font);
    fonts_run f("<< /F1 5 0 R /F2 6 0 R >>", {c.font, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"});
    // -1 is a marker in this table for any negative code, while the other rows must match exactly.
    if (c.result == -1) {
      EXPECT_LT(f.load_result, 0);
    } else {
      EXPECT_EQ(f.load_result, c.result);
    }
    // The fonts after it are not loaded.
    EXPECT_EQ(f.r->font_record_count(), 0);
  }
}

// The font state after loading one font dictionary.
struct one_font : document_run {
  // Loads object 5 as a font by itself, without a page resource or a fonts table, so the results
  // stay in the recorder's fields, where the tests read them. The flags are cleared first, and
  // font_object must be set before the load because it names the dictionary to read. Objects in
  // `more` are numbered from 6.
  explicit one_font(const std::string& font, const std::vector<std::string>& more = {})
      : document_run("", "<< >>", objects_of(font, more)) {
    r->state_flags = 0;
    r->font_object = object(5);
    load_result = r->load_font_information();
  }
  // Static because it supplies an argument of the base class's constructor, at a time when this
  // object's own members do not exist yet.
  static std::vector<std::string> objects_of(const std::string& font, const std::vector<std::string>& more) {
    std::vector<std::string> all = {font};
    all.insert(all.end(), more.begin(), more.end());
    return all;
  }
  int load_result = 0;
};

TEST(PdfFontWidths, StandardFontTables) {
  // Helvetica without Widths or FirstChar: every code, the apostrophe from
  // quotesingle and 0x92 from quoteright.
  one_font helvetica("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  ASSERT_EQ(helvetica.load_result, 0);
  // With neither FirstChar nor LastChar in the dictionary, the range is the whole of 0 to 0xFFFF.
  EXPECT_EQ(helvetica.r->first_char, 0);
  EXPECT_EQ(helvetica.r->last_char, 0xFFFF);
  EXPECT_EQ(helvetica.r->widths[0x27], 191);
  EXPECT_EQ(helvetica.r->widths[0x92], 222);
  // One glyph answers for two codes: 0x2019 is the Unicode value of quoteright and 0x92 its
  // Windows-1252 code, and both must give 222.
  EXPECT_EQ(helvetica.r->widths[0x2019], 222);
  EXPECT_EQ(helvetica.count(6040), 0);
  // The rows quoted for Times-Roman and Symbol.
  one_font times("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>");
  EXPECT_EQ(times.r->widths[32], 250);
  EXPECT_EQ(times.r->widths[0x2019], 333);
  EXPECT_EQ(times.r->widths[8364], 500);
  EXPECT_EQ(times.r->widths[0x80], 500);  // the Euro's Windows-1252 code
  // FirstChar and LastChar narrow the table's range.
  one_font narrowed("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /FirstChar 40 /LastChar 50 >>");
  EXPECT_EQ(narrowed.r->first_char, 40);
  EXPECT_EQ(narrowed.r->last_char, 50);
  EXPECT_EQ(narrowed.r->widths[45], 600);
  // A name that is none of the 14: message 6040 and Times-Roman.
  one_font arial("<< /Type /Font /Subtype /Type1 /BaseFont /Arial >>");
  EXPECT_EQ(arial.count(6040), 1);
  // 333 is the quoteright of Times-Roman, as checked above. Helvetica's is 222, so the number
  // tells which table stood in for Arial.
  EXPECT_EQ(arial.r->widths[0x2019], 333);
  // TrueType fonts get no standard widths.
  one_font truetype("<< /Type /Font /Subtype /TrueType /BaseFont /Helvetica >>");
  EXPECT_EQ(truetype.count(6040), 0);
  // 1000 is what a code holds when nothing gave it a width. Helvetica's table would have put 191
  // here.
  EXPECT_EQ(truetype.r->widths[0x27], 1000);
}

TEST(PdfFontWidths, GeneratedTablesHoldTheirRows) {
  int counts[14] = {};
  // A row whose value is 0xFFFF ends a table and is not counted.
  for (int f = 0; f < 14; f++)
    for (const pdf_base14_row_s* row = pdf_base14_fonts[f].rows; row->value != 0xFFFF; row++) counts[f]++;
  for (int f = 0; f < 12; f++) EXPECT_EQ(counts[f], 315) << pdf_base14_fonts[f].name;
  EXPECT_EQ(counts[12], 189);
  EXPECT_EQ(counts[13], 202);
  EXPECT_STREQ(pdf_base14_fonts[14].name, "");
  // The glyph names: 315, each found with its character in the table made
  // from the image, in case-sensitive order.
  const gtm::sorted_image_s& image = pdf_glyph_name_image();
  EXPECT_EQ(image.count, 315);
  gtm names;
  ASSERT_EQ(names.load_image(image.names, image.size, image.sorted, image.count, image.token_order), 0);
  const struct {
    const char* name;
    uint32_t character;
  } known[] = {{"space", 0x0020}, {"quoteright", 0x2019}, {"Euro", 0x20AC}, {"imacron", 0x012B}, {"Aring", 0x00C5}};
  for (const auto& k : known) {
    uint32_t token = 0;
    ASSERT_GE(names.string_to_token(k.name, &token), 0) << k.name;
    EXPECT_EQ(token, k.character) << k.name;
  }
  std::string previous;
  for (int n = 0; n < image.count; ++n) {
    const std::string name = image.names + image.sorted[n].name;
    EXPECT_FALSE(name.empty()) << n;
    // Strictly less, so a name that occurs twice fails as surely as one out of order.
    EXPECT_LT(previous, name) << n;
    uint32_t token = 0;
    ASSERT_GE(names.string_to_token(name.c_str(), &token), 0) << name;
    EXPECT_EQ(token, image.sorted[n].token) << name;
    previous = name;
  }
}

// Stored widths are whole numbers in thousandths, while the average and the default are divided by
// 1000. The descriptor is in each document as object 6 but counts just for the row that refers to
// it, where MissingWidth 500 becomes a default of 0.5.
TEST(PdfFontWidths, WidthsAndWArrays) {
  struct row {
    const char* font;
    std::vector<std::pair<int, int>> widths;  // code, width
    double average;
    double default_width;
  };
  // Worked averages: [500.9 -2.5 700] over codes 65 and 66 gives (500 - 2) / 2 / 1000 = 0.249. The
  // group at 65530 has eight widths but stores six, up to code 65535, so 21 / 6 / 1000 = 0.0035.
  // "[1 2]" is an incomplete group that yields no width, and the average is then 0.0004 instead of
  // 0.
  const row rows[] = {
      {"/Subtype /TrueType /FirstChar 32 /LastChar 34 /Widths [250 333 408]", {{32, 250}, {34, 408}}, 0.330333, 0},
      {"/Subtype /TrueType /FirstChar 32 /LastChar 34 /Widths [250 333 408] /FontDescriptor 6 0 R",
       {{33, 333}},
       0.330333,
       0.5},
      // Reals are truncated; elements past LastChar or the array are not read.
      {"/Subtype /TrueType /FirstChar 65 /LastChar 66 /Widths [500.9 -2.5 700]", {{65, 500}, {66, -2}, {67, 1000}}, 0.249, 0},
      {"/Subtype /TrueType /FirstChar 65 /LastChar 90 /Widths [500]", {{65, 500}, {66, 1000}}, 0.5, 0},
      // Codes past 0xFFFF are not stored.
      {"/Subtype /TrueType /FirstChar 65534 /LastChar 70000 /Widths [1 2 3 4]", {{65534, 1}, {65535, 2}}, 0.0015, 0},
      // W groups: a range backwards writes nothing; a bad group ends the array.
      {"/Subtype /Type0 /Encoding /Identity-H /W [5 3 700 7 [800]] /DW 250", {{3, 250}, {5, 250}, {7, 800}}, 0.8, 0.25},
      {"/Subtype /Type0 /Encoding /Identity-H /W [1 [500] /x 9 [600]]", {{1, 500}, {9, 1000}}, 0.5, 1.0},
      {"/Subtype /Type0 /Encoding /Identity-H /W [1 2]", {{1, 1000}}, 0.0004, 1.0},
      {"/Subtype /Type0 /Encoding /Identity-H /W [65530 [1 2 3 4 5 6 7 8]]", {{65535, 6}}, 0.0035, 1.0},
      {"/Subtype /Type0 /Encoding /Identity-H /W [65535 99999999 5]", {{65535, 5}, {65534, 1000}}, 0.005, 1.0},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.font);
    one_font f(std::string("<< /Type /Font /BaseFont /Test ") + c.font + " >>",
               {"<< /Type /FontDescriptor /MissingWidth 500 >>"});
    ASSERT_EQ(f.load_result, 0);
    for (const auto& w : c.widths) EXPECT_EQ(f.r->widths[w.first], w.second) << "code " << w.first;
    EXPECT_NEAR(f.r->average_width, c.average, 1e-6);
    EXPECT_DOUBLE_EQ(f.r->default_width, c.default_width);
  }
}

// AvgWidth takes the place of the average computed from Widths, 0.5 here, and an AvgWidth of 0
// becomes 0.0004. FontFile and FontFile2 fix the program's kind by their key, whereas FontFile3
// needs the Subtype of its stream: Type1C counts as CFF, OpenType as TrueType. A descriptor with
// two programs sets both bits.
TEST(PdfFontWidths, DescriptorValuesAndProgramKinds) {
  struct row {
    const char* descriptor;
    uint32_t file_bits;
    double average;
  };
  const row rows[] = {
      {"/AvgWidth 0", 0, 0.0004},
      {"/AvgWidth 456.5", 0, 0.4565},
      {"/FontFile 6 0 R", PDF_FONT_FILE_TYPE1, 0.5},
      {"/FontFile3 7 0 R", PDF_FONT_FILE_CFF, 0.5},
      {"/FontFile3 8 0 R", PDF_FONT_FILE_TRUETYPE, 0.5},  // Subtype /OpenType
      {"/FontFile 6 0 R /FontFile2 8 0 R", PDF_FONT_FILE_TYPE1 | PDF_FONT_FILE_TRUETYPE, 0.5},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.descriptor);
    // The descriptor is written inside the font dictionary and takes no object number, so the
    // three streams are objects 6, 7 and 8, as the rows expect.
    one_font f("<< /Type /Font /Subtype /TrueType /BaseFont /T /FirstChar 65 /LastChar 65 /Widths [500]"
               " /FontDescriptor << /Type /FontDescriptor /FontFamily (Family) /FontWeight 300 " +
                   std::string(c.descriptor) + " >> >>",
               {stream_object("", "t1"), stream_object("/Subtype /Type1C", "cff"),
                stream_object("/Subtype /OpenType", "otf")});
    ASSERT_EQ(f.load_result, 0);
    EXPECT_EQ(f.r->state_flags & (PDF_FONT_FILE_TYPE1 | PDF_FONT_FILE_CFF | PDF_FONT_FILE_TRUETYPE), c.file_bits);
    EXPECT_NEAR(f.r->average_width, c.average, 1e-12);
    EXPECT_STREQ(f.r->font_family, "Family");
    EXPECT_EQ(f.r->font_weight, 300);
  }
}

// An advance is the width times the size over 1000: 722 * 10 / 1000 = 7.22 for H. No fonts table
// is attached here, so the widths come from the font that the Tf operator selects.
TEST(PdfFontWidths, TextShowingUsesTheLoadedWidths) {
  // Helvetica's H (722) and i (222) at size 10.
  document_run run("BT /F1 10 Tf (Hi) Tj ET", "<< /Font << /F1 5 0 R >> >>",
                   {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
  ASSERT_EQ(run.result, 0);
  ASSERT_GE(run.page().entry_count(), 1);
  big_buffer buffer;
  ASSERT_GE(run.page().get_width_data(0, buffer, 1), 0);
  // The buffer holds one double for each character shown, in text order.
  const auto* advances = reinterpret_cast<const double*>(static_cast<char*>(buffer));
  EXPECT_NEAR(advances[0], 7.22, 1e-9);
  EXPECT_NEAR(advances[1], 2.22, 1e-9);
  EXPECT_STREQ(run.page().entry(0)->state.font_name, "Helvetica");
  EXPECT_STREQ(run.page().entry(0)->state.font_face, "Helvetica");
  // The face name without the weight the name gives the fonts table.
  document_run named("BT /F1 10 Tf (Hi) Tj ET", "<< /Font << /F1 5 0 R >> >>",
                     {"<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+TimesNewRomanPS-BoldMT >>"});
  ASSERT_GE(named.page().entry_count(), 1);
  EXPECT_STREQ(named.page().entry(0)->state.font_face, "Times New Roman");
  EXPECT_EQ(named.page().entry(0)->state.font_weight, 0);
}

// What the drawing seam was handed.
std::string installed_bytes;
int installed_count = 0;
// Stands in for the installing call. It copies the bytes, so the test can compare them after the
// call without needing the font's memory to be there still.
int record_install(const mem_acd_s* font, HWND) {
  installed_bytes.assign(static_cast<const char*>(font->pointer), size_t(font->used));
  installed_count++;
  return 1;
}

// The font program is object 7, reached through a descriptor written inside the first font. The
// second font has no descriptor and must leave the install count as it was.
TEST(PdfFontEmbedding, RawBytesReachTheDrawingSeam) {
  fonts_run f("<< /F1 5 0 R /F2 6 0 R >>",
              {"<< /Type /Font /Subtype /Type1 /BaseFont /CffFont /FontDescriptor << /FontFile3 7 0 R >> >>",
               "<< /Type /Font /Subtype /Type1 /BaseFont /Plain >>", stream_object("/Subtype /Type1C", "CFFDATA")});
  ASSERT_EQ(f.r->font_record_count(), 2);
  // The seam is a global function pointer, so it is put back at the end of the test. From here to
  // there only EXPECT checks are used, because a failing ASSERT would return early and leave
  // record_install in place for later tests.
  auto* saved = pdf_font_add_resource;
  pdf_font_add_resource = record_install;
  installed_count = 0;
  // The CFF reader's seam cannot parse: the raw program is installed.
  EXPECT_EQ(f.r->load_embedded_font(0, nullptr), 0);
  EXPECT_EQ(installed_count, 1);
  EXPECT_EQ(installed_bytes, "CFFDATA");
  EXPECT_STREQ(f.font(0)->embedded_name, "");
  // A font without a program installs nothing.
  EXPECT_EQ(f.r->load_embedded_font(1, nullptr), 0);
  EXPECT_EQ(installed_count, 1);
  // There are two records, 0 and 1, so index 5 is refused with a code and nothing is read for it.
  EXPECT_EQ(f.r->load_embedded_font(5, nullptr), ERROR_PARAMETER);
  pdf_font_add_resource = saved;
}

}  // namespace
