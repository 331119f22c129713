// The status-file readers against the files the stand-in service writes
// (qss_stand_in.py): the master counters and status, the user filter, the
// active slots, truncated and oversized files, and the log and cancel names.
#include "Modules/EDGAR/access/qss_status_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/tests/local_test_server.h"
#include "Platform/file_handle.h"

namespace {

namespace fs = std::filesystem;

// A scratch "QSS Output" folder that the stand-in fills.
class qss_output_folder {
 public:
  // The process id and a static counter make each folder name different, so a test may hold
  // several folders and two test processes can run side by side. The first folder of a process
  // ends in "-1". Clearing it before creating it drops files left by an earlier process that had
  // the same id.
  qss_output_folder() {
    static int made = 0;
    folder_ = fs::temp_directory_path() /
              ("cadrel-qss-" + std::to_string(platform::current_process_id()) + "-" + std::to_string(++made));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~qss_output_folder() { fs::remove_all(folder_); }

  // Runs the stand-in with these arguments after the folder; true on success.
  bool stand_in(const std::string& command, const std::string& arguments) const {
    // The folder is quoted because a temporary path may hold spaces. The arguments are left
    // unquoted so that the shell splits a text such as "running --counter 5" into three words.
    const std::string line = "/usr/bin/python3 '" +
                             local_test_server::script_path("qss_stand_in.py", "Modules/EDGAR/access/tests") + "' " +
                             command + " '" + folder_.string() + "' " + arguments;
    return std::system(line.c_str()) == 0;
  }
  std::string path(const char* name) const { return (folder_ / name).string(); }

 private:
  fs::path folder_;
};

// An open status file for one reader.
class open_status_file {
 public:
  // The handle lives as long as this object, so a source taken from source() must not be used
  // after it. A failed open still builds the source, over INVALID_HANDLE_VALUE; is_open() tells
  // the two cases apart.
  explicit open_status_file(const std::string& path) : handle_(platform::file_open(path.c_str(), false)) {}
  ~open_status_file() {
    if (handle_ != INVALID_HANDLE_VALUE) platform::file_close(handle_);
  }
  bool is_open() const { return handle_ != INVALID_HANDLE_VALUE; }
  qss_file_source& source() { return source_; }

 private:
  HANDLE handle_;
  // Initialised from handle_, and members are initialised in the order of their declaration, so
  // handle_ must stay above it.
  qss_file_source source_{handle_};
};

// A file as large as its size says, of one repeated record, made up on
// read; `short_after` makes it shrink while it is read.
class generated_source : public qss_source {
 public:
  // Without a third argument the end of the data is the size itself, since UINT64_MAX loses the
  // comparison in read_at.
  generated_source(uint64_t size, uint8_t fill, uint64_t short_after = UINT64_MAX)
      : size_(size), fill_(fill), short_after_(short_after) {}
  // Serves bytes up to the smaller of the size and the shrink point, and 0 from there on, as at
  // the end of a file. With size 1000 and shrink point 20, a read of 64 bytes at offset 10 gives
  // 10 bytes and one at offset 20 gives none.
  int64_t read_at(void* buffer, size_t count, uint64_t offset) override {
    const uint64_t end = size_ < short_after_ ? size_ : short_after_;
    if (offset >= end) return 0;
    const size_t taken = static_cast<size_t>(count < end - offset ? count : end - offset);
    std::memset(buffer, fill_, taken);
    // Counts the reads that delivered bytes; a read at or past the end has returned before this.
    ++reads;
    return static_cast<int64_t>(taken);
  }
  // Reports the claimed size even when the data ends sooner. That mismatch is what a file
  // shrinking between the size query and the read looks like to a reader.
  bool size(uint64_t* size) override {
    *size = size_;
    return true;
  }
  size_t reads = 0;

 private:
  uint64_t size_;
  uint8_t fill_;
  uint64_t short_after_;
};

// The path field opens the record, so its width also serves as the record size here and the helper
// does not depend on how long the whole record is.
std::string job_of(const uint8_t* record) { return qss_status::record_text(record, QSS_PATH_WIDTH, 0, QSS_PATH_WIDTH); }

// The two counters go in as the values last seen and come back updated. The result has bit 1 set
// when the pending counter moved and bit 2 when the finished one did, so 3 means both; -1 stands
// for a file that did not open.
int read_master_file(const qss_output_folder& output, qss_lists& lists, int32_t* pending, int32_t* finished) {
  open_status_file master(output.path("master.bin"));
  if (!master.is_open()) return -1;
  return qss_status::read_master(master.source(), lists, pending, finished);
}

// Call this after read_master_file on the same lists, because that read fills slot_flags, which
// the reading of the active slots then clears where a slot is empty or filtered out. The function
// returns void because ASSERT_TRUE needs that.
void read_lists(const qss_output_folder& output, qss_lists& lists) {
  open_status_file pending(output.path("pending.bin"));
  open_status_file active(output.path("active.bin"));
  open_status_file finished(output.path("finished.bin"));
  ASSERT_TRUE(pending.is_open() && active.is_open() && finished.is_open());
  EXPECT_EQ(qss_status::read_pending(pending.source(), lists), 0);
  EXPECT_EQ(qss_status::read_active(active.source(), lists), 0);
  EXPECT_EQ(qss_status::read_finished(finished.source(), lists), 0);
}

// Each scenario gets its own folder and lists, so a cleared run flag cannot leak into the next
// one. A wrong version clears run, while a truncated file is an I/O error that leaves run set.
TEST(qss_status_files_test, MasterScenarios) {
  struct master_case {
    const char* scenario;
    int result;
    int status;
    int run_after;
  };
  const master_case cases[] = {
      {"not-running", 3, 0, 1}, {"running", 3, 1, 1},    {"paused", 3, 2, 1},          {"unavailable", 3, 3, 1},
      {"off-hours", 3, 4, 1},   {"weekend", 3, 5, 1},    {"version2", ERROR_SYNTAX, 0, 0}, {"truncated", ERROR_FILE_IO, 0, 1},
  };
  for (const master_case& c : cases) {
    SCOPED_TRACE(c.scenario);
    qss_output_folder output;
    ASSERT_TRUE(output.stand_in("write", c.scenario));
    qss_lists lists;
    int32_t pending = 0;
    int32_t finished = 0;
    EXPECT_EQ(read_master_file(output, lists, &pending, &finished), c.result);
    EXPECT_EQ(lists.service_status, c.status);
    EXPECT_EQ(lists.run.load(), c.run_after);
    // The file holds 1 and 8 here, and both differ from the zeros passed in, hence the result 3.
    // The failing scenarios have no counters to compare.
    if (c.result == 3) {
      EXPECT_EQ(pending, 1);
      EXPECT_EQ(finished, 8);
      EXPECT_EQ(lists.service_value, 0x1234);
      EXPECT_EQ(lists.slot_flags.size(), 4u);
    }
  }
}

TEST(qss_status_files_test, OnlyMovedCountersAreReported) {
  qss_output_folder output;
  qss_lists lists;
  int32_t pending = 0;
  int32_t finished = 0;
  ASSERT_TRUE(output.stand_in("write", "running --counter 5"));
  EXPECT_EQ(read_master_file(output, lists, &pending, &finished), 3);
  // Reading the unchanged file again gives 0, which shows that the first read stored 5 and 12 in
  // the caller's variables.
  EXPECT_EQ(read_master_file(output, lists, &pending, &finished), 0);
  // The finished counter is the pending one plus 7: moving only it.
  pending = 6;
  // The file now holds 6 and 13. Pending was set to 6 by hand and finished is still 12, so the
  // finished bit alone is reported.
  ASSERT_TRUE(output.stand_in("write", "running --counter 6"));
  EXPECT_EQ(read_master_file(output, lists, &pending, &finished), 2);
  // Now the reverse: finished agrees with the file's 13, while pending is 0 against 6.
  finished = 13;
  pending = 0;
  EXPECT_EQ(read_master_file(output, lists, &pending, &finished), 1);
}

TEST(qss_status_files_test, UserFilterAndAdministratorView) {
  struct filter_case {
    const char* name;
    const char* tag;
    int admin;
    size_t pending, active, finished;
    const char* first_pending;
  };
  const filter_case cases[] = {
      {"own filings", "alice WS1", 0, 2, 1, 2, "alpha"},
      {"other user", "bob WS2", 0, 1, 1, 2, "beta"},
      {"administrator", "alice WS1", 1, 3, 2, 4, "alpha"},
      {"no tag", "", 0, 3, 2, 4, "alpha"},
      {"stranger", "carol WS3", 0, 0, 0, 0, nullptr},
  };
  // One set of files serves the whole table, since reading does not change it; the lists are new
  // for each case.
  qss_output_folder output;
  ASSERT_TRUE(output.stand_in("write", "running"));
  for (const filter_case& c : cases) {
    SCOPED_TRACE(c.name);
    qss_lists lists;
    lists.user_tag = c.tag;
    lists.admin_view = c.admin;
    int32_t pending = 0;
    int32_t finished = 0;
    ASSERT_EQ(read_master_file(output, lists, &pending, &finished), 3);
    read_lists(output, lists);
    EXPECT_EQ(lists.pending.size(), c.pending);
    EXPECT_EQ(lists.active.size(), c.active);
    EXPECT_EQ(lists.finished.size(), c.finished);
    // The stranger's list is empty, so there is no first record to look at.
    if (c.first_pending) {
      EXPECT_NE(job_of(lists.pending[0].data()).find(c.first_pending), std::string::npos);
    }
    // The empty slot and the slot of a filtered filing lose their flags;
    // slot 3 was never flagged.
    EXPECT_EQ(lists.slot_flags[1], 0);
    EXPECT_EQ(lists.slot_flags[3], 0);
  }
}

TEST(qss_status_files_test, RecordFields) {
  qss_output_folder output;
  ASSERT_TRUE(output.stand_in("write", "running"));
  qss_lists lists;
  lists.user_tag = "alice WS1";
  int32_t pending = 0;
  int32_t finished = 0;
  ASSERT_EQ(read_master_file(output, lists, &pending, &finished), 3);
  read_lists(output, lists);
  // An assertion rather than an expectation, because the next line takes the first element.
  ASSERT_EQ(lists.active.size(), 1u);
  const uint8_t* active = lists.active[0].data();
  EXPECT_EQ(qss_status::record_int(active, QSS_LIVE), 1);
  EXPECT_EQ(qss_status::record_text(active, QSS_RECORD_SIZE, QSS_DISPLAY_NAME, 260), "Delta Filing.xml");
  EXPECT_EQ(qss_status::record_text(active, QSS_RECORD_SIZE, QSS_FORM_TYPE, 49), "8-K");
  EXPECT_EQ(qss_status::record_int(active, QSS_PERCENT), 40);
  EXPECT_EQ(qss_status::record_text(active, QSS_RECORD_SIZE, QSS_STATUS_TEXT, 1000), "Transmitting");
  ASSERT_EQ(lists.finished.size(), 2u);
  EXPECT_EQ(qss_status::record_text(lists.finished[1].data(), QSS_RECORD_SIZE, QSS_ACCESSION, 32),
            "0001234567-27-000002");
  // The source path of a pending record, shown before its job path.
  EXPECT_EQ(qss_status::record_text(lists.pending[0].data(), QSS_PENDING_SIZE, QSS_SOURCE_PATH, QSS_PATH_WIDTH),
            "C:\\Work\\alpha.xml");
  // A field without its NUL ends at the record's end.
  qss_record full;
  full.fill('x');
  // The field asks for 1000 characters, but from QSS_STATUS_TEXT to the end of the record there
  // are 64 bytes, so the text is cut to 64.
  EXPECT_EQ(qss_status::record_text(full.data(), QSS_RECORD_SIZE, QSS_STATUS_TEXT, 1000).size(), 64u);
  // A field that starts beyond the record gives an empty text.
  EXPECT_EQ(qss_status::record_text(full.data(), QSS_RECORD_SIZE, 2000, 10), "");
}

// An incomplete last record is dropped without an error: the readers return 0 and keep what was
// whole, one pending record and no finished one. No user tag is set, so the counts come from the
// truncation and not from the filter.
TEST(qss_status_files_test, TruncatedListsKeepWholeRecords) {
  qss_output_folder output;
  ASSERT_TRUE(output.stand_in("write", "running"));
  ASSERT_TRUE(output.stand_in("write", "truncated"));
  qss_lists lists;
  open_status_file pending(output.path("pending.bin"));
  open_status_file finished(output.path("finished.bin"));
  EXPECT_EQ(qss_status::read_pending(pending.source(), lists), 0);
  EXPECT_EQ(qss_status::read_finished(finished.source(), lists), 0);
  EXPECT_EQ(lists.pending.size(), 1u);
  EXPECT_EQ(lists.finished.size(), 0u);
}

// The sizes are claimed by generated_source, so no large file is written. The readers must hold
// their limits whatever the size says.
TEST(qss_status_files_test, HugeAndShrinkingFilesCostBoundedMemory) {
  const uint64_t two_gigabytes = 2ull << 30;
  qss_lists lists;
  generated_source pending(two_gigabytes, 'p');
  EXPECT_EQ(qss_status::read_pending(pending, lists), 0);
  EXPECT_EQ(lists.pending.size(), QSS_MAX_RECORDS);
  // The bound allows blocks of 64 records and one read more. A reader that fetched record by
  // record would need QSS_MAX_RECORDS reads and fail here.
  EXPECT_LE(pending.reads, QSS_MAX_RECORDS / 64 + 1);  // read in blocks, and no further

  // A master file claiming 2 GB of slot flags.
  std::string header("\x01", 1);
  header.append(17, '\0');
  qss_lists master_lists;
  int32_t counters[2] = {0, 0};
  // With each byte 1, the version is accepted and both counters differ from the zeros kept here,
  // which gives 3. The flags stop at QSS_MAX_SLOTS.
  generated_source master(two_gigabytes, 1);
  EXPECT_EQ(qss_status::read_master(master, master_lists, &counters[0], &counters[1]), 3);
  EXPECT_EQ(master_lists.slot_flags.size(), QSS_MAX_SLOTS);

  // A master file shrinking to 20 bytes after its size was taken.
  generated_source shrinking(1000, 1, 20);
  // Of the 20 readable bytes the header takes 18, which leaves 2 flags although the size promised
  // 982. The counters already hold this source's values from the read before, so the test asks for
  // no error rather than for a change.
  EXPECT_GE(qss_status::read_master(shrinking, master_lists, &counters[0], &counters[1]), 0);
  EXPECT_EQ(master_lists.slot_flags.size(), 2u);

  // The stop flag ends a long read at once.
  qss_lists stopped;
  stopped.run.store(0);
  // This source gave QSS_MAX_RECORDS records above, so the empty list is due to the cleared run
  // flag. Stopping is not an error and returns 0.
  EXPECT_EQ(qss_status::read_finished(pending, stopped), 0);
  EXPECT_TRUE(stopped.finished.empty());
}

TEST(qss_status_files_test, MailServiceFile) {
  struct qms_case {
    const char* name;
    std::string arguments;
    int result;
    size_t records;
    int run_after;
  };
  const qms_case cases[] = {
      {"header only", "0", 0, 0, 1},
      {"two records", "2", 0, 2, 1},
      {"many records", "300", 0, 300, 1},
      {"version 2", "2 --version 2", ERROR_SYNTAX, 0, 0},
  };
  for (const qms_case& c : cases) {
    SCOPED_TRACE(c.name);
    qss_output_folder mailbox;
    ASSERT_TRUE(mailbox.stand_in("qms", c.arguments));
    open_status_file file(mailbox.path("qvmailsrv.bin"));
    qms_state state;
    EXPECT_EQ(qss_status::read_qms(file.source(), state), c.result);
    EXPECT_EQ(state.record_count, c.records);
    // The records are kept as one run of bytes, so its length must be the record count times the
    // record size.
    EXPECT_EQ(state.records.size(), c.records * QMS_RECORD_SIZE);
    EXPECT_EQ(state.run.load(), c.run_after);
    if (c.result == 0) {
      EXPECT_EQ(state.service_value, 77);
    }
  }
  struct size_case {
    size_t size;
    int result;
    size_t records;
  };
  // 10 bytes are the header alone, 114 hold two records, 165 two and a part.
  const size_case sizes[] = {{0, ERROR_FILE_IO, 0}, {9, ERROR_FILE_IO, 0}, {10, 0, 0}, {114, 0, 2}, {165, 0, 2}};
  for (const size_case& c : sizes) {
    SCOPED_TRACE(c.size);
    std::string bytes(c.size, '\0');
    // The first byte is the version. The empty case has no byte to set.
    if (!bytes.empty()) bytes[0] = 1;
    qss_memory_source source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    qms_state state;
    EXPECT_EQ(qss_status::read_qms(source, state), c.result);
    EXPECT_EQ(state.record_count, c.records);
  }
}

TEST(qss_status_files_test, LogAndCancelNames) {
  struct name_case {
    const char* job_path;
    const char* log;     // null: unusable
    const char* cancel;  // null: unusable
  };
  // The name is what follows the last slash or backslash, less ".inprog" in either case and then
  // ".pqs"; dots inside it stay. A drive prefix is refused, and so is a stem that is empty or just
  // dots: "...pqs" without ".pqs" leaves "..", which would lead out of the folder.
  const name_case cases[] = {
      {"C:\\QSS\\Input\\A.pqs.inprog", "A.log", "A.pqs.cancel"},
      {"C:\\QSS\\Input\\A.pqs", "A.log", "A.pqs.cancel"},
      {"/srv/qss/A.pqs.INPROG", "A.log", "A.pqs.cancel"},
      {"20270101T120000 alice WS1 my.filing.pqs", "20270101T120000 alice WS1 my.filing.log",
       "20270101T120000 alice WS1 my.filing.pqs.cancel"},
      {"A", "A.log", "A.pqs.cancel"},
      {"", nullptr, nullptr},
      {"C:\\QSS\\Input\\", nullptr, nullptr},
      {"..", nullptr, nullptr},
      {"x\\..", nullptr, nullptr},
      {"..\\..\\", nullptr, nullptr},
      {"C:evil.pqs", nullptr, nullptr},
      {".pqs", nullptr, nullptr},
      {"...pqs", nullptr, nullptr},
      {".inprog", nullptr, nullptr},
  };
  for (const name_case& c : cases) {
    SCOPED_TRACE(c.job_path);
    std::string name;
    // The name is compared only where one is expected; its content after a refusal is not part of
    // the contract tested here.
    EXPECT_EQ(qss_status::log_name(c.job_path, &name), c.log != nullptr);
    if (c.log) {
      EXPECT_EQ(name, c.log);
    }
    EXPECT_EQ(qss_status::cancel_name(c.job_path, &name), c.cancel != nullptr);
    if (c.cancel) {
      EXPECT_EQ(name, c.cancel);
    }
  }
}

// An empty tag accepts any file. Otherwise the tag must appear in the name after the time stamp,
// and one differing character, WS2 for WS1, is enough to refuse it.
TEST(qss_status_files_test, FileIsUser) {
  EXPECT_EQ(qss_status::file_is_user("", "anything"), 1);
  EXPECT_EQ(qss_status::file_is_user("alice WS1", "C:\\x\\20270101T1 alice WS1 a.pqs"), 1);
  EXPECT_EQ(qss_status::file_is_user("alice WS1", "C:\\x\\20270101T1 alice WS2 a.pqs"), 0);
}

}  // namespace
