// Template files: the search order of the candidates, names that would
// leave the template folders, and the load messages.
#include "FrameWork/Support/core/template_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

// Tests which file a template name leads to, using real files in a folder made for each test.
// SetUp points the application record's program and template paths into that folder, and TearDown
// puts the old paths back, because the record is shared by the whole process. A test creates files
// with put and asks for them with find, which also checks that the result code and the returned
// path agree. The load test goes one step further, into a string pool, and counts the message
// boxes.
class TemplateDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dll_control_s* record = support::app();
    saved_app = record->app_path;
    saved_templates = record->template_path;
    set(record->app_path, sizeof record->app_path, root() + "program/");
    set(record->template_path, sizeof record->template_path, root() + "templates\\");
  }
  void TearDown() override {
    dll_control_s* record = support::app();
    set(record->app_path, sizeof record->app_path, saved_app);
    set(record->template_path, sizeof record->template_path, saved_templates);
  }
  // The field is cleared first and at most size - 1 characters are copied, so it stays terminated
  // even when the text is too long.
  static void set(char* field, size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::strncpy(field, text.c_str(), size - 1);
  }
  std::string root() const { return settings.folder.string() + "/"; }
  std::string put(const std::string& relative, const char* text = "x") {
    std::filesystem::path file = settings.folder / relative;
    std::filesystem::create_directories(file.parent_path());
    settings_test_folder::put(file.string(), text);
    return file.string();
  }
  // Success must come with a path and failure with an empty buffer, so an empty return means the
  // lookup failed.
  std::string find(const char* name, const char* suffix = nullptr) {
    char out[template_data::PATH_SIZE];
    int result = template_data::get_filename(name, out, suffix, 0);
    EXPECT_EQ(result == 0, out[0] != 0);
    return out;
  }

  settings_test_folder settings;
  std::string saved_app, saved_templates;
};

// Files are added from the lowest rank to the highest, and each new one must hide those before it.
// A reordered search would therefore fail at the step where two ranks change places.
TEST_F(TemplateDataTest, CandidatesInSearchOrder) {
  std::string installed = put("templates/letter.htm");
  EXPECT_EQ(find("letter", ".htm"), installed);
  std::string edgar = put("templates/EDGAR/letter.htm");
  EXPECT_EQ(find("letter", ".htm"), edgar);
  std::string prefixed = put("templates/userletter.htm");
  EXPECT_EQ(find("letter", ".htm"), prefixed);
  std::string user = put("templates/User/letter.htm");
  EXPECT_EQ(find("letter", ".htm"), user);
  std::string app_data = put("Quorvane/Templates/letter.htm");
  EXPECT_EQ(find("letter", ".htm"), app_data);
  // An empty suffix adds nothing, and no file is called plain "letter".
  EXPECT_EQ(find("letter", ""), "");
}

TEST_F(TemplateDataTest, ProgramFolderNamesComeFirst) {
  // This decoy would be found if the "%\" were simply dropped and the rest searched for in the
  // template folders.
  put("Quorvane/Templates/Templates/x.htm");
  std::string program = put("program/Templates/x.htm");
  EXPECT_EQ(find("%\\Templates\\x.htm"), program);
}

TEST_F(TemplateDataTest, NamesLeavingTheTemplateFoldersAreRefused) {
  put("secret.txt");
  put("templates/inside.htm");
  put("program/x.htm");
  // The target file exists, so an empty answer is a refusal and not a missing file.
  // "sub/../../secret.txt" shows that the whole path counts: it goes down one folder and up two,
  // ending outside.
  for (const char* name : {"..\\secret.txt", "../secret.txt", "sub/../../secret.txt", "%\\..\\secret.txt",
                           "%/../secret.txt", "..\\..\\secret.txt"})
    EXPECT_EQ(find(name), "") << name;
  char out[template_data::PATH_SIZE];
  std::string absolute = root() + "secret.txt";
  EXPECT_EQ(template_data::get_filename(absolute.c_str(), out, nullptr, 0), ERROR_EOD);
  // A leading "..\" names the user's copy and stays inside the folders.
  EXPECT_EQ(find("..\\inside.htm"), root() + "templates/inside.htm");
  // No folder "sub" was made, so the name has to be folded as text before the file is looked for.
  EXPECT_EQ(find("sub/../inside.htm"), root() + "templates/inside.htm");
}

TEST_F(TemplateDataTest, LoadAndItsMessages) {
  put("templates/form.txt", "Form text");
  xStringPool pool;
  box_counter boxes;
  EXPECT_EQ(template_data::load_pool("form", &pool, ".txt", 1), 0);
  EXPECT_STREQ(pool.get_string_pointer(0), "Form text");
  EXPECT_EQ(template_data::load_pool("missing", &pool, ".txt", 0), ERROR_EOD);
  EXPECT_EQ(boxes.count(), 0u);
  // Show_error decides only about the box; the result is ERROR_EOD either way.
  EXPECT_EQ(template_data::load_pool("missing", &pool, ".txt", 1), ERROR_EOD);
  EXPECT_EQ(boxes.count(), 1u);
  // A pool over fixed text cannot take the file: 7122 shows without show_error.
  char fixed[16] = "";
  xStringPool fixed_pool;
  fixed_pool.set_pool_pointer(fixed, 0, sizeof fixed);
  // One box is already counted from the missing file, so the next check measures from here.
  uint64_t before = boxes.count();
  EXPECT_LT(template_data::load_pool("form", &fixed_pool, ".txt", 0), 0);
  EXPECT_GE(boxes.count(), before + 1);
}

}  // namespace
