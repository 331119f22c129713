// The "Project" script functions run by scripts on the engine through a
// host of the test's own that registers the group: every function without
// a project and the validators (tests/scripts with their printed output),
// then over a project opened in a real frame offscreen; and a background
// thread's call handed to the thread of the project.
#include "FrameWork/Support/script/script.h"  // first: its log class before the C headers
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <chrono>
#include <thread>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Project/script/project_script.h"
#include "FrameWork/Project/script/project_script_detail.h"
#include "FrameWork/Project/validation/project_validation.h"
#include "FrameWork/Project/view/tests/project_view_fixture.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/script/tests/script_host.h"
#include "Platform/user_interface.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

#ifndef CADREL_PROJECT_SCRIPTS
// Without a folder from the build, the scripts are looked for in the current directory.
#define CADREL_PROJECT_SCRIPTS "."
#endif

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the line ends as they are, because the expected output is compared byte for
// byte. A file that cannot be opened reads as an empty text.
std::string project_script_read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The host: one name table with the "Project" group, built once.
script_name_table& project_script_names() {
  // Never deleted, so the table outlives every test that runs a script against it.
  static script_name_table* table = [] {
    auto* made = new script_name_table;
    sl_dll_extension_s extension;
    project::script_extension(&extension);
    made->register_extension(&extension);
    return made;
  }();
  return *table;
}

using project_script_run = script_testing::script_run;

project_script_run project_run_source(const std::string& source) {
  return script_testing::run_keeping_errors(source, "ProjectScripts", "/tmp/project_script_test.cx",
                                            &project_script_names());
}

// Runs <name>.cx and expects the result 0 and a printed output equal to <name>.out. On a failed
// run the log is shown, which holds the script's errors.
void project_expect_script(const std::string& name) {
  const std::string folder = std::string(CADREL_PROJECT_SCRIPTS) + "/";
  const project_script_run run = project_run_source(project_script_read(folder + name + ".cx"));
  EXPECT_EQ(run.result, 0) << run.log;
  EXPECT_EQ(run.printed, project_script_read(folder + name + ".out")) << name;
}

// Simulates the state without a project by emptying two texts of the application record, the
// project file and the projects folder, and puts both back afterwards so that later tests find
// them unchanged.
class ProjectScriptsWithout : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui_set_quiet(true);
    saved_project[0] = 0;
    std::snprintf(saved_project, sizeof saved_project, "%s", project::app()->fnProject);
    // A zero in the first byte is enough to make the text empty; it must come after the copy
    // above, or the saved value would be empty too.
    project::app()->fnProject[0] = 0;
    saved_my[0] = 0;
    std::snprintf(saved_my, sizeof saved_my, "%s", project::app()->fnMyProjects);
    project::app()->fnMyProjects[0] = 0;
  }
  void TearDown() override {
    support::set_record_text(project::app()->fnProject, saved_project);
    support::set_record_text(project::app()->fnMyProjects, saved_my);
  }
  char saved_project[4096];
  char saved_my[4096];
};

TEST_F(ProjectScriptsWithout, EveryFunctionWithoutAProjectAndTheValidators) { project_expect_script("no_project"); }

// Over a project "Annual.kvf" opened in a real frame, with its files beside it.
class ProjectScriptsWith : public project_view_jig::project_view_fixture {
 protected:
  // The base fixture goes first, since the lines below need its project object.
  void SetUp() override {
    project_view_fixture::SetUp();
    // The process number in the name keeps test runs at the same time out of each other's folder.
    folder = fs::temp_directory_path() / ("cadrel-project-script-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process number may have left behind.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The files have to exist because ProjectInsertEntry determines the type from the file and
    // refuses one it cannot determine.
    for (const char* name : {"a.htm", "b.htm", "c.htm"})
      std::ofstream(folder / name) << "<html><head><title>" << name << "</title></head><body><p>x</p></body></html>";
    const std::string file = (folder / "Annual.kvf").string();
    project->set_project_filename(file.c_str());
    // Both places are set: the project object gets its file name, and the record gets the one by
    // which the script functions judge that a project is open.
    support::set_record_text(project::app()->fnProject, file.c_str());
    // The setup should not count as a change, so scripts start from an unmodified project.
    project::clear_change_count(project);
  }
  void TearDown() override {
    project_view_fixture::TearDown();
    fs::remove_all(folder);
  }
  fs::path folder;
};

TEST_F(ProjectScriptsWith, EntriesInfoValuesAndClosing) { project_expect_script("with_project"); }

// The array has two levels where exactly one is accepted. The test checks that the run fails, that
// the log names the array and that nothing was inserted.
TEST_F(ProjectScriptsWith, TwoLevelArrayOfPropertiesIsRefused) {
  const project_script_run run = project_run_source(
      "int main() {\n  string p[][];\n  p[0][0] = \"a.htm\";\n  ProjectInsertEntry(-1, p);\n  return 0;\n}\n");
  EXPECT_NE(run.result, 0) << run.log;
  EXPECT_NE(run.log.find("[Properties 'Array']"), std::string::npos) << run.log;
  EXPECT_EQ(project->entry_count(), 0);
}

TEST_F(ProjectScriptsWith, PublishHtmlHelpByDefaultCompilesAndBacksUp) {
  // Compiling the help needs this external program, so the test is skipped rather than failed
  // where it is not installed.
  if (!fs::exists("/usr/bin/chmcmd")) GTEST_SKIP() << "chmcmd (fp-utils) missing";
  edit_manager manager;
  ASSERT_EQ(manager.init(), 0);
  // The manager is a local object, so the record may point to it only during the run; the old
  // pointer is put back before the checks.
  void* saved_manager = support::app()->edit_manager;
  support::app()->edit_manager = &manager;
  const project_script_run run = project_run_source(
      "int main() {\n  ProjectInsertEntry(-1, \"a.htm\");\n  ProjectInsertEntry(-1, \"b.htm\");\n"
      "  printf(\"%d\\n\", ProjectPublishHTMLHelp(\"*default*\", \"*default*\"));\n  return 0;\n}\n");
  support::app()->edit_manager = saved_manager;
  EXPECT_EQ(run.result, 0) << run.log;
  EXPECT_EQ(run.printed, "0\n");
  EXPECT_TRUE(fs::exists(folder / "Annual.chm"));
  int archives = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The archive's name holds the day of the run, so the date itself is not compared. The start,
    // the total length and the last 20 characters are checked, which also shows that the date
    // takes ten characters. The length test comes before substr, so the subtraction cannot go
    // below zero.
    if (name.rfind("Annual (", 0) == 0 && name.size() == std::string("Annual (2027-01-01 Publish Backup).zip").size() &&
        name.substr(name.size() - 20) == " Publish Backup).zip")
      ++archives;
  }
  EXPECT_EQ(archives, 1);
}

// Follows one project through save, close and open within a single script. The count of -1 after
// the close shows that no project is open, and after the opening the entry is back under its
// relative name.
TEST_F(ProjectScriptsWith, SaveUnderANameAndOpenAgain) {
  const std::string saved = (folder / "Saved.kvf").string();
  const project_script_run run = project_run_source(
      "int main() {\n  int r;\n  ProjectInsertEntry(-1, \"a.htm\");\n"
      "  r = ProjectSave(\"" + saved + "\");\n  printf(\"save %08X\\n\", r);\n"
      "  r = ProjectClose(1);\n  printf(\"close %08X count %d\\n\", r, ProjectGetEntryCount());\n"
      "  r = ProjectOpen(\"" + saved + "\");\n"
      "  printf(\"open %08X count %d entry %s\\n\", r, ProjectGetEntryCount(), ProjectGetEntry(0));\n"
      "  return 0;\n}\n");
  EXPECT_EQ(run.result, 0) << run.log;
  EXPECT_EQ(run.printed, "save 00000000\nclose 00000000 count -1\nopen 00000000 count 1 entry a.htm\n");
  EXPECT_TRUE(fs::exists(saved));
}

// A background script's call runs on the thread of the project.
TEST_F(ProjectScriptsWith, BackgroundCallsRunOnTheProjectsThread) {
  // Makes the test's own thread the project's thread, and has to run before the worker starts,
  // because the worker's call is handed to the thread recorded here.
  project_script_detail::keep_interface_thread();
  const uint32_t here = win::GetCurrentThreadId();
  uint32_t ran_on = 0;
  bool done = false;
  std::thread worker([&] {
    // The call waits for its answer, so the temporary function object and the captured variables
    // stay valid while the other thread uses them.
    project_script_detail::run_on_interface_thread([&] {
      ran_on = win::GetCurrentThreadId();
      return 0;
    });
    done = true;
  });
  for (int waited = 0; !done && waited < 5000; waited += 5) {
    // This thread must keep taking messages, since the worker's sent call runs only while the
    // receiving thread does so. The loop allows 1000 rounds of 5 ms, about five seconds.
    win::MSG message{};
    while (win::PeekMessageA(&message, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageA(&message);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  worker.join();
  // `ran_on` starts at 0, so the comparison also fails when the work did not run at all.
  EXPECT_EQ(ran_on, here);
}

}  // namespace
