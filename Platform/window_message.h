// Messages to windows until the windowed subsystems exist: a send goes to a
// sink that the window layer (or a test) installs; without one nothing
// handles it and the answer is 0 ("not handled").
#pragma once
#include "Platform/win_types.h"

namespace platform {

typedef LRESULT (*message_sink)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Sends a message and returns the receiver's answer (0 when unhandled).
LRESULT send_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Installs the receiver of sent messages (null removes it); the old one.
message_sink set_message_sink(message_sink sink);

}  // namespace platform
