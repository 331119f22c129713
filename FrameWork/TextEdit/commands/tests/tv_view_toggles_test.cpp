// The View-menu commands on an offscreen text view: the switches, the
// sidebar's first show, zoom steps and their limits, the guide list's
// edits, and what painting shows of line numbers, guides and zoom (read by
// regions of the view's bitmap and by line height, never glyph pixels).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/TextEdit/commands/tv_view_toggles.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "FrameWork/Dialog/controls/color_combo.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/gdi.h"
#include "Platform/win/tests/modal_steps.h"

using namespace win;

namespace {

constexpr int VIEW_LINE_NUMBERS = 14623;

class TextViewToggles : public ::testing::Test {
 protected:
  void SetUp() override {
    quiet_offscreen_defaults();
    dialog_module::register_window_classes();  // the guide dialog's colour box
    make_text_view(600, 300, &window, &view);
    if (HasFatalFailure()) return;
    size_to_client(window);
    view->window_flags |= TVW_FOCUSED;  // the bitmap is kept to be read
    for (int i = 0; i < 30; ++i) ASSERT_GE(view->document->insert_line(i, "some text on a line"), 0);
  }
  void TearDown() override {
    if (window != nullptr && IsWindow(window)) DestroyWindow(window);
    tv_set_guide_editor(nullptr);
    platform::ui_set_quiet(false);
  }
  void paint() {
    InvalidateRect(window, nullptr, TRUE);
    SendMessageA(window, WM_PAINT, 0, 0);
  }
  // The distinct colours of a rectangle of the view's bitmap.
  size_t colours_in(int left, int top, int right, int bottom) {
    std::set<COLORREF> seen;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) seen.insert(GetPixel(view->paint_dc, x, y) & 0xFFFFFF);
    return seen.size();
  }
  HWND window = nullptr;
  text_view* view = nullptr;
};

TEST_F(TextViewToggles, SwitchesSetClearAndToggle) {
  struct row {
    int (text_view::*operation)(int);
    uint32_t bit;
  } rows[] = {
      {&text_view::view_caret_highlight, TVE_CARET_HIGHLIGHT}, {&text_view::view_color_coding, TVE_COLOR_CODE},
      {&text_view::view_line_endings, TVE_SHOW_LINE_ENDINGS},   {&text_view::view_line_markers, TVE_SHOW_LINE_MARKERS},
      {&text_view::view_line_numbers, TVE_SHOW_LINE_NUMBERS},   {&text_view::view_line_revisions, TVE_SHOW_REVISIONS},
      {&text_view::view_spell_highlight, TVE_SPELL_CHECK},      {&text_view::view_tabs_and_spaces, TVE_SHOW_SPACES},
  };
  for (const row& r : rows) {
    const uint32_t others = view->edit_flags & ~r.bit;
    EXPECT_EQ((view->*r.operation)(1), 0);
    EXPECT_EQ(view->edit_flags, others | r.bit);
    EXPECT_EQ((view->*r.operation)(0), 0);
    EXPECT_EQ(view->edit_flags, others);
    EXPECT_EQ((view->*r.operation)(0), 0);
    EXPECT_EQ((view->*r.operation)(2), 0);
    EXPECT_EQ(view->edit_flags, others);
    EXPECT_LT((view->*r.operation)(7), 0) << "an unknown argument";
  }
  // The guides' own argument values.
  for (int value : {2, 5}) {
    view->edit_flags &= ~TVE_SHOW_GUIDES;
    view->view_guides(value);
    EXPECT_TRUE(view->edit_flags & TVE_SHOW_GUIDES) << value;
  }
  for (int value : {1, 6}) {
    view->edit_flags |= TVE_SHOW_GUIDES;
    view->view_line_numbers(1);
    view->view_guides(value);
    EXPECT_FALSE(view->edit_flags & TVE_SHOW_GUIDES) << value;
    EXPECT_TRUE(view->edit_flags & TVE_SHOW_LINE_NUMBERS) << value;
  }
}

TEST_F(TextViewToggles, LineNumbersTwiceFromTheMenuLeaveThemAsTheyWere) {
  const uint32_t before = view->edit_flags & TVE_SHOW_LINE_NUMBERS;
  view->menu_function_dispatch(VIEW_LINE_NUMBERS, nullptr, 0, 0);
  EXPECT_NE(view->edit_flags & TVE_SHOW_LINE_NUMBERS, before);
  view->menu_function_dispatch(VIEW_LINE_NUMBERS, nullptr, 0, 0);
  EXPECT_EQ(view->edit_flags & TVE_SHOW_LINE_NUMBERS, before);
}

TEST_F(TextViewToggles, FirstSidebarShowTurnsItsFeaturesOnOnce) {
  view->sidebar_width = 0;
  view->edit_flags &= ~(0x8000u | TVE_SHOW_LINE_NUMBERS | TVE_SHOW_LINE_MARKERS | TVE_SHOW_REVISIONS);
  EXPECT_EQ(view->view_sidebar(0, -1), 0);
  EXPECT_EQ(view->sidebar_width, 70);
  EXPECT_EQ(view->edit_flags & 0x70u, 0x70u);
  view->view_line_numbers(2);
  view->view_sidebar(2, 0);
  EXPECT_EQ(view->sidebar_width, 0);
  view->view_sidebar(1, 120);
  EXPECT_EQ(view->sidebar_width, 120);
  EXPECT_FALSE(view->edit_flags & TVE_SHOW_LINE_NUMBERS) << "what the user switched off stays off";
  view->view_sidebar(1, 5000);
  EXPECT_EQ(view->sidebar_width, 70);
}

TEST_F(TextViewToggles, ZoomStepsAndLimits) {
  view->font_size = 235;
  EXPECT_EQ(view->view_zoom_up(), 0);
  EXPECT_EQ(view->font_size, 240);
  EXPECT_EQ(view->view_zoom_up(), static_cast<int>(ERROR_CANCEL));
  EXPECT_EQ(view->font_size, 240);
  view->font_size = 50;
  EXPECT_EQ(view->view_zoom_down(), 0);
  EXPECT_EQ(view->view_zoom_down(), 0);
  EXPECT_EQ(view->view_zoom_down(), static_cast<int>(ERROR_CANCEL));
  EXPECT_EQ(view->font_size, 40);
  EXPECT_EQ(view->view_zoom(100), 0);
  EXPECT_EQ(view->font_size, 80);
  for (int percent : {75, 85, 125, 150, 200}) {
    EXPECT_EQ(view->view_zoom(percent), static_cast<int>(ERROR_CANCEL)) << percent;
    EXPECT_EQ(view->font_size, 80);
  }
}

TEST_F(TextViewToggles, GuideMovedOntoAnotherLeavesOneWithTheEditedColour) {
  view->guides[0] = {80, 0x0000FF, GUIDE_EXISTS};
  view->guides[1] = {132, 0x00FF00, GUIDE_EXISTS};
  view->guides[2] = {40, 0xFF0000, GUIDE_EXISTS};
  view->selected_guide = 0;
  tv_set_guide_editor([](text_view*, guide_s* guide, int flags) {
    EXPECT_EQ(flags, 1);
    guide->column = 132;
    guide->colour = 0x123456;
    return 0;
  });
  EXPECT_EQ(view->view_guide_properties(), 0);
  ASSERT_EQ(tv_guide_count(view), 2);
  EXPECT_EQ(view->guides[0].column, 132);
  EXPECT_EQ(view->guides[0].colour, 0x123456u);
  EXPECT_EQ(view->guides[1].column, 40);
  EXPECT_EQ(view->guides_sorted, 1);

  view->selected_guide = 0;
  EXPECT_EQ(view->view_guide_remove(), 0);
  ASSERT_EQ(tv_guide_count(view), 1);
  EXPECT_EQ(view->guides[0].column, 40);
  EXPECT_EQ(view->view_guide_remove(), static_cast<int>(ERROR_SOFT)) << "no guide selected";
  EXPECT_EQ(view->view_guide_properties(), static_cast<int>(ERROR_SOFT));
  view->view_guide_remove_all();
  EXPECT_EQ(tv_guide_count(view), 0);
}

TEST_F(TextViewToggles, PaintingShowsLineNumbersGuidesAndZoom) {
  view->view_sidebar(1, 70);
  view->view_line_numbers(1);
  paint();
  const int field = view->line_number_field_width();
  ASSERT_GT(field, 0);
  EXPECT_GT(colours_in(0, 0, field, view->line_height), 1u) << "a number is drawn";
  view->view_line_numbers(2);
  paint();
  EXPECT_EQ(colours_in(0, 0, field, view->line_height), 1u) << "the field is empty";

  view->guides[0] = {10, 0x0000FF, GUIDE_EXISTS};
  view->view_guides(2);
  paint();
  const int gx = view->sidebar_width + 4 + (10 - view->view_area.left_column) * view->char_width;
  EXPECT_EQ(GetPixel(view->paint_dc, gx, 1) & 0xFFFFFF, 0x0000FFu);
  view->view_guides(1);
  paint();
  EXPECT_NE(GetPixel(view->paint_dc, gx, 1) & 0xFFFFFF, 0x0000FFu);

  const int normal = view->line_height;
  const int lines = view->visible_lines;
  for (int i = 0; i < 8; ++i) view->view_zoom_up();
  paint();
  EXPECT_GT(view->line_height, normal);
  EXPECT_LT(view->visible_lines, lines);
  view->view_zoom(100);
  EXPECT_EQ(view->line_height, normal);
}

}  // namespace

namespace {

TEST_F(TextViewToggles, GuideDialogEditsTheSelectedGuide) {
  view->guides[0] = {80, 0x0000FF, GUIDE_EXISTS};
  view->guides[1] = {132, 0x00FF00, GUIDE_EXISTS};
  view->selected_guide = 0;
  std::string tab_action;
  modal_steps::reset();
  const int result = modal_steps::run("Guide Properties",
                                      {[&](HWND d) {
                                         char text[64] = "";
                                         GetWindowTextA(GetDlgItem(d, 201), text, sizeof text);
                                         tab_action = text;
                                         SetWindowTextA(GetDlgItem(d, 204), "132");
                                         cc_ctrl::set_select_color(d, 202, 0x123456);
                                         SendMessageA(d, WM_COMMAND, IDOK, 0);
                                       }},
                                      [&] { return view->view_guide_properties(); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(tab_action, "Display Only");
  ASSERT_EQ(tv_guide_count(view), 1);
  EXPECT_EQ(view->guides[0].column, 132);
  EXPECT_EQ(view->guides[0].colour, 0x123456u);
}

TEST_F(TextViewToggles, GuideDialogRefusesABadPositionAndKeepsTheGuide) {
  view->guides[0] = {80, 0x0000FF, GUIDE_EXISTS};
  view->selected_guide = 0;
  const uint64_t shown = platform::ui_box_count();
  modal_steps::reset();
  const int result = modal_steps::run("Guide Properties",
                                      {[&](HWND d) {
                                         SetWindowTextA(GetDlgItem(d, 204), "wide");
                                         SendMessageA(d, WM_COMMAND, IDOK, 0);
                                         PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
                                       }},
                                      [&] { return view->view_guide_properties(); });
  EXPECT_LT(result, 0);
  EXPECT_GT(platform::ui_box_count(), shown);
  EXPECT_NE(platform::ui_last_box_text().find("Guide Position"), std::string::npos) << platform::ui_last_box_text();
  EXPECT_EQ(view->guides[0].column, 80);
}

TEST_F(TextViewToggles, DefaultGuideDialogHasNoPosition) {
  bool position_enabled = true;
  modal_steps::reset();
  const int result = modal_steps::run("Set New Guide Default Properties",
                                      {[&](HWND d) {
                                         position_enabled = IsWindowEnabled(GetDlgItem(d, 204)) != 0;
                                         SendMessageA(GetDlgItem(d, 201), CB_SETCURSEL, 2, 0);
                                         SendMessageA(d, WM_COMMAND, IDOK, 0);
                                       }},
                                      [&] { return view->view_guide_default(); });
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(position_enabled);
  EXPECT_EQ(view->new_guide.flags & 0xF, 2);
  EXPECT_TRUE(view->new_guide.flags & GUIDE_EXISTS);
}

}  // namespace

namespace {

TEST_F(TextViewToggles, RefreshAndSwitchWithoutALinkedView) {
  view->linked_page_view = nullptr;
  EXPECT_EQ(view->view_refresh(0), 0);
  for (int id : {14711, 14742, 0}) EXPECT_EQ(view->view_switch_window(id), 0) << id;
}

}  // namespace
