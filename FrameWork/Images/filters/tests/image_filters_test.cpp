// The colour filters: the kernels' formulas over a small block whose rows
// carry padding, the parameters of the two adjustable filters with their
// responses, and the Filter commands on a view (one step, undone; a refused
// or unanswered filter leaving picture and history; the pop-up alone
// changing nothing; floating pixels dropped first).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Images/view/image_functions.h"
#include "FrameWork/Images/view/tests/image_view_jig.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/menu.h"
#include "Platform/win/tests/modal_steps.h"

using namespace image_jig;
using namespace win;

namespace {

// Inverted, this byte would become 0x54, so a filter that strays into the padding shows up in
// padding_kept().
constexpr unsigned char PAD = 0xAB;

// A bottom-up 24-bit block of `width` pixels per row, the given pixels
// (blue, green, red) in row order from the bottom, padding bytes PAD.
std::vector<unsigned char> make_block(int width, int height, const std::vector<unsigned char>& bgr) {
  const int stride = (width * 3 + 3) & ~3;
  // The whole buffer starts as PAD and the loop below overwrites only pixel bytes, which leaves
  // the row ends marked.
  std::vector<unsigned char> block(40 + static_cast<size_t>(stride) * height, PAD);
  BITMAPINFOHEADER head{};
  // These fields satisfy the filters' block check: a 40-byte header, 24 bits and a size matching
  // the buffer.
  head.biSize = 40;
  head.biWidth = width;
  head.biHeight = height;
  head.biPlanes = 1;
  head.biBitCount = 24;
  head.biCompression = BI_RGB;
  std::memcpy(block.data(), &head, 40);
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < width * 3; ++i) block[40 + y * stride + i] = bgr[(y * width * 3 + i) % bgr.size()];
  return block;
}

// Drops header and padding, so a 3 by 2 block yields 18 bytes that can be compared as one list.
std::vector<unsigned char> pixel_bytes(const std::vector<unsigned char>& block, int width, int height) {
  const int stride = (width * 3 + 3) & ~3;
  std::vector<unsigned char> out;
  for (int y = 0; y < height; ++y)
    out.insert(out.end(), block.begin() + 40 + y * stride, block.begin() + 40 + y * stride + width * 3);
  return out;
}

// Meaningful only for widths that are not a multiple of four: width 4 fills its 12-byte rows and
// has no padding to check.
bool padding_kept(const std::vector<unsigned char>& block, int width, int height) {
  const int stride = (width * 3 + 3) & ~3;
  for (int y = 0; y < height; ++y)
    for (int i = width * 3; i < stride; ++i)
      if (block[40 + y * stride + i] != PAD) return false;
  return true;
}

TEST(ImageFilterKernels, FormulasOnEveryByteAndNoPadding) {
  // Each case fills a block with the byte `in` and expects `out` at every pixel byte.
  struct kernel_case {
    const char* name;
    int brightness, contrast;
    unsigned char in, out;
  };
  const std::vector<kernel_case> cases = {
      {"contrast -100 flattens to 127", 0, -100, 10, 127},
      {"contrast -100 on white", 0, -100, 255, 127},
      // k = 4: ((v / 255 - .5) * 4 + .5) * 255 = 4v - 382.5
      {"contrast 100 on 150", 0, 100, 150, 217},
      {"contrast 100 on 130", 0, 100, 130, 137},
      {"contrast 100 on 100", 0, 100, 100, 17},
      {"contrast 100 on 200 clamps", 0, 100, 200, 255},
      {"contrast 100 on 90 clamps", 0, 100, 90, 0},
      {"brightness 100 on 200", 100, 0, 200, 255},
      {"brightness -100 on 50", -100, 0, 50, 0},
      {"brightness 20 on 50", 20, 0, 50, 70},
      {"both", 10, 50, 100, 75},  // ((100/255 - .5) * 2.25 + .5) * 255 + 10 = 75.6
  };
  for (const kernel_case& c : cases) {
    SCOPED_TRACE(c.name);
    // The single byte is repeated over all pixels. Three pixels take 9 of a row's 12 bytes, so
    // both rows end in three padding bytes.
    std::vector<unsigned char> block = make_block(3, 2, {c.in});
    EXPECT_EQ(image_view::tool_filter_brightnesscontrast(block.data(), block.data(), c.brightness, c.contrast), 0);
    EXPECT_EQ(pixel_bytes(block, 3, 2), std::vector<unsigned char>(18, c.out));
    EXPECT_TRUE(padding_kept(block, 3, 2));
  }
  // Into another block: the header comes along, its padding stays.
  std::vector<unsigned char> source = make_block(1, 1, {200}), target(source.size(), 7);
  // Source and target differ here, the path the dialogs' preview takes.
  image_view::tool_filter_brightnesscontrast(source.data(), target.data(), 10, 0);
  EXPECT_EQ(std::memcmp(source.data(), target.data(), 40), 0);
  EXPECT_EQ(target[40], 210);
  // Bytes 40 to 42 are the only pixel; byte 43 is padding and keeps the target's 7.
  EXPECT_EQ(target[43], 7);
}

TEST(ImageFilterKernels, LevelsGrayscaleAndInvert) {
  // Colour levels per channel: blue, green, red bytes.
  std::vector<unsigned char> block = make_block(1, 1, {100, 100, 100});
  // Arguments come as red, green, blue but bytes lie as blue, green, red: level 800 takes blue
  // from 100 to 800, clamped to 255, and red is halved to 50.
  image_view::tool_filter_colorlevel(block.data(), block.data(), 50, 100, 800);
  EXPECT_EQ(pixel_bytes(block, 1, 1), (std::vector<unsigned char>{255, 100, 50}));
  // Grayscale: pure red, white, black, and a mixed pixel.
  block = make_block(4, 1, {0, 0, 255, 255, 255, 255, 0, 0, 0, 10, 200, 30});
  // The last pixel's bytes 10, 200, 30 are blue, green, red, which decides the weight each one
  // gets.
  ASSERT_EQ(image_view().tool_filter_grayscale(nullptr, nullptr, block.data(), static_cast<int>(block.size())), 0);
  // 200 * .587 + 30 * .299 + 10 * .114 = 127.51
  EXPECT_EQ(pixel_bytes(block, 4, 1),
            (std::vector<unsigned char>{76, 76, 76, 255, 255, 255, 0, 0, 0, 127, 127, 127}));
  // Invert twice restores; padding never touched.
  const std::vector<unsigned char> original = make_block(5, 3, {1, 2, 3, 250, 128, 0, 77});
  block = original;
  image_view view;
  ASSERT_EQ(view.tool_filter_invert(nullptr, nullptr, block.data(), static_cast<int>(block.size())), 0);
  EXPECT_EQ(block[40], 254);
  EXPECT_TRUE(padding_kept(block, 5, 3));
  view.tool_filter_invert(nullptr, nullptr, block.data(), static_cast<int>(block.size()));
  // Comparing whole blocks also proves header and padding unchanged.
  EXPECT_EQ(block, original);
  // A header that promises more rows than the block holds is refused untouched.
  block = original;
  // A 5 by 3 block has 40 + 3 * 16 = 88 bytes; losing one is enough to break the promise of its
  // header.
  block.resize(block.size() - 1);
  const std::vector<unsigned char> short_block = block;
  EXPECT_EQ(view.tool_filter_invert(nullptr, nullptr, block.data(), static_cast<int>(block.size())), ERROR_PARAMETER);
  EXPECT_EQ(block, short_block);
}

// Runs the Filter commands on a small view whose picture has one odd pixel, so that tests can tell
// a filter over the whole picture from one that works only in part.
class ImageFilterCommand : public ImageViewTest {
 protected:
  image_view* picture() {
    // The body colour has three different channels, so swapped red and blue would show in the
    // expected colours.
    image_view* view = make_picture_view(300, 300, 7, 5, RGB(200, 100, 50));
    if (view != nullptr) {
      // A red corner pixel, drawn as a step of its own.
      HBRUSH red = CreateSolidBrush(RED);
      const RECT corner{0, 0, 1, 1};
      view->undo_start_transaction();
      FillRect(view->image_dc, &corner, red);
      // The same fill goes to the picture and to the undo record; with the first alone, the step
      // would not hold what was drawn.
      FillRect(view->undo_meta, &corner, red);
      view->undo_finish_transaction(0);
      DeleteObject(red);
    }
    return view;
  }
  // Reads row by row from the top left, so two calls on a view of the same size compare directly.
  static std::vector<COLORREF> pixels(image_view* view) {
    std::vector<COLORREF> out;
    for (int y = 0; y < view->image_info.height; ++y)
      for (int x = 0; x < view->image_info.width; ++x) out.push_back(GetPixel(view->image_dc, x, y));
    return out;
  }
  // A null `params` means that no parameter string exists, which is not the same as an empty one.
  int run(image_view* view, int function, const char* params) {
    std::string text = params != nullptr ? params : "";
    // The string is a local, writable copy, so the shared pointer is cleared again before the copy
    // goes away.
    support::app()->c_function_params = params != nullptr ? text.data() : nullptr;
    // Emptied first, so a response found afterwards comes from this run.
    support::app()->cf_message[0] = 0;
    const int result = view->tool_filter(function, nullptr);
    support::app()->c_function_params = nullptr;
    return result;
  }
};

TEST_F(ImageFilterCommand, AFilterIsOneStepOverTheWholePicture) {
  struct command_case {
    int function;
    const char* params;
    COLORREF corner, rest;  // expected at (0, 0) and (3, 3)
  };
  // The body pixel (200, 100, 50) inverts to (55, 155, 205) and turns gray at 59.8 + 58.7 + 5.7 =
  // 124.2, cut to 124. Brightness -100 leaves only red above 0. The last case changes no pixel,
  // yet still counts as a step.
  const std::vector<command_case> cases = {
      {image_fn::IMAGE_FILTER_INVERT, nullptr, RGB(0, 255, 255), RGB(55, 155, 205)},
      {image_fn::IMAGE_FILTER_GRAYSCALE, nullptr, RGB(76, 76, 76), RGB(124, 124, 124)},
      {image_fn::IMAGE_FILTER_CONTRAST, "Brightness:-100", RGB(155, 0, 0), RGB(100, 0, 0)},
      {image_fn::IMAGE_FILTER_COLORS, "Red:50", RGB(127, 0, 0), RGB(100, 100, 50)},
      {image_fn::IMAGE_FILTER_USER, nullptr, RED, RGB(200, 100, 50)},
  };
  for (const command_case& c : cases) {
    SCOPED_TRACE(c.function);
    image_view* view = picture();
    ASSERT_NE(view, nullptr);
    const std::vector<COLORREF> before = pixels(view);
    // Counted after picture() has drawn its corner, so the later difference belongs to the filter
    // alone.
    const int steps = view->undo_count;
    EXPECT_EQ(run(view, c.function, c.params), 0);
    EXPECT_EQ(GetPixel(view->image_dc, 0, 0), c.corner);
    EXPECT_EQ(GetPixel(view->image_dc, 3, 3), c.rest);
    EXPECT_EQ(view->undo_count, steps + 1);
    // Device context and bitmap of the preview exist only while a filter runs; both must be gone
    // afterwards.
    EXPECT_EQ(view->preview_dc, nullptr);
    EXPECT_EQ(view->preview_bitmap, nullptr);
    // A single undo has to bring back every pixel, which shows that the filter was recorded as one
    // step.
    EXPECT_EQ(view->edit_undo(), 0);
    EXPECT_EQ(pixels(view), before);
    DestroyWindow(view->window);
  }
}

TEST_F(ImageFilterCommand, RefusedOrUnansweredFiltersLeavePictureAndHistory) {
  // `response` is the exact message left in the app record; a cancelled dialog leaves it empty.
  struct refusal_case {
    int function;
    const char* params;
    int result;
    const char* response;
  };
  // With both values out of range, Brightness is the one reported, as it is checked first. Zero
  // for both is no refusal: it asks, just as missing values do.
  const std::vector<refusal_case> cases = {
      {image_fn::IMAGE_FILTER_COLORS, "Red:900", ERROR_RANGE, "Error: Color range must be 0 to 800"},
      {image_fn::IMAGE_FILTER_COLORS, "Blue:-1", ERROR_RANGE, "Error: Color range must be 0 to 800"},
      {image_fn::IMAGE_FILTER_COLORS, "Green:x7", ERROR_SYNTAX, "Error: 'Green' syntax"},
      {image_fn::IMAGE_FILTER_CONTRAST, "Brightness:150", ERROR_RANGE, "Error: 'Brightness' range"},
      {image_fn::IMAGE_FILTER_CONTRAST, "Brightness:500;Contrast:500", ERROR_RANGE, "Error: 'Brightness' range"},
      {image_fn::IMAGE_FILTER_CONTRAST, "Contrast:-101", ERROR_RANGE, "Error: 'Contrast' range"},
      {image_fn::IMAGE_FILTER_CONTRAST, "Contrast:abc", ERROR_SYNTAX, "Error: 'Contrast' syntax"},
      // No values ask the user, here a program whose dialogs all answer as
      // cancelled: nothing changes.
      {image_fn::IMAGE_FILTER_CONTRAST, "Brightness:0;Contrast:0", ERROR_CANCEL, ""},
      {image_fn::IMAGE_FILTER_CONTRAST, nullptr, ERROR_CANCEL, ""},
      {image_fn::IMAGE_FILTER_COLORS, nullptr, ERROR_CANCEL, ""},
  };
  // Kept so that the flag set next does not outlast the test.
  const auto saved_flags = support::app()->flags;
  support::app()->flags |= 0x100;
  // One view serves all the cases: none may change it, so each starts from the same picture and
  // history.
  image_view* view = picture();
  ASSERT_NE(view, nullptr);
  const std::vector<COLORREF> before = pixels(view);
  const int steps = view->undo_count;
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.params != nullptr ? c.params : "(none)");
    EXPECT_EQ(run(view, c.function, c.params), c.result);
    EXPECT_STREQ(support::app()->cf_message, c.response);
    EXPECT_EQ(pixels(view), before);
    EXPECT_EQ(view->undo_count, steps);
    // A refusal must not leave a transaction open, or later drawing would fall into the refused
    // step.
    EXPECT_EQ(view->transaction_open, 0);
    EXPECT_EQ(view->preview_dc, nullptr);
  }
  support::app()->flags = saved_flags;
}

TEST_F(ImageFilterCommand, ThePopUpOnlyShowsItsMenu) {
  image_view* view = picture();
  ASSERT_NE(view, nullptr);
  const std::vector<COLORREF> before = pixels(view);
  const int steps = view->undo_count;
  support::app()->menu = nullptr;
  // The pop-up entry reports ERROR_CONDITION instead of success, since no filter was applied.
  EXPECT_EQ(run(view, image_fn::IMAGE_FILTER, nullptr), ERROR_CONDITION);
  ASSERT_NE(view->filter_menu, nullptr);
  HMENU popup = GetSubMenu(view->filter_menu, 0);
  ASSERT_NE(popup, nullptr);
  // Menu ids in order of position. The 0 marks an entry whose id is not compared, though it still
  // counts towards the length.
  const std::vector<UINT> ids = {12215, 12216, 0, 12214, 12213};
  ASSERT_EQ(GetMenuItemCount(popup), static_cast<int>(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i)
    if (ids[i] != 0) EXPECT_EQ(GetMenuItemID(popup, static_cast<int>(i)), ids[i]) << i;
  char text[32] = {};
  // Fetched by position, so this checks the label of the first entry, id 12215.
  GetMenuStringA(popup, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "[grayscale]");
  EXPECT_EQ(pixels(view), before);
  EXPECT_EQ(view->undo_count, steps);
}

TEST_F(ImageFilterCommand, FloatingPixelsAreDroppedBeforeTheFilter) {
  image_view* view = picture();
  ASSERT_NE(view, nullptr);
  // A box of the picture's red corner lifted and moved to (4, 2).
  view->selection = ie_select_s{SEL_AREA, 0, 0, 1, 1};
  // Selection and source start out equal; only the selection is moved below, so the pixels float
  // away from where they were lifted.
  view->source = view->selection;
  ASSERT_EQ(view->lift_pixels(), 0);
  // The numbers run top, left, right, bottom: a box one pixel in size at x 4, y 2.
  view->selection = ie_select_s{SEL_AREA, 2, 4, 5, 3};
  EXPECT_EQ(run(view, image_fn::IMAGE_FILTER_INVERT, nullptr), 0);
  // Both must be empty again: once the pixels have been dropped, nothing floats that a later
  // command could move.
  EXPECT_EQ(view->selection.kind, SEL_NONE);
  EXPECT_EQ(view->source.kind, SEL_NONE);
  // The dropped red pixel was inverted with the rest.
  EXPECT_EQ(GetPixel(view->image_dc, 4, 2), RGB(0, 255, 255));
  // A pixel the box never covered, to show that the filter took the whole picture and not just the
  // former selection.
  EXPECT_EQ(GetPixel(view->image_dc, 3, 3), RGB(55, 155, 205));
}

// Grayscale and invert of a real picture against Pillow's ImageOps: invert
// exactly; grayscale within one level, since ours truncates the weighted sum
// while Pillow rounds its fixed-point one. The script prints the differences
// as a table (difference: pixels) and fails beyond one level.
TEST_F(ImageFilterCommand, GrayscaleAndInvertAgreeWithPillow) {
  if (std::system("/usr/bin/python3 -c 'import PIL' > /dev/null 2>&1") != 0) GTEST_SKIP() << "needs Pillow";
  const std::string dir = testing::TempDir();
  const std::string flat = dir + "/filter_flat.bmp", ours = dir + "/filter_ours.bmp", script = dir + "/filter.py";
  // Writes the text as a script, runs it and returns the status of std::system; 0 is success, and
  // -1 also stands for a script file that could not be opened.
  auto python = [&](const std::string& text) {
    FILE* py = std::fopen(script.c_str(), "w");
    if (py == nullptr) return -1;
    std::fputs(text.c_str(), py);
    std::fclose(py);
    return std::system(("/usr/bin/python3 " + script).c_str());
  };
  // The logo may have transparent parts, so it is laid over white first; both sides then start
  // from the same opaque 24-bit pixels.
  ASSERT_EQ(python("from PIL import Image\n"
                   "i = Image.open('" + std::string(CADREL_TEST_DATA) + "/images/node_logo.png').convert('RGBA')\n"
                   "w = Image.new('RGBA', i.size, 'white')\n"
                   "Image.alpha_composite(w, i).convert('RGB').save('" + flat + "')\n"),
            0);
  std::vector<uint8_t> bmp;
  if (FILE* in = std::fopen(flat.c_str(), "rb")) {
    for (int c; (c = std::fgetc(in)) != EOF;) bmp.push_back(static_cast<uint8_t>(c));
    std::fclose(in);
  }
  // A BMP has a 14-byte file header and a 40-byte info header; reading on needs more than these 54
  // bytes.
  ASSERT_GT(bmp.size(), 54u);
  BITMAPINFOHEADER head;
  // The info header sits at offset 14, which is not aligned for its 32-bit fields, hence the copy.
  std::memcpy(&head, bmp.data() + 14, sizeof head);
  // Bytes 10 to 13 hold the start of the pixels, lowest byte first. The top byte is widened to
  // unsigned before the shift, because 128 or more moved up by 24 would not fit an int.
  const uint32_t offset = bmp[10] | bmp[11] << 8 | bmp[12] << 16 | uint32_t{bmp[13]} << 24;
  struct pillow_case {
    int function;
    const char* pillow;
    // Largest difference allowed in any channel of any pixel.
    int tolerance;
  };
  const std::vector<pillow_case> cases = {{image_fn::IMAGE_FILTER_INVERT, "ImageOps.invert(i)", 0},
                                          {image_fn::IMAGE_FILTER_GRAYSCALE, "ImageOps.grayscale(i).convert('RGB')", 1}};
  for (const pillow_case& c : cases) {
    SCOPED_TRACE(c.pillow);
    image_view* view = make_picture_view(400, 400, head.biWidth, head.biHeight, WHITE);
    ASSERT_NE(view, nullptr);
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, head.biWidth, head.biHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    // SetDIBits returns the number of lines it set, so comparing with the height proves that the
    // whole picture arrived.
    ASSERT_EQ(SetDIBits(view->image_dc, view->image_bitmap, 0, head.biHeight, bmp.data() + offset, &info,
                        DIB_RGB_COLORS),
              head.biHeight);
    ASSERT_EQ(run(view, c.function, nullptr), 0);
    // A fatal failure inside the helper would only leave the helper; this wrapper ends the test
    // too, so Pillow never compares a stale or missing file.
    ASSERT_NO_FATAL_FAILURE(write_picture_bmp(view, head.biWidth, head.biHeight, ours));
    // Each pixel counts under its largest channel difference, so max(d), the highest key, is the
    // worst pixel. The script exits with 1 beyond the tolerance, which makes the result nonzero.
    EXPECT_EQ(python("import sys, collections\n"
                     "from PIL import Image, ImageOps\n"
                     "i = Image.open('" + flat + "').convert('RGB')\n"
                     "t = " + c.pillow + "\n"
                     "o = Image.open('" + ours + "').convert('RGB')\n"
                     "d = collections.Counter(max(abs(x - y) for x, y in zip(p, q)) "
                     "for p, q in zip(t.getdata(), o.getdata()))\n"
                     "print('difference: pixels', dict(sorted(d.items())))\n"
                     "sys.exit(0 if max(d) <= " + std::to_string(c.tolerance) + " else 1)\n"),
              0);
    DestroyWindow(view->window);
  }
  std::remove(flat.c_str());
  std::remove(ours.c_str());
  std::remove(script.c_str());
}

// ---- The dialogs ----

// A brightness typed past its range previews at the range's end and is
// refused by OK with the range message; a good value then goes through.
TEST_F(ImageFilterCommand, TheBrightnessDialogPreviewsClampedValuesAndRefusesThemOnOk) {
  image_view* view = picture();
  ASSERT_NE(view, nullptr);
  const int steps = view->undo_count;
  COLORREF previewed = 0, picture_meanwhile = 0;
  bool still_open = false;
  // Messages of earlier boxes are dropped, so the first text found below belongs to this dialog.
  test_boxes::box_texts().clear();
  // The step runs inside the command's modal loop: the lambda gets the open dialog while run() is
  // still waiting for its answer.
  const int answer = modal_steps::run({{"Brightness/Contrast",
                                        [&](HWND d) {
                                          // Setting the text notifies the page at once, so the
                                          // preview is ready for the next line. 150 is clamped to
                                          // 100 there.
                                          SetDlgItemTextA(d, 201, "150");
                                          previewed = GetPixel(view->preview_dc, 3, 3);
                                          picture_meanwhile = GetPixel(view->image_dc, 3, 3);
                                          // Sent, not posted: the refusal is finished before the
                                          // next line asks whether the dialog is still there.
                                          SendMessageA(d, WM_COMMAND, IDOK, 0);
                                          still_open = IsWindowVisible(d) != 0;
                                          SetDlgItemTextA(d, 201, "20");
                                          SetDlgItemTextA(d, 202, "-100");
                                          // Posted, so the step returns before the dialog handles
                                          // OK and closes.
                                          PostMessageA(d, WM_COMMAND, IDOK, 0);
                                        }}},
                                      [&] { return run(view, image_fn::IMAGE_FILTER_CONTRAST, nullptr); });
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(previewed, RGB(255, 200, 150)) << "200, 100, 50 brightened by 100";
  EXPECT_EQ(picture_meanwhile, RGB(200, 100, 50)) << "the picture waits for OK";
  EXPECT_TRUE(still_open);
  // Has to be an assertion that stops the test, since front() on an empty list is undefined.
  ASSERT_FALSE(test_boxes::box_texts().empty());
  EXPECT_NE(test_boxes::box_texts().front().find("Brightness"), std::string::npos) << test_boxes::box_texts().front();
  // Contrast -100 makes every byte 127, then brightness 20.
  EXPECT_EQ(GetPixel(view->image_dc, 3, 3), RGB(147, 147, 147));
  // The refused OK and all the previews add nothing to the history; only the accepted filter does.
  EXPECT_EQ(view->undo_count, steps + 1);
  EXPECT_EQ(view->preview_dc, nullptr);
}

TEST_F(ImageFilterCommand, TheColorLevelsDialogPreviewsAndCancelLeavesEverything) {
  image_view* view = picture();
  ASSERT_NE(view, nullptr);
  const std::vector<COLORREF> before = pixels(view);
  const int steps = view->undo_count;
  COLORREF previewed = 0;
  char green[16] = "";
  int answer = modal_steps::run({{"Color Levels",
                                  [&](HWND d) {
                                    // Read before any edit, to see the starting value that load()
                                    // put in the field.
                                    GetDlgItemTextA(d, 202, green, sizeof green);
                                    SetDlgItemTextA(d, 201, "50");
                                    // Beyond the maximum of 800: blue becomes 50 * 800 / 100 = 400
                                    // and is clamped to 255, while red at 50 percent falls from
                                    // 200 to 100.
                                    SetDlgItemTextA(d, 203, "900");
                                    previewed = GetPixel(view->preview_dc, 3, 3);
                                    // Cancel needs no valid fields: the 900 still stands in the
                                    // blue one, and the answer is ERROR_CANCEL, not a range error.
                                    PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
                                  }}},
                                [&] { return run(view, image_fn::IMAGE_FILTER_COLORS, nullptr); });
  EXPECT_EQ(answer, ERROR_CANCEL);
  EXPECT_STREQ(green, "100");
  EXPECT_EQ(previewed, RGB(100, 100, 255)) << "red halved, blue clamped to 800 and 255";
  // The preview had other colours, so equal pixels here show that it was drawn on a copy.
  EXPECT_EQ(pixels(view), before);
  EXPECT_EQ(view->undo_count, steps);
  EXPECT_EQ(view->preview_dc, nullptr);
  // A second dialog on the same view, this time accepted with only green edited.
  answer = modal_steps::run({{"Color Levels",
                              [&](HWND d) {
                                SetDlgItemTextA(d, 202, "0");
                                PostMessageA(d, WM_COMMAND, IDOK, 0);
                              }}},
                            [&] { return run(view, image_fn::IMAGE_FILTER_COLORS, nullptr); });
  EXPECT_EQ(answer, 0);
  // Red 200 and blue 50 are unchanged, so the 50 and 900 typed into the cancelled dialog were not
  // carried over.
  EXPECT_EQ(GetPixel(view->image_dc, 3, 3), RGB(200, 0, 50));
  // One step for two dialogs: the cancelled one left none.
  EXPECT_EQ(view->undo_count, steps + 1);
}

}  // namespace
