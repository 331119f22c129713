// Task creation, the task manager and status changes offscreen: the
// refusals of each location, a new task through the editor, a template
// group added and highlighted, completion boxes, and removing rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Collaboration/editors/tests/editor_fixture.h"
#include "FrameWork/Collaboration/store/tests/store_fixture.h"
#include "FrameWork/Dialog/grid/data_control.h"
#include "FrameWork/Dialog/grid/data_control_types.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/sysman.h"

using namespace editor_testing;

namespace {

// Runs the task commands against real windows while a list of steps plays the user. Each test
// hands run, manager or run_window_steps its steps and the call that opens the window; the steps
// copy what the window shows into locals, and the last one closes the window so that the call
// returns and the locals can be checked. The fixture's object is the one under test, while tasks
// are added and read back through separate collaboration objects, so a check sees what reached the
// store and not what object holds in memory.
constexpr char TASK_LIST[] = "Task List";
constexpr int GRID = 201;

// Falls back to the user name when the system gives no display name, so the expected owner also
// holds on accounts without one.
std::string display_name() {
  char name[256] = {}, domain[256] = {}, display[256] = {};
  sysman::get_user_name(name, domain, display);
  return display[0] != 0 ? display : name;
}

// Turns the grid into one string per row, so that a whole row compares with one literal. An empty
// cell shows as two bars in a row, as in "1|M|User|One|completed||UT00001", where the owner is
// blank.
strings rows_of(HWND page) {
  strings rows;
  for (int row = 0, count = dc_ctrl::get_row_count(page, GRID); row < count; ++row) {
    char text[2048] = {};
    dc_ctrl::get_row_text(page, GRID, row, text, 0);
    std::string shown = text;
    for (char& c : shown)
      if (c == '\t') c = '|';
    rows.push_back(shown);
  }
  return rows;
}

// Each row's cell highlights, one digit per column ("2" light yellow).
strings highlights_of(HWND page) {
  strings rows;
  data_control* grid = data_control::from_window(GetDlgItem(page, GRID));
  // A null grid ends the loop before its first pass, so a window without the grid gives an empty
  // list and a failed comparison instead of a crash.
  for (int row = 0, count = dc_ctrl::get_row_count(page, GRID); grid != nullptr && row < count; ++row) {
    std::string cells;
    for (int column = 0; column < 7; ++column) {
      // Starts at -1 so that a cell whose highlight is not filled in adds "-1" to the string,
      // which cannot match an expected run of seven digits.
      int index = -1;
      grid->get_cell_highlight(row, column, &index);
      cells += std::to_string(index);
    }
    rows.push_back(cells);
  }
  return rows;
}

class TaskManager : public UserStoreTest {
 protected:
  // Adds user tasks of the given subject, status and priority.
  void add_user_tasks(const std::vector<strings>& tasks) {
    // Each entry needs all three strings, since indexes 0 to 2 are read without a check. The tests
    // rely on the store numbering the tasks in the order given: UT00001, UT00002 and so on.
    collaboration adder;
    for (const strings& fields : tasks) {
      cm_c_task_s task = collab_testing::make_task({fields[0], fields[1], "", fields[2]});
      // ASSERT_EQ leaves only this helper, so the calling test still goes on after a failed add.
      ASSERT_EQ(adder.data_store_task_add("UT", &task), 0);
    }
  }
  cm_c_task_s stored(const char* id) {
    collaboration reader;
    cm_c_task_s task{};
    // EXPECT_EQ is used because ASSERT_EQ cannot stand in a function that returns a value; after a
    // failed read the caller still gets a record and its own field checks fail too.
    EXPECT_EQ(reader.data_store_task_get(id, &task), 0) << id;
    return task;
  }
  // The steps run while task_list is still inside its dialog, so one of them has to close the
  // window. The caption is the title under which the window is looked for.
  int manager(std::vector<std::function<void()>> steps, const char* caption = TASK_LIST) {
    return run(caption, std::move(steps), [&] { return object.task_list(); });
  }
};

// Each location's refusal: its message (none when the call is silent) and
// its code.
TEST_F(TaskManager, NewTaskRefusalsByLocation) {
  const struct {
    int function;
    const char* project;
    bool entry;
    uint32_t code;
    const char* message;
  } cases[] = {
      {10286, "", false, 0x82100000u, "Request requires project to be available."},
      {10286, "/work/plain.xml", false, 0x82100002u, "A compatible project must be open to use this function."},
      {10284, "", false, 0x82100000u, "Request requires enterprise data to be available."},
      {10285, "", false, 0x82100000u, "Request requires project to be available."},
      {10285, "/work/r.pqp", false, 0x82100000u, "Request requires project entry to be available."},
      {10299, "", false, 0xC6000001u, "collaboration::task_new"},
  };
  for (const auto& c : cases) {
    // The project is set for every row, the empty path included, so no row depends on what the one
    // before it left open.
    scope.open_project(c.project);
    const uint64_t boxes = platform::ui_box_count();
    // The codes have their top bit set and are negative as int; the cast lets them compare with
    // the unsigned hex constants.
    EXPECT_EQ(static_cast<uint32_t>(object.task_new(c.function)), c.code) << c.function;
    // The count proves that exactly one box came up for this call, which the text of the last box
    // alone could not show.
    EXPECT_EQ(platform::ui_box_count(), boxes + 1) << c.function;
    EXPECT_NE(platform::ui_last_box_text().find(c.message), std::string::npos)
        << c.function << ": " << platform::ui_last_box_text();
  }
  char silent[] = "Silent: Yes";
  // The application record keeps only a pointer to this local array, so it must be set back to
  // nullptr before the test returns. The checks in between are EXPECT and not ASSERT, so that the
  // reset is always reached.
  support::app()->c_function_params = silent;
  const uint64_t boxes = platform::ui_box_count();
  // The codes are the same as for the calls that show a box: silence changes what the user sees,
  // not what the caller gets.
  EXPECT_EQ(static_cast<uint32_t>(object.task_new(10284)), 0x82100000u);
  EXPECT_EQ(static_cast<uint32_t>(object.task_new(10299)), 0xC6000001u);
  EXPECT_EQ(platform::ui_box_count(), boxes) << "a silent call shows nothing";
  support::app()->c_function_params = nullptr;
}

// A user task goes through the editor with the user as owner and the
// creation time in UTC, and is stored; a project-entry task is edited but
// kept nowhere.
TEST_F(TaskManager, NewTasksThroughTheEditor) {
  std::string owner_shown;
  EXPECT_EQ(run("New User Task",
                {[&] {
                  // The editor is a property sheet and its controls belong to the page, not to the
                  // sheet window, so the handle of page 0 is fetched before any control is read or
                  // set.
                  HWND page = reinterpret_cast<HWND>(SendMessageA(window("New User Task"), PSM_INDEXTOHWND, 0, 0));
                  // Read before anything is typed, so this is the owner the command filled in by
                  // itself.
                  owner_shown = text_of(page, 206);
                  set_text(page, 201, "Write the summary");
                  press_sheet("New User Task", PSBTN_OK);
                }},
                [&] { return object.task_new(10287); }),
            0);
  EXPECT_EQ(owner_shown, display_name());
  EXPECT_STREQ(object.last_task_id, "UT00001");
  const cm_c_task_s task = stored("UT00001");
  EXPECT_EQ(field(task, CM_TASK_SUBJECT), "Write the summary");
  EXPECT_EQ(field(task, CM_TASK_OWNER), display_name());
  const std::string created = field(task, CM_TASK_DATE_CREATED);
  // A time such as 2026-01-01T00:00:00 has 19 characters and the Z makes 20. ASSERT stops the test
  // here, so back() below never meets an empty string.
  ASSERT_EQ(created.size(), 20u) << created;
  EXPECT_EQ(created.back(), 'Z');

  scope.open_project("/work/r.pqp");
  // An open project is not enough for this location: without an entry the call is refused, as the
  // refusal table shows for the same project file.
  collab_app::set_project_entry_source([] { return "Main.htm"; });
  EXPECT_EQ(run("New Task for Project Entry",
                {[&] {
                  HWND page = reinterpret_cast<HWND>(
                      SendMessageA(window("New Task for Project Entry"), PSM_INDEXTOHWND, 0, 0));
                  set_text(page, 201, "Entry task");
                  press_sheet("New Task for Project Entry", PSBTN_OK);
                }},
                [&] { return object.task_new(10285); }),
            0);
  collab_app::set_project_entry_source(nullptr);
  // The identifier stays the bare prefix with no number, the sign that no store gave the task a
  // place.
  EXPECT_STREQ(object.last_task_id, "FT");
  // Locations count from 1 and the stores array from 0, hence the subtraction.
  EXPECT_EQ(object.data_store_task_get_task_count(&object.stores[CM_LOCATION_PROJECT_ENTRY - 1]), 0);
}

// Choosing a group adds its items up to the next group, owned by the user,
// and shows them highlighted; an empty group adds nothing.
TEST_F(TaskManager, ATemplateGroupIsAddedAndShownHighlighted) {
  char path[4096] = {};
  collaboration::get_ctd_file(1, CM_TYPE_TASK, path);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const std::string line = "UT99000@2026-01-01T00:00:00: \"v1.0\",\"";
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before task_new reads it. Binary mode keeps each \r\n as written.
  std::ofstream(path, std::ios::binary) << "[Control]\r\nPrefix: UT\r\n[Group: Close]\r\n" << line
                                        << "Sign\",\"\",\"\",\"Low\"\r\n" << line << "File\",\"\",\"\",\"\"\r\n"
                                        << "[Group: Empty]\r\n[Group: Other]\r\n" << line << "Not this\"\r\n";
  strings rows, highlights;
  const char* caption = "Task List (Added Group Highlighted)";
  bool fired = false;
  EXPECT_EQ(run_window_steps({{"New Task",
                               [] {
                                 // Entry 1 is the group Close. CB_SETCURSEL sends no
                                 // CBN_SELCHANGE, so the choice first counts when IDOK is pressed.
                                 SendDlgItemMessageA(window("New Task"), 205, CB_SETCURSEL, 1, 0);
                                 press(window("New Task"), IDOK);
                               }},
                              {caption,
                               [&] {
                                 rows = rows_of(window(caption));
                                 highlights = highlights_of(window(caption));
                                 press(window(caption), IDOK);
                               }}},
                             [&] { return object.task_new(0); }, &fired),
            0);
  EXPECT_FALSE(fired);
  ASSERT_EQ(rows.size(), 2u);
  // The items carry UT99000 in the template, yet the tasks get fresh numbers from the user's
  // store. The second cell is the first letter of the priority, L for Low; the item without one
  // shows byte 0x97, a dash in the Windows code page.
  EXPECT_EQ(rows[0], "0|L|User|Sign||" + display_name() + "|UT00001");
  EXPECT_EQ(rows[1], "0|\x97|User|File||" + display_name() + "|UT00002");
  EXPECT_EQ(highlights, (strings{"2222222", "2222222"}));

  // The empty group adds nothing and still shows the manager.
  rows.clear();
  EXPECT_EQ(run_window_steps({{"New Task",
                               [] {
                                 // The list holds items as well as groups: Close is entry 1, its
                                 // two items take 2 and 3, and Empty comes at 4.
                                 SendDlgItemMessageA(window("New Task"), 205, CB_SETCURSEL, 4, 0);
                                 press(window("New Task"), IDOK);
                               }},
                              {caption,
                               [&] {
                                 rows = rows_of(window(caption));
                                 highlights = highlights_of(window(caption));
                                 press(window(caption), IDOK);
                               }}},
                             [&] { return object.task_new(0); }, &fired),
            0);
  EXPECT_FALSE(fired);
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_EQ(highlights, (strings{"0000000", "0000000"})) << "the tasks added before are not highlighted";
  std::filesystem::remove(path);
}

TEST_F(TaskManager, RowsShowCompletionPriorityAndLocation) {
  // Both "completed" and "Complete" have to tick the box, while "In Progress" must not, and
  // priorities match in whatever case they are written.
  add_user_tasks({{"One", "completed", "medium"}, {"Two", "In Progress", ""}, {"Three", "Complete", "TRIVIAL"}});
  strings rows;
  std::string detail_before, detail_after;
  EXPECT_EQ(manager({[&] {
                       HWND page = window(TASK_LIST);
                       rows = rows_of(page);
                       detail_before = text_of(page, 203);
                       dc_ctrl::set_row_selection(page, GRID, 1);
                       // The notification is sent by hand after the selection is set, so that the
                       // page refreshes its detail text as it would for a user's choice. Row 1 is
                       // the second task, Two.
                       notify(page, GRID, DCN_SELECT_CHANGE);
                       detail_after = text_of(page, 203);
                       press(page, IDOK);
                     }}),
            0);
  const std::string owner = "";
  EXPECT_EQ(rows, (strings{"1|M|User|One|completed||UT00001", "0|\x97|User|Two|In Progress||UT00002",
                           "1|T|User|Three|Complete||UT00003"}));
  EXPECT_EQ(detail_before, "");
  EXPECT_EQ(detail_after, "Status: In Progress");
}

// Ticking a box completes the task with the time and the user; unticking
// makes it incomplete and clears both.
TEST_F(TaskManager, CompletionBoxesChangeTheStatus) {
  add_user_tasks({{"One", "Not Started", "High"}});
  auto toggle = [](const char* value) {
    return [value] {
      HWND page = window(TASK_LIST);
      dc_ctrl::set_position(page, GRID, 0, 0);
      // The cell takes its new value before the click is reported, so the handler finds the grid
      // as a real click would leave it.
      dc_ctrl::set_cell_text(page, GRID, 0, 0, value);
      notify(page, GRID, DCN_CONTROL_CLICK);
    };
  };
  cm_c_task_s done{};
  strings rows;
  // The task is read back while the manager is still open, which shows that a tick is stored at
  // once and does not wait for OK.
  EXPECT_EQ(manager({toggle("1"), [&] { done = stored("UT00001"); }, toggle("0"),
                     [&] {
                       rows = rows_of(window(TASK_LIST));
                       press(window(TASK_LIST), IDOK);
                     }}),
            0);
  EXPECT_EQ(field(done, CM_TASK_STATUS), "Complete");
  EXPECT_EQ(field(done, CM_TASK_COMPLETED_BY), display_name());
  EXPECT_EQ(field(done, CM_TASK_DATE_COMPLETED).back(), 'Z');
  const cm_c_task_s undone = stored("UT00001");
  EXPECT_EQ(field(undone, CM_TASK_STATUS), "Incomplete");
  EXPECT_EQ(field(undone, CM_TASK_DATE_COMPLETED), "");
  EXPECT_EQ(field(undone, CM_TASK_COMPLETED_BY), "");
  EXPECT_EQ(rows, (strings{"0|H|User|One|Incomplete||UT00001"}));
}

// Removing the last row selects the new last; removing the only row leaves
// nothing selected and the buttons that need a row disabled.
TEST_F(TaskManager, RemovingRows) {
  add_user_tasks({{"One", "", ""}, {"Two", "", ""}});
  int selected_after_first = -2, selected_after_second = -2;
  std::vector<bool> buttons;
  auto remove_row = [](int row) {
    return [row] {
      HWND page = window(TASK_LIST);
      dc_ctrl::set_row_selection(page, GRID, row);
      // SendMessageA returns only after the removal is done, so the next step can read the
      // resulting selection.
      SendMessageA(page, WM_COMMAND, 206, 0);
    };
  };
  // Row 1 goes first, so the selection has to move from the removed last row to row 0.
  EXPECT_EQ(manager({remove_row(1), [&] { selected_after_first = dc_ctrl::get_row_selection(window(TASK_LIST), GRID); },
                     remove_row(0),
                     [&] {
                       HWND page = window(TASK_LIST);
                       selected_after_second = dc_ctrl::get_row_selection(page, GRID);
                       for (int id : {205, 206, 207}) buttons.push_back(enabled(page, id));
                       // A command sent straight to the page arrives even though button 205 is
                       // disabled, which reaches the handler's own check for a selected row.
                       SendMessageA(page, WM_COMMAND, 205, 0);
                       press(page, IDOK);
                     }}),
            0);
  EXPECT_EQ(selected_after_first, 0);
  EXPECT_LT(selected_after_second, 0);
  EXPECT_EQ(buttons, (std::vector<bool>{false, false, false}));
  EXPECT_NE(platform::ui_last_box_text().find("Select an item to use this function."), std::string::npos);
  collaboration reader;
  // The count is taken from the store structure itself, so this new object has to open the store
  // first.
  reader.data_store_open(CM_LOCATION_USER, 0);
  EXPECT_EQ(reader.data_store_task_get_task_count(&reader.stores[CM_LOCATION_USER - 1]), 0);
}

TEST_F(TaskManager, StatusChangesOfStoredTasks) {
  add_user_tasks({{"One", "Waiting", ""}});
  EXPECT_EQ(static_cast<uint32_t>(object.task_set_status("", "Done", nullptr, nullptr)), 0x80000001u);
  // The identifier has the user prefix, but only UT00001 exists, so this is the code for a task
  // that is not found, distinct from the one for an empty identifier.
  EXPECT_EQ(static_cast<uint32_t>(object.task_set_status("UT00042", "Done", nullptr, nullptr)), 0x80000002u);
  EXPECT_EQ(object.task_set_status("UT00001", "Deferred", nullptr, nullptr), 0);
  const cm_c_task_s task = stored("UT00001");
  EXPECT_EQ(field(task, CM_TASK_STATUS), "Deferred");
  // Shows that a status change leaves the other fields of the record as they were.
  EXPECT_EQ(field(task, CM_TASK_SUBJECT), "One");
}

}  // namespace
