// A project view in the project tab of a real frame's management view,
// offscreen, over a fresh project: entries added straight to the database,
// the grid's row texts, points in its rows and the rows selected.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/tests/mdi_jig.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace project_view_jig {

constexpr int GRID = project_view::GRID_ID;

// Owns what a view test needs and leaves the application's record as a later test expects it.
// Derived fixtures that override SetUp or TearDown have to call these, as `tab`, `view` and
// `project` are set only here.
class project_view_fixture : public mdi_jig::real_frame_fixture {
 protected:
  pdb_class* project = nullptr;
  HWND tab = nullptr;
  project_view* view = nullptr;
  dll_control_s* saved_record = nullptr;
  edit_manager documents;  // the application's open documents

  // The order matters: the edit manager and the application records are in place before
  // project_new, which creates the tab. The view is then fetched from the tab's window.
  void SetUp() override {
    real_frame_fixture::SetUp();
    ASSERT_EQ(documents.init(), 0);
    support::app()->edit_manager = &documents;
    dialog_module::set_app_data(support::app());
    saved_record = project::app();
    project::keep_app_record(support::app());
    html_tools::keep_app_record(support::app());  // the management view's record
    // Cleared so that no window left by an earlier frame is taken for this test's management view.
    support::app()->hwMgmtView = nullptr;
    ASSERT_EQ(project_view::register_class(), 0);
    project = project::database();
    ASSERT_EQ(project->initialize(), 0);
    ASSERT_EQ(project::project_new(), 0) << (test_boxes::box_texts().empty() ? std::string() : test_boxes::box_texts().back());
    tab = project::get_tab_handle();
    ASSERT_NE(tab, nullptr);
    view = project_view::from_window(tab);
    ASSERT_NE(view, nullptr);
  }
  // The close hook goes first, since one that answers non-zero would keep the project. The pump
  // then lets the pending messages of the closing run while the records and the edit manager are
  // still set.
  void TearDown() override {
    project::hook_set_file_close(nullptr);
    project::project_close(1, 0);
    pump();
    // The default record is put back by passing null, not by passing its own address.
    project::keep_app_record(saved_record == project::default_record() ? nullptr : saved_record);
    support::app()->edit_manager = nullptr;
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
  // A non-zero reset also drops the selection and moves the caret to the first row; with 0 both
  // are kept over the rebuild.
  void refresh(int reset = 0) { win::SendMessageA(tab, 2472, static_cast<WPARAM>(reset), 0); }
  // The closing row is included, so a project of two plain entries gives three texts, the last one
  // empty.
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
  // A point in a grid row's first cell, dx pixels from its left edge.
  LPARAM row_point(int row, int dx) {
    win::RECT cell{};
    dc_ctrl::get_cell_rect(tab, GRID, row, 0, &cell, 1);
    // Packed like a mouse message's lParam, with y in the high word: a cell from 17 to 34 gives y
    // = 25, halfway down the row.
    return static_cast<LPARAM>((static_cast<uint32_t>((cell.top + cell.bottom) / 2) << 16) |
                               static_cast<uint32_t>(cell.left + dx));
  }
  // Takes grid rows, not entry numbers; the two drift apart once an expanded entry has rows below
  // it. An earlier selection is dropped first.
  void select(std::initializer_list<int> selected) {
    view->select_reset();
    for (int row : selected) dc_ctrl::set_row_multiselect_state(tab, GRID, row, 1);
  }
};


}  // namespace project_view_jig
