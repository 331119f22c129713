// The modal mouse capture of the command bars' buttons: while the left
// button is held, mouse moves say whether the pointer is inside the part
// that was pressed, other messages are dispatched, and the release ends it.
#pragma once
#include <functional>

#include "Platform/win/win_defs.h"

struct capture_result {
  bool inside;    // released over the pressed part
  win::POINT at;  // where, in the window's client coordinates
};

// `inside` tells whether a point (client coordinates of `window`) is over
// the pressed part; `changed` is told when that answer changes during the
// moves. A quit message ends the capture as released outside (and is
// posted again).
capture_result track_capture(HWND window, const std::function<bool(win::POINT)>& inside,
                             const std::function<void(bool)>& changed);
