// The in-place editor: text conventions on open and write, the keys that
// end an edit, the parent's refusals, the count display and its format.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Dialog/grid/tests/grid_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"

using namespace win;
using grid_testing::GRID;
using grid_testing::GridTest;

namespace {

class GridEditor : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    parent = grid_testing::attach_logging_parent(object, &log);
    send(3376, DCC_EDIT_MODE_ALLOWED);
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(grid);
  }
  void TearDown() override {
    object->edit_control_destroy();
    grid_testing::detach_logging_parent(object, dialog, parent);
    GridTest::TearDown();
  }
  std::string editor_text() {
    char16_t wide[256] = {};
    GetWindowTextW(object->edit_window, wide, 256);
    std::string out;
    for (char16_t* p = wide; *p; ++p) out += static_cast<char>(*p);
    return out;
  }
  void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  HWND parent = nullptr;
  grid_testing::parent_log log;
};

}  // namespace

TEST_F(GridEditor, LineBreaksAreShownAsCrLfAndKeptAsCr) {
  add("x\ty");
  ASSERT_EQ(object->set_cell_text(0, 0, "a\rb"), 0);
  ASSERT_EQ(object->edit_control_open(0, 0, 0), 0);
  ASSERT_NE(object->edit_window, nullptr);
  EXPECT_EQ(object->edit_kind, 1);
  EXPECT_EQ(object->edit_multi_line, 1);
  EXPECT_EQ(editor_text(), "a\r\nb");
  SetWindowTextA(object->edit_window, "a\r\nc");
  EXPECT_EQ(send32(3196, 0, 0), 0x20000000u);
  EXPECT_EQ(text(0, 0), "a\rc");
  EXPECT_EQ(object->edit_window, nullptr);
  // A bare LF opens as a space.
  object->set_cell_text(0, 1, "p\nq");
  object->edit_control_open(0, 1, 0);
  EXPECT_EQ(editor_text(), "p q");
  EXPECT_EQ(object->edit_multi_line, 0);
}

TEST_F(GridEditor, EnterTabAndEscReachTheGrid) {
  add("old\tx");
  object->edit_control_open(0, 0, 0);
  SetWindowTextA(object->edit_window, "new");
  SendMessageA(object->edit_window, WM_CHAR, VK_ESCAPE, 1);
  EXPECT_EQ(object->edit_window, nullptr);
  pump();  // the end-of-focus message writes nothing after Esc
  EXPECT_EQ(text(0, 0), "old");
  object->edit_control_open(0, 0, 0);
  SetWindowTextA(object->edit_window, "new");
  SendMessageA(object->edit_window, WM_CHAR, VK_RETURN, 1);
  EXPECT_EQ(object->edit_window, nullptr);
  EXPECT_EQ(text(0, 0), "new");
  pump();
  EXPECT_EQ(send32(3572, VK_TAB, 0), 0x82000000u);  // no editor open
}

TEST_F(GridEditor, TheParentMayRefuseTheEditOrTheChange) {
  add("keep\tx");
  log.answers[DCN_EDIT_CONTROL_ACTIVATE] = 1;
  EXPECT_EQ(static_cast<uint32_t>(object->edit_control_open(0, 0, 0)), 0x82000000u);
  EXPECT_EQ(object->edit_window, nullptr);
  log.answers.erase(DCN_EDIT_CONTROL_ACTIVATE);
  log.answers[DCN_EDIT_CHANGING] = -5;
  object->edit_control_open(0, 0, 0);
  SetWindowTextA(object->edit_window, "other");
  EXPECT_EQ(object->edit_control_update_cell(), -5);
  EXPECT_EQ(text(0, 0), "keep");
  EXPECT_NE(object->edit_window, nullptr);  // a refused change leaves the editor open
  log.answers.erase(DCN_EDIT_CHANGING);
  EXPECT_EQ(object->edit_control_update_cell(), 0);
  EXPECT_EQ(text(0, 0), "other");
  EXPECT_TRUE(log.heard(DCN_EDIT_CHANGE));
}

TEST_F(GridEditor, TheCountDisplayNeedsTwoNumbersAndColoursNearTheMaximum) {
  struct {
    const char* format;
    uint32_t answer;
  } formats[] = {{"%d%%", 0x84000000}, {"%s %d %d", 0x84000000}, {"%d of %d", 0x20000000}, {"", 0x20000000},
                 {"%d of %d", 0x20000000}};
  for (const auto& f : formats) EXPECT_EQ(send32(3204, 0, reinterpret_cast<LPARAM>(f.format)), f.answer) << f.format;
  HWND status = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 100, 20, dialog, nullptr, nullptr, nullptr);
  EXPECT_EQ(send32(3375, reinterpret_cast<WPARAM>(status)), 0x20000000u);
  add("\tx");
  log.answers[DCN_GET_EDIT_CONTROL_SIZE] = 50;
  object->edit_control_open(0, 0, 0);
  EXPECT_EQ(object->edit_maximum, 50);
  struct {
    int length;
    COLORREF colour;
  } lengths[] = {{30, 0}, {31, 0x137DFF}, {50, 0x137DFF}, {51, 0xFF}};
  for (const auto& k : lengths) {
    SetWindowTextA(object->edit_window, std::string(static_cast<size_t>(k.length), 'a').c_str());
    object->edit_control_command_message(WPARAM{EN_CHANGE} << 16);
    EXPECT_EQ(object->edit_status_color, k.colour) << k.length;
    char shown[64] = {};
    GetWindowTextA(status, shown, sizeof shown);
    EXPECT_EQ(std::string(shown), std::to_string(k.length) + " of 50");
  }
  object->edit_control_destroy();
  char shown[64] = "x";
  GetWindowTextA(status, shown, sizeof shown);
  EXPECT_STREQ(shown, "");
  DestroyWindow(status);
}

TEST_F(GridEditor, OverwriteStartsFromTheTypedKey) {
  add("filled\tx");
  send(3376, DCC_EDIT_MODE_ALLOWED | DCC_EDIT_OVERWRITE);
  object->edit_control_open(0, 0, 'x');
  pump();
  EXPECT_EQ(editor_text(), "x");
  // Opening another cell closes this one without writing it.
  object->edit_control_open(0, 1, 0);
  EXPECT_EQ(text(0, 0), "filled");
  EXPECT_EQ(object->edit_column, 1);
}

TEST_F(GridEditor, OnlyEditableCellsOpenFromTheCaret) {
  add("a\tb");
  POINT cell{0, 0};
  send(3326, reinterpret_cast<WPARAM>(&cell), DS_CF_DISPLAY_CHECKBOX);
  EXPECT_EQ(send32(3192), 0x20000000u);
  EXPECT_EQ(object->edit_window, nullptr);
  object->caret_column = 1;
  uint32_t data = 0, flags = DS_CF_READ_ONLY;
  object->sheet->set_cell_flags(0, 1, &data, &flags);
  EXPECT_EQ(send32(3192), 0x81000000u);
  send(3376, 0);
  EXPECT_EQ(send32(3192), 0x81000000u);
}
