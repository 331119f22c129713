// The folders and filters remembered per dialog title in "Persistent
// Data", and the browse lines of the application log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"

namespace fs = std::filesystem;

namespace {

// Points the process-wide application record at a scratch ini file for the length of one test, so
// the tests neither read nor change the settings of a real run.
class BrowseSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both names are buffers inside the one shared record, so their text has to be copied out
    // before a test overwrites it. SetUp replaces only ini_name; the log test sets fnLog itself
    // and relies on TearDown to put it back.
    saved_ini = support::app()->ini_name;
    saved_log = support::app()->fnLog;
    // mkdtemp writes the final name over the six X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/browse_settings_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    std::snprintf(support::app()->ini_name, APP_PATH_SIZE, "%s/app.ini", root.c_str());
  }
  void TearDown() override {
    // The old names go back before the folder is deleted, so the record does not go on naming a
    // file that is gone.
    std::snprintf(support::app()->ini_name, APP_PATH_SIZE, "%s", saved_ini.c_str());
    std::snprintf(support::app()->fnLog, APP_PATH_SIZE, "%s", saved_log.c_str());
    fs::remove_all(root);
  }
  // Reads a key straight from the ini file instead of through read_remembered, so a test can check
  // the exact key text. The buffer starts zeroed, so a read that stores nothing gives "".
  std::string value(const char* key) {
    char out[FB_PATH_SIZE] = {};
    ini::get_single_entry(nullptr, BROWSE_SETTINGS_SECTION, key, out, sizeof out);
    return out;
  }
  std::string root, saved_ini, saved_log;
};

TEST_F(BrowseSettings, TwoTitlesRememberTwoFolders) {
  // The key is the title, a space and the constant, here "Export Last Save Path". The titles share
  // one section, so only this prefix keeps their entries apart.
  ASSERT_EQ(browse::write_remembered("Export", BROWSE_LAST_SAVE_PATH, "/data/exports/", BROWSE_LAST_SAVE_FILTER, 2), 0);
  ASSERT_EQ(browse::write_remembered("Import", BROWSE_LAST_SAVE_PATH, "/data/imports/", BROWSE_LAST_SAVE_FILTER, 1), 0);
  EXPECT_EQ(value("Export Last Save Path"), "/data/exports/");
  EXPECT_EQ(value("Export Last Save Filter"), "2");
  EXPECT_EQ(value("Import Last Save Path"), "/data/imports/");
  EXPECT_EQ(value("Export Last Open Path"), "");

  char path[FB_PATH_SIZE] = {};
  int32_t filter = 0;
  ASSERT_EQ(browse::read_remembered("Export", BROWSE_LAST_SAVE_PATH, path, sizeof path, BROWSE_LAST_SAVE_FILTER,
                                    &filter), 0);
  EXPECT_STREQ(path, "/data/exports/");
  EXPECT_EQ(filter, 2);
}

// A caller's own folder and filter stand; missing keys and an empty title
// change nothing, and an empty title writes nothing.
TEST_F(BrowseSettings, WhatIsReadOnlyFillsWhatTheCallerLeftEmpty) {
  browse::write_remembered("Export", BROWSE_LAST_OPEN_PATH, "/remembered/", BROWSE_LAST_OPEN_FILTER, 3);
  // Folder and filter are filled independently, with "" and 0 meaning not given: "/mine/" with 0
  // keeps its folder and takes filter 3, while "" with 1 takes the folder and keeps filter 1.
  struct {
    const char* title;
    const char* path_in;
    int filter_in;
    const char* path_out;
    int filter_out;
  } cases[] = {
      {"Export", "", 0, "/remembered/", 3},
      {"Export", "/mine/", 0, "/mine/", 3},
      {"Export", "", 1, "/remembered/", 1},
      {"Other", "", 0, "", 0},
      {"", "", 0, "", 0},
  };
  for (const auto& k : cases) {
    char path[FB_PATH_SIZE];
    std::snprintf(path, sizeof path, "%s", k.path_in);
    int32_t filter = k.filter_in;
    EXPECT_EQ(browse::read_remembered(k.title, BROWSE_LAST_OPEN_PATH, path, sizeof path, BROWSE_LAST_OPEN_FILTER,
                                      &filter), 0);
    EXPECT_STREQ(path, k.path_out) << k.title;
    EXPECT_EQ(filter, k.filter_out) << k.title;
  }
  EXPECT_EQ(browse::write_remembered("", BROWSE_LAST_OPEN_PATH, "/x/", BROWSE_LAST_OPEN_FILTER, 1), 0);
  // An empty title would leave a key that begins with the space, so that is the key to look for.
  EXPECT_EQ(value(" Last Open Path"), "");
}

// The folder dialog reads at most 1,024 bytes of a remembered folder.
TEST_F(BrowseSettings, ALongRememberedFolderIsCutToTheCallersBuffer) {
  // 1 + 2000 + 1 = 2,002 characters, of which a 1,024-byte buffer holds the first 1,023 and the
  // terminator.
  const std::string folder = "/" + std::string(2000, 'f') + "/";
  browse::write_remembered("Long", BROWSE_LAST_OPEN_PATH, folder.c_str(), BROWSE_LAST_OPEN_FILTER, 1);
  char path[1024] = {};
  // A null filter key and pointer leave the filter out, although one was written with the folder.
  ASSERT_EQ(browse::read_remembered("Long", BROWSE_LAST_OPEN_PATH, path, sizeof path, nullptr, nullptr), 0);
  EXPECT_EQ(std::strlen(path), 1023u);
}

TEST_F(BrowseSettings, TheBrowseLinesOfTheApplicationLog) {
  const std::string log = root + "/app.log";
  std::snprintf(support::app()->fnLog, APP_PATH_SIZE, "%s", log.c_str());
  browse::application_log_open("open_file()", "Pick a Report");
  browse::application_log_close(0, (std::string("/data/") + std::string(600, 'r')).c_str());
  browse::application_log_open("save_file()", "Keep It");
  browse::application_log_close(ERROR_CANCEL, nullptr);
  // The file is read with no flush after the calls, so each call must have put its text on disk
  // before it returned.
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("    Browse: open_file() - Pick a Report "), std::string::npos) << text;
  const size_t exit = text.find("Exit Browse /data/");
  ASSERT_NE(exit, std::string::npos) << text;
  // The path is cut to 512 bytes.
  EXPECT_NE(text.find("/data/" + std::string(506, 'r') + " "), std::string::npos);
  // "/data/" takes 6 of the 512 bytes, which leaves 506 of the 600 letters; a run of 507 would
  // mean a later cut.
  EXPECT_EQ(text.find(std::string(507, 'r')), std::string::npos);
  EXPECT_NE(text.find("OK"), std::string::npos);
  EXPECT_NE(text.find("    Browse: save_file() - Keep It "), std::string::npos);
  EXPECT_NE(text.find("Cancel"), std::string::npos);
  // With the log off nothing is written.
  support::app()->fnLog[0] = 0;
  EXPECT_EQ(browse::application_log_open("open_file()", "Quiet"), 0);
  // A second stream is needed because the first has already been read to its end.
  std::ifstream again(log);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}).find("Quiet"), std::string::npos);
}

}  // namespace
