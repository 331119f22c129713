// Local frames: each call of a user function takes a variable pool from the
// script's frame list and gives it back on return, so pools are reused.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mem_object.h"

class variable_pool;
struct vp_entry_s;

// One record of a script's frame list.
struct vpr_frame_s {
  variable_pool* pool;  // null until first used
  int32_t flags;
};
constexpr int32_t VPR_IN_USE = 0x1;

// The frame of one call; lives on the executor's stack for the call.
class variable_local {
 public:
  static constexpr int NAME_SIZE = 64;

  variable_local();
  ~variable_local();
  variable_local(const variable_local&) = delete;
  variable_local& operator=(const variable_local&) = delete;

  // Takes a free pool from the list: 0 or a memory error. first_free, when
  // given, is the list's own note that every record below it is in use;
  // frames are given back last first, so the search starts there.
  int initialize(mem_object* frame_list, int32_t* first_free = nullptr);
  // The same, with the pool starting from an image of entries (a function's
  // locals as its first call made them) instead of empty: the pool's
  // reinitialize_with_entries. As initialize.
  int initialize(mem_object* frame_list, int32_t* first_free, const vp_entry_s* image, int count);
  // Destroys and frees every pool the list holds; 0.
  static int destory_all(mem_object* frame_list);

  int32_t slot;
  mem_object* list;
  variable_pool* pool;
  char name[NAME_SIZE];
  uint32_t clear_flag;  // leaving wipes and re-initialises the pool

 private:
  int32_t* first_free = nullptr;
  int take_record(int* index);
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
