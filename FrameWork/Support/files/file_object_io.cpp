// file_object's work on the open file: attributes, times and sizes, reads
// and writes, positions, and the recovery of a handle that went bad while
// the file itself stayed unchanged.
#include <cstring>

#include "FrameWork/Support/files/file_cloud_seam.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/trace_log.h"
#include "FrameWork/Support/files/windows_error_detail.h"
#include "Platform/clock.h"
#include "Platform/file_handle.h"
#include "Platform/win_error.h"

namespace {

using file::detail::windows_error;
bool same_time(const FILETIME& a, const FILETIME& b) {
  return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}
bool is_zero(const FILETIME& t) { return t.dwLowDateTime == 0 && t.dwHighDateTime == 0; }

}  // namespace

// ---- Recorded state ----

int file_object::is_file_changed() {
  // With no name there is nothing to compare and the answer is 0; attempt_handle_recovery tests
  // the name itself before it asks.
  if (!file_name[0]) return 0;
  uint64_t size = 0;
  FILETIME created{}, modified{};
  // A failed look-up counts as changed, so a file that is gone or cannot be examined is not
  // reopened by attempt_handle_recovery.
  if (file::get_size(file_name, &size) < 0 || size != file_size) return 1;
  if (file::get_create_time(file_name, &created) < 0 || !same_time(created, file_create_time)) return 1;
  if (file::get_modified_time(file_name, &modified) < 0 || !same_time(modified, file_modified_time)) return 1;
  return 0;
}

// Stores the size and times found by name as the state is_file_changed compares against. The first
// failure ends the work, so fields read before it stay updated while the later ones keep their old
// values.
int file_object::update_actual_file_stats() {
  if (!file_name[0]) return ERROR_SOFT;
  int code = file::get_size(file_name, &file_size);
  if (code < 0) return code;
  code = file::get_create_time(file_name, &file_create_time);
  if (code < 0) return code;
  return file::get_modified_time(file_name, &file_modified_time);
}

// Returns 0 when the handle was replaced and the caller may try again, else the error passed in. A
// new handle does not take over the old one's position, so a caller that depends on it must seek
// again, as read does.
int file_object::attempt_handle_recovery(int error) {
  // A zero modified time means no state was recorded, which leaves nothing to show that the file
  // is still the same.
  if (!file_name[0] || is_zero(file_modified_time) || !is_file_open()) return error;
  // Each success uses up one of MAX_RECOVERIES. This is what ends the retry loops in the callers
  // when an operation keeps failing on fresh handles.
  if (is_file_changed() || recovery_count >= MAX_RECOVERIES) return error;
  // The old handle is closed first, so a failed open leaves the object with INVALID_HANDLE_VALUE.
  file::close(handle);
  handle = file::open(file_name, int(fo_mode), nullptr);
  if (handle == INVALID_HANDLE_VALUE) return error;
  ++recovery_count;
  if (support::log_is_partial_line()) support::log_wrap_up_entry("", nullptr);
  support::log_print("    WARNING:  File Object Recovered File %08X, %2d Attempts '%s'", uint32_t(error),
                     int(recovery_count), file_name);
  return 0;
}

// ---- Attributes, times, sizes ----

int file_object::get_file_attributes(uint32_t* attributes) {
  int code = guard();
  if (code) return code;
  // An open handle has precedence over the name; with neither, the call ends as ERROR_CONTEXT. It
  // is tried once, without handle recovery.
  if (is_file_open())
    code = file::get_file_attributes(handle, attributes);
  else if (file_name[0])
    code = file::get_file_attributes(file_name, attributes);
  else
    code = ERROR_CONTEXT;
  return code < 0 ? report_error("get_file_attributes", 1, uint32_t(code)) : code;
}

// The time by handle (recovering the handle once it fails) or by name.
static int read_time(file_object* object, FILETIME* time, bool created, const char* label) {
  int code = 0;
  if (object->is_file_open()) {
    for (;;) {
      code = created ? file::get_create_time(object->handle, time, 1)
                     : file::get_modified_time(object->handle, time, 1);
      if (code >= 0) return code;
      // The platform error is fetched before the recovery makes file calls of its own, which could
      // replace it.
      if (object->attempt_handle_recovery(ERROR_FILE_IO | windows_error()) != 0) break;
    }
  } else if (object->file_name[0]) {
    code = created ? file::get_create_time(object->file_name, time) : file::get_modified_time(object->file_name, time);
    if (code >= 0) return code;
  } else {
    code = ERROR_CONTEXT;
  }
  return object->report_error(label, 1, uint32_t(code));
}

int file_object::get_create_time(FILETIME* time) {
  int code = guard();
  return code ? code : read_time(this, time, true, "get_create_time");
}

int file_object::get_modified_time(FILETIME* time) {
  int code = guard();
  return code ? code : read_time(this, time, false, "get_modified_time");
}

int file_object::set_file_times(const FILETIME* created, const FILETIME* modified) {
  int code = guard();
  if (code) return code;
  if (is_file_open())
    code = file::set_file_times(handle, created, modified);
  else if (file_name[0])
    code = file::set_file_times(file_name, created, modified);
  else
    code = ERROR_CONTEXT;
  return code < 0 ? report_error("set_file_times", 1, uint32_t(code)) : code;
}

int file_object::get_size(uint32_t* size) {
  // Cleared ahead of guard, so every failure leaves the caller with 0 and not with an old value.
  if (size) *size = 0;
  int code = guard();
  if (code) return code;
  // A size the 32-bit form cannot hold reads as 0xFFFFFFFF: a failure.
  uint64_t bytes = 0;
  // The largest size returned here is 0xFFFFFFFE; larger files need the 64-bit form.
  if (!size || !platform::file_size(handle, &bytes) || bytes >= 0xFFFFFFFFull) return report_error("get_size", 1, 0);
  *size = uint32_t(bytes);
  return 0;
}

int file_object::get_size(uint64_t* size) {
  if (size) *size = 0;
  int code = guard();
  if (code) return code;
  uint64_t bytes = 0;
  // For a cloud file the size comes from the cloud layer, asked with the same handle.
  bool known = (c_flags & FOC_KIND_MASK) == FOC_KIND_CLOUD ? file_cloud::get_size(handle, &bytes) >= 0
                                                            : platform::file_size(handle, &bytes);
  if (!size || !known) return report_error("get_size", 1, 0);
  *size = bytes;
  return 0;
}

// ---- Reading and writing ----

// A read or write at a given position goes to the system in one step; the
// handle's own position is then only recorded (deferred), and set where the
// transfer ended before the next operation that needs it.
int file_object::begin_transfer(uint64_t position) {
  // ~0 stands for the handle's current position, so a deferred position must be set on the handle
  // before the system call relies on it.
  if (position == ~0ull) return settle_position();
  // A position the system cannot take, or no handle: refused as the seek
  // refuses it.
  if (!is_file_open() || position > uint64_t(INT64_MAX)) {
    if (int code = set_position(position, 1)) return code;
  }
  if (c_flags & FOC_ERROR_STATE) return int(last_error);
  // The transfer brings its own position, which makes an older deferred one out of date; read and
  // write record the new one once they succeed.
  drop_deferred_position();
  return 0;
}

int file_object::read(void* buffer, int count, int* done, uint64_t position) {
  if (done) *done = 0;
  if (!buffer || count < 0) return ERROR_PARAMETER;
  if (int code = begin_transfer(position)) return code;
  const bool at = position != ~0ull;
  // Where a failed read starts again after a recovered handle.
  uint64_t before = position;
  // A sequential read notes where it starts, because a recovered handle has to be put back there.
  // A positioned read needs guard alone, as its offset goes with each call.
  if (int code = at ? guard() : get_position(&before)) return code;
  int64_t got;
  for (;;) {
    got = at ? platform::file_read_at(handle, buffer, size_t(count), position)
             : platform::file_read(handle, buffer, size_t(count));
    if (got >= 0) break;
    if (attempt_handle_recovery(ERROR_FILE_IO | windows_error()) != 0) return report_error("read", 1, 0);
    if (!at && !platform::file_seek(handle, before)) return report_error("read", 1, 0);
  }
  // The position advances by the bytes received, not by those asked for: 20 bytes read at 100
  // leave 120 deferred.
  if (at) defer_position(position + uint64_t(got));
  if (done) *done = int(got);
  ++read_count;
  read_tick = platform::tick_count_ms();
  // A short read still delivers its data: with 40 bytes left, a request for 100 sets *done to 40
  // and returns ERROR_EOD.
  return got == count ? 0 : ERROR_EOD;
}

int file_object::write(const void* buffer, int count, uint64_t position) {
  if (!buffer || count < 0) return ERROR_PARAMETER;
  if (int code = begin_transfer(position)) return code;
  const bool at = position != ~0ull;
  // Counted and timed before the transfer, so failed writes are included; read counts after
  // success.
  ++write_count;
  write_tick = platform::tick_count_ms();
  int64_t put = at ? platform::file_write_at(handle, buffer, size_t(count), position)
                   : platform::file_write(handle, buffer, size_t(count));
  // A failed write is reported at once and not repeated on a recovered handle.
  if (put < 0) return report_error("write", 1, 0);
  if (at) defer_position(position + uint64_t(put));
  if ((c_flags & FOC_KIND_MASK) == FOC_KIND_CLOUD) file_cloud::file_write_dirty(handle);
  if (c_flags & FOC_SPOOL) {
    // Spooled files are handed back to the system after each write, so that
    // another reader sees every record at once.
    file::close(handle);
    int code = 0;
    handle = file::open(file_name, int(fo_mode), &code);
    if (handle == INVALID_HANDLE_VALUE) return code ? code : ERROR_FILE;
    uint64_t end = 0;
    // The reopened handle is moved to the end, so that a following write without a position
    // appends.
    platform::file_seek_end(handle, &end);
  }
  return put == count ? 0 : ERROR_EOD;
}

// ---- Positions ----

int file_object::get_position(uint64_t* position) {
  int code = guard();
  if (code) return code;
  // While a position is deferred the handle's own one is out of date, so the recorded value is the
  // answer and the system is not asked.
  if (position && position_deferred()) {
    *position = deferred_position;
    return 0;
  }
  for (;;) {
    if (position && platform::file_tell(handle, position)) return 0;
    if (!position || attempt_handle_recovery(ERROR_FILE_IO | windows_error()) != 0) break;
  }
  return report_error("get_position", 2, 0);
}

int file_object::get_position(int* position) {
  uint64_t where = 0;
  int code = get_position(&where);
  // Keeps the low 32 bits: positions up to 0x7FFFFFFF come through unchanged.
  if (code == 0 && position) *position = int(uint32_t(where));
  return code;
}

int file_object::set_position(uint64_t position, int internal) {
  if (c_flags & FOC_ERROR_STATE) return int(last_error);
  drop_deferred_position();
  // A nonzero internal marks a move made for another operation, such as settle_position, and keeps
  // it out of the other_count and other_tick figures.
  if (internal == 0) {
    ++other_count;
    other_tick = platform::tick_count_ms();
  }
  for (;;) {
    if (platform::file_seek(handle, position)) return 0;
    if (attempt_handle_recovery(ERROR_FILE_IO | windows_error()) != 0) break;
  }
  return report_error("set_position", 2, 0);
}

int file_object::set_position(int position) {
  int code = guard();
  if (code) return code;
  drop_deferred_position();
  for (;;) {
    if (position >= 0 && platform::file_seek(handle, uint64_t(position))) return 0;
    // No seek is tried for a negative position, so the error is set here; otherwise an older,
    // unrelated one could be taken for the cause.
    if (position < 0) win_error::set_last(win_error::invalid_parameter);
    if (attempt_handle_recovery(ERROR_FILE_IO | windows_error()) != 0) break;
  }
  return report_error("set_position", 1, 0);
}

int file_object::set_position_end(uint64_t* position) {
  int code = guard();
  if (code) return code;
  drop_deferred_position();
  uint64_t end = 0;
  if (!platform::file_seek_end(handle, &end)) return report_error("set_position_end", 1, 0);
  return position ? get_position(position) : 0;
}

int file_object::set_position_end(int* position) {
  uint64_t end = 0;
  int code = set_position_end(position ? &end : nullptr);
  if (code == 0 && position) *position = int(uint32_t(end));
  return code;
}

int file_object::set_end_of_file(uint64_t position) {
  int code = guard();
  if (code) return code;
  drop_deferred_position();
  // The seek comes first, so after success the handle stands at the new end. The numbers 1 and 2
  // in the reports tell which of the two steps failed.
  if (!platform::file_seek(handle, position)) return report_error("set_end_of_file", 1, 0);
  if (!platform::file_truncate(handle, position)) return report_error("set_end_of_file", 2, 0);
  return 0;
}

int file_object::defer_position(uint64_t position) {
  if (c_flags & FOC_ERROR_STATE) return int(last_error);
  deferred_position = position;
  // The handle is stored beside the position to tie the record to the handle it was made for.
  deferred_handle = handle;
  return 0;
}

int file_object::settle_position() {
  if (!position_deferred()) return 0;
  // The value is passed as a copy, so set_position can drop the deferred record before it seeks.
  return set_position(deferred_position, 1);
}

int file_object::set_end_of_file(int position) {
  if (position < 0) {
    int code = guard();
    if (code) return code;
    win_error::set_last(win_error::invalid_parameter);
    return report_error("set_end_of_file", 1, 0);
  }
  return set_end_of_file(uint64_t(position));
}
