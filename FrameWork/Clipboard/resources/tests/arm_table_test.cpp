// The temporary resource table: names from the record's folder, base and
// counter, look-ups, the CSV form of an entry, bad indexes, and what owner
// deletion, release and destruction leave on disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/Clipboard/resources/arm_table.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/file_handle.h"
#include "Platform/file_system.h"
#include "Platform/module_path.h"
#include "Platform/user_interface.h"

namespace {

// The value stands in for a window and no window is opened for it. The table tests use it to tell
// owners apart, and as the number printed in an entry's CSV form.
HWND window(uintptr_t value) { return reinterpret_cast<HWND>(value); }

bool exists(const std::string& name) {
  platform::file_status status;
  return platform::fs_status(name.c_str(), &status);
}

// A record whose temporary folder is the test's own, with the base "ab".
class ArmTable : public ::testing::Test {
 protected:
  // The table outlives a single test, since arm_destroy is called without an object, so entries
  // left by an earlier one are dropped first. The application's record is copied whole and only
  // the folder and base change in the copy; the application's own record stays as it was.
  void SetUp() override {
    copy_paste::arm_destroy();
    folder = platform::temp_folder() + "arm_table_test/";
    platform::fs_make_directory(folder.c_str());
    std::memcpy(&record, support::app(), sizeof record);
    support::set_record_text(record.tmp_path, folder);
    support::set_record_text(record.tmp_base, "ab");
    platform::ui_set_quiet(true);
    ASSERT_EQ(copy_paste::set_app_data(&record), 0);
  }
  // The table is destroyed while the test's record is still set, and only then does the
  // application's record come back for the tests that follow.
  void TearDown() override {
    copy_paste::arm_destroy();
    copy_paste::set_app_data(support::app());
    platform::ui_set_quiet(false);
  }
  // Returns the name that arm_add_file wrote into the entry. A failed add is reported with EXPECT
  // because ASSERT can't be used in a function that returns a value.
  std::string add(const char* source, HWND owner, int* index = nullptr) {
    cb_arm_entry_s entry{};
    std::snprintf(entry.source, sizeof entry.source, "%s", source);
    entry.flag = 1;
    entry.owner = owner;
    EXPECT_EQ(object.arm_add_file(&entry, index), 0) << source;
    return entry.temp_name;
  }
  // Static, so the address given to set_app_data stays valid after a fixture object is gone.
  static dll_control_s record;
  std::string folder;
  copy_paste object;
};
dll_control_s ArmTable::record;

TEST_F(ArmTable, NamesFromFolderBaseAndCounter) {
  add("/docs/first.txt", nullptr);  // makes the table
  // The counter steps before it is used: 0x00FE gives 00ff, and 0xFFFF wraps to 0000. It is
  // written as four lower-case hex digits. The extension keeps its case and starts at the last dot
  // of the file name, so the dot in the folder "docs.d" doesn't count and "archive.tar.gz" gives
  // ".gz".
  struct row {
    uint16_t counter;
    const char* source;
    const char* name;
  } rows[] = {
      {0x00FE, "/docs/logo.gif", "ab_00ff.gif"},
      {0x00FF, "/docs/logo.gif", "ab_0100.gif"},
      {0xFFFF, "/docs/page.HTM", "ab_0000.HTM"},
      {0x0010, "/docs/no_extension", "ab_0011"},
      {0x0020, "/docs.d/archive.tar.gz", "ab_0021.gz"},
  };
  for (const row& r : rows) {
    clip_resources::set_name_counter(r.counter);
    EXPECT_EQ(add(r.source, window(0x10)), folder + r.name) << r.source;
    EXPECT_TRUE(exists(folder + r.name)) << r.name;
  }
}

TEST_F(ArmTable, TakenNameMovesOnWithoutOverwriting) {
  add("/docs/first.txt", nullptr);
  const std::string live = folder + "ab_0031.png";
  HANDLE made = platform::file_create(live.c_str(), false, false);
  ASSERT_NE(made, INVALID_HANDLE_VALUE);
  platform::file_write(made, "live", 4);
  platform::file_close(made);
  // The next name would be ab_0031.png, which is on disk, so the add steps once more to 0032.
  clip_resources::set_name_counter(0x0030);
  EXPECT_EQ(add("/docs/picture.png", nullptr), folder + "ab_0032.png");
  platform::file_status status;
  ASSERT_TRUE(platform::fs_status(live.c_str(), &status));
  EXPECT_EQ(status.size, 4u) << "the live file is kept";
  platform::fs_status(live.c_str(), &status);
  // This file was never an entry, so destroying the table would leave it behind.
  std::remove(live.c_str());
}

TEST_F(ArmTable, LookUps) {
  int first = -1, second = -1;
  const std::string name = add("/Docs/Logo.GIF", window(0x1A2B), &first);
  add("/docs/other.gif", window(0x99), &second);
  // A hit needs both the owner and the source, the latter in any letter case. A null owner is no
  // wildcard: it misses an entry that has one.
  struct row {
    HWND owner;
    const char* source;
    int result;
    int index;
  } rows[] = {
      {window(0x1A2B), "/docs/logo.gif", 0, first},
      {window(0x1A2B), "/DOCS/LOGO.GIF", 0, first},
      {window(0x99), "/docs/logo.gif", ERROR_EOD, -1},
      {nullptr, "/docs/logo.gif", ERROR_EOD, -1},
      {window(0x99), "/docs/OTHER.gif", 0, second},
  };
  for (const row& r : rows) {
    // Set afresh for each row, so an index left by an earlier hit can't pass for the result of a
    // miss.
    int index = -1;
    EXPECT_EQ(object.arm_find_file(r.owner, r.source, &index), r.result) << r.source;
    EXPECT_EQ(index, r.index) << r.source;
  }
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  int index = -1;
  EXPECT_EQ(object.arm_find_temp_name(upper.c_str(), &index), 0);
  EXPECT_EQ(index, first);
  EXPECT_EQ(object.arm_find_temp_name("/nowhere/ab_0000.gif", nullptr), ERROR_EOD);
  // An empty table finds nothing.
  copy_paste::arm_destroy();
  EXPECT_EQ(object.arm_find_file(window(0x1A2B), "/docs/logo.gif", nullptr), ERROR_EOD);
  EXPECT_EQ(object.arm_find_temp_name(name.c_str(), nullptr), ERROR_EOD);
}

TEST_F(ArmTable, EntryAsCsvRecord) {
  cb_arm_entry_s entry{};
  std::snprintf(entry.source, sizeof entry.source, "/my docs/a,b.gif");
  std::snprintf(entry.temp_name, sizeof entry.temp_name, "/tmp/ab_00ff.gif");
  entry.flag = 1;
  entry.owner = window(0x1A2B);
  char out[1024];
  ASSERT_EQ(object.arm_entry_to_string(&entry, out, 0), 0);
  // Commas inside a field become %2C, so the three bare commas always separate four fields:
  // source, temporary name, flag, and owner in upper-case hex without a prefix.
  EXPECT_STREQ(out, "%2Fmy%20docs%2Fa%2Cb.gif,%2Ftmp%2Fab_00ff.gif,1,1A2B");
  entry.owner = nullptr;
  entry.flag = 0;
  ASSERT_EQ(object.arm_entry_to_string(&entry, out, 0), 0);
  EXPECT_STREQ(out, "%2Fmy%20docs%2Fa%2Cb.gif,%2Ftmp%2Fab_00ff.gif,0,0");
  // The index form reads the slot.
  int index = -1;
  const std::string name = add("/docs/x.png", window(0xBEEF), &index);
  ASSERT_EQ(object.arm_entry_to_string(index, out, 0), 0);
  // Only the tail is compared, because the temporary name in front of it depends on the folder and
  // the counter.
  EXPECT_NE(std::string(out).find(",1,BEEF"), std::string::npos) << out;
}

TEST_F(ArmTable, IndexesOutsideTheSlots) {
  add("/docs/a.gif", nullptr);
  add("/docs/b.gif", nullptr);
  const int count = clip_resources::slot_total();
  ASSERT_EQ(count, 2);
  cb_arm_entry_s out{};
  char text[256];
  const uint64_t boxes = platform::ui_box_count();
  // With two slots the valid indexes are 0 and 1, so these are the nearest ones outside on either
  // side.
  for (int index : {-1, count}) {
    EXPECT_EQ(object.arm_get_entry(index, &out), ERROR_FATAL) << index;
    EXPECT_EQ(object.arm_entry_to_string(index, text, 0), ERROR_FATAL) << index;
  }
  // At most one rather than exactly one: an earlier test in the same process may already have used
  // up the box.
  EXPECT_LE(platform::ui_box_count(), boxes + 1) << "one box per process";
  EXPECT_EQ(object.arm_get_entry(count - 1, &out), 0);
  EXPECT_STREQ(out.source, "/docs/b.gif");
}

TEST_F(ArmTable, OwnersReleaseAndDestroy) {
  const std::string owned_a = add("/docs/a.gif", window(0x10));
  const std::string owned_b = add("/docs/b.gif", window(0x20));
  const std::string loose = add("/docs/c.gif", nullptr);
  EXPECT_TRUE(clip_resources::orphan_flag());
  ASSERT_EQ(object.arm_delete_owner(window(0x10)), 0);
  EXPECT_FALSE(exists(owned_a));
  EXPECT_TRUE(exists(owned_b));
  EXPECT_EQ(object.arm_find_file(window(0x10), "/docs/a.gif", nullptr), ERROR_EOD);
  // The freed slot is handed out again.
  int index = -1;
  add("/docs/d.gif", window(0x30), &index);
  // Four adds but three slots, because d.gif took the slot that a.gif left. The total counts
  // slots, not adds.
  EXPECT_EQ(clip_resources::slot_total(), 3);
  // The release keeps what clipboard data refers to: the entries without owner.
  ASSERT_EQ(object.arm_release_orphans(), 0);
  EXPECT_FALSE(clip_resources::orphan_flag());
  EXPECT_FALSE(exists(owned_b));
  EXPECT_TRUE(exists(loose));
  EXPECT_EQ(object.arm_find_temp_name(loose.c_str(), nullptr), 0);
  // Nothing to release until an entry without owner comes again.
  const std::string owned_e = add("/docs/e.gif", window(0x40));
  // The new entry has an owner, so the flag is still down and the call succeeds without deleting
  // e.gif, though an owned entry would go in a real release.
  ASSERT_EQ(object.arm_release_orphans(), 0);
  EXPECT_TRUE(exists(owned_e));
  // Unlike the release, destruction deletes the files of entries with and without an owner.
  ASSERT_EQ(copy_paste::arm_destroy(), 0);
  EXPECT_FALSE(exists(loose));
  EXPECT_FALSE(exists(owned_e));
}

TEST_F(ArmTable, DestroyWithoutTableTouchesNothing) {
  copy_paste::arm_destroy();
  // Named just as the table would name a file, to show that destruction goes by its entries and
  // not by what the folder holds.
  const std::string bystander = folder + "ab_0001.gif";
  HANDLE made = platform::file_create(bystander.c_str(), false, false);
  ASSERT_NE(made, INVALID_HANDLE_VALUE);
  platform::file_close(made);
  EXPECT_EQ(copy_paste::arm_destroy(), 0);
  EXPECT_TRUE(exists(bystander));
  std::remove(bystander.c_str());
}

}  // namespace
