// file_object: misuse refusals, the sticky error state and its one box,
// reads at the end, handle recovery and its limits, spool mode, temporary
// and given files, the counters, the hooked-name rules and the live table.
#include "FrameWork/Support/files/file_object.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_temporary.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script_hooks.h"
#include "FrameWork/Support/files/tests/file_table_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/file_handle.h"
#include "Platform/user_interface.h"

namespace {

class FileObject : public ::testing::Test {
 protected:
  std::string make(const std::string& name, const std::string& text) {
    std::string full = folder.path(name);
    file_table_test_folder::put(full, text);
    return full;
  }
  static std::string contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  file_table_test_folder folder;
};

TEST_F(FileObject, SecondCreateIsRefusedAndKeepsTheFirstHandle) {
  std::string name = folder.path("a.txt");
  file_object object;
  ASSERT_EQ(object.create(name.c_str(), file::FO_WRITE, nullptr, "test"), 0);
  HANDLE first = object.handle;
  box_counter boxes;
  int result = 0;
  EXPECT_EQ(object.create(folder.path("b.txt").c_str(), file::FO_WRITE, &result, "test"), ERROR_CONDITION);
  EXPECT_EQ(result, ERROR_CONDITION);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(object.handle, first);
  EXPECT_STREQ(object.file_name, "");  // the refused create forgets the name first
  EXPECT_EQ(object.write("xy", 2), 0);
  EXPECT_EQ(object.close(), 0);
  EXPECT_EQ(contents(name), "xy");
}

TEST_F(FileObject, CreateAcceptsItsOwnNameBuffer) {
  std::string name = folder.path("own.txt");
  file_object object;
  std::strcpy(object.file_name, name.c_str());
  EXPECT_EQ(object.create(object.file_name, file::FO_WRITE, nullptr, nullptr), 0);
  EXPECT_EQ(std::string(object.file_name), name);
  // A created file is saved: it takes its name when it is closed.
  EXPECT_EQ(object.close(), 0);
  EXPECT_TRUE(file_table_test_folder::exists(name));
}

TEST_F(FileObject, FirstErrorIsStickyAndShownOnce) {
  std::string name = make("sticky.txt", "abc");
  file_object object;
  ASSERT_EQ(object.open(name.c_str(), file::FO_READ, nullptr, "owner"), 0);
  file::close(object.handle);  // the handle goes bad behind the object's back
  object.file_modified_time = FILETIME{0, 0};  // and recovery is not possible
  box_counter boxes;
  uint64_t size = 7;
  int first = object.get_size(&size);
  EXPECT_EQ(first, ERROR_FILE_IO | 6);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(object.is_in_error_state(), 1);
  EXPECT_EQ(boxes.count(), 1u);
  uint64_t other = object.other_count;
  uint64_t position = 0;
  EXPECT_EQ(object.get_position(&position), int(object.last_error));
  EXPECT_EQ(object.set_position(0), int(object.last_error));
  uint32_t attributes = 0;
  EXPECT_EQ(object.get_file_attributes(&attributes), int(object.last_error));
  EXPECT_EQ(object.other_count, other);  // nothing was tried
  EXPECT_EQ(boxes.count(), 1u);

  // After a reset the calls run again; a new failure returns the old code
  // without a second box.
  EXPECT_EQ(object.reset_error_state(), 0);
  uint32_t kept = object.last_error;
  EXPECT_EQ(object.get_position(&position), int(kept));
  EXPECT_EQ(object.other_count, other + 1);
  EXPECT_EQ(boxes.count(), 1u);
  object.handle = INVALID_HANDLE_VALUE;
}

TEST_F(FileObject, ErrorBoxShortensLongNamesAndNamesTheOwner) {
  struct name_case {
    size_t length;
    bool cut;
  } cases[] = {{63, false}, {64, true}, {100, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    std::string base(c.length - 4, 'n');
    base += ".txt";
    file_object object;
    std::strcpy(object.file_name, folder.path(base).c_str());
    object.set_owner_id("the owner");
    box_counter boxes;
    EXPECT_EQ(object.report_error("read", 1, uint32_t(ERROR_FILE | 5)), ERROR_FILE_IO | 5);
    ASSERT_EQ(boxes.count(), 1u);
    const std::string& text = platform::ui_last_box_text();
    std::string shown = c.cut ? base.substr(0, 60) + "..." : base;
    EXPECT_NE(text.find("File: " + shown + "\r"), std::string::npos) << text;
    EXPECT_NE(text.find("(read::1)"), std::string::npos) << text;
    EXPECT_NE(text.find("Owner: the owner"), std::string::npos) << text;
  }
}

TEST_F(FileObject, OwnerIdKeepsSixtyThreeCharacters) {
  file_object object;
  std::string id(70, 'o');
  object.set_owner_id(id.c_str());
  EXPECT_EQ(std::string(object.o_id), id.substr(0, 63));
  object.set_owner_id(nullptr);
  EXPECT_STREQ(object.o_id, "");
}

TEST_F(FileObject, ReadPastTheEndGivesTheBytesThereWere) {
  std::string name = make("hundred.bin", std::string(90, 'a') + "0123456789");
  file_object object;
  ASSERT_EQ(object.open(name.c_str(), file::FO_READ, nullptr, nullptr), 0);
  EXPECT_EQ(object.file_size, 100u);
  char buffer[100];
  int done = -1;
  EXPECT_EQ(object.read(buffer, 100, &done, 90), ERROR_EOD);
  EXPECT_EQ(done, 10);
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  EXPECT_EQ(object.read_count, 1u);
  EXPECT_EQ(object.read(buffer, 5, &done, 0), 0);
  EXPECT_EQ(done, 5);
}

TEST_F(FileObject, RecoveryIsLimitedAndRefusedForChangedFiles) {
  std::string name = make("recover.txt", "content");
  file_object object;
  ASSERT_EQ(object.open(name.c_str(), file::FO_READ | file::FO_SHARE_READ, nullptr, nullptr), 0);
  for (int i = 0; i < 21; ++i) ASSERT_EQ(object.attempt_handle_recovery(ERROR_FILE_IO | 6), 0) << i;
  EXPECT_EQ(object.recovery_count, 21u);
  EXPECT_EQ(object.attempt_handle_recovery(ERROR_FILE_IO | 6), ERROR_FILE_IO | 6);
  EXPECT_TRUE(object.is_file_open());

  file_object changed;
  ASSERT_EQ(changed.open(name.c_str(), file::FO_READ | file::FO_SHARE_READ, nullptr, nullptr), 0);
  std::filesystem::last_write_time(name, std::filesystem::last_write_time(name) - std::chrono::hours(1));
  EXPECT_EQ(changed.is_file_changed(), 1);
  EXPECT_EQ(changed.attempt_handle_recovery(ERROR_FILE_IO | 6), ERROR_FILE_IO | 6);
  EXPECT_EQ(changed.recovery_count, 0u);
}

TEST_F(FileObject, ReadRecoversABadHandle) {
  std::string name = make("reread.txt", "hello world");
  file_object object;
  ASSERT_EQ(object.open(name.c_str(), file::FO_READ, nullptr, nullptr), 0);
  char buffer[5];
  ASSERT_EQ(object.read(buffer, 5, nullptr), 0);
  // A handle that fails reads (opened for writing only) stands for one that
  // went bad; the object reopens the file and reads on from the same place.
  file::close(object.handle);
  object.handle = platform::file_create(folder.path("write-only.txt").c_str(), false, false);
  ASSERT_NE(object.handle, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(platform::file_seek(object.handle, 5));
  EXPECT_EQ(object.read(buffer, 5, nullptr), 0);
  EXPECT_EQ(std::string(buffer, 5), " worl");
  EXPECT_EQ(object.recovery_count, 1u);
  EXPECT_EQ(object.is_in_error_state(), 0);
}

TEST_F(FileObject, OpenWithModeMinusOneReusesTheModeAndSpools) {
  std::string name = make("spool.log", "");
  file_object object;
  ASSERT_EQ(object.open(name.c_str(), file::FO_WRITE | file::FO_FORCE_SPOOL, nullptr, nullptr), 0);
  EXPECT_TRUE(object.c_flags & file_object::FOC_SPOOL);
  ASSERT_EQ(object.close(), 0);
  object.c_flags = 0;  // close keeps name and mode; the flag must come back from the mode
  ASSERT_EQ(object.open(nullptr, -1, nullptr, nullptr), 0);
  EXPECT_EQ(object.fo_mode, uint32_t(file::FO_WRITE | file::FO_FORCE_SPOOL));
  EXPECT_TRUE(object.c_flags & file_object::FOC_SPOOL);
  ASSERT_EQ(object.write("one\n", 4), 0);
  EXPECT_EQ(contents(name), "one\n");  // visible at once
  ASSERT_EQ(object.write("two\n", 4), 0);  // the reopened handle writes at the end
  EXPECT_EQ(contents(name), "one\ntwo\n");
}

TEST_F(FileObject, TemporaryObjectDeletesItsFileAndEntry) {
  std::string name;
  {
    file_object object;
    ASSERT_EQ(object.get_temp_filename(".dat", "fo-test"), 0);
    name = object.file_name;
    ASSERT_GE(file::tfm_find_file(name.c_str()), 0);
    box_counter boxes;
    EXPECT_EQ(object.get_temp_filename(".dat", "again"), ERROR_CONDITION);  // in use
    EXPECT_EQ(boxes.count(), 1u);
    ASSERT_EQ(object.create(file::FO_WRITE, "fo-test"), 0);
    ASSERT_EQ(object.write("tmp", 3), 0);
  }
  EXPECT_FALSE(file_table_test_folder::exists(name));
  EXPECT_EQ(file::tfm_find_file(name.c_str()), ERROR_EOD);
}

TEST_F(FileObject, GivenHandleIsNeitherClosedNorDeleted) {
  std::string name = make("given.txt", "keep");
  HANDLE handle = file::open(name.c_str(), file::FO_READ);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  {
    file_object object;
    object.c_flags |= file_object::FOC_DELETE_ON_DESTRUCT;
    ASSERT_EQ(object.give_file(name.c_str(), handle, 1), 0);
    box_counter boxes;
    EXPECT_EQ(object.give_file(name.c_str(), handle, 1), ERROR_CONDITION);
    EXPECT_EQ(object.delete_file(), ERROR_CONDITION);
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_EQ(object.close(), 0);
    EXPECT_EQ(object.handle, handle);
  }
  EXPECT_TRUE(file_table_test_folder::exists(name));
  char byte = 0;
  EXPECT_EQ(file::read(handle, &byte, 1), 0);  // still open
  EXPECT_EQ(byte, 'k');
  file::close(handle);
}

TEST_F(FileObject, InternalPositionsAreNotCountedAsOtherOperations) {
  std::string name = make("count.txt", "0123456789");
  file_object object;
  ASSERT_EQ(object.open(name.c_str(), file::FO_WRITE, nullptr, nullptr), 0);
  uint64_t other = object.other_count;
  EXPECT_EQ(object.set_position(uint64_t(3), 1), 0);
  EXPECT_EQ(object.other_count, other);
  EXPECT_EQ(object.set_position(4), 0);
  EXPECT_EQ(object.other_count, other + 1);
  int position = 0;
  EXPECT_EQ(object.get_position(&position), 0);
  EXPECT_EQ(position, 4);
  EXPECT_EQ(object.set_end_of_file(6), 0);
  EXPECT_EQ(object.close(), 0);
  EXPECT_EQ(contents(name), "012345");
}

TEST_F(FileObject, DeleteFileRemovesAndEmpties) {
  std::string name = make("gone.txt", "x");
  file_object object;
  ASSERT_EQ(object.open(name.c_str(), file::FO_WRITE, nullptr, "me"), 0);
  EXPECT_EQ(object.delete_file(), 0);
  EXPECT_FALSE(file_table_test_folder::exists(name));
  EXPECT_EQ(object.has_file(nullptr), 0);
  EXPECT_STREQ(object.o_id, "");
  EXPECT_EQ(object.file_size, ~0ull);
}

// A name in a synchronised cloud folder of the user's profile (the folder
// above the desktop).
std::string synced(const std::string& rest) {
  char desktop[file::PATH_BUFFER_SIZE];
  file::get_desktop_path(desktop);
  std::string profile = std::filesystem::path(desktop).parent_path().parent_path().string();
  return profile + "/Dropbox/docs/" + rest;
}

TEST_F(FileObject, HookedNamesSkipTildesAndTemporaryExtensions) {
  file_hook_scope_s& scope = file_object::hook_scope();
  scope.scope_flags = file_object::FOH_SCOPE_CLOUD;
  struct hook_case {
    std::string name;
    const char* wildcards;
    int hooked;
  } cases[] = {
      {synced("report.htm"), "", 1},          {synced("~report.htm"), "", 0},
      {synced("report.tmp"), "", 0},          {synced("report.TMP"), "", 0},
      {synced("report.~sav"), "", 0},         {"/nowhere/docs/report.htm", "", 0},
      {synced("report.htm"), "*.xml", 0},     {synced("report.htm"), "*.xml;*.htm", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + c.wildcards);
    std::strcpy(scope.wildcards, c.wildcards);
    EXPECT_EQ(file_object::is_hooked_file_type(c.name.c_str()), c.hooked);
  }
  scope.scope_flags = 0;
  EXPECT_EQ(file_object::is_hooked_file_type(synced("report.htm").c_str()), 0);
  scope.wildcards[0] = 0;
  EXPECT_EQ(file_object::run_hook(file_object::HOOK_CREATE, "preprocess", ""), 0);  // none installed
  EXPECT_EQ(file_object::is_hook_managed(synced("report.htm").c_str()), 0);
}

// Hook scripts see the operation and the parameter text; a negative answer
// before a create refuses it, and a watched open that fails is reported to
// the hook. Names in a synchronised folder that does not exist keep the
// user's own folders untouched.
TEST_F(FileObject, HooksRefuseAndWatch) {
  // The scripts print the code, the step and the parameter text.
  std::string script = make("hooks.cx",
                            "int refuse(int code, string f, string p) { printf(\"%d %s [%s]\\n\", code, f, p); return -5; }\n"
                            "int watch(int code, string f, string p) { printf(\"%d %s [%s]\\n\", code, f, p); return 1; }\n");
  sl_hook_control hooks;
  ASSERT_EQ(hooks.add_hook(file_object::HOOK_CREATE, script.c_str(), "refuse"), 0);
  ASSERT_EQ(hooks.add_hook(file_object::HOOK_OPEN, script.c_str(), "watch"), 1);
  file_hook_scope_s& scope = file_object::hook_scope();
  scope.control = &hooks;
  scope.scope_flags = file_object::FOH_SCOPE_CLOUD;
  std::string name = synced("qvx-test-missing/none.htm");

  file_object created;
  int result = 0;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(created.create(name.c_str(), file::FO_WRITE, &result, "me"), -5);
  std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(result, -5);
  EXPECT_FALSE(created.is_file_open());
  EXPECT_EQ(printed, "2 preprocess [filename: " + name + "; f_mode: 1; caller_id: me]\n");

  file_object opened;
  ::testing::internal::CaptureStdout();
  int code = opened.open(name.c_str(), file::FO_READ, nullptr, nullptr);
  printed = ::testing::internal::GetCapturedStdout();
  EXPECT_LT(code, 0);
  EXPECT_TRUE(opened.hook_state & file_object::FOH_WATCHED);
  EXPECT_EQ(printed, "6 preprocess [filename: " + name + "; f_mode: 0; caller_id: ]\n6 error [filename: " + name +
                         "; error: " + std::to_string(code) + "]\n");

  // Files outside the hook scope run nothing.
  std::string local = folder.path("plain.txt");
  ::testing::internal::CaptureStdout();
  file_object plain;
  EXPECT_EQ(plain.create(local.c_str(), file::FO_WRITE, nullptr, nullptr), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  scope.control = nullptr;
  scope.scope_flags = 0;
  hooks.release();
}

TEST_F(FileObject, LiveTableDropsDestroyedObjects) {
  std::string name = make("table.txt", "t");
  auto slot_of = [](const file_object* object) {
    for (int i = 0; i < file_object::open_object_count(); ++i)
      if (file_object::open_object(i) == object) return i;
    return -1;
  };
  int slot;
  {
    file_object object;
    EXPECT_EQ(slot_of(&object), -1);  // registered only when it gets a file
    ASSERT_EQ(object.open(name.c_str(), file::FO_READ, nullptr, nullptr), 0);
    slot = slot_of(&object);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(file_object::is_valid_class(&object), 1);
  }
  EXPECT_EQ(file_object::open_object(slot), nullptr);
  file_object again;
  ASSERT_EQ(again.open(name.c_str(), file::FO_READ, nullptr, nullptr), 0);
  EXPECT_GE(slot_of(&again), 0);
  EXPECT_EQ(file_object::is_valid_class(nullptr), 0);
}

// Objects made and destroyed on several threads at once leave the live
// table with valid objects or empty slots only.
TEST_F(FileObject, LiveTableUnderManyThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([this, t] {
      for (int i = 0; i < 200; ++i) {
        file_object object;
        object.give_file(folder.path("t" + std::to_string(t)).c_str(), INVALID_HANDLE_VALUE, 1);
      }
    });
  file_object kept;
  kept.give_file(folder.path("kept").c_str(), INVALID_HANDLE_VALUE, 1);
  for (std::thread& thread : threads) thread.join();
  int live = 0;
  for (int i = 0; i < file_object::open_object_count(); ++i) {
    file_object* object = file_object::open_object(i);
    if (!object) continue;
    EXPECT_EQ(file_object::is_valid_class(object), 1);
    ++live;
  }
  EXPECT_GE(live, 1);
}

}  // namespace
