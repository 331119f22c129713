// Saves put in place in groups: each file written whole and held until its
// group is flushed and renamed, the old files untouched until then, one
// flush for every file and one for each folder, and a file that fails while
// its group is put in place keeping its old version, named in the failures.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/Support/core/tests/test_files.h"
#include "Platform/file_save.h"
#include "Platform/win_error.h"

namespace fs = std::filesystem;

using test_files::read_file;
using test_files::write_file;

namespace {

class GroupedSaves : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("grouped_saves_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string file(const std::string& name) const { return (folder / name).string(); }
  // A save of `text` over `name`, with a backup, as a document saves.
  static bool save_with_backup(const std::string& name, const std::string& text) {
    platform::file_save save;
    return save.begin(name.c_str()) && save.keep_backup((name + ".bak").c_str()) &&
           save.write(text.data(), text.size()) && save.commit();
  }
  // The names in the folder, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  fs::path folder;
};

TEST_F(GroupedSaves, FilesTakeTheirNamesWhenTheGroupIsPutInPlace) {
  const int count = 5;
  for (int i = 0; i < count; ++i) write_file(file("page" + std::to_string(i) + ".htm"), "old " + std::to_string(i));
  ::chmod(file("page1.htm").c_str(), 0640);
  const unsigned flushes_before = platform::save_flushes_made();
  {
    platform::grouped_saves group;
    for (int i = 0; i < count; ++i)
      ASSERT_TRUE(save_with_backup(file("page" + std::to_string(i) + ".htm"), "new " + std::to_string(i)));
    EXPECT_EQ(group.held(), size_t(count));
    // Held: the names still stand for the old files, whose backups are
    // kept when they are replaced, and the group knows them by name and
    // through another link to the same file.
    EXPECT_EQ(read_file(file("page3.htm")), "old 3");
    EXPECT_FALSE(fs::exists(file("page3.htm.bak")));
    ASSERT_EQ(::link(file("page2.htm").c_str(), file("second.htm").c_str()), 0);
    EXPECT_TRUE(group.holds(file("page0.htm").c_str()));
    EXPECT_TRUE(group.holds(file("second.htm").c_str()));
    write_file(file("other.htm"), "old 2");
    EXPECT_FALSE(group.holds(file("other.htm").c_str()));
    EXPECT_FALSE(group.holds(file("missing.htm").c_str()));
    EXPECT_EQ(platform::grouped_saves::active(), &group);
  }
  EXPECT_EQ(platform::grouped_saves::active(), nullptr);
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(read_file(file("page" + std::to_string(i) + ".htm")), "new " + std::to_string(i));
    EXPECT_EQ(read_file(file("page" + std::to_string(i) + ".htm.bak")), "old " + std::to_string(i));
  }
  EXPECT_EQ(read_file(file("second.htm")), "old 2");  // the other link kept the old file
  struct stat info{};
  ASSERT_EQ(::stat(file("page1.htm").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // Every file flushed before its rename, the folder once after them all.
  EXPECT_EQ(platform::save_flushes_made() - flushes_before, unsigned(count + 1));
  // Nothing beside the files and their backups.
  EXPECT_EQ(names().size(), size_t(2 * count + 2));
}

TEST_F(GroupedSaves, AFullGroupGoesToTheGroupsThreadAndANewFileWaitsForPutInPlace) {
  write_file(file("a.htm"), "old a");
  write_file(file("b.htm"), "old b");
  platform::grouped_saves group(2);
  ASSERT_TRUE(platform::save_whole_file(file("a.htm").c_str(), "new a", 5));
  EXPECT_EQ(read_file(file("a.htm")), "old a");
  platform::hold_group_placing(true);
  ASSERT_TRUE(platform::save_whole_file(file("b.htm").c_str(), "new b", 5));
  // Handed to the thread, which has not put it in place yet: the group
  // still answers for both files, by name and by file.
  EXPECT_EQ(group.held(), 0u);
  EXPECT_TRUE(group.holds(file("a.htm").c_str()));
  ASSERT_EQ(::link(file("b.htm").c_str(), file("second.htm").c_str()), 0);
  EXPECT_TRUE(group.holds(file("second.htm").c_str()));
  EXPECT_EQ(read_file(file("a.htm")), "old a");
  EXPECT_EQ(read_file(file("b.htm")), "old b");
  platform::hold_group_placing(false);
  group.put_in_place();
  EXPECT_FALSE(group.holds(file("a.htm").c_str()));
  EXPECT_EQ(read_file(file("a.htm")), "new a");
  EXPECT_EQ(read_file(file("b.htm")), "new b");
  EXPECT_EQ(read_file(file("second.htm")), "old b");
  fs::remove(file("second.htm"));
  // A name that stood for nothing is made when the group is put in place.
  ASSERT_TRUE(platform::save_whole_file(file("c.htm").c_str(), "new c", 5));
  EXPECT_FALSE(fs::exists(file("c.htm")));
  EXPECT_TRUE(group.holds(file("c.htm").c_str()));
  group.put_in_place();
  EXPECT_EQ(read_file(file("c.htm")), "new c");
  EXPECT_TRUE(group.failures().empty());
}

TEST_F(GroupedSaves, AFileThatFailsInItsGroupKeepsWhatItsNameStandsFor) {
  write_file(file("a.htm"), "old a");
  write_file(file("b.htm"), "old b");
  write_file(file("c.htm"), "old c");
  platform::grouped_saves group;
  for (const char* name : {"a.htm", "b.htm", "c.htm"}) ASSERT_TRUE(save_with_backup(file(name), "new"));
  // Before the group goes in, b becomes a folder: it is never replaced.
  fs::remove(file("b.htm"));
  fs::create_directory(file("b.htm"));
  group.put_in_place();
  ASSERT_EQ(group.failures().size(), 1u);
  EXPECT_EQ(group.failures()[0].name, file("b.htm"));
  EXPECT_EQ(group.failures()[0].error, 32u);
  EXPECT_TRUE(fs::is_directory(file("b.htm")));
  EXPECT_EQ(read_file(file("a.htm")), "new");
  EXPECT_EQ(read_file(file("c.htm")), "new");
  // No new file of b's is left beside it, and no backup of a file that
  // was not replaced.
  EXPECT_EQ(names(), (std::vector<std::string>{"a.htm", "a.htm.bak", "b.htm", "c.htm", "c.htm.bak"}));
}

// The backup is kept when the group puts the file in place: a backup that
// cannot be made then leaves the old file where it was, with the error a
// save outside a group meets at once.
TEST_F(GroupedSaves, ABackupThatFailsWhenTheGroupIsPutInPlaceKeepsTheOldFile) {
  write_file(file("a.htm"), "old a");
  write_file(file("b.htm"), "old b");
  const auto save_with_lost_backup = [&] {
    platform::file_save save;
    return save.begin(file("a.htm").c_str()) && save.keep_backup(file("gone/a.bak").c_str()) &&
           save.write("new a", 5) && save.commit();
  };
  ASSERT_FALSE(save_with_lost_backup());
  const uint32_t alone_error = win_error::get_last();
  EXPECT_NE(alone_error, 0u);
  platform::grouped_saves group;
  ASSERT_TRUE(save_with_lost_backup());
  ASSERT_TRUE(save_with_backup(file("b.htm"), "new b"));
  group.put_in_place();
  ASSERT_EQ(group.failures().size(), 1u);
  EXPECT_EQ(group.failures()[0].name, file("a.htm"));
  EXPECT_EQ(group.failures()[0].error, alone_error);
  EXPECT_EQ(read_file(file("a.htm")), "old a");
  EXPECT_EQ(read_file(file("b.htm")), "new b");
  EXPECT_EQ(read_file(file("b.htm.bak")), "old b");
  EXPECT_EQ(names(), (std::vector<std::string>{"a.htm", "b.htm", "b.htm.bak"}));
}

// Two full groups wait for the thread without holding up the saver; the
// group answers for the files of both until they are in place.
TEST_F(GroupedSaves, TwoGroupsWaitForTheThreadAndAreKnownByTheGroup) {
  for (const char* name : {"a.htm", "b.htm", "c.htm"}) write_file(file(name), "old");
  platform::grouped_saves group(1);
  platform::hold_group_placing(true);
  ASSERT_TRUE(save_with_backup(file("a.htm"), "new"));
  ASSERT_TRUE(save_with_backup(file("b.htm"), "new"));
  EXPECT_EQ(group.held(), 0u);
  EXPECT_TRUE(group.holds(file("a.htm").c_str()));
  EXPECT_TRUE(group.holds(file("b.htm").c_str()));
  EXPECT_FALSE(group.holds(file("c.htm").c_str()));
  EXPECT_EQ(read_file(file("a.htm")), "old");
  EXPECT_EQ(read_file(file("b.htm")), "old");
  platform::hold_group_placing(false);
  // A third waits for the first to be in place.
  ASSERT_TRUE(save_with_backup(file("c.htm"), "new"));
  group.put_in_place();
  for (const char* name : {"a.htm", "b.htm", "c.htm"}) {
    EXPECT_FALSE(group.holds(file(name).c_str())) << name;
    EXPECT_EQ(read_file(file(name)), "new") << name;
    EXPECT_EQ(read_file(file(name) + ".bak"), "old") << name;
  }
  EXPECT_TRUE(group.failures().empty());
}

// Groups handed to the thread one after another: each waits for the one
// before it, their failures are gathered in order, and every other file of
// every group is in place once put_in_place has answered.
TEST_F(GroupedSaves, GroupsPutInPlaceByTheThreadReportTheirFailuresInOrder) {
  const int count = 7;
  for (int i = 0; i < count; ++i) write_file(file("page" + std::to_string(i) + ".htm"), "old");
  const unsigned flushes_before = platform::save_flushes_made();
  platform::grouped_saves group(3);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(save_with_backup(file("page" + std::to_string(i) + ".htm"), "new"));
  // The first group is handed over; the thread waits while page1 becomes a
  // folder, which it must then leave as it is.
  platform::hold_group_placing(true);
  for (int i = 2; i < 5; ++i) ASSERT_TRUE(save_with_backup(file("page" + std::to_string(i) + ".htm"), "new"));
  fs::remove(file("page1.htm"));
  fs::create_directory(file("page1.htm"));
  platform::hold_group_placing(false);
  // page4 of the second group is made a folder before that group fills.
  fs::remove(file("page4.htm"));
  fs::create_directory(file("page4.htm"));
  for (int i = 5; i < count; ++i) ASSERT_TRUE(save_with_backup(file("page" + std::to_string(i) + ".htm"), "new"));
  group.put_in_place();
  ASSERT_EQ(group.failures().size(), 2u);
  EXPECT_EQ(group.failures()[0].name, file("page1.htm"));
  EXPECT_EQ(group.failures()[1].name, file("page4.htm"));
  for (int i : {0, 2, 3, 5, 6}) {
    EXPECT_EQ(read_file(file("page" + std::to_string(i) + ".htm")), "new") << i;
    EXPECT_EQ(read_file(file("page" + std::to_string(i) + ".htm.bak")), "old") << i;
  }
  EXPECT_TRUE(fs::is_directory(file("page1.htm")));
  EXPECT_TRUE(fs::is_directory(file("page4.htm")));
  // Each placed file flushed, and its folder once for each of the groups.
  EXPECT_EQ(platform::save_flushes_made() - flushes_before, unsigned(count + 3));
  EXPECT_EQ(names().size(), size_t(2 * count - 2));
}

TEST_F(GroupedSaves, AWriteThatFailedIsRefusedAtCommitAndNeverHeld) {
  write_file(file("a.htm"), "old a");
  platform::grouped_saves group;
  platform::set_save_write_fault(1);
  EXPECT_FALSE(platform::save_whole_file(file("a.htm").c_str(), "new a", 5));
  platform::set_save_write_fault(0);
  EXPECT_EQ(group.held(), 0u);
  EXPECT_EQ(read_file(file("a.htm")), "old a");
  EXPECT_EQ(names(), std::vector<std::string>{"a.htm"});
}

TEST_F(GroupedSaves, BatchedAndUnflushedScopesAreNotHeld) {
  write_file(file("a.htm"), "old a");
  platform::grouped_saves group;
  {
    platform::batched_flushes batch;
    ASSERT_TRUE(platform::save_whole_file(file("a.htm").c_str(), "new a", 5));
  }
  {
    platform::unflushed_new_files unflushed;
    ASSERT_TRUE(platform::save_whole_file(file("n.htm").c_str(), "new n", 5));
  }
  EXPECT_EQ(group.held(), 0u);
  EXPECT_EQ(read_file(file("a.htm")), "new a");
  EXPECT_EQ(read_file(file("n.htm")), "new n");
}

TEST_F(GroupedSaves, AnInnerGroupPutsItsOwnFilesInPlaceWhenItEnds) {
  write_file(file("a.htm"), "old a");
  write_file(file("b.htm"), "old b");
  platform::grouped_saves outer;
  ASSERT_TRUE(platform::save_whole_file(file("a.htm").c_str(), "new a", 5));
  {
    platform::grouped_saves inner;
    ASSERT_TRUE(platform::save_whole_file(file("b.htm").c_str(), "new b", 5));
    EXPECT_EQ(inner.held(), 1u);
  }
  EXPECT_EQ(read_file(file("b.htm")), "new b");
  EXPECT_EQ(read_file(file("a.htm")), "old a");
  EXPECT_EQ(platform::grouped_saves::active(), &outer);
  outer.put_in_place();
  EXPECT_EQ(read_file(file("a.htm")), "new a");
}

}  // namespace
