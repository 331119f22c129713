// Metafile pages to PDF: pages recorded with the window layer's metafile
// DC, written by meta_pdf and read back with the PDF tools (qpdf, pdfinfo,
// pdffonts, pdftotext) and from the uncompressed content streams.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/PrintPDF/pdf/meta_pdf.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"
#include "Platform/win/metafile.h"

namespace {

using namespace win;

// Output and error output together: the pdf tools report on stderr.
std::string run(const std::string& command) { return peer::output(command + " 2>&1"); }

// Only builds the name, in TMPDIR or else /tmp; nothing is created.
std::string scratch(const std::string& name) {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder ? folder : "/tmp") + "/" + name;
}

bool exists(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0;
}

// Counts matches that do not overlap: "aa" is found once in "aaa". The word must not be empty, or
// the search would never move on.
size_t count_of(const std::string& text, const std::string& word) {
  size_t n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
  return n;
}

// The tests that embed a face need the Liberation files in this folder.
const char* const LIBERATION = "/usr/share/fonts/truetype/liberation2/";

// The list is built once but handed over on every call, because a test run earlier in the same
// process may have put the library back on the system's fonts.
void use_test_fonts() {
  static std::vector<pdf_font_file_s> files;
  if (files.empty()) {
    auto add = [](const char* family, const char* file, const char* style) {
      pdf_font_file_s f{};
      std::snprintf(f.family, sizeof f.family, "%s", family);
      std::snprintf(f.path, sizeof f.path, "%s%s", LIBERATION, file);
      std::snprintf(f.style, sizeof f.style, "%s", style);
      files.push_back(f);
    };
    add("Liberation Sans", "LiberationSans-Regular.ttf", "Regular");
    add("Liberation Sans", "LiberationSans-Bold.ttf", "Bold");
    add("Liberation Serif", "LiberationSerif-Italic.ttf", "Oblique");  // an italic known only as "Oblique"
    // A family whose file does not exist, for the test of a face that is listed but cannot be
    // loaded.
    pdf_font_file_s broken{};
    std::snprintf(broken.family, sizeof broken.family, "Broken Face");
    std::snprintf(broken.path, sizeof broken.path, "/nonexistent/broken.ttf");
    files.push_back(broken);
  }
  pdf_export_dll::set_font_files(files.data(), int(files.size()));
}

// A page recorded in twips on a Letter-sized reference at 96 pixels an inch.
class page_recorder {
 public:
  page_recorder() {
    reference = CreateCompatibleDC(nullptr);
    surface = CreateBitmap(816, 1056, 1, 32, nullptr);
    old = SelectObject(reference, surface);
    const int mm_x = GetDeviceCaps(reference, HORZSIZE), mm_y = GetDeviceCaps(reference, VERTSIZE);
    // The frame is in hundredths of a millimetre, hence the device's millimetres times 100.
    RECT frame{0, 0, mm_x * 100, mm_y * 100};
    dc = CreateEnhMetaFileA(reference, nullptr, &frame, nullptr);
    // In this mode y grows up the page, so places on the page have negative y: (1440, -1440) is
    // one inch in and one inch down.
    SetMapMode(dc, MM_TWIPS);
  }
  ~page_recorder() {
    // Reached with a live dc only when finish was not called; the recording is then closed and
    // thrown away.
    if (dc) DeleteEnhMetaFile(CloseEnhMetaFile(dc));
    // The bitmap is taken out of the DC first, since a selected bitmap cannot be deleted.
    SelectObject(reference, old);
    DeleteObject(surface);
    DeleteDC(reference);
  }
  // Ends the recording and hands the metafile to the caller, who must delete it. Clearing dc keeps
  // the destructor from closing it a second time.
  HENHMETAFILE finish() {
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    dc = nullptr;
    return metafile;
  }
  HDC dc = nullptr;
  HDC reference = nullptr;
  HBITMAP surface = nullptr;
  HGDIOBJ old = nullptr;
};

// A negative height asks for the character height without internal leading, so -240 in twips is a
// 12 point font.
HFONT select_font(HDC dc, const char* face, int height, int weight = FW_NORMAL, bool italic = false) {
  HFONT font = CreateFontA(height, 0, 0, 0, weight, italic, 0, 0, 0, 0, 0, 0, 0, face);
  SelectObject(dc, font);
  return font;
}

class MetaPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    // The count starts at zero for each test, which lets a test check the exact number of boxes it
    // raised.
    platform::ui_reset_box_count();
    use_test_fonts();
    // ctest runs the tests side by side: each has files of its own.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The test's own name goes into the file name, so no two tests of this fixture write the same
    // file.
    path = scratch("meta_pdf_" + name + ".pdf");
    // A file left by an earlier run would make a check that nothing was saved fail.
    std::remove(path.c_str());
  }
  void TearDown() override {
    // Setting KEEP_PDF in the environment leaves the written file in place for a look at it.
    if (!std::getenv("KEEP_PDF")) std::remove(path.c_str());
    platform::ui_set_quiet(false);
  }

  // One PDF from pages drawn by the callbacks, each with its size code.
  int make(const std::vector<std::pair<std::function<void(HDC)>, int>>& pages, meta_pdf* writer = nullptr) {
    meta_pdf own;
    // A test passes its own writer to set fields such as the custom page size beforehand, or to
    // read the writer's state afterwards. The first negative result ends the run, and nothing is
    // written then.
    meta_pdf& w = writer ? *writer : own;
    int result = w.start_pdf();
    if (result < 0) return result;
    for (const auto& [draw, code] : pages) {
      page_recorder page;
      draw(page.dc);
      HENHMETAFILE metafile = page.finish();
      result = w.add_meta(metafile, code);
      // Deleted before the result is looked at, so a refused page does not leak its metafile. The
      // writer therefore cannot rely on the handle after add_meta returns.
      DeleteEnhMetaFile(metafile);
      if (result < 0) return result;
    }
    return w.write(path.c_str(), nullptr);
  }

  // The uncompressed content of the written file.
  std::string content() {
    const std::string plain = path + ".qdf.pdf";
    // The QDF form has the streams uncompressed, and without object streams each object stands as
    // plain text, so operators and dictionary keys can be searched for directly.
    run("qpdf --qdf --object-streams=disable '" + path + "' '" + plain + "'");
    FILE* f = std::fopen(plain.c_str(), "rb");
    std::string text;
    // With no file to read the text stays empty. A search for something then fails as it should,
    // but a count expected to be zero would pass, so such a test also checks the PDF by other
    // means.
    if (f) {
      char buffer[65536];
      size_t got;
      while ((got = fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
      std::fclose(f);
    }
    std::remove(plain.c_str());
    return text;
  }

  std::string path;
};

void text_at(HDC dc, int x, int y, const char* text) { TextOutA(dc, x, y, text, int(std::strlen(text))); }

// Without a list of its own the writer reads the system's font files (the
// other tests give it theirs).
TEST(MetaPdfSystemFonts, FacesAreFoundInTheFontLibrarysList) {
  platform::ui_set_quiet(true);
  // A null list clears the one given before and marks it as not given, so the next request for the
  // font files loads the system's.
  pdf_export_dll::set_font_files(nullptr, 0);
  const std::string path = scratch("meta_pdf_system_fonts.pdf");
  meta_pdf writer;
  ASSERT_EQ(writer.start_pdf(), 0);
  page_recorder page;
  // This family is not among the files of use_test_fonts, so finding it in the PDF shows that the
  // system's list was read.
  select_font(page.dc, "Liberation Mono", -240);
  text_at(page.dc, 1440, -1440, "Mono face");
  HENHMETAFILE metafile = page.finish();
  ASSERT_EQ(writer.add_meta(metafile, MP_SIZE_LETTER), 0);
  DeleteEnhMetaFile(metafile);
  ASSERT_EQ(writer.write(path.c_str(), nullptr), 0);
  EXPECT_NE(run("pdffonts '" + path + "'").find("LiberationMono"), std::string::npos);
  std::remove(path.c_str());
  platform::ui_set_quiet(false);
}

// One file holds all four pages, so the sizes must be kept page by page. The landscape bit swaps
// the sides: Letter's 612 x 792 becomes 792 x 612, and A4's width becomes 841.89.
TEST_F(MetaPdf, PageSizeCodesGiveThePdfPageSizes) {
  meta_pdf writer;
  // The custom size is in points and is read from the writer's fields, so it has to be set before
  // the page is added.
  writer.custom_height = 935;
  writer.custom_width = 612;
  auto blank = [](HDC dc) { text_at(dc, 1440, -1440, "x"); };
  ASSERT_EQ(make({{blank, MP_SIZE_LETTER},
                  {blank, MP_SIZE_LETTER | MP_LANDSCAPE},
                  {blank, MP_SIZE_A4 | MP_LANDSCAPE},
                  {blank, MP_SIZE_CUSTOM}},
                 &writer),
            0);
  EXPECT_NE(run("qpdf --check '" + path + "'").find("No syntax or stream encoding errors"), std::string::npos);
  const std::string info = run("pdfinfo -f 1 -l 4 '" + path + "'");
  EXPECT_NE(info.find("Page    1 size:  612 x 792 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    2 size:  792 x 612 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    3 size:  841.89 x 595.276 pts"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    4 size:  612 x 935 pts"), std::string::npos) << info;
}

// Each selection takes another way to a font: a standard name, a standard name in lower case with
// bold and italic, a listed file picked by weight, a listed file picked by slant, and a name that
// is neither standard nor listed.
TEST_F(MetaPdf, FacesMapToStandardEmbeddedAndFallbackFonts) {
  ASSERT_EQ(make({{[](HDC dc) {
                     select_font(dc, "Times", -240);
                     text_at(dc, 1440, -1440, "Standard Times");
                     select_font(dc, "helvetica", -240, FW_BOLD, true);
                     text_at(dc, 1440, -2000, "Bold oblique");
                     select_font(dc, "Liberation Sans", -240, FW_BOLD);
                     text_at(dc, 1440, -2880, "Embedded bold");
                     // A second font object for the same face and weight, so that reuse has to go
                     // by the face and not by the object's index.
                     select_font(dc, "Liberation Sans", -240, FW_BOLD);
                     text_at(dc, 1440, -3200, "Again bold");
                     select_font(dc, "Liberation Serif", -240, FW_NORMAL, true);
                     text_at(dc, 1440, -3600, "Oblique file");
                     select_font(dc, "Courier New", -240);
                     text_at(dc, 1440, -4320, "Not standard");
                   },
                   MP_SIZE_LETTER}}),
            0);
  const std::string fonts = run("pdffonts '" + path + "'");
  EXPECT_NE(fonts.find("Times-Roman"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("Helvetica-BoldOblique"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("LiberationSans-Bold"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("LiberationSerif-Italic"), std::string::npos) << fonts;
  EXPECT_EQ(count_of(fonts, "LiberationSans-Bold"), 1u) << "the bold file loads once";
  // "Courier New" is no standard face and is not in the list: Times.
  EXPECT_EQ(fonts.find("Courier"), std::string::npos) << fonts;
  // Times is not embedded; the TrueType faces are.
  for (const char* line_start : {"Times-Roman", "LiberationSans-Bold"}) {
    const size_t at = fonts.find(line_start);
    // Cuts out the one row of the pdffonts table that belongs to this face, up to its line end.
    const std::string line = fonts.substr(at, fonts.find('\n', at) - at);
    EXPECT_NE(line.find(std::string(line_start) == "Times-Roman" ? " no " : " yes "), std::string::npos) << line;
  }
  // Reading the words back shows that the characters keep their meaning under both a standard and
  // an embedded font.
  const std::string text = run("pdftotext -layout '" + path + "' -");
  EXPECT_NE(text.find("Standard Times"), std::string::npos) << text;
  EXPECT_NE(text.find("Embedded bold"), std::string::npos) << text;
}

// The job still succeeds with a result of 0; the replaced font is reported only by a message box.
TEST_F(MetaPdf, AFontFileThatDoesNotLoadIsReplacedByTimesAndWarned) {
  ASSERT_EQ(make({{[](HDC dc) {
                     select_font(dc, "Broken Face", -240);
                     text_at(dc, 1440, -1440, "Fallback");
                   },
                   MP_SIZE_LETTER}}),
            0);
  EXPECT_NE(run("pdffonts '" + path + "'").find("Times-Roman"), std::string::npos);
  EXPECT_NE(platform::ui_last_box_text().find("Could not translate all fonts to PDF."), std::string::npos);
}

TEST_F(MetaPdf, CharactersBeyondAnsiUseTheCustomEncoding) {
  ASSERT_EQ(make({{[](HDC dc) {
                     select_font(dc, "Liberation Sans", -240);
                     // Plain letters, two Cyrillic letters that have no place in the ANSI set, and
                     // the euro sign, all in one string.
                     const char16_t text[] = u"Ab \u0416\u0436 \u20AC!";
                     TextOutW(dc, 1440, -1440, text, int(std::char_traits<char16_t>::length(text)));
                   },
                   MP_SIZE_LETTER}}),
            0);
  EXPECT_NE(run("qpdf --check '" + path + "'").find("No syntax or stream encoding errors"), std::string::npos);
  const std::string text = run("pdftotext -layout -enc UTF-8 '" + path + "' -");
  // U+0416 and U+0436 in UTF-8: 0x416 splits into 10000 and 010110, which gives the bytes D0 96.
  EXPECT_NE(text.find("\xD0\x96\xD0\xB6"), std::string::npos) << text;  // the two Cyrillic letters
  EXPECT_NE(text.find("Ab"), std::string::npos) << text;
  const std::string fonts = run("pdffonts '" + path + "'");
  EXPECT_NE(fonts.find("Custom"), std::string::npos) << fonts;
  // The ToUnicode map is what lets a reader turn the custom codes back into characters.
  EXPECT_NE(content().find("/ToUnicode"), std::string::npos);
}

TEST_F(MetaPdf, TheCustomMapHolds224CharactersAndWarnsOfTheRest) {
  meta_pdf writer;
  std::vector<uint8_t> use(65536, 0);
  // Marks 0x400 to 0x4E5, six more than the map holds. The first 224 go in, in ascending order, so
  // the last one held is 0x4DF.
  for (int i = 0; i < 230; ++i) use[0x400 + i] = 1;
  ASSERT_EQ(writer.start_pdf(), 0);
  // Running out of room is no failure: the call returns 0 and the loss is kept in flags, to be
  // told when the file is written.
  EXPECT_EQ(writer.add_unicode_translation(use.data()), 0);
  EXPECT_EQ(writer.custom_count, 224);
  EXPECT_EQ(writer.custom_map[0], 0x400);
  EXPECT_EQ(writer.custom_map[223], 0x400 + 223);
  EXPECT_TRUE(writer.flags & MP_UNENCODED_CHAR);
  page_recorder page;
  select_font(page.dc, "Liberation Sans", -240);
  // 0x401 is in the map's second place; 0x4E5 is the last one marked and had no room.
  const char16_t text[] = u"\u0401\u04E5";  // in the map, and one beyond it
  TextOutW(page.dc, 1440, -1440, text, 2);
  HENHMETAFILE metafile = page.finish();
  ASSERT_EQ(writer.add_meta(metafile, MP_SIZE_LETTER), 0);
  DeleteEnhMetaFile(metafile);
  ASSERT_EQ(writer.write(path.c_str(), nullptr), 0);
  EXPECT_NE(platform::ui_last_box_text().find("Could not encode all Unicode characters to PDF."), std::string::npos);
}

// The table has one byte for each character. Marks from 0x80 can be ANSI bytes and are stored as
// the character they stand for, so 0x80 arrives in the map as 0x20AC.
TEST_F(MetaPdf, SeedingTakesTheAnsiBytesFrom20) {
  meta_pdf writer;
  std::vector<uint8_t> use(65536, 0);
  use[0x416] = 1;
  use[0x80] = 1;  // the euro sign's byte
  use[19] = 1;    // below 20: not seeded
  // Works on a writer that has not been started, as filling the map needs no document.
  ASSERT_EQ(writer.add_unicode_translation(use.data()), 0);
  // Three were marked and two are held: the mark at 19 is dropped.
  ASSERT_EQ(writer.custom_count, 2);
  EXPECT_EQ(writer.custom_map[0], 0x416);
  EXPECT_EQ(writer.custom_map[1], 0x20AC);
}

TEST_F(MetaPdf, FontSizesAndCentredText) {
  ASSERT_EQ(make({{[](HDC dc) {
                     // 181 twips are 9.05 points, and the expected 9.1 shows that sizes are
                     // rounded to a tenth of a point.
                     select_font(dc, "Times", -181);
                     // With centring the x given to the text call is the middle of the line, not
                     // its left edge.
                     SetTextAlign(dc, TA_CENTER | TA_BASELINE);
                     text_at(dc, 6000, -2880, "Centred words");
                   },
                   MP_SIZE_LETTER}}),
            0);
  const std::string c = content();
  EXPECT_NE(c.find("9.1 Tf"), std::string::npos) << "height -181 in twips is 9.1 points";
  // The words' box is centred on 300 points (6000 twips).
  const std::string box = run("pdftotext -bbox '" + path + "' -");
  // The tool prints a box for each word, so the line runs from the first word's xMin to the last
  // word's xMax.
  const size_t first = box.find("xMin=\""), last = box.rfind("xMax=\"");
  ASSERT_NE(first, std::string::npos) << box;
  // The 6 steps over the six characters of the attribute's name, equals sign and quote, so that
  // atof starts at the number.
  const double x_min = std::atof(box.c_str() + first + 6), x_max = std::atof(box.c_str() + last + 6);
  EXPECT_NEAR((x_min + x_max) / 2, 300.0, 1.5) << box;
}

TEST_F(MetaPdf, LinesGatherIntoOnePathAndPensSetWidthAndDashes) {
  ASSERT_EQ(make({{[](HDC dc) {
                     // A width of 20 twips is 1 point, which gives the "1 w" and the dashes of one
                     // on and one off looked for below.
                     HPEN dotted = CreatePen(PS_DOT, 20, RGB(0, 0, 0));
                     SelectObject(dc, dotted);
                     MoveToEx(dc, 1440, -1440, nullptr);
                     LineTo(dc, 2880, -1440);
                     LineTo(dc, 2880, -2880);
                     LineTo(dc, 2880, -2880);  // to the current point: nothing
                   },
                   MP_SIZE_LETTER}}),
            0);
  const std::string c = content();
  EXPECT_NE(c.find("1 w"), std::string::npos) << c.substr(0, 2000);
  EXPECT_NE(c.find("[1 1 ] 0 d"), std::string::npos);
  // Three lines were drawn, but the one ending where it began adds no segment.
  EXPECT_EQ(count_of(c, " l\n"), 2u);
  // Both segments share one path; a stroke for each would start the dashes anew at the corner.
  EXPECT_EQ(count_of(c, "\nS\n"), 1u) << "one stroke for both lines";
}

TEST_F(MetaPdf, ShapesFillWithTheBrushAndANullPenDoesNotStroke) {
  ASSERT_EQ(make({{[](HDC dc) {
                     // The null pen leaves the polygon with a fill and no outline, the PDF
                     // operator f.
                     SelectObject(dc, GetStockObject(NULL_PEN));
                     HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
                     SelectObject(dc, red);
                     POINT triangle[3] = {{1440, -1440}, {2880, -1440}, {1440, -2880}};
                     Polygon(dc, triangle, 3);
                     // The red brush is still selected here, so the ellipse is both filled and
                     // stroked, the operator B.
                     SelectObject(dc, GetStockObject(BLACK_PEN));
                     Ellipse(dc, 4000, -1440, 5440, -2880);
                   },
                   MP_SIZE_LETTER}}),
            0);
  const std::string c = content();
  // PDF colours run from 0 to 1, so RGB(255, 0, 0) is written as 1 0 0.
  EXPECT_NE(c.find("1 0 0 rg"), std::string::npos);
  EXPECT_NE(c.find("\nf\n"), std::string::npos) << "the polygon is filled only";
  EXPECT_NE(c.find("\nB\n"), std::string::npos) << "the ellipse is filled and stroked";
  EXPECT_NE(c.find(" c\n"), std::string::npos) << "the ellipse is drawn with curves";
}

TEST_F(MetaPdf, BlitsBecomeRectanglesImagesOrCopies) {
  ASSERT_EQ(make({{[](HDC dc) {
                     // A solid pattern blit: a filled rectangle.
                     HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
                     SelectObject(dc, blue);
                     PatBlt(dc, 1440, -1440, 1440, 720, PATCOPY);
                     // A hatched one: copied from the played picture.
                     LOGBRUSH hatch{BS_HATCHED, RGB(0, 128, 0), 2};
                     SelectObject(dc, CreateBrushIndirect(&hatch));
                     PatBlt(dc, 1440, -4000, 1440, 720, PATCOPY);
                     // A source copy and a transparent blit carry their bitmaps.
                     HDC source = CreateCompatibleDC(nullptr);
                     HBITMAP bitmap = CreateBitmap(8, 8, 1, 32, nullptr);
                     HGDIOBJ old = SelectObject(source, bitmap);
                     RECT all{0, 0, 8, 8};
                     FillRect(source, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
                     SetPixel(source, 2, 2, RGB(200, 0, 0));
                     BitBlt(dc, 4000, -1440, 1440, 1440, source, 0, 0, SRCCOPY);
                     // White is the transparent colour, and the bitmap is white but for one pixel,
                     // so nearly all of it is masked out.
                     TransparentBlt(dc, 6000, -1440, 1440, 1440, source, 0, 0, 8, 8, RGB(255, 255, 255));
                     BitBlt(dc, 8000, -1440, 0, 1440, source, 0, 0, SRCCOPY);  // no width: nothing
                     SelectObject(source, old);
                     DeleteObject(bitmap);
                     DeleteDC(source);
                   },
                   MP_SIZE_LETTER}}),
            0);
  EXPECT_NE(run("qpdf --check '" + path + "'").find("No syntax or stream encoding errors"), std::string::npos);
  const std::string c = content();
  EXPECT_NE(c.find("0 0 1 rg"), std::string::npos);
  EXPECT_EQ(count_of(c, " re\n"), 1u) << "only the solid blit is a rectangle";
  EXPECT_EQ(count_of(c, "/Subtype /Image"), 3u) << "the hatched copy, the source copy and the transparent blit";
  // The mask array may be spread over spaces and lines, so both are stripped and the numbers run
  // together. The six values are a lowest and a highest for each of red, green and blue.
  std::string packed;
  for (char ch : c)
    if (ch != ' ' && ch != '\n') packed.push_back(ch);
  EXPECT_NE(packed.find("/Mask[255255255255255255]"), std::string::npos) << "white is transparent";
}

// The page as poppler draws the PDF, pixel for pixel against the writer's
// own played picture of the records (one pixel a point, no smoothing on
// either side): pattern blits up and down the page, the hatched copy,
// paths and pictures placed and turned as they play agree but for the
// rounding of curved edges.
TEST_F(MetaPdf, ThePdfDrawsAsThePlayedPicture) {
  auto draw = [](HDC dc) {
    SelectObject(dc, CreateSolidBrush(RGB(0, 0, 255)));
    PatBlt(dc, 1440, -1440, 2880, 1440, PATCOPY);    // up the page from one inch down
    PatBlt(dc, 1440, -2880, 2880, -720, PATCOPY);    // down from two inches
    LOGBRUSH hatch{BS_HATCHED, RGB(0, 128, 0), 3};
    SelectObject(dc, CreateBrushIndirect(&hatch));
    // A negative height in twips runs down the page, so this covers the second inch, from -1440 to
    // -2880.
    PatBlt(dc, 5760, -1440, 2880, -1440, PATCOPY);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, CreateSolidBrush(RGB(255, 0, 0)));
    POINT box[4] = {{1440, -4320}, {4320, -4320}, {4320, -7200}, {1440, -7200}};
    Polygon(dc, box, 4);
    SelectObject(dc, CreatePen(PS_SOLID, 40, RGB(0, 0, 0)));
    SelectObject(dc, CreateSolidBrush(RGB(255, 255, 0)));
    Ellipse(dc, 5760, -4320, 8640, -7200);
    MoveToEx(dc, 1440, -8640, nullptr);
    LineTo(dc, 8640, -8640);
    LineTo(dc, 8640, -10080);
    // A picture whose top left quarter is black, stretched each way.
    HDC source = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(source, bitmap);
    RECT all{0, 0, 16, 16}, quarter{0, 0, 8, 8};
    FillRect(source, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(source, &quarter, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // This copy and the next cover the same rows, -11520 to -12960, one drawn downwards and one
    // upwards. The black quarter shows which way up each landed.
    StretchBlt(dc, 1440, -11520, 1440, -1440, source, 0, 0, 16, 16, SRCCOPY);
    StretchBlt(dc, 4320, -12960, 1440, 1440, source, 0, 0, 16, 16, SRCCOPY);
    TransparentBlt(dc, 7200, -11520, 1440, 1440, source, 0, 0, 16, 16, RGB(255, 255, 255));
    SelectObject(source, old);
    DeleteObject(bitmap);
    DeleteDC(source);
  };
  meta_pdf writer;
  ASSERT_EQ(make({{draw, MP_SIZE_LETTER}}, &writer), 0);
  std::vector<uint8_t> raw;
  int width = 0, height = 0;
  // The played picture is still held in play_dc after the file is written, which is why the test
  // keeps a writer of its own.
  ASSERT_EQ(writer.hdc_to_raw(writer.play_dc, &raw, &width, &height), 0);
  // A Letter page is 612 by 792 points, so these sizes confirm the one pixel a point that the
  // comparison rests on.
  ASSERT_EQ(width, 612);
  ASSERT_EQ(height, 792);
  const std::string played = path + ".played.ppm", drawn = path + ".drawn";
  {
    FILE* f = std::fopen(played.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // A binary PPM has only this header before its pixels, so raw has to hold three bytes a pixel,
    // rows from the top, without padding.
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    std::fwrite(raw.data(), 1, raw.size(), f);
    std::fclose(f);
  }
  // At 72 dots an inch one pixel is one point, the same size as the played picture.
  run("pdftoppm -r 72 -aa no -aaVector no -singlefile '" + path + "' '" + drawn + "'");
  // Compared in blocks of 4 by 4 points, so that edges rounded a point the
  // other way (the ellipse's outline, the polygon's last row) do not count:
  // a shape left out, misplaced or turned differs by some 80 blocks or more.
  run("convert '" + played + "' -scale 25% '" + played + ".png'");
  run("convert '" + drawn + ".ppm' -scale 25% '" + drawn + ".png'");
  // The AE metric counts differing pixels, and each pixel here stands for 4 by 4 points. The
  // smallest shape, a black quarter of 36 by 36 points, is 81 of them, far above the limit of 10.
  const std::string blocks = run("compare -metric AE -fuzz 60% '" + played + ".png' '" + drawn + ".png' null:");
  EXPECT_LT(std::atof(blocks.c_str()), 10) << blocks << " blocks differ; in pixels: "
                                           << run("compare -metric AE -fuzz 10% '" + played + "' '" + drawn + ".ppm' null:");
  if (!std::getenv("KEEP_PDF"))
    for (const std::string& file : {played, played + ".png", drawn + ".ppm", drawn + ".png"}) std::remove(file.c_str());
}

// Text is drawn into the played picture only on pages that copy from it;
// there, a copy shows the text played before it: an arc over a line of text
// is copied with the text, unlike the same arc alone.
TEST_F(MetaPdf, ACopyFromThePlayedPictureHoldsTheTextBeforeIt) {
  // The same arc goes on both pages at the same place, so the two copied images cover the same
  // area and can be compared directly.
  auto arc = [](HDC dc) { Arc(dc, 1440, -1440, 4320, -2160, 4320, -1800, 1440, -1800); };
  // The text is played before the arc; played after it, it could not be in the arc's copy.
  ASSERT_EQ(make({{[&](HDC dc) {
                     select_font(dc, "Liberation Sans", -480);
                     text_at(dc, 1500, -1500, "Under the arc");
                     arc(dc);
                   },
                   MP_SIZE_LETTER},
                  {arc, MP_SIZE_LETTER}}),
            0);
  const std::string images = path + ".image";
  // The images are numbered in page order: 000 comes from the page with the text, 001 from the one
  // with the arc alone.
  run("pdfimages -png '" + path + "' '" + images + "'");
  const std::string with_text = images + "-000.png", alone = images + "-001.png";
  ASSERT_TRUE(exists(with_text) && exists(alone)) << run("pdfimages -list '" + path + "'");
  // More than 50 differing pixels are asked for, so that a few stray ones would not pass for text.
  EXPECT_GT(std::atof(run("compare -metric AE '" + with_text + "' '" + alone + "' null:").c_str()), 50)
      << "the first copy holds the played text";
  std::remove(with_text.c_str());
  std::remove(alone.c_str());
}

// Copies of areas no picture can hold, or wholly off the page, draw
// nothing; the page goes on and the file is whole.
TEST_F(MetaPdf, CopiesOfHugeOrFarAreasDrawNothing) {
  ASSERT_EQ(make({{[](HDC dc) {
                     // In MM_TEXT the numbers below are pixels, with y growing down the page.
                     SetMapMode(dc, MM_TEXT);
                     // The sides are 4000000000 long, more than a signed 32-bit number holds, so
                     // the size cannot be worked out in int.
                     Arc(dc, -2000000000, -2000000000, 2000000000, 2000000000, 0, 0, 1, 1);
                     // A small arc of ordinary size, but far beyond the right and lower edges of
                     // the page.
                     Arc(dc, 100000, 100000, 100200, 100200, 0, 0, 1, 1);
                     HDC source = CreateCompatibleDC(nullptr);
                     HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
                     HGDIOBJ old = SelectObject(source, bitmap);
                     // The right edge, 2000000000 plus 2000000000, also passes the 32-bit range.
                     // This raster operation mixes the source with what is already drawn.
                     BitBlt(dc, 2000000000, 10, 2000000000, 10, source, 0, 0, SRCINVERT);
                     SelectObject(source, old);
                     DeleteObject(bitmap);
                     DeleteDC(source);
                     // Text recorded after the refused copies shows that they did not end the
                     // page.
                     text_at(dc, 96, 96, "Still here");
                   },
                   MP_SIZE_LETTER}}),
            0);
  EXPECT_NE(run("qpdf --check '" + path + "'").find("No syntax or stream encoding errors"), std::string::npos);
  EXPECT_EQ(count_of(content(), "/Subtype /Image"), 0u);
  EXPECT_NE(run("pdftotext '" + path + "' -").find("Still here"), std::string::npos);
}

// The result stays 0, and two records of the same unsupported kind raise one box between them, not
// one each.
TEST_F(MetaPdf, AnUnknownRecordStillMakesItsPageAndWarnsOnceAtWriting) {
  ASSERT_EQ(make({{[](HDC dc) {
                     text_at(dc, 1440, -1440, "Kept");
                     Rectangle(dc, 1440, -2880, 2880, -4320);  // no PDF form
                     Rectangle(dc, 1440, -2880, 2880, -4320);
                   },
                   MP_SIZE_LETTER}}),
            0);
  EXPECT_EQ(platform::ui_box_count(), 1u);
  EXPECT_NE(platform::ui_last_box_text().find("Errors occured while processing PDF.  File contents may not match original."),
            std::string::npos);
  EXPECT_NE(run("pdftotext '" + path + "' -").find("Kept"), std::string::npos);
}

TEST_F(MetaPdf, CoordinatesFollowTheMappingMode) {
  meta_pdf writer;
  // The fields are set by hand and no document is started, as the conversion depends on nothing
  // but the page height and the mapping mode.
  writer.page_height = 792;
  writer.map_mode = MM_TWIPS;
  float x = 0, y = 0;
  writer.translate_coordinates(1440, -1440, &x, &y);
  EXPECT_FLOAT_EQ(x, 72);
  // PDF measures y from the bottom of the page: one inch down on a 792 point page is 720.
  EXPECT_FLOAT_EQ(y, 792 - 72);
  const struct {
    int mode;
    double value;
    float points;
  } modes[] = {{MM_LOMETRIC, 254, 72}, {MM_HIMETRIC, 2540, 72}, {MM_LOENGLISH, 100, 72}, {MM_HIENGLISH, 1000, 72}};
  for (const auto& m : modes) {
    writer.map_mode = m.mode;
    writer.translate_coordinates(m.value, -m.value, &x, &y);
    EXPECT_NEAR(x, m.points, 0.01) << m.mode;
    EXPECT_NEAR(y, 792 - m.points, 0.01) << m.mode;
  }
  float w = 0, h = 0;
  writer.map_mode = MM_TWIPS;
  // An extent is only scaled, not measured from the page's bottom, and loses its sign: -720 twips
  // give 36 points.
  writer.translate_extent(2880, -720, &w, &h);
  EXPECT_FLOAT_EQ(w, 144);
  EXPECT_FLOAT_EQ(h, 36);
}

TEST_F(MetaPdf, ALongDestinationIsRefusedAndLeavesNoFile) {
  meta_pdf writer;
  ASSERT_EQ(writer.start_pdf(), 0);
  page_recorder page;
  text_at(page.dc, 1440, -1440, "x");
  HENHMETAFILE metafile = page.finish();
  ASSERT_EQ(writer.add_meta(metafile, MP_SIZE_LETTER), 0);
  DeleteEnhMetaFile(metafile);
  // The page itself was accepted, so the refusal below comes from write and the length of the name
  // alone.
  const std::string long_name = scratch(std::string(4100, 'n') + ".pdf");
  // The extra bit is part of the result, so code that compares with plain ERROR_CANCEL does not
  // match this case.
  EXPECT_EQ(writer.write(long_name.c_str(), nullptr), ERROR_CANCEL | 0x100000);
  EXPECT_NE(platform::ui_last_box_text().find("Destination filename is too long."), std::string::npos);
}

TEST_F(MetaPdf, ALibharuErrorCancelsTheJobAndSavesNothing) {
  meta_pdf writer;
  // Only the height is out of range; the width is an ordinary one, so the error comes from the
  // height.
  writer.custom_height = 20000;  // beyond libHaru's page sizes
  writer.custom_width = 612;
  ASSERT_EQ(make({{[](HDC dc) { text_at(dc, 1440, -1440, "x"); }, MP_SIZE_CUSTOM}}, &writer), ERROR_CANCEL);
  EXPECT_NE(platform::ui_last_box_text().find("An error was encountered (ID: 0x"), std::string::npos);
  // SetUp removed any older file of this name, so a file found here could only come from this job.
  EXPECT_FALSE(exists(path));
}

TEST_F(MetaPdf, CallsOutOfOrderAreRefused) {
  meta_pdf writer;
  page_recorder page;
  // An empty recording will do, since each call that gets it is refused.
  HENHMETAFILE metafile = page.finish();
  EXPECT_EQ(writer.add_meta(metafile, 0), ERROR_CONDITION);
  ASSERT_EQ(writer.start_pdf(), 0);
  // A second start is refused but leaves the first one standing: the calls below fail on their
  // parameters, not on the order.
  EXPECT_EQ(writer.start_pdf(), ERROR_CONDITION);
  EXPECT_EQ(writer.add_meta(metafile, 13), ERROR_PARAMETER);  // no such page size
  EXPECT_EQ(writer.add_meta(nullptr, 0), ERROR_PARAMETER);
  DeleteEnhMetaFile(metafile);
}

}  // namespace
