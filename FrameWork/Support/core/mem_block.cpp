// Memory descriptor blocks: allocation, growth in whole pages, locks,
// release, reset and clone, and the shared report helpers.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/mem_detail.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_pointer.h"
#include "Platform/global_memory.h"
#include "Platform/win_error.h"

namespace mem_detail {

// A size already on a page boundary comes back unchanged, and so does 0. Otherwise the bits below
// the page size are cleared and one page is added: 4096 stays 4096, 4097 becomes 8192.
int64_t round_to_page(int64_t bytes) {
  if (bytes & (MEM_PAGE - 1)) bytes = (bytes & ~int64_t(MEM_PAGE - 1)) + MEM_PAGE;
  return bytes;
}

std::string describe(const mem_acd_s* acd, const char* operation, int size) {
  char text[MEM_ERROR_TEXT_SIZE];
  mem::get_error_string(acd, operation, text, size);
  return text;
}

// Passing `result` through lets a caller report and return in one statement. The code given to the
// report is -1, which stands for none.
int fail(const char* operation, int step, int result) {
  std::string name = std::string("mem::") + operation;
  mb::internal(name.c_str(), step, -1);
  return result;
}

// The description takes the place of the plain function name in the report, so the text carries
// the operation's name as well as the descriptor's details.
int fail_described(const mem_acd_s* acd, const char* operation, int step, int result, int size, int code) {
  std::string name = std::string("mem::") + operation;
  mb::internal(describe(acd, name.c_str(), size).c_str(), step, code);
  return result;
}

// Silence is tested first, so no description is built for it. Callers pass `flags & MEM_SILENT`
// straight in, where any non-zero value counts as true.
void memory_box(const mem_acd_s* acd, const char* operation, int box, int size, bool silent) {
  if (silent) return;
  std::string name = std::string("mem::") + operation;
  mb::memory(describe(acd, name.c_str(), size).c_str(), box);
}

// The low 16 bits of the platform error are merged into the result. Take it right after the
// failing call, before a report or another platform call can change the last error.
int memory_error() { return ERROR_MEMORY | static_cast<int>(win_error::get_last() & 0xFFFF); }

bool refuse_null(const void* acd, const char* operation) {
  if (acd) return false;
  std::string name = std::string("mem::") + operation;
  xString::is_bad_pointer(acd, name.c_str(), static_cast<int>(MEM_ACD_SIZE));
  return true;
}

void* alloc_companion(int64_t bytes) { return platform::global_alloc(static_cast<uint64_t>(bytes), true); }

// The block may come back at a new address, so the caller has to store the result in both the
// handle and the array pointer of the companion.
void* resize_companion(void* handle, int64_t bytes) {
  return platform::global_realloc(handle, static_cast<uint64_t>(bytes), true);
}

// free_companions passes the handles of companions that were not created too, so a null handle has
// to be accepted here.
void free_companion(void* handle) { platform::global_free(handle); }

}  // namespace mem_detail

using namespace mem_detail;

namespace {

// Kinds 0 to 3 are known, and of these 1 and 3 are refused as not implemented by alloc and
// realloc. The mask lets values up to 15 through, hence the separate tests for unknown kinds.
int kind_of(const mem_acd_s* acd) { return acd->flags & MEM_KIND_MASK; }
// The flag is read again at each call, so it can differ between a block's allocation and its later
// growth. A block made while it was off has no entry in the request table.
bool diagnostic_mode() { return support::app()->adm_flag != 0; }

// `target` must hold 16 bytes: at most 15 characters are kept and the terminator follows them. A
// null or empty name becomes "(default)", so names set through here are not empty.
void copy_name_or_default(char* target, const char* name) {
  if (!name || !*name) name = "(default)";
  size_t n = strnlen(name, 15);
  memcpy(target, name, n);
  target[n] = 0;
}

// The size field is what is_valid_struct and write_object_to_file compare before they accept a
// descriptor.
void stamp(mem_acd_s* acd) {
  acd->acd_size = MEM_ACD_SIZE;
  acd->acd_tag = MEM_ACD_TAG;
}

// Step 3 of alloc: the descriptor must describe a block that can be made.
int validate_for_alloc(mem_acd_s* acd) {
  // These stricter checks run in diagnostic mode alone. The name test concerns descriptors filled
  // in by the caller, since the long form of alloc supplies a default name. An exact size is
  // accepted here for global blocks but not for kinds 1 to 3.
  if (diagnostic_mode()) {
    if (acd->element_size == 0) return fail("alloc", 2, ERROR_PARAMETER);
    if (!acd->id_name[0]) return fail("alloc", 3, ERROR_PARAMETER);
    int kind = kind_of(acd);
    if ((acd->flags & MEM_EXACT_SIZE) && kind >= 1 && kind <= 3)
      return fail_described(acd, "alloc", 3, ERROR_PARAMETER);
  }
  // The size calculations that follow divide by the element size, so it must be positive from here
  // on. A count of 0 is valid and asks for the default count.
  if (acd->element_size < 1 || acd->allocated < 0) return fail("alloc", 2, ERROR_PARAMETER);
  return 0;
}

// Steps 4 and 5 of alloc: the element count and the bytes it takes.
int64_t choose_alloc_bytes(mem_acd_s* acd) {
  // A zero count means a page's worth: elements of 100 bytes give 40. Elements of a page or more
  // get 2, and a growth step of 2 as well, because the step next_growth_step derives would be 1 at
  // exactly one page and 0 above it.
  if (acd->allocated == 0) {
    if (acd->element_size < MEM_PAGE) {
      acd->allocated = MEM_PAGE / acd->element_size;
    } else {
      acd->allocated = 2;
      if (acd->growth_step == 0) acd->growth_step = 2;
    }
  }
  // Rounding gives away the rest of the last page as extra elements. For 50 elements of 100 bytes,
  // 5000 bytes become 8192 and the count becomes 81.
  int64_t bytes = int64_t(acd->allocated) * acd->element_size;
  if (!(acd->flags & MEM_EXACT_SIZE)) bytes = round_to_page(bytes);
  // A count too large for 32 bits is not stored. The caller repeats the same division and refuses
  // the block.
  if (bytes / acd->element_size <= INT32_MAX) acd->allocated = static_cast<int32_t>(bytes / acd->element_size);
  return bytes;
}

// Step 2 of realloc: the growth step, doubled as the grow counter passes
// 4, 16, 32, 64 and 128; then the counter rises.
int next_growth_step(mem_acd_s* acd) {
  // A step derived here is marked automatic, which permits the doubling below. A step set by the
  // caller stays fixed.
  if (acd->growth_step == 0) {
    acd->growth_step = MEM_PAGE / acd->element_size;
    acd->flags |= MEM_AUTO_STEP;
  }
  // The counter sits in bits 16 to 23 and holds the number of earlier calls. With 4-byte elements
  // the step is 1024 for the first four calls, 2048 from the fifth and 4096 from the seventeenth.
  int counter = (acd->flags & MEM_GROW_COUNTER_MASK) >> 16;
  if (acd->flags & MEM_AUTO_STEP) {
    if (counter == 4 || counter == 16 || counter == 32 || counter == 64 || counter == 128) acd->growth_step *= 2;
  }
  // Stopping at 255 keeps the counter inside its eight bits; one more would carry into
  // MEM_GROW_FAILED. It rises before the resize is tried, so shrinks and failed attempts count
  // too.
  if (counter < 255) acd->flags = (acd->flags & ~MEM_GROW_COUNTER_MASK) | ((counter + 1) << 16);
  return acd->growth_step;
}

// Step 3 of realloc: the new size in bytes.
int64_t realloc_bytes(mem_acd_s* acd, int count, int step) {
  // The sign of `count` selects the meaning: 0 adds one step (2 when the step is 0), a positive
  // count adds the larger of itself and the step, and a negative one sets the total. With 1024
  // elements of 4 bytes and a step of 1024, a count of 10 leads to 2048 elements and -100 to 400
  // bytes, rounded to 4096.
  int64_t elements;
  if (count == 0)
    elements = int64_t(acd->allocated) + (step ? step : 2);
  else if (count > 0)
    elements = int64_t(acd->allocated) + std::max(count, step);
  else
    elements = -int64_t(count);
  // The arithmetic is done in 64 bits, so an excessive request arrives whole at resize_global,
  // which turns it down there.
  int64_t bytes = elements * acd->element_size;
  if (!(acd->flags & MEM_EXACT_SIZE)) bytes = round_to_page(bytes);
  return bytes;
}

// Changes the block's size and puts the lock state back as it was. The block may move, so an
// address taken from the descriptor before the call must be fetched again.
int resize_global(mem_acd_s* acd, int64_t bytes) {
  int remembered = acd->lock_count;
  // Nested locks are folded into one, so a single unlock clears the pointer. The lock further down
  // then takes the new address from the handle, and the remembered depth is restored.
  if (remembered > 0) {
    acd->lock_count = 1;
    mem::unlock(acd);
  }
  void* old_handle = acd->handle;
  void* new_handle = nullptr;
  // `allocated` has 32 bits, so a larger element count is treated as exhausted memory without
  // asking the platform.
  if (bytes / acd->element_size <= INT32_MAX)
    new_handle = platform::global_realloc(old_handle, static_cast<uint64_t>(bytes), !(acd->flags & MEM_NO_ZERO_FILL));
  else
    win_error::set_last(win_error::not_enough_memory);
  // On failure the descriptor keeps its old handle and capacity and is locked again as before. The
  // error is captured first, because showing the box may change the platform's last error.
  if (!new_handle) {
    int error = memory_error();
    memory_box(acd, "realloc", 201, static_cast<int>(std::min<int64_t>(bytes, INT32_MAX)), acd->flags & MEM_SILENT);
    if (remembered > 0) {
      mem::lock(acd);
      acd->lock_count = remembered;
    }
    if (support::app()->dev_flag) mem::dump_open_requests("Out of Memory");
    acd->flags |= MEM_GROW_FAILED;
    return error;
  }
  // Only blocks that were entered in the request table can be followed there.
  if (new_handle != old_handle && diagnostic_mode() && is_open_request(old_handle))
    mem::swap_request_handles(old_handle, new_handle);
  // The handle must be stored before the lock below, which copies the pointer from it. The
  // capacity comes from the rounded size and can exceed what was asked for.
  acd->handle = new_handle;
  acd->allocated = static_cast<int32_t>(bytes / acd->element_size);
  // A shrink below the elements in use drops the ones that no longer fit.
  if (acd->used > acd->allocated) acd->used = acd->allocated;
  if (remembered > 0) {
    int result = mem::lock(acd);
    if (result < 0) return result;
    acd->lock_count = remembered;
  }
  return 0;
}

// The handles are freed but left in the descriptor, so the caller has to clear them afterwards.
// release does so by zeroing the whole descriptor.
void free_companions(mem_acd_s* acd) {
  free_companion(acd->slot_handle);
  for (int n = 0; n < MEM_INDEX_COUNT; n++) free_companion(acd->index_handles[n]);
  free_companion(acd->list_handle);
}

// Forgets the companions without freeing them. In clone the target starts as a byte copy, so these
// pointers still belong to the source. The list positions are kept, since they are element numbers
// that hold in the copy too.
void clear_companions(mem_acd_s* acd) {
  acd->slot_handle = nullptr;
  acd->slots = nullptr;
  acd->free_slot_count = 0;
  acd->slot_capacity = 0;
  for (int n = 0; n < MEM_INDEX_COUNT; n++) {
    acd->index_handles[n] = nullptr;
    acd->index_arrays[n] = nullptr;
    acd->index_used[n] = 0;
    acd->index_capacity[n] = 0;
    acd->index_reserved[n] = 0;
  }
  acd->list_handle = nullptr;
  acd->list_records = nullptr;
  acd->list_capacity = 0;
}

// A copy of one companion array of `bytes`; null after memory box
// `box` (allocation) when it cannot be made.
void* copy_companion(const mem_acd_s* target, const void* source, int64_t bytes, int box) {
  // The size is the companion's full capacity rather than its used part, so the copy has the same
  // room to grow.
  void* copy = alloc_companion(bytes);
  if (!copy) {
    memory_box(target, "clone", box, static_cast<int>(bytes));
    return nullptr;
  }
  memcpy(copy, source, static_cast<size_t>(bytes));
  return copy;
}

// Step 4 of clone: free slots, index arrays and list records.
int clone_companions(const mem_acd_s* source, mem_acd_s* target) {
  // A companion is entered in the target once its copy exists. After a failure part way, the
  // target holds its block and the companions finished so far, which release can free.
  if (source->slot_handle) {
    void* copy = copy_companion(target, source->slots, int64_t(source->slot_capacity) * 4, 301);
    if (!copy) return memory_error();
    target->slot_handle = copy;
    target->slots = static_cast<int32_t*>(copy);
    target->free_slot_count = source->free_slot_count;
    target->slot_capacity = source->slot_capacity;
  }
  for (int n = 0; n < MEM_INDEX_COUNT; n++) {
    if (!source->index_handles[n]) continue;
    void* copy = copy_companion(target, source->index_arrays[n], int64_t(source->index_capacity[n]) * 4, 303);
    if (!copy) return memory_error();
    target->index_handles[n] = copy;
    target->index_arrays[n] = static_cast<int32_t*>(copy);
    target->index_used[n] = source->index_used[n];
    target->index_capacity[n] = source->index_capacity[n];
    target->index_reserved[n] = source->index_reserved[n];
  }
  if (source->list_handle) {
    void* copy = copy_companion(target, source->list_records, int64_t(source->list_capacity) * 16, 305);
    if (!copy) return memory_error();
    target->list_handle = copy;
    target->list_records = copy;
    target->list_capacity = source->list_capacity;
  }
  return 0;
}

}  // namespace

namespace mem {

// With `keep` zero the descriptor is wiped first, so it may hold anything except a block still in
// use, whose address would be lost. With `keep` set, the flags, growth step and lock prepared by
// the caller survive.
int alloc(mem_acd_s* acd, int element_size, const char* id_name, const char* class_name, int count, int keep) {
  if (refuse_null(acd, "alloc")) return ERROR_PARAMETER;
  if (!keep) memset(acd, 0, sizeof(*acd));
  // The guard comes after the wipe, so that it reads a valid lock pointer. The short form takes
  // the same lock again, which requires a mutex its owner can enter twice.
  acd_lock guard(acd);
  if (acd->handle) return fail("alloc", 1, ERROR_CONDITION);
  acd->element_size = element_size;
  stamp(acd);
  acd->allocated = count;
  copy_name_or_default(acd->id_name, id_name);
  copy_name_or_default(acd->class_name, class_name);
  return alloc(acd);
}

int alloc(mem_acd_s* acd) {
  if (refuse_null(acd, "alloc")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  stamp(acd);
  if (acd->handle) return fail("alloc", 1, ERROR_CONDITION);
  int result = validate_for_alloc(acd);
  if (result < 0) return result;
  int64_t bytes = choose_alloc_bytes(acd);
  int kind = kind_of(acd);
  if (kind == MEM_KIND_GLOBAL || kind == MEM_KIND_LOCAL) {
    // Local blocks are zeroed even when MEM_NO_ZERO_FILL is set; the flag is honoured for global
    // ones.
    bool zero = kind == MEM_KIND_LOCAL || !(acd->flags & MEM_NO_ZERO_FILL);
    void* block = bytes / acd->element_size <= INT32_MAX ? platform::global_alloc(static_cast<uint64_t>(bytes), zero)
                                                         : nullptr;
    if (!block) {
      win_error::set_last(win_error::not_enough_memory);
      int error = memory_error();
      int size = static_cast<int>(std::min<int64_t>(bytes, INT32_MAX));
      memory_box(acd, "alloc", kind == MEM_KIND_GLOBAL ? 101 : 102, size, acd->flags & MEM_SILENT);
      return kind == MEM_KIND_GLOBAL ? error : ERROR_MEMORY;
    }
    // A local block is known by its pointer alone: the handle stays null and the lock count 0.
    // That is why is_allocated answers 0 for it and realloc refuses it.
    if (kind == MEM_KIND_LOCAL) {
      acd->pointer = block;
      return 0;
    }
    // Locking sets the pointer and brings the count to 1, the one lock that release expects to
    // find. With MEM_STAY_UNLOCKED the caller must call lock before using the pointer.
    acd->handle = block;
    if (diagnostic_mode()) add_request(acd);
    if (acd->flags & MEM_STAY_UNLOCKED) return 0;
    return lock(acd);
  }
  if (kind == 1 || kind == 3) {
    mb::internal("mem::alloc-not implemented", kind == 1 ? 4 : 5, -1);
    return ERROR_FATAL;
  }
  return fail_described(acd, "alloc", 4, ERROR_PARAMETER);
}

// The address is tested before the stamp is read through it. The tag is not compared.
int is_valid_struct(const mem_acd_s* acd) {
  if (xString::is_bad_write_pointer(static_cast<const void*>(acd), static_cast<int>(MEM_ACD_SIZE))) return 0;
  return acd->acd_size == MEM_ACD_SIZE ? 1 : 0;
}

// Sizes above INT32_MAX are reported as INT32_MAX.
int global_size(const void* handle) {
  return static_cast<int>(std::min<uint64_t>(platform::global_size(handle), INT32_MAX));
}

int realloc(mem_acd_s* acd, int count) {
  if (refuse_null(acd, "realloc")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  // The checks stand before the growth step, which divides by the element size and alters the
  // flags. A refused call therefore leaves the descriptor as it was.
  if (!acd->handle) return fail("realloc", 1, ERROR_CONDITION);
  if (acd->element_size < 1) return fail_described(acd, "realloc", 2, ERROR_PARAMETER);
  int kind = kind_of(acd);
  if (kind == 1 || kind == 3) {
    mb::internal("mem::realloc-not implemented", 3, -1);
    return ERROR_FATAL;
  }
  if (kind != MEM_KIND_GLOBAL) {
    memory_box(acd, "realloc", 204, MEM_NO_SIZE, acd->flags & MEM_SILENT);
    return ERROR_PARAMETER;
  }
  int step = next_growth_step(acd);
  return resize_global(acd, realloc_bytes(acd, count, step));
}

int lock(mem_acd_s* acd) {
  if (refuse_null(acd, "lock")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  // A pointer already present means the block is locked, or local, so the call just adds one
  // level. Each successful lock needs its own unlock.
  if (acd->pointer) {
    acd->lock_count++;
    return 0;
  }
  if (!acd->handle) return fail("lock", 1, ERROR_CONDITION);
  switch (kind_of(acd)) {
    case MEM_KIND_GLOBAL:
      acd->pointer = acd->handle;  // heap blocks do not move while unlocked
      acd->lock_count++;
      return 0;
    case 1:
    case 3: return fail_described(acd, "lock", 4, ERROR_MEMORY, MEM_NO_SIZE, static_cast<int>(win_error::get_last()));
    case MEM_KIND_LOCAL: return fail_described(acd, "lock", 2, ERROR_CONDITION);
    default: return fail_described(acd, "lock", 3, ERROR_PARAMETER);
  }
}

int unlock(mem_acd_s* acd) {
  if (refuse_null(acd, "unlock")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  // An unlock without a matching lock is reported and the count stays as it is.
  if (acd->lock_count <= 0) return fail_described(acd, "unlock", 1, ERROR_CONDITION);
  int kind = kind_of(acd);
  if (kind > 3) return fail_described(acd, "unlock", 2, ERROR_PARAMETER);
  // The pointer is dropped with the last lock, except for a local block, whose pointer is the sole
  // reference to its memory.
  if (--acd->lock_count == 0 && kind != MEM_KIND_LOCAL) acd->pointer = nullptr;
  return 0;
}

int release(mem_acd_s* acd) {
  if (refuse_null(acd, "release")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  int kind = kind_of(acd);
  // Step 1: a global block that stays locked is expected to hold exactly the
  // lock of alloc; nothing else is expected to be locked.
  bool one_lock_expected = acd->handle && kind == MEM_KIND_GLOBAL && !(acd->flags & MEM_STAY_UNLOCKED);
  int expected = one_lock_expected ? 1 : 0;
  // A wrong lock count is reported, but the release goes on. For example, a global block locked
  // once more after alloc has a count of 2 where 1 is expected.
  if (acd->lock_count != expected)
    fail_described(acd, "release", (acd->flags & MEM_STAY_UNLOCKED) ? 2 : 1, 0);
  // An unknown kind ends the release here, with nothing freed and the descriptor unchanged.
  if (kind > 3) return fail_described(acd, "release", 3, ERROR_PARAMETER);
  // Leftover levels are folded into one, so that a single unlock reaches zero.
  if (acd->lock_count > 0) {
    acd->lock_count = 1;
    unlock(acd);
  }
  // Steps 2 and 3: the block and its companions.
  if (kind == MEM_KIND_GLOBAL) {
    // The request entry is removed while the descriptor still carries the handle, before the block
    // is gone.
    if (acd->handle) remove_request(acd);
    platform::global_free(acd->handle);
  } else if (kind == MEM_KIND_LOCAL) {
    platform::global_free(acd->pointer);
  }
  free_companions(acd);
  // This also wipes the flags, names, element size and lock pointer, so the descriptor must be set
  // up again before the short form of alloc accepts it.
  memset(acd, 0, sizeof(*acd));
  return 0;
}

// Empties the table but keeps its memory and capacity for reuse. Mode 0 resets the counts and
// list, mode 2 also zeroes the elements that were in use, and another non-zero mode zeroes the
// whole block.
int reset(mem_acd_s* acd, int mode) {
  if (refuse_null(acd, "reset")) return ERROR_PARAMETER;
  acd_lock guard(acd);
  // Saved before it is cleared, because mode 2 needs it below.
  int old_used = acd->used;
  acd->used = 0;
  acd->free_slot_count = 0;
  for (int n = 0; n < MEM_INDEX_COUNT; n++) acd->index_used[n] = acd->index_reserved[n] = 0;
  // The list is cleared in all modes: old links would otherwise still join elements that are no
  // longer in use. A position of -1 means none.
  if (acd->list_records) {
    memset(acd->list_records, 0, size_t(acd->list_capacity) * 16);
    acd->list_head = acd->list_tail = acd->list_current = acd->list_ordinal = -1;
  }
  // An unlocked block has no pointer, so its contents and the companion arrays are left as they
  // are, whatever the mode.
  if (mode != 0 && acd->pointer) {
    int elements = mode == 2 ? old_used : acd->allocated;
    memset(acd->pointer, 0, size_t(elements) * size_t(acd->element_size));
    if (acd->slots) memset(acd->slots, 0, size_t(acd->slot_capacity) * 4);
    for (int n = 0; n < MEM_INDEX_COUNT; n++)
      if (acd->index_arrays[n]) memset(acd->index_arrays[n], 0, size_t(acd->index_capacity[n]) * 4);
  }
  return 0;
}

int clone(mem_acd_s* source, mem_acd_s* target) {
  if (refuse_null(source, "clone") || refuse_null(target, "clone")) return ERROR_PARAMETER;
  // Cloning onto itself would clear the handle below and lose the block. For the same reason the
  // target must not own memory on entry, since it is overwritten without being released.
  if (source == target) return fail("clone", 2, ERROR_PARAMETER);
  acd_lock guard(source);
  if (!source->handle && !source->pointer) return fail("clone", 1, ERROR_CONDITION);
  // Step 1: the descriptor, without the source's memory.
  memcpy(target, source, sizeof(*target));
  // alloc refuses a descriptor with a handle, so the copied one has to go first. The copied lock
  // pointer stays, so both descriptors then share one mutex.
  target->lock_count = 0;
  target->handle = nullptr;
  target->pointer = nullptr;
  clear_companions(target);
  // Steps 2 and 3: the block and its elements.
  int result = alloc(target);
  if (result < 0) return result;
  // A side that has no pointer yet is locked for the copy and unlocked afterwards, which leaves
  // the lock counts as they were.
  bool lock_source = !source->pointer, lock_target = !target->pointer;
  if (lock_source && (result = lock(source)) < 0) return result;
  if (lock_target && (result = lock(target)) < 0) {
    if (lock_source) unlock(source);
    return result;
  }
  // The full capacity is copied, beyond the elements in use. It fits because alloc started from
  // the source's own count and can only have rounded it up.
  memcpy(target->pointer, source->pointer, size_t(source->allocated) * size_t(source->element_size));
  if (lock_target) unlock(target);
  if (lock_source) unlock(source);
  // Step 4: the companions.
  return clone_companions(source, target);
}

}  // namespace mem
