// The module registry: registration, the full table, look-ups and their gaps,
// fan-outs of start-up and shut-down events, dispatch and version checks.
#include "FrameWork/Support/core/app_control.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_control_detail.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/files/file_data.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/user_interface.h"

namespace {

// A module that records what the registry asks of it.
class test_module : public dll_control {
 public:
  explicit test_module(const char* module_file = "test.so") {
    strcpy(file_name, module_file);
    set_version(DLL_VERSION_WORD);
  }

  using dll_control::mdi_new_view;
  using dll_control::mdi_open_file;

  int post_startup() override {
    calls.push_back("post_startup");
    return startup_result;
  }
  int query_shutdown(char* reason) override {
    strcpy(reason, objection.c_str());
    return objection.empty() ? 0 : 1;
  }
  int pre_destroy() override {
    calls.push_back("pre_destroy");
    return -1;
  }
  int shutdown() override {
    calls.push_back("shutdown");
    return -1;
  }
  int get_named_data(int index, const char* item, char* out, xStringPool*) override {
    strcpy(out, item);
    return 100 + index;
  }
  int mdi_new_view(uint32_t type, HICON, int option) override {
    calls.push_back("new_view type " + std::to_string(type) + " option " + std::to_string(option));
    return by_type_result;
  }
  int mdi_new_view(const char* view_name, HICON) override {
    calls.push_back(std::string("new_view name '") + view_name + "'");
    return 7;
  }
  int mdi_open_file(file_data_s*, HICON) override {
    calls.push_back("open record");
    return 8;
  }
  int mdi_attach_module_to_window(HWND) override {
    calls.push_back("attach");
    return attach_result;
  }
  int edit_item(const char* verb, edit_data_exchange*) override {
    calls.push_back(std::string("edit ") + verb);
    return 9;
  }

  std::vector<std::string> calls;
  int startup_result = 0;
  int by_type_result = 5;
  int attach_result = 0;
  std::string objection;
};

class AppControl : public ::testing::Test {
 protected:
  void SetUp() override { app_control::detail::clear_module_table(); }
  void TearDown() override { app_control::detail::clear_module_table(); }
};

TEST_F(AppControl, RegistrationFillsTheFirstEmptySlotUntilTheTableIsFull) {
  std::vector<test_module> modules(app_control::MODULE_TABLE_SIZE);
  app_control::detail::put_module(1, &modules[1]);  // a slot taken out of turn
  EXPECT_EQ(app_control::register_dll(&modules[0]), 0);
  EXPECT_EQ(app_control::register_dll(&modules[0]), 2) << "a module registered twice takes two slots";
  for (int slot = 3; slot < app_control::MODULE_TABLE_SIZE; slot++) {
    ASSERT_EQ(app_control::register_dll(&modules[slot]), slot);
  }
  test_module late;
  EXPECT_EQ(app_control::register_dll(&late), ERROR_OVERFLOW);
  for (int slot = 0; slot < app_control::MODULE_TABLE_SIZE; slot++) {
    EXPECT_NE(app_control::get_dll_control_class(slot), &late);
  }
  EXPECT_EQ(app_control::get_dll_control_class(2), &modules[0]);
}

// A library's start-up: a wrong record registers nothing; starting again
// keeps the one slot.
TEST_F(AppControl, StartChecksTheRecordAndRegistersTheModuleOnce) {
  platform::ui_set_quiet(true);
  test_module module;
  dll_control_s wrong{};
  EXPECT_EQ(module.start(&wrong, "qvxtest.so", "Test", reinterpret_cast<const void*>(&app_control::register_dll),
                         DLL_VERSION_WORD),
            ERROR_PARAMETER);
  EXPECT_EQ(module.start(nullptr, "qvxtest.so", "Test", nullptr, DLL_VERSION_WORD), ERROR_PARAMETER);
  EXPECT_EQ(app_control::get_dll_control_class(0), nullptr);
  platform::ui_set_quiet(false);
  dll_control_s record{};
  record.cs_size = APP_RECORD_SIZE;
  for (int round = 0; round < 2; round++) {
    ASSERT_EQ(module.start(&record, "qvxtest.so", "Test", reinterpret_cast<const void*>(&app_control::register_dll),
                           DLL_VERSION_WORD),
              0);
  }
  EXPECT_EQ(app_control::get_dll_control_class(0), &module);
  EXPECT_EQ(app_control::get_dll_control_class(1), nullptr);
  EXPECT_STREQ(module.name, "Test");
  EXPECT_EQ(module.version[DLL_VERSION_MAJOR], 6);
}

TEST_F(AppControl, SlotsOutsideTheTableAndNullModulesReadAsEmpty) {
  test_module module;
  app_control::register_dll(&module);
  for (int slot : {-1, 1, app_control::MODULE_TABLE_SIZE, 0x7FFFFFFF}) {
    EXPECT_EQ(app_control::get_dll_control_class(slot), nullptr) << slot;
  }
  EXPECT_EQ(app_control::register_dll(nullptr), ERROR_PARAMETER);
  EXPECT_EQ(app_control::get_dll_control_class(1), nullptr);
}

TEST_F(AppControl, LookUpsTakeTheFirstModuleThatServesTheRequest) {
  test_module first, second;
  first.open_types_fallback[0] = 0x10;
  first.open_types[0] = 0x11;
  first.open_types[1] = 0;
  first.open_types[2] = 0x12;  // after the end of the list
  first.view_type = 0x500;
  first.window_types[0] = 0x600;
  first.proof_types[0] = 0x20;
  first.print_types[0] = 0x30;
  first.new_views[0].file_type = 0x40;
  second.open_types[0] = 0x10;
  second.open_types[1] = 0x11;
  second.view_type = 0x501;
  for (int i = 0; i < DLL_WINDOW_TYPE_COUNT; i++) second.window_types[i] = 0x5FE + i;  // a full list
  second.proof_types[0] = 0x21;
  second.proof_types[1] = 0x20;
  second.print_types[0] = 0x32;
  second.print_types[1] = 0x31;
  second.new_views[0].file_type = 0x41;
  second.new_views[1].file_type = 0x40;
  app_control::register_dll(&first);
  app_control::register_dll(&second);

  struct {
    const char* what;
    dll_control* found;
    dll_control* expected;
  } cases[] = {
      {"open: a later open type beats an earlier fallback", app_control::get_dll_control_class_for_open(0x10),
       &second},
      {"open: a tie goes to the lower slot", app_control::get_dll_control_class_for_open(0x11), &first},
      {"open: the list ends at its first 0", app_control::get_dll_control_class_for_open(0x12), nullptr},
      {"open: type 0 is never served", app_control::get_dll_control_class_for_open(0), nullptr},
      {"new", app_control::get_dll_control_class_for_new(0x40), &first},
      {"new: second entry", app_control::get_dll_control_class_for_new(0x41), &second},
      {"new: type 0", app_control::get_dll_control_class_for_new(0), nullptr},
      {"view type", app_control::get_dll_control_class_for_view_type(0x501), &second},
      {"window type: a tie", app_control::get_dll_control_class_for_window_type(0x600), &first},
      {"window type: last entry", app_control::get_dll_control_class_for_window_type(0x601), &second},
      {"window type: past a full list", app_control::get_dll_control_class_for_window_type(0x602), nullptr},
      {"proof: a tie", app_control::get_dll_control_class_for_proof(0x20), &first},
      {"print: later module", app_control::get_dll_control_class_for_print(0x31), &second},
  };
  for (const auto& c : cases) EXPECT_EQ(c.found, c.expected) << c.what;

  EXPECT_EQ(app_control::get_view_for_open(0x10), 0x501u);
  EXPECT_EQ(app_control::get_view_for_open(0x99), 0u);
}

TEST_F(AppControl, FallbackOpenTypesServeWhenNoModuleListsTheType) {
  test_module first, second;
  first.open_types[0] = 0x11;
  second.open_types_fallback[0] = 0x10;
  app_control::register_dll(&first);
  app_control::register_dll(&second);
  EXPECT_EQ(app_control::get_dll_control_class_for_open(0x10), &second);
}

TEST_F(AppControl, VerbAndNameLookUpsIgnoreCaseAndGiveTheEntryPosition) {
  const dll_verb_s verbs_a[] = {{"Open", {}}, {"", {}}};
  const dll_verb_s verbs_b[] = {{"Save", {}}, {"Export", {}}, {nullptr, {}}};
  const dll_named_data_s names_b[] = {{"alpha", {}}, {"Beta", {}}, {"", {}}};
  test_module a, b;
  a.verbs = verbs_a;
  b.verbs = verbs_b;
  b.named_data = names_b;
  app_control::register_dll(&a);
  app_control::register_dll(&b);

  int index = -1;
  EXPECT_EQ(app_control::get_dll_control_class_for_verb("EXPORT", &index), &b);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(app_control::get_dll_control_class_for_verb("open", nullptr), &a);
  for (const char* missing : {"Close", "", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(app_control::get_dll_control_class_for_verb(missing, &index), nullptr);
  }
  EXPECT_EQ(app_control::get_dll_control_class_for_name("BETA", &index), &b);
  EXPECT_EQ(index, 1);

  char out[64] = {};
  EXPECT_EQ(app_control::get_named_data("beta", out, nullptr), 101);
  EXPECT_STREQ(out, "beta");
  EXPECT_EQ(app_control::get_named_data("gamma", out, nullptr), ERROR_EOD);
}

// Modules in slots 0, 1 and 3 with slot 2 empty: look-ups stop at the gap,
// fan-outs go past it.
TEST_F(AppControl, LookUpsStopAtTheFirstGapWhileFanOutsVisitEveryModule) {
  test_module modules[4];
  for (int slot : {0, 1, 3}) app_control::detail::put_module(slot, &modules[slot]);
  const dll_verb_s verbs[] = {{"Far", {}}, {"", {}}};
  modules[3].view_type = 0x77;
  modules[3].open_types[0] = 0x77;
  modules[3].verbs = verbs;
  modules[3].objection = "busy";
  const char* const edit_verbs[] = {"Far", ""};
  modules[3].edit_verbs = edit_verbs;

  EXPECT_EQ(app_control::get_dll_control_class_for_view_type(0x77), nullptr);
  EXPECT_EQ(app_control::get_dll_control_class_for_open(0x77), nullptr);
  EXPECT_EQ(app_control::get_dll_control_class_for_verb("Far", nullptr), nullptr);
  EXPECT_EQ(app_control::process_edit_verb("Far", nullptr), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(app_control::mdi_attach_module_to_window(nullptr), 0);
  EXPECT_TRUE(modules[3].calls.empty());

  EXPECT_EQ(app_control::dlls_process_post_startup(), 0);
  EXPECT_EQ(app_control::dlls_prep_shutdown(), 0);
  EXPECT_EQ(app_control::dlls_shutdown(), 0);
  for (int slot : {0, 1, 3}) {
    EXPECT_EQ(modules[slot].calls, (std::vector<std::string>{"post_startup", "pre_destroy", "shutdown"}))
        << slot;
  }
  char reasons[64];
  EXPECT_EQ(app_control::query_dlls_for_shutdown(reasons, sizeof reasons), ERROR_CANCEL | 1);
  EXPECT_STREQ(reasons, "busy");
}

TEST_F(AppControl, PostStartupStopsAtTheFirstNegativeResult) {
  test_module modules[3];
  modules[0].startup_result = 1;  // positive results do not stop it
  modules[1].startup_result = ERROR_FILE;
  for (auto& module : modules) app_control::register_dll(&module);
  EXPECT_EQ(app_control::dlls_process_post_startup(), ERROR_FILE);
  EXPECT_EQ(modules[1].calls.size(), 1u);
  EXPECT_TRUE(modules[2].calls.empty());
}

TEST_F(AppControl, ShutdownObjectionsAreJoinedAndCountedEvenWhenTheirTextsDoNotFit) {
  struct {
    const char* what;
    std::vector<std::string> objections;
    int size;
    const char* reasons;
    int result;
  } cases[] = {
      {"none", {"", ""}, 64, "", 0},
      {"two", {"A", "", "B"}, 64, "A\rB", static_cast<int>(0x82000002u)},
      // "A" needs 0 + 1 + 2 < size; "\rB" needs 1 + 1 + 2 < size.
      {"second dropped", {"A", "B"}, 4, "A", ERROR_CANCEL | 2},
      {"both dropped", {"A", "B"}, 3, "", ERROR_CANCEL | 2},
      {"a size of 0 has no limit", {std::string(200, 'x'), "B"}, 0, nullptr, ERROR_CANCEL | 2},
  };
  for (const auto& c : cases) {
    app_control::detail::clear_module_table();
    std::vector<test_module> modules(c.objections.size());
    for (size_t i = 0; i < modules.size(); i++) {
      modules[i].objection = c.objections[i];
      app_control::register_dll(&modules[i]);
    }
    std::string reasons(512, '?');
    EXPECT_EQ(app_control::query_dlls_for_shutdown(reasons.data(), c.size), c.result) << c.what;
    std::string expected = c.reasons != nullptr ? c.reasons : std::string(200, 'x') + "\rB";
    EXPECT_STREQ(reasons.c_str(), expected.c_str()) << c.what;
  }
}

TEST_F(AppControl, ShutdownQueryWithoutAnOutputTextStillCounts) {
  test_module module;
  module.objection = "no";
  app_control::register_dll(&module);
  EXPECT_EQ(app_control::query_dlls_for_shutdown(nullptr, 0), ERROR_CANCEL | 1);
  char unused = 'u';
  EXPECT_EQ(app_control::query_dlls_for_shutdown(&unused, -5), ERROR_CANCEL | 1);
  EXPECT_EQ(unused, 'u');
}

TEST_F(AppControl, NewViewChoosesTheOperationByTheName) {
  test_module module;
  module.new_views[0].file_type = 0x40;
  app_control::register_dll(&module);

  EXPECT_EQ(app_control::mdi_new_view(0x40, "Report", nullptr), 5);
  EXPECT_EQ(app_control::mdi_new_view(0x40, static_cast<const char*>(nullptr), nullptr), 5);
  EXPECT_EQ(app_control::mdi_new_view(0x40, "", nullptr), 7);
  EXPECT_EQ(module.calls, (std::vector<std::string>{"new_view type 64 option 0", "new_view type 64 option 0",
                                                    "new_view name ''"}));
  EXPECT_EQ(app_control::mdi_new_view(0x41, "", nullptr), ERROR_FUNCTION_NOT_SUPPORTED);
}

TEST_F(AppControl, NewViewWithAnOptionFallsBackToTheNamedOperation) {
  test_module module;
  module.new_views[0].file_type = 0x40;
  app_control::register_dll(&module);
  EXPECT_EQ(app_control::mdi_new_view(0x40, nullptr, 3), 5);
  module.by_type_result = ERROR_FUNCTION_NOT_SUPPORTED;
  EXPECT_EQ(app_control::mdi_new_view(0x40, nullptr, 3), 7);
  EXPECT_EQ(module.calls, (std::vector<std::string>{"new_view type 64 option 3", "new_view type 64 option 3",
                                                    "new_view name ''"}));
}

// Script modules are served by their script file, never by the module's own
// operations; the engine refuses every run until it is built in.
TEST_F(AppControl, ScriptModulesRunTheirScriptInsteadOfTheModuleOperations) {
  test_module module("report.cx");
  module.flags = DLL_SCRIPT_MODULE_FLAGS;
  module.new_views[0].file_type = 0x40;
  module.open_types[0] = 0x40;
  strcpy(module.script_module.new_function[0], "Report");
  strcpy(module.script_module.new_function[1], "NewReport");
  app_control::register_dll(&module);

  file_data_s file{};
  file.f_type = 0x40;
  // The module's script is run: here it does not exist, so the run fails
  // reading it (file not found).
  EXPECT_EQ(app_control::mdi_new_view(0x40, "", nullptr), ERROR_FILE_EXTERNAL | 2);
  EXPECT_EQ(app_control::mdi_new_view(0x40, nullptr, 0), ERROR_FILE_EXTERNAL | 2);
  EXPECT_EQ(app_control::mdi_open_file(&file, nullptr), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(app_control::mdi_open_file(0x40, static_cast<md_map_control_s*>(nullptr), nullptr),
            ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_TRUE(module.calls.empty());

  module.flags = 0;
  EXPECT_EQ(app_control::mdi_open_file(&file, nullptr), 8);
  EXPECT_EQ(app_control::mdi_open_file(nullptr, nullptr), ERROR_PARAMETER);
}

TEST_F(AppControl, AttachingAWindowVisitsModulesWithViewsUntilARealError) {
  test_module modules[4];
  modules[0].view_type = 1;
  modules[0].attach_result = ERROR_FUNCTION_NOT_SUPPORTED;
  modules[1].attach_result = ERROR_FILE;  // no views: never asked
  modules[2].view_type = 2;
  modules[2].attach_result = ERROR_MEMORY;
  modules[3].view_type = 3;
  for (auto& module : modules) app_control::register_dll(&module);
  EXPECT_EQ(app_control::mdi_attach_module_to_window(nullptr), ERROR_MEMORY);
  EXPECT_EQ(modules[0].calls.size(), 1u);
  EXPECT_TRUE(modules[1].calls.empty());
  EXPECT_TRUE(modules[3].calls.empty());
}

TEST_F(AppControl, EditVerbsMatchExactlyWithCase) {
  const char* const verbs_a[] = {"Bold", ""};
  const char* const verbs_b[] = {"Italic", "bold", nullptr};
  test_module a, b;
  a.edit_verbs = verbs_a;
  b.edit_verbs = verbs_b;
  app_control::register_dll(&a);
  app_control::register_dll(&b);
  EXPECT_EQ(app_control::process_edit_verb("bold", nullptr), 9);
  EXPECT_EQ(b.calls, std::vector<std::string>{"edit bold"});
  EXPECT_TRUE(a.calls.empty());
  EXPECT_EQ(app_control::process_edit_verb("BOLD", nullptr), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(app_control::process_edit_verb(nullptr, nullptr), ERROR_FUNCTION_NOT_SUPPORTED);
}

TEST_F(AppControl, UnservedDispatchesAreNotSupported) {
  EXPECT_EQ(app_control::mdi_open_file(0x40, "a.txt", nullptr), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(app_control::mdi_recover_file(0x40, "a.txt"), ERROR_FUNCTION_NOT_SUPPORTED);
  test_module module;  // serves type 0x40 with the base operations
  module.open_types[0] = 0x40;
  module.view_type = 0x40;
  app_control::register_dll(&module);
  EXPECT_EQ(app_control::mdi_open_file(0x40, "a.txt", nullptr), ERROR_FUNCTION_NOT_SUPPORTED);
  EXPECT_EQ(app_control::mdi_recover_file(0x40, "a.txt"), ERROR_FUNCTION_NOT_SUPPORTED);
}

class AppControlVersions : public AppControl {
 protected:
  void SetUp() override {
    AppControl::SetUp();
    record = support::app();
    saved = {record->app_major, record->app_minor, record->app_letter};
    set_application_version(6, 0, 'b');
  }
  void TearDown() override {
    set_application_version(saved[0], saved[1], saved[2]);
    AppControl::TearDown();
  }
  void set_application_version(uint8_t major, uint8_t minor, uint8_t letter) {
    record->app_major = major;
    record->app_minor = minor;
    record->app_letter = letter;
  }

  dll_control_s* record = nullptr;
  std::vector<uint8_t> saved;
};

TEST_F(AppControlVersions, MismatchesAreNamedAndGraded) {
  test_module module("qvxsgml.so");  // 6.0 'b'
  test_module current("qvxbase.so");
  app_control::register_dll(&current);
  app_control::register_dll(&module);
  struct {
    uint8_t major, minor, letter;
    int result;
    const char* names;
  } cases[] = {
      {6, 0, 'b', 0, ""},
      {6, 1, 'b', ERROR_FATAL, "qvxbase.so; qvxsgml.so"},
      {5, 0, 'b', ERROR_FATAL, "qvxbase.so; qvxsgml.so"},
      {6, 0, 'c', ERROR_SOFT, "qvxbase.so; qvxsgml.so"},
  };
  for (const auto& c : cases) {
    set_application_version(c.major, c.minor, c.letter);
    char out[256];
    strcpy(out, "stale");
    EXPECT_EQ(app_control::check_dll_versions(out, sizeof out), c.result) << int(c.minor) << c.letter;
    EXPECT_STREQ(out, c.names);
  }
}

TEST_F(AppControlVersions, AReleaseMismatchOutweighsALetterMismatch) {
  test_module letter("letter.so"), release("release.so");
  letter.version[DLL_VERSION_LETTER] = 'c';
  release.version[DLL_VERSION_MINOR] = 1;
  app_control::register_dll(&letter);
  app_control::register_dll(&release);
  char out[256];
  EXPECT_EQ(app_control::check_dll_versions(out, 0), ERROR_FATAL);
  EXPECT_STREQ(out, "letter.so; release.so");
  // A name goes in only while length + name + 3 stays below the limit.
  EXPECT_EQ(app_control::check_dll_versions(out, 13), ERROR_FATAL);
  EXPECT_STREQ(out, "letter.so");
  EXPECT_EQ(app_control::check_dll_versions(out, 12), ERROR_FATAL);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(app_control::check_dll_versions(nullptr, 0), ERROR_FATAL);
}

TEST_F(AppControlVersions, PatchLevelsAreListedWithAMiddleDot) {
  test_module plain("plain.so"), patched("a.so"), other("b.so");
  patched.version[DLL_VERSION_PATCH] = '2';
  other.version[DLL_VERSION_PATCH] = 'x';
  app_control::register_dll(&plain);
  app_control::register_dll(&patched);
  app_control::register_dll(&other);
  char out[256];
  EXPECT_EQ(app_control::get_patch_level_string(out, 0), 0);
  EXPECT_STREQ(out, "a.so\xB7"
                    "2; b.so\xB7x");
  EXPECT_EQ(app_control::get_patch_level_string(out, 10), 0);
  EXPECT_STREQ(out, "a.so\xB7"
                    "2");
  // The patch level is not compared.
  EXPECT_EQ(app_control::check_dll_versions(out, 0), 0);
}

class ViewFunctionTable : public ::testing::Test {
 protected:
  void SetUp() override { app_control::detail::release_view_function_table(); }
  void TearDown() override { app_control::detail::release_view_function_table(); }

  static const mem_acd_s* table() { return app_control::detail::view_function_table(); }
  static const app_control::detail::view_function_s& pair(int i) {
    return static_cast<const app_control::detail::view_function_s*>(table()->pointer)[i];
  }
  // Registers count ids 1, 2, ... for the view type.
  static int register_ids(uint32_t view_type, int count) {
    std::vector<int> ids(count + 1, 0);
    for (int i = 0; i < count; i++) ids[i] = i + 1;
    return app_control::register_view_functions(view_type, ids.data());
  }
};

TEST_F(ViewFunctionTable, PairsAreAppendedInOrderToATaggedBlock) {
  const int none[] = {0};
  EXPECT_EQ(app_control::register_view_functions(7, none), 0);
  ASSERT_TRUE(mem::is_allocated(table())) << "the first use allocates the table, even for an empty list";
  EXPECT_EQ(table()->used, 0);
  EXPECT_STREQ(table()->id_name, "apc_list");
  EXPECT_STREQ(table()->class_name, "support");
  EXPECT_EQ(table()->element_size, 8);
  EXPECT_GE(table()->allocated, 1500);

  const int first[] = {100, 101, 0, 999};
  const int second[] = {-5, 0};
  EXPECT_EQ(app_control::register_view_functions(7, first), 0);
  EXPECT_EQ(app_control::register_view_functions(9, second), 0);
  ASSERT_EQ(table()->used, 3);
  EXPECT_EQ(pair(0).view_type, 7u);
  EXPECT_EQ(pair(0).function_id, 100u);
  EXPECT_EQ(pair(1).function_id, 101u);
  EXPECT_EQ(pair(2).view_type, 9u);
  EXPECT_EQ(pair(2).function_id, static_cast<uint32_t>(-5));
  EXPECT_EQ(app_control::register_view_functions(7, nullptr), ERROR_PARAMETER);
}

// The table grows once the stored pairs, the new ones and 11 more reach its
// capacity, by at least the new pairs and 11.
TEST_F(ViewFunctionTable, GrowsOneStepEarlyAndKeepsItsPairs) {
  ASSERT_EQ(register_ids(1, 1), 0);
  const int capacity = table()->allocated;
  const int fill = capacity - 1 - 13;  // used becomes capacity - 13: one more pair still fits
  ASSERT_EQ(register_ids(2, fill), 0);
  EXPECT_EQ(table()->allocated, capacity);
  ASSERT_EQ(register_ids(3, 1), 0);
  EXPECT_EQ(table()->allocated, capacity) << "used + 1 + 11 is still below the capacity";
  ASSERT_EQ(register_ids(4, 1), 0);
  EXPECT_GT(table()->allocated, capacity) << "used + 1 + 11 reached the capacity";

  // A list larger than the growth step gets room for all of it.
  const int used = table()->used;
  const int big = 3 * table()->allocated;
  ASSERT_EQ(register_ids(5, big), 0);
  EXPECT_EQ(table()->used, used + big);
  EXPECT_GE(table()->allocated, used + big + 11);
  EXPECT_EQ(pair(0).view_type, 1u);
  EXPECT_EQ(pair(fill).function_id, static_cast<uint32_t>(fill));
  EXPECT_EQ(pair(used).view_type, 5u);
  EXPECT_EQ(pair(used + big - 1).function_id, static_cast<uint32_t>(big));
}

}  // namespace
