// The image view offscreen: the module's start-up and registrations, the
// view's message table, the transparency entries made once per process,
// tool options carried by focus, scrolling at its edges and the status bar
// texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Images/view/tests/image_view_jig.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_control_detail.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "Platform/win/controls.h"
#include "Platform/win/icons.h"
#include "Platform/win/images.h"
#include "Platform/win/input.h"

using namespace win;
using image_jig::ImageViewTest;

namespace {

// The horizontal requests share the vertical ones' numbers.
constexpr UINT SB_LINERIGHT = SB_LINEDOWN, SB_PAGERIGHT = SB_PAGEDOWN, SB_RIGHT = SB_BOTTOM;

// Adds nothing to the jig's fixture but a suite name; each test still gets a fresh SetUp with the
// module started.
class ImageView : public ImageViewTest {};

TEST_F(ImageView, StartUpRefusesARecordOfAnotherSizeAndRegistersNothing) {
  dll_control_s* wrong = new dll_control_s(*support::app());
  // SetUp has already started the module with the true record, so this copy differs from an
  // accepted one in its size field alone.
  wrong->cs_size = 84000;
  platform::ui_reset_box_count();
  EXPECT_EQ(images::set_app_data(wrong), ERROR_PARAMETER);
  EXPECT_EQ(platform::ui_box_count(), 1u);
  EXPECT_EQ(platform::ui_last_box_text(), "Internal Error #1 \"set_app_data()\"");
  // set_app_data returns before it stores the record's address. Had it stored it, the module would
  // hold a dangling pointer after the delete below.
  EXPECT_EQ(images::app(), support::app()) << "the refused record is not kept";
  delete wrong;
}

TEST_F(ImageView, PostStartupListsTheTypesTwiceTheNewEntriesAndTheViewFunctionsInOrder) {
  dll_control* module = images::module();
  const mem_acd_s* table = app_control::detail::view_function_table();
  // The function table is shared by the process and may already hold entries from earlier tests,
  // so only those added from here on are compared. A null pointer means that nothing has been
  // registered yet.
  const int before = table->pointer != nullptr ? static_cast<int>(table->used) : 0;
  ASSERT_EQ(module->post_startup(), 0);
  const uint32_t types[] = {12289, 12290, 12291, 12292, 12299, 12293, 12294, 12295, 12298};
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(module->open_types[i], types[i]) << i;
    EXPECT_EQ(module->open_types_fallback[i], types[i]) << i;
  }
  // Nine types are followed by a zero that ends the list; the third new-view entry further down is
  // empty for the same reason.
  EXPECT_EQ(module->open_types[9], 0u);
  EXPECT_STREQ(module->new_views[0].sort_code, "S10 IV0");
  EXPECT_STREQ(module->new_views[0].title, "Graphic Image Format (.gif)");
  EXPECT_EQ(module->new_views[0].file_type, 12293u);
  EXPECT_STREQ(module->new_views[1].sort_code, "S10 IV1");
  EXPECT_STREQ(module->new_views[1].title, "Joint Photographic Experts Group (.jpg)");
  EXPECT_EQ(module->new_views[1].file_type, 12294u);
  EXPECT_EQ(module->new_views[0].command_id, 11261u);
  EXPECT_EQ(module->new_views[1].command_id, 11261u);
  EXPECT_EQ(module->new_views[2].file_type, 0u);
  // The 51 functions of window type 64, in their order.
  std::vector<int> expected = {11207, 11322, 11326, 11323, 11324, 11325, 11335, 11342, 11343, 11345,
                               11008, 11009, 11016, 11042, 11080, 11087, 11092, 11121, 14799, 14791};
  // The range holds 32 ids and leaves out 12210, which makes 31; with the 20 listed above that is
  // 51.
  for (int id = 12201; id <= 12232; ++id)
    if (id != 12210) expected.push_back(id);
  ASSERT_EQ(expected.size(), 51u);
  // Read after the start-up, since the pointer may still be null before the first registration.
  auto* pairs = static_cast<const app_control::detail::view_function_s*>(table->pointer);
  std::vector<int> registered;
  for (int i = before; i < static_cast<int>(table->used); ++i)
    if (pairs[i].view_type == IMAGE_VIEW_WINDOW_TYPE) registered.push_back(static_cast<int>(pairs[i].function_id));
  EXPECT_EQ(registered, expected);
}

TEST_F(ImageView, TheModuleHasNoPagePropertiesAndFreesANullPrintMap) {
  dll_control* module = images::module();
  // The values of -1 would show any write, because the call must fail without touching its
  // outputs.
  int width = -1, height = -1, flags = -1;
  EXPECT_EQ(module->print_get_page_props(nullptr, 0, &width, &height, &flags), ERROR_EOD);
  EXPECT_EQ(width, -1) << "nothing is written";
  EXPECT_EQ(module->print_destroy(nullptr), 0);
  int stray = 0;
  // A pointer that is not a print map must be refused with an error, while null counts as nothing
  // to free and gives 0.
  EXPECT_EQ(module->print_destroy(&stray), ERROR_PARAMETER) << "no map of this module";
}

TEST_F(ImageView, AnswersTheMessagesOfItsTable) {
  HWND window = nullptr;
  image_view* view = make_view(300, 300, &window);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(reinterpret_cast<image_view*>(SendMessageA(window, WM_GET_WINDOW_CLASS, 0, 0)), view);
  // The plain number is compared, not the constant, so a change of IMAGE_VIEW_WINDOW_TYPE would be
  // noticed here.
  EXPECT_EQ(SendMessageA(window, WM_GET_WINDOW_TYPE, 0, 0), 64);
  EXPECT_EQ(SendMessageA(window, WM_VIEW_PRE_CLOSE, 0, 0), 0);
  // A modified document is asked about until the close is confirmed.
  view->document->edits_since_save = 3;
  // The answer is the number of unsaved edits. A wparam of 1 confirms the close, after which the
  // plain question gets 0 as well, although it had answered 3 before.
  EXPECT_EQ(SendMessageA(window, WM_VIEW_QUERY_CLOSE, 0, 0), 3);
  EXPECT_EQ(SendMessageA(window, WM_VIEW_QUERY_CLOSE, 1, 0), 0);
  EXPECT_EQ(SendMessageA(window, WM_VIEW_QUERY_CLOSE, 0, 0), 0);
  EXPECT_EQ(SendMessageA(window, WM_COMMAND, 5, 0), 0);
}

TEST_F(ImageView, ExchangesTheSelectionAreaAsTopLeftBottomRight) {
  HWND window = nullptr;
  image_view* view = make_picture_view(300, 300, 100, 80);
  ASSERT_NE(view, nullptr);
  window = view->window;
  // The order is kind, top, left, right, bottom: top 10, left 20, right 60, bottom 40. The
  // exchange puts the bottom before the right, so the last two numbers change places on the way.
  view->selection = ie_select_s{SEL_AREA, 10, 20, 60, 40};
  view->caret_x = 7, view->caret_y = 9;
  edit_data_exchange exchange;
  const LRESULT answer = SendMessageA(window, IV_MSG_GET_EDX, 0, reinterpret_cast<LPARAM>(&exchange));
  EXPECT_EQ(answer, 2616 | 0x20000000);
  EXPECT_EQ(exchange.select_count, 1);
  const edx_select_s& area = exchange.selection[0];
  EXPECT_EQ(area.start_line, 10);    // top
  EXPECT_EQ(area.start_column, 20);  // left
  EXPECT_EQ(area.end_line, 40);      // bottom
  EXPECT_EQ(area.end_column, 60);    // right
  // Three flag bits must be set together; the mask leaves any others out of the comparison.
  EXPECT_EQ(exchange.flags & 0xD, 0xDu);
  EXPECT_EQ(exchange.caret_column, 7);
  EXPECT_EQ(exchange.document, view->document);
  // The same order read back.
  exchange.inline_entry = edx_select_s{1, 2, 3, 4, 0};
  // The exchange now points at its own inline entry instead of what the first message left there.
  // The values 1 to 4 all differ, so a swap of any two edges would show.
  exchange.selection = &exchange.inline_entry;
  exchange.select_mode = SEL_AREA;
  exchange.caret_column = 11, exchange.caret_line = 12;
  EXPECT_EQ(SendMessageA(window, IV_MSG_SET_EDX, 0x8 | 0x4 | 0x100, reinterpret_cast<LPARAM>(&exchange)),
            0x20000000);
  EXPECT_EQ(view->selection.top, 1);
  EXPECT_EQ(view->selection.left, 2);
  EXPECT_EQ(view->selection.bottom, 3);
  EXPECT_EQ(view->selection.right, 4);
  EXPECT_EQ(view->caret_x, 11);
  EXPECT_EQ(view->caret_y, 12);
  // Without a sound exchange: the internal error and ERROR_CONDITION.
  test_boxes::box_texts().clear();
  // The answer is narrowed to int before it is compared, because the error codes are ints and
  // LRESULT can be wider.
  EXPECT_EQ(static_cast<int>(SendMessageA(window, IV_MSG_GET_EDX, 0, 0)), ERROR_CONDITION);
  EXPECT_EQ(static_cast<int>(SendMessageA(window, IV_MSG_SET_EDX, 0, 0)), ERROR_CONDITION);
  EXPECT_EQ(test_boxes::box_texts().size(), 2u);
}

// The module's pointers are its own pictures (32 by 32, the hot spot where
// the tool acts, some ink in them), its small icon is 16 by 16, and the
// transparency control's two bitmaps are 16 by 16.
TEST_F(ImageView, TheModulesPointersIconAndBitmapsArePictures) {
  // The hot spot counts from the picture's top left corner, so {3, 28} lies near the bottom left
  // of a 32 by 32 picture.
  struct pointer {
    const char* name;
    POINT hot;
  };
  const pointer pointers[] = {
      {"BRUSH_CUR", {3, 28}},     {"ERASER_CUR", {6, 22}},    {"EYEDROP_CUR", {1, 30}},   {"FILL_CUR", {3, 27}},
      {"LINE_CUR", {10, 10}},     {"MOVEP_CUR", {16, 16}},    {"MOVES_CUR", {16, 16}},    {"PENCIL_CUR", {2, 29}},
      {"SELECT_CUR", {16, 16}},   {"SHAPEELL_CUR", {10, 10}}, {"SHAPERECT_CUR", {10, 10}}, {"SHAPERND_CUR", {10, 10}},
      {"TEXT_CUR", {16, 16}},     {"ZOOMIN_CUR", {12, 12}},   {"ZOOMOUT_CUR", {12, 12}},  {"ZOOM_CUR", {12, 12}},
      {"CUR_DRAG_PARTITION", {16, 16}},
  };
  for (const pointer& p : pointers) {
    SCOPED_TRACE(p.name);
    HCURSOR cursor = images::load_cursor(p.name);
    ASSERT_NE(cursor, nullptr);
    const uint32_t* argb = nullptr;
    int width = 0, height = 0;
    POINT hot{};
    // This fails for a system cursor, so a name that fell back to a stock shape cannot pass. It
    // must hold before the pixel loop below, which reads through argb.
    ASSERT_TRUE(cursor_pixels(cursor_shape(cursor), &argb, &width, &height, &hot)) << "a stock shape";
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
    EXPECT_EQ(hot.x, p.hot.x);
    EXPECT_EQ(hot.y, p.hot.y);
    int inked = 0;
    // The top byte of each pixel is its alpha, so this counts the pixels that are not fully
    // transparent. More than 20 of the 1024 must be drawn, which rules out an empty picture.
    for (int i = 0; i < width * height; ++i) inked += (argb[i] >> 24) != 0;
    EXPECT_GT(inked, 20);
  }
  // The handle belongs to the module, which destroys it at unload, so the test leaves it alone.
  HICON icon = images::small_icon();
  ASSERT_NE(icon, nullptr);
  int width = 0, height = 0;
  ASSERT_TRUE(icon_size(icon, &width, &height));
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 16);
  for (const char* name : {"TRANSON_BMP", "TRANSOFF_BMP"}) {
    // Calling instance() also registers the module's pictures, so the names can be found. Unlike
    // the icon, each loaded bitmap belongs to the caller and is deleted below.
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(images::instance(), name, IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(bitmap, nullptr) << name;
    BITMAP description{};
    GetObjectA(bitmap, sizeof description, &description);
    EXPECT_EQ(description.bmWidth, 16) << name;
    EXPECT_EQ(description.bmHeight, 16) << name;
    DeleteObject(bitmap);
  }
}

TEST_F(ImageView, AddsTheTransparencyEntriesOncePerProcess) {
  HWND transparency = make_control("rc_bitmapcombo");
  // Entered before the first view is made, because the view fetches its controls during creation.
  image_jig::ribbon_controls()[12231] = transparency;
  // The index is static and may have been set by a view of an earlier test. With -1 the next view
  // counts as the first and adds the two entries.
  image_view::ixTrans = -1;
  image_view* first = make_view(200, 200);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transparency_ctrl, transparency);
  rc_bitmap_combo_s* combo = ribbon_controls::bitmap_combo_record(transparency);
  ASSERT_NE(combo, nullptr);
  const LRESULT entries = SendMessageA(combo->combo, CB_GETCOUNT, 0, 0);
  EXPECT_EQ(entries, 2);
  EXPECT_NE(image_view::ixTrans, -1);
  // By now ixTrans is no longer -1, so this view must leave the shared control as it is; adding
  // again would give four entries.
  ASSERT_NE(make_view(200, 200), nullptr);
  EXPECT_EQ(SendMessageA(combo->combo, CB_GETCOUNT, 0, 0), 2) << "a second view adds nothing";
}

TEST_F(ImageView, FocusCarriesTheToolOptionsBetweenViews) {
  image_view* one = make_picture_view(200, 200, 50, 50);
  image_view* two = make_picture_view(200, 200, 50, 50);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  one->current_tool = two->current_tool = TOOL_PAINTBRUSH;
  SendMessageA(one->window, WM_SETFOCUS, 0, 0);
  // Gaining the focus loads the remembered brush options into the view.
  EXPECT_EQ(one->tool_flags, static_cast<uint32_t>(image_view::prev_brush));
  EXPECT_TRUE(one->view_state & IV_FOCUS);
  // Changed in the first view only. Losing the focus stores the flags in the static prev_brush,
  // and the second view picks them up when it gains the focus; the order of the three messages
  // matters.
  one->tool_flags = TF_ANTI_ALIAS | 9;  // size 18
  SendMessageA(one->window, WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(one->view_state & IV_FOCUS);
  SendMessageA(two->window, WM_SETFOCUS, 0, 0);
  EXPECT_EQ(two->tool_flags, TF_ANTI_ALIAS | 9);
  // The parent hears of both changes; the frame clears its position field.
  int gained = 0, lost = 0;
  // The high word of wparam is the notification code: 0x100 is EN_SETFOCUS and 0x200 is
  // EN_KILLFOCUS. The second view never loses the focus, hence two gains and one loss.
  for (const auto& m : image_jig::container_messages())
    if (m.message == WM_COMMAND) (m.wparam >> 16) == 0x100 ? ++gained : (m.wparam >> 16) == 0x200 ? ++lost : 0;
  EXPECT_EQ(gained, 2);
  EXPECT_EQ(lost, 1);
  bool cleared = false;
  for (const auto& m : image_jig::frame_messages()) cleared |= m.message == IV_MSG_POSITION_NOTIFY && m.wparam == 3;
  EXPECT_TRUE(cleared);
  // The static outlives the test, so it is set to a fixed value here; otherwise later tests would
  // start with this test's brush.
  image_view::prev_brush = 0x00020002;
}

// One scroll request on a view of the given picture and zoom.
struct scroll_case {
  const char* name;
  int picture_width, picture_height, client_width, client_height, zoom;
  int origin_x, origin_y;  // before
  bool vertical;
  UINT request;
  int expect_origin;
};

// The expected numbers follow from the zoomed size. At 300 % a width of 101 becomes 303, which
// leaves 303 - 200 = 103 to scroll; the origin then drops to 102, the start of image pixel 34. At
// 50 % an image pixel is less than one zoomed pixel, so a line step moves 1 and not 0.
TEST_F(ImageView, ScrollsByItsStepsAndStopsAtTheEdges) {
  const scroll_case cases[] = {
      {"line down at 200 % moves one image pixel", 400, 400, 200, 200, 200, 0, 0, true, SB_LINEDOWN, 2},
      {"line right at 50 % moves one zoomed pixel", 1000, 400, 200, 200, 50, 0, 0, false, SB_LINERIGHT, 1},
      {"line up at the top stays", 400, 400, 200, 200, 100, 0, 0, true, SB_LINEUP, 0},
      {"page down moves a client height", 400, 1000, 200, 150, 100, 0, 0, true, SB_PAGEDOWN, 150},
      {"page right moves half a client width", 1000, 400, 200, 150, 100, 0, 0, false, SB_PAGERIGHT, 100},
      {"page down stops at the bottom", 400, 300, 200, 200, 100, 0, 50, true, SB_PAGEDOWN, 100},
      {"bottom of a small picture goes nowhere", 50, 50, 200, 200, 100, 0, 0, true, SB_BOTTOM, 0},
      {"bottom of a tall picture", 100, 500, 200, 200, 100, 0, 0, true, SB_BOTTOM, 300},
      {"top from the middle", 100, 500, 200, 200, 100, 0, 120, true, SB_TOP, 0},
      {"right edge at 300 % snaps to a whole pixel", 101, 50, 200, 200, 300, 0, 0, false, SB_RIGHT, 102},
      {"an unknown request does nothing", 400, 400, 200, 200, 100, 0, 30, true, SB_ENDSCROLL, 30},
  };
  for (const scroll_case& c : cases) {
    SCOPED_TRACE(c.name);
    image_view* view = make_picture_view(c.client_width, c.client_height, c.picture_width, c.picture_height);
    ASSERT_NE(view, nullptr);
    view->zoom = c.zoom;
    view->origin_x = c.origin_x, view->origin_y = c.origin_y;
    // The extent is the picture's far edge counted with the origin added. Zoom and origin were
    // written directly, so it has to be set to match before the scroll.
    view->extent_x = c.origin_x + c.zoom * c.picture_width / 100;
    view->extent_y = c.origin_y + c.zoom * c.picture_height / 100;
    SendMessageA(view->window, c.vertical ? WM_VSCROLL : WM_HSCROLL, c.request, 0);
    const int origin = c.vertical ? view->origin_y : view->origin_x;
    EXPECT_EQ(origin, c.expect_origin);
    // The origin always lies on a whole image pixel.
    EXPECT_EQ(origin, c.zoom * (origin * 100 / c.zoom) / 100);
  }
}

TEST_F(ImageView, ShrinkingAtTheBottomRightKeepsThatCornerInTheWindowsCorner) {
  image_view* view = make_picture_view(200, 200, 500, 400);
  ASSERT_NE(view, nullptr);
  // Both scrolls go to the far end first: 400 - 200 = 200 down and 500 - 200 = 300 across.
  SendMessageA(view->window, WM_VSCROLL, SB_BOTTOM, 0);
  SendMessageA(view->window, WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_EQ(view->origin_y, 200);
  EXPECT_EQ(view->origin_x, 300);
  // The window becomes 250 wide and 300 high, with the height in the high word. The largest
  // origins are now 500 - 250 = 250 and 400 - 300 = 100, so the old ones would show space past the
  // picture.
  SendMessageA(view->window, WM_SIZE, 0, (300 << 16) | 250);
  EXPECT_EQ(view->origin_y, 100);
  EXPECT_EQ(view->origin_x, 250);
  // The extent has to move along with the origin: their difference stays 400, the picture's height
  // at 100 %.
  EXPECT_EQ(view->extent_y - view->origin_y, 400);
  EXPECT_EQ(view->origin_y + view->client_height, 400);
  EXPECT_EQ(view->origin_x + view->client_width, 500);
}

TEST_F(ImageView, ScrollBarsOfTheContainerFollowTheOrigin) {
  // Set before the view is made, since the view asks its container for the bars then. The
  // horizontal one stays null, and the container answers an error for it.
  image_jig::vertical_bar() = make_control("SCROLLBAR");
  image_view* view = make_picture_view(200, 200, 100, 800);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->vscroll_bar, image_jig::vertical_bar());
  EXPECT_EQ(view->hscroll_bar, nullptr) << "the container has no horizontal bar";
  SendMessageA(view->window, WM_VSCROLL, SB_PAGEDOWN, 0);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(view->vscroll_bar, SB_CTL, &info);
  EXPECT_EQ(info.nPos, 200);
  // A scroll bar's thumb reaches nMax - nPage + 1, here 700 - 100 + 1 = 601, which just covers the
  // last origin of 800 - 200 = 600.
  EXPECT_EQ(info.nMax, 800 - 100);
  EXPECT_EQ(static_cast<int>(info.nPage), 100);
}

TEST_F(ImageView, StatusShowsThePixelTheZoomAndTheSelection) {
  image_view* view = make_picture_view(200, 200, 40, 30, RGB(10, 20, 30));
  ASSERT_NE(view, nullptr);
  // The zoom appears in the text but does not change which pixel is read, as x and y already count
  // image pixels.
  view->zoom = 250;
  int x = 3, y = 4;
  char text[SB_TEXT_SIZE] = "";
  view->update_frame_status(&x, &y);
  bar.get_file_info(text);
  EXPECT_STREQ(text, "3, 4 RGB(10, 20, 30) [250%]");
  view->update_frame_status(nullptr, nullptr);
  bar.get_file_info(text);
  EXPECT_STREQ(text, "[250%]");
  bar.get_key_info(text);
  EXPECT_STREQ(text, "");
  // In the order top, left, right, bottom this is a selection dragged up and to the left. The text
  // puts the horizontal value first, so 25 and 30 change places; the sizes are 30 - 5 = 25 and 25
  // - 2 = 23, without a sign.
  view->selection = ie_select_s{SEL_AREA, 25, 30, 5, 2};
  view->update_frame_status(nullptr, nullptr);
  bar.get_key_info(text);
  EXPECT_STREQ(text, "(30, 25)->(5, 2) W:25 H:23");
  bool availability = false;
  for (const auto& m : image_jig::frame_messages()) availability |= m.message == WM_UPDATE_RIBBON_AVAILABILITY;
  EXPECT_TRUE(availability);
}

TEST_F(ImageView, StatusSetsTheSizeControlOfTheBrushTools) {
  HWND size = make_control("rc_editupdown");
  // The size control has the id 12229 and must be in the map before the view is created.
  image_jig::ribbon_controls()[12229] = size;
  image_view* view = make_picture_view(200, 200, 40, 30);
  ASSERT_NE(view, nullptr);
  view->current_tool = TOOL_PAINTBRUSH;
  // A half of 3 with the odd bit stands for 2 * 3 + 1 = 7. The value is then read from the
  // control's own record, which shows that the message arrived and was taken over, limits
  // included.
  view->tool_flags = TF_ODD_SIZE | 3;
  view->update_frame_status(nullptr, nullptr);
  rc_updown_control_s* control = ribbon_controls::updown_record(size);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->value.value, 7);
  EXPECT_EQ(control->value.upper, 500);
  EXPECT_EQ(control->value.lower, 1);
}

}  // namespace
