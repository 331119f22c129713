// The project's environment variables over a small project of three entries:
// the property, file and entry variables, the project-information values
// with their prefix deletes, the 2048-byte property budget and the names
// that cannot be set.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Project/interface/project_variables.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Reads and sets variables on a small project that belongs to the fixture. SetUp fills it and then
// makes it the open project, which is how the calls under test reach it, and TearDown puts the
// earlier one back. Tests judge a call by its result, by the text read back through get and by
// edits_since_save, which shows whether the call counted as a change. Entry order matters, as
// several checks address entries by index.
class ProjectVariables : public ::testing::Test {
 protected:
  pdb_class pdb;
  pdb_class* saved_project = nullptr;

  void SetUp() override {
    pdb.set_project_filename("/projects/alpha/alpha.kvf");
    std::snprintf(pdb.base_path, sizeof pdb.base_path, "%s", "/projects/alpha/");
    add("index.htm", "Home page");
    // Stored at index 1 under a name that is also a number, so that "3" could mean this entry or
    // pages/contact.htm at index 3.
    add("3", "Named three");
    add("pages/about.htm", "About");
    add("pages/contact.htm", "Contact");
    // Both counters are zeroed after the entries are in, so tests can compare with the number of
    // their own changes.
    pdb.reset_change_count();
    pdb.edits_since_save = 0;
    saved_project = project::set_pdb_class(&pdb);
  }
  // The fixture's project is destroyed after this, so it must not remain the open one.
  void TearDown() override { project::set_pdb_class(saved_project); }

  void add(const char* name, const char* description) {
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(name);
    entry.description = const_cast<char*>(description);
    entry.file_type = 6401;
    ASSERT_GE(pdb.insert_entry(&entry, -1), 0);
  }
  // The buffer starts with "junk" so that a call which fails to empty its output is noticed. It is
  // larger than the default size, which leaves the size argument to decide where the text is cut.
  static std::string get(const char* name, int* result = nullptr, int size = 256, int any_name = 0) {
    char out[4096] = "junk";
    const int answer = project::get_environment_variable(name, out, size, any_name);
    if (result) *result = answer;
    return out;
  }
};

TEST_F(ProjectVariables, ReadsPropertiesFileAndEntries) {
  ASSERT_EQ(project::set_environment_variable("Project-Client-ID", "C-17", 0), 0);
  struct row {
    const char* name;
    int result;
    const char* value;
  };
  // The upper-case row shows that entry names are found whatever their case, unlike variable
  // names. The row with the full path is found through the base path. For "-1" the sign rules out
  // an index, so it counts as an entry not found and gives 0.
  const std::vector<row> rows = {
      {"Project-Client-ID", 0, "C-17"},
      {"Project-Name", 0, ""},
      {"Project-Filename", 0, "/projects/alpha/alpha.kvf"},
      {"Project-Base-Path", 0, "/projects/alpha/"},
      // A stored name wins over the index; "4" is no entry and out of range.
      {"Project-Entry-Description:3", 0, "Named three"},
      {"Project-Entry-Description:2", 0, "About"},
      {"Project-Entry-Name:PAGES/CONTACT.HTM", 0, "pages/contact.htm"},
      {"Project-Entry-Description:/projects/alpha/pages/about.htm", 0, "About"},
      {"Project-Entry-Name:4", 0, ""},
      {"Project-Entry-Name:-1", 0, ""},
      {"Project-Entry-Name", ERROR_EOD, ""},
      {"Project-Entry-Name:", ERROR_EOD, ""},
      // Names match exactly.
      {"project-name", ERROR_EOD, ""},
      {"Other", ERROR_EOD, ""},
      {"ProjectInfoMissing", ERROR_EOD, ""},
  };
  for (const row& r : rows) {
    // Starts at 1, which no row expects, so a result that was never stored cannot pass.
    int result = 1;
    EXPECT_EQ(get(r.name, &result), r.value) << r.name;
    EXPECT_EQ(result, r.result) << r.name;
  }
  int result = 0;
  // Ten bytes hold nine characters and the end, so the text is cut after "/projects" and the cut
  // is reported.
  EXPECT_EQ(get("Project-Filename", &result, 10), "/projects");
  EXPECT_EQ(result, ERROR_OVERFLOW);
}

TEST_F(ProjectVariables, ProjectInformationValuesAndPrefixDeletes) {
  // Adding 11 skips "ProjectInfo", so each value is the rest of its own name, such as "ABC".
  for (const char* name : {"ProjectInfoABC", "ProjectInfoAB", "ProjectInfoAC"})
    ASSERT_EQ(project::set_environment_variable(name, name + 11, 0), 0) << name;
  EXPECT_EQ(pdb.edits_since_save, 3u);
  EXPECT_EQ(get("ProjectInfoAC"), "AC");

  ASSERT_EQ(project::set_environment_variable("ProjectInfoAB*", nullptr, 0), 0);
  int result = 0;
  EXPECT_EQ(get("ProjectInfoABC", &result), "");
  EXPECT_EQ(result, ERROR_EOD);
  get("ProjectInfoAB", &result);
  EXPECT_EQ(result, ERROR_EOD);
  EXPECT_EQ(get("ProjectInfoAC"), "AC");
  // Two values went but the count rose from 3 to 4: a prefix delete is one change however many it
  // removes.
  EXPECT_EQ(pdb.edits_since_save, 4u);

  // Nothing left to delete: 0 and no change counted.
  EXPECT_EQ(project::set_environment_variable("ProjectInfoAB*", nullptr, 0), 0);
  EXPECT_EQ(pdb.edits_since_save, 4u);
  EXPECT_EQ(project::set_environment_variable("ProjectInfoAC", nullptr, 0), 0);
  get("ProjectInfoAC", &result);
  EXPECT_EQ(result, ERROR_EOD);

  // Other names need any_name, both ways.
  EXPECT_EQ(project::set_environment_variable("Colour", "red", 0), ERROR_EOD);
  EXPECT_EQ(project::set_environment_variable("Colour", "red", 1), 0);
  // The value is stored by now, but without any_name the name is refused before the pool is read.
  EXPECT_EQ(get("Colour", &result), "");
  EXPECT_EQ(result, ERROR_EOD);
  EXPECT_EQ(get("Colour", &result, 256, 1), "red");
  EXPECT_EQ(result, 0);
  // Without the project view there is no selection.
  EXPECT_EQ(get("ProjectInfoSelectList", &result), "");
  EXPECT_EQ(result, 0);
}

TEST_F(ProjectVariables, PropertyBudgetAndNamesThatCannotBeSet) {
  const std::string half(1000, 'x');
  ASSERT_EQ(project::set_environment_variable("Project-Name", half.c_str(), 0), 0);
  ASSERT_EQ(project::set_environment_variable("Project-Comments", half.c_str(), 0), 0);
  const unsigned edits = pdb.edits_since_save;
  // "--" and its end, two 1001-byte texts and ten ends leave 35 bytes for a third.
  const std::string over(45, 'y');
  // The marker and ten ends take 13 bytes and the two texts 2000, so 45 more would make 2058. The
  // refusal must leave the values and the count untouched.
  EXPECT_EQ(project::set_environment_variable("Project-Manager", over.c_str(), 0), ERROR_OVERFLOW);
  EXPECT_EQ(get("Project-Manager"), "");
  EXPECT_EQ(get("Project-Name", nullptr, 2048), half);
  EXPECT_EQ(pdb.edits_since_save, edits);
  // The exact limit: 2013 and 35 make 2048, which still fits.
  const std::string fits(35, 'z');
  EXPECT_EQ(project::set_environment_variable("Project-Manager", fits.c_str(), 0), 0);
  EXPECT_EQ(get("Project-Manager"), fits);
  EXPECT_EQ(get("Project-Comments", nullptr, 2048), half);
  // Read as a C string, the area ends at the marker's own closing zero; the property texts lie
  // behind it.
  EXPECT_STREQ(pdb.properties_text, "--");
  // Emptying a property frees its room.
  EXPECT_EQ(project::set_environment_variable("Project-Name", nullptr, 0), 0);
  EXPECT_EQ(get("Project-Name"), "");
  // The text refused before now fits: 13, 1000 and 45 make 1058.
  EXPECT_EQ(project::set_environment_variable("Project-Manager", over.c_str(), 0), 0);

  EXPECT_EQ(project::set_environment_variable("Project-Filename", "/elsewhere.kvf", 0),
            ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(get("Project-Filename"), "/projects/alpha/alpha.kvf");
  // Taken after the refused file name, so the 2 added below comes from the base path and the entry
  // name alone. Both return 0 and count as changes while their values stay the same.
  const unsigned before = pdb.edits_since_save;
  EXPECT_EQ(project::set_environment_variable("Project-Base-Path", "/other/", 0), 0);
  EXPECT_EQ(project::set_environment_variable("Project-Entry-Name", "renamed", 0), 0);
  // Setting takes the name whole: with a colon it is no project variable.
  EXPECT_EQ(project::set_environment_variable("Project-Entry-Name:1", "renamed", 0), ERROR_EOD);
  EXPECT_EQ(get("Project-Base-Path"), "/projects/alpha/");
  EXPECT_EQ(get("Project-Entry-Name:1"), "3");
  EXPECT_EQ(pdb.edits_since_save, before + 2);
}

TEST_F(ProjectVariables, LongAndMissingNames) {
  // Far longer than the value buffers used here, to show that the length of a name is not limited
  // by them.
  const std::string long_name = "ProjectInfo" + std::string(5000, 'q');
  EXPECT_EQ(project::set_environment_variable(long_name.c_str(), "v", 0), 0);
  EXPECT_EQ(get(long_name.c_str()), "v");
  // All digits, but more than nine of them, so it is never converted to a number and simply names
  // no entry.
  const std::string long_entry = "Project-Entry-Name:" + std::string(5000, '9');
  int result = 1;
  EXPECT_EQ(get(long_entry.c_str(), &result), "");
  EXPECT_EQ(result, 0);
  char out[8];
  EXPECT_EQ(project::get_environment_variable(nullptr, out, 8, 0), ERROR_PARAMETER);
  EXPECT_EQ(project::set_environment_variable(nullptr, "v", 0), ERROR_PARAMETER);
  // Closes the project for the last two checks, which must then answer ERROR_EOD. TearDown sets
  // the earlier project again.
  project::set_pdb_class(nullptr);
  EXPECT_EQ(project::get_environment_variable("Project-Name", out, 8, 0), ERROR_EOD);
  EXPECT_EQ(project::set_environment_variable("Project-Name", "v", 0), ERROR_EOD);
}

}  // namespace
