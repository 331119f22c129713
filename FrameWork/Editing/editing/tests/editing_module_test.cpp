// The editing library's start-up: the record check, the default record a
// command reads before the program hands over its own, and the parameter
// flags an object keeps for its life.
#include "FrameWork/Editing/editing/editing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/module_path.h"
#include "Platform/user_interface.h"

namespace {

std::unique_ptr<dll_control_s> test_record(uint32_t size) {
  auto record = std::make_unique<dll_control_s>();
  std::memset(record.get(), 0, sizeof *record);
  record->cs_size = size;
  return record;
}

int registered_editing_modules() {
  int count = 0;
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE; slot++) {
    dll_control* module = app_control::get_dll_control_class(slot);
    if (module != nullptr && std::strcmp(module->name, "Editing") == 0) ++count;
  }
  return count;
}

// Each test runs in a process of its own, so the library starts unset.
TEST(EditingModule, AWrongRecordIsRefusedWithOneBoxAndNothingRegistered) {
  for (uint32_t size : {0u, APP_RECORD_SIZE - 1, APP_RECORD_SIZE + 8}) {
    SCOPED_TRACE(size);
    platform::ui_set_quiet(false);
    platform::ui_reset_box_count();
    auto wrong = test_record(size);
    // Tests before this one may have registered the module already.
    const int registered = registered_editing_modules();
    testing::internal::CaptureStderr();
    EXPECT_EQ(static_cast<uint32_t>(editing::set_app_data(wrong.get())), 0xC6000000u);
    const std::string said = testing::internal::GetCapturedStderr();
    platform::ui_set_quiet(true);
    EXPECT_EQ(platform::ui_box_count(), 1u);
    EXPECT_NE(said.find("qvxediting.dll"), std::string::npos) << said;
    EXPECT_NE(said.find("Internal Error #1 \"set_app_data()\""), std::string::npos) << said;
    EXPECT_EQ(registered_editing_modules(), registered);
    EXPECT_EQ(editing::app(), editing::default_record()) << "a refused record is not kept";
  }
}

TEST(EditingModule, AGoodRecordIsKeptAndTheModuleRegisteredOnce) {
  static auto record = test_record(APP_RECORD_SIZE);
  ASSERT_EQ(editing::set_app_data(record.get()), 0);
  ASSERT_EQ(editing::set_app_data(record.get()), 0);
  EXPECT_EQ(registered_editing_modules(), 1);
  EXPECT_EQ(editing::app(), record.get());
  dll_control* module = editing::module_object();
  EXPECT_STREQ(module->name, "Editing");
  EXPECT_EQ(module->version[0], 6);
  EXPECT_EQ(module->version[2], 0x62);
  EXPECT_NE(module->instance, nullptr);
  EXPECT_NE(std::string(module->file_name), "");
  // The library as it stood before start-up, for the tests after this one.
  editing::keep_app_record(nullptr);
}

TEST(EditingModule, BeforeStartUpACommandReadsTheDefaultRecord) {
  // Before start-up the library reads its own record, whatever tests ran.
  editing::keep_app_record(nullptr);
  dll_control_s* record = editing::app();
  ASSERT_EQ(record, editing::default_record());
  EXPECT_EQ(record->cs_size, 0u);
  EXPECT_STREQ(record->app_name, "Quorvane Default DLL");
  EXPECT_STREQ(record->app_title, "Quorvane Default DLL");
  EXPECT_EQ(std::string(record->app_path), platform::module_file_name(reinterpret_cast<const void*>(&editing::app)));
  EXPECT_NE(std::string(record->app_path), "");
  EXPECT_EQ(std::string(record->tmp_path), platform::temp_folder());
  EXPECT_EQ(record->hResult, INVALID_HANDLE_VALUE);
  EXPECT_EQ(record->c_function_params, nullptr);

  // A command over the default record does not fail on it.
  platform::ui_set_quiet(true);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(document.map_string("<P>one</P>", &flags, nullptr), 0);
  edit_data_exchange exchange;
  ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);
  editing tool;
  EXPECT_EQ(tool.setup_sgml_stuff(&exchange), 0);
  EXPECT_EQ(tool.no_query, 0);
  EXPECT_EQ(tool.silent, 0);
  EXPECT_EQ(tool.exchange, &exchange);
  EXPECT_EQ(tool.document, &document);
}

TEST(EditingModule, NoQueryAndSilentStaySetForTheObjectsLife) {
  static auto record = test_record(APP_RECORD_SIZE);
  ASSERT_EQ(editing::set_app_data(record.get()), 0);
  platform::ui_set_quiet(true);
  mapped_data document;
  uint64_t flags = MD_MAP_KEEP_TABS;
  ASSERT_EQ(document.map_string("<P>one</P>", &flags, nullptr), 0);
  edit_data_exchange exchange;
  ASSERT_EQ(exchange.setup_from_mapped_data(&document), 0);

  struct row {
    const char* parameters;
    int no_query, silent;
  } rows[] = {
      {"", 0, 0},
      {"NoQuery: true", 1, 0},
      {"Silent: true", 0, 1},
      {"NoQuery: true\r\nSilent: true", 1, 1},
      {"NoQuery: false\r\nSilent: false", 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.parameters);
    editing tool;
    std::string text = r.parameters;
    record->c_function_params = text.data();
    ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
    EXPECT_EQ(tool.no_query, r.no_query);
    EXPECT_EQ(tool.silent, r.silent);
    // A later command without the parameters leaves the flags set.
    record->c_function_params = nullptr;
    ASSERT_EQ(tool.setup_sgml_stuff(&exchange), 0);
    EXPECT_EQ(tool.no_query, r.no_query);
    EXPECT_EQ(tool.silent, r.silent);
    // The copy carries them too.
    editing copy;
    copy = tool;
    EXPECT_EQ(copy.no_query, r.no_query);
    EXPECT_EQ(copy.silent, r.silent);
  }
  editing::keep_app_record(nullptr);
}

}  // namespace
