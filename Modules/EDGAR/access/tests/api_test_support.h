// What the API client's tests share: one stand-in server for a test
// program, settings that point the client at it, and a look at its log.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/json.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/sec_api.h"
#include "Modules/EDGAR/access/tests/edgar_stand_in.h"

class api_test : public ::testing::Test {
 public:
  // The test program's one stand-in, made on first use; other fixtures
  // share it so that one throw-away CA serves the whole process.
  static edgar_stand_in* shared_server() {
    if (!server) server = new edgar_stand_in();
    return server;
  }

 protected:
  static void SetUpTestSuite() {
    if (!server) server = new edgar_stand_in();
  }
  void SetUp() override {
    ASSERT_TRUE(server->ready()) << "the EDGAR Next stand-in did not start";
    server->trust();  // an earlier test may have trusted another
    cache_root = server->folder / ("cache-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(cache_root);
    qvxedgar_pref_s& settings = edgar_prefs::preferences();
    std::snprintf(settings.filer_token, sizeof settings.filer_token, "%s", server->token("filer").c_str());
    std::snprintf(settings.user_token, sizeof settings.user_token, "%s", server->token("user").c_str());
    std::snprintf(settings.agent_cik, sizeof settings.agent_cik, "%s", "0000123456");
    std::snprintf(settings.api_cache_path, sizeof settings.api_cache_path, "%s", cache_root.string().c_str());
    settings.api_cache_override = -1;
    settings.api_rate_limit_mode = API_RATE_NONE;
    server->set_scenario("{}");
  }
  // A client pointed at the stand-in.
  static void aim(sec_api* api) { api->set_end_point(server->end_point().c_str()); }
  static size_t request_count() { return server->requests().size(); }
  // One logged request as JSON.
  static std::string last_request() {
    auto lines = server->requests();
    return lines.empty() ? std::string() : lines.back();
  }
  static std::string member(const std::string& line, const char* path) {
    json document;
    if (document.load_string(line.c_str()) < 0) return "<not json>";
    char message[JSON_MESSAGE_SIZE];
    const int index = document.get_element_using_object_notation(path, message, sizeof message);
    if (index < 0 || document.get_object_type(index) == JSON_DATA_TYPE_NULL) return "<missing>";
    if (document.get_object_type(index) == JSON_DATA_TYPE_NUMBER) {
      long long value = 0;
      document.get_numeric_value(index, &value);
      return std::to_string(value);
    }
    char text[8192] = {};
    document.get_string_value(index, text, sizeof text);
    return text;
  }
  static std::string error_message(sec_api& api) {
    char text[256] = {};
    api.get_error_message(text, sizeof text);
    return text;
  }

  static edgar_stand_in* server;
  std::filesystem::path cache_root;
};

inline edgar_stand_in* api_test::server = nullptr;
