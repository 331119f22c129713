// Go To Position (direct and through its dialog), the next-item status at
// the last item, EDIT_SELECT_DIVISION, and the word moves of modes 1 to 3.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/TextEdit/commands/tv_go_to.h"
#include "FrameWork/TextEdit/commands/tv_word_stops.h"
#include "FrameWork/TextEdit/input/tv_input.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/tests/modal_steps.h"

using namespace win;

namespace {

class TextViewGoTo : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_offscreen_defaults();
    make_text_view(600, 300, &window, &view);
    if (HasFatalFailure()) return;
    size_to_client(window);
  }
  void TearDown() override {
    if (window != nullptr && IsWindow(window)) DestroyWindow(window);
    platform::ui_set_quiet(false);
  }
  void load(const std::vector<std::string>& lines) {
    mapped_data* d = view->document;
    while (d->line_count > 0) ASSERT_GE(d->delete_line(0), 0);
    for (size_t i = 0; i < lines.size(); ++i) ASSERT_GE(d->insert_line(static_cast<int>(i), lines[i].c_str()), 0);
    view->select_mode = EDO_NOT_SELECTED;
    view->caret_line = view->caret_column = 0;
  }
  std::pair<int, int> caret() const { return {view->caret_column, view->caret_line}; }
  HWND window = nullptr;
  text_view* view = nullptr;
};

TEST(GoToNumbers, HexadecimalAndDecimal) {
  struct row {
    const char* text;
    int result, value;
    bool hexadecimal;
  } rows[] = {
      {"0x0A", 0, 10, true}, {"0X0a", 0, 10, true}, {" 11 ", 0, 11, false}, {"0x", static_cast<int>(ERROR_SOFT), 0, true},
      {"-3", 0, -3, false},  {"12a", static_cast<int>(ERROR_SOFT), 0, false},
      {"99999999999", static_cast<int>(ERROR_SOFT), 0, false},           {"", static_cast<int>(ERROR_SOFT), 0, false},
  };
  for (const row& r : rows) {
    int value = 0;
    bool hexadecimal = false;
    EXPECT_EQ(go_to_read_number(r.text, &value, &hexadecimal), r.result) << r.text;
    if (r.result == 0) {
      EXPECT_EQ(value, r.value) << r.text;
      EXPECT_EQ(hexadecimal, r.hexadecimal) << r.text;
    }
  }
}

TEST_F(TextViewGoTo, DirectCallsClampAndRefuse) {
  std::vector<std::string> lines(20, std::string(20, 'x'));
  load(lines);
  struct row {
    int column, line;
    int result;
    std::pair<int, int> caret;
  } rows[] = {
      {0, 10, 0, {0, 10}},   {500, 3, 0, {20, 3}}, {0, 20, 0, {0, 20}},
      {1, 20, static_cast<int>(ERROR_SOFT), {0, 20}}, {0, 21, static_cast<int>(ERROR_SOFT), {0, 20}},
      {-5, 2, static_cast<int>(ERROR_SOFT), {0, 20}}, {2, -2, static_cast<int>(ERROR_SOFT), {0, 20}},
  };
  for (const row& r : rows) {
    EXPECT_EQ(view->go_to_position(r.column, r.line), r.result) << r.column << "," << r.line;
    EXPECT_EQ(caret(), r.caret) << r.column << "," << r.line;
  }
  edx_select_s area{1, 0, 1, 4, 0};
  view->select_linear_area(&area, 0);
  EXPECT_EQ(view->go_to_position(2, 1), 0);
  EXPECT_EQ(view->select_mode, EDO_NOT_SELECTED);
}

// The dialog typed into: the line and position fields, then OK.
int go_to_by_dialog(text_view* view, const char* line, const char* position, bool* focused_on_position) {
  modal_steps::reset();
  return modal_steps::run({{"Go To Position",
                            [=](HWND dialog) {
                              SetWindowTextA(GetDlgItem(dialog, 201), line);
                              SetWindowTextA(GetDlgItem(dialog, 202), position);
                              const uint64_t before = platform::ui_box_count();
                              SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                              HWND focus = GetFocus();
                              *focused_on_position = focus == GetDlgItem(dialog, 202);
                              // A refused field keeps the dialog open.
                              if (platform::ui_box_count() != before) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                            }}},
                          [&] { return view->go_to_position(-1, -1); });
}

TEST_F(TextViewGoTo, DialogReadsHexadecimalAndDecimalAndRefusesAPositionPastTheLine) {
  std::vector<std::string> lines(20, std::string(20, 'x'));
  load(lines);
  bool focused = false;
  EXPECT_EQ(go_to_by_dialog(view, "0x0A", "0x0", &focused), 0);
  EXPECT_EQ(caret(), std::make_pair(0, 10));
  view->go_to_position(5, 5);
  EXPECT_EQ(go_to_by_dialog(view, "11", "1", &focused), 0);
  EXPECT_EQ(caret(), std::make_pair(0, 10));

  view->go_to_position(5, 5);
  const uint64_t shown = platform::ui_box_count();
  EXPECT_EQ(go_to_by_dialog(view, "3", "500", &focused), static_cast<int>(ERROR_CANCEL));
  EXPECT_EQ(caret(), std::make_pair(5, 5)) << "a refused position moves nothing";
  EXPECT_GT(platform::ui_box_count(), shown);
  EXPECT_NE(platform::ui_last_box_text().find("Line Position"), std::string::npos) << platform::ui_last_box_text();
  EXPECT_TRUE(focused) << "control 202 has the focus";
}

TEST_F(TextViewGoTo, NextItemPastTheLastShowsEndOfItems) {
  load({"<html><body><p>no items</p></body></html>"});
  view->document->file_type = 6401;
  view->go_to_position(3, 0);
  EXPECT_EQ(view->go_to_next(), 0);
  char text[256] = "";
  COLORREF colour = 0;
  status_bar::bar().get_left_message(text, &colour);
  const std::string shown = text;
  EXPECT_TRUE(shown == "End of Items" || shown == "No \"Go To\" Item") << shown;
  EXPECT_EQ(caret(), std::make_pair(3, 0));
}

TEST_F(TextViewGoTo, SelectDivisionSelectsNothing) {
  load({"one two"});
  EXPECT_EQ(view->edit_select_division(), 0);
  EXPECT_EQ(view->select_mode, EDO_NOT_SELECTED);
}

TEST_F(TextViewGoTo, WordStops) {
  struct row {
    const char* what;
    std::vector<std::string> text;
    int mode;
    bool forward;
    std::pair<int, int> from;
    std::vector<std::pair<int, int>> stops;  // column, line after each move
  } rows[] = {
      {"mode 1 to the next word", {"foo bar"}, 1, true, {0, 0}, {{4, 0}}},
      {"mode 1 over a tag", {"a <b>c"}, 1, true, {2, 0}, {{5, 0}}},
      {"mode 1 across a line end", {"foo", "  bar"}, 1, true, {0, 0}, {{2, 1}}},
      {"mode 1 back to just after the previous word", {"foo bar"}, 1, false, {7, 0}, {{3, 0}, {0, 0}}},
      {"mode 2 to the next tag", {"ab <i>x</i>"}, 2, true, {0, 0}, {{3, 0}, {6, 0}, {7, 0}}},
      {"mode 2 back to the tag's start", {"x <i>y"}, 2, false, {5, 0}, {{2, 0}}},
      {"mode 3 back over an operator and a variable", {"x += $count"}, 3, false, {11, 0}, {{5, 0}, {2, 0}, {0, 0}}},
      {"mode 3 forward over tokens", {"x += $count"}, 3, true, {0, 0}, {{2, 0}, {5, 0}, {11, 0}}},
      {"mode 3 back to the previous line", {"abc  ", "d"}, 3, false, {0, 1}, {{3, 0}, {0, 0}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    load(r.text);
    int column = r.from.first, line = r.from.second;
    for (const auto& stop : r.stops) {
      ASSERT_EQ(word_stop(view, r.mode, r.forward, &column, &line), 0);
      EXPECT_EQ(std::make_pair(column, line), stop);
    }
  }
}

TEST_F(TextViewGoTo, WordStopsAtTheDocumentEdges) {
  load({"one"});
  for (int mode = 1; mode <= 3; ++mode) {
    int column = 0, line = 0;
    EXPECT_EQ(word_stop(view, mode, false, &column, &line), static_cast<int>(ERROR_EOD)) << mode;
    column = 3;
    EXPECT_EQ(word_stop(view, mode, true, &column, &line), static_cast<int>(ERROR_EOD)) << mode;
  }
  load({});
  int column = 0, line = 0;
  EXPECT_EQ(word_stop(view, 1, true, &column, &line), static_cast<int>(ERROR_EOD));
}

TEST_F(TextViewGoTo, KeyboardTakesTheModesRules) {
  load({"x += $count"});
  int column = 11, line = 0;
  EXPECT_EQ(tv_input::word_move(view, 3, false, &column, &line), 0);
  EXPECT_EQ(column, 5);
  column = 0;
  EXPECT_EQ(tv_input::word_move(view, 3, false, &column, &line), TV_NOT_USED);
}

}  // namespace
