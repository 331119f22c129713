// The options list dialog offscreen (modeless, so no loop to wait on): the
// pages opened as hidden children and listed by is_page_enabled, the
// initial page's rules, a page that refuses to be left, and a page count
// beyond the tables refused.
#include "FrameWork/Dialog/controls/opt_list_dlg.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/tests/control_fixture.h"
#include "FrameWork/Dialog/grid/dialog_templates.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"

using namespace control_testing;

namespace {

class sample_page : public opt_page_dlg {
 public:
  explicit sample_page(const char* section) {
    std::snprintf(name, sizeof name, "%s", section);
    std::snprintf(template_name, sizeof template_name, "OptionsSamplePageDlg");
    module = dialog_templates::module();
  }
  int load() override {
    SetWindowTextA(hw_page, name);
    return 1;
  }
  int validate() override { return refuse ? ERROR_CANCEL : 0; }
  char name[32];
  bool refuse = false;
};

class without_second : public opt_list_dlg {
 public:
  int is_page_enabled(int page) override { return page != 1; }
};

class OptionsList : public ControlTest {
 protected:
  void TearDown() override {
    if (shown) {
      DestroyWindow(list->hw_page);
      shown.reset();
    }
    ControlTest::TearDown();
  }
  // Opens the list dialog modeless over three pages.
  void open(opt_list_dlg* made, int initial) {
    list = made;
    for (const char* n : {"General", "Fonts", "Colours"}) pages.push_back(std::make_unique<sample_page>(n));
    for (size_t i = 0; i < pages.size(); ++i) list->pages[i] = pages[i].get();
    list->page_count = 3;
    list->initial_page = initial;
    shown = std::make_unique<::dialog>();
    shown->mode = ::dialog::MODELESS;
    shown->pages[0] = list;
    ASSERT_EQ(shown->open(), 0);
    ShowWindow(list->hw_page, SW_SHOW);
  }
  std::vector<std::string> sections() {
    std::vector<std::string> out;
    int n = static_cast<int>(SendDlgItemMessageA(list->hw_page, 201, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char text[64] = {};
      SendDlgItemMessageA(list->hw_page, 201, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      out.push_back(text);
    }
    return out;
  }
  void choose(int position) {
    SendDlgItemMessageA(list->hw_page, 201, LB_SETCURSEL, static_cast<WPARAM>(position), 0);
    SendMessageA(list->hw_page, WM_COMMAND, MAKEWPARAM(201, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(list->hw_page, 201)));
  }
  bool visible(int page) { return IsWindowVisible(pages[static_cast<size_t>(page)]->hw_page) != 0; }

  std::vector<std::unique_ptr<sample_page>> pages;
  opt_list_dlg* list = nullptr;
  std::unique_ptr<::dialog> shown;
};

TEST_F(OptionsList, InitialPagesOutOfRangeOpenTheFirst) {
  for (int initial : {-1, 3, 50, 2}) {
    open(new opt_list_dlg("My Options"), initial);
    const int expected = initial == 2 ? 2 : 0;
    EXPECT_EQ(list->open_page, expected) << initial;
    EXPECT_TRUE(visible(expected));
    for (int i = 0; i < 3; ++i) {
      if (i == expected) continue;
      EXPECT_FALSE(visible(i)) << i;
    }
    EXPECT_EQ(sections(), (std::vector<std::string>{"General", "Fonts", "Colours"}));
    char caption[64] = {};
    GetWindowTextA(list->hw_page, caption, sizeof caption);
    EXPECT_STREQ(caption, "My Options");
    for (auto& p : pages) EXPECT_EQ(p->owner, list);
    DestroyWindow(list->hw_page);
    shown.reset();
    // The caller's pages outlive the list dialog.
    for (auto& p : pages) EXPECT_TRUE(dialog_page::is_valid_class(p.get()));
    pages.clear();
  }
}

TEST_F(OptionsList, ARefusedPageIsNotListed) {
  open(new without_second, -1);
  EXPECT_EQ(sections(), (std::vector<std::string>{"General", "Colours"}));
  EXPECT_EQ(list->list_positions[0], 0);
  EXPECT_EQ(list->list_positions[1], -1);
  EXPECT_EQ(list->list_positions[2], 1);
  choose(1);
  EXPECT_EQ(list->open_page, 2);
  EXPECT_TRUE(visible(2));
  EXPECT_FALSE(visible(0));
  EXPECT_FALSE(visible(1));
}

TEST_F(OptionsList, APageThatRefusesValidateKeepsTheSelection) {
  open(new opt_list_dlg, 0);
  pages[0]->refuse = true;
  EXPECT_EQ(list->validate(), ERROR_CANCEL);
  choose(2);
  EXPECT_EQ(list->open_page, 0);
  EXPECT_EQ(SendDlgItemMessageA(list->hw_page, 201, LB_GETCURSEL, 0, 0), 0) << "the selection is put back";
  EXPECT_TRUE(visible(0));
  EXPECT_EQ(list->close_option_page(0), ERROR_CANCEL);
  EXPECT_EQ(list->open_page, 0);
  pages[0]->refuse = false;
  choose(2);
  EXPECT_EQ(list->open_page, 2);
  EXPECT_EQ(list->close_option_page(1), 0);
  EXPECT_EQ(list->open_page, -1);
  EXPECT_EQ(list->close_option_page(0), 0);
  EXPECT_EQ(list->validate(), 0);
}

TEST_F(OptionsList, MoreThanTheTablesHoldIsRefused) {
  list = new opt_list_dlg;
  sample_page one("One");
  for (int i = 0; i < opt_list_dlg::MAX_PAGES; ++i) list->pages[i] = &one;
  list->page_count = opt_list_dlg::MAX_PAGES + 1;
  shown = std::make_unique<::dialog>();
  shown->mode = ::dialog::MODELESS;
  shown->pages[0] = list;
  shown->open();
  ASSERT_NE(list->hw_page, nullptr);
  EXPECT_EQ(list->load(), ERROR_OVERFLOW);
  for (::dialog* d : list->page_dialogs) EXPECT_EQ(d, nullptr);
  EXPECT_EQ(list->open_page, -1);
}

}  // namespace
