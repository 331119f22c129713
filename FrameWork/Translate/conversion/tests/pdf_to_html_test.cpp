// The PDF-to-HTML converter over documents made in memory: the document's
// head, pages and foot, the image files, the content box and the page
// division, and the zone operations the page export relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_files.h"
#include "FrameWork/Support/files/input_stream.h"
#include "FrameWork/Support/files/output_stream.h"
#include "FrameWork/Support/filetypes/tests/peer_tools.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"
#include "FrameWork/Translate/pdf/tests/pdf_interpreter_support.h"

namespace {

namespace fs = std::filesystem;

// Builds the body of a square grey picture object with one byte per pixel, every byte 0x80. The
// stream has no filter, so /Length is the pixel count itself: a size of 2 gives 4 bytes. The
// newline before endstream is not counted.
std::string image_xobject(int size_pixels) {
  const std::string data(size_t(size_pixels * size_pixels), '\x80');
  return "<< /Type /XObject /Subtype /Image /Width " + std::to_string(size_pixels) + " /Height " +
         std::to_string(size_pixels) + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Length " +
         std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// Pages that each paint the image object 5 0 R with the content given.
std::string pictured_pdf(const std::vector<std::string>& streams, int size_pixels = 2) {
  // An object's number is its place in this list plus one, so the picture in the fifth place is
  // object 5, the number each page's resources name. The three empty strings hold places 2 to 4
  // and are filled after the loop. Putting anything before the picture breaks the 5 0 R reference.
  std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", "", "", "", image_xobject(size_pixels)};
  std::string kids;
  for (const std::string& content : streams) {
    // Each page takes two numbers in a row, the page and then its content. With five bodies in the
    // list the first page is 6 and its content 7, the next 8 and 9. The page refers to its content
    // as page + 1, so the two push_back calls must stay in this order.
    const int page = int(bodies.size()) + 1;
    kids += std::to_string(page) + " 0 R ";
    bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /XObject << /I 5 0 R >> >>"
                     " /Contents " + std::to_string(page + 1) + " 0 R >>");
    bodies.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
  }
  // The page tree can be written only now, when the loop has collected the numbers of all the
  // pages in kids.
  bodies[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(streams.size()) + " >>";
  // Objects 3 and 4 are empty dictionaries that nothing refers to; they keep the picture at number
  // 5.
  bodies[2] = "<< >>";
  bodies[3] = "<< >>";
  return build_pdf(bodies, "/Root 1 0 R");
}

// One conversion into a fresh folder.
struct conversion_run {
  // Prepares a converter that reads from memory and has the default options. A test changes
  // converter.options between this constructor and run(); a change made earlier would be
  // overwritten by set_default_options(). The bytes are moved into a member because the input
  // stream is handed a pointer to them.
  explicit conversion_run(std::string bytes) : data(std::move(bytes)) {
    // The process id keeps test processes that run side by side apart, and the counter keeps the
    // runs within one process apart.
    folder = fs::temp_directory_path() / ("pth_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // A process id can come round again, so a folder left by an earlier process is cleared first.
    // Leftover pictures would otherwise show up in images() and shift the numbering of new files.
    fs::remove_all(folder);
    fs::create_directories(folder);
    input.set_silent();
    input.give_pointer(data.data(), int(data.size()));
    converter.input = &input;
    converter.set_default_options();
    converter.dtd = 48;
  }
  ~conversion_run() { fs::remove_all(folder); }
  // Converts into out.htm and returns the converter's own result, or ERROR_FILE when the output
  // file cannot be opened. The html member is filled from the file whatever the result, so a test
  // can also look at what a failed conversion left behind.
  int run() {
    output_name = (folder / "out.htm").string();
    output.set_silent();
    if (output.give_file(output_name.c_str(), 1) < 0) return ERROR_FILE;
    converter.output_stream = &output;
    converter.output_file_name = output_name;
    const int result = converter.stream_to_image("test");
    // Closed before the file is read back, so that html holds the whole output and not just the
    // part already flushed.
    output.close();
    html = test_files::read_file(output_name);
    return result;
  }
  // Counts plain substring matches, not tags: "<html" does not match "</html>", because the slash
  // comes between, but "<head" would also match any longer tag name that starts the same way.
  int count(const std::string& what) const {
    int n = 0;
    for (size_t at = html.find(what); at != std::string::npos; at = html.find(what, at + 1)) ++n;
    return n;
  }
  // Lists the file names in the graphics folder, or nothing when there is no such folder. If
  // graphics exists it must be a folder, as the directory iterator throws on a plain file.
  std::vector<std::string> images() const {
    std::vector<std::string> names;
    if (fs::exists(folder / "graphics"))
      for (const auto& e : fs::directory_iterator(folder / "graphics")) names.push_back(e.path().filename().string());
    // A directory is walked in no fixed order, so the names are sorted to be comparable with a
    // written-out list.
    std::sort(names.begin(), names.end());
    return names;
  }
  int logged(int id) { return count_log_messages(converter.messages, id); }
  // Shared by all runs of the process and raised once in each constructor; it makes the folder
  // names differ.
  static inline int counter = 0;
  // Members are destroyed in reverse order of declaration: the converter goes first, then the
  // streams it points to, then the bytes the input stream was given. Keep the converter last and
  // data ahead of input.
  std::string data, output_name, html;
  fs::path folder;
  iStream input;
  oStream output;
  pdf_to_html converter;
};

// A page content with no text, just a horizontal line one point wide from (72, 700) to (300, 700).
// It makes a page that is not empty without bringing in a font.
const char* kRule = "1 w 72 700 m 300 700 l S";

// Breaks stand between pages, so there is one fewer than there are pages: none for one page, three
// for four. Leaving out the head and foot does not change that, and the fragment of three pages
// still has two.
TEST(PdfToHtml, HeadPagesAndFoot) {
  struct row {
    const char* name;
    int pages;
    uint32_t flags;
    int heads, breaks, feet;
  } rows[] = {
      {"one page: head, page, foot, no break", 1, 0, 1, 0, 1},
      {"four pages: three simple breaks", 4, 0, 1, 3, 1},
      {"a body fragment: the pages alone", 3, PTH_FLAG_NO_HEAD_FOOT, 0, 2, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    conversion_run run(pages_pdf(std::vector<std::string>(size_t(r.pages), kRule)));
    // Assigns the whole flag word, so whatever flags the defaults had set are gone, also in the
    // rows that give 0.
    run.converter.options.flags = r.flags;
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(run.count("<html"), r.heads);
    EXPECT_EQ(run.count("</html>"), r.feet);
    EXPECT_EQ(run.count("<head"), r.heads);
    // The text is written as references, and the head names the character
    // set so that no reader guesses one from the bytes.
    EXPECT_EQ(run.count("charset=UTF-8"), r.heads);
    EXPECT_EQ(run.count("break-before: page"), r.breaks) << run.html;
  }
}

TEST(PdfToHtml, ASidewaysPageKeepsItsText) {
  // Lines turned a quarter to the left, each to the right of the one
  // before: the page is zoned and written turned upright, where each
  // line's box reaches below its corner.
  std::string content;
  // The matrix 0 1 -1 0 makes the text advance up the page. The baselines stand 16 points apart,
  // at x = 388, 404 and so on up to 500, and all lines start at y = 100.
  for (int n = 0; n < 8; ++n)
    content += "BT /F1 12 Tf 0 1 -1 0 " + std::to_string(388 + 16 * n) + " 100 Tm (Sideways line " +
               std::to_string(n) + " of the page) Tj ET\n";
  conversion_run run(pages_pdf({content}, "", "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>"));
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(run.count("Sideways line"), 8) << run.html;
  EXPECT_LT(run.html.find("line 0 of"), run.html.find("line 7 of"));
}

// Pages whose text is turned a quarter either way, set by the text matrix
// or by the page's matrix: each line comes out whole, its words in order,
// and the lines in the order they are read once the page is turned upright
// (to the right of each other when the text runs up, to the left when it
// runs down).
TEST(PdfToHtml, PagesTurnedEitherWayKeepTheirTextInReadingOrder) {
  // The function returns the operators that lead up to the show operator for line n. A form that
  // begins with q leaves its graphics state open for the loop to close.
  struct turned_form {
    const char* name;
    std::string (*line)(int n);
  };
  const turned_form forms[] = {
      {"up, by the text matrix",
       [](int n) { return "BT /F1 12 Tf 0 1 -1 0 " + std::to_string(388 + 16 * n) + " 100 Tm"; }},
      {"up, by the page's matrix",
       [](int n) { return "q 0 1 -1 0 " + std::to_string(388 + 16 * n) + " 100 cm BT /F1 12 Tf 0 0 Td"; }},
      {"down, by the text matrix",
       [](int n) { return "BT /F1 12 Tf 0 -1 1 0 " + std::to_string(500 - 16 * n) + " 700 Tm"; }},
      {"down, by the page's matrix",
       [](int n) { return "q 0 -1 1 0 " + std::to_string(500 - 16 * n) + " 700 cm BT /F1 12 Tf 0 0 Td"; }},
  };
  for (const turned_form& form : forms) {
    SCOPED_TRACE(form.name);
    std::string content;
    for (int n = 0; n < 8; ++n) {
      const std::string line = form.line(n);
      // The forms that open with q are closed with Q here. Without it the next line's cm would
      // multiply onto this one's, and the second line would already be turned by a half.
      content += line + " (Turned line " + std::to_string(n) + " of the page) Tj ET" +
                 (line[0] == 'q' ? " Q\n" : "\n");
    }
    conversion_run run(
        pages_pdf({content}, "", "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>"));
    ASSERT_EQ(run.run(), 0);
    size_t previous = 0;
    for (int n = 0; n < 8; ++n) {
      const size_t at = run.html.find("Turned line " + std::to_string(n) + " of the page");
      ASSERT_NE(at, std::string::npos) << n << "\n" << run.html;
      // Searching for the full line shows that its words stayed together, and comparing with the
      // previous position shows the reading order. The search strings differ in their number, so
      // no two lines can match at the same place.
      EXPECT_GE(at, previous) << n;
      previous = at;
    }
  }
}

// A page with nothing on it must still count as a page: three of them give two breaks and three
// divisions. The width written is zero because there is no content to measure.
TEST(PdfToHtml, EmptyPagesKeepTheirBreaksAndDivisions) {
  conversion_run run(pages_pdf({"", "", ""}));
  run.converter.options.use_fixed_size_pages = 1;
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(run.count("break-before: page"), 2);
  EXPECT_EQ(run.count("<div style=\"width: 0in\"></div>"), 3) << run.html;
}

// The same real page rewritten by qpdf (object streams made or undone,
// streams left uncompressed, linearised) converts to the same HTML.
TEST(PdfToHtml, TheFormsQpdfWritesOfOnePageConvertAlike) {
  // The test needs the external program qpdf and is skipped, not failed, where it is absent.
  if (!peer::have("qpdf")) GTEST_SKIP() << "qpdf is not installed";
  const std::string original = test_files::read_file(fs::path(CADREL_TEST_DATA) / "pdf/ltnews18.pdf");
  ASSERT_FALSE(original.empty());
  conversion_run reference(original);
  ASSERT_EQ(reference.run(), 0);
  // Makes sure the reference has real paragraphs in it; otherwise two equally empty results would
  // pass the comparison below.
  ASSERT_GE(reference.count("<p"), 3);
  peer::scratch_folder folder;
  const std::string in = folder.path() + "/in.pdf";
  peer::write_file(in, original);
  for (const char* options : {"--object-streams=disable", "--object-streams=generate",
                              "--object-streams=disable --compress-streams=n", "--linearize"}) {
    SCOPED_TRACE(options);
    const std::string out = folder.path() + "/out.pdf";
    // Starts at -1, which fails the check below, so a call that never sets the status cannot pass
    // for success.
    int status = -1;
    peer::output("qpdf " + std::string(options) + " " + in + " " + out + " 2>&1", &status);
    // The exit code sits in the high byte of the status, so an exit code of 3 arrives as 768, and
    // 768 >> 8 is 3. The rewritten file is there in that case too and is good enough to convert.
    ASSERT_TRUE(status == 0 || (status >> 8) == 3);  // 3: written with warnings
    conversion_run variant(peer::read_file(out));
    ASSERT_EQ(variant.run(), 0);
    EXPECT_EQ(variant.html, reference.html);
    EXPECT_EQ(variant.images(), reference.images());
  }
}

// The file has a single object while its trailer names object 7 as the root. The refusal has to
// come back as the result, be logged once under 6014, and leave no body tag in the output.
TEST(PdfToHtml, ReaderRefusalsEndTheConversion) {
  conversion_run run(build_pdf({"<< /Type /Pages /Kids [] /Count 0 >>"}, "/Root 7 0 R"));
  EXPECT_EQ(run.run(), ERROR_EOD);
  EXPECT_EQ(run.logged(6014), 1);
  EXPECT_EQ(run.html.find("<body"), std::string::npos);
}

// Ten pages paint the same picture object at the same size. The converter must see that they are
// one picture: one record, one file, and no further numbers used up.
TEST(PdfToHtml, ASmallPictureRepeatedMakesOneFile) {
  std::vector<std::string> pages(10, "q 100 0 0 100 100 500 cm /I Do Q");
  conversion_run run(pictured_pdf(pages));
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(run.converter.image_count, 1);
  EXPECT_EQ(run.images(), std::vector<std::string>{"image_001.jpg"});
  // 100 points are 2,000 twips: 133 CSS pixels.
  EXPECT_EQ(run.converter.image_record(0)->display_width, 133);
  EXPECT_GT(fs::file_size(run.folder / "graphics" / "image_001.jpg"), 0u);
}

TEST(PdfToHtml, PicturesOfOtherSizesAndLargeOnesNumberOn) {
  // A 300-point picture is 400 pixels a side, 640,000 bytes: written at the
  // end of its page; the small ones wait for the end.
  conversion_run run(pictured_pdf({"q 300 0 0 300 100 300 cm /I Do Q", "q 50 0 0 50 100 500 cm /I Do Q",
                                   "q 60 0 0 60 100 500 cm /I Do Q"}));
  fs::create_directories(run.folder / "graphics");
  // A file that already has the second name must be neither overwritten nor an obstacle: the three
  // pictures take 001, 003 and 004. One picture object shown at 300, 50 and 60 points counts as
  // three pictures here, since each size gets its own file.
  test_files::write_file(run.folder / "graphics" / "image_002.jpg", "taken");
  ASSERT_EQ(run.run(), 0);
  EXPECT_EQ(run.images(), (std::vector<std::string>{"image_001.jpg", "image_002.jpg", "image_003.jpg",
                                                     "image_004.jpg"}));
  EXPECT_EQ(test_files::read_file(run.folder / "graphics" / "image_002.jpg"), "taken");
  for (int n = 0; n < run.converter.image_count; ++n) EXPECT_EQ(run.converter.image_record(n)->flags & 1, 1);
  // Together with the loop above this shows that nothing is left waiting: every record has the
  // lowest bit of its flags set, and the pool's used count is back at zero.
  EXPECT_EQ(run.converter.image_pool.acd.used, 0);
}

// A picture that cannot be named does not stop the conversion. The run still returns 0, one
// message is logged and no picture is recorded. A message of 0 in a row means that files are
// expected instead.
TEST(PdfToHtml, ImageFileNamesThatCannotBeMade) {
  struct row {
    const char* name;
    const char* base;
    const char* sub_path;
    uint32_t type;
    int message;
    std::vector<std::string> files;
  } rows[] = {
      {"a base name without digits cannot be numbered", "picture", "graphics", 12294, 6501, {}},
      {"a sub-folder outside the output folder", "image_001", "../outside", 12294, 6501, {}},
      {"a sub-folder stepping up with backslashes", "image_001", "pics\\..\\..\\x", 12294, 6501, {}},
      {"an absolute sub-folder", "image_001", "/tmp/pth_elsewhere", 12294, 6501, {}},
      {"PNG files", "pic_7", "graphics", 12295, 0, {"pic_7.png"}},
      {"GIF files", "pic_01", "graphics", 12293, 0, {"pic_01.gif"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    conversion_run run(pictured_pdf({"q 100 0 0 100 100 500 cm /I Do Q"}));
    // Written after the constructor has put in the defaults. snprintf cuts a longer name to the
    // size given and always ends it with a null.
    std::snprintf(run.converter.options.image_base_filename, 258, "%s", r.base);
    std::snprintf(run.converter.options.image_sub_path, 256, "%s", r.sub_path);
    run.converter.options.image_type = r.type;
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(run.images(), r.files);
    // images() looks only in graphics, so these two checks look where the relative and the
    // absolute sub-folder would have led. A folder made there would mean that the path was
    // followed before it was refused.
    EXPECT_FALSE(fs::exists(run.folder.parent_path() / "outside"));
    EXPECT_FALSE(fs::exists("/tmp/pth_elsewhere"));
    if (r.message) {
      EXPECT_EQ(run.logged(r.message), 1);
      EXPECT_EQ(run.converter.image_count, 0);
    }
  }
}

TEST(PdfToHtml, ImageFilesThatCannotBeCreatedAreLogged) {
  conversion_run run(pictured_pdf({"q 100 0 0 100 100 500 cm /I Do Q"}));
  // A file where the image folder should be.
  test_files::write_file(run.folder / "graphics", "not a folder");
  ASSERT_EQ(run.run(), 0);
  // Either message will do, the one for a name that cannot be made or the one for a file that
  // cannot be created, but just one of the two may be logged, and once.
  EXPECT_EQ(run.logged(6501) + run.logged(6502), 1);
  EXPECT_EQ(run.converter.image_count, 0);
  // The file in the way must keep its content. images() cannot be used in this test, because
  // graphics is not a folder here.
  EXPECT_EQ(test_files::read_file(run.folder / "graphics"), "not a folder");
}

TEST(PdfToHtml, MessagesComeFromTheStringTable) {
  pdf_to_html converter;
  EXPECT_EQ(converter.log_error(6500, "a.jpg", 0x81000000u), 0);
  EXPECT_EQ(converter.log_error(6501, 0x80000000u), 0);
  EXPECT_EQ(converter.log_error(6502, "b.jpg", 0xC2000000u), 0);
  // An id without a text gives ERROR_RESOURCE and adds no message, which is why the count below is
  // 3 after four calls.
  EXPECT_EQ(converter.log_error(6599), ERROR_RESOURCE);
  ASSERT_EQ(converter.messages.get_message_count(0), 3);
  char text[512];
  converter.messages.get_message(0, text, sizeof text);
  EXPECT_STREQ(text, "Could not save image file a.jpg error (0x81000000).");
  converter.messages.get_message(1, text, sizeof text);
  EXPECT_STREQ(text, "Could not name image file error (0x80000000).");
  converter.messages.get_message(2, text, sizeof text);
  EXPECT_STREQ(text, "Could not create image file b.jpg error (0xC2000000).");
}

// A page object over entries placed by hand.
struct page_fixture {
  pdf_html_page page;
  pdf_pi_state_s state{};
  // Adds a text entry of one character whose advance is the full width, so the entry's box is
  // exactly the numbers given, with (x, y) as its lower left corner.
  void text_box(double x, double y, double width, double height) {
    const double advance[1] = {width};
    page.add_text_object(x, y, width, 0, width, height, "A", 1, 0, nullptr, advance, advance, nullptr, nullptr,
                         nullptr, 0, &state);
  }
  // Coordinates are in points with y growing upward, so top is normally the larger number. The
  // values are stored as given, which lets a test pass edges that are the wrong way round.
  pdfth_zone_s zone(double left, double right, double top, double bottom, uint8_t kind = PTH_ZONE_PARA) {
    pdfth_zone_s z{};
    z.left = left;
    z.right = right;
    z.top = top;
    z.bottom = bottom;
    z.kind = kind;
    return z;
  }
};

TEST(PdfHtmlPage, ContentBoxIsClampedToTheMediaBox) {
  page_fixture f;
  // The rectangle is in twips, 20 to the point: 12240 / 20 = 612 wide and 15840 / 20 = 792 high.
  f.page.start_page(win::RECT{0, 15840, 12240, 0}, 20);
  // The first box runs from -50 to 150 and sets the left edge, clamped to 0, and the bottom at
  // 100. The second reaches 500 + 300 = 800 and 780 + 40 = 820, clamped to 612 and 792.
  f.text_box(-50, 100, 200, 12);
  f.text_box(500, 780, 300, 40);
  ASSERT_EQ(f.page.calculate_margins(nullptr), 0);
  EXPECT_EQ(f.page.content_left, 0);
  EXPECT_EQ(f.page.content_right, 612);
  EXPECT_EQ(f.page.content_top, 792);
  EXPECT_EQ(f.page.content_bottom, 100);
  EXPECT_EQ(f.page.current_y, 792);
}

TEST(PdfHtmlPage, AddZoneNormalisesAndRefusesEmptyZones) {
  struct row {
    const char* name;
    double left, right, top, bottom;
    int added;
  } rows[] = {
      {"a width below 1e-6", 10, 10.0000005, 100, 50, 0},
      {"a height below 1e-6", 10, 20, 50.0000001, 50, 0},
      {"swapped edges", 30, 10, 50, 100, 1},
      {"an ordinary zone", 10, 30, 100, 50, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    page_fixture f;
    const pdfth_zone_s z = f.zone(r.left, r.right, r.top, r.bottom);
    // The result is 0 for a refused zone as well, so zone_count() is the only sign that a zone was
    // taken.
    EXPECT_EQ(f.page.add_zone(&z), 0);
    ASSERT_EQ(f.page.zone_count(), r.added);
    if (r.added) {
      EXPECT_EQ(f.page.zone(0)->left, 10);
      EXPECT_EQ(f.page.zone(0)->right, 30);
      EXPECT_EQ(f.page.zone(0)->top, 100);
      EXPECT_EQ(f.page.zone(0)->bottom, 50);
    }
  }
}

// Coordinates lose their fraction before they are compared: 10.6 and 10.2 both become 10 and
// merely touch, which is no overlap at margin 0. The margin widens both zones, so a gap of three
// points is closed by 2 + 2 but not by 1 + 1.
TEST(PdfHtmlPage, ZonesOverlapInTenthsOfAPoint) {
  struct row {
    const char* name;
    pdfth_zone_s a, b;
    int margins[3];  // results at margins 0, 1, 2
  };
  page_fixture f;
  const row rows[] = {
      {"touching edges", f.zone(0, 10, 10, 0), f.zone(10, 20, 10, 0), {0, 1, 1}},
      {"a point apart", f.zone(0, 10, 10, 0), f.zone(11, 20, 10, 0), {0, 1, 1}},
      {"three points apart", f.zone(0, 10, 10, 0), f.zone(13, 20, 10, 0), {0, 0, 1}},
      {"sub-point overlap truncated away", f.zone(0, 10.6, 10, 0), f.zone(10.2, 20, 10, 0), {0, 1, 1}},
      {"overlapping", f.zone(0, 12, 10, 0), f.zone(10, 20, 10, 0), {1, 1, 1}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    for (int m = 0; m < 3; ++m) EXPECT_EQ(pdf_html_page::do_zones_overlap(&r.a, &r.b, m), r.margins[m]) << m;
  }
}

TEST(PdfHtmlPage, ApplyRotateTwiceRestoresTheSidewaysPage) {
  // Rotation 1 swaps x and y; rotation 3 also counts each back from the
  // far side of the page (612 by 792 points).
  struct turned {
    // Rotation 1 puts the entry (72, 100) at x = 100 and makes the zone's bottom 90 its left and
    // its right 250 its top. With rotation 3 x is 792 - 100 = 692, left is 792 - 300 = 492 and top
    // is 612 - 50 = 562. The values -1, 0 and 2 move nothing.
    int rotation;
    double x, left, top;  // the first line's corner and the zone, turned
  } rows[] = {{-1, 72, 50, 300}, {0, 72, 50, 300}, {1, 100, 90, 250}, {2, 72, 50, 300}, {3, 692, 492, 562}};
  for (const turned& r : rows) {
    const int rotation = r.rotation;
    SCOPED_TRACE(rotation);
    page_fixture f;
    f.text_box(72, 100, 200, 12);
    f.text_box(300, 500, 40, 10);
    const pdfth_zone_s z = f.zone(50, 250, 300, 90);
    f.page.add_zone(&z);
    f.page.text_rotation = rotation;
    std::vector<double> before;
    for (int n = 0; n < f.page.entry_count(); ++n) {
      const pdf_pi_entry_s* e = f.page.entry(n);
      before.insert(before.end(), {e->x, e->y, e->width, e->height, e->value_6, e->value_7});
    }
    f.page.apply_rotate();
    const bool turns = rotation == 1 || rotation == 3;
    EXPECT_EQ(f.page.rotated, turns ? 1 : 0);
    EXPECT_EQ(f.page.entry(0)->x, r.x);
    EXPECT_EQ(f.page.zone(0)->left, r.left);
    EXPECT_EQ(f.page.zone(0)->top, r.top);
    // The same call turns the page back, with the rotated flag telling which way to go. The
    // comparison below is exact, so the way there and back may not leave a rounding error.
    f.page.apply_rotate();
    std::vector<double> after;
    for (int n = 0; n < f.page.entry_count(); ++n) {
      const pdf_pi_entry_s* e = f.page.entry(n);
      after.insert(after.end(), {e->x, e->y, e->width, e->height, e->value_6, e->value_7});
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(f.page.rotated, 0);
    EXPECT_EQ(f.page.zone(0)->left, 50);
    EXPECT_EQ(f.page.zone(0)->bottom, 90);
  }
}

TEST(PdfHtmlPage, ZoneContentTakesTheEntriesInsideLessExclusions) {
  page_fixture f;
  f.page.start_page(win::RECT{0, 15840, 12240, 0}, 20);
  f.text_box(72, 700, 100, 12);   // 0: inside
  f.text_box(72, 400, 100, 12);   // 1: inside, under the exclusion
  f.text_box(400, 700, 100, 12);  // 2: right of the zone
  f.text_box(-80, 700, 60, 12);   // 3: off the page, to the left
  pdfth_zone_s z = f.zone(-100, 300, 800, 300);
  z.exclusion_count = 1;
  z.exclusions[0] = {60, 200, 450, 350};
  ASSERT_EQ(f.page.load_zone_content(&z, 0), 0);
  // content_first and content_end bound a half-open range in the page's content index, whose
  // elements are entry numbers. The range is read anew after each load, since every load sets it
  // again.
  std::vector<int> inside(f.page.content_index(z.content_first), f.page.content_index(z.content_end));
  EXPECT_EQ(inside, (std::vector<int>{0, 3}));
  // With the page clip, content off the page stays out unless it is kept.
  ASSERT_EQ(f.page.load_zone_content(&z, 1), 0);
  inside.assign(f.page.content_index(z.content_first), f.page.content_index(z.content_end));
  EXPECT_EQ(inside, (std::vector<int>{0}));
  // This option overrides the page clip: entry 3, which spans -80 to -20 and so lies wholly left
  // of the page, comes back in. Entry 1 stays out in all three loads because of the exclusion.
  f.page.options_copy.export_off_page = 1;
  ASSERT_EQ(f.page.load_zone_content(&z, 1), 0);
  inside.assign(f.page.content_index(z.content_first), f.page.content_index(z.content_end));
  EXPECT_EQ(inside, (std::vector<int>{0, 3}));
}

// A path entry of line and curve segments from (x, y) pairs; `c` marks a
// curve ending at the point.
struct path_step {
  char kind;  // 'm' move, 'l' line, 'c' curve
  double x, y;
};

TEST(PdfHtmlPage, DrawingsAndRules) {
  // The corners are cut by 5 points, and lines and curves alternate all the way round. That
  // alternation sets it apart from the row with two curves in succession.
  auto rounded = [](double l, double b, double r, double t) {
    return std::vector<path_step>{{'m', l + 5, b}, {'l', r - 5, b}, {'c', r, b + 5}, {'l', r, t - 5},
                                  {'c', r - 5, t}, {'l', l + 5, t},  {'c', l, t - 5}, {'l', l, b + 5},
                                  {'c', l + 5, b}};
  };
  auto plain = [](double l, double b, double r, double t) {
    return std::vector<path_step>{{'m', l, b}, {'l', r, b}, {'l', r, t}, {'l', l, t}, {'l', l, b}};
  };
  // The shares refer to a content box of 500 by 500 points. From 100 to 450 is 350, or 70% of the
  // width, and over the limit; from 100 to 150 by 250 is 10% and 30%. The plain box from 60 to 500
  // covers 88% both ways.
  struct row {
    const char* name;
    std::vector<path_step> path;
    int drawn;
  } rows[] = {
      {"a plain rectangle is a frame", plain(100, 100, 300, 200), 0},
      {"a rounded rectangle is a drawing", rounded(100, 100, 300, 200), 1},
      {"a rounded rectangle across 66% of the width is not", rounded(100, 100, 450, 200), 0},
      {"a tall rounded rectangle under 66% of the height is", rounded(100, 100, 150, 250), 1},
      {"a diagonal line is a drawing", {{'m', 100, 100}, {'l', 200, 150}}, 1},
      {"a thin rule is not", {{'m', 100, 100}, {'l', 300, 100}}, 0},
      {"a box over 80% of the content both ways is not", plain(60, 60, 500, 500), 0},
      {"two curves in a row are a drawing", {{'m', 100, 100}, {'c', 150, 150}, {'c', 200, 100}}, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    page_fixture f;
    f.page.content_left = 50;
    f.page.content_right = 550;
    f.page.content_bottom = 50;
    f.page.content_top = 550;
    std::vector<pdf_line_s> points;
    double l = 1e9, rr = -1e9, b = 1e9, t = -1e9;
    for (const path_step& s : r.path) {
      pdf_line_s p{};
      p.type = s.kind == 'm' ? PDF_LINE_MOVE : s.kind == 'l' ? PDF_LINE_LINE : PDF_LINE_CURVE;
      p.x = s.x;
      p.y = s.y;
      points.push_back(p);
      l = std::min(l, s.x), rr = std::max(rr, s.x), b = std::min(b, s.y), t = std::max(t, s.y);
    }
    ASSERT_GE(f.page.add_path_object(PDF_PI_STROKE, int(points.size()), points.data(), &f.state), 0);
    pdf_pi_entry_s* e = f.page.entry(0);
    // The entry's box is set by hand to the extremes of the path's end points, since the size
    // limits are measured on it. Curves are given by their end points alone.
    e->x = l, e->y = b, e->width = rr - l, e->height = t - b;
    EXPECT_EQ(f.page.az_is_path_drawn_image(e), r.drawn);
  }
}

TEST(PdfHtmlPage, ZonesSortIntoReadingOrderFromTheEnd) {
  page_fixture f;
  const pdfth_zone_s zones[] = {f.zone(300, 500, 700, 650), f.zone(72, 250, 700, 650), f.zone(72, 500, 600, 550),
                                f.zone(72, 500, 800, 750)};
  for (const pdfth_zone_s& z : zones) f.page.add_zone(&z);
  // Taken after the last add_zone(), since adding may move the array. The sort then works on the
  // page's own zones in place.
  pdfth_zone_s* first = f.page.zone(0);
  std::stable_sort(first, first + f.page.zone_count(), [&](const pdfth_zone_s& a, const pdfth_zone_s& b) {
    return pdf_html_page::sort_zones(&f.page, &a, &b) < 0;
  });
  // Walked from the end: top to bottom, left to right within a row.
  std::vector<std::pair<double, double>> order;
  for (int n = f.page.zone_count() - 1; n >= 0; --n) order.emplace_back(f.page.zone(n)->top, f.page.zone(n)->left);
  EXPECT_EQ(order, (std::vector<std::pair<double, double>>{{800, 72}, {700, 72}, {700, 300}, {600, 72}}));
}

}  // namespace
