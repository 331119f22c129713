// The project view's commands in the project tab of a real frame, offscreen:
// which functions it offers in each state, its quick keys, Select All,
// saving, the view toggles and the functions offered without behaviour.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/FrameAux/dragdrop/dd_window.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/validation/project_validation.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Project/view/tests/project_view_fixture.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/wfc.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace project_view_commands_test {

using project_view_jig::GRID;
using test_boxes::box_texts;

// Runs the view's commands against a live project tab, with an edit manager of the fixture's own
// put into the app record before the frame is made. A test typically fills the project, selects
// rows and then asks for a function's availability or runs a command. Results are read from the
// return code, the project's entries and flags, the clipboard, files on disk or the recorded
// message boxes. The app record, the last search text and the recorders outlive a single test, so
// tests clear them before use or put back what they changed. The order matters: rows exist only
// after a refresh, and selections are made by row number.
class ProjectViewCommands : public project_view_jig::project_view_fixture {
 protected:
  // The files the commands read come through an edit manager.
  edit_manager manager;
  // The manager the app record held before the test, kept from SetUp until TearDown.
  void* saved_manager = nullptr;
  void SetUp() override {
    ASSERT_EQ(manager.init(), 0);
    saved_manager = support::app()->edit_manager;
    // Installed before the base class sets up, so whatever it creates already finds this manager
    // in the app record.
    support::app()->edit_manager = &manager;
    project_view_fixture::SetUp();
  }
  void TearDown() override {
    // The base class goes down first, while the app record still points at a live manager. The old
    // pointer is back before the member is destroyed with the fixture.
    project_view_fixture::TearDown();
    support::app()->edit_manager = saved_manager;
  }
  // Two entries: rows 0 and 1, and the closing row 2.
  void two_entries() {
    add("a.htm");
    add("b.htm");
    refresh();
    // Tests name rows by number, with 2 for the closing row, so the count is checked here. A
    // failed assertion ends only this helper, and the calling test runs on.
    ASSERT_EQ(static_cast<int>(view->rows.size()), 3);
  }
  // Prepares the view anew before the query, so a test may change the selection, the flags or the
  // project between two calls without a step of its own. Returns 0 for not offered, 1 for offered
  // and 17 for a toggle that is offered and switched on.
  int answer(int id) {
    view->is_function_available_setup();
    return view->is_function_available(id);
  }
  // Names in project order, copied into strings so that the list can be compared after entries
  // have moved or gone.
  std::vector<std::string> entry_names() {
    std::vector<std::string> names;
    for (int i = 0; i < project->entry_count(); ++i) names.emplace_back(project->entry(i)->name);
    return names;
  }
};

// The states the availability table is read in.
enum availability_state { NO_PROJECT, NO_SELECTION, ONE_ENTRY, CLOSING_ROW, TWO_ENTRIES, STATE_COUNT };

// Asks for every listed id in five states. The state number doubles as the column of the expected
// value: 13207 reads {0, 0, 1, 0, 1}, so it is offered with one entry or two selected, but not for
// the closing row, an empty selection or a missing project.
TEST_F(ProjectViewCommands, AvailabilityTable) {
  two_entries();
  struct row_s {
    int id;
    // Indexed by availability_state, so the columns must keep the order of that enum. A new state
    // needs a value in each row of the table, since a value left out counts as 0.
    int expected[STATE_COUNT];  // no project, none selected, one entry, closing row, two entries
  };
  const row_s table[] = {
      {10562, {1, 0, 1, 1, 1}},  // by the grid's selected rows, project or not
      {11009, {1, 0, 1, 1, 1}},
      {13624, {1, 0, 1, 1, 1}},
      {13625, {1, 0, 1, 1, 1}},
      {11018, {1, 1, 1, 1, 1}},  // always offered
      {11322, {1, 1, 1, 1, 1}},
      {13201, {1, 1, 1, 1, 1}},
      {13253, {1, 1, 1, 1, 1}},
      {14671, {1, 1, 1, 1, 1}},
      {11020, {0, 0, 0, 0, 0}},  // no search text yet
      {11101, {1, 0, 1, 1, 1}},  // by the selected entries (the view's own list)
      {13204, {1, 0, 1, 1, 1}},
      {11342, {0, 0, 0, 0, 0}},  // unmodified
      {13205, {0, 0, 1, 0, 0}},  // exactly one entry, not the closing row
      {13206, {0, 0, 1, 0, 0}},
      {13213, {0, 0, 1, 0, 0}},
      {13216, {0, 0, 1, 0, 0}},
      {13207, {0, 0, 1, 0, 1}},  // the selection rule
      {13208, {0, 0, 1, 0, 1}},
      {13214, {0, 0, 1, 0, 1}},
      {13215, {0, 0, 1, 0, 1}},
      {13221, {0, 1, 1, 1, 1}},  // toggles, all columns off
      {13225, {0, 17, 17, 17, 17}},  // file paths on by default
      {13226, {0, 1, 1, 1, 1}},
      {13227, {0, 17, 17, 17, 17}},  // inspector on by default
      {13244, {0, 1, 1, 1, 1}},
      {11326, {0, 0, 0, 0, 0}},  // not in the table
      {13242, {1, 1, 1, 1, 1}},
      {13212, {0, 0, 0, 0, 0}},
      {99999, {0, 0, 0, 0, 0}},
  };
  // 11342 is expected at 0 in all five states, which holds only while the project counts as
  // unmodified. Filling it must therefore not be left on the change count.
  project->change_counter = 0;
  project::clear_change_count(project);
  project_view::last_search_text().clear();  // a search of an earlier test in this process
  for (int state = 0; state < STATE_COUNT; ++state) {
    // NO_PROJECT falls through to the selection of ONE_ENTRY. Row 0 is selected in both, so a
    // difference between these two columns comes from the project pointer alone.
    switch (state) {
      case NO_PROJECT:
      case ONE_ENTRY: select({0}); break;
      case NO_SELECTION: select({}); break;
      case CLOSING_ROW: select({2}); break;
      case TWO_ENTRIES: select({0, 1}); break;
    }
    // The pointer is taken away only while the table is read and is back before the next state
    // selects rows. In the other four states the restore writes the same value again.
    pdb_class* held = view->project;
    if (state == NO_PROJECT) view->project = nullptr;
    for (const row_s& r : table) EXPECT_EQ(answer(r.id), r.expected[state]) << r.id << " in state " << state;
    view->project = held;
  }
}

// Changes one condition at a time on top of one selected entry and undoes it where it would
// disturb the next step.
TEST_F(ProjectViewCommands, AvailabilityFollowsTheProjectState) {
  two_entries();
  select({0});
  // A disabled function is never offered.
  project->disabled_functions[0] = 13216;
  project->disabled_functions[1] = 11018;
  project->disabled_functions[2] = 0;
  // Both ids answer 1 for one selected entry in the table above, and 11018 does so in every state,
  // so the 0 comes from the disabled list. 13205 is not listed and stays offered.
  EXPECT_EQ(answer(13216), 0);
  EXPECT_EQ(answer(11018), 0);
  EXPECT_EQ(answer(13205), 1);
  // Slot 1 still holds 11018 after this. The ids asked below are others, so that leftover entry
  // does not decide their answers.
  project->disabled_functions[0] = 0;
  // "Disable Delete File Option" takes Delete away, not Remove.
  project_view::delete_file_option_disabled = 1;
  // 13207 and 13215 follow the same selection rule, so with the same row selected only the option
  // can make their answers differ.
  EXPECT_EQ(answer(13207), 0);
  EXPECT_EQ(answer(13215), 1);
  // A static member, not part of the view, so it would stay set for later tests.
  project_view::delete_file_option_disabled = 0;
  EXPECT_EQ(answer(13207), 1);
  // Find Next once a search text exists.
  project_view::last_search_text() = "a.";
  EXPECT_EQ(answer(11020), 1);
  project_view::last_search_text().clear();
  // Save once modified.
  project->add_to_change_count(1);
  EXPECT_EQ(answer(11342), 1);
  // A project without entries has no errors to show.
  ASSERT_EQ(project->delete_entry(1), 0);
  // Entry 1 was deleted first, so index 0 still names the remaining one. In the other order the
  // second entry would have slid down to 0 and index 1 would name nothing.
  ASSERT_EQ(project->delete_entry(0), 0);
  EXPECT_EQ(answer(13244), 0);
}

// Some codes answer with a function id, and 16000 and 0 answer ERROR_CANCEL. 16321 and 16324 act
// at once instead: they answer 0 and the entry order has changed.
TEST_F(ProjectViewCommands, QuickKeys) {
  two_entries();
  const struct {
    int code, expected;
  } keys[] = {{16012, 13216}, {16022, 13214}, {16111, 11092}, {16000, ERROR_CANCEL}, {0, ERROR_CANCEL}};
  for (const auto& k : keys) EXPECT_EQ(view->quick_key(k.code), k.expected) << k.code;
  select({0});
  EXPECT_EQ(view->quick_key(16321), 0);
  EXPECT_EQ(entry_names(), (std::vector<std::string>{"b.htm", "a.htm"})) << "moved down";
  // The move down left a.htm at index 1, so that row is selected for the way back up.
  select({1});
  EXPECT_EQ(view->quick_key(16324), 0);
  EXPECT_EQ(entry_names(), (std::vector<std::string>{"a.htm", "b.htm"})) << "moved up";
}

TEST_F(ProjectViewCommands, SelectAllLeavesTheClosingRow) {
  two_entries();
  EXPECT_EQ(view->edit_select_all(0), 0);
  EXPECT_EQ(dc_ctrl::get_row_multiselect_state(tab, GRID, 0), 1);
  EXPECT_EQ(dc_ctrl::get_row_multiselect_state(tab, GRID, 1), 1);
  EXPECT_EQ(dc_ctrl::get_row_multiselect_state(tab, GRID, 2), 0);
  EXPECT_EQ(answer(13207), 1);
  // The argument 1 takes the selection away. The grid's count is read first, and then 11101, which
  // goes by the view's own list of selected entries: both must be empty, or commands would act on
  // rows no longer marked.
  EXPECT_EQ(view->edit_select_all(1), 0);
  EXPECT_EQ(dc_ctrl::get_row_multiselect_count(tab, GRID), 0);
  EXPECT_EQ(answer(11101), 0);
}

// The hook is a plain function pointer without a context argument, so its answer and its call
// count live outside it. They keep their values between tests, so a test sets them before
// installing the hook.
int save_hook_answer = 1;
int save_hook_calls = 0;
int save_hook(const char*) {
  ++save_hook_calls;
  return save_hook_answer;
}

// Follows the file on disk and the change count through an unmodified save, a modified one, one
// stopped by the hook and one the hook lets through.
TEST_F(ProjectViewCommands, SaveWritesOnlyAModifiedProject) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "pv_commands_save";
  // A folder left by an earlier run could still hold Job.kvf, and the check that nothing was
  // written would then fail.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "Job.kvf").string();
  add("a.htm");
  project->set_project_filename(path.c_str());
  project::clear_change_count(project);
  // The code has its top bit set and so comes back as a negative int. The cast lets it be compared
  // with the unsigned constant.
  EXPECT_EQ(static_cast<uint32_t>(view->file_save(-1)), 0x82100000u);
  EXPECT_FALSE(std::filesystem::exists(path)) << "nothing written";

  project->add_to_change_count(1);
  EXPECT_EQ(view->file_save(-1), 0);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(project::change_count(project), 0);

  // The host's hook decides first: any answer but 1 is the command's.
  std::filesystem::remove(path);
  // With the file deleted and the project modified again, the file's presence alone tells whether
  // the next save wrote.
  project->add_to_change_count(1);
  save_hook_calls = 0, save_hook_answer = 7;
  project->hooks.save_file = save_hook;
  EXPECT_EQ(view->file_save(-1), 7);
  EXPECT_EQ(save_hook_calls, 1);
  EXPECT_FALSE(std::filesystem::exists(path));
  save_hook_answer = 1;
  // No new change was added after the hook's 7, so this save writes only because the stopped one
  // left the change count standing.
  EXPECT_EQ(view->file_save(-1), 0);
  EXPECT_TRUE(std::filesystem::exists(path));
  project->hooks.save_file = nullptr;
  std::filesystem::remove_all(folder);
}

// Runs each toggle twice: the first call must flip just its own flag bit, the second must bring
// the flags back. For 13225, on by default, the answer goes from 17 to 1, and the flags then
// return to their old value.
TEST_F(ProjectViewCommands, TogglesFlipTheirFlagAndRedraw) {
  two_entries();
  struct toggle_s {
    int id;
    uint32_t flag;
    // A pointer to member, so the table can pair each id with the command that belongs to it and
    // one loop can run them all.
    int (project_view::*command)();
  };
  const toggle_s toggles[] = {
      {13221, PDB_VIEW_ALL_COLUMNS, &project_view::project_view_all_columns},
      {13225, PDB_VIEW_FILE_PATH, &project_view::project_view_file_path},
      {13226, PDB_VIEW_GRIDLINES, &project_view::project_view_grid_lines},
      {13227, PDB_VIEW_PROPERTY_INSPECTOR, &project_view::project_view_property_inspector},
  };
  for (const toggle_s& t : toggles) {
    const uint32_t before = project->view_flags;
    const int shown = answer(t.id);
    EXPECT_EQ((view->*t.command)(), 0);
    // The exclusive or compares the whole flag word, so a command that also disturbed another view
    // flag would fail here.
    EXPECT_EQ(project->view_flags, before ^ t.flag) << t.id;
    EXPECT_EQ(answer(t.id), shown == 17 ? 1 : 17) << t.id;
    EXPECT_EQ((view->*t.command)(), 0);
    EXPECT_EQ(project->view_flags, before) << t.id;
  }
  // All columns shows the full column set; the inspector goes with its flag.
  ASSERT_EQ(view->project_view_all_columns(), 0);
  // The column count is read from the grid's state, so the view is asked to bring the grid up to
  // date with the new flag first.
  ASSERT_EQ(view->refresh_data_control_set(), 0);
  EXPECT_EQ(view->grid_state.columns, project_view::COLUMN_COUNT);
  // Measures the client area of the view's status window, where a height of 0 means that the
  // inspector is folded away.
  const auto inspector_height = [this] {
    win::RECT box{};
    win::GetClientRect(view->status, &box);
    return box.bottom - box.top;
  };
  // The double runs above left the inspector in its default state, which is on, so this first call
  // hides it and the next one shows it again.
  ASSERT_EQ(view->project_view_property_inspector(), 0);
  EXPECT_EQ(inspector_height(), 0);
  ASSERT_EQ(view->project_view_property_inspector(), 0);
  EXPECT_EQ(inspector_height(), project_view::INSPECTOR_HEIGHT);
}

// Enters by function id instead of calling the members: a toggle, a move and an id without a
// command. 13211 moves the selected entry up, so row 1 selected turns a, b into b, a. 11326, never
// offered in the availability table, is answered with ERROR_CANCEL.
TEST_F(ProjectViewCommands, TheDispatcherReachesTheCommands) {
  two_entries();
  const uint32_t before = project->view_flags;
  EXPECT_EQ(view->menu_function_dispatch(13221, nullptr, 0, 0), 0);
  EXPECT_EQ(project->view_flags, before ^ PDB_VIEW_ALL_COLUMNS);
  select({1});
  EXPECT_EQ(view->menu_function_dispatch(13211, nullptr, 0, 0), 0);
  EXPECT_EQ(entry_names(), (std::vector<std::string>{"b.htm", "a.htm"}));
  EXPECT_EQ(view->menu_function_dispatch(11326, nullptr, 0, 0), ERROR_CANCEL);
}

TEST_F(ProjectViewCommands, FunctionsWithoutBehaviourSayNotComplete) {
  struct body_s {
    const char* name;
    // The members take different arguments. Lambdas without captures convert to this one pointer
    // type and supply the arguments themselves, so a single table can hold them.
    int (*run)(project_view*);
    const char* text;
  };
  const body_s bodies[] = {
      {"edit_select_wild", [](project_view* v) { return v->edit_select_wild(); }, "Function not complete"},
      {"project_help", [](project_view* v) { return v->project_help(); }, "Function not complete"},
      {"project_import_list", [](project_view* v) { return v->project_import_list(0); }, "Function not complete"},
      {"project_show_tab", [](project_view* v) { return v->project_show_tab(); }, "Function not complete"},
      {"project_view_sorted_order", [](project_view* v) { return v->project_view_sorted_order(); },
       "Function not complete"},
      {"select_area", [](project_view* v) { return v->select_area(); }, "Function not complete"},
      {"file_properties", [](project_view* v) { return v->file_properties(); }, "not complete"},
      {"go_to_position", [](project_view* v) { return v->go_to_position(1, 2); }, "not complete"},
      {"project_entry_add_folder", [](project_view* v) { return v->project_entry_add_folder(nullptr); },
       "not complete"},
  };
  for (const body_s& b : bodies) {
    // The recorder keeps adding to its list, so it is emptied before each call and the count of
    // one belongs to that call alone.
    box_texts().clear();
    EXPECT_EQ(b.run(view), 0) << b.name;
    // Fatal on purpose: front() on an empty vector is undefined, so the text may be read only once
    // a box is known to be there.
    ASSERT_EQ(box_texts().size(), 1u) << b.name;
    EXPECT_EQ(box_texts().front(), b.text) << b.name;
  }
  // Through the dispatcher too: 13260 is "Show Web".
  box_texts().clear();
  EXPECT_EQ(view->menu_function_dispatch(13260, nullptr, 0, 0), 0);
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_EQ(box_texts().front(), "Function not complete");
}

}  // namespace project_view_commands_test

namespace project_view_commands_test {

// What one reading of the clipboard found. The flag is separate from the text, so a missing CSV
// form can be told from an empty one.
struct copied_s {
  std::string ansi, csv;
  bool has_csv = false;
};

// Reads the text and, if it is offered, the CSV form in one opening of the clipboard. A clipboard
// that can't be opened, or a form that can't be read, leaves its string empty instead of failing,
// so the caller's comparison reports it.
copied_s read_clipboard(HWND window) {
  copied_s copied;
  clipboard board;
  if (board.open_existing(window) < 0) return copied;
  xStringPool text;
  // The pointer is tested as well as the result, because assigning a null pointer to a std::string
  // is undefined.
  if (board.get_ansi(&text) >= 0 && text.get_string_pointer(0) != nullptr) copied.ansi = text.get_string_pointer(0);
  copied.has_csv = clipboard::csv_available() > 0;
  xStringPool csv;
  if (copied.has_csv && board.get_csv(&csv) >= 0 && csv.get_string_pointer(0) != nullptr)
    copied.csv = csv.get_string_pointer(0);
  // Given up before returning, since the tests copy and read several times in a row.
  board.close();
  return copied;
}

TEST_F(ProjectViewCommands, CopyPutsTheSelectedRowsOnTheClipboard) {
  two_entries();
  // Nothing selected: nothing copied, no error.
  select({});
  EXPECT_EQ(view->edit_clipboard_copy(0), 0);
  // The name column alone: plain text without headings, no CSV.
  select({1, 0});
  // The rows were selected as 1, 0, yet the text is expected as a.htm, b.htm: the copy follows the
  // grid's order and not the order of selection.
  ASSERT_EQ(view->edit_clipboard_copy(0), 0);
  copied_s copied = read_clipboard(tab);
  EXPECT_EQ(copied.ansi, "a.htm\r\nb.htm\r\n") << "each row once, the icon run dropped";
  EXPECT_FALSE(copied.has_csv);
  // Cut copies alike.
  ASSERT_EQ(view->edit_clipboard_copy(1), 0);
  EXPECT_EQ(read_clipboard(tab).ansi, "a.htm\r\nb.htm\r\n");
  // Every column: headings first, and the CSV form beside the text.
  ASSERT_EQ(view->project_view_all_columns(), 0);
  select({0});
  ASSERT_EQ(view->edit_clipboard_copy(0), 0);
  copied = read_clipboard(tab);
  ASSERT_TRUE(copied.has_csv);
  // rfind with position 0 can match only at the start, so this checks that the headings open the
  // text.
  EXPECT_EQ(copied.ansi.rfind("Name\tType\tDescription\t", 0), 0u) << copied.ansi;
  // The line break in front and the tab behind pin a.htm to the first column of a line below the
  // headings. The CSV check does the same with quotes and a comma.
  EXPECT_NE(copied.ansi.find("\r\na.htm\t"), std::string::npos) << copied.ansi;
  EXPECT_EQ(copied.csv.rfind("\"Name\",\"Type\",\"Description\",", 0), 0u) << copied.csv;
  EXPECT_NE(copied.csv.find("\r\n\"a.htm\","), std::string::npos) << copied.csv;
}

}  // namespace project_view_commands_test


namespace project_view_commands_test {

int save_as_hook_answer = 1;
int save_as_hook(const char*) { return save_as_hook_answer; }

// Save As named by the function's parameters: no dialog without "Query".
TEST_F(ProjectViewCommands, SaveAsThroughTheFilenameParameter) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "pv_commands_save_as";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  add("a.htm");
  add("b.htm");
  // The file's extension decides the outcome: kvf saves the project and makes that file its own,
  // txt and csv write a list and leave the project's file name alone, and htm is refused with a
  // message box and no file.
  const struct {
    const char* file;
    int answer;
    bool written, becomes_the_project;
  } cases[] = {
      {"Job.kvf", 0, true, true},
      {"List.txt", 0, true, false},  // the file list; the project keeps its file
      {"List.csv", 0, true, false},
      {"Page.htm", ERROR_FUNCTION_NOT_SUPPORTED, false, false},
  };
  for (const auto& c : cases) {
    const std::string path = (folder / c.file).string();
    // Copied into a string, because the save may change the name behind the returned pointer. From
    // the second case on this is the path of Job.kvf, which the list cases must leave in place.
    const std::string before = project->mapped_data::get_filename();
    char parameters[4200];
    std::snprintf(parameters, sizeof parameters, "Filename: %s", path.c_str());
    support::app()->c_function_params = parameters;
    // Emptied so that the response compared below can only come from this call.
    support::app()->cf_message[0] = 0;
    box_texts().clear();
    EXPECT_EQ(view->file_save_as(-1, nullptr), c.answer) << c.file;
    // The buffer lives for one pass of the loop, so the app record must not keep pointing at it.
    // Leaving it set would also hand the parameters to the next command.
    support::app()->c_function_params = nullptr;
    EXPECT_EQ(std::filesystem::exists(path), c.written) << c.file;
    if (c.written)
      EXPECT_EQ(std::string(support::app()->cf_message), "Filename: " + path) << c.file;
    else
      EXPECT_EQ(box_texts().size(), 1u) << c.file;
    if (c.becomes_the_project) {
      EXPECT_EQ(std::string(project->mapped_data::get_filename()), path);
      EXPECT_EQ(std::string(support::app()->fnProject), path);
      EXPECT_EQ(support::app()->ppr_flag, 1u);
    } else {
      EXPECT_EQ(std::string(project->mapped_data::get_filename()), before) << c.file;
    }
  }
  std::ifstream list(folder / "List.txt");
  std::string first;
  std::getline(list, first);
  EXPECT_NE(first.find("a.htm"), std::string::npos) << first;
  // The host's hook answers first.
  save_as_hook_answer = 9;
  project->hooks.save_as_file = save_as_hook;
  // No parameters are set any more, so a 9 here also shows that the hook is asked before a dialog
  // would be needed.
  EXPECT_EQ(view->file_save_as(-1, nullptr), 9);
  project->hooks.save_as_file = nullptr;
  std::filesystem::remove_all(folder);
}

}  // namespace project_view_commands_test

namespace project_view_commands_test {

// Built on first use and kept for the whole process, so the window procedure can reach it without
// a context. The test empties it before each call it checks.
std::vector<std::string>& ribbon_notes() {
  static std::vector<std::string> notes;
  return notes;
}
// Stands in for the frame's window procedure. It notes the two ribbon messages as
// message:wparam:lparam, for example 2342:1:14, and passes everything on to the default handling.
LRESULT ribbon_spy_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PRESENT_RIBBON || message == WM_RIBBON_GROUP)
    ribbon_notes().push_back(std::to_string(message) + ":" + std::to_string(wparam) + ":" + std::to_string(lparam));
  return win::DefWindowProcA(window, message, wparam, lparam);
}

TEST_F(ProjectViewCommands, RibbonPage) {
  win::WNDCLASSEXA spy{};
  spy.cbSize = sizeof spy;
  spy.lpfnWndProc = ribbon_spy_procedure;
  spy.lpszClassName = "project_view_commands_test_frame";
  win::RegisterClassExA(&spy);
  HWND frame = win::CreateWindowExA(0, spy.lpszClassName, "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND kept = support::app()->hwFrame;
  const uint64_t kept_flags = support::app()->flags;
  // The view's ribbon messages go to the window named here, so the spy receives them instead of
  // the fixture's frame.
  support::app()->hwFrame = frame;
  // Keeps the notes of message 2340 with any arguments, and of 2342 only the one for page 14.
  // Other 2342 notes are dropped, so they don't affect the exact lists compared below.
  const auto page_notes = [] {
    std::vector<std::string> mine;
    for (const std::string& n : ribbon_notes())
      if (n.rfind("2340:", 0) == 0 || n == "2342:1:14") mine.push_back(n);
    return mine;
  };
  ribbon_notes().clear();
  EXPECT_EQ(view->ribbon_setup(1), 0);
  // The order counts: the note for the page's defaults comes before the one that presents the
  // page.
  EXPECT_EQ(page_notes(), (std::vector<std::string>{"2342:1:14", "2340:0:14"}));
  ribbon_notes().clear();
  EXPECT_EQ(view->ribbon_setup(2), 0);
  EXPECT_EQ(page_notes(), (std::vector<std::string>{"2340:0:14"})) << "no defaults outside mode 1";
  ribbon_notes().clear();
  EXPECT_EQ(view->ribbon_setup(0), 0);
  // Looks at the unfiltered notes, so mode 0 must send neither of the two messages, whatever their
  // arguments.
  EXPECT_TRUE(ribbon_notes().empty());
  // EDGAR filing mode shows page 20; bit 46 keeps page 14 from being enabled.
  support::app()->flags |= 0x01000000u | (uint64_t{1} << 46);
  ribbon_notes().clear();
  EXPECT_EQ(view->ribbon_setup(1), 0);
  // Neither note of page 14 may appear although the mode is 1 again. The filter lets 2340 through
  // for any page, so a second page presented by mistake would show in the list.
  EXPECT_EQ(page_notes(), (std::vector<std::string>{"2340:0:20"}));
  // Flags and frame are put back before the window is destroyed, so the app record never names a
  // dead window.
  support::app()->flags = kept_flags;
  support::app()->hwFrame = kept;
  win::DestroyWindow(frame);
}

}  // namespace project_view_commands_test

namespace project_view_commands_test {

TEST_F(ProjectViewCommands, CopyNameAndPathOfOneEntry) {
  ASSERT_EQ(project->set_base_path("/work/site/"), 0);
  // The accented letters are written as UTF-8 bytes, two for each letter, so the test notices if a
  // clipboard form loses or converts them wrongly.
  add("docs/r\xC3\xA9sum\xC3\xA9.htm");
  add("/elsewhere/b.htm");
  refresh();
  // 13205 copies the name as stored, 13206 puts the base path in front: /work/site/ and docs/...
  // join without a further slash because the base path already ends in one.
  const struct {
    int row, id;
    const char* expected;
  } cases[] = {
      {0, 13205, "docs/r\xC3\xA9sum\xC3\xA9.htm"},
      {0, 13206, "/work/site/docs/r\xC3\xA9sum\xC3\xA9.htm"},
      {1, 13206, "/elsewhere/b.htm"},  // rooted: as stored
  };
  for (const auto& c : cases) {
    select({c.row});
    ASSERT_EQ(view->project_entry_copy_name(c.id), 0) << c.expected;
    clipboard board;
    ASSERT_GE(board.open_existing(tab), 0);
    xStringPool utf;
    ASSERT_GE(board.get_utf(&utf), 0);
    EXPECT_STREQ(utf.get_string_pointer(0), c.expected);
    xStringPool unicode;
    ASSERT_GE(board.get_unicode(&unicode), 0);
    board.close();
    char back[4096] = "";
    // The wide form is turned back into UTF-8, so both clipboard forms can be compared with the
    // same expected bytes.
    unicode::unicode_to_utf_8(reinterpret_cast<const char16_t*>(unicode.get_string_pointer(0)), back, sizeof back);
    EXPECT_STREQ(back, c.expected);
  }
  // Not exactly one entry: two rows, the closing row, none.
  for (std::initializer_list<int> rows : {std::initializer_list<int>{0, 1}, {2}, {}}) {
    select(rows);
    // The same code that a save of an unmodified project returns, cast for the same reason.
    EXPECT_EQ(static_cast<uint32_t>(view->project_entry_copy_name(13205)), 0x82100000u);
  }
}

}  // namespace project_view_commands_test

namespace project_view_commands_test {

void pv_write_file(const std::filesystem::path& path, const std::string& text) {
  // Binary mode keeps the text byte for byte. The stream is a temporary, so the file is closed by
  // the end of this statement and can be read at once.
  std::ofstream(path, std::ios::binary) << text;
}

TEST_F(ProjectViewCommands, RefreshDependenciesReportsTheLinksUpdated) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "pv_commands_links";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  pv_write_file(folder / "a.htm", "<HTML><BODY><IMG SRC=\"one.gif\"></BODY></HTML>");
  pv_write_file(folder / "b.htm", "<HTML><BODY><IMG SRC=\"two.gif\"><IMG SRC=\"three.gif\"></BODY></HTML>");
  pv_write_file(folder / "c.htm", "<HTML><BODY><P>no pictures</P></BODY></HTML>");
  for (const char* picture : {"one.gif", "two.gif", "three.gif"}) pv_write_file(folder / picture, "GIF89a");
  // The count follows the pictures that the one entry links to: none in c.htm, one in a.htm, two
  // in b.htm. The wording has forms for none, one and several, and the response carries the number
  // even when Silent suppresses the box.
  const struct {
    const char* entry;
    const char* parameters;
    const char* box;  // null: none
    const char* response;
  } cases[] = {
      {"c.htm", nullptr, "Linked files are correct.", "UpdatedItems: 0"},
      {"c.htm", "Silent: true", nullptr, "UpdatedItems: 0"},
      {"a.htm", nullptr, "One linked file updated.", "UpdatedItems: 1"},
      {"b.htm", nullptr, "2 linked files updated.", "UpdatedItems: 2"},
  };
  for (const auto& c : cases) {
    // Every case starts from an emptied project; otherwise the links of an earlier case could
    // count towards this one.
    project->initialize();
    // The base path is the test folder with a closing slash, so that a plain entry name such as
    // a.htm leads to the file written above.
    std::snprintf(project->base_path, sizeof project->base_path, "%s/", folder.string().c_str());
    add(c.entry);
    refresh();
    char parameters[64] = "";
    if (c.parameters) std::snprintf(parameters, sizeof parameters, "%s", c.parameters);
    // Null stands for no parameters at all, which is not the same as an empty text. The buffer is
    // local to the pass, so the pointer is taken back right after the call.
    support::app()->c_function_params = c.parameters ? parameters : nullptr;
    support::app()->cf_message[0] = 0;
    box_texts().clear();
    EXPECT_EQ(view->project_refresh_dependencies(), 0) << c.entry;
    support::app()->c_function_params = nullptr;
    EXPECT_EQ(std::string(support::app()->cf_message), c.response) << c.entry;
    if (c.box) {
      ASSERT_EQ(box_texts().size(), 1u) << c.entry << ": " << (box_texts().empty() ? "" : box_texts()[0]) << " / " << (box_texts().size() > 1 ? box_texts()[1] : "");
      EXPECT_EQ(box_texts().front(), c.box);
    } else {
      EXPECT_TRUE(box_texts().empty()) << c.entry;
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace project_view_commands_test

namespace project_view_commands_test {

std::vector<std::string>& shown_tabs() {
  static std::vector<std::string> tabs;
  return tabs;
}
// Takes the place of the tab display: it notes the name under which a log would be shown, opens
// nothing and reports success.
int capture_validation_tab(info_view_log*, const char* tab_name) {
  shown_tabs().push_back(tab_name);
  return 0;
}

TEST_F(ProjectViewCommands, CheckForErrorsOfTheSelection) {
  two_entries();
  project::set_validation_tab_display(capture_validation_tab);
  shown_tabs().clear();
  // Only null and -1 act.
  char name[] = "x";
  // One argument at a time is off: a name with -1, then null with 0. Both calls answer 0 without
  // showing a tab, so a 0 alone does not prove that a check ran.
  EXPECT_EQ(view->project_entry_check_for_errors(name, -1), 0);
  EXPECT_EQ(view->project_entry_check_for_errors(nullptr, 0), 0);
  EXPECT_TRUE(shown_tabs().empty());
  // Nothing selected, or only the closing row.
  for (std::initializer_list<int> rows : {std::initializer_list<int>{}, {2}}) {
    select(rows);
    box_texts().clear();
    EXPECT_EQ(view->project_entry_check_for_errors(nullptr, -1), ERROR_CANCEL);
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_NE(box_texts().front().find("Select one or more entries prior to performing check for errors."),
              std::string::npos)
        << box_texts().front();
  }
  // A dependent row in the selection.
  ASSERT_EQ(view->set_row_cross_reference(1, 1, project_view::ROW_DEPENDENCY), 0);
  // Row 1 was marked as a dependency in the view's rows only, with the project unchanged. One such
  // row is enough to refuse the whole selection, although row 0 is a primary entry.
  select({0, 1});
  box_texts().clear();
  EXPECT_EQ(view->project_entry_check_for_errors(nullptr, -1), ERROR_CANCEL);
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_NE(box_texts().front().find("Only primary entries may be checked for errors."), std::string::npos);
  // Primary entries: a numbered tab each time.
  refresh();
  // The refresh has rebuilt the rows from the project, so row 1 is a primary entry again and the
  // selection is accepted.
  select({0, 1});
  EXPECT_EQ(view->project_entry_check_for_errors(nullptr, -1), 0);
  EXPECT_EQ(view->project_entry_check_for_errors(nullptr, -1), 0);
  // The number rises with each check that runs. The refused attempts above used none up, so the
  // first tab is number 1.
  EXPECT_EQ(shown_tabs(), (std::vector<std::string>{"Check for Errors 1", "Check for Errors 2"}));
  // The whole project goes to the run's own tab.
  shown_tabs().clear();
  EXPECT_EQ(view->project_display_errors(), 0);
  ASSERT_EQ(shown_tabs().size(), 1u);
  EXPECT_EQ(shown_tabs().front().rfind("Project Validation ", 0), 0u) << shown_tabs().front();
  // The display function is set for the process and not for this view, so it is taken out again
  // before other tests run.
  project::set_validation_tab_display(nullptr);
}

}  // namespace project_view_commands_test

namespace project_view_commands_test {

// Sends the same dragged items through enter, over and drop, which must agree in their answer.
// After a refused drop the project must still be empty.
TEST_F(ProjectViewCommands, DropsTakeFilesFromOneFolder) {
  std::snprintf(project->base_path, sizeof project->base_path, "%s", "/work/site/");
  project::set_validation_tab_display(capture_validation_tab);  // the files are not there: logged
  const struct {
    std::vector<std::string> items;
    bool folder_item;  // the last item is a folder
    int accepted;
  } cases[] = {
      {{"/drop/a.htm", "/drop/b.gif"}, false, 1},
      {{"/drop/a.htm"}, false, 1},
      {{"/drop/a.htm", "/other/b.gif"}, false, 0},  // two folders
      {{"/drop/a.htm", "/drop/pictures"}, true, 0},  // a folder
      {{}, false, 0},
  };
  for (const auto& c : cases) {
    dd_window drag;
    // Only the last item gets the folder mark, and only in the case that asks for it, so a folder
    // behind an ordinary file has to be noticed too.
    for (size_t i = 0; i < c.items.size(); ++i)
      ASSERT_EQ(drag.add_item(c.items[i].c_str(), c.folder_item && i + 1 == c.items.size() ? DD_ITEM_FOLDER : 0), 0);
    view->drag_window = &drag;
    const std::string shown = c.items.empty() ? "(none)" : c.items.back();
    EXPECT_EQ(view->ddw_drag_target_enter(), c.accepted) << shown;
    EXPECT_EQ(view->ddw_drag_target_over(), c.accepted) << shown;
    // The files are linked where they lie, named by their folder outside the project's.
    while (project->entry_count() > 0) project->delete_entry(0);
    // The entries are removed before the drop, so the names collected afterwards are those this
    // drop added. The refresh brings the view's rows in line with the emptied project.
    refresh();
    char parameters[] = "CopyMode: nocopy; Silent: true";
    support::app()->c_function_params = parameters;
    EXPECT_EQ(view->ddw_drag_target_drop(), c.accepted) << shown;
    support::app()->c_function_params = nullptr;
    std::string added;
    // Joins the names with a bar, so one comparison covers their number, order and text: two
    // accepted files give /drop/a.htm|/drop/b.gif.
    for (int i = 0; i < project->entry_count(); ++i) added += std::string(i ? "|" : "") + project->entry(i)->name;
    if (c.accepted)
      EXPECT_EQ(added, c.items.size() == 2 ? "/drop/a.htm|/drop/b.gif" : "/drop/a.htm");
    else
      EXPECT_EQ(added, "") << shown;
    // The dragged items are a local object, so the view must let go of them before the pass ends.
    view->drag_window = nullptr;
  }
  // No folder to add to: an untitled project without a base path.
  project->base_path[0] = 0;
  project->set_project_filename("");
  dd_window drag;
  ASSERT_EQ(drag.add_item("/drop/a.htm", 0), 0);
  view->drag_window = &drag;
  // The same single file was accepted above, so the refusal comes from the project having no
  // folder.
  EXPECT_EQ(view->ddw_drag_target_enter(), 0);
  view->drag_window = nullptr;
  project::set_validation_tab_display(nullptr);
}

}  // namespace project_view_commands_test

namespace project_view_commands_test {

// The menus' items as ids (0 for a separator).
std::vector<unsigned> pv_menu_ids(const char* name) {
  // Stays empty when the menu can't be loaded, which then fails the caller's comparison instead of
  // crashing.
  std::vector<unsigned> ids;
  win::HMENU menu = win::LoadMenuA(project::instance(), name);
  if (menu == nullptr) return ids;
  // The loaded menu is only the outer bar; the popup with the items is its first submenu.
  win::HMENU items = win::GetSubMenu(menu, 0);
  for (int i = 0; items != nullptr && i < win::GetMenuItemCount(items); ++i) ids.push_back(win::GetMenuItemID(items, i));
  // Destroying the outer menu takes its submenu along, so this must wait until the ids have been
  // read.
  win::DestroyMenu(menu);
  return ids;
}

TEST_F(ProjectViewCommands, PopupMenus) {
  EXPECT_EQ(pv_menu_ids("FindEntryPopup"), (std::vector<unsigned>{11018, 11020, 11021}));
  EXPECT_EQ(pv_menu_ids("ProjectPublishPopup"), (std::vector<unsigned>{13282, 13283, 13284, 13285, 0, 13286}));
  EXPECT_EQ(pv_menu_ids("Select01Popup"), (std::vector<unsigned>{11092, 11101}));
  // Without menu support: an internal error naming the operation.
  void* menus = support::app()->menu;
  // The test's way to make the popups fail before a menu opens, since an open menu would wait for
  // a choice. The pointer is put back at the end.
  support::app()->menu = nullptr;
  win::POINT at{10, 10};
  const struct {
    int (project_view::*popup)(win::POINT*);
    const char* operation;
  } popups[] = {
      {&project_view::edit_find_popup, "project_view::edit_find_popup"},
      {&project_view::project_publish_popup, "project_view::project_publish_popup"},
      {&project_view::edit_select_popup, "project_view::edit_select_popup"},
      {&project_view::file_launch_popup, "proof::launch_popup"},
  };
  // The message must name the operation, which need not be the member called: file_launch_popup
  // reports proof::launch_popup.
  for (const auto& p : popups) {
    box_texts().clear();
    EXPECT_EQ((view->*p.popup)(&at), ERROR_CONDITION) << p.operation;
    ASSERT_EQ(box_texts().size(), 1u) << p.operation;
    EXPECT_NE(box_texts().front().find(p.operation), std::string::npos) << box_texts().front();
  }
  support::app()->menu = menus;
}

}  // namespace project_view_commands_test

namespace project_view_commands_test {

// Saves two entries, puts a different project in their place and opens the saved file by name,
// then tries a file that does not exist.
TEST_F(ProjectViewCommands, OpenByNameReplacesTheProject) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "pv_commands_open";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "Saved.kvf").string();
  add("a.htm");
  add("b.htm");
  // The commands take a char pointer they could write through, so they get a string's own buffer
  // and path stays untouched for the comparison.
  std::string name = path;
  ASSERT_EQ(view->file_save_as(-1, name.data()), 0);
  // Another project in its place, then the saved one opened by name.
  ASSERT_EQ(project->initialize(), 0);
  add("other.htm");
  // Cleared so that opening the other file does not meet unsaved changes.
  project::clear_change_count(project);
  EXPECT_EQ(view->project_open(name.data()), 0);
  // Fetched anew instead of going through the fixture's pointer, as opening may have put another
  // object in its place. The view is looked up again from the tab's window below for the same
  // reason.
  pdb_class* opened = project::database();
  ASSERT_EQ(opened->entry_count(), 2);
  EXPECT_STREQ(opened->entry(0)->name, "a.htm");
  EXPECT_EQ(std::string(opened->mapped_data::get_filename()), path);
  // A file that is not there: the open's error, and no project file named.
  std::string missing = (folder / "Missing.kvf").string();
  view = project_view::from_window(project::get_tab_handle());
  ASSERT_NE(view, nullptr);
  // Only the sign is checked: a negative result is the failure, whichever code the open reports.
  EXPECT_LT(view->project_open(missing.data()), 0);
  std::filesystem::remove_all(folder);
}

}  // namespace project_view_commands_test
