// The tool control offscreen: the layout of buttons, spacers and
// separators, the add and padding messages with their refusals, a click
// (released over the button or outside it) and the pop-up position.
#include "FrameWork/Dialog/controls/tool_control.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "FrameWork/Dialog/controls/tests/control_fixture.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "Platform/win/gdi.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Shared by the whole suite, so SetUp empties it, and a test that clicks in several stages clears
// it in between.
std::vector<int> clicked;  // command ids the parent got

// Only commands with a zero high word are recorded.
LRESULT parent_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND && HIWORD(wparam) == 0) clicked.push_back(LOWORD(wparam));
  return DefWindowProcA(window, message, wparam, lparam);
}

class ToolControl : public ::testing::Test {
 protected:
  // Runs once before the first test: the parent's window class has to exist before any SetUp
  // creates a window of it.
  static void SetUpTestSuite() {
    control_testing::start_offscreen("tool_control_parent", parent_proc);
  }
  void SetUp() override {
    parent = CreateWindowExA(0, "tool_control_parent", "Parent", WS_OVERLAPPEDWINDOW, 0, 0, 400, 100, nullptr,
                             nullptr, nullptr, nullptr);
    ShowWindow(parent, SW_SHOW);
    strip = CreateWindowExA(0, "tool_control", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 30, parent,
                            reinterpret_cast<HMENU>(intptr_t{77}), nullptr, nullptr);
    // A failure here skips the test body, but TearDown still runs.
    ASSERT_NE(strip, nullptr);
    image = CreateBitmap(16, 16, 1, 32, nullptr);
    clicked.clear();
  }
  void TearDown() override {
    // The strip is destroyed with its parent. The bitmap stays the test's to delete, because the
    // control keeps a copy of its own.
    DestroyWindow(parent);
    DeleteObject(image);
  }
  // Packs the kind and the id into one number, the id in the low 16 bits; a larger id would change
  // the kind. The value is a bitmap for a button and a width for a spacer or separator.
  LRESULT add(uint32_t kind, int id, LPARAM value) {
    return SendMessageA(strip, tool_control::ADD, kind | static_cast<uint32_t>(id), value);
  }
  HWND parent = nullptr, strip = nullptr;
  HBITMAP image = nullptr;
};

TEST_F(ToolControl, ItemsAreLaidOutWithPaddingAfterButtonsOnly) {
  EXPECT_EQ(SendMessageA(strip, tool_control::PADDING, 4, -1), tool_control::HANDLED);
  EXPECT_EQ(add(tool_control::BUTTON, 101, reinterpret_cast<LPARAM>(image)), tool_control::HANDLED);
  EXPECT_EQ(add(tool_control::SEPARATOR, 0, 8), tool_control::HANDLED);
  EXPECT_EQ(add(tool_control::BUTTON, 102, reinterpret_cast<LPARAM>(image)), tool_control::HANDLED);
  EXPECT_EQ(add(tool_control::SPACER, 0, 0), tool_control::HANDLED);
  EXPECT_EQ(add(tool_control::SPACER, 0, 250), tool_control::HANDLED);
  tool_control* control = tool_control::of(strip);
  ASSERT_NE(control, nullptr);
  // Positions are normally set by the paint, so the test asks for the layout directly. The first
  // button takes 16 + 4 of padding, the separator at 20 its bare 8, and the button at 28 again 20,
  // which puts the first spacer at 48. Spacer widths are held within limits: 0 becomes 5 and 250
  // becomes 100.
  control->layout();
  ASSERT_EQ(control->items.size(), 5u);
  EXPECT_EQ(control->items[0].x, 0);
  EXPECT_EQ(control->items[1].x, 20);
  EXPECT_EQ(control->items[2].x, 28);
  EXPECT_EQ(control->items[3].x, 48);
  EXPECT_EQ(control->items[3].width, 5);
  EXPECT_EQ(control->items[4].width, 100);
  EXPECT_EQ(control->items[1].height, 16);  // the tallest button before it
  EXPECT_NE(control->items[0].bitmap, image);  // the button's own copy
}

TEST_F(ToolControl, AddAndPaddingRefusals) {
  struct row {
    WPARAM wparam;
    LPARAM lparam;
    LRESULT answer;
  } rows[] = {
      {0x30000 | 5, 0, ERROR_FUNCTION_NOT_SUPPORTED},
      {0x40000 | 5, 0, ERROR_RANGE},
      {0x20000 | 5, 0, ERROR_RANGE | 2},                                   // no bitmap
      {0x20000 | 5, reinterpret_cast<LPARAM>(HBITMAP{}), ERROR_RANGE | 2},
      {0x10000 | 5, 0, ERROR_PARAMETER | 10},                              // no path
      {0x10000 | 5, reinterpret_cast<LPARAM>("/nonexistent/x.bmp"), ERROR_FILE | 2},
  };
  // The answers are compared as 32-bit values, since a negative code could otherwise differ in the
  // upper half of the wider LRESULT.
  for (const row& r : rows)
    EXPECT_EQ(static_cast<int>(SendMessageA(strip, tool_control::ADD, r.wparam, r.lparam)), static_cast<int>(r.answer))
        << std::hex << r.wparam;
  // With a zero wparam the message carries a pointer to a request, whose first member is its size.
  // 60 is refused and the 64 used below is accepted.
  tc_add_request_s wrong{60, tool_control::SPACER, 0, 0, 10, nullptr, nullptr, nullptr};
  EXPECT_EQ(static_cast<int>(SendMessageA(strip, tool_control::ADD, 0, reinterpret_cast<LPARAM>(&wrong))),
            ERROR_RANGE | 1);
  tc_add_request_s request{64, tool_control::BUTTON, 9, 1, 0, image, nullptr, "Save the file"};
  EXPECT_EQ(SendMessageA(strip, tool_control::ADD, 0, reinterpret_cast<LPARAM>(&request)), tool_control::HANDLED);
  tool_control* control = tool_control::of(strip);
  // One item in all, so the refused requests above left nothing behind.
  ASSERT_EQ(control->items.size(), 1u);
  // The request brings a single bitmap, so the grayed one has to come from the control.
  EXPECT_NE(control->items[0].grayed, nullptr);
  EXPECT_EQ(control->items[0].tooltip, 1);
  // Slot 0 of the tips is taken by a placeholder, which is why the first real tooltip has index 1.
  EXPECT_EQ(control->tips[0], "--");

  // 21 is too much on either axis; the low bits of the answer tell which, 1 for x and 2 for y.
  EXPECT_EQ(static_cast<int>(SendMessageA(strip, tool_control::PADDING, 21, 0)), ERROR_RANGE | 1);
  EXPECT_EQ(static_cast<int>(SendMessageA(strip, tool_control::PADDING, 0, 21)), ERROR_RANGE | 2);
  EXPECT_EQ(SendMessageA(strip, tool_control::PADDING, 7, 3), tool_control::HANDLED);
  // -1 leaves an axis as it is, so 7 and 3 survive this call.
  EXPECT_EQ(SendMessageA(strip, tool_control::PADDING, static_cast<WPARAM>(-1), -1), tool_control::HANDLED);
  EXPECT_EQ(control->padding_x, 7);
  EXPECT_EQ(control->padding_y, 3);
  EXPECT_EQ(SendMessageA(strip, tool_control::NOTHING_1, 0, 0), tool_control::HANDLED);
  EXPECT_EQ(static_cast<int>(SendMessageA(strip, tool_control::POPUP_POSITION, 0, 0)), ERROR_PARAMETER);
}

TEST_F(ToolControl, AClickSendsTheCommandOnlyWhenReleasedOverTheButton) {
  add(tool_control::BUTTON, 101, reinterpret_cast<LPARAM>(image));
  add(tool_control::BUTTON, 102, reinterpret_cast<LPARAM>(image));
  UpdateWindow(strip);  // the paint lays the strip out and makes its regions
  // Without padding the buttons cover x from 0 to 15 and from 16 to 31, so 20 is on button 102.
  SendMessageA(strip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
  SendMessageA(strip, WM_LBUTTONUP, 0, MAKELPARAM(200, 5));  // outside
  EXPECT_TRUE(clicked.empty());
  // A release outside must also end the press, or a later release could still act on the button.
  EXPECT_EQ(tool_control::of(strip)->pressed, -1);
  SendMessageA(strip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
  SendMessageA(strip, WM_LBUTTONUP, 0, MAKELPARAM(21, 6));
  EXPECT_EQ(clicked, (std::vector<int>{102}));
  POINT popup{};
  // After the click the position is the lower left corner of the button that was clicked, in
  // screen coordinates: x 16, where button 102 starts, and y 16, its height.
  EXPECT_EQ(SendMessageA(strip, tool_control::POPUP_POSITION, 0, reinterpret_cast<LPARAM>(&popup)),
            tool_control::HANDLED);
  POINT expected{16, 16};
  ClientToScreen(strip, &expected);
  EXPECT_EQ(popup.x, expected.x);
  EXPECT_EQ(popup.y, expected.y);

  // Disabled, every button is drawn grayed and nothing is pressed.
  EnableWindow(strip, FALSE);
  for (const tc_item_s& item : tool_control::of(strip)->items) EXPECT_NE(item.grayed, nullptr);
  clicked.clear();
  // Sent messages reach a disabled window too, unlike real mouse input, so the control itself has
  // to ignore the press.
  SendMessageA(strip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
  SendMessageA(strip, WM_LBUTTONUP, 0, MAKELPARAM(21, 6));
  EXPECT_TRUE(clicked.empty());
}

}  // namespace
