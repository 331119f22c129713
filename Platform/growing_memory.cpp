// The growing block over an anonymous mapping, grown with mremap.
#include "Platform/growing_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>

namespace platform {

namespace {

size_t growing_page_round(size_t bytes) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

// One block given back is kept for the next block to start in, as an
// allocator keeps freed memory: documents opened and closed one after
// another (a project assembled or published, a script over many files)
// then write into pages the system has already given, instead of having
// each fresh page found and cleared. Blocks past the limit go back at once.
constexpr size_t GROWING_KEPT_LIMIT = size_t{64} << 20;

struct growing_kept_block_s {
  char* block = nullptr;
  size_t capacity = 0;
  size_t touched = 0;
};

// Never destroyed: blocks may be released while statics are torn down.
std::mutex& growing_kept_lock() {
  static auto* lock = new std::mutex;
  return *lock;
}

growing_kept_block_s& growing_kept() {
  static auto* kept = new growing_kept_block_s;
  return *kept;
}

}  // namespace

growing_memory::~growing_memory() { release(); }

void growing_memory::release() {
  if (block_) {
    bool kept_now = false;
    if (capacity_ <= GROWING_KEPT_LIMIT) {
      std::lock_guard<std::mutex> hold(growing_kept_lock());
      growing_kept_block_s& kept = growing_kept();
      if (!kept.block) {
        kept = growing_kept_block_s{block_, capacity_, touched_};
        kept_now = true;
      }
    }
    if (!kept_now) munmap(block_, capacity_);
  }
  block_ = nullptr;
  size_ = capacity_ = touched_ = 0;
}

bool growing_memory::reserve(size_t bytes) {
  if (bytes <= capacity_) return true;
  if (!block_) {
    // A kept block, whose written bytes are cleared as they are taken.
    std::lock_guard<std::mutex> hold(growing_kept_lock());
    growing_kept_block_s& kept = growing_kept();
    if (kept.block) {
      block_ = kept.block;
      capacity_ = kept.capacity;
      touched_ = kept.touched;
      kept = growing_kept_block_s{};
    }
  }
  if (bytes <= capacity_) return true;
  // Doubling keeps the number of growths small; the mapping is rounded to
  // whole pages.
  const size_t wanted = growing_page_round(std::max(bytes, capacity_ * 2));
  if (wanted < bytes) return false;
  void* grown = block_ ? mremap(block_, capacity_, wanted, MREMAP_MAYMOVE)
                       : mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (grown == MAP_FAILED) return false;
  block_ = static_cast<char*>(grown);
  capacity_ = wanted;
#ifdef MADV_HUGEPAGE
  // Large pages over the whole mapping: a hint over part of it would split
  // it in two, and a split mapping cannot be grown.
  madvise(block_, capacity_, MADV_HUGEPAGE);
#endif
  return true;
}

bool growing_memory::resize(size_t bytes) { return resize_to_write(bytes, bytes); }

bool growing_memory::resize_to_write(size_t bytes, size_t from) {
  if (!reserve(bytes)) return false;
  // Bytes once written and now taken again are cleared, but for those the
  // caller writes next; those never written are still the system's zeros.
  const size_t cleared_end = std::min({bytes, touched_, std::max(from, size_)});
  if (bytes > size_ && size_ < cleared_end) std::memset(block_ + size_, 0, cleared_end - size_);
  size_ = bytes;
  touched_ = std::max(touched_, size_);
  return true;
}

void growing_memory::swap(growing_memory& other) noexcept {
  std::swap(block_, other.block_);
  std::swap(size_, other.size_);
  std::swap(capacity_, other.capacity_);
  std::swap(touched_, other.touched_);
}

}  // namespace platform
