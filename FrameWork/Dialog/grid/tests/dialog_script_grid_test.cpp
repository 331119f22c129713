// The "Dialog" group's grid handlers called as the engine calls them, on the
// grid of a running dialog, where what they send shows only in the grid:
// selection colours, row highlights, measuring and the parameter errors
// that come before the grid is looked at; and DataControlLoadList's reader.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/dialog_script.h"
#include "FrameWork/Dialog/grid/tests/grid_fixture.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

using grid_testing::GRID;
using grid_testing::GridTest;

namespace {

class GridScript : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    s.current_dialog_window = dialog;
    for (int r = 0; r < 3; ++r) add("a\tb\tc");
  }
  // A call with integer parameters, the grid's id first.
  sp_call_s* call(std::initializer_list<int64_t> values) {
    std::memset(slot.get(), 0, sizeof(sp_call_s));
    int i = 0;
    slot->parameter[i].type = VP_BASE_INTEGER;
    slot->parameter[i++].integer_value = GRID;
    for (int64_t v : values) {
      slot->parameter[i].type = VP_BASE_INTEGER;
      slot->parameter[i++].integer_value = v;
    }
    return slot.get();
  }
  int64_t result() const { return slot->result.integer_result; }

  script s;
  std::unique_ptr<sp_call_s> slot = std::make_unique<sp_call_s>();
};

// One colour is the focused and the unfocused background; the text keeps
// its built-in colour. No colours put the built-in ones back.
TEST_F(GridScript, OneSelectionColourIsBothBackgrounds) {
  const COLORREF text_before = object->select_text_color;
  ASSERT_EQ(dialog_module::sk_data_control_set_select_color(&s, call({0x00FF00})), 0);
  EXPECT_EQ(object->select_back_color, 0x00FF00u);
  EXPECT_EQ(object->select_back_color_inactive, 0x00FF00u);
  EXPECT_EQ(object->select_text_color, text_before);
  ASSERT_EQ(dialog_module::sk_data_control_set_select_color(&s, call({0x0000FF, 0x123456, 0x00FFFF})), 0);
  EXPECT_EQ(object->select_back_color, 0x0000FFu);
  EXPECT_EQ(object->select_text_color, 0x123456u);
  EXPECT_EQ(object->select_back_color_inactive, 0x00FFFFu);
  ASSERT_EQ(dialog_module::sk_data_control_set_select_color(&s, call({})), 0);
  EXPECT_EQ(object->select_back_color, 0xC04040u);
  EXPECT_EQ(object->select_back_color_inactive, 0xC04040u);  // in a dialog
}

// Column -1 gives every cell of the row the highlight and switches the
// grid's background highlighting on; the range errors answer + 2 whatever
// the last error says.
TEST_F(GridScript, HighlightingAWholeRow) {
  ASSERT_EQ(dialog_module::sk_data_control_set_cell_highlight(&s, call({1, -1, 7})), 0);
  EXPECT_EQ(result(), 0);
  for (int c = 0; c < 3; ++c) {
    int index = -1;
    object->get_cell_highlight(1, c, &index);
    EXPECT_EQ(index, 7) << c;
    object->get_cell_highlight(0, c, &index);
    EXPECT_EQ(index, 0) << c;
  }
  struct {
    int row, column, highlight;
    uint32_t last_error;
  } refused[] = {{3, 0, 1, 0x87000002u}, {0, 3, 1, 0x87000003u}, {0, -2, 1, 0x87000003u}, {0, 0, 16, 0x87000004u},
                 {0, 0, -1, 0x87000004u}};
  for (const auto& k : refused) {
    dialog_module::sk_data_control_set_cell_highlight(&s, call({k.row, k.column, k.highlight}));
    EXPECT_EQ(static_cast<uint32_t>(result()), 0x87000002u) << k.row << "," << k.column << "," << k.highlight;
    EXPECT_EQ(static_cast<uint32_t>(s.last_error_code), k.last_error) << k.row << "," << k.column << "," << k.highlight;
  }
}

// The functions that only check their grid answer 0 and change nothing; a
// second parameter is the engine's error before anything else happens.
TEST_F(GridScript, CheckOnlyFunctionsTakeNoSecondParameter) {
  const std::string before = row_text(0) + row_text(1) + row_text(2);
  ASSERT_EQ(dialog_module::sk_data_control_measure_cell(&s, call({})), 0);
  EXPECT_EQ(result(), 0);
  EXPECT_EQ(row_text(0) + row_text(1) + row_text(2), before);
  EXPECT_EQ(static_cast<uint32_t>(dialog_module::sk_data_control_measure_cell(&s, call({1}))), 0x80000FEAu);
  EXPECT_EQ(static_cast<uint32_t>(dialog_module::sk_data_control_set_popup_menu(&s, call({1}))), 0x80000FEAu);
}

// DataControlLoadList reads a line longer than a read in pieces, each losing
// its trailing blanks; a piece that is then empty ends the list as an empty
// line does.
TEST(GridLoadList, LongLinesAreReadInPiecesThatLoseTheirTrailingBlanks) {
  const size_t limit = dialog_script::LOAD_LIST_LINE_LIMIT;
  struct {
    const char* name;
    std::string text;
    std::vector<std::string> items;
  } cases[] = {
      {"a blank at a piece's end", std::string(limit - 1, 'a') + " b\r\nc", {std::string(limit - 1, 'a'), "b", "c"}},
      {"a piece of blanks ends the list", std::string(limit, 'a') + std::string(limit, ' ') + "x\r\nc",
       {std::string(limit, 'a')}},
      {"an empty line ends the list", "one\r\n\r\ntwo", {"one"}},
      {"a last line without its break", "one\r\ntwo  ", {"one", "two"}},
  };
  for (const auto& k : cases) {
    std::vector<std::string> got;
    dialog_script::load_list_items(k.text, false, [&](const std::string& item, uint32_t) { got.push_back(item); });
    EXPECT_EQ(got, k.items) << k.name;
  }
}

}  // namespace
