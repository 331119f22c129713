// Publishing a project of HTML files on disk: Update Fields without HTML,
// the HTML Help project text and its compiled file (chmcmd, listed by
// chmls), the compiler's error lines, the backup archive (listed by
// unzip -l), the proposed backup name, and the upload to an FTP server
// (pyftpdlib on 127.0.0.1).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Project/publish/publish.h"
#include "FrameWork/Project/publish/publish_detail.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/files/tests/ftp_test_server.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace {

namespace fs = std::filesystem;
using test_boxes::box_answers;
using test_boxes::box_texts;

// A copy of one log line. The type is cut to its low four bits, and the tests look for 1 on plain
// lines and 4 on errors.
struct shown_line_s {
  uint32_t type;
  std::string text;
};
// The lines live in a function-local static because the recorder is a plain function without
// access to the fixture. SetUp() empties them, as they would otherwise carry over from test to
// test.
std::vector<shown_line_s>& publish_shown() {
  static std::vector<shown_line_s> lines;
  return lines;
}
std::string& publish_shown_tab() {
  static std::string tab;
  return tab;
}
// Takes the place of the log window through set_log_display(). It copies the lines at once, so
// tests can read them after the run, and clears the earlier ones, so only the last log shown
// remains.
int publish_record_log(class log* messages, const char* tab_name) {
  publish_shown_tab() = tab_name;
  publish_shown().clear();
  for (int i = 0;; ++i) {
    log_entry_s entry{};
    // The log is walked by index until it reports a negative result, which marks the end.
    if (messages->get_message_entry(i, &entry) < 0) break;
    char text[8192] = "";
    messages->get_message(i, text, sizeof text);
    publish_shown().push_back({entry.type & 0xF, text});
  }
  return 0;
}

// Binary mode keeps "\r\n" as written, which the comparisons with expected text rely on. A file
// that cannot be opened gives an empty string, not a failure.
std::string publish_read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Returns what the command prints on standard output. The exit code is not looked at, and a pipe
// that cannot be opened gives an empty string, so a failed command shows up in the checks on the
// text.
std::string publish_run(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// Gives each test a project in its own temporary folder and puts test objects in place of
// process-wide state: the edit manager, the flags, the current project, the box runner and the log
// display. TearDown() has to undo each of these, because pdb and manager end with the fixture.
class Publish : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 leaves a platform chosen in the environment alone. The variable is set
    // before any window class is registered.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    dialog_module::register_window_classes();
  }
  void SetUp() override {
    platform::ui_set_quiet(true);
    // Process number and test name together keep parallel runs apart.
    folder = fs::temp_directory_path() / ("cadrel-publish-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An aborted run with the same name may have left files that would upset the checks for files
    // that must not exist.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The base name of the project file returns in the outputs: Annual.hhp, Annual.hhc,
    // Annual.chm.
    pdb.set_project_filename((folder / "Annual.kvf").string().c_str());
    ASSERT_EQ(manager.init(), 0);
    saved_manager = support::app()->edit_manager;
    support::app()->edit_manager = &manager;
    saved_flags = support::app()->flags;
    support::app()->flags &= ~mb::FLAG_CONSOLE;
    saved_project = project::set_pdb_class(&pdb);
    // Message boxes are answered with OK without a user, so no test waits on one.
    mb::set_dialog_runner(test_boxes::answer_box<mb::IDOK>);
    box_texts().clear();
    box_answers().clear();
    publish::set_log_display(publish_record_log);
    publish_shown().clear();
    publish_shown_tab().clear();
  }
  void TearDown() override {
    publish::set_log_display(nullptr);
    mb::set_dialog_runner(nullptr);
    project::set_pdb_class(saved_project);
    support::app()->edit_manager = saved_manager;
    support::app()->flags = saved_flags;
    fs::remove_all(folder);
  }
  // Writes a small page and enters it in the project as type 6401, the type the tests use for
  // HTML. A name with a folder needs that folder to exist already, since a file stream does not
  // create it.
  void page(const std::string& name, const std::string& title) {
    std::ofstream(folder / name, std::ios::binary)
        << "<html><head><title>" << title << "</title></head><body><h1>" << title << "</h1><p>" << title
        << " text</p></body></html>\r\n";
    add(name.c_str(), 6401);
  }
  // Only the project entry is made, not the file, which lets a test add a name that is missing on
  // disk. A failed ASSERT leaves this helper only; the test itself goes on.
  void add(const char* name, uint32_t type) {
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(name);
    entry.file_type = type;
    ASSERT_GE(pdb.insert_entry(&entry, -1), 0);
  }
  // Action 0 makes the help files and 2 makes none. The zeroed rest means no backup file and no
  // workshop folder, and a test sets those it needs.
  pp_html_help_s options(int action) {
    pp_html_help_s o{};
    std::snprintf(o.destination, sizeof o.destination, "%s/", folder.c_str());
    o.action = action;
    o.quiet = 0;
    return o;
  }
  std::vector<std::string> shown_with(uint32_t type) {
    std::vector<std::string> lines;
    for (const shown_line_s& line : publish_shown())
      if (line.type == type) lines.push_back(line.text);
    return lines;
  }
  // Empty when no box was shown, so it can be streamed into any failure message.
  std::string last_box() const { return box_texts().empty() ? std::string() : box_texts().back(); }

  pdb_class pdb;
  edit_manager manager;
  fs::path folder;
  // The values found at SetUp(), held so that TearDown() can put them back.
  void* saved_manager = nullptr;
  uint64_t saved_flags = 0;
  pdb_class* saved_project = nullptr;
};

// A project whose only file is of type 6145 has nothing to publish. The box text and the untouched
// file are checked, then the same project goes through html_help() with a second publish object.
TEST_F(Publish, UpdateFieldsWithoutHtmlFilesChangesNothing) {
  std::ofstream(folder / "notes.txt") << "plain";
  add("notes.txt", 6145);
  publish run;
  EXPECT_EQ(run.update_fields(), ERROR_CANCEL);
  EXPECT_EQ(last_box(), "There are no matching files for publishing.");
  EXPECT_EQ(publish_read(folder / "notes.txt"), "plain");
  // HTML Help says the same, and writes no help files.
  pp_html_help_s o = options(0);
  publish help;
  EXPECT_EQ(help.html_help(&o), ERROR_CANCEL);
  EXPECT_FALSE(fs::exists(folder / "Annual.hhp"));
}

TEST_F(Publish, HelpProjectTextAndItsCompiledFile) {
  if (!fs::exists("/usr/bin/chmcmd") || !fs::exists("/usr/bin/chmls")) GTEST_SKIP() << "chmcmd (fp-utils) missing";
  page("a.htm", "Alpha");
  page("b.htm", "Beta");
  pp_html_help_s o = options(0);
  publish run;
  ASSERT_EQ(run.html_help(&o), 0) << last_box();
  // No field variables: no default topic; no index bookmarks: no index file.
  EXPECT_STREQ(run.topic_file, "");
  EXPECT_FALSE(fs::exists(folder / "Annual.hhk"));
  // The whole text is compared, so the order of the sections, the blank lines and the "\r\n"
  // endings all count.
  EXPECT_EQ(publish_read(folder / "Annual.hhp"),
            "[OPTIONS]\r\nCompatibility=1.1 or later\r\nCompiled file=Annual.chm\r\nContents file=Annual.hhc\r\n"
            "Display compile progress=Yes\r\nFull-text search=Yes\r\n"
            "Language=0x409 English (United States)\r\n\r\n[FILES]\r\na.htm\r\nb.htm\r\n\r\n[INFOTYPES]\r\n\r\n");
  ASSERT_TRUE(fs::exists(folder / "Annual.chm"));
  // Error output is joined in, so that a failed check prints the reason with the listing.
  const std::string listing = publish_run("chmls '" + (folder / "Annual.chm").string() + "' 2>&1");
  std::vector<std::string> pages;
  std::istringstream lines(listing);
  // Takes what follows the first " /" of a line and keeps names ending in ".htm": a line ending in
  // " /a.htm" gives "a.htm", while other entries of the compiled file are dropped.
  for (std::string line; std::getline(lines, line);) {
    const size_t slash = line.find(" /");
    if (slash == std::string::npos) continue;
    const std::string name = line.substr(slash + 2);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".htm") == 0) pages.push_back(name);
  }
  EXPECT_EQ(pages, (std::vector<std::string>{"a.htm", "b.htm"})) << listing;
  EXPECT_EQ(publish_shown_tab(), "Publish HTML Help");
  bool heading = false;
  for (const shown_line_s& line : publish_shown()) heading |= line.text.find("MS HTML Help Compiler Messages:") != std::string::npos;
  EXPECT_TRUE(heading);
}

TEST_F(Publish, CompilerErrorLinesAreErrors) {
  page("a.htm", "Alpha");
  // A stand-in compiler in its own workshop folder.
  const fs::path workshop = folder / "workshop";
  fs::create_directories(workshop);
  {
    // The inner scope closes the script before it is run. Unwritten text would be missing, and
    // Linux refuses to execute a file that is still open for writing.
    std::ofstream script(workshop / "chmcmd");
    // The error line carries blanks on both sides and is followed by an empty line, so more than
    // the simplest output is tried.
    script << "#!/bin/sh\necho \"Compiling $1\"\necho \"  Error: a.htm not found  \"\necho\necho \"done\"\n";
  }
  fs::permissions(workshop / "chmcmd", fs::perms::owner_all);
  pp_html_help_s o = options(0);
  std::snprintf(o.workshop_folder, sizeof o.workshop_folder, "%s", workshop.c_str());
  publish run;
  // An error line from the compiler is logged but does not fail the run, hence the 0.
  ASSERT_EQ(run.html_help(&o), 0);
  std::vector<std::string> compiler_errors;
  // Other type 4 lines may be in the log, so only those with "Error: " are counted.
  for (const std::string& line : shown_with(4))
    if (line.find("Error: ") != std::string::npos) compiler_errors.push_back(line);
  ASSERT_EQ(compiler_errors.size(), 1u);
  EXPECT_NE(compiler_errors[0].find("Error: a.htm not found"), std::string::npos) << compiler_errors[0];
  bool compiling = false, done = false;
  for (const std::string& line : shown_with(1)) {
    // The script prints its first argument, so this also shows that the compiler is given the
    // project's name without a folder.
    compiling |= line.find("Compiling Annual.hhp") != std::string::npos;
    done |= line.find("done") != std::string::npos;
  }
  EXPECT_TRUE(compiling);
  EXPECT_TRUE(done);
}

// A backup works without help files: action 2 still writes the archive. It must hold both pages
// but not notes.txt, which is in the project under another type.
TEST_F(Publish, BackupArchiveHoldsTheHtmlFiles) {
  if (!fs::exists("/usr/bin/unzip")) GTEST_SKIP() << "unzip missing";
  page("a.htm", "Alpha");
  page("b.htm", "Beta");
  std::ofstream(folder / "notes.txt") << "plain";
  add("notes.txt", 6145);
  pp_html_help_s o = options(2);  // no action: no help files
  std::snprintf(o.backup_file, sizeof o.backup_file, "%s", (folder / "backup.zip").c_str());
  publish run;
  ASSERT_EQ(run.html_help(&o), 0) << last_box();
  const std::string listing = publish_run("unzip -l '" + (folder / "backup.zip").string() + "'");
  EXPECT_NE(listing.find("a.htm"), std::string::npos) << listing;
  EXPECT_NE(listing.find("b.htm"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("notes.txt"), std::string::npos) << listing;
  EXPECT_FALSE(fs::exists(folder / "Annual.hhp"));
}

TEST_F(Publish, InteractiveBackupNameIsProposedFromTheProject) {
  page("a.htm", "Alpha");
  std::string proposed, action_text;
  bool backup_enabled_before = true;
  publish run;
  const int rc = modal_steps::run("Create HTML Help", {[&](HWND w) {
    // Read before the click below, because the name field must start out disabled.
    backup_enabled_before = win::IsWindowEnabled(win::GetDlgItem(w, 203)) != 0;
    // BM_SETCHECK changes the box without telling the dialog, so the click message is sent by hand
    // afterwards. Its high word is the notification code and its low word the control number, 202.
    win::SendDlgItemMessageA(w, 202, win::BM_SETCHECK, 1, 0);
    win::SendMessageA(w, win::WM_COMMAND, (static_cast<WPARAM>(win::BN_CLICKED) << 16) | 202,
                      reinterpret_cast<LPARAM>(win::GetDlgItem(w, 202)));
    char text[4096] = "";
    win::GetDlgItemTextA(w, 203, text, sizeof text);
    proposed = text;
    // Posted, not sent, so this step returns before the dialog begins to close.
    win::PostMessageA(w, win::WM_COMMAND, win::IDCANCEL, 0);
  }}, [&] { return run.html_help(nullptr); });
  EXPECT_EQ(rc, ERROR_CANCEL);
  EXPECT_FALSE(backup_enabled_before);
  // rfind with position 0 is a test for the beginning of the string. It and the size check are
  // fatal, because the fixed positions below would be meaningless for another text.
  ASSERT_EQ(proposed.rfind("Annual (", 0), 0u) << proposed;
  const std::string tail = " Publish Backup).zip";
  // "Annual (" has 8 characters, the date 10 and the tail 20, so the proposed name must have 38.
  // The date therefore starts at position 8.
  ASSERT_EQ(proposed.size(), std::string("Annual (").size() + 10 + tail.size());
  EXPECT_EQ(proposed.substr(proposed.size() - tail.size()), tail);
  const std::string day = proposed.substr(8, 10);  // YYYY-MM-DD
  EXPECT_EQ(day.size(), 10u);
  EXPECT_EQ(day[4], '-');
  EXPECT_EQ(day[7], '-');
}

// Two scripts print from both hooks, so the output shows the order: all pre hooks in project
// order, then all post hooks. With action 2 the post hooks do not run.
TEST_F(Publish, PublishScriptsRunTheirHooksInOrder) {
  page("a.htm", "Alpha");
  for (const char* n : {"1", "2"}) {
    const std::string name = std::string("s") + n + ".cx";
    std::ofstream(folder / name, std::ios::binary)
        << "int pre_publish() { printf(\"pre " << n << "\\n\"); return 0; }\n"
        << "int post_publish() { printf(\"post " << n << "\\n\"); return 0; }\n";
    add(name.c_str(), 26640);
  }
  // A quick stand-in compiler: the post hooks come after the help files.
  const fs::path workshop = folder / "workshop";
  fs::create_directories(workshop);
  std::ofstream(workshop / "chmcmd") << "#!/bin/sh\nexit 0\n";
  fs::permissions(workshop / "chmcmd", fs::perms::owner_all);
  struct case_s {
    int action;
    const char* printed;
  };
  const case_s cases[] = {{0, "pre 1\npre 2\npost 1\npost 2\n"}, {2, "pre 1\npre 2\n"}};  // none after "No Action"
  for (const case_s& c : cases) {
    pp_html_help_s o = options(c.action);
    std::snprintf(o.workshop_folder, sizeof o.workshop_folder, "%s", workshop.c_str());
    // A new object for each case, so that hook_count tells of this run alone. It counts 2, one per
    // script and not one per function.
    publish run;
    ::testing::internal::CaptureStdout();
    // Only the run stands between the start and the end of the capture, so nothing else can get
    // into the compared text.
    const int rc = run.html_help(&o);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0) << c.action;
    EXPECT_EQ(printed, c.printed) << c.action;
    EXPECT_EQ(run.hook_count, 2);
  }
}

TEST_F(Publish, ScriptSyntaxErrorEndsThePublication) {
  page("a.htm", "Alpha");
  // The missing semicolon and closing brace make this a syntax error.
  std::ofstream(folder / "bad.cx", std::ios::binary) << "int pre_publish() { return 0 \n";
  add("bad.cx", 26640);
  pp_html_help_s o = options(2);
  publish run;
  const int rc = run.html_help(&o);
  // Only the top byte is compared; the lower bits may hold any detail. The value is cast to
  // unsigned first, since a failing result is negative as an int.
  EXPECT_EQ(static_cast<uint32_t>(rc) & 0xFF000000u, 0x84000000u) << std::hex << rc;
  EXPECT_EQ(last_box().rfind("A script contained one or more errors. Process was terminated.", 0), 0u) << last_box();
}

// The interactive options outlive a publish object, so a name from the first run could slip into
// the second. The second run leaves the box unchecked and must neither write an archive nor keep
// the name.
TEST_F(Publish, SecondInteractiveRunWithTheBoxClearedMakesNoBackup) {
  page("a.htm", "Alpha");
  // Reset here and again at the end, because these options are shared by the whole process and
  // fixture setup does not touch them.
  publish::interactive_options() = pp_html_help_s{};
  const std::string first = (folder / "first.zip").string();
  struct case_s {
    bool backup;
    const char* name;
  };
  const case_s runs[] = {{true, "first.zip"}, {false, ""}};
  for (const case_s& c : runs) {
    publish run;
    const case_s current = c;
    const int rc = modal_steps::run("Create HTML Help", {[current](HWND w) {
      if (current.backup) {
        win::SendDlgItemMessageA(w, 202, win::BM_SETCHECK, 1, 0);
        win::SendMessageA(w, win::WM_COMMAND, (static_cast<WPARAM>(win::BN_CLICKED) << 16) | 202,
                          reinterpret_cast<LPARAM>(win::GetDlgItem(w, 202)));
        // A bare name is typed, yet the full path is expected afterwards: the name is completed
        // with the project folder.
        win::SetDlgItemTextA(w, 203, current.name);
      }
      // Index 2 is the entry without help files, so the run needs no compiler.
      win::SendMessageA(win::GetDlgItem(w, 204), win::CB_SETCURSEL, 2, 0);  // no action
      win::PostMessageA(w, win::WM_COMMAND, win::IDOK, 0);
    }}, [&] { return run.html_help(nullptr); });
    EXPECT_EQ(rc, 0) << c.backup;
    if (c.backup) {
      EXPECT_TRUE(fs::exists(first));
      EXPECT_STREQ(publish::interactive_options().backup_file, first.c_str());
      // Removed so that finding the file after the second run could only mean that run wrote it.
      fs::remove(first);
    }
  }
  EXPECT_STREQ(publish::interactive_options().backup_file, "");
  EXPECT_FALSE(fs::exists(first));
  publish::interactive_options() = pp_html_help_s{};
}

// b.htm sets the variable Who and inserts it, so the old "x" between the field marks must become
// "World". a.htm has no fields and must stay the same byte for byte.
TEST_F(Publish, UpdateFieldsSavesTheFilesItChanged) {
  page("a.htm", "Alpha");
  const std::string untouched = publish_read(folder / "a.htm");
  std::ofstream(folder / "b.htm", std::ios::binary)
      << "<html><head><!-- Field: Set; Name: Who; Value: World --></head><body>\r\n"
         "<p><!-- Field: Insert; Name: Who -->x<!-- Field: /Insert --></p></body></html>\r\n";
  add("b.htm", 6401);
  publish run;
  EXPECT_EQ(run.update_fields(), 0) << last_box();
  EXPECT_NE(publish_read(folder / "b.htm").find("-->World<!--"), std::string::npos) << publish_read(folder / "b.htm");
  EXPECT_EQ(publish_read(folder / "a.htm"), untouched);
}

// The variable is kept as written, "help/a.htm", while the project text names the topic as "a.htm"
// without its folder.
TEST_F(Publish, TopicFileVariableIsTheDefaultTopic) {
  std::ofstream(folder / "a.htm", std::ios::binary)
      << "<html><head><title>Alpha</title><!-- Field: Set; Name: _TopicFile; Value: help/a.htm --></head>"
         "<body><p>Alpha</p></body></html>\r\n";
  add("a.htm", 6401);
  const fs::path workshop = folder / "workshop";
  fs::create_directories(workshop);
  // This compiler does nothing and reports success, so the test does not depend on an installed
  // one. The temporary stream closes at the end of the statement, before the script is run.
  std::ofstream(workshop / "chmcmd") << "#!/bin/sh\nexit 0\n";
  fs::permissions(workshop / "chmcmd", fs::perms::owner_all);
  pp_html_help_s o = options(0);
  std::snprintf(o.workshop_folder, sizeof o.workshop_folder, "%s", workshop.c_str());
  publish run;
  ASSERT_EQ(run.html_help(&o), 0) << last_box();
  EXPECT_STREQ(run.topic_file, "help/a.htm");
  EXPECT_NE(publish_read(folder / "Annual.hhp").find("\r\nDefault topic=a.htm\r\n"), std::string::npos)
      << publish_read(folder / "Annual.hhp");
}

// One page carries a contents bookmark and an index bookmark whose title has two levels,
// "Tax|Federal". The index file must be written and be named in the project text.
TEST_F(Publish, IndexBookmarksWriteTheIndexFile) {
  std::ofstream(folder / "a.htm", std::ios::binary)
      << "<html><head><title>Alpha</title></head><body><p><a name=\"tc_1_a\"></a>Scope</p>"
         "<p><a name=\"ix_a\" title=\"Tax|Federal\">tax</a></p></body></html>\r\n";
  add("a.htm", 6401);
  const fs::path workshop = folder / "workshop";
  fs::create_directories(workshop);
  std::ofstream(workshop / "chmcmd") << "#!/bin/sh\nexit 0\n";
  fs::permissions(workshop / "chmcmd", fs::perms::owner_all);
  pp_html_help_s o = options(0);
  std::snprintf(o.workshop_folder, sizeof o.workshop_folder, "%s", workshop.c_str());
  publish run;
  ASSERT_EQ(run.html_help(&o), 0) << last_box();
  EXPECT_NE(publish_read(folder / "Annual.hhp").find("\r\nIndex file=Annual.hhk\r\n"), std::string::npos)
      << publish_read(folder / "Annual.hhp");
  const std::string index = publish_read(folder / "Annual.hhk");
  // The quotes are part of the search, so "Tax" has to stand as an entry of its own and not as the
  // start of "Tax|Federal".
  EXPECT_NE(index.find("\"Tax\""), std::string::npos) << index;
  EXPECT_NE(index.find("a.htm#ix_"), std::string::npos) << index;
  // The saved page carries the normalised bookmark names.
  EXPECT_NE(publish_read(folder / "a.htm").find("name=\"ix_"), std::string::npos);
}

// ---- Publishing to the web ----

class PublishWeb : public Publish {
 protected:
  static void SetUpTestSuite() {
    // Hides the base function of the same name, so the base setup has to be called here or the
    // window classes would not be registered.
    Publish::SetUpTestSuite();
    server = std::make_unique<local_ftp_server>("unix");
  }
  // Ends the server with the suite and does not leave it to the destruction of statics at process
  // exit.
  static void TearDownTestSuite() { server.reset(); }
  void SetUp() override {
    Publish::SetUp();
    ASSERT_TRUE(server->ready());
    fs::remove_all(server->root());
    fs::create_directories(server->root());
    // Slot 0 is entry 1 of the server list, which load() selects when nothing was used yet. A
    // successful login stores 2, which selects entry 1 again, so the order of the tests does not
    // matter. It is also the entry that offers "changed files only".
    pdb_server_s& slot = pdb.servers[0];
    slot = pdb_server_s{};
    std::snprintf(slot.name, sizeof slot.name, "%s", "Local");
    std::snprintf(slot.url, sizeof slot.url, "%s", "127.0.0.1");
    std::snprintf(slot.path, sizeof slot.path, "%s", "/site");
    std::snprintf(slot.uid, sizeof slot.uid, "%s", "user");
    std::snprintf(slot.upw, sizeof slot.upw, "%s", "secret");
    std::snprintf(slot.port, sizeof slot.port, "%d", server->port);
  }
  // Runs Publish to Web, pressing OK on the Destination page after `edit`;
  // more steps follow when the sheet stays open.
  int upload(std::function<void(HWND)> edit = nullptr, std::vector<modal_steps::step_s> more = {}) {
    // Steps left by an earlier test would otherwise answer this sheet.
    modal_steps::reset();
    modal_steps::driver().steps.push_back({"Publish to Web", [edit](HWND sheet) {
      // The fields belong to the page, not to the sheet, so `edit` needs the page's own window to
      // find them by number.
      HWND page = reinterpret_cast<HWND>(win::SendMessageA(sheet, win::PSM_GETCURRENTPAGEHWND, 0, 0));
      if (edit) edit(page);
      win::PostMessageA(sheet, win::PSM_PRESSBUTTON, win::PSBTN_OK, 0);
    }});
    for (auto& step : more) modal_steps::driver().steps.push_back(step);
    publish run;
    return modal_steps::run_queued([&] { return run.web_via_ftp(); }, {"Publish to Web", "FTP Startup"}, 15000);
  }
  // Lists the uploaded files relative to "site", the root path set in SetUp(). If the folder was
  // never made the list is empty, which is how tests see that nothing was sent. Sorting is needed
  // because directory iteration has no fixed order.
  std::vector<std::string> remote_tree() {
    std::vector<std::string> names;
    const fs::path root = fs::path(server->root()) / "site";
    if (!fs::exists(root)) return names;
    for (const auto& entry : fs::recursive_directory_iterator(root))
      if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), root).string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::unique_ptr<local_ftp_server> server;
};
std::unique_ptr<local_ftp_server> PublishWeb::server;

// The first upload sends three files, one in a subfolder, and records size and time in the
// project. The second finds them unchanged and ends with ERROR_CANCEL.
TEST_F(PublishWeb, RemoteTreeFollowsTheProjectAndChangedFilesOnly) {
  page("a.htm", "Alpha");
  // page() does not create folders, so this has to come first.
  fs::create_directories(folder / "sub");
  page("sub/b.htm", "Beta");
  std::ofstream(folder / "style.css") << "p { color: red }";
  add("style.css", 6657);
  ASSERT_EQ(upload(), 0) << last_box();
  EXPECT_EQ(remote_tree(), (std::vector<std::string>{"a.htm", "style.css", "sub/b.htm"}));
  EXPECT_EQ(publish_read(fs::path(server->root()) / "site" / "sub" / "b.htm"), publish_read(folder / "sub" / "b.htm"));
  // The upload data went back into the project.
  for (int i = 0; i < pdb.entry_count(); ++i) {
    const pdb_entry_s* entry = pdb.entry(i);
    EXPECT_EQ(entry->upload_size, fs::file_size(folder / entry->name)) << entry->name;
    // The two halves are joined with OR, so a time counts as set when either is nonzero.
    EXPECT_NE(entry->upload_time.dwLowDateTime | entry->upload_time.dwHighDateTime, 0u) << entry->name;
  }
  EXPECT_EQ(publish_shown_tab(), "FTP Upload");
  // Nothing changed since: "Upload Only Changed Files" finds nothing to send.
  box_texts().clear();
  EXPECT_EQ(upload(), ERROR_CANCEL);
  EXPECT_EQ(last_box(), "All files are up to date.");
}

// The wrong password makes validate() fail, the box is answered at once, and the second step finds
// the same sheet still open. Without that step nothing would close it.
TEST_F(PublishWeb, RefusedLoginKeepsTheDestinationOpen) {
  page("a.htm", "Alpha");
  bool still_open = false;
  const int rc = upload([](HWND page) { win::SetDlgItemTextA(page, 204, "wrong"); },
                        {{"Publish to Web", [&](HWND sheet) {
                            still_open = true;
                            win::PostMessageA(sheet, win::PSM_PRESSBUTTON, win::PSBTN_CANCEL, 0);
                          }}});
  EXPECT_EQ(rc, ERROR_CANCEL);
  EXPECT_TRUE(still_open);
  EXPECT_EQ(last_box().rfind("Unable to login into server: ", 0), 0u) << last_box();
  EXPECT_TRUE(remote_tree().empty());
}

// missing.htm is in the project but was never written. The list of inaccessible files must appear,
// and a.htm must not be uploaded either, as the check covers the whole project first.
TEST_F(PublishWeb, InaccessibleFilesStopBeforeTheUpload) {
  page("a.htm", "Alpha");
  add("missing.htm", 6401);
  bool listed = false;
  const int rc = upload(nullptr, {{"FTP Startup", [&](HWND list) {
                                     listed = true;
                                     win::PostMessageA(list, win::WM_COMMAND, win::IDOK, 0);
                                   }}});
  EXPECT_EQ(rc, ERROR_FILE);
  EXPECT_TRUE(listed);
  EXPECT_TRUE(remote_tree().empty());
}

// A plain TEST, since the rule works on text alone and needs neither project nor server.
TEST(PublishWebNames, RemotePathsStayBelowTheRoot) {
  // Through the upload's own rule: names that climb out are refused.
  struct case_s {
    const char* name;
    bool kept;
  };
  // The last two show the limits of the rule: a colon in second place marks a drive letter, while
  // two dots inside a name are harmless because only a whole ".." part counts.
  const case_s cases[] = {{"a.htm", true}, {"sub\\b.htm", true}, {"../up.htm", false}, {"sub/../../x.htm", false},
                          {"/etc/passwd", false}, {"C:\\x.htm", false}, {"a..b.htm", true}};
  for (const case_s& c : cases) EXPECT_EQ(!publish_detail::remote_path("/site/", c.name).empty(), c.kept) << c.name;
}

}  // namespace
