// Painting of the image view read back as pixels of its back buffer: the
// coordinate transforms with their truncation and clamps, margins and the
// whole-pixel fit, the gradient, frame and canvas grips, the marching ants
// and selection grips, floating pixels with and without their hole, the
// brush outline clipped to the picture, and centring at the scroll limit.
#include <gtest/gtest.h>

#include <cstdlib>

#include "FrameWork/Images/view/tests/image_view_jig.h"
#include "Platform/win/input.h"

using namespace win;
using image_jig::ImageViewTest;

namespace {

using image_jig::BLACK;
using image_jig::BLUE;
using image_jig::RED;
using image_jig::WHITE;

class ImageViewPaint : public ImageViewTest {
 protected:
  // A 100 by 100 blue picture in a 301 by 300 window: its rectangle is
  // (100, 100, 200, 200).
  image_view* centred_view() {
    // The spare width is 301 - 100 = 201, which halves to a left margin of 100 and leaves 101 on
    // the right.
    image_view* view = make_picture_view(301, 300, 100, 100, BLUE);
    if (view != nullptr) full_paint(view);
    return view;
  }
};

// The view's state comes first, then the client point with its clamp flag, then the image point
// expected.
struct conversion_case {
  const char* name;
  int zoom, origin_x, origin_y, margin_x, margin_y;
  int x, y, clamp;
  int image_x, image_y;
};

// The rule under test is (client - margin + origin) * 100 / zoom. At zoom 200 with origin 40,
// client 50 gives 90 * 100 / 200 = 45. At zoom 33, 1000 / 33 gives 30. Client -7 at zoom 200 gives
// -3.5, which becomes -3 and not -4.
TEST_F(ImageViewPaint, ConvertsClientToImageTruncatingTowardZeroAndClamping) {
  image_view* view = make_picture_view(200, 200, 120, 80);
  ASSERT_NE(view, nullptr);
  const conversion_case cases[] = {
      {"zoom 200 with an origin", 200, 40, 20, 0, 0, 50, 50, 0, 45, 35},
      {"zoom 33 truncates", 33, 0, 0, 0, 0, 10, 10, 0, 30, 30},
      {"negative values truncate toward zero", 200, 0, 0, 0, 0, -7, -3, 0, -3, -1},
      {"margins shift the picture", 100, 0, 0, 40, 60, 45, 70, 0, 5, 10},
      {"clamped left and above", 100, 0, 0, 40, 60, 3, 2, 1, 0, 0},
      {"clamped beyond gives the size itself", 100, 0, 0, 0, 0, 500, 500, 1, 120, 80},
      {"another clamp flag leaves it", 100, 0, 0, 0, 0, 500, 500, 2, 500, 500},
  };
  for (const conversion_case& c : cases) {
    SCOPED_TRACE(c.name);
    view->zoom = c.zoom, view->origin_x = c.origin_x, view->origin_y = c.origin_y;
    view->margin_x = c.margin_x, view->margin_y = c.margin_y;
    int x = c.x, y = c.y;
    // Converts in place, so x and y are loaded afresh for each case.
    view->client_to_image(&x, &y, c.clamp);
    EXPECT_EQ(x, c.image_x);
    EXPECT_EQ(y, c.image_y);
  }
  // Back again: (45, 35) at zoom 200 is (50, 50); (30, 30) at 33 % is (9, 9).
  view->zoom = 200, view->origin_x = 40, view->origin_y = 20, view->margin_x = view->margin_y = 0;
  // The inverse is image * zoom / 100 - origin + margin: 45 * 2 - 40 = 50 and 35 * 2 - 20 = 50.
  POINT p{45, 35};
  view->image_to_client(&p);
  EXPECT_EQ(p.x, 50);
  EXPECT_EQ(p.y, 50);
  view->zoom = 33, view->origin_x = view->origin_y = 0;
  // 30 * 33 / 100 is 9.9 and truncates to 9. Client 10 went to image 30 above, so a round trip can
  // lose a pixel.
  p = POINT{30, 30};
  view->image_to_client(&p);
  EXPECT_EQ(p.x, 9);
  EXPECT_EQ(p.y, 9);
}

// The right and bottom edges of the rectangle are exclusive: 199 is the last blue pixel, while 200
// already belongs to the surroundings.
TEST_F(ImageViewPaint, CentresASmallPictureWithTheOddPixelOnTheFarSide) {
  image_view* view = centred_view();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->margin_x, 100);
  EXPECT_EQ(view->margin_y, 100);
  EXPECT_EQ(view->image_rect.left, 100);
  EXPECT_EQ(view->image_rect.top, 100);
  EXPECT_EQ(view->image_rect.right, 200);
  EXPECT_EQ(view->image_rect.bottom, 200);
  EXPECT_EQ(painted(view, 100, 100), BLUE);
  EXPECT_EQ(painted(view, 199, 199), BLUE);
}

TEST_F(ImageViewPaint, AboveOneHundredPercentTheDestinationCoversWholePixels) {
  // Columns of their own colours, 400 wide at 300 % in a window 1000 wide.
  image_view* view = make_picture_view(1000, 200, 400, 100);
  ASSERT_NE(view, nullptr);
  for (int x = 0; x < 400; ++x) {
    RECT column{x, 0, x + 1, 100};
    // Green steps up after column 255, so columns 256 apart do not share a colour. Column 333
    // becomes (77, 60, 90).
    HBRUSH brush = CreateSolidBrush(RGB(x % 256, x / 256 * 60, 90));
    FillRect(view->image_dc, &column, brush);
    DeleteObject(brush);
  }
  view->zoom = 300;
  // The zoom is set by hand, so the zoomed size has to follow by hand: 400 * 3 and 100 * 3.
  view->extent_x = 1200, view->extent_y = 300;
  full_paint(view);
  // 1000 is no multiple of 3: column 333 is drawn whole, to 1002.
  EXPECT_EQ(painted(view, 999, 50), RGB(333 % 256, 60, 90));
  // Each column is three pixels wide: 998 / 3 lies in column 332, and 999 starts column 333. At
  // the left end, pixel 3 is the first of column 1.
  EXPECT_EQ(painted(view, 998, 50), RGB(332 % 256, 60, 90));
  EXPECT_EQ(painted(view, 0, 50), RGB(0, 0, 90));
  EXPECT_EQ(painted(view, 3, 50), RGB(1, 0, 90));
}

TEST_F(ImageViewPaint, DrawsTheGradientTheFrameAndTheCanvasGrips) {
  image_view* view = centred_view();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(painted(view, 0, 0), RGB(0xE0, 0xE0, 0xE0));
  const COLORREF bottom = painted(view, 0, 299);
  // One step of tolerance allows for rounding in the gradient's last row. Equal red and blue are
  // checked next, for a grey without a tint.
  EXPECT_LE(std::abs(GetRValue(bottom) - 0x80), 1);
  EXPECT_EQ(GetRValue(bottom), GetBValue(bottom));
  // The black frame just outside the picture.
  EXPECT_EQ(painted(view, 99, 150), BLACK);
  EXPECT_EQ(painted(view, 200, 150), BLACK);
  EXPECT_EQ(painted(view, 150, 99), BLACK);
  EXPECT_EQ(painted(view, 150, 200), BLACK);
  // One pixel inside each of the eight grips, and gaps between them.
  const POINT grips[] = {{96, 150}, {203, 150}, {150, 96}, {150, 203},
                         {96, 96},  {203, 96},  {96, 203}, {203, 203}};
  // The samples lie four pixels outside the picture, whose first and last pixels are 100 and 199:
  // 100 - 4 = 96 and 199 + 4 = 203. That is clear of the one-pixel frame at 99 and 200.
  for (const POINT& g : grips) EXPECT_EQ(painted(view, g.x, g.y), BLACK) << g.x << "," << g.y;
  // Between a corner grip and a middle one; a solid black band around the picture would pass the
  // eight checks above but not these.
  EXPECT_NE(painted(view, 96, 120), BLACK);
  EXPECT_NE(painted(view, 120, 96), BLACK);
  // Another tool, or a selection, shows no canvas grips.
  view->current_tool = TOOL_PENCIL;
  full_paint(view);
  EXPECT_NE(painted(view, 96, 150), BLACK);
  EXPECT_EQ(painted(view, 99, 150), BLACK) << "the frame stays";
}

// The picture exceeds the window by 200 pixels, and that negative spare room must become a margin
// of 0, not -100.
TEST_F(ImageViewPaint, APictureLargerThanTheWindowHasNoMargin) {
  image_view* view = make_picture_view(100, 100, 300, 300, BLUE);
  ASSERT_NE(view, nullptr);
  full_paint(view);
  EXPECT_EQ(view->margin_x, 0);
  EXPECT_EQ(painted(view, 0, 0), BLUE);
  EXPECT_EQ(painted(view, 99, 99), BLUE);
}

TEST_F(ImageViewPaint, MarchingAntsSkipTheirPhaseAndFillItWhite) {
  image_view* view = centred_view();
  ASSERT_NE(view, nullptr);
  view->current_tool = TOOL_PENCIL;  // no grips over the corners
  // The initializer's order is kind, top, left, right, bottom. With the margin of 100 the frame
  // runs from 110 to 160 across and from 110 to 150 down.
  view->selection = ie_select_s{SEL_AREA, 10, 10, 60, 50};
  const int L = 110, T = 110, R = 160, B = 150;
  for (int phase = 0; phase < 5; ++phase) {
    SCOPED_TRACE(phase);
    view->ants_phase = phase;
    full_paint(view);
    // The phase runs counter-clockwise, starting anew on each side: down the left, right along the
    // bottom, up the right, left along the top. At phase 3 the first three pixels of each side are
    // white.
    for (int i = 0; i < phase; ++i) {
      EXPECT_EQ(painted(view, L, T + i), WHITE);
      EXPECT_EQ(painted(view, L + i, B), WHITE);
      EXPECT_EQ(painted(view, R, B - i), WHITE);
      EXPECT_EQ(painted(view, R - i, T), WHITE);
    }
    // The loop above checks nothing at phase 0, so this shows that the corner is then part of a
    // dash.
    if (phase == 0) {
      EXPECT_NE(painted(view, L, T), WHITE);
    }
    EXPECT_EQ(painted(view, L + 20, T + 20), BLUE) << "inside the frame the picture shows";
  }
  // The timer's paint advances the phase, and not while a drag runs.
  ie_paint_control_s paint{view->back_dc, view->window};
  view->ants_phase = 4;
  // There are five phases, so 4 wraps to 0. With the drag bit set, the second paint leaves it at 0
  // instead of going to 1.
  view->paint_select(&paint);
  EXPECT_EQ(view->ants_phase, 0);
  view->tool_flags |= TF_DRAG_RUNNING;
  view->paint_select(&paint);
  EXPECT_EQ(view->ants_phase, 0);
}

// Sizes 18 and 19 sit on either side of the limit. The selection starts at client 110, so 108
// falls in the grip's black inside and 107 on its white border.
TEST_F(ImageViewPaint, SelectionGripsShowOnlyAboveEighteenPixels) {
  struct grip_case {
    int size;
    bool grips;
  };
  for (const grip_case& c : {grip_case{18, false}, grip_case{19, true}}) {
    SCOPED_TRACE(c.size);
    image_view* view = centred_view();
    ASSERT_NE(view, nullptr);
    view->selection = ie_select_s{SEL_AREA, 10, 10, 10 + c.size, 10 + c.size};
    full_paint(view);
    // Inside the top-left grip, off the frame's lines.
    EXPECT_EQ(painted(view, 108, 108) == BLACK, c.grips);
    EXPECT_EQ(painted(view, 107, 107) == WHITE, c.grips) << "the grip's white border";
  }
}

TEST_F(ImageViewPaint, MovedPixelsLeaveAHoleAndPastedPixelsNone) {
  struct hole_case {
    int source_kind;
    COLORREF at_source;
  };
  for (const hole_case& c : {hole_case{SEL_AREA, WHITE}, hole_case{SEL_PASTED, BLUE}}) {
    SCOPED_TRACE(c.source_kind);
    image_view* view = centred_view();
    ASSERT_NE(view, nullptr);
    view->current_tool = TOOL_PENCIL;
    // The floating pixels are built by hand in place of a drag. The device context and bitmap stay
    // in the view; the test frees only its brush.
    view->float_dc = CreateCompatibleDC(view->image_dc);
    // Made compatible with the picture's context, because a fresh memory context holds a
    // monochrome bitmap and a bitmap made to match it could not hold red.
    view->float_bitmap = CreateCompatibleBitmap(view->image_dc, 20, 20);
    SelectObject(view->float_dc, view->float_bitmap);
    RECT all{0, 0, 20, 20};
    HBRUSH red = CreateSolidBrush(RED);
    FillRect(view->float_dc, &all, red);
    DeleteObject(red);
    view->selection = ie_select_s{SEL_AREA, 10, 10, 30, 30};
    // The kind of the source decides about the hole. An area means the pixels were lifted from 50
    // to 70, so client 155 turns white; a pasted source took nothing from the picture, and the
    // same point stays blue.
    view->source = ie_select_s{c.source_kind, 50, 50, 70, 70};
    full_paint(view);
    EXPECT_EQ(painted(view, 155, 155), c.at_source);
    EXPECT_EQ(painted(view, 115, 115), RED) << "the floating pixels";
  }
}

TEST_F(ImageViewPaint, TheBrushOutlineIsBlackBetweenWhiteRingsClippedToThePicture) {
  image_view* view = centred_view();
  ASSERT_NE(view, nullptr);
  view->current_tool = TOOL_PAINTBRUSH;
  // The low bits hold half the size, so 5 is a brush 10 pixels wide: around 150 it covers 145 to
  // 154.
  view->tool_flags = TF_SHAPE_RECT | 5;
  struct outline_case {
    int x;
    int black_left, black_right;
    bool left_shown;
  };
  // At the picture's left edge the part outside is not drawn.
  for (const outline_case& c : {outline_case{150, 145, 154, true}, outline_case{100, 95, 104, false}}) {
    SCOPED_TRACE(c.x);
    POINT at{c.x, 150};
    // The outline is drawn at the mouse, whose position is in screen coordinates, so the client
    // point is converted and the cursor moved before the paint.
    ClientToScreen(view->window, &at);
    SetCursorPos(at.x, at.y);
    full_paint(view);
    EXPECT_EQ(painted(view, c.black_right, 150), BLACK);
    EXPECT_EQ(painted(view, c.black_right + 1, 150), WHITE);
    EXPECT_EQ(painted(view, c.black_right - 1, 150), WHITE);
    // With the mouse at 100, the left edge falls at 95, outside the picture that begins at 100,
    // and must not appear.
    EXPECT_EQ(painted(view, c.black_left, 150) == BLACK, c.left_shown);
    EXPECT_EQ(painted(view, c.x + 2, 150), BLUE) << "the inside keeps the picture";
  }
  // Other tools draw no outline.
  view->current_tool = TOOL_DROPPER;
  // The cursor still stands at 100 and the flags still hold the size, so 104, black in the last
  // case, would be black again if this tool drew an outline.
  full_paint(view);
  EXPECT_EQ(painted(view, 104, 150), BLUE);
}

TEST_F(ImageViewPaint, WithoutAPictureTheWorkspaceColourShows) {
  image_view* view = make_view(100, 100);
  ASSERT_NE(view, nullptr);
  ie_paint_control_s paint{view->back_dc, view->window};
  // Without a picture the paint answers the lowest int value, yet it still fills the background;
  // index 12 is COLOR_APPWORKSPACE.
  EXPECT_EQ(view->wm_paint(&paint), static_cast<int>(0x80000000u));
  EXPECT_EQ(painted(view, 50, 50), GetSysColor(12));
}

// The largest origin is the picture less the window: 500 - 200 = 300 and 400 - 200 = 200. The
// second point gives 250 - 100 = 150 across, while 10 - 100 is negative and stops at 0.
TEST_F(ImageViewPaint, CentringNearTheBottomRightStopsAtTheScrollLimit) {
  image_view* view = make_picture_view(200, 200, 500, 400);
  ASSERT_NE(view, nullptr);
  view->center_on_point(POINT{499, 399});
  EXPECT_EQ(view->origin_x, 300);
  EXPECT_EQ(view->origin_y, 200);
  view->center_on_point(POINT{250, 10});
  EXPECT_EQ(view->origin_x, 150);
  EXPECT_EQ(view->origin_y, 0);
}

}  // namespace
