// The grid's keyboard: caret moves by key and mode, wrapping, merged cells,
// template mode, paging, the first Down of a fresh list, Shift extending the
// selection, Tab out of the last cell, keys passed on, Space and characters
// on control cells, Up and Down on combo cells, and the caret's placement.
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Dialog/grid/tests/grid_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/input.h"

using namespace win;
using grid_testing::GRID;
using grid_testing::GridTest;

namespace {

// Keyboard handling is tested on a grid of four rows and three columns whose parent logs the
// notifications it receives. A test puts the caret in place, sends a key or character straight to
// the grid window, and checks the caret, the selection, the cell texts or the log. The select mode
// is set by the tests themselves, because it decides whether keys move by cell or by row. Shift is
// simulated through set_key_state and has to be released again.
class GridKeys : public GridTest {
 protected:
  // The base set-up comes first because the parent is attached to its object, and the rows and the
  // paint need its windows.
  void SetUp() override {
    GridTest::SetUp();
    parent = grid_testing::attach_logging_parent(object, &log);
    for (int r = 0; r < 4; ++r) add("a\tb\tc");
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(grid);
  }
  void TearDown() override {
    // Releases Shift even if a test stopped at a failed assertion, so that the next test does not
    // start with it held.
    set_key_state(VK_SHIFT, false);
    // Detached before the base tear-down, while object and dialog can still be used.
    grid_testing::detach_logging_parent(object, dialog, parent);
    GridTest::TearDown();
  }
  void press(WPARAM key) { SendMessageA(grid, WM_KEYDOWN, key, 0); }
  void type(WPARAM ch) { SendMessageA(grid, WM_CHAR, ch, 0); }
  // Writes the fields directly, so nothing is checked or notified, and the selection and the
  // anchor stay as they were. Tests that depend on those set them separately.
  void caret(int row, int column) {
    object->caret_row = row;
    object->caret_column = column;
  }
  std::pair<int, int> at() const { return {object->caret_row, object->caret_column}; }
  // Kept from the set-up because detaching needs it again.
  HWND parent = nullptr;
  grid_testing::parent_log log;
};

// The two ends differ: Right on the last cell (3, 2) still wraps its column and lands on (3, 0),
// while Left on (0, 0) stays there.
TEST_F(GridKeys, CursorKeysMoveTheCaretAndWrapAtTheRowEnds) {
  object->select_mode = DCC_SELECT_MODE_CELL;
  struct {
    const char* what;
    int row, column;
    WPARAM key;
    int to_row, to_column;
  } cases[] = {
      {"right", 1, 0, VK_RIGHT, 1, 1},
      {"right past the last column", 1, 2, VK_RIGHT, 2, 0},
      {"right on the last cell: column 0 of the last row", 3, 2, VK_RIGHT, 3, 0},
      {"left from the first column", 2, 0, VK_LEFT, 1, 2},
      {"left on the first cell", 0, 0, VK_LEFT, 0, 0},
      {"up on row 0", 0, 1, VK_UP, 0, 1},
      {"down on the last row", 3, 1, VK_DOWN, 3, 1},
      {"home", 2, 2, VK_HOME, 2, 0},
      {"end", 2, 0, VK_END, 2, 2},
      {"tab wraps as right without in-place editing", 0, 2, VK_TAB, 1, 0},
  };
  for (const auto& k : cases) {
    caret(k.row, k.column);
    press(k.key);
    EXPECT_EQ(at(), std::make_pair(k.to_row, k.to_column)) << k.what;
  }
}

TEST_F(GridKeys, TheFirstDownOnAFreshListSelectsRowZero) {
  object->select_mode = DCC_SELECT_MODE_ROW;
  // An empty selection with the caret on row 0 is the fresh state: the first Down selects row 0
  // without moving, and only the second goes to row 1.
  object->selection.clear();
  caret(0, 0);
  press(VK_DOWN);
  EXPECT_EQ(object->caret_row, 0);
  ASSERT_EQ(object->selection.size(), 1u);
  EXPECT_EQ(object->selection[0].row, 0);
  EXPECT_TRUE(log.heard(DCN_SELECT_CHANGE));
  press(VK_DOWN);
  EXPECT_EQ(object->caret_row, 1);
  EXPECT_EQ(object->selection[0].row, 1);
  // Column -1 marks an entry that stands for the whole row.
  EXPECT_EQ(object->selection[0].column, -1);
}

TEST_F(GridKeys, ShiftExtendsTheSelectionFromTheAnchor) {
  object->select_mode = DCC_SELECT_MODE_CELL | DCC_SELECT_MODE_MULTIPLE;
  caret(0, 0);
  object->anchor_row = 0, object->anchor_column = 0;
  set_key_state(VK_SHIFT, true);
  press(VK_DOWN);
  press(VK_RIGHT);
  set_key_state(VK_SHIFT, false);
  // From the anchor (0, 0) the caret went to (1, 1), so the region is 2 rows by 2 columns, 4
  // cells.
  EXPECT_EQ(object->selection.size(), 4u);
  EXPECT_EQ(object->select_kind, DS_SELECT_REGION);
  press(VK_DOWN);  // without Shift the list empties and the anchor follows
  EXPECT_TRUE(object->selection.empty());
  EXPECT_EQ(object->anchor_row, 2);
  // Multiple row mode: Shift selects the rows from the anchor.
  object->select_mode = DCC_SELECT_MODE_ROW | DCC_SELECT_MODE_MULTIPLE;
  // The anchor was left on row 2 by the last key and caret() does not move it, so it is reset by
  // hand.
  object->anchor_row = 0;
  caret(0, 0);
  set_key_state(VK_SHIFT, true);
  press(VK_DOWN);
  press(VK_DOWN);
  set_key_state(VK_SHIFT, false);
  ASSERT_EQ(object->selection.size(), 3u);
  EXPECT_EQ(object->selection[2].row, 2);
}

TEST_F(GridKeys, MergedCellsAndTemplateModeChooseTheCell) {
  object->select_mode = DCC_SELECT_MODE_CELL;
  // Points are column first, so the merge covers columns 0 and 1 of row 1. Down from (0, 1) would
  // reach (1, 1), which lies inside it, and the caret goes to (1, 0).
  POINT first{0, 1}, last{1, 1};
  ASSERT_EQ(send32(3282, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last)), 0x20000000u);
  caret(0, 1);
  press(VK_DOWN);  // onto the merge: its first cell
  EXPECT_EQ(at(), std::make_pair(1, 0));
  // Template mode skips a read-only cell.
  object->grid_flags |= 0x1000;
  uint32_t data = 0, flags = 0;
  // The flags are read first so that writing them back adds only the read-only bit.
  object->sheet->get_cell_flags(2, 1, &data, &flags);
  flags |= DS_CF_READ_ONLY;
  object->sheet->set_cell_flags(2, 1, &data, &flags);
  caret(2, 0);
  press(VK_RIGHT);
  EXPECT_EQ(at(), std::make_pair(2, 2));
  caret(2, 2);
  press(VK_LEFT);
  EXPECT_EQ(at(), std::make_pair(2, 0));
}

TEST_F(GridKeys, PagingMovesTwoThirdsOfTheView) {
  // With the four rows of the set-up this makes 64, so the last row is 63.
  for (int r = 0; r < 60; ++r) add("x\ty\tz");
  object->select_mode = DCC_SELECT_MODE_CELL;
  // Without row records the rows have the default height, which the expected numbers are based on.
  ASSERT_FALSE(object->sheet->has_row_array());
  object->sheet->default_row_height = 16;
  // Two thirds of 300 is 200 pixels, which holds 12 whole rows of 16. So 0 goes to 12 and 20 back
  // to 8, while 5 stops at row 0 and 60 at row 63.
  object->view_height = 300;
  struct {
    int from;
    WPARAM key;
    int to;
  } cases[] = {{0, VK_NEXT, 12}, {12, VK_NEXT, 24}, {20, VK_PRIOR, 8}, {5, VK_PRIOR, 0}, {60, VK_NEXT, 63}};
  for (const auto& k : cases) {
    caret(k.from, 0);
    press(k.key);
    // Set again so that the next case also pages by a view of 300 pixels.
    object->view_height = 300;
    EXPECT_EQ(object->caret_row, k.to) << k.from;
  }
}

TEST_F(GridKeys, TabOutUnusedKeysAndTheOwner) {
  object->select_mode = DCC_SELECT_MODE_CELL;
  // With editing allowed, Tab on the last cell reports DCN_TAB_OUT and leaves the caret, instead
  // of wrapping as Right does.
  send(3376, DCC_EDIT_MODE_ALLOWED);
  caret(3, 2);
  log.codes.clear();
  press(VK_TAB);
  EXPECT_TRUE(log.heard(DCN_TAB_OUT));
  EXPECT_EQ(at(), std::make_pair(3, 2));
  // A key the grid does not use is reported to the dialog.
  log.codes.clear();
  EXPECT_EQ(send32(WM_KEYDOWN, 0x74 /* F5 */, 0), 0u);
  EXPECT_TRUE(log.heard(DCN_VK_NOTIFY));
  // The report of unused keys depends on this style: without it the same key stays silent.
  object->window_style &= ~LBS_NOTIFY;
  log.codes.clear();
  press(0x74 /* F5 */);
  EXPECT_FALSE(log.heard(DCN_VK_NOTIFY));
}

TEST_F(GridKeys, SpaceAndCharactersOperateControlCells) {
  object->select_mode = DCC_SELECT_MODE_CELL;
  send(3376, DCC_EDIT_MODE_ALLOWED);
  // Outside a dialog the keys reach the cells themselves; in a dialog Space
  // clicks the cell once.
  struct {
    bool dialog;
  } hosts[] = {{false}, {true}};
  // Remembers the bit as the grid had it, so that the second pass can put back what the first one
  // cleared.
  const uint32_t dialog_bit = object->state_flags & wfc::WS_DIALOG_CONTROL;
  for (const auto& host : hosts) {
  object->state_flags = host.dialog ? (object->state_flags | dialog_bit) : (object->state_flags & ~wfc::WS_DIALOG_CONTROL);
  POINT toggle{0, 0}, button{1, 0};
  send(3326, reinterpret_cast<WPARAM>(&toggle), DS_CF_DISPLAY_PUSHBUTTON_TOGGLE);
  send(3326, reinterpret_cast<WPARAM>(&button), DS_CF_DISPLAY_PUSHBUTTON);
  struct {
    const char* before;
    const char* after;
  } toggles[] = {{"x", "0"}, {"0", "1"}, {"", "1"}, {"1", "0"}};
  // Empty and "0" turn to "1"; "1" and the odd text "x" turn to "0". A key that clicked twice
  // would show, since "1" would come back as "1".
  for (const auto& k : toggles) {
    object->set_cell_text(0, 0, k.before);
    caret(0, 0);
    object->selection.clear();
    type(' ');
    EXPECT_EQ(text(0, 0), k.after) << k.before << (host.dialog ? " in a dialog" : "");
  }
  }
  object->state_flags &= ~wfc::WS_DIALOG_CONTROL;
  log.codes.clear();
  caret(0, 1);
  object->selection.clear();
  // A character other than Space also operates the push button in row 0, column 1, and is reported
  // as a click.
  type('q');
  EXPECT_TRUE(log.heard(DCN_CONTROL_CLICK));
}

TEST_F(GridKeys, UpAndDownStepThroughAComboCellsItems) {
  object->select_mode = DCC_SELECT_MODE_CELL;
  POINT combo{1, 2};
  send(3326, reinterpret_cast<WPARAM>(&combo), DS_CF_DISPLAY_COMBOBOX);
  // The items are separated by bars. Stepping stops at both ends, an empty cell takes the first
  // item on Down but nothing on Up, and a text that is not an item stays unchanged.
  object->sheet->set_cell_attributes(2, 1, "red|green|blue");
  struct {
    const char* before;
    WPARAM key;
    const char* after;
  } cases[] = {{"red", VK_DOWN, "green"}, {"blue", VK_DOWN, "blue"}, {"green", VK_UP, "red"},
               {"red", VK_UP, "red"},     {"", VK_DOWN, "red"},      {"", VK_UP, ""},
               {"other", VK_DOWN, "other"}};
  for (const auto& k : cases) {
    object->set_cell_text(2, 1, k.before);
    caret(2, 1);
    press(k.key);
    EXPECT_EQ(text(2, 1), k.after) << k.before;
    // The arrows are used up by the combo cell, so the caret must not move to another row.
    EXPECT_EQ(at(), std::make_pair(2, 1)) << k.before;
  }
}

TEST_F(GridKeys, TheCaretIsPlacedOrRefused) {
  object->select_mode = DCC_SELECT_MODE_CELL;
  POINT good{1, 2};
  EXPECT_EQ(send32(2436, 0, reinterpret_cast<LPARAM>(&good)), 0x20000000u);
  EXPECT_EQ(at(), std::make_pair(2, 1));
  // In row mode the column is always 0.
  object->select_mode = DCC_SELECT_MODE_ROW;
  send32(2436, 0, reinterpret_cast<LPARAM>(&good));
  EXPECT_EQ(at(), std::make_pair(2, 0));
  // The sheet has columns 0 to 2 and rows 0 to 3, so column 7 and row 9 are both outside it.
  POINT bad_column{7, 0}, bad_row{0, 9};
  EXPECT_EQ(send32(2436, 0, reinterpret_cast<LPARAM>(&bad_column)), 0xC6000002u);
  EXPECT_EQ(send32(2436, 0, reinterpret_cast<LPARAM>(&bad_row)), 0xC6000002u);
  EXPECT_EQ(send32(2436, 5, reinterpret_cast<LPARAM>(&good)), 0xC6000003u);
  EXPECT_EQ(send32(2436, 0, 0), 0xC6000002u);
  // Row 0 of an empty sheet is a place.
  send(388, 1, 0);
  EXPECT_EQ(object->set_caret_pos(-1, 0, 0), 0);
}

}  // namespace
