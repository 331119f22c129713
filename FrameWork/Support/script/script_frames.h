// Local frames: each call of a user function takes a variable pool from the
// script's frame list and gives it back on return, so pools are reused.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/variable_pool.h"

// One record of a script's frame list.
struct vpr_frame_s {
  variable_pool* pool;  // null until first used
  int32_t flags;
};
constexpr int32_t VPR_IN_USE = 0x1;
// The pool holds entries alone (variable_pool::holds_entries_alone): given
// back, the next call only overwrites its entries; in use, it did when the
// call started, so its release need only learn that nothing else was stored
// (a pool started the general way is checked whole on its release).
constexpr int32_t VPR_PLAIN = 0x2;
// With VPR_PLAIN, given back: the pool also holds the texts its call stored
// (variable_pool::holds_texts_alone), which the next call wipes.
constexpr int32_t VPR_TEXTS = 0x4;
// With VPR_PLAIN, given back: the pool also holds the fixed numeric arrays
// its call made (variable_pool::holds_fixed_arrays_alone), which the next
// call zeroes. With VPR_TEXTS too, both (holds_texts_and_fixed_arrays).
constexpr int32_t VPR_ARRAYS = 0x8;

// The frame of one call; lives on the executor's stack for the call.
class variable_local {
 public:
  static constexpr int NAME_SIZE = 64;

  // (The name is left empty, not cleared whole.)
  variable_local() : slot(-1), list(nullptr), pool(nullptr), clear_flag(0), first_free(nullptr) { name[0] = 0; }
  // (The giving back out of line, so that a frame that never took a pool,
  // as a call the register machine runs without its frame leaves it, ends
  // in a test where it is made.)
  ~variable_local() {
    if (pool != nullptr) give_back();
  }
  variable_local(const variable_local&) = delete;
  variable_local& operator=(const variable_local&) = delete;

  // Takes a free pool from the list: 0 or a memory error. first_free, when
  // given, is the list's own note that every record below it is in use;
  // frames are given back last first, so the search starts there.
  int initialize(mem_object* frame_list, int32_t* first_free = nullptr) {
    return initialize(frame_list, first_free, nullptr, 0);
  }
  // The same, with the pool starting from an image of entries (a function's
  // locals as its first call made them) instead of empty: the pool's
  // reinitialize_with_entries. As initialize.
  int initialize(mem_object* frame_list, int32_t* first_free_note, const vp_entry_s* image, int count) {
    if (frame_list == nullptr) return ERROR_PARAMETER;
    list = frame_list;
    first_free = first_free_note;
    if (take_plain(image, count)) [[likely]]
      return 0;
    return take_pool(image, count);
  }
  // Destroys and frees every pool the list holds; 0.
  static int destory_all(mem_object* frame_list);

  int32_t slot;
  mem_object* list;
  variable_pool* pool;
  char name[NAME_SIZE];
  uint32_t clear_flag;  // leaving wipes and re-initialises the pool

 protected:
  // A frame whose pool may never be taken (a call the register machine
  // runs without it): only what its end and a wipe asked before it is
  // taken read are written, the rest when initialize takes the pool.
  struct untaken_s {};
  explicit variable_local(untaken_s) : pool(nullptr), clear_flag(0) {}
  // A pool just taken given back before anything ran on it (its making
  // failed partway): the frame holds none again, as before it was taken.
  void give_back_unmade() {
    if (pool == nullptr) return;
    give_back();
    pool = nullptr;
  }

 private:
  int32_t* first_free;
  // The record at index, or null past the list's end.
  vpr_frame_s* record_at(int index) {
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(list->acd.used)) return nullptr;
    return static_cast<vpr_frame_s*>(list->acd.pointer) + index;
  }
  // A call takes the first free record (the note's, when it is free): a
  // pool that holds entries alone there only has its entries overwritten,
  // the common call's whole start. Any other record goes the general way.
  bool take_plain(const vp_entry_s* image, int count) {
    const int index = first_free != nullptr ? *first_free : 0;
    vpr_frame_s* record = record_at(index);
    if (record == nullptr) return false;
    if (record->flags == VPR_PLAIN) {
      if (!record->pool->restart_with_small_image(image, count)) return false;
    } else if (record->flags == (VPR_PLAIN | VPR_TEXTS)) {
      if (!record->pool->restart_after_texts(image, count)) return false;
    } else if (record->flags == (VPR_PLAIN | VPR_ARRAYS)) {
      if (!record->pool->restart_after_fixed_arrays(image, count)) return false;
    } else if (record->flags != (VPR_PLAIN | VPR_TEXTS | VPR_ARRAYS) ||
               !record->pool->restart_after_texts_and_arrays(image, count)) {
      return false;
    }
    mark_taken(record, index);
    return true;
  }
  void mark_taken(vpr_frame_s* record, int index) {
    record->flags = VPR_IN_USE | VPR_PLAIN;
    pool = record->pool;
    slot = index;
    if (first_free != nullptr) *first_free = index + 1;
  }
  // A pool that held entries alone when its call started holds, when it
  // has nothing to destroy (no entry holds a handle or an array), one of
  // four shapes its next take restarts cheaply: its entries alone, texts
  // beside them, fixed numeric arrays beside them, or both texts and fixed
  // arrays (kept_since_entries_alone). Then giving it back is marking it
  // with the shape. (The restart at the next take trusts what the marks
  // say, unchecked: anything that touches a free frame's pool before then
  // clears VPR_ARRAYS and VPR_TEXTS.)
  bool give_back_plain() {
    vpr_frame_s* record = record_at(slot);
    if (record == nullptr || !(record->flags & VPR_PLAIN) || clear_flag != 0 || pool->holds_objects()) return false;
    using kept_shape = variable_pool::kept_shape;
    const kept_shape kept = pool->kept_since_entries_alone();
    if (kept == kept_shape::more) return false;
    record->flags = kept == kept_shape::entries        ? VPR_PLAIN
                    : kept == kept_shape::texts        ? VPR_PLAIN | VPR_TEXTS
                    : kept == kept_shape::fixed_arrays ? VPR_PLAIN | VPR_ARRAYS
                                                       : VPR_PLAIN | VPR_TEXTS | VPR_ARRAYS;
    if (first_free != nullptr && slot < *first_free) *first_free = slot;
    return true;
  }
  int take_record(int* index);
  int take_pool(const vp_entry_s* image, int count);
  [[gnu::noinline]] void give_back();
  void release_pool();
};

// The frame list a script owns; its pools go with it.
struct sl_frame_list_s {
  sl_frame_list_s() = default;
  ~sl_frame_list_s() { variable_local::destory_all(&list); }
  sl_frame_list_s(const sl_frame_list_s&) = delete;
  sl_frame_list_s& operator=(const sl_frame_list_s&) = delete;
  mem_object list;
  int32_t first_free = 0;  // every record below it is in use
};
