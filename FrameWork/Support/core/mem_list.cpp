// Threaded lists on a memory descriptor: each element may belong to one
// doubly linked thread through its list record; one remembered position
// (current element and its ordinal) serves inserts, deletes and walks.
#include <cstring>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/mem_detail.h"
#include "FrameWork/Support/core/result_codes.h"

using namespace mem_detail;

namespace {

constexpr int APPEND = 0x7FFFFFFF;
constexpr int NONE = -1;
// Internal-error step of a walk that meets a link outside the elements or
// runs round a loop: the records are damaged.
constexpr int STEP_BROKEN = 9;

mem_list_record_s* records(mem_acd_s* acd) { return static_cast<mem_list_record_s*>(acd->list_records); }
mem_list_record_s& record(mem_acd_s* acd, int element) { return records(acd)[element]; }

bool in_range(const mem_acd_s* acd, int element) {
  return element >= 0 && element < acd->used && element < acd->list_capacity;
}

// A link is either none or an element that has a record.
bool link_ok(const mem_acd_s* acd, int link) { return link == NONE || in_range(acd, link); }

int broken(const char* operation) { return fail(operation, STEP_BROKEN, ERROR_CONDITION); }

void reset_position(mem_acd_s* acd) { acd->list_head = acd->list_tail = acd->list_current = acd->list_ordinal = NONE; }

bool has_position(const mem_acd_s* acd) { return acd->list_records && acd->list_ordinal != NONE && acd->list_current != NONE; }

// Walks previous links from `element` to the thread's first element; the
// number of steps in *steps.
int find_first(mem_acd_s* acd, int element, int* first, int* steps, const char* operation) {
  int count = 0;
  while (true) {
    if (!in_range(acd, element)) return broken(operation);
    int previous = record(acd, element).previous;
    if (previous == NONE) break;
    if (!link_ok(acd, previous) || ++count > acd->used) return broken(operation);
    element = previous;
  }
  *first = element;
  if (steps) *steps = count;
  return 0;
}

// Copies an element to the caller's buffer, locking the block for it.
int copy_element(mem_acd_s* acd, int element, void* data, bool to_element) {
  bool locked_here = !acd->pointer;
  if (locked_here) {
    int result = mem::lock(acd);
    if (result < 0) return result;
  }
  char* at = static_cast<char*>(acd->pointer) + size_t(element) * size_t(acd->element_size);
  if (to_element)
    memcpy(at, data, size_t(acd->element_size));
  else
    memcpy(data, at, size_t(acd->element_size));
  if (locked_here) mem::unlock(acd);
  return 0;
}

// The data forms take the element that the element-number form gives out.
template <typename walk>
int with_data(mem_acd_s* acd, void* data, const char* operation, walk element_form) {
  if (refuse_null(acd, operation)) return ERROR_PARAMETER;
  if (!data) return fail(operation, 8, ERROR_PARAMETER | 2);
  acd_lock guard(acd);
  int element = NONE;
  int result = element_form(&element);
  if (element >= 0) {
    int copied = copy_element(acd, element, data, false);
    if (copied < 0) return copied;
  }
  return result;
}

int list_alloc(mem_acd_s* acd) {
  if (acd->list_handle) return 0;
  int64_t bytes = round_to_page(int64_t(acd->allocated > 0 ? acd->allocated : 1) * 16);
  void* block = alloc_companion(bytes);
  if (!block) {
    memory_box(acd, "list_alloc", 801, static_cast<int>(bytes > INT32_MAX ? INT32_MAX : bytes));
    return memory_error();
  }
  acd->list_handle = block;
  acd->list_records = block;
  acd->list_capacity = static_cast<int32_t>(bytes / 16);
  for (int n = 0; n < acd->used && n < acd->list_capacity; n++) record(acd, n).next = record(acd, n).previous = NONE;
  reset_position(acd);
  return 0;
}

int list_realloc(mem_acd_s* acd) {
  int64_t bytes = round_to_page(int64_t(acd->allocated) * 16);
  if (bytes / 16 <= acd->list_capacity) return 0;
  void* grown = resize_companion(acd->list_handle, bytes);
  if (!grown) {
    int error = memory_error();
    memory_box(acd, "list_realloc", 901, static_cast<int>(bytes > INT32_MAX ? INT32_MAX : bytes));
    if (support::app()->dev_flag) mem::dump_open_requests("Out of Memory");
    return error;
  }
  acd->list_handle = grown;
  acd->list_records = grown;
  acd->list_capacity = static_cast<int32_t>(bytes / 16);
  return 0;
}

// Records for every element the block holds.
int ensure_records(mem_acd_s* acd) {
  if (!acd->list_handle) return list_alloc(acd);
  if (acd->list_capacity < acd->allocated) return list_realloc(acd);
  return 0;
}

int new_thread(mem_acd_s* acd, const void* data, int* element) {
  int taken = NONE;
  int result = mem::get_slot(acd, &taken);
  if (result < 0) return result;
  if (data && (result = copy_element(acd, taken, const_cast<void*>(data), true)) < 0) return result;
  if ((result = ensure_records(acd)) < 0) return result;
  record(acd, taken) = mem_list_record_s{NONE, NONE, 0, 0};
  acd->list_head = acd->list_tail = acd->list_current = taken;
  acd->list_ordinal = 0;
  if (element) *element = taken;
  return 0;
}

// Frees one element of a thread: back to the free slots, zero-filled, its
// links 0.
int free_element(mem_acd_s* acd, int element) {
  int result = mem::add_slot(acd, element);
  if (result < 0) return result;
  bool locked_here = !acd->pointer;
  if (locked_here && (result = mem::lock(acd)) < 0) return result;
  memset(static_cast<char*>(acd->pointer) + size_t(element) * size_t(acd->element_size), 0, size_t(acd->element_size));
  if (locked_here) mem::unlock(acd);
  record(acd, element).next = record(acd, element).previous = 0;
  return 0;
}

// The element rules shared by the whole-thread operations: -1 is the head,
// else the current element; the thread is then positioned at its head.
int thread_of(mem_acd_s* acd, int element, const char* operation, int* head) {
  if (!acd->list_records) return ERROR_EOD;
  if (element == NONE) {
    element = acd->list_head != NONE ? acd->list_head : acd->list_current;
    if (element == NONE) return ERROR_EOD;
  }
  if (element < 0 || element >= acd->used) return fail(operation, 1, ERROR_PARAMETER | 1);
  if (element != acd->list_head) {
    int result = mem::list_set_index(acd, element);
    if (result < 0) return result;
  }
  if (!in_range(acd, acd->list_head)) return broken(operation);
  *head = acd->list_head;
  return 0;
}

// Walks a thread from its head; each element is handed to `visit`. The
// last one becomes the tail. The element count, or an error.
template <typename visitor>
int walk_thread(mem_acd_s* acd, int head, const char* operation, visitor visit) {
  int count = 0;
  for (int element = head; element != NONE;) {
    if (!in_range(acd, element) || count >= acd->used) return broken(operation);
    int next = record(acd, element).next;
    int result = visit(element, count);
    if (result < 0) return result;
    count++;
    if (next == NONE) acd->list_tail = element;
    element = next;
  }
  return count;
}

}  // namespace

namespace mem {

int list_reset_positioning(mem_acd_s* acd) {
  if (refuse_null(acd, "list_reset_positioning")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  reset_position(acd);
  return 0;
}

int list_set_index(mem_acd_s* acd, int element) {
  if (refuse_null(acd, "list_set_index")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  if (!acd->list_records || !in_range(acd, element)) return fail("list_set_index", 1, ERROR_CONDITION);
  int head = NONE, steps = 0;
  int result = find_first(acd, element, &head, &steps, "list_set_index");
  if (result < 0) return result;
  acd->list_current = element;
  acd->list_tail = NONE;
  acd->list_ordinal = steps;
  acd->list_head = head;
  return 0;
}

int list_get_index(mem_acd_s* acd, int* element, int* ordinal) {
  if (refuse_null(acd, "list_get_index")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  if (!acd->list_records) return fail("list_get_index", 1, ERROR_CONDITION);
  if (element) *element = acd->list_current;
  if (ordinal) *ordinal = acd->list_ordinal;
  return 0;
}

int list_find_item(mem_acd_s* acd, int ordinal, int* element) {
  if (refuse_null(acd, "list_find_item")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  if (element) *element = NONE;
  if (!has_position(acd) || ordinal < 0) return ERROR_EOD;
  if (!in_range(acd, acd->list_current)) return broken("list_find_item");
  if (ordinal == 0 && acd->list_head != NONE && in_range(acd, acd->list_head)) {
    acd->list_current = acd->list_head;
    acd->list_ordinal = 0;
  }
  // Back by previous links.
  while (acd->list_ordinal > ordinal) {
    int previous = record(acd, acd->list_current).previous;
    if (previous == NONE) return fail("list_find_item", 2, ERROR_CONDITION);
    if (!link_ok(acd, previous)) return broken("list_find_item");
    acd->list_current = previous;
    if (--acd->list_ordinal == 0) acd->list_head = previous;
  }
  // Forward by next links, to the ordinal or the thread's end.
  int result = 0;
  while (acd->list_ordinal < ordinal) {
    int next = record(acd, acd->list_current).next;
    if (next == NONE) {
      result = ERROR_EOD;
      break;
    }
    if (!link_ok(acd, next) || acd->list_ordinal >= acd->used) return broken("list_find_item");
    acd->list_current = next;
    acd->list_ordinal++;
  }
  if (record(acd, acd->list_current).next == NONE) acd->list_tail = acd->list_current;
  if (element) *element = acd->list_current;
  return result;
}

int list_find_item(mem_acd_s* acd, int ordinal, void* data) {
  return with_data(acd, data, "list_find_item", [&](int* e) { return list_find_item(acd, ordinal, e); });
}

int list_first_item(mem_acd_s* acd, int* element) {
  if (refuse_null(acd, "list_first_item")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  if (!acd->list_records || acd->list_current == NONE) return ERROR_EOD;
  if (acd->list_head == NONE) {
    int result = find_first(acd, acd->list_current, &acd->list_head, nullptr, "list_first_item");
    if (result < 0) return result;
  }
  acd->list_current = acd->list_head;
  acd->list_ordinal = 0;
  if (element) *element = acd->list_current;
  return 0;
}

int list_first_item(mem_acd_s* acd, void* data) {
  return with_data(acd, data, "list_first_item", [&](int* e) { return list_first_item(acd, e); });
}

int list_last_item(mem_acd_s* acd, int* element) {
  if (refuse_null(acd, "list_last_item")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  if (!acd->list_records || acd->list_current == NONE) return ERROR_EOD;
  int steps = 0;
  while (true) {
    if (!in_range(acd, acd->list_current)) return broken("list_last_item");
    int next = record(acd, acd->list_current).next;
    if (next == NONE) break;
    if (++steps > acd->used) return broken("list_last_item");
    acd->list_current = next;
    acd->list_ordinal++;
  }
  acd->list_tail = acd->list_current;
  if (element) *element = acd->list_current;
  return 0;
}

int list_last_item(mem_acd_s* acd, void* data) {
  return with_data(acd, data, "list_last_item", [&](int* e) { return list_last_item(acd, e); });
}

int list_next_item(mem_acd_s* acd, int* element) {
  if (refuse_null(acd, "list_next_item")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  if (!has_position(acd)) return ERROR_EOD;
  if (!in_range(acd, acd->list_current)) return broken("list_next_item");
  int next = record(acd, acd->list_current).next;
  if (next == NONE) return ERROR_EOD;
  if (!in_range(acd, next)) return broken("list_next_item");
  acd->list_current = next;
  acd->list_ordinal++;
  if (record(acd, next).next == NONE) acd->list_tail = next;
  if (element) *element = next;
  return 0;
}

int list_next_item(mem_acd_s* acd, void* data) {
  return with_data(acd, data, "list_next_item", [&](int* e) { return list_next_item(acd, e); });
}

int list_previous_item(mem_acd_s* acd, int* element) {
  if (refuse_null(acd, "list_previous_item")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  if (!has_position(acd)) return ERROR_EOD;
  if (!in_range(acd, acd->list_current)) return broken("list_previous_item");
  int previous = record(acd, acd->list_current).previous;
  if (previous == NONE) return ERROR_EOD;
  if (!in_range(acd, previous)) return broken("list_previous_item");
  acd->list_current = previous;
  acd->list_ordinal--;
  if (record(acd, previous).previous == NONE) acd->list_head = previous;
  if (element) *element = previous;
  return 0;
}

int list_previous_item(mem_acd_s* acd, void* data) {
  return with_data(acd, data, "list_previous_item", [&](int* e) { return list_previous_item(acd, e); });
}

int list_create_new_thread(mem_acd_s* acd, const void* data, int* element) {
  if (refuse_null(acd, "list_create_new_thread")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  return new_thread(acd, data, element);
}

int list_insert_item(mem_acd_s* acd, int ordinal, int* element) {
  return list_insert_item(acd, nullptr, ordinal, element);
}

int list_insert_item(mem_acd_s* acd, const void* data, int ordinal, int* element) {
  if (refuse_null(acd, "list_insert_item")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  int result = acd->list_handle ? 0 : list_alloc(acd);
  if (result < 0) return result;
  if (ordinal == NONE) ordinal = acd->list_ordinal;
  if (!has_position(acd)) {
    if (ordinal == NONE || ordinal == APPEND) return new_thread(acd, data, element);
    return ERROR_EOD;  // no thread to place the element in
  }
  int taken = NONE;
  if ((result = mem::get_slot(acd, &taken)) < 0) return result;
  if ((result = ensure_records(acd)) < 0 || (data && (result = copy_element(acd, taken, const_cast<void*>(data), true)) < 0) ||
      (result = list_find_item(acd, ordinal, static_cast<int*>(nullptr))) < 0) {
    if (result != ERROR_EOD || !has_position(acd)) {
      mem::add_slot(acd, taken);
      return result;
    }
  }
  int found = acd->list_current;
  mem_list_record_s& fresh = record(acd, taken);
  if (result == 0) {
    // Before the element found, taking its ordinal.
    int previous = record(acd, found).previous;
    fresh = mem_list_record_s{found, previous, 0, 0};
    if (previous == NONE)
      acd->list_head = taken;
    else
      record(acd, previous).next = taken;
    record(acd, found).previous = taken;
  } else {
    // The thread ended first: appended after its last element.
    fresh = mem_list_record_s{NONE, found, 0, 0};
    record(acd, found).next = taken;
    acd->list_tail = taken;
    acd->list_ordinal++;
  }
  acd->list_current = taken;
  if (element) *element = taken;
  return 0;
}

int list_delete_item(mem_acd_s* acd, int ordinal, int* new_current) {
  if (refuse_null(acd, "list_delete_item")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  if (new_current) *new_current = NONE;
  if (!acd->list_records) return ERROR_EOD;
  int result = 0;
  if (ordinal == NONE) {
    if (!has_position(acd)) return fail("list_delete_item", 1, ERROR_PARAMETER | 1);
  } else if ((result = list_find_item(acd, ordinal, static_cast<int*>(nullptr))) < 0) {
    return result;
  }
  int element = acd->list_current;
  if (!in_range(acd, element)) return broken("list_delete_item");
  int next = record(acd, element).next, previous = record(acd, element).previous;
  if (!link_ok(acd, next) || !link_ok(acd, previous)) return broken("list_delete_item");
  if ((result = free_element(acd, element)) < 0) return result;
  if (next != NONE) {
    record(acd, next).previous = previous;
    if (previous == NONE)
      acd->list_head = next;
    else
      record(acd, previous).next = next;
    acd->list_current = next;
    if (record(acd, next).next == NONE) acd->list_tail = next;
  } else if (previous != NONE) {
    record(acd, previous).next = NONE;
    acd->list_current = acd->list_tail = previous;
    acd->list_ordinal--;
  } else {
    reset_position(acd);
  }
  if (new_current) *new_current = acd->list_current;
  return 0;
}

int list_delete_thread(mem_acd_s* acd, int element) {
  if (refuse_null(acd, "list_delete_thread")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  int head = NONE;
  int result = thread_of(acd, element, "list_delete_thread", &head);
  if (result < 0) return result;
  result = walk_thread(acd, head, "list_delete_thread", [&](int e, int) { return free_element(acd, e); });
  reset_position(acd);
  return result < 0 ? result : 0;
}

int list_get_thread_count(mem_acd_s* acd, int element) {
  return list_get_thread_index_array(acd, nullptr, element, 0);
}

int list_get_thread_index_array(mem_acd_s* acd, int* elements, int element, int capacity) {
  const char* operation = elements ? "list_get_thread_index_array" : "list_get_thread_count";
  if (refuse_null(acd, operation)) return ERROR_PARAMETER;
  acd_lock guard(acd);
  int current = acd->list_current, ordinal = acd->list_ordinal;
  int head = NONE;
  int result = thread_of(acd, element, operation, &head);
  if (result < 0) return result;
  result = walk_thread(acd, head, operation, [&](int e, int n) {
    if (!elements) return 0;
    if (capacity >= 0 && n >= capacity) return ERROR_OVERFLOW;
    elements[n] = e;
    return 0;
  });
  acd->list_current = current;
  acd->list_ordinal = ordinal;
  if (result < 0) return result;
  return elements ? result : result + 1;
}

int list_is_empty(mem_acd_s* acd) {
  if (!acd) return 1;
  acd_lock guard(acd);
  if (acd->used <= 0) return 1;
  std::vector<bool> is_free(size_t(acd->used), false);
  int free_count = 0;
  for (int n = 0; n < acd->free_slot_count; n++) {
    int slot = acd->slots[n];
    if (slot >= 0 && slot < acd->used && !is_free[size_t(slot)]) {
      is_free[size_t(slot)] = true;
      free_count++;
    }
  }
  return free_count == acd->used ? 1 : 0;
}

int list_get_record_count(mem_acd_s* acd) {
  if (!acd) return 0;
  acd_lock guard(acd);
  return acd->used - acd->free_slot_count;
}

}  // namespace mem
