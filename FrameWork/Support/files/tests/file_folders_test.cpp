// The application's well-known folders and the path pseudonyms that stand
// for them, in a private folder per test that is removed afterwards.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

// Each test works on the live application record, with its data folders pointed into a private
// folder. The whole record is copied before the first change and written back afterwards, so tests
// may set any field without undoing it themselves.
class FileFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = std::make_unique<dll_control_s>(*support::app());
    // Folder answers are cached once found. Without this call a test could get the folders of the
    // test that ran before it.
    settings_test_folder::forget_found_folders();
    // The closing slash is part of the value, so names can be appended to it directly.
    base = folder.folder.string() + "/";
    set(record()->lad_path, base + "local/");
    set(record()->gad_path, base + "all/");
  }
  void TearDown() override { *support::app() = *saved; }

  static dll_control_s* record() { return support::app(); }
  // The text and its terminator must fit the field; the longest value used here has 4000
  // characters.
  static void set(char* field, const std::string& text) { std::strcpy(field, text.c_str()); }

  settings_test_folder folder;
  std::unique_ptr<dll_control_s> saved;
  std::string base;
};

// The second argument chooses the form: 1 gives the data folder itself, 0 adds the vendor's folder
// and creates it on disk.
TEST_F(FileFolders, ApplicationDataFoldersAndVendor) {
  char out[4096];
  // With no vendor name in the record, the call that needs one falls back to "Quorvane" and stores
  // it there, as the check further down shows. A name already present, such as "Maker", is used as
  // it is.
  record()->vendor_name[0] = 0;
  ASSERT_EQ(file::get_application_data_path(out, 1), 0);
  EXPECT_EQ(std::string(out), base);
  // The answer is also kept in the record, not just copied to the caller's buffer.
  EXPECT_STREQ(record()->uad_path, base.c_str());
  ASSERT_EQ(file::get_application_data_path(out, 0), 0);
  EXPECT_EQ(std::string(out), base + "Quorvane/");
  EXPECT_TRUE(std::filesystem::is_directory(base + "Quorvane"));
  EXPECT_STREQ(record()->vendor_name, "Quorvane");

  set(record()->vendor_name, "Maker");
  ASSERT_EQ(file::get_local_application_data_path(out, 0), 0);
  EXPECT_EQ(std::string(out), base + "local/Maker/");
  EXPECT_TRUE(std::filesystem::is_directory(base + "local/Maker"));
  ASSERT_EQ(file::get_global_application_data_path(out, 1), 0);
  EXPECT_EQ(std::string(out), base + "all/");
}

// The vendor folder is there after every call, also when something removed
// it after an earlier call found it.
TEST_F(FileFolders, VendorFolderRemovedMeanwhileIsMadeAgain) {
  char out[4096];
  set(record()->vendor_name, "Maker");
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(file::get_application_data_path(out, 0), 0) << round;
    EXPECT_EQ(std::string(out), base + "Maker/");
    EXPECT_TRUE(std::filesystem::is_directory(base + "Maker")) << round;
    // Round 0 makes the folder, round 1 finds it and then loses it here, and round 2 has to make
    // it again. Removing it after round 1 means an earlier success has had its chance to be
    // remembered.
    if (round == 1) std::filesystem::remove_all(base + "Maker");
  }
}

TEST_F(FileFolders, VendorFolderThatCannotBeMade) {
  settings_test_folder::put(base + "blocked", "a file where a folder should be");
  set(record()->lad_path, base + "blocked");
  char out[4096];
  // Asking for the plain folder creates nothing, so a path that is really a file still succeeds
  // and gets its closing slash.
  EXPECT_EQ(file::get_local_application_data_path(out, 1), 0);
  EXPECT_EQ(std::string(out), base + "blocked/");
  // Here a folder would have to be made below a file, which the system refuses. The comparison is
  // limited to the error class, leaving the exact system code open.
  EXPECT_EQ(file::get_local_application_data_path(out, 0) & ERROR_CLASS_MASK, ERROR_WINDOWS_API);
}

TEST_F(FileFolders, DesktopAndDocumentsFollowUserDirs) {
  // One entry is absolute and the other starts with $HOME, so both forms are covered. The answers
  // gain a closing slash that the entries lack.
  settings_test_folder::put(folder.path("user-dirs.dirs"),
                            "# written by xdg-user-dirs-update\n"
                            "XDG_DESKTOP_DIR=\"" + base + "Schreibtisch\"\n"
                            "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  char out[4096];
  ASSERT_EQ(file::get_desktop_path(out), 0);
  EXPECT_EQ(std::string(out), base + "Schreibtisch/");
  ASSERT_EQ(file::get_mydocs_path(out), 0);
  const char* home = std::getenv("HOME");
  // Where HOME is not set there is nothing to compare the expanded path with, so the check is left
  // out.
  if (home && home[0]) {
    EXPECT_EQ(std::string(out), std::string(home) + "/Dokumente/");
  }
  // Answers are cached: a later change of the file is not seen.
  settings_test_folder::put(folder.path("user-dirs.dirs"), "XDG_DESKTOP_DIR=\"/elsewhere\"\n");
  ASSERT_EQ(file::get_desktop_path(out), 0);
  EXPECT_EQ(std::string(out), base + "Schreibtisch/");
}

TEST_F(FileFolders, ProgramFilesFontsAndModule) {
  char out[4096];
  set(record()->wpf_path, "/opt (x86)/apps (x86)/");
  // With 0, " (x86)" is removed wherever it occurs, here from two folder names; with 1 the stored
  // path comes back unchanged.
  ASSERT_EQ(file::get_program_files_path(out, 0), 0);
  EXPECT_STREQ(out, "/opt/apps/");
  ASSERT_EQ(file::get_program_files_path(out, 1), 0);
  EXPECT_STREQ(out, "/opt (x86)/apps (x86)/");
  ASSERT_EQ(file::get_font_path(out), 0);
  // The font folder comes without a closing slash, unlike the module and temporary folders.
  // Callers must add one before a file name.
  EXPECT_NE(out[strlen(out) - 1], '/');

  char name[4096];
  ASSERT_EQ(file::get_module_filename(name), 0);
  ASSERT_EQ(file::get_module_path(out), 0);
  // A result of 0 from this search means that the module's path is the beginning of its file name.
  EXPECT_EQ(std::string(name).rfind(out, 0), 0u);
  EXPECT_EQ(out[strlen(out) - 1], '/');
  EXPECT_TRUE(std::filesystem::exists(name));
}

// It is there for its address, which lies inside the test program; nothing calls it.
void module_probe() {}

// Module names are resolved once per module: asked in turns for the
// program and for the C library, each answer stays its own module's.
TEST_F(FileFolders, ModuleNamesStayTheirModules) {
  auto name_of = [](const void* address) {
    // The lambda returns a value, so it has to use EXPECT: the ASSERT macros work only in
    // functions returning void. After a failure the name stays empty, and the ASSERT_FALSE checks
    // stop the test.
    char name[4096] = "";
    EXPECT_EQ(file::get_module_filename(name, reinterpret_cast<HINSTANCE>(const_cast<void*>(address))), 0);
    return std::string(name);
  };
  const void* in_program = reinterpret_cast<const void*>(&module_probe);
  // This relies on the C library being a shared one. Linked statically, both addresses would
  // belong to the program and the two names would be equal.
  const void* in_c_library = reinterpret_cast<const void*>(&std::free);
  const std::string program = name_of(in_program);
  const std::string c_library = name_of(in_c_library);
  ASSERT_FALSE(program.empty());
  ASSERT_FALSE(c_library.empty());
  EXPECT_NE(program, c_library);
  // Equality with the canonical form shows that links in the path are already resolved.
  EXPECT_EQ(std::filesystem::canonical(program).string(), program);
  EXPECT_EQ(std::filesystem::canonical(c_library).string(), c_library);
  // The order is now library first, then program. An answer remembered for the last module asked,
  // instead of per module, would come out wrong here.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(name_of(in_c_library), c_library);
    EXPECT_EQ(name_of(in_program), program);
  }
}

TEST_F(FileFolders, TempPathAndTempNames) {
  char out[4096];
  ASSERT_EQ(file::get_temp_path(out), 0);
  EXPECT_EQ(out[strlen(out) - 1], '/');
  EXPECT_TRUE(std::filesystem::is_directory(out));

  // With no temporary folder recorded, a bare name counts as temporary and one with a folder does
  // not. With a folder recorded, the file must lie directly in it, in the same letter case; a
  // subfolder does not count.
  record()->tmp_path[0] = 0;
  EXPECT_EQ(file::is_file_temp_path("x.tmp"), 1);
  EXPECT_EQ(file::is_file_temp_path("/a/x.tmp"), 0);
  set(record()->tmp_path, "/tmp/q/");
  EXPECT_EQ(file::is_file_temp_path("/tmp/q/x.tmp"), 1);
  EXPECT_EQ(file::is_file_temp_path("/tmp/Q/x.tmp"), 0);
  EXPECT_EQ(file::is_file_temp_path("/tmp/q/sub/x.tmp"), 0);
}

// A positive result is the number of replacements made. The document folder, which may be null,
// feeds %DocumentPath%, and the expected text equals the input wherever nothing is replaced.
struct pseudonym_case {
  const char* path;
  const char* document;
  const char* expected;
  int result;
};

TEST_F(FileFolders, ApplyPseudonym) {
  set(record()->app_path, "/opt/cadrel/");
  set(record()->fnMyProjects, "/home/u/Projects/");
  set(record()->fnBasePath, "/home/u/Projects/p1/");
  set(record()->wdf_path, "/home/u/Desktop/");
  set(record()->wmd_path, "/home/u/Documents/");
  // Names match in any letter case and are replaced as plain text, so the second row keeps a
  // double slash. A path starting with ordinary text is left alone with ERROR_SOFT, even if a
  // known name follows. One starting with %TEMP%, which is not among these names, is left alone
  // with 0.
  const pseudonym_case cases[] = {
      {"%desktoppath%x.htm", nullptr, "/home/u/Desktop/x.htm", 1},
      {"%AppPath%a/%APPPATH%b", nullptr, "/opt/cadrel/a//opt/cadrel/b", 2},
      {"%DocumentsPath%r.htm", nullptr, "/home/u/Documents/r.htm", 1},
      {"%ProjectPath%x", nullptr, "/home/u/Projects/p1/x", 1},
      {"%MyProjectsPath%x", nullptr, "/home/u/Projects/x", 1},
      {"%DocumentPath%x", "/d/", "/d/x", 1},
      {"%DocumentPath%x", nullptr, "%DocumentPath%x", ERROR_SOFT},
      {"x\\%DesktopPath%", nullptr, "x\\%DesktopPath%", ERROR_SOFT},
      {"%TEMP%\\%DesktopPath%", nullptr, "%TEMP%\\%DesktopPath%", 0},
      {"/home/u/%AppPath%", nullptr, "/home/u/%AppPath%", ERROR_SOFT},
  };
  for (const pseudonym_case& c : cases) {
    char path[4096];
    // The replacement is done in place, so every row needs its own writable copy with room to
    // grow.
    std::strcpy(path, c.path);
    EXPECT_EQ(file::apply_pseudonym(path, c.document), c.result) << c.path;
    EXPECT_STREQ(path, c.expected) << c.path;
  }
  // The first replacement alone would fit, at 4000 + 10 = 4010 characters, but the second brings
  // the text to 8001, beyond the 4096 of the buffer. The path must then be unchanged, not half
  // replaced.
  std::string huge(4000, 'f');
  set(record()->app_path, huge);
  char path[4096] = "%AppPath%x%AppPath%";
  EXPECT_EQ(file::apply_pseudonym(path, nullptr), ERROR_OVERFLOW);
  EXPECT_STREQ(path, "%AppPath%x%AppPath%");
}

TEST_F(FileFolders, ExpandEnvironmentalStrings) {
  set(record()->app_path, "/opt/cadrel/");
  record()->fnMyProjects[0] = 0;
  char out[4096];
  EXPECT_EQ(file::expand_environmental_strings("plain/x", out, 0), 0);
  EXPECT_STREQ(out, "plain/x");
  EXPECT_EQ(file::expand_environmental_strings("%apppath%x", out, 0), 0);
  EXPECT_STREQ(out, "/opt/cadrel/x");
  // A known name whose folder is empty gives ERROR_EOD, and the text is copied with the name still
  // in it.
  EXPECT_EQ(file::expand_environmental_strings("%MyProjectsPath%x", out, 0), ERROR_EOD);
  EXPECT_STREQ(out, "%MyProjectsPath%x");
  const char* home = std::getenv("HOME");
  if (home && home[0]) {
    // An unknown variable and a lone percent sign are ordinary text: both stay, and the call still
    // succeeds.
    EXPECT_EQ(file::expand_environmental_strings("%HOME%/a %NO_SUCH_NAME_Q% 50%", out, 0), 0);
    EXPECT_EQ(std::string(out), std::string(home) + "/a %NO_SUCH_NAME_Q% 50%");
    char small[8];
    EXPECT_EQ(file::expand_environmental_strings("%HOME%/a/long/tail", small, sizeof small), ERROR_OVERFLOW);
    // On overflow the buffer holds the start of the unexpanded input, cut to fit: seven characters
    // and the terminator fill its 8 bytes.
    EXPECT_STREQ(small, "%HOME%/");
  }
  char in_place[4096] = "%AppPath%y";
  // A null output means that the input buffer is expanded in place.
  EXPECT_EQ(file::expand_environmental_strings(in_place, nullptr, 0), 0);
  EXPECT_STREQ(in_place, "/opt/cadrel/y");
}

// The user's home is taken from the desktop path, here /home/u, which is why /home/v fails. Below
// it the service's folder may sit at any depth, but it must be a whole folder name in the exact
// letter case: "Dropbox.htm" and "dropbox" do not count.
TEST_F(FileFolders, CloudDriveFolders) {
  set(record()->wdf_path, "/home/u/Desktop/");
  EXPECT_EQ(file::is_drop_box_path("/home/u/Dropbox/a.htm"), 1);
  EXPECT_EQ(file::is_drop_box_path("/home/u/x/Dropbox/sub/a.htm"), 1);
  EXPECT_EQ(file::is_drop_box_path("/home/u/dropbox/a.htm"), 0);
  EXPECT_EQ(file::is_drop_box_path("/home/v/Dropbox/a.htm"), 0);
  EXPECT_EQ(file::is_drop_box_path("/home/u/Dropbox.htm"), 0);
  EXPECT_EQ(file::is_one_drive_path("/home/u/OneDrive/a"), 1);
  EXPECT_EQ(file::is_google_drive_path("/home/u/Google Drive/a"), 1);
  EXPECT_EQ(file::is_cloud_path("/home/u/Google Drive/a"), 1);
  EXPECT_EQ(file::is_cloud_path("/home/u/Docs/a"), 0);
}

TEST_F(FileFolders, VolumeTests) {
  EXPECT_EQ(file::does_volume_support_writing(base.c_str()), 1);
  // Neither the file nor its folders need to exist for the volume to be judged. A web address or a
  // relative path gets 0.
  EXPECT_EQ(file::does_volume_support_writing((base + "not/yet/made.htm").c_str()), 1);
  EXPECT_EQ(file::does_volume_support_writing("http://host/x"), 0);
  EXPECT_EQ(file::does_volume_support_writing("relative/x"), 0);
  EXPECT_EQ(file::is_valid_drive("/"), 1);
  EXPECT_EQ(file::is_valid_drive("C:\\"), 0);
  EXPECT_EQ(file::does_volume_support_hidden("/x"), 1);
  EXPECT_EQ(file::does_volume_support_read_only("/x"), 1);
  // The test installed here treats names starting with "vfc:" as cloud files. They then count as
  // writable and fully qualified but cannot be hidden. The hook is shared by the whole process, so
  // it has to be put back at the end.
  file::set_cloud_file_test([](const char* name) { return std::strncmp(name, "vfc:", 4) == 0 ? 1 : 0; });
  EXPECT_EQ(file::does_volume_support_writing("vfc://Archive/x"), 1);
  EXPECT_EQ(file::does_volume_support_hidden("vfc://Archive/x"), 0);
  EXPECT_EQ(file::is_path_windows_qualified("vfc://Archive/x"), 1);
  // The connector's own test, which it hands the file layer at start, for
  // the cloud tests after this one.
  file::set_cloud_file_test(&file_cloud::is_cloud_file);
}

}  // namespace
