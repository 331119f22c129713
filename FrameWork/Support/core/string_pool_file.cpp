// Exchanging an xStringPool's text with files and string tables: a file's
// bytes are appended in one read into a pool sized once for them, and a
// pool is saved whole through the platform's whole-file save.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/mapped_data_seam.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/core/work_buffers.h"
#include "Platform/file_handle.h"
#include "Platform/file_save.h"
#include "Platform/win_error.h"

namespace {

constexpr int DEFAULT_OPEN_MODE = 48;
constexpr int RESOURCE_TEXT_LIMIT = 4095;

int platform_error(int result) { return result & 0xFFFF; }

}  // namespace

// Room for n more bytes and a terminator, asked for once: a new pool gets
// at least a page, a full one is set to exactly what it needs.
int xStringPool::size_for_file(int64_t n) {
  if (static_cast<int64_t>(size()) + n + 3 > INT_MAX) return ERROR_OVERFLOW;
  if (!has_text()) {
    if (memory != &string_memory) {
      mb::internal("xStringPool::append_from_file", 2, -1);
      return ERROR_CONDITION;
    }
    return init_pool(static_cast<int>(std::max<int64_t>(n + 1, MEM_PAGE)));
  }
  data = static_cast<char*>(memory->pointer);
  if (size() + n + 3 < capacity()) return 0;
  int result = mem::realloc(memory, -static_cast<int>(size() + n + 3));
  data = static_cast<char*>(memory->pointer);
  return result < 0 ? result : 0;
}

int xStringPool::append_from_file(const char* file_name, int open_mode, int end) {
  int result = 0;
  HANDLE handle = file::open(file_name, open_mode == -1 ? DEFAULT_OPEN_MODE : open_mode, &result);
  // A file that cannot be opened is the user's file failing.
  if (handle == INVALID_HANDLE_VALUE) return ERROR_FILE_EXTERNAL | (result & 0xFFFF);
  // A device, FIFO or socket has no size to read by: refused like a folder.
  if (!platform::file_is_regular(handle)) {
    result = ERROR_FILE_EXTERNAL | static_cast<int>(win_error::get_last() & 0xFFFF);
    file::close(handle);
    return result;
  }
  result = append_from_file(handle, 0, end);
  int closed = file::close(handle);
  return result < 0 ? result : closed;
}

int xStringPool::append_from_file(HANDLE file_handle, int start, int end) {
  auto_mutex hold(&pool_lock);
  if (pool_flags & POOL_FIXED_TEXT) {
    mb::internal("xStringPool::append_from_file", 1, -1);
    return ERROR_CONDITION;
  }
  if (start < -1 || end < -1) return ERROR_PARAMETER;
  // Step 2: where reading begins.
  uint64_t position = static_cast<uint64_t>(start);
  int result = start == -1 ? file::get_position(file_handle, &position) : file::set_position(file_handle, start, 1);
  if (result < 0) {
    mb::internal(start == -1 ? "file::get_position" : "file::set_position", file_handle, 1, platform_error(result));
    return result;
  }
  // Steps 3 to 5: how much there is to read.
  uint32_t file_size = 0;
  result = file::get_size(file_handle, &file_size);
  if (result < 0) return result;
  int64_t last = file_size;
  if (end != -1 && end < last) last = end;
  int64_t n = std::max<int64_t>(last - static_cast<int64_t>(position), 0);
  if (n == 0) return has_text() ? 0 : prepare(0);
  // Steps 6 to 8: size once, read once.
  result = size_for_file(n);
  if (result < 0) return result;
  int start_size = size();
  result = file::read(file_handle, data + start_size, static_cast<int>(n));
  if (result < 0) {
    data[start_size] = 0;  // the pool keeps the text it had
    return result;
  }
  memory->used = start_size + static_cast<int>(n);
  data[size()] = 0;
  return 0;
}

// Step 2 of reading a document: the bytes its lines will take.
static int estimate_document(mapped_data* document, int* estimate) {
  int64_t total = 0;
  for (int line = 0; line < mapped_data_seam::line_count(document); ++line) {
    int bytes = 0;
    int result = mapped_data_seam::get_native_data_size(document, line, &bytes, nullptr);
    if (result < 0) return result;
    total += static_cast<int64_t>(bytes) + 1;
  }
  *estimate = total < MEM_PAGE || total > INT_MAX ? MEM_PAGE : static_cast<int>(total);
  return 0;
}

int xStringPool::append_from_file(mapped_data* document) {
  if (!document) return ERROR_PARAMETER;
  auto_mutex hold(&pool_lock);
  if (pool_flags & POOL_FIXED_TEXT) {
    mb::internal("xStringPool::append_from_file", 1, -1);
    return ERROR_CONDITION;
  }
  int estimate = 0;
  int result = estimate_document(document, &estimate);
  if (result < 0) return result;
  // Steps 3 and 4: the previous text is discarded and the pool sized once.
  if (has_text()) memory->used = 0;
  result = size_for_file(estimate - 1);
  if (result < 0) return result;
  data[0] = 0;
  text_buffer line;
  if (!line.text) return ERROR_MEMORY;
  for (int number = 0; number < mapped_data_seam::line_count(document); ++number) {
    result = mapped_data_seam::read_line(document, number, line.text, nullptr, nullptr);
    if (result >= 0) result = append_string(line.text, static_cast<int>(strnlen(line.text, TEXT_BUFFER_SIZE - 1)));
    if (result >= 0) result = append_string("\r", 1);
    if (result < 0) return result;
  }
  return 0;
}

int xStringPool::write_to_file(const char* file_name) {
  auto_mutex hold(&pool_lock);
  // Nothing is created for an empty pool, so an old file stays as it was.
  if (!has_text() || size() == 0) return ERROR_EOD;
  platform::file_save save;
  int result = 0;
  HANDLE handle = file::begin_save(file_name, &save, &result);
  if (handle == INVALID_HANDLE_VALUE) return result;
  // A save left uncommitted is abandoned when it goes out of scope.
  result = write_to_file(handle, 0, 0);
  if (result < 0) return result;
  return file::commit_save(&save);
}

int xStringPool::write_to_file(HANDLE file_handle, int start, int count) {
  auto_mutex hold(&pool_lock);
  if (!has_text() || size() == 0) return ERROR_EOD;
  // A count of 0 writes the rest of the text from start.
  if (start >= 0 && start <= size() && count == 0) count = size() - start;
  if (start < 0 || count < 0 || static_cast<int64_t>(start) + count > size()) {
    mb::internal("xStringPool::write_to_file", 1, -1);
    return ERROR_PARAMETER;
  }
  refresh_memory();
  return file::write(file_handle, data + start, count);
}

// Reads the module's own string table (a null module is the base library).
int xStringPool::append_from_resource(HINSTANCE module, int first_id, int store) {
  int loaded = 0;
  for (int id = first_id; id < INT_MAX; ++id) {
    const char* text = support::load_module_string(module, id);
    if (!text || !*text) break;
    int length = static_cast<int>(strnlen(text, RESOURCE_TEXT_LIMIT));
    int result = store ? put_string(text, length) : append_string(text, length);
    if (result >= 0 && !store) result = append_string("\r", 1);
    if (result < 0) return result;
    ++loaded;
  }
  return loaded;
}
