// The window procedure of the library's controls that are registered at
// start-up but not built yet: it keeps one record per window and draws
// nothing, so that templates naming these classes still open.
#pragma once
#include <cstdint>

#include "Platform/win/win_defs.h"

struct placeholder_control_s {
  uint32_t size;  // sizeof(placeholder_control_s) while the window lives
  HWND window;
  char class_name[64];
};

namespace placeholder_control {

LRESULT procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The window's record, or null when it has none.
placeholder_control_s* record(HWND window);

}  // namespace placeholder_control
