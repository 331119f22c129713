// The handle layer: share modes between opens, retries while a file is
// held, open results, reads and writes at positions, deletes and the boxes
// for failed opens; temporary files and web addresses through the tables.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "FrameWork/Support/files/file_cache.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_temporary.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/tests/file_table_test_folder.h"
#include "FrameWork/Support/core/tests/settings_test_folder.h"
#include "FrameWork/Support/core/tests/test_support.h"
#include "Platform/user_interface.h"

namespace {

using namespace file;

constexpr int SHARE_ALL = FO_SHARE_READ | FO_SHARE_WRITE;
// Failed opens return these bits joined with a Windows error number. The ones used below are 2 for
// a missing file, 3 for a missing path, 5 for access denied and 32 for a sharing violation.
constexpr int CT_FILE = ERROR_FILE | ERROR_CT_WINDOWS;

// A clock that moves only when the code sleeps.
uint64_t fake_now = 0;
// Each wait the code asks for is recorded in order, so a test can compare the whole retry pattern
// without spending real time.
std::vector<uint32_t> fake_sleeps;
uint64_t fake_tick() { return fake_now; }
void fake_sleep(uint32_t milliseconds) {
  fake_sleeps.push_back(milliseconds);
  fake_now += milliseconds;
}
// The file layer is handed the address of this object, so it must exist for as long as it is
// installed; being static, it does.
const wait_clock fake_clock = {fake_tick, fake_sleep};

// Every test starts with the fake clock at zero and no recorded waits, and the fixture takes the
// clock away again afterwards. The box counter lets a test state whether a failure was shown to
// the user or just returned.
class FileHandle : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_now = 0;
    fake_sleeps.clear();
    set_wait_clock(&fake_clock);
  }
  void TearDown() override { set_wait_clock(nullptr); }
  std::string make(const std::string& name, const std::string& text) {
    std::string path = folder.path(name);
    settings_test_folder::put(path, text);
    return path;
  }
  settings_test_folder folder;
  box_counter boxes;
};

// Sharing is checked in both directions: the second open must allow what the first is doing, and
// the first must allow what the second wants. A file being created counts as written to. So with a
// creator that shares reading, a reader sharing everything gets in, while a reader sharing only
// reading fails with 32.
TEST_F(FileHandle, ShareModesDecideWhetherASecondOpenMayFollow) {
  struct share_case {
    bool first_creates;
    int first;
    int second;  // an open
    int expected_error;
  } cases[] = {
      {true, 0, SHARE_ALL, 32},                                 // the first denies everything
      {true, FO_SHARE_READ, SHARE_ALL, 0},                      // a reader beside a writer that lets it
      {true, FO_SHARE_READ, FO_SHARE_READ, 32},                 // the second denies the first's writing
      {false, FO_SHARE_READ, FO_SHARE_READ, 0},                 // two readers
      {false, FO_SHARE_READ, FO_WRITE | SHARE_ALL, 32},         // the first denies writing
      {false, SHARE_ALL, FO_WRITE | SHARE_ALL, 0},              // full sharing
      {false, FO_WRITE | SHARE_ALL, FO_SHARE_READ, 32},         // a reader that denies the writer
  };
  for (const auto& c : cases) {
    std::string name = make("shared.txt", "data");
    // Starting at 1 makes sure that a successful open really writes 0.
    int result = 1;
    HANDLE first = c.first_creates ? create(name.c_str(), c.first, &result) : open(name.c_str(), c.first, &result);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    HANDLE second = open(name.c_str(), c.second, &result);
    EXPECT_EQ(result, c.expected_error ? CT_FILE | c.expected_error : 0) << c.first << " " << c.second;
    if (second != INVALID_HANDLE_VALUE) {
      EXPECT_EQ(close(second), 0);
    }
    EXPECT_EQ(close(first), 0);
    // Once the first is closed, its rules are gone.
    second = open(name.c_str(), c.second, &result);
    EXPECT_NE(second, INVALID_HANDLE_VALUE);
    close(second);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

// Opens that deny each other, started at once: the share rules are tested
// and taken in one step, so exactly one of them has the file each round.
TEST_F(FileHandle, OpensThatDenyEachOtherNeverBothSucceed) {
  // All threads open the same file for writing without sharing, so any two of them exclude each
  // other.
  std::string name = make("raced.txt", "data");
  constexpr int OPENERS = 8;
  for (int round = 0; round < 200; ++round) {
    std::atomic<int> ready{0}, opened{0};
    // Each thread writes to its own slot, so the vector needs no lock; it is read after all
    // threads have been joined.
    std::vector<HANDLE> handles(OPENERS, INVALID_HANDLE_VALUE);
    std::vector<std::thread> openers;
    for (int i = 0; i < OPENERS; ++i)
      openers.emplace_back([&, i] {
        ready.fetch_add(1);
        // The threads spin here until the last has arrived, so the opens overlap as closely as
        // possible. If they simply started one after another, a gap between testing and taking the
        // rules could go unnoticed.
        while (ready.load() < OPENERS) {
        }
        int result = 0;
        handles[size_t(i)] = open(name.c_str(), FO_WRITE, &result);
        if (handles[size_t(i)] != INVALID_HANDLE_VALUE) opened.fetch_add(1);
        else EXPECT_EQ(result, CT_FILE | 32);
      });
    for (auto& opener : openers) opener.join();
    ASSERT_EQ(opened.load(), 1) << "round " << round;
    // The winner's handle is closed after the join. Closed inside its thread, it would free the
    // file for a slower thread, and two opens could rightly succeed in one round.
    for (HANDLE handle : handles)
      if (handle != INVALID_HANDLE_VALUE) close(handle);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(FileHandle, RetriesWaitOnlyForSharingViolations) {
  std::string name = make("held.txt", "x");
  // No share flag is given, so this handle blocks every later open of the file until it is closed
  // at the end.
  HANDLE holder = open(name.c_str(), FO_READ);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  int result = 0;
  // Without a waiting flag there is a single try and no sleep.
  EXPECT_EQ(create(name.c_str(), FO_WRITE, &result), INVALID_HANDLE_VALUE);
  EXPECT_EQ(result, CT_FILE | 32);
  EXPECT_TRUE(fake_sleeps.empty());

  // Thirty tries, 500 ms apart.
  EXPECT_EQ(create(name.c_str(), FO_DELAY_CREATE, &result), INVALID_HANDLE_VALUE);
  EXPECT_EQ(result, CT_FILE | 32);
  // Waits fall between tries, so thirty tries make 29 of them, or 14.5 s on the fake clock.
  EXPECT_EQ(fake_sleeps, std::vector<uint32_t>(29, 500));

  // Tries every second until 15 s have passed.
  fake_sleeps.clear();
  fake_now = 0;
  EXPECT_EQ(open(name.c_str(), FO_WAIT_OPEN, &result), INVALID_HANDLE_VALUE);
  EXPECT_EQ(result, CT_FILE | 32);
  // After 15 waits exactly 15000 ms have passed, which is not yet over the limit, so a sixteenth
  // follows and the loop ends at 16000 ms.
  EXPECT_EQ(fake_sleeps, std::vector<uint32_t>(16, 1000));

  // Any other failure ends the loop at once.
  fake_sleeps.clear();
  EXPECT_EQ(open(folder.path("none.txt").c_str(), FO_WAIT_OPEN, &result), INVALID_HANDLE_VALUE);
  EXPECT_EQ(result, CT_FILE | 2);
  EXPECT_EQ(create(folder.path("no/x.txt").c_str(), FO_DELAY_CREATE, &result), INVALID_HANDLE_VALUE);
  EXPECT_EQ(result, CT_FILE | 3);
  EXPECT_TRUE(fake_sleeps.empty());
  close(holder);
}

// Names are translated before they reach the file system: a file address loses its scheme and an
// optional localhost, and %20 becomes a blank. Failures are returned through the result without a
// box.
TEST_F(FileHandle, OpenResultsForNamesAndAddresses) {
  std::string name = make("plain.txt", "plain");
  make("with blank.txt", "");
  struct open_case {
    std::string name;
    int flags;
    int expected;
  } cases[] = {
      {folder.path("missing.txt"), 0, CT_FILE | 2},
      {folder.path("missing/x.txt"), 0, CT_FILE | 3},
      {folder.folder.string(), 0, CT_FILE | 5},  // a folder is no file
      {"ftp://example.com/x.txt", 0, int(0x85400032u)},
      {"http://example.com/x.txt", FO_WRITE, int(0x85400005u)},
      {"file://" + name, 0, 0},
      {"file://localhost" + name, FO_WRITE, 0},
      {"file://" + folder.path("with%20blank.txt"), 0, 0},
      {"file://server" + name, 0, CT_FILE | 3},  // another host is a UNC name
      {"C:/Data/x.txt", 0, CT_FILE | 3},  // drive letters never reach the file system
      {"\\\\srv\\docs\\x.txt", 0, CT_FILE | 3},
      {"\\\\?\\" + name, 0, 0},  // the long-path prefix is dropped
  };
  // The handle must be invalid exactly when an error is expected, so a code and a usable handle
  // can never come back together. The constants written in hexadecimal exceed the range of int,
  // hence the casts in the table.
  for (const auto& c : cases) {
    int result = 1;
    HANDLE handle = open(c.name.c_str(), c.flags, &result);
    EXPECT_EQ(result, c.expected) << c.name;
    EXPECT_EQ(handle == INVALID_HANDLE_VALUE, c.expected != 0) << c.name;
    if (handle != INVALID_HANDLE_VALUE) close(handle);
  }
  EXPECT_EQ(boxes.count(), 0u);
  // An overlapped open of an address is an internal error.
  int result = 0;
  // Unlike the rows above, this failure also shows a box, which is why the count goes from 0 to 1.
  EXPECT_EQ(open("http://example.com/x", FO_WANT_OVERLAPPED, &result), INVALID_HANDLE_VALUE);
  EXPECT_EQ(result, int(0x85400032u));
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(FileHandle, ReadsWritesAndPositions) {
  std::string name = folder.path("data.bin");
  HANDLE handle = create(name.c_str(), FO_WRITE);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  std::string hundred(100, 'a');
  ASSERT_EQ(write(handle, hundred.data(), 100), 0);
  // The casts on the position pick between the 32-bit and 64-bit overloads. Writing two bytes at
  // 10 replaces what is there, so the file keeps its 100 bytes.
  ASSERT_EQ(write(handle, "XY", 2, uint64_t(10)), 0);  // at a position
  char buffer[128] = {};
  int done = -1;
  // A read that reaches the end early still delivers what there is: from 60, a request for 100
  // bytes fills 40 and returns ERROR_EOD. Callers have to look at the count before treating this
  // code as a failure.
  EXPECT_EQ(read(handle, buffer, 100, &done, uint32_t(60)), ERROR_EOD);  // 40 left
  EXPECT_EQ(done, 40);
  EXPECT_EQ(read(handle, buffer, 2, &done, uint64_t(10)), 0);
  EXPECT_EQ(std::string(buffer, 2), "XY");
  int position = 0;
  EXPECT_EQ(get_position(handle, &position), 0);
  // A read at a given position also moves the handle's own position: 10 plus 2 bytes read is 12.
  EXPECT_EQ(position, 12);
  EXPECT_EQ(set_position_end(handle, &position), 0);
  EXPECT_EQ(position, 100);
  // The same call cuts the file to 20 bytes and later extends it to 300.
  EXPECT_EQ(set_end_of_file(handle, 20), 0);
  uint32_t size = 0;
  EXPECT_EQ(get_size(handle, &size), 0);
  EXPECT_EQ(size, 20u);
  EXPECT_EQ(set_end_of_file(handle, 300), 0);  // extends
  EXPECT_EQ(get_size(handle, &size), 0);
  EXPECT_EQ(size, 300u);
  EXPECT_EQ(boxes.count(), 0u);

  // Bad input: a negative count, a missing buffer, a negative position.
  EXPECT_EQ(read(handle, nullptr, 4, &done), ERROR_FILE_IO | 87);
  EXPECT_EQ(write(handle, buffer, -1), ERROR_FILE_IO | 87);
  EXPECT_EQ(set_position(handle, -5, 1), ERROR_FILE_IO | 87);
  EXPECT_EQ(set_end_of_file(handle, -1), ERROR_FILE_IO);
  EXPECT_EQ(close(handle), 0);
  // A read-only handle cannot be written.
  handle = open(name.c_str(), FO_SHARE_READ);
  EXPECT_EQ(write(handle, "x", 1), ERROR_FILE_IO | 6);
  close(handle);
}

TEST_F(FileHandle, DeletingFilesAndHandles) {
  std::string name = make("gone.txt", "x");
  HANDLE handle = open(name.c_str(), 0);
  // Passing the open handle hands it over: the call closes it, so the test must not close it
  // again.
  EXPECT_EQ(delete_file(name.c_str(), handle, 0), 0);  // closes it first
  EXPECT_FALSE(std::filesystem::exists(name));
  EXPECT_EQ(boxes.count(), 0u);
  // The same missing file gives two different codes. With FO_NO_ERROR_REPORT the failure is
  // returned quietly; without it a box appears and the code belongs to the ERROR_WINDOWS_API
  // class. Code that compares results must know which form it asked for.
  EXPECT_EQ(delete_file(name.c_str(), FO_NO_ERROR_REPORT), int(0x85400002u));
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(delete_file(name.c_str()), ERROR_WINDOWS_API | 2);
  EXPECT_EQ(boxes.count(), 1u);
  // A folder is not deleted as a file.
  EXPECT_EQ(delete_file(folder.folder.string().c_str(), FO_NO_ERROR_REPORT), int(0x85400005u));
}

// The wording depends on the number in the code's low part, and the name is split into file and
// folder. For a web address the query is dropped from the file name. A file class with number 0 is
// an unknown error, while a plain 0 is no error and shows nothing.
TEST_F(FileHandle, OpenFailureBoxesNameTheFileAndItsFolder) {
  struct report_case {
    std::string name;
    int code;
    std::string shows;
  } cases[] = {
      {"/data/reports/q1.txt", CT_FILE | 2, "The specified file \"q1.txt\" was not found at location:\r\n\r\n\"/data/reports/\""},
      {"/data/reports/q1.txt", CT_FILE | 3, "The path \"/data/reports/\" was not found."},
      {"/data/q1.txt", CT_FILE | 32, "File \"q1.txt\" is in use by another program/user."},
      {"q1.txt", CT_FILE | 5, "File \"q1.txt\" cannot be opened"},
      {"q1.txt", CT_FILE | 0, "An unknown error occurred trying to access \"q1.txt\" at location:\r\n\r\n\"(no path specified)\""},
      {"http://a.test/docs/x.htm?q=1", CT_FILE | 2, "\"x.htm\" was not found at location:\r\n\r\n\"http://a.test/docs/"},
      {"/d/q1.txt", CT_FILE | 112, "Error \"There is not enough space on the disk.\" for file \"q1.txt\""},
      {"/" + std::string(600, 'f') + "/x", CT_FILE | 3, "\"/" + std::string(507, 'f') + "...\" was not found"},
  };
  for (const auto& c : cases) {
    uint64_t before = boxes.count();
    EXPECT_EQ(report_open_file_error(c.name.c_str(), c.code), 0);
    EXPECT_EQ(boxes.count(), before + 1);
    // Just a part of the box text is searched for, so the surrounding wording may change without
    // breaking the rows.
    EXPECT_NE(platform::ui_last_box_text().find(c.shows), std::string::npos) << platform::ui_last_box_text();
  }
  uint64_t before = boxes.count();
  EXPECT_EQ(report_open_file_error("/x/y", 0), 0);  // code 0 shows nothing
  EXPECT_EQ(boxes.count(), before);
  // This overload takes the error as text and puts it into the message as it stands.
  EXPECT_EQ(report_open_file_error("/x/y.txt", "Odd failure"), 0);
  EXPECT_NE(platform::ui_last_box_text().find("Error \"Odd failure\" for file \"y.txt\""), std::string::npos);
}

TEST_F(FileHandle, StreamsAndFolderSearches) {
  std::string name = folder.path("stream.txt");
  FILE* stream = file::fopen(name.c_str(), "wb");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(file::fwrite("abc", 1, 3, stream), 3);
  EXPECT_EQ(file::fflush(stream), 0);
  EXPECT_EQ(file::ferror(stream), 0);
  EXPECT_EQ(file::fclose(stream), 0);
  // A second file that does not fit the pattern shows that the search filters: "stream.txt" is the
  // single match, and the next step finds nothing more.
  make("other.dat", "");
  WIN32_FIND_DATAA data;
  HANDLE find = find_first_file(folder.path("*.txt").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(data.cFileName, "stream.txt");
  EXPECT_EQ(data.nFileSizeLow, 3u);
  EXPECT_EQ(find_next_file(find, &data), 0);
  // A search handle has its own closing call and does not go through the one for files.
  EXPECT_EQ(find_close(find), TRUE);
  EXPECT_EQ(find_first_file(folder.path("*.none").c_str(), &data), INVALID_HANDLE_VALUE);
}

int downloads = 0;
// It stands in for the network: the "page" is a new temporary file containing its own address,
// listed in the temporary file table under "HTTP". The counter keeps the names apart, so every
// download gets its own file. The caller's buffer must hold 4096 characters.
int fake_download(const char* url, char* name_out, int) {
  std::string name = tfm_name_stem() + std::to_string(++downloads) + ".tmp";
  file_table_test_folder::put(name, url);
  int result = tfm_add_entry(name.c_str(), "HTTP");
  std::snprintf(name_out, 4096, "%s", name.c_str());
  return result;
}

TEST(FileHandleTables, AnEmptyNameMakesARegisteredTemporaryFile) {
  file_table_test_folder folder;
  box_counter boxes;
  // The buffer works both ways: empty on entry, it asks for a name, and on return it holds the one
  // chosen. It must therefore be writable and have room for a full path.
  char name[4096] = "";
  int result = 1;
  HANDLE handle = create(name, FO_WRITE, &result, "Tests");
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::string(name).rfind(folder.path("qvx"), 0), 0u) << name;
  // A result of 0 or more is the entry's place in the table; after the delete the same search
  // gives ERROR_EOD.
  EXPECT_GE(tfm_find_file(name), 0);
  // Deleting it as a temporary file forgets the registration.
  EXPECT_EQ(delete_file(name, handle, FO_TEMP_FILE), 0);
  EXPECT_FALSE(file_table_test_folder::exists(name));
  EXPECT_EQ(tfm_find_file(name), ERROR_EOD);
  EXPECT_EQ(boxes.count(), 0u);

  // A temporary file that was never registered: quietly, or reported.
  std::string plain = folder.path("plain.tmp");
  file_table_test_folder::put(plain, "x");
  // The flag decides the result here, not just the box: an unregistered file gives 0 when reports
  // are off and ERROR_PARAMETER with a box when they are on.
  EXPECT_EQ(delete_file(plain.c_str(), FO_TEMP_FILE | FO_NO_ERROR_REPORT), 0);
  file_table_test_folder::put(plain, "x");
  EXPECT_EQ(delete_file(plain.c_str(), FO_TEMP_FILE), ERROR_PARAMETER);
  EXPECT_EQ(boxes.count(), 1u);

  // Without a prefix no name is made.
  support::app()->tmp_base[0] = 0;
  // The buffer still holds the earlier name. Left as it is, it would be taken as a file to create,
  // and the missing prefix would not matter.
  name[0] = 0;
  EXPECT_EQ(create(name, FO_WRITE, &result), INVALID_HANDLE_VALUE);
  EXPECT_EQ(result, ERROR_PARAMETER);
  EXPECT_EQ(boxes.count(), 2u);
}

TEST(FileHandleTables, WebAddressesShareOneCachedHandle) {
  file_table_test_folder folder;
  box_counter boxes;
  icm_set_downloader(fake_download);
  int result = 1;
  HANDLE first = open("http://example.test/a.htm", FO_READ, &result);
  ASSERT_NE(first, INVALID_HANDLE_VALUE);
  char text[64] = {};
  // This moves the position away from the start. Both opens return the same handle and so share
  // one position, which means that the second open rewinds the file for the first user as well.
  read(first, text, 5);
  HANDLE second = open("http://example.test/a.htm", FO_READ, &result);
  EXPECT_EQ(second, first);
  int position = -1;
  EXPECT_EQ(get_position(second, &position), 0);
  EXPECT_EQ(position, 0);  // each open starts at the beginning
  // The cache holds it: not deleted through a handle.
  char cached[4096];
  ASSERT_GE(icm_handle_to_cache_name(first, cached), 0);
  // The refusal comes with a box and leaves the file on disk, since other users of the cached copy
  // may still be reading it.
  EXPECT_EQ(delete_file(cached, first, 0), ERROR_CONDITION);
  EXPECT_TRUE(file_table_test_folder::exists(cached));
  EXPECT_EQ(boxes.count(), 1u);
  // Two closes release the two users; the handle stays with the cache.
  EXPECT_EQ(close(first), 0);
  EXPECT_EQ(close(second), 0);
  EXPECT_GE(icm_find_handle(first), 0);
  uint64_t size = 0, at = 0;
  // Asking for size and position after both closes proves that the handle is still open, not
  // merely listed.
  EXPECT_TRUE(get_size_and_position(first, &size, &at));
  EXPECT_EQ(open("ftp://example.test/a.htm", FO_READ, &result), INVALID_HANDLE_VALUE);
  EXPECT_EQ(result, int(0x85400032u));
}

}  // namespace

namespace {

TEST(FileHandleTrash, RecycledFilesGoToTheTrashWithTheirRecord) {
  settings_test_folder folder;
  box_counter boxes;
  std::string trash = folder.path("Trash");
  // Recycled files go to a private trash folder, so the user's own is not touched. The setting is
  // cleared at the end, before the folder goes away.
  platform::fs_set_trash_folder(trash.c_str());
  std::string name = folder.path("old file.txt");
  // The same file is recycled twice, and its text is the name expected in the trash. The contents
  // therefore show which copy lies where: the first keeps its name and the second gets ".2"
  // instead of overwriting it.
  for (const char* kept : {"old file.txt", "old file.txt.2"}) {
    settings_test_folder::put(name, kept);
    HANDLE handle = file::open(name.c_str(), 0);
    EXPECT_EQ(file::delete_file_recycle(name.c_str(), handle, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(name));
    EXPECT_EQ(settings_test_folder::contents(trash + "/files/" + kept), kept);  // nothing replaced
    std::string info = settings_test_folder::contents(trash + "/info/" + kept + ".trashinfo");
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
    // The record keeps the original place, with the blank written as %20. The second copy's record
    // names "old file.txt" too, without the ".2", so each copy can be traced to where it came
    // from.
    EXPECT_NE(info.find("/old%20file.txt\nDeletionDate="), std::string::npos) << info;
  }
  EXPECT_EQ(boxes.count(), 0u);
  // Both copies are in the trash by now, so the name no longer exists. The codes follow the same
  // two forms as a plain delete: quiet with the flag, a box without it.
  EXPECT_EQ(file::delete_file_recycle(name.c_str(), file::FO_NO_ERROR_REPORT), int(0x85400002u));
  EXPECT_EQ(file::delete_file_recycle(name.c_str()), ERROR_WINDOWS_API | 2);
  EXPECT_EQ(boxes.count(), 1u);
  platform::fs_set_trash_folder(nullptr);
}

}  // namespace
