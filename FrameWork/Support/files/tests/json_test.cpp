// Tests of the JSON reader: element order and types, values, escapes,
// malformed input, depth, paths and their messages, files and token headers.
#include "FrameWork/Support/files/json.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// One line per element: "type" plus its value, for comparing whole tables.
std::string describe(json& j) {
  std::string out;
  for (int n = 0; n < j.get_element_count(); ++n) {
    char buffer[256];
    double d = 0;
    long long i = 0;
    switch (j.get_object_type(n)) {
      case JSON_DATA_TYPE_NULL: out += "null"; break;
      case JSON_DATA_TYPE_STRING:
        j.get_string_value(n, buffer, sizeof buffer);
        out += "s:" + std::string(buffer);
        break;
      case JSON_DATA_TYPE_NUMBER:
        if (j.get_numeric_value(n, &i) == 0) {
          out += "i:" + std::to_string(i);
        } else {
          j.get_numeric_value(n, &d);
          snprintf(buffer, sizeof buffer, "d:%g", d);
          out += buffer;
        }
        break;
      case JSON_DATA_TYPE_OBJECT: out += "o" + std::to_string(j.get_item_count(n)); break;
      case JSON_DATA_TYPE_ARRAY: out += "a" + std::to_string(j.get_item_count(n)); break;
      case JSON_DATA_TYPE_BOOL: {
        // Bools carry no numeric value; tell true from false by the path.
        out += "b";
        break;
      }
      default: out += "?";
    }
    out += " ";
  }
  return out;
}

const char* const sample = R"({"a": [1, 2.5, "x"], "b": true})";

TEST(Json, ElementOrderAndTypes) {
  json j;
  ASSERT_EQ(j.load_string(sample), 0);
  EXPECT_EQ(describe(j), "o2 s:a a3 i:1 d:2.5 s:x s:b b ");
  EXPECT_EQ(j.get_object_type(7), JSON_DATA_TYPE_BOOL);
  EXPECT_EQ(j.get_object_type(8), ERROR_RANGE);
  EXPECT_EQ(j.get_object_type(-1), ERROR_RANGE);
  EXPECT_EQ(j.is_item_index_in_range(2, 2), 1);
  EXPECT_EQ(j.is_item_index_in_range(2, 3), 0);
  EXPECT_EQ(j.is_item_index_in_range(3, 0), 0);
}

TEST(Json, Loads) {
  struct load_case {
    const char* text;
    int result;
    std::string elements;
  } cases[] = {
      {"", ERROR_SYNTAX, ""},
      {"   ", ERROR_SYNTAX, ""},
      {"42", 0, "i:42 "},
      {"-1e5", 0, "i:-1 "},
      {"+7", 0, "i:7 "},
      {"1e5", 0, ""},
      {"[1e5, 2]", 0, "a0 "},
      {"[1,,2,]", 0, "a2 i:1 i:2 "},
      {"[1 2]", 0, "a1 i:1 i:2 "},
      {"[null, true, false]", 0, "a3 null b b "},
      {"{\"k\" 1}", 0, "o0 s:k "},
      {"{\"k\":}", 0, "o0 s:k "},
      {"{,\"a\":1,,\"b\":2}", 0, "o2 s:a i:1 s:b i:2 "},
      // A colon after other characters belongs to their token.
      {"{1:2}", 0, "o0 "},
      {"{1 :2}", 0, "o1 i:1 i:2 "},
      {"[1, 2", ERROR_SYNTAX, "a0 i:1 i:2 "},
      {"{\"a\": {\"b\": [", ERROR_SYNTAX, "o0 s:a o0 s:b a0 "},
      {"\"open", 0, "s:open "},
      {"[\"open", ERROR_SYNTAX, "a0 s:open "},
      {"[] trailing garbage", 0, "a0 "},
      {"[1.5.2, .5, 9223372036854775808]", 0, "a3 d:1.5 d:0.5 i:9223372036854775807 "},
      {"]", 0, ""},
      {"[abc, 1]", 0, "a0 "},
  };
  for (const auto& c : cases) {
    json j;
    EXPECT_EQ(j.load_string(c.text), c.result) << c.text;
    EXPECT_EQ(describe(j), c.elements) << c.text;
  }
}

TEST(Json, StringEscapes) {
  struct escape_case {
    const char* text;
    std::string value;
  } cases[] = {
      {R"("caf\u00e9")", "caf\xC3\xA9"},
      {R"("a\qb")", "a\\qb"},
      {R"("\"\/\\\b\f\n\r\t")", "\"/\\\b\f\n\r\t"},
      {R"("\u20AC\u0041")", "\xE2\x82\xAC" "A"},
      {R"("\ud83d")", "\xED\xA0\xBD"},
      {R"("\u12x4")", "\\u12x4"},
      {R"("\u12")", "\\u12"},
      {R"("end\)", "end\\"},
      {R"("a\"")", "a\""},
  };
  for (const auto& c : cases) {
    json j;
    ASSERT_EQ(j.load_string(c.text), 0) << c.text;
    char buffer[64];
    EXPECT_EQ(j.get_string_value(0, buffer, sizeof buffer), int(c.value.size())) << c.text;
    EXPECT_EQ(std::string(buffer), c.value) << c.text;
  }
}

TEST(Json, Values) {
  json j;
  ASSERT_EQ(j.load_string(R"(["abcd", 4294967296, 4294967295, -4294967296, 2.5, 7])"), 0);
  char buffer[4];
  EXPECT_EQ(j.get_string_value(1, buffer, 4), ERROR_OVERFLOW | 4);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(j.get_string_value(2, buffer, 4), ERROR_CONTEXT);
  EXPECT_EQ(j.get_string_value(99, buffer, 4), ERROR_RANGE);
  int i = 5;
  EXPECT_EQ(j.get_numeric_value(2, &i), ERROR_OVERFLOW);
  EXPECT_EQ(j.get_numeric_value(3, &i), 0);
  EXPECT_EQ(uint32_t(i), 0xFFFFFFFFu);
  EXPECT_EQ(j.get_numeric_value(4, &i), 0);
  EXPECT_EQ(j.get_numeric_value(5, &i), ERROR_CONTEXT);
  EXPECT_EQ(i, 0);
  long long ll = 0;
  EXPECT_EQ(j.get_numeric_value(2, &ll), 0);
  EXPECT_EQ(ll, 4294967296LL);
  EXPECT_EQ(j.get_numeric_value(1, &ll), ERROR_CONTEXT);
  float f = 0;
  EXPECT_EQ(j.get_numeric_value(5, &f), 0);
  EXPECT_EQ(f, 2.5f);
  double d = 0;
  EXPECT_EQ(j.get_numeric_value(6, &d), 0);
  EXPECT_EQ(d, 7.0);
  EXPECT_EQ(j.get_numeric_value(0, &d), ERROR_CONTEXT);
}

TEST(Json, KeysInObjects) {
  json j;
  ASSERT_EQ(j.load_string(R"({"a": 1, "A": "x", "a": 2, "ab": null})"), 0);
  int value = 0;
  EXPECT_EQ(j.find_key_in_object(0, "a", &value), 0);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(j.find_key_in_object(0, "A", &value), 0);
  EXPECT_EQ(value, 4);
  EXPECT_EQ(j.find_key_in_object(0, "a", &value, JSON_DATA_TYPE_STRING), ERROR_EOD);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(j.find_key_in_object(0, "ab", &value, JSON_DATA_TYPE_NULL), 0);
  EXPECT_EQ(j.find_key_in_object(0, "b", &value), ERROR_EOD);
  EXPECT_EQ(j.find_key_in_object(1, "a", &value), ERROR_EOD);
}

TEST(Json, Paths) {
  json j;
  ASSERT_EQ(j.load_string(sample), 0);
  struct path_case {
    const char* path;
    int result;
    const char* message;
  } cases[] = {
      {"obj.a[1]", 4, ""},
      {"obj.b", 7, ""},
      {"obj[\"b\"]", 7, ""},
      {"obj[0]", 2, ""},
      {"obj[1]", 7, ""},
      {"obj", 0, ""},
      {"obj . a [ 2 ]", 5, ""},
      {"obj.c", ERROR_EOD, "Key name \"c\" undefined."},
      {"obj[\"c\"]", ERROR_EOD, "Key name \"c\" undefined."},
      {"obj.a.x", ERROR_CONTEXT, "\"obj.a.x\" is not an object."},
      {"obj.b[0]", ERROR_CONTEXT, "\"obj.b[0]\" is not an array or object."},
      {"obj.a[3]", ERROR_RANGE, "Array index out of bounds (3)."},
      {"obj.a[x]", ERROR_SYNTAX, "Invalid array index \"x\"."},
      {"obj.a[]", ERROR_SYNTAX, "Invalid array index \"\"."},
      {"obj.a[1f]", ERROR_SYNTAX, "Could not convert \"1f\" to number."},
      {"obj.a[2147483648]", ERROR_SYNTAX, "Could not convert \"2147483648\" to number."},
      {"obj.a[1", ERROR_SYNTAX, "Expected ']' got ."},
      {"obj.a[1;", ERROR_SYNTAX, "Expected ']' got ;."},
      {"root.a", ERROR_SYNTAX,
       "JS notation reference \"obj\". Examples: \"obj.key\", \"obj[0]\", \"obj.a[1]\""},
      {"", ERROR_SYNTAX, "JS notation reference \"obj\". Examples: \"obj.key\", \"obj[0]\", \"obj.a[1]\""},
      {"obj a", ERROR_SYNTAX, "\"a\" Unexpected identifier."},
      {"obj[0]1]", 4, ""},
  };
  for (const auto& c : cases) {
    char message[JSON_MESSAGE_SIZE] = "stale";
    EXPECT_EQ(j.get_element_using_object_notation(c.path, message), c.result) << c.path;
    EXPECT_STREQ(message, c.message) << c.path;
  }
  // A long path shows only the 32 characters before the failing point.
  const std::string key(70, 'k');
  json deep;
  ASSERT_EQ(deep.load_string(("{\"" + key + "\": 1}").c_str()), 0);
  char message[JSON_MESSAGE_SIZE];
  EXPECT_EQ(deep.get_element(("obj." + key + ".z").c_str(), message), ERROR_CONTEXT);
  EXPECT_EQ(std::string(message), "\"..." + key.substr(0, 31) + ".\" is not an object.");
  // No caller buffer, and an empty table.
  json empty;
  EXPECT_EQ(empty.get_element("obj", nullptr), ERROR_CONTEXT);
  char small[8];
  EXPECT_EQ(empty.get_element("obj", small, sizeof small), ERROR_CONTEXT);
  EXPECT_STREQ(small, "Object ");
}

TEST(Json, DepthIsLimited) {
  const std::string deep_ok = std::string(JSON_MAX_DEPTH, '[') + std::string(JSON_MAX_DEPTH, ']');
  json ok;
  EXPECT_EQ(ok.load_string(deep_ok.c_str()), 0);
  EXPECT_EQ(ok.get_element_count(), JSON_MAX_DEPTH);
  const std::string too_deep(200000, '[');
  json hostile;
  EXPECT_EQ(hostile.load_string(too_deep.c_str()), ERROR_SYNTAX);
  const std::string objects = std::string(JSON_MAX_DEPTH + 1, '{');
  EXPECT_EQ(hostile.load_string(objects.c_str()), ERROR_SYNTAX);
}

TEST(Json, LoadsAppend) {
  json j;
  class progress watcher;
  ASSERT_EQ(j.load_string("[1]", &watcher), 0);
  EXPECT_EQ(watcher.submessage(), "Parsing JSON...");
  ASSERT_EQ(j.load_string("{\"k\": \"v\"}"), 0);
  EXPECT_EQ(describe(j), "a1 i:1 o1 s:k s:v ");
  EXPECT_EQ(j.get_element("obj[0]", nullptr), 1);
}

TEST(Json, LargeDocumentGrowsItsTables) {
  std::string text = "[";
  for (int n = 0; n < 20000; ++n) text += "{\"id\": " + std::to_string(n) + ", \"name\": \"item\"},";
  text += "\"last\"]";
  json j;
  ASSERT_EQ(j.load_string(text.c_str()), 0);
  EXPECT_EQ(j.get_item_count(0), 20001);
  long long id = 0;
  EXPECT_EQ(j.get_numeric_value(j.get_element("obj[19999].id", nullptr), &id), 0);
  EXPECT_EQ(id, 19999);
  char buffer[8];
  EXPECT_EQ(j.get_string_value(j.get_element("obj[20000]", nullptr), buffer, sizeof buffer), 4);
}

TEST(Json, Files) {
  const std::string path = (std::filesystem::temp_directory_path() / "json_reader_test.json").string();
  std::string text = "{\"pad\": \"" + std::string(40000, 'p') + "\", \"tail\": [true]}";
  std::ofstream(path, std::ios::binary) << text;
  json j;
  ASSERT_EQ(j.load_file(path.c_str()), 0);
  EXPECT_EQ(j.get_element("obj.tail[0]", nullptr), 5);
  EXPECT_EQ(j.get_object_type(5), JSON_DATA_TYPE_BOOL);
  std::filesystem::remove(path);
  json missing;
  EXPECT_LT(missing.load_file(path.c_str()), 0);
}

TEST(Json, TokenHeaders) {
  struct jwt_case {
    const char* token;
    int result;
    std::string elements;
  } cases[] = {
      // {"alg":"HS256"} without its padding.
      {"eyJhbGciOiJIUzI1NiJ9.payload.sig", 0, "o1 s:alg s:HS256 "},
      // {"a":1} needs two padding characters.
      {"eyJhIjoxfQ.x", 0, "o1 s:a i:1 "},
      {"eyJhbGciOiJIUzI1NiJ9", ERROR_SYNTAX, ""},
      {".payload", ERROR_SYNTAX, ""},
  };
  for (const auto& c : cases) {
    json j;
    EXPECT_EQ(j.load_jwt_header(c.token), c.result) << c.token;
    EXPECT_EQ(describe(j), c.elements) << c.token;
  }
}

TEST(Json, CharacterClasses) {
  EXPECT_EQ(json::is_white_space('\v'), 0);
  EXPECT_EQ(json::is_white_space('\b'), 1);
  EXPECT_EQ(json::is_delimiter(':'), 1);
  EXPECT_EQ(json::is_trailing_delimiter(':'), 0);
  EXPECT_EQ(json::word_to_json_token("false"), 2);
  EXPECT_EQ(json::word_to_json_token("False"), ERROR_EOD);
}

}  // namespace
