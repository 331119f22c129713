// The status files of the outside submission service (QSS) and of the mail
// service (QMS): their record layouts, the bounded readers that fill the
// monitors' lists from them, and the log and cancel names of a job.
#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/win_types.h"

// Record sizes and the fields of a 1048-byte active or finished record.
constexpr size_t QSS_PENDING_SIZE = 536;
constexpr size_t QSS_RECORD_SIZE = 1048;
constexpr size_t QSS_MASTER_HEADER = 18;
constexpr size_t QMS_HEADER = 10;
constexpr size_t QMS_RECORD_SIZE = 52;
constexpr size_t QSS_JOB_PATH = 0;
constexpr size_t QSS_SOURCE_PATH = 276;
constexpr size_t QSS_PATH_WIDTH = 260;
constexpr size_t QSS_LIVE = 580;
constexpr size_t QSS_DISPLAY_NAME = 639;
constexpr size_t QSS_FORM_TYPE = 899;
constexpr size_t QSS_ACCESSION = 948;
constexpr size_t QSS_PERCENT = 980;
constexpr size_t QSS_STATUS_TEXT = 984;

// At most this many records are kept per list and this many active slots
// are watched, so a huge status file costs bounded memory (about 34 MB for
// a full finished list).
constexpr size_t QSS_MAX_RECORDS = 32768;
constexpr size_t QSS_MAX_SLOTS = 4096;
constexpr size_t QMS_MAX_RECORDS = 65536;

using qss_pending_record = std::array<uint8_t, QSS_PENDING_SIZE>;
using qss_record = std::array<uint8_t, QSS_RECORD_SIZE>;

// Where a reader takes its bytes: an open status file, or memory (tests and
// fuzzing). read_at answers the bytes read, or -1.
class qss_source {
 public:
  virtual ~qss_source() = default;
  virtual int64_t read_at(void* buffer, size_t count, uint64_t offset) = 0;
  virtual bool size(uint64_t* size) = 0;
};

class qss_file_source : public qss_source {
 public:
  explicit qss_file_source(HANDLE handle) : handle_(handle) {}
  int64_t read_at(void* buffer, size_t count, uint64_t offset) override;
  bool size(uint64_t* size) override;

 private:
  HANDLE handle_;
};

class qss_memory_source : public qss_source {
 public:
  qss_memory_source(const uint8_t* data, size_t length) : data_(data), length_(length) {}
  int64_t read_at(void* buffer, size_t count, uint64_t offset) override;
  bool size(uint64_t* size) override;

 private:
  const uint8_t* data_;
  size_t length_;
};

// What the QSS monitor keeps of the four status files.
struct qss_lists {
  std::atomic<int32_t> run{1};
  int32_t admin_view = 0;
  std::string user_tag;
  uint8_t service_status = 0;
  int32_t service_value = 0;
  int32_t third_counter = 0;
  uint32_t change_tick = 0;
  std::vector<uint8_t> slot_flags;
  std::vector<qss_pending_record> pending;
  std::vector<qss_record> active;
  std::vector<qss_record> finished;
};

// What the QMS monitor keeps of qvmailsrv.bin.
struct qms_state {
  std::atomic<int32_t> run{1};
  int32_t last_counter = 0;
  uint32_t change_tick = 0;
  uint8_t service_status = 0;
  int32_t service_value = 0;
  std::vector<uint8_t> records;
  size_t record_count = 0;
};

namespace qss_status {

// master.bin: bit 0 when the pending counter moved, bit 1 for the finished
// counter; ERROR_SYNTAX (run flag cleared) for a version other than 1; a
// file too short for its header gives ERROR_FILE_IO.
int read_master(qss_source& file, qss_lists& lists, int32_t* pending_counter, int32_t* finished_counter);
// pending.bin and finished.bin: every whole record that passes the user
// filter, up to QSS_MAX_RECORDS; 0.
int read_pending(qss_source& file, qss_lists& lists);
int read_finished(qss_source& file, qss_lists& lists);
// active.bin: the flagged slots that hold a filing of this user.
int read_active(qss_source& file, qss_lists& lists);
// qvmailsrv.bin, as read_master.
int read_qms(qss_source& file, qms_state& state);

// 1 when the tag is empty or occurs in the text, else 0.
int file_is_user(const std::string& tag, const char* text);

// A NUL-terminated text field of a record, never read past `width` bytes or
// the record's end.
std::string record_text(const uint8_t* record, size_t record_size, size_t offset, size_t width);
int32_t record_int(const uint8_t* record, size_t offset);

// The file-name part of a path from the service's files (either slash);
// false when it is empty, "." or "..".
bool job_file_name(const std::string& path, std::string* name);
// The job's log ("A.pqs.inprog" and "A.pqs" give "A.log") and its cancel
// file ("A.pqs.cancel" from either); false for an unusable job name.
bool log_name(const std::string& job_path, std::string* name);
bool cancel_name(const std::string& job_path, std::string* name);

}  // namespace qss_status
