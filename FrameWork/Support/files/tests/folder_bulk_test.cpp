// Folder bulk operations on a temporary tree: the overwrite rules of the
// copy, the overwrite test and its list, opening, checking, deleting and
// sending entries to the Trash, and a cancelled copy.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameWork/Support/files/folder_list.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/tests/folder_test_tree.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/file_system.h"
#include "Platform/win_types.h"

namespace {

// Runs the bulk calls of a folder listing on real files below root, then checks both the disk and
// what the calls leave in the entries. A test makes files, lists them with append_to_list, sorts
// by name where it relies on entry numbers, and then calls the operation. The listing is a
// snapshot, so files removed after it are the way to provoke failures. The checks and the delete
// return how many entries failed, while a copy can return 0 and report a failure only in its
// entry.
class FolderBulk : public folder_tree {
 protected:
  // A listing of src/ holding a.txt ("new a") and b.txt ("new b"), and a
  // destination dst/ holding an older a.txt.
  void make_copy_sample(folder* listing) {
    make_file("src/a.txt", "new a");
    make_file("src/b.txt", "new b");
    make_file("dst/a.txt", "old a");
    auto now = std::filesystem::last_write_time(root / "src/a.txt");
    // The destination file is written last, so its time is set back an hour to make it clearly
    // older.
    std::filesystem::last_write_time(root / "dst/a.txt", now - std::chrono::hours(1));
    // A failed assertion here leaves only this helper, not the calling test.
    ASSERT_EQ(listing->append_to_list((dir("src") + "*.*").c_str(), -1, 0, 1), 0);
    // Folder order is not fixed, so sorting makes a.txt entry 0 and b.txt entry 1.
    listing->sort_list(FOLDER_SORT_NAME);
  }
};

TEST_F(FolderBulk, CopyOverwriteRules) {
  struct row {
    bool with_options;
    uint32_t overwrite, newer_only;
    bool destination_older;
    const char* expected_a;
  };
  const row rows[] = {
      {false, 0, 0, true, "old a"},  // no options: an existing file is never replaced
      {true, 1, 0, false, "new a"},  // overwrite: always
      {true, 0, 1, true, "new a"},   // newer only: the source is newer
      {true, 0, 1, false, "old a"},  // newer only: the destination is newer
  };
  for (const row& r : rows) {
    folder listing;
    make_copy_sample(&listing);
    if (!r.destination_older) {
      auto now = std::filesystem::last_write_time(root / "src/a.txt");
      std::filesystem::last_write_time(root / "dst/a.txt", now + std::chrono::hours(1));
    }
    folder_options_s options{r.overwrite, r.newer_only, 0, nullptr};
    // The second argument picks entries by item type, and this value takes them all.
    EXPECT_EQ(listing.copy_files(dir("dst").c_str(), 0xFFFFFFFFu, r.with_options ? &options : nullptr), 0);
    EXPECT_EQ(read_file("dst/a.txt"), r.expected_a) << r.overwrite << r.newer_only << r.destination_older;
    EXPECT_EQ(read_file("dst/b.txt"), "new b");
    // b.txt has no counterpart in the destination, so it is copied under every rule.
    EXPECT_EQ(listing.entry(1)->copied, 1);
    // Clears the tree so that the next row does not find the b.txt just copied.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
  }
}

TEST_F(FolderBulk, OverwriteTestAndApprovedList) {
  folder listing;
  make_copy_sample(&listing);
  mem_acd_s list{};
  // The options point to the list, so the test below fills it and the copy reads it back. Both
  // overwrite flags are 0, which leaves approval as the only way to replace a file.
  folder_options_s options{0, 0, 0, &list};
  std::filesystem::create_directories(root / "empty");
  EXPECT_EQ(listing.overwite_test(dir("empty").c_str(), 0xFFFFFFFFu, &options), 0);
  EXPECT_EQ(options.count, 0);
  EXPECT_EQ(list.used, 0);

  EXPECT_EQ(listing.overwite_test(dir("dst").c_str(), 0xFFFFFFFFu, &options), 0);
  ASSERT_EQ(options.count, 1);
  ASSERT_EQ(list.used, 1);
  // Points into the list's own memory, so it is valid only until the list is released.
  folder_overwrite_s* record = static_cast<folder_overwrite_s*>(list.pointer);
  EXPECT_STREQ(record->source_name, "a.txt");
  EXPECT_EQ(record->approve, 0u);
  EXPECT_EQ(record->source_size, 5u);
  EXPECT_EQ(record->destination_size, 5u);

  // Listed and not approved: kept; not listed: copied.
  EXPECT_EQ(listing.copy_files(dir("dst").c_str(), 0xFFFFFFFFu, &options), 0);
  EXPECT_EQ(read_file("dst/a.txt"), "old a");
  EXPECT_EQ(read_file("dst/b.txt"), "new b");
  // Set in the list itself, so the next copy sees it without the options being changed.
  record->approve = 1;
  EXPECT_EQ(listing.copy_files(dir("dst").c_str(), 0xFFFFFFFFu, &options), 0);
  EXPECT_EQ(read_file("dst/a.txt"), "new a");
  mem::release(&list);
}

TEST_F(FolderBulk, CopyMakesFoldersAndReportsFailures) {
  make_file("src/deep/x.txt", "x");
  make_file("src/y.txt", "y");
  folder listing;
  ASSERT_EQ(listing.append_to_list((dir("src") + "*.*").c_str(), -1, FOLDER_LOAD_RECURSE, 1), 0);
  // Neither out nor new exists yet, so the copy has to make both, and deep below them.
  EXPECT_EQ(listing.copy_files(dir("out/new").c_str(), 0xFFFFFFFFu, nullptr), 0);
  EXPECT_EQ(read_file("out/new/deep/x.txt"), "x");
  EXPECT_EQ(read_file("out/new/y.txt"), "y");

  // A source that vanished after the listing: its copy fails and says so.
  folder vanished;
  make_file("gone/z.txt");
  ASSERT_EQ(vanished.append_to_list((dir("gone") + "*.*").c_str(), -1, 0, 1), 0);
  std::filesystem::remove(root / "gone/z.txt");
  // The copy as a whole still returns 0; the entry alone tells of the failure.
  EXPECT_EQ(vanished.copy_files(dir("out").c_str(), 0xFFFFFFFFu, nullptr), 0);
  EXPECT_EQ(vanished.entry(0)->copied, 0);
  // Windows code 2, file not found.
  EXPECT_EQ(vanished.entry(0)->copy_error, 2);
  EXPECT_FALSE(std::filesystem::exists(root / "out/z.txt"));
}

TEST_F(FolderBulk, FolderThatCannotBeMadeIsLoggedAndSkipped) {
  make_file("src/a.txt", "a");
  // A file with this name keeps a folder from being made below it.
  make_file("blocker", "a file where a folder should go");
  folder listing;
  ASSERT_EQ(listing.append_to_list((dir("src") + "*.*").c_str(), -1, 0, 1), 0);
  // The word class names the type where another log, such as the maths function, is visible too.
  class log messages;
  listing.log = &messages;
  EXPECT_EQ(listing.copy_files(dir("blocker/inner").c_str(), 0xFFFFFFFFu, nullptr), 0);
  EXPECT_EQ(listing.entry(0)->copied, 0);
  EXPECT_NE(listing.entry(0)->copy_error, 0);
  std::vector<std::string> lines;
  for (int i = 0; i < messages.get_message_count(0); ++i) lines.push_back(messages.get_message_pointer(i));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Creating Folder \"" + dir("blocker/inner") + "\"");
  // Only the start is compared, as the rest of the line is the error's own text.
  EXPECT_EQ(lines[1].rfind("   Error: ", 0), 0u) << lines[1];
}

TEST_F(FolderBulk, CancelledCopyStops) {
  folder listing;
  make_copy_sample(&listing);
  class progress watcher;
  // Cancelled before the copy begins, so not even the first file may appear.
  watcher.cancel();
  listing.progress = &watcher;
  EXPECT_EQ(listing.copy_files(dir("out").c_str(), 0xFFFFFFFFu, nullptr), ERROR_CANCEL);
  EXPECT_FALSE(std::filesystem::exists(root / "out/a.txt"));
  EXPECT_FALSE(std::filesystem::exists(root / "out/b.txt"));
  EXPECT_EQ(listing.overwite_test(dir("dst").c_str(), 0xFFFFFFFFu, nullptr), ERROR_CANCEL);
}

TEST_F(FolderBulk, OpenCheckAndClose) {
  make_file("a.txt");
  make_file("b.txt");
  folder listing;
  ASSERT_EQ(listing.append_to_list((dir() + "*.*").c_str(), -1, 0, 1), 0);
  EXPECT_EQ(listing.check_status(0, 0xFFFFFFFFu), 0);
  EXPECT_EQ(listing.open_files(0, 0xFFFFFFFFu), 0);
  EXPECT_NE(listing.entry(0)->handle, INVALID_HANDLE_VALUE);
  {
    // The inner scope limits the counter to the second opening, which is refused with one box
    // because the files are already open.
    box_counter boxes;
    EXPECT_EQ(listing.open_files(0, 0xFFFFFFFFu), ERROR_CONDITION);
    EXPECT_EQ(boxes.count(), 1u);
  }
  EXPECT_EQ(listing.close_files(0xFFFFFFFFu), 0);
  EXPECT_EQ(listing.entry(0)->handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(listing.entry(1)->handle, INVALID_HANDLE_VALUE);

  std::filesystem::remove(root / "b.txt");
  listing.sort_list(FOLDER_SORT_NAME);
  EXPECT_EQ(listing.check_status(0, 0xFFFFFFFFu), 1);
  EXPECT_EQ(listing.entry(0)->status, 0);
  // The status joins the file error, the Windows class and the system's code 2 for a missing file.
  EXPECT_EQ(listing.entry(1)->status, ERROR_FILE | ERROR_CT_WINDOWS | 2);
  // b.txt is still missing, but the type filter passes over it and so nothing fails.
  EXPECT_EQ(listing.check_status(0, 2), 0);  // no entry of item type 2
}

TEST_F(FolderBulk, UnreadableFile) {
  make_file("locked.txt");
  std::filesystem::permissions(root / "locked.txt", std::filesystem::perms::none);
  // An administrator account can read the file in spite of its permissions, and the expected error
  // would then not occur.
  if (std::ifstream(root / "locked.txt").good()) GTEST_SKIP() << "permissions do not bind this user";
  folder listing;
  ASSERT_EQ(listing.append_to_list((dir() + "*.*").c_str(), -1, 0, 1), 0);
  EXPECT_EQ(listing.check_status(0, 0xFFFFFFFFu), 1);
  // Windows code 5, access denied.
  EXPECT_EQ(listing.entry(0)->status, ERROR_FILE | ERROR_CT_WINDOWS | 5);
}

TEST_F(FolderBulk, DeleteAndRecycle) {
  make_file("a.txt");
  make_file("b.txt");
  make_file("c.txt");
  folder listing;
  ASSERT_EQ(listing.append_to_list((dir() + "*.*").c_str(), -1, 0, 1), 0);
  listing.sort_list(FOLDER_SORT_NAME);
  // Gives c.txt another type, so that deleting type 1 must leave it for the recycling below.
  listing.entry(2)->item_type = 2;
  std::filesystem::remove(root / "b.txt");
  // b.txt is already gone and counts as the one failure.
  EXPECT_EQ(listing.delete_files(1), 1);
  EXPECT_EQ(listing.entry(0)->status, 0);
  EXPECT_EQ(listing.entry(1)->status, ERROR_FILE | ERROR_CT_WINDOWS | 2);
  EXPECT_FALSE(std::filesystem::exists(root / "a.txt"));
  EXPECT_TRUE(std::filesystem::exists(root / "c.txt"));

  std::filesystem::create_directories(root / "Trash");
  // Puts the Trash inside the test tree, so the user's own is not touched.
  platform::fs_set_trash_folder((root / "Trash").string().c_str());
  EXPECT_EQ(listing.recycle_files(2), 0);
  // Reset before the checks, as the setting belongs to the platform layer and would outlast this
  // test.
  platform::fs_set_trash_folder(nullptr);
  EXPECT_FALSE(std::filesystem::exists(root / "c.txt"));
  // Recycled files go into a files folder below the Trash, under their own name.
  EXPECT_TRUE(std::filesystem::exists(root / "Trash/files/c.txt"));
}

}  // namespace
