// The project view in the project tab of a real frame's management view,
// offscreen: the tab's lifetime, the grid's row texts (icon runs, tree
// marks, "(no dependencies)" and placeholder rows, the full column set),
// the inspector's lines, the messages the view answers, the keys, the
// moving of entries and the selection kept over a rebuild.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/status_array.h"
#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Frame/views/tests/mdi_jig.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/interface/project_variables.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Project/view/tests/project_view_fixture.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/ui/wfc.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/input.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win/tests/modal_steps.h"

namespace project_view_test {

using project_view_jig::GRID;
using test_boxes::box_texts;

// The files the open-file hook was asked to open.
std::vector<std::string>& opened_files() {
  // A function's static is ready at its first use and can be reached from the plain callback
  // below; tests clear it before they count.
  static std::vector<std::string> files;
  return files;
}
// Copies the name, as the buffer belongs to the caller, and answers 0 without opening anything.
int record_open(char* name, int, uint32_t) {
  opened_files().push_back(name);
  return 0;
}

// A clock moved by hand, so whether two clicks make a double click does not depend on the speed of
// the machine. It takes effect only after wfc::set_click_clock(view_clock).
uint32_t view_clock_now = 1000;
uint32_t view_clock() { return view_clock_now; }

class ProjectView : public project_view_jig::project_view_fixture {
 protected:
  // Moves the clock first, then sends press and release to the grid. The default 1000 ms keeps a
  // click apart from the one before it; 10 ms makes the second a double click. The wParam 1 or 2
  // is the left or right button flag of a mouse message.
  void click(UINT down, UINT up, LPARAM at, uint32_t after_ms = 1000) {
    view_clock_now += after_ms;
    HWND grid = win::GetDlgItem(tab, GRID);
    win::SendMessageA(grid, down, down == win::WM_LBUTTONDOWN ? 1 : 2, at);
    win::SendMessageA(grid, up, 0, at);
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
  // The title follows the file name at once, without a refresh, and shows only the part after the
  // last slash.
  project->set_project_filename("/projects/alpha/Alpha Job.kvf");
  win::GetWindowTextA(tab, title, sizeof title);
  EXPECT_STREQ(title, "Alpha Job.kvf");
  EXPECT_EQ(project::load_static_settings(), 0);
  ASSERT_NE(project::entry_properties_setup(), nullptr);
  // Without a list of edit statuses from the defaults file the set-up names its strings by id;
  // with one the id is 0, as the first-settings test below expects.
  EXPECT_EQ(project::entry_properties_setup()->first_string_id, 2450);
  ASSERT_EQ(project::project_close(1, 0), 0);
  // The closing leaves messages to handle; only after the pump is the window gone and the stored
  // handle null.
  pump();
  EXPECT_EQ(project::get_tab_handle(), nullptr);
  EXPECT_FALSE(win::IsWindow(tab));
  EXPECT_EQ(support::app()->fnProject[0], 0);
}

// Closing the tab clears the project unless the host's close callback keeps it.
int close_calls = 0, close_message = 0, close_keep = 0;
// Packs message and wParam into one number, so a single comparison checks both: WM_CLOSE (16) with
// 0 gives 160, and 2406 with 0 gives 24060. The answer close_keep is set by the test.
int close_hook(int message, int wparam) {
  ++close_calls;
  close_message = message * 10 + wparam;
  return close_keep;
}

TEST_F(ProjectView, DestructionAsksTheCloseCallback) {
  // A kept project leaves its entry behind although the tab is gone, so the next pass has to open
  // a tab again and empty the project before it adds its own entry.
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
    // The hook's 1 keeps the entry and its 0 lets the closing clear the project.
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
  // The first icon of an entry is its tree mark. Collapsed entries show 17 alone, 18 first, 19 in
  // the middle and 20 last; expanded ones show 13 alone, 14 first and 16 last. Flag 0x10000 is the
  // expanded state, and link -1 adds the "(no dependencies)" row below. That row starts with icon
  // 4 instead of 10 under the last of several entries. The empty text at the end is the closing
  // row.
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
    // The closing row is found by its flag; its index is the number of entries, one past the last
    // valid one, so it must not be used to fetch an entry.
    const pv_xa_entry_s closing = view->rows.back();
    EXPECT_EQ(closing.index, project->entry_count());
    EXPECT_EQ(closing.flags, project_view::ROW_CLOSING);
  }
  // A placeholder has no icons; an unknown type shows slot 1.
  project->initialize();
  // The type 0x7F7F has no icon of its own and falls back to slot 1, while the tree mark is chosen
  // as usual.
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
  // Widths the view has to replace: the refresh turns -1 into the name column's 150 and the 33 of
  // column 9 into 0.
  project->column_widths[0] = -1;
  project->column_widths[9] = 33;
  pdb_entry_s entry{};
  entry.name = const_cast<char*>("a.htm");
  entry.file_type = 0x1901;
  entry.document_type = const_cast<char*>("HTML Document");
  entry.description = const_cast<char*>("Home");
  entry.member_flags = 0x05;
  ASSERT_GE(project->insert_entry(&entry, -1), 0);
  // The same record is filled again for the second entry. Row 0 is still expected to show "a.htm"
  // and "Web, Help", so inserting takes a copy.
  entry.name = const_cast<char*>("b.htm");
  entry.member_flags = 0;
  entry.flags = 0x00200000;
  ASSERT_GE(project->insert_entry(&entry, -1), 0);
  refresh();
  const std::vector<std::string> texts = row_texts();
  ASSERT_EQ(texts.size(), 3u);
  // Thirteen cells parted by tabs. Times and sizes that were never read show "(n/a)", the times
  // padded with blanks in front. The member flags 0x05 are spelled out as "Web, Help", and 0 gives
  // "- none -" in the second row.
  EXPECT_EQ(texts[0],
            "|I18I30|a.htm\tHTML Document\tHome\tOK\t          (n/a)\t(n/a)\t\t\tWeb, Help\t\t          (n/a)\t(n/a)\t"
            "          (n/a)");
  EXPECT_NE(texts[1].find("\tVirtual\t"), std::string::npos) << texts[1];
  EXPECT_NE(texts[1].find("\t- none -\t"), std::string::npos) << texts[1];
  const int widths[] = {150, 70, 150, 90, 90, 90, 60, 60};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(project->column_widths[i], widths[i]) << i;
  EXPECT_EQ(project->column_widths[9], 0);
  EXPECT_EQ(dc_ctrl::get_column_count(tab, GRID), 13);
  const char* const headings[] = {"Name",       "Type",       "Description", "File Status", "Modified Time",
                                  "File Size",  "Comment",    "Edit Status", "Membership",  "Switches",
                                  "Upload Time", "Upload Size", "Server Time"};
  data_sheet* sheet = view->data_sheet_pointer;
  ASSERT_NE(sheet, nullptr);
  for (int i = 0; i < 13; ++i) {
    ds_column_s column{};
    sheet->get_column_record(i, &column);
    EXPECT_STREQ(column.name, headings[i]) << i;
    // Only the bits in 0xC02 are compared. The two size columns, 5 and 11, carry 0x800 in addition
    // to the 0x402 that all the columns have.
    EXPECT_EQ(column.flags & 0xC02u, (i == 5 || i == 11) ? 0xC02u : 0x402u) << i;
  }
  // Cleared, the grid holds the name column only; set again, the headings come back.
  project->view_flags &= ~0x002u;
  refresh();
  EXPECT_EQ(dc_ctrl::get_column_count(tab, GRID), 1);
  EXPECT_EQ(row_texts()[0], "|I18I30|a.htm");
  project->view_flags |= 0x002;
  refresh();
  EXPECT_EQ(dc_ctrl::get_column_count(tab, GRID), 13);
  ds_column_s last{};
  // The record is read from the same sheet after the columns were dropped and made again, so the
  // heading must have been written anew.
  sheet->get_column_record(12, &last);
  EXPECT_STREQ(last.name, "Server Time");
}

TEST_F(ProjectView, InspectorLines) {
  refresh();
  std::vector<std::string> lines = view->inspector_lines();
  // An untitled project shows the file heading with no line below it, and a line of its own says
  // that no properties are set.
  EXPECT_EQ(lines, (std::vector<std::string>{"Project Information", "File:", "Properties:", "(no properties set)"}));
  project->set_project_filename("/projects/alpha/alpha.kvf");
  // Only the part after "Project-" is shown, and "Matter" is relabelled: "Project-Matter" becomes
  // "Matter/Job", with a tab before the value.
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
  // Names are matched against the base path, which is set here directly:
  // "/projects/alpha/three.htm" loses its first 16 characters and matches the entry "three.htm".
  std::snprintf(project->base_path, sizeof project->base_path, "%s", "/projects/alpha/");
  refresh();
  // The answer is a 32-bit code with its top bit set, so it arrives sign-extended in the wider
  // LRESULT; the inner cast to int makes the expected value do the same.
  EXPECT_EQ(win::SendMessageA(tab, 2310, 0, 0), static_cast<LRESULT>(static_cast<int>(0x86000000u)));
  EXPECT_EQ(win::SendMessageA(tab, 2320, 0, 0), reinterpret_cast<LRESULT>(static_cast<vic*>(view)));
  EXPECT_EQ(win::SendMessageA(tab, 2328, 0, 0), 0x20002080);
  EXPECT_EQ(win::SendMessageA(tab, 2472, 0, 0), 1);
  EXPECT_EQ(win::SendMessageA(tab, 2524, 0, 0), 0x20000000);
  // 2512: by relative name, then absolute; not found.
  EXPECT_EQ(win::SendMessageA(tab, 2512, 0, reinterpret_cast<LPARAM>("pages/about.htm")), 0x20000001);
  // A hit carries the entry's number in the low bits over 0x20000000, so the third entry gives
  // 0x20000002. The mark keeps entry 0 from looking like a plain 0.
  EXPECT_EQ(win::SendMessageA(tab, 2512, 0, reinterpret_cast<LPARAM>("/projects/alpha/three.htm")), 0x20000002);
  EXPECT_EQ(win::SendMessageA(tab, 2512, 0, reinterpret_cast<LPARAM>("none.htm")),
            static_cast<LRESULT>(ERROR_EOD));
  // 2514: named items.
  struct item {
    const char* name;
    LRESULT result;
    const char* value;
  };
  // An index in brackets picks the entry. "EntryType" needs one, and with three entries [3] is
  // already past the end. A known item without a value answers 0 with an empty text, and refused
  // names leave the buffer empty too, not holding "junk".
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
  // A name past the 4096 bytes it is read into is cut, and no longer names an item.
  const std::string long_name = "ProjectName" + std::string(5000, 'x');
  char long_out[4096] = "junk";
  EXPECT_EQ(view->get_named_item(long_name.c_str(), long_out), ERROR_SOFT);
  EXPECT_STREQ(long_out, "");
  // Thirty nines do not fit an int; the index has to be refused and must not wrap round to a valid
  // entry.
  EXPECT_EQ(view->get_named_item((std::string("EntryType[") + std::string(30, '9') + "]").c_str(), long_out), ERROR_SOFT);
  // 2516: the selected names, cut at the buffer.
  select({0, 1, 2});
  char list[64] = "";
  EXPECT_EQ(win::SendMessageA(tab, 2516, sizeof list, reinterpret_cast<LPARAM>(list)), 0);
  EXPECT_STREQ(list, "index.htm|pages/about.htm|three.htm");
  // Names are kept whole: "index.htm" takes 9 characters, and the separator with the 15 of
  // "pages/about.htm" would make 25, more than the 20 bytes hold. The buffer keeps the first name
  // and the answer is ERROR_OVERFLOW.
  char small[20] = "";
  EXPECT_EQ(win::SendMessageA(tab, 2516, sizeof small, reinterpret_cast<LPARAM>(small)),
            static_cast<LRESULT>(ERROR_OVERFLOW));
  EXPECT_STREQ(small, "index.htm");
  // 2406: the change count until the project is marked as closing.
  project->change_counter = 3;
  EXPECT_EQ(win::SendMessageA(tab, 2406, 0, 0), 3);
  // A wParam of 1 marks the project as closing and answers 0. From then on the question is
  // answered with 0 although the counter still stands at 3.
  EXPECT_EQ(win::SendMessageA(tab, 2406, 1, 0), 0);
  EXPECT_EQ(win::SendMessageA(tab, 2406, 0, 0), 0);
  project::hook_set_file_close(close_hook);
  // With a hook in place its answer replaces the view's own, even for a project already marked as
  // closing.
  close_keep = 9;
  EXPECT_EQ(win::SendMessageA(tab, 2406, 0, 0), 9);
  EXPECT_EQ(close_message, 24060);
  project::hook_set_file_close(nullptr);
  // Takes the closing mark off again, so the fixture closes the project from its normal state.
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
  // Rows 1 and 2 moved up put b and c before a: "b c a d". At an edge the move is cancelled
  // without a message, while a gap or an empty selection brings one box. Row 4 is the closing row
  // and is dropped, so {2, 3, 4} moves c and d.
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
    // Adding entries counts as changes too; cleared here, so the count at the end is that of the
    // move alone.
    project::clear_change_count(project);
    refresh();
    box_texts().clear();
    view->select_reset();
    for (int selected : r.selected) dc_ctrl::set_row_multiselect_state(tab, GRID, selected, 1);
    // Names are noted before the move, since the entries' numbers change with it. Row 4 is left
    // out, as it has no entry to ask.
    std::vector<std::string> chosen;
    for (int selected : r.selected)
      if (selected < 4) chosen.push_back(project->entry(selected)->name);
    EXPECT_EQ(view->move_entries(r.up), r.result);
    if (r.result == 0) {
      // The moved entries stay selected.
      std::vector<std::string> still;
      // The array is filled from the grid's rows first and then sorted, so the names come in row
      // order and can be compared with `chosen`.
      view->update_select_array();
      view->sort_select_array();
      for (const pv_xa_entry_s& row : view->selection)
        if (row.flags == project_view::ROW_ENTRY) still.push_back(project->entry(row.index)->name);
      EXPECT_EQ(still, chosen);
    }
    std::string order;
    for (int i = 0; i < project->entry_count(); ++i) order += std::string(order.empty() ? "" : " ") + project->entry(i)->name;
    EXPECT_EQ(order, r.order);
    EXPECT_EQ(box_texts().size(), r.boxes);
    EXPECT_EQ(project::change_count(project), r.result == 0 ? 1 : 0);
  }
  // A "(no dependencies)" row in the block.
  project->initialize();
  // An expanded entry without dependencies makes four rows: a, "(no dependencies)", b and the
  // closing row. Rows 0 and 1 are neighbours, but the second is no entry, so the move is refused
  // with a message.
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
  // Space works on the whole selection: with none it selects the caret row, with one it clears
  // everything. The same key therefore has opposite results below.
  EXPECT_EQ(view->wm_key_char(32), 0);
  EXPECT_EQ(view->update_select_array(), 1);
  EXPECT_EQ(view->selection[0].index, 1);
  // A rebuild keeps it.
  refresh();
  EXPECT_EQ(view->update_select_array(), 1);
  // Space with a selection clears it.
  view->wm_key_char(32);
  EXPECT_EQ(view->update_select_array(), 0);
  // With three entries, row 3 is the closing row, which cannot be selected.
  view->set_caret_position(3);
  view->wm_key_char(32);
  EXPECT_EQ(view->update_select_array(), 0) << "the closing row";
  // Alt+Up on the first entry changes nothing.
  select({0});
  // 0x26 is the Up key: handled, but the first entry has nowhere to go. 0x41 is no key of this
  // function, which ERROR_SOFT tells the caller.
  EXPECT_EQ(view->wm_sys_key_char(0x26), ERROR_CANCEL);
  EXPECT_EQ(view->wm_sys_key_char(0x41), ERROR_SOFT);
  // The caret after a rebuild: at most the entry count.
  view->set_caret_position(3);
  // Two entries remain and the closing row is now row 2, so a caret that stood on row 3 is brought
  // back to it.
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
  // b.htm is entry 1 but stands on grid row 2, because the first entry's "(no dependencies)" row
  // lies between them.
  EXPECT_EQ(view->caret_row(), 2);
  EXPECT_EQ(view->select_file("/p/none.htm", 0), ERROR_EOD);
}

TEST_F(ProjectView, ExchangeStepsNoticesAndSavedFiles) {
  project->set_project_filename("/projects/alpha/alpha.kvf");
  // 2442: the view describes itself in a live exchange.
  edit_data_exchange exchange;
  // A live exchange is filled in and answered with 2616 over the 0x20000000 mark. A null pointer
  // in its place is an internal error, as the call further down shows.
  EXPECT_EQ(win::SendMessageA(tab, 2442, 0, reinterpret_cast<LPARAM>(&exchange)), 2616 | 0x20000000);
  EXPECT_STREQ(exchange.file_name, "/projects/alpha/alpha.kvf");
  EXPECT_EQ(exchange.window, tab);
  EXPECT_EQ(exchange.caller_word_1, static_cast<int32_t>(0x20002080));
  EXPECT_EQ(exchange.caller_word_2, reinterpret_cast<uint64_t>(static_cast<vic*>(view)));
  EXPECT_EQ(exchange.document, static_cast<mapped_data*>(project));
  EXPECT_EQ(exchange.flags & 1u, 1u);
  EXPECT_EQ(exchange.document_state, 0u);
  box_texts().clear();
  EXPECT_EQ(win::SendMessageA(tab, 2442, 0, 0), static_cast<LRESULT>(ERROR_CONDITION));
  // 2738: next and previous go to the entry stepping; other ids are not supported.
  add("a");
  add("b");
  refresh();
  project::hook_set_open_file(record_open);
  opened_files().clear();
  // The first id steps on from the first entry to b and the second steps back to a. The hook is
  // handed full paths, made from the project's folder and the entry's name.
  for (int id : {11308, 11311}) EXPECT_EQ(win::SendMessageA(tab, 2738, 0, id), 0x20000000) << id;
  EXPECT_EQ(opened_files(), (std::vector<std::string>{"/projects/alpha/b", "/projects/alpha/a"}));
  project::hook_set_open_file(nullptr);
  EXPECT_EQ(win::SendMessageA(tab, 2738, 0, 11309), static_cast<LRESULT>(ERROR_FUNCTION_NOT_SUPPORTED));
  // 2582: the notices of an event (this project has none).
  EXPECT_EQ(win::SendMessageA(tab, 2582, 4, 0), 0);
  // 2450 changes nothing; 2404 answers 0.
  EXPECT_EQ(win::SendMessageA(tab, 2450, 0, 0), 0x20000000);
  EXPECT_EQ(win::SendMessageA(tab, 2404, 0, 0), 0);

  // 2350: a saved file's entry data are read again; the project's own file is not an entry.
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("project-view-saved-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(folder);
  { std::ofstream(folder / "page.htm") << "<p>saved</p>"; }
  project->initialize();
  project->set_project_filename((folder / "alpha.kvf").string().c_str());
  std::snprintf(project->base_path, sizeof project->base_path, "%s/", folder.string().c_str());
  // 0x002 shows all the columns, so the size appears in the row, and 0x010 makes a refreshed entry
  // count as a change of the project.
  project->view_flags |= 0x002 | 0x010;
  add("page.htm");
  project::clear_change_count(project);
  refresh();
  EXPECT_NE(row_texts()[0].find("\t(n/a)\t"), std::string::npos) << "never read: no size";
  // The project's own file was saved: it matches no entry, so nothing is read and the count stays
  // 0.
  win::SendMessageA(tab, 2350, 0, reinterpret_cast<LPARAM>((folder / "alpha.kvf").string().c_str()));
  EXPECT_EQ(project::change_count(project), 0);
  win::SendMessageA(tab, 2350, 0, reinterpret_cast<LPARAM>((folder / "page.htm").string().c_str()));
  // The 12 bytes of "<p>saved</p>" written above, read from the disk because the message named
  // this entry's file.
  EXPECT_EQ(project->entry(0)->size, 12);
  EXPECT_NE(row_texts()[0].find("\t12\t"), std::string::npos) << row_texts()[0];
  EXPECT_EQ(project::change_count(project), 1) << "view flag 0x010 marks the refresh as a change";
  fs::remove_all(folder);
}

TEST_F(ProjectView, KeysReachTheCommands) {
  for (const char* name : {"a", "b"}) add(name);
  refresh();
  // What each command leaves: adding to an untitled project asks for a base
  // path, removing drops the selected entry, deleting asks first (answered
  // No here), opening hands the file to the open-file hook.
  enum effect { NONE, ADD, REMOVE, ERASE, OPEN };
  struct key {
    int code;
    bool control;
    int disabled;  // a function id in the project's disabled list, or 0
    effect seen;
  };
  // 45 is Insert, 46 Delete and 13 Enter; 65 has no command. Id 13201 switches off adding only, so
  // Delete still removes with it in the list. Id 13215 switches off both Delete and Ctrl+Delete.
  const key keys[] = {
      {45, false, 0, ADD},        {45, false, 13201, NONE}, {46, false, 0, REMOVE},    {46, true, 0, ERASE},
      {46, false, 13215, NONE},   {46, true, 13215, NONE},  {46, false, 13201, REMOVE}, {13, false, 0, OPEN},
      {65, false, 0, NONE},
  };
  project::hook_set_open_file(record_open);
  for (const key& k : keys) {
    SCOPED_TRACE(std::to_string(k.code) + (k.control ? " ctrl" : "") + " disabled " + std::to_string(k.disabled));
    while (project->entry_count() > 0) project->delete_entry(0);
    for (const char* name : {"a", "b"}) add(name);
    refresh();
    select({0});
    std::memset(project->disabled_functions, 0, sizeof project->disabled_functions);
    // The id under test goes into the second place, so a search that looks only at the first would
    // be noticed.
    project->disabled_functions[0] = 10562;  // another id before it
    project->disabled_functions[1] = k.disabled;
    box_texts().clear();
    opened_files().clear();
    // Deleting asks for confirmation; the No keeps both entries, so ERASE is told from REMOVE by
    // its question and not by the count.
    test_boxes::box_answers() = {mb::IDNO};
    // The view asks for the state of Ctrl while it handles the key, so the state is set around the
    // sent message and taken back before anything else runs.
    win::set_key_state(win::VK_CONTROL, k.control);
    win::SendMessageA(tab, win::WM_KEYDOWN, static_cast<WPARAM>(k.code), 0);
    win::set_key_state(win::VK_CONTROL, false);
    test_boxes::box_answers().clear();
    // Demands exactly one box with this text, so a second, unexpected message also fails the case.
    const auto shown = [&](const char* text) {
      return box_texts().size() == 1 && box_texts().front().find(text) != std::string::npos;
    };
    EXPECT_EQ(shown("A base path for the project must be set"), k.seen == ADD);
    // Only REMOVE drops an entry: 2 becomes 1. Every other effect leaves both in place.
    EXPECT_EQ(project->entry_count(), k.seen == REMOVE ? 1 : 2);
    EXPECT_EQ(shown("Are you sure you want to delete"), k.seen == ERASE);
    EXPECT_EQ(opened_files().size(), k.seen == OPEN ? 1u : 0u);
    if (k.seen == NONE) EXPECT_TRUE(box_texts().empty());
  }
  project::hook_set_open_file(nullptr);
  while (project->entry_count() > 0) project->delete_entry(0);
  for (const char* name : {"a", "b"}) add(name);
  refresh();
  std::memset(project->disabled_functions, 0, sizeof project->disabled_functions);
  // Alt+Down through WM_SYSKEYDOWN: only extended keys move entries.
  select({0});
  win::SendMessageA(tab, win::WM_SYSKEYDOWN, 0x28, 0);
  EXPECT_STREQ(project->entry(0)->name, "a") << "not an extended key";
  select({0});
  // Bit 24 of the lParam marks an extended key, as the arrow block sends it. Without it the same
  // code comes from the numeric pad, and the entry stays where it is.
  EXPECT_EQ(win::SendMessageA(tab, win::WM_SYSKEYDOWN, 0x28, 1 << 24), 0);
  EXPECT_STREQ(project->entry(0)->name, "b");
  EXPECT_EQ(win::SendMessageA(tab, win::WM_SYSKEYDOWN, 0x41, 1 << 24), 0) << "other extended keys are consumed";
  // Alt+Down at the end changes nothing and shows nothing.
  box_texts().clear();
  // The moved entry "a" is still selected and is now the last, so a further Alt+Down has nowhere
  // to go. It is cancelled without a message.
  EXPECT_EQ(view->wm_sys_key_char(0x28), ERROR_CANCEL);
  EXPECT_STREQ(project->entry(1)->name, "a");
  EXPECT_TRUE(box_texts().empty()) << box_texts().front();
}

// A frame that keeps what the view tells it.
std::vector<std::string>& frame_notes() {
  static std::vector<std::string> notes;
  return notes;
}
// Notes three messages as "message:wParam" and adds the lParam as text for 2364 and 2368. For 2338
// it is not read as a string. A pointer to an empty text still adds the colon, hence "2368:0:".
LRESULT spy_frame_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == 2364 || message == 2338 || message == 2368) {
    std::string note = std::to_string(message) + ":" + std::to_string(wparam);
    if (message != 2338 && lparam != 0) note += ":" + std::string(reinterpret_cast<const char*>(lparam));
    frame_notes().push_back(note);
  }
  return win::DefWindowProcA(window, message, wparam, lparam);
}

TEST_F(ProjectView, FramePositionShowsTheEntryWithSeparators) {
  win::WNDCLASSEXA spy{};
  spy.cbSize = sizeof spy;
  spy.lpfnWndProc = spy_frame_procedure;
  spy.lpszClassName = "project_view_test_frame";
  win::RegisterClassExA(&spy);
  HWND frame = win::CreateWindowExA(0, "project_view_test_frame", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // The real frame is put back at the end, before the spy window is destroyed, so the record never
  // names a window that is gone.
  HWND kept = support::app()->hwFrame;
  support::app()->hwFrame = frame;
  // Enough entries for a number with a thousands separator. The caret counts from 0 and the text
  // from 1, so row 1203 is shown as "Entry 1,204".
  for (int i = 0; i < 1300; ++i) add("e.htm");
  refresh();
  view->set_caret_position(1203);
  // Unfocused: no position, only the ribbon and key state.
  view->display_flags &= ~project_view::HAS_FOCUS;
  frame_notes().clear();
  EXPECT_EQ(view->update_frame_status(1), 0);
  EXPECT_EQ(frame_notes(), (std::vector<std::string>{"2338:0", "2368:0:"}));
  // Focused through the grid's notice: "Entry 1,204".
  frame_notes().clear();
  // The grid's notice has its code in the high word and the control's id in the low word. Code 4
  // reports the focus gained, which sets HAS_FOCUS and so brings the position; code 5 reports it
  // lost.
  win::SendMessageA(tab, win::WM_COMMAND, (4u << 16) | GRID, 0);
  EXPECT_EQ(frame_notes(), (std::vector<std::string>{"2364:2:Entry 1,204", "2338:0", "2368:0:"}));
  // Losing the focus clears the position.
  frame_notes().clear();
  win::SendMessageA(tab, win::WM_COMMAND, (5u << 16) | GRID, 0);
  EXPECT_EQ(frame_notes(), (std::vector<std::string>{"2364:3"}));
  EXPECT_EQ(view->display_flags & project_view::HAS_FOCUS, 0u);
  support::app()->hwFrame = kept;
  win::DestroyWindow(frame);
}

TEST_F(ProjectView, GridClicksOpenExpandAndShowTheMenu) {
  // Double clicks are judged by this clock until nullptr puts the normal one back at the end of
  // the test.
  wfc::set_click_clock(view_clock);
  add("a.txt", FT_TEXT);
  add("b.txt", FT_TEXT);
  refresh();
  win::ShowWindow(tab, win::SW_SHOW);
  // The tree mark is the first icon: a click on it expands the entry.
  click(win::WM_LBUTTONDOWN, win::WM_LBUTTONUP, row_point(0, 4));
  // Two entries, the "(no dependencies)" row and the closing row. A text file has no links to
  // scan, so the click sets the link to -1 at once.
  ASSERT_EQ(row_texts().size(), 4u);
  EXPECT_EQ(row_texts()[0], "|I14I29|a.txt");
  EXPECT_EQ(row_texts()[1], "|I10I12I2|(no dependencies)");
  EXPECT_EQ(project->entry(0)->dependency_link, -1);
  // The type icon is no tree mark: nothing changes.
  click(win::WM_LBUTTONDOWN, win::WM_LBUTTONUP, row_point(0, 20));
  EXPECT_EQ(row_texts().size(), 4u);
  // A click on the minus collapses it again.
  click(win::WM_LBUTTONDOWN, win::WM_LBUTTONUP, row_point(0, 4));
  EXPECT_EQ(row_texts().size(), 3u);
  EXPECT_EQ(row_texts()[0], "|I18I29|a.txt");
  // A double click on an entry opens the selection; on the closing row nothing.
  project::hook_set_open_file(record_open);
  opened_files().clear();
  // The entry is collapsed again, so row 1 is b.txt. The second click comes 10 ms after the first
  // and makes the pair a double click; x = 60 lies past both icons.
  click(win::WM_LBUTTONDOWN, win::WM_LBUTTONUP, row_point(1, 60));
  click(win::WM_LBUTTONDOWN, win::WM_LBUTTONUP, row_point(1, 60), 10);
  EXPECT_EQ(opened_files(), std::vector<std::string>{"b.txt"});
  click(win::WM_LBUTTONDOWN, win::WM_LBUTTONUP, row_point(2, 60));
  click(win::WM_LBUTTONDOWN, win::WM_LBUTTONUP, row_point(2, 60), 10);
  EXPECT_EQ(opened_files().size(), 1u);
  project::hook_set_open_file(nullptr);
  // A right click shows the view's menu, which a timer finds and closes.
  static bool menu_seen;
  menu_seen = false;
  // The right click below does not return while the menu is open, so only a timer run by the
  // menu's own message loop can close it. It looks every 20 ms.
  const win::UINT_PTR closer = win::SetTimer(nullptr, 0, 20, [](HWND, UINT, win::UINT_PTR, DWORD) {
    if (win::FindWindowA(win::POPUP_MENU_CLASS, nullptr) != nullptr) {
      menu_seen = true;
      win::EndMenu();
    }
  });
  // A second way out: if the menu is not recognised it is ended after 5 seconds, menu_seen stays
  // false and the test fails instead of hanging.
  const win::UINT_PTR dog = win::SetTimer(nullptr, 0, 5000, [](HWND, UINT, win::UINT_PTR, DWORD) { win::EndMenu(); });
  click(win::WM_RBUTTONDOWN, win::WM_RBUTTONUP, row_point(1, 60));
  win::KillTimer(nullptr, closer);
  win::KillTimer(nullptr, dog);
  EXPECT_TRUE(menu_seen);
  wfc::set_click_clock(nullptr);
}

TEST_F(ProjectView, InspectorClickOnAPropertyLine) {
  // How often the click opened Project Properties (cancelled at once).
  int sheets = 0;
  // Queues a step that counts and cancels the sheet, then runs the click. Each call starts from a
  // reset driver, so a step left over from an earlier click cannot answer.
  const auto clicked = [&](const std::function<int()>& click) {
    modal_steps::reset();
    modal_steps::driver().steps.push_back({"Project Properties", [&](HWND sheet) {
      ++sheets;
      win::PostMessageA(sheet, win::WM_COMMAND, win::IDCANCEL, 0);
    }});
    return modal_steps::run_queued(click, {}, 3000);
  };
  sw_click_s line{};
  // The receiver tells a click record by its size field, so it has to be set; the value 40 further
  // down makes the same record be refused with ERROR_SOFT.
  line.size = sizeof line;
  // The line's function id travels in the first slot: 13253 opens Project Properties, 0 does
  // nothing.
  line.signed_slots[0] = 13253;
  EXPECT_EQ(clicked([&] { return static_cast<int>(win::SendMessageA(tab, 3585, 0, reinterpret_cast<LPARAM>(&line))); }),
            0x20000000);
  EXPECT_EQ(sheets, 1);
  line.signed_slots[0] = 0;  // the header and the file lines carry no function
  win::SendMessageA(tab, 3585, 0, reinterpret_cast<LPARAM>(&line));
  line.size = 40;  // not a click record
  line.signed_slots[0] = 13253;
  EXPECT_EQ(view->control_window_action(0, reinterpret_cast<LPARAM>(&line)), ERROR_SOFT);
  EXPECT_EQ(sheets, 1);
  // A right click shows the inspector's menu through the menu support; without one, an internal error.
  line.size = sizeof line;
  // The record's menu support is taken away for this one call, so the right click ends in a
  // reported internal error and no menu opens; it is put back below.
  void* menus = support::app()->menu;
  support::app()->menu = nullptr;
  box_texts().clear();
  EXPECT_EQ(view->control_window_action(1, reinterpret_cast<LPARAM>(&line)), ERROR_CONDITION);
  EXPECT_EQ(box_texts().size(), 1u);
  EXPECT_EQ(sheets, 1);
  support::app()->menu = menus;
}

TEST_F(ProjectView, ScrollAndSelectionKeptOverARebuild) {
  for (int i = 0; i < 200; ++i) add("e.htm");
  refresh();
  HWND grid = view->grid;
  view->set_caret_position(125);
  // Message 3266 reads the grid's viewport and 3378 sets it, so the test fills the record from the
  // grid and changes only two fields.
  dc_viewport_s scroll{};
  win::SendMessageA(grid, 3266, 0, reinterpret_cast<LPARAM>(&scroll));
  scroll.top_row = 120;
  // The pixel position has to agree with the top row: 120 rows of 17 pixels each are 2040.
  scroll.v_position = 120 * 17;
  win::SendMessageA(grid, 3378, 1, reinterpret_cast<LPARAM>(&scroll));
  select({125, 126});
  refresh();
  dc_viewport_s after{};
  win::SendMessageA(grid, 3266, 0, reinterpret_cast<LPARAM>(&after));
  EXPECT_EQ(after.top_row, 120);
  EXPECT_EQ(after.v_position, scroll.v_position);
  // The caret and the two selected rows survive with the scroll position; the reset further down
  // drops the selection and moves the caret to row 0.
  EXPECT_EQ(view->caret_row(), 125);
  EXPECT_EQ(view->update_select_array(), 2);
  // A refresh with reset: no selection and the caret on the first row.
  refresh(1);
  EXPECT_EQ(view->update_select_array(), 0);
  EXPECT_EQ(view->caret_row(), 0);
}

TEST_F(ProjectView, IconListSlots) {
  HICON* icons = project_view::icon_list();
  for (int slot : {1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}) EXPECT_NE(icons[slot], nullptr) << slot;
  // Numbers between the groups of icons are left null, so an icon number must not be used without
  // a check.
  for (int slot : {0, 5, 9, 22, 24, 37, 39, 50, 55, 69, 76, 87, 105, 111, 113}) EXPECT_EQ(icons[slot], nullptr) << slot;
  struct type_slot {
    uint32_t type;
    int slot;
  };
  for (const type_slot& t : {type_slot{FT_ANSI, 25}, type_slot{FT_HTML, 30}, type_slot{FT_CSV, 40},
                             type_slot{FT_XML_SECTION_16, 51}, type_slot{FT_IXBRL, 54}, type_slot{FT_BITMAP, 60},
                             type_slot{FT_OBJECT, 75}, type_slot{FT_MIME, 86}, type_slot{FT_BATCH, 90},
                             type_slot{FT_EXE, 104}, type_slot{FT_VAXEL_PROJECT, 110}, type_slot{FT_MP3_PLAYLIST, 115},
                             type_slot{0x7F7F, 1}}) {
    // Each type listed maps to a slot in its group, and the unknown 0x7F7F falls back to slot 1.
    // Slots from 25 on must also hold an icon, so the number alone does not pass.
    EXPECT_EQ(project_view::find_icon(t.type), t.slot) << std::hex << t.type;
    if (t.slot >= 25) EXPECT_NE(icons[t.slot], nullptr) << t.slot;
  }
  // The two form types show the XML icon.
  EXPECT_EQ(icons[52], icons[43]);
  EXPECT_EQ(icons[53], icons[43]);
}

// The entry pages' edit-status list is read from the defaults file once, on
// the first load of the process: the test runs in a fresh process of its own.
class ProjectViewFirstSettings : public mdi_jig::real_frame_fixture {};

TEST_F(ProjectViewFirstSettings, EditStatusListFromTheDefaults) {
  // The threadsafe style starts the test program anew for the child, so its static settings are
  // still unread. The list there must be "Draft", "Final" and "Filed", each with its NUL and an
  // empty string at the end: offsets 0, 6, 12 and 18. The child reports by its exit code, 0 when
  // all of it holds.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        namespace fs = std::filesystem;
        const fs::path program = fs::temp_directory_path() / "project-view-first-settings";
        fs::create_directories(program / "Templates");
        std::ofstream(program / "Templates" / "Project Defaults.ini")
            << "[Project Entry Options]\r\nEdit Status=Draft|Final|Filed\r\n";
        std::snprintf(support::app()->app_path, sizeof support::app()->app_path, "%s/", program.string().c_str());
        dialog_module::set_app_data(support::app());
        project::keep_app_record(support::app());
        html_tools::keep_app_record(support::app());
        support::app()->hwMgmtView = nullptr;
        project_view::register_class();
        project::database()->initialize();
        const bool opened = project::project_new() == 0;
        const pv_ep_setup_s* setup = project::entry_properties_setup();
        const char* list = setup != nullptr ? setup->replacement_list : nullptr;
        const bool listed = opened && list != nullptr && setup->first_string_id == 0 &&
                            std::strcmp(list, "Draft") == 0 && std::strcmp(list + 6, "Final") == 0 &&
                            std::strcmp(list + 12, "Filed") == 0 && list[18] == 0;
        fs::remove_all(program);
        std::_Exit(listed ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Keys typed into the grid reach the view once: as keys, not as characters.
TEST_F(ProjectView, KeysTypedIntoTheGrid) {
  for (const char* name : {"a", "b", "c"}) add(name);
  refresh();
  HWND grid = view->grid;
  // Sends the key and then its character, as a real keyboard does, so a view that acted on both
  // would show it.
  const auto type = [&](int key, int character) {
    win::SendMessageA(grid, win::WM_KEYDOWN, static_cast<WPARAM>(key), 0);
    if (character) win::SendMessageA(grid, win::WM_CHAR, static_cast<WPARAM>(character), 0);
  };
  view->select_reset();
  view->set_caret_position(1);
  type(win::VK_SPACE, ' ');
  // Handled twice, Space would select the row and clear it again, and the count would be 0.
  EXPECT_EQ(view->update_select_array(), 1) << "Space selects the caret row once";
  project::hook_set_open_file(record_open);
  opened_files().clear();
  type(win::VK_RETURN, '\r');
  EXPECT_EQ(opened_files(), std::vector<std::string>{"b"});
  project::hook_set_open_file(nullptr);
  type(win::VK_DELETE, 0);
  // Delete removes the selected "b" and leaves two of the three entries.
  EXPECT_EQ(project->entry_count(), 2);
  // Typed characters that share the codes of Insert and Delete do nothing.
  box_texts().clear();
  // '.' has the code 46 of the Delete key and '-' the code 45 of Insert. As characters they must
  // not reach the commands.
  win::SendMessageA(grid, win::WM_CHAR, '.', 0);
  win::SendMessageA(grid, win::WM_CHAR, '-', 0);
  EXPECT_EQ(project->entry_count(), 2);
  EXPECT_TRUE(box_texts().empty()) << "no add was asked";
}

// Expanding an HTML entry scans its file; one that cannot be reached
// answers 0x80000000 and stays expanded with its dependencies unknown.
TEST_F(ProjectView, ExpandingAnHtmlEntryScansItsFile) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "project-view-expand";
  fs::create_directories(folder);
  { std::ofstream(folder / "page.htm") << "<html><body><img src=\"a.gif\"><a href=\"b.htm\">b</a></body></html>"; }
  // The scan looks for the entry's file under the base path, so this has to name the folder just
  // written; gone.htm is left out of it on purpose.
  std::snprintf(project->base_path, sizeof project->base_path, "%s/", folder.string().c_str());
  add("page.htm", FT_HTML);
  add("gone.htm", FT_HTML);
  refresh();
  // The click is built by hand instead of sent: r_x is the grid row, i_tx the number of the icon
  // that was hit, and size marks the record as valid.
  dc_click_pos_s click{};
  click.size = sizeof click;
  click.i_tx = 18;  // the plus of the first of several
  click.r_x = 0;
  EXPECT_EQ(view->dependency_change(&click), 0);
  EXPECT_NE(project->entry(0)->flags & 0x00010000u, 0u);
  EXPECT_EQ(project->entry(0)->dependency_link, 0) << "no rows are made from the scan";
  // The plus 18 has become the minus 14, but no rows follow, since the link is still 0.
  EXPECT_EQ(row_texts()[0], "|I14I30|page.htm");
  click.r_x = 1;
  click.i_tx = 20;
  EXPECT_EQ(view->dependency_change(&click), 0) << "only a severe scan result stops the expansion";
  // The scan itself answers 0x80000000 for the file that cannot be reached, while the expansion
  // above still answered 0. The entry keeps its expanded flag and the link 0, which stands for
  // unknown.
  EXPECT_EQ(view->create_html_dependency_list(1), static_cast<int>(0x80000000u));
  EXPECT_NE(project->entry(1)->flags & 0x00010000u, 0u);
  EXPECT_EQ(project->entry(1)->dependency_link, 0);
  // A minus on the dependency row below an entry changes nothing.
  project->entry(1)->dependency_link = -1;
  refresh();
  click.r_x = 2;
  click.i_tx = 16;
  ASSERT_EQ(view->rows[2].flags, project_view::ROW_DEPENDENCY);
  EXPECT_LT(view->dependency_change(&click), 0) << "the row shows no entry";
  fs::remove_all(folder);
}

// A management view that holds one view and answers how many it may hold.
LRESULT full_container_capacity = 1;
// Plays a management view that already holds one view. Message 2624, which would add another,
// fails the test at once, so the refusal must come before anything is added.
LRESULT full_container_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == 2636) return full_container_capacity;  // the most views it may hold
  if (message == 2638) return 1;                        // the views it holds
  if (message == 2624) ADD_FAILURE() << "a view was added to a full container";
  return win::DefWindowProcA(window, message, wparam, lparam);
}

TEST_F(ProjectView, AContainerWithoutRoomRefusesTheTab) {
  // The fixture has already opened a tab, and opening a second time would change nothing. It has
  // to be closed first for the container to be asked at all.
  ASSERT_EQ(project::project_close(1, 0), 0);
  pump();
  ASSERT_EQ(project::get_tab_handle(), nullptr);
  win::WNDCLASSEXA container{};
  container.cbSize = sizeof container;
  container.lpfnWndProc = full_container_procedure;
  container.lpszClassName = "project_view_test_full_container";
  win::RegisterClassExA(&container);
  HWND full = win::CreateWindowExA(0, container.lpszClassName, "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND kept = support::app()->hwMgmtView;
  // One view held with room for one is exactly full, and with room for 0 it is already over the
  // limit. Both have to be refused, so the comparison cannot be for equality alone.
  for (LRESULT capacity : {1, 0}) {
    SCOPED_TRACE(capacity);
    full_container_capacity = capacity;
    support::app()->hwMgmtView = full;
    box_texts().clear();
    EXPECT_EQ(project::open_project_tab(), ERROR_CONDITION);
    EXPECT_EQ(box_texts().size(), 1u) << "an internal error";
    // After the refusal no half-made tab may stay behind in the project's record.
    EXPECT_EQ(project::get_tab_handle(), nullptr);
  }
  support::app()->hwMgmtView = kept;
  win::DestroyWindow(full);
}

}  // namespace project_view_test
