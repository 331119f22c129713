// The project view in the project tab of a real frame's management view,
// offscreen: the tab's lifetime, the grid's row texts (icon runs, tree
// marks, "(no dependencies)" and placeholder rows, the full column set),
// the inspector's lines, the messages the view answers, the keys, the
// moving of entries and the selection kept over a rebuild.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Frame/views/tests/mdi_jig.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/interface/project_variables.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/win/controls.h"
#include "Platform/win/input.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

constexpr int GRID = project_view::GRID_ID;
using test_boxes::box_texts;

class ProjectView : public mdi_jig::real_frame_fixture {
 protected:
  pdb_class* project = nullptr;
  HWND tab = nullptr;
  project_view* view = nullptr;
  dll_control_s* saved_record = nullptr;

  void SetUp() override {
    real_frame_fixture::SetUp();
    dialog_module::set_app_data(support::app());
    saved_record = project::app();
    project::keep_app_record(support::app());
    html_tools::keep_app_record(support::app());  // the management view's record
    support::app()->hwMgmtView = nullptr;
    ASSERT_EQ(project_view::register_class(), 0);
    project = project::database();
    ASSERT_EQ(project->initialize(), 0);
    ASSERT_EQ(project::project_new(), 0) << (box_texts().empty() ? std::string() : box_texts().back());
    tab = project::get_tab_handle();
    ASSERT_NE(tab, nullptr);
    view = project_view::from_window(tab);
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    project::hook_set_file_close(nullptr);
    project::project_close(1, 0);
    pump();
    project::keep_app_record(saved_record == project::default_record() ? nullptr : saved_record);
    real_frame_fixture::TearDown();
  }
  void add(const char* name, uint32_t type = 0x1901, uint32_t flags = 0, int32_t link = 0) {
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(name);
    entry.file_type = type;
    entry.flags = flags;
    entry.dependency_link = link;
    ASSERT_GE(project->insert_entry(&entry, -1), 0);
  }
  void refresh(int reset = 0) { win::SendMessageA(tab, 2472, static_cast<WPARAM>(reset), 0); }
  std::vector<std::string> row_texts() {
    std::vector<std::string> texts;
    const int count = dc_ctrl::get_row_count(tab, GRID);
    for (int row = 0; row < count; ++row) {
      char text[8192] = "";
      dc_ctrl::get_row_text(tab, GRID, row, text, 0);
      std::string shown = text;
      for (char& c : shown)
        if (c == 0x01) c = '|';
      texts.push_back(shown);
    }
    return texts;
  }
  void select(std::initializer_list<int> selected) {
    view->select_reset();
    for (int row : selected) dc_ctrl::set_row_multiselect_state(tab, GRID, row, 1);
  }
};

TEST_F(ProjectView, TabOpensOnceAndClosesWithTheProject) {
  EXPECT_EQ(support::app()->hwProjectMDI, tab);
  EXPECT_EQ(project::open_project_tab(), 0);
  EXPECT_EQ(project::get_tab_handle(), tab) << "a second open changes nothing";
  EXPECT_EQ(project::get_project_view_object(), static_cast<vic*>(view));
  char title[64] = "";
  win::GetWindowTextA(tab, title, sizeof title);
  EXPECT_STREQ(title, "Untitled Project");
  project->set_project_filename("/projects/alpha/Alpha Job.kvf");
  win::GetWindowTextA(tab, title, sizeof title);
  EXPECT_STREQ(title, "Alpha Job.kvf");
  EXPECT_EQ(project::load_static_settings(), 0);
  ASSERT_NE(project::entry_properties_setup(), nullptr);
  EXPECT_EQ(project::entry_properties_setup()->first_string_id, 2450);
  ASSERT_EQ(project::project_close(1, 0), 0);
  pump();
  EXPECT_EQ(project::get_tab_handle(), nullptr);
  EXPECT_FALSE(win::IsWindow(tab));
  EXPECT_EQ(support::app()->fnProject[0], 0);
}

// Closing the tab clears the project unless the host's close callback keeps it.
int close_calls = 0, close_message = 0, close_keep = 0;
int close_hook(int message, int wparam) {
  ++close_calls;
  close_message = message * 10 + wparam;
  return close_keep;
}

TEST_F(ProjectView, DestructionAsksTheCloseCallback) {
  for (int keep : {1, 0}) {
    SCOPED_TRACE(keep);
    if (project::get_tab_handle() == nullptr) ASSERT_EQ(project::open_project_tab(), 0);
    project->initialize();
    add("a.htm");
    close_calls = 0;
    close_keep = keep;
    project::hook_set_file_close(close_hook);
    ASSERT_EQ(project::close_project_tab(), 0);
    pump();
    EXPECT_EQ(close_calls, 1);
    EXPECT_EQ(close_message, 160);
    EXPECT_EQ(project->entry_count(), keep ? 1 : 0);
    project::hook_set_file_close(nullptr);
  }
}

TEST_F(ProjectView, RowTextsWithTreeMarks) {
  struct row {
    std::vector<const char*> names;
    std::vector<uint32_t> flags;
    std::vector<int32_t> links;
    std::vector<std::string> texts;
  };
  const row rows[] = {
      {{"one.htm"}, {0}, {0}, {"|I17I30|one.htm", ""}},
      {{"one.htm"}, {0x10000}, {-1}, {"|I13I30|one.htm", "|I10I12I2|(no dependencies)", ""}},
      {{"a.htm", "b.htm", "c.htm"},
       {0x10000, 0, 0x10000},
       {-1, 0, -1},
       {"|I14I30|a.htm", "|I10I12I2|(no dependencies)", "|I19I30|b.htm", "|I16I30|c.htm", "|I4I12I2|(no dependencies)",
        ""}},
      {{"pages/p.htm", "x.htm"}, {0, 0}, {0, 0}, {"|I18I30|p.htm", "|I20I30|x.htm", ""}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.texts[0]);
    project->initialize();
    project->view_flags &= ~0x100u;  // names without their folders
    for (size_t i = 0; i < r.names.size(); ++i) add(r.names[i], 0x1901, r.flags[i], r.links[i]);
    refresh();
    EXPECT_EQ(row_texts(), r.texts);
    const pv_xa_entry_s closing = view->rows.back();
    EXPECT_EQ(closing.index, project->entry_count());
    EXPECT_EQ(closing.flags, project_view::ROW_CLOSING);
  }
  // A placeholder has no icons; an unknown type shows slot 1.
  project->initialize();
  add("odd.zz9", 0x7F7F);
  add("{{Placeholder}}", 0x1901, 0x01000000);
  refresh();
  const std::vector<std::string> texts = row_texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], "|I18I1|odd.zz9");
  EXPECT_EQ(texts[1].find('|'), std::string::npos) << texts[1];
  // The file-path view flag shows names as stored.
  project->initialize();
  add("pages/p.htm");
  project->view_flags |= 0x100;
  refresh();
  EXPECT_EQ(row_texts()[0], "|I17I30|pages/p.htm");
}

TEST_F(ProjectView, AllColumnsCellsAndWidths) {
  project->view_flags |= 0x002;
  project->column_widths[0] = -1;
  project->column_widths[9] = 33;
  pdb_entry_s entry{};
  entry.name = const_cast<char*>("a.htm");
  entry.file_type = 0x1901;
  entry.document_type = const_cast<char*>("HTML Document");
  entry.description = const_cast<char*>("Home");
  entry.member_flags = 0x05;
  ASSERT_GE(project->insert_entry(&entry, -1), 0);
  entry.name = const_cast<char*>("b.htm");
  entry.member_flags = 0;
  entry.flags = 0x00200000;
  ASSERT_GE(project->insert_entry(&entry, -1), 0);
  refresh();
  const std::vector<std::string> texts = row_texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0],
            "|I18I30|a.htm\tHTML Document\tHome\tOK\t          (n/a)\t(n/a)\t\t\tWeb, Help\t\t          (n/a)\t(n/a)\t"
            "          (n/a)");
  EXPECT_NE(texts[1].find("\tVirtual\t"), std::string::npos) << texts[1];
  EXPECT_NE(texts[1].find("\t- none -\t"), std::string::npos) << texts[1];
  const int widths[] = {150, 70, 150, 90, 90, 90, 60, 60};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(project->column_widths[i], widths[i]) << i;
  EXPECT_EQ(project->column_widths[9], 0);
  EXPECT_EQ(dc_ctrl::get_column_count(tab, GRID), 13);
}

TEST_F(ProjectView, InspectorLines) {
  refresh();
  std::vector<std::string> lines = view->inspector_lines();
  EXPECT_EQ(lines, (std::vector<std::string>{"Project Information", "File:", "Properties:", "(no properties set)"}));
  project->set_project_filename("/projects/alpha/alpha.kvf");
  project::set_environment_variable("Project-Name", "Alpha", 0);
  project::set_environment_variable("Project-Matter", "J-7", 0);
  refresh();
  lines = view->inspector_lines();
  EXPECT_EQ(lines, (std::vector<std::string>{"Project Information", "File:", "Path\t/projects/alpha/", "File\talpha.kvf",
                                             "Properties:", "Name\tAlpha", "Matter/Job\tJ-7"}));
}

TEST_F(ProjectView, MessageTable) {
  add("index.htm", 0x1901);
  add("pages/about.htm", 0x1901);
  add("three.htm", 0x1901);
  project->entry(2)->document_type = const_cast<char*>("Third Type");
  project->set_project_filename("/projects/alpha/alpha.kvf");
  std::snprintf(project->base_path, sizeof project->base_path, "%s", "/projects/alpha/");
  refresh();
  EXPECT_EQ(win::SendMessageA(tab, 2310, 0, 0), static_cast<LRESULT>(static_cast<int>(0x86000000u)));
  EXPECT_EQ(win::SendMessageA(tab, 2320, 0, 0), reinterpret_cast<LRESULT>(static_cast<vic*>(view)));
  EXPECT_EQ(win::SendMessageA(tab, 2328, 0, 0), 0x20002080);
  EXPECT_EQ(win::SendMessageA(tab, 2472, 0, 0), 1);
  EXPECT_EQ(win::SendMessageA(tab, 2524, 0, 0), 0x20000000);
  // 2512: by relative name, then absolute; not found.
  EXPECT_EQ(win::SendMessageA(tab, 2512, 0, reinterpret_cast<LPARAM>("pages/about.htm")), 0x20000001);
  EXPECT_EQ(win::SendMessageA(tab, 2512, 0, reinterpret_cast<LPARAM>("/projects/alpha/three.htm")), 0x20000002);
  EXPECT_EQ(win::SendMessageA(tab, 2512, 0, reinterpret_cast<LPARAM>("none.htm")),
            static_cast<LRESULT>(ERROR_EOD));
  // 2514: named items.
  struct item {
    const char* name;
    LRESULT result;
    const char* value;
  };
  for (const item& i : {item{"EntryType[2]", 0, "Third Type"}, item{"EntryType", ERROR_SOFT, ""},
                        item{"EntryType[3]", ERROR_SOFT, ""}, item{"ProjectFileName", 0, "alpha.kvf"},
                        item{"ProjectFilePath", 0, "/projects/alpha/"}, item{"ProjectName[7]", 0, ""},
                        item{"EntryNumber[0]", 0, ""}, item{"Unknown", ERROR_SOFT, ""}}) {
    char out[4096] = "junk";
    EXPECT_EQ(win::SendMessageA(tab, 2514, reinterpret_cast<WPARAM>(i.name), reinterpret_cast<LPARAM>(out)),
              static_cast<LRESULT>(static_cast<int>(i.result)))
        << i.name;
    EXPECT_STREQ(out, i.value) << i.name;
  }
  // 2516: the selected names, cut at the buffer.
  select({0, 1, 2});
  char list[64] = "";
  EXPECT_EQ(win::SendMessageA(tab, 2516, sizeof list, reinterpret_cast<LPARAM>(list)), 0);
  EXPECT_STREQ(list, "index.htm|pages/about.htm|three.htm");
  char small[20] = "";
  EXPECT_EQ(win::SendMessageA(tab, 2516, sizeof small, reinterpret_cast<LPARAM>(small)),
            static_cast<LRESULT>(ERROR_OVERFLOW));
  EXPECT_STREQ(small, "index.htm");
  // 2406: the change count until the project is marked as closing.
  project->change_counter = 3;
  EXPECT_EQ(win::SendMessageA(tab, 2406, 0, 0), 3);
  EXPECT_EQ(win::SendMessageA(tab, 2406, 1, 0), 0);
  EXPECT_EQ(win::SendMessageA(tab, 2406, 0, 0), 0);
  project::hook_set_file_close(close_hook);
  close_keep = 9;
  EXPECT_EQ(win::SendMessageA(tab, 2406, 0, 0), 9);
  EXPECT_EQ(close_message, 24060);
  project::hook_set_file_close(nullptr);
  project->state &= ~static_cast<uint64_t>(0x100);
}

TEST_F(ProjectView, MoveEntriesTable) {
  struct row {
    std::vector<int> selected;  // grid rows
    int up;
    int result;
    const char* order;  // entry names after
    size_t boxes;
  };
  const row rows[] = {
      {{1, 2}, 1, 0, "b c a d", 0},
      {{1, 2}, 0, 0, "a d b c", 0},
      {{0}, 1, ERROR_CANCEL, "a b c d", 0},
      {{3}, 0, ERROR_CANCEL, "a b c d", 0},
      {{2, 3, 4}, 0, ERROR_CANCEL, "a b c d", 0},  // the closing row dropped: c, d at the end
      {{2, 3, 4}, 1, 0, "a c d b", 0},
      {{0, 2}, 1, ERROR_CANCEL, "a b c d", 1},     // a gap
      {{}, 1, ERROR_CANCEL, "a b c d", 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.order) + (r.up ? " up" : " down"));
    project->initialize();
    for (const char* name : {"a", "b", "c", "d"}) add(name);
    project::clear_change_count(project);
    refresh();
    box_texts().clear();
    view->select_reset();
    for (int selected : r.selected) dc_ctrl::set_row_multiselect_state(tab, GRID, selected, 1);
    EXPECT_EQ(view->move_entries(r.up), r.result);
    std::string order;
    for (int i = 0; i < project->entry_count(); ++i) order += std::string(order.empty() ? "" : " ") + project->entry(i)->name;
    EXPECT_EQ(order, r.order);
    EXPECT_EQ(box_texts().size(), r.boxes);
    EXPECT_EQ(project::change_count(project), r.result == 0 ? 1 : 0);
  }
  // A "(no dependencies)" row in the block.
  project->initialize();
  add("a", 0x1901, 0x10000, -1);
  add("b");
  refresh();
  box_texts().clear();
  select({0, 1});
  EXPECT_EQ(view->move_entries(0), ERROR_CANCEL);
  EXPECT_EQ(box_texts().size(), 1u);
}

TEST_F(ProjectView, KeysAndTheSelectionOverARebuild) {
  for (const char* name : {"a", "b", "c"}) add(name);
  refresh();
  // Space with nothing selected selects the caret row, not the closing row.
  view->set_caret_position(1);
  EXPECT_EQ(view->wm_key_char(32), 0);
  EXPECT_EQ(view->update_select_array(), 1);
  EXPECT_EQ(view->selection[0].index, 1);
  // A rebuild keeps it.
  refresh();
  EXPECT_EQ(view->update_select_array(), 1);
  // Space with a selection clears it.
  view->wm_key_char(32);
  EXPECT_EQ(view->update_select_array(), 0);
  view->set_caret_position(3);
  view->wm_key_char(32);
  EXPECT_EQ(view->update_select_array(), 0) << "the closing row";
  // Alt+Up on the first entry changes nothing.
  select({0});
  EXPECT_EQ(view->wm_sys_key_char(0x26), ERROR_CANCEL);
  EXPECT_EQ(view->wm_sys_key_char(0x41), ERROR_SOFT);
  // The caret after a rebuild: at most the entry count.
  view->set_caret_position(3);
  project->delete_entry(2);
  refresh();
  EXPECT_EQ(view->caret_row(), 2);
  // select_file by path passes over "(no dependencies)" rows.
  project->initialize();
  std::snprintf(project->base_path, sizeof project->base_path, "%s", "/p/");
  add("a.htm", 0x1901, 0x10000, -1);
  add("b.htm");
  refresh();
  view->select_reset();
  EXPECT_EQ(view->select_file("/p/b.htm", 0), 0);
  EXPECT_EQ(view->caret_row(), 2);
  EXPECT_EQ(view->select_file("/p/none.htm", 0), ERROR_EOD);
}

}  // namespace
