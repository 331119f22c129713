// The field cross-reference dialog offscreen, worked by steps posted into
// its modal loop under a watchdog: the rows it shows, the bytes it gives
// back after OK, and the refusal of a destination chosen twice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Database/xref/field_xref.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr char CAPTION[] = "Field Cross Reference";

std::vector<std::function<void(HWND)>> steps;
size_t next_step = 0;
bool watchdog_fired = false;

void run_step(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FindWindowA(nullptr, CAPTION);
  if (!dialog) return;
  if (next_step < steps.size()) {
    steps[next_step++](dialog);
    return;
  }
  KillTimer(nullptr, timer);
}

void watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (HWND dialog = FindWindowA(nullptr, CAPTION)) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  watchdog_fired = true;
}

std::function<void(HWND)> choose(int row, const char* destination) {
  return [row, destination](HWND dialog) { dc_ctrl::set_cell_text(dialog, field_xref::GRID, row, 2, destination); };
}
std::function<void(HWND)> press(int id) {
  return [id](HWND dialog) { PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0); };
}

class FieldXref : public testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    dialog_module::register_window_classes();
    watchdog_fired = false;
    xref.import_source_names("Name\0Street\0City\0");
    xref.set_field_names("A\0B\0C\0");
  }
  void TearDown() override { platform::ui_set_quiet(false); }
  int run(uint8_t* mapping, std::vector<std::function<void(HWND)>> script) {
    steps = std::move(script);
    next_step = 0;
    UINT_PTR stepper = SetTimer(nullptr, 0, 60, run_step);
    UINT_PTR dog = SetTimer(nullptr, 0, 5000, watchdog);
    const int result = xref.cross_reference_query(mapping, 0);
    KillTimer(nullptr, stepper);
    KillTimer(nullptr, dog);
    EXPECT_FALSE(watchdog_fired);
    return result;
  }
  field_xref xref;
};

// The rows as opened: number, source, and the destination its byte names
// ("(select field)" for 255 or a byte beyond the destinations).
TEST_F(FieldXref, RowsShowTheMappingAsGiven) {
  uint8_t mapping[3] = {1, 200, 255};
  std::vector<std::string> rows;
  int choices = 0, cell_type = 0;
  char last_choice[64] = "";
  const int result = run(mapping, {[&](HWND dialog) {
                                     choices = dc_ctrl::clb_get_item_count(dialog, field_xref::GRID, 1, 2);
                                     dc_ctrl::clb_get_string(dialog, field_xref::GRID, 1, 2, 3, last_choice,
                                                             sizeof last_choice);
                                     cell_type = dc_ctrl::get_cell_type(dialog, field_xref::GRID, 1, 2);
                                     for (int row = 0; row < 3; ++row) {
                                       char text[512] = "";
                                       dc_ctrl::get_row_text(dialog, field_xref::GRID, row, text, 0);
                                       rows.push_back(text);
                                     }
                                   },
                                   press(IDCANCEL)});
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_EQ(rows, (std::vector<std::string>{"1\tName\tB", "2\tStreet\t(select field)", "3\tCity\t(select field)"}));
  EXPECT_EQ(mapping[1], 200) << "a cancel leaves the bytes";
  EXPECT_EQ(choices, 4) << "the destinations and (select field)";
  EXPECT_STREQ(last_choice, "(select field)");
  EXPECT_EQ(cell_type & 0xFF, 7) << "a drop-down list";
}

TEST_F(FieldXref, OkGivesTheChosenIndexesOr255) {
  uint8_t mapping[3] = {255, 255, 0};
  EXPECT_EQ(run(mapping, {choose(0, "C"), choose(2, "(select field)"), press(IDOK)}), 0);
  EXPECT_EQ(mapping[0], 2);
  EXPECT_EQ(mapping[1], 255);
  EXPECT_EQ(mapping[2], 255);
}

TEST_F(FieldXref, ADestinationChosenTwiceKeepsTheDialogOpen) {
  uint8_t mapping[3] = {255, 255, 255};
  int selected = -1;
  const int result = run(mapping, {choose(0, "B"), choose(2, "B"), press(IDOK),
                                   [&](HWND dialog) { selected = dc_ctrl::get_row_selection(dialog, field_xref::GRID); },
                                   press(IDCANCEL)});
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_NE(platform::ui_last_box_text().find("Field \"B\" has been used more than once."), std::string::npos)
      << platform::ui_last_box_text();
  EXPECT_EQ(selected, 2) << "the second of the two is selected";
  EXPECT_EQ(mapping[0], 255);
}

}  // namespace
