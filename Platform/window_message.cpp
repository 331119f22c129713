// The message sink that stands in for window procedures until a window
// layer installs its own.
#include "Platform/window_message.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<message_sink> installed{nullptr};
}

LRESULT send_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  message_sink sink = installed.load();
  return sink ? sink(window, message, wParam, lParam) : 0;
}

message_sink set_message_sink(message_sink sink) { return installed.exchange(sink); }

}  // namespace platform
