// The entry operations over a real project folder: opening and stepping
// through the files, removing entries and moving files to the Trash,
// renaming with and without the file, finding entries by their texts and
// previewing a file through the desktop's program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Project/view/tests/project_view_fixture.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Frame/views/tab_rack.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/file_system.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace project_view_entries_test {

namespace fs = std::filesystem;
using test_boxes::box_answers;
using test_boxes::box_texts;

std::vector<std::string>& opened() {
  static std::vector<std::string> files;
  return files;
}
int record_open(char* name, int, uint32_t) {
  opened().push_back(name);
  return 0;
}

class EntryOperations : public project_view_jig::project_view_fixture {
 protected:
  fs::path folder;

  void SetUp() override {
    project_view_fixture::SetUp();
    folder = fs::temp_directory_path() /
             ("project-view-entries-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder / "site");
    project->set_project_filename((folder / "site" / "site.kvf").string().c_str());
    project::hook_set_open_file(record_open);
    opened().clear();
    box_texts().clear();
  }
  void TearDown() override {
    project::hook_set_open_file(nullptr);
    platform::fs_set_trash_folder(nullptr);
    support::app()->flags &= ~static_cast<uint64_t>(0x01000000);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    project_view_fixture::TearDown();
  }
  fs::path site(const std::string& name) const { return folder / "site" / name; }
  void file(const std::string& name, const std::string& text = "x") { std::ofstream(site(name)) << text; }
  std::vector<std::string> names() {
    std::vector<std::string> all;
    for (int i = 0; i < project->entry_count(); ++i) all.emplace_back(project->entry(i)->name);
    return all;
  }
  bool box_says(size_t at, const char* text) {
    return box_texts().size() > at && box_texts()[at].find(text) != std::string::npos;
  }
};

// Next on the last file and Previous on the first say so and stay.
TEST_F(EntryOperations, SteppingStopsAtTheEnds) {
  add("a.htm");
  add("b.htm");
  refresh();
  EXPECT_EQ(view->open_next(11311), ERROR_CANCEL);
  EXPECT_TRUE(box_says(0, "At begining of file list."));
  EXPECT_EQ(view->open_next(11308), 0);
  EXPECT_EQ(view->open_next(11308), ERROR_CANCEL);
  EXPECT_TRUE(box_says(1, "At end of file list."));
  EXPECT_EQ(view->current_index, 1);
  EXPECT_EQ(view->open_next(11311), 0);
  EXPECT_EQ(opened(), (std::vector<std::string>{site("b.htm").string(), site("a.htm").string()}));
  EXPECT_EQ(view->update_select_array(), 1) << "the caret row of the file is selected";
  // Entries removed behind the last step: Previous goes to the last one left.
  add("c.htm");
  refresh();
  EXPECT_EQ(view->open_next(11308), 0);
  EXPECT_EQ(view->open_next(11308), 0);  // c, index 2
  project->delete_entry(2);
  project->delete_entry(1);
  refresh();
  opened().clear();
  EXPECT_EQ(view->open_next(11311), 0);
  EXPECT_EQ(opened(), std::vector<std::string>{site("a.htm").string()});
  while (project->entry_count() > 0) project->delete_entry(0);
  refresh();
  EXPECT_EQ(view->open_next(11311), ERROR_CANCEL);
  EXPECT_EQ(view->open_next(11308), ERROR_CANCEL);
}

// The host's program opening a file: an edit window of the manager's
// whose container goes when it is closed.
edit_manager* stepping_documents = nullptr;
std::vector<HWND>& stepping_windows() {
  static std::vector<HWND> windows;
  return windows;
}
int open_in_window(char* name, int, uint32_t) {
  opened().push_back(name);
  int index = -1;
  if (stepping_documents->new_entry(&index) < 0) return ERROR_MEMORY;
  em_entry_s* entry = stepping_documents->get_entry(index, 0);
  entry->data->current_name = entry->data->caller_local_alloc_data_a(name, 0);
  entry->container = win::CreateWindowExA(0, "STATIC", name, 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  stepping_windows().push_back(entry->container);
  return 0;
}
// Entries whose window has gone leave the manager, as a closed window's do.
void sweep_closed(edit_manager* documents) {
  for (int i = 0; i < documents->entry_count; ++i) {
    em_entry_s& entry = documents->entries[i];
    if ((entry.flags & EM_IN_USE) && entry.container != nullptr && !win::IsWindow(entry.container))
      documents->delete_entry(i);
  }
}

// A step closes the file the step before opened, when it is still open and
// unchanged; a file edited meanwhile stays.
TEST_F(EntryOperations, SteppingClosesOnlyWhatItOpened) {
  for (const char* name : {"a.htm", "b.htm", "c.htm"}) add(name);
  refresh();
  stepping_documents = &documents;
  stepping_windows().clear();
  project::hook_set_open_file(open_in_window);
  ASSERT_EQ(view->open_next(11308), 0);  // b
  ASSERT_EQ(view->open_next(11308), 0);  // c; b was the step's and unchanged
  pump();
  sweep_closed(&documents);
  ASSERT_EQ(stepping_windows().size(), 2u);
  EXPECT_FALSE(win::IsWindow(stepping_windows()[0])) << "b closed";
  EXPECT_TRUE(win::IsWindow(stepping_windows()[1]));
  documents.get_mapped_data(documents.find_entry(site("c.htm").string().c_str()))->edits_since_save = 1;
  ASSERT_EQ(view->open_next(11311), 0);  // b again; c was edited
  pump();
  sweep_closed(&documents);
  EXPECT_TRUE(win::IsWindow(stepping_windows()[1])) << "c stays";
  EXPECT_EQ(opened(), (std::vector<std::string>{site("b.htm").string(), site("c.htm").string(), site("b.htm").string()}));
  for (HWND window : stepping_windows())
    if (win::IsWindow(window)) win::DestroyWindow(window);
  sweep_closed(&documents);
}

TEST_F(EntryOperations, OpeningTheSelection) {
  add("a.htm");
  add("virtual.htm", 0x1901, PDB_FLAG_VIRTUAL);
  add("doc.pdf", FT_PDF);
  refresh();
  const struct {
    std::vector<int> rows;
    int answer;
    std::vector<std::string> files;
    const char* box;
  } cases[] = {
      {{0, 2}, 0, {site("a.htm").string(), site("doc.pdf").string()}, nullptr},
      {{1}, ERROR_EOD, {}, "One or more selected items are virtual entries or placeholders"},
      {{0, 1}, 0, {site("a.htm").string()}, "One or more selected items are virtual entries"},
      {{3}, ERROR_CANCEL, {}, "Select one or more entries prior to performing open."},
      {{}, ERROR_CANCEL, {}, "Select one or more entries prior to performing open."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows.size());
    view->select_reset();
    for (int row : c.rows) dc_ctrl::set_row_multiselect_state(tab, project_view_jig::GRID, row, 1);
    opened().clear();
    box_texts().clear();
    support::app()->win_flags &= ~0x10u;
    EXPECT_EQ(view->open_entries(), c.answer);
    EXPECT_EQ(opened(), c.files);
    if (c.box != nullptr)
      EXPECT_TRUE(box_says(0, c.box)) << (box_texts().empty() ? "(none)" : box_texts()[0]);
    else
      EXPECT_TRUE(box_texts().empty());
  }
  // A PDF entry asks its view for the PDF window options.
  select({2});
  support::app()->win_flags &= ~0x10u;
  view->open_entries();
  EXPECT_EQ(support::app()->win_flags & 0x10u, 0x10u);
  // Without the host's open hook nothing can be opened.
  project::hook_set_open_file(nullptr);
  EXPECT_EQ(view->open_entries(), ERROR_CONDITION);
}

TEST_F(EntryOperations, RemovingEntries) {
  for (const char* name : {"a.htm", "b.htm", "c.htm", "d.htm", "e.htm"}) add(name);
  refresh();
  // A dependency row in the selection removes nothing.
  ASSERT_EQ(view->set_row_cross_reference(1, 0, project_view::ROW_DEPENDENCY), 0);
  select({0, 1});
  EXPECT_EQ(view->remove_entry(0), ERROR_CANCEL);
  EXPECT_TRUE(box_says(0, "Project dependencies cannot be directly removed from the project list."));
  EXPECT_EQ(project->entry_count(), 5);
  refresh();
  // A protected virtual entry.
  project->entry(4)->flags |= PDB_FLAG_VIRTUAL;
  project->protect_virtual_entries = 1;
  select({4});
  box_texts().clear();
  EXPECT_EQ(view->remove_entry(0), static_cast<int>(static_cast<uint32_t>(ERROR_CANCEL) | 0x100000u));
  EXPECT_TRUE(box_says(0, "Virtual file entries cannot be deleted in this type of project."));
  project->protect_virtual_entries = 0;
  // Three rows with gaps go, the caret kept within the rows left.
  view->set_caret_position(5);
  select({1, 3, 4});
  box_texts().clear();
  EXPECT_EQ(view->remove_entry(0), 0) << (box_texts().empty() ? "" : box_texts()[0]);
  EXPECT_EQ(names(), (std::vector<std::string>{"a.htm", "c.htm"}));
  EXPECT_LT(view->caret_row(), view->row_count());
}

// Deleting asks first, closes nothing that is not open and moves the file
// to the Trash; No keeps both.
TEST_F(EntryOperations, DeletingMovesTheFileToTheTrash) {
  const fs::path trash = folder / "Trash";
  fs::create_directories(trash);
  platform::fs_set_trash_folder(trash.string().c_str());
  file("gone.htm");
  file("kept.htm");
  add("gone.htm");
  add("kept.htm");
  refresh();
  select({1});
  box_answers() = {mb::IDNO};
  EXPECT_EQ(view->remove_entry(1), ERROR_CANCEL);
  EXPECT_TRUE(box_says(0, "Are you sure you want to delete the selected item(s)?"));
  EXPECT_TRUE(fs::exists(site("kept.htm")));
  select({0});
  box_answers() = {mb::IDYES};
  EXPECT_EQ(view->remove_entry(1), 0);
  EXPECT_EQ(names(), std::vector<std::string>{"kept.htm"});
  EXPECT_FALSE(fs::exists(site("gone.htm")));
  bool in_trash = false;
  for (const auto& item : fs::recursive_directory_iterator(trash))
    if (item.path().filename() == "gone.htm") in_trash = true;
  EXPECT_TRUE(in_trash);
}

// The rename page refuses what would not be a new, unique name; an accepted
// name renames the file too unless its box is cleared.
TEST_F(EntryOperations, RenamingAnEntry) {
  const struct {
    const char* typed;
    bool edgar;
    bool rename_file;
    int answer;
    const char* box;
  } cases[] = {
      {"a.htm", false, true, ERROR_CANCEL, "The name must be changed to continue."},
      {"A.htm", false, true, ERROR_CANCEL, "Name creates a duplicate within the project."},
      {"B.HTM", false, true, ERROR_CANCEL, "Name creates a duplicate within the project."},
      {"Bad Name.htm", true, true, ERROR_CANCEL, "The new name is not a valid EDGAR filename"},
      {"new.htm", false, true, 0, nullptr},
      {"linked.htm", false, false, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    while (project->entry_count() > 0) project->delete_entry(0);
    for (const auto& item : fs::directory_iterator(folder / "site")) fs::remove(item.path());
    file("a.htm");
    file("b.htm");
    add("a.htm");
    add("b.htm");
    refresh();
    select({0});
    if (c.edgar) support::app()->flags |= 0x01000000;
    box_texts().clear();
    std::vector<std::function<void(HWND)>> steps = {[&](HWND d) {
      win::SetDlgItemTextA(d, 204, c.typed);
      bc::set(d, 205, c.rename_file ? 1 : 0);
      win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0);
    }};
    if (c.box != nullptr) steps.push_back([](HWND d) { win::PostMessageA(d, win::WM_COMMAND, win::IDCANCEL, 0); });
    EXPECT_EQ(modal_steps::run("Rename Entry", steps, [&] { return view->rename_entry(); }), c.answer);
    support::app()->flags &= ~static_cast<uint64_t>(0x01000000);
    if (c.box != nullptr) {
      EXPECT_TRUE(box_says(0, c.box)) << (box_texts().empty() ? "(none)" : box_texts()[0]);
      EXPECT_EQ(names()[0], "a.htm");
      continue;
    }
    EXPECT_EQ(names()[0], c.typed);
    EXPECT_EQ(fs::exists(site(c.typed)), c.rename_file);
    EXPECT_EQ(fs::exists(site("a.htm")), !c.rename_file);
  }
  // A file of the new name already there: the failure and its reason.
  file("taken.htm");
  select({0});
  box_texts().clear();
  const int failed = modal_steps::run("Rename Entry",
                                      {[&](HWND d) {
                                        win::SetDlgItemTextA(d, 204, "taken.htm");
                                        bc::set(d, 205, 1);
                                        win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0);
                                      }},
                                      [&] { return view->rename_entry(); });
  EXPECT_LT(failed, 0);
  EXPECT_TRUE(box_says(0, "Failed to rename file/entry:")) << (box_texts().empty() ? "(none)" : box_texts()[0]);
  EXPECT_EQ(names()[0], "linked.htm");
  // Two selected rows are refused before the page.
  select({0, 1});
  box_texts().clear();
  EXPECT_EQ(view->rename_entry(), ERROR_CANCEL);
  EXPECT_TRUE(box_says(0, "Deselect any selected entries prior to renaming an entry."));
}

// A rename list: each listed entry with a caller text takes it as its new
// name (a project entry found ignoring case, else a dependency record);
// failures are counted and logged, and the others still go through.
TEST_F(EntryOperations, RenamingFromAFolderList) {
  for (const char* name : {"a.htm", "b.htm", "c.htm"}) {
    file(name);
    add(name);
  }
  pdl_entry_s image{};
  image.name = const_cast<char*>("logo.gif");
  ASSERT_GE(project->da_add_entry(&image), 0);
  file("logo.gif");
  refresh();
  project->view_flags |= PDB_VIEW_REFRESH_MODIFIES;
  const int changes_before = project->change_counter;
  ::folder listing;
  const struct {
    const char* listed;
    const char* new_name;  // the caller text; null: none
  } rows[] = {
      {"A.HTM", "first.htm"},  // found ignoring case
      {"b.htm", nullptr},      // left as it is
      {"gone.htm", "x.htm"},   // no such entry
      {"c.htm", "b.htm"},      // a file of that name is there
      {"logo.gif", "brand.gif"},
  };
  for (const auto& r : rows) {
    ASSERT_EQ(listing.add_entry(r.listed), 0);
    if (r.new_name) {
      ASSERT_EQ(listing.set_caller_text(listing.count() - 1, r.new_name), 0);
    }
  }
  class log failures;
  EXPECT_EQ(view->rename_from_folder_list(&listing, &failures, 1), 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"first.htm", "b.htm", "c.htm"}));
  EXPECT_TRUE(fs::exists(site("first.htm")));
  EXPECT_FALSE(fs::exists(site("a.htm")));
  EXPECT_TRUE(fs::exists(site("c.htm")));
  EXPECT_EQ(project->da_find_entry("brand.gif") >= 0, true);
  EXPECT_TRUE(fs::exists(site("brand.gif")));
  ASSERT_EQ(failures.get_message_count(LOG_ERROR), 2);
  std::vector<std::string> logged;
  for (int i = 0; i < 2; ++i) {
    char text[512] = "";
    failures.get_message(i, text, sizeof text);
    logged.push_back(text);
  }
  EXPECT_EQ(logged[0].rfind("Failure to rename entry \"gone.htm\" code ", 0), 0u) << logged[0];
  EXPECT_EQ(logged[1].rfind("Failure to rename entry \"c.htm\" code ", 0), 0u) << logged[1];
  // The refreshed file data of the entries counts as a change with the view flag.
  EXPECT_GT(project->change_counter, changes_before);
  EXPECT_NE(row_texts()[0].find("first.htm"), std::string::npos) << row_texts()[0];

  // Without a log, and with the names only in the project.
  ::folder again;
  ASSERT_EQ(again.add_entry("first.htm"), 0);
  ASSERT_EQ(again.set_caller_text(0, "renamed.htm"), 0);
  EXPECT_EQ(view->rename_from_folder_list(&again, nullptr, 0), 0);
  EXPECT_EQ(names()[0], "renamed.htm");
  EXPECT_TRUE(fs::exists(site("first.htm")));
}

// Stepping opens the file with the project-tab flag of the shared record
// set only while the project tab is the current one.
TEST_F(EntryOperations, SteppingFlagsTheProjectTab) {
  static std::vector<bool> flagged;
  flagged.clear();
  project::hook_set_open_file([](char*, int, uint32_t) {
    flagged.push_back((project::app()->flags & 0x1000) != 0);
    return 0;
  });
  for (const char* name : {"a.htm", "b.htm", "c.htm"}) add(name);
  refresh();
  HWND tabs = reinterpret_cast<HWND>(win::SendMessageA(project::app()->hwMgmtView, WM_GET_CONTAINER_WINDOW, 258, 0));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(view->open_next(11308), 0);
  EXPECT_EQ(project::app()->flags & 0x1000, 0u) << "cleared after the call";
  // Another tab in front.
  tab_entry_s other{};
  std::snprintf(other.name, sizeof other.name, "%s", "Other");
  other.window = win::CreateWindowExA(0, "STATIC", "Other", win::WS_CHILD, 0, 0, 1, 1, tabs, nullptr, nullptr, nullptr);
  const LRESULT count = win::SendMessageA(tabs, TM_GET_COUNT, 0, 0);
  ASSERT_EQ(win::SendMessageA(tabs, TM_TAB_INSERT, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&other)), 0);
  win::SendMessageA(tabs, TM_ACTIVATE_TAB, static_cast<WPARAM>(count), 0);
  ASSERT_EQ(view->open_next(11308), 0);
  EXPECT_EQ(flagged, (std::vector<bool>{true, false}));
  EXPECT_EQ(project::app()->flags & 0x1000, 0u);
  win::SendMessageA(tabs, TM_TAB_DELETE, static_cast<WPARAM>(count), 0);
  win::DestroyWindow(other.window);
}

TEST_F(EntryOperations, FindingEntries) {
  const auto entry = [&](const char* name, const char* description, const char* comment) {
    pdb_entry_s e{};
    e.name = const_cast<char*>(name);
    e.file_type = 0x1901;
    e.description = const_cast<char*>(description);
    e.comment = const_cast<char*>(comment);
    ASSERT_GE(project->insert_entry(&e, -1), 0);
  };
  entry("r0.htm", "", "");
  entry("r1.htm", "", "");
  entry("r2.htm", "alpha be", "ta gamma");  // "beta" spans the description and the comment
  for (const char* name : {"r3.htm", "r4.htm", "r5.htm", "r6.htm"}) entry(name, "", "");
  refresh();
  const auto search = [&](const char* text) {
    return modal_steps::run("Find Entry in Project",
                            {[&](HWND d) {
                              win::SetDlgItemTextA(d, 201, text);
                              win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0);
                            }},
                            [&] { return view->find_entry(nullptr, 1); });
  };
  // From row 5 nothing is found; Yes goes on from the start and finds row 2.
  view->select_reset();
  view->set_caret_position(5);
  box_answers() = {mb::IDYES};
  EXPECT_EQ(search("BETA"), 0);
  EXPECT_TRUE(box_says(0, "Search string \"BETA\" not found. Continue from document start?"));
  EXPECT_EQ(view->caret_row(), 2);
  EXPECT_EQ(view->update_select_array(), 1);
  EXPECT_EQ(project_view::last_search_text(), "BETA");
  // Searching again from the match wraps to it once more; No ends the search.
  box_texts().clear();
  box_answers() = {mb::IDNO};
  EXPECT_EQ(view->find_entry("again", 0), ERROR_EOD);
  EXPECT_TRUE(box_says(0, "not found. Continue from document start?"));
  // A text nowhere, from the first row: not found.
  view->select_reset();
  view->set_caret_position(0);
  box_texts().clear();
  EXPECT_EQ(search("nowhere"), ERROR_EOD);
  EXPECT_TRUE(box_says(0, "Search string \"nowhere\" not found."));
  // The history keeps sixteen texts, the newest first.
  for (int i = 0; i < 17; ++i) {
    box_answers().clear();
    search(("text " + std::to_string(i)).c_str());
  }
  int listed = 0;
  std::string first;
  modal_steps::run("Find Entry in Project",
                   {[&](HWND d) {
                      listed = static_cast<int>(win::SendMessageA(win::GetDlgItem(d, 201), win::CB_GETCOUNT, 0, 0));
                      char text[256] = "";
                      cb::get_lb_item(d, 201, 0, text);
                      first = text;
                      win::PostMessageA(d, win::WM_COMMAND, win::IDCANCEL, 0);
                    }},
                   [&] { return view->find_entry(nullptr, 1); });
  EXPECT_EQ(listed, 16);
  EXPECT_EQ(first, "text 16");
}

// Find Next searches again with the last text and no dialog; Find asks.
TEST_F(EntryOperations, FindAndFindNextCommands) {
  for (const char* name : {"x1.htm", "y.htm", "x2.htm"}) add(name);
  refresh();
  view->select_reset();
  view->set_caret_position(0);
  EXPECT_EQ(modal_steps::run("Find Entry in Project",
                             {[](HWND d) {
                               win::SetDlgItemTextA(d, 201, "x");
                               cb::select_lb_item(d, 202, 6);  // primary file names
                               win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0);
                             }},
                             [&] { return view->edit_find(nullptr, nullptr); }),
            0);
  EXPECT_EQ(view->caret_row(), 0);
  EXPECT_EQ(view->is_function_available(11020), 1) << "a last search text";
  modal_steps::reset();
  EXPECT_EQ(modal_steps::run({}, [&] { return view->edit_find_again(); }, {"Find Entry in Project"}, 2000), 0);
  EXPECT_EQ(view->caret_row(), 2);
  EXPECT_TRUE(box_texts().empty());
}

// The file goes to xdg-open as one argument, its name resolved under the
// base folder.
TEST_F(EntryOperations, PreviewHandsTheFileToTheDesktop) {
  const fs::path bin = folder / "bin";
  fs::create_directories(bin);
  const fs::path record = folder / "argv.txt";
  {
    std::ofstream stub(bin / "xdg-open");
    stub << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '" << record.string()
         << ".part' && mv '" << record.string() << ".part' '" << record.string() << "'\n";
  }
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
  add("sub\\my page; \"one\".htm");
  refresh();
  select({0});
  EXPECT_EQ(view->entry_preview(), 0);
  std::string seen;
  for (int i = 0; i < 500 && seen.empty(); ++i) {
    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    seen = text.str();
    if (seen.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(seen, "1\n" + site("sub/my page; \"one\".htm").string() + "\n");
  // Not exactly one row: refused.
  select({});
  EXPECT_EQ(view->entry_preview(), ERROR_CANCEL);
  EXPECT_TRUE(box_says(0, "Select one entry prior to performing preview."));
}

}  // namespace project_view_entries_test
