// The library's start-up: the default record it works on from load, the
// record check and what a good record brings (the module object, the
// script group, the well-known namespaces), and the unload step.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/script/sgml_script.h"
#include "FrameWork/SGML/xbrl/xbrl_dts.h"
#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Support/script/script_names.h"
#include "Platform/module_path.h"

namespace {

dll_control* find_module(const char* name) {
  for (int slot = 0; slot < 128; ++slot) {
    dll_control* module = app_control::get_dll_control_class(slot);
    if (module == nullptr) break;
    if (std::strcmp(module->name, name) == 0) return module;
  }
  return nullptr;
}

TEST(SgmlStartup, BeforeStartUpTheLibraryWorksOnItsOwnDefaultRecord) {
  const dll_control_s* record = sgml::app_record();
  // The host's record carries its size; the default one does not.
  if (record->cs_size != 0) GTEST_SKIP() << "a start-up ran earlier in this process";
  EXPECT_STREQ(record->app_name, "Quorvane Default DLL");
  EXPECT_STREQ(record->app_title, "Quorvane Default DLL");
  EXPECT_EQ(std::string(record->tmp_path), platform::temp_folder());
  const std::string path = record->app_path;
  EXPECT_EQ(path, platform::module_file_name(reinterpret_cast<const void*>(&sgml::set_app_data)));
  EXPECT_NE(path.find("qvxsgml"), std::string::npos) << path;
  EXPECT_EQ(record->hResult, INVALID_HANDLE_VALUE);
  EXPECT_EQ(record->hfADM, INVALID_HANDLE_VALUE);
  EXPECT_EQ(record->hAppInst, nullptr);
  EXPECT_EQ(record->hwFrame, nullptr);
  EXPECT_EQ(record->adm_flag, 0u);
  EXPECT_STREQ(record->tmp_base, "");
  EXPECT_STREQ(record->ini_name, "");
  EXPECT_STREQ(record->fnADM, "");
}

TEST(SgmlStartup, TheUnloadStepReleasesTheNamespaceTableOnlyWhenLoaded) {
  // Nothing loaded: nothing to free.
  xbrl_dts::release_wk_namespaces();
  sgml::process_detach();
  EXPECT_EQ(xbrl_dts::wk_pool, nullptr);
  // Loaded by a look-up, released by the step, loaded again by the next.
  const char* uri = nullptr;
  ASSERT_EQ(xbrl_dts::known_namespace_uri(0x60000001, &uri), 0);
  EXPECT_NE(xbrl_dts::wk_pool, nullptr);
  sgml::process_detach();
  EXPECT_EQ(xbrl_dts::wk_pool, nullptr);
  EXPECT_EQ(xbrl_dts::wk_list, nullptr);
  EXPECT_FALSE(mem::is_allocated(&xbrl_dts::wk_mem));
  EXPECT_EQ(xbrl_dts::known_namespace_uri(0x60000001, &uri), 0);
  EXPECT_NE(uri, nullptr);
}

TEST(SgmlStartup, AWrongRecordIsRefusedAfterItsBoxAndChangesNothing) {
  dll_control_s wrong{};
  const uint32_t sizes[] = {0, APP_RECORD_SIZE - 8, APP_RECORD_SIZE + 4};
  for (uint32_t size : sizes) {
    wrong.cs_size = size;
    box_counter boxes;
    EXPECT_EQ(sgml::set_app_data(&wrong), static_cast<int>(ERROR_PARAMETER)) << size;
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_NE(sgml::app_record(), &wrong);
  }
  box_counter boxes;
  EXPECT_EQ(sgml::set_app_data(nullptr), static_cast<int>(ERROR_PARAMETER));
  EXPECT_EQ(boxes.count(), 1u);
}

TEST(SgmlStartup, AGoodRecordRegistersTheModuleAndTheGroupOnce) {
  dll_control_s* record = support::app();
  ASSERT_EQ(record->cs_size, APP_RECORD_SIZE);
  ASSERT_EQ(sgml::set_app_data(record), 0);
  EXPECT_EQ(sgml::app_record(), record);
  dll_control* module = find_module("SGML");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->version[0], 6);
  EXPECT_EQ(module->version[1], 0);
  EXPECT_EQ(module->version[2], 0x62);
  EXPECT_EQ(module->version[3], 0);
  EXPECT_NE(module->file_name[0], 0);
  EXPECT_EQ(std::strchr(module->file_name, '/'), nullptr);

  // A second start-up (a host that starts the library again) adds no
  // second group.
  ASSERT_EQ(sgml::set_app_data(record), 0);
  script_name_table* names = script_name_table::process();
  int groups = 0;
  for (int n = 0; n < names->extension_count(); ++n)
    if (names->extension(n)->group_code == sgml::GROUP_CODE) ++groups;
  EXPECT_EQ(groups, 1);
  int at = names->find_extension(sgml::GROUP_CODE, 0xFF000000);
  ASSERT_GE(at, 0);
  const sl_dll_extension_s* group = names->extension(at);
  EXPECT_STREQ(group->display_name, "SGML");
  // The group's names are the image, read where it lies: every row, in the
  // order of the rows in name order.
  EXPECT_EQ(group->names, nullptr);
  EXPECT_EQ(group->image, sgml::function_names_image());
  std::vector<gtm_s_entry_s> handed;
  sl_for_each_extension_name(*group, [&handed](const gtm_s_entry_s& row) { handed.push_back(row); });
  ASSERT_EQ(handed.size(), size_t(sgml::function_table_rows()));
  for (size_t n = 0; n < handed.size(); ++n) {
    EXPECT_STREQ(handed[n].name, sgml::function_table_by_name()[n].name) << n;
    EXPECT_EQ(handed[n].token, sgml::function_table_by_name()[n].token) << n;
  }
  EXPECT_STREQ(sgml::function_table_by_name()[handed.size()].name, "");
  EXPECT_EQ(group->session_start, nullptr);
  ASSERT_NE(group->session_end, nullptr);
  EXPECT_EQ(group->session_end(nullptr), 0);
  EXPECT_NE(group->dispatch, nullptr);

  // The namespace table loads on its first look-up: with nothing loaded,
  // a built-in namespace has its URI.
  xbrl_dts::release_wk_namespaces();
  const char* uri = nullptr;
  EXPECT_EQ(xbrl_dts::known_namespace_uri(0x60000001, &uri), 0);
  EXPECT_NE(uri, nullptr);
}

}  // namespace
