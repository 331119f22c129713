// Fuzzes the readers of the submission and mail services' status files: any
// file content, read as master, pending, active, finished or mail status,
// gives bounded lists and no read outside a record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/access/qss_status_files.h"
#include "fuzz/fuzz_require.h"

namespace {

// A memory file that checks where each read lands.
class checked_source : public qss_source {
 public:
  // A record size of 0 turns the alignment checks off, as the master and mail cases need for files
  // that begin with a header.
  checked_source(const uint8_t* data, size_t length, size_t record) : memory_(data, length), record_(record) {}
  // A read has to start on a record boundary and span one or more whole records. With record size
  // R, reading R bytes at 2R passes, while a start at R + 1 or a count of 0 fails.
  int64_t read_at(void* buffer, size_t count, uint64_t offset) override {
    if (record_ != 0) {
      require(offset % record_ == 0);
      require(count % record_ == 0 && count != 0);
    }
    return memory_.read_at(buffer, count, offset);
  }
  bool size(uint64_t* size) override { return memory_.size(size); }

 private:
  qss_memory_source memory_;
  size_t record_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The remainder below uses the whole byte, flag bits included: 0x32 is 50, so 50 % 5 = 0 picks
  // the master reader with both flags on.
  const uint8_t choice = data[0];
  ++data;
  --size;
  qss_lists lists;
  lists.admin_view = choice & 0x10 ? 1 : 0;
  if (choice & 0x20) lists.user_tag = "alice WS1";
  int32_t counters[2] = {0, 0};
  switch (choice % 5) {
    case 0: {
      checked_source file(data, size, 0);
      const int result = qss_status::read_master(file, lists, &counters[0], &counters[1]);
      require(result == ERROR_SYNTAX || result == ERROR_FILE_IO || (result >= 0 && result <= 3));
      require(lists.slot_flags.size() <= QSS_MAX_SLOTS);
      // One flag per byte after the header, unless the file holds more than QSS_MAX_SLOTS; then
      // only the bound above applies.
      if (result >= 0) require(lists.slot_flags.size() == size - QSS_MASTER_HEADER || size - QSS_MASTER_HEADER > QSS_MAX_SLOTS);
      break;
    }
    case 1: {
      checked_source file(data, size, QSS_PENDING_SIZE);
      require(qss_status::read_pending(file, lists) == 0);
      // The division rounds down, so a partial record at the end may not add an entry.
      require(lists.pending.size() <= size / QSS_PENDING_SIZE);
      break;
    }
    case 2: {
      // The slot flags come from the first bytes, the slots from the rest.
      const size_t flags = size < 64 ? size : 64;
      // The flags must be in place before read_active runs, since no master file is read here. 100
      // bytes give 64 flags and 36 bytes of slots; 40 bytes give 40 flags and an empty file.
      lists.slot_flags.assign(data, data + flags);
      checked_source file(data + flags, size - flags, QSS_RECORD_SIZE);
      require(qss_status::read_active(file, lists) == 0);
      require(lists.active.size() <= flags);
      for (const qss_record& record : lists.active) require(record[0] != 0);
      break;
    }
    case 3: {
      checked_source file(data, size, QSS_RECORD_SIZE);
      require(qss_status::read_finished(file, lists) == 0);
      require(lists.finished.size() <= size / QSS_RECORD_SIZE);
      for (const qss_record& record : lists.finished) {
        std::string name;
        const std::string job = qss_status::record_text(record.data(), QSS_RECORD_SIZE, QSS_JOB_PATH, QSS_PATH_WIDTH);
        // An accepted name must stay a single path component; a refused job leaves nothing to
        // check.
        if (qss_status::log_name(job, &name)) require(name.find_first_of("/\\:") == std::string::npos && name != "..log");
        if (qss_status::cancel_name(job, &name)) require(name.find_first_of("/\\:") == std::string::npos);
      }
      break;
    }
    default: {
      checked_source file(data, size, 0);
      qms_state state;
      const int result = qss_status::read_qms(file, state);
      require(result == 0 || result == ERROR_SYNTAX || result == ERROR_FILE_IO);
      // Checked on failure too: the flat buffer and its count must agree whatever the result.
      require(state.records.size() == state.record_count * QMS_RECORD_SIZE);
      require(state.record_count <= QMS_MAX_RECORDS);
      if (result == 0) require(state.record_count == (size - QMS_HEADER) / QMS_RECORD_SIZE);
      break;
    }
  }
  return 0;
}
