// The file history list: one entry per file whatever its letter case, the
// files never recorded, loading entry lines, the orders of the copies,
// deleting, and a list saved by another instance.
#include "FrameWork/Support/files/file_history.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/tests/file_table_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"

namespace {

class FileHistory : public ::testing::Test {
 protected:
  FileHistory() {
    dll_control_s* record = support::app();
    std::memcpy(saved_ini, record->ini_name, sizeof saved_ini);
    settings = folder.path("settings.ini");
    std::snprintf(record->ini_name, sizeof record->ini_name, "%s", settings.c_str());
    file::fhl_destroy();
  }
  ~FileHistory() override {
    file::fhl_destroy();
    file::fhl_set_history_off(false);
    std::memcpy(support::app()->ini_name, saved_ini, sizeof saved_ini);
  }
  static std::string contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Starts from a settings file whose history section holds `lines`.
  void seed(const std::string& lines) { file_table_test_folder::put(settings, "[File History List]\r\n" + lines); }
  std::vector<std::string> names(int mode) {
    file::fhl_entry_s entries[16];
    int count = 16;
    EXPECT_EQ(file::fhl_get_array(entries, &count, mode), 0);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(entries[i].filename);
    return out;
  }

  file_table_test_folder folder;
  std::string settings;
  char saved_ini[sizeof(dll_control_s::ini_name)];
};

TEST_F(FileHistory, SameFileInAnyCaseIsOneEntry) {
  seed("ID=1\r\n");
  int actions = file::fhl_get_action_number();
  ASSERT_EQ(file::fhl_add_file("C:\\Docs\\a.htm"), 0);
  EXPECT_EQ(file::fhl_get_action_number(), actions + 1);
  ASSERT_EQ(file::fhl_add_file("c:\\docs\\A.HTM"), 0);
  EXPECT_EQ(file::fhl_get_action_number(), actions + 1);  // an update is no new action
  ASSERT_EQ(file::fhl_get_array_size(), 1);
  const file::fhl_entry_s* table = file::fhl_get_array();
  EXPECT_STREQ(table[0].filename, "C:\\Docs\\a.htm");
  EXPECT_EQ(table[0].open_count, 2);
  EXPECT_EQ(std::strlen(table[0].time_stamp), 14u);
  std::string text = contents(settings);
  EXPECT_NE(text.find("0000=00000002, "), std::string::npos) << text;
  EXPECT_NE(text.find(", C:\\Docs\\a.htm"), std::string::npos) << text;
}

TEST_F(FileHistory, FilesNeverRecorded) {
  seed("ID=1\r\n");
  const std::string temporary = std::string(support::app()->tmp_path) + "in_temp.htm";
  for (const std::string& name : {std::string("C:\\x\\report.bak"), std::string("C:\\x\\x.TMP"),
                                  std::string("C:\\x\\a.~sav"), temporary}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(file::fhl_add_file(name.c_str()), 0);
    EXPECT_EQ(file::fhl_find_file(name.c_str()), ERROR_EOD);
  }
  file::fhl_set_history_off(true);
  EXPECT_EQ(file::fhl_add_file("C:\\x\\kept.htm"), 0);
  EXPECT_EQ(file::fhl_find_file("C:\\x\\kept.htm"), ERROR_EOD);
  file::fhl_set_history_off(false);
  char params[] = "Mode: 1; NoFileHistory: yes";
  char* saved = support::app()->c_function_params;
  support::app()->c_function_params = params;
  EXPECT_EQ(file::fhl_add_file("C:\\x\\kept.htm"), 0);
  EXPECT_EQ(file::fhl_find_file("C:\\x\\kept.htm"), ERROR_EOD);
  support::app()->c_function_params = saved;
  EXPECT_EQ(file::fhl_add_file("C:\\x\\kept.htm"), 0);
  EXPECT_EQ(file::fhl_find_file("C:\\x\\kept.htm"), 0);
}

TEST_F(FileHistory, LoadsEntryLines) {
  seed("ID=7\r\n0000=0x1, 20240101000000, C:\\first.htm\r\n"
       "0003=A, 20240102030405, C:\\Docs\\a,b.htm\r\n"
       "junk line\r\n"
       "0004=\"B\", 20240103000000, C:\\quoted.htm\r\n"
       "0005=ZZ, 20240104000000, C:\\bad.htm\r\n"
       "0006=1, 20240105000000, C:\\after_bad.htm\r\n"
       "[Other]\r\n0007=1, 2024, C:\\other.htm\r\n");
  ASSERT_EQ(file::fhl_load(), 0);
  ASSERT_EQ(file::fhl_get_array_size(), 3);  // the bad count ends the load
  const file::fhl_entry_s* table = file::fhl_get_array();
  EXPECT_EQ(table[1].open_count, 10);
  EXPECT_STREQ(table[1].time_stamp, "20240102030405");
  EXPECT_STREQ(table[1].filename, "C:\\Docs\\a,b.htm");
  EXPECT_EQ(table[2].open_count, 11);
}

// A new history starts with its first file, whether the settings file lacks
// the section or does not exist yet; the save makes the section and keeps
// the file's other sections.
TEST_F(FileHistory, FirstFileOfANewHistoryIsRecorded) {
  for (bool file_exists : {true, false}) {
    file::fhl_destroy();
    std::remove(settings.c_str());
    if (file_exists) file_table_test_folder::put(settings, "[Other]\r\nx=1\r\n");
    EXPECT_EQ(file::fhl_add_file("C:\\a.htm"), 0) << file_exists;
    EXPECT_EQ(file::fhl_find_file("C:\\A.htm"), 0);
    EXPECT_EQ(file::fhl_get_array_size(), 1);
    const std::string text = contents(settings);
    EXPECT_NE(text.find("0000=00000001, "), std::string::npos) << text;
    EXPECT_EQ(text.find("x=1") != std::string::npos, file_exists) << text;
    file::fhl_destroy();
    ASSERT_EQ(file::fhl_load(), 0);  // read back by a later run
    EXPECT_EQ(file::fhl_find_file("C:\\a.htm"), 0);
  }
}

TEST_F(FileHistory, CopiesInEachOrder) {
  seed("ID=3\r\n"
       "0000=1, 20240103000000, /d/beta.txt\r\n"
       "0001=1, 20240105000000, /c/alpha.htm\r\n"
       "0002=1, 20240101000000, /a/Gamma.htm\r\n"
       "0003=1, 20240104000000, /b/alpha.htm\r\n");
  EXPECT_EQ(names(0), (std::vector<std::string>{"/d/beta.txt", "/c/alpha.htm", "/a/Gamma.htm", "/b/alpha.htm"}));
  EXPECT_EQ(names(file::FHL_ORDER_NEWEST),
            (std::vector<std::string>{"/c/alpha.htm", "/b/alpha.htm", "/d/beta.txt", "/a/Gamma.htm"}));
  EXPECT_EQ(names(file::FHL_ORDER_NAME_DESCENDING),
            (std::vector<std::string>{"/a/Gamma.htm", "/d/beta.txt", "/c/alpha.htm", "/b/alpha.htm"}));
  EXPECT_EQ(names(file::FHL_ORDER_PATH),
            (std::vector<std::string>{"/a/Gamma.htm", "/b/alpha.htm", "/c/alpha.htm", "/d/beta.txt"}));
  EXPECT_EQ(names(file::FHL_ORDER_EXTENSION),
            (std::vector<std::string>{"/d/beta.txt", "/a/Gamma.htm", "/c/alpha.htm", "/b/alpha.htm"}));
  file::fhl_entry_s two[2];
  int count = 2;
  EXPECT_EQ(file::fhl_get_array(two, &count, file::FHL_ORDER_NEWEST), 0);
  EXPECT_EQ(count, 2);
  EXPECT_STREQ(two[1].filename, "/b/alpha.htm");
}

TEST_F(FileHistory, DeletingTheOnlyEntryLeavesTheIdLine) {
  seed("ID=1\r\n");
  ASSERT_EQ(file::fhl_add_file("/docs/only.htm"), 0);
  EXPECT_EQ(file::fhl_delete_file("/DOCS/ONLY.HTM"), 0);
  EXPECT_EQ(file::fhl_get_array_size(), 0);
  EXPECT_EQ(file::fhl_delete_file("/docs/only.htm"), ERROR_EOD);
  std::string text = contents(settings);
  size_t section = text.find("[File History List]\r\n");
  ASSERT_NE(section, std::string::npos);
  std::string body = text.substr(section + 21);
  EXPECT_EQ(body.rfind("ID=", 0), 0u) << text;
  EXPECT_EQ(body.find("="), body.rfind("=")) << text;  // no entry lines
}

TEST_F(FileHistory, ListSavedElsewhereIsReloaded) {
  seed("ID=1\r\n");
  ASSERT_EQ(file::fhl_add_file("/docs/mine.htm"), 0);
  seed("ID=99\r\n0000=00000004, 20240101000000, /docs/theirs.htm\r\n");  // another instance saved
  EXPECT_EQ(names(0), (std::vector<std::string>{"/docs/theirs.htm"}));
}

TEST_F(FileHistory, AddsFromManyThreadsKeepEveryFile) {
  seed("ID=1\r\n");
  ASSERT_EQ(file::fhl_load(), 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 10; ++i) {
        std::string name = "/docs/t" + std::to_string(t) + "_" + std::to_string(i) + ".htm";
        file::fhl_add_file(name.c_str());
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(file::fhl_get_array_size(), 40);
  file::fhl_destroy();
  ASSERT_EQ(file::fhl_load(), 0);  // and all of them were saved
  EXPECT_EQ(file::fhl_get_array_size(), 40);
}

TEST_F(FileHistory, WithoutSettingsFileNothingLoads) {
  support::app()->ini_name[0] = 0;
  box_counter boxes;
  EXPECT_EQ(file::fhl_load(), ERROR_PARAMETER);
  EXPECT_EQ(file::fhl_save(), ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(file::fhl_init(), ERROR_CONDITION);  // the load made the table
}

}  // namespace
