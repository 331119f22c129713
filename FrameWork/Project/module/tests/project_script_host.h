// A script host for the project library's tests: the library started on the
// process record (its settings object answers the application's
// environment-variable requests), a fresh project with a file, properties
// and entries, and scripts run on the engine whose printed output the test
// compares.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/interface/project_variables.h"
#include "FrameWork/Project/module/project_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/script/tests/script_host.h"
#include "Platform/user_interface.h"

namespace project_script_testing {

class ProjectScriptTest : public ::testing::Test {
 protected:
  pdb_class* project = nullptr;

  void SetUp() override {
    platform::ui_set_quiet(true);
    ASSERT_EQ(project::set_app_data(support::app()), 0);
    project = project::database();
    ASSERT_EQ(project->initialize(), 0);
  }
  void TearDown() override { project->initialize(); }

  // Adds an entry by name with its texts (null leaves one unset).
  void add_entry(const char* name, const char* type, const char* description, const char* comment) {
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(name);
    entry.document_type = const_cast<char*>(type);
    entry.description = const_cast<char*>(description);
    entry.comment = const_cast<char*>(comment);
    ASSERT_GE(project->insert_entry(&entry, -1), 0);
  }

  // Runs the statements as the body of main, with `int r; string s;` declared.
  static std::string run(const std::string& body) {
    return script_testing::run_script("void main() {\n  int r;\n  string s;\n" + body + "}\n");
  }
};

}  // namespace project_script_testing
