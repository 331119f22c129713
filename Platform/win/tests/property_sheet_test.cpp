// Property sheets and wizards: pages made when first shown, page changes the
// pages may refuse, OK and Cancel through PSN_APPLY and PSN_QUERYCANCEL, and
// wizard steps by neighbour or resource id. Each sheet is driven by messages
// posted from its first page's WM_INITDIALOG, under a watchdog timer.
#include "Platform/win/property_sheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Platform/win/message.h"
#include "Platform/win/tests/dialog_template_builder.h"
#include "Platform/win/tests/posted_messages.h"
#include "Platform/win/window.h"

using namespace win;
using win::testing::template_builder;

namespace {

std::vector<std::string> page_events;  // "page:event"

// What one page answers and does.
struct page_behaviour {
  std::string name;
  std::map<UINT, LRESULT> answers;  // by notification code, through DWLP_MSGRESULT
  std::vector<MSG> post_at_init;    // hwnd null: to the sheet
  std::vector<std::pair<UINT, std::vector<MSG>>> post_on;  // posts made when a notification arrives
};

std::string code_name(UINT code) {
  static const std::map<UINT, std::string> names = {
      {PSN_SETACTIVE, "setactive"}, {PSN_KILLACTIVE, "killactive"}, {PSN_APPLY, "apply"},
      {PSN_RESET, "reset"},         {PSN_WIZBACK, "back"},          {PSN_WIZNEXT, "next"},
      {PSN_WIZFINISH, "finish"},    {PSN_QUERYCANCEL, "querycancel"}, {PSN_HELP, "help"}};
  auto found = names.find(code);
  return found == names.end() ? std::to_string(static_cast<int>(code)) : found->second;
}

INT_PTR sheet_page_proc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    auto* behaviour = reinterpret_cast<page_behaviour*>(reinterpret_cast<PROPSHEETPAGEA*>(lparam)->lParam);
    SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<LONG_PTR>(behaviour));
    page_events.push_back(behaviour->name + ":init");
    for (const MSG& m : behaviour->post_at_init)
      PostMessageA(m.hwnd ? m.hwnd : GetParent(page), m.message, m.wParam, m.lParam);
    return TRUE;
  }
  auto* behaviour = reinterpret_cast<page_behaviour*>(GetWindowLongPtrA(page, DWLP_USER));
  if (!behaviour) return FALSE;
  if (message == WM_COMMAND) {  // clicks only: the edits' focus notifications are left out
    if (HIWORD(wparam) == BN_CLICKED)
      page_events.push_back(behaviour->name + ":command " + std::to_string(LOWORD(wparam)));
    return TRUE;
  }
  if (message != WM_NOTIFY) return FALSE;
  UINT code = reinterpret_cast<NMHDR*>(lparam)->code;
  page_events.push_back(behaviour->name + ":" + code_name(code));
  // The first unused entry for this notification fires, once.
  for (auto& [when, posts] : behaviour->post_on)
    if (when == code && !posts.empty()) {
      for (const MSG& m : posts) PostMessageA(m.hwnd ? m.hwnd : GetParent(page), m.message, m.wParam, m.lParam);
      posts.clear();
      break;
    }
  auto found = behaviour->answers.find(code);
  SetWindowLongPtrA(page, DWLP_MSGRESULT, found == behaviour->answers.end() ? 0 : found->second);
  return TRUE;
}

MSG to_sheet(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) { return MSG{nullptr, message, wparam, lparam, 0, {}}; }
MSG press(int id) { return to_sheet(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED)); }

void watchdog_fired(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); }

class PropertySheetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    page_events.clear();
    watchdog = SetTimer(nullptr, 0, 3000, watchdog_fired);
  }
  void TearDown() override {
    KillTimer(nullptr, watchdog);
    win_testing::drop_posted_messages();
  }

  static template_builder page_template(const std::u16string& title, int edit_id) {
    template_builder t(WS_CHILD | WS_CAPTION, 0, 0, 180, 100, title, 8, u"DejaVu Sans");
    t.control(u"Edit", u"", static_cast<DWORD>(edit_id), WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 100, 12);
    return t;
  }

  // Runs a sheet of in-memory pages (or, for wizards, pages 101, 102... of
  // the test module's table) with the given behaviours.
  INT_PTR run(std::vector<page_behaviour>& behaviours, DWORD flags) {
    std::vector<template_builder> templates;
    std::vector<PROPSHEETPAGEA> pages;
    for (size_t i = 0; i < behaviours.size(); ++i)
      templates.push_back(page_template(u"Page " + std::u16string(1, static_cast<char16_t>(u'A' + i)),
                                        static_cast<int>(100 + i)));
    for (size_t i = 0; i < behaviours.size(); ++i) {
      PROPSHEETPAGEA page{};
      page.dwSize = sizeof page;
      page.pfnDlgProc = sheet_page_proc;
      page.lParam = reinterpret_cast<LPARAM>(&behaviours[i]);
      page.hInstance = module();
      if (flags & PSH_WIZARD) {
        add_dialog_resource(module(), MAKEINTRESOURCEA(static_cast<int>(101 + i)), templates[i].bytes().data(),
                            templates[i].bytes().size());
        page.pszTemplate = MAKEINTRESOURCEA(static_cast<int>(101 + i));
      } else {
        page.dwFlags = PSP_DLGINDIRECT;
        page.pResource = templates[i].get();
      }
      pages.push_back(page);
    }
    PROPSHEETHEADERA header{};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_PROPSHEETPAGE | flags;
    header.hInstance = module();
    header.pszCaption = "Sheet";
    header.nPages = static_cast<UINT>(pages.size());
    header.ppsp = pages.data();
    return PropertySheetA(&header);
  }
  static HINSTANCE module() { return reinterpret_cast<HINSTANCE>(0x7100); }

  UINT_PTR watchdog = 0;
};

TEST_F(PropertySheetTest, OkAppliesTheInitialisedPagesOnly) {
  std::vector<page_behaviour> pages{{"a", {}, {press(IDOK)}, {}}, {"b", {}, {}, {}}};
  EXPECT_EQ(run(pages, PSH_NOAPPLYNOW), 1);
  EXPECT_EQ(page_events, (std::vector<std::string>{"a:init", "a:setactive", "a:killactive", "a:apply"}));
}

TEST_F(PropertySheetTest, PageChangesMakePagesOnFirstShowAndMayBeRefused) {
  std::vector<page_behaviour> pages{
      {"a", {}, {to_sheet(PSM_SETCURSEL, 1), to_sheet(PSM_SETCURSEL, 0), press(IDOK)}, {}},
      {"b", {{PSN_KILLACTIVE, TRUE}}, {}, {}}};
  // b refuses to be left: the switch back stays on b, and so does OK.
  pages[1].post_on = {{PSN_KILLACTIVE, {press(IDCANCEL)}}};
  EXPECT_EQ(run(pages, PSH_NOAPPLYNOW), 0);
  std::vector<std::string> expected{"a:init",       "a:setactive",   "a:killactive", "b:init",
                                    "b:setactive",  "b:killactive",  "b:killactive", "b:querycancel",
                                    "a:reset",      "b:reset"};
  EXPECT_EQ(page_events, expected);
}

TEST_F(PropertySheetTest, AnInvalidApplyKeepsTheSheetOpenAndCancelCanBeRefused) {
  std::vector<page_behaviour> pages{
      {"a", {{PSN_APPLY, PSNRET_INVALID_NOCHANGEPAGE}, {PSN_QUERYCANCEL, TRUE}}, {press(IDOK), press(IDCANCEL)}, {}}};
  // Nothing closes the sheet: the watchdog's WM_QUIT ends its loop.
  KillTimer(nullptr, watchdog);
  watchdog = SetTimer(nullptr, 0, 200, watchdog_fired);
  EXPECT_EQ(run(pages, PSH_NOAPPLYNOW), 0);
  std::vector<std::string> expected{"a:init", "a:setactive", "a:killactive", "a:apply", "a:querycancel"};
  EXPECT_EQ(page_events, expected);
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // posted again by the loop
}

TEST_F(PropertySheetTest, WizardStepsByNeighbourOrResourceIdAndFinishes) {
  std::vector<page_behaviour> pages{
      {"a", {{PSN_WIZNEXT, 103}}, {press(IDC_PS_NEXT)}, {}},  // jumps to the third page
      {"b", {}, {}, {}},
      {"c", {}, {}, {}}};
  // c's first visit: Back (to its neighbour b); b: Next (to c); c's second visit: Finish.
  pages[2].post_on = {{PSN_SETACTIVE, {to_sheet(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_FINISH),
                                       to_sheet(PSM_PRESSBUTTON, PSBTN_BACK)}},
                      {PSN_SETACTIVE, {to_sheet(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_FINISH),
                                       to_sheet(PSM_PRESSBUTTON, PSBTN_NEXT),  // Next is hidden: nothing
                                       to_sheet(PSM_PRESSBUTTON, PSBTN_FINISH)}}};
  pages[1].post_on = {{PSN_SETACTIVE, {to_sheet(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_NEXT),
                                       to_sheet(PSM_PRESSBUTTON, PSBTN_NEXT)}}};
  EXPECT_EQ(run(pages, PSH_WIZARD), 1);
  std::vector<std::string> expected{
      "a:init",       "a:setactive", "a:next",   "a:killactive", "c:init",      "c:setactive", "c:back",
      "c:killactive", "b:init",      "b:setactive", "b:next",    "b:killactive", "c:setactive", "c:finish"};
  EXPECT_EQ(page_events, expected);
}

TEST_F(PropertySheetTest, CommandsOfAddedButtonsReachTheCurrentPage) {
  std::vector<page_behaviour> pages{{"a", {}, {press(16), press(IDCANCEL)}, {}}};
  EXPECT_EQ(run(pages, 0), 0);
  std::vector<std::string> expected{"a:init", "a:setactive", "a:command 16", "a:querycancel", "a:reset"};
  EXPECT_EQ(page_events, expected);
}

TEST_F(PropertySheetTest, SheetsThatCannotBeMadeAnswerMinusOne) {
  PROPSHEETPAGEA missing{};
  missing.dwSize = sizeof missing;
  missing.hInstance = module();
  missing.pszTemplate = "NoSuchPage";
  missing.pfnDlgProc = sheet_page_proc;
  struct case_ {
    const char* what;
    DWORD flags;
    UINT count;
    DWORD error;
  };
  const case_ cases[] = {
      {"no pages", PSH_PROPSHEETPAGE, 0, ERROR_INVALID_PARAMETER},
      {"page handles instead of records", 0, 1, ERROR_INVALID_PARAMETER},
      {"modeless", PSH_PROPSHEETPAGE | PSH_MODELESS, 1, ERROR_INVALID_PARAMETER},
      {"a page template that is not there", PSH_PROPSHEETPAGE, 1, ERROR_RESOURCE_NAME_NOT_FOUND},
  };
  for (const auto& c : cases) {
    PROPSHEETHEADERA header{};
    header.dwSize = sizeof header;
    header.dwFlags = c.flags;
    header.nPages = c.count;
    header.ppsp = &missing;
    EXPECT_EQ(PropertySheetA(&header), -1) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  EXPECT_EQ(PropertySheetA(nullptr), -1);
  EXPECT_TRUE(page_events.empty());
}

}  // namespace
