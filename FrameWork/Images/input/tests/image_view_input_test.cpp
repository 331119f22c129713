// The image view's keys, wheel and grips, driven by messages to a view
// offscreen.
#include <gtest/gtest.h>

#include <vector>

#include "FrameWork/Images/view/tests/image_view_jig.h"
#include "Platform/win/input.h"

using namespace image_jig;
using namespace win;

namespace {

// The answer the view gives to a key it turns down, expected in the table for Esc without a
// selection and for F5. The cast makes it the most negative int, so that it compares equal to the
// LRESULT that key() cuts down to an int.
constexpr int UNHANDLED = static_cast<int>(0x80000000u);

// Modifier keys are not part of the messages sent here: a test sets them with hold() and then
// sends the key or wheel message, and the view is expected to look the key state up for itself.
class ImageInputTest : public ImageViewTest {
 protected:
  // The key states belong to no view and would outlive one, so they are released here too, which
  // also covers a test that an ASSERT ended while keys were held.
  void TearDown() override {
    for (int key : {VK_SHIFT, VK_CONTROL, VK_MENU}) set_key_state(key, false);
    ImageViewTest::TearDown();
  }
  // Sets all three keys on each call, so the former state never lingers and three times false
  // releases everything.
  static void hold(bool shift, bool ctrl, bool alt) {
    set_key_state(VK_SHIFT, shift);
    set_key_state(VK_CONTROL, ctrl);
    set_key_state(VK_MENU, alt);
  }
  // Sent, not posted, because the answer of the window procedure is what the tests compare.
  static int key(image_view* view, int code) {
    return static_cast<int>(SendMessageA(view->window, WM_KEYDOWN, static_cast<WPARAM>(code), 0));
  }
  // The record holds top before left, unlike the parameters: select(view, 10, 20, 50, 60) stores
  // top 20, left 10, right 50, bottom 60. The fields are written directly, so this records no step
  // of history. Source equals selection, as for an area that has not been moved yet.
  static void select(image_view* view, int left, int top, int right, int bottom) {
    view->selection = ie_select_s{SEL_AREA, top, left, right, bottom};
    view->source = view->selection;
  }
  // The delta travels in the high word. The cast to 16 bits keeps a negative delta from spreading
  // its sign above that word: -120 becomes 0xFF88 and the parameter 0xFF880000. The pump has the
  // message handled before the call returns, so a test may read the view at once.
  static void wheel(image_view* view, int delta) {
    PostMessageA(view->window, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16, 0);
    pump();
  }
};

// One key with its modifiers, the selection before it, and what follows:
// the answer, the origins, whether the selection is left and where.
struct key_case {
  const char* name;
  int code;
  bool shift, ctrl, alt, selected;
  int answer;
  int origin_x, origin_y;  // -1: the bottom or right end of the picture
  bool still_selected;
  // Compared only when still_selected is true; the other rows leave zeros here.
  int selection_left, selection_top;
};

// Every row gets a view of its own, so no row depends on the one before. The origin can reach 400
// - 200 = 200 across and 300 - 100 = 200 down. A page is the client's size: Page Down goes from 40
// to 140, and Ctrl Left from 50 would pass the edge and stops at 0.
TEST_F(ImageInputTest, KeyTableAnswersAndActs) {
  // A 400 × 300 picture in a 200 × 100 client, scrolled to (50, 40) first.
  const key_case cases[] = {
      {"enter with a selection", VK_RETURN, false, false, false, true, 0, 50, 40, false, 0, 0},
      {"enter without", VK_RETURN, false, false, false, false, 0, 50, 40, false, 0, 0},
      {"shift", VK_SHIFT, true, false, false, true, 0, 50, 40, true, 10, 10},
      {"esc with a selection", VK_ESCAPE, false, false, false, true, 0, 50, 40, false, 0, 0},
      {"esc without beeps", VK_ESCAPE, false, false, false, false, UNHANDLED, 50, 40, false, 0, 0},
      {"page down", VK_NEXT, false, false, false, false, 0, 50, 140, false, 0, 0},
      {"page down with shift", VK_NEXT, true, false, false, false, 0, 50, 40, false, 0, 0},
      {"page up", VK_PRIOR, false, false, false, false, 0, 50, 0, false, 0, 0},
      {"page up with ctrl", VK_PRIOR, false, true, false, false, 0, 50, 40, false, 0, 0},
      {"end", VK_END, false, false, false, false, 0, -1, 40, false, 0, 0},
      {"ctrl end", VK_END, false, true, false, false, 0, 50, -1, false, 0, 0},
      {"home", VK_HOME, false, false, false, false, 0, 0, 40, false, 0, 0},
      {"ctrl home", VK_HOME, false, true, false, false, 0, 50, 0, false, 0, 0},
      {"left", VK_LEFT, false, false, false, false, 0, 49, 40, false, 0, 0},
      {"ctrl left", VK_LEFT, false, true, false, false, 0, 0, 40, false, 0, 0},
      {"down", VK_DOWN, false, false, false, false, 0, 50, 41, false, 0, 0},
      {"ctrl down", VK_DOWN, false, true, false, false, 0, 50, 140, false, 0, 0},
      {"shift left does not scroll", VK_LEFT, true, false, false, false, 0, 50, 40, false, 0, 0},
      {"left with a selection nudges", VK_LEFT, false, false, false, true, 0, 50, 40, true, 9, 10},
      {"ctrl up with a selection nudges", VK_UP, false, true, false, true, 0, 50, 40, true, 10, 9},
      {"insert", VK_INSERT, false, false, false, false, 0, 50, 40, false, 0, 0},
      {"F5 is not the view's", 0x74, false, false, false, false, UNHANDLED, 50, 40, false, 0, 0},
  };
  for (const key_case& c : cases) {
    SCOPED_TRACE(c.name);
    frame_messages().clear();
    image_view* view = make_picture_view(200, 100, 400, 300);
    ASSERT_NE(view, nullptr);
    // Origin and extent are a pair, the extent being the origin plus the client size: 50 + 200 =
    // 250 across and 40 + 100 = 140 down. Whoever writes one by hand must write the other.
    view->origin_x = 50;
    view->extent_x = 250;
    view->origin_y = 40;
    view->extent_y = 140;
    if (c.selected) select(view, 10, 10, 30, 30);
    // Read after the selection is set, so that only steps recorded by the key itself count.
    const int steps = view->transaction_id;
    hold(c.shift, c.ctrl, c.alt);
    EXPECT_EQ(key(view, c.code), c.answer);
    hold(false, false, false);
    // A -1 in the table is replaced by the furthest origin, 200 in both directions.
    EXPECT_EQ(view->origin_x, c.origin_x < 0 ? 400 - 200 : c.origin_x);
    EXPECT_EQ(view->origin_y, c.origin_y < 0 ? 300 - 100 : c.origin_y);
    EXPECT_EQ(view->selection.kind != SEL_NONE, c.still_selected);
    if (c.still_selected) {
      EXPECT_EQ(view->selection.left, c.selection_left);
      EXPECT_EQ(view->selection.top, c.selection_top);
    }
    // Enter and Esc on a selection that floats nothing record one step.
    const bool records = c.selected && (c.code == VK_RETURN || c.code == VK_ESCAPE);
    // The nudging rows move the selection too, yet they must leave the count as it was.
    EXPECT_EQ(view->transaction_id, steps + (records ? 1 : 0));
    win::DestroyWindow(view->window);
  }
}

TEST_F(ImageInputTest, LockKeysGoToTheFrame) {
  image_view* view = make_picture_view(200, 100, 40, 30);
  ASSERT_NE(view, nullptr);
  for (int code : {VK_INSERT, VK_SCROLL}) {
    // Emptied for each key, so that entry 0 below is the message of this key and not of the one
    // before.
    frame_messages().clear();
    EXPECT_EQ(key(view, code), 0);
    // An ASSERT, because the next lines index the list and must not run when it is empty.
    ASSERT_EQ(frame_messages().size(), 1u);
    EXPECT_EQ(frame_messages()[0].message, IV_MSG_KEY_STATE_CHAR);
    EXPECT_EQ(frame_messages()[0].wparam, static_cast<WPARAM>(code));
  }
}

// The codes of these characters are those of arrow keys: '%' is 0x25 like VK_LEFT and '&' is 0x26
// like VK_UP. Posted as WM_CHAR, they nudge the selection by one pixel like the arrows.
TEST_F(ImageInputTest, PercentNudgesLikeLeft) {
  image_view* view = make_picture_view(200, 100, 40, 30);
  ASSERT_NE(view, nullptr);
  select(view, 10, 10, 20, 20);
  PostMessageA(view->window, WM_CHAR, '%', 0);
  pump();
  EXPECT_EQ(view->selection.left, 9);
  EXPECT_EQ(view->selection.right, 19);
  // No pixels are being moved with this tool, so the source goes along with the selection.
  EXPECT_EQ(view->source.left, 9);
  // Moving pixels lifts them first and leaves the source behind.
  view->current_tool = TOOL_MOVE_PIXELS;
  PostMessageA(view->window, WM_CHAR, '&', 0);  // Up
  pump();
  // The float now holds the lifted pixels; the selection moves from 10 to 9 while the source stays
  // at 10, where they came from.
  EXPECT_NE(view->float_dc, nullptr);
  EXPECT_EQ(view->selection.top, 9);
  EXPECT_EQ(view->source.top, 10);
  // Other tools do not nudge.
  view->current_tool = TOOL_PENCIL;
  PostMessageA(view->window, WM_CHAR, '%', 0);
  pump();
  EXPECT_EQ(view->selection.left, 9);
}

// The right and bottom edges of a selection are exclusive. With left 2, top 3, right 6 and bottom
// 8 the fill covers columns 2 to 5 and rows 3 to 7, so (5, 7) turns red while (6, 7) and (5, 8)
// stay blue.
TEST_F(ImageInputTest, DeleteFillsTheSourceWithTheBackground) {
  image_view* view = make_picture_view(200, 100, 40, 30, BLUE);
  ASSERT_NE(view, nullptr);
  // With nothing selected the call answers ERROR_CANCEL and leaves the picture alone.
  EXPECT_EQ(view->key_delete(), ERROR_CANCEL);
  EXPECT_EQ(GetPixel(view->image_dc, 5, 5), BLUE);
  const COLORREF saved_back = image_view::cBackColor;
  image_view::cBackColor = RED;
  select(view, 2, 3, 6, 8);
  EXPECT_EQ(key(view, VK_DELETE), 0);
  // The colour is static, shared by all views, so it is put back as soon as the key has been
  // handled.
  image_view::cBackColor = saved_back;
  EXPECT_EQ(GetPixel(view->image_dc, 2, 3), RED);
  EXPECT_EQ(GetPixel(view->image_dc, 5, 7), RED);
  EXPECT_EQ(GetPixel(view->image_dc, 6, 7), BLUE);
  EXPECT_EQ(GetPixel(view->image_dc, 5, 8), BLUE);
  EXPECT_EQ(view->selection.kind, SEL_NONE);
  // The fill is one step of the history: undone, the picture is blue again.
  EXPECT_EQ(view->edit_undo(), 0);
  EXPECT_EQ(GetPixel(view->image_dc, 2, 3), BLUE);
}

TEST_F(ImageInputTest, ZoomClickSequences) {
  auto walk = [](int from, bool out, int count) {
    std::vector<int> seen;
    // Each result is the start of the next step, so the list shows the whole path, including how
    // it stays put at a limit.
    for (int zoom = from; count-- > 0;) seen.push_back(zoom = image_view::zoom_click_step(zoom, out));
    return seen;
  };
  // Steps of 100 up to 800, then of 400 up to 1600, where further clicks change nothing.
  EXPECT_EQ(walk(100, false, 11), (std::vector<int>{200, 300, 400, 500, 600, 700, 800, 1200, 1600, 1600, 1600}));
  EXPECT_EQ(walk(100, true, 8), (std::vector<int>{75, 50, 25, 20, 15, 10, 5, 5}));
  // At 800 the step depends on the direction: 100 going out, 400 going in.
  EXPECT_EQ(walk(800, true, 1), (std::vector<int>{700}));
  EXPECT_EQ(walk(800, false, 1), (std::vector<int>{1200}));
}

TEST_F(ImageInputTest, WheelZoomsWithCtrlAltAndIgnoresFineSteps) {
  image_view* view = make_picture_view(300, 200, 40, 30);
  ASSERT_NE(view, nullptr);
  hold(false, true, true);
  std::vector<int> up, down;
  // The count is exact: 28 steps of 25 from 125 to 800, 8 steps of 100 from 900 to 1600, and one
  // more that must stay at 1600.
  for (int i = 0; i < 37; ++i) {
    wheel(view, 120);
    up.push_back(view->zoom);
  }
  std::vector<int> expected_up;
  for (int z = 125; z <= 800; z += 25) expected_up.push_back(z);
  for (int z = 900; z <= 1600; z += 100) expected_up.push_back(z);
  expected_up.push_back(1600);
  EXPECT_EQ(up, expected_up);
  view->zoom = 100;
  for (int i = 0; i < 12; ++i) {
    wheel(view, -120);
    down.push_back(view->zoom);
  }
  EXPECT_EQ(down, (std::vector<int>{90, 80, 70, 60, 50, 40, 30, 20, 15, 10, 5, 5}));
  // A fine-grained wheel's 60 neither zooms nor scrolls.
  wheel(view, 60);
  // A full notch is 120; half a notch either way has to leave the zoom at 5.
  wheel(view, -60);
  EXPECT_EQ(view->zoom, 5);
  hold(false, false, false);
  view->zoom = 400;
  view->rezoom(100);
  wheel(view, -60);
  EXPECT_EQ(view->origin_y, 0);
}

struct wheel_case {
  const char* name;
  int zoom, delta;
  bool shift, ctrl;
  int origin_x, origin_y;
};

// At 400 % the picture is 400 × 400 and one of its pixels is 4 wide, so origins snap down to
// multiples of 4: 40 + 30 = 70 becomes 68, 40 - 30 = 10 becomes 8. With Ctrl the step is half the
// client, 50 down or 100 across: 90 becomes 88, and 140 fits as it is.
TEST_F(ImageInputTest, WheelScrollsClampedAndSnapped) {
  // A 100 × 100 picture in a 200 × 100 client; origins start at (40, 40).
  const wheel_case cases[] = {
      {"down 30 at 400 % snaps to 68", 400, -120, false, false, 40, 68},
      {"up 30", 400, 120, false, false, 40, 8},
      {"shift scrolls across", 400, -120, true, false, 68, 40},
      {"ctrl scrolls half a page", 400, -120, false, true, 40, 88},
      {"ctrl shift half a page across", 400, -120, true, true, 140, 40},
      {"up past the top stops at 0", 400, 120, false, true, 40, 0},
      {"at 100 % nothing is left to scroll", 100, -120, false, false, 0, 0},
  };
  for (const wheel_case& c : cases) {
    SCOPED_TRACE(c.name);
    image_view* view = make_picture_view(200, 100, 100, 100);
    ASSERT_NE(view, nullptr);
    view->zoom = c.zoom;
    view->rezoom(100);
    // At 100 % the picture fits the client, so the origin has to stay at 0 from the start.
    if (c.zoom > 100) {
      view->origin_x = view->origin_y = 40;
    }
    hold(c.shift, c.ctrl, false);
    wheel(view, c.delta);
    hold(false, false, false);
    EXPECT_EQ(view->origin_x, c.origin_x);
    EXPECT_EQ(view->origin_y, c.origin_y);
    win::DestroyWindow(view->window);
  }
}

// Grips are numbered backwards from 0 at the bottom right to 8 at the top left; 4 would be the
// middle and has no grip. They lie outside the picture, 5 pixels deep, and only those at the
// corners take in the corner pixel: (20, 30) is grip 8, but (70, 30) on the top edge is none.
TEST_F(ImageInputTest, CanvasGripsInTheirOrder) {
  image_view* view = make_view(300, 300);
  ASSERT_NE(view, nullptr);
  view->image_rect = RECT{20, 30, 120, 90};  // centre c = 70, m = 60
  const struct {
    POINT point;
    int grip;
  } cases[] = {
      {{15, 25}, 8}, {{20, 30}, 8}, {{21, 30}, ERROR_CANCEL}, {{67, 25}, 7}, {{73, 25}, ERROR_CANCEL},
      {{70, 30}, ERROR_CANCEL}, {{119, 30}, 6}, {{124, 25}, 6}, {{125, 25}, ERROR_CANCEL}, {{15, 57}, 5},
      {{20, 57}, ERROR_CANCEL}, {{120, 62}, 3}, {{15, 89}, 2}, {{70, 90}, 1}, {{70, 95}, ERROR_CANCEL},
      {{119, 89}, 0}, {{124, 94}, 0}, {{60, 60}, ERROR_CANCEL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(view->is_point_on_grip(c.point), c.grip);
  }
}

TEST_F(ImageInputTest, SelectionGripsNeedNineteenPixels) {
  image_view* view = make_picture_view(300, 300, 100, 100);
  ASSERT_NE(view, nullptr);
  // Without margin or scrolling, client and picture coordinates are the same at 100 %.
  view->margin_x = view->margin_y = 0;
  view->origin_x = view->origin_y = 0;
  // These grips are centred on the outline and reach 3 pixels each way, both ends included: around
  // left 10 they cover 7 to 13, so 14 misses.
  select(view, 10, 20, 50, 60);  // client 10..50 by 20..60 at 100 %
  const struct {
    POINT point;
    int grip;
  } cases[] = {
      {{7, 17}, 8}, {{13, 23}, 8}, {{14, 23}, ERROR_CANCEL}, {{30, 20}, 7}, {{50, 20}, 6}, {{10, 40}, 5},
      {{53, 40}, 3}, {{54, 40}, ERROR_CANCEL}, {{10, 60}, 2}, {{30, 63}, 1}, {{50, 60}, 0}, {{30, 40}, ERROR_CANCEL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
    EXPECT_EQ(view->is_point_on_sel_grip(c.point), c.grip);
  }
  // Alt hides them; so does a selection 18 pixels high.
  set_key_state(VK_MENU, true);
  EXPECT_EQ(view->is_point_on_sel_grip(POINT{10, 20}), ERROR_CANCEL);
  // Released before the size checks, or Alt would go on hiding the grips and the 19-pixel case
  // would fail.
  set_key_state(VK_MENU, false);
  select(view, 10, 20, 50, 38);
  EXPECT_EQ(view->is_point_on_sel_grip(POINT{10, 20}), ERROR_CANCEL);
  // From 20 to 39 is 19 pixels, the least height that shows grips.
  select(view, 10, 20, 50, 39);
  EXPECT_EQ(view->is_point_on_sel_grip(POINT{10, 20}), 8);
  // Strictly inside only.
  EXPECT_EQ(view->is_x_y_selected(11, 21), 1);
  // Points on the outline do not count as selected: with the selection at 10 to 50, column 10 and
  // column 50 are out, 11 and 49 are in.
  EXPECT_EQ(view->is_x_y_selected(10, 21), 0);
  EXPECT_EQ(view->is_x_y_selected(49, 38), 1);
  EXPECT_EQ(view->is_x_y_selected(50, 38), 0);
}

}  // namespace
