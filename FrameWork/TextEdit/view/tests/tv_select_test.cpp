// The view's selection over small texts: word, sentence, block, line and
// all; the hit test; WM_EDIT_SELECT; the linked selection and the status
// texts (offscreen).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_options.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/TextEdit/view/tv_messages.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "Platform/user_interface.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

struct area_s {
  int start_line, start_column, end_line, end_column;
  bool operator==(const area_s&) const = default;
};
std::ostream& operator<<(std::ostream& out, const area_s& a) {
  return out << a.start_line << ":" << a.start_column << "-" << a.end_line << ":" << a.end_column;
}

class TextViewSelect : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_offscreen_defaults();
    make_text_view(600, 300, &window, &view);
    if (HasFatalFailure()) return;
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
  }
  area_s area() const {
    const auto* s = static_cast<const edx_select_s*>(view->select_area);
    return {s->start_line, s->start_column, s->end_line, s->end_column};
  }
  HWND window = nullptr;
  text_view* view = nullptr;
};

TEST_F(TextViewSelect, WordsSentencesAndBlocks) {
  enum kind { word, sentence, block };
  struct row {
    const char* what;
    std::vector<std::string> text;
    kind op;
    int column, line;
    int answer;
    area_s selected;
  } rows[] = {
      {"a word", {"The quick brown"}, word, 5, 0, 0, {0, 4, 0, 9}},
      {"a hyphen at the line end", {"a well-", "  known fact"}, word, 3, 0, 0, {0, 2, 1, 7}},
      {"a hyphen on the last line", {"a well-"}, word, 3, 0, 0, {0, 2, 0, 7}},
      {"dollar amount without the comma", {"$ 1,234, more"}, word, 2, 0, 0, {0, 0, 0, 7}},
      {"a delimiter alone", {"a (b) c"}, word, 2, 0, 0, {0, 2, 0, 3}},
      {"white space", {"a  b"}, word, 1, 0, ERROR_EOD, {0, 1, 0, 1}},
      {"past the line", {"ab"}, word, 9, 0, ERROR_EOD, {0, 9, 0, 9}},
      {"a sentence", {"First one. Second one! Third"}, sentence, 13, 0, 0, {0, 11, 0, 22}},
      {"a sentence over lines", {"Start here", "and end. Next"}, sentence, 2, 0, 0, {0, 0, 1, 8}},
      {"a sentence on a blank line", {"One.", "", "Two."}, sentence, 0, 1, ERROR_EOD, {0, 0, 0, 0}},
      {"a block with its blank line", {"a", "b", "", "c", "d"}, block, 0, 0, 0, {0, 0, 3, 0}},
      {"the last block", {"a", "b", "", "c", "d"}, block, 0, 4, 0, {3, 0, 5, 0}},
      {"a block on a blank line", {"a", "", "c"}, block, 0, 1, ERROR_EOD, {0, 0, 0, 0}},
  };
  for (const row& r : rows) {
    load(r.text);
    view->caret_column = r.column;
    view->caret_line = r.line;
    int answer = 0;
    switch (r.op) {
      case word: answer = view->select_word(r.column, r.line); break;
      case sentence: answer = view->select_sentence(); break;
      case block: answer = view->select_block(); break;
    }
    EXPECT_EQ(answer, r.answer) << r.what;
    if (r.answer == 0) {
      EXPECT_EQ(view->select_mode, EDO_LINEAR_SELECT) << r.what;
      EXPECT_EQ(area(), r.selected) << r.what;
      EXPECT_EQ(view->anchor_line, r.selected.start_line) << r.what;
      EXPECT_EQ(view->anchor_column, r.selected.start_column) << r.what;
    } else {
      EXPECT_EQ(view->select_mode, EDO_NOT_SELECTED) << r.what;
    }
  }
}

TEST_F(TextViewSelect, LinesAndAll) {
  load({"alpha", "be", "gamma ray"});
  EXPECT_EQ(view->select_line(1, 1), 0);
  EXPECT_EQ(area(), (area_s{1, 0, 1, 2}));
  EXPECT_EQ(view->caret_line, 1);
  EXPECT_EQ(view->caret_column, 0);
  for (int bad : {3, -2, INT32_MAX}) EXPECT_EQ(view->select_line(bad, 0), static_cast<int>(0x80000000u)) << bad;
  EXPECT_EQ(SendMessageA(window, WM_EDIT_SELECT_LINE, 0, -1), 0x20000000);
  EXPECT_EQ(area(), (area_s{1, 0, 1, 2}));
  EXPECT_EQ(view->select_all(), 0);
  EXPECT_EQ(area(), (area_s{0, 0, 2, 9}));
  load({});
  EXPECT_EQ(view->select_all(), 0);
  EXPECT_EQ(area(), (area_s{0, 0, 0, 0}));
}

TEST_F(TextViewSelect, TheHitTest) {
  load({"0123456789", "0123456789", "0123456789"});
  struct row {
    int mode;
    area_s selection;
    int column, line;
    int answer, edge;
  } rows[] = {
      {EDO_LINEAR_SELECT, {0, 2, 2, 3}, 1, 0, 0, 0},  {EDO_LINEAR_SELECT, {0, 2, 2, 3}, 2, 0, 1, 0},
      {EDO_LINEAR_SELECT, {0, 2, 2, 3}, 0, 1, 1, 0},  {EDO_LINEAR_SELECT, {0, 2, 2, 3}, 2, 2, 1, 0},
      {EDO_LINEAR_SELECT, {0, 2, 2, 3}, 3, 2, 0, 0},  {EDO_LINEAR_SELECT, {1, 4, 1, 6}, 6, 1, 0, 0},
      {EDO_BLOCK_SELECT, {0, 2, 2, 4}, 3, 1, 2, 0},   {EDO_BLOCK_SELECT, {0, 2, 2, 4}, 4, 1, 0, 0},
      {EDO_BLOCK_SELECT, {0, 5, 2, 5}, 5, 2, 2, 1},   {EDO_BLOCK_SELECT, {0, 5, 2, 5}, 6, 2, 0, 0},
      {EDO_NOT_SELECTED, {0, 0, 2, 9}, 3, 1, 0, 0},   {EDO_OBJECT_SELECT, {0, 0, 2, 9}, 3, 1, 0, 0},
  };
  for (const row& r : rows) {
    edx_select_s s{r.selection.start_line, r.selection.start_column, r.selection.end_line, r.selection.end_column, 0};
    *static_cast<edx_select_s*>(view->select_area) = s;
    view->select_mode = r.mode;
    int edge = -1;
    EXPECT_EQ(view->select_hit_test(r.column, r.line, &edge), r.answer) << r.selection << " at " << r.column << ","
                                                                        << r.line;
    EXPECT_EQ(edge, r.edge);
  }
  // Without an edge flag the zero-width block's column is not selected.
  *static_cast<edx_select_s*>(view->select_area) = {0, 5, 2, 5, 0};
  view->select_mode = EDO_BLOCK_SELECT;
  EXPECT_EQ(view->select_hit_test(5, 1, nullptr), 0);
}

TEST_F(TextViewSelect, EditSelectMessage) {
  load({"0123456789", "0123456789", "0123456789"});
  // Operation 0x5 with more areas than the array holds grows it and keeps all.
  std::vector<edx_select_s> many;
  for (int i = 0; i < 500; ++i) many.push_back({i % 3, i % 10, i % 3, i % 10 + 1, static_cast<uint64_t>(i)});
  EXPECT_EQ(SendMessageA(window, WM_EDIT_SELECT, 0x53000000u | 500u, reinterpret_cast<LPARAM>(many.data())), 0);
  EXPECT_EQ(view->select_mode, EDO_ARRAY_SELECT);
  EXPECT_EQ(view->select_sub_mode, 3);
  ASSERT_EQ(view->select_area_count, 500);
  const auto* kept = static_cast<const edx_select_s*>(view->select_area);
  for (int i = 0; i < 500; ++i) ASSERT_EQ(kept[i].word, static_cast<uint64_t>(i)) << i;
  EXPECT_EQ(view->select_hit_test(1, 0, nullptr), 3);

  edx_select_s reversed{2, 5, 0, 7, 0};
  struct row {
    uint32_t code;
    LPARAM lparam;
    LRESULT answer;
    int mode;
    area_s selected;
  } rows[] = {
      {0x20000000u, reinterpret_cast<LPARAM>(&reversed), 0, EDO_LINEAR_SELECT, {0, 7, 2, 5}},
      {0x32000000u, reinterpret_cast<LPARAM>(&reversed), 0, EDO_BLOCK_SELECT, {0, 5, 2, 7}},
      {0x10000000u, 1, 0, EDO_LINEAR_SELECT, {1, 0, 1, 10}},
      {0x10000000u, 3, ERROR_PARAMETER, EDO_LINEAR_SELECT, {1, 0, 1, 10}},
      {0x10000000u, -1, ERROR_PARAMETER, EDO_LINEAR_SELECT, {1, 0, 1, 10}},
      {0x20000000u, 0, static_cast<int32_t>(0x80000000u), EDO_LINEAR_SELECT, {1, 0, 1, 10}},
      {0x50000003u, 0, static_cast<int32_t>(0x80000000u), EDO_LINEAR_SELECT, {1, 0, 1, 10}},
      {0x60000000u, 0, ERROR_PARAMETER + 1, EDO_LINEAR_SELECT, {1, 0, 1, 10}},
      {0xF0000000u, 0, ERROR_PARAMETER + 1, EDO_LINEAR_SELECT, {1, 0, 1, 10}},
      {0x40000000u, 0, 0, EDO_LINEAR_SELECT, {0, 0, 2, 10}},
      {0x50000000u, 0, 0, EDO_NOT_SELECTED, {0, 0, 0, 0}},
      {0x00000000u, 0, 0, EDO_NOT_SELECTED, {0, 0, 0, 0}},
  };
  for (const row& r : rows) {
    EXPECT_EQ(SendMessageA(window, WM_EDIT_SELECT, r.code, r.lparam), r.answer) << std::hex << r.code;
    EXPECT_EQ(view->select_mode, r.mode) << std::hex << r.code;
    if (r.mode != EDO_NOT_SELECTED) {
      EXPECT_EQ(area(), r.selected) << std::hex << r.code;
    }
  }
}

TEST_F(TextViewSelect, TheLinkedSelectionIsCopiedWhole) {
  load({"0123456789", "0123456789"});
  std::vector<edx_select_s> entries(300, edx_select_s{0, 1, 1, 2, 9});
  tv_linked_selection_s record{entries.data(), 300, EDO_ARRAY_SELECT, 6, 0, 0};
  EXPECT_EQ(SendMessageA(window, TVM_PARTNER_SELECTION, reinterpret_cast<WPARAM>(&record), 0), 0x20000000);
  EXPECT_EQ(view->select_area_count, 300);
  EXPECT_EQ(view->select_mode, EDO_ARRAY_SELECT);
  EXPECT_EQ(view->select_sub_mode, 6);
  EXPECT_EQ(static_cast<const edx_select_s*>(view->select_area)[299].word, 9u);
  EXPECT_EQ(SendMessageA(window, TVM_PARTNER_SELECTION, 0, 0), static_cast<int32_t>(0x80000000u));
  tv_linked_selection_s broken{nullptr, 5, EDO_ARRAY_SELECT, 0, 0, 0};
  EXPECT_EQ(SendMessageA(window, TVM_PARTNER_SELECTION, reinterpret_cast<WPARAM>(&broken), 0), ERROR_PARAMETER);
}

TEST_F(TextViewSelect, StatusTexts) {
  load({"0123456789", "0123456789", "0123456789"});
  struct row {
    int mode;
    const char* name;
    area_s selection;
    int count;
    const char* text;
  } rows[] = {
      {EDO_NOT_SELECTED, nullptr, {0, 0, 0, 0}, 0, "Ready"},
      {EDO_LINEAR_SELECT, nullptr, {0, 1, 2, 3}, 0, "Selecting linear from 1:2 to 3:4"},
      {EDO_LINEAR_SELECT, "word", {1, 4, 1, 9}, 0, "Selecting word from 2:5 to 2:10"},
      {EDO_BLOCK_SELECT, nullptr, {0, 2, 2, 6}, 0, "Selecting block area from 1:3 to 3:7 (4 x 3)"},
      {EDO_ARRAY_SELECT, nullptr, {0, 0, 0, 1}, 12, "Selecting 12 items"},
      {EDO_OBJECT_SELECT, nullptr, {1, 3, 1, 4}, 0, "Selecting object at 2:4"},
  };
  char text[256];
  for (const row& r : rows) {
    *static_cast<edx_select_s*>(view->select_area) = {r.selection.start_line, r.selection.start_column,
                                                       r.selection.end_line, r.selection.end_column, 0};
    view->select_mode = r.mode;
    view->select_area_count = r.count;
    ASSERT_EQ(view->select_status_text(r.name, text, sizeof text), 0);
    EXPECT_STREQ(text, r.text);
  }
  view->select_mode = 9;
  EXPECT_EQ(view->select_status_text(nullptr, text, sizeof text), static_cast<int>(0x80000000u));
}

}  // namespace
