// The result list dialog offscreen, answered by posted input under a
// watchdog: lines as rows with their index, log entries with their
// positions (a dash without one), the button sets and their answers, and
// the built-in templates with the caption they keep.
#include "FrameWork/Dialog/controls/result_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

constexpr int GRID = 201;

std::string caption = "Result Test";
std::function<void(HWND)> inspect;
int answer_id = IDOK;
bool watchdog_fired = false;

void answer(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FindWindowA(nullptr, caption.c_str());
  if (!dialog) return;
  KillTimer(nullptr, timer);
  if (inspect) inspect(dialog);
  PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(answer_id), 0);
}

void watchdog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (HWND dialog = FindWindowA(nullptr, caption.c_str())) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  watchdog_fired = true;
}

std::string cell(HWND dialog, int row, int column) {
  char text[1100] = {};
  dc_ctrl::get_cell_text(dialog, GRID, row, column, text);
  return text;
}

// The visible buttons' ids and texts, by id.
std::vector<std::string> buttons(HWND dialog) {
  std::vector<std::string> out;
  for (int id : {1, 2, 6, 7}) {
    HWND button = GetDlgItem(dialog, id);
    if (!button || !IsWindowVisible(button)) continue;
    char text[32] = {};
    GetWindowTextA(button, text, sizeof text);
    out.push_back(std::to_string(id) + " " + text);
  }
  return out;
}

class ResultList : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui_set_quiet(true);
    dialog_module::register_window_classes();
    watchdog_fired = false;
    inspect = nullptr;
    answer_id = IDOK;
    caption = "Result Test";
  }
  void TearDown() override { platform::ui_set_quiet(false); }
  int run(result_list_s* request) {
    if (!request->title && caption != "Results") request->title = caption.c_str();
    UINT_PTR timer = SetTimer(nullptr, 0, 60, answer);
    UINT_PTR dog = SetTimer(nullptr, 0, 8000, watchdog);
    const int result = result_list::display_list(request);
    KillTimer(nullptr, timer);
    KillTimer(nullptr, dog);
    EXPECT_FALSE(watchdog_fired);
    return result;
  }
};

TEST_F(ResultList, LinesAreRowsWithTheirIndex) {
  result_list_s request{};
  request.text = "first\tone\r\nsecond\tto\nthird";
  std::vector<std::string> rows;
  int data = -1;
  inspect = [&](HWND d) {
    for (int r = 0; r < dc_ctrl::get_row_count(d, GRID); ++r) rows.push_back(cell(d, r, 0) + "|" + cell(d, r, 1));
    data = dc_ctrl::get_row_data(d, GRID, 2);
  };
  EXPECT_EQ(run(&request), 0);
  EXPECT_EQ(rows, (std::vector<std::string>{"first|one", "second|to", "third|"}));
  EXPECT_EQ(data, 2);
}

TEST_F(ResultList, LogEntriesWithTheirPositionsOrADash) {
  log entries;
  entries.add_message(0, 9, LOG_ERROR, "%s", "at line 9, column 0");
  entries.add_message(-1, -1, LOG_WARNING, "%s", "nowhere");
  result_list_s request{};
  request.message_log = &entries;
  request.list_flags = RL_POSITIONS | RL_COLOR_BY_TYPE | RL_BUTTONS_OK_CANCEL;
  std::vector<std::string> rows;
  inspect = [&](HWND d) {
    for (int r = 0; r < dc_ctrl::get_row_count(d, GRID); ++r)
      rows.push_back(cell(d, r, 0) + "|" + cell(d, r, 1) + "|" + cell(d, r, 2));
  };
  answer_id = IDCANCEL;
  EXPECT_EQ(run(&request), ERROR_CANCEL);
  EXPECT_EQ(rows, (std::vector<std::string>{"10|1|at line 9, column 0", "\x96|\x96|nowhere"}));
}

// Rows take the colour of their entry's type; types past 6 leave it alone.
TEST_F(ResultList, LogRowsColouredByType) {
  log entries;
  const int types[] = {LOG_INFO, LOG_WARNING, LOG_ERROR, LOG_FATAL, LOG_STRING_ONLY, 9};
  for (int type : types) entries.add_message(type, "type %d", type);
  result_list_s request{};
  request.message_log = &entries;
  request.list_flags = RL_COLOR_BY_TYPE;
  std::vector<uint32_t> colours;
  inspect = [&](HWND d) {
    data_control* grid = data_control::from_window(GetDlgItem(d, GRID));
    ASSERT_NE(grid, nullptr);
    for (int r = 0; r < dc_ctrl::get_row_count(d, GRID); ++r) {
      ds_style_s used{};
      grid->sheet->get_style(grid->sheet->get_cell_style_index(r, 0), &used);
      colours.push_back(used.background_color);
    }
  };
  EXPECT_EQ(run(&request), 0);
  ASSERT_EQ(colours.size(), 6u);
  EXPECT_EQ(colours[0], 0x000000u);
  EXPECT_EQ(colours[1], 0x800080u);
  EXPECT_EQ(colours[2], 0x000080u);
  EXPECT_EQ(colours[3], 0x0000FFu);
  EXPECT_EQ(colours[4], 0x000000u);
  EXPECT_NE(colours[5], 0x000000u);  // left as the sheet has it
}

TEST_F(ResultList, ButtonSetsAndTheirAnswers) {
  struct {
    uint32_t set;
    int press;
    int result;
    std::vector<std::string> shown;
  } cases[] = {
      {RL_BUTTONS_OK, IDOK, 0, {"1 OK"}},
      {RL_BUTTONS_OK_CANCEL, IDCANCEL, ERROR_CANCEL, {"1 OK", "2 Cancel"}},
      {RL_BUTTONS_YES_NO, 6, 6, {"6 &Yes", "7 &No"}},
      {RL_BUTTONS_YES_NO, 7, 7, {"6 &Yes", "7 &No"}},
      {RL_BUTTONS_YES_NO_CANCEL, 7, 7, {"2 Cancel", "6 &Yes", "7 &No"}},
  };
  for (const auto& k : cases) {
    result_list_s request{};
    request.text = "a line";
    request.list_flags = k.set;
    std::vector<std::string> shown;
    inspect = [&](HWND d) { shown = buttons(d); };
    answer_id = k.press;
    EXPECT_EQ(run(&request), k.result) << k.set << " " << k.press;
    EXPECT_EQ(shown, k.shown) << k.set;
  }
}

// Without a title the built-in caption stays; the small template is narrower.
TEST_F(ResultList, TheBuiltInTemplates) {
  caption = "Results";
  int wide = 0, narrow = 0;
  result_list_s request{};
  request.text = "x";
  inspect = [&](HWND d) {
    RECT r{};
    GetWindowRect(d, &r);
    wide = r.right - r.left;
  };
  EXPECT_EQ(run(&request), 0);
  request.list_flags = RL_SMALL_TEMPLATE;
  inspect = [&](HWND d) {
    RECT r{};
    GetWindowRect(d, &r);
    narrow = r.right - r.left;
  };
  EXPECT_EQ(run(&request), 0);
  EXPECT_GT(wide, 0);
  EXPECT_LT(narrow, wide);
  EXPECT_NEAR(static_cast<double>(narrow) / wide, 300.0 / 400.0, 0.05);
}

}  // namespace
