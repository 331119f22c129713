// Companions of a memory descriptor on the same elements: the free-slot
// array that lends deleted elements again, and up to eight index arrays.
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/mem_detail.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace mem_detail;

namespace {

constexpr int SLOT_STEP = 1024;
constexpr int SLOT_LARGE_STEP = 16384;
constexpr int SLOT_LARGE_FROM = 0x80000;
constexpr int INDEX_STEP = 1024;

bool index_in_range(int index) { return index >= 0 && index < MEM_INDEX_COUNT; }

int grow_slot_array(mem_acd_s* acd) {
  int step = acd->slot_capacity <= SLOT_LARGE_FROM ? SLOT_STEP : SLOT_LARGE_STEP;
  int64_t bytes = round_to_page((int64_t(acd->slot_capacity) + step) * 4);
  void* grown = resize_companion(acd->slot_handle, bytes);
  if (!grown) {
    int error = memory_error();
    memory_box(acd, "add_slot", 501, static_cast<int>(bytes));
    if (support::app()->dev_flag) mem::dump_open_requests("Out of Memory");
    return error;
  }
  acd->slot_handle = grown;
  acd->slots = static_cast<int32_t*>(grown);
  acd->slot_capacity = static_cast<int32_t>(bytes / 4);
  return 0;
}

// The element handed out by get_slot starts zero-filled.
int zero_element(mem_acd_s* acd, int element) {
  bool locked_here = !acd->pointer;
  if (locked_here) {
    int result = mem::lock(acd);
    if (result < 0) return result;
  }
  memset(static_cast<char*>(acd->pointer) + size_t(element) * size_t(acd->element_size), 0,
         size_t(acd->element_size));
  if (locked_here) mem::unlock(acd);
  return 0;
}

int resize_index(mem_acd_s* acd, int index, int64_t entries) {
  int64_t bytes = round_to_page(entries * 4);
  void* grown = resize_companion(acd->index_handles[index], bytes);
  if (!grown) {
    int error = memory_error();
    memory_box(acd, "realloc_index_array", 701, static_cast<int>(bytes > INT32_MAX ? INT32_MAX : bytes));
    if (support::app()->dev_flag) mem::dump_open_requests("Out of Memory");
    return error;
  }
  acd->index_handles[index] = grown;
  acd->index_arrays[index] = static_cast<int32_t*>(grown);
  acd->index_capacity[index] = static_cast<int32_t>(bytes / 4);
  if (acd->index_used[index] > acd->index_capacity[index]) acd->index_used[index] = acd->index_capacity[index];
  return 0;
}

}  // namespace

namespace mem {

int create_slot_array(mem_acd_s* acd) {
  if (refuse_null(acd, "create_slot_array")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  if (acd->slot_handle) return fail_described(acd, "create_slot_array", 1, ERROR_CONDITION);
  void* array = alloc_companion(int64_t(SLOT_STEP) * 4);
  if (!array) {
    memory_box(acd, "create_slot_array", 401, SLOT_STEP * 4);
    return memory_error();
  }
  acd->slot_handle = array;
  acd->slots = static_cast<int32_t*>(array);
  acd->slot_capacity = SLOT_STEP;
  acd->free_slot_count = 0;
  return 0;
}

int add_slot(mem_acd_s* acd, int element) {
  if (refuse_null(acd, "add_slot")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  // A slot beyond the elements in use would later be handed out (and
  // cleared) outside the block.
  if (element < 0 || element >= acd->used) return fail_described(acd, "add_slot", 3, ERROR_PARAMETER | 1);
  int result = 0;
  if (!acd->slot_handle && (result = create_slot_array(acd)) < 0) return result;
  if (acd->free_slot_count + 2 > acd->slot_capacity && (result = grow_slot_array(acd)) < 0) return result;
  acd->slots[acd->free_slot_count++] = element;
  return 0;
}

int get_slot(mem_acd_s* acd, int* element) {
  if (refuse_null(acd, "get_slot")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  int result = 0;
  if (!acd->slot_handle && (result = create_slot_array(acd)) < 0) return result;
  int taken;
  if (acd->free_slot_count > 0) {
    taken = acd->slots[--acd->free_slot_count];
  } else {
    if (acd->used + 2 > acd->allocated && (result = realloc(acd, 0)) < 0) return result;
    taken = acd->used++;
  }
  if ((result = zero_element(acd, taken)) < 0) return result;
  if (element) *element = taken;
  return 0;
}

int is_in_slot_table(mem_acd_s* acd, int element) {
  if (!acd) return 0;
  acd_lock guard(acd);
  for (int n = 0; n < acd->free_slot_count; n++)
    if (acd->slots[n] == element) return 1;
  return 0;
}

int get_slot_array_size(mem_acd_s* acd) {
  if (!acd) return 0;
  acd_lock guard(acd);
  return acd->free_slot_count;
}

int create_index_array(mem_acd_s* acd, int index, int capacity) {
  if (refuse_null(acd, "create_index_array")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  if (!index_in_range(index)) return fail_described(acd, "create_index_array", 1, ERROR_PARAMETER | 2);
  if (acd->index_handles[index]) return fail_described(acd, "create_index_array", 2, ERROR_CONDITION);
  if (capacity < 0) return fail_described(acd, "create_index_array", 3, ERROR_PARAMETER | 3);
  if (capacity == 0) capacity = acd->allocated ? acd->allocated : INDEX_STEP;
  int64_t bytes = round_to_page(int64_t(capacity) * 4);
  void* array = alloc_companion(bytes);
  if (!array) {
    memory_box(acd, "create_index_array", 601, static_cast<int>(bytes > INT32_MAX ? INT32_MAX : bytes));
    return memory_error();
  }
  acd->index_handles[index] = array;
  acd->index_arrays[index] = static_cast<int32_t*>(array);
  acd->index_capacity[index] = static_cast<int32_t>(bytes / 4);
  acd->index_used[index] = 0;
  return 0;
}

int realloc_index_array(mem_acd_s* acd, int index, int count) {
  if (refuse_null(acd, "realloc_index_array")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  if (!index_in_range(index)) return fail_described(acd, "realloc_index_array", 1, ERROR_PARAMETER | 2);
  if (!acd->index_handles[index]) return fail_described(acd, "realloc_index_array", 2, ERROR_CONDITION);
  int64_t capacity = acd->index_capacity[index];
  if (count == 0) {
    if (acd->index_used[index] + 2 < capacity) return 0;
    capacity += INDEX_STEP;
  } else if (count > 0) {
    capacity += count;
  } else {
    capacity = -int64_t(count);
  }
  return resize_index(acd, index, capacity);
}

int fill_index_array(mem_acd_s* acd, int index) {
  if (refuse_null(acd, "fill_index_array")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  if (!index_in_range(index)) return fail_described(acd, "fill_index_array", 1, ERROR_PARAMETER | 2);
  int result = 0;
  if (!acd->index_handles[index])
    result = create_index_array(acd, index, acd->allocated);
  else if (acd->index_capacity[index] < acd->allocated)
    result = resize_index(acd, index, int64_t(acd->index_capacity[index]) + acd->allocated);
  if (result < 0) return result;
  int32_t* array = acd->index_arrays[index];
  int limit = acd->used < acd->index_capacity[index] ? acd->used : acd->index_capacity[index];
  std::vector<bool> is_free;
  if (acd->slots) {
    is_free.assign(size_t(acd->used > 0 ? acd->used : 0), false);
    for (int n = 0; n < acd->free_slot_count; n++)
      if (acd->slots[n] >= 0 && acd->slots[n] < acd->used) is_free[size_t(acd->slots[n])] = true;
  }
  int filled = 0;
  for (int element = 0; element < acd->used && filled < limit; element++)
    if (is_free.empty() || !is_free[size_t(element)]) array[filled++] = element;
  acd->index_used[index] = filled;
  return 0;
}

int swap_index(mem_acd_s* acd, int first, int second) {
  if (refuse_null(acd, "swap_index")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  if (!index_in_range(first)) return fail_described(acd, "swap_index", 1, ERROR_PARAMETER | 2);
  if (!index_in_range(second)) return fail_described(acd, "swap_index", 2, ERROR_PARAMETER | 3);
  if (first == second) return fail_described(acd, "swap_index", 3, ERROR_PARAMETER | 2);
  std::swap(acd->index_handles[first], acd->index_handles[second]);
  std::swap(acd->index_arrays[first], acd->index_arrays[second]);
  std::swap(acd->index_used[first], acd->index_used[second]);
  std::swap(acd->index_capacity[first], acd->index_capacity[second]);
  std::swap(acd->index_reserved[first], acd->index_reserved[second]);
  return 0;
}

int release_index(mem_acd_s* acd, int index) {
  if (refuse_null(acd, "release_index")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  if (!index_in_range(index)) return fail_described(acd, "release_index", 1, ERROR_PARAMETER | 2);
  free_companion(acd->index_handles[index]);
  acd->index_handles[index] = nullptr;
  acd->index_arrays[index] = nullptr;
  acd->index_used[index] = acd->index_capacity[index] = acd->index_reserved[index] = 0;
  return 0;
}

int set_index_array(mem_acd_s* acd, void* handle, int* array, int capacity, int used, int index) {
  if (refuse_null(acd, "set_index_array")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  if (!index_in_range(index)) return fail_described(acd, "set_index_array", 1, ERROR_PARAMETER | 2);
  acd->index_handles[index] = handle;
  acd->index_arrays[index] = array;
  acd->index_capacity[index] = capacity;
  acd->index_used[index] = used;
  acd->index_reserved[index] = 0;
  return 0;
}

}  // namespace mem
