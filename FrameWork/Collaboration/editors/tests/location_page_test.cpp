// The location page offscreen: which locations can be chosen and which is
// preselected, the templates offered from the shared, user and custom
// files, and the choice handed back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/editors/location_page.h"
#include "FrameWork/Collaboration/editors/tests/editor_fixture.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace editor_testing;

namespace {

// Runs the location page over a cm_location and checks both what the page showed and what it
// handed back. open() fills the location anew, reads the controls into a page_state in one step
// and presses OK in the next, so the state describes the page before the dialog ends, and the
// location describes the choice. Tests set up the project, the shared folder and the template
// files before calling open(). The custom template file's name is shared between tests and has to
// be cleared after each one.
constexpr char NEW_TASK[] = "New Task";

// The radio vectors hold buttons 201 to 204 in that order, so index 1 is button 202, the user's
// location.
struct page_state {
  std::vector<bool> enabled_radios, checked_radios;
  std::string project_text, entry_text;
  strings templates;
  bool combo_enabled = false;
};

class LocationPage : public EditorTest {
 protected:
  // The custom file's name outlives the test object; left set, it would offer this test's template
  // in the next test.
  void TearDown() override {
    custom_template_file().clear();
    EditorTest::TearDown();
  }
  // Opens the page, reads it, then presses OK after choosing the combo item
  // (when not negative).
  int open(page_state* state, int combo_item = -1, int radio = 0) {
    location_init(&location);
    // The first step copies the state pointer, which stays valid because run() returns only after
    // the dialog has ended.
    return run(NEW_TASK,
               {[=] {
                  HWND page = window(NEW_TASK);
                  for (int id = 201; id <= 204; ++id) {
                    state->enabled_radios.push_back(enabled(page, id));
                    state->checked_radios.push_back(SendDlgItemMessageA(page, id, BM_GETCHECK, 0, 0) == BST_CHECKED);
                  }
                  state->project_text = text_of(page, 203);
                  state->entry_text = text_of(page, 204);
                  state->templates = combo_items(page, 205);
                  state->combo_enabled = enabled(page, 205);
                  // Choosing happens after all the reading, so page_state shows the page's own
                  // defaults and not the test's choice.
                  if (combo_item >= 0) SendDlgItemMessageA(page, 205, CB_SETCURSEL, static_cast<WPARAM>(combo_item), 0);
                  // BM_SETCHECK on one radio button does not clear its neighbours as a click
                  // would, so all four are set.
                  if (radio != 0)
                    for (int id = 201; id <= 204; ++id)
                      SendDlgItemMessageA(page, id, BM_SETCHECK, id == radio ? BST_CHECKED : BST_UNCHECKED, 0);
                },
                [] { press(window(NEW_TASK), IDOK); }},
               [&] { return location_dialog(&location, NEW_TASK, CM_TYPE_TASK); });
  }
  // Binary mode keeps the \r\n of the text as written. The path is remembered because the file may
  // lie outside the test's folder.
  void write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    written.push_back(path);
  }
  std::string ctd_file(int place) {
    char path[4096] = {};
    collaboration::get_ctd_file(place, CM_TYPE_TASK, path);
    return path;
  }
  // Runs after TearDown, which may have removed some of these files with the folder; removing a
  // missing file is no error. The location is kept until here so that tests can read its templates
  // after open().
  ~LocationPage() override {
    for (const std::string& path : written) std::filesystem::remove(path);
    location_cleanup(&location);
  }
  cm_location location;
  std::vector<std::string> written;
};

// Stops inside the last quoted value: a test appends the name and the closing quote, as in Check".
const char TASK_LINE[] = "UT99000@2026-01-01T00:00:00: \"v1.0\",\"";

TEST_F(LocationPage, WithoutSharedFolderOrProjectOnlyTheUserCanBeChosen) {
  page_state state;
  EXPECT_EQ(open(&state), 0);
  EXPECT_EQ(state.enabled_radios, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(state.checked_radios, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(state.templates, (strings{"(no templates available)"}));
  EXPECT_FALSE(state.combo_enabled);
  EXPECT_EQ(location.chosen_location, CM_LOCATION_USER);
  // Nothing was picked, so there is no template index.
  EXPECT_EQ(location.template_index, -1);
  EXPECT_STREQ(location.enterprise_label, "");
}

// With a project open and an entry selected the entry is preselected; both
// buttons name what they stand for.
TEST_F(LocationPage, AnOpenProjectWithASelectedEntryPreselectsTheEntry) {
  scope.set_shared_folder((folder / "shared").string());
  scope.open_project("/work/Annual Report.pqp");
  // The project's selection is a plain value; a single name here becomes the entry's label.
  collab_testing::project().values["ProjectInfoSelectList"] = "Main.htm";
  page_state state;
  EXPECT_EQ(open(&state), 0);
  EXPECT_STREQ(location.enterprise_label, "Enterprise");
  // Only the file name of the project's path is used as its label.
  EXPECT_STREQ(location.project_label, "Annual Report.pqp");
  EXPECT_STREQ(location.entry_label, "Main.htm");
  // The entry's button stays hidden and disabled as the template has it: it
  // is chosen only by this default.
  EXPECT_EQ(state.enabled_radios, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(state.checked_radios, (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(state.project_text, "&Project Item (store in Annual Report.pqp)");
  EXPECT_EQ(state.entry_text, "Project &Entry Item (store in my project for Main.htm)");
  EXPECT_EQ(location.chosen_location, CM_LOCATION_PROJECT_ENTRY);
}

TEST_F(LocationPage, SeveralSelectedEntriesAndAProjectOfAnotherFormat) {
  scope.open_project("/work/plain.xml");
  // Two names parted by a tab, with the count set to match; the label then says "multiple files"
  // instead of a name.
  collab_testing::project().values["ProjectInfoSelectList"] = "a.htm\tb.htm";
  collab_testing::project().selected_entries = 2;
  page_state state;
  EXPECT_EQ(open(&state, -1, 201), 0) << "a disabled choice checked by hand is still read";
  EXPECT_STREQ(location.project_label, "");
  EXPECT_STREQ(location.entry_label, "multiple files");
  // Still the entry's button, though 201 was checked before OK, because the state was read before
  // that change.
  EXPECT_EQ(state.checked_radios, (std::vector<bool>{false, false, false, true}));
}

// The shared file, the user's and the custom one, each with its own group
// label; the chosen item's index is the combo item less one.
TEST_F(LocationPage, TemplatesComeFromTheSharedUserAndCustomFiles) {
  // Set before ctd_file(0) is asked for the path of the shared file.
  scope.set_shared_folder((folder / "shared").string());
  write(ctd_file(0), "[Control]\r\nPrefix: ET\r\n[Group: Audit]\r\n" + std::string(TASK_LINE) + "Check\"\r\n");
  write(ctd_file(1), "[Control]\r\nPrefix: UT\r\n[Group: Mine]\r\n" + std::string(TASK_LINE) + "Remember\"\r\n");
  const std::string custom = (folder / "extra.ctd").string();
  write(custom, "[Control]\r\nPrefix: CT\r\n[Group: Special]\r\n" + std::string(TASK_LINE) + "Odd\"\r\n");
  custom_template_file() = custom;
  page_state state;
  EXPECT_EQ(open(&state, 4), 0);
  // Item 0 is the prompt, then each file gives its group followed by its indented template. The
  // custom group is labelled with the file name, not the full path.
  EXPECT_EQ(state.templates, (strings{"(select optional template or group)", "Group (Enterprise): Audit", "    Check",
                                      "Group (User): Mine", "    Remember", "Group (Custom 'extra.ctd'): Special",
                                      "    Odd"}));
  EXPECT_TRUE(state.combo_enabled);
  // Combo item 4 is "Remember" from the user's file; less one for the prompt, that is entry 3.
  EXPECT_EQ(location.template_index, 3);
  EXPECT_EQ(location.templates.entries[3].kind, 1);
}

TEST_F(LocationPage, WithNoLocationCheckedThePageRefuses) {
  // This test bypasses open(), so it has to prepare the location itself.
  location_init(&location);
  bool still_open = false;
  const int result = run(NEW_TASK,
                         {[] {
                            for (int id = 201; id <= 204; ++id)
                              SendDlgItemMessageA(window(NEW_TASK), id, BM_SETCHECK, BST_UNCHECKED, 0);
                            press(window(NEW_TASK), IDOK);
                          },
                          [&] {
                            // Reached with the window still there only if OK was refused; Cancel
                            // then ends the dialog.
                            still_open = window(NEW_TASK) != nullptr;
                            press(window(NEW_TASK), IDCANCEL);
                          }},
                         [&] { return location_dialog(&location, NEW_TASK, CM_TYPE_TASK); });
  EXPECT_EQ(result, ERROR_CANCEL);
  EXPECT_TRUE(still_open);
  EXPECT_NE(platform::ui_last_box_text().find("Select a location to continue."), std::string::npos);
}

}  // namespace
