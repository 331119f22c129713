// The grid's right button, pop-up menus in notification mode, the
// context-menu key and the mouse wheel.
#include <gtest/gtest.h>

#include "FrameWork/Dialog/grid/tests/grid_fixture.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"

using namespace win;
using grid_testing::GRID;
using grid_testing::GridTest;

namespace {

// These tests drive the grid with mouse, key and wheel messages and check its selection, cell
// texts, scroll position and the notifications its parent logged. The fixture fills thirty rows of
// three columns, shows the window so that mouse coordinates have cells to hit, and lends the
// application record a menu object for the length of a test. A pop-up menu runs its own loop
// inside the message that opens it, so the menu test queues its keys first. The window named here
// tells the timer callback which loop to end if those keys fail to.
HWND menu_owner = nullptr;
// A timer set without a window keeps firing until it is killed by its id, so that comes first. The
// posted Escape closes the menu, and the failure is recorded without stopping the test, which lets
// its cleanup run.
void menu_watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (menu_owner) PostMessageA(menu_owner, WM_KEYDOWN, VK_ESCAPE, 0);
  ADD_FAILURE() << "a menu loop ran into the watchdog";
}

class GridPopups : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    parent = grid_testing::attach_logging_parent(object, &log);
    for (int r = 0; r < 30; ++r) add("a\tb\tc");
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(grid);
    saved_menu = support::app()->menu;
    support::app()->menu = &menus;
  }
  void TearDown() override {
    // The application record points at a member of this fixture, so the earlier pointer has to be
    // back before the fixture goes away.
    support::app()->menu = saved_menu;
    grid_testing::detach_logging_parent(object, dialog, parent);
    GridTest::TearDown();
  }
  // Packs a point inside the cell as a mouse message carries it, y in the high word and x in the
  // low. A cell with top 32, bottom 48 and left 0 gives y 40 and x 6, which is 0x00280006. The
  // rectangle call's answer is not checked, so the cell has to be in view.
  LPARAM at_cell(int row, int column) {
    RECT r{};
    object->get_cell_edit_rect(row, column, &r, 0);
    return static_cast<LPARAM>((static_cast<uint32_t>((r.top + r.bottom) / 2) << 16) | static_cast<uint32_t>(r.left + 6));
  }
  void right_click(int row, int column) {
    SendMessageA(grid, WM_RBUTTONDOWN, MK_RBUTTON, at_cell(row, column));
    SendMessageA(grid, WM_RBUTTONUP, 0, at_cell(row, column));
  }
  HWND parent = nullptr;
  grid_testing::parent_log log;
  menu_support menus;
  void* saved_menu = nullptr;
};

TEST_F(GridPopups, ARightClickKeepsOrReplacesTheSelection) {
  object->select_mode = DCC_SELECT_MODE_CELL | DCC_SELECT_MODE_MULTIPLE;
  select(DS_SELECT_CELLS, {{1, 0}, {1, 1}, {2, 0}});
  right_click(1, 1);
  EXPECT_EQ(object->selection.size(), 3u);
  right_click(3, 2);
  ASSERT_EQ(object->selection.size(), 1u);
  EXPECT_EQ(object->selection[0].row, 3);
  EXPECT_EQ(object->selection[0].column, 2);
  EXPECT_TRUE(log.heard(DCN_RIGHT_CLICK));
}

TEST_F(GridPopups, ARightClickOperatesACheckBoxOnlyOutsideASelection) {
  object->select_mode = DCC_SELECT_MODE_CELL;
  // A POINT holds the column in x and the row in y, so this is row 4, column 0, the reverse of the
  // argument order of text and set_cell_text.
  POINT box{0, 4};
  send(3326, reinterpret_cast<WPARAM>(&box), DS_CF_DISPLAY_CHECKBOX_AUTO);
  object->set_cell_text(4, 0, "0");
  // Painting rebuilds the region table that hit tests read, so the check box has to be painted
  // before it is clicked.
  UpdateWindow(grid);
  object->selection.clear();
  right_click(4, 0);
  EXPECT_EQ(text(4, 0), "0");  // selected, not toggled
  ASSERT_EQ(object->selection.size(), 1u);
  select(DS_SELECT_CELLS, {{0, 2}});
  right_click(4, 0);
  EXPECT_EQ(text(4, 0), "1");
}

TEST_F(GridPopups, NotificationModeAnnouncesTheMenuAndPassesCommandsFrom100) {
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 50, "Low");
  AppendMenuA(menu, MF_STRING, 150, "High");
  EXPECT_EQ(send32(3356, 0x10000, reinterpret_cast<LPARAM>(menu)), 0x20000000u);
  menu_owner = grid;
  struct {
    std::initializer_list<WPARAM> keys;
    int command;
    bool passed;
  } cases[] = {{{VK_DOWN, VK_RETURN}, 50, false}, {{VK_DOWN, VK_DOWN, VK_RETURN}, 150, true}};
  for (const auto& k : cases) {
    // Without this a code logged in the first round would still count as heard in the second.
    log.codes.clear();
    UINT_PTR dog = SetTimer(nullptr, 0, 3000, menu_watchdog);
    // Posted, not sent: the keys wait in the queue until the menu loop, which runs inside the
    // SendMessage below, fetches them. One Down reaches command 50, two reach 150.
    for (WPARAM key : k.keys) PostMessageA(grid, WM_KEYDOWN, key, 0);
    SendMessageA(grid, WM_RBUTTONDOWN, MK_RBUTTON, at_cell(2, 1));
    KillTimer(nullptr, dog);
    EXPECT_TRUE(log.heard(DCN_POPUP_MENU_CELL)) << k.command;
    EXPECT_EQ(log.heard(k.command), k.passed) << k.command;
  }
  menu_owner = nullptr;
  // The grid gives up the menu handle before the menu is destroyed.
  send(3356, 0, 0);
  DestroyMenu(menu);
  // Heading menus that are not set answer ERROR_SOFT.
  EXPECT_EQ(static_cast<uint32_t>(object->heading_popup(0)), 0x80000000u);
  EXPECT_EQ(static_cast<uint32_t>(object->corner_popup_menu()), 0x80000000u);
}

TEST_F(GridPopups, TheContextKeyWithoutAMenuTellsTheParentWhereTheCaretIs) {
  object->caret_row = 25;  // scrolled out of view
  object->caret_column = 1;
  // Windows passes -1 in place of a mouse position when the context menu comes from the keyboard.
  // With the caret out of view the expected point is a half less a sixth of the client area: a
  // width of 300 gives 150 - 50 = 100.
  SendMessageA(grid, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid), -1);
  EXPECT_TRUE(log.heard(DCN_CONTEXT_MENU_KEY));
  EXPECT_EQ(object->click_data.mc_x, object->client_width / 2 - object->client_width / 6);
  EXPECT_EQ(object->click_data.mc_y, object->client_height / 2 - object->client_height / 6);
  EXPECT_EQ(object->click_data.r_x, 25);
}

TEST_F(GridPopups, TheWheelScrollsByNotches) {
  auto wheel = [&](int distance) {
    // The distance travels in the high word. The cast to 16 bits keeps a negative one from
    // spreading into the bits above: -120 becomes 0xFF88.
    SendMessageA(grid, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(distance)) << 16, 0);
  };
  wheel(-60);  // less than a notch: nothing
  EXPECT_EQ(object->viewport.v_position, 0);
  wheel(-120);
  EXPECT_EQ(object->viewport.v_position, 2 * 16);
  wheel(120);
  EXPECT_EQ(object->viewport.v_position, 0);
  // A sheet of 3000 pixels gives the sideways steps room: 20 pixels for a notch with Shift, a
  // whole view width with Control as well.
  object->sheet->sheet_width = 3000;
  set_key_state(VK_SHIFT, true);
  wheel(-120);
  EXPECT_EQ(object->viewport.h_position, 20);
  set_key_state(VK_CONTROL, true);
  wheel(-120);
  EXPECT_EQ(object->viewport.h_position, 20 + object->view_width);
  set_key_state(VK_CONTROL, false);
  set_key_state(VK_SHIFT, false);
}

}  // namespace
