// Inside the drawing object: the back end's bound entry points, process-wide
// and null while the back end is not loaded.
#pragma once
#include "FrameWork/Graphics/draw/d2d_back_end.h"
#include "Platform/win_types.h"

struct d2d_entry_points {
  HMODULE module = nullptr;
  create_d2d_object_fn create_object = nullptr;
  free_d2d_object_fn free_object = nullptr;
  cleanup_direct2d_fn cleanup = nullptr;
  initialize_direct2d_fn initialize = nullptr;
  add_local_font_fn add_local_font = nullptr;
  realize_local_font_fn realize_local_font = nullptr;
  free_local_font_fn free_local_font = nullptr;
};

const d2d_entry_points& d2d_entry();
