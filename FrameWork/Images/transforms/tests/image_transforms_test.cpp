// The geometry changes on small pictures, offscreen: the canvas anchors as a
// table of where the old picture lands, stretching and cropping, the rotated
// sizes and the flips without a shifted row, each one undo step that gives
// the old size back; the dialogs driven as a user drives them; and rotated
// pictures beside ImageMagick's convert -rotate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "FrameWork/Images/transforms/image_rotation.h"
#include "FrameWork/Images/transforms/iv_transform_dialogs.h"
#include "FrameWork/Images/view/tests/image_view_jig.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/tests/modal_steps.h"

using namespace image_jig;
using namespace win;
namespace fs = std::filesystem;

namespace {

// Checks the geometry changes by giving pixels colours that encode their position, running an
// operation, and reading from the result where each pixel came from. The fixture swaps in a known
// background colour and afterwards restores it together with the remembered dialog sizes, all of
// which outlive a single test. Most cases are table rows that open a picture of their own, compare
// size and pixels, and often undo. The dialog cases hand a step to a modal runner that works the
// controls while the operation waits, and the last case compares rotations with those of an
// outside program.
constexpr COLORREF TF_GREY = RGB(128, 128, 128);

class ImageTransforms : public ImageViewTest {
 protected:
  void SetUp() override {
    ImageViewTest::SetUp();
    saved_back = image_view::cBackColor;
    // Every numbered pixel has a blue of 255 and this grey has 128, so background can never pass
    // for picture.
    image_view::cBackColor = TF_GREY;
    saved_canvas = last_canvas_resize(), saved_image = last_image_resize();
  }
  void TearDown() override {
    image_view::cBackColor = saved_back;
    // The records live as long as the process. Without this, a size remembered in one test would
    // show up as the previous size in another test's dialog.
    last_canvas_resize() = saved_canvas, last_image_resize() = saved_image;
    ImageViewTest::TearDown();
  }
  // A picture whose every pixel tells where it was: red x * 8, green y * 8.
  image_view* numbered(int width, int height) {
    image_view* view = make_picture_view(400, 300, width, height, WHITE);
    if (view == nullptr) return nullptr;
    // Drawn as a step of its own, so that undo replays it.
    view->undo_start_transaction();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) SetPixel(view->image_dc, x, y, number_of(x, y));
    // The pixels above were set on the image alone; copying them into the undo recording is what
    // lets an undo rebuild the picture with them.
    BitBlt(view->undo_meta, 0, 0, width, height, view->image_dc, 0, 0, SRCCOPY);
    view->undo_finish_transaction(1);
    return view;
  }
  // Unique for up to 32 columns and rows; at 32 the product reaches 256 and the colours start
  // again from 0. The wider pictures in this file are used for their sizes, not to trace pixels.
  static COLORREF number_of(int x, int y) { return RGB(x * 8 % 256, y * 8 % 256, 255); }
  // The mask also turns the failure value of GetPixel, for a point outside the bitmap, into plain
  // white.
  static COLORREF at(image_view* view, int x, int y) { return GetPixel(view->image_dc, x, y) & 0xFFFFFF; }
  // Row by row without the dimensions, so 10 by 8 and 8 by 10 give lists of equal length; callers
  // compare the size separately.
  static std::vector<COLORREF> pixels(image_view* view) {
    std::vector<COLORREF> out;
    for (int y = 0; y < view->image_info.height; ++y)
      for (int x = 0; x < view->image_info.width; ++x) out.push_back(at(view, x, y));
    return out;
  }
  COLORREF saved_back = 0;
  resize_triple_s saved_canvas{}, saved_image{};
};

TEST_F(ImageTransforms, TheCanvasAnchorPlacesTheOldPicture) {
  struct row {
    const char* name;
    int anchor, width, height;
    POINT placed;  // where the old (0, 0) lands
  };
  // Growing 10 by 10 to 15 by 13 leaves 5 columns and 3 rows over. A middle anchor puts half of
  // them in front, cut to 2 and 1; right and bottom put all 5 and 3 there. When shrinking the
  // numbers are negative and the half is cut toward zero: 7 - 10 is -3, which gives -1. Anchor 12
  // is none of the nine and acts as top left.
  const row rows[] = {
      {"top left", 0, 15, 13, {0, 0}},        {"top", 1, 15, 13, {2, 0}},       {"top right", 2, 15, 13, {5, 0}},
      {"middle left", 3, 15, 13, {0, 1}},     {"middle", 4, 15, 13, {2, 1}},    {"middle right", 5, 15, 13, {5, 1}},
      {"bottom left", 6, 15, 13, {0, 3}},     {"bottom", 7, 15, 13, {2, 3}},    {"bottom right", 8, 15, 13, {5, 3}},
      {"bottom right, shrunk", 8, 5, 5, {-5, -5}}, {"middle, shrunk", 4, 7, 7, {-1, -1}},
      {"an unknown anchor", 12, 15, 13, {0, 0}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    image_view* view = numbered(10, 10);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->tool_resize(r.width, r.height, RESIZE_CANVAS | static_cast<uint32_t>(r.anchor)), 0);
    ASSERT_EQ(view->image_info.width, r.width);
    ASSERT_EQ(view->image_info.height, r.height);
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x) {
        // Goes back from the new pixel to the old one. What falls outside the old 10 by 10 has to
        // be background, so both the placing and the filling are checked.
        const int ox = x - r.placed.x, oy = y - r.placed.y;
        const bool old = ox >= 0 && oy >= 0 && ox < 10 && oy < 10;
        ASSERT_EQ(at(view, x, y), old ? number_of(ox, oy) : TF_GREY) << x << ", " << y;
      }
    // The old selection no longer fits the new canvas and must be gone, and the view's extent has
    // to follow the new width.
    EXPECT_EQ(view->selection.kind, SEL_NONE);
    EXPECT_EQ(view->extent_x, r.width);
    DestroyWindow(view->window);
  }
}

TEST_F(ImageTransforms, StretchAndCropMakeOneStepThatUndoGivesBack) {
  struct row {
    const char* name;
    int width, height;
    uint32_t mode;
    ie_select_s selection;
    int new_width, new_height;
    POINT probe, from;  // a new pixel and the old one it shows
  };
  // In the doubled rows a new pixel shows the old one at half its coordinates, cut: (5, 7) shows
  // (2, 3). Both crop rows describe one rectangle, columns 3 to 7 and rows 2 to 6 without the far
  // edge, hence 4 by 4; its pixel (1, 2) is the old (4, 4). The second row gives the corners in
  // reverse order.
  const row rows[] = {
      {"doubled, fastest", 20, 16, RESIZE_IMAGE | 0x20, {}, 20, 16, {5, 7}, {2, 3}},
      {"doubled, sharper", 20, 16, RESIZE_IMAGE | 0x10, {}, 20, 16, {19, 15}, {9, 7}},
      {"halved, best", 5, 4, RESIZE_IMAGE, {}, 5, 4, {0, 0}, {0, 0}},
      {"crop ignores the sizes", 99, 99, RESIZE_CROP, {SEL_AREA, 2, 3, 7, 6}, 4, 4, {1, 2}, {4, 4}},
      {"crop of a selection drawn backwards", 0, 0, RESIZE_CROP, {SEL_AREA, 6, 7, 3, 2}, 4, 4, {0, 0}, {3, 2}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    image_view* view = numbered(10, 8);
    ASSERT_NE(view, nullptr);
    // Taken before the change, so that the undo can be compared pixel for pixel and not just by
    // size.
    const std::vector<COLORREF> before = pixels(view);
    view->selection = r.selection;
    ASSERT_EQ(view->tool_resize(r.width, r.height, r.mode), 0);
    EXPECT_EQ(view->image_info.width, r.new_width);
    EXPECT_EQ(view->image_info.height, r.new_height);
    EXPECT_EQ(at(view, r.probe.x, r.probe.y), number_of(r.from.x, r.from.y));
    EXPECT_EQ(view->selection.kind, SEL_NONE);
    // Two steps exist once numbered() is done; the resize may add exactly one, whatever it does
    // inside.
    EXPECT_EQ(view->undo_count, 3);
    ASSERT_EQ(view->edit_undo(), 0);
    EXPECT_EQ(view->image_info.width, 10);
    EXPECT_EQ(view->image_info.height, 8);
    EXPECT_EQ(pixels(view), before);
    DestroyWindow(view->window);
  }
}

TEST_F(ImageTransforms, BadSizesAndACancelledDialogChangeNothing) {
  image_view* view = numbered(10, 8);
  ASSERT_NE(view, nullptr);
  const std::vector<COLORREF> before = pixels(view);
  struct row {
    const char* name;
    int width, height;
    uint32_t mode;
    int answer;
  };
  // A negative size is refused outright, while a 0 means that the dialog should ask. 40000 by
  // 40000 is 1.6 billion pixels and has to fail cleanly with the code of a failed system call.
  const row rows[] = {
      {"a negative width", -4, 5, RESIZE_IMAGE, ERROR_PARAMETER},
      {"past the bitmap cap", 40000, 40000, RESIZE_CANVAS, ERROR_WINDOWS_API | 8},
      {"a crop without a selection", 5, 5, RESIZE_CROP, ERROR_PARAMETER},
      {"no size: the dialog, cancelled", 0, 5, RESIZE_IMAGE, ERROR_CANCEL},
  };
  const auto saved_flags = support::app()->flags;
  support::app()->flags |= 0x100;  // every dialog answers as cancelled
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(view->tool_resize(r.width, r.height, r.mode), r.answer);
  }
  // A flip of -1 makes tool_rotate() ask with its dialog, which the flag answers as cancelled.
  EXPECT_EQ(view->tool_rotate(0, -1, 0), ERROR_CANCEL);
  EXPECT_EQ(view->tool_rotate(NAN, 0, 1), ERROR_PARAMETER);
  // The checks before this are of the kind that let the test go on after a failure, so the flag is
  // always put back.
  support::app()->flags = saved_flags;
  EXPECT_EQ(pixels(view), before);
  // Still the two steps of numbered(): a refused or cancelled call must leave neither a step nor
  // an open transaction behind.
  EXPECT_EQ(view->undo_count, 2);
  EXPECT_FALSE(view->transaction_open);
}

TEST_F(ImageTransforms, RotatedSizesFollowTheUnionWithTheUnrotatedBox) {
  struct row {
    int width, height;
    double angle;
    int expand, new_width, new_height;
  };
  // An expanded result covers the turned picture and the unturned one together. 100 by 10 at 90
  // degrees keeps its width of 100 and becomes 101 high; without expanding it stays 100 by 10. An
  // angle of 0 or a single pixel must not grow at all.
  const row rows[] = {
      {100, 10, 90, 1, 100, 101}, {10, 10, 180, 1, 11, 11}, {5, 3, 0, 1, 5, 3},   {100, 10, 90, 0, 100, 10},
      {10, 10, 45, 1, 15, 15},    {40, 30, 30, 1, 49, 45},  {7, 7, -90, 1, 7, 7}, {1, 1, 33, 1, 1, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height) + " @ " + std::to_string(r.angle));
    const rotation_geometry_s g = rotation_geometry(r.width, r.height, r.angle, r.expand);
    EXPECT_EQ(g.width, r.new_width);
    EXPECT_EQ(g.height, r.new_height);
  }
  // The same 90 degree case again through the view, to show that the tool really uses the
  // calculated size, and that the undo returns to the old height.
  image_view* view = numbered(100, 10);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->tool_rotate(90, 0, 1), 0);
  EXPECT_EQ(view->image_info.width, 100);
  EXPECT_EQ(view->image_info.height, 101);
  EXPECT_EQ(view->extent_y, 101);
  ASSERT_EQ(view->edit_undo(), 0);
  EXPECT_EQ(view->image_info.height, 10);
}

TEST_F(ImageTransforms, FlipsMirrorWithoutShiftingARow) {
  struct row {
    const char* name;
    int width, height, flip;
  };
  // Odd and even sizes are both needed: with 7 columns the middle one, 3, stays in place, with 6
  // there is none, and a mirror that is off by one shows in either.
  for (const row& r : {row{"top to bottom, even height", 6, 4, 1}, row{"top to bottom, odd height", 6, 5, 1},
                       row{"left to right, even width", 6, 4, 2}, row{"left to right, odd width", 7, 4, 2},
                       row{"none", 5, 3, 0}}) {
    SCOPED_TRACE(r.name);
    image_view* view = numbered(r.width, r.height);
    ASSERT_NE(view, nullptr);
    // Without an angle, expanding must change neither the size nor a pixel.
    for (int expand : {0, 1}) {
      ASSERT_EQ(view->tool_rotate(0, r.flip, expand), 0);
      ASSERT_EQ(view->image_info.width, r.width);
      ASSERT_EQ(view->image_info.height, r.height);
      for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
          // The old pixel expected here: of 7 columns mirrored, column 0 shows column 6.
          const int fx = r.flip == 2 ? r.width - 1 - x : x, fy = r.flip == 1 ? r.height - 1 - y : y;
          ASSERT_EQ(at(view, x, y), number_of(fx, fy)) << x << ", " << y;
        }
      // The next round must start from the unflipped picture; otherwise the second flip would
      // cancel the first.
      ASSERT_EQ(view->edit_undo(), 0);
    }
    DestroyWindow(view->window);
  }
}

TEST_F(ImageTransforms, QuarterAndHalfTurnsMoveEveryPixel) {
  image_view* view = numbered(10, 10);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->tool_rotate(180, 0, 1), 0);
  ASSERT_EQ(view->image_info.width, 11);
  // A half turn sends (0, 0) to (9, 9). The picture stays in the first ten columns and rows, and
  // the eleventh of each, added by the expanding, is left to the background.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(at(view, 9 - x, 9 - y), number_of(x, y)) << x << ", " << y;
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(at(view, 10, i), TF_GREY) << "the grown column";
    EXPECT_EQ(at(view, i, 10), TF_GREY) << "the grown row";
  }
  ASSERT_EQ(view->edit_undo(), 0);
  // A quarter turn keeps the size: (x, y) goes to (9 - y, x), give or take
  // the pixel the short pi moves it.
  ASSERT_EQ(view->tool_rotate(90, 0, 0), 0);
  // Counts mismatches instead of demanding an exact match, and leaves out the outermost ring,
  // where a shift by one pixel could bring in background. That leaves 8 by 8 inner pixels.
  int off = 0;
  for (int y = 1; y < 9; ++y)
    for (int x = 1; x < 9; ++x) off += at(view, 9 - y, x) != number_of(x, y);
  EXPECT_LE(off, 8) << "of 64 inner pixels";
}

// Whatever the angle, a result pixel is a picture pixel or the background,
// and about the picture's area is covered (the fuzz target checks the block
// bounds under ASan).
TEST_F(ImageTransforms, EveryResultPixelIsPictureOrBackground) {
  // Both signs and every quadrant are covered, with angles just beside 0, 90 and 360 degrees,
  // where sine or cosine is close to zero.
  for (int angle : {1, 17, 30, 45, 89, 91, 135, 200, 271, 359, -30}) {
    SCOPED_TRACE(angle);
    const int width = 13, height = 7;
    const rotation_geometry_s g = rotation_geometry(width, height, angle, 1);
    // The target starts as zeros, which is neither the picture's 0x40 nor the background's 1, 2,
    // 3. A pixel that was never written therefore fails the check below.
    std::vector<uint8_t> source(rotation_stride(width) * height, 0x40), target(rotation_stride(g.width) * g.height, 0);
    const uint8_t background[3] = {1, 2, 3};
    rotate_rows({source.data(), width, height, rotation_stride(width)},
                {target.data(), g.width, g.height, rotation_stride(g.width)}, g, 0, background);
    int picture = 0;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) {
        // Rows are addressed by their stride, which can be longer than three bytes per pixel.
        const uint8_t* p = &target[y * rotation_stride(g.width) + x * 3];
        const bool is_picture = p[0] == 0x40 && p[1] == 0x40 && p[2] == 0x40;
        ASSERT_TRUE(is_picture || (p[0] == 1 && p[1] == 2 && p[2] == 3));
        picture += is_picture;
      }
    // 13 by 7 is 91 pixels, and a quarter of that, 22, is allowed either way for the jagged
    // outline.
    EXPECT_NEAR(picture, width * height, width * height / 4) << "about the picture's area is covered";
  }
}

// ---- Dialogs ----

TEST_F(ImageTransforms, TheResizeDialogKeepsTheAspectRatioAndRemembersItsValues) {
  image_view* view = numbered(200, 100);
  ASSERT_NE(view, nullptr);
  char width_text[16] = "", height_text[16] = "", height_percent[16] = "", previous[80] = "";
  // The step is matched to the dialog by its caption and runs while tool_resize() is waiting
  // inside it; the sizes of 0 are what bring the dialog up.
  int answer = modal_steps::run({{"Resize Image",
                                  [&](HWND d) {
                                    // Setting the text raises the same change notification as
                                    // typing. From 50 percent of 200 by 100 the page fills in a
                                    // width of 100, a height of 50 and the other percentage before
                                    // the call returns, so the fields can be read at once.
                                    SetDlgItemTextA(d, 204, "50");
                                    GetDlgItemTextA(d, 202, width_text, sizeof width_text);
                                    GetDlgItemTextA(d, 201, height_text, sizeof height_text);
                                    GetDlgItemTextA(d, 203, height_percent, sizeof height_percent);
                                    GetDlgItemTextA(d, 551, previous, sizeof previous);
                                    // Item 1 of the quality list, which ok() stores as 0x10 in the
                                    // mode word.
                                    SendDlgItemMessageA(d, 501, CB_SETCURSEL, 1, 0);
                                    // Posted and not sent, so that the step is finished before the
                                    // dialog closes.
                                    PostMessageA(d, WM_COMMAND, IDOK, 0);
                                  }}},
                                [&] { return view->tool_resize(0, 0, RESIZE_IMAGE); });
  EXPECT_EQ(answer, 0);
  EXPECT_STREQ(width_text, "100");
  EXPECT_STREQ(height_text, "50");
  EXPECT_STREQ(height_percent, "50");
  EXPECT_STREQ(previous, "(not available)");
  EXPECT_EQ(view->image_info.width, 100);
  EXPECT_EQ(view->image_info.height, 50);
  EXPECT_EQ(last_image_resize().mode, RESIZE_IMAGE | 0x10);
  EXPECT_EQ(last_image_resize().width, 100);
  // "Use Last" applies the kept values at once, whatever the fields say.
  answer = modal_steps::run({{"Resize Image",
                              [&](HWND d) {
                                GetDlgItemTextA(d, 551, previous, sizeof previous);
                                // A width of 7 makes the fields differ from the remembered 100 by
                                // 50. Had they been used, the width checked at the end would be 7.
                                SetDlgItemTextA(d, 202, "7");
                                PostMessageA(d, WM_COMMAND, 552, 0);
                              }}},
                            [&] { return view->tool_resize(0, 0, RESIZE_IMAGE); });
  EXPECT_GE(answer, 0);
  // The width comes first in this text, although the record holds the height first. "Sharper" is
  // the text of item 1, chosen in the first run.
  EXPECT_STREQ(previous, "Previous W:100 x H:50 as Sharper");
  EXPECT_EQ(view->image_info.width, 100);
  EXPECT_EQ(view->image_info.height, 50);
}

TEST_F(ImageTransforms, TheCanvasDialogTakesItsAnchorFromTheGrid) {
  image_view* view = numbered(10, 10);
  ASSERT_NE(view, nullptr);
  char anchor[32] = "";
  const int answer = modal_steps::run({{"Resize Canvas",
                                        [&](HWND d) {
                                          // With the aspect kept, the height of 13 entered last
                                          // would turn the width of 15 into 13, as the picture is
                                          // square.
                                          SendDlgItemMessageA(d, 401, BM_SETCHECK, BST_UNCHECKED, 0);
                                          SetDlgItemTextA(d, 202, "15");
                                          SetDlgItemTextA(d, 201, "13");
                                          // 105 is the fifth grid button, so anchor 4. The list is
                                          // read afterwards to show that the click moved it along.
                                          SendDlgItemMessageA(d, 105, BM_CLICK, 0, 0);
                                          GetDlgItemTextA(d, 502, anchor, sizeof anchor);
                                          PostMessageA(d, WM_COMMAND, IDOK, 0);
                                        }}},
                                      [&] { return view->tool_resize(0, 0, RESIZE_CANVAS); });
  EXPECT_EQ(answer, 0);
  EXPECT_STREQ(anchor, "Middle");
  EXPECT_EQ(view->image_info.width, 15);
  EXPECT_EQ(view->image_info.height, 13);
  // The middle anchor puts half of the 5 new columns and 3 new rows in front, cut to 2 and 1.
  EXPECT_EQ(at(view, 2, 1), number_of(0, 0));
  EXPECT_EQ(last_canvas_resize().mode, RESIZE_CANVAS | 4);
}

TEST_F(ImageTransforms, TheRotateDialogRefusesAnAngleOutOfRangeAndKeepsItsFieldOpen) {
  image_view* view = numbered(10, 10);
  ASSERT_NE(view, nullptr);
  // The message boxes are collected in a list shared between tests, so texts from earlier ones
  // have to go before this list is searched.
  test_boxes::box_texts().clear();
  const int answer = modal_steps::run({{"Rotate/Flip Image",
                                        [&](HWND d) {
                                          SetDlgItemTextA(d, 201, "400");
                                          // Sent and not posted: the refusal is complete when the
                                          // call returns, and the next line can check that the
                                          // dialog is still there.
                                          SendMessageA(d, WM_COMMAND, IDOK, 0);
                                          EXPECT_TRUE(IsWindowVisible(d)) << "still open";
                                          SetDlgItemTextA(d, 201, "180");
                                          // 506 expands the canvas, which gives the width of 11
                                          // below, and 503 flips top to bottom.
                                          SendDlgItemMessageA(d, 506, BM_CLICK, 0, 0);
                                          SendDlgItemMessageA(d, 503, BM_CLICK, 0, 0);
                                          PostMessageA(d, WM_COMMAND, IDOK, 0);
                                        }}},
                                      [&] { return view->tool_rotate(0, -1, 0); });
  EXPECT_EQ(answer, 0);
  bool told = false;
  for (const std::string& text : test_boxes::box_texts())
    told |= text.find("Angle must be between -359.99 and 359.99 degrees.") != std::string::npos;
  EXPECT_TRUE(told) << (test_boxes::box_texts().empty() ? "no box" : test_boxes::box_texts().front());
  // A half turn of the top-to-bottom mirror is the left-to-right mirror.
  EXPECT_EQ(view->image_info.width, 11);
  // The flip takes (0, 0) to (0, 9), and the half turn takes that on to (9, 0).
  EXPECT_EQ(at(view, 9, 0), number_of(0, 0));
}

// ---- Beside ImageMagick ----

// A 24-bit BMP file's pixels, top row first (empty when unreadable).
std::vector<COLORREF> read_bmp(const std::string& path, int* width, int* height) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file header and the info header together take 54 bytes; from this size on, the fixed
  // positions read below all exist.
  if (bytes.size() < 54) return {};
  auto u32 = [&](size_t at) { return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24; };
  const uint32_t offset = u32(10);
  *width = static_cast<int>(u32(18));
  // The sign gives the row order: a positive height means that the bottom row is stored first. It
  // is kept for the row calculation, while the caller gets the absolute value.
  const int raw_height = static_cast<int>(u32(22));
  *height = std::abs(raw_height);
  if (bytes[28] != 24) return {};
  // Rows are padded to a multiple of four bytes: 3 pixels need 9 bytes and take 12.
  const int stride = (*width * 3 + 3) & ~3;
  std::vector<COLORREF> out;
  for (int y = 0; y < *height; ++y) {
    const int row = raw_height > 0 ? *height - 1 - y : y;
    for (int x = 0; x < *width; ++x) {
      const size_t at = offset + static_cast<size_t>(row) * stride + x * 3;
      // A file that ends too early gives an empty result instead of a partial picture.
      if (at + 2 >= bytes.size()) return {};
      // The bytes are stored as blue, green, red, so they are taken in reverse.
      out.push_back(RGB(bytes[at + 2], bytes[at + 1], bytes[at]));
    }
  }
  return out;
}

TEST_F(ImageTransforms, RotatedPicturesMatchConvertWithinTheirEdges) {
  if (std::system("/usr/bin/convert -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "needs ImageMagick";
  // The process id keeps test runs that go on at the same time out of each other's files.
  const fs::path folder = fs::temp_directory_path() / ("image_transforms_convert_" + std::to_string(getpid()));
  fs::create_directories(folder);
  // The same background as the command below asks for; otherwise the uncovered corners would count
  // as differences. TearDown() puts the saved colour back.
  image_view::cBackColor = WHITE;
  for (int angle : {30, 45, 60, 135}) {
    SCOPED_TRACE(angle);
    // Four quarters of strong colours.
    image_view* view = make_picture_view(400, 300, 60, 40, WHITE);
    ASSERT_NE(view, nullptr);
    const COLORREF quarters[4] = {RGB(220, 0, 0), RGB(0, 0, 220), RGB(0, 160, 0), RGB(0, 0, 0)};
    // The two comparisons form an index from 0 to 3: the lower left quarter is 1 * 2 + 0, the
    // third colour.
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) SetPixel(view->image_dc, x, y, quarters[(y >= 20) * 2 + (x >= 30)]);
    const std::string in = (folder / "in.bmp").string(), theirs = (folder / "theirs.bmp").string();
    write_picture_bmp(view, 60, 40, in);
    // The type and the format prefix ask for full colour in the plain BMP layout, because
    // read_bmp() accepts nothing but 24 bits per pixel.
    const std::string command = "/usr/bin/convert '" + in + "' -background white -rotate " + std::to_string(angle) +
                                " -type TrueColor 'BMP3:" + theirs + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_EQ(view->tool_rotate(angle, 0, 1), 0);
    int tw = 0, th = 0;
    const std::vector<COLORREF> them = read_bmp(theirs, &tw, &th);
    ASSERT_FALSE(them.empty());
    const int ow = view->image_info.width, oh = view->image_info.height;
    // The sizes agree within three pixels (convert's shears pad the canvas).
    EXPECT_NEAR(ow, tw, 3);
    EXPECT_NEAR(oh, th, 3);
    // Centre on centre, the pixels agree except along the colour edges and
    // the outline, which convert's shears blend: at most 8 % of them.
    const int dx = (tw - ow) / 2, dy = (th - oh) / 2;
    int differing = 0, compared = 0;
    for (int y = 0; y < oh; ++y)
      for (int x = 0; x < ow; ++x) {
        const int tx = x + dx, ty = y + dy;
        // The offset can be negative when the other picture is the smaller one; points without a
        // partner are left out and not counted as compared.
        if (tx < 0 || ty < 0 || tx >= tw || ty >= th) continue;
        const COLORREF a = at(view, x, y), b = them[static_cast<size_t>(ty) * tw + tx];
        const int distance = std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
                             std::abs(GetBValue(a) - GetBValue(b));
        ++compared;
        // The distance adds up the three channels, 765 at most, so slight blending passes and only
        // a clearly different colour counts.
        differing += distance > 90;
      }
    EXPECT_LT(differing, compared * 8 / 100) << "of " << compared << " pixels";
    DestroyWindow(view->window);
  }
  fs::remove_all(folder);
}

}  // namespace
