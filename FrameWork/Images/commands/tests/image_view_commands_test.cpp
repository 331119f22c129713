// The image view's commands: availability and check marks, tool choice with
// its cursors, remembered options and ribbon lists, the option and colour
// commands, the resize front ends' parameters, the ribbon set-up and the
// quick keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/cpicker_control.h"
#include "FrameWork/Dialog/controls/ribbon_controls.h"
#include "FrameWork/Frame/frame/quick_keys.h"
#include "FrameWork/Images/view/image_functions.h"
#include "FrameWork/Images/view/tests/image_view_jig.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/string_table.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/combo_ex.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"

using namespace image_jig;
using namespace win;

namespace {

// Drives the view's commands against controls and a frame supplied by the test jig, then checks
// the view's fields, the picture or the messages the frame received. Controls must be registered
// before the view is made, since the view takes them up at creation. Remembered tool options,
// colours and picture indices are static in `image_view` and pass from one test to the next. The
// fixture therefore restores the options, the colour test restores its colours, and checks on
// lists that depend on the picture indices accept either starting state.
class ImageViewCommands : public ImageViewTest {
 protected:
  void SetUp() override {
    ImageViewTest::SetUp();
    // The positions matter: `TearDown` reads the values back by index in the order line, shape,
    // eraser, brush, pencil, text.
    kept = {image_view::prev_line,  image_view::prev_shape, image_view::prev_eraser,
            image_view::prev_brush, image_view::prev_pencil, image_view::prev_text};
  }
  void TearDown() override {
    image_view::prev_line = kept[0], image_view::prev_shape = kept[1], image_view::prev_eraser = kept[2];
    image_view::prev_brush = kept[3], image_view::prev_pencil = kept[4], image_view::prev_text = kept[5];
    ImageViewTest::TearDown();
  }
  // A picture list handed out by the stand-in frame for its function.
  HWND list_for(int function) {
    HWND list = make_control("rc_bitmapcombo");
    // The view finds its controls through this map, keyed by function id, so call this before
    // making the view.
    image_jig::ribbon_controls()[function] = list;
    return list;
  }
  // Reads the rows from the combo box inside the control, in display order, so a test sees what a
  // user would see and not what the view believes it added.
  static std::vector<std::string> captions(HWND list) {
    rc_bitmap_combo_s* record = ::ribbon_controls::bitmap_combo_record(list);
    std::vector<std::string> texts;
    const int count = static_cast<int>(SendMessageA(record->combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      COMBOBOXEXITEMA item{};
      char text[260] = "";
      // Asks for the text alone; the buffer and its size have to be supplied for the control to
      // copy it out.
      item.mask = CBEIF_TEXT;
      item.iItem = i;
      item.pszText = text;
      item.cchTextMax = sizeof text;
      SendMessageA(record->combo, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
      texts.push_back(text);
    }
    return texts;
  }
  static void pick(HWND list, const char* caption) {
    rc_bitmap_item_s item{};
    item.operation = bitmap_combo_control::SELECT;
    std::snprintf(item.text, sizeof item.text, "%s", caption);
    SendMessageA(list, WM_TOOL_CONTROL_SET, reinterpret_cast<WPARAM>(&item), 0);
  }
  std::vector<int> kept;
};

// The answers of one tool, for the tool options and the tool commands.
TEST_F(ImageViewCommands, AvailabilityFollowsTheToolAndTheSelection) {
  image_view* view = make_picture_view(200, 200, 60, 40);
  ASSERT_NE(view, nullptr);
  struct tool_case {
    int tool;
    uint32_t flags;
    // The expected answers: 0 unavailable, 1 available, 17 pressed.
    int antialias, shape, shape_draw, size, style;
  };
  // The last two rows carry the antialiasing flag with tools that do not offer the option, so the
  // tool has to outweigh the flag. The two paintbrush rows differ only in that flag and expect 17
  // against 1.
  const tool_case cases[] = {
      {TOOL_PENCIL, 0, 0, 0, 0, 1, 0},
      {TOOL_PAINTBRUSH, TF_ANTI_ALIAS, 17, 1, 0, 1, 0},
      {TOOL_PAINTBRUSH, 0, 1, 1, 0, 1, 0},
      {TOOL_DRAW_SHAPE, 0, 1, 1, 1, 1, 0},
      {TOOL_DRAW_LINE, TF_ANTI_ALIAS, 17, 0, 0, 1, 1},
      {TOOL_DRAW_TEXT, 0, 1, 0, 0, 0, 0},
      {TOOL_SELECT, TF_ANTI_ALIAS, 0, 0, 0, 0, 0},
      {TOOL_COLOR_FILL, TF_ANTI_ALIAS, 0, 0, 0, 0, 0},
  };
  for (const tool_case& c : cases) {
    SCOPED_TRACE(c.tool);
    // Tool and flags are written directly, which bypasses `choose_tool` and its remembered options
    // and keeps each row exactly as listed.
    view->current_tool = c.tool;
    view->tool_flags = c.flags;
    EXPECT_EQ(view->is_function_available(image_fn::IMAGE_TOOL_ANTIALIASING), c.antialias);
    EXPECT_EQ(view->is_function_available(image_fn::IMAGE_TOOL_SHAPE), c.shape);
    EXPECT_EQ(view->is_function_available(image_fn::IMAGE_TOOL_SHAPE_DRAW), c.shape_draw);
    EXPECT_EQ(view->is_function_available(image_fn::IMAGE_TOOL_SIZE), c.size);
    EXPECT_EQ(view->is_function_available(image_fn::IMAGE_TOOL_STYLE), c.style);
    // Exactly one tool command may show as pressed, the one of the row's own tool.
    for (int tool = 0; tool < TOOL_COUNT; ++tool)
      EXPECT_EQ(view->is_function_available(image_view::tool_function_id(tool)), tool == c.tool ? 17 : 1);
  }
  // The selection and the history.
  view->current_tool = TOOL_SELECT;
  // Nothing is selected yet, so the four commands that need a selection are unavailable.
  for (int function : {image_fn::EDIT_CLEAR, image_fn::EDIT_COPY, image_fn::EDIT_CUT, image_fn::IMAGE_CROP}) EXPECT_EQ(view->is_function_available(function), 0);
  EXPECT_EQ(view->is_function_available(image_fn::EDIT_UNDO), 0) << "nothing beyond the base transaction";
  EXPECT_EQ(view->is_function_available(image_fn::FILE_SAVE), 0);
  EXPECT_EQ(view->is_function_available(image_fn::FILE_COPY_PATH), 0) << "a new picture has no name";
  view->edit_select_all(0);
  for (int function : {image_fn::EDIT_CLEAR, image_fn::EDIT_COPY, image_fn::EDIT_CUT, image_fn::IMAGE_CROP}) EXPECT_EQ(view->is_function_available(function), 1);
  // Selecting everything was itself recorded as a transaction, so undo now has a step to take
  // back.
  EXPECT_EQ(view->is_function_available(image_fn::EDIT_UNDO), 1);
  // From here `float_dc` is set while the selection still exists, which separates crop's two
  // conditions.
  view->lift_pixels();
  EXPECT_EQ(view->is_function_available(image_fn::IMAGE_CROP), 0) << "not while pixels float";
  EXPECT_EQ(view->is_function_available(image_fn::IMAGE_TOOL_TRANS), 1);
  view->transparent = 1;
  // Transparency shows as pressed with the select tool current, so this answer does not depend on
  // the tool.
  EXPECT_EQ(view->is_function_available(image_fn::IMAGE_TOOL_TRANS), 17);
  for (int function : {image_fn::EDIT_SELECT_ALL, image_fn::EDIT_PASTE_SPECIAL, image_fn::FILE_PRINT, image_fn::FILE_SAVE_AS, image_fn::IMAGE_ROTATE, image_fn::IMAGE_FILTER_USER,
                       image_fn::VIEW_ZOOM_IN, image_fn::VIEW_ZOOM_OUT})
    EXPECT_EQ(view->is_function_available(function), 1) << function;
  EXPECT_EQ(view->is_function_available(image_fn::FILE_SAVE_VERSION), 0) << "listed, but not answered";
  // Paste wants a DIB on the clipboard.
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Removes whatever the clipboard held before the test, which may have included a DIB.
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(view->is_function_available(image_fn::EDIT_PASTE), 0);
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Clipboard data must be movable memory, and the system owns the block once `SetClipboardData`
  // succeeds, so it is not freed here. Its contents do not matter, because availability asks for
  // the format alone.
  HANDLE block = GlobalAlloc(GMEM_MOVEABLE, 64);
  SetClipboardData(CF_DIB, block);
  CloseClipboard();
  EXPECT_EQ(view->is_function_available(image_fn::EDIT_PASTE), 1);
  // An id outside the switch falls through to 0.
  EXPECT_EQ(view->is_function_available(11999), 0);
}

// Each tool command: its cursor, its options, and the lists it fills.
TEST_F(ImageViewCommands, ChoosingAToolSetsItsCursorAndRememberedOptions) {
  image_view* view = make_picture_view(200, 200, 60, 40);
  ASSERT_NE(view, nullptr);
  // The settings a process starts with (earlier views of this process may
  // have changed them), but a round rectangle for the shape tool.
  image_view::prev_line = 0x000A0000, image_view::prev_shape = 0x001A0200, image_view::prev_eraser = 0x00020102;
  image_view::prev_brush = 0x00020002, image_view::prev_pencil = 0x00080100, image_view::prev_text = 0x00020000;
  const struct {
    // All tool commands share this signature, so one loop can call them through a member pointer.
    int (image_view::*command)();
    int tool;
    const char* cursor;  // null: one of the view's own
    uint32_t flags;
  } cases[] = {
      {&image_view::image_tool_select, TOOL_SELECT, "SELECT_CUR", 0},
      {&image_view::image_tool_color_fill, TOOL_COLOR_FILL, "FILL_CUR", TF_ANTI_ALIAS},
      {&image_view::image_tool_draw_line, TOOL_DRAW_LINE, "LINE_CUR", 0x000A0000},
      {&image_view::image_tool_draw_shape, TOOL_DRAW_SHAPE, "SHAPERND_CUR", 0x001A0200},
      {&image_view::image_tool_eraser, TOOL_ERASER, "ERASER_CUR", 0x00020102},
      {&image_view::image_tool_paintbrush, TOOL_PAINTBRUSH, "BRUSH_CUR", 0x00020002},
      {&image_view::image_tool_pencil, TOOL_PENCIL, "PENCIL_CUR", 0x00080100},
      {&image_view::image_tool_zoom, TOOL_ZOOM, "ZOOMIN_CUR", 0},
      {&image_view::image_tool_draw_text, TOOL_DRAW_TEXT, "TEXT_CUR", 0x00020000},
      {&image_view::image_tool_eyedropper, TOOL_DROPPER, nullptr, 0},
      {&image_view::image_tool_move_picture, TOOL_MOVE_PIXELS, nullptr, 0},
      {&image_view::image_tool_move_selection, TOOL_MOVE_SELECTION, nullptr, 0},
  };
  // One view runs through all rows in turn, so flags of an earlier tool that leaked into the next
  // would show up. Zoom, for instance, follows the pencil's 0x00080100 and must end at 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    EXPECT_EQ((view->*c.command)(), 0);
    EXPECT_EQ(view->current_tool, c.tool);
    EXPECT_EQ(view->tool_flags, c.flags);
    // Comparing handles works because loading a cursor again by the same name gives the same
    // handle.
    if (c.cursor != nullptr) EXPECT_EQ(view->tool_cursor, images::load_cursor(c.cursor));
  }
  // The last row chose the move-selection tool, whose cursor is held by the view.
  EXPECT_EQ(view->tool_cursor, view->move_selection_cursor);
  // A changed option goes with the tool and comes back with it.
  view->image_tool_pencil();
  // Changes the flags without an option command, so nothing has stored them yet; the value found
  // in `prev_pencil` below must have been saved when the pencil was left.
  view->tool_flags = 0x00080103;
  view->image_tool_select();
  EXPECT_EQ(image_view::prev_pencil, 0x00080103);
  view->image_tool_pencil();
  // 0x00080103 instead of the starting 0x00080100 shows that the slot was read back.
  EXPECT_EQ(view->tool_flags, 0x00080103u);
}

// The shape list holds what the tool offers; the other lists are filled
// once per process and keep their pictures' indices.
TEST_F(ImageViewCommands, TheShapeListDiffersBetweenEraserAndShapeTool) {
  HWND shape = list_for(image_fn::IMAGE_TOOL_SHAPE);
  HWND mode = list_for(image_fn::IMAGE_TOOL_SHAPE_DRAW);
  HWND style = list_for(image_fn::IMAGE_TOOL_STYLE);
  HWND antialias = list_for(image_fn::IMAGE_TOOL_ANTIALIASING);
  image_view* view = make_picture_view(200, 200, 60, 40);
  ASSERT_NE(view, nullptr);
  // Confirms that the view took up the registered control; otherwise the caption checks would
  // watch a list nobody fills.
  ASSERT_EQ(view->shape_ctrl, shape);
  // Another test may have filled the lists of its own controls first: the
  // pictures are then given by their indices.
  view->image_tool_draw_shape();
  EXPECT_EQ(captions(shape), (std::vector<std::string>{"Rectangle", "Ellipse", "Round Rectangle"}));
  view->image_tool_eraser();
  // The rows of the shape tool must be gone, not merely followed by the eraser's.
  EXPECT_EQ(captions(shape), (std::vector<std::string>{"Rectangle", "Circle"}));
  view->image_tool_draw_shape();
  // The pictures come from the cache by now, yet all three rows have to return.
  EXPECT_EQ(captions(shape), (std::vector<std::string>{"Rectangle", "Ellipse", "Round Rectangle"}));
  EXPECT_NE(image_view::ixShapeRect, -1);
  // Two different pictures must not end up under one index.
  EXPECT_NE(image_view::ixShapeRndRect, image_view::ixShapeRect);
  view->image_tool_draw_line();
  // The second choice is deliberate: it must not add the four styles again.
  view->image_tool_draw_line();
  // Lists that keep their entries get them only while uncached.
  const size_t style_count = captions(style).size();
  // Four if this test is the first to give the pictures out, none if an earlier one did. Any other
  // count would mean that the entries were split or doubled.
  EXPECT_TRUE(style_count == 0 || style_count == 4) << style_count;
  EXPECT_LE(captions(mode).size(), 3u);
  EXPECT_LE(captions(antialias).size(), 2u);
  // The indices must be set in both situations, whichever test filled them.
  EXPECT_NE(image_view::ixSolid, -1);
  EXPECT_NE(image_view::ixAAOn, -1);
  EXPECT_NE(image_view::ixFillFillOutline, -1);
}

// The option commands read their lists into the tool's bits.
TEST_F(ImageViewCommands, OptionsReadTheirListsIntoTheToolBits) {
  HWND shape = list_for(image_fn::IMAGE_TOOL_SHAPE);
  HWND mode = list_for(image_fn::IMAGE_TOOL_SHAPE_DRAW);
  HWND style = list_for(image_fn::IMAGE_TOOL_STYLE);
  HWND antialias = list_for(image_fn::IMAGE_TOOL_ANTIALIASING);
  HWND transparency = list_for(image_fn::IMAGE_TOOL_TRANS);
  image_view* view = make_picture_view(200, 200, 60, 40);
  ASSERT_NE(view, nullptr);
  // The shape list is refilled on every choice, so it has its real entries here; the other lists
  // may be empty.
  view->image_tool_draw_shape();
  // Lists filled by an earlier view of the process show no entries here;
  // give them their own so that there is something to choose.
  auto ensure = [](HWND list, const char* caption, uint64_t value) {
    // Adds a row with no bitmap and index 0, so it neither loads a picture nor touches the view's
    // cached indices. The captions ending in "test" cannot be confused with the real entries when
    // `pick` searches for them.
    rc_bitmap_item_s item{};
    item.operation = bitmap_combo_control::ADD;
    item.index = 0;
    std::snprintf(item.text, sizeof item.text, "%s", caption);
    item.data = value;
    SendMessageA(list, WM_TOOL_CONTROL_SET, reinterpret_cast<WPARAM>(&item), 0);
  };
  ensure(mode, "Fill test", TF_DRAW_FILL);
  ensure(style, "Dashes test", TF_STYLE_DASHES);
  ensure(antialias, "Off test", 0);
  pick(shape, "Ellipse");
  EXPECT_EQ(view->image_tool_set_shape(), 0);
  EXPECT_EQ(view->tool_flags & TF_SHAPE, TF_SHAPE_ELLIPSE);
  // With the shape tool current, a new shape changes the cursor at once, without choosing the tool
  // again.
  EXPECT_EQ(view->tool_cursor, images::load_cursor("SHAPEELL_CUR"));
  pick(mode, "Fill test");
  EXPECT_EQ(view->image_tool_set_shape_draw(), 0);
  EXPECT_EQ(view->tool_flags & TF_DRAW_MODE, TF_DRAW_FILL);
  pick(antialias, "Off test");
  EXPECT_EQ(view->image_tool_set_antialiasing(), 0);
  EXPECT_EQ(view->tool_flags & TF_ANTI_ALIAS, 0u);
  // Shape, drawing mode and antialiasing were set by separate commands; the slot has to hold all
  // three results together.
  EXPECT_EQ(static_cast<uint32_t>(image_view::prev_shape), view->tool_flags) << "the shape tool remembers";
  // The flags checked from here on are the line tool's.
  view->image_tool_draw_line();
  pick(style, "Dashes test");
  EXPECT_EQ(view->image_tool_set_style(), 0);
  EXPECT_EQ(view->tool_flags & TF_STYLE, TF_STYLE_DASHES);
  // Transparency: its own entries, given when the view was made (or before).
  ensure(transparency, "Transparency", 1);
  pick(transparency, "Transparency");
  EXPECT_EQ(view->image_tool_set_trans(), 0);
  EXPECT_EQ(view->transparent, 1);
  // A list with nothing selected changes nothing.
  rc_bitmap_item_s empty{};
  // An emptied list has no selected row, so the command has to fail before it alters any flag.
  empty.operation = bitmap_combo_control::EMPTY;
  SendMessageA(style, WM_TOOL_CONTROL_SET, reinterpret_cast<WPARAM>(&empty), 0);
  const uint32_t before = view->tool_flags;
  EXPECT_EQ(view->image_tool_set_style(), ERROR_CONDITION);
  EXPECT_EQ(view->tool_flags, before);
}

TEST_F(ImageViewCommands, TheColourPickerGivesBothColours) {
  HWND picker = make_control("cpicker_control");
  image_jig::ribbon_controls()[image_fn::IMAGE_COLOR_PICKER] = picker;
  image_view* view = make_picture_view(200, 200, 60, 40);
  ASSERT_NE(view, nullptr);
  // Both colours are static and shared with other tests, so they are saved here and restored at
  // the end.
  const COLORREF fore = image_view::cForeColor, back = image_view::cBackColor;
  // The pointer leads to the control's own pair, so writing through it sets what the command reads
  // from the control next.
  auto* colours = reinterpret_cast<uint32_t*>(SendMessageA(picker, WM_TOOL_CONTROL_GET, 0, 0));
  ASSERT_NE(colours, nullptr);
  colours[0] = RGB(10, 20, 30);
  colours[1] = RGB(200, 100, 50);
  EXPECT_EQ(view->image_color_picker(), 0);
  EXPECT_EQ(image_view::cForeColor, RGB(10, 20, 30));
  EXPECT_EQ(image_view::cBackColor, RGB(200, 100, 50));
  image_view::cForeColor = fore, image_view::cBackColor = back;
}

// The resize front ends' parameters: the resize they ask for (a missing
// size asks the dialog, which a program without dialogs cancels), or the
// response and answer of a bad parameter.
TEST_F(ImageViewCommands, ResizeFrontEndsCheckTheirParameters) {
  struct resize_case {
    bool canvas;
    // One "Name: value" pair per line, each line ended by a carriage return and line feed.
    const char* parameters;
    int answer;
    const char* response;  // null: no refusal
    int width, height;     // of the picture afterwards
    POINT marker;          // where the old pixel (10, 10) went; x -1: not checked
  };
  // The record's flag under which every dialog answers as cancelled.
  constexpr uint64_t NO_DIALOGS = 0x100;
  const auto saved_flags = support::app()->flags;
  // The picture starts at 60 by 40. Shrunk to 50 by 30 with anchor se, it loses 10 columns on the
  // left and 10 rows at the top, so pixel (10, 10) lands on (0, 0). Middle left keeps the columns
  // and takes half of the 10 rows from the top, which gives (10, 5). A width without a height is
  // ignored, so that row asks for the size as the empty one does. "4b" and "1.5" start like
  // numbers and count as bad syntax, while "north" and "best" count as unknown keywords. Anchors
  // end at 8 and modes at 2.
  const resize_case cases[] = {
      {true, "Height: 30\r\nWidth: 50\r\nAnchor: se\r\n", 0, nullptr, 50, 30, {0, 0}},
      {true, "Height: 30\r\nWidth: 50\r\nAnchor: middle left\r\n", 0, nullptr, 50, 30, {10, 5}},
      {true, "Height: 30\r\nAnchor: 4\r\n", ERROR_CANCEL, nullptr, 60, 40, {10, 10}},
      {true, "Width: 50\r\n", ERROR_CANCEL, nullptr, 60, 40, {10, 10}},
      {true, "", ERROR_CANCEL, nullptr, 60, 40, {10, 10}},
      {true, "Height: 3x\r\n", ERROR_SYNTAX, "Error: 'Height' syntax", 60, 40, {10, 10}},
      {true, "Height: 30\r\nWidth: ab\r\n", ERROR_SYNTAX, "Error: 'Width' syntax", 60, 40, {10, 10}},
      {true, "Height: 30\r\nAnchor: north\r\n", ERROR_SYNTAX, "Error: Invalid 'Anchor' keyword", 60, 40, {10, 10}},
      {true, "Height: 30\r\nAnchor: 4b\r\n", ERROR_SYNTAX, "Error: 'Anchor' syntax", 60, 40, {10, 10}},
      {true, "Height: 30\r\nAnchor: 9\r\n", ERROR_RANGE, "Error: One or more range errors", 60, 40, {10, 10}},
      {true, "Height: -1\r\nWidth: 5\r\n", ERROR_RANGE, "Error: One or more range errors", 60, 40, {10, 10}},
      {false, "Height: 30\r\nWidth: 50\r\nMode: Sharpness\r\n", 0, nullptr, 50, 30, {-1, 0}},
      {false, "Height: 80\r\nWidth: 120\r\nMode: 2\r\n", 0, nullptr, 120, 80, {-1, 0}},
      {false, "Width: 50\r\n", 0, nullptr, 60, 40, {10, 10}},
      {false, "Height: 30\r\nMode: best\r\n", ERROR_SYNTAX, "Error: Invalid 'Mode' keyword", 60, 40, {10, 10}},
      {false, "Height: 30\r\nMode: 1.5\r\n", ERROR_SYNTAX, "Error: 'Mode' syntax", 60, 40, {10, 10}},
      {false, "Height: 30\r\nMode: 3\r\n", ERROR_RANGE, "Error: Range error on parameter(s)", 60, 40, {10, 10}},
      {false, "Height: 30\r\nWidth: -2\r\n", ERROR_RANGE, "Error: Range error on parameter(s)", 60, 40, {10, 10}},
      {true, "Height: 30000000\r\nWidth: 30000000\r\n", ERROR_WINDOWS_API | 8, nullptr, 60, 40, {10, 10}},
  };
  for (const resize_case& c : cases) {
    SCOPED_TRACE(c.parameters);
    // A fresh view for every row, so a size changed by one case does not carry over to the next.
    image_view* view = make_picture_view(200, 200, 60, 40);
    ASSERT_NE(view, nullptr);
    SetPixel(view->image_dc, 10, 10, RGB(0, 0, 255));
    // Set only around the call, so that a missing size is answered as a cancelled dialog instead
    // of waiting for a user.
    support::app()->flags = saved_flags | NO_DIALOGS;
    // The record wants a writable string, so the literal is copied; the copy has to live until the
    // command has returned.
    std::string text = c.parameters;
    support::app()->c_function_params = text.data();
    // Cleared so that a message left by an earlier row cannot pass for this one's.
    support::app()->cf_message[0] = 0;
    const int answer = c.canvas ? view->image_tool_resize_canvas() : view->image_tool_resize_image();
    // Reset before `text` is destroyed at the end of the pass, or the record would keep a dangling
    // pointer.
    support::app()->c_function_params = nullptr;
    support::app()->flags = saved_flags;
    EXPECT_EQ(answer, c.answer);
    // The message is compared only for rows that expect a refusal.
    if (c.response != nullptr) EXPECT_STREQ(support::app()->cf_message, c.response);
    EXPECT_EQ(view->image_info.width, c.width);
    EXPECT_EQ(view->image_info.height, c.height);
    // The mask drops the top byte, leaving the colour alone. A position outside the picture gives
    // white after masking and so cannot match the blue marker.
    if (c.marker.x >= 0) EXPECT_EQ(GetPixel(view->image_dc, c.marker.x, c.marker.y) & 0xFFFFFF, RGB(0, 0, 255));
  }
}

// Crop runs only with a selection and nothing floating.
TEST_F(ImageViewCommands, CropNeedsASelectionWithoutFloatingPixels) {
  image_view* view = make_picture_view(200, 200, 60, 40);
  ASSERT_NE(view, nullptr);
  // Without a selection the answer is 0 as well, so the undo count is what shows that nothing was
  // done.
  EXPECT_EQ(view->image_tool_crop(), 0);
  EXPECT_EQ(view->undo_count, 1) << "nothing cropped";
  view->edit_select_all(0);
  view->lift_pixels();
  // A selection exists, but its pixels are lifted, so the refusal comes from `float_dc`.
  EXPECT_EQ(view->image_tool_crop(), ERROR_CANCEL);
  // Puts the floating pixels down; without this the next crop would be refused too.
  EXPECT_EQ(view->edit_paste_end(), 0);
  // The area runs from 10 to 30 in one direction and from 5 to 25 in the other, so both sides of
  // the cropped picture are 20.
  view->selection = ie_select_s{SEL_AREA, 5, 10, 30, 25};
  EXPECT_EQ(view->image_tool_crop(), 0);
  EXPECT_EQ(view->image_info.width, 20);
  EXPECT_EQ(view->image_info.height, 20);
  // The old area has no meaning in the smaller picture, so no selection may remain.
  EXPECT_EQ(view->selection.kind, SEL_NONE);
}

TEST_F(ImageViewCommands, RibbonPageTwelveIsEnabledAndSelected) {
  image_view* view = make_picture_view(200, 200, 60, 40);
  ASSERT_NE(view, nullptr);
  // Looks for an exact message among those the jig's frame recorded; their order is not checked.
  auto has = [](UINT message, WPARAM wparam, LPARAM lparam) {
    for (const sent_message& m : frame_messages())
      if (m.message == message && m.wparam == wparam && m.lparam == lparam) return true;
    return false;
  };
  // Drops the messages sent while the view was being made, which could otherwise satisfy the
  // checks.
  frame_messages().clear();
  EXPECT_EQ(view->ribbon_setup(0), 0);
  EXPECT_TRUE(has(WM_RIBBON_GROUP, 1, 12));
  // With 0 the page is enabled but not brought to the front.
  EXPECT_FALSE(has(WM_PRESENT_RIBBON, 0, 12));
  frame_messages().clear();
  EXPECT_EQ(view->ribbon_setup(1), 0);
  EXPECT_TRUE(has(WM_RIBBON_GROUP, 1, 12));
  EXPECT_TRUE(has(WM_PRESENT_RIBBON, 0, 12));
}

// The module's quick keys from its strings 1300 … 1330: each record's key
// and chord letter bound to its function, read here as the frame's loader
// reads them (the key functions given ids of the test's own).
TEST_F(ImageViewCommands, QuickKeyChordsRunTheirFunctions) {
  image_view* view = make_picture_view(200, 200, 60, 40);
  ASSERT_NE(view, nullptr);
  // The table belongs to the module, not to the view, so the entries added here are removed again
  // at the end.
  auto* table = static_cast<quick_keys*>(images::module()->quick_keys);
  ASSERT_NE(table, nullptr);
  // Records name their function in text; this table turns the names used below into ids.
  const struct {
    const char* name;
    int id;
  } functions[] = {{"EDIT_SELECT_ALL", image_fn::EDIT_SELECT_ALL}, {"IMAGE_PAINTBRUSH", image_fn::IMAGE_PAINTBRUSH},
                   {"IMAGE_EYEDROPPER", image_fn::IMAGE_EYEDROPPER}, {"IMAGE_PENCIL", image_fn::IMAGE_PENCIL},
                   {"VIEW_ZOOM_IN", image_fn::VIEW_ZOOM_IN}, {"IMAGE_RESIZE_CANVAS", image_fn::IMAGE_RESIZE_CANVAS}};
  // The position of a key name in this list, added to 0x7000, is its key id for the test.
  std::vector<std::string> keys;
  for (int id = 1300; id <= 1330; ++id) {
    const char* record = support::load_module_string(images::instance(), id);
    ASSERT_NE(record, nullptr);
    // Starts with one empty field, so that nine commas yield ten fields and a record's empty
    // fields keep their places.
    std::vector<std::string> fields(1);
    for (const char* p = record; *p != 0; ++p)
      if (*p == ',') fields.emplace_back();
      else fields.back() += *p;
    ASSERT_EQ(fields.size(), 10u);
    for (const auto& f : functions) {
      // Records of functions not listed above are left out of the table.
      if (fields[6] != f.name) continue;
      size_t key = 0;
      while (key < keys.size() && keys[key] != fields[0]) ++key;
      // A key name seen before keeps its id. The paintbrush and pencil records therefore share the
      // id of Ctrl+D, and the chord letter decides between them.
      if (key == keys.size()) keys.push_back(fields[0]);
      quick_key_s entry{};
      entry.KeyID = 0x7000 + static_cast<int>(key);
      std::snprintf(entry.ChordADisplay, sizeof entry.ChordADisplay, "%s", fields[2].c_str());
      // 0 stands for a key that acts alone, with no second letter.
      entry.ChordAKey = fields[3].empty() ? 0 : fields[3][0];
      entry.FunctionID = f.id;
      table->add_entry(&entry);
    }
  }
  // A name that was never loaded gives 0, which is not an id handed out here.
  auto key_of = [&](const char* name) {
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == name) return 0x7000 + static_cast<int>(i);
    return 0;
  };
  // Ctrl+A alone; Ctrl+D then B or P (the chord's key comes as its
  // control character, Ctrl held); a chord letter with no entry; a key the
  // table does not hold.
  EXPECT_EQ(view->quick_key(key_of("A_KEY_CONTROL")), image_fn::EDIT_SELECT_ALL);
  // Queued before the call, because the second key of the chord is read while `quick_key` runs.
  // With Ctrl held the letter arrives as its control character: 'B' is 66, so 2 is posted.
  PostMessageA(view->window, WM_CHAR, 'B' - 64, 0);
  EXPECT_EQ(view->quick_key(key_of("D_KEY_CONTROL")), image_fn::IMAGE_PAINTBRUSH);
  PostMessageA(view->window, WM_CHAR, 'P' - 64, 0);
  EXPECT_EQ(view->quick_key(key_of("D_KEY_CONTROL")), image_fn::IMAGE_PENCIL);
  PostMessageA(view->window, WM_CHAR, 'Q' - 64, 0);
  // Ctrl+D is known but has no entry for Q, so the chord as a whole is refused.
  EXPECT_EQ(view->quick_key(key_of("D_KEY_CONTROL")), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(view->quick_key(key_of("OEM_PLUS_KEY_CONTROL")), image_fn::VIEW_ZOOM_IN);
  // One below the first id given out, so the table cannot hold it.
  EXPECT_EQ(view->quick_key(0x6FFF), ERROR_FUNCTION_NOT_SUPPORTED);
  while (table->get_entry_count() > 0) table->delete_entry(0);
}

}  // namespace
