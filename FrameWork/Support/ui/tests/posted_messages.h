// Dropping the messages a test left in its thread's queue.
#pragma once
#include "Platform/win/message.h"

namespace ui_testing {

// Every message waiting but paints: a paint stays until its window is
// painted, so a loop that took "every message" went on for ever while any
// window of the thread (one an earlier test left) waited for one.
inline void drop_posted_messages() {
  win::MSG msg;
  while (win::PeekMessageA(&msg, nullptr, 0, win::WM_PAINT - 1, win::PM_REMOVE) ||
         win::PeekMessageA(&msg, nullptr, win::WM_PAINT + 1, 0xFFFFFFFFu, win::PM_REMOVE)) {
  }
}

}  // namespace ui_testing
