// The EDGAR library's start-up: a refused record registers nothing, the
// modes and the session manager, the verb table, the version text and the
// Section 16 switch after start-up, the named data, Get Mail stopped at
// shutdown and the mailbox lock file at unload.
#include "Modules/EDGAR/shell/module_control.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Frame/frame/app_manager.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/qss_queue.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/shell/edgar_options.h"
#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Platform/file_handle.h"
#include "Platform/win/icons.h"

namespace {

bool module_registered() {
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE; ++slot)
    if (app_control::get_dll_control_class(slot) == &qvxedgar_shell::module_control()) return true;
  return false;
}

// A record of the host's, zeroed and stamped. The module keeps the last
// record it was given, and the tests after these read it: every record made
// stays for the process.
dll_control_s* host_record() {
  static std::vector<std::unique_ptr<dll_control_s>> kept;
  kept.push_back(std::make_unique<dll_control_s>());
  dll_control_s* record = kept.back().get();
  std::memset(record, 0, sizeof *record);
  record->cs_size = APP_RECORD_SIZE;
  return record;
}

// One test walks the start-up in order: the process keeps what a start
// registered, so the walk runs in a process of its own, as a library's
// first start does.
void module_start_up_in_order();

TEST(module_control_test, StartUpInOrder) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        module_start_up_in_order();
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

void module_start_up_in_order() {
  // Until the host hands over a record the library works on its own.
  EXPECT_STREQ(qvxedgar_shell::app_record()->app_name, "Quorvane DLL");
  EXPECT_EQ(qvxedgar_shell::app_record()->hResult, INVALID_HANDLE_VALUE);

  for (uint32_t size : {APP_RECORD_SIZE - 1, 0u}) {
    SCOPED_TRACE(size);
    auto record = host_record();
    record->cs_size = size;
    testing::internal::CaptureStderr();
    EXPECT_EQ(qvxedgar_shell::set_app_data(record, 1), static_cast<int>(0xC6000000u));
    const std::string box = testing::internal::GetCapturedStderr();
    EXPECT_NE(box.find("Internal Error #1 \"set_app_data()\""), std::string::npos) << box;
    EXPECT_NE(box.find("qvxedgar.dll"), std::string::npos) << box;
    EXPECT_FALSE(module_registered());
    int index = -1;
    EXPECT_EQ(app_control::get_dll_control_class_for_verb("Submit", &index), nullptr);
    xStringPool pool;
    EXPECT_EQ(app_control::get_named_data("EPDCover", nullptr, &pool), ERROR_EOD);
    EXPECT_STREQ(qvxedgar_shell::app_record()->app_name, "Quorvane DLL");
  }

  auto record = host_record();
  EXPECT_EQ(qvxedgar_shell::set_app_data(record, 1), 0);
  EXPECT_EQ(qvxedgar_shell::app_record(), record);
  EXPECT_TRUE(module_registered());
  EXPECT_FALSE(sec_man::exists());
  EXPECT_EQ(qvxedgar_shell::options().get_mode(), 1);
  EXPECT_STREQ(qvxedgar_shell::module_control().name, "qvxedgar");
  EXPECT_EQ(qvxedgar_shell::module_control().instance, qvxedgar_shell::module_instance());
  EXPECT_STREQ(qvxedgar_shell::options().name, "qvxedgar");
  int index = -1;
  EXPECT_EQ(app_control::get_dll_control_class_for_verb("submit", &index), &qvxedgar_shell::module_control());
  EXPECT_EQ(index, 22);
  EXPECT_EQ(app_control::get_dll_control_class_for_verb("VALIDATE", &index), &qvxedgar_shell::module_control());
  EXPECT_EQ(index, 24);

  // Full operation creates the session manager; shutdown ends it.
  EXPECT_EQ(qvxedgar_shell::set_app_data(record, 0), 0);
  EXPECT_TRUE(sec_man::exists());
  EXPECT_EQ(qvxedgar_shell::module_control().shutdown(), 0);
  EXPECT_FALSE(sec_man::exists());
  qvxedgar_shell::options().set_mode(0);

  // Named data through the module table.
  std::snprintf(qvxedgar::EDPCover, sizeof qvxedgar::EDPCover, "CIK:0000123456;");
  std::snprintf(qvxedgar::EDPSeries, sizeof qvxedgar::EDPSeries, "S000001:Fund;");
  struct named_case {
    int index;
    const char* text;
  };
  for (const named_case& c : {named_case{1, "CIK:0000123456;"}, named_case{2, "S000001:Fund;"},
                              named_case{3, ""}, named_case{99, ""}}) {
    SCOPED_TRACE(c.index);
    xStringPool pool;
    EXPECT_EQ(qvxedgar_shell::module_control().get_named_data(c.index, "", nullptr, &pool), 0);
    EXPECT_EQ(std::string(pool.get_pool_size() > 0 ? pool.get_string_pointer(0) : ""), c.text);
  }
  xStringPool pool;
  EXPECT_EQ(app_control::get_named_data("epdseries", nullptr, &pool), 0);
  EXPECT_STREQ(pool.get_string_pointer(0), "S000001:Fund;");
}

class post_startup_test : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("edgar-forms-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "Templates" / "EDGAR");
    record = host_record();
    ASSERT_EQ(qvxedgar_shell::set_app_data(record, 1), 0);
    // The forms library looks in the base library's program folder.
    saved_program_folder = support::app()->app_path;
    support::set_record_text(support::app()->app_path, folder.string() + "/");
  }
  void TearDown() override {
    support::set_record_text(support::app()->app_path, saved_program_folder);
    std::filesystem::remove_all(folder);
  }
  std::string saved_program_folder;
  void forms(const char* name, const std::string& text) { std::ofstream(folder / name) << text; }
  std::filesystem::path folder;
  dll_control_s* record = nullptr;
};

TEST_F(post_startup_test, VersionTextAndSectionSixteen) {
  struct version_case {
    const char* name;
    const char* file;
    std::string forms_text;
    std::string before;
    std::string after;
    bool legacy;
  };
  const version_case cases[] = {
      {"empty before", "Templates/EDGAR/EDGARLink Forms.dat", "23.4\r\nFORM 10-K\r\n", "", "EDGAR Version: 23.4", false},
      {"after other libraries", "forms.dat", "23.4\nForms of the test\n# Allow Legacy Section 16\n", "Cadrel 6.0b",
       "Cadrel 6.0b; EDGAR Version: 23.4", true},
      {"version does not fit", "forms.dat", "23.4\n", std::string(235, 'x'), std::string(235, 'x') + "; EDGAR Version:",
       false},
      {"label does not fit", "forms.dat", "23.4\n", std::string(240, 'x'), std::string(240, 'x'), false},
      {"no forms file: an empty version", "", "", "Cadrel", "Cadrel; EDGAR Version: ", false},
  };
  for (const version_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder / "forms.dat");
    std::filesystem::remove(folder / "Templates/EDGAR/EDGARLink Forms.dat");
    if (c.file[0]) forms(c.file, c.forms_text);
    support::set_record_text(record->sup_version_info, c.before);
    record->flags = 0;
    EXPECT_EQ(qvxedgar_shell::module_control().post_startup(), 0);
    EXPECT_EQ(std::string(record->sup_version_info), c.after);
    EXPECT_EQ((record->flags & APP_FLAG_LEGACY_SECTION_16) != 0, c.legacy);
  }
}

// Only a host of the EDGAR family has its application manager's form list
// loaded in EDGAR's order.
TEST_F(post_startup_test, FormListForHostsOfTheEdgarFamily) {
  forms("forms.dat", "23.4\n");
  for (uint32_t bits : {0x10170000u, 0x10180007u}) {
    SCOPED_TRACE(bits);
    app_manager manager;
    record->app_bits = bits;
    record->amc = &manager;
    EXPECT_EQ(qvxedgar_shell::module_control().post_startup(), 0);
    EXPECT_EQ(manager.form_list.is_allocated() != 0, bits >> 16 == 0x1018);
    record->amc = nullptr;
  }
  record->app_bits = 0x10180000u;  // and none to give it to
  EXPECT_EQ(qvxedgar_shell::module_control().post_startup(), 0);
}

// The four icons come from the library's own image table, each 16 x 16,
// the same handle on every ask until the library unloads.
TEST(module_control_icons_test, LoadedOnFirstUseAndDestroyedAtUnload) {
  HICON first[qvxedgar_shell::ICON_COUNT] = {};
  for (int which = 0; which < qvxedgar_shell::ICON_COUNT; ++which) {
    SCOPED_TRACE(which);
    first[which] = qvxedgar_shell::icon(which);
    ASSERT_NE(first[which], nullptr);
    int width = 0, height = 0;
    EXPECT_TRUE(win::icon_size(first[which], &width, &height));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    EXPECT_EQ(qvxedgar_shell::icon(which), first[which]);
  }
  EXPECT_EQ(qvxedgar_shell::icon(qvxedgar_shell::ICON_COUNT), nullptr);
  EXPECT_EQ(qvxedgar_shell::icon(-1), nullptr);
  qvxedgar_shell::unload_module();
  // Destroyed: the handle is no icon any more.
  int width = 0, height = 0;
  EXPECT_FALSE(win::icon_size(first[0], &width, &height));
}

// The module's mailbox in a folder of its own, for the CIK 0000123456,
// with lists kept in the mailbox folder.
unsigned module_mail_flags() { return 0x10; }
int module_mail_runner(mb::mb_control_s* box) { return box->button_kind == 2 ? mb::IDYES : mb::IDOK; }

class module_mailbox_test : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("edgar-module-mail-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    record = host_record();
    ASSERT_EQ(qvxedgar_shell::set_app_data(record, 1), 0);
    qvxedgar_pref_s& prefs = edgar_prefs::preferences();
    saved_path = prefs.mailbox_path;
    saved_cik = prefs.cik;
    std::snprintf(prefs.mailbox_path, sizeof prefs.mailbox_path, "%s", folder.string().c_str());
    std::snprintf(prefs.cik, sizeof prefs.cik, "0000123456");
    mb::set_dialog_runner(module_mail_runner);
    sec_man::qss_set_flags_function(module_mail_flags);
    mail_box& box = the_mail_box();
    box.list_time = 0;
    std::snprintf(box.cik, sizeof box.cik, "0000123456");
  }
  void TearDown() override {
    mail_box& box = the_mail_box();
    box.stop_thread(30, 1000);
    box.save();
    box.list_time = 0;
    box.cik[0] = 0;
    box.stop_display = 0;
    box.entries.clear();
    mail_box_detail::set_mail_api_route(nullptr);
    sec_man::qss_set_flags_function(nullptr);
    mb::set_dialog_runner(nullptr);
    qvxedgar_pref_s& prefs = edgar_prefs::preferences();
    std::snprintf(prefs.mailbox_path, sizeof prefs.mailbox_path, "%s", saved_path.c_str());
    std::snprintf(prefs.cik, sizeof prefs.cik, "%s", saved_cik.c_str());
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path lock_file() const { return folder / "mail0000123456.chk"; }
  // Holds the lock file as another process would, which keeps Get Mail passive.
  HANDLE hold_lock_file() const {
    platform::file_open_request request;
    request.write = true;
    request.share_write = false;
    request.create = true;
    return platform::file_open_shared(lock_file().c_str(), request);
  }
  std::filesystem::path folder;
  std::string saved_path, saved_cik;
  dll_control_s* record = nullptr;
};

mail_entry_s module_mail_entry(const char* accession, const char* file) {
  mail_entry_s e{};
  mail_box_detail::set_field(e.accession, sizeof e.accession, accession);
  mail_box_detail::set_field(e.date, sizeof e.date, "14-Mar-2027 09:00");
  mail_box_detail::set_field(e.status, sizeof e.status, "ACCEPTED");
  mail_box_detail::set_field(e.mode, sizeof e.mode, "LIVE");
  mail_box_detail::set_field(e.form_type, sizeof e.form_type, "10-K");
  mail_box_detail::set_field(e.file, sizeof e.file, file);
  return e;
}

std::string module_pool_text(xStringPool& pool) {
  return pool.get_pool_size() > 0 ? std::string(pool.get_string_pointer(0), pool.get_pool_size()) : std::string();
}

// "Mailbox" is the newest entries of the filer's list as an HTML table; a
// listing refused is the item's answer.
TEST_F(module_mailbox_test, MailboxNamedDataListsTheNewestEntries) {
  {
    mail_box writer;
    std::snprintf(writer.cik, sizeof writer.cik, "0000123456");
    ASSERT_EQ(writer.open(0, 1, 0), 0);
    writer.merge_entry(module_mail_entry("0000123456-27-000001", "/projects/older.xml"));
    writer.merge_entry(module_mail_entry("0000123456-27-000002", "/projects/newest.xml"));
    writer.changed = 1;
    ASSERT_EQ(writer.save(), 0);
  }
  the_mail_box().cik[0] = 0;  // the listing takes the filer's CIK from the settings
  struct mailbox_case {
    const char* parameters;
    int result;
    bool older_listed;
    bool newest_listed;
  };
  for (const mailbox_case& c : {mailbox_case{nullptr, 0, true, true}, mailbox_case{"", 0, true, true},
                                mailbox_case{"Format: HTML; Size: 1;", 0, false, true},
                                mailbox_case{"Format: PDF;", ERROR_PARAMETER, false, false}}) {
    SCOPED_TRACE(c.parameters ? c.parameters : "(none)");
    std::string parameters = c.parameters ? c.parameters : "";
    xStringPool pool;
    EXPECT_EQ(qvxedgar_shell::module_control().get_named_data(0, "Mailbox", c.parameters ? parameters.data() : nullptr,
                                                              &pool),
              c.result);
    const std::string html = module_pool_text(pool);
    EXPECT_EQ(html.find("older.xml") != std::string::npos, c.older_listed) << html;
    EXPECT_EQ(html.find("newest.xml") != std::string::npos, c.newest_listed) << html;
  }
  // Through the module table, the name in any case.
  xStringPool pool;
  char size_one[] = "Size: 1;";
  EXPECT_EQ(app_control::get_named_data("MAILBOX", size_one, &pool), 0);
  EXPECT_NE(module_pool_text(pool).find("newest.xml"), std::string::npos);
  EXPECT_EQ(module_pool_text(pool).find("older.xml"), std::string::npos);
}

// The lock file "mail<CIK>.chk" goes at unload only when this process
// holds it (a check for the CIK took it); a file of that name otherwise stays.
TEST_F(module_mailbox_test, UnloadDeletesTheMailboxLockOnlyWhenOpen) {
  std::ofstream(lock_file()) << "";
  qvxedgar_shell::unload_module();
  EXPECT_TRUE(std::filesystem::exists(lock_file()));
  std::filesystem::remove(lock_file());

  mail_box& box = the_mail_box();
  box.running = 1;
  ASSERT_EQ(box.wait_active(), 0);  // what a pass of Get Mail does first
  EXPECT_EQ(box.has_lock_file(), 1);
  EXPECT_TRUE(std::filesystem::exists(lock_file()));
  qvxedgar_shell::unload_module();
  EXPECT_EQ(box.has_lock_file(), 0);
  EXPECT_FALSE(std::filesystem::exists(lock_file()));
  EXPECT_EQ(box.running.load(), 0);
  qvxedgar_shell::unload_module();  // once more: nothing left to do
}

// Get Mail running when the frame goes: pre_destroy tells it to stop,
// shutdown waits for it well within its bound and joins it.
TEST_F(module_mailbox_test, GetMailStopsAtShutdownAndIsJoined) {
  const HANDLE other = hold_lock_file();
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  mail_box& box = the_mail_box();
  ASSERT_EQ(box.start_thread(), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(box.ended.load(), 0);  // passive, waiting its 500 ms steps

  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(qvxedgar_shell::module_control().pre_destroy(), 0);
  EXPECT_EQ(box.running.load(), 0);
  EXPECT_EQ(box.stop_display.load(), 1);
  EXPECT_EQ(qvxedgar_shell::module_control().shutdown(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1000));
  EXPECT_EQ(box.ended.load(), 1);
  EXPECT_FALSE(box.thread_handle.joinable());
  EXPECT_EQ(box.has_lock_file(), 0);
  platform::file_close(other);

  // With no thread, shutdown only ends the session manager.
  EXPECT_EQ(qvxedgar_shell::module_control().shutdown(), 0);
}

// A thread that does not end within the stop's waits is left to end at its
// flag, holding the box; the stop says so, and the thread ends by itself.
std::atomic<int> module_route_held{0};
std::atomic<int> module_route_reached{0};
int module_blocking_route() {
  module_route_reached = 1;
  while (module_route_held.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return 0;
}

TEST_F(module_mailbox_test, AThreadThatDoesNotEndInTimeIsLeftToItsFlag) {
  mail_box& box = the_mail_box();
  module_route_held = 1;
  module_route_reached = 0;
  mail_box_detail::set_mail_api_route(module_blocking_route);
  ASSERT_EQ(box.start_thread(), 0);
  for (int i = 0; i < 400 && !module_route_reached.load(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(module_route_reached.load(), 1);
  EXPECT_EQ(box.stop_thread(3, 20), ERROR_CANCEL);
  EXPECT_FALSE(box.thread_handle.joinable());
  module_route_held = 0;
  for (int i = 0; i < 400 && !box.ended.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(box.ended.load(), 1);
  EXPECT_EQ(box.has_lock_file(), 0);
  EXPECT_FALSE(std::filesystem::exists(lock_file()));
}

}  // namespace
