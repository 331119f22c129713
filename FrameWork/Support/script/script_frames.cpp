// Local frames of user-function calls: a free pool is taken from the frame
// list on entry and given back on exit, keeping its blocks for the next call.
#include "FrameWork/Support/script/script_frames.h"

#include <new>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

vpr_frame_s* records(mem_object* list) { return static_cast<vpr_frame_s*>(list->get_pointer()); }

int record_count(mem_object* list) { return static_cast<mem_acd_s*>(*list)->used; }

}  // namespace

// Steps 1 and 2 of entering: the first free record, or a new one.
int variable_local::take_record(int* index) {
  mem_acd_s* acd = *list;
  if (!list->is_allocated()) {
    acd->flags |= MEM_SILENT;
    int result = list->alloc(static_cast<int>(sizeof(vpr_frame_s)), "vpr", "variable_local", 0);
    if (result < 0) return result;
  }
  int count = record_count(list);
  const int start = first_free != nullptr && *first_free > 0 && *first_free <= count ? *first_free : 0;
  for (int n = start; n < count; ++n) {
    if (records(list)[n].flags & VPR_IN_USE) continue;
    *index = n;
    return 0;
  }
  if (int64_t(count) + 2 >= acd->allocated) {
    int result = list->realloc(0);
    if (result < 0) return result;
  }
  records(list)[count] = vpr_frame_s{nullptr, 0};
  acd->used = count + 1;
  *index = count;
  return 0;
}

int variable_local::take_pool(const vp_entry_s* image, int count) {
  // The short start for an image too large to copy in place, or a table
  // the last call made longer.
  const int noted = first_free != nullptr ? *first_free : 0;
  vpr_frame_s* plain = record_at(noted);
  if (plain != nullptr &&
      (plain->flags == VPR_PLAIN                  ? plain->pool->restart_with_entries(image, count)
       : plain->flags == (VPR_PLAIN | VPR_TEXTS)  ? plain->pool->restart_after_texts(image, count)
       : plain->flags == (VPR_PLAIN | VPR_ARRAYS) ? plain->pool->restart_after_fixed_arrays(image, count)
                                                  : plain->flags == (VPR_PLAIN | VPR_TEXTS | VPR_ARRAYS) &&
                                                        plain->pool->restart_after_texts_and_arrays(image, count))) {
    mark_taken(plain, noted);
    return 0;
  }
  int index = -1;
  int result = take_record(&index);
  if (result < 0) return result;
  // Step 3: a pooled pool starts afresh; a new record gets its pool.
  vpr_frame_s& record = records(list)[index];
  record.flags = 0;  // a start that fails leaves no pool to trust
  if (record.pool) {
    result = image != nullptr ? record.pool->reinitialize_with_entries(image, count) : record.pool->reinitialize_pool();
    if (result < 0) return result;
  } else {
    record.pool = new (std::nothrow) variable_pool();
    if (record.pool == nullptr) return ERROR_MEMORY;
    if (image != nullptr) {
      result = record.pool->import_entries(image, count);
      if (result < 0) {
        delete record.pool;
        record.pool = nullptr;
        return result;
      }
    }
  }
  // Step 4. Whether the pool holds entries alone is learnt on its release.
  pool = record.pool;
  record.flags = VPR_IN_USE;
  slot = index;
  // The records below this one were in use, or the search had passed them.
  if (first_free != nullptr) *first_free = index + 1;
  return 0;
}

// A frame's pool given back as it ends: marked free when it holds what a
// plain call leaves, else released.
void variable_local::give_back() {
  if (!give_back_plain()) release_pool();
}

// The general release: whatever the pool holds is destroyed.
void variable_local::release_pool() {
  // Without a handle or an array, and without the wipe, there is nothing to destroy.
  if (clear_flag != 0 || pool->holds_objects()) pool->destroy_objects(clear_flag ? 1 : 0);
  vpr_frame_s* record = record_at(slot);  // after the handles went back: the list may have grown
  if (record != nullptr) record->flags = 0;
  if (first_free != nullptr && slot < *first_free) *first_free = slot;
  if (clear_flag) pool->reinitialize_pool();
  if (record != nullptr) {
    if (pool->holds_entries_alone())
      record->flags = VPR_PLAIN;
    else if (!clear_flag && pool->holds_texts_alone())
      record->flags = VPR_PLAIN | VPR_TEXTS;
    else if (!clear_flag && pool->holds_fixed_arrays_alone())
      record->flags = VPR_PLAIN | VPR_ARRAYS;
    else if (!clear_flag && pool->holds_texts_and_fixed_arrays())
      record->flags = VPR_PLAIN | VPR_TEXTS | VPR_ARRAYS;
  }
}

int variable_local::destory_all(mem_object* frame_list) {
  if (frame_list == nullptr || !frame_list->is_allocated()) return 0;
  int count = record_count(frame_list);
  for (int n = 0; n < count; ++n) {
    delete records(frame_list)[n].pool;
    records(frame_list)[n] = vpr_frame_s{nullptr, 0};
  }
  return 0;
}
