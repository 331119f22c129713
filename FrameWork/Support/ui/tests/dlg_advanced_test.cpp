// Record-based dialogs: a record's own page run modally, the refusals of
// dlg::advanced, named pointers, and sheet acceptance by the last page made.
// Dialogs are driven by messages their init handlers post, under a watchdog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dlg.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/tests/dialog_template_builder.h"
#include "Platform/win/window.h"
#include "FrameWork/Support/ui/tests/watchdog.h"

using namespace win;
using win::testing::template_builder;
using ui_testing::watchdog_fired;

namespace {

std::vector<std::string> page_calls;

const HINSTANCE module = reinterpret_cast<HINSTANCE>(0x7B00);

void add_template(const char* name, DWORD style) {
  template_builder t(style, 0, 0, 180, 80, u"Adv", 8, u"DejaVu Sans");
  t.control(u"Edit", u"", 5, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 80, 12);
  t.control(u"Button", u"OK", IDOK, WS_CHILD | WS_VISIBLE, 100, 60, 40, 14);
  add_dialog_resource(module, name, t.bytes().data(), t.bytes().size());
}

int ok_on_init(adv_dlg_message_s* m) {
  page_calls.push_back("init " + std::to_string(m->page_index));
  PostMessageA(m->hwnd, WM_COMMAND, IDOK, 0);
  return 1;
}
int note_ok(adv_dlg_message_s* m) {
  page_calls.push_back("ok " + std::to_string(m->page_index));
  return 0;
}
int note_init(adv_dlg_message_s* m) {
  page_calls.push_back("init " + std::to_string(m->page_index));
  return 1;
}

class DlgAdvanced : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    add_template("AdvDlg", WS_POPUP | WS_CAPTION);
    add_template("AdvPage1", WS_CHILD);
    add_template("AdvPage2", WS_CHILD);
  }
  void SetUp() override {
    page_calls.clear();
    watchdog = SetTimer(nullptr, 0, 5000, watchdog_fired);
  }
  void TearDown() override { KillTimer(nullptr, watchdog); }
  UINT_PTR watchdog = 0;
};

TEST_F(DlgAdvanced, TheRecordsOwnPageRunsModally) {
  advance_dialog_s record{};
  std::strcpy(record.page.template_name, "AdvDlg");
  std::strcpy(record.caption, "Insert Line");
  record.page.init = ok_on_init;
  record.page.ok = note_ok;
  EXPECT_EQ(dlg::advanced(&record, module), 0);
  EXPECT_EQ(record.page_count, 1);
  EXPECT_EQ(record.pages, nullptr);
  EXPECT_EQ(record.hinstance, module);
  EXPECT_NE(record.page.flags & 0x1, 0u);
  EXPECT_EQ(page_calls, (std::vector<std::string>{"init 0", "ok 0"}));
}

TEST_F(DlgAdvanced, RefusalsAndModesThatShowNothing) {
  struct case_ {
    const char* name;
    int mode, page_count;
    int expected;
  };
  const case_ cases[] = {
      {"AdvDlg", 0, 2, ERROR_PARAMETER},  // an own page and a count above 1
      {"", 0, 0, ERROR_PARAMETER},        // no template name
      {"AdvDlg", 7, 0, ERROR_PARAMETER},  // no such mode
      {"AdvDlg", 1, 0, 0},
      {"AdvDlg", 3, 0, 0},
  };
  for (const case_& c : cases) {
    advance_dialog_s record{};
    std::strcpy(record.page.template_name, c.name);
    record.mode = c.mode;
    record.page_count = c.page_count;
    record.page.init = ok_on_init;
    EXPECT_EQ(dlg::advanced(&record, module), c.expected) << c.name << " " << c.mode;
  }
  EXPECT_TRUE(page_calls.empty());
}

TEST_F(DlgAdvanced, NamedPointers) {
  advance_dialog_s record{};
  int target = 0;
  EXPECT_EQ(dlg::set_control_pointer(&record, "twelve_chars", &target, 1), ERROR_CONDITION);
  EXPECT_EQ(dlg::set_control_pointer(&record, "", &target, 1), ERROR_CONDITION);
  EXPECT_EQ(dlg::set_control_pointer(&record, "eleven_char", &target, 1), 0);
  adv_dlg_message_s m{};
  m.dialog = &record;
  EXPECT_EQ(dlg::get_control_pointer(&m, "eleven_char", 1), &target);
  EXPECT_EQ(dlg::get_control_pointer(&m, "eleven_char", 2), nullptr);
  EXPECT_EQ(dlg::get_control_pointer(&m, "eleven", 1), nullptr);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(dlg::set_control_pointer(&record, "more", &target, i), 0);
  EXPECT_EQ(dlg::set_control_pointer(&record, "ninth", &target, 9), ERROR_CONDITION);
}

// OK on a sheet runs the ok of the last page made only.
TEST_F(DlgAdvanced, SheetOkRunsOnTheLastPageMade) {
  for (bool show_second : {false, true}) {
    page_calls.clear();
    adv_dlg_page_s pages[3]{};
    std::strcpy(pages[0].template_name, "AdvPage1");
    std::strcpy(pages[1].template_name, "AdvPage2");
    for (int i = 0; i < 2; ++i) pages[i].ok = note_ok;
    pages[1].init = note_init;
    pages[0].init = show_second ? [](adv_dlg_message_s* m) {
      page_calls.push_back("init 0");
      HWND sheet = GetParent(m->hwnd);
      PostMessageA(sheet, PSM_SETCURSEL, 1, 0);
      PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
      return 1;
    }
                                : [](adv_dlg_message_s* m) {
                                    page_calls.push_back("init 0");
                                    PostMessageA(GetParent(m->hwnd), PSM_PRESSBUTTON, PSBTN_OK, 0);
                                    return 1;
                                  };
    advance_dialog_s record{};
    record.mode = 2;
    record.pages = pages;
    record.page_count = 2;
    EXPECT_EQ(dlg::advanced(&record, module), 0);
    std::vector<std::string> expected =
        show_second ? std::vector<std::string>{"init 0", "init 1", "ok 1"} : std::vector<std::string>{"init 0", "ok 0"};
    EXPECT_EQ(page_calls, expected) << show_second;
    EXPECT_NE(record.hw_parent, nullptr);
  }
}

}  // namespace
