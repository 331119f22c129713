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
#include "Platform/win/backend.h"
#include "Platform/win/window_detail.h"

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
  bool click_button = false;  // once shown, the page's button is clicked as the toolkit's mouse input is
};

constexpr int PAGE_BUTTON = 200;
constexpr UINT CLICK_PAGE_BUTTON = WM_APP + 1;
std::string mouse_target_seen;  // the class of the window the press went to

// Presses and releases the mouse over the middle of the page's button, at a
// point of the sheet's surface, through the calls the toolkit's windows make.
void click_through_toolkit(HWND page) {
  HWND button = GetDlgItem(page, PAGE_BUTTON);
  HWND sheet_window = GetParent(page);
  RECT place{};
  GetClientRect(button, &place);
  POINT at{place.right / 2, place.bottom / 2};
  MapWindowPoints(button, sheet_window, &at, 1);
  const layer_calls* calls = detail::backend_layer_calls();
  for (UINT message : {UINT{WM_LBUTTONDOWN}, UINT{WM_LBUTTONUP}}) {
    POINT local = at;
    HWND target = calls->mouse_target(sheet_window, &local, nullptr);
    if (!target) return;
    if (message == WM_LBUTTONDOWN) {
      char name[32] = {};
      GetClassNameA(target, name, sizeof name);
      mouse_target_seen = name;
    }
    calls->post_input(target, message, message == WM_LBUTTONDOWN ? WPARAM{MK_LBUTTON} : WPARAM{0}, MAKELPARAM(local.x, local.y),
                      input_mouse);
  }
}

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
  if (message == CLICK_PAGE_BUTTON) {
    click_through_toolkit(page);
    return TRUE;
  }
  if (message == WM_COMMAND) {  // clicks only: the edits' focus notifications are left out
    if (HIWORD(wparam) == BN_CLICKED) {
      page_events.push_back(behaviour->name + ":command " + std::to_string(LOWORD(wparam)));
      if (behaviour->click_button && LOWORD(wparam) == PAGE_BUTTON)
        PostMessageA(GetParent(page), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    return TRUE;
  }
  if (message != WM_NOTIFY) return FALSE;
  UINT code = reinterpret_cast<NMHDR*>(lparam)->code;
  page_events.push_back(behaviour->name + ":" + code_name(code));
  if (code == PSN_SETACTIVE && behaviour->click_button) PostMessageA(page, CLICK_PAGE_BUTTON, 0, 0);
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
    t.control(u"Button", u"Pick", PAGE_BUTTON, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 30, 50, 14);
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

// The pages lie over the tab strip's body: a click there, as the toolkit
// window reports it, reaches the page's control and not the strip, in a sheet
// shown modally over its owner.
TEST_F(PropertySheetTest, ClicksOnAPageReachItsControls) {
  HWND owner = CreateWindowExA(0, "Static", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  std::vector<page_behaviour> pages{{"a", {}, {}, {}}, {"b", {}, {}, {}}};
  pages[0].click_button = true;
  mouse_target_seen.clear();
  std::vector<PROPSHEETPAGEA> records;
  std::vector<template_builder> templates{page_template(u"Page A", 100), page_template(u"Page B", 101)};
  for (size_t i = 0; i < pages.size(); ++i) {
    PROPSHEETPAGEA page{};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_DLGINDIRECT;
    page.pResource = templates[i].get();
    page.pfnDlgProc = sheet_page_proc;
    page.lParam = reinterpret_cast<LPARAM>(&pages[i]);
    records.push_back(page);
  }
  PROPSHEETHEADERA header{};
  header.dwSize = sizeof header;
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
  header.hwndParent = owner;
  header.pszCaption = "Sheet";
  header.nPages = static_cast<UINT>(records.size());
  header.ppsp = records.data();
  EXPECT_EQ(PropertySheetA(&header), 0);
  EXPECT_EQ(mouse_target_seen, "Button") << "the press went to the strip or the sheet";
  std::vector<std::string> expected{"a:init", "a:setactive", "a:command 200", "a:querycancel", "a:reset"};
  EXPECT_EQ(page_events, expected);
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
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
