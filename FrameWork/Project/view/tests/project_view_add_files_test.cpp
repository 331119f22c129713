// Adding files to a project in a real project folder: names under the base
// folder and its subfolders, copying and moving from outside it with the
// pages' images, the place in the list, duplicates, the entry path modes,
// the host's file name check, the copy question, EDGAR graphics and edit
// windows.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/dc_ctrl.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/validation/project_validation.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Project/view/tests/project_view_fixture.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace project_view_add_files_test {

namespace fs = std::filesystem;
using test_boxes::box_texts;

// One log tab as the project code handed it to keep_tab. The tests read these copies in place of a
// visible tab, so what the user would see in the log is checked by its name and its text.
struct shown_tab_s {
  std::string name, text;
};
std::vector<shown_tab_s>& shown_tabs() {
  // Static because keep_tab is installed as a plain function and can carry no fixture pointer. The
  // list therefore outlives each test, and SetUp has to empty it.
  static std::vector<shown_tab_s> tabs;
  return tabs;
}
int keep_tab(info_view_log* log, const char* tab_name) {
  xStringPool text;
  log->export_text(&text);
  // An empty pool is not asked for a pointer. Otherwise the text is copied with its full size
  // during the call, so nothing depends on the log or the pool afterwards.
  const char* start = text.get_pool_size() > 0 ? text.get_string_pointer(0) : nullptr;
  shown_tabs().push_back({tab_name, start != nullptr ? std::string(start, text.get_pool_size()) : ""});
  return 0;
}

// Answers 0 for each name, which the add takes as a refusal and cancels.
int refuse_every_name(char*, int) { return 0; }

class AddFiles : public project_view_jig::project_view_fixture {
 protected:
  fs::path folder, base, outside;
  // Owns the parameter text, because the application record only points into it. It has to stay
  // unchanged while an add runs.
  std::string parameters;

  void SetUp() override {
    project_view_fixture::SetUp();
    // The test's name is part of the folder, so two tests do not meet in the same files. Whatever
    // an earlier run left under the same name is removed before the new folders are made.
    folder = fs::temp_directory_path() /
             ("project-view-add-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    base = folder / "site";
    outside = folder / "elsewhere";
    fs::create_directories(base / "sub");
    fs::create_directories(outside);
    // Only the name is set and the project file itself is not written. The name is enough to make
    // "site" the project's folder, which decides what counts as inside or outside.
    project->set_project_filename((base / "site.kvf").string().c_str());
    project::set_validation_tab_display(keep_tab);
    shown_tabs().clear();
    box_texts().clear();
  }
  void TearDown() override {
    // Cleared before the fixture goes, since the pointer leads into its own string. The tab
    // display and the name check are global hooks as well and would otherwise act in later tests.
    support::app()->c_function_params = nullptr;
    project::set_validation_tab_display(nullptr);
    project::hook_set_is_valid_filename(nullptr);
    support::app()->flags &= ~static_cast<uint64_t>(0x01000000);
    std::error_code ignored;
    // The form with an error code does not throw, so a file still held open cannot keep the base
    // fixture from being taken down.
    fs::remove_all(folder, ignored);
    project_view_fixture::TearDown();
  }
  static void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // Binary mode keeps the file at exactly the text's length, which the size checks rely on. The
    // stream is a temporary that closes at the end of the statement, so the content is complete
    // before the next call reads it.
    std::ofstream(path, std::ios::binary) << text;
  }
  void use_parameters(const std::string& text) {
    parameters = text;
    // An empty text becomes null, meaning no parameters at all. Such an add is not silent and
    // shows its boxes and pages.
    support::app()->c_function_params = parameters.empty() ? nullptr : parameters.data();
  }
  // A list of names, each ended by a string end, an empty name last.
  static std::string list(const std::vector<std::string>& names) {
    std::string text;
    // Adding the character '\0' really appends a zero byte, where a string literal would append
    // nothing. {"a.htm", "b.htm"} becomes a.htm, zero, b.htm, zero, and the zero added at the end
    // forms the empty name that closes the list.
    for (const std::string& name : names) text += name + '\0';
    return text + '\0';
  }
  int add_files(const std::vector<std::string>& names, const fs::path& from) {
    const std::string names_list = list(names);
    // The folder is passed with its delimiter, and the names in the list are relative to it.
    const std::string source = from.string() + "/";
    return view->add_file(names_list.c_str(), source.c_str());
  }
  std::vector<std::string> entry_names() {
    std::vector<std::string> names;
    for (int i = 0; i < project->entry_count(); ++i) names.emplace_back(project->entry(i)->name);
    return names;
  }
};

// Where the files come from decides their names and whether they are copied.
TEST_F(AddFiles, NamesAndPlacesOfAddedFiles) {
  const struct {
    const char* what;
    const char* parameters;
    bool from_outside;
    const char* file;
    bool in_base, source_kept;
    const char* entry;  // "@" stands for the outside folder
  } cases[] = {
      {"the base folder", "Silent: true", false, "a.htm", true, true, "a.htm"},
      {"a subfolder", "Silent: true", false, "sub/s.htm", true, true, "sub\\s.htm"},
      {"copied", "Silent: true; CopyMode: COPY", true, "c.htm", true, true, "c.htm"},
      {"moved", "Silent: true; CopyMode: move", true, "m.htm", true, false, "m.htm"},
      {"linked", "Silent: true; CopyMode: nocopy; CopyDependencies: true", true, "l.htm", false, true, "@/l.htm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    while (project->entry_count() > 0) project->delete_entry(0);
    // Brings the view in line with the project after the entries were deleted directly, behind its
    // back.
    refresh();
    const fs::path from = c.from_outside ? outside : base;
    const fs::path source = from / c.file;
    write(source, "<p>twelve b</p>");
    use_parameters(c.parameters);
    const fs::path file(c.file);
    // Folder and bare name are passed apart. For "sub/s.htm" the add gets the folder base/sub and
    // the name s.htm, and has to work out "sub\s.htm" relative to the project itself.
    const fs::path list_folder = file.has_parent_path() ? from / file.parent_path() : from;
    EXPECT_EQ(add_files({file.filename().string()}, list_folder), 0);
    std::string expected = c.entry;
    // The outside folder is known only at run time, so the table holds a placeholder: "@/l.htm"
    // becomes that folder's path followed by "/l.htm".
    if (expected[0] == '@') expected = outside.string() + expected.substr(1);
    EXPECT_EQ(entry_names(), std::vector<std::string>{expected});
    // The text written above has 3 + 8 + 4 = 15 bytes.
    if (project->entry_count() == 1) EXPECT_EQ(project->entry(0)->size, 15u) << "its file data were read";
    // Both places are tried because a copied file lands directly in the base folder while the
    // subfolder case stays in sub. The file names differ from case to case, so a file left by an
    // earlier one cannot satisfy the check.
    EXPECT_EQ(fs::exists(base / file.filename()) || fs::exists(base / file), c.in_base);
    EXPECT_EQ(fs::exists(source), c.source_kept);
  }
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(box_texts().empty()) << box_texts().front();
}

TEST_F(AddFiles, ADuplicateIsLoggedAndTheOthersAdded) {
  for (const char* name : {"a.htm", "b.htm", "c.htm"}) write(base / name, "x");
  add("b.htm");
  refresh();
  use_parameters("Silent: true");
  // The add still reports success although one of three names was left out; the log is the only
  // sign of it.
  EXPECT_EQ(add_files({"a.htm", "b.htm", "c.htm"}, base), 0);
  // The two new files stand before the b.htm that was already there, and they keep their order
  // from the list.
  EXPECT_EQ(entry_names(), (std::vector<std::string>{"a.htm", "c.htm", "b.htm"}));
  ASSERT_EQ(shown_tabs().size(), 1u);
  EXPECT_EQ(shown_tabs()[0].name, "Add File(s)");
  EXPECT_NE(shown_tabs()[0].text.find("Add File(s) to Project site.kvf"), std::string::npos) << shown_tabs()[0].text;
  EXPECT_NE(shown_tabs()[0].text.find("Attempt to add duplicate file: b.htm"), std::string::npos);
}

// A name too long for an entry is logged and left out, not cut; the
// file after it is added with the parameters' properties.
TEST_F(AddFiles, ANameTooLongIsLeftOut) {
  write(base / "b.htm", "b");
  use_parameters("Silent: true; Description: kept");
  const std::string long_name(4096, 'n');
  // The bad name comes first on purpose: the add must get past it and still apply the parameters
  // to the file behind it.
  EXPECT_EQ(add_files({long_name, "b.htm"}, base), 0);
  EXPECT_EQ(entry_names(), std::vector<std::string>{"b.htm"});
  ASSERT_EQ(project->entry_count(), 1);
  EXPECT_STREQ(project->entry(0)->description, "kept");
  ASSERT_EQ(shown_tabs().size(), 1u);
  // Only the beginning of the name is looked for, so the test does not depend on how much of the
  // 4096 characters the log shows.
  EXPECT_NE(shown_tabs()[0].text.find("Unable to access file: nnnn"), std::string::npos);
}

TEST_F(AddFiles, FilesGoBeforeTheCaretEntryInListOrder) {
  for (const char* name : {"a.htm", "b.htm", "c.htm"}) write(base / name, "x");
  add("x.htm");
  add("y.htm");
  refresh();
  // The selection is cleared before the caret is placed, because selected entries can make the add
  // refuse.
  view->select_reset();
  view->set_caret_position(1);
  use_parameters("Silent: true");
  EXPECT_EQ(add_files({"a.htm", "b.htm", "c.htm"}, base), 0);
  EXPECT_EQ(entry_names(), (std::vector<std::string>{"x.htm", "a.htm", "b.htm", "c.htm", "y.htm"}));
  // The caret was on row 1, y.htm, and 1 + 3 = 4 is where y.htm now stands, so it stays on the
  // same entry.
  EXPECT_EQ(view->caret_row(), 4) << "the caret moves down by the three added";
  // Two selected rows, or a dependency row at the caret, refuse the add.
  use_parameters("");
  select({0, 1});
  EXPECT_EQ(add_files({"a.htm"}, base), ERROR_CANCEL);
  // Turns row 1 into a dependency row so that selecting it alone meets the second refusal. With
  // two rows selected the first refusal would come again.
  ASSERT_EQ(view->set_row_cross_reference(1, 0, project_view::ROW_DEPENDENCY), 0);
  select({1});
  EXPECT_EQ(add_files({"a.htm"}, base), ERROR_CANCEL);
  ASSERT_EQ(box_texts().size(), 2u) << box_texts()[0];
  EXPECT_NE(box_texts()[0].find("Deselect any selected entries prior to adding new files."), std::string::npos);
  EXPECT_NE(box_texts()[1].find("Set the caret on a primary entry prior to adding files."), std::string::npos);
  EXPECT_EQ(project->entry_count(), 5);
}

// Copying with the dependent files brings the images a page names by file
// name; a move deletes only the sources whose copy succeeded.
TEST_F(AddFiles, CopiesAndMovesWithTheirImages) {
  write(outside / "page.htm", "<html><body><img src=\"pic.gif\"><img src=\"far/away.gif\"></body></html>");
  write(outside / "pic.gif", "GIF89a");
  // The file in the subfolder really exists, so its absence from the project below is due to the
  // folder part in the page's link and not to a missing source.
  write(outside / "far" / "away.gif", "GIF89a");
  use_parameters("Silent: true; CopyMode: copy; CopyDependencies: true");
  EXPECT_EQ(add_files({"page.htm"}, outside), 0);
  EXPECT_TRUE(fs::exists(base / "page.htm"));
  EXPECT_TRUE(fs::exists(base / "pic.gif"));
  EXPECT_FALSE(fs::exists(base / "away.gif")) << "a name with a folder part stays";
  EXPECT_TRUE(fs::exists(outside / "pic.gif"));
  // A move whose copy fails keeps that source: "blocked.htm" is a folder in the project.
  write(outside / "go.htm", "go");
  write(outside / "blocked.htm", "stay");
  // A folder with the file's name stands in the way of the copy and makes it fail, while go.htm
  // before it in the list is moved normally.
  fs::create_directories(base / "blocked.htm");
  shown_tabs().clear();
  use_parameters("Silent: true; CopyMode: move");
  add_files({"go.htm", "blocked.htm"}, outside);
  EXPECT_TRUE(fs::exists(base / "go.htm"));
  EXPECT_FALSE(fs::exists(outside / "go.htm"));
  EXPECT_TRUE(fs::exists(outside / "blocked.htm")) << "its copy failed";
  bool logged = false;
  for (const shown_tab_s& tab : shown_tabs())
    if (tab.name == "File Copy/Move" && tab.text.find("copying 'blocked.htm'") != std::string::npos) logged = true;
  EXPECT_TRUE(logged);
}

TEST_F(AddFiles, EntryPathModes) {
  write(outside / "o.htm", "o");
  write(base / "sub" / "s.htm", "s");
  const struct {
    int mode;
    bool sibling;
    int answer;
    const char* box;
    // The default keeps the rows short: only the row that tests the copy names another mode.
    const char* copy = "nocopy";
  } cases[] = {
      {1, true, ERROR_CANCEL, "Entry path must be within the same folder or subfolder as the project."},
      {2, false, ERROR_CANCEL, "Entry path must be within the same folder as the project."},
      {2, true, ERROR_CANCEL, "Entry path must be within the same folder as the project."},
      // The rule follows the copy: the copy stays, no entry is made.
      {2, true, ERROR_CANCEL, "Entry path must be within the same folder as the project.", "copy"},
      {1, false, 0, nullptr},
      {0, true, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.sibling ? " sibling" : " subfolder"));
    while (project->entry_count() > 0) project->delete_entry(0);
    refresh();
    project->entry_path_mode = c.mode;
    // Refusals show their message; the accepted adds run silently past the pages.
    use_parameters(std::string("CopyMode: ") + c.copy + (c.box != nullptr ? "" : "; Silent: true"));
    box_texts().clear();
    // A sibling file lies beside the project folder, the other one in its subfolder. Mode 1
    // accepts the subfolder but not the sibling, mode 2 accepts neither, and mode 0 accepts even
    // the sibling.
    EXPECT_EQ(c.sibling ? add_files({"o.htm"}, outside) : add_files({"s.htm"}, base / "sub"), c.answer);
    if (c.box != nullptr) {
      ASSERT_EQ(box_texts().size(), 1u);
      EXPECT_NE(box_texts()[0].find(c.box), std::string::npos) << box_texts()[0];
      EXPECT_EQ(project->entry_count(), 0);
      // The order of the table matters here. The copying case leaves o.htm in the base folder, so
      // a refused case without copying placed after it would find that file and fail.
      EXPECT_EQ(fs::exists(base / "o.htm"), std::string(c.copy) == "copy");
    } else {
      EXPECT_EQ(project->entry_count(), 1);
    }
  }
  project->entry_path_mode = 0;
}

// A project without a folder has nowhere to copy to: nothing is copied.
TEST_F(AddFiles, NoCopyWithoutAProjectFolder) {
  write(outside / "o.htm", "o");
  project->set_project_filename("");
  // Both the file name and the base path are emptied, as either could give the project a folder.
  project->base_path[0] = 0;
  use_parameters("CopyMode: copy");
  // With no target folder, a copy under the bare name would land in the current directory, so that
  // is where the test looks for one.
  const fs::path working = fs::current_path();
  EXPECT_EQ(add_files({"o.htm"}, outside), ERROR_CANCEL);
  EXPECT_FALSE(fs::exists(working / "o.htm"));
  EXPECT_EQ(project->entry_count(), 0);
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_NE(box_texts()[0].find("A base path for the project must be set to add files."), std::string::npos);
}

TEST_F(AddFiles, TheHostsFileNameCheckCancelsSilently) {
  write(base / "a.htm", "a");
  project::hook_set_is_valid_filename(refuse_every_name);
  // The add is not silent here, so the missing box shows that the refusal itself is quiet and was
  // not merely suppressed.
  use_parameters("");
  EXPECT_EQ(add_files({"a.htm"}, base), ERROR_CANCEL);
  EXPECT_TRUE(box_texts().empty());
  EXPECT_EQ(project->entry_count(), 0);
}

// Without a copy mode the user is asked; "Do Not Copy" turns the images' box off.
TEST_F(AddFiles, TheCopyQuestion) {
  write(outside / "q.htm", "q");
  // "Silent" alone does not settle the copy question: with no CopyMode the dialog still opens.
  use_parameters("Silent: true");
  bool dependents_off = false, dependents_on = false;
  const int answer = modal_steps::run(
      "Add Files From Outside Folder",
      {[&](HWND d) {
         // BM_CLICK acts like a user's click and notifies the dialog, which then updates box 204;
         // setting the check alone would not. The choice clicked last, 202, is the one in force at
         // OK, so the file is moved.
         win::SendMessageA(win::GetDlgItem(d, 203), win::BM_CLICK, 0, 0);
         dependents_off = !win::IsWindowEnabled(win::GetDlgItem(d, 204));
         win::SendMessageA(win::GetDlgItem(d, 202), win::BM_CLICK, 0, 0);
         dependents_on = win::IsWindowEnabled(win::GetDlgItem(d, 204)) != 0;
         win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0);
       }},
      [&] { return add_files({"q.htm"}, outside); });
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(dependents_off);
  EXPECT_TRUE(dependents_on);
  EXPECT_TRUE(fs::exists(base / "q.htm"));
  EXPECT_FALSE(fs::exists(outside / "q.htm")) << "moved";
  EXPECT_EQ(entry_names(), std::vector<std::string>{"q.htm"});
  // Cancelled: nothing copied or added.
  write(outside / "r.htm", "r");
  const int cancelled = modal_steps::run(
      "Add Files From Outside Folder", {[](HWND d) { win::PostMessageA(d, win::WM_COMMAND, win::IDCANCEL, 0); }},
      [&] { return add_files({"r.htm"}, outside); });
  // The dialog's Cancel becomes the result of the whole add, and it comes before the first copy.
  EXPECT_EQ(cancelled, ERROR_CANCEL);
  EXPECT_FALSE(fs::exists(base / "r.htm"));
  EXPECT_EQ(project->entry_count(), 1);
}

// In EDGAR filing mode an added page brings its images as graphic entries;
// one in a subfolder is added and logged as a path that is not allowed.
TEST_F(AddFiles, EdgarPagesBringTheirGraphics) {
  write(base / "doc.htm",
        "<html><body><img src=\"a.gif\"><img src=\"img/b.jpg\"><a href=\"c.jpg\">c</a>"
        "<a href=\"d.png\">d</a></body></html>");
  // The four files are all present, so the missing d.png in the result is a matter of the rules
  // and not of the disk: the linked jpg becomes an entry, the linked png does not.
  for (const char* name : {"a.gif", "img/b.jpg", "c.jpg", "d.png"}) write(base / name, "GIF89a");
  support::app()->flags |= 0x01000000;
  use_parameters("Silent: true");
  EXPECT_EQ(add_files({"doc.htm"}, base), 0);
  // The page stays first and its graphics follow in the order it names them. The path "img/b.jpg"
  // keeps the page's slash, unlike the backslash given to a file added from a subfolder.
  EXPECT_EQ(entry_names(), (std::vector<std::string>{"doc.htm", "a.gif", "img/b.jpg", "c.jpg"}));
  for (int i = 1; i < project->entry_count(); ++i) {
    EXPECT_STREQ(project->entry(i)->document_type, "GRAPHIC");
    EXPECT_STREQ(project->entry(i)->description, "Graphic");
    // Only this bit is compared, so other membership bits may be set as well.
    EXPECT_EQ(project->entry(i)->member_flags & PDB_MEMBER_EDGAR, PDB_MEMBER_EDGAR) << "the page's membership";
  }
  ASSERT_EQ(shown_tabs().size(), 1u);
  EXPECT_NE(shown_tabs()[0].text.find("Image path not allowed for \"img/b.jpg\""), std::string::npos)
      << shown_tabs()[0].text;
}

TEST_F(AddFiles, LargePagesShowTheScanProgress) {
  support::app()->flags |= 0x01000000;
  use_parameters("Silent: true");
  // The two sizes lie on either side of the limit: at 262144 bytes no progress is shown, one byte
  // more shows it.
  for (const size_t size : {size_t{262144}, size_t{262145}}) {
    SCOPED_TRACE(size);
    while (project->entry_count() > 0) project->delete_entry(0);
    refresh();
    const std::string name = "big" + std::to_string(size) + ".htm";
    const std::string head = "<html><body><p>";
    // The opening tags take 15 bytes, so 262129 letters bring the first file to exactly 262144.
    // The size is then asserted, since being one byte off would test the wrong side of the limit.
    write(base / name, head + std::string(size - head.size(), 'x'));
    ASSERT_EQ(fs::file_size(base / name), size);
    EXPECT_EQ(add_files({name}, base), 0);
    EXPECT_EQ(view->scan_progress_shown, size > 262144);
  }
}

TEST_F(AddFiles, AnEditWindowsDocument) {
  mapped_data untitled;
  EXPECT_EQ(view->add_window(&untitled), ERROR_CANCEL);
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_NE(box_texts()[0].find("An untitled window cannot be added to a project."), std::string::npos);
  write(base / "sub" / "w.htm", "w");
  mapped_data named;
  const std::string named_path = (base / "sub" / "w.htm").string();
  // The name is allocated through the document object itself and does not point at the local
  // string. The object above, which got no name, is the untitled case.
  named.current_name = named.caller_local_alloc_data_a(named_path.c_str(), 0);
  use_parameters("Silent: true");
  EXPECT_EQ(view->add_window(&named), 0);
  EXPECT_EQ(entry_names(), std::vector<std::string>{"sub\\w.htm"});
}

// Add Window takes the frame's active document; an open project is refused.
TEST_F(AddFiles, TheActiveWindow) {
  write(base / "active.htm", "a");
  write(base / "other.kvf", "<project/>");
  const struct {
    const char* file;
    uint32_t type;
    int answer;
    const char* box;
  } cases[] = {{"other.kvf", 30721, ERROR_CANCEL, "Cannot add an open project to project."},
               {"active.htm", 0x1901, 0, nullptr}};
  use_parameters("Silent: true");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    int index = -1;
    ASSERT_EQ(documents.new_entry(&index), 0);
    em_entry_s* entry = documents.get_entry(index, 0);
    const std::string path = (base / c.file).string();
    entry->data->current_name = entry->data->caller_local_alloc_data_a(path.c_str(), 0);
    // Nothing is loaded from disk here, so name and type are filled in by hand to make the entry
    // look like an open document.
    entry->data->file_type = c.type;
    entry->container = win::CreateWindowExA(0, "STATIC", c.file, 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The same window handle is in the document's entry and in the frame, which is what makes this
    // entry the active document.
    frame.active_view = entry->container;
    box_texts().clear();
    EXPECT_EQ(view->project_entry_add_window(), c.answer);
    if (c.box != nullptr) {
      ASSERT_EQ(box_texts().size(), 1u);
      EXPECT_NE(box_texts()[0].find(c.box), std::string::npos);
    }
    // The frame lets go of the handle before the window is destroyed and the entry deleted, so it
    // does not point at a dead window during the next case.
    frame.active_view = nullptr;
    win::DestroyWindow(entry->container);
    documents.delete_entry(index);
  }
  EXPECT_EQ(entry_names(), std::vector<std::string>{"active.htm"});
}

// Without "Silent" each file gets the property pages; "Repeat for All
// Entries" gives the rest the first one's properties, and in EDGAR filing
// mode a summary of what was added follows.
TEST_F(AddFiles, ThePagesAndRepeatForAllEntries) {
  for (const char* name : {"one.htm", "two.htm"}) write(base / name, "<p>x</p>");
  support::app()->flags |= 0x01000000;
  use_parameters("");
  // Starts at -1 so that a summary that was not shown cannot be mistaken for one with no rows.
  int summary_rows = -1;
  bool repeat_offered = false;
  const int answer = modal_steps::run(
      {{"Entry Properties",
        [&](HWND sheet) {
          HWND page = reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
          repeat_offered = win::IsWindowVisible(win::GetDlgItem(page, 216)) != 0;
          win::SetDlgItemTextA(page, 205, "Report");
          // With the box checked, the property pages must open only once for the two files. The
          // next window expected is the summary, and the second entry gets the type typed for the
          // first.
          bc::set(page, 216, 1);
          win::PostMessageA(sheet, win::WM_COMMAND, win::IDOK, 0);
        }},
       {"Summary of Information Added",
        [&](HWND d) {
          summary_rows = dc_ctrl::get_row_count(d, 201);
          win::PostMessageA(d, win::WM_COMMAND, win::IDOK, 0);
        }}},
      [&] { return add_files({"one.htm", "two.htm"}, base); });
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(repeat_offered);
  EXPECT_EQ(summary_rows, 2);
  // Asserted, because the checks below read entries 0 and 1 and must not go past the end of the
  // list.
  ASSERT_EQ(project->entry_count(), 2);
  EXPECT_STREQ(project->entry(0)->document_type, "Report");
  EXPECT_STREQ(project->entry(1)->document_type, "Report");
}

// Pages cancelled after a copy: the copy stays and the user is told so.
TEST_F(AddFiles, CancelledPagesAfterACopy) {
  write(outside / "c.htm", "c");
  // The mode answers the copy question in advance, and without "Silent" the property pages still
  // open. The copy is made before they appear, so their Cancel comes too late to prevent it.
  use_parameters("CopyMode: copy");
  const int answer = modal_steps::run(
      "Entry Properties", {[](HWND sheet) { win::PostMessageA(sheet, win::WM_COMMAND, win::IDCANCEL, 0); }},
      [&] { return add_files({"c.htm"}, outside); });
  EXPECT_EQ(answer, ERROR_CANCEL);
  EXPECT_EQ(project->entry_count(), 0);
  EXPECT_TRUE(fs::exists(base / "c.htm"));
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_NE(box_texts()[0].find("Files were copied or moved in this transaction. These changes have not been undone."),
            std::string::npos);
}

}  // namespace project_view_add_files_test
