// Readers of the QSS and QMS status files. Every read is bounded by its
// record and every list by a fixed count, whatever the files hold.
#include "Modules/EDGAR/access/qss_status_files.h"

#include <cstring>
#include <tuple>

#include "FrameWork/Support/core/result_codes.h"
#include "Platform/clock_seam.h"
#include "Platform/file_handle.h"

// Turns the bytes of the binary status files into the lists a monitor keeps, and derives log and
// cancel file names from a job path. The readers fetch bytes by absolute offset through
// qss_source, so an open handle and a memory block work alike. read_master has to run before
// read_active, because it loads the slot flags that read_active walks and prunes. A version byte
// other than 1 clears the run flag, which also stops the record loops. Nothing here takes a lock,
// so callers must guard lists that other threads use.
int64_t qss_file_source::read_at(void* buffer, size_t count, uint64_t offset) {
  return platform::file_read_at(handle_, buffer, count, offset);
}

bool qss_file_source::size(uint64_t* size) { return platform::file_size(handle_, size); }

int64_t qss_memory_source::read_at(void* buffer, size_t count, uint64_t offset) {
  // Testing the offset first keeps the subtraction below from wrapping. A read at or past the end
  // gives 0 rather than -1, and one that crosses the end is cut: 10 bytes asked at offset 18 of 20
  // give 2.
  if (offset >= length_) return 0;
  const size_t available = length_ - static_cast<size_t>(offset);
  const size_t taken = count < available ? count : available;
  std::memcpy(buffer, data_ + offset, taken);
  return static_cast<int64_t>(taken);
}

bool qss_memory_source::size(uint64_t* size) {
  *size = length_;
  return true;
}

namespace qss_status {
namespace {

// Built byte by byte, so neither the host's byte order nor the alignment of the field matters: 01
// 02 00 00 gives 513. The casts keep a high top byte from being shifted into the sign of an int.
uint32_t little_endian_32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// True when exactly `count` bytes came back.
bool read_exact(qss_source& file, void* buffer, size_t count, uint64_t offset) {
  return file.read_at(buffer, count, offset) == static_cast<int64_t>(count);
}

// Works for pending and for active or finished records, since the job path starts at offset 0 in
// both layouts and both are longer than its 260 bytes. The tag may occur anywhere in that path,
// and case counts.
bool passes_filter(const qss_lists& lists, const uint8_t* record) {
  if (lists.admin_view) return true;
  return file_is_user(lists.user_tag, record_text(record, QSS_PATH_WIDTH, QSS_JOB_PATH, QSS_PATH_WIDTH).c_str()) != 0;
}

// Records read one after the other until a short read, the run flag or the
// list's bound; they are taken in blocks of whole records (a part-record at
// the end of the file is not one).
template <typename Record>
int read_records(qss_source& file, const qss_lists& lists, std::vector<Record>* list) {
  constexpr size_t block_records = 64;
  constexpr size_t record_size = std::tuple_size<Record>::value;
  list->clear();
  std::vector<uint8_t> block(block_records * record_size);
  uint64_t offset = 0;
  // The bound applies to the records kept, so those the filter rejects do not use it up.
  while (lists.run.load() && list->size() < QSS_MAX_RECORDS) {
    const int64_t got = file.read_at(block.data(), block.size(), offset);
    if (got <= 0) break;
    const size_t whole = static_cast<size_t>(got) / record_size;
    for (size_t i = 0; i < whole && list->size() < QSS_MAX_RECORDS; ++i) {
      const uint8_t* record = block.data() + i * record_size;
      if (!passes_filter(lists, record)) continue;
      list->emplace_back();
      std::memcpy(list->back().data(), record, record_size);
    }
    // Fewer than 64 whole records means the end was reached: 100 records come as 64, then 36, and
    // the loop stops. Going on after a part block would also misplace the next offset, which
    // advances by a full block.
    if (whole < block_records) break;
    offset += block.size();
  }
  return 0;
}

// The extension after the last dot of a file name, and the name without it.
std::string split_extension(std::string* name) {
  const size_t dot = name->rfind('.');
  if (dot == std::string::npos) return std::string();
  std::string extension = name->substr(dot + 1);
  name->erase(dot);
  return extension;
}

// Folds ASCII capitals in `a` alone, so `b` must be given in lower case.
bool same_text_ignoring_case(const std::string& a, const char* b) {
  const size_t length = std::strlen(b);
  if (a.size() != length) return false;
  for (size_t i = 0; i < length; ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

}  // namespace

int read_master(qss_source& file, qss_lists& lists, int32_t* pending_counter, int32_t* finished_counter) {
  uint64_t size = 0;
  if (!file.size(&size)) return ERROR_FILE_IO;
  uint8_t header[QSS_MASTER_HEADER];
  // The version byte is read on its own first, so a file of another version gives ERROR_SYNTAX
  // even when it is shorter than this header.
  if (!read_exact(file, header, 1, 0)) return ERROR_FILE_IO;
  if (header[0] != 1) {
    lists.run.store(0);
    return ERROR_SYNTAX;
  }
  if (size < QSS_MASTER_HEADER || !read_exact(file, header, QSS_MASTER_HEADER, 0)) return ERROR_FILE_IO;
  int result = 0;
  const uint32_t now = static_cast<uint32_t>(platform::seam_tick_count_ms());
  const int32_t pending = static_cast<int32_t>(little_endian_32(header + 1));
  const int32_t finished = static_cast<int32_t>(little_endian_32(header + 5));
  const int32_t third = static_cast<int32_t>(little_endian_32(header + 9));
  if (pending != *pending_counter) {
    *pending_counter = pending;
    lists.change_tick = now;
    result |= 1;
  }
  if (finished != *finished_counter) {
    *finished_counter = finished;
    lists.change_tick = now;
    result |= 2;
  }
  // A move of this counter refreshes the change tick but sets no bit in the result.
  if (third != lists.third_counter) {
    lists.third_counter = third;
    lists.change_tick = now;
  }
  lists.service_status = header[13];
  lists.service_value = static_cast<int32_t>(little_endian_32(header + 14));
  // One byte follows the header for each slot, so a file of 118 bytes has 100 slots.
  uint64_t slots = size - QSS_MASTER_HEADER;
  if (slots > QSS_MAX_SLOTS) slots = QSS_MAX_SLOTS;
  lists.slot_flags.assign(static_cast<size_t>(slots), 0);
  if (slots != 0) {
    const int64_t got = file.read_at(lists.slot_flags.data(), lists.slot_flags.size(), QSS_MASTER_HEADER);
    if (got < 0) return ERROR_FILE_IO;
    // A file that shrank since its size was taken has fewer slots.
    lists.slot_flags.resize(static_cast<size_t>(got));
  }
  return result;
}

int read_pending(qss_source& file, qss_lists& lists) { return read_records(file, lists, &lists.pending); }

int read_finished(qss_source& file, qss_lists& lists) { return read_records(file, lists, &lists.finished); }

// Flags of empty slots and of other users' filings are cleared, so the n-th flag still set belongs
// to active[n]. With slots 2, 5 and 7 flagged and 5 filtered out, active[1] is slot 7. Code that
// maps a list index back to a slot depends on this order.
int read_active(qss_source& file, qss_lists& lists) {
  lists.active.clear();
  qss_record record;
  for (size_t slot = 0; slot < lists.slot_flags.size() && lists.run.load(); ++slot) {
    if (lists.slot_flags[slot] == 0) continue;
    if (!read_exact(file, record.data(), record.size(), static_cast<uint64_t>(slot) * QSS_RECORD_SIZE)) break;
    if (record[0] == 0 || !passes_filter(lists, record.data())) {
      lists.slot_flags[slot] = 0;
      continue;
    }
    lists.active.push_back(record);
  }
  return 0;
}

int read_qms(qss_source& file, qms_state& state) {
  uint64_t size = 0;
  if (!file.size(&size)) return ERROR_FILE_IO;
  uint8_t header[QMS_HEADER];
  if (!read_exact(file, header, 1, 0)) return ERROR_FILE_IO;
  if (header[0] != 1) {
    state.run.store(0);
    return ERROR_SYNTAX;
  }
  if (size < QMS_HEADER || !read_exact(file, header, QMS_HEADER, 0)) return ERROR_FILE_IO;
  const int32_t counter = static_cast<int32_t>(little_endian_32(header + 1));
  if (counter != state.last_counter) {
    state.last_counter = counter;
    state.change_tick = static_cast<uint32_t>(platform::seam_tick_count_ms());
  }
  state.service_status = header[5];
  state.service_value = static_cast<int32_t>(little_endian_32(header + 6));
  // Integer division drops a part-record at the end: 120 bytes less the header of 10 leave 110,
  // which is two records of 52.
  uint64_t count = (size - QMS_HEADER) / QMS_RECORD_SIZE;
  if (count > QMS_MAX_RECORDS) count = QMS_MAX_RECORDS;
  state.records.assign(static_cast<size_t>(count) * QMS_RECORD_SIZE, 0);
  const int64_t got = count == 0 ? 0 : file.read_at(state.records.data(), state.records.size(), QMS_HEADER);
  if (got < 0) {
    state.record_count = 0;
    return ERROR_FILE_IO;
  }
  // The count follows the bytes received, not the size taken earlier, so it holds if the file
  // shrank in between.
  state.record_count = static_cast<size_t>(got) / QMS_RECORD_SIZE;
  state.records.resize(state.record_count * QMS_RECORD_SIZE);
  return 0;
}

int file_is_user(const std::string& tag, const char* text) {
  if (tag.empty()) return 1;
  return std::strstr(text, tag.c_str()) != nullptr ? 1 : 0;
}

std::string record_text(const uint8_t* record, size_t record_size, size_t offset, size_t width) {
  if (offset >= record_size) return std::string();
  // The width is cut to what the record still holds: 260 bytes asked at offset 899 of 1048 become
  // 149. A field without a NUL is taken at that full width.
  if (width > record_size - offset) width = record_size - offset;
  const char* start = reinterpret_cast<const char*>(record + offset);
  const void* end = std::memchr(start, 0, width);
  return std::string(start, end ? static_cast<const char*>(end) - start : width);
}

// Does no bounds check: the caller must make sure that four bytes lie within the record at this
// offset.
int32_t record_int(const uint8_t* record, size_t offset) {
  return static_cast<int32_t>(little_endian_32(record + offset));
}

bool job_file_name(const std::string& path, std::string* name) {
  const size_t slash = path.find_last_of("/\\");
  *name = slash == std::string::npos ? path : path.substr(slash + 1);
  // On Windows a colon would name a drive or an alternate stream rather than a plain file. `name`
  // has been written even when the answer is false.
  if (name->find(':') != std::string::npos) return false;
  return !name->empty() && *name != "." && *name != "..";
}

bool log_name(const std::string& job_path, std::string* name) {
  if (!job_file_name(job_path, name)) return false;
  if (same_text_ignoring_case(split_extension(name), "inprog")) split_extension(name);
  // Checked again because removing the extension can leave an unusable name: ".pqs" becomes empty
  // and "...pqs" becomes "..".
  if (name->empty() || *name == "." || *name == "..") return false;
  name->append(".log");
  return true;
}

bool cancel_name(const std::string& job_path, std::string* name) {
  if (!job_file_name(job_path, name)) return false;
  const std::string extension = split_extension(name);
  if (name->empty() || *name == "." || *name == "..") return false;
  // The extension is already off here. "A.pqs.inprog" has become "A.pqs" and needs no more, while
  // "A.pqs" has become "A" and gets ".pqs" back.
  if (!same_text_ignoring_case(extension, "inprog")) name->append(".pqs");
  name->append(".cancel");
  return true;
}

}  // namespace qss_status
