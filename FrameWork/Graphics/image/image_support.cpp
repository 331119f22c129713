// The image library's shared steps: work blocks, DIB headers, whole-file
// reads and writes, and the 32-bit DIB sections pictures are held in.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <new>

#include "FrameWork/Graphics/image/image_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/files/file_io.h"
#include "Platform/win/gdi.h"
#include "Platform/win_error.h"

namespace image_detail {

namespace {
// Serves the image codecs with memory blocks, bitmap headers, file reads and pixel sections. Sizes
// are limited to what an int holds, and failures come back as negative codes, with no picture
// handed over half made. Larger allocations are announced through one process-wide observer before
// they are made. Both file readers share the same way of sizing a file and of reading one whose
// size cannot be told.
std::atomic<allocation_observer> current_observer{nullptr};
}

void set_allocation_observer(allocation_observer observer) { current_observer.store(observer); }

// The observer is loaded once into a local, so another thread clearing it between the test and the
// call cannot lead to a call through null.
void note_allocation(int64_t bytes) {
  if (allocation_observer observer = current_observer.load()) observer(bytes);
}

// Drops what the block held before anything is checked, so the old contents are gone even when the
// call fails. Zero bytes are refused with the same code as too many; the upper limit guards the
// cast to int.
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
  // A block that is already large enough is left as it is, its used count included; this never
  // shrinks one.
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
  // Fields not written below rely on these zeros, among them the compression, where 0 means
  // uncompressed. The info header starts at byte 14, after the file header. A positive height
  // means bottom-up rows.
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

// Must be called right after the failed open, with errno cleared before it: a stale value would be
// reported as the cause. When errno is 0 the system's last error is used instead.
int open_error_code() {
  const int error = errno;
  const uint32_t code = error ? win_error::from_errno(error) : win_error::get_last();
  return ERROR_SOFT | static_cast<int>(code & 0xFFFF);
}

int64_t image_file_size(FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(file);
  // Back to the start, because the readers go on from the current position. An unseekable stream
  // gives -1, which they treat as an unknown size.
  if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) return -1;
  return size;
}

namespace {

// The rest of a file after `bytes`, in pieces: what a file that grew while
// it was read, or one whose size cannot be told, still holds.
int read_remaining_bytes(FILE* file, std::vector<uint8_t>* bytes) {
  uint8_t buffer[65536];
  int got = 0;
  while ((got = file::fread(buffer, 1, sizeof buffer, file)) > 0) {
    // Tested before the insert, so the vector never passes the limit, even for an endless pipe.
    if (bytes->size() + size_t(got) > size_t(INT32_MAX)) return IMAGE_TOO_LARGE;
    bytes->insert(bytes->end(), buffer, buffer + got);
  }
  // A read of 0 bytes ends the loop at the file's end and on an error alike; the error flag tells
  // them apart.
  return file::ferror(file) != 0 ? ERROR_FILE_IO : 0;
}

}  // namespace

// Read in one piece where the size is known: growing the vector as the
// pieces came in copied a large picture's bytes about twice over.
int read_whole_file(const char* name, std::vector<uint8_t>* bytes) {
  errno = 0;
  FILE* file = name ? file::fopen(name, "rb") : nullptr;
  if (!file) return name ? open_error_code() : (ERROR_SOFT | win_error::file_not_found);
  bytes->clear();
  const int64_t expected = image_file_size(file);
  // An unknown size of -1 is no error here: it skips the single read and leaves everything to
  // read_remaining_bytes.
  int result = expected > INT32_MAX ? IMAGE_TOO_LARGE : 0;
  if (result == 0 && expected > 0) {
    try {
      bytes->resize(size_t(expected));
    } catch (const std::bad_alloc&) {
      result = ERROR_MEMORY | win_error::not_enough_memory;
    }
    // Cut to what really arrived, so a file that shrank leaves no zero bytes at the end.
    if (result == 0) bytes->resize(size_t(std::max(0, file::fread(bytes->data(), 1, static_cast<int>(expected), file))));
  }
  if (result == 0) result = read_remaining_bytes(file, bytes);
  file::fclose(file);
  return result;
}

int read_whole_file(const char* name, mem_acd_s* block, const char* id_name) {
  errno = 0;
  FILE* file = name ? file::fopen(name, "rb") : nullptr;
  if (!file) return name ? open_error_code() : (ERROR_SOFT | win_error::file_not_found);
  const int64_t expected = image_file_size(file);
  int result = 0;
  if (expected > 0) {
    // Also refuses sizes above INT32_MAX, which makes the cast in the read below valid.
    result = allocate_block(block, id_name, "Images", expected);
    if (result == 0) {
      const int got = file::fread(block_bytes(block), 1, static_cast<int>(expected), file);
      block->used = std::max(0, got);
      if (file::ferror(file) != 0) result = ERROR_FILE_IO;
    }
    file::fclose(file);
    if (result < 0) release_block(block);
    return result;
  }
  // A pipe or an empty file: read as it comes, then into the block.
  std::vector<uint8_t> bytes;
  result = read_remaining_bytes(file, &bytes);
  file::fclose(file);
  // allocate_block refuses 0 bytes, so an empty file gets a block of one byte, and used is then
  // set to 0.
  if (result == 0) result = allocate_block(block, id_name, "Images", std::max<int64_t>(1, int64_t(bytes.size())));
  if (result < 0) return result;
  if (!bytes.empty()) std::memcpy(block_bytes(block), bytes.data(), bytes.size());
  block->used = static_cast<int>(bytes.size());
  return 0;
}

// On success the caller owns the bitmap and pixels points at its bits. A bitmap without reachable
// bits is deleted, so a non-null result comes with usable pixels.
win::HBITMAP new_pixel_section(int width, int height, uint32_t** pixels) {
  void* bits = nullptr;
  win::HBITMAP bitmap = win::create_unfilled_section(width, height, &bits);
  *pixels = static_cast<uint32_t*>(bits);
  if (bitmap && !bits) {
    win::DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}

int write_whole_file(const char* name, const void* data, size_t size) {
  return file_cloud::save_whole_file(name, data, size);
}

// Copies at most size - 1 characters and ends the text with a zero: a size of 128 keeps 127. The
// size must be at least 1, since 0 would wrap in the subtraction.
void copy_text(char* target, size_t size, const char* text) {
  const size_t length = std::min(std::strlen(text), size - 1);
  std::memcpy(target, text, length);
  target[length] = 0;
}

}  // namespace image_detail
