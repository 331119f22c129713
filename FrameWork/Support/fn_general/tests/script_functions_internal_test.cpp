// Internal and test functions: the record and module dumps, the jigs, the
// flags they read and set, and the fault test kept inside the test process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_control.h"
#include "FrameWork/Support/core/app_control_detail.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions_internal.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"
#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

class InternalFunctions : public functions_test {
 protected:
  void SetUp() override { app_control::detail::clear_module_table(); }
  void TearDown() override { app_control::detail::clear_module_table(); }
};

// Runs a whole script and answers its error log's first error line.
std::string first_error_of(const std::string& text, int* result) {
  script object;
  xStringPool pool("test");
  pool.append_string(text.c_str());
  sl_run_s request{};
  std::snprintf(request.run_name, sizeof request.run_name, "%s", "CommandLine");
  request.source = &pool;
  *result = object.run(&request);
  char line[1024] = "";
  if (request.error_log && request.error_log->get_message_count(LOG_ERROR) > 0)
    request.error_log->get_message(1, line, sizeof line);
  return line;
}

TEST_F(InternalFunctions, TestJigAddsTwoIntegers) {
  struct row {
    int64_t a, b;
    const char* sum;
  } rows[] = {
      {1, 2, "3"},
      {-5, 2, "-3"},
      {INT64_MAX, 1, "9223372036854775"},  // 9223372036854775808 cut to 16 characters
      {INT64_MIN, -1, "-922337203685477"},
  };
  for (const row& r : rows) {
    EXPECT_EQ(start().integer(r.a).integer(r.b).run(&script::_test_jig), 0);
    EXPECT_EQ(text(), r.sum) << r.a << " + " << r.b;
  }
  EXPECT_EQ(uint32_t(start().integer(1).astring("2").run(&script::_test_jig)), 0x80000FE8u);
  EXPECT_NE(std::string(s.extended_error_text).find("must be compatible integer (long)"), std::string::npos);
}

TEST_F(InternalFunctions, TestJigsReadThroughTheSharedClusterReader) {
  // Before any text is loaded the reader has no row.
  EXPECT_EQ(start().integer(0).run(&script::_test_jig_b), 0);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(last_error(), 0x8A000000u);

  EXPECT_EQ(start().astring("a:alpha,\rb:\"b c\",\rc:3").run(&script::_test_jig_a), 0);
  EXPECT_EQ(code(), 0u);
  struct row {
    int index;
    const char* item;
    uint32_t last;
  } rows[] = {{0, "alpha", 0}, {1, "b c", 0}, {2, "3", 0}, {3, "", 0x87000001u}, {-1, "", 0x87000001u}};
  for (const row& r : rows) {
    s.last_error_code = 0;
    start().integer(r.index).run(&script::_test_jig_b);
    EXPECT_EQ(text(), r.item) << r.index;
    EXPECT_EQ(last_error(), r.last) << r.index;
  }
  EXPECT_EQ(uint32_t(start().wstring(u"x").run(&script::_test_jig_a)), 0x80000FE8u);
  EXPECT_NE(std::string(s.extended_error_text).find("must be compatible 8-bit (ANSI) string"), std::string::npos);
}

TEST_F(InternalFunctions, ModuleDump) {
  // Slot 128 and an empty slot: an empty cluster and ERROR_RANGE.
  for (int slot : {128, 5}) {
    s.last_error_code = 0;
    EXPECT_EQ(start().integer(slot).run(&script::_get_dll_control), 0);
    EXPECT_EQ(cluster(), "") << slot;
    EXPECT_EQ(last_error(), 0x87000000u) << slot;
  }

  static const dll_verb_s verbs[] = {{"Open", {}}, {"Print", {}}, {nullptr, {}}};
  dll_control module;
  std::snprintf(module.name, sizeof module.name, "%s", "Sample");
  std::snprintf(module.file_name, sizeof module.file_name, "%s", "qvxsample.so");
  module.version[0] = 2;
  module.version[1] = 1;
  module.version[2] = 'a';
  module.open_types[0] = 0x00010203;
  module.open_types[1] = 0x00000400;
  module.verbs = verbs;
  ASSERT_EQ(app_control::register_dll(&module), 0);

  struct row {
    char patch;
    const char* version;
  } rows[] = {{0, "Version:\"2.1a\""}, {'c', "Version:\"2.1a-c\""}};
  for (const row& r : rows) {
    module.version[3] = static_cast<uint8_t>(r.patch);
    ASSERT_EQ(start().integer(0).run(&script::_get_dll_control), 0);
    std::string text = cluster();
    EXPECT_NE(text.find(r.version), std::string::npos) << text;
    EXPECT_EQ(text.find("Name:\"Sample\""), 0u) << text;
    EXPECT_NE(text.find("OpenFileTypes:\"0x00010203 0x00000400\""), std::string::npos) << text;
    EXPECT_NE(text.find("Verbs:\"Open Print\""), std::string::npos) << text;
    EXPECT_EQ(text.find("ViewType"), std::string::npos) << "no view type, no pair";
    EXPECT_EQ(text.find("DataNames"), std::string::npos) << "no named data, no pair";
    EXPECT_LT(text.find("CompatibleFileTypeCodes"), text.find("ProofClass"));
    EXPECT_LT(text.find("ProofOptions"), text.find("ProofFileTypes"));
  }
}

TEST_F(InternalFunctions, ApplicationRecordDump) {
  dll_control_s* record = support::app();
  char* kept = record->asd_b;
  char static_text[] = "second string";
  record->asd_b = nullptr;
  ASSERT_EQ(start().run(&script::_get_app_control), 0);
  std::string without = cluster();
  record->asd_b = static_text;
  ASSERT_EQ(start().run(&script::_get_app_control), 0);
  std::string with = cluster();
  record->asd_b = kept;

  // Keys with an underscore are quoted; numbers are bare, texts quoted.
  EXPECT_EQ(with.find("\"cs_size\":" + std::to_string(record->cs_size) + ",\r"), 0u) << with.substr(0, 80);
  EXPECT_EQ(without.find("\"asd_b\":"), std::string::npos);
  EXPECT_NE(with.find("\"asd_b\":\"second string\""), std::string::npos);
  std::vector<std::string> order = {"flags:0x", "\"win_flags\":0x", "hwClipboardNext:0x", "\"cf_def_popup\":\"",
                                    "\"app_path\":\"", "\"ais_flags\":0x", "fnLog:\"", "\"odb_name\":\"",
                                    "\"help_other\":0x"};
  size_t at = 0;
  for (const std::string& key : order) {
    size_t found = with.find("\r" + key, at);
    ASSERT_NE(found, std::string::npos) << key;
    at = found;
  }
}

// Every field of the report, as its packed table gives it: a whole member
// name, each once, in the record's order and inside it.
TEST(InternalFunctionsTable, EveryApplicationFieldIsWholeAndInTheRecord) {
  ASSERT_GT(sl_app_field_count, 50);
  EXPECT_STREQ(sl_app_field(0).key, "cs_size");
  EXPECT_EQ(sl_app_field(0).offset, offsetof(dll_control_s, cs_size));
  EXPECT_STREQ(sl_app_field(sl_app_field_count - 1).key, "help_other");
  EXPECT_EQ(sl_app_field(sl_app_field_count - 1).offset, offsetof(dll_control_s, help_other));
  EXPECT_EQ(sl_app_field(sl_app_field_count - 1).size, sizeof(dll_control_s::help_other));
  EXPECT_EQ(sl_app_field(sl_app_field_count).key, nullptr);
  EXPECT_EQ(sl_app_field(-1).key, nullptr);
  std::vector<std::string> seen;
  size_t last_offset = 0;
  for (int i = 0; i < sl_app_field_count; ++i) {
    const sl_app_field_s field = sl_app_field(i);
    ASSERT_NE(field.key, nullptr) << i;
    const std::string key = field.key;
    ASSERT_FALSE(key.empty()) << i;
    EXPECT_EQ(key.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789"),
              std::string::npos) << i;
    EXPECT_FALSE(key[0] >= '0' && key[0] <= '9') << key;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), key), 0) << key;
    seen.push_back(key);
    if (i > 0) EXPECT_GT(field.offset, last_offset) << key;
    EXPECT_LE(field.offset + field.size, sizeof(dll_control_s)) << key;
    EXPECT_GT(field.size, 0u) << key;
    last_offset = field.offset;
  }
}

TEST_F(InternalFunctions, FileTableStatistics) {
  for (auto handler : {&script::_get_icm_stats, &script::_get_tfm_stats}) {
    ASSERT_EQ(start().run(handler), 0);
    std::string text = cluster();
    EXPECT_EQ(text.find("IndexLast:"), 0u) << text;
    EXPECT_NE(text.find(",\rIndexSlots:"), std::string::npos) << text;
    EXPECT_NE(text.find(",\rPoolLast:"), std::string::npos) << text;
    EXPECT_NE(text.find(",\rFreeBytes:"), std::string::npos) << text;
    EXPECT_EQ(uint32_t(start().integer(1).run(handler)), 0x80000FEAu) << "no parameters";
  }
}

TEST_F(InternalFunctions, FlagsReadAndSet) {
  dll_control_s* record = support::app();
  uint32_t dev = record->dev_flag, ebf = record->ebf_flag;
  struct row {
    uint32_t dev, ebf, beta;
  } rows[] = {{1, 0, 1}, {0, 5, 5}, {0, 0, 0}};
  for (const row& r : rows) {
    record->dev_flag = r.dev;
    record->ebf_flag = r.ebf;
    start().run(&script::_is_beta_mode);
    EXPECT_EQ(code(), r.beta);
  }
  record->dev_flag = dev;
  record->ebf_flag = ebf;

  start().run(&script::_is_code_cruched);
  EXPECT_EQ(code(), 0u);
  s.run_flags |= script::RF_CRUNCHED;
  start().run(&script::_is_code_cruched);
  EXPECT_EQ(code(), 1u);

  start().integer(3).run(&script::_set_exception_process_mode);
  EXPECT_TRUE(s.run_flags & script::RF_UNGUARDED_CALLS);
  start().integer(0).run(&script::_set_exception_process_mode);
  EXPECT_FALSE(s.run_flags & script::RF_UNGUARDED_CALLS);

  EXPECT_EQ(start().run(&script::_heap_check), 0);
  EXPECT_EQ(code(), 0u);
}

TEST_F(InternalFunctions, ExportDefines) {
  settings_test_folder folder;
  std::string path = folder.path("defines.txt");
  EXPECT_EQ(start().astring(path).run(&script::_export_defines), 0);
  EXPECT_EQ(code(), 0u);
  EXPECT_EQ(start().astring(folder.path("no/such/defines.txt")).run(&script::_export_defines), 0);
  EXPECT_LT(int(code()), 0);
  EXPECT_EQ(last_error(), code());
}

TEST_F(InternalFunctions, CrashAppKinds) {
  box_counter quiet;
  EXPECT_EQ(start().integer(7).run(&script::_crash_app), 0);
  EXPECT_EQ(code(), 0x20000007u) << "the halt message returns";
  for (int kind : {8, -1, 100}) {
    EXPECT_EQ(start().integer(kind).run(&script::_crash_app), 0);
    EXPECT_EQ(code(), 0x87000001u) << kind;
  }
  for (int kind = 0; kind <= 6; ++kind)
    EXPECT_THROW(start().integer(kind).run(&script::_crash_app), std::exception) << kind;
}

TEST(InternalFunctionsRun, ProvokedFaultIsAScriptErrorWhileGuarded) {
  box_counter quiet;
  int result = 0;
  std::string line = first_error_of("int main() {\n  _CrashApp(1);\n  return 0;\n}\n", &result);
  EXPECT_LT(result, 0);
  EXPECT_NE(line.find("Executing API function resulted in an exception."), std::string::npos) << line;
}

TEST(InternalFunctionsRunDeathTest, ProvokedFaultEndsTheProcessInExceptionProcessMode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Nothing in the engine catches the fault; like a program without its own
  // handler, the run stands in a function that may not throw.
  auto unguarded_run = []() noexcept {
    box_counter quiet;
    int result = 0;
    first_error_of("int main() {\n  _SetExceptionProcessMode(1);\n  _CrashApp(2);\n  return 0;\n}\n", &result);
  };
  EXPECT_DEATH(unguarded_run(), "");
}

}  // namespace
