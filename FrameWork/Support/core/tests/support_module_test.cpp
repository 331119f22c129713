// The base library's start-up and unload: the base module descriptor, the
// running-script table and the order of the hooked services.
#include "FrameWork/Support/core/support_module.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_control_detail.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/tests/file_table_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

// The hooks are plain function pointers, so their lambdas cannot capture anything. They record
// their calls in this shared text instead.
std::string calls;

class SupportModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_control::detail::clear_module_table();
    // Works on a copy, so that a test can spoil the size or the theme without changing the default
    // record.
    record = *support::default_app_record();
    calls.clear();
    // Hooks are shared by the whole process. All of them are saved before a test may replace some,
    // and put back afterwards.
    for (int i = 0; i < HOOK_COUNT; i++) saved_hooks[i] = support::get_base_hook(static_cast<support::base_hook>(i));
  }
  // The built-in steps (the diagnostic file, the file tables) come back for
  // the tests that follow in this binary.
  void TearDown() override {
    for (int i = 0; i < HOOK_COUNT; i++) support::set_base_hook(static_cast<support::base_hook>(i), saved_hooks[i]);
    support::set_running_script_release(nullptr);
    // The library would otherwise go on using the test's record after the test has ended.
    support::set_app_record(support::default_app_record());
    app_control::detail::clear_module_table();
  }
  static constexpr int HOOK_COUNT = static_cast<int>(support::base_hook::count);
  // Static because set_app_data keeps the record's address, which must stay valid beyond a single
  // fixture object.
  static dll_control_s record;
  support::base_hook_function saved_hooks[HOOK_COUNT] = {};
};
dll_control_s SupportModuleTest::record;

TEST_F(SupportModuleTest, BaseModuleTakesTheFirstEmptySlotEachTime) {
  dll_control linked;
  // Fills slot 0, so the base module has to land in slot 1 and its place can be checked.
  ASSERT_EQ(app_control::register_dll(&linked), 0);
  ASSERT_EQ(support::set_app_data(&record), 0);
  EXPECT_EQ(support::app(), &record);
  dll_control* base = app_control::get_dll_control_class(1);
  ASSERT_EQ(base, support::base_dll_control());
  EXPECT_STREQ(base->name, "Support");
  uint32_t version = 0;
  // The bytes are copied out, which does not depend on how the version field is typed or aligned.
  std::memcpy(&version, base->version, sizeof version);
  EXPECT_EQ(version, 0x00620006u);
  EXPECT_NE(base->file_name[0], 0);
  // Setting the record again does not reuse slot 1: the same descriptor is entered once more, in
  // slot 2.
  ASSERT_EQ(support::set_app_data(&record), 0);
  EXPECT_EQ(app_control::get_dll_control_class(2), base);
  ASSERT_NE(support::get_running_script_table(), nullptr);
  EXPECT_STREQ(support::get_running_script_table()->names.get_string_pointer(0), "--");
  EXPECT_EQ(support::unwind_module(), 0);
  EXPECT_EQ(support::get_running_script_table(), nullptr);
}

TEST_F(SupportModuleTest, WrongRecordSizeChangesNothing) {
  record.cs_size = 12;
  box_counter boxes;
  EXPECT_EQ(support::set_app_data(&record), ERROR_PARAMETER);
  EXPECT_EQ(boxes.count(), 1u);
  // The size is checked before anything is stored, so neither the current record nor the module
  // table has changed.
  EXPECT_EQ(support::app(), support::default_app_record());
  EXPECT_EQ(app_control::get_dll_control_class(0), nullptr);
}

TEST_F(SupportModuleTest, HooksRunInStartAndUnloadOrder) {
  using support::base_hook;
  const struct {
    base_hook hook;
    int (*function)();
  } hooked[] = {
      {base_hook::adm_create, [] { calls += "adm "; return 0; }},
      {base_hook::theme_create, [] { calls += "theme "; return 0; }},
      {base_hook::register_console_window, [] { calls += "console "; return 0; }},
      {base_hook::register_wfc_example, [] { calls += "wfc "; return 0; }},
      {base_hook::register_clipboard_formats, [] { calls += "clipboard "; return 0; }},
      {base_hook::release_default_paint_buffer, [] { calls += "paint "; return 0; }},
      {base_hook::theme_destroy, [] { calls += "theme-off "; return 0; }},
      {base_hook::font_shutdown, [] { calls += "fonts "; return 0; }},
      {base_hook::release_file_history, [] { calls += "history "; return 0; }},
      {base_hook::close_internet_session, [] { calls += "internet "; return 0; }},
      {base_hook::unregister_window_classes, [] { calls += "classes "; return 0; }},
      {base_hook::release_open_file_cache, [] { calls += "icm "; return 0; }},
  };
  for (const auto& h : hooked) support::set_base_hook(h.hook, h.function);
  ASSERT_EQ(support::set_app_data(&record), 0);
  // Comparing the whole text catches a step that is missing, repeated or out of place. The unload
  // steps must not appear yet.
  EXPECT_EQ(calls, "adm theme console wfc clipboard ");
  calls.clear();
  // Any non-null address will do. It only lets the last check see that unloading set the theme
  // back to null.
  record.theme = &record;
  EXPECT_EQ(support::unwind_module(), 0);
  EXPECT_EQ(calls, "paint theme-off fonts history internet classes icm ");
  EXPECT_EQ(record.theme, nullptr);
}

// After a test that swapped every step, the real unload step is in force
// again: a temporary file still registered is deleted by it.
TEST_F(SupportModuleTest, UnloadDeletesTheRunsTemporaryFiles) {
  file_table_test_folder folder;
  char name[file::PATH_BUFFER_SIZE];
  ASSERT_EQ(file::get_temp_filename(name, "htm", "Tests"), 0);
  // The file must exist beforehand, or its absence after the unload would prove nothing.
  ASSERT_TRUE(file_table_test_folder::exists(name));
  // Needs the hooks that TearDown restored: with the recording lambdas still in place, the
  // temporary file would stay on disk.
  EXPECT_EQ(support::unwind_module(), 0);
  EXPECT_FALSE(file_table_test_folder::exists(name));
  EXPECT_EQ(file::tfm_find_file(name), ERROR_EOD);  // the table went with it
}

}  // namespace
