// The temporary file manager: entries and their reuse, unload deletion, the
// start-up sweep by process, and the questions before overwriting.
#include "FrameWork/Support/files/file_temporary.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_table_names.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/tests/file_table_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/process.h"
#include "Platform/user_interface.h"

namespace {

class TemporaryFiles : public ::testing::Test {
 protected:
  file_table_test_folder folder;
};

TEST_F(TemporaryFiles, OwnerIdentifiers) {
  struct owner_case {
    const char* owner;
    int result;
    const char* stored;
  } cases[] = {
      {nullptr, 0, "(default)"},
      {"", 0, "(default)"},
      {"HTTP", 0, "HTTP"},
      {"abcdefghijklmnopqrstuvw", 0, "abcdefghijklmnopqrstuvw"},  // 23 characters
      {"abcdefghijklmnopqrstuvwx", ERROR_PARAMETER, nullptr},     // 24
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.owner ? c.owner : "(null)");
    std::string name = folder.path("owner" + std::to_string(n++) + ".tmp");
    box_counter boxes;
    EXPECT_EQ(file::tfm_add_entry(name.c_str(), c.owner), c.result);
    EXPECT_EQ(boxes.count(), c.result < 0 ? 1u : 0u);
    int index = file::tfm_find_file(name.c_str());
    if (!c.stored) {
      EXPECT_EQ(index, ERROR_EOD);
      continue;
    }
    ASSERT_GE(index, 0);
    char owner[file::TFM_OWNER_SIZE] = {};
    EXPECT_EQ(file::tfm_get_owner(index, owner), 0);
    EXPECT_STREQ(owner, c.stored);
  }
}

TEST_F(TemporaryFiles, FindIsExactAndCaseSensitive) {
  ASSERT_EQ(file::tfm_add_entry("C:\\Temp\\a.tmp", "x"), 0);
  int index = -5;
  EXPECT_EQ(file::tfm_find_file("C:\\Temp\\a.tmp", &index), 0);
  EXPECT_EQ(index, 0);
  for (const char* other : {"C:\\TEMP\\A.TMP", "C:\\Temp\\a.tm", "C:\\Temp\\a.tmp ", ""})
    EXPECT_EQ(file::tfm_find_file(other), ERROR_EOD) << other;
}

TEST_F(TemporaryFiles, FreedEntryIsReusedFirst) {
  std::vector<std::string> names = {folder.path("one.tmp"), folder.path("two.tmp"), folder.path("three.tmp")};
  for (const auto& name : names) ASSERT_EQ(file::tfm_add_entry(name.c_str(), "t"), 0);
  ASSERT_EQ(file::tfm_delete_entry(1), 0);
  EXPECT_EQ(file::tfm_find_file(names[1].c_str()), ERROR_EOD);
  std::string fourth = folder.path("for.tmp");
  ASSERT_EQ(file::tfm_add_entry(fourth.c_str(), "t"), 0);
  EXPECT_EQ(file::tfm_find_file(fourth.c_str()), 1);
  EXPECT_EQ(file::tfm_find_file(names[0].c_str()), 0);
  EXPECT_EQ(file::tfm_find_file(names[2].c_str()), 2);
}

TEST_F(TemporaryFiles, TableGrowsPastItsFirstBlock) {
  for (int n = 0; n < 300; ++n) ASSERT_EQ(file::tfm_add_entry(("/nowhere/" + std::to_string(n)).c_str(), "g"), 0);
  for (int n = 0; n < 300; n += 37) EXPECT_EQ(file::tfm_find_file(("/nowhere/" + std::to_string(n)).c_str()), n);
}

// A deleted name's zeroed bytes take the next name that fits; a longer one
// goes to the end, and neighbours stay intact.
TEST(FileTableNames, ZeroedRunsAreReused) {
  xStringPool pool("names");
  ASSERT_GE(pool.put_string("TAG"), 0);
  int first = 0, second = 0, third = 0;
  ASSERT_EQ(file::detail::store_table_name(&pool, "/tmp/first", &first), 0);
  ASSERT_EQ(file::detail::store_table_name(&pool, "/tmp/second", &second), 0);
  ASSERT_EQ(file::detail::store_table_name(&pool, "/tmp/third", &third), 0);
  EXPECT_EQ(file::detail::erase_table_name(&pool, second), 11);
  int size = pool.get_pool_size();

  int same = 0;
  ASSERT_EQ(file::detail::store_table_name(&pool, "/tmp/short", &same), 0);
  EXPECT_EQ(same, second);
  EXPECT_EQ(pool.get_pool_size(), size);

  file::detail::erase_table_name(&pool, same);
  int longer = 0;
  ASSERT_EQ(file::detail::store_table_name(&pool, "/tmp/much-longer", &longer), 0);
  EXPECT_GE(longer, size);

  std::string text;
  EXPECT_TRUE(file::detail::read_table_name(&pool, first, &text));
  EXPECT_EQ(text, "/tmp/first");
  EXPECT_TRUE(file::detail::read_table_name(&pool, third, &text));
  EXPECT_EQ(text, "/tmp/third");
  EXPECT_FALSE(file::detail::read_table_name(&pool, same, &text));
  EXPECT_FALSE(file::detail::read_table_name(&pool, 0, &text));
  EXPECT_EQ(file::detail::erase_table_name(&pool, same), ERROR_CONDITION);
}

TEST_F(TemporaryFiles, DeleteEntryErrors) {
  box_counter boxes;
  EXPECT_EQ(file::tfm_delete_entry(0), ERROR_CONDITION);  // no table yet
  ASSERT_EQ(file::tfm_add_entry(folder.path("a.tmp").c_str(), nullptr), 0);
  EXPECT_EQ(file::tfm_delete_entry(-1), ERROR_PARAMETER);
  EXPECT_EQ(file::tfm_delete_entry(1), ERROR_PARAMETER);
  EXPECT_EQ(file::tfm_delete_entry(0), 0);
  EXPECT_EQ(file::tfm_delete_entry(0), ERROR_CONDITION);  // already free
  EXPECT_EQ(boxes.count(), 4u);
}

TEST_F(TemporaryFiles, DestroyDeletesEnteredFilesOnly) {
  std::string kept = folder.path("kept.tmp");
  std::string entered = folder.path("entered.tmp");
  std::string freed = folder.path("freed.tmp");
  for (const auto& name : {kept, entered, freed}) folder.put(name, "x");
  ASSERT_EQ(file::tfm_add_entry(entered.c_str(), "a"), 0);
  ASSERT_EQ(file::tfm_add_entry(freed.c_str(), "b"), 0);
  ASSERT_EQ(file::tfm_add_entry(folder.path("gone-already.tmp").c_str(), "c"), 0);
  ASSERT_EQ(file::tfm_delete_entry(file::tfm_find_file(freed.c_str())), 0);

  EXPECT_EQ(file::tfm_destroy(), 0);
  EXPECT_FALSE(folder.exists(entered));
  EXPECT_TRUE(folder.exists(freed));
  EXPECT_TRUE(folder.exists(kept));
  EXPECT_EQ(file::tfm_destroy(), ERROR_EOD);
  EXPECT_EQ(file::tfm_find_file(entered.c_str()), ERROR_EOD);
}

// The id of a process that has ended (and been waited for).
uint32_t ended_process_id() {
  uint32_t id = 0;
  if (!platform::start_process("true", {"true"}, INVALID_HANDLE_VALUE, &id)) return 0;
  int exit_code = 0;
  platform::wait_process(id, true, &exit_code);
  return id;
}

TEST_F(TemporaryFiles, SweepRemovesOnlyLeftoversOfEndedProcesses) {
  // The sweep is start-up's, before the process keeps a table of its own
  // temporary files: the table an earlier test left ends first.
  file::tfm_destroy();
  uint32_t ended = ended_process_id();
  ASSERT_NE(ended, 0u);
  std::string live = std::to_string(platform::current_process_id());
  struct sweep_case {
    std::string name;
    bool swept;
  } cases[] = {
      {"qvx-" + std::to_string(ended) + "-1.tmp", true},
      {"qvx-" + std::to_string(ended) + "-2A.tmp", true},
      {"qvx-" + live + "-1.tmp", false},           // this process's own
      {"qvx-" + std::to_string(ended) + "-1.htm", true},   // an asked-for extension
      {"qvx-" + std::to_string(ended) + "-", false},       // nothing after the id
      {"abc-" + std::to_string(ended) + "-1.tmp", false},  // other prefix
      {"QVX-" + std::to_string(ended) + "-1.tmp", false},  // the prefix in other case
      {"qv-" + std::to_string(ended) + "-1.tmp", false},   // a part of the prefix
      {"qvx-" + std::to_string(ended) + "-3.TMP", true},
      {"qvx1A2B.tmp", false},                      // no process to tell
      {"qvx--1.tmp", false},
      {"qvx-1-1.tmp", false},           // init: another live owner
      {"qvx-4294967295-1.tmp", true},   // no process can have the id
      {"qvx-2147483648-1.tmp", true},
  };
  for (const auto& c : cases) folder.put(folder.path(c.name), "left over");
  const std::string dead = std::to_string(ended);
  std::filesystem::create_directory(folder.path("qvx-" + dead + "-dir.tmp"));
  // Links are taken for what they point to: one to a file goes (the file it
  // points to stays), one to a folder stays.
  folder.put(folder.path("target.txt"), "kept");
  std::filesystem::create_symlink(folder.path("target.txt"), folder.path("qvx-" + dead + "-file-link.tmp"));
  std::filesystem::create_directory_symlink(folder.path("qvx-" + dead + "-dir.tmp"),
                                            folder.path("qvx-" + dead + "-dir-link.tmp"));

  EXPECT_EQ(file::tfm_cleanup(), 0);
  for (const auto& c : cases) EXPECT_EQ(folder.exists(folder.path(c.name)), !c.swept) << c.name;
  EXPECT_TRUE(folder.exists(folder.path("qvx-" + dead + "-dir.tmp")));
  EXPECT_FALSE(std::filesystem::is_symlink(folder.path("qvx-" + dead + "-file-link.tmp")));
  EXPECT_TRUE(folder.exists(folder.path("target.txt")));
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path("qvx-" + dead + "-dir-link.tmp")));
}

// Names the library makes, with and without an asked-for extension, are
// read back by the sweep: a crashed run's (its id swapped for an ended
// process) go, this run's stay.
TEST_F(TemporaryFiles, SweepFindsTheNamesTheLibraryMakes) {
  uint32_t ended = ended_process_id();
  ASSERT_NE(ended, 0u);
  std::string live = std::to_string(platform::current_process_id());
  std::vector<std::string> kept, crashed;
  for (const char* extension : {"htm", ""}) {
    char name[4096];
    ASSERT_EQ(file::get_temp_filename(name, extension, "Tests"), 0);
    kept.push_back(name);
    int index = -1;
    ASSERT_GE(file::tfm_find_file(name, &index), 0);
    file::tfm_delete_entry(index);  // the run "ends" without its unload step
    std::string other = name;
    size_t at = other.rfind("-" + live + "-");
    ASSERT_NE(at, std::string::npos) << other;
    other.replace(at + 1, live.size(), std::to_string(ended));
    folder.put(other, "left over");
    crashed.push_back(other);
  }
  char made[4096] = {};
  int result = 0;
  HANDLE handle = file::create(made, 0, &result, "Tests");
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  file::close(handle);
  kept.push_back(made);
  int index = -1;
  ASSERT_GE(file::tfm_find_file(made, &index), 0);
  file::tfm_delete_entry(index);
  ASSERT_EQ(file::tfm_destroy(), 0);  // no table left: the sweep may run

  EXPECT_EQ(file::tfm_cleanup(), 0);
  for (const auto& name : kept) EXPECT_TRUE(folder.exists(name)) << name;
  for (const auto& name : crashed) EXPECT_FALSE(folder.exists(name)) << name;
}

TEST_F(TemporaryFiles, SweepRefusals) {
  dll_control_s* record = support::app();
  box_counter boxes;
  char base = record->tmp_base[0];
  record->tmp_base[0] = 0;
  EXPECT_EQ(file::tfm_cleanup(), ERROR_CONDITION);
  record->tmp_base[0] = base;
  char path = record->tmp_path[0];
  record->tmp_path[0] = 0;
  EXPECT_EQ(file::tfm_cleanup(), ERROR_CONDITION);
  record->tmp_path[0] = path;
  ASSERT_EQ(file::tfm_add_entry(folder.path("a.tmp").c_str(), nullptr), 0);
  EXPECT_EQ(file::tfm_cleanup(), ERROR_CONDITION);  // too late: the table exists
  EXPECT_EQ(boxes.count(), 3u);
}

TEST_F(TemporaryFiles, NameStemCarriesTheProcess) {
  std::string stem = file::tfm_name_stem();
  EXPECT_EQ(stem, folder.path("qvx-" + std::to_string(platform::current_process_id()) + "-"));
}

TEST_F(TemporaryFiles, QueryOverwrite) {
  std::string existing = folder.path("report.txt");
  folder.put(existing, "text");
  box_counter boxes;
  EXPECT_EQ(file::query_overwrite(folder.path("missing.txt").c_str()), 0);
  EXPECT_EQ(boxes.count(), 0u);
  // A path through a file cannot be opened, and is not "not found" either.
  EXPECT_EQ(file::query_overwrite((existing + "/inner").c_str()), ERROR_FILE | 3);
  EXPECT_EQ(boxes.count(), 0u);

  // Held without sharing: in use, and nothing is asked.
  int opened = 0;
  HANDLE holder = file::open(existing.c_str(), file::FO_WRITE, &opened);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  EXPECT_EQ(file::query_overwrite(existing.c_str()), ERROR_FILE | 32);
  EXPECT_EQ(boxes.count(), 0u);
  file::close(holder);

  EXPECT_EQ(file::query_overwrite(existing.c_str()), 0);  // no one to ask: the silent answer
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_NE(platform::ui_last_box_text().find("\"report.txt\" already exists, overwrite?"), std::string::npos);
  EXPECT_EQ(platform::ui_last_box_text().find(folder.folder.string()), std::string::npos);
}

TEST_F(TemporaryFiles, QuerySaveReadOnly) {
  box_counter boxes;
  EXPECT_EQ(file::query_save_read_only(folder.path("locked.doc").c_str()), 0);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_NE(platform::ui_last_box_text().find("\"locked.doc\" is marked as read only."), std::string::npos);
}

// Threads adding, finding and removing their own entries at once.
TEST_F(TemporaryFiles, TableUnderThreads) {
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &failures] {
      for (int n = 0; n < 200; ++n) {
        std::string name = "/nowhere/t" + std::to_string(t) + "-" + std::to_string(n) + ".tmp";
        if (file::tfm_add_entry(name.c_str(), "thread") != 0) failures++;
        auto_mutex hold(file::tfm_get_lock());
        int index = file::tfm_find_file(name.c_str());
        if (index < 0 || file::tfm_delete_entry(index) != 0) failures++;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(file::tfm_find_file("/nowhere/t0-0.tmp"), ERROR_EOD);
}

}  // namespace
