// The image view's drags, driven offscreen by posted mouse messages: a press
// in the view, moves with the button held (the first starts the drag, the
// drag's own loop takes the rest) and the release. Every loop runs under a
// watchdog that releases the button if a drag would not end.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "FrameWork/Images/drags/image_drags.h"
#include "FrameWork/Images/view/tests/image_view_jig.h"
#include "Platform/win/input.h"
#include "Platform/win/region_shapes.h"

using namespace image_jig;
using namespace win;

namespace {

LPARAM at(int x, int y) { return static_cast<LPARAM>(((y & 0xFFFF) << 16) | (x & 0xFFFF)); }

// The watchdog: a thread timer that the drag loop dispatches like any other
// message; it releases the button so that the loop ends.
HWND watched = nullptr;
bool watchdog_fired = false;
void watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  watchdog_fired = true;
  if (watched != nullptr) PostMessageA(watched, WM_LBUTTONUP, 0, at(0, 0));
}

struct guarded {
  explicit guarded(HWND window) {
    watched = window;
    watchdog_fired = false;
    timer = SetTimer(nullptr, 0, 5000, watchdog);
  }
  ~guarded() {
    KillTimer(nullptr, timer);
    watched = nullptr;
  }
  UINT_PTR timer;
};

class ImageDrags : public ImageViewTest {
 protected:
  void TearDown() override {
    for (int key : {VK_SHIFT, VK_CONTROL, VK_MENU}) set_key_state(key, false);
    ImageViewTest::TearDown();
  }
  // A press at `press`, moves along `path` with the button held, and the
  // release at the last point; the whole run under the watchdog.
  void drag(image_view* view, POINT press, const std::vector<POINT>& path) {
    guarded dog(view->window);
    PostMessageA(view->window, WM_LBUTTONDOWN, MK_LBUTTON, at(press.x, press.y));
    for (const POINT& p : path) PostMessageA(view->window, WM_MOUSEMOVE, MK_LBUTTON, at(p.x, p.y));
    const POINT last = path.empty() ? press : path.back();
    PostMessageA(view->window, WM_LBUTTONUP, 0, at(last.x, last.y));
    pump();
    EXPECT_FALSE(watchdog_fired) << "the drag did not end by itself";
    EXPECT_EQ(view->view_state & IV_LEFT_DOWN, 0u);
    EXPECT_EQ(GetCapture(), nullptr) << "the capture was kept";
  }
  // A client point of an image point (the view as last painted).
  static POINT client(image_view* view, int x, int y) {
    POINT p{x, y};
    view->image_to_client(&p);
    return p;
  }
  image_view* picture(int client_w, int client_h, int w, int h, COLORREF colour = WHITE) {
    image_view* view = make_picture_view(client_w, client_h, w, h, colour);
    if (view != nullptr) full_paint(view);
    return view;
  }
  static void select(image_view* view, int left, int top, int right, int bottom) {
    view->selection = ie_select_s{SEL_AREA, top, left, right, bottom};
    view->source = view->selection;
  }
};

bool same(const ie_select_s& a, const ie_select_s& b) {
  return a.kind == b.kind && a.top == b.top && a.left == b.left && a.right == b.right && a.bottom == b.bottom;
}

std::string text(const ie_select_s& s) {
  return "{" + std::to_string(s.kind) + ", top " + std::to_string(s.top) + ", left " + std::to_string(s.left) +
         ", right " + std::to_string(s.right) + ", bottom " + std::to_string(s.bottom) + "}";
}

// Rubber bands on a 100 by 80 picture at 100 % in a 300 by 200 window
// (margins 100 and 60): the path's image points, and the selection left.
TEST_F(ImageDrags, RubberBandsSelectTheirRectangle) {
  struct band_case {
    const char* name;
    POINT press;
    std::vector<POINT> path;  // image points
    ie_select_s selection;
  };
  const band_case cases[] = {
      {"left to right", {30, 30}, {{40, 40}, {70, 60}}, {SEL_AREA, 30, 30, 70, 60}},
      {"right to left, bottom to top", {70, 60}, {{60, 50}, {30, 30}}, {SEL_AREA, 30, 30, 70, 60}},
      {"past the picture's edges, clamped", {90, 70}, {{95, 75}, {150, 120}}, {SEL_AREA, 70, 90, 100, 80}},
      {"released inside the dead zone", {50, 40}, {{50, 40}}, {SEL_NONE, 0, 0, 0, 0}},
      {"a line has no area", {20, 20}, {{40, 20}, {60, 20}}, {SEL_NONE, 0, 0, 0, 0}},
  };
  for (const band_case& c : cases) {
    SCOPED_TRACE(c.name);
    image_view* view = picture(300, 200, 100, 80);
    ASSERT_NE(view, nullptr);
    const int steps = view->undo_count;
    std::vector<POINT> path;
    for (const POINT& p : c.path) path.push_back(client(view, p.x, p.y));
    drag(view, client(view, c.press.x, c.press.y), path);
    EXPECT_TRUE(same(view->selection, c.selection)) << text(view->selection);
    EXPECT_TRUE(same(view->source, c.selection)) << text(view->source);
    EXPECT_EQ(view->undo_count, steps + 1) << "one selection step, also for no selection";
    DestroyWindow(view->window);
  }
}

// Moving the box or its pixels: Alt and Ctrl with Select, and the two Move
// tools, from a 20 by 20 selection at (10, 10) of a picture red there.
TEST_F(ImageDrags, MovedBoxesAndPixelsFollowThePointer) {
  struct move_case {
    const char* name;
    int tool;
    int key;  // held during the drag, or 0
    POINT by;
    ie_select_s selection, source;
    bool floating;
  };
  const move_case cases[] = {
      {"Alt moves the box partly outside", TOOL_SELECT, VK_MENU, {-25, -15},
       {SEL_AREA, -5, -15, 5, 15}, {SEL_AREA, -5, -15, 5, 15}, false},
      {"Move Selection", TOOL_MOVE_SELECTION, 0, {30, 5}, {SEL_AREA, 15, 40, 60, 35}, {SEL_AREA, 15, 40, 60, 35}, false},
      {"Ctrl lifts the pixels", TOOL_SELECT, VK_CONTROL, {20, 10}, {SEL_AREA, 20, 30, 50, 40},
       {SEL_AREA, 10, 10, 30, 30}, true},
      {"Move Pixels", TOOL_MOVE_PIXELS, 0, {-5, 40}, {SEL_AREA, 50, 5, 25, 70}, {SEL_AREA, 10, 10, 30, 30}, true},
  };
  for (const move_case& c : cases) {
    SCOPED_TRACE(c.name);
    image_view* view = picture(300, 200, 100, 80);
    ASSERT_NE(view, nullptr);
    const RECT red{10, 10, 30, 30};
    HBRUSH brush = CreateSolidBrush(RED);
    FillRect(view->image_dc, &red, brush);
    DeleteObject(brush);
    view->current_tool = c.tool;
    select(view, 10, 10, 30, 30);
    const int steps = view->undo_count;
    if (c.key) set_key_state(c.key, true);
    const POINT from = client(view, 15, 15);
    drag(view, from, {{from.x + 2, from.y + 2}, {from.x + c.by.x, from.y + c.by.y}});
    if (c.key) set_key_state(c.key, false);
    EXPECT_TRUE(same(view->selection, c.selection)) << text(view->selection);
    EXPECT_TRUE(same(view->source, c.source)) << text(view->source);
    EXPECT_EQ(view->float_dc != nullptr, c.floating);
    if (c.floating) {
      EXPECT_EQ(GetPixel(view->float_dc, 0, 0), RED);
      EXPECT_EQ(GetPixel(view->float_dc, 19, 19), RED);
      EXPECT_EQ(GetPixel(view->image_dc, 20, 20), RED) << "the picture is unchanged until the commit";
    }
    EXPECT_GE(view->undo_count, steps + 1);
    DestroyWindow(view->window);
  }
}

// Grips of a selection (40, 20)-(80, 60) on a 120 by 100 picture (ratio
// 1.2) at 100 %; the pointer goes from the grip by the given distance.
TEST_F(ImageDrags, SelectionGripsResizeTheBox) {
  struct grip_case {
    const char* name;
    int grip;
    bool ctrl;
    POINT by;
    ie_select_s selection;
  };
  const grip_case cases[] = {
      {"bottom-right outward", 0, false, {10, 5}, {SEL_AREA, 20, 40, 90, 65}},
      {"bottom only", 1, false, {30, 20}, {SEL_AREA, 20, 40, 80, 80}},
      {"left inward", 5, false, {15, -9}, {SEL_AREA, 20, 55, 80, 60}},
      {"top-left past the far corner stops a pixel short", 8, false, {200, 200}, {SEL_AREA, 59, 79, 80, 60}},
      {"top-right past the bottom-left", 6, false, {-100, 100}, {SEL_AREA, 59, 40, 41, 60}},
      // Ctrl: the width drives (the pointer is farther from the fixed left
      // edge); 50 pixels wide give (int)(50 / 1.2) = 41 high.
      {"Ctrl keeps the picture's ratio", 0, true, {10, -5}, {SEL_AREA, 20, 40, 90, 20 + 41 + 0}},
  };
  for (const grip_case& c : cases) {
    SCOPED_TRACE(c.name);
    image_view* view = picture(300, 200, 120, 100);
    ASSERT_NE(view, nullptr);
    select(view, 40, 20, 80, 60);
    const int top = 20, left = 40, right = 80, bottom = 60;
    const POINT grips[9] = {client(view, right, bottom), client(view, (left + right) / 2, bottom),
                            client(view, left, bottom),  client(view, right, (top + bottom) / 2),
                            {},                          client(view, left, (top + bottom) / 2),
                            client(view, right, top),    client(view, (left + right) / 2, top),
                            client(view, left, top)};
    const POINT from = grips[c.grip];
    ASSERT_EQ(view->is_point_on_sel_grip(from), c.grip);
    if (c.ctrl) set_key_state(VK_CONTROL, true);
    drag(view, from, {{from.x + c.by.x / 2, from.y + c.by.y / 2}, {from.x + c.by.x, from.y + c.by.y}});
    if (c.ctrl) set_key_state(VK_CONTROL, false);
    ie_select_s expected = c.selection;
    if (c.ctrl) expected.bottom = 20 + 1 + 41 - 1;  // fixed top + 1, plus the height less one
    EXPECT_TRUE(same(view->selection, expected)) << text(view->selection);
    if (c.ctrl) {
      // Ctrl lifts the pixels: the source stays, the floating pixels stretch.
      EXPECT_TRUE(same(view->source, ie_select_s{SEL_AREA, 20, 40, 80, 60})) << text(view->source);
      EXPECT_NE(view->float_dc, nullptr);
    } else {
      EXPECT_TRUE(same(view->source, expected)) << "the box alone: source and selection alike";
      EXPECT_EQ(view->float_dc, nullptr);
    }
    DestroyWindow(view->window);
  }
}

// The canvas grips, run as drags of their own so that the new size can be
// read; the canvas then takes it.
TEST_F(ImageDrags, CanvasGripsComputeTheNewSize) {
  struct canvas_case {
    const char* name;
    int grip;
    int zoom;
    bool ctrl;
    POINT by;  // client pixels
    int width, height;
  };
  const canvas_case cases[] = {
      {"bottom-right grows both", 0, 100, false, {30, 10}, 130, 110},
      {"bottom grows the height only", 1, 100, false, {30, 10}, 100, 110},
      {"left outward at 200 %", 5, 200, false, {-40, 0}, 120, 100},
      {"top-left inward to nothing", 8, 100, false, {500, 500}, 1, 1},
      {"Ctrl keeps the ratio", 0, 100, true, {40, 10}, 140, 140},
  };
  for (const canvas_case& c : cases) {
    SCOPED_TRACE(c.name);
    image_view* view = picture(400, 300, 100, 100);
    ASSERT_NE(view, nullptr);
    const int old_zoom = view->zoom;
    view->zoom = c.zoom;
    view->rezoom(old_zoom);
    full_paint(view);
    if (c.ctrl) set_key_state(VK_CONTROL, true);
    drag_canvas tracker(view);
    tracker.window = view->window;
    tracker.grip = c.grip;
    tracker.start_point = POINT{200, 150};
    guarded dog(view->window);
    PostMessageA(view->window, WM_MOUSEMOVE, MK_LBUTTON, at(200 + c.by.x / 2, 150 + c.by.y / 2));
    PostMessageA(view->window, WM_MOUSEMOVE, MK_LBUTTON, at(200 + c.by.x, 150 + c.by.y));
    PostMessageA(view->window, WM_LBUTTONUP, 0, at(200 + c.by.x, 150 + c.by.y));
    EXPECT_EQ(tracker.drag_n_track(), 0);
    if (c.ctrl) set_key_state(VK_CONTROL, false);
    EXPECT_FALSE(watchdog_fired);
    EXPECT_EQ(tracker.new_width, c.width);
    EXPECT_EQ(tracker.new_height, c.height);
    EXPECT_EQ(view->image_info.width, c.width);
    EXPECT_EQ(view->image_info.height, c.height);
    DestroyWindow(view->window);
  }
}

// The zoom rectangle: the new zoom from the rectangle and the client size,
// clamped to 5 … 1600, and the drag bit cleared at the end.
TEST_F(ImageDrags, AZoomRectangleZoomsToFitIt) {
  struct zoom_case {
    const char* name;
    int width, height;  // of the rectangle, image pixels at 100 %
    int zoom;
  };
  const zoom_case cases[] = {
      {"10 by 20 in 500 by 400: 5000 %, clamped", 10, 20, 1600},
      {"100 by 50: 400 / 50", 100, 50, 800},
      {"a point counts as 1 by 1", 0, 0, 1600},
      {"the whole picture", 200, 150, 266},
  };
  for (const zoom_case& c : cases) {
    SCOPED_TRACE(c.name);
    image_view* view = picture(500, 400, 200, 200);
    ASSERT_NE(view, nullptr);
    view->current_tool = TOOL_ZOOM;
    const POINT from = client(view, 0, 0);
    std::vector<POINT> path{{from.x + 2, from.y + 2}};
    path.push_back(client(view, c.width, c.height));
    if (c.width == 0) path = {from};
    drag(view, from, path);
    if (c.width == 0) continue;  // inside the dead zone the Zoom tool clicks instead
    EXPECT_EQ(view->zoom, c.zoom);
    EXPECT_EQ(view->tool_flags & TF_DRAG_RUNNING, 0u);
    EXPECT_EQ(view->extent_x - view->origin_x, 200 * c.zoom / 100);
    DestroyWindow(view->window);
  }
}

// Ctrl and Alt pan the view by hand, held to the picture vertically; the
// extents stay the origins plus the zoomed picture.
TEST_F(ImageDrags, CtrlAltPansTheView) {
  image_view* view = picture(300, 200, 600, 400);
  ASSERT_NE(view, nullptr);
  set_key_state(VK_CONTROL, true);
  set_key_state(VK_MENU, true);
  drag(view, {150, 100}, {{140, 95}, {100, 70}});
  EXPECT_EQ(view->origin_x, 50);
  EXPECT_EQ(view->origin_y, 30);
  EXPECT_EQ(view->extent_x, 650);
  EXPECT_EQ(view->extent_y, 430);
  drag(view, {150, 190}, {{150, 150}, {150, 1}});
  EXPECT_EQ(view->origin_y, 200) << "the bottom edge at the window's bottom, no further";
  drag(view, {10, 10}, {{20, 20}, {290, 190}});
  EXPECT_EQ(view->origin_x, 0);
  EXPECT_EQ(view->origin_y, 20);
}

// The partition follows the pointer up to half the window and stays at its
// last accepted place; left of it a press only waits for the release.
TEST_F(ImageDrags, ThePartitionStopsAtHalfTheWidth) {
  image_view* view = picture(300, 200, 100, 80);
  ASSERT_NE(view, nullptr);
  drag(view, {0, 50}, {{0, 50}, {100, 50}, {200, 50}, {220, 60}});
  EXPECT_EQ(view->partition, 100);
  drag(view, {99, 50}, {{99, 50}, {150, 50}});
  EXPECT_EQ(view->partition, 150) << "half the width is still accepted";
  const ie_select_s before = view->selection;
  const int steps = view->undo_count;
  drag(view, {20, 50}, {{20, 50}, {60, 90}, {80, 120}});
  EXPECT_EQ(view->partition, 150);
  EXPECT_TRUE(same(view->selection, before));
  EXPECT_EQ(view->undo_count, steps);
}

// A window destroyed while its drag runs ends the drag; the view is not
// touched again and the capture is released (a rubber band, and a line
// whose preview copy goes with the view).
TEST_F(ImageDrags, ADragEndsWhenItsWindowGoes) {
  for (const int tool : {TOOL_SELECT, TOOL_DRAW_LINE}) {
    SCOPED_TRACE(tool);
    image_view* view = picture(300, 200, 100, 80);
    ASSERT_NE(view, nullptr);
    view->current_tool = tool;
    view->tool_flags = TF_ODD_SIZE;
    HWND window = view->window;
    guarded dog(window);
    const POINT from = client(view, 10, 10);
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at(from.x, from.y));
    PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, at(from.x + 5, from.y + 5));
    PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, at(from.x + 10, from.y + 10));
    PostMessageA(window, WM_CLOSE, 0, 0);
    PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, at(from.x + 20, from.y + 20));
    PostMessageA(window, WM_LBUTTONUP, 0, at(from.x + 20, from.y + 20));
    pump();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(watchdog_fired);
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

// Another window taking the mouse (as when the program loses the focus)
// ends a rubber band at the next event as its release would: the band is
// the selection and its step is recorded.
LRESULT take_capture(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_USER) SetCapture(window);
  return DefWindowProcA(window, message, wparam, lparam);
}

TEST_F(ImageDrags, ADragEndsWhenAnotherWindowTakesTheMouse) {
  image_view* view = picture(300, 200, 100, 80);
  ASSERT_NE(view, nullptr);
  register_jig_class("image_drag_thief", take_capture);
  HWND thief = CreateWindowExA(0, "image_drag_thief", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(thief, nullptr);
  const int steps = view->undo_count;
  guarded dog(view->window);
  const POINT from = client(view, 10, 10);
  PostMessageA(view->window, WM_LBUTTONDOWN, MK_LBUTTON, at(from.x, from.y));
  PostMessageA(view->window, WM_MOUSEMOVE, MK_LBUTTON, at(from.x + 5, from.y + 5));
  PostMessageA(view->window, WM_MOUSEMOVE, MK_LBUTTON, at(from.x + 20, from.y + 10));
  PostMessageA(thief, WM_USER, 0, 0);
  PostMessageA(view->window, WM_MOUSEMOVE, MK_LBUTTON, at(from.x + 40, from.y + 30));
  pump();
  EXPECT_FALSE(watchdog_fired);
  EXPECT_TRUE(same(view->selection, ie_select_s{SEL_AREA, 10, 10, 30, 20})) << text(view->selection);
  EXPECT_EQ(view->undo_count, steps + 1);
  EXPECT_EQ(GetCapture(), thief) << "the drag leaves the other window's capture alone";
  EXPECT_EQ(view->view_state & IV_LEFT_DOWN, 0u);
  ReleaseCapture();
  DestroyWindow(thief);
}

// A drag without a selection to move refuses to start.
TEST_F(ImageDrags, MovingNoSelectionStartsNothing) {
  image_view* view = picture(300, 200, 100, 80);
  ASSERT_NE(view, nullptr);
  drag_selection tracker(view);
  tracker.window = view->window;
  tracker.start_point = POINT{150, 100};
  EXPECT_EQ(tracker.drag_n_track(), ERROR_CONDITION);
  EXPECT_EQ(GetCapture(), nullptr);
}

// A storm of mouse and key messages with garbage coordinates and buttons,
// every tool in turn: every drag ends, no capture or transaction is left
// and the view still answers. A timer releases the buttons now and then,
// as a person would, so that the drags the storm starts end.
HWND stormed = nullptr;
void release_buttons(HWND, UINT, UINT_PTR, DWORD) {
  if (stormed == nullptr) return;
  PostMessageA(stormed, WM_LBUTTONUP, 0, at(5, 5));
  PostMessageA(stormed, WM_RBUTTONUP, 0, at(5, 5));
}

TEST_F(ImageDrags, AStormOfMessagesLeavesNoDragRunning) {
  image_view* view = picture(300, 200, 120, 90);
  ASSERT_NE(view, nullptr);
  std::mt19937 random(156157);
  const UINT kinds[] = {WM_MOUSEMOVE, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN,
                        WM_RBUTTONUP,  WM_MOUSEWHEEL, WM_KEYDOWN,   WM_KEYUP,       WM_CHAR,      WM_LBUTTONDBLCLK};
  stormed = view->window;
  const UINT_PTR releases = SetTimer(nullptr, 0, 50, release_buttons);
  guarded dog(view->window);
  for (int round = 0; round < 24 && IsWindow(stormed); ++round) {
    view->current_tool = round % TOOL_COUNT;
    set_key_state(VK_CONTROL, (random() & 3) == 0);
    set_key_state(VK_MENU, (random() & 3) == 0);
    for (int i = 0; i < 60; ++i) {
      const UINT message = kinds[random() % (sizeof kinds / sizeof kinds[0])];
      const WPARAM wparam = message == WM_MOUSEWHEEL ? static_cast<WPARAM>((random() & 0xFFFF) << 16 | (random() & 0x1F))
                            : message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR
                                ? static_cast<WPARAM>(random() & 0xFF)
                                : static_cast<WPARAM>(random() & 0x13);
      PostMessageA(view->window, message, wparam, static_cast<LPARAM>(random()));
    }
    PostMessageA(view->window, WM_LBUTTONUP, 0, at(5, 5));
    PostMessageA(view->window, WM_RBUTTONUP, 0, at(5, 5));
    pump();
  }
  KillTimer(nullptr, releases);
  stormed = nullptr;
  for (int key : {VK_CONTROL, VK_MENU}) set_key_state(key, false);
  ASSERT_TRUE(IsWindow(view->window));
  EXPECT_FALSE(watchdog_fired);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(view->transaction_open, 0);
  EXPECT_EQ(view->tool_flags & TF_DRAG_RUNNING, 0u);
  EXPECT_GE(view->zoom, 5);
  EXPECT_LE(view->zoom, 1600);
  full_paint(view);
}

// Moved pixels dropped by the next paste end, against the same move made
// by Pillow (the hole filled white, the square pasted at its new place),
// compared by ImageMagick: no pixel differs.
TEST_F(ImageDrags, MovedPixelsDropLikePillowsPaste) {
  if (std::system("/usr/bin/python3 -c 'import PIL' > /dev/null 2>&1") != 0 ||
      std::system("command -v compare > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "needs Pillow and ImageMagick";
  image_view* view = picture(300, 200, 100, 80);
  ASSERT_NE(view, nullptr);
  const RECT square{10, 10, 30, 30}, inner{15, 15, 20, 25};
  HBRUSH red = CreateSolidBrush(RED), blue = CreateSolidBrush(BLUE);
  FillRect(view->image_dc, &square, red);
  FillRect(view->image_dc, &inner, blue);
  DeleteObject(red);
  DeleteObject(blue);
  view->current_tool = TOOL_MOVE_PIXELS;
  select(view, 10, 10, 30, 30);
  const POINT from = client(view, 20, 20);  // inside the box, away from its grips
  drag(view, from, {{from.x + 3, from.y + 3}, {from.x + 40, from.y + 25}});
  ASSERT_EQ(view->edit_paste_end(), 0);
  // The picture as a bitmap file.
  const std::string dir = testing::TempDir();
  const std::string ours = dir + "/image_drag_moved.bmp", theirs = dir + "/image_drag_moved_pillow.png";
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, 100, 80, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint8_t> rows(static_cast<size_t>(300 * 80));
  ASSERT_EQ(GetDIBits(view->image_dc, view->image_bitmap, 0, 80, rows.data(), &info, DIB_RGB_COLORS), 80);
  FILE* out = std::fopen(ours.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  const uint32_t total = 54 + static_cast<uint32_t>(rows.size());
  const uint8_t head[14] = {'B', 'M', uint8_t(total), uint8_t(total >> 8), uint8_t(total >> 16), 0, 0, 0, 0, 0, 54, 0, 0, 0};
  std::fwrite(head, 1, sizeof head, out);
  std::fwrite(&info.bmiHeader, 1, 40, out);
  std::fwrite(rows.data(), 1, rows.size(), out);
  std::fclose(out);
  const std::string script =
      "from PIL import Image, ImageDraw\n"
      "i = Image.new('RGB', (100, 80), 'white')\n"
      "d = ImageDraw.Draw(i)\n"
      "d.rectangle((10, 10, 29, 29), fill=(255, 0, 0))\n"
      "d.rectangle((15, 15, 19, 24), fill=(0, 0, 255))\n"
      "moved = i.crop((10, 10, 30, 30))\n"
      "d.rectangle((10, 10, 29, 29), fill='white')\n"
      "i.paste(moved, (50, 35))\n"
      "i.save('" + theirs + "')\n";
  const std::string script_path = dir + "/image_drag_moved.py";
  FILE* py = std::fopen(script_path.c_str(), "w");
  ASSERT_NE(py, nullptr);
  std::fputs(script.c_str(), py);
  std::fclose(py);
  ASSERT_EQ(std::system(("/usr/bin/python3 " + script_path).c_str()), 0);
  EXPECT_EQ(view->selection.left, 50);
  EXPECT_EQ(view->selection.top, 35);
  const std::string command = "compare -metric AE " + ours + " " + theirs + " null: 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[64] = "";
  const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
  pclose(pipe);
  ASSERT_TRUE(got);
  const std::string differing(line);
  EXPECT_EQ(differing.substr(0, differing.find_first_of(" \n")), "0") << "pixels that differ: " << differing;
  std::remove(ours.c_str());
  std::remove(theirs.c_str());
  std::remove(script_path.c_str());
}

// ---- Brush strokes ----

// The black pixels of a picture, as points.
std::vector<std::pair<int, int>> black_pixels(image_view* view) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < view->image_info.height; ++y)
    for (int x = 0; x < view->image_info.width; ++x)
      if ((GetPixel(view->image_dc, x, y) & 0xFFFFFF) == BLACK) out.emplace_back(x, y);
  return out;
}

// One stamp per step of the longer axis, the start excluded, the end
// included; a size-1 pencil shows each stamp as one pixel.
TEST_F(ImageDrags, AStrokeStampsEveryStepOfItsLongerAxis) {
  struct line_case {
    POINT from, to;
    std::vector<std::pair<int, int>> stamps;  // in row order
  };
  const std::vector<line_case> cases = {
      {{0, 0}, {5, 2}, {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}}},
      {{10, 10}, {6, 10}, {{6, 10}, {7, 10}, {8, 10}, {9, 10}}},
      {{10, 10}, {10, 13}, {{10, 11}, {10, 12}, {10, 13}}},
      {{4, 8}, {5, 4}, {{5, 4}, {4, 5}, {4, 6}, {4, 7}}},
      {{3, 3}, {3, 3}, {}},
  };
  for (const line_case& c : cases) {
    image_view* view = picture(300, 200, 30, 20);
    ASSERT_NE(view, nullptr);
    view->tool_flags = TF_ODD_SIZE | TF_SHAPE_RECT;
    drag_brush stroke(view, BLACK);
    stroke.brush = CreateSolidBrush(BLACK);
    stroke.stamp_line(c.from, c.to);
    DeleteObject(stroke.brush);
    EXPECT_EQ(black_pixels(view), c.stamps) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
    EXPECT_EQ(view->transaction_open, c.stamps.empty() ? 0 : 1);
    if (view->transaction_open) view->undo_finish_transaction(1);
    DestroyWindow(view->window);
  }
}

// A pencil stroke dragged with the mouse: the press stamp and the path are
// one undo step, undone together.
TEST_F(ImageDrags, APencilStrokeIsOneUndoStep) {
  image_view* view = picture(300, 200, 30, 20);
  ASSERT_NE(view, nullptr);
  image_view::cForeColor = BLACK;
  view->current_tool = TOOL_PENCIL;
  view->tool_flags = TF_ODD_SIZE | TF_SHAPE_RECT;
  const int steps = view->undo_count;
  // The first move starts the drag; the stroke follows the moves after it.
  drag(view, client(view, 5, 5), {client(view, 6, 5), client(view, 9, 5), client(view, 9, 8)});
  std::vector<std::pair<int, int>> expected;
  for (int x = 5; x <= 9; ++x) expected.emplace_back(x, 5);
  for (int y = 6; y <= 8; ++y) expected.emplace_back(9, y);
  std::sort(expected.begin(), expected.end(), [](auto a, auto b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
  EXPECT_EQ(black_pixels(view), expected);
  EXPECT_EQ(view->transaction_open, 0);
  EXPECT_EQ(view->undo_count, steps + 1);
  EXPECT_EQ(view->tool_flags & TF_DRAG_RUNNING, 0u);
  EXPECT_EQ(view->edit_undo(), 0);
  EXPECT_TRUE(black_pixels(view).empty());
}

// A right-button stroke paints in the background colour and ends with the
// right button's release.
TEST_F(ImageDrags, ARightButtonStrokePaintsTheBackgroundColour) {
  image_view* view = picture(300, 200, 30, 20, BLACK);
  ASSERT_NE(view, nullptr);
  image_view::cForeColor = RED;
  image_view::cBackColor = WHITE;
  view->current_tool = TOOL_PAINTBRUSH;
  view->tool_flags = TF_ODD_SIZE | TF_SHAPE_RECT;
  const int steps = view->undo_count;
  {
    guarded dog(view->window);
    const POINT press = client(view, 3, 4), a = client(view, 4, 4), b = client(view, 8, 4);
    PostMessageA(view->window, WM_RBUTTONDOWN, MK_RBUTTON, at(press.x, press.y));
    PostMessageA(view->window, WM_MOUSEMOVE, MK_RBUTTON, at(a.x, a.y));
    PostMessageA(view->window, WM_MOUSEMOVE, MK_RBUTTON, at(b.x, b.y));
    PostMessageA(view->window, WM_RBUTTONUP, 0, at(b.x, b.y));
    pump();
    EXPECT_FALSE(watchdog_fired) << "the drag did not end by itself";
  }
  for (int x = 0; x < 30; ++x)
    EXPECT_EQ(GetPixel(view->image_dc, x, 4) & 0xFFFFFF, (x >= 3 && x <= 8) ? WHITE : BLACK) << x;
  EXPECT_EQ(view->view_state & IV_RIGHT_DOWN, 0u);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(view->undo_count, steps + 1);
  image_view::cForeColor = BLACK;
}

// With Shift held from the press the stroke keeps the row (or column) of its
// first movement, whatever the pointer does after.
TEST_F(ImageDrags, AShiftHeldStrokeKeepsItsFirstRowOrColumn) {
  struct shift_case {
    const char* name;
    std::vector<POINT> path;  // image points; the press is the first
    std::vector<std::pair<int, int>> stamps;
  };
  const std::vector<shift_case> cases = {
      {"row", {{10, 10}, {14, 11}, {18, 13}, {20, 19}},
       {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}, {16, 10}, {17, 10}}},
      {"column", {{10, 5}, {11, 9}, {13, 12}, {2, 14}},
       {{10, 5}, {10, 6}, {10, 7}, {10, 8}, {10, 9}, {10, 10}, {10, 11}}},
  };
  for (const shift_case& c : cases) {
    SCOPED_TRACE(c.name);
    image_view* view = picture(300, 200, 30, 20);
    ASSERT_NE(view, nullptr);
    view->tool_flags = TF_ODD_SIZE | TF_SHAPE_RECT;
    set_key_state(VK_SHIFT, true);
    drag_brush stroke(view, BLACK);
    stroke.window = view->window;
    stroke.start_point = client(view, c.path[0].x, c.path[0].y);
    ASSERT_EQ(stroke.start_drag(), 0);
    EXPECT_EQ(stroke.constrain, 1);
    for (size_t i = 1; i < c.path.size(); ++i) {
      stroke.current_point = client(view, c.path[i].x, c.path[i].y);
      stroke.mouse_event();
    }
    set_key_state(VK_SHIFT, false);
    EXPECT_EQ(stroke.end_drag(), 0);
    EXPECT_EQ(black_pixels(view), c.stamps);
    DestroyWindow(view->window);
  }
}

// Shift's snapping of a line's end, from (0, 0): m = 100 h / v decides.
TEST(ImageLineSnap, TheEndSnapsToTheRowTheColumnOr45Degrees) {
  struct snap_case {
    POINT pointer, end;
  };
  const snap_case cases[] = {
      {{100, 40}, {100, 0}},     // m = 250: horizontal
      {{100, 80}, {100, 100}},   // m = 125: 45 degrees, the width kept
      {{30, 100}, {0, 100}},     // m = 30: vertical
      {{60, 100}, {100, 100}},   // m = 60: 45 degrees, the height kept
      {{-100, -80}, {-100, -100}},
      {{-60, 100}, {-100, 100}},
      {{50, 50}, {50, 50}},      // m = 100: unchanged
      {{-40, 0}, {-40, 0}},      // on the row already
  };
  for (const snap_case& c : cases) {
    const POINT got = drag_line::snap(POINT{0, 0}, c.pointer);
    EXPECT_EQ(got.x, c.end.x) << c.pointer.x << "," << c.pointer.y;
    EXPECT_EQ(got.y, c.end.y) << c.pointer.x << "," << c.pointer.y;
  }
}

// Lines drawn by the tracker's operations on a 30 by 20 picture with a
// size-1 pen: what is committed, what is dropped, and the undo steps.
TEST_F(ImageDrags, LinesAreCommittedInsideTheClipAndDroppedOutsideIt) {
  struct line_drag_case {
    const char* name;
    bool selected;  // the area selection (10, 10)-(20, 20)
    POINT from, to;
    bool committed;
  };
  const line_drag_case cases[] = {
      {"a horizontal line", false, {2, 5}, {8, 5}, true},
      {"zero length", false, {4, 4}, {4, 4}, false},
      {"into the selection", true, {0, 15}, {15, 15}, true},
      {"wholly outside the selection", true, {0, 2}, {8, 2}, false},
  };
  for (const line_drag_case& c : cases) {
    SCOPED_TRACE(c.name);
    image_view* view = picture(300, 200, 30, 20);
    ASSERT_NE(view, nullptr);
    if (c.selected) select(view, 10, 10, 20, 20);
    view->tool_flags = TF_ODD_SIZE;
    const int steps = view->undo_count;
    {
      drag_line line(view, BLACK);
      line.window = view->window;
      line.start_point = client(view, c.from.x, c.from.y);
      ASSERT_EQ(line.start_drag(), 0);
      EXPECT_NE(view->tool_flags & TF_DRAG_RUNNING, 0u);
      ASSERT_NE(view->preview_dc, nullptr);
      line.current_point = client(view, c.to.x, c.to.y);
      line.mouse_event();
      // The preview shows the line; the picture is untouched until the end.
      EXPECT_TRUE(black_pixels(view).empty());
      if (c.committed) EXPECT_EQ(GetPixel(view->preview_dc, c.to.x - 1, c.to.y) & 0xFFFFFF, BLACK);
      EXPECT_EQ(line.end_drag(), 0);
    }
    EXPECT_EQ(view->tool_flags & TF_DRAG_RUNNING, 0u);
    EXPECT_EQ(view->preview_dc, nullptr);
    EXPECT_EQ(view->stroke_dc, nullptr);
    EXPECT_EQ(view->transaction_open, 0);
    const auto drawn = black_pixels(view);
    if (!c.committed) {
      EXPECT_TRUE(drawn.empty());
      EXPECT_EQ(view->undo_count, steps);
    } else {
      EXPECT_EQ(view->undo_count, steps + 1);
      const int left = c.selected ? 10 : c.from.x + 1, right = c.to.x - 1;
      for (int x = left; x <= right; ++x) EXPECT_EQ(GetPixel(view->image_dc, x, c.to.y) & 0xFFFFFF, BLACK) << x;
      for (const auto& [x, y] : drawn) {
        EXPECT_EQ(y, c.to.y) << x;
        if (c.selected) EXPECT_GE(x, 10);
      }
      EXPECT_EQ(view->edit_undo(), 0);
      EXPECT_TRUE(black_pixels(view).empty());
    }
    DestroyWindow(view->window);
  }
}

// A line dragged with the mouse and Shift held snaps and is one undo step.
TEST_F(ImageDrags, AShiftHeldLineDragSnapsToTheRow) {
  image_view* view = picture(300, 200, 30, 20);
  ASSERT_NE(view, nullptr);
  image_view::cForeColor = BLACK;
  view->current_tool = TOOL_DRAW_LINE;
  view->tool_flags = TF_ODD_SIZE;
  const int steps = view->undo_count;
  set_key_state(VK_SHIFT, true);
  drag(view, client(view, 5, 5), {client(view, 6, 5), client(view, 25, 9)});
  set_key_state(VK_SHIFT, false);
  EXPECT_EQ(view->undo_count, steps + 1);
  const auto drawn = black_pixels(view);
  ASSERT_FALSE(drawn.empty());
  for (const auto& [x, y] : drawn) EXPECT_EQ(y, 5) << x;
  for (int x = 6; x <= 24; ++x) EXPECT_EQ(GetPixel(view->image_dc, x, 5) & 0xFFFFFF, BLACK) << x;
  EXPECT_EQ(view->preview_dc, nullptr);
}

// Antialiased lines: a horizontal one takes its fringe pen as wide as its
// core, so it has no half-strength pixels; a slanted one has a fringe.
TEST_F(ImageDrags, AnAntialiasedLineHasAFringeOnlyWhenSlanted) {
  struct aa_case {
    const char* name;
    POINT from, to;
    bool fringe;
  };
  const aa_case cases[] = {
      {"horizontal", {3, 10}, {25, 10}, false},
      {"vertical", {12, 2}, {12, 18}, false},
      {"slanted", {3, 3}, {25, 15}, true},
  };
  for (const aa_case& c : cases) {
    SCOPED_TRACE(c.name);
    image_view* view = picture(300, 200, 30, 20);
    ASSERT_NE(view, nullptr);
    view->tool_flags = TF_ANTI_ALIAS | TF_ODD_SIZE | 1;  // size 3
    {
      drag_line line(view, BLACK);
      line.window = view->window;
      line.start_point = client(view, c.from.x, c.from.y);
      ASSERT_EQ(line.start_drag(), 0);
      line.current_point = client(view, c.to.x, c.to.y);
      line.mouse_event();
      EXPECT_EQ(line.end_drag(), 0);
    }
    int solid = 0, half = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x) {
        const COLORREF p = GetPixel(view->image_dc, x, y) & 0xFFFFFF;
        if (p == BLACK) ++solid;
        else if (p != WHITE) ++half;
      }
    EXPECT_GT(solid, 0);
    if (c.fringe)
      EXPECT_GT(half, 0);
    else
      EXPECT_EQ(half, 0);
    DestroyWindow(view->window);
  }
}

// The recording holds the line as drawn: undoing a later step replays it
// to the same pixels, plain or antialiased, clipped to the selection.
TEST_F(ImageDrags, AnUndoReplayRedrawsTheLineItsPixelsKept) {
  struct replay_case {
    const char* name;
    uint32_t flags;
    bool selected;
  };
  const replay_case cases[] = {
      {"plain, size 1", TF_ODD_SIZE, false},
      {"solid, size 2", 1, false},
      {"dashes, size 2", TF_STYLE_DASHES | 1, false},
      {"antialiased, size 3", TF_ANTI_ALIAS | TF_ODD_SIZE | 1, false},
      {"antialiased, size 3, in a selection", TF_ANTI_ALIAS | TF_ODD_SIZE | 1, true},
  };
  auto draw = [this](image_view* view, POINT from, POINT to) {
    drag_line line(view, BLACK);
    line.window = view->window;
    line.start_point = client(view, from.x, from.y);
    ASSERT_EQ(line.start_drag(), 0);
    line.current_point = client(view, to.x, to.y);
    line.mouse_event();
    EXPECT_EQ(line.end_drag(), 0);
  };
  for (const replay_case& c : cases) {
    SCOPED_TRACE(c.name);
    image_view* view = picture(300, 200, 30, 20);
    ASSERT_NE(view, nullptr);
    if (c.selected) select(view, 4, 2, 26, 18);
    view->tool_flags = c.flags;
    draw(view, {1, 1}, {28, 17});
    std::vector<COLORREF> drawn;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x) drawn.push_back(GetPixel(view->image_dc, x, y) & 0xFFFFFF);
    draw(view, {2, 18}, {27, 3});
    EXPECT_EQ(view->edit_undo(), 0);
    int differing = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x)
        if ((GetPixel(view->image_dc, x, y) & 0xFFFFFF) != drawn[static_cast<size_t>(y * 30 + x)]) ++differing;
    EXPECT_EQ(differing, 0);
    DestroyWindow(view->window);
  }
}

// The shape's box from its corners; Shift makes it square by growing the
// shorter side away from the press point's edge.
TEST_F(ImageDrags, AShapesBoxFollowsItsCornersAndShiftSquaresIt) {
  struct box_case {
    POINT from, to;
    int square;
    RECT box;
  };
  const box_case cases[] = {
      {{10, 10}, {50, 30}, 1, {10, 10, 50, 50}},
      {{10, 10}, {0, 30}, 1, {-10, 10, 10, 30}},
      {{10, 10}, {0, 30}, 0, {0, 10, 10, 30}},
      {{50, 50}, {10, 30}, 1, {10, 10, 50, 50}},  // the height grows upward
      {{10, 10}, {40, 10}, 1, {10, 10, 40, 10}},  // no height: unchanged
  };
  image_view* view = picture(300, 200, 100, 80);
  ASSERT_NE(view, nullptr);
  for (const box_case& c : cases) {
    drag_shape shape(view, BLACK, WHITE);
    shape.corner1 = c.from;
    shape.corner2 = c.to;
    shape.square = c.square;
    const RECT got = shape.shape_rect();
    EXPECT_TRUE(got.left == c.box.left && got.top == c.box.top && got.right == c.box.right &&
                got.bottom == c.box.bottom)
        << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y << ": " << got.left << "," << got.top
        << "," << got.right << "," << got.bottom;
  }
  DestroyWindow(view->window);
}

// Shapes drawn by the tracker's operations on a 30 by 20 picture, outline
// black and fill red: the pixels, the single undo step, and the replay of
// the recording when a later step is undone.
TEST_F(ImageDrags, ShapesAreDrawnOnceAsOneStepInsideTheClip) {
  struct shape_case {
    const char* name;
    uint32_t flags;
    bool selected;  // the area selection (0, 0)-(10, 20)
    POINT from, to;
    // The expected colour at a pixel (WHITE untouched).
    COLORREF (*expect)(int x, int y);
  };
  static const auto in_box = [](int x, int y) { return x >= 5 && x < 15 && y >= 5 && y < 12; };
  static const auto on_edge = [](int x, int y) { return in_box(x, y) && (x == 5 || x == 14 || y == 5 || y == 11); };
  const shape_case cases[] = {
      {"outlined rectangle", TF_SHAPE_RECT | TF_DRAW_OUTLINE | TF_ODD_SIZE, false, {5, 5}, {15, 12},
       [](int x, int y) { return on_edge(x, y) ? BLACK : WHITE; }},
      {"filled rectangle", TF_SHAPE_RECT | TF_DRAW_FILL | TF_ODD_SIZE, false, {15, 12}, {5, 5},
       [](int x, int y) { return in_box(x, y) ? RED : WHITE; }},
      {"both, size 1", TF_SHAPE_RECT | TF_DRAW_BOTH | TF_ODD_SIZE, false, {5, 5}, {15, 12},
       [](int x, int y) { return on_edge(x, y) ? BLACK : in_box(x, y) ? RED : WHITE; }},
      {"both, clipped to the selection", TF_SHAPE_RECT | TF_DRAW_BOTH | TF_ODD_SIZE, true, {5, 5}, {15, 12},
       [](int x, int y) { return x >= 10 ? WHITE : on_edge(x, y) ? BLACK : in_box(x, y) ? RED : WHITE; }},
      {"wholly outside the selection", TF_SHAPE_RECT | TF_DRAW_BOTH | TF_ODD_SIZE, true, {12, 5}, {20, 12},
       [](int, int) { return WHITE; }},
  };
  for (const shape_case& c : cases) {
    SCOPED_TRACE(c.name);
    image_view* view = picture(300, 200, 30, 20);
    ASSERT_NE(view, nullptr);
    if (c.selected) select(view, 0, 0, 10, 20);
    view->tool_flags = c.flags;
    const int steps = view->undo_count;
    {
      drag_shape shape(view, BLACK, RED);
      shape.window = view->window;
      shape.start_point = client(view, c.from.x, c.from.y);
      ASSERT_EQ(shape.start_drag(), 0);
      ASSERT_NE(view->stroke_dc, nullptr);
      shape.current_point = client(view, c.to.x, c.to.y);
      shape.mouse_event();
      // The preview is on the back buffer only.
      EXPECT_TRUE(black_pixels(view).empty());
      EXPECT_EQ(shape.end_drag(), 0);
    }
    EXPECT_EQ(view->tool_flags & TF_DRAG_RUNNING, 0u);
    EXPECT_EQ(view->stroke_dc, nullptr);
    EXPECT_EQ(view->transaction_open, 0);
    bool drew = false;
    std::vector<COLORREF> drawn;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x) {
        const COLORREF p = GetPixel(view->image_dc, x, y) & 0xFFFFFF;
        drawn.push_back(p);
        drew = drew || p != WHITE;
        EXPECT_EQ(p, c.expect(x, y)) << x << "," << y;
      }
    EXPECT_EQ(view->undo_count, drew ? steps + 1 : steps);
    if (drew) {
      // A later step undone replays this one to the same pixels.
      view->tool_flags = TF_SHAPE_ELLIPSE | TF_DRAW_FILL | TF_ODD_SIZE;
      view->selection = ie_select_s{};
      {
        drag_shape later(view, BLACK, BLUE);
        later.window = view->window;
        later.start_point = client(view, 2, 2);
        ASSERT_EQ(later.start_drag(), 0);
        later.current_point = client(view, 28, 18);
        later.mouse_event();
        EXPECT_EQ(later.end_drag(), 0);
      }
      EXPECT_EQ(GetPixel(view->image_dc, 15, 10) & 0xFFFFFF, BLUE);
      EXPECT_EQ(view->edit_undo(), 0);
      int differing = 0;
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
          differing += (GetPixel(view->image_dc, x, y) & 0xFFFFFF) != drawn[static_cast<size_t>(y * 30 + x)];
      EXPECT_EQ(differing, 0);
    }
    DestroyWindow(view->window);
  }
}

// A filled ellipse or rounded rectangle covers exactly the layer's region of
// its box;
// antialiased with an outline it keeps a solid core inside a blended ring.
TEST_F(ImageDrags, EllipsesFillTheirRegionAndAntialiasedOnesBlendARing) {
  image_view* view = picture(300, 200, 30, 20);
  ASSERT_NE(view, nullptr);
  view->tool_flags = TF_SHAPE_ELLIPSE | TF_DRAW_FILL | TF_ODD_SIZE;
  auto draw = [&](POINT from, POINT to) {
    drag_shape shape(view, BLACK, RED);
    shape.window = view->window;
    shape.start_point = client(view, from.x, from.y);
    ASSERT_EQ(shape.start_drag(), 0);
    shape.current_point = client(view, to.x, to.y);
    shape.mouse_event();
    EXPECT_EQ(shape.end_drag(), 0);
  };
  draw({2, 2}, {24, 18});
  HRGN ellipse = CreateEllipticRgn(2, 2, 24, 18);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x)
      EXPECT_EQ(GetPixel(view->image_dc, x, y) & 0xFFFFFF, PtInRegion(ellipse, x, y) ? RED : WHITE) << x << "," << y;
  DeleteObject(ellipse);
  EXPECT_EQ(view->edit_undo(), 0);
  // A rounded rectangle's corners are cut by ellipses of size 4.
  view->tool_flags = TF_SHAPE_ROUND_RECT | TF_DRAW_FILL | TF_ODD_SIZE;
  draw({3, 4}, {21, 15});
  HRGN rounded = CreateRoundRectRgn(3, 4, 21, 15, 4, 4);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x)
      EXPECT_EQ(GetPixel(view->image_dc, x, y) & 0xFFFFFF, PtInRegion(rounded, x, y) ? RED : WHITE) << x << "," << y;
  EXPECT_EQ(GetPixel(view->image_dc, 3, 4) & 0xFFFFFF, WHITE);
  DeleteObject(rounded);
  EXPECT_EQ(view->edit_undo(), 0);
  view->tool_flags = TF_SHAPE_ELLIPSE | TF_DRAW_BOTH | TF_ODD_SIZE | TF_ANTI_ALIAS;
  draw({2, 2}, {24, 18});
  int red = 0, black = 0, blended = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      const COLORREF p = GetPixel(view->image_dc, x, y) & 0xFFFFFF;
      red += p == RED, black += p == BLACK, blended += p != RED && p != BLACK && p != WHITE;
    }
  EXPECT_GT(red, 0);
  EXPECT_GT(black, 0);
  EXPECT_GT(blended, 0);
  EXPECT_EQ(GetPixel(view->image_dc, 13, 10) & 0xFFFFFF, RED);
  EXPECT_EQ(GetPixel(view->image_dc, 0, 0) & 0xFFFFFF, WHITE);
  DestroyWindow(view->window);
}

// A shape dragged with the mouse and Shift held is a square, one step.
TEST_F(ImageDrags, AShiftHeldShapeDragDrawsASquare) {
  image_view* view = picture(300, 200, 30, 20);
  ASSERT_NE(view, nullptr);
  image_view::cForeColor = BLACK;
  image_view::cBackColor = WHITE;
  view->current_tool = TOOL_DRAW_SHAPE;
  view->tool_flags = TF_SHAPE_RECT | TF_DRAW_OUTLINE | TF_ODD_SIZE;
  const int steps = view->undo_count;
  set_key_state(VK_SHIFT, true);
  drag(view, client(view, 2, 2), {client(view, 3, 3), client(view, 12, 6)});
  set_key_state(VK_SHIFT, false);
  EXPECT_EQ(view->undo_count, steps + 1);
  // (2, 2)-(12, 6) squared downward to (2, 2)-(12, 12).
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      const bool edge = x >= 2 && x < 12 && y >= 2 && y < 12 && (x == 2 || x == 11 || y == 2 || y == 11);
      EXPECT_EQ((GetPixel(view->image_dc, x, y) & 0xFFFFFF) == BLACK, edge) << x << "," << y;
    }
}

}  // namespace
