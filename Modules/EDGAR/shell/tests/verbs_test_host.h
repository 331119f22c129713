// The host the verb tests run in: the module started, the forms library
// loaded, a scratch folder per test, and a command line run through the
// dispatcher with its result file read back.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FrameWork/Frame/frame/command_line.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/shell/module_control.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"
#include "Platform/user_interface.h"
#include "tests/support/scratch_folder.h"

namespace verbs_testing {

inline std::string q(const std::string& value) { return "\"" + value + "\""; }

inline std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

inline void write_text(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Starts the module (as the IDE does, mode 1) and loads the forms library,
// once per test program.
inline void start_verbs_module() {
  int index = -1;
  if (app_control::get_dll_control_class_for_verb("GetFormTypeList", &index) != &qvxedgar_shell::module_control()) {
    ASSERT_EQ(qvxedgar_man::set_app_data(support::app(), 1), 0);  // the forms library's entry forwards
  }
  ASSERT_EQ(qvxedgar_man::instance().load_forms_library(EDGAR_FORMS_FILE), 0);
}

// Runs command lines in a scratch folder (`work`) with the frame's
// document list in place, which the project's file list asks.
struct verb_runner {
  void start_runner() {
    std::filesystem::create_directories(work);
    ASSERT_EQ(manager.init(), 0);
    saved_manager = support::app()->edit_manager;
    support::app()->edit_manager = &manager;
  }
  void stop_runner() { support::app()->edit_manager = saved_manager; }
  std::string result_path() const { return work + "/result.txt"; }
  // The whole result file of one command line.
  std::string run_whole(const std::string& text, int* answer) {
    std::filesystem::remove(result_path());
    command_line line;
    const std::string whole = text + " /result:" + q(result_path());
    EXPECT_EQ(line.parse_command_line(whole.c_str()), 0);
    *answer = line.dispatch_verbs(whole.c_str());
    line.result_close();
    return read_text(result_path());
  }
  // The result file's lines after the request, date and command-line
  // lines and without the progress lines, with LF line ends.
  std::string run(const std::string& text, int* answer) {
    std::string kept, l;
    std::istringstream lines(run_whole(text, answer));
    while (std::getline(lines, l)) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      if (l.rfind("Request:", 0) == 0 || l.rfind("Date:", 0) == 0 || l.rfind("Command Line:", 0) == 0) continue;
      if (l.rfind("Status", 0) == 0) continue;
      kept += l + "\n";
    }
    return kept;
  }
  std::string run(const std::string& text) {
    int answer = 0;
    return run(text, &answer);
  }
  // A project of the folder made by CreateProject with the given files.
  std::string make_project(const std::string& name, const std::string& files_text = "",
                           const std::string& form = "10-K") {
    const std::string path = work + "/" + name;
    int answer = 0;
    const std::string lines = run("/CreateProject /project:" + q(path) + " /FormType:" + form + " " + files_text, &answer);
    EXPECT_EQ(answer, 1) << lines;
    return path;
  }
  // A file of the folder with this text.
  std::string file(const std::string& name, const std::string& text = "<html><body>x</body></html>\n") {
    const std::string path = work + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    write_text(path, text);
    return path;
  }
  std::string work;
  edit_manager manager;
  void* saved_manager = nullptr;
};

struct verbs_host : ::testing::Test, verb_runner {
  static void SetUpTestSuite() { start_verbs_module(); }
  verbs_host() { work = folder; }
  void SetUp() override {
    platform::ui_set_quiet(true);
    start_runner();
  }
  void TearDown() override {
    stop_runner();
    platform::ui_set_quiet(false);  // later tests read the boxes' text on stderr
    std::error_code left;
    std::filesystem::remove_all(folder, left);
  }
  std::string folder = test_support::scratch_folder("edgar_verbs_").string();
  std::string result_name = folder + "/result.txt";
};

}  // namespace verbs_testing
