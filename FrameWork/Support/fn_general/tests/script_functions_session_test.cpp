// Session data of the scripts: names and their trimming, the stored forms
// of values, counters, the test-and-set, and threads raising one counter.
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/script/script_manager.h"

namespace {

// A script of its own for each thread.
struct thread_caller : functions_test {
  void TestBody() override {}
};

class session_test : public functions_test {
 public:
  void SetUp() override {
    script_manager_create();
    script_manager_session_reset();
  }
  // A call on the names given (one to three), then the values.
  session_test& names(std::initializer_list<const char*> list) {
    start();
    for (const char* name : list) astring(name);
    return *this;
  }
};

TEST_F(session_test, NamesAreTrimmedAtTheEndOnlyAndKeepTheirCase) {
  names({"g", "s", "key"}).integer(5);
  ASSERT_EQ(run(&script::set_session_value), 0);
  EXPECT_EQ(code(), 0u);
  struct row {
    std::initializer_list<const char*> names;
    const char* data;
    uint32_t error;
  } rows[] = {
      {{"g", "s", "key \t\r\n\f\b"}, "5", 0},
      {{"g", "s", " key"}, "", 0x81000000},
      {{"g", "s", "KEY"}, "", 0x81000000},
      {{"s", "key"}, "", 0x81000000},
      {{"key"}, "", 0x81000000},
  };
  for (const row& r : rows) {
    s.clear_last_error();
    names(r.names).run(&script::get_session_string);
    EXPECT_EQ(text(), r.data);
    EXPECT_EQ(last_error(), r.error);
  }
  EXPECT_STREQ(s.last_error_text, "Named value not found");
}

TEST_F(session_test, ParameterErrors) {
  EXPECT_EQ(start().run(&script::get_session_string), static_cast<int>(0x80000FF0u));
  EXPECT_EQ(names({"a", "b", "c", "d"}).run(&script::get_session_string), static_cast<int>(0x80000FF0u));
  EXPECT_EQ(names({std::string(128, 'n').c_str()}).run(&script::get_session_string), SP_ERROR_TOO_LONG);
  EXPECT_EQ(names({"n"}).real(1.5).run(&script::set_session_value), SP_ERROR_TYPE);
  EXPECT_STREQ(s.extended_error_text, "Parameter 2, must be compatible integer (long).");
  EXPECT_EQ(names({"n"}).integer(0).astring(std::string(1024, 'm')).astring("v").run(&script::test_and_set_session_value),
            SP_ERROR_TOO_LONG);
  EXPECT_STREQ(s.extended_error_text, "Parameter 3, maximum of 1024 characters.");
  names({" "}).integer(1).run(&script::set_session_value);
  EXPECT_EQ(code(), 0xC6000000u);
  EXPECT_STREQ(s.last_error_text, "'name' must has a value");
}

TEST_F(session_test, CountersReadTheirOldValue) {
  struct row {
    const char* stored;  // null: no entry
    int step_up;
    int64_t returned;
    const char* left;
    uint32_t error;
  } rows[] = {
      {nullptr, 1, 0, "1", 0},
      {"abc", 1, 0, "1", 0x84000000},
      {"2147483647", 1, 2147483647, "-2147483648", 0},
      {"-2147483648", 0, -2147483648LL, "2147483647", 0},
      {"0x10", 1, 16, "17", 0},
      {"99999999999", 1, 0, "1", 0x83000000},
  };
  for (const row& r : rows) {
    script_manager_session_reset();
    if (r.stored) names({"c"}).astring(r.stored).run(&script::set_session_value);
    s.clear_last_error();
    names({"c"}).run(r.step_up ? &script::increment_session_value : &script::decrement_session_value);
    EXPECT_EQ(number(), r.returned) << (r.stored ? r.stored : "(none)");
    EXPECT_EQ(last_error(), r.error) << (r.stored ? r.stored : "(none)");
    names({"c"}).run(&script::get_session_string);
    EXPECT_EQ(text(), r.left);
  }
}

TEST_F(session_test, TestAndSetAndTheForms) {
  names({"t"}).integer(0).astring("x").astring("y").run(&script::test_and_set_session_value);
  EXPECT_EQ(code(), 1u) << "a missing entry is set untested";
  names({"t"}).integer(0).astring("x").astring("z").run(&script::test_and_set_session_value);
  EXPECT_EQ(code(), 0u);
  EXPECT_EQ(last_error(), 0x82000000u);
  EXPECT_STREQ(s.last_error_text, "Existing != Match (no match condition)");
  names({"t"}).integer(1).astring("y").astring("z").run(&script::test_and_set_session_value);
  EXPECT_STREQ(s.last_error_text, "Existing == Match (no match condition)");
  names({"t"}).integer(1).astring("x").integer(-3).run(&script::test_and_set_session_value);
  EXPECT_EQ(code(), 1u);
  names({"t"}).run(&script::get_session_integer);
  EXPECT_EQ(number(), -3);

  names({"w"}).astring("0xFFFFFFFFFFFFFFFF").run(&script::set_session_value);
  names({"w"}).run(&script::get_session_word);
  EXPECT_EQ(static_cast<uint64_t>(number()), ~0ull);
  names({"w"}).run(&script::get_session_integer);
  EXPECT_EQ(last_error(), 0x84000000u);
  names({"big"}).astring("9223372036854775808").run(&script::set_session_value);
  names({"big"}).run(&script::get_session_integer);
  EXPECT_EQ(last_error(), 0x83000000u);
  EXPECT_STREQ(s.last_error_text, "Error in value or syntax");
}

TEST_F(session_test, DeletedSlotsListEmptyUntilReused) {
  names({"a"}).integer(1).run(&script::set_session_value);
  names({"b"}).integer(2).run(&script::set_session_value);
  names({"a"}).run(&script::delete_session_value);
  EXPECT_EQ(code(), 0u);
  names({"a"}).run(&script::delete_session_value);
  EXPECT_EQ(code(), 0x81000000u);
  start().run(&script::enumerate_session_data);
  const std::string table = cluster();
  EXPECT_NE(table.find("name:\"\","), std::string::npos) << table;
  EXPECT_NE(table.find("name:\"b\""), std::string::npos) << table;
  start().run(&script::get_session_pool_size);
  EXPECT_GT(number(), 0);
  start().run(&script::reset_session_data);
  start().run(&script::enumerate_session_data);
  EXPECT_EQ(cluster(), "");
}

TEST_F(session_test, ThreadsRaiseOneCounterExactly) {
  constexpr int THREADS = 8, TIMES = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t)
    threads.emplace_back([] {
      thread_caller each;
      for (int k = 0; k < TIMES; ++k) {
        each.start().astring("race").run(&script::increment_session_value);
      }
    });
  for (std::thread& thread : threads) thread.join();
  names({"race"}).run(&script::get_session_integer);
  EXPECT_EQ(number(), THREADS * TIMES);
}

}  // namespace
