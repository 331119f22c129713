// Proofing the project offscreen: "pp_proof.htm" in the base folder with
// every entry's text, handed to a stand-in xdg-open; a file that cannot be
// read is logged and reported; the host's file-launch hook answers first.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/proof/proof.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/validation/project_validation.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Project/view/tests/project_view_fixture.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/box_answers.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"

namespace project_view_proof_test {

namespace fs = std::filesystem;
using test_boxes::box_texts;

// A file that does not exist reads as "", which launched() uses as its sign that the record is not
// there yet.
std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A function's static, so the plain function keep_proof_tab can reach it. It outlives each test,
// and SetUp therefore clears it.
std::vector<std::string>& tab_texts() {
  static std::vector<std::string> texts;
  return texts;
}
// Stands in for showing the log's tab and stores "tab name: log text". The pool is asked for a
// pointer only when it holds something, and the text is taken by its size.
int keep_proof_tab(info_view_log* log, const char* tab_name) {
  xStringPool text;
  log->export_text(&text);
  const char* start = text.get_pool_size() > 0 ? text.get_string_pointer(0) : nullptr;
  tab_texts().push_back(std::string(tab_name) + ": " + (start ? std::string(start, text.get_pool_size()) : ""));
  return 0;
}

int launch_answer = 1;
std::string launch_seen;
// Notes the text the hook is given and returns whatever the test has put in launch_answer.
int record_launch(const char* name) {
  launch_seen = name;
  return launch_answer;
}

class ProofProject : public project_view_jig::project_view_fixture {
 protected:
  fs::path folder, record;
  std::string path_before, parameters;

  void SetUp() override {
    project_view_fixture::SetUp();
    // Seed and test name together keep the tests of this suite out of each other's folders. What
    // an earlier run left under the same name is removed first.
    folder = fs::temp_directory_path() /
             ("project-view-proof-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder / "site");
    fs::create_directories(folder / "bin");
    record = folder / "argv.txt";
    {
      // The script writes the number of its arguments and then each one on a line, "1" and the
      // page's path for example. It writes to a ".part" file and renames it, so a reader never
      // meets half a record. The block closes the stream before the script is run, as Linux
      // refuses to execute a file that is open for writing.
      std::ofstream stub(folder / "bin" / "xdg-open");
      stub << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '" << record.string()
           << ".part' && mv '" << record.string() << ".part' '" << record.string() << "'\n";
    }
    fs::permissions(folder / "bin" / "xdg-open", fs::perms::owner_all);
    path_before = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", ((folder / "bin").string() + ":" + path_before).c_str(), 1);
    // None of these folders exists, so no installed browser is found there. The table is reset
    // because it may hold the finds of an earlier lookup.
    proof::set_browser_folders((folder / "none").c_str(), (folder / "none").c_str(), (folder / "none").c_str());
    proof::reset_browser_table();
    print::po.proof_shell_path[0] = 0;
    // Sets the project's folder to "site", where the entries' files are looked for and the proof
    // page is written.
    project->set_project_filename((folder / "site" / "site.kvf").string().c_str());
    project::set_validation_tab_display(keep_proof_tab);
    tab_texts().clear();
    parameters = "NoQuery: true";
    // The application keeps a pointer into the fixture's string, so `parameters` must not change
    // while it is set, and TearDown clears the pointer.
    support::app()->c_function_params = parameters.data();
  }
  void TearDown() override {
    launched();  // a stand-in still writing its record is waited for
    support::app()->c_function_params = nullptr;
    project::set_validation_tab_display(nullptr);
    setenv("PATH", path_before.c_str(), 1);
    proof::set_browser_folders("", "", "");
    proof::reset_browser_table();
    project->hooks.file_launch = nullptr;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    project_view_fixture::TearDown();
  }
  // Polls for the record for up to 500 times 10 ms, about 5 seconds, and gives "" if nothing was
  // launched in that time.
  std::string launched() {
    for (int i = 0; i < 500; ++i) {
      const std::string text = read_all(record);
      if (!text.empty()) return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
  }
};

TEST_F(ProofProject, EveryEntryIntoOnePageInTheBaseFolder) {
  std::ofstream(folder / "site" / "one.txt") << "first story";
  std::ofstream(folder / "site" / "two.txt") << "second story";
  add("one.txt", FT_TEXT);
  add("two.txt", FT_TEXT);
  refresh();
  box_texts().clear();
  // The command's id selects the project proof; the answer 0 does not wait for the launched
  // program, hence the polling in launched().
  EXPECT_EQ(view->file_launch(11241), 0);
  const fs::path proof_page = folder / "site" / "pp_proof.htm";
  ASSERT_TRUE(fs::exists(proof_page));
  const std::string page = read_all(proof_page);
  EXPECT_NE(page.find("first story"), std::string::npos);
  EXPECT_LT(page.find("first story"), page.find("second story")) << "in the project's order";
  // One argument and nothing else: the full path of the page, passed as a single word.
  EXPECT_EQ(launched(), "1\n" + proof_page.string() + "\n");
  EXPECT_TRUE(tab_texts().empty());
  EXPECT_TRUE(box_texts().empty()) << box_texts().front();
}

// A missing file does not stop the proof. The readable entry still makes a page that is shown, the
// command still answers 0, and the log tab and one message box tell the user.
TEST_F(ProofProject, AFileThatCannotBeReadIsReported) {
  std::ofstream(folder / "site" / "one.txt") << "first story";
  add("one.txt", FT_TEXT);
  add("missing.txt", FT_TEXT);
  refresh();
  box_texts().clear();
  EXPECT_EQ(view->file_launch(11241), 0);
  ASSERT_EQ(tab_texts().size(), 1u);
  EXPECT_EQ(tab_texts()[0].rfind("Proof Project: ", 0), 0u);
  EXPECT_NE(tab_texts()[0].find("Proof Project for " + (folder / "site" / "site.kvf").string()), std::string::npos) << tab_texts()[0];
  EXPECT_NE(tab_texts()[0].find("Unable to access file: " + (folder / "site" / "missing.txt").string()),
            std::string::npos)
      << tab_texts()[0];
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_NE(box_texts()[0].find("Errors occurred while generating the proof."), std::string::npos);
  EXPECT_TRUE(fs::exists(folder / "site" / "pp_proof.htm"));
  EXPECT_NE(launched(), "") << "still shown";
}

// The hook is given the command's id as text, "11244", and its 7 comes back unchanged as the
// view's answer; no page is written.
TEST_F(ProofProject, TheHostsHookAnswersFirst) {
  project->hooks.file_launch = record_launch;
  launch_answer = 7;
  EXPECT_EQ(view->file_launch(11244), 7);
  EXPECT_EQ(launch_seen, "11244");
  EXPECT_FALSE(fs::exists(folder / "site" / "pp_proof.htm"));
  // The variable is global, so its usual value is put back for the other tests.
  launch_answer = 1;
}

}  // namespace project_view_proof_test
