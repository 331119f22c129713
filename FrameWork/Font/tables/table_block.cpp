/*
 * Manages a growable array of equal-sized entries for its derived classes: allocate comes first,
 * then make_room before each append, and the destructor releases only what was allocated.
 */
#include "FrameWork/Font/tables/table_block.h"

#include <cstring>

#include "FrameWork/Support/core/result_codes.h"

table_block::table_block() = default;

table_block::~table_block() {
  if (flags & ALLOCATED) mem::release(&block);
}

int table_block::allocate(int element_size, const char* id_name, const char* class_name, int count) {
  if (flags & ALLOCATED) return 0;
  int result = mem::alloc(&block, element_size, id_name, class_name, count, 0);
  if (result < 0) return result;
  block.used = 0;
  elements = block.pointer;
  flags |= ALLOCATED;
  return 0;
}

int table_block::make_room(int count) {
  if (!(flags & ALLOCATED)) return ERROR_MEMORY;
  if (block.allocated - block.used >= 2) return 0;
  int result = mem::realloc(&block, count);
  // Growth can move the block, so addresses from entry_at are stale after it.
  elements = block.pointer;
  return result < 0 ? result : 0;
}

void* table_block::entry_at(int index) const {
  if (!elements || index < 0 || index >= block.used) return nullptr;
  return static_cast<char*>(elements) + static_cast<size_t>(index) * block.element_size;
}

int table_block::append() {
  // There is no check for free space or a missing block here; make_room must have succeeded.
  char* at = static_cast<char*>(elements) + static_cast<size_t>(block.used) * block.element_size;
  std::memset(at, 0, block.element_size);
  return block.used++;
}
