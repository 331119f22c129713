// Inside the image library: little-endian fields, packed-DIB layouts and
// the work blocks the loaders, converters and writers share.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Support/core/mem.h"

namespace image_detail {

constexpr int FILE_HEADER_SIZE = 14;
constexpr int INFO_HEADER_SIZE = 40;
constexpr int DIB_HEADERS_SIZE = FILE_HEADER_SIZE + INFO_HEADER_SIZE;  // 54
constexpr int ALPHA_HEADER_SIZE = 108;
constexpr int ALPHA_PIXEL_OFFSET = FILE_HEADER_SIZE + ALPHA_HEADER_SIZE;  // 122

inline uint16_t get16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
inline uint32_t get32(const uint8_t* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}
inline void put16(uint8_t* at, uint32_t value) {
  at[0] = uint8_t(value);
  at[1] = uint8_t(value >> 8);
}
inline void put32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}
inline uint32_t get32be(const uint8_t* at) {
  return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | uint32_t(at[3]);
}
inline void put32be(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (24 - 8 * i));
}

// Bytes of one DIB row, filled to a multiple of 4.
inline int64_t dib_stride(int64_t width, int bits) { return ((width * bits + 31) / 32) * 4; }

// Divided, not multiplied: two 32-bit sizes from a file overflow a product.
inline bool over_pixel_limit(int64_t width, int64_t height) {
  return width <= 0 || height <= 0 || width > IMAGE_PIXEL_LIMIT / height;
}

inline uint8_t* block_bytes(const mem_acd_s* block) { return static_cast<uint8_t*>(block->pointer); }
inline int64_t block_size(const mem_acd_s* block) {
  if (!block->handle || !block->pointer) return 0;
  return int64_t(block->allocated) * (block->element_size > 0 ? block->element_size : 1);
}
inline void release_block(mem_acd_s* block) {
  if (mem::is_allocated(block)) mem::release(block);
}
// Every working buffer the decoders size from a file passes its size here
// first; tests watch the sizes to see that memory follows the pixels a file
// really holds. No observer is set outside tests.
using allocation_observer = void (*)(int64_t bytes);
void set_allocation_observer(allocation_observer observer);
void note_allocation(int64_t bytes);

// A zero-filled block of `bytes` bytes (element size 1, used count set);
// an already allocated block is released first.
int allocate_block(mem_acd_s* block, const char* id_name, const char* class_name, int64_t bytes);
// The block grown (not shrunk) to at least `bytes`, its content kept.
int grow_block(mem_acd_s* block, int64_t bytes);

// The file and info headers of a packed DIB at `at`; the colour table and
// pixels follow at `pixel_offset`.
void write_dib_headers(uint8_t* at, int width, int height, int bits, int table_entries, uint32_t file_size,
                       uint32_t pixel_offset);
// The version-4 header of an alpha DIB (32 bits, alpha mask 0xFF000000).
void write_alpha_headers(uint8_t* at, int width, int height, uint32_t file_size);

// A whole file read into memory: 0, or the open error (ERROR_SOFT | the low
// 16 bits of the Windows error) or ERROR_FILE_IO.
// The size of an open file, or -1 where it cannot be told (a pipe); the
// file is left at its start.
int64_t image_file_size(FILE* file);
int read_whole_file(const char* name, std::vector<uint8_t>* bytes);
// The same read straight into a work block (element size 1, `used` the
// bytes read), so that a loader's packed DIB needs no copy.
int read_whole_file(const char* name, mem_acd_s* block, const char* id_name);
// A 32-bit top-down DIB section of width x height: the bitmap's own pixels,
// written in place through *pixels, and left unfilled: every caller writes
// each pixel before the picture is read (or deletes the section). Null when
// it cannot be made.
win::HBITMAP new_pixel_section(int width, int height, uint32_t** pixels);
// A whole file written through the save routine (a cloud name through its
// stream): 0, or ERROR_WINDOWS_API | the Windows error. A failure leaves no
// partial file.
int write_whole_file(const char* name, const void* data, size_t size);

// The error of an information reader that cannot open a file.
int open_error_code();

void copy_text(char* target, size_t size, const char* text);

}  // namespace image_detail
