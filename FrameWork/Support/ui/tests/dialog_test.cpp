// The dialog object and its pages: open's refusals and console line, modal
// outcomes and page verdicts, property sheets (acceptance by the last page
// made, page switches, extra buttons), wizards and the record's fields. Each
// dialog is driven by messages its page posts from load, under a watchdog.
#include "FrameWork/Support/ui/dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/ui/dlg.h"
#include "FrameWork/Support/ui/tests/frame_stand_in.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/tests/dialog_template_builder.h"
#include "Platform/win/window.h"
#include "FrameWork/Support/ui/tests/watchdog.h"

using namespace win;
using win::testing::template_builder;
using ui_testing::watchdog_fired;

namespace {

std::vector<std::string> journal;  // "page:event"

// A page whose answers are set by the test and whose load runs a script of
// posts; every operation is written to the journal.
class probe_page : public dialog_page {
 public:
  explicit probe_page(std::string name) : name_(std::move(name)) {}
  std::function<void(probe_page*)> on_load;
  std::function<void(probe_page*)> on_action;
  std::vector<int> validate_answers;  // one per call, then 0
  int ok_answer = 0, cancel_answer = 0, omnibus = 0;
  int next_page = ERROR_EOD;
  int focus_at_cancel = 0;

  int load_answer = 1;
  int load() override {
    note("load");
    if (on_load) on_load(this);
    return load_answer;
  }
  int validate() override {
    note("validate");
    if (validate_answers.empty()) return 0;
    int answer = validate_answers.front();
    validate_answers.erase(validate_answers.begin());
    return answer;
  }
  int ok() override { return note("ok"), ok_answer; }
  int cancel() override {
    HWND focus = GetFocus();
    focus_at_cancel = focus ? GetDlgCtrlID(focus) : 0;
    return note("cancel"), cancel_answer;
  }
  int wrapup() override { return note("wrapup"), 0; }
  int enterpage() override { return note("enter"), 0; }
  int wiz_next_page() override { return note("next"), next_page; }
  int button_a() override { return note("button a"), 0; }
  int action() override {
    if (c_ac == BN_CLICKED) note("action " + std::to_string(c_id));
    if (on_action) on_action(this);
    return 0;
  }

 private:
  void note(const std::string& event) { journal.push_back(name_ + ":" + event); }
  std::string name_;
};

class counted_dialog : public dialog {
 public:
  int omnibus_answer = 0;
  int omnibus_wrapup(HWND) override {
    journal.push_back("dialog:omnibus");
    return omnibus_answer;
  }
};

// A dialog or page with edits 5, 6 and 7, OK and Cancel.
template_builder form(DWORD style = WS_POPUP | WS_CAPTION) {
  template_builder t(style, 0, 0, 200, 100, u"Form", 8, u"DejaVu Sans");
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  t.control(u"Edit", u"", 5, child, 5, 5, 80, 12);
  t.control(u"Edit", u"", 6, child, 5, 20, 80, 12);
  t.control(u"Edit", u"", 7, child, 5, 35, 80, 12);
  t.control(u"Button", u"OK", IDOK, child, 100, 70, 40, 14);
  t.control(u"Button", u"Cancel", IDCANCEL, child, 150, 70, 40, 14);
  return t;
}

void post_command(HWND to, int id) { PostMessageA(to, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

bool contains(const std::string& event) {
  for (const std::string& e : journal)
    if (e == event) return true;
  return false;
}

class DialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    frame = std::make_unique<frame_stand_in>();
    watchdog = SetTimer(nullptr, 0, 5000, watchdog_fired);
    journal.clear();
    saved_flags = support::app()->flags;
    platform::ui_reset_box_count();
  }
  void TearDown() override {
    KillTimer(nullptr, watchdog);
    support::app()->flags = saved_flags;
    support::app()->hResult = INVALID_HANDLE_VALUE;
    support::app()->hw_active_dialog = nullptr;
    frame.reset();
  }
  // A page of the in-memory form, kept alive by the test's template store.
  probe_page* page(const std::string& name, DWORD style = WS_POPUP | WS_CAPTION) {
    templates.push_back(std::make_unique<template_builder>(form(style)));
    auto* p = new probe_page(name);
    p->template_ = templates.back()->get();
    std::snprintf(p->template_name, sizeof p->template_name, "%s", name.c_str());
    return p;
  }
  std::unique_ptr<frame_stand_in> frame;
  std::vector<std::unique_ptr<template_builder>> templates;
  UINT_PTR watchdog = 0;
  uint64_t saved_flags = 0;
};

TEST_F(DialogTest, OpenRefusesWithoutPagesOrTemplateAndWhenDialogsAreOff) {
  {
    dialog d;
    EXPECT_EQ(d.open(), ERROR_PARAMETER);
  }
  {
    dialog d;
    d.pages[0] = new probe_page("none");  // no name, id or in-memory template
    EXPECT_EQ(d.open(), ERROR_PARAMETER);
  }
  {
    dialog d;
    d.mode = 9;
    d.pages[0] = page("odd");
    EXPECT_EQ(d.open(), ERROR_PARAMETER);
    d.mode = dialog::UNSUPPORTED;
    EXPECT_EQ(d.open(), ERROR_FUNCTION_NOT_SUPPORTED);
  }
  support::app()->flags |= 0x100;
  dialog d;
  d.pages[0] = page("silent");
  EXPECT_EQ(d.open(), ERROR_CANCEL);
  EXPECT_TRUE(journal.empty());
}

TEST_F(DialogTest, AConsoleRunWritesTheRefusalToItsResultFile) {
  char name[4096] = "";  // a temporary file of the process
  HANDLE out = file::create(name, 0);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  support::app()->hResult = out;
  {
    dialog d;
    d.pages[0] = page("OptionsDlg");
    EXPECT_EQ(d.open(), static_cast<int>(0x86000000u));
  }
  support::app()->hResult = INVALID_HANDLE_VALUE;
  file::close(out);
  FILE* f = std::fopen(name, "rb");
  char text[200] = "";
  size_t n = std::fread(text, 1, sizeof text - 1, f);
  std::fclose(f);
  std::remove(name);
  EXPECT_EQ(std::string(text, n), "Error: Attempt to Open Dialog in non-GUI Mode (OptionsDlg)\r\n");
  EXPECT_TRUE(journal.empty());

  // A console flag without a result file refuses silently.
  support::app()->flags |= 0x1;
  dialog d;
  d.pages[0] = page("OptionsDlg");
  EXPECT_EQ(d.open(), static_cast<int>(0x86000000u));
}

TEST_F(DialogTest, ModalOutcomes) {
  struct case_ {
    const char* how;
    std::function<void(probe_page*)> act;
    int expected;
  };
  const case_ cases[] = {
      {"ok", [](probe_page* p) { post_command(p->hw_page, IDOK); }, 0},
      {"cancel", [](probe_page* p) { post_command(p->hw_page, IDCANCEL); }, ERROR_CANCEL},
      {"abort", [](probe_page* p) { post_command(p->hw_page, IDABORT); }, IDABORT},
      {"exit_dialog", [](probe_page* p) { p->exit_dialog(7); }, 7},
      {"close request", [](probe_page* p) { PostMessageA(p->hw_page, WM_DIALOG_CLOSE_REQUEST, 0, 0); }, ERROR_CANCEL},
      {"post_ok", [](probe_page* p) { p->post_ok(); }, 0},
  };
  for (const case_& c : cases) {
    dialog d;
    probe_page* p = page("ModalDlg");
    p->on_load = c.act;
    d.pages[0] = p;
    EXPECT_EQ(d.open(), c.expected) << c.how;
  }
}

TEST_F(DialogTest, ARefusingVerdictKeepsTheDialogOpenAndMayFocusAControl) {
  struct case_ {
    int verdict;
    int focused_at_cancel;  // the control focused when Cancel came
  };
  const case_ cases[] = {
      {static_cast<int>(0x80000005u), 5},
      {ERROR_CANCEL, 6},  // bits 24 to 30 set: no focus change
      {static_cast<int>(0x00000007), 7},
  };
  for (const case_& c : cases) {
    journal.clear();
    dialog d;
    probe_page* p = page("VerdictDlg");
    p->validate_answers = {c.verdict};
    p->load_answer = 0;  // the focus stays where load put it
    p->on_load = [](probe_page* self) {
      SetFocus(GetDlgItem(self->hw_page, 6));
      post_command(self->hw_page, IDOK);
      post_command(self->hw_page, IDCANCEL);
    };
    d.pages[0] = p;
    EXPECT_EQ(d.open(), ERROR_CANCEL) << c.verdict;
    EXPECT_FALSE(contains("VerdictDlg:ok"));
    EXPECT_EQ(p->focus_at_cancel, c.focused_at_cancel) << std::hex << c.verdict;
  }
}

TEST_F(DialogTest, NestedDialogsPutTheRecordBackInOrder) {
  std::snprintf(support::app()->odb_name, 64, "%s", "Before");
  HWND seen_active = nullptr;
  std::string seen_name;
  dialog outer;
  probe_page* p = page("OuterDlg");
  p->on_load = [&](probe_page* self) {
    dialog inner;
    probe_page* q = page("InnerDlg");
    q->on_load = [&](probe_page* s) {
      seen_name = support::app()->odb_name;
      seen_active = GetWindow(s->hw_page, GW_OWNER);
      post_command(s->hw_page, IDOK);
    };
    inner.pages[0] = q;
    EXPECT_EQ(inner.open(), 0);
    EXPECT_STREQ(support::app()->odb_name, "OuterDlg");
    EXPECT_EQ(support::app()->hw_active_dialog, self->hw_page);
    post_command(self->hw_page, IDCANCEL);
  };
  outer.pages[0] = p;
  EXPECT_EQ(outer.open(), ERROR_CANCEL);
  EXPECT_EQ(seen_name, "InnerDlg");
  EXPECT_EQ(seen_active, p->hw_page);  // the active dialog owns the nested one
  EXPECT_STREQ(support::app()->odb_name, "Before");
  EXPECT_EQ(support::app()->hw_active_dialog, nullptr);
}

TEST_F(DialogTest, ASheetIsAcceptedByTheLastPageMadeThenWrappedUp) {
  counted_dialog d;
  probe_page* first = page("First", WS_CHILD);
  probe_page* second = page("Second", WS_CHILD);
  first->on_load = [](probe_page* self) { PostMessageA(self->hw_parent, PSM_PRESSBUTTON, PSBTN_OK, 0); };
  d.pages[0] = first;
  d.pages[1] = second;  // a second page makes a modal dialog a sheet
  EXPECT_EQ(d.open(), 0);
  EXPECT_EQ(d.mode, dialog::PROPERTY_SHEET);
  EXPECT_EQ(d.page_count, 2);
  EXPECT_TRUE(contains("First:ok"));
  EXPECT_FALSE(contains("Second:load"));
  EXPECT_FALSE(contains("Second:ok"));
  std::vector<std::string> tail(journal.end() - 3, journal.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"First:wrapup", "Second:wrapup", "dialog:omnibus"}));
}

// A sheet or wizard the layer cannot make is a failure with the layer's
// code, told in an internal-error box unless the dialog is quiet; never a
// cancel.
TEST_F(DialogTest, ASheetThatCannotBeMadeIsAFailure) {
  struct made_case {
    int mode;
    bool quiet;
  };
  for (const made_case c : {made_case{dialog::PROPERTY_SHEET, false}, made_case{dialog::PROPERTY_SHEET, true},
                            made_case{dialog::WIZARD, false}}) {
    const bool quiet = c.quiet;
    SCOPED_TRACE(std::to_string(c.mode) + (quiet ? " quiet" : " told"));
    platform::ui_reset_box_count();
    dialog d;
    d.mode = c.mode;
    if (quiet) d.flags |= dialog::DF_QUIET;
    probe_page* missing = page("NoSuchSheetPage", WS_CHILD);
    missing->template_ = nullptr;  // by name, and no module holds it
    d.pages[0] = missing;
    const int result = d.open();
    EXPECT_EQ(result & 0xFF000000, ERROR_WINDOWS_API) << std::hex << result;
    EXPECT_NE(result & 0xFFFF, 0);
    EXPECT_FALSE(contains("NoSuchSheetPage:ok"));
    EXPECT_EQ(platform::ui_box_count(), quiet ? 0u : 1u);
    if (!quiet) EXPECT_NE(platform::ui_last_box_text().find("\"dialog::open\""), std::string::npos);
  }
}

TEST_F(DialogTest, ASheetVerdictSwitchesPageAndFocusesItsControl) {
  dialog d;
  d.mode = dialog::PROPERTY_SHEET;
  probe_page* pages[3] = {page("P1", WS_CHILD), page("P2", WS_CHILD), page("P3", WS_CHILD)};
  HWND current = nullptr;
  int focused = 0;
  pages[0]->validate_answers = {0x00030007};
  pages[0]->on_load = [](probe_page* self) {
    post_command(self->hw_parent, IDOK);
    post_command(self->hw_page, 50);  // looks at the sheet after the refusal
    post_command(self->hw_parent, IDCANCEL);
  };
  pages[0]->on_action = [&](probe_page* self) {
    if (self->c_id != 50) return;
    current = reinterpret_cast<HWND>(SendMessageA(self->hw_parent, PSM_GETCURRENTPAGEHWND, 0, 0));
    HWND focus = GetFocus();
    focused = focus ? GetDlgCtrlID(focus) : 0;
  };
  for (int i = 0; i < 3; ++i) d.pages[i] = pages[i];
  EXPECT_EQ(d.open(), ERROR_CANCEL);
  EXPECT_EQ(current, pages[2]->hw_page);
  EXPECT_EQ(focused, 7);
  EXPECT_FALSE(contains("P1:ok"));
}

TEST_F(DialogTest, OmnibusRefusalKeepsTheSheetOpenAndExitDialogSetsTheResult) {
  counted_dialog d;
  d.omnibus_answer = static_cast<int>(0x80000001u);  // refuses and names the second page
  probe_page* first = page("First", WS_CHILD);
  probe_page* second = page("Second", WS_CHILD);
  first->on_load = [](probe_page* self) { post_command(self->hw_parent, IDOK); };
  second->on_load = [](probe_page* self) { self->exit_dialog(42); };
  d.pages[0] = first;
  d.pages[1] = second;
  EXPECT_EQ(d.open(), 42);
  EXPECT_TRUE(contains("dialog:omnibus"));
  EXPECT_TRUE(contains("Second:load"));
}

TEST_F(DialogTest, ExtraButtonsArePlacedLeftOfOkAndRouted) {
  dialog d;
  d.mode = dialog::PROPERTY_SHEET;
  EXPECT_EQ(d.set_left_button("Defaults"), 0);
  RECT a{}, ok{}, cancel{};
  bool a_visible = false, b_present = true;
  probe_page* p = page("Only", WS_CHILD);
  p->on_load = [&](probe_page* self) {
    HWND sheet = self->hw_parent;
    GetWindowRect(GetDlgItem(sheet, dialog::ID_BUTTON_A), &a);
    GetWindowRect(GetDlgItem(sheet, IDOK), &ok);
    GetWindowRect(GetDlgItem(sheet, IDCANCEL), &cancel);
    a_visible = GetWindowLongA(GetDlgItem(sheet, dialog::ID_BUTTON_A), GWL_STYLE) & WS_VISIBLE;
    char text[40] = "";
    GetWindowTextA(GetDlgItem(sheet, dialog::ID_BUTTON_A), text, sizeof text);
    EXPECT_STREQ(text, "Defaults");
    b_present = GetWindowLongA(GetDlgItem(sheet, dialog::ID_BUTTON_B), GWL_STYLE) & WS_VISIBLE;
    post_command(sheet, dialog::ID_BUTTON_A);
    post_command(sheet, IDCANCEL);
  };
  d.pages[0] = p;
  EXPECT_EQ(d.open(), ERROR_CANCEL);
  int pitch = cancel.left - ok.left;
  EXPECT_GT(pitch, 0);
  EXPECT_EQ(a.left, ok.left - 2 * pitch);
  EXPECT_EQ(a.top, ok.top);
  EXPECT_EQ(a.right - a.left, ok.right - ok.left);
  EXPECT_TRUE(a_visible);
  EXPECT_FALSE(b_present);  // made by the callback, never placed
  EXPECT_TRUE(contains("Only:button a"));
}

TEST(DialogButtons, ALongButtonTextIsCutAndNotShown) {
  dialog d;
  EXPECT_EQ(d.set_left_button(std::string(40, 'x').c_str()), ERROR_OVERFLOW);
  EXPECT_EQ(std::strlen(d.button_a_text), 31u);
  EXPECT_EQ(d.flags & dialog::DF_BUTTON_A, 0u);
  EXPECT_EQ(d.set_right_button(nullptr), 0);
  EXPECT_STREQ(d.button_b_text, "");
  EXPECT_NE(d.flags & dialog::DF_BUTTON_B, 0u);
}

// Wizards find their pages by number in the module's dialog table.
class WizardTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    for (int id : {301, 302, 303}) {
      template_builder t = form(WS_CHILD);
      add_dialog_resource(module, MAKEINTRESOURCEA(id), t.bytes().data(), t.bytes().size());
    }
  }
  probe_page* wizard_page(const std::string& name, int id) {
    auto* p = new probe_page(name);
    p->template_id = static_cast<uint16_t>(id);
    p->module = module;
    return p;
  }
  HINSTANCE module = reinterpret_cast<HINSTANCE>(0x7A00);
};

TEST_F(WizardTest, NextGoesToTheNeighbourOrToThePageNamedByItsId) {
  struct case_ {
    int next_answer;
    const char* shown;
  };
  const case_ cases[] = {{0, "W2:load"}, {ERROR_EOD, "W2:load"}, {303, "W3:load"}};
  for (const case_& c : cases) {
    journal.clear();
    dialog d;
    d.mode = dialog::WIZARD;
    probe_page* w1 = wizard_page("W1", 301);
    w1->next_page = c.next_answer;
    w1->on_load = [](probe_page* self) {
      PostMessageA(self->hw_parent, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
      PostMessageA(self->hw_parent, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    };
    d.pages[0] = w1;
    d.pages[1] = wizard_page("W2", 302);
    d.pages[2] = wizard_page("W3", 303);
    EXPECT_EQ(d.open(), ERROR_CANCEL);
    EXPECT_TRUE(contains(c.shown)) << c.next_answer;
    EXPECT_EQ(contains("W2:load") && contains("W3:load"), false);
  }
}

TEST_F(WizardTest, ARefusedNextStaysAndFinishAccepts) {
  dialog d;
  d.mode = dialog::WIZARD;
  d.flags |= dialog::DF_WIZARD_FINISH;
  probe_page* w1 = wizard_page("W1", 301);
  w1->validate_answers = {static_cast<int>(0x80000006u)};
  w1->on_load = [](probe_page* self) {
    PostMessageA(self->hw_parent, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
    self->post_ok();  // Finish
  };
  d.pages[0] = w1;
  d.pages[1] = wizard_page("W2", 302);
  EXPECT_EQ(d.open(), 0);
  EXPECT_FALSE(contains("W2:load"));
  EXPECT_TRUE(contains("W1:ok"));
  EXPECT_TRUE(contains("W1:wrapup"));
}

// wiz_set_buttons posts the buttons of the page's place in the wizard.
TEST(DialogPageWizardButtons, ByPlaceAndFinish) {
  struct case_ {
    int px, count;
    uint32_t dialog_flags;
    int can_finish, allow_next;
    DWORD expected;
  };
  const case_ cases[] = {
      {0, 1, 0, ERROR_EOD, 0, PSWIZB_NEXT},
      {0, 1, dialog::DF_WIZARD_FINISH, 0, 0, PSWIZB_NEXT | PSWIZB_FINISH},
      {0, 1, dialog::DF_WIZARD_FINISH, ERROR_EOD, 0, PSWIZB_NEXT | PSWIZB_DISABLEDFINISH},
      {1, 3, 0, 0, 0, PSWIZB_BACK | PSWIZB_NEXT},
      {2, 3, 0, 0, 0, PSWIZB_BACK | PSWIZB_FINISH},
      {1, 3, 0, 0, -1, PSWIZB_BACK},
  };
  struct answering_page : dialog_page {
    int can = 0, allow = 0;
    int wiz_can_finish() override { return can; }
    int wiz_allow_next() override { return allow; }
  };
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  HWND sink = CreateWindowExA(0, "Static", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  for (const case_& c : cases) {
    dialog d;
    d.mode = dialog::WIZARD;
    d.flags = c.dialog_flags;
    d.page_count = c.count;
    auto* p = new answering_page;
    p->can = c.can_finish;
    p->allow = c.allow_next;
    p->px = c.px;
    p->dialog = &d;
    p->hw_parent = sink;
    d.pages[0] = p;
    p->wiz_set_buttons();
    MSG m{};
    ASSERT_TRUE(PeekMessageA(&m, sink, PSM_SETWIZBUTTONS, PSM_SETWIZBUTTONS, PM_REMOVE));
    EXPECT_EQ(static_cast<DWORD>(m.lParam), c.expected) << c.px << "/" << c.count;
  }
  DestroyWindow(sink);
}

TEST(DialogPage, DefaultsAndSmallMembers) {
  dialog_page p;
  EXPECT_EQ(dialog_page::is_valid_class(&p), 1);
  EXPECT_EQ(p.ctlcolordlg(), 0);
  p.background_colour = 0x0000FF;
  int64_t brush = p.ctlcolordlg();
  EXPECT_NE(brush, 0);
  EXPECT_EQ(p.ctlcolordlg(), brush);

  MINMAXINFO info{};
  EXPECT_EQ(p.dialog_get_min_max_size(&info), 1);
  p.min_width = 400;
  p.min_height = 300;
  EXPECT_EQ(p.dialog_get_min_max_size(&info), 0);
  EXPECT_EQ(info.ptMinTrackSize.x, 400);
  EXPECT_EQ(info.ptMaxTrackSize.x, 0);

  EXPECT_EQ(p.get_page_handle(32), nullptr);
  EXPECT_EQ(p.get_page_handle(0), nullptr);  // no dialog
  EXPECT_EQ(p.wiz_next_page(), ERROR_EOD);

  platform::ui_reset_box_count();
  EXPECT_EQ(p.report_required_error(12, "Name"), static_cast<int>(0x8000000Cu));
  EXPECT_EQ(platform::ui_box_count(), 1u);
  EXPECT_NE(platform::ui_last_box_text().find("Field \"Name\" is required."), std::string::npos);
  EXPECT_EQ(p.exit_dialog(1), ERROR_CONTEXT);  // no dialog: not modal
}

TEST(DialogPage, ControlsOfAPlainWindow) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  template_builder t(WS_POPUP, 0, 0, 200, 100, u"", 8, u"DejaVu Sans");
  const DWORD child = WS_CHILD | WS_VISIBLE;
  for (int id : {100, 101, 102, 104}) t.control(u"Edit", u"", static_cast<DWORD>(id), child, 5, 5, 80, 12);
  HWND window = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, nullptr, 0);
  ASSERT_NE(window, nullptr);
  dialog_page p;
  p.hw_page = window;
  p.ctrl_set_disable(100);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, 100)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, 102)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, 104)));

  SetWindowTextA(GetDlgItem(window, 101), "Hello world");
  SendMessageA(GetDlgItem(window, 101), EM_SETSEL, 6, 11);
  p.tc_insert_string(101, "abc");
  char text[64] = "";
  GetWindowTextA(GetDlgItem(window, 101), text, sizeof text);
  EXPECT_STREQ(text, "Hello abc");
  DWORD start = 0, end = 0;
  SendMessageA(GetDlgItem(window, 101), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 9u);

  for (int i = 0; i < dialog_page::COLOUR_SLOTS; ++i) EXPECT_EQ(p.ctrl_set_text_color(100, 0xFF, 0xFF000000u), 0);
  EXPECT_EQ(p.ctrl_set_text_color(101, 0xFF, 0), ERROR_OVERFLOW);

  uint32_t style = 1, ex = 1;
  EXPECT_EQ(p.ctrl_get_window_styles(999, &style, &ex), static_cast<int>(0x80000006u));
  EXPECT_EQ(style, 0u);
  EXPECT_EQ(p.ctrl_get_window_styles(104, &style, nullptr), 0);
  EXPECT_NE(style & WS_CHILD, 0u);
  DestroyWindow(window);
}

// The page's trackbar members pack, unpack and guard as the control's
// messages expect: 16-bit words for ranges, outputs only where given,
// rectangles zeroed for a control that is not there.
TEST(DialogPage, TrackbarMembers) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  template_builder t(WS_POPUP, 0, 0, 200, 100, u"", 8, u"DejaVu Sans");
  const DWORD child = WS_CHILD | WS_VISIBLE;
  t.control(u"msctls_trackbar32", u"", 300, child | TBS_ENABLESELRANGE | TBS_FIXEDLENGTH, 30, 5, 100, 20);
  t.control(u"Static", u"0", 301, child, 5, 5, 20, 10);
  HWND window = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, nullptr, 0);
  ASSERT_NE(window, nullptr);
  dialog_page p;
  p.hw_page = window;

  EXPECT_EQ(p.tb_set_range(300, 10, 40000), 0);
  EXPECT_EQ(p.tb_get_range_min(300), 10);
  EXPECT_EQ(p.tb_get_range_max(300), 40000);
  EXPECT_EQ(p.tb_set_position(300, 50000), 0);
  EXPECT_EQ(p.tb_get_position(300), 40000);

  p.tb_set_select_range(300, 20, 70000);
  int start = 0, end = 0;
  EXPECT_EQ(p.tb_get_select_range(300, &start, nullptr), 0);
  EXPECT_EQ(start, 20);
  EXPECT_EQ(p.tb_get_select_range(300, nullptr, &end), 0);
  EXPECT_EQ(end, 4464);
  p.tb_clear_select_range(300);
  p.tb_get_select_range(300, &start, &end);
  EXPECT_EQ(start, end);

  EXPECT_EQ(p.tb_get_tick_array(300), nullptr);
  p.tb_set_tick_mark(300, 300);
  p.tb_set_tick_mark(300, 100);
  ASSERT_EQ(p.tb_get_number_of_ticks(300), 4);
  const uint32_t* ticks = p.tb_get_tick_array(300);
  ASSERT_NE(ticks, nullptr);
  EXPECT_EQ(ticks[0], 100u);
  EXPECT_EQ(ticks[1], 300u);
  EXPECT_LT(p.tb_get_tick_position(300, 0), p.tb_get_tick_position(300, 1));
  EXPECT_EQ(p.tb_get_tick_position(300, 2), -1);
  p.tb_clear_ticks(300);
  EXPECT_EQ(p.tb_get_number_of_ticks(300), 2);

  p.tb_set_slider_size(300, 12);
  EXPECT_EQ(p.tb_get_slider_size(300), 12);
  RECT slider{1, 1, 1, 1}, channel{1, 1, 1, 1};
  p.tb_get_slider_rect(300, &slider);
  p.tb_get_channel_rect(300, &channel);
  EXPECT_EQ(slider.bottom - slider.top, 12);
  EXPECT_LT(channel.left, channel.right);
  RECT missing{1, 1, 1, 1};
  EXPECT_EQ(p.tb_get_slider_rect(999, &missing), 0);
  EXPECT_EQ(missing.right, 0);

  HWND label = GetDlgItem(window, 301);
  p.tb_set_buddy(300, 1, label);
  EXPECT_EQ(p.tb_get_buddy(300, 1), label);
  EXPECT_EQ(p.tb_get_buddy(300, 0), nullptr);
  p.tb_set_tip_window(300, label);
  EXPECT_EQ(p.tb_get_tip_window(300), label);
  EXPECT_EQ(p.tb_set_tip_position(300, TBTS_LEFT), 0);
  DestroyWindow(window);
}

// The page's rich-edit members: texts in and out with trailing blanks
// trimmed, RTF gathered from the control's stream and refused when it
// does not fit, and text modes taken only by an empty control.
TEST(DialogPage, RichEditMembers) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  template_builder t(WS_POPUP, 0, 0, 200, 100, u"", 8, u"DejaVu Sans");
  t.control(u"RichEdit20A", u"", 400, WS_CHILD | WS_VISIBLE | ES_MULTILINE, 5, 5, 150, 60);
  HWND window = CreateDialogIndirectParamA(nullptr, t.get(), nullptr, nullptr, 0);
  ASSERT_NE(window, nullptr);
  dialog_page p;
  p.hw_page = window;

  EXPECT_EQ(p.re_set_rtf(400, "{\\rtf1\\ansi Hello\\par World  }"), 0);
  char text[64] = "x";
  EXPECT_EQ(p.re_get_text(400, text, sizeof text), 12);
  EXPECT_STREQ(text, "Hello\r\nWorld");

  char rtf[256] = "";
  EXPECT_EQ(p.re_get_rtf(400, rtf, sizeof rtf), 0);
  EXPECT_NE(std::strstr(rtf, "{\\rtf1"), nullptr);
  EXPECT_NE(std::strstr(rtf, "Hello\\par"), nullptr);
  char small[8] = "";
  EXPECT_EQ(p.re_get_rtf(400, small, sizeof small), ERROR_OVERFLOW);
  EXPECT_LT(std::strlen(small), sizeof small);
  EXPECT_EQ(p.re_get_rtf(400, nullptr, 10), ERROR_PARAMETER);

  EXPECT_NE(p.re_set_text_mode(400, TM_PLAINTEXT), 0);  // holds text
  EXPECT_EQ(p.re_set_text(400, ""), 0);
  EXPECT_EQ(p.re_set_text_mode(400, TM_PLAINTEXT), 0);
  EXPECT_EQ(p.re_set_text(400, "{\\rtf1 kept}"), 0);
  EXPECT_EQ(p.re_get_text(400, text, sizeof text), 12);
  EXPECT_STREQ(text, "{\\rtf1 kept}");
  EXPECT_EQ(p.re_get_text(400, nullptr, 10), 0);
  DestroyWindow(window);
}

}  // namespace
