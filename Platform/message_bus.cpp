// The in-process message bus: messages to live windows of the window layer
// go to them; others go to the one registered handler (a stand-in for a
// frame that has no window); the bus itself keeps no queue.
#include "Platform/message_bus.h"

#include <atomic>

#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace platform {

namespace {
std::atomic<message_handler> installed_handler{nullptr};
}  // namespace

message_handler set_message_handler(message_handler handler) { return installed_handler.exchange(handler); }

LRESULT send_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (window && win::IsWindow(window)) return win::SendMessageA(window, message, wparam, lparam);
  message_handler handler = installed_handler.load();
  return handler ? handler(window, message, wparam, lparam, false) : 0;
}

bool post_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (window && win::IsWindow(window)) return win::PostMessageA(window, message, wparam, lparam) != 0;
  message_handler handler = installed_handler.load();
  if (!handler) return false;
  handler(window, message, wparam, lparam, true);
  return true;
}

uint32_t window_thread_id() { return win::GetCurrentThreadId(); }

}  // namespace platform
