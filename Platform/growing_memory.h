// A block of bytes that grows without being copied: the pages already
// written stay where they are (the system moves the mapping if it must), and
// the bytes a growth adds are zero without being cleared byte by byte. For
// stores written front to back to tens of megabytes, where a string's
// doubling copies everything it holds and clears what it adds.
#pragma once
#include <cstddef>

namespace platform {

class growing_memory {
 public:
  growing_memory() = default;
  growing_memory(const growing_memory&) = delete;
  growing_memory& operator=(const growing_memory&) = delete;
  ~growing_memory();

  char* data() { return block_; }
  const char* data() const { return block_; }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }

  // Room for `bytes` at least; false (and nothing changed) when the system
  // has no more.
  bool reserve(size_t bytes);
  // The size becomes `bytes`: bytes added read 0, as a string's would.
  bool resize(size_t bytes);
  // The size becomes `bytes` for a caller that writes every byte from
  // `from` up to it at once: only bytes added before `from` are made 0.
  bool resize_to_write(size_t bytes, size_t from);
  void clear() { size_ = 0; }
  // Gives the whole block back (a block of up to 64 MB is kept for the next
  // one to start in; its bytes read 0 again as they are taken).
  void release();
  void swap(growing_memory& other) noexcept;

 private:
  char* block_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
  // Bytes up to here may have been written; beyond it the block is as the
  // system gave it (zero).
  size_t touched_ = 0;
};

}  // namespace platform
