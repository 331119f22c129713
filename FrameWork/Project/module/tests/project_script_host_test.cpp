// The project's variables as scripts see them: the application parameters a
// script reads and writes reach the project library's settings object.
#include <string>

#include "FrameWork/Project/module/tests/project_script_host.h"

namespace {

using project_script_testing::ProjectScriptTest;

TEST_F(ProjectScriptTest, ScriptsReadTheProjectVariables) {
  project->set_project_filename("/projects/alpha/alpha.kvf");
  ASSERT_EQ(project::set_environment_variable("Project-Name", "Alpha Filing", 0), 0);
  ASSERT_EQ(project::set_environment_variable("Project-Client-ID", "C-17", 0), 0);
  add_entry("index.htm", "HTML Document", "Home", "first");
  add_entry("pages/3", "Text", "Named like a number", nullptr);
  add_entry("notes.txt", "Text", "Notes", "last");
  struct read {
    const char* name;
    const char* printed;
  };
  const read reads[] = {
      {"Project-Name", "[Alpha Filing]"},
      {"Project-Client-ID", "[C-17]"},
      {"Project-Filename", "[/projects/alpha/alpha.kvf]"},
      {"Project-Description", "[]"},
      {"Project-Entry-Name:2", "[notes.txt]"},        // an index
      {"Project-Entry-Description:INDEX.HTM", "[Home]"},  // a stored name, without case
      {"Project-Entry-Comment:9", "[]"},              // none fits: empty
  };
  for (const read& r : reads)
    EXPECT_EQ(run(std::string("  s = GetApplicationParameter(\"") + r.name + "\");\n  printf(\"[%s]\\n\", s);\n"),
              std::string(r.printed) + "\n")
        << r.name;
  // Without its parameter an entry variable is refused: the script sees the
  // engine's error and an empty text.
  EXPECT_EQ(run("  s = GetApplicationParameter(\"Project-Entry-Name\");\n"
                "  printf(\"[%s] %08X\\n\", s, GetLastError());\n"),
            "[] 81000000\n");
}

TEST_F(ProjectScriptTest, ScriptsSetProjectInformation) {
  EXPECT_EQ(run("  r = SetApplicationParameter(\"ProjectInfoAB\", \"one\");\n"
                "  r = SetApplicationParameter(\"ProjectInfoABC\", \"two\");\n"
                "  r = SetApplicationParameter(\"Project-Revision\", \"R3\");\n"
                "  printf(\"%s|%s|%s\\n\", GetApplicationParameter(\"ProjectInfoAB\"),\n"
                "         GetApplicationParameter(\"ProjectInfoABC\"), GetApplicationParameter(\"Project-Revision\"));\n"),
            "one|two|R3\n");
  char value[64] = "";
  EXPECT_EQ(project::get_environment_variable("Project-Revision", value, sizeof value, 0), 0);
  EXPECT_STREQ(value, "R3");
  // The file name is read-only.
  EXPECT_EQ(run("  r = SetApplicationParameter(\"Project-Filename\", \"/x.kvf\");\n  printf(\"%08X\\n\", r);\n"),
            "81000000\n");
}

}  // namespace
