// Pictures of the block properties dialog over a styled paragraph and of the
// reflow settings page with the defaults, saved beside the test program for
// a person to look at (format.block_snapshots_match compares them with their
// references); the test checks that each is a picture of the dialog and not
// an empty one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/block/tests/block_test_support.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/library.h"
#include "Platform/win/gdi.h"

namespace {

class BlockSnapshots : public page_driver::pages_test {
 protected:
  void SetUp() override {
    pages_test::SetUp();
    saved_parameters = support::app()->c_function_params;
    support::app()->c_function_params = nullptr;
    saved_format = format::block_format();
    block::set_format_defaults(&format::block_format());
  }
  void TearDown() override {
    support::app()->c_function_params = saved_parameters;
    format::block_format() = saved_format;
    pages_test::TearDown();
  }
  char* saved_parameters = nullptr;
  html_format_s saved_format{};
};

// Every window of the tree painted now, parents before their children.
void paint_windows(HWND window) {
  win::InvalidateRect(window, nullptr, TRUE);
  win::UpdateWindow(window);
  for (HWND child = win::GetWindow(window, win::GW_CHILD); child; child = win::GetWindow(child, win::GW_HWNDNEXT))
    if (win::IsWindowVisible(child)) paint_windows(child);
}

struct block_picture_s {
  bool saved = false;
  int width = 0, height = 0;
  int colours = 0;  // distinct pixel values seen, up to 16
};

// The dialog captioned `caption` saved as `name`.png.
page_driver::step save_dialog(const std::string& caption, const std::string& name, block_picture_s* out) {
  return [caption, name, out] {
    HWND window = win::FindWindowA(nullptr, caption.c_str());
    ASSERT_NE(window, nullptr) << caption;
    paint_windows(window);
    win::HBITMAP surface = win::window_surface(window);
    ASSERT_NE(surface, nullptr) << caption;
    const std::string path = platform::program_folder() + "/" + name + ".png";
    std::remove(path.c_str());
    out->saved = win::save_bitmap_png(surface, path.c_str()) != 0;
    win::BITMAP shape{};
    win::GetObjectA(surface, sizeof shape, &shape);
    out->width = shape.bmWidth;
    out->height = shape.bmHeight;
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    win::HGDIOBJ old = win::SelectObject(dc, surface);
    std::vector<COLORREF> seen;
    for (int y = 0; y < shape.bmHeight && seen.size() < 16; y += 7)
      for (int x = 0; x < shape.bmWidth && seen.size() < 16; x += 7) {
        const COLORREF pixel = win::GetPixel(dc, x, y);
        if (std::find(seen.begin(), seen.end(), pixel) == seen.end()) seen.push_back(pixel);
      }
    win::SelectObject(dc, old);
    win::DeleteDC(dc);
    out->colours = static_cast<int>(seen.size());
  };
}

TEST_F(BlockSnapshots, ThePropertiesDialogAndTheReflowPage) {
  block_testing::document_fixture doc;
  doc.load("<p class=\"note\" style=\"margin-top: 6pt; margin-left: 20pt; text-indent: -10pt; text-align: justify\">"
           "A styled paragraph</p>\n");
  doc.caret(static_cast<int>(doc.text().find("styled")), 0);
  struct row {
    const char* name;
    const char* caption;
    std::function<int(block&)> open;
  } rows[] = {
      {"block_properties_dialog", "Properties for One Block <p>",
       [&](block& tool) { return tool.block_properties(&doc.exchange); }},
      {"block_reflow_page", "HTML Block Reflow Settings",
       [](block& tool) { return tool.html_block_options_dialog(); }},
  };
  for (const row& r : rows) {
    block tool;
    block_picture_s picture;
    EXPECT_EQ(page_driver::run(r.caption, {save_dialog(r.caption, r.name, &picture), page_driver::cancel()},
                               [&] { return r.open(tool); }),
              ERROR_CANCEL)
        << r.name;
    EXPECT_TRUE(picture.saved) << r.name;
    EXPECT_GT(picture.width, 100) << r.name;
    EXPECT_GT(picture.height, 100) << r.name;
    EXPECT_GT(picture.colours, 3) << r.name << ": the dialog's controls are drawn";
  }
}

}  // namespace
