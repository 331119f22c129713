// The open project's lifetime without a window: saving to its own file or
// under a new name (the save dialog offscreen), the modified-project
// question, closing, EDGAR filing mode's open, loading with errors, the
// file-list reader (file and Base64 text), the default properties and the
// hooks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/interface/project_interface.h"
#include "FrameWork/Project/interface/project_record.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Support/strings/encoding.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Project/interface/project_variables.h"
#include "Platform/user_interface.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/tests/modal_steps.h"
#include "Platform/win/window.h"

namespace fs = std::filesystem;

namespace project_lifetime_test {

// Drives the shared project database through saving, closing, opening and loading while recorders
// stand in for the user. Message boxes go to record_box, which notes the text here and returns
// box_answer; load logs go to keep_log, which fills shown_logs. A test sets box_answer, makes the
// call, then checks the result, the recorded boxes and the files in a scratch folder. These
// recorders are globals because the code under test takes plain function pointers, so SetUp clears
// them and TearDown takes the pointers out again.
std::vector<std::string> boxes;
int box_answer = mb::IDYES;

// A box with a string id of 0 or more is recorded as "id:text", others as the text alone. Tests
// therefore search for a part of the text instead of comparing the whole.
int record_box(mb::mb_control_s* box) {
  boxes.push_back(box->string_id >= 0 ? std::to_string(box->string_id) + ":" + box->text : box->text);
  box->remember = 0;
  box->remember_choice = 0;
  return box_answer;
}

std::vector<std::string> shown_logs;
// The tab's name becomes the first line of the record, which lets a test check it with a search at
// position 0. An empty pool may give a null pointer, from which a std::string cannot be built,
// hence the test.
int keep_log(info_view_log* log, const char* tab) {
  xStringPool text{"log"};
  log->export_text(&text);
  const char* lines = text.get_string_pointer(0);
  shown_logs.push_back(std::string(tab) + "\n" + (lines ? std::string(lines, static_cast<size_t>(text.get_pool_size())) : ""));
  return 0;
}

// Binary mode keeps the line ends as they were written. A missing file reads as an empty string.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Works on the one database that project::database() returns, not on a copy. It is therefore
// initialized both before and after each test, and tables initialize it again for each row.
class ProjectLifetime : public ::testing::Test {
 protected:
  fs::path scratch;
  pdb_class* project = nullptr;
  uint64_t saved_flags = 0;

  // The last argument of 0 keeps a platform that the environment already names. Qt reads the
  // variable when its application starts, so it has to be set before any test opens a window.
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
  void SetUp() override {
    platform::ui_set_quiet(true);
    mb::set_dialog_runner(record_box);
    boxes.clear();
    shown_logs.clear();
    // Reset here because the tables leave their last row's answer behind.
    box_answer = mb::IDYES;
    project::set_load_log_display(keep_log);
    // The process id keeps test runs going on at the same time out of each other's folders.
    scratch = fs::temp_directory_path() / ("project-lifetime-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    project = project::database();
    ASSERT_EQ(project->initialize(), 0);
    // Kept because the EDGAR test sets a bit in these application-wide flags, which would change
    // how later tests open projects.
    saved_flags = project::app()->flags;
  }
  void TearDown() override {
    project::app()->flags = saved_flags;
    project::set_load_log_display(nullptr);
    mb::set_dialog_runner(nullptr);
    // host_open stays installed at the end of the EDGAR test; without this it would still answer
    // in later ones.
    for (auto hook : {&project::hook_set_project_open}) hook(nullptr);
    project->initialize();
    fs::remove_all(scratch);
  }
  // The cast is needed because the entry's name field is a char pointer without const. A failed
  // assertion in here ends only this helper, and the test that called it goes on.
  void add(const char* name) {
    pdb_entry_s entry{};
    entry.name = const_cast<char*>(name);
    entry.file_type = 6401;
    ASSERT_GE(project->insert_entry(&entry, -1), 0);
  }
  std::string path(const char* name) const { return (scratch / name).string(); }
};

// An unchanged project answers 0x80000000 and leaves its file alone, while a changed one is
// written and its count returns to 0. The two rows differ only in the change counter and the file
// name.
TEST_F(ProjectLifetime, SaveTable) {
  struct row {
    const char* name;
    bool modified;
    int result;
    bool written;
  };
  // The code is cast to int because project_save returns its result as a signed number.
  const row rows[] = {{"saved.kvf", false, static_cast<int>(0x80000000u), false}, {"changed.kvf", true, 0, true}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    project->initialize();
    add("index.htm");
    const std::string file = path(r.name);
    // The unnamed stream closes at the end of the statement, so the word is on disk before the
    // save. Finding it afterwards proves the file was not written.
    std::ofstream(file) << "sentinel";
    project->set_project_filename(file.c_str());
    project->change_counter = r.modified ? 3 : 0;
    EXPECT_EQ(project::project_save(-1), r.result);
    const std::string text = read_file(file);
    EXPECT_EQ(text != "sentinel", r.written) << text.substr(0, 80);
    if (r.written) {
      EXPECT_NE(text.find("index.htm"), std::string::npos);
      EXPECT_EQ(project::change_count(project), 0);
    }
  }
}

// An untitled project asks for a name; the dialog's cancel is the answer.
TEST_F(ProjectLifetime, SaveUntitledOpensTheSaveDialog) {
  add("index.htm");
  project->change_counter = 1;
  // The save blocks inside its dialog, so the cancel has to come from a step that runs while the
  // dialog is open. Posting queues the command and returns at once, which lets the step finish
  // before the dialog ends.
  const int result = modal_steps::run("Save Project As...", {[](HWND dialog) {
                                        win::PostMessageA(dialog, win::WM_COMMAND, win::IDCANCEL, 0);
                                      }},
                                      [] { return project::project_save(-1); });
  EXPECT_EQ(result, ERROR_CANCEL);
  // A cancelled dialog must leave the project untitled.
  EXPECT_STREQ(project->current_name, "");
}

// Only the .kvf name writes a file here and becomes the project's own name. The other three still
// return 0 and still end up in the application's fnProject.
TEST_F(ProjectLifetime, SaveAsByExtension) {
  struct row {
    const char* name;
    bool written;
  };
  for (const row& r : {row{"new.kvf", true}, row{"list.txt", false}, row{"list.csv", false}, row{"page.htm", false}}) {
    SCOPED_TRACE(r.name);
    project->initialize();
    add("a.htm");
    // Each row starts with a pending change, as initialize has just emptied the project.
    project->change_counter = 1;
    const std::string file = path(r.name);
    ASSERT_EQ(project::project_save_as(0, file.c_str()), 0);
    EXPECT_EQ(fs::exists(file), r.written);
    EXPECT_STREQ(project::app()->fnProject, file.c_str());
    if (r.written) EXPECT_STREQ(project->current_name, file.c_str());
  }
}

TEST_F(ProjectLifetime, SaveQueryAnswers) {
  // A freshly initialized project has no changes, so the query returns 0 without showing a box.
  EXPECT_EQ(project::project_save_query(), 0);
  EXPECT_TRUE(boxes.empty()) << "nothing to ask";
  add("a.htm");
  const std::string file = path("asked.kvf");
  project->set_project_filename(file.c_str());
  struct row {
    int answer;
    int result;
    bool written;
  };
  // The order matters: all rows check the same path, and the file must not exist until the last
  // row answers yes. Cancel and no would fail the check if they ran after it.
  for (const row& r : {row{mb::IDCANCEL, ERROR_CANCEL, false}, row{mb::IDNO, 0, false}, row{mb::IDYES, 0, true}}) {
    SCOPED_TRACE(r.answer);
    boxes.clear();
    box_answer = r.answer;
    // Set again for each row so that there is a change to ask about whatever the row before did.
    project->change_counter = 2;
    EXPECT_EQ(project::project_save_query(), r.result);
    ASSERT_EQ(boxes.size(), 1u);
    // The question shows the file name without its folder.
    EXPECT_NE(boxes[0].find("Project \"asked.kvf\" has been modified."), std::string::npos) << boxes[0];
    EXPECT_EQ(fs::exists(file), r.written);
  }
}

TEST_F(ProjectLifetime, CloseTable) {
  struct row {
    int force, no_query, answer;
    int result;
    bool kept;
    size_t boxes;
  };
  // Force closes a changed project without asking. With no_query and no force the close is
  // refused, also without a box, so the answer in the first two rows is not used. With neither,
  // the answer decides: no drops the changes and cancel keeps the project.
  const row rows[] = {
      {0, 1, mb::IDYES, PROJECT_CLOSE_REFUSED, true, 0},
      {1, 0, mb::IDYES, 0, false, 0},
      {0, 0, mb::IDNO, 0, false, 1},
      {0, 0, mb::IDCANCEL, ERROR_CANCEL, true, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.force) + "," + std::to_string(r.no_query) + " answer " + std::to_string(r.answer));
    project->initialize();
    add("a.htm");
    project->change_counter = 1;
    boxes.clear();
    box_answer = r.answer;
    EXPECT_EQ(project::project_close(r.force, r.no_query), r.result);
    // The single entry shows whether the project was emptied or kept.
    EXPECT_EQ(project->entry_count(), r.kept ? 1 : 0);
    EXPECT_EQ(boxes.size(), r.boxes);
  }
}

char host_seen_name[256];
int host_seen_flags = -1;
// Copies the name, as the caller's buffer need not outlive the call. Adding reserved to the flags
// lets one comparison cover both. The 77 is a result the test can recognise when project_open
// hands it back.
int host_open(char* name, int reserved, uint32_t flags) {
  std::snprintf(host_seen_name, sizeof host_seen_name, "%s", name);
  host_seen_flags = static_cast<int>(flags) + reserved;
  return 77;
}

// The file filing.pqp is never created, so the answers for it come from its name and the hook
// alone. The page does exist and is still refused, which shows that its type is what counts.
TEST_F(ProjectLifetime, EdgarModeHandsProjectsToTheHost) {
  project::app()->flags |= 0x01000000;
  const std::string page = path("page.htm"), filing = path("filing.pqp");
  std::ofstream(page) << "<html></html>";
  EXPECT_EQ(project::project_open(page.c_str(), 0, 0), PROJECT_NOT_A_PROJECT);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Not a supported project file type."), std::string::npos) << boxes[0];
  boxes.clear();
  // The third argument is the quiet flag: the result is the same as above, but no box appears.
  EXPECT_EQ(project::project_open(page.c_str(), 0, 1), PROJECT_NOT_A_PROJECT);
  EXPECT_TRUE(boxes.empty()) << "quiet";
  EXPECT_EQ(project::project_open(filing.c_str(), 0, 1), ERROR_FUNCTION_NOT_SUPPORTED) << "no host callback";
  project::hook_set_project_open(host_open);
  EXPECT_EQ(project::project_open(filing.c_str(), 0, 0), 77);
  EXPECT_STREQ(host_seen_name, filing.c_str());
  // The sum equals 0x10000 for a call that is not quiet.
  EXPECT_EQ(host_seen_flags, 0x10000);
  EXPECT_EQ(project::project_new(), ERROR_FUNCTION_NOT_SUPPORTED);
}

// A project is saved to text, damaged slightly and loaded back. Refused file types must return
// before any log is shown, and the accepted one must load with 0 and still report its errors.
TEST_F(ProjectLifetime, LoadTypesAndTheErrorLog) {
  pdb_class source;
  pdb_entry_s entry{};
  entry.name = const_cast<char*>("a.htm");
  ASSERT_GE(source.insert_entry(&entry, -1), 0);
  xStringPool saved{"saved"};
  ASSERT_EQ(source.save(&saved, 0, 0), 0);
  std::string xml(saved.get_string_pointer(0), static_cast<size_t>(saved.get_pool_size()));
  // The last closing tag is searched for so that the extra element lands inside the root. The XML
  // stays well formed, and only an element the project does not know is wrong with it.
  const size_t end = xml.rfind("</project>");
  ASSERT_NE(end, std::string::npos) << xml;
  xml.insert(end, "<stray>text</stray>\r\n");
  mapped_data document;
  uint64_t flags = 0;
  ASSERT_EQ(document.map_string(xml.c_str(), &flags, nullptr), 0);
  EXPECT_EQ(project::project_load(&document, static_cast<int>(FT_MSVS_PROJECT), 0, nullptr), ERROR_EOD);
  EXPECT_EQ(project::project_load(&document, static_cast<int>(FT_MP3_PLAYLIST), 0, nullptr), ERROR_EOD);
  EXPECT_EQ(project::project_load(&document, 6401, 0, nullptr), PROJECT_WRONG_TYPE);
  EXPECT_TRUE(shown_logs.empty());
  EXPECT_EQ(project::project_load(&document, static_cast<int>(FT_VAXEL_PROJECT), 0, nullptr), 0);
  ASSERT_EQ(shown_logs.size(), 1u);
  EXPECT_EQ(shown_logs[0].rfind("Project Load\n", 0), 0u) << shown_logs[0];
  EXPECT_NE(shown_logs[0].find("Errors in Project XML"), std::string::npos) << shown_logs[0];
}

// Another project's files and properties, from its file and from its text
// in Base64, into the caller's scratch and pool.
TEST_F(ProjectLifetime, LoadListFromFileAndText) {
  pdb_class other;
  pdb_entry_s entry{};
  for (const char* name : {"index.htm", "pages/about.htm", "logo.gif"}) {
    entry.name = const_cast<char*>(name);
    ASSERT_GE(other.insert_entry(&entry, -1), 0);
  }
  // set_environment_variable works on whichever project is open, so the local one is opened for a
  // single call. The earlier one goes back at once, because a pointer to a local must not stay
  // behind as the open project.
  pdb_class* held = project::set_pdb_class(&other);
  ASSERT_EQ(project::set_environment_variable("Project-Client-Name", "Other Client", 0), 0);
  project::set_pdb_class(held);
  xStringPool text{"saved"};
  ASSERT_EQ(other.save(&text, 0, 0), 0);
  const std::string xml(text.get_string_pointer(0), static_cast<size_t>(text.get_pool_size()));
  const std::string file = path("other.kvf");
  std::ofstream(file, std::ios::binary) << xml;
  // Shared by both readings, since file and text must give the same three files. The base path is
  // compared by its beginning only, which allows for a closing slash.
  auto check = [&](int result, folder& files, const std::string& base) {
    ASSERT_EQ(result, 0);
    EXPECT_EQ(files.get_file_count(), 3);
    EXPECT_GE(files.find_entry("index.htm", 0), 0);
    EXPECT_EQ(std::string(files.base_path).rfind(base, 0), 0u) << files.base_path;
  };
  {
    folder files;
    xStringPool pool{"properties"};
    // One index for each of the ten properties. Starting at -1 makes an unset property visible,
    // because the loader writes only the ones it finds.
    project_flist_load_s list{&files, &pool, nullptr, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
    check(project::project_load_list(file.c_str(), static_cast<int>(FT_VAXEL_PROJECT), &list), files,
          scratch.string());
    EXPECT_EQ(list.property_index[0], -1) << "unset properties leave their index";
    // Index 4 is "Project-Client-Name", counted from 0 in the order of the property variables, and
    // leads to its text in the pool.
    ASSERT_GE(list.property_index[4], 0);
    EXPECT_STREQ(pool.get_string_pointer(list.property_index[4]), "Other Client");
  }
  {
    folder files;
    xStringPool pool{"properties"};
    xStringPool encoded{"base64"};
    ASSERT_GE(encoding::base64_encode_buffer(reinterpret_cast<const uint8_t*>(xml.data()), &encoded,
                                             static_cast<int>(xml.size()), 0, nullptr),
              0);
    const std::string base64(encoded.get_string_pointer(0), static_cast<size_t>(encoded.get_pool_size()));
    // Makes sure the text really is encoded: XML would begin with "<", which is not in the Base64
    // alphabet.
    ASSERT_NE(base64[0], '<');
    // Text has no place of its own, so the base path is taken from this name. The folder "sub" is
    // never created, so it need not exist.
    const std::string elsewhere = path("sub/named.kvf");
    project_flist_load_s list{&files, &pool, elsewhere.c_str(), {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
    check(project::project_load_list(base64.c_str(), &list), files, (scratch / "sub").string());
  }
  folder files;
  // No pool is given because each of these calls has to fail: two by type, the last by a missing
  // file.
  project_flist_load_s list{&files, nullptr, nullptr, {}};
  EXPECT_EQ(project::project_load_list(file.c_str(), static_cast<int>(FT_MSVS_PROJECT), &list), ERROR_EOD);
  EXPECT_EQ(project::project_load_list(file.c_str(), 6401, &list), PROJECT_WRONG_TYPE);
  EXPECT_LT(project::project_load_list(path("missing.kvf").c_str(), static_cast<int>(FT_VAXEL_PROJECT), &list), 0);
}

// The first load shows that old properties are emptied and that the whole load counts as one
// change, from 4 to 5. The second runs out of room part way and must keep what it had already set.
TEST_F(ProjectLifetime, DefaultPropertiesAndTheirBudget) {
  dll_control_s* record = support::app();
  // Copied into strings because the record belongs to the whole process. Both paths are pointed
  // into the scratch folder, so a user's own defaults are not read, and are put back at the end.
  const std::string saved_app = record->app_path, saved_uad = record->uad_path;
  std::snprintf(record->app_path, sizeof record->app_path, "%s/program/", scratch.string().c_str());
  std::snprintf(record->uad_path, sizeof record->uad_path, "%s/user/", scratch.string().c_str());
  const fs::path defaults = scratch / "user" / (record->vendor_name[0] ? record->vendor_name : "Quorvane") /
                            "Project Defaults.ini";
  fs::create_directories(defaults.parent_path());
  // A 2048-byte buffer is enough for any property, as all of them share an area of that size.
  auto property = [&](const char* variable) {
    char out[2048] = "";
    project::get_environment_variable(variable, out, sizeof out, 0);
    return std::string(out);
  };
  std::ofstream(defaults, std::ios::binary)
      << "[Properties]\r\nName=Alpha\r\nClient=Acme\r\nClient ID=C-9\r\nAgent=\r\nComments=Note\r\n";
  ASSERT_EQ(project::set_environment_variable("Project-Manager", "Old Manager", 0), 0);
  // Set after the manager, so that the change made by that call does not enter the count.
  project->change_counter = 4;
  ASSERT_EQ(project::project_load_defaults(), 0);
  EXPECT_EQ(property("Project-Name"), "Alpha");
  EXPECT_EQ(property("Project-Client-Name"), "Acme");
  EXPECT_EQ(property("Project-Client-ID"), "C-9");
  EXPECT_EQ(property("Project-Agent-Name"), "");
  EXPECT_EQ(property("Project-Comments"), "Note");
  EXPECT_EQ(property("Project-Manager"), "") << "emptied first";
  EXPECT_EQ(project::change_count(project), 5) << "the four and the manager's";
  // Values beyond the 2048-byte area: the ones before stay.
  std::ofstream(defaults, std::ios::binary) << "[Properties]\r\nName=Beta\r\nDescription=" << std::string(1000, 'd')
                                             << "\r\nApplication=" << std::string(1000, 'a') << "\r\nMatter=" << std::string(900, 'm')
                                             << "\r\nClient=Late\r\n";
  // The marker and ten ends take 13 bytes, so "Beta" and the two texts of 1000 come to 2017 and
  // fit. The 900 of Matter would make 2917, so the load stops there and never gets to the client.
  EXPECT_EQ(project::project_load_defaults(), ERROR_OVERFLOW);
  EXPECT_EQ(property("Project-Name"), "Beta");
  EXPECT_EQ(property("Project-Description").size(), 1000u);
  EXPECT_EQ(property("Project-Client-Name"), "");
  // A load that fails does not raise the count, although the name and description have changed.
  EXPECT_EQ(project::change_count(project), 5);
  std::snprintf(record->app_path, sizeof record->app_path, "%s", saved_app.c_str());
  std::snprintf(record->uad_path, sizeof record->uad_path, "%s", saved_uad.c_str());
}

// This function and close_keep serve only as addresses to compare; no check here calls them.
int dependency_check(pdb_entry_s*) { return 0; }
int close_keep(int, int) { return 1; }

// Passing null removes a hook. The file-close hook is kept in project::hooks(), the dependency
// checker in the database itself, so each is checked where it is stored.
TEST_F(ProjectLifetime, HooksReplaceAndRemove) {
  EXPECT_EQ(project::hook_set_file_close(close_keep), 0);
  EXPECT_EQ(project::hooks().file_close, close_keep);
  EXPECT_EQ(project::hook_set_file_close(nullptr), 0);
  EXPECT_EQ(project::hooks().file_close, nullptr);
  EXPECT_EQ(project::hook_set_dependency_checker(dependency_check), 0);
  EXPECT_EQ(project->hooks.dependency_checker, dependency_check) << "in the database's own field";
  project::hook_set_dependency_checker(nullptr);
  EXPECT_EQ(project->hooks.dependency_checker, nullptr);
  // Without a tab there are no static settings to load.
  EXPECT_EQ(project::load_static_settings(), ERROR_SOFT);
  // There is no view object here, yet the class name can still be asked for.
  EXPECT_EQ(project::get_project_view_object(), nullptr);
  char name[32] = "";
  EXPECT_EQ(project::get_project_view_class(name), 0);
  EXPECT_STREQ(name, "project_view");
}

}  // namespace project_lifetime_test
