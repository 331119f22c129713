// The image library's shared steps: work blocks, DIB headers and whole-file
// reads and writes.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>

#include "FrameWork/Graphics/image/image_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/files/file_io.h"
#include "Platform/win_error.h"

namespace image_detail {

namespace {
std::atomic<allocation_observer> current_observer{nullptr};
}

void set_allocation_observer(allocation_observer observer) { current_observer.store(observer); }

void note_allocation(int64_t bytes) {
  if (allocation_observer observer = current_observer.load()) observer(bytes);
}

int allocate_block(mem_acd_s* block, const char* id_name, const char* class_name, int64_t bytes) {
  release_block(block);
  if (bytes <= 0 || bytes > INT32_MAX) return IMAGE_TOO_LARGE;
  note_allocation(bytes);
  const int result = mem::alloc(block, 1, id_name, class_name, static_cast<int>(bytes), 0);
  if (result < 0) return result;
  block->used = static_cast<int>(bytes);
  return 0;
}

int grow_block(mem_acd_s* block, int64_t bytes) {
  if (block_size(block) >= bytes) return 0;
  if (bytes > INT32_MAX) return IMAGE_TOO_LARGE;
  note_allocation(bytes);
  const int result = mem::realloc(block, static_cast<int>(bytes));
  if (result < 0) return result;
  block->used = static_cast<int>(bytes);
  return 0;
}

void write_dib_headers(uint8_t* at, int width, int height, int bits, int table_entries, uint32_t file_size,
                       uint32_t pixel_offset) {
  std::memset(at, 0, DIB_HEADERS_SIZE);
  at[0] = 'B';
  at[1] = 'M';
  put32(at + 2, file_size);
  put32(at + 10, pixel_offset);
  put32(at + 14, INFO_HEADER_SIZE);
  put32(at + 18, static_cast<uint32_t>(width));
  put32(at + 22, static_cast<uint32_t>(height));
  put16(at + 26, 1);
  put16(at + 28, static_cast<uint32_t>(bits));
  put32(at + 46, static_cast<uint32_t>(table_entries));
}

void write_alpha_headers(uint8_t* at, int width, int height, uint32_t file_size) {
  std::memset(at, 0, ALPHA_PIXEL_OFFSET);
  at[0] = 'B';
  at[1] = 'M';
  put32(at + 2, file_size);
  put32(at + 10, ALPHA_PIXEL_OFFSET);
  put32(at + 14, ALPHA_HEADER_SIZE);
  put32(at + 18, static_cast<uint32_t>(width));
  put32(at + 22, static_cast<uint32_t>(height));
  put16(at + 26, 1);
  put16(at + 28, 32);
  put32(at + 14 + 52, 0xFF000000u);  // the alpha mask
}

int open_error_code() {
  const int error = errno;
  const uint32_t code = error ? win_error::from_errno(error) : win_error::get_last();
  return ERROR_SOFT | static_cast<int>(code & 0xFFFF);
}

int read_whole_file(const char* name, std::vector<uint8_t>* bytes) {
  errno = 0;
  FILE* file = name ? file::fopen(name, "rb") : nullptr;
  if (!file) return name ? open_error_code() : (ERROR_SOFT | win_error::file_not_found);
  bytes->clear();
  uint8_t buffer[65536];
  int got = 0;
  while ((got = file::fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (bytes->size() + size_t(got) > size_t(INT32_MAX)) {
      file::fclose(file);
      return IMAGE_TOO_LARGE;
    }
    bytes->insert(bytes->end(), buffer, buffer + got);
  }
  const bool failed = file::ferror(file) != 0;
  file::fclose(file);
  return failed ? ERROR_FILE_IO : 0;
}

int write_whole_file(const char* name, const void* data, size_t size) {
  return file_cloud::save_whole_file(name, data, size);
}

void copy_text(char* target, size_t size, const char* text) {
  const size_t length = std::min(std::strlen(text), size - 1);
  std::memcpy(target, text, length);
  target[length] = 0;
}

}  // namespace image_detail
