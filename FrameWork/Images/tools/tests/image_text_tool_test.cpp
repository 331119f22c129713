// The Draw Text tool and its dialog, offscreen: the dialog fills itself from
// the remembered settings (faces from fontconfig, size, style, alignment),
// reads sizes in the measure units, previews its lines on the copy, and hands
// back to the tool, which draws the lines as one step or records nothing.
// Text is checked by where its box and ink fall, never by glyph shapes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Images/tools/iv_font_props.h"
#include "FrameWork/Images/view/image_functions.h"
#include "FrameWork/Images/view/tests/image_view_jig.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"

using namespace image_jig;
using namespace win;

namespace {

// Differs from both BLACK and WHITE, the text and background colours SetUp chooses, so a pixel
// scan can tell ink, text background and untouched picture apart.
constexpr COLORREF TEXT_GREEN = RGB(0, 160, 0);

// The remembered face, size and style and the two colours are static, so they outlive a view and
// would leak from one test into the next. The fixture saves them, sets known values and puts the
// old ones back.
class ImageTextTool : public ImageViewTest {
 protected:
  void SetUp() override {
    ImageViewTest::SetUp();
    saved_fore = image_view::cForeColor, saved_back = image_view::cBackColor;
    // Copies the whole array and not just up to the terminator, so TearDown can restore it byte
    // for byte.
    std::memcpy(saved_face, iv_font_props::text_face, sizeof saved_face);
    saved_size = iv_font_props::text_size, saved_style = iv_font_props::text_style;
    std::snprintf(iv_font_props::text_face, sizeof iv_font_props::text_face, "%s", "DejaVu Sans");
    // Sizes are kept in twips, twenty to the point: 240 is 12 pt. Style 0 leaves bold, italic and
    // strike out off.
    iv_font_props::text_size = 240, iv_font_props::text_style = 0;
    image_view::cForeColor = BLACK, image_view::cBackColor = WHITE;
  }
  void TearDown() override {
    image_view::cForeColor = saved_fore, image_view::cBackColor = saved_back;
    std::memcpy(iv_font_props::text_face, saved_face, sizeof saved_face);
    iv_font_props::text_size = saved_size, iv_font_props::text_style = saved_style;
    ImageViewTest::TearDown();
  }
  // A green picture with the Draw Text tool chosen.
  image_view* picture(int width = 200, int height = 80) {
    image_view* view = make_picture_view(400, 300, width, height, TEXT_GREEN);
    if (view != nullptr) view->choose_tool(TOOL_DRAW_TEXT);
    return view;
  }
  // Null once the dialog has ended, so tests that open a second dialog fetch the page again
  // instead of reusing the old pointer.
  static iv_font_props* page_of(image_view* view) {
    return view->text_dialog != nullptr ? static_cast<iv_font_props*>(view->text_dialog->pages[0]) : nullptr;
  }
  // Opens the dialog at the point and types the text.
  static iv_font_props* open_with(image_view* view, POINT at, const char* text) {
    // tool_font answers 0 on success. A refused opening, a missing dialog and a page without a
    // window all come back as null, which the tests assert on before they touch the page.
    if (view->tool_font(at) != 0) return nullptr;
    iv_font_props* page = page_of(view);
    if (page == nullptr || page->hw_page == nullptr) return nullptr;
    type_text(page, text);
    return page;
  }
  // The text typed over the field's whole text, as the user types it (a
  // multi-line field tells no change when its text is set).
  static void type_text(iv_font_props* page, const char* text) {
    // Selecting from 0 to -1 marks the whole text, so the next message replaces it. Without this
    // the new text would be inserted at the caret, and a second type_text would add to the first.
    SendDlgItemMessageA(page->hw_page, IVF_TEXT, EM_SETSEL, 0, -1);
    SendDlgItemMessageA(page->hw_page, IVF_TEXT, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
  }
  static void click(iv_font_props* page, int id) { SendDlgItemMessageA(page->hw_page, id, BM_CLICK, 0, 0); }
  // Setting the text is enough here, unlike in the multi-line field: the size test sees text_size
  // change straight after this call.
  static void type_size(iv_font_props* page, const char* size) { SetDlgItemTextA(page->hw_page, IVF_SIZE, size); }
  static bool pressed(iv_font_props* page, int id) {
    return SendDlgItemMessageA(page->hw_page, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  // The point must lie inside the bitmap. GetPixel answers CLR_INVALID outside it, and the mask
  // would turn that into 0xFFFFFF, which equals WHITE.
  static COLORREF at(HDC dc, int x, int y) { return GetPixel(dc, x, y) & 0xFFFFFF; }
  // The columns and rows holding a colour, as a box (right, bottom exclusive);
  // empty when none does.
  static RECT box_of(HDC dc, int width, int height, COLORREF colour, int first_row = 0) {
    // Starts inside out, with left and top at the far edges and right and bottom at 0, so the
    // first hit sets all four sides. A single hit at (5, 7) gives {5, 7, 6, 8}. With no hit right
    // stays 0, which is what the tests for "none" look at.
    RECT box{width, height, 0, 0};
    for (int y = first_row; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (at(dc, x, y) == colour) {
          box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
  }
  // Row by row from the top, so pixel (x, y) is at y * width + x and two snapshots of the same
  // size compare directly.
  static std::vector<COLORREF> pixels(HDC dc, int width, int height) {
    std::vector<COLORREF> out;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) out.push_back(at(dc, x, y));
    return out;
  }
  // The text's extent in the page's font.
  static SIZE extent_of(iv_font_props* page, const char* text) {
    HDC dc = CreateCompatibleDC(nullptr);
    // Measures in the font the page holds now, so call it after the clicks that change the style
    // or size. The old font goes back before the DC is deleted, which leaves the page's font
    // selected nowhere.
    HGDIOBJ old = SelectObject(dc, page->font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size;
  }
  // The frame's posted command, taken off its queue.
  bool frame_got_draw_text() {
    MSG msg;
    bool got = false;
    // Empties the frame's queue of WM_COMMAND messages instead of stopping at the first match, so
    // a later call cannot report a command left from an earlier dialog.
    while (PeekMessageA(&msg, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE))
      got |= LOWORD(msg.wParam) == image_fn::IMAGE_DRAW_TEXT;
    return got;
  }

  COLORREF saved_fore = 0, saved_back = 0;
  char saved_face[iv_font_props::FACE_SIZE] = {};
  int saved_size = 0;
  uint32_t saved_style = 0;
};

TEST_F(ImageTextTool, TheDialogListsTheInstalledFacesAndShowsTheRememberedSettings) {
  image_view* view = picture();
  ASSERT_NE(view, nullptr);
  iv_font_props::text_style = TEXT_ALIGN_CENTRE | TEXT_BOLD | TEXT_STRIKE_OUT;
  // 300 twips are 15 pt, and at 96 pixels to the inch 300 * 96 / 1440 = 20 pixels. The field text
  // and the font height below are both checked against this one value.
  iv_font_props::text_size = 300;
  ASSERT_EQ(view->tool_font(POINT{100, 20}), 0);
  iv_font_props* page = page_of(view);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->hw_page, nullptr);
  for (const char* face : {"DejaVu Sans", "DejaVu Sans Mono", "Liberation Sans", "Liberation Serif"})
    EXPECT_GE(page->cb_find_string(IVF_FACE, face), 0) << face;
  char text[64] = "";
  GetDlgItemTextA(page->hw_page, IVF_FACE, text, sizeof text);
  EXPECT_STREQ(text, "DejaVu Sans");
  GetDlgItemTextA(page->hw_page, IVF_SIZE, text, sizeof text);
  EXPECT_STREQ(text, "15 pt");
  EXPECT_TRUE(pressed(page, IVF_ALIGN_CENTRE));
  EXPECT_FALSE(pressed(page, IVF_ALIGN_LEFT));
  EXPECT_TRUE(pressed(page, IVF_BOLD));
  EXPECT_TRUE(pressed(page, IVF_STRIKE_OUT));
  EXPECT_FALSE(pressed(page, IVF_ITALIC));
  LOGFONTA made{};
  // GetObjectA returns the number of bytes it stored, so equality shows that the whole LOGFONTA
  // was filled before its fields are read.
  ASSERT_EQ(GetObjectA(page->font, sizeof made, &made), static_cast<int>(sizeof made));
  // A negative lfHeight asks for the character height without internal leading, which is how point
  // sizes are expressed.
  EXPECT_EQ(made.lfHeight, -20);
  EXPECT_EQ(made.lfWeight, FW_BOLD);
  EXPECT_EQ(made.lfStrikeOut, 1);
  EXPECT_STREQ(made.lfFaceName, "DejaVu Sans");
  // The preview copy exists as soon as the dialog is open, before any text is typed.
  EXPECT_NE(view->preview_dc, nullptr);
  EXPECT_EQ(view->transaction_id, 1) << "opening records nothing";
}

TEST_F(ImageTextTool, NothingRememberedShowsArialAtEightPoints) {
  // Undoes the face and size SetUp chose; an empty face and size 0 stand for nothing remembered.
  iv_font_props::text_face[0] = 0;
  iv_font_props::text_size = 0;
  image_view* view = picture();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->tool_font(POINT{10, 10}), 0);
  iv_font_props* page = page_of(view);
  ASSERT_NE(page, nullptr);
  char text[64] = "";
  GetDlgItemTextA(page->hw_page, IVF_SIZE, text, sizeof text);
  EXPECT_STREQ(text, "8 pt");
  // The fallback is written back to the remembered size: 8 pt * 20 = 160 twips.
  EXPECT_EQ(iv_font_props::text_size, 160);
  // Arial need not be installed, so the face is compared only when the list holds it. The size
  // checks above do not depend on it.
  const bool arial_listed = page->cb_find_string(IVF_FACE, "Arial") >= 0;
  GetDlgItemTextA(page->hw_page, IVF_FACE, text, sizeof text);
  if (arial_listed) EXPECT_STREQ(text, "Arial");
}

TEST_F(ImageTextTool, SizesAreReadAsMeasuresAndOthersKeepThePreviousSize) {
  struct row {
    const char* typed;
    int twips;  // the size after typing, from 200 twips
    int height;
  };
  // A bare number counts as points. 16px is 16 * 1440 / 96 = 240 twips and 1pc is 12 pt, also 240.
  // Heights lose their fraction: 568 twips make 37.87 pixels and expect -37, and 200 make 13.33
  // and expect -13. Relative units, words, an empty field, zero, negative and oversized numbers
  // leave the 200 in place.
  const row rows[] = {
      {"12", 240, -16},    {"12pt", 240, -16}, {"12 pt", 240, -16}, {"1in", 1440, -96}, {"16px", 240, -16},
      {"1pc", 240, -16},   {"10mm", 568, -37}, {"50%", 200, -13},   {"2em", 200, -13},  {"large", 200, -13},
      {"", 200, -13},      {"0", 200, -13},    {"-12", 200, -13},   {"99999", 200, -13},
  };
  image_view* view = picture();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->tool_font(POINT{10, 10}), 0);
  iv_font_props* page = page_of(view);
  ASSERT_NE(page, nullptr);
  for (const row& r : rows) {
    SCOPED_TRACE(r.typed);
    // Puts the size back to 200 twips before each row, so a refused entry has a known size to keep
    // and no row depends on the one before. The assertion also shows that the field accepts a good
    // size after a refused one.
    type_size(page, "10 pt");
    ASSERT_EQ(iv_font_props::text_size, 200);
    type_size(page, r.typed);
    EXPECT_EQ(iv_font_props::text_size, r.twips);
    LOGFONTA made{};
    GetObjectA(page->font, sizeof made, &made);
    EXPECT_EQ(made.lfHeight, r.height);
  }
}

TEST_F(ImageTextTool, CentredTextReopensCentredAndIsDrawnAroundThePoint) {
  image_view* view = picture();
  ASSERT_NE(view, nullptr);
  iv_font_props* page = open_with(view, POINT{100, 20}, "Wide text");
  ASSERT_NE(page, nullptr);
  click(page, IVF_ALIGN_CENTRE);
  EXPECT_EQ(iv_font_props::text_style & TEXT_ALIGN_MASK, TEXT_ALIGN_CENTRE);
  // Measured while the dialog is still open, because the page and its font are not used again
  // after the tool has finished.
  const SIZE first = extent_of(page, "Wide text");
  // OK only posts a command to the frame; the dialog is taken down and the text drawn when that
  // command runs. No message loop runs here, so the test takes the message off the queue and calls
  // the tool itself.
  SendMessageA(page->hw_page, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(frame_got_draw_text());
  view->image_tool_draw_text();  // the frame runs the posted command
  EXPECT_EQ(view->text_dialog, nullptr);
  EXPECT_EQ(view->preview_dc, nullptr);
  // The opaque box in the background colour, centred on x = 100.
  const RECT box = box_of(view->image_dc, 200, 80, WHITE);
  // The box starts one pixel left of the text and the half width is an integer division. For a
  // width of 61 the left is 100 - 30 - 1 = 69 and the right, exclusive, 69 + 61 + 1 = 131.
  EXPECT_EQ(box.left, 100 - first.cx / 2 - 1);
  EXPECT_EQ(box.right, box.left + first.cx + 1);
  EXPECT_EQ(box.top, 19);
  // Reopened, the dialog shows the centre button pressed and previews centred.
  page = open_with(view, POINT{100, 50}, "Wide text");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(pressed(page, IVF_ALIGN_CENTRE));
  EXPECT_FALSE(pressed(page, IVF_ALIGN_LEFT));
  const SIZE extent = extent_of(page, "Wide text");
  // The preview is a copy of the picture, which already holds the first text's white box from row
  // 19 down. Scanning from row 45 leaves that box out.
  const RECT shown = box_of(view->preview_dc, 200, 80, WHITE, 45);
  EXPECT_EQ(shown.left, 100 - extent.cx / 2 - 1);
  EXPECT_EQ(shown.right, shown.left + extent.cx + 1);
  EXPECT_EQ(shown.top, 49);
  EXPECT_EQ(shown.bottom, 50 + extent.cy);
  SendMessageA(page->hw_page, WM_COMMAND, IDCANCEL, 0);
  // Ends the cancelled dialog the way the frame would, before the fixture is torn down.
  view->image_tool_draw_text();
}

TEST_F(ImageTextTool, EachAlignmentClipsItsLineToItsOwnBox) {
  struct row {
    int button;
    const char* name;
  };
  for (const row& r : {row{IVF_ALIGN_LEFT, "left"}, row{IVF_ALIGN_CENTRE, "centre"}, row{IVF_ALIGN_RIGHT, "right"}}) {
    SCOPED_TRACE(r.name);
    // A fresh picture for each alignment, so white pixels from one round cannot widen the box
    // measured in the next.
    image_view* view = picture();
    ASSERT_NE(view, nullptr);
    iv_font_props* page = open_with(view, POINT{100, 30}, "Hxy");
    ASSERT_NE(page, nullptr);
    click(page, r.button);
    const SIZE e = extent_of(page, "Hxy");
    // With a text width of 31 the boxes run from 99 to 132 for left, 84 to 116 for centre and 68
    // to 101 for right. Left and right alignment are two pixels wider than the text, centre only
    // one.
    const LONG left = r.button == IVF_ALIGN_LEFT ? 99 : r.button == IVF_ALIGN_CENTRE ? 100 - e.cx / 2 - 1 : 100 - e.cx - 1;
    const LONG right = r.button == IVF_ALIGN_LEFT ? 100 + e.cx + 1 : r.button == IVF_ALIGN_CENTRE ? left + e.cx + 1 : 101;
    const RECT shown = box_of(view->preview_dc, 200, 80, WHITE);
    EXPECT_EQ(shown.left, left);
    EXPECT_EQ(shown.right, right);
    EXPECT_EQ(shown.top, 29);
    EXPECT_EQ(shown.bottom, 30 + e.cy);
    // The ink stays inside the box.
    const RECT ink = box_of(view->preview_dc, 200, 80, BLACK);
    EXPECT_GE(ink.left, shown.left);
    EXPECT_LE(ink.right, shown.right);
    // Needed because an empty ink box, left 200 and right 0, would pass both checks above.
    EXPECT_LT(ink.left, ink.right) << "something is drawn";
    SendMessageA(page->hw_page, WM_COMMAND, IDCANCEL, 0);
    view->image_tool_draw_text();
  }
}

TEST_F(ImageTextTool, AnEmptyLineAddsNoHeightAndTabsBecomeSpaces) {
  image_view* view = picture();
  ASSERT_NE(view, nullptr);
  iv_font_props* page = open_with(view, POINT{10, 5}, "A\r\nB");
  ASSERT_NE(page, nullptr);
  // The reference picture: the texts in the loop must give exactly these pixels.
  const std::vector<COLORREF> two_lines = pixels(view->preview_dc, 200, 80);
  const RECT ink = box_of(view->preview_dc, 200, 80, BLACK);
  // Ink taller than one line proves that B really went below A. Otherwise a preview that drew only
  // one line could match itself in the loop and prove nothing.
  ASSERT_GT(ink.bottom - ink.top, extent_of(page, "A").cy) << "two lines drawn";
  // Covers one and two empty lines, bare carriage returns as line ends, and a trailing line end,
  // which must add nothing either.
  for (const char* text : {"A\r\n\r\nB", "A\r\rB", "A\r\n\r\n\r\nB\r\n"}) {
    type_text(page, text);
    EXPECT_EQ(pixels(view->preview_dc, 200, 80), two_lines) << "B right under A";
  }
  type_text(page, "A\tB");
  // The tab is replaced in the page's stored text, not just while drawing.
  EXPECT_STREQ(page->text, "A B");
  const std::vector<COLORREF> tabbed = pixels(view->preview_dc, 200, 80);
  type_text(page, "A B");
  EXPECT_EQ(pixels(view->preview_dc, 200, 80), tabbed);
  SendMessageA(page->hw_page, WM_COMMAND, IDCANCEL, 0);
  view->image_tool_draw_text();
}

TEST_F(ImageTextTool, TransparentTextPaintsNoBackground) {
  image_view* view = picture();
  ASSERT_NE(view, nullptr);
  // Set before the dialog opens, so the first preview is already drawn without a background.
  view->transparent = 1;
  iv_font_props* page = open_with(view, POINT{20, 20}, "Transparent");
  ASSERT_NE(page, nullptr);
  // box_of leaves right at 0 when the colour is nowhere. The preview and the final picture are
  // both checked, and the black ink check beside each shows that text was drawn at all.
  EXPECT_EQ(box_of(view->preview_dc, 200, 80, WHITE).right, 0) << "no background in the preview";
  EXPECT_GT(box_of(view->preview_dc, 200, 80, BLACK).right, 0);
  SendMessageA(page->hw_page, WM_COMMAND, IDOK, 0);
  view->image_tool_draw_text();
  EXPECT_EQ(box_of(view->image_dc, 200, 80, WHITE).right, 0) << "none in the picture";
  EXPECT_GT(box_of(view->image_dc, 200, 80, BLACK).right, 0);
}

TEST_F(ImageTextTool, WithASelectionEveryLineFillsItAndTheTextIsClippedToIt) {
  image_view* view = picture();
  ASSERT_NE(view, nullptr);
  // Read with the expectations below, the numbers are top 10, left 30, right 90 and bottom 40; top
  // comes before left.
  view->selection = ie_select_s{SEL_AREA, 10, 30, 90, 40};
  // The point lies above and to the left of the selection, so drawing that ignored the clip would
  // show outside it.
  iv_font_props* page = open_with(view, POINT{20, 5}, "Clipped text\r\nline two");
  ASSERT_NE(page, nullptr);
  SendMessageA(page->hw_page, WM_COMMAND, IDOK, 0);
  view->image_tool_draw_text();
  const RECT filled = box_of(view->image_dc, 200, 80, WHITE);
  const RECT ink = box_of(view->image_dc, 200, 80, BLACK);
  EXPECT_EQ(filled.left, 30);
  EXPECT_EQ(filled.top, 10);
  EXPECT_EQ(filled.right, 90);
  EXPECT_EQ(filled.bottom, 40);
  EXPECT_GE(ink.left, 30);
  EXPECT_LE(ink.right, 90);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.bottom, 40);
  // Columns 29 and 90 are the first ones outside, since the selection covers 30 to 89.
  EXPECT_EQ(at(view->image_dc, 29, 20), TEXT_GREEN);
  EXPECT_EQ(at(view->image_dc, 90, 20), TEXT_GREEN);
}

TEST_F(ImageTextTool, OkDrawsOneUndoStepThatTheRecordingReplays) {
  image_view* view = picture();
  ASSERT_NE(view, nullptr);
  const std::vector<COLORREF> before = pixels(view->image_dc, 200, 80);
  iv_font_props* page = open_with(view, POINT{10, 10}, "Kept\r\nby undo");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(pixels(view->image_dc, 200, 80), before) << "the preview is a copy";
  SendMessageA(page->hw_page, WM_COMMAND, IDOK, 0);
  view->image_tool_draw_text();
  const std::vector<COLORREF> drawn = pixels(view->image_dc, 200, 80);
  ASSERT_NE(drawn, before);
  // The count is 1 on a fresh picture, as the cancel test shows, so both lines together added a
  // single step.
  EXPECT_EQ(view->undo_count, 2);
  // A later step undone replays the text from the recording.
  HBRUSH brush = CreateSolidBrush(BLUE);
  // Lies in the bottom right corner, well away from the text that starts at (10, 10).
  const RECT corner{190, 70, 200, 80};
  view->undo_start_transaction();
  // A step has to be drawn on the picture and on the recording alike, since undo rebuilds the
  // picture from what was recorded.
  for (HDC dc : {view->image_dc, view->undo_meta}) FillRect(dc, &corner, brush);
  view->undo_finish_transaction(1);
  DeleteObject(brush);
  ASSERT_EQ(view->edit_undo(), 0);
  const std::vector<COLORREF> replayed = pixels(view->image_dc, 200, 80);
  // Counted so that a failure prints one number instead of two vectors of 16000 pixels.
  int differing = 0;
  for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != replayed[i];
  EXPECT_EQ(differing, 0);
  ASSERT_EQ(view->edit_undo(), 0);
  EXPECT_EQ(pixels(view->image_dc, 200, 80), before);
}

TEST_F(ImageTextTool, CancelRecordsNothingButKeepsTheChosenSettings) {
  image_view* view = picture();
  ASSERT_NE(view, nullptr);
  const std::vector<COLORREF> before = pixels(view->image_dc, 200, 80);
  iv_font_props* page = open_with(view, POINT{10, 10}, "Dropped");
  ASSERT_NE(page, nullptr);
  const int face = page->cb_find_string(IVF_FACE, "Liberation Serif");
  ASSERT_GE(face, 0);
  // CB_SETCURSEL sends no notification to the parent, so the page would not learn of the new face
  // without the CBN_SELCHANGE sent next.
  SendDlgItemMessageA(page->hw_page, IVF_FACE, CB_SETCURSEL, static_cast<WPARAM>(face), 0);
  SendMessageA(page->hw_page, WM_COMMAND, MAKEWPARAM(IVF_FACE, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(page->hw_page, IVF_FACE)));
  click(page, IVF_ITALIC);
  click(page, IVF_ALIGN_RIGHT);
  type_size(page, "20");
  SendMessageA(page->hw_page, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(frame_got_draw_text());
  // Cancel itself empties the text, before the tool runs. The face, size and style are left as
  // chosen.
  EXPECT_EQ(page->text[0], 0);
  view->image_tool_draw_text();
  EXPECT_EQ(view->text_dialog, nullptr);
  EXPECT_EQ(view->preview_dc, nullptr);
  EXPECT_EQ(pixels(view->image_dc, 200, 80), before);
  EXPECT_EQ(view->undo_count, 1);
  EXPECT_EQ(view->transaction_id, 1);
  EXPECT_STREQ(iv_font_props::text_face, "Liberation Serif");
  EXPECT_EQ(iv_font_props::text_size, 400);
  // Compared whole, without the alignment mask, so a leftover bit from the earlier alignment would
  // show.
  EXPECT_EQ(iv_font_props::text_style, TEXT_ITALIC | TEXT_ALIGN_RIGHT);
  // The next dialog starts from them.
  page = open_with(view, POINT{10, 10}, "");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(pressed(page, IVF_ITALIC));
  EXPECT_TRUE(pressed(page, IVF_ALIGN_RIGHT));
  char text[64] = "";
  GetDlgItemTextA(page->hw_page, IVF_FACE, text, sizeof text);
  EXPECT_STREQ(text, "Liberation Serif");
}

TEST_F(ImageTextTool, ClicksOpenTheDialogThenMoveItsTextAndAnotherToolEndsIt) {
  image_view* view = picture(100, 60);
  ASSERT_NE(view, nullptr);
  // Clicks are given in window coordinates, so the picture's corner is added to land 10 pixels
  // inside it.
  POINT inside{view->image_rect.left + 10, view->image_rect.top + 10};
  view->click_single(&inside, 0);
  iv_font_props* page = page_of(view);
  ASSERT_NE(page, nullptr);
  // A copy, because the second click changes the page's own point.
  POINT first = page->text_point;
  type_text(page, "Moved");
  POINT second{view->image_rect.left + 30, view->image_rect.top + 20};
  view->click_single(&second, 0);
  EXPECT_EQ(page_of(view), page) << "the same dialog";
  EXPECT_GT(page->text_point.x, first.x);
  EXPECT_GT(page->text_point.y, first.y);
  // Kept in a local because the page is not read again after the tool change, while the final
  // check still needs the row.
  const LONG moved_y = page->text_point.y;
  EXPECT_EQ(box_of(view->preview_dc, 100, 60, WHITE).top, moved_y - 1);
  // Choosing another tool ends the text as OK would.
  view->choose_tool(TOOL_PENCIL);
  EXPECT_EQ(view->text_dialog, nullptr);
  EXPECT_EQ(view->undo_count, 2);
  EXPECT_EQ(box_of(view->image_dc, 100, 60, WHITE).top, moved_y - 1);
}

}  // namespace
