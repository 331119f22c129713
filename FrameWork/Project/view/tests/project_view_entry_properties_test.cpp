// The entry property pages offscreen, driven through their sheet: several
// entries at once with "(mixed)" values, the three-state membership boxes,
// the EDGAR sheet, a host's set-up (labels, lists and checks), the edit
// status list's trimming and a selection without primary entries.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Project/view/project_view_entry_props.h"
#include "FrameWork/Project/view/tests/project_view_fixture.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace project_view_entry_properties_test {

using test_boxes::box_texts;
// The caption run() hands to modal_steps::run for each test here, so the steps are aimed at the
// dialog with this title.
constexpr const char* SHEET = "Entry Properties";

// The controls are children of the page in front, not of the sheet, and ids repeat between pages:
// 201 is the name on the first page and a membership box on the second. Ask again in each step,
// since the answer changes with the tab.
HWND current_page(HWND sheet) {
  return reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
}
// The buffer starts as an empty string, so a read that writes nothing gives "" just as an empty
// field does. Texts are cut at 1023 characters.
std::string text_of(HWND page, int id) {
  char text[1024] = "";
  win::GetDlgItemTextA(page, id, text, sizeof text);
  return text;
}
// Sends the command a clicked button gives its parent, with 0 (BN_CLICKED) in the high word. It is
// sent, not posted, so the page has handled it by the time the caller reads the box's new state.
void click(HWND page, int id) {
  win::SendMessageA(page, win::WM_COMMAND, static_cast<WPARAM>(id),
                    reinterpret_cast<LPARAM>(win::GetDlgItem(page, id)));
}
// Posted, so the step returns before the sheet acts on the button; a sent OK could close the sheet
// while the step is still running.
void press(HWND sheet, int id) { win::PostMessageA(sheet, win::WM_COMMAND, static_cast<WPARAM>(id), 0); }

// A host's check of a field: -1 refuses the text "bad" and keeps the sheet open, 0 accepts all
// other texts.
int refuse_bad(const char* text) { return std::strcmp(text, "bad") == 0 ? -1 : 0; }

class EntryProperties : public project_view_jig::project_view_fixture {
 protected:
  // The set-up handed to the view may be a local of the finished test, and the 0x01000000 flag
  // lives in the application's record, so both are undone here. The view is told first, while the
  // base class has not yet closed its tab.
  void TearDown() override {
    view->setup_entry_properties(nullptr);
    support::app()->flags &= ~static_cast<uint64_t>(0x01000000);
    project_view_fixture::TearDown();
  }
  // Entries land in the order of the calls, so the first one is project->entry(0). A failed ASSERT
  // leaves only this helper, and the test goes on.
  void entry(const char* name, const char* description, const char* comment, uint32_t members) {
    pdb_entry_s e{};
    e.name = const_cast<char*>(name);
    e.file_type = 0x1901;
    e.description = const_cast<char*>(description);
    e.comment = const_cast<char*>(comment);
    e.member_flags = members;
    e.dependency_link = 0;
    ASSERT_GE(project->insert_entry(&e, -1), 0);
  }
  // Opens the sheet through `open` and lets the steps drive it. The result is what `open`
  // returned, so the tests compare it with the view's own answer, 0 or ERROR_CANCEL.
  int run(std::vector<std::function<void(HWND)>> steps, const std::function<int()>& open) {
    return modal_steps::run(SHEET, steps, open);
  }
};

// Two entries with one description and two comments: the comment shows as
// "(mixed)" and OK leaves both; a typed text replaces both.
TEST_F(EntryProperties, SeveralEntriesShowMixedValues) {
  entry("a.htm", "Same", "first", PDB_MEMBER_WEB);
  // The second entry differs in its comment and in the book bit only, so one field shows a shared
  // text, one is mixed, and the book box on the other page has no common state.
  entry("b.htm", "Same", "second", PDB_MEMBER_WEB | PDB_MEMBER_BOOK);
  refresh();
  select({0, 1});
  const int before = project::change_count(project);
  std::string name, description, comment, status;
  EXPECT_EQ(run({[&](HWND sheet) {
                  HWND page = current_page(sheet);
                  name = text_of(page, 201);
                  status = text_of(page, 203);
                  description = text_of(page, 208);
                  comment = text_of(page, 211);
                  press(sheet, win::IDOK);
                }},
                [&] { return view->entry_properties(); }),
            0);
  EXPECT_EQ(name, "a.htm, b.htm");
  EXPECT_EQ(status, "...");
  EXPECT_EQ(description, "Same");
  EXPECT_EQ(comment, "(mixed)");
  EXPECT_STREQ(project->entry(0)->comment, "first");
  EXPECT_STREQ(project->entry(1)->comment, "second");
  EXPECT_EQ(project->entry(0)->member_flags, PDB_MEMBER_WEB) << "an indeterminate box leaves each bit";
  EXPECT_EQ(project->entry(1)->member_flags, PDB_MEMBER_WEB | PDB_MEMBER_BOOK);
  // OK counts one change for the whole selection, not one per entry, and does so even though no
  // value was altered.
  EXPECT_EQ(project::change_count(project), before + 1);
  // "(MIXED)" typed keeps the values too; another text replaces both.
  const struct {
    const char* typed;
    const char* first;
    const char* second;
  } cases[] = {{"(MIXED)", "first", "second"}, {"both", "both", "both"}};
  // The cases share one project and build on each other: "(MIXED)" has to run while the comments
  // are still "first" and "second", because "both" overwrites them. It also shows that the marker
  // is matched without regard to case.
  for (const auto& c : cases) {
    select({0, 1});
    EXPECT_EQ(run({[&](HWND sheet) {
                    win::SetDlgItemTextA(current_page(sheet), 211, c.typed);
                    press(sheet, win::IDOK);
                  }},
                  [&] { return view->entry_properties(); }),
              0);
    EXPECT_STREQ(project->entry(0)->comment, c.first) << c.typed;
    EXPECT_STREQ(project->entry(1)->comment, c.second) << c.typed;
  }
}

// A box whose entries differ cycles unchecked, checked, indeterminate; the
// others toggle between two states.
TEST_F(EntryProperties, MembershipBoxesCycle) {
  entry("a.htm", "", "", PDB_MEMBER_WEB);
  entry("b.htm", "", "", PDB_MEMBER_WEB | PDB_MEMBER_BOOK);
  refresh();
  select({0, 1});
  std::vector<int> web, book;
  // Turning to the second page is a step of its own, so the next step's current_page() finds the
  // membership boxes and not the file page.
  EXPECT_EQ(run({[&](HWND sheet) { win::PostMessageA(sheet, win::PSM_SETCURSEL, 1, 0); },
                 [&](HWND sheet) {
                   HWND page = current_page(sheet);
                   // The state is read once before the clicks, so the list starts with 2
                   // (indeterminate): one entry has the bit and the other has not. Three clicks
                   // then give 0, 1 and 2 again.
                   book.push_back(bc::get(page, 203));
                   for (int i = 0; i < 3; ++i) {
                     click(page, 203);
                     book.push_back(bc::get(page, 203));
                   }
                   web.push_back(bc::get(page, 201));
                   for (int i = 0; i < 2; ++i) {
                     click(page, 201);
                     web.push_back(bc::get(page, 201));
                   }
                   click(page, 203);  // from indeterminate: unchecked, then checked for both
                   click(page, 203);
                   press(sheet, win::IDOK);
                 }},
                [&] { return view->entry_properties(); }),
            0);
  EXPECT_EQ(book, (std::vector<int>{2, 0, 1, 2}));
  EXPECT_EQ(web, (std::vector<int>{1, 0, 1}));
  // The last two clicks took the book box from 2 over 0 to 1, so OK sets the bit in the first
  // entry as well. The web box ended where it began and both entries keep that bit.
  EXPECT_EQ(project->entry(0)->member_flags, PDB_MEMBER_WEB | PDB_MEMBER_BOOK);
  EXPECT_EQ(project->entry(1)->member_flags, PDB_MEMBER_WEB | PDB_MEMBER_BOOK);
}

TEST_F(EntryProperties, EdgarFilingModeShowsOnlyTheFilePage) {
  entry("a.htm", "", "", 0);
  refresh();
  const struct {
    bool edgar;
    bool second_page;
  } cases[] = {{false, true}, {true, false}};
  // The case without the flag must come first: the loop sets the flag but does not clear it, which
  // is left to TearDown.
  for (const auto& c : cases) {
    if (c.edgar) support::app()->flags |= 0x01000000;
    bool second = false;
    EXPECT_EQ(run({[&](HWND sheet) {
                    HWND tabs = reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETTABCONTROL, 0, 0));
                    // Three tabs are taken as the full sheet. The flagged case therefore proves
                    // that there are not three, without saying how many remain.
                    second = win::SendMessageA(tabs, win::TCM_GETITEMCOUNT, 0, 0) == 3;
                    press(sheet, win::IDCANCEL);
                  }},
                  [&] { return view->entry_properties(0); }),
              ERROR_CANCEL);
    EXPECT_EQ(second, c.second_page) << c.edgar;
  }
}

// A host relabels a field, gives the edit status a list and checks the
// description; the chosen "Draft (Draft Content)" is stored as "Draft".
TEST_F(EntryProperties, TheHostsSetUp) {
  entry("a.htm", "old", "", 0);
  refresh();
  // The view is given the address of this local, which has to stay alive while the sheet is used;
  // TearDown takes it back. Field 0 relabels control 204, field 1 checks the description in 208,
  // and field 3 replaces the edit status box 214 with the list 215.
  pv_ep_setup_s setup{};
  setup.fields[0].label = "&Kind:";
  setup.fields[1].validate = refuse_bad;
  // Each item ends with its own NUL and the literal's closing NUL ends the list, which gives three
  // items: "Draft (Draft Content)", "Final" and "- none -".
  setup.fields[3].list_text = "Draft (Draft Content)\0Final\0- none -\0";
  view->setup_entry_properties(&setup);
  std::string label;
  bool edit_hidden = false, list_shown = false, still_open = false;
  EXPECT_EQ(run({[&](HWND sheet) {
                  HWND page = current_page(sheet);
                  label = text_of(page, 204);
                  edit_hidden = !win::IsWindowVisible(win::GetDlgItem(page, 214));
                  list_shown = win::IsWindowVisible(win::GetDlgItem(page, 215)) != 0;
                  win::SetDlgItemTextA(page, 208, "bad");
                  press(sheet, win::IDOK);
                },
                 [&](HWND sheet) {
                   HWND page = current_page(sheet);
                   // This step can run only if the refused OK left the sheet open, so reaching it
                   // is the proof.
                   still_open = true;
                   win::SetDlgItemTextA(page, 208, "good");
                   cb::select_lb_item(page, 215, 0);
                   // In Win32, selecting a list item from code sends the parent no notice, so the
                   // CBN_SELCHANGE a user's choice would cause is sent by hand.
                   win::SendMessageA(page, win::WM_COMMAND, win::MAKEWPARAM(215, win::CBN_SELCHANGE),
                                     reinterpret_cast<LPARAM>(win::GetDlgItem(page, 215)));
                 },
                 [&](HWND sheet) { press(sheet, win::IDOK); }},
                [&] { return view->entry_properties(0); }),
            0);
  EXPECT_EQ(label, "&Kind:");
  EXPECT_TRUE(edit_hidden);
  EXPECT_TRUE(list_shown);
  EXPECT_TRUE(still_open) << "the host's check refused \"bad\"";
  EXPECT_STREQ(project->entry(0)->description, "good");
  EXPECT_STREQ(project->entry(0)->edit_status, "Draft");
}

// Dependency rows are passed over: with nothing else, OK changes no entry
// and still counts one change.
TEST_F(EntryProperties, ADependencyOnlySelection) {
  entry("a.htm", "kept", "", 0);
  entry("b.htm", "kept", "", 0);
  refresh();
  // Turns the second grid row, until now b.htm's, into a dependency row of entry 0. Selecting it
  // then gives a selection that holds no primary entry, and the name field stays empty.
  ASSERT_EQ(view->set_row_cross_reference(1, 0, project_view::ROW_DEPENDENCY), 0);
  select({1});
  const int before = project::change_count(project);
  std::string name;
  EXPECT_EQ(run({[&](HWND sheet) {
                  name = text_of(current_page(sheet), 201);
                  press(sheet, win::IDOK);
                }},
                [&] { return view->entry_properties(); }),
            0);
  EXPECT_EQ(name, "");
  EXPECT_STREQ(project->entry(0)->description, "kept");
  EXPECT_STREQ(project->entry(1)->description, "kept");
  EXPECT_EQ(project::change_count(project), before + 1);
  // Nothing selected: the message naming the operation.
  view->select_reset();
  box_texts().clear();
  EXPECT_EQ(view->entry_properties(), ERROR_CANCEL);
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_NE(box_texts()[0].find("Select one or more entries prior to performing entry properties."),
            std::string::npos);
}

}  // namespace project_view_entry_properties_test
