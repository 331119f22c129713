// The Compare Documents tool worked offscreen: a run with its result file,
// log and opened result, the remembered settings, the refusals that keep
// the dialog open, the two check boxes, and a document compared in the
// unsaved state of its edit window.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Review/revision/html_revision.h"
#include "FrameWork/Review/revision/tests/revision_tools_fixture.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

namespace fs = std::filesystem;
using revision_testing::command;
using revision_testing::dialog_step;
using revision_testing::item_text;
using revision_testing::with_steps;

// Each dialog step names the caption of the box it is meant for.
constexpr const char* kCompareCaption = "Compare Documents";

// What the tool handed to its log shower. Lines and entries are filled in pairs, so one index
// serves both.
struct shown_log_s {
  int calls = 0;
  std::string target, tab;
  std::vector<std::string> lines;
  std::vector<log_entry_s> entries;
};
// The log shower is a plain function without a context argument, so its record is kept in a static
// that the fixture empties before each test.
shown_log_s& shown_log() {
  static shown_log_s shown;
  return shown;
}
// Stands in for the log window. The lines are copied out during the call, so the tests do not
// depend on how long the log lives, and reading stops at the first index that get_message refuses.
int record_log(class log* changes, const char* target, const char* tab) {
  shown_log_s& shown = shown_log();
  ++shown.calls;
  shown.target = target;
  shown.tab = tab;
  char line[2048];
  log_entry_s entry{};
  for (int i = 0; changes->get_message(i, line, sizeof line) >= 0; ++i) {
    shown.lines.emplace_back(line);
    changes->get_message_entry(i, &entry);
    shown.entries.push_back(entry);
  }
  return 0;
}

std::vector<std::string>& opened_files() {
  static std::vector<std::string> opened;
  return opened;
}
// The shape in which record_open reads its untyped argument; the fields must match in order and
// type what the caller of open_file passes.
struct open_request_s {
  const char* name;
  int32_t file_type;
  uint32_t flags;
};
// Notes a file as its name, a space and its type number, and opens nothing.
int record_open(void* argument) {
  auto* request = static_cast<open_request_s*>(argument);
  opened_files().push_back(std::string(request->name) + " " + std::to_string(request->file_type));
  return 0;
}

// Binary mode keeps the \r\n of the result as written, which the expected texts spell out.
std::string read_compare_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void set_check(HWND window, int id, int state) {
  win::SendDlgItemMessageA(window, id, win::BM_SETCHECK, static_cast<WPARAM>(state), 0);
}

// Puts recorders in place of the log window and the file opener, gives the application record an
// edit manager, and lays out a base and a revised file that differ by one inserted word.
class CompareDocs : public revision_testing::RevisionTools {
 protected:
  void SetUp() override {
    RevisionTools::SetUp();
    // Copied before the first change to the record, so that TearDown can put everything back in
    // one assignment.
    saved = *support::app();
    ASSERT_EQ(manager.init(), 0);
    support::app()->edit_manager = &manager;
    support::app()->open_file = record_open;
    html_revision::set_log_shower(record_log);
    shown_log() = shown_log_s{};
    opened_files().clear();
    // The process id and the test name keep runs side by side out of each other's files; what an
    // earlier run left under the same name is removed first.
    folder = fs::temp_directory_path() /
             ("compare_docs_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    write(base_path(), "<P>a b c</P>");
    write(revised_path(), "<P>a x b c</P>");
  }
  // The record is restored here, while the manager member still exists, so the application never
  // points at a destroyed manager.
  void TearDown() override {
    html_revision::set_log_shower(nullptr);
    *support::app() = saved;
    fs::remove_all(folder);
    RevisionTools::TearDown();
  }
  std::string base_path() const { return (folder / "base.htm").string(); }
  std::string revised_path() const { return (folder / "revised.htm").string(); }
  std::string result_path() const { return (folder / "result.htm").string(); }
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // tool reads it.
  void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // A step that fills the three fields and the check boxes and presses OK.
  dialog_step fill(const std::string& base, const std::string& revised, const std::string& result, int open_result,
                   int create_log) {
    // Captures by value, because the step runs inside the dialog, long after the arguments of fill
    // are gone.
    return {kCompareCaption, [=](HWND window) {
              win::SetDlgItemTextA(window, 201, base.c_str());
              win::SetDlgItemTextA(window, 203, revised.c_str());
              win::SetDlgItemTextA(window, 205, result.c_str());
              set_check(window, 213, open_result);
              set_check(window, 214, create_log);
              command(window, win::IDOK);
            }};
  }
  // A new tool with empty paths for each run, so whatever a later run remembers does not come from
  // the object or from its arguments. The steps work the dialog while compare_docs waits in it,
  // and its result code is returned.
  int run(std::vector<dialog_step> steps) {
    html_revision tool;
    return with_steps(std::move(steps), [&] { return tool.compare_docs("", "", ""); });
  }

  dll_control_s saved{};
  edit_manager manager;
  fs::path folder;
};

TEST_F(CompareDocs, ARunWritesTheResultOpensItAndListsTheChanges) {
  ASSERT_EQ(run({fill(base_path(), revised_path(), result_path(), 1, 1)}), 0);
  // The inputs have no line end; the result gets one.
  EXPECT_EQ(read_compare_file(result_path()), "<P>a <R>x</R> b c</P>\r\n");
  EXPECT_EQ(opened_files(), std::vector<std::string>{result_path() + " 6401"});
  const shown_log_s& shown = shown_log();
  ASSERT_EQ(shown.calls, 1);
  EXPECT_EQ(shown.tab, "Comapre");
  EXPECT_EQ(shown.target, result_path());
  const std::vector<std::string> lines = {"HTML Compare Documents ",
                                          "     Original File:    " + base_path(),
                                          "     Revised File:    " + revised_path(),
                                          "     Marked/Result File:    " + result_path(),
                                          "Changes:",
                                          "     INSERTED:   x"};
  EXPECT_EQ(shown.lines, lines);
  ASSERT_EQ(shown.entries.size(), lines.size());
  // In "<P>a <R>x" the R tag starts at column 5 and is 3 characters long, so the x stands at 8,
  // the same start plus 3 that normalize_log_positions stores.
  EXPECT_EQ(shown.entries.back().sx, 8);  // just after the <R>
  EXPECT_EQ(shown.entries.back().sy, 0);
  // The entry marks a point, not a range: -1 is passed for the end.
  EXPECT_EQ(shown.entries.back().ex, -1);
  EXPECT_TRUE(boxes().empty());
  // The original must come through the run unchanged.
  EXPECT_EQ(read_compare_file(base_path()), "<P>a b c</P>");
}

// The first run leaves opening off and the log on, so the two boxes must come back with different
// values and a mix-up of them would show.
TEST_F(CompareDocs, TheSecondRunShowsTheLastRunsPathsAndOptions) {
  ASSERT_EQ(run({fill(base_path(), revised_path(), result_path(), 0, 1)}), 0);
  std::string base, revised, result;
  // Starting from -1, a value neither box state has, makes the checks fail if the step never reads
  // the dialog.
  int open_result = -1, create_log = -1, case_changes = -1;
  ASSERT_EQ(run({{kCompareCaption,
                  [&](HWND window) {
                    base = item_text(window, 201);
                    revised = item_text(window, 203);
                    result = item_text(window, 205);
                    open_result = static_cast<int>(win::SendDlgItemMessageA(window, 213, win::BM_GETCHECK, 0, 0));
                    create_log = static_cast<int>(win::SendDlgItemMessageA(window, 214, win::BM_GETCHECK, 0, 0));
                    case_changes = static_cast<int>(win::SendDlgItemMessageA(window, 209, win::BM_GETCHECK, 0, 0));
                    command(window, win::IDCANCEL);
                  }}}),
            ERROR_CANCEL);
  EXPECT_EQ(base, base_path());
  EXPECT_EQ(revised, revised_path());
  EXPECT_EQ(result, result_path());
  EXPECT_EQ(open_result, 0);
  EXPECT_EQ(create_log, 1);
  // No step sets box 209, so its checked state comes from the tool itself.
  EXPECT_EQ(case_changes, 1);
}

TEST_F(CompareDocs, TheSameFileKeepsTheDialogOpen) {
  // Another spelling of the base file's path. A comparison of the strings alone would take the two
  // for different files.
  const std::string other_name = (folder / "." / "base.htm").string();
  struct row {
    const char* name;
    std::string base, revised, result;
    const char* box;
  };
  const row rows[] = {
      {"original and revised", base_path(), other_name, result_path(),
       "The 'Original' and 'Revised' files must be different."},
      {"result and original", base_path(), revised_path(), other_name,
       "The 'Result' file cannot be the same as the 'Original' or 'Revised' file."},
      {"result and revised", base_path(), revised_path(), revised_path(),
       "The 'Result' file cannot be the same as the 'Original' or 'Revised' file."},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Emptied for each row, or the text checked below could be left over from the row before.
    boxes().clear();
    bool still_open = false;
    // The first step presses OK and is refused; the second can only run if the dialog is still
    // there, and it cancels to end the run.
    EXPECT_EQ(run({fill(r.base, r.revised, r.result, 0, 0),
                   {kCompareCaption,
                    [&](HWND window) {
                      still_open = true;
                      command(window, win::IDCANCEL);
                    }}}),
              ERROR_CANCEL);
    EXPECT_TRUE(still_open);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back(), r.box);
    EXPECT_FALSE(fs::exists(result_path()));
    // In the last two rows the result path names an input, so the unchanged contents show that
    // nothing was written over it.
    EXPECT_EQ(read_compare_file(base_path()), "<P>a b c</P>");
    EXPECT_EQ(read_compare_file(revised_path()), "<P>a x b c</P>");
  }
}

TEST_F(CompareDocs, TheCheckBoxesDecideOpeningAndTheLog) {
  struct row {
    int open_result, create_log;
    size_t opened;
    int logs;
  };
  // The three combinations with a box off; both on is covered by the first test.
  for (const row& r : {row{0, 1, 0, 1}, row{1, 0, 1, 0}, row{0, 0, 0, 0}}) {
    // Traced as a two-digit number, opening in the tens and log in the units: 1, 10 and 0.
    SCOPED_TRACE(r.open_result * 10 + r.create_log);
    opened_files().clear();
    shown_log() = shown_log_s{};
    // Without this the file of the previous row would satisfy the check of the result.
    fs::remove(result_path());
    ASSERT_EQ(run({fill(base_path(), revised_path(), result_path(), r.open_result, r.create_log)}), 0);
    EXPECT_EQ(read_compare_file(result_path()), "<P>a <R>x</R> b c</P>\r\n");
    EXPECT_EQ(opened_files().size(), r.opened);
    EXPECT_EQ(shown_log().calls, r.logs);
  }
}

TEST_F(CompareDocs, AnOpenDocumentIsComparedInItsUnsavedState) {
  int index = -1;
  ASSERT_EQ(manager.new_entry(&index), 0);
  em_entry_s* entry = manager.get_entry(index, 0);
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(entry->data, nullptr);
  uint64_t flags = MD_MAP_KEEP_TABS;
  // The window's text has a y that the file on disk lacks, so a y in the result can only come from
  // the window.
  ASSERT_EQ(entry->data->map_string("<P>a x b y c</P>", &flags, nullptr), 0);
  const std::string name = revised_path();  // the document points at it
  // The entry carries the path typed into the dialog, which is what ties the open document to the
  // revised file.
  entry->data->current_name = name.c_str();
  entry->data->file_type = 6401;
  ASSERT_EQ(run({fill(base_path(), revised_path(), result_path(), 0, 0)}), 0);
  // Compared to the character: the space after x lies inside the first mark, while the y is marked
  // alone.
  EXPECT_EQ(read_compare_file(result_path()), "<P>a <R>x </R>b <R>y</R> c</P>\r\n");
  // The comparison must not save the window's text to disk.
  EXPECT_EQ(read_compare_file(revised_path()), "<P>a x b c</P>");
  // Deleted while the name string is still alive, since the document holds a pointer into it.
  manager.delete_entry(index);
}

}  // namespace
