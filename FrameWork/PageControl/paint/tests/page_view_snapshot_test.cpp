// Pictures of whole documents as a page view shows them: a screen of each
// of a few Debian HTML manuals and of the Clorox 10-K, composed through
// attach and painted at 100 % and 400 %, compared with the stored PNGs in
// tests/data/page_view/ by ImageMagick's `compare -metric AE` at a small
// fuzz; two of them with the line-number sidebar. Run with
// CADREL_PAGE_SNAPSHOTS=update to store the pictures anew.
// A manual that is not installed, or a machine without `compare`, skips.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/PageControl/paint/paint_records.h"
#include "FrameWork/PageControl/paint/tests/offscreen_view.h"
#include "Platform/library.h"

namespace {

namespace fs = std::filesystem;

constexpr int SHOT_WIDTH = 480, SHOT_HEIGHT = 360;
// Pixels that may differ beyond the fuzz (anti-aliased glyph edges that a
// font update moves): 1 % of the screen.
constexpr long SHOT_TOLERANCE = SHOT_WIDTH * SHOT_HEIGHT / 100;

struct snapshot_case {
  const char* name;
  std::string path;
  int zoom;
  int32_t scroll_y;  // page units from the document's top
  int32_t sidebar_width = 0;  // pixels; 0 shows no sidebar
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The pixels differing beyond a 10 % fuzz, or -1 when compare failed.
long differing_pixels(const fs::path& stored, const fs::path& made) {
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

bool have_compare() { return std::system("command -v compare >/dev/null 2>&1") == 0; }

class PageViewSnapshot : public ::testing::TestWithParam<snapshot_case> {};

TEST_P(PageViewSnapshot, MatchesItsStoredPicture) {
  const snapshot_case& c = GetParam();
  if (!fs::exists(c.path)) GTEST_SKIP() << c.path << " is not installed";
  paint_offscreen::view_window shot(SHOT_WIDTH, SHOT_HEIGHT);
  ASSERT_NE(shot.view, nullptr);
  shot.zoom(c.zoom);
  if (c.sidebar_width > 0) {
    shot.view->options.display_flags |= PC_DISPLAY_SIDEBAR;
    shot.view->options.sidebar_width = c.sidebar_width;
  }
  ASSERT_EQ(shot.attach(read_file(c.path)), 0) << c.name;
  ASSERT_GT(shot.document_height(), c.scroll_y) << c.name;
  shot.paint(c.scroll_y);
  // The screen shows the document: ink on the page.
  win::HDC dc = win::GetDC(shot.window);
  int ink = 0;
  for (int y = 0; y < SHOT_HEIGHT; y += 2)
    for (int x = 0; x < SHOT_WIDTH; x += 2) ink += (win::GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF;
  win::ReleaseDC(shot.window, dc);
  EXPECT_GT(ink, 20) << c.name;

  const std::string file = std::string("page_view_") + c.name + ".png";
  const fs::path made = fs::path(platform::program_folder()) / file;
  ASSERT_TRUE(win::save_bitmap_png(win::window_surface(shot.parent), made.string().c_str())) << c.name;
  const fs::path stored = fs::path(CADREL_TEST_DATA) / "page_view" / file;
  const char* mode = std::getenv("CADREL_PAGE_SNAPSHOTS");
  if (mode && std::string(mode) == "update") {
    fs::create_directories(stored.parent_path());
    fs::copy_file(made, stored, fs::copy_options::overwrite_existing);
    return;
  }
  if (!fs::exists(stored)) GTEST_SKIP() << "no stored picture " << stored;
  if (!have_compare()) GTEST_SKIP() << "ImageMagick's compare is not installed";
  const long differing = differing_pixels(stored, made);
  ASSERT_GE(differing, 0) << c.name;
  EXPECT_LE(differing, SHOT_TOLERANCE) << c.name << ": see " << made;
}

const std::string CLOROX = std::string(CADREL_TEST_DATA) + "/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm";
const std::string GIT_INIT = "/usr/share/doc/git-doc/git-init.html";
const std::string PG_SELECT = "/usr/share/doc/postgresql-doc-15/html/tutorial-select.html";
const std::string PY_INTRO = "/usr/share/doc/python3.11-doc/html/tutorial/introduction.html";

INSTANTIATE_TEST_SUITE_P(Documents, PageViewSnapshot,
                         ::testing::Values(snapshot_case{"clorox_100", CLOROX, 100, 60000},
                                           snapshot_case{"clorox_400", CLOROX, 400, 60000},
                                           snapshot_case{"git_init_100", GIT_INIT, 100, 0},
                                           snapshot_case{"git_init_400", GIT_INIT, 400, 0},
                                           snapshot_case{"pg_select_100", PG_SELECT, 100, 0},
                                           snapshot_case{"pg_select_sidebar_100", PG_SELECT, 100, 0, 48},
                                           snapshot_case{"git_init_sidebar_400", GIT_INIT, 400, 0, 60},
                                           snapshot_case{"py_intro_400", PY_INTRO, 400, 3000}),
                         [](const ::testing::TestParamInfo<snapshot_case>& info) { return std::string(info.param.name); });

}  // namespace
