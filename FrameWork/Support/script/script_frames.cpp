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

// Every call makes a frame: the name is left empty, not cleared whole.
variable_local::variable_local() : slot(-1), list(nullptr), pool(nullptr), clear_flag(0) { name[0] = 0; }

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

int variable_local::initialize(mem_object* frame_list, int32_t* first_free_note) {
  return initialize(frame_list, first_free_note, nullptr, 0);
}

int variable_local::initialize(mem_object* frame_list, int32_t* first_free_note, const vp_entry_s* image, int count) {
  if (frame_list == nullptr) return ERROR_PARAMETER;
  list = frame_list;
  first_free = first_free_note;
  int index = -1;
  int result = take_record(&index);
  if (result < 0) return result;
  // Step 3: a pooled pool starts afresh; a new record gets its pool.
  vpr_frame_s& record = records(list)[index];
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
  // Step 4.
  pool = record.pool;
  record.flags = VPR_IN_USE;
  slot = index;
  // The records below this one were in use, or the search had passed them.
  if (first_free != nullptr) *first_free = index + 1;
  return 0;
}

variable_local::~variable_local() {
  if (list == nullptr || slot < 0 || pool == nullptr) return;
  pool->destroy_objects(clear_flag ? 1 : 0);
  if (slot < record_count(list)) records(list)[slot].flags = 0;
  if (first_free != nullptr && slot < *first_free) *first_free = slot;
  if (clear_flag) pool->reinitialize_pool();
}

int variable_local::destory_all(mem_object* frame_list) {
  if (frame_list == nullptr || !frame_list->is_allocated()) return 0;
  int count = record_count(frame_list);
  for (int n = 0; n < count; ++n) {
    delete records(frame_list)[n].pool;
    records(frame_list)[n].pool = nullptr;
  }
  return 0;
}
