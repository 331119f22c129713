// The task templates command offscreen: the file choice and its refusals,
// the editor's groups and items written to the file, moves that would put
// an item above every group, and a second editor on a file in use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/editors/tests/editor_fixture.h"
#include "FrameWork/Collaboration/store/data_store_file.h"
#include "FrameWork/Collaboration/templates/ct_manager.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_object.h"

using namespace editor_testing;

namespace {

// Plays the user through collaboration::task_templates, from the window that chooses a file to the
// editor on that file. The steps run in list order, each on the window with its caption, and the
// editor's caption ends in the file's name. OK in the editor makes the command return 0, and
// cancelling either window gives ERROR_CANCEL. Afterwards the tests check the copied grid rows,
// the text of the last message box and the bytes of the file.
constexpr char CHOOSE[] = "Select the Task Templates to Edit";
constexpr char CUSTOM_EDITOR_PREFIX[] = "Templates Located In: ";
constexpr int TEMPLATE_GRID = 201;

// Binary mode keeps \r\n visible to the comparisons. A file that is missing gives the same empty
// string as an empty one, so existence needs a check of its own.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}


class TaskTemplates : public EditorTest {
 protected:
  // The process keeps the last choice and its custom file: each test
  // starts from none, as a program's first choice does.
  void SetUp() override {
    EditorTest::SetUp();
    last_template_choice() = 0;
    custom_template_file().clear();
  }
  void TearDown() override {
    // The remembered path points into this test's own folder, so it is dropped before the base
    // class tears down.
    custom_template_file().clear();
    EditorTest::TearDown();
  }
  // The choice of the custom file at path, then OK.
  window_step choose_custom(const std::string& path) {
    // The path is captured by value because the step runs later, when the caller's string may be
    // gone.
    return {CHOOSE, [path] {
              HWND page = window(CHOOSE);
              // BM_SETCHECK does not clear the other radio buttons as a click would, so all three
              // are set and only 203, the custom file, ends up checked.
              for (int id = 201; id <= 203; ++id)
                SendDlgItemMessageA(page, id, BM_SETCHECK, id == 203 ? BST_CHECKED : BST_UNCHECKED, 0);
              set_text(page, 204, path);
              press(page, IDOK);
            }};
  }
  int run_steps(std::vector<window_step> steps) {
    bool fired = false;
    const int result = run_window_steps(std::move(steps), [] { return collaboration::task_templates(); }, &fired);
    EXPECT_FALSE(fired) << "the watchdog ended a dialog";
    return result;
  }
  std::string custom_path(const char* name) { return (folder / name).string(); }
};

// Only column 0 is read; there a group shows as "Group: name" and an item as its subject behind
// four spaces.
std::vector<std::string> grid_rows(HWND page) {
  std::vector<std::string> rows;
  for (int row = 0, count = dc_ctrl::get_row_count(page, TEMPLATE_GRID); row < count; ++row) {
    char text[2048] = {};
    dc_ctrl::get_cell_text(page, TEMPLATE_GRID, row, 0, text);
    rows.push_back(text);
  }
  return rows;
}

TEST_F(TaskTemplates, WithoutASharedFolderTheChoiceStartsAtTheUserFile) {
  std::vector<bool> enabled_radios, checked_radios;
  EXPECT_EQ(run_steps({{CHOOSE,
                        [&] {
                          for (int id = 201; id <= 203; ++id) {
                            enabled_radios.push_back(enabled(window(CHOOSE), id));
                            checked_radios.push_back(SendDlgItemMessageA(window(CHOOSE), id, BM_GETCHECK, 0, 0) ==
                                                     BST_CHECKED);
                          }
                          press(window(CHOOSE), IDCANCEL);
                        }}}),
            ERROR_CANCEL);
  // In order of id: 201 cannot be chosen, so the choice moves on to 202, although the fixture
  // starts from no earlier choice.
  EXPECT_EQ(enabled_radios, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(checked_radios, (std::vector<bool>{false, true, false}));
}

// A path that is not qualified, one in a missing folder; a missing file is
// created after the question (answered OK without a terminal).
TEST_F(TaskTemplates, TheChoiceRefusesPathsAndCreatesAMissingFile) {
  const struct {
    std::string path;
    const char* message;
  } refusals[] = {{"relative/tasks.ctd", "File must be a fully qualified Windows path."},
                  {custom_path("missing/tasks.ctd"), "Path does not exist."}};
  // A refusal must leave the choice window open. The second step proves it by running on that same
  // window, and its cancel is what ends the command.
  for (const auto& c : refusals) {
    bool still_open = false;
    EXPECT_EQ(run_steps({choose_custom(c.path), {CHOOSE, [&] {
                                                   still_open = true;
                                                   press(window(CHOOSE), IDCANCEL);
                                                 }}}),
              ERROR_CANCEL);
    EXPECT_TRUE(still_open) << c.path;
    EXPECT_NE(platform::ui_last_box_text().find(c.message), std::string::npos) << platform::ui_last_box_text();
  }
  const std::string created = custom_path("new.ctd");
  const std::string caption = CUSTOM_EDITOR_PREFIX + std::string("new.ctd");
  // The file is created between the two windows, before the editor opens, so cancelling the editor
  // does not take it away again.
  EXPECT_EQ(run_steps({choose_custom(created), {caption, [&] { press(window(caption.c_str()), IDCANCEL); }}}),
            ERROR_CANCEL);
  EXPECT_NE(platform::ui_last_box_text().find("Template does not exist, create it?"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(created));
  EXPECT_EQ(read_file(created), "") << "a cancelled editor leaves the new file empty";
  // The path is remembered for the next choice even though the editor was cancelled.
  EXPECT_EQ(custom_template_file(), created);
}

// A group and a task made in the editor are written with the control lines;
// the item right under the first entry cannot move above it.
TEST_F(TaskTemplates, TheEditorWritesGroupsAndItems) {
  const std::string path = custom_path("team.ctd");
  std::ofstream(path, std::ios::binary) << "[Control]\r\nPrefix: CT\r\n\r\n[Group: Existing]\r\n"
                                        << "CT99000@2026-01-01T00:00:00: \"v1.0\",\"Old task\"\r\n";
  const std::string editor = CUSTOM_EDITOR_PREFIX + std::string("team.ctd");
  // The steps use this pointer as a caption while the command runs, so editor has to outlive
  // run_steps.
  const char* e = editor.c_str();
  std::vector<std::string> before, after;
  const int result = run_steps({
      choose_custom(path),
      {e,
       [&] {
         before = grid_rows(window(e));
         dc_ctrl::set_row_selection(window(e), TEMPLATE_GRID, 1);
         // The item is at row 1 with its group at row 0, so moving it up would put it above every
         // group. The refusal only shows a message, so the command can be sent and waited for.
         SendMessageA(window(e), WM_COMMAND, 207, 0);  // the item under the first group: refused
         dc_ctrl::set_row_selection(window(e), TEMPLATE_GRID, 1);
         // Posted and not sent: the command opens a dialog, and SendMessageA would not return
         // until that closed, so the step meant for the dialog could never run.
         PostMessageA(window(e), WM_COMMAND, 203, 0);
       }},
      {"Add Group",
       [] {
         // The spaces around the name are there to be trimmed; the grid and the file both show
         // plain Closing.
         set_text(window("Add Group"), 201, "  Closing  ");
         press(window("Add Group"), IDOK);
       }},
      {e, [&] { PostMessageA(window(e), WM_COMMAND, 204, 0); }},
      {"New Template Task",
       [] {
         HWND page = reinterpret_cast<HWND>(SendMessageA(window("New Template Task"), PSM_INDEXTOHWND, 0, 0));
         set_text(page, 201, "Sign off");
         set_text(page, 212, "two\r\nlines");
         press_sheet("New Template Task", PSBTN_OK);
       }},
      {e,
       [&] {
         after = grid_rows(window(e));
         press(window(e), IDOK);
       }},
  });
  EXPECT_EQ(result, 0);
  // This is the last box text, so it also shows that no later step brought up another message.
  EXPECT_NE(platform::ui_last_box_text().find("Template item must be under a group."), std::string::npos);
  EXPECT_EQ(before, (std::vector<std::string>{"Group: Existing", "    Old task"}));
  EXPECT_EQ(after, (std::vector<std::string>{"Group: Existing", "    Old task", "Group: Closing", "    Sign off"}));
  const std::string text = read_file(path);
  // Searching backwards from position 0 can match only at the start, so this tests how the file
  // begins. The Name line was not in the input and is added on writing.
  EXPECT_EQ(text.rfind("[Control]\r\nPrefix: CT\r\nName: Custom Tasks\r\nUpdated By: ", 0), 0u) << text;
  EXPECT_NE(text.find("\r\nComment: Generated by "), std::string::npos);
  EXPECT_NE(text.find("\r\n\r\n[Group: Existing]\r\nCT99000@"), std::string::npos) << text;
  EXPECT_NE(text.find(": \"v1.0\",\"Old task\"\r\n"), std::string::npos);
  // The new item takes the number after the highest in the file, CT99000, and the old item keeps
  // its own.
  EXPECT_NE(text.find("\r\n\r\n[Group: Closing]\r\nCT99001@"), std::string::npos) << text;
  EXPECT_NE(text.find(": \"v1.0\",\"Sign off\","), std::string::npos);
  // The doubled backslashes stand for the characters \r\n spelled out: a line break inside a field
  // is written as an escape, so each item stays on one line of the file.
  EXPECT_NE(text.find("\"two\\r\\nlines\""), std::string::npos) << text;
}

TEST_F(TaskTemplates, RemovingEveryRowWritesOnlyTheControlLines) {
  const std::string path = custom_path("empty.ctd");
  std::ofstream(path, std::ios::binary) << "[Control]\r\nPrefix: CT\r\n[Group: G]\r\nCT1@x: \"v1.0\",\"T\"\r\n";
  const std::string editor = CUSTOM_EDITOR_PREFIX + std::string("empty.ctd");
  const char* e = editor.c_str();
  auto remove_first = [e] {
    // The grid starts with two rows, the group and its task, so removing row 0 twice empties it.
    dc_ctrl::set_row_selection(window(e), TEMPLATE_GRID, 0);
    SendMessageA(window(e), WM_COMMAND, 206, 0);
  };
  EXPECT_EQ(run_steps({choose_custom(path), {e, remove_first}, {e, remove_first}, {e, [e] { press(window(e), IDOK); }}}),
            0);
  const std::string text = read_file(path);
  EXPECT_EQ(text.find("[Group"), std::string::npos) << text;
  EXPECT_NE(text.find("Updated On: "), std::string::npos);
}

// While one editor holds the file, a second one is told it is in use and
// the file keeps its contents.
TEST_F(TaskTemplates, ASecondEditorOnTheSameFileChangesNothing) {
  const std::string path = custom_path("shared.ctd");
  const std::string contents = "[Control]\r\nPrefix: CT\r\n";
  std::ofstream(path, std::ios::binary) << contents;
  file_object first;
  // ASSERT, because without the hold the command would open the editor and the steps below would
  // wait on the wrong window.
  ASSERT_GE(data_store_file::open_held(&first, path.c_str()), 0);
  bool still_open = false;
  EXPECT_EQ(run_steps({choose_custom(path), {CHOOSE, [&] {
                                               still_open = true;
                                               press(window(CHOOSE), IDCANCEL);
                                             }}}),
            ERROR_CANCEL);
  EXPECT_TRUE(still_open);
  EXPECT_NE(platform::ui_last_box_text().find("Template is currently open by another user."), std::string::npos)
      << platform::ui_last_box_text();
  // The hold is released before the file is read back, since read_file would give an empty string
  // if the file could not be opened.
  first.close();
  EXPECT_EQ(read_file(path), contents);
}

}  // namespace
