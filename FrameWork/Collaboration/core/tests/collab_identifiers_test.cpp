// Identifiers, locations, file names and the project's variables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FrameWork/Collaboration/core/tests/collab_fixture.h"

namespace {

using collab_testing::record_scope;

TEST(CollabIdentifiers, LettersGiveLocationsAndTypes) {
  // The letters are judged independently: XT00001 has no location but still type 3, and EZ00001
  // has location 1 but no type. An unknown location is 0, whereas an unknown type is ERROR_SOFT,
  // so callers cannot test both in the same way.
  struct letter_case {
    const char* id;
    int location;
    int type;
  } cases[] = {
      {"ET00012", 1, 3}, {"UA00001", 2, 2}, {"PT00002", 3, 3}, {"FN00001", 4, 1},
      {"TC00001", 5, 0}, {"tt00001", 5, 3}, {"ca00001", 5, 2}, {"pt00001", 3, 3},
      {"XT00001", 0, 3}, {"EZ00001", 1, ERROR_SOFT}, {"E", 1, ERROR_SOFT}, {"", 0, ERROR_SOFT},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(collaboration::get_location_from_id(c.id), c.location) << c.id;
    EXPECT_EQ(collaboration::get_type_from_id(c.id), c.type) << c.id;
  }
  // The project test takes only the capitals.
  EXPECT_EQ(collaboration::is_location_project("PT00001"), 1);
  // F counts as well, because a project entry's data belongs to the project; the numeric overload
  // agrees by accepting both 3 and 4.
  EXPECT_EQ(collaboration::is_location_project("FT00001"), 1);
  EXPECT_EQ(collaboration::is_location_project("pt00001"), 0);
  EXPECT_EQ(collaboration::is_location_project(3), 1);
  EXPECT_EQ(collaboration::is_location_project(4), 1);
  EXPECT_EQ(collaboration::is_location_project(2), 0);
}

TEST(CollabIdentifiers, DescriptionsOfTheFirstLetter) {
  char text[32];
  // One letter is enough, in either case, and both T and C read as templates.
  const std::pair<const char*, const char*> cases[] = {
      {"E", "Enterprise"}, {"u", "User"}, {"P", "Project"}, {"F", "Project Entry"}, {"T", "Template"}, {"c", "Template"}};
  for (const auto& [id, description] : cases) {
    ASSERT_EQ(collaboration::get_location_description_from_id(id, text), 0) << id;
    EXPECT_STREQ(text, description);
  }
  // Seeded with an old text to show that an unknown letter empties the buffer as well as returning
  // an error.
  std::strcpy(text, "old");
  EXPECT_EQ(collaboration::get_location_description_from_id("X", text), ERROR_EOD);
  EXPECT_STREQ(text, "");
}

TEST(CollabIdentifiers, CreateIdFormsAndRefuses) {
  char text[CM_ID_SIZE];
  // The arguments are location, type and number: 4 gives F, 3 gives T, and 12 is padded to five
  // digits, hence FT00012.
  ASSERT_EQ(collaboration::create_id(4, 3, 12, text), 0);
  EXPECT_STREQ(text, "FT00012");
  ASSERT_EQ(collaboration::create_id(1, 2, 6, text), 0);
  EXPECT_STREQ(text, "EA00006");
  // Location 5 is written with T, although C is read as the same location. 99999 fills all five
  // digits.
  ASSERT_EQ(collaboration::create_id(5, 0, 99999, text), 0);
  EXPECT_STREQ(text, "TC99999");
  testing::internal::CaptureStderr();
  std::strcpy(text, "old");
  EXPECT_EQ(collaboration::create_id(6, 3, 1, text), ERROR_CONDITION);
  EXPECT_STREQ(text, "");
  // Location 0 is what the lookup returns for an unknown letter, so such a result cannot be turned
  // back into an identifier. Type 4 lies just past the last type, 3.
  EXPECT_EQ(collaboration::create_id(0, 3, 1, text), ERROR_CONDITION);
  EXPECT_EQ(collaboration::create_id(1, 4, 1, text), ERROR_CONDITION);
  EXPECT_EQ(collaboration::is_bad_location(6, "data_store_open"), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(collaboration::is_bad_location(5, nullptr), 0);
}

TEST(CollabIdentifiers, LocationNamesJoinFolderAndName) {
  record_scope scope;
  char text[4096];
  // No shared folder configured: the enterprise location has no name.
  EXPECT_EQ(collaboration::get_location_name(1, text), ERROR_SOFT);
  EXPECT_STREQ(text, "");
  // A separator is added only where the folder does not already end in a slash or backslash. The
  // file name starts with the application name from the record.
  const std::pair<const char*, const char*> folders[] = {
      {"/srv/share", "/srv/share/Cadrel Collaboration.dat"},
      {"/srv/share/", "/srv/share/Cadrel Collaboration.dat"},
      {"C:\\share\\", "C:\\share\\Cadrel Collaboration.dat"},
  };
  for (const auto& [folder, name] : folders) {
    scope.set_shared_folder(folder);
    ASSERT_EQ(collaboration::get_location_name(1, text), 0);
    EXPECT_STREQ(text, name);
  }
  // The user's file is in the application-data folder.
  ASSERT_EQ(collaboration::get_location_name(2, text), 0);
  // Only the tail is compared, because the folder in front of it depends on the process and its
  // environment.
  EXPECT_NE(std::string(text).find("/Quorvane/Cadrel Collaboration.dat"), std::string::npos) << text;
  // The project locations need an open project.
  EXPECT_EQ(collaboration::get_location_name(3, text), ERROR_SOFT);
  scope.open_project("/work/p.pmq");
  // For a project the name is the common start of its variables, not a path on disk.
  ASSERT_EQ(collaboration::get_location_name(3, text), 0);
  EXPECT_STREQ(text, "ProjectInfo");
  EXPECT_EQ(collaboration::get_location_name(4, text), ERROR_SOFT);  // no entry is current
  // Templates have no data file of their own: the call succeeds with an empty name, so empty text
  // alone does not mean failure.
  ASSERT_EQ(collaboration::get_location_name(5, text), 0);
  EXPECT_STREQ(text, "");
  testing::internal::CaptureStderr();
  EXPECT_EQ(collaboration::get_location_name(0, text), ERROR_CONDITION);
  testing::internal::GetCapturedStderr();
}

TEST(CollabIdentifiers, TemplateFileNames) {
  record_scope scope;
  char text[4096];
  // The first argument picks the folder: 0 the shared one, 1 the user's. With no shared folder
  // configured the bare file name comes back with success, whereas get_location_name fails in the
  // same situation.
  ASSERT_EQ(collaboration::get_ctd_file(0, 2, text), 0);
  EXPECT_STREQ(text, "Cadrel Notification.ctd");
  scope.set_shared_folder("/srv/share");
  ASSERT_EQ(collaboration::get_ctd_file(0, 3, text), 0);
  EXPECT_STREQ(text, "/srv/share/Cadrel Task.ctd");
  ASSERT_EQ(collaboration::get_ctd_file(1, 0, text), 0);
  EXPECT_NE(std::string(text).find("/Quorvane/Cadrel Event.ctd"), std::string::npos) << text;
  std::strcpy(text, "x");
  // The suffix is appended in place, blank included, so the buffer needs room for it. Type 1 gives
  // Note.
  ASSERT_EQ(collaboration::add_ctd_file_suffix(1, text), 0);
  EXPECT_STREQ(text, "x Note.ctd");
  testing::internal::CaptureStderr();
  EXPECT_EQ(collaboration::get_ctd_file(2, 0, text), ERROR_CONDITION);
  EXPECT_EQ(collaboration::add_ctd_file_suffix(4, text), ERROR_CONDITION);
  testing::internal::GetCapturedStderr();
}

TEST(CollabIdentifiers, ProjectVariables) {
  record_scope scope;
  auto& project = collab_testing::project();
  for (const char* kind : {"Alert", "Event", "Note", "Task"})
    for (int i = 1; i <= 2; ++i) ASSERT_EQ(collaboration::set_project_entry(nullptr, kind, i, "v"), 0);
  ASSERT_EQ(collaboration::set_project_entry("Main.htm", "Task", 1, "entry"), 0);
  ASSERT_EQ(collaboration::set_project_data("ProjectInfoLock", "lock"), 0);
  // A variable's name is ProjectInfo, the kind and the number in four digits. Values of an entry
  // use EntryInfo instead and are grouped under the entry's name.
  EXPECT_EQ(project.values.count("ProjectInfoTask0002"), 1u);
  char text[64];
  ASSERT_GE(collaboration::get_project_entry(nullptr, "Note", 2, text, sizeof text), 0);
  EXPECT_STREQ(text, "v");
  ASSERT_GE(collaboration::get_project_entry("Main.htm", "Task", 1, text, sizeof text), 0);
  EXPECT_STREQ(text, "entry");
  // Without a kind every numbered value of the four kinds goes; the lock and
  // the entry's values stay.
  EXPECT_EQ(collaboration::delete_project_section(nullptr, nullptr), 0);
  // Ten values were set: four kinds times two, one for the entry and the lock. The eight numbered
  // project values go, which leaves two.
  EXPECT_EQ(project.values.size(), 2u);
  EXPECT_EQ(project.values.count("ProjectInfoLock"), 1u);
  EXPECT_EQ(project.values.count("Main.htm|EntryInfoTask0001"), 1u);
  // The kind comes first here and the entry second, the reverse of set_project_entry.
  EXPECT_EQ(collaboration::delete_project_section("Task", "Main.htm"), 0);
  EXPECT_EQ(project.values.size(), 1u);
  std::strcpy(text, "old");
  ASSERT_GE(collaboration::get_project_data("ProjectInfoSelectList", text, sizeof text), 0);
  EXPECT_STREQ(text, "");
}

TEST(CollabIdentifiers, ProjectOkNeedsTheXmlProjectFormat) {
  record_scope scope;
  EXPECT_EQ(collaboration::is_project_open(), 0);
  EXPECT_EQ(collaboration::is_project_ok(), 0);
  // A project name in the record is enough to count as open; this one does not pass the stricter
  // test.
  scope.open_project("/work/p.txt");
  EXPECT_EQ(collaboration::is_project_open(), 1);
  EXPECT_EQ(collaboration::is_project_ok(), 0);
}

TEST(CollabIdentifiers, SettingsFileOnlyWhenItExists) {
  record_scope scope;
  char text[4096] = "x";
  // A missing file is reported as success with an empty text, so a caller has to look at the text
  // and not at the result. The constructor of task_settings does so.
  ASSERT_EQ(collaboration::get_settings_file(text), 0);
  EXPECT_STREQ(text, "");
  const std::string folder = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/collab_tpl";
  std::system(("mkdir -p '" + folder + "' && touch '" + folder + "/Task Settings.ini'").c_str());
  std::strcpy(scope.record->template_path, (folder + "/").c_str());
  ASSERT_EQ(collaboration::get_settings_file(text), 0);
  EXPECT_EQ(std::string(text), folder + "/Task Settings.ini");
  std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
