// The bitmap combo offscreen: the combo's width and list width by the
// control's width, items added with and without bitmaps, removed, selected
// and emptied by text, the selection read back, the parent told of picks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Dialog/controls/ribbon_controls.h"
#include "FrameWork/Dialog/controls/tests/control_fixture.h"
#include "FrameWork/Support/core/mb.h"
#include "Platform/win/combo_ex.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/image_list.h"

using namespace win;
using namespace control_testing;

namespace {

// Drives the registered rc_bitmapcombo class through its two messages: SET_VALUE, which takes an
// rc_bitmap_item_s record, and GET_VALUE, which answers with one. Each test makes its own control,
// sends it records and then compares the replies with the combo inside, which child reaches
// through the control's record. Tests that expect a failure first install a dialog runner that
// answers IDOK, and take it out again before they end.
constexpr int ID = 620;

HBITMAP solid(COLORREF colour) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, 16, 16};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  // The old bitmap goes back first: a bitmap still selected into a DC can be neither deleted nor
  // selected into another one. The caller owns the result and deletes it.
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

class BitmapCombo : public ControlTest {
 protected:
  HWND make_combo(int width) { return make("rc_bitmapcombo", 0, 10, 10, width, 26, ID, "Style"); }
  // The record lives on this function's stack, so an index written back into it is lost on return.
  // A test that needs the index sends its own record.
  static LRESULT request(HWND control, uint32_t operation, const char* text, HBITMAP bitmap = nullptr, int index = 0,
                         uint64_t data = 0) {
    rc_bitmap_item_s item{};
    item.operation = operation;
    item.bitmap = bitmap;
    item.index = index;
    std::snprintf(item.text, sizeof item.text, "%s", text);
    item.data = data;
    return SendMessageA(control, ribbon_control::SET_VALUE, reinterpret_cast<WPARAM>(&item), 0);
  }
  // The pointer leads into the control's own record, so it is read while the control exists and
  // holds only what the latest request put there.
  static const rc_bitmap_item_s* selection(HWND control) {
    return reinterpret_cast<const rc_bitmap_item_s*>(SendMessageA(control, ribbon_control::GET_VALUE, 0, 0));
  }
  static HWND child(HWND control) { return ribbon_controls::bitmap_combo_record(control)->combo; }
  static int items(HWND control) { return static_cast<int>(SendMessageA(child(control), CB_GETCOUNT, 0, 0)); }
};

TEST_F(BitmapCombo, TheComboAndItsListTakeTheirWidthsFromTheControl) {
  struct row {
    // The combo's width is not in proportion to the control's: it grows from 28 to 38 between 60
    // and 200, then stays at 38 for 300.
    int width, combo, list;
  } rows[] = {{60, 28, 120}, {200, 38, 120}, {300, 38, 0}};  // 0: the combo's own width
  for (const row& r : rows) {
    HWND control = make_combo(r.width);
    ASSERT_NE(control, nullptr) << r.width;
    rc_bitmap_combo_s* record = ribbon_controls::bitmap_combo_record(control);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->combo_width, r.combo) << r.width;
    RECT box{};
    GetWindowRect(child(control), &box);
    RECT client{};
    GetWindowRect(control, &client);
    EXPECT_EQ(box.right - box.left, r.combo) << r.width;
    // The combo sits one pixel in from the right and top edges. For width 200, measured in the
    // parent, the control ends at 210 and the combo runs from 171 to 209.
    EXPECT_EQ(box.right, client.right - 1) << r.width;
    EXPECT_EQ(box.top, client.top + 1) << r.width;
    EXPECT_EQ(box.bottom - box.top, 120) << r.width;
    const LRESULT list = SendMessageA(child(control), CB_GETDROPPEDWIDTH, 0, 0);
    if (r.list) EXPECT_EQ(list, r.list) << r.width;
    else EXPECT_LE(list, r.combo) << r.width;
    // The image list starts with the library's empty picture.
    EXPECT_EQ(ImageList_GetImageCount(record->images), 1);
    DestroyWindow(control);
  }
}

TEST_F(BitmapCombo, ItemsByTextAndTheSelectionReadBack) {
  HWND control = make_combo(200);
  rc_bitmap_combo_s* record = ribbon_controls::bitmap_combo_record(control);
  HBITMAP red = solid(RGB(255, 0, 0));
  EXPECT_EQ(request(control, bitmap_combo_control::ADD, "Solid", red, 0, 11), 0);
  EXPECT_EQ(request(control, bitmap_combo_control::ADD, "None", nullptr, 0, 22), 0);
  EXPECT_EQ(request(control, bitmap_combo_control::ADD, "Dashed", nullptr, 1, 33), 0);
  // The bitmap stays the caller's; the list holds its own copy.
  EXPECT_TRUE(DeleteObject(red));
  // The empty picture and the red one make 2. "None" names picture 0 and "Dashed" picture 1 by
  // index alone, so neither adds a picture.
  EXPECT_EQ(ImageList_GetImageCount(record->images), 2);
  ASSERT_EQ(items(control), 3);
  COMBOBOXEXITEMA item{};
  item.mask = CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
  item.iItem = 0;
  ASSERT_TRUE(SendMessageA(child(control), CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  // Picture 0 is the empty one, so the first bitmap added becomes picture 1, for the plain and the
  // selected state alike.
  EXPECT_EQ(item.iImage, 1);
  EXPECT_EQ(item.iSelectedImage, 1);

  // Nothing selected: an empty text.
  EXPECT_STREQ(selection(control)->text, "");
  EXPECT_EQ(request(control, bitmap_combo_control::SELECT, "Dashed"), 0);
  const rc_bitmap_item_s* chosen = selection(control);
  EXPECT_EQ(chosen, &record->value);
  EXPECT_STREQ(chosen->text, "Dashed");
  EXPECT_EQ(chosen->data, 33u);
  EXPECT_EQ(chosen->operation, 0u);
  // Texts match exactly: another case selects and removes nothing.
  request(control, bitmap_combo_control::SELECT, "solid");
  EXPECT_STREQ(selection(control)->text, "Dashed");
  request(control, bitmap_combo_control::REMOVE, "none");
  EXPECT_EQ(items(control), 3);
  request(control, bitmap_combo_control::REMOVE, "None");
  EXPECT_EQ(items(control), 2);
  EXPECT_STREQ(selection(control)->text, "Dashed");
  // Other operations and unreadable records do nothing.
  EXPECT_EQ(request(control, 9, "Solid"), 0);
  EXPECT_EQ(SendMessageA(control, ribbon_control::SET_VALUE, 0, 0), 0);
  EXPECT_EQ(items(control), 2);
  request(control, bitmap_combo_control::EMPTY, "");
  EXPECT_EQ(items(control), 0);
}

// An added picture's index comes back in the record, so that the caller
// can add the same picture again by its index alone.
TEST_F(BitmapCombo, AnAddedPictureGivesBackItsIndex) {
  HWND control = make_combo(200);
  rc_bitmap_combo_s* record = ribbon_controls::bitmap_combo_record(control);
  rc_bitmap_item_s item{};
  item.operation = bitmap_combo_control::ADD;
  item.bitmap = solid(RGB(0, 0, 255));
  // Starting from -1 shows that the control wrote the index, since no picture has that number.
  item.index = -1;
  std::snprintf(item.text, sizeof item.text, "%s", "Blue");
  ASSERT_EQ(SendMessageA(control, ribbon_control::SET_VALUE, reinterpret_cast<WPARAM>(&item), 0), 0);
  DeleteObject(item.bitmap);
  // With the empty picture at 0, the blue one gets index 1: two pictures, less one.
  EXPECT_EQ(item.index, ImageList_GetImageCount(record->images) - 1);
  const int given = item.index;
  // Without a bitmap the index left in the record by the first add is what picks the picture.
  item.bitmap = nullptr;
  std::snprintf(item.text, sizeof item.text, "%s", "Blue again");
  ASSERT_EQ(SendMessageA(control, ribbon_control::SET_VALUE, reinterpret_cast<WPARAM>(&item), 0), 0);
  EXPECT_EQ(item.index, given);
  EXPECT_EQ(ImageList_GetImageCount(record->images), given + 1) << "no second copy";
}

TEST_F(BitmapCombo, ABitmapTheListRefusesIsAnInternalError) {
  HWND control = make_combo(200);
  // The refused bitmap raises an internal error box. The runner answers it at once; without it the
  // test would wait for a person.
  mb::set_dialog_runner([](mb::mb_control_s*) { return mb::IDOK; });
  EXPECT_EQ(request(control, bitmap_combo_control::ADD, "Broken",
                    reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(0x123457)), 0, 0),
            -1);
  mb::set_dialog_runner(nullptr);
  // The failed add leaves no item behind, not even one without a picture.
  EXPECT_EQ(items(control), 0);
}

TEST_F(BitmapCombo, APickTellsTheParentAndASecondCreateFails) {
  HWND control = make_combo(200);
  request(control, bitmap_combo_control::ADD, "One", nullptr, 0, 1);
  request(control, bitmap_combo_control::ADD, "Two", nullptr, 0, 2);
  // The extended combo wraps an ordinary combo box. That inner window is the one that reports
  // picks to its parent, so its handle goes along as the sender.
  HWND inner = reinterpret_cast<HWND>(SendMessageA(child(control), CBEM_GETCOMBOCONTROL, 0, 0));
  ASSERT_NE(inner, nullptr);
  heard().clear();
  // As the combo box reports a pick by the user.
  SendMessageA(child(control), WM_COMMAND, MAKEWPARAM(1001, CBN_SELCHANGE), reinterpret_cast<LPARAM>(inner));
  // The parent hears the pick under code 0 and the outer control's id, not as CBN_SELCHANGE from
  // the combo.
  EXPECT_EQ(count(ID, 0), 1);
  // Other notifications of the combo are not passed on.
  SendMessageA(child(control), WM_COMMAND, MAKEWPARAM(1001, CBN_DROPDOWN), reinterpret_cast<LPARAM>(inner));
  EXPECT_EQ(count(ID, 0), 1);
  EXPECT_EQ(count(ID, CBN_DROPDOWN), 0);
  mb::set_dialog_runner([](mb::mb_control_s*) { return mb::IDOK; });
  CREATESTRUCTA again{};
  // A control that already has its record refuses WM_CREATE with -1, the answer that makes window
  // creation fail.
  EXPECT_EQ(SendMessageA(control, WM_CREATE, 0, reinterpret_cast<LPARAM>(&again)), -1);
  mb::set_dialog_runner(nullptr);
  paint_now(control);
  EXPECT_TRUE(save_bitmap_png(window_surface(parent), "bitmap_combo_snapshot.png"));
}

}  // namespace
