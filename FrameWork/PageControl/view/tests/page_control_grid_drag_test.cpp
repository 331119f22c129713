// Dragging the boundary between two table columns on a composed page, with
// posted mouse messages and a watchdog that ends every drag: the grab maps
// to the columns beside the cell's right edge, percentages are rescaled in
// one transaction, and pixel widths or a missing column beep and explain
// themselves without touching the document.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/PageControl/paint/tests/offscreen_view.h"
#include "FrameWork/PageControl/view/mouse_region.h"
#include "FrameWork/PageControl/view/pc_drag_measures.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/posted_messages.h"

namespace {

using namespace win;

constexpr uint32_t DISPLAY_TABLES = 0x200;

HWND watched = nullptr;
void release_watchdog(HWND, UINT, UINT_PTR, DWORD) { PostMessageA(watched, WM_LBUTTONUP, 0, 0); }

std::vector<std::string>& warnings() {
  static std::vector<std::string> texts;
  return texts;
}
void record_status(const char* text, COLORREF) { warnings().push_back(text != nullptr ? text : ""); }

std::string table_page(const char* left, const char* right) {
  return std::string("<HTML><BODY>\n<TABLE WIDTH=\"300\" BORDER=\"1\">\n<TR><TD WIDTH=\"") + left +
         "\">left</TD><TD WIDTH=\"" + right + "\">right</TD></TR>\n</TABLE>\n</BODY></HTML>\n";
}

class GridLineDrag : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(page.view, nullptr);
    view = page.view;
    view->options.display_flags |= DISPLAY_TABLES;
    view->status_callback = record_status;
    warnings().clear();
    watched = page.window;
    watchdog = SetTimer(nullptr, 0, 2000, release_watchdog);
  }
  void TearDown() override {
    KillTimer(nullptr, watchdog);
    win_testing::drop_posted_messages();
  }
  void open(const std::string& text) {
    ASSERT_EQ(page.attach(text), 0);
    page.document->state |= MD_MAP_UNDO;
    page.paint(0);
  }
  // The grid-line region on the right edge of the cell in `column`.
  const mouse_region_s* grid_line(int column) const {
    for (int i = 0; i < view->mrt_count(); ++i)
      if (view->mrt_entry(i).r_type == MR_GRID_LINE && view->mrt_entry(i).table_col == column)
        return &view->mrt_entry(i);
    return nullptr;
  }
  std::string text() {
    std::string all;
    std::vector<char> buffer(65536);
    for (int y = 0; y < page.document->get_total_lines(); ++y) {
      int length = 0;
      if (page.document->read_line(y, buffer.data(), &length) >= 0) all.append(buffer.data(), length);
      all += "\n";
    }
    return all;
  }
  // Drags the boundary right of `column` by dx pixels; the drag's answer.
  int drag(int column, int dx) {
    const mouse_region_s* r = grid_line(column);
    EXPECT_NE(r, nullptr) << "no grid line right of column " << column;
    if (r == nullptr) return -1;
    const int ox = r->ox;
    POINT start{(r->rc.left + r->rc.right) / 2 / view->pixel_lu, -(r->rc.top + r->rc.bottom) / 2 / view->pixel_lu};
    PostMessageA(page.window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(start.x + dx / 2, start.y));
    PostMessageA(page.window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(start.x + dx, start.y));
    PostMessageA(page.window, WM_LBUTTONUP, 0, MAKELPARAM(start.x + dx, start.y));
    return view->drag_table_grid_line(&start, ox);
  }
  // The two percentages written into the first row.
  std::vector<int> written_percents() {
    std::vector<int> out;
    const std::string t = text();
    for (size_t at = t.find('%'); at != std::string::npos; at = t.find('%', at + 1)) {
      size_t from = at;
      while (from > 0 && std::isdigit(static_cast<unsigned char>(t[from - 1]))) --from;
      if (from < at) out.push_back(std::atoi(t.substr(from, at - from).c_str()));
    }
    return out;
  }

  paint_offscreen::view_window page{500, 240};
  page_control* view = nullptr;
  UINT_PTR watchdog = 0;
};

TEST_F(GridLineDrag, PercentColumnsAreRescaledKeepingTheirSumInOneTransaction) {
  struct {
    int dx;
    int low, high;  // the left column's new percentage
  } cases[] = {{30, 36, 44}, {-30, 18, 24}, {-500, 1, 1}, {900, 99, 99}};
  for (const auto& c : cases) {
    open(table_page("30%", "70%"));
    const std::string before = text();
    ASSERT_EQ(drag(0, c.dx), 0) << c.dx;
    const std::vector<int> percents = written_percents();
    ASSERT_EQ(percents.size(), 2u) << text();
    EXPECT_GE(percents[0], c.low) << c.dx;
    EXPECT_LE(percents[0], c.high) << c.dx;
    EXPECT_EQ(percents[0] + percents[1], 100) << c.dx;
    EXPECT_EQ(view->grid_drag_x, 0) << "the drag line is hidden again";
    EXPECT_TRUE(view->drag_tip.empty());
    // One undo step takes the whole rewrite back.
    ASSERT_GE(view->edit_undo(), 0);
    EXPECT_EQ(text(), before) << c.dx;
  }
}

TEST_F(GridLineDrag, RefusedDragsBeepExplainAndLeaveTheDocument) {
  struct {
    const char *left, *right;
    int column;
    const char* warning;  // "" for a beep alone
  } cases[] = {
      {"90", "210", 0, "Error in Measurement"},            // pixel widths
      {"30%", "70%", 1, "Set Table Width\rin Table Properties"},  // the table's right edge
  };
  for (const auto& c : cases) {
    open(table_page(c.left, c.right));
    const std::string before = text();
    const int beeps = view->beep_count;
    warnings().clear();
    ASSERT_EQ(drag(c.column, 25), 0) << c.left;
    EXPECT_EQ(text(), before) << c.left;
    EXPECT_EQ(view->beep_count, beeps + 1) << c.left;
    ASSERT_FALSE(warnings().empty()) << c.left;
    EXPECT_EQ(warnings().back(), c.warning);
  }
}

TEST_F(GridLineDrag, TheToolTipShowsThePairWhileDragging) {
  open(table_page("30%", "70%"));
  const mouse_region_s* r = grid_line(0);
  ASSERT_NE(r, nullptr);
  // A drag left unfinished by the posted moves shows the pair; the watchdog ends it.
  POINT start{(r->rc.left + r->rc.right) / 2 / view->pixel_lu, -(r->rc.top + r->rc.bottom) / 2 / view->pixel_lu};
  std::string seen;
  static std::string* tip_seen = nullptr;
  static page_control* tip_view = nullptr;
  tip_seen = &seen, tip_view = view;
  PostMessageA(page.window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(start.x + 20, start.y));
  SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    *tip_seen = tip_view->drag_tip;
  });
  ASSERT_EQ(view->drag_table_grid_line(&start, r->ox), 0);
  EXPECT_NE(seen.find("% | "), std::string::npos) << seen;
  EXPECT_NE(seen.find('%', seen.find('|')), std::string::npos) << seen;
}

TEST_F(GridLineDrag, AGrabOnAnythingButACellIsAnInternalError) {
  open(table_page("30%", "70%"));
  // Object 1 is the document's root box.
  POINT start{10, 10};
  EXPECT_EQ(view->drag_table_grid_line(&start, 1), static_cast<int>(0xC8000000u));
}

TEST_F(GridLineDrag, APressOnTheGridLineAndAMoveStartTheDrag) {
  open(table_page("30%", "70%"));
  SetFocus(page.window);
  const mouse_region_s* r = grid_line(0);
  ASSERT_NE(r, nullptr);
  const POINT at{(r->rc.left + r->rc.right) / 2 / view->pixel_lu, -(r->rc.top + r->rc.bottom) / 2 / view->pixel_lu};
  page_control::click_series_reset();
  SendMessageA(page.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  // The first held move starts the tool, whose loop takes the posted ones.
  PostMessageA(page.window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x + 30, at.y));
  PostMessageA(page.window, WM_LBUTTONUP, 0, MAKELPARAM(at.x + 30, at.y));
  SendMessageA(page.window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x + 5, at.y));
  const std::vector<int> percents = written_percents();
  ASSERT_EQ(percents.size(), 2u) << text();
  EXPECT_GT(percents[0], 30);
  EXPECT_EQ(percents[0] + percents[1], 100);
}

}  // namespace
