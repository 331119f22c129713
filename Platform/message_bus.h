// The in-process message bus: messages to a live window of the window layer
// (Platform/win) reach it; messages to any other handle go to one registered
// handler (a frame stand-in); with none registered, sends answer 0.
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

namespace platform {

// Receives a message for `window`; answers as a window procedure would
// (private messages: 0x20000000 ORed with the result when handled).
typedef LRESULT (*message_handler)(HWND window, UINT message, WPARAM wparam, LPARAM lparam, bool posted);

// Installs the handler (null removes it) and returns the previous one.
message_handler set_message_handler(message_handler handler);

// A sent message: the handler's answer, or 0 without a handler.
LRESULT send_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// A posted message: handed to the handler without waiting for an answer;
// true when a handler took it.
bool post_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The calling thread as the window layer numbers threads: the numbering of
// the record's dwMainThreadID, which the frame sets.
uint32_t window_thread_id();

}  // namespace platform
