// The project file list over real files: the filters and paths, files locked
// by another process, documents open in a fake edit manager, message 2003's
// answers, keep-open mode against a second process, the pool and insertion,
// the upload data written back, and the three report forms.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Project/filelist/pfl_class.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_io.h"

namespace fs = std::filesystem;

namespace {

// The answer the fake message box gives, and the number of boxes shown.
int box_answer = mb::IDNO;
int boxes_shown = 0;
int answer_box(mb::mb_control_s* box) {
  if (box->string_id != PFL_MESSAGE_CLOSE_DESKTOP_FILES) return mb::IDOK;  // internal-error notes
  ++boxes_shown;
  return box_answer;
}

// What the desktop close-and-reopen pauses do in a test.
std::function<void()> on_pause;
void test_pause(uint32_t) {
  if (on_pause) on_pause();
}

// A second process that tries to open the file exclusively: 0 when it
// could, else the Windows error of its open.
int open_in_second_process(const std::string& path) {
  const pid_t child = fork();
  if (child == 0) {
    int result = 0;
    HANDLE handle = file::open(path.c_str(), file::FO_READ, &result);
    _exit(handle == INVALID_HANDLE_VALUE ? (result & 0xFF) : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A second process that holds the file exclusively until told to go: it
// writes one byte to `ready` once it holds the file, and ends when the
// parent closes `go`.
struct holder_process {
  pid_t pid = -1;
  int go_write = -1;
  explicit holder_process(const std::string& path) {
    int ready[2], go[2];
    if (pipe(ready) != 0 || pipe(go) != 0) return;
    pid = fork();
    if (pid == 0) {
      // Only its own pipe ends: another holder's would keep that one alive.
      for (int fd = 3; fd < 1024; ++fd)
        if (fd != ready[1] && fd != go[0]) close(fd);
      HANDLE handle = file::open(path.c_str(), file::FO_WRITE);
      char byte = handle != INVALID_HANDLE_VALUE ? 'y' : 'n';
      (void)!write(ready[1], &byte, 1);
      (void)!read(go[0], &byte, 1);
      _exit(0);
    }
    close(ready[1]);
    close(go[0]);
    go_write = go[1];
    char byte = 0;
    (void)!read(ready[0], &byte, 1);
    close(ready[0]);
  }
  void release() {
    if (pid <= 0) return;
    close(go_write);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
  ~holder_process() { release(); }
};

struct file_list_fixture : ::testing::Test {
  pdb_class pdb;
  edit_manager manager;
  fs::path folder;
  void* saved_manager = nullptr;
  uint64_t saved_flags = 0;
  pdb_class* saved_project = nullptr;

  void SetUp() override {
    folder = fs::temp_directory_path() / ("pfl-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    pdb.set_project_filename((folder / "p.kvf").string().c_str());
    ASSERT_EQ(manager.init(), 0);
    saved_manager = support::app()->edit_manager;
    support::app()->edit_manager = &manager;
    // Boxes go to the runner below, not to the console.
    saved_flags = support::app()->flags;
    support::app()->flags &= ~mb::FLAG_CONSOLE;
    saved_project = project::set_pdb_class(&pdb);
    mb::set_dialog_runner(answer_box);
    pfl_set_pause(test_pause);
    box_answer = mb::IDNO;
    boxes_shown = 0;
    on_pause = nullptr;
  }
  void TearDown() override {
    pfl_set_pause(nullptr);
    mb::set_dialog_runner(nullptr);
    project::set_pdb_class(saved_project);
    support::app()->edit_manager = saved_manager;
    support::app()->flags = saved_flags;
    fs::remove_all(folder);
  }
  std::string path(const std::string& name) const { return (folder / name).string(); }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(folder / name, std::ios::binary) << text;
  }
  int add(const char* name, uint32_t type = 6401, uint32_t flags = 0, uint32_t members = 0) {
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(name);
    entry.file_type = type;
    entry.flags = flags;
    entry.member_flags = members;
    return pdb.insert_entry(&entry, -1);
  }
  // Opens a document of the file in the edit manager, with or without
  // changes; a locked one holds its file as an edit window does, else the
  // document is a copy of the text standing for the file.
  mapped_data* open_on_desktop(const std::string& name, bool changed, bool locked = false) {
    int slot = -1;
    EXPECT_EQ(manager.new_entry(&slot), 0);
    mapped_data* document = manager.get_entry(slot, 0)->data;
    if (locked) {
      EXPECT_EQ(document->map_file(path(name).c_str(), MD_MAP_KEEP_TABS), 0);
    } else {
      md_map_control_s request{};
      std::snprintf(request.file_name, sizeof request.file_name, "%s", path(name).c_str());
      request.handle = INVALID_HANDLE_VALUE;
      EXPECT_EQ(document->map_string("x", nullptr, &request), 0);
      EXPECT_EQ(manager.find_entry(path(name).c_str()), slot);
    }
    document->change_counter = changed ? 1 : 0;
    return document;
  }
  std::vector<std::string> text_report(pfl_class& list, const char* prefix) {
    xStringPool pool{"test"};
    EXPECT_EQ(list.report_open_files(&pool, prefix), 0);
    std::vector<std::string> lines;
    std::string text(pool.get_string_pointer(0) ? pool.get_string_pointer(0) : "", pool.get_pool_size());
    size_t start = 0;
    for (size_t end; (end = text.find('\r', start)) != std::string::npos; start = end + 1)
      lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size());
    return lines;
  }
};

TEST_F(file_list_fixture, EntriesPassTheFiltersAndGetPathsAndFileData) {
  write("a.htm", "12345");
  write("sub/b.txt", "1234567890");
  const std::string rooted = path("rooted.htm");
  write("rooted.htm", "123");
  add("a.htm", 6401, 0x105, 0x1);
  add("sub/b.txt", 6145, 0, 0x2);
  add(rooted.c_str(), 6401, 0, 0x1);
  add("missing.htm", 6401, 0, 0x1);
  add("::Title::Cover", 0, 0x01000000, 0x1);  // a placeholder
  add("virtual.htm", 6401, PDB_FLAG_VIRTUAL, 0x1);

  struct row {
    const char* what;
    std::function<void(pfl_class&)> configure;
    std::vector<std::string> names;
  };
  const std::vector<row> rows = {
      {"no filter", [](pfl_class&) {}, {"a.htm", "sub/b.txt", rooted, "missing.htm", "virtual.htm"}},
      {"member", [](pfl_class& l) { l.set_member_filter(0x2); }, {"sub/b.txt"}},
      {"type", [](pfl_class& l) { l.set_type_filter(6401); }, {"a.htm", rooted, "missing.htm", "virtual.htm"}},
      {"both", [](pfl_class& l) { l.set_member_filter(0x1), l.set_type_filter(6145); }, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    pfl_class list;
    r.configure(list);
    ASSERT_EQ(list.create_list(), 0);
    std::vector<std::string> names;
    for (int i = 0; i < list.entry_count(); ++i) names.push_back(list.entries[i].name);
    EXPECT_EQ(names, r.names);
  }

  pfl_class list;
  ASSERT_EQ(list.create_list(), 0);
  ASSERT_EQ(list.entry_count(), 5);
  const pfl_entry_s& a = list.entries[0];
  EXPECT_EQ(std::string(a.path), path("a.htm"));
  EXPECT_EQ(a.size, 5);
  EXPECT_EQ(pdb.entry(0)->size, 5u);  // the project entry is refreshed too
  EXPECT_EQ(a.file_status, 0x105u);   // the entry's last status, nothing new
  EXPECT_EQ(a.open_status, 0u);
  EXPECT_EQ(a.handle, INVALID_HANDLE_VALUE);  // not kept without keep-open mode
  EXPECT_EQ(a.project_index, 0);
  EXPECT_EQ(a.link_index, -1);
  EXPECT_EQ(std::string(list.entries[1].path), path("sub/b.txt"));
  EXPECT_EQ(std::string(list.entries[2].path), rooted);
  const pfl_entry_s& missing = list.entries[3];
  EXPECT_EQ(missing.open_status, PFL_OPEN_FAILED);
  EXPECT_EQ(missing.file_status, 0x102u);
  const pfl_entry_s& virtual_entry = list.entries[4];
  EXPECT_EQ(virtual_entry.open_status, 0u);
  EXPECT_EQ(list.status, PFL_OPEN_FAILED);
  EXPECT_EQ(list.total_size, 18u);
  EXPECT_EQ(text_report(list, "> "), (std::vector<std::string>{"> File Not Found\tmissing.htm\t" + path("missing.htm")}));
  EXPECT_EQ(list.find_entry("MISSING.HTM"), 3);
  EXPECT_EQ(list.find_entry(path("SUB/B.TXT").c_str()), 1);
  EXPECT_EQ(list.find_entry("nothing"), ERROR_EOD);

  // With no open test nothing is opened, and nothing fails.
  pfl_class quiet;
  quiet.set_no_open_test_flag();
  ASSERT_EQ(quiet.create_list(), 0);
  EXPECT_EQ(quiet.status, 0u);
  EXPECT_EQ(quiet.entries[3].file_status, 0u);
}

TEST_F(file_list_fixture, AFileLockedByAnotherProcessIsReported) {
  write("locked.htm", "x");
  add("locked.htm");
  holder_process holder(path("locked.htm"));
  pfl_class list;
  ASSERT_EQ(list.create_list(), 0);
  ASSERT_EQ(list.entry_count(), 1);
  EXPECT_EQ(list.entries[0].open_status, PFL_LOCKED);
  EXPECT_EQ(list.entries[0].file_status, 0x120u);
  EXPECT_EQ(text_report(list, nullptr),
            (std::vector<std::string>{"Open by Another Process\tlocked.htm\t" + path("locked.htm")}));
  EXPECT_EQ(boxes_shown, 0);
}

TEST_F(file_list_fixture, KeptHandlesLockTheFilesUntilClosed) {
  write("a.htm", "x");
  write("b.htm", "y");
  add("a.htm");
  add("b.htm");
  pfl_class list;
  list.set_open_file_mode(0);
  ASSERT_EQ(list.create_list(), 0);
  EXPECT_EQ(list.status, 0u);
  EXPECT_NE(list.entries[0].handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(open_in_second_process(path("a.htm")), 32);
  EXPECT_EQ(open_in_second_process(path("b.htm")), 32);
  ASSERT_EQ(list.close_all_handles(), 0);
  EXPECT_EQ(list.entries[0].handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(list.entry_count(), 2);  // the entries stay for a report
  EXPECT_EQ(open_in_second_process(path("a.htm")), 0);
  EXPECT_EQ(open_in_second_process(path("b.htm")), 0);
}

TEST_F(file_list_fixture, DesktopDocumentsAreMarkedOpen) {
  write("open.htm", "x");
  write("changed.htm", "y");
  add("open.htm");
  add("changed.htm");
  open_on_desktop("open.htm", false);
  open_on_desktop("changed.htm", true);
  pfl_class list;
  list.set_open_file_mode(0);
  list.set_auto_close_to_open(1);
  ASSERT_EQ(list.create_list(), 0);
  // Not locked by the window: opened, kept, and still counted as on the desktop.
  EXPECT_EQ(list.entries[0].open_status, PFL_OPEN_DESKTOP);
  EXPECT_NE(list.entries[0].handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(list.entries[1].open_status, PFL_OPEN_DESKTOP | PFL_OPEN_MODIFIED);
  EXPECT_EQ(list.status, 0x10001u);
  EXPECT_EQ(boxes_shown, 0);  // unsaved changes: no question
  EXPECT_EQ(text_report(list, nullptr), (std::vector<std::string>{"Open Local\topen.htm\t" + path("open.htm"),
                                                                  "Open Local\tchanged.htm\t" + path("changed.htm")}));
  // A window that holds its file locked: the lock is not counted as a failure.
  list.close_all_handles();
  write("held.htm", "z");
  add("held.htm");
  open_on_desktop("held.htm", false, true);
  pfl_class again;
  again.set_no_open_test_flag();
  ASSERT_EQ(again.create_list(), 0);
  EXPECT_EQ(again.status, 0u);
  pfl_class locked;
  ASSERT_EQ(locked.create_list(), 0);
  EXPECT_EQ(locked.entries[2].open_status, PFL_OPEN_DESKTOP);
  EXPECT_EQ(locked.entries[2].handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(locked.entries[2].file_status, 0u);
}

TEST_F(file_list_fixture, TheAnswersToMessage2003) {
  write("one.htm", "1");
  write("two.htm", "22");
  add("one.htm");
  add("two.htm");
  open_on_desktop("one.htm", false);
  open_on_desktop("two.htm", false);
  struct row {
    const char* what;
    int answer;
    bool windows_let_go;  // the holder goes when the windows are closed
    int result;
    uint32_t status_low;
    bool first_kept, second_kept;
    uint32_t second_file_status;
  };
  const row rows[] = {
      {"No", mb::IDNO, true, 0, 0x1, false, false, 0x0},
      {"Cancel", mb::IDCANCEL, true, ERROR_CANCEL, 0x1, false, false, 0x0},
      {"Yes", mb::IDYES, true, 0, 0x0, true, true, 0x0},
      {"Yes, the first reopen fails", mb::IDYES, false, 0, 0x1, false, false, 0x0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    auto one = std::make_unique<holder_process>(path("one.htm"));
    auto two = std::make_unique<holder_process>(path("two.htm"));
    on_pause = [&] {
      if (r.windows_let_go) one.reset(), two.reset();
    };
    box_answer = r.answer;
    boxes_shown = 0;
    pfl_class list;
    list.set_open_file_mode(0);
    list.set_auto_close_to_open(1);
    EXPECT_EQ(list.create_list(), r.result);
    EXPECT_EQ(boxes_shown, 1);
    EXPECT_EQ(list.status & 0xFF, r.status_low);
    ASSERT_EQ(list.entry_count(), 2);
    EXPECT_EQ(list.entries[0].handle != INVALID_HANDLE_VALUE, r.first_kept);
    EXPECT_EQ(list.entries[1].handle != INVALID_HANDLE_VALUE, r.second_kept);
    EXPECT_EQ(list.entries[1].file_status, r.second_file_status);
    if (r.first_kept) EXPECT_EQ(list.entries[0].size, 1);
    if (r.answer == mb::IDYES && !r.windows_let_go) EXPECT_EQ(list.entries[0].file_status, 0x100u | 32 | PFL_LOCKED);
    on_pause = nullptr;
  }
}

TEST_F(file_list_fixture, ErrorsAboveTheByteAreUnknown) {
  // A web address whose host is too long fails with a code above 255.
  const std::string address = "http://" + std::string(300, 'h') + "/page.htm";
  add(address.c_str());
  pv_xa_entry_s rows[] = {{0, PV_XA_NAME_IS_PATH}, {-1, 0}, {5, 0}, {0, 1}, {0, PV_XA_NO_OPEN}};
  pfl_class list;
  ASSERT_EQ(list.create_list(rows, 5), 0);
  ASSERT_EQ(list.entry_count(), 3);  // the negative and the unknown index are skipped
  EXPECT_EQ(list.entries[0].file_status, 0x100u);
  EXPECT_EQ(list.entries[0].open_status, PFL_OPEN_FAILED);
  EXPECT_STREQ(list.entries[1].path, "");  // a dependency row gets no path
  EXPECT_EQ(list.entries[1].open_status, PFL_OPEN_FAILED);
  EXPECT_EQ(list.entries[2].open_status, 0u);  // not opened
  char text[600];
  EXPECT_STREQ(pfl_class::condition_text(list.entries[0], true, text, sizeof text), "Unknown Error");
}

TEST_F(file_list_fixture, ConditionTexts) {
  struct row {
    uint32_t file_status, open_status;
    const char* dialog;
    const char* text;
  };
  const row rows[] = {
      {0x100, PFL_OPEN_FAILED, "Unknown Error", "Unknown Error"},
      {0x102, PFL_OPEN_FAILED, "File Not Found", "File Not Found"},
      {0x103, PFL_OPEN_FAILED, "Path Not Found", "Path Not Found"},
      {0x120, PFL_LOCKED, "Open by Another Process", "Open by Another Process"},
      {0x120, PFL_OPEN_DESKTOP, "Open", "Open Local"},
      {0x000, PFL_OPEN_DESKTOP | PFL_OPEN_MODIFIED, "Open", "Open Local"},
  };
  for (const row& r : rows) {
    pfl_entry_s entry{};
    entry.file_status = r.file_status;
    entry.open_status = r.open_status;
    char text[600];
    EXPECT_STREQ(pfl_class::condition_text(entry, false, text, sizeof text), r.dialog);
    EXPECT_STREQ(pfl_class::condition_text(entry, true, text, sizeof text), r.text);
  }
  // Any other code: its Windows error text.
  pfl_entry_s denied{};
  denied.file_status = 0x105;
  denied.open_status = PFL_OPEN_FAILED;
  char text[600];
  pfl_class::condition_text(denied, true, text, sizeof text);
  EXPECT_GT(std::strlen(text), 0u);
  EXPECT_STRNE(text, "Unknown Error");
}

TEST_F(file_list_fixture, TypeFilterSlotsAndInsertion) {
  pfl_class list;
  EXPECT_EQ(list.set_type_filter(6401), 0);
  EXPECT_EQ(list.set_type_filter(6145), 1);
  EXPECT_EQ(list.set_type_filter(6401), 0);  // a code twice: its first slot
  for (uint32_t code = 100; code < 130; ++code) EXPECT_GE(list.set_type_filter(code), 0);
  EXPECT_EQ(list.set_type_filter(999), ERROR_OVERFLOW);  // the 33rd code
  EXPECT_EQ(list.set_type_filter(129), 31);

  // Insertion at 0 into three entries, and positions out of range.
  pfl_class table;
  for (const char* name : {"a", "b", "c"}) {
    pfl_entry_s entry{};
    entry.name = const_cast<char*>(name);
    ASSERT_EQ(table.insert_entry(&entry, -1), 0);
  }
  pfl_entry_s first{};
  first.name = const_cast<char*>("first");
  first.path = const_cast<char*>("/x/first");
  ASSERT_EQ(table.insert_entry(&first, 0), 0);
  std::vector<std::string> names;
  for (int i = 0; i < table.entry_count(); ++i) names.push_back(table.entries[i].name);
  EXPECT_EQ(names, (std::vector<std::string>{"first", "a", "b", "c"}));
  EXPECT_EQ(table.insert_entry(&first, 5), ERROR_PARAMETER | 1);
  EXPECT_EQ(table.insert_entry(&first, -2), ERROR_PARAMETER | 1);
  EXPECT_EQ(table.entry_count(), 4);
  // An entry of the list itself copied back in, while the pool grows many times.
  for (int i = 0; i < 3000; ++i) {
    const std::string long_name = std::string(200, 'n') + std::to_string(i);
    pfl_entry_s entry = table.entries[i % table.entry_count()];
    if (i % 2) entry.name = const_cast<char*>(long_name.c_str());
    ASSERT_EQ(table.insert_entry(&entry, -1), 0);
  }
  EXPECT_STREQ(table.entries[0].name, "first");
  EXPECT_STREQ(table.entries[0].path, "/x/first");
  EXPECT_STREQ(table.entries[3].name, "c");
  EXPECT_EQ(std::string(table.entries[4 + 2999].name), std::string(200, 'n') + "2999");
}

TEST_F(file_list_fixture, UploadDataGoesBackIntoTheProject) {
  write("a.htm", "x");
  write("b.htm", "y");
  add("a.htm");
  add("b.htm");
  pfl_class list;
  ASSERT_EQ(list.create_list(), 0);
  pdb.reset_change_count();
  // Nothing uploaded: the project stays unchanged.
  ASSERT_EQ(list.update_pdb_lu_data(), 0);
  EXPECT_EQ(pdb.change_counter, 0);
  list.entries[1].uploaded = 1;
  list.entries[1].upload_size = 77;
  list.entries[1].server_time = FILETIME{5, 6};
  list.entries[1].upload_modified = FILETIME{7, 8};
  list.entries[0].upload_size = 99;  // not uploaded: not written
  ASSERT_EQ(list.update_pdb_lu_data(), 0);
  EXPECT_EQ(pdb.change_counter, 1);
  EXPECT_EQ(pdb.entry(1)->upload_size, 77u);
  EXPECT_EQ(pdb.entry(1)->server_time.dwLowDateTime, 5u);
  EXPECT_EQ(pdb.entry(1)->upload_time.dwHighDateTime, 8u);
  EXPECT_EQ(pdb.entry(0)->upload_size, 0u);
}

TEST_F(file_list_fixture, NoEditManagerIsACondition) {
  support::app()->edit_manager = nullptr;
  pfl_class list;
  EXPECT_EQ(list.create_list(), ERROR_CONDITION);
  EXPECT_EQ(list.append_list(&pdb, nullptr), ERROR_CONDITION);
}

TEST_F(file_list_fixture, TheReportInAFileUsesCrLf) {
  add("gone.htm");
  add("also-gone.htm");
  pfl_class list;
  ASSERT_EQ(list.create_list(), 0);
  const std::string out = path("report.txt");
  HANDLE handle = file::create(out.c_str(), file::FO_WRITE);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(list.report_open_files(handle, "! "), 0);
  file::close(handle);
  std::ifstream in(out, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "! File Not Found\tgone.htm\t" + path("gone.htm") + "\r\n! File Not Found\talso-gone.htm\t" +
                      path("also-gone.htm") + "\r\n");
}

TEST_F(file_list_fixture, SharedDocumentsForEditingTools) {
  write("a.htm", "<p>a</p>");
  add("a.htm");
  add("missing.htm");
  pfl_class list;
  list.set_no_open_test_flag();
  ASSERT_EQ(list.create_list(), 0);
  EXPECT_EQ(list.open_as_edit_access(0), static_cast<int>(0x80000001u));
  ASSERT_NE(list.entries[0].document, nullptr);
  EXPECT_GT(list.entries[0].document->line_count, 0);
  EXPECT_EQ(list.entries[1].document, nullptr);
  EXPECT_EQ(list.entries[1].open_status, PFL_OPEN_FAILED);
  list.close_all_handles();
  EXPECT_EQ(list.entries[0].access, nullptr);
  EXPECT_EQ(list.entries[0].document, nullptr);
}

}  // namespace
