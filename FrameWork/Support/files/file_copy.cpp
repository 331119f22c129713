// Copying, comparing and renaming whole files. Copies and comparisons move
// 32 KB blocks from the current positions; the side that failed is ORed
// into the result.
#include "FrameWork/Support/files/file_copy.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <thread>

#include "FrameWork/Support/files/file_cloud_seam.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/files/file_wide.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/windows_error_detail.h"
#include "Platform/clock.h"
#include "Platform/file_handle.h"
#include "Platform/win_error.h"

namespace file {
namespace {

using detail::windows_error;

// A zeroed copy block, or null after the memory box.
std::unique_ptr<char[]> copy_block() {
  // The nothrow form turns a failed allocation into a null block, so callers return ERROR_MEMORY
  // instead of meeting an exception. The trailing parentheses zero the block.
  std::unique_ptr<char[]> block(new (std::nothrow) char[COPY_BLOCK_SIZE]());
  if (!block) mb::memory("file::copy_file", win_error::not_enough_memory);
  return block;
}

int side(int code, int which) { return code | which; }

// A cloud handle tells the size of its local copy.
bool handle_size(HANDLE handle, uint64_t* size) {
  // Handles in the cloud table are asked through the connector, whose answer is a result code:
  // zero and above count as success. This folds both kinds of answer into one bool for
  // compare_files.
  if (file_cloud::is_cloud_handle(handle)) return file_cloud::get_size(handle, size) >= 0;
  return platform::file_size(handle, size);
}

// Gives a copied file the source's times once nothing holds it open.
void copy_times(const char* source, const char* destination) {
  FILETIME created{}, modified{};
  // Times are a best effort. When the source's times can't be read, the function just returns and
  // the finished copy still counts as a success.
  if (get_create_time(source, &created) < 0 || get_modified_time(source, &modified) < 0) return;
  if (is_file_cloud(destination)) {
    file_cloud::set_file_times(destination, &created, &modified);
    return;
  }
  // The destination is opened afresh by name, so this must run after the copy has been closed. A
  // failed open leaves the times as they are and is not passed on to the caller.
  HANDLE handle = open(destination, FO_WRITE | FO_WANT_ATTRIBUTES | FO_NO_ERROR_REPORT);
  if (handle == INVALID_HANDLE_VALUE) return;
  set_file_times(handle, &created, &modified);
  close(handle);
}

// One block from a file object's handle, recovering the handle and
// starting again from `saved` for as long as recovery succeeds.
int read_source_block(file_object* source, char* block, uint64_t saved, int64_t* got) {
  // A negative count is a failed read. Recovery answering 0 means the handle can be used again;
  // the position then goes back to `saved`, the start of this block, before the read is repeated.
  // Without that step a recovered handle could continue from another offset and the copy would
  // lose or repeat bytes.
  for (;;) {
    *got = platform::file_read(source->handle, block, COPY_BLOCK_SIZE);
    if (*got >= 0) break;
    int answer = source->attempt_handle_recovery(ERROR_FILE_IO | windows_error());
    win_error::set_last(uint32_t(answer) & 0xFFFF);
    if (answer != 0) return source->report_error("read", 1, 0);
    int code = source->set_position(saved, 0);
    if (code) return code;
  }
  // The block was read straight from the platform handle, so the object's read count and last-read
  // tick are brought up to date here.
  ++source->read_count;
  source->read_tick = platform::tick_count_ms();
  return 0;
}

}  // namespace

int copy_file(const char* source, const char* destination) {
  if (!source || !destination) return ERROR_PARAMETER;
  file_object from, to;
  int code = from.open(source, FO_SHARE_READ | FO_SHARE_WRITE, nullptr, "copy_file.src");
  if (code) return side(code, ERROR_DT_SOURCE);
  // Creating the destination would empty a source of the same file.
  std::error_code ignored;
  // The form with an error code returns false when it can't compare, so a destination that does
  // not exist yet passes as a different file and the copy goes on.
  if (std::filesystem::equivalent(from.file_name, destination, ignored))
    return ERROR_FILE | ERROR_CT_WINDOWS | ERROR_DT_DESTINATION | int(win_error::file_exists);
  code = to.create(destination, FO_DELAY_CREATE, nullptr, "copy_file.dst");
  if (code) return side(code, ERROR_DT_DESTINATION);
  code = copy_file(&from, &to);
  if (code) {
    // A copy that stopped halfway must not stay behind as if it were complete. The code returned
    // already carries its side, put there by the copy between objects.
    to.delete_file();
    return code;
  }
  from.close();
  // Closing puts the copy in place; its failure is the destination's.
  if ((code = to.close()) != 0) return side(code, ERROR_DT_DESTINATION);
  // Both objects are closed by now, which matters because the times are set through the
  // destination's name and writing after this point would move its last-write time again.
  copy_times(source, destination);
  return 0;
}

int copy_file(file_object* source, file_object* destination) {
  if (!source || !destination) return ERROR_PARAMETER;
  std::unique_ptr<char[]> block = copy_block();
  if (!block) return ERROR_MEMORY | win_error::not_enough_memory;
  int64_t got = 0;
  // The position is noted before each block so that a recovered read can return to it. A block
  // shorter than COPY_BLOCK_SIZE ends the loop: 70000 bytes move as 32768, 32768 and 4464, while
  // exactly 65536 bytes need a third round that reads and writes 0 bytes.
  do {
    uint64_t saved = 0;
    int code = source->get_position(&saved);
    if (code == 0) code = read_source_block(source, block.get(), saved, &got);
    // A read code that is not severe ends the copy with 0, before anything is written for this
    // round.
    if (code) return IsSevere(code) ? side(code, ERROR_DT_SOURCE) : 0;
    code = destination->write(block.get(), int(got));
    if (IsSevere(code)) return side(code, ERROR_DT_DESTINATION);
  } while (got == COPY_BLOCK_SIZE);
  return 0;
}

int copy_file(HANDLE source, HANDLE destination) {
  std::unique_ptr<char[]> block = copy_block();
  if (!block) return ERROR_MEMORY | win_error::not_enough_memory;
  int done = 0;
  do {
    // Unlike the copy between objects, a code that is not severe does not end this loop; only the
    // count in `done` does, once it falls below a full block.
    int code = read(source, block.get(), COPY_BLOCK_SIZE, &done);
    if (IsSevere(code)) return side(code, ERROR_DT_SOURCE);
    code = write(destination, block.get(), done);
    if (IsSevere(code)) return side(code, ERROR_DT_DESTINATION);
  } while (done == COPY_BLOCK_SIZE);
  return 0;
}

int compare_files(const char* first, const char* second) {
  if (!first || !second) return ERROR_PARAMETER;
  int code = 0;
  HANDLE a = open(first, FO_SHARE_READ, &code);
  // ERROR_DT_SOURCE stands for the first name and ERROR_DT_DESTINATION for the second. Only
  // failures to open are marked this way; the codes of the comparison itself pass through
  // unchanged.
  if (a == INVALID_HANDLE_VALUE) return side(code, ERROR_DT_SOURCE);
  HANDLE b = open(second, FO_SHARE_READ, &code);
  if (b == INVALID_HANDLE_VALUE) {
    close(a);
    return side(code, ERROR_DT_DESTINATION);
  }
  code = compare_files(a, b);
  close(a);
  close(b);
  return code;
}

int compare_files(HANDLE first, HANDLE second) {
  uint64_t size_a = 0, size_b = 0, position = 0;
  if (!handle_size(first, &size_a) || !handle_size(second, &size_b)) {
    mb::internal("file::get_size", 2, windows_error());
    return ERROR_WINDOWS_API | windows_error();
  }
  // Whole sizes are compared first, so files of different length are told apart without allocating
  // or reading a block.
  if (size_a != size_b) return COMPARE_SIZES_DIFFER;
  std::unique_ptr<char[]> a(new (std::nothrow) char[COPY_BLOCK_SIZE]);
  std::unique_ptr<char[]> b(new (std::nothrow) char[COPY_BLOCK_SIZE]);
  if (!a || !b) {
    mb::memory("compare_file", win_error::not_enough_memory);
    return ERROR_MEMORY | win_error::not_enough_memory;
  }
  // How much to compare comes from the first handle's position alone, so callers hand over both
  // handles standing at the same offset. With a size of 100000 and a position of 34464, 65536
  // bytes remain, which is two full blocks.
  if (!platform::file_tell(first, &position)) position = 0;
  uint64_t remaining = size_a > position ? size_a - position : 0;
  while (remaining > 0) {
    int count = remaining < uint64_t(COPY_BLOCK_SIZE) ? int(remaining) : COPY_BLOCK_SIZE;
    int done_a = 0, done_b = 0;
    int code = read(first, a.get(), count, &done_a);
    if (code == 0) code = read(second, b.get(), count, &done_b);
    if (code) return code;
    if (memcmp(a.get(), b.get(), size_t(count)) != 0) return COMPARE_CONTENTS_DIFFER;
    remaining -= uint64_t(count);
  }
  return 0;
}

int rename_file(const char* old_name, const char* new_name, int flags) {
  if (!old_name || !new_name) return ERROR_PARAMETER;
  if (is_file_cloud(old_name)) return file_cloud::rename_file(old_name, new_name);
  // With the 100 ms pause after each try, 20 tries wait about 2 seconds and 300 about 30 seconds
  // before the sharing violation is returned.
  int tries = has_flag(flags, FO_DELAY_FLAG) ? 300 : 20;
  for (int i = 0; i < tries; ++i) {
    if (wapi_rename(old_name, new_name) == 0) return 0;
    // The error is taken right after the failed rename, before another call can replace it. Errors
    // other than a sharing violation won't pass by waiting, so they end the loop at once.
    int error = windows_error();
    if (error != int(win_error::sharing_violation)) return ERROR_FILE_EXTERNAL | error;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return ERROR_FILE_EXTERNAL | int(win_error::sharing_violation);
}

int rename_file(const char* old_name, const char* new_name, HANDLE* handle, int flags) {
  // A caller willing to wait for the open also gets the long series of rename tries.
  if (has_flag(flags, FO_WAIT_OPEN)) flags |= FO_DELAY_FLAG;
  if (!handle || *handle == INVALID_HANDLE_VALUE) return rename_file(old_name, new_name, flags);
  // The file is flushed and closed first so that this process's own handle can't block the rename.
  // The caller's handle is made invalid before the rename starts, so a failed rename never leaves
  // it holding a closed handle.
  platform::file_flush(*handle);
  close(*handle);
  *handle = INVALID_HANDLE_VALUE;
  int code = rename_file(old_name, new_name, flags);
  if (code) return code;
  *handle = open(new_name, flags | FO_WAIT_OPEN);
  // The 0 speaks for the rename alone. Whether the file is open again shows in the handle, which
  // is INVALID_HANDLE_VALUE when the reopen failed.
  return 0;
}

}  // namespace file
