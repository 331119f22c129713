// The in-process message bus: one registered handler stands for the window
// layer; the bus itself keeps no queue.
#include "Platform/message_bus.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<message_handler> installed{nullptr};
}  // namespace

message_handler set_message_handler(message_handler handler) { return installed.exchange(handler); }

LRESULT send_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  message_handler handler = installed.load();
  return handler ? handler(window, message, wparam, lparam, false) : 0;
}

bool post_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  message_handler handler = installed.load();
  if (!handler) return false;
  handler(window, message, wparam, lparam, true);
  return true;
}

}  // namespace platform
