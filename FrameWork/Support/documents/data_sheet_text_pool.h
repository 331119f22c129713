// The sheet's text store: texts live in blocks that never move, so the text
// and attribute pointers kept in cell records stay valid for the sheet's
// life. Offsets run across the blocks; offset 0 is the placeholder "--".
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class ds_text_pool {
 public:
  ds_text_pool() = default;
  ds_text_pool(const ds_text_pool&) = delete;
  ds_text_pool& operator=(const ds_text_pool&) = delete;

  // Sets up the first block of at least `size` bytes with string 0 "--".
  int init(int size);
  bool is_allocated() const { return !blocks.empty(); }
  // Drops every text but string 0.
  void reset();
  // Stores length bytes and a zero; the copy's address (or null on failure).
  char* store(const char* text, int length, int* offset = nullptr);
  // True when the address lies within a stored text.
  bool contains(const char* address) const;
  // The offset of an address inside the pool, or -1.
  int64_t offset_of(const char* address) const;
  char* at(int64_t offset) const;
  // Bytes stored, string 0 included.
  int64_t used() const { return total; }
  int64_t capacity() const;
  // Makes this pool a copy of the source; `rebase` then maps addresses.
  int clone_from(const ds_text_pool& source);
  char* rebase(const ds_text_pool& source, const char* address) const;

 private:
  struct block {
    std::unique_ptr<char[]> data;
    int64_t start;  // offset of data[0]
    int64_t size;
    int64_t used;
  };
  std::vector<block> blocks;
  int64_t total = 0;
  int64_t block_size = 65536;

  const block* find(const char* address) const;
};
