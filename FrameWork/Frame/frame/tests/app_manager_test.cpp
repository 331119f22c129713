// The application manager: the settings file (template or the user's own),
// load and save with their questions, the preferences sheet, the first-run
// wizard's page order and a run of it, the shutdown question, the form list
// and the quick-key tables of the modules.
#include "FrameWork/Frame/frame/app_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FrameWork/Frame/frame/quick_keys.h"
#include "FrameWork/Frame/frame/tests/frame_jig.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_settings.h"
#include "FrameWork/Support/core/dll_settings.h"
#include "Platform/module_path.h"
#include "Platform/user_interface.h"
#include "Platform/win/dialog.h"
#include "Platform/win/property_sheet.h"
#include "Platform/win/tests/dialog_template_builder.h"

namespace {

using namespace win;

using frame_jig::read_file;

// Drives app_manager against scratch program and user folders, with fake modules registered in the
// process-wide settings table and control list. The fixture points the application record at those
// folders first, since the settings file names are built from it. Module pages and the shutdown
// test's timer append to one shared journal, which shows what appeared and in what order. Modal
// calls block, so each answer is arranged beforehand: box answers are queued in the jig, a page
// posts its own button press, or a timer presses buttons while the modal loop runs.
std::vector<std::string>& journal() {
  static std::vector<std::string> list;
  return list;
}

// The modules' page templates: a child page each, numbered from 600.
HINSTANCE page_module() {
  // The handle is a made-up number, not a loaded library; it ties the templates registered below
  // to the pages that name it.
  static HINSTANCE const module = reinterpret_cast<HINSTANCE>(0x7E57A990);
  // A static initializer runs once per process, so the templates are registered a single time
  // however many pages ask for the module.
  static const bool registered = [] {
    // Option pages use 600 + index and first-run pages 640 + index, which leaves 40 numbers for
    // the former and 10 for the latter.
    for (int id = 600; id < 650; ++id) {
      win::testing::template_builder t(WS_CHILD | WS_CAPTION, 0, 0, 200, 100, u"Page", 8, u"MS Shell Dlg");
      add_dialog_resource(module, MAKEINTRESOURCEA(id), t.bytes().data(), t.bytes().size());
    }
    return true;
  }();
  (void)registered;
  return module;
}

// A page of a module's, noting when it shows.
class module_page : public fr_wizard_p {
 public:
  module_page(std::string name, int id) : name_(std::move(name)) {
    template_id = static_cast<uint16_t>(600 + id);
    module = page_module();
  }
  // The name is noted before the base class acts, so the entry is there whatever the base answers.
  int enterpage() override {
    journal().push_back(name_);
    return fr_wizard_p::enterpage();
  }
  // The press is posted, not sent, so it waits in the queue until this load has returned and the
  // sheet's message loop takes it.
  int load() override {
    if (press_ok) PostMessageA(hw_parent, PSM_PRESSBUTTON, PSBTN_OK, 0);
    return 1;
  }
  bool press_ok = false;

 private:
  std::string name_;
};

// One module's settings as parameter text, with its option pages and
// first-run pages.
class module_settings : public dll_settings {
 public:
  // This text differs from the initial "Colour: blue", so a test can tell a reset from a load.
  int set_defaults() override {
    text = "Colour: none";
    return 0;
  }
  int set_parameters(const char* given) override {
    text = given;
    return 0;
  }
  int get_parameters(xStringPool* pool) override { return pool->append_string(text.c_str()); }
  // A null page ends the enumeration. Only page 0 presses OK, which closes the sheet without a
  // user. The cast to dialog_page* comes before the conversion to void*, because a void pointer
  // must be turned back into the very type it was made from.
  void* get_query_page(int index, uint32_t, int) override {
    if (index >= query_pages) return nullptr;
    auto* page = new module_page("option " + std::to_string(index), index);
    page->press_ok = index == 0;
    return static_cast<dialog_page*>(page);
  }
  // ERROR_EOD ends the enumeration, so the length of modes is the number of first-run pages. Index
  // 1 gives the name "page 1" and template 641.
  int get_first_run_page(int index, frw_ent_s* entry) override {
    if (index >= static_cast<int>(modes.size())) return ERROR_EOD;
    auto* page = new module_page("page " + std::to_string(index), 40 + index);
    entry->page = page;
    entry->index = index;
    entry->mode = modes[static_cast<size_t>(index)];
    return 0;
  }
  std::string text = "Colour: blue";
  int query_pages = 1;
  std::vector<int32_t> modes;
};

class AppManager : public frame_jig::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    journal().clear();
    // The test's name is part of the stem, so no two tests of this fixture share a folder.
    stem = platform::temp_folder() + "am_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(stem + "_program/Templates");
    // Only the user folder itself is made; the Quorvane folder below it has to come from the save.
    std::filesystem::create_directories(stem + "_user");
    dll_control_s* record = support::app();
    std::snprintf(record->uad_path, sizeof record->uad_path, "%s", (stem + "_user/").c_str());
    std::snprintf(record->app_path, sizeof record->app_path, "%s", (stem + "_program/").c_str());
    // The folder and the extension must both drop out of the user's file name:
    // "/somewhere/Example.ini" gives "Example Settings.ini".
    std::snprintf(record->ini_name, sizeof record->ini_name, "%s", "/somewhere/Example.ini");
    app_settings::detail::clear_settings_table();
    // The table is handed the address of a fixture member, so it has to be emptied again before
    // the fixture is destroyed; TearDown does that.
    app_settings::register_dll(&settings);
    template_file = stem + "_program/Templates/Default Settings.ini";
    user_file = stem + "_user/Quorvane/Example Settings.ini";
  }
  void TearDown() override {
    app_settings::detail::clear_settings_table();
    std::filesystem::remove_all(stem + "_program");
    std::filesystem::remove_all(stem + "_user");
    FrameTest::TearDown();
  }
  // The count covers all boxes recorded so far, not those since the last check, so a quiet step is
  // shown by an unchanged number.
  bool asked(int count) { return static_cast<int>(frame_jig::box_texts().size()) == count; }

  std::string stem, template_file, user_file;
  module_settings settings;
  app_manager manager;
};

TEST_F(AppManager, TheUsersFileIsNamedAfterTheIniFile) {
  EXPECT_EQ(app_manager::is_valid_class(&manager), 1);
  EXPECT_EQ(app_manager::is_valid_class(nullptr), 0);
  char name[4096] = {};
  EXPECT_EQ(manager.get_application_settings_file(name, 0), 0);
  EXPECT_EQ(std::string(name), user_file);
  // No template exists in the program folder here, so the user's path is the answer although that
  // file does not exist yet.
  EXPECT_EQ(manager.from_template, 0);
  // Saving writes the user's file, for the user alone; loading reads it.
  ASSERT_EQ(manager.application_settings_save(0), 0);
  EXPECT_EQ(read_file(user_file), "Colour: blue");
  // Masking with perms::all leaves just the permission bits; the expected value is read and write
  // for the owner, 0600.
  EXPECT_EQ(std::filesystem::status(user_file).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_TRUE(asked(0));
  settings.text = "changed";
  // Set to 1 beforehand so that the 0 checked below can only come from the load.
  manager.project_settings = 1;
  EXPECT_GE(manager.application_settings_load(static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(settings.text, "Colour: blue");
  EXPECT_EQ(manager.project_settings, 0);
  // A missing file is the read's error and changes nothing.
  std::filesystem::remove(user_file);
  settings.text = "kept";
  EXPECT_LT(manager.application_settings_load(static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(settings.text, "kept");
  // A reset goes to the module's set_defaults and needs no file, which is why it works after the
  // removal.
  EXPECT_EQ(manager.application_settings_reset(), 0);
  EXPECT_EQ(settings.text, "Colour: none");
}

TEST_F(AppManager, ATemplateIsReadButNeverWritten) {
  std::ofstream(template_file, std::ios::binary) << "Colour: template";
  char name[4096] = {};
  // The answer 1 tells the caller that the path is a template. With 1 as the second argument the
  // template is passed over and the user's path comes back with 0.
  EXPECT_EQ(manager.get_application_settings_file(name, 0), 1);
  EXPECT_EQ(std::string(name), template_file);
  EXPECT_EQ(manager.get_application_settings_file(name, 1), 0);
  EXPECT_EQ(std::string(name), user_file);
  ASSERT_GE(manager.application_settings_load(static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(settings.text, "Colour: template");
  EXPECT_EQ(manager.from_template, 1);
  // Saving asks 1123 first; Cancel writes nothing.
  frame_jig::box_answers() = {mb::IDCANCEL};
  // Cancel makes the save answer a negative code, and the question comes before the file is
  // created.
  EXPECT_LT(manager.application_settings_save(0), 0);
  EXPECT_TRUE(asked(1));
  EXPECT_NE(frame_jig::box_texts()[0].find("The program settings were loaded from a template."), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(user_file));
  frame_jig::box_answers() = {mb::IDOK};
  settings.text = "Colour: mine";
  EXPECT_EQ(manager.application_settings_save(0), 0);
  EXPECT_EQ(read_file(user_file), "Colour: mine");
  EXPECT_EQ(read_file(template_file), "Colour: template");
  // Quiet: no question.
  EXPECT_EQ(manager.application_settings_save(1), 0);
  EXPECT_TRUE(asked(2));
  // The next load reads the template again.
  ASSERT_GE(manager.application_settings_load(static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(settings.text, "Colour: template");
}

TEST_F(AppManager, AFileThatCannotBeCreatedIsMessage1124) {
  std::filesystem::create_directories(user_file);  // a folder where the file goes
  int result = manager.application_settings_save(0);
  // The mask drops the low 24 bits, which carry the system's own error number, as in
  // ERROR_WINDOWS_API | 1459 further down.
  EXPECT_EQ(result & 0xFF000000, ERROR_WINDOWS_API);
  ASSERT_TRUE(asked(1));
  EXPECT_NE(frame_jig::box_texts()[0].find("Unable to create settings file: "), std::string::npos)
      << frame_jig::box_texts()[0];
  EXPECT_TRUE(std::filesystem::is_directory(user_file));
}

TEST_F(AppManager, ThePreferencesSheet) {
  HWND frame_window = make_frame(1);
  ASSERT_NE(frame_window, nullptr);
  // The query runs a modal loop; if the page's OK press never arrived, the test would hang without
  // the watchdog.
  frame_jig::watchdog guard(10000);
  // Options 1: the caller saves; nothing is written here.
  EXPECT_EQ(manager.application_settings_query(0, 1, nullptr), 0);
  EXPECT_FALSE(std::filesystem::exists(user_file));
  EXPECT_EQ(journal().front(), "option 0");
  // Otherwise OK saves; from a template the question comes first.
  std::ofstream(template_file, std::ios::binary) << "Colour: template";
  // The load is what marks the settings as coming from a template; without it the save would not
  // ask.
  manager.application_settings_load(static_cast<const char*>(nullptr));
  frame_jig::box_answers() = {mb::IDOK};
  EXPECT_EQ(manager.application_settings_query(0, 0, nullptr), 0);
  EXPECT_TRUE(asked(1));
  EXPECT_EQ(read_file(user_file), "Colour: template");
  // No pages at all, or more than 32 (five modules of eight): refused.
  settings.query_pages = 0;
  EXPECT_EQ(manager.application_settings_query(0, 1, nullptr), ERROR_CONDITION);
  // Each of the four adds eight pages and the fixture's own module adds eight more: 4 * 8 + 8 =
  // 40, above the limit of 32.
  module_settings more[4];
  for (module_settings& m : more) {
    m.query_pages = 8;
    app_settings::register_dll(&m);
  }
  settings.query_pages = 8;
  EXPECT_EQ(manager.application_settings_query(0, 1, nullptr), ERROR_CONDITION);
  // The table still points into the local array, which is destroyed before TearDown runs, so it is
  // cleared here.
  app_settings::detail::clear_settings_table();
}

// Without a display the sheet cannot open: the query answers the layer's
// failure at once, says so on stderr and writes nothing.
TEST_F(AppManager, ThePreferencesSheetWithoutADisplay) {
  HWND frame_window = make_frame(1);
  ASSERT_NE(frame_window, nullptr);
  frame_jig::watchdog guard(10000);
  // The values are copied into strings, because the pointer getenv returns need not outlive the
  // unsetenv that follows.
  std::vector<std::pair<std::string, std::string>> kept;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    if (const char* value = std::getenv(name)) kept.emplace_back(name, value);
    unsetenv(name);
  }
  // The boxes as a process without a terminal shows them.
  mb::set_dialog_runner(nullptr);
  platform::ui_set_quiet(false);
  ::testing::internal::CaptureStderr();
  const int result = manager.application_settings_query(0, 0, nullptr);
  const std::string said = ::testing::internal::GetCapturedStderr();
  // Quiet mode, the jig's runner and the variables are put back before the checks, since later
  // tests in this process depend on them. Variables that were not set stay unset.
  platform::ui_set_quiet(true);
  mb::set_dialog_runner(frame_jig::box_runner);
  for (const auto& [name, value] : kept) setenv(name.c_str(), value.c_str(), 1);
  // The layer's own answer (no interactive window station), not a cancel.
  EXPECT_EQ(result, ERROR_WINDOWS_API | 1459);
  EXPECT_NE(said.find("\"dialog::open\""), std::string::npos) << said;
  EXPECT_NE(said.find("1459"), std::string::npos) << said;
  EXPECT_FALSE(std::filesystem::exists(user_file));
}

// The page order of a wizard in each mode, both ways: introduction (0),
// pages of modes simple, advanced, both, advanced, simple, then finish.
TEST(FirstRunPages, EachModeSkipsThePagesOfTheOther) {
  std::vector<std::unique_ptr<fr_wizard_p>> pages;
  const int32_t modes[] = {FR_MODE_BOTH, FR_MODE_SIMPLE, FR_MODE_ADVANCED, FR_MODE_BOTH,
                           FR_MODE_ADVANCED, FR_MODE_SIMPLE, FR_MODE_BOTH};
  std::vector<fr_page_s> table;
  // Every page holds a pointer to this one variable, so changing it later switches the whole
  // wizard at once.
  int32_t mode = FR_MODE_SIMPLE;
  for (int i = 0; i < 7; ++i) {
    pages.push_back(std::make_unique<fr_wizard_p>());
    pages.back()->template_id = static_cast<uint16_t>(500 + i);
    pages.back()->px = i;
    table.push_back({pages.back().get(), modes[i]});
  }
  // The table's address is taken only after the last push_back, because growing the vector can
  // move its entries.
  for (auto& page : pages) {
    page->page_table = table.data();
    page->page_count = 7;
    page->mode = &mode;
  }
  // Follows the neighbours from one end until a negative answer. The starting page is not
  // recorded, and a template number such as 503 is turned back into position 3.
  auto walk = [&](bool forward) {
    std::vector<int> seen;
    int at = forward ? 0 : 6;
    while (true) {
      int next = forward ? pages[at]->wiz_next_page() : pages[at]->wiz_previous_page();
      if (next < 0) break;
      seen.push_back(next - 500);
      at = next - 500;
    }
    return seen;
  };
  // In simple mode the advanced pages 2 and 4 are skipped, leaving 1, 3, 5 and the finish page 6.
  EXPECT_EQ(walk(true), (std::vector<int>{1, 3, 5, 6}));
  EXPECT_EQ(walk(false), (std::vector<int>{5, 3, 1, 0}));
  mode = FR_MODE_ADVANCED;
  EXPECT_EQ(walk(true), (std::vector<int>{2, 3, 4, 6}));
  EXPECT_EQ(walk(false), (std::vector<int>{4, 3, 2, 0}));
  // Without its table a page has no neighbours.
  fr_wizard_p lone;
  EXPECT_EQ(lone.wiz_next_page(), ERROR_SOFT);
  EXPECT_EQ(lone.wiz_previous_page(), ERROR_SOFT);
}

// Presses the active sheet's buttons in turn, one a tick.
std::vector<int>& presses() {
  static std::vector<int> list;
  return list;
}
// A tick without an active dialog uses up no press, so the list waits until the sheet is open. The
// timer ends itself with the last press.
void press_next_button(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND sheet = support::app()->hw_active_dialog;
  if (!sheet || presses().empty()) return;
  PostMessageA(sheet, PSM_PRESSBUTTON, static_cast<WPARAM>(presses().front()), 0);
  presses().erase(presses().begin());
  if (presses().empty()) KillTimer(nullptr, timer);
}

TEST_F(AppManager, TheFirstRunWizardShowsThePagesOfItsModeAndSaves) {
  HWND frame_window = make_frame(1);
  ASSERT_NE(frame_window, nullptr);
  // The wizard starts in simple mode, so page 0, the advanced one, must not show.
  settings.modes = {FR_MODE_ADVANCED, FR_MODE_SIMPLE, FR_MODE_BOTH};
  frame_jig::watchdog guard(15000);
  // The three Next presses lead from the introduction to page 1, page 2 and the finish page.
  // Introduction and finish are not module pages and leave nothing in the journal.
  presses() = {PSBTN_NEXT, PSBTN_NEXT, PSBTN_NEXT, PSBTN_FINISH};
  UINT_PTR timer = SetTimer(nullptr, 0, 100, press_next_button);
  EXPECT_EQ(manager.first_run_wizard(), 0);
  // Needed when the wizard ends before the list is used up, since the timer would otherwise keep
  // firing into later steps.
  KillTimer(nullptr, timer);
  EXPECT_EQ(journal(), (std::vector<std::string>{"page 1", "page 2"}));
  EXPECT_EQ(read_file(user_file), "Colour: blue");
  // Cancelled: the settings come back from the file.
  settings.text = "changed";
  presses() = {PSBTN_CANCEL};
  timer = SetTimer(nullptr, 0, 100, press_next_button);
  EXPECT_LT(manager.first_run_wizard(), 0);
  KillTimer(nullptr, timer);
  EXPECT_EQ(settings.text, "Colour: blue");
  // A wizard without module pages is refused.
  settings.modes.clear();
  EXPECT_EQ(manager.first_run_wizard(), ERROR_CONDITION);
}

// A module that objects to the shutdown and appends forms.
class busy_module : public dll_control {
 public:
  int query_shutdown(char* reason) override {
    if (!busy) return 0;
    std::snprintf(reason, 64, "%s", "Printing");
    return 1;
  }
  // Room for one more record is requested first and the block's address is read afterwards,
  // because growing can move it. The used count is in records, so the third name lands at 2 *
  // FORM_RECORD_SIZE. Clearing the record leaves zeros behind the short name.
  int append_forms(mem_object* forms, xStringPool*) override {
    for (const char* name : names) {
      void* at = nullptr;
      if (forms->auto_realloc(&at, 1) < 0) return ERROR_MEMORY;
      char* record = static_cast<char*>(forms->get_pointer()) + forms->acd.used * app_manager::FORM_RECORD_SIZE;
      std::memset(record, 0, app_manager::FORM_RECORD_SIZE);
      std::snprintf(record, app_manager::FORM_RECORD_SIZE, "%s", name);
      forms->acd.used++;
    }
    return 0;
  }
  bool busy = false;
  // Deliberately out of strcmp order, so that a sorted list can be told from an unsorted one.
  std::vector<const char*> names{"10-K", "8-K", "S-1", "10-Q"};
};

// The registration keeps the module's address and is not undone here, so the object is static and
// registered once. Its busy flag therefore outlasts a test and must be set back to false.
busy_module& registered_module() {
  static busy_module module;
  static const bool once = app_control::register_dll(&module) >= 0;
  (void)once;
  return module;
}

// The name stands at the start of a record, so the same comparison serves two records or a plain
// name and a record.
int by_name(const void* a, const void* b) { return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b)); }

TEST_F(AppManager, TheShutdownQuestion) {
  busy_module& module = registered_module();
  module.busy = false;
  EXPECT_EQ(app_manager::application_query_shutdown(), 0);
  module.busy = true;
  HWND frame_window = make_frame(1);
  ASSERT_NE(frame_window, nullptr);
  frame_jig::watchdog guard(10000);
  // The modal box is the active dialog; its buttons by WM_COMMAND.
  struct pressing {
    static void cancel(HWND, UINT, UINT_PTR timer, DWORD) {
      HWND box = support::app()->hw_active_dialog;
      if (!box) return;
      KillTimer(nullptr, timer);
      PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
    }
    static void ok(HWND, UINT, UINT_PTR timer, DWORD) {
      HWND box = support::app()->hw_active_dialog;
      if (!box) return;
      char reasons[64] = {};
      // The reasons are read before OK is posted, while the box and its control still exist.
      GetDlgItemTextA(box, 201, reasons, sizeof reasons);
      journal().push_back(reasons);
      KillTimer(nullptr, timer);
      PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
  };
  SetTimer(nullptr, 0, 50, pressing::cancel);
  EXPECT_EQ(app_manager::application_query_shutdown(), ERROR_SOFT);
  SetTimer(nullptr, 0, 50, pressing::ok);
  EXPECT_EQ(app_manager::application_query_shutdown(), 0);
  EXPECT_EQ(journal(), std::vector<std::string>{"Printing"});
  module.busy = false;
}

TEST_F(AppManager, TheFormListIsLoadedOnceAndSearchedSorted) {
  registered_module();
  // The answer is the position in the sorted list, counted from 0; digits sort before letters, so
  // S-1 comes last at 3.
  EXPECT_EQ(manager.check_form_list("S-1", by_name), 3);  // 10-K 10-Q 8-K S-1
  EXPECT_EQ(manager.check_form_list("10-Q", by_name), 1);
  EXPECT_EQ(manager.check_form_list("20-F", by_name), ERROR_EOD);
  EXPECT_EQ(manager.load_form_list(by_name), 0);  // already loaded
  // Loaded without a comparison: never sorted afterwards.
  app_manager unsorted;
  // 1 means the list was loaded by this call, 0 that it was there already.
  EXPECT_EQ(unsorted.load_form_list(nullptr), 1);
  EXPECT_EQ(unsorted.load_form_list(by_name), 0);
  EXPECT_STREQ(static_cast<const char*>(unsorted.sorted_forms), "10-K");
  // Records follow one another without gaps, so the second starts FORM_RECORD_SIZE bytes on; 8-K
  // there is the order of appending, where sorting would give 10-Q.
  EXPECT_STREQ(static_cast<const char*>(unsorted.sorted_forms) + app_manager::FORM_RECORD_SIZE, "8-K");
}

// A module's quick-key table, found by its view's name and code.
class keyed_module : public dll_control {};

TEST_F(AppManager, QuickKeyTablesOfTheModules) {
  // Table and module are static because the registration holds on to their addresses after the
  // test ends.
  static quick_keys table;
  static keyed_module module;
  static const bool once = [] {
    std::snprintf(table.view_name, sizeof table.view_name, "%s", "Am View");
    table.view_class = 0x28201090;
    module.quick_keys = &table;
    return app_control::register_dll(&module) >= 0;
  }();
  ASSERT_TRUE(once);
  EXPECT_EQ(manager.quick_key_find_class("Am View"), &table);
  // The name is matched with regard to case.
  EXPECT_EQ(manager.quick_key_find_class("am view"), nullptr);
  // The unsigned argument selects the overload that searches by view code instead of by name.
  EXPECT_EQ(manager.quick_key_find_class(0x28201090u), &table);
  EXPECT_EQ(manager.quick_key_find_class(64u), nullptr);
  // A table without defaults is not loaded.
  EXPECT_EQ(manager.quick_key_table_initialize(), 0);
  EXPECT_EQ(table.get_entry_count(), 0);
}

}  // namespace
