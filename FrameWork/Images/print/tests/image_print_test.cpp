// Printing pictures: where a picture lands on the page for each option (a
// table of the placements), a view's picture written as a one-page PDF that
// pdfinfo, pdfimages and qpdf read, the map's failures, and the Image page
// in PDF mode, which offers no custom position.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "FrameWork/Images/print/image_print.h"
#include "FrameWork/Images/view/image_print_slots.h"
#include "FrameWork/Images/view/tests/image_view_jig.h"
#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/print/print_printer.h"
#include "FrameWork/Print/print/print_records.h"
#include "FrameWork/Print/print/tests/private_cups.h"
#include "FrameWork/Print/proof/print_query.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"

using namespace image_jig;
using namespace win;
namespace fs = std::filesystem;

namespace {

using print_testing::private_cups;

// Letter paper with half-inch margins; a printer whose printable area
// starts a quarter inch in.
constexpr image_print_area_s LETTER{10800, 14400, 12240, 15840, 11520, 15120, 0, 0};

// Checks the placement arithmetic alone, with no window or printer: each row goes through
// image_print_place() and is compared with figures worked out by hand for Letter paper.
TEST(ImagePrintPlace, EachOptionPlacesThePicture) {
  struct row {
    const char* name;
    uint32_t word;
    double width, height;  // twips
    image_print_area_s area;
    int x, y;
    double across, down;
    bool turned;
  };
  image_print_area_s offset = LETTER;
  // A quarter inch is 360 twips. The last row shows it being subtracted, since positions count
  // from the page origin: 5040 becomes 4680 and 7200 becomes 6840.
  offset.offset_x = offset.offset_y = 360;
  // Centring halves what is left of the paper: (12240 - 2160) / 2 = 5040. A fit takes the smaller
  // of two scales: 4500 by 1500 turned is 1500 across and 4500 down, which allows 7.2 and 3.2, so
  // 3.2 gives 4800 by 14400.
  const row rows[] = {
      {"natural size, centred", IP_CENTRE, 2160, 1440, LETTER, 5040, 7200, 2160, 1440, false},
      {"no position bit is centred", 0, 2160, 1440, LETTER, 5040, 7200, 2160, 1440, false},
      {"too wide, scaled into the area", IP_CENTRE, 21600, 1440, LETTER, 720, 7560, 10800, 720, false},
      {"fit enlarges to touch the area", IP_FIT, 2160, 1440, LETTER, 720, 4320, 10800, 7200, false},
      {"fit turns 300 by 100 on portrait", IP_FIT | IP_ROTATE, 4500, 1500, LETTER, 3720, 720, 4800, 14400, true},
      {"fit without rotate keeps it level", IP_FIT, 4500, 1500, LETTER, 720, 6120, 10800, 3600, false},
      {"a square never turns", IP_FIT | IP_ROTATE, 1500, 1500, LETTER, 720, 2520, 10800, 10800, false},
      {"ignore margins fits the larger area", IP_FIT | IP_IGNORE_MARGINS, 2160, 1440, LETTER, 360, 4080, 11520,
       7680, false},
      {"centred past the physical offset", IP_CENTRE, 2160, 1440, offset, 4680, 6840, 2160, 1440, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    image_print_options_s options{r.word, 0, 0, 0, 0};
    const image_print_place_s place = image_print_place(options, r.width, r.height, r.width / r.height, r.area);
    EXPECT_EQ(place.x, r.x);
    EXPECT_EQ(place.y, r.y);
    // The extents are scaled doubles and get half a twip of tolerance, while the integer positions
    // must match exactly.
    EXPECT_NEAR(place.across, r.across, 0.5);
    EXPECT_NEAR(place.down, r.down, 0.5);
    EXPECT_EQ(place.turned, r.turned);
  }
  // A custom box is taken as it stands: 3000 by 4000 is kept although the picture's aspect is 1.5.
  image_print_options_s custom{IP_CUSTOM, 1000, 2000, 3000, 4000};
  const image_print_place_s place = image_print_place(custom, 2160, 1440, 1.5, LETTER);
  EXPECT_EQ(place.x, 1000);
  EXPECT_EQ(place.y, 2000);
  EXPECT_EQ(place.across, 3000);
  EXPECT_EQ(place.down, 4000);
}

// The print options and print::po are process-wide, so the fixture saves both, gives each test a
// fresh print::po with half-inch margins, and puts them back afterwards. Files go to a folder of
// the test's own.
class ImagePrint : public ImageViewTest {
 protected:
  void SetUp() override {
    // The base sets up first and tears down last, so the view's surroundings exist for as long as
    // this fixture uses them.
    ImageViewTest::SetUp();
    saved_options = image_print_options();
    saved_po = print::po;
    print::po = print_options_s{};
    print::po.setup.top_margin = print::po.setup.bottom_margin = PV_INCH_050;
    print::po.setup.left_margin = print::po.setup.right_margin = PV_INCH_050;
    support::app()->print = &printer;
    // The process id keeps test processes running at the same time out of each other's folder.
    folder = fs::temp_directory_path() / ("image_print_" + std::to_string(getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    image_print_options() = saved_options;
    // Has to come before print::po is overwritten, or the pointer to the device mode set during
    // the test would be lost.
    print_printer::free_device_mode(print::po.dev_mode);
    print::po = saved_po;
    fs::remove_all(folder);
    ImageViewTest::TearDown();
  }
  static std::string run(const std::string& command) { return print_testing::run(command); }
  image_print_options_s saved_options{};
  print_options_s saved_po{};
  fs::path folder;
  char no_query[32] = "NoQuery: true";
  print printer;
};

// Follows a picture from the view's command to the finished file, then lets outside tools read the
// PDF back, once centred and once fitted, turned and boxed.
TEST_F(ImagePrint, APictureIsOnePdfPageHoldingOneImageOfItsPixels) {
  PRIVATE_CUPS_OR_SKIP();
  if (std::system("command -v pdfinfo pdfimages > /dev/null 2>&1") != 0) GTEST_SKIP() << "needs poppler-utils";
  // The picture is wider than high, so a turn shows up as swapped pixel sizes.
  image_view* view = make_picture_view(300, 300, 120, 80, RGB(30, 90, 200));
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->document, nullptr);
  view->document->file_type = 12291;  // a picture type the module prints
  const std::string pdf = (folder / "picture.pdf").string();
  struct row {
    const char* name;
    uint32_t word;
  };
  for (const row& r : {row{"centred", IP_CENTRE}, row{"fitted and turned, in a box", IP_FIT | IP_ROTATE | IP_BOUNDING_BOX}}) {
    SCOPED_TRACE(r.name);
    // Removing the last pass's file makes the existence check below prove that this pass wrote
    // one.
    std::remove(pdf.c_str());
    image_print_options().word = r.word;
    std::snprintf(print::po.destination, sizeof print::po.destination, "%s", pdf.c_str());
    print::po.pdf_action = PDF_ACTION_NONE;
    // Set just for this one command and cleared after it, so that a later command does not find
    // the parameter.
    support::app()->c_function_params = no_query;
    ASSERT_EQ(view->file_print_to_pdf(), 0);
    support::app()->c_function_params = nullptr;
    EXPECT_EQ(print::po.to_pdf, 1);
    ASSERT_TRUE(fs::exists(pdf));
    const std::string info = run("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    // Letter in points, at 20 twips to the point: 12240 by 15840 twips are 612 by 792.
    EXPECT_NE(info.find("Page size:       612 x 792 pts"), std::string::npos) << info;
    // The first two lines of the listing are its heading and a rule, so the output starts at the
    // third.
    const std::string images = run("pdfimages -list '" + pdf + "' | tail -n +3");
    int count = 0, width = 0, height = 0;
    for (size_t at = 0; at < images.size();) {
      const size_t end = images.find('\n', at);
      const std::string line = images.substr(at, end == std::string::npos ? std::string::npos : end - at);
      int page = 0, number = 0;
      char type[16] = "";
      // A line counts as an image only if page, number, type, width and height can all be read;
      // the sizes kept are those of the last line read.
      if (std::sscanf(line.c_str(), "%d %d %15s %d %d", &page, &number, type, &width, &height) == 5) ++count;
      if (end == std::string::npos) break;
      at = end + 1;
    }
    EXPECT_EQ(count, 1) << images;
    if (r.word & IP_ROTATE) {
      // The turn is made in the pixels themselves: the 120 by 80 picture is stored in the PDF as
      // 80 by 120.
      EXPECT_EQ(width, 80) << "turned on a portrait page";
      EXPECT_EQ(height, 120);
    } else {
      EXPECT_EQ(width, 120);
      EXPECT_EQ(height, 80);
    }
    // Without qpdf this check alone is left out; the rest of the test still counts.
    if (std::system("command -v qpdf > /dev/null 2>&1") == 0) {
      const std::string check = run("qpdf --check '" + pdf + "' 2>&1");
      EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    }
  }
}

TEST_F(ImagePrint, PrintingSendsOneJobToTheQueue) {
  PRIVATE_CUPS_OR_SKIP();
  image_view* view = make_picture_view(300, 300, 60, 40, RGB(200, 30, 30));
  ASSERT_NE(view, nullptr);
  view->document->file_type = 12291;
  // Other tests may already have left jobs in the queue, so the count is compared with its value
  // before printing.
  const int before = private_cups::get().job_files();
  support::app()->c_function_params = no_query;
  ASSERT_EQ(view->file_print(), 0);
  support::app()->c_function_params = nullptr;
  EXPECT_EQ(print::po.to_pdf, 0);
  // An assertion, not an expectation: without a new job, the last job file would belong to an
  // earlier print.
  ASSERT_EQ(private_cups::get().job_files(), before + 1);
  const std::string job = private_cups::get().last_job_file();
  EXPECT_NE(run("pdfinfo '" + job + "'").find("Pages:           1"), std::string::npos);
}

// Runs the map functions without a print job, from the refusals to a map that loads its own
// picture.
TEST_F(ImagePrint, AMapNeedsItsRequestAndAViewAndFreesNull) {
  int result = 0;
  print_render_s request{};
  EXPECT_EQ(images_print::create_map(nullptr, nullptr, &result, &request), nullptr) << "no stamp";
  // The size acts as the request's stamp: the call above, with it still zero, yields no map.
  request.size = PRINT_RENDER_SIZE;
  // Mapped data with no view behind it gives a null map and the reason in result.
  mapped_data loose;
  EXPECT_EQ(images_print::create_map(&loose, nullptr, &result, &request), nullptr);
  EXPECT_EQ(result, ERROR_CONDITION);
  EXPECT_EQ(images_print::destroy(nullptr), 0);
  // An int of zero stands where a map would begin; a real img_print starts with IMG_PRINT_STAMP,
  // so the stamp has to remain its first field.
  int not_a_map = 0;
  EXPECT_EQ(images_print::render_page(&not_a_map, nullptr), ERROR_PARAMETER | 1);
  // A file that is not open is loaded by the map itself.
  image_view* view = make_picture_view(300, 300, 20, 10, RGB(200, 0, 0));
  ASSERT_NE(view, nullptr);
  const std::string bmp = (folder / "loose.bmp").string();
  write_picture_bmp(view, 20, 10, bmp);
  void* map = images_print::create_map(nullptr, bmp.c_str(), &result, &request);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(static_cast<img_print*>(map)->picture.width, 20);
  // The request points into the map itself, so its pages are valid only until the map is
  // destroyed.
  EXPECT_EQ(request.pages, &static_cast<img_print*>(map)->pages);
  EXPECT_EQ(images_print::destroy(map), 0);
}

// A query without page data is what the page gets in PDF mode. The stored custom box must give way
// to centred while the bounding box bit survives.
TEST_F(ImagePrint, ThePdfPageOffersNoCustomPositionAndDropsAStoredOne) {
  image_print_options() = image_print_options_s{IP_CUSTOM | IP_BOUNDING_BOX, 100, 100, 2000, 1000};
  query_options_s query{};
  query.flags = 0x10000507;
  auto* page = static_cast<dialog_page*>(images_print::options_page(&query));
  ASSERT_TRUE(dialog_page::is_valid_class(page));
  dialog box;
  box.pages[0] = page;
  // Modeless, so that open() returns with the controls alive for the test to read and change.
  box.mode = dialog::MODELESS;
  box.hinstance = images::instance();
  ASSERT_EQ(box.open(), 0);
  ASSERT_NE(page->hw_page, nullptr);
  // 303 is the custom radio and 203 the width field; the ids are private to the page's source,
  // hence the bare numbers.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page->hw_page, 303)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page->hw_page, 203)));
  EXPECT_EQ(SendDlgItemMessageA(page->hw_page, 301, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendDlgItemMessageA(page->hw_page, 402, BM_GETCHECK, 0, 0), BST_CHECKED);
  // Starts as non-empty text, so an empty string afterwards must have come from the control.
  char resolution[64] = "x";
  GetDlgItemTextA(page->hw_page, 501, resolution, sizeof resolution);
  EXPECT_STREQ(resolution, "");
  EXPECT_EQ(page->wrapup(), 0);
  EXPECT_EQ(image_print_options().word, IP_CENTRE | IP_BOUNDING_BOX);
  DestroyWindow(page->hw_page);
  page->hw_page = nullptr;
}

// Covers the page with a picture: 96 by 48 pixels at 96 DPI are 1440 by 720 twips, and fitting
// them to 10800 across scales by 7.5. That gives 7.5in wide, 0.5in from the left, and 96 / 7.5 =
// 12.8 DPI.
TEST_F(ImagePrint, ThePrintPageShowsTheFittedPositionAndResolution) {
  image_print_options() = image_print_options_s{IP_FIT, 0, 0, 0, 0};
  image_view* view = make_picture_view(300, 300, 96, 48);
  ASSERT_NE(view, nullptr);
  view->image_info.x_resolution = view->image_info.y_resolution = 96;
  // Repeats the layout of the page's own private struct, which reads this block through an untyped
  // pointer; the two have to change together.
  struct picture_block {
    image_info_s info;
    int32_t selection[5];
  } picture{view->image_info, {}};
  page_setup_s setup{};
  setup.paper_width = 12240, setup.paper_height = 15840, setup.content_width = 10800, setup.content_height = 14400;
  query_options_s query{};
  query.flags = 0x507;
  query.page_data = &picture;
  query.page_setup = &setup;
  auto* page = static_cast<dialog_page*>(images_print::options_page(&query));
  dialog box;
  box.pages[0] = page;
  box.mode = dialog::MODELESS;
  box.hinstance = images::instance();
  ASSERT_EQ(box.open(), 0);
  char text[64] = "";
  GetDlgItemTextA(page->hw_page, 203, text, sizeof text);
  EXPECT_STREQ(text, "7.5in") << "fitted to 7.5 inches across";
  GetDlgItemTextA(page->hw_page, 202, text, sizeof text);
  EXPECT_STREQ(text, "0.5in");
  GetDlgItemTextA(page->hw_page, 501, text, sizeof text);
  EXPECT_STREQ(text, "Resolution: 12.800 DPI");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page->hw_page, 404)));
  // Custom keeps the aspect: a width of 2 inches makes the height 1.
  SendDlgItemMessageA(page->hw_page, 303, BM_CLICK, 0, 0);
  // Setting the text raises EN_CHANGE as typing does, which leads through action() to
  // keep_aspect(): 2880 twips over an aspect of 2 is 1440, one inch.
  SetDlgItemTextA(page->hw_page, 203, "2in");
  GetDlgItemTextA(page->hw_page, 204, text, sizeof text);
  EXPECT_STREQ(text, "1in");
  SetDlgItemTextA(page->hw_page, 202, "1in");
  SetDlgItemTextA(page->hw_page, 201, "1.5in");
  EXPECT_EQ(page->validate(), 0);
  EXPECT_EQ(page->wrapup(), 0);
  EXPECT_EQ(image_print_options().word, IP_CUSTOM);
  // Inches are stored as twips, 1440 to the inch, so the top of 1.5in becomes 2160.
  EXPECT_EQ(image_print_options().left, 1440);
  EXPECT_EQ(image_print_options().top, 2160);
  EXPECT_EQ(image_print_options().width, 2880);
  EXPECT_EQ(image_print_options().height, 1440);
  // A left in pixels is refused.
  SetDlgItemTextA(page->hw_page, 202, "10px");
  EXPECT_EQ(page->validate(), ERROR_SYNTAX);
  DestroyWindow(page->hw_page);
  page->hw_page = nullptr;
}

}  // namespace
