// mem_object: growth counters, headroom checks and heap checks around one
// memory descriptor; everything else forwards to mem.
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mem_object.h"

#include <cstring>
#include <new>

#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/global_memory.h"

namespace {

void copy_name(char* target, const char* name) {
  if (!name) return;
  size_t n = strnlen(name, 15);
  memcpy(target, name, n);
  target[n] = 0;
}

}  // namespace

mem_object::mem_object() : acd{}, realloc_count(0), index_realloc_count(0) {
  acd.acd_size = MEM_ACD_SIZE;
  acd.acd_tag = MEM_ACD_TAG;
}

mem_object::~mem_object() { mem::release(&acd); }

mem_object* mem_object::new_mem_object(const char* id_name, const char* class_name) {
  mem_object* object = new (std::nothrow) mem_object();
  if (!object) {
    mb::memory("mem_object::new_mem_object", 1);
    return nullptr;
  }
  copy_name(object->acd.id_name, id_name);
  copy_name(object->acd.class_name, class_name);
  return object;
}

void mem_object::delete_mem_object(mem_object* object) {
  if (!object) return;
  mem::release(&object->acd);
  delete object;
}

int mem_object::alloc(int element_size, const char* id_name, const char* class_name, int count) {
  return mem::alloc(&acd, element_size, id_name, class_name, count, 1);
}

int mem_object::alloc() { return mem::alloc(&acd); }

int mem_object::realloc(int count) {
  realloc_count++;
  return mem::realloc(&acd, count);
}

int mem_object::realloc_index_array(int index, int count) {
  index_realloc_count++;
  return mem::realloc_index_array(&acd, index, count);
}

int mem_object::auto_realloc(void** address, int count) {
  int result = 0;
  if (count < 0) {
    result = mem::realloc(&acd, count);
  } else {
    int wanted = count == 0 ? 2 : count + 1;
    if (int64_t(acd.used) + wanted >= acd.allocated) result = mem::realloc(&acd, wanted);
  }
  if (result < 0) return result;
  if (address) *address = acd.pointer;
  return 0;
}

int mem_object::heap_check(const char* where) {
  int status = platform::heap_status();
  if (status == -2) return 0;
  if (!where) where = acd.id_name;
  if (!*where) where = "(unspecified)";
  mb::internal("mem::heap_check", where, status, -1);
  return ERROR_MEMORY;
}

int mem_object::get_heap_status() {
  int status = platform::heap_status();
  return status == -2 ? 0 : ERROR_MEMORY | -status;
}

int mem_object::dump_short_stats() {
  if (acd.lock_count > 0)
    support::adm_printf("Memory released: %-16s %-16s, size %9d, realloc calls %4d, index %4d", acd.class_name,
                           acd.id_name, acd.allocated, realloc_count, index_realloc_count);
  return 0;
}
