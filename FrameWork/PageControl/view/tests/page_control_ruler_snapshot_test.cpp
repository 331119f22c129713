// Pictures of the ruler and the sidebar as a host shows them: a ruler
// attached to a page view above it, in a unit and at a zoom, with its caret
// and mouse markers, over a small page whose sidebar numbers its lines and
// marks a saved and an unsaved change, with a guide on the page. Compared
// with the stored PNGs in tests/data/page_view/ by ImageMagick's
// `compare -metric AE` at a small fuzz; CADREL_PAGE_SNAPSHOTS=update stores
// them anew. A machine without `compare` skips.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FrameWork/PageControl/paint/paint_records.h"
#include "FrameWork/PageControl/paint/tests/offscreen_view.h"
#include "FrameWork/PageControl/view/horizontal_ruler.h"
#include "FrameWork/PageControl/view/pc_drag_measures.h"
#include "Platform/library.h"

namespace {

using namespace win;
namespace fs = std::filesystem;

constexpr int RULER_SHOT_WIDTH = 480, RULER_SHOT_RULER = 26, RULER_SHOT_VIEW = 200;
// Pixels that may differ beyond the fuzz (anti-aliased digit edges): 1 %.
constexpr long RULER_SHOT_TOLERANCE = RULER_SHOT_WIDTH * (RULER_SHOT_RULER + RULER_SHOT_VIEW) / 100;

struct ruler_shot {
  const char* name;
  int unit, zoom;
  int32_t sidebar_width;  // pixels, 0 none
};

long ruler_differing_pixels(const fs::path& stored, const fs::path& made) {
  const std::string command = "compare -metric AE -fuzz 10% '" + stored.string() + "' '" + made.string() + "' null: 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char answer[128] = "";
  const size_t got = std::fread(answer, 1, sizeof answer - 1, pipe);
  pclose(pipe);
  answer[got] = 0;
  char* end = nullptr;
  const double count = std::strtod(answer, &end);
  return end == answer ? -1 : static_cast<long>(count);
}

class RulerSnapshot : public ::testing::TestWithParam<ruler_shot> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(paint_offscreen::start());
    folder = fs::temp_directory_path() / ("pc_ruler_shot_" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    if (window != nullptr && IsWindow(window)) SendMessageA(window, WM_SET_MAP_CLASS, 1, 0);
    for (HWND w : {ruler, window, parent})
      if (w != nullptr && IsWindow(w)) DestroyWindow(w);
    fs::remove_all(folder);
  }

  fs::path folder;
  HWND parent = nullptr, ruler = nullptr, window = nullptr;
  mapped_data document;
};

TEST_P(RulerSnapshot, MatchesItsStoredPicture) {
  const ruler_shot& c = GetParam();
  // Six paragraphs, then one added and saved (line 2) and one added since
  // (line 4): the sidebar's two change bars.
  std::string text = "<HTML><BODY>\n";
  for (int i = 1; i <= 6; i++) text += "<P>Paragraph " + std::to_string(i) + " of the ruler page.</P>\n";
  text += "</BODY></HTML>\n";
  uint64_t flags = 0;
  ASSERT_GE(document.map_string(text.c_str(), &flags, nullptr), 0);
  ASSERT_GE(document.insert_line(2, "<P>A saved change.</P>"), 0);
  ASSERT_GE(document.save((folder / "saved.htm").string().c_str(), 0, nullptr), 0);
  ASSERT_GE(document.insert_line(4, "<P>An unsaved change.</P>"), 0);

  parent = CreateWindowExA(0, "pc_offscreen_parent", "", WS_VISIBLE, 0, 0, RULER_SHOT_WIDTH, RULER_SHOT_RULER + RULER_SHOT_VIEW,
                           nullptr, nullptr, nullptr, nullptr);
  ruler = CreateWindowExA(0, "pc_horizontal_ruler", "", WS_CHILD | WS_VISIBLE, 0, 0, RULER_SHOT_WIDTH, RULER_SHOT_RULER, parent,
                          nullptr, nullptr, nullptr);
  window = CreateWindowExA(0, "page_control", "", WS_CHILD | WS_VISIBLE, 0, RULER_SHOT_RULER, RULER_SHOT_WIDTH, RULER_SHOT_VIEW,
                           parent, nullptr, nullptr, nullptr);
  page_control* view = page_control::from_window(window);
  ASSERT_NE(view, nullptr);
  if (view->options.zoom != c.zoom) view->zoom_window(c.zoom);
  view->options.display_flags = (view->options.display_flags & ~0x7000000u) | (static_cast<uint32_t>(c.unit) << 24);
  view->options.display_flags |= PC_DISPLAY_PAGES;
  if (c.sidebar_width > 0) {
    view->options.display_flags |= PC_DISPLAY_SIDEBAR;
    view->options.sidebar_width = c.sidebar_width;
  }
  ASSERT_EQ(view->guide_add(2880, MEASURE_POINTS | 14400, 0x0000FF), 0);
  ASSERT_EQ(SendMessageA(window, WM_SET_MAP_CLASS, 0, reinterpret_cast<LPARAM>(&document)), 0);
  ASSERT_EQ(SendMessageA(window, PCM_SET_RULER_WINDOW, 0, reinterpret_cast<LPARAM>(ruler)), PC_HANDLED);
  ASSERT_EQ(SendMessageA(ruler, HRM_ATTACH, reinterpret_cast<WPARAM>(&view->status),
                         reinterpret_cast<LPARAM>(&view->options)),
            PC_HANDLED);
  InvalidateRect(window, nullptr, TRUE);
  SendMessageA(window, WM_PAINT, 0, 0);
  // The caret marker at a window x, the mouse marker an inch into the page.
  SendMessageA(ruler, HRM_SET_CARET_MARKER, static_cast<WPARAM>(view->content_origin() + 720), 0);
  SendMessageA(ruler, HRM_SET_CURSOR_MARKER, 1440, 0);
  InvalidateRect(ruler, nullptr, TRUE);
  SendMessageA(ruler, WM_PAINT, 0, 0);

  const std::string file = std::string("page_view_ruler_") + c.name + ".png";
  const fs::path made = fs::path(platform::program_folder()) / file;
  ASSERT_TRUE(save_bitmap_png(window_surface(parent), made.string().c_str())) << c.name;
  const fs::path stored = fs::path(CADREL_TEST_DATA) / "page_view" / file;
  const char* mode = std::getenv("CADREL_PAGE_SNAPSHOTS");
  if (mode && std::string(mode) == "update") {
    fs::create_directories(stored.parent_path());
    fs::copy_file(made, stored, fs::copy_options::overwrite_existing);
    return;
  }
  if (!fs::exists(stored)) GTEST_SKIP() << "no stored picture " << stored;
  if (std::system("command -v compare >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick's compare is not installed";
  const long differing = ruler_differing_pixels(stored, made);
  ASSERT_GE(differing, 0) << c.name;
  EXPECT_LE(differing, RULER_SHOT_TOLERANCE) << c.name << ": see " << made;
}

INSTANTIATE_TEST_SUITE_P(Units, RulerSnapshot,
                         ::testing::Values(ruler_shot{"points_100", PC_UNIT_POINTS, 100, 0},
                                           ruler_shot{"points_200_sidebar", PC_UNIT_POINTS, 200, 48},
                                           ruler_shot{"inches_150_sidebar", PC_UNIT_INCH_FRACTION, 150, 60},
                                           ruler_shot{"millimeters_100_sidebar", PC_UNIT_MILLIMETERS, 100, 48},
                                           ruler_shot{"pixels_400", PC_UNIT_PIXELS, 400, 0}),
                         [](const ::testing::TestParamInfo<ruler_shot>& info) { return std::string(info.param.name); });

}  // namespace
