// The EDGAR library's start-up: a refused record registers nothing, the
// modes and the session manager, the verb table, the version text and the
// Section 16 switch after start-up, the named data and the mailbox lock
// file at unload.
#include "Modules/EDGAR/shell/module_control.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FrameWork/Frame/frame/app_manager.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/shell/edgar_options.h"
#include "Modules/EDGAR/submission/qvxedgar.h"

namespace {

bool module_registered() {
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE; ++slot)
    if (app_control::get_dll_control_class(slot) == &qvxedgar_shell::module_control()) return true;
  return false;
}

// A record of the host's, zeroed and stamped.
std::unique_ptr<dll_control_s> host_record() {
  auto record = std::make_unique<dll_control_s>();
  std::memset(record.get(), 0, sizeof *record);
  record->cs_size = APP_RECORD_SIZE;
  return record;
}

// One test walks the start-up in order: the process keeps what a start
// registered.
TEST(module_control_test, StartUpInOrder) {
  // Until the host hands over a record the library works on its own.
  EXPECT_STREQ(qvxedgar_shell::app_record()->app_name, "Quorvane DLL");
  EXPECT_EQ(qvxedgar_shell::app_record()->hResult, INVALID_HANDLE_VALUE);

  for (uint32_t size : {APP_RECORD_SIZE - 1, 0u}) {
    SCOPED_TRACE(size);
    auto record = host_record();
    record->cs_size = size;
    testing::internal::CaptureStderr();
    EXPECT_EQ(qvxedgar_shell::set_app_data(record.get(), 1), static_cast<int>(0xC6000000u));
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
  EXPECT_EQ(qvxedgar_shell::set_app_data(record.get(), 1), 0);
  EXPECT_EQ(qvxedgar_shell::app_record(), record.get());
  EXPECT_TRUE(module_registered());
  EXPECT_FALSE(sec_man::exists());
  EXPECT_EQ(qvxedgar_shell::options().get_mode(), 1);
  EXPECT_STREQ(qvxedgar_shell::module_control().name, "qvxedgar");
  EXPECT_STREQ(qvxedgar_shell::options().name, "qvxedgar");
  int index = -1;
  EXPECT_EQ(app_control::get_dll_control_class_for_verb("submit", &index), &qvxedgar_shell::module_control());
  EXPECT_EQ(index, 22);
  EXPECT_EQ(app_control::get_dll_control_class_for_verb("VALIDATE", &index), &qvxedgar_shell::module_control());
  EXPECT_EQ(index, 24);

  // Full operation creates the session manager; shutdown ends it.
  EXPECT_EQ(qvxedgar_shell::set_app_data(record.get(), 0), 0);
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
    ASSERT_EQ(qvxedgar_shell::set_app_data(record.get(), 1), 0);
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
  std::unique_ptr<dll_control_s> record;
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

TEST_F(post_startup_test, UnloadDeletesTheMailboxLockOnlyWhenOpen) {
  std::snprintf(edgar_prefs::preferences().mailbox_path, EDGAR_PATH_SIZE, "%s", folder.string().c_str());
  const std::filesystem::path lock = folder / "mail0000123456.chk";
  // Not open: a file of that name stays.
  std::ofstream(lock) << "";
  qvxedgar_shell::unload_module();
  EXPECT_TRUE(std::filesystem::exists(lock));
  std::filesystem::remove(lock);
  // Open: removed.
  ASSERT_EQ(qvxedgar_shell::open_mailbox_lock("0000123456"), 0);
  EXPECT_TRUE(qvxedgar_shell::is_mailbox_lock_open());
  EXPECT_TRUE(std::filesystem::exists(lock));
  qvxedgar_shell::unload_module();
  EXPECT_FALSE(qvxedgar_shell::is_mailbox_lock_open());
  EXPECT_FALSE(std::filesystem::exists(lock));
}

}  // namespace
