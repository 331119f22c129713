// Taking the messages a test left in its thread's queue, for tests of any
// layer that drain the queue without dispatching what they take.
#pragma once
#include <vector>

#include "Platform/win/message.h"

namespace win_testing {

// Every message waiting but paints: a paint stays until its window is
// painted, so a loop that took "every message" went on for ever while any
// window of the thread (one an earlier test left) waited for one. (Those
// below WM_PAINT come before those above it, not in the queue's order.)
inline std::vector<win::MSG> take_posted_messages() {
  std::vector<win::MSG> taken;
  win::MSG msg;
  while (win::PeekMessageA(&msg, nullptr, 0, win::WM_PAINT - 1, win::PM_REMOVE) ||
         win::PeekMessageA(&msg, nullptr, win::WM_PAINT + 1, 0xFFFFFFFFu, win::PM_REMOVE))
    taken.push_back(msg);
  return taken;
}

inline void drop_posted_messages() { take_posted_messages(); }

}  // namespace win_testing
