// The project module's start-up, its "Project Options" settings text, the
// pages it hands out, the menu switches of the defaults file and the
// environment-variable slots of its settings object.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Font/tables/color_table.h"
#include "FrameWork/Font/tables/font_table.h"
#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/filelist/open_project.h"
#include "FrameWork/Project/module/project_module.h"
#include "FrameWork/Project/module/project_pages.h"
#include "FrameWork/Project/module/tests/project_folders_test.h"
#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_control_detail.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"

namespace fs = std::filesystem;

namespace {

// Starts the project module's library once for the process, notes what each stage of the start
// left behind, and then tests those notes and the live module. The start runs in a global test
// environment, and the first test only reads the results through a pointer to it. The fixture
// points the application record at folders of the test's own, so defaults files are read from
// there. The module's settings object is shared by the tests in the process, so tests that change
// it set the defaults again before they end.
int modules_named(const char* name) {
  int count = 0;
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE; ++slot)
    if (dll_control* module = app_control::get_dll_control_class(slot)) count += std::strcmp(module->name, name) == 0;
  return count;
}

// The length comes from the pool and not from a terminator, so a zero inside the text would not
// cut it short. A pool that answers null is read as an empty literal, which relies on its size
// being 0 as well.
std::string pool_text(xStringPool& pool) {
  return std::string(pool.get_string_pointer(0) ? pool.get_string_pointer(0) : "", pool.get_pool_size());
}

// The module's folders, with the user folder made.
struct module_folders : project_folders_test {
  void SetUp() override {
    platform::ui_set_quiet(true);
    use_folders("project-module-");
    // use_folders makes only the program side of the tree, so the user folder has to be made here.
    fs::create_directories(user);
  }
  void TearDown() override { restore_folders(); }
};

using ProjectModule = module_folders;

// The function names the project view answers, in the order of
// registration, with the ids of the view's command table.
const std::vector<std::pair<const char*, int>> view_function_names = {
    {"DOCUMENT_FIELD_UPDATE", 10562}, {"EDGAR_LOCK_POPUP", 10842}, {"EDGAR_LOCK_FILE", 10843},
    {"EDGAR_LOCK_FILE_UNLOCK", 10844}, {"EDGAR_LOCK_PROJECT", 10845}, {"EDGAR_LOCK_PROJECT_UNLOCK", 10846},
    {"EDIT_COPY", 11009}, {"EDIT_FIND", 11018}, {"EDIT_FIND_POPUP", 11019}, {"EDIT_FIND_NEXT", 11020},
    {"EDIT_SELECT_ALL", 11092}, {"EDIT_SELECT_RESET", 11101}, {"EDIT_SELECT_WILD", 11105},
    {"EDIT_SELECT_POPUP", 11091}, {"EDIT_UNDO", 11121}, {"FILE_LAUNCH", 11241}, {"FILE_LAUNCH_POPUP", 11242},
    {"FILE_LAUNCH_A", 11243}, {"FILE_LAUNCH_B", 11244}, {"FILE_LAUNCH_C", 11245}, {"FILE_LAUNCH_D", 11246},
    {"FILE_LAUNCH_E", 11247}, {"FILE_PRINT", 11322}, {"FILE_PRINT_TO_PDF", 11326}, {"FILE_PUBLISH_BOOK", 11337},
    {"FILE_PUBLISH_HTML_HELP", 11338}, {"FILE_PUBLISH_WEB", 11339}, {"FILE_SAVE", 11342}, {"FILE_SAVE_AS", 11343},
    {"FILE_SAVE_VERSION", 11345}, {"PROJECT_CLOSE", 13241}, {"PROJECT_CLOSE_TAB", 13242},
    {"PROJECT_COLOR_TABLE", 13243}, {"PROJECT_DISPLAY_ERRORS", 13244}, {"PROJECT_ENTRY_ADD", 13201},
    {"PROJECT_ENTRY_ADD_FOLDER", 13202}, {"PROJECT_ENTRY_ADD_WINDOW", 13203},
    {"PROJECT_ENTRY_CHECK_FOR_ERRORS", 13204}, {"PROJECT_ENTRY_COPY_NAME", 13205},
    {"PROJECT_ENTRY_COPY_PATH", 13206}, {"PROJECT_ENTRY_DELETE", 13207}, {"PROJECT_ENTRY_EDIT", 13208},
    {"PROJECT_ENTRY_FIND", 13209}, {"PROJECT_ENTRY_MOVE_DOWN", 13210}, {"PROJECT_ENTRY_MOVE_UP", 13211},
    {"PROJECT_ENTRY_PREVIEW", 13213}, {"PROJECT_ENTRY_PROPERTIES", 13214}, {"PROJECT_ENTRY_RENAME", 13216},
    {"PROJECT_ENTRY_REMOVE", 13215}, {"PROJECT_ENTRY_UPLOAD_TO_SERVER", 13218}, {"PROJECT_EXPORT_LIST", 13245},
    {"PROJECT_FONT_TABLE", 13246}, {"PROJECT_HELP", 13247}, {"PROJECT_IMPORT_LIST", 13248},
    {"PROJECT_NEW", 13249}, {"PROJECT_OPEN", 13250}, {"PROJECT_PREFERENCES", 13251},
    {"PROJECT_PROPERTIES", 13253}, {"PROJECT_PUBLISH_POPUP", 13281}, {"PROJECT_PUBLISH_BOOK", 13282},
    {"PROJECT_PUBLISH_HTML_HELP", 13283}, {"PROJECT_PUBLISH_USER", 13284}, {"PROJECT_PUBLISH_WEB", 13285},
    {"PROJECT_REFRESH_DEPENDENCIES", 13254}, {"PROJECT_SAVE", 13255}, {"PROJECT_SAVE_AS", 13256},
    {"PROJECT_SHOW_ALL", 13257}, {"PROJECT_SHOW_BOOK", 13258}, {"PROJECT_SHOW_SUPPORT", 13259},
    {"PROJECT_SHOW_WEB", 13260}, {"PROJECT_VIEW_ALL_COLUMNS", 13221}, {"PROJECT_VIEW_DEPENDENCY_ORDER", 13222},
    {"PROJECT_VIEW_ENTRY_ORDER", 13223}, {"PROJECT_VIEW_FILE_PATH", 13225}, {"PROJECT_VIEW_GRID_LINES", 13226},
    {"PROJECT_VIEW_PROPERTIES", 13227}, {"PROJECT_VIEW_RESOURCE_ORDER", 13228},
    {"PROJECT_VIEW_SORTED_ORDER", 13229}, {"S16_ROW_DOWN", 13624}, {"S16_ROW_UP", 13625}, {"(unnamed)", 14671},
};

// The library starts once per process, before the first test: what the
// default record holds before, the refused record, then the start.
struct module_start : ::testing::Environment {
  void SetUp() override {
    platform::ui_set_quiet(true);
    // Both values are copied before the first set_app_data call, so they show the default record
    // as it was loaded.
    default_name = project::default_record()->app_name;
    default_result_handle = project::default_record()->hResult;
    // The refused record is a copy of the host's with only the size stamp changed, so a refusal
    // can have no other cause. It is freed when this function ends, so the module must not have
    // kept its address, which the next check but one confirms.
    auto wrong = std::make_unique<dll_control_s>();
    std::memcpy(wrong.get(), support::app(), sizeof(dll_control_s));
    wrong->cs_size = 1234;
    refused = project::set_app_data(wrong.get());
    kept_default = project::app() != wrong.get();
    // Counted between the refused call and the good one: a module found here could only have been
    // registered by the refusal.
    modules_after_refusal = modules_named("Project");
    dll_control_s* record = support::app();
    // The record's own tables are set aside and nulled, so that the start has to fill in the
    // library's. With tables already present, the comparisons below could not show who supplied
    // them.
    void* fonts = record->font_table;
    void* colours = record->color_table;
    record->font_table = nullptr;
    record->color_table = nullptr;
    // The same record is given twice on purpose. Both calls must answer 0, and the first test then
    // counts one module named "Project" and one set of view functions.
    started = project::set_app_data(record);
    started_again = project::set_app_data(record);
    fonts_given = record->font_table == project::get_font_table_class();
    colours_given = record->color_table == project::get_color_table_class();
    // The host's tables go back only after the comparisons, so the rest of the run sees the record
    // as it was.
    record->font_table = fonts;
    record->color_table = colours;
    // The table can hold functions of other views too, so only pairs with the project view's
    // window type are kept. The ids are copied now because a later test calls set_app_data again,
    // and the list should show what the start alone registered.
    const mem_acd_s* table = app_control::detail::view_function_table();
    const auto* pairs = static_cast<const app_control::detail::view_function_s*>(table->pointer);
    for (int i = 0; i < table->used; ++i)
      if (pairs[i].view_type == project_view::WINDOW_TYPE) view_ids.push_back(static_cast<int>(pairs[i].function_id));
  }
  std::string default_name;
  HANDLE default_result_handle = nullptr;
  // Every starting value here differs from the one the test expects, such as -1 for a result that
  // should be 0, so an environment that never ran makes the test fail instead of passing by
  // chance.
  int refused = 0, started = -1, started_again = -1, modules_after_refusal = -1;
  bool kept_default = false, fonts_given = false, colours_given = false;
  std::vector<int> view_ids;
};
// This runs while the program's globals are initialised, which is before the tests start, as the
// registration requires. The framework owns the object and deletes it, so the pointer is for
// reading only.
module_start* const start_environment =
    static_cast<module_start*>(::testing::AddGlobalTestEnvironment(new module_start));

// The start: the default record before it, the wrong stamp refused, then
// the registrations once however often the host calls.
TEST_F(ProjectModule, StartUpRegistersOnceAndRefusesAWrongRecord) {
  const module_start& start = *start_environment;
  EXPECT_EQ(start.default_name, "Quorvane Default DLL");
  EXPECT_EQ(start.default_result_handle, INVALID_HANDLE_VALUE);
  EXPECT_NE(project::default_record()->tmp_path[0], 0);
  // As a signed int 0xC6000000 is -973078528, hence the cast before comparing.
  EXPECT_EQ(start.refused, static_cast<int>(0xC6000000u));
  EXPECT_TRUE(start.kept_default);
  EXPECT_EQ(start.modules_after_refusal, 0);
  EXPECT_EQ(start.started, 0);
  EXPECT_EQ(start.started_again, 0);
  EXPECT_TRUE(start.fonts_given);
  EXPECT_TRUE(start.colours_given);
  ASSERT_NE(project::get_pdb_class(), nullptr) << "the library's database is the open project";
  EXPECT_GT(project::get_font_table_class()->get_count(), 0) << "reset to the defaults at load";
  EXPECT_NE(project::tab_icon(), nullptr);
  // The module now holds the host's record itself and not a copy, so changes the fixture makes to
  // the paths in that record reach the module.
  EXPECT_EQ(project::app(), support::app());
  EXPECT_EQ(modules_named("Project"), 1);
  const project_dll_control* module = project::module_object();
  EXPECT_EQ(module->open_types[0], 30721u);
  EXPECT_EQ(module->view_type, 6u);
  EXPECT_EQ(module->version[0], 6);
  EXPECT_EQ(module->version[1], 0);
  EXPECT_EQ(module->version[2], 0x62);
  EXPECT_STREQ(project::settings_object()->name, "Project");
  // The view's 81 functions, once, in their order, under the window type.
  ASSERT_EQ(start.view_ids.size(), 81u);
  // Both sizes are asserted first because the loop uses one index for the two lists.
  ASSERT_EQ(view_function_names.size(), 81u);
  // Ids are compared place by place, so the right functions in another order fail too. The names
  // serve only to label a failure.
  for (size_t i = 0; i < start.view_ids.size(); ++i)
    EXPECT_EQ(start.view_ids[i], view_function_names[i].second) << view_function_names[i].first;
}

// "Menu Options" from the program's template when it has one.
TEST_F(ProjectModule, MenuSwitchesPreferTheProgramTemplate) {
  struct row {
    const char* user_text;
    const char* template_text;
    int disable_delete, preferences;
  };
  // The last row shows that the template replaces the user's file as a whole. The user's text
  // disables Delete, but the template does not mention it, so the answer is 0 and not 1, while the
  // preferences value 2 comes from the template.
  const row rows[] = {
      {nullptr, nullptr, 0, 0},
      {"[Menu Options]\r\nDisable Delete File Option=1\r\nEnable Project Preferences=1\r\n", nullptr, 1, 1},
      {"[Menu Options]\r\nDisable Delete File Option=1\r\n", "[Menu Options]\r\nEnable Project Preferences=2\r\n", 0, 2},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.user_text ? r.user_text : "(no files)");
    // Both files are removed first, so that no row reads what the row before it wrote. Removing a
    // file that is not there is no error.
    fs::remove(user_defaults());
    fs::remove(program / "Templates" / "Project Defaults.ini");
    if (r.user_text) write_file(user_defaults(), r.user_text);
    if (r.template_text) write_file(program / "Templates" / "Project Defaults.ini", r.template_text);
    // The switches are read while the record is being set, so a repeated call picks up the new
    // files although the registrations are not repeated.
    ASSERT_EQ(project::set_app_data(support::app()), 0);
    EXPECT_EQ(project::disable_delete_file_option(), r.disable_delete);
    EXPECT_EQ(project_view::delete_file_option_disabled, r.disable_delete) << "the view offers Delete by it";
    EXPECT_EQ(project::enable_project_preferences(), r.preferences);
  }
}

TEST_F(ProjectModule, SettingsTextRoundTripOfTheTenKeys) {
  project_dll_options* options = project::settings_object();
  ASSERT_EQ(options->set_defaults(), 0);
  EXPECT_STREQ(options->tools.number_format, "<05>");
  EXPECT_STREQ(options->tools.date_format, "2YMD");
  EXPECT_STREQ(options->tools.default_name, ":N:");
  EXPECT_STREQ(options->tools.default_folder, ":P:");
  // 65537 is 0x10001: numbering mode 1, the local value, in the low digit, and the separate flag
  // 0x10000. The text below sets 65536, which keeps that flag and makes the mode 0.
  EXPECT_EQ(options->tools.flags, 65537);
  EXPECT_EQ(std::string(options->template_folder), (program / "Templates/Project Wizard/").string());

  // Keys in any capitals, an unknown one skipped, the proof halves apart.
  const std::string text =
      "[Other]\r\nTools Flags=9\r\n"
      "[Project Options]\r\nproof options=7\r\nPROOF EXTENDED OPTIONS=-2\r\nDefault Project Path=/srv/jobs\r\n"
      "Tools Number Format=JOB-<04>\r\nTools Date Format=M-4Y\r\nTools Default Name=:C:-:N:\r\n"
      "Unknown Key=5\r\nTools Default Folder=:P:/:D:\r\nTools Flags=65536\r\nTools Project Number=118\r\n"
      "Template Folder=/srv/templates/\r\n";
  // The [Other] section carries Tools Flags=9 as a decoy: the flags must come out as 65536, which
  // shows that only the module's own section is read.
  ASSERT_EQ(options->set_parameters(text.c_str()), 0);
  // The extended options are the upper 32 bits and the plain ones the lower: -2 is 0xFFFFFFFE and
  // 7 is 0x00000007, joined without the sign of one half spilling into the other.
  EXPECT_EQ(project::proof_options(), 0xFFFFFFFE00000007ull);
  EXPECT_STREQ(options->tools.default_project_path, "/srv/jobs");
  EXPECT_STREQ(options->tools.number_format, "JOB-<04>");
  EXPECT_STREQ(options->tools.default_folder, ":P:/:D:");
  EXPECT_EQ(options->tools.flags, 65536);
  EXPECT_EQ(options->tools.project_number, 118);

  xStringPool written{"settings"};
  ASSERT_EQ(options->get_parameters(&written), 0);
  const std::string out = pool_text(written);
  size_t at = out.find("[Project Options]");
  ASSERT_NE(at, std::string::npos) << out;
  for (const char* line : {"Proof Options=7", "Proof Extended Options=-2", "Default Project Path=/srv/jobs",
                           "Tools Number Format=JOB-<04>", "Tools Date Format=M-4Y", "Tools Default Name=:C:-:N:",
                           "Tools Default Folder=:P:/:D:", "Tools Flags=65536", "Tools Project Number=118",
                           "Template Folder=/srv/templates/"}) {
    // Each search starts where the last line was found, so a key written too early is not found
    // and the order is tested as well. After a miss the position stays put, and the remaining
    // lines are still checked from there.
    const size_t next = out.find(line, at);
    EXPECT_NE(next, std::string::npos) << line << " in order\n" << out;
    if (next != std::string::npos) at = next;
  }
  // The defaults wipe the parsed values before the written text is read back. Without this step
  // the checks below would pass on values left over from the first parse.
  options->set_defaults();
  EXPECT_EQ(project::proof_options(), 0u);
  ASSERT_EQ(options->set_parameters(out.c_str()), 0);
  EXPECT_EQ(project::proof_options(), 0xFFFFFFFE00000007ull);
  EXPECT_STREQ(options->template_folder, "/srv/templates/");
  EXPECT_STREQ(options->tools.default_name, ":C:-:N:");

  // No section: the search's error and nothing changed; item pools get nothing.
  EXPECT_LT(options->set_parameters("[Tools]\r\nTools Flags=3\r\n"), 0);
  EXPECT_LT(options->set_parameters(nullptr), 0);
  // Still the value from the round trip and not the 3 of the refused text.
  EXPECT_EQ(options->tools.flags, 65536);
  xStringPool items{"items"};
  items.item_initialize_pool(16);
  // Measured after the pool is made an item pool, since that step may itself take space. The call
  // must then answer 0 and leave the size alone.
  const int before = items.get_pool_size();
  EXPECT_EQ(options->get_parameters(&items), 0);
  EXPECT_EQ(items.get_pool_size(), before);
  // Texts longer than their fields are cut, not overrun.
  const std::string long_format = "[Project Options]\r\nTools Number Format=" + std::string(100, '9') + "\r\n";
  ASSERT_EQ(options->set_parameters(long_format.c_str()), 0);
  // The 100 nines are cut to 31 characters, which with the terminator fill 32 bytes.
  EXPECT_EQ(std::strlen(options->tools.number_format), 31u);
  options->set_defaults();
}

TEST_F(ProjectModule, PagesHandedOut) {
  project_dll_options* options = project::settings_object();
  options->set_defaults();
  // With a second argument of 1 there is no page at all, not even for 0 and 1, which do give pages
  // below when that argument is 0.
  for (int index : {-1, 0, 1, 2})
    EXPECT_EQ(options->get_query_page(index, 1, 0), nullptr) << index;
  EXPECT_EQ(options->get_query_page(2, 0, 0), nullptr);

  std::unique_ptr<dialog_page> defaults(static_cast<dialog_page*>(options->get_query_page(0, 0, 0)));
  ASSERT_NE(defaults, nullptr);
  EXPECT_STREQ(defaults->template_name, "ProjectToolsDefault01Dlg");
  EXPECT_EQ(defaults->module, project::instance());

  // The path has to be set before the wizard page is asked for, because the page takes its copy of
  // the fields when it is made.
  std::snprintf(options->tools.default_project_path, project_dll_options::PATH_SIZE, "%s", "/srv/jobs");
  auto* wizard = static_cast<pvt_options_page*>(options->get_query_page(1, 0, 0));
  ASSERT_NE(wizard, nullptr);
  EXPECT_STREQ(wizard->template_name, "ProjectToolsOptions01Dlg");
  EXPECT_STREQ(wizard->fields.default_project_path, "/srv/jobs");
  std::snprintf(wizard->fields.default_project_path, project_dll_options::PATH_SIZE, "%s", "/elsewhere");
  EXPECT_STREQ(options->tools.default_project_path, "/srv/jobs") << "the page edits a copy";
  // The caller ends this page through the page's own release function, and must not use it
  // afterwards. The other pages here are deleted by their smart pointers instead.
  ASSERT_NE(wizard->release, nullptr);
  wizard->release(wizard);

  frw_ent_s entry{};
  // A value other than -1 goes in, so the -1 checked below must have been written by the call.
  entry.mode = 5;
  ASSERT_EQ(options->get_first_run_page(0, &entry), 0);
  std::unique_ptr<dialog_page> first_run(static_cast<dialog_page*>(entry.page));
  ASSERT_NE(first_run, nullptr);
  EXPECT_EQ(first_run->template_id, 12545);
  EXPECT_STREQ(entry.name, "Project Defaults");
  EXPECT_EQ(entry.mode, -1);
  frw_ent_s other{};
  EXPECT_EQ(options->get_first_run_page(1, &other), static_cast<int>(0x81000000u));
  EXPECT_EQ(other.page, nullptr);
  options->set_defaults();
}

// The settings object's variable slots are the project's, with any_name 0.
TEST_F(ProjectModule, EnvironmentVariableSlots) {
  pdb_class pdb;
  pdb.set_project_filename("/projects/alpha.kvf");
  // The call hands back the database that was in place. It has to be restored before this test
  // ends, or the module would go on pointing at a local object that no longer exists.
  pdb_class* saved = project::set_pdb_class(&pdb);
  project_dll_options* options = project::settings_object();
  char out[256] = "";
  EXPECT_EQ(options->set_environment_variable("Project-Name", "Alpha"), 0);
  EXPECT_EQ(options->get_environment_variable("Project-Name", out, sizeof out), 0);
  EXPECT_STREQ(out, "Alpha");
  // This name was never set as a variable: its answer comes from the file name given to the local
  // database, which shows that the slots work on the database now in place.
  EXPECT_EQ(options->get_environment_variable("Project-Filename", out, sizeof out), 0);
  EXPECT_STREQ(out, "/projects/alpha.kvf");
  EXPECT_EQ(options->set_environment_variable("ProjectInfoOwner", "me"), 0);
  EXPECT_EQ(options->get_environment_variable("ProjectInfoOwner", out, sizeof out), 0);
  EXPECT_STREQ(out, "me");
  // A name outside the project's own is refused with the same code for setting and for getting.
  EXPECT_EQ(options->set_environment_variable("OtherName", "x"), static_cast<int>(0x81000000u));
  EXPECT_EQ(options->get_environment_variable("OtherName", out, sizeof out), static_cast<int>(0x81000000u));
  project::set_pdb_class(saved);
}

}  // namespace
