// The mouse-region table: hit tests with strict edges and stacking ranks,
// the restart after a scroll, cleared objects and grips, the look-ups of a
// text position and of the nearest text region, and the debug listings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "FrameWork/PageControl/view/tests/pc_window_fixture.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/tests/diagnostic_log_capture.h"
#include "Platform/module_path.h"

namespace {

using namespace pc_window_testing;

// A region at a window rectangle (page units, y upward: top > bottom).
mouse_region_s region(int ox, int left, int top, int right, int bottom, uint8_t z = MR_Z_OBJECT,
                      uint8_t kind = MR_TEXT) {
  // Zeroed first, so the source range, table cell, id and cursor stay 0 unless a test sets them.
  mouse_region_s r{};
  r.ox = ox;
  r.rc = {left, top, right, bottom};
  r.z_index = z;
  r.r_type = kind;
  return r;
}

mouse_region_s text_range(int ox, int s_x, int s_y, int e_x, int e_y, uint8_t kind = MR_TEXT) {
  // Every range shares one rectangle, so only the source positions can tell these regions apart.
  mouse_region_s r = region(ox, 0, 0, 100, -100, MR_Z_OBJECT, kind);
  r.s_x = s_x, r.s_y = s_y, r.e_x = e_x, r.e_y = e_y;
  return r;
}

class MouseRegionTable : public PageWindowTest {
 protected:
  void SetUp() override {
    PageWindowTest::SetUp();
    // A real window is needed: a view without one accepts regions but stores none, as the test
    // WithoutAWindowNothingIsStored shows.
    view = object_of(open_view(300, 200));
    ASSERT_NE(view, nullptr);
  }
  // A failed assertion here ends only this helper; the test itself runs on.
  void add(const mouse_region_s& r) { ASSERT_EQ(view->mrt_add_region(&r), 0); }
  // Takes page units through the POINT overload; the overload with two integers takes client
  // pixels.
  int hit(int x, int y, int text_only = 0) {
    POINT point{x, y};
    return view->mrt_find_region(&point, text_only);
  }
  page_control* view = nullptr;
};

TEST_F(MouseRegionTable, HitTestsAreStrictAndTheLowerRankWins) {
  add(region(5, 0, 0, 100, -100));                           // 0: a text run
  add(region(6, 50, -50, 150, -150, MR_Z_OBJECT, MR_IMAGE));  // 1: an image over its corner, same rank
  // At (100, -100) the point lies on the text run's corner, which strict edges leave out. The
  // image and this grip remain, and the grip wins by rank although it was added last.
  add(region(7, 90, -90, 110, -110, MR_Z_GRIP, MR_GRIP));     // 2: a grip, a lower rank
  add(region(8, 200, 0, 300, -100, MR_Z_CELL_BORDER, MR_CELL_BORDER));
  // Same rectangle as the cell border but added after it, so finding index 4 shows that rank goes
  // before the order of adding.
  add(region(9, 200, 0, 300, -100, MR_Z_OBJECT));            // 4: text inside the cell border
  struct {
    const char* what;
    int x, y, text_only, found;
  } cases[] = {
      {"inside", 10, -10, 0, 0},
      {"on the left edge", 0, -10, 0, static_cast<int>(ERROR_EOD)},
      {"on the top edge", 10, 0, 0, static_cast<int>(ERROR_EOD)},
      {"on the right edge", 100, -10, 0, static_cast<int>(ERROR_EOD)},
      {"on the bottom edge", 10, -100, 0, static_cast<int>(ERROR_EOD)},
      {"equal ranks: the first added", 60, -60, 0, 0},
      {"the grip's lower rank", 100, -100, 0, 2},
      {"only text: the image is skipped", 120, -120, 1, static_cast<int>(ERROR_EOD)},
      {"only the image", 120, -120, 0, 1},
      {"the object before the cell border", 250, -50, 0, 4},
  };
  for (const auto& c : cases) EXPECT_EQ(hit(c.x, c.y, c.text_only), c.found) << c.what;
}

TEST_F(MouseRegionTable, ClientPixelsAreConvertedAtTheZoom) {
  add(region(5, 1500, -1500, 3000, -3000));  // pixels 100..200 at 100 %
  // At 100 % a pixel is 15 page units, so pixel 150 is 2250 and lies between 1500 and 3000, while
  // pixel 50 is 750 and lies outside.
  EXPECT_EQ(view->mrt_find_region(150, 150, 0), 0);
  EXPECT_EQ(view->mrt_find_region(50, 150, 0), static_cast<int>(ERROR_EOD));
  view->zoom_window(200);  // the same page units are pixels 200..400
  const int added = view->mrt_count();  // after the repaint's guide and partition strips
  add(region(5, 1500, -1500, 3000, -3000));  // what the repaint at the new zoom registers
  // At 200 % a pixel is 7.5 units: pixel 300 now gives 2250 and hits, and pixel 150 gives 1125 and
  // misses.
  EXPECT_EQ(view->mrt_find_region(300, 300, 0), added);
  EXPECT_EQ(view->mrt_find_region(150, 150, 0), static_cast<int>(ERROR_EOD));
}

TEST_F(MouseRegionTable, AScrollRestartsTheTableAtTheFirstAdd) {
  add(region(5, 0, 0, 100, -100));
  add(region(6, 0, -100, 100, -200));
  ASSERT_EQ(view->mrt_count(), 2);
  view->scroll_y += 300;  // nobody resets the table
  add(region(7, 0, 0, 100, -100));
  // One region instead of three: the add itself dropped the two from the old scroll position
  // before it stored its own.
  ASSERT_EQ(view->mrt_count(), 1);
  EXPECT_EQ(view->mrt_entry(0).ox, 7);
  // Stale by request: the same.
  view->mrt_invalidate_position();
  add(region(8, 0, 0, 100, -100));
  EXPECT_EQ(view->mrt_count(), 1);
  EXPECT_EQ(view->mrt_entry(0).ox, 8);
}

TEST_F(MouseRegionTable, RemovedObjectsStayCountedButNeverMatch) {
  add(region(5, 0, 0, 100, -100));
  add(region(6, 0, 0, 100, -100));
  add(region(5, 200, 0, 300, -100));
  view->mrt_remove_object(5);
  EXPECT_EQ(view->mrt_count(), 3);
  // Region 6 keeps index 1, because removal blanks the slots of object 5 without moving the
  // others. Both regions of object 5 stop matching, the one at index 2 included.
  EXPECT_EQ(hit(50, -50), 1);
  EXPECT_EQ(hit(250, -50), static_cast<int>(ERROR_EOD));
}

TEST_F(MouseRegionTable, RemovingGripsLeavesTheImageRegion) {
  add(region(6, 0, 0, 100, -100, MR_Z_OBJECT, MR_IMAGE));
  mouse_region_s grip = region(6, 95, -95, 105, -105, MR_Z_GRIP, MR_GRIP);
  grip.id = 14;
  add(grip);
  add(region(7, 95, -95, 105, -105, MR_Z_GRIP, MR_GRIP));  // another object's grip
  // Both grips cover the point with the same rank, so the one added first answers.
  ASSERT_EQ(hit(98, -98), 1);
  view->mrt_remove_grip_regions(6);
  EXPECT_EQ(hit(50, -50), 0);
  // The image covers this point too, but the other object's grip outranks it, which shows that
  // only the grips of object 6 went.
  EXPECT_EQ(hit(98, -98), 2);
  // The removed grip's slot stays in the table, marked by an ox of 0.
  EXPECT_EQ(view->mrt_entry(1).ox, 0);
}

TEST_F(MouseRegionTable, EditPositionTakesBothEndsOfTheRange) {
  add(text_range(5, 4, 3, 9, 3));                   // 0: one line, bytes 4..9
  add(text_range(6, 20, 5, 6, 7));                  // 1: lines 5 to 7
  add(text_range(7, 0, 10, 50, 10, MR_GRIP));       // a grip never holds a position
  add(text_range(8, 0, 11, 50, 11, MR_LIST_MARKER)); // nor a list marker
  struct {
    int x, y, found;
  } cases[] = {
      {4, 3, 0}, {9, 3, 0}, {10, 3, static_cast<int>(ERROR_EOD)}, {3, 3, static_cast<int>(ERROR_EOD)},
      {20, 5, 1}, {19, 5, static_cast<int>(ERROR_EOD)}, {0, 6, 1}, {999, 6, 1}, {6, 7, 1}, {7, 7, static_cast<int>(ERROR_EOD)},
      {5, 10, static_cast<int>(ERROR_EOD)}, {5, 11, static_cast<int>(ERROR_EOD)},
  };
  for (const auto& c : cases) EXPECT_EQ(view->mrt_find_edit_position(c.x, c.y), c.found) << c.x << ":" << c.y;
}

TEST_F(MouseRegionTable, LongLinesKeepTheirBytePositions) {
  // A minified line: positions past 32,767 bytes.
  add(text_range(5, 40000, 0, 40100, 0));
  // Kept in a signed 16-bit field, 40000 would turn into -25536 and these look-ups would miss.
  add(text_range(6, 40101, 0, 40200, 0));
  EXPECT_EQ(view->mrt_find_edit_position(40150, 0), 1);
  EXPECT_EQ(view->mrt_find_edit_position(40000, 0), 0);
}

TEST_F(MouseRegionTable, ClosestTextRegionOnALineAndBelow) {
  add(region(5, 100, 0, 200, -100));                          // 0
  add(region(6, 300, 0, 400, -100));                          // 1
  add(region(7, 500, 0, 600, -100, MR_Z_OBJECT, MR_IMAGE));   // an image is no text
  add(region(8, 100, -200, 200, -300));                       // 3, the line below
  int x = 0;
  // The nearest text edge is the right one of region 1, 50 units away. The image's edge at 500 is
  // just as near but is not considered, and x receives the edge, not the point.
  POINT right_of_both{450, -50};
  EXPECT_EQ(view->mrt_find_closest_x_region(&right_of_both, &x), 1);
  EXPECT_EQ(x, 400);
  // Exactly 50 units from both text regions; region 0 with its right edge is expected.
  POINT between{250, -50};
  EXPECT_EQ(view->mrt_find_closest_x_region(&between, &x), 0);
  EXPECT_EQ(x, 200);
  POINT before_both{50, -50};
  EXPECT_EQ(view->mrt_find_closest_x_region(&before_both, &x), 0);
  EXPECT_EQ(x, 100);
  // A height of -150 falls between the two lines, so no text region lies beside the point. The
  // null pointer shows that the edge is optional.
  POINT no_line{50, -150};
  EXPECT_EQ(view->mrt_find_closest_x_region(&no_line, nullptr), static_cast<int>(ERROR_EOD));

  int y = 0;
  // The point is 50 units from the upper line's bottom and from the lower line's top; the line
  // below is expected, and y receives its top edge.
  POINT gap{50, -150};
  EXPECT_EQ(view->mrt_find_closest_y_region(&gap, &y), 3);
  EXPECT_EQ(y, -200);
  POINT far_below{50, -5000};
  EXPECT_EQ(view->mrt_find_closest_y_region(&far_below, &y), 3);  // the lowest there is
}

TEST_F(MouseRegionTable, ClosestRegionInACellStaysInItsCellAndBand) {
  // All these regions share one vertical extent, so only the cell and the horizontal place differ.
  auto cell_text = [](int ox, int left, int right, int16_t row, int16_t col) {
    mouse_region_s r = region(ox, left, 0, right, -100);
    r.table_row = row, r.table_col = col;
    return r;
  };
  add(cell_text(5, 100, 200, 1, 0));  // 0: the reference
  add(cell_text(6, 120, 150, 1, 0));  // 1: inside its band
  add(cell_text(7, 160, 190, 1, 1));  // another cell
  add(cell_text(8, 50, 90, 1, 0));    // left of the reference: outside the band
  int x = 0;
  POINT point{195, -50};
  // The last argument is the index of the reference region. From x 195 the edge at 190 is nearer,
  // but that region belongs to column 1, so region 1 answers with its right edge at 150.
  EXPECT_EQ(view->mrt_find_closest_cell_region(&point, &x, 0), 1);
  EXPECT_EQ(x, 150);
  POINT left{110, -50};
  // The left edges of regions 0 and 1, at 100 and 120, are both 10 units away; region 0 is
  // expected.
  EXPECT_EQ(view->mrt_find_closest_cell_region(&left, &x, 0), 0);
  EXPECT_EQ(x, 100);
}

TEST_F(MouseRegionTable, BrowseModeShowsTheLinkCursorOrTheArrow) {
  struct {
    int index;
    int browsing_shows;
  } cases[] = {{2, 18}, {33, 18}, {5, 0}, {29, 0}, {30, 30}, {35, 35}};
  // If these cursors shared a handle, the comparisons below would pass even without any
  // replacement in browse mode.
  ASSERT_NE(pc_control::cursor(2), pc_control::cursor(18));
  ASSERT_NE(pc_control::cursor(5), pc_control::cursor(0));
  for (const auto& c : cases) {
    // Each index is tried first outside browse mode, where it must show its own cursor, and then
    // with the flag set. Indexes 30 and 35 keep theirs in both modes.
    view->options.display_flags &= ~PC_DISPLAY_BROWSER;
    view->set_cursor(c.index);
    EXPECT_EQ(GetCursor(), pc_control::cursor(c.index)) << c.index;
    view->options.display_flags |= PC_DISPLAY_BROWSER;
    view->set_cursor(c.index);
    EXPECT_EQ(GetCursor(), pc_control::cursor(c.browsing_shows)) << c.index;
  }
  view->options.display_flags &= ~PC_DISPLAY_BROWSER;
}

TEST(MouseRegionTableAlone, WithoutAWindowNothingIsStored) {
  page_control view;
  mouse_region_s r = region(5, 0, 0, 10, -10);
  // The result is 0 although nothing is stored, so a caller cannot learn from it whether the
  // region was kept.
  EXPECT_EQ(view.mrt_add_region(&r), 0);
  EXPECT_EQ(view.mrt_count(), 0);
}

class MouseRegionDump : public MouseRegionTable {
 protected:
  void SetUp() override {
    MouseRegionTable::SetUp();
    // The capture starts after the view is open, so that messages from the set-up stay out of the
    // exact listings.
    log.emplace("mrt_dump_");
  }
  void TearDown() override {
    log.reset();
    MouseRegionTable::TearDown();
  }
  std::vector<std::string> log_lines() const { return log->lines(); }
  // Optional so that the capture can begin in SetUp and end in TearDown, before the view's own
  // teardown.
  std::optional<diagnostic_log_capture> log;
};

TEST_F(MouseRegionDump, ListingsAreExact) {
  mouse_region_s r = text_range(12, 4, 3, 9, 3, MR_LINK_TEXT);
  r.a_sy = 1200, r.a_ey = 1440;
  // Given as left, top, right, bottom. The table listing prints top, right, bottom, left, and the
  // single record prints top, bottom, left, right; four different values expose a mix-up.
  r.rc = {150, -30, 900, -270};
  r.c_type = 33;
  add(r);
  view->mrt_dump();
  view->mrt_dump_record(&r, 0);
  const std::vector<std::string> expected = {
      "MRT Dump:",
      "\t ix  a_sy  a_ey ------------rc------------- c_type z_index   id   ox  r_type s_x s_y e_x e_y",
      "\t   0 1200 1440     -30    900   -270    150     33       3    0   12       1   4   3   9   3",
      "mrt_dump_record(0) -->",
      "\ta_sy   = 1200, a_ey = 1440",
      "\trc T/B/L/R  -30/-270/150/900",
      "\tc_type = 33",
      "\tox     = 12",
      "\tr_type = 1",
      "\tx/y... = 4/3 9/3",
  };
  // The whole list is compared, so an extra or missing line fails as well as a changed one.
  EXPECT_EQ(log_lines(), expected);
}

TEST_F(MouseRegionDump, SelectionListingsAreExact) {
  view->select_linear_area(5, 3, 9, 3, 0);
  view->select_dump();
  // These records put the line before the column, while the listing prints the column first: {1,
  // 0, 1, 12} appears as 0/1 to 12/1.
  const edx_select_s cells[] = {{1, 0, 1, 12, 0}, {2, 0, 2, 12, 0}};
  view->select_array(cells, 2, 0);
  // The linear selection must be gone: only the two array ranges are listed, and sm.last is now 2.
  view->select_dump();
  const std::vector<std::string> expected = {
      "Select - sel_mode 1 sm.last = 1",
      "\tSelect   5/  3    9/  3",
      "Select - sel_mode 3 sm.last = 2",
      "\tSelect   0   0/  1   12/  1",
      "\tSelect   1   0/  2   12/  2",
  };
  EXPECT_EQ(log_lines(), expected);
}

}  // namespace
