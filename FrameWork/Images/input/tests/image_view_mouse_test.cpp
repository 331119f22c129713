// The image view's mouse buttons, driven by posted messages offscreen.
#include <gtest/gtest.h>

#include <vector>

#include "FrameWork/Images/view/tests/image_view_jig.h"
#include "Platform/win/input.h"

using namespace image_jig;
using namespace win;

namespace {

// The dropper writes the foreground and background colours, which are static and shared by all
// views. The fixture therefore saves them before each test and puts them back afterwards, along
// with released modifier keys.
class ImageMouseTest : public ImageViewTest {
 protected:
  void SetUp() override {
    ImageViewTest::SetUp();
    fore = image_view::cForeColor;
    back = image_view::cBackColor;
  }
  void TearDown() override {
    for (int key : {VK_SHIFT, VK_CONTROL, VK_MENU}) set_key_state(key, false);
    image_view::cForeColor = fore;
    image_view::cBackColor = back;
    ImageViewTest::TearDown();
  }
  // Packs a point as mouse messages carry it, x in the low word and y in the high one: at(5, 7) is
  // 0x00070005. The mask keeps the sign bits of a negative x out of the half that belongs to y.
  static LPARAM at(int x, int y) { return static_cast<LPARAM>((y << 16) | (x & 0xFFFF)); }
  // The message says nothing of buttons or modifiers, as its first parameter is 0; a test that
  // needs Ctrl or Alt sets the key state beforehand.
  static void post(image_view* view, UINT message, int x, int y) {
    PostMessageA(view->window, message, 0, at(x, y));
    pump();
  }
  COLORREF fore = 0, back = 0;
};

TEST_F(ImageMouseTest, ZoomClicksStepInAndOutAroundThePress) {
  image_view* view = make_picture_view(200, 200, 100, 100);
  ASSERT_NE(view, nullptr);
  full_paint(view);
  view->current_tool = TOOL_ZOOM;
  std::vector<int> in, out;
  for (int i = 0; i < 9; ++i) {
    post(view, WM_LBUTTONDOWN, 100 + i * 7, 100);  // apart, so none is a double click
    post(view, WM_LBUTTONUP, 100 + i * 7, 100);
    in.push_back(view->zoom);
  }
  EXPECT_EQ(in, (std::vector<int>{200, 300, 400, 500, 600, 700, 800, 1200, 1600}));
  EXPECT_EQ(view->view_state & IV_LEFT_DOWN, 0u);
  // The picture at 1600 % is 1600 pixels wide; the press was centred.
  EXPECT_GT(view->origin_x, 0);
  // The furthest origin is the picture's width less the client's, 1400.
  EXPECT_LE(view->origin_x, 1600 - 200);
  // With Ctrl held the same clicks zoom out, starting from the 1600 reached above.
  set_key_state(VK_CONTROL, true);
  for (int i = 0; i < 3; ++i) {
    post(view, WM_LBUTTONDOWN, 20 + i * 30, 20);
    post(view, WM_LBUTTONUP, 20 + i * 30, 20);
    out.push_back(view->zoom);
  }
  EXPECT_EQ(out, (std::vector<int>{1200, 800, 700}));
}

TEST_F(ImageMouseTest, DoubleClickActsOnce) {
  image_view* view = make_picture_view(300, 200, 40, 30, RED);
  ASSERT_NE(view, nullptr);
  full_paint(view);
  view->current_tool = TOOL_DROPPER;
  const RECT r = view->image_rect;
  const int x = r.left + 5, y = r.top + 5;
  // Starts from a colour the picture does not have, so that a pick shows.
  image_view::cForeColor = BLACK;
  post(view, WM_LBUTTONDOWN, x, y);
  post(view, WM_LBUTTONUP, x, y);
  EXPECT_EQ(image_view::cForeColor, RED);
  EXPECT_EQ(view->left_button.clicks, 1);
  // The second press at once counts; it picks nothing. (A generous time
  // limit, so that a loaded machine cannot split the pair.)
  view->left_button.double_time = 60000;
  // The pixel changes between the clicks: had the second press picked again, the foreground would
  // now be blue instead of red.
  SetPixel(view->image_dc, 5, 5, BLUE);
  post(view, WM_LBUTTONDOWN, x, y);
  post(view, WM_LBUTTONUP, x, y);
  EXPECT_EQ(view->left_button.clicks, 2);
  EXPECT_EQ(image_view::cForeColor, RED);
  // The right button keeps its own count and picks the background colour.
  post(view, WM_RBUTTONDOWN, x, y);
  post(view, WM_RBUTTONUP, x, y);
  // Blue here also proves that the changed pixel was there to be picked.
  EXPECT_EQ(image_view::cBackColor, BLUE);
  EXPECT_EQ(view->right_button.clicks, 1);
  // A press outside the picture does nothing.
  image_view::cForeColor = BLACK;
  post(view, WM_LBUTTONDOWN, r.left - 3, r.top - 3);
  EXPECT_EQ(image_view::cForeColor, BLACK);
}

// With Ctrl and Alt down a press is tracked as held, but it neither counts as a click nor reaches
// the tool. The release must clear the held bit and leave no saved cursor behind.
TEST_F(ImageMouseTest, CtrlAltPressShowsTheHandOnly) {
  image_view* view = make_picture_view(300, 200, 40, 30, RED);
  ASSERT_NE(view, nullptr);
  full_paint(view);
  view->current_tool = TOOL_DROPPER;
  image_view::cBackColor = BLACK;
  set_key_state(VK_CONTROL, true);
  set_key_state(VK_MENU, true);
  post(view, WM_RBUTTONDOWN, view->image_rect.left + 2, view->image_rect.top + 2);
  EXPECT_EQ(image_view::cBackColor, BLACK);
  EXPECT_EQ(view->right_button.clicks, 0);
  EXPECT_NE(view->view_state & IV_RIGHT_DOWN, 0u);
  post(view, WM_RBUTTONUP, view->image_rect.left + 2, view->image_rect.top + 2);
  EXPECT_EQ(view->view_state & IV_RIGHT_DOWN, 0u);
  EXPECT_EQ(view->right_button.saved_cursor, nullptr);
}

TEST_F(ImageMouseTest, SelectReleaseEndsTheSelection) {
  image_view* view = make_picture_view(300, 200, 40, 30);
  ASSERT_NE(view, nullptr);
  full_paint(view);
  view->selection = ie_select_s{SEL_AREA, 2, 2, 10, 10};
  view->source = view->selection;
  // Taken after the selection is written, so the one step expected below comes from the click.
  const int steps = view->transaction_id;
  // Press and release at one point, so there is no drag that could make a new selection.
  post(view, WM_LBUTTONDOWN, 5, 5);
  post(view, WM_LBUTTONUP, 5, 5);
  EXPECT_EQ(view->selection.kind, SEL_NONE);
  EXPECT_EQ(view->transaction_id, steps + 1);
}

TEST_F(ImageMouseTest, AltLendsTheDropperToPaintingTools) {
  const struct {
    int tool;
    bool lends;
  } tools[] = {
      {TOOL_SELECT, false},    {TOOL_COLOR_FILL, true},   {TOOL_DRAW_LINE, true},       {TOOL_DRAW_SHAPE, true},
      {TOOL_ERASER, false},    {TOOL_DROPPER, false},     {TOOL_MOVE_PIXELS, false},    {TOOL_MOVE_SELECTION, false},
      {TOOL_PAINTBRUSH, true}, {TOOL_PENCIL, true},       {TOOL_ZOOM, false},           {TOOL_DRAW_TEXT, true},
  };
  image_view* view = make_picture_view(300, 200, 40, 30, RED);
  ASSERT_NE(view, nullptr);
  full_paint(view);
  for (const auto& c : tools) {
    SCOPED_TRACE(c.tool);
    view->current_tool = c.tool;
    // Cleared for each tool, so a flag left by the one before cannot pass for a loan.
    view->tool_flags &= ~TF_TEMP_DROPPER;
    PostMessageA(view->window, WM_SYSKEYDOWN, VK_MENU, 0);
    pump();
    EXPECT_EQ((view->tool_flags & TF_TEMP_DROPPER) != 0, c.lends);
    PostMessageA(view->window, WM_SYSKEYUP, VK_MENU, 0);
    pump();
    // Holds for every tool, whether or not it was lent the dropper.
    EXPECT_EQ(view->tool_flags & TF_TEMP_DROPPER, 0u);
  }
}

TEST_F(ImageMouseTest, PaintbrushWithAltTakesTheColourUntilAltGoes) {
  image_view* view = make_picture_view(300, 200, 40, 30, RED);
  ASSERT_NE(view, nullptr);
  full_paint(view);
  view->current_tool = TOOL_PAINTBRUSH;
  SetFocus(view->window);  // Alt goes to the view that has the keys
  pump();
  const int x = view->image_rect.left + 4, y = view->image_rect.top + 4;
  image_view::cForeColor = BLACK;
  // Both are needed: the message lends the dropper, and the key state is what the later mouse
  // moves go by.
  set_key_state(VK_MENU, true);
  PostMessageA(view->window, WM_SYSKEYDOWN, VK_MENU, 0);
  post(view, WM_LBUTTONDOWN, x, y);
  post(view, WM_LBUTTONUP, x, y);
  EXPECT_EQ(image_view::cForeColor, RED);
  // A move with Alt still held keeps the dropper; one without ends it.
  post(view, WM_MOUSEMOVE, x + 1, y);
  EXPECT_NE(view->tool_flags & TF_TEMP_DROPPER, 0u);
  set_key_state(VK_MENU, false);
  // No key-up message is posted. The move alone finds Alt released and takes the dropper back,
  // which covers a release the view never heard of.
  post(view, WM_MOUSEMOVE, x + 2, y);
  EXPECT_EQ(view->tool_flags & TF_TEMP_DROPPER, 0u);
  // The loan is only a flag; the chosen tool is still the brush.
  EXPECT_EQ(view->current_tool, TOOL_PAINTBRUSH);
}

TEST_F(ImageMouseTest, HoverAndMovesStartNothingWithoutAPressHere) {
  image_view* view = make_picture_view(300, 200, 40, 30);
  ASSERT_NE(view, nullptr);
  full_paint(view);
  // A press elsewhere, then a move with the button down into the view.
  PostMessageA(view->window, WM_MOUSEMOVE, MK_LBUTTON, at(view->image_rect.left + 3, view->image_rect.top + 3));
  pump();
  // The move claims a held button, but the view has seen no press of its own, so it must not start
  // a drag.
  EXPECT_EQ(view->view_state & IV_LEFT_DOWN, 0u);
  EXPECT_EQ(view->selection.kind, SEL_NONE);
  // Garbage coordinates and the partition band answer without harm.
  for (LPARAM garbage : {LPARAM{-1}, LPARAM{0}, at(65535, 0), at(0, 65535)}) {
    // Read as signed words, 65535 is -1, so these points lie outside the client or on its very
    // corner. The wheel message carries -120 in its high word.
    PostMessageA(view->window, WM_MOUSEMOVE, 0, garbage);
    PostMessageA(view->window, WM_LBUTTONDOWN, 0, garbage);
    PostMessageA(view->window, WM_LBUTTONUP, 0, garbage);
    PostMessageA(view->window, WM_MOUSEWHEEL, 0xFF880000u, garbage);
  }
  // One pump handles all sixteen messages in the order they were posted.
  pump();
  EXPECT_EQ(view->view_state & (IV_LEFT_DOWN | IV_RIGHT_DOWN), 0u);
}

}  // namespace
