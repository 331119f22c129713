// Enumerations of scripts through a filled call record: the name table's
// functions, the registered extensions and the background-script manager.
#include <memory>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script_manager.h"
#include "FrameWork/Support/script/script_names.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"

namespace {

// Runs the handlers that list functions, extensions and scripts, and searches the cluster text
// they return for the expected rows. The function and extension tests fill a name table of their
// own and attach it to the script before the call. The script tests use the shared script manager
// instead, which is destroyed before and after each test so that none inherits another's scripts.
// The entry with an empty name ends the array.
const gtm_s_entry_s extension_names[] = {{"_HiddenCall", 0x5A000001u}, {"EchoThing", 0x5A000002u}, {"", 0}};

class script_enumerate_test : public functions_test {
 protected:
  script_name_table table;
  void with_extension() {
    sl_dll_extension_s extension{};
    extension.group_code = 0x5A000000u;
    extension.names = extension_names;
    std::snprintf(extension.display_name, sizeof extension.display_name, "Echo Library");
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(table.register_extension(&extension), 0);
  }
  // The cluster row that holds the given function name, or "".
  std::string row_of(const std::string& clusters, const std::string& name) {
    // The closing quote is part of the search, so a name does not match a longer one that begins
    // with it.
    size_t at = clusters.find("Function:\"" + name + "\"");
    if (at == std::string::npos) return "";
    // Cutting at the brace keeps a check on one function from being met by text in a later row.
    size_t end = clusters.find('}', at);
    return clusters.substr(at, end == std::string::npos ? std::string::npos : end - at);
  }
};

TEST_F(script_enumerate_test, ApiFunctionsListBuiltInsAndExtensionsButNoKeywordsOrHiddenBuiltIns) {
  with_extension();
  s.use_name_table(&table);
  start();
  ASSERT_EQ(run(&script::enumerate_api_functions), 0);
  std::string rows = cluster();
  std::string print = row_of(rows, "ConsolePrint");
  EXPECT_NE(print.find("0x00100057"), std::string::npos) << print;
  EXPECT_NE(print.find("[Base]"), std::string::npos) << print;
  EXPECT_EQ(row_of(rows, "_HeapCheck"), "");
  EXPECT_EQ(row_of(rows, "while"), "");
  // An extension's "_" names are listed, with the extension's name.
  std::string hidden = row_of(rows, "_HiddenCall");
  EXPECT_NE(hidden.find("0x5A000001"), std::string::npos) << hidden;
  EXPECT_NE(hidden.find("Echo Library"), std::string::npos) << hidden;
  // Sorted by name, byte by byte.
  EXPECT_LT(rows.find("Function:\"ConsoleClose\""), rows.find("Function:\"ConsolePrint\""));
  // In byte order "E" (0x45) comes before "_" (0x5F), so underscore names follow those that start
  // with a capital.
  EXPECT_LT(rows.find("Function:\"EchoThing\""), rows.find("Function:\"_HiddenCall\""));
}

TEST_F(script_enumerate_test, ExtensionsEmptyThenOneRowEach) {
  s.use_name_table(&table);
  start();
  ASSERT_EQ(run(&script::enumerate_extensions), 0);
  EXPECT_EQ(cluster(), "");
  // The table is already attached, so the second listing must show the new extension without
  // another use_name_table.
  with_extension();
  start();
  ASSERT_EQ(run(&script::enumerate_extensions), 0);
  std::string rows = cluster();
  EXPECT_NE(rows.find("Echo Library"), std::string::npos) << rows;
  EXPECT_NE(rows.find("0x5A000000"), std::string::npos) << rows;
}

class script_enumerate_scripts_test : public functions_test {
 protected:
  void SetUp() override { script_manager_destroy(); }
  void TearDown() override { script_manager_destroy(); }
  int rows_of(const std::string& clusters, const char* kind) {
    int count = 0;
    // Searching on from at + 1 steps past the last hit; without it the loop would find the same
    // place forever.
    for (size_t at = clusters.find(kind); at != std::string::npos; at = clusters.find(kind, at + 1)) count++;
    return count;
  }
};

TEST_F(script_enumerate_scripts_test, WithoutManagerIsNotSupported) {
  start();
  ASSERT_EQ(run(&script::enumerate_scripts), 0);
  EXPECT_EQ(cluster(), "");
  // The missing manager shows in the last error, while the handler's status stays 0.
  EXPECT_EQ(last_error(), 0x86000000u);
}

TEST_F(script_enumerate_scripts_test, SelectorsPickRunningAndFinishedScripts) {
  script_manager_create();
  // Held by pointer so that the test can end one script early while the other keeps running.
  auto running = std::make_unique<script>();
  auto finished = std::make_unique<script>();
  ASSERT_GE(script_manager_register_running(running.get()), 0);
  ASSERT_GE(script_manager_register_running(finished.get()), 0);
  finished.reset();  // retired to the finished list
  struct {
    // A bit selector: 1 asks for running scripts, 2 for finished ones, and 3 for both.
    int which;
    int active;
    int complete;
  } cases[] = {{1, 1, 0}, {2, 0, 1}, {3, 1, 1}, {4, 1, 1}};  // 4 has neither bit: both
  for (auto& c : cases) {
    start().integer(c.which);
    ASSERT_EQ(run(&script::enumerate_scripts), 0);
    std::string rows = cluster();
    EXPECT_EQ(rows_of(rows, "Active"), c.active) << c.which << rows;
    EXPECT_EQ(rows_of(rows, "Complete"), c.complete) << c.which << rows;
  }
  running.reset();
}

}  // namespace
