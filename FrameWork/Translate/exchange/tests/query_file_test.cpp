// The "Translate File" query offscreen, driven by posted steps under a
// watchdog: the converter's title as caption, empty names filled from the
// last pair, the pair kept after OK, both names required, a cancel.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/posted_steps.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "Platform/user_interface.h"
#include "Platform/win/controls.h"
#include "Platform/win/dialog.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "tests/support/scratch_folder.h"

namespace query_file_testing {

using namespace win;

constexpr char TITLE[] = "CSV to HTML";
constexpr int SOURCE = 201, DESTINATION = 203;

std::function<void()> type(int id, const char* text) {
  return [id, text] { SetDlgItemTextA(FindWindowA(nullptr, TITLE), id, text); };
}
std::function<void()> press(int id) {
  return [id] { PostMessageA(FindWindowA(nullptr, TITLE), WM_COMMAND, static_cast<WPARAM>(id), 0); };
}
std::function<void()> read_field(int id, std::string* into) {
  return [id, into] {
    char text[512] = {};
    GetDlgItemTextA(FindWindowA(nullptr, TITLE), id, text, sizeof text);
    *into = text;
  };
}

struct query_file : ::testing::Test {
  std::string folder, saved_ini;
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    folder = test_support::scratch_folder("query_file_").string();
    saved_ini = support::app()->ini_name;
    std::snprintf(support::app()->ini_name, sizeof support::app()->ini_name, "%s/app.ini", folder.c_str());
  }
  void TearDown() override {
    std::error_code left;
    std::filesystem::remove_all(folder, left);
    std::snprintf(support::app()->ini_name, sizeof support::app()->ini_name, "%s", saved_ini.c_str());
  }
  static std::string kept(const char* key) {
    ini settings;
    settings.set_section("Translate Settings");
    char value[1024] = {};
    return settings.read(key, value, sizeof value) == 0 ? value : "";
  }
  static int run(char* source, char* destination, std::vector<std::function<void()>> steps) {
    bool fired = false;
    translate object;
    const int result = posted_steps::run(TITLE, {TITLE}, std::move(steps),
                                         [&] { return object.get_files(TITLE, source, destination); }, &fired);
    EXPECT_FALSE(fired) << "the watchdog ended the dialog";
    return result;
  }
};

TEST_F(query_file, EmptyNamesTakeTheLastPairAndOkKeepsTheNewOne) {
  {
    ini settings;
    settings.set_section("Translate Settings");
    settings.write("Default Source", "/data/last.csv");
    settings.write("Default Destination", "/data/last.htm");
  }
  char source[4096] = "", destination[4096] = "/given/out.htm";
  std::string shown_source, shown_destination;
  ASSERT_EQ(run(source, destination,
                {read_field(SOURCE, &shown_source), read_field(DESTINATION, &shown_destination),
                 type(SOURCE, "/data/new.csv"), press(IDOK)}),
            0);
  // A given name is kept; only the empty one is filled.
  EXPECT_EQ(shown_source, "/data/last.csv");
  EXPECT_EQ(shown_destination, "/given/out.htm");
  EXPECT_STREQ(source, "/data/new.csv");
  EXPECT_STREQ(destination, "/given/out.htm");
  EXPECT_EQ(kept("Default Source"), "/data/new.csv");
  EXPECT_EQ(kept("Default Destination"), "/given/out.htm");
}

TEST_F(query_file, BothNamesAreRequiredAndCancelStoresNothing) {
  box_counter boxes;
  char source[4096] = "/data/in.csv", destination[4096] = "";
  EXPECT_EQ(run(source, destination, {press(IDOK), press(IDCANCEL)}), ERROR_CANCEL);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_NE(platform::ui_last_box_text().find("Destination File"), std::string::npos);
  EXPECT_EQ(kept("Default Source"), "");
  EXPECT_EQ(kept("Default Destination"), "");
}

}  // namespace query_file_testing
