// Pictures of the striping dialog and of a striped table drawn by the
// simple HTML renderer, saved beside the test program for a person to look
// at (format.table_snapshots_match compares them with their references);
// the test checks that each picture shows what it should.
#include <string>

#include "FrameWork/Format/tables/table_striping.h"
#include "FrameWork/Format/tables/tests/table_page_driver.h"
#include "FrameWork/SGML/html/html_render.h"
#include "Platform/library.h"
#include "Platform/win/gdi.h"

using namespace table_driver;
using win::RGB;

namespace {

class TableSnapshots : public TableDialogs {
 public:
  void SetUp() override {
    TableDialogs::SetUp();
    striping_state() = striping_state_s{};
    table::set_striping_defaults();
  }
};

const char* const snapshot_five_rows =
    "<table style=\"width: 4in; border-collapse: collapse\">\n"
    "<tr><th style=\"width: 2in; text-align: left\">Segment</th><th style=\"width: 2in; text-align: right\">Sales</th></tr>\n"
    "<tr><td>Health and Wellness</td><td style=\"text-align: right\">2,963</td></tr>\n"
    "<tr><td>Household</td><td style=\"text-align: right\">2,064</td></tr>\n"
    "<tr><td>Lifestyle</td><td style=\"text-align: right\">1,318</td></tr>\n"
    "<tr><td>International</td><td style=\"text-align: right\">1,162</td></tr>\n"
    "</table>";

TEST_F(TableSnapshots, TheStripingDialog) {
  load(snapshot_five_rows);
  caret("Household");
  page_driver::dialog_picture_s picture;
  const char* caption = "Table Background Striping";
  table tool;
  EXPECT_LT(page_driver::run(caption,
                             {page_driver::save_dialog_picture(caption, "table_striping_dialog", &picture),
                              cancel_of(caption)},
                             [&] { return tool.table_row_striping(&exchange); }),
            0);
  EXPECT_TRUE(picture.saved);
  EXPECT_GT(picture.width, 200);
  EXPECT_GT(picture.height, 150);
  EXPECT_GT(picture.colours, 3) << "the dialog's controls are drawn";
}

TEST_F(TableSnapshots, AStripedTable) {
  load(snapshot_five_rows);
  caret("Segment");
  params("NoQuery: true; SkipTaggedHeader: true");
  table tool;
  ASSERT_EQ(tool.table_row_striping(&exchange), 0);
  const std::string striped = text();

  // 15 twips a pixel: the 4 in table at 360 twips is pixels 24 to 408.
  constexpr int width = 432, height = 140;
  win::HDC dc = win::CreateCompatibleDC(nullptr);
  win::HBITMAP bitmap = win::CreateBitmap(width, height, 1, 32, nullptr);
  win::HGDIOBJ old = win::SelectObject(dc, bitmap);
  win::HBRUSH white = win::CreateSolidBrush(RGB(255, 255, 255));
  win::RECT all{0, 0, width, height};
  win::FillRect(dc, &all, white);
  win::DeleteObject(white);
  win::SetMapMode(dc, win::MM_TWIPS);
  html_render renderer;
  win::RECT area{360, 360, 6120, 1800};
  ASSERT_EQ(renderer.render(dc, &area, striped.c_str()), 0) << striped;
  // The fills of the rows: light blue, white, light blue, white under the
  // heading, read down the first column's middle.
  std::vector<COLORREF> down;
  for (int y = 0; y < height; ++y) {
    const COLORREF c = win::GetPixel(dc, 160 * 15, -y * 15);
    if (down.empty() || down.back() != c) down.push_back(c);
  }
  win::SelectObject(dc, old);
  win::DeleteDC(dc);
  const std::string path = platform::program_folder() + "/table_striped.png";
  std::remove(path.c_str());
  EXPECT_NE(win::save_bitmap_png(bitmap, path.c_str()), 0);
  win::DeleteObject(bitmap);
  int blue_bands = 0;
  for (COLORREF c : down) blue_bands += c == RGB(204, 238, 255);
  EXPECT_EQ(blue_bands, 2) << striped;
}

}  // namespace
