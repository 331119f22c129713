// Heap blocks with a size header, standing in for movable global memory.
#include "Platform/global_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Platform/large_pages.h"
#include "Platform/win_error.h"

namespace platform {

namespace {

// The header keeps the block's size and how it was made, and keeps the data
// 16-byte aligned.
constexpr uint64_t HEADER = 16;
// Zero-filled blocks from this size on are mapped pages of their own: the
// kernel hands them out zeroed when first touched, so a large table that a
// run never fills costs no pages (the heap would clear all of it at once).
constexpr uint64_t MAPPED_FROM = 32 * 1024;
constexpr uint64_t MAPPED_MARK = 0x4D41505045444D4Dull;
// Heap blocks from this size on are written through, as a rule, soon after
// they are made or grown: large pages cut their page faults by 512.
constexpr uint64_t LARGE_PAGES_FROM = 4u << 20;
// A heap block grown to this size moves once into pages of its own, which
// later grows remap without copying: the heap copies a block it cannot
// extend into fresh pages on every grow, so a table grown a step at a time
// (an array's elements) would cost faults and copies with the square of
// its size.
constexpr uint64_t REMAPPED_FROM = 1u << 20;
// Blocks beyond this are refused as out of memory rather than attempted.
constexpr uint64_t LARGEST_BLOCK = 0x7FFFFFFFull;

unsigned char* base_of(const void* handle) {
  return static_cast<unsigned char*>(const_cast<void*>(handle)) - HEADER;
}

void* fail() {
  win_error::set_last(win_error::not_enough_memory);
  return nullptr;
}

uint64_t page_size() {
  static const uint64_t size = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  return size;
}

uint64_t mapped_length(uint64_t bytes) { return (bytes + HEADER + page_size() - 1) / page_size() * page_size(); }

bool is_mapped(const unsigned char* base) {
  uint64_t mark;
  memcpy(&mark, base + 8, sizeof(mark));
  return mark == MAPPED_MARK;
}

unsigned char* stamp(unsigned char* base, uint64_t bytes, uint64_t mark) {
  memcpy(base, &bytes, sizeof(bytes));
  memcpy(base + 8, &mark, sizeof(mark));
  return base + HEADER;
}

// Null when the process may map no more: the heap takes the block then.
void* map_zeroed(uint64_t bytes) {
  void* base = mmap(nullptr, mapped_length(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  return stamp(static_cast<unsigned char*>(base), bytes, MAPPED_MARK);
}

// A mapped block keeps its pages; growth past them comes zeroed from the
// kernel, so only the rest of its last page may need clearing.
void* remap(unsigned char* base, uint64_t bytes, bool zero) {
  uint64_t old_bytes;
  memcpy(&old_bytes, base, sizeof(old_bytes));
  uint64_t old_length = mapped_length(old_bytes);
  void* moved = mremap(base, old_length, mapped_length(bytes), MREMAP_MAYMOVE);
  if (moved == MAP_FAILED) return fail();
  unsigned char* data = stamp(static_cast<unsigned char*>(moved), bytes, MAPPED_MARK);
  uint64_t kept_end = std::min(bytes, old_length - HEADER);
  if (zero && kept_end > old_bytes) memset(data + old_bytes, 0, kept_end - old_bytes);
  return data;
}

}  // namespace

void* global_alloc(uint64_t bytes, bool zero) {
  if (bytes > LARGEST_BLOCK) return fail();
  if (zero && bytes >= MAPPED_FROM)
    if (void* mapped = map_zeroed(bytes)) return mapped;
  unsigned char* base = static_cast<unsigned char*>(zero ? calloc(1, bytes + HEADER) : malloc(bytes + HEADER));
  if (!base) return fail();
  if (bytes >= LARGE_PAGES_FROM) prefer_large_pages(base, bytes + HEADER);
  return stamp(base, bytes, 0);
}

void* global_realloc(void* handle, uint64_t bytes, bool zero) {
  if (!handle) return global_alloc(bytes, zero);
  if (bytes > LARGEST_BLOCK) return fail();
  if (is_mapped(base_of(handle))) return remap(base_of(handle), bytes, zero);
  uint64_t old_bytes = global_size(handle);
  if (bytes >= REMAPPED_FROM && bytes > old_bytes) {
    if (void* mapped = map_zeroed(bytes)) {
      memcpy(mapped, handle, old_bytes);
      free(base_of(handle));
      if (bytes >= LARGE_PAGES_FROM) prefer_large_pages(base_of(mapped), mapped_length(bytes));
      return mapped;
    }
  }
  unsigned char* base = static_cast<unsigned char*>(realloc(base_of(handle), bytes + HEADER));
  if (!base) return fail();
  if (bytes >= LARGE_PAGES_FROM) prefer_large_pages(base, bytes + HEADER);
  unsigned char* data = stamp(base, bytes, 0);
  if (zero && bytes > old_bytes) memset(data + old_bytes, 0, bytes - old_bytes);
  return data;
}

void global_free(void* handle) {
  if (!handle) return;
  unsigned char* base = base_of(handle);
  if (is_mapped(base))
    munmap(base, mapped_length(global_size(handle)));
  else
    free(base);
}

uint64_t global_size(const void* handle) {
  if (!handle) return 0;
  uint64_t bytes;
  memcpy(&bytes, base_of(handle), sizeof(bytes));
  return bytes;
}

int heap_status() { return -2; }

}  // namespace platform
