// The conversion options dialog offscreen, driven by posted steps under a
// watchdog: the sections a passed-in set offers, a cancel that stores
// nothing and an OK that stores every page's copy, "All to Size", the
// metafile page without a version, the pad depth's range and "NONE", and a
// bad font-size cell named by column and row.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/posted_steps.h"
#include "FrameWork/Dialog/controls/color_combo.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Translate/exchange/translate_option_pages.h"
#include "FrameWork/Translate/exchange/translate_options.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/images.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace option_pages_testing {

using namespace win;

constexpr char DEFAULT_CAPTION[] = "Temporary Application Settings";
enum page_e { HTH_A = 0, HTH_B = 1, MTH = 2, PTH = 3, PPI = 4, RPI = 5, TTH = 6 };

HWND main_window() { return FindWindowA(nullptr, DEFAULT_CAPTION); }
HWND page_window(int page) {
  xl_options_page* shown = xl_options_page::shown;
  return shown && shown->pages[page] ? shown->pages[page]->hw_page : nullptr;
}
std::function<void()> section(int position) {
  return [position] {
    HWND d = main_window();
    SendDlgItemMessageA(d, 201, LB_SETCURSEL, static_cast<WPARAM>(position), 0);
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(201, LBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(d, 201)));
  };
}
std::function<void()> tick(int page, int id, bool on) {
  return [page, id, on] {
    HWND p = page_window(page);
    SendDlgItemMessageA(p, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageA(p, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(p, id)));
  };
}
std::function<void()> type(int page, int id, const char* text) {
  return [page, id, text] { SetDlgItemTextA(page_window(page), id, text); };
}
// A cell of the font-size grid (row and column from 0, column 0 the number).
std::function<void()> cell(int row, int column, const char* text) {
  return [row, column, text] { dc_ctrl::set_cell_text(page_window(HTH_B), 1211, row, column, text); };
}
std::function<void()> pick(int page, int id, int item) {
  return [page, id, item] {
    HWND p = page_window(page);
    SendDlgItemMessageA(p, id, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SendMessageA(p, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(p, id)));
  };
}
std::function<void()> press_on_page(int page, int id) {
  return [page, id] { PostMessageA(page_window(page), WM_COMMAND, static_cast<WPARAM>(id), 0); };
}
std::function<void()> press(int id) {
  return [id] { PostMessageA(main_window(), WM_COMMAND, static_cast<WPARAM>(id), 0); };
}
std::function<void()> ask_page(int page, int* answer) {
  return [page, answer] { *answer = xl_options_page::shown->pages[page]->validate(); };
}
std::function<void()> sections_into(std::vector<std::string>* into) {
  return [into] {
    HWND d = main_window();
    const int n = static_cast<int>(SendDlgItemMessageA(d, 201, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char text[64] = {};
      SendDlgItemMessageA(d, 201, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      into->push_back(text);
    }
  };
}

struct option_pages : ::testing::Test {
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    translate_settings()->set_defaults();
  }
  void TearDown() override { translate_settings()->set_defaults(); }
  static int run(int kind, void* set, std::vector<std::function<void()>> steps, std::vector<std::string> cancels = {}) {
    cancels.push_back(DEFAULT_CAPTION);
    bool fired = false;
    const int result = posted_steps::run(DEFAULT_CAPTION, cancels, std::move(steps),
                                         [&] { return translate_options::options_query(kind, set, nullptr); }, &fired);
    EXPECT_FALSE(fired) << "the watchdog ended the dialog";
    return result;
  }
};

TEST_F(option_pages, APassedSetOffersOnlyItsPages) {
  const std::vector<std::string> all = {"HTML to HTML (A)", "HTML to HTML (B)", "Meta to HTML", "PDF to HTML",
                                        "PDF to Print Image", "RTF to Print Image", "Text to HTML"};
  hth_options_s hth{};
  mth_options_s mth{};
  ppi_options_s ppi{};
  translate_options::get_hth_options(&hth);
  translate_options::get_mth_options(&mth);
  translate_options::get_ppi_options(&ppi);
  const struct {
    int kind;
    void* set;
    std::vector<std::string> sections;
  } cases[] = {
      {3, &mth, {"Meta to HTML"}},
      {4, &ppi, {"PDF to Print Image"}},
      {1, &hth, {"HTML to HTML (A)", "HTML to HTML (B)"}},
      {-1, nullptr, all},
  };
  for (const auto& c : cases) {
    std::vector<std::string> listed;
    EXPECT_EQ(run(c.kind, c.set, {sections_into(&listed), press(IDCANCEL)}), ERROR_CANCEL) << c.kind;
    EXPECT_EQ(listed, c.sections) << c.kind;
  }
}

TEST_F(option_pages, CancelStoresNothingAndOkStoresEveryPage) {
  hth_options_s before{};
  ppi_options_s ppi_before{};
  translate_options::get_hth_options(&before);
  translate_options::get_ppi_options(&ppi_before);
  const bool flipped = before.assume_utf8 == 0;
  const int snap = ppi_before.text_snap == 1 ? 2 : 1;
  // Two pages changed, then cancelled.
  EXPECT_EQ(run(-1, nullptr, {tick(HTH_A, 1102, flipped), section(PPI), pick(PPI, 1405, snap), press(IDCANCEL)}),
            ERROR_CANCEL);
  EXPECT_EQ(translate_options::compare_hth_options(&before), 0);
  EXPECT_EQ(translate_options::compare_ppi_options(&ppi_before), 0);
  // The same with OK: both reach the stored sets.
  ASSERT_EQ(run(-1, nullptr, {tick(HTH_A, 1102, flipped), section(PPI), pick(PPI, 1405, snap), press(IDOK)}), 0);
  hth_options_s after{};
  ppi_options_s ppi_after{};
  translate_options::get_hth_options(&after);
  translate_options::get_ppi_options(&ppi_after);
  EXPECT_EQ(after.assume_utf8, flipped ? 1 : 0);
  EXPECT_EQ(ppi_after.text_snap, snap);
  after.assume_utf8 = before.assume_utf8;
  EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
}

TEST_F(option_pages, AllToSizeLeavesOneUnboundedBand) {
  hth_options_s set{};
  translate_options::get_hth_options(&set);
  hth_font_size_s defaults{};
  translate_options::set_default_fsr(&defaults);
  const uint32_t twelve = defaults.band[1].size;  // the default bands' 12pt
  ASSERT_EQ(run(1, &set,
                {section(1), press_on_page(HTH_B, 1214), posted_steps::wait_for("Size for All"),
                 [] {
                   HWND d = FindWindowA(nullptr, "Size for All");
                   SendDlgItemMessageA(d, 201, CB_SETCURSEL, 2, 0);
                   SetDlgItemTextA(d, 201, "12pt");
                   PostMessageA(d, WM_COMMAND, IDOK, 0);
                 },
                 press(IDOK)},
                {"Size for All"}),
            0);
  EXPECT_EQ(set.font_size_range.band[0].lower, 0u);
  EXPECT_EQ(set.font_size_range.band[0].upper, 0u);
  EXPECT_EQ(set.font_size_range.band[0].size, twelve);
  for (int i = 1; i < HTH_FONT_SIZE_BANDS; ++i) EXPECT_EQ(set.font_size_range.band[i].size, 0u) << i;
}

TEST_F(option_pages, ABadFontSizeCellIsNamed) {
  box_counter boxes;
  hth_options_s set{};
  translate_options::get_hth_options(&set);
  int answer = 0;
  ASSERT_EQ(run(1, &set,
                {section(1), press_on_page(HTH_B, 1212), cell(1, 2, "big"), ask_page(HTH_B, &answer),
                 cell(1, 2, "20pt"), press(IDOK)}),
            0);
  EXPECT_EQ(answer, static_cast<int>(0x800004BBu));
  EXPECT_GE(boxes.count(), 1u);
  EXPECT_NE(platform::ui_last_box_text().find("Error in \"High\" on row 2."), std::string::npos)
      << platform::ui_last_box_text();
  hth_font_size_s defaults{};
  translate_options::set_default_fsr(&defaults);
  EXPECT_EQ(set.font_size_range.band[0].upper, defaults.band[0].upper);
  EXPECT_NE(set.font_size_range.band[1].upper, defaults.band[1].upper);
  EXPECT_NE(set.font_size_range.band[1].upper, 0u);
}

TEST_F(option_pages, TheMetafilePageNeedsAVersion) {
  box_counter boxes;
  mth_options_s set{};
  translate_options::get_mth_options(&set);
  int answer = 0;
  ASSERT_EQ(run(3, &set,
                {tick(MTH, 1303, false), tick(MTH, 1313, false), ask_page(MTH, &answer), press(IDOK),
                 tick(MTH, 1313, true), press(IDOK)}),
            0);
  EXPECT_EQ(answer, static_cast<int>(0x80000517u));
  EXPECT_NE(platform::ui_last_box_text().find("Select either Image Version and/or Text Version for convert."),
            std::string::npos);
  EXPECT_EQ(set.create_images, 0);
  EXPECT_EQ(set.create_text, 1);

  // The text colour: a named colour is kept by name, an unnamed one by its
  // RGB value.
  std::snprintf(set.text_font_color, sizeof set.text_font_color, "%s", "navy");
  ASSERT_EQ(run(3, &set, {press(IDOK)}), 0);
  EXPECT_STRCASEEQ(set.text_font_color, "navy");
  ASSERT_EQ(run(3, &set,
                {[] { cc_ctrl::set_select_color(page_window(MTH), 1317, 0x00336699ul); }, press(IDOK)}),
            0);
  EXPECT_STREQ(set.text_font_color, "#996633");
}

TEST_F(option_pages, PadDepthIsNoneOrTwentyToTwoHundred) {
  box_counter boxes;
  rpi_options_s set{};
  translate_options::get_rpi_options(&set);
  set.insert_headers_and_footers = 1;
  set.page_depth_pad_lines = 60;
  int low = 0, high = 0, top = 1;
  ASSERT_EQ(run(0, &set,
                {type(RPI, 1020, "19"), ask_page(RPI, &low), type(RPI, 1020, "201"), ask_page(RPI, &high),
                 type(RPI, 1020, "200"), ask_page(RPI, &top), type(RPI, 1020, "NONE"), press(IDOK)}),
            0);
  EXPECT_LT(low, 0);
  EXPECT_LT(high, 0);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(set.page_depth_pad_lines, 0);
  EXPECT_EQ(boxes.count(), 2u);
}

TEST_F(option_pages, ATrackbarMoveIsStoredAndPictured) {
  ppi_options_s set{};
  translate_options::get_ppi_options(&set);
  set.horizontal_scaling = 0;  // shown as 3
  set.vertical_scaling = 1;
  HBITMAP first = nullptr, moved = nullptr, expected_first = nullptr, expected_moved = nullptr;
  int shown_position = 0;
  ASSERT_EQ(run(4, &set,
                {[&] {
                   HWND p = page_window(PPI);
                   shown_position = static_cast<int>(SendDlgItemMessageA(p, 1401, TBM_GETPOS, 0, 0));
                   first = reinterpret_cast<HBITMAP>(SendDlgItemMessageA(p, 1402, STM_GETIMAGE, IMAGE_BITMAP, 0));
                   expected_first = xl_options_page::shown->scaling_picture(true, 3);
                   SendDlgItemMessageA(p, 1401, TBM_SETPOS, TRUE, 5);
                   SendMessageA(p, WM_HSCROLL, 0, reinterpret_cast<LPARAM>(GetDlgItem(p, 1401)));
                   moved = reinterpret_cast<HBITMAP>(SendDlgItemMessageA(p, 1402, STM_GETIMAGE, IMAGE_BITMAP, 0));
                   expected_moved = xl_options_page::shown->scaling_picture(true, 5);
                 },
                 press(IDOK)}),
            0);
  EXPECT_EQ(shown_position, 3);
  EXPECT_NE(expected_first, nullptr);
  EXPECT_EQ(first, expected_first);
  EXPECT_NE(expected_moved, expected_first);
  EXPECT_EQ(moved, expected_moved);
  EXPECT_EQ(set.horizontal_scaling, 5);
  EXPECT_EQ(set.vertical_scaling, 1);
}

TEST_F(option_pages, TheSettingsOfferTheContainer) {
  void* page = translate_settings()->get_query_page(0, 0, 0);
  ASSERT_NE(page, nullptr);
  auto* container = static_cast<xl_options_page*>(page);
  EXPECT_EQ(container->page_count, 7);
  xl_options_page::release_all(container);
  EXPECT_EQ(translate_settings()->get_query_page(1, 0, 0), nullptr);
}

}  // namespace option_pages_testing
