// The JSON functions of the scripts: loading, addressing by number and by
// path, the conversions of each getter and the whole-value lists.
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"  // first: its log class before <cmath>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr const char* SAMPLE = R"({"a": [1, 2.5, "x"], "s": "-12", "f": "1.5", "e": "1e3", "n": null,
 "t": true, "o": {"k": 1}, "nums": [1, 2], "mixed": [1, "y"], "empty": [], "objs": [{}, {}],
 "bools": [true, false], "q": "a\"b"})";

class json_test : public functions_test {
 public:
  void* object = nullptr;

  void SetUp() override {
    start().astring(SAMPLE);
    ASSERT_EQ(run(&script::json_load), 0);
    object = handle_result();
    ASSERT_NE(object, nullptr) << s.last_error_text;
  }
  // A getter on a path.
  json_test& at(const std::string& path) {
    start().handle(object).astring(path);
    return *this;
  }
  json_test& at(int element) {
    start().handle(object).integer(element);
    return *this;
  }
  double floating() const { return call->result.float_result; }
};

TEST_F(json_test, LoadsTextButTakesOtherWordsAsFileNames) {
  EXPECT_EQ(s.get_object_type(object), SL_HANDLE_JSON);
  start().astring("true");
  ASSERT_EQ(run(&script::json_load), 0);
  EXPECT_EQ(handle_result(), nullptr);
  EXPECT_STREQ(s.last_error_text, "Error in JSON Syntax");
  start().astring("{\"a\": ");
  ASSERT_EQ(run(&script::json_load), 0);
  EXPECT_EQ(handle_result(), nullptr);
  EXPECT_STREQ(s.last_error_text, "Error in JSON Syntax");

  std::string path = ::testing::TempDir() + "json_load_file.json";
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fputs("[10, 20]", file);
  std::fclose(file);
  start().astring(path).integer(1);
  ASSERT_EQ(run(&script::json_load), 0);
  void* loaded = handle_result();
  ASSERT_NE(loaded, nullptr);
  start().handle(loaded).astring("obj[1]");
  ASSERT_EQ(run(&script::json_get_integer), 0);
  EXPECT_EQ(number(), 20);
  std::remove(path.c_str());
}

TEST_F(json_test, TokenHeaderIsTheTextBeforeTheFirstPeriod) {
  // {"alg":"HS256"} in Base64 without its padding.
  start().astring("eyJhbGciOiJIUzI1NiJ9.e30.sig");
  ASSERT_EQ(run(&script::json_load_token), 0);
  void* token = handle_result();
  ASSERT_NE(token, nullptr);
  start().handle(token).astring("obj.alg");
  ASSERT_EQ(run(&script::json_get_string), 0);
  EXPECT_EQ(text(), "HS256");
  for (const char* bad : {"no-period", ".e30"}) {
    start().astring(bad);
    ASSERT_EQ(run(&script::json_load_token), 0);
    EXPECT_EQ(handle_result(), nullptr) << bad;
  }
}

TEST_F(json_test, ArrayCountReportsTheTypeOrRefusesOthers) {
  ASSERT_EQ(at("obj.a").run(&script::json_get_array_count), 0);
  EXPECT_EQ(number(), 3);
  EXPECT_EQ(last_error(), 4u);
  ASSERT_EQ(at("obj.o").run(&script::json_get_array_count), 0);
  EXPECT_EQ(number(), -1);
  EXPECT_EQ(last_error(), 0x8A000000u);
  EXPECT_STREQ(s.last_error_text, "Type must be array.");
  ASSERT_EQ(at("obj.b").run(&script::json_get_array_count), 0);
  EXPECT_EQ(number(), -1);
  EXPECT_EQ(last_error(), 0x81000000u);
  EXPECT_STREQ(s.last_error_text, "Key name \"b\" undefined.");
}

TEST_F(json_test, IntegerConversions) {
  struct row {
    const char* path;
    int64_t value;
    uint32_t error;
  } rows[] = {
      {"obj.a[0]", 1, 2},
      {"obj.a[1]", 0, 0x8A000002},
      {"obj.s", -12, 1},
      {"obj.f", 0, 0x84000001},
      {"obj.n", 0, 0},
      {"obj.t", 1, 5},
      {"obj.o", 0, 0x8A000003},
      {"obj.a", 0, 0x8A000004},
      {"obj.a[7]", -1, 0x87000000},
      {"obj.zz", -1, 0x81000000},
  };
  for (const row& r : rows) {
    ASSERT_EQ(at(r.path).run(&script::json_get_integer), 0) << r.path;
    EXPECT_EQ(number(), r.value) << r.path;
    EXPECT_EQ(last_error(), r.error) << r.path;
  }
  EXPECT_STREQ(s.last_error_text, "Key name \"zz\" undefined.");
  at("obj.a[1]").run(&script::json_get_integer);
  EXPECT_STREQ(s.last_error_text, "Cannot translte float to integer");
}

TEST_F(json_test, FloatAndStringConversions) {
  struct row {
    const char* path;
    double value;  // NaN: a failure
    const char* text;
    uint32_t error;  // of the float
  } rows[] = {
      {"obj.a[1]", 2.5, "2.500000", 2},     {"obj.a[0]", 1.0, "1", 2},
      {"obj.f", 1.5, "1.5", 1},             {"obj.e", NAN, "1e3", 0x84000001},
      {"obj.t", 1.0, "true", 5},            {"obj.n", 0.0, "", 0},
      {"obj.o", NAN, "", 0x8A000003},       {"obj.q", NAN, "a\"b", 0x84000001},
  };
  for (const row& r : rows) {
    ASSERT_EQ(at(r.path).run(&script::json_get_float), 0) << r.path;
    if (std::isnan(r.value))
      EXPECT_TRUE(std::isnan(floating())) << r.path;
    else
      EXPECT_EQ(floating(), r.value) << r.path;
    EXPECT_EQ(last_error(), r.error) << r.path;
    ASSERT_EQ(at(r.path).run(&script::json_get_string), 0) << r.path;
    EXPECT_EQ(text(), r.text) << r.path;
  }
  at("obj.o").run(&script::json_get_string);
  EXPECT_STREQ(s.last_error_text, "Cannot translate data type to string");
  at("obj.n").run(&script::json_get_string);
  EXPECT_STREQ(s.last_error_text, "NULL");
}

TEST_F(json_test, PathsAreFormattedWithTheValuesAfterThem) {
  start().handle(object).astring("obj.a[%d]").integer(2);
  ASSERT_EQ(run(&script::json_get_string), 0);
  EXPECT_EQ(text(), "x");
  start().handle(object).astring("obj.%s").astring("s");
  ASSERT_EQ(run(&script::json_get_integer), 0);
  EXPECT_EQ(number(), -12);
  // A path that outgrows its buffer is marked and fails to resolve.
  start().handle(object).astring("obj.%s").astring(std::string(5000, 'k'));
  ASSERT_EQ(run(&script::json_get_integer), 0);
  EXPECT_EQ(number(), -1);
}

TEST_F(json_test, ElementNumbersAndTheirBounds) {
  ASSERT_EQ(at(0).run(&script::json_get_type), 0);
  EXPECT_EQ(number(), 3);
  start().handle(object).integer(0).integer(0);
  ASSERT_EQ(run(&script::json_get_object_key_name), 0);
  EXPECT_EQ(text(), "a");
  EXPECT_EQ(last_error(), 3u);
  ASSERT_EQ(at(100000).run(&script::json_get_integer), 0);
  EXPECT_EQ(number(), -1);
  EXPECT_EQ(last_error(), 0x87000000u);
  EXPECT_STREQ(s.last_error_text, "Object index is out of range.");
  ASSERT_EQ(at("obj.a").run(&script::json_get_object_index), 0);
  int array = static_cast<int>(number());
  EXPECT_EQ(last_error(), 4u);
  ASSERT_EQ(at(array).run(&script::json_get_object_count), 0);
  EXPECT_EQ(number(), 3);
}

TEST_F(json_test, MemberNumbersAreCheckedAgainstTheElement) {
  at("obj.a").run(&script::json_get_object_index);
  const int array = static_cast<int>(number());
  at("obj.s").run(&script::json_get_object_index);
  const int scalar = static_cast<int>(number());
  struct row {
    int element, member;
    const char* key;  // of JSONGetObjectKeyName
    uint32_t key_error;
    int64_t type;  // of JSONGetType with the member
  } rows[] = {
      {0, 1, "s", 3, 1},
      {0, 12, "q", 3, 1},
      {0, 13, "", 0x87000000, -1},
      {0, -1, "", 0x87000000, -1},
      {array, 1, "", 0x8A000000, 2},  // an array has items, not keys
      {array, 3, "", 0x8A000000, -1},
      {scalar, 0, "", 0x8A000000, -1},
  };
  for (const row& r : rows) {
    start().handle(object).integer(r.element).integer(r.member);
    ASSERT_EQ(run(&script::json_get_object_key_name), 0);
    EXPECT_EQ(text(), r.key) << r.element << "/" << r.member;
    EXPECT_EQ(last_error(), r.key_error) << r.element << "/" << r.member;
    start().handle(object).integer(r.element).integer(r.member);
    ASSERT_EQ(run(&script::json_get_type), 0);
    EXPECT_EQ(number(), r.type) << r.element << "/" << r.member;
  }
}

TEST_F(json_test, WholeValuesAsTextsOrTypedLists) {
  struct row {
    const char* path;
    int typed;
    const char* cluster;  // null: a plain result, checked by text
    const char* text;
  } rows[] = {
      {"obj.nums", 0, "0:\"1\",\r1:\"2\"", nullptr},
      {"obj.nums", 1, "0:1,\r1:2", nullptr},
      {"obj.a", 0, "0:null", nullptr},
      {"obj.o", 0, "0:\"k\"", nullptr},
      {"obj.bools", 0, "0:\"true\",\r1:\"false\"", nullptr},
      {"obj.objs", 0, nullptr, "2"},
      {"obj.t", 0, nullptr, "true"},
      {"obj.a[1]", 0, nullptr, "2.500000"},
      {"obj.zz", 0, "0:null", nullptr},
  };
  for (const row& r : rows) {
    at(r.path).integer(r.typed);
    ASSERT_EQ(run(&script::json_get_value), 0) << r.path;
    if (r.cluster)
      EXPECT_EQ(cluster(), r.cluster) << r.path;
    else
      EXPECT_EQ(text(), r.text) << r.path;
  }
  at("obj.mixed").run(&script::json_get_value);
  EXPECT_EQ(last_error(), 0x86000000u);
  EXPECT_STREQ(s.last_error_text, "Mixed Content: 2");
  at("obj.a[1]").integer(1).run(&script::json_get_value);
  EXPECT_EQ(floating(), 2.5);
  at("obj.empty").integer(1).run(&script::json_get_value);
  EXPECT_EQ(cluster(), "");
}

TEST_F(json_test, ParameterErrors) {
  struct row {
    int (script::*handler)(sp_call_s*);
    int kind;  // 0 none, 1 handle, 2 float, 3 unsigned integer, 4 handle and 2^40
    int code;
    const char* detail;
  } rows[] = {
      {&script::json_get_integer, 0, SP_ERROR_MISSING, "Parameter 2, must be an object name or index."},
      {&script::json_get_integer, 2, SP_ERROR_TYPE, "Parameter 2, must be an object name or index."},
      {&script::json_get_value, 2, SP_ERROR_TYPE, "Parameter 2, must be compatible 8-bit (ANSI) string."},
      {&script::json_get_integer, 3, SP_ERROR_TYPE, "Parameter 2, must be compatible integer (int)."},
      {&script::json_get_integer, 4, SP_ERROR_RANGE, "Parameter 2, overflow on int value."},
      {&script::json_get_object_index, 4, SP_ERROR_TYPE, "Parameter 2, must be compatible 8-bit (ANSI) string."},
  };
  for (const row& r : rows) {
    start().handle(object);
    if (r.kind == 2) real(1.0);
    if (r.kind == 3) next(VP_BASE_DATE).integer_value = 1;
    if (r.kind == 4) integer(int64_t(1) << 40);
    EXPECT_EQ(run(r.handler), r.code) << r.detail;
    EXPECT_STREQ(s.extended_error_text, r.detail);
  }
  start().handle(object).astring("obj").integer(1);
  EXPECT_EQ(run(&script::json_get_array_count), SP_ERROR_EXTRA) << "a value with no place";
}

TEST_F(json_test, AReleasedOrForeignHandleIsNoObject) {
  int foreign = 0;
  start().handle(&foreign).astring("obj");
  ASSERT_EQ(run(&script::json_get_type), 0);
  EXPECT_EQ(code(), 0x85000006u);
  start().handle(&foreign).astring("obj");
  ASSERT_EQ(run(&script::json_get_integer), 0);
  EXPECT_EQ(number(), 0);
  EXPECT_EQ(last_error(), 0x85000006u);
  ASSERT_EQ(s.release_object(object), 0);
  at("obj").run(&script::json_get_string);
  EXPECT_EQ(last_error(), 0x85000006u);
}

}  // namespace
