// The block layout the colour table, the font table and the font file list
// share: a memory block of fixed-size entries with its descriptor, the
// first entry's address (refreshed after every growth) and a flags word.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mem.h"

class table_block {
 public:
  static constexpr uint32_t ALLOCATED = 1;

  table_block();
  ~table_block();
  table_block(const table_block&) = delete;
  table_block& operator=(const table_block&) = delete;

  int get_count() const { return block.used; }
  bool is_allocated() const { return (flags & ALLOCATED) != 0; }

 protected:
  // Allocates `count` entries of `element_size` bytes under the two tag
  // names; 0 when already allocated.
  int allocate(int element_size, const char* id_name, const char* class_name, int count);
  // Grows the block by `count` entries when fewer than two are free; 0 or
  // the growth's error.
  int make_room(int count);
  void* entry_at(int index) const;
  int append();  // index of a new zeroed entry at the end (room made first)

  mem_acd_s block{};
  void* elements = nullptr;
  uint32_t flags = 0;
};
