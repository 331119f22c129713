// The content's x with the sidebar on: the painters place the text after
// the sidebar, and a click on a painted character, the caret's character
// map and the ruler's mouse marker must use the same origin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameWork/PageControl/paint/paint_detail.h"
#include "FrameWork/PageControl/paint/paint_records.h"
#include "FrameWork/PageControl/paint/tests/offscreen_view.h"
#include "FrameWork/PageControl/view/mouse_region.h"
#include "FrameWork/PageControl/view/pc_messages.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"

namespace {

// "Hello world" starts at byte 15 of line 0.
constexpr char PAGE[] = "<HTML><BODY><P>Hello world</P></BODY></HTML>";
constexpr int TEXT_START = 15;

class ContentOrigin : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(page.view, nullptr);
    ASSERT_EQ(page.attach(PAGE), 0);
    view = page.view;
    // A click into a view without the focus only activates it.
    win::SetFocus(page.window);
  }
  // The recorder writes into this fixture's `chars`, which go before the
  // window does, and releasing the document at the end repaints the view.
  // A watchdog left by a failed assertion would post into a later test.
  void TearDown() override {
    if (view != nullptr) pc_paint::state(view).drawn_char = nullptr;
    if (watchdog != 0) win::KillTimer(nullptr, watchdog);
  }
  // Paints with the sidebar at `width` pixels (0: off), recording the characters.
  void paint_with_sidebar(int width) {
    if (width > 0) view->options.display_flags |= PC_DISPLAY_SIDEBAR;
    else view->options.display_flags &= ~PC_DISPLAY_SIDEBAR;
    view->options.sidebar_width = width;
    chars.clear();
    pc_paint::state(view).drawn_char = [this](const pc_drawn_char_s& c) {
      if (c.font != pc_paint::state(view).legend_font) chars.push_back(c);
    };
    page.paint(0);
  }
  // A client pixel a third into the text's `index`th character as drawn
  // (the strip new guides are dragged from covers the first pixels of the
  // page, in front of the text).
  win::POINT pixel_of(int index) const {
    const mouse_region_s* run = nullptr;
    for (int i = 0; i < view->mrt_count() && run == nullptr; ++i)
      if (view->mrt_entry(i).r_type == MR_TEXT) run = &view->mrt_entry(i);
    EXPECT_NE(run, nullptr);
    EXPECT_LT(static_cast<size_t>(index), chars.size());
    if (run == nullptr || static_cast<size_t>(index) >= chars.size()) return {0, 0};
    const int y = -(run->rc.top + run->rc.bottom) / 2 / view->pixel_lu;
    const size_t i = static_cast<size_t>(index);
    const int32_t width = i + 1 < chars.size() ? chars[i + 1].x - chars[i].x : 12 * view->pixel_lu;
    return {(chars[i].x + width / 3) / view->pixel_lu, y};
  }

  paint_offscreen::view_window page{400, 200};
  page_control* view = nullptr;
  std::vector<pc_drawn_char_s> chars;
  win::UINT_PTR watchdog = 0;
};

TEST_F(ContentOrigin, AClickPutsTheCaretBeforeTheCharacterClickedWithOrWithoutTheSidebar) {
  struct {
    int sidebar;
    int index;  // of the character in "Hello world"
  } cases[] = {{0, 0}, {0, 6}, {40, 0}, {40, 6}, {40, 9}, {80, 4}, {80, 6}};
  for (const auto& c : cases) {
    paint_with_sidebar(c.sidebar);
    ASSERT_EQ(view->sidebar_lu, c.sidebar * view->pixel_lu) << c.sidebar;
    ASSERT_EQ(chars.size(), 11u) << c.sidebar;
    const win::POINT at = pixel_of(c.index);
    page_control::click_series_reset();
    win::SendMessageA(page.window, win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::MAKELPARAM(at.x, at.y));
    win::SendMessageA(page.window, win::WM_LBUTTONUP, 0, win::MAKELPARAM(at.x, at.y));
    EXPECT_EQ(view->status.caret_y, 0) << c.sidebar << " " << c.index;
    EXPECT_EQ(view->status.caret_x, TEXT_START + c.index) << c.sidebar << " " << c.index;
    // The caret's map puts the character where it was painted.
    ASSERT_GE(view->caret_cm_index, 0);
    EXPECT_EQ(view->cm.entries[static_cast<size_t>(view->caret_cm_index)].x_pos, chars[static_cast<size_t>(c.index)].x)
        << c.sidebar << " " << c.index;
  }
}

HWND guide_window = nullptr;
void end_guide_drag(HWND, UINT, win::UINT_PTR, DWORD) { win::PostMessageA(guide_window, win::WM_LBUTTONUP, 0, 0); }

TEST_F(ContentOrigin, AGuideDroppedUnderThePointerIsPaintedThereWithOrWithoutTheSidebar) {
  constexpr uint32_t PAGES = 0x100;
  guide_window = page.window;
  watchdog = win::SetTimer(nullptr, 0, 2000, end_guide_drag);
  for (int sidebar : {0, 40, 80}) {
    view->guides.clear();
    view->options.display_flags |= PAGES;  // guides are painted with the pages
    paint_with_sidebar(sidebar);
    // A new guide in pixels, dragged from the strip and left at 150 pixels.
    win::POINT start{sidebar + 5, 20};
    win::PostMessageA(page.window, win::WM_MOUSEMOVE, win::MK_LBUTTON, win::MAKELPARAM(100, 20));
    win::PostMessageA(page.window, win::WM_MOUSEMOVE, win::MK_LBUTTON, win::MAKELPARAM(150, 20));
    win::PostMessageA(page.window, win::WM_LBUTTONUP, 0, win::MAKELPARAM(150, 20));
    ASSERT_EQ(view->drag_guide(&start, -1), 0) << sidebar;
    ASSERT_EQ(view->guides.size(), 1u) << sidebar;
    EXPECT_EQ(view->guides[0].x, 150 * view->pixel_lu - view->content_origin()) << sidebar;
    paint_with_sidebar(sidebar);
    const mouse_region_s* guide = nullptr;
    for (int i = 0; i < view->mrt_count(); ++i)
      if (view->mrt_entry(i).r_type == MR_GUIDE && view->mrt_entry(i).ox == 1) guide = &view->mrt_entry(i);
    ASSERT_NE(guide, nullptr) << sidebar;
    EXPECT_EQ((guide->rc.left + guide->rc.right) / 2, 150 * view->pixel_lu) << sidebar;
  }
}

}  // namespace
