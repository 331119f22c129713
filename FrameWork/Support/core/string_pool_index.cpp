// An xStringPool's offset index: a second memory descriptor beside the text
// whose elements (usually 32-bit entry offsets) the caller orders and keeps.
// Item records (string_pool_items.cpp) use the same memory.
#include <cstring>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"

int xStringPool::index_initialize(int element_size, int count) {
  if (mem::is_allocated(&index_memory)) {
    mb::internal("xStringPool::index_initialize", 1, -1);
    return ERROR_CONDITION;
  }
  if (element_size < 1 || count < 0) return ERROR_PARAMETER;
  index_memory.element_size = element_size;
  index_memory.allocated = count;
  index_memory.used = 0;
  const char* id = *owner ? owner : "(default)";
  size_t length = strnlen(id, sizeof index_memory.id_name - 1);
  std::memset(index_memory.id_name, 0, sizeof index_memory.id_name);
  std::memcpy(index_memory.id_name, id, length);
  std::memset(index_memory.class_name, 0, sizeof index_memory.class_name);
  std::memcpy(index_memory.class_name, "xStringPool", 11);
  if (pool_flags & POOL_SILENT) index_memory.flags |= MEM_SILENT;
  int result = mem::alloc(&index_memory);
  return result < 0 ? result : 0;
}

int xStringPool::index_reset(int element_size) {
  if (!mem::is_allocated(&index_memory)) return index_initialize(element_size, 0);
  if (index_memory.element_size != element_size) {
    mb::internal("xStringPool::index_reset", 1, -1);
    return ERROR_CONDITION;
  }
  return mem::reset(&index_memory, 0);
}

int xStringPool::index_realloc(int count) {
  ++index_grow_count;
  int result = mem::realloc(&index_memory, count);
  return result < 0 ? result : 0;
}

int xStringPool::index_test_and_realloc(int count) {
  if (static_cast<int64_t>(count) + index_memory.used + 2 < index_memory.allocated) return 0;
  ++index_grow_count;
  int result = mem::realloc(&index_memory, count);
  return result < 0 ? result : 1;
}

void* xStringPool::index_get_pointer(int* used) {
  if (used) *used = index_memory.used;
  return index_memory.pointer;
}

int xStringPool::index_get_params(int* used, int* allocated) {
  if (used) *used = index_memory.used;
  if (allocated) *allocated = index_memory.allocated;
  return index_memory.used;
}

int xStringPool::index_get_last_position() { return index_memory.used; }

int xStringPool::item_get_last_position() { return index_memory.used; }

int xStringPool::index_set_last_position(int count) {
  if (count < 0 || count > index_memory.allocated) {
    mb::internal("xStringPool::index_set_last_position", 1, -1);
    return ERROR_PARAMETER + 1;
  }
  index_memory.used = count;
  return 0;
}

int xStringPool::index_create_slot_array() { return mem::create_slot_array(&index_memory); }

int xStringPool::index_add_slot(int element) { return mem::add_slot(&index_memory, element); }

int xStringPool::index_get_slot(int* element) { return mem::get_slot(&index_memory, element); }

int xStringPool::index_get_slot_array_size() { return mem::get_slot_array_size(&index_memory); }
