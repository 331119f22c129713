// The settings registry: fan-outs over every slot, first-answer searches that
// stop at the first empty slot, and settings handed out and collected as
// parameter text.
#include "FrameWork/Support/core/app_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

// A library's settings: one number kept as "<name> Size" in parameter text;
// it answers the environment variable "<name>.size".
class sized_settings : public dll_settings {
 public:
  explicit sized_settings(const char* owner, int fail_with = 0) : fail_with(fail_with) {
    std::strcpy(name, owner);
  }
  int set_defaults() override {
    size = 10;
    return ERROR_FATAL;  // ignored by the reset
  }
  int set_parameters(const char* text) override {
    ++calls;
    if (fail_with) return fail_with;
    parameter reader;
    reader.set_parameter_string(text);
    return reader.get_parameter(key().c_str(), &size);
  }
  int get_parameters(xStringPool* pool) override {
    if (fail_with) return fail_with;
    char item[64] = "";
    parameter::append_parameter(key().c_str(), size, item, sizeof item);
    pool->append_string(item);
    return pool->append_string("\r\n") < 0 ? ERROR_MEMORY : 0;
  }
  int restore_project_settings() override { return fail_with; }
  int set_project_parameters(xStringPool*) override { return fail_with ? fail_with : 0; }
  int get_environment_variable(const char* variable, char* out, int out_size) override {
    if (std::string(variable) != std::string(name) + ".size") return ERROR_EOD;
    return std::snprintf(out, static_cast<size_t>(out_size), "%d", size);
  }
  int get_environment_variable(const char* variable, const char* group, char* out, int out_size) override {
    if (std::string(group) != "grp") return ERROR_EOD;
    return get_environment_variable(variable, out, out_size);
  }
  int set_environment_variable(const char* variable, const char* value) override {
    if (std::string(variable) != std::string(name) + ".size") return ERROR_EOD;
    size = std::atoi(value);
    return 0;
  }

  std::string key() const { return std::string(name) + " Size"; }
  int fail_with;
  int size = 0;
  int calls = 0;
};

class AppSettings : public ::testing::Test {
 protected:
  void SetUp() override { app_settings::detail::clear_settings_table(); }
  void TearDown() override { app_settings::detail::clear_settings_table(); }
};

TEST_F(AppSettings, RegistersIntoFreeSlotsUntilFull) {
  dll_settings base;
  EXPECT_STREQ(base.name, "");
  for (int i = 0; i < app_settings::SETTINGS_TABLE_SIZE; ++i) ASSERT_EQ(app_settings::register_dll(&base), 0);
  EXPECT_EQ(app_settings::register_dll(&base), ERROR_OVERFLOW);
  EXPECT_EQ(app_settings::get_dll_settings_class(127), &base);
  EXPECT_EQ(app_settings::get_dll_settings_class(128), nullptr);
  EXPECT_EQ(app_settings::get_dll_settings_class(-1), nullptr);
  EXPECT_EQ(app_settings::register_dll(nullptr), ERROR_PARAMETER);
}

TEST_F(AppSettings, DistributesAndCollectsParameterText) {
  sized_settings frame("Frame"), view("View");
  app_settings::register_dll(&frame);
  app_settings::register_dll(&view);
  EXPECT_EQ(app_settings::settings_to_default(), 0);
  EXPECT_EQ(frame.size, 10);

  xStringPool saved;
  ASSERT_EQ(saved.append_string("Frame Size: 3\r\nView Size: 44\r\n"), 0);
  EXPECT_EQ(app_settings::distribute_dll_settings(&saved), 0);
  EXPECT_EQ(frame.size, 3);
  EXPECT_EQ(view.size, 44);

  xStringPool collected;
  EXPECT_EQ(app_settings::collect_dll_settings(&collected), 0);
  EXPECT_STREQ(collected.get_string_pointer(0), "Frame Size: 3\r\nView Size: 44\r\n");

  xStringPool empty;
  EXPECT_EQ(app_settings::distribute_dll_settings(&empty), ERROR_EOD);
  EXPECT_EQ(app_settings::distribute_dll_settings(static_cast<xStringPool*>(nullptr)), ERROR_EOD);
}

TEST_F(AppSettings, OnlySevereErrorsStopADistribution) {
  sized_settings first("A"), syntax("B", ERROR_SYNTAX), third("C");
  app_settings::register_dll(&first);
  app_settings::register_dll(&syntax);
  app_settings::register_dll(&third);
  EXPECT_EQ(app_settings::distribute_dll_settings("A Size: 1; C Size: 2"), 0);
  EXPECT_EQ(third.size, 2);

  syntax.fail_with = ERROR_FATAL;
  EXPECT_EQ(app_settings::distribute_dll_settings("C Size: 5"), ERROR_FATAL);
  EXPECT_EQ(third.size, 2);
  EXPECT_EQ(app_settings::distribute_project_settings(nullptr), ERROR_FATAL);

  // Collecting and restoring stop at the first negative result; lines
  // gathered so far stay in the pool.
  syntax.fail_with = ERROR_SYNTAX;
  xStringPool collected;
  EXPECT_EQ(app_settings::collect_dll_settings(&collected), ERROR_SYNTAX);
  EXPECT_STREQ(collected.get_string_pointer(0), "A Size: 1\r\n");
  EXPECT_EQ(app_settings::restore_project_settings(), ERROR_SYNTAX);
  EXPECT_EQ(app_settings::distribute_project_settings(nullptr), 1);
}

TEST_F(AppSettings, ProjectSettingsWithBaseObjectsAnswerNothing) {
  dll_settings a, b;
  app_settings::register_dll(&a);
  app_settings::register_dll(&b);
  EXPECT_EQ(app_settings::distribute_project_settings(nullptr), 0);
  EXPECT_EQ(app_settings::restore_project_settings(), 0);
  EXPECT_EQ(app_settings::collect_dll_settings(nullptr), 0);
}

TEST_F(AppSettings, EnvironmentSearchesStopAtTheFirstGap) {
  sized_settings zero("Zero"), two("Two");
  app_settings::detail::put_settings(0, &zero);
  app_settings::detail::put_settings(2, &two);
  two.size = 7;
  char out[16] = "junk";
  EXPECT_EQ(app_settings::get_environment_variable("Two.size", out, sizeof out), ERROR_EOD);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(app_settings::set_environment_variable("Two.size", "9"), ERROR_EOD);
  EXPECT_EQ(two.size, 7);
  // The fan-outs do reach slot 2.
  EXPECT_EQ(app_settings::distribute_dll_settings("Two Size: 8"), 0);
  EXPECT_EQ(two.calls, 1);

  EXPECT_EQ(app_settings::set_environment_variable("Zero.size", "12"), 0);
  EXPECT_EQ(app_settings::get_environment_variable("Zero.size", out, 0), 2);
  EXPECT_STREQ(out, "12");
  EXPECT_EQ(app_settings::get_environment_variable("Zero.size", "grp", out, sizeof out), 2);
  EXPECT_EQ(app_settings::get_environment_variable("Zero.size", "other", out, sizeof out), ERROR_EOD);
  EXPECT_EQ(app_settings::set_environment_variable("Zero.size", nullptr, "4"), 0);
  EXPECT_EQ(zero.size, 4);
  EXPECT_EQ(app_settings::set_environment_variable("Zero.size", "grp", "4"), ERROR_EOD);  // base 3-argument form
}

}  // namespace
